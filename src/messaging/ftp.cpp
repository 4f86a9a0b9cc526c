/*
 * Does FTP work without a window and reports it through return values, public fields and optional
 * callbacks. runFtpJobs logs in, lists the log-in folder and works through a prepared job list;
 * runMessage then words its outcome. FtpTransfer either sends the queue that addfile built or
 * moves the files of a server folder to a local one. Both go on after a single file fails and
 * collect what went wrong, while a failed log-in or listing ends the work. The callbacks run
 * between the network calls, which lets a window repaint from them.
 */
#include "messaging/ftp.h"

#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "session/sysvar.h"

#include <QDir>
#include <QFileInfo>

namespace orv::messaging {

// Keeps blanks and the character codes 46 (".") to 122 ("z"): "my-file_1.txt" becomes
// "myfile_1.txt", because "-" is 45 and "_" is 95. The result is for display and may differ from
// the real name, so it cannot be used to fetch the file.
QString shownName(const QString& name)
{
    QString out;
    for (QChar c : name)
        if (c == QLatin1Char(' ') || (c.unicode() >= 46 && c.unicode() <= 122))
            out += c;
    return out.trimmed();
}

FtpRunOutcome runFtpJobs(const FtpJobs& jobs, const std::function<void(const QString&)>& status)
{
    const auto say = [&](const QString& text) {
        if (status)
            status(text);
    };
    const net::FtpServer server = jobs.server();
    FtpRunOutcome out;
    const net::TransferResult login = net::ftpLogin(server);
    if (!login) {
        out.error = login.error;
        out.stage = login.unreachable ? FtpRunOutcome::Unreachable : FtpRunOutcome::LoginRefused;
        say((login.unreachable ? QStringLiteral("Couldn't connect to ") : QStringLiteral("Login failed to "))
            + jobs.userftp);
        return out;
    }
    out.stage = FtpRunOutcome::Ran;
    say(QStringLiteral("Logged on to ") + jobs.userftp + QStringLiteral(", retrieving files ..."));
    // A failed listing does not stop the run: `listed` stays empty and the jobs are still carried
    // out.
    QStringList names;
    if (net::ftpList(server, {}, names))
        for (const QString& n : names)
            out.listed << shownName(n);
    say({});
    // Both bounds count: a jobcount of 5 with 3 entries in Jobs runs 3, and a jobcount of 0 runs
    // none.
    for (int i = 0; i < jobs.jobcount && i < static_cast<int>(jobs.Jobs.size()); ++i) {
        const FtpJob& job = jobs.Jobs[static_cast<size_t>(i)];
        net::TransferResult r;
        // Just the exact text "U" uploads; every other type, a lower-case "u" included, downloads.
        if (job.type == QLatin1String("U")) {
            say(QStringLiteral("Uploading ") + job.source + QStringLiteral(" ..."));
            r = net::ftpUpload(server, job.source, job.destination);
        } else {
            say(QStringLiteral("Downloading ") + job.source + QStringLiteral(" ..."));
            r = net::ftpDownload(server, job.source, job.destination);
        }
        if (!r) {
            // Tested before the source is appended, so that jobError keeps the reason of the first
            // failure. The substitute text keeps it non-empty, because an empty jobError means
            // that no job failed.
            if (out.failedSources.isEmpty())
                out.jobError = r.error.isEmpty() ? QStringLiteral("onbekende fout") : r.error;
            out.failedSources << job.source;
        }
    }
    return out;
}

// Looks at the failed jobs alone, not at the stage. An outcome that never got past the log-in has
// no failed jobs and would be worded as completed, so check for Ran first.
QString runMessage(const FtpRunOutcome& outcome)
{
    if (!outcome.failedSources.isEmpty())
        return QStringLiteral("Bestandsoverdracht is mislukt : ") + outcome.failedSources.join(QStringLiteral(", "));
    return QStringLiteral("Bestandsoverdracht is voltooid. Vergeet niet de verbinding te verbreken.");
}

bool safeListedName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Judges single characters: "a..b.txt" passes, "sub/a.txt" and "c:a.txt" do not. An accepted
    // name is therefore one path component, which download() relies on when it joins it to the
    // local folder.
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32
            || c.unicode() == 127;
    });
}

// The passive setting is read once, here. A later change of the system variable does not reach an
// existing object, but disablePassive can still be set directly before download().
FtpTransfer::FtpTransfer(const QString& host, int port, const QString& user, const QString& password,
                         const QString& serverFolder, const QString& localFolder)
    : ftp_remotehost(host), ftp_remoteport(port), ftp_username(user), ftp_password(password), ftp_werkdir(serverFolder),
      ftp_transferdir(localFolder), disablePassive(session::sysvar()[session::sv.ftp_disablepasv])
{ }

QString FtpTransfer::defaultTransferFolder()
{
    return os::resolvePath(QStringLiteral("c:\\downloadmap"));
}

net::FtpServer FtpTransfer::server() const
{
    net::FtpServer s;
    s.host = ftp_remotehost.trimmed();
    // A port of 0 or below means "not given" and becomes 21, the standard FTP control port.
    s.port = ftp_remoteport > 0 ? ftp_remoteport : 21;
    s.user = ftp_username;
    s.password = ftp_password;
    return s;
}

void FtpTransfer::show(const QString& server, const QString& source, const QString& destination) const
{
    if (onShow)
        onShow(server, source, destination);
}

void FtpTransfer::notice(const QString& text) const
{
    if (onNotice)
        onNotice(text);
}

// Refuses folders as well as missing paths. The same path added twice is queued, and sent, twice.
// ftp_filecount has to follow every change of the queue.
bool FtpTransfer::addfile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    ftp_files << path;
    ftp_filecount = static_cast<int>(ftp_files.size());
    return true;
}

bool FtpTransfer::upload()
{
    result_errormessage.clear();
    result_filestransfered = 0;
    const net::FtpServer s = server();
    QStringList errors;
    const net::TransferResult login = net::ftpLogin(s);
    if (!login) {
        errors << login.error;
    } else {
        notice(QStringLiteral("connected (jobs %1)").arg(ftp_filecount));
        for (const QString& path : ftp_files) {
            // The local folder is dropped, so two queued files with the same name in different
            // folders go to the same remote name. Lower case is for display; the upload keeps the
            // case of the local name.
            const QString remote = QFileInfo(path).fileName();
            show(ftp_remotehost, text::lower(QFileInfo(path).fileName()), text::lower(remote));
            const net::TransferResult r = net::ftpUpload(s, path, remote);
            if (!r) {
                errors << r.error;
                continue;
            }
            notice(QStringLiteral("file transferred ") + remote);
            ++result_filestransfered;
        }
    }
    // The queue is emptied whatever happened, even after a refused log-in, so a retry has to add
    // its files again.
    ftp_files.clear();
    ftp_filecount = 0;
    result_errormessage = errors.join(QLatin1Char('\n'));
    return errors.isEmpty();
}

bool FtpTransfer::download()
{
    result_errormessage.clear();
    result_filestransfered = 0;
    net::FtpServer s = server();
    s.passive = !disablePassive;
    show(ftp_remotehost, {}, {});
    // A download also drops files that were queued for upload and not yet sent.
    ftp_files.clear();
    ftp_filecount = 0;
    const QString folder = text::trim(ftp_werkdir);
    // The folder first: when it cannot be entered nothing is listed, fetched or deleted.
    QStringList names;
    const net::TransferResult listed = net::ftpList(s, folder, names);
    tfilesdownload.clear();
    download_filecount = 0;
    if (!listed) {
        result_errormessage = listed.error;
        return false;
    }
    tfilesdownload = names;
    download_filecount = static_cast<int>(names.size());
    const QString local = text::trim(ftp_transferdir).isEmpty() ? defaultTransferFolder() : ftp_transferdir;
    if (!QDir().mkpath(local)) {
        result_errormessage = QStringLiteral("Map %1 kan niet gemaakt worden").arg(QDir::toNativeSeparators(local));
        return false;
    }
    QStringList errors;
    // Names are listed relative to the folder: "a.txt" in "in" is fetched as "in/a.txt", and in
    // the log-in folder as plain "a.txt".
    const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    for (const QString& name : names) {
        // A refused name is passed over without an error: it stays on the server and does not make
        // the result false.
        if (!safeListedName(name))
            continue;
        notice(QStringLiteral("downloading file ") + name + QStringLiteral("..."));
        const QString target = QDir(local).filePath(name);
        show(ftp_remotehost, name, QDir::toNativeSeparators(target));
        const net::TransferResult r = net::ftpDownload(s, prefix + name, target);
        if (!r) {
            errors << r.error; // stays on the server for the next download
            continue;
        }
        notice(QStringLiteral("deleting file ") + name + QStringLiteral("..."));
        // Reached only after the download succeeded, so a file is not removed before its local
        // copy exists. A failed deletion is reported as an error although that copy is there.
        const net::TransferResult gone = net::ftpDelete(s, prefix + name);
        if (!gone)
            errors << gone.error;
    }
    result_errormessage = errors.join(QLatin1Char('\n'));
    return errors.isEmpty();
}

} // namespace orv::messaging
