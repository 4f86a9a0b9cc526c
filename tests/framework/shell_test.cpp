// The data form inside the main window: the toolbar, the menu keys and the action menu driven by a
// clerk's keys and clicks.
#include "driver.h"

#include "framework/actionmenu.h"
#include "framework/dataform.h"
#include "platform/data/session.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/theme.h"
#include "platform/ui/toolbar.h"
#include "session/app.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using namespace orv::framework;
using namespace orv::ui::layout;
using orv::test::Driver;
using ui::NavAction;

namespace {

// Runs a customer form inside a real main window and checks that the toolbar, the menu keys and
// the action menu agree with the state of the form. The fixture builds a fresh SQLite database
// with three customers in a temporary directory, gives it to the application object and then makes
// the window. A test opens the form on the last customer, sends keys and clicks through the
// driver, and compares the form state, the enabled actions or the name read back from the
// database. An expected message is announced before the step that raises it, because the question
// comes up during that step.
struct Klant : data::TableDef {
    Klant() : TableDef("tst_klant", "Klanten") { }
    data::TextField code = text("kl_cod", 8, "Code");
    data::TextField naam = text("kl_naam", 40, "Naam");
    data::TextField straat = text("kl_str", 40, "Straat");
    data::TextField post = text("kl_post", 6, "Postcode");
    data::TextField gemeente = text("kl_gem", 30, "Gemeente");
    data::TextField btw = text("kl_btw", 14, "Btw-nummer");
    data::NumField krediet = number("kl_krediet", 12, 2, "Kredietlimiet");
    data::DateField sinds = date("kl_sinds", "Klant sinds");
    data::BoolField actief = logical("kl_actief", "Actief");
    data::TextField opm = memo("kl_opm", "Opmerkingen");
    data::Tag byCode = uniqueTag("kl_cod", {code});
};

// The definition is made on the first call and then shared, so the dictionary, the form and the
// records refer to the same field objects.
const Klant& klant()
{
    static const Klant k;
    return k;
}

class KlantForm : public DataForm {
public:
    KlantForm() : DataForm(QStringLiteral("klanten"), klant(), klant().byCode)
    {
        setCaption(QStringLiteral("Klanten"));
        // No form is registered under this name here, so printing starts out disabled. The lookup
        // name below is registered by SetUp.
        printForm = QStringLiteral("prtklant");
        lookupForm = QStringLiteral("tst_serklant");
        // The hook on Naam captures this form and counts into its own counter, which lets a test
        // tell one reported change from two.
        build(Pages {
            Page {"Algemeen",
                  Form {
                      {"Code", key(klant().code).upper()},
                      {"Naam", ui::text(klant().naam).mandatory().onChange([this] { ++naamChanged; })},
                      {"Straat", ui::text(klant().straat)},
                      {"Postcode", Row {ui::text(klant().post), ui::text(klant().gemeente)}},
                      {"Btw-nummer", ui::text(klant().btw).upper()},
                      {"Kredietlimiet", ui::number(klant().krediet)},
                      {"Klant sinds", ui::date(klant().sinds)},
                      {"", ui::check(klant().actief, QStringLiteral("Actief"))},
                  }},
            Page {"Opmerkingen", Form {{"Opmerkingen", ui::memo(klant().opm, 6)}}},
        });
    }
    // Tests set this to zero after opening the form, just before the step they measure, so earlier
    // changes don't count.
    int naamChanged = 0;
    // Holds just the F5 presses that got as far as the form. It stays empty when a menu entry took
    // the key first.
    std::vector<int> keysSeen;

protected:
    // Notes the key and then hands it on, so the form reacts as it would without the recording.
    bool handleKey(int key, Qt::KeyboardModifiers mods) override
    {
        if (key == Qt::Key_F5)
            keysSeen.push_back(key);
        return DataForm::handleKey(key, mods);
    }
};

// Detail lines with mixed answers: new, delete and down are allowed, insert and up are refused.
// Saving and re-entering have no permission method here, so they depend on the form state alone.
class Lines : public ui::DetailLines {
public:
    bool allowNew() const override { return true; }
    bool allowInsert() const override { return false; }
    bool allowDelete() const override { return true; }
    bool allowUp() const override { return false; }
    bool allowDown() const override { return true; }
    void lineNew() override { ++added; }
    void lineInsert() override { }
    void lineDelete() override { }
    void lineSave() override { }
    void lineUp() override { }
    void lineDown() override { }
    void lineReenter() override { }
    // Grows only when lineNew is really called, which shows whether a command was carried out or
    // stopped by the form.
    int added = 0;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The table has to be in the dictionary before the database is opened with it. updateAll
        // then brings the empty file up to that dictionary, so the rows below have a table to go
        // into.
        dict.add(klant());
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), dict);
        db->updateAll();
        // The form is given a table and a tag but no database, so the application must have one
        // before a form starts.
        session::app().setDatabase(db);
        data::DataSession s(db);
        auto& a = s.select(klant());
        const std::vector<std::array<const char*, 5>> rows = {
            {"00000101", "Bakkerij Janssens", "Kerkstraat 12", "2000", "Antwerpen"},
            {"00000102", "Garage De Smet", "Industrieweg 4", "9000", "Gent"},
            {"00000103", "Apotheek Peeters", "Markt 1", "3000", "Leuven"},
        };
        // Only the first five fields differ between the rows. Code 00000103 comes last in key
        // order and is the record the form opens on.
        for (const auto& r : rows) {
            data::Record rec(klant());
            rec.set(klant().code, QString::fromLatin1(r[0]));
            rec.set(klant().naam, QString::fromLatin1(r[1]));
            rec.set(klant().straat, QString::fromLatin1(r[2]));
            rec.set(klant().post, QString::fromLatin1(r[3]));
            rec.set(klant().gemeente, QString::fromLatin1(r[4]));
            rec.set(klant().btw, QStringLiteral("BE0123456749"));
            rec.set(klant().krediet, Decimal::parse(QStringLiteral("12500.00")).value());
            rec.set(klant().sinds, QDate(2019, 4, 1));
            rec.set(klant().actief, true);
            a.appendRecord(rec);
        }
        // A bare window is enough here: the tests look at whether finding is offered and never use
        // the lookup itself.
        ui::FormRegistry::instance().add(QStringLiteral("tst_serklant"), [] {
            return std::make_unique<ui::FormWindow>(QStringLiteral("tst_serklant"));
        });
        window = std::make_unique<ui::MainWindow>();
        Driver::activate(*window);
    }
    void TearDown() override
    {
        // The window goes first, while the database its forms work on is still open.
        window.reset();
        session::app().closeDatabase();
    }

    // Returns the form started and placed in the window. The caller must not delete it or use it
    // after TearDown.
    KlantForm* open(bool withLookup = true)
    {
        auto* f = new KlantForm;
        // Cleared before start, so the form never runs with a lookup name.
        if (!withLookup)
            f->lookupForm.clear();
        // EXPECT is needed because the ASSERT macros return without a value and so can't be used
        // in a function that returns one.
        EXPECT_TRUE(f->start());
        window->addForm(*f);
        Driver::activate(*window);
        return f;
    }
    // Goes through the actions in the order of the enumeration, so expected lists must be written
    // in that order too. An action without a toolbar button gives null and is skipped.
    std::vector<NavAction> enabledButtons() const
    {
        std::vector<NavAction> out;
        for (int i = 0; i < static_cast<int>(NavAction::Count); ++i)
            if (QAction* a = window->toolbar()->action(NavAction(i)); a && a->isEnabled())
                out.push_back(NavAction(i));
        return out;
    }
    void clickButton(NavAction a)
    {
        // A mouse click on the button's own widget, not a trigger of the action, so that enabling
        // and focus play the part they do for a clerk.
        QTest::mouseClick(window->toolbar()->widgetForAction(window->toolbar()->action(a)), Qt::LeftButton);
        Driver::settle();
    }
    // Reads through a session of its own, so it sees what was written to the database and not what
    // the form still holds. A code that isn't found gives <missing>, which can't be mistaken for a
    // blank name.
    QString stored(const QString& code)
    {
        data::DataSession s(db);
        auto& a = s.select(klant());
        a.setOrder(klant().byCode);
        return a.seek(code, true) ? a[klant().naam] : QStringLiteral("<missing>");
    }

    // Declared first and so destroyed last: the directory with the database file is removed after
    // the window and the database handle are gone.
    QTemporaryDir dir;
    data::Dictionary dict;
    std::shared_ptr<data::Database> db;
    Driver drive;
    std::unique_ptr<ui::MainWindow> window;
};

TEST_F(ShellTest, TheToolbarFollowsTheFormThroughItsStates)
{
    KlantForm* f = open();
    using V = std::vector<NavAction>;
    // On the last record: back, find, search, new, edit, delete, close; print once its form exists.
    EXPECT_EQ(enabledButtons(),
              V({NavAction::First, NavAction::Previous, NavAction::Locate, NavAction::Filter, NavAction::New,
                 NavAction::Edit, NavAction::Delete, NavAction::Exit}));
    ui::FormRegistry::instance().add(QStringLiteral("tst_prtklant"),
                                     [] { return std::make_unique<ui::FormWindow>(QStringLiteral("tst_prtklant")); });
    f->printForm = QStringLiteral("tst_prtklant");
    // printForm was changed directly on the form, so the window has to be told to work out its
    // buttons again.
    window->refresh();
    EXPECT_TRUE(window->toolbar()->action(NavAction::Print)->isEnabled());
    clickButton(NavAction::First);
    EXPECT_EQ(drive.text(*f, "kl_cod"), QStringLiteral("00000101"));
    EXPECT_FALSE(window->toolbar()->action(NavAction::First)->isEnabled());
    EXPECT_TRUE(window->toolbar()->action(NavAction::Next)->isEnabled());
    drive.key(*f, Qt::Key_F6);
    EXPECT_EQ(enabledButtons(), V({NavAction::Save, NavAction::Undo}));
    // Undo asks for confirmation even though nothing was typed since F6.
    drive.expectMessage("ongedaan", ui::AnswerYes);
    clickButton(NavAction::Undo);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    drive.key(*f, Qt::Key_F5);
    ASSERT_EQ(f->state(), ui::FormState::NewKey);
    // While the key of a new record is being asked there is nothing to save yet, so only Undo is
    // left.
    EXPECT_EQ(enabledButtons(), V({NavAction::Undo}));
    EXPECT_FALSE(f->actions().button()->isEnabled());
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    EXPECT_TRUE(f->actions().button()->isEnabled());
    drive.verifyMessages();
}

TEST_F(ShellTest, AToolbarSaveStoresTheFieldBeingTypedOnceAndKeepsTheFocus)
{
    KlantForm* f = open();
    drive.key(*f, Qt::Key_F6);
    drive.click(*f, "kl_naam");
    drive.type(*f, QStringLiteral("Apotheek Peeters-Wouters"));
    QWidget* typedIn = QApplication::focusWidget();
    // Cleared after the typing, so the single change counted below comes from the save.
    f->naamChanged = 0;
    clickButton(NavAction::Save);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(f->naamChanged, 1);
    EXPECT_EQ(stored("00000103"), QStringLiteral("Apotheek Peeters-Wouters"));
    // The field kept the focus throughout, so the save can't rely on a loss of focus to pick up
    // the typed text.
    EXPECT_EQ(QApplication::focusWidget(), typedIn);
}

TEST_F(ShellTest, AChangeHookFiresOnceHoweverTheFieldIsLeft)
{
    QMenu* bestand = window->addMenu(QStringLiteral("B&estand"));
    // Gives PageDown an enabled menu entry during an edit, which the "menu hot key" case below
    // needs.
    window->addNavEntry(bestand, QStringLiteral("&Bewaar Record"), NavAction::Save, Qt::Key_PageDown);
    KlantForm* f = open();
    // Builds the menu afresh at each call, because its entries depend on the state at that moment.
    // A text that isn't in the menu triggers nothing.
    auto acties = [&](const char* entry) {
        auto menu = f->actions().build();
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String(entry))
                a->trigger();
    };
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    // The first four ways only move to another field and leave the form editing; the last three
    // also save.
    const std::vector<Way> ways = {
        {"Enter", [&] { drive.key(*f, Qt::Key_Return); }},
        {"Tab", [&] { drive.key(*f, Qt::Key_Tab); }},
        {"Shift+Tab", [&] { drive.key(*f, Qt::Key_Tab, Qt::ShiftModifier); }},
        {"mouse", [&] { drive.click(*f, "kl_str"); }},
        {"toolbar save", [&] { clickButton(NavAction::Save); }},
        {"menu hot key", [&] { drive.key(*f, Qt::Key_PageDown); }},
        {"action menu", [&] { acties("Bewaren"); }},
    };
    int n = 0;
    for (const auto& way : ways) {
        // Each round normally ends in Browse after a save, so F6 is needed to edit again.
        if (f->state() == ui::FormState::Browse)
            drive.key(*f, Qt::Key_F6);
        ASSERT_EQ(f->state(), ui::FormState::Edit) << way.name;
        drive.click(*f, "kl_naam");
        f->naamChanged = 0;
        // The number makes each round's name new, from "Apotheek Peeters 1" to "Apotheek Peeters
        // 7". The same text twice would be no change, and the stored name wouldn't show which
        // round wrote it.
        const QString typed = QStringLiteral("Apotheek Peeters %1").arg(++n);
        drive.type(*f, typed);
        way.leave();
        // Left without saving: the toolbar's save stores the field without a second change.
        if (f->state() == ui::FormState::Edit)
            clickButton(NavAction::Save);
        EXPECT_EQ(f->state(), ui::FormState::Browse) << way.name;
        EXPECT_EQ(f->naamChanged, 1) << way.name;
        EXPECT_EQ(stored("00000103"), typed) << way.name;
    }
}

TEST_F(ShellTest, MenuKeysComeFirstWhileEnabledAndReachTheFormWhileDisabled)
{
    QMenu* bestand = window->addMenu(QStringLiteral("B&estand"));
    window->addNavEntry(bestand, QStringLiteral("&Nieuw Record"), NavAction::New, Qt::Key_F5);
    window->addNavEntry(bestand, QStringLiteral("&Bewaar Record"), NavAction::Save, Qt::Key_PageDown);
    KlantForm* f = open();
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(f->state(), ui::FormState::NewKey);
    // The new record was started, yet the form saw no F5: the menu entry handled the key.
    EXPECT_TRUE(f->keysSeen.empty());
    drive.type(*f, "00000104");
    // Enter accepts the new code and puts the form in Edit with the cursor in Naam, so the name
    // can be typed without a click.
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    drive.type(*f, QStringLiteral("Drukkerij Claes"));
    // New is off while editing: F5 goes on to the form, which leaves it alone.
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(f->keysSeen, std::vector<int>({Qt::Key_F5}));
    EXPECT_EQ(f->state(), ui::FormState::Edit);
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(stored("00000104"), QStringLiteral("Drukkerij Claes"));
}

TEST_F(ShellTest, TheActionMenuOffersWhatTheStateAllows)
{
    KlantForm* f = open();
    const QStringList browsing = {"Wijzigen", "-", "Toevoegen", "Schrappen", "Opzoeken", "Afdrukken", "-", "Afsluiten"};
    // A dash stands for a separator. Afdrukken is listed although it is disabled, so the list
    // alone doesn't tell what can be chosen.
    EXPECT_EQ(f->actions().listed(), browsing);
    EXPECT_EQ(f->actions().button()->text(), QStringLiteral("Acties"));
    auto menu = f->actions().build();
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String("Afdrukken"))
            EXPECT_FALSE(a->isEnabled()); // the print form is not there yet
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String("Wijzigen"))
            a->trigger();
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    // The list is worked out again from the new state; the menu built above was made while
    // browsing.
    EXPECT_EQ(f->actions().listed(), QStringList({"Bewaren"}));
}

TEST_F(ShellTest, AFormWithoutALookupOffersNoFinding)
{
    KlantForm* f = open(false);
    // The menu leaves the entry out, while the toolbar keeps its button and disables it.
    EXPECT_FALSE(f->actions().listed().contains(QStringLiteral("Opzoeken")));
    EXPECT_FALSE(window->toolbar()->action(NavAction::Locate)->isEnabled());
    EXPECT_TRUE(window->toolbar()->action(NavAction::New)->isEnabled());
}

TEST_F(ShellTest, ActionsFollowTheLanguageAndRefusalsComeFromTheOperation)
{
    // Language and rights must be set before the form opens, since it keeps what it found then.
    session::app().language = QStringLiteral("E");
    session::app().rightsOf = [](const QString&) {
        session::FormRights r;
        r.add = false;
        return std::optional<session::FormRights>(r);
    };
    KlantForm* f = open();
    // Put back at once because the application object outlives this test. The form still shows
    // English texts and still refuses to add.
    session::app().language = QStringLiteral("N");
    session::app().rightsOf = nullptr;
    EXPECT_EQ(f->actions().button()->text(), QStringLiteral("Actions"));
    EXPECT_EQ(f->actions().listed(), QStringList({"Edit", "-", "Add", "Delete", "Search", "Print", "-", "Close"}));
    auto menu = f->actions().build();
    // Add is listed and can be triggered without the right; the refusal comes only when it is
    // carried out.
    drive.expectMessage("Geen rechten");
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String("Add"))
            a->trigger();
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    drive.verifyMessages();
}

TEST_F(ShellTest, LineCommandsWorkOnlyWhileTheRecordIsEdited)
{
    KlantForm* f = open();
    Lines lines;
    f->pageControl = &lines;
    const std::vector<NavAction> all
        = {NavAction::LineNew, NavAction::LineInsert, NavAction::LineDelete, NavAction::LineSave,
           NavAction::LineUp,  NavAction::LineDown,   NavAction::LineReenter};
    for (NavAction a : all)
        EXPECT_FALSE(f->navState()[a]);
    // Called directly, without a button that could be disabled, so perform itself must refuse
    // while browsing.
    f->perform(NavAction::LineNew);
    EXPECT_EQ(lines.added, 0);

    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    std::vector<NavAction> on;
    for (NavAction a : all)
        if (f->navState()[a])
            on.push_back(a);
    // LineInsert and LineUp are missing because the detail lines refuse them.
    EXPECT_EQ(on,
              std::vector<NavAction>({NavAction::LineNew, NavAction::LineDelete, NavAction::LineSave,
                                      NavAction::LineDown, NavAction::LineReenter}));
    f->perform(NavAction::LineNew);
    EXPECT_EQ(lines.added, 1);
    // Filtering switches the line commands off even in Edit, so the count stays at 1.
    f->setFilter = true;
    EXPECT_FALSE(f->navState()[NavAction::LineNew]);
    f->perform(NavAction::LineNew);
    EXPECT_EQ(lines.added, 1);
    f->setFilter = false;
    // The form outlives the local lines object and must not keep a pointer to it.
    f->pageControl = nullptr;
    drive.key(*f, Qt::Key_PageDown);
}

// Not a check: renders the main window with a form to a picture for a person to look at.
//   ORV_SCREENSHOT=/tmp/shot ./test_framework --gtest_filter='*Picture*' [-platform xcb]
TEST_F(ShellTest, Picture)
{
    // The value is a path prefix: /tmp/shot gives /tmp/shot-browse.png and so on.
    const QByteArray out = qgetenv("ORV_SCREENSHOT");
    if (out.isEmpty())
        GTEST_SKIP();
    ui::theme::apply(*qApp);
    QMenu* bestand = window->addMenu(QStringLiteral("B&estand"));
    window->addNavEntry(bestand, QStringLiteral("&Nieuw Record"), NavAction::New, Qt::Key_F5);
    window->addMenu(QStringLiteral("&Beheer"));
    window->addMenu(QStringLiteral("&Detail"));
    window->resize(1366, 768);
    window->showMaximized();
    Driver::settle();
    KlantForm* f = open();
    Driver::settle();
    window->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("-browse.png"));
    drive.key(*f, Qt::Key_F6);
    drive.click(*f, "kl_naam");
    Driver::settle();
    window->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("-edit.png"));
    f->actions().popup();
    Driver::settle();
    // An open popup is a window of its own and is missing from a grab of the main window, so the
    // whole screen is taken.
    if (QScreen* s = QGuiApplication::primaryScreen())
        s->grabWindow(0).save(QString::fromLocal8Bit(out) + QStringLiteral("-screen.png"));
    // An open popup would take the keys meant for the form.
    if (auto* m = QApplication::activePopupWidget())
        m->close();
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    f->actions().popup();
    Driver::settle();
    if (auto* m = QApplication::activePopupWidget()) {
        m->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("-menu.png"));
        m->close();
    }
    ui::MessageBox box({QStringLiteral("Wilt u zeker dit record schrappen ? De gegevens van de klant en zijn historiek "
                                       "gaan verloren."),
                        ui::MessageType::YesNo,
                        {}});
    box.adjustSize();
    box.show();
    Driver::settle();
    box.grab().save(QString::fromLocal8Bit(out) + QStringLiteral("-message.png"));
    box.hide();
    std::vector<std::unique_ptr<ui::FormWindow>> dialogs;
    dialogs.push_back(std::make_unique<ui::InputBox>());
    dialogs.push_back(std::make_unique<ui::CalendarDialog>());
    dialogs.push_back(std::make_unique<ui::LayoutChoice>());
    dialogs.push_back(std::make_unique<ui::AboutBox>());
    dialogs.push_back(std::make_unique<ui::FileNameDialog>());
    dialogs.push_back(std::make_unique<ui::DeletePicker>(
        QStringList {"Code", "Naam"},
        std::vector<QStringList> {{"00000101", "Bakkerij Janssens"}, {"00000101", "Bakkerij Janssens (dubbel)"}}));
    // The form's name is part of the file name, so two dialogs with the same name would overwrite
    // each other's picture.
    for (auto& d : dialogs) {
        d->start();
        d->show();
        Driver::settle();
        d->grab().save(QString::fromLocal8Bit(out) + QLatin1Char('-') + d->name() + QStringLiteral(".png"));
        d->hide();
    }
}

} // namespace
