/*
 * Drives the message centre, its system panel and its send dialog against a message table in a
 * scratch dossier, with the whole suite repeated for each engine from dossierEngines(). A second
 * message store plays another workstation: it writes rows, and poll() on the centre picks them up.
 * Timer handlers such as closeTick(), balloonTimedOut() and tick() are called by hand and the
 * clock is set, so just the last test, which talks to a separate process, waits for real time.
 * Balloons, beeps, modal dialogs and session callbacks are caught by hooks and compared. Those
 * hooks and the session values are process-wide, so TearDown puts them back before the next test.
 */
#include "driver.h"
#include "messaging/centre.h"
#include "messaging/module.h"
#include "messaging/senddialog.h"
#include "messaging/systempanel.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/workarea.h"
#include "routines/dossier.h"
#include "routines/messagestore.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/messages.h"
#include "session/sysvar.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

using namespace orv;
using orv::messaging::MessageCentre;
using orv::messaging::SystemPanel;
using orv::routines::MessageStore;
using orv::schema::berichten;
using session::sv;

namespace {

// One balloon request as the centre made it. The icon is reduced to two flags; both are false for
// an icon that is neither Warning nor None.
struct Balloon {
    QString text;
    QString title;
    bool warning;
    bool noIcon;
};

class Centre : public test::DossierTest {
protected:
    // The base fixture runs first because it supplies the dossier in which the tables are created.
    void SetUp() override
    {
        DossierTest::SetUp();
        dossier->create({&berichten, &schema::users});
        // Just these two get a user record here. Tests also send from Chris and to Dirk, who are
        // not added by this loop.
        for (const char* name : {"An", "Bart"}) {
            data::Record u(schema::users);
            u.set(schema::users.us_naam, QString::fromLatin1(name));
            s().select(schema::users).appendRecord(u);
        }
        routines::messageStore().close();
        session::app().userName = QStringLiteral("Bart");
        // Expected delivery dates and the "starts today" check below are derived from this fixed
        // moment, so changing it means changing those strings too.
        clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        // The hook captures the fixture, so TearDown must clear it before the fixture is
        // destroyed.
        session::setBeepHook([this](int sound) { beeps << sound; });
    }
    void TearDown() override
    {
        // The centre goes first, while the tables, the session values and the hooks it may use are
        // still there.
        centre.reset();
        drive.verifyMessages();
        session::setBeepHook(nullptr);
        session::sysvar().set(sv.messagetype, Decimal(1));
        // The tests put lambdas here that refer to their own local variables. Left in place, they
        // would refer to variables that no longer exist.
        session::app().refreshNavigation = nullptr;
        session::app().endSession = nullptr;
        session::app().newMail = false;
        session::app().previewsOpen = 0;
        routines::messageStore().close();
        session::app().userName.clear();
        clock::reset();
        DossierTest::TearDown();
    }
    // A centre started as the session starts it, with the announcement type of that moment.
    MessageCentre& start(int type)
    {
        // The tests show three types: 1 beeps and sets newMail when a navigation refresh is
        // available, 2 brings the centre to the front, and 3 asks for a balloon. The value is
        // written before the centre is constructed.
        session::sysvar().set(sv.messagetype, Decimal(type));
        centre = std::make_unique<MessageCentre>();
        EXPECT_TRUE(centre->start());
        // Connected after start(), so the list holds just the balloons asked for by later calls.
        centre->balloon = [this](const QString& text, const QString& title, MessageCentre::BalloonIcon icon) {
            balloons.push_back(
                {text, title, icon == MessageCentre::BalloonIcon::Warning, icon == MessageCentre::BalloonIcon::None});
        };
        return *centre;
    }
    // Addresses Bart, who is the session's user, so the centre under test is the receiver. A value
    // above 0 for everyDays makes the message repeat after that many days.
    void send(const QString& from, const QString& subject, const QString& text, int everyDays = 0)
    {
        other.zendbericht(from, QStringLiteral("Bart"), subject, text, {}, {}, 0, everyDays);
    }
    MessageStore other; // another workstation on the same table
    // Owned by the fixture until the centre closes for good; a test that gets that far must
    // release it, as the close order test does.
    std::unique_ptr<MessageCentre> centre;
    std::vector<Balloon> balloons;
    // Sound numbers in the order they were asked for: 64 for information, 48 for a warning.
    QList<int> beeps;
    test::Driver drive;
};

} // namespace

TEST_P(Centre, UnclickedBalloonComesBackWithoutItsIcon)
{
    MessageCentre& c = start(3);
    send("An", "Levering", "De levering komt morgen");
    c.poll();
    EXPECT_TRUE(c.balloonAgain->isActive());
    // Stands in for the tray reporting that the balloon expired. Each expiry asks for the same
    // balloon again, so one request and two expiries make three entries.
    c.balloonTimedOut();
    c.balloonTimedOut();
    ASSERT_EQ(balloons.size(), 3u);
    // Starts at 1 because the first balloon does carry an icon, which is checked separately below.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(balloons[i].title, "Nieuw bericht van An");
        EXPECT_EQ(balloons[i].text, "De levering komt morgen");
        EXPECT_TRUE(balloons[i].noIcon);
    }
    EXPECT_FALSE(balloons[0].noIcon);
    c.balloonClicked();
    EXPECT_FALSE(c.balloonAgain->isActive());
    // Opening the centre from the tray ends it too.
    send("An", "Nog iets", "Bel me");
    c.poll();
    EXPECT_TRUE(c.balloonAgain->isActive());
    c.trayDoubleClicked();
    EXPECT_FALSE(c.balloonAgain->isActive());
}

TEST_P(Centre, TrayBalloonCountsNewMessagesUntilHidden)
{
    MessageCentre& c = start(3);
    ASSERT_TRUE(c.trayInUse()); // also without an icon file: balloons are asked for all the same
    send("An", "Levering", "De levering komt morgen");
    send("Chris", "Offerte", "Offerte 12 is klaar");
    // One poll takes in both waiting messages and asks for a single balloon covering them.
    c.poll();
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].title, "U heeft 2 nieuwe berichten");
    EXPECT_EQ(balloons[0].text, "De levering komt morgen"); // the older one
    // With more than one new message there is no single sender to answer, so the name stays empty.
    // It is filled in further down, when one message arrives after the count was reset.
    EXPECT_EQ(c.messagefrom, QString());
    send("An", "Nog iets", "Bel me");
    c.poll();
    ASSERT_EQ(balloons.size(), 2u);
    EXPECT_EQ(balloons[1].title, "U heeft 3 nieuwe berichten");
    c.poll(); // nothing new: no balloon
    EXPECT_EQ(balloons.size(), 2u);

    // An urgent notice after balloons nobody clicked counts them.
    routines::messageStore().sendsystemmessage(QStringLiteral("Server gaat om 12u uit"));
    c.poll();
    ASSERT_EQ(balloons.size(), 3u);
    EXPECT_EQ(balloons[2].title, "Dringend bericht (3 andere ongelezen berichten)");
    EXPECT_EQ(balloons[2].text, "Server gaat om 12u uit");
    EXPECT_TRUE(balloons[2].warning);
    EXPECT_TRUE(c.messagetimer->isActive());

    // The notice has to end first, because the centre reads nothing while one shows. Hiding the
    // centre then resets the count, which is why the next message is announced as a single one
    // again.
    c.noticeEnded();
    c.hideCentre();
    EXPECT_EQ(c.messagecount, 0);
    send("An", "Vraag", "Heb je even?");
    c.poll();
    ASSERT_EQ(balloons.size(), 4u);
    EXPECT_EQ(balloons[3].title, "Nieuw bericht van An");
    EXPECT_EQ(c.messagefrom, "An");
    // Four ordinary messages were sent; the urgent notice is not in this list. The oldest comes
    // first, and hiding the centre has taken the new mark off the earlier ones.
    ASSERT_EQ(c.recent().size(), 4u);
    EXPECT_FALSE(c.recent()[0].isNew);
    EXPECT_TRUE(c.recent()[3].isNew);

    // With exactly one new message the tray's right click answers it; with more it does nothing.
    messaging::registerForms();
    std::vector<std::vector<Value>> dialogs;
    // Replaces the modal loop: the handler notes the parameters and asks the form to close, so the
    // right click returns without a user.
    auto previous = ui::setModalHandler([&](ui::FormWindow& f) {
        dialogs.push_back(f.parameters);
        f.requestClose();
    });
    c.trayRightClicked();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0][0].text(), "An");
    // The answer's subject is built from the balloon title, not from the message's own subject
    // "Vraag".
    EXPECT_EQ(dialogs[0][1].text(), "Re : Nieuw bericht van An");
    // Set by hand to reach the case of several new messages without sending more.
    c.messagecount = 2;
    c.trayRightClicked();
    EXPECT_EQ(dialogs.size(), 1u);
    c.trayDoubleClicked();
    EXPECT_EQ(c.messagecount, 0);
    EXPECT_EQ(c.currentPage(), "Recent");
    ui::setModalHandler(previous);
}

// Type 1 needs the refreshNavigation callback. Without it the message is still read and listed,
// but there is no beep and newMail stays false.
TEST_P(Centre, AnimationOnlyWithANavigationToolbar)
{
    MessageCentre& c = start(1);
    EXPECT_FALSE(c.trayInUse());
    send("An", "Levering", "Morgen");
    c.poll();
    EXPECT_EQ(c.recent().size(), 1u);
    EXPECT_TRUE(beeps.isEmpty());
    EXPECT_FALSE(session::app().newMail);

    int refreshed = 0;
    session::app().refreshNavigation = [&] { ++refreshed; };
    send("An", "Levering", "Overmorgen");
    c.poll();
    EXPECT_EQ(beeps, QList<int> {64}); // the information sound
    EXPECT_TRUE(session::app().newMail);
    c.hideCentre();
    EXPECT_FALSE(session::app().newMail);
    // One refresh when newMail was set by the poll and one when hiding the centre cleared it.
    EXPECT_EQ(refreshed, 2);
    EXPECT_TRUE(balloons.empty());
}

TEST_P(Centre, InFrontWaitsForThePreviewAndTheNotice)
{
    MessageCentre& c = start(2);
    send("An", "Levering", "Morgen");
    // An open preview holds back the whole poll. The message is not lost: it stays in the table
    // and the first poll after the preview closes picks it up.
    session::app().previewsOpen = 1;
    c.poll();
    EXPECT_TRUE(c.recent().empty());
    session::app().previewsOpen = 0;
    c.poll();
    ASSERT_EQ(c.recent().size(), 1u);
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.currentPage(), "Recent");
    c.choosePage(QStringLiteral("Melding")); // only the program shows that page
    EXPECT_EQ(c.currentPage(), "Recent");

    // While an urgent notice shows the centre reads nothing.
    routines::messageStore().sendsystemmessage(QStringLiteral("Opgelet"));
    c.poll();
    EXPECT_EQ(c.noticeText(), "Opgelet");
    EXPECT_EQ(c.currentPage(), "Melding");
    send("An", "Tweede", "Later");
    c.poll();
    // The second message is waiting in the table. It is listed by the first poll after
    // noticeEnded(), which also hides the centre and empties the notice text.
    EXPECT_EQ(c.recent().size(), 1u);
    c.noticeEnded();
    EXPECT_FALSE(c.isVisible());
    EXPECT_EQ(c.noticeText(), QString());
    c.poll();
    EXPECT_EQ(c.recent().size(), 2u);
}

TEST_P(Centre, CloseOrderCountsDownFromThirtyEachTime)
{
    MessageCentre& c = start(1);
    int asked = 0;
    bool allow = false;
    // Answers whether the session may end; returning false plays a session that still has screens
    // open.
    session::app().endSession = [&] {
        ++asked;
        return allow;
    };
    // Handed straight to the centre instead of going through the table, since the countdown is
    // what matters here.
    c.systemmessage(QStringLiteral("*CL"), {}, {});
    EXPECT_EQ(c.noticeText(), "Programma zal automatisch worden afgesloten (30 sec)");
    // The notice starts at 30, so 29 ticks bring it to 1 with endSession not yet asked. The
    // thirtieth tick shows 0 and asks once.
    for (int i = 0; i < 29; ++i)
        c.closeTick();
    EXPECT_EQ(c.noticeText(), "Programma zal automatisch worden afgesloten (1 sec)");
    EXPECT_EQ(asked, 0);
    c.closeTick();
    EXPECT_EQ(c.noticeText(), "Programma zal automatisch worden afgesloten (0 sec)");
    EXPECT_EQ(asked, 1); // refused: screens still open
    EXPECT_FALSE(c.messageclose->isActive());
    EXPECT_FALSE(c.closed());

    // A second order counts from 30 again.
    c.systemmessage(QStringLiteral("*CL"), {}, {});
    // The counter still reads 0 straight after the second order. The new start at 30 shows at the
    // next tick, which gives 29 rather than going below 0.
    EXPECT_EQ(c.closesec, 0);
    c.closeTick();
    EXPECT_EQ(c.noticeText(), "Programma zal automatisch worden afgesloten (29 sec)");
    allow = true;
    for (int i = 0; i < 29; ++i)
        c.closeTick();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(c.closed());
    // Gives up ownership without deleting. Keeping the pointer would make TearDown delete the
    // centre a second time.
    centre.release(); // it deletes itself once closed
}

TEST_P(Centre, RemovingFlagsTheChosenOccurrenceOnly)
{
    // A daily message delivered twice: two rows with one identifier.
    send("An", "Dagelijks", "Kassa tellen", 1);
    // A separate store takes the deliveries before the centre exists, so the centre starts with
    // both occurrences already received.
    MessageStore bart;
    ASSERT_TRUE(bart.leesbericht());
    // One day on, the next occurrence of the daily message falls due and can be read.
    clock::set(QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
    ASSERT_TRUE(bart.leesbericht());
    MessageCentre& c = start(1);
    c.choosePage(QStringLiteral("Ontvangen"));
    ASSERT_EQ(c.receivedList().size(), 2u); // the third occurrence is not delivered yet
    EXPECT_EQ(c.receivedList()[1].date, QDate(2026, 3, 3));
    c.selectRow(false, 1);
    drive.expectMessage("Wenst u zeker dit bericht te schrappen", ui::AnswerYes);
    c.removeSelected(false);
    EXPECT_EQ(c.receivedList().size(), 1u);
    auto& a = s().select(berichten);
    a.setOrder(-1);
    QStringList rows;
    // Walks the table itself, because removal sets a flag on the row and leaves it in place. Since
    // the two delivered rows share an identifier, matching on that alone would flag the first one
    // as well.
    for (a.goTop(); !a.eof(); a.skip())
        rows << a[berichten.br_datontvang].toString(Qt::ISODate) + (a[berichten.br_voordel] ? " weg" : "");
    // The last entry is the coming occurrence, whose receipt date is still empty.
    EXPECT_EQ(rows, (QStringList {"2026-03-02", "2026-03-03 weg", ""}));

    drive.expectMessage("Wenst u zeker dit bericht te schrappen", ui::AnswerNo);
    c.removeSelected(false);
    EXPECT_EQ(c.receivedList().size(), 1u);
}

TEST_P(Centre, SessionSearchListsTheOtherSessionsAndClosingDeletesTheBroadcast)
{
    MessageCentre& c = start(1);
    c.checkMessage->start();
    auto* panel = new SystemPanel;
    ASSERT_TRUE(panel->start());
    panel->choose(1);
    panel->starten();
    EXPECT_TRUE(panel->waiting());
    // Two other sessions answer at their poll; this one does not poll while its panel is open.
    MessageStore second;
    MessageStore third;
    // Both stores see the same search message: reading it in one session does not use it up for
    // the other. Each answers with the identifier of the message it read.
    for (MessageStore* s : {&second, &third}) {
        auto m = s->leesbericht();
        ASSERT_TRUE(m);
        ASSERT_EQ(text::trim(m->subject), "*ID");
        s->sendid(m->id);
    }
    // Lets the full waiting time pass at once; the panel stops waiting when the last of these
    // ticks is done.
    for (int i = 0; i < SystemPanel::waitSeconds; ++i)
        panel->tick();
    EXPECT_FALSE(panel->waiting());
    // Both stores live in this process and so report the same workstation. The name is expected
    // twice, which means that answers are not merged by name.
    const QString me = text::trim(MessageStore::workstationId());
    EXPECT_EQ(panel->sessions(), (QStringList {me, me}));

    // An urgent notice, then the panel closed during the wait: the broadcast is gone before a late session polls.
    panel->choose(2, QStringLiteral("Stop met factureren"));
    panel->starten();
    panel->afsluiten();
    MessageStore late;
    EXPECT_FALSE(late.leesbericht());
    auto& a = s().select(berichten);
    a.setOrder(-1);
    int rows = 0;
    // Counts whatever is left in the table. Zero means that the search, its answers and the urgent
    // notice have all been removed.
    for (a.goTop(); !a.eof(); a.skip())
        ++rows;
    EXPECT_EQ(rows, 0);
}

TEST_P(Centre, PanelOpensOnlyForAGroupThatMayOpenIt)
{
    other.askid(); // a search of another workstation, which a refused panel leaves alone
    session::App& app = session::app();
    QStringList asked;
    // Refuses the right to open and notes which form name was asked about.
    app.rightsOf = [&](const QString& form) -> std::optional<session::FormRights> {
        asked << form;
        return session::FormRights {.open = false};
    };
    drive.expectMessage("Geen rechten");
    auto* panel = new SystemPanel;
    EXPECT_FALSE(panel->start());
    // A panel that did not start is still the test's to dispose of.
    panel->deleteLater();
    app.rightsOf = nullptr;
    EXPECT_EQ(asked, QStringList {"KIVBERICHTENSYSTEEM"});
    // The search sent at the top can still be read, so the refused panel did not clear the table
    // on its way out.
    EXPECT_TRUE(MessageStore().leesbericht());
}

TEST_P(Centre, NoticeAfterItsTimeAndCloseOrderFromThePanel)
{
    MessageCentre& c = start(1);
    auto* panel = new SystemPanel;
    ASSERT_TRUE(panel->start());
    // This choice sends the close order, as the countdown timer and the notice page show after the
    // poll.
    panel->choose(3);
    panel->starten();
    int asked = 0;
    // Refuses, so that an expired countdown could not end the session under test.
    session::app().endSession = [&] {
        ++asked;
        return false;
    };
    c.poll();
    EXPECT_TRUE(c.messageclose->isActive());
    EXPECT_EQ(c.currentPage(), "Melding");
    EXPECT_EQ(beeps, QList<int> {48}); // the warning sound
    // Must be announced before the ticks, because the message appears once the waiting time is
    // over.
    drive.expectMessage("bericht verstuurd");
    for (int i = 0; i < SystemPanel::waitSeconds; ++i)
        panel->tick();
    panel->afsluiten();
}

TEST_P(Centre, AnswerAndSendThroughTheSendDialog)
{
    messaging::registerForms();
    MessageCentre& c = start(1);
    send("An", "Levering", "Morgen");
    c.poll();
    // "Beantwoorden" opens the send dialog on the sender, with the subject answered.
    std::vector<Value> opened;
    // Plays the user inside the modal call: fills in the text and the interval, then accepts. By
    // the time click() returns, the answer has been sent.
    auto previous = ui::setModalHandler([&](ui::FormWindow& f) {
        opened = f.parameters;
        // A cast to a reference throws if another form was opened, so the fields below are never
        // set on the wrong one.
        auto& d = dynamic_cast<messaging::SendDialog&>(f);
        const auto& fields = messaging::messagingFields();
        EXPECT_EQ(d.sel[fields.aan], "An");
        d.sel.set(fields.bericht, QStringLiteral("Goed"));
        d.sel.set(fields.dagen, Decimal(7));
        d.accept();
    });
    // The button is looked up by its caption, so renaming it in the centre breaks this test at the
    // null check.
    QPushButton* answer = nullptr;
    for (QPushButton* b : c.findChildren<QPushButton*>())
        if (b->text() == u"Beantwoorden")
            answer = b;
    ASSERT_NE(answer, nullptr);
    answer->click();
    ui::setModalHandler(previous);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].text(), "Re : Levering");
    // A repeated message without a date starts today at midnight.
    auto& a = s().select(berichten);
    a.setOrder(-1);
    QStringList rows;
    for (a.goTop(); !a.eof(); a.skip())
        rows << text::trim(a[berichten.br_van]) + u'>' + text::trim(a[berichten.br_voor]) + u' '
                + text::trim(a[berichten.br_onderwerp]) + u' ' + a[berichten.br_levdat].toString(Qt::ISODate) + u' '
                + text::trim(a[berichten.br_levuur]) + u' ' + QString::number(a[berichten.br_hhdagen].toInt());
    // The answer is the last row of the walk; An's original message comes before it.
    EXPECT_EQ(rows.back(), "Bart>An Re : Levering 2026-03-02 00:00 7");
}

TEST_P(Centre, AnotherProgramReceivesAndObeysTheCloseOrder)
{
    QProcess peer;
    // Starts a real second program on the same dossier, logged in as Dirk, so delivery crosses a
    // process boundary here.
    peer.start(QStringLiteral(ORV_MESSAGE_PEER), {dossier->target(), QStringLiteral("Dirk")});
    ASSERT_TRUE(peer.waitForStarted(5000));
    // Collects the peer's lines until one begins with the given text. Lines after the match stay
    // buffered for the next call. After about 20 seconds it records a failure, quoting what was
    // said, and returns that.
    const auto readUntil = [&](const QString& start) {
        QStringList said;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
            // Lines already buffered are looked at before waiting, since waiting for new data
            // would not report them.
            if (!peer.canReadLine() && !peer.waitForReadyRead(500))
                continue;
            while (peer.canReadLine()) {
                said << QString::fromUtf8(peer.readLine()).trimmed();
                if (said.back().startsWith(start))
                    return said;
            }
        }
        ADD_FAILURE() << "the other program did not say " << start.toStdString() << ": "
                      << said.join(u'|').toStdString() << peer.readAllStandardError().toStdString();
        return said;
    };
    readUntil(QStringLiteral("ready"));
    other.zendbericht(QStringLiteral("An"), QStringLiteral("Dirk"), QStringLiteral("Levering"),
                      QStringLiteral("Morgen"));
    EXPECT_EQ(readUntil(QStringLiteral("message ")).back(), "message An: Levering");
    other.sendsystemmessage(QStringLiteral("Server gaat uit"));
    EXPECT_EQ(readUntil(QStringLiteral("notice ")).back(), "notice Server gaat uit");
    other.removesystemmessages();
    other.sendclose();
    readUntil(QStringLiteral("ended"));
    EXPECT_TRUE(peer.waitForFinished(10000));
    EXPECT_EQ(peer.exitCode(), 0);
}

// Runs each test above once per engine.
INSTANTIATE_TEST_SUITE_P(Engines, Centre, ::testing::ValuesIn(test::dossierEngines()));
