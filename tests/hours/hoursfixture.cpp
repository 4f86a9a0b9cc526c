/*
 * Fills the dossier the hour tests run on. SetUp creates the tables, registers the routines and
 * sets the clock to Monday 08:00; a test then adds workers, projects, modules and registrations
 * through the shared session s(). The helpers that add a row append it and leave the area standing
 * on it, so a test may go on setting fields of the row just added. rows() reads a table back
 * through another session.
 */
#include "hoursfixture.h"

#include "platform/base/decimal.h"
#include "routines/registry.h"
#include "routines/worktime.h"

namespace orv::test {

using schema::f_pjhpx;
using schema::f_pjkpx;
using schema::f_pnpx;
using schema::f_rgpx;

void HoursTest::SetUp()
{
    DossierTest::SetUp();
    dossier->create({&f_pjhpx, &f_pjkpx, &f_pnpx, &f_rgpx, &schema::f_uspx, &schema::f_werk, &schema::f_mvpx});
    routines::registerRoutines(); // the durations are recomputed by the routine of that name
    at("08:00");
}

// The time needs two-digit hours to parse: "07:55", not "7:55". With days 1, "16:45" gives Tuesday
// 5 January 2027 at 16:45.
void HoursTest::at(const char* time, int days)
{
    clock::set(
        QDateTime(monday().addDays(days), QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm"))));
}

void HoursTest::worker(const QString& code, const QString& name, const QString& badge, const char* cost,
                       const QDate& out)
{
    auto& pn = s().select(f_pnpx);
    pn.append();
    pn.set(f_pnpx.pn_code, code);
    pn.set(f_pnpx.pn_naam, name);
    // Stored at the full width of six: "42" becomes "000042".
    pn.set(f_pnpx.pn_batch, badge.rightJustified(6, QLatin1Char('0')));
    pn.set(f_pnpx.pn_uursoort, QStringLiteral("NORM"));
    pn.set(f_pnpx.pn_uurkost, Decimal::of(cost));
    // The default date is invalid and leaves the field unset, which stands for a worker still in
    // service.
    if (out.isValid())
        pn.set(f_pnpx.pn_uitdienst, out);
}

void HoursTest::project(const QString& nr, const QString& shortName, int status, const QString& customer)
{
    auto& pj = s().select(f_pjhpx);
    pj.append();
    pj.set(f_pjhpx.ph_nr, nr);
    pj.set(f_pjhpx.ph_vkoms, shortName);
    pj.set(f_pjhpx.ph_stat, Decimal(status));
    pj.set(f_pjhpx.ph_kltinit, customer);
    pj.set(f_pjhpx.ph_oms, QStringLiteral("Project ") + shortName);
}

void HoursTest::module(const QString& project, const QString& code, const QString& name)
{
    auto& pk = s().select(f_pjkpx);
    pk.append();
    pk.set(f_pjkpx.pk_pj, project);
    pk.set(f_pjkpx.pk_det, code);
    pk.set(f_pjkpx.pk_vkoms, name);
}

void HoursTest::registration(const QString& worker, const QDate& day, const QString& project, const QString& module,
                             const QString& begin, const QString& end, const QString& pause, const char* cost)
{
    auto& rg = s().select(f_rgpx);
    rg.append();
    rg.set(f_rgpx.rg_wkn, worker);
    rg.set(f_rgpx.rg_dat, day);
    rg.set(f_rgpx.rg_pj, project);
    rg.set(f_rgpx.rg_mod, module);
    rg.set(f_rgpx.rg_bw, begin);
    rg.set(f_rgpx.rg_ew, end);
    rg.set(f_rgpx.rg_pauze, pause);
    rg.set(f_rgpx.rg_kpu, Decimal::of(cost));
    // An empty end makes an open registration: neither duration is set, as nothing can be computed
    // yet.
    if (!end.isEmpty()) {
        // Paid and exact time can differ: 07:52 to 16:38 with a pause of 00:30 is 08:16 exact but
        // 08:00 paid.
        const routines::WorkTimes t = routines::werkTijden(begin, end, pause);
        rg.set(f_rgpx.rg_tottijd, t.paid);
        rg.set(f_rgpx.rg_werktijd, t.exact);
    }
}

std::vector<data::Record> HoursTest::rows(const data::TableDef& table)
{
    // With areas of its own, this read does not move the record on which s() stands.
    data::DataSession other(dossier->db);
    auto& area = other.select(table);
    std::vector<data::Record> out;
    for (area.goTop(); !area.eof(); area.skip())
        out.push_back(area.current());
    return out;
}

} // namespace orv::test
