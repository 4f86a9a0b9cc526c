/*
 * Checks the queries and printed lists for delivery notes against one small fixed set of
 * customers, notes and note lines. The parameterised tests open a database per engine, fill it
 * through the shared helpers and compare cursor rows, flattened to strings, with expected lists.
 * The print tests use a SQLite file in a temporary folder instead, drive the forms with simulated
 * clicks and keys, and search the text extracted from the resulting PDF. These tests also set the
 * global session database and printing configuration, which they clear again at their end.
 */
#include "platform/data/fixture.h"

#include "driver.h"
#include "platform/base/text.h"
#include "printing/config.h"
#include "sales/lists/notelists.h"
#include "schema/all.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "session/app.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace,
// where QString lives. Inside the unnamed namespace below it would not be found, and failures
// would lose the quoted text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace orv;
using namespace orv::schema;

namespace {

const data::Dictionary& dictionary()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // for every test.
    static const data::Dictionary dict = [] {
        data::Dictionary out;
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {&f_hlpx, &f_dlpx, &klpx})
            out.add(*t);
        return out;
    }();
    return dict;
}

// Field names must be Latin-1 text naming columns of the table; a column left out is not set here.
void add(data::Database& db, const data::TableDef& table, std::initializer_list<std::pair<const char*, Value>> values)
{
    data::Record r(table);
    for (const auto& [field, value] : values)
        r.setValue(QString::fromLatin1(field), value);
    db.insertRow(table, r);
}

// Two customers with notes: one note without lines, one marked delivered, one of a customer who is gone.
void notes(data::Database& db)
{
    add(db, klpx, {{"kl_cod", "000001"}, {"kl_nam", "Zwembaden Yserbyt"}});
    add(db, klpx, {{"kl_cod", "000002"}, {"kl_nam", "Aannemer Claes"}});
    const QDate day(2026, 3, 1);
    // Only the first row names std::tuple: the element type is deduced from it and the other
    // braces convert to that type, so each row needs the same column types. Order and product
    // lists end every entry with a semicolon.
    for (auto [nr, klt, orders, products, delivered] :
         {std::tuple {"00000010", "000001", "00000101;00000102;00000103;", "AB CD 0001;", false},
          {"00000011", "000002", "00000102;", "", false},
          {"00000012", "000002", "", "XY ZZ 0003;", true},
          {"00000013", "000099", "00000103;", "", false}})
        add(db, f_hlpx,
            {{"hl_nrl", nr},
             {"hl_klt", klt},
             {"hl_bonnr", orders},
             {"hl_keyboard", products},
             {"hl_gelev", delivered},
             {"hl_dat", day}});
    // The lines of note 00000010 go in unsorted, so a sorted result has to come from the query.
    // Note 00000011 gets no lines, while 00000012 and 00000013 do, so their absence from the open
    // notes can't be put down to missing lines.
    for (auto [nr, rub, det] : {std::tuple {"00000010", "000040", "000020"},
                                {"00000010", "000020", "000040"},
                                {"00000010", "000020", "000020"},
                                {"00000012", "000020", "000020"},
                                {"00000013", "000020", "000020"}})
        add(db, f_dlpx, {{"dl_nrl", nr}, {"dl_rub", rub}, {"dl_det", det}, {"dl_oms", "Lijn"}});
}

// Runs the cursor from top to end and leaves it there. Each value is trimmed before joining and
// the row once more after it, so empty fields at the end leave no trailing spaces: a note without
// lines gives "Aannemer Claes 00000011".
QStringList rows(data::Cursor& c, std::initializer_list<const char*> fields)
{
    QStringList out;
    for (c.goTop(); !c.eof(); c.skip()) {
        QStringList row;
        for (const char* f : fields)
            row << text::trim(c.value(QString::fromLatin1(f)).text());
        out << row.join(u' ').trimmed();
    }
    return out;
}

// The text of a printed PDF; with ORV_SCREENSHOTS set the PDF is kept there under `name` to be looked at.
QString pdfText(const QString& pdf, const char* name)
{
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty()) {
        const QString keep = QDir(QString::fromLocal8Bit(where)).filePath(QString::fromLatin1(name) + ".pdf");
        // QFile::copy refuses to overwrite, so a PDF kept from an earlier run has to go first.
        QFile::remove(keep);
        QFile::copy(pdf, keep);
    }
    QProcess text;
    // The final "-" sends the text to standard output, where it is read back. If pdftotext can't
    // be started the result is empty and the tests' EXPECT_TRUE checks on the page fail.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Gives each test a freshly filled database on the engine under test. The tables must be updated
// before the notes are inserted.
class NoteListsTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        session.reset();
        db = data::Database::open(target(), dictionary());
        db->updateAll();
        notes(*db);
    }
};

TEST_P(NoteListsTest, TheOpenNotesOfACustomerOrOfAllWithTheirLines)
{
    // A note without lines gives one row; a delivered note, and one whose customer is gone, none.
    auto all = sales::openNotesOfCustomer(*db, QString());
    // Rows come by customer name, not number: Aannemer Claes is 000002 yet precedes 000001. Within
    // a note they follow dl_rub, then dl_det.
    EXPECT_EQ(rows(*all, {"kl_nam", "hl_nrl", "dl_rub", "dl_det"}),
              (QStringList {"Aannemer Claes 00000011", "Zwembaden Yserbyt 00000010 000020 000020",
                            "Zwembaden Yserbyt 00000010 000020 000040", "Zwembaden Yserbyt 00000010 000040 000020"}));
    auto one = sales::openNotesOfCustomer(*db, QStringLiteral("000002"));
    EXPECT_EQ(rows(*one, {"hl_nrl"}), QStringList {"00000011"});
}

TEST_P(NoteListsTest, NotesByOrderProductOrCustomerInTheChosenOrder)
{
    using sales::NoteOrder;
    using sales::NoteSelection;
    auto byOrder = sales::selectedNotes(*db, NoteSelection::Order, QStringLiteral("00000103"), NoteOrder::Customer);
    // The number is found as the third entry of note 00000010 and as the only one of 00000013. The
    // latter is listed although its customer 000099 doesn't exist, unlike in the open notes.
    EXPECT_EQ(rows(*byOrder, {"hl_nrl"}), (QStringList {"00000010", "00000013"}));
    auto byProduct
        = sales::selectedNotes(*db, NoteSelection::Product, QStringLiteral("XY ZZ 0003"), NoteOrder::Customer);
    EXPECT_EQ(rows(*byProduct, {"hl_nrl"}), QStringList {"00000012"}); // no flag of the note limits it
    // A null value selects nothing here, whereas for openNotesOfCustomer it means all customers.
    EXPECT_EQ(sales::selectedNotes(*db, NoteSelection::Order, QString(), NoteOrder::Customer)->rowCount(), 0);
    auto byCustomer = sales::selectedNotes(*db, NoteSelection::Customer, QStringLiteral("000002"), NoteOrder::Order);
    EXPECT_EQ(rows(*byCustomer, {"hl_nrl", "kl_nam"}),
              (QStringList {"00000012 Aannemer Claes", "00000011 Aannemer Claes"}));
    // A percent sign is a character, not a pattern.
    EXPECT_EQ(sales::selectedNotes(*db, NoteSelection::Order, QStringLiteral("%"), NoteOrder::Date)->rowCount(), 0);
}

// Runs each TEST_P above once for every engine returned.
INSTANTIATE_TEST_SUITE_P(Engines, NoteListsTest, ::testing::ValuesIn(test::engines()));

// The list of a customer's open notes, printed from its form by keyboard to a PDF file.
TEST(NoteListsPrint, TheOpenNotesListPrintsTheCustomerTyped)
{
    // Declared first and so destroyed last, taking the database file and the PDF with it.
    QTemporaryDir dir;
    auto db
        = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), schema::allTables());
    db->updateAll();
    notes(*db);
    session::app().setDatabase(db);
    const QString pdf = dir.filePath(QStringLiteral("lijst"));
    printing::config().layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
    // Answers the request for a file name without a dialog. The lambda holds a reference to the
    // local pdf, so it must be cleared before the test returns.
    printing::config().chooseFile = [&](const QString&, const QString&) { return pdf; };
    test::Driver drive;
    {
        // The inner scope destroys the form before the PDF is read and the database closed.
        sales::OpenNotesPrint form;
        ASSERT_TRUE(form.start());
        form.sluiten = false;
        test::Driver::activate(form);
        drive.click(form, QStringLiteral("pv_klt"));
        drive.type(form, QStringLiteral("1"));
        drive.key(form, Qt::Key_Tab);
        // Leaving the field with Tab pads the typed "1" to six digits.
        EXPECT_EQ(form.pv_klt, QStringLiteral("000001"));
        form.output_type = printing::FileOutput;
        form.sel_outputtype = QStringLiteral("PDF");
        form.sel_outputdestination = QStringLiteral("B");
        // Announced before the key press, since the message appears while the print is being
        // handled.
        drive.expectMessage(QStringLiteral("Bestand aangemaakt"));
        auto* ok = form.findChild<QPushButton*>(QStringLiteral("Command1"));
        ASSERT_NE(ok, nullptr);
        ok->setFocus(Qt::TabFocusReason);
        drive.key(form, Qt::Key_Space);
        drive.verifyMessages();
    }
    // The chosen path has no extension; the printed file carries ".pdf" after it.
    const QString page = pdfText(pdf + QStringLiteral(".pdf"), "opvzn");
    EXPECT_TRUE(page.contains(QStringLiteral("Zwembaden Yserbyt"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Verzendnota 00000010")));
    EXPECT_FALSE(page.contains(QStringLiteral("Aannemer Claes")));
    printing::config().chooseFile = {};
    session::app().closeDatabase();
}

// The list of notes, chosen by customer on its own selection page and printed by keyboard to a PDF file.
TEST(NoteListsPrint, TheNoteListPrintsTheNotesOfTheCustomerChosen)
{
    QTemporaryDir dir;
    auto db
        = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), schema::allTables());
    db->updateAll();
    notes(*db);
    session::app().setDatabase(db);
    const QString pdf = dir.filePath(QStringLiteral("lijst"));
    printing::config().layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
    printing::config().chooseFile = [&](const QString&, const QString&) { return pdf; };
    test::Driver drive;
    {
        sales::NoteListPrint form;
        ASSERT_TRUE(form.start());
        form.sluiten = false;
        test::Driver::activate(form);
        ui::Control* type = form.control(QStringLiteral("lijst"));
        ASSERT_TRUE(type);
        form.focusControl(type);
        // Two steps down bring the choice to 3, selection by customer; Tab then leaves the
        // control.
        drive.key(form, Qt::Key_Down);
        drive.key(form, Qt::Key_Down);
        drive.key(form, Qt::Key_Tab);
        EXPECT_EQ(form.lijst, 3) << "Selectie op klant";
        drive.click(form, QStringLiteral("klant"));
        drive.type(form, QStringLiteral("2"));
        drive.key(form, Qt::Key_Tab);
        EXPECT_EQ(form.klant, QStringLiteral("000002"));
        EXPECT_EQ(drive.text(form, "kl_nam"), QStringLiteral("Aannemer Claes"));
        form.output_type = printing::FileOutput;
        form.sel_outputtype = QStringLiteral("PDF");
        form.sel_outputdestination = QStringLiteral("B");
        drive.expectMessage(QStringLiteral("Bestand aangemaakt"));
        auto* ok = form.findChild<QPushButton*>(QStringLiteral("Command1"));
        ASSERT_NE(ok, nullptr);
        ok->setFocus(Qt::TabFocusReason);
        drive.key(form, Qt::Key_Space);
        drive.verifyMessages();
    }
    const QString page = pdfText(pdf + QStringLiteral(".pdf"), "oplvb");
    EXPECT_TRUE(page.contains(QStringLiteral("00000011"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("00000012"))) << "delivered or not";
    EXPECT_FALSE(page.contains(QStringLiteral("00000010")));
    // Customer 000002 has notes 00000011 and 00000012, and the delivered one counts too, hence 2.
    EXPECT_TRUE(page.contains(QStringLiteral("Aantal verzendnota's: 2")));
    printing::config().chooseFile = {};
    session::app().closeDatabase();
}

} // namespace
