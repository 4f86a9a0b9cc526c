// Reading layout files: a broken layout names itself, the line and the element, and never crashes.
#include "platform/base/error.h"
#include "platform/report/engine.h"
#include "platform/report/layout_file.h"
#include "support.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::report;
using namespace orv::report::test;

namespace {

// Parses text under the name broken.rep and hands back the message of the Error it raises. A text
// that parses without error gives an empty string, so a caller looking for a message in it fails
// instead of passing by accident. The kind is checked with EXPECT, so a wrong kind is reported and
// the message is still returned.
QString parseError(const QString& text)
{
    try {
        parseLayout(text, "broken.rep", reportsDir());
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Syntax) << e.message().toStdString();
        return e.message();
    }
    return {};
}

// Parses the text, runs it and returns the message of the Error the run raises, or an empty string
// if there is none. Parsing stands outside the try: a layout that is refused while reading lets
// its exception escape and fails the test, so the message returned is one from the run.
QString runError(const QString& text, ErrorKind expected)
{
    const Layout layout = parseLayout(text, "broken.rep", reportsDir());
    // One row with the single column amount, so any other field name, such as amont or name in the
    // tests below, is unknown to the engine.
    MemoryRowSource rows({"amount"}, {{Value(1)}});
    RunData data;
    // Only the address is handed over; rows has to stay alive until the run is over.
    data.rows = &rows;
    Document doc;
    try {
        Engine().run(layout, data, doc);
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), expected) << e.message().toStdString();
        return e.message();
    }
    return {};
}

} // namespace

TEST(LayoutFile, ErrorsNameLayoutLineAndElement)
{
    // Lines count from 1 and blank ones count too: the unclosed text after "band detail 5" and an
    // empty line is on regel 3. Most messages here are only a part of the whole, so they are
    // looked for with contains. In the case with a field at 0,4 of 20x4, the field ends at 4 + 4 =
    // 8 mm, past the band's 5.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"band detail 5\n  field amount at 0,0 size 20x4 colr #ff0000",
         "broken.rep, regel 2, field amount: onbekend kenmerk 'colr'"},
        {"field amount at 0,0 size 20x4", "broken.rep, regel 1, field amount: een element staat in een band"},
        {"band detail 5\n\n  text \"Totaal at 0,0 size 20x4",
         "broken.rep, regel 3, text: aanhalingsteken niet gesloten"},
        {"band detail 5\n  field amount at 0,4 size 20x4", "regel 2, field amount: valt buiten de band (hoogte 5 mm)"},
        {"band detail 5\n  field amount at 0,x size 20x4", "regel 2, field amount: '0,x' is geen positie"},
        {"band detail 5\n  box at 0,0", "regel 2, box: afmeting ontbreekt"},
        {"band detail 5\n  line at 0,0 to 400,0", "regel 2, line: valt buiten de pagina"},
        {"band detail 5\n  field amount at 0,0 size 20x4 style missing", "field amount: stijl 'missing' bestaat niet"},
        {"band groupfooter customer 5", "regel 1, band groupfooter customer: groep 'customer' is niet gedeclareerd"},
        {"band detial 5", "regel 1, band detial: onbekende band 'detial'"},
        {"band detail 5\nband detail 6", "regel 2, band detail: deze band bestaat al (regel 1)"},
        {"variable total sum amount reset customer", "regel 1, variable total: groep 'customer' bestaat niet"},
        {"variable total total amount", "variable total: berekening 'total' bestaat niet"},
        {"include \"nowhere.sty\"", "regel 1: ingesloten bestand nowhere.sty is niet te lezen"},
        {"page B7", "regel 1: onbekend papierformaat 'B7'"},
        {"colour #000000", "regel 1: onbekende opdracht 'colour'"},
    };
    // The second parse in the failure text runs only when the check fails, to show what came
    // instead.
    for (const auto& c : cases)
        EXPECT_TRUE(parseError(QString::fromUtf8(c.text)).contains(QString::fromUtf8(c.message)))
            << c.text << "\n -> " << parseError(QString::fromUtf8(c.text)).toStdString();
}

// These layouts read without error; what is wrong shows only when the engine evaluates an
// expression, looks up a picture or encodes a value. The message must still lead back to the line
// and element in the layout.
TEST(LayoutFile, ExpressionAndPictureErrorsNameTheElement)
{
    // Only the start is compared, up to the colon after the element; the wording of the expression
    // error itself is left open.
    EXPECT_TRUE(runError("band detail 5\n  field \"amount *\" at 0,0 size 20x4", ErrorKind::Syntax)
                    .startsWith("broken.rep, regel 2, field amount *: "));
    EXPECT_TRUE(runError("band detail 5\n  text \"Totaal {amount\" at 0,0 size 20x4", ErrorKind::Syntax)
                    .contains("regel 2, text Totaal {amount: '{' zonder '}'"));
    // Here the whole message is compared, so nothing may come before the file name or after the
    // unknown name.
    EXPECT_EQ(runError("band detail 5\n  field amont at 0,0 size 20x4", ErrorKind::Missing),
              "broken.rep, regel 2, field amont: onbekende naam amont");
    EXPECT_TRUE(runError("band detail 5\n  picture \"none.png\" at 0,0 size 20x4", ErrorKind::Missing)
                    .contains("regel 2, picture none.png: afbeelding niet gevonden"));
    EXPECT_TRUE(runError("variable t sum name\nband detail 5\n  field t at 0,0 size 20x4", ErrorKind::Missing)
                    .contains("regel 1, variable t"));
    // The content is an expression, so the inner single quotes make a_b a text value and not a
    // column name. Code 39 has no underscore; the error is Invalid because the value cannot be
    // encoded, though the layout itself is well formed.
    EXPECT_TRUE(runError("band detail 15\n  code39 \"'a_b'\" at 0,0 size 60x10", ErrorKind::Invalid)
                    .contains("regel 2, code39 'a_b': teken '_' kan niet in een Code 39-streepjescode"));
}

TEST(LayoutFile, HouseStyleAndSettingsComeThrough)
{
    const Layout l = loadLayout(reportsDir() + "/invoice.rep");
    EXPECT_EQ(l.page.left, 18);
    EXPECT_EQ(l.page.paper, "A4");
    // ASSERT, because the next lines dereference the band.
    ASSERT_NE(l.band(BandKind::Detail), nullptr);
    // Takes the last element of the detail band, so an element added after it in invoice.rep
    // changes what is checked here.
    const Element& amount = l.band(BandKind::Detail)->elements.back();
    EXPECT_EQ(amount.style.align, Align::Right);
    EXPECT_EQ(amount.format, "#,##0.00");
    EXPECT_EQ(l.band(BandKind::GroupFooter, "vat")->elements.back().style.bold, true);

    // An empty directory is enough, as this text includes no other file.
    const Layout labels = parseLayout("labels address\npage 100x60 landscape margins 2 2 2 2\ncolumns 2 gap 3\n"
                                      "printer tray 4 copies 2 name \"Etiketten\"",
                                      "address.lab", {});
    EXPECT_TRUE(labels.labels);
    // Landscape swaps the sides: 100x60 becomes a page 60 wide.
    EXPECT_EQ(labels.page.pageWidth(), 60);
    EXPECT_EQ(labels.page.columns, 2);
    EXPECT_EQ(labels.page.tray, 4);
    EXPECT_EQ(labels.page.printer, "Etiketten");
}

TEST(LayoutFile, LetterheadMergeReplacesElementsOfTheSameId)
{
    // Only the logo carries an id that the letterhead has too; the other text has none and must
    // survive the merge.
    const Layout document = parseLayout("band title 20\n  text \"Oud logo\" at 0,0 size 30x5 id logo\n"
                                        "  text \"Eigen\" at 0,10 size 30x5\nband detail 5",
                                        "doc.rep", {});
    const Layout header = parseLayout("band title 30\n  text \"Nieuw logo\" at 0,0 size 30x5 id logo\n"
                                      "band pagefooter 8\n  text \"Voet\" at 0,0 size 30x5",
                                      "header.rep", {});
    // The old logo goes, the document's remaining elements keep their place and the letterhead's
    // follow them: Eigen, then Nieuw logo.
    const Layout merged = mergeHeader(document, header);
    const Band* title = merged.band(BandKind::Title);
    ASSERT_EQ(title->elements.size(), 2u);
    EXPECT_EQ(title->elements[0].content, "Eigen");
    EXPECT_EQ(title->elements[1].content, "Nieuw logo");
    // The mark tells the letterhead's elements from the document's own; layoutText leaves marked
    // elements out.
    EXPECT_TRUE(title->elements[1].fromHeader);
    // The title was 20 high in the document and 30 in the letterhead; the merged band has room for
    // the letterhead's.
    EXPECT_EQ(title->height, 30);
    // The document has no page footer, so the merge must add the whole band.
    ASSERT_NE(merged.band(BandKind::PageFooter), nullptr);
    // Merging twice gives the letterhead once.
    EXPECT_EQ(mergeHeader(merged, header).band(BandKind::Title)->elements.size(), 2u);
}

TEST(LayoutFile, EveryLayoutReadsAndEveryLetterheadPrintsTheFirm)
{
    // The list comes from the directory, so a new .rep file is tested without a change here.
    const QStringList files = QDir(reportsDir()).entryList({QStringLiteral("*.rep")}, QDir::Files);
    // Without a minimum, a wrong or empty directory would let the loop below pass with nothing
    // read.
    EXPECT_GE(files.size(), 5);
    for (const QString& f : files)
        EXPECT_NO_THROW(loadLayout(reportsDir() + u'/' + f)) << f.toStdString();
    // rows owns the invoice lines and data is built on its bare pointer, so rows must outlive
    // every run below.
    auto rows = invoiceLines(3);
    const RunData data = invoiceData(rows.get());
    for (const char* letterhead : {"header", "header2", "headlst"}) {
        // A new document for each letterhead, so the first page is the one this run made.
        Document doc;
        Engine().run(mergeHeader(loadLayout(reportsDir() + "/invoice.rep"),
                                 loadLayout(reportsDir() + u'/' + QLatin1String(letterhead) + ".rep")),
                     data, doc);
        // Stops the test before front() is called on an empty list.
        ASSERT_FALSE(doc.pages.empty());
        EXPECT_TRUE(joined(doc.pages.front()).contains("Orvanda Demo BV")) << letterhead;
    }
}
