// What the purchasing lists select: the history, the open lines, the delivery terms with their history, the
// overdue terms and the lists per supplier.
#include "sales/support/salesdb.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "purchasing/lists.h"
#include "schema/articles.h"
#include "schema/purchasing.h"
#include "schema/suppliers.h"

using namespace orv;
using namespace orv::schema;
using namespace orv::purchasing;
using test::d;

namespace {

// A small set of orders in which each line stands for one case: partly delivered, finished and
// cancelled, without quantity, and not yet delivered. The expected lists follow from these lines
// and from the fixed date, so a new line here can change the result of several tests.
class PurchasingLists : public test::SalesDatabase {
protected:
    PurchasingLists() : SalesDatabase({&f_arpx, &lvpx, &f_bshpx, &f_bsdpx}) { }
    void SetUp() override
    {
        SalesDatabase::SetUp();
        // The overdue lists compare terms with the current week, so the clock is held at one day.
        // TearDown releases it again for other tests.
        clock::set(QDateTime(QDate(2026, 3, 4), QTime(9, 0))); // week 10
        add(lvpx, {{"lv_cod", "000001"}, {"lv_nam", "Zagerij Wouters"}});
        // This supplier has the higher code but a name that sorts first, so a list ordered by name
        // can be told from one ordered by code.
        add(lvpx, {{"lv_cod", "000002"}, {"lv_nam", "Agro Hout"}});
        // LAT and TEKST get no article record. Their lines still have to appear in the history,
        // which must not drop a line for want of its article.
        add(f_arpx, {{"ar_grc", "HOU"}, {"ar_cod", "PLAAT"}, {"ar_vor", 7}, {"ar_ibo", 2}, {"ar_ilb", 30}});
        add(f_bshpx, {{"bh_nr", "00000001"}, {"bh_lev", "000001"}, {"bh_pj", "00000009"}});
        add(f_bshpx, {{"bh_nr", "00000002"}, {"bh_lev", "000002"}});
        add(f_bshpx, {{"bh_nr", "00000003"}, {"bh_lev", "000001"}}); // without lines
        // 10 ordered and 4 delivered leaves 6 open. The promised term has a year without a week, a
        // case the overdue and unconfirmed lists have to deal with.
        line("00000001", "000020", "PLAAT", "10", {{"bd_gelev", d("4")}, {"bd_bevjj", 2026}});
        line("00000001", "000040", "LAT", "5",
             {{"bd_gelev", d("5")}, {"bd_annul", true}, {"bd_levdat", QDate(2026, 3, 2)}});
        line("00000001", "000060", "TEKST", "0", {});
        line("00000002", "000020", "PLAAT", "8",
             {{"bd_gevww", 9},
              {"bd_gevjj", 2026},
              {"bd_bevww", 12},
              {"bd_bevjj", 2026},
              {"bd_levdat", QDate(2026, 3, 4)}});
    }
    void TearDown() override
    {
        clock::reset();
        SalesDatabase::TearDown();
    }
    // Fills the fields that the lines share and then the extra ones, so an extra value wins over a
    // shared one. The work area has its own alias and is closed again, so none stays open beside
    // the queries.
    void line(const char* nr, const char* det, const char* art, const char* quantity, test::Fields extra)
    {
        data::Record r(f_bsdpx);
        r.setValue(QStringLiteral("bd_nr"), Value(QString::fromLatin1(nr)));
        r.setValue(QStringLiteral("bd_det"), Value(QString::fromLatin1(det)));
        r.setValue(QStringLiteral("bd_grc"), Value(QStringLiteral("HOU")));
        r.setValue(QStringLiteral("bd_art"), Value(QString::fromLatin1(art)));
        r.setValue(QStringLiteral("bd_aant"), Value(d(quantity)));
        for (const auto& [field, value] : extra)
            r.setValue(QString::fromLatin1(field), value);
        auto& area = session->open(f_bsdpx, QStringLiteral("_l"));
        area.appendRecord(r);
        session->close(QStringLiteral("_l"));
    }
    // The rows as "order/line", in the cursor's order.
    static QStringList keys(data::Cursor& c)
    {
        // Starts from the top whatever the cursor's position, and leaves the cursor at the end. A
        // caller that wants to read rows afterwards has to call goTop first.
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            out << c.current().value(QStringLiteral("bh_nr")).text() + QLatin1Char('/')
                    + c.current().value(QStringLiteral("bd_det")).text();
        return out;
    }
};

TEST_P(PurchasingLists, TheHistoryTakesTheChoicesTogetherAndNothingWithoutOne)
{
    EXPECT_TRUE(keys(*purchaseHistory(*session, {}, {}, {}, {})).isEmpty());
    // The lines of the first order come by article code, LAT, PLAAT, TEKST, and not by line
    // number. The order without lines still gives one row, whose line number is empty.
    EXPECT_EQ(keys(*purchaseHistory(*session, QStringLiteral("000001"), {}, {}, {})),
              QStringList({"00000001/000040", "00000001/000020", "00000001/000060", "00000003/"}));
    // An order with this number exists, yet nothing is found: the second choice does not look at
    // the order number.
    EXPECT_EQ(keys(*purchaseHistory(*session, {}, QStringLiteral("00000003"), {}, {})), QStringList());
    EXPECT_EQ(keys(*purchaseHistory(*session, {}, {}, QStringLiteral("HOU"), QStringLiteral("PLAAT"))),
              QStringList({"00000001/000020", "00000002/000020"}));
    // Supplier and article must both match, which leaves one of the two PLAAT lines found above.
    EXPECT_EQ(
        keys(*purchaseHistory(*session, QStringLiteral("000002"), {}, QStringLiteral("HOU"), QStringLiteral("PLAAT"))),
        QStringList({"00000002/000020"}));
}

TEST_P(PurchasingLists, TheConsultationShowsOpenLinesWithTheirStock)
{
    auto open = openLines(*session, {});
    // The line that is delivered and cancelled and the line with quantity 0 are both left out.
    EXPECT_EQ(keys(*open), QStringList({"00000001/000020", "00000002/000020"}));
    open->goTop();
    // The balance is ordered less delivered: 10 - 4 = 6 here and 8 - 0 = 8 on the next line.
    EXPECT_EQ(open->current().value(balanceColumn).number(), d("6"));
    EXPECT_EQ(open->current().value(QStringLiteral("ar_ilb")).number(), d("30"));
    // Every line has its own balance, and the balances are no changes waiting to be written.
    open->skip();
    EXPECT_EQ(open->current().value(balanceColumn).number(), d("8"));
    EXPECT_FALSE(open->hasPending());
    OpenLineChoice all;
    all.closedToo = true;
    all.project = QStringLiteral("00000009");
    // Asking for closed lines adds the cancelled one, but the line with quantity 0 stays out. The
    // project leaves just the first order.
    EXPECT_EQ(keys(*openLines(*session, all)), QStringList({"00000001/000020", "00000001/000040"}));
}

TEST_P(PurchasingLists, APromisedTermKeepsItsPreviousOne)
{
    data::Record l(f_bsdpx);
    l.set(f_bsdpx.bd_bevww, Decimal(12));
    l.set(f_bsdpx.bd_bevjj, Decimal(2024));
    // A new week moves the whole former term, 12 of 2024, into the second pair of fields. The new
    // year set afterwards must leave that history as it is.
    promiseWeek(l, 14);
    EXPECT_EQ(l[f_bsdpx.bd_bevww], Decimal(14));
    EXPECT_EQ(l[f_bsdpx.bd_bevww2], Decimal(12));
    EXPECT_EQ(l[f_bsdpx.bd_bevjj2], Decimal(2024));
    promiseYear(l, 2025);
    EXPECT_EQ(l[f_bsdpx.bd_bevjj2], Decimal(2024));
    EXPECT_EQ(l[f_bsdpx.bd_bevjj], Decimal(2025));

    // In bulk only what is filled in: the promised week moves its former value into the history.
    data::Record m(f_bsdpx);
    m.set(f_bsdpx.bd_gevww, Decimal(9));
    m.set(f_bsdpx.bd_bevww, Decimal(15));
    m.set(f_bsdpx.bd_ordernr, QStringLiteral("00000050"));
    BulkTerms t;
    t.promisedWeek = 20;
    t.supplierOrder = QStringLiteral("LV-2231");
    applyTerms(m, t);
    EXPECT_EQ(m[f_bsdpx.bd_bevww], Decimal(20));
    EXPECT_EQ(m[f_bsdpx.bd_bevww2], Decimal(15));
    EXPECT_EQ(m[f_bsdpx.bd_gevww], Decimal(9));
    EXPECT_EQ(m[f_bsdpx.bd_levorder], QStringLiteral("LV-2231"));
    EXPECT_EQ(m[f_bsdpx.bd_ordernr], QStringLiteral("00000050"));
}

// Another session holds the order's record, as when a second user is editing it. storeTerms must
// then return false and write none of the terms, and succeed once the record is free.
TEST_P(PurchasingLists, TermsAreStoredOnlyWhileNoOneEditsTheOrder)
{
    data::Record l(f_bsdpx);
    l.set(f_bsdpx.bd_nr, QStringLiteral("00000002"));
    l.set(f_bsdpx.bd_det, QStringLiteral("000020"));
    l.set(f_bsdpx.bd_gevww, Decimal(9));
    l.set(f_bsdpx.bd_gevjj, Decimal(2026));
    l.set(f_bsdpx.bd_bevjj, Decimal(2026));
    l.set(f_bsdpx.bd_bevww, Decimal(14));
    l.set(f_bsdpx.bd_levorder, QStringLiteral("LV-9"));
    l.set(f_bsdpx.bd_comment, QStringLiteral("Bevestigd"));
    // Reads the line from the table at each call, so it shows what was stored and not the record
    // l. The order has one line, which makes the first row the right one.
    const auto stored = [this] { return rows(f_bsdpx, QStringLiteral("bd_nr"), QStringLiteral("00000002")).at(0); };
    // The database is declared before the session that uses it, so it is destroyed after it.
    auto otherDb = openAgain();
    data::DataSession other(otherDb);
    auto& held = other.open(f_bshpx, QStringLiteral("bestel"));
    held.setOrder(f_bshpx.bhnr);
    ASSERT_TRUE(held.seek(QStringLiteral("00000002"), true));
    ASSERT_TRUE(held.tryLock());
    EXPECT_FALSE(storeTerms(*session, l));
    EXPECT_EQ(stored()[f_bsdpx.bd_bevww], Decimal(12));
    EXPECT_TRUE(text::trim(stored()[f_bsdpx.bd_levorder]).isEmpty());
    EXPECT_TRUE(text::trim(stored()[f_bsdpx.bd_comment]).isEmpty());
    held.unlock();
    EXPECT_TRUE(storeTerms(*session, l));
    EXPECT_EQ(stored()[f_bsdpx.bd_bevww], Decimal(14));
    EXPECT_EQ(stored()[f_bsdpx.bd_levorder], QStringLiteral("LV-9"));
    EXPECT_EQ(stored()[f_bsdpx.bd_comment], QStringLiteral("Bevestigd"));
    // The order stays free for its editor.
    ASSERT_TRUE(held.seek(QStringLiteral("00000002"), true));
    EXPECT_TRUE(held.tryLock());
    held.unlock();
}

TEST_P(PurchasingLists, OverdueTermsAreSelectedByWeekAndYear)
{
    // The values of a choice are, in order, promisedLater, overdue, promised and weeks, so {false,
    // true, true, 3} asks for promised terms before week 10 + 3 = 13. Week 12 falls within that,
    // and a promised year without a week counts as before its first week.
    struct Case {
        OverdueChoice choice;
        QStringList rows;
    } cases[] = {
        {{}, {"00000001/000020", "00000002/000020"}},
        // Promised later than requested, by the week-year value: week 12 after week 9, and a promised year
        // alone after no request at all.
        {{true, false, false, 0}, {"00000001/000020", "00000002/000020"}},
        // Requested before this week: a line without a requested term counts as overdue.
        {{false, true, false, 0}, {"00000001/000020", "00000002/000020"}},
        // Promised before this week (10) with 0 weeks: week 12 is not; with 3 weeks it is.
        {{false, true, true, 0}, {"00000001/000020"}},
        {{false, true, true, 3}, {"00000001/000020", "00000002/000020"}},
    };
    for (const Case& c : cases) {
        // These rows are read by bd_nr, the order number on the line, so keys(), which reads
        // bh_nr, is not used here.
        auto rows = overdueTerms(*session, c.choice);
        QStringList got;
        for (rows->goTop(); !rows->eof(); rows->skip())
            got << rows->current().value(QStringLiteral("bd_nr")).text() + QLatin1Char('/')
                    + rows->current().value(QStringLiteral("bd_det")).text();
        EXPECT_EQ(got, c.rows) << c.choice.promisedLater << c.choice.overdue << c.choice.promised << c.choice.weeks;
    }
    // A line promised nothing at all never lies after its request.
    add(f_bshpx, {{"bh_nr", "00000004"}, {"bh_lev", "000002"}});
    // Requested for week 3 of 2026 and promised nothing: an empty promise must not compare as
    // later than the request.
    line("00000004", "000020", "PLAAT", "1", {{"bd_gevww", 3}, {"bd_gevjj", 2026}});
    OverdueChoice later;
    later.promisedLater = true;
    auto promised = overdueTerms(*session, later);
    for (promised->goTop(); !promised->eof(); promised->skip())
        EXPECT_NE(promised->current().value(QStringLiteral("bd_nr")).text(), QStringLiteral("00000004"));
}

TEST_P(PurchasingLists, TheListsPerSupplierSelectTheirLines)
{
    // The second supplier comes first because its name sorts first, although its code and order
    // number are higher.
    EXPECT_EQ(keys(*orderList(*session, OrderList::open, {})), QStringList({"00000002/000020", "00000001/000020"}));
    EXPECT_EQ(keys(*orderList(*session, OrderList::open, QStringLiteral("000001"))), QStringList({"00000001/000020"}));
    // A promised year without a week is not promised.
    EXPECT_EQ(keys(*orderList(*session, OrderList::unconfirmed, {})), QStringList({"00000001/000020"}));
    EXPECT_EQ(keys(*orderList(*session, OrderList::delivered, {}, QDate(2026, 3, 1), QDate(2026, 3, 3))),
              QStringList({"00000001/000040"}));
    // Both ends of the period count: the lines are dated 2 and 4 March, exactly its first and last
    // day. The date alone decides, since the second line has no delivered quantity.
    EXPECT_EQ(keys(*orderList(*session, OrderList::delivered, {}, QDate(2026, 3, 2), QDate(2026, 3, 4))),
              QStringList({"00000001/000040", "00000002/000020"}));
    // Without the quantity test the line of quantity 0 is open too.
    EXPECT_EQ(keys(*orderList(*session, OrderList::openAll, {})),
              QStringList({"00000002/000020", "00000001/000020", "00000001/000060"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, PurchasingLists, ::testing::ValuesIn(test::engines()));

} // namespace
