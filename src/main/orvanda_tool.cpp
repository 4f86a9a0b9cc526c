// orvanda-tool: lays out program folders, makes and moves dossiers (see tools/tool.h).
#include "tools/tool.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return orv::tools::runTool(args);
}
