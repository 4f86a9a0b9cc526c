// A translation typed in the editor, opened by a right click on a caption in translation mode, is what the
// form shows at the next login in that language; on each engine.
#include "fixture.h"

#include "driver.h"
#include "framework/properties.h"
#include "platform/data/session.h"
#include "platform/ui/form.h"
#include "routines/translation.h"
#include "schema/translation.h"
#include "session/app.h"
#include "shell/admin/translation.h"
#include "shell/dossier.h"
#include "shell/modules.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

using namespace orv;
using orv::test::ProgramFolder;

namespace {

// Logs in within the test process, on the one session::App that all tests share. `held` owns the
// open dossier, and the app works with the database inside it.
class TranslationTest : public ::testing::TestWithParam<std::string> {
protected:
    // Stands for leaving the program and logging in again. The app lets go of the database before
    // `held` is released, and the translations are refreshed before the dossier is opened anew, so
    // captions of the previous language cannot linger. It also serves for the first login, when
    // nothing is held yet.
    void login(const QString& language)
    {
        session::App& app = session::app();
        app.closeDatabase();
        held.reset();
        routines::refreshTranslations();
        held = shell::DossierDatabase::open(folder.dossier(), false);
        app.setDatabase(held->database());
        routines::loadLanguages();
        app.language = language;
    }
    // The app outlives the fixture, so translation mode and the maker flag would otherwise still
    // be on in the next test of this process.
    void TearDown() override
    {
        session::app().closeDatabase();
        session::app().translate = false;
        session::app().maker = false;
        session::app().translateKey = nullptr;
        routines::refreshTranslations();
    }
    // Finds a field's caption by its text. Labels without a buddy are passed over, so a heading
    // with the same words is not taken for it. The result is null when nothing matches, which
    // callers have to test.
    QLabel* label(ui::FormWindow& form, const QString& text)
    {
        for (QLabel* l : form.findChildren<QLabel*>())
            if (l->buddy() && l->text() == text)
                return l;
        return nullptr;
    }

    // Members are destroyed in reverse order, so `held` lets go of the dossier while the folder
    // still exists.
    ProgramFolder folder {GetParam()};
    std::unique_ptr<shell::DossierDatabase> held;
    test::Driver drive;
};

TEST_P(TranslationTest, ATranslationEnteredInTheEditorShowsOnItsFormAtTheNextLoginInThatLanguage)
{
    session::App& app = session::app();
    app.maker = true;
    app.translate = true;
    app.allowPropChange = false;
    framework::installFormServices();
    shell::registerModules();
    shell::installTranslation();
    login(QStringLiteral("N"));

    ui::FormWindow* users = ui::FormRegistry::instance().open(QStringLiteral("users"));
    ASSERT_TRUE(users);
    test::Driver::activate(*users);
    QLabel* naam = label(*users, QStringLiteral("Naam"));
    ASSERT_TRUE(naam);
    {
        // The script has to be there before the event is sent, because the editor opens and closes
        // inside sendEvent. An ASSERT in the lambda leaves only the lambda; the test itself goes
        // on after it.
        test::ModalScript script([&](ui::FormWindow& f) {
            auto* editor = dynamic_cast<shell::admin::TranslationEditor*>(&f);
            ASSERT_TRUE(editor);
            EXPECT_TRUE(editor->key().startsWith(QLatin1String("USERS."))) << editor->key().toStdString();
            EXPECT_TRUE(editor->caption().startsWith(QLatin1String("Vertaling (USERS.")));
            // No language has a text yet: every row shows the caption.
            ASSERT_EQ(editor->rows().size(), 4u);
            for (const auto& r : editor->rows())
                EXPECT_EQ(r.text, QStringLiteral("Naam")) << r.language.toStdString();
            // Tab goes from one text to the next, past the language letter.
            drive.key(f, Qt::Key_Tab);
            EXPECT_EQ(editor->grid()->currentRow(), 1);
            EXPECT_EQ(editor->grid()->currentColumn(), 1);
            // Only the French row is changed. The other three still show the design caption when
            // the editor closes.
            editor->setText(QStringLiteral("F"), QStringLiteral("Nom"));
            drive.key(f, Qt::Key_Escape); // stores as Ok does
        });
        // A context menu event carries both a local and a global position, so the centre of the
        // label is converted to the screen and back to keep the two in agreement.
        const QPoint at = naam->mapToGlobal(naam->rect().center());
        QContextMenuEvent e(QContextMenuEvent::Mouse, naam->mapFromGlobal(at), at);
        QApplication::sendEvent(naam, &e);
        EXPECT_EQ(script.seen, QStringList {"vertaal"});
    }
    EXPECT_EQ(naam->text(), QStringLiteral("Naam")) << "the Dutch caption stays";
    // A page's caption, by a right click on its tab.
    auto* tabs = users->findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    {
        test::ModalScript script([&](ui::FormWindow& f) {
            auto* editor = dynamic_cast<shell::admin::TranslationEditor*>(&f);
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->rows().at(1).text, QStringLiteral("&Permissies"));
            editor->setText(QStringLiteral("F"), QStringLiteral("&Permissions"));
            // Closes with Return where the first editor closed with Escape; the stored count
            // further on needs both ways to save.
            drive.key(f, Qt::Key_Return);
        });
        QTabBar* bar = tabs->tabBar();
        // The event goes to the tab bar as a whole, so its position is all that tells which page
        // is meant. Index 1 is the second tab.
        const QPoint at = bar->mapToGlobal(bar->tabRect(1).center());
        QContextMenuEvent e(QContextMenuEvent::Mouse, bar->mapFromGlobal(at), at);
        QApplication::sendEvent(bar, &e);
        EXPECT_EQ(script.seen, QStringList {"vertaal"});
    }
    // The form has to be really gone before the next login, which closes the database under it and
    // must build the form anew to show other captions.
    users->requestClose();
    test::Driver::settle();
    {
        data::DataSession s(app.databasePtr());
        // Two editors with one changed language each give 2 rows; storing all four rows of both
        // would give 8.
        EXPECT_EQ(s.select(schema::vertaalu).count(), 2) << "only the changed language is written";
    }

    login(QStringLiteral("F"));
    users = ui::FormRegistry::instance().open(QStringLiteral("users"));
    ASSERT_TRUE(users);
    EXPECT_TRUE(label(*users, QStringLiteral("Nom"))) << "the French caption at the next login in French";
    EXPECT_EQ(users->findChild<QTabWidget*>()->tabText(1), QStringLiteral("&Permissions"));
    users->requestClose();
    test::Driver::settle();

    // English has no text of its own. This login follows the French one, so it also shows that
    // "Nom" does not stay behind.
    login(QStringLiteral("E"));
    users = ui::FormRegistry::instance().open(QStringLiteral("users"));
    ASSERT_TRUE(users);
    EXPECT_TRUE(label(*users, QStringLiteral("Naam"))) << "another language keeps the design caption";
    users->requestClose();
    test::Driver::settle();
}

TEST_P(TranslationTest, TheBrowserFiltersWithoutRegardToCaseAndGroupsOnlyDottedKeys)
{
    session::App& app = session::app();
    app.maker = true;
    shell::registerModules();
    login(QStringLiteral("N"));
    {
        data::DataSession s(app.databasePtr());
        // The keys are chosen for the checks below: KLANTNR has no dot, and one ARTIKELS key has
        // "KLANT" only in the middle. That key is also added last, which puts it at the top of the
        // recent list.
        for (const auto& [key, text] :
             std::initializer_list<std::pair<const char*, const char*>> {{"KLANTEN.CAPTION", "Klanten"},
                                                                         {"KLANTNR", "Nummer"},
                                                                         {"ARTIKELS.CAPTION", "Artikels"},
                                                                         {"ARTIKELS.TXTKLANTPRIJS.CAPTION", "Prijs"}}) {
            data::Record r(schema::vertaal);
            r.set(schema::vertaal.vt_taal, QStringLiteral("N"));
            r.set(schema::vertaal.vt_code, QString::fromLatin1(key));
            r.set(schema::vertaal.vt_oms, QString::fromLatin1(text));
            s.select(schema::vertaal).appendRecord(r);
        }
    }
    auto* browser = dynamic_cast<shell::admin::TranslationBrowser*>(
        ui::FormRegistry::instance().open(QStringLiteral("vertaaldb")));
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->filterLabel()->text(), QStringLiteral("Filter : No"));
    EXPECT_EQ(browser->recent()->topLevelItem(0)->text(0), QStringLiteral("ARTIKELS.TXTKLANTPRIJS.CAPTION"));
    // The filter drops the spaces and the capitals, and finds its text anywhere in the key. Of the
    // four keys added only ARTIKELS.CAPTION falls out.
    browser->applyFilter(QStringLiteral(" Klant "));
    EXPECT_EQ(browser->filterLabel()->text(), QStringLiteral("Filter : klant"));
    QStringList shown;
    for (int i = 0; i < browser->keys()->topLevelItemCount(); ++i)
        shown << browser->keys()->topLevelItem(i)->text(0);
    // Sorted here, so the check does not depend on the order in which the tree shows the keys.
    shown.sort();
    EXPECT_EQ(shown, (QStringList {"ARTIKELS.TXTKLANTPRIJS.CAPTION", "KLANTEN.CAPTION", "KLANTNR"}));
    // The star stands for the text between "ART" and "PRIJS". The key goes on with ".CAPTION", so
    // the pattern does not have to reach its end.
    browser->applyFilter(QStringLiteral("art*prijs"));
    EXPECT_EQ(browser->keys()->topLevelItemCount(), 1);
    browser->applyFilter({});
    EXPECT_GE(browser->keys()->topLevelItemCount(), 4);

    // The items are the parts before the first dot, in lower case. KLANTNR has no dot and
    // therefore gives no item.
    browser->showItems();
    QStringList items;
    for (int i = 0; i < browser->items()->count(); ++i)
        items << browser->items()->item(i)->text();
    EXPECT_TRUE(items.contains(QStringLiteral("klanten")));
    EXPECT_FALSE(items.contains(QStringLiteral("klantnr")));
    // Selecting the item fills the list of its keys. If "artikels" were missing, indexOf would
    // give -1, no row would be current and the comparison below would fail.
    browser->items()->setCurrentRow(static_cast<int>(items.indexOf(QStringLiteral("artikels"))));
    QStringList codes;
    for (int i = 0; i < browser->itemKeys()->topLevelItemCount(); ++i)
        codes << browser->itemKeys()->topLevelItem(i)->text(0) + QLatin1Char('=')
                + browser->itemKeys()->topLevelItem(i)->text(1);
    // Only the first dot splits a key: ARTIKELS.TXTKLANTPRIJS.CAPTION leaves
    // "txtklantprijs.caption", with its second dot.
    EXPECT_EQ(codes, (QStringList {"caption=Artikels", "txtklantprijs.caption=Prijs"}));
    browser->requestClose();
    test::Driver::settle();
}

INSTANTIATE_TEST_SUITE_P(Engines, TranslationTest, ::testing::ValuesIn(orv::test::shellEngines()));

} // namespace
