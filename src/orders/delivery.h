// Open product orders of one customer delivered on one new delivery note: what the clerk types per order
// stays with the clerk until OK, which locks and reads again every order it changes, checks that they share
// their commercial conditions, and writes the note and the orders in one transaction.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/record.h"

#include <QString>
#include <optional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::orders {

// What the clerk typed for one order.
struct Delivery {
    QString order;
    Decimal quantity; // to deliver now
    Decimal parcels;
    Decimal weight;
    bool startUp = false; // "OS": the start-up cost goes onto the note
    bool close = false; // "X": the rest of the balance is cancelled
};

// The customer's open orders (not closed), in order-number order.
std::vector<data::Record> openOrders(data::DataSession& session, const QString& customer);

// The orders that a delivery puts on the note: a quantity above 0, or any quantity but 0 with "X".
bool deliversOnNote(const Delivery& d);

// The message of the first condition in which a later order differs from the first, or empty.
QString differingCondition(const std::vector<data::Record>& orders);

struct DeliveryOutcome {
    bool done = false; // false: nothing was written, the message says why
    QString note; // the new note's number; empty when only "X" ticks were stored
    QString message;
};

// Delivers the entries (in list order) of the customer's orders. Orders with neither a quantity nor "X"
// are left alone.
DeliveryOutcome deliver(data::DataSession& session, const QString& customer, const std::vector<Delivery>& entries);

} // namespace orv::orders
