// The rules of purchasing, without widgets: the wanted week of a new order, the purchase price by quantity
// break, what an order's lines book on order, the receipt of goods against an order line, the purchase
// proposal and the orders made from it, and the purge of orders of which nothing is open any more.
#pragma once

#include "documents/ledger.h"
#include "platform/base/decimal.h"
#include "platform/data/record.h"
#include "routines/ask.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::purchasing {

// --- weeks ---

struct WeekYear {
    int week = 0;
    int year = 0;
    friend bool operator==(const WeekYear&, const WeekYear&) = default;
};
// The week number of the date: week 1 holds 1 January, weeks begin on Sunday.
int weekOf(const QDate& date);
// The delivery week proposed for an order made on the date: the next week, and from week 52 on (the last
// week of a year that has 53 included) week 1 of the next year.
WeekYear nextWeek(const QDate& date);

// A line code of six digits: 20 gives "000020".
QString lineCode(long long n);
// An order number of eight digits.
QString orderNumber(qint64 n);

// --- prices ---

// The unit purchase price of the article (group (3) + code) for the quantity, in the currency and per unit:
// the price of the last quantity break, in the order 1 to 5, whose threshold the quantity reaches (a quantity
// below 1 counts as 1). In the article's purchase currency the break's own price, converted to the other
// unit by the factor when the unit is not the purchase unit; in another currency the break's standard price
// converted at today's rate, divided by the factor when the unit is the purchase unit. 0 for an unknown
// article or when no break applies. Not rounded.
Decimal PrBstArt(data::DataSession& session, const QString& article, const Decimal& quantity, const QString& currency,
                 const QString& unit);

// The start-up cost of the article in the order's currency: its own amount when the currencies agree, else
// the standard amount converted at the rate of the date. 0 when the article has none.
Decimal startupCost(data::DataSession& session, const QString& article, const QString& currency, const QDate& date);

// The total of an order's lines: quantity times the price less the discount, rounded to whole units.
Decimal orderTotal(const std::vector<data::Record>& lines);

// --- stock on order ---

// The purchase-order lines as the document layer maps them.
[[nodiscard]] const documents::LineFields& orderLineFields();
// The quantity a purchase-order line has on order: ordered less received, also when it was closed by hand,
// and never below 0 (an over-delivery takes nothing off).
[[nodiscard]] Decimal openQuantity(const data::Record& line);
// What an order's lines book: their open quantity on the articles' quantity on order, a rise as "B", a fall
// as "KB" (the number and supplier are the caller's).
void onOrderTerms(documents::LedgerTerms& terms);
// The ledger of one order's lines, for the routines that write them without a form (`bookChange` from the
// stored lines to the new ones, inside the caller's transaction).
[[nodiscard]] documents::Ledger orderLedger(data::DataSession& session, const QString& number, const QString& supplier,
                                            const routines::Ask& ask = {});
// The stored lines of the order, in line order.
std::vector<data::Record> orderLines(data::DataSession& session, const QString& number);
// Deletes the order: its open quantities go off order ("KB"), then its lines and its header, in one
// transaction, the articles' locks taken before it.
void deleteOrder(data::DataSession& session, const QString& number, const routines::Ask& ask = {});

// --- receipts ---

// Adds the quantity to the article's actual stock (when the article exists) and writes one movement row of
// the type, direction "I" for "AB" and "O"; the row is written also for 0 and for an unknown article. False,
// with nothing written, when the article is locked by another. The row carries the project when one is given.
bool updVrrQuellmar(data::DataSession& session, const QDate& date, const QString& type, const QString& document,
                    const QString& article, const Decimal& quantity, const QString& project = {});

struct Receipt {
    QString number; // the purchase order
    QString line; // its line code
    Decimal received; // may be negative: a correction of an earlier receipt
    bool close = false; // nothing more is expected on the line
    QDate delivered; // the delivery date as entered
};
enum class ReceiptResult {
    booked,
    locked, // the order or the article is held by another user: nothing was booked
    gone, // the line no longer exists or is closed
};
// Books the receipt against the order line: the order is marked as received against, the line's received
// quantity rises by the whole quantity and it closes when asked or when all arrived; the actual stock rises by
// the quantity capped at the open balance (a negative quantity uncapped); a line ordered for a call-off child
// order takes the quantity off the blanket order's matching line. The order's header (and the blanket order's)
// is locked and the lines read afresh first, and everything is written in one transaction.
ReceiptResult bookReceipt(data::DataSession& session, const Receipt& receipt);
// A receipt without order line: the whole quantity into the actual stock, uncapped, as movement "AB" of the
// document "99999999", for the project when one is given.
ReceiptResult bookManualReceipt(data::DataSession& session, const QString& article, const Decimal& quantity,
                                const QString& project = {});
inline const QString manualDocument = QStringLiteral("99999999");

// --- the purchase proposal ---

// Whether the proposal holds a line.
bool proposalExists(data::DataSession& session);
// Deletes the proposal lines (all of them, or those of the supplier, or the one line) and the heads left
// without lines; a line made for a customer-order line gives that line back to be proposed again.
void deleteProposal(data::DataSession& session, const QString& supplier = {}, const QString& line = {});

// Fills the proposal with the stock articles whose free stock lies below their minimum, of the group and
// the supplier when given (without either: every article with a main supplier). The proposal must be empty.
// Returns the number of lines made.
int proposeFromMinimumStock(data::DataSession& session, const QString& group, const QString& supplier);

// Adds the purchased components of the customer order that are not yet proposed (its lines without
// `ord_besteld`) to the proposal under their article's supplier: the quantity per product times the products
// still to deliver, priced by quantity break in the head's currency; call-off orders form order groups of their
// own. Lines of unknown or stock-kept articles, or of an unknown supplier, are passed over. Returns the number
// of lines added.
int OrdBestel(data::DataSession& session, const QString& customerOrder);

struct MadeOrders {
    QStringList numbers; // the orders made, in the order made
    QStringList missingSuppliers; // heads whose supplier no longer exists
};
// Makes one purchase order per supplier and order group of the proposal, books every line on order ("B")
// and deletes the whole proposal, in one transaction that holds the proposal against other writers. The
// articles are locked first; when one stays held by another, nothing is made (an Error of kind Locked).
// `drawNumber` gives the next number of the series "BST".
MadeOrders makeOrders(data::DataSession& session, const WeekYear& wanted, const QString& user,
                      const std::function<qint64()>& drawNumber);

// --- purge ---

// Deletes every order created on or before the date of which no line is open (ordered not 0 and not closed),
// with its lines; an order held by another user stays. Books nothing. Returns the number deleted.
int purgeOrders(data::DataSession& session, const QDate& until);

} // namespace orv::purchasing
