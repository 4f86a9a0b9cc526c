// Inventories: a dated snapshot of the book stock and purchase price of every stock-kept article in stock,
// whose lines are then corrected, extended and printed. An inventory changes no stock. No widgets.
#pragma once

#include "documents/fields.h"
#include "platform/base/decimal.h"
#include "platform/data/session.h"
#include "platform/data/stream.h"
#include "routines/currency.h"

#include <QDateTime>
#include <memory>

namespace orv::stock {

// The inventory lines f_ivdpx as document lines: the inventory's link is their document number, no sections;
// they book nothing. The counted "W" figures beside the book figures are the inventory's own.
const documents::LineFields& inventoryLines();

// A ten-character key unique to the moment: an underscore and nine letters and digits of the time.
QString inventoryLink(const QDateTime& moment);

// Takes the snapshot: a header for the moment and one line per stock-kept article with stock above 0, both
// pairs of figures its book stock and its purchase price in the standard currency less its purchase discount.
// One transaction; returns the new inventory's link.
QString createInventory(data::DataSession& session, const routines::CurrencySettings& currency,
                        const QDateTime& moment);

// Deletes the inventory's header and lines.
void deleteInventory(data::DataSession& session, const QString& link);

// What an article proposes for a typed line.
struct InventoryProposal {
    QString description;
    QString brand;
    Decimal price; // the average purchase price of a stock-kept article, else the purchase price
};
// The proposal of the article (group + code); blank with price 0 when there is none.
InventoryProposal proposeLine(data::DataSession& session, const QString& group, const QString& code);

// Whether the inventory holds a line of the article already.
bool holdsArticle(data::Database& db, const QString& link, const QString& group, const QString& code);

struct InventoryLine {
    QString group;
    QString code;
    QString description;
    QString brand;
    Decimal quantity;
    Decimal price;
};
// Appends a typed line; its "W" pair starts as the typed figures.
qint64 addInventoryLine(data::DataSession& session, const QString& link, const InventoryLine& line);

// The print rows: the lines of the inventory with their group's fields and the upper-cased description as
// `oms`, by group and article or by group and description.
std::unique_ptr<data::Cursor> inventoryPrintRows(data::Database& db, const QString& link, bool byDescription,
                                                 const QString& cursorName = QStringLiteral("sqlInvent"));
// The same rows read while the print walks them: a year-end count of every article is never held whole.
std::unique_ptr<data::StreamCursor> inventoryPrintStream(data::Database& db, const QString& link, bool byDescription,
                                                         const QString& cursorName = QStringLiteral("sqlInvent"));

} // namespace orv::stock
