#include "platform/report/format.h"

#include <QHash>
#include <QLocale>

namespace orv::report {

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
    thread_local QHash<QString, NumberPicture> read;
    auto it = read.constFind(picture);
    if (it == read.cend()) {
        if (read.size() >= 256)
            read.clear();
        it = read.insert(picture, parseNumberPicture(picture));
    }
    return *it;
}

// The digits of the number rounded to the picture's decimals, without sign, as an integer and decimals:
// straight from a whole number of the smallest unit where it fits in one.
void digitsOf(const Decimal& number, const NumberPicture& picture, QString& integers, QString& decimals, bool& negative)
{
    // A number below 10^(18 - decimals) has at most 18 digits with its decimals: a long long holds them.
    static constexpr long long tens[] = {1LL,
                                         10LL,
                                         100LL,
                                         1'000LL,
                                         10'000LL,
                                         100'000LL,
                                         1'000'000LL,
                                         10'000'000LL,
                                         100'000'000LL,
                                         1'000'000'000LL,
                                         10'000'000'000LL,
                                         100'000'000'000LL,
                                         1'000'000'000'000LL,
                                         10'000'000'000'000LL,
                                         100'000'000'000'000LL,
                                         1'000'000'000'000'000LL,
                                         10'000'000'000'000'000LL,
                                         100'000'000'000'000'000LL,
                                         1'000'000'000'000'000'000LL};
    const int places = picture.maximumDecimals;
    if (places >= 0 && places <= 15 && compare(number.abs(), Decimal(tens[18 - places])) < 0) {
        long long scaled = number.toScaled(places);
        negative = scaled < 0;
        if (negative)
            scaled = -scaled;
        char buffer[24];
        int length = 0;
        do {
            buffer[length++] = static_cast<char>('0' + scaled % 10);
            scaled /= 10;
        } while (scaled > 0);
        while (length <= picture.maximumDecimals)
            buffer[length++] = '0';
        integers.resize(length - picture.maximumDecimals);
        for (qsizetype i = 0; i < integers.size(); ++i)
            integers[i] = QLatin1Char(buffer[length - 1 - i]);
        decimals.resize(picture.maximumDecimals);
        for (qsizetype i = 0; i < decimals.size(); ++i)
            decimals[i] = QLatin1Char(buffer[picture.maximumDecimals - 1 - i]);
        return;
    }
    const Decimal rounded = number.round(picture.maximumDecimals);
    negative = rounded.sign() < 0;
    const QString digits = rounded.abs().toString(picture.maximumDecimals);
    const auto point = digits.indexOf(u'.');
    integers = point < 0 ? digits : digits.left(point);
    decimals = point < 0 ? QString() : digits.mid(point + 1);
}

} // namespace

QString formatNumber(const Decimal& number, const NumberPicture& picture, QChar decimalPoint, QChar thousands)
{
    QString integers, decimals;
    bool negative = false;
    digitsOf(number, picture, integers, decimals, negative);
    while (decimals.size() > picture.minimumDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);
    if (integers == u"0" && picture.minimumIntegers == 0 && !decimals.isEmpty())
        integers.clear();
    while (integers.size() < picture.minimumIntegers)
        integers.prepend(u'0');
    if (picture.grouping) {
        for (auto i = integers.size() - 3; i > 0; i -= 3)
            integers.insert(i, thousands);
    }
    QString out;
    out.reserve(picture.prefix.size() + integers.size() + decimals.size() + picture.suffix.size() + 2);
    out += picture.prefix;
    if (negative)
        out += u'-';
    out += integers;
    if (!decimals.isEmpty()) {
        out += decimalPoint;
        out += decimals;
    }
    out += picture.suffix;
    return out;
}

QString formatValue(const Value& value, const QString& picture, QChar decimalPoint, QChar thousands, bool blankZero)
{
    static const QLocale dutch(QLocale::Dutch, QLocale::Belgium);
    switch (value.type()) {
    case ValueType::Null:
        return {};
    case ValueType::Text:
    case ValueType::Memo:
        return value.text();
    case ValueType::Number: {
        const Decimal n = value.number();
        if (blankZero && n.isZero())
            return {};
        const NumberPicture& p = numberPicture(picture);
        if (p.valid)
            return formatNumber(n, p, decimalPoint, thousands);
        QString plain = n.toString();
        plain.replace(u'.', decimalPoint);
        return plain;
    }
    case ValueType::Logical: {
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

} // namespace orv::report
