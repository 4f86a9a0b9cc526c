/*
 * Checks the price routines against a small firm whose price sources hold different figures, so
 * that an expected number tells which rule produced it. SetUp fills the tables and stops the
 * clock; a test then adds rows or changes the settings, and reads back through KlPrijsArt and
 * KlKortArt or from the stored rows. A price is sought as a special price, then a promotion, then
 * the customer's category. UpdKlPrijs and UpdLtPrijs depend on the same search, because they
 * compare the price sold with the one that would be proposed.
 */
#include "firm.h"

#include "platform/base/clock.h"
#include "routines/prices.h"
#include "routines/report.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"

using namespace orv;
using namespace orv::routines;
using namespace orv::schema;
using orv::test::num;
using orv::test::txt;

namespace {

// GoogleTest builds a new object for each case, so a case may change settings and add rows without
// touching the next one.
class PricesTest : public orv::test::FirmTest {
protected:
    void SetUp() override
    {
        FirmTest::SetUp();
        clearReported();
        // This day lies after the special price that ended on 1 January and before the promotion
        // of May, so a call without a date meets neither of them.
        clock::set(QDateTime(QDate(2026, 4, 10), QTime(8, 0)));
        settings.klprgroep = QStringLiteral("1");
        settings.prijsPromoties = true;
        // The place of a rate gives its code: 6 belongs to code 1, 0 to code 2 and 21 to code 3. M
        // comes on top as a code without a rate, which leaves an amount as it is.
        settings.vat = VatTable::fromRates({Decimal(6), Decimal(0), Decimal(21)},
                                           {{QStringLiteral("M"), std::nullopt, QStringLiteral("Medecontractant")}});
        settings.currency.munt = QStringLiteral("EUR");
        settings.currency.muntafk = QStringLiteral("EUR");
        // Category 3 has both ar_vkp3 at 30 and ar_avkp3 at 33; the tests expect 33, so ar_avkp3
        // goes first when it is filled. ar_groepskorting2 makes the customer's group discount come
        // from kk_kort2 instead of kk_kort.
        add(f_arpx,
            {{"ar_grc", "AAA"},
             {"ar_cod", "PLAAT"},
             {"ar_omn", "Plaat "},
             {"ar_btw", "3"},
             {"ar_vkp1", 10},
             {"ar_vkp2", 20},
             {"ar_vkp3", 30},
             {"ar_avkp3", 33},
             {"ar_groepskorting2", true}});
        // There is a discount for categories 1 and 2 only, so category 3 ends at 0. The
        // contribution R2 counts for the articles of the whole group.
        add(f_grpx, {{"gr_cod", "AAA"}, {"gr_kor1", 2}, {"gr_kor2", 4}, {"gr_bijdrage2", "R2"}});
        customer("000001", "2");
        // Without a category of its own this customer falls back on klprgroep, so it pays 10 with
        // a discount of 2.
        customer("000002", "");
        customer("000003", "3");
        customer("000004", "2");
        add(f_oprpx,
            {{"op_klt", "000003"},
             {"op_grc", "AAA"},
             {"op_art", "PLAAT"},
             {"op_prijs", 15},
             {"op_kort", 5},
             {"op_einddatum", QDate(2026, 1, 1)}});
        // An empty op_einddatum does not end the price: it still holds on 15 May, when the
        // promotion price of 8 runs too.
        add(f_oprpx, {{"op_klt", "000004"}, {"op_grc", "AAA"}, {"op_art", "PLAAT"}, {"op_prijs", 12}, {"op_kort", 5}});
        // The header holds the period and the detail row the price, tied by the code MEI. Both end
        // days belong to the period: the price is 8 on 1 May and on 31 May, and 33 again on 1
        // June.
        add(artikel_promoties_header,
            {{"ap_code", "MEI"}, {"ap_van", QDate(2026, 5, 1)}, {"ap_tot", QDate(2026, 5, 31)}});
        add(artikel_promoties_detail, {{"apd_code", "MEI"}, {"apd_grc", "AAA"}, {"apd_art", "PLAAT"}, {"apd_vkp", 8}});
    }
    void TearDown() override
    {
        // The set time is not part of the fixture object, so it would stay in force for later
        // tests if it were not reset here.
        clock::reset();
        FirmTest::TearDown();
    }
    void customer(const char* code, const char* category)
    {
        add(klpx, {{"kl_cod", code}, {"kl_prijsgroep", category}});
    }
    // Asks for the price without VAT, in the base currency and without contributions. The article
    // key is the group AAA followed directly by the code PLAAT. An invalid date stands for today's
    // date of the clock, and type and discount may be null when the caller does not need them.
    Decimal price(const char* customer, QDate date = {}, int* type = nullptr, Decimal* discount = nullptr)
    {
        return KlPrijsArt(*session, settings, QString::fromLatin1(customer), QStringLiteral("AAAPLAAT"), false, {},
                          date, false, discount, type);
    }
    // The key is the customer code followed by the article key. When there is no such row the
    // record has recno 0, which the tests use to see that nothing was stored.
    data::Record special(const char* customer)
    {
        return row(f_oprpx, f_oprpx.code, QString::fromLatin1(customer) + QStringLiteral("AAAPLAAT"));
    }

    PriceSettings settings;
};

TEST_P(PricesTest, ASpecialPriceWinsOverAPromotionWhichWinsOverTheCategory)
{
    struct Case {
        // Either a customer code or a bare category: "3" gives the price of category 3 directly,
        // and an empty text gives the default category.
        const char* customer;
        QDate date;
        int price;
        int type;
        int discount;
    };
    // Along with a promotion or special price the discount comes back as 0. Customer 000004 has
    // op_kort 5, yet the price of 12 is returned with discount 0; KlKortArt is the routine that
    // gives the 5.
    const Case cases[] = {
        {"000001", QDate(2026, 4, 10), 20, GroupPrice, 4},   {"000002", QDate(2026, 4, 10), 10, GroupPrice, 2},
        {"3", QDate(2026, 4, 10), 33, GroupPrice, 0},        {"", QDate(2026, 4, 10), 10, GroupPrice, 2},
        {"000099", QDate(2026, 4, 10), 10, GroupPrice, 2}, // unknown customers take the default category
        {"000003", QDate(2026, 4, 10), 33, GroupPrice, 0}, // a special price that ended: the own category
        {"000003", QDate(2026, 5, 1), 8, PromotionPrice, 0}, {"000003", QDate(2026, 5, 31), 8, PromotionPrice, 0},
        {"000003", QDate(2026, 6, 1), 33, GroupPrice, 0},    {"000004", QDate(2026, 5, 15), 12, SpecialPrice, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.customer) + " " + c.date.toString(Qt::ISODate).toStdString());
        // Neither -1 is an expected result, so a call that leaves type or discount unwritten fails
        // the case.
        int type = -1;
        Decimal discount(-1);
        EXPECT_EQ(price(c.customer, c.date, &type, &discount), Decimal(c.price));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(discount, Decimal(c.discount));
    }
    // An unknown article is no error: its price is 0.
    EXPECT_EQ(KlPrijsArt(*session, settings, {}, QStringLiteral("ZZZGEEN")), Decimal(0));
    settings.prijsPromoties = false;
    // On a day inside the promotion the price falls through to category 3 once promotions are off.
    EXPECT_EQ(price("000003", QDate(2026, 5, 1)), Decimal(33));
}

TEST_P(PricesTest, VatContributionsCurrencyAndRounding)
{
    add(f_arpx, {{"ar_grc", "AAA"}, {"ar_cod", "BTW"}, {"ar_btw", "3"}, {"ar_vkp1", 121}, {"ar_recupel", "R1"}});
    // The code M has no rate, so this price must come out as 121 with and without VAT, whatever
    // princl says.
    add(f_arpx, {{"ar_grc", "AAA"}, {"ar_cod", "REGIME"}, {"ar_btw", "M"}, {"ar_vkp1", 121}});
    add(f_arpx, {{"ar_grc", "AAA"}, {"ar_cod", "HALF"}, {"ar_vkp1", Decimal::of("10.005")}});
    add(recupel, {{"re_code", "R1"}, {"re_tarief", Decimal::of("0.505")}});
    add(recupel, {{"re_code", "R2"}, {"re_tarief", 1}});
    add(koersen, {{"ks_munt", "USD"}, {"ks_dat", QDate(2026, 1, 1)}, {"ks_coef2", Decimal::of("1.1")}});
    // Passes "1" as customer, thus category 1, so that ar_vkp1 is the price every check starts
    // from.
    auto p = [&](const char* art, bool vat, const char* currency = "", bool contributions = false) {
        return KlPrijsArt(*session, settings, QStringLiteral("1"), QStringLiteral("AAA") + QString::fromLatin1(art),
                          vat, QString::fromLatin1(currency), {}, contributions);
    };
    EXPECT_EQ(p("BTW", false), Decimal(121));
    // 121 plus 21% is 146.41.
    EXPECT_EQ(p("BTW", true), Decimal::of("146.41"));
    // The sum 121 + 0.505 + 1 is 122.505 and is rounded once at the end, to 122.51.
    EXPECT_EQ(p("BTW", false, "", true), Decimal::of("122.51")) << "own tariff 0.505 and the group's 1, rounded";
    // The coefficient multiplies when going from the base to the other currency: 121 x 1.1 =
    // 133.1.
    EXPECT_EQ(p("BTW", false, "USD"), Decimal::of("133.1"));
    EXPECT_EQ(p("HALF", false), Decimal::of("10.01"));
    // prtdec is the number of decimals of the result; with three of them 10.005 is no longer
    // rounded up to 10.01.
    settings.prtdec = 3;
    EXPECT_EQ(p("HALF", false), Decimal::of("10.005"));
    // From here the stored price counts as including VAT. Asking without VAT divides, 121 / 1.21 =
    // 100, and asking with VAT gives the stored 121 back.
    settings.princl = true;
    settings.prtdec = 2;
    EXPECT_EQ(p("BTW", false), Decimal(100));
    EXPECT_EQ(p("BTW", true), Decimal(121));
    EXPECT_EQ(p("REGIME", false), Decimal(121));
    EXPECT_EQ(p("REGIME", true), Decimal(121));
    // The sum of the contributions is not rounded here, 0.505 + 1 = 1.505. PLAAT has none of its
    // own, so only the group's 1 is left.
    EXPECT_EQ(Get_tot_bijdrage(*session, QStringLiteral("AAA"), QStringLiteral("BTW")), Decimal::of("1.505"));
    EXPECT_EQ(Get_tot_bijdrage(*session, QStringLiteral("AAA"), QStringLiteral("PLAAT")), Decimal(1));
}

TEST_P(PricesTest, TheDiscountIsTheFirstOfSpecialCustomerGroupAndCategoryThatIsNotZero)
{
    add(f_klkor, {{"kk_klt", "000001"}, {"kk_grc", "AAA"}, {"kk_kort", 7}, {"kk_kort2", 9}});
    // A row with zeros does not stop the search: this customer goes on to the default category and
    // gets gr_kor1, which is 2.
    add(f_klkor, {{"kk_klt", "000002"}, {"kk_grc", "AAA"}, {"kk_kort", 0}, {"kk_kort2", 0}});
    auto kort = [&](const char* customer, const char* code = "PLAAT", QDate date = {}) {
        return KlKortArt(*session, settings, QString::fromLatin1(customer), QStringLiteral("AAA"),
                         QString::fromLatin1(code), date);
    };
    EXPECT_EQ(kort("000004"), Decimal(5));
    // The day before the end date the special price still gives its discount.
    EXPECT_EQ(kort("000003", "PLAAT", QDate(2025, 12, 31)), Decimal(5));
    EXPECT_EQ(kort("000003"), Decimal(0)) << "the special price ended; category 3 of the group has no discount";
    EXPECT_EQ(kort("000001"), Decimal(9)) << "the article takes the second group discount";
    EXPECT_EQ(kort("000002"), Decimal(2));
    // A bare category without an article goes straight to the group, where category 2 has 4.
    EXPECT_EQ(kort("2", ""), Decimal(4));
    EXPECT_EQ(KlKortArt(*session, settings, QStringLiteral("000001"), QStringLiteral("ZZZ")), Decimal(0));
    settings.kortmatrix = true;
    // The matrix takes the place of the other discounts: without it customer 000001 would get the
    // category's 4 along with the price of 20.
    settings.discountMatrix = [](const QString& c, const QString& a) {
        return c == QLatin1String("000001") && a == QLatin1String("AAAPLAAT") ? Decimal(11) : Decimal();
    };
    Decimal d;
    price("000001", {}, nullptr, &d);
    EXPECT_EQ(d, Decimal(11));
}

TEST_P(PricesTest, TheLastPriceSoldBecomesTheCustomersPrice)
{
    const QString plaat = QStringLiteral("AAAPLAAT");
    UpdKlPrijs(*session, settings, QStringLiteral("000001"), plaat, Decimal(18));
    EXPECT_EQ(special("000001").recno(), 0) << "only when the last price is remembered";
    settings.zelfdeprijs = true;
    // Customer 000001 has category 2, so 20 is what KlPrijsArt proposes already.
    UpdKlPrijs(*session, settings, QStringLiteral("000001"), plaat, Decimal(20));
    EXPECT_EQ(special("000001").recno(), 0) << "the proposed price is no new price";

    // The clock moves between the sales while the sale date of the first two stays 9 April, so
    // that the checks can tell the day of storing from the day of the sale.
    UpdKlPrijs(*session, settings, QStringLiteral("000001"), plaat, Decimal(18), {}, QDate(2026, 4, 9));
    clock::set(QDateTime(QDate(2026, 4, 11), QTime(8, 0)));
    UpdKlPrijs(*session, settings, QStringLiteral("000001"), plaat, Decimal(17), {}, QDate(2026, 4, 9));
    clock::set(QDateTime(QDate(2026, 4, 12), QTime(8, 0)));
    UpdKlPrijs(*session, settings, QStringLiteral("000001"), plaat, Decimal(16), {}, QDate(2026, 4, 12));
    data::Record r = special("000001");
    EXPECT_EQ(num(r, "op_prijs"), Decimal(16));
    EXPECT_EQ(num(r, "op_prijs2"), Decimal(17));
    EXPECT_EQ(num(r, "op_prijs3"), Decimal(18));
    // This is the clock's day on which 17 was stored, not its sale date of 9 April.
    EXPECT_EQ(r.value(QStringLiteral("op_dat2")).date(), QDate(2026, 4, 11));
    EXPECT_EQ(r.value(QStringLiteral("op_datvk")).date(), QDate(2026, 4, 12));
    EXPECT_EQ(price("000001"), Decimal(16));

    clock::set(QDateTime(QDate(2026, 4, 14), QTime(8, 0)));
    // Without a sale date op_datvk takes the clock's day, 14 April.
    UpdKlPrijs(*session, settings, QStringLiteral("000001"), plaat, Decimal(16));
    r = special("000001");
    EXPECT_EQ(num(r, "op_prijs3"), Decimal(18)) << "the same price again moves no generation";
    EXPECT_EQ(r.value(QStringLiteral("op_datvk")).date(), QDate(2026, 4, 14));

    add(koersen, {{"ks_munt", "USD"}, {"ks_dat", QDate(2026, 1, 1)}, {"ks_coef2", Decimal::of("1.1")}});
    // The amount is in dollars and is turned into the base for op_prijs, 22 / 1.1 = 20; op_prijsvv
    // keeps the 22 as given.
    UpdKlPrijs(*session, settings, QStringLiteral("000002"), plaat, Decimal(22), QStringLiteral("USD"));
    r = special("000002");
    EXPECT_EQ(num(r, "op_prijs"), Decimal(20));
    EXPECT_EQ(num(r, "op_prijsvv"), Decimal(22));
    EXPECT_EQ(txt(r, "op_munt"), QStringLiteral("USD"));
    // A price in the base for a customer kept in dollars keeps the dollars beside it.
    UpdKlPrijs(*session, settings, QStringLiteral("000002"), plaat, Decimal(30), QStringLiteral("EUR"), {}, true);
    r = special("000002");
    EXPECT_EQ(num(r, "op_prijs"), Decimal(30));
    // The dollars are worked out again from the new base price, 30 x 1.1 = 33.
    EXPECT_EQ(num(r, "op_prijsvv"), Decimal(33));
    EXPECT_EQ(txt(r, "op_munt"), QStringLiteral("USD"));
    EXPECT_EQ(txt(r, "op_munt2"), QStringLiteral("USD"));
}

TEST_P(PricesTest, WithPricesIncludingVatTheTypedPriceIsProposedAgain)
{
    settings.zelfdeprijs = true;
    settings.princl = true;
    UpdKlPrijs(*session, settings, QStringLiteral("000001"), QStringLiteral("AAAPLAAT"), Decimal(90));
    // With princl on, the price typed without VAT is stored including it: 90 x 1.21 = 108.9.
    // KlPrijsArt takes the VAT off again, which brings back exactly 90.
    EXPECT_EQ(num(special("000001"), "op_prijs"), Decimal::of("108.9"));
    EXPECT_EQ(price("000001"), Decimal(90));
}

TEST_P(PricesTest, LastPricesRecordPriceDiscountAndQuantity)
{
    const QString plaat = QStringLiteral("AAAPLAAT");
    // Reads the row anew at each call, since a record fetched earlier does not show a later
    // update.
    auto last = [&] { return row(lppx, lppx.Code, QStringLiteral("000001") + plaat); };
    UpdLtPrijs(*session, settings, QStringLiteral("000001"), plaat, Decimal(20), Decimal(4), Decimal(3));
    EXPECT_EQ(last().recno(), 0) << "the proposed price and discount change nothing";
    // A discount that differs is enough to record the sale, and so is a price that differs in the
    // next call. The newest sale goes in the fields ending in 1 and the older one moves to 2.
    UpdLtPrijs(*session, settings, QStringLiteral("000001"), plaat, Decimal(20), Decimal(6), Decimal(3));
    UpdLtPrijs(*session, settings, QStringLiteral("000001"), plaat, Decimal(19), Decimal(4), Decimal(5));
    data::Record r = last();
    EXPECT_EQ(num(r, "lp_prijs1"), Decimal(19));
    EXPECT_EQ(num(r, "lp_kort1"), Decimal(4));
    EXPECT_EQ(num(r, "lp_aant1"), Decimal(5));
    EXPECT_EQ(num(r, "lp_prijs2"), Decimal(20));
    EXPECT_EQ(num(r, "lp_kort2"), Decimal(6));
    EXPECT_EQ(num(r, "lp_aant2"), Decimal(3));
    // With laatsteprijs the comparison with the proposed 20 and 4 is skipped, so the first sale
    // moves on to the third place.
    settings.laatsteprijs = true;
    UpdLtPrijs(*session, settings, QStringLiteral("000001"), plaat, Decimal(20), Decimal(4), Decimal(1));
    EXPECT_EQ(num(last(), "lp_prijs3"), Decimal(20)) << "every price is recorded";
}

TEST_P(PricesTest, PercentagesAndVatArithmetic)
{
    EXPECT_EQ(MinPercent(Decimal(100), Decimal::of("12.5")), Decimal::of("87.5"));
    // Results have at most five decimals, and a half goes away from zero: up for a positive
    // amount, down for a negative one.
    EXPECT_EQ(MinPercent(Decimal::of("1.00001"), Decimal(50)), Decimal::of("0.50001")); // 0.500005 rounds up
    EXPECT_EQ(MinPercent(Decimal::of("-1.00001"), Decimal(50)), Decimal::of("-0.50001"));
    EXPECT_EQ(PlusPercent(Decimal::of("10.01"), Decimal(21)), Decimal::of("12.1121"));
    struct Change {
        int from;
        int to;
        bool ratio;
        const char* percent;
    };
    // Without ratio the result is the change, with ratio it is the share of from, both to two
    // decimals. Zeros are cases of their own: from 0 to 5 gives 100, and from 5 to 0 gives 0.
    for (const Change c : {Change {80, 100, false, "25"}, Change {80, 100, true, "125"}, Change {0, 5, false, "100"},
                           Change {5, 0, false, "0"}, Change {3, 1, false, "-66.67"}, Change {3, 2, true, "66.67"}})
        EXPECT_EQ(BerekenPercent(Decimal(c.from), Decimal(c.to), c.ratio), Decimal::of(c.percent))
            << c.from << " " << c.to;
    struct Excl {
        const char* amount;
        const char* code;
        const char* result;
    };
    // Dividing by the rate rounds to cents, 10 / 1.21 = 8.26, but an empty code returns the amount
    // untouched with its three decimals. Code 2 and the unknown X give 0.
    for (const Excl e :
         {Excl {"121", "3", "100"}, Excl {"10", "3", "8.26"}, Excl {"106", "1", "100"}, Excl {"100", "M", "100"},
          Excl {"100.125", "", "100.125"}, Excl {"100", "2", "0"}, Excl {"100", "X", "0"}})
        EXPECT_EQ(ExclBTW(settings.vat, Decimal::of(e.amount), QString::fromLatin1(e.code)), Decimal::of(e.result))
            << e.amount << " " << e.code;
    // Four entries went in and three codes remain, because the rate 0 gets none. That puts 21% at
    // index 1.
    ASSERT_EQ(settings.vat.codes.size(), 3U);
    EXPECT_EQ(settings.vat.codes[1].text, QStringLiteral("21.00%"));
}

TEST_P(PricesTest, SmallLookups)
{
    add(btwcodes, {{"btw_code", "3"}, {"btw_omsn", "BTW 21%"}, {"btw_omsf", "TVA 21%"}});
    EXPECT_EQ(KiesBtw(*session, QStringLiteral("F"), QStringLiteral("3")), QStringLiteral("TVA 21%"));
    // A language without a text of its own falls back on btw_omsn.
    EXPECT_EQ(KiesBtw(*session, QStringLiteral("E"), QStringLiteral("3")), QStringLiteral("BTW 21%"));
    EXPECT_EQ(KiesBtw(*session, QStringLiteral("N"), QStringLiteral("9")), QString());

    EXPECT_EQ(PrEH(settings, Decimal(50), QStringLiteral("100")), Decimal(50));
    settings.aant = true;
    // The unit is read as a number of pieces, 50 / 100 = 0.5. A unit that is no number, or is 0,
    // leaves the price alone, which avoids a division by zero.
    EXPECT_EQ(PrEH(settings, Decimal(50), QStringLiteral("100")), Decimal::of("0.5"));
    EXPECT_EQ(PrEH(settings, Decimal(50), QStringLiteral("st")), Decimal(50));
    EXPECT_EQ(PrEH(settings, Decimal(50), QStringLiteral("0")), Decimal(50));

    EXPECT_EQ(prijstype(0), QString());
    EXPECT_EQ(prijstype(1), QStringLiteral("SPECIALE PRIJS"));
    EXPECT_EQ(prijstype(2), QStringLiteral("PROMOTIE PRIJS"));
    EXPECT_EQ(prijstype(7), QStringLiteral("Onbekend"));

    // The first call fills the empty table with 100 rows. The result 0 is a real rounding here,
    // and a sign of nothing found for 4.45; only the message tells them apart.
    EXPECT_EQ(prijsbepaling(*session, Decimal::of("0.45")), Decimal(0));
    EXPECT_EQ(rows(prijsafrondingen).size(), 100U);
    EXPECT_TRUE(lastMessage().isEmpty());
    EXPECT_EQ(prijsbepaling(*session, Decimal::of("4.45")), Decimal(0));
    EXPECT_EQ(lastMessage(), QStringLiteral("Er is geen afronding gevonden voor deze prijs !"));

    EXPECT_EQ(getArtikel_Oms(*session, QStringLiteral("AAAPLAAT")), QStringLiteral("Plaat"));
    EXPECT_EQ(getArtikel_Oms(*session, QStringLiteral("AAAGEEN")), QString());
    EXPECT_EQ(KlAkpArt(*session, settings, QStringLiteral("AAAGEEN")), Decimal(0));
    EXPECT_EQ(AkpEenheid(QStringLiteral("05")), QStringLiteral("kg"));
    EXPECT_EQ(AkpEenheid(QStringLiteral("08")), QStringLiteral("stuk/kist"));
    // An unknown unit gives 15 blanks, not an empty text.
    EXPECT_EQ(AkpEenheid(QStringLiteral("99")), QString(15, QLatin1Char(' ')));
}

INSTANTIATE_TEST_SUITE_P(Engines, PricesTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace
