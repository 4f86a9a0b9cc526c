// A weighbridge site on each engine: badges, tags, the weighing network, and whole weighing cycles run by
// the simulated centre against devices on pseudo-terminals.
#include "devices/centre.h"
#include "devices/ticket.h"
#include "platform/data/area.h"
#include "platform/data/fixture.h"
#include "schema/devices.h"
#include "session/sysvar.h"

#include <QDir>
#include <QFile>

using namespace orv;
using namespace orv::devices;
using session::sv;

namespace orv::test {
namespace {

// Built on first use and then shared by all the tests, so the reference that is handed out stays
// valid. It holds just the six tables that these tests open.
const data::Dictionary& siteDictionary()
{
    static const data::Dictionary d = [] {
        data::Dictionary out;
        using namespace orv::schema;
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
                 &badges, &tarra, &tarra_oplegger, &weegserver, &weeg_register, &weeg_commando})
            out.add(*t);
        return out;
    }();
    return d;
}

// A file that cannot be opened reads as an empty string, so compare with a known text where the
// file has to exist.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class SiteTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The session from the base fixture goes before db is replaced, because it was made for
        // the earlier database. The tables are then brought up to date before a new session opens
        // on them.
        session.reset();
        db = data::Database::open(target(), siteDictionary());
        db->updateAll();
        session = std::make_unique<data::DataSession>(db);
        session::sysvar().resetToDefaults();
        now = QDateTime(QDate(2026, 12, 29), QTime(10, 14));
        gse = std::make_unique<Weighbridge>(session.get());
        // The clock reads the fixture's now at each call, so a test moves time forward by
        // assigning to now and never has to sleep.
        gse->clock = [this] { return now; };
        // No pause between attempts at a file, so reading a weight file that is not there does not
        // slow the test down.
        gse->fileRetryMs = 0;
    }
    void TearDown() override
    {
        // The weighbridge holds a plain pointer to the session, so it is released before the base
        // fixture tears down.
        gse.reset();
        session::sysvar().resetToDefaults();
        EngineTest::TearDown();
    }
    // Appends one row under an alias of its own and closes it again, so the work areas of the code
    // under test are left alone. Fields that are not named keep what a new record gives them.
    void add(const data::TableDef& t, std::initializer_list<std::pair<const char*, Value>> values)
    {
        data::Record r(t);
        for (const auto& [f, v] : values)
            r.setValue(QString::fromLatin1(f), v);
        session->open(t, QStringLiteral("_add")).appendRecord(r);
        session->close(QStringLiteral("_add"));
    }
    // The session is a parameter so that a test can look through a second workstation's eyes. The
    // refresh comes before the walk to bring in rows that were written elsewhere.
    std::vector<data::Record> rows(data::DataSession& s, const data::TableDef& t)
    {
        std::vector<data::Record> out;
        auto& a = s.open(t, QStringLiteral("_rows"));
        a.refresh();
        for (a.goTop(); !a.eof(); a.skip())
            out.push_back(a.current());
        s.close(QStringLiteral("_rows"));
        return out;
    }

    QDateTime now;
    std::unique_ptr<Weighbridge> gse;
    QTemporaryDir dir;
};

TEST_P(SiteTest, BadgeChecksAndCycleStarts)
{
    add(schema::badges, {{"bd_nr", "B100"}, {"bd_taal", "N"}, {"bd_toestand", 0}});
    add(schema::badges, {{"bd_nr", "B200"}, {"bd_taal", "F"}, {"bd_toestand", 1}});
    add(schema::badges,
        {{"bd_nr", "B300"},
         {"bd_taal", "N"},
         {"bd_toestand", 0},
         {"bd_weegdat", QDate(2026, 12, 29)},
         {"bd_weeguur", "10:00"}});
    auto& s = session::sysvar();
    s.set(sv.badgeinterval, 15);
    // The bridge carries no weight yet, so with a band of 20 it counts as empty in the zero check
    // below.
    gse->indicator(1).regs.zeroBand = 20;
    QString why;

    // An empty bridge with the zero check: push button yes, badge no (without a reason).
    s.set(sv.controlenul, true);
    EXPECT_FALSE(gse->badgeOk(QStringLiteral("B100"), 1, why));
    EXPECT_TRUE(why.isEmpty());
    gse->cyclus(1, QStringLiteral("PB1"));
    EXPECT_TRUE(gse->indicator(1).cycle.started);
    EXPECT_EQ(gse->indicator(1).cycle.direction, QStringLiteral("I"));
    EXPECT_EQ(gse->indicator(1).cycle.status, 1);

    s.set(sv.controlenul, false);
    EXPECT_TRUE(gse->badgeOk(QStringLiteral("B100"), 1, why));
    EXPECT_FALSE(gse->badgeOk(QStringLiteral("NOPE"), 1, why));
    // An unknown badge is refused with an empty reason, whereas an inactive one or one used too
    // recently gets a text. Callers cannot take an empty reason as approval.
    EXPECT_TRUE(why.isEmpty());
    EXPECT_FALSE(gse->badgeOk(QStringLiteral("B200"), 1, why));
    EXPECT_EQ(why, QStringLiteral("Badge niet actief"));
    EXPECT_FALSE(gse->badgeOk(QStringLiteral("B300"), 1, why)); // 10:14, 14 minutes after
    EXPECT_EQ(why, QStringLiteral("Badge interval"));
    // At 10:16 the last weighing is 16 minutes ago, past the interval of 15.
    now = now.addSecs(120);
    EXPECT_TRUE(gse->badgeOk(QStringLiteral("B300"), 1, why));

    // A refused badge start is logged; barriers not closed stop every start.
    gse->cyclus(2, QStringLiteral("BD1"), 2, QStringLiteral("U"), QStringLiteral("B200"));
    EXPECT_FALSE(gse->indicator(2).cycle.started);
    // Messages are numbered from 1, so messagecount is also the number of the latest one.
    EXPECT_EQ(gse->message(gse->messagecount).text, QStringLiteral("cyclus error"));
    s.set(sv.controlebarsclosed, true);
    gse->indicator(2).regs.barrier1Open = 10;
    gse->indicator(2).regs.barrier2Open = 11;
    // The pairs are address 02, function 01, byte count 02, then the data 00 and 04. The first
    // byte covers coils 1 to 8 and the second 9 to 16; bit 2 of the second is coil 11, so barrier
    // 2 reports open.
    gse->decodeCoils(2, QStringLiteral(":02010200040000")); // coil 11
    gse->cyclus(2, QStringLiteral("PB2"));
    // A good badge at the touch screen is held back just like the push button, so neither way in
    // gets round the barrier check.
    gse->cyclus(2, QStringLiteral("TS1"), 0, QStringLiteral("U"), QStringLiteral("B100"));
    EXPECT_FALSE(gse->indicator(2).cycle.started);
    gse->indicator(2).regs.barrier1Open = 0; // one barrier wired: not checked
    gse->cyclus(2, QStringLiteral("TS1"), 0, QStringLiteral("U"), QStringLiteral("B100"));
    EXPECT_TRUE(gse->indicator(2).cycle.started);
    EXPECT_EQ(gse->indicator(2).cycle.device, QStringLiteral("T"));
    EXPECT_TRUE(gse->badgeTouchScreen);

    gse->tsCyclus(3, QStringLiteral("TDSP"));
    EXPECT_EQ(gse->display(3).cycle.badge, QStringLiteral("999999"));
    gse->tsCyclus(3, QStringLiteral("BD1"), QStringLiteral("B100"));
    // A start on a display whose cycle is running is ignored, so B100 does not replace the badge
    // already there.
    EXPECT_EQ(gse->display(3).cycle.badge, QStringLiteral("999999")); // running: untouched

    s.set(sv.ataanvoer, 3);
    s.set(sv.aanttickets, 1);
    // The two settings differ on purpose: 1 takes its count from ataanvoer and 2 takes it from
    // aanttickets.
    EXPECT_EQ(Weighbridge::ticketsFor(1), 3);
    EXPECT_EQ(Weighbridge::ticketsFor(2), 1);
}

TEST_P(SiteTest, TruckTagsWithTrailers)
{
    // The type decides whether a tag is enough by itself: T waits for a trailer, V is complete at
    // once.
    add(schema::tarra, {{"tar_nrplaat", "1-ABC-123"}, {"tar_tag", "T0001"}, {"tar_type", "T"}});
    add(schema::tarra, {{"tar_nrplaat", "1-TRK-999"}, {"tar_tag", "V0002"}, {"tar_type", "V"}});
    add(schema::tarra_oplegger, {{"to_code", "OPL-7"}, {"to_tag", "O0007"}});
    auto& s = session::sysvar();
    s.set(sv.tagreader_timeout, 600);
    s.set(sv.tagreader_timeout_oplegger, 120);
    QString label;
    // The callback fires with the number of a label on the screen; only label 2 carries the tag
    // reader lines.
    gse->screenLabel = [&label](int n, const QString& t) {
        if (n == 2)
            label = t;
    };
    now = QDateTime(QDate(2026, 12, 29), QTime(8, 0));
    gse->addTag(1, QStringLiteral("T0001"));
    EXPECT_EQ(gse->tagInfo(1, 1, false), QString()); // a tractor alone
    now = now.addSecs(60);
    gse->addTag(1, QStringLiteral("O0007"));
    // The trailer came 60 seconds after the tractor, within its limit of 120. Slot 1 gives the
    // plate and slot 2 the trailer.
    EXPECT_EQ(gse->tagInfo(1, 1, false), QStringLiteral("1-ABC-123"));
    EXPECT_EQ(gse->tagInfo(1, 2, false), QStringLiteral("OPL-7"));
    gse->addTag(2, QStringLiteral("V0002"));
    // Reader 1 shows 08:00:00, the time of the tractor's tag, although its trailer followed at
    // 08:01:00.
    EXPECT_EQ(label,
              QStringLiteral("TagReader 1 : 1-ABC-123 + OPL-7 (08:00:00)\r\nTagReader 2 : 1-TRK-999 (08:01:00)"));
    // Passing true takes the plate off the reader, which is why the next call finds nothing. The
    // calls with false above left reader 1 filled.
    EXPECT_EQ(gse->tagInfo(2, 1, true), QStringLiteral("1-TRK-999"));
    EXPECT_EQ(gse->tagInfo(2, 1, false), QString());

    // A trailer too late wipes the reader; an unknown tag too.
    gse->addTag(3, QStringLiteral("T0001"));
    // 180 seconds is beyond the trailer limit of 120 but well within the 600 for the tag itself,
    // so it is the trailer limit that decides.
    now = now.addSecs(180);
    gse->addTag(3, QStringLiteral("O0007"));
    EXPECT_TRUE(gse->tagReader(3).plate.isEmpty());
    gse->addTag(1, QStringLiteral("ZZZ"));
    EXPECT_TRUE(gse->tagReader(1).plate.isEmpty());
}

TEST_P(SiteTest, WeightFilesBetweenServerAndClient)
{
    auto& s = session::sysvar();
    s.set(sv.weegnetwerk_weegbestand, true);
    s.set(sv.weegnetwerk_weegbestand_path, dir.path());
    gse->setRole(Weighbridge::Role::Server);
    gse->indicator(2).weightStatus = QStringLiteral("S");
    gse->writeWeight(2, 1234.6);
    // The weight is rounded to a whole number, 1234.6 to 1235, and the time comes from the
    // fixture's clock. Weight, time and status are separated by semicolons.
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("weegserver_2.txt"))),
              QStringLiteral("1235;29/12/2026 10:14:00;kg-"));
    // The weight file has to be the only one in the folder, so nothing that was used while writing
    // may stay behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files) == QStringList {QStringLiteral("weegserver_2.txt")});

    Weighbridge client(session.get());
    client.setRole(Weighbridge::Role::Client);
    client.fileRetryMs = 0;
    // The starting values differ from the expected ones, so each output is seen to be filled by
    // the call.
    double w = -1;
    QString status = QStringLiteral("x");
    bool online = false;
    EXPECT_TRUE(client.readWeight(2, w, status, online));
    EXPECT_EQ(w, 1235);
    EXPECT_EQ(status, QStringLiteral("kg-"));
    EXPECT_TRUE(online);
    gse->shutdown(2);
    // A shutdown does not remove the weight. The client still reads successfully, but gets 0, no
    // status and off-line.
    EXPECT_TRUE(client.readWeight(2, w, status, online));
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(status.isEmpty());
    EXPECT_FALSE(online);
    w = 7;
    EXPECT_FALSE(client.readWeight(4, w, status, online));
    // With no file for indicator 4 the call fails and leaves the caller's weight as it was.
    EXPECT_EQ(w, 7);
}

TEST_P(SiteTest, SharedTablesOfTheWeighingNetwork)
{
    gse->setRole(Weighbridge::Role::Server);
    gse->weightStatusFile = dir.filePath(QStringLiteral("gewicht.status"));
    gse->registerStatusFile = dir.filePath(QStringLiteral("register.status"));
    gse->writeWeight(1, 500);
    const QString first = readAll(gse->weightStatusFile);
    EXPECT_EQ(first.size(), 10);
    // The clock moves on so that a rewritten status file could show a new time. An equal file
    // means that the same weight again raised no signal.
    now = now.addSecs(1);
    gse->writeWeight(1, 500);
    EXPECT_EQ(readAll(gse->weightStatusFile), first);
    // A new row from the status writer keeps its weight.
    gse->writeStatus(3, QStringLiteral("kg-"), 812);
    auto ws = rows(*session, schema::weegserver);
    // One row for each indicator that has written: 1 through writeWeight() and 3 through
    // writeStatus().
    ASSERT_EQ(ws.size(), 2U);
    EXPECT_EQ(ws[1][schema::weegserver.ws_gewicht].toInt(), 812);
    EXPECT_TRUE(ws[1][schema::weegserver.ws_online]);

    // Register writes are mirrored; the same values again change nothing.
    gse->setCommand(QStringLiteral(":011000000002040007000A"), false, true);
    auto regs = rows(*session, schema::weeg_register);
    ASSERT_EQ(regs.size(), 2U);
    EXPECT_EQ(regs[0][schema::weeg_register.wr_register].toInt(), 1);
    EXPECT_EQ(regs[0][schema::weeg_register.wr_waarde_n].toInt(), 7);
    EXPECT_EQ(regs[1][schema::weeg_register.wr_waarde_n].toInt(), 10);
    // Mirroring comes on top of sending: the frame is queued for the indicator as well.
    EXPECT_EQ(gse->countCommands(1), 1);
    const QString signalled = readAll(gse->registerStatusFile);
    now = now.addSecs(5);
    gse->setCommand(QStringLiteral(":011000000002040007000A"), false, true);
    EXPECT_EQ(readAll(gse->registerStatusFile), signalled);

    // Coils published by the server are read by a client; commands of a client go to the server's table.
    gse->decodeCoils(1, QStringLiteral(":01010205800000"));
    // A session of its own stands for another workstation, so whatever the client finds has come
    // through the database. It is declared before the client that points to it.
    data::DataSession second(openDb());
    Weighbridge client(&second);
    client.setRole(Weighbridge::Role::Client);
    EXPECT_TRUE(client.getCoil(1, 1));
    EXPECT_TRUE(client.getCoil(1, 16));
    EXPECT_FALSE(client.getCoil(1, 2));
    EXPECT_FALSE(client.getCoil(1, 256));
    EXPECT_TRUE(client.setCommand(QStringLiteral(":0105"), false, true));
    // Nothing stays in the client's own queue. countCommands() still gives 1, because for a client
    // it counts the shared table.
    EXPECT_EQ(client.indicator(1).commands.count(), 0);
    EXPECT_EQ(client.countCommands(1), 1);
    EXPECT_EQ(rows(*session, schema::weeg_commando).size(), 1U);
}

// --- whole cycles on the simulated centre ---

class CycleTest : public SiteTest {
protected:
    // Modules 1 and 2 are the readers, 3 and 4 drive the two barriers and 5 the entry light. The
    // settings and the wiring are in place before the centre is built on them.
    void SetUp() override
    {
        SiteTest::SetUp();
        auto& s = session::sysvar();
        s.set(sv.timeoutpulse, 1);
        s.set(sv.timeouterrbadge, 2);
        s.set(sv.badgeoutbarrier1, 3);
        s.set(sv.badgeoutbarrier2, 4);
        s.set(sv.badgeoutlightsin, 5);
        // The two sides need each other: badge handling logs to the weighbridge, and the
        // weighbridge sends its badge commands through badge.
        badge.log = gse.get();
        gse->badges = &badge;
        gse->setRole(Weighbridge::Role::Server);
        IndicatorSettings& r = gse->indicator(1).regs;
        r.stable = 1;
        // Photocells on coils 2 and 3; the zeros mean not wired. With stable on coil 1, a test
        // steers the whole cycle through scale.coilsOn.
        r.photocells = {2, 3, 0, 0};
        r.zeroBand = 20;
        centre = std::make_unique<SimulatedCentre>(badge, *gse);
        centre->attachModules(bus, modules);
        centre->attachIndicator(1, line, scale);
        add(schema::badges, {{"bd_nr", "B100"}, {"bd_taal", "N"}, {"bd_toestand", 0}});
        add(schema::badges, {{"bd_nr", "B200"}, {"bd_taal", "N"}, {"bd_toestand", 1}});
    }

    // The weighing screen's part of a cycle: photocells clear, a stable weight, the weighing written.
    std::optional<double> runCycle()
    {
        // Each round takes at most one step, so the weight is taken at least one poll after the
        // photocells were clear. Ten rounds limit a cycle that never gets there, and the result is
        // then empty.
        for (int round = 0; round < 10; ++round) {
            centre->poll();
            Cycle& c = gse->indicator(1).cycle;
            if (c.started && c.status == 3 && gse->fotocells(1) == QLatin1String("0000"))
                c.status = 4;
            else if (c.started && c.status == 4 && gse->stable(1)) {
                // The cycle is ended before the barrier command, so the next badge can start a new
                // one. A truck that came in (I) leaves over barrier 2, any other over barrier 1.
                c.started = false;
                badge.commandShell(QStringLiteral("LIGR"), 0);
                badge.commandShell(c.direction == QLatin1String("I") ? QStringLiteral("OSL2") : QStringLiteral("OSL1"),
                                   0);
                return gse->indicator(1).weight;
            }
        }
        return std::nullopt;
    }

    BadgeCom badge;
    PtyDevice bus, line;
    SimulatedModules modules;
    SimulatedIndicator scale;
    std::unique_ptr<SimulatedCentre> centre;
};

TEST_P(CycleTest, BadgesAtTheReaderOpenTheBarrierOrAreRefused)
{
    scale.weight = 14000;
    modules.presented[1] = QStringLiteral("B100");
    centre->poll(); // the reader answers with the badge
    EXPECT_TRUE(gse->indicator(1).cycle.started);
    EXPECT_EQ(gse->indicator(1).cycle.device, QStringLiteral("B1"));
    // The start only queues frames for the modules; these polls carry them out over the bus before
    // the test looks at what was received.
    centre->poll();
    centre->poll();
    centre->poll();
    EXPECT_TRUE(modules.received.contains("*01A64\r"));
    EXPECT_TRUE(modules.received.contains("*03O000105,B1105\r")); // barrier 1 open, pulse 05
    EXPECT_EQ(modules.outputs[5][QStringLiteral("002")], QStringLiteral("99")); // entry light red
    EXPECT_EQ(badge.module(1).request.code, QStringLiteral("CLR"));

    // A fresh cycle stands in for a finished weighing. A cycle still running would hide whether
    // B200 was refused on its own account.
    gse->indicator(1).cycle = Cycle {};
    modules.presented[2] = QStringLiteral("B200");
    centre->poll();
    centre->poll();
    centre->poll();
    EXPECT_FALSE(gse->indicator(1).cycle.started);
    EXPECT_TRUE(modules.received.contains("*02A60\r"));
    EXPECT_EQ(modules.display[2], QStringLiteral("Badge niet actief"));
    modules.presented[2] = QStringLiteral("UNKNOWN");
    for (int i = 0; i < 3; ++i)
        centre->poll();
    // The driver gets a text for an unknown badge too, although badgeOk() gives no reason for it.
    EXPECT_EQ(modules.display[2], QStringLiteral("Badge onbekend"));
}

TEST_P(CycleTest, ASilentOrGarbledModuleIsRetriedThenOffLine)
{
    badge.commandShell(QStringLiteral("OSL1"), 0);
    modules.garble << 3;
    centre->poll();
    EXPECT_TRUE(centre->faults.contains(QStringLiteral("Module 3: onleesbaar antwoord")));
    centre->poll(); // the retry goes out again and is answered
    // One unreadable answer costs one repeat: the same frame went out twice, and since the second
    // was answered, module 3 stays on line.
    EXPECT_EQ(modules.received.count("*03O000105,B1105\r"), 2);
    EXPECT_FALSE(badge.module(3).offLine);

    modules.silent << 4;
    badge.commandShell(QStringLiteral("OSL2"), 0);
    centre->poll();
    // A single unanswered frame is not enough; the module goes off-line only when the repeat is
    // not answered either.
    EXPECT_FALSE(badge.module(4).offLine);
    centre->poll();
    EXPECT_EQ(modules.received.count("*04O000105,B1105\r"), 2);
    EXPECT_TRUE(badge.module(4).offLine);
    EXPECT_TRUE(centre->faults.contains(QStringLiteral("Module 4 off-line")));
    // Frames for it are no longer queued, and the others go on.
    badge.commandShell(QStringLiteral("OSL2"), 0);
    EXPECT_EQ(badge.countCommands(4), 0);
    badge.commandShell(QStringLiteral("OSL1"), 0);
    centre->poll();
    // Two frames from the garbled round and one new one make three, so the off-line module 4 does
    // not hold up module 3.
    EXPECT_EQ(modules.received.count("*03O000105,B1105\r"), 3);

    // An indicator that stops answering goes off-line and is shown off-line to the clients.
    scale.silent = true;
    centre->poll();
    centre->poll();
    EXPECT_TRUE(gse->indicator(1).offLine);
    EXPECT_TRUE(centre->faults.contains(QStringLiteral("Aanduider 1 off-line")));
}

TEST_P(CycleTest, ATruckInAndOutGivesItsNetWeightTicketAndSharedRows)
{
    // In: loaded, with its badge at the entry reader.
    scale.weight = 32480;
    // Coil 2 is the first photocell and coil 1, for stable, is off, so the cycle can get no
    // further than status 3.
    scale.coilsOn = {2}; // the truck still stands in the photocell
    modules.presented[1] = QStringLiteral("B100");
    centre->poll();
    ASSERT_TRUE(gse->indicator(1).cycle.started);
    centre->poll();
    EXPECT_EQ(gse->indicator(1).cycle.status, 3); // waiting for the photocells
    scale.coilsOn = {1}; // clear and stable
    const auto gross = runCycle();
    ASSERT_TRUE(gross);
    EXPECT_EQ(*gross, 32480);

    // Out: empty, at the exit reader.
    scale.weight = 12310;
    modules.presented[2] = QStringLiteral("B100");
    centre->poll();
    // The exit reader turns the direction round, and with it the barrier that runCycle() opens at
    // the end.
    EXPECT_EQ(gse->indicator(1).cycle.direction, QStringLiteral("U"));
    const auto tare = runCycle();
    ASSERT_TRUE(tare);
    EXPECT_EQ(*tare, 12310);

    // No serial printer is passed, as the decoder below sends the ticket to LPT1. That way the
    // text ends up in files in the folder, where it can be compared.
    TicketPrinter printer(gse.get(), nullptr);
    printer.folder = dir.path();
    printer.decoder = [](const QString&, const QString&, const QString&, const Weighing& wg) {
        return DecodedTicket {QStringLiteral("Bruto %1\r\nTarra %2\r\nNetto %3\r\n")
                                  .arg(wg.value(QStringLiteral("wg_bruto")).number().toInt())
                                  .arg(wg.value(QStringLiteral("wg_tarra")).number().toInt())
                                  .arg(wg.value(QStringLiteral("wg_netto")).number().toInt()),
                              QStringLiteral("LPT1"), QString(), 0};
    };
    const Weighing wg {{QStringLiteral("wg_bruto"), Value(static_cast<long long>(*gross))},
                       {QStringLiteral("wg_tarra"), Value(static_cast<long long>(*tare))},
                       {QStringLiteral("wg_netto"), Value(static_cast<long long>(*gross - *tare))}};
    EXPECT_TRUE(printer.printTicket(QStringLiteral("TICKET"), QStringLiteral("P1"), QStringLiteral("1"), 1, wg, 1));
    const QString ticket = readAll(dir.filePath(QStringLiteral("ticket.prn")));
    // 32480 in and 12310 out leave 20170 net.
    EXPECT_EQ(ticket, QStringLiteral("Bruto 32480\r\nTarra 12310\r\nNetto 20170\r\n"));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("LPT1.dos"))), ticket);
    EXPECT_TRUE(printer.TicketOK);

    // The second workstation sees the last weight and the coils in the shared table.
    data::DataSession second(openDb());
    const auto ws = rows(second, schema::weegserver);
    // Both weighings used indicator 1, and its row is updated in place, so there is one row and it
    // holds the last weight.
    ASSERT_EQ(ws.size(), 1U);
    EXPECT_EQ(ws[0][schema::weegserver.ws_gewicht].toInt(), 12310);
    EXPECT_TRUE(ws[0][schema::weegserver.ws_online]);
    Weighbridge client(&second);
    client.setRole(Weighbridge::Role::Client);
    // The coils are those of the last poll: 1 for stable is on, 2 for the photocell is off.
    EXPECT_TRUE(client.getCoil(1, 1));
    EXPECT_FALSE(client.getCoil(1, 2));
    // The barrier that lets the truck off was opened at the end of each weighing.
    EXPECT_TRUE(modules.received.contains("*04O000105,B1105\r"));
}

// Runs each test once for every engine that engines() returns. CycleTest needs a line of its own,
// since a derived fixture does not take over the instantiation of its base.
INSTANTIATE_TEST_SUITE_P(Engines, SiteTest, ::testing::ValuesIn(engines()));
INSTANTIATE_TEST_SUITE_P(Engines, CycleTest, ::testing::ValuesIn(engines()));

} // namespace
} // namespace orv::test
