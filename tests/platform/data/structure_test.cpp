/*
 * Structure updates are run against a real table on each engine. Two definitions share one table
 * name; a database opened with the first fills the table, and a second one, opened on the same
 * target with the other definition, compares and updates it. One test follows the values, deletion
 * marks and record numbers through the rebuild and a later pack, while the other has the update
 * fail on duplicate keys and checks that the rows remain.
 */
#include "fixture.h"

#include "platform/base/error.h"

using namespace orv;
using namespace orv::data;

namespace {

// The same table in an older and a newer version of the program.
struct ArtikelOld : TableDef {
    ArtikelOld() : TableDef("tst_artikel") { }
    TextField code = text("code", 10);
    TextField oms = text("oms", 20);
    NumField prijs = number("prijs", 8, 2);
    NumField voorraad = number("voorraad", 6, 0);
    Tag byCode = uniqueTag("code", {code});
};

struct ArtikelNew : TableDef {
    ArtikelNew() : TableDef("tst_artikel") { setOptional(extra); }
    TextField code = text("code", 10);
    TextField oms = text("oms", 40); // wider
    NumField prijs = number("prijs", 12, 5); // more digits and decimals
    NumField voorraad = number("voorraad", 10, 3);
    DateField sinds = date("sinds"); // new field
    TextField extra = text("extra", 10); // optional: may be missing in a dossier
    Tag byCode = uniqueTag("code", {code});
    Tag byOms = tag("oms", {upper(oms)}); // new tag
};

class StructureTest : public orv::test::EngineTest { };

TEST_P(StructureTest, OlderStructureIsBroughtUpToDateKeepingEveryValue)
{
    static const ArtikelOld oldDef;
    static const ArtikelNew newDef;
    Dictionary oldDict, newDict;
    oldDict.add(oldDef);
    newDict.add(newDef);

    {
        // The block ends the session and lets go of the old database before the same target is
        // opened with the newer dictionary.
        auto old = Database::open(target(), oldDict);
        old->updateAll();
        DataSession s(old);
        auto& a = s.select(oldDef);
        for (int i = 1; i <= 3; ++i) {
            Record r(oldDef);
            r.set(oldDef.code, QStringLiteral("A%1").arg(i));
            r.set(oldDef.oms, QStringLiteral("Artikel nummer %1 é").arg(i));
            r.set(oldDef.prijs, Decimal::of("12.34") * i);
            r.set(oldDef.voorraad, -7 * i);
            a.appendRecord(r);
        }
        // Removing only marks the record: number 2 must still turn up after the update, with its
        // deleted flag set.
        a.goTo(2);
        a.remove();
    }

    // Opening with the newer dictionary does not change the table by itself, so the report that
    // follows still lists sinds.
    auto db2 = Database::open(target(), newDict);
    StructureReport report = db2->checkStructure(newDef);
    EXPECT_FALSE(report.current());
    EXPECT_TRUE(report.changes.join(QLatin1Char('\n')).contains(QLatin1String("sinds")));

    // Before the update, the optional field that is missing reads as blank and is not written.
    {
        DataSession s(db2);
        s.setShowDeleted(true);
        EXPECT_FALSE(db2->hasColumn(newDef, newDef.extra.index));
    }

    db2->updateStructure(newDef);
    EXPECT_TRUE(db2->checkStructure(newDef).current());
    DataSession s(db2);
    s.setShowDeleted(true);
    auto& a = s.select(newDef);
    a.setOrder(newDef.byCode);
    QStringList seen;
    // The walk goes in code order and sees deleted records too. Record 2 shows the whole path: its
    // price 12.34 * 2 comes back as 24.68, its stock -7 * 2 as -14, then deleted flag 1 and number
    // 2.
    for (a.goTop(); !a.eof(); a.skip())
        seen << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(a[newDef.code], a[newDef.oms], a[newDef.prijs].toString(2), a[newDef.voorraad].toString())
                    .arg(a.isDeleted())
                    .arg(a.recno());
    EXPECT_EQ(seen,
              (QStringList {"A1|Artikel nummer 1 é|12.34|-7|0|1", "A2|Artikel nummer 2 é|24.68|-14|1|2",
                            "A3|Artikel nummer 3 é|37.02|-21|0|3"}));
    a.setOrder(newDef.byOms);
    // The tag's key is upper(oms), hence the capitals. The text is only the start of the stored
    // description, which goes on with " é", so the seek has to accept a leading part of the key.
    EXPECT_TRUE(a.seek(QStringLiteral("ARTIKEL NUMMER 3")));
    // A structure update lets go of the database's statements, those that the area keeps for its reads too.
    db2->updateStructure(newDef);
    EXPECT_TRUE(a.seek(QStringLiteral("ARTIKEL NUMMER 1")));
    EXPECT_EQ(a[newDef.code], u"A1");

    // Record numbers keep rising after the rebuild.
    Record r(newDef);
    r.set(newDef.code, QStringLiteral("A4"));
    // The smallest step of the new field: it needs all five decimals, where the old field had two.
    r.set(newDef.prijs, Decimal::of("0.00001"));
    a.appendRecord(r);
    EXPECT_EQ(a.recno(), 4);
    EXPECT_EQ(a[newDef.prijs], Decimal::of("0.00001"));

    // Four records exist by now and number 2 is marked deleted, so three remain. Deleted records
    // are shown here, which means the failed goTo(2) proves the record is gone and not just
    // hidden.
    db2->pack(newDef);
    s.setShowDeleted(true);
    EXPECT_EQ(a.count(), 3);
    EXPECT_FALSE(a.goTo(2));
    EXPECT_TRUE(db2->integrityCheck().isEmpty());
}

TEST_P(StructureTest, AUniqueTagOverDuplicatesFailsAndLeavesTheTableAsItWas)
{
    struct Loose : TableDef {
        Loose() : TableDef("tst_loose") { }
        TextField code = text("code", 4);
    };
    struct Strict : TableDef {
        Strict() : TableDef("tst_loose") { }
        TextField code = text("code", 4);
        Tag byCode = uniqueTag("code", {code});
    };
    static const Loose loose;
    static const Strict strict;
    Dictionary d1, d2;
    d1.add(loose);
    d2.add(strict);
    {
        auto db1 = Database::open(target(), d1);
        db1->updateAll();
        DataSession s(db1);
        Record r(loose);
        r.set(loose.code, QStringLiteral("X"));
        // Without a unique tag the same record can go in twice, which leaves two rows with code X
        // for the stricter definition to trip over.
        s.select(loose).appendRecord(r);
        s.select(loose).appendRecord(r);
    }
    auto db2 = Database::open(target(), d2);
    try {
        db2->updateStructure(strict);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::DuplicateKey);
        EXPECT_TRUE(e.message().contains(QLatin1String("code")));
    }
    // After the failed update the table must still differ from the strict definition and hold both
    // rows.
    EXPECT_FALSE(db2->checkStructure(strict).current());
    DataSession s(db2);
    EXPECT_EQ(s.select(strict).count(), 2);
}

// The parameter itself becomes the suffix of the test name, so engine names must be unique and
// made of characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Engines, StructureTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
