// The working time of an hour registration: the paid time on whole quarter hours and the exact time.
#pragma once

#include "platform/data/session.h"

#include <QString>

namespace orv::routines {

struct WorkTimes {
    QString paid; // rg_tottijd: the begin rounded up and the end rounded down to a quarter hour, less the pause
    QString exact; // rg_werktijd: end less begin less pause as typed; may be negative
};

// Both times as "hh:mm" from begin, end and pause ("hh:mm"). Without an end both are "00:00"; a paid time
// that is not above 0 is "00:00".
WorkTimes werkTijden(const QString& begin, const QString& end, const QString& pause);

// Writes rg_tottijd and rg_werktijd of the current row of the alias (the current work area when empty)
// from its rg_bw, rg_ew and rg_pauze. The current work area stays current. An unknown alias raises Missing.
void WerkTijd(data::DataSession& session, const QString& alias = {});

} // namespace orv::routines
