/*
 * Checks the queries behind the lists against figures worked out by hand, on each database engine.
 * Every test opens an empty database with just the tables the queries read, adds a few rows chosen
 * for their edge cases, and turns the returned cursor into lines of text with rows() to compare
 * content and order at once. ListQueriesTest gives the database and the helpers that add rows;
 * StatisticsTest and ArticleListsTest put their own data on top. Because the fixtures' rows are
 * shared by several tests, a row added there shifts expected lists and totals elsewhere.
 */
#include "platform/data/fixture.h"

#include "lists/queries.h"
#include "platform/base/text.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "schema/suppliers.h"

#include "platform/base/clock.h"
#include "routines/prices.h"

// The test framework looks for this function in the namespace of QString, the global one, so it
// has to stand outside orv. With it a failed comparison shows the text itself.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace orv;
using namespace orv::schema;
using namespace orv::lists;

namespace {

// Built once and then shared. It decides which tables the test database has: a query that starts
// to read another table needs that table added here.
const data::Dictionary& dictionary()
{
    static const data::Dictionary dict = [] {
        data::Dictionary out;
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
                 &f_fhpx, &f_arpx, &f_grpx, &klpx, &lvpx, &mntpx, &f_sarpx, &f_oprpx, &f_artpg, &f_proppx, &f_pdefpx,
                 &f_bvpx, &f_hlpx, &f_hfpx, &artikel_promoties_header, &artikel_promoties_detail})
            out.add(*t);
        return out;
    }();
    return dict;
}

// The rows of a cursor, the fields of each that are not empty joined by blanks.
QStringList rows(data::Cursor& c, std::initializer_list<const char*> fields)
{
    // The fields come out in the order asked for, and the cursor is left at its end.
    QStringList out;
    for (c.goTop(); !c.eof(); c.skip()) {
        QStringList row;
        for (const char* f : fields) {
            const Value& v = c.value(QString::fromLatin1(f));
            // Dates and numbers get one fixed form and texts lose their padding, so both engines
            // give the same line.
            row << (v.type() == ValueType::Date         ? v.date().toString(QStringLiteral("dd/MM/yyyy"))
                        : v.type() == ValueType::Number ? v.number().toString()
                                                        : text::trim(v.text()));
        }
        // Blank fields leave no gap: an article without a known group name gives "C1" and not "C1
        // " with a hole. A zero stays, because it was already written as "0".
        row.removeAll(QString());
        out << row.join(u' ');
    }
    return out;
}

class ListQueriesTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        // The base opens a database of its own. Its session is dropped before db is replaced by
        // one opened on the same target with the dictionary above, and updateAll then prepares the
        // tables for the first row.
        EngineTest::SetUp();
        session.reset();
        db = data::Database::open(target(), dictionary());
        db->updateAll();
    }
    // Fields not named are left as a new record has them, which is how the tests make rows without
    // a group, a date or a name.
    void add(const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values)
    {
        data::Record r(table);
        for (const auto& [field, value] : values)
            r.setValue(QString::fromLatin1(field), value);
        db->insertRow(table, r);
    }
    // A transferred invoice line.
    void line(const char* dok, const char* nr, const char* det, const char* klt, QDate dat, const char* gro,
              const char* art, const char* aan, const char* price, const char* ehc = "")
    {
        // The amounts come as text so that values such as 2.5 are exact decimals. The parameter
        // det tells apart the lines of one document; ehc is the unit the price is for.
        add(f_fhpx,
            {{"fh_dok", dok},
             {"fh_nrf", nr},
             {"fh_rnr", "000020"},
             {"fh_det", det},
             {"fh_klt", klt},
             {"fh_dat", dat},
             {"fh_gro", gro},
             {"fh_art", art},
             {"fh_oms", QString::fromLatin1(art)},
             {"fh_aan", Decimal::of(aan)},
             {"fh_bedbf", Decimal::of(price)},
             {"fh_ehc", ehc},
             {"fh_mnt", "EUR"}});
    }
};

// ---------------------------------------------------------------- sales statistics

class StatisticsTest : public ListQueriesTest {
protected:
    // Each line here covers one rule of the twelve-month statistic, and its price is chosen so
    // that a line wrongly counted, such as one of 100, stands out in the totals.
    void SetUp() override
    {
        ListQueriesTest::SetUp();
        add(klpx, {{"kl_cod", "000001"}, {"kl_nam", "Bakkerij Wouters"}});
        add(klpx, {{"kl_cod", "000002"}, {"kl_nam", "Slagerij Claes"}});
        // Of the articles sold below, only X1 has a record and so a weight; X2 and Y1 are not in
        // the article table.
        add(f_arpx, {{"ar_grc", "AB"}, {"ar_cod", "X1"}, {"ar_gew", Decimal::of("2.5")}});
        // From 15 March 2025 on: the 366 days of the selection reach 15 March 2026.
        line("F", "00000001", "000020", "000001", QDate(2025, 3, 15), "AB", "X1", "0", "5"); // 1 unit: 5
        // The price is for 100 units: 250 / 100 = 2.5, times 8 makes 20.
        line("F", "00000002", "000020", "000001", QDate(2025, 4, 10), "AB", "X1", "250", "8", "100"); // 2.5 x 8
        line("F", "00000003", "000020", "000002", QDate(2025, 5, 20), "AB", "X1", "3", "1");
        line("K", "00000001", "000020", "000001", QDate(2026, 2, 28), "AB", "X1", "2", "5"); // a credit note
        // Inside the 366 days that are read, but past the twelfth column, which is February: the 7
        // counts in no column and not in the total.
        line("F", "00000004", "000020", "000001", QDate(2026, 3, 10), "AB", "X1", "1", "7"); // a 13th month
        // The article still gets a row, with zeros, and the customer's code has no customer
        // record.
        line("F", "00000005", "000020", "000099", QDate(2026, 3, 14), "AB", "X2", "1", "9"); // only outside
        line("F", "00000006", "000020", "000001", QDate(2025, 3, 14), "AB", "X1", "1", "100"); // before
        line("F", "00000007", "000020", "000001", QDate(2025, 6, 1), "AB", "", "1", "100"); // no article
        line("F", "00000008", "000020", "000001", QDate(2025, 6, 1), "CD", "Y1", "1", "4");
    }
    // Starts on the 15th on purpose, so that the first month is a partial one.
    static StatSelection months(StatKind kind, StatValue value = StatValue::Prices)
    {
        StatSelection s;
        s.kind = kind;
        s.from = QDate(2025, 3, 15);
        s.value = value;
        return s;
    }
};

TEST_P(StatisticsTest, TwelveMonthsPerArticleOrPerCustomerAgainstHandFigures)
{
    // The column names do not follow the months shown: ST_Diz is the first of the period, ST_Feb
    // the second, and ST_Dec the twelfth. For X1 that gives 5 in March, 20 in April, 3 in May and
    // -10 in February, 18 together.
    auto perArticle = salesStatistics(*db, months(StatKind::ArticleMonths));
    // Column 1 is March (from the 15th), 12 February: the credit note of 28 February counts against.
    EXPECT_EQ(rows(*perArticle, {"ST_Art", "ST_Diz", "ST_Feb", "ST_Mrt", "ST_Dec", "ST_Tot"}),
              (QStringList {"AB X1 5 20 3 -10 18", "AB X2 0 0 0 0 0", "CD Y1 0 0 0 0 4"}));
    auto june = salesStatistics(*db, months(StatKind::ArticleMonths));
    // The last row is CD Y1, sold once, on 1 June 2025.
    june->goBottom();
    EXPECT_EQ(june->value(QStringLiteral("ST_Apr")).number(), Decimal(4)) << "June is the fourth column";

    auto quantities = salesStatistics(*db, months(StatKind::ArticleMonths, StatValue::Quantities));
    // The line without a quantity counts as 1 and the one priced per 100 as 2.5: 1 + 2.5 + 3 - 2 =
    // 4.5.
    EXPECT_EQ(rows(*quantities, {"ST_Art", "ST_Diz", "ST_Feb", "ST_Mrt", "ST_Dec", "ST_Tot"}).front(),
              QStringLiteral("AB X1 1 2.5 3 -2 4.5"))
        << "units, never kilograms, without weights";
    StatSelection kilos = months(StatKind::ArticleMonths, StatValue::Quantities);
    kilos.weights = true;
    // X1 is 4.5 units of 2.5 each, 11.25. Y1 has no article record and therefore no weight, and
    // keeps its single unit.
    EXPECT_EQ(rows(*salesStatistics(*db, kilos), {"ST_Tot"}), (QStringList {"11.25", "0", "1"}));

    auto perCustomer = salesStatistics(*db, months(StatKind::CustomerMonths));
    // X1's 18 splits into 15 for the first customer (5 + 20 - 10) and 3 for the second. A customer
    // who is not on file is listed as ONBEKEND rather than left out.
    EXPECT_EQ(rows(*perCustomer, {"ST_Klant", "ST_KlantNaam", "ST_Art", "ST_Tot"}),
              (QStringList {"000001 Bakkerij Wouters AB X1 15", "000001 Bakkerij Wouters CD Y1 4",
                            "000002 Slagerij Claes AB X1 3", "000099 ONBEKEND AB X2 0"}));
    StatSelection one = months(StatKind::CustomerMonths);
    one.customer = QStringLiteral("000002");
    // With the customer chosen, only his 3 of X1 remains.
    EXPECT_EQ(rows(*salesStatistics(*db, one), {"ST_Klant", "ST_Tot"}), QStringList {"000002 3"});
    StatSelection ofArticleLists = months(StatKind::ArticleMonths);
    ofArticleLists.customer = QStringLiteral("000002"); // the article lists take every customer
    EXPECT_EQ(salesStatistics(*db, ofArticleLists)->rowCount(), 3);
}

TEST_P(StatisticsTest, GroupAndArticleSelectTheLinesAsChosen)
{
    struct Case {
        const char* group;
        const char* article;
        QStringList articles;
    };
    // The group has to match in full: "A" finds nothing although AB begins with it.
    const Case cases[] = {
        {"", "", {"AB X1", "AB X2", "CD Y1"}},
        {"", "Y1", {"AB X1", "AB X2", "CD Y1"}}, // an article without a group does not select
        {"AB", "", {"AB X1", "AB X2"}},
        {"AB", "X2", {"AB X2"}},
        {"A", "", {}},
    };
    for (const Case& c : cases) {
        // Only group and article vary; the period is the same in every case, so a difference comes
        // from the selection.
        StatSelection s = months(StatKind::ArticleMonths);
        s.group = QString::fromLatin1(c.group);
        s.article = QString::fromLatin1(c.article);
        EXPECT_EQ(rows(*salesStatistics(*db, s), {"ST_Art"}), c.articles) << c.group << "/" << c.article;
    }
}

TEST_P(StatisticsTest, TwelveWeeksUpToTheChosenWeekAndThePiecesOfWeighedLines)
{
    // Week 1 begins on Monday 5 January 2026: week 20 ends on Sunday 24 May, week 9 begins on 2 March.
    add(f_fhpx,
        {{"fh_dok", "F"},
         {"fh_nrf", "00000020"},
         {"fh_det", "000020"},
         {"fh_klt", "000001"},
         {"fh_dat", QDate(2026, 5, 24)},
         {"fh_gro", "WK"},
         {"fh_art", "W"},
         {"fh_aan", Decimal::of("7.5")},
         {"fh_hoev", true},
         {"fh_stuks", Decimal(3)},
         {"fh_bedbf", Decimal(1)}});
    // Two lines of 24 and 20 May are marked fh_hoev and carry pieces beside their quantity; these
    // two are what sets the count of pieces apart from the amount.
    add(f_fhpx,
        {{"fh_dok", "K"}, // a credit note takes its pieces back too
         {"fh_nrf", "00000009"},
         {"fh_det", "000020"},
         {"fh_klt", "000001"},
         {"fh_dat", QDate(2026, 5, 20)},
         {"fh_gro", "WK"},
         {"fh_art", "W"},
         {"fh_aan", Decimal(2)},
         {"fh_hoev", true},
         {"fh_stuks", Decimal(1)},
         {"fh_bedbf", Decimal(1)}});
    // The dates stand on the edges: 18 May opens week 20, 17 May closes week 19, 2 March opens
    // week 9. The two lines priced 100 lie a day outside on either side and would show at once in
    // a total.
    line("F", "00000021", "000020", "000001", QDate(2026, 5, 18), "WK", "W", "1", "1");
    line("F", "00000022", "000020", "000001", QDate(2026, 5, 17), "WK", "W", "1", "1");
    line("F", "00000023", "000020", "000001", QDate(2026, 3, 2), "WK", "W", "1", "1");
    line("F", "00000024", "000020", "000001", QDate(2026, 3, 1), "WK", "W", "1", "100"); // ends week 8
    line("F", "00000025", "000020", "000001", QDate(2026, 5, 25), "WK", "W", "1", "100"); // after
    StatSelection s;
    s.kind = StatKind::ArticleWeeks;
    s.week = 20;
    // Weeks are counted from this day, not by the calendar: 5 January plus 19 weeks is 18 May, the
    // Monday of week 20.
    s.firstWeek = QDate(2026, 1, 5);
    s.group = QStringLiteral("WK");
    // The reference date is the last day of the chosen week, here the Sunday.
    EXPECT_EQ(statReference(s), QDate(2026, 5, 24));
    const auto columns = {"ST_Diz", "ST_Nov", "ST_Dec", "ST_Tot"};
    // Week 20 is 7.5 - 2 + 1 = 6.5; with 1 each for weeks 9 and 19 the total is 8.5.
    EXPECT_EQ(rows(*salesStatistics(*db, s), columns), QStringList {"1 1 6.5 8.5"});
    s.value = StatValue::Pieces;
    // The marked lines now count 3 and -1 pieces and the plain line its quantity of 1, so week 20
    // is 3 and the total 5.
    EXPECT_EQ(rows(*salesStatistics(*db, s), columns), QStringList {"1 1 3 5"});
}

INSTANTIATE_TEST_SUITE_P(Engines, StatisticsTest, ::testing::ValuesIn(test::engines()));

// ---------------------------------------------------------------- article lists

class ArticleListsTest : public ListQueriesTest {
protected:
    // The five articles differ in what the lists look at: a stock at or under the minimum, stock
    // kept or not, a hidden group, and a group that has no record.
    void SetUp() override
    {
        ListQueriesTest::SetUp();
        add(f_grpx, {{"gr_cod", "AB"}, {"gr_oms", "Afvoer"}});
        // gr_nafd keeps the group off a list for which no group was chosen.
        add(f_grpx, {{"gr_cod", "VB"}, {"gr_oms", "Verborgen"}, {"gr_nafd", true}});
        add(lvpx, {{"lv_cod", "000010"}, {"lv_nam", "Groothandel Dirk"}});
        add(f_artpg, {{"ap_cod", "PG1"}, {"ap_oms", "Standaard"}});
        // Stock and minimum are both 5, the border case of the list under the minimum. The
        // purchase price of 0.50 serves the margin rule for prices below 1.
        article("AB", "BUIS", "Buis", true, "5", "5", {{"ar_akpvv", Decimal::of("0.50")}, {"ar_vkp1", Decimal(1)}});
        // Carries both a computed and a fixed price, a link to a composition, a price group and a
        // change date, so that the margin rows have all their texts.
        article("AB", "ACHT", "Bocht", true, "4", "5",
                {{"ar_akpvv", Decimal(8)},
                 {"ar_vkp1", Decimal(10)},
                 {"ar_avkp1", Decimal(12)},
                 {"ar_link", "SAM1"},
                 {"ar_prgroep", "PG1"},
                 {"ar_datw", QDate(2026, 2, 1)}});
        // No stock is kept for it, so it stays off the stock list even with 0 against a minimum of
        // 5.
        article("AB", "ZAK", "Zak", false, "0", "5", {});
        article("VB", "GEHEIM", "Geheim", true, "1", "0", {});
        article("ZZ", "WEES", "Wees", true, "1", "0", {}); // its group is not there
        // Added in the reverse of their line numbers, so the expected order, ZAK before BUIS,
        // proves that sar_lnr decides it.
        add(f_sarpx, {{"sar_cod", "SAM1"}, {"sar_lnr", "000020"}, {"sar_grc", "AB"}, {"sar_art", "BUIS"}});
        add(f_sarpx, {{"sar_cod", "SAM1"}, {"sar_lnr", "000010"}, {"sar_grc", "AB"}, {"sar_art", "ZAK"}});
    }
    // The extra fields are set last and may therefore replace one of the common ones. Supplier
    // 000010 is the same for every article.
    void article(const char* grc, const char* cod, const char* omn, bool tracked, const char* stock,
                 const char* minimum, std::initializer_list<std::pair<const char*, Value>> more)
    {
        data::Record r(f_arpx);
        r.setValue(QStringLiteral("ar_grc"), Value(QString::fromLatin1(grc)));
        r.setValue(QStringLiteral("ar_cod"), Value(QString::fromLatin1(cod)));
        r.setValue(QStringLiteral("ar_omn"), Value(QString::fromLatin1(omn)));
        r.setValue(QStringLiteral("ar_lev"), Value(QStringLiteral("000010")));
        r.setValue(QStringLiteral("ar_voorraad"), Value(tracked));
        r.setValue(QStringLiteral("ar_vor"), Value(Decimal::of(stock)));
        r.setValue(QStringLiteral("ar_min"), Value(Decimal::of(minimum)));
        for (const auto& [field, value] : more)
            r.setValue(QString::fromLatin1(field), value);
        db->insertRow(f_arpx, r);
    }
    // Gives each article as group and code, enough to see which were taken and in what order.
    QStringList list(ArticleList which, const char* group = "", bool underMinimum = false,
                     ArticleOrder order = ArticleOrder::Description)
    {
        ArticleSelection s;
        s.list = which;
        s.group = QString::fromLatin1(group);
        s.underMinimum = underMinimum;
        s.order = order;
        return rows(*articleList(*db, s), {"ar_grc", "ar_cod"});
    }
};

TEST_P(ArticleListsTest, PriceStockAndCompositionListsKeepHiddenGroupsOffUnlessChosen)
{
    // Without a group, the hidden one and the one without a record are both left out.
    EXPECT_EQ(list(ArticleList::Prices), (QStringList {"AB ACHT", "AB BUIS", "AB ZAK"}));
    EXPECT_EQ(list(ArticleList::Prices, "", false, ArticleOrder::Code), (QStringList {"AB ACHT", "AB BUIS", "AB ZAK"}));
    EXPECT_EQ(list(ArticleList::Prices, "VB"), QStringList {"VB GEHEIM"});
    // Once chosen by its code, a group needs no record of its own for its articles to be listed.
    EXPECT_EQ(list(ArticleList::Prices, "ZZ"), QStringList {"ZZ WEES"});
    EXPECT_EQ(list(ArticleList::Stock), (QStringList {"AB ACHT", "AB BUIS"}));
    EXPECT_EQ(list(ArticleList::Stock, "", true), (QStringList {"AB ACHT", "AB BUIS"})) << "at the minimum counts";
    // The group is chosen, but its article has 1 in stock against a minimum of 0.
    EXPECT_EQ(list(ArticleList::Stock, "VB", true), QStringList {});

    ArticleSelection s;
    s.list = ArticleList::Prices;
    s.group = QStringLiteral("AB");
    // The article selects by the beginning of the code: "B" finds BUIS, but not ACHT, whose
    // description begins with a B.
    s.article = QStringLiteral("B");
    auto prefixed = articleList(*db, s);
    EXPECT_EQ(rows(*prefixed, {"ar_cod", "gr_oms", "lv_nam"}), QStringList {"BUIS Afvoer Groothandel Dirk"});

    // Clears the group and the code left from the selection above.
    s = {};
    s.list = ArticleList::Compositions;
    // An article with a composition gives a row for each part; one without still gives a single
    // row, its part left blank.
    EXPECT_EQ(rows(*articleList(*db, s), {"ar_cod", "sar_art"}),
              (QStringList {"ACHT ZAK", "ACHT BUIS", "BUIS", "ZAK"}));
}

TEST_P(ArticleListsTest, ThePriceStatisticGivesARowPerCategoryWithItsMargin)
{
    ArticleSelection s;
    s.list = ArticleList::Margins;
    s.group = QStringLiteral("AB");
    const std::vector<PriceCategory> categories {{"1", "Particulier"}, {"2", "Aannemer"}, {"3", "Groothandel"}};
    // Called with a currency and an amount. Handing the amount back unchanged keeps the hand
    // figures free of exchange rates.
    auto noConversion = [](const QString&, const Decimal& amount) { return amount; };
    auto margins = priceStatistic(*db, s, categories, noConversion);
    const QStringList got
        = rows(*margins, {"CA_Artikel", "CA_Type", "CA_Akp", "CA_Vkp", "CA_Vast", "CA_MarBed", "CA_MarPer"});
    // Three articles with three categories each, so the pipe's rows begin at position 3.
    ASSERT_EQ(got.size(), 9);
    // A fixed price takes the place of the computed one; a purchase price under 1 divides as 1.
    EXPECT_EQ(got.at(0), QStringLiteral("AB/ACHT Particulier 8 10 12 4 50"));
    // Without any price for the category the whole purchase price is lost: 0 - 8 = -8, or -100
    // percent. The row before has 12 - 8 = 4, which is 50 percent of 8.
    EXPECT_EQ(got.at(1), QStringLiteral("AB/ACHT Aannemer 8 0 0 -8 -100"));
    // A margin of 0.5 on a purchase price of 0.5 would be 100 percent; dividing by 1 makes it 50.
    EXPECT_EQ(got.at(3), QStringLiteral("AB/BUIS Particulier 0.5 1 0 0.5 50"));
    // The description column goes down the three rows of an article with its name, its price group
    // and its last change. The fourth row begins the next article.
    EXPECT_EQ(rows(*margins, {"CA_Oms"}).mid(0, 4),
              (QStringList {"Bocht", "Standaard", "Laatst gewijzigd : 01/02/2026", "Buis"}));
    // The net purchase price is converted and lowered by the purchase discount.
    s.article = QStringLiteral("ACHT");
    auto doubled = priceStatistic(*db, s, categories, [](const QString&, const Decimal& a) { return a * Decimal(2); });
    EXPECT_EQ(rows(*doubled, {"CA_Akp"}).front(), QStringLiteral("16"));
}

TEST_P(ArticleListsTest, SpecialPricesAndVariantsWithTheirSurcharge)
{
    add(klpx, {{"kl_cod", "000001"}, {"kl_nam", "Bakkerij Wouters"}});
    add(mntpx, {{"mt_cod", "EUR"}});
    add(f_oprpx,
        {{"op_klt", "000001"}, {"op_grc", "AB"}, {"op_art", "BUIS"}, {"op_prijs", Decimal(3)}, {"op_munt", "EUR"}});
    // Without a currency: the row must still come, with an empty mt_cod.
    add(f_oprpx, {{"op_klt", "000001"}, {"op_grc", "AB"}, {"op_art", "ACHT"}, {"op_prijs", Decimal(9)}});
    // The second customer has no record, yet his price counts among the three when no customer is
    // chosen.
    add(f_oprpx, {{"op_klt", "000002"}, {"op_grc", "AB"}, {"op_art", "ZAK"}, {"op_prijs", Decimal(1)}});
    ArticleSelection s;
    s.list = ArticleList::CustomerPrices;
    s.customer = QStringLiteral("000001");
    EXPECT_EQ(rows(*articleList(*db, s), {"op_art", "ar_omn", "kl_nam", "mt_cod"}),
              (QStringList {"ACHT Bocht Bakkerij Wouters", "BUIS Buis Bakkerij Wouters EUR"}));
    s.customer.clear();
    EXPECT_EQ(articleList(*db, s)->rowCount(), 3);

    // Three parts for three cases: KR has a standard article and a variant, LG's standard article
    // does not exist, and ZV has no variants at all.
    add(f_proppx, {{"pr_cod", "KR"}, {"pr_oms", "Kranen"}, {"pr_grc", "AB"}, {"pr_art", "BUIS"}});
    add(f_proppx, {{"pr_cod", "LG"}, {"pr_oms", "Leeg"}, {"pr_grc", "AB"}, {"pr_art", "WEG"}});
    add(f_pdefpx, {{"wk_groep", "KR"}, {"wk_code", "000001"}, {"wk_grc", "AB"}, {"wk_art", "ACHT"}});
    add(f_pdefpx, {{"wk_groep", "LG"}, {"wk_code", "000001"}, {"wk_grc", "AB"}, {"wk_art", "ZAK"}});
    add(f_proppx, {{"pr_cod", "ZV"}, {"pr_oms", "Zonder varianten"}, {"pr_grc", "AB"}, {"pr_art", "BUIS"}});
    // The contractors' prices: computed for the pipe, fixed over computed for the bend, a running promotion for
    // the bag (and one that ended), the bend's VAT 21 %.
    data::DataSession s2(db);
    auto& a = s2.select(f_arpx);
    // The seek below goes by group and code together, the group filled up to three positions,
    // hence the blank after AB.
    a.setOrder(f_arpx.arcod.index);
    // Changes the stored articles in place through the session that the query will use. The ASSERT
    // leaves only this lambda, so an article that is not found is reported and the test goes on.
    const auto price = [&](const char* code, std::initializer_list<std::pair<const data::NumField*, int>> values) {
        ASSERT_TRUE(a.seek(QStringLiteral("AB ") + QString::fromLatin1(code), true)) << code;
        for (const auto& [field, value] : values)
            a.set(*field, Decimal(value));
        a.set(f_arpx.ar_btw, QStringLiteral("3"));
    };
    price("BUIS", {{&f_arpx.ar_vkp2, 12}});
    price("ACHT", {{&f_arpx.ar_vkp2, 20}, {&f_arpx.ar_avkp2, 15}});
    price("ZAK", {{&f_arpx.ar_vkp2, 6}});
    add(artikel_promoties_header,
        {{"ap_code", "LENTE"}, {"ap_van", QDate(2026, 3, 1)}, {"ap_tot", QDate(2026, 3, 31)}});
    add(artikel_promoties_header,
        {{"ap_code", "WINTER"}, {"ap_van", QDate(2026, 1, 1)}, {"ap_tot", QDate(2026, 2, 1)}});
    add(artikel_promoties_detail,
        {{"apd_code", "LENTE"}, {"apd_grc", "AB"}, {"apd_art", "ZAK"}, {"apd_vkp", Decimal(4)}});
    // This promotion would bring the pipe to 1; it ended on 1 February, so the pipe must stay at
    // 12.
    add(artikel_promoties_detail,
        {{"apd_code", "WINTER"}, {"apd_grc", "AB"}, {"apd_art", "BUIS"}, {"apd_vkp", Decimal(1)}});
    // Puts today inside the spring promotion and after the winter one.
    clock::set(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    routines::PriceSettings settings;
    settings.prijsPromoties = true;
    // The rates are taken in order as codes 1, 2 and 3, so the 3 set on the articles means 21
    // percent.
    settings.vat = routines::VatTable::fromRates({Decimal(6), Decimal(12), Decimal(21)});
    auto variants = variantPrices(s2, {"2", "Aannemer"}, settings);
    // KR: the fixed 15 goes before the computed 20, and 15 - 12 is a surcharge of 3. LG: no
    // standard article counts as 0, and the promotion's 4 goes before 6, so the surcharge is the
    // full 4. ZV: the row remains, without a variant and with zeros.
    EXPECT_EQ(rows(*variants, {"PR_Cod", "PR_Type", "PR_StArt", "PR_StPrijs", "PR_Art", "PR_Prijs", "PR_Opleg"}),
              (QStringList {"KR Aannemer BUIS 12 ACHT 15 3", "LG Aannemer 0 ZAK 4 4", "ZV Aannemer BUIS 12 0 0"}));
    // Each price is the one the price routine gives the category, also with prices that include VAT.
    for (const bool included : {false, true}) {
        // Compares with the routine instead of fixed figures, so the list cannot drift from the
        // price used elsewhere, whether VAT is included or not.
        settings.princl = included;
        auto listed = variantPrices(s2, {"2", "Aannemer"}, settings);
        // Both price columns of a row are checked, each with its own article code. A blank code,
        // as in LG's standard article or ZV's variant, has no price to compare. The routine's
        // result is rounded to two decimals before comparing.
        for (listed->goTop(); !listed->eof(); listed->skip())
            for (const auto& [codeField, priceField] : {std::pair {"PR_StArt", "PR_StPrijs"}, {"PR_Art", "PR_Prijs"}})
                if (const QString code = text::trim(listed->value(QString::fromLatin1(codeField)).text());
                    !code.isEmpty())
                    EXPECT_EQ(
                        listed->value(QString::fromLatin1(priceField)).number(),
                        routines::KlPrijsArt(s2, settings, QStringLiteral("2"), QStringLiteral("AB ") + code).round(2))
                        << code.toStdString() << (included ? " with VAT" : "");
    }
    // The clock is shared by the whole program, so the fixed day must not reach the next test.
    clock::reset();
}

INSTANTIATE_TEST_SUITE_P(Engines, ArticleListsTest, ::testing::ValuesIn(test::engines()));

// ---------------------------------------------------------------- invoice history, movements, analysis

TEST_P(ListQueriesTest, TheHistoryFromADateOfACustomerAndAnArticle)
{
    add(klpx, {{"kl_cod", "000001"}, {"kl_nam", "Bakkerij Wouters"}});
    add(mntpx, {{"mt_cod", "EUR"}, {"mt_oms", "Euro"}});
    // Added out of order, with one line lacking a group and one dated a day too early, so that
    // sorting and selection both have something to do.
    line("K", "00000003", "000020", "000001", QDate(2026, 3, 2), "AB", "X1", "1", "1");
    line("F", "00000009", "000040", "000001", QDate(2026, 3, 2), "AB", "X1", "1", "1");
    line("F", "00000009", "000020", "000001", QDate(2026, 3, 2), "", "X1", "1", "1");
    line("F", "00000001", "000020", "000002", QDate(2026, 3, 1), "AB", "X1", "1", "1");
    line("F", "00000000", "000020", "000001", QDate(2026, 2, 28), "AB", "X1", "1", "1");
    auto all = invoiceHistory(*db, QDate(2026, 3, 1), {}, {}, {});
    // Sorted by customer, document, number and line, with invoices before credit notes. Customer
    // 000002 has no record: the line stays and just lacks a name.
    EXPECT_EQ(rows(*all, {"fh_klt", "fh_dok", "fh_nrf", "fh_det", "kl_nam", "mt_oms"}),
              (QStringList {"000001 F 00000009 000020 Bakkerij Wouters Euro",
                            "000001 F 00000009 000040 Bakkerij Wouters Euro",
                            "000001 K 00000003 000020 Bakkerij Wouters Euro", "000002 F 00000001 000020 Euro"}));
    // The starting date is included: this customer's only line is of that very day.
    EXPECT_EQ(invoiceHistory(*db, QDate(2026, 3, 1), QStringLiteral("000002"), {}, {})->rowCount(), 1);
    EXPECT_EQ(invoiceHistory(*db, QDate(2026, 3, 1), {}, QStringLiteral("AB"), {})->rowCount(), 4)
        << "a group alone does not restrict";
    // The line added with an empty group is the one found; the three of AB X1 are not.
    EXPECT_EQ(rows(*invoiceHistory(*db, QDate(2026, 3, 1), {}, {}, QStringLiteral("X1")), {"fh_det"}),
              QStringList {"000020"})
        << "an article without a group matches lines without a group";
    EXPECT_EQ(invoiceHistory(*db, QDate(2026, 3, 1), {}, QStringLiteral("AB"), QStringLiteral("X1"))->rowCount(), 3);
}

TEST_P(ListQueriesTest, StockMovementsOnScreenAndPrintedWithTheirPartnerNames)
{
    add(klpx, {{"kl_cod", "000001"}, {"kl_nam", "Bakkerij Wouters"}});
    add(lvpx, {{"lv_cod", "000010"}, {"lv_nam", "Groothandel Dirk"}});
    add(f_arpx, {{"ar_grc", "AB"}, {"ar_cod", "BUIS"}, {"ar_omn", "Buis"}});
    // Each movement has the same group and document number, so the sorting shown below comes from
    // article, kind and date.
    auto move = [&](QDate dat, const char* art, const char* bew, const char* dok, const char* klt, const char* lev,
                    const char* aant) {
        add(f_bvpx,
            {{"bv_dat", dat},
             {"bv_grc", "AB"},
             {"bv_art", art},
             {"bv_bew", bew},
             {"bv_dok", dok},
             {"bv_klt", klt},
             {"bv_lev", lev},
             {"bv_aant", Decimal::of(aant)},
             {"bv_nrd", "00000001"}});
    };
    move(QDate(2026, 3, 2), "BUIS", "K", "W", "", "", "-1");
    move(QDate(2026, 3, 2), "BUIS", "O", "F", "000001", "000010", "-2"); // both: the customer's name
    move(QDate(2026, 3, 2), "BUIS", "I", "A", "", "000010", "10");
    move(QDate(2026, 3, 1), "BUIS", "O", "KL", "", "", "1"); // neither: no name
    move(QDate(2026, 3, 20), "BUIS", "O", "F", "", "", "-9"); // after today
    move(QDate(2026, 3, 2), "ANDER", "O", "F", "", "000010", "-4"); // not in the article table
    move(QDate(2026, 3, 3), "", "O", "F", "", "", "-5"); // of the group, no article
    // Newest first, and on one day the kinds run from O back to I. The movement dated after today
    // is shown too, because this list has no end date.
    EXPECT_EQ(rows(*articleMovements(*db, QStringLiteral("AB"), QStringLiteral("BUIS")), {"bv_dat", "bv_bew"}),
              (QStringList {"20/03/2026 O", "02/03/2026 O", "02/03/2026 K", "02/03/2026 I", "01/03/2026 O"}));

    // The end of the period for the printed lists, which leaves out the movement of 20 March.
    const QDate today(2026, 3, 14);
    auto group = movementList(*db, MovementList::PerArticle, QDate(2026, 3, 1), today, QStringLiteral("AB"), {}, {});
    // Sorted by article, then kind, then date, with the movement that names no article first. The
    // customer's name goes before the supplier's, an article without a record lacks its
    // description, and the document KL is shown as K.
    EXPECT_EQ(rows(*group, {"cs_art", "cs_bew", "CS_dat", "cs_dok", "cs_aant", "cs_naam", "cs_aroms"}),
              (QStringList {"O 03/03/2026 F -5", "ANDER O 02/03/2026 F -4 Groothandel Dirk",
                            "BUIS I 02/03/2026 A 10 Groothandel Dirk Buis", "BUIS K 02/03/2026 W -1 Buis",
                            "BUIS O 01/03/2026 K 1 Buis", "BUIS O 02/03/2026 F -2 Bakkerij Wouters Buis"}));
    auto one = movementList(*db, MovementList::PerArticle, QDate(2026, 3, 2), today, QStringLiteral("AB"),
                            QStringLiteral("BUIS"), {});
    // The movement of 1 March is now before the period and that of 20 March after it, which leaves
    // the three of 2 March.
    EXPECT_EQ(one->rowCount(), 3);
    // The single-article print takes the code as given: without one, the group's movements that name none.
    for (const auto& [article, count] : {std::pair {"BUIS", 3}, {"", 1}})
        EXPECT_EQ(movementList(*db, MovementList::OneArticle, QDate(2026, 3, 2), today, QStringLiteral("AB"),
                               QString::fromLatin1(article), {})
                      ->rowCount(),
                  count)
            << article;
    EXPECT_EQ(movementList(*db, MovementList::PerArticle, QDate(2026, 3, 1), today, {}, {}, {})->rowCount(), 0)
        << "an empty group lists the movements without a group";
    // Goes by the supplier's code alone: group and article are left empty here, and still the
    // movements of AB are found. The sale that also names a customer is among them.
    auto supplier
        = movementList(*db, MovementList::PerSupplier, QDate(2026, 3, 1), today, {}, {}, QStringLiteral("000010"));
    EXPECT_EQ(rows(*supplier, {"cs_art", "cs_bew"}), (QStringList {"ANDER O", "BUIS I", "BUIS O"}));
}

TEST_P(ListQueriesTest, ArticlesByTheirDateOfSaleChangeOrCreation)
{
    add(f_grpx, {{"gr_cod", "AB"}, {"gr_oms", "Afvoer"}});
    add(f_arpx,
        {{"ar_grc", "AB"},
         {"ar_cod", "A1"},
         {"ar_omn", "Zeef"},
         {"ar_datc", QDate(2020, 1, 1)},
         {"ar_datv", QDate(2026, 1, 5)}});
    // Created on the last day of 1979, one day before the period used below, and never sold.
    add(f_arpx,
        {{"ar_grc", "AB"},
         {"ar_cod", "A2"},
         {"ar_omn", "Afvoer"},
         {"ar_datc", QDate(1979, 12, 31)},
         {"ar_datw", QDate(2026, 2, 1)}});
    // Group CD has no record, so this article appears without a group name.
    add(f_arpx, {{"ar_grc", "CD"}, {"ar_cod", "C1"}, {"ar_omn", "Kraan"}, {"ar_datc", QDate(2025, 6, 1)}});
    const QDate from(1980, 1, 1), to(2026, 3, 14);
    // The other two have no date of sale, and a blank date falls in no period.
    EXPECT_EQ(rows(*articleAnalysis(*db, AnalysisDate::LastSold, from, to, {}, AnalysisOrder::Code), {"ar_cod"}),
              QStringList {"A1"})
        << "never sold is never listed";
    EXPECT_EQ(
        rows(*articleAnalysis(*db, AnalysisDate::Created, from, to, {}, AnalysisOrder::Code), {"ar_cod", "gr_oms"}),
        (QStringList {"A1 Afvoer", "C1"}));
    // Only A2 has a date of change, so it alone is left in group AB.
    EXPECT_EQ(
        rows(*articleAnalysis(*db, AnalysisDate::LastChanged, from, to, QStringLiteral("AB"), AnalysisOrder::Code),
             {"ar_cod"}),
        QStringList {"A2"});
    // With a start in 1900 A2 comes in as well. The group goes before the description: Afvoer and
    // Zeef of AB stand ahead of Kraan of CD.
    EXPECT_EQ(rows(*articleAnalysis(*db, AnalysisDate::Created, QDate(1900, 1, 1), to, {}, AnalysisOrder::Description),
                   {"ar_cod"}),
              (QStringList {"A2", "A1", "C1"}));
    EXPECT_EQ(analysisTitle(AnalysisDate::Created, from, to),
              QStringLiteral("Artikel gecreëerd tussen 01/01/1980 en 14/03/2026"));
}

TEST_P(ListQueriesTest, TheNotesAndInvoicesOfAnOrderACustomerOrAProduct)
{
    // Order numbers are kept as one text, each ended by a semicolon. The number searched for below
    // stands second in this note and first in the next.
    add(f_hlpx,
        {{"hl_nrl", "00000010"},
         {"hl_klt", "000001"},
         {"hl_naam", "Wouters"},
         {"hl_bonnr", "00000101;00000102;"},
         {"hl_keyboard", "KB 0001;"}});
    add(f_hlpx, {{"hl_nrl", "00000011"}, {"hl_klt", "000002"}, {"hl_naam", "Claes"}, {"hl_bonnr", "00000102;"}});
    add(f_hfpx,
        {{"hf_doc", "F"},
         {"hf_nr", "00000007"},
         {"hf_klt", "000001"},
         {"hf_naam", "Wouters"},
         {"hf_order", "00000101;00000102;"},
         {"hf_keyboard", "KB 0001;"}});
    add(f_hfpx,
        {{"hf_doc", "K"},
         {"hf_nr", "00000007"},
         {"hf_klt", "000001"},
         {"hf_naam", "Wouters"},
         {"hf_order", "00000102;"}});
    EXPECT_EQ(rows(*consultNotes(*db, QStringLiteral("O"), QStringLiteral("00000102")), {"hl_nrl"}),
              (QStringList {"00000010", "00000011"}));
    // B looks in the text of hl_keyboard; the second note has none and is not found.
    EXPECT_EQ(rows(*consultNotes(*db, QStringLiteral("B"), QStringLiteral("KB 0001")), {"hl_nrl"}),
              QStringList {"00000010"});
    EXPECT_EQ(rows(*consultNotes(*db, QStringLiteral("K"), QStringLiteral("000002")), {"hl_nrl", "hl_naam"}),
              QStringList {"00000011 Claes"});
    // The two have the same number and differ in hf_doc, so both must be listed.
    EXPECT_EQ(rows(*consultInvoices(*db, QStringLiteral("O"), QStringLiteral("00000102")), {"hf_nr"}),
              (QStringList {"00000007", "00000007"}))
        << "an invoice and a credit note of one number";
    EXPECT_EQ(consultInvoices(*db, QStringLiteral("K"), QStringLiteral("000003"))->rowCount(), 0);
    // A kind of search that does not exist gives an empty list and not every invoice.
    EXPECT_EQ(consultInvoices(*db, QStringLiteral("X"), QStringLiteral("000001"))->rowCount(), 0);
    // The percent sign is looked for as it stands; taken as a wildcard it would match both notes.
    EXPECT_EQ(consultNotes(*db, QStringLiteral("O"), QStringLiteral("%"))->rowCount(), 0);
}

// The base fixture is a suite of its own, so it gets the engines separately from the two fixtures
// derived from it.
INSTANTIATE_TEST_SUITE_P(Engines, ListQueriesTest, ::testing::ValuesIn(test::engines()));

} // namespace
