// The warehouse's bookings: withdrawals against the actual stock, manual corrections of the three counters,
// and the bulk change of special prices.
#include "counterdb.h"

#include "routines/stock.h"
#include "schema/articles.h"
#include "schema/customers.h"
#include "schema/stock.h"
#include "stock/warehouse.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

// Each test starts with one article, BIER in group DRK, with 12 in both the book stock (ar_vor)
// and the actual stock (ar_actvr). The tests below count from these numbers, so a change in SetUp
// shifts their expected values too. ar_gwvr is the bound for the low stock warning: with 10 there,
// a withdrawal that leaves 10 gives no warning and one that leaves 9 does.
class Warehouse : public test::CounterDatabase {
protected:
    void SetUp() override
    {
        CounterDatabase::SetUp();
        article("BIER", "2", "3", "12");
        data::Record a = articleRow("BIER");
        a.clearChanges();
        a.set(f_arpx.ar_gwvr, Decimal(10));
        a.set(f_arpx.ar_ibo, Decimal(4));
        a.set(f_arpx.ar_ilb, Decimal(6));
        db->updateRow(f_arpx, a, nullptr, true);
    }
    // Fills in a complete withdrawal of BIER, so that a test names only the quantity and, where it
    // matters, the order. A test that needs another article overwrites the code afterwards.
    stock::Withdrawal take(const char* quantity, const QString& order = {})
    {
        return {.date = QDate(2026, 3, 2),
                .person = QStringLiteral("MAGAZIJN1"),
                .group = QStringLiteral("DRK"),
                .code = QStringLiteral("BIER"),
                .quantity = d(quantity),
                .order = order,
                .comment = QStringLiteral("rek 4")};
    }
};

TEST_P(Warehouse, AWithdrawalMovesTheActualStockOnlyAndLeavesAMovement)
{
    // The cases run in order on the same article, each from the stock the one before left: 12 - 5
    // = 7, 7 + 3 = 10, 10, 10 - 1 = 9, 9. Adding or moving a case therefore changes the numbers of
    // those after it. A negative quantity is a return, with movement kind "I" instead of "O", and
    // the document kind is "O" when an order is given and "K" when not.
    struct Case {
        const char* quantity;
        const char* order;
        const char* stock;
        bool below;
        const char* bew;
        const char* dok;
    } cases[] = {
        {"5", "", "7", true, "O", "K"}, {"-3", "00000042", "10", false, "I", "O"},
        {"0", "", "10", false, "", ""}, {"1", "", "9", true, "O", "K"},
        {"0", "", "9", true, "", ""}, // below already: the warning, and nothing written
    };
    // Movements of earlier cases stay in the table, so the expected number runs on through the
    // loop and ends at 3: the two cases with quantity 0 add none.
    size_t moves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        const auto r = stock::bookWithdrawal(*session, take(c.quantity, c.order));
        EXPECT_EQ(r.outcome, stock::WithdrawalResult::Booked);
        EXPECT_EQ(r.stock, d(c.stock));
        EXPECT_EQ(r.belowMinimum, c.below);
        EXPECT_EQ(articleRow("BIER")[f_arpx.ar_actvr], d(c.stock));
        const auto rows = this->rows(f_bvpx, "bv_art", Value("BIER"));
        // An empty kind in the table marks a case that must leave no movement; the number of rows
        // then has to equal that after the previous case.
        if (*c.bew) {
            ASSERT_EQ(rows.size(), ++moves);
            const data::Record& m = rows.back();
            // The movement carries the change of the stock, so its sign is opposite to that of the
            // withdrawal: taking 5 is stored as -5, a return of 3 as 3.
            EXPECT_EQ(m[f_bvpx.bv_aant], -d(c.quantity));
            EXPECT_EQ(m[f_bvpx.bv_actvr], d(c.stock));
            EXPECT_EQ(m[f_bvpx.bv_bew], c.bew);
            EXPECT_EQ(m[f_bvpx.bv_dok], c.dok);
            EXPECT_EQ(m[f_bvpx.bv_nrd], c.order);
            EXPECT_EQ(m[f_bvpx.bv_user], "MAGAZIJN1");
            EXPECT_EQ(m[f_bvpx.bv_oms], "rek 4");
        } else {
            EXPECT_EQ(rows.size(), moves);
        }
    }
    EXPECT_EQ(stock("BIER"), d("12")); // the book stock never moves here
}

// Both refusals are told apart by their outcome, and the closing checks on stock and movements
// cover the two together.
TEST_P(Warehouse, AWithdrawalOfAnUnknownOrLockedArticleBooksNothing)
{
    stock::Withdrawal unknown = take("1");
    unknown.code = QStringLiteral("WIJN");
    EXPECT_EQ(stock::bookWithdrawal(*session, unknown).outcome, stock::WithdrawalResult::UnknownArticle);
    // Asking the stock of an article that does not exist gives zero and not an error.
    EXPECT_EQ(stock::actualStock(*session, "DRK", "WIJN"), Decimal());

    // The lock has to come from a second connection, since it stands for another workstation that
    // has the article open while this session books.
    auto other = openAgain();
    const qint64 recno = articleRow("BIER").recno();
    ASSERT_TRUE(other->tryLockRecord(other.get(), f_arpx, recno));
    EXPECT_EQ(stock::bookWithdrawal(*session, take("5")).outcome, stock::WithdrawalResult::Locked);
    other->unlockRecord(other.get(), f_arpx, recno);
    EXPECT_EQ(articleRow("BIER")[f_arpx.ar_actvr], d("12"));
    EXPECT_EQ(count(f_bvpx), 0);
}

// Guards against trimming the code on its way to the key: " BIER" and "BIER" are two articles
// here, and a trimmed code would take the 3 from the wrong one. The stocks 8 and 12 differ, so the
// result shows which row was moved (8 - 3 = 5).
TEST_P(Warehouse, AWithdrawalOfACodeThatBeginsWithABlankMovesThatArticle)
{
    add(f_arpx, {{"ar_grc", "DRK"}, {"ar_cod", " BIER"}, {"ar_actvr", d("8")}});
    stock::Withdrawal w = take("3");
    w.code = QStringLiteral(" BIER");
    ASSERT_EQ(stock::bookWithdrawal(*session, w).outcome, stock::WithdrawalResult::Booked);
    EXPECT_EQ(articleRow(" BIER")[f_arpx.ar_actvr], d("5"));
    EXPECT_EQ(articleRow("BIER")[f_arpx.ar_actvr], d("12"));
    EXPECT_EQ(rows(f_bvpx, "bv_art", Value(" BIER")).size(), 1u);
    EXPECT_EQ(rows(f_bvpx, "bv_art", Value("BIER")).size(), 0u);
}

// The three steps build on each other: the book stock goes 12, 7, 5 and the number of movements 1,
// 2, 3. A counter left out of the correction counts as not changed by the user, which is different
// from one set to 0.
TEST_P(Warehouse, ACorrectionWritesOnlyWhatTheUserChanged)
{
    routines::StockSettings settings;
    // Book stock 12 set to 7: a correction of 5, movement -5 of kind "K".
    auto r = stock::correctStock(*session, settings, {.group = "DRK", .code = "BIER", .stock = d("7")});
    EXPECT_TRUE(r.done);
    EXPECT_EQ(stock("BIER"), d("7"));
    auto moves = rows(f_bvpx, "bv_art", Value("BIER"));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0][f_bvpx.bv_aant], d("-5"));
    EXPECT_EQ(moves[0][f_bvpx.bv_bew], "K");

    // Only the reserved quantity changed, while a sale lowered the stock elsewhere: the stock stays the sale's.
    routines::UpdVrr(*session, {.article = "DRKBIER", .quantity = d("2"), .type = "F"}, settings);
    // No stock is passed, so the 5 that the sale left (7 - 2) must survive. Writing back the 7
    // from the first correction would undo the sale.
    r = stock::correctStock(*session, settings, {.group = "DRK", .code = "BIER", .reserved = d("1")});
    EXPECT_TRUE(r.done);
    const data::Record a = articleRow("BIER");
    EXPECT_EQ(a[f_arpx.ar_vor], d("5"));
    EXPECT_EQ(a[f_arpx.ar_ibo], d("1"));
    EXPECT_EQ(a[f_arpx.ar_ilb], d("6"));
    // Only one movement has come since the first correction, so the sale and the change of the
    // reserved quantity together add one.
    EXPECT_EQ(rows(f_bvpx, "bv_art", Value("BIER")).size(), 2u);

    // With stock keeping off the counter stays, the movement is still written.
    settings.updvoor = false;
    stock::correctStock(*session, settings, {.group = "DRK", .code = "BIER", .stock = d("9")});
    EXPECT_EQ(stock("BIER"), d("5"));
    EXPECT_EQ(rows(f_bvpx, "bv_art", Value("BIER")).size(), 3u);
}

TEST_P(Warehouse, ACorrectionKeysTheArticleByItsGroupAndNamesOneItCouldNotLock)
{
    // Group "SAP" with code "A" and an empty group with code "SAPA" both read SAPA when simply
    // joined. The key pads the group to three places, which keeps them apart: "SAPA" against "
    // SAPA".
    add(f_arpx, {{"ar_grc", "SAP"}, {"ar_cod", "A"}, {"ar_vor", d("50")}});
    add(f_arpx, {{"ar_grc", ""}, {"ar_cod", "SAPA"}, {"ar_vor", d("20")}});
    EXPECT_EQ(stock::warehouseKey("", "SAPA"), "   SAPA");
    EXPECT_TRUE(stock::correctStock(*session, {}, {.group = "", .code = "SAPA", .stock = d("15")}).done);
    // The rows are looked up by code alone, which is enough because "SAPA" and "A" each occur
    // once. The second check matters most: the 50 shows that the correction of the other article
    // did not land here.
    EXPECT_EQ(
        first(f_arpx,
              [](const data::Query::TableRef& t) { return t.col(f_arpx.ar_cod) == Value("SAPA"); })[f_arpx.ar_vor],
        d("15"));
    EXPECT_EQ(
        first(f_arpx, [](const data::Query::TableRef& t) { return t.col(f_arpx.ar_cod) == Value("A"); })[f_arpx.ar_vor],
        d("50"));

    auto other = openAgain();
    const qint64 recno = articleRow("BIER").recno();
    ASSERT_TRUE(other->tryLockRecord(other.get(), f_arpx, recno));
    // The callback answers false while the lock is still held, so the correction gives up on this
    // article and returns its key in skipped. Stock and reserved quantity are both passed, to show
    // that neither of them is written.
    const auto r
        = stock::correctStock(*session, {}, {.group = "DRK", .code = "BIER", .stock = d("1"), .reserved = d("0")},
                              [](const QString&) { return false; });
    other->unlockRecord(other.get(), f_arpx, recno);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.skipped, "DRKBIER");
    EXPECT_EQ(articleRow("BIER")[f_arpx.ar_ibo], d("4"));
    EXPECT_EQ(stock("BIER"), d("12"));
}

// Three special prices in group DRK: customer 000001 has BIER at 10 and a SAP row with price 0 and
// discount 5, customer 000002 has BIER at 20 and nothing for SAP. That missing row is what the
// second mode's test creates.
class SpecialPrices : public test::CounterDatabase {
protected:
    void SetUp() override
    {
        CounterDatabase::SetUp();
        article("BIER", "2", "3");
        article("SAP", "1.60", "1");
        add(klpx, {{"kl_cod", "000001"}, {"kl_nam", "Bakkerij Peeters"}, {"kl_prijsgroep", "1"}});
        add(klpx, {{"kl_cod", "000002"}, {"kl_nam", "Cafe Centraal"}, {"kl_prijsgroep", "1"}});
        price("000001", "BIER", "10");
        price("000001", "SAP", "0", "5"); // a discount only
        price("000002", "BIER", "20");
    }
    void price(const char* customer, const char* article, const char* p, const char* discount = "0")
    {
        // The date lies well before the run date the tests pass, so a row that a run has dated can
        // be told from one it left alone.
        add(f_oprpx,
            {{"op_klt", customer},
             {"op_grc", "DRK"},
             {"op_art", article},
             {"op_prijs", d(p)},
             {"op_kort", d(discount)},
             {"op_dat", QDate(2025, 1, 1)}});
    }
    // Finds the row by customer and article without the group, which is enough as long as all
    // prices in the fixture are in the same group.
    Decimal priceOf(const char* customer, const char* article)
    {
        return first(f_oprpx, [&](const data::Query::TableRef& t) {
            return t.col(f_oprpx.op_klt) == Value(customer) && t.col(f_oprpx.op_art) == Value(article);
        })[f_oprpx.op_prijs];
    }
    routines::PriceSettings settings;
};

TEST_P(SpecialPrices, TheFirstModeChangesTheSelectedPrices)
{
    // Each update works on the prices the previous one left. For customer 000001 BIER goes 10 + 5
    // = 15, less 10% = 13.5, + 1 = 14.5, + 1 = 15.5, - 0.5 = 15. Customer 000002 stays at 20 as
    // long as the update names the other customer, then goes 21, 22, 21.5. A field left out of the
    // update does not narrow the selection.
    struct Case {
        stock::PriceUpdate update;
        const char* bier1;
        const char* sap1;
        const char* bier2;
    } cases[] = {
        {{.customer = "000001", .amount = d("5")}, "15", "0", "20"}, // a discount-only row keeps selling at list
        {{.customer = "000001", .percentage = d("-10")}, "13.5", "0", "20"},
        {{.amount = d("1"), .percentage = d("50")}, "14.5", "0", "21"}, // the amount wins
        {{.group = "", .article = "BIER", .amount = d("1")}, "15.5", "0", "22"}, // an article without a group: all
        {{.group = "DRK", .article = "BIER", .amount = d("-0.5")}, "15", "0", "21.5"},
    };
    for (const Case& c : cases) {
        stock::updateSpecialPrices(*session, settings, c.update, QDate(2026, 3, 2));
        EXPECT_EQ(priceOf("000001", "BIER"), d(c.bier1));
        EXPECT_EQ(priceOf("000001", "SAP"), d(c.sap1));
        EXPECT_EQ(priceOf("000002", "BIER"), d(c.bier2));
    }
    // Every row selected is dated, also the discount-only row whose price stayed 0.
    for (const data::Record& r : rows(f_oprpx, "op_klt", Value("000001")))
        EXPECT_EQ(r[f_oprpx.op_dat], QDate(2026, 3, 2)) << r[f_oprpx.op_art].toStdString();
}

// A price another workstation is editing is passed over and left as that workstation will store it; the rest
// of the run goes on.
TEST_P(SpecialPrices, APriceHeldElsewhereIsPassedOverAndCounted)
{
    auto other = openAgain();
    data::DataSession holder(other);
    auto& held = holder.select(f_oprpx);
    held.setOrder(f_oprpx.code.index);
    // The key holds the customer number only; this customer has a single price, BIER, so that is
    // the row that gets locked.
    ASSERT_TRUE(held.seek(QStringLiteral("000002"), false));
    ASSERT_TRUE(held.tryLock());
    const auto run
        = stock::updateSpecialPrices(*session, settings, {.group = "DRK", .amount = d("1")}, QDate(2026, 3, 2));
    // The group selects all three prices: one is held, two are handled. The discount-only SAP row
    // counts as handled although its price stays 0.
    EXPECT_EQ(run.passedOver, 1);
    EXPECT_EQ(run.handled, 2);
    EXPECT_EQ(priceOf("000001", "BIER"), d("11"));
    EXPECT_EQ(priceOf("000002", "BIER"), d("20"));
    held.unlock();
}

// The customer has no SAP price at first. The first run with zelfdeprijs on starts from the
// article's own price, 1.60 + 5 = 6.60; the next starts from the special price now stored, 6.60 +
// 5 = 11.60. Running the same update twice therefore adds the amount twice.
TEST_P(SpecialPrices, TheSecondModeStartsFromTheCurrentPriceEachRun)
{
    settings.prtdec = 2;
    const stock::PriceUpdate u {
        .customer = "000002", .group = "DRK", .article = "SAP", .amount = d("5"), .create = true};
    stock::updateSpecialPrices(*session, settings, u, QDate(2026, 3, 2));
    EXPECT_EQ(count(f_oprpx), 3); // the memory of prices is off
    settings.zelfdeprijs = true;
    stock::updateSpecialPrices(*session, settings, u, QDate(2026, 3, 2));
    EXPECT_EQ(priceOf("000002", "SAP"), d("6.60"));
    stock::updateSpecialPrices(*session, settings, u, QDate(2026, 3, 2));
    EXPECT_EQ(priceOf("000002", "SAP"), d("11.60"));
}

// Every TEST_P above runs once for each engine that test::engines() returns. A new parameterised
// fixture needs a line of its own here, or its tests do not run.
INSTANTIATE_TEST_SUITE_P(Engines, Warehouse, ::testing::ValuesIn(test::engines()));
INSTANTIATE_TEST_SUITE_P(Engines, SpecialPrices, ::testing::ValuesIn(test::engines()));

} // namespace
