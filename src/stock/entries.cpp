#include "stock/entries.h"

#include "documents/entries.h"
#include "documents/store.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "routines/numbering.h"
#include "schema/counter.h"
#include "schema/documents.h"
#include "session/app.h"
#include "session/sysvar.h"
#include "stock/tickets.h"

namespace orv::stock {

namespace {

using data::Record;
using schema::docentry;

// A ticket is stored as soon as it is begun, and its save takes the note of entry away in the same
// transaction: a note left with its lock free is a ticket that was never saved. What its lines booked goes
// back, its lines and its header go, and its number is handed out again.
void undoTicket(data::DataSession& session, const Record& note, const std::function<void()>& dropNote)
{
    const QString number = text::trim(note[docentry.de_number]);
    const QString series = text::trim(note[docentry.de_series]);
    const QString customer = text::trim(note[docentry.de_customer]);
    documents::Ledger ledger(session, ticketLines(), documents::Booking::onEveryChange);
    documents::LedgerTerms& t = ledger.terms;
    t.movementType = [] { return QStringLiteral("T"); };
    t.number = [number] { return number; };
    t.customer = [customer] { return customer; };
    t.stockOn = [] { return static_cast<bool>(session::sysvar()[session::sv.updvoor]); };
    t.user = session::app().user;
    documents::LineStore store(ledger);
    ledger.adopt(store.lines({}, number), true);
    store.removeAll({}, number, {}, [&] {
        data::Database& db = session.database();
        data::Query q(db);
        auto h = q.from(schema::f_khpx);
        q.where(h.col(schema::f_khpx.kh_nr) == Value(number));
        const auto headers = q.run(QStringLiteral("_ticket_entry"));
        const int rec = headers->table().fieldIndex(QStringLiteral("_rec_") + h.alias());
        for (const Record& r : headers->rows())
            db.deleteRowForGood(schema::f_khpx, r.value(rec).number().toInt());
        if (const qint64 n = number.toLongLong(); n > 0 && !series.isEmpty())
            routines::ReturnNumber(session, series, n);
        dropNote();
    });
}

} // namespace

void registerEntryUndo()
{
    documents::registerEntryUndo(schema::f_khpx.name(), undoTicket);
}

} // namespace orv::stock
