// The definition editor and the runners, driven as a clerk does, on each engine: a definition made in the
// editor by keys, saved, exported and imported again; the source columns of a table file kept on saving.
#include "driver.h"
#include "exchange/editor.h"
#include "exchange/exportengine.h"
#include "exchange/importengine.h"
#include "exchange/module.h"
#include "exchange/runners.h"
#include "exchange/values.h"
#include "fixture.h"
#include "framework/properties.h"
#include "schema/codes.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QFile>
#include <QPixmap>
#include <QTest>
#include <QTreeWidget>

namespace orv::test {
namespace {

using namespace orv::exchange;
using schema::ldpx;

// Fixture for tests that go through the forms: a database of the engine under test, the
// application object pointed at it, a driver for mouse and keys, and a temporary folder for the
// exchanged files. TearDown puts the shared application object back, so what one test switches
// does not reach the next.
class EditorTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base goes first, since it supplies what is replaced here. The session it made is let
        // go before db is, then a new one is made on the reopened database. The forms take their
        // data from session::app(), the tests from session, so both must be given this same db.
        EngineTest::SetUp();
        session.reset();
        db = data::Database::open(target());
        db->updateAll();
        session = std::make_unique<data::DataSession>(db);
        session::app().setDatabase(db);
        session::app().permissions = false;
        exchange::registerForms();
        framework::installFormServices();
    }
    void TearDown() override
    {
        // Reverses what SetUp changed outside the fixture: permissions are on again for later
        // tests, and the application lets go of the database before the base tears it down.
        ui::setModalHandler({});
        session::app().permissions = true;
        session::app().closeDatabase();
        Driver::settle();
        EngineTest::TearDown();
    }
    static void picture(QWidget& w, const QString& name)
    {
        // Pictures are an extra for people to look at: without ORV_SHOTS nothing is drawn, and the
        // result of the save is not checked, so a picture never decides a test.
        const QString folder = qEnvironmentVariable("ORV_SHOTS");
        if (folder.isEmpty())
            return;
        Driver::settle();
        w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    void addCountry(const char* code, const char* name, const char* rate)
    {
        // Written straight to the table, past the forms. The name is read as UTF-8 because the
        // tests pass accented literals; the rate comes as text so that "-2.75" becomes an exact
        // decimal rather than a rounded binary number.
        data::Record r(ldpx);
        r.set(ldpx.ld_cod, QString::fromLatin1(code));
        r.set(ldpx.ld_oms, QString::fromUtf8(name));
        r.set(ldpx.ld_btwpc, Decimal::of(rate));
        db->insertRow(ldpx, r);
    }
    // Opens the editor as the countries' data form does.
    ImportExportEditor* openEditor()
    {
        // The table, its key field and its order come first; the editor derives the definition's
        // key from them. The last argument is the definition's name. The tests load the result
        // under standardDefinition, so the two must name the same definition.
        auto* f = ui::FormRegistry::instance().open(
            QStringLiteral("importexport"),
            {Value("ldpx"), Value("ld_cod"), Value("ldcod"), Value("LND"), Value("STANDAARD")});
        // Gives null when no form came or one of another class; the callers assert on that before
        // they use it.
        auto* editor = dynamic_cast<ImportExportEditor*>(f);
        if (editor)
            Driver::activate(*editor);
        return editor;
    }
    // Fills a text control as a clerk would: a click to enter it, the text, then Tab to leave it.
    // It does not select what is already there, which is why the spinners further on get a Ctrl+A
    // of their own.
    void typeInto(ui::FormWindow& f, const char* control, const QString& text)
    {
        drive.click(f, QString::fromLatin1(control));
        drive.type(f, text);
        drive.key(f, Qt::Key_Tab);
    }

    Driver drive;
    QTemporaryDir files;
};

// A definition of each type that both writes and reads, made by keys, exports the rows and imports them again.
TEST_P(EditorTest, ADefinitionMadeByKeysExportsAndImportsTheRows)
{
    addCountry("000001", "België", "0");
    addCountry("000002", "Côte d'Ivoire \"CI\"", "-2.75");
    // One row describes a field for both directions and all three file types. The export uses
    // expression, the import target; from and to serve fixed-width lines, place is the number
    // within a delimited line, and column, width and decimals shape a table file's column.
    struct Field {
        const char* description;
        const char* expression;
        const char* target;
        int from;
        int to;
        const char* column; // table files: column type, width and decimals
        int width;
        int decimals;
        int place;
    };
    // The column ranges include both ends and adjoin: 1-6, 7-56 and 57-64 are 6, 50 and 8 wide,
    // the same widths as the table file's columns.
    const std::vector<Field> fields {{"CODE", "ld_cod", "LD_COD", 1, 6, "C", 6, 0, 1},
                                     {"NAAM", "ld_oms", "LD_OMS", 7, 56, "C", 50, 0, 2},
                                     {"TARIEF", "ld_btwpc", "LD_BTWPC", 57, 64, "N", 8, 2, 3}};
    struct Case {
        int type;
        const char* file;
    };
    for (const Case c :
         {Case {Delimited, "landen.csv"}, Case {FixedWidth, "landen.txt"}, Case {TableFile, "landen.dbf"}}) {
        SCOPED_TRACE(c.file);
        const QString file = files.filePath(QString::fromLatin1(c.file));
        const bool table = c.type == TableFile;
        // The type is set by value and not by keys. The commit is a separate step after display,
        // as for the other choices set this way below.
        auto setType = [](ImportExportEditor& e, const char* control, int type) {
            e.control(QString::fromLatin1(control))->display(Value(type));
            e.control(QString::fromLatin1(control))->commit();
        };
        auto addImportFields = [&](ImportExportEditor& editor, const QStringList& columns) {
            // From the second file type on, the editor opens on the definition saved in the round
            // before. Without the clearing its fields would stay and the count of 3 further down
            // would fail.
            editor.importList().clear();
            for (const Field& f : fields) {
                // The script has to exist before exec, which returns only when the dialog closes;
                // its last step, pressing OK, is what closes it. Each field gets a script of its
                // own.
                ModalScript script([&](ui::FormWindow& d) {
                    typeInto(d, "oms", QString::fromLatin1(f.description));
                    // A delimited line's field number, a fixed-width line's first column.
                    if (c.type != TableFile)
                        typeInto(d, "van", QString::number(c.type == Delimited ? f.place : f.from));
                    if (c.type == FixedWidth)
                        typeInto(d, "tot", QString::number(f.to));
                    // Typed in lower case on purpose: the loaded definition is expected to hold
                    // LD_OMS in capitals.
                    typeInto(d, "field", QString::fromLatin1(f.target).toLower());
                    if (table) {
                        // The export names each column of the table file by the field's
                        // description, so the description is also the source column to choose
                        // here.
                        d.control(QStringLiteral("bron"))->display(Value(QString::fromLatin1(f.description)));
                        d.control(QStringLiteral("bron"))->commit();
                    }
                    static_cast<ui::Dialog&>(d).buttons()->pressOk();
                });
                // The dialog works on the list's current row, so an empty row is added and made
                // current before the dialog is built.
                editor.importList().setCurrent(
                    editor.importList().append({{}, {}, QStringLiteral("0"), QStringLiteral("0")}));
                ImportFieldDialog d(editor.importList(), true, c.type, QStringLiteral("ldpx"), columns);
                // A failed ASSERT returns from this lambda only, not from the test; it also
                // requires the lambda to return void.
                ASSERT_TRUE(d.start());
                d.exec();
            }
        };

        ImportExportEditor* editor = openEditor();
        ASSERT_NE(editor, nullptr);
        typeInto(*editor, "oms", QStringLiteral("Landen"));
        typeInto(*editor, "export", file);
        setType(*editor, "exporttype", c.type);
        editor->exportList().clear();
        for (const Field& f : fields) {
            ModalScript script([&](ui::FormWindow& d) {
                typeInto(d, "oms", QString::fromLatin1(f.description));
                typeInto(d, "expr", QString::fromLatin1(f.expression));
                // Positions are typed for fixed-width files alone. The other types get their
                // position from the editor, which is checked after saving.
                if (c.type == FixedWidth) {
                    typeInto(d, "van", QString::number(f.from));
                    typeInto(d, "tot", QString::number(f.to));
                }
                if (table) {
                    d.control(QStringLiteral("type"))->display(Value(QString::fromLatin1(f.column)));
                    d.control(QStringLiteral("type"))->commit();
                    // A spinner already shows a number. Ctrl+A selects it so that the typed digits
                    // replace it instead of joining it.
                    for (const auto& [spinner, v] : {std::pair {"len", f.width}, std::pair {"dec", f.decimals}}) {
                        drive.click(d, QString::fromLatin1(spinner));
                        drive.key(d, Qt::Key_A, Qt::ControlModifier);
                        drive.type(d, QString::number(v));
                        drive.key(d, Qt::Key_Tab);
                    }
                }
                static_cast<ui::Dialog&>(d).buttons()->pressOk();
            });
            editor->exportList().setCurrent(
                editor->exportList().append({{}, {}, QStringLiteral("0"), QStringLiteral("0")}));
            ExportFieldDialog d(editor->exportList(), true, c.type, QStringLiteral("ldpx"));
            ASSERT_TRUE(d.start());
            d.exec();
        }
        // For a table file the import side has to wait: its columns are read from the file, which
        // does not exist before the first export.
        if (!table) {
            typeInto(*editor, "import", file);
            setType(*editor, "importtype", c.type);
            addImportFields(*editor, {});
        }
        if (c.type == Delimited)
            picture(*editor, QStringLiteral("importexport"));
        // Saving also closes the form, as the check below shows, so this pointer is finished with;
        // the table branch opens the editor again.
        editor->bewaren();
        Driver::settle();
        EXPECT_FALSE(ui::FormRegistry::instance().isOpen(QStringLiteral("importexport")));
        const ExportDefinition e = loadExport(*session, standardDefinition, QStringLiteral("LDPX"));
        ASSERT_EQ(e.fields.size(), 3u);
        EXPECT_EQ(e.fields[2].expression, QStringLiteral("ld_btwpc"));
        // The third field keeps its typed column 57 in a fixed-width definition; in the other
        // types it gets its place in the list, 3.
        EXPECT_EQ(e.fields[2].from, c.type == FixedWidth ? 57 : 3);
        // A successful export returns the name of the file it wrote.
        EXPECT_EQ(exportfile(*session, QStringLiteral("ldpx"), standardDefinition).text(), file);

        // A table file is chosen for import once it is there: its columns feed the fields.
        if (table) {
            editor = openEditor();
            ASSERT_NE(editor, nullptr);
            typeInto(*editor, "import", file);
            setType(*editor, "importtype", c.type);
            // Choosing the type fills tFields from the file just exported, in the order in which
            // its columns were written.
            QStringList columns;
            for (const auto& col : editor->tFields)
                columns << col.name;
            EXPECT_EQ(columns,
                      (QStringList {QStringLiteral("CODE"), QStringLiteral("NAAM"), QStringLiteral("TARIEF")}));
            addImportFields(*editor, columns);
            editor->bewaren();
            Driver::settle();
        }
        const ImportDefinition i = loadImport(*session, standardDefinition, QStringLiteral("LDPX"));
        // Nobody typed this key: the editor made it from the table and key field it was opened
        // with.
        EXPECT_EQ(i.mainCode, QStringLiteral("ldpx.ld_cod"));
        ASSERT_EQ(i.fields.size(), 3u);
        EXPECT_EQ(i.fields[1].field, QStringLiteral("LD_OMS"));

        // The table emptied, the file imported: the same rows.
        auto dump = [this] {
            QStringList out;
            // A session of its own, so that reading moves no record pointer in the fixture's
            // session. The order by code makes two dumps comparable however the rows are stored.
            data::DataSession s(db);
            auto& a = s.select(ldpx);
            a.setOrder(ldpx.ldcod);
            for (a.goTop(); !a.eof(); a.skip())
                out << a[ldpx.ld_cod] + QLatin1Char('|') + a[ldpx.ld_oms] + QLatin1Char('|')
                        + a[ldpx.ld_btwpc].toString();
            return out;
        };
        const QStringList before = dump();
        db->zap(ldpx);
        // An empty text means success; otherwise importfile returns its message. The rows it
        // brings back are also what the next file type exports.
        EXPECT_EQ(importfile(*session, QStringLiteral("ldpx"), standardDefinition), QString());
        EXPECT_EQ(dump(), before);
    }
    drive.verifyMessages();
}

TEST_P(EditorTest, SavingKeepsTheSourceColumnsOfATableFile)
{
    // Only an import side is stored, past the editor, and bron.dbf is never made. The editor
    // therefore cannot read the column again from the file and has to carry it from loading to
    // saving.
    ImportDefinition i;
    i.type = TableFile;
    i.fileName = files.filePath(QStringLiteral("bron.dbf"));
    i.fields = {{QStringLiteral("Naam"), QStringLiteral("LD_OMS"), {}, 0, 0, QStringLiteral("NAAM")}};
    saveDefinitions(*session, standardDefinition, QStringLiteral("LDPX"), {}, i);
    ImportExportEditor* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->bewaren();
    Driver::settle();
    EXPECT_EQ(loadImport(*session, standardDefinition, QStringLiteral("LDPX")).fields.at(0).sourceColumn,
              QStringLiteral("NAAM"));
}

TEST_P(EditorTest, TheExportRunnerListsEveryDefinitionAndExportsTheTicked)
{
    addCountry("000001", "België", "6");
    // Each definition writes a file of its own, so the files found afterwards tell which
    // definitions ran. Only KORT is ticked; STANDAARD must still be listed.
    for (const char* name : {"STANDAARD", "KORT"}) {
        ExportDefinition e;
        e.type = Delimited;
        e.fileName = files.filePath(QString::fromLatin1(name) + QStringLiteral(".csv"));
        e.description = QStringLiteral("Landen");
        // The QByteArray makes this a comparison of text; two plain char pointers would be
        // compared by address.
        e.ticked = QByteArray(name) == "KORT";
        e.fields = {{QStringLiteral("Code"), QStringLiteral("ld_cod"), 1}};
        saveDefinitions(*session, QString::fromLatin1(name), QStringLiteral("LDPX"), e, {});
    }
    auto* f = ui::FormRegistry::instance().open(QStringLiteral("kivexport"));
    auto* runner = dynamic_cast<ExportRunner*>(f);
    ASSERT_NE(runner, nullptr);
    ASSERT_EQ(runner->list()->topLevelItemCount(), 2);
    picture(*runner, QStringLiteral("kivexport"));
    runner->runExport();
    Driver::settle();
    EXPECT_TRUE(QFile::exists(files.filePath(QStringLiteral("KORT.csv"))));
    EXPECT_FALSE(QFile::exists(files.filePath(QStringLiteral("STANDAARD.csv"))));
}

TEST_P(EditorTest, TheImportRunnerWaitsForTheProgramThatPreparesTheFiles)
{
    const QString file = files.filePath(QStringLiteral("landen.csv"));
    {
        // The inner block closes the file, so its content is on disk before an import reads it.
        // The byte \xeb is ë in a single-byte code page, not UTF-8.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("000001;Belgi\xeb\r\n000002;Nederland\r\n");
    }
    ImportDefinition i;
    i.type = Delimited;
    i.fileName = file;
    i.mainCode = QStringLiteral("ld_cod");
    i.ticked = true;
    i.fields = {{{}, QStringLiteral("LD_COD"), {}, 1, 0, {}}, {{}, QStringLiteral("LD_OMS"), {}, 2, 0, {}}};
    saveDefinitions(*session, standardDefinition, QStringLiteral("LDPX"), {}, i);
    // Counts through a new session each time, apart from the one the import may be using.
    auto count = [this] {
        data::DataSession s(db);
        auto& a = s.select(ldpx);
        return a.count();
    };

    // A program that cannot be started: said, nothing imported, the runner stays.
    session::sysvar().set(session::sv.importprog, QStringLiteral("geen-programma-van-die-naam"));
    auto* runner = dynamic_cast<ImportRunner*>(ui::FormRegistry::instance().open(QStringLiteral("kivimport")));
    ASSERT_NE(runner, nullptr);
    ASSERT_EQ(runner->list()->topLevelItemCount(), 1);
    picture(*runner, QStringLiteral("kivimport"));
    // Announced before runImport, since the message appears during that call.
    drive.expectMessage(QStringLiteral("Uit te voeren programma niet gevonden !"));
    runner->runImport();
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(ui::FormRegistry::instance().isOpen(QStringLiteral("kivimport")));

    // The import waits until the program has ended.
    session::sysvar().set(session::sv.importprog, QStringLiteral("sleep 0.5"));
    // The same runner is used again after the failed start. The call returns while the program is
    // still running, so the count right after it is still 0.
    runner->runImport();
    EXPECT_EQ(count(), 0);
    // The closing of the runner is the sign that the import is done; the rows are counted only
    // then. Ten seconds leave ample room for a program of half a second.
    EXPECT_TRUE(
        QTest::qWaitFor([] { return !ui::FormRegistry::instance().isOpen(QStringLiteral("kivimport")); }, 10000));
    EXPECT_EQ(count(), 2);
    session::sysvar().set(session::sv.importprog, QString());
    drive.verifyMessages();
}

// Outside quotes the table prefix is dropped, whatever its case, and the text becomes lower case:
// KLPX.KL_TAAL gives kl_taal. Inside either kind of quote nothing changes, so "F" keeps its
// capital and 'KLPX.X' its prefix.
TEST(FieldsAlone, OnlyOutsideQuotedTexts)
{
    EXPECT_EQ(fieldsAlone(QStringLiteral("IIF(KLPX.KL_TAAL = \"F\", klpx.kl_naam, 'KLPX.X')"), QStringLiteral("klpx")),
              QStringLiteral("iif(kl_taal = \"F\", kl_naam, 'KLPX.X')"));
}

} // namespace

// Runs every EditorTest once for each engine that engines() returns; the FieldsAlone test needs no
// database and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, EditorTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace orv::test
