/*
 * Gives the project tests a fresh dossier with the tables they share, a fixed clock and short
 * functions that store one record each. Each of these functions selects its table in the test's
 * own session, appends a record and fills it from UTF-8 text, without checking that the codes
 * refer to anything stored. Records are tied together by these codes alone, so a test has to pass
 * matching ones. rows() reads back through a session of its own, which leaves the test's session
 * where it was.
 */
#include "projectsfixture.h"

#include "platform/base/clock.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/sales.h"
#include "schema/suppliers.h"

namespace orv::test {

using namespace orv::schema;

void ProjectsTest::SetUp()
{
    // The base class must run first, as it provides the dossier in which the tables are created.
    DossierTest::SetUp();
    dossier->create({&f_pjhpx, &f_pjdpx, &f_pjrpx, &f_papx, &f_arpx, &f_sarpx, &lvpx, &f_larpx, &f_mapx, &f_grpx,
                     &f_ehpx, &klpx, &f_hlpx, &f_rlpx, &f_dlpx, &nrpx});
    // The clock stands two weeks after the date that project() stores, so a test can tell today's
    // date from the project's.
    clock::set(QDateTime(QDate(2027, 2, 1), QTime(9, 0)));
}

void ProjectsTest::createAll()
{
    dossier->db->updateAll();
}

// Only the name in ar_omn is filled; a test that needs other languages sets them itself. A link
// makes the article composite and must equal the composition code given to component().
void ProjectsTest::article(const char* group, const char* code, const char* name, bool stock, const char* supplier,
                           const char* link, const char* material)
{
    auto& a = s().select(f_arpx);
    a.append();
    a.set(f_arpx.ar_grc, QString::fromUtf8(group));
    a.set(f_arpx.ar_cod, QString::fromUtf8(code));
    a.set(f_arpx.ar_omn, QString::fromUtf8(name));
    a.set(f_arpx.ar_voorraad, stock);
    a.set(f_arpx.ar_lev, QString::fromUtf8(supplier));
    a.set(f_arpx.ar_link, QString::fromUtf8(link));
    a.set(f_arpx.ar_mat, QString::fromUtf8(material));
}

// The group and code may be empty for a free part or a text line. A link names another
// composition, which nests it inside this one.
void ProjectsTest::component(const char* composition, const char* group, const char* code, const char* quantity,
                             const char* name, const char* link, const char* reference)
{
    auto& c = s().select(f_sarpx);
    c.append();
    c.set(f_sarpx.sar_cod, QString::fromUtf8(composition));
    c.set(f_sarpx.sar_grc, QString::fromUtf8(group));
    c.set(f_sarpx.sar_art, QString::fromUtf8(code));
    c.set(f_sarpx.sar_aant, d(quantity));
    c.set(f_sarpx.sar_omn, QString::fromUtf8(name));
    c.set(f_sarpx.sar_link, QString::fromUtf8(link));
    c.set(f_sarpx.sar_trefcode, QString::fromUtf8(reference));
}

void ProjectsTest::supplier(const char* code, const char* name, const char* town)
{
    auto& l = s().select(lvpx);
    l.append();
    l.set(lvpx.lv_cod, QString::fromUtf8(code));
    l.set(lvpx.lv_nam, QString::fromUtf8(name));
    l.set(lvpx.lv_wpl, QString::fromUtf8(town));
}

// The supplier's own code for an article, found by group, article and supplier together.
void ProjectsTest::reference(const char* group, const char* code, const char* supplier, const char* ref)
{
    auto& l = s().select(f_larpx);
    l.append();
    l.set(f_larpx.lar_grc, QString::fromUtf8(group));
    l.set(f_larpx.lar_cod, QString::fromUtf8(code));
    l.set(f_larpx.lar_lev, QString::fromUtf8(supplier));
    l.set(f_larpx.lar_ref, QString::fromUtf8(ref));
}

void ProjectsTest::customer(const char* code, const char* name)
{
    auto& k = s().select(klpx);
    k.append();
    k.set(klpx.kl_cod, QString::fromUtf8(code));
    k.set(klpx.kl_nam, QString::fromUtf8(name));
}

void ProjectsTest::project(const char* nr, const char* description, const char* customer)
{
    auto& p = s().select(f_pjhpx);
    p.append();
    p.set(f_pjhpx.ph_nr, QString::fromUtf8(nr));
    p.set(f_pjhpx.ph_oms, QString::fromUtf8(description));
    p.set(f_pjhpx.ph_klt, QString::fromUtf8(customer));
    p.set(f_pjhpx.ph_dat, QDate(2027, 1, 18));
    p.set(f_pjhpx.ph_mnt, QStringLiteral("000001"));
    p.set(f_pjhpx.ph_taal, QStringLiteral("N"));
    // With these rates an hour of work comes to 40 + 0.5 x 20 x 2 = 60 when the distance is
    // charged both ways.
    p.set(f_pjhpx.ph_uurkost, d("40"));
    p.set(f_pjhpx.ph_kmkost, d("0.5"));
    p.set(f_pjhpx.ph_afst, d("20"));
}

void ProjectsTest::section(const char* project, const char* code, const char* title)
{
    auto& r = s().select(f_pjrpx);
    r.append();
    r.set(f_pjrpx.pr_nr, QString::fromUtf8(project));
    r.set(f_pjrpx.pr_rnr, QString::fromUtf8(code));
    r.set(f_pjrpx.pr_oms, QString::fromUtf8(title));
}

qint64 ProjectsTest::line(const char* project, const char* section, const char* code, const char* group,
                          const char* article, const char* quantity, const char* link)
{
    auto& l = s().select(f_pjdpx);
    l.append();
    l.set(f_pjdpx.pd_nr, QString::fromUtf8(project));
    l.set(f_pjdpx.pd_rnr, QString::fromUtf8(section));
    l.set(f_pjdpx.pd_lnr, QString::fromUtf8(code));
    l.set(f_pjdpx.pd_grc, QString::fromUtf8(group));
    l.set(f_pjdpx.pd_art, QString::fromUtf8(article));
    // The text is made from the article code and so differs from the article's name, which shows a
    // test where a text was taken from.
    l.set(f_pjdpx.pd_oms, QStringLiteral("Lijn ") + QString::fromUtf8(article));
    l.set(f_pjdpx.pd_aant, d(quantity));
    l.set(f_pjdpx.pd_akp, d("12.5"));
    l.set(f_pjdpx.pd_mont, d("30"));
    l.set(f_pjdpx.pd_link, QString::fromUtf8(link));
    // The new record is still the current one here, so this is its number; tests use it to find,
    // lock or deliver the line.
    return l.recno();
}

std::vector<data::Record> ProjectsTest::rows(const data::TableDef& table)
{
    // Moving through the table in a separate session keeps the current record and the chosen order
    // of s() as the test left them. The records are copied into the vector and outlive this
    // session.
    data::DataSession other(dossier->db);
    auto& area = other.select(table);
    area.setOrder(-1);
    std::vector<data::Record> out;
    for (area.goTop(); !area.eof(); area.skip())
        out.push_back(area.current());
    return out;
}

} // namespace orv::test
