/*
 * Exercises entry and display controls by putting them on a Sheet form, sending simulated clicks
 * and keys, and comparing what the control shows with what the form holds. Many checks follow one
 * path: activate the form, click a field, type, and press Tab, because leaving the field is what
 * stores its text or refuses it. The link opener and the link colour are static hooks shared by
 * the whole process, so the tests that replace them put them back at the end. The on-screen
 * keyboard is tested as a form of its own, first through direct calls and then through its modal
 * call.
 */
#include "sheet.h"

#include "platform/ui/boxes.h"
#include "platform/ui/buttons.h"
#include "platform/ui/keyboard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace orv;
using namespace orv::ui;
using namespace orv::ui::layout;
using orv::test::Driver;
using orv::test::fields;
using orv::test::ModalScript;
using orv::test::Sheet;

namespace {

// With a step of 2 and limits 0 to 10, the stored 7 goes to 9. The next step would give 11, so the
// box stops at 10.
TEST(Spinner, ArrowsStepWithinTheLimitsAndTypedValuesOutsideAreRefused)
{
    Driver drive;
    Sheet f(Form {{"Stuks", spinner(fields().stuks, Decimal(0), Decimal(10), Decimal(2))},
                  {"Omschrijving", text(fields().oms)}});
    f.set("f_stuks", Value(Decimal(7)));
    Driver::activate(f);
    drive.click(f, "f_stuks");
    drive.key(f, Qt::Key_Up);
    EXPECT_EQ(drive.text(f, "f_stuks"), QString()); // the driver reads line edits only
    auto* spin = dynamic_cast<Spinner*>(f.control("f_stuks"));
    EXPECT_EQ(spin->spin()->text(), QStringLiteral("9"));
    drive.key(f, Qt::Key_Up);
    EXPECT_EQ(spin->spin()->text(), QStringLiteral("10")); // not beyond the highest
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.value("f_stuks").number(), Decimal(10));
    drive.click(f, "f_stuks");
    // Selecting the text first makes the digits replace the 10 instead of joining it.
    spin->spin()->selectAll();
    QTest::keyClicks(spin->spin(), QStringLiteral("12"));
    // The expected message is announced before Tab, since leaving the box is what raises it.
    drive.expectMessage("De waarde moet tussen 0 en 10 liggen");
    drive.key(f, Qt::Key_Tab);
    drive.verifyMessages();
    // A refused text does not reach the field: 12 was typed, and the form still holds the 10
    // stored before.
    EXPECT_EQ(f.value("f_stuks").number(), Decimal(10));
    spin->spin()->selectAll();
    QTest::keyClicks(spin->spin(), QStringLiteral("4"));
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.value("f_stuks").number(), Decimal(4));
    // Browsing: no arrows, no steps.
    f.setState(ui::FormState::Browse);
    f.refreshControls();
    // This call bypasses the keyboard, so the box itself has to refuse the step while browsing. An
    // editable box would go from 4 to 2.
    spin->stepBy(-1);
    EXPECT_EQ(spin->spin()->text(), QStringLiteral("4"));
    EXPECT_EQ(spin->spin()->buttonSymbols(), QAbstractSpinBox::NoButtons);
}

TEST(Hyperlink, AtAtTheEndMakesAMailLinkAndTheLinkCanBeFollowedWhileBrowsing)
{
    Driver drive;
    QStringList opened;
    auto previous = HyperlinkBox::opener();
    // opener() returns a reference to the shared function. The replacement records the address
    // instead of opening it, and it captures a local list, so it may not stay in place after this
    // test.
    HyperlinkBox::opener() = [&opened](const QString& url) { opened << url; };
    Sheet f(Form {{"E-mail", hyperlink(fields().mail)}, {"Omschrijving", text(fields().oms)}});
    Driver::activate(f);
    drive.click(f, "f_mail");
    drive.type(f, QStringLiteral("info@firma.be"));
    // The "@" arrives when "info" is all the text there is, so it stands at the end and the prefix
    // is put in front. The rest of the address is then typed behind it.
    EXPECT_EQ(drive.text(f, "f_mail"), QStringLiteral("mailto:info@firma.be"));
    auto* le = dynamic_cast<HyperlinkBox*>(f.control("f_mail"))->edit();
    le->setText(QStringLiteral("MAILTO:jan"));
    le->end(false);
    drive.type(f, QString()); // selects all
    // Dropping the selection puts the cursor behind "jan". Otherwise the next key would replace
    // the whole text, prefix included.
    le->end(false);
    QTest::keyClicks(le, QStringLiteral("@x.be"));
    EXPECT_EQ(le->text(), QStringLiteral("MAILTO:jan@x.be")); // no second prefix
    le->setText(QStringLiteral("jan"));
    le->setCursorPosition(1);
    QTest::keyClicks(le, QStringLiteral("@"));
    EXPECT_EQ(le->text(), QStringLiteral("j@an")); // in the middle: no prefix
    // linkOf() completes an address without storing anything: a text with "@" gets the mail
    // prefix, one without gets the web prefix.
    EXPECT_EQ(HyperlinkBox::linkOf(QStringLiteral("www.firma.be")), QStringLiteral("https://www.firma.be"));
    EXPECT_EQ(HyperlinkBox::linkOf(QStringLiteral("info@firma.be")), QStringLiteral("mailto:info@firma.be"));
    f.set("f_mail", Value("www.firma.be"));
    f.setState(ui::FormState::Browse);
    f.refreshControls();
    // While browsing the box is read-only but stays enabled, unlike a combo box, so that its link
    // can still be followed.
    EXPECT_TRUE(le->isEnabled());
    EXPECT_TRUE(le->isReadOnly());
    dynamic_cast<HyperlinkBox*>(f.control("f_mail"))->follow();
    // The field holds the address without a scheme. It is added on the way to the opener.
    EXPECT_EQ(opened, (QStringList {"https://www.firma.be"}));
    HyperlinkBox::opener() = previous;
}

TEST(ReadOnlyText, IsNeverEntered)
{
    Driver drive;
    Sheet f(Form {{"Omschrijving", text(fields().oms)},
                  {"Code", readOnlyText(fields().code)},
                  {"Opmerking", text(fields().opm)}});
    f.set("f_code", Value("K001"));
    Driver::activate(f);
    drive.click(f, "f_oms");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_opm"));
    // No focus policy at all keeps out a mouse click as well as Tab.
    EXPECT_EQ(f.control("f_code")->focusWidget()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(drive.text(f, "f_code"), QStringLiteral("K001"));
}

// A data field shows what the program gives it, keeps it over refreshes and is never entered.
TEST(DataField, ShowsItsTextAndHandsItsValueToTheContainer)
{
    Driver drive;
    Sheet f(Form {{"Omschrijving", text(fields().oms)},
                  {"Info", dataField().name(QStringLiteral("info"))},
                  {"Opmerking", text(fields().opm)}});
    auto* box = dynamic_cast<DataFieldBox*>(f.control("info"));
    ASSERT_NE(box, nullptr);
    Value tag;
    // The text shown and the value handed over are separate: dataSource fills the label, while the
    // result of dataValue goes to toContainer. Here the box shows a sentence and the container
    // receives "000101".
    box->dataSource = QStringLiteral("Laatste levering 02/03/26");
    box->dataValue = [] { return Value(QStringLiteral("000101")); };
    box->toContainer = [&tag](const Value& v) { tag = v; };
    box->setValue();
    f.refreshControls();
    EXPECT_EQ(drive.text(f, "info"), QStringLiteral("Laatste levering 02/03/26"));
    EXPECT_EQ(tag.text(), QStringLiteral("000101"));
    Driver::activate(f);
    drive.click(f, "f_oms");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_opm"));
}

// A link label: the link colour and the hand, underlined under the mouse, a click runs its action.
TEST(LinkLabel, LooksLikeALinkAndRunsItsClick)
{
    // The colour is a number in red, green, blue order, so 0x800040 must turn up in the style
    // sheet as "#800040".
    Label::linkColour() = [] { return 0x800040; };
    Sheet f(Form {{"", label(QStringLiteral("Website")).name(QStringLiteral("site"))}});
    auto* l = dynamic_cast<Label*>(f.control("site"));
    int clicks = 0;
    l->onClick = [&clicks] { ++clicks; };
    l->setHyperlink(true);
    Driver::activate(f);
    EXPECT_EQ(l->label()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(l->label()->styleSheet().contains(QStringLiteral("#800040")));
    // Enter and Leave are sent straight to the inner label, so the result does not depend on where
    // the real mouse pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(l->label(), &enter);
    EXPECT_TRUE(l->label()->font().underline());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(l->label(), &leave);
    EXPECT_FALSE(l->label()->font().underline());
    QTest::mouseClick(l->label(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The hook is static, so a colour left here would also apply to labels in later tests.
    Label::linkColour() = nullptr;
}

TEST(Keyboard, LaysOutItsKeysInRowsAndTypesWithBackClearAndOk)
{
    struct Case {
        const char* keys;
        int columns;
        int rows;
    };
    // The first parameter holds the characters to lay out. An empty one gives the standard layout
    // of 9 columns by 5 rows, while "123" gives 4 by 2.
    for (const Case c : {Case {"", 9, 5}, Case {"123", 4, 2}}) {
        KeyboardForm k;
        k.parameters = {Value(QString::fromLatin1(c.keys)), Value(40), Value(30), Value(QString())};
        ASSERT_TRUE(k.start());
        EXPECT_EQ(k.columns(), c.columns) << c.keys;
        EXPECT_EQ(k.rows(), c.rows) << c.keys;
    }
    KeyboardForm k;
    // The last parameter is the prompt. Its outer spaces are dropped and " : " is added, so " Naam
    // " is shown as "Naam : ".
    k.parameters = {Value(QString()), Value(40), Value(30), Value(QStringLiteral(" Naam "))};
    ASSERT_TRUE(k.start());
    // keyAt() takes the row and then the column, both from 0, so row 4 is the last of five. An
    // empty text is a place without a key, and a backslash marks a command instead of a character.
    EXPECT_EQ((QStringList {k.keyAt(4, 0), k.keyAt(4, 1), k.keyAt(4, 2), k.keyAt(4, 3), k.keyAt(4, 4)}),
              (QStringList {"9", "", "\\Back", "\\Clear", "\\Ok"}));
    k.press(QStringLiteral("\\Back")); // nothing typed: the prompt stays
    EXPECT_EQ(k.input()->text(), QStringLiteral("Naam : "));
    k.button(QStringLiteral("A"))->click();
    k.button(QStringLiteral("B"))->click();
    k.button(QStringLiteral("\\Back"))->click();
    k.button(QStringLiteral("7"))->click();
    // A, B, Back and 7 leave "A7". The input line shows prompt and typed text together, while
    // typed() gives the typed part alone.
    EXPECT_EQ(k.input()->text(), QStringLiteral("Naam : A7"));
    k.button(QStringLiteral("\\Clear"))->click();
    EXPECT_EQ(k.typed(), QString());
    QString typed;
    {
        // The script has to exist before ask() is called, because ask() returns only after the
        // form has closed. Its Ok press ends the form and makes "Z" the result.
        ModalScript script([](FormWindow& f) {
            auto& kb = static_cast<KeyboardForm&>(f);
            kb.press(QStringLiteral("Z"));
            kb.press(QStringLiteral("\\Ok"));
        });
        typed = KeyboardForm::ask();
    }
    EXPECT_EQ(typed, QStringLiteral("Z"));
}

} // namespace
