/*
 * Finds out which sessions are running by testing which presence files are in use, and passes
 * messages to them through files. runningSessions() walks the dossier folders and leaves each Id
 * folder to sessionsIn(), which also clears away files nobody holds, so listing changes the disk.
 * The presence file path in a RunningSession is the address for writeSessionMessage(); the
 * receiver calls takeSessionMessage() with the same path. Both derive the message file through
 * messageFileOf(), so they meet at one name.
 */
#include "shell/admin/sessions.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "routines/fileuse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace orv::shell::admin {

QString idFolder(const QString& dossierFolder)
{
    return os::resolvePath(dossierFolder, QStringLiteral("Id"));
}

std::vector<RunningSession> sessionsIn(const QString& folder)
{
    std::vector<RunningSession> out;
    QDir dir(folder);
    // The test for an empty name is needed because QDir takes an empty path as the working
    // directory, whose files would then be examined and perhaps deleted.
    if (folder.isEmpty() || !dir.exists())
        return out;
    // Listing order, as the folder gives it; the pattern in any letter case.
    const QFileInfoList files
        = dir.entryInfoList({QStringLiteral("*.Id")}, QDir::Files | QDir::Hidden, QDir::Unsorted | QDir::IgnoreCase);
    for (const QFileInfo& f : files) {
        if (f.suffix().compare(QLatin1String("id"), Qt::CaseInsensitive) != 0)
            continue;
        const QString path = f.absoluteFilePath();
        if (!QFileInfo::exists(path))
            continue; // another list removed it meanwhile
        if (!routines::isInUse(path)) {
            // Its session ended without removing it; the system let go of its hold.
            QFile::remove(path);
            continue;
        }
        QFile in(path);
        // A held file that cannot be read is left out of the list but stays on disk.
        if (!in.open(QIODevice::ReadOnly))
            continue;
        out.push_back({text::fromCp1252(in.readAll()), path});
    }
    return out;
}

std::vector<RunningSession> runningSessions(const QString& installationFolder)
{
    std::vector<RunningSession> out;
    QDir dir(installationFolder);
    if (installationFolder.isEmpty() || !dir.exists())
        return out;
    const QFileInfoList dossiers = dir.entryInfoList(
        {QStringLiteral("*.DOS")}, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted | QDir::IgnoreCase);
    for (const QFileInfo& d : dossiers) {
        // The name filter also lets plain files called *.DOS through; a dossier is a folder.
        if (!d.isDir())
            continue;
        for (auto& s : sessionsIn(idFolder(d.absoluteFilePath())))
            out.push_back(std::move(s));
    }
    return out;
}

QString messageFileOf(const QString& presenceFile)
{
    const QFileInfo f(presenceFile);
    // completeBaseName() drops just the last extension: "pc1.jan.Id" gives "pc1.jan.msg".
    // baseName() would give "pc1.msg", which several sessions could share.
    return f.dir().filePath(f.completeBaseName() + QStringLiteral(".msg"));
}

QString textMessage(const QString& text)
{
    return QStringLiteral("*M") + text;
}

QString quitMessage()
{
    return QStringLiteral("*Q");
}

void writeSessionMessage(const QString& presenceFile, const QString& message)
{
    const QString target = messageFileOf(presenceFile);
    // Written whole under a temporary name in the same folder, then renamed onto the message file's name.
    QSaveFile out(target);
    // With the fallback on, QSaveFile may write straight into the target when it cannot make a
    // temporary file, and the receiver could read half a message. Off, open() fails and the caller
    // gets the error.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(ErrorKind::Io, QStringLiteral("Kan bericht niet schrijven: %1").arg(target));
    const QByteArray bytes = text::toCp1252(message);
    // After a short write commit() is not reached; QSaveFile then drops its temporary file and an
    // earlier message stays as it was.
    if (out.write(bytes) != bytes.size() || !out.commit())
        throw Error(ErrorKind::Io, QStringLiteral("Kan bericht niet schrijven: %1").arg(target));
}

std::optional<QString> takeSessionMessage(const QString& presenceFile)
{
    const QString path = messageFileOf(presenceFile);
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = in.readAll();
    // Closed before the removal, since Windows does not delete a file that is still open here.
    in.close();
    QFile::remove(path);
    return text::fromCp1252(bytes);
}

} // namespace orv::shell::admin
