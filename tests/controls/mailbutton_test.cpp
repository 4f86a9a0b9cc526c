/*
 * Clicks the mail button of a small dialog while a fake client stands in for the mail program, and
 * compares the calls that client logs with the expected ones. The dialog gives the button its
 * recipients through a callback, so a click uses the text set just before it. Failures must
 * surface as messages, which are announced to the driver before the click that raises them.
 */
#include "dossier.h"

#include "controls/mailbutton.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"

#include <QPushButton>
#include <QTest>

using namespace orv;
using namespace orv::ui::layout;

namespace {

struct FakeClient : controls::MailClient {
    bool signOn() override
    {
        log << QStringLiteral("on");
        return installed;
    }
    QString compose(const QStringList& r) override
    {
        log << QStringLiteral("to ") + r.join(QLatin1Char('|'));
        return error;
    }
    void signOff() override { log << QStringLiteral("off"); }
    bool installed = true;
    QString error;
    QStringList& log;
    explicit FakeClient(QStringList& l) : log(l) { }
};

class MailForm : public ui::Dialog {
public:
    MailForm() : Dialog(QStringLiteral("tstmail"))
    {
        build(Row {controls::mailButton([this] { return to; })});
    }
    QString to;
};

TEST(MailButton, OpensANewMessageForTheRecipientsOfTheList)
{
    test::Driver drive;
    QStringList log;
    auto* fake = new FakeClient(log);
    // The client is global, so the current one is moved out and put back at the end. Putting it
    // back destroys the fake, which is why the raw pointer is usable only until then.
    auto previous = std::move(controls::mailClient());
    controls::mailClient().reset(fake);
    MailForm f;
    ASSERT_TRUE(f.start());
    test::Driver::activate(f);
    auto click = [&](const QString& to) {
        log.clear();
        f.to = to;
        QTest::mouseClick(dynamic_cast<ui::Button*>(f.control("cmdMail"))->button(), Qt::LeftButton);
        return log;
    };
    EXPECT_EQ(click(" jan@firma.be ;an@firma.be;  els "),
              (QStringList {"on", "to jan@firma.be|an@firma.be|els", "off"}));
    EXPECT_EQ(click("jan@firma.be"), (QStringList {"on", "to jan@firma.be", "off"}));
    // An empty text still opens a message, and joining its recipients yields the bare "to ".
    EXPECT_EQ(click(""), (QStringList {"on", "to ", "off"}));

    fake->error = QStringLiteral("Geen verbinding met de mailserver");
    drive.expectMessage(fake->error);
    // A failed compose must still sign off, so the log equals that of a successful click.
    EXPECT_EQ(click("jan@firma.be"), (QStringList {"on", "to jan@firma.be", "off"}));

    fake->installed = false;
    drive.expectMessage(QStringLiteral("It does not appear that you have MAPI installed."));
    drive.expectMessage(QStringLiteral("Fout bij verzenden e-mail"));
    // A refused sign-on ends the attempt: neither compose nor signOff is called.
    EXPECT_EQ(click("jan@firma.be"), QStringList {"on"});
    drive.verifyMessages();
    controls::mailClient() = std::move(previous);
}

} // namespace
