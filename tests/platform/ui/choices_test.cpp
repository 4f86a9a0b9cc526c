/*
 * Checks the controls that offer a choice or run an action: check box, option group, list box,
 * status light, button and popup menu. Those bound to a field are tested in both directions, from
 * a stored value to what is shown and from a key or click to the stored value. Positions need
 * care, since chosen() of an option group and searchList() count from 1 with 0 for none, while
 * list rows count from 0. Conditions and row sources are callbacks that read local variables of
 * the test, so changing such a variable changes what the control offers.
 */
#include "sheet.h"

#include "platform/ui/buttons.h"
#include "platform/ui/choices.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::layout;
using orv::test::Driver;
using orv::test::fields;
using orv::test::Sheet;

namespace {

TEST(CheckBox, SpaceTicksEnterMovesOnAndTheBufferIsWrittenInEveryState)
{
    Driver drive;
    int changes = 0;
    Sheet f(Form {{"Code", text(fields().code)},
                  {"", check(fields().vlag, QStringLiteral("Actief")).mandatory().onChange([&] { ++changes; })},
                  {"Omschrijving", text(fields().oms)}});
    Driver::activate(f);
    drive.click(f, "f_code");
    drive.key(f, Qt::Key_Tab);
    drive.key(f, Qt::Key_Space);
    EXPECT_EQ(drive.text(f, "f_vlag"), QStringLiteral("true"));
    drive.key(f, Qt::Key_Return);
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_oms"));
    EXPECT_TRUE(f.value("f_vlag").logical());
    // Ticking with Space and leaving with Enter together count as one change.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(f.control("f_vlag")->widget()->property("mandatory").toBool());
    // writebuffer stores at once, also while browsing.
    auto* box = dynamic_cast<CheckBox*>(f.control("f_vlag"));
    f.setState(ui::FormState::Browse);
    // setChecked() stands in for a tick made by the program. writebuffer() then carries it to the
    // field without the box being left and despite the browse state.
    box->box()->setChecked(false);
    box->writebuffer();
    EXPECT_FALSE(f.value("f_vlag").logical());
}

TEST(OptionGroup, ArrowsChooseAndTheCodeIsStored)
{
    Driver drive;
    Sheet f(Form {{"Uitvoer",
                   optionGroup(fields().soort, {{"Printer", Value("P")}, {"Scherm", Value("S")}, {"PDF", Value("F")}})},
                  {"Omschrijving", text(fields().oms)}});
    f.set("f_soort", Value("S"));
    Driver::activate(f);
    auto* group = dynamic_cast<OptionGroup*>(f.control("f_soort"));
    ASSERT_NE(group, nullptr);
    // "S" belongs to the second option, and chosen() counts from 1.
    EXPECT_EQ(group->chosen(), 2);
    // Arrow keys work from the option that has the focus, so it is given to a radio button
    // directly. Right then goes from option 2 to 3, and Enter stores its code "F".
    group->option(1)->setFocus();
    Driver::settle();
    drive.key(f, Qt::Key_Right);
    EXPECT_EQ(group->chosen(), 3);
    drive.key(f, Qt::Key_Return);
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_oms"));
    EXPECT_EQ(f.value("f_soort").text(), QStringLiteral("F"));
    // A stored code that no option has chooses none.
    f.set("f_soort", Value("X"));
    EXPECT_EQ(group->chosen(), 0);
}

TEST(ListBox, ChoosesTheFirstRowSearchesAndFollowsItsSource)
{
    // The source reads this vector through a reference, so it is declared before the form and
    // outlives it.
    std::vector<RowSource::Item> rows {{"Antwerpen", Value("2000")}, {"Brugge", Value("8000")}};
    Sheet f(Form {{"Gemeente", listBox(fields().code, RowSource::array([&rows] { return rows; }))}});
    auto* list = dynamic_cast<ListBox*>(f.control("f_code"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->list()->currentRow(), 0);
    // The search ignores case and returns a position from 1: "BRU" begins the second row, so the
    // result is 2. With true as second argument the whole text must match, apart from trailing
    // spaces.
    EXPECT_EQ(list->searchList(QStringLiteral("BRU"), false), 2);
    EXPECT_EQ(list->searchList(QStringLiteral("Gent"), false), 0);
    EXPECT_EQ(list->searchList(QStringLiteral("brugge  "), true), 2);
    f.set("f_code", Value("8000"));
    EXPECT_EQ(list->list()->currentRow(), 1);
    list->setMultiSelect(true);
    list->list()->item(0)->setSelected(true);
    // Row 1 is still selected from the stored "8000", and selecting row 0 adds to it. These
    // positions count from 0, unlike those of searchList().
    EXPECT_EQ(list->chosen(), (std::vector<int> {0, 1}));
}

TEST(StatusLight, ColoursFollowTheTypeAndItTakesNoFocus)
{
    Sheet f(Form {{"", statusLight(fields().vlag, QStringLiteral("Geblokkeerd"), 2)}});
    auto* light = dynamic_cast<StatusLight*>(f.control("f_vlag"));
    ASSERT_NE(light, nullptr);
    // With type 2, false gives green and true gives dark red with bold text.
    EXPECT_EQ(light->colour(), QColor(0, 119, 0));
    f.set("f_vlag", Value(true));
    EXPECT_EQ(light->colour(), QColor(130, 0, 0));
    EXPECT_TRUE(light->bold());
    EXPECT_TRUE(light->light()->text().contains(QStringLiteral("Geblokkeerd")));
    EXPECT_EQ(light->widget()->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(light->editable());
}

TEST(Button, FollowsTheStateStoresTheFieldFirstAndEnterPressesIt)
{
    Driver drive;
    QString seen;
    Sheet f(Form {{"Omschrijving", text(fields().oms)}, {"", button(QStringLiteral("Zoeken"), [&] {})}});
    // The control name is made from the caption in lower case: "Zoeken" becomes "btzoeken". The
    // menu button further down keeps its capital, as in "btActies".
    auto* bt = dynamic_cast<Button*>(f.control("btzoeken"));
    ASSERT_NE(bt, nullptr);
    // The action is set afterwards because it reads from the form, which has to exist first.
    bt->action = [&] { seen = f.value("f_oms").text(); };
    Driver::activate(f);
    drive.click(f, "f_oms");
    drive.type(f, QStringLiteral("Peeters"));
    // click() on a Qt button does not move the focus, so the typed text is still unsaved in its
    // box. The action sees "Peeters" only because the button stores the field before running it.
    bt->button()->click();
    EXPECT_EQ(seen, QStringLiteral("Peeters"));
    drive.click(f, "f_oms");
    drive.type(f, QStringLiteral("Janssens"));
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(f), QStringLiteral("btzoeken"));
    // On a button Enter runs the action, where on a check box it moves to the next control.
    drive.key(f, Qt::Key_Return);
    EXPECT_EQ(seen, QStringLiteral("Janssens"));
    // With the default state 2 it cannot be pressed while browsing.
    f.setState(ui::FormState::Browse);
    f.refreshControls();
    EXPECT_FALSE(bt->button()->isEnabled());
    seen.clear();
    // press() is called directly, past the disabled widget, and still must not run the action.
    bt->press();
    EXPECT_EQ(seen, QString());
}

TEST(PopupMenu, OffersTheEntriesWhoseHideConditionIsFalseAtThatMoment)
{
    int status = 1;
    QStringList ran;
    PopupMenu menu;
    // The last argument is a hide condition: true leaves the entry out. With status 1 "&Wijzigen"
    // is offered and "Bewaren" is not.
    EXPECT_TRUE(menu.add(
        QStringLiteral("&Wijzigen"), [&] { ran << "edit"; }, [&] { return status != 1; }));
    EXPECT_TRUE(menu.addSeparator([&] { return status != 1; }));
    EXPECT_TRUE(menu.add(
        QStringLiteral("Bewaren"), [&] { ran << "save"; }, [&] { return status != 2; }));
    // An entry without a caption is accepted by add() but does not appear among the offered ones.
    EXPECT_TRUE(menu.add(QString(), [] {}));
    // addMenu() returns the number by which addTo() finds the submenu.
    const int lists = menu.addMenu(QStringLiteral("Lijsten"));
    EXPECT_TRUE(menu.addTo(
        lists, QStringLiteral("Openstaand"), [&] { ran << "open"; }, [] { return false; }));
    // Only the top level is listed, so "Openstaand" is absent although it can be chosen.
    EXPECT_EQ(menu.offered(), (QStringList {"&Wijzigen", "-", "Lijsten"}));
    status = 2;
    EXPECT_EQ(menu.offered(), (QStringList {"Bewaren", "Lijsten"}));
    // A hidden entry cannot be chosen: choose() returns false and its action does not run, which
    // is why "edit" is missing from the list below.
    EXPECT_FALSE(menu.choose(QStringLiteral("&Wijzigen")));
    EXPECT_TRUE(menu.choose(QStringLiteral("Bewaren")));
    EXPECT_TRUE(menu.choose(QStringLiteral("Openstaand")));
    EXPECT_EQ(ran, (QStringList {"save", "open"}));
    // add() returns false once the menu is full, which ends the loop.
    while (menu.add(QStringLiteral("x"), {})) { }
    EXPECT_EQ(static_cast<int>(menu.entries().size()), PopupMenu::maxEntries);
}

// An entry chosen on screen runs once its menu has closed: one that lets the program catch up (a notice, a
// progress bar) must not free the menu under the click that chose it.
TEST(PopupMenu, AnEntryChosenByMouseRunsAfterItsMenuHasClosed)
{
    QStringList ran;
    Sheet f(Form {{"", menuButton(QStringLiteral("Acties"), [&](PopupMenu& m) {
                       m.add(QStringLiteral("Bijwerken"), [&] {
                           // Objects waiting for deleteLater() are deleted here, in the middle of
                           // the action. A menu already given up but still handling the click
                           // would be destroyed at this point.
                           QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                           ran << (QApplication::activePopupWidget() ? "menu open" : "menu closed");
                       });
                   })}});
    Driver::activate(f);
    auto* button = dynamic_cast<MenuButton*>(f.control("btActies"));
    ASSERT_NE(button, nullptr);
    // popup() returns while the menu is still open, so the test can look it up and click in it.
    button->popup();
    Driver::settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // A real mouse click on the first entry is needed, since calling the action directly would
    // skip the closing of the menu.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(menu->actions().at(0)).center());
    // The action runs only after the click has been handled, so events must be processed before
    // the result is read.
    Driver::settle();
    EXPECT_EQ(ran, QStringList {"menu closed"});
}

} // namespace
