/*
 * Carries values both ways between typed records and the plain texts of exchange files. On the way
 * in, convertFor turns what was read into the type of the target field with the help of readDate
 * and leadingNumber. ValueExpression rewrites a stored expression once, so that the value read
 * reaches it through two context variables that evaluate sets before running it. An assignment to
 * alias.field in ExchangeContext passes through convertFor as well.
 */
#include "exchange/values.h"

#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "platform/base/text.h"

namespace orv::exchange {

using namespace orv::text;

// Each try rounds the original number again, not the previous result, so rounding errors do not
// add up. 1234.567 with 2 decimals in 6 columns gives "1234.57", which is too long, and then
// "1234.6", which fits.
QString fitNumber(const Decimal& number, int decimals, int width)
{
    for (int d = std::max(decimals, 0); d >= 0; --d) {
        const QString text = number.round(d).toString(d);
        if (text.size() <= width)
            return padLeft(text, width);
    }
    return QString(std::max(width, 0), QLatin1Char('*'));
}

QString dateText(const QDate& date, bool fourDigitYear)
{
    if (!date.isValid())
        return {};
    return dates::toDmy(date, fourDigitYear);
}

// Cuts out the numeric start, then mends it for the parser. "  +.5 kg" is cut to "+.5" and read as
// 0.5; "12.x" gives 12; "1,5" gives 1, because a comma ends the number.
Decimal leadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    const int start = i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    // A lone sign or point stops here, so the steps below can count on at least one digit.
    if (!digits)
        return Decimal(0);
    QString number = text.mid(start, i - start);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    if (number.startsWith(QLatin1Char('+')))
        number.remove(0, 1);
    if (number.startsWith(QLatin1Char('.')) || number.startsWith(QLatin1String("-.")))
        number.insert(number.indexOf(QLatin1Char('.')), QLatin1Char('0'));
    // A text that Decimal cannot parse also becomes 0, which a caller cannot tell from a real
    // zero.
    return Decimal::parse(number).value_or(Decimal(0));
}

QDate readDate(const QString& text)
{
    const QString t = trim(text);
    if (t.isEmpty())
        return {};
    return dates::fromDmy(t, clock::today().year());
}

// An unreadable text does not give nullopt but 0 or an empty date, so the caller still gets a
// value to write. nullopt is left for pairs of types without a conversion, such as a date into a
// Char field.
std::optional<Value> convertFor(const data::FieldDef& field, const Value& raw)
{
    const ValueType have = raw.type();
    const ValueType want = data::valueTypeOf(field.type);
    if (have == want)
        return raw;
    const bool isText = have == ValueType::Text || have == ValueType::Memo;
    switch (field.type) {
    case data::FieldType::Char:
    case data::FieldType::Memo:
        if (isText)
            return Value(raw.text());
        // Decimals are lost here: 12.7 becomes "13".
        if (have == ValueType::Number)
            return Value(raw.number().round(0).toString(0));
        return std::nullopt;
    case data::FieldType::Numeric:
    case data::FieldType::Integer:
        if (isText)
            return Value(leadingNumber(raw.text()));
        return std::nullopt;
    case data::FieldType::Date:
        if (isText)
            return Value(readDate(raw.text()));
        if (have == ValueType::DateTime)
            return Value(raw.dateTime().date());
        return std::nullopt;
    case data::FieldType::DateTime:
        if (isText) {
            const QDate d = readDate(raw.text());
            return Value(d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime());
        }
        if (have == ValueType::Date)
            return Value(raw.date().isValid() ? QDateTime(raw.date(), QTime(0, 0)) : QDateTime());
        return std::nullopt;
    case data::FieldType::Logical:
        if (have == ValueType::Number)
            return Value(raw.number() == Decimal(1));
        // Only the first character counts, and it must be a capital or the digit 1: "Ja" is true,
        // "ja" and " J" are false.
        if (isText) {
            const QString t = raw.text();
            return Value(t.startsWith(QLatin1Char('Y')) || t.startsWith(QLatin1Char('J'))
                         || t.startsWith(QLatin1Char('1')));
        }
        return std::nullopt;
    case data::FieldType::Blob:
        return std::nullopt;
    }
    return std::nullopt;
}

// Gathers unquoted characters in plain; at each quote and at the end, flush cleans that piece and
// appends it to out. With table "Klanten", KLANTEN.Naam = "Klanten.X" becomes naam = "Klanten.X".
QString fieldsAlone(const QString& expression, const QString& table)
{
    const QString prefix = lower(trim(table)) + QLatin1Char('.');
    QString out;
    QString plain;
    auto flush = [&] {
        plain = lower(plain);
        // Only a whole name is a prefix: "xklpx.kl_naam" keeps its text.
        for (int at = static_cast<int>(plain.indexOf(prefix)); at >= 0;
             at = static_cast<int>(plain.indexOf(prefix, at))) {
            const bool wordStart = at == 0 || !(plain[at - 1].isLetterOrNumber() || plain[at - 1] == QLatin1Char('_'));
            // After a removal the position stays, since the rest of the text has moved up to it. A
            // prefix inside a longer name must be stepped over, or the search would find it
            // forever.
            if (wordStart)
                plain.remove(at, prefix.size());
            else
                at += static_cast<int>(prefix.size());
        }
        out += plain;
        plain.clear();
    };
    const int n = static_cast<int>(expression.size());
    for (int i = 0; i < n;) {
        const QChar c = expression[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('[')) {
            flush();
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            // A closing quote written twice belongs to the text and is skipped as a pair. Without
            // a closing quote j ends at n and the rest is copied unchanged.
            while (j < n && !(expression[j] == close && !(j + 1 < n && expression[j + 1] == close)))
                j += expression[j] == close ? 2 : 1;
            out += expression.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        plain += c;
        ++i;
    }
    flush();
    return out;
}

QString valueText(const Value& value)
{
    switch (value.type()) {
    case ValueType::Number:
        return value.number().toString();
    case ValueType::Date:
        return dateText(value.date(), true);
    case ValueType::DateTime:
        return value.dateTime().isValid() ? value.dateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                          : QString();
    case ValueType::Logical:
        return value.logical() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    default:
        return value.text();
    }
}

namespace {
// evaluate sets the value under these names, once as itself and once as text. The rewritten
// expression reads them with "m." in front.
const QString valueVariable = QStringLiteral("exch_waarde");
const QString textVariable = QStringLiteral("exch_tekst");
} // namespace

// $ * 2 becomes m.exch_waarde * 2, and "Nr $" becomes STRTRAN("Nr $", "$", m.exch_tekst, 1, 1).
ValueExpression::ValueExpression(const QString& text)
{
    // Find the first "$" and whether it stands inside a quoted text ('...', "..." or [...], the closing
    // quote written twice standing for itself).
    QString out;
    int i = 0;
    const int n = static_cast<int>(text.size());
    // Set at the first "$", wherever it stands. Later quoted texts then keep their "$", while
    // unquoted ones are still replaced: $ + "$" becomes m.exch_waarde + "$".
    bool done = false;
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('$')) {
            out += QStringLiteral("m.") + valueVariable;
            usesValue_ = true;
            done = true;
            ++i;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            for (;;) {
                if (j >= n)
                    break;
                if (text[j] == close) {
                    if (j + 1 < n && text[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // For an unclosed quote j equals n, so the cut is limited to the last character.
            const QString literal = text.mid(i, std::min(j, n - 1) - i + 1);
            if (!done && literal.indexOf(QLatin1Char('$')) >= 0) {
                // This arg overload fills both places in one pass, so a %2 inside the literal
                // itself is left alone. The final 1, 1 limits STRTRAN to the first "$" of the
                // literal.
                out += QStringLiteral("STRTRAN(%1, \"$\", m.%2, 1, 1)").arg(literal, textVariable);
                usesValue_ = true;
                done = true;
            } else {
                out += literal;
            }
            i = j + 1;
            continue;
        }
        out += c;
        ++i;
    }
    parsed_ = out;
    expression_ = script::Expression::parse(out);
}

Value ValueExpression::evaluate(script::Context& context, const Value& value) const
{
    // Both variables are set because one expression can use both: a quoted first "$" and an
    // unquoted one after it.
    if (usesValue_) {
        context.setVariable(valueVariable, value);
        context.setVariable(textVariable, valueText(value));
    }
    return expression_.evaluate(context);
}

// Handles only a two-part path whose alias is found in the session and whose table has the field;
// any other path goes to the base class.
bool ExchangeContext::setProperty(const QStringList& path, const Value& value)
{
    if (path.size() != 2)
        return DataContext::setProperty(path, value);
    data::Area* area = session().find(path[0]);
    if (!area || area->table().fieldIndex(path[1]) < 0)
        return DataContext::setProperty(path, value);
    const data::FieldDef& f = area->table().field(area->table().fieldIndex(path[1]));
    const auto converted = convertFor(f, value);
    // When convertFor has no conversion, the raw value goes to the area as it is, and the
    // assignment still counts as handled.
    area->setValue(area->table().fieldIndex(path[1]), converted ? *converted : value);
    return true;
}

} // namespace orv::exchange
