#include "platform/base/decimal.h"
#include "platform/base/error.h"

#include <gtest/gtest.h>
#include <limits>

using orv::Decimal;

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
    EXPECT_EQ(Decimal::fromScaled(std::numeric_limits<long long>::min(), 0).toString(),
              QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(Decimal::fromScaled(7, 40).toString(), QStringLiteral("0.0000000000000000000000000000000000000007"));
    EXPECT_EQ(Decimal::fromScaled(150, 2) + Decimal::of("0.5"), Decimal(2));
    EXPECT_EQ(Decimal::of("1.50").scale(), 1);
    for (const char* bad : {"", "abc", "1.2.3", "1,5", "--1", "1e"})
        EXPECT_FALSE(Decimal::parse(std::string_view(bad))) << bad;
}
