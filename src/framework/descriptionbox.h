// The description box: the read-only box beside a code that shows what the code stands for (a customer's name
// beside its number). A key input beside it fills it (see KeyInput::describe); a box can also look the description
// up itself at every refresh, from a code and a table. A double click copies its text to the clipboard.
//
//     description(f_bshpx.bh_levtype).lookup(ltpx.ltcod, "lt_oms", [this] { return supplierType(); })
#pragma once

#include "platform/data/dictionary.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"

#include <functional>
#include <optional>

namespace orv::framework {

class DescriptionBox : public ui::TextBox {
public:
    DescriptionBox(ui::FormWindow& form, QString name, std::unique_ptr<ui::Binding> binding, QWidget* parent);

    // --- a lookup of its own ---
    QString updateField; // expression over the found row: the description; empty: no lookup of its own
    std::function<QString()> updateCode; // the code to look up
    const data::TableDef* table = nullptr;
    int mainIndex = -1; // the tag of `table` on the code
    // A table positioned first, so that the code (often a field of that table) is the right one.
    const data::TableDef* posUpdateTable = nullptr;
    int posUpdateIndex = -1;
    std::function<QString()> posUpdateCode;
    // The code whose description is shown ("code;text" when a key input fills the box).
    QString tag;

    // Editable (in the tab order, white) or read-only (out of the tab order, greyed).
    void setActive(bool on);
    [[nodiscard]] bool active() const { return active_; }
    // Shows a description; with `store` it is also written where the box is bound.
    void show(const Value& v, bool store);
    // Empties the value and its cache.
    void setBlank();
    void display(const Value& v) override;
    // The refresh's own lookup.
    void lookUp();

protected:
    void applyEditable(bool editable) override;
    // A box that looks its text up shows what the table holds now.
    [[nodiscard]] bool stillShown() const override { return updateField.isEmpty() && TextBox::stillShown(); }

private:
    bool active_ = false;
    std::optional<Value> shown_;
};

// A description box in a layout.
ui::ControlSpec description(ui::FieldRef field = {});

} // namespace orv::framework
