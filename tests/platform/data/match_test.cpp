/*
 * Checks that matches() and contains() treat the special characters of a search value alike on
 * each engine. Both tests store a few rows, run one query per case and compare the codes found
 * with the expected list. The names hold quotes, percent signs and underscores, which mean
 * something in SQL text or in LIKE patterns, so a value passed on as it is would find too many
 * rows or too few.
 */
#include "fixture.h"

#include "platform/data/cursor.h"
#include "platform/data/query.h"

using namespace orv;
using namespace orv::data;
using orv::test::addKlant;
using orv::test::klant;

namespace {

class MatchTest : public orv::test::EngineTest { };

// A pattern is a parameter: "*" and "?" are its only wildcards, the engine's own stand for themselves.
TEST_P(MatchTest, PatternsMatchWithTheirOwnWildcardsOnly)
{
    addKlant(*session, "000001", "Café 'O' 100%");
    addKlant(*session, "000002", "Bakker_Jan");
    addKlant(*session, "000003", "bakkerij Maes");
    addKlant(*session, "000004", "Slager!");
    const struct {
        const char* pattern;
        QStringList codes;
    } cases[] = {
        {"*BAKKER*", {"000002", "000003"}},
        {"*CAFÉ*", {"000001"}},
        {"*'O'*", {"000001"}},
        {"*100%*", {"000001"}},
        {"*0%*", {"000001"}},
        {"*R_*", {"000002"}},
        {"*R?J*", {"000002", "000003"}},
        {"*!*", {"000004"}},
        {"BAKKER", {}},
        {"%", {}},
        {"*", {"000001", "000002", "000003", "000004"}},
    };
    // A pattern covers the whole name: BAKKER without stars finds nothing, though two names begin
    // with it. The column is upper-cased and the pattern is not, so the cases are written in
    // capitals. *R?J* finds both BAKKER_JAN and BAKKERIJ MAES, *R_* just the first.
    for (const auto& c : cases) {
        Query q(*db);
        auto k = q.from(klant());
        q.where(matches(k.col(klant().naam).upperCased(), Value(QString::fromUtf8(c.pattern))));
        q.select(k.col(klant().code));
        auto rows = q.run(QStringLiteral("m"));
        QStringList codes;
        for (rows->goTop(); !rows->eof(); rows->skip())
            codes << rows->value(0).text();
        EXPECT_EQ(codes, c.codes) << c.pattern;
    }
}

// Containing is a plain substring in its letter case: no character of the value is a wildcard.
TEST_P(MatchTest, ContainingTakesTheValueAsItStands)
{
    addKlant(*session, "000001", "00000101;00000102;");
    addKlant(*session, "000002", "KB 0001;");
    addKlant(*session, "000003", "kb 0001_A%;");
    const struct {
        const char* value;
        QStringList codes;
    } cases[] = {
        {"00000102", {"000001"}}, {"b 0001", {"000003"}}, {"KB 0001", {"000002"}}, {"1_A%", {"000003"}},
        {"1_", {"000003"}},       {"%", {"000003"}},      {"_", {"000003"}},       {"*", {}},
        {"0000010?", {}},
    };
    // The column is not upper-cased here, so "b 0001" finds the row with kb and not the one with
    // KB.
    for (const auto& c : cases) {
        Query q(*db);
        auto k = q.from(klant());
        q.where(contains(k.col(klant().naam), Value(QString::fromUtf8(c.value))));
        q.select(k.col(klant().code));
        auto rows = q.run(QStringLiteral("m"));
        QStringList codes;
        for (rows->goTop(); !rows->eof(); rows->skip())
            codes << rows->value(0).text();
        EXPECT_EQ(codes, c.codes) << c.value;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MatchTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
