/*
 * Supplies the operations of an area that are put together from its more basic ones: choosing an
 * order by name, seeking, copying records by field name, and saving and restoring where the area
 * stood. The second half works on index keys. A key is the texts of the tag's segments joined
 * without separators, each at the width of its field, and split() cuts a key back into values by
 * those same widths. A change to the width of a segment must therefore be made in both.
 */
#include "platform/data/area.h"

#include "platform/base/date.h"
#include "platform/base/error.h"
#include "platform/base/text.h"

namespace orv::data {

Filter Filter::predicate(std::function<bool(const Record&)> f, const QString& text)
{
    Filter out;
    out.text = text;
    // Both members get the same test. The copy has to come before the move, which leaves f without
    // a usable function.
    out.residual = f;
    out.full = std::move(f);
    return out;
}

void Area::setOrder(const QString& tagName)
{
    // A blank name selects order -1 instead of being looked up, so it does not throw.
    if (text::trim(tagName).isEmpty()) {
        setOrder(-1);
        return;
    }
    int i = table().tagIndex(text::trim(tagName));
    if (i < 0)
        throw Error(ErrorKind::Missing, QStringLiteral("Index %1 bestaat niet in %2").arg(tagName, table().name()));
    setOrder(i);
}

bool Area::seek(const QString& key)
{
    return seek(key, exact());
}

bool Area::seek(const Tag& tag, const QString& key, bool exact)
{
    // The order must be set before the seek, and it is not put back afterwards.
    setOrder(tag.index);
    return seek(key, exact);
}

void Area::setValue(const QString& field, const Value& v)
{
    int i = table().fieldIndex(field);
    if (i < 0)
        throw Error(ErrorKind::Missing, QStringLiteral("Veld %1 bestaat niet in %2").arg(field, table().name()));
    setValue(i, v);
}

// Fields are matched by name, so the two tables may differ in field order; a field that only one
// of them has is skipped. A record without a table copies nothing.
void Area::gather(const Record& r)
{
    if (!r.table())
        return;
    for (int i = 0; i < r.table()->fieldCount(); ++i) {
        int j = table().fieldIndex(r.table()->field(i).name);
        // The comparison uses the value as this table's field would hold it, so a field that would
        // not change is not set. Text that differs only in trailing blanks counts as equal.
        if (j >= 0 && compare(current().value(j), table().field(j).normalise(r.value(i))) != 0)
            setValue(j, r.value(i));
    }
}

void Area::appendRecord(const Record& r)
{
    // Comes first because gather() writes into the current record.
    append();
    gather(r);
}

// Holds how the area is set and where it stands, not the contents of the record.
AreaState Area::state() const
{
    AreaState s;
    s.order = order();
    s.filter = filter();
    s.range = range();
    s.recno = recno();
    s.eof = eof();
    s.bof = bof();
    return s;
}

void Area::restore(const AreaState& s)
{
    if (s.order != order())
        setOrder(s.order);
    setFilter(s.filter);
    if (s.range)
        setRange(s.range->first, s.range->second);
    else
        clearRange();
    // Comes last, so that no setting made above can move the area away from the restored position.
    restorePosition(s.recno, s.eof, s.bof);
}

QString Area::keyOf(int tag, const Record& r) const
{
    return keys::keyText(table(), table().tagDef(tag), r);
}

namespace keys {

QString segmentText(const FieldDef& f, bool upper, const Value& v)
{
    switch (f.type) {
    case FieldType::Char:
    case FieldType::Memo: {
        // Upper-casing after padding is harmless, because upper() keeps the length.
        QString s = text::padRight(v.text(), f.width);
        return upper ? text::upper(s) : s;
    }
    case FieldType::Numeric:
        // With width 8 and 2 decimals, 12.5 becomes "   12.50".
        return text::padLeft(v.number().toString(f.decimals), f.width);
    case FieldType::Integer:
        // Eleven characters hold the longest 32-bit number, -2147483648, with its sign.
        return text::padLeft(v.number().toString(0), 11);
    case FieldType::Date:
        return dates::toKey(v.date());
    case FieldType::DateTime:
        // An empty date-time still fills its 14 places, so the segments after it keep their
        // position.
        return v.dateTime().isValid() ? v.dateTime().toString(QStringLiteral("yyyyMMddHHmmss"))
                                      : QString(14, QLatin1Char(' '));
    case FieldType::Logical:
        return v.logical() ? QStringLiteral("T") : QStringLiteral("F");
    case FieldType::Blob:
        return {};
    }
    return {};
}

QString keyText(const TableDef& t, const TagDef& tag, const Record& r)
{
    QString out;
    for (const auto& s : tag.segments)
        out += segmentText(t.field(s.field), s.upper, r.value(s.field));
    return out;
}

// Accepts a key that stops early, as a seek on the first part of a key does. For a Char field of
// width 6 followed by an Integer, "AB1" gives the one value "AB1" and sets partial, while "AB1"
// padded to 6 gives the same value without it.
Split split(const TableDef& t, const TagDef& tag, const QString& key)
{
    Split out;
    int pos = 0;
    for (const auto& s : tag.segments) {
        // The key ended exactly between two segments: the remaining ones get no value and partial
        // is not set.
        if (pos >= key.size())
            break;
        const FieldDef& f = t.field(s.field);
        int width = 0;
        switch (f.type) {
        case FieldType::Char:
        case FieldType::Memo:
            width = f.width;
            break;
        case FieldType::Numeric:
            width = f.width;
            break;
        case FieldType::Integer:
            width = 11;
            break;
        case FieldType::Date:
            width = 8;
            break;
        case FieldType::DateTime:
            width = 14;
            break;
        case FieldType::Logical:
            width = 1;
            break;
        case FieldType::Blob:
            width = 0;
            break;
        }
        const QString part = key.mid(pos, width);
        pos += width;
        // mid() returns fewer characters when the key runs out, which shows that this segment was
        // cut off.
        const bool whole = part.size() == width;
        switch (f.type) {
        case FieldType::Char:
        case FieldType::Memo: {
            QString v = text::trimRight(part);
            out.values.emplace_back(s.upper ? text::upper(v) : v);
            if (!whole) {
                out.partial = true;
                return out;
            }
            break;
        }
        case FieldType::Numeric:
        case FieldType::Integer: {
            // Numbers are padded on the left, so the first part of one says nothing about its
            // value. It is left out, unlike the beginning of a text.
            if (!whole)
                return out;
            // A part that cannot be read as a number counts as 0.
            out.values.emplace_back(Decimal::parse(text::trim(part)).value_or(Decimal()));
            break;
        }
        case FieldType::Date:
            if (!whole)
                return out;
            out.values.emplace_back(dates::fromKey(part));
            break;
        case FieldType::DateTime:
            if (!whole)
                return out;
            out.values.emplace_back(
                part.trimmed().isEmpty() ? QDateTime() : QDateTime::fromString(part, QStringLiteral("yyyyMMddHHmmss")));
            break;
        case FieldType::Logical:
            // "Y" is read as true too, though segmentText() writes only "T" and "F".
            out.values.emplace_back(part == QLatin1String("T") || part == QLatin1String("Y"));
            break;
        case FieldType::Blob:
            return out;
        }
    }
    return out;
}

// The conditions are joined by "and": the first that fails decides, and a tag without conditions
// takes every record.
bool conditionsHold(const TableDef& t, const TagDef& tag, const Record& r)
{
    for (const auto& c : tag.conditions) {
        // The sign of the comparison serves all operators: a field of 5 against a condition value
        // of 10 gives a negative result, so Less, LessEqual and NotEqual hold.
        int cmp = compare(r.value(c.field), c.value);
        bool ok = true;
        switch (c.op) {
        case TagCondition::Op::Equal:
            ok = cmp == 0;
            break;
        case TagCondition::Op::NotEqual:
            ok = cmp != 0;
            break;
        case TagCondition::Op::Less:
            ok = cmp < 0;
            break;
        case TagCondition::Op::LessEqual:
            ok = cmp <= 0;
            break;
        case TagCondition::Op::Greater:
            ok = cmp > 0;
            break;
        case TagCondition::Op::GreaterEqual:
            ok = cmp >= 0;
            break;
        }
        if (!ok)
            return false;
    }
    (void)t;
    return true;
}

} // namespace keys
} // namespace orv::data
