/*
 * Builds the cursors behind the printed order lists and names the print layout of each list. The
 * lists query the order table, joined to products, customers or component lines, and narrow it
 * partly with conditions on columns and partly with a test run on each record. The result is then
 * sorted in memory into a cursor "sqlOrder"; only the call-offs keep the order of their query.
 * Where purchase numbers are wanted, the rows are copied into a cursor with columns of its own and
 * completed from PurchaseLinks. Weeks are compared as single keys made by routines::WYDat from a
 * week and a year.
 */
#include "production/orderlists.h"

#include "production/purchaselinks.h"

#include "orders/rules.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "routines/dates.h"
#include "schema/customers.h"
#include "schema/orders.h"
#include "schema/purchasing.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace orv::production {

using data::Record;
using namespace orv::schema;
using Ref = data::Query::TableRef;

namespace {

// Trimmed, so that padding cannot make equal codes differ in a comparison, a sort key or a
// purchase lookup. The value is found by field name alone, without the alias of its table.
QString textOf(const Record& r, const data::TextField& f)
{
    return text::trim(r.value(f.name()).text());
}

int intOf(const Record& r, const data::NumField& f)
{
    return static_cast<int>(r.value(f.name()).number().toInt());
}

// The planned week and year as one number, to be compared only with other WYDat keys. It also
// works on the rows built in purchaseNumbers, because their columns carry the same field names.
int planKey(const Record& r)
{
    return routines::WYDat(intOf(r, f_ordpx.or_actlevw), intOf(r, f_ordpx.or_actlevj));
}

// What a row sorts on: the chosen sort, then production priority, product and order number.
auto sortKey(const Record& r, OrderSort sort)
{
    const QString product = textOf(r, f_ordpx.or_keyboard);
    const QString order = textOf(r, f_ordpx.or_cod);
    // The tuple has the same shape for every sort; a part that the sort does not use is held
    // constant and so decides nothing. By week a row gives ("", week key, priority, product,
    // order), by order (order, 0, priority, product, order).
    const QString first = sort == OrderSort::Order ? order : sort == OrderSort::Product ? product : QString();
    const int week = sort == OrderSort::Week ? planKey(r) : 0;
    return std::tuple(first, week, intOf(r, f_ordpx.or_prioriteit), product, order);
}

// The rows of a query's cursor, but the deleted ones, in a new cursor "sqlOrder", in the order `before` gives;
// equal rows keep their order. The rows are taken from the query's cursor, which is left empty: a long list is
// held once, not twice.
template <class Before> std::unique_ptr<data::Cursor> sorted(data::Cursor& rows, Before before)
{
    auto out = std::make_unique<data::Cursor>(data::CursorDef::like(rows.table(), QStringLiteral("sqlOrder"), false),
                                              QStringLiteral("sqlOrder"));
    std::vector<Record> all = rows.takeRows();
    // Removed before the sort, so that the comparison and the new cursor see only live rows.
    std::erase_if(all, [](const Record& r) { return r.deleted(); });
    // Stability matters to purchaseNumbers and componentsToOrder: the lines of one order have
    // equal keys, and keep the line order in which their query delivered them.
    std::stable_sort(all.begin(), all.end(), before);
    for (Record& r : all)
        out->addRow(std::move(r));
    // Leaves the cursor on its first row, whatever position the adding of rows gave it.
    out->goTop();
    return out;
}

// The rows must hold the planned week and year, priority, product and order number under their
// f_ordpx names, since sortKey reads all of them whichever sort is chosen.
std::unique_ptr<data::Cursor> sortedBy(data::Cursor& rows, OrderSort sort)
{
    return sorted(rows, [sort](const Record& a, const Record& b) { return sortKey(a, sort) < sortKey(b, sort); });
}

// The planning limit and the tooling choice, which every list but the component lists reads.
bool withinPlanning(const Record& r, const OrderListSelection& s)
{
    // Orders of type "T" are tooling and drop out unless the selection asks for them.
    if (!s.tooling && textOf(r, f_ordpx.or_type) == QLatin1StringView("T"))
        return false;
    // The limit is inclusive: with week 20 chosen, an order planned in week 20 of that year stays
    // and one of week 21 goes. A selection without a week gets no special treatment; its zeros go
    // into the key like any other week.
    return planKey(r) <= routines::WYDat(s.week, s.year);
}

} // namespace

// On the same scale as planKey, so a date can be compared directly with the week and year stored
// in an order.
int weekKey(const QDate& date)
{
    return routines::WYDat(orders::orderWeek(date), date.year());
}

// The switch has no default, which lets a compiler warn when a new list is left without a layout.
// A value outside the enumeration falls through to the empty name.
QString orderListLayout(OrderList list)
{
    switch (list) {
    case OrderList::Orders:
        return QStringLiteral("orderlst");
    case OrderList::Planning:
        return QStringLiteral("orderpln");
    case OrderList::PerCustomer:
        return QStringLiteral("orderklt");
    case OrderList::PurchaseNumbers:
        return QStringLiteral("OrderBST");
    case OrderList::Extended:
        return QStringLiteral("orderlsx");
    case OrderList::ToOrder:
        return QStringLiteral("orderbes");
    case OrderList::Control:
        return QStringLiteral("ordovra");
    case OrderList::Components:
        return QStringLiteral("opord");
    case OrderList::CallOffs:
        return QStringLiteral("orderafr");
    }
    return {};
}

std::unique_ptr<data::Cursor> plannedOrders(data::DataSession& session, const OrderListSelection& s, OrderSort sort,
                                            const QDate& today)
{
    data::Query q(session.database());
    auto o = q.from(f_ordpx);
    const Ref kb(&f_kbpx, QStringLiteral("kb"));
    // A left join, so an order whose product is not in the product table is still listed, without
    // product data.
    q.leftJoin(f_kbpx, o.col(f_ordpx.or_keyboard) == kb.col(f_kbpx.kb_cod), kb.alias());
    // Undelivered takes both: a balance above zero and an order not marked in `or_afboek`.
    if (s.undelivered)
        q.where(o.col(f_ordpx.or_saldo) > Value(Decimal(0)) && o.col(f_ordpx.or_afboek) == Value(false));
    // Only trailing spaces are cut from the value compared, so leading ones still count; the full
    // trim serves just to see whether anything was typed. A product of spaces alone therefore sets
    // no filter.
    if (const QString product = text::trimRight(s.product); !text::trim(product).isEmpty())
        q.where(o.col(f_ordpx.or_keyboard) == Value(product));
    if (const QString customer = text::trim(s.customer); !customer.isEmpty())
        q.where(o.col(f_ordpx.or_klt) == Value(customer));
    const int now = weekKey(today);
    // The selection and the week key are captured by value, so the test does not depend on the
    // caller's objects. The key of today is worked out once, not per record.
    q.where([s, now](const Record& r) {
        if (!withinPlanning(r, s))
            return false;
        // The comparison is strict: an order promised for week 12 is not yet passed during week
        // 12, but is from week 13 on. Without `promisedPassed` the promised week is not looked at.
        return !s.promisedPassed || now > routines::WYDat(intOf(r, f_ordpx.or_bllevw), intOf(r, f_ordpx.or_bllevj));
    });
    q.select(o.all()).select(kb.all());
    // The cursor returned by `run` is a temporary that lives until the end of this statement, long
    // enough for its rows to be moved into the sorted one.
    return sortedBy(*q.run(QStringLiteral("orders")), sort);
}

// Of the selection only the planning limit and the tooling choice are read; the positive balance
// is a fixed condition here.
std::unique_ptr<data::Cursor> ordersPerCustomer(data::DataSession& session, const OrderListSelection& s, OrderSort sort)
{
    data::Query q(session.database());
    auto o = q.from(f_ordpx);
    const Ref kb(&f_kbpx, QStringLiteral("kb"));
    const Ref kl(&klpx, QStringLiteral("kl"));
    q.leftJoin(f_kbpx, o.col(f_ordpx.or_keyboard) == kb.col(f_kbpx.kb_cod), kb.alias());
    q.leftJoin(klpx, o.col(f_ordpx.or_klt) == kl.col(klpx.kl_cod), kl.alias());
    q.where(o.col(f_ordpx.or_saldo) > Value(Decimal(0)));
    q.where([s](const Record& r) { return withinPlanning(r, s); });
    q.select(o.all()).select(kb.all()).select(kl.all());
    const auto rows = q.run(QStringLiteral("orders"));
    // The customer leads the key, so each customer's orders stay together and the chosen sort only
    // arranges them within that customer.
    return sorted(*rows, [sort](const Record& a, const Record& b) {
        return std::tuple(textOf(a, f_ordpx.or_klt), sortKey(a, sort))
            < std::tuple(textOf(b, f_ordpx.or_klt), sortKey(b, sort));
    });
}

std::unique_ptr<data::Cursor> purchaseNumbers(data::DataSession& session, const OrderListSelection& s, OrderSort sort)
{
    data::Query q(session.database());
    auto o = q.from(f_ordpx);
    const Ref od(&f_orddpx, QStringLiteral("od"));
    // An inner join: an order without component lines gives no row in this list.
    q.join(f_orddpx, od.col(f_orddpx.ord_code) == o.col(f_ordpx.or_cod), od.alias());
    q.where(o.col(f_ordpx.or_saldo) > Value(Decimal(0)));
    q.where([s](const Record& r) { return withinPlanning(r, s); });
    q.select(o.all()).select(od.all());
    // Sets the line order within an order, which the stable sort at the end preserves.
    q.orderBy(o.col(f_ordpx.or_cod)).orderBy(od.col(f_orddpx.ord_det));
    const auto lines = q.run(QStringLiteral("lines"));

    auto def = std::make_unique<data::CursorDef>(QStringLiteral("bestelnrs"));
    const int nr = def->add(QStringLiteral("or_nr"), data::FieldType::Char, 8);
    const int det = def->add(QStringLiteral("or_det"), data::FieldType::Char, 6);
    const int oms = def->add(QStringLiteral("or_oms"), data::FieldType::Char, 40);
    const int bhnr = def->add(QStringLiteral("or_bhnr"), data::FieldType::Char, 8);
    const int bhdet = def->add(QStringLiteral("or_bhdet"), data::FieldType::Char, 6);
    // These five columns are named after the order fields because sortKey looks them up by those
    // names. That is why the order number is stored twice, in `or_nr` for the list and in `or_cod`
    // for the sort.
    const int week = def->add(f_ordpx.or_actlevw.name(), data::FieldType::Numeric, 2);
    const int year = def->add(f_ordpx.or_actlevj.name(), data::FieldType::Numeric, 4);
    const int priority = def->add(f_ordpx.or_prioriteit.name(), data::FieldType::Numeric, 1);
    const int product = def->add(f_ordpx.or_keyboard.name(), data::FieldType::Char, 10);
    const int cod = def->add(f_ordpx.or_cod.name(), data::FieldType::Char, 8);
    data::Cursor rows(std::move(def), QStringLiteral("bestelnrs"));
    // Made once ahead of the loop and asked again for every line.
    const PurchaseLinks links(session, {});
    for (const Record& r : lines->rows()) {
        const QString order = textOf(r, f_ordpx.or_cod);
        const QString line = textOf(r, f_orddpx.ord_det);
        rows.append();
        rows.setValue(nr, Value(order));
        rows.setValue(det, Value(line));
        // Cut to the width of its column, 40 characters.
        rows.setValue(oms, Value(textOf(r, f_orddpx.ord_oms).left(40)));
        if (const PurchaseLine* p = links.line(order, line)) {
            rows.setValue(bhnr, Value(p->number));
            rows.setValue(bhdet, Value(p->line));
        } else {
            // No purchase line names this component line, so the number of a purchase order made
            // for the whole order is used, and `or_bhdet` is not filled.
            rows.setValue(bhnr, Value(links.forOrder(order)));
        }
        rows.setValue(week, r.value(f_ordpx.or_actlevw.name()));
        rows.setValue(year, r.value(f_ordpx.or_actlevj.name()));
        rows.setValue(priority, r.value(f_ordpx.or_prioriteit.name()));
        rows.setValue(product, r.value(f_ordpx.or_keyboard.name()));
        rows.setValue(cod, Value(order));
    }
    rows.acceptChanges();
    return sortedBy(rows, sort);
}

// Takes no selection, so neither the planning limit nor the tooling choice applies: every line not
// marked ordered, of every order not marked in `or_afboek`, is listed.
std::unique_ptr<data::Cursor> componentsToOrder(data::DataSession& session, OrderSort sort)
{
    data::Query q(session.database());
    auto o = q.from(f_ordpx);
    const Ref od(&f_orddpx, QStringLiteral("od"));
    q.join(f_orddpx, od.col(f_orddpx.ord_code) == o.col(f_ordpx.or_cod), od.alias());
    q.where(o.col(f_ordpx.or_afboek) == Value(false) && od.col(f_orddpx.ord_besteld) == Value(false));
    q.select(o.all()).select(od.all());
    q.orderBy(o.col(f_ordpx.or_cod)).orderBy(od.col(f_orddpx.ord_det));
    const auto rows = q.run(QStringLiteral("lines"));
    // By order first; within an order the chosen sort cannot part its lines, which keep their line order.
    return sorted(*rows, [sort](const Record& a, const Record& b) {
        return std::tuple(textOf(a, f_ordpx.or_cod), sortKey(a, sort))
            < std::tuple(textOf(b, f_ordpx.or_cod), sortKey(b, sort));
    });
}

// Gives nullopt when the number is blank or no such order exists. An existing order without
// call-offs, or whose call-offs have no lines, gives an empty cursor instead, so a caller has to
// tell the two apart.
std::optional<std::unique_ptr<data::Cursor>> callOffs(data::DataSession& session, const QString& order)
{
    const QString number = text::trim(order);
    // Stops a blank number from being matched against `or_afroepparentorder` further down.
    if (number.isEmpty())
        return std::nullopt;
    data::Query find(session.database());
    auto b = find.from(f_ordpx);
    find.where(b.col(f_ordpx.or_cod) == Value(number));
    const auto found = find.run(QStringLiteral("blanket"));
    if (found->rows().empty())
        return std::nullopt;
    // A reference into `found`, which must therefore stay alive until the rows have been filled.
    const Record& blanket = found->rows().front();

    // The call-offs with their component lines; a call-off without lines counts, but gives no row.
    data::Query q(session.database());
    auto o = q.from(f_ordpx);
    const Ref od(&f_orddpx, QStringLiteral("od"));
    q.leftJoin(f_orddpx, od.col(f_orddpx.ord_code) == o.col(f_ordpx.or_cod), od.alias());
    q.where(o.col(f_ordpx.or_afroepparentorder) == Value(number));
    q.select(o.col(f_ordpx.or_cod))
        .select(o.col(f_ordpx.or_besteld))
        .select(od.col(f_orddpx.ord_code))
        .select(od.col(f_orddpx.ord_det))
        .select(od.col(f_orddpx.ord_grc))
        .select(od.col(f_orddpx.ord_art))
        .select(od.col(f_orddpx.ord_oms))
        .select(od.col(f_orddpx.ord_aant));
    // Keeps the rows of one call-off together; the count below relies on this to add each
    // call-off's quantity once.
    q.orderBy(o.col(f_ordpx.or_cod)).orderBy(od.col(f_orddpx.ord_det));
    const auto lines = q.run(QStringLiteral("calloffs"));

    auto def = std::make_unique<data::CursorDef>(QStringLiteral("sqlOrder"));
    const int parent = def->add(QStringLiteral("cur_orderparent"), data::FieldType::Char, 8);
    const int name = def->add(QStringLiteral("cur_klnaam"), data::FieldType::Char, 30);
    const int product = def->add(QStringLiteral("cur_keyboard"), data::FieldType::Char, 10);
    const int ordered = def->add(QStringLiteral("cur_besteld"), data::FieldType::Numeric, 10);
    const int child = def->add(QStringLiteral("cur_orderchild"), data::FieldType::Char, 8);
    const int childOrdered = def->add(QStringLiteral("cur_besteldchild"), data::FieldType::Numeric, 8);
    const int grc = def->add(QStringLiteral("cur_grc"), data::FieldType::Char, 3);
    const int art = def->add(QStringLiteral("cur_art"), data::FieldType::Char, 25);
    const int oms = def->add(QStringLiteral("cur_oms"), data::FieldType::Char, 30);
    const int quantity = def->add(QStringLiteral("cur_aant"), data::FieldType::Numeric, 12, 2);
    const int purchased = def->add(QStringLiteral("cur_bestaant"), data::FieldType::Numeric, 12, 2);
    const int purchase = def->add(QStringLiteral("cur_bestnr"), data::FieldType::Char, 8);
    const int supplier = def->add(QStringLiteral("cur_levnaam"), data::FieldType::Char, 30);
    const int calledOff = def->add(QStringLiteral("cur_afgeroepen"), data::FieldType::Numeric, 10);
    auto rows = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("sqlOrder"));

    // The suppliers are requested as well, because the loop asks for the supplier's name of each
    // purchase number.
    const PurchaseLinks links(session, {.order = {}, .suppliers = true});
    Decimal total;
    QString counted;
    for (const Record& r : lines->rows()) {
        const QString callOff = textOf(r, f_ordpx.or_cod);
        // The ordered quantity is repeated on each component line of a call-off, so it is added
        // only when the number changes. A call-off of 100 with three lines and one of 50 with none
        // give a total of 150 and three rows.
        if (callOff != counted) {
            total += r.value(f_ordpx.or_besteld.name()).number();
            counted = callOff;
        }
        // Must come after the addition above: the left join gives a call-off without lines one
        // record with an empty line code, which counts in the total but is not printed.
        if (textOf(r, f_orddpx.ord_code).isEmpty())
            continue;
        const QString line = textOf(r, f_orddpx.ord_det);
        rows->append();
        rows->setValue(parent, Value(number));
        rows->setValue(name, Value(textOf(blanket, f_ordpx.or_klnaam).left(30)));
        rows->setValue(product, blanket.value(f_ordpx.or_keyboard.name()));
        rows->setValue(ordered, blanket.value(f_ordpx.or_besteld.name()));
        rows->setValue(child, Value(callOff));
        rows->setValue(childOrdered, r.value(f_ordpx.or_besteld.name()));
        rows->setValue(grc, r.value(f_orddpx.ord_grc.name()));
        rows->setValue(art, r.value(f_orddpx.ord_art.name()));
        rows->setValue(oms, Value(textOf(r, f_orddpx.ord_oms).left(30)));
        rows->setValue(quantity, r.value(f_orddpx.ord_aant.name()));
        // Only a purchase line that names this very component line counts here. There is no
        // fallback to a purchase order for the whole order as in purchaseNumbers, so otherwise the
        // three purchase columns are not filled.
        if (const PurchaseLine* p = links.line(callOff, line)) {
            rows->setValue(purchased, Value(p->ordered));
            rows->setValue(purchase, Value(p->number));
            rows->setValue(supplier, Value(links.supplierName(p->number).left(30)));
        }
    }
    // The total is known only after the last call-off has been read, so a second pass writes it
    // into every row; in the example above all three rows get 150.
    for (rows->goTop(); !rows->eof(); rows->skip())
        rows->setValue(calledOff, Value(total));
    rows->acceptChanges();
    rows->goTop();
    return rows;
}

// Built at the first call and kept until the program ends, so the reference may be held on to.
const OrderListChoices& orderListChoices()
{
    static const OrderListChoices fields;
    return fields;
}

} // namespace orv::production
