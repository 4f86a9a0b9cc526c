// Small routines of the run: error traps that a caller installs around one risky statement, the tests of
// standing on the last or first record, and the light start-up and clean-up of the global objects.
#pragma once

namespace orv::data {
class Area;
}

namespace orv::shell {

// The number of a file that is in use by another session.
inline constexpr int fileInUseError = 1705;

// Keeps the error number as the application's last error.
void ErrorProc(int errorNumber);
// The network listener failed, whatever the number.
void WinsockError(int errorNumber);
[[nodiscard]] bool winsockError();
// A file in use marks the application's stop flag; other errors are passed over.
void ErrorLogin(int errorNumber);
// A file in use shows "Programma is momenteel in gebruik !" and sets `ok` false; any other error sets it true.
void ErrorDbtool(int errorNumber, bool& ok);

// Whether the area stands at its end or on its last record (in its order and filter); the pointer ends on the
// record it stood on (at the end: stays there).
bool xEOF(data::Area& area);
// The mirror image: at the beginning or on the first record.
bool xBOF(data::Area& area);

// Builds the code lists; the application and settings objects exist for the whole run.
void appl_startUp();
// After the shutdown ran (`shutdownDone`): closes the dossier's database and lets go of what the run holds.
void appl_cleanUp(bool shutdownDone);

} // namespace orv::shell
