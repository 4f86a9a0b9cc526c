// A flat spreadsheet: a row of column names, then one row per record, numbers as numbers. It is written
// whole, over a file of the same name, and opens in any spreadsheet program.
#pragma once

#include "platform/base/value.h"

#include <QStringList>
#include <vector>

namespace orv::files {

// False when the file could not be written.
bool writeSheet(const QString& path, const QStringList& columns, const std::vector<std::vector<Value>>& rows);

} // namespace orv::files
