/*
 * Builds workbooks with SheetBuilder, then opens the saved files as zip archives and compares the
 * XML inside, so no spreadsheet program is needed. A small derived builder supplies the cells
 * through excel_detail(), excel_create() writes and opens the result, and the open callback
 * records the path that the tests then read back.
 */
#include "driver.h"
#include "messaging/sheet.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>
#include <zip.h>

using namespace orv;
using orv::messaging::SheetBuilder;

namespace {

// Reads one part of the archive into memory. A missing file or a missing part both give an empty
// array, so a later lookup in the result fails instead of this helper.
QByteArray entry(const QString& path, const char* name)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, name, 0);
        // The size is the uncompressed one, so a single read can fill the buffer.
        out.resize(static_cast<qsizetype>(st.size));
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

// The workbook as the tests look at it: each cell's text (shared strings resolved) and style, the
// attributes of each row, column range, page set-up and margins.
struct Workbook {
    // Keyed by cell reference such as "A3". A cell without a value has no entry here, which lets
    // the tests check that a cell was left empty.
    std::map<QString, QString> cells;
    std::map<QString, QString> cellStyle;
    std::map<QString, QString> rowStyle; // row number -> style index of a formatted row
    std::map<QString, QString> colWidth; // "min-max" -> width
    QString orientation;
    QString leftMargin;
    QByteArray styles;

    explicit Workbook(const QString& path)
    {
        QStringList strings;
        // The shared strings are read first because cells refer to them by position. Each text
        // element is taken as one string, so the positions match as long as a string is not split
        // into several formatted pieces.
        QXmlStreamReader s(entry(path, "xl/sharedStrings.xml"));
        while (!s.atEnd())
            if (s.readNext() == QXmlStreamReader::StartElement && s.name() == u"t")
                strings << s.readElementText();
        QXmlStreamReader x(entry(path, "xl/worksheets/sheet1.xml"));
        QString ref;
        QString type;
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            const auto a = x.attributes();
            // Rows without a style attribute are skipped, so the size of this map is the number of
            // formatted rows.
            if (x.name() == u"row" && a.hasAttribute(QStringLiteral("s")))
                rowStyle[a.value(QStringLiteral("r")).toString()] = a.value(QStringLiteral("s")).toString();
            else if (x.name() == u"col")
                colWidth[a.value(QStringLiteral("min")).toString() + u'-' + a.value(QStringLiteral("max")).toString()]
                    = a.value(QStringLiteral("width")).toString();
            else if (x.name() == u"c") {
                // The value is a nested element that the reader meets later, so the reference and
                // type are kept until then.
                ref = a.value(QStringLiteral("r")).toString();
                type = a.value(QStringLiteral("t")).toString();
                cellStyle[ref] = a.value(QStringLiteral("s")).toString();
            } else if (x.name() == u"v") {
                const QString v = x.readElementText();
                // Type "s" means that the value is an index into the shared strings: with "Nr"
                // stored first, a value of 0 becomes "Nr". Other values, such as numbers, are kept
                // as written.
                cells[ref] = type == u"s" ? strings.value(v.toInt()) : v;
            } else if (x.name() == u"pageSetup")
                orientation = a.value(QStringLiteral("orientation")).toString();
            else if (x.name() == u"pageMargins")
                leftMargin = a.value(QStringLiteral("left")).toString();
        }
        styles = entry(path, "xl/styles.xml");
    }
};

struct Rows : SheetBuilder {
    void excel_detail() override
    {
        // Row 4 lies directly below the title row that the first test sets to 3.
        cell(4, 1, QStringLiteral("A100"));
        cell(4, 2, Decimal::of("12.50"));
    }
};

} // namespace

TEST(Sheet, TitlesWidthsFontAndPageAsSet)
{
    orv::test::Driver drive;
    QTemporaryDir dir;
    Rows b;
    b.folder = dir.path();
    QStringList opened;
    // Takes the place of opening the spreadsheet program. Returning true reports that the file was
    // opened.
    b.open = [&](const QString& p) {
        opened << p;
        return true;
    };
    b.xlsheet_name = QStringLiteral("Prijzen");
    b.kolom_titels = QStringLiteral("Nr,Naam,, Prijs"); // an empty third title, a blank kept before the fourth
    b.kolom_titels_rij_nr = 3;
    // One usable width and one that is not a number, to cover both cases.
    b.kolom_breedtes = QStringLiteral("12,x");
    b.page_orientation = 2;
    b.font_size = 9;
    ASSERT_TRUE(b.excel_create());
    ASSERT_EQ(opened, QStringList {dir.filePath("Map1.xlsx")});

    const Workbook w(opened.front());
    EXPECT_EQ(w.cells.at("A3"), "Nr");
    EXPECT_EQ(w.cells.at("B3"), "Naam");
    // An empty title writes no cell but still takes up its column, so the fourth title lands in D
    // and not in C.
    EXPECT_FALSE(w.cells.contains("C3"));
    EXPECT_EQ(w.cells.at("D3"), " Prijs");
    EXPECT_EQ(w.cells.at("A4"), "A100");
    // The amount 12.50 is stored as a number, so its trailing zero is gone.
    EXPECT_EQ(w.cells.at("B4"), "12.5");
    EXPECT_FALSE(w.cells.contains("A1"));
    // Only row 3 is bold, and its titles too.
    ASSERT_EQ(w.rowStyle.size(), 1u);
    // Compares style indexes instead of fixed numbers, since the position of the bold style in the
    // file does not matter.
    EXPECT_EQ(w.cellStyle.at("A3"), w.rowStyle.at("3"));
    EXPECT_NE(w.cellStyle.at("A4"), w.rowStyle.at("3"));
    // Two widths: the first as given, the one that is no number 0; the other columns keep the default.
    EXPECT_TRUE(w.colWidth.at("1-1").startsWith("12."));
    EXPECT_EQ(w.colWidth.at("2-2"), "0");
    // 16384 is the last column an xlsx sheet can have, so this range covers all columns after the
    // two given widths.
    EXPECT_TRUE(w.colWidth.contains("3-16384"));
    EXPECT_EQ(w.orientation, "landscape");
    // The file stores margins in inches, and a point is 1/72 inch, so 2 points come out as about
    // 0.0278.
    EXPECT_NEAR(w.leftMargin.toDouble(), 2.0 / 72, 1e-6); // 2 points, not 2 centimetres
    EXPECT_TRUE(w.styles.contains("<b/>"));
    EXPECT_TRUE(w.styles.contains("<sz val=\"9\"/>"));
    EXPECT_TRUE(w.styles.contains("Verdana"));
    EXPECT_TRUE(entry(opened.front(), "xl/workbook.xml").contains("name=\"Prijzen\""));
}

TEST(Sheet, FurtherWorkbookNeverReplacesAnOpenOne)
{
    orv::test::Driver drive;
    QTemporaryDir dir;
    // Occupies the first name the builder would use. The two workbooks must then become Map2 and
    // Map3, and this file must keep its contents.
    QFile busy(dir.filePath("Map1.xlsx"));
    ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
    busy.write("open in the spreadsheet program");
    busy.close();
    struct Two : SheetBuilder {
        void excel_detail() override
        {
            cell(1, 1, QStringLiteral("eerste"));
            // Starts a separate workbook, not another tab: the next cell goes to A1 of a new file,
            // and both files are opened in the order they were made.
            excel_new_sheet();
            cell(1, 1, QStringLiteral("tweede"));
        }
    } b;
    b.folder = dir.path();
    QStringList opened;
    b.open = [&](const QString& p) {
        opened << p;
        return true;
    };
    ASSERT_TRUE(b.excel_create());
    ASSERT_EQ(opened, (QStringList {dir.filePath("Map2.xlsx"), dir.filePath("Map3.xlsx")}));
    EXPECT_EQ(Workbook(opened[0]).cells.at("A1"), "eerste");
    EXPECT_EQ(Workbook(opened[1]).cells.at("A1"), "tweede");
    EXPECT_TRUE(busy.open(QIODevice::ReadOnly));
    EXPECT_EQ(busy.readAll(), "open in the spreadsheet program");
}

TEST(Sheet, UnwritableFolderTellsTheUser)
{
    orv::test::Driver drive;
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Rows b;
    b.folder = dir.filePath("file/sub"); // below a file: no folder can be made
    bool opened = false;
    // The assignment also yields true, so the callback records the call and reports success in one
    // step.
    b.open = [&](const QString&) { return opened = true; };
    // The user gets the message and excel_create() returns false; with no file saved, the open
    // callback must not run.
    drive.expectMessage("Probleem met het openen van Excel");
    EXPECT_FALSE(b.excel_create());
    EXPECT_FALSE(opened);
}
