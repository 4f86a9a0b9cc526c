/*
 * Checks that a field map survives a save and a load through a session, in list order and with all
 * the columns compared here, and that code search and the last-position proposal work on plain
 * values. The storage test runs once for each engine from engines(); the search test builds its
 * map in memory and needs no session.
 */
#include "claims.h"

#include "claims/fieldmap.h"
#include "schema/claims.h"

namespace orv::test {
namespace {

using claims::FieldMapRow;

class FieldMapTest : public ClaimsTest { };

TEST_P(FieldMapTest, SaveStoresTheListOrderAndKeepsWhatTheDialogDoesNotEdit)
{
    FieldMapRow plate = exported(QStringLiteral("A1"), QStringLiteral(".ds_vplaat"));
    plate.mldleeg = true;
    FieldMapRow broker = imported(QStringLiteral("B7"), 3, 10, 18, QStringLiteral(".ds_lrelatie"));
    broker.infrelatie = QStringLiteral("M");
    claims::saveFieldMap(*session, {plate, broker, exported(QStringLiteral("C2"), QStringLiteral(".ds_vmerk"))});

    // The last row dragged to the top.
    claims::FieldMap map = claims::loadFieldMap(*session);
    ASSERT_EQ(map.size(), 3U);
    // Makes the last row the first and moves the others down one place: A1, B7, C2 becomes C2, A1,
    // B7.
    std::rotate(map.begin(), map.end() - 1, map.end());
    claims::saveFieldMap(*session, map);

    map = claims::loadFieldMap(*session);
    ASSERT_EQ(map.size(), 3U);
    EXPECT_EQ(map[0].informnr.trimmed(), QStringLiteral("C2"));
    EXPECT_EQ(map[1].informnr.trimmed(), QStringLiteral("A1"));
    EXPECT_TRUE(map[1].mldleeg);
    EXPECT_EQ(map[2].infrelatie, QStringLiteral("M"));
    EXPECT_EQ(map[2].vanpos, 10);
    EXPECT_EQ(map[2].totpos, 18);
    // Deleted records are passed over, so the live rows alone must be numbered 1 to 3, without
    // gaps or duplicates after the reordering.
    std::vector<long long> order;
    for (const data::Record& r : rows(schema::informex))
        if (!r.deleted())
            order.push_back(r[schema::informex.if_volgorde].toInt());
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<long long> {1, 2, 3}));

    // An empty map clears what was stored; it is not taken as nothing to save.
    claims::saveFieldMap(*session, {});
    EXPECT_TRUE(claims::loadFieldMap(*session).empty());
}

TEST(FieldMapSearch, FindsTheLastRowOfACodeAndProposesTheLastPosition)
{
    const claims::FieldMap map {exported(QStringLiteral("12"), QStringLiteral(".a")),
                                exported(QStringLiteral("ZZ"), QStringLiteral(".b")),
                                exported(QStringLiteral("12"), QStringLiteral(".c"))};
    // Code 12 stands at 0 and 2, and the later row wins.
    EXPECT_EQ(claims::searchField(map, QStringLiteral("12")), 2);
    EXPECT_EQ(claims::searchField(map, QStringLiteral("ZZ")), 1);
    // "1" is only the start of "12", so it must not match.
    EXPECT_EQ(claims::searchField(map, QStringLiteral("1")), -1);
    EXPECT_EQ(claims::searchField(map, QString()), -1);

    // 12 + 6 - 1 = 17, as the first position counts too; a last position that is already filled
    // in, 30, is kept.
    EXPECT_EQ(claims::proposedLastPosition(12, 6, 0), 17);
    EXPECT_EQ(claims::proposedLastPosition(12, 6, 30), 30);
}

INSTANTIATE_TEST_SUITE_P(Engines, FieldMapTest, ::testing::ValuesIn(engines()));

} // namespace
} // namespace orv::test
