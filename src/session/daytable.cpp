/*
 * Copies one row of the day table into a single shared DayValues and passes the loading of the
 * system settings on; dayValues() holds defaults until LeesTabs has run.
 */
#include "session/daytable.h"

#include "platform/base/clock.h"
#include "schema/codes.h"
#include "session/systemsettings.h"

namespace orv::session {

DayValues& dayValues()
{
    static DayValues values;
    return values;
}

void LeesTabs(data::DataSession& session)
{
    const schema::FLogpx& t = schema::f_logpx;
    data::DataSession own(session.databasePtr());
    data::WorkArea& area = own.select(t);
    area.setOrder(t.LogDat);
    data::Record today(t);
    today.set(t.log_dat, clock::today());
    area.seek(area.keyOf(t.LogDat, today), false); // a missing day stands on the next one
    if (area.eof())
        area.goBottom();
    const data::Record& row = area.current();

    DayValues v;
    v.dag_tsfil = row[t.log_tsfil];
    v.dag_bafil = row[t.log_bafil];
    v.dag_fcfil = row[t.log_fcfil];
    v.dag_koper = row[t.log_koper];
    // Builds the field name from prefix and number: "log_zil" and 3 read log_zil3.
    const auto number = [&](const char* prefix, int n) {
        return row.value(QString::fromLatin1(prefix) + QString::number(n)).number();
    };
    for (int n = 1; n <= 15; ++n) {
        v.tdprom[n - 1] = number("log_prom", n);
        const Decimal flex = number("log_flx", n);
        v.tdflex[n - 1] = flex.isZero() ? Decimal(1) : flex;
        if (n <= 9) {
            v.tdzil[n - 1] = number("log_zil", n);
            v.tdfis[n - 1] = number("log_fis", n);
        }
    }
    // Replaces the shared values in one go, so nothing of an earlier read remains and a read that
    // throws leaves the old ones.
    dayValues() = v;
}

void LeesSysteem()
{
    msys().DefPublic();
}

} // namespace orv::session
