// The warehouse's own bookings: the withdrawal of goods from the store against the actual stock, the manual
// correction of an article's three stock counters, and the bulk change of customers' special prices.
// No widgets.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/session.h"
#include "routines/prices.h"
#include "routines/stock.h"

#include <QDate>
#include <optional>

namespace orv::stock {

// The article key as the warehouse screens make it: the group filled to three characters, then the code;
// only trailing blanks are dropped, so that an empty group never takes the code's first characters.
QString warehouseKey(const QString& group, const QString& code);

// One withdrawal at the terminal: `quantity` pieces leave the store (a negative quantity puts them back).
struct Withdrawal {
    QDate date;
    QString person; // the stock user's code; may stay empty
    QString group;
    QString code;
    Decimal quantity;
    QString order; // the customer order the goods are for; may stay empty
    QString comment;
};

struct WithdrawalResult {
    enum Outcome { Booked, UnknownArticle, Locked } outcome = UnknownArticle;
    Decimal stock; // the actual stock after the booking
    bool belowMinimum = false; // the actual stock is below the desired stock
    bool moved = false; // a movement row was written (the quantity was not 0)
};

// The actual stock of the article; 0 when there is no such article.
Decimal actualStock(data::DataSession& session, const QString& group, const QString& code);

// Lowers the article's actual stock by the quantity under one attempt at its record lock, and writes its
// movement row in the same transaction. The book stock and the other counters stay as they are.
WithdrawalResult bookWithdrawal(data::DataSession& session, const Withdrawal& w);

// A manual correction of one article: the values read when it was chosen and those the user typed; only a
// value the user changed is written, so that a booking made meanwhile elsewhere is not undone.
struct Correction {
    QString group;
    QString code;
    std::optional<Decimal> stock; // the new book stock, when changed
    std::optional<Decimal> reserved; // the new quantity reserved by customer orders, when changed
    std::optional<Decimal> ordered; // the new quantity on order at suppliers, when changed
};

struct CorrectionResult {
    bool done = false;
    QString skipped; // the article whose lock was given up: nothing of it was written
};

// Writes the changed counters of the article in one transaction under its lock; a changed book stock is
// booked as a correction movement ("W") of the difference with the stock as it stands now.
CorrectionResult correctStock(data::DataSession& session, const routines::StockSettings& settings, const Correction& c,
                              const routines::LockQuestion& ask = {});

// The bulk change of customers' special prices.
struct PriceUpdate {
    QString customer; // empty: every customer
    QString group; // empty: every group (an article without a group counts as none)
    QString article;
    Decimal amount; // not 0: added to each price (it wins over the percentage)
    Decimal percentage;
    bool create = false; // make each customer's current price into a special price instead
};
// The changed price.
Decimal changedPrice(const Decimal& price, const PriceUpdate& u);
// Changes the special prices (first mode) or hands each customer's changed current price to the price memory
// (second mode). The first mode dates every row it selects today and changes its price, each row under its
// own lock and read again under it; a row that holds only a discount (price 0) keeps its price 0, and a row
// another workstation holds is passed over.
struct PriceUpdateRun {
    int handled = 0; // prices changed or handed on
    int passedOver = 0; // rows held by another workstation
};
PriceUpdateRun updateSpecialPrices(data::DataSession& session, const routines::PriceSettings& settings,
                                   const PriceUpdate& u, const QDate& today);

} // namespace orv::stock
