// "Downloaden upgrade": fetches the new program version (Download/meta.zip with its signature meta.zip.sig)
// from the update server by FTP into the program folder, where the next start verifies and installs it; and
// edits the FTP settings. A modal dialog reached by a command (DO downloadUpdate, or DO FORM kivdownload); Esc
// closes it.
#pragma once

#include "platform/net/ftp.h"
#include "platform/ui/dialogs.h"

namespace orv::shell::admin {

// Fetches the archive and its signature into the folder. Both arrive under temporary names and take their
// own names only when both are complete: a broken download leaves no archive waiting (and an archive that
// waited before stays as it was). The error of the first transfer that failed, empty on success.
QString fetchUpdate(const net::FtpServer& server, const QString& downloadFolder,
                    const net::TransferProgress& progress = {});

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
