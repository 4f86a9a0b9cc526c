/*
 * Runs FTP downloads and uploads against a Python server on the loopback address, and compares the
 * files on both sides afterwards. FtpFixture starts the server, fills in the login and owns a
 * local folder; put and get reach the server's root directly on disk, so a result is checked
 * without using the client under test. Besides the content, the tests look at which files remain,
 * as a transfer must not leave partial ones behind.
 */
#include "platform/net/ftp.h"
#include "servers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv::net;
using orv::testing::PythonServer;

namespace {

// Creates the folders on the way and replaces an existing file. The assertion inside returns from
// put only, and GoogleTest allows it there because the function returns void.
void put(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that can't be opened gives a marker text, so a missing file is not mistaken for an empty
// one.
QByteArray get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Fills data whose blocks differ, so lost or shifted pieces show up in a comparison. The i * 7
// part alone repeats after 256 bytes; i / 251 breaks that: byte 0 is 0, while byte 256 is 1792 + 1
// = 1793, which masks to 1.
QByteArray pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return data;
}

// The order of the members matters: server is started first, and root takes its folder from it.
struct FtpFixture {
    // The password has a space and a letter outside ASCII, so each successful login also checks
    // that it is sent whole and in the right encoding.
    PythonServer server {
        QStringLiteral("ftp_server.py"),
        {QStringLiteral("--user"), QStringLiteral("update"), QStringLiteral("--password"), QStringLiteral("gé heim")}};
    FtpServer login;
    QString root = server.dir() + QStringLiteral("/root");
    QTemporaryDir local;

    FtpFixture()
    {
        login.host = QStringLiteral("127.0.0.1");
        // The port is asked from the running server, so it can't be a fixed number in the login.
        login.port = server.port();
        login.user = QStringLiteral("update");
        login.password = QStringLiteral("gé heim");
        login.timeoutMs = 5000;
    }
    QString localFile(const char* name) const { return local.filePath(QString::fromUtf8(name)); }
    // Files left in the local folder.
    QStringList localFiles() const { return QDir(local.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

TEST(Ftp, DownloadArrivesWholeWithProgress)
{
    FtpFixture f;
    const QByteArray data = pattern(300000);
    put(f.root + QStringLiteral("/meta.exe"), data);
    put(f.root + QStringLiteral("/versies/nieuw 2.txt"), "twee");

    qint64 seen = 0;
    const TransferResult r
        = ftpDownload(f.login, QStringLiteral("meta.exe"), f.localFile("meta.exe"), [&](qint64 done, qint64) {
              // Keeps the highest count reported, which must end at the full size. Returning true
              // lets the transfer go on; false stops it, as the stopped case in the next test
              // does.
              seen = std::max(seen, done);
              return true;
          });
    ASSERT_TRUE(r.ok) << r.error.toStdString() << f.server.log().toStdString();
    EXPECT_EQ(r.bytes, data.size());
    EXPECT_EQ(seen, data.size());
    EXPECT_EQ(get(f.localFile("meta.exe")), data);

    // A backslash in the remote name counts as a folder separator, so this reads versies/nieuw
    // 2.txt.
    ASSERT_TRUE(ftpDownload(f.login, QStringLiteral("versies\\nieuw 2.txt"), f.localFile("n.txt")).ok);
    EXPECT_EQ(get(f.localFile("n.txt")), QByteArray("twee"));
    // The listing includes hidden files, so a temporary file left under a dotted name would fail
    // this too.
    EXPECT_EQ(f.localFiles(), (QStringList {QStringLiteral("meta.exe"), QStringLiteral("n.txt")}));
}

TEST(Ftp, FailedDownloadsLeaveNoFileAndKeepTheOldOne)
{
    FtpFixture f;
    put(f.root + QStringLiteral("/broken.exe"), pattern(200000));
    put(f.root + QStringLiteral("/meta.exe"), pattern(200000));
    // Stands where three of the cases below would write, so it shows whether a failed download
    // touches the earlier file.
    put(f.localFile("meta.exe"), "vorige versie");

    // One failing download: its login, its names on both sides, and a part of the error text
    // expected for it.
    struct Case {
        const char* what;
        QString remote;
        QString local;
        FtpServer login;
        TransferProgress progress;
        const char* error;
    };
    FtpServer wrongPassword = f.login;
    wrongPassword.password = QStringLiteral("fout");
    FtpServer closed = f.login;
    closed.port = orv::testing::closedPort();
    // The stopped case refuses to go on once 1000 bytes are in, well before the 200000 of the
    // file. In the last case the line break would end the FTP command and begin a DELE, so the
    // name has to be refused.
    const std::vector<Case> cases = {
        {"broken off", QStringLiteral("broken.exe"), f.localFile("broken.exe"), f.login, {}, "Onvolledige download"},
        {"missing", QStringLiteral("weg.exe"), f.localFile("weg.exe"), f.login, {}, "niet gevonden"},
        {"login", QStringLiteral("meta.exe"), f.localFile("meta.exe"), wrongPassword, {}, "Aanmelden geweigerd"},
        {"closed", QStringLiteral("meta.exe"), f.localFile("meta.exe"), closed, {}, "Geen verbinding"},
        {"stopped", QStringLiteral("meta.exe"), f.localFile("meta.exe"), f.login,
         [](qint64 done, qint64) { return done < 1000; }, "Afgebroken"},
        {"injected", QStringLiteral("meta.exe\r\nDELE meta.exe"), f.localFile("x"), f.login, {}, "Ongeldige"},
    };
    for (const Case& c : cases) {
        const TransferResult r = ftpDownload(c.login, c.remote, c.local, c.progress);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.error))) << c.what << ": " << r.error.toStdString();
    }
    // Checked after the whole list, so a leftover of any case shows here.
    EXPECT_EQ(f.localFiles(), QStringList {QStringLiteral("meta.exe")});
    EXPECT_EQ(get(f.localFile("meta.exe")), QByteArray("vorige versie"));
    // The DELE in the last name must not have reached the server.
    EXPECT_TRUE(QFile::exists(f.root + QStringLiteral("/meta.exe")));
}

TEST(Ftp, UploadReplacesTheRemoteFileWhenComplete)
{
    FtpFixture f;
    const QByteArray data = pattern(150000);
    put(f.localFile("export.csv"), data);
    // An older and much shorter file, which the upload has to replace in full.
    put(f.root + QStringLiteral("/uit/export.csv"), "oud");

    const TransferResult r = ftpUpload(f.login, f.localFile("export.csv"), QStringLiteral("uit/export.csv"));
    ASSERT_TRUE(r.ok) << r.error.toStdString() << f.server.log().toStdString();
    EXPECT_EQ(r.bytes, data.size());
    EXPECT_EQ(get(f.root + QStringLiteral("/uit/export.csv")), data);
    // One name in the folder means that no temporary upload file stays beside the finished one.
    EXPECT_EQ(QDir(f.root + QStringLiteral("/uit")).entryList(QDir::Files), QStringList {QStringLiteral("export.csv")});

    // Into a folder that does not exist yet.
    ASSERT_TRUE(ftpUpload(f.login, f.localFile("export.csv"), QStringLiteral("nieuw/map/é.csv")).ok);
    // The folders nieuw and map were made by the upload itself, and the name with é arrives as the
    // same name on the server's disk.
    EXPECT_EQ(get(f.root + QStringLiteral("/nieuw/map/é.csv")), data);

    EXPECT_FALSE(ftpUpload(f.login, f.localFile("weg.csv"), QStringLiteral("x.csv")).ok);
}
