// Table maintenance: bringing a table file's structure in line with another one, and rescuing the rows of
// tables whose long texts cannot be read any more.
#pragma once

#include "platform/data/database.h"

#include <QString>
#include <functional>

namespace orv::routines {

// Brings the destination table file up to the source's fields: a field it lacks is added (text, date,
// date-time, logical, long text and number fields; other types are not), and a field of the same name and
// type is widened where the source's is wider (characters, integer digits and decimals each; never
// narrowed, so no stored value is cut). A field of another type stays as it is. A missing destination is
// created with the source's fields. The file is replaced only once it is written whole. Table files carry no
// index tags, so there are none to add.
void SyncTables(const QString& destination, const QString& source);

// For every table of the database that has long-text fields: reads each row, with its long texts where it
// can, else without them; a row that cannot be read at all is lost. A table with rows rescued without their
// long texts or lost is then rebuilt in one transaction (those rows get empty long texts, lost rows are
// removed, the indexes are made again), so that a failure leaves it as it was. Deleted rows stay, with their
// mark. Writes a report line per table to "kiv_memorepair_result.txt" in `reportFolder` and gives that
// file's path. `progress` gets each table's name before it is done; `openReport` gets the report to show it.
QString DatabaseMemoRepair(data::Database& db, const QString& reportFolder,
                           const std::function<void(const QString& table)>& progress = {},
                           const std::function<void(const QString& reportFile)>& openReport = {});

} // namespace orv::routines
