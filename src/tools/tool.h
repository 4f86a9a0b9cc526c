// orvanda-tool: the installer's and administrator's command-line companion of the program; no part of it.
//
//     orvanda-tool setup <folder> [--template <folder>]      lay out a program folder with BASE.DOS and DEMO.DOS
//     orvanda-tool dossier <folder> <NAME.DOS> [--server <conninfo>] [--template <folder>]
//                                                            a new dossier from the template, on SQLite in its
//                                                            DATA folder or on a PostgreSQL database
//     orvanda-tool sample <folder> [<NAME.DOS>] [--server <conninfo>] [--template <folder>]
//                                                            a sample dossier (DEMO.DOS): the template and the
//                                                            invented firm of template/demo
//     orvanda-tool largefirm <folder> [<NAME.DOS>] [--server <conninfo>] [--scale <fraction>]
//                                                            the large firm for benchmarks (LARGE.DOS), timed
//     orvanda-tool copy <dossier folder> <postgres:<conninfo> | sqlite> [--replace]
//                                                            move a dossier's database to the other engine
//     orvanda-tool load <dossier folder> <table.txt>...      add the rows of table files to a dossier
//     orvanda-tool setting <dossier folder> <name> [<value>] show or set a setting that no screen edits
//     orvanda-tool code <folder> <maker|mode1..mode6>        store a login code, read from standard input
//     orvanda-tool install-update <folder> <program>        install a waiting, signed update, start the program
//     orvanda-tool update-key <folder> <public key>          the key that program updates must be signed with
//     orvanda-tool update-all <folder>                       a waiting update installed, then every dossier's
//                                                            structure brought up to the program, one status line
//                                                            per dossier
//
// A connection is libpq's conninfo, with or without "postgres:" before it, and never with a password.
#pragma once

#include <QStringList>

namespace orv::tools {

// Runs one command; the exit code (0 success, 1 failure, 2 wrong use).
int runTool(const QStringList& arguments);

} // namespace orv::tools
