// The production sheet of a customer order, as the workshop reads it: the other open orders of the same
// product, the order's components and where they stand at the suppliers, and the product's bins. No
// widgets here; the print forms hand the rows and the order's own records to the layout "prodbon".
#pragma once

#include "platform/data/record.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace orv::data {
class Cursor;
class DataSession;
} // namespace orv::data

namespace orv::production {

// The kinds of row of a sheet.
inline const QString sheetOrderRow = QStringLiteral("O"); // another open order of the product
inline const QString sheetComponentRow = QStringLiteral("T"); // a component line of the order
inline const QString sheetBinRow = QStringLiteral("B"); // a bin of the product

struct ProductionSheet {
    // "curorder": the rows "O", then "T", then "B"; one empty row when there are none, so that the sheet
    // still prints its header.
    std::unique_ptr<data::Cursor> rows;
    // The order and what it names; a record that is not found is blank, and so is the delivery address
    // when the order names none.
    data::Record order;
    data::Record product;
    data::Record customer;
    data::Record address;
};

// The sheet of the order `number` (eight digits); nothing when there is no such order. `withAddresses`
// gives the rows of the other orders their delivery address, order type and information lines, as the
// current sheet prints them; the older sheet has neither these nor the customer and address records.
std::optional<ProductionSheet> productionSheet(data::DataSession& session, const QString& number,
                                               bool withAddresses = true);

// What the layout reads beside the rows: every field of the order, its product, its customer and its
// delivery address by its own name (blank where a record is blank), and the fields that the older sheet's
// rows lack, blank.
QHash<QString, Value> sheetValues(const ProductionSheet& sheet);

} // namespace orv::production
