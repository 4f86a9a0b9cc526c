/*
 * Checks that Decimal calculates without binary rounding error: texts, sums and products are
 * compared with literal results. Most checks run through tables that pair an input with its
 * expected result and print the input on failure, so that a failing row names itself. Rounding
 * must go half away from zero alike in round, toString and the scaled integers. The tests share no
 * state and may run in any order.
 */
#include "platform/base/decimal.h"
#include "platform/base/error.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>

using orv::Decimal;

// The ties are read from text because a double cannot hold 1.005: it lies just below the tie and
// would give 1.00. The carry in 99.995 runs through every digit to 100.00.
TEST(Decimal, RoundsHalfAwayFromZero)
{
    struct Case {
        const char* in;
        int decimals;
        const char* out;
    } cases[] = {{"1.005", 2, "1.01"}, {"-2.5", 0, "-3"},      {"2.5", 0, "3"},         {"-1.005", 2, "-1.01"},
                 {"0.125", 2, "0.13"}, {"1.2345", 3, "1.235"}, {"99.995", 2, "100.00"}, {"0.004", 2, "0.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(Decimal::of(c.in).toString(c.decimals), QString::fromLatin1(c.out)) << c.in;
    EXPECT_EQ(Decimal::of("1.005").round(2), Decimal::of("1.01"));
}

TEST(Decimal, ArithmeticIsExact)
{
    EXPECT_EQ(Decimal::of("0.1") + Decimal::of("0.2"), Decimal::of("0.3"));
    EXPECT_EQ((Decimal::of("19.99") * 3).toString(), QStringLiteral("59.97"));
    // A third has no finite decimal form, so the quotient is rounded before it is compared.
    EXPECT_EQ((Decimal(100) / 3).round(4).toString(), QStringLiteral("33.3333"));
    EXPECT_EQ((Decimal(1) - Decimal::of("1.000")).sign(), 0);
    EXPECT_THROW(Decimal(1) / Decimal(0), orv::Error);
}

TEST(Decimal, TextAndScaledForms)
{
    EXPECT_EQ(Decimal::of("1.50").toString(), QStringLiteral("1.5"));
    EXPECT_EQ(Decimal::of("1e3").toString(), QStringLiteral("1000"));
    EXPECT_EQ(Decimal::of("-0.0").toString(), QStringLiteral("0"));
    EXPECT_EQ(Decimal::of("0.001").toString(), QStringLiteral("0.001"));
    EXPECT_EQ(Decimal::of("12.345").toScaled(2), 1235);
    EXPECT_EQ(Decimal::of("-12.345").toScaled(2), -1235);
    EXPECT_EQ(Decimal::fromScaled(-1235, 2).toString(), QStringLiteral("-12.35"));
    EXPECT_EQ(Decimal::fromScaled(0, 4), Decimal());
    // The lowest long long has no positive counterpart in its own type, so its sign cannot simply
    // be flipped before printing.
    EXPECT_EQ(Decimal::fromScaled(std::numeric_limits<long long>::min(), 0).toString(),
              QStringLiteral("-9223372036854775808"));
    // A 64-bit word holds powers of ten up to 10^19 only, so 40 decimals must be handled without
    // one.
    EXPECT_EQ(Decimal::fromScaled(7, 40).toString(), QStringLiteral("0.0000000000000000000000000000000000000007"));
    EXPECT_EQ(Decimal::fromScaled(150, 2) + Decimal::of("0.5"), Decimal(2));
    EXPECT_EQ(Decimal::of("1.50").scale(), 1);
    for (const char* bad : {"", "abc", "1.2.3", "1,5", "--1", "1e"})
        EXPECT_FALSE(Decimal::parse(std::string_view(bad))) << bad;
}

// Small coefficients are scaled and multiplied in words, the others by the library: both give the same numbers.
TEST(Decimal, ScalingAndMultiplyingGiveTheSameOnEitherSideOfAWord)
{
    struct Scaled {
        const char* in;
        int decimals;
        // Empty when the scaled number falls outside long long: 9223372036854775807 fits, one more
        // does not. Negative decimals round to the left of the point: 125 at -1 is 12.5 tens and
        // gives 13.
        std::optional<long long> out;
    } scaled[] = {{"12.345", 2, 1235},
                  {"-12.345", 2, -1235},
                  {"0.005", 2, 1},
                  {"-0.005", 2, -1},
                  {"0.0049", 2, 0},
                  {"-0.0", 2, 0},
                  {"1e3", 0, 1000},
                  {"125", -1, 13},
                  {"124", -1, 12},
                  {"9223372036854775807", 0, std::numeric_limits<long long>::max()},
                  {"-9223372036854775808", 0, std::numeric_limits<long long>::min()},
                  {"9223372036854775808", 0, std::nullopt},
                  {"1e20", 0, std::nullopt},
                  {"0.000000000000000000000001", 2, 0},
                  {"18446744073709551616.5", 0, std::nullopt}};
    // 18446744073709551616.5 is 2^64 and a half: its whole part cut to 64 bits would be 0, so it
    // must come back empty, not as a small number.
    for (const auto& c : scaled)
        EXPECT_EQ(Decimal::of(c.in).toScaledIfFits(c.decimals), c.out) << c.in;
    EXPECT_EQ((Decimal(1) / 3).toScaledIfFits(4), 3333);
    EXPECT_THROW((void)Decimal::of("1e20").toScaled(0), orv::Error);

    // 72057594037927935 is 2^56 - 1: each factor fits a word, but the square needs 112 bits. In
    // the last row the first factor is already too large for a word.
    struct Product {
        const char* a;
        const char* b;
        const char* out;
    } products[] = {{"19.99", "3", "59.97"},
                    {"-1.5", "2", "-3"},
                    {"-1.5", "-2", "3"},
                    {"1.25", "0.2", "0.25"},
                    {"0", "-5", "0"},
                    {"72057594037927935", "72057594037927935", "5192296858534827484415308253364225"},
                    {"123456789012345678", "1000", "123456789012345678000"},
                    {"99999999999999999999", "0.01", "999999999999999999.99"}};
    for (const auto& c : products) {
        const Decimal product = Decimal::of(c.a) * Decimal::of(c.b);
        EXPECT_EQ(product.toString(), QString::fromLatin1(c.out)) << c.a << " * " << c.b;
        // The value is compared besides the text: 1.25 * 0.2 is 0.250 when multiplied digit by
        // digit, and must equal 0.25.
        EXPECT_EQ(product, Decimal::of(c.out)) << c.a << " * " << c.b;
    }
    EXPECT_EQ((Decimal::of("-0.5") * Decimal(0)).sign(), 0);
    EXPECT_EQ((Decimal::of("1.5") * 2 + Decimal::of("0.25")).toString(2), QStringLiteral("3.25"));
}
