// What the selection pages of the master-data prints share: controls bound to the print form's own members,
// and drop-downs over a code table.
#pragma once

#include "platform/data/dictionary.h"
#include "platform/ui/controls.h"

#include <functional>

namespace orv::masterdata {

// A text the form keeps in a member of its own, without trailing blanks; a switch kept the same way.
std::unique_ptr<ui::Binding> textOf(QString& value);
std::unique_ptr<ui::Binding> flagOf(bool& value);

// The rows of a code table as a drop-down (those that `keep` lets through): the name in upper case, in name
// order, storing the code.
ui::RowSource codeTable(const data::TableDef& table, int codeField, int nameField,
                        std::function<bool(const data::Record&)> keep = {});

} // namespace orv::masterdata
