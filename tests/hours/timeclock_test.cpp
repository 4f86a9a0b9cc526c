#include "hours/module.h"
#include "hours/registrations.h"
#include "hours/terminalforms.h"
#include "hours/timeclock.h"
#include "platform/ui/mainwindow.h"
#include "session/systemsettings.h"

#include "driver.h"
#include "hoursfixture.h"
#include "pseudoterminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <deque>

using namespace orv;
using namespace orv::hours;

namespace {

// A badge terminal on the other end of the line: it answers each request as the terminal does, keeps a
// badge read until its acknowledgement came and can be silenced or made to garble its next answer.
struct PlayedTerminal {
    explicit PlayedTerminal(test::PtyDevice& line) : line(line) { since.start(); }

    test::PtyDevice& line;
    QElapsedTimer since;
    QList<QByteArray> received;
    QList<qint64> receivedAt; // milliseconds since the terminal was switched on
    std::deque<QByteArray> cards; // on-line reads, the first offered until acknowledged
    std::deque<QByteArray> stored; // reads kept while off-line
    bool silent = false;
    bool garbleNext = false;
    bool reportOffLine = false; // the next on-line read answers "NS"
    bool timeRecord = false; // the next on-line read answers with a time record
    bool garbleAck = false; // the terminal takes the next acknowledgement, but its "AA" arrives garbled
    bool loseAck = false; // the next acknowledgement never reaches the terminal

    static QByteArray frame(const QByteArray& body)
    {
        return "*01" + QByteArray::number(body.size() + 7).rightJustified(3, '0') + body + '\r';
    }
    static QByteArray card(const QByteArray& number) { return frame("K" + number + "0123456"); }

    QByteArray answer(const QByteArray& f)
    {
        if (f.startsWith("*01J05"))
            return frame(stored.empty() ? "AJ" : "AM");
        if (f.startsWith("*01T"))
            return frame("A-");
        if (f.startsWith("*01R")) {
            if (reportOffLine) {
                reportOffLine = false;
                return frame("NS");
            }
            if (timeRecord) {
                timeRecord = false;
                return frame("XAT");
            }
            return cards.empty() ? frame("A-") : card(cards.front());
        }
        if (f.startsWith("*01AR")) {
            if (!cards.empty())
                cards.pop_front();
            return frame("AA");
        }
        if (f.startsWith("*01S"))
            return stored.empty() ? frame("A-") : frame("S" + stored.front() + "0123456");
        if (f.startsWith("*01AS")) {
            if (!stored.empty())
                stored.pop_front();
            return frame("AA");
        }
        return {};
    }

    // Runs the event loop for `ms`, answering every frame, or until `done` holds.
    void run(int ms, const std::function<bool()>& done = {})
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && !(done && done())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            const QByteArray f = line.readFrame('\r', 2);
            if (f.isEmpty())
                continue;
            received.append(f);
            receivedAt.append(since.elapsed());
            if (silent)
                continue;
            if (loseAck && f.startsWith("*01A")) {
                loseAck = false;
                continue;
            }
            QByteArray a = answer(f);
            if (garbleAck && f.startsWith("*01A")) {
                garbleAck = false;
                a[7] = '#';
            }
            if (garbleNext && !a.isEmpty()) {
                garbleNext = false;
                a[4] = '9'; // the length no longer matches
            }
            line.write(a);
        }
    }
    // When the first frame with the prefix came in at or after `ms`; -1 when none did.
    [[nodiscard]] qint64 firstAfter(const char* prefix, qint64 ms) const
    {
        for (qsizetype i = 0; i < received.size(); ++i)
            if (receivedAt[i] >= ms && received[i].startsWith(prefix))
                return receivedAt[i];
        return -1;
    }
    [[nodiscard]] int count(const char* prefix) const
    {
        return static_cast<int>(
            std::count_if(received.begin(), received.end(), [&](const QByteArray& f) { return f.startsWith(prefix); }));
    }
};

void press(QWidget& form, const QString& text)
{
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->text().remove(QLatin1Char('&')) == text) {
            b->setFocus(Qt::TabFocusReason);
            QTest::keyClick(b, Qt::Key_Space);
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

constexpr TimeClockClient::Timing fast {60, 80, 600000};

TEST(TimeClock, TheClockFrameCarriesDateWeekdayAndTime)
{
    EXPECT_EQ(TimeClockClient::clockFrame(QDateTime(QDate(2025, 3, 5), QTime(7, 4, 9))),
              QByteArray("*01T2503053070409\r"));
}

TEST(TimeClock, ABadgeReadIsAcknowledgedAndRegisteredOnceThenPollingGoesOnAtOnce)
{
    test::PtyDevice line;
    PlayedTerminal terminal(line);
    TimeClockClient client(line.portName(), {300, 300, 600000});
    QTemporaryDir dir;
    client.logging = true;
    client.logFile = dir.filePath(QStringLiteral("commlog.txt"));
    QStringList registered;
    qint64 actionAt = -1;
    client.action = [&] {
        registered << client.batch();
        actionAt = terminal.since.elapsed();
        EXPECT_FALSE(client.polling());
    };
    client.start();
    terminal.run(2000, [&] { return client.state() == TimeClockClient::OnLine && client.clockSet(); });
    EXPECT_EQ(client.statusText(), QStringLiteral("On-Line ..."));
    terminal.cards.push_back("000042");
    terminal.run(3000, [&] { return terminal.count("*01R") >= 2; });
    ASSERT_EQ(registered, QStringList {QStringLiteral("000042")});
    EXPECT_EQ(client.card(), QStringLiteral("000042"));
    // The request after the registration goes out at once, not a poll interval (300 ms) later.
    ASSERT_GE(actionAt, 0);
    const qint64 next = terminal.firstAfter("*01R", actionAt);
    ASSERT_GE(next, 0);
    EXPECT_LT(next - actionAt, 150);

    // The terminal drops off-line and is initialised again; its clock is not set a second time.
    terminal.reportOffLine = true;
    terminal.run(3000, [&] { return terminal.count("*01J05") >= 2 && client.state() == TimeClockClient::OnLine; });
    EXPECT_EQ(terminal.count("*01T"), 1);
    client.saveLog();
    QFile log(client.logFile);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_GT(lines.size(), 4);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^0 \d\d/\d\d/\d{4} \d\d:\d\d:\d\d O \*01J05\r$)"))
                    .match(QString::fromLatin1(lines[0]))
                    .hasMatch())
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(" I *01009AJ\r"));
}

TEST(TimeClock, GarbledFramesAreIgnoredButCountAsSignsOfLife)
{
    test::PtyDevice line;
    PlayedTerminal terminal(line);
    TimeClockClient client(line.portName(), fast);
    int actions = 0;
    client.action = [&] { ++actions; };
    client.start();
    terminal.run(1000, [&] { return client.state() == TimeClockClient::OnLine && client.clockSet(); });
    terminal.cards.push_back("000042");
    terminal.garbleNext = true; // the badge read arrives with a wrong length: not acknowledged
    terminal.run(1000, [&] { return terminal.count("*01R") >= 1; });
    terminal.run(1000, [&] { return actions == 1; });
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(terminal.count("*01AR"), 1);
    EXPECT_EQ(client.retries(), 5);

    // A time record is acknowledged too, but registers no badge, not even the last one again.
    terminal.timeRecord = true;
    terminal.run(1000, [&] { return terminal.count("*01AR") == 2; });
    terminal.run(200);
    EXPECT_EQ(terminal.count("*01AR"), 2);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(client.waitingForAck());

    // Noise before a frame is dropped; a "*" inside a frame begins a new one.
    terminal.silent = true;
    terminal.run(30);
    line.write("xx*01*01009A-\r");
    terminal.run(30);
    EXPECT_EQ(client.buffer(), QStringLiteral("*01009A-"));
    EXPECT_EQ(client.error(), QString());
}

// The terminal's "AA" to a badge's acknowledgement garbled, or the acknowledgement lost on its way: the read
// is registered once either way, and the badges after it are read as before.
TEST(TimeClock, ALostAcknowledgementNeitherLosesNorRepeatsARead)
{
    for (const bool garbled : {true, false}) {
        test::PtyDevice line;
        PlayedTerminal terminal(line);
        TimeClockClient client(line.portName(), fast);
        QStringList registered;
        client.action = [&] { registered << client.batch(); };
        client.start();
        terminal.run(1000, [&] { return client.state() == TimeClockClient::OnLine && client.clockSet(); });
        (garbled ? terminal.garbleAck : terminal.loseAck) = true;
        terminal.cards = {"000042", "000043", "000044"};
        terminal.run(3000, [&] { return terminal.cards.empty() && registered.size() >= 3; });
        terminal.run(300);
        EXPECT_EQ(registered,
                  (QStringList {QStringLiteral("000042"), QStringLiteral("000043"), QStringLiteral("000044")}))
            << (garbled ? "garbled" : "lost");
        EXPECT_EQ(terminal.count("*01AR"), garbled ? 3 : 4);
    }
}

TEST(TimeClock, StoredReadsAreEmptiedOneByOneWithoutARegistration)
{
    test::PtyDevice line;
    PlayedTerminal terminal(line);
    terminal.stored = {"000042", "000043", "000044"};
    terminal.garbleAck = true; // the first "AA" arrives garbled: the emptying goes on
    TimeClockClient client(line.portName(), {400, 400, 600000});
    int actions = 0;
    client.action = [&] { ++actions; };
    client.start();
    terminal.run(3000, [&] { return terminal.count("*01J05") >= 2; });
    EXPECT_EQ(terminal.count("*01AS"), 3);
    EXPECT_EQ(terminal.count("*01S"), 4);
    EXPECT_EQ(actions, 0);
    // The memory is read without waiting for a poll interval.
    QStringList frames;
    for (const QByteArray& f : terminal.received)
        frames << QString::fromLatin1(f.left(5));
    EXPECT_EQ(frames.mid(0, 9),
              (QStringList {QStringLiteral("*01J0"), QStringLiteral("*01S\r"), QStringLiteral("*01AS"),
                            QStringLiteral("*01S\r"), QStringLiteral("*01AS"), QStringLiteral("*01S\r"),
                            QStringLiteral("*01AS"), QStringLiteral("*01S\r"), QStringLiteral("*01J0")}));
}

TEST(TimeClock, ASilentTerminalIsAskedSixTimesThenDeclaredOffLineUntilRestarted)
{
    test::PtyDevice line;
    PlayedTerminal terminal(line);
    TimeClockClient client(line.portName(), {20, 30, 600000});
    bool lost = false;
    client.lostLine = [&] { lost = true; };
    client.start();
    terminal.run(1000, [&] { return client.state() == TimeClockClient::OnLine && client.clockSet(); });
    terminal.silent = true;
    const int before = terminal.count("*01R");
    terminal.run(2000, [&] { return lost; });
    terminal.run(200);
    EXPECT_TRUE(lost);
    EXPECT_EQ(terminal.count("*01R") - before, 6);
    EXPECT_FALSE(client.polling());
    EXPECT_EQ(client.statusText(), QStringLiteral("Off-Line"));
    EXPECT_EQ(client.colour(), TimeClockClient::Colour::Red);
    EXPECT_EQ(client.error(), QStringLiteral("Off-Line, Communicatie verbroken .."));

    terminal.silent = false;
    client.restart();
    terminal.run(1000, [&] { return terminal.count("*01R") > before + 6 && client.error().isEmpty(); });
    EXPECT_TRUE(client.polling());
    EXPECT_EQ(client.state(), TimeClockClient::OnLine);
    EXPECT_EQ(terminal.count("*01J05"), 1);
}

TEST(TimeClock, WithoutLoggingNoLogIsWritten)
{
    test::PtyDevice line;
    PlayedTerminal terminal(line);
    QTemporaryDir dir;
    {
        TimeClockClient client(line.portName(), fast);
        client.logFile = dir.filePath(QStringLiteral("commlog.txt"));
        client.start();
        terminal.run(500, [&] { return client.state() == TimeClockClient::OnLine; });
        client.saveLog();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("commlog.txt"))));
}

// A day at the terminal: forty badges presented, two of nobody, the line broken for a while and restored, a
// garbled frame. The communication window opens the registration screen for every badge it registers; the
// worker closes it with OK. Every known badge gets exactly one attendance.
class TerminalLine : public test::HoursTest { };

TEST_P(TerminalLine, EveryKnownBadgeIsRegisteredExactlyOnce)
{
    dossier->db->updateAll();
    hours::registerForms();
    for (int i = 1; i <= 38; ++i)
        worker(QStringLiteral("W%1").arg(i), QStringLiteral("WERKNEMER %1").arg(i), QString::number(i), "30");
    test::PtyDevice line;
    PlayedTerminal terminal(line);
    CommunicationWindow::portOverride() = line.portName();
    CommunicationWindow::timing() = {10, 40, 600000};
    int screens = 0;
    test::ModalScript script([&](ui::FormWindow& f) {
        ++screens;
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b->text() == QLatin1String("OK")) {
                b->setFocus(Qt::TabFocusReason);
                QTest::keyClick(b, Qt::Key_Space);
            }
    });
    CommunicationWindow window;
    ASSERT_TRUE(window.start());
    TimeClockClient& client = *window.client();
    auto present = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            terminal.cards.push_back(QByteArray::number(i).rightJustified(6, '0'));
    };
    present(1, 15);
    present(901, 901);
    terminal.run(5000, [&] { return terminal.cards.empty(); });
    terminal.silent = true; // the line breaks while badges are read
    present(16, 25);
    terminal.run(3000, [&] { return client.statusText() == QLatin1String("Off-Line"); });
    ASSERT_EQ(client.statusText(), QStringLiteral("Off-Line"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("ErrorMes"))->text(),
              QStringLiteral("Off-Line, Communicatie verbroken .."));
    terminal.silent = false;
    press(window, QStringLiteral("Herstart Communicatie"));
    terminal.garbleNext = true;
    present(902, 902);
    present(26, 38);
    terminal.run(8000, [&] { return terminal.cards.empty(); });
    terminal.run(100);
    ASSERT_TRUE(terminal.cards.empty());
    EXPECT_EQ(screens, 38); // the two unknown badges open nothing
    std::map<QString, int> attendances;
    for (const auto& r : rows(schema::f_rgpx))
        ++attendances[r[schema::f_rgpx.rg_wkn]];
    EXPECT_EQ(attendances.size(), 38U);
    for (const auto& [worker, n] : attendances)
        EXPECT_EQ(n, 1) << worker.toStdString();
    CommunicationWindow::portOverride().clear();
    CommunicationWindow::timing() = {};
}

// In the program the communication window is a frame in the main window's work area: it goes down by itself
// and comes back to the front when the line is lost, and the program's window stays as it was.
TEST_P(TerminalLine, MinimisesAndRestoresItsOwnFrameOnly)
{
    test::PtyDevice line;
    CommunicationWindow::portOverride() = line.portName();
    CommunicationWindow::timing() = {10, 40, 600000};
    ui::MainWindow main;
    main.show();
    auto* window = new CommunicationWindow;
    ASSERT_TRUE(window->start());
    QMdiSubWindow* frame = main.addForm(*window);
    test::Driver::settle();
    EXPECT_TRUE(frame->isMinimized());
    EXPECT_FALSE(main.isMinimized());
    window->client()->lostLine();
    test::Driver::settle();
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(main.activeForm(), window);
    EXPECT_FALSE(main.isMinimized());
    EXPECT_FALSE(main.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    window->requestClose();
    test::Driver::settle();
    CommunicationWindow::portOverride().clear();
    CommunicationWindow::timing() = {};
}

// Without a port set the window says so, instead of trying a device that cannot exist.
TEST_P(TerminalLine, WithoutAPortSaysNoneIsSet)
{
    session::msys().set(session::ms.ms_commbatch, Decimal(0));
    CommunicationWindow::timing() = {10, 40, 600000};
    CommunicationWindow window;
    ASSERT_TRUE(window.start());
    auto* error = window.findChild<QLabel*>(QStringLiteral("ErrorMes"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !error->text().isEmpty(); }, 2000));
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Geen poort ingesteld"))) << error->text().toStdString();
    window.requestClose();
    CommunicationWindow::timing() = {};
}

INSTANTIATE_TEST_SUITE_P(Engines, TerminalLine, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

} // namespace
