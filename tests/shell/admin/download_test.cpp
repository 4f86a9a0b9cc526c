// The update download over real FTP on loopback: the archive and its signature arrive whole in the download
// folder; a broken transfer leaves no archive waiting; the folder and the log-on data are checked first.
#include "fixture.h"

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
using orv::shell::admin::fetchUpdate;
using session::sv;

namespace {

void put(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class DownloadTest : public test::AdminTest {
protected:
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
        put(root + QStringLiteral("/meta.zip"), QByteArray(300000, 'z'));
        put(root + QStringLiteral("/meta.zip.sig"), QByteArray(64, 's'));
        auto& s = session::sysvar();
        s.set(sv.ftpdir, QStringLiteral("  ") + program + QStringLiteral(" "));
        s.set(sv.ftpip, QStringLiteral("127.0.0.1"));
        s.set(sv.ftpuser, QStringLiteral("klant"));
        s.set(sv.ftppw, QStringLiteral("geheim"));
        s.set(sv.ftpport, Decimal(server.port()));
        // The test server speaks plain FTP: the administrator let it go without TLS.
        s.set(sv.ftp_plaintext_hosts, QStringLiteral("127.0.0.1"));
    }
    void press()
    {
        auto* d = dynamic_cast<DownloadDialog*>(ui::FormRegistry::instance().open(QStringLiteral("kivdownload")));
        ASSERT_TRUE(d);
        d->download();
        test::Driver::settle();
    }
    net::FtpServer login() const
    {
        net::FtpServer l;
        l.host = QStringLiteral("127.0.0.1");
        l.port = server.port();
        l.user = QStringLiteral("klant");
        l.password = QStringLiteral("geheim");
        l.timeoutMs = 5000;
        return l;
    }
};

TEST_F(DownloadTest, TheNewVersionArrivesWholeAndTheFolderLosesItsBlanks)
{
    drive.expectMessage(QStringLiteral("De nieuwe versie is gedownload"));
    press();
    drive.verifyMessages();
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
    ASSERT_FALSE(drive.shown().isEmpty());
    EXPECT_TRUE(drive.shown().back().contains(QStringLiteral("ftp_plaintext_hosts")));
    EXPECT_EQ(get(download + QStringLiteral("/meta.zip")), QByteArray("<missing>"));
}

TEST_F(DownloadTest, ABrokenTransferLeavesNoArchiveWaitingAndKeepsTheOneBefore)
{
    // A server that breaks the archive off halfway.
    orv::testing::PythonServer breaking {QStringLiteral("ftp_server.py"),
                                         {QStringLiteral("--user"), QStringLiteral("klant"),
                                          QStringLiteral("--password"), QStringLiteral("geheim"),
                                          QStringLiteral("--half"), QStringLiteral("meta.zip")}};
    put(breaking.dir() + QStringLiteral("/root/meta.zip"), QByteArray(300000, 'n'));
    put(breaking.dir() + QStringLiteral("/root/meta.zip.sig"), QByteArray(64, 'n'));
    net::FtpServer l = login();
    l.port = breaking.port();
    EXPECT_FALSE(fetchUpdate(l, download).isEmpty());
    EXPECT_TRUE(QDir(download).entryList(QDir::Files).isEmpty()) << QDir(download).entryList().join(',').toStdString();

    // An archive that waited before stays as it was when the next download breaks.
    put(download + QStringLiteral("/meta.zip"), "old");
    put(download + QStringLiteral("/meta.zip.sig"), "oldsig");
    session::sysvar().set(sv.ftpport, Decimal(breaking.port()));
    drive.expectMessage(QStringLiteral("Downloaden mislukt"));
    press();
    drive.verifyMessages();
    EXPECT_EQ(get(download + QStringLiteral("/meta.zip")), QByteArray("old"));
    EXPECT_EQ(get(download + QStringLiteral("/meta.zip.sig")), QByteArray("oldsig"));
    EXPECT_EQ(QDir(download).entryList(QDir::Files).size(), 2);

    // A server without the archive: the signature that came first does not stay either.
    QFile::remove(root + QStringLiteral("/meta.zip"));
    l.port = server.port();
    EXPECT_FALSE(fetchUpdate(l, download).isEmpty());
    EXPECT_EQ(get(download + QStringLiteral("/meta.zip.sig")), QByteArray("oldsig"));
}

TEST_F(DownloadTest, TheFolderAndTheLogOnAreCheckedFirst)
{
    auto& s = session::sysvar();
    s.set(sv.ftpdir, dir.filePath(QStringLiteral("nergens")));
    drive.expectMessage(QStringLiteral("De locatie van het dossier is ongeldig."));
    press();
    drive.verifyMessages();
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("nergens/download"))).exists()) << "the folder is not made";

    s.set(sv.ftpdir, program);
    s.set(sv.ftppw, QString());
    drive.expectMessage(QStringLiteral("Log-on informatie is ongeldig"));
    press();
    drive.verifyMessages();
    for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
        f->requestClose();
    test::Driver::settle();
}

TEST_F(DownloadTest, ACommandOpensTheDialogModallyShowingThePortAsTypedAndEscClosesIt)
{
    QStringList ports;
    test::ModalScript script([&](ui::FormWindow& f) {
        if (auto* port = dynamic_cast<ui::TextBox*>(f.control(QStringLiteral("txtFtpport"))))
            ports << port->edit()->text();
        drive.key(f, Qt::Key_Escape);
        EXPECT_TRUE(f.closed());
    });
    session::sysvar().set(sv.ftpport, Decimal(8888));
    shell::admin::runCommands(QStringLiteral("DO downloadUpdate"));
    shell::admin::runCommands(QStringLiteral("DO FORM kivdownload"));
    EXPECT_EQ(script.seen, (QStringList {QStringLiteral("kivdownload"), QStringLiteral("kivdownload")}));
    EXPECT_FALSE(ui::FormRegistry::instance().isOpen(QStringLiteral("kivdownload")));
    EXPECT_EQ(ports, (QStringList {QStringLiteral("8888"), QStringLiteral("8888")})) << "a port has no thousands";
}

} // namespace
