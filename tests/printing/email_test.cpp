// The e-mail sender: preparing a mail from the document code's texts and the addressee, and sending it
// over a real SMTP server on loopback.
#include "driver.h"
#include "mail_support.h"
#include "printing/compose.h"
#include "printing/config.h"
#include "printing/email.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;
using orv::testing::PythonServer;
using session::sv;

namespace {

// Fixture with one French-speaking customer, one contact with an address and one without, and a
// FAK master row that has Dutch texts only. Tests fill in `sender`, let getemail() prepare the
// mail and then send it.
class Email : public MailDossier {
protected:
    void SetUp() override
    {
        MailDossier::SetUp();
        // The brackets in the name are the same marks the texts use for expressions, so a value
        // that was expanded a second time would be noticed. The MAILTO: prefix is there to be
        // stripped.
        addCustomer(QStringLiteral("000001"), QStringLiteral("Bakkerij [Jan]"),
                    QStringLiteral("MAILTO:Info@Bakkerij.be"), QStringLiteral("F"));
        addContact(QStringLiteral("000001"), QStringLiteral("000020"), QStringLiteral("Els Peeters"),
                   QStringLiteral("els@bakkerij.be"));
        addContact(QStringLiteral("000001"), QStringLiteral("000040"), QStringLiteral("Zonder Adres"), QString());
        addMaster(QStringLiteral("FAK"), QStringLiteral("Factuur voor [ALLTRIM(klpx.kl_nam)]"),
                  QStringLiteral("Beste [ALLTRIM(klpx.kl_nam)],\nIn bijlage uw factuur."));
        // The customer being printed is the current row of its table.
        auto& k = session::app().data().select(schema::klpx);
        // The order is set first because seek() searches in the active one. The texts name
        // klpx.kl_nam and so read this row, whatever code `sender.klt` holds.
        k.setOrder(schema::klpx.code);
        k.seek(QStringLiteral("000001"), true);
        sender.ownerCode = QStringLiteral("FAK");
    }
    // Adds French texts to the FAK row; an empty one leaves that text to the Dutch version.
    void setFrench(const QString& subject, const QString& body)
    {
        auto& n = session::app().data().select(schema::nrpx);
        n.setOrder(schema::nrpx.NrCod);
        ASSERT_TRUE(n.seek(QStringLiteral("FAK"), true));
        n.set(schema::nrpx.nr_emailsubject_fr, subject);
        n.set(schema::nrpx.nr_emailbody_fr, Value::memo(body));
        // Working on the numbering table made it the selected area; this selects the customers
        // again, as SetUp left it.
        session::app().data().select(schema::klpx);
    }

    EmailSender sender;
};

TEST_F(Email, PreparesTheTextsInTheAddresseesLanguageWithInsertedValuesAsPlainText)
{
    setFrench(QStringLiteral("Facture pour [ALLTRIM(klpx.kl_nam)]"), QString());
    sender.klt = QStringLiteral("000001");
    sender.getemail();
    // The French subject; the French body is empty, so the Dutch one. "[Jan]" in the name stays text.
    EXPECT_EQ(sender.subject, QStringLiteral("Facture pour Bakkerij [Jan]"));
    EXPECT_EQ(sender.body, QStringLiteral("Beste Bakkerij [Jan],\nIn bijlage uw factuur."));
    // Only the MAILTO: prefix is gone at this stage; the capitals stay. Addresses become lower
    // case on sending, as the recipient lists in the tests below show.
    EXPECT_EQ(sender.to, QStringLiteral("Info@Bakkerij.be"));
    EXPECT_EQ(sender.emailnaam, QStringLiteral("Bakkerij [Jan]"));
    EXPECT_FALSE(sender.email_van_contact);

    // A subject already set stays; the body is always prepared again.
    sender.reset();
    sender.klt = QStringLiteral("000001");
    sender.subject = QStringLiteral("Uw bestelling");
    sender.body = QStringLiteral("oud");
    sender.getemail();
    EXPECT_EQ(sender.subject, QStringLiteral("Uw bestelling"));
    EXPECT_EQ(sender.body, QStringLiteral("Beste Bakkerij [Jan],\nIn bijlage uw factuur."));

    // A document code without a master row leaves the texts alone.
    sender.reset();
    sender.klt = QStringLiteral("000001");
    // `bestandscode` goes before the `ownerCode` from SetUp. Had FAK been used, the body would
    // have been replaced, as in the mail just above.
    sender.bestandscode = QStringLiteral("LVB");
    sender.subject = QStringLiteral("Levering");
    sender.body = QStringLiteral("eigen tekst");
    sender.getemail();
    EXPECT_EQ(sender.body, QStringLiteral("eigen tekst"));
}

TEST_F(Email, TheContactsAddressComesFirstAndIsForgottenForTheNextMail)
{
    // One addressing situation: what the caller fills in, then the address, name and origin that
    // getemail() should leave behind.
    struct Case {
        const char* contact;
        const char* callerTo;
        const char* to;
        const char* name;
        bool fromContact;
    };
    const Case cases[] = {
        {"000020", "", "els@bakkerij.be", "Els Peeters", true},
        {"000020", "boekhouding@bakkerij.be", "els@bakkerij.be", "Els Peeters", true}, // over the caller's
        {"000040", "", "Info@Bakkerij.be", "Bakkerij [Jan]", false}, // a contact without an address
        {"", "boekhouding@bakkerij.be", "boekhouding@bakkerij.be", "", false}, // the caller's address stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contact);
        // Without the reset, the contact found in the second row could still show in the third,
        // where `email_van_contact` must be false again.
        sender.reset();
        sender.klt = QStringLiteral("000001");
        sender.contact = QString::fromLatin1(c.contact);
        sender.to = QString::fromLatin1(c.callerTo);
        sender.getemail();
        EXPECT_EQ(sender.to, QString::fromLatin1(c.to));
        EXPECT_EQ(sender.emailnaam, QString::fromUtf8(c.name));
        EXPECT_EQ(sender.email_van_contact, c.fromContact);
    }
}

TEST_F(Email, AnUnknownCustomerOpensTheComposeDialogAndACancelSendsNothing)
{
    Driver drive;
    sender.klt = QStringLiteral("999999");
    {
        // The compose dialog is modal and blocks inside getemail(), so the script that presses
        // Escape has to exist before the call. The braces keep it to this one dialog.
        ModalScript script({[&](ui::FormWindow& f) { drive.key(f, Qt::Key_Escape); }});
        sender.getemail();
    }
    EXPECT_TRUE(sender.klt.isEmpty());
    EXPECT_TRUE(sender.to.isEmpty());
    EXPECT_TRUE(sender.cancelled());
    // No message, nothing sent, false.
    const QString pdf = writeFile(QStringLiteral("f.pdf"), "%PDF");
    // The attachment exists, so the false comes from the cancelled dialog and not from a missing
    // file.
    EXPECT_FALSE(sender.sendmail(pdf));
    EXPECT_TRUE(drive.shown().isEmpty());
}

TEST_F(Email, SendsOverTlsWithLoginAttachmentAndAccents)
{
    const auto& cert = orv::testing::loopbackCertificate();
    // The server wants STARTTLS and a login, and the accent in the password also tests how
    // non-ASCII credentials are encoded.
    PythonServer server(QStringLiteral("smtp_server.py"),
                        {QStringLiteral("--mode"), QStringLiteral("starttls"), QStringLiteral("--cert"), cert.cert,
                         QStringLiteral("--key"), cert.key, QStringLiteral("--user"), QStringLiteral("kassa"),
                         QStringLiteral("--password"), QStringLiteral("gehéim")});
    useServer(server);
    auto& v = session::sysvar();
    v.set(sv.email_cdo_secure, true);
    v.set(sv.email_cdo_authenticate, 2);
    v.set(sv.email_cdo_user, QStringLiteral("kassa"));
    v.set(sv.email_cdo_password, QStringLiteral("gehéim"));

    // The length is passed because the data holds a zero byte: taken as a C string it would end
    // right after the newline, and the attachment check would prove little.
    const QByteArray pdf("%PDF-1.4\n\x00\xff binary", 17);
    const QString file = writeFile(QStringLiteral("Factuur é 12.pdf"), pdf);
    // Splitting at the semicolons also gives empty parts, which are dropped. Two recipients
    // remain, trimmed and in lower case.
    sender.to = QStringLiteral("Els@Bakkerij.be;; piet@bakkerij.be;");
    // A line break in a subject would start a new header line. CR and LF each become a space,
    // hence the two spaces in the expected subject, and "Bcc:" stays ordinary text.
    sender.subject = QStringLiteral("Factuur 12 – été\r\nBcc: x@y.be");
    sender.body = QStringLiteral("Beste René,\nIn bijlage.");
    ASSERT_TRUE(sender.sendmail(file)) << sender.lastError().toStdString() << server.log().toStdString();

    const auto mails = received(server);
    ASSERT_EQ(mails.size(), 1u);
    const QJsonObject& m = mails.front();
    EXPECT_TRUE(m[QStringLiteral("tls")].toBool());
    EXPECT_EQ(m[QStringLiteral("user")].toString(), QStringLiteral("kassa"));
    EXPECT_EQ(m[QStringLiteral("mail_from")].toString(), QStringLiteral("factuur@firma.be"));
    EXPECT_EQ(m[QStringLiteral("rcpt")].toArray().toVariantList(),
              (QVariantList {QStringLiteral("els@bakkerij.be"), QStringLiteral("piet@bakkerij.be")}));
    EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Factuur 12 – été  Bcc: x@y.be"));
    EXPECT_EQ(m[QStringLiteral("bcc")].toString(), QString());
    // SMTP lines end in CRLF, so the single \n of the body arrives as \r\n.
    EXPECT_EQ(m[QStringLiteral("body")].toString(), QStringLiteral("Beste René,\r\nIn bijlage."));
    const QJsonArray files = m[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0][QStringLiteral("filename")].toString(), QStringLiteral("Factuur é 12.pdf"));
    EXPECT_EQ(QByteArray::fromBase64(files[0][QStringLiteral("data")].toString().toLatin1()), pdf);

    // The workstation's own sign-on replaces the dossier's; a refused login is a failure the user sees.
    auto& a = session::app().data().select(schema::f_usset);
    // The sign-on row is found by workstation WS1 and code EML, with the user name in uss_rvc1 and
    // the password in uss_rvc2. getemail() has to run again, since that is where the row is picked
    // up.
    data::Record r(schema::f_usset);
    r.set(schema::f_usset.uss_user, QStringLiteral("WS1"));
    r.set(schema::f_usset.uss_code, QStringLiteral("EML"));
    r.set(schema::f_usset.uss_rvl1, true);
    r.set(schema::f_usset.uss_rvc1, QStringLiteral("kassa"));
    r.set(schema::f_usset.uss_rvc2, QStringLiteral("fout"));
    a.appendRecord(r);
    sender.getemail();
    EXPECT_TRUE(sender.login);
    Driver drive;
    drive.expectMessage(QStringLiteral("Email kan niet worden verstuurd"));
    EXPECT_FALSE(sender.sendmail(file));
    // The count is still that of the first mail: after the refused login nothing was delivered.
    EXPECT_EQ(received(server).size(), 1u);
}

TEST_F(Email, SecureMailNeverFallsBackToPlainText)
{
    // This server runs in its plain mode, so a sender that insists on TLS has to give up instead
    // of going on unencrypted.
    PythonServer plain(QStringLiteral("smtp_server.py"), {QStringLiteral("--mode"), QStringLiteral("plain")});
    useServer(plain);
    session::sysvar().set(sv.email_cdo_secure, true);
    const QString file = writeFile(QStringLiteral("f.pdf"), "%PDF");
    sender.to = QStringLiteral("els@bakkerij.be");
    sender.subject = QStringLiteral("x");
    Driver drive;
    drive.expectMessage(QStringLiteral("Email kan niet worden verstuurd"));
    EXPECT_FALSE(sender.sendmail(file));
    EXPECT_TRUE(received(plain).empty());

    // sendmail_cdo reports to the form's error log instead.
    QStringList logged;
    // With this callback set, the failures of sendmail_cdo() are counted in `logged`, and no
    // message box is expected for them.
    sender.log_error = [&](const Error& e) { logged << e.message(); };
    EXPECT_FALSE(sender.sendmail_cdo(QStringLiteral("s"), QStringLiteral("b"), {}, QStringLiteral("a@b.be"), {}, {}));
    EXPECT_EQ(logged.size(), 1);
    // Not secure, but the host not let go without TLS by the administrator: still refused.
    session::sysvar().set(sv.email_cdo_secure, false);
    session::sysvar().set(sv.smtp_plaintext_hosts, QStringLiteral("mail.elders.be; 127.0.0.2"));
    EXPECT_FALSE(sender.sendmail_cdo(QStringLiteral("s"), QStringLiteral("b"), {}, QStringLiteral("a@b.be"), {}, {}));
    EXPECT_EQ(logged.size(), 2);
    EXPECT_TRUE(received(plain).empty());
    // Let go, without authentication: sent in the clear, no user name given.
    session::sysvar().set(sv.smtp_plaintext_hosts, QStringLiteral("mail.elders.be;127.0.0.1"));
    session::sysvar().set(sv.email_cdo_user, QStringLiteral("kassa"));
    EXPECT_TRUE(sender.sendmail_cdo(QStringLiteral("s"), QStringLiteral("b"), {}, QStringLiteral("MAILTO:A@B.be"),
                                    QStringLiteral("C@d.be"), QStringLiteral("Boekhouding@firma.be"), file));
    ASSERT_EQ(received(plain).size(), 1u);
    const QJsonObject m = received(plain).front();
    EXPECT_FALSE(m[QStringLiteral("tls")].toBool());
    EXPECT_TRUE(m[QStringLiteral("user")].isNull());
    EXPECT_EQ(m[QStringLiteral("to")].toString(), QStringLiteral("a@b.be"));
    EXPECT_EQ(m[QStringLiteral("cc")].toString(), QStringLiteral("c@d.be"));
    // The blind copy travels on the envelope only.
    EXPECT_EQ(
        m[QStringLiteral("rcpt")].toArray().toVariantList(),
        (QVariantList {QStringLiteral("a@b.be"), QStringLiteral("c@d.be"), QStringLiteral("boekhouding@firma.be")}));
    EXPECT_EQ(m[QStringLiteral("bcc")].toString(), QString());
}

TEST_F(Email, MissingFilesAndAMissingServerSendNothing)
{
    PythonServer plain(QStringLiteral("smtp_server.py"), {QStringLiteral("--mode"), QStringLiteral("plain")});
    useServer(plain);
    // Address and subject are filled in, so each refusal below comes from the file or the server
    // and not from an incomplete mail.
    sender.to = QStringLiteral("els@bakkerij.be");
    sender.subject = QStringLiteral("x");
    Driver drive;
    // No attachment at all: nothing to send.
    drive.expectMessage(QStringLiteral("Bestand bestaat niet : "));
    EXPECT_FALSE(sender.sendmail(QString()));
    // A file that never comes: reported after the last pause.
    drive.expectMessage(QStringLiteral("Bestand bestaat niet of kan niet worden aangemaakt : ") + path("nooit.pdf"));
    EXPECT_FALSE(sender.sendmail(path(QStringLiteral("nooit.pdf"))));
    // No mail server set.
    session::sysvar().set(sv.email_cdo_server, QString());
    // Two messages for one attempt: first the cause, then the general failure. The file is really
    // written here, so the check on attachments is passed and the missing server is reached.
    drive.expectMessage(QStringLiteral("Er is geen mailserver ingesteld"));
    drive.expectMessage(QStringLiteral("fout bij verzenden e-mail"));
    EXPECT_FALSE(sender.sendmail(writeFile(QStringLiteral("f.pdf"), "%PDF")));
    drive.verifyMessages();
    EXPECT_TRUE(received(plain).empty());
}

TEST_F(Email, TheMailProgramRouteShowsAnIncompleteMailAsADraft)
{
    PythonServer plain(QStringLiteral("smtp_server.py"), {QStringLiteral("--mode"), QStringLiteral("plain")});
    useServer(plain);
    session::sysvar().set(sv.email_outlook, true);
    QString opened;
    // Stands in for opening a file in its program: it keeps the path and reports success, so the
    // test can read the draft itself.
    config().openFile = [&](const QString& p) {
        opened = p;
        return true;
    };
    const QString pdf = writeFile(QStringLiteral("factuur.pdf"), "%PDF-1.4 draft");
    const QString extra = writeFile(QStringLiteral("voorwaarden.txt"), "Algemene voorwaarden");
    // Extra attachments are one string with semicolons between the paths. The second file doesn't
    // exist and is left out without stopping the mail, whereas a missing main document makes
    // sendmail() fail, as the test above shows.
    sender.bijlage = extra + QStringLiteral(";") + path(QStringLiteral("ontbreekt.txt"));
    sender.klt = QStringLiteral("999999"); // no address: the mail program shows it, no compose dialog here
    sender.getemail();
    EXPECT_TRUE(sender.to.isEmpty());
    sender.cc = QStringLiteral("verkoop@firma.be");
    sender.bcc = QStringLiteral("archief@firma.be; MAILTO:boekhouding@firma.be");
    ASSERT_TRUE(sender.sendmail(pdf)) << sender.lastError().toStdString();
    ASSERT_FALSE(opened.isEmpty());
    // The draft takes its name from the main attachment: factuur.pdf gives factuur.eml.
    EXPECT_TRUE(opened.endsWith(QStringLiteral("/factuur.eml")));
    QFile f(opened);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray draft = f.readAll();
    // Mail programs that know X-Unsent open such a file as a message still to be edited and sent,
    // not as one received.
    EXPECT_TRUE(draft.startsWith("X-Unsent: 1\r\n"));
    // The customer code was unknown, yet the name is filled in, because the expression reads the
    // current customer row and not `sender.klt`.
    EXPECT_TRUE(draft.contains("Subject: Factuur voor Bakkerij [Jan]"));
    EXPECT_TRUE(draft.contains("factuur.pdf"));
    EXPECT_TRUE(draft.contains("voorwaarden.txt"));
    EXPECT_FALSE(draft.contains("ontbreekt.txt"));
    // The draft has not been sent yet, so it carries no identifier of its own.
    EXPECT_FALSE(draft.contains("Message-ID"));
    EXPECT_TRUE(draft.contains("\r\nCc: verkoop@firma.be\r\n"));
    // Here the blind copies must stand in a header, since the file is the only thing that passes
    // them on to the mail program. Semicolons become commas and MAILTO: is stripped.
    EXPECT_TRUE(draft.contains("\r\nBcc: archief@firma.be, boekhouding@firma.be\r\n"));

    // Complete and not to be shown: sent at once, with both attachments, the copy and the blind copies.
    opened.clear();
    // There is no reset() here: cc, bcc and the extra attachments stay from the draft, and the
    // known customer only adds the missing address.
    sender.klt = QStringLiteral("000001");
    sender.getemail();
    ASSERT_TRUE(sender.sendmail(pdf)) << sender.lastError().toStdString();
    EXPECT_TRUE(opened.isEmpty());
    // One mail in total, so making the draft sent nothing to the server.
    ASSERT_EQ(received(plain).size(), 1u);
    const QJsonObject m = received(plain).front();
    EXPECT_EQ(m[QStringLiteral("attachments")].toArray().size(), 2);
    // The envelope lists to, cc and then the blind copies; the headers checked below show the cc
    // but no bcc.
    EXPECT_EQ(m[QStringLiteral("rcpt")].toArray().toVariantList(),
              (QVariantList {QStringLiteral("info@bakkerij.be"), QStringLiteral("verkoop@firma.be"),
                             QStringLiteral("archief@firma.be"), QStringLiteral("boekhouding@firma.be")}));
    EXPECT_EQ(m[QStringLiteral("cc")].toString(), QStringLiteral("verkoop@firma.be"));
    EXPECT_EQ(m[QStringLiteral("bcc")].toString(), QString());
}

} // namespace
