#include "quotes/pricing.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::quotes;

namespace {

Decimal d(const char* t)
{
    return Decimal::of(t);
}

// 10.00 material at 25 %, 2.00 accessories at 10 %, 6 minutes of labour at 20 %; 30 an hour and 25 km at 0.40.
LineCosts handLine(const char* quantity)
{
    return {d("10"), d("2"), d("6"), d("25"), d("10"), d("20"), d(quantity)};
}

const QuoteRates handRates {d("30"), d("0.40"), d("25")};

TEST(QuotePricing, TheScreenRoundsEachPartToCents)
{
    EXPECT_EQ(handRates.labourRate(), d("50"));
    const ScreenPrice p = screenPrice(handLine("3"), handRates);
    EXPECT_EQ(p.material, d("12.50"));
    EXPECT_EQ(p.accessories, d("2.20"));
    EXPECT_EQ(p.labour, d("6.00"));
    EXPECT_EQ(p.unit, d("20.70"));
    EXPECT_EQ(p.amount, d("62.10"));

    // Half a cent goes up: 1.234 + 10 % is 1.3574.
    const LineCosts small {d("1.234"), {}, {}, d("10"), {}, {}, d("1")};
    EXPECT_EQ(screenPrice(small, handRates).material, d("1.36"));
    // No quantity, no amount; the unit price stays.
    EXPECT_EQ(screenPrice(handLine("0"), handRates).amount, d("0"));
    EXPECT_EQ(screenPrice(handLine("0"), handRates).unit, d("20.70"));
    // The distance is read on every price: a site further off costs more labour.
    EXPECT_EQ(screenPrice(handLine("1"), {d("30"), d("0.40"), d("50")}).labour, d("8.40"));
}

TEST(QuotePricing, ThePrintRoundsToTheHeaderDecimalsFirst)
{
    struct Case {
        int header, line;
        const char* quantity;
        const char* unit;
        const char* total;
    };
    for (const Case& c :
         {Case {0, 2, "3", "21", "63"}, Case {2, 2, "3", "20.70", "62.10"}, Case {2, 2, "0", "20.70", "20.70"}}) {
        SCOPED_TRACE(testing::Message() << c.header << '/' << c.line << " x " << c.quantity);
        const Decimal unit = printedUnitPrice(handLine(c.quantity), handRates, c.header, c.line);
        EXPECT_EQ(unit, d(c.unit));
        EXPECT_EQ(printedLineTotal(d(c.quantity), unit, c.header), d(c.total));
    }
}

} // namespace
