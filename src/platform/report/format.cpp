/*
 * Makes text of a value by its type. Both forms of formatValue end in formatWith; one brings a
 * number picture that was read beforehand, the other has it looked up in a cache per thread. For
 * numbers, formatNumber takes the rounded digits from fastDigits or, where that declines, from
 * slowDigits, and then puts prefix, sign, grouped integers, decimals and suffix together.
 */
#include "platform/report/format.h"

#include <QHash>
#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>

namespace orv::report {

// The number runs from the first to the last '#' or '0'; what stands outside becomes prefix and
// suffix. "€ #,##0.00" gives the prefix "€ ", grouping, at least one integer digit and exactly two
// decimals. Without a digit sign the result stays invalid, and formatWith then prints the number
// plain.
NumberPicture parseNumberPicture(const QString& picture)
{
    NumberPicture p;
    const auto isDigit = [](QChar c) { return c == u'#' || c == u'0'; };
    qsizetype begin = -1, end = -1;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        if (isDigit(picture[i])) {
            if (begin < 0)
                begin = i;
            end = i + 1;
        }
    }
    if (begin < 0)
        return p;
    // A point right before the first digit ("#.##" written as ".##") belongs to the number.
    if (begin > 0 && picture[begin - 1] == u'.')
        --begin;
    p.prefix = picture.left(begin);
    p.suffix = picture.mid(end);
    const QString core = picture.mid(begin, end - begin);
    const auto point = core.indexOf(u'.');
    const QString integers = point < 0 ? core : core.left(point);
    const QString decimals = point < 0 ? QString() : core.mid(point + 1);
    p.grouping = integers.contains(u',');
    p.minimumIntegers = static_cast<int>(integers.count(u'0'));
    p.maximumDecimals = static_cast<int>(decimals.count(u'0') + decimals.count(u'#'));
    p.minimumDecimals = static_cast<int>(decimals.count(u'0'));
    p.valid = true;
    return p;
}

namespace {

// The picture of a number, read once per thread: a print formats many numbers with few pictures.
const NumberPicture& numberPicture(const QString& picture)
{
    // One cache per thread needs no lock. The reference returned holds only until the next call on
    // the same thread, which may insert or clear, so it is to be used at once.
    thread_local QHash<QString, NumberPicture> read;
    auto it = read.constFind(picture);
    if (it == read.cend()) {
        if (read.size() >= 256)
            read.clear();
        it = read.insert(picture, parseNumberPicture(picture));
    }
    return *it;
}

// The digits of the number rounded to the picture's decimals, without sign: straight from a whole number of
// the smallest unit where it fits in one. The integers come in `integers`, the decimals after them.
struct Digits {
    // The digits stand without a point: 1234.50 at two decimals is "123450" with `integers` 4.
    QVarLengthArray<char16_t, 32> buffer;
    int integers = 0;
    bool negative = false;
};

// Answers false before touching `d`, so the caller can hand the same object to slowDigits.
bool fastDigits(const Decimal& number, int places, Digits& d)
{
    // At most 18 digits with its decimals: a long long holds them.
    constexpr long long limit = 1'000'000'000'000'000'000LL;
    if (places < 0 || places > 15)
        return false;
    const auto fits = number.toScaledIfFits(places);
    // Staying strictly within 18 digits also keeps out the smallest long long, whose sign could
    // not be turned below.
    if (!fits || *fits >= limit || *fits <= -limit)
        return false;
    long long scaled = *fits;
    d.negative = scaled < 0;
    if (d.negative)
        scaled = -scaled;
    // Large enough for both cases: 18 digits of the number, or 16 after padding at 15 decimals.
    char16_t reversed[24];
    int n = 0;
    do {
        reversed[n++] = static_cast<char16_t>(u'0' + scaled % 10);
        scaled /= 10;
    } while (scaled > 0);
    // Pads until one integer digit stands before the decimals: 0.05 at two places is 5, becomes
    // "005" and counts one integer.
    while (n <= places)
        reversed[n++] = u'0';
    d.buffer.resize(n);
    for (int i = 0; i < n; ++i)
        d.buffer[i] = reversed[n - 1 - i];
    d.integers = n - places;
    return true;
}

void slowDigits(const Decimal& number, int places, Digits& d)
{
    // The sign is read after rounding, so that a small negative value that rounds to zero gets no
    // minus.
    const Decimal rounded = number.round(places);
    d.negative = rounded.sign() < 0;
    const QString digits = rounded.abs().toString(places);
    const auto point = digits.indexOf(u'.');
    d.integers = static_cast<int>(point < 0 ? digits.size() : point);
    d.buffer.clear();
    for (const QChar c : digits)
        if (c != u'.')
            d.buffer.append(c.unicode());
}

} // namespace

QString formatNumber(const Decimal& number, const NumberPicture& picture, QChar decimalPoint, QChar thousands)
{
    Digits d;
    if (!fastDigits(number, picture.maximumDecimals, d))
        slowDigits(number, picture.maximumDecimals, d);
    const char16_t* integers = d.buffer.constData();
    int integerCount = d.integers;
    int decimals = static_cast<int>(d.buffer.size()) - d.integers;
    // Drops trailing zeros the picture does not demand: 12.50 with "0.##" keeps one decimal, and
    // 12.00 keeps none and so prints no decimal point either.
    while (decimals > picture.minimumDecimals && d.buffer[d.integers + decimals - 1] == u'0')
        --decimals;
    // With "#.##" the value 0.5 prints as ",5". Zero itself has no decimals left here and keeps
    // its "0", so the text does not become empty.
    if (integerCount == 1 && integers[0] == u'0' && picture.minimumIntegers == 0 && decimals > 0)
        integerCount = 0;
    const int zeros = std::max(0, picture.minimumIntegers - integerCount);
    const int shown = integerCount + zeros;
    // The text is written into one string of its exact length, without growing it a character at a time.
    const qsizetype grouped = picture.grouping && shown > 3 ? (shown - 1) / 3 : 0;
    // This length must match exactly what the code below writes: the string starts uninitialized
    // and is filled through a bare pointer. A change to either side needs the same change in the
    // other.
    QString out(picture.prefix.size() + (d.negative ? 1 : 0) + shown + grouped + (decimals > 0 ? decimals + 1 : 0)
                    + picture.suffix.size(),
                Qt::Uninitialized);
    QChar* at = out.data();
    at = std::copy(picture.prefix.cbegin(), picture.prefix.cend(), at);
    if (d.negative)
        *at++ = u'-';
    // A separator goes before a digit when the digits still to come, that one included, are a
    // multiple of three: for 1234567 at i = 1 and i = 4, which are the two counted in `grouped`.
    for (int i = 0; i < shown; ++i) {
        if (picture.grouping && i > 0 && (shown - i) % 3 == 0)
            *at++ = thousands;
        *at++ = i < zeros ? QChar(u'0') : QChar(integers[i - zeros]);
    }
    if (decimals > 0) {
        *at++ = decimalPoint;
        // The decimals start after d.integers, not after integerCount, which may have been set to
        // 0 to hide the leading zero.
        at = std::copy_n(reinterpret_cast<const QChar*>(d.buffer.constData() + d.integers), decimals, at);
    }
    std::copy(picture.suffix.cbegin(), picture.suffix.cend(), at);
    return out;
}

namespace {

// `number` is the picture read as a number's, or null where it is still to be read.
QString formatWith(const Value& value, const QString& picture, const NumberPicture* number, QChar decimalPoint,
                   QChar thousands, bool blankZero)
{
    static const QLocale dutch(QLocale::Dutch, QLocale::Belgium);
    switch (value.type()) {
    case ValueType::Null:
        return {};
    case ValueType::Text:
    case ValueType::Memo:
        return value.text();
    case ValueType::Number: {
        // The test is on the value before rounding: 0.004 with "0.00" still prints "0,00" when
        // blankZero is set.
        const Decimal n = value.number();
        if (blankZero && n.isZero())
            return {};
        const NumberPicture& p = number ? *number : numberPicture(picture);
        if (p.valid)
            return formatNumber(n, p, decimalPoint, thousands);
        QString plain = n.toString();
        plain.replace(u'.', decimalPoint);
        return plain;
    }
    case ValueType::Logical: {
        // A picture without ';' is ignored in favour of the default words. One half may be empty:
        // "X;" prints X for true and nothing for false.
        const QString words = picture.contains(u';') ? picture : QStringLiteral("Ja;Nee");
        return words.section(u';', value.logical() ? 0 : 1, value.logical() ? 0 : 1);
    }
    case ValueType::Date:
        if (value.date().isNull())
            return {};
        return dutch.toString(value.date(), picture.isEmpty() ? QStringLiteral("dd/MM/yyyy") : picture);
    case ValueType::DateTime:
        if (value.dateTime().isNull())
            return {};
        return dutch.toString(value.dateTime(), picture.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm") : picture);
    case ValueType::Blob:
        return {};
    }
    return {};
}

} // namespace

QString formatValue(const Value& value, const QString& picture, QChar decimalPoint, QChar thousands, bool blankZero)
{
    return formatWith(value, picture, nullptr, decimalPoint, thousands, blankZero);
}

ValueFormat valueFormat(const QString& picture)
{
    // The picture is read as a number's even if it is meant for a date or logical, as the type of
    // the values is not known here; formatWith looks at that part for numbers only.
    return ValueFormat {picture, parseNumberPicture(picture)};
}

QString formatValue(const Value& value, const ValueFormat& format, QChar decimalPoint, QChar thousands, bool blankZero)
{
    return formatWith(value, format.picture, &format.number, decimalPoint, thousands, blankZero);
}

} // namespace orv::report
