// What the detail grid and the line list share: the lines of the header shown, held by a line controller
// in the form's data session, the form's controls of one line, and the line calls that go straight to the
// controller.
#pragma once

#include "framework/linecontroller.h"

#include <functional>
#include <vector>

namespace orv::ui {
class Control;
}

namespace orv::framework {

class DataForm;

class LineDetail : public Detail {
public:
    LineDetail(const LineDetail&) = delete;
    LineDetail& operator=(const LineDetail&) = delete;

    [[nodiscard]] LineController& controller() { return lines_; }
    [[nodiscard]] const LineController& controller() const { return lines_; }
    [[nodiscard]] const QString& name() const { return name_; }

    // --- Detail ---
    void store() override { lines_.store(); }
    void storeFailed() override { lines_.storeFailed(); }
    void deleteAll(bool noStockUpdate) override { lines_.deleteAll(noStockUpdate); }
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override { return lines_.bind(field); }
    void saveLine() override { lines_.saveLine(); }
    void reenterLine() override { lines_.reenterLine(); }

protected:
    // The lines of the table `basefile`, named `name` (empty: the table's name).
    LineDetail(DataForm& form, const data::TableDef& basefile, const QString& name);
    ~LineDetail() override;

    // Takes over the form's controls bound to the lines, in focus order, into owned_: each is edited only
    // while there is a line and makes this detail the form's active one when it is entered; `each` then adds
    // what the kind of detail needs.
    void adoptLineControls(DataForm& form, const std::function<void(ui::Control&)>& each = {});

    DataForm* form_;
    QString name_;
    LineController lines_;
    std::vector<ui::Control*> owned_; // the form's controls of one line, in focus order
};

} // namespace orv::framework
