/*
 * Fills the test database with a small firm and gives the intervention tests short ways to add a
 * sheet and read back results. The setup rows refer to each other by code: the project names a
 * customer, the special price names a customer and an article, and the customers name their
 * payment terms. Sheets are written straight to the tables, past the form and its checks, while
 * the readers return what is stored. The tests check literal values from these rows, so changing
 * one here changes their outcome.
 */
#include "sheetfirm.h"

#include "interventions/module.h"
#include "platform/base/text.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/interventions.h"
#include "schema/numbering.h"
#include "schema/projects.h"
#include "schema/sales.h"

#include <algorithm>

namespace orv::test {

using namespace orv::schema;

void SheetFirm::SetUp()
{
    ScreenTest::SetUp();
    interventions::registerForms();
    // The number series for the sheets. No last number is given, and the first sheet a test makes
    // gets 00000001.
    add(nrpx, {{"nr_cod", "IVF"}, {"nr_master", true}});
    add(klpx,
        {{"kl_cod", "000001"},
         {"kl_nam", "Van den Broeck"},
         {"kl_str", "Markt 1"},
         {"kl_pnr", "9000"},
         {"kl_wpl", "Gent"},
         {"kl_t", "N"},
         {"kl_tel", "09 123 45 67"},
         {"kl_km", d("25")},
         {"kl_mnt", "EUR"},
         {"kl_bvw", "000030"},
         {"kl_kkon", d("2")}});
    // Differs from the first customer in language, distance, currency and payment term, so a test
    // can tell from the result which customer's data was used.
    add(klpx,
        {{"kl_cod", "000002"},
         {"kl_nam", "Dupont"},
         {"kl_t", "F"},
         {"kl_tel", "02 765 43 21"},
         {"kl_km", d("80")},
         {"kl_mnt", "USD"},
         {"kl_bvw", "000060"}});
    add(klpx, {{"kl_cod", "000003"}, {"kl_nam", "Smith Ltd"}, {"kl_t", "E"}, {"kl_mnt", "GBP"}});
    add(bwpx, {{"bw_cod", "000030"}, {"bw_oms", "30 dagen"}});
    add(bwpx, {{"bw_cod", "000060"}, {"bw_oms", "60 dagen"}});
    add(rkpx, {{"rk_cod", "700000"}, {"rk_oms", "Omzet"}});
    add(rkpx, {{"rk_cod", "700200"}, {"rk_oms", "Omzet herstellingen"}});
    add(f_pjhpx,
        {{"ph_nr", "00000101"},
         {"ph_oms", "Weegbrug haven"},
         {"ph_klt", "000001"},
         {"ph_nam", "Site Haven"},
         {"ph_str", "Kaai 12"},
         {"ph_pnr", "9042"},
         {"ph_wpl", "Desteldonk"}});
    add(f_pjwpx, {{"pw_pj", "00000101"}, {"pw_det", "000020"}, {"pw_oms", "Weegbrug 60 t"}});
    add(f_pjwpx, {{"pw_pj", "00000101"}, {"pw_det", "000040"}, {"pw_oms", "Platformweegschaal"}});
    // Has the same scale code as the first one of project 00000101, so a search by code without
    // the project would find two rows.
    add(f_pjwpx, {{"pw_pj", "00000202"}, {"pw_det", "000020"}, {"pw_oms", "Andere weegschaal"}});
    add(f_pnpx, {{"pn_code", "000001"}, {"pn_naam", "Peeters Jan"}});
    add(f_pnpx, {{"pn_code", "000002"}, {"pn_naam", "Maes Els"}});
    add(f_herspx, {{"hs_code", "KAL"}, {"hs_oms", "KALIBRATIE UITGEVOERD"}});
    add(f_herspx, {{"hs_code", "LCV"}, {"hs_oms", "LOADCELL VERVANGEN"}});
    add(f_grpx, {{"gr_cod", "WEE"}, {"gr_oms", "Weegtechniek"}});
    add(f_arpx,
        {{"ar_grc", "WEE"},
         {"ar_cod", "LOADCELL"},
         {"ar_omn", "Loadcell 20 t"},
         {"ar_omf", "Cellule de charge 20 t"},
         {"ar_nve", "ST"},
         {"ar_btw", "3"},
         {"ar_imp", "700200"},
         {"ar_vkp1", d("450")}});
    // Unlike the loadcell, the cable has no French description and no account of its own.
    add(f_arpx,
        {{"ar_grc", "WEE"},
         {"ar_cod", "KABEL"},
         {"ar_omn", "Kabel per meter"},
         {"ar_nve", "M"},
         {"ar_fve", "m"},
         {"ar_vkp1", d("3.5")}});
    // Lies below the cable's list price of 3.5 and holds for customer 000001 alone.
    add(f_oprpx, {{"op_klt", "000001"}, {"op_grc", "WEE"}, {"op_art", "KABEL"}, {"op_prijs", d("2.75")}});
}

void SheetFirm::sheet(const QString& number, int status, const QString& customer, std::initializer_list<Material> lines)
{
    add(f_invpx,
        {{"if_nr", number}, {"if_status", Decimal(status)}, {"if_klt", customer}, {"if_datstart", QDate(2026, 3, 2)}});
    // Line codes go up by 20 and are filled with zeros to six positions: the first line gets
    // 000020, the second 000040.
    int code = 20;
    for (const Material& m : lines) {
        add(f_invdpx,
            {{"id_nr", number},
             {"id_det", QStringLiteral("%1").arg(code, 6, 10, QLatin1Char('0'))},
             {"id_grc", "WEE"},
             {"id_art", m.article},
             {"id_oms", QString::fromLatin1(m.article).toLower()},
             {"id_aant", d(m.quantity)},
             {"id_prijs", d(m.price)},
             {"id_vke", "ST"},
             {"id_imp", m.account},
             {"id_btw", "1"}});
        code += 20;
    }
}

data::Record SheetFirm::sheetRow(const QString& number) const
{
    const auto found = rows(f_invpx, QStringLiteral("if_nr"), Value(number));
    // An unknown number gives an empty record and not an error, so a check on one of its fields
    // fails instead of reading past the end.
    return found.empty() ? data::Record(f_invpx) : found.front();
}

std::vector<data::Record> SheetFirm::invoiceLines(const QString& number) const
{
    auto lines = rows(f_dfpx, QStringLiteral("df_nr"), Value(number));
    // The codes are compared as text, which gives the numeric order as long as they are filled
    // with zeros to the same length: 000040 comes before 000100, but 40 would come after 100.
    std::sort(lines.begin(), lines.end(), [](const data::Record& a, const data::Record& b) {
        return text::trim(a[f_dfpx.df_det]) < text::trim(b[f_dfpx.df_det]);
    });
    return lines;
}

} // namespace orv::test
