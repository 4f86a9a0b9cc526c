/*
 * Checks the three outputs of Code128, chosen by its second argument: 0 gives the full barcode
 * string, 1 the readable line and 2 the check character alone. The first test turns full strings
 * back into symbol values with decode and compares them with worked values. The next two compare
 * raw font characters, which pins the mapping that decode itself relies on. The last one covers
 * the text printed for people.
 */
#include "routines/code128.h"

#include <gtest/gtest.h>
#include <vector>

using namespace orv::routines;

namespace {

const QChar kFnc1(char16_t(202));

QString chars(std::initializer_list<int> codes)
{
    QString s;
    for (int c : codes)
        s += QChar(static_cast<char16_t>(c));
    return s;
}

std::vector<int> codesOf(const QString& s)
{
    std::vector<int> codes;
    for (QChar c : s)
        codes.push_back(c.unicode());
    return codes;
}

// Symbol value of a font character (the inverse of the character map).
int valueOf(int c)
{
    // Value 0 is drawn as 194, because the blank (32) closes the string. Up to 126 the offset is
    // 32 and above it 100: 65 gives 33, 199 gives 99 and 206 gives 106.
    return c == 194 ? 0 : c <= 126 ? c - 32 : c - 100;
}

// Reads a barcode string back: the start value, the data values and the check value, and checks the frame.
struct Decoded {
    int start = 0;
    std::vector<int> data;
    int check = 0;
};
Decoded decode(const QString& barcode)
{
    const std::vector<int> codes = codesOf(barcode);
    Decoded d;
    EXPECT_GE(codes.size(), 4U);
    EXPECT_EQ(codes[codes.size() - 2], 206);
    EXPECT_EQ(codes.back(), 32);
    d.start = valueOf(codes.front());
    // The last three characters are check, stop and blank, so the data ends before them; an empty
    // text leaves none.
    for (size_t i = 1; i + 3 < codes.size(); ++i)
        d.data.push_back(valueOf(codes[i]));
    d.check = valueOf(codes[codes.size() - 3]);
    return d;
}

} // namespace

TEST(Code128, SymbolsOfTheWorkedTexts)
{
    struct Case {
        const char* name;
        QString text;
        int start;
        std::vector<int> data;
        int check;
    };
    // After start 105 digits go in pairs: 12345 gives 12 and 34, then 100 switches to single
    // characters for the last 5 (21). The switch to pairs is 99, as in 1234 after start 104.
    const Case cases[] = {
        {"letters then digits", QStringLiteral("AB12345"), 104, {33, 34, 99, 12, 34, 100, 21}, 25},
        {"four digits only", QStringLiteral("1234"), 104, {99, 12, 34}, 20},
        {"five digits", QStringLiteral("12345"), 105, {12, 34, 100, 21}, 54},
        {"zeros", QStringLiteral("0000"), 104, {99, 0, 0}, 100},
        {"GS1", kFnc1 + QStringLiteral("0112345678901234"), 105, {102, 1, 12, 34, 56, 78, 90, 12, 34}, 101},
        {"control character", chars({1}) + QStringLiteral("AB"), 103, {65, 33, 34}, 0},
        {"digits, blank, letters", QStringLiteral("123 AB"), 105, {12, 100, 19, 0, 33, 34}, 0},
        {"minus sign", QStringLiteral("-1234"), 105, {100, 13, 99, 12, 34}, 0},
        {"empty", QString(), 103, {}, 0},
        {"trimmed", QStringLiteral("  AB  "), 104, {33, 34}, 0},
        {"lower case and a character outside the sets",
         QStringLiteral("ab") + QChar(0xE9) + QStringLiteral("c"),
         104,
         {65, 66, 67},
         0},
    };
    for (const Case& c : cases) {
        const Decoded got = decode(Code128(c.text, 0));
        EXPECT_EQ(got.start, c.start) << c.name;
        EXPECT_EQ(got.data, c.data) << c.name;
        // The check value is the start value plus each data value times its position from 1,
        // modulo 103. For 1234: 104 + 99 + 24 + 102 = 329, which leaves 20.
        long long sum = c.start;
        for (size_t k = 0; k < c.data.size(); ++k)
            sum += c.data[k] * static_cast<long long>(k + 1);
        EXPECT_EQ(got.check, sum % 103) << c.name;
        // A 0 in the table means that no literal is given; the weighted sum above still tests such
        // a row.
        if (c.check != 0)
            EXPECT_EQ(got.check, c.check) << c.name;
        EXPECT_EQ(Code128(c.text, 2), Code128(c.text, 0).at(Code128(c.text, 0).size() - 3)) << c.name;
    }
}

TEST(Code128, TheFullStringUsesTheFontCharacters)
{
    EXPECT_EQ(codesOf(Code128(QStringLiteral("AB12345"), 0)),
              (std::vector<int> {204, 65, 66, 199, 44, 66, 200, 53, 57, 206, 32}));
    EXPECT_EQ(codesOf(Code128(QStringLiteral("0000"), 0)), (std::vector<int> {204, 199, 194, 194, 200, 206, 32}));
    EXPECT_EQ(codesOf(Code128(QString(), 0)), (std::vector<int> {203, 194, 206, 32}));
    EXPECT_EQ(codesOf(Code128(QStringLiteral("1234"), 2)), (std::vector<int> {52}));
    EXPECT_EQ(codesOf(Code128(QStringLiteral("12345"), 2)), (std::vector<int> {86}));
    EXPECT_EQ(codesOf(Code128(kFnc1 + QStringLiteral("0112345678901234"), 2)), (std::vector<int> {201}));
}

TEST(Code128, ControlCharactersMapThroughTheSymbolTable)
{
    // Control characters 0..31 have the values 64..95; value 95 is drawn by character 195, not 127.
    for (int c = 0; c < 32; ++c) {
        const std::vector<int> codes = codesOf(Code128(QStringLiteral("A") + chars({c}) + QStringLiteral("A"), 0));
        const int drawn = codes[3]; // start B, "A", switch to A, the control character
        EXPECT_EQ(codes[2], 201) << c;
        // Value 94 (c = 30) is the last one with offset 32, drawn as 126; c = 31 has value 95 and
        // is drawn as 95 + 100.
        EXPECT_EQ(drawn, c + 64 <= 94 ? c + 96 : 195) << c;
    }
}

TEST(Code128, ReadableLineShowsApplicationIdentifiers)
{
    struct Case {
        const char* name;
        QString text;
        QString line;
    };
    // FNC1 itself is not printed; it puts brackets around the identifier after it when that is
    // known, so 55123 stays plain text. A control character becomes a blank, while a character
    // outside the sets disappears.
    const Case cases[] = {
        {"two-digit identifier", kFnc1 + QStringLiteral("0112345678901234"), QStringLiteral(" (01) 12345678901234")},
        {"four-digit identifier", kFnc1 + QStringLiteral("3103001234"), QStringLiteral(" (3103) 001234")},
        {"three-digit identifier", kFnc1 + QStringLiteral("4211234"), QStringLiteral(" (421) 1234")},
        {"several", kFnc1 + QStringLiteral("10ABC") + kFnc1 + QStringLiteral("17261231"),
         QStringLiteral(" (10) ABC (17) 261231")},
        {"unknown identifier", kFnc1 + QStringLiteral("55123"), QStringLiteral("55123")},
        {"FNC1 too near the end", QStringLiteral("12") + kFnc1 + QStringLiteral("01"), QStringLiteral("1201")},
        {"control character", QStringLiteral("A") + chars({9}) + QStringLiteral("B"), QStringLiteral("A B")},
        {"outside the sets", QStringLiteral("A") + QChar(0xE9), QStringLiteral("A")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Code128(c.text, 1), c.line) << c.name;
}
