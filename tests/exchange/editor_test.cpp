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

#include <QPixmap>
#include <QTreeWidget>

namespace orv::test {
namespace {

using namespace orv::exchange;
using schema::ldpx;

class EditorTest : public EngineTest {
protected:
    void SetUp() override
    {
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
        ui::setModalHandler({});
        session::app().permissions = true;
        session::app().closeDatabase();
        Driver::settle();
        EngineTest::TearDown();
    }
    static void picture(QWidget& w, const QString& name)
    {
        const QString folder = qEnvironmentVariable("ORV_SHOTS");
        if (folder.isEmpty())
            return;
        Driver::settle();
        w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    void addCountry(const char* code, const char* name, const char* rate)
    {
        data::Record r(ldpx);
        r.set(ldpx.ld_cod, QString::fromLatin1(code));
        r.set(ldpx.ld_oms, QString::fromUtf8(name));
        r.set(ldpx.ld_btwpc, Decimal::of(rate));
        db->insertRow(ldpx, r);
    }
    // Opens the editor as the countries' data form does.
    ImportExportEditor* openEditor()
    {
        auto* f = ui::FormRegistry::instance().open(
            QStringLiteral("importexport"),
            {Value("ldpx"), Value("ld_cod"), Value("ldcod"), Value("LND"), Value("STANDAARD")});
        auto* editor = dynamic_cast<ImportExportEditor*>(f);
        if (editor)
            Driver::activate(*editor);
        return editor;
    }
    void typeInto(ui::FormWindow& f, const char* control, const QString& text)
    {
        drive.click(f, QString::fromLatin1(control));
        drive.type(f, text);
        drive.key(f, Qt::Key_Tab);
    }

    Driver drive;
    QTemporaryDir files;
};

TEST_P(EditorTest, ADefinitionMadeByKeysExportsAndImportsTheRows)
{
    addCountry("000001", "België", "0");
    addCountry("000002", "Côte d'Ivoire \"CI\"", "-2.75");
    const QString file = files.filePath(QStringLiteral("landen.csv"));

    ImportExportEditor* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    typeInto(*editor, "oms", QStringLiteral("Landen"));
    typeInto(*editor, "export", file);
    editor->control(QStringLiteral("exporttype"))->display(Value(Delimited));
    editor->control(QStringLiteral("exporttype"))->commit();
    typeInto(*editor, "import", file);
    editor->control(QStringLiteral("importtype"))->display(Value(Delimited));
    editor->control(QStringLiteral("importtype"))->commit();

    // Three export fields and three import fields, each through its dialog.
    struct Field {
        const char* description;
        const char* expression;
        const char* target;
        int from;
    };
    const Field fields[] {
        {"Code", "ld_cod", "LD_COD", 1}, {"Naam", "ld_oms", "LD_OMS", 2}, {"Tarief", "ld_btwpc", "LD_BTWPC", 3}};
    for (const Field& f : fields) {
        ModalScript script([&](ui::FormWindow& d) {
            typeInto(d, "oms", QString::fromLatin1(f.description));
            typeInto(d, "expr", QString::fromLatin1(f.expression));
            static_cast<ui::Dialog&>(d).buttons()->pressOk();
        });
        editor->exportList().setCurrent(
            editor->exportList().append({{}, {}, QStringLiteral("0"), QStringLiteral("0")}));
        ExportFieldDialog d(editor->exportList(), true, Delimited, QStringLiteral("ldpx"));
        ASSERT_TRUE(d.start());
        d.exec();
    }
    for (const Field& f : fields) {
        ModalScript script([&](ui::FormWindow& d) {
            typeInto(d, "oms", QString::fromLatin1(f.description));
            typeInto(d, "van", QString::number(f.from));
            typeInto(d, "field", QString::fromLatin1(f.target).toLower());
            static_cast<ui::Dialog&>(d).buttons()->pressOk();
        });
        editor->importList().setCurrent(
            editor->importList().append({{}, {}, QStringLiteral("0"), QStringLiteral("0")}));
        ImportFieldDialog d(editor->importList(), true, Delimited, QStringLiteral("ldpx"), {});
        ASSERT_TRUE(d.start());
        d.exec();
    }
    picture(*editor, QStringLiteral("importexport"));
    editor->bewaren();
    Driver::settle();
    EXPECT_FALSE(ui::FormRegistry::instance().isOpen(QStringLiteral("importexport")));

    const ExportDefinition e = loadExport(*session, standardDefinition, QStringLiteral("LDPX"));
    ASSERT_EQ(e.fields.size(), 3u);
    EXPECT_EQ(e.fields[2].expression, QStringLiteral("ld_btwpc"));
    EXPECT_EQ(e.fields[2].from, 3);
    const ImportDefinition i = loadImport(*session, standardDefinition, QStringLiteral("LDPX"));
    EXPECT_EQ(i.mainCode, QStringLiteral("ldpx.ld_cod"));
    ASSERT_EQ(i.fields.size(), 3u);
    EXPECT_EQ(i.fields[1].field, QStringLiteral("LD_OMS"));

    // Exported, the table emptied, imported: the same rows.
    auto dump = [this] {
        QStringList out;
        data::DataSession s(db);
        auto& a = s.select(ldpx);
        a.setOrder(ldpx.ldcod);
        for (a.goTop(); !a.eof(); a.skip())
            out << a[ldpx.ld_cod] + QLatin1Char('|') + a[ldpx.ld_oms] + QLatin1Char('|') + a[ldpx.ld_btwpc].toString();
        return out;
    };
    const QStringList before = dump();
    EXPECT_EQ(exportfile(*session, QStringLiteral("ldpx"), standardDefinition).text(), file);
    db->zap(ldpx);
    EXPECT_EQ(importfile(*session, QStringLiteral("ldpx"), standardDefinition), QString());
    EXPECT_EQ(dump(), before);
    drive.verifyMessages();
}

TEST_P(EditorTest, SavingKeepsTheSourceColumnsOfATableFile)
{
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
    for (const char* name : {"STANDAARD", "KORT"}) {
        ExportDefinition e;
        e.type = Delimited;
        e.fileName = files.filePath(QString::fromLatin1(name) + QStringLiteral(".csv"));
        e.description = QStringLiteral("Landen");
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

TEST(FieldsAlone, OnlyOutsideQuotedTexts)
{
    EXPECT_EQ(fieldsAlone(QStringLiteral("IIF(KLPX.KL_TAAL = \"F\", klpx.kl_naam, 'KLPX.X')"), QStringLiteral("klpx")),
              QStringLiteral("iif(kl_taal = \"F\", kl_naam, 'KLPX.X')"));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, EditorTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace orv::test
