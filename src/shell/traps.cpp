/*
 * Reacts to error numbers by setting application state, a flag or the caller's result, and probes
 * whether a data area stands on its first or last record. It also prepares the global objects and
 * closes them at the end of a run.
 */
#include "shell/traps.h"

#include "platform/data/area.h"
#include "platform/data/session.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/messages.h"
#include "session/sysvar.h"

namespace orv::shell {

namespace {

bool& winsockFlag()
{
    // Nothing resets this, so one listener failure is reported for the rest of the run.
    static bool flag = false;
    return flag;
}

} // namespace

void ErrorProc(int errorNumber)
{
    session::app().lastError = errorNumber;
}

void WinsockError(int)
{
    winsockFlag() = true;
}

bool winsockError()
{
    return winsockFlag();
}

void ErrorLogin(int errorNumber)
{
    if (errorNumber == fileInUseError)
        session::app().terminate = true;
}

void ErrorDbtool(int errorNumber, bool& ok)
{
    if (errorNumber == fileInUseError) {
        session::Dsp_Message(QStringLiteral("Programma is momenteel in gebruik !"), 2);
        ok = false;
    } else {
        ok = true;
    }
}

bool xEOF(data::Area& area)
{
    if (area.eof())
        return true;
    // Tries one step forward; from the last record that lands on the end, and goBottom() returns
    // to it.
    area.skip(1);
    if (area.eof()) {
        area.goBottom();
        return true;
    }
    area.skip(-1);
    return false;
}

bool xBOF(data::Area& area)
{
    if (area.bof())
        return true;
    area.skip(-1);
    if (area.bof()) {
        area.goTop();
        return true;
    }
    area.skip(1);
    return false;
}

void appl_startUp()
{
    session::lists().reset();
    (void)session::app();
    (void)session::sysvar();
}

void appl_cleanUp(bool shutdownDone)
{
    // Without a completed shutdown the database is left open.
    if (!shutdownDone)
        return;
    session::app().closeDatabase();
    data::Dossiers::forget();
}

} // namespace orv::shell
