/*
 * Checks how document and record numbers are drawn from the series in nrpx. A series has one
 * master row with the last number used, and may have further rows for numbers that were given
 * back, which are drawn first. The tests change a series through the routines and then look at its
 * rows, from one session, from two connections and from eight processes at once. Document
 * numbering is tested on top of this, because it also has to step over numbers already in use. The
 * last test covers the text helpers for zero filling and reversed digits.
 */
#include "dossier.h"
#include "routines/numbering.h"
#include "schema/numbering.h"
#include "schema/sales.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>

using namespace orv;
using namespace orv::routines;
using schema::nrpx;

namespace {

class Numbering : public test::DossierTest {
protected:
    void SetUp() override
    {
        DossierTest::SetUp();
        dossier->create({&nrpx});
    }

    // The rows of a series as (master, number), in index order.
    std::vector<std::pair<bool, qint64>> rows(const QString& code)
    {
        std::vector<std::pair<bool, qint64>> out;
        // A separate alias keeps the look at the rows away from the areas under test; it is closed
        // again because one test counts the open aliases.
        auto& a = s().open(nrpx, QStringLiteral("kijk"));
        a.setOrder(nrpx.NrCod);
        // Both checks are needed: eof covers a series at the end of the index or a missing one,
        // and the code comparison stops at the next series.
        for (a.seek(code, true); !a.eof() && a[nrpx.nr_cod] == code; a.skip(1))
            out.emplace_back(a[nrpx.nr_master], a[nrpx.nr_laatste].toInt());
        s().close(QStringLiteral("kijk"));
        return out;
    }
};

TEST_P(Numbering, DrawsReturnedNumbersFirstThenRaisesTheMaster)
{
    // The first draw creates the series, which starts at one.
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 1);
    // Case and trailing blanks in the code do not matter: this is the same series.
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("fak ")), 2);
    EXPECT_EQ(rows(QStringLiteral("FAK")), (std::vector<std::pair<bool, qint64>> {{true, 2}}));

    RegisterKey(s(), QStringLiteral("FAK"), 41);
    // Puts 17 back as a free number in a row of its own, leaving the master at 41.
    DeleteKey(s(), QStringLiteral("FAK"), 17);
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 17);
    // The row of the free number is gone once it is drawn, so 17 cannot come out twice.
    EXPECT_EQ(rows(QStringLiteral("FAK")), (std::vector<std::pair<bool, qint64>> {{true, 41}}));
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 42);

    // Giving back: only the last number lowers the master.
    NieuwReturn(s(), QStringLiteral("FAK"), 40);
    // The last number is 42, so returning 40 leaves the master as it is.
    EXPECT_EQ(rows(QStringLiteral("FAK")).front().second, 42);
    NieuwReturn(s(), QStringLiteral("FAK"), 42);
    EXPECT_EQ(rows(QStringLiteral("FAK")).front().second, 41);

    // A typed key moves the series, also down; a series that does not exist yet starts there.
    RegisterKey(s(), QStringLiteral("FAK"), 100);
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 101);
    // The next draw follows the typed key even though numbers up to 101 were handed out before.
    RegisterKey(s(), QStringLiteral("FAK"), 7);
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 8);
    RegisterKey(s(), QStringLiteral("KLT"), 500);
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("KLT")), 501);
    NieuwReturn(s(), QStringLiteral("LEV"), 3); // no series: nothing happens
    EXPECT_TRUE(rows(QStringLiteral("LEV")).empty());

    // Series are apart: "KL" is not "KLT".
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("KL")), 1);
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("KLT")), 502);
}

TEST_P(Numbering, ADrawReadsItsSeriesOnceAndFollowsWhatAnotherWorkstationDid)
{
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 1);
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 2);
    // A reference to the connection's running counter, so the difference taken below covers
    // exactly one draw.
    const data::Connection::Activity& activity = dossier->db->connection().activity;
    const qint64 before = activity.statements;
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 3);
    // The first two draws come before the measurement, so creating the series is not counted.
    EXPECT_LE(activity.statements - before, 4) << "the transaction, one read of the series and its write";

    data::DataSession there(dossier->openAgain());
    // The change is made over a second connection; the draw that follows must read the table and
    // not rely on a number this session remembers.
    RegisterKey(there, QStringLiteral("FAK"), 50);
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 51);
    DeleteKey(there, QStringLiteral("FAK"), 7);
    // A number freed by the other workstation is drawn here first, and after it the master
    // continues from 51 to 52.
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 7);
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 52);
    EXPECT_EQ(NieuwNummer(there, QStringLiteral("FAK")), 53);
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 54);

    // The master removed there: the series begins anew with a master of its own, which the draw here finds.
    {
        auto& a = there.open(nrpx, QStringLiteral("weg"));
        a.setOrder(nrpx.NrCod);
        // No free numbers are left at this point, so the row found is the master.
        ASSERT_TRUE(a.seek(QStringLiteral("FAK"), true));
        a.remove();
        there.close(QStringLiteral("weg"));
    }
    EXPECT_EQ(NieuwNummer(there, QStringLiteral("FAK")), 1);
    // The first session drew from the old master before; continuing at 2 shows that it found the
    // new one.
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 2);
    EXPECT_EQ(rows(QStringLiteral("FAK")), (std::vector<std::pair<bool, qint64>> {{true, 2}}));
}

TEST_P(Numbering, ResetKeepsTheSeriesSettingsAndStartsAtOne)
{
    RegisterKey(s(), QStringLiteral("LVB"), 41);
    {
        // The texts and the output choice are stored in the master row itself, so a reset that
        // replaced the row would lose them.
        auto& a = s().select(nrpx);
        a.setOrder(nrpx.NrCod);
        ASSERT_TRUE(a.seek(QStringLiteral("LVB"), true));
        a.set(nrpx.nr_tekst, QStringLiteral("Levering franco"));
        a.set(nrpx.nr_emailsubject, QStringLiteral("Uw leveringsbon [hl_nrl]"));
        a.set(nrpx.nr_quorvel_output, true);
    }
    // Two free numbers, which the reset has to remove or the next draw would give 12 instead of 1.
    DeleteKey(s(), QStringLiteral("LVB"), 12);
    DeleteKey(s(), QStringLiteral("LVB"), 30);
    NieuwNummer(s(), QStringLiteral("FAK"));

    ResetNummer(s(), QStringLiteral("LVB"));
    // One row is left, with zero as its last number, so that the next draw gives one.
    EXPECT_EQ(rows(QStringLiteral("LVB")), (std::vector<std::pair<bool, qint64>> {{true, 0}}));
    auto& a = s().select(nrpx);
    ASSERT_TRUE(a.seek(QStringLiteral("LVB"), true));
    EXPECT_EQ(a[nrpx.nr_tekst], QStringLiteral("Levering franco"));
    EXPECT_EQ(a[nrpx.nr_emailsubject], QStringLiteral("Uw leveringsbon [hl_nrl]"));
    EXPECT_TRUE(a[nrpx.nr_quorvel_output]);
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("LVB")), 1);
    // Resetting one series leaves another where it was.
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("FAK")), 2);

    ResetNummer(s(), QStringLiteral("XYZ")); // a series that never drew
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("XYZ")), 1);
}

TEST_P(Numbering, LeavesTheCallersAreaWhereItWas)
{
    for (const char* code : {"BST", "FAK", "ORD"})
        RegisterKey(s(), QString::fromLatin1(code), 5);
    // The caller stands in the same table that the draws use, which is where a moved position
    // would show.
    auto& mine = s().select(nrpx);
    mine.setOrder(nrpx.NrCod);
    ASSERT_TRUE(mine.seek(QStringLiteral("FAK"), true));
    const qint64 at = mine.recno();
    // These series lie on either side of FAK in the index, so the draws have to move through the
    // table around the caller's row.
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("BST")), 6);
    EXPECT_EQ(NieuwNummer(s(), QStringLiteral("ORD")), 6);
    // Compares addresses: the very same area must still be selected, with its row and its order.
    EXPECT_EQ(s().current(), &mine);
    EXPECT_EQ(mine.recno(), at);
    EXPECT_EQ(mine.order(), nrpx.NrCod.index);
    // The draws leave no work area of their own behind.
    EXPECT_EQ(s().aliases().size(), 1U);
}

TEST_P(Numbering, NewDocumentNumbersSkipTakenOnesAndCleanStrayLines)
{
    using schema::f_dfpx;
    using schema::f_hfpx;
    using schema::f_rfpx;
    dossier->create({&f_hfpx, &f_rfpx, &f_dfpx});
    // Appends a row from field names and texts, so one helper serves the three tables.
    auto add = [&](const data::TableDef& t, std::initializer_list<std::pair<const char*, const char*>> values) {
        data::Record r(t);
        for (const auto& [field, value] : values)
            r.setValue(QString::fromLatin1(field), QString::fromLatin1(value));
        s().select(t).appendRecord(r);
    };
    // A header makes 42 a number in use.
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000042"}});
    // Lines of both kinds with number 43 but no header: they do not make the number taken, but the
    // new F document must not inherit its own kind's lines.
    for (const char* doc : {"F", "K"}) {
        add(f_rfpx, {{"rf_doc", doc}, {"rf_nr", "00000043"}, {"rf_rnr", "000020"}});
        add(f_dfpx, {{"df_doc", doc}, {"df_nr", "00000043"}, {"df_rnr", "000020"}, {"df_det", "000020"}});
    }
    add(f_dfpx, {{"df_doc", "F"}, {"df_nr", "00000044"}, {"df_rnr", "000020"}, {"df_det", "000020"}});
    RegisterKey(s(), QStringLiteral("FAK"), 41);

    // The series goes from 41 to 42, which has a header, and then to 43. The stray F lines of 43
    // are removed; the K lines and the F line of 44 stay.
    EXPECT_EQ(NewDoc(s(), QStringLiteral("fak")), QStringLiteral("00000043"));
    // Kind and number of the rows that are not deleted.
    auto live = [&](const data::TableDef& t) {
        QStringList out;
        auto& a = s().select(t);
        // Characters 3 and 4 of the table name give the field prefix: f_rfpx gives rf_, f_dfpx
        // gives df_.
        const QString prefix = t.name().mid(2, 2) + QLatin1Char('_');
        for (a.goTop(); !a.eof(); a.skip(1))
            out << a.value(prefix + QStringLiteral("doc")).text() + a.value(prefix + QStringLiteral("nr")).text();
        return out;
    };
    EXPECT_EQ(live(f_rfpx), QStringList {QStringLiteral("K00000043")});
    EXPECT_EQ(live(f_dfpx), (QStringList {QStringLiteral("K00000043"), QStringLiteral("F00000044")}));

    // Clears the lines of this kind and number in both tables.
    CleanDoc(s(), QStringLiteral("K"), QStringLiteral("00000043"));
    EXPECT_TRUE(live(f_rfpx).isEmpty());
    EXPECT_EQ(live(f_dfpx), QStringList {QStringLiteral("F00000044")});
    // Number 44 has a line of kind F, so kind X must leave it alone.
    CleanDoc(s(), QStringLiteral("X"), QStringLiteral("00000044"));
    EXPECT_EQ(live(f_dfpx).size(), 1);

    // KLT is not a series of documents, and the answer is an empty text.
    EXPECT_EQ(NewDoc(s(), QStringLiteral("KLT")), QString());
    // Orders are numbered once their header table is part of the program.
    EXPECT_THROW(NewDoc(s(), QStringLiteral("ORD")), Error);
}

// Eight workstations draw 500 numbers each from one series at the same moment: every number is handed out
// once, and together they are 1 to 4000. The series does not exist before, so its creation is contended too.
TEST_P(Numbering, EightWorkstationsNeverGetTheSameNumber)
{
    constexpr int drawers = 8;
    constexpr int each = 500;
    QElapsedTimer clock;
    clock.start();
    // Separate processes, each with its own connection, so nothing but the database can keep the
    // draws apart.
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < drawers; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QStringLiteral(ORV_NUMBER_DRAWER), {dossier->target(), QStringLiteral("ORD"), QString::number(each)});
        ASSERT_TRUE(p->waitForStarted(5000));
        procs.push_back(std::move(p));
    }
    // Waits until all drawers have reported ready, so that start-up time does not spread out their
    // draws.
    for (auto& p : procs) {
        while (!p->canReadLine())
            ASSERT_TRUE(p->waitForReadyRead(10000)) << p->readAllStandardError().toStdString();
        ASSERT_EQ(p->readLine().trimmed(), QByteArray("ready"));
    }
    // The word reaches a process only while it is waited on: hand it to all before waiting for any.
    for (auto& p : procs)
        p->write("go\n");
    for (auto& p : procs)
        ASSERT_TRUE(p->waitForBytesWritten(5000));
    QSet<qint64> seen;
    int total = 0;
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(60000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const auto lines = p->readAllStandardOutput().split('\n');
        // Starting from zero also makes the first number of each process prove itself positive.
        qint64 previous = 0;
        for (const QByteArray& line : lines) {
            if (line.isEmpty())
                continue;
            const qint64 n = line.toLongLong();
            EXPECT_GT(n, previous) << "one workstation's numbers rise";
            previous = n;
            EXPECT_FALSE(seen.contains(n)) << n;
            seen.insert(n);
            ++total;
        }
    }
    // The count of 8 times 500 is 4000. With no number seen twice and 1 to 4000 all present, there
    // are neither gaps nor extras.
    EXPECT_EQ(total, drawers * each);
    for (qint64 n = 1; n <= drawers * each; ++n)
        ASSERT_TRUE(seen.contains(n)) << n;
    // A single master row shows that the contended creation did not produce a second one.
    EXPECT_EQ(rows(QStringLiteral("ORD")), (std::vector<std::pair<bool, qint64>> {{true, drawers * each}}));
    // The time is recorded with the test result and not checked, since it depends on the machine.
    RecordProperty("milliseconds", static_cast<int>(clock.elapsed()));
}

INSTANTIATE_TEST_SUITE_P(Engines, Numbering, ::testing::ValuesIn(test::dossierEngines()),
                         [](const auto& info) { return info.param; });

TEST(NumberTexts, ZeroFillingAndReverseOrder)
{
    struct Case {
        const char* value;
        std::optional<int> width;
        const char* expected;
    };
    // Blanks are trimmed, then the text is filled with zeros on the left or cut to its rightmost
    // characters: 123456789 at width 8 loses the leading 1. Without a width the original length
    // counts, so the four characters of "  7 " become 0007. Text that is not a number is filled in
    // the same way.
    for (const Case& c :
         {Case {"      12", 8, "00000012"}, Case {"      12", 1, "2"}, Case {"123456789", 8, "23456789"},
          Case {"  7 ", std::nullopt, "0007"}, Case {"", 6, "000000"}, Case {"AB", 4, "00AB"}}) {
        QString v = QString::fromLatin1(c.value);
        EXPECT_EQ(NullLead(&v, c.width), QString::fromLatin1(c.expected)) << c.value;
        // NullLead changes the string it is given as well as returning it.
        EXPECT_EQ(v, QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(ReverseOrder(QStringLiteral("00000000")), QStringLiteral("99999999"));
    // Each digit becomes nine minus itself, so 42 ends in 57. A higher number gives a lower text,
    // which lets a rising index list the newest first.
    EXPECT_EQ(ReverseOrder(QStringLiteral("00000042")), QStringLiteral("99999957"));
}

} // namespace
