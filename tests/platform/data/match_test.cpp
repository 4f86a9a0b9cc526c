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

INSTANTIATE_TEST_SUITE_P(Engines, MatchTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
