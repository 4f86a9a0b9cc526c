// Small services around documents, customers and projects: the next line code of a detail table, a
// customer's turnover and open amount from the bookkeeping history, prices on delivery notes, the totals
// of a VAT summary, and the project routines (closing a project, planned material, hourly cost, hour
// registration numbering).
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/session.h"
#include "routines/ask.h"
#include "routines/currency.h"
#include "routines/prices.h"

#include <functional>
#include <vector>

namespace orv::routines {

// The next line code of the key in a table whose tag is the key followed by a 6-digit line code: the
// last code of the key plus 20, "000020" for a key without lines.
QString newDetail(data::DataSession& session, const QString& table, const QString& tag, const QString& key);

// The customer's sales turnover of the calendar year, of one document kind ("F" invoices, "K" credit
// notes) when given; book years kept in francs are converted at 40.3399 a euro.
Decimal Omzet_Per_Klant(data::DataSession& session, const QString& customer, int year, const QString& kind = {});
// The same turnover of each calendar year from `first` to `last`, oldest first, read at once: of all
// documents, of the invoices and of the credit notes.
struct YearSales {
    int year = 0;
    Decimal total;
    Decimal invoices;
    Decimal credits;
};
std::vector<YearSales> salesPerYear(data::DataSession& session, const QString& customer, int first, int last);

// The open amount of a customer ("K") or supplier ("L") in the current book year (`ms_lbj`), less the
// customer's cheques; 0 when the cheques cover 96 % of it. `overdue` tells whether an amount past its due
// date by more than `grace` days remains.
Decimal Openstaand_Bedrag(data::DataSession& session, int bookYear, const QString& kind, const QString& code,
                          bool* overdue = nullptr, int grace = 0);

// Whether a delivery note for the customer is printed with prices; `copyPrices` is the setting
// levbon_copie2_prijzen and `copy` the copy being printed (1 for the first).
bool Levbon_Print_Prijzen(data::DataSession& session, const QString& customer, bool copyPrices = false, int copy = 1);

// One row of a document's VAT summary.
struct VatSummaryRow {
    QString document;
    QString code;
    Decimal amount;
    Decimal deduction;
};
// A total of the document's VAT summary (functions 11 amounts, 12 deductions, 13 amount less deduction, 14
// VAT, 15 with VAT) or one value of its n-th row (1 the rate text or the code, 2 to 5 as 11 to 14); 0 when
// there is no such row. VAT is rounded to `vatDecimals` per row.
Value DocumentTot(const std::vector<VatSummaryRow>& summary, const VatTable& vat, const QString& document, int function,
                  int row = 0, int vatDecimals = 2);

// After "Wenst u Zeker dit project af te sluiten ?" moves the project into the register of closed
// projects with the customer's address and today's date. False when the user said No, the project does
// not exist, or another workstation holds it ("Project is momenteel in gebruik").
bool PjAfSluit(data::DataSession& session, const QString& project, const Ask& ask);
// Opens the material-consumption form "verbruik" for the project.
void PjVerbr(const QString& project, const std::function<void(const QString& form, const QString& argument)>& openForm);
// Adds the composition's material, times the quantity, to the project's planned material, averaging the
// purchase price.
void BerVerbr(data::DataSession& session, const CurrencySettings& settings, const QString& code,
              const Decimal& quantity, const QString& project);
// The hourly cost of the person's qualification in the hour kind; 0 when either is unknown.
Decimal PNKp(data::DataSession& session, const QString& person, const QString& hourKind);
// Gives every hour registration, in date order, the line code 20, 40 ... within its date.
void NrRGPX(data::DataSession& session);

} // namespace orv::routines
