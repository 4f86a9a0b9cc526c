// The dialling of a customer's number through a modem on a serial port (a pseudo-terminal here), and the
// weighing-cycle runner over its step table.
#include "fixture.h"

#include "framework/actionmenu.h"
#include "framework/detailgrid.h"
#include "masterdata/customers/dialler.h"
#include "masterdata/customers/olderform.h"
#include "masterdata/customers/weighcycle.h"
#include "platform/base/error.h"
#include "session/systemsettings.h"

#include <QElapsedTimer>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

using namespace orv;
using namespace orv::masterdata::customers;

namespace {

// First the digits are kept, then the zone is dropped if they start with it. "+32 (09) 223.45.67"
// becomes 32092234567, which does not begin with 09 and stays whole; with 32 as the zone it
// becomes 092234567.
TEST(Dialler, TheDigitsDropTheOwnZoneOnlyWhenTheyBeginWithIt)
{
    struct Case {
        const char* phone;
        const char* zone;
        const char* digits;
    };
    const std::vector<Case> cases {
        {"+32 (09) 223.45.67", "09", "32092234567"}, // international: dialled whole
        {"+32 (09) 223.45.67", "32", "092234567"}, // the country prefix as setting
        {"09/223.45.67", "09", "2234567"},
        {"09/223.45.67", " 09 ", "092234567"}, // blanks around the setting match nothing
        {"09/223.45.67", "", "092234567"},
        {"geen nummer", "09", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialDigits(QString::fromLatin1(c.phone), QString::fromLatin1(c.zone)), QString::fromLatin1(c.digits))
            << c.phone << " / " << c.zone;
    // Blanks around the outside line are dropped, unlike those around the zone: " 0 " gives ATD0W.
    // Without an outside line the W follows ATD at once.
    EXPECT_EQ(dialCommand(QStringLiteral("2234567"), QStringLiteral(" 0 ")), QByteArray("ATD0W2234567;\r"));
    EXPECT_EQ(dialCommand(QStringLiteral("2234567"), QString()), QByteArray("ATDW2234567;\r"));
}

// The modem's side of a pseudo-terminal: what the program sent, read within a second.
QByteArray readAll(int fd)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    // A dial command ends in a carriage return, so reading stops there; when nothing comes, the
    // loop gives up after a second and returns what it has.
    while (t.elapsed() < 1000 && !got.endsWith('\r')) {
        pollfd p {fd, POLLIN, 0};
        // Waits in slices of 50 ms, because a plain read on a silent terminal would block past the
        // deadline.
        if (poll(&p, 1, 50) > 0) {
            char buf[256];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n > 0)
                got.append(buf, n);
        }
    }
    return got;
}

// One button does both: press dials and turns the caption to "Opnemen", the next press closes the
// port and brings "Bellen" back.
TEST(Dialler, BellenSendsTheDialCommandAndOpnemenClosesThePort)
{
    int modem = -1, line = -1;
    char name[128] = {};
    // Gives two ends of one terminal: the test reads at the modem end, and the dialler opens the
    // other end by its name as if it were a serial port.
    ASSERT_EQ(openpty(&modem, &line, name, nullptr, nullptr), 0);
    Dialler d;
    d.portName = QString::fromLocal8Bit(name);
    d.waitMs = 0;
    d.zone = QStringLiteral("09");
    d.outsideLine = QStringLiteral("0");

    // Nothing is left to dial once the letters are dropped, so the port is not even opened.
    d.press(QStringLiteral("geen nummer"));
    EXPECT_EQ(d.caption(), QStringLiteral("Bellen")) << "no digits: nothing is sent";
    EXPECT_FALSE(d.isOpen());

    d.press(QStringLiteral("09/223.45.67"));
    EXPECT_EQ(d.caption(), QStringLiteral("Opnemen"));
    EXPECT_TRUE(d.isOpen());
    EXPECT_EQ(readAll(modem), QByteArray("ATD0W2234567;\r"));
    d.press(QStringLiteral("09/223.45.67"));
    EXPECT_EQ(d.caption(), QStringLiteral("Bellen"));
    EXPECT_FALSE(d.isOpen());
    close(line);
    close(modem);

    // After a failed opening the caption must still say "Bellen", so that the next press dials
    // again.
    Dialler missing;
    missing.portName = QStringLiteral("/dev/orvanda-no-such-port");
    missing.waitMs = 0;
    EXPECT_THROW(missing.press(QStringLiteral("092234567")), Error) << "the error goes to the form";
    EXPECT_EQ(missing.caption(), QStringLiteral("Bellen"));
}

// The older form: a new customer with its own defaults and a delivery address by keyboard, the action
// menu ending with the renumbering, and "Bellen" dialling the customer's number on the modem.
class OlderForm : public test::CustomerDossier { };

// Runs the whole path by keyboard: new record, name, address page, one save for both, then
// dialling from the saved customer.
TEST_P(OlderForm, ANewCustomerWithAnAddressAndItsNumberDialled)
{
    // The dialling settings are in place before the form is made.
    session::msys().set(session::ms.ms_bellen, true);
    session::msys().set(session::ms.ms_zone, QStringLiteral("09"));
    session::msys().set(session::ms.ms_zelfdeprijs, false);
    int modem = -1, line = -1;
    char name[128] = {};
    ASSERT_EQ(openpty(&modem, &line, name, nullptr, nullptr), 0);

    // Made by hand since the dossier's open() builds the other customer form; start, size and
    // activation are therefore repeated here.
    OlderCustomerForm f;
    f.dialler().portName = QString::fromLocal8Bit(name);
    f.dialler().waitMs = 0;
    ASSERT_TRUE(f.start());
    f.resize(1100, 650);
    test::Driver::activate(f);
    drive.key(f, Qt::Key_F5);
    drive.key(f, Qt::Key_Return);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    // The first number drawn is 1, shown filled up to six digits.
    EXPECT_EQ(drive.text(f, "kl_cod"), QStringLiteral("000001"));
    EXPECT_EQ(drive.focused(f), QStringLiteral("kl_opv"));
    drive.type(f, QStringLiteral("garage (de) smet"));
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(f, "kl_nam"), QStringLiteral("GARAGE (DE) SMET")) << "an empty name takes the lookup name";
    // Set in the record directly rather than typed; the number is needed only for dial() below.
    f.record().set(schema::klpx.kl_tel, QStringLiteral("09/223.45.67"));
    // Alt+L brings up the address page and Ctrl+PageUp adds a line, which takes the focus in its
    // name field.
    drive.key(f, Qt::Key_L, Qt::AltModifier);
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(drive.focused(f), QStringLiteral("ka_nam"));
    // Unlike the customer's name, this text keeps its lower case, and its percent sign must come
    // back unchanged.
    drive.type(f, QStringLiteral("Loods 100%"));
    drive.key(f, Qt::Key_Tab);
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    drive.verifyMessages();

    const auto stored = rows(schema::klpx, "kl_cod", QStringLiteral("000001"));
    ASSERT_EQ(stored.size(), 1u);
    // None of these values was typed; they are the defaults the form gives a new customer.
    EXPECT_EQ(stored[0][schema::klpx.kl_srt].trimmed(), QStringLiteral("B"));
    EXPECT_EQ(stored[0][schema::klpx.kl_lnd].trimmed(), QStringLiteral("000020"));
    EXPECT_TRUE(stored[0][schema::klpx.kl_klstatus].trimmed().isEmpty()) << "no status default, unlike the live form";
    const auto addresses = rows(schema::f_kapx, "ka_ref", QStringLiteral("000001"));
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0][schema::f_kapx.ka_nam].trimmed(), QStringLiteral("Loods 100%"));
    EXPECT_EQ(f.actions().listed().last(), QStringLiteral("Aanpassen Nummers"));
    // Pictures are made only when ORV_SCREENSHOTS names a folder; nothing is checked on them.
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty())
        for (auto [key, name] : {std::pair {Qt::Key_G, "kivklant1"}, std::pair {Qt::Key_D, "kivklant2"},
                                 std::pair {Qt::Key_L, "kivklant4"}}) {
            drive.key(f, key, Qt::AltModifier);
            f.grab().save(QString::fromLocal8Bit(where) + QStringLiteral("/%1.png").arg(QLatin1String(name)));
        }

    f.dial();
    EXPECT_EQ(f.dialler().caption(), QStringLiteral("Opnemen"));
    // Zone 09 is dropped from 092234567, and no outside line is set, so the W comes directly after
    // ATD.
    EXPECT_EQ(readAll(modem), QByteArray("ATDW2234567;\r"));
    f.dial();
    EXPECT_EQ(f.dialler().caption(), QStringLiteral("Bellen"));
    close(line);
    close(modem);
    session::msys().set(session::ms.ms_bellen, false);
    session::msys().set(session::ms.ms_zone, QString());
}

// A save that the table refuses (another workstation stored the code meanwhile) writes none of the typed
// addresses; they stay on the form for the next save.
TEST_P(OlderForm, ARefusedSaveKeepsTheAddressesOnTheForm)
{
    // The form takes number 000001 when the record is begun, long before it is saved; the test
    // uses that gap.
    OlderCustomerForm f;
    ASSERT_TRUE(f.start());
    f.resize(1100, 650);
    test::Driver::activate(f);
    drive.key(f, Qt::Key_F5);
    drive.key(f, Qt::Key_Return);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    drive.type(f, QStringLiteral("garage smet"));
    drive.key(f, Qt::Key_Tab);
    drive.key(f, Qt::Key_L, Qt::AltModifier);
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    drive.type(f, QStringLiteral("Loods"));
    drive.key(f, Qt::Key_Tab);
    // Stores a row under the form's number behind its back, so the save by PageDown meets a code
    // already in use.
    customer("000001", "ANDERE WERKPOST");
    drive.expectMessage("door een andere gebruiker bewaard");
    drive.key(f, Qt::Key_PageDown);
    drive.verifyMessages();
    EXPECT_EQ(f.state(), ui::FormState::Edit) << "the save is refused";
    EXPECT_TRUE(rows(schema::f_kapx, "ka_ref", QStringLiteral("000001")).empty());
    // Keeping the line matters: were it dropped with the refused save, the user would have to type
    // the address again.
    EXPECT_EQ(f.addresses().controller().lines().count(), 1) << "the address is still on the form";
}

INSTANTIATE_TEST_SUITE_P(Engines, OlderForm, ::testing::ValuesIn(test::customerEngines()));

// The runner needs no customer, only the step table and the sessions of this dossier.
class WeighCycleTest : public test::CustomerDossier { };

TEST_P(WeighCycleTest, ThreadsWalkTheStepsAndWriteTheirHistory)
{
    std::vector<std::pair<int, QString>> history;
    // Makes a history writer that accepts pages 1 up to the given number. The number is copied
    // into the inner function, which outlives this call; the lines are collected in the shared
    // list.
    const auto write = [&](int pages) {
        return [&history, pages](int page, const QString& text) {
            if (page > pages)
                return false;
            history.emplace_back(page, text);
            return true;
        };
    };
    {
        // With ten pages allowed, an empty history can only mean that no cycle began.
        data::DataSession s(db);
        WeighCycle empty(s, write(10));
        EXPECT_EQ(empty.activeThreads(), 0) << "no steps: no cycle starts";
        EXPECT_FALSE(empty.nextThread(1));
        EXPECT_TRUE(history.empty());
    }
    // Stored in reverse, so that the first step must come from the order of cyc_code and not from
    // the order of insertion.
    row(schema::cyclus, {{"cyc_code", "000002"}, {"cyc_func", "OBR"}, {"cyc_oms", "Ophalen bruto"}});
    row(schema::cyclus, {{"cyc_code", "000001"}, {"cyc_func", "PBT"}, {"cyc_oms", "  Badge lezen  "}});
    data::DataSession s(db);
    WeighCycle w(s, write(1));
    // Making the runner already starts the first cycle at step 1 and writes its line.
    EXPECT_EQ(w.activeThreads(), 1);
    EXPECT_EQ(w.step(1), 1);
    ASSERT_EQ(history.size(), 1u);
    // The line is the description without its outer blanks, then the function in brackets.
    EXPECT_EQ(history[0], std::make_pair(1, QStringLiteral("Badge lezen [PBT] ...")));
    // The writer refuses page 2, yet the step is taken: history does not hold up a cycle.
    EXPECT_TRUE(w.nextThread(1));
    EXPECT_EQ(w.step(1), 2);
    EXPECT_EQ(history.size(), 1u) << "no page 2: no history line";
    EXPECT_FALSE(w.nextThread(1)) << "past the last step nothing changes";
    EXPECT_EQ(w.step(1), 2);
    // Nine more beside the one already running fill the ten slots.
    for (int i = 2; i <= 10; ++i)
        EXPECT_TRUE(w.startThread());
    EXPECT_EQ(w.activeThreads(), 10);
    EXPECT_FALSE(w.startThread()) << "an eleventh cycle finds no slot";
    EXPECT_EQ(w.activeThreads(), 10);
}

INSTANTIATE_TEST_SUITE_P(Engines, WeighCycleTest, ::testing::ValuesIn(test::customerEngines()));

} // namespace
