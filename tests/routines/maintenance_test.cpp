/*
 * Checks the two maintenance routines: bringing the structure of one DBF file in line with
 * another, and rebuilding tables whose long texts may be unreadable. The first part writes two
 * small files, synchronises them and reads the target back field by field and row by row. The
 * second part fills a customer table on each engine, runs the repair and compares both its report
 * and the stored rows. For SQLite it also damages a page of the database file, which requires the
 * connection to be closed first and opened again afterwards.
 */
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/fixture.h"
#include "platform/files/dbf.h"
#include "routines/maintenance.h"

#include <QFile>

using namespace orv;
using namespace orv::data;
using namespace orv::routines;
using orv::test::addKlant;
using orv::test::klant;

namespace {

// Width and decimals may be left out for types such as dates, memos and integers, where the caller
// has no size to choose.
dbf::Field field(const char* name, dbf::FieldType type, int width = 0, int decimals = 0)
{
    return dbf::Field {QString::fromLatin1(name), type, width, decimals};
}

TEST(SyncTables, AddsAndWidensFieldsWithoutCuttingAValue)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("bron.dbf"));
    const QString target = dir.filePath(QStringLiteral("doel.dbf"));
    using T = dbf::FieldType;
    // The source contributes its structure only; it has no rows.
    dbf::Writer(source,
                {field("CODE", T::Character, 10), field("NAAM", T::Character, 40), field("BEDRAG", T::Numeric, 12, 2),
                 field("DATUM", T::Date), field("OPM", T::Memo), field("TELLER", T::Integer)})
        .close();
    {
        // The writer is closed inside this block, so the target is complete on disk before
        // SyncTables opens it.
        dbf::Writer w(target,
                      {field("CODE", T::Character, 6), field("NAAM", T::Character, 60),
                       field("BEDRAG", T::Numeric, 10, 3), field("DATUM", T::Character, 8)});
        // Both values sit near the limits: 55 characters would be cut at the source's width of 40,
        // and 123456.789 needs all six integer digits and three decimals of the target.
        w.append({Value("A1"), Value(QString(55, QLatin1Char('n'))), Value(Decimal::of("123456.789")), Value("x")});
        // The last argument writes the row with its deletion mark, which has to survive the
        // rebuild.
        w.append({Value("B2"), Value("weg"), Value(Decimal::of("-1.5")), Value("")}, true);
        w.close();
    }

    SyncTables(target, source);

    dbf::Reader r(target);
    struct Want {
        const char* name;
        T type;
        int width, decimals;
    };
    // Existing fields keep their place and new ones follow. BEDRAG combines both definitions: 12,2
    // leaves nine integer digits beside the point, 10,3 has three decimals, and 9 + 1 + 3 gives
    // width 13.
    const Want want[] {
        {"CODE", T::Character, 10, 0}, // widened
        {"NAAM", T::Character, 60, 0}, // never narrowed
        {"BEDRAG", T::Numeric, 13, 3}, // the integer digits of one, the decimals of the other
        {"DATUM", T::Character, 8, 0}, // another type stays
        {"OPM", T::Memo, 10, 0}, // added; integer fields are not
    };
    // This has to stop the test on a mismatch, because the loop below indexes both lists by the
    // same position.
    ASSERT_EQ(r.fields().size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(r.fields()[i].name, QString::fromLatin1(want[i].name));
        EXPECT_EQ(r.fields()[i].type, want[i].type);
        EXPECT_EQ(r.fields()[i].width, want[i].width);
        EXPECT_EQ(r.fields()[i].decimals, want[i].decimals);
    }
    ASSERT_EQ(r.recordCount(), 2);
    const dbf::Record first = r.record(0);
    EXPECT_EQ(first.values[1].text(), QString(55, QLatin1Char('n')));
    EXPECT_EQ(first.values[2].number(), Decimal::of("123456.789"));
    // The added memo field is empty in rows that existed before it.
    EXPECT_TRUE(first.values[4].text().isEmpty());
    EXPECT_TRUE(r.record(1).deleted);
    EXPECT_EQ(r.record(1).values[2].number(), Decimal::of("-1.5"));

    // A missing destination is made with the source's fields.
    const QString fresh = dir.filePath(QStringLiteral("nieuw.dbf"));
    // All six source fields arrive here, including the integer TELLER that was left out when the
    // target already existed.
    SyncTables(fresh, source);
    EXPECT_EQ(dbf::Reader(fresh).fields().size(), 6u);
    EXPECT_EQ(dbf::Reader(fresh).recordCount(), 0);
}

// Four customers cover the cases the repair must tell apart: a short text, a long one, a deleted
// row and another short text after it.
class MemoRepairTest : public orv::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(reportDir.isValid());
        auto& k = session->select(klant());
        addKlant(*session, "000010", "Bakker");
        // This writes to the row just added, so it depends on addKlant leaving that row current.
        k.set(klant().memo_, QStringLiteral("kort"));
        addKlant(*session, "000020", "Colruyt");
        // The text has to fill at least one whole page with Z, because the damage test finds its
        // page that way.
        k.set(klant().memo_, QString(20000, QLatin1Char('Z'))); // longer than a page
        addKlant(*session, "000030", "Delhaize");
        k.remove();
        addKlant(*session, "000040", "Spar");
        k.set(klant().memo_, QStringLiteral("ook kort"));
    }
    // Runs the repair with recording callbacks and returns the report decoded from code page 1252.
    // The path handed to the second callback must be the one returned.
    QString runRepair()
    {
        QStringList shown;
        QString opened;
        const QString path = DatabaseMemoRepair(
            *db, reportDir.path(), [&](const QString& t) { shown << t; }, [&](const QString& f) { opened = f; });
        EXPECT_EQ(shown, QStringList {klant().name()}); // the order table has no long texts
        EXPECT_EQ(opened, path);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return text::fromCp1252(f.readAll());
    }
    // Reads through a connection of its own, so it sees what is stored and not what the fixture's
    // session holds. A row reads as number, deletion mark and text length, so the first is "1 0
    // 4".
    QStringList rows()
    {
        DataSession s(openDb());
        // Without this the deleted third row would be missing from the comparison.
        s.setShowDeleted(true);
        auto& k = s.select(klant());
        QStringList out;
        for (k.goTop(); !k.eof(); k.skip())
            out << QStringLiteral("%1 %2 %3").arg(k.recno()).arg(k.isDeleted()).arg(k[klant().memo_].size());
        return out;
    }
    QTemporaryDir reportDir;
};

TEST_P(MemoRepairTest, ReadableTablesStayAsTheyAreAndAreReported)
{
    const QStringList before = rows();
    EXPECT_EQ(runRepair(), QStringLiteral("TST_KLANT  -> 4 Copie ok ; 0 Recover zonder memo ; 0 Geen revover\r\n"));
    EXPECT_EQ(rows(), before); // deleted rows stay, with their mark and number
}

TEST_P(MemoRepairTest, ADamagedLongTextIsCountedAndAFailedRebuildLeavesTheTable)
{
    // The steps below edit the bytes of an SQLite file and have no meaning for another engine.
    if (GetParam() != "sqlite")
        GTEST_SKIP() << "damages the database file itself";
    // The session works on the database, so it goes first; the file must not be open while its
    // bytes are changed.
    session.reset();
    db.reset();
    // Break the chain of pages that holds the long text of the second row.
    const QString file = target().mid(QStringLiteral("sqlite:").size());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The SQLite header stores the page size as two bytes at offset 16, high byte first: 0x10 0x00
    // is 4096. The casts keep bytes above 0x7f from turning negative.
    const int pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    bool damaged = false;
    // An overflow page starts with the four-byte number of the next page, followed by text. A page
    // with nothing but Z after those four bytes is therefore a full link in the chain of the long
    // text.
    for (qsizetype at = 0; at + pageSize <= bytes.size() && !damaged; at += pageSize)
        if (bytes.mid(at + 4, pageSize - 4).count('Z') == pageSize - 4) {
            // The next page now lies far beyond the end of the file, so reading the text fails.
            // The explicit length keeps the two zero bytes in the array.
            bytes.replace(at, 4, QByteArray("\x7f\xff\x00\x00", 4));
            damaged = true;
        }
    ASSERT_TRUE(damaged);
    // Reading left the position at the end; the bytes have the same length and are written back
    // over the old ones.
    f.seek(0);
    f.write(bytes);
    f.close();
    db = openDb();

    const QString report = runRepair();
    EXPECT_TRUE(report.startsWith(
        QStringLiteral("TST_KLANT  -> 3 Copie ok ; 1 Recover zonder memo ; 0 Geen revover ; niet hersteld: ")))
        << report.toStdString();
    // The engine refuses to rewrite the damaged row: nothing of the table was changed.
    EXPECT_EQ(db->readRow(klant(), 1)->value(klant().memo_.index).text(), QStringLiteral("kort"));
    EXPECT_THROW(db->readRow(klant(), 2), Error);
    // The deletion mark of the third row is still there as well.
    EXPECT_TRUE(db->readRow(klant(), 3)->deleted());
}

INSTANTIATE_TEST_SUITE_P(Engines, MemoRepairTest, ::testing::ValuesIn(orv::test::engines()),
                         [](const auto& info) { return info.param; });

} // namespace
