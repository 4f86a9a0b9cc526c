// The print cursors of the supplier prints, without screens: the supplier list and labels under their
// selections, and the sheet of one supplier with its contacts. Each cursor is named "sqlLev".
#pragma once

#include "platform/data/cursor.h"
#include "platform/data/database.h"

#include <memory>

namespace orv::masterdata::suppliers {

struct SupplierSelection {
    QString land; // country code
    QString taal; // language letter
    QString postnr; // postal code
    QString levtype; // supplier type
    // "G": ordinary suppliers (status G or empty), "B": out of use, anything else: every status.
    QString status;
    // The postal code compared by its numeric value ("0100" is 100); else the text must match.
    bool numericPostalCode = false;
    // The supplier type's row joined into the cursor.
    bool withType = true;
};

// The sort orders of the lists: 1 by name (and any other value), 2 by code, 3 by country and postal code.
enum SupplierOrder { ByName = 1, ByCode = 2, ByCountryAndPostalCode = 3 };

// Every field of the suppliers that meet the selection, with the fields of their country, payment terms
// and (when asked) supplier type, blank where the row is missing; one row per supplier.
std::unique_ptr<data::Cursor> supplierListCursor(data::Database& db, const SupplierSelection& selection, int order);

// Every field of one supplier and of its contacts, one row per contact, or one row with blank contact
// fields when it has none; with the name of its country. No supplier of that code: one blank row with a
// single one-character field.
std::unique_ptr<data::Cursor> supplierSheetCursor(data::Database& db, const QString& code);

// The numeric value of a text as a postal code compares it: its leading digits after blanks, else 0.
qint64 numericValue(const QString& text);

} // namespace orv::masterdata::suppliers
