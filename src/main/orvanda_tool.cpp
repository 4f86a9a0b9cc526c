// orvanda-tool: lays out program folders and dossiers (see shell/tool.h).
#include "shell/tool.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return orv::shell::runTool(args);
}
