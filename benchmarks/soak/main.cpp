// The soak test's program, run by tools/soak:
//   orv_soak prepare <sqlite|postgres> <folder>        the firm in a new database
//   orv_soak work <sqlite|postgres> <folder> <id> <log> <stop file>
//   orv_soak check <sqlite|postgres> <folder> <log>...
// PostgreSQL: the server that ORV_TEST_PG names, database orv_soak.
#include "check.h"
#include "firm.h"
#include "platform/base/error.h"
#include "worker.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    using namespace orv;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's remarks on window hints say nothing about the soak.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (!text.contains(QLatin1String("propagateSizeHints")) && !text.contains(QLatin1String("XDG_RUNTIME_DIR")))
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    });
    QApplication app(argc, argv);
    // Keys come as fast as the driver sends them: a list takes what follows a short pause as a new search.
    QApplication::setKeyboardInputInterval(60);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    const QString engine = args.value(2);
    const QString folder = args.value(3);
    if ((engine != QLatin1String("sqlite") && engine != QLatin1String("postgres")) || folder.isEmpty()) {
        std::fprintf(stderr, "usage: orv_soak prepare|work|check sqlite|postgres FOLDER ...\n");
        return 2;
    }
    try {
        if (mode == QLatin1String("prepare")) {
            soak::prepare(engine, folder);
            return 0;
        }
        if (mode == QLatin1String("work") && args.size() == 7)
            return soak::work(app, soak::target(engine, folder), args[4].toInt(), args[5], args[6]);
        if (mode == QLatin1String("check"))
            return soak::check(soak::target(engine, folder), args.mid(4)) == 0 ? 0 : 1;
    } catch (const Error& e) {
        std::fprintf(stderr, "orv_soak %s: %s\n", mode.toUtf8().constData(), e.message().toUtf8().constData());
        return 1;
    }
    std::fprintf(stderr, "usage: orv_soak prepare|work|check sqlite|postgres FOLDER ...\n");
    return 2;
}
