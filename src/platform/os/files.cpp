#include "platform/os/files.h"

#include "platform/os/ioerror.h"

#include <QFile>
#include <QSaveFile>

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

} // namespace orv::os
