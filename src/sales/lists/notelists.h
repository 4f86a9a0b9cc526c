// The lists of delivery notes: "prtopvzn", the notes of one customer (or of all) with their lines, from the
// customer form; and "prtlvbop", note headers selected by customer order, finished product or customer, from
// the delivery-note form.
#pragma once

#include "platform/data/cursor.h"
#include "printing/listprint.h"

namespace orv::sales {

// The notes not marked delivered of the customer (every customer found when empty), one row per line, with the
// fields of the note, the line and the customer, by customer name, customer, note, section and line.
std::unique_ptr<data::Cursor> openNotesOfCustomer(data::Database& db, const QString& customer);

// The selections of "prtlvbop".
enum class NoteSelection { Order = 1, Product = 2, Customer = 3 };
enum class NoteOrder { Customer = 1, Order = 2, Product = 3, Date = 4 };
// The note headers with their customer selected by the order or product their note was made from (a
// part of hl_bonnr or hl_keyboard), or by the customer; an empty order number or product finds none.
std::unique_ptr<data::Cursor> selectedNotes(data::Database& db, NoteSelection by, const QString& value,
                                            NoteOrder order);

class OpenNotesPrint : public printing::PrintForm {
public:
    OpenNotesPrint();

    QString pv_klt; // the customer, empty for all

    ui::layout::Node selections() override;
    bool ok() override;

protected:
    bool init() override;
};

class NoteListPrint : public printing::ListPrintForm {
public:
    NoteListPrint();

    QString order, keyboard, klant;

    bool ok() override;

protected:
    bool init() override;
};

} // namespace orv::sales
