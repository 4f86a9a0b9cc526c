#include "shell/program.h"

#include "shell/application.h"
#include "shell/modules.h"
#include "shell/testscript.h"

#include <QApplication>

namespace orv::shell {

int runProgram(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanda"));
    QApplication::setQuitOnLastWindowClosed(false);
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
