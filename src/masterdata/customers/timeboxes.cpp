/*
 * Supplies the layout specs of two time boxes, whose factories create the control only when a form
 * calls them: one bound to a field of that form, the other carrying its own value.
 */
#include "masterdata/customers/timeboxes.h"

#include "platform/ui/boxes.h"
#include "platform/ui/form.h"

namespace orv::masterdata::customers {

namespace {

class FreeTimeBox : public ui::TimeBox {
public:
    using TimeBox::TimeBox;

protected:
    // An empty message stands for "nothing to report", whatever the box displays.
    [[nodiscard]] QString checkDisplayed() const override { return {}; }
};

} // namespace

ui::ControlSpec freeTimeBox(ui::FieldRef field)
{
    return ui::timeBox(field).factory([](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& spec) {
        return std::make_unique<FreeTimeBox>(form, spec.controlName(), form.bind(spec.field()), parent, false);
    });
}

ui::ControlSpec unboundTimeBox(const QString& name)
{
    return ui::timeBox(ui::FieldRef {})
        .name(name)
        .factory([](ui::FormWindow& form, QWidget* parent, const ui::ControlSpec& spec) {
            // The box takes ownership of a binding that starts as an empty string, so the time
            // typed here reaches no record field by itself.
            return std::make_unique<ui::TimeBox>(form, spec.controlName(),
                                                 std::make_unique<ui::ValueBinding>(Value(QString())), parent, false);
        });
}

} // namespace orv::masterdata::customers
