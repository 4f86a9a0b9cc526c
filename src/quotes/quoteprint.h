// The rows of a printed quote: one per line and one per printed component of a line's composition, each
// with the quote's header and rubric fields, priced anew from the stored costs and mark-ups. No widgets.
#pragma once

#include "platform/base/decimal.h"

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace orv::data {
class Cursor;
class DataSession;
} // namespace orv::data

namespace orv::quotes {

struct QuotePrintRow {
    QString rubric; // OF_RNR
    QString rubricText; // OF_ROMS
    QString rubricTotalText; // OF_OMSTOT
    bool rubricTotal = false; // OF_AFDTOT
    QString line; // OF_LNR: the quote line's code, also on its components' rows
    QString description; // OF_DOMS: components indented by two blanks per level
    Decimal quantity;
    QString unit;
    Decimal price; // the unit price; a component's only when prices are printed
    Decimal total; // the line total; 0 on a component row
    bool component = false;
};

struct QuotePrintDecimals {
    int header = 0; // ms_prtdechoofd
    int line = 2; // ms_prtdec
};

// The rows of the quote, rubric by rubric in code order and line by line in code order, each line's
// components after it.
[[nodiscard]] std::vector<QuotePrintRow> quotePrintRows(data::DataSession& session, const QString& quote,
                                                        const QuotePrintDecimals& decimals);

// The print cursor "offerte2": the header fields of the quote (OF_DAT the date printed) on every row.
[[nodiscard]] std::unique_ptr<data::Cursor> quoteCursor(data::DataSession& session, const QString& quote,
                                                        const QDate& printDate, const std::vector<QuotePrintRow>& rows,
                                                        const QString& alias);

} // namespace orv::quotes
