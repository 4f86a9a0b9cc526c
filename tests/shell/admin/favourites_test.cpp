// The favourites: the shared tree and its keys, orphans cleaned at loading, opening a record, the shortcut bar
// under the menu's permissions, and the user's own settings.
#include "fixture.h"

#include "platform/base/text.h"
#include "routines/register.h"
#include "schema/logs.h"
#include "schema/shell.h"
#include "session/app.h"
#include "shell/admin/favourites.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QTreeWidget>

using namespace orv;
using namespace orv::shell::admin;
using schema::favor;

namespace {

// A form that remembers what it was opened with.
struct Recorder : ui::FormWindow {
    // The log is not owned and must outlive the form; it is the fixture's opened list, and
    // TearDown closes the forms before that list goes.
    explicit Recorder(QString name, QStringList* log) : FormWindow(std::move(name)), log_(log) { }
    // Each opening adds the name and the first parameter, such as "tst_klant:000120", or
    // "leveran:" when no parameter text was given.
    bool init() override
    {
        *log_ << name() + QLatin1Char(':') + parameter(0).text();
        return true;
    }
    QStringList* log_;
};

class FavouritesTest : public test::AdminEngineTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        db->updateStructure(favor);
        db->updateStructure(schema::register_);
        addGroup(QStringLiteral("KANTOOR"), true);
        login(QStringLiteral("JV"), QStringLiteral("KANTOOR"));
        // The session reaches a user's own settings through this hook; AdminTest::TearDown clears
        // it again.
        session::app().perUser = [](const QString& key, bool edit) { return routines::perCurrentUser(key, edit); };
        // The names klanten and leveran are those the shortcut bar asks for, and tst_klant is the
        // form named in the favourites below. The recorders show what was opened without needing
        // the real forms.
        for (const char* name : {"tst_klant", "klanten", "leveran"})
            ui::FormRegistry::instance().add(QString::fromLatin1(name), [this, name] {
                return std::make_unique<Recorder>(QString::fromLatin1(name), &opened);
            });
    }
    void TearDown() override
    {
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            f->requestClose();
        test::Driver::settle();
        AdminTest::TearDown();
    }
    // Writes straight to the table, past the window, so a test can make orphans or play another
    // workstation. The number is taken from the key: "7_" gives 7. With the defaults the row is a
    // group.
    void row(const QString& key, const QString& parent, const QString& text, const QString& kind = {},
             const QString& code = {}, const QString& form = {})
    {
        data::Record r(favor);
        r.set(favor.fv_key, key);
        r.set(favor.fv_nummer, Decimal(key.section('_', 0, 0).toInt()));
        r.set(favor.fv_parent, parent);
        r.set(favor.fv_oms, text);
        r.set(favor.fv_bst, kind);
        r.set(favor.fv_code, code);
        r.set(favor.fv_form, form);
        session::app().data().select(favor).appendRecord(r);
    }
    FavouritesWindow* openWindow()
    {
        return dynamic_cast<FavouritesWindow*>(ui::FormRegistry::instance().open(QStringLiteral("favor")));
    }
    QStringList keys()
    {
        QStringList out;
        auto& a = session::app().data().select(favor);
        for (a.goTop(); !a.eof(); a.skip())
            out << text::trim(a[favor.fv_key]);
        // Sorting makes the result independent of the order in the table. It is an order of text,
        // so "10_" comes before "2_".
        out.sort();
        return out;
    }
    QStringList opened;
};

TEST_P(FavouritesTest, KeysStartAtOneAndOrphansGoAtTheNextLoading)
{
    FavouritesWindow* w = openWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->tree()->topLevelItemCount(), 0);
    w->newGroup();
    EXPECT_EQ(keys(), QStringList {"1_"});
    EXPECT_EQ(w->tree()->topLevelItem(0)->text(0), QStringLiteral("Nieuwe waarde"));
    EXPECT_FALSE(w->tree()->topLevelItem(0)->icon(0).isNull()) << "a group shows its picture";
    w->requestClose();
    test::Driver::settle();

    // A chain of three levels, 3_ above 5_ above 7_, beside the group 1_ that already exists.
    row(QStringLiteral("3_"), {}, QStringLiteral("Klanten"));
    row(QStringLiteral("5_"), QStringLiteral("3_"), QStringLiteral("Groep"));
    row(QStringLiteral("7_"), QStringLiteral("5_"), QStringLiteral("Jan [KL]"), QStringLiteral("KL"),
        QStringLiteral("000120"), QStringLiteral("tst_klant"));
    w = openWindow();
    QTreeWidgetItem* group = w->tree()->topLevelItem(1);
    ASSERT_EQ(group->text(0), QStringLiteral("Klanten"));
    drive.expectMessage(QStringLiteral("Wenst u zeker item 'Klanten' en onderliggende items te verwijderen"),
                        ui::AnswerYes);
    // Removing deletes the row of the group itself; 5_ and 7_ stay in the table although their top
    // is gone.
    w->remove(group);
    drive.verifyMessages();
    EXPECT_EQ(keys(), (QStringList {"1_", "5_", "7_"})) << "the rows under it wait for the next loading";
    w->requestClose();
    test::Driver::settle();

    w = openWindow();
    // The cleaning reaches down the chain: 5_ goes because 3_ is missing, and 7_ goes because 5_
    // is.
    EXPECT_EQ(keys(), QStringList {"1_"});
    // The next key is 8_ and not 2_: number 7 still counts, although its row was cleaned away at
    // this loading.
    EXPECT_EQ(w->newKey(), QStringLiteral("8_"));
}

TEST_P(FavouritesTest, ANewKeyStaysAboveWhatAnotherWorkstationAddedMeanwhile)
{
    row(QStringLiteral("2_"), {}, QStringLiteral("Groep"));
    FavouritesWindow* w = openWindow();
    // At loading the highest number is 2, so the window would hand out 3. The rows added behind
    // its back take 3 and 9, so newGroup must look at the table again and arrive at 10.
    ASSERT_EQ(w->nextNode(), 3);
    row(QStringLiteral("3_"), {}, QStringLiteral("Van een ander"));
    row(QStringLiteral("9_"), {}, QStringLiteral("Van een ander"));
    w->newGroup();
    EXPECT_EQ(keys(), (QStringList {"10_", "2_", "3_", "9_"}));
}

TEST_P(FavouritesTest, AFavouriteOpensItsFormOnItsRecordAndGroupsOpenNothing)
{
    row(QStringLiteral("1_"), {}, QStringLiteral("Klanten"));
    // This row has a code but no form, so opening it must do nothing.
    row(QStringLiteral("2_"), QStringLiteral("1_"), QStringLiteral("Zonder scherm"), QStringLiteral("KL"),
        QStringLiteral("000140"));
    FavouritesWindow* w = openWindow();
    QTreeWidgetItem* group = w->tree()->topLevelItem(0);
    // The text is trimmed and gets the kind behind it, giving "Jan Peeters [KL]". Of the three
    // drops this one alone is accepted: the second has no code and the third is not on a group.
    // The group ends with two children, the row above and this one.
    w->drop(
        group,
        {QStringLiteral("000120"), QStringLiteral(" Jan Peeters "), QStringLiteral("KL"), QStringLiteral("tst_klant")});
    w->drop(group, {QString(), QStringLiteral("zonder code"), QStringLiteral("KL"), QStringLiteral("tst_klant")});
    w->drop(nullptr,
            {QStringLiteral("1"), QStringLiteral("buiten"), QStringLiteral("KL"), QStringLiteral("tst_klant")});
    ASSERT_EQ(group->childCount(), 2);
    EXPECT_EQ(group->child(1)->text(0), QStringLiteral("Jan Peeters [KL]"));
    w->open(group);
    w->open(group->child(0));
    EXPECT_TRUE(opened.isEmpty());
    w->open(group->child(1));
    EXPECT_EQ(opened, QStringList {"tst_klant:000120"});
}

TEST_P(FavouritesTest, TheShortcutBarOpensOnlyWhatTheMenusPermissionAllows)
{
    // The group allows opening by default, so it is JV's own KLANT row that stops the shortcut to
    // the customers.
    refuse(QStringLiteral("KLANT"), QStringLiteral("JV"));
    FavouritesWindow* w = openWindow();
    w->shortcut(QStringLiteral("Klanten"));
    EXPECT_TRUE(opened.isEmpty());
    w->shortcut(QStringLiteral("Leveranciers"));
    EXPECT_EQ(opened, QStringList {"leveran:"});
    w->shortcut(QStringLiteral("Leveranciers"));
    EXPECT_EQ(opened.size(), 1) << "an open copy comes to the front";
    w->shortcut(QStringLiteral("Prijsopmaak")); // no such form here: nothing
}

TEST_P(FavouritesTest, TheWindowKeepsTheTopLeftCornerAndAFormOpeningMeanwhileComesBesideIt)
{
    FavouritesWindow* w = openWindow();
    ASSERT_TRUE(w);
    // A form shown in the main window sits inside a QMdiSubWindow, which carries the position and
    // the window flags.
    auto* favSub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_TRUE(favSub) << "shown in the main window";
    EXPECT_EQ(favSub->pos(), QPoint(0, 0));
    EXPECT_TRUE(favSub->windowFlags() & Qt::WindowStaysOnTopHint);
    ui::FormWindow* other = ui::FormRegistry::instance().open(QStringLiteral("userlog"));
    auto* sub = qobject_cast<QMdiSubWindow*>(other->parentWidget());
    ASSERT_TRUE(sub);
    // In Qt right() is left + width - 1. For a window 300 wide at x = 0 that is 299, so the other
    // form starts at 310, leaving a gap of 10 pixels.
    EXPECT_EQ(sub->pos(), QPoint(favSub->geometry().right() + 11, 0));
}

TEST_P(FavouritesTest, TheUsersSettingsAreStoredUnderHisInitialsAndShownAgain)
{
    auto* r = dynamic_cast<UserSettingsForm*>(ui::FormRegistry::instance().open(QStringLiteral("register")));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->largeIcons()->isChecked());
    r->largeIcons()->setChecked(true);
    r->store();
    test::Driver::settle();
    EXPECT_EQ(routines::RegRead(QStringLiteral("FAVICO"), QStringLiteral("JV")), QStringLiteral("OK"));
    // A box that was not ticked reads back as empty text, where a ticked one gives "OK".
    EXPECT_EQ(routines::RegRead(QStringLiteral("STARTFAV"), QStringLiteral("JV")), QString());

    FavouritesWindow* w = openWindow();
    EXPECT_TRUE(w->largeIcons()->isChecked());
    // Unticking here changes the open window only, so the next one reads the stored "OK" again.
    w->largeIcons()->setChecked(false);
    w->requestClose();
    test::Driver::settle();
    w = openWindow();
    EXPECT_TRUE(w->largeIcons()->isChecked()) << "the window does not store its box";
}

INSTANTIATE_TEST_SUITE_P(Engines, FavouritesTest, ::testing::ValuesIn(test::adminEngines()));

} // namespace
