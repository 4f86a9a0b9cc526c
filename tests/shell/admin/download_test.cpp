// The update download over real FTP on loopback, as a job list carried out by the FTP runner: the archive
// and its signature arrive whole in the download folder; a broken transfer leaves no archive waiting; the
// folder and the log-on data are checked first.
#include "fixture.h"

#include "messaging/ftpforms.h"
#include "platform/net/servers.h"
#include "platform/ui/controls.h"
#include "session/app.h"
#include "session/sysvar.h"
#include "shell/admin/commands.h"
#include "shell/admin/download.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

using namespace orv;
using orv::shell::admin::DownloadDialog;
using session::sv;

namespace {

// The parent folder is made first, so a path below a new server root works at once. A failed
// ASSERT leaves this helper but not the test that called it.
void put(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened gives "<missing>", which keeps it apart from an empty file.
QByteArray get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class DownloadTest : public test::AdminTest {
protected:
    // As a member the server is built before SetUp runs and lasts as long as the fixture. It must
    // stay declared above root, whose initialiser asks it for its folder.
    orv::testing::PythonServer server {
        QStringLiteral("ftp_server.py"),
        {QStringLiteral("--user"), QStringLiteral("klant"), QStringLiteral("--password"), QStringLiteral("geheim")}};
    QString root = server.dir() + QStringLiteral("/root");
    QString program;
    QString download;

    void SetUp() override
    {
        AdminTest::SetUp();
        program = dir.filePath(QStringLiteral("kivwin"));
        download = program + QStringLiteral("/download");
        QDir().mkpath(download);
        // Archive and signature differ in size and filling, so a mix-up of the two would show when
        // they are read back.
        put(root + QStringLiteral("/meta.zip"), QByteArray(300000, 'z'));
        put(root + QStringLiteral("/meta.zip.sig"), QByteArray(64, 's'));
        auto& s = session::sysvar();
        // The blanks around the folder are deliberate: the first test checks that the setting is
        // stored without them after a download.
        s.set(sv.ftpdir, QStringLiteral("  ") + program + QStringLiteral(" "));
        s.set(sv.ftpip, QStringLiteral("127.0.0.1"));
        s.set(sv.ftpuser, QStringLiteral("klant"));
        s.set(sv.ftppw, QStringLiteral("geheim"));
        s.set(sv.ftpport, Decimal(server.port()));
        // The test server speaks plain FTP: the administrator let it go without TLS.
        s.set(sv.ftp_plaintext_hosts, QStringLiteral("127.0.0.1"));
    }
    // "Nieuwe versie downloaden van internet", with the runner carrying out its jobs at once; a runner that
    // stays open (a refused log-in) is closed as the user would.
    void press()
    {
        ui::FormRegistry::instance().add(QStringLiteral("ftpconnect"),
                                         [] { return std::make_unique<messaging::FtpConnectForm>(); });
        // The handler is called for the modal forms that open and leaves others than the runner
        // alone. It keeps the arguments before the run and the status after it, because the runner
        // is gone once press() returns.
        test::ModalScript script([&](ui::FormWindow& f) {
            auto* runner = dynamic_cast<messaging::FtpConnectForm*>(&f);
            if (!runner)
                return;
            jobs = runner->parameters;
            runner->run();
            status = runner->statusText();
            if (!f.closed())
                f.requestClose();
        });
        auto* d = dynamic_cast<DownloadDialog*>(ui::FormRegistry::instance().open(QStringLiteral("kivdownload")));
        // A failed ASSERT ends press() only; the test that called it goes on to its own checks.
        ASSERT_TRUE(d);
        d->download();
        test::Driver::settle();
        runners = script.seen.count(QStringLiteral("ftpconnect"));
    }
    std::vector<Value> jobs; // the runner's arguments
    QString status; // what the runner's status showed at the end
    qsizetype runners = 0;
};

TEST_F(DownloadTest, TheNewVersionArrivesWholeThroughTheRunnerAndTheFolderLosesItsBlanks)
{
    drive.expectMessage(QStringLiteral("Bestandsoverdracht is voltooid."));
    drive.expectMessage(QStringLiteral("De nieuwe versie is gedownload"));
    press();
    drive.verifyMessages();
    EXPECT_EQ(runners, 1);
    const routines::FtpJobs list = routines::FtpJobs::fromArguments(jobs);
    EXPECT_EQ(list.userftp, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(list.userport, server.port());
    // This is an ASSERT because Jobs[1] is read next and must exist.
    ASSERT_EQ(list.jobcount, 2);
    EXPECT_EQ(list.Jobs[1].source, QStringLiteral("meta.zip"));
    EXPECT_EQ(get(download + QStringLiteral("/meta.zip")), QByteArray(300000, 'z'));
    EXPECT_EQ(get(download + QStringLiteral("/meta.zip.sig")), QByteArray(64, 's'));
    EXPECT_EQ(QDir(download).entryList(QDir::Files).size(), 2) << "no temporary file is left";
    EXPECT_EQ(session::sysvar()[sv.ftpdir], program);
    EXPECT_FALSE(ui::FormRegistry::instance().isOpen(QStringLiteral("kivdownload")));
}

TEST_F(DownloadTest, APlainServerIsRefusedUnlessTheAdministratorLetItGoWithoutTls)
{
    session::sysvar().set(sv.ftp_plaintext_hosts, QStringLiteral("update.elders.be"));
    drive.expectMessage(QStringLiteral("Downloaden mislukt : De server biedt geen beveiligde verbinding aan"));
    press();
    drive.verifyMessages();
    EXPECT_EQ(status, QStringLiteral("Login failed to 127.0.0.1"));
    // An expected message needs to match only part of the text shown. The whole text is looked at
    // here, to see that it also names the setting that would allow this server; the ASSERT keeps
    // back() from being called on an empty list.
    ASSERT_FALSE(drive.shown().isEmpty());
    EXPECT_TRUE(drive.shown().back().contains(QStringLiteral("ftp_plaintext_hosts")));
    EXPECT_EQ(get(download + QStringLiteral("/meta.zip")), QByteArray("<missing>"));
}

// Three failures in a row: a broken transfer into an empty folder, the same with an earlier
// download present, and a server that lacks the archive. The folder must afterwards hold what it
// held before.
TEST_F(DownloadTest, ABrokenTransferLeavesNoArchiveWaitingAndKeepsTheOneBefore)
{
    // A server that breaks the archive off halfway.
    orv::testing::PythonServer breaking {QStringLiteral("ftp_server.py"),
                                         {QStringLiteral("--user"), QStringLiteral("klant"),
                                          QStringLiteral("--password"), QStringLiteral("geheim"),
                                          QStringLiteral("--half"), QStringLiteral("meta.zip")}};
    // The filling 'n' differs from the 'z' and 's' of the other server, so it is clear whose bytes
    // would have arrived.
    put(breaking.dir() + QStringLiteral("/root/meta.zip"), QByteArray(300000, 'n'));
    put(breaking.dir() + QStringLiteral("/root/meta.zip.sig"), QByteArray(64, 'n'));
    session::sysvar().set(sv.ftpport, Decimal(breaking.port()));
    drive.expectMessage(QStringLiteral("Bestandsoverdracht is mislukt : meta.zip"));
    drive.expectMessage(QStringLiteral("Downloaden mislukt"));
    press();
    drive.verifyMessages();
    // An empty folder means that no half archive, no temporary file and no signature without its
    // archive has stayed.
    EXPECT_TRUE(QDir(download).entryList(QDir::Files).isEmpty()) << QDir(download).entryList().join(',').toStdString();

    // An archive that waited before stays as it was when the next download breaks.
    put(download + QStringLiteral("/meta.zip"), "old");
    put(download + QStringLiteral("/meta.zip.sig"), "oldsig");
    drive.expectMessage(QStringLiteral("Bestandsoverdracht is mislukt : meta.zip"));
    drive.expectMessage(QStringLiteral("Downloaden mislukt"));
    press();
    drive.verifyMessages();
    EXPECT_EQ(get(download + QStringLiteral("/meta.zip")), QByteArray("old"));
    // Archive and signature belong together: a new signature beside the old archive would not
    // match it, so the old pair must stay whole.
    EXPECT_EQ(get(download + QStringLiteral("/meta.zip.sig")), QByteArray("oldsig"));
    EXPECT_EQ(QDir(download).entryList(QDir::Files).size(), 2);

    // A server without the archive: the signature that came first does not stay either.
    QFile::remove(root + QStringLiteral("/meta.zip"));
    // Back to the fixture's own server, which still has the signature but no longer the archive.
    session::sysvar().set(sv.ftpport, Decimal(server.port()));
    drive.expectMessage(QStringLiteral("Bestandsoverdracht is mislukt : meta.zip"));
    drive.expectMessage(QStringLiteral("Downloaden mislukt"));
    press();
    drive.verifyMessages();
    EXPECT_EQ(get(download + QStringLiteral("/meta.zip.sig")), QByteArray("oldsig"));
    EXPECT_EQ(QDir(download).entryList(QDir::Files).size(), 2);
}

TEST_F(DownloadTest, TheFolderAndTheLogOnAreCheckedFirst)
{
    auto& s = session::sysvar();
    // This folder does not exist, and the check must refuse it before a download folder is created
    // below it.
    s.set(sv.ftpdir, dir.filePath(QStringLiteral("nergens")));
    drive.expectMessage(QStringLiteral("De locatie van het dossier is ongeldig."));
    press();
    drive.verifyMessages();
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("nergens/download"))).exists()) << "the folder is not made";

    // The folder is valid again, so the empty password is what gets refused this time.
    s.set(sv.ftpdir, program);
    s.set(sv.ftppw, QString());
    drive.expectMessage(QStringLiteral("Log-on informatie is ongeldig"));
    press();
    drive.verifyMessages();
    // DownloadTest has no TearDown of its own, so dialogs left open after a refusal are closed
    // here, while the database is still open.
    for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
        f->requestClose();
    test::Driver::settle();
}

TEST_F(DownloadTest, ACommandOpensTheDialogModallyShowingThePortAsTypedAndEscClosesIt)
{
    QStringList ports;
    test::ModalScript script([&](ui::FormWindow& f) {
        // If the control is missing or of another type nothing is noted, and the comparison of
        // ports at the end fails.
        if (auto* port = dynamic_cast<ui::TextBox*>(f.control(QStringLiteral("txtFtpport"))))
            ports << port->edit()->text();
        // The dialog is modal, so runCommands returns only once the handler has closed it.
        drive.key(f, Qt::Key_Escape);
        EXPECT_TRUE(f.closed());
    });
    // Four digits are enough to show the difference: written with a thousands separator, 8888
    // would read 8.888.
    session::sysvar().set(sv.ftpport, Decimal(8888));
    shell::admin::runCommands(QStringLiteral("DO downloadUpdate"));
    shell::admin::runCommands(QStringLiteral("DO FORM kivdownload"));
    EXPECT_EQ(script.seen, (QStringList {QStringLiteral("kivdownload"), QStringLiteral("kivdownload")}));
    EXPECT_FALSE(ui::FormRegistry::instance().isOpen(QStringLiteral("kivdownload")));
    EXPECT_EQ(ports, (QStringList {QStringLiteral("8888"), QStringLiteral("8888")})) << "a port has no thousands";
}

} // namespace
