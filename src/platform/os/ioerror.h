// File errors of the operating system as the program's own errors.
#pragma once

#include "platform/base/error.h"
#include <QFileDevice>
#include <QString>

namespace orv::os {

// An Error Io for a failed operation on `path`, with a message that names the cause the user can act on
// (disk full, no permission, missing, in use). `action` says what was tried, e.g. "schrijven".
// `code` is errno on POSIX, GetLastError() on Windows.
Error systemError(int code, const QString& action, const QString& path);
// The same for the last error of the operating system in this thread.
Error lastSystemError(const QString& action, const QString& path);
// The same for a failed QFile or QSaveFile: disk full and permission errors keep their cause.
Error fileError(const QFileDevice& file, const QString& action);

} // namespace orv::os
