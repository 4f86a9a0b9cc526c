#include "orders/entries.h"

#include "documents/entries.h"
#include "orders/rules.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "routines/numbering.h"
#include "schema/documents.h"
#include "schema/orders.h"

namespace orv::orders {

namespace {

using data::Record;
using schema::docentry;

// An order is stored at its save, which takes the note of entry away in the same transaction. A note left
// over with the order stored keeps everything; without the order its component lines go, for good (a later
// order of that number starts without them), and its number is handed out again.
void undoOrder(data::DataSession& session, const Record& note, const std::function<void()>& dropNote)
{
    const QString number = text::trim(note[docentry.de_number]);
    const QString series = text::trim(note[docentry.de_series]);
    data::Query q(session.database());
    auto h = q.from(schema::f_ordpx);
    q.where(h.col(schema::f_ordpx.or_cod) == Value(number));
    const bool saved = !q.run(QStringLiteral("_order_entry"))->eof();
    data::Transaction tx(session.database());
    if (!saved) {
        deleteLines(session, number);
        if (const qint64 n = number.toLongLong(); n > 0 && !series.isEmpty())
            routines::ReturnNumber(session, series, n);
    }
    dropNote();
    tx.commit();
}

} // namespace

void registerEntryUndo()
{
    documents::registerEntryUndo(schema::f_ordpx.name(), undoOrder);
}

} // namespace orv::orders
