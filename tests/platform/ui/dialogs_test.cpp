/*
 * Drives the ready-made dialogs, the default button, the term box, the timer and the progress
 * window with simulated keys and clicks, and checks what each hands back. A modal call would
 * otherwise wait for a user, so a test first installs a ModalScript, then makes the call; the
 * script's steps run inside that call and the expectations on its result follow. Values seen
 * inside the form are copied to locals of the test for checking afterwards. The modal handler,
 * clock, language, debugging hook and progress delay are shared by the whole program, so a test
 * that changes one also puts it back.
 */
#include "driver.h"
#include "sheet.h"

#include "platform/base/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/progress.h"
#include "platform/ui/timer.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QThread>

using namespace orv;
using namespace orv::ui;
using orv::test::Driver;

namespace {

// Answers the next modal form with the steps given: the form comes up active, the steps press keys.
class ModalScript {
public:
    // Installing happens in the constructor, so the script must exist before the modal call it
    // answers. The steps usually capture locals of the test by reference; those locals must
    // outlive the script.
    explicit ModalScript(std::function<void(FormWindow&)> steps)
    {
        // The handler that was in force is kept for the destructor. The new one captures this,
        // which is why the class cannot be copied: a copy would restore the handler a second time,
        // and the handler would still point at the first object.
        previous_ = setModalHandler([this, steps = std::move(steps)](FormWindow& f) {
            seen = &f;
            // Copied while the form is up, so a test can compare it after the modal call has
            // returned.
            caption = f.caption();
            Driver::activate(f);
            steps(f);
            Driver::settle();
        });
    }
    // Scripts must end in the reverse order of their making, or an older handler would replace one
    // still in use. The inner blocks in the tests see to this: one script ends before the next
    // begins.
    ~ModalScript() { setModalHandler(std::move(previous_)); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    FormWindow* seen = nullptr;
    QString caption;

private:
    ModalHandler previous_;
};

TEST(InputBox, EnterGivesTheTrimmedTextAndEscNothing)
{
    Driver drive;
    QString prompt;
    {
        ModalScript script([&](FormWindow& f) {
            prompt = static_cast<InputBox&>(f).prompt()->text();
            drive.type(f, QStringLiteral("  Vrachtwagen 2 "));
            drive.key(f, Qt::Key_Return);
        });
        // Without arguments both the caption and the prompt fall back to "Input". Only the outer
        // blanks go: "  Vrachtwagen 2 " keeps the blank before the 2.
        EXPECT_EQ(inputBox(), QStringLiteral("Vrachtwagen 2"));
        EXPECT_EQ(script.caption, QStringLiteral("Input"));
        EXPECT_EQ(prompt, QStringLiteral("Input"));
    }
    {
        QString shown;
        ModalScript script([&](FormWindow& f) {
            shown = static_cast<InputBox&>(f).input()->edit()->text();
            prompt = static_cast<InputBox&>(f).prompt()->text();
            drive.type(f, QStringLiteral("iets"));
            drive.key(f, Qt::Key_Escape);
        });
        // Escape drops both the typed "iets" and the initial number. QString compares a null and
        // an empty string as equal, so this does not tell the two apart.
        EXPECT_EQ(inputBox(QStringLiteral("Nummerplaat"), QStringLiteral("Nummer"), QStringLiteral("1-ABC-123")),
                  QString());
        EXPECT_EQ(script.caption, QStringLiteral("Nummerplaat"));
        EXPECT_EQ(prompt, QStringLiteral("Nummer"));
        EXPECT_EQ(shown, QStringLiteral("1-ABC-123"));
    }
}

TEST(Calendar, OpensOnTheDateOrTodayAndCancelGivesNothing)
{
    // Pins today to 14 March 2026, the day pickDate() must open on when it gets no date.
    clock::set(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    Driver drive;
    QDate opened;
    {
        ModalScript script([&](FormWindow& f) {
            auto* cal = static_cast<CalendarDialog&>(f).calendar();
            opened = cal->selectedDate();
            cal->setSelectedDate(QDate(2026, 3, 20));
            drive.key(f, Qt::Key_Return);
        });
        EXPECT_EQ(pickDate(), std::optional<QDate>(QDate(2026, 3, 20)));
        EXPECT_EQ(opened, QDate(2026, 3, 14));
        EXPECT_EQ(script.caption, QStringLiteral("Datum"));
    }
    {
        ModalScript script([&](FormWindow& f) {
            opened = static_cast<CalendarDialog&>(f).calendar()->selectedDate();
            drive.key(f, Qt::Key_Escape);
        });
        // The date passed in only sets where the calendar opens; it is not handed back on Escape,
        // so a caller can tell a cancel from a choice of the same day.
        EXPECT_EQ(pickDate(QDate(2025, 12, 24)), std::nullopt);
        EXPECT_EQ(opened, QDate(2025, 12, 24));
    }
    // Reached even when a check above fails, since EXPECT, unlike ASSERT, lets the test go on.
    clock::reset();
}

TEST(LineLayout, FlagsReadOnlyOnesAndWriteTenPositions)
{
    // The positions stand for bold, underline, italic and large, in that order. In "1 1x" the
    // blank and the x count as off, and the six positions not given are written as 0, which makes
    // 1010000000.
    const LineLayout l = LineLayout::parse(QStringLiteral("1 1x"));
    EXPECT_TRUE(l.bold);
    EXPECT_FALSE(l.underline);
    EXPECT_TRUE(l.italic);
    EXPECT_FALSE(l.large);
    EXPECT_EQ(l.text(), QStringLiteral("1010000000"));
    EXPECT_EQ(LineLayout::parse({}).text(), QStringLiteral("0000000000"));
    // "0101" sets underline and large. Large decides the point size: 12 with it, 8 without,
    // whatever the size of the font passed in.
    const QFont f = LineLayout::parse(QStringLiteral("0101")).font(QFont());
    EXPECT_TRUE(f.underline());
    EXPECT_FALSE(f.bold());
    EXPECT_FALSE(f.italic());
    EXPECT_EQ(f.pointSize(), 12);
    EXPECT_EQ(LineLayout::parse(QStringLiteral("1")).font(QFont()).pointSize(), 8);
}

TEST(LayoutButton, OkStoresTheChoiceAndCancelLeavesTheField)
{
    Driver drive;
    QString code = QStringLiteral("1010000000");
    LayoutButton button;
    // The binding reads and writes the local code, so no form is needed. Both lambdas hold it by
    // reference, hence code is declared before the button and outlives it.
    button.setField(
        std::make_unique<FunctionBinding>([&] { return Value(code); }, [&](const Value& v) { code = v.text(); }));
    EXPECT_TRUE(button.font().bold());
    EXPECT_TRUE(button.font().italic());
    EXPECT_EQ(button.text(), QStringLiteral("a"));
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    QString ticked;
    {
        ModalScript script([&](FormWindow& f) {
            ticked = static_cast<LayoutChoice&>(f).selection();
            drive.key(f, Qt::Key_Escape);
        });
        button.choose();
        EXPECT_EQ(script.caption, QStringLiteral("Opmaak documentlijn"));
    }
    // The dialog opened with the field's flags ticked, which shows that the choice starts from the
    // stored code and not from an empty one.
    EXPECT_EQ(ticked, QStringLiteral("1010000000"));
    EXPECT_EQ(code, QStringLiteral("1010000000"));
    {
        ModalScript script([&](FormWindow& f) {
            auto& choice = static_cast<LayoutChoice&>(f);
            drive.click(f, QStringLiteral("cbxVet")); // bold off
            drive.click(f, QStringLiteral("cbxGroot")); // large on
            ticked = choice.selection();
            drive.key(f, Qt::Key_Return);
        });
        button.choose();
    }
    // From 1010000000, bold off clears position 1 and large on sets position 4; italic in position
    // 3 was not touched and stays.
    EXPECT_EQ(code, QStringLiteral("0011000000"));
    EXPECT_FALSE(button.font().bold());
    EXPECT_EQ(button.font().pointSize(), 12);
}

// On a form, the button shows the layout of the record on display and edits it only while the form edits.
TEST(LayoutButton, OnAFormFollowsTheRecordAndTheFormsState)
{
    Driver drive;
    // The text box and the button are bound to the same field, so a value set through "opmaak"
    // must show in the button, and a choice made with the button must be read back through
    // "opmaak".
    test::Sheet sheet(layout::Row {ui::text(test::fields().opm).name(QStringLiteral("opmaak")),
                                   layoutButton(test::fields().opm).name(QStringLiteral("layout"))});
    Driver::activate(sheet);
    sheet.set(QStringLiteral("opmaak"), Value(QStringLiteral("0001000000")));
    // The button takes its font from the record when the controls are refreshed, so this comes
    // before the checks on it.
    sheet.refreshControls();
    auto* button = qobject_cast<QPushButton*>(sheet.control(QStringLiteral("layout"))->widget());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->font().pointSize(), 12);
    EXPECT_FALSE(button->font().bold());
    {
        ModalScript script([&](FormWindow& f) {
            drive.click(f, QStringLiteral("cbxVet"));
            drive.key(f, Qt::Key_Return);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(script.caption, QStringLiteral("Opmaak documentlijn"));
    }
    // Ticking bold adds position 1 to the stored 0001000000; large stays on.
    EXPECT_EQ(sheet.value(QStringLiteral("opmaak")).text(), QStringLiteral("1001000000"));
    EXPECT_TRUE(button->font().bold());

    sheet.setState(ui::FormState::Browse);
    sheet.refreshControls();
    EXPECT_FALSE(button->isEnabled());
}

TEST(FileNameDialog, RefusesEmptyNamesAndNamesWithBlanks)
{
    Driver drive;
    ModalScript script([&](FormWindow& f) {
        // The first name is nothing but blanks, the second has one in the middle. Either must
        // bring the message and leave the form open for another try.
        for (const char* bad : {"   ", "mijn lijst"}) {
            drive.type(f, QString::fromLatin1(bad));
            // Announced before Enter, because the message comes up while that key is being
            // handled.
            drive.expectMessage("Bestandsnaam niet leeg zijn en  geen spaties bevatten !");
            drive.key(f, Qt::Key_Return);
            EXPECT_FALSE(f.closed()) << bad;
        }
        drive.type(f, QStringLiteral("lijst.txt"));
        drive.key(f, Qt::Key_Return);
    });
    auto* d = new FileNameDialog;
    ASSERT_TRUE(d->start());
    EXPECT_EQ(d->exec().text(), QStringLiteral("lijst.txt"));
    EXPECT_EQ(script.caption, QStringLiteral("Gegevens opslaan"));
    drive.verifyMessages();
}

TEST(DeletePicker, OkGivesTheMarkedRowsAndCancelNothing)
{
    Driver drive;
    const QStringList headers = {"Code", "Omschrijving"};
    // Two rows share the code A1, so marks can only be told apart by row position, not by code.
    const std::vector<QStringList> rows = {{"A1", "Schroef"}, {"A1", "Schroef (dubbel)"}, {"B7", "Moer"}};
    {
        ModalScript script([&](FormWindow& f) {
            auto& picker = static_cast<DeletePicker&>(f);
            // Marking every row before Escape shows that the false result comes from the cancel
            // and not from an empty selection. Marking also leaves the current row on the first
            // one.
            picker.markAll();
            EXPECT_EQ(picker.grid()->currentRow(), 0);
            drive.key(f, Qt::Key_Escape);
        });
        auto* picker = new DeletePicker(headers, rows);
        EXPECT_FALSE(picker->exec().logical());
    }
    ModalScript script([&](FormWindow& f) {
        auto& picker = static_cast<DeletePicker&>(f);
        // Rows count from 0: this marks the second A1 and leaves the first alone.
        picker.setMarked(1, true);
        EXPECT_EQ(picker.marked(), std::vector<bool>({false, true, false}));
        picker.buttons()->ok()->click();
    });
    auto* picker = new DeletePicker(headers, rows);
    EXPECT_TRUE(picker->exec().logical());
    EXPECT_EQ(script.caption, QStringLiteral("Duid de te schrappen records aan .."));
}

TEST(OkCancel, CancelFollowsTheLanguage)
{
    const std::vector<std::pair<QString, QString>> cases
        = {{"N", "&Annuleren"}, {"D", "&Annuleren"}, {"F", "Annuler"}, {"E", "Cancel"}};
    for (const auto& [lang, caption] : cases) {
        // Set before the pair is built, and a new pair is built for each language, so the captions
        // are those of the language in force at that moment.
        setLanguage(lang);
        OkCancel pair;
        EXPECT_EQ(pair.ok()->text(), QStringLiteral("&OK")) << lang.toStdString();
        EXPECT_EQ(pair.cancel()->text(), caption) << lang.toStdString();
    }
    // The loop ends on "E"; this puts the language back to "N" for the tests that follow.
    setLanguage(QStringLiteral("N"));
}

TEST(TermBox, TermsOfDatesAndCompletedInput)
{
    // Weeks begin on Sunday and week 1 holds 1 January; 1 January 2026 is a Thursday.
    EXPECT_EQ(TermBox::termOf(QDate(2026, 1, 1), 1), QStringLiteral("2026/01/5"));
    EXPECT_EQ(TermBox::termOf(QDate(2026, 1, 4), 1), QStringLiteral("2026/02/1"));
    EXPECT_EQ(TermBox::termOf(QDate(2024, 3, 9), 2), QStringLiteral("2024/03"));
    struct Case {
        const char* typed;
        // 1 is a term of year, week and weekday, as in 2026/01/5; 2 is a term of year and month,
        // as in 2024/03.
        int type;
        // Supplies a year left out and decides the century of a short one, so the results do not
        // depend on the day the test runs.
        QDate today;
        const char* expected;
    };
    // "24/3" gives 2024 when today is in 2024, but 1924 when it is in 2000, as 2024 would then lie
    // 24 years ahead. "/7" borrows the year of today, and so does "7/5/2": its single digit does
    // not become 2007. In "  25/5/2" the blanks fill the year to four characters, so only the week
    // is padded.
    const std::vector<Case> cases = {
        {"24/3", 2, QDate(2024, 5, 1), "2024/03"},
        {"24/3", 2, QDate(2000, 5, 1), "1924/03"},
        {"15/11", 2, QDate(2024, 5, 1), "2015/11"},
        {"/7", 2, QDate(2024, 5, 1), "2024/07"},
        {"2023/ 5/2", 1, QDate(2024, 5, 1), "2023/05/2"},
        {"25/5/2", 1, QDate(2024, 5, 1), "2025/05/2"},
        {"  25/5/2", 1, QDate(2024, 5, 1), "  25/05/2"}, // type 1 takes the year as typed
        {"7/5/2", 1, QDate(2024, 5, 1), "2024/05/2"},
        // Two-digit years as date boxes read them: within 79 years back and 20 ahead.
        {"44/1", 2, QDate(2024, 5, 1), "2044/01"},
        {"45/1", 2, QDate(2024, 5, 1), "1945/01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TermBox::normalise(QString::fromLatin1(c.typed), c.type, c.today), QString::fromLatin1(c.expected))
            << c.typed;
}

TEST(Timer, SlowsDownWhileDebuggingAndStopsWhenDisabled)
{
    bool debugging = false;
    // The hook belongs to the class and refers to a local of this test, so it is cleared at the
    // end, before that local is gone.
    Timer::debugging = [&] { return debugging; };
    Timer t;
    int ticks = 0;
    t.onTick = [&] { ++ticks; };
    t.setInterval(2000);
    EXPECT_TRUE(t.running());
    debugging = true;
    // Called by hand, so the test need not wait for real time. The tick notices the debugging,
    // stretches the interval to 10000 and keeps the 2000 in regularInterval.
    t.tick();
    EXPECT_EQ(t.interval(), 10000);
    EXPECT_EQ(t.regularInterval, 2000);
    // A second tick while already slowed must not store 10000 as the regular interval, or the next
    // one could not go back to 2000.
    t.tick();
    debugging = false;
    t.tick();
    EXPECT_EQ(t.interval(), 2000);
    // Slowed ticks still call onTick: two while debugging and one after.
    EXPECT_EQ(ticks, 3);
    t.disable();
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.interval(), 0);
    EXPECT_FALSE(t.enabled());
    // Disabling set the interval to 0, so enabling needs a value to start from: it takes
    // resumeInterval, not the 2000 used before.
    t.resumeInterval = 500;
    t.enable();
    EXPECT_TRUE(t.running());
    EXPECT_EQ(t.interval(), 500);
    Timer::debugging = nullptr;
}

TEST(Progress, ShowsOnlyForWorkOverTheDelay)
{
    {
        Progress quick(QStringLiteral("Bezig ..."), 3);
        quick.step();
        quick.step();
        EXPECT_FALSE(quick.shown());
    }
    Progress slow(QStringLiteral("Bezig met herberekenen ..."), 10);
    slow.step();
    EXPECT_FALSE(slow.shown());
    // Sleeping runs no events, so the window cannot come up meanwhile; it is the next step() that
    // finds the delay has passed and shows it.
    QThread::msleep(Progress::delayMs + 50);
    slow.step();
    EXPECT_TRUE(slow.shown());
    // The step made before the window was shown counts too.
    EXPECT_EQ(slow.value(), 2);
}

TEST(Progress, AnEscapableWindowTakesEscapeOnceAndNoOtherKey)
{
    const int delay = Progress::delayMs;
    // With no delay the very first step brings the window up.
    Progress::delayMs = 0;
    Progress p(QStringLiteral("Bezig met aanpassen artikels"), 10);
    p.escapable = true;
    p.step();
    ASSERT_TRUE(p.shown());
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("progress"))
            window = w;
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, Qt::Key_A);
    EXPECT_FALSE(p.takeEscape());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "Escape does not close the window";
    // Taking the escape clears it: one key press answers true once, so a loop that asks after each
    // step sees a single request.
    EXPECT_TRUE(p.takeEscape());
    EXPECT_FALSE(p.takeEscape());
    Progress::delayMs = delay;
}

} // namespace

// Enter presses a form's default button from any field, after storing what was typed there; a form without
// one moves to the next field, and a second form inside it (a preview) keeps its buttons to itself.
TEST(DefaultButton, EnterPressesItFromAnyFieldAfterStoringTheValue)
{
    Driver drive;
    using namespace orv::ui::layout;
    using orv::test::fields;
    QStringList pressed;
    orv::test::Sheet f(Form {{"Code", text(fields().code)}, {"Omschrijving", text(fields().oms)}}, ui::FormState::Free);
    auto* ok = new QPushButton(QStringLiteral("Ok"), &f);
    f.layout()->addWidget(ok);
    // Reads the field's stored value at the moment of the click, so "B2" in the list proves that
    // Enter stored the text before pressing the button.
    QObject::connect(ok, &QPushButton::clicked, &f, [&] { pressed << f.value("f_code").text(); });
    Driver::activate(f);
    drive.click(f, "f_code");
    drive.type(f, QStringLiteral("A1"));
    drive.key(f, Qt::Key_Return);
    EXPECT_EQ(drive.focused(f), QStringLiteral("f_oms")); // no default button yet: Enter moves on

    ok->setDefault(true);
    // The Enter above moved the focus to f_oms, so it has to be brought back first.
    drive.click(f, "f_code");
    drive.type(f, QStringLiteral("B2"));
    drive.key(f, Qt::Key_Return);
    // Exactly one entry: the Enter after "A1" pressed nothing, as the button was not yet the
    // default.
    EXPECT_EQ(pressed, QStringList {QStringLiteral("B2")});
    EXPECT_EQ(f.defaultButton(), ok);

    // A disabled button does not count as the default, though its flag is still set.
    ok->setEnabled(false);
    EXPECT_EQ(f.defaultButton(), nullptr);
    ok->setEnabled(true);
    auto* inner = new FormWindow(QStringLiteral("binnen"), &f);
    auto* innerOk = new QPushButton(QStringLiteral("Sluiten"), inner);
    innerOk->setDefault(true);
    // Now the only default button anywhere under f is the one in the inner form. A search through
    // the children that did not stop at nested forms would return it for f.
    ok->setDefault(false);
    EXPECT_EQ(f.defaultButton(), nullptr);
    EXPECT_EQ(inner->defaultButton(), innerOk);
}

namespace {

// A modal form gives the focus back to the field it came from, unless it opened another form (the document it
// made), which then stays in front.
TEST(ModalForm, GivesTheFocusBackUnlessItOpenedAnotherForm)
{
    Driver drive;
    using namespace orv::ui::layout;
    using orv::test::fields;
    orv::test::Sheet opener(Form {{"Code", text(fields().code)}}, ui::FormState::Free);
    Driver::activate(opener);
    drive.click(opener, "f_code");
    // A QPointer turns null if the widget is destroyed, so a field lost while the modal form was
    // up would not leave a dangling pointer.
    QPointer<QWidget> field = QApplication::focusWidget();
    ASSERT_TRUE(field && opener.isAncestorOf(field));
    FormRegistry& registry = FormRegistry::instance();
    registry.add(QStringLiteral("vraag"), [] { return std::make_unique<FormWindow>(QStringLiteral("vraag")); });
    registry.add(QStringLiteral("document"), [] { return std::make_unique<FormWindow>(QStringLiteral("document")); });
    {
        // No steps: the form opens nothing itself, so the focus must return to the field.
        ModalScript script([](FormWindow&) {});
        (void)registry.openModal(QStringLiteral("vraag"));
    }
    Driver::settle();
    EXPECT_TRUE(field->hasFocus()) << "back where it was";

    // Declared outside the block because the document has to outlive the modal form that opens it;
    // the checks after the block look at it again.
    QPointer<FormWindow> document;
    {
        ModalScript script([&](FormWindow&) {
            document = registry.open(QStringLiteral("document"));
            // If the opening fails the pointer stays null here, and the ASSERT after the block
            // reports it.
            if (document)
                Driver::activate(*document);
        });
        (void)registry.openModal(QStringLiteral("vraag"));
    }
    Driver::settle();
    ASSERT_TRUE(document);
    EXPECT_FALSE(field->hasFocus()) << "the document opened stays in front";
    // The document is still open at this point, so the test destroys it rather than leave it in
    // front for later tests.
    delete document.data();
}

} // namespace
