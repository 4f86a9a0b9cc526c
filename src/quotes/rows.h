// The rows a query finds in one table, as records of that table with their record numbers.
#pragma once

#include "platform/data/query.h"
#include "platform/data/record.h"

#include <vector>

namespace orv::quotes {

// Runs the query, which selects every field of `from` (added here), and gives its rows.
std::vector<data::Record> storedRows(data::Query& q, const data::Query::TableRef& from, const data::TableDef& table);

} // namespace orv::quotes
