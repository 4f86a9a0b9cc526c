// The bulk update of articles: the articles of one group chosen by material and code, given new article
// data (stock flag, material, VAT code, units, account, preferred supplier, discount with the purchase
// price that follows, price group with the sale prices that follow) and new supplier-article prices.
// No widgets.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/session.h"
#include "routines/currency.h"

#include <QStringList>
#include <functional>

namespace orv::masterdata {

// Which articles: an empty text leaves a criterion out.
struct BulkSelection {
    QString group; // exact
    QString material; // exact
    QString from; // code prefix range: the code's first characters, as many as the text has
    QString to;
    QString contains; // a text the code holds, letters as typed
};

// What changes: an empty text, 0 or stock option 1 leaves the datum as it is.
struct BulkChanges {
    bool articles = true;
    int stock = 1; // 2: a stock article, 3: no stock article
    QString material, vat, unitNl, unitFr, account, supplier, priceGroup;
    Decimal discount;

    bool lines = true;
    Decimal increase; // per cent on the gross purchase price of the supplier lines
    Decimal lineDiscount;
    QString lineSupplier; // only the lines of this supplier
};

struct BulkResult {
    qint64 selected = 0;
    qint64 visited = 0;
    bool cancelled = false;
    // The articles another workstation held ("group code"): they are wholly unchanged.
    QStringList locked;
};

// The message that opens the report of the articles held elsewhere.
inline const char* const kHeldByOther = "Record wordt gewijzigd door een andere gebruiker !";

// The two range texts must be of equal length; the message when they are not, else empty.
QString checkRange(const QString& from, const QString& to);

// How a run reports and is stopped.
struct BulkProgress {
    std::function<void(qint64 done, qint64 total)> shown; // after each article
    std::function<bool()> interrupted; // after each article: the user asks to stop (Escape)
    std::function<bool()> confirmStop; // then, with everything written: true ends the run
};

// Runs the update; what was written before a stop stays written. Articles are written in short
// transactions of a few hundred.
BulkResult bulkUpdate(data::DataSession& session, const routines::CurrencySettings& currency,
                      const BulkSelection& selection, const BulkChanges& changes, const BulkProgress& progress = {});

} // namespace orv::masterdata
