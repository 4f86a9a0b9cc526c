// What the prints of the intervention sheets read, without widgets: the rows and values of one sheet's
// print, and the list of sheets by start date and status.
#pragma once

#include "platform/base/value.h"
#include "platform/data/cursor.h"
#include "platform/data/session.h"

#include <QDate>
#include <QHash>
#include <memory>

namespace orv::interventions {

// The print of one sheet: its material lines (kind "M") and then its hour lines (kind "U"), one row each,
// or a single row of kind "" when it has none; the sheet, its customer, project, weighing system, the
// calibration and the workers' names go into `values`. Null when the number is no sheet.
std::unique_ptr<data::Cursor> sheetPrint(data::DataSession& session, const QString& number,
                                         QHash<QString, Value>& values);

// The statuses of the list: 1 to 4 one status, 5 every status.
constexpr int allStatuses = 5;
// "sqlinterv": every field of the sheets started on or after `from` with the status, joined with their
// customer and their material lines (a sheet without either still gives one row, a sheet with three lines
// three), in number order.
std::unique_ptr<data::Cursor> sheetList(data::DataSession& session, const QDate& from, int status);

} // namespace orv::interventions
