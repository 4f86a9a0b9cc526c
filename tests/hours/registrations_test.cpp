/*
 * Tests the hours from badge to report: the notation of totals, the terminal where workers start
 * and stop projects, the cumulation of old registrations and the printed lists. The tests on a
 * dossier add rows through the fixture, run the function and compare either the stored rows, read
 * back in record order, or the cursor it returns. Times depend on the fixture's clock, so a
 * terminal test sets the clock before each read, start or stop whose time matters. Those suites
 * run once for each dossier engine.
 */
#include "hours/cumulation.h"
#include "hours/lists.h"
#include "hours/registrations.h"

#include "hoursfixture.h"
#include "platform/base/error.h"
#include "routines/dates.h"
#include "session/app.h"

#include <QStringList>
#include <map>

using namespace orv;
using namespace orv::hours;
using orv::schema::f_rgpx;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(Totals, HoursGetFourDigitsTheSignStaysInFrontAndTheMinutesNeverChange)
{
    // The hours take four places including the sign, so "-00:20" becomes "-000:20" and not
    // "-0000:20".
    const std::pair<const char*, const char*> cases[] = {
        {"12:5", "0012:05"},    {"125:05", "0125:05"}, {"-00:20", "-000:20"},
        {"0125:05", "0125:05"}, {" 8:30", "0008:30"},  {"08:00", "0008:00"},
    };
    for (const auto& [typed, shown] : cases) {
        EXPECT_EQ(normaliseTotal(S(typed)), S(shown)) << typed;
        // The value in minutes is compared only where two minute digits were typed; "12:5" is left
        // out because its minutes gain a digit.
        if (S(typed).section(QLatin1Char(':'), 1).size() == 2)
            EXPECT_EQ(routines::Uur2Min(normaliseTotal(S(typed))), routines::Uur2Min(S(typed))) << typed;
        // Normalising a normalised total must change nothing, so a stored total can pass through
        // again.
        EXPECT_EQ(normaliseTotal(normaliseTotal(S(typed))), S(shown)) << typed;
    }
}

TEST(Totals, OnlyADurationIsATotal)
{
    // No value means the text is refused, which differs from an empty total: "" is accepted and
    // stays empty. Refused are minutes past 59, five hour digits, a missing colon and a second
    // colon.
    const std::pair<const char*, std::optional<const char*>> cases[] = {
        {"125:05", "0125:05"},   {"-00:20", "-000:20"},   {"", ""},
        {"12:75", std::nullopt}, {"abc", std::nullopt},   {"12345:00", std::nullopt},
        {"12", std::nullopt},    {"1:2:3", std::nullopt},
    };
    for (const auto& [typed, total] : cases) {
        const std::optional<QString> got = parseTotal(S(typed));
        // Asserted, not expected, because the value is dereferenced below.
        ASSERT_EQ(got.has_value(), total.has_value()) << typed;
        if (total)
            EXPECT_EQ(*got, S(*total)) << typed;
    }
}

class Terminal : public test::HoursTest {
protected:
    // Of the four projects just two can be started, and only Badkamer has a module. The record
    // order, Keuken before Badkamer, is the reverse of the name order in which the terminal must
    // offer them.
    void SetUp() override
    {
        HoursTest::SetUp();
        worker(S("JAN"), S("JANSSENS JAN"), S("000042"), "32.50");
        worker(S("PIET"), S("PEETERS PIET"), S("000043"), "28.00");
        project(S("00000001"), S("Keuken"), 2, S("VDB"));
        project(S("00000002"), S("Badkamer"), 2, S("MAES"));
        project(S("00000003"), S(""), 2); // no short name: never offered
        project(S("00000004"), S("Archief"), 9); // not active
        module(S("00000002"), S("M1"), S("Tegels"));
    }
    // The terminal works in the program's data session, where the routines reach its areas by alias.
    TerminalDay day() { return TerminalDay(session::app().data(), TerminalSettings {1, S("WERK")}); }
    // The worker's registrations in record order, so index 0 is the oldest row and back() the
    // newest.
    std::vector<data::Record> of(const char* worker)
    {
        std::vector<data::Record> out;
        for (const auto& r : rows(f_rgpx))
            if (r[f_rgpx.rg_wkn] == S(worker))
                out.push_back(r);
        return out;
    }
};

// A read is the opening of a day with a badge. The second read uses a new TerminalDay, so it can
// know of the first only from the stored rows.
TEST_P(Terminal, TheFirstReadOfTheDayRecordsPresenceOnceAndAnUnknownBadgeNothing)
{
    at("07:55");
    TerminalDay d = day();
    EXPECT_FALSE(d.open(S("999")));
    EXPECT_TRUE(rows(f_rgpx).empty());
    ASSERT_TRUE(d.open(S("42")));
    EXPECT_EQ(d.name(), S("JANSSENS JAN"));
    // Later than the first read, so that a wrongly written second row or a moved begin time would
    // show; 07:55 must stay.
    at("08:02");
    ASSERT_TRUE(day().open(S("000042")));
    const auto r = of("JAN");
    ASSERT_EQ(r.size(), 1U);
    // Numbers go up by 20 within a worker's day: 000020 for this first row, then 000040 and 000060
    // in the tests below.
    EXPECT_EQ(r[0][f_rgpx.rg_cod], S("000020"));
    EXPECT_EQ(r[0][f_rgpx.rg_bw], S("07:55"));
    // A row without a project is the attendance itself. It carries no cost, although the worker
    // has an hourly cost of 32.50.
    EXPECT_EQ(r[0][f_rgpx.rg_pj], QString());
    EXPECT_EQ(r[0][f_rgpx.rg_us], S("NORM"));
    EXPECT_EQ(r[0][f_rgpx.rg_werk], S("WERK"));
    EXPECT_EQ(r[0][f_rgpx.rg_kpu], Decimal(0));

    // Active projects with a short name, in short-name order, with the customer's short code.
    ASSERT_EQ(d.startCount(), 2);
    // The caption is the short name, a slash and the customer's short code; Badkamer sorts before
    // Keuken although its project was added later.
    EXPECT_EQ(d.starts()[0].caption, S("Badkamer/MAES"));
    EXPECT_EQ(d.starts()[1].project, S("00000001"));
}

TEST_P(Terminal, AStartIsNumberedAfterTheAttendanceAndAStopWithinAMinuteFreesTheNumber)
{
    day().open(S("43")); // another worker's rows do not count
    at("10:15");
    TerminalDay d = day();
    ASSERT_TRUE(d.open(S("42")));
    ASSERT_TRUE(d.start(S("00000001"), {}));
    EXPECT_EQ(d.openProjects(), 1);
    EXPECT_EQ(d.stops()[0].caption, S("Keuken/VDB"));
    EXPECT_EQ(d.startCount(), 1); // the open project is not offered to start
    // One minute after the start counts as a mistaken start: the stop deletes the row instead of
    // closing it, and the next start gets 000040 again.
    at("10:16");
    EXPECT_TRUE(d.stop(S("00000001")));
    EXPECT_EQ(of("JAN").size(), 1U); // deleted
    EXPECT_TRUE(d.start(S("00000001"), {}));
    auto r = of("JAN");
    ASSERT_EQ(r.size(), 2U);
    EXPECT_EQ(r[1][f_rgpx.rg_cod], S("000040"));
    // A project row takes the worker's hourly cost at the start, unlike the attendance.
    EXPECT_EQ(r[1][f_rgpx.rg_kpu], Decimal::of("32.50"));
    EXPECT_EQ(r[1][f_rgpx.rg_bw], S("10:16"));
    EXPECT_EQ(r[1][f_rgpx.rg_ew], QString());

    // One open project is the most: the next start is refused and writes nothing.
    EXPECT_FALSE(d.canStart());
    EXPECT_EQ(d.tooManyMessage(), S("Er mogen maximaal 1 project(en) openstaan !!"));
    EXPECT_FALSE(d.start(S("00000002"), S("M1")));
    EXPECT_EQ(of("JAN").size(), 2U);

    // Two minutes after the second start, so this stop closes the row and stores its 00:02.
    at("10:18");
    EXPECT_TRUE(d.stop(S("00000001")));
    EXPECT_FALSE(d.stop(S("00000001"))); // no longer open: nothing written
    r = of("JAN");
    EXPECT_EQ(r[1][f_rgpx.rg_ew], S("10:18"));
    EXPECT_EQ(r[1][f_rgpx.rg_werktijd], S("00:02"));
    EXPECT_EQ(d.openProjects(), 0);
}

TEST_P(Terminal, TheMiddayPauseIsTakenOnlyAcrossHalfPastTwelve)
{
    struct Case {
        const char *begin, *end, *pause;
    };
    // The end must lie past 12:30, as 12:30 itself takes no pause. The begin counts too: from
    // 12:00 to 17:00 no pause is taken, although 12:30 lies between.
    const Case cases[] = {{"11:50", "12:31", "00:30"}, {"11:50", "12:30", ""}, {"12:00", "17:00", ""}};
    for (const Case& c : cases) {
        // The clock goes back for each case while the rows of earlier cases stay, which is why the
        // newest row is looked at below.
        at(c.begin);
        TerminalDay d = day();
        ASSERT_TRUE(d.open(S("42")));
        ASSERT_TRUE(d.start(S("00000001"), {}));
        at(c.end);
        ASSERT_TRUE(d.stop(S("00000001")));
        const auto r = of("JAN");
        EXPECT_EQ(r.back()[f_rgpx.rg_pauze], S(c.pause)) << c.begin << "-" << c.end;
    }
}

TEST_P(Terminal, TheEndOfTheDayClosesTodaysRowsOnlyAndALaterReadBeginsAgain)
{
    registration(S("JAN"), monday().addDays(-1), S("00000001"), {}, S("08:00"), {}); // yesterday, never stopped
    at("07:30");
    TerminalDay d = day();
    ASSERT_TRUE(d.open(S("42")));
    EXPECT_EQ(d.openProjects(), 0); // yesterday's row is neither shown nor stoppable
    EXPECT_FALSE(d.stop(S("00000001")));
    d.start(S("00000002"), S("M1"));
    at("16:45");
    // Closes every row of today that is still open, here the attendance and the project, without a
    // stop for each.
    d.endOfDay();
    auto r = of("JAN");
    ASSERT_EQ(r.size(), 3U);
    // Yesterday's row stays open: its end is not known today, and 16:45 would be a wrong one.
    EXPECT_EQ(r[0][f_rgpx.rg_ew], QString());
    EXPECT_EQ(r[1][f_rgpx.rg_ew], S("16:45"));
    EXPECT_EQ(r[1][f_rgpx.rg_pauze], S("00:30"));
    // From 07:30 to 16:45 is 09:15, less the pause of 00:30.
    EXPECT_EQ(r[1][f_rgpx.rg_tottijd], S("08:45"));
    EXPECT_EQ(r[2][f_rgpx.rg_mod], S("M1"));
    EXPECT_EQ(r[2][f_rgpx.rg_ew], S("16:45"));

    at("18:00");
    ASSERT_TRUE(day().open(S("42")));
    r = of("JAN");
    ASSERT_EQ(r.size(), 4U);
    // The earlier attendance is closed, so this read writes a new one, numbered after 000020 and
    // 000040.
    EXPECT_EQ(r[3][f_rgpx.rg_cod], S("000060"));
}

TEST_P(Terminal, OnlyTheFirstTwentyFourStartableProjectsAreOfferedAndModulesComeInRecordOrder)
{
    // Gives the projects 10 to 39 the names P59 down to P30, so that name order is the reverse of
    // number order and a list in the wrong order is noticed.
    for (int i = 10; i < 40; ++i)
        project(QStringLiteral("000000%1").arg(i), QStringLiteral("P%1").arg(69 - i));
    TerminalDay d = day();
    ASSERT_TRUE(d.open(S("42")));
    EXPECT_EQ(d.startCount(), TerminalDay::startButtons);
    EXPECT_EQ(d.starts()[0].caption, S("Badkamer/MAES"));
    EXPECT_EQ(d.starts()[2].caption, S("P30/"));
    // Badkamer and Keuken take the first two places, so the last of the 24 is the 22nd P name,
    // counted from P30: P51. The slash stays when the project has no customer.
    EXPECT_EQ(d.starts()[23].caption, S("P51/"));

    // Z9 is added before A1, so sorting by code or by name would swap them.
    module(S("00000001"), S("Z9"), S("Laatste"));
    module(S("00000001"), S("A1"), S("Eerste"));
    const auto modules = modulesOf(s(), S("00000001"));
    ASSERT_EQ(modules.size(), 2U);
    EXPECT_EQ(modules[0].code, S("Z9"));
    EXPECT_EQ(modules[1].name, S("Eerste"));
    EXPECT_TRUE(modulesOf(s(), S("00000004")).empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, Terminal, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

class Cumulation : public test::HoursTest { };

// The rows cover what a run must tell apart: closed project rows to merge, open ones to count as
// skipped, and attendance and later rows to pass over without counting.
TEST_P(Cumulation, TimeIsSummedAndTheCostWeightedPerProjectModuleAndWorker)
{
    const QDate d = monday();
    registration(S("JAN"), d, S("P1"), S("M1"), S("08:00"), S("10:00"), {}, "30.00");
    registration(S("JAN"), d.addDays(1), S("P1"), S("M1"), S("08:00"), S("09:00"), {}, "45.00");
    registration(S("JAN"), d, S("P1"), S("M2"), S("10:00"), S("11:00"), {}, "30.00");
    registration(S("JAN"), d, S("P1"), S("M1"), S("11:00"), {}, {}, "30.00"); // never closed
    // Still open, but its durations were recomputed to nothing (as the consultation does when the end is emptied).
    registration(S("JAN"), d, S("P1"), S("M1"), S("13:00"), {}, {}, "30.00");
    // Sets the row just added, on which the area still stands. With a time of 00:00 instead of an
    // empty one it must still be skipped, as its end is empty.
    s().select(f_rgpx).set(f_rgpx.rg_werktijd, S("00:00"));
    registration(S("JAN"), d, {}, {}, S("07:30"), S("17:00")); // attendance
    registration(S("JAN"), d.addDays(3), S("P1"), S("M1"), S("08:00"), S("09:00"), {}, "99.00"); // later
    // The date is the last day included: Wednesday here, so the row of Thursday waits for the
    // second run.
    const CumulationRun run = cumulate(s(), d.addDays(2));
    EXPECT_EQ(run.merged, 3);
    EXPECT_EQ(run.skipped, 2);
    EXPECT_EQ(skippedMessage(run), S("Er werden 2 ongeldige registraties overgeslaan !! Druk ENTER voor vervolg."));
    EXPECT_EQ(heldMessage(run), QString());

    std::map<QString, data::Record> sums;
    int others = 0;
    for (const auto& r : rows(f_rgpx)) {
        if (r[f_rgpx.rg_cumm] == S("J"))
            sums[r[f_rgpx.rg_mod]] = r;
        else
            ++others;
    }
    EXPECT_EQ(others, 4); // the open rows, the attendance and the later row stay
    ASSERT_EQ(sums.size(), 2U);
    EXPECT_EQ(sums[S("M1")][f_rgpx.rg_werktijd], S("03:00"));
    // Weighted by minutes: (120 x 30 + 60 x 45) / 180 = 35.00, where a plain average would give
    // 37.50.
    EXPECT_EQ(sums[S("M1")][f_rgpx.rg_kpu], Decimal::of("35.00"));
    // A cumulated row stands for several days, so it has neither a date nor a number.
    EXPECT_EQ(sums[S("M1")][f_rgpx.rg_dat], QDate());
    EXPECT_EQ(sums[S("M1")][f_rgpx.rg_cod], QString());
    EXPECT_EQ(sums[S("M2")][f_rgpx.rg_werktijd], S("01:00"));

    // A second run merges only what is new, into the same cumulated rows.
    const CumulationRun again = cumulate(s(), d.addDays(3));
    EXPECT_EQ(again.merged, 1);
    int cumulated = 0;
    for (const auto& r : rows(f_rgpx))
        if (r[f_rgpx.rg_cumm] == S("J") && r[f_rgpx.rg_mod] == S("M1")) {
            ++cumulated;
            EXPECT_EQ(r[f_rgpx.rg_werktijd], S("04:00"));
            EXPECT_EQ(r[f_rgpx.rg_kpu], Decimal::of("51.00")); // (180 x 35 + 60 x 99) / 240
        }
    EXPECT_EQ(cumulated, 1);
}

// Guards the weighting against a division by zero and against a cost that no time stands behind.
// The cumulated row starts at 00:00 and 20.00; after an hour at 10.00 only that 10.00 may count.
TEST_P(Cumulation, AZeroTimeOnEitherSideLeavesTheOtherSidesCost)
{
    auto& rg = s().select(f_rgpx);
    rg.append();
    rg.set(f_rgpx.rg_cumm, S("J"));
    rg.set(f_rgpx.rg_pj, S("P1"));
    rg.set(f_rgpx.rg_wkn, S("JAN"));
    rg.set(f_rgpx.rg_werktijd, S("00:00"));
    rg.set(f_rgpx.rg_kpu, Decimal::of("20.00"));
    registration(S("JAN"), monday(), S("P1"), {}, S("08:00"), S("09:00"), {}, "10.00");
    // Begin and end are equal, so this row is closed but without time. It is merged and removed,
    // and its 50.00 must not touch the cost.
    registration(S("JAN"), monday(), S("P1"), {}, S("09:00"), S("09:00"), {}, "50.00");
    cumulate(s(), monday());
    const auto r = rows(f_rgpx);
    ASSERT_EQ(r.size(), 1U);
    EXPECT_EQ(r[0][f_rgpx.rg_werktijd], S("01:00"));
    EXPECT_EQ(r[0][f_rgpx.rg_kpu], Decimal::of("10.00"));
}

// A row another workstation holds, or the cumulated row it would go into, is left for the next run and
// named in the report; the others are merged; nothing of it is counted twice.
TEST_P(Cumulation, RowsHeldElsewhereAreReportedAndLeft)
{
    registration(S("JAN"), monday(), S("P1"), {}, S("08:00"), S("09:00"), {}, "10.00");
    registration(S("PIET"), monday(), S("P1"), S("M1"), S("08:00"), S("10:00"), {}, "10.00");
    // A second opening of the dossier plays the other workstation, whose locks the run must
    // respect.
    data::DataSession other(dossier->openAgain());
    auto& held = other.select(f_rgpx);
    // The first record is JAN's, so PIET's is the one that can be merged.
    held.goTop();
    ASSERT_TRUE(held.tryLock());
    const CumulationRun run = cumulate(s(), monday());
    EXPECT_EQ(run.merged, 1);
    // The row is named by worker, date and project; the module is added only when there is one, as
    // for PIET below.
    EXPECT_EQ(heldMessage(run), S("In gebruik op een andere werkpost, niet gecumuleerd:\nJAN 04/01/2027 project P1"));
    held.unlock();

    // Now the cumulated row of PIET is held while a new registration would go into it.
    registration(S("PIET"), monday().addDays(1), S("P1"), S("M1"), S("08:00"), S("09:00"), {}, "10.00");
    // Moves to PIET's cumulated row, the only one at this point, as JAN's registration was left
    // alone in the first run.
    for (held.goTop(); !held.eof() && held[f_rgpx.rg_cumm] != S("J"); held.skip()) { }
    ASSERT_TRUE(held.tryLock());
    const CumulationRun second = cumulate(s(), monday().addDays(1));
    EXPECT_EQ(second.merged, 1); // JAN's row
    // Named is the registration that could not be merged, with its own date of 5 January, not the
    // held cumulated row, which has none.
    EXPECT_EQ(heldMessage(second),
              S("In gebruik op een andere werkpost, niet gecumuleerd:\nPIET 05/01/2027 project P1 module M1"));
    held.unlock();

    // With the lock gone, the row left behind is merged like any other; JAN's is already in and
    // does not count again.
    EXPECT_EQ(cumulate(s(), monday().addDays(1)).merged, 1);
    std::map<QString, QString> totals;
    for (const auto& r : rows(f_rgpx)) {
        EXPECT_EQ(r[f_rgpx.rg_cumm], S("J"));
        totals[r[f_rgpx.rg_wkn]] = r[f_rgpx.rg_werktijd];
    }
    // PIET has 2 hours from the first run and 1 from the last; more would mean that a row was
    // counted twice.
    EXPECT_EQ(totals, (std::map<QString, QString> {{S("JAN"), S("01:00")}, {S("PIET"), S("03:00")}}));
}

// Raising a cumulated row and deleting the merged row go together: whichever write fails, the table is as
// before the run (no time counted twice at the next run) and the row is not left locked.
TEST_P(Cumulation, AFailingWriteUndoesThatMergeWhole)
{
    // The cumulated row is there beforehand, so that the merge consists of raising it and deleting
    // the registration.
    auto& rg = s().select(f_rgpx);
    rg.append();
    rg.set(f_rgpx.rg_cumm, S("J"));
    rg.set(f_rgpx.rg_pj, S("P1"));
    rg.set(f_rgpx.rg_wkn, S("JAN"));
    rg.set(f_rgpx.rg_werktijd, S("01:00"));
    rg.set(f_rgpx.rg_kpu, Decimal::of("10.00"));
    registration(S("JAN"), monday(), S("P1"), {}, S("08:00"), S("09:00"), {}, "30.00");
    const auto before = rows(f_rgpx);
    // Reduces the rows to the mark, module, time and cost as text, so that two states can be
    // compared at once.
    auto state = [](const std::vector<data::Record>& rs) {
        QStringList out;
        for (const auto& r : rs)
            out << r[f_rgpx.rg_cumm] + r[f_rgpx.rg_mod] + QLatin1Char(' ') + r[f_rgpx.rg_werktijd] + QLatin1Char(' ')
                    + Decimal(r[f_rgpx.rg_kpu]).toString(2);
        return out;
    };
    int n = 1;
    // Fails the first write, then the second, and so on, until a run gets through without an
    // error. Each round needs the table as it was at the start, which the comparison after the
    // catch proves.
    for (;; ++n) {
        int writes = 0;
        try {
            cumulate(s(), monday(), [&] {
                if (++writes == n)
                    throw Error(ErrorKind::Io, QStringLiteral("schijf vol"));
            });
            break;
        } catch (const Error&) { }
        EXPECT_EQ(state(rows(f_rgpx)), state(before)) << "write " << n;
        // The locks are tried from another opening, as the session that ran the merge could not
        // show whether it still holds one.
        data::DataSession other(dossier->openAgain());
        auto& probe = other.select(f_rgpx);
        for (probe.goTop(); !probe.eof(); probe.skip()) {
            EXPECT_TRUE(probe.tryLock()) << "write " << n;
            probe.unlock();
        }
        // Stops the loop if the run should go on failing at every n.
        ASSERT_LT(n, 10);
    }
    // The run makes two writes, so a failure planned for the third never comes.
    EXPECT_EQ(n, 3); // the raise and the delete failed in turn
    // One hour at 10.00 and one at 30.00 give two hours at 20.00.
    EXPECT_EQ(state(rows(f_rgpx)), QStringList {S("J 02:00 20.00")});
}

INSTANTIATE_TEST_SUITE_P(Engines, Cumulation, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

class Lists : public test::HoursTest {
protected:
    void SetUp() override
    {
        HoursTest::SetUp();
        worker(S("JAN"), S("JANSSENS JAN"), S("42"), "30");
        // Left on the Sunday before, yet has a registration on Monday: the lists must leave him
        // out by his leaving date, not for want of rows.
        worker(S("OUD"), S("OUDE WERKNEMER"), S("44"), "30", monday().addDays(-1));
        // Leaves on Wednesday, so on Monday he still belongs in the lists.
        worker(S("WEG"), S("VERTREKT"), S("45"), "30", monday().addDays(2));
        const QDate mon = monday();
        registration(S("JAN"), mon, {}, {}, S("07:52"), S("16:38"), S("00:30"));
        registration(S("JAN"), mon.addDays(3), {}, {}, S("08:00"), S("12:00"));
        registration(S("JAN"), mon.addDays(2), S("P1"), {}, S("08:00"), S("12:00")); // project only
        registration(S("OUD"), mon, {}, {}, S("08:00"), S("12:00"));
        registration(S("WEG"), mon, {}, {}, S("08:00"), S("12:00"));
        // The stored durations are not what the list prints.
        auto& rg = s().select(f_rgpx);
        // The first record is JAN's Monday; the hours list must compute its 08:00 from begin, end
        // and pause, and not show this 99:99.
        rg.goTop();
        rg.set(f_rgpx.rg_tottijd, S("99:99"));
    }
    // One line of text per row, walked from the top. Dates become weekday names and numbers get
    // two decimals; an empty field still adds its separating blank, which is why some expected
    // lines end in blanks.
    static QStringList lines(data::Cursor& c, const QStringList& fields)
    {
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip()) {
            QStringList parts;
            for (const QString& f : fields) {
                const Value& v = c.value(f);
                if (v.type() == ValueType::Date)
                    parts << v.date().toString(QStringLiteral("ddd"));
                else if (v.type() == ValueType::Number)
                    parts << v.number().toString(2);
                else
                    parts << v.text();
            }
            out << parts.join(QLatin1Char(' '));
        }
        return out;
    }
};

TEST_P(Lists, TheHoursListFillsTheDaysBetweenAttendancesAndLeavesOutThoseWhoLeftBefore)
{
    // JAN's attendances are on Monday and Thursday, so Tuesday and Wednesday are filled in without
    // times; Wednesday's project row is no attendance. Nothing is filled after the last
    // attendance, so Friday to Sunday are missing.
    auto c = hoursList(s(), {{}, monday(), monday().addDays(6)});
    const QStringList fields {S("rg_dat"), S("rg_wkn"), S("pn_naam"), S("rg_tottijd"), S("rg_werktijd")};
    EXPECT_EQ(
        lines(*c, fields),
        (QStringList {S("Mon JAN JANSSENS JAN 08:00 08:16"), S("Tue JAN JANSSENS JAN  "), S("Wed JAN JANSSENS JAN  "),
                      S("Thu JAN JANSSENS JAN 04:00 04:00"), S("Mon WEG VERTREKT 04:00 04:00")}));
    auto one = hoursList(s(), {S("WEG"), monday(), monday()});
    EXPECT_EQ(one->count(), 1);
}

TEST_P(Lists, DaysNotWorkedAreWeekdaysWithoutAnyRegistration)
{
    // Runs to Monday the 11th, so the weekend falls inside and must not be listed. Wednesday is
    // missing as well: a row on a project alone counts as worked.
    auto c = daysNotWorked(s(), {S("JAN"), monday(), monday().addDays(7)});
    EXPECT_EQ(lines(*c, {S("rg_dat"), S("rg_wkn"), S("pn_naam")}),
              (QStringList {S("Tue JAN JANSSENS JAN"), S("Fri JAN JANSSENS JAN"), S("Mon JAN JANSSENS JAN")}));
    auto all = daysNotWorked(s(), {{}, monday(), monday()});
    EXPECT_EQ(all->count(), 0); // OUD left before; the others worked on Monday
}

TEST_P(Lists, ThePostCalculationListsMaterialBeforeHoursPerModule)
{
    project(S("P1"), S("Keuken"));
    module(S("P1"), S("M1"), S("Ruwbouw"));
    auto& mv = s().select(schema::f_mvpx);
    mv.append();
    mv.set(schema::f_mvpx.mv_pj, S("P1"));
    mv.set(schema::f_mvpx.mv_mod, S("M1"));
    // Dated after the hours of the module, so a list ordered by date would put the material last.
    mv.set(schema::f_mvpx.mv_dat, monday().addDays(5));
    mv.set(schema::f_mvpx.mv_grc, S("EL"));
    mv.set(schema::f_mvpx.mv_art, S("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    mv.set(schema::f_mvpx.mv_aant, Decimal(3));
    mv.set(schema::f_mvpx.mv_kp, Decimal::of("4.25"));
    registration(S("JAN"), monday(), S("P1"), S("M1"), S("08:00"), S("10:30"), {}, "30.00");
    // Neither this worker nor this module exists: the row must still be listed, with an empty name
    // and description.
    registration(S("GONE"), monday(), S("P1"), S("XX"), S("08:00"), S("09:00"), {}, "20.00");
    // Belongs to another project and must not appear.
    registration(S("JAN"), monday(), S("P2"), S("M1"), S("08:00"), S("09:00"), {}, "20.00");
    auto c = postCalculation(s(), S("P1"));
    // The fixture's project row of Wednesday has no module; the material of M1 comes before its hours.
    EXPECT_EQ(lines(*c,
                    {S("nc_mod"), S("nc_code"), S("nc_modoms"), S("nc_pers"), S("nc_tijd"), S("nc_aant"), S("nc_kp"),
                     S("nc_art")}),
              (QStringList {S(" R  JANSSENS JAN 240.00 0.00 0.00 "),
                            S("M1 M Ruwbouw  0.00 3.00 4.25 EL ABCDEFGHIJKLMNOPQRSTUVWXY"),
                            S("M1 R Ruwbouw JANSSENS JAN 150.00 0.00 30.00 "), S("XX R   60.00 0.00 20.00 ")}));
    // Without a project the list is empty; it does not fall back on the rows that have none.
    EXPECT_EQ(postCalculation(s(), {})->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, Lists, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

} // namespace
