/*
 * Sends mail through sendMail to Python SMTP servers on loopback and compares what a server's mail
 * parser stored with what went in. serverFor turns a running PythonServer into connection
 * settings, sendMail delivers, and received then reads the JSON files from the server's work
 * folder. That folder is the state the steps of a test share: mails pile up in it, so the expected
 * counts depend on the order of the sends before them. Failures are checked through MailResult,
 * whose Dutch error text is matched by its beginning or by a fragment.
 */
#include "platform/net/mail.h"
#include "servers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <thread>

using namespace orv;
using namespace orv::net;
using orv::testing::PythonServer;

namespace {

// The messages the server received, as its mail parser read them.
std::vector<QJsonObject> received(const PythonServer& server)
{
    std::vector<QJsonObject> out;
    const QDir dir(server.dir());
    // Sorting by name keeps front() the same file on repeated calls. A file that cannot be opened
    // is skipped, so it shows up as a wrong count in the caller.
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out.push_back(QJsonDocument::fromJson(f.readAll()).object());
    }
    return out;
}

// A value that is no array gives an empty list, so a missing JSON key fails the comparison instead
// of crashing.
QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& s : v.toArray())
        out << s.toString();
    return out;
}

// `security` picks how the connection is made, while `secure` demands TLS whatever that mode is:
// Plain with `secure` set must be refused, and StartTls without it may end up in plain text.
MailServer serverFor(const PythonServer& s, MailSecurity security, bool secure)
{
    MailServer m;
    m.host = QStringLiteral("127.0.0.1");
    m.port = s.port();
    m.security = security;
    m.secure = secure;
    m.timeoutMs = 5000;
    // The certificate is self-signed and therefore serves as its own authority. One test clears
    // this field to get it refused.
    m.caFile = orv::testing::loopbackCertificate().cert;
    return m;
}

// Packs the awkward cases into one mail: accents in headers, body and a file name, a subject long
// enough to need folding, and binary data.
MailMessage invoiceMail()
{
    MailMessage m;
    m.from = QStringLiteral("Boekhouding Café <boekhouding@firma.be>");
    // A single entry holds two addresses split by a semicolon, and the first name has a comma
    // inside quotes. Splitting on every comma would break "Janssens, Jan" in two.
    m.to = {QStringLiteral("\"Janssens, Jan\" <jan@klant.be>; piet@klant.be")};
    m.cc = {QStringLiteral("kopie@firma.be")};
    m.bcc = {QStringLiteral("archief@firma.be")};
    m.subject = QStringLiteral("Factuur 2024/0012 – été à Liège, €125,00 en een lange onderwerpregel om te plooien");
    // A line with just a dot ends the data in SMTP. Unless it is escaped on the way out, the mail
    // would stop after "factuur." and lose the greeting.
    m.body = QStringLiteral("Beste,\nIn bijlage vindt u de factuur.\n.\nMet vriendelijke groeten,\nRené");
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end: 8 for "%PDF-1.4", 1 newline, 3 raw bytes and 7 for " binary" make 19.
    m.attachments.push_back({QStringLiteral("Factuur é 12.pdf"), QByteArray("%PDF-1.4\n\x00\x01\xff binary", 19), {}});
    m.attachments.push_back({QStringLiteral("lijst.csv"), QByteArray("a;b\r\n1;2\r\n"), {}});
    return m;
}

} // namespace

TEST(Mail, MessageArrivesOverStartTlsWithLoginAccentsAndAttachments)
{
    const auto& cert = orv::testing::loopbackCertificate();
    PythonServer server(QStringLiteral("smtp_server.py"),
                        {QStringLiteral("--mode"), QStringLiteral("starttls"), QStringLiteral("--cert"), cert.cert,
                         QStringLiteral("--key"), cert.key, QStringLiteral("--user"), QStringLiteral("kassa"),
                         QStringLiteral("--password"), QStringLiteral("pä$$ wörd")});
    MailServer smtp = serverFor(server, MailSecurity::StartTls, true);
    smtp.user = QStringLiteral("kassa");
    // Must equal the password passed to the server above. Its non-ASCII letters check that both
    // sides encode it alike.
    smtp.password = QStringLiteral("pä$$ wörd");

    const MailMessage message = invoiceMail();
    const MailResult result = sendMail(smtp, message);
    // An assert, since the checks below read the stored mail and make no sense without it.
    ASSERT_TRUE(result.ok) << result.error.toStdString() << server.log().toStdString();

    const auto mails = received(server);
    ASSERT_EQ(mails.size(), 1u);
    const QJsonObject& m = mails.front();
    EXPECT_TRUE(m[QStringLiteral("tls")].toBool());
    EXPECT_EQ(m[QStringLiteral("user")].toString(), QStringLiteral("kassa"));
    // The envelope carries the bare address, without the display name that the From header keeps.
    EXPECT_EQ(m[QStringLiteral("mail_from")].toString(), QStringLiteral("boekhouding@firma.be"));
    // The envelope lists the recipients of to, cc and bcc in that order, with the double entry in
    // `to` already split.
    EXPECT_EQ(strings(m[QStringLiteral("rcpt")]),
              (QStringList {QStringLiteral("jan@klant.be"), QStringLiteral("piet@klant.be"),
                            QStringLiteral("kopie@firma.be"), QStringLiteral("archief@firma.be")}));
    EXPECT_EQ(m[QStringLiteral("subject")].toString(), message.subject);
    EXPECT_EQ(m[QStringLiteral("from")].toString(), message.from);
    // The header joins the addresses with a comma where the input had a semicolon, and the quotes
    // stay because the name itself contains a comma.
    EXPECT_EQ(m[QStringLiteral("to")].toString(), QStringLiteral("\"Janssens, Jan\" <jan@klant.be>, piet@klant.be"));
    EXPECT_EQ(m[QStringLiteral("cc")].toString(), QStringLiteral("kopie@firma.be"));
    EXPECT_EQ(m[QStringLiteral("bcc")].toString(), QString()); // blind: only in the envelope
    // Searches the whole message text, so the blind address may not turn up under another header
    // either.
    EXPECT_FALSE(m[QStringLiteral("raw")].toString().contains(QStringLiteral("archief")));
    EXPECT_EQ(m[QStringLiteral("body_type")].toString(), QStringLiteral("text/plain"));
    // replace() changes the string in place, so it works on a copy of the constant message.
    QString body = message.body;
    // Line feeds arrive as CR LF, the line ending of mail, and the line with the lone dot must
    // come back as one dot.
    EXPECT_EQ(m[QStringLiteral("body")].toString(), body.replace(QLatin1Char('\n'), QLatin1String("\r\n")));

    const QJsonArray files = m[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0][QStringLiteral("filename")].toString(), QStringLiteral("Factuur é 12.pdf"));
    EXPECT_EQ(files[0][QStringLiteral("type")].toString(), QStringLiteral("application/pdf"));
    // The server hands over attachment data as base64, so zero and high bytes survive the JSON and
    // can be compared exactly.
    EXPECT_EQ(QByteArray::fromBase64(files[0][QStringLiteral("data")].toString().toLatin1()),
              message.attachments[0].data);
    EXPECT_EQ(files[1][QStringLiteral("filename")].toString(), QStringLiteral("lijst.csv"));
    EXPECT_EQ(QByteArray::fromBase64(files[1][QStringLiteral("data")].toString().toLatin1()),
              message.attachments[1].data);

    // A wrong password is refused with the server's reason.
    smtp.password = QStringLiteral("fout");
    const MailResult refused = sendMail(smtp, message);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.startsWith(QStringLiteral("Verzenden mislukt"))) << refused.error.toStdString();
    // Still the one mail from before: the refused login must not have left a second.
    EXPECT_EQ(received(server).size(), 1u);
}

// Covers the remaining ways to connect. With `secure` set, a send must fail rather than go out
// unencrypted; without it, plain text is accepted.
TEST(Mail, ImplicitTlsAndPlainAndNoFallBackWhenSecure)
{
    const auto& cert = orv::testing::loopbackCertificate();
    PythonServer tls(QStringLiteral("smtp_server.py"),
                     {QStringLiteral("--mode"), QStringLiteral("tls"), QStringLiteral("--cert"), cert.cert,
                      QStringLiteral("--key"), cert.key});
    MailMessage simple;
    simple.from = QStringLiteral("a@firma.be");
    simple.to = {QStringLiteral("b@klant.be")};
    simple.subject = QStringLiteral("Test");
    simple.body = QStringLiteral("Één regel");

    MailServer implicit = serverFor(tls, MailSecurity::Tls, true);
    EXPECT_TRUE(sendMail(implicit, simple).ok) << tls.log().toStdString();
    ASSERT_EQ(received(tls).size(), 1u);
    EXPECT_TRUE(received(tls).front()[QStringLiteral("tls")].toBool());
    EXPECT_EQ(received(tls).front()[QStringLiteral("body")].toString(), QStringLiteral("Één regel"));

    // A certificate nobody vouches for is refused.
    implicit.caFile.clear();
    const MailResult untrusted = sendMail(implicit, simple);
    EXPECT_FALSE(untrusted.ok);
    EXPECT_TRUE(untrusted.error.contains(QStringLiteral("certificaat"))) << untrusted.error.toStdString();

    PythonServer plain(QStringLiteral("smtp_server.py"), {QStringLiteral("--mode"), QStringLiteral("plain")});
    // Secure: a server without STARTTLS gets nothing, whatever the mode asked.
    for (MailSecurity mode : {MailSecurity::StartTls, MailSecurity::Plain}) {
        // Both modes must end in the same refusal, and the empty folder checked after the loop
        // covers the two attempts together.
        const MailResult r = sendMail(serverFor(plain, mode, true), simple);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("TLS vereist"))) << r.error.toStdString();
    }
    EXPECT_TRUE(received(plain).empty());
    // Not secure: STARTTLS when offered, plain text otherwise.
    EXPECT_TRUE(sendMail(serverFor(plain, MailSecurity::StartTls, false), simple).ok);
    // Counts just the send above, because the two secure attempts left nothing behind.
    ASSERT_EQ(received(plain).size(), 1u);
    EXPECT_FALSE(received(plain).front()[QStringLiteral("tls")].toBool());
}

TEST(Mail, LineBreaksInAddressesAndSubjectCannotAddHeadersOrCommands)
{
    PythonServer plain(QStringLiteral("smtp_server.py"), {QStringLiteral("--mode"), QStringLiteral("plain")});
    MailMessage m;
    m.from = QStringLiteral("a@firma.be");
    // The line break tries to smuggle an extra header or command in through an address.
    m.to = {QStringLiteral("b@klant.be\r\nBcc: stiekem@elders.be")};
    m.subject = QStringLiteral("Hallo\r\nBcc: stiekem@elders.be\r\n\r\nvervalste tekst");
    m.body = QStringLiteral("x");
    // "b@klant.be Bcc: stiekem@elders.be" is no address at all.
    EXPECT_FALSE(sendMail(serverFor(plain, MailSecurity::Plain, false), m).ok);

    m.to = {QStringLiteral("b@klant.be")};
    ASSERT_TRUE(sendMail(serverFor(plain, MailSecurity::Plain, false), m).ok) << plain.log().toStdString();
    // The refused attempt should have stored nothing, which makes front() the mail just sent.
    const QJsonObject got = received(plain).front();
    // Each CR and each LF becomes one space: the first break gives two spaces, the double break
    // before "vervalste" gives four. The text stays inside the subject, so no Bcc header and no
    // early body arise.
    EXPECT_EQ(got[QStringLiteral("subject")].toString(),
              QStringLiteral("Hallo  Bcc: stiekem@elders.be    vervalste tekst"));
    EXPECT_EQ(got[QStringLiteral("bcc")].toString(), QString());
    EXPECT_EQ(strings(got[QStringLiteral("rcpt")]), QStringList {QStringLiteral("b@klant.be")});
    EXPECT_EQ(got[QStringLiteral("body")].toString(), QStringLiteral("x"));

    // Commas and semicolons both separate, the empty piece between ";;" yields no address, and the
    // semicolon inside "L; M" does not split because it is quoted.
    EXPECT_EQ(mailAddresses({QStringLiteral("Jan <j@x.be>, k@y.be;; \"L; M\" <l@z.be>")}),
              (QStringList {QStringLiteral("j@x.be"), QStringLiteral("k@y.be"), QStringLiteral("l@z.be")}));
}

// Runs a table of broken settings and messages. sendMail must report each through its result, with
// the same opening words, instead of throwing.
TEST(Mail, FailuresComeBackAsText)
{
    PythonServer plain(QStringLiteral("smtp_server.py"), {QStringLiteral("--mode"), QStringLiteral("plain")});
    MailMessage m;
    m.from = QStringLiteral("a@firma.be");
    m.to = {QStringLiteral("refused@klant.be")};
    m.body = QStringLiteral("x");
    MailServer s = serverFor(plain, MailSecurity::Plain, false);

    struct Case {
        const char* what;
        // Edits the server settings or the message before sending.
        std::function<void(MailServer&, MailMessage&)> change;
    };
    // The first row changes nothing, because the base message already goes to the recipient the
    // server is expected to refuse.
    const std::vector<Case> cases = {
        {"refused recipient", [](MailServer&, MailMessage&) {}},
        {"no recipient", [](MailServer&, MailMessage& mm) { mm.to.clear(); }},
        {"bad sender", [](MailServer&, MailMessage& mm) { mm.from = QStringLiteral("geen adres"); }},
        {"bad host", [](MailServer& ss, MailMessage&) { ss.host = QStringLiteral("x/y@z"); }},
        {"closed port", [](MailServer& ss, MailMessage&) { ss.port = orv::testing::closedPort(); }},
    };
    for (const Case& c : cases) {
        // Fresh copies per row keep the change of one case out of the next.
        MailServer ss = s;
        MailMessage mm = m;
        c.change(ss, mm);
        const MailResult r = sendMail(ss, mm);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("Verzenden mislukt: "))) << c.what << r.error.toStdString();
    }
    EXPECT_TRUE(received(plain).empty());
}
