// The purchasing rules over a small firm: prices by quantity break, the wanted week, the bookings on order of
// an order's lines, receipts, the proposal from minimum stock and from customer orders, the orders made from
// it and the purge.
#include "sales/support/salesdb.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "purchasing/rules.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/orders.h"
#include "schema/purchasing.h"
#include "schema/stock.h"
#include "schema/suppliers.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <chrono>
#include <thread>

using namespace orv;
using namespace orv::schema;
using namespace orv::purchasing;
using test::d;
using test::Fields;

namespace {

// Tests the purchasing rules directly, without screens, against a small database that is filled
// afresh for a test. SetUp pins the clock and lays down two suppliers, one buying in euro and one
// in dollars, with a single exchange rate; the helpers then store articles, orders and lines, and
// read back what a rule changed. Most tests follow one quantity as it moves between the order
// line, the article's figures and the movement rows. Where workstations compete, a second
// connection from openAgain() plays the other one, holding locks or booking at the same time.
class PurchasingRules : public test::SalesDatabase {
protected:
    // Names the tables these tests and the rules work on. A rule that starts to use another table
    // needs it added here.
    PurchasingRules()
        : SalesDatabase({&f_arpx, &f_larpx, &lvpx, &mntpx, &koersen, &f_bvpx, &f_bshpx, &f_bsdpx, &f_bvshpx, &f_bvsdpx,
                         &f_ordpx, &f_orddpx})
    { }
    void SetUp() override
    {
        SalesDatabase::SetUp();
        // The day is fixed because order weeks, the purge limit and the exchange rate in force all
        // depend on it.
        clock::set(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
        auto& ms = session::msys();
        // The settings are defined before values are set in them.
        ms.define();
        ms.set(session::ms.ms_munt, QStringLiteral("EUR"));
        ms.set(session::ms.ms_muntafk, QStringLiteral("EUR"));
        ms.set(session::ms.ms_prtdec, Decimal(2));
        ms.set(session::ms.ms_bestelling, QStringLiteral("Gelieve te leveren"));
        add(mntpx, {{"mt_cod", "EUR"}, {"mt_munt", "EUR"}});
        add(mntpx, {{"mt_cod", "USD"}, {"mt_munt", "USD"}});
        // One euro is 1.2 dollars from 1 January on. The dollar prices expected below follow from
        // this rate, for example 108 euro giving 129.6 dollars.
        add(koersen, {{"ks_munt", "USD"}, {"ks_dat", QDate(2026, 1, 1)}, {"ks_coef2", d("1.2")}});
        add(lvpx, {{"lv_cod", "000001"}, {"lv_nam", "Houthandel Peeters"}, {"lv_mnt", "EUR"}, {"lv_t", "N"}});
        add(lvpx, {{"lv_cod", "000002"}, {"lv_nam", "Acme Corp"}, {"lv_mnt", "USD"}, {"lv_t", "E"}});
    }
    void TearDown() override
    {
        // Lets go of the fixed clock, which would otherwise carry over into tests that run later
        // in the same process.
        clock::reset();
        SalesDatabase::TearDown();
    }
    // Stores an article of group HOU with plain defaults. The extra fields are written last, so a
    // test can replace a default such as the currency as well as add fields.
    void article(const char* code, Fields extra)
    {
        data::Record r(f_arpx);
        r.setValue(QStringLiteral("ar_grc"), Value(QStringLiteral("HOU")));
        r.setValue(QStringLiteral("ar_cod"), Value(QString::fromLatin1(code)));
        r.setValue(QStringLiteral("ar_omn"), Value(QStringLiteral("Plaat ") + QString::fromLatin1(code)));
        r.setValue(QStringLiteral("ar_nve"), Value(QStringLiteral("ST")));
        r.setValue(QStringLiteral("ar_munt"), Value(QStringLiteral("EUR")));
        for (const auto& [field, value] : extra)
            r.setValue(QString::fromLatin1(field), value);
        auto& area = session->open(f_arpx, QStringLiteral("_art"));
        area.appendRecord(r);
        session->close(QStringLiteral("_art"));
    }
    // Finds an article by its code alone, without the group. That is enough while the tests store
    // their articles under one group.
    data::Record art(const char* code) const
    {
        return first(f_arpx, [&](const auto& t) { return t.col(f_arpx.ar_cod) == Value(QString::fromLatin1(code)); });
    }
    // Order number and line number together identify a line; the same line number occurs in
    // several orders.
    data::Record line(const char* nr, const char* det) const
    {
        return first(f_bsdpx, [&](const auto& t) {
            return t.col(f_bsdpx.bd_nr) == Value(QString::fromLatin1(nr))
                && t.col(f_bsdpx.bd_det) == Value(QString::fromLatin1(det));
        });
    }
    void order(const char* nr, const char* supplier = "000001")
    {
        add(f_bshpx, {{"bh_nr", nr}, {"bh_lev", supplier}, {"bh_datc", QDate(2026, 3, 1)}});
    }
    // Stores an open line with nothing received, unless the extra fields say otherwise; they are
    // written after the defaults and so win over them.
    void orderLine(const char* nr, const char* det, const char* code, const char* quantity, Fields extra = {})
    {
        data::Record r(f_bsdpx);
        r.setValue(QStringLiteral("bd_nr"), Value(QString::fromLatin1(nr)));
        r.setValue(QStringLiteral("bd_det"), Value(QString::fromLatin1(det)));
        r.setValue(QStringLiteral("bd_grc"), Value(QStringLiteral("HOU")));
        r.setValue(QStringLiteral("bd_art"), Value(QString::fromLatin1(code)));
        r.setValue(QStringLiteral("bd_aant"), Value(d(quantity)));
        for (const auto& [field, value] : extra)
            r.setValue(QString::fromLatin1(field), value);
        auto& area = session->open(f_bsdpx, QStringLiteral("_line"));
        area.appendRecord(r);
        session->close(QStringLiteral("_line"));
    }
    // Movement rows booked under document kind "AB", which is where the receipts below show up.
    // Some tests index the result or take its last row, so they rely on the rows coming in booking
    // order.
    std::vector<data::Record> movements() const { return rows(f_bvpx, QStringLiteral("bv_dok"), QStringLiteral("AB")); }
};

TEST(PurchasingWeeks, TheWantedWeekFollowsTodayAndWrapsFromWeek52)
{
    // In 2026, 1 January is a Thursday, so week 2 starts on Sunday 4 January. 4 March lies 59 days
    // after that, eight full weeks on, which makes it week 10 and the wanted week 11.
    struct Case {
        QDate today;
        WeekYear wanted;
    } cases[] = {
        {QDate(2026, 3, 4), {11, 2026}}, // week 10 (weeks from Sunday, week 1 holds 1 January)
        {QDate(2026, 1, 1), {2, 2026}},    {QDate(2026, 12, 24), {1, 2027}}, // week 52
        {QDate(2022, 12, 31), {1, 2023}}, // week 53 of a year that has one
        {QDate(2026, 12, 19), {52, 2026}}, // week 51
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextWeek(c.today), c.wanted) << c.today.toString(Qt::ISODate).toStdString();
    // Checked apart, because nextWeek gives week 1 after week 52 and after week 53 alike. 1
    // January 2022 was a Saturday, so week 1 lasted one day and 31 December falls in week 53.
    EXPECT_EQ(weekOf(QDate(2022, 12, 31)), 53);
}

TEST_P(PurchasingRules, TheQuantityBreakPriceHoldsFromEachThresholdOn)
{
    // Two prices stand beside each threshold: one per purchase unit (DOOS) and one that is 12
    // times as high, matching the conversion factor, as with 10 and 120.
    article("STAF",
            {{"ar_ake", "DOOS"},
             {"ar_convfact", 12},
             {"ar_vanaf1", 1},
             {"ar_akp1", d("10")},
             {"ar_akp1bef", d("120")},
             {"ar_vanaf2", 50},
             {"ar_akp2", d("9")},
             {"ar_akp2bef", d("108")},
             {"ar_vanaf3", 100},
             {"ar_akp3", d("8.5")},
             {"ar_akp3bef", d("102")}});
    article("LEEG", {});
    // The thresholds run backwards here, 100 before 10, to fix which price holds when a quantity
    // has reached both.
    article("OMGEKEERD",
            {{"ar_ake", "ST"}, {"ar_vanaf1", 100}, {"ar_akp1", d("7")}, {"ar_vanaf2", 10}, {"ar_akp2", d("8")}});
    // A threshold belongs to its own price: 49.99 still costs 10 and 50 costs 9. The quantities 0
    // and 0.5 lie under the first threshold of 1 and still take its price, while 5 lies under both
    // thresholds of OMGEKEERD and gives 0. An article without prices and an unknown article also
    // give 0 and no error.
    struct Case {
        const char* article;
        const char* quantity;
        const char* currency;
        const char* unit;
        const char* price;
    } cases[] = {
        {"STAF", "0", "EUR", "DOOS", "10"},     {"STAF", "0.5", "EUR", "DOOS", "10"},
        {"STAF", "1", "EUR", "DOOS", "10"},     {"STAF", "49.99", "EUR", "DOOS", "10"},
        {"STAF", "50", "EUR", "DOOS", "9"},     {"STAF", "99", "EUR", "DOOS", "9"},
        {"STAF", "100", "EUR", "DOOS", "8.5"},  {"STAF", "50", "EUR", "ST", "108"}, // the other unit: × 12
        {"STAF", "50", "USD", "ST", "129.6"}, // 108 standard at 1.2 the euro
        {"STAF", "50", "USD", "DOOS", "10.8"}, // the same per purchase unit: ÷ 12
        {"LEEG", "10", "EUR", "ST", "0"},       {"ONBEKEND", "10", "EUR", "ST", "0"},
        {"OMGEKEERD", "150", "EUR", "ST", "8"}, // the later break wins once reached
        {"OMGEKEERD", "5", "EUR", "ST", "0"},
    };
    // The article is passed as one key, group and code joined, as in "HOUSTAF".
    for (const Case& c : cases)
        EXPECT_EQ(PrBstArt(*session, QStringLiteral("HOU") + QString::fromLatin1(c.article), d(c.quantity),
                           QString::fromLatin1(c.currency), QString::fromLatin1(c.unit)),
                  d(c.price))
            << c.article << " " << c.quantity << " " << c.currency << " " << c.unit;
}

TEST_P(PurchasingRules, ChangedLinesBookTheirOpenQuantityOnOrder)
{
    article("A", {{"ar_ilb", 0}});
    article("B", {{"ar_ilb", 0}});
    // Builds a line in memory without storing it: the ledger compares the two lists it is handed
    // and does not need the lines in the table.
    const auto lineOf = [](const char* code, const char* quantity, const char* received = "0", bool closed = false) {
        data::Record r(f_bsdpx);
        r.set(f_bsdpx.bd_grc, QStringLiteral("HOU"));
        r.set(f_bsdpx.bd_art, QString::fromLatin1(code));
        r.set(f_bsdpx.bd_aant, d(quantity));
        r.set(f_bsdpx.bd_gelev, d(received));
        r.set(f_bsdpx.bd_annul, closed);
        return r;
    };
    // With an empty list as the former state, everything open on the new lines is booked: 10 + 5
    // for A and 3 for B.
    orderLedger(*session, QStringLiteral("00000001"), QStringLiteral("000001"))
        .bookChange({}, {lineOf("A", "10"), lineOf("A", "5"), lineOf("B", "3")});
    EXPECT_EQ(art("A")[f_arpx.ar_ilb], d("15"));
    EXPECT_EQ(art("B")[f_arpx.ar_ilb], d("3"));
    // A falls by 6 (10 with 4 received), B's line goes: "KB" for both.
    orderLedger(*session, QStringLiteral("00000001"), QStringLiteral("000001"))
        .bookChange({lineOf("A", "10"), lineOf("A", "5"), lineOf("B", "3")},
                    {lineOf("A", "10", "4"), lineOf("A", "5")});
    // Open on A was 10 + 5 = 15 and is now (10 - 4) + 5 = 11, so the difference of 4 comes off. B
    // is absent from the new list and loses its full 3.
    EXPECT_EQ(art("A")[f_arpx.ar_ilb], d("11"));
    EXPECT_EQ(art("B")[f_arpx.ar_ilb], d("0"));
    // Stored again as they are, the lines book nothing.
    orderLedger(*session, QStringLiteral("00000001"), QStringLiteral("000001"))
        .bookChange({lineOf("A", "10", "4")}, {lineOf("A", "10", "4")});
    EXPECT_EQ(art("A")[f_arpx.ar_ilb], d("11"));
}

TEST_P(PurchasingRules, ADeletedOrderTakesItsOpenQuantityOffOrderAndItsLinesWithIt)
{
    // The on-order figure starts above what this order holds, so the test sees how much is taken
    // off and not just a figure that ends at zero.
    article("A", {{"ar_ilb", 20}});
    order("00000007");
    orderLine("00000007", "000020", "A", "10", {{"bd_gelev", d("4")}});
    // Closed by hand: what never arrived was still on order. Over-delivered: nothing was.
    orderLine("00000007", "000040", "A", "5", {{"bd_gelev", d("3")}, {"bd_annul", true}});
    // Received 7 of 5: the open quantity stops at zero. Counted as -2 it would put 2 back on order
    // and the result would be 14.
    orderLine("00000007", "000060", "A", "5", {{"bd_gelev", d("7")}, {"bd_annul", true}});
    deleteOrder(*session, QStringLiteral("00000007"));
    EXPECT_EQ(art("A")[f_arpx.ar_ilb], d("12")); // 20 - 6 - 2 - 0
    // The lines have to go with the header, or they would be left without an order.
    EXPECT_EQ(count(f_bsdpx), 0);
    EXPECT_EQ(count(f_bshpx), 0);
}

TEST_P(PurchasingRules, AReceiptBooksTheActualStockCappedAtTheBalance)
{
    article("A", {{"ar_actvr", d("1.5")}, {"ar_vor", 7}, {"ar_ilb", 10}});
    order("00000003");
    orderLine("00000003", "000020", "A", "10");
    // The steps build on one another, with stock starting at 1.5 against 10 ordered. After 4, 2.5
    // and -0.5 the line has 6 received and stock is 7.5. The last receipt of 6 brings the line to
    // 12, but the balance was 10 - 6 = 4, so stock rises by 4 to 11.5.
    struct Step {
        const char* received;
        bool close;
        const char* stock; // the actual stock afterwards
        const char* gelev;
        bool closed;
        const char* moved; // the movement row's quantity
    } steps[] = {
        {"4", false, "5.5", "4", false, "4"},
        {"2.5", false, "8", "6.5", false, "2.5"}, // two decimals kept
        {"-0.5", false, "7.5", "6", false, "-0.5"}, // a correction, uncapped
        {"6", false, "11.5", "12", true, "4"}, // over-delivery: the balance of 4 is booked
    };
    for (const Step& s : steps) {
        // Stops at the first receipt that is refused, as the later figures depend on it.
        ASSERT_EQ(bookReceipt(*session,
                              {QStringLiteral("00000003"), QStringLiteral("000020"), d(s.received), s.close,
                               QDate(2026, 3, 3)}),
                  ReceiptResult::booked);
        EXPECT_EQ(art("A")[f_arpx.ar_actvr], d(s.stock)) << s.received;
        EXPECT_EQ(line("00000003", "000020")[f_bsdpx.bd_gelev], d(s.gelev)) << s.received;
        EXPECT_EQ(line("00000003", "000020")[f_bsdpx.bd_annul], s.closed) << s.received;
        // The movement holds what went into stock, not what was received: 4 for the last step,
        // where 6 came in.
        EXPECT_EQ(movements().back()[f_bvpx.bv_aant], d(s.moved)) << s.received;
    }
    const auto moved = movements();
    ASSERT_EQ(moved.size(), 4U);
    EXPECT_EQ(moved[0][f_bvpx.bv_bew], QStringLiteral("I"));
    EXPECT_EQ(moved[0][f_bvpx.bv_nrd], QStringLiteral("00000003"));
    // A receipt changes the actual stock and leaves these two figures, 7 and 10, as they were.
    EXPECT_EQ(art("A")[f_arpx.ar_vor], d("7"));
    EXPECT_EQ(art("A")[f_arpx.ar_ilb], d("10"));
    EXPECT_TRUE(rows(f_bshpx, QStringLiteral("bh_nr"), QStringLiteral("00000003"))[0][f_bshpx.bh_afboek]);
    // The delivery date is the one given with the receipt, 3 March, and not today's 4 March.
    EXPECT_EQ(line("00000003", "000020")[f_bsdpx.bd_levdat], QDate(2026, 3, 3));
    // A closed line takes no further receipt.
    EXPECT_EQ(bookReceipt(*session, {QStringLiteral("00000003"), QStringLiteral("000020"), d("1"), false, {}}),
              ReceiptResult::gone);
}

TEST_P(PurchasingRules, ANothingReceivedWithCloseClosesTheLineAndMovesNothing)
{
    article("A", {{"ar_actvr", 3}});
    order("00000003");
    orderLine("00000003", "000020", "A", "10");
    ASSERT_EQ(bookReceipt(*session, {QStringLiteral("00000003"), QStringLiteral("000020"), d("0"), true, {}}),
              ReceiptResult::booked);
    EXPECT_TRUE(line("00000003", "000020")[f_bsdpx.bd_annul]);
    EXPECT_EQ(art("A")[f_arpx.ar_actvr], d("3"));
    // Closing leaves a trace: a movement row is written even though its quantity is 0 and stock
    // does not change.
    ASSERT_EQ(movements().size(), 1U);
    EXPECT_EQ(movements()[0][f_bvpx.bv_aant], d("0"));
}

TEST_P(PurchasingRules, ACallOffChildsReceiptComesOffTheBlanketLine)
{
    article("A", {});
    // Two customer orders, the second a call-off that names the first as its parent. The purchase
    // lines below hang on one or the other through bd_ordernr.
    add(f_ordpx, {{"or_cod", "00000100"}, {"or_afroepparent", true}});
    add(f_ordpx, {{"or_cod", "00000101"}, {"or_afroepchild", true}, {"or_afroepparentorder", "00000100"}});
    order("00000010");
    orderLine("00000010", "000020", "A", "50", {{"bd_ordernr", "00000100"}, {"bd_orderdet", "000040"}});
    order("00000011");
    // The blanket line is found in two steps: this line's customer order 00000101 names parent
    // 00000100, and the purchase line with that order number and the same bd_orderdet 000040 is
    // the one reduced.
    orderLine("00000011", "000020", "A", "10", {{"bd_ordernr", "00000101"}, {"bd_orderdet", "000040"}});
    ASSERT_EQ(bookReceipt(*session, {QStringLiteral("00000011"), QStringLiteral("000020"), d("4"), false, {}}),
              ReceiptResult::booked);
    // A receipt of 4 lowers the ordered quantity of the blanket line from 50 to 46 and leaves that
    // line open.
    EXPECT_EQ(line("00000010", "000020")[f_bsdpx.bd_aant], d("46"));
    EXPECT_FALSE(line("00000010", "000020")[f_bsdpx.bd_annul]);
    // Closing the call-off line closes the blanket line with it, although 45 is still left on that
    // line.
    ASSERT_EQ(bookReceipt(*session, {QStringLiteral("00000011"), QStringLiteral("000020"), d("1"), true, {}}),
              ReceiptResult::booked);
    EXPECT_EQ(line("00000010", "000020")[f_bsdpx.bd_aant], d("45"));
    EXPECT_TRUE(line("00000010", "000020")[f_bsdpx.bd_annul]);
}

TEST_P(PurchasingRules, AReceiptOnAnOrderHeldByAnotherBooksNothing)
{
    // A call-off child's line: its own order and the blanket order it comes off are both written.
    article("A", {{"ar_actvr", 0}});
    add(f_ordpx, {{"or_cod", "00000100"}, {"or_afroepparent", true}});
    add(f_ordpx, {{"or_cod", "00000101"}, {"or_afroepchild", true}, {"or_afroepparentorder", "00000100"}});
    order("00000010");
    orderLine("00000010", "000020", "A", "50", {{"bd_ordernr", "00000100"}, {"bd_orderdet", "000040"}});
    order("00000011");
    orderLine("00000011", "000020", "A", "10", {{"bd_ordernr", "00000101"}, {"bd_orderdet", "000040"}});
    // A second connection, because a lock held by the session under test would not stand in its
    // own way.
    auto otherDb = openAgain();
    data::DataSession other(otherDb);
    auto& held = other.open(f_bshpx, QStringLiteral("held"));
    // The index on the order number has to be active before the seeks below can find an order by
    // it.
    held.setOrder(f_bshpx.bhnr);
    // Holds the call-off order first and the blanket order second. Either one must stop the whole
    // receipt: booking just one side would leave the blanket quantity and the stock out of step.
    for (const char* editing : {"00000011", "00000010"}) {
        ASSERT_TRUE(held.seek(QString::fromLatin1(editing), true));
        ASSERT_TRUE(held.tryLock());
        EXPECT_EQ(bookReceipt(*session, {QStringLiteral("00000011"), QStringLiteral("000020"), d("4"), false, {}}),
                  ReceiptResult::locked)
            << editing;
        // Released before the checks, so that the other order is the one held in the next round.
        held.unlock();
        EXPECT_EQ(art("A")[f_arpx.ar_actvr], d("0")) << editing;
        EXPECT_TRUE(movements().empty()) << editing;
        EXPECT_EQ(line("00000011", "000020")[f_bsdpx.bd_gelev], d("0")) << editing;
        EXPECT_EQ(line("00000010", "000020")[f_bsdpx.bd_aant], d("50")) << editing;
        EXPECT_FALSE(rows(f_bshpx, QStringLiteral("bh_nr"), QStringLiteral("00000011"))[0][f_bshpx.bh_afboek]);
    }
    // Free again: booked, and neither order stays held.
    EXPECT_EQ(bookReceipt(*session, {QStringLiteral("00000011"), QStringLiteral("000020"), d("4"), false, {}}),
              ReceiptResult::booked);
    EXPECT_EQ(line("00000010", "000020")[f_bsdpx.bd_aant], d("46"));
    // The other connection can lock both orders, which proves that the receipt let go of its own
    // locks.
    for (const char* nr : {"00000010", "00000011"}) {
        ASSERT_TRUE(held.seek(QString::fromLatin1(nr), true));
        EXPECT_TRUE(held.tryLock()) << nr;
        held.unlock();
    }
}

TEST_P(PurchasingRules, TwoWorkstationsReceivingTheSameLineEachBookOnce)
{
    article("A", {{"ar_actvr", 0}});
    order("00000003");
    orderLine("00000003", "000020", "A", "10");
    // Atomic because both threads add to it.
    std::atomic<int> booked {0};
    const auto workstation = [&] {
        // Each thread opens its own connection and session, as two workstations would; nothing but
        // the database is shared in the booking.
        auto own = openAgain();
        data::DataSession s(own);
        // The count moves on after a booking alone, so a receipt that meets a lock is tried again.
        // Without that a thread could end with fewer than two receipts booked.
        for (int i = 0; i < 2;) {
            const auto r = bookReceipt(s, {QStringLiteral("00000003"), QStringLiteral("000020"), d("3"), false, {}});
            if (r == ReceiptResult::booked) {
                ++booked;
                ++i;
            } else if (r == ReceiptResult::gone) {
                // A line that is gone will not come back, so trying again would loop without end.
                break;
            }
        }
    };
    std::thread a(workstation);
    std::thread b(workstation);
    // Both threads must be finished before the results are read.
    a.join();
    b.join();
    // Four receipts of 3 on an order of 10: 12 arrived, the stock takes the 10 ordered.
    EXPECT_EQ(booked.load(), 4);
    EXPECT_EQ(line("00000003", "000020")[f_bsdpx.bd_gelev], d("12"));
    // No receipt asked to close the line. It closes itself once the received quantity reaches the
    // order: after three receipts it stands at 9 and stays open, the fourth takes it to 12.
    EXPECT_TRUE(line("00000003", "000020")[f_bsdpx.bd_annul]);
    EXPECT_EQ(art("A")[f_arpx.ar_actvr], d("10"));
    Decimal moved;
    for (const auto& m : movements())
        moved += m[f_bvpx.bv_aant];
    EXPECT_EQ(moved, d("10"));
    // Four movements of 3, 3, 3 and 1: the last is cut to the balance of 10 - 9, in whatever order
    // the threads got their turn.
    EXPECT_EQ(movements().size(), 4U);
}

TEST_P(PurchasingRules, AManualReceiptBooksTheWholeQuantity)
{
    article("A", {{"ar_actvr", 1}});
    // There is no order line behind this receipt and so no balance to cap it: stock goes from 1 to
    // 3.5. The last argument comes back in bv_pj of the movement.
    ASSERT_EQ(bookManualReceipt(*session, QStringLiteral("HOUA"), d("2.5"), QStringLiteral("00000009")),
              ReceiptResult::booked);
    EXPECT_EQ(art("A")[f_arpx.ar_actvr], d("3.5"));
    ASSERT_EQ(movements().size(), 1U);
    EXPECT_EQ(movements()[0][f_bvpx.bv_nrd], manualDocument);
    EXPECT_EQ(movements()[0][f_bvpx.bv_aant], d("2.5"));
    EXPECT_EQ(movements()[0][f_bvpx.bv_pj], QStringLiteral("00000009"));
}

TEST_P(PurchasingRules, TheMinimumStockProposalTakesWhatFellBelowTheMinimum)
{
    // Describes an article by its minimum, its maximum and three quantities. What counts as free
    // is vor + ilb - ibo: for A1 that is 4 + 3 - 2 = 5.
    const auto stock = [&](const char* code, const char* supplier, int min, int max, int vor, int ilb, int ibo) {
        article(code,
                {{"ar_voorraad", true},
                 {"ar_lev", supplier},
                 {"ar_min", min},
                 {"ar_max", max},
                 {"ar_vor", vor},
                 {"ar_ilb", ilb},
                 {"ar_ibo", ibo},
                 {"ar_akpvv", d("2.5")}});
    };
    // Free stock of 5 is under the minimum of 10, so the proposal fills up to the maximum: 25 - 5
    // = 20. Without a maximum, as on the next article, it fills up to the minimum: 10 - 5 = 5.
    stock("A1", "000001", 10, 25, 4, 3, 2); // free 5: 20
    stock("A2", "000001", 10, 0, 5, 0, 0); // free 5, no maximum: 5
    stock("B1", "000002", 10, 20, 0, 0, 0); // in dollars, from 2 EUR net at 20 %: 3
    // Free stock equal to the minimum is not below it, so nothing is proposed. The articles after
    // it each fall under their minimum but fail on one other condition, such as an unknown
    // supplier or none at all.
    stock("GELIJK", "000001", 5, 10, 5, 0, 0);
    stock("VREEMD", "000099", 5, 10, 0, 0, 0);
    stock("GEENLEV", "", 5, 10, 0, 0, 0);
    stock("SAMEN", "000001", 5, 10, 0, 0, 0);
    stock("TYPEA", "000001", 5, 10, 0, 0, 0);
    stock("NIETVRR", "000001", 5, 10, 0, 0, 0);
    auto& area = session->open(f_arpx, QStringLiteral("_fix"));
    // Gives some articles the one field that sets them apart: three become ineligible, and B1 gets
    // a price and discount of its own.
    for (area.goTop(); !area.eof(); area.skip()) {
        const QString code = text::trim(area[f_arpx.ar_cod]);
        if (code == QLatin1String("SAMEN"))
            area.set(f_arpx.ar_bvkp, true);
        else if (code == QLatin1String("TYPEA"))
            area.set(f_arpx.ar_type, QStringLiteral("A"));
        else if (code == QLatin1String("NIETVRR"))
            area.set(f_arpx.ar_voorraad, false);
        else if (code == QLatin1String("B1")) {
            area.set(f_arpx.ar_akp, d("2"));
            area.set(f_arpx.ar_kort, d("20"));
        }
    }
    session->close(QStringLiteral("_fix"));

    // Three of the nine articles qualify: A1, A2 and B1.
    EXPECT_EQ(proposeFromMinimumStock(*session, {}, {}), 3);
    const auto lines = rows(f_bvsdpx, QStringLiteral("vd_lev"), QStringLiteral("000001"));
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0][f_bvsdpx.vd_det], QStringLiteral("000020"));
    EXPECT_EQ(lines[0][f_bvsdpx.vd_aant], d("20"));
    EXPECT_EQ(lines[0][f_bvsdpx.vd_prijs], d("2.5"));
    EXPECT_EQ(lines[1][f_bvsdpx.vd_det], QStringLiteral("000040"));
    EXPECT_EQ(lines[1][f_bvsdpx.vd_aant], d("5"));
    const auto dollar = rows(f_bvsdpx, QStringLiteral("vd_lev"), QStringLiteral("000002"));
    ASSERT_EQ(dollar.size(), 1U);
    // Line numbers run on across suppliers: this is the first line of 000002, yet it follows
    // 000040 of the other supplier.
    EXPECT_EQ(dollar[0][f_bvsdpx.vd_det], QStringLiteral("000060"));
    // 2 / (1 - 0.2) = 2.50 euro is 3.00 dollar: converted before it is rounded.
    EXPECT_EQ(dollar[0][f_bvsdpx.vd_prijs], d("3"));
    // One head per supplier, however many lines it has. Its currency is the supplier's, as the
    // next check shows for the dollar supplier.
    EXPECT_EQ(count(f_bvshpx), 2);
    EXPECT_EQ(rows(f_bvshpx, QStringLiteral("vh_lev"), QStringLiteral("000002"))[0][f_bvshpx.vh_munt],
              QStringLiteral("USD"));
}

TEST_P(PurchasingRules, AMinimumStockLineIsPricedInItsHeadsCurrency)
{
    // Supplier 000001 buys in euro (the standard currency), 000002 in dollars at 1.2 the euro.
    struct Case {
        const char* article;
        const char* supplier;
        const char* articleCurrency;
        const char* discount; // ar_kort
        const char* rowCurrency; // of the supplier-article row; none when empty
        const char* price;
        const char* lineDiscount;
        const char* unit;
    } cases[] = {
        {"EIGEN", "000002", "EUR", "0", "USD", "7", "3", "DOOS"}, // the row's own price in the head's currency
        {"VREEMD", "000002", "USD", "0", "EUR", "6", "3", "DOOS"}, // the row's gross 5 euro in dollars, not 7
        {"STANDAARD", "000001", "EUR", "0", "USD", "5", "3", "DOOS"}, // the gross price as it stands
        {"GRATIS", "000002", "EUR", "100", "", "0", "100", "ST"}, // nothing left to recompute a gross price from
    };
    for (const Case& c : cases) {
        article(c.article,
                {{"ar_voorraad", true},
                 {"ar_lev", c.supplier},
                 {"ar_min", 10},
                 {"ar_munt", c.articleCurrency},
                 {"ar_akpvv", d("9")},
                 {"ar_akp", d("2")},
                 {"ar_kort", d(c.discount)}});
        // An empty currency means that the article has no supplier-article row, so price, discount
        // and unit must come from the article itself.
        if (*c.rowCurrency)
            add(f_larpx,
                {{"lar_grc", "HOU"},
                 {"lar_cod", c.article},
                 {"lar_lev", c.supplier},
                 {"lar_munt", c.rowCurrency},
                 {"lar_akpvv", d("7")},
                 {"lar_btp", d("5")},
                 {"lar_kor", d("3")},
                 {"lar_ake", "DOOS"}});
    }
    EXPECT_EQ(proposeFromMinimumStock(*session, {}, {}), 4);
    for (const Case& c : cases) {
        const auto lines = rows(f_bvsdpx, QStringLiteral("vd_art"), QString::fromLatin1(c.article));
        ASSERT_EQ(lines.size(), 1U) << c.article;
        EXPECT_EQ(lines[0][f_bvsdpx.vd_prijs], d(c.price)) << c.article;
        EXPECT_EQ(lines[0][f_bvsdpx.vd_kort], d(c.lineDiscount)) << c.article;
        EXPECT_EQ(lines[0][f_bvsdpx.vd_ake], QString::fromLatin1(c.unit)) << c.article;
    }
    // The line given free goes on its order as it was proposed.
    qint64 next = 1;
    // The four lines belong to two suppliers and so give two orders. The last argument hands out
    // the order numbers.
    EXPECT_EQ(makeOrders(*session, {11, 2026}, QStringLiteral("JD"), [&] { return next++; }).numbers.size(), 2);
    const auto free = rows(f_bsdpx, QStringLiteral("bd_art"), QStringLiteral("GRATIS"));
    ASSERT_EQ(free.size(), 1U);
    EXPECT_EQ(free[0][f_bsdpx.bd_kort], d("100"));
    EXPECT_EQ(free[0][f_bsdpx.bd_ntp], d("0"));
}

TEST_P(PurchasingRules, CustomerOrdersAddTheirComponentsOnceUntilTheirLineGoes)
{
    // Not a stock article, so it is bought for the customer order. The stock article beside it is
    // left to the minimum-stock proposal, which is why order 00000050 adds one line and not two.
    article("COMP",
            {{"ar_lev", "000001"}, {"ar_ake", "ST"}, {"ar_kort", d("5")}, {"ar_vanaf1", 1}, {"ar_akp1", d("4")}});
    article("VRR", {{"ar_lev", "000001"}, {"ar_voorraad", true}});
    // Ordered 5 and delivered 2 leaves 3 to make; with 3 components apiece the proposal needs 9.
    add(f_ordpx, {{"or_cod", "00000050"}, {"or_besteld", 5}, {"or_geleverd", 2}, {"or_keyboard", "KB1"}});
    add(f_orddpx,
        {{"ord_code", "00000050"}, {"ord_det", "000020"}, {"ord_grc", "HOU"}, {"ord_art", "COMP"}, {"ord_aant", 3}});
    add(f_orddpx,
        {{"ord_code", "00000050"}, {"ord_det", "000040"}, {"ord_grc", "HOU"}, {"ord_art", "VRR"}, {"ord_aant", 1}});
    add(f_ordpx, {{"or_cod", "00000051"}, {"or_besteld", 1}});
    add(f_orddpx,
        {{"ord_code", "00000051"}, {"ord_det", "000020"}, {"ord_grc", "HOU"}, {"ord_art", "COMP"}, {"ord_aant", 2}});

    EXPECT_EQ(OrdBestel(*session, QStringLiteral("00000050")), 1);
    // The first call marked the order's line as ordered, so a second call finds nothing to add.
    // Without the mark the same components would be bought twice.
    EXPECT_EQ(OrdBestel(*session, QStringLiteral("00000050")), 0);
    EXPECT_EQ(OrdBestel(*session, QStringLiteral("00000051")), 1);
    auto lines = rows(f_bvsdpx, QStringLiteral("vd_lev"), QStringLiteral("000001"));
    // The same article for two customer orders stays on two lines. Each can then be deleted alone
    // and give back its own order line.
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0][f_bvsdpx.vd_det], QStringLiteral("000020"));
    EXPECT_EQ(lines[0][f_bvsdpx.vd_aant], d("9"));
    // Price 4 comes from the article's quantity break and the discount of 5 from the article.
    EXPECT_EQ(lines[0][f_bvsdpx.vd_prijs], d("4"));
    EXPECT_EQ(lines[0][f_bvsdpx.vd_kort], d("5"));
    EXPECT_EQ(lines[0][f_bvsdpx.vd_keyb], QStringLiteral("KB1"));
    EXPECT_EQ(lines[1][f_bvsdpx.vd_det], QStringLiteral("000040"));
    EXPECT_TRUE(rows(f_orddpx, QStringLiteral("ord_code"), QStringLiteral("00000050"))[0][f_orddpx.ord_besteld]);

    // The line deleted on the proposal gives its customer-order line back.
    deleteProposal(*session, QStringLiteral("000001"), QStringLiteral("000020"));
    EXPECT_FALSE(rows(f_orddpx, QStringLiteral("ord_code"), QStringLiteral("00000050"))[0][f_orddpx.ord_besteld]);
    EXPECT_EQ(OrdBestel(*session, QStringLiteral("00000050")), 1);
    // Replacing the whole proposal gives every customer-order line back.
    deleteProposal(*session);
    EXPECT_EQ(count(f_bvsdpx), 0);
    EXPECT_EQ(count(f_bvshpx), 0);
    for (const auto& l : rows(f_orddpx, QStringLiteral("ord_art"), QStringLiteral("COMP")))
        EXPECT_FALSE(l[f_orddpx.ord_besteld]);
}

TEST_P(PurchasingRules, TheProposalBecomesOneOrderPerSupplierAndOrderGroup)
{
    // An article with start-up costs: on the order they become a line of their own in front of it.
    article("A", {{"ar_opstart", d("50")}});
    article("B", {});
    add(f_bvshpx, {{"vh_lev", "000001"}, {"vh_munt", "EUR"}, {"vh_levnaam", "Houthandel Peeters"}});
    // This supplier has a proposal head but no supplier row, so no order can be made for it.
    add(f_bvshpx, {{"vh_lev", "000077"}, {"vh_munt", "EUR"}});
    const auto proposal = [&](const char* lev, const char* det, const char* code, Fields extra) {
        data::Record r(f_bvsdpx);
        r.set(f_bvsdpx.vd_lev, QString::fromLatin1(lev));
        r.set(f_bvsdpx.vd_det, QString::fromLatin1(det));
        r.set(f_bvsdpx.vd_grc, QStringLiteral("HOU"));
        r.set(f_bvsdpx.vd_art, QString::fromLatin1(code));
        r.set(f_bvsdpx.vd_aant, Decimal(3));
        r.set(f_bvsdpx.vd_prijs, d("12.345"));
        r.set(f_bvsdpx.vd_kort, d("10"));
        for (const auto& [field, value] : extra)
            r.setValue(QString::fromLatin1(field), value);
        auto& area = session->open(f_bvsdpx, QStringLiteral("_p"));
        area.appendRecord(r);
        session->close(QStringLiteral("_p"));
    };
    proposal("000001", "000020", "A", {{"vd_ord", "00000050"}, {"vd_orddet", "000020"}});
    proposal("000001", "000040", "B", {});
    // Three lines called off from the same purchase order. They share these call-off fields and so
    // have to land together on a second order for the same supplier.
    for (const char* det : {"000060", "000080", "000100"})
        proposal("000001", det, "B",
                 {{"vd_order", "00000101"}, {"vd_afroepchild", true}, {"vd_afroepbst", "00000010"}});
    proposal("000077", "000020", "B", {{"vd_ord", "00000060"}, {"vd_orddet", "000020"}});
    add(f_orddpx, {{"ord_code", "00000060"}, {"ord_det", "000020"}, {"ord_besteld", true}});
    session::sysvar().set(session::sv.txtafroep, QStringLiteral("Afroep op bestelling  "));
    // Numbering starts at 40, and the number becomes an order number of eight digits with leading
    // zeros.
    qint64 next = 40;
    const MadeOrders made = makeOrders(*session, {12, 2026}, QStringLiteral("JD"), [&] { return next++; });
    EXPECT_EQ(made.numbers, QStringList({QStringLiteral("00000040"), QStringLiteral("00000041")}));
    EXPECT_EQ(made.missingSuppliers, QStringList({QStringLiteral("000077")}));
    // The line of the supplier that is gone can be proposed again.
    EXPECT_FALSE(rows(f_orddpx, QStringLiteral("ord_code"), QStringLiteral("00000060"))[0][f_orddpx.ord_besteld]);
    EXPECT_EQ(count(f_bvsdpx), 0);
    EXPECT_EQ(count(f_bvshpx), 0);

    const auto first = rows(f_bsdpx, QStringLiteral("bd_nr"), QStringLiteral("00000040"));
    ASSERT_EQ(first.size(), 3U);
    // The start-up line takes number 000020, so the proposed lines move up to 000040 and 000060:
    // the order numbers its lines itself and does not keep the proposal's numbers.
    EXPECT_EQ(first[0][f_bsdpx.bd_oms], QStringLiteral("Opstartkosten"));
    EXPECT_EQ(first[0][f_bsdpx.bd_det], QStringLiteral("000020"));
    EXPECT_EQ(first[0][f_bsdpx.bd_prijs], d("50"));
    EXPECT_EQ(first[1][f_bsdpx.bd_det], QStringLiteral("000040"));
    // 12.345 less 10 % is 11.1105, rounded to two decimals.
    EXPECT_EQ(first[1][f_bsdpx.bd_ntp], d("11.11"));
    EXPECT_EQ(first[1][f_bsdpx.bd_ordernr], QStringLiteral("00000050"));
    EXPECT_EQ(first[1][f_bsdpx.bd_gevww], Decimal(12));
    EXPECT_EQ(first[2][f_bsdpx.bd_det], QStringLiteral("000060"));
    const auto head = rows(f_bshpx, QStringLiteral("bh_nr"), QStringLiteral("00000041"));
    ASSERT_EQ(head.size(), 1U);
    EXPECT_TRUE(head[0][f_bshpx.bh_afroepchild]);
    // The text setting ends in two blanks; they are dropped before the colon and the number of the
    // blanket order are put behind it.
    EXPECT_EQ(head[0][f_bshpx.bh_afroepinfo], QStringLiteral("Afroep op bestelling : 00000010"));
    EXPECT_EQ(rows(f_bsdpx, QStringLiteral("bd_nr"), QStringLiteral("00000041")).size(), 3U);
    // Every line is on order: A 3, B 3 + 9.
    EXPECT_EQ(art("A")[f_arpx.ar_ilb], d("3"));
    // Three call-off lines of 3 make the 9. The 3 for the missing supplier are not counted, since
    // they were not ordered.
    EXPECT_EQ(art("B")[f_arpx.ar_ilb], d("12"));
}

TEST_P(PurchasingRules, OrdersAreMadeFromTheProposalAsItStandsOnceAnotherWorkstationLetsGoOfIt)
{
    article("A", {});
    article("B", {});
    add(f_bvshpx, {{"vh_lev", "000001"}, {"vh_munt", "EUR"}, {"vh_levnaam", "Houthandel Peeters"}});
    add(f_bvsdpx, {{"vd_lev", "000001"}, {"vd_det", "000020"}, {"vd_grc", "HOU"}, {"vd_art", "A"}, {"vd_aant", 3}});

    // Another workstation is changing the proposal (a customer order joins it) while "Bestelling" is pressed.
    auto otherDb = openAgain();
    data::DataSession other(otherDb);
    auto& heads = other.open(f_bvshpx, QStringLiteral("held"));
    // The lock on the table of proposal heads is what makeOrders has to wait for. It must be held
    // before the thread starts, or the orders could be made at once.
    ASSERT_TRUE(heads.tryLockTable());
    MadeOrders made;
    QString failed;
    // While the thread runs, the main thread works through the other session and leaves this one
    // alone. The results are read after the join.
    std::thread ordering([&] {
        qint64 next = 1;
        // An exception that left the thread would end the whole test program, so the message is
        // kept and checked after the join.
        try {
            made = makeOrders(*session, {11, 2026}, QStringLiteral("JD"), [&] { return next++; });
        } catch (const Error& e) {
            failed = e.message();
        }
    });
    // Gives the thread time to reach the lock. A makeOrders that did not wait would have stored
    // its orders by now, and the check below would see them.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    auto& orders = other.open(f_bshpx, QStringLiteral("orders"));
    orders.goTop();
    EXPECT_TRUE(orders.eof()) << "orders were made while the proposal was held";
    data::Record added(f_bvsdpx);
    added.set(f_bvsdpx.vd_lev, QStringLiteral("000001"));
    added.set(f_bvsdpx.vd_det, QStringLiteral("000040"));
    added.set(f_bvsdpx.vd_grc, QStringLiteral("HOU"));
    added.set(f_bvsdpx.vd_art, QStringLiteral("B"));
    added.set(f_bvsdpx.vd_aant, Decimal(2));
    // Added while the heads are still locked, so makeOrders must read the lines after it gets the
    // lock. Lines read beforehand would miss this one, and clearing the proposal would then lose
    // it.
    other.open(f_bvsdpx, QStringLiteral("lines")).appendRecord(added);
    heads.unlockTable();
    ordering.join();
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();

    // The line that joined meanwhile is ordered, not deleted unordered.
    ASSERT_EQ(made.numbers, QStringList({QStringLiteral("00000001")}));
    const auto lines = rows(f_bsdpx, QStringLiteral("bd_nr"), QStringLiteral("00000001"));
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[1][f_bsdpx.bd_art], QStringLiteral("B"));
    EXPECT_EQ(art("B")[f_arpx.ar_ilb], d("2"));
    EXPECT_EQ(count(f_bvsdpx), 0);
    // Pressed again on the other workstation: nothing is left to order twice.
    qint64 again = 2;
    // The first run emptied the proposal, so the other workstation gets no orders and the header
    // count stays at one.
    EXPECT_TRUE(makeOrders(other, {11, 2026}, QStringLiteral("AB"), [&] { return again++; }).numbers.isEmpty());
    EXPECT_EQ(count(f_bshpx), 1);
}

TEST_P(PurchasingRules, ThePurgeDeletesOldOrdersOfWhichNothingIsOpen)
{
    // Dates an order a number of days back from the pinned day, to place it on either side of the
    // 60-day limit.
    const auto old = [&](const char* nr, int daysAgo) {
        add(f_bshpx, {{"bh_nr", nr}, {"bh_datc", clock::today().addDays(-daysAgo)}});
    };
    article("A", {{"ar_ilb", 5}});
    // One day past the limit and closed, so it goes. The next order is just as closed but a day
    // short of it, at 59 days, and stays.
    old("00000001", 61);
    orderLine("00000001", "000020", "A", "5", {{"bd_annul", true}});
    old("00000002", 59);
    orderLine("00000002", "000020", "A", "5", {{"bd_annul", true}});
    old("00000003", 90); // without lines
    old("00000004", 90);
    // Not closed, but with quantity 0 nothing is open on it, so it does not keep its order alive.
    orderLine("00000004", "000020", "A", "0");
    orderLine("00000004", "000040", "A", "3", {{"bd_annul", true}});
    // Age alone is not enough: 5 pieces are still to come, so this order stays even after 400
    // days.
    old("00000005", 400);
    orderLine("00000005", "000020", "A", "5");
    old("00000006", 90); // closed, but held by another workstation
    orderLine("00000006", "000020", "A", "5", {{"bd_annul", true}});
    auto otherDb = openAgain();
    data::DataSession other(otherDb);
    auto& held = other.open(f_bshpx, QStringLiteral("held"));
    held.setOrder(f_bshpx.bhnr);
    ASSERT_TRUE(held.seek(QStringLiteral("00000006"), true));
    ASSERT_TRUE(held.tryLock());
    // Orders 1, 3 and 4 go. Order 6 meets the conditions too, but it is locked: it is passed over
    // without an error, is not counted and can go in a later purge.
    EXPECT_EQ(purgeOrders(*session, clock::today().addDays(-60)), 3);
    held.unlock();
    QStringList left;
    for (const auto& h : rows(f_bshpx, QStringLiteral("bh_lev"), QString()))
        left << h[f_bshpx.bh_nr];
    EXPECT_EQ(left, QStringList({QStringLiteral("00000002"), QStringLiteral("00000005"), QStringLiteral("00000006")}));
    // One line is left for each of the three orders that remain, so the lines of purged orders
    // went with them.
    EXPECT_EQ(count(f_bsdpx), 3);
    // The purge leaves the on-order figure alone. deleteOrder does take off what a closed line
    // never received, so the two are not interchangeable.
    EXPECT_EQ(art("A")[f_arpx.ar_ilb], d("5"));
}

// The week test stands outside this list: it needs no database and runs once, while the tests on
// the fixture run for each engine.
INSTANTIATE_TEST_SUITE_P(Engines, PurchasingRules, ::testing::ValuesIn(test::engines()));

} // namespace
