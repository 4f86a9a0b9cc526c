// Folding project registrations up to a day into one cumulated registration per project, module and worker.
#pragma once

#include "platform/data/session.h"

#include <QDate>

namespace orv::hours {

struct CumulationRun {
    int merged = 0;
    int skipped = 0; // open or never closed: no working time, left as they are
    int busy = 0; // held by another workstation: left for the next run
};

// Merges every closed project registration dated on or before `upTo`: its working time is added to the
// cumulated row and its cost per hour weighted by time into it, and the row is deleted, both in one
// transaction. Attendance and cumulated rows are never merged.
CumulationRun cumulate(data::DataSession& session, const QDate& upTo);

// The closing message of a run that skipped rows; empty when none was skipped.
QString skippedMessage(const CumulationRun& run);

} // namespace orv::hours
