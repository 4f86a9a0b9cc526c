// Folding project registrations up to a day into one cumulated registration per project, module and worker.
#pragma once

#include "platform/data/session.h"

#include <QDate>
#include <functional>
#include <vector>

namespace orv::hours {

// A registration that another workstation held during a run: it was left as it was.
struct HeldRegistration {
    QString worker;
    QDate day;
    QString project;
    QString module;
};

struct CumulationRun {
    int merged = 0;
    int skipped = 0; // open or never closed: no working time, left as they are
    std::vector<HeldRegistration> held; // locked elsewhere (the row or its cumulated row): left for the next run
};

// Merges every closed project registration dated on or before `upTo`: its working time is added to the
// cumulated row and its cost per hour weighted by time into it, and the row is deleted, both in one
// transaction. Attendance and cumulated rows are never merged. A failing write undoes that row's merge and
// ends the run with its error. `beforeWrite`, when set, is called before each write (to fail one in turn).
CumulationRun cumulate(data::DataSession& session, const QDate& upTo, const std::function<void()>& beforeWrite = {});

// The closing message of a run that skipped rows; empty when none was skipped.
QString skippedMessage(const CumulationRun& run);
// Which registrations were held elsewhere and left; empty when none was.
QString heldMessage(const CumulationRun& run);

} // namespace orv::hours
