/*
 * Deletes folder trees, probes whether a file can be had exclusively, and reads a file server's
 * clock from the timestamp of a short-lived file. The three work independently and keep no state
 * between calls. Failures do not surface as errors: a deletion skips the entry, the probe answers
 * that the file is in use, and the clock falls back to the workstation.
 */
#include "routines/fileuse.h"

#include "platform/base/clock.h"
#include "platform/os/filelock.h"
#include "routines/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::routines {

void XDel(const QString& folder, bool contentsOnly)
{
    QDir dir(folder);
    // An empty name would make QDir stand for the working directory, whose contents would then be
    // deleted.
    if (folder.isEmpty() || !dir.exists())
        return;
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink()) {
            XDel(entry.filePath(), false);
            continue;
        }
        QFile file(entry.filePath());
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        file.remove();
    }
    // rmdir removes only an empty folder, so it comes last; an entry that could not be deleted
    // keeps its parent folders too.
    if (!contentsOnly)
        dir.rmdir(dir.absolutePath());
}

bool isInUse(const QString& file)
{
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    {
        // The block closes this handle before the lock is tried on the same file.
        QFile f(file);
        if (!f.open(QIODevice::ReadWrite))
            return true;
    }
    try {
        os::LockFile lock(file);
        if (!lock.lockWhole(os::LockMode::Exclusive, true))
            return true;
        lock.unlockWhole();
    } catch (...) {
        return true;
    }
    return false;
}

Value GetServerTime(ServerTimeKind kind, const QString& folder, const QString& user)
{
    QDateTime moment;
    const QString path = QDir(folder).filePath(UniqueFileName(QStringLiteral("time")));
    {
        QFile f(path);
        // NewOnly refuses an existing name, so no other file is overwritten and then deleted.
        if (!folder.isEmpty() && f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const bool written = f.write(user.toUtf8()) >= 0;
            f.close();
            const QDateTime modified = QFileInfo(path).lastModified();
            if (QFile::remove(path) && written && modified.isValid())
                moment = modified;
        }
    }
    if (!moment.isValid())
        moment = clock::now();
    const QTime t = moment.time();
    moment.setTime(QTime(t.hour(), t.minute(), t.second())); // to the second, as date-times are kept
    switch (kind) {
    case ServerTimeKind::Date:
        return Value(moment.date());
    case ServerTimeKind::Time:
        return Value(moment.time().toString(QStringLiteral("HH:mm")));
    case ServerTimeKind::DateTime:
        break;
    }
    return Value(moment);
}

} // namespace orv::routines
