// The second table of a data form, an add-on: a table that holds the rest of the record, joined one to one
// (the same key on its tag of the main index's name). Its row is read with the record, locked and written
// with it in the same transaction, copied from the template row with it, and deleted with it. Record-object
// forms only; the form attaches it before build(), so that its controls bind to it.
//
//     setTable2(extra, extra.byCode); // before build(): the controls of extra's fields edit its row
//     build(Form {{"Code", key(main.code)}, {"Opmerking", ui::text(extra.note)}});
#pragma once

#include "platform/data/record.h"
#include "platform/data/session.h"
#include "platform/ui/control.h"

#include <memory>
#include <optional>

namespace orv::framework {

class DataForm;

class SecondTable {
public:
    SecondTable(DataForm& form, const data::TableDef& table, const data::Tag& index);

    [[nodiscard]] const data::TableDef& table() const { return *table_; }
    // The second table's part of the record (blank when it lacks the row), and as it was when editing began.
    [[nodiscard]] data::Record& record() { return record_; }
    [[nodiscard]] const data::Record& recordOld() const { return recordOld_; }

    // Seeks the row of the record shown; true when found.
    bool link();
    // Reads the row of the record shown (a blank one when there is none).
    void load();
    // A blank row for a new record, from the template row when there is one, with the key given.
    void blank(const QString& fullKey = {});
    // A new record's blank row, which is also what it was when editing began.
    void blankNew()
    {
        blank();
        recordOld_ = record_;
    }
    // The binding of a field of the second table; null for another field.
    [[nodiscard]] std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field);

    // Editing begins: the row is read again; false when it is missing (nothing is edited then).
    bool beginEdit();
    // A new record begins: no row, no template yet.
    void beginNew();
    // Reads the template row (its key is not taken over) for a new record.
    void readTemplate(const QString& fullKey);
    // Inside the save's transaction: stamps and writes the row (appended for a new record).
    void store(bool created);
    // Inside the delete's transaction: the row goes with the record, when it is there and not in use.
    void remove();
    // What was not stored is dropped.
    void revert();
    // After an undo: no row is edited any more.
    void undone();

private:
    DataForm& form_;
    const data::TableDef* table_;
    data::Tag index_;
    data::WorkArea* area_;
    data::Record record_;
    data::Record recordOld_;
    std::optional<data::Record> template_;
    qint64 editRec_ = 0;
};

} // namespace orv::framework
