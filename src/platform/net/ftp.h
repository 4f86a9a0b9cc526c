// File transfers over FTP (the program update, exchanges with suppliers).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace orv::net {

enum class FtpSecurity {
    None,
    Tls, // AUTH TLS required and the certificate verified; no fall-back to plain text
};

struct FtpServer {
    QString host;
    int port = 21;
    QString user; // empty: anonymous
    QString password;
    FtpSecurity security = FtpSecurity::None;
    int timeoutMs = 30000; // to connect, and for each pause of the server
    QString caFile; // extra trusted certificates; empty: the system's
    bool passive = true; // false: the server connects back for each transfer (active mode)
};

// Called while a file moves: bytes done and in all (0 while unknown). Returning false stops the transfer.
using TransferProgress = std::function<bool(qint64 done, qint64 total)>;

struct TransferResult {
    bool ok = false;
    QString error; // empty on success
    qint64 bytes = 0;
    bool unreachable = false; // the server's name or address led nowhere: no connection was made
    explicit operator bool() const { return ok; }
};

// Fetches `remotePath` (relative to the login folder; a leading '/' from the server's root) into `localPath`.
// The file arrives under a temporary name and takes its own only once complete and of the size the server
// announced: a broken or stopped download leaves no file behind, and an older file stays as it was.
TransferResult ftpDownload(const FtpServer& server, const QString& remotePath, const QString& localPath,
                           const TransferProgress& progress = {});
// Sends `localPath` to `remotePath`, under a temporary name renamed when complete; missing folders are made.
TransferResult ftpUpload(const FtpServer& server, const QString& localPath, const QString& remotePath,
                         const TransferProgress& progress = {});

// Logs in and out again: whether the server is there and takes the log-in.
TransferResult ftpLogin(const FtpServer& server);
// The names in a server folder (relative to the login folder; empty: the login folder itself), exactly as
// the server lists them. A folder that cannot be entered is an error, never the login folder's list.
TransferResult ftpList(const FtpServer& server, const QString& folder, QStringList& names);
// Deletes one file on the server.
TransferResult ftpDelete(const FtpServer& server, const QString& remotePath);

} // namespace orv::net
