#include "shell/program.h"

#include "shell/application.h"
#include "shell/modules.h"
#include "shell/testscript.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace orv::shell {

int runProgram(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanda"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The standard dialogs (choosing a file, a printer) speak Dutch like the program's own screens.
    QTranslator standardTexts;
    if (standardTexts.load(QLocale(QLocale::Dutch, QLocale::Belgium), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&standardTexts);
    installScreens(qapp);
    Application app;
    const auto script = TestScript::fromEnvironment();
    if (script)
        script->install(app);
    QStringList args = QApplication::arguments();
    args.removeFirst();
    return app.run(args);
}

} // namespace orv::shell
