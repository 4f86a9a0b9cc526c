/*
 * Supplies the default by-place lookup and row count for row sources, and the reads of rows held
 * in memory, where a place in the name list is also the place in each row.
 */
#include "platform/report/source.h"

namespace orv::report {

Value RowSource::value(int field) const
{
    const QStringList names = fieldNames();
    if (field < 0 || field >= names.size())
        return {};
    return this->field(names[field]).value_or(Value());
}

// Moves the cursor and leaves it at the end, so call first() before reading rows again.
qint64 RowSource::count()
{
    qint64 n = 0;
    for (first(); !eof(); next())
        ++n;
    return n;
}

MemoryRowSource::MemoryRowSource(QStringList names, std::vector<std::vector<Value>> rows)
    : names_(std::move(names)), rows_(std::move(rows))
{ }

void MemoryRowSource::append(std::vector<Value> row)
{
    rows_.push_back(std::move(row));
}

std::optional<Value> MemoryRowSource::field(const QString& name) const
{
    if (eof())
        return std::nullopt;
    qsizetype index = 0;
    while (index < names_.size() && names_[index].compare(name, Qt::CaseInsensitive) != 0)
        ++index;
    if (index == names_.size())
        return std::nullopt;
    const auto& row = rows_[pos_];
    // A row may be shorter than the names: with three names and two values, the third field is
    // blank, not unknown.
    return static_cast<std::size_t>(index) < row.size() ? row[static_cast<std::size_t>(index)] : Value();
}

Value MemoryRowSource::value(int field) const
{
    if (eof() || field < 0 || static_cast<std::size_t>(field) >= rows_[pos_].size())
        return {};
    return rows_[pos_][static_cast<std::size_t>(field)];
}

} // namespace orv::report
