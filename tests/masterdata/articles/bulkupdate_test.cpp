// The bulk update's rules, without its dialog, and the dialog's refusal for a user without the right.
#include "firm.h"

#include "masterdata/articles/bulkupdate.h"
#include "masterdata/articles/prices.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "session/app.h"
#include "session/systemsettings.h"

using namespace orv;
using namespace orv::schema;
using masterdata::BulkChanges;
using masterdata::BulkSelection;

namespace {

// Fixture with eight articles in group GRP, each at 10.00 in the firm's own currency, written
// straight into the tables. The rules are then checked by calling the update itself, with no form
// in between.
class BulkUpdate : public test::ArticleFirm {
protected:
    void SetUp() override
    {
        ArticleFirm::SetUp();
        // Currency 000001 is the firm's own, so its prices need no rate. 000020 is a known
        // currency for which the exchange rates hold nothing, which is the case the article USD
        // needs later.
        session::msys().set(session::ms.ms_munt, QStringLiteral("000001"));
        add(mntpx, {{"mt_cod", "000001"}, {"mt_munt", "EUR"}});
        add(mntpx, {{"mt_cod", "000020"}, {"mt_munt", "USD"}}); // no rate
        // The group's first increase is 20 %: a purchase price of 8 gives a first sale price of 8
        // x 1.20 = 9.60.
        add(f_artpg, {{"ap_cod", "000020"}, {"ap_oms", "STANDAARD"}, {"ap_verh1", Decimal(20)}});
        // The codes lie around the bounds used below: AA1 just before AB, AD equal to a bound, AD7
        // longer than it, AE1 just after, and XAB with AB inside but not in front.
        for (const char* code : {"AA1", "AB1", "AB2", "AC9", "AD", "AD7", "AE1", "XAB"})
            article(code);
        // The same code as an article of GRP, so that a selection which looked at the code without
        // the group would show.
        add(f_arpx, {{"ar_grc", "OTH"}, {"ar_cod", "AB1"}, {"ar_akp", Decimal(10)}});
    }
    // The extra values are set after the defaults and so replace them: {"ar_akp", 30} wins over
    // the 10 set here.
    void article(const char* code, std::initializer_list<std::pair<const char*, Value>> more = {})
    {
        data::Record r(f_arpx);
        r.set(f_arpx.ar_grc, QStringLiteral("GRP"));
        r.set(f_arpx.ar_cod, QString::fromLatin1(code));
        r.set(f_arpx.ar_akpvv, Decimal(10));
        r.set(f_arpx.ar_akp, Decimal(10));
        r.set(f_arpx.ar_munt, QStringLiteral("000001"));
        for (const auto& [f, v] : more)
            r.setValue(QString::fromLatin1(f), v);
        db->insertRow(f_arpx, r);
    }
    // Stores a supplier line with its gross price and discount only. The net price is left unset,
    // so a net price read later was worked out by the update.
    void line(const char* code, const char* nr, const char* supplier, const char* btp, const char* kor = "0")
    {
        add(f_larpx,
            {{"lar_grc", "GRP"},
             {"lar_cod", code},
             {"lar_det", nr},
             {"lar_lev", supplier},
             {"lar_btp", Decimal::of(btp)},
             {"lar_kor", Decimal::of(kor)}});
    }
    // Only for an article that was inserted: the result of the search is used without asking
    // whether there is one.
    data::Record art(const char* code)
    {
        return *find(f_arpx, f_arpx.arcod, QStringLiteral("GRP") + QString::fromLatin1(code));
    }
    // The code is padded to 25 places because the line number follows it in the key: GRP, then AA1
    // with 22 blanks, then 000020. Without the blanks the exact search would miss the line.
    data::Record lineOf(const char* code, const char* nr)
    {
        return *find(f_larpx, f_larpx.LARCOD,
                     QStringLiteral("GRP") + QString::fromLatin1(code).leftJustified(25) + QString::fromLatin1(nr));
    }
    // Each run has its own session, and the checks read through others, so they see what was
    // stored and not what a work area still holds.
    masterdata::BulkResult run(const BulkSelection& s, const BulkChanges& c)
    {
        data::DataSession session(db);
        return masterdata::bulkUpdate(session, masterdata::currencySettings(), s, c);
    }
};

// Both bounds work as prefixes: up to AD takes AD7 as well, but not AE1. The third text may stand
// anywhere in the code, so B finds XAB, and A to A with D leaves only AD and AD7.
TEST_P(BulkUpdate, TheRangeIsOneOfCodePrefixesWithinTheGroup)
{
    struct Case {
        const char *from, *to, *contains;
        QStringList changed;
    };
    const std::vector<Case> cases = {
        {"AB", "AD", "", {"AB1", "AB2", "AC9", "AD", "AD7"}},
        {"AB", "AB", "", {"AB1", "AB2"}},
        {"", "", "B", {"AB1", "AB2", "XAB"}},
        {"A", "A", "D", {"AD", "AD7"}},
    };
    // The cases share one table, so each writes a discount of its own: 1, 2, 3, 4. AB1 carries 1
    // after the first case and 2 after the second; a fixed mark would count the articles of
    // earlier cases again.
    Decimal mark(1);
    for (const Case& c : cases) {
        BulkSelection s {QStringLiteral("GRP"),
                         {},
                         QString::fromLatin1(c.from),
                         QString::fromLatin1(c.to),
                         QString::fromLatin1(c.contains)};
        BulkChanges ch;
        ch.discount = mark;
        const auto r = run(s, ch);
        QStringList changed;
        for (const char* code : {"AA1", "AB1", "AB2", "AC9", "AD", "AD7", "AE1", "XAB"})
            if (art(code)[f_arpx.ar_kort] == mark)
                changed << QString::fromLatin1(code);
        EXPECT_EQ(changed, c.changed) << c.from << "-" << c.to << " " << c.contains;
        // The count reported must agree with the rows really changed, not only with the range
        // asked for.
        EXPECT_EQ(r.selected, c.changed.size());
        mark = mark + Decimal(1);
    }
    EXPECT_EQ((*find(f_arpx, f_arpx.arcod, QStringLiteral("OTHAB1")))[f_arpx.ar_kort], Decimal()) << "another group";
    // The check answers with a text, and an empty one means the range is accepted. A lower bound
    // without an upper one is refused; blanks around the bounds do no harm.
    EXPECT_FALSE(masterdata::checkRange(QStringLiteral("AB"), QString()).isEmpty());
    EXPECT_TRUE(masterdata::checkRange(QStringLiteral(" AB"), QStringLiteral("AD ")).isEmpty());
}

// Two runs over the same articles: the first sets everything at once, the second shows what a
// discount alone, an unknown price group and a line discount leave untouched.
TEST_P(BulkUpdate, ArticleDataAndPricesFollowTheirRules)
{
    // Three articles that leave the plain path: SAM has a composition, USD a currency without a
    // rate, and CONV a price made of its factor and its conversion price instead of the 10 in
    // ar_akpvv.
    article("SAM", {{"ar_link", "_SAMXXXXXX"}, {"ar_akp", Decimal(30)}});
    article("USD", {{"ar_munt", "000020"}, {"ar_akp", Decimal(7)}});
    article("CONV", {{"ar_prijsbep", Decimal(2)}, {"ar_convfact", Decimal(3)}, {"ar_convakp", Decimal(2)}});
    line("AA1", "000020", "000007", "100", "10");
    line("AA1", "000040", "000009", "50");
    line("AB1", "000020", "000009", "80");
    BulkSelection s {QStringLiteral("GRP"), {}, {}, {}, {}};
    BulkChanges c;
    c.stock = 3;
    c.vat = QStringLiteral("2");
    // This supplier is given only to articles that have a line of his. It is separate from
    // lineSupplier below, which picks the lines that take the increase.
    c.supplier = QStringLiteral("000007");
    c.discount = Decimal(20);
    c.priceGroup = QStringLiteral("000020");
    c.increase = Decimal(5);
    c.lineSupplier = QStringLiteral("000009");
    run(s, c);

    const data::Record aa1 = art("AA1");
    EXPECT_FALSE(aa1[f_arpx.ar_voorraad]);
    EXPECT_EQ(aa1[f_arpx.ar_btw], QStringLiteral("2"));
    EXPECT_EQ(aa1[f_arpx.ar_lev], QStringLiteral("000007")) << "it has a line of that supplier";
    EXPECT_EQ(art("AB1")[f_arpx.ar_lev], QString()) << "no line of that supplier";
    EXPECT_EQ(aa1[f_arpx.ar_akp], Decimal(8)); // 10 less 20 %
    // 8 x 1.20: the sale price starts from the purchase price after the discount, so that one has
    // to be worked out first.
    EXPECT_EQ(aa1[f_arpx.ar_vkp1], Decimal::of("9.6"));
    EXPECT_EQ(art("CONV")[f_arpx.ar_akp], Decimal::of("4.8")); // 3 x 2 less 20 %
    EXPECT_EQ(art("SAM")[f_arpx.ar_akp], Decimal(30)) << "a composite keeps the cost of its components";
    EXPECT_EQ(art("SAM")[f_arpx.ar_kort], Decimal(20));
    EXPECT_EQ(art("USD")[f_arpx.ar_akp], Decimal(7)) << "no rate: the price stays";
    // 7 x 1.20. A missing rate stops the new purchase price but not the sale prices.
    EXPECT_EQ(art("USD")[f_arpx.ar_vkp1], Decimal::of("8.4")) << "the sale prices follow the price it kept";

    // Only the lines of the supplier named on the page.
    EXPECT_EQ(lineOf("AA1", "000020")[f_larpx.lar_btp], Decimal(100));
    // 50 raised by 5 %. The line of supplier 000007 above stays at 100.
    EXPECT_EQ(lineOf("AA1", "000040")[f_larpx.lar_btp], Decimal::of("52.5"));
    EXPECT_EQ(lineOf("AA1", "000040")[f_larpx.lar_ntp], Decimal::of("52.5"));
    EXPECT_EQ(lineOf("AB1", "000020")[f_larpx.lar_btp], Decimal(84));

    // A discount alone leaves the sale prices; a group absent from the table is written, the prices stay.
    BulkChanges again;
    // The discount is taken again from the 10 before discount, which gives 5; taken from the 8 of
    // the first run it would give 4.
    again.discount = Decimal(50);
    // Group 000099 has no row in f_artpg, so there is no increase to apply and 9.60 stays, where
    // 20 % on the new 5 would give 6.
    again.priceGroup = QStringLiteral("000099");
    // No line supplier is named this time, so the line of 000007 is reached too. Its discount is
    // set, not added to the 10 it had: 100 less 10 % is 90, and the gross price stays.
    again.lineDiscount = Decimal(10);
    run(s, again);
    EXPECT_EQ(art("AA1")[f_arpx.ar_akp], Decimal(5));
    EXPECT_EQ(art("AA1")[f_arpx.ar_vkp1], Decimal::of("9.6"));
    EXPECT_EQ(art("AA1")[f_arpx.ar_prgroep], QStringLiteral("000099"));
    EXPECT_EQ(lineOf("AA1", "000020")[f_larpx.lar_ntp], Decimal(90));
    EXPECT_EQ(lineOf("AA1", "000020")[f_larpx.lar_btp], Decimal(100));
}

// The article row itself is free; only its supplier line is locked. Still nothing of AB1 may
// change, since a new discount beside an old line price would leave it half updated.
TEST_P(BulkUpdate, AHeldSupplierLineLeavesItsArticleWhole)
{
    line("AB1", "000020", "000009", "80");
    auto other = otherWorkstation();
    // This session has to live until after the run, as it holds the lock on the line.
    data::DataSession there(other);
    auto& held = there.select(f_larpx);
    held.setOrder(f_larpx.LARCOD);
    ASSERT_TRUE(held.seek(QStringLiteral("GRP") + QStringLiteral("AB1").leftJustified(25) + "000020", true));
    ASSERT_TRUE(held.tryLock());
    BulkChanges c;
    c.discount = Decimal(20);
    c.increase = Decimal(5);
    const auto r = run({QStringLiteral("GRP"), {}, QStringLiteral("AB"), QStringLiteral("AB"), {}}, c);
    // A skipped article is reported by group and code with a blank between, and the run goes on to
    // AB2.
    EXPECT_EQ(r.locked, QStringList {QStringLiteral("GRP AB1")});
    EXPECT_EQ(art("AB1")[f_arpx.ar_kort], Decimal());
    EXPECT_EQ(art("AB2")[f_arpx.ar_kort], Decimal(20));
    // The 5 % increase would have made it 84.
    EXPECT_EQ(lineOf("AB1", "000020")[f_larpx.lar_btp], Decimal(80));
}

// The stop is asked for when two articles are done. Refused, the run goes on over all eight;
// confirmed, it ends there and keeps what it has written.
TEST_P(BulkUpdate, AStopAskedForEndsTheRunOnlyWhenConfirmed)
{
    BulkChanges c;
    c.discount = Decimal(20);
    for (const bool confirmed : {false, true}) {
        qint64 seen = 0;
        int asked = 0;
        masterdata::BulkProgress p;
        // The progress call feeds the question below: the stop is wanted only while the count
        // stands at 2. After a refusal the count moves on to 3, so the user is asked once and not
        // at each later article.
        p.shown = [&seen](qint64 done, qint64) { seen = done; };
        p.interrupted = [&seen] { return seen == 2; };
        p.confirmStop = [&asked, confirmed] {
            ++asked;
            return confirmed;
        };
        data::DataSession session(db);
        // A discount per pass tells afterwards which run wrote an article last.
        c.discount = confirmed ? Decimal(30) : Decimal(20);
        const auto r = masterdata::bulkUpdate(session, masterdata::currencySettings(),
                                              {QStringLiteral("GRP"), {}, {}, {}, {}}, c, p);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(r.cancelled, confirmed);
        EXPECT_EQ(r.visited, confirmed ? 2 : 8);
    }
    // Table order: the first two articles took the second run's discount, the others kept the first's.
    EXPECT_EQ(art("AA1")[f_arpx.ar_kort], Decimal(30));
    EXPECT_EQ(art("AB1")[f_arpx.ar_kort], Decimal(30));
    EXPECT_EQ(art("AB2")[f_arpx.ar_kort], Decimal(20));
}

// The right is asked for when the form opens, so a refused user gets the message and no window at
// all. The hook refuses UPDART alone and is cleared in TearDown.
TEST_P(BulkUpdate, TheDialogRefusesAUserWithoutTheRight)
{
    session::app().perUser = [](const QString& key, bool) { return key != QStringLiteral("UPDART"); };
    drive.expectMessage("Geen rechten");
    EXPECT_EQ(ui::FormRegistry::instance().open(QStringLiteral("updart")), nullptr);
}

// Each test runs once per engine, with the engine's name at the end of its own, as in
// Engines/BulkUpdate.AHeldSupplierLineLeavesItsArticleWhole/sqlite.
INSTANTIATE_TEST_SUITE_P(Engines, BulkUpdate, ::testing::ValuesIn(test::articleEngines()),
                         [](const auto& info) { return info.param; });

} // namespace
