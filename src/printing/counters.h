// The shared rows that the settings screens edit in place: a document code's master row in nrpx (its last
// number, fixed text and mail texts) and this workstation's row of a code in f_usset.
#pragma once

#include "platform/data/workarea.h"

#include <QString>

namespace orv::printing {

// The record number of the code's master row (the first row of the code marked as master); 0 when the
// code has none.
qint64 findMaster(data::WorkArea& nrpx, const QString& code);
// The same, adding a blank master row (last number 0) when the code has none; another workstation that
// adds it at the same moment does not give the code two.
qint64 ensureMaster(data::WorkArea& nrpx, const QString& code);
// This workstation's row of the code in f_usset (machine() followed by the code), added blank when missing.
qint64 ensureWorkstationRow(data::WorkArea& usset, const QString& code);

// The two tables a settings screen edits in place, opened in the default data session under the screen's own
// aliases (prefix + "nrpx", prefix + "usset"), and closed again when the screen goes.
struct SettingsAreas {
    data::WorkArea* counters = nullptr;
    data::WorkArea* workstation = nullptr;
};
SettingsAreas openSettingsAreas(const QString& prefix);
void closeSettingsAreas(const QString& prefix);
// OK of a settings screen: the system settings file and the changed settings are stored; false (after
// telling the user) when they were not.
bool storeSettings();

} // namespace orv::printing
