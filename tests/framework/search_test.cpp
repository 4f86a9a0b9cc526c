// Finding the record to show: search-by-example, the filter form, the lookup and direct search.
#include "driver.h"

#include "framework/dataform.h"
#include "framework/directsearch.h"
#include "framework/keyinput.h"
#include "framework/searchbyexample.h"
#include "platform/data/session.h"
#include "session/app.h"

#include <QLabel>
#include <QTemporaryDir>

using namespace orv;
using namespace orv::framework;
using namespace orv::ui::layout;
using orv::test::Driver;

namespace {

// Code is unique and name is not. The fixture's three records sort alike on both tags, so a test
// that must tell the two orders apart has to add a record of its own.
struct Item : data::TableDef {
    Item() : TableDef("tst_item", "Items") { }
    data::TextField code = text("it_cod", 6, "Code");
    data::TextField naam = text("it_naam", 30, "Naam");
    data::TextField oms = text("it_oms", 30, "Omschrijving");
    data::NumField bedrag = number("it_bedrag", 10, 2, "Bedrag");
    data::DateField datum = date("it_datum", "Datum");
    data::BoolField actief = logical("it_actief", "Actief");
    data::Tag byCode = uniqueTag("it_cod", {code});
    data::Tag byNaam = tag("it_naam", {naam});
};

// The static is built at the first call, and form, dictionary and records then share that one
// definition with its fields and tags.
const Item& item()
{
    static const Item t;
    return t;
}

class ItemForm : public DataForm {
public:
    explicit ItemForm(bool formfield = true) : DataForm(QStringLiteral("items"), item(), item().byCode, formfield)
    {
        setCaption(QStringLiteral("Items"));
        lookupForm = QStringLiteral("tst_opz");
        // The name is mandatory and has a change hook so that tests can see both set aside during
        // a search: it may stay empty there, and typing in it leaves the counter alone.
        build(Form {
            {"Code", key(item().code)},
            {"Naam", ui::text(item().naam).mandatory().onChange([this] { ++changes; })},
            {"Omschrijving", ui::text(item().oms)},
            {"Bedrag", ui::number(item().bedrag)},
            {"Datum", ui::date(item().datum)},
            {"", ui::check(item().actief, QStringLiteral("Actief"))},
        });
        // The fill equals the width of it_cod, so a typed 123 is sought as 000123.
        keyInput()->zeroFill = 6;
        searchByExample().nvexportfilter = [this](const QString& f) { exported = f; };
    }
    int changes = 0;
    QString exported;
};

// A stand-in for a lookup or filter form: it records what it was opened with and answers.
struct Stub {
    // One entry is added per opening, holding the parameters the form was given. Answers are used
    // up from the front, one per opening.
    std::vector<std::vector<Value>> calls;
    std::deque<Value> answers;
};

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so no test works without
        // its database.
        ASSERT_TRUE(dir.isValid());
        dict.add(item());
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), dict);
        // The table is in the dictionary and the database is updated from it before the first
        // record is appended.
        db->updateAll();
        session::app().setDatabase(db);
        data::DataSession s(db);
        auto& a = s.select(item());
        // The gaps between the codes matter: 000150 lies between Bert and Carla and 000009 before
        // Anna, which gives the tests keys that do not exist.
        for (auto [c, n] : {std::pair {"000010", "Anna"}, {"000123", "Bert"}, {"000200", "Carla"}}) {
            data::Record r(item());
            r.set(item().code, QString::fromLatin1(c));
            r.set(item().naam, QString::fromLatin1(n));
            a.appendRecord(r);
        }
        for (const char* name : {"tst_opz", "tst_opzfilt", "tst_filt", "tst_zoek"})
            ui::FormRegistry::instance().add(QString::fromLatin1(name),
                                             [] { return std::make_unique<ui::FormWindow>(QStringLiteral("stub")); });
        // This handler stands in for the user in every modal form: it records the parameters, sets
        // the result and closes. Indexing the map creates the entry for the opened name, so a
        // missing entry shows that the form was not opened.
        ui::setModalHandler([this](ui::FormWindow& f) {
            // The stub forms share one name; the registry's name is what the caller opened.
            Stub& s = stubs[opened];
            s.calls.push_back(f.parameters);
            // With no answer left, the result is an empty string, which the form under test takes
            // as nothing chosen.
            f.result = s.answers.empty() ? Value(QString()) : s.answers.front();
            if (!s.answers.empty())
                s.answers.pop_front();
            f.requestClose();
        });
    }
    // The handler captures this fixture, so it has to be gone before the fixture is destroyed.
    void TearDown() override
    {
        ui::setModalHandler({});
        session::app().closeDatabase();
    }

    std::unique_ptr<ItemForm> open(bool formfield = true)
    {
        auto f = std::make_unique<ItemForm>(formfield);
        EXPECT_TRUE(f->start());
        Driver::activate(*f);
        return f;
    }

    // Which stub the next modal form is: the tests say it before the key that opens it.
    void next(const char* name) { opened = QString::fromLatin1(name); }

    // Members are destroyed in reverse order, so db gives up its hold on the database before the
    // directory with the file is removed.
    QTemporaryDir dir;
    data::Dictionary dict;
    std::shared_ptr<data::Database> db;
    Driver drive;
    std::map<QString, Stub> stubs;
    // The default is the lookupForm of ItemForm, so a test that opens nothing but the lookup need
    // not call next().
    QString opened = QStringLiteral("tst_opz");
};

TEST_F(SearchTest, TypedValuesAndCompareMarksBecomeAFilterOfLiterals)
{
    auto f = open();
    f->perform(ui::NavAction::Filter);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    ASSERT_TRUE(f->setFilter);
    EXPECT_EQ(drive.text(*f, "it_naam"), QString()); // the fields are blank
    EXPECT_EQ(drive.focused(*f), QStringLiteral("it_naam"));
    // The text is made upper case, its double quotes are doubled and it is wrapped in stars: jan
    // "de" o' becomes "*JAN ""DE"" O'*". The single quote needs no doubling inside double quotes.
    drive.type(*f, QStringLiteral("jan \"de\" o'"));
    drive.key(*f, Qt::Key_Tab);
    drive.key(*f, Qt::Key_L, Qt::ControlModifier); // empty, whatever is typed
    drive.key(*f, Qt::Key_Tab);
    // The mark turns the comparison into >=, and 12,5 with its decimal comma is written as
    // 12.5000.
    drive.key(*f, Qt::Key_P, Qt::ControlModifier); // from
    drive.type(*f, "12,5");
    drive.key(*f, Qt::Key_Tab);
    // The day comes first in the box, while the literal is in year-month-day order: {^1926-03-01}.
    drive.type(*f, "01/03/1926");
    drive.key(*f, Qt::Key_Tab);
    drive.key(*f, Qt::Key_Space);
    EXPECT_EQ(f->changes, 0); // search values run no change hook
    // The lookup opens while Page Down is being handled, so its answer must be ready beforehand.
    stubs["tst_opz"].answers = {Value("000123")};
    drive.key(*f, Qt::Key_PageDown);

    ASSERT_EQ(stubs["tst_opz"].calls.size(), 1U);
    const auto& args = stubs["tst_opz"].calls[0];
    // This guards the indexing of args below: reading past the end of a vector is undefined, so
    // the test has to stop here if the list is short.
    ASSERT_GE(args.size(), 6U);
    EXPECT_EQ(args[5].text(),
              QStringLiteral("like(\"*JAN \"\"DE\"\" O'*\", upper(alltrim(it_naam))) AND empty(it_oms)"
                             " AND it_bedrag >= 12.5000 AND it_datum = {^1926-03-01} AND it_actief"));
    EXPECT_TRUE(args[3].logical()); // the group is to be chosen first
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_FALSE(f->setFilter);
    EXPECT_EQ(drive.text(*f, "it_naam"), QStringLiteral("Bert"));

    // The hooks are back: a real edit runs the change hook.
    drive.key(*f, Qt::Key_F6);
    drive.type(*f, QStringLiteral("Berta"));
    drive.key(*f, Qt::Key_PageDown);
    // The count was still 0 after all the typing in the search, so this 1 comes from the edit
    // alone.
    EXPECT_EQ(f->changes, 1);
}

TEST_F(SearchTest, SearchWithoutValuesListsAllAndEscapeSearchesNothing)
{
    auto f = open();
    struct Case {
        const char* name;
        // Each step types into the search that the loop has just opened; it captures f by
        // reference and so works on the same form throughout.
        std::function<void()> mark;
        const char* filter;
    };
    const std::vector<Case> cases = {
        {"nothing typed", [] {}, ".T."},
        {"below", [&] { drive.key(*f, Qt::Key_M, Qt::ControlModifier), drive.type(*f, "b"); },
         "upper(alltrim(it_naam)) < \"B\""},
        {"mark taken back",
         [&] {
             // The second key cancels the first, so "b" is again sought anywhere in the name. With
             // a mark, as in the case above, the whole value is compared and gets no stars.
             drive.key(*f, Qt::Key_P, Qt::ControlModifier), drive.key(*f, Qt::Key_G, Qt::ControlModifier);
             drive.type(*f, "b");
         },
         "like(\"*B*\", upper(alltrim(it_naam)))"},
    };
    for (const auto& c : cases) {
        // Clearing per case makes the call count of 1 below apply to this case and removes any
        // leftover answer.
        stubs.clear();
        drive.key(*f, Qt::Key_F2, Qt::ControlModifier); // no filter form: search-by-example
        ASSERT_TRUE(f->setFilter) << c.name;
        c.mark();
        drive.key(*f, Qt::Key_PageDown);
        ASSERT_EQ(stubs["tst_opz"].calls.size(), 1U) << c.name;
        EXPECT_EQ(stubs["tst_opz"].calls[0][5].text(), QString::fromLatin1(c.filter)) << c.name;
        // No answer was set, so the lookup returned an empty string and the form reports the
        // search as cancelled.
        EXPECT_TRUE(f->canceled) << c.name;
    }
    stubs.clear();
    f->perform(ui::NavAction::Filter);
    drive.type(*f, "x");
    // No message is announced to the driver, in contrast with Escape on a new record, where a
    // question has to be answered.
    drive.key(*f, Qt::Key_Escape); // no question, no lookup
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_TRUE(stubs.empty());
    // Carla is the record the form opened on, so the typed "x" has left no trace in the box.
    EXPECT_EQ(drive.text(*f, "it_naam"), QStringLiteral("Carla"));
}

TEST_F(SearchTest, TheSearchEndsInAPrintOrAnExportWhenTheFormAllowsIt)
{
    auto f = open();
    f->printForm = QStringLiteral("tst_print");
    f->searchByExample().allowPrintFilter = f->searchByExample().allowExportFilter = true;
    // The marker differs from an empty filter, so a print form that is not made at all shows up as
    // a failure of its own.
    QString printed = QStringLiteral("<not opened>");
    std::vector<Value> printArgs;
    // The filter is read inside the factory, which proves that it is already in place when the
    // print form is being created.
    ui::FormRegistry::instance().add(QStringLiteral("tst_print"), [&] {
        printed = session::app().printFilter;
        return std::make_unique<ui::FormWindow>(QStringLiteral("tst_print"));
    });
    f->nvsearch();
    drive.type(*f, "carla");
    // The argument picks the ending: 2 opens the print form with the filter, and 3 further on
    // hands the filter to the nvexportfilter hook.
    f->nvsavefilter(2);
    EXPECT_EQ(printed, QStringLiteral("like(\"*CARLA*\", upper(alltrim(it_naam)))"));
    // The print form stays open after the call, so it is looked up by name and closed here before
    // the item form is used again.
    if (auto* p = ui::FormRegistry::instance().find(QStringLiteral("tst_print"))) {
        EXPECT_TRUE(p->parameters.empty()); // the filter, not a key
        p->requestClose();
    }
    // Another window has been opened meanwhile, so the item form is made active again before keys
    // are sent to it.
    Driver::activate(*f);
    f->nvsearch();
    drive.type(*f, "anna");
    f->nvsavefilter(3);
    EXPECT_EQ(f->exported, QStringLiteral("like(\"*ANNA*\", upper(alltrim(it_naam)))"));
    EXPECT_EQ(f->state(), ui::FormState::Browse);
}

TEST_F(SearchTest, OpenedWithMinusOneAModalFormSearchesAndHandsBackTheKey)
{
    // The form is built by hand and not through open(), because its parameters must be set before
    // start(), which goes straight into the search.
    ItemForm f;
    f.parameters = {Value("-1"), Value(true)};
    ASSERT_TRUE(f.start());
    Driver::activate(f);
    EXPECT_TRUE(f.setFilter);
    drive.type(f, "ann");
    stubs["tst_opz"].answers = {Value("000010")};
    // The lookup's choice is not shown in the form but becomes its own result, and the form
    // closes.
    drive.key(f, Qt::Key_PageDown);
    EXPECT_TRUE(f.closed());
    EXPECT_EQ(f.result.text(), QStringLiteral("000010"));
}

TEST_F(SearchTest, TheFilterFormNarrowsTheLookupAndItsCancelSearchesNothing)
{
    auto f = open();
    f->filterForm = QStringLiteral("tst_filt");
    f->filterLookupForm = QStringLiteral("tst_opzfilt");
    next("tst_filt");
    // "EXIT" is the filter form's answer for a cancel; it is not taken as a filter expression.
    stubs["tst_filt"].answers = {Value("EXIT")};
    // The same key starts a search-by-example when filterForm is empty; with one set, that form
    // opens instead.
    drive.key(*f, Qt::Key_F2, Qt::ControlModifier);
    // count() is used because stubs["tst_opzfilt"] would itself create the entry being tested for.
    EXPECT_EQ(stubs.count("tst_opzfilt"), 0U);
    EXPECT_FALSE(f->setFilter);

    // The filter form hands its expression to the lookup meant for filters.
    stubs["tst_filt"].answers = {Value("upper(it_naam) = \"C\" ")};
    // One key press opens both forms in turn, which leaves the test no moment to call next() in
    // between. The handler therefore switches the name itself after the first form.
    ui::setModalHandler([this](ui::FormWindow& w) {
        // The filter form first, then the lookup.
        Stub& s = stubs[opened];
        s.calls.push_back(w.parameters);
        w.result = s.answers.empty() ? Value(QString()) : s.answers.front();
        if (!s.answers.empty())
            s.answers.pop_front();
        opened = QStringLiteral("tst_opzfilt");
        w.requestClose();
    });
    stubs["tst_opzfilt"].answers = {Value("000200")};
    // The form opened on Carla, so it is moved away first; otherwise her name at the end would
    // prove nothing.
    drive.key(*f, Qt::Key_Home, Qt::ControlModifier);
    drive.key(*f, Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(stubs["tst_opzfilt"].calls.size(), 1U);
    EXPECT_EQ(stubs["tst_opzfilt"].calls[0][5].text(), QStringLiteral("upper(it_naam) = \"C\" "));
    EXPECT_EQ(drive.text(*f, "it_naam"), QStringLiteral("Carla"));

    // A filter form that refuses to open counts as cancelled.
    ui::FormRegistry::instance().add(QStringLiteral("tst_filt"), [] {
        struct Refusing : ui::FormWindow {
            Refusing() : FormWindow(QStringLiteral("stub")) { }
            // A false from init() keeps the window from opening, so the modal handler is not
            // reached and stubs stays empty.
            bool init() override { return false; }
        };
        return std::make_unique<Refusing>();
    });
    stubs.clear();
    next("tst_filt");
    drive.key(*f, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_TRUE(stubs.empty());
    EXPECT_EQ(f->state(), ui::FormState::Browse);
}

TEST_F(SearchTest, DirectSearchSeeksTheTypedKeyZeroFilled)
{
    auto f = open();
    f->directSearch();
    // Starting from the first record makes Bert below the result of the seek and not of where the
    // form happened to stand.
    drive.key(*f, Qt::Key_Home, Qt::ControlModifier);
    drive.key(*f, Qt::Key_1);
    drive.key(*f, Qt::Key_2);
    drive.key(*f, Qt::Key_4);
    EXPECT_EQ(f->caption(), QStringLiteral("Items(124)"));
    // Backspace takes the 4 off 124 and the 3 makes it 123, which is filled to 000123 on Return.
    drive.key(*f, Qt::Key_Backspace);
    drive.key(*f, Qt::Key_3);
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(drive.text(*f, "it_naam"), QStringLiteral("Bert"));
    EXPECT_EQ(f->caption(), QStringLiteral("Items"));
    EXPECT_EQ(f->directSearch().text(), QString());

    // 9 becomes 000009, and although 000010 follows it, nothing is shown in its place: direct
    // search wants an exact hit. The record on screen stays.
    drive.key(*f, Qt::Key_9);
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(f->caption(), QStringLiteral("Items(record niet gevonden)"));
    EXPECT_EQ(drive.text(*f, "it_naam"), QStringLiteral("Bert"));
    drive.key(*f, Qt::Key_Right, Qt::ControlModifier); // any record change restores the caption
    EXPECT_EQ(f->caption(), QStringLiteral("Items"));

    // Without a hit the search form gets the text; its choice is shown.
    f->directSearch().searchForm = QStringLiteral("tst_zoek");
    next("tst_zoek");
    stubs["tst_zoek"].answers = {Value("000010")};
    // Shift gives a capital A, so the text is "An". It is handed to the search form as typed,
    // without zeros or a change of case.
    drive.key(*f, Qt::Key_A, Qt::ShiftModifier);
    drive.key(*f, Qt::Key_N);
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(stubs["tst_zoek"].calls.size(), 1U);
    EXPECT_EQ(stubs["tst_zoek"].calls[0][0].text(), QStringLiteral("An"));
    EXPECT_EQ(drive.text(*f, "it_naam"), QStringLiteral("Anna"));
    EXPECT_EQ(f->caption(), QStringLiteral("Items"));
}

TEST_F(SearchTest, LocateTakesTheLookupsOrderAndShowsTheNearestKeyWhenTheChosenOneIsGone)
{
    auto f = open();
    stubs["tst_opz"].answers = {Value("000150")};
    // The order is kept in the shared application object, so a value from an earlier search is
    // wiped first.
    session::app().searchOrder.clear();
    // This handler acts like a lookup in which the user changed the order: it leaves the new order
    // in the session and returns a key that is not in the table.
    ui::setModalHandler([this](ui::FormWindow& w) {
        stubs["tst_opz"].calls.push_back(w.parameters);
        session::app().searchOrder = QStringLiteral("it_naam");
        w.result = Value("000150");
        w.requestClose();
    });
    drive.key(*f, Qt::Key_F2);
    EXPECT_EQ(drive.text(*f, "it_naam"), QStringLiteral("Carla")); // 000150 is gone: the next key
    // The form goes on moving by name, although the missing key was resolved by code: after 000150
    // comes 000200.
    EXPECT_EQ(f->navIndex, item().byNaam.index);
    ASSERT_EQ(stubs["tst_opz"].calls.size(), 1U);
    // Locate passes an empty first parameter and .T. as the fifth, while a search-by-example puts
    // its filter in the sixth.
    EXPECT_EQ(stubs["tst_opz"].calls[0][0].text(), QString());
    EXPECT_EQ(stubs["tst_opz"].calls[0][4].text(), QStringLiteral(".T."));
    // A chosen key counts as a choice even when its record no longer exists; an empty result is
    // what sets canceled.
    EXPECT_FALSE(f->canceled);
}

// Which controls a form shows while a new key is typed, and which take criteria in a search by example: the
// text boxes bound to the form's record whatever their state; a box on another table, an edit box off the
// record, and the key input take none.
class MixedForm : public DataForm {
public:
    MixedForm() : DataForm(QStringLiteral("mixed"), item(), item().byCode, true)
    {
        // The read-only box shows that a search opens boxes which are closed otherwise. The two
        // boxes on the other table are editable in every state, yet have to close during a search
        // because they are not on the form's record.
        build(Form {
            {"Code", key(item().code)},
            {"Naam", ui::text(item().naam)},
            {"Omschrijving", ui::text(item().oms).readOnly()},
            {"Elders", ui::text(other.oms).editWhen(ui::EditWhen::Always)},
            {"Memo", ui::memo(other.naam).editWhen(ui::EditWhen::Always)},
            {"", ui::label(QStringLiteral("Toelichting"))},
        });
    }
    // Though declared below the constructor, this member is ready when the constructor body runs,
    // so build() can use its fields. The base class is constructed earlier still and is given
    // item() alone.
    struct Other : data::TableDef {
        Other() : TableDef("tst_ander", "Ander") { }
        data::TextField naam = text("an_naam", 30, "Naam");
        data::TextField oms = text("an_oms", 30, "Omschrijving");
    } other;
};

TEST_F(SearchTest, StatusThreeShowsTheKeyAndSearchOpensTheRecordsTextBoxes)
{
    MixedForm f;
    ASSERT_TRUE(f.start());
    Driver::activate(f);
    // Controls are found by field name and loose labels by "lbl" plus their text in lower case.
    // The label beside a box is "lbl" plus the field name.
    const auto open = [&f](const char* c) { return f.control(QString::fromLatin1(c))->editable(); };
    const auto visible = [&f](const char* c) { return f.control(QString::fromLatin1(c))->widget()->isVisible(); };
    drive.key(f, Qt::Key_F5); // new: the key is typed
    ASSERT_EQ(f.state(), ui::FormState::NewKey);
    EXPECT_FALSE(visible("it_naam"));
    EXPECT_FALSE(f.findChild<QLabel*>(QStringLiteral("lblit_naam"))->isVisible()); // its label goes with it
    EXPECT_TRUE(visible("an_oms")); // a box of every state
    EXPECT_TRUE(visible("lbltoelichting")); // labels have no state
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(f, Qt::Key_Escape);
    drive.verifyMessages();
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_TRUE(visible("it_naam"));
    EXPECT_TRUE(f.findChild<QLabel*>(QStringLiteral("lblit_naam"))->isVisible());

    f.perform(ui::NavAction::Filter);
    ASSERT_TRUE(f.setFilter);
    // The key box takes no criterion, even though it is bound to the form's own record.
    EXPECT_FALSE(open("it_cod"));
    EXPECT_TRUE(open("it_naam"));
    EXPECT_TRUE(open("it_oms")); // never editable otherwise, yet it takes a criterion
    EXPECT_FALSE(open("an_oms"));
    EXPECT_FALSE(open("an_naam"));
    drive.key(f, Qt::Key_Escape);
    EXPECT_FALSE(f.setFilter);
    EXPECT_FALSE(open("it_oms"));
    // Leaving the search restores each box to its own rule: the read-only one is closed again and
    // the one for every state is open again.
    EXPECT_TRUE(open("an_oms"));
}

} // namespace

// A search by example starts from empty boxes, the one that has the focus too: the record shown is no
// criterion.
TEST_F(SearchTest, TheSearchStartsFromEmptyBoxesAlsoTheFocusedOne)
{
    auto f = open();
    ASSERT_EQ(drive.text(*f, "it_naam"), QStringLiteral("Carla"));
    // Each box has the focus once when the search starts, since a focused box could hold on to the
    // text being shown.
    for (const char* focused : {"it_naam", "it_oms"}) {
        f->control(QString::fromLatin1(focused))->focusWidget()->setFocus(Qt::MouseFocusReason);
        f->perform(ui::NavAction::Filter);
        ASSERT_TRUE(f->setFilter) << focused;
        for (const char* box : {"it_naam", "it_oms"})
            EXPECT_EQ(drive.text(*f, box).trimmed(), QString()) << focused << " " << box;
        // Choosing 000200 brings Carla back on screen, so the second pass starts from filled boxes
        // too.
        stubs["tst_opz"].answers = {Value("000200")};
        drive.key(*f, Qt::Key_PageDown);
        ASSERT_EQ(stubs["tst_opz"].calls.size(), 1U) << focused;
        // A value left over from the record would appear here as a like(...) term.
        EXPECT_EQ(stubs["tst_opz"].calls[0][5].text(), QStringLiteral(".T.")) << focused;
        stubs.clear();
    }
}

// After a lookup that hands back another order, the ends of the browse are those of that order: the first
// name has no record before it, whatever its code.
TEST_F(SearchTest, AfterALookupTheEndsAreThoseOfTheOrderTheFormMovesIn)
{
    {
        // The inner block ends this session, with Aaron appended, before the form is opened.
        data::DataSession s(db);
        data::Record r(item());
        r.set(item().code, QStringLiteral("000300"));
        r.set(item().naam, QStringLiteral("Aaron")); // first by name, last by code
        s.select(item()).appendRecord(r);
    }
    auto f = open();
    // By name the records run Aaron, Anna, Bert, Carla; by code Aaron, with 000300, comes last.
    // The two orders thus put him at opposite ends.
    ui::setModalHandler([](ui::FormWindow& w) {
        session::app().searchOrder = QStringLiteral("it_naam");
        w.result = Value("000300");
        w.requestClose();
    });
    drive.key(*f, Qt::Key_F2);
    ASSERT_EQ(drive.text(*f, "it_naam"), QStringLiteral("Aaron"));
    // Judged by code, both answers would be reversed: three records come before 000300 and none
    // after it.
    EXPECT_FALSE(f->navState()[ui::NavAction::Previous]);
    EXPECT_TRUE(f->navState()[ui::NavAction::Next]);
    f->perform(ui::NavAction::Next);
    EXPECT_EQ(drive.text(*f, "it_naam"), QStringLiteral("Anna"));
    EXPECT_TRUE(f->navState()[ui::NavAction::Previous]);
    // Carla is last by name (and 000300 comes after her by code).
    f->perform(ui::NavAction::Last);
    EXPECT_EQ(drive.text(*f, "it_naam"), QStringLiteral("Carla"));
    EXPECT_FALSE(f->navState()[ui::NavAction::Next]);
}

namespace {

// Documents keyed by their kind and a number of eight digits, as invoices and credit notes are.
struct Doc : data::TableDef {
    // The table has no tag on the number alone, so a document is found through its kind and number
    // together.
    Doc() : TableDef("tst_stuk", "Stukken") { }
    data::TextField soort = text("st_soort", 1, "Soort");
    data::TextField nr = text("st_nr", 8, "Nummer");
    data::TextField naam = text("st_naam", 30, "Naam");
    // Uniqueness covers the pair, so an F and a K may both have number 00000012, as the test below
    // sets up.
    data::Tag code = uniqueTag("st_code", {soort, nr});
};

const Doc& doc()
{
    static const Doc t;
    return t;
}

class DocForm : public DataForm {
public:
    DocForm() : DataForm(QStringLiteral("stukken"), doc(), doc().code, true)
    {
        setCaption(QStringLiteral("Stukken"));
        // The layout has a box for the number alone; the kind is not typed but supplied by
        // tableGroep.
        build(Form {{"Nummer", key(doc().nr)}, {"Naam", ui::text(doc().naam)}});
        keyInput()->zeroFill = 8;
        // The kind goes in front of the filled number, so a typed 12 is sought as F followed by
        // 00000012.
        keyInput()->tableGroep = [] { return QStringLiteral("F"); };
        // The browse is limited to the same kind as the key, so moving through the records does
        // not reach a K document.
        filter = QStringLiteral("st_soort = 'F'");
    }
};

// A number typed while browsing is filled to the number's own width and sought after the kind, also when the
// key has no numbering series.
TEST_F(SearchTest, ANumberTypedWhileBrowsingIsFilledToItsWidthAfterTheKind)
{
    // SetUp() knows nothing of this table, so it is added to the dictionary and the database is
    // updated again before records go in.
    dict.add(doc());
    db->updateAll();
    {
        data::DataSession s(db);
        // The K document has the same number as the second F one, so a seek that ignored the kind
        // could end on Kredietnota.
        for (auto [kind, nr, naam] : {std::tuple {"F", "00000001", "Eerste"},
                                      {"F", "00000012", "Twaalfde"},
                                      {"K", "00000012", "Kredietnota"}}) {
            data::Record r(doc());
            r.set(doc().soort, QString::fromLatin1(kind));
            r.set(doc().nr, QString::fromLatin1(nr));
            r.set(doc().naam, QString::fromLatin1(naam));
            s.select(doc()).appendRecord(r);
        }
    }
    DocForm f;
    ASSERT_TRUE(f.start());
    Driver::activate(f);
    f.directSearch();
    drive.key(f, Qt::Key_Home, Qt::ControlModifier);
    // The form must stand on another record first, so that Twaalfde below can come from nothing
    // but the typed number.
    ASSERT_EQ(drive.text(f, "st_naam"), QStringLiteral("Eerste"));
    drive.key(f, Qt::Key_1);
    drive.key(f, Qt::Key_2);
    drive.key(f, Qt::Key_Return);
    EXPECT_EQ(drive.text(f, "st_naam"), QStringLiteral("Twaalfde"));
    // The number box shows the eight digits without the kind, which served for the seek alone.
    EXPECT_EQ(drive.text(f, "st_nr"), QStringLiteral("00000012"));
}

} // namespace
