// Deleting a folder tree, telling whether a file is held open by someone, and the file server's clock.
#pragma once

#include "platform/base/value.h"

#include <QString>

namespace orv::routines {

// Deletes every file (hidden ones included) and every subfolder of the folder, and then the folder itself
// unless only its contents were asked. A folder that does not exist, or a file or folder that cannot be
// removed, is passed over.
void XDel(const QString& folder, bool contentsOnly = false);

// True when the file exists and cannot be had for reading and writing: refused by the system, or held by a
// lock of another program or data session (as presence and status files are). False for a missing file.
bool isInUse(const QString& file);

enum class ServerTimeKind { DateTime = 0, Date = 1, Time = 2 };
// The date and time of the file server that holds `folder` (normally the program folder): a small file is
// written there under a unique name with the user's code, its modification time read, and the file deleted.
// When that fails the workstation's clock is used. Gives a date-time, a date, or the time as "HH:MM".
Value GetServerTime(ServerTimeKind kind, const QString& folder, const QString& user);

} // namespace orv::routines
