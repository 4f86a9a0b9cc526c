#include "platform/os/files.h"

#include "platform/os/ioerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace orv::os {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw fileError(f, QStringLiteral("lezen"));
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw fileError(f, QStringLiteral("lezen"));
    return data;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw fileError(f, QStringLiteral("schrijven"));
    // QSaveFile's commit does not report a buffer that the disk refused to take whole: flush first.
    if (f.write(data) != data.size() || !f.flush()) {
        const Error error = fileError(f, QStringLiteral("schrijven"));
        f.cancelWriting();
        throw error;
    }
    if (!f.commit())
        throw fileError(f, QStringLiteral("schrijven"));
}

void writeWorkingFile(const QString& path, const QByteArray& data)
{
    // Written beside the file under another name, then put in its place in one step.
    const QFileInfo info(path);
    QTemporaryFile f(info.dir().filePath(info.fileName() + QStringLiteral(".XXXXXX")));
    if (!f.open())
        throw fileError(f, QStringLiteral("schrijven"));
    // Readable by others as a file written in place would be (a temporary file is the owner's alone).
    const QFileDevice::Permissions readable
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    f.setPermissions(info.exists() ? info.permissions() : readable);
    if (f.write(data) != data.size() || !f.flush())
        throw fileError(f, QStringLiteral("schrijven"));
    f.close();
    std::error_code failed;
    std::filesystem::rename(std::filesystem::path(f.fileName().toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), failed);
    if (failed)
        throw systemError(failed.value(), QStringLiteral("schrijven"), path);
}

} // namespace orv::os
