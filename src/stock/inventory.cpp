/*
 * Builds, extends, deletes and reads inventories, each a header in f_ivhpx and lines in f_ivdpx
 * tied together by the link. Lines are written and removed through a LineStore whose ledger has
 * Booking::never, so the stock stays as it is. Typed lines and snapshot lines are put together by
 * the same helper, which keeps their two pairs of figures equal at the start. The two print
 * functions share one query and differ only in how the rows are fetched.
 */
#include "stock/inventory.h"

#include "documents/store.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/prices.h"
#include "routines/scoped.h"
#include "schema/articles.h"
#include "schema/counter.h"
#include "stock/warehouse.h"

namespace orv::stock {

using data::Query;
using data::Record;
using namespace orv::schema;

const documents::LineFields& inventoryLines()
{
    // The \"W\" fields and the brand have no place in this map, so inventoryLine() sets them by
    // their own names.
    static const documents::LineFields fields {.table = &f_ivdpx,
                                               .number = f_ivdpx.ivd_link,
                                               .group = f_ivdpx.ivd_grc,
                                               .article = f_ivdpx.ivd_art,
                                               .description = f_ivdpx.ivd_oms,
                                               .quantity = f_ivdpx.ivd_aant,
                                               .purchasePrice = f_ivdpx.ivd_akp};
    return fields;
}

namespace {

// A line of the inventory, its "W" pair as its book figures.
Record inventoryLine(const documents::LineStore& store, const QString& link, const QString& group, const QString& code,
                     const QString& description, const QString& brand, const Decimal& quantity, const Decimal& price)
{
    // Quantity and price are each stored twice. The pairs part only when one of them is edited
    // later.
    const documents::LineFields& f = store.ledger().fields();
    Record l = store.blank({}, link);
    l.set(f.group, group);
    l.set(f.article, code);
    l.set(f.description, description);
    l.set(f_ivdpx.ivd_mer, brand);
    l.set(f.quantity, quantity);
    l.set(f_ivdpx.ivd_waant, quantity);
    l.set(f.purchasePrice, price);
    l.set(f_ivdpx.ivd_wakp, price);
    return l;
}

} // namespace

QString inventoryLink(const QDateTime& moment)
{
    // The time in milliseconds is written in base 36 and filled with zeros to nine places, so the
    // key has ten characters whatever the moment: 36 ms after the epoch gives 10 and thus
    // _000000010.
    const QString digits = QString::number(moment.toMSecsSinceEpoch(), 36).toUpper();
    return QLatin1Char('_') + digits.rightJustified(9, QLatin1Char('0')).right(9);
}

QString createInventory(data::DataSession& session, const routines::CurrencySettings& currency, const QDateTime& moment)
{
    data::Database& db = session.database();
    // Two inventories made in the same moment still get keys of their own.
    QString link;
    QDateTime at = moment;
    {
        // The block ends the private area before any row is written.
        routines::PrivateArea headers(session, f_ivhpx);
        headers->setOrder(f_ivhpx.link.index);
        // A key already taken moves the time on by one millisecond until a free one is found. Only
        // the key shifts: the header keeps the date and time of `moment`.
        do {
            link = inventoryLink(at);
            at = at.addMSecs(1);
        } while (headers->seek(link, true));
    }

    Query q(db);
    auto a = q.from(f_arpx);
    // Articles with a stock of zero or below get no line; one that must be counted all the same is
    // added by hand.
    q.where(a.col(f_arpx.ar_voorraad) == Value(true)).where(a.col(f_arpx.ar_vor) > Value(Decimal()));
    q.orderBy(a.col(f_arpx.ar_grc)).orderBy(a.col(f_arpx.ar_cod));
    const auto articles = q.run(QStringLiteral("_inv_artikels"));

    documents::Ledger ledger(session, inventoryLines(), documents::Booking::never);
    documents::LineStore store(ledger);
    // The header and its lines belong together, so the commit comes only after the last line.
    data::Transaction tx(db);
    Record h(f_ivhpx);
    h.set(f_ivhpx.ivh_dat, moment.date());
    h.set(f_ivhpx.ivh_tijd, moment.time().toString(QStringLiteral("HH:mm:ss")));
    h.set(f_ivhpx.ivh_link, link);
    db.insertRow(f_ivhpx, h);
    for (const Record& r : articles->rows()) {
        // The price is converted from the article's currency at the date of the inventory. Without
        // a result the base is 0, and the article still gets its line.
        const Decimal base = routines::PrMunt(session, currency, moment.date(), text::trim(r[f_arpx.ar_munt]),
                                              r[f_arpx.ar_akpvv], true)
                                 .value_or(Decimal());
        // Description and brand are cut to 42 and 20 characters, the lengths of the boxes in the
        // line dialog.
        store.insert(inventoryLine(store, link, r[f_arpx.ar_grc], r[f_arpx.ar_cod],
                                   text::trim(r[f_arpx.ar_omn]).left(42), text::trim(r[f_arpx.ar_mer]).left(20),
                                   r[f_arpx.ar_vor], routines::MinPercent(base, r[f_arpx.ar_kort])));
    }
    tx.commit();
    return link;
}

void deleteInventory(data::DataSession& session, const QString& link)
{
    // A blank link names no inventory, so nothing is looked up or deleted for it.
    const QString key = text::trim(link);
    if (key.isEmpty())
        return;
    documents::Ledger ledger(session, inventoryLines(), documents::Booking::never);
    documents::LineStore store(ledger);
    data::Database& db = session.database();
    // The lines are the work of removeAll; the header goes in the callback handed to it.
    store.removeAll({}, key, {}, [&] {
        Query q(db);
        auto h = q.from(f_ivhpx);
        q.where(h.col(f_ivhpx.ivh_link) == Value(key));
        const auto rows = q.run(QStringLiteral("_inv_weg"));
        // The row is marked by its record number, which the result carries in a column named after
        // the table's alias.
        const int recCol = rows->table().fieldIndex(QStringLiteral("_rec_") + h.alias());
        for (const Record& r : rows->rows())
            db.setDeleted(f_ivhpx, r.value(recCol).number().toInt(), true);
    });
}

InventoryProposal proposeLine(data::DataSession& session, const QString& group, const QString& code)
{
    InventoryProposal p;
    if (text::trim(code).isEmpty())
        return p;
    routines::PrivateArea articles(session, f_arpx);
    articles->setOrder(f_arpx.arcod.index);
    if (!articles->seek(warehouseKey(group, code), true))
        return p;
    const Record& a = articles->current();
    p.description = text::trim(a[f_arpx.ar_omn]).left(42);
    p.brand = text::trim(a[f_arpx.ar_mer]).left(20);
    const Decimal average = a[f_arpx.ar_gak];
    // With an average of 8.40 and a purchase price of 9.00 a stock-kept article proposes 8.40. If
    // the average is still 0, or the article is not stock-kept, it proposes 9.00.
    p.price = a[f_arpx.ar_voorraad] && !average.isZero() ? average : a[f_arpx.ar_akp];
    return p;
}

bool holdsArticle(data::Database& db, const QString& link, const QString& group, const QString& code)
{
    Query q(db);
    auto l = q.from(f_ivdpx);
    // Only the existence of a row counts, so one column and one row are enough.
    q.select(l.col(f_ivdpx.ivd_link));
    // Only trailing blanks go: a code that begins with a blank is another article.
    q.where(l.col(f_ivdpx.ivd_link) == Value(text::trim(link)))
        .where(l.col(f_ivdpx.ivd_grc) == Value(text::trimRight(group)))
        .where(l.col(f_ivdpx.ivd_art) == Value(text::trimRight(code)))
        .limit(1);
    return q.run(QStringLiteral("_inv_dubbel"))->rowCount() > 0;
}

qint64 addInventoryLine(data::DataSession& session, const QString& link, const InventoryLine& line)
{
    documents::Ledger ledger(session, inventoryLines(), documents::Booking::never);
    documents::LineStore store(ledger);
    // The codes lose only their trailing blanks, as in holdsArticle(), so that a later test finds
    // this line again.
    return store.insert(inventoryLine(store, text::trim(link), text::trimRight(line.group), text::trimRight(line.code),
                                      line.description, line.brand, line.quantity, line.price));
}

namespace {

Query inventoryPrintQuery(data::Database& db, const QString& link, bool byDescription)
{
    Query q(db);
    auto l = q.from(f_ivdpx);
    // The left join keeps a line whose group is not in f_grpx. The condition refers to that table
    // by name because `g` exists only once leftJoin has returned.
    auto g = q.leftJoin(f_grpx, Query::TableRef(&f_grpx, f_grpx.name()).col(f_grpx.gr_cod) == l.col(f_ivdpx.ivd_grc));
    const data::Col oms = l.col(f_ivdpx.ivd_oms).upperCased();
    q.select(oms, QStringLiteral("oms")).select(l.all()).select(g.all());
    q.where(l.col(f_ivdpx.ivd_link) == Value(text::trim(link)));
    // The group comes first in both orders, so the lines of one group stay together in print.
    q.orderBy(l.col(f_ivdpx.ivd_grc));
    if (byDescription)
        q.orderBy(oms);
    else
        q.orderBy(l.col(f_ivdpx.ivd_art));
    return q;
}

} // namespace

std::unique_ptr<data::Cursor> inventoryPrintRows(data::Database& db, const QString& link, bool byDescription,
                                                 const QString& cursorName)
{
    return inventoryPrintQuery(db, link, byDescription).run(cursorName);
}

std::unique_ptr<data::StreamCursor> inventoryPrintStream(data::Database& db, const QString& link, bool byDescription,
                                                         const QString& cursorName)
{
    return inventoryPrintQuery(db, link, byDescription).stream(cursorName);
}

} // namespace orv::stock
