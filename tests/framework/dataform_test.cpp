/*
 * Drives a small code-table form by keys, mouse and direct calls against an SQLite database in a
 * temporary directory, and checks its state, boxes and messages beside what is stored. The tests
 * are set up for two bindings, one where the form edits record objects and one where it is bound
 * to the table row, and they branch on formfield() where the two part, as in when a new row is
 * stored and whether editing can be undone. The fixture begins with three countries, and a second
 * form or a separate session plays the other workstation. A message is announced with
 * expectMessage() before the key that raises it, and verifyMessages() settles the account
 * afterwards.
 */
#include "driver.h"

#include "framework/dataform.h"
#include "framework/keyinput.h"
#include "platform/data/connection.h"
#include "platform/data/session.h"
#include "session/app.h"

#include <QLineEdit>
#include <QTemporaryDir>

using namespace orv;
using namespace orv::framework;
using namespace orv::ui::layout;
using orv::test::Driver;

namespace {

// Members are initialised in the order they are declared, so the fields have to stand before the
// tag that is built from them. The tag is unique: one code belongs to one row, which the tests
// with two workstations rely on.
struct Land : data::TableDef {
    Land() : TableDef("tst_land", "Landen") { }
    data::TextField code = text("ln_cod", 3, "Code");
    data::TextField oms = text("ln_oms", 30, "Omschrijving");
    data::NumField pct = number("ln_pct", 5, 2, "Percentage");
    data::DateField sinds = date("ln_sinds", "Sinds");
    data::BoolField eu = logical("ln_eu", "EU");
    data::Tag byCode = uniqueTag("ln_cod", {code});
};

// Built at the first call and then shared, so that the form, the dictionary and the records all
// refer to the same field objects.
const Land& land()
{
    static const Land l;
    return l;
}

// A code-table form as the program writes them: a few lines over the shared data form.
class LandForm : public DataForm {
public:
    // formfield chooses the binding: true works on record objects that reach the table at the
    // save, false on the table row itself, where a new row is stored as soon as its key is
    // accepted.
    explicit LandForm(bool formfield) : DataForm(QStringLiteral("landen"), land(), land().byCode, formfield)
    {
        setCaption(QStringLiteral("Landen"));
        build(Form {
            {"Code", key(land().code).upper()},
            {"Omschrijving", ui::text(land().oms).mandatory().onChange([this] { ++omsChanged; })},
            {"Percentage", ui::number(land().pct).validate([](const Value& v) {
                 // An empty Refusal lets the value through. The bound itself is allowed: 50
                 // passes, 75 is refused.
                 return v.number() > Decimal(50) ? Refusal::because(QStringLiteral("Percentage te groot")) : Refusal();
             })},
            {"Sinds", ui::date(land().sinds)},
            {"", ui::check(land().eu, QStringLiteral("Lid van de EU"))},
        });
    }
    // Counts the runs of the change hook on ln_oms; a test sets it back to 0 before it types.
    int omsChanged = 0;
};

class DataFormTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dict.add(land());
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), dict);
        db->updateAll();
        session::app().setDatabase(db);
        data::DataSession s(db);
        auto& a = s.select(land());
        for (auto [c, o] : {std::pair {"BE", "België"}, {"FR", "Frankrijk"}, {"NL", "Nederland"}}) {
            data::Record r(land());
            r.set(land().code, QString::fromLatin1(c));
            // The name is read as UTF-8 because "België" holds a letter outside ASCII; fromLatin1
            // would turn its two bytes into two characters.
            r.set(land().oms, QString::fromUtf8(o));
            a.appendRecord(r);
        }
    }
    void TearDown() override { session::app().closeDatabase(); }

    std::unique_ptr<LandForm> open()
    {
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed
        // start is therefore reported, but the test still gets the form.
        auto f = std::make_unique<LandForm>(GetParam());
        EXPECT_TRUE(f->start());
        Driver::activate(*f);
        return f;
    }

    // Reads through a session of its own, so it sees what is in the table and not what a form
    // still holds unsaved. A deleted row is not found either and also gives "<missing>".
    QString stored(const QString& code)
    {
        data::DataSession s(db);
        auto& a = s.select(land());
        a.setOrder(land().byCode);
        return a.seek(code, true) ? a[land().oms] : QStringLiteral("<missing>");
    }

    QTemporaryDir dir;
    data::Dictionary dict;
    std::shared_ptr<data::Database> db;
    Driver drive;
};

TEST_P(DataFormTest, FindCreateEditSaveUndoAndDeleteByKeyboard)
{
    auto f = open();
    EXPECT_EQ(drive.text(*f, "ln_cod"), QStringLiteral("NL")); // opens on the last record
    // True while NL is still on show: it tells that no row follows, not that the form has moved
    // past the last one. bof() below works the same way for BE.
    EXPECT_TRUE(f->eof());
    drive.key(*f, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(drive.text(*f, "ln_cod"), QStringLiteral("BE"));
    EXPECT_TRUE(f->bof());
    drive.key(*f, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(drive.text(*f, "ln_oms"), QStringLiteral("Frankrijk"));

    // New: F5, type the key, Enter, fill in, PgDn.
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(f->state(), ui::FormState::NewKey);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("ln_cod"));
    drive.type(*f, "de");
    if (!f->formfield()) {
        // A form bound to the table stores the new row at once, after asking; No removes it again.
        drive.expectMessage("Code bestaat niet, wenst u ze aan te maken", ui::AnswerNo);
        drive.key(*f, Qt::Key_Return);
        EXPECT_EQ(f->state(), ui::FormState::NewKey);
        EXPECT_EQ(stored("DE"), QStringLiteral("<missing>"));
        drive.expectMessage("Code bestaat niet, wenst u ze aan te maken", ui::AnswerYes);
    }
    // Both bindings pass here. For the form bound to the table it is the second try, now answered
    // with Yes; the form of record objects gets its first Enter, without a question.
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_TRUE(f->creating());
    // Typed as "de": the key box turns its input into capitals, and the row is stored under the
    // capitals too.
    EXPECT_EQ(drive.text(*f, "ln_cod"), QStringLiteral("DE"));
    EXPECT_EQ(drive.focused(*f), QStringLiteral("ln_oms"));
    drive.type(*f, QStringLiteral("Duitsland"));
    drive.key(*f, Qt::Key_Tab);
    drive.type(*f, "21,5");
    drive.key(*f, Qt::Key_Tab);
    drive.type(*f, "28/12/26");
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(stored("DE"), QStringLiteral("Duitsland"));
    // The field has two decimals, so the 21,5 that was typed comes back as 21,50.
    EXPECT_EQ(drive.text(*f, "ln_pct"), QStringLiteral("21,50"));
    EXPECT_EQ(drive.text(*f, "ln_sinds"), QStringLiteral("28/12/26"));

    // Edit and save.
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    drive.click(*f, "ln_oms");
    drive.type(*f, QStringLiteral("Duitsland (BRD)"));
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(stored("DE"), QStringLiteral("Duitsland (BRD)"));

    // A refused value keeps the focus and nothing is stored.
    drive.key(*f, Qt::Key_F6);
    drive.click(*f, "ln_pct");
    drive.type(*f, "75");
    drive.expectMessage("Percentage te groot");
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("ln_pct"));
    // The save checks the value again, so Tab and PgDn each raise the message and it has to be
    // announced twice.
    drive.expectMessage("Percentage te groot");
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Edit);
    // 5 is within the limit, so the refusal no longer holds up the steps that follow.
    drive.type(*f, "5");
    if (f->formfield()) {
        // Undo: Esc, yes.
        drive.expectMessage("ongedaan", ui::AnswerYes);
        drive.key(*f, Qt::Key_Escape);
        EXPECT_EQ(f->state(), ui::FormState::Browse);
    } else {
        // A form bound to the table leaves editing only by saving.
        EXPECT_FALSE(f->navState()[ui::NavAction::Undo]);
        drive.key(*f, Qt::Key_PageDown);
        EXPECT_EQ(f->state(), ui::FormState::Browse);
    }

    // Delete: F7, yes.
    drive.expectMessage("schrappen", ui::AnswerYes);
    drive.key(*f, Qt::Key_F7);
    EXPECT_EQ(stored("DE"), QStringLiteral("<missing>"));
    drive.verifyMessages();

    // A key held by a deleted row is refused until the table is packed.
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, "DE");
    drive.expectMessage("Code geschrapt");
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(f->state(), ui::FormState::NewKey);
    // The refused key leaves the form waiting for another one; only the form of record objects is
    // led out of that state here.
    if (f->formfield()) {
        drive.expectMessage("ongedaan", ui::AnswerYes);
        drive.key(*f, Qt::Key_Escape);
        EXPECT_EQ(f->state(), ui::FormState::Browse);
    }
    drive.verifyMessages();
}

TEST_P(DataFormTest, ChangeHookFiresOnceHoweverTheBoxIsLeft)
{
    auto f = open();
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    // Enter, Tab and the mouse only leave the box, and the form is saved afterwards in the loop.
    // The toolbar and the hot key save while the box still has the focus, so the hook has to run
    // as part of the save, and not a second time after it.
    const std::vector<Way> ways = {
        {"Enter", [&] { drive.key(*f, Qt::Key_Return); }},     {"Tab", [&] { drive.key(*f, Qt::Key_Tab); }},
        {"mouse", [&] { drive.click(*f, "ln_pct"); }},         {"toolbar", [&] { f->perform(ui::NavAction::Save); }},
        {"hot key", [&] { drive.key(*f, Qt::Key_PageDown); }},
    };
    int n = 0;
    for (const auto& way : ways) {
        if (f->state() == ui::FormState::Browse)
            drive.key(*f, Qt::Key_F6);
        ASSERT_EQ(f->state(), ui::FormState::Edit) << way.name;
        drive.click(*f, "ln_oms");
        // Set back after the click and before the typing, so only what happens from here on is
        // counted.
        f->omsChanged = 0;
        // The number makes every text a new one, from "Nederland 1" for Enter to "Nederland 5" for
        // the hot key. Each pass is thus a real change, and the text found in the table shows
        // which pass stored it.
        drive.type(*f, QStringLiteral("Nederland %1").arg(++n));
        way.leave();
        if (f->state() == ui::FormState::Edit)
            f->perform(ui::NavAction::Save);
        EXPECT_EQ(f->omsChanged, 1) << way.name;
        EXPECT_EQ(stored("NL"), QStringLiteral("Nederland %1").arg(n)) << way.name;
    }
}

TEST_P(DataFormTest, ASecondSessionEditingTheSameRecordIsRefused)
{
    // Both forms open on the last record, NL, so they compete for the same row.
    auto first = open();
    auto second = open();
    drive.key(*first, Qt::Key_F6);
    ASSERT_EQ(first->state(), ui::FormState::Edit);
    drive.expectMessage("Record wordt gewijzigd door een andere gebruiker !");
    drive.key(*second, Qt::Key_F6);
    EXPECT_EQ(second->state(), ui::FormState::Browse);
    // Deleting needs the record as well: the refusal comes in place of the question whether to
    // delete.
    drive.expectMessage("Record wordt gewijzigd door een andere gebruiker !");
    drive.key(*second, Qt::Key_F7);
    EXPECT_EQ(stored("NL"), QStringLiteral("Nederland"));
    // The save lets go of the record, after which the same F6 that was refused before succeeds in
    // the second form.
    drive.key(*first, Qt::Key_PageDown);
    drive.key(*second, Qt::Key_F6);
    EXPECT_EQ(second->state(), ui::FormState::Edit);
    drive.verifyMessages();
}

TEST_P(DataFormTest, ARecordChangedOrGoneElsewhereIsNeverEditedInItsPlace)
{
    auto f = open();
    drive.key(*f, Qt::Key_Left, Qt::ControlModifier); // FR
    // Plays the other workstation: a session of its own finds the row, changes it and commits, so
    // the change is in the table before the form gets its next key. The assertion returns from the
    // lambda only, not from the test.
    auto other = [&](const QString& code, const std::function<void(data::WorkArea&)>& change) {
        data::DataSession s(db);
        auto& a = s.select(land());
        a.setOrder(land().byCode);
        ASSERT_TRUE(a.seek(code, true));
        change(a);
        a.commit();
    };
    // Changed meanwhile: the edit starts from what is stored now.
    other(QStringLiteral("FR"), [](data::WorkArea& a) { a.set(land().oms, QStringLiteral("France")); });
    // The form has not read the table again and still shows the old text. It is F6 that fetches
    // the row, which is why the box changes only after that key.
    EXPECT_EQ(drive.text(*f, "ln_oms"), QStringLiteral("Frankrijk"));
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_EQ(drive.text(*f, "ln_oms"), QStringLiteral("France"));
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(stored("FR"), QStringLiteral("France"));

    // Deleted meanwhile: neither edited nor deleted.
    other(QStringLiteral("FR"), [](data::WorkArea& a) { a.remove(); });
    for (int key : {Qt::Key_F6, Qt::Key_F7}) {
        drive.expectMessage("Dit record werd reeds door een andere gebruiker geschrapt");
        drive.key(*f, key);
        EXPECT_EQ(f->state(), ui::FormState::Browse);
    }
    drive.verifyMessages();

    // Gone for good (the table was packed): said, and the form shows what is there.
    drive.key(*f, Qt::Key_Home, Qt::ControlModifier); // BE
    {
        data::DataSession s(db);
        auto& a = s.select(land());
        a.setOrder(land().byCode);
        ASSERT_TRUE(a.seek(QStringLiteral("BE"), true));
        // remove() leaves a row behind that still holds its key; this takes the row out
        // altogether. The form tells the two apart, so the message differs from the one above.
        db->deleteRowForGood(land(), a.recno());
    }
    drive.expectMessage("Record werd niet gevonden");
    drive.key(*f, Qt::Key_F6);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    // Which record takes its place is left open; it just may not be the one that is gone.
    EXPECT_NE(drive.text(*f, "ln_cod"), QStringLiteral("BE"));
    drive.verifyMessages();
}

// A step shows the next row with the ends of the order right for the buttons, reading the table twice: the
// row it steps to and whether another follows (at an end, the last row again). A row gone elsewhere meanwhile
// is stepped over.
TEST_P(DataFormTest, AStepShowsTheNextRowAndItsEndsInTwoReads)
{
    auto f = open();
    f->nvgofirst();
    // One step and what it must lead to: the method to call, the code shown after it, the state of
    // the two buttons, and the highest number of statements it may cost.
    struct Step {
        void (DataForm::*move)();
        const char* code;
        bool previous, next;
        int reads;
    };
    // The steps build on each other, so their order matters. From BE they go to FR and NL, try to
    // pass NL, go back to FR and BE, and try to pass BE. The two tries at an end keep the row in
    // place and may take 3 statements instead of 2.
    for (const Step& s :
         {Step {&DataForm::nvgonext, "FR", true, true, 2}, Step {&DataForm::nvgonext, "NL", true, false, 2},
          Step {&DataForm::nvgonext, "NL", true, false, 3}, Step {&DataForm::nvgoprev, "FR", true, true, 2},
          Step {&DataForm::nvgoprev, "BE", false, true, 2}, Step {&DataForm::nvgoprev, "BE", false, true, 3}}) {
        const qint64 before = db->connection().activity.statements;
        (f.get()->*s.move)();
        // Counted before the boxes and buttons are looked at, so that only the step itself is
        // measured. Fewer statements than the limit are fine.
        EXPECT_LE(db->connection().activity.statements - before, s.reads) << s.code;
        EXPECT_EQ(drive.text(*f, "ln_cod"), QString::fromLatin1(s.code));
        EXPECT_EQ(f->navState()[ui::NavAction::Previous], s.previous) << s.code;
        EXPECT_EQ(f->navState()[ui::NavAction::Next], s.next) << s.code;
    }
    {
        data::DataSession s(db);
        auto& a = s.select(land());
        a.setOrder(land().byCode);
        ASSERT_TRUE(a.seek(QStringLiteral("FR"), true));
        a.remove();
        a.commit();
    }
    // The form stands on BE and the deleted FR lies between it and NL. Next therefore has to reach
    // NL in one step, and previous has to come back to BE the same way.
    f->nvgonext();
    EXPECT_EQ(drive.text(*f, "ln_cod"), QStringLiteral("NL"));
    f->nvgoprev();
    EXPECT_EQ(drive.text(*f, "ln_cod"), QStringLiteral("BE"));
    EXPECT_FALSE(f->navState()[ui::NavAction::Previous]);
}

TEST_P(DataFormTest, TwoWorkstationsMakingTheSameNewCodeStoreItOnce)
{
    auto first = open();
    auto second = open();
    for (auto* f : {first.get(), second.get()}) {
        Driver::activate(*f);
        drive.key(*f, Qt::Key_F5);
        drive.type(*f, "LU");
        // A form bound to the table stores the row at once: the second is moved onto it, which the first
        // holds.
        if (!f->formfield())
            drive.expectMessage(f == first.get() ? "Code bestaat niet" : "Record wordt gewijzigd door een andere",
                                ui::AnswerYes);
        drive.key(*f, Qt::Key_Return);
        // In the form bound to the table the second is refused and stays out of Edit, so nothing
        // is typed there. In the other binding both forms now hold LU with a text of their own.
        if (f->state() == ui::FormState::Edit)
            drive.type(*f, f == first.get() ? QStringLiteral("Luxemburg") : QStringLiteral("Luxembourg"));
    }
    // A form of record objects stores at the save: the second is told and keeps its values.
    if (first->formfield()) {
        ASSERT_EQ(second->state(), ui::FormState::Edit);
        Driver::activate(*first);
        drive.key(*first, Qt::Key_PageDown);
        Driver::activate(*second);
        drive.expectMessage("Deze code werd intussen door een andere gebruiker bewaard");
        drive.key(*second, Qt::Key_PageDown);
        EXPECT_EQ(second->state(), ui::FormState::Edit);
        EXPECT_EQ(drive.text(*second, "ln_oms"), QStringLiteral("Luxembourg"));
        // The first save stands. The text of the second lives on in its own boxes only, until the
        // undo below drops it.
        EXPECT_EQ(stored("LU"), QStringLiteral("Luxemburg"));
        drive.expectMessage("ongedaan", ui::AnswerYes);
        drive.key(*second, Qt::Key_Escape);
        EXPECT_EQ(second->state(), ui::FormState::Browse);
    } else {
        EXPECT_EQ(second->state(), ui::FormState::Browse);
        Driver::activate(*first);
        drive.key(*first, Qt::Key_PageDown);
        EXPECT_EQ(stored("LU"), QStringLiteral("Luxemburg"));
    }
    drive.verifyMessages();
}

TEST_P(DataFormTest, ANewRecordStoredBeforeItsSaveIsSavedOnceOrUndoneWithoutATrace)
{
    if (!GetParam())
        GTEST_SKIP() << "a form bound to the table stores a new record at once";
    // The same path with its two endings: LU is saved and AT is undone. Each pass opens a new
    // form, and the one before it is gone by then.
    for (const bool save : {true, false}) {
        const QString code = save ? QStringLiteral("LU") : QStringLiteral("AT");
        auto f = open();
        drive.key(*f, Qt::Key_F5);
        drive.type(*f, code);
        drive.key(*f, Qt::Key_Return);
        ASSERT_EQ(f->state(), ui::FormState::Edit);
        drive.type(*f, QStringLiteral("Eerst"));
        drive.key(*f, Qt::Key_Tab);
        // Puts the new record in the table while the form goes on editing. From here on the save
        // must update that row instead of adding another, and an undo must take it out again.
        EXPECT_TRUE(f->storeNew());
        EXPECT_EQ(stored(code), QStringLiteral("Eerst")) << "stored as it stands";
        {
            // The block ends this session before the form goes on, so the attempt to lock leaves
            // nothing behind that could get in its way.
            data::DataSession other(db);
            auto& a = other.select(land());
            a.setOrder(land().byCode);
            ASSERT_TRUE(a.seek(code, true));
            EXPECT_FALSE(a.tryLock()) << "held by the form";
        }
        EXPECT_EQ(f->state(), ui::FormState::Edit);
        drive.click(*f, QStringLiteral("ln_oms"));
        drive.type(*f, QStringLiteral("Daarna"));
        drive.key(*f, Qt::Key_Tab);
        if (save) {
            drive.key(*f, Qt::Key_PageDown);
            EXPECT_EQ(f->state(), ui::FormState::Browse);
            EXPECT_EQ(stored(code), QStringLiteral("Daarna"));
        } else {
            drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
            drive.key(*f, Qt::Key_Escape);
            EXPECT_EQ(f->state(), ui::FormState::Browse);
            // Emptying the boxes would not be enough here, because the row had already reached the
            // table.
            EXPECT_EQ(stored(code), QStringLiteral("<missing>"));
        }
    }
    drive.verifyMessages();
    data::DataSession s(db);
    // Three rows from SetUp() and LU make 4. A second LU, or an AT left behind by the undo, would
    // make it 5.
    EXPECT_EQ(s.select(land()).count(), 4) << "the three and LU once";
}

TEST_P(DataFormTest, AMandatoryFieldLeftEmptyStopsTheSave)
{
    auto f = open();
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, "IT");
    // Only the form bound to the table asks, as it stores the row at once. The mandatory field is
    // thus checked at the save and not when the row is made: IT is accepted with an empty
    // description.
    if (!f->formfield())
        drive.expectMessage("Code bestaat niet", ui::AnswerYes);
    drive.key(*f, Qt::Key_Return);
    drive.expectMessage("Verplicht veld niet ingevoerd");
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Edit);
    // The empty field has the focus, so the text can be typed without a click first.
    EXPECT_EQ(drive.focused(*f), QStringLiteral("ln_oms"));
    drive.type(*f, QStringLiteral("Italië"));
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(stored("IT"), QStringLiteral("Italië"));
    drive.verifyMessages();
}

// The parameter reaches LandForm as formfield through GetParam(). The lambda names the two runs,
// so a failure shows which binding it belongs to.
INSTANTIATE_TEST_SUITE_P(Bindings, DataFormTest, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? std::string("recordobject") : std::string("tablerow");
});

} // namespace
