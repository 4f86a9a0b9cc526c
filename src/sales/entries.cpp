/*
 * Undoes the half-finished entry of an invoice, credit note or delivery note from its note of
 * entry alone, with no form open. Each header table gets a small function that calls undo with the
 * right document type. undo first looks for the stored header, which decides between dropping just
 * the note and taking back all that was booked. For the second case it fills the ledger's terms
 * from the note and the settings, and the line store removes the lines through that ledger.
 */
#include "sales/entries.h"

#include "documents/entries.h"
#include "documents/store.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/numbering.h"
#include "sales/convert/convert.h"
#include "sales/lines.h"
#include "schema/documents.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

namespace orv::sales {

using data::Record;
using schema::docentry;
using session::ms;
using session::msys;

namespace {

// An invoice and a credit note may carry the same number, so the invoice table is searched by kind
// and number. Delivery notes have one kind and are found by number alone.
bool headerStored(data::DataSession& session, bool invoice, const QString& kind, const QString& number)
{
    data::Query q(session.database());
    if (invoice) {
        auto h = q.from(schema::f_hfpx);
        q.where(h.col(schema::f_hfpx.hf_doc) == Value(kind));
        q.where(h.col(schema::f_hfpx.hf_nr) == Value(number));
    } else {
        auto h = q.from(schema::f_hlpx);
        q.where(h.col(schema::f_hlpx.hl_nrl) == Value(number));
    }
    return !q.run(QStringLiteral("_entry_header"))->rows().empty();
}

void undo(data::DataSession& session, const Record& note, const std::function<void()>& dropNote, bool invoice)
{
    const QString kind = text::trim(note[docentry.de_kind]);
    const QString number = text::trim(note[docentry.de_number]);
    const QString series = text::trim(note[docentry.de_series]);
    const QString customer = text::trim(note[docentry.de_customer]);
    data::Database& db = session.database();
    // Saved before the workstation died: only the note is left over.
    const bool stored = headerStored(session, invoice, kind, number);
    if (stored) {
        data::Transaction tx(db);
        dropNote();
        tx.commit();
        return;
    }
    // The ledger needs the terms the form booked with, or the lines would go back under another
    // movement type or sign. Credit notes (K) negate their empties here as in InvoiceForm, and
    // delivery notes move as "L".
    documents::Ledger ledger(session, invoice ? invoiceLines() : deliveryLines(), documents::Booking::onEveryChange);
    documents::LedgerTerms& t = ledger.terms;
    t.movementType = [invoice, kind] { return invoice ? kind : QStringLiteral("L"); };
    t.number = [number] { return number; };
    t.customer = [customer] { return customer; };
    t.emptiesNegated = [kind] { return kind == QLatin1String("K"); };
    t.emptiesOn = [] { return static_cast<bool>(msys()[ms.ms_leeggoed]); };
    t.weightsInPieces = [invoice] { return !invoice || static_cast<bool>(msys()[ms.ms_hoev]); };
    t.stockOn = [] { return static_cast<bool>(session::sysvar()[session::sv.updvoor]); };
    t.user = session::app().user;
    t.emptiesSection = kEmptiesSection;
    documents::LineStore store(ledger);
    // Delivery note lines are stored without a kind, so the store gets an empty one, while
    // movements and CleanDoc use "L".
    const QString lineKind = invoice ? kind : QString();
    const std::vector<Record> lines = store.lines(lineKind, number);
    ledger.adopt(lines, true);
    // Lines taken over from delivery notes keep the stock the notes booked, and go back to their notes.
    const auto fromNote
        = [invoice](const Record& l) { return invoice && !text::trim(l[schema::f_dfpx.df_bonnr]).isEmpty(); };
    std::vector<Record> copied;
    for (const Record& l : lines)
        if (fromNote(l))
            copied.push_back(l);
    // The note is dropped as the last step: an error in an earlier one leaves it undropped.
    store.removeAll(lineKind, number, {.stock = true, .empties = true, .keepStock = fromNote}, [&] {
        if (!copied.empty())
            NoteConversion(session).giveBackLines(copied);
        routines::CleanDoc(session, invoice ? kind : QStringLiteral("L"), number);
        // The series counts in plain numbers, so "00000123" goes back as 123. Text that is no
        // number gives 0 and returns nothing, as does a note without a series.
        if (const qint64 n = number.toLongLong(); n > 0 && !series.isEmpty())
            routines::ReturnNumber(session, series, n);
        dropNote();
    });
}

} // namespace

void registerEntryUndos()
{
    documents::registerEntryUndo(
        schema::f_hfpx.name(),
        [](data::DataSession& s, const Record& note, const std::function<void()>& drop) { undo(s, note, drop, true); });
    documents::registerEntryUndo(schema::f_hlpx.name(),
                                 [](data::DataSession& s, const Record& note, const std::function<void()>& drop) {
                                     undo(s, note, drop, false);
                                 });
}

} // namespace orv::sales
