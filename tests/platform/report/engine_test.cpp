// The band engine over small cursors: groups and totals, pages, flowing text, labels, runs.
#include "platform/base/error.h"
#include "platform/report/engine.h"
#include "platform/report/layout_file.h"
#include "support.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::report;
using namespace orv::report::test;

namespace {

Document lay(const QString& text, RowSource* rows, RunData data = {}, const RunOptions& options = {})
{
    data.rows = rows;
    Document doc;
    Engine().run(parseLayout(text, "test.rep", reportsDir()), data, doc, options);
    return doc;
}

MemoryRowSource sales()
{
    MemoryRowSource rows({"region", "customer", "amount"});
    const struct {
        const char* region;
        const char* customer;
        const char* amount;
    } data[] = {
        {"Noord", "Aerts", "10.50"}, {"Noord", "Aerts", "4.50"}, {"Noord", "Baert", "7"},
        {"Zuid", "Claes", "1.25"},   {"Zuid", "Claes", "2"},     {"Zuid", "Dubois", "100"},
    };
    for (const auto& d : data)
        rows.append({Value(d.region), Value(d.customer), Value(Decimal::of(d.amount))});
    return rows;
}

// Items of a text that lie below the room the page footer leaves.
int overflowing(const Page& page, double footerTop)
{
    int n = 0;
    for (const auto& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item); t && t->origin.band != BandKind::PageFooter)
            n += t->box.bottom() > footerTop + 0.01;
    }
    return n;
}

} // namespace

TEST(Engine, NestedGroupsPrintHeadersFootersAndTotals)
{
    auto rows = sales();
    const Document doc = lay(R"(
group region key region
group customer key customer
variable per_customer sum amount reset customer
variable per_region sum amount reset region
variable lines count reset region
variable total sum amount
variable largest max amount
band title 6
  text "Verkopen" at 0,0 size 50x5
band groupheader region 6
  text "[{region}]" at 0,0 size 50x5
band groupheader customer 6
  field customer at 0,0 size 50x5
band detail 5
  field amount at 0,0 size 50x5 format "0.00"
band groupfooter customer 6
  text "{customer}: {per_customer|0.00}" at 0,0 size 80x5
band groupfooter region 6
  text "{region}: {per_region|0.00} in {lines} regels" at 0,0 size 80x5
band summary 6
  text "Totaal {total|#,##0.00}, grootste {largest|0.00}, laatste {customer}" at 0,0 size 120x5
)",
                             &rows);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(texts(doc.pages[0]).join(u'|'),
              "Verkopen|[Noord]|Aerts|10,50|4,50|Aerts: 15,00|Baert|7,00|Baert: 7,00|Noord: 22,00 in 3 regels|"
              "[Zuid]|Claes|1,25|2,00|Claes: 3,25|Dubois|100,00|Dubois: 100,00|Zuid: 103,25 in 3 regels|"
              "Totaal 125,25, grootste 100,00, laatste Dubois");
}

TEST(Engine, PagesBreakBeforeABandThatDoesNotFitAndCountPageTotals)
{
    MemoryRowSource rows({"n", "amount"});
    for (int i = 1; i <= 30; ++i)
        rows.append({Value(i), Value(i)});
    // A6: 148 mm high; 10 + 10 margins, 8 header, 12 footer leave 108 mm: 21 rows of 5 mm.
    const Document doc = lay(R"(
page A6 margins 10 10 10 10
variable page_total sum amount reset page
variable carried sum amount
band pageheader 8
  text "Kop" at 0,0 size 50x5
band detail 5
  field n at 0,0 size 20x5
band pagefooter 12
  text "Pagina {_page} van {_pages}" at 0,0 size 80x5
  text "Deze pagina {page_total}, over te dragen {carried}" at 0,5 size 80x5
)",
                             &rows);
    ASSERT_EQ(doc.pages.size(), 2u);
    const QStringList first = texts(doc.pages[0]);
    EXPECT_EQ(first.front(), "Kop");
    EXPECT_EQ(first[21], "21");
    EXPECT_EQ(first.mid(22), QStringList({"Pagina 1 van 2", "Deze pagina 231, over te dragen 231"}));
    EXPECT_EQ(texts(doc.pages[1]).mid(1, 1), QStringList {"22"});
    EXPECT_EQ(texts(doc.pages[1]).mid(10), QStringList({"Pagina 2 van 2", "Deze pagina 234, over te dragen 465"}));
    EXPECT_EQ(overflowing(doc.pages[0], 148 - 10 - 12), 0);
}

TEST(Engine, TextThatGrowsFlowsOverPagesAndPushesFloatingElements)
{
    QStringList words;
    for (int i = 1; i <= 400; ++i)
        words << QStringLiteral("woord%1").arg(i);
    MemoryRowSource rows({"code", "memo"}, {{Value("A"), Value::memo(words.join(u' '))}, {Value("B"), Value("kort")}});
    const Document doc = lay(R"(
page A6 margins 10 10 10 10
band detail 10
  field code at 0,0 size 10x5
  field memo at 12,0 size 70x5 stretch
  text "onder de tekst" at 12,5 size 70x5 float
  line at 11,0 to 11,10 stretch
band pagefooter 6
  text "p{_page}" at 0,0 size 20x5
)",
                             &rows);
    ASSERT_GE(doc.pages.size(), 3u);
    // Every word once, in order, then the next row's memo; nothing below the page footer's top.
    QStringList flowed;
    for (const auto& page : doc.pages) {
        EXPECT_EQ(overflowing(page, 148 - 10 - 6), 0);
        for (const auto& item : page.items) {
            if (const auto* t = std::get_if<TextItem>(&item); t && t->origin.element == 1)
                flowed << t->text.split(u' ');
        }
    }
    EXPECT_EQ(flowed.join(u' '), words.join(u' ') + " kort");
    // The floating text and the next row come after the last line of the memo.
    const QStringList last = texts(doc.pages.back());
    const auto under = last.indexOf("onder de tekst");
    ASSERT_GE(under, 0);
    EXPECT_TRUE(last[under - 1].endsWith("woord400"));
    EXPECT_EQ(last.mid(under + 1, 2), QStringList({"B", "kort"}));
    // The column line grew with the band and was cut at each page break.
    int lines = 0;
    for (const auto& item : doc.pages.front().items)
        lines += std::holds_alternative<LineItem>(item);
    EXPECT_EQ(lines, 1);
}

TEST(Engine, PrintWhenLastRecordCopyNumberNamedValuesArraysAndOtherTables)
{
    MemoryRowSource rows({"name", "vip"}, {{Value("Aerts"), Value(true)}, {Value("Baert"), Value(false)}});
    MemoryRowSource customer({"kl_naam"}, {{Value("Klant NV")}});
    RunData data;
    data.alias = "lines";
    data.values = {{"Title", Value("Lijst")}};
    data.arrays = {{"months", {Value("jan"), Value("feb")}}};
    data.tables = {{"klpx", &customer}};
    RunOptions options;
    options.copy = 2;
    const Document doc = lay(R"(
band title 5
  text "{title} {klpx.kl_naam} {months[2]} exemplaar {_copy}" at 0,0 size 100x5
band detail 5 when "lines.name"
  field name at 0,0 size 30x5
  text "VIP" at 40,0 size 10x5 when vip
  text "laatste van {_rows}" at 60,0 size 40x5 when _last
)",
                             &rows, data, options);
    EXPECT_EQ(texts(doc.pages[0]).join(u'|'), "Lijst Klant NV feb exemplaar 2|Aerts|VIP|Baert|laatste van 2");
}

TEST(Engine, LabelSheetsFillColumnsThenRows)
{
    MemoryRowSource rows({"name"});
    for (int i = 1; i <= 7; ++i)
        rows.append({Value(QStringLiteral("L%1").arg(i))});
    const Document doc = lay(R"(
labels address
page A4 margins 0 10 0 10
columns 3 gap 0
band detail 100
  field name at 5,5 size 60x5
)",
                             &rows);
    ASSERT_EQ(doc.pages.size(), 2u);
    std::vector<QPointF> at;
    for (const auto& page : doc.pages) {
        for (const auto& item : page.items)
            at.push_back(std::get<TextItem>(item).box.topLeft());
    }
    ASSERT_EQ(at.size(), 7u);
    EXPECT_EQ(at[0], QPointF(5, 15));
    EXPECT_EQ(at[1], QPointF(75, 15));
    EXPECT_EQ(at[2], QPointF(145, 15));
    EXPECT_EQ(at[3], QPointF(5, 115));
    EXPECT_EQ(at[6], QPointF(5, 15)); // a sheet holds two rows of three
}

TEST(Engine, RunsGoIntoOneDocumentAndAPageRangeKeepsItsPages)
{
    const QString layout = R"(
page A6 margins 10 10 10 10
band detail 60
  field n at 0,0 size 20x5
band pagefooter 6
  text "{_page}/{_pages}" at 0,0 size 20x5
)";
    MemoryRowSource rows({"n"}, {{Value(1)}, {Value(2)}, {Value(3)}, {Value(4)}});
    Document doc;
    RunData data;
    data.rows = &rows;
    Engine engine;
    const Layout l = parseLayout(layout, "test.rep", {});
    engine.run(l, data, doc);
    RunOptions range;
    range.firstPage = 2;
    engine.run(l, data, doc, range);
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(texts(doc.pages[1]), QStringList({"3", "4", "2/2"}));
    EXPECT_EQ(doc.pages[2].run, 1);
    EXPECT_EQ(texts(doc.pages[2]), QStringList({"3", "4", "2/2"}));

    RunOptions cancel;
    cancel.progress = [](int page) { return page < 1; };
    EXPECT_THROW(engine.run(l, data, doc, cancel), Error);
}

TEST(Engine, AnAmountThatDoesNotFitShowsStarsNotACutFigure)
{
    // The next amount of the same field fits again.
    MemoryRowSource rows({"amount"}, {{Value(Decimal::of("123456789.12"))}, {Value(Decimal::of("1.5"))}});
    const Document doc = lay("band detail 5\n  field amount at 0,0 size 8x5 format \"#,##0.00\"", &rows);
    EXPECT_EQ(texts(doc.pages[0]), QStringList({"***", "1,50"}));
}

TEST(Engine, GroupsStartPagesAndReprintTheirHeaderWhereTheyContinue)
{
    MemoryRowSource rows({"customer", "n"});
    for (int i = 1; i <= 30; ++i)
        rows.append({Value(i <= 28 ? "Aerts" : "Baert"), Value(i)});
    const Document doc = lay(R"(
page A6 margins 10 10 10 10
group customer key customer newpage
band groupheader customer 5 reprint
  field customer at 0,0 size 50x5
band detail 5
  field n at 0,0 size 20x5
band groupfooter customer 5
  text "einde {customer}" at 0,0 size 50x5
)",
                             &rows);
    ASSERT_EQ(doc.pages.size(), 3u);
    EXPECT_EQ(texts(doc.pages[0]).front(), "Aerts");
    EXPECT_EQ(texts(doc.pages[0]).size(), 25u); // 128 mm: the header and 24 rows of 5 mm
    EXPECT_EQ(texts(doc.pages[1]), QStringList({"Aerts", "25", "26", "27", "28", "einde Aerts"}));
    EXPECT_EQ(texts(doc.pages[2]), QStringList({"Baert", "29", "30", "einde Baert"}));
}

namespace {

// Keeps the texts of each page it is handed, and how often the run started again.
struct TextSink : PageSink {
    std::vector<QStringList> pages;
    int restarts = 0;
    void add(Page&& page) override { pages.push_back(texts(page)); }
    void restart() override
    {
        pages.clear();
        ++restarts;
    }
};

} // namespace

TEST(Engine, ASinkGetsEachPageOnceWithTheNumberOfPagesTheRunEndsWith)
{
    const QString footer = "band pagefooter 6\n  text \"{_page}/{_pages}\" at 0,0 size 20x5\n";
    const struct {
        const char* what;
        QString layout;
        int rows;
        QStringList last; // the texts of the last page
        int restarts;
    } cases[] = {
        // 122 mm between the margins and the footer: 24 rows a page.
        {"rows of one height",
         "band detail 5\n  field n at 0,0 size 20x5\n",
         30,
         {"25", "26", "27", "28", "29", "30", "2/2"},
         0},
        // A band higher than a page fills it and goes on on the next; the second starts under the first.
        {"bands higher than a page", "band detail 150\n  field n at 0,140 size 20x5\n", 2, {"2", "3/3"}, 0},
        // Only a run of more than one page ends with the summary, which takes a page of its own: the pages
        // are laid out again once the summary shows that the run takes two.
        {"a summary that depends on the pages",
         "band detail 110\n  field n at 0,0 size 20x5\nband summary 20 when _pages\n  text \"einde\" at 0,0 "
         "size 20x5\n",
         1,
         {"einde", "2/2"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryRowSource rows({"n"});
        for (int i = 1; i <= c.rows; ++i)
            rows.append({Value(i)});
        RunData data;
        data.rows = &rows;
        TextSink sink;
        Engine().run(parseLayout("page A6 margins 10 10 10 10\n" + c.layout + footer, "test.rep", {}), data, sink);
        ASSERT_FALSE(sink.pages.empty());
        EXPECT_EQ(sink.pages.back(), c.last);
        EXPECT_EQ(sink.restarts, c.restarts);
        for (std::size_t p = 0; p < sink.pages.size(); ++p)
            EXPECT_EQ(sink.pages[p].back(), QStringLiteral("%1/%2").arg(p + 1).arg(sink.pages.size()));
    }
}

// A layout that only shows the number of pages walks its rows once where the sink fills that number in after
// the last page; the pages show what a run that counts them first shows.
TEST(Engine, TheNumberOfPagesShownIsFilledInAfterOneWalk)
{
    struct Walked : MemoryRowSource {
        using MemoryRowSource::MemoryRowSource;
        int walks = 0;
        void first() override
        {
            ++walks;
            MemoryRowSource::first();
        }
    };
    const struct {
        const char* what;
        const char* footer;
        int walks;
    } cases[] = {
        {"the number in a text", "  text \"Pagina {_page} van {_PAGES}\" at 0,0 size 60x5 align right\n", 1},
        {"twice in one text, and in another",
         "  text \"{_pages}: {_page}/{_pages}\" at 0,0 size 40x5\n"
         "  text \"van {_pages}\" at 40,0 size 20x5\n",
         1},
        // Five figures would not fit on the line: the pages are counted first after all.
        {"a text too narrow for the number", "  text \"Pagina {_page} van {_pages}\" at 0,0 size 21x5\n", 3},
        {"the number as a field", "  field _pages at 0,0 size 20x5\n", 2},
        {"the number with a picture", "  text \"{_pages|9999}\" at 0,0 size 20x5\n", 2},
        {"a band printed by the number", "  text \"{_page}\" at 0,0 size 20x5 when _pages\n", 2},
        // The rows' own texts hold the character that stands for the number: it stays theirs.
        {"the mark in the data beside the number", "  text \"{s}/{_pages}\" at 0,0 size 40x5\n", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Layout layout
            = parseLayout(QStringLiteral("page A6 margins 10 10 10 10\nband detail 5\n  field n at 0,0 size 20x5\n"
                                         "  field s at 30,0 size 20x5\nband pagefooter 6\n")
                              + QString::fromLatin1(c.footer),
                          "test.rep", {});
        const auto rows = [] {
            Walked rows({"n", "s"});
            for (int i = 1; i <= 50; ++i)
                rows.append({Value(i), Value(QStringLiteral("x") + pagesMark)});
            return rows;
        };
        Walked once = rows();
        RunData data;
        data.rows = &once;
        Document doc;
        Engine().run(layout, data, doc);
        EXPECT_EQ(once.walks, c.walks);

        Walked counted = rows();
        data.rows = &counted;
        TextSink first;
        Engine().run(layout, data, first);
        EXPECT_EQ(counted.walks, 2);
        ASSERT_EQ(doc.pages.size(), first.pages.size());
        ASSERT_EQ(first.pages.size(), 3u);
        for (std::size_t p = 0; p < doc.pages.size(); ++p)
            EXPECT_EQ(texts(doc.pages[p]), first.pages[p]) << "page " << p + 1;
    }
}

TEST(Engine, ADetailBandPrintsTheSameWhetherItMayStretchOrNot)
{
    // The row that no longer fits its page shows the page number it was laid out with, on either band.
    const auto pages = [](const char* stretch) {
        MemoryRowSource rows({"n"});
        for (int i = 1; i <= 30; ++i)
            rows.append({Value(i)});
        const Document doc = lay(QStringLiteral("page A6 margins 10 10 10 10\nband detail 5\n"
                                                "  text \"{n}:{_page}\" at 0,0 size 20x5%1\n")
                                     .arg(stretch),
                                 &rows);
        std::vector<QStringList> out;
        for (const auto& page : doc.pages)
            out.push_back(texts(page));
        return out;
    };
    const auto stretching = pages(" stretch");
    ASSERT_EQ(stretching.size(), 2u);
    EXPECT_EQ(pages(""), stretching);
}
