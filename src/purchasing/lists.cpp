/*
 * Turns the choices made on screen into queries over order headers and lines, joined on the order
 * number, and hands back cursors. A choice is trimmed first and adds a condition only when
 * something is left of it. The term functions work on one line record: promiseWeek, promiseYear
 * and applyTerms change it in memory, and storeTerms then carries the result to the stored line.
 * The order lists share one query builder, so the cursor and the stream select and sort alike.
 */
#include "purchasing/lists.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "purchasing/rules.h"
#include "routines/areaguard.h"
#include "routines/dates.h"
#include "routines/ownarea.h"
#include "schema/articles.h"
#include "schema/purchasing.h"
#include "schema/suppliers.h"

namespace orv::purchasing {

using data::Cond;
using data::Query;
using data::Record;
using schema::f_arpx;
using schema::f_bsdpx;
using schema::f_bshpx;
using schema::lvpx;

namespace {

// A join condition has to name the joined table's columns before the join call has returned its
// reference. This builds such a reference by hand, so the alias given here must be the same as the
// one passed to the join, such as "l" for the lines.
Query::TableRef ref(const data::TableDef& t, const char* alias)
{
    return {&t, QString::fromLatin1(alias)};
}

// A field of a cursor row by the name the schema gives it.
template <class T> Value get(const Record& r, const data::Field<T>& f)
{
    // Read by name, not by position: in a joined row the columns stand in the order they were
    // selected, not in the order of their own table.
    return r.value(f.def().name);
}
int whole(const Record& r, const data::NumField& f)
{
    return static_cast<int>(get(r, f).number().toInt());
}
template <class T> void put(Record& r, const data::Field<T>& f, const Value& v)
{
    // Changes the record in memory only; for a term line the stored row follows in storeTerms.
    r.setValue(f.def().name, v);
}

Value trimmed(const QString& s)
{
    return Value(text::trim(s));
}

} // namespace

// Works in two steps: a query reads number and reference, then a second cursor with a shown text
// and a code is filled from it row by row.
std::unique_ptr<data::Cursor> orderChoices(data::Database& db, const QString& supplier, const QString& project,
                                           bool withoutBlanketOrders)
{
    Query q(db);
    auto h = q.from(f_bshpx);
    // A condition that is true for each row, so that the choices below can be added with "and"
    // whether or not an earlier one was filled in. With no choice at all it leaves the whole order
    // table selected.
    Cond c = Cond::raw(QStringLiteral("1 = 1"));
    if (!text::trim(supplier).isEmpty())
        c = c && h.col(f_bshpx.bh_lev) == trimmed(supplier);
    if (!text::trim(project).isEmpty())
        c = c && h.col(f_bshpx.bh_pj) == trimmed(project);
    if (withoutBlanketOrders)
        c = c && h.col(f_bshpx.bh_afroepparent) == Value(false);
    q.where(c).orderBy(h.col(f_bshpx.bh_nr));
    q.select(h.col(f_bshpx.bh_nr)).select(h.col(f_bshpx.bh_ref));
    auto orders = q.run(QStringLiteral("_orders"));
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("_orderchoice"));
    def->add(QStringLiteral("shown"), data::FieldType::Char, 70);
    // Eight characters, the width storeTerms pads an order number to as well.
    def->add(QStringLiteral("code"), data::FieldType::Char, 8);
    auto out = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("_orderchoice"));
    for (orders->goTop(); !orders->eof(); orders->skip()) {
        const QString nr = text::trim(get(orders->current(), f_bshpx.bh_nr).text());
        const QString ref = text::trim(get(orders->current(), f_bshpx.bh_ref).text());
        out->append();
        // The columns are addressed by position: 0 is the shown text, 1 the code, in the order
        // they were added to the definition. An order 00001234 with reference ABC shows as
        // "00001234  ABC"; without a reference the number stands alone, with no trailing blanks.
        out->setValue(0, Value(ref.isEmpty() ? nr : nr + QStringLiteral("  ") + ref));
        out->setValue(1, Value(nr));
    }
    out->acceptChanges();
    out->goTop();
    return out;
}

// The left join keeps an order that has no lines. The condition starts out absent instead of true,
// which lets the end of the function tell "nothing chosen" from "something chosen".
std::unique_ptr<data::Cursor> purchaseHistory(data::DataSession& session, const QString& supplier, const QString& order,
                                              const QString& group, const QString& article)
{
    Query q(session.database());
    auto h = q.from(f_bshpx);
    auto l = q.leftJoin(f_bsdpx, ref(f_bsdpx, "l").col(f_bsdpx.bd_nr) == h.col(f_bshpx.bh_nr), QStringLiteral("l"));
    std::optional<Cond> c;
    // The first part becomes the condition itself and later parts are joined to it with "and".
    const auto also = [&c](const Cond& part) { c = c ? *c && part : part; };
    if (!text::trim(supplier).isEmpty())
        also(h.col(f_bshpx.bh_lev) == trimmed(supplier));
    if (!text::trim(order).isEmpty())
        also(l.col(f_bsdpx.bd_nr) == trimmed(order));
    // The article code decides whether this part applies. A group without an article code does not
    // restrict the list, and does not count as a choice either.
    if (!text::trim(article).isEmpty())
        also(l.col(f_bsdpx.bd_grc) == trimmed(group) && l.col(f_bsdpx.bd_art) == trimmed(article));
    // Nothing chosen: nothing found, rather than every order.
    q.where(c ? *c : Cond::raw(QStringLiteral("1 = 0")));
    q.orderBy(h.col(f_bshpx.bh_nr)).orderBy(l.col(f_bsdpx.bd_grc)).orderBy(l.col(f_bsdpx.bd_art));
    q.select(h.all()).select(l.all());
    return q.run(QStringLiteral("sqlBstHist"));
}

// The inner join drops orders without lines, while the left join on the article keeps free lines
// whose group and code match no article; their stock columns have no article to come from.
std::unique_ptr<data::Cursor> openLines(data::DataSession& session, const OpenLineChoice& choice)
{
    Query q(session.database());
    auto h = q.from(f_bshpx);
    // The alias in the condition and the alias in the last argument must stay equal, or the
    // condition would point at a table the query does not know.
    auto l = q.join(f_bsdpx, ref(f_bsdpx, "l").col(f_bsdpx.bd_nr) == h.col(f_bshpx.bh_nr), QStringLiteral("l"));
    auto a = q.leftJoin(f_arpx,
                        ref(f_arpx, "a").col(f_arpx.ar_grc) == l.col(f_bsdpx.bd_grc)
                            && ref(f_arpx, "a").col(f_arpx.ar_cod) == l.col(f_bsdpx.bd_art),
                        QStringLiteral("a"));
    // The quantity condition applies to closed lines too, so this query needs no neutral starting
    // condition.
    Cond c = l.col(f_bsdpx.bd_aant) > Value(Decimal(0));
    if (!text::trim(choice.supplier).isEmpty())
        c = c && h.col(f_bshpx.bh_lev) == trimmed(choice.supplier);
    if (!text::trim(choice.project).isEmpty())
        c = c && h.col(f_bshpx.bh_pj) == trimmed(choice.project);
    if (!text::trim(choice.order).isEmpty())
        c = c && h.col(f_bshpx.bh_nr) == trimmed(choice.order);
    if (!choice.closedToo)
        c = c && l.col(f_bsdpx.bd_annul) == Value(false);
    if (!text::trim(choice.product).isEmpty())
        c = c && l.col(f_bsdpx.bd_keyb) == trimmed(choice.product);
    if (!text::trim(choice.customerOrder).isEmpty())
        c = c && l.col(f_bsdpx.bd_ordernr) == trimmed(choice.customerOrder);
    q.where(c).orderBy(h.col(f_bshpx.bh_nr)).orderBy(l.col(f_bsdpx.bd_det));
    q.select(h.col(f_bshpx.bh_nr)).select(h.col(f_bshpx.bh_levnaam)).select(h.col(f_bshpx.bh_pj));
    q.select(h.col(f_bshpx.bh_datc)).select(l.col(f_bsdpx.bd_det)).select(l.col(f_bsdpx.bd_grc));
    q.select(l.col(f_bsdpx.bd_art)).select(l.col(f_bsdpx.bd_prijs)).select(l.col(f_bsdpx.bd_aant));
    // The ordered quantity is selected a second time under the balance column's name. That only
    // gives the cursor a numeric column to hold the balance; the loop below replaces its value in
    // each row.
    q.select(l.col(f_bsdpx.bd_oms)).select(l.col(f_bsdpx.bd_gelev)).select(l.col(f_bsdpx.bd_aant), balanceColumn);
    q.select(a.col(f_arpx.ar_vor)).select(a.col(f_arpx.ar_ibo)).select(a.col(f_arpx.ar_ilb));
    auto rows = q.run(QStringLiteral("cbstcon"));
    // Filled in row by row as loaded values: a change through the cursor would sort and filter its rows again
    // on the next move, once for every line.
    const int balance = rows->table().fieldIndex(balanceColumn);
    for (qint64 i = 0; i < rows->rowCount(); ++i) {
        const Record& r = rows->rows()[static_cast<size_t>(i)];
        // Ordered less received, without a lower limit: 10 ordered and 4 received gives 6, and 12
        // received on 10 ordered gives -2.
        rows->loadValue(i, balance, Value(get(r, f_bsdpx.bd_aant).number() - get(r, f_bsdpx.bd_gelev).number()));
    }
    rows->goTop();
    return rows;
}

// Closed lines are left out, but lines with quantity 0 are not, unlike in openLines. The line's
// columns are selected whole because storeTerms later needs the order number and line key from the
// same record.
std::unique_ptr<data::Cursor> termLines(data::DataSession& session, const QString& supplier, const QString& project,
                                        const QString& order)
{
    Query q(session.database());
    auto h = q.from(f_bshpx);
    auto l = q.join(f_bsdpx, ref(f_bsdpx, "l").col(f_bsdpx.bd_nr) == h.col(f_bshpx.bh_nr), QStringLiteral("l"));
    Cond c = l.col(f_bsdpx.bd_annul) == Value(false);
    if (!text::trim(supplier).isEmpty())
        c = c && h.col(f_bshpx.bh_lev) == trimmed(supplier);
    if (!text::trim(project).isEmpty())
        c = c && h.col(f_bshpx.bh_pj) == trimmed(project);
    if (!text::trim(order).isEmpty())
        c = c && h.col(f_bshpx.bh_nr) == trimmed(order);
    q.where(c).orderBy(h.col(f_bshpx.bh_nr)).orderBy(l.col(f_bsdpx.bd_det));
    q.select(l.all()).select(h.col(f_bshpx.bh_dat));
    auto rows = q.run(QStringLiteral("vwbstter"));
    rows->goTop();
    return rows;
}

// Expects the record to hold the old week still, since the history is taken from it. With week 12
// promised and 15 given, bd_bevww2 becomes 12 and bd_bevww becomes 15.
void promiseWeek(Record& line, int week)
{
    const int before = whole(line, f_bsdpx.bd_bevww);
    // An unchanged week must not touch the history: entering 12 again would otherwise overwrite
    // the earlier promise with 12.
    if (week == before)
        return;
    put(line, f_bsdpx.bd_bevww2, Value(Decimal(before)));
    // The year is only taken along when the history has none, so a year that promiseYear put there
    // just before is not lost.
    if (whole(line, f_bsdpx.bd_bevjj2) == 0)
        put(line, f_bsdpx.bd_bevjj2, get(line, f_bsdpx.bd_bevjj));
    put(line, f_bsdpx.bd_bevww, Value(Decimal(week)));
}

// The year's counterpart of promiseWeek. It moves only the year into the history and leaves both
// week fields alone.
void promiseYear(Record& line, int year)
{
    const int before = whole(line, f_bsdpx.bd_bevjj);
    if (year == before)
        return;
    put(line, f_bsdpx.bd_bevjj2, Value(Decimal(before)));
    put(line, f_bsdpx.bd_bevjj, Value(Decimal(year)));
}

// Zero means "not given" for the numbers, so a bulk change can set a week or year but cannot clear
// one. Requested terms are overwritten without history; promised ones keep their previous value.
void applyTerms(Record& line, const BulkTerms& t)
{
    if (t.requestedWeek != 0)
        put(line, f_bsdpx.bd_gevww, Value(Decimal(t.requestedWeek)));
    if (t.requestedYear != 0)
        put(line, f_bsdpx.bd_gevjj, Value(Decimal(t.requestedYear)));
    if (t.promisedWeek != 0) {
        // The old value has to be moved before the new one is written; the other way round both
        // fields would hold the new week.
        put(line, f_bsdpx.bd_bevww2, get(line, f_bsdpx.bd_bevww));
        put(line, f_bsdpx.bd_bevww, Value(Decimal(t.promisedWeek)));
    }
    if (t.promisedYear != 0) {
        put(line, f_bsdpx.bd_bevjj2, get(line, f_bsdpx.bd_bevjj));
        put(line, f_bsdpx.bd_bevjj, Value(Decimal(t.promisedYear)));
    }
    // The supplier's own order number: the link to the customer order stays as it is.
    if (!text::trim(t.supplierOrder).isEmpty())
        put(line, f_bsdpx.bd_levorder, Value(text::trim(t.supplierOrder)));
}

// Finds the stored line by order number and line key, and writes the term fields only. The record
// may have been read some time ago, so its other columns are left out and what the stored line
// holds there stays as it is.
bool storeTerms(data::DataSession& session, const Record& line)
{
    routines::detail::CallerArea caller(session);
    const QString number = text::trim(get(line, f_bsdpx.bd_nr).text());
    // The order's editor would write its lines back over the terms.
    auto& headers = routines::detail::ownArea(session, f_bshpx);
    // The lock is asked for only when the header row is found, because tryLock works on the row
    // the area stands on.
    const bool ordered = routines::detail::findRow(headers, f_bshpx.bhnr, number).has_value();
    if (ordered && !headers.tryLock())
        return false;
    // Releases the header on each way out below, an exception included. It must do so only when
    // the lock was really taken, hence the flag.
    struct Unlock {
        data::WorkArea& area;
        bool held;
        ~Unlock()
        {
            if (held)
                area.unlock();
        }
    } unlock {headers, ordered};
    auto& lines = routines::detail::ownArea(session, f_bsdpx);
    // The index key is the order number filled up to 8 characters, followed by the line's own key.
    // Without the padding a shorter number would shift the second part and the row would not be
    // found.
    const QString key = text::padRight(number, 8) + text::trim(get(line, f_bsdpx.bd_det).text());
    // When the stored line is no longer there, nothing is written and the result is still true;
    // false is kept for a header that is locked.
    if (!routines::detail::findRow(lines, f_bsdpx.bsdnr, key))
        return true;
    routines::detail::writeCurrent(lines, [&] {
        for (const data::NumField* f : {&f_bsdpx.bd_gevww, &f_bsdpx.bd_gevjj, &f_bsdpx.bd_bevww, &f_bsdpx.bd_bevjj,
                                        &f_bsdpx.bd_bevww2, &f_bsdpx.bd_bevjj2})
            lines.set(*f, get(line, *f).number());
        lines.set(f_bsdpx.bd_levorder, get(line, f_bsdpx.bd_levorder).text());
        lines.set(f_bsdpx.bd_comment, get(line, f_bsdpx.bd_comment).text());
    });
    return true;
}

// The fixed part, not closed and ordered above 0, is an ordinary query condition. The comparison
// of terms needs WYDat, so it runs as a function over the rows.
std::unique_ptr<data::Cursor> overdueTerms(data::DataSession& session, const OverdueChoice& choice)
{
    const QDate today = clock::today();
    const int limit = routines::WYDat(weekOf(today) + choice.weeks, today.year());
    Query q(session.database());
    auto l = q.from(f_bsdpx);
    q.where(l.col(f_bsdpx.bd_annul) == Value(false) && l.col(f_bsdpx.bd_aant) > Value(Decimal(0)));
    // Choice and limit are captured by value, so the function does not depend on the lifetime of
    // the caller's choice. With neither option set it lets each open line through.
    q.where([choice, limit](const Record& r) {
        const int requested = routines::WYDat(whole(r, f_bsdpx.bd_gevww), whole(r, f_bsdpx.bd_gevjj));
        const int promised = routines::WYDat(whole(r, f_bsdpx.bd_bevww), whole(r, f_bsdpx.bd_bevjj));
        // Strictly later: a promise for the requested week itself does not count as later.
        if (choice.promisedLater && !(promised > requested))
            return false;
        // A term in the limit week itself is not overdue yet, only one before it. When both
        // options are set, a line has to meet both.
        if (choice.overdue && !(limit > (choice.promised ? promised : requested)))
            return false;
        return true;
    });
    q.orderBy(l.col(f_bsdpx.bd_nr)).orderBy(l.col(f_bsdpx.bd_det));
    q.select(l.all());
    return q.run(QStringLiteral("sqlTermijnen"));
}

namespace {

// Names the result cursor. The two lists of open lines share one name, so whatever reads the rows
// by cursor name can serve both.
const char* orderListName(OrderList kind)
{
    return kind == OrderList::unconfirmed ? "sqlTermijn" : kind == OrderList::delivered ? "sqlLevering" : "csopbest";
}

// Builds the query without running it, so that orderList can run it into a cursor and
// orderListStream can stream it. The period matters only for the delivered lines.
Query orderListQuery(data::DataSession& session, OrderList kind, const QString& supplier, const QDate& from,
                     const QDate& to)
{
    Query q(session.database());
    auto h = q.from(f_bshpx);
    auto l = q.join(f_bsdpx, ref(f_bsdpx, "l").col(f_bsdpx.bd_nr) == h.col(f_bshpx.bh_nr), QStringLiteral("l"));
    const bool withSupplier = kind == OrderList::open || kind == OrderList::openAll;
    // Stays empty for the lists sorted by supplier code; the sort and the select below may use it
    // only under the same flag.
    Query::TableRef s;
    // A left join, so an order whose supplier code is not in the supplier table keeps its lines in
    // the list.
    if (withSupplier)
        s = q.leftJoin(lvpx, ref(lvpx, "s").col(lvpx.lv_cod) == h.col(f_bshpx.bh_lev), QStringLiteral("s"));
    std::optional<Cond> c;
    const auto also = [&c](const Cond& part) { c = c ? *c && part : part; };
    if (!text::trim(supplier).isEmpty())
        also(h.col(f_bshpx.bh_lev) == trimmed(supplier));
    switch (kind) {
    case OrderList::open:
        also(l.col(f_bsdpx.bd_annul) == Value(false) && l.col(f_bsdpx.bd_aant) > Value(Decimal(0)));
        break;
    case OrderList::unconfirmed:
        also(l.col(f_bsdpx.bd_annul) == Value(false) && l.col(f_bsdpx.bd_bevww) == Value(Decimal(0))
             && l.col(f_bsdpx.bd_aant) > Value(Decimal(0)));
        break;
    case OrderList::delivered:
        // Both ends of the period belong to it. Closed lines are not excluded, since a line may be
        // closed once its goods have come in.
        also(l.col(f_bsdpx.bd_levdat) >= Value(from) && l.col(f_bsdpx.bd_levdat) <= Value(to)
             && l.col(f_bsdpx.bd_aant) > Value(Decimal(0)));
        break;
    case OrderList::openAll:
        also(l.col(f_bsdpx.bd_annul) == Value(false));
        break;
    }
    // The condition has a value here even without a supplier, because each case of the switch adds
    // a part. A new kind of list must add one as well.
    q.where(*c);
    if (withSupplier)
        q.orderBy(s.col(lvpx.lv_nam));
    else
        q.orderBy(h.col(f_bshpx.bh_lev));
    q.orderBy(h.col(f_bshpx.bh_nr)).orderBy(l.col(f_bsdpx.bd_det));
    q.select(h.all()).select(l.all());
    if (withSupplier)
        q.select(s.all());
    return q;
}

} // namespace

// Reads the whole result and puts the cursor on its first row.
std::unique_ptr<data::Cursor> orderList(data::DataSession& session, OrderList kind, const QString& supplier,
                                        const QDate& from, const QDate& to)
{
    auto rows = orderListQuery(session, kind, supplier, from, to).run(QString::fromLatin1(orderListName(kind)));
    rows->goTop();
    return rows;
}

// Runs the same query as orderList, under the same cursor name, but as a stream.
std::unique_ptr<data::StreamCursor> orderListStream(data::DataSession& session, OrderList kind, const QString& supplier,
                                                    const QDate& from, const QDate& to)
{
    return orderListQuery(session, kind, supplier, from, to).stream(QString::fromLatin1(orderListName(kind)));
}

} // namespace orv::purchasing
