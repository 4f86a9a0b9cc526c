// The layout designer: elements chosen, moved and resized on the drawing, edited in the panel, added and
// deleted; what is saved reads back; the preview shows the pages.
#include "driver.h"
#include "mail_support.h"
#include "platform/report/layout_file.h"
#include "printing/designer.h"
#include "printing/editrap.h"
#include "printing/prepare.h"
#include "printing/preview_form.h"
#include "support.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;
using report::ElementKind;

namespace {

// Opens the layout designer on a fresh user copy of the sample invoice and works it through its
// canvas and its panel. Both act on the element selected on the canvas, and the tests read the
// outcome from the designer's own layout or from the saved file. Elements are addressed by band
// and element index, so a reference has to be looked up again once elements before it are added or
// removed.
class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A user copy of the sample invoice, as the layout editor makes it.
        QDir(dossier.path(QStringLiteral("USER"))).removeRecursively();
        path = copyLayout(dossier.path(QStringLiteral("REPORTS/invoice.rep")), dossier.path(QStringLiteral("USER")));
        ASSERT_FALSE(path.isEmpty());
        // Made only after the copy succeeded. If an assertion here fails, the test body is skipped
        // but TearDown still runs, which is why it checks the pointer first.
        designer = new LayoutDesigner(path);
        ASSERT_TRUE(designer->start());
        Driver::activate(*designer);
    }
    void TearDown() override
    {
        if (designer && !designer->closed()) {
            // The question is expected only when there are unsaved changes; after a successful
            // save the designer closes without asking. The expectation must be in place before
            // requestClose, which brings the question up.
            if (designer->modified())
                drive.expectMessage(QStringLiteral("Wijzigingen aan het rapport bewaren ?"), ui::AnswerNo);
            designer->requestClose();
        }
        Driver::settle();
    }
    // The element of the band whose content is this.
    ElementRef find(report::BandKind kind, const QString& content)
    {
        const auto& bands = designer->layout().bands;
        for (int b = 0; b < static_cast<int>(bands.size()); ++b) {
            if (bands[static_cast<size_t>(b)].kind != kind)
                continue;
            const auto& els = bands[static_cast<size_t>(b)].elements;
            for (int e = 0; e < static_cast<int>(els.size()); ++e)
                if (els[static_cast<size_t>(e)].content == content)
                    return {b, e};
        }
        // Not found: a default reference, which callers can tell by valid(). With several matches
        // the first one in band order is returned.
        return {};
    }
    // Gives the element in the live layout, so a test can also change it behind the panel's back.
    // The indices are not checked here; the reference must come from a successful search or from
    // the canvas.
    report::Element& element(ElementRef r)
    {
        return designer->layout().bands[static_cast<size_t>(r.band)].elements[static_cast<size_t>(r.element)];
    }

    Dossier dossier;
    Driver drive;
    QString path;
    LayoutDesigner* designer = nullptr;
};

TEST_F(DesignerTest, ElementsAreChosenMovedAndResizedWithTheMouseAndTheKeys)
{
    LayoutCanvas* canvas = designer->canvas();
    snapshot(*designer, QStringLiteral("designer"));
    const ElementRef number = find(report::BandKind::Title, QStringLiteral("invoice_no"));
    ASSERT_TRUE(number.valid());
    // Copied before the drag, since element() shows the layout as it is at the moment of the call.
    const double x = element(number).x, y = element(number).y;

    // A click chooses the field; a drag of 10 mm to the right moves it.
    const QRectF r = canvas->elementRect(number);
    const QPoint from = r.center().toPoint();
    // At 96 pixels an inch 10 mm is 37.8 pixels, rounded to 38. Those 38 pixels are 10.05 mm, yet
    // the field must end exactly 10 mm further, so the test also needs the canvas to round the
    // move to its steps.
    const int tenMm = static_cast<int>(std::round(10 * 96.0 / 25.4));
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_EQ(canvas->selection(), number);
    // In Qt a move names no button of its own; the left button goes in as the one held down, which
    // is what makes this a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(tenMm, 0)), canvas->mapToGlobal(QPointF(from)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the canvas has handled the move before the release follows.
    QApplication::sendEvent(canvas, &move);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(tenMm, 0));
    EXPECT_DOUBLE_EQ(element(number).x, x + 10);
    EXPECT_DOUBLE_EQ(element(number).y, y);
    // The panel must follow a change made on the canvas without the element being selected again.
    EXPECT_EQ(designer->xEdit->value(), x + 10);
    snapshot(*designer, QStringLiteral("designer-moved"));

    // Keys: half a millimetre down, a millimetre wider; Tab to the next element.
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Down);
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(element(number).y, y + 0.5);
    // Depends on the sample invoice: the field has to start 55 mm wide, and the two Shift presses
    // add half a millimetre each.
    EXPECT_DOUBLE_EQ(element(number).width, 56);
    QTest::keyClick(canvas, Qt::Key_Tab);
    // Tab must stay within the canvas and change the selection, not pass the focus on to the
    // panel.
    EXPECT_NE(canvas->selection(), number);
    EXPECT_TRUE(designer->modified());
}

TEST_F(DesignerTest, TextsExpressionsAndFontsAreEditedAddedDeletedAndSavedBack)
{
    LayoutCanvas* canvas = designer->canvas();
    const ElementRef title = find(report::BandKind::Title, QStringLiteral("FACTUUR"));
    // Selecting comes first: the panel edits below are written to whichever element is selected.
    canvas->select(title);
    designer->contentEdit->setPlainText(QStringLiteral("FACTUUR / FACTURE"));
    designer->pointsEdit->setValue(20);
    designer->italicEdit->setChecked(true);

    const ElementRef article = find(report::BandKind::Detail, QStringLiteral("article"));
    canvas->select(article);
    // Shows that the panel was refilled for this element before its content is overwritten;
    // otherwise text of the title could end up here.
    EXPECT_EQ(designer->contentEdit->toPlainText(), QStringLiteral("article"));
    designer->contentEdit->setPlainText(QStringLiteral("UPPER(article)"));
    // A family this machine lacks stays as written when something else of the element changes.
    element(article).style.family = QStringLiteral("Lettertype Van Elders");
    // The family was set directly in the layout. Dropping the selection and choosing the element
    // again makes the panel load it anew, and only then is the size changed.
    canvas->select({});
    canvas->select(article);
    designer->pointsEdit->setValue(10);
    EXPECT_EQ(element(article).style.family, QStringLiteral("Lettertype Van Elders"));
    EXPECT_EQ(element(article).style.points, 10);

    // A new text in the page footer, placed by a click; the box of the page header deleted with Delete.
    int footer = -1;
    for (int b = 0; b < static_cast<int>(designer->layout().bands.size()); ++b)
        if (designer->layout().bands[static_cast<size_t>(b)].kind == report::BandKind::PageFooter)
            footer = b;
    // Without a page footer the index would still be -1, which is no use to bandRect below.
    ASSERT_GE(footer, 0);
    canvas->startAdding(ElementKind::Text);
    const QRectF area = canvas->bandRect(footer);
    // Clicks 120 pixels right and 6 down from the band's corner, so the point lies inside the
    // footer and the new text belongs to that band.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, (area.topLeft() + QPointF(120, 6)).toPoint());
    // Adding is good for one click. The new element is then the selected one, which the content
    // edit below relies on.
    ASSERT_FALSE(canvas->adding());
    ASSERT_EQ(canvas->selection().band, footer);
    designer->contentEdit->setPlainText(QStringLiteral("Bedankt voor uw vertrouwen"));

    const ElementRef shade = [&] {
        const auto& bands = designer->layout().bands;
        for (int b = 0; b < static_cast<int>(bands.size()); ++b)
            if (bands[static_cast<size_t>(b)].kind == report::BandKind::PageHeader)
                return ElementRef {b, 0};
        return ElementRef {};
    }();
    // Makes sure the first element of the page header is the box before it is deleted; the check
    // on the saved file would mean nothing otherwise.
    ASSERT_EQ(element(shade).kind, ElementKind::Box);
    canvas->select(shade);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Delete);
    snapshot(*designer, QStringLiteral("designer-edited"));

    ASSERT_TRUE(designer->save());
    EXPECT_FALSE(designer->modified());

    // Read back from the file, so the checks below do not see the designer's memory. The include
    // and the style name must survive as written instead of being dissolved into the elements.
    const report::Layout saved = loadLayoutForEditing(path);
    EXPECT_EQ(saved.includes, QStringList {QStringLiteral("common.sty")});
    const report::Band* t = saved.band(report::BandKind::Title);
    const auto it = std::find_if(t->elements.begin(), t->elements.end(),
                                 [](const auto& e) { return e.content == QStringLiteral("FACTUUR / FACTURE"); });
    ASSERT_NE(it, t->elements.end());
    EXPECT_EQ(it->style.points, 20);
    EXPECT_TRUE(it->style.italic);
    EXPECT_TRUE(it->style.bold); // from its style "title"
    EXPECT_EQ(it->styleName, QStringLiteral("title"));
    EXPECT_EQ(saved.band(report::BandKind::Detail)->elements.front().content, QStringLiteral("UPPER(article)"));
    // A new element is expected at the end of its band, hence back() here and front() for the
    // article.
    EXPECT_EQ(saved.band(report::BandKind::PageFooter)->elements.back().content,
              QStringLiteral("Bedankt voor uw vertrouwen"));
    // The box was first and the system layout still has it there; with it gone, the text behind it
    // moves up to the front.
    EXPECT_EQ(saved.band(report::BandKind::PageHeader)->elements.front().kind, ElementKind::Text);
    // The system layout is untouched.
    EXPECT_EQ(report::loadLayout(dossier.path(QStringLiteral("REPORTS/invoice.rep")))
                  .band(report::BandKind::PageHeader)
                  ->elements.front()
                  .kind,
              ElementKind::Box);
}

TEST_F(DesignerTest, ThePreviewShowsThePagesWithTheExpressionsInTheirPlaces)
{
    QStringList texts;
    int pages = 0;
    {
        // The pages are read while the preview form is open; only the count and the texts are kept
        // for the checks after it has closed.
        ModalScript script({[&](ui::FormWindow& f) {
            auto& preview = static_cast<PreviewForm&>(f);
            pages = static_cast<int>(preview.document().pages.size());
            // The items of a page are of several types, so anything that is not text is passed
            // over.
            for (const auto& item : preview.document().pages.front().items)
                if (const auto* t = std::get_if<report::TextItem>(&item))
                    texts << t->text;
            snapshot(f, QStringLiteral("designer-preview"));
            f.requestClose();
        }});
        designer->preview();
    }
    EXPECT_EQ(pages, 1);
    // No invoice is printed here, so a field shows its expression between guillemets, while fixed
    // text such as FACTUUR appears as it is.
    EXPECT_TRUE(texts.contains(QStringLiteral("«customer_name»")));
    EXPECT_TRUE(texts.contains(QStringLiteral("FACTUUR")));
}

TEST_F(DesignerTest, ABrokenLayoutNamesTheLayoutAndTheElement)
{
    QFile f(dossier.path(QStringLiteral("USER/kapot.rep")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The field is 9 high in a band of 5 and stands on the third line of the file, which is the
    // line the message has to name.
    f.write("report kapot\nband detail 5\n  field bedrag at 0,0 size 30x9\n");
    f.close();
    drive.expectMessage(QStringLiteral("kapot.rep, regel 3, field bedrag"));
    EXPECT_FALSE(designLayout(dossier.path(QStringLiteral("USER/kapot.rep"))));
    // Also fails the test when the layout is refused without the expected message having been
    // shown.
    drive.verifyMessages();
}

} // namespace
