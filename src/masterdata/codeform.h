// The one-table code form: a data-entry form over one small table, its key and a short list of fields.
// Two kinds share it:
//   - a typed key (article groups, transporters ...): the user types the key in the key box; the form is
//     bound straight to the table, whose unique key decides whether the key is new; the fields are hidden
//     while the key is typed;
//   - a drawn key (countries, payment terms ... of the basic parameters): New draws the next number of the
//     key's counter, never one a row already holds, and starts editing a copy of the new record at once;
//     the fields stand on the page "Algemeen" of a page frame.
//
//     CodeForm::Def groepen {"groepen", "Groepen", f_grpx, f_grpx.grcod,
//                            {"Groepscode", f_grpx.gr_cod, "!!!"}, "sergrp",
//                            {{"Omschrijving", text(f_grpx.gr_oms).upper()}}};
//     registry.add("groepen", [groepen] { return CodeForm::make(groepen); });
//
// Opened with a key it shows that record; with the modal flag (second parameter) and no key it starts a
// new record at once, closes after saving or undoing it and hands back the key saved.
#pragma once

#include "framework/dataform.h"
#include "platform/ui/layout.h"

#include <optional>

namespace orv::masterdata {

class CodeForm : public framework::DataForm {
public:
    // How the key is entered.
    struct Key {
        QString label;
        ui::FieldRef field;
        QString mask; // "!" upper case, "9" digits only; its length limits the input
        QString series; // a drawn key: the counter; empty: the user types it
        bool zeroPadded = false; // a typed number, filled with leading zeros to the field's width
    };
    struct Def {
        QString name;
        QString caption;
        const data::TableDef* table = nullptr;
        data::Tag index;
        Key key;
        QString lookup;
        std::vector<ui::layout::Labeled> fields;
        bool pageFrame = true; // drawn keys: the fields on a page frame
        // The check before saving: empty, or the message that refuses the save.
        std::function<QString(const data::Record&)> check;
        bool allowDelete = true;
        // A typed key whose form edits a copy of the record, written when it is saved.
        bool recordObject = false;
    };

    explicit CodeForm(const Def& def);
    ~CodeForm() override;
    // A form of the declaration, built.
    static std::unique_ptr<CodeForm> make(const Def& def);

    [[nodiscard]] const Def& definition() const { return def_; }
    [[nodiscard]] bool drawnKey() const { return !def_.key.series.isEmpty(); }
    // The widget that holds the fields (hidden while a typed key is entered).
    [[nodiscard]] QWidget* fieldsWidget() const { return fields_; }

protected:
    // Builds the key and the fields, with a part of the form's own below them.
    void buildForm(std::optional<ui::layout::Node> extra = std::nullopt);
    // Whether any row holds the key, deleted rows included.
    [[nodiscard]] bool keyHeld(const QString& key) const;

    // Whether the record shown may be deleted; a refusal shows its message. By default a code that a live
    // row of another table still holds stays.
    virtual bool mayDelete();

    void perform(ui::NavAction action) override;
    QString drawKey() override;
    bool beforeDelete() override;
    Refusal controleData() override;

private:
    class Veil;
    Refusal confirmNewKey(const Value& typed);

    Def def_;
    QWidget* fields_ = nullptr;
    Veil* veil_ = nullptr;
    mutable data::WorkArea* check_ = nullptr;
    std::function<Refusal(const Value&)> acceptTyped_;
};

} // namespace orv::masterdata
