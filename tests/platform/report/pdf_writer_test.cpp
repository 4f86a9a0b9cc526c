// Pages written into PDF files, read back with the PDF tools: where the text stands, what the file holds.
#include "platform/report/output.h"
#include "platform/report/paint.h"
#include "platform/report/pdf_writer.h"
#include "support.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::report;
using namespace orv::report::test;

namespace {

constexpr double ptPerMm = 72 / 25.4;

TextItem text(QRectF box, const QString& s, Style style = {})
{
    TextItem t;
    t.box = box;
    t.text = s;
    t.style = std::move(style);
    return t;
}

Style style(Align align, double points = 9, bool bold = false, bool italic = false)
{
    Style s;
    s.align = align;
    s.points = points;
    s.bold = bold;
    s.italic = italic;
    return s;
}

QString writePdf(const QString& name, std::vector<Page> pages)
{
    Document doc;
    doc.title = name;
    doc.pages = std::move(pages);
    const QString path = tempPath(name + ".pdf");
    PdfOutput out(path);
    EXPECT_TRUE(out.write(doc)) << out.errorText().toStdString();
    return path;
}

struct Word {
    QString text;
    QRectF box; // in mm from the page's top left
};

// The words of a page as pdftotext finds them.
std::vector<Word> words(const QString& pdf, int page = 1)
{
    const QString html
        = run("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> found;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        found.push_back({m.captured(5),
                         QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) / ptPerMm,
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) / ptPerMm)});
    }
    return found;
}

QByteArray png(int width, int height, bool transparent)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(transparent ? QColor(200, 0, 0, 100) : QColor(0, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(PdfWriter, TextStandsInItsBoxAsItsStyleAndAlignmentPutIt)
{
    const struct {
        const char* text;
        QRectF box;
        Style style;
    } cases[] = {
        {"Links", {20, 20, 80, 5}, style(Align::Left)},
        {"Rechts", {20, 30, 80, 5}, style(Align::Right, 9, true)},
        {"Midden", {20, 40, 80, 5}, style(Align::Center, 14, false, true)},
        {"Groot", {100, 60, 60, 10}, style(Align::Right, 24, true, true)},
        {"AVATAR", {20, 80, 120, 10}, style(Align::Left, 24)}, // kerned pairs
    };
    Page page;
    for (const auto& c : cases)
        page.items.emplace_back(text(c.box, QString::fromLatin1(c.text), c.style));
    const QString pdf = writePdf("aligned", {page});

    const auto found = words(pdf);
    ASSERT_EQ(found.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const QRectF& w = found[i].box;
        EXPECT_EQ(found[i].text, QString::fromLatin1(c.text));
        const double tolerance = 0.4; // mm: the word box is the glyphs' advances, as the text is drawn
        switch (c.style.align) {
        case Align::Left:
            EXPECT_NEAR(w.left(), c.box.left(), tolerance) << c.text;
            break;
        case Align::Right:
            EXPECT_NEAR(w.right(), c.box.right(), tolerance) << c.text;
            break;
        case Align::Center:
            EXPECT_NEAR(w.center().x(), c.box.center().x(), tolerance) << c.text;
            break;
        }
        // As wide as the engine measured it when it laid the line out.
        EXPECT_NEAR(w.width(), textWidth(c.style, QString::fromLatin1(c.text)), 0.01 * w.width()) << c.text;
        // The text hangs from the box's top: its word box starts there and is about as high as the font.
        EXPECT_NEAR(w.top(), c.box.top(), 0.25 * c.style.points / ptPerMm) << c.text;
        EXPECT_NEAR(w.height(), c.style.points / ptPerMm, 0.4 * c.style.points / ptPerMm) << c.text;
    }
    // Every face is a TrueType subset embedded with its Unicode map.
    const QString fonts = run("pdffonts", {pdf});
    const auto rows = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
    EXPECT_EQ(rows.size(), 4) << fonts.toStdString(); // regular, bold, italic, bold italic
    for (const QString& row : rows)
        EXPECT_TRUE(
            row.contains(QRegularExpression(R"(^[A-Z]{6}\+DejaVuSans\S* +CID TrueType +Identity-H +yes +yes +yes)")))
            << row.toStdString();
}

// A text that waits for the number of pages shows it where the text stands once the writer is told it; the
// character that stands for it is only that in a text marked so.
TEST(PdfWriter, ATextWaitingForTheNumberOfPagesShowsItAtItsPlace)
{
    const QString path = tempPath("later.pdf");
    {
        PdfWriter writer(path);
        ASSERT_TRUE(writer.open(QStringLiteral("later"), QStringLiteral("test")));
        for (int p = 1; p <= 2; ++p) {
            Page page;
            TextItem later
                = text(QRectF(100, 280, 60, 5), QStringLiteral("Blad %1 van ").arg(p) + pagesMark, style(Align::Right));
            later.pagesLater = true;
            page.items.emplace_back(later);
            page.items.emplace_back(text(QRectF(20, 20, 60, 5), QStringLiteral("code ") + pagesMark));
            writer.add(page);
        }
        writer.fillInPages(12);
        ASSERT_TRUE(writer.finish());
    }
    for (int p = 1; p <= 2; ++p) {
        QStringList shown;
        const std::vector<Word> found = words(path, p);
        const Word* number = nullptr;
        for (const Word& w : found) {
            shown << w.text;
            if (w.text == u"12")
                number = &w;
        }
        EXPECT_EQ(shown.count(QStringLiteral("12")), 1) << shown.join(u' ').toStdString();
        ASSERT_TRUE(number);
        EXPECT_NEAR(number->box.right(), 160, 0.6) << "page " << p;
        EXPECT_TRUE(shown.contains(QStringLiteral("Blad")) && shown.contains(QString::number(p)));
        EXPECT_FALSE(shown.contains(QStringLiteral("code12")));
    }
}

TEST(PdfWriter, AFileHoldsOnlyTheGlyphsItsPagesUse)
{
    Page page;
    page.items.emplace_back(text({20, 20, 100, 5}, QStringLiteral("Factuur 2026/0042 € 1.234,56")));
    const QString pdf = writePdf("small", {page});
    // The face itself is several hundred kilobytes.
    EXPECT_LT(QFileInfo(pdf).size(), 20'000);
    EXPECT_EQ(run("pdftotext", {pdf, "-"}).trimmed(), "Factuur 2026/0042 € 1.234,56");
}

TEST(PdfWriter, PagesStandInTheOrderTheyCameAlsoWhenTheWriterFallsBehind)
{
    std::vector<Page> pages(60);
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i].items.emplace_back(text({20, 20, 100, 5}, QStringLiteral("Blad %1").arg(i + 1)));
    const QString pdf = writePdf("order", std::move(pages));

    const QStringList found = run("pdftotext", {pdf, "-"}).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(found.size(), 60);
    for (qsizetype i = 0; i < found.size(); ++i)
        EXPECT_EQ(found[i].trimmed(), QStringLiteral("Blad %1").arg(i + 1));
}

TEST(PdfWriter, APictureShownOnManyPagesIsStoredOnce)
{
    const auto logo = std::make_shared<const QByteArray>(png(40, 20, true));
    const auto sameLogoReadAgain = std::make_shared<const QByteArray>(*logo);
    const auto other = std::make_shared<const QByteArray>(png(30, 30, false));
    std::vector<Page> pages(12);
    for (size_t i = 0; i < pages.size(); ++i) {
        PictureItem p;
        p.box = {10, 10, 40, 20};
        p.bytes = i % 2 ? logo : sameLogoReadAgain;
        pages[i].items.emplace_back(p);
        p.box = {60, 10, 30, 30};
        p.bytes = other;
        pages[i].items.emplace_back(p);
    }
    const QString pdf = writePdf("pictures", std::move(pages));

    // pdfimages lists every picture each page shows, with the object it is stored in.
    const QStringList list = run("pdfimages", {"-list", pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(list.size(), 12 * 3) << "each page shows the logo, its transparency and the other picture";
    QHash<QString, QSet<QString>> objects; // by kind: image, smask
    for (const QString& row : list) {
        const QStringList columns = row.simplified().split(u' ');
        objects[columns[2]].insert(columns[10]);
    }
    EXPECT_EQ(objects["image"].size(), 2);
    EXPECT_EQ(objects["smask"].size(), 1);
}

TEST(PdfWriter, ACharacterNoFontHasKeepsItsPlaceInTheText)
{
    const QString line = QStringLiteral("Code \U0010FFFD hier");
    Page page;
    page.items.emplace_back(text({20, 20, 100, 5}, line));
    const QString pdf = writePdf("missing", {page});
    EXPECT_EQ(run("pdftotext", {pdf, "-"}).trimmed(), line);
}

TEST(PdfWriter, ACharacterTheFaceLacksIsDrawnInAnotherFont)
{
    // A character DejaVu Sans has no glyph for, where the machine has a font that has one.
    const QString wanted = QStringLiteral("漢");
    const Style plain;
    ASSERT_TRUE(QRawFont::fromFont(fontFor(plain)).glyphIndexesForString(wanted).value(0) == 0);
    QTextLayout layout(wanted, fontFor(plain));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto runs = layout.glyphRuns();
    if (runs.isEmpty() || runs.front().glyphIndexes().value(0) == 0)
        GTEST_SKIP() << "no font on this machine has the character";

    Page page;
    page.items.emplace_back(text({20, 20, 100, 5}, QStringLiteral("Naam ") + wanted + QStringLiteral(" einde")));
    const QString pdf = writePdf("fallback", {page});
    EXPECT_EQ(run("pdftotext", {pdf, "-"}).trimmed(), QStringLiteral("Naam ") + wanted + QStringLiteral(" einde"));
    EXPECT_EQ(run("pdffonts", {pdf}).count(QStringLiteral("CID TrueType")), 2);
}

TEST(PdfWriter, AFontWithoutTrueTypeOutlinesIsLeftToQt)
{
    Style cff;
    cff.family = QStringLiteral("Nimbus Sans");
    if (PdfWriter::embeds(cff) || QRawFont::fromFont(fontFor(cff)).familyName() != cff.family)
        GTEST_SKIP() << "no font of other outlines on this machine";

    Page page;
    page.items.emplace_back(text({20, 20, 100, 5}, QStringLiteral("Andere letters"), cff));
    const QString pdf = writePdf("otherfont", {page});
    EXPECT_EQ(run("pdftotext", {pdf, "-"}).trimmed(), "Andere letters");
    // Qt's writer embeds the face whole, where the own writer names its subsets with a tag.
    const QString fonts = run("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains(QRegularExpression("\nNimbusSans\\S* "))) << fonts.toStdString();

    // A page that comes later in such a font, after the file was started with embeddable ones, still shows
    // its text, as outlines that keep the text they stand for.
    const QString streamed = tempPath("outlines.pdf");
    {
        PdfOutput out(streamed);
        Page first;
        first.items.emplace_back(text({20, 20, 100, 5}, QStringLiteral("Eerste")));
        out.add(std::move(first));
        Page second;
        Style big = cff;
        big.points = 40;
        second.items.emplace_back(text({20, 20, 100, 20}, QStringLiteral("IIIIIIII"), big));
        out.add(std::move(second));
        ASSERT_TRUE(out.finish()) << out.errorText().toStdString();
    }
    EXPECT_EQ(run("pdftotext", {"-f", "2", "-l", "2", streamed, "-"}).trimmed(), "IIIIIIII");
    const QString prefix = tempPath("outlines");
    ASSERT_TRUE(runs("pdftoppm", {"-r", "50", "-gray", "-f", "2", "-l", "2", "-png", "-singlefile", streamed, prefix}));
    const QImage rendered(prefix + ".png");
    ASSERT_FALSE(rendered.isNull());
    int dark = 0;
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x)
            dark += qGray(rendered.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
}
