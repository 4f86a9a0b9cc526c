/*
 * Feeds the text routines known input and compares the result: numbers to text and back, masks,
 * character filters, pattern and term matching, reshaping, and splitting into lines and words.
 * Literals go through s() and d(), which turn them into the QString and Decimal the routines take.
 * Most tests loop over a local table of cases with EXPECT_EQ and stream the input into the
 * message, so a failing row is named and the rows after it still run. The tests share no fixture;
 * Copie remembers earlier calls, so its test resets it first.
 */
#include "routines/text.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::routines;

namespace {

QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
// Starts from text rather than a double, so a case such as 1.005 is not first bent to the nearest
// binary fraction.
Decimal d(const char* text)
{
    return Decimal::of(text);
}

} // namespace

TEST(TextNumbers, xSTRWritesAtMostEightDecimalsAndPadsToTheAskedOnes)
{
    struct Case {
        const char* number;
        std::optional<int> decimals;
        const char* sign;
        const char* expected;
    };
    // The decimals are a minimum for padding, never a cut: 12.5 with 2 gives 12.50, but 0.125 with
    // 2 and 2.5 with 0 stay whole. Past eight decimals the number is rounded, so -0.000000001
    // becomes zero and must lose its minus. An empty sign gives a point.
    const Case cases[] = {
        {"12.5", {}, "", "12.5"},
        {"12.5", 2, "", "12.50"},
        {"12", 2, ",", "12,00"},
        {"0.125", 2, "", "0.125"},
        {"100", {}, "", "100"},
        {"0", {}, "", "0"},
        {"-12.5", {}, "", "-12.5"},
        {"2.5", 0, "", "2.5"},
        {"0.123456789", {}, "", "0.12345679"},
        {"-0.000000001", {}, "", "0"},
        {"1234567.5", 1, ",", "1234567,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xSTR(d(c.number), c.decimals, s(c.sign)), s(c.expected)) << c.number;
    EXPECT_EQ(xSTR(Decimal(1) / Decimal(3)), s("0.33333333"));
}

TEST(TextNumbers, xVALReadsThousandsAndDecimalSignsAndStopsAtTheFirstStranger)
{
    struct Case {
        const char* text;
        const char* sign;
        const char* expected;
    };
    // The sign names the decimal character, and the other one of point and comma is then skipped
    // as thousands. With an empty sign the point is decimal and a comma ends the number, so "12,5"
    // gives 12. A second decimal sign also ends it: "1,5,7" gives 1.5. Text without leading digits
    // gives 0.
    const Case cases[] = {
        {"1.234,56", ",", "1234.56"},
        {"1,234.56", ".", "1234.56"},
        {"12abc", "", "12"},
        {"  -3.5 kg", "", "-3.5"},
        {"12,5", "", "12"},
        {"1,5,7", ",", "1.5"},
        {"abc", "", "0"},
        {"", ",", "0"},
        {"+7", "", "7"},
        {"1.2.3", "", "1.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xVAL(s(c.text), s(c.sign)), d(c.expected)) << c.text;
    // The third argument rounds the result, halves upwards: 1.005 becomes 1.01. A double would
    // hold slightly less than 1.005 and end at 1.00.
    EXPECT_EQ(xVAL(s("1,005"), s(","), 2), d("1.01"));
}

TEST(TextNumbers, IsNumberAcceptsDigitRunsAndShortNegativeNumbersOnly)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Leading zeros do not count towards the limit of a positive number: 00000000001 passes with
    // eleven digits, 12345678901 does not. After a minus at most nine digits pass and the first
    // may not be zero. 9999999999 passes although it overflows a 32-bit int, so a true result does
    // not promise that the number fits one.
    const Case cases[] = {
        {"0012", true},         {"-12", true},        {"12.0", false},
        {"+12", false},         {"-012", false},      {"", false},
        {"   ", false},         {" 123 ", true},      {"00000000001", true},
        {"12345678901", false}, {"9999999999", true}, {"-123456789", true},
        {"-1234567890", false}, {"-", false},         {"-0", false},
        {"12 3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNumber(s(c.text)), c.expected) << c.text;
}

TEST(TextNumbers, NullTrimHexAndColumnLetters)
{
    EXPECT_EQ(nullTrim(s("000123")), s("123"));
    // A text of zeros alone keeps them all, so a zero code does not turn into an empty one.
    EXPECT_EQ(nullTrim(s("000000")), s("000000"));
    EXPECT_EQ(nullTrim(s("0100")), s("100"));
    EXPECT_EQ(nullTrim(s("00 12 ")), s("12"));

    EXPECT_EQ(Dec2Hex(255), s("FF"));
    EXPECT_EQ(Dec2Hex(4096, 4), s("1000"));
    // A negative number is written in two's complement, and the width keeps the lowest digits: -1
    // gives FF or, with 8, FFFFFFFF, and 0x1234 with 2 gives 34.
    EXPECT_EQ(Dec2Hex(-1), s("FF"));
    EXPECT_EQ(Dec2Hex(-1, 8), s("FFFFFFFF"));
    EXPECT_EQ(Dec2Hex(0x1234, 2), s("34"));
    EXPECT_EQ(Hex2Dec(s("ff")), 255);
    EXPECT_EQ(Hex2Dec(s(" 1A2b ")), 0x1A2B);
    // One wrong digit voids the whole text instead of ending it, so the result is 0 and not 1.
    // Empty input gives 0 too, and the result does not tell the two apart.
    EXPECT_EQ(Hex2Dec(s("1G")), 0);
    EXPECT_EQ(Hex2Dec(s("")), 0);

    // Column letters have no zero digit, so each length ends on Z: 26 is Z and 27 is AA, 702 = 26
    // * 26 + 26 is ZZ and 703 is AAA.
    const std::pair<int, const char*> columns[]
        = {{0, ""}, {1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {702, "ZZ"}, {703, "AAA"}};
    for (auto [n, name] : columns)
        EXPECT_EQ(ExcelColumnLetter(n), s(name)) << n;
}

TEST(TextNumbers, xTransformUsesCommaDecimalsAndPointThousands)
{
    struct Case {
        const char* number;
        const char* mask;
        const char* expected;
    };
    // The mask is written with comma thousands and point decimals, the result the other way round.
    // A number that does not fit fills the mask's length with asterisks; a minus takes a position
    // too, so -999 overflows "999". Unused positions are dropped at the start but stay blank
    // behind a prefix: 42 in "EUR 9999" gives "EUR   42".
    const Case cases[] = {
        {"1234.5", "9,999.99", "1.234,50"},
        {"12.5", "9,999.99", "12,50"},
        {"0.5", "999.99", "0,50"},
        {"-12.5", "9,999.99", "-12,50"},
        {"1234567", "999,999", "*******"},
        {"1.005", "99.99", "1,01"},
        {"42", "EUR 9999", "EUR   42"},
        {"-999", "999", "***"},
        {"1234567.891", "9,999,999.99", "1.234.567,89"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xTransform(d(c.number), s(c.mask)), s(c.expected)) << c.number << " " << c.mask;
}

TEST(TextNumbers, PrMaskChoosesTheMaskOfTheStandardCurrency)
{
    EXPECT_EQ(PrMask(s("EUR"), s("EUR"), s(" 99999.999 "), s("99999999.99")), s("99999.999"));
    EXPECT_EQ(PrMask(s("USD"), s("EUR"), s("99999.999"), s("99999999.99")), s("99999999.99"));
}

TEST(TextFilters, DigitsLettersAndTheirTests)
{
    EXPECT_EQ(OnlyDigits(s("+32 (0)9 123.45.67")), s("32091234567"));
    EXPECT_EQ(OnlyDigits(QString()), QString());
    EXPECT_EQ(OnlyDigitsNumber(s("")), Decimal(0));
    // The digits are 0123456749, but the result is a number, so the leading zero is lost.
    EXPECT_EQ(OnlyDigitsNumber(s("BE 0123.456.749")), Decimal(123456749));
    EXPECT_EQ(OnlyChars(s(" Zoë 12 & Œuvre ")), s("ZoëŒuvre"));
    // Unlike OnlyChars this one keeps digits as well and turns the letters, accented ones
    // included, into capitals.
    EXPECT_EQ(OnlyAlpha(s(" été-12 ")), s("ÉTÉ12"));

    EXPECT_TRUE(AllDigit(s(" 0123 ")));
    // An empty text passes, so a caller that needs at least one digit must test for that itself.
    EXPECT_TRUE(AllDigit(s("")));
    EXPECT_FALSE(AllDigit(s("12a")));
    EXPECT_TRUE(AllHex(s("00ffA9")));
    EXPECT_FALSE(AllHex(s("0x1F")));
    EXPECT_TRUE(AllAlpha(s("St. Denijs 12 Déjà")));
    EXPECT_FALSE(AllAlpha(s("a-b")));
    EXPECT_TRUE(AllAlpha(s("a-b"), true));
}

TEST(TextFilters, IllegalCharAllowsPrintableAsciiUpToZAndAFewLetters)
{
    struct Case {
        const char* text;
        bool illegal;
    };
    // The ASCII range ends at z, so { and ~ are refused, as is the tab below the blank. Outside
    // ASCII single characters decide: É and ï pass, é and Œ do not.
    const Case cases[] = {
        {"ABC 123-z", false}, {"Ëlïse £ € É", false}, {"café", true}, {"a{b", true},
        {"a~", true},         {"tab\there", true},    {"", false},    {"Œ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(illegalChar(Value(s(c.text))), c.illegal) << c.text;
    EXPECT_FALSE(illegalChar(Value(Decimal(12))));
    EXPECT_FALSE(illegalChar(Value()));
}

TEST(TextFilters, BevatCombinesTermsFromLeftToRight)
{
    struct Case {
        const char* expression;
        const char* text;
        bool expected;
    };
    // Worked for "b&c|a" on "a": b&c fails, then |a makes it true; grouping c|a first would give
    // false. Matching respects case, and an empty expression matches nothing.
    const Case cases[] = {
        {"x&y&z", "xyz", true}, {"x|y|z", "z", true}, {"a&b", "a", false},     {"a|b&c", "c", false},
        {"a|b&c", "bc", true},  {"b&c|a", "a", true}, {"Gent", "gent", false}, {"", "abc", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bevat(s(c.expression), s(c.text)), c.expected) << c.expression << " in " << c.text;
}

TEST(TextFilters, LikeUpperAndBetween)
{
    EXPECT_TRUE(LK(s("DE*"), UT(s("  de smet "))));
    EXPECT_TRUE(LK(s("*SM?T"), s("DE SMET")));
    // The pattern must cover the whole text: after ? takes the E and T matches, the last S is left
    // over. A * may also stand for nothing, as "**" on an empty text shows below.
    EXPECT_FALSE(LK(s("*SM?T"), s("DE SMETS")));
    EXPECT_TRUE(LK(s("a*b*c"), s("aXXbYYc")));
    EXPECT_FALSE(LK(s("a*b*c"), s("aXXbYY")));
    EXPECT_TRUE(LK(s("**"), s("")));
    EXPECT_TRUE(BT(Value(5), Value(1), Value(5)));
    EXPECT_FALSE(BT(Value(s("b")), Value(s("c")), Value(s("d"))));
}

TEST(TextShaping, StripAlignAndCase)
{
    EXPECT_EQ(StripText(s("a\r\nb\r\nc"), {}), s("a. b. c"));
    // The cut to length comes before the line ends are replaced: four characters leave a lone CR,
    // which is no CR LF pair and stays. The other order would give "abc.".
    EXPECT_EQ(StripText(s("abc\r\ndef"), 4), s("abc\r"));
    // The blanks or points taken out come back as blanks at the end, so the length stays the same.
    EXPECT_EQ(StripSpaces(s("a b c ")), s("abc   "));
    EXPECT_EQ(StripPoints(s("1.234.5")), s("12345  "));
    // The sign goes only when it is the very first character; here a blank precedes it, so the
    // text is merely trimmed.
    EXPECT_EQ(Strip_IsGelijkAan(s(" = a")), s("= a"));
    EXPECT_EQ(Strip_IsGelijkAan(s("=  a+b ")), s("a+b"));
    EXPECT_EQ(PlusIsComma(s("kl_cod+kl_nam")), s("kl_cod,kl_nam"));
    EXPECT_EQ(AlignR(s(" 12 "), 5), s("   12"));
    EXPECT_EQ(AlignR(s("123456"), 3), s("123456"));
    EXPECT_EQ(LowerHL(s("  diz DE smet ")), s("Diz De Smet"));
    EXPECT_EQ(firstUpper(s("élise VAN  aken")), s("Élise Van  Aken"));
    EXPECT_EQ(firstUpper(QString()), QString());
    EXPECT_EQ(Remove_Mailto(s("MailTo:jan@firma.be")), s("jan@firma.be"));
    EXPECT_EQ(Remove_Mailto(s("jan@firma.be")), s("jan@firma.be"));
    EXPECT_EQ(textVertical(s("ab  ")), s("a\r\nb\r\n"));
    EXPECT_EQ(Check_Xml_Waarde(s("A&B")), s("A B"));
    EXPECT_EQ(get_xml_waarde(s("<a><naam>Jan</naam></a>"), s("naam")), s("Jan"));
    EXPECT_EQ(get_xml_waarde(s("<naam>Jan"), s("naam")), QString());
    EXPECT_EQ(get_xml_waarde(s("<nam>Jan</nam>"), s("naam")), QString());
}

TEST(TextShaping, KeuzeAndTrimObject)
{
    const std::vector<Value> values = {Value(s("a")), Value(2)};
    EXPECT_EQ(Keuze(2, values), Value(2));
    EXPECT_TRUE(Keuze(3, values).isNull());
    // Index 3, just past the list, gives a null value, but index 10 gives one of type Text.
    EXPECT_EQ(Keuze(10, values).type(), ValueType::Text);

    std::vector<Value> record = {Value(s("abc  ")), Value(Decimal(3)), Value::memo(s("memo  "))};
    // Works in place: text loses its trailing blanks, while a number and a memo stay as they are.
    trim_object(record);
    EXPECT_EQ(record[0].text(), s("abc"));
    EXPECT_EQ(record[1], Value(3));
    EXPECT_EQ(record[2].text(), s("memo  "));
}

TEST(TextShaping, CopieMarksEveryPrintAfterTheFirst)
{
    Copie(true);
    EXPECT_EQ(Copie(), QString());
    EXPECT_EQ(Copie(), s("COPIE"));
    EXPECT_EQ(Copie(), s("COPIE"));
    // The reset itself does not count as a print, so the next call is again the first and gives no
    // mark.
    EXPECT_EQ(Copie(true), QString());
    EXPECT_EQ(Copie(), QString());
    EXPECT_EQ(Copie(), s("COPIE"));
}

TEST(TextShaping, ClearTextFoldsAccentsInEachMode)
{
    struct Case {
        const char* text;
        int mode;
        const char* expected;
    };
    // Mode 1 keeps the case, 2 gives capitals and 3 small letters. The euro word stays small even
    // in mode 2, while ß becomes B before the case is set, hence "strabe" in mode 3.
    const Case cases[] = {
        {"Éléonore", 1, "Eleonore"},  {"Éléonore", 2, "ELEONORE"},
        {"Éléonore", 3, "eleonore"},  {"Prix 5€ & taxes", 1, "Prix 5euro   taxes"},
        {"Prix 5€", 2, "PRIX 5euro"}, {"Straße ±2² <x> l'été@", 1, "StraBe +22 -x+ l ete^"},
        {"Straße", 3, "strabe"},      {"ÇA GÂTÉ", 1, "CA GATE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clearText(s(c.text), c.mode), s(c.expected)) << c.text << " mode " << c.mode;
}

TEST(TextLines, LinesEndWithCrLfOnly)
{
    struct Case {
        const char* text;
        int lines;
    };
    // A lone CR or LF does not end a line, and a final CR LF opens no new one: "a\r\nb\r\n" has
    // two lines.
    const Case cases[] = {{"", 0}, {"a", 1}, {"a\r\nb\r\n", 2}, {"a\r\nb", 2}, {"a\nb\rc", 1}, {"\r\n\r\n", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(xMEMLINES(s(c.text)), c.lines) << c.text;
    EXPECT_EQ(xMLINE(s("a\r\nb\r\n"), 2), s("b"));
    EXPECT_EQ(xMLINE(s("a\r\nb\r\n"), 3), QString());
    // An empty line and a line past the end give the same result, so only the count from xMEMLINES
    // tells them apart.
    EXPECT_EQ(xMLINE(s("a\r\n\r\nc"), 2), QString());
    EXPECT_EQ(xMLINE(s("a\r\n\r\nc"), 3), s("c"));
    EXPECT_EQ(xMLINE(s(QByteArray(5000, 'x').constData()), 1).size(), 5000);
}

TEST(TextLines, WordsSkipEmptyOnesAndKeepBlanks)
{
    const QString text = s("Diz Ravazod,,Gent");
    EXPECT_EQ(xGetWordCount(text, s(",")), 2);
    EXPECT_EQ(xGetWordNum(text, 1, s(",")), s("Diz Ravazod"));
    EXPECT_EQ(xGetWordNum(text, 2, s(",")), s("Gent"));
    EXPECT_EQ(xGetWordNum(text, 3, s(",")), QString());
    // Each character of the second argument separates by itself, and empty words are not counted:
    // ",a;b," holds a and b.
    EXPECT_EQ(xGetWordCount(s(",a;b,"), s(",;")), 2);
    EXPECT_EQ(xGetWordCount(s(""), s(",")), 0);
}
