// Shortcut menus: the import of command definitions, the editor with its hidden commands, the menu of all
// users before the user's own, and the last key deciding what a right click on the surface does.
#include "fixture.h"

#include "routines/registry.h"
#include "schema/shell.h"
#include "session/app.h"
#include "shell/admin/shortcutmenu.h"

#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QTest>

using namespace orv;
using namespace orv::shell::admin;

namespace {

class ShortcutMenuTest : public test::AdminEngineTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        db->updateStructure(schema::menu);
        addGroup(QStringLiteral("KANTOOR"), true);
        login(QStringLiteral("JV"), QStringLiteral("KANTOOR"));
        routines::registry().add(QStringLiteral("tst_menu"), [this](std::span<const Value> args) {
            ran << args[0].text();
            return Value(true);
        });
    }
    QString file(const QByteArray& text)
    {
        const QString path = dir.filePath(QStringLiteral("menu.txt"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    QStringList captions(const std::vector<MenuCommand>& list)
    {
        QStringList out;
        for (const auto& c : list)
            out << c.caption;
        return out;
    }
    QStringList menuCaptions()
    {
        QStringList out;
        if (auto m = shortcutMenu(session::app().data(), QStringLiteral("JV")))
            for (QAction* a : m->actions())
                out << a->text();
        return out;
    }
    void entry(const QString& owner, const QString& code, int order)
    {
        data::Record r(schema::menu);
        r.set(schema::menu.mn_user, owner);
        r.set(schema::menu.mn_code, code);
        r.set(schema::menu.mn_order, Decimal(order));
        session::app().data().select(schema::menu).appendRecord(r);
    }
    QStringList ran;
};

TEST_P(ShortcutMenuTest, DefinitionsAreImportedOncePerCodeSkippingCommentsAndLinesWithoutOrder)
{
    data::DataSession& s = session::app().data();
    ASSERT_TRUE(importMenuDefinitions(s,
                                      file("* code;caption;command;hide;order\r\n"
                                           "fav;\"Favorieten\";DO tst_menu WITH \"fav\";;10\r\n"
                                           "conv;Conversie  ;DO tst_menu WITH \"conv\";.T.;20\r\n"
                                           "nul;Nul;DO tst_menu WITH \"nul\";;0\r\n"
                                           "tekst;Tekst;DO tst_menu WITH \"tekst\";;tien\r\n"
                                           "leeg;;DO tst_menu;;5\r\n")));
    EXPECT_EQ(captions(menuCommands(s)), (QStringList {"Favorieten", "Conversie"}));
    EXPECT_EQ(menuCommands(s).front().code, QStringLiteral("FAV"));
    // The file is a text file of the system: code page 1252.
    ASSERT_TRUE(importMenuDefinitions(s, file("FAV;Mijn favorieten \x80 \xe9;DO tst_menu WITH \"fav\";;30\r\n")));
    EXPECT_EQ(captions(menuCommands(s)), (QStringList {"Conversie", "Mijn favorieten € é"})) << "updated, not added";
    EXPECT_FALSE(importMenuDefinitions(s, dir.filePath(QStringLiteral("bestaatniet.txt"))));
}

TEST_P(ShortcutMenuTest, TheMenuOfAllUsersComesFirstAndItsEntriesRunTheirCommands)
{
    data::DataSession& s = session::app().data();
    EXPECT_TRUE(menuCaptions().isEmpty()) << "nothing to show";
    importMenuDefinitions(s,
                          file("FAV;Favorieten;DO tst_menu WITH \"fav\";;10\r\n"
                               "CONV;Conversie;DO tst_menu WITH \"conv\";.T.;20\r\n"
                               "WEG;Weg;DO tst_menu WITH \"weg\";;30\r\n"));
    entry(QStringLiteral("JV"), QStringLiteral("CONV"), 1);
    entry(QStringLiteral("JV"), QStringLiteral("OUD"), 2); // its command is gone
    entry(QStringLiteral("*ALLUSERS"), QStringLiteral("FAV"), 1);
    EXPECT_EQ(menuCaptions(), (QStringList {"Favorieten", "Conversie"}));
    auto m = shortcutMenu(s, QStringLiteral("JV"));
    m->actions().at(1)->trigger();
    EXPECT_EQ(ran, QStringList {"conv"}) << "a hidden command's entry still runs";
}

TEST_P(ShortcutMenuTest, TheEditorHidesCommandsByTheirConditionAndSavesTheListInItsOrder)
{
    data::DataSession& s = session::app().data();
    importMenuDefinitions(s,
                          file("FAV;Favorieten;DO tst_menu WITH \"fav\";;10\r\n"
                               "CONV;Conversie;DO tst_menu WITH \"conv\";appl.user = \"JV\";20\r\n"
                               "UPD;Download;DO tst_menu WITH \"upd\";;30\r\n"));
    entry(QStringLiteral("JV"), QStringLiteral("CONV"), 1);
    entry(QStringLiteral("JV"), QStringLiteral("OUD"), 2);
    {
        test::ModalScript script([&](ui::FormWindow& f) {
            auto* e = dynamic_cast<MenuEditor*>(&f);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->caption(), QStringLiteral("Definitie snelmenu  (JV)"));
            QStringList left;
            for (int i = 0; i < e->commands()->count(); ++i)
                left << e->commands()->item(i)->text();
            EXPECT_EQ(left, (QStringList {"Favorieten", "Download"}));
            ASSERT_EQ(e->entries()->count(), 1);
            e->commands()->setCurrentRow(1);
            e->add();
            e->add(); // twice is allowed
            e->commands()->setCurrentRow(0);
            e->add();
            e->entries()->setCurrentRow(1);
            e->removeEntry();
            e->buttons()->pressOk();
        });
        // The space bar, then a right click on the surface.
        QTest::keyClick(window.get(), Qt::Key_Space);
        showShortcutMenu(QPoint(10, 10));
        EXPECT_EQ(script.seen, QStringList {"kivmenudefine"});
    }
    EXPECT_EQ(menuCaptions(), (QStringList {"Conversie", "Download", "Favorieten"}));
    EXPECT_EQ(captions(menuEntries(s, QStringLiteral("JV"))).size(), 3) << "the entry without command was dropped";

    // The letter A: the menu of all users; saving an empty list leaves no row.
    entry(QStringLiteral("*ALLUSERS"), QStringLiteral("FAV"), 1);
    {
        test::ModalScript script([&](ui::FormWindow& f) {
            auto* e = dynamic_cast<MenuEditor*>(&f);
            ASSERT_TRUE(e);
            EXPECT_EQ(e->owner(), QStringLiteral("*ALLUSERS"));
            e->entries()->setCurrentRow(0);
            e->removeEntry();
            e->buttons()->pressOk();
        });
        QTest::keyClick(window.get(), Qt::Key_A);
        showShortcutMenu(QPoint(10, 10));
        EXPECT_EQ(script.seen, QStringList {"kivmenudefine"});
    }
    EXPECT_TRUE(menuEntries(s, QStringLiteral("*ALLUSERS")).empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ShortcutMenuTest, ::testing::ValuesIn(test::adminEngines()));

} // namespace
