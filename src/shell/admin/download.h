// "Downloaden upgrade": fetches the new program version (Download/meta.zip with its signature meta.zip.sig)
// from the update server by FTP into the program folder, where the next start verifies and installs it; and
// edits the FTP settings. The transfer itself is a job list handed to the FTP runner ("ftpconnect"). A modal dialog
// reached by a command (DO downloadUpdate, or DO FORM kivdownload); Esc closes it.
#pragma once

#include "platform/net/ftp.h"
#include "platform/ui/dialogs.h"
#include "routines/ftpjobs.h"

namespace orv::shell::admin {

// The job list of the update: the signature, then the archive, each fetched under its arriving name.
routines::FtpJobs updateJobs(const net::FtpServer& server, const QString& downloadFolder);
// Puts the arrived archive and signature in place. Both take their own names only when both arrived whole:
// a broken download leaves no archive waiting (and an archive that waited before stays as it was). The
// error, empty on success; whatever arrived is gone either way.
QString placeUpdate(const QString& downloadFolder);
// Removes what arrived of an update that will not be placed.
void discardUpdate(const QString& downloadFolder);

class DownloadDialog : public ui::Dialog {
public:
    DownloadDialog();
    // "Nieuwe versie downloaden van internet".
    void download();
    // "Bewaren".
    void store();

protected:
    bool init() override;
    // Esc closes the dialog, which has no OK/Cancel pair.
    bool handleKey(int key, Qt::KeyboardModifiers mods) override;
};

} // namespace orv::shell::admin
