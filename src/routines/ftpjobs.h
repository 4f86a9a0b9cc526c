// An FTP job list: a server log-in and up to ten uploads or downloads, which a caller fills and hands to
// the runner (the form "ftpconnect") to be carried out in order. The list travels to the runner as the
// form's arguments.
#pragma once

#include "platform/base/value.h"
#include "platform/net/ftp.h"

#include <QString>
#include <vector>

namespace orv::routines {

struct FtpJob {
    QString type; // "U" upload (local source, name on the server), "D" download (name on the server, local path)
    QString source;
    QString destination;
    int port = 0; // kept; every job runs on the log-in's port
};

class FtpJobs {
public:
    static constexpr int maxJobs = 10;
    QString userftp;
    QString username;
    QString userpw;
    int userport = 21;
    int jobcount = 0;
    std::vector<FtpJob> Jobs;
    // TLS required for the log-in and every transfer (the program update asks for it).
    net::FtpSecurity security = net::FtpSecurity::None;

    // Site, user and password trimmed; the port as given.
    void setlogin(const QString& site, const QString& user, const QString& password, int port);
    // False (and nothing added) for an eleventh job or a type other than "U" or "D".
    bool addjob(const QString& type, const QString& source, const QString& destination, int port);

    // The log-in as the transfer layer takes it.
    [[nodiscard]] net::FtpServer server() const;

    // The list as the runner's arguments, and back; a list of arguments that is no job list gives one
    // without log-in or jobs.
    [[nodiscard]] std::vector<Value> arguments() const;
    static FtpJobs fromArguments(const std::vector<Value>& arguments);
};

} // namespace orv::routines
