// The arithmetic of a document's totals, without widgets: the figures of a stored line, the amount of a
// line, and the VAT summary with its global and cash discounts.
//
// Three places add up a document: the closing page of the invoice form, the invoice and delivery-note
// prints, and the bookkeeping transfer. They agree on the summary's discount steps but not on every
// detail, and each keeps its own:
//
//   - the screen rounds the discounted goods amount of a line and adds the empties deposit unrounded and
//     undiscounted, always multiplying by the empties count; the print and the transfer first round the
//     unit price to the print decimals (`ms_prtdec`), add the deposit to it before the discount and the
//     unit division, and count the empties only with the empties setting on (`screenLineAmount` against
//     `printedLine`);
//   - the screen and the transfer round a "BEF" currency to whole units and every other to cents; the
//     print takes the firm's print decimals (`ms_prtdechoofd`, `ms_prtdectot`) for the firm's own currency
//     and cents for others (`screenDecimals`, `PrintDecimals`);
//   - the transfer takes no global discount off returnable empties (code "L") and, with VAT on the
//     discounted amount, no cash discount off them either; with prices including VAT (`ms_fakinc`) it takes
//     the VAT out of the line amounts, which the screen and the print do not;
//   - the screen opens a VAT group for every code met, the print not for a line of amount 0
//     (`NewGroups`), the transfer not for a run of lines summing to 0; the totals are the same.
//
//     documents::VatSummary summary(terms, rateText);
//     for (const data::Record& line : storedLines)
//         summary.add(textOf(line, fields.vat), documents::screenLineAmount(prices, figuresOf(line, fields),
//         decimals));
//     summary.close();
//     summary.totalIncl();
#pragma once

#include "documents/fields.h"
#include "platform/base/decimal.h"

#include <QString>
#include <functional>
#include <vector>

namespace orv::routines {
struct PriceSettings;
}

namespace orv::documents {

// The figures of one document line that its amount is made of.
struct LineFigures {
    Decimal quantity; // df_aant, dl_aant: 0 counts as 1
    Decimal empties; // df_alg: the number of empties, 0 counts as 1
    Decimal price; // df_vkp: the unit sale price in the document's currency
    QString unit; // df_vke: a numeric sales unit divides the price when prices per unit are on
    Decimal discount; // df_kort: the line discount percentage
    Decimal deposit; // df_blg: the deposit of one empty
};

// The figures of a stored line (a row of the line table, or of a query over it with the same fields).
[[nodiscard]] LineFigures figuresOf(const data::Record& line, const LineFields& fields);

// Decimals of the screen's amounts: whole units for a currency abbreviated "BEF", else two, also for a
// currency that is not found.
int screenDecimals(const QString& abbreviation);

// The goods of the line's quantity (its empties count aside) after the line discount, rounded: what the
// intrastat declaration counts.
Decimal goodsAmount(const routines::PriceSettings& prices, const LineFigures& line, int decimals);

// The line's amount on the invoice's closing page: the goods after the line discount, rounded, plus the
// deposits, not rounded.
Decimal screenLineAmount(const routines::PriceSettings& prices, const LineFigures& line, int decimals);

// The line as the prints and the transfer count it.
struct PrintedLine {
    Decimal unitPrice; // the sale price rounded to the print decimals, plus the deposit of one empty
    Decimal amount; // quantity x unit price (x empties), less the line discount, rounded
};

PrintedLine printedLine(const routines::PriceSettings& prices, const LineFigures& line, bool emptiesOn,
                        int lineDecimals);

// The decimals the prints use for line amounts and for the totals.
struct PrintDecimals {
    int lines = 2;
    int total = 2;
};

// The firm's own currency gets the print decimals of the settings (`ms_prtdechoofd`, `ms_prtdectot`);
// every other currency, and one that is not found, two.
PrintDecimals printDecimals(const QString& abbreviation, const QString& firmCurrency, int lineDecimals,
                            int totalDecimals);

// The rate of fiscal representation as the summary shows it: "99.99 %".
QString fiscalRateText(const Decimal& rate);

// The number at the start of a rate text ("21.00 %" gives 21); 0 for a regime's name.
Decimal rateOfText(const QString& rateText);

// The text of a VAT code in the shared VAT list (`tbtw`): its rate as "21.00 %", a regime's name, or
// empty for a code that is not in the list.
QString vatCodeText(const QString& code);

// One VAT code of the summary.
struct VatGroup {
    QString code; // "B" under fiscal representation
    Decimal base; // the line amounts of the code, less the global discount
    Decimal vatBasis; // the base, less the cash discount when VAT is due on the discounted amount
    Decimal vat;
    QString rateText;
    Decimal cashDiscount;
    Decimal globalDiscount; // taken off the base
};

// What the document's header says about its VAT and discounts.
struct SummaryTerms {
    bool fiscal = false; // hf_fisk: every line under code "B"
    Decimal fiscalRate; // hf_fiskbtw
    Decimal globalDiscount; // hf_glkort, a percentage
    Decimal cashDiscount; // hf_kkon, a percentage
    bool vatOnDiscounted = false; // ms_btwber: VAT on the amount less the cash discount
    int decimals = 2; // every rounding of the summary
};

// When a line opens a group for a code that has none yet.
enum class NewGroups {
    Always, // the closing page: every code met has its group
    SkipZeroAmount, // the invoice prints: a line of amount 0 opens no group, except under code "B"
    SkipBlankZero, // the delivery-note print: only a line without a code and of amount 0 opens no group
};

// The summary of a document: one group per VAT code, in the order the codes are first met. The groups
// are not limited in number: a document with many codes keeps every amount.
class VatSummary {
public:
    using RateText = std::function<QString(const QString& code)>;

    explicit VatSummary(SummaryTerms terms, RateText rateText = vatCodeText, NewGroups rule = NewGroups::Always);

    // A line's amount under its VAT code.
    void add(const QString& vatCode, const Decimal& amount);
    // Takes the discounts off and computes the VAT of every group. Call once, after the last line.
    void close();

    [[nodiscard]] const std::vector<VatGroup>& groups() const { return groups_; }
    [[nodiscard]] Decimal totalExcl() const; // sum of the bases
    [[nodiscard]] Decimal totalVatBasis() const;
    [[nodiscard]] Decimal totalVat() const;
    [[nodiscard]] Decimal totalIncl() const { return totalExcl() + totalVat(); }
    [[nodiscard]] Decimal totalCashDiscount() const;
    [[nodiscard]] Decimal totalGlobalDiscount() const;

private:
    VatGroup* group(const QString& code);

    SummaryTerms terms_;
    RateText rateText_;
    NewGroups rule_;
    std::vector<VatGroup> groups_;
    bool closed_ = false;
};

} // namespace orv::documents
