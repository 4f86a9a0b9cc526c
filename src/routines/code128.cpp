/*
 * Builds the barcode string in two steps: startCode picks the first character set and encode walks
 * the text into symbol values, then Code128 weighs those values into the check symbol and maps all
 * of them to font characters. The same start code must go into encode, the sum and the output,
 * since the set switches depend on it. The readable line is made straight from the text, without
 * encoding.
 */
#include "routines/code128.h"

#include "platform/base/text.h"
#include "routines/text.h"

#include <vector>

namespace orv::routines {
namespace {

constexpr char16_t kFnc1 = 202;
enum Symbol : int { ToC = 99, ToB = 100, ToA = 101, Fnc1 = 102, StartA = 103, StartB = 104, StartC = 105 };
constexpr char16_t kStop = 206;

// The font character that draws a symbol value.
QChar fontChar(int value)
{
    // By the rule below, value 0 would be character 32, a blank.
    if (value == 0)
        return QChar(char16_t(194));
    return QChar(static_cast<char16_t>(value <= 94 ? value + 32 : value + 100));
}

int startCode(const QString& t)
{
    if (t.isEmpty())
        return StartA;
    const char16_t first = t[0].unicode();
    // More than four characters are needed here: "1234" starts in B and switches to C at once (99,
    // 12, 34), while "12345" starts in C and switches to B for the 5.
    if (first == kFnc1 || (t.size() > 4 && IsNumber(t.left(4))))
        return StartC;
    if (first < 32)
        return StartA;
    // Printable characters, and characters that are left out of the barcode anyway.
    return StartB;
}

// The symbol values after the start code, switches and FNC1 included.
std::vector<int> encode(const QString& t, int start)
{
    char set = start == StartA ? 'A' : start == StartB ? 'B' : 'C';
    std::vector<int> values;
    auto switchTo = [&](char wanted, int symbol) {
        if (set != wanted) {
            values.push_back(symbol);
            set = wanted;
        }
    };
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = t[i].unicode();
        if (c == kFnc1) {
            values.push_back(Fnc1);
            // Outside set C a switch needs four digits ahead; inside it a pair is enough. A last
            // single digit falls through to set B.
            ++i;
        } else if (i + 1 < n && isDigit(t[i]) && isDigit(t[i + 1])
                   && ((i + 4 <= n && IsNumber(t.mid(i, 4))) || set == 'C')) {
            switchTo('C', ToC);
            values.push_back((c - '0') * 10 + (t[i + 1].unicode() - '0'));
            i += 2;
        } else if (c < 32 || (set == 'A' && c >= 33 && c <= 95)) {
            // Control characters exist only in set A: character 10 becomes 74. Once in A,
            // characters 33 to 95 stay there without a switch.
            switchTo('A', ToA);
            values.push_back(c < 32 ? c + 64 : c - 32);
            ++i;
        } else if (c >= 32 && c <= 126) {
            switchTo('B', ToB);
            values.push_back(c - 32);
            ++i;
        } else {
            ++i; // not representable: left out
        }
    }
    return values;
}

QString readableLine(const QString& t)
{
    QString out;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = t[i].unicode();
        if (c == kFnc1 && n - i - 1 >= 3) {
            const qsizetype after = n - i - 1;
            const long long ai = xVAL(t.mid(i + 1, 2)).truncate(0).toInt();
            int length = 0;
            // The longer identifiers are tested first. With only three characters left, 23 to 25
            // fall through to the two-digit case; when no length fits, the FNC1 is dropped.
            if ((ai == 80 || ai == 81 || (ai >= 31 && ai <= 34)) && after >= 5)
                length = 4;
            else if (((ai >= 40 && ai <= 49) || (ai >= 23 && ai <= 25)) && after >= 4)
                length = 3;
            else if ((ai >= 0 && ai <= 30) || (ai >= 90 && ai <= 99))
                length = 2;
            if (length > 0) {
                out += QStringLiteral(" (") + t.mid(i + 1, length) + QStringLiteral(") ");
                i += 1 + length;
                continue;
            }
        } else if (c < 32) {
            out += QLatin1Char(' ');
        } else if (c <= 127) {
            out += t[i];
        }
        ++i;
    }
    return out;
}

} // namespace

QString Code128(const QString& text, int returnType)
{
    const QString t = orv::text::trim(text);
    if (returnType == 1)
        return readableLine(t);
    const int start = startCode(t);
    const std::vector<int> values = encode(t, start);
    // The start code counts once and each symbol times its position from 1. "A" gives 104 + 33 * 1
    // = 137, modulo 103 is 34, drawn as "B".
    long long sum = start;
    for (size_t k = 0; k < values.size(); ++k)
        sum += static_cast<long long>(values[k]) * static_cast<long long>(k + 1);
    const QChar check = fontChar(static_cast<int>(sum % 103));
    if (returnType == 2)
        return QString(check);
    QString out(fontChar(start));
    for (int v : values)
        out += fontChar(v);
    return out + check + QChar(kStop) + QLatin1Char(' ');
}

} // namespace orv::routines
