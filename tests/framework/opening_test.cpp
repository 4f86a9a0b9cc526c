// A data form opened by another screen: modally to make one record or to hand back the key it shows, after its
// lookup; and the actions that come after a save or from the action menu: copy, print.
#include "driver.h"

#include "framework/actionmenu.h"
#include "framework/dataform.h"
#include "framework/keyinput.h"
#include "framework/printaftersave.h"
#include "framework/recordcopy.h"
#include "platform/data/session.h"
#include "session/app.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

using namespace orv;
using namespace orv::framework;
using namespace orv::ui::layout;
using orv::test::Driver;
using orv::test::ModalScript;

namespace {

// The article table of these tests. Its code is six characters wide, the width of numbers such as
// 000043 that the tests expect, and byCode lets a code occur only once.
struct Artikel : data::TableDef {
    Artikel() : TableDef("tst_oart", "Artikels") { }
    data::TextField code = text("oa_cod", 6, "Code");
    data::TextField oms = text("oa_oms", 30, "Omschrijving");
    data::TextField eenh = text("oa_eenh", 4, "Eenheid");
    data::Tag byCode = uniqueTag("oa_cod", {code});
};

// One instance, built on the first call, is shared by the dictionary, the forms and the tests, so
// they all refer to the same field objects.
const Artikel& art()
{
    static const Artikel a;
    return a;
}

// The form under test. The formfield flag chooses between its two bindings: true edits a record
// object, false works on the table row itself. Several tests expect different behaviour from the
// two.
class ArtikelForm : public DataForm {
public:
    explicit ArtikelForm(bool formfield) : DataForm(QStringLiteral("tst_oartikels"), art(), art().byCode, formfield)
    {
        setCaption(QStringLiteral("Artikels"));
        // Names the lookup that SetUp registers. With autoSearch on, it comes up before the form
        // itself.
        lookupForm = QStringLiteral("tst_oartopz");
        build(Form {
            {"Code", key(art().code).series(QStringLiteral("ART"))},
            {"Omschrijving", ui::text(art().oms)},
            {"Eenheid", ui::text(art().eenh)},
        });
        // These keys belong to the one test that makes a copy: it copies 000012 and gets 000043.
        // Another test that copies a different record would fail here.
        recordCopy().nvcopyView = [this](const QString& newKey) {
            EXPECT_EQ(recordCopy().selCopyFromKey, QStringLiteral("000012"));
            EXPECT_EQ(newKey, QStringLiteral("000043"));
            ++copiesSeen;
        };
    }
    // Expectations inside a hook that never runs cannot fail, so the test also checks this count.
    int copiesSeen = 0;
};

// A print form that only notes what it was opened with.
class PrintProbe : public ui::FormWindow {
public:
    // The log is not owned and has to outlive the probe; the fixture passes its own printed list.
    explicit PrintProbe(std::vector<std::vector<Value>>* log) : FormWindow(QStringLiteral("tst_oartprt")), log_(log) { }

protected:
    bool init() override
    {
        // Each opening adds one entry, and an opening without parameters adds an empty one, so the
        // size of the log counts the openings.
        log_->push_back(parameters);
        return false;
    }

private:
    std::vector<std::vector<Value>>* log_;
};

// Every test gets a new database file with three articles and a number series held in memory. The
// parameter is passed on to ArtikelForm as formfield.
class OpeningTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The table goes into the dictionary before the database is opened with it, so that
        // updateAll() can create it and the rows below can be appended.
        dict.add(art());
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), dict);
        db->updateAll();
        session::app().setDatabase(db);
        for (auto [c, o] : {std::pair {"000010", "Bout M8"}, {"000012", "Moer M8"}, {"000042", "Ring M8"}}) {
            data::DataSession s(db);
            data::Record r(art());
            r.set(art().code, QString::fromLatin1(c));
            r.set(art().oms, QString::fromLatin1(o));
            r.set(art().eenh, QStringLiteral("ST"));
            s.select(art()).appendRecord(r);
        }
        // Counts up first and then pads with zeros: with last at 42 and a width of 6 it returns
        // "000043".
        KeyInput::drawNumber = [this](const QString&, int width) {
            return QStringLiteral("%1").arg(++last, width, 10, QLatin1Char('0'));
        };
        // Only the number drawn last can go back. With last at 44, giving back 000044 makes it 43,
        // but giving back 000043 changes nothing.
        KeyInput::giveBackNumber = [this](const QString&, const QString& key) {
            if (key.toLongLong() == last)
                --last;
        };
        // The series goes on from the registered key: after 000050 the next number drawn is
        // 000051.
        KeyInput::registerNumber = [this](const QString&, const QString& key) { last = key.toLongLong(); };
        const bool formfield = GetParam();
        ui::FormRegistry::instance().add(QStringLiteral("tst_oartikels"),
                                         [formfield] { return std::make_unique<ArtikelForm>(formfield); });
        ui::FormRegistry::instance().add(QStringLiteral("tst_oartopz"), [] {
            return std::make_unique<ui::FormWindow>(QStringLiteral("tst_oartopz"));
        });
        // The registry outlives the fixture and this factory holds a pointer to it, so SetUp
        // registers it again for each test.
        ui::FormRegistry::instance().add(QStringLiteral("tst_oartprt"),
                                         [this] { return std::make_unique<PrintProbe>(&printed); });
    }
    void TearDown() override
    {
        // These hooks are static and their lambdas hold this fixture. Left set, they would point
        // to a destroyed object once the test is over.
        KeyInput::drawNumber = nullptr, KeyInput::giveBackNumber = nullptr, KeyInput::registerNumber = nullptr;
        // Set by the copy test only. It is cleared here so that its limited rights do not reach
        // the next test, even when that test stops halfway.
        session::app().rightsOf = nullptr;
        session::app().closeDatabase();
    }

    // The set function runs before start(), for settings that must be in place when the form
    // opens, such as copyTemplate. Without an argument it is empty and is skipped.
    std::unique_ptr<ArtikelForm> open(const std::function<void(ArtikelForm&)>& set = {})
    {
        auto f = std::make_unique<ArtikelForm>(GetParam());
        if (set)
            set(*f);
        EXPECT_TRUE(f->start());
        Driver::activate(*f);
        return f;
    }
    // Reads the rows through a session of its own in code order, so it shows what was saved and
    // not what a form still holds. A row reads "000010 Bout M8".
    QStringList stored()
    {
        data::DataSession s(db);
        auto& a = s.select(art());
        a.setOrder(art().byCode);
        QStringList out;
        for (a.goTop(); !a.eof(); a.skip())
            out << a[art().code] + QLatin1Char(' ') + a[art().oms];
        return out;
    }
    // A new record of the form: F5, the proposed number confirmed, a description, PgDn; the question asked
    // after the save answered Yes.
    void makeRecord(ui::FormWindow& f, const QString& oms, const char* thenAsked = nullptr)
    {
        // A form opened modally without a key already stands in NewKey, so F5 is pressed only from
        // Browse.
        if (f.state() == ui::FormState::Browse)
            drive.key(f, Qt::Key_F5);
        ASSERT_EQ(f.state(), ui::FormState::NewKey);
        // Only the table row binding asks whether an unknown code should be made. The answer has
        // to be lined up before Return, because the question comes while that key is handled.
        if (!GetParam())
            drive.expectMessage("Code bestaat niet", ui::AnswerYes);
        drive.key(f, Qt::Key_Return);
        ASSERT_EQ(f.state(), ui::FormState::Edit);
        drive.type(f, oms);
        if (thenAsked)
            drive.expectMessage(thenAsked, ui::AnswerYes);
        drive.key(f, Qt::Key_PageDown);
    }

    // Members are destroyed in reverse order, so the folder goes only after db, declared below it,
    // is released.
    QTemporaryDir dir;
    data::Dictionary dict;
    std::shared_ptr<data::Database> db;
    Driver drive;
    // The number drawn last. It starts at 42, the highest code SetUp stores, so the first new
    // record gets 000043.
    qint64 last = 42;
    std::vector<std::vector<Value>> printed;
};

TEST_P(OpeningTest, OpenedModallyWithoutAKeyItMakesOneRecordAndHandsBackItsKey)
{
    auto& forms = ui::FormRegistry::instance();
    {
        // openModal() returns only when the form has closed, so the script drives the form from
        // inside that call and must be made first.
        ModalScript script([&](ui::FormWindow& f) {
            EXPECT_EQ(f.state(), ui::FormState::NewKey);
            EXPECT_EQ(drive.text(f, "oa_cod"), QStringLiteral("000043"));
            makeRecord(f, QStringLiteral("Sluitring M8"));
        });
        // An empty key asks for a new record. The save closes the form, and the key of the record
        // made is the result.
        EXPECT_EQ(forms.openModal(QStringLiteral("tst_oartikels"), {Value(QString()), Value(true)}).text(),
                  QStringLiteral("000043"));
    }
    EXPECT_TRUE(stored().contains(QStringLiteral("000043 Sluitring M8")));
    EXPECT_FALSE(forms.isOpen(QStringLiteral("tst_oartikels")));

    // Undone: nothing made, the number goes back, and the caller gets no key.
    {
        ModalScript script([&](ui::FormWindow& f) {
            // The table row form first confirms its number and is undone from Edit; the record
            // object form is undone straight from NewKey.
            if (!GetParam()) {
                drive.expectMessage("Code bestaat niet", ui::AnswerYes);
                drive.key(f, Qt::Key_Return);
            }
            drive.expectMessage("ongedaan", ui::AnswerYes);
            drive.key(f, Qt::Key_Escape);
        });
        EXPECT_EQ(forms.openModal(QStringLiteral("tst_oartikels"), {Value(QString()), Value(true)}).text(), QString());
    }
    // Opening drew 44 and undoing gave it back, so last is 43 again. The four rows are the three
    // from SetUp and 000043.
    EXPECT_EQ(last, 43);
    EXPECT_EQ(stored().size(), 4);

    // Opened modally on a key: it hands back the key it shows when it closes.
    {
        ModalScript script([&](ui::FormWindow& f) {
            // One record back from 000042 is 000012, so the result shows that the key comes from
            // the record on screen and not from the parameter.
            drive.key(f, Qt::Key_Left, Qt::ControlModifier);
            static_cast<DataForm&>(f).perform(ui::NavAction::Exit);
        });
        EXPECT_EQ(forms.openModal(QStringLiteral("tst_oartikels"), {Value("000042"), Value(true)}).text(),
                  QStringLiteral("000012"));
    }
    drive.verifyMessages();
}

TEST_P(OpeningTest, WithAutoSearchTheFormOpensOnlyOnTheRecordChosenInItsLookup)
{
    auto& forms = ui::FormRegistry::instance();
    // Registers the name from SetUp again, and this factory takes its place. autoSearch is set
    // inside it because the registry starts the form itself.
    ui::FormRegistry::instance().add(QStringLiteral("tst_oartikels"), [] {
        auto f = std::make_unique<ArtikelForm>(GetParam());
        f->autoSearch = true;
        return f;
    });
    {
        ModalScript cancelled([](ui::FormWindow& lookup) { lookup.requestClose(); });
        // Closing the lookup without a result means no form at all: open() returns null. The seen
        // list proves that the lookup did come up.
        EXPECT_EQ(forms.open(QStringLiteral("tst_oartikels")), nullptr);
        EXPECT_EQ(cancelled.seen, QStringList({QStringLiteral("tst_oartopz")}));
    }
    ModalScript chosen([](ui::FormWindow& lookup) {
        lookup.result = Value("000010");
        lookup.requestClose();
    });
    auto* f = static_cast<ArtikelForm*>(forms.open(QStringLiteral("tst_oartikels")));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(drive.text(*f, "oa_oms"), QStringLiteral("Bout M8"));
    // The registry opened this form, so no local variable destroys it. It is asked to close and
    // given time to do so before the fixture goes.
    f->requestClose();
    Driver::settle();
}

TEST_P(OpeningTest, ACopyTakesTheNextFreeNumberAndNeedsTheRightToAdd)
{
    auto f = open([](ArtikelForm& form) { form.allowCopy = true; });
    // Builds the menu anew each time and finds the entry by its caption. If the entry were missing
    // nothing would be triggered, and the unanswered question and row counts would show it.
    auto copy = [&] {
        auto menu = f->actions().build();
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("Copieren"))
                a->trigger();
    };
    drive.key(*f, Qt::Key_Left, Qt::ControlModifier); // 000012
    drive.expectMessage("Wenst u dit record te copieren", ui::AnswerNo);
    copy();
    EXPECT_EQ(stored().size(), 3);
    // The series stands on 42, which a row holds: the copy takes 43.
    drive.expectMessage("Wenst u dit record te copieren", ui::AnswerYes);
    copy();
    // One call for two attempts: the copy answered No never reached the hook.
    EXPECT_EQ(f->copiesSeen, 1);
    EXPECT_TRUE(stored().contains(QStringLiteral("000043 Moer M8")));
    EXPECT_EQ(drive.text(*f, "oa_cod"), QStringLiteral("000043"));
    EXPECT_EQ(f->state(), ui::FormState::Browse);

    // A group that may not add cannot copy either.
    session::app().rightsOf = [](const QString&) {
        // The last of the four flags is the right to add. The hook is set before the second form
        // is opened, so that form works under the limited rights.
        return std::optional<session::FormRights>(session::FormRights {true, true, true, false});
    };
    auto g = open([](ArtikelForm& form) { form.allowCopy = true; });
    drive.expectMessage("Geen rechten");
    g->run(ui::NavAction::Copy);
    EXPECT_EQ(stored().size(), 4);
    drive.verifyMessages();
}

TEST_P(OpeningTest, ANewDocumentOffersItsPrintAfterItsFirstSave)
{
    struct Case {
        const char* name;
        std::function<void(ArtikelForm&)> set;
        int printedAfterNew; // how many print forms a new record opens (with the key, and "print now")
        bool printNow;
        // Null means that no question is expected.
        const char* question; // asked before printing, answered Yes
    };
    const std::vector<Case> cases = {
        {"print form shown", [](ArtikelForm&) {}, 1, false, nullptr},
        {"print at once", [](ArtikelForm& f) { f.printAfterSave().afdCrea = true; }, 1, true, nullptr},
        {"asked, No first", [](ArtikelForm& f) { f.printAfterSave().showPrintFormAutoPrint = false; }, 1, true,
         "Wenst u het document direct af te drukken"},
        {"no print document", [](ArtikelForm& f) { f.printDoc = false; }, 0, false, nullptr},
    };
    for (const auto& c : cases) {
        printed.clear();
        auto f = open();
        f->printForm = QStringLiteral("tst_oartprt");
        f->printAfterSave();
        f->printDoc = true;
        // Runs after the common settings, so that a case can take one back, as "no print document"
        // does with printDoc.
        c.set(*f);
        makeRecord(*f, QString::fromLatin1(c.name), c.question);
        ASSERT_EQ(f->state(), ui::FormState::Browse) << c.name;
        // ASSERT stops the test here if nothing was printed, because the lines below index into
        // the list.
        ASSERT_EQ(printed.size(), size_t(c.printedAfterNew)) << c.name;
        if (c.printedAfterNew) {
            EXPECT_EQ(printed[0][0].text(), drive.text(*f, "oa_cod")) << c.name;
            // The second parameter may be absent, which counts as not printing at once; the size
            // is tested first so that it is not read then.
            EXPECT_EQ(printed[0].size() > 1 && printed[0][1].logical(), c.printNow) << c.name;
        }
        // Saved again: nothing more, unless the form always asks.
        drive.key(*f, Qt::Key_F6);
        drive.key(*f, Qt::Key_PageDown);
        EXPECT_EQ(printed.size(), size_t(c.printedAfterNew)) << c.name;
        drive.verifyMessages();
    }
    // F3 prints the document shown by its key; a form without a print document opens its print form bare.
    auto f = open();
    f->printForm = QStringLiteral("tst_oartprt");
    printed.clear();
    drive.key(*f, Qt::Key_F3);
    f->printDoc = true;
    drive.key(*f, Qt::Key_F3);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_TRUE(printed[0].empty());
    // The four cases above each made a record, 000043 to 000046, and the form opens on the last
    // one.
    EXPECT_EQ(printed[1][0].text(), QStringLiteral("000046"));
}

TEST_P(OpeningTest, ANewRecordStartsFromTheTemplateAndEditingStartsInTheFieldNamed)
{
    {
        // The template is an ordinary row with code 999999, added before the form opens.
        data::DataSession s(db);
        data::Record r(art());
        r.set(art().code, QStringLiteral("999999"));
        r.set(art().oms, QStringLiteral("Sjabloon"));
        r.set(art().eenh, QStringLiteral("DOOS"));
        s.select(art()).appendRecord(r);
    }
    auto f = open([](ArtikelForm& form) {
        form.copyTemplate = true;
        form.firstFieldFocus = QStringLiteral("oa_eenh");
    });
    drive.key(*f, Qt::Key_F6);
    // Without firstFieldFocus the description would come first; here editing starts in the unit
    // field after it.
    EXPECT_EQ(drive.focused(*f), QStringLiteral("oa_eenh"));
    drive.key(*f, Qt::Key_PageDown);
    drive.key(*f, Qt::Key_F5);
    if (!GetParam())
        drive.expectMessage("Code bestaat niet", ui::AnswerYes);
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    // Only a form that edits a record object starts from the template; the key is the new one.
    EXPECT_EQ(drive.text(*f, "oa_cod"), QStringLiteral("000043"));
    // The record object form takes the unit DOOS from the template, while the table row form
    // starts empty.
    EXPECT_EQ(drive.text(*f, "oa_eenh"), GetParam() ? QStringLiteral("DOOS") : QString());
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(stored().contains(QStringLiteral("000043 Sjabloon")), GetParam());
    drive.verifyMessages();

    // Opened to search by example: only a form that edits a record object can.
    EXPECT_EQ(ui::FormRegistry::instance().open(QStringLiteral("tst_oartikels"), {Value("-1")}) != nullptr, GetParam());
    // For the table row binding no form was opened, so find() gives null and the block is skipped.
    if (auto* s = ui::FormRegistry::instance().find(QStringLiteral("tst_oartikels"))) {
        EXPECT_TRUE(s->caption().endsWith(QStringLiteral("(Geef de zoekvoorwaarden in)")));
        // deleteLater() only queues the deletion; settle() below lets it happen while the fixture
        // still exists.
        s->deleteLater();
    }
    Driver::settle();
}

INSTANTIATE_TEST_SUITE_P(Bindings, OpeningTest, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? std::string("recordobject") : std::string("tablerow");
});

} // namespace
