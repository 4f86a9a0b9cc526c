/*
 * Runs the lookup forms by keyboard and mouse on a real SQLite database and checks what they show,
 * hand back and remember. The suite builds the database and registers its forms once; before each
 * test the session state, the register table and the shared `lookupDef` are reset, and a test may
 * change that definition before it opens the form. open() runs the test's steps inside the modal
 * call and returns the value handed back. Other results leave through the application's
 * searchOrder and groep, through controls::chosenRecord() and through the register table.
 */
#include "driver.h"

#include "controls/lookup.h"
#include "controls/textsearch.h"
#include "framework/dataform.h"
#include "framework/properties.h"
#include "platform/data/session.h"
#include "platform/ui/captions.h"
#include "routines/register.h"
#include "schema/logs.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// Without it GoogleTest would treat a QString as a container and print it character by character.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace orv;
using orv::controls::LookupColumn;
using orv::controls::LookupDef;
using orv::controls::LookupForm;
using orv::test::Driver;

namespace {

// A large table of customers.
struct Klant : data::TableDef {
    Klant() : TableDef("tst_lkklant", "Klanten") { }
    data::TextField code = text("kl_cod", 6, "Klant");
    data::TextField naam = text("kl_naam", 30, "Naam");
    data::NumField saldo = number("kl_saldo", 12, 2, "Saldo");
    data::Tag byCode = primaryTag("code", {code});
    // The key is the upper-cased name, so a search in this order has to use upper case: "KLANT
    // 199943" finds "Klant 199943".
    data::Tag byNaam = tag("naam", {upper(naam)});
};

// A small code table.
struct Code : data::TableDef {
    // The description has no tag of its own. The group has one, but codeLookup() gives its column
    // no order, so neither column can be searched by typing.
    Code() : TableDef("tst_lkcode", "Codes") { }
    data::TextField code = text("cd_cod", 4, "Code");
    data::TextField nr = text("cd_nr", 8, "Nummer");
    data::TextField oms = text("cd_oms", 30, "Omschrijving");
    data::TextField grp = text("cd_grp", 2, "Groep");
    data::Tag byCode = primaryTag("code", {code});
    data::Tag byNr = tag("nr", {nr});
    data::Tag byGrp = tag("grp", {grp, code});
};

// One instance serves the whole run, so the tags and field indexes used in the tests belong to the
// same definition that was added to the dictionary.
const Klant& klant()
{
    static const Klant k;
    return k;
}
const Code& code()
{
    static const Code c;
    return c;
}

constexpr int kRows = 200000;

// 7919 shares no factor with 200000, so each number from 0 to 199999 appears exactly once, in an
// order unlike that of the codes: row 1 gives "Klant 007919", row 26 gives 205894 - 200000, "Klant
// 005894". A different kRows has to keep this property, or names would repeat. The cast keeps the
// product exact for larger tables too.
QString nameOf(int i)
{
    return QStringLiteral("Klant %1").arg((static_cast<qint64>(i) * 7919) % kRows, 6, 10, QLatin1Char('0'));
}

// An empty order makes a column that is shown but does not react to typing.
LookupColumn col(const char* field, const char* order = "")
{
    LookupColumn c;
    c.field = QString::fromLatin1(field);
    c.order = QString::fromLatin1(order);
    return c;
}

// A type-to-search lookup over the code table.
class CodeSearch : public controls::TextSearchForm {
public:
    CodeSearch() : TextSearchForm(QStringLiteral("tst_zoekcode")) { }

protected:
    // The form is described by field names in comma-separated texts. There are two fields to show
    // but only one caption, so the second header stays empty, which a test relies on. The group is
    // not shown, yet a caller's filter may still use it.
    void initVar() override
    {
        baseFile = QStringLiteral("tst_lkcode");
        showFields = QStringLiteral("cd_cod, cd_oms");
        searchFields = QStringLiteral("cd_cod,cd_oms");
        returnField = QStringLiteral("cd_cod");
        orderBy = QStringLiteral("cd_cod");
        captions = QStringLiteral("Code");
    }
};

LookupDef klantLookup()
{
    LookupDef d;
    d.name = QStringLiteral("tst_serklt");
    d.caption = QStringLiteral("Opzoeken klanten");
    d.table = QStringLiteral("tst_lkklant");
    d.returnKey = QStringLiteral("kl_cod");
    // The register entry under which the chosen column is remembered for each user.
    d.regfrm = QStringLiteral("SRTST");
    d.columns = {col("kl_cod", "code"), col("kl_naam", "naam"), col("kl_saldo")};
    return d;
}

LookupDef codeLookup()
{
    LookupDef d;
    d.name = QStringLiteral("tst_sercode");
    d.caption = QStringLiteral("Opzoeken codes");
    d.table = QStringLiteral("tst_lkcode");
    d.returnKey = QStringLiteral("cd_cod");
    d.regfrm = QStringLiteral("SRCODE");
    LookupColumn nr = col("cd_nr", "nr");
    // Typed digits are filled with zeros to eight places, the width of the stored numbers: 12
    // searches for 00000012.
    nr.nullLeadPos = 8;
    d.columns = {col("cd_cod", "code"), nr, col("cd_oms"), col("cd_grp")};
    return d;
}

class LookupTest : public ::testing::Test {
protected:
    // Built once for the suite, since 200,000 rows are too many to insert again for each test. The
    // tests only read the two tables filled here.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        dict = new data::Dictionary;
        dict->add(klant());
        dict->add(code());
        // The lookups remember their column in this table, so it has to exist beside the two test
        // tables.
        dict->add(schema::register_);
        db = data::Database::open(QStringLiteral("sqlite:") + dir->filePath(QStringLiteral("l.db")), *dict);
        db->updateAll();
        // The large table in one transaction of prepared inserts.
        data::Transaction tx(*db);
        // These inserts go straight to SQL, past the record layer, so rec_deleted has to be given
        // here as well.
        auto& ins = db->statement(
            QStringLiteral("INSERT INTO tst_lkklant (rec_deleted, kl_cod, kl_naam, kl_saldo) VALUES (0, ?, ?, ?)"));
        // Codes start at 1 and names at 0: the first row is 000001 with "Klant 000000", and the
        // last code is 200000, which still fits the six places.
        for (int i = 0; i < kRows; ++i)
            ins.execute({QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), nameOf(i), qint64(i)});
        auto& code = db->statement(QStringLiteral(
            "INSERT INTO tst_lkcode (rec_deleted, cd_cod, cd_nr, cd_oms, cd_grp) VALUES (0, ?, ?, ?, ?)"));
        // ABA and ABC share two letters and ACE only the first, so each typed letter can be seen
        // to narrow the search. The order of insertion matters too: the tests expect record number
        // 1 for ABA and 2 for ABC.
        for (auto [c, nr, oms, grp] : {std::tuple {"ABA", "00000007", "Eerste", "F"},
                                       {"ABC", "00000012", "Tweede", "K"},
                                       {"ACE", "00000120", "Derde", "F"}})
            code.execute(
                {QString::fromLatin1(c), QString::fromLatin1(nr), QString::fromLatin1(oms), QString::fromLatin1(grp)});
        tx.commit();
        ui::FormRegistry::instance().add(QStringLiteral("tst_serklt"),
                                         [] { return std::make_unique<LookupForm>(klantLookup()); });
        ui::FormRegistry::instance().add(QStringLiteral("tst_zoekcode"), [] { return std::make_unique<CodeSearch>(); });
        // The definition is read when the form is opened, not when it is registered, so a change
        // to `lookupDef` counts from the next opening on.
        ui::FormRegistry::instance().add(QStringLiteral("tst_sercode"),
                                         [] { return std::make_unique<LookupForm>(lookupDef); });
    }
    static void TearDownTestSuite()
    {
        // The database goes first, because it was opened with the dictionary and its file lies in
        // the folder.
        db.reset();
        delete dict;
        delete dir;
    }
    void SetUp() override
    {
        session::app().setDatabase(db);
        session::app().user = QStringLiteral("JAN");
        session::app().groep.clear();
        session::app().searchOrder.clear();
        // Tests alter this shared definition, so each one starts again from the plain one.
        lookupDef = codeLookup();
        data::DataSession s(db);
        s.select(schema::register_);
        // A column remembered by an earlier test would otherwise decide where the next lookup
        // opens.
        db->zap(schema::register_);
    }
    void TearDown() override
    {
        ui::setModalHandler({});
        session::app().rightsOf = nullptr;
        // One test switches the exact search off; the setting outlives the fixture, so it is put
        // back here.
        session::sysvar().set(session::sv.browsetext_searchexact, true);
        session::app().closeDatabase();
    }

    // Opens a lookup by name as a caller does, lets `drive` work in it, and returns what it handed back.
    template <class F = LookupForm>
    Value open(const QString& name, std::vector<Value> args, const std::function<void(std::type_identity_t<F>&)>& work)
    {
        // The steps run while openModal() is waiting, so they have to end by closing the form. The
        // form's type is LookupForm unless the caller names another: type_identity keeps the
        // compiler from deducing it from the lambda, which would not compile.
        ui::setModalHandler([&](ui::FormWindow& f) {
            auto& form = dynamic_cast<F&>(f);
            Driver::activate(form);
            work(form);
        });
        Value r = ui::FormRegistry::instance().openModal(name, std::move(args));
        // The handler refers to `work`, which is gone once the caller's statement ends.
        ui::setModalHandler({});
        return r;
    }
    // Takes the index of a field in its table, not a column of the grid, and reads the record the
    // lookup stands on.
    static QString current(LookupForm& f, int field) { return f.area()->value(field).text(); }

    // Pointers, so that TearDownTestSuite() decides when and in which order these are destroyed,
    // instead of leaving it to the end of the program.
    static inline QTemporaryDir* dir = nullptr;
    static inline data::Dictionary* dict = nullptr;
    static inline std::shared_ptr<data::Database> db;
    static inline LookupDef lookupDef;
    Driver drive;
};

// The demand: a lookup on 200,000 rows opens, scrolls to its end and follows typing without
// loading the table.
TEST_F(LookupTest, OpensTwoHundredThousandRowsScrollsToTheEndAndFollowsTyping)
{
    // The clock covers opening the lookup, the jump to the end, the typing and the confirmation,
    // but not the filling of the table, which was done for the suite.
    QElapsedTimer clock;
    clock.start();
    int peak = 0;
    const Value chosen = open(QStringLiteral("tst_serklt"), {}, [&](LookupForm& f) {
        EXPECT_EQ(current(f, klant().code.index), QStringLiteral("000001"));
        EXPECT_EQ(f.caption(), QStringLiteral("Opzoeken klanten <>"));
        drive.key(f, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(current(f, klant().code.index), QStringLiteral("200000"));
        EXPECT_TRUE(f.grid()->visibleTexts().last().startsWith(QStringLiteral("200000 | ")));

        // Typing in the name column searches by name; a letter that no name continues is dropped.
        drive.key(f, Qt::Key_Right);
        // The first key that begins with KLANT 1999 is that of "Klant 199900". The x finds no
        // continuation and is dropped, so the 42 that follows extends the old text to KLANT
        // 199942.
        drive.type(f, QStringLiteral("klant 1999"));
        EXPECT_EQ(current(f, klant().naam.index), QStringLiteral("Klant 199900"));
        EXPECT_EQ(f.caption(), QStringLiteral("Opzoeken klanten <KLANT 1999>"));
        drive.type(f, QStringLiteral("x"));
        EXPECT_EQ(f.typeAhead().searchText, QStringLiteral("KLANT 1999"));
        drive.type(f, QStringLiteral("42"));
        EXPECT_EQ(current(f, klant().naam.index), QStringLiteral("Klant 199942"));
        const QStringList rows = f.grid()->visibleTexts();
        EXPECT_EQ(rows.filter(QStringLiteral("| Klant 199942 |")).size(), 1);
        EXPECT_EQ(rows.filter(QStringLiteral("| Klant 199943 |")).size(), 1); // the next rows follow
        drive.key(f, Qt::Key_Down);
        EXPECT_EQ(current(f, klant().naam.index), QStringLiteral("Klant 199943"));
        // The highest number of rows the model held at once. At most 400 of 200,000 shows that
        // even the jump to the end did not load the table. It is read here because the form is
        // gone after Enter.
        peak = f.grid()->model()->peakRows();
        drive.key(f, Qt::Key_Return);
    });
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_LE(peak, 400);
    // The expected code is looked up by name in a separate session, so the check does not rest on
    // the lookup's own position.
    data::DataSession s(db);
    auto& a = s.select(klant());
    a.setOrder(klant().byNaam);
    ASSERT_TRUE(a.seek(QStringLiteral("KLANT 199943")));
    EXPECT_EQ(chosen.text(), a[klant().code]);
    // The column is remembered for the user, and its order handed to the data form.
    EXPECT_EQ(routines::RegRead(QStringLiteral("SRTST"), QStringLiteral("JAN")), QStringLiteral("2"));
    EXPECT_EQ(session::app().searchOrder, QStringLiteral("naam"));
}

TEST_F(LookupTest, TypeAheadDropsWhatNoKeyContinues)
{
    // The setting decides where the cursor stands after a letter that fits no key. For "abx" the x
    // is dropped in both cases, but with exact search the cursor stays on ABA, while without it
    // the cursor moves to the first key after ABX, which is ACE.
    for (bool exact : {true, false}) {
        session::sysvar().set(session::sv.browsetext_searchexact, exact);
        open(QStringLiteral("tst_sercode"), {}, [&](LookupForm& f) {
            drive.type(f, QStringLiteral("abx"));
            EXPECT_EQ(f.typeAhead().searchText, QStringLiteral("AB"));
            EXPECT_EQ(current(f, code().code.index), exact ? QStringLiteral("ABA") : QStringLiteral("ACE"));
            drive.key(f, Qt::Key_Backspace);
            EXPECT_EQ(f.typeAhead().searchText, QStringLiteral("A"));
            // The text left is A, so this makes AC and finds ACE.
            drive.type(f, QStringLiteral("c"));
            EXPECT_EQ(current(f, code().code.index), QStringLiteral("ACE"));
            drive.key(f, Qt::Key_Delete); // empties the text: the first row
            EXPECT_EQ(f.typeAhead().searchText, QString());
            EXPECT_EQ(current(f, code().code.index), QStringLiteral("ABA"));
            drive.type(f, QStringLiteral("q")); // before any key: reduced to nothing
            EXPECT_EQ(f.typeAhead().searchText, QString());

            // A number column zero-fills the number typed; a new column starts a new search.
            drive.key(f, Qt::Key_Right);
            drive.type(f, QStringLiteral("x"));
            // The letter adds nothing to the number, but the empty number is still filled to eight
            // zeros; the 12 typed next pushes them aside.
            EXPECT_EQ(f.typeAhead().searchText, QStringLiteral("00000000"));
            drive.type(f, QStringLiteral("12"));
            EXPECT_EQ(f.typeAhead().searchText, QStringLiteral("00000012"));
            EXPECT_EQ(current(f, code().code.index), QStringLiteral("ABC"));

            // A column without an order does not search, and the caption stays.
            drive.key(f, Qt::Key_Right);
            const QString caption = f.caption();
            // The record number is kept as well as the caption, to show that the d neither
            // searched nor moved the cursor.
            const qint64 at = f.area()->recno();
            drive.type(f, QStringLiteral("d"));
            EXPECT_EQ(f.caption(), caption);
            EXPECT_EQ(f.area()->recno(), at);
            drive.key(f, Qt::Key_Escape);
        });
    }
}

TEST_F(LookupTest, MaskFillsItsLiterals)
{
    // In this mask the capital A is a literal in the third place, and each x takes a typed letter.
    // After Backspace has removed the literal, the c goes in its place and finds ABC, which "ABA"
    // would have ruled out.
    lookupDef.columns[0].mask = QStringLiteral("xxAx");
    open(QStringLiteral("tst_sercode"), {}, [&](LookupForm& f) {
        drive.type(f, QStringLiteral("ab"));
        EXPECT_EQ(f.typeAhead().searchText, QStringLiteral("ABA")); // the literal comes with the b
        drive.key(f, Qt::Key_Backspace); // takes the literal away
        EXPECT_EQ(f.typeAhead().searchText, QStringLiteral("AB"));
        drive.type(f, QStringLiteral("c"));
        EXPECT_EQ(current(f, code().code.index), QStringLiteral("ABC"));
        drive.key(f, Qt::Key_Escape);
    });
}

// OK remembers the column per user and hands its order back; Cancel hands back nothing and writes nothing;
// the next opening starts in the remembered column.
TEST_F(LookupTest, ConfirmRemembersTheColumnAndCancelLeavesEverything)
{
    // The first argument is the text to begin with: the lookup opens with AC already searched and
    // stands on ACE. Tab then moves to the number column, where 7 becomes 00000007, the number of
    // ABA.
    Value r = open(QStringLiteral("tst_sercode"), {Value("ac")}, [&](LookupForm& f) {
        EXPECT_EQ(f.caption(), QStringLiteral("Opzoeken codes <AC>"));
        EXPECT_EQ(current(f, code().code.index), QStringLiteral("ACE"));
        drive.key(f, Qt::Key_Tab);
        // column() counts from 1, as the register does; the grid's currentColumn() counts from 0.
        // The number column is therefore 2 here and 1 in the grid.
        EXPECT_EQ(f.column(), 2);
        drive.type(f, QStringLiteral("7"));
        drive.key(f, Qt::Key_Return);
    });
    EXPECT_EQ(r.text(), QStringLiteral("ABA"));
    EXPECT_EQ(session::app().searchOrder, QStringLiteral("nr"));
    EXPECT_EQ(routines::RegRead(QStringLiteral("SRCODE"), QStringLiteral("JAN")), QStringLiteral("2"));
    EXPECT_EQ(routines::RegRead(QStringLiteral("SRCODE"), QStringLiteral("PIET")), QString());

    // Values put in beforehand to show what a cancel does: searchOrder is emptied, so a caller
    // cannot take up an old order, while groep keeps its G.
    session::app().searchOrder = QStringLiteral("x");
    session::app().groep = QStringLiteral("G");
    r = open(QStringLiteral("tst_sercode"), {}, [&](LookupForm& f) {
        EXPECT_EQ(f.grid()->currentColumn(), 1); // the remembered column
        // Column and row are both moved before Escape, so a cancel that remembered the column
        // would write 1 over the stored 2.
        drive.key(f, Qt::Key_Left);
        drive.key(f, Qt::Key_Down);
        drive.key(f, Qt::Key_Escape);
    });
    EXPECT_TRUE(r.text().isEmpty());
    EXPECT_EQ(session::app().searchOrder, QString());
    EXPECT_EQ(session::app().groep, QStringLiteral("G"));
    EXPECT_EQ(routines::RegRead(QStringLiteral("SRCODE"), QStringLiteral("JAN")), QStringLiteral("2"));

    // The whole row on request; a double click confirms too. Without a group field the group becomes the
    // group filter the lookup was opened with.
    r = open(QStringLiteral("tst_sercode"), {Value("abc"), Value("K"), {}, {}, {}, {}, Value(true)},
             [&](LookupForm& f) {
                 // The lookup opens in the remembered number column, so the code has to be typed
                 // one column to the left.
                 drive.key(f, Qt::Key_Left);
                 drive.type(f, QStringLiteral("abc"));
                 // The view's signal is sent directly, with the index of the current row, so the
                 // check does not depend on where that row lies on screen.
                 emit f.grid()->view()->doubleClicked(f.grid()->model()->index(f.grid()->currentRow(), 0));
             });
    EXPECT_EQ(controls::chosenRecord()[code().oms], QStringLiteral("Tweede"));
    EXPECT_EQ(r.number(), Decimal(2));
    EXPECT_EQ(session::app().groep, QStringLiteral("K"));
}

// The user's column order and widths come back on this workstation; the remembered column is the one at
// its place on screen.
TEST_F(LookupTest, ColumnOrderAndWidthsAreKeptPerWorkstation)
{
    // Takes the place of the workstation's store. A read answers -1 when nothing is kept, and
    // property names are put in upper case so that both directions meet on the same key.
    std::map<std::pair<QString, QString>, int> stored;
    ui::setWindowSizes({[&](const QString& path, const QString& property) {
                            auto it = stored.find({path, property.toUpper()});
                            return it == stored.end() ? -1 : it->second;
                        },
                        [&](const QString& path, const QString& property, int value) {
                            stored[{path, property.toUpper()}] = value;
                        }});
    open(QStringLiteral("tst_sercode"), {}, [&](LookupForm& f) {
        QHeaderView* header = f.grid()->view()->horizontalHeader();
        EXPECT_TRUE(header->sectionsMovable());
        // Moves by place on screen: the second place goes to the first. The number column keeps
        // its logical index 1, which the calls below still use.
        header->moveSection(1, 0); // the number column dragged to the left
        f.grid()->view()->setColumnWidth(2, 300);
        drive.key(f, Qt::Key_Home, Qt::ControlModifier);
        f.grid()->setCurrentColumn(1); // the number column, now first on screen
        drive.type(f, QStringLiteral("12"));
        drive.key(f, Qt::Key_Return);
    });
    const auto at = [&](int column, const char* property) {
        // The paths count columns from 1, so the number column is COLUMNS(2). A value that was
        // never written reads as 0 here and fails the checks below, since none of them expects 0.
        return stored[{QStringLiteral("TST_SERCODE.KIVBROWSE1.COLUMNS(%1)").arg(column),
                       QString::fromLatin1(property)}];
    };
    EXPECT_EQ(at(2, "COLUMNORDER"), 1);
    EXPECT_EQ(at(1, "COLUMNORDER"), 2);
    EXPECT_EQ(at(3, "WIDTH"), 300);
    // The register keeps the place on screen: the number column now stands first, so 1 is stored
    // although it is the second column of the definition.
    EXPECT_EQ(routines::RegRead(QStringLiteral("SRCODE"), QStringLiteral("JAN")), QStringLiteral("1"));

    open(QStringLiteral("tst_sercode"), {}, [&](LookupForm& f) {
        QHeaderView* header = f.grid()->view()->horizontalHeader();
        EXPECT_EQ(header->visualIndex(1), 0);
        EXPECT_EQ(header->visualIndex(0), 1);
        EXPECT_EQ(f.grid()->view()->columnWidth(2), 300);
        EXPECT_EQ(f.grid()->currentColumn(), 1); // the remembered place holds the number column
        drive.key(f, Qt::Key_Tab); // Tab follows the screen: from the number to the code
        // The code column has index 0 in the grid, but it stands second on screen, so column()
        // gives 2.
        EXPECT_EQ(f.grid()->currentColumn(), 0);
        EXPECT_EQ(f.column(), 2);
        drive.key(f, Qt::Key_Escape);
    });
    // The two functions refer to the local map, so they must not stay installed after this test.
    ui::setWindowSizes({});
}

// Headers are translated under the grid's path while translation is on; a middle click edits one.
TEST_F(LookupTest, HeadersAreTranslatedAndAMiddleClickEditsThem)
{
    framework::installCaptionServices();
    // The key counts columns from 1. It says COLUMN, whereas the stored sizes use COLUMNS.
    std::map<QString, QString> texts {
        {QStringLiteral("TST_SERCODE.KIVBROWSE1.COLUMN(2).CAPTION.HEADER1.CAPTION"), QStringLiteral("Numéro")}};
    // A key without a text yields an empty string, and the header then keeps its own caption, as
    // "Code" does below.
    session::app().translateKey = [&](const QString& key, const QString&) { return texts[key]; };
    QStringList edited;
    // Answers in place of the user: it notes the caption it was given and changes the text, so the
    // header must read the translation again to show "No".
    ui::captionServices().edit = [&](const QString& key, const QString& caption) {
        edited << caption;
        texts[key] = QStringLiteral("No");
    };
    session::app().translate = true;
    open(QStringLiteral("tst_sercode"), {}, [&](LookupForm& f) {
        auto* model = f.grid()->model();
        EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Code"));
        EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Numéro"));
        QHeaderView* header = f.grid()->view()->horizontalHeader();
        // Three pixels inside the second header, counted from the viewport, which is also the
        // widget that gets the click.
        const QPoint at(header->sectionViewportPosition(1) + 3, 3);
        QTest::mouseClick(header->viewport(), Qt::MiddleButton, {}, at);
        EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("No"));
        drive.key(f, Qt::Key_Escape);
    });
    // One click led to one edit, and the edit was given the caption as shown, not the untranslated
    // "Nummer".
    EXPECT_EQ(edited, QStringList {QStringLiteral("Numéro")});
    // The form's caption follows the setting alone.
    texts[QStringLiteral("TST_SERCODE.CAPTION")] = QStringLiteral("Recherche codes");
    // app().translate stays on for both rounds; with the setting off the form still shows its own
    // caption, so only the setting matters here.
    for (bool setting : {false, true}) {
        session::sysvar().set(session::sv.vertaal, setting);
        open(QStringLiteral("tst_sercode"), {}, [&](LookupForm& f) {
            EXPECT_EQ(f.caption(),
                      setting ? QStringLiteral("Recherche codes <>") : QStringLiteral("Opzoeken codes <>"));
            drive.key(f, Qt::Key_Escape);
        });
    }
    session::sysvar().set(session::sv.vertaal, false);
    session::app().translate = false;
    // The function refers to the local `texts`, so it is taken out before that map is gone.
    session::app().translateKey = nullptr;
}

TEST_F(LookupTest, WhatIsRememberedAndHandedBackFollowsTheDefinition)
{
    // Each case chooses ABC through the first column, so only the definition differs. Remembering
    // a column and handing back its order are separate: the second and third cases store "1" but
    // leave searchOrder empty.
    const struct {
        const char* regfrm;
        bool noReturnOrder;
        bool createIndex;
        const char* remembered;
        const char* order;
    } cases[] = {
        {"SRCODE", false, false, "1", "code"},
        {"SRCODE", true, false, "1", ""}, // remembered, but no order handed back
        {"SRCODE", false, true, "1", ""}, // an order of its own is not the data form's
        {"", false, false, "", ""}, // nothing remembered at all
    };
    for (const auto& c : cases) {
        // Without this the "1" stored by one case would still be there for the last case, which
        // expects no entry.
        db->zap(schema::register_);
        lookupDef.regfrm = QString::fromLatin1(c.regfrm);
        lookupDef.noReturnOrder = c.noReturnOrder;
        lookupDef.columns[0].createIndex = c.createIndex;
        const Value r = open(QStringLiteral("tst_sercode"), {}, [&](LookupForm& f) {
            drive.type(f, QStringLiteral("abc"));
            drive.key(f, Qt::Key_Return);
        });
        EXPECT_EQ(r.text(), QStringLiteral("ABC"));
        EXPECT_EQ(routines::RegRead(QStringLiteral("SRCODE"), QStringLiteral("JAN")),
                  QString::fromLatin1(c.remembered));
        EXPECT_EQ(session::app().searchOrder, QString::fromLatin1(c.order));
    }
}

// A filter of the caller limits the rows and takes the place of the group.
TEST_F(LookupTest, FilterLimitsTheRowsAndReplacesTheGroup)
{
    // Set beforehand to show that a confirmed lookup clears it when a filter is given; neither
    // this X nor the K passed below may remain.
    session::app().groep = QStringLiteral("X");
    const Value r
        = open(QStringLiteral("tst_sercode"), {{}, Value("K"), {}, {}, Value("cd_grp = 'F'")}, [&](LookupForm& f) {
              // The group K was passed as the second argument, but the filter in the fifth takes
              // its place. If both applied, no row would be left.
              EXPECT_EQ(f.groep(), QString());
              EXPECT_EQ(f.grid()->model()->rowCount(), 2);
              drive.type(f, QStringLiteral("abc"));
              // ABC belongs to group K and is filtered out, so the c continues no visible key and
              // is dropped: the cursor stays on ABA, the first row with AB.
              EXPECT_EQ(current(f, code().code.index), QStringLiteral("ABA"));
              drive.key(f, Qt::Key_End, Qt::ControlModifier);
              drive.key(f, Qt::Key_Return);
          });
    EXPECT_EQ(r.text(), QStringLiteral("ACE"));
    EXPECT_EQ(session::app().groep, QString());
}

// A data form names its lookup; F2 opens it, and the chosen record is shown, browsed in the column's order.
class CodeForm : public framework::DataForm {
public:
    // The form starts in code order; only a record chosen through the lookup changes that.
    CodeForm() : DataForm(QStringLiteral("codes"), code(), code().byCode)
    {
        setCaption(QStringLiteral("Codes"));
        lookupForm = QStringLiteral("tst_sercode");
        build(ui::layout::Form {
            {"Code", key(code().code).upper()},
            {"Omschrijving", ui::text(code().oms)},
        });
    }
};

TEST_F(LookupTest, DataFormFindsItsRecordThroughTheLookup)
{
    CodeForm form;
    ASSERT_TRUE(form.start());
    Driver::activate(form);
    // Goes to the first record, so the lookup has a shown record to stand on.
    drive.key(form, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(drive.text(form, "cd_oms"), QStringLiteral("Eerste"));
    ui::setModalHandler([&](ui::FormWindow& f) {
        auto& lookup = dynamic_cast<LookupForm&>(f);
        Driver::activate(lookup);
        EXPECT_EQ(current(lookup, code().code.index), QStringLiteral("ABA")); // stands on the record shown
        drive.key(lookup, Qt::Key_Right);
        // Filled to 00000120, the number of ACE. It is typed in the number column, so that is the
        // order handed to the form.
        drive.type(lookup, QStringLiteral("120"));
        drive.key(lookup, Qt::Key_Return);
    });
    // The handler runs inside this key press; when the call returns, the form already shows the
    // chosen record.
    drive.key(form, Qt::Key_F2);
    ui::setModalHandler({});
    EXPECT_EQ(drive.text(form, "cd_cod"), QStringLiteral("ACE"));
    EXPECT_EQ(drive.text(form, "cd_oms"), QStringLiteral("Derde"));
    EXPECT_EQ(form.navIndex, code().byNr.index); // the form now browses by number
    // The form has taken over the order and emptied the global, so a later form does not pick it
    // up.
    EXPECT_EQ(session::app().searchOrder, QString());
    form.requestClose();
}

using controls::TextSearchForm;

// Each row's text joins its columns with " | ", and the code is the first part. Only rows on
// screen are read, which is enough for a table of three.
QStringList shownCodes(TextSearchForm& f)
{
    QStringList out;
    for (const QString& row : f.grid()->visibleTexts())
        out << row.section(QStringLiteral(" | "), 0, 0);
    return out;
}

// Typing builds the text, Enter runs the query (the text goes in as a parameter: quotes and the
// database's own wildcards are looked for as they stand), a second Enter chooses.
TEST_F(LookupTest, TypeToSearchFindsTheTextInAnyFieldAndCase)
{
    const Value r = open<TextSearchForm>(QStringLiteral("tst_zoekcode"), {}, [&](TextSearchForm& f) {
        EXPECT_EQ(shownCodes(f), (QStringList {"ABA", "ABC", "ACE"}));
        EXPECT_EQ(f.grid()->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Code"));
        EXPECT_EQ(f.grid()->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
        drive.type(f, QStringLiteral("EE"));
        EXPECT_EQ(f.searchText(), QStringLiteral("EE"));
        EXPECT_EQ(shownCodes(f).size(), 3); // typing alone runs no query
        drive.key(f, Qt::Key_Return);
        EXPECT_EQ(shownCodes(f), (QStringList {"ABA", "ABC"})); // Eerste, Tweede
        // None of these characters occurs in the rows, so each query must come back empty. Taken
        // as a wildcard, the percent sign would match every row. Two Backspaces remove the EE in
        // the first round; later only one character is left, and the second Backspace has nothing
        // to remove.
        for (const char* text : {"'", "%", "_", "\""}) {
            drive.key(f, Qt::Key_Backspace);
            drive.key(f, Qt::Key_Backspace);
            drive.type(f, QString::fromLatin1(text));
            drive.key(f, Qt::Key_Return);
            EXPECT_TRUE(shownCodes(f).isEmpty()) << text;
        }
        drive.type(f, QStringLiteral("é~")); // beyond what the box takes
        EXPECT_EQ(f.searchText(), QStringLiteral("\""));
        drive.key(f, Qt::Key_Backspace);
        // The c is found in the codes ABC and ACE, though it was typed in lower case; ABA and its
        // description do not contain it.
        drive.type(f, QStringLiteral("c"));
        drive.key(f, Qt::Key_PageDown); // runs the query too
        EXPECT_EQ(shownCodes(f), (QStringList {"ABC", "ACE"}));
        drive.key(f, Qt::Key_Down);
        // The text has not changed since the last query, so Enter now chooses the current row.
        drive.key(f, Qt::Key_Return);
    });
    EXPECT_EQ(r.text(), QStringLiteral("ACE"));

    // The caller's filter narrows the rows; the whole row on request; OK on no rows gives the empty text.
    const Value row = open<TextSearchForm>(
        QStringLiteral("tst_zoekcode"),
        {Value("e"), {}, {}, {}, {}, Value("cd_grp = 'F'"), Value(true), Value("offertes")}, [&](TextSearchForm& f) {
            EXPECT_EQ(shownCodes(f), (QStringList {"ABA", "ACE"}));
            EXPECT_EQ(f.callingForm.text(), QStringLiteral("offertes"));
            drive.key(f, Qt::Key_Return);
        });
    // Asked for the whole row, the form hands back the record's number, 1 for ABA, which was
    // inserted first.
    EXPECT_EQ(row.number(), Decimal(1));
    EXPECT_EQ(controls::chosenRecord()[code().oms], QStringLiteral("Eerste"));
    const Value none = open<TextSearchForm>(QStringLiteral("tst_zoekcode"), {Value("zz")}, [&](TextSearchForm& f) {
        EXPECT_TRUE(shownCodes(f).isEmpty());
        drive.key(f, Qt::Key_Return);
    });
    // Compared as a Value, not by its text, so the result has to equal an empty text.
    EXPECT_EQ(none, Value(QString()));
}

TEST_F(LookupTest, TypeToSearchDoesNotOpenWithoutTheRightToOpen)
{
    session::app().rightsOf = [](const QString& form) -> std::optional<session::FormRights> {
        session::FormRights r;
        // As with the other forms, the right is asked for under the upper-case name, although the
        // form is registered in lower case.
        r.open = form != QLatin1String("TST_ZOEKCODE");
        return r;
    };
    bool opened = false;
    drive.expectMessage("Geen rechten");
    const Value r = open<TextSearchForm>(QStringLiteral("tst_zoekcode"), {}, [&](TextSearchForm&) { opened = true; });
    drive.verifyMessages();
    // open() ran its handler for no form, so the steps were never called and the value handed back
    // has no text.
    EXPECT_FALSE(opened);
    EXPECT_TRUE(r.text().isEmpty());
}

} // namespace
