/*
 * Keeps a value in a variant and derives its type from which alternative is filled, so emptiness,
 * debug text and comparison all go through type(). The typed reads convert nothing except between
 * text and memo and between date and date-time; any other mismatch gives a blank. Comparison first
 * pairs those related types and only then falls back on the type itself.
 */
#include "platform/base/value.h"

#include "platform/base/text.h"

namespace orv {

Value Value::memo(const QString& s)
{
    Value v;
    // The wrapper struct is what marks a memo; assigning the bare QString would make the value a
    // Text.
    v.data_ = MemoText {s};
    return v;
}

// The result keeps its type: blank(ValueType::Date) is empty but not null, and type() still
// answers Date.
Value Value::blank(ValueType type)
{
    switch (type) {
    case ValueType::Text:
        return Value(QString());
    case ValueType::Memo:
        return memo(QString());
    case ValueType::Number:
        return Value(Decimal());
    case ValueType::Logical:
        return Value(false);
    case ValueType::Date:
        return Value(QDate());
    case ValueType::DateTime:
        return Value(QDateTime());
    case ValueType::Blob:
        return Value(QByteArray());
    case ValueType::Null:
        return {};
    }
    return {};
}

ValueType Value::type() const
{
    // The numbers are positions in the declaration of data_. Inserting or moving an alternative
    // there shifts them, and this switch must change with it. Position 0, the unset value, falls
    // to the default.
    switch (data_.index()) {
    case 1:
        return ValueType::Text;
    case 2:
        return ValueType::Memo;
    case 3:
        return ValueType::Number;
    case 4:
        return ValueType::Logical;
    case 5:
        return ValueType::Date;
    case 6:
        return ValueType::DateTime;
    case 7:
        return ValueType::Blob;
    default:
        return ValueType::Null;
    }
}

bool Value::isEmpty() const
{
    switch (type()) {
    case ValueType::Text:
    case ValueType::Memo:
        // Only blanks are trimmed, so a text holding just a line break counts as filled.
        return text::trim(text()).isEmpty();
    case ValueType::Number:
        return number().isZero();
    case ValueType::Logical:
        return !logical();
    case ValueType::Date:
        return !date().isValid();
    case ValueType::DateTime:
        return !dateTime().isValid();
    case ValueType::Blob:
        return bytes().isEmpty();
    case ValueType::Null:
        return true;
    }
    return true;
}

QString Value::text() const
{
    if (auto* s = std::get_if<QString>(&data_))
        return *s;
    if (auto* m = std::get_if<MemoText>(&data_))
        return m->s;
    return {};
}

Decimal Value::number() const
{
    if (auto* d = std::get_if<Decimal>(&data_))
        return *d;
    return {};
}

bool Value::logical() const
{
    if (auto* b = std::get_if<bool>(&data_))
        return *b;
    return false;
}

QDate Value::date() const
{
    if (auto* d = std::get_if<QDate>(&data_))
        return *d;
    // A date-time answers with its day; the time is dropped.
    if (auto* t = std::get_if<QDateTime>(&data_))
        return t->date();
    return {};
}

QDateTime Value::dateTime() const
{
    if (auto* t = std::get_if<QDateTime>(&data_))
        return *t;
    // A day counts as midnight local time, and an empty date stays an empty date-time.
    if (auto* d = std::get_if<QDate>(&data_))
        return d->isValid() ? QDateTime(*d, QTime(0, 0)) : QDateTime();
    return {};
}

QByteArray Value::bytes() const
{
    if (auto* b = std::get_if<QByteArray>(&data_))
        return *b;
    return {};
}

QString Value::debugText() const
{
    switch (type()) {
    case ValueType::Text:
    case ValueType::Memo:
        return QLatin1Char('"') + text() + QLatin1Char('"');
    case ValueType::Number:
        return number().toString();
    case ValueType::Logical:
        return logical() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case ValueType::Date:
        return QLatin1Char('{') + date().toString(Qt::ISODate) + QLatin1Char('}');
    case ValueType::DateTime:
        return QLatin1Char('{') + dateTime().toString(Qt::ISODate) + QLatin1Char('}');
    case ValueType::Blob:
        return QStringLiteral("<%1 bytes>").arg(bytes().size());
    case ValueType::Null:
        return QStringLiteral(".NULL.");
    }
    return {};
}

int compare(const Value& a, const Value& b)
{
    // Related types must be paired before the test for unequal types below; otherwise a text and a
    // memo with the same content would differ by their letters.
    auto ta = a.type(), tb = b.type();
    auto textual = [](ValueType t) { return t == ValueType::Text || t == ValueType::Memo; };
    if (textual(ta) && textual(tb))
        return text::comparePadded(a.text(), b.text());
    if (ta == ValueType::Date && tb == ValueType::Date) {
        // Two days compare as days: the local midnight of each would ask the time zone for nothing.
        const QDate x = a.date(), y = b.date();
        // Two empty dates are equal; otherwise the empty one comes first.
        if (!x.isValid() || !y.isValid())
            return x.isValid() == y.isValid() ? 0 : (x.isValid() ? 1 : -1);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // At least one side has a time here, since two dates have returned above. The day 2026-12-28
    // equals 2026-12-28 00:00 and comes before 08:00 of that day.
    if ((ta == ValueType::Date || ta == ValueType::DateTime) && (tb == ValueType::Date || tb == ValueType::DateTime)) {
        QDateTime x = a.dateTime(), y = b.dateTime();
        if (!x.isValid() || !y.isValid())
            return x.isValid() == y.isValid() ? 0 : (x.isValid() ? 1 : -1);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // Null has the letter X, the highest, so an unset value sorts after a number (N), not before
    // it.
    if (ta != tb)
        return static_cast<char>(ta) < static_cast<char>(tb) ? -1 : 1;
    switch (ta) {
    case ValueType::Number:
        return compare(a.number(), b.number());
    case ValueType::Logical:
        // False comes before true: 0 - 1 gives -1.
        return static_cast<int>(a.logical()) - static_cast<int>(b.logical());
    case ValueType::Blob:
        return a.bytes() < b.bytes() ? -1 : (b.bytes() < a.bytes() ? 1 : 0);
    // Two nulls end up here and are equal; texts and dates have been handled above.
    default:
        return 0;
    }
}

} // namespace orv
