// Layout files: a faulty text gives orv::Error, never a crash.
#include "platform/base/error.h"
#include "platform/report/layout_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>

using namespace orv;

namespace {
QString folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Includes and pictures are looked for in an empty folder, beside a copy of the shared styles.
    static QTemporaryDir dir;
    folder = dir.path();
    const QByteArray shared = qgetenv("ORV_FUZZ_LAYOUTS");
    if (!shared.isEmpty())
        QFile::copy(QString::fromLocal8Bit(shared) + QStringLiteral("/common.sty"),
                    folder + QStringLiteral("/common.sty"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 65536)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const report::Layout layout = report::parseLayout(text, QStringLiteral("fuzz"), folder);
        (void)report::parseLayout(report::layoutText(layout), QStringLiteral("fuzz"), folder);
    } catch (const Error&) { }
    return 0;
}
