/*
 * Tests copying, deleting and costing compositions, which are lines under one code whose link
 * field can name a further composition. The fixture builds articles, supplier offers and lines in
 * the database, calls the routines and reads the records back, since several routines also write
 * prices into the lines. Costs come back through the return value, while accessories and labour
 * come back through two reference arguments that each call sets anew. Each test runs once for
 * every database engine. Small fixed prices let the expected totals be worked out by hand.
 */
#include "firm.h"

#include "routines/compositions.h"
#include "schema/articles.h"
#include "schema/codes.h"

using namespace orv;
using namespace orv::routines;
using namespace orv::schema;
using orv::test::num;
using orv::test::txt;

namespace {

class CompositionsTest : public orv::test::FirmTest {
protected:
    void SetUp() override
    {
        FirmTest::SetUp();
        settings.currency.munt = QStringLiteral("EUR");
        settings.currency.muntafk = QStringLiteral("EUR");
        settings.workstation = QStringLiteral("WERKPOST-LINKS");
        settings.uurkost = Decimal(30);
        // One euro is 1.1 dollar, so a dollar price is divided by 1.1 to reach the base currency.
        add(koersen, {{"ks_munt", "USD"}, {"ks_dat", QDate(2020, 1, 1)}, {"ks_coef2", Decimal::of("1.1")}});
        article("AAAPLAAT");
        article("AAAVIJS");
        // Net offers of 10 and 14 give AAAPLAAT an average of 12, the figure behind many totals
        // below. AAAVIJS starts without offers.
        offer("AAAPLAAT", "10");
        offer("AAAPLAAT", "14");
    }
    // An article key is a group of three characters followed by the code, so AAAPLAAT is stored as
    // AAA and PLAAT. The extra fields are set after the record exists, by seeking it on the full
    // key.
    void article(const char* key, std::initializer_list<std::pair<const char*, Value>> more = {})
    {
        const QString k = QString::fromLatin1(key);
        add(f_arpx, {{"ar_grc", k.left(3)}, {"ar_cod", k.mid(3)}});
        if (more.size() == 0)
            return;
        auto& a = session->select(f_arpx);
        a.setOrder(f_arpx.arcod.index);
        ASSERT_TRUE(a.seek(k, true));
        for (const auto& [field, value] : more)
            a.setValue(QString::fromLatin1(field), value);
    }
    // The discount is a percentage on the gross price. With counted false the offer is stored but
    // must stay out of averages and lowest prices.
    void offer(const char* key, const char* gross, const char* discount = "0", bool counted = true)
    {
        const QString k = QString::fromLatin1(key);
        add(f_larpx,
            {{"lar_grc", k.left(3)},
             {"lar_cod", k.mid(3)},
             {"lar_btp", Decimal::of(gross)},
             {"lar_kor", Decimal::of(discount)},
             {"lar_gem", counted}});
    }
    // Adds one component line and returns its record number, so that a test can read the same line
    // again after a routine has rewritten it.
    qint64 line(const char* code, const char* component, const char* quantity, const char* price,
                std::initializer_list<std::pair<const char*, Value>> more = {})
    {
        const QString c = QString::fromLatin1(component);
        const qint64 recno = add(f_sarpx,
                                 {{"sar_cod", code},
                                  {"sar_lnr", QString::number(20 * (++lines_)).rightJustified(6, QLatin1Char('0'))},
                                  {"sar_grc", c.left(3)},
                                  {"sar_art", c.mid(3)},
                                  {"sar_aant", Decimal::of(quantity)},
                                  {"sar_akp", Decimal::of(price)}});
        auto& s = session->select(f_sarpx);
        // The extra values go to the current record, so the new line has to be made current first.
        s.goTo(recno);
        for (const auto& [field, value] : more)
            s.setValue(QString::fromLatin1(field), value);
        return recno;
    }
    // Tests pick lines out of the result by position and expect them in the order in which they
    // were added.
    std::vector<data::Record> composition(const QString& code)
    {
        std::vector<data::Record> out;
        for (const data::Record& r : rows(f_sarpx))
            if (txt(r, "sar_cod") == code)
                out.push_back(r);
        return out;
    }
    data::Record sarpx(qint64 recno)
    {
        auto& s = session->select(f_sarpx);
        s.goTo(recno);
        return s.current();
    }
    // 2 plates and 1 accessory box (an article without supplier prices, stored at 5).
    void cupboard()
    {
        plate_ = line("_KAST", "AAAPLAAT", "2", "9", {{"sar_mon", 30}});
        article("AAADOOS");
        // The sar_prtoeb flag moves the price of this line from the cost to the accessories: the
        // cupboard costs 2 x 9 = 18 with 5 of accessories, not 23.
        line("_KAST", "AAADOOS", "1", "5", {{"sar_prtoeb", true}});
    }

    CompositionSettings settings;
    // Counts on through all compositions of a test, so line numbers run 000020, 000040 and so on
    // without repeating between codes.
    int lines_ = 0;
    qint64 plate_ = 0;
};

TEST_P(CompositionsTest, ACopyOfTwoLevelsHasCodesOfItsOwnAndDeletingItLeavesTheSource)
{
    line("_KAST", "AAAPLAAT", "2", "10");
    line("_KAST", "BBBDEUR", "1", "0", {{"sar_link", "_DEUR"}});
    line("_DEUR", "AAAVIJS", "4", "0.11", {{"sar_munt", "USD"}});

    const QString copy = LinkCopy(*session, settings, QStringLiteral("_KAST"));
    // A copy's code is a drawn name of ten characters, starting with an underscore, plus the first
    // ten characters of the workstation name.
    EXPECT_EQ(copy.size(), 20);
    EXPECT_TRUE(copy.startsWith(QLatin1Char('_')));
    EXPECT_TRUE(copy.endsWith(QStringLiteral("WERKPOST-L")));
    const auto top = composition(copy);
    ASSERT_EQ(top.size(), 2U);
    // The nested composition is copied too. If the copy still pointed at _DEUR, deleting the copy
    // would take the source's lines with it.
    const QString nested = txt(top[1], "sar_link");
    EXPECT_NE(nested, QStringLiteral("_DEUR"));
    ASSERT_EQ(composition(nested).size(), 1U);
    EXPECT_EQ(num(composition(nested)[0], "sar_aant"), Decimal(4));
    EXPECT_EQ(txt(composition(QStringLiteral("_KAST"))[1], "sar_link"), QStringLiteral("_DEUR"));
    EXPECT_NE(LinkCopy(*session, settings, QStringLiteral("_KAST")), copy);

    // Into dollars: base prices are converted, a dollar price stays.
    const QString dollars = LinkCopy(*session, settings, QStringLiteral("_KAST"), QStringLiteral("USD"));
    // The euro price 10 becomes 10 x 1.1 = 11, and the line's currency changes along with it.
    EXPECT_EQ(num(composition(dollars)[0], "sar_akp"), Decimal(11));
    EXPECT_EQ(txt(composition(dollars)[0], "sar_munt"), QStringLiteral("USD"));
    EXPECT_EQ(num(composition(txt(composition(dollars)[1], "sar_link"))[0], "sar_akp"), Decimal::of("0.11"));

    const size_t before = rows(f_sarpx).size();
    LinkDel(*session, copy);
    EXPECT_TRUE(composition(copy).empty());
    EXPECT_TRUE(composition(nested).empty());
    // Two lines of the copy and one of its nested composition are gone; the source and the other
    // copies keep theirs.
    EXPECT_EQ(rows(f_sarpx).size(), before - 3);
    EXPECT_EQ(composition(QStringLiteral("_DEUR")).size(), 1U);
}

TEST_P(CompositionsTest, AWorkstationOfALikeNameNeverGetsACodeThatIsInUse)
{
    line("_KAST", "AAAPLAAT", "2", "10");
    // The second copy draws _AAAAAAAAA again, finds that code in use and has to draw once more.
    // The list holds just these three draws, and takeFirst needs a list that is not empty.
    QStringList names = {QStringLiteral("_AAAAAAAAA"), QStringLiteral("_AAAAAAAAA"), QStringLiteral("_BBBBBBBBB")};
    settings.drawName = [&] { return names.takeFirst(); };
    EXPECT_EQ(LinkCopy(*session, settings, QStringLiteral("_KAST")), QStringLiteral("_AAAAAAAAAWERKPOST-L"));
    settings.workstation = QStringLiteral("WERKPOST-LINKSACHTER"); // the same first ten characters
    EXPECT_EQ(LinkCopy(*session, settings, QStringLiteral("_KAST")), QStringLiteral("_BBBBBBBBBWERKPOST-L"));
    EXPECT_EQ(composition(QStringLiteral("_AAAAAAAAAWERKPOST-L")).size(), 1U);
}

TEST_P(CompositionsTest, ACompositionIsCostedFromItsLinesAndRecomputedPricesAreStored)
{
    cupboard();
    Decimal accessories;
    Decimal labour;
    EXPECT_EQ(LinkPrijs(*session, settings, {}, QStringLiteral("_KAST"), accessories, labour), Decimal(18));
    EXPECT_EQ(accessories, Decimal(5));
    EXPECT_EQ(labour, Decimal(60));
    EXPECT_EQ(num(sarpx(plate_), "sar_akp"), Decimal(9)) << "nothing is stored without recomputing";

    // With recomputing on, the plate takes its average offer of 12 and the cost becomes 2 x 12 =
    // 24. The box has no offers and stays at 5.
    EXPECT_EQ(LinkKost(*session, settings, {}, {}, QStringLiteral("_KAST"), accessories, labour, true), Decimal(24));
    EXPECT_EQ(accessories, Decimal(5));
    EXPECT_EQ(num(sarpx(plate_), "sar_akp"), Decimal(12));

    // One level up the cupboard is a nested line: its cost, accessories and labour are stored in it.
    const qint64 nested = line("_WAND", "BBBKAST", "3", "0", {{"sar_link", "_KAST"}});
    line("_WAND", "AAAVIJS", "10", "0.2", {{"sar_toeb", Decimal::of("0.05")}, {"sar_munt", "USD"}});
    // 3 x 24 = 72 for the cupboards, plus 10 x 0.1818 (0.2 dollar) = 1.818 for the screws. The 24
    // rests on the plate price of 12 stored by the call before.
    EXPECT_EQ(LinkPrijs(*session, settings, {}, QStringLiteral("_WAND"), accessories, labour), Decimal::of("73.818"));
    EXPECT_EQ(accessories, Decimal::of("15.455")); // 3 x 5 and 10 x 0.0455 (0.05 dollar)
    EXPECT_EQ(labour, Decimal(180));
    // A nested line is refreshed even without recomputing, and holds the values of one cupboard,
    // not of the three.
    const data::Record stored = sarpx(nested);
    EXPECT_EQ(num(stored, "sar_akp"), Decimal(24));
    EXPECT_EQ(num(stored, "sar_toeb"), Decimal(5));
    EXPECT_EQ(num(stored, "sar_mon"), Decimal(60));
}

TEST_P(CompositionsTest, SupplierPricesOfAPlainArticle)
{
    article("BBBBUIS", {{"ar_prtoe", Decimal::of("1.5")}, {"ar_mont", 12}});
    offer("BBBBUIS", "14");
    offer("BBBBUIS", "0");
    // The net price is 20 less 50 percent = 10.
    offer("BBBBUIS", "20", "50");
    offer("BBBBUIS", "1", "0", false); // not counted in the average
    Decimal accessories;
    Decimal labour;
    auto cost = [&](bool gross, bool lowest) {
        return LinkPrijs(*session, settings, QStringLiteral("BBBBUIS"), {}, accessories, labour, false, gross, lowest);
    };
    // (14 + 0 + 10) / 3 = 8: a counted offer of 0 lowers the average, although the lowest price
    // skips it.
    EXPECT_EQ(cost(false, false), Decimal(8));
    EXPECT_EQ(accessories, Decimal::of("1.5"));
    EXPECT_EQ(labour, Decimal(12));
    EXPECT_EQ(cost(false, true), Decimal(10)) << "the lowest price that is not 0";
    // Gross prices ignore the discount: (14 + 0 + 20) / 3 = 11.3333, and the lowest that is not 0
    // is then 14 instead of 10.
    EXPECT_EQ(cost(true, false), Decimal::of("11.3333"));
    EXPECT_EQ(cost(true, true), Decimal(14));
    EXPECT_EQ(LinkPrijs(*session, settings, QStringLiteral("AAAVIJS"), {}, accessories, labour, false, false, true),
              Decimal(0));
    // An unknown article gives -1 and one without prices gives 0, so a caller can tell them apart
    // and must not add the -1 to a total.
    EXPECT_EQ(LinkPrijs(*session, settings, QStringLiteral("ZZZGEEN"), {}, accessories, labour), Decimal(-1));
    // Net prices are rounded to four decimals, with a half going up.
    EXPECT_EQ(PrLevArt(Decimal::of("10.00005"), Decimal(0)), Decimal::of("10.0001"));
    EXPECT_EQ(PrDagArt(Decimal(20), Decimal::of("12.5")), Decimal::of("17.5"));
}

TEST_P(CompositionsTest, ALineWithoutACostKeepsItsStoredPrice)
{
    const qint64 unknown = line("_SET", "ZZZGEEN", "1", "7");
    const qint64 noPrices = line("_SET", "AAAVIJS", "2", "3");
    Decimal accessories;
    Decimal labour;
    // Recomputing finds -1 for the first line and 0 for the second. Neither may replace a stored
    // price, so the total is 1 x 7 + 2 x 3 = 13.
    EXPECT_EQ(LinkPrijs(*session, settings, {}, QStringLiteral("_SET"), accessories, labour, true), Decimal(13));
    EXPECT_EQ(num(sarpx(unknown), "sar_akp"), Decimal(7));
    EXPECT_EQ(num(sarpx(noPrices), "sar_akp"), Decimal(3));
}

TEST_P(CompositionsTest, ACompositionThatHoldsItselfEndsAndKeepsItsPrices)
{
    line("_A", "AAAPLAAT", "1", "9");
    const qint64 loop = line("_A", "BBBB", "2", "4", {{"sar_link", "_B"}});
    // This link closes the circle _A, _B, _A; following it without a stop would never end.
    const qint64 back = line("_B", "CCCA", "1", "6", {{"sar_link", "_A"}});
    Decimal accessories;
    Decimal labour;
    // _B costs 6 because its line back to _A counts at the stored price. _A is then 9 + 2 x 6 =
    // 21, and the 6 replaces the 4 in the line that links to _B.
    EXPECT_EQ(LinkPrijs(*session, settings, {}, QStringLiteral("_A"), accessories, labour), Decimal(21));
    EXPECT_EQ(num(sarpx(back), "sar_akp"), Decimal(6)) << "the line back up is a plain line at its stored price";
    EXPECT_EQ(num(sarpx(loop), "sar_akp"), Decimal(6));
    EXPECT_EQ(StLinkPrijs(*session, {}, QStringLiteral("_A"), accessories, labour), Decimal(21));
    const QString copy = LinkCopy(*session, settings, QStringLiteral("_A"));
    const QString nested = txt(composition(copy)[1], "sar_link");
    ASSERT_EQ(composition(nested).size(), 1U);
    // The copy drops the link that closes the circle, so it refers neither to itself nor to the
    // source.
    EXPECT_EQ(txt(composition(nested)[0], "sar_link"), QString());
    // Deletion follows the link into _B as well and has to end there, although _B points back to
    // _A.
    LinkDel(*session, QStringLiteral("_A"));
    EXPECT_TRUE(composition(QStringLiteral("_B")).empty());
}

TEST_P(CompositionsTest, StandardCostFromTheArticlesOwnPurchasePrices)
{
    article("BBBGROS", {{"ar_akp", 80}, {"ar_kort", 20}, {"ar_prtoe", 2}, {"ar_mont", 5}});
    article("BBBVOL", {{"ar_akp", 80}, {"ar_kort", 100}});
    Decimal accessories;
    Decimal labour;
    // The article stores a net price and a discount, so the gross price is worked back: 80 / (1 -
    // 0.20) = 100. The last argument asks for the net price itself.
    EXPECT_EQ(StLinkPrijs(*session, QStringLiteral("BBBGROS"), {}, accessories, labour), Decimal(100));
    EXPECT_EQ(StLinkPrijs(*session, QStringLiteral("BBBGROS"), {}, accessories, labour, false, true), Decimal(80));
    // A discount of 100 percent would mean dividing by 0, so the stored 80 is returned unchanged.
    EXPECT_EQ(StLinkPrijs(*session, QStringLiteral("BBBVOL"), {}, accessories, labour), Decimal(80));
    line("_ST", "BBBGROS", "2", "70", {{"sar_toeb", 1}, {"sar_mon", 3}});
    // Without recomputing, the line's own values count: 2 x 70, 2 x 1 and 2 x 3.
    EXPECT_EQ(StLinkPrijs(*session, {}, QStringLiteral("_ST"), accessories, labour, false, true), Decimal(140));
    EXPECT_EQ(accessories, Decimal(2));
    EXPECT_EQ(labour, Decimal(6));
    // With recomputing, the article's values replace them: 2 x 80, 2 x 2 and 2 x 5. Unlike
    // LinkPrijs, this leaves the line as it was.
    EXPECT_EQ(StLinkPrijs(*session, {}, QStringLiteral("_ST"), accessories, labour, true, true), Decimal(160));
    EXPECT_EQ(accessories, Decimal(4));
    EXPECT_EQ(labour, Decimal(10));
    EXPECT_EQ(num(composition(QStringLiteral("_ST"))[0], "sar_akp"), Decimal(70)) << "nothing is stored";
}

TEST_P(CompositionsTest, CostPriceAverageCostAndSalePrice)
{
    cupboard();
    article("BBBKAST", {{"ar_bvkp", true}, {"ar_link", "_KAST"}});
    settings.prtdec = 2;
    // 18 + accessories 5 + 60 minutes at 30 an hour.
    EXPECT_EQ(ArtPrijs(*session, settings, {}, QStringLiteral("BBBKAST")), Decimal(53));
    // The last argument is a percentage on top: 53 x 1.125 = 59.625, rounded to the two decimals
    // set in prtdec.
    EXPECT_EQ(ArtPrijs(*session, settings, {}, QStringLiteral("BBBKAST"), Decimal::of("12.5")), Decimal::of("59.63"));
    EXPECT_EQ(ArtPrijs(*session, settings, {}, QStringLiteral("ZZZGEEN")), Decimal(0));

    offer("AAADOOS", "3");
    // ArtikelPrijs works from the offers and not from the 9 and 5 stored in the lines, and adds
    // the box to the same total.
    EXPECT_EQ(ArtikelPrijs(*session, QStringLiteral("BBBKAST")), Decimal(27)); // 2 x 12 + 3
    EXPECT_EQ(BerekenKost(*session, {}, QStringLiteral("AAAPLAAT")), Decimal(12));
    article("BBBSTOCK", {{"ar_bvkp", true}, {"ar_voorraad", true}, {"ar_link", "_KAST"}});
    offer("BBBSTOCK", "40");
    EXPECT_EQ(ArtikelPrijs(*session, QStringLiteral("BBBSTOCK")), Decimal(40)) << "a stock article is bought";
    article("CCCRING", {{"ar_bvkp", true}, {"ar_link", "_RING"}});
    line("_RING", "AAAPLAAT", "1", "0");
    // The article contains itself; that inner line counts as 0, which leaves 1 x 12.
    line("_RING", "CCCRING", "1", "0");
    EXPECT_EQ(ArtikelPrijs(*session, QStringLiteral("CCCRING")), Decimal(12));
    EXPECT_EQ(ArtikelPrijs(*session, QStringLiteral("ZZZGEEN")), Decimal(0));

    add(f_lnpx, {{"ln_cod", "_VK"}, {"ln_aant", 2}, {"ln_evv", 10}, {"ln_kort", 10}});
    // A quantity of 0 counts as 1, so this line adds 5.005.
    add(f_lnpx, {{"ln_cod", "_VK"}, {"ln_aant", 0}, {"ln_evv", Decimal::of("5.005")}});
    add(f_lnpx, {{"ln_cod", "_VK"}, {"ln_link", "_VK2"}});
    add(f_lnpx, {{"ln_cod", "_VK2"}, {"ln_aant", 3}, {"ln_evv", 1}});
    add(f_lnpx, {{"ln_cod", "_VK2"}, {"ln_link", "_VK"}});
    // 2 x 10 less 10 percent = 18, plus 5.005, plus 3 x 1 from _VK2 makes 26.005, rounded to
    // 26.01. The link from _VK2 back to _VK adds nothing.
    EXPECT_EQ(LinkVkp(*session, QStringLiteral("_VK")), Decimal::of("26.01"));
}

// Every article in one run: a plain article from its counted offers, a composite one from its composition,
// the single sale price from the average price and its mark-up; an article without a counted offer keeps
// the purchase price it has.
TEST_P(CompositionsTest, AllPricesAreRecomputedAndAnArticleWithoutCountedOffersKeepsItsPrice)
{
    cupboard();
    auto set = [&](const char* key, const char* field, const Value& v) {
        auto& a = session->select(f_arpx);
        a.setOrder(f_arpx.arcod.index);
        ASSERT_TRUE(a.seek(QString::fromLatin1(key), true));
        a.setValue(QString::fromLatin1(field), v);
    };
    set("AAAPLAAT", "ar_gak", Decimal(10));
    set("AAAPLAAT", "ar_bwp", Decimal(25));
    set("AAAVIJS", "ar_akp", Decimal::of("3.5"));
    offer("AAAVIJS", "99", "0", false); // an offer that does not count in the average
    // The price of 1 is there to be overwritten. The link alone makes the article composite here;
    // ar_bvkp is not set.
    article("BBBKAST", {{"ar_link", "_KAST"}, {"ar_akp", Decimal(1)}});
    std::vector<int> shown;
    UpdatePrijzen(*session, settings, [&](int pct) { shown.push_back(pct); });
    auto of = [&](const char* key) {
        for (const data::Record& r : rows(f_arpx))
            if (txt(r, "ar_grc") + txt(r, "ar_cod") == QLatin1String(key))
                return r;
        return data::Record(f_arpx);
    };
    EXPECT_EQ(num(of("AAAPLAAT"), "ar_akp"), Decimal(12));
    // The sale price starts from the average price in ar_gak: 10 plus 25 percent = 12.5. Starting
    // from the new purchase price of 12 would give 15.
    EXPECT_EQ(num(of("AAAPLAAT"), "ar_vkp"), Decimal::of("12.5"));
    EXPECT_EQ(num(of("AAAVIJS"), "ar_akp"), Decimal::of("3.5"));
    EXPECT_EQ(num(of("BBBKAST"), "ar_akp"), Decimal(24));
    EXPECT_EQ(num(of("BBBKAST"), "ar_prtoe"), Decimal(5));
    EXPECT_EQ(num(of("BBBKAST"), "ar_mont"), Decimal(60));
    EXPECT_EQ(num(sarpx(plate_), "sar_akp"), Decimal(12)) << "the component's cost is written back";
    ASSERT_FALSE(shown.empty());
    // Progress has to finish at 100, whatever steps come before it.
    EXPECT_EQ(shown.back(), 100);
}

INSTANTIATE_TEST_SUITE_P(Engines, CompositionsTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace
