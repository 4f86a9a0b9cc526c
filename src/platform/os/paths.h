// Paths as users and stored settings write them: backslashes, any letter case, drive letters.
//
// Every result uses '/' as separator (Qt's form on every system); toNativeSeparators is for showing only.
#pragma once

#include <QString>

namespace orv::os {

// Turns backslashes into '/' and removes doubled separators, "." and resolvable "..".
QString normalizePath(const QString& path);

// Joins `tail` to `base` unless `tail` is absolute (a leading separator, a drive "C:\" or a share "\\server").
QString joinPath(const QString& base, const QString& tail);

// Whether the text names an absolute path: "/x", "\x", "C:\x", "C:/x" or "\\server\share".
bool isAbsolutePath(const QString& path);

// Finds the file or folder that `path` (relative to `base`, or absolute) names, whatever its letter case:
// resolvePath(base, "Data\\KLPX.dbf") gives ".../data/klpx.dbf" when that exists. Parts that do not exist
// keep the case as written, so the result also serves to create a new file.
// On a system without drive letters, "X:\rest" is looked up as "/rest" unless setDriveRoot maps the drive.
QString resolvePath(const QString& base, const QString& path);
QString resolvePath(const QString& path);

// Where a drive letter of stored settings lives on a system without drives ("" removes the mapping).
void setDriveRoot(QChar drive, const QString& folder);

// A plain file name that can be created in any folder on every system the program runs on: not empty, no
// separator, no drive, not "." or "..", no reserved character (< > : " / \ | ? * and control characters),
// no reserved device name (CON, NUL, COM1 ...), no trailing blank or dot.
bool validFileName(const QString& name);
// Makes a valid file name from any text: reserved characters become '_', device names get a '_' in front,
// trailing blanks and dots go; an empty result becomes "_".
QString safeFileName(const QString& name);

// Whether `path` stays inside `folder` once symbolic links and ".." are followed. Parts that do not exist
// yet are allowed (a file about to be written). `path` may be relative to `folder`.
bool isInside(const QString& folder, const QString& path);
// `relative` joined to `folder`, for names taken from archives, imports and attachments. Throws Error Invalid
// when the name is absolute, carries a drive, or leads outside the folder.
QString containedPath(const QString& folder, const QString& relative);

} // namespace orv::os
