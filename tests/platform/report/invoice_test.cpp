// The sample invoice from layout file to PDF, word-processor file, spreadsheet and HTML.
#include "platform/base/error.h"
#include "platform/report/engine.h"
#include "platform/report/layout_file.h"
#include "platform/report/output.h"
#include "support.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::report;
using namespace orv::report::test;

namespace {

Layout invoiceLayout()
{
    return mergeHeader(loadLayout(reportsDir() + "/invoice.rep"), loadLayout(reportsDir() + "/header.rep"));
}

Document invoice(int lines)
{
    auto rows = invoiceLines(lines);
    // The run data gets a bare pointer to the rows, so they must stay alive until the engine has
    // finished.
    const RunData data = invoiceData(rows.get());
    Document doc;
    Engine().run(invoiceLayout(), data, doc);
    return doc;
}

} // namespace

TEST(Invoice, PdfHoldsTheFiguresOnTheirPages)
{
    const Document doc = invoice(40);
    ASSERT_EQ(doc.pages.size(), 2u);
    const QString pdf = tempPath("invoice.pdf");
    PdfOutput out(pdf);
    ASSERT_TRUE(out.write(doc)) << out.errorText().toStdString();

    const QString page1 = run("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"});
    const QString page2 = run("pdftotext", {"-layout", "-f", "2", "-l", "2", pdf, "-"});
    ASSERT_FALSE(page1.isEmpty());
    // Letterhead, address and the first lines on page 1; totals on the last page only.
    EXPECT_TRUE(page1.contains("Orvanda Demo BV"));
    EXPECT_TRUE(page1.contains("Bakkerij De Gouden Aar BV"));
    EXPECT_TRUE(page1.contains("ART-001"));
    EXPECT_TRUE(page1.contains("Factuur 2026/0042 · pagina 1 van 2"));
    // The totals belong after the last line, so finding them here would mean they were printed
    // before the lines ran out.
    EXPECT_FALSE(page1.contains("Te betalen"));
    EXPECT_TRUE(page2.contains("ART-040"));
    EXPECT_TRUE(page2.contains("pagina 2 van 2"));
    EXPECT_TRUE(page2.contains("Te betalen"));
}

TEST(Invoice, APdfPaintedAsTheRunGoesIsTheWholeRunOrNoFile)
{
    auto rows = invoiceLines(40);
    const RunData data = invoiceData(rows.get());
    const Layout layout = invoiceLayout();
    const QString path = tempPath("streamed.pdf");
    {
        PdfOutput pdf(path);
        // The output is handed to the engine directly as the receiver of its pages, with no
        // Document in between. The file is complete only after finish(), which also tells whether
        // writing succeeded.
        Engine().run(layout, data, pdf);
        ASSERT_TRUE(pdf.finish()) << pdf.errorText().toStdString();
    }
    const QString info = run("pdfinfo", {path});
    // The newline in the pattern keeps a count such as 20 from passing for 2.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +2\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Title: +invoice\n"))) << info.toStdString();
    EXPECT_TRUE(run("pdftotext", {"-f", "1", "-l", "1", path, "-"}).contains("pagina 1 van 2"));
    EXPECT_TRUE(run("pdftotext", {"-f", "2", "-l", "2", path, "-"}).contains("pagina 2 van 2"));

    // Stopped once its first page is painted, the run leaves no file. The number of pages it shows is filled
    // in at the end: the pages are not counted first.
    ASSERT_TRUE(QFile::remove(path));
    {
        PdfOutput pdf(path);
        RunOptions stop;
        int pages = 0;
        // The count is raised before it is compared, so the first call already answers 1 < 1,
        // which is false, and the run stops there. The count of 1 checked below shows that
        // progress was not asked again.
        stop.progress = [&pages](int) { return ++pages < 1; };
        EXPECT_THROW(Engine().run(layout, data, pdf, stop), Error);
        EXPECT_EQ(pages, 1);
        // The unfinished file exists as long as its output does. Leaving the scope without a
        // finish() takes it away, which the check after the block relies on.
        EXPECT_TRUE(QFile::exists(path));
    }
    EXPECT_FALSE(QFile::exists(path));

    // An output that never received a page refuses to finish, gives a reason and leaves no file
    // behind.
    PdfOutput nothing(path);
    EXPECT_FALSE(nothing.finish());
    EXPECT_EQ(nothing.errorText(), "niets af te drukken");
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Invoice, SpreadsheetKeepsNumbersAsNumbers)
{
    const Document doc = invoice(12);
    const QString path = tempPath("invoice.xlsx");
    XlsxOutput out(path);
    ASSERT_TRUE(out.write(doc)) << out.errorText().toStdString();
    // Reads the sheet back: the cell after ART-003's texts holds 54.44 as a number.
    const QString script = R"(
import sys, zipfile, re
z = zipfile.ZipFile(sys.argv[1])
sheet = z.read('xl/worksheets/sheet1.xml').decode()
strings = re.findall(r'<t[^>]*>([^<]*)</t>', z.read('xl/sharedStrings.xml').decode())
for row in re.findall(r'<row [^>]*>(.*?)</row>', sheet):
    cells = []
    for attrs, value in re.findall(r'<c ([^>]*)>(?:<f>[^<]*</f>)?<v>([^<]*)</v></c>', row):
        cells.append(strings[int(value)] if 't="s"' in attrs else 'n:%.15g' % float(value))
    print('|'.join(cells))
)";
    const QString rows = run("python3", {"-c", script, path});
    // The amount is 4 * 13.61 = 54.44, and the newline makes it the last cell of its row.
    EXPECT_TRUE(rows.contains("ART-003|Artikel nummer 3|n:4|n:13.61|n:54.44\n")) << rows.toStdString();
    EXPECT_TRUE(rows.contains("Factuurdatum|n:46384|")) << rows.toStdString(); // 28/12/2026 as a date
    // The tax is 6 % of 133.88, or 8.0328, held in the sheet as the rounded 8.03.
    EXPECT_TRUE(rows.contains("6 %|n:133.88|n:8.03\n")) << rows.toStdString();
    EXPECT_TRUE(rows.contains("Te betalen|n:")) << rows.toStdString();
    EXPECT_EQ(rows.count("Omschrijving"), 1); // the page header once

    // The spreadsheet program opens the workbook under the name ".xls" that the print forms give it.
    const QString xls = tempPath("invoice.xls");
    ASSERT_TRUE(QFile::copy(path, xls));
    // The path is empty when no program could convert the file. The skip then ends the test here,
    // after the checks on the sheet itself have run.
    const QString printed = officePdf(xls);
    if (printed.isEmpty())
        GTEST_SKIP() << "no spreadsheet program to read the file back";
    EXPECT_TRUE(run("pdftotext", {"-layout", printed, "-"}).contains("ART-003")) << printed.toStdString();
}

TEST(Invoice, WordProcessorAndHtmlFilesHoldTheDocument)
{
    const Document doc = invoice(40);
    // Both word-processor forms are rich text under the name ".doc"; the word processor reads them back.
    const QString pages = tempPath("invoice.doc");
    const QString flowing = tempPath("invoice-flow.doc");
    // Both forms are written from the same laid-out document, so they differ only in what the
    // output makes of its pages.
    for (const auto& [path, form] : {std::pair {pages, RtfOutput::Form::Pages}, {flowing, RtfOutput::Form::Flowing}}) {
        RtfOutput word(path, form);
        ASSERT_TRUE(word.write(doc)) << word.errorText().toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray rtf = f.readAll();
        EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi")) << path.toStdString();
        // Braces open and close groups in rich text, so unequal counts mean a group was left open
        // or closed twice.
        EXPECT_EQ(rtf.count('{'), rtf.count('}')) << path.toStdString();
        EXPECT_TRUE(rtf.contains("\\pngblip")) << path.toStdString(); // the logo
    }
    const QString asPdf = officePdf(pages);
    if (asPdf.isEmpty()) {
        GTEST_SKIP() << "no word processor to read the files back";
    }
    // The page form: the pages as printed, with their figures on them.
    EXPECT_TRUE(run("pdfinfo", {asPdf}).contains(QRegularExpression("Pages: +2\n")));
    const QString page1 = run("pdftotext", {"-layout", "-f", "1", "-l", "1", asPdf, "-"});
    const QString page2 = run("pdftotext", {"-layout", "-f", "2", "-l", "2", asPdf, "-"});
    EXPECT_TRUE(page1.contains("Bakkerij De Gouden Aar BV")) << page1.toStdString();
    EXPECT_TRUE(page1.contains("480,66")) << page1.toStdString();
    EXPECT_TRUE(page1.contains("pagina 1 van 2"));
    EXPECT_TRUE(page2.contains("ART-040"));
    EXPECT_TRUE(page2.contains("€ 2.353,72")) << page2.toStdString();
    // The flowing form: every line and the totals, the column heads once, no page footers.
    const QString flowText = run("pdftotext", {"-layout", officePdf(flowing), "-"});
    for (const char* t : {"ART-001", "ART-040", "Bakkerij De Gouden Aar BV", "480,66", "€ 2.353,72", "Te betalen"})
        EXPECT_TRUE(flowText.contains(QString::fromUtf8(t))) << t << flowText.toStdString();
    EXPECT_EQ(flowText.count("Eenheidsprijs"), 1);
    EXPECT_FALSE(flowText.contains("pagina"));

    const QString html = tempPath("invoice.html");
    HtmlOutput web(html);
    ASSERT_TRUE(web.write(doc));
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(f.readAll());
    EXPECT_EQ(page.count("class=\"page\""), 2);
    // The angle brackets on both sides require the footer to stand whole in one element, not split
    // over several.
    EXPECT_TRUE(page.contains(">Factuur 2026/0042 · pagina 2 van 2<"));
    // The logo is embedded as a data URI, so the page needs no picture file beside it.
    EXPECT_TRUE(page.contains("data:image/svg+xml;base64,"));
}

TEST(Invoice, PrinterPrintsTheCopiesAndAFailingOutputAnswersFalse)
{
    auto rows = invoiceLines(40);
    const RunData data = invoiceData(rows.get());
    const Layout layout = invoiceLayout();

    PrinterOptions options;
    // With a file named here the printer output can be tested without a real printer, and its
    // pages can be counted afterwards.
    options.outputFile = tempPath("printed.pdf");
    options.copies = 2;
    options.tray = 2;
    PrinterOutput printer(options);
    QString error;
    ASSERT_TRUE(print(layout, data, printer, {}, nullptr, &error)) << error.toStdString();
    // Two pages in two copies make four.
    EXPECT_TRUE(run("pdfinfo", {options.outputFile}).contains(QRegularExpression("Pages: +4\n")));

    for (const QString type : {"PDF", "DOC", "FDOC", "XLS", "HTML"}) {
        // The type alone selects the kind of output. Its folder does not exist, so each kind has
        // to report that it could not write.
        const auto out = fileOutput(type, "/nonexistent/folder/invoice." + type.toLower());
        ASSERT_TRUE(out) << type.toStdString();
        // Cleared on every round, or the message left by the previous type would satisfy the check
        // for this one.
        error.clear();
        EXPECT_FALSE(print(layout, data, *out, {}, nullptr, &error)) << type.toStdString();
        EXPECT_TRUE(error.contains("kan niet geschreven worden")) << error.toStdString();
    }
    PrinterOptions missing;
    missing.printer = "Geen Zulke Printer";
    PrinterOutput nowhere(missing);
    EXPECT_FALSE(print(layout, data, nowhere, {}, nullptr, &error));
    // The whole text is compared, so the message still standing from the loop above cannot pass
    // for this one.
    EXPECT_EQ(error, "Probleem bij afdrukken : printer is niet beschikbaar.");

    RunOptions cancelled;
    // Answering false at the first call stops the run. Engine::run throws an Error when stopped
    // this way, whereas print() answers false and puts the reason in error.
    cancelled.progress = [](int) { return false; };
    PdfOutput pdf(tempPath("cancelled.pdf"));
    EXPECT_FALSE(print(layout, data, pdf, cancelled, nullptr, &error));
    EXPECT_TRUE(error.contains("onderbroken"));
}
