// Barcodes drawn by the engine, read back by a scanner program from the rendered pages.
#include "platform/report/barcode.h"
#include "platform/report/engine.h"
#include "platform/report/layout_file.h"
#include "platform/report/output.h"
#include "platform/report/paint.h"
#include "support.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::report;
using namespace orv::report::test;

namespace {

const QString layout = R"(
page A4 margins 20 20 20 20
band detail 30
  code128 code at 0,2 size 80x20 text
  code39 code at 90,2 size 80x20 check text
)";

// All of these use only characters that Code 39 can hold, so one list serves both symbols. The odd
// digit counts cannot be packed entirely in pairs.
const QStringList codes = {"ORV-2026/0042", "4006381333931", "123", "A 1.5$ +%"};

QStringList scan(const QString& image)
{
    // The scanner prints one line per symbol, as type, colon and data. The lines are sorted
    // because the order in which it finds symbols on the page is of no interest.
    QStringList found = run("zbarimg", {"-q", image}).split(u'\n', Qt::SkipEmptyParts);
    found.sort();
    return found;
}

} // namespace

TEST(Barcode, Code128PacksDigitPairsAndChecksModulo103)
{
    const auto digits = barcode::code128("12345678");
    // Start C, four pairs, check, stop: 6 symbols of 11 modules and a stop of 13.
    EXPECT_EQ(digits.modules(), 6 * 11 + 13);
    EXPECT_EQ(digits.values.front(), 105);
    const auto letters = barcode::code128("AB");
    // The check value weighs each symbol by its position: 104 + 1 * 33 + 2 * 34 = 205, and 205
    // modulo 103 is 102. The stop symbol, 106, follows it.
    EXPECT_EQ(letters.values, std::vector<int>({104, 33, 34, (104 + 33 + 2 * 34) % 103, 106}));
    // Letters are raised to capitals first. The values 12 + 24 + 13 + 14 + 3 + 9 add up to 75, and
    // 75 modulo 43 is 32, which is W.
    EXPECT_EQ(barcode::code39("code39", true).text, "CODE39W");
}

TEST(Barcode, ScannerReadsBothSymbolsFromThePdf)
{
    MemoryRowSource rows({"code"});
    for (const auto& c : codes)
        rows.append({Value(c)});
    RunData data;
    data.rows = &rows;
    Document doc;
    Engine().run(parseLayout(layout, "codes.rep", {}), data, doc);
    const QString pdf = tempPath("codes.pdf");
    PdfOutput out(pdf);
    ASSERT_TRUE(out.write(doc));
    // With -singlefile only the first page is drawn, to codes.png without a page number. Four
    // bands of 30 mm fit within the 257 mm between the margins, so every symbol is on it.
    ASSERT_TRUE(runs("pdftoppm", {"-png", "-r", "200", "-singlefile", pdf, tempPath("codes")}));

    QStringList expected;
    for (const auto& c : codes) {
        // The layout asks for a check character on Code 39, and the scanner reports it as part of
        // the data.
        expected << "CODE-128:" + c << "CODE-39:" + barcode::code39(c, true).text;
    }
    expected.sort();
    EXPECT_EQ(scan(tempPath("codes.png")), expected);

    // The word-processor file carries the symbols as pictures that still scan once it is printed.
    const QString word = tempPath("codes.doc");
    RtfOutput rtf(word, RtfOutput::Form::Pages);
    ASSERT_TRUE(rtf.write(doc));
    const QString printed = officePdf(word);
    if (printed.isEmpty())
        GTEST_SKIP() << "no word processor to read the file back";
    ASSERT_TRUE(runs("pdftoppm", {"-png", "-r", "200", "-singlefile", printed, tempPath("codes-doc")}));
    EXPECT_EQ(scan(tempPath("codes-doc.png")), expected);
}

TEST(Barcode, ScannerReadsASymbolPaintedOnAnImage)
{
    MemoryRowSource rows({"code"}, {{Value("LBL-77")}});
    RunData data;
    data.rows = &rows;
    Document doc;
    Engine().run(
        parseLayout("page 100x40 margins 5 5 5 5\nband detail 30\n  code39 code at 0,0 size 90x25", "label.lab", {}),
        data, doc);
    // The label is 100 by 40 mm and is painted at 10 pixels per mm, hence 1000 by 400.
    QImage image(1000, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, doc.pages.front(), 10);
    painter.end();
    ASSERT_TRUE(image.save(tempPath("label.png")));
    EXPECT_EQ(scan(tempPath("label.png")), QStringList {"CODE-39:LBL-77"});
}
