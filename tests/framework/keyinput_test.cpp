// The key input: the master key with its numbering series, codes of other tables with their lookups, data forms
// and descriptions, and the description box on its own.
#include "driver.h"

#include "framework/dataform.h"
#include "framework/descriptionbox.h"
#include "framework/keycombo.h"
#include "framework/keyinput.h"
#include "platform/data/session.h"
#include "platform/ui/theme.h"
#include "session/app.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace orv;
using namespace orv::framework;
using namespace orv::ui::layout;
using orv::test::Driver;

namespace {

struct Klant : data::TableDef {
    Klant() : TableDef("tst_kklant", "Klanten")
    {
        fieldRule(
            code, [](const Value& v) { return v.text() != QLatin1String("000013"); },
            QStringLiteral("\"Code 13\" is voorbehouden"));
    }
    data::TextField code = text("kk_cod", 6, "Klant");
    data::TextField naam = text("kk_naam", 30, "Naam");
    data::TextField grp = text("kk_grp", 2, "Groep");
    data::Tag byCode = uniqueTag("kk_cod", {code});
};

struct Doc : data::TableDef {
    Doc() : TableDef("tst_kdoc", "Documenten") { }
    data::TextField nr = text("dc_nr", 6, "Nummer");
    data::TextField klant = text("dc_klt", 6, "Klant");
    data::TextField naam = text("dc_naam", 30, "Naam");
    data::TextField grp = text("dc_grp", 4, "Groep");
    data::Tag byNr = uniqueTag("dc_nr", {nr});
};

const Klant& klant()
{
    static const Klant t;
    return t;
}
const Doc& doc()
{
    static const Doc t;
    return t;
}

// The customers: a master key of the series "KLT".
class KlantForm : public DataForm {
public:
    explicit KlantForm(bool formfield) : DataForm(QStringLiteral("tst_klanten"), klant(), klant().byCode, formfield)
    {
        setCaption(QStringLiteral("Klanten"));
        build(Form {
            {"Klant", key(klant().code).series(QStringLiteral("KLT"))},
            {"Naam", ui::text(klant().naam)},
        });
    }
};

// A document that refers to a customer.
class DocForm : public DataForm {
public:
    DocForm() : DataForm(QStringLiteral("tst_docs"), doc(), doc().byNr)
    {
        setCaption(QStringLiteral("Documenten"));
        build(Form {
            {"Nummer", key(doc().nr).zeroFill()},
            {"Klant",
             Row {key(doc().klant, klant().byCode)
                      .lookup(QStringLiteral("tst_klopz"))
                      .dataForm(QStringLiteral("tst_klantdata"))
                      .describe(QStringLiteral("dc_naam"), QStringLiteral("kk_naam"))
                      .zeroFill()
                      .onChange([this] { ++changes; })
                      .into(&customer),
                  description(doc().naam).into(&name)}},
            {"Groep", ui::text(doc().grp)},
        });
    }
    KeyInput* customer = nullptr;
    DescriptionBox* name = nullptr;
    int changes = 0;
};

// The numbering series, in memory, as the numbering routines keep them.
struct Series {
    std::map<QString, qint64> last;
    void install()
    {
        KeyInput::drawNumber = [this](const QString& s, int width) {
            return QStringLiteral("%1").arg(++last[s], width, 10, QLatin1Char('0'));
        };
        KeyInput::giveBackNumber = [this](const QString& s, const QString& key) {
            if (key.toLongLong() == last[s])
                --last[s];
        };
        KeyInput::registerNumber = [this](const QString& s, const QString& key) { last[s] = key.toLongLong(); };
    }
    ~Series()
    {
        KeyInput::drawNumber = nullptr, KeyInput::giveBackNumber = nullptr, KeyInput::registerNumber = nullptr;
    }
};

class KeyInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dict.add(klant());
        dict.add(doc());
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), dict);
        db->updateAll();
        session::app().setDatabase(db);
        for (auto [c, n] : {std::pair {"000010", "Peeters"}, {"000012", "Jansen"}, {"000020", "O'Neil"}})
            addKlant(QString::fromLatin1(c), QString::fromLatin1(n));
        series.install();
        series.last[QStringLiteral("KLT")] = 41;
    }
    void TearDown() override
    {
        ui::setModalHandler({});
        session::app().closeDatabase();
    }

    void addKlant(const QString& code, const QString& naam)
    {
        data::DataSession s(db);
        data::Record r(klant());
        r.set(klant().code, code);
        r.set(klant().naam, naam);
        s.select(klant()).appendRecord(r);
    }
    // The customer codes stored, deleted rows marked with "-".
    QStringList stored()
    {
        data::DataSession s(db);
        s.setShowDeleted(true);
        auto& a = s.select(klant());
        a.setOrder(klant().byCode);
        QStringList out;
        for (a.goTop(); !a.eof(); a.skip())
            out << (a.isDeleted() ? QStringLiteral("-") : QString()) + a[klant().code];
        return out;
    }
    template <class F> std::unique_ptr<F> open(auto... args)
    {
        auto f = std::make_unique<F>(args...);
        EXPECT_TRUE(f->start());
        Driver::activate(*f);
        return f;
    }
    qint64 klt() { return series.last[QStringLiteral("KLT")]; }

    QTemporaryDir dir;
    data::Dictionary dict;
    std::shared_ptr<data::Database> db;
    Driver drive;
    Series series;
};

class MasterKeyTest : public KeyInputTest, public ::testing::WithParamInterface<bool> { };

// A new key confirmed with Enter: the proposal, another number, a code that is no number.
TEST_P(MasterKeyTest, TheSeriesFollowsTheKeyThatWasTyped)
{
    struct Case {
        const char* typed;
        const char* created;
        qint64 series;
    };
    const std::vector<Case> cases = {
        {"", "000042", 42}, // the proposal, taken as it is
        {"50", "000050", 50}, // the series goes on from the typed number
        {"44", "000044", 44}, // also downwards
        {"k1", "K1", 44}, // a code of letters does not move the series: the drawn 45 goes back
    };
    auto f = open<KlantForm>(GetParam());
    for (const auto& c : cases) {
        drive.key(*f, Qt::Key_F5);
        ASSERT_EQ(f->state(), ui::FormState::NewKey) << c.typed;
        EXPECT_EQ(drive.text(*f, "kk_cod"), QStringLiteral("%1").arg(klt(), 6, 10, QLatin1Char('0'))) << c.typed;
        if (*c.typed)
            drive.type(*f, QString::fromLatin1(c.typed).toUpper());
        if (!f->formfield())
            drive.expectMessage("Code bestaat niet", ui::AnswerYes);
        drive.key(*f, Qt::Key_Return);
        ASSERT_EQ(f->state(), ui::FormState::Edit) << c.typed;
        EXPECT_EQ(drive.text(*f, "kk_cod"), QString::fromLatin1(c.created));
        drive.type(*f, QStringLiteral("Nieuw"));
        drive.key(*f, Qt::Key_PageDown);
        EXPECT_EQ(f->state(), ui::FormState::Browse) << c.typed;
        EXPECT_TRUE(stored().contains(QString::fromLatin1(c.created))) << c.typed;
        EXPECT_EQ(klt(), c.series) << c.typed;
    }
    // Undo while the key is typed gives the number back.
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(klt(), 45);
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(klt(), 44);
    // A key left with the mouse is not checked: the form stays with the new key.
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, "10");
    drive.click(*f, "kk_naam");
    EXPECT_EQ(f->state(), ui::FormState::NewKey);
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();
}

// An undone new record leaves no row that holds its number, so the number is proposed again; a number that a
// deleted row holds is passed over.
TEST_P(MasterKeyTest, UndoOfANewRecordFreesItsNumberAndADeletedRowIsPassedOver)
{
    auto f = open<KlantForm>(GetParam());
    drive.key(*f, Qt::Key_F5);
    if (!f->formfield())
        drive.expectMessage("Code bestaat niet", ui::AnswerYes);
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(stored(), (QStringList {"000010", "000012", "000020"}));
    EXPECT_EQ(klt(), 41);
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(drive.text(*f, "kk_cod"), QStringLiteral("000042"));
    if (!f->formfield())
        drive.expectMessage("Code bestaat niet", ui::AnswerYes);
    drive.key(*f, Qt::Key_Return);
    drive.key(*f, Qt::Key_PageDown);
    drive.expectMessage("schrappen", ui::AnswerYes);
    drive.key(*f, Qt::Key_F7);
    EXPECT_TRUE(stored().contains(QStringLiteral("-000042")));
    series.last[QStringLiteral("KLT")] = 41; // a series that stands below a deleted code
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(drive.text(*f, "kk_cod"), QStringLiteral("000043"));
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();
}

// Typing an existing key over the proposal edits that record, under its lock; without the lock the record is
// shown, browsing, and the drawn number goes back.
TEST_P(MasterKeyTest, AnExistingKeyIsEditedOnlyWithItsLock)
{
    auto other = open<KlantForm>(GetParam());
    drive.key(*other, Qt::Key_Home, Qt::ControlModifier);
    drive.key(*other, Qt::Key_F6);
    ASSERT_EQ(other->state(), ui::FormState::Edit); // holds 000010
    auto f = open<KlantForm>(GetParam());
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(klt(), 42);
    drive.type(*f, "10");
    drive.expectMessage("Record wordt gewijzigd door een andere gebruiker !");
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(drive.text(*f, "kk_naam"), QStringLiteral("Peeters"));
    EXPECT_EQ(klt(), 41);
    drive.key(*other, Qt::Key_PageDown);
    Driver::activate(*f);
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, "12");
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_FALSE(f->creating());
    EXPECT_EQ(drive.text(*f, "kk_naam"), QStringLiteral("Jansen"));
    EXPECT_EQ(klt(), 41);
    drive.verifyMessages();
}

INSTANTIATE_TEST_SUITE_P(Bindings, MasterKeyTest, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? std::string("recordobject") : std::string("tablerow");
});

// On a form bound to the table the new row is stored when the key is confirmed: a refused row stays nowhere.
TEST_F(KeyInputTest, ARuleRefusingTheNewRowLeavesNothingPending)
{
    auto f = open<KlantForm>(false);
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, "13");
    drive.expectMessage("Code 13 is voorbehouden");
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(f->state(), ui::FormState::NewKey);
    EXPECT_FALSE(drive.shown().last().contains(QLatin1Char('"')));
    drive.type(*f, "14");
    drive.expectMessage("Code bestaat niet", ui::AnswerYes);
    drive.key(*f, Qt::Key_Return);
    drive.type(*f, QStringLiteral("Veertien"));
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(stored(), (QStringList {"000010", "000012", "000014", "000020"}));
    EXPECT_EQ(klt(), 14);
    drive.verifyMessages();
}

// A code of another table: zero-filled, checked, described; its change hook runs once per change.
TEST_F(KeyInputTest, ACodeOfAnotherTableIsCheckedZeroFilledAndDescribed)
{
    auto f = open<DocForm>();
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, "1");
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    ASSERT_EQ(drive.focused(*f), QStringLiteral("dc_klt"));
    struct Case {
        const char* typed;
        const char* shown; // what the key box holds after Tab
        const char* description;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"12", "000012", "Jansen", true},
        {"99", "99", "Jansen", false}, // refused: the focus stays
        {"20", "000020", "O'Neil", true},
        {"0", "", "", true}, // value 0 is no code: emptied
        {"abc", "", "", true},
    };
    for (const auto& c : cases) {
        drive.click(*f, "dc_klt");
        drive.type(*f, QString::fromLatin1(c.typed));
        if (!c.accepted)
            drive.expectMessage("Ongeldige invoer !");
        drive.key(*f, Qt::Key_Tab);
        EXPECT_EQ(drive.text(*f, "dc_klt"), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(drive.focused(*f), c.accepted ? QStringLiteral("dc_grp") : QStringLiteral("dc_klt")) << c.typed;
        EXPECT_EQ(f->name->edit()->text(), QString::fromLatin1(c.description)) << c.typed;
    }
    EXPECT_EQ(f->changes, 3); // 12, 20, emptied; "abc" left it empty
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    drive.verifyMessages();
}

// F2 opens the lookup with the typed text and the filter; the chosen code is validated at once. Ctrl+F2 goes
// through the filter form, whose cancel opens nothing.
TEST_F(KeyInputTest, TheLookupAndTheFilterFormChooseTheCode)
{
    auto f = open<DocForm>();
    f->customer->filter = QStringLiteral("kk_grp = {dc_grp} AND kk_cod <> {dc_nr} AND {12.6} > 0");
    f->customer->filterForm = QStringLiteral("tst_klfilt");
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, "2");
    drive.key(*f, Qt::Key_Return);
    drive.click(*f, "dc_grp");
    drive.type(*f, QStringLiteral("a\"b"));
    drive.click(*f, "dc_klt");
    drive.type(*f, "1");
    std::vector<std::vector<Value>> calls;
    std::deque<Value> answers {Value("000020"), Value("EXIT"), Value("kk_naam = \"J\" "), Value("000012")};
    for (const char* name : {"tst_klopz", "tst_klfilt"})
        ui::FormRegistry::instance().add(
            QString::fromLatin1(name), [name] { return std::make_unique<ui::FormWindow>(QString::fromLatin1(name)); });
    ui::setModalHandler([&](ui::FormWindow& w) {
        calls.push_back(w.parameters);
        calls.back().insert(calls.back().begin(), Value(w.name()));
        w.result = answers.front();
        answers.pop_front();
        w.requestClose();
    });
    drive.key(*f, Qt::Key_F2);
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0][0].text(), QStringLiteral("tst_klopz"));
    EXPECT_EQ(calls[0][1].text(), QStringLiteral("1"));
    EXPECT_EQ(calls[0][5].text(), QStringLiteral("kk_grp = \"a\"\"b\" AND kk_cod <> \"000002\" AND 13 > 0"));
    EXPECT_EQ(drive.text(*f, "dc_klt"), QStringLiteral("000020"));
    EXPECT_EQ(f->name->edit()->text(), QStringLiteral("O'Neil"));
    EXPECT_EQ(f->changes, 1);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("dc_grp"));

    drive.click(*f, "dc_klt");
    drive.key(*f, Qt::Key_F2, Qt::ControlModifier); // the filter form is cancelled
    EXPECT_EQ(calls.size(), 2U);
    drive.key(*f, Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(calls.size(), 4U);
    EXPECT_EQ(calls[3][0].text(), QStringLiteral("tst_klopz"));
    EXPECT_EQ(calls[3][6].text(), QStringLiteral("kk_naam = \"J\" "));
    EXPECT_EQ(drive.text(*f, "dc_klt"), QStringLiteral("000012"));
    EXPECT_EQ(f->changes, 2);
    EXPECT_EQ(f->customer->makeFilter(QStringLiteral("kk_grp = 'A'")), QStringLiteral("kk_grp = 'A'"));
}

// The Data button opens the code's own data form: on an unknown code it says so; on an empty one the code chosen
// there comes back into the box.
TEST_F(KeyInputTest, TheDataButtonOpensTheCodesForm)
{
    ui::FormRegistry::instance().add(QStringLiteral("tst_klantdata"),
                                     [] { return std::make_unique<ui::FormWindow>(QStringLiteral("tst_klantdata")); });
    auto f = open<DocForm>();
    EXPECT_TRUE(f->customer->dataButton()->isVisibleTo(f.get()));
    EXPECT_TRUE(f->customer->dataButton()->isEnabled());
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, "3");
    drive.key(*f, Qt::Key_Return);
    std::vector<Value> args;
    ui::setModalHandler([&](ui::FormWindow& w) {
        args = w.parameters;
        w.result = Value("000010");
        w.requestClose();
    });
    QTest::mouseClick(f->customer->dataButton(), Qt::LeftButton);
    Driver::settle();
    ASSERT_EQ(args.size(), 2U);
    EXPECT_EQ(args[0].text(), QString());
    EXPECT_TRUE(args[1].logical());
    EXPECT_EQ(drive.text(*f, "dc_klt"), QStringLiteral("000010"));
    EXPECT_EQ(f->name->edit()->text(), QStringLiteral("Peeters"));

    f->customer->edit()->setText(QStringLiteral("000077"));
    args.clear();
    drive.expectMessage("Niet gevonden");
    QTest::mouseClick(f->customer->dataButton(), Qt::LeftButton);
    EXPECT_TRUE(args.empty());
    drive.verifyMessages();
}

// A description box that looks its description up itself.
TEST_F(KeyInputTest, ADescriptionBoxLooksItsCodeUpOnEveryOtherRefresh)
{
    auto f = open<DocForm>();
    DescriptionBox& box = *f->name;
    QString code = QStringLiteral("000012");
    box.table = &klant();
    box.mainIndex = klant().byCode.index;
    box.updateField = QStringLiteral("kk_naam");
    box.updateCode = [&code] { return code; };
    box.refresh();
    EXPECT_EQ(box.edit()->text(), QStringLiteral("Jansen"));
    {
        data::DataSession s(db);
        auto& a = s.select(klant());
        ASSERT_TRUE(a.seek(klant().byCode, QStringLiteral("000012"), true));
        a.set(klant().naam, QStringLiteral("Janssens"));
    }
    box.refresh(); // the same code: no lookup
    EXPECT_EQ(box.edit()->text(), QStringLiteral("Jansen"));
    box.refresh();
    EXPECT_EQ(box.edit()->text(), QStringLiteral("Janssens"));
    code.clear(); // a new record: its empty code shows nothing, whatever the cache says
    box.refresh();
    EXPECT_EQ(box.edit()->text(), QString());
    box.refresh();
    EXPECT_EQ(box.edit()->text(), QString());
    code = QStringLiteral("000099");
    box.refresh();
    EXPECT_EQ(box.edit()->text(), QString());

    // A positioning that finds nothing shows nothing.
    code = QStringLiteral("000010");
    box.posUpdateTable = &klant();
    box.posUpdateIndex = klant().byCode.index;
    box.posUpdateCode = [] { return QStringLiteral("999"); };
    box.refresh();
    EXPECT_EQ(box.edit()->text(), QString());
    box.posUpdateCode = [] { return QStringLiteral("0000"); };
    box.refresh();
    EXPECT_EQ(box.edit()->text(), QStringLiteral("Peeters"));
    // A double click copies the text.
    QTest::mouseDClick(box.edit(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Peeters"));
    // Hidden while a new key is typed.
    drive.key(*f, Qt::Key_F5);
    EXPECT_FALSE(box.widget()->isVisible());
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    EXPECT_TRUE(box.widget()->isVisible());
}

// The customers with their code in a code combo.
class KlantComboForm : public DataForm {
public:
    KlantComboForm() : DataForm(QStringLiteral("tst_klantcombo"), klant(), klant().byCode)
    {
        build(Form {
            {"Klant", keyCombo(klant().code)},
            {"Naam", ui::text(klant().naam)},
        });
    }
};

// The code combo of the form's own key edits an existing record through the form: read from the table, under
// its lock, or not at all.
TEST_F(KeyInputTest, ACodeComboEditsAnExistingRecordOnlyWithItsLock)
{
    auto other = open<KlantForm>(true);
    drive.key(*other, Qt::Key_F6); // holds 000020, the last
    ASSERT_EQ(other->state(), ui::FormState::Edit);
    auto f = open<KlantComboForm>();
    drive.key(*f, Qt::Key_F5);
    ASSERT_EQ(f->state(), ui::FormState::NewKey);
    drive.click(*f, "kk_cod");
    drive.type(*f, "000020");
    drive.expectMessage("Record wordt gewijzigd door een andere gebruiker !");
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    drive.key(*other, Qt::Key_PageDown);
    Driver::activate(*f);
    drive.key(*f, Qt::Key_F5);
    drive.click(*f, "kk_cod");
    drive.type(*f, "000012");
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_FALSE(f->creating());
    EXPECT_EQ(drive.text(*f, "kk_naam"), QStringLiteral("Jansen")); // read from the record
    drive.verifyMessages();
}

// ORV_SCREENSHOT=/tmp/shot ./test_framework --gtest_filter='*Picture*'
TEST_F(KeyInputTest, Picture)
{
    const QByteArray out = qgetenv("ORV_SCREENSHOT");
    if (out.isEmpty())
        GTEST_SKIP();
    ui::theme::apply(*qApp);
    auto f = open<DocForm>();
    f->customer->eid = true;
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, "1");
    drive.key(*f, Qt::Key_Return);
    drive.type(*f, "12");
    drive.key(*f, Qt::Key_Tab);
    Driver::settle();
    f->grab().save(QString::fromLocal8Bit(out) + QStringLiteral("-keyinput.png"));
}

} // namespace
