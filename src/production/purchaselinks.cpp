/*
 * Loads the links between customer orders and purchase orders into hashes once, in the
 * constructor, so that the lookups afterwards run no queries. One hash goes from an order line to
 * its purchase line, one from an order to a purchase order whose header names it, and one, filled
 * on request, from a purchase order to its supplier's name.
 */
#include "production/purchaselinks.h"

#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "schema/purchasing.h"

namespace orv::production {

using data::Record;
using namespace orv::schema;

namespace {

QString textOf(const Record& r, const data::TextField& f)
{
    return text::trim(r.value(f.name()).text());
}

// Order "24000123" and line "3" give "24000123|3"; the separator keeps "1" with "23" apart from
// "12" with "3". A blank order gives an empty key, which is never stored and so never found.
QString lineKey(const QString& order, const QString& line)
{
    const QString o = text::trim(order);
    return o.isEmpty() ? QString() : o + QLatin1Char('|') + text::trim(line);
}

} // namespace

PurchaseLinks::PurchaseLinks(data::DataSession& session, const Options& options)
{
    const QString only = text::trim(options.order);
    {
        data::Query q(session.database());
        auto bd = q.from(f_bsdpx);
        // With an order in the options only its own rows are read, else those of every order that
        // is named.
        q.where(only.isEmpty() ? bd.col(f_bsdpx.bd_ordernr) != Value(QString())
                               : bd.col(f_bsdpx.bd_ordernr) == Value(only));
        q.orderBy(bd.col(f_bsdpx.bd_ordernr)).orderBy(bd.col(f_bsdpx.bd_orderdet));
        const auto rows = q.run(QStringLiteral("links"));
        for (const Record& r : rows->rows()) {
            const QString key = lineKey(textOf(r, f_bsdpx.bd_ordernr), textOf(r, f_bsdpx.bd_orderdet));
            // The first purchase line met for an order line is kept; later ones are ignored, not
            // added up.
            if (!key.isEmpty() && !lines_.contains(key))
                lines_.insert(key,
                              {.number = textOf(r, f_bsdpx.bd_nr),
                               .line = textOf(r, f_bsdpx.bd_det),
                               .ordered = r.value(f_bsdpx.bd_aant.name()).number(),
                               .received = r.value(f_bsdpx.bd_gelev.name()).number(),
                               .confirmedWeek = static_cast<int>(r.value(f_bsdpx.bd_bevww.name()).number().toInt()),
                               .confirmedYear = static_cast<int>(r.value(f_bsdpx.bd_bevjj.name()).number().toInt())});
        }
    }
    {
        data::Query q(session.database());
        auto bh = q.from(f_bshpx);
        q.where(only.isEmpty() ? bh.col(f_bshpx.bh_ordernr) != Value(QString())
                               : bh.col(f_bshpx.bh_ordernr) == Value(only));
        q.orderBy(bh.col(f_bshpx.bh_ordernr)).orderBy(bh.col(f_bshpx.bh_nr));
        q.select(bh.col(f_bshpx.bh_nr)).select(bh.col(f_bshpx.bh_ordernr));
        const auto rows = q.run(QStringLiteral("headers"));
        for (const Record& r : rows->rows()) {
            const QString order = textOf(r, f_bshpx.bh_ordernr);
            // Here too the first wins: by the sort, the lowest purchase number of the order.
            if (!order.isEmpty() && !wholeOrder_.contains(order))
                wholeOrder_.insert(order, textOf(r, f_bshpx.bh_nr));
        }
    }
    if (!options.suppliers)
        return;
    // Not limited to the order in the options: a purchase line can belong to a header that does
    // not name that order.
    data::Query q(session.database());
    auto bh = q.from(f_bshpx);
    q.select(bh.col(f_bshpx.bh_nr)).select(bh.col(f_bshpx.bh_levnaam));
    const auto rows = q.run(QStringLiteral("suppliers"));
    for (const Record& r : rows->rows())
        if (const QString nr = textOf(r, f_bshpx.bh_nr); !supplier_.contains(nr))
            supplier_.insert(nr, textOf(r, f_bshpx.bh_levnaam));
}

// Null when the line has no purchase line. The pointer leads into this object's hash and must not
// outlive it.
const PurchaseLine* PurchaseLinks::line(const QString& order, const QString& line) const
{
    const auto it = lines_.constFind(lineKey(order, line));
    return it == lines_.cend() ? nullptr : &*it;
}

QString PurchaseLinks::forOrder(const QString& order) const
{
    return wholeOrder_.value(text::trim(order));
}

// Empty for an unknown number, and for every number when the suppliers were not asked for.
QString PurchaseLinks::supplierName(const QString& purchaseOrder) const
{
    return supplier_.value(text::trim(purchaseOrder));
}

} // namespace orv::production
