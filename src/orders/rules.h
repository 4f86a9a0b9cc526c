// The rules of the product orders, without widgets: prices from the customer's tiers, the defaults and
// field rules of an order, its component lines, the tooling delivery note and the call-off of a blanket
// order.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/record.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace orv::data {
class DataSession;
class TableDef;
} // namespace orv::data

namespace orv::orders {

// A record lock taken with a work area's tryLock, released at the end of the scope whatever the area then
// stands on.
class HeldLock {
public:
    HeldLock(data::DataSession& session, const data::TableDef& table, qint64 recno)
        : session_(&session), table_(&table), recno_(recno)
    { }
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    data::DataSession* session_;
    const data::TableDef* table_;
    qint64 recno_;
};

inline const QString lockedText = QStringLiteral("Record wordt gewijzigd door een andere gebruiker !");

// The week of a date as the orders count it: week 1 holds 1 January and weeks begin on Sunday.
int orderWeek(const QDate& date);

// The values of the tier that applies to a quantity, before its discount.
struct TierPrices {
    Decimal opstart;
    Decimal tooling;
    Decimal ehp;
    Decimal kort;
};

// The tier of a price row (f_klprz) for the quantity: of tiers 1 to 6, each whose from-quantity is above 0
// and reached replaces the one before. The switch columns with `switchPrices`. Price type "A" (all in)
// spreads the start-up cost over the quantity into the unit price (2 decimals); a quantity of 0 has no
// tier, so nothing is divided.
TierPrices pickTier(const data::Record& row, bool switchPrices, const Decimal& quantity, const QString& priceType);

// The tier of the product for the customer in the order's currency; all 0 without a customer, a price row
// in that currency or a tier that applies.
TierPrices tierPrices(data::DataSession& session, const QString& product, const QString& customer,
                      const QString& priceType, const QString& currency, const Decimal& quantity);

// Which of the order's price fields a calculation stores.
enum class PriceFields {
    Keep, // a tooling order its tooling cost, any other its start-up cost and unit price; the rest stays
    Clear // the same, and the price fields of the other kind become 0
};

// Stores the tier's prices, less the tier's discount, in the order (f_ordpx) for its product, customer,
// price type, currency and quantity ordered; `type` decides whether it is a tooling order ("T").
void priceOrder(data::DataSession& session, data::Record& order, const QString& type, PriceFields fields);

// The settings a new order starts from.
struct OrderDefaults {
    QString currency; // ms_munt
    QString account; // ms_imp
    QString vat; // ms_btw
    QString user; // the logged-in user's initials
};
void newOrderDefaults(data::Record& order, const OrderDefaults& defaults, const QDate& today);

// A chosen customer's name, terms, currency, product type and sector, and the VAT code of its VAT kind
// (B, P, V: the standard code; U: "E"; N: "N"; others leave it).
void takeCustomer(data::Record& order, const data::Record& customer, const QString& standardVat);

// The balance is what was ordered less what was delivered.
void recomputeBalance(data::Record& order);
// A changed delivered quantity: the balance, and type "S" while the order is partly delivered.
void deliveredChanged(data::Record& order);
// "Herbevestigd" ticked: the promised term becomes the earlier one, the promised term is cleared and a
// priority above 1 becomes 5.
void reconfirm(data::Record& order);

// The product's component lines (f_kbdpx), in the order of their list.
std::vector<data::Record> componentLines(data::DataSession& session, const QString& product);
// Appends the component lines to the order's stored lines after its highest stored line code, in steps of
// 20 (from 000020 for an order without lines): group, article, description, quantity per product and price
// group copied, not yet ordered, every other field empty. In one transaction; gives the lines appended.
int appendComponentLines(data::DataSession& session, const QString& order, const std::vector<data::Record>& components);
// Appends the product's component list to a new order of it, as above, and says so. Gives the number of
// lines appended, or nothing when the product has no valid list.
std::optional<int> appendComponents(data::DataSession& session, const QString& order, const QString& product);

// The line code between two others: the whole part of their mean (half the next code before the first
// line); nothing when there is no room.
std::optional<QString> codeBetween(const QString& previous, const QString& next);

// Deletes the component lines of an order (undoing a new order leaves none behind).
void deleteLines(data::DataSession& session, const QString& order);

// The delivery note of a new order's tooling cost: header, the standard section and four lines in the
// customer's language, and the order closed (delivered = ordered, balance 0, tooling noted). Writes in the
// caller's transaction and gives the note's number. The order record is changed, not written.
QString writeToolingNote(data::DataSession& session, data::Record& order);

// Makes a call-off of the blanket order: a new order of type "A" for the quantity, with copies of the
// blanket order's lines, while the blanket order's balance goes down by it; under the blanket order's lock,
// in one transaction. Gives the new order's number, or nothing (with a message) when another workstation
// holds the blanket order or it is gone.
std::optional<QString> callOff(data::DataSession& session, const QString& blanket, const Decimal& quantity,
                               const QString& user, const QDate& today);

// The order number without its leading zeros.
QString withoutLeadingZeros(const QString& number);
// A line code: six digits, zero-padded.
QString lineCode(int n);
// A text of the note lines in the customer's language, with the built-in texts when the tables hold none.
QString noteText(const QString& language, const QString& key);

} // namespace orv::orders

namespace orv::orders {

// Where one component line of an order stands in purchasing.
struct ComponentStatus {
    QString line; // ord_det
    QString description;
    QString purchaseOrder; // the purchase order covering the line, or the first one made for the order
    QString purchaseLine; // the purchase line, when one covers the line
    Decimal ordered;
    Decimal received;
    QString wanted; // "ww/jjjj", the week right-aligned in two places; empty when not filled
    QString confirmed;
    QDate receivedOn;
};
std::vector<ComponentStatus> componentStatus(data::DataSession& session, const QString& order);

} // namespace orv::orders

namespace orv::data {
class Cursor;
}

namespace orv::orders {

// The selection of the confirmations: a customer (empty: all), a range of order numbers (an empty bound
// does not limit that side), only the orders not confirmed yet.
struct ConfirmationSelection {
    QString customer;
    QString from;
    QString to;
    bool unconfirmedOnly = true;
};
// The print rows: every order field with its customer, delivery address, product, terms, currency, clause
// and maker, sorted so that orders with the same conditions go together.
std::unique_ptr<data::Cursor> confirmationRows(data::DataSession& session, const ConfirmationSelection& selection);
// The orders of the rows marked confirmed and printed today, each under its lock, in one transaction. Gives
// the orders (without leading zeros) that another workstation or form holds: they are left unmarked.
QStringList markConfirmed(data::DataSession& session, data::Cursor& rows, const QDate& today);

// The orders one order print takes, by number: with a customer, that customer's orders not
// printed yet; else with an order number, that order alone (printed or not, none when it does not exist);
// with neither, every order not printed yet.
QStringList ordersToPrint(data::DataSession& session, const QString& customer, const QString& order);
// The order marked printed ("*"), under its lock; false (nothing written) while another workstation holds it.
bool markPrinted(data::DataSession& session, const QString& order);

// The label kinds.
enum class LabelKind { None, Code39, Code128, Code128Long };
struct LabelRequest {
    QString order;
    int from = 0;
    int to = 1;
    QString text;
    LabelKind kind = LabelKind::Code39;
    QString product;
    QString edition;
    QString year;
    QString week;
};
struct Label {
    QString order;
    QString number; // 5 digits
    QString barcode;
    QString text; // at most 20 characters
};
std::vector<Label> labels(const LabelRequest& request);

} // namespace orv::orders
