// The sample invoice from layout file to PDF, word-processor file, spreadsheet and HTML.
#include "platform/base/error.h"
#include "platform/report/engine.h"
#include "platform/report/layout_file.h"
#include "platform/report/output.h"
#include "support.h"

#include <QFile>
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
    QFile::remove("/tmp/invoice-look.pdf");
    QFile::copy(pdf, "/tmp/invoice-look.pdf");

    const QString page1 = run("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"});
    const QString page2 = run("pdftotext", {"-layout", "-f", "2", "-l", "2", pdf, "-"});
    ASSERT_FALSE(page1.isEmpty());
    // Letterhead, address and the first lines on page 1; totals on the last page only.
    EXPECT_TRUE(page1.contains("Orvanda Demo BV"));
    EXPECT_TRUE(page1.contains("Bakkerij De Gouden Aar BV"));
    EXPECT_TRUE(page1.contains("ART-001"));
    EXPECT_TRUE(page1.contains("Factuur 2026/0042 · pagina 1 van 2"));
    EXPECT_FALSE(page1.contains("Te betalen"));
    EXPECT_TRUE(page2.contains("ART-040"));
    EXPECT_TRUE(page2.contains("pagina 2 van 2"));
    EXPECT_TRUE(page2.contains("Te betalen"));
}
