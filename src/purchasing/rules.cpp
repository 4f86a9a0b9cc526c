/*
 * Holds the purchasing rules behind the screens: order numbers and weeks, prices, receipts, the
 * purchase proposal and the purge. A proposal is filled from minimum stock or from a customer
 * order, and makeOrders turns it into orders and empties it. Receipts then raise the stock and
 * close order lines, and closed orders can be purged. Functions that change the proposal hold a
 * ProposalLock, and receipts hold the order header. Locks are taken before the transaction opens
 * where possible, and leaving a function before the commit drops its changes.
 */
#include "purchasing/rules.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "routines/areaguard.h"
#include "routines/currency.h"
#include "routines/ownarea.h"
#include "routines/prices.h"
#include "routines/stock.h"
#include "schema/articles.h"
#include "schema/orders.h"
#include "schema/purchasing.h"
#include "schema/stock.h"
#include "schema/suppliers.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QThread>
#include <map>

namespace orv::purchasing {

using data::DataSession;
using data::Record;
using routines::detail::findRow;
using routines::detail::ownArea;
using routines::detail::rowsFrom;
using namespace schema;

namespace {

QString standardCurrency()
{
    // Trimmed, because it is compared with currency codes that were trimmed too.
    return text::trim(session::msys()[session::ms.ms_munt]);
}

int printDecimals()
{
    return static_cast<int>(session::msys()[session::ms.ms_prtdec].toInt());
}

// Finds an article by its combined key of group and code, as keyOf makes it. An empty key gives
// none without a search.
std::optional<Record> articleOf(DataSession& session, const QString& key)
{
    if (text::trim(key).isEmpty())
        return std::nullopt;
    return findRow(ownArea(session, f_arpx), f_arpx.artikel, text::trimRight(key));
}

// Converts an amount in standard currency to the given one. When PrMunt has no answer the result
// is zero, not the unconverted amount.
Decimal fromStandard(DataSession& session, const QDate& date, const QString& currency, const Decimal& amount)
{
    return routines::PrMunt(session, routines::systemCurrencySettings(), date, currency, amount).value_or(Decimal());
}

// The proposal is written by one workstation at a time: its heads' table lock is held while it changes.
class ProposalLock {
public:
    // Tries every 50 milliseconds, and gives up with an error after 601 waits, which is about
    // thirty seconds. When it throws, the destructor does not run, which is right because no lock
    // was obtained.
    explicit ProposalLock(DataSession& session) : area_(ownArea(session, f_bvshpx))
    {
        for (int attempt = 0; !area_.tryLockTable(); ++attempt) {
            if (attempt > 600)
                throw Error(ErrorKind::Locked,
                            QStringLiteral("Het bestelvoorstel wordt gewijzigd door een andere gebruiker !"));
            QThread::msleep(50);
        }
    }
    ~ProposalLock() { area_.unlockTable(); }
    // A copy would release the same table lock a second time.
    ProposalLock(const ProposalLock&) = delete;
    ProposalLock& operator=(const ProposalLock&) = delete;

private:
    data::WorkArea& area_;
};

// Works from rows that were read earlier, so removing them does not disturb a walk through the
// area. A row that can no longer be reached by its record number is passed over.
void removeRows(data::WorkArea& area, const std::vector<Record>& rows)
{
    for (const Record& r : rows)
        if (area.goTo(r.recno()))
            area.remove();
}

// The group fills three places and the code follows: "B" and "12" give "B  12". Leading blanks of
// the code are kept, as only the right side is trimmed.
QString keyOf(const QString& group, const QString& code)
{
    return text::padRight(text::trimRight(group), 3) + text::trimRight(code);
}

// The call-off parent of the customer order, when the order is a call-off child and both exist.
QString callOffParent(DataSession& session, const QString& customerOrder)
{
    if (text::trim(customerOrder).isEmpty())
        return {};
    auto& orders = ownArea(session, f_ordpx);
    const auto order = findRow(orders, f_ordpx.code, text::trim(customerOrder));
    if (!order)
        return {};
    const QString parent = text::trim((*order)[f_ordpx.or_afroepparentorder]);
    if (parent.isEmpty() || !findRow(orders, f_ordpx.code, parent))
        return {};
    return parent;
}

// A customer-order line whose proposal line went may be proposed again.
void releaseOrderLine(DataSession& session, const QString& order, const QString& line)
{
    if (text::trim(order).isEmpty())
        return;
    auto& lines = ownArea(session, f_orddpx);
    // The customer-order line is found by the order number padded to eight places and its line
    // code; when it is gone there is nothing to release.
    if (findRow(lines, f_orddpx.code, text::padRight(text::trim(order), 8) + text::trim(line)))
        routines::detail::writeCurrent(lines, [&] { lines.set(f_orddpx.ord_besteld, false); });
}

} // namespace

// --- weeks ---

int weekOf(const QDate& date)
{
    // Qt counts Monday as 1 and Sunday as 7. This turns it into Sunday 1 up to Saturday 7.
    const auto sundayBased = [](const QDate& x) { return x.dayOfWeek() % 7 + 1; };
    const QDate first(date.year(), 1, 1);
    // Weeks start on Sunday, and week 1 is the one with 1 January, however short. If the year
    // starts on a Wednesday, day 4 gives (3 + 3) / 7 + 1 = 1 and day 5, the Sunday, gives (4 + 3)
    // / 7 + 1 = 2. These are not ISO weeks, and a year can reach week 53 or 54.
    return (date.dayOfYear() - 1 + sundayBased(first) - 1) / 7 + 1;
}

WeekYear nextWeek(const QDate& date)
{
    const int week = weekOf(date);
    // Week 52 and the short weeks after it all lead to week 1 of the next year; week 51 still
    // gives 52.
    if (week >= 52)
        return {1, date.year() + 1};
    return {week + 1, date.year()};
}

// Line codes are text, so they are filled with zeros to sort as numbers: 20 becomes "000020" and
// comes before "000100". A number of more than six digits is not cut off.
QString lineCode(long long n)
{
    return QString::number(n).rightJustified(6, QLatin1Char('0'));
}

// The same for order numbers, in eight places: 123 becomes "00000123".
QString orderNumber(qint64 n)
{
    return QString::number(n).rightJustified(8, QLatin1Char('0'));
}

// --- prices ---

Decimal PrBstArt(DataSession& session, const QString& article, const Decimal& quantity, const QString& currency,
                 const QString& unit)
{
    routines::detail::CallerArea caller(session);
    const auto a = articleOf(session, article);
    if (!a)
        return Decimal();
    // Less than one is priced as one, so that a first price step starting at 1 also covers half a
    // unit.
    const Decimal q = quantity < Decimal(1) ? Decimal(1) : quantity;
    const data::NumField* from[]
        = {&f_arpx.ar_vanaf1, &f_arpx.ar_vanaf2, &f_arpx.ar_vanaf3, &f_arpx.ar_vanaf4, &f_arpx.ar_vanaf5};
    const data::NumField* own[] = {&f_arpx.ar_akp1, &f_arpx.ar_akp2, &f_arpx.ar_akp3, &f_arpx.ar_akp4, &f_arpx.ar_akp5};
    const data::NumField* standard[]
        = {&f_arpx.ar_akp1bef, &f_arpx.ar_akp2bef, &f_arpx.ar_akp3bef, &f_arpx.ar_akp4bef, &f_arpx.ar_akp5bef};
    const bool sameCurrency = text::trim((*a)[f_arpx.ar_munt]) == text::trim(currency);
    const bool purchaseUnit = text::trim((*a)[f_arpx.ar_ake]) == text::trim(unit);
    const Decimal factor = (*a)[f_arpx.ar_convfact];
    Decimal price;
    // The loop does not stop at the first step reached: a later one replaces the price, so the
    // steps have to rise. With steps from 1, 10 and 50, a quantity of 12 takes the second price. A
    // zero threshold is a step not in use.
    for (int i = 0; i < 5; ++i) {
        const Decimal threshold = (*a)[*from[i]];
        if (threshold.isZero() || q < threshold)
            continue;
        if (sameCurrency) {
            // Prices in the article's own currency are per purchase unit. For another unit they
            // are multiplied by the factor: 10 with factor 2 becomes 20.
            price = (*a)[*own[i]];
            if (!purchaseUnit && !factor.isZero())
                price = price * factor;
        } else {
            // The prices in standard currency are per the other unit, so here the purchase unit is
            // the one that needs the factor, as a division: 20 with factor 2 becomes 10. A zero
            // factor means no conversion, which also avoids dividing by zero.
            price = fromStandard(session, clock::today(), currency, (*a)[*standard[i]]);
            if (purchaseUnit && !factor.isZero())
                price = price / factor;
        }
    }
    // Still zero when no step was reached.
    return price;
}

// The article's one-time cost in the given currency. It is taken as stored when the currencies
// agree, and otherwise converted from the amount in standard currency at the given date, or at
// today's when that date is not valid.
Decimal startupCost(DataSession& session, const QString& article, const QString& currency, const QDate& date)
{
    routines::detail::CallerArea caller(session);
    const auto a = articleOf(session, article);
    if (!a || (*a)[f_arpx.ar_opstart].isZero())
        return Decimal();
    if (text::trim((*a)[f_arpx.ar_munt]) == text::trim(currency))
        return (*a)[f_arpx.ar_opstart];
    return fromStandard(session, date.isValid() ? date : clock::today(), currency, (*a)[f_arpx.ar_opstartbef]);
}

Decimal orderTotal(const std::vector<Record>& lines)
{
    Decimal total;
    for (const Record& l : lines)
        total += l[f_bsdpx.bd_aant] * routines::MinPercent(l[f_bsdpx.bd_prijs], l[f_bsdpx.bd_kort]);
    // Rounding to whole units is done on the sum and not per line: two lines of 10.40 give 20.80
    // and so 21, where rounded lines would give 20.
    return total.round(0);
}

// --- stock on order ---

const documents::LineFields& orderLineFields()
{
    // Tells the ledger which column of the purchase-order line plays which part, so that it can
    // work without knowing this table.
    static const documents::LineFields fields {.table = &f_bsdpx,
                                               .number = f_bsdpx.bd_nr,
                                               .code = f_bsdpx.bd_det,
                                               .group = f_bsdpx.bd_grc,
                                               .article = f_bsdpx.bd_art,
                                               .description = f_bsdpx.bd_oms,
                                               .quantity = f_bsdpx.bd_aant,
                                               .purchasePrice = f_bsdpx.bd_prijs,
                                               .discount = f_bsdpx.bd_kort,
                                               .unit = f_bsdpx.bd_ake};
    return fields;
}

// Ordered 10 with 4 arrived leaves 6; ordered 10 with 12 arrived leaves 0. The closing mark is not
// looked at.
Decimal openQuantity(const Record& line)
{
    // A line closed by hand still has on order what never arrived; what arrived beyond the order was never on it.
    return std::max(line[f_bsdpx.bd_aant] - line[f_bsdpx.bd_gelev], Decimal(0));
}

void onOrderTerms(documents::LedgerTerms& terms)
{
    terms.movementType = [] { return QStringLiteral("B"); };
    terms.fallType = [] { return QStringLiteral("KB"); };
    terms.quantity = openQuantity;
    // The setting is read at the moment the ledger asks for it, not when the terms are filled in.
    terms.stockOn = [] { return static_cast<bool>(session::sysvar()[session::sv.updvoor]); };
}

documents::Ledger orderLedger(DataSession& session, const QString& number, const QString& supplier,
                              const routines::Ask& ask)
{
    documents::Ledger ledger(session, orderLineFields(), documents::Booking::onEveryChange);
    onOrderTerms(ledger.terms);
    // Number and supplier are kept as copies inside the functions, because the ledger is returned
    // and outlives the arguments.
    ledger.terms.number = [nr = text::trim(number)] { return nr; };
    ledger.terms.supplier = [s = text::trim(supplier)] { return s; };
    ledger.terms.ask = ask;
    return ledger;
}

std::vector<Record> orderLines(DataSession& session, const QString& number)
{
    routines::detail::CallerArea caller(session);
    // The number padded to eight places is the first part of the line key, so the search gives the
    // lines of this order and not those of a number that merely starts the same.
    return rowsFrom(ownArea(session, f_bsdpx), f_bsdpx.bsdnr, text::padRight(text::trim(number), 8));
}

// Deletes the order with its lines and takes its open quantities off the stock on order, in one
// transaction. Without a header the lines are still removed, with an empty supplier in the
// booking.
void deleteOrder(DataSession& session, const QString& number, const routines::Ask& ask)
{
    routines::detail::CallerArea caller(session);
    const QString nr = text::trim(number);
    const auto lines = orderLines(session, nr);
    auto& headers = ownArea(session, f_bshpx);
    const auto header = findRow(headers, f_bshpx.bhnr, nr);
    const QString supplier = header ? text::trim((*header)[f_bshpx.bh_lev]) : QString();
    documents::Ledger ledger = orderLedger(session, nr, supplier, ask);
    // The article locks come before the transaction, so no waiting happens inside it. Being
    // declared first, they are also released after the transaction has ended.
    const auto locks = ledger.lockArticlesOf(lines);
    data::Transaction tx(session.database());
    // From the old lines to none: what was still on order is taken back.
    ledger.bookChange(lines, {});
    removeRows(ownArea(session, f_bsdpx), lines);
    if (header && headers.goTo(header->recno()))
        headers.remove();
    tx.commit();
}

// --- receipts ---

bool updVrrQuellmar(DataSession& session, const QDate& date, const QString& type, const QString& document,
                    const QString& article, const Decimal& quantity, const QString& project)
{
    routines::detail::CallerArea caller(session);
    auto& articles = ownArea(session, f_arpx);
    data::Transaction tx(session.database());
    // An article that is not in the table has no stock to change, but the movement is still
    // written below.
    if (findRow(articles, f_arpx.artikel, text::trimRight(article))) {
        const bool written = routines::detail::writeLocked(
            articles, [&] { articles.set(f_arpx.ar_actvr, articles[f_arpx.ar_actvr] + quantity); });
        // The article is held elsewhere. Returning before the commit means that no movement is
        // left without its change in stock.
        if (!written)
            return false;
    }
    Record row(f_bvpx);
    row.set(f_bvpx.bv_dat, date);
    // Splits the key that keyOf joined: three places of group, and the rest is the code.
    row.set(f_bvpx.bv_grc, article.left(3));
    row.set(f_bvpx.bv_art, text::trim(article.mid(3)));
    row.set(f_bvpx.bv_aant, quantity);
    const QString t = text::trim(type);
    // The types "AB" and "O" are marked "I"; other types leave the mark blank.
    row.set(f_bvpx.bv_bew, t == QLatin1String("AB") || t == QLatin1String("O") ? QStringLiteral("I") : QString());
    row.set(f_bvpx.bv_dok, t);
    row.set(f_bvpx.bv_nrd, document);
    row.set(f_bvpx.bv_pj, text::trim(project));
    ownArea(session, f_bvpx).appendRecord(row);
    tx.commit();
    return true;
}

namespace {
// The order headers a write holds, released when it is done.
class HeldHeaders {
public:
    explicit HeldHeaders(data::WorkArea& area) : area_(area) { }
    ~HeldHeaders()
    {
        // Unlocking works on the current row, and the area has moved since, so each header is
        // looked up again by its record number.
        for (qint64 recno : held_)
            if (area_.goTo(recno))
                area_.unlock();
    }
    HeldHeaders(const HeldHeaders&) = delete;
    HeldHeaders& operator=(const HeldHeaders&) = delete;
    // One attempt at the header of the order; false when another holds it or it is gone.
    bool hold(const QString& number)
    {
        const auto header = findRow(area_, f_bshpx.bhnr, text::trim(number));
        // findRow leaves the area on the header it found, and tryLock takes that row.
        if (!header || !area_.tryLock())
            return false;
        held_.push_back(header->recno());
        return true;
    }

private:
    data::WorkArea& area_;
    std::vector<qint64> held_;
};
} // namespace

// Books one receipt on an order line: stock and movement, then the header, the line, and for a
// call-off child the blanket order's line. The headers are held from before the line is read until
// the end, and the tables change together or not at all.
ReceiptResult bookReceipt(DataSession& session, const Receipt& receipt)
{
    routines::detail::CallerArea caller(session);
    const QString nr = text::trim(receipt.number);
    auto& headers = ownArea(session, f_bshpx);
    const auto header = findRow(headers, f_bshpx.bhnr, nr);
    if (!header)
        return ReceiptResult::gone;
    // An order's header is held while it is edited: a save there would write over the receipt. This holds
    // for the blanket order a call-off child's receipt comes off as much as for the child's own.
    HeldHeaders held(headers);
    if (!held.hold(nr))
        return ReceiptResult::locked;

    auto& lines = ownArea(session, f_bsdpx);
    const auto line = findRow(lines, f_bsdpx.bsdnr, text::padRight(nr, 8) + text::trim(receipt.line));
    // A line that was closed meanwhile counts as gone, because nothing can be received on it any
    // more.
    if (!line || (*line)[f_bsdpx.bd_annul])
        return ReceiptResult::gone;
    const QString article = keyOf((*line)[f_bsdpx.bd_grc], (*line)[f_bsdpx.bd_art]);
    const Decimal balance = (*line)[f_bsdpx.bd_aant] - (*line)[f_bsdpx.bd_gelev];
    // What goes to stock is limited to the open balance, while the line below gets the full
    // quantity. Ordered 10, delivered 8 and received 5 books 2 to stock and brings the line to 13.
    // A negative quantity passes unchanged.
    const Decimal booked = receipt.received > balance && receipt.received > Decimal(0) ? std::max(balance, Decimal(0))
                                                                                       : receipt.received;

    // A call-off child's receipt comes off the blanket order's line of the same customer-order line.
    const QString parent = callOffParent(session, (*line)[f_bsdpx.bd_ordernr]);
    // The blanket order's line is found through the customer order: the parent's number with the
    // same line code as the child's line.
    const QString blanketKey = text::padRight(parent, 8) + (*line)[f_bsdpx.bd_orderdet];
    if (!parent.isEmpty()) {
        const auto blanket = findRow(lines, f_bsdpx.OrderNr, blanketKey);
        // When the blanket line is on this very order its header is already held, and is not asked
        // for a second time.
        if (blanket && text::trim((*blanket)[f_bsdpx.bd_nr]) != nr && !held.hold((*blanket)[f_bsdpx.bd_nr]))
            return ReceiptResult::locked;
    }

    data::Transaction tx(session.database());
    // Leaving here commits nothing, so the receipt is refused as a whole.
    if (!updVrrQuellmar(session, clock::today(), QStringLiteral("AB"), nr, article, booked))
        return ReceiptResult::locked;
    // Looking for the blanket order may have moved both areas, so header and line are set back by
    // record number before they are written.
    headers.goTo(header->recno());
    routines::detail::writeCurrent(headers, [&] { headers.set(f_bshpx.bh_afboek, true); });
    lines.goTo(line->recno());
    routines::detail::writeCurrent(lines, [&] {
        const Decimal received = lines[f_bsdpx.bd_gelev] + receipt.received;
        lines.set(f_bsdpx.bd_afbdat, clock::today());
        lines.set(f_bsdpx.bd_levdat, receipt.delivered);
        lines.set(f_bsdpx.bd_gelev, received);
        // The line closes when asked, or by itself once enough has arrived: ordered 10, delivered
        // 6 and now 4 makes 10.
        if (receipt.close || received >= lines[f_bsdpx.bd_aant])
            lines.set(f_bsdpx.bd_annul, true);
    });
    // Read again now that its order is held.
    if (!parent.isEmpty() && findRow(lines, f_bsdpx.OrderNr, blanketKey)) {
        routines::detail::writeCurrent(lines, [&] {
            // The blanket order's own quantity shrinks by what the child received: 100 less 30
            // leaves 70. At zero or below its line is closed.
            const Decimal left = lines[f_bsdpx.bd_aant] - receipt.received;
            lines.set(f_bsdpx.bd_aant, left);
            if (receipt.close || left <= Decimal(0))
                lines.set(f_bsdpx.bd_annul, true);
        });
    }
    tx.commit();
    return ReceiptResult::booked;
}

ReceiptResult bookManualReceipt(DataSession& session, const QString& article, const Decimal& quantity,
                                const QString& project)
{
    // There is no order to update, so just stock and movement are written. The one way to fail is
    // an article held by someone else.
    return updVrrQuellmar(session, clock::today(), QStringLiteral("AB"), manualDocument, article, quantity, project)
        ? ReceiptResult::booked
        : ReceiptResult::locked;
}

// --- the purchase proposal ---

bool proposalExists(DataSession& session)
{
    routines::detail::CallerArea caller(session);
    auto& area = ownArea(session, f_bvsdpx);
    // Order and filter are set here because the area may still carry others, and a leftover filter
    // could hide lines.
    area.setOrder(f_bvsdpx.lev);
    area.clearFilter();
    area.goTop();
    return !area.eof();
}

// An empty supplier means the whole proposal, whatever the line says; a supplier without a line
// means all that supplier's lines.
void deleteProposal(DataSession& session, const QString& supplier, const QString& line)
{
    routines::detail::CallerArea caller(session);
    const ProposalLock lock(session);
    const QString lev = text::trim(supplier);
    auto& lines = ownArea(session, f_bvsdpx);
    auto& heads = ownArea(session, f_bvshpx);
    std::vector<Record> gone = lev.isEmpty() ? rowsFrom(lines, f_bvsdpx.lev, QString())
                                             : rowsFrom(lines, f_bvsdpx.lev, text::padRight(lev, 6) + line);
    data::Transaction tx(session.database());
    // The customer-order lines behind these rows are released, so that OrdBestel can propose them
    // again.
    for (const Record& r : gone)
        releaseOrderLine(session, r[f_bvsdpx.vd_ord], r[f_bvsdpx.vd_orddet]);
    removeRows(lines, gone);
    // This has to follow the removal of the lines: a head goes when its supplier has none left,
    // and stays while another line still needs it.
    for (const Record& h : rowsFrom(heads, f_bvshpx.code, lev.isEmpty() ? QString() : text::padRight(lev, 6)))
        if (rowsFrom(lines, f_bvsdpx.lev, text::padRight(h[f_bvshpx.vh_lev], 6)).empty() && heads.goTo(h.recno()))
            heads.remove();
    tx.commit();
}

namespace {

// The head of the supplier, made when there is none; none when the supplier does not exist.
std::optional<Record> headOf(DataSession& session, const QString& supplier)
{
    auto& heads = ownArea(session, f_bvshpx);
    if (auto h = findRow(heads, f_bvshpx.code, supplier))
        return h;
    const auto s = findRow(ownArea(session, lvpx), lvpx.code, supplier);
    if (!s)
        return std::nullopt;
    Record h(f_bvshpx);
    h.set(f_bvshpx.vh_lev, supplier);
    const QString currency = text::trim((*s)[lvpx.lv_mnt]);
    // A supplier without a currency is handled in the standard one.
    h.set(f_bvshpx.vh_munt, currency.isEmpty() ? standardCurrency() : currency);
    h.set(f_bvshpx.vh_levnaam, (*s)[lvpx.lv_nam]);
    heads.appendRecord(h);
    // This is the record as it was built here, not read back from the table; both callers take
    // nothing but the currency from it.
    return h;
}

} // namespace

// Adds a proposal line for each chosen stock article whose free stock is below its minimum, and
// returns how many were made. An empty group or supplier does not restrict the choice.
int proposeFromMinimumStock(DataSession& session, const QString& group, const QString& supplier)
{
    routines::detail::CallerArea caller(session);
    const ProposalLock lock(session);
    const QString grc = text::trim(group);
    const QString lev = text::trim(supplier);
    // The stock articles of the choice, in the table's order.
    std::vector<Record> articles;
    {
        auto& area = ownArea(session, f_arpx);
        area.setOrder(-1);
        area.clearFilter();
        for (area.goTop(); !area.eof(); area.skip()) {
            const Record& a = area.current();
            if (!a[f_arpx.ar_voorraad] || a[f_arpx.ar_bvkp] || text::trim(a[f_arpx.ar_type]) == QLatin1String("A"))
                continue;
            if (!grc.isEmpty() && text::trim(a[f_arpx.ar_grc]) != grc)
                continue;
            if (!lev.isEmpty() && text::trim(a[f_arpx.ar_lev]) != lev)
                continue;
            articles.push_back(a);
        }
    }

    const QString standard = standardCurrency();
    const int decimals = printDecimals();
    auto& lines = ownArea(session, f_bvsdpx);
    auto& suppliers = ownArea(session, f_larpx);
    int made = 0;
    data::Transaction tx(session.database());
    for (const Record& art : articles) {
        const Decimal free = art[f_arpx.ar_vor] + art[f_arpx.ar_ilb] - art[f_arpx.ar_ibo];
        // Free stock of exactly the minimum is enough. With 6 + 2 - 3 = 5 free and a minimum of
        // 10, the article is proposed.
        if (!(art[f_arpx.ar_min] > free))
            continue;
        const QString code = text::trim(art[f_arpx.ar_lev]);
        if (code.isEmpty())
            continue;
        // The head is made at this point, when a line is certain to follow, so no supplier gets
        // one without lines. An unknown supplier has no head and the article is passed over.
        const auto head = headOf(session, code);
        if (!head)
            continue;
        const QString currency = text::trim((*head)[f_bvshpx.vh_munt]);
        Record l(f_bvsdpx);
        l.set(f_bvsdpx.vd_lev, code);
        l.set(f_bvsdpx.vd_det, lineCode(20LL * (made + 1)));
        l.set(f_bvsdpx.vd_grc, art[f_arpx.ar_grc]);
        l.set(f_bvsdpx.vd_art, art[f_arpx.ar_cod]);
        l.set(f_bvsdpx.vd_oms, art[f_arpx.ar_omn]);
        // Fills up to the maximum: with 25 as maximum and 5 free, 20 are proposed. A maximum below
        // the minimum is ignored and the minimum is used.
        l.set(f_bvsdpx.vd_aant, std::max(art[f_arpx.ar_max], art[f_arpx.ar_min]) - free);
        const auto own = findRow(suppliers, f_larpx.LARLEV,
                                 keyOf(art[f_arpx.ar_grc], art[f_arpx.ar_cod]).leftJustified(28) + code);
        const auto toCurrency = [&](const Decimal& standardPrice) {
            return currency == standard ? standardPrice
                                        : fromStandard(session, clock::today(), currency, standardPrice);
        };
        // The supplier's own row for this article goes before the article's general prices. Its
        // price is taken as it stands in the same currency, and otherwise converted from the
        // standard amount and rounded.
        if (own) {
            l.set(f_bvsdpx.vd_prijs,
                  text::trim((*own)[f_larpx.lar_munt]) == currency
                      ? (*own)[f_larpx.lar_akpvv]
                      : toCurrency((*own)[f_larpx.lar_btp]).round(decimals));
            l.set(f_bvsdpx.vd_kort, (*own)[f_larpx.lar_kor]);
            l.set(f_bvsdpx.vd_ake, (*own)[f_larpx.lar_ake]);
        } else {
            const Decimal discount = art[f_arpx.ar_kort];
            if (text::trim(art[f_arpx.ar_munt]) == currency)
                l.set(f_bvsdpx.vd_prijs, art[f_arpx.ar_akpvv]);
            else if (discount >= Decimal(100))
                l.set(f_bvsdpx.vd_prijs, Decimal());
            else
                l.set(f_bvsdpx.vd_prijs,
                      toCurrency(art[f_arpx.ar_akp] / (Decimal(1) - discount / Decimal(100))).round(decimals));
            l.set(f_bvsdpx.vd_kort, discount);
            l.set(f_bvsdpx.vd_ake, art[f_arpx.ar_nve]);
        }
        lines.appendRecord(l);
        ++made;
    }
    tx.commit();
    return made;
}

// Adds the purchased components of a customer order to the proposal and marks them, so that a
// second call does not add them again. It returns the number of lines added, 0 for an unknown
// order.
int OrdBestel(DataSession& session, const QString& customerOrder)
{
    routines::detail::CallerArea caller(session);
    const ProposalLock lock(session);
    const auto order = findRow(ownArea(session, f_ordpx), f_ordpx.code, text::trim(customerOrder));
    if (!order)
        return 0;
    auto& components = ownArea(session, f_orddpx);
    auto& proposal = ownArea(session, f_bvsdpx);
    int added = 0;
    data::Transaction tx(session.database());
    for (const Record& c : rowsFrom(components, f_orddpx.code, text::padRight((*order)[f_ordpx.or_cod], 8))) {
        if (c[f_orddpx.ord_besteld])
            continue;
        const QString key = keyOf(c[f_orddpx.ord_grc], c[f_orddpx.ord_art]);
        const auto art = articleOf(session, key);
        // Articles kept in stock are not bought per order; proposeFromMinimumStock looks after
        // those.
        if (!art || (*art)[f_arpx.ar_voorraad])
            continue;
        const QString supplier = text::trim((*art)[f_arpx.ar_lev]);
        if (supplier.isEmpty())
            continue;
        const auto head = headOf(session, supplier);
        if (!head)
            continue;
        // Read anew for each component, because the one before may have added a line for the same
        // supplier. If the highest code is 000040, the new line becomes 000060.
        const auto existing = rowsFrom(proposal, f_bvsdpx.lev, text::padRight(supplier, 6));
        long long last = 0;
        for (const Record& e : existing)
            last = std::max(last, text::trim(e[f_bvsdpx.vd_det]).toLongLong());
        Record l(f_bvsdpx);
        l.set(f_bvsdpx.vd_lev, supplier);
        l.set(f_bvsdpx.vd_det, lineCode(last + 20));
        l.set(f_bvsdpx.vd_grc, (*art)[f_arpx.ar_grc]);
        l.set(f_bvsdpx.vd_art, (*art)[f_arpx.ar_cod]);
        l.set(f_bvsdpx.vd_oms, (*art)[f_arpx.ar_omn]);
        // The quantity per piece times the pieces still to deliver: 2 per piece, with 10 ordered
        // and 4 delivered, gives 12.
        const Decimal quantity = c[f_orddpx.ord_aant] * ((*order)[f_ordpx.or_besteld] - (*order)[f_ordpx.or_geleverd]);
        l.set(f_bvsdpx.vd_aant, quantity);
        const QString unit
            = text::trim((*art)[f_arpx.ar_ake]).isEmpty() ? (*art)[f_arpx.ar_nve] : (*art)[f_arpx.ar_ake];
        l.set(f_bvsdpx.vd_ake, unit);
        l.set(f_bvsdpx.vd_kort, (*art)[f_arpx.ar_kort]);
        l.set(f_bvsdpx.vd_prijs, PrBstArt(session, key, quantity, (*head)[f_bvshpx.vh_munt], unit));
        // These two lead back to the customer-order line; releaseOrderLine needs them when the
        // proposal line is deleted.
        l.set(f_bvsdpx.vd_ord, c[f_orddpx.ord_code]);
        l.set(f_bvsdpx.vd_orddet, c[f_orddpx.ord_det]);
        l.set(f_bvsdpx.vd_keyb, (*order)[f_ordpx.or_keyboard]);
        // The line of a call-off parent or child carries the customer order's number in vd_order,
        // which makes makeOrders give it a purchase order of its own.
        if ((*order)[f_ordpx.or_afroepparent]) {
            l.set(f_bvsdpx.vd_order, (*order)[f_ordpx.or_cod]);
            l.set(f_bvsdpx.vd_afroepparent, true);
        } else if ((*order)[f_ordpx.or_afroepchild]) {
            const auto blanket
                = findRow(ownArea(session, f_bsdpx), f_bsdpx.OrderNr,
                          text::padRight((*order)[f_ordpx.or_afroepparentorder], 8) + c[f_orddpx.ord_det]);
            // Without a blanket order line to call off from, the child's line stays an ordinary
            // proposal line.
            if (blanket) {
                l.set(f_bvsdpx.vd_order, (*order)[f_ordpx.or_cod]);
                l.set(f_bvsdpx.vd_afroepchild, true);
                l.set(f_bvsdpx.vd_afroepbst, (*blanket)[f_bsdpx.bd_nr]);
            }
        }
        proposal.appendRecord(l);
        // The area is set back to the component by its record number before the mark is written.
        if (components.goTo(c.recno()))
            routines::detail::writeCurrent(components, [&] { components.set(f_orddpx.ord_besteld, true); });
        ++added;
    }
    tx.commit();
    return added;
}

// Turns the whole proposal into purchase orders, at least one per supplier with lines, books them
// as on order and empties the proposal. It all happens in one transaction, so a failure leaves the
// proposal as it was.
MadeOrders makeOrders(DataSession& session, const WeekYear& wanted, const QString& user,
                      const std::function<qint64()>& drawNumber)
{
    routines::detail::CallerArea caller(session);
    const ProposalLock lock(session);
    auto& heads = ownArea(session, f_bvshpx);
    auto& proposal = ownArea(session, f_bvsdpx);
    auto& orders = ownArea(session, f_bshpx);
    auto& orderLinesArea = ownArea(session, f_bsdpx);
    const auto& ms = session::msys();
    const int decimals = printDecimals();
    MadeOrders made;

    // The articles' locks before the transaction, as their bookings on order take them: nobody waits inside it.
    QStringList articles;
    for (const Record& l : rowsFrom(proposal, f_bvsdpx.lev, QString()))
        if (!text::trim(l[f_bvsdpx.vd_art]).isEmpty())
            articles << keyOf(l[f_bvsdpx.vd_grc], l[f_bvsdpx.vd_art]);
    const auto locks = routines::lockArticles(session, articles);
    // Nothing has been written yet at this point, so stopping leaves the proposal untouched.
    if (!locks)
        throw Error(ErrorKind::Locked, QStringLiteral("Artikel in gebruik: er werden geen bestellingen aangemaakt"));

    data::Transaction tx(session.database());
    const auto allHeads = rowsFrom(heads, f_bvshpx.code, QString());
    for (const Record& head : allHeads) {
        const QString code = text::trim(head[f_bvshpx.vh_lev]);
        const auto supplier = findRow(ownArea(session, lvpx), lvpx.code, code);
        if (!supplier) {
            // Its lines go with the proposal: their customer-order lines may be proposed again.
            made.missingSuppliers << code;
            for (const Record& l : rowsFrom(proposal, f_bvsdpx.lev, text::padRight(code, 6)))
                releaseOrderLine(session, l[f_bvsdpx.vd_ord], l[f_bvsdpx.vd_orddet]);
            continue;
        }
        // Read through the index on order, which has to bring lines of the same customer order
        // together: the loop below starts a new purchase order whenever that value changes.
        const auto lines = rowsFrom(proposal, f_bvsdpx.order, text::padRight(code, 6));
        std::size_t i = 0;
        while (i < lines.size()) {
            // Each pass of the outer loop makes one purchase order, for a run of lines with the
            // same order and blanket order. Lines without either share one order.
            const QString group = lines[i][f_bvsdpx.vd_order];
            const QString blanket = lines[i][f_bvsdpx.vd_afroepbst];
            QString number;
            // A drawn number that is already in use is dropped and the next one is drawn.
            do
                number = orderNumber(drawNumber());
            while (findRow(orders, f_bshpx.bhnr, number));
            const QString currency = text::trim(head[f_bvshpx.vh_munt]);
            Record h(f_bshpx);
            h.set(f_bshpx.bh_nr, number);
            h.set(f_bshpx.bh_lev, code);
            h.set(f_bshpx.bh_levnaam, (*supplier)[lvpx.lv_nam]);
            h.set(f_bshpx.bh_bvw, (*supplier)[lvpx.lv_bvw]);
            h.set(f_bshpx.bh_lvw, (*supplier)[lvpx.lv_rvc4]);
            h.set(f_bshpx.bh_taal, (*supplier)[lvpx.lv_t]);
            h.set(f_bshpx.bh_datc, clock::today());
            h.set(f_bshpx.bh_munt, currency);
            h.set(f_bshpx.bh_tekst, ms[session::ms.ms_bestelling]);
            h.set(f_bshpx.bh_lanaam, ms[session::ms.ms_lanaam]);
            h.set(f_bshpx.bh_lastraat, ms[session::ms.ms_lastraat]);
            h.set(f_bshpx.bh_lapnr, ms[session::ms.ms_lapnr]);
            h.set(f_bshpx.bh_lawpl, ms[session::ms.ms_lawpl]);
            h.set(f_bshpx.bh_prz, true);
            h.set(f_bshpx.bh_opmaak, user);
            h.set(f_bshpx.bh_gevww, wanted.week);
            h.set(f_bshpx.bh_gevjj, wanted.year);
            // The first line decides for the whole order whether it is a blanket order or a
            // call-off.
            if (lines[i][f_bvsdpx.vd_afroepparent]) {
                h.set(f_bshpx.bh_afroepparent, true);
                h.set(f_bshpx.bh_afroepinfo, session::sysvar()[session::sv.txtafroepbst]);
            } else if (lines[i][f_bvsdpx.vd_afroepchild]) {
                h.set(f_bshpx.bh_afroepchild, true);
                h.set(f_bshpx.bh_afroepinfo,
                      text::trim(session::sysvar()[session::sv.txtafroep]) + QStringLiteral(" : ") + blanket);
            }
            h.set(f_bshpx.bh_detail, true);
            orders.appendRecord(h);

            long long det = 0;
            std::vector<Record> written;
            for (;
                 i < lines.size() && lines[i][f_bvsdpx.vd_order] == group && lines[i][f_bvsdpx.vd_afroepbst] == blanket;
                 ++i) {
                const Record& p = lines[i];
                const QString article = keyOf(p[f_bvsdpx.vd_grc], p[f_bvsdpx.vd_art]);
                // A start-up cost becomes a line of its own just before the article: with a cost,
                // the first article of an order gets 000020 for the cost and 000040 for itself.
                const Decimal startup = startupCost(session, article, currency, clock::today());
                if (!startup.isZero()) {
                    Record s(f_bsdpx);
                    s.set(f_bsdpx.bd_nr, number);
                    s.set(f_bsdpx.bd_det, lineCode(det += 20));
                    s.set(f_bsdpx.bd_oms, QStringLiteral("Opstartkosten"));
                    s.set(f_bsdpx.bd_aant, Decimal(1));
                    s.set(f_bsdpx.bd_prijs, startup);
                    s.set(f_bsdpx.bd_ntp, startup);
                    // This line has no article and is not added to written, so it is not booked as
                    // stock on order.
                    orderLinesArea.appendRecord(s);
                }
                Record l(f_bsdpx);
                l.set(f_bsdpx.bd_nr, number);
                l.set(f_bsdpx.bd_det, lineCode(det += 20));
                l.set(f_bsdpx.bd_grc, p[f_bvsdpx.vd_grc]);
                l.set(f_bsdpx.bd_art, p[f_bvsdpx.vd_art]);
                l.set(f_bsdpx.bd_oms, p[f_bvsdpx.vd_oms]);
                l.set(f_bsdpx.bd_aant, p[f_bvsdpx.vd_aant]);
                l.set(f_bsdpx.bd_ake, p[f_bvsdpx.vd_ake]);
                l.set(f_bsdpx.bd_prijs, p[f_bvsdpx.vd_prijs]);
                l.set(f_bsdpx.bd_kort, p[f_bvsdpx.vd_kort]);
                // The net price is worked out once and stored: 100 with 10 percent discount gives
                // 90.
                l.set(f_bsdpx.bd_ntp, routines::MinPercent(p[f_bvsdpx.vd_prijs], p[f_bvsdpx.vd_kort]).round(decimals));
                l.set(f_bsdpx.bd_ordernr, p[f_bvsdpx.vd_ord]);
                l.set(f_bsdpx.bd_orderdet, p[f_bvsdpx.vd_orddet]);
                l.set(f_bsdpx.bd_keyb, p[f_bvsdpx.vd_keyb]);
                l.set(f_bsdpx.bd_gevww, wanted.week);
                l.set(f_bsdpx.bd_gevjj, wanted.year);
                orderLinesArea.appendRecord(l);
                written.push_back(l);
            }
            // From no lines to the new ones: their quantities come on order. The article locks
            // this needs were taken at the start.
            orderLedger(session, number, code).bookChange({}, written);
            made.numbers << number;
        }
    }
    // The empty key stands for all rows, so the lines and heads of missing suppliers go too.
    removeRows(proposal, rowsFrom(proposal, f_bvsdpx.lev, QString()));
    removeRows(heads, rowsFrom(heads, f_bvshpx.code, QString()));
    tx.commit();
    return made;
}

// --- purge ---

int purgeOrders(DataSession& session, const QDate& until)
{
    routines::detail::CallerArea caller(session);
    std::vector<Record> candidates;
    {
        auto& all = ownArea(session, f_bshpx);
        all.setOrder(f_bshpx.bhnr);
        all.clearFilter();
        // The candidates are gathered first, because deleting while walking the same area would
        // disturb the walk.
        for (all.goTop(); !all.eof(); all.skip())
            if (all[f_bshpx.bh_datc] <= until)
                candidates.push_back(all.current());
    }
    auto& headers = ownArea(session, f_bshpx);
    int deleted = 0;
    for (const Record& order : candidates) {
        const QString nr = text::trim(order[f_bshpx.bh_nr]);
        const auto lines = orderLines(session, nr);
        // A line is open when it has a quantity and is not closed. Text lines with quantity 0 do
        // not keep an order, and neither does an order without lines stay.
        const bool open = std::any_of(lines.begin(), lines.end(), [](const Record& l) {
            return !l[f_bsdpx.bd_aant].isZero() && !l[f_bsdpx.bd_annul];
        });
        // An order that is gone or held by someone else is passed over and not counted. findRow
        // also puts the area on the header that is locked here and removed below.
        if (open || !findRow(headers, f_bshpx.bhnr, nr) || !headers.tryLock())
            continue;
        // One transaction per order: a failure further on does not bring back the orders already
        // deleted.
        data::Transaction tx(session.database());
        removeRows(ownArea(session, f_bsdpx), lines);
        headers.remove();
        tx.commit();
        headers.unlock();
        ++deleted;
    }
    return deleted;
}

} // namespace orv::purchasing
