/*
 * Pads, trims, masks, compares and changes the case of text one UTF-16 unit at a time, without
 * asking the locale, and converts it to and from code page 1252. Case mapping replaces one unit by
 * one unit, so a text keeps its length and padded widths stay right. One table serves both
 * directions of the conversion and the test whether a text fits the code page. Trimming takes off
 * blanks only; tabs and line ends stay.
 */
#include "platform/base/text.h"

#include <array>

namespace orv::text {
namespace {

// Code points of bytes 0x80..0x9F in code page 1252; 0 where the byte is undefined.
constexpr std::array<char16_t, 32> kHigh
    = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
       0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
       0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t upperChar(char16_t c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<char16_t>(c - 32);
    // In this range a capital lies 32 below its small letter: é 0xE9 becomes É 0xC9. 0xF7 is the
    // division sign and must not turn into 0xD7, the multiplication sign.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 32);
    // These letters have their capital at another distance than 32, so they are mapped one by one.
    switch (c) {
    case 0xFF:
        return 0x178;
    case 0x161:
        return 0x160;
    case 0x153:
        return 0x152;
    case 0x17E:
        return 0x17D;
    default:
        return c;
    }
}

char16_t lowerChar(char16_t c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<char16_t>(c + 32);
    // The range stops before 0xDF (ß), which therefore stays as it is in both directions.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 32);
    switch (c) {
    case 0x178:
        return 0xFF;
    case 0x160:
        return 0x161;
    case 0x152:
        return 0x153;
    case 0x17D:
        return 0x17E;
    default:
        return c;
    }
}

} // namespace

QString padRight(const QString& s, int width)
{
    if (width <= 0)
        return {};
    // Text that is too long loses its end here, whereas padLeft drops the beginning: cut to 3,
    // "12345" gives "123" here and "345" there.
    if (s.size() >= width)
        return s.left(width);
    return s + QString(width - s.size(), QLatin1Char(' '));
}

QString padLeft(const QString& s, int width)
{
    if (width <= 0)
        return {};
    if (s.size() >= width)
        return s.right(width);
    return QString(width - s.size(), QLatin1Char(' ')) + s;
}

QString trimRight(const QString& s)
{
    auto n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString trimLeft(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString trim(const QString& s)
{
    return trimLeft(trimRight(s));
}

QString throughMask(const QString& mask, const QString& typed)
{
    QString out;
    qsizetype at = 0;
    for (const QChar m : mask) {
        if (m != QLatin1Char('!')) {
            // A typed separator is used up only where the mask has the same one. With mask "!!
            // !!", both "ab12" and "ab 12" give "AB 12"; in the first the "1" waits for the next
            // "!".
            if (at < typed.size() && typed.at(at) == m)
                ++at;
            out += m;
            continue;
        }
        out += at < typed.size() ? upper(QString(typed.at(at++))) : QStringLiteral(" ");
    }
    // Typing nothing through "!! !!" gives five blanks, which are returned as an empty text.
    return trim(out).isEmpty() ? QString() : out;
}

QString repeat(QChar c, int n)
{
    return n <= 0 ? QString() : QString(n, c);
}

QString upper(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = QChar(upperChar(c.unicode()));
    return r;
}

QString lower(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = QChar(lowerChar(c.unicode()));
    return r;
}

QByteArray toCp1252(const QString& s)
{
    QByteArray out;
    out.reserve(s.size());
    for (QChar qc : s) {
        char16_t c = qc.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(static_cast<char>(c));
            continue;
        }
        char byte = '?';
        for (size_t i = 0; i < kHigh.size(); ++i)
            if (kHigh[i] == c && c != 0) {
                byte = static_cast<char>(0x80 + i);
                break;
            }
        out.append(byte);
    }
    return out;
}

QString fromCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F) {
            char16_t c = kHigh[b - 0x80];
            // A byte without a character keeps its own number as code point, so the text has as
            // many characters as there were bytes.
            out.append(QChar(c ? c : b));
        } else {
            out.append(QChar(b));
        }
    }
    return out;
}

bool isCp1252(const QString& s)
{
    for (QChar qc : s) {
        char16_t c = qc.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            continue;
        // The zeros in the table let nothing through: U+0000 has already passed as ASCII.
        if (std::find(kHigh.begin(), kHigh.end(), c) == kHigh.end())
            return false;
    }
    return true;
}

namespace {
int comparePaddedUtf8(const QString& a, const QString& b)
{
    const QByteArray x = trimRight(a).toUtf8(), y = trimRight(b).toUtf8();
    const auto n = std::max(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Compared unsigned, because a signed char would put bytes from 0x80 up below ASCII.
        auto cx = static_cast<unsigned char>(i < x.size() ? x[i] : ' ');
        auto cy = static_cast<unsigned char>(i < y.size() ? y[i] : ' ');
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return 0;
}
} // namespace

int comparePadded(const QString& a, const QString& b)
{
    // UTF-8 orders as the code points do, and so do two UTF-16 units that differ, unless one of them is half of
    // a pair: only then are the texts encoded to be compared.
    const qsizetype n = std::max(a.size(), b.size());
    // The shorter text reads as blanks past its end, so "ab" equals "ab  " without a padded copy
    // being made.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = i < a.size() ? a[i].unicode() : u' ';
        const char16_t y = i < b.size() ? b[i].unicode() : u' ';
        if (x == y)
            continue;
        // Halves of a pair are 0xD800 to 0xDFFF, below units such as 0xFF01, although the
        // character they form comes after it. Comparing units would reverse that order.
        if (QChar::isSurrogate(x) || QChar::isSurrogate(y))
            return comparePaddedUtf8(a, b);
        return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace orv::text
