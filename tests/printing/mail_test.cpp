// Mailing a print: the attachment, the addressee and subject per customer and language, the draft of a
// mail that is to be shown first, and failures that send nothing.
#include "driver.h"
#include "invoice_form.h"
#include "platform/net/mail.h"
#include "printing/config.h"
#include "session/app.h"
#include "session/sysvar.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;
using orv::testing::PythonServer;
using session::sv;

namespace {

std::vector<QJsonObject> received(const PythonServer& server)
{
    std::vector<QJsonObject> out;
    const QDir dir(server.dir());
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out.push_back(QJsonDocument::fromJson(f.readAll()).object());
    }
    return out;
}

class MailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        addInvoiceData(session::app().data());
        auto& v = session::sysvar();
        v.set(sv.email_cdo_server, QStringLiteral("127.0.0.1"));
        v.set(sv.email_cdo_port, server.port());
        v.set(sv.email_cdo_from, QStringLiteral("Orvanda Demo BV <facturen@orvanda-demo.be>"));
        v.set(sv.smtp_plaintext_hosts, QStringLiteral("127.0.0.1")); // the test server speaks plain text
    }
    void TearDown() override
    {
        auto& v = session::sysvar();
        for (const auto& s : {sv.email_cdo_server, sv.email_cdo_from, sv.smtp_plaintext_hosts})
            v.set(s, QString());
        v.set(sv.email_cdo_port, 0);
        v.set(sv.email_outlook, false);
    }
    // The text of the mail's PDF attachment.
    QString attachmentText(const QJsonObject& mail)
    {
        const auto attachments = mail[QStringLiteral("attachments")].toArray();
        if (attachments.isEmpty())
            return {};
        const QString path = dossier.path(QStringLiteral("out/received.pdf"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QByteArray::fromBase64(attachments[0].toObject()[QStringLiteral("data")].toString().toLatin1()));
        f.close();
        return pdfPage(path, 1);
    }

    Dossier dossier;
    Driver drive;
    PythonServer server {QStringLiteral("smtp_server.py"), {QStringLiteral("--mode"), QStringLiteral("plain")}};
};

TEST_F(MailTest, EachCustomerGetsHisOwnInvoiceUnderHisOwnSubject)
{
    InvoicePrint f;
    ASSERT_TRUE(f.start());
    f.sluiten = false; // a range of invoices from one form
    f.output_type = MailOutput;
    f.lines = 3;
    EXPECT_TRUE(f.ok());
    f.customer = QStringLiteral("K2001");
    EXPECT_TRUE(f.ok());
    // A subject the print form sets itself stays for the next mail.
    f.customer = QStringLiteral("K1043");
    f.oemail.subject = QStringLiteral("Herinnering factuur 2026/0042");
    EXPECT_TRUE(f.ok());
    EXPECT_EQ(f.oemail.subject, QStringLiteral("Herinnering factuur 2026/0042"));
    EXPECT_TRUE(f.oemail.to.isEmpty());
    EXPECT_FALSE(f.printheader);

    const auto mails = received(server);
    ASSERT_EQ(mails.size(), 3u) << server.log().toStdString();
    EXPECT_EQ(mails[0][QStringLiteral("to")].toString(), QStringLiteral("boekhouding@goudenaar.be"));
    EXPECT_EQ(mails[0][QStringLiteral("subject")].toString(), QStringLiteral("Uw factuur"));
    EXPECT_TRUE(mails[0][QStringLiteral("body")].toString().startsWith(QStringLiteral("Beste klant")));
    EXPECT_EQ(mails[1][QStringLiteral("to")].toString(), QStringLiteral("compta@boulangerie-nord.fr"));
    EXPECT_EQ(mails[1][QStringLiteral("subject")].toString(), QStringLiteral("Votre facture"));
    EXPECT_EQ(mails[2][QStringLiteral("subject")].toString(), QStringLiteral("Herinnering factuur 2026/0042"));
    EXPECT_EQ(mails[0][QStringLiteral("attachments")].toArray()[0].toObject()[QStringLiteral("filename")].toString(),
              QStringLiteral("invoice.pdf"));
    // Each attachment is that customer's, with the letterhead the counter row asks for.
    const QString first = attachmentText(mails[0]);
    const QString second = attachmentText(mails[1]);
    EXPECT_TRUE(first.contains(QStringLiteral("Bakkerij De Gouden Aar BV")));
    EXPECT_TRUE(first.contains(QStringLiteral("Orvanda Demo BV")));
    EXPECT_TRUE(second.contains(QStringLiteral("Boulangerie du Nord")));
    EXPECT_FALSE(second.contains(QStringLiteral("Bakkerij De Gouden Aar BV")));
}

TEST_F(MailTest, MailWithoutAddresseeBecomesADraftToShow)
{
    // The workstation mails through its mail program, which shows the incomplete mail.
    session::sysvar().set(sv.email_outlook, true);
    QStringList opened;
    config().openFile = [&](const QString& path) {
        opened << path;
        return true;
    };
    InvoicePrint f;
    ASSERT_TRUE(f.start());
    f.output_type = MailOutput;
    f.customer = QStringLiteral("K9999");
    f.bijlage_naam = QStringLiteral("Factuur 2026-0042");
    EXPECT_TRUE(f.ok());
    EXPECT_TRUE(received(server).empty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/Factuur 2026-0042.eml")));
    QFile draft(opened[0]);
    ASSERT_TRUE(draft.open(QIODevice::ReadOnly));
    const QByteArray text = draft.readAll();
    EXPECT_TRUE(text.startsWith("X-Unsent: 1\r\n"));
    EXPECT_TRUE(text.contains("Subject: Uw factuur"));
    EXPECT_TRUE(text.contains("Factuur 2026-0042.pdf"));
}

TEST_F(MailTest, FailuresSendNothingAndAnswerFalse)
{
    // The attachment of an earlier mail cannot be replaced: nothing is sent, not even the old file.
    QDir().mkpath(config().tempDir + QStringLiteral("/invoice.pdf"));
    QFile(config().tempDir + QStringLiteral("/invoice.pdf/bezet")).open(QIODevice::WriteOnly);
    {
        InvoicePrint f;
        ASSERT_TRUE(f.start());
        f.output_type = MailOutput;
        drive.expectMessage(QStringLiteral("Error tijdens aanmaken PDF bestand : "));
        EXPECT_FALSE(f.ok());
    }
    QDir(config().tempDir + QStringLiteral("/invoice.pdf")).removeRecursively();
    EXPECT_TRUE(received(server).empty());

    // The mail server is not there.
    session::sysvar().set(sv.email_cdo_port, orv::testing::closedPort());
    InvoicePrint f;
    ASSERT_TRUE(f.start());
    f.output_type = MailOutput;
    drive.expectMessage(QStringLiteral("Email kan niet worden verstuurd : "));
    EXPECT_FALSE(f.ok());
    EXPECT_TRUE(f.closed()); // after every run, as after one that mailed

    // A print form's own sender takes the mail.
    MailRequest got;
    f.oemail.hook = [&](const MailRequest& m) {
        got = m;
        return false;
    };
    EXPECT_FALSE(f.ok());
    EXPECT_EQ(got.to, QStringList {QStringLiteral("boekhouding@goudenaar.be")});
    EXPECT_TRUE(got.attachment.endsWith(QStringLiteral("/invoice.pdf")));
    drive.verifyMessages();
}

} // namespace
