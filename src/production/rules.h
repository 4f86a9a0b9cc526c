// The rules of the finished products, without widgets: the product code as it is typed, the in-work dates
// of a saved product, the week texts of the planning, the one customer per price row, and the copy of a
// product's component list into the orders that have none yet.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/record.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::production {

// A week and year as the lists write it: the week right-aligned in two places, "/", the year in four;
// empty for week 0.
QString weekText(int week, int year);
// A week and year without leading blanks, "5/2026"; empty for week 0.
QString planningText(int week, int year);

// The in-work dates of a product being saved: switching its goods into work dates them in today and empties
// the out date; switching them out dates them out today and keeps the in date. Unchanged, nothing moves.
void inWorkDates(data::Record& product, bool wasInWork, const QDate& today);

// The value of a bin line at the product's coefficient (a percentage): quantity x price x coefficient / 100,
// rounded to the cent.
Decimal binLineValue(const Decimal& quantity, const Decimal& price, const Decimal& coefficient);

// Whether another price row of the product (not the one at `ownRecno`) already holds the customer, the
// codes compared as six digits with leading zeros.
bool customerPriced(data::DataSession& session, const QString& product, const QString& customer, qint64 ownRecno);
inline const QString customerPricedText = QStringLiteral("Er werd reeds een prijs bepaald voor deze klant.");

// The customer code as six digits with leading zeros.
QString customerCode(const QString& typed);

// Offers the product's component list to its orders that do not have it yet, tooling orders left out: each
// is asked through `ask` with the question's text, and on yes gets the list appended after its highest
// line code, in steps of 20, and is marked as having it. Gives the orders that had the list before the
// run, as "number -> ( customer )". Nothing is asked when the product has no component lines.
//
// An order held by another user or screen is left as it is and named through `held`; the run goes on with
// the next. `writing` wraps what is written into an order, so that a screen of this program that shows the
// order's lines can write its own first and read them again after.
struct ComponentCopy {
    bool hasComponents = false;
    QStringList alreadyServed;
    int copied = 0;
    QStringList held; // the orders left out because they were held
};
struct CopyHooks {
    std::function<void(const QString& order)> held;
    std::function<void(const QString& order, const std::function<void()>& write)> writing;
};
ComponentCopy copyComponents(data::DataSession& session, const QString& product,
                             const std::function<bool(const QString&)>& ask, const CopyHooks& hooks = {});
// What is said of an order left out because it was held.
QString heldOrderText(const QString& order);

// The finished products whose component list holds the article (group in three places, then the code),
// each once, in code order; the lines of deleted products count too.
QStringList productsOfArticle(data::DataSession& session, const QString& article);

// The customer orders that use an article as a component, with what was ordered at suppliers.
struct ArticleOrderRow {
    QString order;
    QString line;
    QString product; // empty when the order is missing
    QString description;
    QString planning; // week and year without leading blanks, "12/2026"; empty without a planning week
    Decimal ordered; // quantity per product x products ordered
    Decimal open; // quantity per product x the order's open balance
    Decimal supplierOrdered; // the purchase lines made for this order line, all of them
    Decimal supplierOpen; // ordered less received of the last of those lines
    QString purchaseOrder; // the last of those lines' purchase order
};
struct ArticleOrders {
    std::vector<ArticleOrderRow> rows; // by order number and line code
    Decimal totorder; // what the orders need, over the rows with an order
    Decimal totbestel; // ordered at suppliers for the article, closed lines included
    Decimal saldobestel; // still to come from suppliers, over the lines not closed
    Decimal lbesteld; // the rows' supplier quantities
    Decimal lsaldo;
};
// `article` is the group (three places) followed by the article code. With `openOnly` only the lines of
// orders not yet delivered take part; the supplier totals of the article stay whole.
ArticleOrders articleOrders(data::DataSession& session, const QString& article, bool openOnly);

} // namespace orv::production
