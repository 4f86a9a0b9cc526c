#include "shell/program.h"

#include <QApplication>

namespace orv::shell {

int runProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}

} // namespace orv::shell
