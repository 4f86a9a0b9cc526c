#include "platform/report/format.h"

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

QString formatNumber(const Decimal& number, const NumberPicture& picture, QChar decimalPoint, QChar thousands)
{
    const Decimal rounded = number.round(picture.maximumDecimals);
    QString digits = rounded.abs().toString(picture.maximumDecimals);
    const auto point = digits.indexOf(u'.');
    QString integers = point < 0 ? digits : digits.left(point);
    QString decimals = point < 0 ? QString() : digits.mid(point + 1);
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
    QString out = picture.prefix;
    if (rounded.sign() < 0)
        out += u'-';
    out += integers;
    if (!decimals.isEmpty())
        out += decimalPoint + decimals;
    return out + picture.suffix;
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
        const auto p = parseNumberPicture(picture);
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
