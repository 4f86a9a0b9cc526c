/*
 * Pins the clock, appends f_logpx rows and checks which row LeesTabs copies into the shared day
 * values. The reference from dayValues() is taken once and read again after each LeesTabs call, so
 * a refill has to happen in place. The one test runs per engine and adds its rows in the middle,
 * so the empty table is covered first.
 */
#include "session/daytable.h"

#include "fixture.h"
#include "platform/base/clock.h"
#include "schema/codes.h"

namespace orv::test {
namespace {

using schema::f_logpx;
using session::DayValues;
using session::dayValues;
using session::LeesTabs;

class DayTableTest : public EngineTest {
protected:
    // The pinned clock outlives the test object, so it is put back here for the tests that follow.
    void TearDown() override
    {
        clock::reset();
        EngineTest::TearDown();
    }
    // The other values are derived from tsfil, so one number identifies the row: "3" gives
    // log_zil9 12 and log_prom15 18.
    void day(QDate date, const char* tsfil, const char* flex1)
    {
        data::Record r(f_logpx);
        r.set(f_logpx.log_dat, date);
        r.set(f_logpx.log_tsfil, Decimal::of(tsfil));
        r.set(f_logpx.log_zil9, Decimal::of(tsfil) + 9);
        r.set(f_logpx.log_prom15, Decimal::of(tsfil) + 15);
        r.set(f_logpx.log_flx1, Decimal::of(flex1));
        session->select(f_logpx).appendRecord(r);
    }
};

// Today's row, else the first later day, else the last row; an empty table gives empty values and flex 1.
// The caller's work area is left where it was.
TEST_P(DayTableTest, TodayOrTheNextDayOrTheLastOne)
{
    clock::set(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
    LeesTabs(*session);
    const DayValues& v = dayValues();
    EXPECT_EQ(v.dag_tsfil, Decimal());
    EXPECT_EQ(v.tdflex[0], Decimal(1));
    EXPECT_EQ(v.tdflex[14], Decimal(1));
    EXPECT_EQ(v.tdzil[8], Decimal());
    EXPECT_FALSE(v.tdzil[9].has_value()) << "the tenth element stays unset";

    // Appended out of date order, so 12 March can only be found by its date and not by its
    // position.
    day(QDate(2026, 3, 20), "2", "0");
    day(QDate(2026, 3, 1), "1", "1.5");
    day(QDate(2026, 3, 12), "3", "2");
    auto& own = session->select(f_logpx);
    own.goTop();
    const qint64 at = own.recno();
    LeesTabs(*session);
    EXPECT_EQ(v.dag_tsfil, Decimal(3)) << "the first later day";
    EXPECT_EQ(*v.tdzil[8], Decimal(12));
    EXPECT_EQ(v.tdprom[14], Decimal(18));
    EXPECT_EQ(v.tdflex[0], Decimal(2));
    EXPECT_EQ(session->current(), &own);
    EXPECT_EQ(own.recno(), at);

    clock::set(QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    LeesTabs(*session);
    EXPECT_EQ(v.dag_tsfil, Decimal(1)) << "today";
    EXPECT_EQ(v.tdflex[0], Decimal::of("1.5"));

    // The last row means the latest date, 20 March, although that row was appended first.
    clock::set(QDateTime(QDate(2026, 4, 1), QTime(8, 0)));
    LeesTabs(*session);
    EXPECT_EQ(v.dag_tsfil, Decimal(2)) << "past the last day: the last row";
    EXPECT_EQ(v.tdflex[0], Decimal(1)) << "a flex of 0 counts as 1";
}

INSTANTIATE_TEST_SUITE_P(Engines, DayTableTest, ::testing::ValuesIn(engines()));

} // namespace
} // namespace orv::test
