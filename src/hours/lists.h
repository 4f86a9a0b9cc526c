// The print cursors of the hour lists and the post-calculation of a project.
#pragma once

#include "platform/data/cursor.h"
#include "platform/data/session.h"

#include <QDate>
#include <memory>

namespace orv::hours {

struct HoursSelection {
    QString worker; // empty: every worker
    QDate from, to;
};

// The attendance of the period ("uren"): per worker, every day from the period's first day up to the
// worker's last registered day, the registrations of that day with their durations worked out again, or a
// row with only the day, the worker and the name. Workers out of service before the period are left out.
// The cursor holds every column of the registrations, work kinds, personnel and hour kinds.
std::unique_ptr<data::Cursor> hoursList(data::DataSession& session, const HoursSelection& selection);

// The working days (Monday to Friday) of the period on which a worker registered nothing at all
// ("Afwezig"): RG_Dat, RG_WKN, PN_Naam.
std::unique_ptr<data::Cursor> daysNotWorked(data::DataSession& session, const HoursSelection& selection);

// What a project consumed ("Nac"): a row per registration ("R") and per consumption line ("M"), ordered
// per module, material first, each by date.
std::unique_ptr<data::Cursor> postCalculation(data::DataSession& session, const QString& project);

} // namespace orv::hours
