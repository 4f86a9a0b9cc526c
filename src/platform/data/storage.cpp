/*
 * Translates field values between the program's Value type and the forms PostgreSQL and SQLite
 * store, and builds matching SQL fragments. columnType fixes the stored form of a field, encode
 * writes it, and decode, decodeText and decodeColumn read it back, so a change to one must be
 * mirrored in the others. literal renders what encode returns as SQL text, and blankLiteral and
 * conditionSql build on literal. The functions share no state; each result depends on the
 * arguments alone.
 */
#include "platform/data/storage.h"

#include "platform/base/text.h"

#include <charconv>

namespace orv::data::storage {
namespace {

// An invalid date is stored as a value that sorts before the valid ones: -infinity in PostgreSQL,
// an empty text in SQLite. decode turns both back into an invalid QDate.
QString dateText(Dialect d, const QDate& date)
{
    if (!date.isValid())
        return d == Dialect::Postgres ? QStringLiteral("-infinity") : QString();
    return date.toString(Qt::ISODate);
}

QString dateTimeText(Dialect d, const QDateTime& t)
{
    if (!t.isValid())
        return d == Dialect::Postgres ? QStringLiteral("-infinity") : QString();
    // Fractions of a second are dropped here. The fixed 19 characters also make SQLite's text
    // order agree with time order.
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Bytes and NULL both give an empty string, so callers must handle those alternatives first if
// they matter.
QString asText(const SqlValue& v)
{
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* i = std::get_if<qint64>(&v))
        return QString::number(*i);
    return {};
}

} // namespace

// Doubling embedded quotes keeps the name a single identifier: a"b becomes "a""b".
QString quoteIdentifier(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString columnType(Dialect d, const FieldDef& f)
{
    const bool pg = d == Dialect::Postgres;
    switch (f.type) {
    case FieldType::Char:
        // The C collation compares bytes, as SQLite's default collation does, so both databases
        // order text alike.
        return pg ? QStringLiteral("text COLLATE \"C\"") : QStringLiteral("TEXT");
    case FieldType::Memo:
        return pg ? QStringLiteral("text COLLATE \"C\"") : QStringLiteral("TEXT");
    case FieldType::Numeric:
        // PostgreSQL's first number counts all digits, so at least one is kept before the point:
        // width 2 with 2 decimals gives numeric(3,2). SQLite holds a scaled integer instead.
        return pg ? QStringLiteral("numeric(%1,%2)").arg(std::max(f.width, f.decimals + 1)).arg(f.decimals)
                  : QStringLiteral("INTEGER");
    case FieldType::Integer:
        return pg ? QStringLiteral("bigint") : QStringLiteral("INTEGER");
    case FieldType::Logical:
        return pg ? QStringLiteral("smallint") : QStringLiteral("INTEGER");
    case FieldType::Date:
        return pg ? QStringLiteral("date") : QStringLiteral("TEXT");
    case FieldType::DateTime:
        return pg ? QStringLiteral("timestamp") : QStringLiteral("TEXT");
    case FieldType::Blob:
        return pg ? QStringLiteral("bytea") : QStringLiteral("BLOB");
    }
    return QStringLiteral("TEXT");
}

SqlValue encode(Dialect d, const FieldDef& f, const Value& value)
{
    // Normalising first means that stored values and literals used in comparisons follow the same
    // field rules.
    const Value v = f.normalise(value);
    const bool pg = d == Dialect::Postgres;
    switch (f.type) {
    case FieldType::Char:
    case FieldType::Memo:
        return v.text();
    case FieldType::Numeric:
        if (pg)
            return v.number().toString(f.decimals);
        // With 2 decimals, 12.50 is stored as 1250. Changing a field's decimals therefore changes
        // the meaning of SQLite rows already written.
        return v.number().toScaled(f.decimals);
    case FieldType::Integer:
        return pg ? SqlValue(v.number().toString(0)) : SqlValue(v.number().toScaled(0));
    case FieldType::Logical:
        return pg ? SqlValue(QString::number(v.logical() ? 1 : 0)) : SqlValue(qint64(v.logical() ? 1 : 0));
    case FieldType::Date:
        return dateText(d, v.date());
    case FieldType::DateTime:
        return dateTimeText(d, v.dateTime());
    case FieldType::Blob:
        return v.bytes();
    }
    return std::monostate {};
}

Value decode(Dialect d, const FieldDef& f, const SqlValue& v)
{
    // NULL reads as the blank of the field's type, so callers get a typed value rather than an
    // empty variant.
    if (std::holds_alternative<std::monostate>(v))
        return Value::blank(valueTypeOf(f.type));
    switch (f.type) {
    case FieldType::Char:
        return Value(asText(v));
    case FieldType::Memo:
        return Value::memo(asText(v));
    case FieldType::Numeric:
        // An SQLite integer is scaled, so 1250 with 2 decimals becomes 12.50; a PostgreSQL integer
        // is already the whole number. Text is parsed as it stands, and unparsable text gives a
        // default Decimal.
        if (const auto* i = std::get_if<qint64>(&v))
            return Value(d == Dialect::Sqlite ? Decimal::fromScaled(*i, f.decimals)
                                              : Decimal(static_cast<long long>(*i)));
        return Value(Decimal::parse(asText(v)).value_or(Decimal()));
    case FieldType::Integer:
        if (const auto* i = std::get_if<qint64>(&v))
            return Value(Decimal(static_cast<long long>(*i)));
        return Value(Decimal::parse(asText(v)).value_or(Decimal()));
    case FieldType::Logical:
        if (const auto* i = std::get_if<qint64>(&v))
            return Value(*i != 0);
        {
            const QString s = asText(v);
            return Value(s == QLatin1String("1") || s == QLatin1String("t") || s == QLatin1String("true"));
        }
    case FieldType::Date: {
        const QString s = asText(v);
        // The leading minus catches -infinity, the stored form of an invalid date.
        if (s.isEmpty() || s.startsWith(QLatin1Char('-')))
            return Value(QDate());
        return Value(QDate::fromString(s.left(10), Qt::ISODate));
    }
    case FieldType::DateTime: {
        const QString s = asText(v);
        if (s.isEmpty() || s.startsWith(QLatin1Char('-')))
            return Value(QDateTime());
        return Value(QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    case FieldType::Blob:
        if (const auto* b = std::get_if<QByteArray>(&v))
            return Value(*b);
        {
            // PostgreSQL's text form of bytea: \x followed by hex digits.
            QString s = asText(v);
            // The two prefix characters are skipped before the hex is read: \x4142 gives the bytes
            // 41 and 42. Text without the prefix is taken as UTF-8 bytes.
            if (s.startsWith(QLatin1String("\\x")))
                return Value(QByteArray::fromHex(s.mid(2).toLatin1()));
            return Value(s.toUtf8());
        }
    }
    return {};
}

// Parses numbers, logicals and plain dates straight from the characters, without building a
// QString; the rest goes through decode. Numbers are not unscaled here, so the text must hold the
// finished value: 1250 stays 1250 even with 2 decimals.
Value decodeText(Dialect d, const FieldDef& f, std::string_view text)
{
    // Returns -1 at the first non-digit. It does no bounds check, so the caller must test the
    // length first.
    const auto digits = [&](size_t from, size_t count) {
        int n = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Integer:
        return Value(Decimal::parse(text).value_or(Decimal()));
    case FieldType::Logical:
        return Value(text == "1" || text == "t" || text == "true");
    case FieldType::Date:
        // The plain form yyyy-mm-dd; any other (infinity, an era) is read as a text.
        if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
            const int y = digits(0, 4), m = digits(5, 2), day = digits(8, 2);
            if (y > 0 && m >= 0 && day >= 0)
                return Value(QDate(y, m, day));
        }
        break;
    default:
        break;
    }
    return decode(d, f, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool decodedFromText(const FieldDef& f)
{
    return f.type != FieldType::Char && f.type != FieldType::Memo && f.type != FieldType::Blob;
}

Value decodeColumn(Dialect d, const FieldDef& f, const Statement& st, int i)
{
    if (decodedFromText(f))
        if (const auto text = st.columnText(i))
            return decodeText(d, f, *text);
    return decode(d, f, st.column(i));
}

// Missing, unparsable or overflowing values give 0, which a caller cannot tell from a stored 0.
// The character path accepts leading digits, so 12.5 reads as 12.
qint64 integerColumn(const Statement& st, int i)
{
    qint64 n = 0;
    if (const auto text = st.columnText(i)) {
        if (std::from_chars(text->data(), text->data() + text->size(), n).ec != std::errc())
            return 0;
        return n;
    }
    const SqlValue v = st.column(i);
    if (const auto* number = std::get_if<qint64>(&v))
        return *number;
    if (const auto* s = std::get_if<QString>(&v))
        return s->toLongLong();
    return 0;
}

QString literal(Dialect d, const FieldDef& f, const Value& v)
{
    SqlValue s = encode(d, f, v);
    if (const auto* i = std::get_if<qint64>(&s))
        return QString::number(*i);
    if (const auto* t = std::get_if<QString>(&s)) {
        QString q = *t;
        q.replace(QLatin1Char('\''), QStringLiteral("''"));
        // encode returns PostgreSQL numbers and logicals as text, but they must appear unquoted in
        // SQL. SQLite's have already left above as integers.
        if (d == Dialect::Postgres
            && (f.type == FieldType::Numeric || f.type == FieldType::Integer || f.type == FieldType::Logical))
            return q;
        QString lit = QLatin1Char('\'') + q + QLatin1Char('\'');
        // The cast gives the quoted text a definite type, also where the surrounding SQL would not
        // supply one.
        if (d == Dialect::Postgres && f.type == FieldType::Date)
            lit += QStringLiteral("::date");
        if (d == Dialect::Postgres && f.type == FieldType::DateTime)
            lit += QStringLiteral("::timestamp");
        return lit;
    }
    if (const auto* b = std::get_if<QByteArray>(&s))
        return d == Dialect::Postgres ? QStringLiteral("'\\x%1'::bytea").arg(QString::fromLatin1(b->toHex()))
                                      : QStringLiteral("X'%1'").arg(QString::fromLatin1(b->toHex()));
    return QStringLiteral("NULL");
}

QString blankLiteral(Dialect d, const FieldDef& f)
{
    return literal(d, f, f.blank());
}

// The value passes through encode, so it is compared in stored form: on SQLite, 12.50 in a field
// with 2 decimals becomes 1250.
QString conditionSql(Dialect d, const TableDef& t, const TagCondition& c)
{
    QString op;
    switch (c.op) {
    case TagCondition::Op::Equal:
        op = QStringLiteral("=");
        break;
    case TagCondition::Op::NotEqual:
        op = QStringLiteral("<>");
        break;
    case TagCondition::Op::Less:
        op = QStringLiteral("<");
        break;
    case TagCondition::Op::LessEqual:
        op = QStringLiteral("<=");
        break;
    case TagCondition::Op::Greater:
        op = QStringLiteral(">");
        break;
    case TagCondition::Op::GreaterEqual:
        op = QStringLiteral(">=");
        break;
    }
    const FieldDef& f = t.field(c.field);
    // One arg call with three strings substitutes in a single pass, so a %1 inside a name or value
    // is left alone. Chained calls would replace it.
    return QStringLiteral("%1 %2 %3").arg(quoteIdentifier(f.name), op, literal(d, f, c.value));
}

// The database must provide orv_upper, or SQL using an upper segment fails.
QString segmentSql(const TableDef& t, const Segment& s)
{
    const QString col = quoteIdentifier(t.field(s.field).name);
    return s.upper ? QStringLiteral("orv_upper(%1)").arg(col) : col;
}

} // namespace orv::data::storage
