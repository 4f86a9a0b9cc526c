// The print format of the sales documents, without widgets: the rows of a printed invoice, credit note
// or delivery note (one per line, one per printed component, one closing row for the global discount),
// their descriptions, and the VAT table the layouts read beside them.
//
//   PrintBuilder b(terms, lineDecimals);             // the VAT rule and the rounding of the document
//   b.addLine(row, vatCode);                          // a line row with its amount; components after it
//   b.addComponent(row);
//   b.close(language);                                // the discounts, the VAT and the discount row
//   b.rows();                                         // sorted by section and line code
//   vatTable(b.summary());                            // rows 1-5 codes, 6 the totals, 7 and up more codes
#pragma once

#include "platform/base/value.h"
#include "sales/lines.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace orv::data {
class Cursor;
}

namespace orv::sales::print {

// One row of a print cursor. The invoice cursor names its fields FK_..., the delivery-note cursor LB_...
struct PrintRow {
    QString rnr; // section code; "999999" on the global-discount row
    QString det; // line code, followed by the component's line code on a component row
    QString roms; // section title
    bool afddet = false; // print the detail
    QString munt; // abbreviation of the document's currency
    QString taal; // the customer's language
    QString gro, art; // article group and code
    bool afdpr = false; // print the prices
    Decimal backorder;
    QString btw;
    Decimal kort; // line discount percentage
    bool afdhf = false; // print the section title
    QString doms; // the description as printed
    Decimal aant;
    QString vke;
    Decimal prijs; // unit price
    Decimal totprijs; // line amount; the total discount on the global-discount row
    bool klein = false; // a component row
    Decimal alg; // number of empties
    bool fisk = false;
    Decimal collis, gewicht;
};

// The description choice of the prints ("Omschrijving afdrukken", "Artikelcode afdrukken",
// "Omschrijving + Artcode afdruk.").
enum Description { DescriptionOnly = 1, CodeOnly = 2, CodeAndDescription = 3 };

// The text of a document line. A weight line adds the count of its pieces: " (3 stuks)". With the code
// and the description, the code stands at its full width; `trimLeading` also trims the description's
// leading blanks (the delivery note does).
QString lineDescription(int choice, const QString& group, const QString& article, const QString& description,
                        bool weightLine = false, const Decimal& pieces = {}, bool trimLeading = false);
// The text of a composition line, each of its lines indented by two blanks per level.
QString componentDescription(int choice, const QString& group, const QString& article, const QString& description,
                             int level = 0);
// The text of the global-discount row: "Globale documentkorting,  5.00 %", French and English by language.
QString globalDiscountText(const QString& language, const Decimal& percentage);

// The VAT table as the layouts read it: rows of six columns (code, goods amount, taxable base, VAT, rate
// text, cash discount). Rows 1 to 5 hold the first five codes in the order met, row 6 the totals, rows 7
// and up any further codes; row 6 counts them all. Unused entries are empty text; with no codes at all
// the totals are 0.
using VatTableRow = std::array<Value, 6>;
std::vector<VatTableRow> vatTable(const VatSummary& summary);
// The second-currency table of the invoice prints: empty, with totals 0.
std::vector<VatTableRow> emptyVatTable();
// The table's rows that hold a code, in print order (1 to 5, then 7 and up).
std::vector<int> vatCodeRows(const std::vector<VatTableRow>& table);

// Builds the rows and the VAT summary of one document.
class PrintBuilder {
public:
    PrintBuilder(SummaryTerms terms, NewGroups rule, VatSummary::RateText rateText = vatCodeText);

    // A document line whose amount (totprijs) counts under its VAT code.
    void addLine(PrintRow row);
    // A row without amount (a component).
    void addComponent(PrintRow row);
    // Takes the discounts off and adds the global-discount row (with the document's currency and
    // customer's language) when any discount was given.
    void close(const QString& discountText, const QString& currency, const QString& language);

    [[nodiscard]] const VatSummary& summary() const { return summary_; }
    // Sorted by section and line code; a component after its line, the discount row last.
    [[nodiscard]] std::vector<PrintRow> rows() const;
    [[nodiscard]] Decimal totalDiscount() const { return summary_.totalGlobalDiscount(); }

private:
    VatSummary summary_;
    std::vector<PrintRow> rows_;
    bool closed_ = false;
};

// The print cursor over the rows, in their order: "FAKT"-style fields for invoices, "LVBON"-style for
// delivery notes.
enum class CursorKind { Invoice, DeliveryNote };
std::unique_ptr<data::Cursor> makeCursor(const std::vector<PrintRow>& rows, CursorKind kind, const QString& alias);

} // namespace orv::sales::print
