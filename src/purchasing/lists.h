// What the purchasing lists select, without widgets: the purchase history, the open lines with their
// article's stock, the delivery terms and their one-step history, the overdue terms, and the lists of open,
// unconfirmed and delivered lines per supplier. Every choice enters a query as a value.
#pragma once

#include "platform/data/cursor.h"
#include "platform/data/record.h"
#include "platform/data/session.h"
#include "platform/data/stream.h"

#include <QDate>
#include <memory>

namespace orv::purchasing {

// Every line of the orders of the supplier, of the order and of the article (group + code), the filled-in
// choices together; an order without lines gives one row with blank line fields. Nothing chosen: no rows.
// Ordered by order number, group and article.
std::unique_ptr<data::Cursor> purchaseHistory(data::DataSession& session, const QString& supplier, const QString& order,
                                              const QString& group, const QString& article);

// The cursor column of a line's open balance, ordered less received.
inline const QString balanceColumn = QStringLiteral("bd_saldo");

// The purchase orders to choose from, by number: the number and reference shown, the number stored; of the
// supplier and the project when given, without the call-off blanket orders when asked.
std::unique_ptr<data::Cursor> orderChoices(data::Database& db, const QString& supplier, const QString& project,
                                           bool withoutBlanketOrders);

struct OpenLineChoice {
    QString supplier, project, order, product, customerOrder;
    bool closedToo = false;
};
// The lines with an ordered quantity above 0 (open ones only, unless closed ones too), with their balance
// (bd_saldo) and their article's book stock, reserved and on-order quantities; by order and line.
std::unique_ptr<data::Cursor> openLines(data::DataSession& session, const OpenLineChoice& choice);

// The lines of the supplier, project and order (each restricting when filled in) with their order's number and
// print date, whose delivery terms the term screen edits; by order and line.
std::unique_ptr<data::Cursor> termLines(data::DataSession& session, const QString& supplier, const QString& project,
                                        const QString& order);

// A promised week or year changed on the term screen: the previous promise goes into the history (a week
// without a year in the history takes the year along).
void promiseWeek(data::Record& line, int week);
void promiseYear(data::Record& line, int year);
// The terms given in bulk, each only when filled in (not 0, not empty).
struct BulkTerms {
    int requestedWeek = 0, requestedYear = 0, promisedWeek = 0, promisedYear = 0;
    QString supplierOrder; // the supplier's own order number
};
void applyTerms(data::Record& line, const BulkTerms& terms);
// Writes the term fields of the line to the stored line it came from, under its order header's lock. False, with
// nothing written, when another user holds the order (it is being edited).
[[nodiscard]] bool storeTerms(data::DataSession& session, const data::Record& line);

struct OverdueChoice {
    bool promisedLater = false; // promised later than requested
    bool overdue = false; // the term (requested or promised) falls before today's week plus `weeks`
    bool promised = false; // with overdue: the promised term, else the requested one
    int weeks = 0;
};
// The open lines (not closed, ordered above 0) that meet the choice, ordered by order number.
std::unique_ptr<data::Cursor> overdueTerms(data::DataSession& session, const OverdueChoice& choice);

enum class OrderList {
    open, // open lines with a quantity, by supplier name, order and line
    unconfirmed, // open lines without a promised week, by supplier code, order and line
    delivered, // lines delivered within the period, closed ones included, by supplier code, order and line
    openAll, // open lines whatever their quantity, by supplier name, order and line
};
std::unique_ptr<data::Cursor> orderList(data::DataSession& session, OrderList kind, const QString& supplier,
                                        const QDate& from = {}, const QDate& to = {});
// The same rows read while a print walks them, for the print forms: a list of every open line is not held.
std::unique_ptr<data::StreamCursor> orderListStream(data::DataSession& session, OrderList kind, const QString& supplier,
                                                    const QDate& from = {}, const QDate& to = {});

} // namespace orv::purchasing
