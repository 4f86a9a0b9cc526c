// A customer's sales history: the invoiced lines of the invoice history, with a filter and their total.
#pragma once

#include "platform/base/decimal.h"

#include <QString>
#include <memory>

namespace orv::data {
class Cursor;
class Database;
} // namespace orv::data

namespace orv::masterdata::customers {

// The lines, newest first, into the cursor "SqlVerkoop_klanten": fh_dok, fh_nrf, fh_dat, fh_art, fh_oms,
// fh_aan, fh_ehc and fh_lijntot (the unit amount less the line's discount, 4 decimals). `invoice`
// (document letter and number) chooses one invoice instead of all the customer's; a `filter` keeps the
// lines whose description or article holds it in any case, "*" and "?" standing for any run of
// characters and any one. `limit`: only the newest that many lines (0: all).
std::unique_ptr<data::Cursor> salesHistory(data::Database& db, const QString& customer, const QString& invoice,
                                           const QString& filter, int limit = 0);
// The same lines into a cursor made by `salesHistory`, in place of those it holds (a page that shows
// customer after customer keeps its cursor and its grid).
void salesHistory(data::Cursor& into, data::Database& db, const QString& customer, const QString& invoice,
                  const QString& filter, int limit = 0);

// The total of the lines: quantity times the price per unit, credit notes ("K") subtracted. `perUnit`:
// a numeric unit divides the price (the setting ms_aant).
Decimal salesHistoryTotal(data::Cursor& lines, bool perUnit);

} // namespace orv::masterdata::customers
