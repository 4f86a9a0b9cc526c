// The day table's values for today, read once at start-up: the values of the row of today, else of the
// first later day, else of the last day there is.
#pragma once

#include "platform/base/decimal.h"
#include "platform/data/session.h"

#include <array>
#include <optional>

namespace orv::session {

struct DayValues {
    Decimal dag_tsfil, dag_bafil, dag_fcfil, dag_koper;
    // Elements 1 to 9 of tdzil and tdfis are set; 10 to 15 stay unset.
    std::array<std::optional<Decimal>, 15> tdzil, tdfis;
    std::array<Decimal, 15> tdprom;
    std::array<Decimal, 15> tdflex; // a flex value of 0 counts as 1
};

// The values last read by LeesTabs.
DayValues& dayValues();

// Reads the day values from f_logpx in a data session of its own, so that the caller's work areas stay as
// they were. An empty table gives empty values and flex values of 1.
void LeesTabs(data::DataSession& session);

// Loads the system settings: their defaults, the dossier's settings file over them and the code lists that
// follow them.
void LeesSysteem();

} // namespace orv::session
