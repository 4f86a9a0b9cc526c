// An update conflict: the row a form saves was changed by another workstation since it was read. The
// user settles it in the conflict dialog (what differs; update with the values typed, or take the stored
// row) before the form goes on.
#pragma once

#include "platform/data/area.h"

#include <functional>

namespace orv::framework {

// Shows the conflict dialog for the area's current row and waits until the user settled it. Without a
// dialog installed the message "Update Conflict" is shown and the row's changes stay pending.
void settleUpdateConflict(data::Area& area);
// The dialog, installed by the controls.
std::function<void(data::Area& area)>& updateConflictDialog();

} // namespace orv::framework
