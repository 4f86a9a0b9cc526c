/*
 * Tests two FTP clients against a Python server on the same machine: a queue of single jobs
 * carried out by a connection form, and a transfer object that uploads a list of files or empties
 * a server folder. The server's root is an ordinary folder on disk, so results are checked by
 * reading files on both sides instead of asking the client. The main concerns are what is left
 * behind after a failure and which files may be removed from the server.
 */
#include "driver.h"
#include "messaging/ftp.h"
#include "messaging/ftpforms.h"
#include "platform/net/servers.h"
#include "session/sysvar.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::messaging;
using orv::testing::PythonServer;

namespace {

// Creates missing parent folders first. A failed open ends just this helper, not the test that
// called it, because the assertion returns from the current function.
void put(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Returns a marker for a file that can't be opened, so a missing file is not mistaken for an empty
// one.
QByteArray get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Hidden files are included so that a leftover temporary file with a dot name shows up too.
// Sorting is case-sensitive, which puts "Een.TXT" before "drie.txt".
QStringList files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Each test gets its own server and its own local folder. The server is declared before root
// because root is built from the server's folder.
class Ftp : public ::testing::Test {
protected:
    PythonServer server {
        QStringLiteral("ftp_server.py"),
        {QStringLiteral("--user"), QStringLiteral("orv"), QStringLiteral("--password"), QStringLiteral("s3cret")}};
    QString root = server.dir() + QStringLiteral("/root");
    QTemporaryDir local;
    test::Driver drive;

    QString at(const char* name) const { return local.filePath(QString::fromUtf8(name)); }
    FtpJobs jobs(const QString& password = QStringLiteral("s3cret"), int port = 0) const
    {
        FtpJobs j;
        // The blanks around host and user are deliberate, as setlogin() has to strip them before
        // connecting. Port 0 selects the port of the running server.
        j.setlogin(QStringLiteral(" 127.0.0.1 "), QStringLiteral("orv "), password, port ? port : server.port());
        return j;
    }
    void TearDown() override { drive.verifyMessages(); }
};

} // namespace

TEST(FtpJobList, KeepsTenJobsOfKnownTypes)
{
    FtpJobs j;
    j.setlogin(QStringLiteral(" ftp.firma.be "), QStringLiteral(" jan "), QStringLiteral(" pw "), 2121);
    EXPECT_EQ(j.userftp, "ftp.firma.be");
    EXPECT_EQ(j.username, "jan");
    EXPECT_EQ(j.userpw, "pw");
    EXPECT_FALSE(j.addjob(QStringLiteral("X"), "a", "b", 21));
    // Type letters are case-sensitive: "U" is accepted, "u" is not.
    EXPECT_FALSE(j.addjob(QStringLiteral("u"), "a", "b", 21));
    // Fills the list with sources "0" to "9", alternating the two types. The refused eleventh job
    // must leave the count at 10 and "9" as the last source.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(j.addjob(i % 2 ? QStringLiteral("U") : QStringLiteral("D"), QString::number(i), "b", 21));
    EXPECT_FALSE(j.addjob(QStringLiteral("U"), "eleventh", "b", 21));
    EXPECT_EQ(j.jobcount, 10);
    EXPECT_EQ(j.Jobs.back().source, "9");
}

TEST(FtpJobList, ShownNamesKeepDotToZAndBlanks)
{
    // The hyphen sits one place before the dot in the character table, so it drops out, as do the
    // accented letter and the braces and tilde beyond "z". Blanks inside a name stay, those at the
    // ends go.
    EXPECT_EQ(shownName(QStringLiteral("prijs-lijst.txt")), "prijslijst.txt");
    EXPECT_EQ(shownName(QStringLiteral(" café menu.pdf ")), "caf menu.pdf");
    EXPECT_EQ(shownName(QStringLiteral("{x}~")), "x");
}

TEST_F(Ftp, RunnerCarriesOutThreeUploadsAndADownload)
{
    put(at("a.txt"), "eerste");
    put(at("b.txt"), "tweede");
    put(at("c.txt"), "derde");
    put(root + "/meta-1.exe", "programma");
    FtpJobs j = jobs();
    j.addjob("U", at("a.txt"), "a.txt", 21);
    // The test makes no "in" folder on the server, yet the file has to arrive in one.
    j.addjob("U", at("b.txt"), "in/b.txt", 21);
    j.addjob("U", at("c.txt"), "c.txt", 21);
    j.addjob("D", "meta-1.exe", at("download/meta.exe"), 21);
    QDir().mkpath(at("download"));
    auto* form = new FtpConnectForm(j);
    ASSERT_TRUE(form->start());
    EXPECT_EQ(form->shownPassword(), "******");
    // Expected messages are registered before run(), because the message appears while it is
    // running.
    drive.expectMessage("Bestandsoverdracht is voltooid. Vergeet niet de verbinding te verbreken.");
    form->run();
    EXPECT_EQ(get(root + "/a.txt"), "eerste");
    EXPECT_EQ(get(root + "/in/b.txt"), "tweede");
    EXPECT_EQ(get(root + "/c.txt"), "derde");
    EXPECT_EQ(get(at("download/meta.exe")), "programma");
    EXPECT_EQ(form->listedFiles(), QStringList {"meta1.exe"}); // listed before the jobs, the hyphen dropped
    EXPECT_TRUE(form->closed());
}

TEST_F(Ftp, RunnerNamesFailedJobsAndKeepsTheirFiles)
{
    put(at("a.txt"), "eerste");
    put(at("old.exe"), "vorige versie");
    put(root + "/broken.exe", QByteArray(4000, 'x')); // the server sends only half of it
    FtpJobs j = jobs();
    j.addjob("D", "missing.exe", at("missing.exe"), 21);
    j.addjob("U", at("a.txt"), "a.txt", 21);
    // The download aims at a file that already exists, to show that a failed transfer leaves the
    // earlier contents alone.
    j.addjob("D", "broken.exe", at("old.exe"), 21);
    auto* form = new FtpConnectForm(j);
    ASSERT_TRUE(form->start());
    // Failed jobs are named by their source, in job order; the upload between them succeeded and
    // is not mentioned.
    drive.expectMessage("Bestandsoverdracht is mislukt : missing.exe, broken.exe");
    form->run();
    EXPECT_EQ(get(root + "/a.txt"), "eerste"); // the jobs after a failed one still ran
    EXPECT_EQ(get(at("old.exe")), "vorige versie");
    EXPECT_EQ(files(local.path()), (QStringList {"a.txt", "old.exe"})); // no partial file
}

// The two failures end differently: a refused login shows its reason in the form, which stays
// open, while an unreachable server gives a message and closes the form. In both cases the local
// file is untouched.
TEST_F(Ftp, RunnerWrongPasswordOrNoServer)
{
    put(at("a.txt"), "eerste");
    {
        FtpJobs j = jobs(QStringLiteral("fout"));
        j.addjob("U", at("a.txt"), "a.txt", 21);
        auto* form = new FtpConnectForm(j);
        ASSERT_TRUE(form->start());
        form->run();
        EXPECT_EQ(form->statusText(), "Login failed to 127.0.0.1");
        EXPECT_FALSE(form->closed()); // open for the user to read
        EXPECT_FALSE(QFile::exists(root + "/a.txt"));
        // The form stayed open, so the test has to close it.
        form->requestClose();
    }
    {
        FtpJobs j = jobs(QStringLiteral("s3cret"), orv::testing::closedPort());
        j.addjob("U", at("a.txt"), "a.txt", 21);
        auto* form = new FtpConnectForm(j);
        ASSERT_TRUE(form->start());
        drive.expectMessage("Kan geen verbinding maken met de server");
        form->run();
        EXPECT_EQ(form->statusText(), "Couldn't connect to 127.0.0.1");
        EXPECT_TRUE(form->closed());
    }
    EXPECT_EQ(get(at("a.txt")), "eerste");
}

TEST_F(Ftp, TransferUploadCountsOnlyFilesThatArrived)
{
    FtpTransfer t(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("orv"), QStringLiteral("s3cret"));
    // A file that does not exist is refused at once and does not count.
    EXPECT_FALSE(t.addfile(at("none.txt")));
    EXPECT_EQ(t.ftp_filecount, 0);
    for (const char* n : {"Een.TXT", "twee.txt", "drie.txt"}) {
        put(at(n), n);
        EXPECT_TRUE(t.addfile(at(n)));
    }
    // Created before the upload so that it can follow it; afterwards it shows the last of the
    // three files.
    FtpTransferWindow window(t);
    EXPECT_TRUE(t.upload());
    EXPECT_EQ(t.result_filestransfered, 3);
    EXPECT_EQ(t.result_errormessage, QString());
    // The list is emptied by an upload, whether it succeeds or, as with the refused login below,
    // fails. Another attempt needs the files added again.
    EXPECT_EQ(t.ftp_filecount, 0);
    EXPECT_EQ(files(root), (QStringList {"Een.TXT", "drie.txt", "twee.txt"}));
    EXPECT_EQ(window.shown(1), "drie.txt");

    FtpTransfer refused(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("orv"), QStringLiteral("fout"));
    refused.addfile(at("twee.txt"));
    EXPECT_FALSE(refused.upload());
    EXPECT_EQ(refused.result_filestransfered, 0);
    EXPECT_FALSE(refused.result_errormessage.isEmpty());
    EXPECT_EQ(refused.ftp_filecount, 0);
}

TEST_F(Ftp, TransferDownloadMovesTheFolderAsListed)
{
    put(root + "/uit/order-1.xml", "een");
    put(root + "/uit/order 2.xml", "twee");
    put(root + "/uit/a:b.xml", "dubbele punt");
    put(root + "/uit/a\\b.xml", "schuine streep");
    put(root + "/uit/broken.xml", QByteArray(3000, 'y'));
    put(root + "/login.xml", "blijft");
    FtpTransfer t(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("orv"), QStringLiteral("s3cret"),
                  QStringLiteral("uit"), at("in"));
    // One failed file makes the whole result false, although two others did arrive.
    EXPECT_FALSE(t.download()); // the half file failed
    // Counts what the server listed, not what was transferred: two good files, two unsafe names
    // and the broken one.
    EXPECT_EQ(t.download_filecount, 5);
    EXPECT_EQ(get(at("in/order-1.xml")), "een");
    EXPECT_EQ(get(at("in/order 2.xml")), "twee");
    EXPECT_EQ(files(at("in")), (QStringList {"order 2.xml", "order-1.xml"}));
    // What arrived is gone from the server; the unsafe names and the failed file stay.
    EXPECT_EQ(files(root + "/uit"), (QStringList {"a:b.xml", "a\\b.xml", "broken.xml"}));
    EXPECT_TRUE(t.result_errormessage.contains("broken.xml"));
    // The file in the login folder is outside the requested folder and must not be moved.
    EXPECT_EQ(files(root), QStringList {"login.xml"});
}

TEST_F(Ftp, TransferDownloadStopsAtAMissingFolder)
{
    put(root + "/login.xml", "blijft");
    FtpTransfer t(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("orv"), QStringLiteral("s3cret"),
                  QStringLiteral("bestaatniet"), at("in"));
    // Stopping here matters because a download removes files from the server. Going on after the
    // failed folder change would empty the login folder instead, which the next checks rule out.
    EXPECT_FALSE(t.download());
    EXPECT_FALSE(t.result_errormessage.isEmpty());
    EXPECT_EQ(files(root), QStringList {"login.xml"});
    EXPECT_FALSE(QFile::exists(at("in/login.xml")));

    // Writing the file is a way to create the folder; deleting it again leaves the folder empty.
    put(root + "/leeg/.keep", ""); // a folder of hidden files only lists them; an empty one lists nothing
    QFile::remove(root + "/leeg/.keep");
    FtpTransfer empty(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("orv"), QStringLiteral("s3cret"),
                      QStringLiteral("leeg"), at("nieuw"));
    // Nothing to fetch counts as success, and the local folder is created all the same.
    EXPECT_TRUE(empty.download());
    EXPECT_TRUE(QDir(at("nieuw")).exists());
    EXPECT_EQ(empty.download_filecount, 0);
}

// The setting is read when the transfer object is constructed. The first object keeps its value
// although the setting changes before it downloads.
TEST_F(Ftp, TransferDownloadTakesTheWorkstationsPassiveSetting)
{
    using session::sv;
    put(root + "/uit/order.xml", "een");
    session::sysvar().set(sv.ftp_disablepasv, false);
    FtpTransfer passive(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("orv"), QStringLiteral("s3cret"),
                        QStringLiteral("uit"), at("in"));
    session::sysvar().set(sv.ftp_disablepasv, true);
    FtpTransfer active(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("orv"), QStringLiteral("s3cret"));
    EXPECT_FALSE(passive.disablePassive);
    EXPECT_TRUE(active.disablePassive);
    EXPECT_TRUE(passive.download());
    EXPECT_EQ(get(at("in/order.xml")), "een");
}
