// The articles form's supplier lines, its menus and its composition button; the composition editor;
// the copy of a composition to a new article; the approval list.
#include "firm.h"

#include "framework/actionmenu.h"
#include "framework/detailgrid.h"
#include "masterdata/articles/articledialogs.h"
#include "masterdata/articles/articlesform.h"
#include "masterdata/articles/compositioneditor.h"
#include "masterdata/articles/prices.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QDir>
#include <QTabWidget>

using namespace orv;
using namespace orv::schema;
using orv::test::Driver;
using orv::test::ModalScript;

namespace {

// Fixture for the forms: one article group, two suppliers, one unit, and the articles PLAAT, with
// a price and units, and KAST, marked ar_bvkp and without a composition yet. The tests type into
// real forms and then read the tables.
class ArticleScreens : public test::ArticleFirm {
protected:
    void SetUp() override
    {
        ArticleFirm::SetUp();
        session::msys().set(session::ms.ms_samart, true);
        session::msys().set(session::ms.ms_munt, QStringLiteral("000001"));
        session::msys().set(session::ms.ms_muntafk, QStringLiteral("EUR"));
        add(mntpx, {{"mt_cod", "000001"}, {"mt_munt", "EUR"}});
        add(mntpx, {{"mt_cod", "000020"}, {"mt_munt", "USD"}});
        // Two dollars to the euro, valid from before the fixed day of the tests: 10 USD counts as
        // 5 EUR.
        add(koersen, {{"ks_munt", "000020"}, {"ks_dat", QDate(2026, 1, 1)}, {"ks_coef2", Decimal(2)}});
        add(f_grpx, {{"gr_cod", "KST"}, {"gr_oms", "KASTEN"}});
        add(lvpx, {{"lv_cod", "000001"}, {"lv_nam", "Houthandel"}});
        add(lvpx, {{"lv_cod", "000002"}, {"lv_nam", "Ijzerwaren"}});
        add(f_ehpx, {{"eh_code", "000020"}, {"eh_omn", "stuk"}});
        add(f_arpx,
            {{"ar_grc", "KST"},
             {"ar_cod", "PLAAT"},
             {"ar_omn", "Plaat"},
             {"ar_akp", Decimal(4)},
             {"ar_omf", "Planche"},
             {"ar_nve", "stuk"},
             {"ar_fve", "pièce"}});
        add(f_arpx, {{"ar_grc", "KST"}, {"ar_cod", "KAST"}, {"ar_omn", "Kast"}, {"ar_bvkp", true}});
    }
    // Opens the articles form on an article of group KST; the key is the code without the group.
    // The controls are refreshed after the move so that the texts read next belong to that
    // article.
    masterdata::ArticlesForm& articles(const char* key)
    {
        auto* f = dynamic_cast<masterdata::ArticlesForm*>(open(QStringLiteral("artikels")));
        EXPECT_TRUE(f->goTo(QStringLiteral("KST") + QString::fromLatin1(key)));
        f->refreshControls();
        return *f;
    }
    // Chooses a tab by the object name of its page, so neither the order nor the caption of the
    // tabs matters. A name that no page has leaves the current one in front.
    static void page(ui::FormWindow& f, const char* name)
    {
        auto* tabs = f.findChild<QTabWidget*>(QStringLiteral("pages"));
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->objectName() == QLatin1String(name))
                tabs->setCurrentIndex(i);
        Driver::settle();
    }
    // The same prefix as both bounds gives the rows whose key starts with it, in the order of the
    // tag. To get one code and not longer ones that begin alike, the caller pads it to its full
    // width. The rows are copies and outlive the session.
    std::vector<data::Record> rowsOf(const data::TableDef& t, const data::Tag& tag, const QString& prefix)
    {
        data::DataSession s(db);
        auto& a = s.select(t);
        a.setOrder(tag);
        a.setRange(prefix, prefix);
        std::vector<data::Record> out;
        for (a.goTop(); !a.eof(); a.skip())
            out.push_back(a.current());
        return out;
    }
    // Stores the lines of a composition, numbered 000020, 000040 and so on. The second text of a
    // pair is the code of a composition below that line, which is how the tests build several
    // levels.
    void composition(const char* code, std::initializer_list<std::pair<const char*, const char*>> lines)
    {
        int nr = 20;
        for (const auto& [art, link] : lines) {
            add(f_sarpx,
                {{"sar_cod", code},
                 {"sar_lnr", QStringLiteral("%1").arg(nr, 6, 10, QLatin1Char('0'))},
                 {"sar_grc", "KST"},
                 {"sar_art", art},
                 {"sar_aant", Decimal(1)},
                 {"sar_link", link}});
            nr += 20;
        }
    }
};

// Enters two supplier lines by keyboard and mouse and follows name, currency and net price while
// they are typed. Then the article's edit is undone, and the lines must still be there.
TEST_P(ArticleScreens, SupplierLinesAreNumberedCopiedNamedAndPricedAsTheyAreTyped)
{
    auto& f = articles("PLAAT");
    f.resize(1366, 740);
    drive.key(f, Qt::Key_F6);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    page(f, "aankoop");
    // Ctrl+PageUp makes a new line and puts the cursor in its supplier, so typing can start at
    // once.
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(drive.focused(f), QStringLiteral("lar_lev"));
    // A bare 1 is enough: on leaving the field it becomes supplier 000001, whose name is shown.
    drive.type(f, "1");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(f, "lar_levnam"), QStringLiteral("Houthandel"));
    drive.click(f, "lar_ref");
    drive.type(f, "H-12");
    drive.click(f, "lar_munt");
    drive.key(f, Qt::Key_Down); // USD, two to the euro
    drive.click(f, "lar_akpvv");
    drive.type(f, "10");
    // Tab leaves the field, and only then is the price taken and converted.
    drive.key(f, Qt::Key_Tab);
    drive.click(f, "lar_kor");
    drive.type(f, "10");
    drive.key(f, Qt::Key_Tab);
    // 10 USD is 5 EUR, less 10 % gives 4.50, shown with a comma and three decimals.
    EXPECT_EQ(drive.text(f, "netto"), QStringLiteral("4,500"));
    // The second line copies the first; a new supplier gives its own name.
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    drive.type(f, "2");
    drive.key(f, Qt::Key_Tab);
    // Written as typed: the article's undo keeps them.
    drive.expectMessage("", ui::AnswerYes);
    // The expected question is given before the key, because it comes up while the key is being
    // handled.
    drive.key(f, Qt::Key_Escape);
    drive.verifyMessages();
    EXPECT_EQ(f.state(), ui::FormState::Browse);

    // The article code fills its 25 places, so the range holds the lines of PLAAT alone.
    const auto lines
        = rowsOf(f_larpx, f_larpx.LARCOD, QStringLiteral("KST") + QStringLiteral("PLAAT").leftJustified(25));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0][f_larpx.lar_det], QStringLiteral("000020"));
    EXPECT_EQ(lines[0][f_larpx.lar_levnam], QStringLiteral("Houthandel"));
    // Stored in euro: the 10 typed was in dollars.
    EXPECT_EQ(lines[0][f_larpx.lar_btp], Decimal(5));
    EXPECT_EQ(lines[0][f_larpx.lar_munt], QStringLiteral("000020"));
    EXPECT_EQ(lines[1][f_larpx.lar_det], QStringLiteral("000040"));
    EXPECT_EQ(lines[1][f_larpx.lar_levnam], QStringLiteral("Ijzerwaren"));
    // Never typed on this line: the reference came along from the first, while the name followed
    // the new supplier.
    EXPECT_EQ(lines[1][f_larpx.lar_ref], QStringLiteral("H-12"));
    EXPECT_EQ(lines[1][f_larpx.lar_munt], QStringLiteral("000001")) << "a new line is in the firm's currency";
}

// While an article is edited its units follow the chosen sale unit and the standard-currency copies of the
// break prices follow the price, the factor and the purchase currency, whose name stands beside them.
TEST_P(ArticleScreens, UnitsAndBreakCopiesFollowWhatIsTyped)
{
    // The second unit has its names in three languages, to show that a choice in one fills the
    // others.
    add(f_ehpx, {{"eh_code", "000040"}, {"eh_omn", "doos"}, {"eh_omf", "boîte"}, {"eh_ome", "box"}});
    {
        // Done before the form opens, so that it loads the article with the dollar as its purchase
        // currency.
        data::DataSession s(db);
        auto& a = s.select(f_arpx);
        a.setOrder(f_arpx.arcod);
        ASSERT_TRUE(a.seek(QStringLiteral("KSTPLAAT"), true));
        a.setValue(f_arpx.ar_munt.index, Value(QStringLiteral("000020")));
        a.commit();
    }
    auto& f = articles("PLAAT");
    EXPECT_EQ(drive.text(f, "ar_muntnaam"), QStringLiteral("USD"));
    drive.key(f, Qt::Key_F6);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    // Factor 0: the purchase unit follows the sale unit.
    drive.click(f, "ar_nve");
    // The list has doos above stuk although its code is the higher one, so one step up reaches it.
    drive.key(f, Qt::Key_Up); // doos
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.record()[f_arpx.ar_fve], QStringLiteral("boîte"));
    EXPECT_EQ(f.record()[f_arpx.ar_eve], QStringLiteral("box"));
    EXPECT_EQ(f.record()[f_arpx.ar_ake], QStringLiteral("doos"));

    page(f, "prijsinfo");
    EXPECT_EQ(drive.text(f, "per_ake"), QStringLiteral("doos"));
    drive.click(f, "ar_akp1");
    drive.type(f, "10");
    drive.key(f, Qt::Key_Tab);
    // 10 divided by the rate of 2, with no factor yet.
    EXPECT_EQ(f.record()[f_arpx.ar_akp1bef], Decimal(5)) << "two dollars to the euro";
    EXPECT_EQ(f.record()[f_arpx.ar_akp2bef], Decimal()) << "a break without price";
    drive.click(f, "ar_opstart");
    drive.type(f, "8");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.record()[f_arpx.ar_opstartbef], Decimal(4));
    // A factor recomputes every copy; the start-up cost takes no factor.
    drive.click(f, "ar_convfact");
    drive.type(f, "3");
    drive.key(f, Qt::Key_Tab);
    // 10 x 3 / 2. The copy is made from the price as typed, not from the earlier copy of 5.
    EXPECT_EQ(f.record()[f_arpx.ar_akp1bef], Decimal(15));
    EXPECT_EQ(f.record()[f_arpx.ar_opstartbef], Decimal(4));
    // Another currency: the copies and the name beside the prices follow.
    drive.click(f, "ar_munt");
    drive.key(f, Qt::Key_Up); // EUR, the firm's own
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(f, "ar_muntnaam"), QStringLiteral("EUR"));
    // In the firm's own currency there is no rate to divide by: 10 x 3 is 30, and the start-up
    // cost is its plain 8.
    EXPECT_EQ(f.record()[f_arpx.ar_akp1bef], Decimal(30));
    EXPECT_EQ(f.record()[f_arpx.ar_opstartbef], Decimal(8));
    // With a factor the sale unit leaves the purchase unit as it is.
    page(f, "gegevens");
    drive.click(f, "ar_nve");
    drive.key(f, Qt::Key_Down); // stuk
    drive.key(f, Qt::Key_Tab);
    // The sale unit is stuk again, but with the factor 3 a purchase unit may differ from it, so
    // doos has to stay.
    EXPECT_EQ(f.record()[f_arpx.ar_ake], QStringLiteral("doos"));
    EXPECT_EQ(drive.text(f, "per_nve"), QStringLiteral("stuk"));
}

// Two rules around the menus: the selective update depends on the right UPDART, the recomputation
// of all prices doesn't; and that recomputation must not wipe a price it has no source for.
TEST_P(ArticleScreens, TheBulkEntriesFollowTheRightAndTheRecomputationOfAllKeepsUnpricedArticles)
{
    session::app().perUser = [](const QString& key, bool) { return key != QStringLiteral("UPDART"); };
    auto& f = articles("PLAAT");
    EXPECT_TRUE(f.contextMenu().offered().contains(QStringLiteral("Herbereken ALLE prijzen")));
    EXPECT_FALSE(f.contextMenu().offered().contains(QStringLiteral("Selectief Aanpassen artikels")));
    EXPECT_FALSE(f.actions().listed().contains(QStringLiteral("Aanpassen art ")));
    EXPECT_TRUE(f.actions().listed().contains(QStringLiteral("Herbereken prz")));
    // The same open form offers the entry as soon as the right is there, so the menu asks for it
    // each time and not once at opening.
    session::app().perUser = {};
    EXPECT_TRUE(f.contextMenu().offered().contains(QStringLiteral("Selectief Aanpassen artikels")));

    // PLAAT has no supplier price in the average: it keeps its 4.00.
    add(f_arpx,
        {{"ar_grc", "KST"},
         {"ar_cod", "LAT"},
         {"ar_akp", Decimal(9)},
         {"ar_gak", Decimal(10)},
         {"ar_bwp", Decimal(25)}});
    // The line is marked to count in the average. As the only one, its 3 becomes the purchase
    // price of LAT in place of 9.
    add(f_larpx,
        {{"lar_grc", "KST"}, {"lar_cod", "LAT"}, {"lar_det", "000020"}, {"lar_btp", Decimal(3)}, {"lar_gem", true}});
    ASSERT_TRUE(f.contextMenu().choose(QStringLiteral("Herbereken ALLE prijzen")));
    EXPECT_EQ((*find(f_arpx, f_arpx.arcod, QStringLiteral("KSTPLAAT")))[f_arpx.ar_akp], Decimal(4));
    const auto lat = *find(f_arpx, f_arpx.arcod, QStringLiteral("KSTLAT"));
    EXPECT_EQ(lat[f_arpx.ar_akp], Decimal(3));
    // 10 x 1.25: the sale price is built on ar_gak with the margin in ar_bwp. From the new
    // purchase price of 3 it would be 3.75.
    EXPECT_EQ(lat[f_arpx.ar_vkp], Decimal::of("12.5"));
}

// The button has to work from the stored row, not from the copy the form loaded: first the row is
// locked elsewhere, then it has been given a composition in the meantime.
TEST_P(ArticleScreens, TheCompositionButtonTakesTheRowAndMakesOneCode)
{
    // Another workstation edits the article: no code, no editor.
    auto other = otherWorkstation();
    data::DataSession there(other);
    auto& held = there.select(f_arpx);
    held.setOrder(f_arpx.arcod);
    ASSERT_TRUE(held.seek(QStringLiteral("KSTKAST"), true));
    // The lock stays with the other session until the unlock further down; the form is opened
    // while it is held.
    ASSERT_TRUE(held.tryLock());
    auto& f = articles("KAST");
    // Saves each editor that opens and notes its name in seen, so an empty list proves that none
    // came up.
    ModalScript script([](ui::FormWindow& w) { dynamic_cast<masterdata::CompositionEditor&>(w).save(); });
    drive.expectMessage("Record wordt gewijzigd door een andere gebruiker !");
    EXPECT_FALSE(f.openComposition());
    EXPECT_TRUE(script.seen.isEmpty());
    // The refusal must come before a code is stored, or the article would point to a composition
    // without lines.
    EXPECT_EQ((*find(f_arpx, f_arpx.arcod, QStringLiteral("KSTKAST")))[f_arpx.ar_link], QString());
    held.unlock();

    // Meanwhile the other workstation gave it a composition: that one is opened, none is made.
    held.setValue(f_arpx.ar_link.index, Value(QStringLiteral("_OTHER0001")));
    held.commit();
    // The form loaded KAST while it had no code yet. Going by that copy it would make a second
    // composition and overwrite the other user's.
    EXPECT_TRUE(f.openComposition());
    EXPECT_EQ(script.seen, QStringList {QStringLiteral("artdetl")});
    EXPECT_EQ((*find(f_arpx, f_arpx.arcod, QStringLiteral("KSTKAST")))[f_arpx.ar_link], QStringLiteral("_OTHER0001"));
}

// A composition made while the article is edited keeps its article when the edit is undone: the code is
// stored with the editor's first line, not with the article's save.
TEST_P(ArticleScreens, ACompositionMadeWhileEditingSurvivesTheUndoOfTheArticle)
{
    auto& f = articles("KAST");
    drive.key(f, Qt::Key_F6);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    // Has to exist before the click: the editor is modal, and the script works in it while the
    // click is still being handled.
    ModalScript script([&](ui::FormWindow& w) {
        auto& e = dynamic_cast<masterdata::CompositionEditor&>(w);
        // A new line, the group from its list, then the article. With this line the composition
        // gets its first row, and with it the article its code.
        drive.key(e, Qt::Key_PageUp, Qt::ControlModifier);
        drive.key(e, Qt::Key_Down);
        drive.key(e, Qt::Key_Tab);
        drive.type(e, "PLAAT");
        drive.key(e, Qt::Key_Tab);
        EXPECT_TRUE(e.save());
    });
    drive.click(f, "composition");
    ASSERT_EQ(script.seen, QStringList {QStringLiteral("artdetl")});
    drive.expectMessage("", ui::AnswerYes);
    drive.key(f, Qt::Key_Escape);
    drive.verifyMessages();
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    const QString link = (*find(f_arpx, f_arpx.arcod, QStringLiteral("KSTKAST")))[f_arpx.ar_link];
    ASSERT_FALSE(link.isEmpty());
    // The code is padded to the 20 places it has in the key, so only the lines of this composition
    // count.
    EXPECT_EQ(rowsOf(f_sarpx, f_sarpx.code, link.leftJustified(20)).size(), 1u);
    // The form must show the code as well after the undo; with its old empty value a next click
    // would start another composition.
    EXPECT_EQ(f.record()[f_arpx.ar_link].trimmed(), link);
}

// Three levels, _TOP over _SUB over _DEEP, with _SUB hanging on the second line of _TOP. Deleting
// what lies below a line and deleting the line itself are separate actions, each with its own
// question.
TEST_P(ArticleScreens, TheEditorDropsAnEmptyLastLineAndDeletesSubCompositionsOnlyOnRequest)
{
    composition("_TOP", {{"PLAAT", ""}, {"KAST", "_SUB"}, {"PLAAT", ""}});
    composition("_SUB", {{"PLAAT", "_DEEP"}});
    composition("_DEEP", {{"PLAAT", ""}});
    auto* e = dynamic_cast<masterdata::CompositionEditor*>(
        open(QStringLiteral("artdetl"),
             {Value("_TOP"), Value("Kast"), Value(), Value(QDate(2026, 3, 2)), Value(), Value(), Value(), Value("J")}));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->lines().lines().rowCount(), 3);
    // Down to the second line; ".X." removes its composition with every deeper level.
    e->lineDown();
    drive.expectMessage("Wilt u zeker de detailrecords te schrappen", ui::AnswerYes);
    e->deleteSub();
    // Both levels have to go: with _SUB alone removed, no line would lead to _DEEP any more.
    EXPECT_TRUE(rowsOf(f_sarpx, f_sarpx.code, QStringLiteral("_SUB")).empty());
    EXPECT_TRUE(rowsOf(f_sarpx, f_sarpx.code, QStringLiteral("_DEEP")).empty());
    // The third line goes (its composition would stay); a new empty last line is dropped at the save.
    e->lineDown();
    drive.expectMessage("Wilt u zeker dit record schrappen", ui::AnswerYes);
    e->deleteLine();
    e->newLine();
    EXPECT_TRUE(e->save());
    drive.verifyMessages();
    const auto lines = rowsOf(f_sarpx, f_sarpx.code, QStringLiteral("_TOP"));
    // Three lines, less the deleted one; the new line without an article doesn't count.
    ASSERT_EQ(lines.size(), 2u);
    // The second line itself stays, but its link is cleared along with the composition it pointed
    // to.
    EXPECT_EQ(lines[1][f_sarpx.sar_link], QString());
}

// The dialog refuses four keys in turn and then accepts a free one, under which the composition is
// copied with its nested level. The source keeps its own lines.
TEST_P(ArticleScreens, ACompositionBecomesANewArticleOnlyUnderAFreeKey)
{
    composition("_QUOTE", {{"PLAAT", "_NEST"}});
    composition("_NEST", {{"PLAAT", ""}});
    // WEG is stored and then removed. The dialog still tells such a code from one that never
    // existed and refuses it with its own message.
    add(f_arpx, {{"ar_grc", "KST"}, {"ar_cod", "WEG"}});
    {
        data::DataSession s(db);
        auto& a = s.select(f_arpx);
        a.setOrder(f_arpx.arcod);
        ASSERT_TRUE(a.seek(QStringLiteral("KSTWEG"), true));
        a.remove();
        a.commit();
    }
    auto* d = open(QStringLiteral("link2art"), {Value("_QUOTE"), Value("Kast op maat")});
    ASSERT_NE(d, nullptr);
    // Events are worked off after the accept, so that a dialog that closes is really gone before
    // the next check.
    auto ok = [&] {
        dynamic_cast<ui::Dialog*>(d)->accept();
        Driver::settle();
    };
    struct Case {
        const char *group, *code, *message;
    };
    // Empty group, empty code, existing article, removed article. Each refusal must leave the
    // dialog open, as the next case fills in the same window; the assertion stops the test
    // otherwise.
    for (const Case& c : {Case {"", "NIEUW", "Groepscode mag niet leeg gelaten worden"},
                          Case {"KST", "", "Ongeldige invoer !"}, Case {"KST", "PLAAT", "Artikel bestaat reeds"},
                          Case {"KST", "WEG", "Code geschrapt, code kan slechts opnieuw gebruikt worden na"}}) {
        d->control(QStringLiteral("grc"))->display(Value(QString::fromLatin1(c.group)));
        d->control(QStringLiteral("art"))->display(Value(QString::fromLatin1(c.code)));
        drive.expectMessage(QString::fromLatin1(c.message));
        ok();
        ASSERT_TRUE(ui::FormRegistry::instance().isOpen(QStringLiteral("link2art"))) << c.message;
    }
    // Counts the lines of all compositions whose code begins with an underscore: one of _QUOTE and
    // one of _NEST, so 2.
    const qint64 before = rowsOf(f_sarpx, f_sarpx.code, QStringLiteral("_")).size();
    d->control(QStringLiteral("grc"))->display(Value(QStringLiteral("KST")));
    d->control(QStringLiteral("art"))->display(Value(QStringLiteral("MAATKAST-0123456789-ABCDEF")));
    ok();
    drive.verifyMessages();
    EXPECT_FALSE(ui::FormRegistry::instance().isOpen(QStringLiteral("link2art")));
    const auto made = find(f_arpx, f_arpx.arcod, QStringLiteral("KSTMAATKAST-0123456789-ABCDE"));
    ASSERT_TRUE(made) << "26 characters typed, 25 kept";
    EXPECT_TRUE((*made)[f_arpx.ar_bvkp]);
    // The description passed to the dialog arrives in capitals.
    EXPECT_EQ((*made)[f_arpx.ar_omn], QStringLiteral("KAST OP MAAT"));
    EXPECT_TRUE((*made)[f_arpx.ar_voorraad]);
    const QString link = (*made)[f_arpx.ar_link];
    const auto copy = rowsOf(f_sarpx, f_sarpx.code, link.leftJustified(20));
    ASSERT_EQ(copy.size(), 1u);
    // With the old link the new article would share its lower level with the source, and a change
    // in one would show in the other.
    EXPECT_NE(copy[0][f_sarpx.sar_link], QStringLiteral("_NEST")) << "the nested level is copied too";
    // One new line for each of the two levels: 2 becomes 4. Fewer would mean a shared level, more
    // a level copied twice.
    EXPECT_EQ(static_cast<qint64>(rowsOf(f_sarpx, f_sarpx.code, QStringLiteral("_")).size()), before + 2);
}

// Of KAST, PLAAT and GOED the last is already approved, which leaves two rows. KAST comes first by
// code, so the space bar ticks it without moving the cursor.
TEST_P(ArticleScreens, TheApprovalListListsTheUnapprovedAndStoresTheirTicks)
{
    add(f_arpx, {{"ar_grc", "KST"}, {"ar_cod", "GOED"}, {"ar_goed", true}});
    auto* f = dynamic_cast<masterdata::ApprovalForm*>(open(QStringLiteral("artkeur")));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->grid()->visibleTexts().size(), 2) << "the approved one is not listed";
    drive.key(*f, Qt::Key_Space);
    // The ticks are read from the table only after the form has closed, and PLAAT proves that an
    // unticked row isn't approved along with it.
    f->requestClose();
    Driver::settle();
    EXPECT_TRUE((*find(f_arpx, f_arpx.arcod, QStringLiteral("KSTKAST")))[f_arpx.ar_goed]);
    EXPECT_FALSE((*find(f_arpx, f_arpx.arcod, QStringLiteral("KSTPLAAT")))[f_arpx.ar_goed]);
}

// Pictures of the screens for a look (only when ORV_SCREENSHOTS names a folder).
TEST_P(ArticleScreens, Pictures)
{
    const QByteArray where = qgetenv("ORV_SCREENSHOTS");
    // One engine is enough: both would write the same file names.
    if (where.isEmpty() || GetParam() != "sqlite")
        GTEST_SKIP();
    const QDir folder(QString::fromLocal8Bit(where));
    composition("_TOP", {{"PLAAT", ""}, {"KAST", "_SUB"}});
    // A form that didn't open fails its own picture only; the assertion leaves this function, not
    // the test.
    auto shot = [&](ui::FormWindow* f, const QString& name) {
        ASSERT_NE(f, nullptr) << name.toStdString();
        Driver::settle();
        f->grab().save(folder.filePath(name + QStringLiteral(".png")));
    };
    shot(open(QStringLiteral("artdetl"),
              {Value("_TOP"), Value("Kast"), Value(), Value(QDate(2026, 3, 2)), Value(), Value(), Value(), Value("J")}),
         QStringLiteral("artdetl"));
    shot(open(QStringLiteral("link2art"), {Value("_TOP"), Value("Kast op maat")}), QStringLiteral("link2art"));
    auto* u = open(QStringLiteral("updart"));
    shot(u, QStringLiteral("updart_artikelgegevens"));
    // The second page of the same window, so it is turned before the next picture and not opened
    // again.
    page(*u, "leveranciersartikels");
    shot(u, QStringLiteral("updart_leveranciersartikels"));
    shot(open(QStringLiteral("artkeur")), QStringLiteral("artkeur"));
    shot(open(QStringLiteral("updprz")), QStringLiteral("updprz"));
    auto& f = articles("KAST");
    // Back to the form's own size, within the limit that also holds at opening, so that each page
    // is pictured at the same size.
    f.resize(f.sizeHint().boundedTo(QSize(1366, 740)));
    for (const char* p : {"gegevens", "voorraad", "aankoop", "prijsinfo", "info"}) {
        page(f, p);
        shot(&f, QStringLiteral("artikels_%1").arg(QString::fromLatin1(p)));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ArticleScreens, ::testing::ValuesIn(test::articleEngines()),
                         [](const auto& info) { return info.param; });

} // namespace
