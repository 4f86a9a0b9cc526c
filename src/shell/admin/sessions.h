// The running sessions of an installation, as their presence files in each dossier's Id folder show them,
// and the message files through which one session sends another a text or an order to quit.
//
// A message file lies beside the presence file, with the extension ".msg": "*M" and the text, or "*Q". It is
// written under a temporary name in the same folder and then renamed onto its name, so the addressed session
// never reads an empty or half-written file.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace orv::shell::admin {

struct RunningSession {
    QString text; // the presence file's line: who, where, since when, which program
    QString presenceFile; // its full path
};

// The Id folder of a dossier folder (found whatever its letter case; "Id" when it does not exist).
QString idFolder(const QString& dossierFolder);
// The sessions whose presence files in this Id folder are held, in listing order. A presence file that no
// session holds any more was left by a session that ended without removing it: it is deleted.
std::vector<RunningSession> sessionsIn(const QString& idFolder);
// The sessions of every dossier (entries named *.DOS) of the installation folder, together.
std::vector<RunningSession> runningSessions(const QString& installationFolder);

// The message file of a presence file.
QString messageFileOf(const QString& presenceFile);
// Messages: "*M" followed by the text, or "*Q".
QString textMessage(const QString& text);
QString quitMessage();
// Writes the message for the session of the presence file, replacing one it has not read yet. Throws Error Io.
void writeSessionMessage(const QString& presenceFile, const QString& message);
// The waiting message of the session of the presence file, read and deleted; nullopt when there is none.
std::optional<QString> takeSessionMessage(const QString& presenceFile);

} // namespace orv::shell::admin
