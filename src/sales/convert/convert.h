// Delivered goods invoiced from their delivery notes, without a stock movement: every note line booked its
// stock when it was entered on the note.
//
//   - createInvoice: "Aanmaken factuur" of the delivery-note form; the note becomes a new invoice, stays,
//     and is flagged invoiced.
//   - takeOver: OK of "Fakturatie verzendnotas" on the invoice form; the lines of the ticked notes join
//     section "000020" of the document being edited, and the notes' headers go.
//
// Each note is converted in one transaction under the lock of its header, so that two workstations never
// invoice one note twice and a failure leaves the note and the document as they were.
#pragma once

#include "platform/data/record.h"
#include "routines/ask.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::sales {

// What take-overs into a new document did, so that undoing that document can give the notes back.
struct TakeOverRecord {
    std::vector<data::Record> headers; // the headers of the notes taken over, as they were
    struct Line {
        QString note;
        QString section;
        QString line;
    };
    std::vector<Line> lines; // the note lines that were flagged as invoiced
};

// A delivery note that the take-over screen lists.
struct OpenNote {
    QString number;
    QDate date;
    QString reference;
};

class NoteConversion {
public:
    explicit NoteConversion(data::DataSession& session);

    // The questions; without an answer the answer is No.
    routines::Ask ask;
    // Called before each row is written, with the kind of row ("factuur", "rubriek", "lijn", "uitgelev",
    // "leveringsbon"); a throw fails that write (tests).
    std::function<void(const QString& write)> beforeWrite;

    // The note as a new invoice. Gives the invoice's number, or nothing when no invoice was made (the note
    // was invoiced already, is held by another workstation, or the user said no). `print` gets the answer to
    // the print question.
    // `older`: the note's header goes instead of being flagged, and the invoice takes neither the note's orders
    // and finished products nor its lines' parcels, weights and invoicing types.
    std::optional<QString> createInvoice(const QString& note, bool* print = nullptr, bool older = false);

    // The notes of a customer that the take-over lists: same currency, fiscal VAT percentage and agent, not
    // invoiced yet, in number order.
    std::vector<OpenNote> openNotes(const QString& customer, const QString& currency, const Decimal& fiscalRate,
                                    const QString& agent);

    // Appends the lines of the notes to section "000020" of the document (kind "F" or "K" and number), each
    // note after an empty line, its number and its reference, and deletes the notes' headers. A note that
    // another workstation holds or that was invoiced meanwhile is left out with a message. What was done is
    // added to `done`. Gives the notes taken over.
    QStringList takeOver(const QString& kind, const QString& number, const QStringList& notes, const QString& language,
                         TakeOverRecord* done = nullptr);

    // Undoing a new document after take-overs: the notes' headers come back and their lines lose the invoiced
    // flag. No stock moves.
    void giveBack(const TakeOverRecord& done);
    // The same from the document's lines that came from notes (their df_bonnr, df_bonrub, df_bondet).
    void giveBackLines(const std::vector<data::Record>& documentLines);

private:
    void write(const QString& step);
    data::DataSession& session_;
};

} // namespace orv::sales
