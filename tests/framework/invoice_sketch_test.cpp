// A document form as the sales forms will be built on the framework: a header with its customer and
// date, the document's sections and the lines of the selected section in detail grids. The story test
// drives it by keyboard alone: find a document, create one, type its lines, change, delete and enter
// lines again, save, undo and delete, while the stock book keeps agreeing with the stored lines.
#include "doc_tables.h"
#include "driver.h"

#include "framework/dataform.h"
#include "framework/detailgrid.h"
#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/ui/grid.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace orv;
using namespace orv::framework;
using namespace orv::ui::layout;
using orv::test::DocDossier;
using orv::test::docHeader;
using orv::test::docLine;
using orv::test::docSection;
using orv::test::Driver;

namespace {

// Two linked detail grids under one header. The selected section decides which lines show; header
// number and section code together tie a line to its place.
class DocumentSketch : public DataForm {
public:
    explicit DocumentSketch(const DocDossier& d) : DataForm(QStringLiteral("factuur"), docHeader(), docHeader().byNr)
    {
        setCaption(QStringLiteral("Facturen"));
        voorraadDelUpd = true;
        // Used by both grids. It reads the header when called, so the links follow the form from
        // document to document.
        auto headerKey = [this] { return std::vector<Value> {record()[docHeader().nr]}; };

        sections = &addDetail<DetailGrid>(*this, docSection(), QStringLiteral("rubrieken"));
        sections->columns = {ui::GridColumn::of(docSection().rnr).withCaption(QStringLiteral("Rubriek")),
                             ui::GridColumn::of(docSection().oms).withWidth(40)};
        sections->gridRows = 2;
        // Counted from zero: the description takes the spare width, here and in the lines grid.
        sections->stretchColumn = 1;
        // Tabbing onto this grid's OK only puts the focus there. On the lines' OK the same Tab
        // opens a line.
        sections->automaticEnter = false;
        sections->allowinsert = false;
        LineController& sc = sections->controller();
        sc.detail = QStringLiteral("r_rnr");
        sc.link({QStringLiteral("r_nr")}, headerKey);
        // Writes the document number into a section record, the same field the link above selects
        // by.
        sc.setkey = [this](data::Record& r) { r.set(docSection().nr, record()[docHeader().nr]); };
        // A deleted section takes its lines along.
        sc.afterdelete = [this](const QString& code) {
            lines->controller().deleteLinesWhere([code](const data::Record& l) { return l[docLine().rnr] == code; });
        };
        sections->changeline = [this] {
            // The sections grid exists before the lines grid, so a change of section during
            // construction finds lines still null.
            if (lines)
                lines->controller().requeryrubriek(false);
        };

        lines = &addDetail<DetailGrid>(*this, docLine(), QStringLiteral("lijnen"));
        lines->columns = {
            ui::GridColumn::of(docLine().art),    ui::GridColumn::of(docLine().oms).withWidth(30),
            ui::GridColumn::of(docLine().aant),   ui::GridColumn::of(docLine().vkp),
            ui::GridColumn::of(docLine().bedrag),
        };
        lines->gridRows = 5;
        lines->stretchColumn = 1;
        LineController& lc = lines->controller();
        lc.detail = QStringLiteral("l_det");
        lc.link({QStringLiteral("l_nr")}, headerKey);
        // A second condition next to the document number: only lines with the selected section's
        // code in l_rnr show. For section 000020 those are the lines with 000020.
        lc.rubriekcode = QStringLiteral("l_rnr");
        lc.rubriek = [this] {
            // Without any section there is no current record to read. The empty code then shows
            // the lines that are stored without a section.
            const auto& s = sections->controller();
            return Value(s.lines().eof() ? QString() : s.line()[docSection().rnr]);
        };
        lc.sqlupdate = true;
        lc.updatefield = QStringLiteral("l_aant");
        lc.setkey = [this](data::Record& l) { l.set(docLine().nr, record()[docHeader().nr]); };
        // Marks in the header that the document has lines. The first test finds the flag set after
        // its first save.
        lc.hoofddetail = [this] { record().set(docHeader().detail, true); };
        // True for a line with neither article nor description, such as the one opened by tabbing
        // out of the last price. Such a line is left out of the save.
        lc.lastlinefilter
            = [](const data::Record& l) { return l[docLine().art].isEmpty() && l[docLine().oms].isEmpty(); };
        // Lets the stock book follow the storing of lines. The tests compare the two after each
        // step.
        orv::test::bookStockOnStore(lc, d);

        // Works out the amount of the current line whenever quantity or price changes: 3 times 5,5
        // gives 16,50, rounded to two decimals. With no current line nothing is written. The grid
        // is refreshed because the amount has no input box of its own and shows only there.
        auto amount = [this] {
            auto& c = lines->controller().lines();
            if (!c.eof())
                c.set(docLine().bedrag, (c[docLine().aant] * c[docLine().vkp]).round(2));
            lines->grid()->refreshGrid();
        };
        // Comes after both grids are made, since the layout places their edit boxes inside the
        // groups.
        build(Column {
            Form {
                {"Factuur", key(docHeader().nr)},
                {"Klant", ui::text(docHeader().klant).upper().mandatory()},
                {"Datum", ui::date(docHeader().datum)},
            },
            Group(QStringLiteral("Rubrieken"), sections->layout(Form {{"Titel", ui::text(docSection().oms)}})),
            Group(QStringLiteral("Lijnen"),
                  lines->layout(Row {
                      Form {{"Artikel", ui::text(docLine().art).upper()}, {"Omschrijving", ui::text(docLine().oms)}},
                      Form {{"Aantal", ui::number(docLine().aant).onChange(amount)},
                            {"Prijs", ui::number(docLine().vkp).onChange(amount)}},
                  })),
        });
        // A typed 12 becomes 00000012, so numbers sort in the right order as text.
        keyInput()->zeroFill = 8;
    }

    // Null until the constructor has made the grid. The closures above use these members and not
    // local copies, so they may be set up before lines exists.
    DetailGrid* sections = nullptr;
    DetailGrid* lines = nullptr;

protected:
    // Taken from the program's clock and not the system's, which lets the test fix the date.
    void initValues() override { record().set(docHeader().datum, clock::today()); }
    // Without a section the first lines typed would have no section code to belong to. The section
    // is therefore added before the lines become the target of the line keys.
    void onCreate() override
    {
        // Every document starts with its standard section.
        data::Record standard(docSection());
        standard.set(docSection().oms, QStringLiteral("Standaardrubriek"));
        sections->controller().pasteLineRecord(standard, false);
        setPageControl(lines);
    }
    // The line keys work on the lines grid and not on the sections when a stored document is
    // changed too.
    void afterEdit() override { setPageControl(lines); }
};

// Each test gets a fresh dossier with its own tables and stock book. The dossier belongs to the
// fixture, so it outlives the forms opened on it.
class DocumentSketchTest : public ::testing::Test {
protected:
    std::unique_ptr<DocumentSketch> open()
    {
        auto f = std::make_unique<DocumentSketch>(d);
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(f->start());
        f->resize(900, 700);
        Driver::activate(*f);
        return f;
    }
    // Goes back with Shift+Tab to a control (forward through OK would confirm the line).
    void tabTo(DocumentSketch& f, const char* name)
    {
        // Stops after twelve steps, so a name that is not in the tab order fails the check below
        // instead of looping forever.
        for (int i = 0; i < 12 && drive.focused(f) != QString::fromLatin1(name); ++i)
            drive.key(f, Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(drive.focused(f), QString::fromLatin1(name));
    }
    // The Tab does more than move on: from the last box of a line it reaches OK, which confirms
    // the line and opens the next.
    void typeField(DocumentSketch& f, const QString& t)
    {
        drive.type(f, t);
        drive.key(f, Qt::Key_Tab);
    }
    QStringList gridRows(DocumentSketch& f) { return f.lines->grid()->visibleTexts(); }
    // The quantities summed from the stored lines must equal the stock book, article by article. A
    // line stored without its booking, or booked twice, shows up here.
    void expectStockAgrees(const char* when) { EXPECT_EQ(d.storedQuantities(), d.stock()) << when; }

    DocDossier d;
    Driver drive;
};

TEST_F(DocumentSketchTest, ADocumentsLinesAreFoundCreatedEditedSavedUndoneAndDeletedByKeyboardAlone)
{
    // A fixed day, so that the date filled in for a new document can be checked as text below.
    clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    // A stored document to find.
    {
        // Written straight into the tables, without a form. Its article OUD with quantity 4 must
        // come through the whole story unchanged, so it returns in each stock check.
        data::Record h(docHeader());
        h.set(docHeader().nr, QStringLiteral("00000007"));
        h.set(docHeader().klant, QStringLiteral("K00007"));
        d.db->insertRow(docHeader(), h);
        data::Record s(docSection());
        s.set(docSection().nr, QStringLiteral("00000007"));
        s.set(docSection().rnr, QStringLiteral("000020"));
        s.set(docSection().oms, QStringLiteral("Standaardrubriek"));
        d.db->insertRow(docSection(), s);
        d.storeLine(QStringLiteral("00000007"), QStringLiteral("000020"), QStringLiteral("000020"),
                    QStringLiteral("OUD"), 4);
    }
    auto f = open();
    EXPECT_LE(f->minimumSizeHint().height(), 620) << "fits the work area of a 1366x768 screen";
    // The form opens on the only stored document and shows its line at once.
    ASSERT_EQ(gridRows(*f).size(), 1);
    EXPECT_TRUE(gridRows(*f)[0].startsWith(QStringLiteral("OUD"))) << gridRows(*f)[0].toStdString();

    // New document: F5, its number, Enter; customer; Tab through date and section onto the lines.
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, QStringLiteral("12"));
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_EQ(drive.text(*f, "d_nr"), QStringLiteral("00000012"));
    EXPECT_EQ(drive.focused(*f), QStringLiteral("d_klt"));
    typeField(*f, QStringLiteral("k00012"));
    EXPECT_EQ(drive.text(*f, "d_dat"), QStringLiteral("02/03/26"));
    // From the date into the title box of the standard section that onCreate added.
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("r_oms"));
    EXPECT_EQ(drive.text(*f, "r_oms"), QStringLiteral("Standaardrubriek"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("rubrieken_ok")) << "OK of the sections only takes the focus";
    drive.key(*f, Qt::Key_Tab); // onto the lines' OK: the first line
    EXPECT_EQ(drive.focused(*f), QStringLiteral("l_art"));

    // Two lines: tabbing out of the price confirms each and opens the next.
    for (auto [art, oms, qty, price] : {std::tuple {"A", "Artikel A", "2", "10"}, {"B", "Artikel B", "3", "5,5"}}) {
        typeField(*f, QString::fromLatin1(art));
        typeField(*f, QString::fromLatin1(oms));
        typeField(*f, QString::fromLatin1(qty));
        typeField(*f, QString::fromLatin1(price));
        EXPECT_EQ(drive.focused(*f), QStringLiteral("l_art"));
    }
    // Two typed lines and the empty one that the last Tab opened.
    EXPECT_EQ(gridRows(*f).size(), 3);
    EXPECT_TRUE(gridRows(*f)[1].contains(QStringLiteral("16,50"))) << gridRows(*f)[1].toStdString();
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(d.storedLines(QStringLiteral("00000012")).size(), 2u) << "the empty last line is not stored";
    // 2 of A and 3 of B are booked by the save, next to the 4 of OUD that were there.
    EXPECT_EQ(d.stock(), (std::map<QString, Decimal> {{"A", 2}, {"B", 3}, {"OUD", 4}}));
    EXPECT_TRUE(f->record()[docHeader().detail]) << "the has-lines flag";
    expectStockAgrees("after the first save");

    // Edit: Ctrl+Down to the second line, change its quantity; Ctrl+Del the first; Ctrl+PgUp a new one;
    // Ctrl+Home enters the new one again; PgDn.
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    tabTo(*f, "l_art");
    EXPECT_EQ(drive.text(*f, "l_art"), QStringLiteral("A"));
    drive.key(*f, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(drive.text(*f, "l_art"), QStringLiteral("B"));
    // Two Tabs go from the article over the description to the quantity.
    drive.key(*f, Qt::Key_Tab);
    drive.key(*f, Qt::Key_Tab);
    drive.type(*f, QStringLiteral("7"));
    // Leaving the line by Ctrl+Up, without confirming it, must still keep the 7 just typed.
    drive.key(*f, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(drive.text(*f, "l_art"), QStringLiteral("A"));
    // The first question is about the line, the second about its goods. After the delete the next
    // line, B, becomes the current one.
    drive.expectMessage(QStringLiteral("Wilt u zeker deze detaillijn schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Wenst u de goederen terug in voorraad te brengen"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    EXPECT_EQ(drive.text(*f, "l_art"), QStringLiteral("B"));
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("l_art"));
    typeField(*f, QStringLiteral("C"));
    typeField(*f, QStringLiteral("Artikel C"));
    drive.type(*f, QStringLiteral("9"));
    // Throws away what was typed for C and leaves an empty line in its place, so C with its 9
    // pieces must appear neither in the lines nor in the stock.
    drive.key(*f, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(drive.text(*f, "l_art"), QString()) << "entered again from scratch";
    typeField(*f, QStringLiteral("D"));
    typeField(*f, QStringLiteral("Artikel D"));
    drive.type(*f, QStringLiteral("1"));
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    // A is gone with its 2, B went from 3 to 7, D came with 1, and C never got this far.
    EXPECT_EQ(d.stock(), (std::map<QString, Decimal> {{"B", 7}, {"D", 1}, {"OUD", 4}}));
    expectStockAgrees("after editing");
    // No empty line this time: PageDown was pressed in the quantity, before a Tab past the price
    // could open one.
    EXPECT_EQ(gridRows(*f).size(), 2);

    // Undo: the typed change goes, the stored lines and the stock stay.
    drive.key(*f, Qt::Key_F6);
    tabTo(*f, "l_aant");
    drive.type(*f, QStringLiteral("50"));
    // The Tab takes the 50 into the line, so the undo has a real change to take back and not just
    // text in a box.
    drive.key(*f, Qt::Key_Tab);
    drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(drive.text(*f, "l_aant"), QStringLiteral("7,00"));
    expectStockAgrees("after undo");

    // Find the other document again: its own lines show.
    drive.key(*f, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(drive.text(*f, "d_nr"), QStringLiteral("00000007"));
    ASSERT_EQ(gridRows(*f).size(), 1);
    EXPECT_TRUE(gridRows(*f)[0].startsWith(QStringLiteral("OUD")));
    drive.key(*f, Qt::Key_End, Qt::ControlModifier);

    // Delete the document: its lines go and their goods come back.
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Wenst u de goederen terug in voorraad te brengen ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_TRUE(d.storedLines(QStringLiteral("00000012")).empty());
    // The 7 of B and the 1 of D are back, and the other document's goods are untouched.
    EXPECT_EQ(d.stock(), (std::map<QString, Decimal> {{"OUD", 4}}));
    expectStockAgrees("after deleting the document");
    // With its document gone, the form shows the one that is left.
    EXPECT_EQ(drive.text(*f, "d_nr"), QStringLiteral("00000007"));

    // Makes a picture only when the variable names a directory. The form is put in Edit for it and
    // saved again without changes, so the story ends in Browse either way.
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty()) {
        drive.key(*f, Qt::Key_F6);
        f->grab().save(QDir(QString::fromLocal8Bit(where)).filePath(QStringLiteral("document_sketch.png")));
        drive.key(*f, Qt::Key_PageDown);
    }
    // The clock is shared by the whole program, so the fixed day is taken back for the tests that
    // follow.
    clock::reset();
}

TEST_F(DocumentSketchTest, ASaveRefusedByALockedLineKeepsTheDocumentInEditWithItsLines)
{
    {
        data::Record h(docHeader());
        h.set(docHeader().nr, QStringLiteral("00000005"));
        h.set(docHeader().klant, QStringLiteral("K1"));
        d.db->insertRow(docHeader(), h);
    }
    // Stored without a section, as this document has none: the empty section code of the form then
    // selects this line. The returned record number serves to lock it below.
    const qint64 stored = d.storeLine(QStringLiteral("00000005"), {}, QStringLiteral("000020"), QStringLiteral("A"), 2);
    auto f = open();
    drive.key(*f, Qt::Key_F6);
    tabTo(*f, "l_aant");
    drive.type(*f, QStringLiteral("6"));
    // The variable's own address serves as the owner, which no other lock holder can have. To the
    // form the line is thus locked by someone else.
    const data::LockOwner other = &other;
    d.db->tryLockRecord(other, docLine(), stored);
    drive.expectMessage(QStringLiteral("lijn in gebruik - Storeview() : update lijn"));
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    // A refused save must lose nothing and store nothing: the form stays in Edit and keeps the
    // typed 6, while the stored line and the stock both still say 2.
    EXPECT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_EQ(drive.text(*f, "l_aant"), QStringLiteral("6,00"));
    EXPECT_EQ(d.stock(), (std::map<QString, Decimal> {{"A", 2}}));
    EXPECT_EQ(d.storedLines(QStringLiteral("00000005"))[0][docLine().aant], Decimal(2));
    d.db->unlockRecord(other, docLine(), stored);
    // The same save again, without typing anything anew. The stock goes from 2 to 6, so only the
    // difference is booked, and once.
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(d.stock(), (std::map<QString, Decimal> {{"A", 6}}));
    expectStockAgrees("after the second save");
}

// Follows the line buttons through the states of the form: off in Browse, on in Edit, off again
// for a search although that is an Edit state too.
TEST_F(DocumentSketchTest, LineCommandsAreOfferedOnlyWhileEditing)
{
    auto f = open();
    EXPECT_FALSE(f->navState()[ui::NavAction::LineNew]);
    EXPECT_FALSE(f->lines->newButton()->isEnabled());
    drive.key(*f, Qt::Key_F5);
    drive.type(*f, QStringLiteral("3"));
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    f->setPageControl(f->lines);
    EXPECT_TRUE(f->navState()[ui::NavAction::LineNew]);
    EXPECT_TRUE(f->lines->newButton()->isEnabled());
    // The flag is changed after the form was built, so the controls have to be refreshed before
    // the navigation follows it.
    f->lines->allowinsert = false;
    f->refreshControls();
    EXPECT_FALSE(f->navState()[ui::NavAction::LineInsert]);
    // The customer is mandatory and still empty, so the save is refused. The focus is in that box,
    // which is why K1 can be typed without moving first.
    drive.expectMessage(QStringLiteral("Verplicht veld niet ingevoerd"));
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    drive.type(*f, QStringLiteral("K1"));
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    // Search values take no lines: the grid's buttons stay off.
    f->nvsearch();
    // The state alone does not tell a search from editing a document, so the buttons must look at
    // more than the state.
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_FALSE(f->lines->newButton()->isEnabled());
    drive.key(*f, Qt::Key_Escape);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
}

} // namespace
