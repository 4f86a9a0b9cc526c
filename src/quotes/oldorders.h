// The older, article-based customer orders (f_hopx, f_ropx, f_dopx): taken over whole into the delivery
// note or invoice being edited, turned in one step into a new delivery note or invoice from their
// quantities to deliver now, printed as pick notes and purged once delivered. No widgets: questions go
// through `ask`, messages through the session's message seam.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/record.h"
#include "routines/ask.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace orv::data {
class DataSession;
}

namespace orv::quotes {

// An older order that the take-over lists.
struct OlderOrder {
    QString number;
    QDate date;
    QString reference;
};

// The document the orders go into: a delivery note ("L") or an invoice or credit note ("F", "K").
struct TargetDocument {
    QString kind;
    QString number;
    QString project;
    QString customer;
    [[nodiscard]] bool invoice() const { return kind != QLatin1String("L"); }
};

// The ordered count of an order line: its pieces on a weight line, else its quantity.
[[nodiscard]] Decimal orderedCount(const data::Record& orderLine);

class OlderOrders {
public:
    explicit OlderOrders(data::DataSession& session);

    // Asked Yes or No; without an answer the answer is No.
    routines::Ask ask;
    // Called before each row is written, with the kind of row; a throw fails that write (tests).
    std::function<void(const QString& write)> beforeWrite;

    // The orders of the customer in that currency, fiscal rate and agent, in number order.
    std::vector<OlderOrder> openOrders(const QString& customer, const QString& currency, const Decimal& fiscalRate,
                                       const QString& agent) const;

    // Appends each order whole to section "000020" of the document: an empty line, its number and its
    // reference, then every line not wholly delivered at its full quantity, each booked out of stock; then
    // the order's header goes. An order that another workstation holds or that is gone is left out with a
    // message. Gives the orders taken over.
    QStringList takeOver(const TargetDocument& target, const QStringList& orders);

    // A new document into which orders were taken over is undone: the orders its lines came from (their
    // order number) are older orders again, and their goods are reserved for them again. The lines' own stock
    // goes back with the document.
    void giveBack(const std::vector<data::Record>& documentLines);

    // A new delivery note (invoice false) or invoice from the order's quantities to deliver now, after the
    // question. Gives the new document's number, or nothing when none was made.
    std::optional<QString> convert(const QString& order, bool invoice);

    // Deletes the header of every order of which no line has a quantity left. Gives how many went.
    int purgeDelivered();

private:
    void write(const QString& step) const;
    data::DataSession& session_;
};

// One row of a pick note: an order line, or a component of its composite article.
struct PickRow {
    QString section; // FK_RNR
    QString line; // FK_DET: the line code, and the component's line code on a component row
    QString sectionTitle;
    bool printDetail = true;
    QString language;
    QString group, article;
    bool printPrices = true;
    QString vat;
    Decimal discount;
    bool printTitle = false;
    QString description;
    Decimal quantity;
    QString unit;
    bool small = false; // a component row
};

// The rows of the pick note of one order, sorted by section and line; none when the order is gone.
[[nodiscard]] std::vector<PickRow> pickNote(data::DataSession& session, const QString& order);
// The older orders whose numbers lie from the first to the last, in number order; a last number below the
// first gives the first alone. Only the orders that exist are read, however wide the range.
[[nodiscard]] QStringList ordersBetween(data::DataSession& session, const QString& first, const QString& last);

} // namespace orv::quotes
