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

// The rows as items; `keep` chooses among them (null: all).
std::vector<ui::ComboBox::Item> readItems(data::DataSession& s, const data::TableDef& table, ui::FieldRef shown,
                                          ui::FieldRef code, bool upper,
                                          const std::function<bool(const data::Record&)>& keep = {});
// The same as the fixed list of a combo box, read when the box is made.
ui::RowSource tableItems(data::DataSession& s, const data::TableDef& table, ui::FieldRef shown, ui::FieldRef code,
                         bool upper, std::function<bool(const data::Record&)> keep = {});

} // namespace orv::masterdata::customers
