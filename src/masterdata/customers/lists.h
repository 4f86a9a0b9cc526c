// The drop-down lists of the customer pages: the rows of a code table, shown by a text (upper-cased when
// asked) and stored by their code, sorted by the text shown.
#pragma once

#include "platform/ui/controls.h"

#include <functional>

namespace orv::data {
class DataSession;
class Record;
} // namespace orv::data

namespace orv::masterdata::customers {

// Rows are read again whenever the list is rebuilt; `keep` chooses among them (null: all).
ui::RowSource tableItems(data::DataSession& s, const data::TableDef& table, ui::FieldRef shown, ui::FieldRef code,
                         bool upper, std::function<bool(const data::Record&)> keep = {});

} // namespace orv::masterdata::customers
