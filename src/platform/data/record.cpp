/*
 * Holds one row's values in field order, with a bit for each field that was altered. Storing by
 * name and copying between records both end in the setValue that takes an index, which normalises
 * the value and marks the field only when it differs from the one held. A mark stays until the
 * marks are cleared, even when the old value is put back.
 */
#include "platform/data/record.h"

#include "platform/base/error.h"

#include <algorithm>
#include <stdexcept>

namespace orv::data {

namespace {
// Whether two values order as one: equal texts (a row's values and their copies share theirs) are found so
// without comparing them as padded, and dates without making moments of them.
bool same(const Value& a, const Value& b)
{
    const ValueType type = a.type();
    if (type == b.type()) {
        // Texts that are not equal go on to compare, which may still find them the same.
        if (type == ValueType::Text && a.text() == b.text())
            return true;
        if (type == ValueType::Date)
            return a.date() == b.date();
    }
    return compare(a, b) == 0;
}
} // namespace

Record::Record(const TableDef& table) : table_(&table)
{
    values_.reserve(table.fields().size());
    for (const auto& f : table.fields())
        values_.push_back(f.blank());
}

Record::Record(const TableDef& table, std::vector<Value> values) : table_(&table), values_(std::move(values)) { }

bool Record::changed(int field) const
{
    const auto i = static_cast<size_t>(field);
    if (field < 0 || i >= values_.size())
        throw std::out_of_range("Record::changed");
    // Field 70 is bit 6 of word 1. With no words at all the answer is false.
    return i / 64 < changed_.size() && ((changed_[i / 64] >> (i % 64)) & 1U) != 0;
}

void Record::setValue(int field, const Value& v)
{
    const FieldDef& f = table_->field(field);
    Value n = f.normalise(v);
    auto& slot = values_.at(static_cast<size_t>(field));
    // Values that compare the same but differ in type are still stored and marked.
    if (!same(slot, n) || slot.type() != n.type()) {
        slot = std::move(n);
        const auto i = static_cast<size_t>(field);
        // The first change makes the words for the whole row, rounded up: 65 fields take (65 + 63)
        // / 64 = 2.
        if (changed_.empty())
            changed_.resize((values_.size() + 63) / 64);
        changed_[i / 64] |= quint64(1) << (i % 64);
    }
}

const Value& Record::value(const QString& field) const
{
    int i = table_ ? table_->fieldIndex(field) : -1;
    if (i < 0)
        throw Error(ErrorKind::Missing, QStringLiteral("Veld %1 bestaat niet").arg(field));
    return value(i);
}

void Record::setValue(const QString& field, const Value& v)
{
    int i = table_ ? table_->fieldIndex(field) : -1;
    if (i < 0)
        throw Error(ErrorKind::Missing, QStringLiteral("Veld %1 bestaat niet").arg(field));
    setValue(i, v);
}

bool Record::anyChanged() const
{
    return std::any_of(changed_.begin(), changed_.end(), [](quint64 w) { return w != 0; });
}

void Record::clearChanges()
{
    changed_.clear();
}

void Record::copyByName(const Record& other)
{
    if (!table_ || !other.table_)
        return;
    // The same table: field by field, without looking a name up.
    if (table_ == other.table_) {
        for (int i = 0; i < table_->fieldCount(); ++i)
            setValue(i, other.value(i));
        return;
    }
    // Fields this table lacks are skipped, and its own fields without a counterpart keep their
    // values and marks.
    for (int i = 0; i < other.table_->fieldCount(); ++i) {
        int j = table_->fieldIndex(other.table_->field(i).name);
        if (j >= 0)
            setValue(j, other.value(i));
    }
}

// Compares by position alone: tables, record numbers, deletion and change marks play no part.
bool sameValues(const Record& a, const Record& b)
{
    if (a.values_.size() != b.values_.size())
        return false;
    for (size_t i = 0; i < a.values_.size(); ++i)
        if (!same(a.values_[i], b.values_[i]))
            return false;
    return true;
}

} // namespace orv::data
