/*
 * Pins down how texts, field values and dates are converted and ordered. Texts compare bytewise in
 * UTF-8 with trailing blanks ignored, and Value follows the same rule for blanks. An empty date is
 * a value of its own that sorts before real ones. The date functions get the current year as an
 * argument, so the results do not depend on the day the tests run.
 */
#include "platform/base/date.h"
#include "platform/base/text.h"
#include "platform/base/value.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(Text, Cp1252RoundTripAndUpper)
{
    const QString s = QStringLiteral("Café € Œuvre ÿ");
    EXPECT_EQ(text::fromCp1252(text::toCp1252(s)), s);
    EXPECT_EQ(text::toCp1252(QStringLiteral("€")), QByteArray("\x80"));
    // ß stays one character, where QString::toUpper would make it SS and lengthen the text.
    EXPECT_EQ(text::upper(QStringLiteral("café œ ÿ ß")), QStringLiteral("CAFÉ Œ Ÿ ß"));
    EXPECT_FALSE(text::isCp1252(QStringLiteral("日本")));
}

TEST(Text, PaddedComparisonIgnoresTrailingBlanks)
{
    EXPECT_EQ(text::comparePadded(QStringLiteral("abc"), QStringLiteral("abc   ")), 0);
    EXPECT_LT(text::comparePadded(QStringLiteral("ab"), QStringLiteral("abc")), 0);
    EXPECT_LT(text::comparePadded(QStringLiteral("Z"), QStringLiteral("a")), 0);
    // Bytewise in UTF-8, as stored texts are ordered: accents after every plain letter, a character beyond
    // the first 65,536 after all of those below it, a blank before anything but control characters.
    const struct {
        QString a, b;
        // Exactly -1 or 1, as the loop tests for equality and negates it for the swapped pair.
        // U+1F600 starts with 0xF0 in UTF-8 and follows U+FFFD, which starts with 0xEF; by UTF-16
        // units (0xD83D) it would come first. "a\tb" precedes "a" because the shorter text counts
        // as filled with blanks, and a tab is below a blank.
        int order;
    } cases[] = {
        {QStringLiteral("café"), QStringLiteral("cafz"), 1},
        {QStringLiteral("é"), QStringLiteral("\uFFFD"), -1},
        {QStringLiteral("\U0001F600"), QStringLiteral("\uFFFD"), 1},
        {QStringLiteral("\U0001F600 "), QStringLiteral("\U0001F601"), -1},
        {QStringLiteral("a\tb"), QStringLiteral("a"), -1},
        {QStringLiteral("a\U0001F600"), QStringLiteral("a  "), 1},
        {QStringLiteral("Ab "), QStringLiteral("Ab\u00A0"), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::comparePadded(c.a, c.b), c.order) << c.a.toStdString() << " / " << c.b.toStdString();
        EXPECT_EQ(text::comparePadded(c.b, c.a), -c.order) << c.b.toStdString() << " / " << c.a.toStdString();
    }
    // A text longer than the width is cut, not left whole.
    EXPECT_EQ(text::padRight(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(text::padLeft(QStringLiteral("7"), 3), QStringLiteral("  7"));
}

TEST(Text, AMaskPutsInItsFixedCharactersAndUpperCase)
{
    const struct {
        const char* typed;
        // Compared up to the ten characters of the mask. Short input is filled with blanks, but
        // empty input stays empty; in "kk 02 02009" the final 9 has no place left and is dropped.
        const char* stored;
    } cases[] = {
        {"ds010100", "DS 01 0100"},
        {"DS 01 0100", "DS 01 0100"},
        {"ds 010100", "DS 01 0100"},
        {"ab", "AB         "},
        {"", ""},
        {"kk 02 02009", "KK 02 0200"},
        {"é", "É          "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::throughMask(QStringLiteral("!! !! !!!!"), QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.stored).left(10))
            << c.typed;
}

TEST(Value, BlanksAndOrdering)
{
    EXPECT_TRUE(Value(QStringLiteral("   ")).isEmpty());
    EXPECT_TRUE(Value(QDate()).isEmpty());
    EXPECT_LT(Value(QDate()), Value(QDate(1900, 1, 1)));
    EXPECT_EQ(Value(QDate()), Value(QDate()));
    EXPECT_LT(Value(QDate(2026, 12, 31)), Value(QDate(2027, 1, 1)));
    EXPECT_GT(Value(QDate(2027, 1, 2)), Value(QDate(2027, 1, 1)));
    // A day and a moment compare as the day's midnight.
    EXPECT_EQ(Value(QDate(2027, 1, 1)), Value(QDateTime(QDate(2027, 1, 1), QTime(0, 0))));
    EXPECT_LT(Value(QDate(2027, 1, 1)), Value(QDateTime(QDate(2027, 1, 1), QTime(0, 1))));
    EXPECT_LT(Value(QDate()), Value(QDateTime(QDate(1900, 1, 1), QTime(0, 0))));
    EXPECT_EQ(Value(Decimal::of("1.50")), Value(Decimal::of("1.5")));
    EXPECT_EQ(Value::memo(QStringLiteral("x")), Value(QStringLiteral("x ")));
    // An empty value still knows its type.
    EXPECT_EQ(Value::blank(ValueType::Number).type(), ValueType::Number);
}

TEST(Dates, TwoDigitYearWindow)
{
    // Between current year - 79 and current year + 20.
    EXPECT_EQ(dates::expandYear(26, 2026), 2026);
    // 2026 + 20 = 2046 is the last year of the window; 47 would be 2047, so it falls back a
    // century to 1947, which is 2026 - 79.
    EXPECT_EQ(dates::expandYear(46, 2026), 2046);
    EXPECT_EQ(dates::expandYear(47, 2026), 1947);
    EXPECT_EQ(dates::expandYear(99, 2026), 1999);
    EXPECT_EQ(dates::fromDmy(QStringLiteral("28/12/26"), 2026), QDate(2026, 12, 28));
    // An impossible day gives an invalid date and does not roll over into March.
    EXPECT_FALSE(dates::fromDmy(QStringLiteral("31/02/2026"), 2026).isValid());
    EXPECT_EQ(dates::lastOfMonth(2028, 2), QDate(2028, 2, 29));
}
