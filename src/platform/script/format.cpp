/*
 * Turns values into text, with or without a picture, and reads a number from the start of a text.
 * transform splits a picture into function letters and a template, then hands numbers to
 * numberPicture, texts to textPicture and other types to plainText. Number output that does not
 * fit its room becomes asterisks, so a shortened figure cannot be mistaken for a real one.
 */
#include "platform/script/format.h"

#include "platform/base/date.h"
#include "platform/base/text.h"

namespace orv::script::detail {
namespace {

bool isDigitPosition(QChar c)
{
    return c == QLatin1Char('9') || c == QLatin1Char('#');
}

// Separators and literals stay, so "999.99" becomes "***.**" and the column keeps its width.
QString overflow(const QString& tmpl)
{
    QString out = tmpl;
    for (auto& c : out)
        if (isDigitPosition(c))
            c = QLatin1Char('*');
    return out;
}

// Fills the template from left to right with the digits aligned to the right. 1234.5 in
// "999,999.99" has six whole positions and four digits, so the first digit goes to position 2 and
// the result is "  1,234.50", or "  1.234,50" in European form.
QString numberPicture(const Decimal& n, const QString& tmpl, bool european, bool leadingZeros)
{
    const qsizetype dot = tmpl.indexOf(QLatin1Char('.'));
    const QString intTmpl = dot < 0 ? tmpl : tmpl.left(dot);
    const QString decTmpl = dot < 0 ? QString() : tmpl.mid(dot + 1);
    const auto intPositions = std::count_if(intTmpl.begin(), intTmpl.end(), isDigitPosition);
    const auto decPositions = std::count_if(decTmpl.begin(), decTmpl.end(), isDigitPosition);
    // Asking for as many decimals as the template has positions gives the loop at the end one
    // digit for each of them.
    const QString digits = n.abs().toString(static_cast<int>(decPositions));
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString intDigits = point < 0 ? digits : digits.left(point);
    const QString decDigits = point < 0 ? QString() : digits.mid(point + 1);
    // A lone zero takes no room in a template without whole positions: 0.5 in ".99" is ".50" and
    // not an overflow. The next step puts the zero back where there is a position for it.
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    if (intDigits.isEmpty() && intPositions > 0)
        intDigits = QStringLiteral("0");
    if (intDigits.size() > intPositions)
        return overflow(tmpl);
    const bool negative = n.sign() < 0;
    QString out;
    const auto firstDigit = intPositions - intDigits.size(); // index among the digit positions
    qsizetype position = 0;
    qsizetype lastBlank = -1;
    bool started = false;
    for (QChar c : intTmpl) {
        if (isDigitPosition(c)) {
            if (position >= firstDigit) {
                out += intDigits[position - firstDigit];
                started = true;
            } else {
                out += leadingZeros ? QLatin1Char('0') : QLatin1Char(' ');
                if (!leadingZeros)
                    lastBlank = out.size() - 1;
            }
            ++position;
        } else if (c == QLatin1Char(',')) {
            // A separator before the first digit would stand loose, so it becomes a blank: 12 in
            // "999,999" is "     12".
            if (started || leadingZeros) {
                out += european ? QLatin1Char('.') : QLatin1Char(',');
            } else {
                out += QLatin1Char(' ');
                lastBlank = out.size() - 1;
            }
        } else {
            out += c;
        }
    }
    // The sign takes the last blank before the digits, as in "  -12" for "9,999". Without a blank
    // there is no room, so -123 in "999" gives "***". A value that rounds to zero, such as -0.004
    // with two decimals, gets no sign.
    if (negative && !n.round(static_cast<int>(decPositions)).isZero()) {
        if (lastBlank < 0)
            return overflow(tmpl);
        out[lastBlank] = QLatin1Char('-');
    }
    if (dot >= 0) {
        out += european ? QLatin1Char(',') : QLatin1Char('.');
        qsizetype d = 0;
        for (QChar c : decTmpl)
            out += isDigitPosition(c) ? decDigits[d++] : c;
    }
    return out;
}

// Position characters each take one character of the text and others are copied: "123456" in
// "999-999" is "123-456". A short text is filled up with blanks, a long one is cut off. The kind
// of position is not checked against the character; only "!" changes it.
QString textPicture(const QString& s, const QString& tmpl)
{
    static const QString positions = QStringLiteral("X9#AN!");
    QString out;
    qsizetype i = 0;
    for (QChar c : tmpl) {
        if (positions.contains(c)) {
            const QChar taken = i < s.size() ? s[i] : QLatin1Char(' ');
            ++i;
            out += c == QLatin1Char('!') ? text::upper(QString(taken)) : QString(taken);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString plainText(const Value& v)
{
    switch (v.type()) {
    case ValueType::Text:
    case ValueType::Memo:
        return v.text();
    case ValueType::Number:
        return v.number().toString();
    case ValueType::Date:
        return v.date().isValid() ? dates::toDmy(v.date()) : QStringLiteral("  /  /    ");
    case ValueType::DateTime:
        return v.dateTime().isValid() ? dates::toDmy(v.dateTime().date()) + QLatin1Char(' ')
                + v.dateTime().time().toString(QStringLiteral("HH:mm:ss"))
                                      : QStringLiteral("  /  /       :  :  ");
    case ValueType::Logical:
        return v.logical() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case ValueType::Null:
        return QStringLiteral(".NULL.");
    case ValueType::Blob:
        return {};
    }
    return {};
}

// Gives up decimals one at a time until the text fits: 123.456 with width 5 and 2 decimals is
// first "123.46", then "123.5".
QString formatStr(const Decimal& n, int width, int decimals)
{
    if (width <= 0)
        return {};
    for (int d = decimals; d >= 0; --d) {
        QString s = n.toString(d);
        // The zero before the point goes before a decimal does: 0.25 in width 3 is ".25", and -0.5
        // is "-.5".
        if (s.size() > width && s.startsWith(QLatin1String("0.")))
            s = s.mid(1);
        else if (s.size() > width && s.startsWith(QLatin1String("-0.")))
            s = QLatin1Char('-') + s.mid(2);
        if (s.size() <= width)
            return text::padLeft(s, width);
    }
    return QString(width, QLatin1Char('*'));
}

Decimal numberPrefix(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    std::string out;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        out += static_cast<char>(s[i++].unicode());
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            out += static_cast<char>(c.unicode());
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            // Only the first point belongs to the number, so "1.2.3" reads as 1.2.
            out += '.';
            point = true;
        } else {
            break;
        }
        if (out.size() > 60)
            break;
    }
    // A sign or a point without any digit is no number and gives 0.
    if (!digits)
        return {};
    // "12." is read as 12, so the parser does not see the bare point at the end.
    if (out.back() == '.')
        out.pop_back();
    return Decimal::parse(out).value_or(Decimal());
}

QString transform(const Value& v, const QString& picture)
{
    QString functions, tmpl = picture;
    if (picture.startsWith(QLatin1Char('@'))) {
        // The first blank ends the function letters: "@E 999.99" gives "E" and "999.99". Without a
        // blank, as in "@!", the template is empty.
        const qsizetype blank = picture.indexOf(QLatin1Char(' '));
        functions = (blank < 0 ? picture.mid(1) : picture.mid(1, blank - 1)).toUpper();
        tmpl = blank < 0 ? QString() : picture.mid(blank + 1);
    }
    const bool upper = functions.contains(QLatin1Char('!'));
    switch (v.type()) {
    case ValueType::Number: {
        const Decimal n = v.number();
        const bool european = functions.contains(QLatin1Char('E'));
        QString s;
        if (tmpl.isEmpty()) {
            s = n.toString();
            if (european)
                s.replace(QLatin1Char('.'), QLatin1Char(','));
        } else {
            s = numberPicture(n, tmpl, european, functions.contains(QLatin1Char('L')));
        }
        // Tests the value itself, not its rounded form, so 0.004 still shows as "0.00". The blanks
        // take the width of the filled template.
        if (functions.contains(QLatin1Char('Z')) && n.isZero())
            return QString(tmpl.isEmpty() ? 0 : s.size(), QLatin1Char(' '));
        // Moves the leading blanks to the end and keeps the width: "  12" becomes "12  ".
        if (functions.contains(QLatin1Char('B')))
            s = text::padRight(text::trimLeft(s), static_cast<int>(s.size()));
        return s;
    }
    case ValueType::Text:
    case ValueType::Memo: {
        QString s = tmpl.isEmpty() ? v.text() : textPicture(v.text(), tmpl);
        return upper ? text::upper(s) : s;
    }
    default: {
        const QString s = plainText(v);
        return upper ? text::upper(s) : s;
    }
    }
}

} // namespace orv::script::detail
