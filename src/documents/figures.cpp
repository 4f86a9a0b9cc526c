/*
 * Turns stored line figures into line amounts and adds these up into VAT groups with their
 * discounts. figuresOf reads a line once, and either screenLineAmount or printedLine makes its
 * amount, which the caller passes to VatSummary::add. After the last line, close takes off the
 * discounts and works out the VAT from the rate text of the group. Before close, totalExcl is the
 * plain sum of the lines and the VAT and discount totals are zero.
 */
#include "documents/figures.h"

#include "routines/prices.h"
#include "routines/records.h"
#include "session/codelists.h"

namespace orv::documents {

namespace {

const QString fiscalCode = QStringLiteral("B");

} // namespace

LineFigures figuresOf(const data::Record& line, const LineFields& f)
{
    LineFigures out;
    out.quantity = numberOf(line, f.quantity);
    out.empties = numberOf(line, f.emptiesCount);
    out.price = numberOf(line, f.salePrice);
    out.unit = textOf(line, f.unit);
    out.discount = numberOf(line, f.discount);
    out.deposit = numberOf(line, f.emptiesPrice);
    return out;
}

int screenDecimals(const QString& abbreviation)
{
    return abbreviation.trimmed() == QLatin1StringView("BEF") ? 0 : 2;
}

Decimal goodsAmount(const routines::PriceSettings& prices, const LineFigures& line, int decimals)
{
    return routines::MinPercent(routines::ZeroIsOne(line.quantity) * routines::PrEH(prices, line.price, line.unit),
                                line.discount)
        .round(decimals);
}

Decimal screenLineAmount(const routines::PriceSettings& prices, const LineFigures& line, int decimals)
{
    // Quantity 2, empties 3, price 10, discount 10 % and deposit 0.50, without a dividing unit:
    // the count is 6, the goods 60 less 6 is 54, and the deposits add 3, giving 57.
    const Decimal count = routines::ZeroIsOne(line.quantity) * routines::ZeroIsOne(line.empties);
    const Decimal goods
        = routines::MinPercent(count * routines::PrEH(prices, line.price, line.unit), line.discount).round(decimals);
    return goods + count * line.deposit;
}

PrintedLine printedLine(const routines::PriceSettings& prices, const LineFigures& line, bool emptiesOn,
                        int lineDecimals)
{
    PrintedLine printed;
    // The deposit joins the price before the discount, so the same line gives 6 x 10.50 = 63, less
    // 10 % = 56.70, against 57 on the screen.
    printed.unitPrice = line.price.round(prices.prtdec) + line.deposit;
    Decimal count = routines::ZeroIsOne(line.quantity);
    if (emptiesOn)
        count = count * routines::ZeroIsOne(line.empties);
    printed.amount = routines::MinPercent(count * routines::PrEH(prices, printed.unitPrice, line.unit), line.discount)
                         .round(lineDecimals);
    return printed;
}

PrintDecimals printDecimals(const QString& abbreviation, const QString& firmCurrency, int lineDecimals,
                            int totalDecimals)
{
    // A blank abbreviation must not match a blank firm currency, so it falls through to two
    // decimals.
    if (!abbreviation.trimmed().isEmpty() && abbreviation.trimmed() == firmCurrency.trimmed())
        return {lineDecimals, totalDecimals};
    return {};
}

QString fiscalRateText(const Decimal& rate)
{
    // The width of 5 keeps rates aligned: 6 gives " 6.00 %". rateOfText trims the leading blank
    // again.
    return QStringLiteral("%1 %").arg(rate.toString(2), 5);
}

Decimal rateOfText(const QString& rateText)
{
    const QString s = rateText.trimmed();
    qsizetype end = 0;
    bool point = false;
    // The scan stops at a second point or any other character, so a text that starts with a letter
    // leaves nothing to parse and gives 0.
    while (end < s.size() && (s.at(end).isDigit() || (s.at(end) == QLatin1Char('.') && !point))) {
        point = point || s.at(end) == QLatin1Char('.');
        ++end;
    }
    return Decimal::parse(s.left(end)).value_or(Decimal());
}

QString vatCodeText(const QString& code)
{
    return session::lists().tbtw.text(code).trimmed();
}

VatSummary::VatSummary(SummaryTerms terms, RateText rateText, NewGroups rule)
    : terms_(std::move(terms)), rateText_(std::move(rateText)), rule_(rule)
{ }

// Codes are compared exactly, blanks included. The pointer goes into groups_ and is good only
// until the next push_back.
VatGroup* VatSummary::group(const QString& code)
{
    for (VatGroup& g : groups_)
        if (g.code == code)
            return &g;
    return nullptr;
}

void VatSummary::add(const QString& vatCode, const Decimal& amount)
{
    const QString code = terms_.fiscal ? fiscalCode : vatCode;
    // An existing group is looked for first, so the zero-amount rules below only decide whether a
    // new group opens.
    if (VatGroup* g = group(code)) {
        g->base += amount;
        return;
    }
    const bool fiscal = code == fiscalCode;
    if (!fiscal && rule_ == NewGroups::SkipZeroAmount && amount.isZero())
        return;
    if (rule_ == NewGroups::SkipBlankZero && code.trimmed().isEmpty() && amount.isZero())
        return;
    VatGroup g;
    g.code = code;
    g.base = amount;
    g.rateText = fiscal ? fiscalRateText(terms_.fiscalRate) : rateText_(code);
    groups_.push_back(std::move(g));
}

void VatSummary::close()
{
    // A second pass would take the global discount off the already reduced bases.
    if (closed_)
        return;
    closed_ = true;
    const int d = terms_.decimals;
    for (VatGroup& g : groups_) {
        // With base 1000, global discount 10 %, cash discount 2 % and VAT on the discounted amount
        // at 21 %: the base becomes 900, the cash discount 18, the basis 882 and the VAT 185.22.
        if (terms_.globalDiscount > Decimal()) {
            g.globalDiscount = (g.base * terms_.globalDiscount / Decimal(100)).round(d);
            g.base -= g.globalDiscount;
        }
        // Code "B" keeps a cash discount of zero, so its VAT basis is the whole base even when VAT
        // is due on the discounted amount.
        if (g.code != fiscalCode && !terms_.fiscal)
            g.cashDiscount = (g.base * terms_.cashDiscount / Decimal(100)).round(d);
        g.vatBasis = terms_.vatOnDiscounted ? g.base - g.cashDiscount : g.base;
        g.vat = (g.vatBasis * rateOfText(g.rateText) / Decimal(100)).round(d);
    }
}

Decimal VatSummary::totalExcl() const
{
    Decimal sum;
    for (const VatGroup& g : groups_)
        sum += g.base;
    return sum;
}

Decimal VatSummary::totalVatBasis() const
{
    Decimal sum;
    for (const VatGroup& g : groups_)
        sum += g.vatBasis;
    return sum;
}

Decimal VatSummary::totalVat() const
{
    Decimal sum;
    for (const VatGroup& g : groups_)
        sum += g.vat;
    return sum;
}

Decimal VatSummary::totalCashDiscount() const
{
    Decimal sum;
    for (const VatGroup& g : groups_)
        sum += g.cashDiscount;
    return sum;
}

Decimal VatSummary::totalGlobalDiscount() const
{
    Decimal sum;
    for (const VatGroup& g : groups_)
        sum += g.globalDiscount;
    return sum;
}

} // namespace orv::documents
