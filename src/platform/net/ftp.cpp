/*
 * Moves, lists and deletes files on an FTP server, each call with its own handle and log-in. Every
 * public function first checks the host and any remote path it is given, then lets configure set
 * encryption, user and connection mode, and builds the address with url or folderUrl. Downloads
 * and uploads stream through FileSink and FileSource, so a file is never held in memory whole.
 * Both write under a temporary name and swap it in at the end, so the order of their steps
 * matters. Failures of the transfer come back as a TransferResult with a text for the user.
 */
#include "platform/net/ftp.h"

#include "platform/net/curl.h"
#include "platform/os/ioerror.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace orv::net {

namespace {

// A line break in a name would end the FTP command and start another.
bool validRemote(const QString& path)
{
    return !path.trimmed().isEmpty() && !path.endsWith(QLatin1Char('/'))
        && std::none_of(path.begin(), path.end(), [](QChar c) { return c.unicode() < 32; });
}

// Builds the address from a path with either kind of slash, encoding each part by itself so that
// the slashes between them stay separators. FTP addresses are relative to the login folder, so a
// leading slash becomes "%2F", the server's root: "/pub/a b.txt" gives "%2F/pub/a%20b.txt", while
// "pub/a b.txt" gives "pub/a%20b.txt".
QString url(const FtpServer& server, const QString& remotePath)
{
    QString path = remotePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts = path.split(QLatin1Char('/'));
    QString encoded;
    if (path.startsWith(QLatin1Char('/'))) {
        encoded = QStringLiteral("%2F");
        parts.removeFirst();
    }
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0 || !encoded.isEmpty())
            encoded += QLatin1Char('/');
        encoded += QString::fromLatin1(QUrl::toPercentEncoding(parts.at(i)));
    }
    // The encoded path must be filled in last: it can hold "%2F", whose "%2" a later arg() would
    // take for a place marker.
    return QStringLiteral("ftp://%1:%2/%3")
        .arg(server.host.trimmed())
        .arg(server.port > 0 ? server.port : 21)
        .arg(encoded);
}

void configure(detail::Easy& easy, const FtpServer& server)
{
    easy.setText(CURLOPT_PROTOCOLS_STR, QStringLiteral("ftp"));
    // CURLUSESSL_ALL makes the transfer fail when the server offers no TLS, before the password is
    // sent; CURLUSESSL_NONE does not even try it.
    easy.set(CURLOPT_USE_SSL,
             static_cast<long>(server.security == FtpSecurity::Tls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    // Without a user nothing is set and libcurl logs in as anonymous; a password alone is
    // therefore ignored.
    if (!server.user.isEmpty()) {
        easy.setText(CURLOPT_USERNAME, server.user);
        easy.setText(CURLOPT_PASSWORD, server.password);
    }
    // Setting this option at all switches to active mode; "-" lets the library use the machine's
    // own default address.
    if (!server.passive)
        easy.setText(CURLOPT_FTPPORT, QStringLiteral("-"));
}

// The URL of a folder: it ends in '/', so that the client changes into it; empty: the login folder.
QString folderUrl(const FtpServer& server, const QString& folder)
{
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Stops at one character so that "/" stays the root: it becomes "%2F/", whereas an empty
    // folder gives an address without a path.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString u = url(server, path);
    return u.endsWith(QLatin1Char('/')) ? u : u + QLatin1Char('/');
}

TransferResult failed(const QString& text)
{
    return TransferResult {false, text, 0};
}

size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// A negative expected size means that the server never announced one, so the text then gives only
// the bytes received.
QString incomplete(const QString& remotePath, qint64 received, qint64 expected)
{
    if (expected < 0)
        return QStringLiteral("Onvolledige download van %1: %2 bytes ontvangen").arg(remotePath).arg(received);
    return QStringLiteral("Onvolledige download van %1: %2 van %3 bytes ontvangen")
        .arg(remotePath)
        .arg(received)
        .arg(expected);
}

// Passes each received chunk to the file. Returning less than was offered makes libcurl stop, and
// writeFailed then tells ftpDownload that the disk and not the network was the cause.
struct FileSink {
    QSaveFile* file;
    qint64 written = 0;
    bool writeFailed = false;
    static size_t write(char* ptr, size_t size, size_t count, void* self)
    {
        auto* sink = static_cast<FileSink*>(self);
        const qint64 n = static_cast<qint64>(size * count);
        if (sink->file->write(ptr, n) != n) {
            sink->writeFailed = true;
            return 0;
        }
        sink->written += n;
        return static_cast<size_t>(n);
    }
};

struct FileSource {
    QFile* file;
    static size_t read(char* ptr, size_t size, size_t count, void* self)
    {
        // A return of 0 means the end of the file, so a read error (-1) needs the abort code, or a
        // half-read file would look finished.
        const qint64 n = static_cast<FileSource*>(self)->file->read(ptr, static_cast<qint64>(size * count));
        return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
    }
};

} // namespace

TransferResult ftpDownload(const FtpServer& server, const QString& remotePath, const QString& localPath,
                           const TransferProgress& progress)
{
    if (!detail::validHost(server.host.trimmed()))
        return failed(QStringLiteral("Ongeldige servernaam \"%1\"").arg(server.host));
    if (!validRemote(remotePath))
        return failed(QStringLiteral("Ongeldige bestandsnaam op de server: %1").arg(remotePath));

    detail::Easy easy(detail::Transport {server.timeoutMs, server.caFile});
    configure(easy, server);
    easy.setText(CURLOPT_URL, url(server, remotePath));

    // The size first, to know a complete file when it is there.
    easy.set(CURLOPT_NOBODY, 1L);
    // Without a write function of its own, libcurl would print any data it receives to standard
    // output.
    easy.set(CURLOPT_WRITEFUNCTION, &discard);
    CURLcode code = easy.perform();
    if (code == CURLE_REMOTE_FILE_NOT_FOUND)
        return failed(QStringLiteral("Bestand %1 niet gevonden op de server").arg(remotePath));
    if (code != CURLE_OK)
        return failed(easy.errorText(code));
    // Stays -1 when the server does not tell the size; the comparison after the transfer is then
    // left out.
    curl_off_t expected = -1;
    curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    // Turns the same handle back to a real transfer, which can go on over the connection already
    // logged in.
    easy.set(CURLOPT_NOBODY, 0L);

    // Opened only after the size request succeeded, so a missing remote file or a failed log-in
    // touches nothing on the local disk.
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly))
        return failed(os::fileError(file, QStringLiteral("schrijven")).message());
    FileSink sink {&file};
    easy.set(CURLOPT_WRITEFUNCTION, &FileSink::write);
    easy.set(CURLOPT_WRITEDATA, static_cast<void*>(&sink));
    if (progress)
        easy.onProgress(progress, false);
    code = easy.perform();
    if (code != CURLE_OK) {
        // The text is taken before cancelWriting, which sets an error of its own on the file and
        // would hide the real one.
        const QString text
            = sink.writeFailed ? os::fileError(file, QStringLiteral("schrijven")).message() : easy.errorText(code);
        file.cancelWriting();
        // The file can still vanish between the size request and the transfer, so this case is
        // handled a second time.
        if (code == CURLE_REMOTE_FILE_NOT_FOUND)
            return failed(QStringLiteral("Bestand %1 niet gevonden op de server").arg(remotePath));
        if (code == CURLE_PARTIAL_FILE)
            return failed(incomplete(remotePath, sink.written, static_cast<qint64>(expected)));
        return failed(text);
    }
    // A transfer can end without an error and still be short: 800 bytes where 1000 were announced
    // is refused here, before commit.
    if (expected >= 0 && sink.written != static_cast<qint64>(expected)) {
        file.cancelWriting();
        return failed(incomplete(remotePath, sink.written, static_cast<qint64>(expected)));
    }
    // Only commit moves the temporary file to localPath; a QSaveFile destroyed without it throws
    // its data away.
    if (!file.commit())
        return failed(os::fileError(file, QStringLiteral("schrijven")).message());
    return TransferResult {true, QString(), sink.written};
}

TransferResult ftpUpload(const FtpServer& server, const QString& localPath, const QString& remotePath,
                         const TransferProgress& progress)
{
    if (!detail::validHost(server.host.trimmed()))
        return failed(QStringLiteral("Ongeldige servernaam \"%1\"").arg(server.host));
    if (!validRemote(remotePath))
        return failed(QStringLiteral("Ongeldige bestandsnaam op de server: %1").arg(remotePath));
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return failed(os::fileError(file, QStringLiteral("lezen")).message());

    QString remote = remotePath;
    remote.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // For "pub/new/list.csv" the name is "list.csv", the upload goes to "pub/new/list.csv.part",
    // and the commands after it use bare names because libcurl has by then changed into "pub/new".
    const QString name = remote.section(QLatin1Char('/'), -1);
    const QString temporary = name + QStringLiteral(".part");

    detail::Easy easy(detail::Transport {server.timeoutMs, server.caFile});
    configure(easy, server);
    easy.setText(CURLOPT_URL, url(server, remote.left(remote.size() - name.size()) + temporary));
    easy.set(CURLOPT_UPLOAD, 1L);
    // When a folder cannot be entered, libcurl makes it and tries to enter it once more.
    easy.set(CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    FileSource source {&file};
    easy.set(CURLOPT_READFUNCTION, &FileSource::read);
    easy.set(CURLOPT_READDATA, static_cast<void*>(&source));
    // The size announced here is also the total that the progress function receives.
    easy.set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    // Once complete, the temporary name replaces the old file ('*': a missing old file is no error).
    easy.setList(CURLOPT_POSTQUOTE, {"*DELE " + name.toUtf8(), "RNFR " + temporary.toUtf8(), "RNTO " + name.toUtf8()});
    if (progress)
        easy.onProgress(progress, true);
    const CURLcode code = easy.perform();
    // A transfer that breaks off does not reach the delete and rename commands, so the old file on
    // the server stays as it was.
    if (code != CURLE_OK)
        return failed(easy.errorText(code));
    return TransferResult {true, QString(), file.size()};
}

TransferResult ftpLogin(const FtpServer& server)
{
    if (!detail::validHost(server.host.trimmed()))
        return failed(QStringLiteral("Ongeldige servernaam \"%1\"").arg(server.host));
    detail::Easy easy(detail::Transport {server.timeoutMs, server.caFile});
    configure(easy, server);
    easy.setText(CURLOPT_URL, folderUrl(server, {}));
    // No listing is fetched: connecting, securing the connection and logging in are the whole
    // test.
    easy.set(CURLOPT_NOBODY, 1L);
    easy.set(CURLOPT_WRITEFUNCTION, &discard);
    const CURLcode code = easy.perform();
    if (code != CURLE_OK) {
        TransferResult r = failed(easy.errorText(code));
        // Set only here, and only when the name or the connection failed; a refused log-in or a
        // time-out leaves it false, because the address may well be right.
        r.unreachable = code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT;
        return r;
    }
    return TransferResult {true, QString(), 0};
}

TransferResult ftpList(const FtpServer& server, const QString& folder, QStringList& names)
{
    // Emptied before any check, so a failed call never leaves names of an earlier list behind.
    names.clear();
    if (!detail::validHost(server.host.trimmed()))
        return failed(QStringLiteral("Ongeldige servernaam \"%1\"").arg(server.host));
    // The added 'x' lets a folder end in '/', which validRemote refuses for files, while control
    // characters are still caught.
    if (!folder.isEmpty() && !validRemote(folder + QLatin1Char('x')))
        return failed(QStringLiteral("Ongeldige map op de server: %1").arg(folder));
    detail::Easy easy(detail::Transport {server.timeoutMs, server.caFile});
    configure(easy, server);
    easy.setText(CURLOPT_URL, folderUrl(server, folder));
    // Asks for bare names instead of the long listing, whose layout differs between servers.
    easy.set(CURLOPT_DIRLISTONLY, 1L);
    detail::Sink sink;
    easy.set(CURLOPT_WRITEFUNCTION, &detail::Sink::write);
    easy.set(CURLOPT_WRITEDATA, static_cast<void*>(&sink));
    const CURLcode code = easy.perform();
    if (code == CURLE_REMOTE_ACCESS_DENIED)
        return failed(QStringLiteral("Map %1 niet gevonden op de server").arg(folder));
    if (code != CURLE_OK)
        return failed(easy.errorText(code));
    // "a.txt\r\nb.txt\r\n" splits into "a.txt\r", "b.txt\r" and an empty piece; cutting the '\r'
    // and skipping the empty one leaves two names.
    for (const QByteArray& line : sink.data.split('\n')) {
        QByteArray name = line;
        if (name.endsWith('\r'))
            name.chop(1);
        if (!name.isEmpty())
            names << QString::fromUtf8(name);
    }
    return TransferResult {true, QString(), sink.data.size()};
}

TransferResult ftpDelete(const FtpServer& server, const QString& remotePath)
{
    if (!detail::validHost(server.host.trimmed()))
        return failed(QStringLiteral("Ongeldige servernaam \"%1\"").arg(server.host));
    if (!validRemote(remotePath))
        return failed(QStringLiteral("Ongeldige bestandsnaam op de server: %1").arg(remotePath));
    QString remote = remotePath;
    remote.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString name = remote.section(QLatin1Char('/'), -1);
    detail::Easy easy(detail::Transport {server.timeoutMs, server.caFile});
    configure(easy, server);
    // The address is the folder and not the file, so that libcurl enters it and the bare name
    // after DELE is looked up there: "old/a.txt" becomes folder "old/" and "DELE a.txt".
    easy.setText(CURLOPT_URL, folderUrl(server, remote.left(remote.size() - name.size())));
    easy.set(CURLOPT_NOBODY, 1L);
    easy.set(CURLOPT_WRITEFUNCTION, &discard);
    // No '*' in front, unlike in ftpUpload: here a refused delete must come back as an error.
    easy.setList(CURLOPT_POSTQUOTE, {"DELE " + name.toUtf8()});
    const CURLcode code = easy.perform();
    if (code == CURLE_QUOTE_ERROR)
        return failed(QStringLiteral("Bestand %1 kon niet gewist worden op de server").arg(remotePath));
    if (code != CURLE_OK)
        return failed(easy.errorText(code));
    return TransferResult {true, QString(), 0};
}

} // namespace orv::net
