// Writing a layout back as text: what is read again is the same layout, and the house style of the
// includes is not repeated.
#include "platform/report/layout_file.h"
#include "support.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::report;
using namespace orv::report::test;

namespace {

// Everything the engine uses of an element, as one comparable text.
QString describe(const Layout& l)
{
    // One line of text for the page and for each group, variable, band and element, in the
    // layout's own order, so a change of order counts as a difference too.
    QStringList out;
    // Each arg fills the lowest marker left, so the order of the calls must follow the numbers in
    // the text.
    out << QStringLiteral("page %1 %2x%3 %4 %5 %6 %7 %8 col %9")
               .arg(l.page.paper)
               .arg(l.page.width)
               .arg(l.page.height)
               .arg(l.page.landscape)
               .arg(l.page.left)
               .arg(l.page.top)
               .arg(l.page.right)
               .arg(l.page.bottom)
               .arg(l.page.columns);
    for (const Group& g : l.groups)
        out << QStringLiteral("group %1 %2 %3").arg(g.name, g.key).arg(g.newPage);
    for (const Variable& v : l.variables)
        out << QStringLiteral("var %1 %2 %3 %4").arg(v.name, v.expression).arg(int(v.calculation)).arg(v.reset);
    // Enum values are written as numbers and the three flags run together; each band is followed
    // by its elements.
    for (const Band& b : l.bands) {
        out << QStringLiteral("band %1 %2 %3 %4%5%6 %7")
                   .arg(int(b.kind))
                   .arg(b.group)
                   .arg(b.height)
                   .arg(b.newPage)
                   .arg(b.reprint)
                   .arg(b.atBottom)
                   .arg(b.printWhen);
        for (const Element& e : b.elements) {
            // The style compared is the one the element ends up with. Its styleName is left out,
            // so two layouts that reach the same look by different names count as equal.
            const Style& s = e.style;
            // A new field of Element or Style has to be added here, or the tests below will not
            // notice when the writer loses it. An invalid fill becomes an empty text, because
            // QColor would name it #000000, the same as black.
            out << QStringLiteral("  %1 [%2] %3,%4 %5x%6 %7,%8 | %9 %10 %11%12%13 %14 %15 | %16 %17 %18 %19%20 %21 %22 "
                                  "%23 %24 %25%26 %27")
                       .arg(int(e.kind))
                       .arg(e.content)
                       .arg(e.x)
                       .arg(e.y)
                       .arg(e.width)
                       .arg(e.height)
                       .arg(e.x2)
                       .arg(e.y2)
                       .arg(s.family)
                       .arg(s.points)
                       .arg(s.bold)
                       .arg(s.italic)
                       .arg(s.underline)
                       .arg(s.colour.name())
                       .arg(int(s.align))
                       .arg(e.format)
                       .arg(e.blankZero)
                       .arg(e.printWhen)
                       .arg(e.stretch)
                       .arg(e.floats)
                       .arg(e.pen)
                       .arg(e.fill.isValid() ? e.fill.name() : QString())
                       .arg(e.radius)
                       .arg(e.id)
                       .arg(e.humanReadable)
                       .arg(e.checkDigit)
                       .arg(e.fromField);
        }
    }
    return out.join(u'\n');
}

TEST(LayoutWriter, TheDossiersLayoutsComeBackTheSame)
{
    for (const QString& name : {QStringLiteral("invoice.rep"), QStringLiteral("header.rep")}) {
        // Puts the layout's name in each failure inside the loop.
        SCOPED_TRACE(name.toStdString());
        const Layout original = loadLayout(QDir(reportsDir()).filePath(name));
        const QString text = layoutText(original);
        // Needs the same directory as the original, as the text written still includes common.sty.
        const Layout again = parseLayout(text, name, reportsDir());
        EXPECT_EQ(describe(again), describe(original));
        // Writing a second time must give the same text, which also covers what describe leaves
        // out.
        EXPECT_EQ(layoutText(again), text);
        // The house style stays in the include.
        EXPECT_TRUE(text.contains(QStringLiteral("include \"common.sty\"")));
        // Styles and page size from the include must not be copied into the layout, where they
        // would stand in the way of later changes to the house style.
        EXPECT_FALSE(text.contains(QStringLiteral("style body")));
        EXPECT_FALSE(text.contains(QStringLiteral("page A4")));
    }
}

TEST(LayoutWriter, ChangedStylesQuotesAndAPageOfItsOwn)
{
    // The page and the style eigen come after the include, so they belong to this layout and have
    // to be written out, unlike those of common.sty.
    Layout l = parseLayout(QStringLiteral("report etiket\n"
                                          "include \"common.sty\"\n"
                                          "page 100x50 landscape margins 2 2 2 2\n"
                                          "style eigen like bold colour #aa0000\n"
                                          "band detail 40\n"
                                          "  text \"x\" at 0,0 size 10x4\n"),
                           QStringLiteral("etiket.rep"), reportsDir());
    // This reference points into the vector that the push_back calls below may move; it must not
    // be used after them.
    Element& e = l.bands[0].elements[0];
    // As the editor changes it: another style without its bold, quotes and a backslash in the text.
    e.styleName = QStringLiteral("eigen");
    // Takes over eigen, the style declared last, as setting the name alone leaves the element's
    // look as it was. The two changes after it make the element differ from its named style.
    e.style = l.styles.back().second;
    e.style.bold = false;
    e.style.italic = true;
    // Quotes and a backslash have to be escaped by the writer and restored by the reader; the
    // braces must come through unchanged.
    e.content = QStringLiteral("Zeg \"ja\" \\ {naam}");
    // A copy, since e may no longer be valid when the content is compared.
    const QString content = e.content;
    Element line;
    line.kind = ElementKind::Line;
    line.x = 1;
    line.y = 30;
    line.x2 = 40.25;
    line.y2 = 30;
    // The reader works out a line's width from its ends, 40.25 - 1 = 39.25, and describe compares
    // it, so it is set here to match.
    line.width = 39.25;
    line.pen = 0.5;
    line.style.colour = QColor(QStringLiteral("#1f3864"));
    l.bands[0].elements.push_back(line);
    // Differs from the line before it only in the mark, so if it is missing from the text, the
    // mark is the reason.
    Element header = line;
    header.fromHeader = true;
    l.bands[0].elements.push_back(header);

    const QString text = layoutText(l);
    EXPECT_TRUE(text.contains(QStringLiteral("page 100x50 landscape margins 2 2 2 2"))) << text.toStdString();
    // The base named after like is not repeated: what eigen took from it is written out as bold.
    EXPECT_TRUE(text.contains(QStringLiteral("style eigen bold colour #aa0000"))) << text.toStdString();
    // The element refers to its style by name and adds only the differences: regular undoes the
    // bold, italic is new.
    EXPECT_TRUE(text.contains(QStringLiteral("style eigen regular italic"))) << text.toStdString();
    const Layout again = parseLayout(text, QStringLiteral("etiket.rep"), reportsDir());
    ASSERT_EQ(again.bands[0].elements.size(), 2u); // the letterhead's element is not written
    EXPECT_EQ(again.bands[0].elements[0].content, content);
    // Drops the letterhead's line from the original too, so both sides hold the same two elements
    // for the comparison.
    l.bands[0].elements.pop_back();
    EXPECT_EQ(describe(again), describe(l));
}

} // namespace
