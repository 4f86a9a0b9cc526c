// orvanda-tool: the installer's small command-line companion of the program.
//
//     orvanda-tool setup <folder> [--template <folder>]      lay out a program folder with BASE.DOS and DEMO.DOS
//     orvanda-tool dossier <folder> <NAME.DOS> [--server postgres:<conninfo>] [--template <folder>]
//                                                            make a new dossier from the template
//     orvanda-tool code <folder> <maker|mode1..mode6>        store a login code, read from standard input
//     orvanda-tool install-update <folder> <program>        install a waiting, signed update, start the program
//     orvanda-tool update-key <folder> <public key>          the key that program updates must be signed with
#pragma once

#include <QStringList>

namespace orv::shell {

// Runs one command; the exit code (0 success, 1 failure, 2 wrong use).
int runTool(const QStringList& arguments);

} // namespace orv::shell
