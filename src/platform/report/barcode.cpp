/*
 * Turns text into the bar and space widths of Code 128 or Code 39 and lays them out as rectangles.
 * Both encoders fill a Symbol with widths counted in modules, the narrowest width, in which bars
 * and spaces alternate and a bar comes first. layBars relies on that order and scales the symbol
 * to the box. Characters that a code cannot hold throw an error.
 */
#include "platform/report/barcode.h"

#include "platform/base/error.h"

#include <array>

namespace orv::report::barcode {

namespace {

// Bar and space widths of the Code 128 symbol values 0 to 105; 106 is the stop.
constexpr std::array<const char*, 107> code128Patterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211",  "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113",  "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",  "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",  "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112",  "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112",  "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// The values from 99 up to 101 depend on the set in force: in set C, 99 is the pair of digits
// "99", while in A and B it switches to C.
enum : int { switchC = 99, switchB = 100, switchA = 101, fnc1Value = 102, startA = 103, startB = 104, startC = 105 };

enum class Set { A, B, C };

int digitRun(const QString& s, qsizetype from)
{
    int n = 0;
    // isDigit also accepts digits of other scripts, which have no place in the code; hence the
    // test for ASCII.
    while (from + n < s.size() && s[from + n].isDigit() && s[from + n].unicode() < 128)
        ++n;
    return n;
}

// Code 39 characters in the order of their check values; '*' is start and stop.
constexpr std::string_view code39Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// Five bars and four spaces each, 1 for a wide one.
constexpr std::array<const char*, 44> code39Patterns = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101", "100100100",
    "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000", "000001101", "100001100",
    "001001100", "000011100", "100000011", "001000011", "101000010", "000010011", "100010010", "001010010", "000000111",
    "100000110", "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000", "011010000",
    "010000101", "110000100", "011000100", "010101000", "010100010", "010001010", "000101010", "010010100",
};
constexpr int code39Wide = 3;

} // namespace

int Symbol::modules() const
{
    int n = 0;
    for (int w : widths)
        n += w;
    return n;
}

Symbol code128(const QString& text)
{
    // Checked before encoding, so that the steps below meet only ASCII and fnc1.
    for (QChar c : text) {
        if (c.unicode() > 127 && c.unicode() != fnc1)
            throw Error(ErrorKind::Invalid,
                        QStringLiteral("teken '%1' kan niet in een Code 128-streepjescode").arg(QString(c)));
    }
    const auto isControl = [](QChar c) { return c.unicode() < 32; };
    const auto isLower = [](QChar c) { return c.unicode() >= 96 && c.unicode() < 128; };

    Symbol symbol;
    std::vector<int>& v = symbol.values;
    Set set;
    const int leadingDigits = digitRun(text, 0);
    // Set C puts two digits in one value, so it pays from four digits on, or when the text is just
    // two digits: "12" takes one value after the start instead of two.
    if ((!text.isEmpty() && text[0].unicode() == fnc1) || leadingDigits >= 4
        || (leadingDigits == text.size() && leadingDigits == 2)) {
        set = Set::C;
        v.push_back(startC);
    } else if (!text.isEmpty() && isControl(text[0])) {
        set = Set::A;
        v.push_back(startA);
    } else {
        set = Set::B;
        v.push_back(startB);
    }

    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // FNC1 has the same value in all three sets, so it needs no switch and comes before the
        // choice of a set.
        if (c.unicode() == fnc1) {
            v.push_back(fnc1Value);
            ++i;
            continue;
        }
        const int run = digitRun(text, i);
        if (set == Set::C) {
            if (run >= 2) {
                v.push_back(text.mid(i, 2).toInt());
                i += 2;
                continue;
            }
            // A single digit or another character ends set C. "12345" gives 105, 12, 34, then the
            // switch 100 and 21 for the "5" in set B.
            set = isControl(c) ? Set::A : Set::B;
            v.push_back(set == Set::A ? switchA : switchB);
        } else if (run >= 4) {
            // Set C needs pairs. "A12345" gives 33 for "A", 17 for "1", the switch 99, then 23 and
            // 45.
            if (run % 2 == 1) { // the odd digit first, in the present set
                v.push_back(c.unicode() - 32);
                ++i;
            }
            set = Set::C;
            v.push_back(switchC);
            continue;
        }
        // Lower case exists only in set B and control characters only in set A; the characters
        // from 32 to 95 are in both and need no switch.
        if (set == Set::A && isLower(c)) {
            set = Set::B;
            v.push_back(switchB);
        } else if (set == Set::B && isControl(c)) {
            set = Set::A;
            v.push_back(switchA);
        }
        const int code = c.unicode();
        // Set A holds the control characters after the others, at 64 to 95: a tab (9) becomes 73.
        // The rest starts at the blank, so "A" (65) becomes 33.
        v.push_back(set == Set::A && code < 32 ? code + 64 : code - 32);
        ++i;
    }

    // The start value counts once and each following value is multiplied by its position from 1.
    // For "12": 105 + 12 * 1 = 117, and 117 % 103 gives the check value 14.
    int sum = v.front();
    for (std::size_t k = 1; k < v.size(); ++k)
        sum += v[k] * static_cast<int>(k);
    v.push_back(sum % 103);
    v.push_back(106);
    for (int value : v) {
        // Six widths per value keep each one starting with a bar; the stop has a seventh, so the
        // symbol also ends with a bar.
        for (const char* p = code128Patterns[static_cast<std::size_t>(value)]; *p; ++p)
            symbol.widths.push_back(*p - '0');
    }
    symbol.text = text;
    // FNC1 is a control sign for the scanner and not part of the text to show.
    symbol.text.remove(QChar(fnc1));
    return symbol;
}

Symbol code39(const QString& input, bool checkDigit)
{
    const QString text = input.toUpper();
    Symbol symbol;
    const auto append = [&symbol](std::size_t index) {
        // A character has nine widths and ends with a bar; the gap as tenth makes the next one
        // start with a bar again.
        if (!symbol.widths.empty())
            symbol.widths.push_back(1); // the gap between characters
        for (const char* p = code39Patterns[index]; *p; ++p)
            symbol.widths.push_back(*p == '1' ? code39Wide : 1);
    };
    // 43 is the '*' that starts and ends the symbol. It is not in code39Chars, so a '*' in the
    // text is refused.
    append(43);
    int sum = 0;
    for (QChar c : text) {
        const auto index
            = c.unicode() < 128 ? code39Chars.find(static_cast<char>(c.unicode())) : std::string_view::npos;
        if (index == std::string_view::npos)
            throw Error(ErrorKind::Invalid,
                        QStringLiteral("teken '%1' kan niet in een Code 39-streepjescode").arg(QString(c)));
        append(index);
        sum += static_cast<int>(index);
    }
    symbol.text = text;
    if (checkDigit) {
        // The check character is the sum of the indexes modulo 43: "AB" gives 10 + 11 = 21, which
        // is "L", and the text shown becomes "ABL".
        append(static_cast<std::size_t>(sum % 43));
        symbol.text += QChar::fromLatin1(code39Chars[static_cast<std::size_t>(sum % 43)]);
    }
    append(43);
    return symbol;
}

std::vector<QRectF> layBars(const Symbol& symbol, const QRectF& box)
{
    constexpr int quiet = 10;
    // Ten empty modules on each side let a scanner find the edges. A symbol of 46 modules in a box
    // 132 wide gives 132 / 66 = 2 per module, with the first bar 20 from the left.
    const double module = box.width() / (symbol.modules() + 2 * quiet);
    std::vector<QRectF> bars;
    double x = box.left() + quiet * module;
    bool bar = true;
    for (int w : symbol.widths) {
        if (bar)
            bars.emplace_back(x, box.top(), w * module, box.height());
        // Spaces move x on as well, though only bars get a rectangle.
        x += w * module;
        bar = !bar;
    }
    return bars;
}

} // namespace orv::report::barcode
