#include "routines/worktime.h"

#include "dossier.h"
#include "platform/base/error.h"
#include "schema/articles.h"
#include "schema/projects.h"

using namespace orv;
using namespace orv::routines;
using orv::schema::f_rgpx;

namespace {

TEST(WorkTimes, PaidOnQuarterHoursAndExactAsTyped)
{
    struct Case {
        const char *begin, *end, *pause, *paid, *exact;
    };
    const Case cases[] = {
        {"08:07", "16:52", "00:30", "08:00", "08:15"}, // paid 08:15 to 16:45 less the pause
        {"09:50", "10:05", "00:30", "00:00", "-00:15"}, // nothing paid, the exact time goes below 0
        {"08:00", "08:10", "", "00:00", "00:10"}, // begin on a quarter stays, the end goes down to 08:00
        {"07:45", "12:00", "", "04:15", "04:15"},       {"08:07", "", "00:30", "00:00", "00:00"}, // no end yet
        {"22:00", "25:30", "00:15", "03:15", "03:15"}, // hours run past midnight
    };
    for (const Case& c : cases) {
        const WorkTimes t
            = werkTijden(QString::fromLatin1(c.begin), QString::fromLatin1(c.end), QString::fromLatin1(c.pause));
        EXPECT_EQ(t.paid, QString::fromLatin1(c.paid)) << c.begin << "-" << c.end;
        EXPECT_EQ(t.exact, QString::fromLatin1(c.exact)) << c.begin << "-" << c.end;
    }
}

class WorkTimeRows : public test::DossierTest {
protected:
    void SetUp() override
    {
        DossierTest::SetUp();
        dossier->create({&f_rgpx, &schema::f_arpx});
    }
};

// The row of the named table gets both times and the current work area stays current; without an alias the
// current area is the one written.
TEST_P(WorkTimeRows, TheRowOfTheTableIsWrittenAndTheCurrentAreaStays)
{
    auto& rg = s().select(f_rgpx);
    rg.append();
    rg.set(f_rgpx.rg_bw, QStringLiteral("08:07"));
    rg.set(f_rgpx.rg_ew, QStringLiteral("16:52"));
    rg.set(f_rgpx.rg_pauze, QStringLiteral("00:30"));
    auto& articles = s().select(schema::f_arpx);
    WerkTijd(s(), QStringLiteral("f_rgpx"));
    EXPECT_EQ(s().current(), &articles);
    EXPECT_EQ(rg[f_rgpx.rg_tottijd], QStringLiteral("08:00"));
    EXPECT_EQ(rg[f_rgpx.rg_werktijd], QStringLiteral("08:15"));

    s().select(f_rgpx);
    rg.set(f_rgpx.rg_ew, QStringLiteral("10:05"));
    rg.set(f_rgpx.rg_bw, QStringLiteral("09:50"));
    WerkTijd(s());
    data::DataSession other(dossier->db);
    auto& stored = other.select(f_rgpx);
    stored.goTop();
    EXPECT_EQ(stored[f_rgpx.rg_tottijd], QStringLiteral("00:00"));
    EXPECT_EQ(stored[f_rgpx.rg_werktijd], QStringLiteral("-00:15"));
    EXPECT_THROW(WerkTijd(s(), QStringLiteral("geen")), Error);
}

INSTANTIATE_TEST_SUITE_P(Engines, WorkTimeRows, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

} // namespace
