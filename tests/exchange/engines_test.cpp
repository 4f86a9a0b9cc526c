// The export and import engines over the definitions, on each engine: file shapes, the round trip of every
// kind of value, keys, counters and the failures that leave the table as it was.
#include "exchange/exportengine.h"
#include "exchange/importengine.h"
#include "exchange/values.h"
#include "fixture.h"
#include "platform/files/dbf.h"
#include "schema/articles.h"
#include "schema/exchange.h"
#include "schema/numbering.h"

#include <QDir>
#include <QFile>

namespace orv::test {
namespace {

using namespace orv::exchange;

// The name under which the definitions are saved and run; the import's messages quote it in
// brackets.
const QString table = QStringLiteral("TST_ITEM");

// The defaults let each file type give only what it uses: a delimited field needs no more than
// description and expression, a fixed-width one adds its first and last column, a table file
// column its type, width and decimals.
ExportField ef(const char* description, const char* expression, int from = 0, int to = 0, const char* type = "",
               int width = 0, int decimals = 0)
{
    return {QString::fromUtf8(description),
            QString::fromUtf8(expression),
            from,
            to,
            QString::fromLatin1(type),
            width,
            decimals};
}

// The arguments are not in the order of ImportField: the description stays empty and the
// expression moves ahead of the positions. For delimited lines from is the field number, for
// fixed-width lines the first column.
ImportField inf(const char* field, int from, int to = 0, const char* expression = "", const char* source = "")
{
    return {QString(), QString::fromLatin1(field), QString::fromUtf8(expression), from,
            to,        QString::fromLatin1(source)};
}

// Tests build a definition, store it with save and run it by name through exportItems or
// importItems. The engines work from what was stored, so a change to e or i counts only after
// another save.
class EnginesTest : public ExchangeTest {
protected:
    void addItems()
    {
        // The values are picked to strain a file format: both kinds of quote and accents, a
        // negative number with four decimals, the smallest fraction 0.0001 and a date in 1950. The
        // third row sets only code and name, so that empty numbers, dates and texts make the trip
        // too.
        add(item(),
            {{"it_code", "000001"},
             {"it_naam", "Café \"Één\" l'été"},
             {"it_prijs", Decimal::of("-1234.5678")},
             {"it_aantal", -7},
             {"it_datum", QDate(2026, 2, 28)},
             {"it_actief", true},
             {"it_opm", "Zegt \"ja\""}});
        add(item(),
            {{"it_code", "000002"},
             {"it_naam", "Bäckerei Ölmühle"},
             {"it_prijs", Decimal::of("0.0001")},
             {"it_aantal", 12345},
             {"it_datum", QDate(1950, 6, 1)},
             {"it_actief", false}});
        add(item(), {{"it_code", "000003"}, {"it_naam", "Leeg"}});
    }

    // Both sides go in with each call; a side that a test leaves out is passed as an empty
    // definition.
    void save(const ExportDefinition& e, const ImportDefinition& i = {}, const QString& name = standardDefinition)
    {
        saveDefinitions(*session, name, table, e, i);
    }

    // The result has three forms: the file name as text after a successful export, logical false
    // when there is no definition, and logical true when the run ended without a file, for example
    // after an error message.
    Value exportItems(const ExportOptions& o = {}) { return exportfile(*session, table, standardDefinition, o); }
    // Returns an empty text on success and otherwise the message.
    QString importItems() { return importfile(*session, table, standardDefinition); }
    void emptyItems() { db->zap(item()); }
};

// Each type that both writes and reads carries every kind of value there and back.
TEST_P(EnginesTest, EveryTypeCarriesItsRowsThereAndBack)
{
    addItems();
    // Taken once, before the first file type. Each import has to restore exactly these rows, which
    // are then what the next type exports.
    const QString before = dump(item());
    struct Case {
        int type;
        const char* file;
        std::vector<ExportField> out;
        std::vector<ImportField> in;
    };
    // Fixed-width texts come back padded: "Leeg" in columns 7-36 is followed by 26 spaces, which
    // ALLTRIM($) removes; numbers and dates need no such expression. Delimited fields are found by
    // number, 1 to 7. Table file fields have no position and are found by column name; there the
    // logical value travels as Y or N in a text column of width 1.
    const std::vector<Case> cases {
        {FixedWidth,
         "items.txt",
         {ef("Code", "it_code", 1, 6), ef("Naam", "it_naam", 7, 36), ef("Prijs", "it_prijs", 37, 52),
          ef("Aantal", "it_aantal", 53, 60), ef("Datum", "it_datum", 61, 68), ef("Actief", "it_actief", 69, 69),
          ef("Opm", "it_opm", 70, 99)},
         {inf("IT_CODE", 1, 6), inf("IT_NAAM", 7, 36, "ALLTRIM($)"), inf("IT_PRIJS", 37, 52), inf("IT_AANTAL", 53, 60),
          inf("IT_DATUM", 61, 68), inf("IT_ACTIEF", 69, 69), inf("IT_OPM", 70, 99, "ALLTRIM($)")}},
        {Delimited,
         "items.csv",
         {ef("Code", "it_code"), ef("Naam", "it_naam"), ef("Prijs", "it_prijs"), ef("Aantal", "it_aantal"),
          ef("Datum", "it_datum"), ef("Actief", "it_actief"), ef("Opm", "it_opm")},
         {inf("IT_CODE", 1), inf("IT_NAAM", 2), inf("IT_PRIJS", 3), inf("IT_AANTAL", 4), inf("IT_DATUM", 5),
          inf("IT_ACTIEF", 6), inf("IT_OPM", 7)}},
        {TableFile,
         "items.dbf",
         {ef("CODE", "it_code", 0, 0, "C", 6), ef("NAAM", "it_naam", 0, 0, "C", 30),
          ef("PRIJS", "it_prijs", 0, 0, "N", 14, 4), ef("AANTAL", "it_aantal", 0, 0, "N", 8),
          ef("DATUM", "it_datum", 0, 0, "D", 8), ef("ACTIEF", "IIF(it_actief, 'Y', 'N')", 0, 0, "C", 1),
          ef("OPM", "it_opm", 0, 0, "C", 60)},
         {inf("IT_CODE", 0, 0, "", "CODE"), inf("IT_NAAM", 0, 0, "", "NAAM"), inf("IT_PRIJS", 0, 0, "", "PRIJS"),
          inf("IT_AANTAL", 0, 0, "", "AANTAL"), inf("IT_DATUM", 0, 0, "", "DATUM"),
          inf("IT_ACTIEF", 0, 0, "", "ACTIEF"), inf("IT_OPM", 0, 0, "", "OPM")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ExportDefinition e;
        e.type = c.type;
        e.fileName = path(QString::fromLatin1(c.file));
        e.fields = c.out;
        ImportDefinition i;
        i.type = c.type;
        // The import reads the very file the export writes, so the two field lists of a case have
        // to agree on positions or column names.
        i.fileName = e.fileName;
        i.mainCode = QStringLiteral("tst_item.it_code");
        i.mainIndex = QStringLiteral("code");
        i.fields = c.in;
        save(e, i);
        EXPECT_EQ(exportItems().text(), e.fileName);
        emptyItems();
        EXPECT_EQ(importItems(), QString());
        EXPECT_EQ(dump(item()), before);
        // The returned values alone would not show a message box that came up on the way.
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(EnginesTest, DelimitedLinesHaveTheirShape)
{
    // The name holds the separator and a line end. Neither is quoted in the file: each of the
    // characters ; CR and LF becomes one space, so "a;b\r\nc" is written as "a b  c".
    add(item(), {{"it_code", "000001"}, {"it_naam", "a;b\r\nc"}, {"it_prijs", Decimal::of("2.5")}});
    ExportDefinition e;
    e.type = Delimited;
    e.fileName = path(QStringLiteral("shape.csv"));
    e.columnHeaders = true;
    // Field 3 is left empty; a computed number is written with 4 decimals, a field with its own (it_prijs, not
    // it_prijsbtw before it whose name begins the same).
    e.fields = {ef("Code", "it_code"), ef("Naam", "it_naam"), ef("Leeg", ""), ef("Prijs", "it_prijs"),
                ef("Dubbel", "it_prijs * 1")};
    save(e);
    exportItems();
    // Every field, the last one too, ends with the separator, in the header as well as in the
    // rows. The field without an expression is written as one space.
    EXPECT_EQ(read(QStringLiteral("shape.csv")),
              QStringLiteral("Code;Naam;Leeg;Prijs;Dubbel;\r\n"
                             "000001;a b  c; ;2.5000;2.5000;\r\n"));

    // Appending to the file there writes no second header line.
    e.append = true;
    save(e);
    exportItems();
    EXPECT_EQ(read(QStringLiteral("shape.csv")).count(QStringLiteral("Code;")), 1);

    // "C": one value per line, in the order of the fields.
    e.append = false;
    // The header switch is still on, yet this form writes no header. An empty value before
    // anything is written gives no line, while the empty third field gives a blank one, hence the
    // expected 000001, blank line, x.
    e.separator = QStringLiteral("C");
    e.fields = {ef("Leeg", "''"), ef("Code", "it_code"), ef("Leeg", "''"), ef("Naam", "'x'")};
    save(e);
    exportItems();
    EXPECT_EQ(read(QStringLiteral("shape.csv")), QStringLiteral("000001\r\n\r\nx\r\n"));
}

TEST_P(EnginesTest, FixedWidthNumbersAreNeverCut)
{
    add(item(), {{"it_code", "000001"}, {"it_prijs", Decimal::of("-123.4567")}});
    ExportDefinition e;
    e.type = FixedWidth;
    e.fileName = path(QStringLiteral("fixed.txt"));
    // -123.4567 takes 9 characters. In columns 1-10 it stands at the right behind one space; in 7
    // columns it is rounded to -123.46; in 3 even the whole part -123 does not fit and asterisks
    // take its place. A text is simply cut: 'abcdef' becomes abc.
    e.fields = {ef("Vol", "it_prijs", 1, 10), ef("Minder decimalen", "it_prijs", 11, 17),
                ef("Te smal", "it_prijs", 18, 20), ef("Naam", "'abcdef'", 21, 23)};
    save(e);
    exportItems();
    EXPECT_EQ(read(QStringLiteral("fixed.txt")), QStringLiteral(" -123.4567-123.46***abc\r\n"));
}

TEST_P(EnginesTest, FilterLockAndAfterExportCommand)
{
    addItems();
    ExportDefinition e;
    e.type = Delimited;
    e.fileName = path(QStringLiteral("f.csv"));
    // Drops the third item, whose number was never set and so counts as 0.
    e.filter = QStringLiteral("it_aantal <> 0");
    // Runs for the records that are exported and not for those passed over: the second item, held
    // elsewhere, and the third, filtered out, both keep a false it_actief.
    e.afterExport = QStringLiteral("tst_item.it_actief = .T.");
    e.fields = {ef("Code", "it_code")};
    save(e);

    // A record that another workstation holds is left out, and not marked.
    data::DataSession other(db);
    auto& held = other.select(item());
    held.setOrder(item().byCode);
    ASSERT_TRUE(held.seek(QStringLiteral("000002"), true));
    ASSERT_TRUE(held.tryLock());
    exportItems();
    EXPECT_EQ(read(QStringLiteral("f.csv")), QStringLiteral("000001;\r\n"));
    held.unlock();
    const auto r = rows(item());
    EXPECT_TRUE(r[0][item().actief]);
    EXPECT_FALSE(r[1][item().actief]);
    EXPECT_FALSE(r[2][item().actief]);

    // The caller's filter replaces the definition's.
    ExportOptions o;
    // The third item fails the definition's own filter, so its appearance in the file shows that
    // the two filters are not combined.
    o.filter = QStringLiteral("it_code = '000003'");
    exportItems(o);
    EXPECT_EQ(read(QStringLiteral("f.csv")), QStringLiteral("000003;\r\n"));
}

TEST_P(EnginesTest, ExportFailuresEndTheRunWithTheirMessage)
{
    addItems();
    // Nothing has been saved yet. A missing definition gives false, while the failures below,
    // which do report a message, give true.
    EXPECT_EQ(exportItems().type(), ValueType::Logical);
    EXPECT_FALSE(exportItems().logical()) << "no header";

    ExportDefinition e;
    e.type = TableFile;
    e.fileName = path(QStringLiteral("t.dbf"));
    // The second field has no description, and a table file needs one as its column name. The
    // check comes before the file is made, so none is left behind. Even a quiet run shows this
    // message in a box.
    e.fields = {ef("CODE", "it_code", 0, 0, "C", 6), ef("", "it_naam", 0, 0, "C", 10)};
    save(e);
    ExportOptions quiet;
    quiet.quiet = true;
    EXPECT_TRUE(exportItems(quiet).logical());
    EXPECT_EQ(boxes, QStringList {QStringLiteral("Niet alle veldgegevens werden ingevuld")});
    EXPECT_FALSE(QFile::exists(e.fileName));

    boxes.clear();
    e.type = Delimited;
    // The folder does not exist, so the file cannot be created. The field without a description is
    // still in the definition, but for a delimited file the message is about the file alone.
    e.fileName = path(QStringLiteral("geen/map/x.csv"));
    save(e);
    EXPECT_TRUE(exportItems().logical());
    EXPECT_EQ(boxes, QStringList {QStringLiteral("Bestand kan niet worden aangemaakt (") + e.fileName + ")"});

    // Quiet: a status text, no box.
    boxes.clear();
    messages.clear();
    // The same failure under quiet: the return value stays true and the text goes to the status
    // messages instead of a box.
    EXPECT_TRUE(exportItems(quiet).logical());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(messages.contains(QStringLiteral("Bestand kan niet worden aangemaakt (") + e.fileName + ")"));

    // XML writes nothing and reports success.
    e.type = Xml;
    e.fileName = path(QStringLiteral("x.xlm"));
    save(e);
    EXPECT_TRUE(exportItems().logical());
    EXPECT_FALSE(QFile::exists(e.fileName));
}

TEST_P(EnginesTest, TablesAppendAndSheetsRefuseToAppend)
{
    addItems();
    ExportDefinition e;
    e.type = TableFile;
    e.fileName = path(QStringLiteral("t.dbf"));
    // Append is on from the first run, when there is no file yet: that run creates it and the
    // second adds to it, giving 3 + 3 records.
    e.append = true;
    e.fields = {ef("CODE", "it_code", 0, 0, "C", 6), ef("PRIJS", "it_prijs", 0, 0, "N", 14, 4)};
    save(e);
    exportItems();
    exportItems();
    {
        dbf::Reader r(e.fileName);
        EXPECT_EQ(r.recordCount(), 6);
        // Records count from 0, so record 3 is the first of the second run, the first item again,
        // and values[1] is its price.
        EXPECT_EQ(r.record(3).values[1].number(), Decimal::of("-1234.5678"));
    }

    // A sheet; a ".dbf" of that name beside it is never touched.
    e.type = Sheet;
    // The sheet is written as t.xlsx, while the export still returns the name in the definition,
    // t.xls.
    e.fileName = path(QStringLiteral("t.xls"));
    e.append = false;
    save(e);
    EXPECT_EQ(exportItems().text(), e.fileName);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("t.xlsx"))));
    // Kept for a look in a spreadsheet program, as the screens' pictures are.
    if (const QString shots = qEnvironmentVariable("ORV_SHOTS"); !shots.isEmpty())
        QFile::copy(path(QStringLiteral("t.xlsx")), shots + QStringLiteral("/export.xlsx"));
    EXPECT_EQ(dbf::Reader(path(QStringLiteral("t.dbf"))).recordCount(), 6);
    e.append = true;
    save(e);
    // Adding to a sheet is refused with a message, and the result is then true instead of a file
    // name.
    EXPECT_TRUE(exportItems().logical());
    EXPECT_EQ(boxes, QStringList {QStringLiteral("DBF bestand kan niet worden aangemaakt of geopend")});
}

TEST_P(EnginesTest, AnExportHookScriptWritesInPlaceOfTheFields)
{
    addItems();
    QDir(path({})).mkpath(QStringLiteral("Export"));
    // The script is found by the table's name in lower case. It runs for each record with handle
    // as the open file; the fields of the definition are then not written, though the header line
    // still is.
    write(QStringLiteral("Export/tst_item.script"), "= fputs(handle, 'K' + it_code)\n");
    ExportDefinition e;
    e.type = Delimited;
    e.fileName = path(QStringLiteral("h.csv"));
    e.columnHeaders = true;
    e.fields = {ef("Code", "it_code")};
    save(e);
    ExportOptions o;
    // The folder is an option of the run and not part of the stored definition, so the same
    // definition serves both exports here.
    o.hookFolder = path(QStringLiteral("Export"));
    exportfile(*session, table, standardDefinition, o);
    EXPECT_EQ(read(QStringLiteral("h.csv")), QStringLiteral("Code;\r\nK000001\r\nK000002\r\nK000003\r\n"));
    // A blank script is no script.
    write(QStringLiteral("Export/tst_item.script"), "  \r\n");
    exportfile(*session, table, standardDefinition, o);
    EXPECT_EQ(read(QStringLiteral("h.csv")), QStringLiteral("Code;\r\n000001;\r\n000002;\r\n000003;\r\n"))
        << messages.join(QLatin1Char('\n')).toStdString();
}

// --- import ---

TEST_P(EnginesTest, FileContentIsNeverReadAsAnExpression)
{
    // The $ stands for the value read from the file. That value takes part as data and is never
    // pasted into the expression: one holding quotes and a call to DATE() comes out letter for
    // letter behind the A.
    ValueExpression outside(QStringLiteral("'A' + $"));
    ValueExpression inside(QStringLiteral("\"<$>\" + 'x$'"));
    script::DataContext context(*session);
    EXPECT_EQ(outside.evaluate(context, Value("') + DTOS(DATE()) + ('")).text(),
              QStringLiteral("A') + DTOS(DATE()) + ('"));
    // Within double quotes the $ is replaced too, and the quote in a"b does not end the text;
    // within single quotes it stays a plain $, so the result is <a"b>x$.
    EXPECT_EQ(inside.evaluate(context, Value("a\"b")).text(), QStringLiteral("<a\"b>x$"));
    // An expression without $ reports that it does not use the value at all.
    EXPECT_FALSE(ValueExpression(QStringLiteral("UPPER('x')")).usesValue());
}

TEST_P(EnginesTest, LinesUpdateOrAddRowsByTheirKey)
{
    // Price and remark are filled to show the difference between a field that a line lacks and one
    // the definition does not name: the price is emptied, the remark stays.
    add(item(), {{"it_code", "000001"}, {"it_naam", "Oud"}, {"it_prijs", 9}, {"it_opm", "blijft"}});
    // LF line ends; the key through an expression; a blank key skipped; a short line empties what it lacks.
    write(QStringLiteral("in.csv"), "1;Nieuw\n;Zonder sleutel;5\n2;Tweede;-3.25;10/03/26\n");
    ImportDefinition i;
    i.type = Delimited;
    i.fileName = path(QStringLiteral("in.csv"));
    // Only the part after the last dot counts as the key field; what stands before it need not be
    // the table.
    i.mainCode = QStringLiteral("thisform.txtcode.it_code");
    // The key 1 becomes 000001 and finds the existing row. The EMPTY test is needed because
    // padding a blank key would give 000000, which is no longer blank, and the second line would
    // be added instead of skipped. GEEN_VELD is no field of the table and is passed over without
    // an error.
    i.fields = {inf("IT_CODE", 1, 0, "IIF(EMPTY($), '', PADL(ALLTRIM($), 6, '0'))"), inf("IT_NAAM", 2),
                inf("IT_PRIJS", 3), inf("IT_DATUM", 4), inf("GEEN_VELD", 5)};
    save({}, i);
    EXPECT_EQ(importItems(), QString());
    const auto r = rows(item());
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][item().naam], QStringLiteral("Nieuw"));
    EXPECT_EQ(r[0][item().prijs], Decimal(0));
    EXPECT_EQ(r[0][item().opm], QStringLiteral("blijft"));
    EXPECT_EQ(r[1][item().code], QStringLiteral("000002"));
    EXPECT_EQ(r[1][item().prijs], Decimal::of("-3.25"));
    // 10/03/26 is read day first, with the two-digit year taken as 2026.
    EXPECT_EQ(r[1][item().datum], QDate(2026, 3, 10));
}

TEST_P(EnginesTest, AKeyOfSeveralFieldsIsSoughtWhole)
{
    // Articles are keyed by group and code: the same code in another group is another article.
    write(QStringLiteral("art.txt"), "KRAEH-100 Kraan  \r\nBADEH-100 Bad    \r\n");
    ImportDefinition i;
    i.type = FixedWidth;
    i.fileName = path(QStringLiteral("art.txt"));
    // The main code names the article code alone; the group comes in through the index. Both lines
    // hold EH-100 in columns 4-9 and differ only in columns 1-3, KRA and BAD.
    i.mainCode = QStringLiteral("f_arpx.ar_cod");
    i.mainIndex = QStringLiteral("arcod");
    // The lines are 17 characters long while the last range runs to 18; a line may end before its
    // last field does.
    i.fields = {inf("AR_GRC", 1, 3), inf("AR_COD", 4, 9), inf("AR_OMS", 11, 18)};
    saveDefinitions(*session, standardDefinition, QStringLiteral("F_ARPX"), {}, i);
    // The first run adds both articles and the second has to find each of them again. Still 2 rows
    // means that the seek used group and code together.
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(importfile(*session, QStringLiteral("f_arpx"), standardDefinition), QString());
    EXPECT_EQ(rows(schema::f_arpx).size(), 2u);
}

TEST_P(EnginesTest, KeysAreDrawnAndTheCounterStartsAgain)
{
    // This row has to be gone afterwards, because emptyFirst is on.
    add(item(), {{"it_code", "000007"}, {"it_naam", "Weg"}});
    // Three lines: the blank one counts, and the last needs no line end.
    write(QStringLiteral("n.csv"), "Eerste\r\n\r\nDerde");
    ImportDefinition i;
    i.type = Delimited;
    i.fileName = path(QStringLiteral("n.csv"));
    i.mainCode = QStringLiteral("it_code");
    // The keys come from this counter, so the definition needs no field for it_code. The blank
    // line therefore becomes row 000002 with an empty name, where a blank key read from a file
    // would be skipped.
    i.counter = QStringLiteral("TST");
    i.emptyFirst = true;
    i.fields = {inf("IT_NAAM", 1)};
    save({}, i);
    // The second run empties the table again and must draw 000001 to 000003 once more, not go on
    // from 000004.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(importItems(), QString());
        EXPECT_EQ(dump(item()), QStringLiteral("000001|Eerste|0|0|0||F|\n000002||0|0|0||F|\n000003|Derde|0|0|0||F|\n"));
    }
}

TEST_P(EnginesTest, AnImportThatCannotRunLeavesTheTableAsItWas)
{
    addItems();
    const QString before = dump(item());
    ImportDefinition i;
    // The file does not exist and emptyFirst is on, so a table emptied before all checks have
    // passed would show up in the dump.
    i.fileName = path(QStringLiteral("bestaat.niet"));
    i.emptyFirst = true;
    // Asked before the first save, so there is no definition at all.
    EXPECT_EQ(importItems(), QStringLiteral("Bestandsdefinitie niet gevonden (TST_ITEM)"));
    struct Case {
        int type;
        std::vector<ImportField> fields;
        QString mainCode;
        const char* message;
    };
    // The first four cases point to a missing file as well, yet report something else: the
    // definition is checked before the file is looked for. Sheets and XML cannot be imported, the
    // table file's field names no source column, and the fourth has no field that fills the key.
    // Only the last is complete and gets as far as the file.
    const std::vector<Case> cases {
        {Sheet, {inf("IT_NAAM", 1)}, "it_code", "Bestandsdefinitie niet gevonden (TST_ITEM)"},
        {Xml, {inf("IT_NAAM", 1)}, "it_code", "Bestandsdefinitie niet gevonden (TST_ITEM)"},
        {TableFile, {inf("IT_NAAM", 1)}, "it_code", "Bestandsdefinitie niet gevonden (TST_ITEM)"},
        {Delimited, {inf("IT_NAAM", 1)}, "it_code", "Geen sleutelveld gedefineerd (TST_ITEM)"},
        {Delimited, {inf("IT_CODE", 1)}, "it_code", "Import bestand niet gevonden (TST_ITEM)"},
    };
    for (const auto& c : cases) {
        i.type = c.type;
        i.fields = c.fields;
        i.mainCode = c.mainCode;
        save({}, i);
        EXPECT_EQ(importItems(), QString::fromLatin1(c.message));
        EXPECT_EQ(dump(item()), before);
    }

    // A row that another workstation holds: nothing of the file is written.
    write(QStringLiteral("l.csv"), "000009;Nieuw\r\n000002;Gewijzigd\r\n");
    i.type = Delimited;
    i.fileName = path(QStringLiteral("l.csv"));
    // Off, so that the held row is met as an update. The line before it adds 000009, and that row
    // must not remain when the import stops at 000002.
    i.emptyFirst = false;
    i.fields = {inf("IT_CODE", 1), inf("IT_NAAM", 2)};
    save({}, i);
    data::DataSession other(db);
    auto& held = other.select(item());
    held.setOrder(item().byCode);
    ASSERT_TRUE(held.seek(QStringLiteral("000002"), true));
    ASSERT_TRUE(held.tryLock());
    EXPECT_EQ(importItems(), QStringLiteral("Record in gebruik door een ander werkstation (TST_ITEM)"));
    EXPECT_EQ(dump(item()), before);
    held.unlock();

    // A damaged table file says so.
    write(QStringLiteral("kapot.dbf"), "geen tabel");
    i.type = TableFile;
    i.fileName = path(QStringLiteral("kapot.dbf"));
    // This definition is complete, source column included, so the import gets past the checks and
    // fails on reading the file.
    i.fields = {inf("IT_CODE", 0, 0, "", "CODE")};
    save({}, i);
    // Only the start is compared, as more text may follow the fixed part of the message.
    EXPECT_TRUE(importItems().startsWith(QStringLiteral("Import bestand kan niet gelezen worden (TST_ITEM)")));
    EXPECT_EQ(dump(item()), before);
}

TEST_P(EnginesTest, EveryFailedWriteLeavesTheTableUntouched)
{
    addItems();
    write(QStringLiteral("w.csv"), "000001;Een\r\n000004;Vier\r\n000005;Vijf\r\n");
    ImportDefinition i;
    i.type = Delimited;
    i.fileName = path(QStringLiteral("w.csv"));
    i.mainCode = QStringLiteral("it_code");
    i.emptyFirst = true;
    i.fields = {inf("IT_CODE", 1), inf("IT_NAAM", 2)};
    save({}, i);
    const QString before = dump(item());
    // Installed once the rows and the definition are in place, so the count in failWrite concerns
    // the import's own writes to this table.
    installFaults({&item()});
    // The delete flag removes 3 rows, then 3 rows are added.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        failWrite(n);
        EXPECT_TRUE(importItems().startsWith(QStringLiteral("Import afgebroken (TST_ITEM")));
        // Switched off before anything else is done, so that no fault is left waiting after this
        // round.
        failWrite(-1);
        EXPECT_EQ(dump(item()), before);
        // A failed import also leaves its file in place, so it can be run again.
        EXPECT_TRUE(QFile::exists(i.fileName));
    }
    // With no fault set, the same definition goes through: the three old rows are replaced by the
    // file's three.
    EXPECT_EQ(importItems(), QString());
    EXPECT_EQ(rows(item()).size(), 3u);
}

} // namespace

// Runs every test of this file once for each engine that engines() returns.
INSTANTIATE_TEST_SUITE_P(Engines, EnginesTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace orv::test
