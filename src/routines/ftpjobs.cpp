/*
 * Collects a log-in and a bounded list of transfers, and turns them into a flat list of values and
 * back. A caller sets the log-in, adds jobs and passes on arguments(); the receiver rebuilds the
 * object with fromArguments and takes the connection data from server(). Both directions rely on
 * the same layout: seven head values, then four per job.
 */
#include "routines/ftpjobs.h"

namespace orv::routines {

namespace {

const QString listMark = QStringLiteral("kivftpjobs");
constexpr size_t headSize = 7; // mark, site, user, password, port, security, count
constexpr size_t jobSize = 4;

} // namespace

void FtpJobs::setlogin(const QString& site, const QString& user, const QString& password, int port)
{
    userftp = site.trimmed();
    username = user.trimmed();
    userpw = password.trimmed();
    userport = port;
}

bool FtpJobs::addjob(const QString& type, const QString& source, const QString& destination, int port)
{
    // Types are compared exactly, so "u" is refused. A refusal leaves both the list and jobcount
    // unchanged.
    if (jobcount >= maxJobs || (type != QLatin1String("U") && type != QLatin1String("D")))
        return false;
    Jobs.push_back(FtpJob {type, source, destination, port});
    jobcount = static_cast<int>(Jobs.size());
    return true;
}

net::FtpServer FtpJobs::server() const
{
    net::FtpServer s;
    s.host = userftp;
    // A port of zero or less becomes 21 here only; arguments() passes on userport as it was set.
    s.port = userport > 0 ? userport : 21;
    s.user = username;
    s.password = userpw;
    s.security = security;
    return s;
}

std::vector<Value> FtpJobs::arguments() const
{
    std::vector<Value> out {Value(listMark),         Value(userftp),           Value(username),
                            Value(userpw),           Value(Decimal(userport)), Value(security == net::FtpSecurity::Tls),
                            Value(Decimal(jobcount))};
    for (const FtpJob& j : Jobs) {
        out.emplace_back(j.type);
        out.emplace_back(j.source);
        out.emplace_back(j.destination);
        out.emplace_back(Decimal(j.port));
    }
    return out;
}

FtpJobs FtpJobs::fromArguments(const std::vector<Value>& a)
{
    FtpJobs j;
    if (a.size() < headSize || a[0].text() != listMark)
        return j;
    j.userftp = a[1].text();
    j.username = a[2].text();
    j.userpw = a[3].text();
    j.userport = static_cast<int>(a[4].number().toInt());
    j.security = a[5].logical() ? net::FtpSecurity::Tls : net::FtpSecurity::None;
    // Jobs are taken from the values present, not from the count in a[6]: 15 values give jobs at 7
    // and 11, and an incomplete last group is ignored. addjob applies its limits again and
    // rebuilds jobcount.
    for (size_t i = headSize; i + jobSize <= a.size(); i += jobSize)
        j.addjob(a[i].text(), a[i + 1].text(), a[i + 2].text(), static_cast<int>(a[i + 3].number().toInt()));
    return j;
}

} // namespace orv::routines
