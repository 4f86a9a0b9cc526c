/*
 * Checks the balances of empties kept per customer and per supplier, and the firm's own count
 * beside them, on each engine. Every test starts from one item, BAK, with a count of 100. UpdLG
 * and UpdLGLV book quantities, and the helpers then read the tables back to compare.
 */
#include "firm.h"

#include "platform/base/clock.h"
#include "routines/empties.h"
#include "schema/stock.h"

using namespace orv;
using namespace orv::routines;
using namespace orv::schema;
using orv::test::num;

namespace {

class EmptiesTest : public orv::test::FirmTest {
protected:
    void SetUp() override
    {
        FirmTest::SetUp();
        // Supplier balances carry a date, so the clock is fixed to make that date predictable.
        clock::set(QDateTime(QDate(2026, 5, 4), QTime(8, 0)));
        add(f_lgpx,
            {{"lg_cod", "BAK"},
             {"lg_oms", "Bak 24 flessen"},
             {"lg_voorraad", 100},
             {"lg_gewicht", Decimal::of("1.25")}});
    }
    void TearDown() override
    {
        // The set clock is global, so it would otherwise reach the tests that run later.
        clock::reset();
        FirmTest::TearDown();
    }
    // The customer's balance, or nullopt when there is no row.
    std::optional<Decimal> customer(const char* code)
    {
        const auto r = row(f_lgklpx, f_lgklpx.Code, QStringLiteral("BAK ") + QString::fromLatin1(code));
        // row() gives a blank record when the key isn't found, and its record number is 0.
        return r.recno() ? std::optional(num(r, "lk_aantal")) : std::nullopt;
    }
    Decimal ownCount() { return num(row(f_lgpx, f_lgpx.code, QStringLiteral("BAK")), "lg_voorraad"); }
};

TEST_P(EmptiesTest, ACustomersBalanceExistsOnlyWhileItIsNotZero)
{
    struct Step {
        const char* quantity;
        std::optional<int> balance;
    };
    // The quantities add up from step to step: 10 - 4 = 6, then 6 - 6 = 0 removes the row, and 3
    // starts a new one. A negative balance such as -4 is kept.
    const Step steps[] = {{"0", std::nullopt},  {"10", 10}, {"-4", 6}, {"-6", std::nullopt}, {"3", 3},
                          {"-3", std::nullopt}, {"-4", -4}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.quantity);
        UpdLG(*session, QStringLiteral("BAK"), QStringLiteral("000001"), Decimal::of(s.quantity));
        const auto balance = customer("000001");
        ASSERT_EQ(balance.has_value(), s.balance.has_value());
        if (s.balance)
            EXPECT_EQ(*balance, Decimal(*s.balance));
    }
    EXPECT_EQ(ownCount(), Decimal(100)) << "documents pass no type and leave the firm's count";
    // With a type the firm's count moves against the customer's balance: 3 out gives 100 - 3 = 97,
    // and -1 gives 98 while the customer keeps 2.
    UpdLG(*session, QStringLiteral("BAK"), QStringLiteral("000002"), 3, QStringLiteral("L"));
    EXPECT_EQ(ownCount(), Decimal(97));
    UpdLG(*session, QStringLiteral("BAK"), QStringLiteral("000002"), -1, QStringLiteral("DL"));
    EXPECT_EQ(ownCount(), Decimal(98));
    EXPECT_EQ(customer("000002"), Decimal(2));
}

TEST_P(EmptiesTest, ABalanceRowMarkedDeletedDoesNotBlockANewOne)
{
    // The row of 5 is marked deleted before the booking, so the balance must come out as 2 and not
    // 7.
    add(f_lgklpx, {{"lk_cod", "BAK"}, {"lk_klt", "000003"}, {"lk_aantal", 5}});
    auto& area = session->select(f_lgklpx);
    area.goTop();
    area.remove();
    UpdLG(*session, QStringLiteral("BAK"), QStringLiteral("000003"), 2);
    EXPECT_EQ(customer("000003"), Decimal(2));
}

TEST_P(EmptiesTest, ASuppliersBalanceIsDatedAndRaisesTheFirmsCount)
{
    UpdLGLV(*session, QStringLiteral("BAK"), QStringLiteral("000009"), 0);
    EXPECT_TRUE(rows(f_lglvpx).empty());
    // For a supplier the count moves the same way as the balance, 100 + 8 = 108, the reverse of a
    // customer.
    UpdLGLV(*session, QStringLiteral("BAK"), QStringLiteral("000009"), 8, QStringLiteral("L"));
    EXPECT_EQ(ownCount(), Decimal(108));
    // Two days on, the row must take the date of the latest booking, not of the one that made it.
    clock::set(QDateTime(QDate(2026, 5, 6), QTime(8, 0)));
    UpdLGLV(*session, QStringLiteral("BAK"), QStringLiteral("000009"), -2);
    auto rs = rows(f_lglvpx);
    ASSERT_EQ(rs.size(), 1U);
    EXPECT_EQ(num(rs[0], "lglv_aantal"), Decimal(6));
    EXPECT_EQ(rs[0].value(QStringLiteral("lglv_datum")).date(), QDate(2026, 5, 6));
    UpdLGLV(*session, QStringLiteral("BAK"), QStringLiteral("000009"), -6);
    EXPECT_TRUE(rows(f_lglvpx).empty());
}

TEST_P(EmptiesTest, DescriptionAndWeightByCode)
{
    // Blanks around the code are ignored. PAL was never added, and an unknown code gives an empty
    // description and weight zero.
    EXPECT_EQ(VerpakkingOmschrijving(*session, QStringLiteral(" BAK ")), QStringLiteral("Bak 24 flessen"));
    EXPECT_EQ(VerpakkingGewicht(*session, QStringLiteral("BAK")), Decimal::of("1.25"));
    EXPECT_EQ(VerpakkingOmschrijving(*session, QStringLiteral("PAL")), QString());
    EXPECT_EQ(VerpakkingGewicht(*session, QStringLiteral("PAL")), Decimal(0));
}

INSTANTIATE_TEST_SUITE_P(Engines, EmptiesTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace
