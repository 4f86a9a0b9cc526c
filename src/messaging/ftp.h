// FTP work for other parts of the program, without windows:
// - the runner of a job list (routines/ftpjobs.h): runFtpJobs here, shown by the form "ftpconnect";
// - a transfer object that pushes queued local files to a server, or moves every file of a server folder
//   to a local folder, and reports its outcome in its properties instead of messages.
#pragma once

#include "platform/net/ftp.h"
#include "routines/ftpjobs.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace orv::messaging {

using routines::FtpJob;
using routines::FtpJobs;

// What a run of a job list came to.
struct FtpRunOutcome {
    enum Stage {
        Unreachable, // no connection to the site
        LoginRefused, // connected, the log-in refused: no job ran
        Ran, // the jobs were carried out (each may have failed)
    };
    Stage stage = Unreachable;
    QString error; // of the connection or the log-in
    QStringList listed; // the server's file names as shown
    QStringList failedSources; // the jobs that did not complete, by source
    QString jobError; // why the first of them failed
};

// A listed name as the runner shows it: every character outside "." to "z" dropped, except blanks, trimmed.
QString shownName(const QString& name);

// Connects, lists the log-in folder, carries out the jobs in order. `status` gets the texts to show while it
// runs ("Logged on to ..., retrieving files ...", "Uploading ...").
FtpRunOutcome runFtpJobs(const FtpJobs& jobs, const std::function<void(const QString&)>& status);
// The closing message of a run that got past the log-in.
QString runMessage(const FtpRunOutcome& outcome);

// A name listed on the server that may be fetched and deleted: not "." or "..", no folder separator, drive
// colon or control character.
bool safeListedName(const QString& name);

class FtpTransfer {
public:
    FtpTransfer(const QString& host, int port, const QString& user, const QString& password,
                const QString& serverFolder = {}, const QString& localFolder = {});

    QString ftp_remotehost;
    int ftp_remoteport = 21;
    QString ftp_username;
    QString ftp_password;
    QString ftp_werkdir; // empty: the log-in folder
    QString ftp_transferdir; // empty: defaultTransferFolder()
    QStringList ftp_files;
    int ftp_filecount = 0;
    QStringList tfilesdownload;
    int download_filecount = 0;
    int result_filestransfered = 0;
    QString result_errormessage;
    bool disablePassive = true; // downloads: the workstation's setting; off lets the server use passive mode

    // Queues an existing local file; false for a missing one.
    bool addfile(const QString& path);
    // Sends the queued files under their own names; false when the connection or any file failed.
    bool upload();
    // Fetches every file of the server folder into the local folder and deletes each one that arrived on the
    // server; false when the connection, the folder or any file failed.
    bool download();

    // What the window shows while it works: "ftp server", "Source" and "Destination", and passing notices.
    std::function<void(const QString& server, const QString& source, const QString& destination)> onShow;
    std::function<void(const QString& text)> onNotice;

    static QString defaultTransferFolder();

private:
    [[nodiscard]] net::FtpServer server() const;
    void show(const QString& server, const QString& source, const QString& destination) const;
    void notice(const QString& text) const;
};

} // namespace orv::messaging
