// Small helpers of the print library's screens: a control on a value of the screen's own, placed by hand.
#pragma once

#include "platform/ui/form.h"

#include <memory>
#include <vector>

namespace orv::printing {

// Makes a control of type C on the form over the binding, editable in every form state, and hands it to
// the form; the widget is the caller's to place.
template <class C, class... Args>
C* addControl(ui::FormWindow& form, QWidget* parent, const QString& name, std::unique_ptr<ui::Binding> binding,
              Args&&... args)
{
    auto c = std::make_unique<C>(form, name, std::move(binding), parent, std::forward<Args>(args)...);
    c->editState = 0;
    C* raw = c.get();
    form.adopt(std::move(c));
    return raw;
}

} // namespace orv::printing

namespace orv::printing {

// Labels and fields in two columns, the fields over the whole width that is left.
struct GridRow {
    QString label;
    QWidget* field = nullptr;
};
QWidget* fieldGrid(QWidget* parent, const std::vector<GridRow>& rows);

// A binding to a setting of the settings object, by its index: edits change the setting in memory.
std::unique_ptr<ui::Binding> settingBinding(int index, const data::FieldDef* def = nullptr);

} // namespace orv::printing
