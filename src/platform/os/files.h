// Reading and writing whole files, with errors the user can act on.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv::os {

// The whole content of a file. Throws Error Io (missing, no permission ...).
QByteArray readFile(const QString& path);
// Replaces a file by `data` at once: readers see the old content or the new one, never a part, and a full disk
// leaves the old file as it was. Throws Error Io.
void writeFile(const QString& path, const QByteArray& data);
// The same without waiting until the disk holds it: for working copies that are made again when a crash loses
// them (the copy of a layout that a print is made from). Throws Error Io.
void writeWorkingFile(const QString& path, const QByteArray& data);

} // namespace orv::os
