/*
 * Checks the production rules by their results: week texts and their sort keys, in-work dates, bin
 * values, the copying of a product's components into orders, customer price rows and the enquiries
 * on an article. The first three groups are plain tests without a database; the others share a
 * fixture that seeds one product with two component lines, and they run once per engine. A
 * database test adds its own records, calls a production function on the session and compares what
 * comes back, for the copy runs also what the order lines then hold. Within a copy test the runs
 * build on one another, since an order served by one run is passed over by the next.
 */
#include "sales/support/salesdb.h"

#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "production/rules.h"
#include "routines/dates.h"
#include "schema/articles.h"
#include "schema/orders.h"
#include "schema/purchasing.h"

using namespace orv;
using namespace orv::schema;

namespace {

using test::d;

// The text puts the week before the year, so comparing texts would set " 1/2027" before "52/2026".
// Sorting in time therefore goes through the numeric keys of WYDat and term2days.
TEST(PlanningWeeks, TextsAndKeysOrderWeeksInTime)
{
    // A one-digit week is padded with a space to two places.
    EXPECT_EQ(production::weekText(3, 2026), QStringLiteral(" 3/2026"));
    EXPECT_EQ(production::weekText(54, 2028), QStringLiteral("54/2028"));
    // Week 0 means no week, and the year given with it does not show.
    EXPECT_EQ(production::weekText(0, 2026), QString());
    // No week sorts before every real week; week 54 of a year before week 1 of the next.
    EXPECT_EQ(routines::WYDat(0, 0), 0);
    EXPECT_LT(routines::WYDat(0, 0), routines::WYDat(1, 1));
    EXPECT_LT(routines::WYDat(52, 2026), routines::WYDat(54, 2026));
    EXPECT_LT(routines::term2days(production::weekText(52, 2026)), routines::term2days(production::weekText(1, 2027)));
    // An unplanned line goes through both steps: week 0 gives an empty text, and the empty text
    // gives key 0.
    EXPECT_EQ(routines::term2days(production::weekText(0, 2026)), Decimal(0));
}

// The dates depend on the old and the new flag together: switching on sets the in date and empties
// the out date, switching off sets only the out date, and an unchanged flag touches neither.
TEST(InWorkDates, OnlyASwitchMovesTheDates)
{
    const QDate today(2026, 3, 20);
    const QDate typedIn(2025, 1, 2);
    const QDate typedOut(2025, 2, 3);
    const struct {
        bool was;
        bool now;
        QDate in;
        QDate out;
    } cases[] = {
        {false, true, today, QDate()},
        {true, false, typedIn, today},
        {true, true, typedIn, typedOut},
        {false, false, typedIn, typedOut},
    };
    // Both dates are filled beforehand, so a date that was kept, replaced or emptied can be told
    // apart. The new flag is read from the record, the old one is passed in.
    for (const auto& c : cases) {
        data::Record p(f_kbpx);
        p.set(f_kbpx.kb_datin, typedIn);
        p.set(f_kbpx.kb_datuit, typedOut);
        p.set(f_kbpx.kb_bew, c.now);
        production::inWorkDates(p, c.was, today);
        EXPECT_EQ(QDate(p[f_kbpx.kb_datin]), c.in) << c.was << c.now;
        EXPECT_EQ(QDate(p[f_kbpx.kb_datuit]), c.out) << c.was << c.now;
    }
}

TEST(BinValues, EachLineIsRoundedToTheCent)
{
    // 3 x 12.35 = 37.05, and 40 % of that is exactly 14.82.
    EXPECT_EQ(production::binLineValue(d("3"), d("12.35"), d("40")), d("14.82"));
    // 7 x 1.13 = 7.91, and 33.3333 % of it is 2.636664, which rounds up to 2.64.
    EXPECT_EQ(production::binLineValue(d("7"), d("1.13"), d("33.3333")), d("2.64"));
    // Half a cent, 0.005, rounds up to a whole one.
    EXPECT_EQ(production::binLineValue(d("1"), d("0.01"), d("50")), d("0.01"));
    EXPECT_EQ(production::binLineValue(d("1"), d("0.01"), d("0")), d("0"));
}

// Holds the product DS 01 0100 with two component lines of 0.25 each, whose article codes carry
// the line number, so that a copied order line can be traced to its source.
class ProductionTest : public test::SalesDatabase {
protected:
    // The tables these tests work with; one that uses a further table has to add it here.
    ProductionTest() : SalesDatabase({&f_ordpx, &f_orddpx, &f_kbpx, &f_kbdpx, &f_klprz, &f_arpx, &f_bsdpx}) { }
    void SetUp() override
    {
        SalesDatabase::SetUp();
        add(f_kbpx, {{"kb_cod", "DS 01 0100"}, {"kb_geldig", true}});
        for (const char* det : {"000020", "000040"})
            add(f_kbdpx,
                {{"kbd_cod", "DS 01 0100"},
                 {"kbd_det", det},
                 {"kbd_grc", "KRA"},
                 {"kbd_art", QStringLiteral("ART-%1").arg(QString::fromLatin1(det))},
                 {"kbd_oms", "Kraan"},
                 {"kbd_aant", d("0.25")},
                 {"kbd_prod", "000020"}});
    }
    // Adds an order for the fixture's product. The served flag is what makes copyComponents pass
    // an order over and report it as already served.
    void order(const char* number, const char* customer, const char* type, bool served)
    {
        add(f_ordpx,
            {{"or_cod", number},
             {"or_klnaam", customer},
             {"or_keyboard", "DS 01 0100"},
             {"or_type", type},
             {"or_componenten", served}});
    }
    // The line numbers of an order, sorted so that the comparison does not depend on the order in
    // which the rows are read.
    QStringList lineCodes(const char* order)
    {
        QStringList out;
        for (const auto& r : rows(f_orddpx, QStringLiteral("ord_code"), QString::fromLatin1(order)))
            out << QString(r[f_orddpx.ord_det]);
        out.sort();
        return out;
    }
};

// Covers the four cases side by side: an order with lines of its own, one without, one of type T,
// which is neither asked about nor reported, and one already served.
TEST_P(ProductionTest, TheComponentListGoesOnceIntoTheOrdersThatSayYes)
{
    order("00000001", "  De Smet ", "G", false);
    order("00000002", "Lambert", "G", false);
    order("00000003", "Tooling bv", "T", false);
    order("00000004", "Dubois", "G", true);
    add(f_orddpx, {{"ord_code", "00000001"}, {"ord_det", "000020"}, {"ord_oms", "eigen lijn"}});
    add(f_orddpx, {{"ord_code", "00000001"}, {"ord_det", "000040"}, {"ord_oms", "eigen lijn"}});

    QStringList asked;
    // The question text carries the order number, so the answer can differ per order.
    auto yesToFirst = [&](const QString& q) {
        asked << q;
        return q.contains(QLatin1String("00000001"));
    };
    production::ComponentCopy run = production::copyComponents(*session, QStringLiteral("DS 01 0100"), yesToFirst);
    EXPECT_EQ(run.alreadyServed, QStringList {QStringLiteral("00000004 -> ( Dubois )")});
    EXPECT_EQ(
        asked,
        (QStringList {QStringLiteral("Mag de componentenlijst van order 00000001 (De Smet) worden aangepast ?"),
                      QStringLiteral("Mag de componentenlijst van order 00000002 (Lambert) worden aangepast ?")}));
    // Counts orders, not lines: two lines were added to one order.
    EXPECT_EQ(run.copied, 1);
    // The order's own lines stay, and the copies are numbered on from the last one in steps of 20:
    // after 000040 come 000060 and 000080.
    EXPECT_EQ(lineCodes("00000001"), (QStringList {"000020", "000040", "000060", "000080"}));
    EXPECT_TRUE(lineCodes("00000002").isEmpty());
    const auto copied = rows(f_orddpx, QStringLiteral("ord_det"), QStringLiteral("000060"));
    ASSERT_EQ(copied.size(), 1U);
    EXPECT_EQ(copied[0][f_orddpx.ord_aant], d("0.25"));
    EXPECT_EQ(QString(copied[0][f_orddpx.ord_art]), QStringLiteral("ART-000020"));

    // The second run lists the order served before and asks again only the one answered no; an order
    // without lines gets its components from 000020 on.
    asked.clear();
    run = production::copyComponents(*session, QStringLiteral("DS 01 0100"), [&](const QString& q) {
        asked << q;
        return true;
    });
    // The order served in the first run has joined 00000004 here, so a yes is remembered while a
    // no is not.
    EXPECT_EQ(run.alreadyServed.size(), 2);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(lineCodes("00000002"), (QStringList {"000020", "000040"}));

    // A change to the product's list leaves the orders' copies as they were.
    data::WorkArea& list = session->select(f_kbdpx);
    for (list.goTop(); !list.eof(); list.skip())
        list.set(f_kbdpx.kbd_aant, d("9"));
    // Nothing is copied although the answer is yes, because the three orders of type G are served
    // by now; the new quantity 9 therefore reaches none of them.
    run = production::copyComponents(*session, QStringLiteral("DS 01 0100"), [](const QString&) { return true; });
    EXPECT_EQ(run.copied, 0);
    for (const auto& r : rows(f_orddpx, QStringLiteral("ord_code"), QStringLiteral("00000002")))
        EXPECT_EQ(r[f_orddpx.ord_aant], d("0.25"));
}

TEST_P(ProductionTest, AnOrderHeldElsewhereIsNamedAndTheRunGoesOn)
{
    order("00000001", "De Smet", "G", false);
    order("00000002", "Lambert", "G", false);
    order("00000003", "Dubois", "G", false);
    // Another workstation edits the second order.
    data::DataSession other(openAgain());
    auto& held = other.select(f_ordpx);
    held.setOrder(f_ordpx.code.index);
    ASSERT_TRUE(held.seek(QStringLiteral("00000002"), true));
    ASSERT_TRUE(held.tryLock());

    QStringList named;
    production::CopyHooks hooks;
    hooks.held = [&](const QString& order) { named << order; };
    auto run = production::copyComponents(
        *session, QStringLiteral("DS 01 0100"), [](const QString&) { return true; }, hooks);
    EXPECT_EQ(named, QStringList {QStringLiteral("00000002")});
    // A held order is reported twice, through the hook during the run and in the result
    // afterwards.
    EXPECT_EQ(run.held, named);
    EXPECT_EQ(run.copied, 2);
    EXPECT_EQ(lineCodes("00000001"), (QStringList {"000020", "000040"}));
    EXPECT_TRUE(lineCodes("00000002").isEmpty());
    // The flag must stay off for an order that was skipped, or the next run would count it as
    // served and its components would never arrive.
    EXPECT_FALSE(rows(f_ordpx, QStringLiteral("or_cod"), QStringLiteral("00000002"))[0][f_ordpx.or_componenten]);
    EXPECT_EQ(lineCodes("00000003"), (QStringList {"000020", "000040"}));

    // Once it is free, the next run asks it again and serves it.
    held.unlock();
    run = production::copyComponents(*session, QStringLiteral("DS 01 0100"), [](const QString&) { return true; });
    EXPECT_TRUE(run.held.isEmpty());
    EXPECT_EQ(lineCodes("00000002"), (QStringList {"000020", "000040"}));
}

TEST_P(ProductionTest, AProductWithoutComponentsAsksNothing)
{
    order("00000001", "De Smet", "G", false);
    bool asked = false;
    const auto run = production::copyComponents(*session, QStringLiteral("KK 02 0200"), [&](const QString&) {
        asked = true;
        return true;
    });
    // Tells a product without a component list apart from a run that merely found no order to
    // serve.
    EXPECT_FALSE(run.hasComponents);
    EXPECT_FALSE(asked);
}

TEST_P(ProductionTest, ACustomerHasOnePriceRowPerProduct)
{
    add(f_klprz, {{"kp_kb", "DS 01 0100"}, {"kp_det", "000020"}, {"kp_klt", "000012"}});
    add(f_klprz, {{"kp_kb", "KK 02 0200"}, {"kp_det", "000020"}, {"kp_klt", "000013"}});
    data::WorkArea& a = session->select(f_klprz);
    a.goTop();
    const qint64 own = a.recno();
    // The customer is given as 12 and stored as 000012, yet they match. The last argument is the
    // record number of a row to leave out; 0 leaves out none.
    EXPECT_TRUE(production::customerPriced(*session, QStringLiteral("DS 01 0100"), QStringLiteral("12"), 0));
    // Leaving out the row being edited keeps it from counting as its own duplicate.
    EXPECT_FALSE(production::customerPriced(*session, QStringLiteral("DS 01 0100"), QStringLiteral("12"), own));
    // Customer 13 has a price, but for another product.
    EXPECT_FALSE(production::customerPriced(*session, QStringLiteral("DS 01 0100"), QStringLiteral("13"), 0));
    EXPECT_FALSE(production::customerPriced(*session, QStringLiteral("DS 01 0100"), QString(), 0));
}

TEST_P(ProductionTest, TheOrdersOfAnArticleWithWhatSuppliersStillOwe)
{
    add(f_ordpx,
        {{"or_cod", "00000001"},
         {"or_keyboard", "DS 01 0100"},
         {"or_kboms", "Paneel"},
         {"or_besteld", d("100")},
         {"or_saldo", d("40")},
         {"or_actlevw", d("9")},
         {"or_actlevj", d("2026")}});
    add(f_ordpx,
        {{"or_cod", "00000002"},
         {"or_keyboard", "DS 01 0100"},
         {"or_besteld", d("10")},
         {"or_saldo", d("0")},
         {"or_afboek", true}});
    for (const auto& [order, det] : {std::pair {"00000001", "000020"}, {"00000002", "000020"}, {"00000009", "000040"}})
        add(f_orddpx,
            {{"ord_code", order},
             {"ord_det", det},
             {"ord_grc", "KRA"},
             {"ord_art", "TH-300"},
             {"ord_aant", d("0.25")}});
    // An article code that merely begins with TH-300; its quantity must not enter the figures
    // below.
    add(f_orddpx,
        {{"ord_code", "00000001"},
         {"ord_det", "000040"},
         {"ord_grc", "KRA"},
         {"ord_art", "TH-3000"},
         {"ord_aant", d("1")}});
    // Two purchase lines for the first order's line, the first one closed; a third for stock.
    add(f_bsdpx,
        {{"bd_nr", "00000050"},
         {"bd_det", "000020"},
         {"bd_grc", "KRA"},
         {"bd_art", "TH-300"},
         {"bd_aant", d("20")},
         {"bd_gelev", d("15")},
         {"bd_annul", true},
         {"bd_ordernr", "00000001"},
         {"bd_orderdet", "000020"}});
    add(f_bsdpx,
        {{"bd_nr", "00000051"},
         {"bd_det", "000020"},
         {"bd_grc", "KRA"},
         {"bd_art", "TH-300"},
         {"bd_aant", d("5")},
         {"bd_gelev", d("2")},
         {"bd_ordernr", "00000001"},
         {"bd_orderdet", "000020"}});
    add(f_bsdpx,
        {{"bd_nr", "00000052"}, {"bd_det", "000020"}, {"bd_grc", "KRA"}, {"bd_art", "TH-300"}, {"bd_aant", d("8")}});

    // The article is named by its group and code joined together, KRA and TH-300.
    const auto all = production::articleOrders(*session, QStringLiteral("KRATH-300"), false);
    ASSERT_EQ(all.rows.size(), 3U);
    const auto& first = all.rows[0];
    EXPECT_EQ(first.order, QStringLiteral("00000001"));
    // Quantities per product times the order: 0.25 x 100 ordered gives 25, and 0.25 x 40 still
    // open gives 10.
    EXPECT_EQ(first.ordered, d("25"));
    EXPECT_EQ(first.open, d("10"));
    EXPECT_EQ(first.planning, QStringLiteral("9/2026"));
    EXPECT_EQ(first.supplierOrdered, d("25"));
    // Only 5 - 2 = 3 is still owed: the 5 missing on the closed purchase line no longer count,
    // though its 20 do stay in the 25 ordered.
    EXPECT_EQ(first.supplierOpen, d("3"));
    EXPECT_EQ(first.purchaseOrder, QStringLiteral("00000051"));
    // A line whose order is missing is listed without product or quantities.
    EXPECT_EQ(all.rows[2].order, QStringLiteral("00000009"));
    EXPECT_TRUE(all.rows[2].product.isEmpty());
    EXPECT_EQ(all.rows[2].ordered, d("0"));
    // 25 for the first order and 0.25 x 10 = 2.5 for the second; the line without an order adds
    // nothing.
    EXPECT_EQ(all.totorder, d("27.5"));
    // The purchase totals include the stock line: 20 + 5 + 8 = 33 ordered and 3 + 8 = 11 open. The
    // two figures after them leave it out, hence 25 and 3.
    EXPECT_EQ(all.totbestel, d("33"));
    EXPECT_EQ(all.saldobestel, d("11"));
    EXPECT_EQ(all.lbesteld, d("25"));
    EXPECT_EQ(all.lsaldo, d("3"));

    // Open orders only: the finished order and the line without an order drop out, while the
    // purchase totals stay the same.
    const auto open = production::articleOrders(*session, QStringLiteral("KRATH-300"), true);
    ASSERT_EQ(open.rows.size(), 1U);
    EXPECT_EQ(open.totorder, d("25"));
    EXPECT_EQ(open.totbestel, d("33"));
    EXPECT_EQ(open.saldobestel, d("11"));

    EXPECT_TRUE(production::articleOrders(*session, QStringLiteral("KRAKOG-15"), false).rows.empty());
}

// The product DS 01 0100 uses the article on two lines, the fixture's and the one added here, but
// is named once; the codes come back sorted.
TEST_P(ProductionTest, AnArticleNamesEachProductThatUsesItOnce)
{
    add(f_kbdpx, {{"kbd_cod", "DS 01 0100"}, {"kbd_det", "000060"}, {"kbd_grc", "KRA"}, {"kbd_art", "ART-000020"}});
    add(f_kbdpx, {{"kbd_cod", "AA 01 0001"}, {"kbd_det", "000020"}, {"kbd_grc", "KRA"}, {"kbd_art", "ART-000020"}});
    EXPECT_EQ(production::productsOfArticle(*session, QStringLiteral("KRAART-000020")),
              (QStringList {QStringLiteral("AA 01 0001"), QStringLiteral("DS 01 0100")}));
    // The start of an article code finds nothing; the whole code has to match.
    EXPECT_TRUE(production::productsOfArticle(*session, QStringLiteral("KRAART-0000")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ProductionTest, ::testing::ValuesIn(test::engines()));

} // namespace
