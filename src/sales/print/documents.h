// The print of one sales document read from its tables, without widgets: the invoice or credit note, the
// delivery note and the invoice from the history. Each positions the rows its layout reads beside the
// cursor (header, customer, terms, counter row, country, clause, currency, delivery address) in the
// session it is given, and gives back the sorted rows, the VAT tables and the values the layout reads.
#pragma once

#include "platform/data/session.h"
#include "routines/prices.h"
#include "sales/print/printcursor.h"

#include <QDate>

namespace orv::sales::print {

// The settings the prints read.
struct PrintSettings {
    routines::PriceSettings prices;
    bool empties = false; // ms_leeggoed: the empties count multiplies the quantity
    bool vatOnDiscounted = false; // ms_btwber: VAT on the amount less the cash discount
    QString firmCurrency; // ms_muntafk
    int lineDecimals = 2; // ms_prtdechoofd
    int totalDecimals = 2; // ms_prtdectot
    QString secondCurrency; // ms_munt2

    static PrintSettings fromSystem();
};

// What the print form chose.
struct PrintChoices {
    int description = DescriptionOnly; // AfdArt
    bool prices = true; // AfdPr: the delivery note's "Prijzen"
};

struct DocumentPrint {
    bool found = false; // the document exists
    QString refusal; // a message that stops this document's print ("Ongeldig leveringsadres")
    std::vector<PrintRow> rows; // sorted
    std::vector<VatTableRow> vat; // tFakBTW, tVznBTW
    std::vector<VatTableRow> vat2; // tFakBTW2: empty but for its zero totals
    QString customer; // the customer code, for the e-mail output
    QString language; // the customer's language
    QString currency; // abbreviation of the document's currency
    QString secondCurrency; // Munt2
    Decimal rate; // MntOMR
    PrintDecimals decimals; // MntRND, MntRndTot
    Decimal totalExcl, totalVat, totalIncl;

    [[nodiscard]] bool printable() const { return found && refusal.isEmpty(); }
};

// An invoice ("F") or credit note ("K"): stores today's date in an empty header date and the rate in the
// header, as printing does.
DocumentPrint invoicePrint(data::DataSession& session, const PrintSettings& settings, const PrintChoices& choices,
                           const QString& kind, const QString& number, bool store = true,
                           const VatSummary::RateText& rateText = vatCodeText);
// Marks the invoice printed ("*"): only after it went to the printer.
void markInvoicePrinted(data::DataSession& session, const QString& kind, const QString& number);

// A delivery note; writes nothing.
DocumentPrint deliveryNotePrint(data::DataSession& session, const PrintSettings& settings, const PrintChoices& choices,
                                const QString& number, const VatSummary::RateText& rateText = vatCodeText);
void markDeliveryNotePrinted(data::DataSession& session, const QString& number);

// An invoice or credit note of the history, as a copy; writes nothing.
DocumentPrint historyPrint(data::DataSession& session, const PrintSettings& settings, const PrintChoices& choices,
                           const QString& kind, const QString& number,
                           const VatSummary::RateText& rateText = vatCodeText);

// The layout's values of a print: FakNr or LvbNr, AfdDat, AfdArt, AfdPr, Munt2, MntOMR, MntRND, MntRndTot,
// the customer's language as Taal, and the totals.
QHash<QString, Value> layoutValues(const DocumentPrint& print, const PrintChoices& choices, const QString& numberName,
                                   const QString& number, const QDate& printDate, bool formula);

} // namespace orv::sales::print
