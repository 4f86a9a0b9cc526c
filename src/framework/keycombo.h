// The code combo: a code typed or picked from the codes of its table, checked as a key input checks it. On the
// form's own key it moves the form onto the record (edited through the form, with its lock) or creates it.
#pragma once

#include "platform/ui/control.h"
#include "platform/ui/layout.h"

class QComboBox;

namespace orv::framework {

class DataForm;

class KeyCombo : public ui::Control {
public:
    KeyCombo(DataForm& form, QString name, std::unique_ptr<ui::Binding> binding, QWidget* parent);

    bool masterKey = false;
    bool allowBlank = true;
    bool nullLead = false; // zero-filled to the field's width
    const data::TableDef* tableKey = nullptr; // the form's table for the master key
    int mainIndex = -1; // the tag sought; -1: the form's main index
    std::function<QString()> tableGroep;
    QString opzForm; // F2
    QString creaForm; // creates a code that does not exist

    [[nodiscard]] QComboBox* combo() const { return combo_; }
    // Reads the codes of the table into the list again.
    void loadCodes();

    [[nodiscard]] std::optional<Value> displayed() const override;
    void display(const Value& v) override;

protected:
    void applyEditable(bool editable) override;
    // Its codes are read when it first becomes editable.
    [[nodiscard]] bool stillShown() const override { return false; }

private:
    Refusal validateCode(const Value& v);
    void lookup();
    [[nodiscard]] DataForm& owner() const;
    [[nodiscard]] int tag() const;

    QComboBox* combo_;
};

// A code combo in a layout: the form's own key (no tag) or a code of the tag's table.
ui::ControlSpec keyCombo(ui::FieldRef field, const data::Tag* keyTag = nullptr);

} // namespace orv::framework
