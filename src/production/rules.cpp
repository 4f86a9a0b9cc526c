/*
 * Answers questions about finished products, their customer orders and the purchase lines behind
 * those orders, and copies a product's component list into its orders. The table work takes two
 * forms: a walk over one key through `eachOf` in a private work area, or a query whose result rows
 * are read by field name through `textOf` and `numberOf`. `copyComponents` is the one routine here
 * that writes to the database, in a transaction per order; `inWorkDates` changes just the record
 * it is handed. The small text and amount helpers hold no state and serve as the common spelling
 * of weeks, customer codes and bin values.
 */
#include "production/rules.h"

#include "orders/rules.h"

#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "routines/numbering.h"
#include "routines/scoped.h"
#include "schema/orders.h"
#include "schema/purchasing.h"

#include <algorithm>

#include <vector>

namespace orv::production {

using data::Record;
using namespace orv::schema;

namespace {

// The rows of a table whose first key segment is `key`, in the tag's order.
template <class Visit>
void eachOf(data::WorkArea& area, const data::Tag& tag, const data::TextField& first, const QString& key, Visit visit)
{
    // The tag has to be active before the seek, and its first segment has to be `first`: the loop
    // ends at the first row with another value, so rows of the key that are not adjacent would be
    // missed.
    area.setOrder(tag.index);
    const QString k = text::trim(key);
    // A blank key visits nothing; otherwise it would match the rows whose field is blank.
    if (k.isEmpty())
        return;
    // The walk goes on from wherever the area stands after `visit`, so a visitor may read the row
    // but must not move the area.
    for (area.seek(k, false); !area.eof() && text::trim(area.current()[first]) == k; area.skip())
        visit(area.current());
}

// What is remembered of an order while the area walks the tag. `recno` is the way back to the row
// later, and `served` is the flag as it stood during that walk, so it can be out of date by the
// time the order's turn comes.
struct OrderOfProduct {
    qint64 recno = 0;
    QString number;
    QString customer;
    bool served = false;
};

} // namespace

QString weekText(int week, int year)
{
    if (week == 0)
        return {};
    // The week is padded with blanks and the year with zeros, so the texts line up in a column:
    // week 5 of 2026 gives " 5/2026", week 12 gives "12/2026".
    return QStringLiteral("%1/%2").arg(week, 2).arg(year, 4, 10, QLatin1Char('0'));
}

QString planningText(int week, int year)
{
    if (week == 0)
        return {};
    return QStringLiteral("%1/%2").arg(week).arg(year);
}

void inWorkDates(Record& product, bool wasInWork, const QDate& today)
{
    // The record already carries the new flag here, so the caller has to remember the old one and
    // pass it as `wasInWork`. The dates are set in the record alone; saving it is left to the
    // caller.
    const bool inWork = product[f_kbpx.kb_bew];
    if (inWork == wasInWork)
        return;
    if (inWork) {
        product.set(f_kbpx.kb_datin, today);
        product.set(f_kbpx.kb_datuit, QDate());
    } else {
        product.set(f_kbpx.kb_datuit, today);
    }
}

Decimal binLineValue(const Decimal& quantity, const Decimal& price, const Decimal& coefficient)
{
    // Rounding comes last, over the whole product: 3 x 1.15 x 125 / 100 is 4.3125 and gives 4.31.
    return (quantity * price * coefficient / 100).round(2);
}

QString customerCode(const QString& typed)
{
    const QString t = text::trim(typed);
    // Blank input stays empty instead of becoming six zeros, which lets `customerPriced` tell "no
    // customer" from a code.
    return t.isEmpty() ? QString() : routines::NullLead(t, 6);
}

bool customerPriced(data::DataSession& session, const QString& product, const QString& customer, qint64 ownRecno)
{
    const QString wanted = customerCode(customer);
    if (wanted.isEmpty())
        return false;
    routines::PrivateArea rows(session, f_klprz);
    bool taken = false;
    eachOf(*rows, f_klprz.line, f_klprz.kp_kb, product, [&](const Record& r) {
        // The row being edited is passed over by its record number, or it would clash with itself.
        // The stored code is normalised like the typed one, so "42" and "000042" count as the same
        // customer.
        if (rows->recno() != ownRecno && customerCode(r[f_klprz.kp_klt]) == wanted)
            taken = true;
    });
    return taken;
}

QString heldOrderText(const QString& order)
{
    return QStringLiteral("Order ") + order
        + QStringLiteral(" wordt momenteel gewijzigd: de componentenlijst werd er niet in overgenomen.");
}

ComponentCopy copyComponents(data::DataSession& session, const QString& product,
                             const std::function<bool(const QString&)>& ask, const CopyHooks& hooks)
{
    ComponentCopy result;
    // Read once, before any question is asked: each order served in this run gets this same list.
    const std::vector<Record> components = orders::componentLines(session, product);
    result.hasComponents = !components.empty();
    if (!result.hasComponents)
        return result;

    // The orders are gathered before the first question because the same area is used later to go
    // to, lock and mark single orders, which would lose the place of a walk in progress.
    std::vector<OrderOfProduct> orders;
    routines::PrivateArea area(session, f_ordpx);
    eachOf(*area, f_ordpx.keyboard, f_ordpx.or_keyboard, product, [&](const Record& r) {
        if (text::trim(r[f_ordpx.or_type]) == QLatin1String("T"))
            return;
        orders.push_back({area->recno(), text::trim(r[f_ordpx.or_cod]), text::trim(r[f_ordpx.or_klnaam]),
                          r[f_ordpx.or_componenten]});
    });
    // The list names the orders that had the components before this run, not those served now.
    for (const OrderOfProduct& o : orders)
        if (o.served)
            result.alreadyServed << o.number + QStringLiteral(" -> ( ") + o.customer + QStringLiteral(" )");

    for (const OrderOfProduct& o : orders) {
        if (o.served)
            continue;
        // A no changes nothing in the order, so its flag stays off and the next run offers it
        // again.
        if (!ask(QStringLiteral("Mag de componentenlijst van order ") + o.number + QStringLiteral(" (") + o.customer
                 + QStringLiteral(")") + QStringLiteral(" worden aangepast ?")))
            continue;
        if (!area->goTo(o.recno))
            continue;
        // Held by a user editing it, here or elsewhere: it is left as it is, and asked again on a next run.
        if (!area->tryLock()) {
            result.held << o.number;
            if (hooks.held)
                hooks.held(o.number);
            continue;
        }
        // Lives until the end of this turn of the loop, so it spans the second look at the flag
        // and the write, and is also left behind by the `continue` below.
        const orders::HeldLock lock(session, f_ordpx, o.recno);
        // Served meanwhile by an order form: its lines are there already.
        if (area->current()[f_ordpx.or_componenten])
            continue;
        // Each order is settled on its own: what earlier answers appended stays whatever comes after.
        const auto write = [&] {
            // The flag and the lines belong together: a flag without lines would keep the order
            // from being offered again, and lines without the flag would be appended a second
            // time. One commit covers both.
            data::Transaction tx(session.database());
            area->set(f_ordpx.or_componenten, true);
            orders::appendComponentLines(session, o.number, components);
            tx.commit();
        };
        // A hook has to call `write` itself, and before it returns: the function refers to locals
        // of this loop, and the order is counted as copied right after.
        if (hooks.writing)
            hooks.writing(o.number, write);
        else
            write();
        ++result.copied;
    }
    return result;
}

namespace {

// The condition "this line is of the article", the article given as its group in three places followed by its
// code; a group shorter than three places is stored without its trailing blanks.
data::Cond ofArticle(const data::Query::TableRef& t, const data::TextField& group, const data::TextField& code,
                     const QString& article)
{
    // Blanks are cut at the right end only, because the first three places are positional: "AB
    // 1234" gives group "AB" and code "1234".
    const QString wanted = text::trimRight(article);
    return t.col(group) == Value(text::trimRight(wanted.left(3))) && t.col(code) == Value(wanted.mid(3));
}

QString textOf(const Record& r, const data::TextField& f)
{
    // Rows of a query hold just the selected columns, so the field is looked up by name and not by
    // its place in the table.
    return text::trim(r.value(f.name()).text());
}

Decimal numberOf(const Record& r, const data::NumField& f)
{
    return r.value(f.name()).number();
}

} // namespace

QStringList productsOfArticle(data::DataSession& session, const QString& article)
{
    data::Query q(session.database());
    auto kbd = q.from(f_kbdpx);
    q.where(ofArticle(kbd, f_kbdpx.kbd_grc, f_kbdpx.kbd_art, article));
    q.select(kbd.col(f_kbdpx.kbd_cod)).orderBy(kbd.col(f_kbdpx.kbd_cod));
    const auto lines = q.run(QStringLiteral("sqlKeyboards"));
    QStringList out;
    // A product with the article on several component lines comes back once per line; the first
    // one is kept, which preserves the order of the query.
    for (const Record& r : lines->rows())
        if (const QString product = textOf(r, f_kbdpx.kbd_cod); !out.contains(product))
            out << product;
    return out;
}

ArticleOrders articleOrders(data::DataSession& session, const QString& article, bool openOnly)
{
    ArticleOrders out;
    data::Query q(session.database());
    auto od = q.from(f_orddpx);
    const data::Query::TableRef o(&f_ordpx, QStringLiteral("o"));
    // A left join, so that a component line whose order no longer exists still gives a row.
    q.leftJoin(f_ordpx, o.col(f_ordpx.or_cod) == od.col(f_orddpx.ord_code), o.alias());
    q.where(ofArticle(od, f_orddpx.ord_grc, f_orddpx.ord_art, article));
    q.select(od.col(f_orddpx.ord_code))
        .select(od.col(f_orddpx.ord_det))
        .select(od.col(f_orddpx.ord_aant))
        .select(o.col(f_ordpx.or_cod))
        .select(o.col(f_ordpx.or_keyboard))
        .select(o.col(f_ordpx.or_kboms))
        .select(o.col(f_ordpx.or_actlevw))
        .select(o.col(f_ordpx.or_actlevj))
        .select(o.col(f_ordpx.or_besteld))
        .select(o.col(f_ordpx.or_saldo))
        .select(o.col(f_ordpx.or_afboek));
    q.orderBy(od.col(f_orddpx.ord_code)).orderBy(od.col(f_orddpx.ord_det));
    const auto lines = q.run(QStringLiteral("sqlOrders"));

    routines::PrivateArea purchases(session, f_bsdpx);
    purchases->setOrder(f_bsdpx.OrderNr.index);
    for (const Record& l : lines->rows()) {
        ArticleOrderRow row;
        row.order = textOf(l, f_orddpx.ord_code);
        row.line = textOf(l, f_orddpx.ord_det);
        // The joined order number is empty when the join found no order. Such a row keeps its
        // order and line code, has no product, planning or quantities, and is dropped with
        // `openOnly`.
        const bool found = !textOf(l, f_ordpx.or_cod).isEmpty();
        if (openOnly && (!found || l.value(f_ordpx.or_afboek.name()).logical()))
            continue;
        if (found) {
            const Decimal quantity = numberOf(l, f_orddpx.ord_aant);
            row.product = textOf(l, f_ordpx.or_keyboard);
            row.description = textOf(l, f_ordpx.or_kboms);
            row.planning = planningText(static_cast<int>(numberOf(l, f_ordpx.or_actlevw).toInt()),
                                        static_cast<int>(numberOf(l, f_ordpx.or_actlevj).toInt()));
            // With 4 pieces per product, 10 products ordered and a balance of 3, the row shows 40
            // ordered and 12 open.
            row.ordered = quantity * numberOf(l, f_ordpx.or_besteld);
            row.open = quantity * numberOf(l, f_ordpx.or_saldo);
            out.totorder += row.ordered;
        }
        // The purchase lines made for this order line, closed ones too; the last one tells what is still due.
        const QString reference = row.order.leftJustified(8, QLatin1Char(' '), true) + row.line;
        // The order number is brought to exactly 8 places so that the line code starts where the
        // tag's second part does: "1234" and "020" give "1234    020".
        for (purchases->seek(reference, false); !purchases->eof(); purchases->skip()) {
            const Record& p = purchases->current();
            if (text::trim(p[f_bsdpx.bd_ordernr]) != row.order || text::trim(p[f_bsdpx.bd_orderdet]) != row.line)
                break;
            // This one adds up while the two below are overwritten by each line: with purchase
            // lines of 10 (10 received) and 5 (2 received), the row ends with 15 ordered and 3
            // open.
            row.supplierOrdered += p[f_bsdpx.bd_aant];
            row.supplierOpen = Decimal(p[f_bsdpx.bd_aant]) - Decimal(p[f_bsdpx.bd_gelev]);
            row.purchaseOrder = text::trim(p[f_bsdpx.bd_nr]);
        }
        out.lbesteld += row.supplierOrdered;
        out.lsaldo += row.supplierOpen;
        out.rows.push_back(row);
    }

    // The article's own totals come from a separate query over its purchase lines, so lines not
    // tied to any order count too and `openOnly` has no effect on them.
    data::Query pq(session.database());
    auto bd = pq.from(f_bsdpx);
    pq.where(ofArticle(bd, f_bsdpx.bd_grc, f_bsdpx.bd_art, article));
    pq.select(bd.col(f_bsdpx.bd_aant)).select(bd.col(f_bsdpx.bd_gelev)).select(bd.col(f_bsdpx.bd_annul));
    const auto supplierLines = pq.run(QStringLiteral("supplierlines"));
    for (const Record& p : supplierLines->rows()) {
        const Decimal ordered = numberOf(p, f_bsdpx.bd_aant);
        out.totbestel += ordered;
        // A line of 10 with 4 received adds 10 to `totbestel` and 6 to `saldobestel`; with
        // `bd_annul` set it still adds the 10 but nothing to the balance.
        if (!p.value(f_bsdpx.bd_annul.name()).logical())
            out.saldobestel += ordered - numberOf(p, f_bsdpx.bd_gelev);
    }
    return out;
}

} // namespace orv::production
