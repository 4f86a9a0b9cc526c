/*
 * Turns failures of the operating system and of Qt files into Error Io with a Dutch message that
 * names the cause. systemError starts from an error code, which causeOf sorts and describe puts
 * into words; fileError has only Qt's error state and text and works the cause out from those and
 * from the file's rights. Both end in make, which words the message for each Cause.
 */
#include "platform/os/ioerror.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace orv::os {

namespace {

enum class Cause { DiskFull, Permission, Missing, InUse, Other };

// Codes not listed become Other, whose message carries the system's own text, so an unknown error
// still tells the user something.
Cause causeOf(int code)
{
#ifdef _WIN32
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Cause::DiskFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return Cause::Permission;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return Cause::Missing;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return Cause::InUse;
    default:
        return Cause::Other;
    }
#else
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return Cause::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return Cause::Permission;
    case ENOENT:
    case ENOTDIR:
        return Cause::Missing;
    case ETXTBSY:
    case EBUSY:
        return Cause::InUse;
    default:
        return Cause::Other;
    }
#endif
}

QString describe(int code)
{
#ifdef _WIN32
    // The system allocates this buffer, so it must be freed with LocalFree. When there is no text
    // for the code, the number itself is shown; inserts are ignored because no arguments are
    // passed for them.
    wchar_t* buffer = nullptr;
    const DWORD n
        = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text = n > 0 ? QString::fromWCharArray(buffer, static_cast<int>(n)).trimmed() : QString::number(code);
    LocalFree(buffer);
    return text;
#else
    return QString::fromLocal8Bit(std::strerror(code));
#endif
}

// The right that is missing, as the file or the folder it goes into shows it; empty when none is.
QString missingRight(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo f(path);
    const QFileInfo folder(f.absolutePath());
    if (f.exists() && !f.isReadable())
        return QStringLiteral("geen leesrecht op het bestand");
    if (f.exists() && !f.isWritable())
        return QStringLiteral("geen schrijfrecht op het bestand");
    // Reached when the file is missing or has both rights. The folder still matters then, since
    // saving through a temporary file has to create one beside the target.
    if (folder.exists() && !folder.isWritable())
        return QStringLiteral("geen schrijfrecht op de map %1").arg(QDir::toNativeSeparators(folder.filePath()));
    return {};
}

// `detail` appears only in the message for Other; the remaining causes have a sentence of their
// own. The arguments go into each sentence in one call, so a path that itself contains "%2" is
// left as it is.
Error make(Cause cause, const QString& detail, const QString& action, const QString& path)
{
    const QString where = QDir::toNativeSeparators(path);
    switch (cause) {
    case Cause::DiskFull:
        return Error(ErrorKind::Io, QStringLiteral("De schijf is vol: kan %1 niet %2.").arg(where, action));
    case Cause::Permission: {
        // Looked up afresh to add the reason when one shows, as in "Geen toegang: kan /data/a.txt
        // niet schrijven (geen schrijfrecht op de map /data)."; otherwise the part in brackets is
        // left out.
        const QString right = missingRight(path);
        return Error(ErrorKind::Io,
                     QStringLiteral("Geen toegang: kan %1 niet %2%3.")
                         .arg(where, action, right.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(right)));
    }
    case Cause::Missing:
        return Error(ErrorKind::Io, QStringLiteral("Bestand of map bestaat niet: kan %1 niet %2.").arg(where, action));
    case Cause::InUse:
        return Error(ErrorKind::Io, QStringLiteral("Bestand is in gebruik: kan %1 niet %2.").arg(where, action));
    case Cause::Other:
        break;
    }
    return Error(ErrorKind::Io, QStringLiteral("Kan %1 niet %2: %3").arg(where, action, detail));
}

} // namespace

Error systemError(int code, const QString& action, const QString& path)
{
    return make(causeOf(code), describe(code), action, path);
}

// Call it directly after the failed operation: another system call in between may replace the
// stored error.
Error lastSystemError(const QString& action, const QString& path)
{
#ifdef _WIN32
    return systemError(static_cast<int>(GetLastError()), action, path);
#else
    return systemError(errno, action, path);
#endif
}

Error fileError(const QFileDevice& file, const QString& action)
{
    const QString path = file.fileName();
    const QString text = file.errorString();
    // Qt's own verdict comes first because it needs no comparison of texts.
    if (file.error() == QFileDevice::PermissionsError)
        return make(Cause::Permission, text, action, path);
    // QFileDevice keeps no error code, only the system's text for it.
    const auto says = [&text](int code) { return text.contains(QString::fromLocal8Bit(std::strerror(code))); };
#ifdef _WIN32
    if (text.contains(QLatin1String("space on the disk"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("ruimte op de schijf"), Qt::CaseInsensitive) || says(ENOSPC))
        return make(Cause::DiskFull, text, action, path);
#else
    // Tested before the rights, so that a full disk is not reported as a missing right when the
    // folder happens to be read-only too.
    if (says(ENOSPC) || says(EDQUOT))
        return make(Cause::DiskFull, text, action, path);
    // The system's text may be in the user's language; the rights of the file say it in any.
    if (!missingRight(path).isEmpty())
        return make(Cause::Permission, text, action, path);
    if (says(EACCES) || says(EPERM) || says(EROFS))
        return make(Cause::Permission, text, action, path);
    if (says(ENOENT) || says(ENOTDIR))
        return make(Cause::Missing, text, action, path);
#endif
    // What was not recognised keeps the system's text. A file in use ends here as well, since no
    // test above looks for it.
    return make(Cause::Other, text, action, path);
}

} // namespace orv::os
