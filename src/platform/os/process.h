// Starting programs and opening files with the program the system has for them.
//
// Programs start without a shell: each argument reaches the program as it is, whatever blanks, quotes or
// shell characters it holds.
#pragma once

#include <QString>
#include <QStringList>

namespace orv::os {

// Starts a program that runs on by itself. False when it could not be started.
bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder = QString(),
                  qint64* processId = nullptr);

// Runs a program and waits for it to end. The exit code, or -1 when it could not start, crashed, or did not
// end within `timeoutMs` (< 0: waits as long as it takes; the program is stopped at the time-out).
int runProgram(const QString& program, const QStringList& arguments, int timeoutMs = -1,
               const QString& workingFolder = QString());

// Starts this program again with `arguments` (the automatic restart); the caller then ends.
bool restartProgram(const QStringList& arguments);

// Opens an existing file with the program the system has for its kind. False when the file is missing or
// nothing could open it.
bool openWithProgram(const QString& path);

// Prints an existing file with the print command the system has for its kind (Windows). False when the file is
// missing or the system offers no such command.
bool printWithProgram(const QString& path);

// Lets the threads this program starts from now on allocate from one heap, called before its work starts: a
// worker thread (a PDF file is written on one of its own) then keeps no heap of its own, holding what it freed,
// beside the program's.
void shareOneHeap();

// Gives the memory the program has freed back to the system, where the heap keeps it: after a large piece of
// work, so that what it held does not stay on top of what comes after.
void releaseFreeMemory();

} // namespace orv::os
