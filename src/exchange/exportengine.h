// The export engine: writes the records of one table to the file that its export definition describes
// (fixed-width text, delimited text, a table file or a spreadsheet), under the definition's filter, with a
// record lock while each record is written and the definition's after-export command run on it.
#pragma once

#include "platform/data/session.h"

#include <functional>
#include <optional>

namespace orv::exchange {

struct ExportOptions {
    // Replaces the definition's filter when set.
    std::optional<QString> filter;
    // Failure messages as a transient status text instead of a message box.
    bool quiet = false;
    // The folder of the hook scripts ("Export" under the program folder); empty: the program's.
    QString hookFolder;
};

// The definition's file name after a completed run; true when the filter form was cancelled or a failure
// stopped the run (its message shown); false when the table has no export header under the definition.
Value exportfile(data::DataSession& session, const QString& table, const QString& definition,
                 const ExportOptions& options = {});

// The hook script of a table's export or import: `<folder>/<table>.script`, for another definition than
// "STANDAARD" `<folder>/<table>_<definition>.script` (lower case).
QString hookScriptPath(const QString& folder, const QString& table, const QString& definition = {});

} // namespace orv::exchange
