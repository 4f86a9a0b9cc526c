// Numbers on a page as their picture shows them.
#include "platform/report/format.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::report;

// A picture is written with commas for groups and a point for decimals, while the page shows them
// the other way round. Rounding can carry through every digit: -9.995 with two decimals becomes
// -10,00.
TEST(Format, ANumberIsRoundedHalfAwayFromZeroAndShownAsItsPictureAsks)
{
    const struct {
        const char* number;
        const char* picture;
        const char* shown;
    } cases[] = {
        {"1234.565", "#,##0.00", "1.234,57"},
        {"-1234.565", "#,##0.00", "-1.234,57"},
        {"-9.995", "0.00", "-10,00"},
        {"99999.995", "#,##0.00", "100.000,00"},
        {"-0.004", "0.00", "0,00"}, // rounds to zero: no sign
        {"0.5", "#.##", ",5"},
        {"0", "#.##", "0"},
        {"12", "0.0 %", "12,0 %"},
        {"1234567.891", "€ #,##0.00", "€ 1.234.567,89"},
        {"42", "0000", "0042"},
        {"7.25", "0", "7"},
        {"0.000000000000001", "0.000000000000000", "0,000000000000001"},
        {"123456789012345678.5", "0.00", "123456789012345678,50"}, // too long for a whole number of cents
        {"-123456789012345678.455", "#,##0.00", "-123.456.789.012.345.678,46"},
    };
    // Numbers are given as text so that a half is exactly a half; 1234.565 has no exact binary
    // floating-point value, and its rounding could then tip either way.
    for (const auto& c : cases)
        EXPECT_EQ(formatValue(Value(Decimal::of(c.number)), QString::fromUtf8(c.picture)), QString::fromUtf8(c.shown))
            << c.number << " " << c.picture;
}
