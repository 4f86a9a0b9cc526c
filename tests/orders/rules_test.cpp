/*
 * Checks the order rules: tier prices, week numbers, field changes, component lines, call-offs,
 * delivery notes and purchase status. The plain TEST cases work on values and records built in
 * memory. The OrderRulesTest cases insert rows, run a rule through session and read the tables
 * back with stored, orderRow and noteLines, once for each engine. Their SetUp pins the clock and
 * adds one product with three components and one price row, from which the expected amounts and
 * line codes follow, so a change there shifts figures in many tests. A second session from
 * openAgain plays another workstation that holds or changes an order.
 */
#include "sales/support/salesdb.h"

#include "orders/delivery.h"
#include "orders/rules.h"
#include "platform/base/clock.h"
#include "platform/data/workarea.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/orders.h"
#include "schema/purchasing.h"
#include "schema/sales.h"

#include <functional>

using namespace orv;
using namespace orv::schema;

namespace {

using test::d;

// A price row with the from-quantities and, per tier, the customer values (start-up, tooling, unit price,
// discount); the switch values are the customer values plus 1000.
data::Record priceRow(std::vector<int> from, std::vector<std::array<const char*, 4>> values)
{
    // Values are read by the index of the from-quantity, so the second list must be at least as
    // long as the first. Tiers past the end of the first list keep what a blank record holds.
    data::Record r(f_klprz);
    for (std::size_t n = 0; n < from.size(); ++n) {
        r.set(f_klprz.kp_van[n], Decimal(from[n]));
        r.set(f_klprz.kp_opkl[n], d(values[n][0]));
        r.set(f_klprz.kp_toolkl[n], d(values[n][1]));
        r.set(f_klprz.kp_ehpkl[n], d(values[n][2]));
        r.set(f_klprz.kp_korkl[n], d(values[n][3]));
        r.set(f_klprz.kp_opsw[n], d(values[n][0]) + 1000);
        r.set(f_klprz.kp_toolsw[n], d(values[n][1]) + 1000);
        r.set(f_klprz.kp_ehpsw[n], d(values[n][2]) + 1000);
        // The discount is the one value that is the same for customer and switch, so a test can't
        // tell from it which side was picked.
        r.set(f_klprz.kp_korsw[n], d(values[n][3]));
    }
    return r;
}

// The tiers are walked in their stored order and the last one whose from-quantity is reached wins,
// even when the quantities fall. For falling, 150 reaches both 100 and 10, so the second tier
// gives 9 and not the first tier's 10. A from-quantity of 0 marks no tier: 5 reaches neither 100
// nor 10, and the third tier's 8 is not used, so the price is 0.
TEST(OrderTiers, TheLastTierReachedInTierOrderCounts)
{
    const data::Record rising
        = priceRow({1, 100, 500}, {{"1", "0", "10", "0"}, {"2", "0", "9", "0"}, {"3", "0", "8", "0"}});
    const data::Record falling
        = priceRow({100, 10, 0}, {{"1", "0", "10", "0"}, {"2", "0", "9", "0"}, {"3", "0", "8", "0"}});
    const struct {
        const data::Record* row;
        int quantity;
        const char* ehp;
    } cases[] = {
        {&rising, 99, "10"}, {&rising, 100, "9"}, {&rising, 1000, "8"}, {&falling, 150, "9"},
        {&falling, 50, "9"}, {&falling, 5, "0"},  {&rising, 0, "0"},
    };
    for (const auto& c : cases) {
        const orders::TierPrices t = orders::pickTier(*c.row, false, Decimal(c.quantity), QStringLiteral("G"));
        EXPECT_EQ(t.ehp, d(c.ehp)) << c.quantity;
    }
    // With the second argument true the switch values are taken: tier two for 100 pieces gives 9 +
    // 1000 and, as "G" keeps the start-up cost apart, 2 + 1000.
    EXPECT_EQ(orders::pickTier(rising, true, Decimal(100), QStringLiteral("G")).ehp, d("1009"));
    EXPECT_EQ(orders::pickTier(rising, true, Decimal(100), QStringLiteral("G")).opstart, d("1002"));
}

// With "A" the start-up cost goes into the unit price and is then returned as 0, so it isn't
// charged twice. For 250 pieces the second tier gives 2 + 50 / 250 = 2.2; for 3 pieces the first
// gives 2.5 + 100 / 3 = 35.833, rounded to 35.83. The discount of 10 is handed back but not yet
// taken off, and the tooling cost is not spread.
TEST(OrderTiers, AllInSpreadsTheStartUpCostOverTheQuantity)
{
    const data::Record row = priceRow({1, 200}, {{"100", "0", "2.5", "0"}, {"50", "7", "2", "10"}});
    orders::TierPrices t = orders::pickTier(row, false, Decimal(250), QStringLiteral("A"));
    EXPECT_EQ(t.ehp, d("2.2"));
    EXPECT_EQ(t.opstart, d("0"));
    EXPECT_EQ(t.kort, d("10"));
    EXPECT_EQ(t.tooling, d("7"));
    t = orders::pickTier(row, false, Decimal(3), QStringLiteral("A"));
    EXPECT_EQ(t.ehp, d("35.83"));
    // No tier for 0, and nothing divided by it.
    t = orders::pickTier(row, false, Decimal(0), QStringLiteral("A"));
    EXPECT_EQ(t.ehp, d("0"));
    EXPECT_EQ(t.opstart, d("0"));
}

TEST(OrderWeeks, WeekOneHoldsTheFirstOfJanuaryAndWeeksBeginOnSunday)
{
    // 1 January 2026 is a Thursday: Sunday 4 January begins week 2.
    EXPECT_EQ(orders::orderWeek(QDate(2026, 1, 1)), 1);
    EXPECT_EQ(orders::orderWeek(QDate(2026, 1, 3)), 1);
    EXPECT_EQ(orders::orderWeek(QDate(2026, 1, 4)), 2);
    // Week 2 begins on day 4 of the year and 31 December is day 365, so 361 days lie between them:
    // 51 full weeks further, which is week 53. The count runs on to the end of the year and does
    // not go back to week 1.
    EXPECT_EQ(orders::orderWeek(QDate(2026, 12, 31)), 53);
    // 1 January 2023 is a Sunday.
    EXPECT_EQ(orders::orderWeek(QDate(2023, 1, 7)), 1);
    EXPECT_EQ(orders::orderWeek(QDate(2023, 1, 8)), 2);
}

// The order starts with VAT code 1 and the call passes 3 as its last argument. Kinds B, P and V
// end with 3, U and N get a letter code of their own, and a kind outside these, here X, leaves the
// order's 1 as it was.
TEST(OrderFields, ACustomersVatKindGivesTheOrdersVatCode)
{
    const struct {
        const char* kind;
        const char* vat;
    } cases[] = {{"B", "3"}, {"P", "3"}, {"V", "3"}, {"U", "E"}, {"N", "N"}, {"X", "1"}};
    for (const auto& c : cases) {
        data::Record order(f_ordpx);
        order.set(f_ordpx.or_btw, QStringLiteral("1"));
        // A price that is already on the order, to show that taking over a customer's data does
        // not price the order again.
        order.set(f_ordpx.or_ehp, d("4.5"));
        data::Record customer(klpx);
        customer.set(klpx.kl_srt, QString::fromLatin1(c.kind));
        customer.set(klpx.kl_nam, QStringLiteral("Sanitair Peeters"));
        customer.set(klpx.kl_mnt, QStringLiteral("000001"));
        orders::takeCustomer(order, customer, QStringLiteral("3"));
        EXPECT_EQ(order[f_ordpx.or_btw], QString::fromLatin1(c.vat)) << c.kind;
        EXPECT_EQ(order[f_ordpx.or_klnaam], QStringLiteral("Sanitair Peeters"));
        EXPECT_EQ(order[f_ordpx.or_ehp], d("4.5")); // the prices stay
    }
}

// deliveredChanged works out the balance as ordered less delivered and sets the type from it: 3 of
// 10 leaves 7 and turns G into S, while nothing delivered or everything delivered leaves G.
// reconfirm moves the term in or_bllevw and or_bllevj to or_orlevw and or_orlevj, empties the
// first pair and raises priority 3 to 5.
TEST(OrderFields, DeliveredQuantityAndReconfirmation)
{
    const struct {
        const char* delivered;
        const char* type;
        const char* balance;
    } cases[] = {{"3", "S", "7"}, {"10", "G", "0"}, {"0", "G", "10"}};
    for (const auto& c : cases) {
        data::Record order(f_ordpx);
        order.set(f_ordpx.or_type, QStringLiteral("G"));
        order.set(f_ordpx.or_besteld, Decimal(10));
        order.set(f_ordpx.or_geleverd, d(c.delivered));
        orders::deliveredChanged(order);
        EXPECT_EQ(order[f_ordpx.or_type], QString::fromLatin1(c.type)) << c.delivered;
        EXPECT_EQ(order[f_ordpx.or_saldo], d(c.balance)) << c.delivered;
    }

    data::Record order(f_ordpx);
    order.set(f_ordpx.or_bllevw, Decimal(12));
    order.set(f_ordpx.or_bllevj, Decimal(2026));
    order.set(f_ordpx.or_prioriteit, Decimal(3));
    orders::reconfirm(order);
    EXPECT_EQ(order[f_ordpx.or_orlevw], d("12"));
    EXPECT_EQ(order[f_ordpx.or_orlevj], d("2026"));
    EXPECT_EQ(order[f_ordpx.or_bllevw], d("0"));
    EXPECT_EQ(order[f_ordpx.or_bllevj], d("0"));
    EXPECT_EQ(order[f_ordpx.or_prioriteit], d("5"));
    // Again, with nothing promised: the earlier term stays, priority 1 stays.
    order.set(f_ordpx.or_prioriteit, Decimal(1));
    // or_bllevw is 0 after the first call. Copying it regardless would overwrite week 12 with 0,
    // so the move must depend on a term being there.
    orders::reconfirm(order);
    EXPECT_EQ(order[f_ordpx.or_orlevw], d("12"));
    EXPECT_EQ(order[f_ordpx.or_prioriteit], d("1"));
}

// The new code lies halfway: 20 and 40 give 30, and an empty lower code counts as 0, so 20 gives
// 10. Between 20 and 21 no whole number is free, and the result is then without a value, which a
// caller has to test before using it.
TEST(OrderLines, ACodeBetweenTwoLines)
{
    EXPECT_EQ(orders::codeBetween(QString(), QStringLiteral("000020")), QStringLiteral("000010"));
    EXPECT_EQ(orders::codeBetween(QStringLiteral("000020"), QStringLiteral("000040")), QStringLiteral("000030"));
    EXPECT_FALSE(orders::codeBetween(QStringLiteral("000020"), QStringLiteral("000021")));
}

// Fixture for the rules that need tables. It adds the shared master data and offers helpers to
// insert an order and to read rows back as records, so that a test compares what was stored and
// not only what a call returned.
class OrderRulesTest : public test::SalesDatabase {
protected:
    OrderRulesTest()
        : SalesDatabase({&f_ordpx, &f_orddpx, &f_kbpx, &f_kbdpx, &f_klprz, &klpx, &f_hlpx, &f_rlpx, &f_dlpx, &nrpx,
                         &f_bshpx, &f_bsdpx, &f_arpx})
    { }
    void SetUp() override
    {
        // The base class goes first, because the add calls below need its database.
        SalesDatabase::SetUp();
        // A fixed date keeps results that depend on today the same on every run. 20 March 2026
        // falls in week 12 by the rule of orderWeek: week 2 begins on 4 January, and 75 days later
        // ten more full weeks have passed.
        clock::set(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
        add(klpx, {{"kl_cod", "000001"}, {"kl_nam", "Installaties De Smet bv"}, {"kl_t", "N"}, {"kl_mnt", "000001"}});
        add(klpx, {{"kl_cod", "000002"}, {"kl_nam", "Chauffage Lambert"}, {"kl_t", "F"}, {"kl_switch", true}});
        add(f_kbpx,
            {{"kb_cod", "DS 01 0100"},
             {"kb_kltoms", "Douchepaneel"},
             {"kb_swtoms", "Paneel 4 toetsen"},
             {"kb_geldig", true}});
        // Three components with codes in steps of 20. The tests count on there being three and on
        // these codes, for instance when a second append has to continue at 000080.
        for (const char* det : {"000020", "000040", "000060"})
            add(f_kbdpx,
                {{"kbd_cod", "DS 01 0100"},
                 {"kbd_det", det},
                 {"kbd_grc", "KRA"},
                 {"kbd_art", QStringLiteral("ART-%1").arg(QString::fromLatin1(det))},
                 {"kbd_oms", "Kraan"},
                 {"kbd_aant", d("2")},
                 {"kbd_prod", "000020"}});
        // One price row for the first component, customer 000001 and currency 000001. From 200
        // pieces the second tier holds: start-up 50, tooling 400, unit price 2 and 10 percent
        // discount. The first tier has neither tooling nor discount.
        add(f_klprz,
            {{"kp_kb", "DS 01 0100"},
             {"kp_det", "000020"},
             {"kp_klt", "000001"},
             {"kp_mnt", "000001"},
             {"kp_van1", d("1")},
             {"kp_opkl1", d("80")},
             {"kp_ehpkl1", d("3")},
             {"kp_van2", d("200")},
             {"kp_opkl2", d("50")},
             {"kp_toolkl2", d("400")},
             {"kp_ehpkl2", d("2")},
             {"kp_korkl2", d("10")}});
    }
    void TearDown() override
    {
        // The time set in SetUp is not held by the fixture, so without this it would carry over
        // into tests that run later in the same process.
        clock::reset();
        SalesDatabase::TearDown();
    }
    // Inserts an order of 100 pieces at 2.5 with nothing delivered. The extra fields are set last
    // and so replace these defaults, but nothing is recalculated: a test that passes a delivered
    // quantity must also pass the matching balance when it needs one.
    void order(const char* number, const char* customer, test::Fields extra = {})
    {
        data::Record r(f_ordpx);
        r.set(f_ordpx.or_cod, QString::fromLatin1(number));
        r.set(f_ordpx.or_klt, QString::fromLatin1(customer));
        r.set(f_ordpx.or_klnaam, QStringLiteral("Installaties De Smet bv"));
        r.set(f_ordpx.or_keyboard, QStringLiteral("DS 01 0100"));
        r.set(f_ordpx.or_munt, QStringLiteral("000001"));
        r.set(f_ordpx.or_btw, QStringLiteral("3"));
        r.set(f_ordpx.or_type, QStringLiteral("G"));
        r.set(f_ordpx.or_ref, QStringLiteral("PO-77"));
        r.set(f_ordpx.or_besteld, d("100"));
        r.set(f_ordpx.or_saldo, d("100"));
        r.set(f_ordpx.or_ehp, d("2.5"));
        for (const auto& [field, value] : extra)
            r.setValue(QString::fromLatin1(field), value);
        db->insertRow(f_ordpx, r);
    }
    // The rows of the table whose text field holds the value, as records of the table.
    std::vector<data::Record> stored(const data::TableDef& table, const data::TextField& field, const QString& value)
    {
        // Walks the whole table in whatever order the work area has at that moment, so callers
        // that care about the sequence sort the result. The value is compared after trimming,
        // which makes padding in the stored text harmless.
        data::WorkArea& a = session->select(table);
        std::vector<data::Record> out;
        for (a.goTop(); !a.eof(); a.skip())
            if (QString(a.current()[field]).trimmed() == value)
                out.push_back(a.current());
        return out;
    }
    // An order that isn't found gives a blank record, so that a check fails on a value instead of
    // reading the front of an empty vector.
    data::Record orderRow(const QString& number)
    {
        const auto found = stored(f_ordpx, f_ordpx.or_cod, number);
        return found.empty() ? data::Record(f_ordpx) : found.front();
    }
    std::vector<data::Record> noteLines(const QString& note)
    {
        // Sorted by line code so that an index stands for a place on the note. The codes are six
        // digits with leading zeros, so text order is also number order.
        auto out = stored(f_dlpx, f_dlpx.dl_nrl, note);
        std::sort(out.begin(), out.end(),
                  [](const data::Record& a, const data::Record& b) { return a[f_dlpx.dl_det] < b[f_dlpx.dl_det]; });
        return out;
    }
};

// The discount comes off after the tier is picked. 250 pieces fall in the second tier: start-up 50
// less 10 percent is 45 and unit price 2 less 10 percent is 1.8. Each step below goes on with the
// same record, so what one call leaves behind is the input of the next.
TEST_P(OrderRulesTest, AnOrderIsPricedFromItsCustomersTierLessTheDiscount)
{
    data::Record o(f_ordpx);
    o.set(f_ordpx.or_keyboard, QStringLiteral("DS 01 0100"));
    o.set(f_ordpx.or_klt, QStringLiteral("000001"));
    o.set(f_ordpx.or_munt, QStringLiteral("000001"));
    o.set(f_ordpx.or_prijs, QStringLiteral("G"));
    o.set(f_ordpx.or_besteld, d("250"));
    // Set beforehand to tell the two modes apart: Keep leaves this 9 in place for an order of type
    // G, while Clear further down brings it to 0.
    o.set(f_ordpx.or_tooling, d("9"));
    orders::priceOrder(*session, o, QStringLiteral("G"), orders::PriceFields::Keep);
    EXPECT_EQ(o[f_ordpx.or_opstart], d("45"));
    EXPECT_EQ(o[f_ordpx.or_ehp], d("1.8"));
    EXPECT_EQ(o[f_ordpx.or_tooling], d("9"));

    o.set(f_ordpx.or_prijs, QStringLiteral("A"));
    // All-in spreads first and deducts afterwards: 2 + 50 / 250 = 2.2, less 10 percent is 1.98.
    orders::priceOrder(*session, o, QStringLiteral("G"), orders::PriceFields::Clear);
    EXPECT_EQ(o[f_ordpx.or_ehp], d("1.98"));
    EXPECT_EQ(o[f_ordpx.or_opstart], d("0"));
    EXPECT_EQ(o[f_ordpx.or_tooling], d("0"));

    // A tooling order takes the tooling cost less the discount.
    o.set(f_ordpx.or_prijs, QStringLiteral("G"));
    // Type T fills the tooling field alone: 400 less 10 percent is 360, and the unit price of the
    // call before is cleared.
    orders::priceOrder(*session, o, QStringLiteral("T"), orders::PriceFields::Clear);
    EXPECT_EQ(o[f_ordpx.or_tooling], d("360"));
    EXPECT_EQ(o[f_ordpx.or_ehp], d("0"));

    // A row kept in another currency does not serve the order.
    o.set(f_ordpx.or_munt, QStringLiteral("000020"));
    orders::priceOrder(*session, o, QStringLiteral("G"), orders::PriceFields::Keep);
    EXPECT_EQ(o[f_ordpx.or_ehp], d("0"));
    EXPECT_EQ(o[f_ordpx.or_opstart], d("0"));
}

TEST_P(OrderRulesTest, ComponentsAreAppendedAfterTheHighestLine)
{
    ASSERT_EQ(orders::appendComponents(*session, QStringLiteral("00000001"), QStringLiteral("DS 01 0100")), 3);
    // The second call for the same order doesn't replace the first three lines. It continues after
    // the highest code, 000060, and so adds 000080, 000100 and 000120.
    ASSERT_EQ(orders::appendComponents(*session, QStringLiteral("00000001"), QStringLiteral("DS 01 0100")), 3);
    auto lines = stored(f_orddpx, f_orddpx.ord_code, QStringLiteral("00000001"));
    QStringList codes;
    for (const auto& l : lines)
        codes << l[f_orddpx.ord_det];
    codes.sort();
    EXPECT_EQ(codes, (QStringList {"000020", "000040", "000060", "000080", "000100", "000120"}));
    EXPECT_EQ(lines.front()[f_orddpx.ord_aant], d("2"));
    EXPECT_FALSE(lines.front()[f_orddpx.ord_besteld]);

    // A product whose list is not valid gives nothing and says nothing.
    messages.clear();
    add(f_kbpx, {{"kb_cod", "KK 02 0200"}, {"kb_geldig", false}});
    EXPECT_FALSE(orders::appendComponents(*session, QStringLiteral("00000002"), QStringLiteral("KK 02 0200")));
    EXPECT_TRUE(messages.isEmpty());

    // The count is over the whole table, so it also shows that order 00000002 got no lines from
    // the refused call.
    orders::deleteLines(*session, QStringLiteral("00000001"));
    EXPECT_EQ(count(f_orddpx), 0);
}

// Writes a complete note for the tooling alone: a header, one row in f_rlpx and four lines, three
// of text and one for the amount. The header text shows the order number without leading zeros,
// while the first line shows it in full.
TEST_P(OrderRulesTest, TheToolingNoteClosesTheOrder)
{
    order("00000123", "000001", {{"or_tooling", d("400")}, {"or_artypetool", "TOOL"}});
    data::Record o = orderRow(QStringLiteral("00000123"));
    const QString note = orders::writeToolingNote(*session, o);
    const auto h = stored(f_hlpx, f_hlpx.hl_nrl, note);
    ASSERT_EQ(h.size(), 1U);
    EXPECT_EQ(h[0][f_hlpx.hl_oms], QStringLiteral("LEVERINGSBON VAN ORDER 123"));
    EXPECT_TRUE(h[0][f_hlpx.hl_detail]);
    EXPECT_EQ(stored(f_rlpx, f_rlpx.rl_lnr, note).size(), 1U);
    const auto lines = noteLines(note);
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0][f_dlpx.dl_oms], QStringLiteral("ORDER NR : 00000123 / ORDER KLANT : PO-77"));
    EXPECT_EQ(lines[1][f_dlpx.dl_oms], QStringLiteral("Klantomschrijving : Douchepaneel"));
    EXPECT_EQ(lines[2][f_dlpx.dl_oms], QStringLiteral("Omschr. & KB Referentie : Paneel 4 toetsen/DS 01 0100"));
    EXPECT_EQ(lines[3][f_dlpx.dl_vkp], d("400"));
    // Tooling is charged once, so the quantity is 1 although the order is for 100 pieces.
    EXPECT_EQ(lines[3][f_dlpx.dl_aant], d("1"));
    EXPECT_EQ(lines[3][f_dlpx.dl_artype], QStringLiteral("TOOL"));
    // These are read from the record that was passed in, which the call updates. The whole ordered
    // quantity counts as delivered: 100 delivered, balance 0, order closed.
    EXPECT_TRUE(o[f_ordpx.or_toolfak]);
    EXPECT_TRUE(o[f_ordpx.or_afboek]);
    EXPECT_EQ(o[f_ordpx.or_geleverd], d("100"));
    EXPECT_EQ(o[f_ordpx.or_saldo], d("0"));
}

// A call-off takes its quantity from the blanket order's balance, 1000 - 250 = 750, and makes a
// new order of type A that refers back to it. Reference, department and confirmation come along;
// quantities, dates and the parent mark are set anew.
TEST_P(OrderRulesTest, ACallOffLowersTheBlanketOrderAndCopiesItsLines)
{
    order("00000010", "000001",
          {{"or_type", "P"},
           {"or_afroepparent", true},
           {"or_besteld", d("1000")},
           {"or_saldo", d("1000")},
           {"or_geleverd", d("5")},
           {"or_bevestigd", true},
           {"or_afd", "*"}});
    orders::appendComponents(*session, QStringLiteral("00000010"), QStringLiteral("DS 01 0100"));
    {
        data::WorkArea& lines = session->select(f_orddpx);
        lines.setOrder(f_orddpx.code.index);
        ASSERT_TRUE(lines.seek(QStringLiteral("00000010000020"), true));
        // Marks one component as already purchased for the parent, so the copy has something to
        // reset.
        lines.set(f_orddpx.ord_besteld, true);
        lines.set(f_orddpx.ord_bestnr, QStringLiteral("00000045"));
    }
    const auto child
        = orders::callOff(*session, QStringLiteral("00000010"), d("250"), QStringLiteral("JDS"), QDate(2026, 3, 20));
    ASSERT_TRUE(child);
    EXPECT_EQ(orderRow(QStringLiteral("00000010"))[f_ordpx.or_saldo], d("750"));
    const data::Record c = orderRow(*child);
    EXPECT_EQ(c[f_ordpx.or_type], QStringLiteral("A"));
    EXPECT_TRUE(c[f_ordpx.or_afroepchild]);
    EXPECT_FALSE(c[f_ordpx.or_afroepparent]);
    EXPECT_EQ(c[f_ordpx.or_afroepparentorder], QStringLiteral("00000010"));
    EXPECT_EQ(c[f_ordpx.or_besteld], d("250"));
    EXPECT_EQ(c[f_ordpx.or_saldo], d("250"));
    // The parent has 5 delivered; copying that along would give the new order a delivery it never
    // had.
    EXPECT_EQ(c[f_ordpx.or_geleverd], d("0"));
    EXPECT_TRUE(c[f_ordpx.or_bevestigd]);
    EXPECT_EQ(c[f_ordpx.or_afd], QStringLiteral("*"));
    EXPECT_EQ(c[f_ordpx.or_dat], QDate(2026, 3, 20));
    EXPECT_EQ(c[f_ordpx.or_actlevw], d("12"));
    EXPECT_EQ(c[f_ordpx.or_opmaak], QStringLiteral("JDS"));
    EXPECT_EQ(c[f_ordpx.or_ref], QStringLiteral("PO-77"));
    const auto lines = stored(f_orddpx, f_orddpx.ord_code, *child);
    ASSERT_EQ(lines.size(), 3U);
    // The copied lines have to start as not purchased. Purchase order 00000045 was placed for the
    // parent, and leaving its number on the copy would make the component look covered.
    for (const auto& l : lines) {
        EXPECT_FALSE(l[f_orddpx.ord_besteld]);
        EXPECT_TRUE(l[f_orddpx.ord_bestnr].isEmpty());
    }
}

// callOff has to lower the parent's balance, so it needs that row's lock before it may write
// anything. Refused, it returns no number, reports lockedText once, adds no order and leaves the
// balance at 100.
TEST_P(OrderRulesTest, ACallOffOfAnOrderHeldElsewhereMakesNothing)
{
    order("00000010", "000001", {{"or_type", "P"}, {"or_afroepparent", true}});
    // This session stands for another workstation. It stays open to the end of the test, so the
    // lock is still held while callOff runs.
    data::DataSession holder(openAgain());
    auto& h = holder.select(f_ordpx);
    h.setOrder(f_ordpx.code.index);
    ASSERT_TRUE(h.seek(QStringLiteral("00000010"), true));
    ASSERT_TRUE(h.tryLock());
    EXPECT_FALSE(orders::callOff(*session, QStringLiteral("00000010"), d("10"), {}, QDate(2026, 3, 20)));
    EXPECT_EQ(messages, QStringList {orders::lockedText});
    EXPECT_EQ(count(f_ordpx), 1);
    EXPECT_EQ(orderRow(QStringLiteral("00000010"))[f_ordpx.or_saldo], d("100"));
}

// One note covers several orders of a customer, each handled by its own tick: order 1 is
// completed, order 2 is delivered in part with its start-up cost, and order 3, with quantity 0, is
// left out of the note and unchanged.
TEST_P(OrderRulesTest, TwoOrdersOnOneNote)
{
    order("00000001", "000001", {{"or_geleverd", d("60")}, {"or_saldo", d("40")}});
    order("00000002", "000001", {{"or_opstart", d("75")}, {"or_artypeopstart", "OPST"}});
    order("00000003", "000001");
    const auto open = orders::openOrders(*session, QStringLiteral("000001"));
    ASSERT_EQ(open.size(), 3U);

    // A tick holds the order number, the quantity, the number of packages and the weight, then two
    // flags that are off when omitted: the first charges the start-up cost, the second is the "X"
    // that closes the order.
    const auto out = orders::deliver(*session, QStringLiteral("000001"),
                                     {{QStringLiteral("00000001"), d("40"), d("2"), d("12.5")},
                                      {QStringLiteral("00000002"), d("40"), d("1"), d("3"), true},
                                      {QStringLiteral("00000003"), d("0"), {}, {}}});
    ASSERT_TRUE(out.done) << out.message.toStdString();
    const auto h = stored(f_hlpx, f_hlpx.hl_nrl, out.note);
    ASSERT_EQ(h.size(), 1U);
    EXPECT_EQ(h[0][f_hlpx.hl_bonnr], QStringLiteral("00000001;00000002;"));
    EXPECT_EQ(h[0][f_hlpx.hl_keyboard], QStringLiteral("DS 01 0100;DS 01 0100;"));
    EXPECT_EQ(h[0][f_hlpx.hl_oms], QStringLiteral("LEVERINGSBON VAN ORDER 1"));
    const auto lines = noteLines(out.note);
    ASSERT_EQ(lines.size(), 9U);
    EXPECT_EQ(lines[0][f_dlpx.dl_det], QStringLiteral("000020"));
    EXPECT_EQ(lines[2][f_dlpx.dl_aant], d("40"));
    EXPECT_EQ(lines[2][f_dlpx.dl_vkp], d("2.5"));
    EXPECT_EQ(lines[2][f_dlpx.dl_collis], d("2"));
    EXPECT_EQ(lines[2][f_dlpx.dl_gewicht], d("12.5"));
    // Line codes run on across the orders in steps of 20 and don't start again for the second one:
    // the fifth line is 000100 and the ninth 000180.
    EXPECT_EQ(lines[4][f_dlpx.dl_det], QStringLiteral("000100"));
    EXPECT_EQ(lines[6][f_dlpx.dl_oms], QStringLiteral("STARTKOSTEN"));
    EXPECT_EQ(lines[6][f_dlpx.dl_vkp], d("75"));
    EXPECT_EQ(lines[6][f_dlpx.dl_artype], QStringLiteral("OPST"));
    EXPECT_EQ(lines[8][f_dlpx.dl_det], QStringLiteral("000180"));
    for (const auto& l : lines)
        EXPECT_EQ(l[f_dlpx.dl_rub], QStringLiteral("000020"));

    const data::Record first = orderRow(QStringLiteral("00000001"));
    // 60 delivered before and 40 now make 100, which empties the balance and closes the order. The
    // second order gets 40 of 100, keeps 60 open and is marked as having its start-up cost
    // invoiced.
    EXPECT_EQ(first[f_ordpx.or_geleverd], d("100"));
    EXPECT_EQ(first[f_ordpx.or_saldo], d("0"));
    EXPECT_TRUE(first[f_ordpx.or_afboek]);
    const data::Record second = orderRow(QStringLiteral("00000002"));
    EXPECT_EQ(second[f_ordpx.or_geleverd], d("40"));
    EXPECT_EQ(second[f_ordpx.or_saldo], d("60"));
    EXPECT_TRUE(second[f_ordpx.or_insaldo]);
    EXPECT_TRUE(second[f_ordpx.or_opstfak]);
    EXPECT_FALSE(second[f_ordpx.or_afboek]);
    EXPECT_EQ(orderRow(QStringLiteral("00000003"))[f_ordpx.or_saldo], d("100"));
    // A closed order is offered no more.
    EXPECT_EQ(orders::openOrders(*session, QStringLiteral("000001")).size(), 2U);
}

// deliver checks all ticked orders before it writes for any of them. One order with another
// currency or VAT code, or one whose lock can't be had, stops the whole note.
TEST_P(OrderRulesTest, OrdersThatDifferOrAreHeldElsewhereMakeNoNote)
{
    order("00000001", "000001");
    order("00000002", "000001", {{"or_munt", "000020"}, {"or_bvw", "000040"}});
    order("00000003", "000001", {{"or_btw", "1"}});
    // Only the currency is named, and "X" with a negative quantity is compared too.
    auto out = orders::deliver(
        *session, QStringLiteral("000001"),
        {{QStringLiteral("00000001"), d("5"), {}, {}}, {QStringLiteral("00000002"), d("-2"), {}, {}, false, true}});
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.message, QStringLiteral("Muntcodes van de orders zijn niet gelijk."));
    out = orders::deliver(*session, QStringLiteral("000001"),
                          {{QStringLiteral("00000001"), d("5"), {}, {}}, {QStringLiteral("00000003"), d("1"), {}, {}}});
    EXPECT_EQ(out.message, QStringLiteral("BTW-codes van de orders zijn niet gelijk."));

    data::DataSession holder(openAgain());
    auto& h = holder.select(f_ordpx);
    h.setOrder(f_ordpx.code.index);
    ASSERT_TRUE(h.seek(QStringLiteral("00000003"), true));
    ASSERT_TRUE(h.tryLock());
    out = orders::deliver(
        *session, QStringLiteral("000001"),
        {{QStringLiteral("00000001"), d("5"), {}, {}}, {QStringLiteral("00000003"), d("0"), {}, {}, false, true}});
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.message, orders::lockedText);
    // The counts cover the whole table, so they also prove that the two refusals for currency and
    // VAT code above wrote nothing. Order 1 could have been delivered by itself, yet it too stays
    // at 0.
    EXPECT_EQ(count(f_hlpx), 0);
    EXPECT_EQ(count(f_dlpx), 0);
    EXPECT_EQ(orderRow(QStringLiteral("00000001"))[f_ordpx.or_geleverd], d("0"));
    EXPECT_FALSE(orderRow(QStringLiteral("00000003"))[f_ordpx.or_afboek]);
    h.unlock();

    // Held by this workstation's own order form, which edits it: refused alike, and its lock stays.
    auto& edited = session->select(f_ordpx);
    edited.setOrder(f_ordpx.code.index);
    ASSERT_TRUE(edited.seek(QStringLiteral("00000001"), true));
    ASSERT_TRUE(edited.tryLock());
    out = orders::deliver(*session, QStringLiteral("000001"), {{QStringLiteral("00000001"), d("5"), {}, {}}});
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.message, orders::lockedText);
    EXPECT_EQ(count(f_hlpx), 0);
    EXPECT_TRUE(edited.isLocked()) << "the order form keeps its lock";
    edited.unlock();
}

// An order that a second workstation closed (by delivering it) or deleted after the list was loaded is not
// delivered again: OK says so and writes nothing, also for the other orders of the list.
TEST_P(OrderRulesTest, AnOrderClosedOrDeletedMeanwhileMakesNoNote)
{
    const struct {
        const char* what;
        std::function<void(data::WorkArea&)> meanwhile;
    } cases[] = {
        {"closed", [](data::WorkArea& a) { a.set(f_ordpx.or_afboek, true); }},
        {"deleted", [](data::WorkArea& a) { a.remove(); }},
    };
    // Shared by both cases. It can be delivered each time, so its quantity staying 0 shows that a
    // refusal caused by the other order covers it as well.
    order("00000001", "000001");
    int n = 2;
    for (const auto& c : cases) {
        const QString number = QString::number(n++).rightJustified(8, QLatin1Char('0'));
        // Each case needs a fresh order, 00000002 and then 00000003, because the earlier one is
        // closed or gone. The temporary behind constData lives until the call has returned, so the
        // pointer stays valid inside it.
        order(number.toLatin1().constData(), "000001");
        {
            // The block ends this session before deliver runs. What deliver meets is therefore the
            // changed row itself and not a lock, though the message is the same.
            data::DataSession other(openAgain());
            auto& a = other.select(f_ordpx);
            a.setOrder(f_ordpx.code.index);
            ASSERT_TRUE(a.seek(number, true));
            c.meanwhile(a);
        }
        const auto out = orders::deliver(*session, QStringLiteral("000001"),
                                         {{QStringLiteral("00000001"), d("5"), {}, {}}, {number, d("5"), {}, {}}});
        EXPECT_FALSE(out.done) << c.what;
        EXPECT_EQ(out.message, orders::lockedText) << c.what;
        EXPECT_EQ(count(f_hlpx), 0) << c.what;
        EXPECT_EQ(count(f_dlpx), 0) << c.what;
        EXPECT_EQ(orderRow(QStringLiteral("00000001"))[f_ordpx.or_geleverd], d("0")) << c.what;
    }
}

// An "X" without a quantity closes the order and drops its balance of 30, but leaves the 70
// delivered as it was and puts nothing on the note, so the header names only order 00000002.
TEST_P(OrderRulesTest, CancellingTheBalanceAndAToolingOrder)
{
    order("00000001", "000001", {{"or_saldo", d("30")}, {"or_geleverd", d("70")}});
    order("00000002", "000001",
          {{"or_type", "T"}, {"or_tooling", d("400")}, {"or_artypetool", "TOOL"}, {"or_besteld", d("5")}});
    const auto out = orders::deliver(*session, QStringLiteral("000001"),
                                     {{QStringLiteral("00000001"), d("0"), {}, {}, false, true},
                                      {QStringLiteral("00000002"), d("5"), d("1"), d("2")}});
    ASSERT_TRUE(out.done);
    const data::Record cancelled = orderRow(QStringLiteral("00000001"));
    EXPECT_TRUE(cancelled[f_ordpx.or_afboek]);
    EXPECT_EQ(cancelled[f_ordpx.or_saldo], d("0"));
    EXPECT_EQ(cancelled[f_ordpx.or_geleverd], d("70"));
    const auto h = stored(f_hlpx, f_hlpx.hl_nrl, out.note);
    ASSERT_EQ(h.size(), 1U);
    EXPECT_EQ(h[0][f_hlpx.hl_bonnr], QStringLiteral("00000002;"));
    const auto lines = noteLines(out.note);
    ASSERT_EQ(lines.size(), 5U);
    // For a tooling order the goods line carries price 0, although the order itself holds 2.5. The
    // amount stands on a separate line with quantity 1, not the 5 pieces delivered.
    EXPECT_EQ(lines[2][f_dlpx.dl_vkp], d("0"));
    EXPECT_EQ(lines[3][f_dlpx.dl_oms], QStringLiteral("Tooling"));
    EXPECT_EQ(lines[3][f_dlpx.dl_aant], d("1"));
    EXPECT_EQ(lines[3][f_dlpx.dl_vkp], d("400"));
    const data::Record tooling = orderRow(QStringLiteral("00000002"));
    EXPECT_TRUE(tooling[f_ordpx.or_toolfak]);
    EXPECT_EQ(tooling[f_ordpx.or_geleverd], d("5"));
    // The helper left the stored balance at 100 while only 5 were ordered, so closing after 5
    // pieces does not rest on that stored balance.
    EXPECT_TRUE(tooling[f_ordpx.or_afboek]);

    // Only "X" ticks: no note.
    order("00000003", "000001");
    const auto onlyClosed = orders::deliver(*session, QStringLiteral("000001"),
                                            {{QStringLiteral("00000003"), d("0"), {}, {}, false, true}});
    EXPECT_TRUE(onlyClosed.done);
    EXPECT_TRUE(onlyClosed.note.isEmpty());
    // The single header is the one from the first delivery. A call that only closes orders
    // succeeds with an empty note number, so a caller can't take done to mean that there is a
    // note.
    EXPECT_EQ(count(f_hlpx), 1);
}

// Each component line shows the purchase line that covers it, or else the purchase order made for the
// customer order; a purchase order of no customer order never matches.
TEST_P(OrderRulesTest, ComponentStatusFollowsThePurchaseLines)
{
    orders::appendComponents(*session, QStringLiteral("00000007"), QStringLiteral("DS 01 0100"));
    add(f_bshpx, {{"bh_nr", "00000044"}, {"bh_lev", "000001"}});
    add(f_bshpx, {{"bh_nr", "00000045"}, {"bh_lev", "000002"}, {"bh_ordernr", "00000007"}});
    add(f_bsdpx,
        {{"bd_nr", "00000045"},
         {"bd_det", "000020"},
         {"bd_ordernr", "00000007"},
         {"bd_orderdet", "000020"},
         {"bd_aant", d("100")},
         {"bd_gelev", d("40")},
         {"bd_gevww", d("7")},
         {"bd_gevjj", d("2024")}});
    add(f_bsdpx, {{"bd_nr", "00000044"}, {"bd_det", "000020"}, {"bd_orderdet", "000040"}, {"bd_aant", d("5")}});
    auto rows = orders::componentStatus(*session, QStringLiteral("00000007"));
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].purchaseOrder, QStringLiteral("00000045"));
    EXPECT_EQ(rows[0].purchaseLine, QStringLiteral("000020"));
    EXPECT_EQ(rows[0].ordered, d("100"));
    EXPECT_EQ(rows[0].received, d("40"));
    // The week is padded to two places with a blank, so week 7 gives a leading space.
    EXPECT_EQ(rows[0].wanted, QStringLiteral(" 7/2024"));
    EXPECT_TRUE(rows[0].confirmed.isEmpty());
    EXPECT_TRUE(rows[0].receivedOn.isNull());
    // Not on a purchase line: the purchase order of the customer order, and nothing ordered.
    EXPECT_EQ(rows[1].purchaseOrder, QStringLiteral("00000045"));
    EXPECT_TRUE(rows[1].purchaseLine.isEmpty());
    EXPECT_EQ(rows[1].ordered, d("0"));
    EXPECT_TRUE(rows[1].wanted.isEmpty());

    // An order for which nothing was bought shows no purchase order, not one of a blank order number.
    orders::appendComponents(*session, QStringLiteral("00000008"), QStringLiteral("DS 01 0100"));
    rows = orders::componentStatus(*session, QStringLiteral("00000008"));
    ASSERT_EQ(rows.size(), 3U);
    for (const auto& r : rows)
        EXPECT_TRUE(r.purchaseOrder.isEmpty());
    // The rows come from the component lines, so an order number without lines gives an empty
    // list.
    EXPECT_TRUE(orders::componentStatus(*session, QStringLiteral("00000009")).empty());
}

// Runs each OrderRulesTest case once for every value that test::engines() returns, so a rule has
// to give the same result on all of them. The plain TEST cases above are outside this and run
// once.
INSTANTIATE_TEST_SUITE_P(Engines, OrderRulesTest, ::testing::ValuesIn(test::engines()));

} // namespace
