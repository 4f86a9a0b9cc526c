// Layout files: a faulty text gives orv::Error, never a crash; a layout that reads is laid out over a few rows
// and ends.
#include "platform/base/error.h"
#include "platform/report/engine.h"
#include "platform/report/layout_file.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>

using namespace orv;

namespace {
QString folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Includes and pictures are looked for in an empty folder, beside a copy of the shared styles.
    static int argc = 1;
    static char name[] = "fuzz_layout";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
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
    if (size > (1 << 20))
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const report::Layout layout = report::parseLayout(text, QStringLiteral("fuzz"), folder);
        (void)report::parseLayout(report::layoutText(layout), QStringLiteral("fuzz"), folder);
        report::MemoryRowSource rows({QStringLiteral("kl_naam"), QStringLiteral("amount"), QStringLiteral("vat_rate")},
                                     {{Value(QStringLiteral("Janssen")), Value(12), Value(21)},
                                      {Value(QStringLiteral("Peeters")), Value(-3), Value(21)},
                                      {Value(QString()), Value(0), Value(6)}});
        report::RunData data;
        data.rows = &rows;
        data.alias = QStringLiteral("klpx");
        report::RunOptions options;
        options.progress = [](int page) { return page < 20; };
        report::Document doc;
        report::Engine().run(layout, data, doc, options);
    } catch (const Error&) { }
    return 0;
}
