/*
 * Builds table definitions while the members of a TableDef subclass are initialised, and answers
 * lookups on them afterwards. A field declaration goes through makeField() and addField(), a tag
 * declaration through addTag(), and both give back a handle holding a position and the table's
 * address. C++ initialises members in the order they are declared, so a field must stand above the
 * tags that use it. Finished tables are registered by pointer in one Dictionary, and normalise()
 * brings a value into the form its field stores.
 */
#include "platform/data/dictionary.h"

#include "platform/base/error.h"
#include "platform/base/text.h"

#include <algorithm>
#include <array>

namespace orv::data {

ValueType valueTypeOf(FieldType type)
{
    switch (type) {
    case FieldType::Char:
        return ValueType::Text;
    case FieldType::Memo:
        return ValueType::Memo;
    case FieldType::Numeric:
    case FieldType::Integer:
        return ValueType::Number;
    case FieldType::Logical:
        return ValueType::Logical;
    case FieldType::Date:
        return ValueType::Date;
    case FieldType::DateTime:
        return ValueType::DateTime;
    case FieldType::Blob:
        return ValueType::Blob;
    }
    // Reached only by a value that is no enumerator, such as a cast character. Without a default
    // label the compiler can warn when a new FieldType is not handled.
    return ValueType::Null;
}

// A default that was set is given back as it is, without passing through normalise().
Value FieldDef::blank() const
{
    return defaultValue.isNull() ? Value::blank(valueTypeOf(type)) : defaultValue;
}

Value FieldDef::normalise(const Value& v) const
{
    switch (type) {
    case FieldType::Char: {
        QString s = v.text();
        // Cutting comes before trimming, so a blank laid bare by the cut goes too: at width 5
        // "abcd efg" becomes "abcd " and then "abcd". Width 0 means no cut.
        if (width > 0 && s.size() > width)
            s.truncate(width);
        return Value(text::trimRight(s));
    }
    case FieldType::Memo:
        return Value::memo(v.text());
    case FieldType::Numeric: {
        // Rounding comes before the range check, because it can add a digit: with width 8 and 2
        // decimals, 99999.995 rounds to 100000.00 and is refused.
        Decimal d = v.number().round(decimals);
        if (d.isZero())
            return Value(d);
        // The width holds the point and the sign of a negative number, as the number's key text does.
        const int integerDigits = width - (decimals > 0 ? decimals + 1 : 0) - (d.sign() < 0 ? 1 : 0);
        // For width 8 and 2 decimals a negative number keeps 8 - 3 - 1 = 4 integer digits, so
        // -9999.99 passes and -10000 throws; a positive one keeps 5. The bounds also keep the
        // index inside the table, which runs from 10^0 to 10^29.
        if (integerDigits >= 0 && integerDigits < 30) {
            // Powers of ten, made once: rows are normalised field by field, many thousands a second.
            static const std::array<Decimal, 30> powers = [] {
                std::array<Decimal, 30> p {};
                p[0] = 1;
                for (size_t i = 1; i < p.size(); ++i)
                    p[i] = p[i - 1] * Decimal(10);
                return p;
            }();
            const Decimal& limit = powers[static_cast<size_t>(integerDigits)];
            if (d.abs() >= limit)
                throw Error(ErrorKind::Overflow,
                            QStringLiteral("Getal te groot voor veld %1: %2").arg(name, d.toString()));
        }
        return Value(d);
    }
    case FieldType::Integer:
        return Value(v.number().round(0));
    case FieldType::Logical:
        return Value(v.logical());
    case FieldType::Date:
        return Value(v.date());
    case FieldType::DateTime: {
        QDateTime t = v.dateTime();
        // An invalid date-time passes through unchanged; a valid one is rebuilt from whole
        // seconds, so its milliseconds are dropped.
        if (t.isValid()) {
            QTime time = t.time();
            t = QDateTime(t.date(), QTime(time.hour(), time.minute(), time.second()));
        }
        return Value(t);
    }
    case FieldType::Blob:
        return Value(v.bytes());
    }
    return v;
}

// Types with a fixed key form count a constant here rather than the field's own width, so the sum
// holds even for a field added without one. A tag on a Char of width 3, a Date and an Integer
// gives 3 + 8 + 11 = 22. A segment with a bad field index throws from field().
int TagDef::keyWidth(const TableDef& table) const
{
    int w = 0;
    for (const auto& s : segments) {
        const FieldDef& f = table.field(s.field);
        switch (f.type) {
        case FieldType::Date:
            w += 8;
            break;
        case FieldType::DateTime:
            w += 14;
            break;
        case FieldType::Logical:
            w += 1;
            break;
        case FieldType::Integer:
            w += 11;
            break;
        default:
            w += f.width;
            break;
        }
    }
    return w;
}

SegmentSpec upper(const TextField& f)
{
    SegmentSpec s(f);
    s.upper = true;
    return s;
}

TableDef::TableDef(const char* name, const char* caption)
    : name_(QString::fromLatin1(name).toLower()), caption_(caption ? QString::fromUtf8(caption) : QString())
{ }

// At most two hash lookups: "nr_cod" is found by the first, "NR_COD" only by the second, after
// lowering. A lower-case name that misses costs no lowered copy.
int TableDef::fieldIndex(const QString& name) const
{
    const auto it = fieldsByName_.constFind(name);
    if (it != fieldsByName_.cend())
        return *it;
    // Names are stored in lower case: a name in another case is lowered only when it is not found as it is.
    if (std::none_of(name.begin(), name.end(), [](QChar c) { return c.isUpper(); }))
        return -1;
    return fieldsByName_.value(name.toLower(), -1);
}

int TableDef::tagIndex(const QString& name) const
{
    // Comparing the sizes first spares most names the slower comparison without case.
    for (size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i].name.size() == name.size() && tags_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int TableDef::primaryTag() const
{
    for (size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i].primary)
            return static_cast<int>(i);
    return -1;
}

// The reference returned points into the vector and is good only until the next field is added,
// which may move them all. Handles therefore keep an index instead.
FieldDef& TableDef::addField(FieldDef def)
{
    // Every name is kept in lower case, so that the index of names finds a second one (the tables are made at
    // every start of the program, a hundred fields each, and result definitions at every query).
    def.name = def.name.toLower();
    if (fieldsByName_.contains(def.name))
        throw Error(ErrorKind::Internal, QStringLiteral("Veld %1 tweemaal in %2").arg(def.name, name_));
    // The count before the push is the index the new field will get, so this line must stay ahead
    // of push_back.
    fieldsByName_.insert(def.name, fieldCount());
    fields_.push_back(std::move(def));
    return fields_.back();
}

namespace {
// Rule, default and optional flag keep their initial values here; fieldRule(), setDefault() and
// setOptional() fill them in later through the handle.
FieldDef makeField(const char* name, FieldType type, int width, int decimals, const char* caption)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.width = width;
    f.decimals = decimals;
    f.caption = caption ? QString::fromUtf8(caption) : QString();
    return f;
}
} // namespace

// Like the other typed declarations below, reads its index after addField() has grown the list,
// hence the minus one.
TextField TableDef::text(const char* name, int width, const char* caption)
{
    addField(makeField(name, FieldType::Char, width, 0, caption));
    return {fieldCount() - 1, this};
}

TextField TableDef::memo(const char* name, const char* caption)
{
    addField(makeField(name, FieldType::Memo, 10, 0, caption));
    return {fieldCount() - 1, this};
}

NumField TableDef::number(const char* name, int width, int decimals, const char* caption)
{
    addField(makeField(name, FieldType::Numeric, width, decimals, caption));
    return {fieldCount() - 1, this};
}

NumField TableDef::integer(const char* name, const char* caption)
{
    addField(makeField(name, FieldType::Integer, 11, 0, caption));
    return {fieldCount() - 1, this};
}

BoolField TableDef::logical(const char* name, const char* caption)
{
    addField(makeField(name, FieldType::Logical, 1, 0, caption));
    return {fieldCount() - 1, this};
}

DateField TableDef::date(const char* name, const char* caption)
{
    addField(makeField(name, FieldType::Date, 8, 0, caption));
    return {fieldCount() - 1, this};
}

DateTimeField TableDef::dateTime(const char* name, const char* caption)
{
    addField(makeField(name, FieldType::DateTime, 14, 0, caption));
    return {fieldCount() - 1, this};
}

BlobField TableDef::blob(const char* name, const char* caption)
{
    addField(makeField(name, FieldType::Blob, 10, 0, caption));
    return {fieldCount() - 1, this};
}

// Only field numbers are kept from the segments, so they must come from handles of this same
// table. Conditions and the line code field are added afterwards through the returned handle.
Tag TableDef::addTag(const char* name, std::initializer_list<SegmentSpec> segments, TagDef::Unique unique, bool primary)
{
    TagDef t;
    t.name = QString::fromLatin1(name).toLower();
    for (const auto& s : segments)
        t.segments.push_back({s.field, s.upper});
    t.unique = unique;
    t.primary = primary;
    // The check runs before the push, so a refused tag leaves the list as it was.
    if (tagIndex(t.name) >= 0)
        throw Error(ErrorKind::Internal, QStringLiteral("Index %1 tweemaal in %2").arg(t.name, name_));
    tags_.push_back(std::move(t));
    return {static_cast<int>(tags_.size()) - 1, this};
}

Tag TableDef::tag(const char* name, std::initializer_list<SegmentSpec> segments)
{
    return addTag(name, segments, TagDef::Unique::No, false);
}

Tag TableDef::uniqueTag(const char* name, std::initializer_list<SegmentSpec> segments, bool alsoAgainstDeleted)
{
    return addTag(name, segments, alsoAgainstDeleted ? TagDef::Unique::AlsoDeleted : TagDef::Unique::AmongLive, false);
}

// Unlike uniqueTag(), leaves no choice: a primary key is also unique against deleted rows.
Tag TableDef::primaryTag(const char* name, std::initializer_list<SegmentSpec> segments)
{
    return addTag(name, segments, TagDef::Unique::AlsoDeleted, true);
}

void TableDef::renumberSharedLines(const Tag& tag, const TextField& lineCode)
{
    tags_.at(static_cast<size_t>(tag.index)).lineCode = lineCode.index;
}

void TableDef::addCondition(const Tag& tag, int field, TagCondition::Op op, const Value& value)
{
    // The constant is normalised by its own field so that it has the same form as stored values:
    // "AB  " for a Char field becomes "AB". A number too large for the field throws here, at
    // declaration. Repeated calls narrow the tag further.
    tags_.at(static_cast<size_t>(tag.index))
        .conditions.push_back({field, op, fields_.at(static_cast<size_t>(field)).normalise(value)});
}

void TableDef::tableRule(std::function<bool(const Record&)> check, const QString& text)
{
    rules_.push_back({std::move(check), text});
}

// Looks the tag up at each call, so conditions added after the handle was made are seen. A
// default-constructed handle has no table and must not be asked.
const TagDef& Tag::def() const
{
    return table->tagDef(index);
}

// A local static is made at the first call, so tables registered during static initialisation find
// it ready whatever the order of the source files.
Dictionary& Dictionary::program()
{
    static Dictionary d;
    return d;
}

void Dictionary::add(const TableDef& table)
{
    // Table names are kept in lower case as well.
    if (std::any_of(tables_.begin(), tables_.end(), [&](const TableDef* t) { return t->name() == table.name(); }))
        throw Error(ErrorKind::Internal, QStringLiteral("Tabel %1 tweemaal in het woordenboek").arg(table.name()));
    // Only the address is kept and nothing here deletes it, so the table must outlive the
    // dictionary's use; declareTable() allocates its table once and never frees it.
    tables_.push_back(&table);
}

// Gives null for an unknown name, which callers must check.
const TableDef* Dictionary::find(const QString& name) const
{
    for (const auto* t : tables_)
        if (t->name().size() == name.size() && t->name().compare(name, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

} // namespace orv::data
