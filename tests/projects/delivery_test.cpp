// Project lines delivered: one note per project with the project's sections, the lines' quantities moved, the
// rest cancelled with " X", and a note number that another note holds passed over.
#include "projects/delivery.h"

#include "projectsfixture.h"
#include "routines/numbering.h"
#include "schema/projects.h"
#include "schema/sales.h"

#include <map>

using namespace orv;
using namespace orv::schema;
using orv::test::d;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

class ProjectDelivery : public test::ProjectsTest {
protected:
    void SetUp() override
    {
        ProjectsTest::SetUp();
        customer("000040", "Maes Sonja");
        customer("000020", "Vandenberghe Marc");
        project("00000101", "Renovatie keuken", "000040");
        project("00000102", "Nieuwe badkamer", "000040");
        project("00000103", "Andere klant", "000020");
        for (const char* nr : {"00000101", "00000102"}) {
            section(nr, "000020", "Sanitair");
            section(nr, "000040", "Leidingen");
        }
        // The record numbers are kept because a LineDelivery entry and projectLine() both address
        // a line by its number. The line of project 00000103 needs none: it belongs to another
        // customer and is there only to be left out of the list.
        wc = line("00000101", "000020", "000020", "SAN", "WC", "1");
        pipe = line("00000101", "000040", "000020", "BUI", "ML16", "10");
        tap = line("00000102", "000020", "000040", "KRA", "TH", "2");
        bend = line("00000102", "000040", "000060", "FIT", "KN", "8");
        line("00000103", "000020", "000020", "SAN", "WC", "1");
    }
    // Reads the table afresh through rows() on each call, so a check made after a delivery sees
    // what that delivery stored. A number that is not found gives a blank record.
    data::Record projectLine(qint64 recno)
    {
        for (const data::Record& r : rows(f_pjdpx))
            if (r.recno() == recno)
                return r;
        return data::Record(f_pjdpx);
    }
    // Filters the rows without sorting them. The tests address the result by index, so a check on
    // [0] depends on the order in which rows() reads the table.
    std::vector<data::Record> of(const data::TableDef& t, const data::TextField& number, const QString& note)
    {
        std::vector<data::Record> out;
        for (const data::Record& r : rows(t))
            if (r[number] == note)
                out.push_back(r);
        return out;
    }
    qint64 wc = 0, pipe = 0, tap = 0, bend = 0;
};

TEST_P(ProjectDelivery, EachProjectGetsANoteWithItsSectionsAndItsOwnLineCodes)
{
    const auto listed = projects::deliverableLines(s(), S("000040"));
    ASSERT_EQ(listed.size(), 4U) << "the other customer's project is not listed";
    std::vector<projects::LineDelivery> entries;
    // Each line goes in with its whole open quantity and without an X, so the four lines end up
    // fully delivered on two notes, one for each project.
    for (const auto& l : listed)
        entries.push_back({l.line.recno(), l.line[f_pjdpx.pd_aant], false});
    const auto out = projects::deliverProjectLines(s(), entries);
    ASSERT_TRUE(out.done) << out.message.toStdString();
    ASSERT_EQ(out.notes.size(), 2U);

    const QString kitchen = out.notes[0];
    const auto header = of(f_hlpx, f_hlpx.hl_nrl, kitchen);
    ASSERT_EQ(header.size(), 1U);
    // The project is stored as 00000101; the reference on the note drops the leading zeros.
    EXPECT_EQ(header[0][f_hlpx.hl_ref], S("Project nummer 101"));
    EXPECT_EQ(header[0][f_hlpx.hl_klt], S("000040"));
    EXPECT_EQ(header[0][f_hlpx.hl_oms], S("Renovatie keuken"));
    // The note takes the project's own date. The fixture sets the clock to 1 February 2027, so a
    // note dated by the clock would fail here.
    EXPECT_EQ(header[0][f_hlpx.hl_dat], QDate(2027, 1, 18));
    EXPECT_EQ(Decimal(header[0][f_hlpx.hl_uurkost]), d("40"));
    for (const QString& note : out.notes) {
        const auto sections = of(f_rlpx, f_rlpx.rl_lnr, note);
        ASSERT_EQ(sections.size(), 2U);
        EXPECT_EQ(sections[0][f_rlpx.rl_oms], S("Sanitair"));
        EXPECT_EQ(sections[1][f_rlpx.rl_oms], S("Leidingen"));
        EXPECT_FALSE(sections[0][f_rlpx.rl_afdpr]);
    }
    const auto bathroom = of(f_dlpx, f_dlpx.dl_nrl, out.notes[1]);
    ASSERT_EQ(bathroom.size(), 2U);
    const data::Record& t = bathroom[0];
    EXPECT_EQ(t[f_dlpx.dl_rub] + QLatin1Char('/') + t[f_dlpx.dl_det], S("000020/000040"));
    EXPECT_EQ(t[f_dlpx.dl_bonnr] + QLatin1Char('/') + t[f_dlpx.dl_bonrub] + QLatin1Char('/') + t[f_dlpx.dl_bondet],
              S("00000102/000020/000040"));
    EXPECT_EQ(t[f_dlpx.dl_art], S("TH"));
    EXPECT_EQ(Decimal(t[f_dlpx.dl_aant]), d("2"));
    EXPECT_EQ(Decimal(t[f_dlpx.dl_backorder]), Decimal(0));
    // 12.5 and 30 are the values that the fixture's line() gives every project line, so they show
    // that cost and minutes are carried over.
    EXPECT_EQ(Decimal(t[f_dlpx.dl_akp]), d("12.5"));
    EXPECT_EQ(Decimal(t[f_dlpx.dl_mont]), d("30"));
    EXPECT_TRUE(Decimal(t[f_dlpx.dl_vkp]).isZero());

    EXPECT_TRUE(projectLine(tap)[f_pjdpx.pd_uitgelev]);
    EXPECT_EQ(Decimal(projectLine(tap)[f_pjdpx.pd_gelev]), d("2"));
    EXPECT_TRUE(projects::deliverableLines(s(), S("000040")).empty()) << "delivered lines leave the list";
}

TEST_P(ProjectDelivery, PartOfALineGoesWithItsBackOrderAndXClosesTheRest)
{
    // The entries alternate between the two projects and are still gathered into one note for
    // each. They cover four cases: a part without X, a part with X, zero without X and zero with
    // X.
    const auto out = projects::deliverProjectLines(
        s(), {{pipe, d("4"), false}, {bend, d("3"), true}, {wc, Decimal(0), false}, {tap, Decimal(0), true}});
    ASSERT_TRUE(out.done);
    ASSERT_EQ(out.notes.size(), 2U);
    const auto lines = of(f_dlpx, f_dlpx.dl_nrl, out.notes[0]);
    // The toilet belongs to the same project, but its entry of 0 puts no line on the note.
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(Decimal(lines[0][f_dlpx.dl_aant]), d("4"));
    EXPECT_EQ(Decimal(lines[0][f_dlpx.dl_backorder]), d("6"));

    const data::Record p = projectLine(pipe);
    // Of the 10 metres 4 are delivered: the project line keeps 6 as its open quantity, adds 4 to
    // the delivered one and stays open. The 6 is also the back order on the note.
    EXPECT_EQ(Decimal(p[f_pjdpx.pd_aant]), d("6"));
    EXPECT_EQ(Decimal(p[f_pjdpx.pd_gelev]), d("4"));
    EXPECT_FALSE(p[f_pjdpx.pd_uitgelev]);
    const data::Record b = projectLine(bend);
    // 8 less 3 leaves 5. The X does not clear that remainder, it only marks the line as finished.
    EXPECT_EQ(Decimal(b[f_pjdpx.pd_aant]), d("5"));
    EXPECT_TRUE(b[f_pjdpx.pd_uitgelev]) << "X closes a line delivered in part";
    // X with nothing to deliver closes the line and puts nothing on a note.
    EXPECT_TRUE(projectLine(tap)[f_pjdpx.pd_uitgelev]);
    EXPECT_EQ(of(f_dlpx, f_dlpx.dl_nrl, out.notes[1]).size(), 1U);
    EXPECT_FALSE(projectLine(wc)[f_pjdpx.pd_uitgelev]);

    // The same toilet line, left open by the first call, is now closed without a delivery. The
    // call succeeds, yet returns no note.
    const auto onlyClosed = projects::deliverProjectLines(s(), {{wc, Decimal(0), true}});
    ASSERT_TRUE(onlyClosed.done);
    EXPECT_TRUE(onlyClosed.notes.empty());
    EXPECT_EQ(rows(f_hlpx).size(), 2U) << "no note and no number for a line only closed";
    EXPECT_EQ(routines::NieuwNummer(s(), S("LVB")), 3) << "the next note takes the number after the two";
}

TEST_P(ProjectDelivery, ANumberThatANoteHoldsIsPassedOverAndStrayRowsAreCleared)
{
    // No number has been drawn yet, so the counter would give 1 first. Note 00000001 is already
    // there, which forces the delivery on to 2, where only a loose line without a header waits.
    auto& h = s().select(f_hlpx);
    h.append();
    h.set(f_hlpx.hl_nrl, S("00000001"));
    auto& l = s().select(f_dlpx);
    l.append();
    l.set(f_dlpx.dl_nrl, S("00000002")); // a line that a note given up left behind
    l.set(f_dlpx.dl_oms, S("achtergebleven"));

    const auto out = projects::deliverProjectLines(s(), {{pipe, d("1"), false}});
    ASSERT_TRUE(out.done);
    ASSERT_EQ(out.notes, std::vector<QString> {S("00000002")});
    const auto lines = of(f_dlpx, f_dlpx.dl_nrl, S("00000002"));
    // One line, and it is the pipe: the stray row was removed before the note was filled,
    // otherwise two would be found.
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0][f_dlpx.dl_art], S("ML16"));
}

TEST_P(ProjectDelivery, MoreThanIsLeftIsRefusedAndNothingIsWritten)
{
    // A message means refusal and an empty text means accepted. Above what is left and below zero
    // are refused; exactly what is left is allowed.
    EXPECT_FALSE(projects::refuseQuantity(d("12"), d("10")).isEmpty());
    EXPECT_FALSE(projects::refuseQuantity(d("-1"), d("10")).isEmpty());
    EXPECT_TRUE(projects::refuseQuantity(d("10"), d("10")).isEmpty());
    // The valid entry stands first on purpose: if lines were written while they were being
    // checked, the toilet's quantity would already have changed when the pipe's 12 of 10 is
    // refused.
    const auto out = projects::deliverProjectLines(s(), {{wc, d("1"), false}, {pipe, d("12"), false}});
    EXPECT_FALSE(out.done);
    EXPECT_TRUE(rows(f_hlpx).empty());
    EXPECT_EQ(Decimal(projectLine(wc)[f_pjdpx.pd_aant]), d("1"));
}

TEST_P(ProjectDelivery, ALineThatAnotherWorkstationHoldsStopsTheDeliveryBeforeANumberIsDrawn)
{
    // A second opening of the dossier plays the other workstation. It holds the pipe, which is the
    // second entry below, so the free toilet line in front of it must stay untouched as well.
    data::DataSession other(dossier->openAgain());
    auto& held = other.select(f_pjdpx);
    ASSERT_TRUE(held.goTo(pipe));
    ASSERT_TRUE(held.tryLock());
    const auto out = projects::deliverProjectLines(s(), {{wc, d("1"), false}, {pipe, d("4"), false}});
    EXPECT_FALSE(out.done);
    EXPECT_FALSE(out.message.isEmpty());
    EXPECT_TRUE(rows(f_hlpx).empty());
    EXPECT_EQ(Decimal(projectLine(wc)[f_pjdpx.pd_aant]), d("1"));
    // The first number is still available, so the refused delivery had drawn none.
    EXPECT_EQ(routines::NieuwNummer(s(), S("LVB")), 1) << "no note number was used up";
    held.unlock();
    // With the lock released the same pipe entry goes through, so the refusal left nothing behind
    // that blocks a second try.
    EXPECT_TRUE(projects::deliverProjectLines(s(), {{pipe, d("4"), false}}).done);
}

INSTANTIATE_TEST_SUITE_P(Engines, ProjectDelivery, ::testing::ValuesIn(test::dossierEngines()));

} // namespace
