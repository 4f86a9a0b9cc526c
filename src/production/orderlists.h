// The lists by which production plans and follows the customer orders: orders up to a planning week, per
// customer, with their purchase orders, the components still to order, and the call-offs of a blanket
// order. Each list is one cursor "sqlOrder" that its layout prints; no widgets here.
//
// Weeks are compared on their week-year key (routines::WYDat): an order without a planning week (0/0) lies
// before every real week, and week 54 of a year lies after week 1 of the next.
#pragma once

#include "platform/data/dictionary.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

namespace orv::data {
class Cursor;
class DataSession;
} // namespace orv::data

namespace orv::production {

// The lists of the order-list print, numbered as the clerk chooses them.
enum class OrderList {
    Orders = 1, // "Orderlijst"
    Planning = 2, // "Planningslijst"
    PerCustomer = 3, // "Oderlijst per klant"
    PurchaseNumbers = 4, // "Bestelnrs orders"
    Extended = 5, // "Uitgebreide orderlijst"
    ToOrder = 6, // "Te bestellen componenten"
    Control = 7, // "Lijst controle OVRA orders"
    Components = 8, // "Ordercomponenten detail": the component follow-up
    CallOffs = 9, // "Afroepgegevens"
};

// The sorts of the lists: planning week ("Week-out"), order number, product ("Keyboard"). Equal rows go by
// production priority, then product, then order number.
enum class OrderSort { Week = 1, Order = 2, Product = 3 };

// What the clerk chose. One choice serves every list that reads it, whichever page showed it.
struct OrderListSelection {
    int week = 55; // planning limit: orders planned up to this week of `year`
    int year = 0;
    bool tooling = false; // tooling orders too
    bool undelivered = true; // only orders with a balance that are not marked delivered
    QString product; // only orders of this product
    QString customer; // only orders of this customer
    bool promisedPassed = false; // only orders whose promised week has passed
    QString order; // the blanket order of the call-off list
};

// The week-year key of the week of `date`: weeks begin on Sunday and week 1 holds 1 January.
int weekKey(const QDate& date);

// The layout of a list.
QString orderListLayout(OrderList list);

// Lists 1, 2, 5 and 7: the orders within the planning limit, with their product's fields.
std::unique_ptr<data::Cursor> plannedOrders(data::DataSession& session, const OrderListSelection& selection,
                                            OrderSort sort, const QDate& today);
// List 3: the orders still to deliver within the planning limit, with their product and customer, by
// customer first.
std::unique_ptr<data::Cursor> ordersPerCustomer(data::DataSession& session, const OrderListSelection& selection,
                                                OrderSort sort);
// List 4: a row per component line of the orders still to deliver within the planning limit, with the
// purchase order (and its line) that covers it.
std::unique_ptr<data::Cursor> purchaseNumbers(data::DataSession& session, const OrderListSelection& selection,
                                              OrderSort sort);
// List 6: the component lines not yet put in a purchase proposal, of the orders not marked delivered.
std::unique_ptr<data::Cursor> componentsToOrder(data::DataSession& session, OrderSort sort);
// List 9: a row per component line of the call-offs of the blanket order; nothing when the order is empty
// or does not exist.
std::optional<std::unique_ptr<data::Cursor>> callOffs(data::DataSession& session, const QString& order);
inline const QString invalidOrderText = QStringLiteral("ongeldig order");

// The choices of the order-list print, kept in the dialog's own record; the product, the customer and the
// blanket order are key boxes of their own.
struct OrderListChoices : data::TableDef {
    OrderListChoices() : TableDef("_orderlijsten", "Keuzes orderlijsten") { }
    data::NumField week = number("week", 2, 0, "Week");
    data::NumField jaar = number("jaar", 4, 0, "Jaar");
    data::BoolField sel_prijzen = logical("sel_prijzen", "Afdruk prijzen");
    data::BoolField tooling = logical("tooling", "Afdruk toolingsorders");
    data::BoolField uitlev = logical("uitlev", "Enkel niet uitgeleverde orders");
    data::BoolField bellevt = logical("bellevt", "Enkel orders waarvan de bel. levt. overschreden is");
};
const OrderListChoices& orderListChoices();

} // namespace orv::production
