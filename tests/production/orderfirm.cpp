/*
 * Fills the database before each test with the fixed rows from which the tests' expected lists and
 * sheets were worked out. SetUp lets the base class prepare the database, pins the clock, adds
 * customers, address, product and bins, then uses order(), line() and a local helper for the
 * orders and what hangs on them. Rows refer to one another by code strings, so a changed code or
 * quantity here shifts expected results in the tests.
 */
#include "production/orderfirm.h"

#include "platform/base/clock.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/orders.h"
#include "schema/purchasing.h"

namespace orv::test {

using namespace orv::schema;

void OrderFirm::SetUp()
{
    SalesDatabase::SetUp();
    clock::set(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
    add(klpx,
        {{"kl_cod", "000001"},
         {"kl_nam", "Installaties De Smet bv"},
         {"kl_str", "Brusselsesteenweg 512"},
         {"kl_pnr", "9050"},
         {"kl_wpl", "Gentbrugge"}});
    add(klpx,
        {{"kl_cod", "000002"},
         {"kl_nam", "Bouwbedrijf Peeters"},
         {"kl_str", "Industrieweg 4"},
         {"kl_pnr", "2030"},
         {"kl_wpl", "Antwerpen"}});
    // ka_ref holds the customer and ka_cod the address code, so ka_cod alone does not identify an
    // address: a test adds another 000001 under customer 000099.
    add(f_kapx,
        {{"ka_ref", "000002"},
         {"ka_cod", "000001"},
         {"ka_nam", "Werf Peeters Zuid"},
         {"ka_str", "Kaai 17"},
         {"ka_pnr", "2000"},
         {"ka_gem", "Antwerpen"}});
    add(f_artpg, {{"ap_cod", "000020"}, {"ap_oms", "Sanitair"}});
    // KK 02 0200, the product of orders 03 and 07, has no row here; the tests expect blank product
    // fields for it.
    add(f_kbpx,
        {{"kb_cod", "DS 01 0100"},
         {"kb_kltoms", "Douchepaneel inox"},
         {"kb_swtoms", "Paneel 4 toetsen"},
         {"kb_bak", "B-17"}});
    add(f_bakpx, {{"bk_kb", "DS 01 0100"}, {"bk_code", "000020"}, {"bk_oms", "Schroeven M4 inox"}, {"bk_aant", 200}});
    add(f_bakpx, {{"bk_kb", "DS 01 0100"}, {"bk_code", "000040"}, {"bk_oms", "O-ringen 12 mm"}, {"bk_aant", 50}});

    order("00000001", "000001", "DS 01 0100", "G", 10, 2026, 11, 2026, 2, "50", false,
          {{"or_ehp", Decimal::of("28.75")}, {"or_opstart", Decimal::of("80")}});
    order("00000002", "000002", "DS 01 0100", "G", 0, 0, 0, 0, 0, "20", false, {{"or_levad", "000001"}});
    // Weeks compare as week * 7 + year * 365. The default limit, week 55 of 2026, gives 739875:
    // 2/2027 gives 739869 and is listed, while 3/2027 of order 04 gives 739876 and just falls
    // outside.
    order("00000003", "000001", "KK 02 0200", "G", 2, 2027, 20, 2026, 1, "30");
    // No address 000009 exists, so another order's sheet shows the customer's own address for this
    // order, while its own sheet leaves the address blank.
    order("00000004", "000002", "DS 01 0100", "G", 3, 2027, 13, 2026, 0, "10", false, {{"or_levad", "000009"}});
    order("00000005", "000001", "DS 01 0100", "T", 10, 2026, 0, 0, 0, "5");
    // Marked delivered with 3 still open: lists that go by balance keep it, those that go by the
    // delivered mark drop it.
    order("00000006", "000002", "DS 01 0100", "G", 9, 2026, 9, 2026, 0, "3", true);
    // Week 54 of 2026 gives key 739868, past week 1 of 2027 at 739862; that limit therefore drops
    // this order but keeps order 08, whose week 53 gives 739861.
    order("00000007", "000001", "KK 02 0200", "G", 54, 2026, 12, 2026, 0, "8");
    order("00000008", "000002", "DS 01 0100", "G", 53, 2026, 14, 2026, 0, "4");
    order("00000009", "000001", "DS 01 0100", "G", 10, 2026, 10, 2026, 1, "6", false,
          {{"or_info1", "Verpakken per 2"}, {"or_info2", "Levering voor 10 uur"}});
    // The balance of 0 also lands in or_besteld, until the extra field replaces it with 500.
    order("00000010", "000001", "DS 01 0100", "P", 0, 0, 0, 0, 0, "0", true,
          {{"or_afroepparent", true}, {"or_besteld", 500}});
    order("00000011", "000001", "DS 01 0100", "A", 0, 0, 0, 0, 0, "0", true,
          {{"or_afroepparentorder", "00000010"}, {"or_besteld", 100}});
    order("00000012", "000001", "", "A", 0, 0, 0, 0, 0, "0", true,
          {{"or_afroepparentorder", "00000010"}, {"or_besteld", 60}});

    line("00000001", "000020", "TH-300", "0.25", true);
    line("00000001", "000040", "DR-10", "2", false, "000099");
    line("00000002", "000020", "TH-300", "1", false);
    line("00000004", "000020", "TH-300", "1", false);
    line("00000005", "000020", "MAL-1", "1", false);
    line("00000006", "000020", "TH-300", "1", false);
    // Marked as ordered, yet no purchase line refers to it: its purchase number stays blank, and
    // it is not listed as still to order.
    line("00000009", "000020", "TH-300", "1", true);
    line("00000011", "000020", "TH-300", "0.25", true);
    line("00000011", "000040", "DR-10", "2", false);

    // Order 01's first line and the first line of call-off 11 were ordered on purchase order 100; order
    // 01's second line has a purchase line too, although it was never put in a proposal. Purchase order
    // 101 was made for order 02 as a whole.
    add(f_bshpx, {{"bh_nr", "00000100"}, {"bh_lev", "000005"}, {"bh_levnaam", "Kraanland nv"}});
    add(f_bshpx,
        {{"bh_nr", "00000101"}, {"bh_lev", "000006"}, {"bh_levnaam", "Inox Vandamme"}, {"bh_ordernr", "00000002"}});
    const auto purchase = [this](const char* det, const char* order, const char* line, const char* quantity,
                                 const char* received, int week, int year) {
        add(f_bsdpx,
            {{"bd_nr", "00000100"},
             {"bd_det", det},
             {"bd_grc", "KRA"},
             {"bd_art", "TH-300"},
             {"bd_aant", Decimal::of(quantity)},
             {"bd_gelev", Decimal::of(received)},
             {"bd_bevww", week},
             {"bd_bevjj", year},
             {"bd_ordernr", order},
             {"bd_orderdet", line}});
    };
    // The quantities follow from quantity per product times order size: 0.25 * 50 = 12.5 here,
    // 0.25 * 100 = 25 for call-off 11 and 2 * 50 = 100 for the last.
    purchase("000020", "00000001", "000020", "12.5", "12.5", 14, 2026);
    purchase("000040", "00000011", "000020", "25", "0", 9, 2026);
    purchase("000060", "00000001", "000040", "100", "0", 0, 0);
    // A purchase line made for no order matches no line.
    purchase("000080", "", "", "7", "0", 0, 0);
}

void OrderFirm::TearDown()
{
    clock::reset();
    SalesDatabase::TearDown();
}

// A week and year of 0 mean not planned or not promised. The extra fields are set last, so they
// override whatever the parameters filled in.
void OrderFirm::order(const char* number, const char* customer, const char* product, const char* type, int planWeek,
                      int planYear, int promisedWeek, int promisedYear, int priority, const char* balance,
                      bool delivered, Fields extra)
{
    data::Record r(f_ordpx);
    r.set(f_ordpx.or_cod, QString::fromLatin1(number));
    r.set(f_ordpx.or_klt, QString::fromLatin1(customer));
    r.set(f_ordpx.or_klnaam,
          QString::fromLatin1(customer) == u"000001" ? QStringLiteral("Installaties De Smet bv")
                                                     : QStringLiteral("Bouwbedrijf Peeters"));
    r.set(f_ordpx.or_dat, QDate(2026, 2, 2));
    r.set(f_ordpx.or_keyboard, QString::fromLatin1(product));
    r.set(f_ordpx.or_kboms, QString::fromLatin1(product).isEmpty() ? QString() : QStringLiteral("Paneel"));
    r.set(f_ordpx.or_type, QString::fromLatin1(type));
    r.set(f_ordpx.or_actlevw, Decimal(planWeek));
    r.set(f_ordpx.or_actlevj, Decimal(planYear));
    r.set(f_ordpx.or_bllevw, Decimal(promisedWeek));
    r.set(f_ordpx.or_bllevj, Decimal(promisedYear));
    r.set(f_ordpx.or_prioriteit, Decimal(priority));
    r.set(f_ordpx.or_saldo, Decimal::of(balance));
    r.set(f_ordpx.or_besteld, Decimal::of(balance));
    r.set(f_ordpx.or_afboek, delivered);
    for (const auto& [field, value] : extra)
        r.setValue(QString::fromLatin1(field), value);
    db->insertRow(f_ordpx, r);
}

// The flag goes to ord_besteld, a yes or no on the line, unlike or_besteld on the order, which is
// a quantity.
void OrderFirm::line(const char* order, const char* det, const char* article, const char* quantity, bool ordered,
                     const char* priceGroup)
{
    add(f_orddpx,
        {{"ord_code", order},
         {"ord_det", det},
         {"ord_grc", "KRA"},
         {"ord_art", article},
         {"ord_oms", QStringLiteral("Onderdeel %1").arg(QString::fromLatin1(article))},
         {"ord_aant", Decimal::of(quantity)},
         {"ord_prod", priceGroup},
         {"ord_besteld", ordered}});
}

} // namespace orv::test
