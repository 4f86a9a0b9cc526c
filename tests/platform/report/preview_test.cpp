// The preview window pages and zooms through the engine's pages.
#include "platform/report/engine.h"
#include "platform/report/layout_file.h"
#include "platform/report/preview.h"
#include "support.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::report;
using namespace orv::report::test;

// The keys go to the window itself, and the label and page widget it owns are watched for the
// result.
TEST(Preview, PagesWithTheKeysAndZooms)
{
    // Forty lines fill exactly two pages, which the label texts below depend on.
    auto rows = invoiceLines(40);
    const RunData data = invoiceData(rows.get());
    Document doc;
    Engine().run(mergeHeader(loadLayout(reportsDir() + "/invoice.rep"), loadLayout(reportsDir() + "/header.rep")), data,
                 doc);
    const auto preview = makePreview(doc);
    preview->resize(800, 900);
    preview->show();
    QLabel* label = nullptr;
    // The label has no name to look it up by, so its opening word finds it.
    for (auto* l : preview->findChildren<QLabel*>()) {
        if (l->text().startsWith("Pagina"))
            label = l;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Pagina 1 van 2");
    QTest::keyClick(preview.get(), Qt::Key_PageDown);
    EXPECT_EQ(label->text(), "Pagina 2 van 2");
    // The last page is already showing, so the key must leave it there rather than run past the
    // end.
    QTest::keyClick(preview.get(), Qt::Key_PageDown);
    EXPECT_EQ(label->text(), "Pagina 2 van 2");
    QTest::keyClick(preview.get(), Qt::Key_Home);
    EXPECT_EQ(label->text(), "Pagina 1 van 2");

    auto* page = preview->findChild<QScrollArea*>()->widget()->findChildren<QWidget*>().front();
    // The width before any zoom is chosen is the measure for the enlarged page.
    const int fitWidth = page->width();
    auto* zoom = preview->findChild<QComboBox*>();
    // The entry is found by its data, 200, and not by its place in the list.
    zoom->setCurrentIndex(zoom->findData(200));
    EXPECT_GT(page->width(), fitWidth);
    zoom->setCurrentIndex(zoom->findData(0)); // the whole page fits the window
    EXPECT_LE(page->height(), preview->height());
}
