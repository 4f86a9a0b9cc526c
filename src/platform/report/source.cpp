#include "platform/report/source.h"

namespace orv::report {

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
    return static_cast<std::size_t>(index) < row.size() ? row[static_cast<std::size_t>(index)] : Value();
}

} // namespace orv::report
