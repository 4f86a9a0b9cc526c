/*
 * Checks the money arithmetic of a document against figures worked out by hand, without a
 * database. The helpers build decimals from text rather than from floating point literals, and
 * lines from those decimals. The line tests cover the amount on the screen and the amount in
 * print, which round at different points. The VAT tests feed codes and amounts to a VatSummary
 * through add(), call close(), and only then read its groups and totals.
 */
#include "documents/figures.h"
#include "routines/prices.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::documents;

namespace {

Decimal d(const char* text)
{
    return Decimal::of(text);
}

// Stands in for the list of VAT codes. A code outside it gives a null string, and "E" gives a text
// without a percentage; both must end up as no VAT.
QString rates(const QString& code)
{
    if (code == QLatin1StringView("1"))
        return QStringLiteral("6.00 %");
    if (code == QLatin1StringView("2"))
        return QStringLiteral("12.00 %");
    if (code == QLatin1StringView("3"))
        return QStringLiteral("21.00 %");
    if (code == QLatin1StringView("E"))
        return QStringLiteral("IC Levering");
    return {};
}

LineFigures line(const char* quantity, const char* price, const char* discount = "0", const char* empties = "0",
                 const char* deposit = "0", const char* unit = "stuk")
{
    // The fields are filled by position, and their order differs from the parameters: empties come
    // second and the unit text stands before discount and deposit.
    return {d(quantity), d(empties), d(price), QString::fromLatin1(unit), d(discount), d(deposit)};
}

TEST(DocumentFigures, LineAmountOnTheScreen)
{
    routines::PriceSettings prices;
    EXPECT_EQ(screenLineAmount(prices, line("0", "12.50"), 2), d("12.50")); // quantity 0 counts as 1
    EXPECT_EQ(screenLineAmount(prices, line("3", "9.999", "10"), 2), d("27.00")); // 26.9973 rounded
    // Goods rounded, deposits not: 2 x 6 x 1.00 = 12.00 plus 2 x 6 x 0.105 = 1.26.
    EXPECT_EQ(screenLineAmount(prices, line("2", "1", "0", "6", "0.105"), 2), d("13.26"));
    // 3 x 10.40 = 31.20, which becomes 31 when no decimals are kept.
    EXPECT_EQ(screenLineAmount(prices, line("3", "10.40"), 0), d("31"));
    prices.aant = true; // a price per 10
    // The unit text is now the divisor: 25 x 8 / 10 = 20.00.
    EXPECT_EQ(screenLineAmount(prices, line("25", "8", "0", "0", "0", "10"), 2), d("20.00"));
}

TEST(DocumentFigures, LineAmountOfThePrint)
{
    routines::PriceSettings prices;
    prices.prtdec = 2;
    // Empties on: 2 x 6 x (1.00 + 0.10).
    const PrintedLine withEmpties = printedLine(prices, line("2", "1", "0", "6", "0.10"), true, 2);
    EXPECT_EQ(withEmpties.unitPrice, d("1.10"));
    EXPECT_EQ(withEmpties.amount, d("13.20"));
    // With empties off the 6 no longer multiplies, but the deposit stays in the unit price: 2 x
    // 1.10 = 2.20.
    EXPECT_EQ(printedLine(prices, line("2", "1", "0", "6", "0.10"), false, 2).amount, d("2.20"));
    EXPECT_EQ(printedLine(prices, line("0", "10"), true, 2).amount, d("10.00"));
    // The unit price is rounded to the print decimals before it is multiplied.
    EXPECT_EQ(printedLine(prices, line("3", "1.005", "0"), false, 2).amount, d("3.03"));
    // With equal currencies the lines keep the 3 decimals passed in; with different ones the total
    // gets 2, not the 1 passed in.
    EXPECT_EQ(printDecimals(QStringLiteral("EUR"), QStringLiteral("EUR"), 3, 1).lines, 3);
    EXPECT_EQ(printDecimals(QStringLiteral("USD"), QStringLiteral("EUR"), 3, 1).total, 2);
}

TEST(DocumentFigures, GlobalAndCashDiscountWithAndWithoutVatOnTheDiscountedAmount)
{
    // Both cases start from 100.00 - 10% = 90.00, with a cash discount of 2% = 1.80. VAT at 21% is
    // then 88.20 x 0.21 = 18.522, or 90.00 x 0.21 = 18.90.
    for (const auto& [vatOnDiscounted, vat, total] : std::initializer_list<std::tuple<bool, const char*, const char*>> {
             {true, "18.52", "108.52"}, {false, "18.90", "108.90"}}) {
        VatSummary s({.globalDiscount = d("10"), .cashDiscount = d("2"), .vatOnDiscounted = vatOnDiscounted}, rates);
        s.add(QStringLiteral("3"), d("100.00"));
        s.close();
        ASSERT_EQ(s.groups().size(), 1U);
        EXPECT_EQ(s.groups()[0].base, d("90.00"));
        EXPECT_EQ(s.groups()[0].vatBasis, vatOnDiscounted ? d("88.20") : d("90.00"));
        EXPECT_EQ(s.totalVat(), d(vat));
        EXPECT_EQ(s.totalIncl(), d(total)); // the cash discount lowers only the VAT basis
        EXPECT_EQ(s.totalCashDiscount(), d("1.80"));
    }
}

TEST(DocumentFigures, GroupsInTheOrderTheCodesAreMetAndRegimesWithoutVat)
{
    VatSummary s({}, rates);
    s.add(QStringLiteral("3"), d("10"));
    s.add(QStringLiteral("1"), d("20"));
    s.add(QStringLiteral("E"), d("50"));
    s.add(QStringLiteral("3"), d("5"));
    s.add(QStringLiteral("X"), d("1")); // not in the list: no rate text, no VAT
    s.close();
    ASSERT_EQ(s.groups().size(), 4U);
    EXPECT_EQ(s.groups()[0].code, QStringLiteral("3"));
    // The two lines under "3" share one group although others came between: (10 + 5) x 21% = 3.15.
    EXPECT_EQ(s.groups()[0].vat, d("3.15"));
    EXPECT_EQ(s.groups()[1].vat, d("1.20"));
    EXPECT_EQ(s.groups()[2].vat, d("0"));
    EXPECT_EQ(s.groups()[3].rateText, QString());
    EXPECT_EQ(s.totalExcl(), d("86"));
    EXPECT_EQ(s.totalVat(), d("4.35"));
}

TEST(DocumentFigures, FiscalRepresentationPutsEveryLineUnderBWithoutCashDiscount)
{
    // Codes "3" and "1" fall together under "B": 150 x 6% = 9.00. The rate text comes from
    // fiscalRate, since rates() knows no "B", and is padded to the width of a two-digit rate.
    VatSummary s({.fiscal = true, .fiscalRate = d("6"), .cashDiscount = d("2")}, rates);
    s.add(QStringLiteral("3"), d("100"));
    s.add(QStringLiteral("1"), d("50"));
    s.close();
    ASSERT_EQ(s.groups().size(), 1U);
    EXPECT_EQ(s.groups()[0].code, QStringLiteral("B"));
    EXPECT_EQ(s.groups()[0].rateText, QStringLiteral(" 6.00 %"));
    EXPECT_EQ(s.groups()[0].cashDiscount, d("0"));
    EXPECT_EQ(s.totalVat(), d("9.00"));

    // A line coded "B" without fiscal representation opens "B" at the fiscal rate, also without cash discount.
    VatSummary b({.fiscalRate = d("21"), .cashDiscount = d("2")}, rates);
    b.add(QStringLiteral("B"), d("100"));
    b.close();
    EXPECT_EQ(b.groups()[0].rateText, QStringLiteral("21.00 %"));
    EXPECT_EQ(b.totalVat(), d("21.00"));
}

TEST(DocumentFigures, ThePrintOpensNoGroupForALineOfZero)
{
    VatSummary s({.globalDiscount = d("5")}, rates, NewGroups::SkipZeroAmount);
    s.add(QStringLiteral("3"), d("100.00"));
    s.add(QStringLiteral("2"), d("0")); // a free text line
    s.add(QStringLiteral("1"), d("50.00"));
    s.close();
    ASSERT_EQ(s.groups().size(), 2U);
    EXPECT_EQ(s.groups()[0].globalDiscount, d("5.00"));
    // Index 1 is code "1", because the zero line under "2" opened no group: 5% of 50.00 = 2.50.
    EXPECT_EQ(s.groups()[1].globalDiscount, d("2.50"));
    EXPECT_EQ(s.groups()[1].base, d("47.50"));
    EXPECT_EQ(s.totalGlobalDiscount(), d("7.50"));
}

TEST(DocumentFigures, ManyCodesKeepEveryAmount)
{
    VatSummary s({}, rates);
    // More codes than rates() knows: the last four have no rate text, yet their amounts must still
    // count in the total.
    const char* codes[] = {"1", "2", "3", "E", "N", "M", "L", "X"};
    for (const char* c : codes)
        s.add(QString::fromLatin1(c), d("10"));
    s.close();
    EXPECT_EQ(s.groups().size(), 8U);
    EXPECT_EQ(s.totalExcl(), d("80"));
}

TEST(DocumentFigures, WholeUnitsForBef)
{
    EXPECT_EQ(screenDecimals(QStringLiteral("BEF")), 0);
    EXPECT_EQ(screenDecimals(QStringLiteral("EUR")), 2);
    EXPECT_EQ(screenDecimals(QString()), 2);
    VatSummary s({.decimals = 0}, rates);
    s.add(QStringLiteral("3"), d("1003"));
    s.close();
    EXPECT_EQ(s.totalVat(), d("211")); // 210.63
    // The rate is read back from the text; a text without a number gives 0.
    EXPECT_EQ(rateOfText(QStringLiteral("21.00 %")), d("21"));
    EXPECT_EQ(rateOfText(QStringLiteral("IC Levering")), d("0"));
}

} // namespace
