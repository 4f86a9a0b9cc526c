// The update archive: once its signature holds, an archive with bad entries or a damaged structure is refused
// with a reason, never a crash. The input is signed here with a key that the installation trusts, so that the
// entry checks behind the signature are reached.
#include "platform/base/error.h"
#include "platform/os/secrets.h"
#include "shell/installation.h"
#include "shell/update.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using namespace orv;

namespace {
QString folder;
os::SigningKeys keys;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QTemporaryDir dir;
    folder = dir.path() + QStringLiteral("/prog");
    QDir().mkpath(folder + QStringLiteral("/Download"));
    keys = os::makeSigningKeys();
    shell::Installation in;
    in.setValue(QStringLiteral("updatekey"), keys.publicKey);
    in.write(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const shell::ProgramUpdate update(folder);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(update.archive());
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    {
        QFile f(update.signature());
        f.open(QIODevice::WriteOnly);
        f.write(os::signData(bytes, keys.secretKey).toLatin1());
    }
    QString why;
    try {
        if (update.verify(&why))
            (void)update.entries();
    } catch (const Error&) { }
    return 0;
}
