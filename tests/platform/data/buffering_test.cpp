// Moving through a table-buffered area while rows have pending changes.
#include "fixture.h"

using namespace orv;
using namespace orv::data;
using orv::test::addKlant;
using orv::test::klant;

namespace {

class BufferingTest : public orv::test::EngineTest { };

// A stored row whose key is changed in the buffer keeps its place in the order until the commit, so that
// a scan that edits keys as it goes sees every row once.
TEST_P(BufferingTest, EditedKeyKeepsItsPlaceUntilCommit)
{
    for (const char* code : {"000010", "000020", "000030", "000040"})
        addKlant(*session, QString::fromLatin1(code), QStringLiteral("klant"));
    auto& k = session->select(klant());
    k.setOrder(klant().byCode);
    k.setBuffering(Buffering::Table);

    // At most ten rows, so that a scan that never ends fails instead.
    auto scan = [&](bool forward, const std::function<void()>& each = {}) {
        QStringList seen;
        for (forward ? k.goTop() : k.goBottom(); !k.eof() && !k.bof() && seen.size() < 10; k.skip(forward ? 1 : -1)) {
            seen << k[klant().code];
            if (each)
                each();
        }
        return seen.join(QLatin1Char(' ')).toStdString();
    };
    // Renumbers 0000x0 to 1000x0 on the way.
    EXPECT_EQ(scan(true, [&] { k.set(klant().code, QStringLiteral("1") + k[klant().code].mid(1)); }),
              "000010 000020 000030 000040");
    EXPECT_EQ(scan(false), "100040 100030 100020 100010");
    k.commit();
    EXPECT_EQ(scan(true), "100010 100020 100030 100040");
}

INSTANTIATE_TEST_SUITE_P(Engines, BufferingTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
