// Mail without document texts: one mail per address, and the error data file to support.
#include "driver.h"
#include "mail_support.h"
#include "platform/base/clock.h"
#include "printing/mailjobs.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QJsonArray>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;
using orv::testing::PythonServer;

namespace {

using MailJobs = MailDossier;

// Takes the first recipient of each mail, which is enough where every address gets its own mail.
// The mail with two recipients below is checked on its rcpt list.
QStringList recipients(const PythonServer& server)
{
    QStringList out;
    for (const QJsonObject& m : received(server))
        out << m[QStringLiteral("rcpt")].toArray().first().toString();
    return out;
}

TEST_F(MailJobs, EveryAddressGetsAMailAndTheLastFailureOfTheRunIsKept)
{
    PythonServer server(QStringLiteral("smtp_server.py"), {QStringLiteral("--mode"), QStringLiteral("plain")});
    // Tried before useServer() has filled in a mail server, so open() has to refuse.
    MailJob none;
    EXPECT_FALSE(none.open(QStringLiteral("a@b.be"), QStringLiteral("s"), QStringLiteral("b")));
    useServer(server);

    const QString pdf = writeFile(QStringLiteral("lijst.pdf"), "%PDF lijst");
    MailJob job;
    // Five pieces between the semicolons leave one mail at the server: the first address is
    // refused, "geen adres" and the two empty pieces deliver nothing. The prefix is dropped and
    // the address arrives in lower case. The second attachment does not exist and is left out,
    // hence one attachment below.
    ASSERT_TRUE(job.open(QStringLiteral("MAILTO:Refused@Klant.be; geen adres ;Ok@Klant.be;;"), QStringLiteral("Lijst"),
                         QStringLiteral("In bijlage"), pdf, path(QStringLiteral("ontbreekt.pdf"))));
    // In silent mode the failure is kept in lasterrormessage instead of being shown.
    job.silentmode = true;
    job.doemail();
    // The refused address failed before the good one was sent: the failure stays.
    EXPECT_FALSE(job.lasterrormessage.isEmpty());
    EXPECT_EQ(recipients(server), QStringList {QStringLiteral("ok@klant.be")});
    EXPECT_EQ(received(server).front()[QStringLiteral("attachments")].toArray().size(), 1);

    // Shown instead when not silent; a fax service piece is tried too.
    Driver drive;
    // Has to be announced before doemail(), which shows the message while it runs.
    drive.expectMessage(QStringLiteral("Email kon niet worden verzonden : "));
    MailJob shown;
    ASSERT_TRUE(shown.open(QStringLiteral("fax 093334455;tweede@klant.be"), QStringLiteral("s"), QStringLiteral("b")));
    shown.doemail();
    drive.verifyMessages();
    // The server keeps its mails for the whole test, so the one from the first job is still in the
    // list.
    EXPECT_EQ(recipients(server), (QStringList {QStringLiteral("ok@klant.be"), QStringLiteral("tweede@klant.be")}));

    EXPECT_EQ(MailControls::create(), nullptr);
    // Without this setting create() gives null. TearDown puts the old value back.
    session::sysvar().set(session::sv.mailmapi, true);
    EXPECT_NE(MailControls::create(), nullptr);
}

TEST_F(MailJobs, TheErrorDataGoesToSupportWithTheFirmAndTheUser)
{
    PythonServer server(QStringLiteral("smtp_server.py"), {QStringLiteral("--mode"), QStringLiteral("plain")});
    useServer(server);
    // The two spaces at the end must not reach the subject, which is compared below without them.
    session::msys().set(session::ms.ms_fnaam, QStringLiteral("Bakkerij De Molen  "));
    session::app().userName = QStringLiteral("Jan Peeters");
    // Fixes the date that the body shows as 14/03/2026. The clock is shared, so it is reset at the
    // end.
    clock::set(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    const QString data = writeFile(QStringLiteral("error.dbf"), "fout");

    Driver drive;
    {
        // The block ends the script right after the call, which checks that the dialog was shown
        // and puts the modal handler back before the second dialog is used.
        ModalScript script({[&](ui::FormWindow& f) {
            snapshot(f, QStringLiteral("error-mail"));
            drive.key(f, Qt::Key_Return);
        }});
        offerErrorMail(QStringLiteral("support@orvanda.be;hulp@orvanda.be"), data, QStringLiteral("extra"));
    }
    ASSERT_EQ(received(server).size(), 1u);
    const QJsonObject m = received(server).front();
    // Through the dialog both addresses share one mail, and the extra text is not in its subject.
    EXPECT_EQ(m[QStringLiteral("rcpt")].toArray().size(), 2);
    EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Bakkerij De Molen - Jan Peeters"));
    EXPECT_EQ(m[QStringLiteral("body")].toString(), QStringLiteral("14/03/2026 - Jan Peeters"));
    EXPECT_EQ(m[QStringLiteral("attachments")].toArray().size(), 1);

    ErrorMailDialog direct;
    direct.parameters = {Value(QStringLiteral("support@orvanda.be;geen;hulp@orvanda.be")), Value(data),
                         Value(QStringLiteral("extra"))};
    ASSERT_TRUE(direct.start());
    // Called directly, the dialog sends one mail per address and skips "geen": two on top of the
    // earlier one make three, and index 2 is the last. Here the third parameter does end up in the
    // subject.
    direct.doemail();
    ASSERT_EQ(received(server).size(), 3u);
    EXPECT_EQ(received(server)[2][QStringLiteral("subject")].toString(),
              QStringLiteral("Bakkerij De Molen - Jan Peeters - extra"));
    clock::reset();
}

} // namespace
