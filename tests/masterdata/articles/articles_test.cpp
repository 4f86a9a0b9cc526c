/*
 * Checks the cost and sale price calculation, the drawing of composition codes and the article
 * form against a temporary SQLite database. The fixture fills it through one session, while
 * results are read back through a fresh one, so that the checks see what was stored. The form test
 * works by keyboard and mouse alone up to the save.
 */
#include "driver.h"

#include "masterdata/articles/articlesform.h"
#include "masterdata/articles/prices.h"
#include "platform/data/workarea.h"
#include "schema/all.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QTemporaryDir>

using namespace orv;
using namespace orv::schema;
using orv::test::Driver;

namespace {

class ArticlesTest : public ::testing::Test {
protected:
    // Seeds what the price tests count on: group PG raises cost by 25 % for the first sale price
    // and 10 % for the second, and USD is entered without a rate. The tables are brought up to
    // date before the first row is added.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), allTables());
        db->updateAll();
        session::app().setDatabase(db);
        session::msys().set(session::ms.ms_munt, QStringLiteral("EUR"));
        session::msys().set(session::ms.ms_muntafk, QStringLiteral("EUR"));
        s = std::make_unique<data::DataSession>(db);
        add(f_grpx, {{"gr_cod", "AAA"}, {"gr_oms", "Algemeen"}});
        add(f_artpg, {{"ap_cod", "PG"}, {"ap_oms", "Standaard"}, {"ap_verh1", Decimal(25)}, {"ap_verh2", Decimal(10)}});
        add(mntpx, {{"mt_cod", "USD"}, {"mt_munt", "USD"}});
    }
    // The session goes before the application closes the database it works on.
    void TearDown() override
    {
        s.reset();
        session::app().closeDatabase();
    }

    // Fields are named by text, so a misspelt name passes the compiler and shows up when the test
    // runs.
    void add(const data::TableDef& t, std::initializer_list<std::pair<const char*, Value>> values)
    {
        data::Record r(t);
        for (const auto& [f, v] : values)
            r.setValue(QString::fromLatin1(f), v);
        s->select(t).appendRecord(r);
    }
    // Appends the article under group AAA, then seeks it by group and code so that the extra
    // values land on this record. They are set last and can replace the defaults above.
    void article(const char* code, const char* price, std::initializer_list<std::pair<const char*, Value>> more = {})
    {
        add(f_arpx, {{"ar_grc", "AAA"}, {"ar_cod", code}, {"ar_akpvv", Decimal::of(price)}, {"ar_prgroep", "PG"}});
        auto& a = s->select(f_arpx);
        a.setOrder(f_arpx.arcod);
        a.seek(QStringLiteral("AAA") + QString::fromLatin1(code), true);
        for (const auto& [f, v] : more)
            a.setValue(QString::fromLatin1(f), v);
    }
    // Adds one line to the composition whose code an article carries in ar_link. Accessories,
    // labour and price are per unit of the component.
    void line(const char* code, const char* nr, const char* component, const char* quantity, bool composite,
              const char* accessories = "0", const char* labour = "0", const char* price = "0")
    {
        add(f_sarpx,
            {{"sar_cod", code},
             {"sar_lnr", nr},
             {"sar_grc", "AAA"},
             {"sar_art", component},
             {"sar_aant", Decimal::of(quantity)},
             {"sar_sam", composite},
             {"sar_toeb", Decimal::of(accessories)},
             {"sar_mon", Decimal::of(labour)},
             {"sar_akp", Decimal::of(price)}});
    }
    // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    Decimal stored(const char* code, const data::NumField& f)
    {
        data::DataSession r(db);
        auto& a = r.select(f_arpx);
        a.setOrder(f_arpx.arcod);
        EXPECT_TRUE(a.seek(QStringLiteral("AAA") + QString::fromLatin1(code), true)) << code;
        return a[f];
    }

    // Declared first and so destroyed last: the folder outlives the session and the database
    // handle that use its file.
    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;
    std::unique_ptr<data::DataSession> s;
    Driver drive;
};

// A composite of two levels, named so that it comes before its components: 2 x PLAAT (4.00) and 1 x
// KADER, itself 3 x VIJS (2.00 less 25 %) with 10 minutes and 0.20 accessories on the line of VIJS.
TEST_F(ArticlesTest, GroupRecomputationCostsComponentsFirstAndRaisesSalePrices)
{
    article("0KAST", "0", {{"ar_link", "_TOP"}});
    article("KADER", "0", {{"ar_link", "_KADER"}});
    article("PLAAT", "4");
    article("VIJS", "2", {{"ar_kort", Decimal(25)}});
    line("_TOP", "000020", "PLAAT", "2", false);
    line("_TOP", "000040", "KADER", "1", true);
    line("_KADER", "000020", "VIJS", "3", false, "0.20", "10");

    // VIJS costs 2 - 25 % = 1.50, so KADER takes 3 x 1.50 goods and 3 x 0.20 accessories. If 0KAST
    // were costed first, in key order, it would add up components that still have no price.
    masterdata::recomputeGroup(*s, masterdata::currencySettings(), QStringLiteral("AAA"), true, true);

    EXPECT_EQ(stored("VIJS", f_arpx.ar_akp), Decimal::of("1.5"));
    EXPECT_EQ(stored("KADER", f_arpx.ar_akp), Decimal::of("5.1")); // 4.50 goods + 0.60 accessories
    EXPECT_EQ(stored("0KAST", f_arpx.ar_akp), Decimal::of("13.1")); // 8 + 4.50 goods + 0.60 accessories
    EXPECT_EQ(stored("0KAST", f_arpx.ar_prtoe), Decimal::of("0.6"));
    // The minutes are multiplied by the quantity as well: 3 x 10, carried up through one KADER.
    EXPECT_EQ(stored("0KAST", f_arpx.ar_mont), Decimal(30));
    // 13.10 x 1.25 = 16.375, and 13.10 x 1.10 = 14.41 for the second price.
    EXPECT_EQ(stored("0KAST", f_arpx.ar_vkp1), Decimal::of("16.375"));
    EXPECT_EQ(stored("0KAST", f_arpx.ar_vkp2), Decimal::of("14.41"));
    EXPECT_EQ(stored("PLAAT", f_arpx.ar_prijsbep), Decimal(1)); // empty counts as direct, and is stored so
}

TEST_F(ArticlesTest, NoRateOrAnotherWorkstationsLockKeepsThePurchasePrice)
{
    article("DOLLAR", "10", {{"ar_munt", "USD"}, {"ar_akp", Decimal(7)}});
    article("BEZET", "10", {{"ar_akp", Decimal(3)}});
    // This second session plays the other workstation. It has to live past the recomputation, so
    // that the lock is still held when BEZET comes up.
    data::DataSession other(db);
    auto& held = other.select(f_arpx);
    held.setOrder(f_arpx.arcod);
    ASSERT_TRUE(held.seek(QStringLiteral("AAABEZET"), true));
    ASSERT_TRUE(held.tryLock());

    // With an empty group code the articles of AAA are still reached, as the new sale price of
    // DOLLAR shows.
    masterdata::recomputeGroup(*s, masterdata::currencySettings(), {}, true, true);

    EXPECT_EQ(stored("DOLLAR", f_arpx.ar_akp), Decimal(7));
    EXPECT_EQ(stored("DOLLAR", f_arpx.ar_vkp1), Decimal::of("8.75")); // follows the price it kept
    EXPECT_EQ(stored("BEZET", f_arpx.ar_akp), Decimal(3));
    // The locked record is left alone as a whole: its sale price stays zero too, although its kept
    // cost of 3 would give 3.75.
    EXPECT_EQ(stored("BEZET", f_arpx.ar_vkp1), Decimal());
}

TEST_F(ArticlesTest, ACompositionThatHoldsItselfCountsItsStoredLine)
{
    article("RING", "0", {{"ar_link", "_RING"}});
    article("PLAAT", "4", {{"ar_akp", Decimal(4)}});
    line("_RING", "000020", "PLAAT", "1", false);
    // RING names itself as component. Following that line would never end, so its own stored
    // figures count, each times 2: price 3, accessories 1, labour 5.
    line("_RING", "000040", "RING", "2", true, "1", "5", "3");
    Decimal t;
    Decimal w;
    // Accessories and labour come back through the two arguments; the returned 10 does not include
    // the 2 of accessories.
    EXPECT_EQ(masterdata::stBerekenPrijs(*s, QStringLiteral("AAARING"), t, w), Decimal(10)); // 4 + 2 x 3
    EXPECT_EQ(t, Decimal(2));
    EXPECT_EQ(w, Decimal(10));
}

TEST_F(ArticlesTest, CompositionCodesAreDrawnAgainWhileHeld)
{
    line("_AAAAAAAAA", "000020", "PLAAT", "1", false);
    int n = 0;
    // The first draw gives the code already held by the line above, so a second draw has to
    // follow.
    const QString code = masterdata::newCompositionCode(
        *s, [&n] { return ++n == 1 ? QStringLiteral("_AAAAAAAAA") : QStringLiteral("_BBBBBBBBB"); });
    EXPECT_EQ(code, QStringLiteral("_BBBBBBBBB"));
    // Without a generator the code cannot be foretold, so its length and leading underscore are
    // checked.
    const QString drawn = masterdata::newCompositionCode(*s);
    EXPECT_EQ(drawn.size(), 10);
    EXPECT_TRUE(drawn.startsWith(QLatin1Char('_')));
}

TEST_F(ArticlesTest, ANewArticleByKeyboardGetsItsDefaults)
{
    masterdata::ArticlesForm f;
    ASSERT_TRUE(f.start());
    f.resize(1366, 700);
    Driver::activate(f);
    drive.key(f, Qt::Key_F5);
    ASSERT_EQ(f.state(), ui::FormState::NewKey);
    auto* pages = f.findChild<QWidget*>(QStringLiteral("pages"));
    EXPECT_FALSE(pages->isVisible()) << "the pages wait for the key";
    drive.click(f, "groep");
    // ALG is no group code but the start of the name Algemeen; the article is found under AAA
    // below, so the field turns it into the code.
    drive.type(f, "ALG");
    drive.key(f, Qt::Key_Tab);
    drive.type(f, "kast");
    // No leaves the new key unmade; Yes makes it.
    drive.expectMessage("Code bestaat niet, wenst u ze aan te maken", ui::AnswerNo);
    drive.key(f, Qt::Key_Return);
    ASSERT_EQ(f.state(), ui::FormState::NewKey);
    drive.expectMessage("Code bestaat niet, wenst u ze aan te maken", ui::AnswerYes);
    drive.key(f, Qt::Key_Return);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_TRUE(pages->isVisible());
    drive.click(f, "ar_omn");
    drive.type(f, "Kast eik");
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    drive.verifyMessages();
    data::DataSession r(db);
    auto& a = r.select(f_arpx);
    a.setOrder(f_arpx.arcod);
    // The typed kast is stored as KAST in the key, while the description keeps its small letters.
    ASSERT_TRUE(a.seek(QStringLiteral("AAAKAST"), true));
    EXPECT_EQ(a[f_arpx.ar_omn], QStringLiteral("Kast eik"));
    // VAT code, type, price method and stock mark were never entered; they are the defaults of a
    // new article.
    EXPECT_EQ(a[f_arpx.ar_btw], QStringLiteral("3"));
    EXPECT_EQ(a[f_arpx.ar_type], QStringLiteral("C"));
    EXPECT_EQ(a[f_arpx.ar_prijsbep], Decimal(1));
    EXPECT_TRUE(a[f_arpx.ar_voorraad]);
    // Setting ORV_GRAB to a file path saves a picture of the form there; otherwise nothing is
    // written.
    if (!qEnvironmentVariableIsEmpty("ORV_GRAB"))
        f.grab().save(qEnvironmentVariable("ORV_GRAB"));
}

} // namespace
