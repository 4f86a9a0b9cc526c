/*
 * Checks what happens to quote lines when an article is taken into them, when a quote or one of
 * its rubrics is deleted, and when the labour rate changes. The fixture adds a material, two
 * articles and one composition to the sales database, and line() builds a record that takeArticle
 * then fills in place. Taking the kit copies its composition into f_sarpx under a new code kept in
 * od_link, so the tests count the rows of f_sarpx to see copies come and go. The changes to stored
 * lines run inside a transaction that is committed before the results are read.
 */
#include "sales/support/salesdb.h"

#include "platform/base/text.h"
#include "platform/data/database.h"
#include "quotes/quotelines.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/quotes.h"

using namespace orv;
using namespace orv::schema;

namespace {

using test::d;

// A composite shower kit (its composition "_KIT") in four languages, and a plain tap with a Dutch text only.
class QuoteLinesTest : public test::SalesDatabase {
protected:
    void SetUp() override
    {
        SalesDatabase::SetUp();
        settings.workstation = QStringLiteral("WS1");
        add(f_mapx,
            {{"ma_cod", "SAN"},
             {"ma_oms", "Sanitair"},
             {"ma_verhmat", d("25")},
             {"ma_verhtoe", d("10")},
             {"ma_verhwer", d("20")}});
        add(f_arpx,
            {{"ar_grc", "SAN"},
             {"ar_cod", "KIT"},
             {"ar_omn", "Douchekit"},
             {"ar_omf", "Kit de douche"},
             {"ar_ome", "Shower kit"},
             {"ar_nve", "st"},
             {"ar_fve", "pc"},
             {"ar_mat", "SAN"},
             {"ar_link", "_KIT"}});
        add(f_arpx, {{"ar_grc", "SAN"}, {"ar_cod", "TAP"}, {"ar_omn", "Kraan"}, {"ar_nve", "st"}});
        // The one component of _KIT: 2 pieces at 5 and 3 minutes each, so a kit costs 2 x 5 = 10
        // and takes 2 x 3 = 6 minutes. The first test expects these sums in od_akp and od_mont.
        add(f_sarpx,
            {{"sar_cod", "_KIT"},
             {"sar_lnr", "000020"},
             {"sar_omn", "Robinet"},
             {"sar_aant", d("2")},
             {"sar_akp", d("5")},
             {"sar_mon", d("3")}});
    }
    // The record lives in memory only and is not counted in f_ofdpx; a test that needs a stored
    // line adds one itself.
    data::Record line(const char* article, const char* unit = "")
    {
        data::Record l(f_ofdpx);
        l.set(f_ofdpx.od_grc, QStringLiteral("SAN"));
        l.set(f_ofdpx.od_art, QString::fromLatin1(article));
        l.set(f_ofdpx.od_vke, QString::fromLatin1(unit));
        return l;
    }
    routines::CompositionSettings settings;
};

TEST_P(QuoteLinesTest, AnArticleTakesItsTextInTheQuotesLanguageAndACopyOfItsOwn)
{
    struct Case {
        const char* language;
        const char* article;
        const char* text;
        const char* unit;
    };
    // English keeps the unit the line holds; a text missing in the language is the Dutch one.
    for (const Case& c : {Case {"F", "KIT", "Kit de douche", "pc"}, Case {"E", "KIT", "Shower kit", "m"},
                          Case {"D", "TAP", "Kraan", "m"}, Case {"N", "TAP", "Kraan", "st"}}) {
        SCOPED_TRACE(c.language);
        // Each line starts with unit m, so m afterwards shows that the unit was left alone, while
        // pc or st shows that the article's unit in that language replaced it.
        data::Record l = line(c.article, "m");
        quotes::takeArticle(*session, settings, l, QString::fromLatin1(c.language), QDate(2026, 3, 2));
        EXPECT_EQ(text::trimRight(l[f_ofdpx.od_oms]), QString::fromUtf8(c.text));
        EXPECT_EQ(text::trim(l[f_ofdpx.od_vke]), QString::fromLatin1(c.unit));
    }
    data::Record kit = line("KIT");
    quotes::takeArticle(*session, settings, kit, QStringLiteral("N"), QDate(2026, 3, 2));
    const QString copy = text::trim(kit[f_ofdpx.od_link]);
    EXPECT_TRUE(copy.startsWith(u'_') && copy != QStringLiteral("_KIT"));
    EXPECT_EQ(kit[f_ofdpx.od_akp], d("10"));
    EXPECT_EQ(kit[f_ofdpx.od_mont], d("6"));
    EXPECT_EQ(kit[f_ofdpx.od_verhmat], d("25"));
    EXPECT_EQ(text::trim(kit[f_ofdpx.od_mat]), QStringLiteral("SAN"));

    // Another, plain article: the copy goes, and its code with it.
    const qint64 before = count(f_sarpx);
    // The same record is used again because its od_link still holds the code of the copy, which is
    // how takeArticle can find the rows to remove.
    kit.set(f_ofdpx.od_art, QStringLiteral("TAP"));
    quotes::takeArticle(*session, settings, kit, QStringLiteral("N"), QDate(2026, 3, 2));
    // The count is compared with the one before, not with a fixed number, since the loop above
    // also took the kit twice. One row less is the single component of this line's copy.
    EXPECT_EQ(count(f_sarpx), before - 1);
    EXPECT_TRUE(text::trim(kit[f_ofdpx.od_link]).isEmpty());
    // The material of the kit stays on the line: the tap names none, so its mark-ups stay too.
    EXPECT_EQ(kit[f_ofdpx.od_verhmat], d("25"));
    // The material code is emptied while od_verhmat keeps the kit's 25, so after a change of
    // article the two fields need not belong together.
    EXPECT_TRUE(text::trim(kit[f_ofdpx.od_mat]).isEmpty());
}

TEST_P(QuoteLinesTest, AQuoteGoesWithItsRubricsLinesAndCopies)
{
    for (const char* rubric : {"000020", "000040"})
        add(f_ofrpx, {{"or_nr", "00000001"}, {"or_rnr", rubric}});
    data::Record kit = line("KIT");
    quotes::takeArticle(*session, settings, kit, QStringLiteral("N"), QDate(2026, 3, 2));
    // The stored line gets the code takeArticle gave the copy; this od_link ties the copy to the
    // quote when the quote is deleted.
    add(f_ofdpx,
        {{"od_nr", "00000001"}, {"od_rnr", "000020"}, {"od_lnr", "000020"}, {"od_link", kit[f_ofdpx.od_link]}});
    add(f_ofdpx, {{"od_nr", "00000001"}, {"od_rnr", "000040"}, {"od_lnr", "000020"}, {"od_oms", "Vrij"}});
    add(f_ofdpx, {{"od_nr", "00000002"}, {"od_rnr", "000020"}, {"od_lnr", "000020"}, {"od_oms", "Ander"}});
    // One row of _KIT itself and one of its copy.
    ASSERT_EQ(count(f_sarpx), 2);

    data::Transaction tx(*db);
    // With a rubric given, only the lines of that rubric go: of the three stored lines, the one in
    // 000040.
    quotes::deleteQuoteLines(*session, QStringLiteral("00000001"), QStringLiteral("000040"));
    tx.commit();
    EXPECT_EQ(count(f_ofdpx), 2);
    data::Transaction all(*db);
    quotes::deleteQuoteLines(*session, QStringLiteral("00000001"));
    all.commit();
    EXPECT_EQ(count(f_ofdpx), 1); // another quote's line stays
    EXPECT_EQ(count(f_ofrpx), 0);
    EXPECT_EQ(count(f_sarpx), 1); // the kit's own composition stays
}

// The site twice as far: a line with labour follows the new rate, a line of material alone keeps its price,
// another quote is not touched.
TEST_P(QuoteLinesTest, ANewLabourRateRepricesTheQuotesLinesWithLabour)
{
    // Stores 3 pieces at the old price, 3 x 60 = 180, so a price still at 60 shows that the line
    // was not repriced.
    const auto priced = [this](const char* quote, const char* code, const char* minutes, const char* purchase) {
        add(f_ofdpx,
            {{"od_nr", quote},
             {"od_rnr", "000020"},
             {"od_lnr", code},
             {"od_aant", d("3")},
             {"od_akp", d(purchase)},
             {"od_mont", d(minutes)},
             {"od_verhwer", d("20")},
             {"od_vkp", d("60")}, // 60 minutes at 50 an hour, 20 % up
             {"od_prijs", d("180")}});
    };
    priced("00000001", "000020", "60", "0");
    add(f_ofdpx,
        {{"od_nr", "00000001"},
         {"od_rnr", "000020"},
         {"od_lnr", "000040"},
         {"od_aant", d("1")},
         {"od_akp", d("10")},
         {"od_vkp", d("10")},
         {"od_prijs", d("10")}});
    priced("00000002", "000020", "60", "0");

    // 30 an hour and 2 x 20 km at 1.00: 70 an hour, 84.00 with its 20 %.
    data::Transaction tx(*db);
    // The braces hold the hourly cost, the cost per km and the distance, in that order. The result
    // counts the repriced lines: 1, as the material line has no minutes.
    EXPECT_EQ(quotes::repriceQuoteLines(*session, QStringLiteral("00000001"), {d("30"), d("1"), d("20")}), 1);
    tx.commit();
    const auto first = rows(f_ofdpx, QStringLiteral("od_nr"), QStringLiteral("00000001"));
    ASSERT_EQ(first.size(), 2u);
    for (const auto& l : first) {
        const bool labour = orv::text::trim(l[f_ofdpx.od_lnr]) == QLatin1String("000020");
        // 60 minutes at 70 an hour with 20 % up is 84, and 3 pieces make 252.
        EXPECT_EQ(Decimal(l[f_ofdpx.od_vkp]), d(labour ? "84" : "10"));
        EXPECT_EQ(Decimal(l[f_ofdpx.od_prijs]), d(labour ? "252" : "10"));
    }
    EXPECT_EQ(Decimal(rows(f_ofdpx, QStringLiteral("od_nr"), QStringLiteral("00000002"))[0][f_ofdpx.od_vkp]), d("60"));
}

INSTANTIATE_TEST_SUITE_P(Engines, QuoteLinesTest, ::testing::ValuesIn(test::engines()));

} // namespace
