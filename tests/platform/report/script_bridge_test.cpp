/*
 * Runs small layouts through the report engine with expressions evaluated by the script language,
 * and compares the texts that land on the pages. A test fills a cursor, wraps it in a row source,
 * puts that in the run data, parses a layout from text and runs the engine on it. Row sources that
 * record the calls to readOnly show which fields the engine asks for and when it lifts that limit.
 * The run data and the engine hold pointers to the row source and the evaluator, so both must live
 * until the run is over.
 */
#include "platform/data/cursor.h"
#include "platform/report/engine.h"
#include "platform/report/layout_file.h"
#include "platform/report/script_bridge.h"
#include "support.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::report;
using orv::report::test::texts;

TEST(ScriptBridge, LayoutsEvaluateStoredExpressionsOverACursor)
{
    // The fields are added before the definition is moved into the cursor; after the move `def` is
    // null.
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("lijnen"));
    def->add(QStringLiteral("oms"), data::FieldType::Char, 20);
    def->add(QStringLiteral("aantal"), data::FieldType::Numeric, 8, 2);
    def->add(QStringLiteral("prijs"), data::FieldType::Numeric, 10, 2);
    data::Cursor cursor(std::move(def), QStringLiteral("lijnen"));
    const struct {
        const char* oms;
        const char* aantal;
        const char* prijs;
    } rows[] = {{"Bout", "10", "0.25"}, {"moer", "3", "1.10"}};
    for (const auto& r : rows) {
        cursor.append();
        cursor.setValue(QStringLiteral("oms"), QString::fromLatin1(r.oms));
        cursor.setValue(QStringLiteral("aantal"), Decimal::of(r.aantal));
        cursor.setValue(QStringLiteral("prijs"), Decimal::of(r.prijs));
    }
    // The appends leave the cursor at the second row. The expected texts begin with Bout, so the
    // run has to go to the first row itself.
    AreaRowSource source(cursor);
    RunData data;
    data.rows = &source;
    data.alias = QStringLiteral("lijnen");
    data.values.insert(QStringLiteral("klant"), Value(QStringLiteral("Bakker")));
    // The callback supplies routines by name. An empty result says that it does not know the name
    // or that number of arguments; here it answers just `dubbel` with one argument.
    ScriptEvaluator evaluator([](const QString& name, std::span<const Value> args) -> std::optional<Value> {
        if (name == QLatin1String("dubbel") && args.size() == 1)
            return Value(args[0].number() * 2);
        return std::nullopt;
    });
    Engine engine(&evaluator);
    // For the first row 10 * 0.25 gives 2.50, which the format "0.00" shows with a decimal comma
    // as "2,50", and dubbel(10) gives "20". The second row gives 3 * 1.10 = "3,30" and "6". The
    // names appear both bare and behind the alias, and `klant` comes from the values of the run
    // data.
    const Layout layout = parseLayout(R"L(
page A4 margins 10 10 10 10
band detail 6
  field UPPER(oms) at 0,0 size 30x5
  field "ROUND(aantal * prijs, 2)" at 40,0 size 20x5 format "0.00"
  field dubbel(lijnen.aantal) at 70,0 size 20x5 format "0"
band summary 6
  field "'Klant: ' + klant" at 0,0 size 60x5
)L",
                                      QStringLiteral("bridge.rep"), {});
    Document doc;
    engine.run(layout, data, doc);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(texts(doc.pages[0]), QStringList({"BOUT", "2,50", "20", "MOER", "3,30", "6", "Klant: Bakker"}));

    // Parsing stands outside the try block, so the layout must load although its expression is
    // incomplete. The error has to come from the run, and its message must name the layout file.
    const Layout broken
        = parseLayout("band detail 6\n  field \"aantal *\" at 0,0 size 30x5\n", QStringLiteral("kapot.rep"), {});
    try {
        Document d2;
        engine.run(broken, data, d2);
        FAIL() << "a broken expression must be refused";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("kapot.rep"))) << e.message().toStdString();
    }
}

// The key changes at the third row, so the footer of Aerts is printed when the next group is
// already known, and it must still show Gent and not Brugge. The summary comes after the last row
// and shows Baert.
TEST(ScriptBridge, FootersAndTheSummaryReadTheLastRowOfTheirGroupAlsoThroughEvaluate)
{
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("regels"));
    def->add(QStringLiteral("klant"), data::FieldType::Char, 20);
    def->add(QStringLiteral("plaats"), data::FieldType::Char, 20);
    def->add(QStringLiteral("n"), data::FieldType::Numeric, 4);
    data::Cursor cursor(std::move(def), QStringLiteral("regels"));
    const struct {
        const char* klant;
        const char* plaats;
        int n;
    } rows[] = {{"Aerts", "Gent", 1}, {"Aerts", "Gent", 2}, {"Baert", "Brugge", 3}};
    for (const auto& r : rows) {
        cursor.append();
        cursor.setValue(QStringLiteral("klant"), QString::fromLatin1(r.klant));
        cursor.setValue(QStringLiteral("plaats"), QString::fromLatin1(r.plaats));
        cursor.setValue(QStringLiteral("n"), Decimal(r.n));
    }
    AreaRowSource source(cursor);
    RunData data;
    data.rows = &source;
    data.alias = QStringLiteral("regels");
    // No callback is given: the expressions use names and built-in functions alone.
    ScriptEvaluator evaluator;
    Engine engine(&evaluator);
    // The detail reads neither field the footers show: what a footer shows of the row before is kept for it.
    const struct {
        const char* footer;
        const char* summary;
        QStringList shown;
    } cases[] = {
        {"\"klant + ' in ' + plaats\"",
         "\"'laatste ' + regels.klant\"",
         {"1", "2", "Aerts in Gent", "3", "Baert in Brugge", "laatste Baert"}},
        {"\"EVALUATE('plaats')\"", "\"TYPE('klant') + EVAL('klant')\"", {"1", "2", "Gent", "3", "Brugge", "CBaert"}},
    };
    // In the second case the field names stand inside texts, so they come to light only when the
    // text is evaluated. TYPE('klant') gives "C" for a character field, which together with the
    // last customer makes "CBaert".
    for (const auto& c : cases) {
        // The expressions bring their own double quotes, as they contain blanks or quotes. The
        // call to arg with two texts fills both places in one pass, so a percent sign in the first
        // text could not be taken for the second place.
        const Layout layout = parseLayout(QStringLiteral("group klant key klant\n"
                                                         "band detail 6\n  field n at 0,0 size 20x5 format \"0\"\n"
                                                         "band groupfooter klant 6\n  field %1 at 0,0 size 80x5\n"
                                                         "band summary 6\n  field %2 at 0,0 size 80x5\n")
                                              .arg(QString::fromLatin1(c.footer), QString::fromLatin1(c.summary)),
                                          QStringLiteral("groepen.rep"), {});
        Document doc;
        engine.run(layout, data, doc);
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(texts(doc.pages[0]), c.shown) << c.footer;
    }
}

// A layout whose expressions name every field they read has its cursor read only those; one that calls a
// routine, which may read the cursor itself, or evaluates a text as an expression, has it read them all.
// After the run the cursor reads every field again.
TEST(ScriptBridge, TheCursorReadsOnlyTheFieldsTheLayoutNames)
{
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("lijnen"));
    def->add(QStringLiteral("oms"), data::FieldType::Char, 20);
    def->add(QStringLiteral("aantal"), data::FieldType::Numeric, 8, 2);
    def->add(QStringLiteral("prijs"), data::FieldType::Numeric, 10, 2);
    data::Cursor cursor(std::move(def), QStringLiteral("lijnen"));
    // One row is enough, as the test is about which fields are read. `prijs` stays unset and no
    // case shows it.
    cursor.append();
    cursor.setValue(QStringLiteral("oms"), QStringLiteral("Bout"));
    cursor.setValue(QStringLiteral("aantal"), Decimal(4));

    class Recording : public AreaRowSource {
    public:
        using AreaRowSource::AreaRowSource;
        void readOnly(const std::optional<QSet<QString>>& names) override
        {
            // The request is noted and then passed on, so the cursor really is limited and the
            // texts on the page prove that the fields it still reads are sufficient.
            asked.push_back(names);
            AreaRowSource::readOnly(names);
        }
        std::vector<std::optional<QSet<QString>>> asked;
    };
    ScriptEvaluator evaluator([](const QString& name, std::span<const Value> args) -> std::optional<Value> {
        if (name == QLatin1String("dubbel") && args.size() == 1)
            return Value(args[0].number() * 2);
        return std::nullopt;
    });
    Engine engine(&evaluator);
    const struct {
        const char* detail;
        // An empty value stands for a layout that must leave the cursor alone, without a single
        // call to readOnly.
        std::optional<QSet<QString>> read;
        QString shown;
    } cases[] = {
        {"\"UPPER(oms) + ' ' + STR(tarief(1), 2)\"", QSet<QString> {"oms", "upper", "str", "aantal", "n"}, "BOUT  7"},
        {"\"oms + STR(dubbel(aantal), 2)\"", std::nullopt, "Bout 8"},
        {"\"EVALUATE('oms')\"", std::nullopt, "Bout"},
    };
    for (const auto& c : cases) {
        Recording source(cursor);
        RunData data;
        data.rows = &source;
        data.alias = QStringLiteral("lijnen");
        // tarief(1) is written like a call but reads the first element of this array, 7. It
        // therefore does not count as a routine that might read the cursor, and the first case
        // still gets a limited set. STR(7, 2) gives " 7", hence the two blanks in "BOUT  7".
        data.arrays.insert(QStringLiteral("tarief"), {Value(7)});
        // The variable sums `aantal`, so that field must be read even where the detail does not
        // name it, as in the first case.
        const Layout layout = parseLayout(QStringLiteral("variable n sum aantal\n"
                                                         "band detail 6\n  field %1 at 0,0 size 80x5\n")
                                              .arg(QString::fromLatin1(c.detail)),
                                          QStringLiteral("velden.rep"), {});
        Document doc;
        engine.run(layout, data, doc);
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(texts(doc.pages[0]), QStringList {c.shown}) << c.detail;
        if (!c.read) {
            EXPECT_TRUE(source.asked.empty()) << c.detail;
            continue;
        }
        // The first call sets the limit and the second lifts it. The size is asserted because the
        // lines below index both entries.
        ASSERT_EQ(source.asked.size(), 2u) << c.detail;
        ASSERT_TRUE(source.asked[0]);
        // The set can also hold names that are no fields of the cursor, such as functions and
        // report variables, so the checks look at the cursor's own fields.
        EXPECT_TRUE(source.asked[0]->contains(QSet<QString> {"oms", "aantal"})) << c.detail;
        EXPECT_FALSE(source.asked[0]->contains(QStringLiteral("prijs"))) << c.detail;
        EXPECT_FALSE(source.asked[1]) << c.detail;
    }
}

// Keeps the texts of the pages. It cannot fill in the number of pages after the last one, so that a run that
// shows that number counts the pages first.
namespace {
struct CountedFirst : PageSink {
    std::vector<QStringList> pages;
    // The texts are copied out at once; the page itself is not kept.
    void add(Page&& page) override { pages.push_back(texts(page)); }
    // Dropping the pages collected so far keeps a run that starts again from leaving them in the
    // list twice.
    void restart() override { pages.clear(); }
};
} // namespace

// A layout that prints the number of pages counts them first: that pass reads only what decides where the
// pages break (here the group's key), not what the bands of a fixed height show.
TEST(ScriptBridge, CountingThePagesReadsOnlyWhatDecidesTheBreaks)
{
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("lijnen"));
    def->add(QStringLiteral("groep"), data::FieldType::Char, 4);
    def->add(QStringLiteral("oms"), data::FieldType::Char, 20);
    def->add(QStringLiteral("aantal"), data::FieldType::Numeric, 8, 2);
    data::Cursor cursor(std::move(def), QStringLiteral("lijnen"));
    // The rows are in the order of the group key. With a new page for a new group, A, A, B gives
    // two pages.
    for (const char* g : {"A", "A", "B"}) {
        cursor.append();
        cursor.setValue(QStringLiteral("groep"), QString::fromLatin1(g));
        cursor.setValue(QStringLiteral("oms"), QStringLiteral("Bout"));
        cursor.setValue(QStringLiteral("aantal"), Decimal(2));
    }
    class Recording : public AreaRowSource {
    public:
        using AreaRowSource::AreaRowSource;
        // Unlike the recorder of the previous test this one does not pass the request on, so the
        // cursor keeps reading all its fields and just the requests are tested.
        void readOnly(const std::optional<QSet<QString>>& names) override { asked.push_back(names); }
        std::vector<std::optional<QSet<QString>>> asked;
    };
    ScriptEvaluator evaluator;
    Engine engine(&evaluator);
    const struct {
        const char* layout;
        // The names that the counting pass must ask for, apart from the page numbers. In the
        // second case `n` decides whether the footer prints, and `n` in turn needs `aantal`: group
        // A totals 4 and prints its footer, group B totals 2 and does not. `oms` joins them
        // because its text sets the height of the detail.
        QSet<QString> counting;
    } cases[] = {
        // The group's total shows in a footer of a fixed height: the pages are counted without it.
        {"group g key groep newpage\nvariable n sum aantal reset g\n"
         "band detail 6\n  field oms at 0,0 size 40x5\n"
         "band groupfooter g 6\n  field n at 0,0 size 20x5\n"
         "band pagefooter 6\n  text \"{_page}/{_pages}\" at 0,0 size 20x5\n",
         {"groep"}},
        // A detail that stretches, and a footer that prints by the total: what they read counts.
        {"group g key groep newpage\nvariable n sum aantal reset g\n"
         "band detail 6\n  field oms at 0,0 size 40x5 stretch\n"
         "band groupfooter g 6 when \"n > 3\"\n  field n at 0,0 size 20x5\n"
         "band pagefooter 6\n  text \"{_page}/{_pages}\" at 0,0 size 20x5\n",
         {"groep", "oms", "n", "aantal"}},
    };
    for (const auto& c : cases) {
        Recording source(cursor);
        RunData data;
        data.rows = &source;
        const Layout layout = parseLayout(QString::fromLatin1(c.layout), QStringLiteral("pagina.rep"), {});
        CountedFirst sink;
        engine.run(layout, data, sink);
        EXPECT_EQ(sink.pages.size(), 2u) << c.layout;
        // Three requests: one for counting the pages, one for printing them, and one without names
        // that lifts the limit.
        ASSERT_EQ(source.asked.size(), 3u) << c.layout;
        ASSERT_TRUE(source.asked[0] && source.asked[1]) << c.layout;
        // The page numbers come from the engine and not from the cursor, so they are taken out
        // before the sets are compared.
        const QSet<QString> counted = *source.asked[0] - QSet<QString> {"_page", "_pages"};
        EXPECT_EQ(counted, c.counting) << c.layout;
        // The printing pass does need what the bands show, also in the case where counting could
        // leave it out.
        EXPECT_TRUE(source.asked[1]->contains(QSet<QString> {"groep", "oms", "aantal", "n"})) << c.layout;
        EXPECT_FALSE(source.asked[2]) << c.layout;
    }

    // Breaks that read no field follow from the number of rows: the rows are not walked to count the pages.
    Recording source(cursor);
    RunData data;
    data.rows = &source;
    // Two details of 120 and the footer of 6 take 246 of the height, and a third detail would make
    // it 366. Three rows therefore give a page of two and a page of one.
    const Layout layout
        = parseLayout(QStringLiteral("band detail 120\n  field oms at 0,0 size 40x5\n"
                                     "band pagefooter 6\n  text \"{_page}/{_pages}\" at 0,0 size 20x5\n"),
                      QStringLiteral("rijen.rep"), {});
    CountedFirst sink;
    engine.run(layout, data, sink);
    ASSERT_EQ(sink.pages.size(), 2u);
    EXPECT_EQ(sink.pages[0], (QStringList {"Bout", "Bout", "1/2"}));
    EXPECT_EQ(sink.pages[1], (QStringList {"Bout", "2/2"}));
    // One request less than above: there is none for counting, just the one for printing and the
    // one that lifts the limit.
    ASSERT_EQ(source.asked.size(), 2u);
    // An empty optional is unequal to a set, so this comparison also fails when the first request
    // names nothing.
    EXPECT_EQ(source.asked[0], (QSet<QString> {"oms", "_page", "_pages"}));
    EXPECT_FALSE(source.asked[1]);
}

// A name reads what it always read, also once it is resolved for the run: a report variable before a field of
// the same name, a field before a value of the caller's, the last row's field in the summary, and the caller's
// value where the cursor has no row at all.
TEST(ScriptBridge, ANameReadsTheVariableTheFieldOrTheValueInThatOrder)
{
    // The layout and the engine serve both cases while the cursor is made anew, so what a name
    // resolved to in the first run must not linger in the second.
    const Layout layout
        = parseLayout(QStringLiteral("variable oms count\n"
                                     "band detail 6\n"
                                     "  field \"STR(oms, 1) + ' ' + lijnen.oms\" at 0,0 size 40x5\n"
                                     "  field prijs at 50,0 size 20x5 format \"0.00\"\n"
                                     "  field klant at 80,0 size 20x5\n"
                                     "band summary 6\n"
                                     "  field \"TRANSFORM(prijs) + '/' + STR(_row, 1)\" at 0,0 size 40x5\n"),
                      QStringLiteral("namen.rep"), {});
    ScriptEvaluator evaluator;
    Engine engine(&evaluator);
    // With rows, `oms` is the count, 1 and then 2, while `lijnen.oms` is the field. The summary
    // reads the price of the last row, which TRANSFORM writes with a point as "1.1", and `_row` is
    // 2. Without rows no detail prints, `prijs` falls back to the caller's "geen" and `_row` is 0,
    // hence "geen/0".
    const struct {
        std::vector<std::pair<const char*, const char*>> rows;
        QStringList shown;
    } cases[] = {
        {{{"Bout", "0.25"}, {"moer", "1.10"}}, {"1 Bout", "0,25", "Bakker", "2 moer", "1,10", "Bakker", "1.1/2"}},
        {{}, {"geen/0"}},
    };
    for (const auto& c : cases) {
        auto def = std::make_unique<data::CursorDef>(QStringLiteral("lijnen"));
        def->add(QStringLiteral("oms"), data::FieldType::Char, 20);
        def->add(QStringLiteral("prijs"), data::FieldType::Numeric, 10, 2);
        data::Cursor cursor(std::move(def), QStringLiteral("lijnen"));
        for (const auto& [oms, prijs] : c.rows) {
            cursor.append();
            cursor.setValue(QStringLiteral("oms"), QString::fromLatin1(oms));
            cursor.setValue(QStringLiteral("prijs"), Decimal::of(prijs));
        }
        AreaRowSource source(cursor);
        RunData data;
        data.rows = &source;
        data.alias = QStringLiteral("lijnen");
        data.values.insert(QStringLiteral("klant"), Value(QStringLiteral("Bakker")));
        // This has the name of a cursor field and must stay hidden as long as the cursor has a
        // row.
        data.values.insert(QStringLiteral("prijs"), Value(QStringLiteral("geen")));
        Document doc;
        engine.run(layout, data, doc);
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(texts(doc.pages[0]), c.shown);
    }
}
