/*
 * These tests run the reading of platform replies from end to end: a reply text is split into
 * records, the dossier record is decoded into the database, and the dispatcher handles lists,
 * photos and letters. Each fixture builds on the one before it: ReplyTest supplies the field map,
 * the sample record and a decoder, DispatchTest adds a reader around them, and DossierRoadTest
 * adds the program's global session, a printer and the letter merge. Most expected values trace
 * back to the one sample record in dossierLines, so changing a column there changes results in
 * many tests. Dates are read against a fixed today of 1 June 2026, which keeps the choice of
 * century stable. Every test on a fixture runs once per database engine.
 */
#include "claims.h"

#include "claims/dispatcher.h"
#include "claims/outgoing.h"
#include "claims/reply.h"
#include "office/mailmerge.h"
#include "officeprinter.h"
#include "platform/files/worddoc.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "printing/printers.h"
#include "schema/claims.h"
#include "schema/letters.h"
#include "session/app.h"

#include <QDir>

namespace orv::test {
namespace {

using claims::Change;
using claims::ReplyRecord;

// Checks the free parsing functions without a database, so a failure here explains failures in the
// decoder tests further down.
TEST(ReplyValues, DatesNumbersRemarkCodesAndTheWorkingLine)
{
    // Two-digit years are placed relative to this date. With 2026 as the current year, 36 still
    // becomes 2036 and 37 falls back to 1937, so the window reaches ten years ahead.
    const QDate today(2026, 6, 1);
    struct DateCase {
        const char* raw;
        QDate expected;
    };
    // Six digits are yymmdd and eight are yyyymmdd. An impossible day such as 30 February, a blank
    // field and a field that is too short all give a null QDate rather than a corrected date.
    for (const DateCase& c : {DateCase {"360101", QDate(2036, 1, 1)}, DateCase {"370101", QDate(1937, 1, 1)},
                              DateCase {"260315", QDate(2026, 3, 15)}, DateCase {"991231", QDate(1999, 12, 31)},
                              DateCase {"20240229", QDate(2024, 2, 29)}, DateCase {"260230", QDate()},
                              DateCase {"      ", QDate()}, DateCase {"2603", QDate()}})
        EXPECT_EQ(claims::replyDate(QString::fromUtf8(c.raw), today), c.expected) << c.raw;

    // The sign stands behind the digits and leading zeros are dropped. The second argument places
    // an implied decimal point: 000012345- with 2 decimals is -123.45. A blank field and a field
    // with a letter in it both give no value, which is different from zero.
    EXPECT_EQ(claims::replyNumber(QStringLiteral("000125-"))->toString(), QStringLiteral("-125"));
    EXPECT_EQ(claims::replyNumber(QStringLiteral("000125+"))->toString(), QStringLiteral("125"));
    EXPECT_EQ(claims::replyNumber(QStringLiteral("000012345-"), 2)->toString(2), QStringLiteral("-123.45"));
    EXPECT_FALSE(claims::replyNumber(QStringLiteral("   ")).has_value());
    EXPECT_FALSE(claims::replyNumber(QStringLiteral("12A")).has_value());

    // The text is taken in pairs. 03 05 00 00 17 loses its two 00 pairs and gives 030517; 03 X5 07
    // 1 loses the pair that is not a number and the single digit left over, and gives 0307.
    EXPECT_EQ(claims::checkaanmerk(QStringLiteral("0305000017")), QStringLiteral("030517"));
    EXPECT_EQ(claims::checkaanmerk(QStringLiteral("03X5071")), QStringLiteral("0307"));

    // A field line is two blocks of 132 characters laid end to end, without their block numbers.
    // Block 05 is followed by 06, so def starts at offset 132. Block 06 is followed by 08, which
    // is not its successor, so the second half stays blank.
    const QStringList lines {QStringLiteral("05abc"), QStringLiteral("06def"), QStringLiteral("08ghi")};
    const QString joined = claims::fieldLine(lines, 0);
    ASSERT_EQ(joined.size(), 264);
    EXPECT_EQ(joined.mid(132, 3), QStringLiteral("def"));
    EXPECT_EQ(claims::fieldLine(lines, 1).mid(132).trimmed(), QString());
}

// Holds what the decoder tests share: a small field map, two relations, a sample dossier record
// and the event queue the decoder fills. The helpers build a complete reply file from the record,
// so that most tests go through the real splitting step before decoding.
class ReplyTest : public ClaimsTest {
protected:
    // The base fixture must be set up first, because the relations below are added to its
    // database. The map is assigned anew for each test, so a test may change or extend its rows
    // freely.
    void SetUp() override
    {
        ClaimsTest::SetUp();
        // Each row names a field code, a block, the first and last column, the target expression
        // and a label. Columns count from 1 and include the two-digit block number, so data starts
        // at column 3. Tests address rows by index, map[1] being E4 and map[4] being 12, so
        // further rows belong at the end.
        map = {
            imported(QStringLiteral("ZZ"), 1, 3, 9, QStringLiteral(".ds_uinformopdrnr"), QStringLiteral("Opdracht")),
            imported(QStringLiteral("E4"), 2, 3, 22, QStringLiteral(".ds_idosnrdesinf"), QStringLiteral("Expert")),
            imported(QStringLiteral("10"), 3, 3, 32, QStringLiteral(".ds_bschlnaam"), QStringLiteral("Schadelijder")),
            imported(QStringLiteral("11"), 3, 33, 38, QStringLiteral(".ds_lschadedat"), QStringLiteral("Schadedatum")),
            imported(QStringLiteral("12"), 3, 39, 46, QStringLiteral(".ds_uonderdelen"), QStringLiteral("Onderdelen")),
            imported(QStringLiteral("98"), 4, 3, 3, QStringLiteral(".ds_iafgesloten"), QStringLiteral("Afgesloten"))};
        // The function is applied to the number read, with $ standing for that number: 00012550 in
        // the record becomes 125.50 in the dossier.
        map[4].impfunctie = QStringLiteral("$ / 100");
        claims::FieldMapRow broker = imported(QStringLiteral("20"), 3, 47, 50, QStringLiteral(".ds_lrelatie"),
                                              QStringLiteral("Opdrachtgever"));
        // This row does not store the text it reads. The number 0042 is looked up among the
        // relations, the code found (AG) goes to ds_lrelatie, and the relation's name goes to the
        // field named here.
        broker.infrelatie = QStringLiteral("J");
        broker.infrelatienaam = QStringLiteral(".ds_lnaam");
        map.push_back(broker);
        // The decoder finds relations by rl_aansluitnr: 0042 is the broker in blocks 03 and 19,
        // and 555 is the buyer in block 41.
        add(schema::relaties, {{"rl_code", "AG"}, {"rl_naam", "AG Verzekeringen"}, {"rl_aansluitnr", "0042"}});
        add(schema::relaties, {{"rl_code", "KOPER"}, {"rl_naam", "Wrakken NV"}, {"rl_aansluitnr", "555"}});
    }

    // A dossier record of order 4711 with every block the decoder reads.
    QStringList dossierLines(const QString& injured, const QString& closed,
                             const QString& offer = QStringLiteral("001"),
                             const QString& broker = QStringLiteral("0042"))
    {
        // The order of the lines matters. Blocks 12 and 13, 41 and 42, and 57 and 58 stand next to
        // each other because a block is read together with its successor. Tests replace or insert
        // lines by index: 0 to 2 are blocks 01 to 03, 6 is the first block 19, and 10 is the place
        // right after the offer pair 41 and 42.
        return {
            blockLine(1, {{3, QStringLiteral("0004711")}, {10, QStringLiteral("E")}}),
            blockLine(2, {{3, QStringLiteral("EXP-26-1")}}),
            blockLine(3,
                      {{3, injured}, {33, QStringLiteral("260214")}, {39, QStringLiteral("00012550")}, {47, broker}}),
            blockLine(4, {{3, closed}}),
            blockLine(12,
                      {{3, QStringLiteral("1ABC23")},
                       {9, QStringLiteral("VOLKSWAGEN")},
                       {29, QStringLiteral("GOLF")},
                       {50, QStringLiteral("01598")},
                       {59, QStringLiteral("D")},
                       {60, QStringLiteral("190320")}}),
            blockLine(13, {{119, QStringLiteral("2XYZ999")}}),
            blockLine(19,
                      {{3, QStringLiteral("0000100")}, {16, QStringLiteral("0042")}, {64, QStringLiteral("00150000")}}),
            blockLine(19, {{3, QStringLiteral("0000200")}, {72, QStringLiteral("015")}}),
            blockLine(41,
                      {{3, offer},
                       {13, QStringLiteral("260301")},
                       {19, QStringLiteral("0930")},
                       {23, QStringLiteral("555")},
                       {32, QStringLiteral("WRAKKEN NV")}}),
            blockLine(
                42,
                {{52, QStringLiteral("ZONDER MOTOR")}, {119, QStringLiteral("00085000")}, {127, QStringLiteral("J")}}),
            blockLine(57,
                      {{3, QStringLiteral("RP 0101")},
                       {10, QStringLiteral("  12")},
                       {35, QStringLiteral("00010050")},
                       {46, QStringLiteral("RP 0102")},
                       {57, QStringLiteral("00004500")}}),
            blockLine(
                58,
                {{3, QStringLiteral("A1000012345-")}, {16, QStringLiteral("B2000010000")}, {29, QStringLiteral("C3")}}),
            blockLine(56,
                      {{3, QStringLiteral("NS 9001")},
                       {10, QStringLiteral("0003-")},
                       {15, QStringLiteral("BUMPER")},
                       {59, QStringLiteral("00002500")}})};
    }
    // Wraps a record in a full reply: a leading line, a 9S list, the 9R dossier record, a 99L list
    // and the trailer. The record must have at least one line, because its first line is changed
    // below. Returns the path of the file written in the client folder.
    QString replyFile(const QStringList& record, const QString& name = QStringLiteral("reply.txt"))
    {
        QStringList all {QStringLiteral("voorloop"), QStringLiteral("HD09S@HL@"), QStringLiteral("BEREKENING 4711"),
                         QStringLiteral("HD09R@HL@")};
        // The form feed goes on a copy, so the caller's record stays usable. The split has to take
        // it off again, since a record's data must start with the block number 01.
        QStringList body = record;
        body[0] = QStringLiteral("\f") + body[0];
        all += body;
        all += {QStringLiteral("HD99L@HL@"), QStringLiteral("INF504 VERWERKT"), kTrailer};
        const QString path = QDir(clientFolder).filePath(name);
        writeFile(path, joinLines(all).toLatin1());
        return path;
    }
    // The date, the photo folder and the user are set here so that no result depends on the
    // machine or the day. The decoder writes its events to the fixture's queue, where eventCodes
    // reads them back.
    claims::DossierDecoder decoder()
    {
        claims::DossierDecoder d(*session, map, events);
        d.today = QDate(2026, 6, 1);
        d.photoRoot = QDir(dossierFolder).filePath(QStringLiteral("fotos"));
        d.user = QStringLiteral("JP");
        return d;
    }
    // Gives the codes in the order they were raised, since several tests compare the whole
    // sequence. The queue is not emptied here: a test that decodes twice sees the events of both
    // runs unless it clears the queue in between.
    QStringList eventCodes() const
    {
        QStringList out;
        for (const auto& e : events.events)
            out.push_back(e.event);
        return out;
    }
    // Decodes the dossier record of a reply file with its lists, as the dispatcher hands it over.
    QString decodeFile(claims::DossierDecoder& d, const QString& path, bool create)
    {
        std::vector<ReplyRecord> records;
        EXPECT_EQ(claims::splitReply(path, {}, records), QString());
        EXPECT_EQ(records.size(), 3U);
        return d.decode(records[1], create, records[0].data, records[2].data, false);
    }

    claims::FieldMap map;
    office::EventQueue events;
};

// Covers the split by itself: the header lines set type and list number and are left out of the
// data, while the line ends within a record are kept.
TEST_P(ReplyTest, AReplyIsSplitIntoRecordsOnlyWithItsTrailer)
{
    std::vector<ReplyRecord> records;
    const QString path = replyFile(dossierLines(QStringLiteral("JANSSENS"), QStringLiteral("N")));
    ASSERT_EQ(claims::splitReply(path, {}, records), QString());
    // The leading line before the first header gives no record of its own when a file is read:
    // there are three records for three headers.
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[0].type, QStringLiteral("S"));
    EXPECT_EQ(records[0].lijstnr, 9);
    EXPECT_EQ(records[0].data, QStringLiteral("BEREKENING 4711\r\n"));
    EXPECT_EQ(records[1].type, QStringLiteral("R"));
    EXPECT_TRUE(records[1].data.startsWith(QLatin1String("010004711E")));
    EXPECT_EQ(records[2].lijstnr, 99);

    // Cut short: the trailer never came.
    QFile::resize(path, QFileInfo(path).size() - 4);
    // Records still holds the three of the successful split. A failing split must empty it, so
    // that a caller cannot go on with records of an earlier file.
    EXPECT_EQ(claims::splitReply(path, {}, records), QStringLiteral("Bestand is corrupt"));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(claims::splitReply(path + QStringLiteral("x"), {}, records),
              QStringLiteral("Bestand bestaat niet : ") + path + QStringLiteral("x"));

    // With an empty path the text itself is split. Here no trailer is asked for, and the text
    // before the first header does become a record, which is why two records come from one header.
    ASSERT_EQ(claims::splitReply({}, QStringLiteral("lijst\r\nHD99L@HL@\r\nx\r\n"), records), QString());
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].data, QStringLiteral("lijst\r\n"));
}

// Order 4711 matches no dossier and the create flag is off, so the decoder stores the reply in the
// waiting table and answers -1 instead of a dossier code. No dossier, change or event may come
// from it at this point.
TEST_P(ReplyTest, ANewOrderWaitsWithoutTheCreateFlag)
{
    auto d = decoder();
    std::vector<ReplyRecord> records;
    ASSERT_EQ(claims::splitReply(replyFile(dossierLines(QStringLiteral("JANSSENS"), QStringLiteral("N"))), {}, records),
              QString());
    EXPECT_EQ(d.decode(records[1], false, records[0].data, {}, false), QStringLiteral("-1"));
    EXPECT_TRUE(d.changes().empty());
    EXPECT_TRUE(events.events.empty());
    const auto waiting = rows(schema::dossiers_wacht);
    ASSERT_EQ(waiting.size(), 1U);
    EXPECT_EQ(waiting[0][schema::dossiers_wacht.dw_bschlnaam], QStringLiteral("JANSSENS"));
    EXPECT_EQ(waiting[0][schema::dossiers_wacht.dw_informopdrnr].toInt(), 4711);
    // The 9S list passed in has a single line, which does not count as a complete list. The test
    // on choosing a waiting reply passes five lines and gets true.
    EXPECT_FALSE(waiting[0][schema::dossiers_wacht.dw_list9SOk]);
    EXPECT_TRUE(rows(schema::dossiers).empty());
}

// Follows the sample record through every table it fills, so each expectation below can be traced
// to a column in dossierLines.
TEST_P(ReplyTest, ACreatedDossierGetsItsFieldsBlocksListsAndPhotos)
{
    // Takes code 000001, so the dossier made from the reply has to be 000002. This also shows that
    // a dossier with another order number is not mistaken for a match.
    claim(QStringLiteral("000001"));
    const QString received = QDir(dossierFolder).filePath(QStringLiteral("fotos/I4711/"));
    for (const char* name : {"01.jpg", "02.jpg", "03.jpg"})
        writeFile(received + QString::fromUtf8(name), name);

    auto d = decoder();
    const QString code = decodeFile(d, replyFile(dossierLines(QStringLiteral("JANSSENS"), QStringLiteral("N"))), true);
    ASSERT_EQ(code, QStringLiteral("000002")) << d.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(d.shown().isEmpty()) << d.shown().join(QLatin1Char('|')).toStdString();
    // The whole sequence is compared, so an extra event or another order fails as well. XND
    // appears here, where the dossier is made, and not in the expected list of the test that
    // updates an existing one.
    EXPECT_EQ(
        eventCodes(),
        (QStringList {QStringLiteral("XOD"), QStringLiteral("XVS"), QStringLiteral("XOF"), QStringLiteral("XND")}));

    // The plate comes from block 13, 2XYZ999, and not from block 12, which holds 1ABC23. The
    // vehicle fields have no row in the map: the decoder reads blocks 12 and 13 at fixed columns.
    auto& d1 = session->select(schema::dossiers);
    ASSERT_TRUE(d1.seek(schema::dossiers.code, QStringLiteral("000002"), true));
    EXPECT_EQ(d1[schema::dossiers.ds_bschlnaam], QStringLiteral("JANSSENS"));
    EXPECT_EQ(d1[schema::dossiers.ds_lschadedat], QDate(2026, 2, 14));
    EXPECT_EQ(d1[schema::dossiers.ds_lrelatie], QStringLiteral("AG"));
    EXPECT_EQ(d1[schema::dossiers.ds_lnaam], QStringLiteral("AG Verzekeringen"));
    EXPECT_EQ(d1[schema::dossiers.ds_vplaat], QStringLiteral("2XYZ999"));
    EXPECT_EQ(d1[schema::dossiers.ds_vmerkdiv], QStringLiteral("VOLKSWAGEN"));
    EXPECT_EQ(d1[schema::dossiers.ds_vcyclinder].toInt(), 1598);
    EXPECT_EQ(d1[schema::dossiers.ds_v1stgb], QDate(2019, 3, 20));
    EXPECT_TRUE(d1[schema::dossiers.ds_vcontrolediv]);
    auto& d2 = session->select(schema::dossiers2);
    ASSERT_TRUE(d2.seek(schema::dossiers2.code, QStringLiteral("000002"), true));
    EXPECT_EQ(d2[schema::dossiers2.ds_uinformopdrnr].toInt(), 4711);
    EXPECT_EQ(d2[schema::dossiers2.ds_uonderdelen].toString(2), QStringLiteral("125.50"));
    // The map has no row for ds_uschade. It is derived from the amounts of the dossier, and with
    // parts of 125.50 as the only amount it comes out equal to them.
    EXPECT_EQ(d2[schema::dossiers2.ds_uschade].toString(2), QStringLiteral("125.50"));
    EXPECT_EQ(d2[schema::dossiers2.ds_iafgesloten], QStringLiteral("N"));

    // Block 58 holds entries of 13 columns, each a two-character code and an amount in cents with
    // a trailing sign: A1000012345- gives -123.45 and B2000010000 gives 100. C3 has no amount and
    // stays empty instead of becoming 0. The sequence number rises by 20, so the third row has
    // 000060.
    const auto gb = rows(schema::dosauxgb);
    ASSERT_EQ(gb.size(), 3U);
    EXPECT_EQ(gb[0][schema::dosauxgb.au_waarde], QStringLiteral("-123.45"));
    EXPECT_EQ(gb[1][schema::dosauxgb.au_waarde], QStringLiteral("100"));
    EXPECT_EQ(gb[2][schema::dosauxgb.au_waarde], QString());
    EXPECT_EQ(gb[2][schema::dosauxgb.au_det], QStringLiteral("000060"));
    // Block 57 holds two entries that start 43 columns apart, at 3 and 46. In the first, column 35
    // holds 00010050, which is 100.5. In the second, column 57 holds 00004500, which is 45, and
    // its blank count stays empty.
    const auto st = rows(schema::dosauxst);
    ASSERT_EQ(st.size(), 2U);
    EXPECT_EQ(st[0][schema::dosauxst.au_ae], QStringLiteral("12"));
    EXPECT_EQ(st[0][schema::dosauxst.au_prond], QStringLiteral("100.5"));
    EXPECT_EQ(st[1][schema::dosauxst.au_ae], QString());
    EXPECT_EQ(st[1][schema::dosauxst.au_prae], QStringLiteral("45"));
    // Block 56 has the same trailing sign on its count, so 0003- is stored as -3, and 00002500 is
    // stored as 25.
    const auto ns = rows(schema::dosauxns);
    ASSERT_EQ(ns.size(), 1U);
    EXPECT_EQ(ns[0][schema::dosauxns.au_ae], QStringLiteral("-3"));
    EXPECT_EQ(ns[0][schema::dosauxns.au_prijs], QStringLiteral("25"));
    // Each block 19 gives a row of its own. 0042 is resolved to relation AG and 00150000 is
    // 1500.00 in cents, but the duration has one decimal, so 015 is 1.5.
    const auto sg = rows(schema::dosschadegv);
    ASSERT_EQ(sg.size(), 2U);
    EXPECT_EQ(sg[0][schema::dosschadegv.sg_lrelatie], QStringLiteral("AG"));
    EXPECT_EQ(sg[0][schema::dosschadegv.sg_waarde].toString(2), QStringLiteral("1500.00"));
    EXPECT_EQ(sg[1][schema::dosschadegv.sg_duur].toString(1), QStringLiteral("1.5"));
    // Blocks 41 and 42 together make one offer. The buyer number 555 is resolved to KOPER, the
    // time 0930 gets its colon, and 00085000 in block 42 is 850.00.
    const auto offers = rows(schema::wrakopk);
    ASSERT_EQ(offers.size(), 1U);
    EXPECT_EQ(offers[0][schema::wrakopk.ok_relatie], QStringLiteral("KOPER"));
    EXPECT_EQ(offers[0][schema::wrakopk.ok_offuur], QStringLiteral("09:30"));
    EXPECT_EQ(offers[0][schema::wrakopk.ok_aanmerkingen], QStringLiteral("ZONDER MOTOR"));
    EXPECT_EQ(offers[0][schema::wrakopk.ok_waarde].toString(2), QStringLiteral("850.00"));

    // Every dossier decoded from a reply leaves a READ line in the platform log, followed by a
    // line for each list handed over with it.
    QStringList logged;
    for (const auto& r : rows(schema::dosinf))
        logged.push_back(r[schema::dosinf.di_type].trimmed());
    EXPECT_EQ(logged, (QStringList {QStringLiteral("READ"), QStringLiteral("LIST 9S"), QStringLiteral("LIST 99L")}));

    // The files were written with their own names as content, so this proves that each photo
    // arrived under its own name. The folder they waited in must be gone afterwards.
    for (const char* name : {"01.jpg", "02.jpg", "03.jpg"})
        EXPECT_EQ(readFile(QDir(dossierFolder).filePath(QStringLiteral("fotos/A000002/")) + QString::fromUtf8(name)),
                  QByteArray(name));
    EXPECT_FALSE(QDir(received).exists());
}

// Covers the second way to find a dossier. The order number is tried first; when it is zero, the
// expert's number of block 02 decides.
TEST_P(ReplyTest, ADossierMadeFromAReplyIsFoundAgainByTheExpertsNumber)
{
    map.push_back(imported(QStringLiteral("13"), 1, 10, 10, QStringLiteral(".ds_ibstexp"), QStringLiteral("Soort")));
    // An order the platform has not numbered yet: only the expert's number can find its dossier.
    QStringList lines = dossierLines(QStringLiteral("JANSSENS"), QStringLiteral("N"));
    lines[0] = blockLine(1, {{3, QStringLiteral("0000000")}, {10, QStringLiteral("E")}});
    auto d = decoder();
    d.standaardExpert = QStringLiteral("EXP1");
    ASSERT_EQ(decodeFile(d, replyFile(lines), true), QStringLiteral("000001"))
        << d.shown().join(QLatin1Char('|')).toStdString();
    const auto made = rows(schema::dossiers2);
    ASSERT_EQ(made.size(), 1U);
    // The expert's number EXP-26-1 from the reply is not kept. The new dossier gets its own
    // number, built from its code and standaardExpert, in one form for the office and another for
    // the platform.
    EXPECT_EQ(rows(schema::dossiers)[0][schema::dossiers.ds_idosnrdes], QStringLiteral("A6/000001/EXP1"));
    EXPECT_EQ(made[0][schema::dossiers2.ds_idosnrdesinf], QStringLiteral("A/6000001/EXP1"));
    EXPECT_EQ(made[0][schema::dossiers2.ds_fkbtwper], QStringLiteral("3"));

    // The later reply carries the platform form of the number, still without an order number. The
    // create flag is off, so the code 000001 can only come from a match; without one the answer
    // would be -1 and a row in the waiting table.
    lines[1] = blockLine(2, {{3, QStringLiteral("A/6000001/EXP1")}});
    lines[2] = blockLine(3, {{3, QStringLiteral("PEETERS")}});
    auto later = decoder();
    EXPECT_EQ(decodeFile(later, replyFile(lines), false), QStringLiteral("000001"))
        << later.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows(schema::dossiers2).size(), 1U);
    EXPECT_TRUE(rows(schema::dossiers_wacht).empty());
}

// Starts from a dossier that already has an offer 001 and a calculation row, to show what an
// update changes in place, what it replaces, and which events it raises.
TEST_P(ReplyTest, ASecondReplyUpdatesTheDossierListsItsChangesAndRaisesItsEvents)
{
    claim(QStringLiteral("000007"), {{"ds_uinformopdrnr", 4711}, {"ds_ugwbesl", "P"}, {"ds_bschlnaam", "JANSSENS"}});
    add(schema::wrakopk,
        {{"ok_dossier", "000007"}, {"ok_det", "000020"}, {"ok_offnrinform", "001"}, {"ok_rlnaam", "OUD"}});
    add(schema::dosauxgb, {{"au_dossier", "000007"}, {"au_det", "000020"}, {"au_code", "ZZ"}});

    auto d = decoder();
    ASSERT_EQ(decodeFile(d, replyFile(dossierLines(QStringLiteral("PEETERS"), QStringLiteral("Y"))), false),
              QStringLiteral("000007"))
        << d.shown().join(QLatin1Char('|')).toStdString();
    // Keyed by field code, so the order of the changes does not matter here. Old and new values
    // are compared in lower case and numbers without trailing zeros, which is why the texts read
    // janssens > peeters and 0 > 125.5.
    std::map<QString, QString> changed;
    for (const Change& c : d.changes())
        changed[c.informex] = c.oldValue + QStringLiteral(" > ") + c.newValue;
    EXPECT_EQ(changed[QStringLiteral("10")], QStringLiteral("janssens > peeters"));
    EXPECT_EQ(changed[QStringLiteral("98")], QStringLiteral(" > y"));
    EXPECT_EQ(changed[QStringLiteral("12")], QStringLiteral("0 > 125.5"));
    // Several ordinary fields changed: one change event.
    EXPECT_EQ(eventCodes(),
              (QStringList {QStringLiteral("XWZ"), QStringLiteral("XSL"), QStringLiteral("XPB"), QStringLiteral("XOD"),
                            QStringLiteral("XVS")}));
    // The offer is matched on its number 001, so one row remains and its old buyer name is
    // replaced. The calculation rows are replaced as a set, so the ZZ row makes way for the three
    // codes of the reply.
    const auto offers = rows(schema::wrakopk);
    ASSERT_EQ(offers.size(), 1U);
    EXPECT_EQ(offers[0][schema::wrakopk.ok_rlnaam], QStringLiteral("WRAKKEN NV"));
    EXPECT_EQ(rows(schema::dosauxgb).size(), 3U);

    // A later reply with a new offer after the known one raises the offer event.
    events.events.clear();
    // The new offer goes in as a pair right after the first one, at indexes 10 and 11, so that
    // each block 41 keeps its own block 42 behind it. The other values equal those already stored,
    // so no XWZ may follow.
    QStringList again = dossierLines(QStringLiteral("PEETERS"), QStringLiteral("Y"));
    again.insert(10, blockLine(41, {{3, QStringLiteral("002")}, {23, QStringLiteral("555")}}));
    again.insert(11, blockLine(42, {}));
    ASSERT_EQ(decodeFile(d, replyFile(again), false), QStringLiteral("000007"));
    EXPECT_TRUE(eventCodes().contains(QStringLiteral("XOF")));
    EXPECT_FALSE(eventCodes().contains(QStringLiteral("XWZ")));
    EXPECT_EQ(rows(schema::wrakopk).size(), 2U);
    int reads = 0;
    for (const auto& r : rows(schema::dosinf))
        reads += r[schema::dosinf.di_type].trimmed() == QLatin1String("READ") ? 1 : 0;
    EXPECT_EQ(reads, 2);
}

// Decoding must be all or nothing when the dossier cannot be locked: the answer is an empty code,
// the message names the dossier, and no table, change list or event shows a trace of the reply.
TEST_P(ReplyTest, ALockedDossierStoresNothingAndRaisesNothing)
{
    claim(QStringLiteral("000007"), {{"ds_uinformopdrnr", 4711}, {"ds_bschlnaam", "JANSSENS"}});
    // A second session on the same database plays another user. Its lock has to last through the
    // decoding and is released only before the stored name is read back.
    data::DataSession other(db);
    auto& held = other.select(schema::dossiers);
    ASSERT_TRUE(held.seek(schema::dossiers.code, QStringLiteral("000007"), true));
    ASSERT_TRUE(held.tryLock());

    auto d = decoder();
    EXPECT_EQ(decodeFile(d, replyFile(dossierLines(QStringLiteral("PEETERS"), QStringLiteral("N"))), false), QString());
    EXPECT_TRUE(d.shown().contains(QStringLiteral("Dossier corrupt : 000007")));
    EXPECT_TRUE(events.events.empty());
    EXPECT_TRUE(d.changes().empty());
    EXPECT_TRUE(rows(schema::dosinf).empty());
    EXPECT_TRUE(rows(schema::dosauxgb).empty());
    held.unlock();
    auto& d1 = session->select(schema::dossiers);
    ASSERT_TRUE(d1.seek(schema::dossiers.code, QStringLiteral("000007"), true));
    EXPECT_EQ(d1[schema::dossiers.ds_bschlnaam], QStringLiteral("JANSSENS"));
}

// One bad map row or one unknown relation must not stop the rest of the record. The injured
// party's name is still stored.
TEST_P(ReplyTest, FaultsOfTheMapOrTheRecordAreNamedAndTheRestIsStored)
{
    // A field that cannot be decoded, an unknown relation number and a blank expert number.
    map.push_back(imported(QStringLiteral("77"), 3, 3, 10, QStringLiteral(".geen_veld")));
    claim(QStringLiteral("000003"));
    auto d = decoder();
    const QString code = decodeFile(d,
                                    replyFile(dossierLines(QStringLiteral("JANSSENS"), QStringLiteral("N"),
                                                           QStringLiteral("001"), QStringLiteral("9999"))),
                                    true);
    // 000003 is taken, and the new dossier still gets 000001, so a new code is not simply one past
    // the highest in use.
    ASSERT_EQ(code, QStringLiteral("000001"));
    ASSERT_EQ(d.shown().size(), 1) << d.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(d.shown()[0].startsWith(QLatin1String("error in expressie : .geen_veld/77\r\r")));
    // The unknown relation is reported as a change marked as an error and not among the shown
    // messages, which hold only the faulty expression. The spaces after 9999 are part of the text,
    // and the comparison is exact.
    ASSERT_FALSE(d.changes().empty());
    EXPECT_TRUE(d.changes().back().error);
    EXPECT_EQ(d.changes().back().newValue, QStringLiteral("ERROR informexnr niet gevonden : 9999     "));
    auto& d1 = session->select(schema::dossiers);
    ASSERT_TRUE(d1.seek(schema::dossiers.code, QStringLiteral("000001"), true));
    EXPECT_EQ(d1[schema::dossiers.ds_bschlnaam], QStringLiteral("JANSSENS"));
    EXPECT_EQ(d1[schema::dossiers.ds_lrelatie], QString());

    // Without the order-number row nothing is read; a record without its block 01 neither.
    auto bare = claims::DossierDecoder(*session, {map[1]}, events);
    ReplyRecord r {QStringLiteral("R"), 9, joinLines({blockLine(2, {})}), {}, {}};
    EXPECT_EQ(bare.decode(r, true, {}, {}, false), QString());
    EXPECT_EQ(bare.shown(), QStringList {QStringLiteral("Informexnummer (ZZZZ) niet gedefineerd")});
    auto noBlock = decoder();
    EXPECT_EQ(noBlock.decode(r, true, {}, {}, false), QString());
    EXPECT_EQ(noBlock.shown(), QStringList {QStringLiteral("Blok 01 niet gevonden (dossiernummer)")});

    // A blank expert's number finds no dossier that lacks one: the reply waits.
    claim(QStringLiteral("000009"));
    QStringList blank = dossierLines(QStringLiteral("X"), QStringLiteral("N"));
    blank[0] = blockLine(1, {{3, QStringLiteral("0000000")}, {10, QStringLiteral("E")}});
    blank[1] = blockLine(2, {});
    auto waiting = decoder();
    EXPECT_EQ(decodeFile(waiting, replyFile(blank), false), QStringLiteral("-1"));
}

// A value that cannot be read leaves the stored value as it was, and its message goes both to the
// caller and to the dossier's log.
TEST_P(ReplyTest, ValuesThatCannotBeReadAreLoggedUnderTheDossierAndLeaveTheirFields)
{
    claim(QStringLiteral("000007"),
          {{"ds_uinformopdrnr", 4711}, {"ds_uonderdelen", 80}, {"ds_lschadedat", QDate(2026, 1, 10)}});
    map[4].infupdleeg = true; // even a row that writes empty values does not write what it cannot read
    QStringList lines = dossierLines(QStringLiteral("PEETERS"), QStringLiteral("N"));
    // 261340 has month 13 and 12A45678 has a letter among its digits. Both are filled in, so they
    // are unreadable and not empty, and the two cases have to stay apart: an empty value may clear
    // a field, an unreadable one may not.
    lines[2] = blockLine(3,
                         {{3, QStringLiteral("PEETERS")},
                          {33, QStringLiteral("261340")},
                          {39, QStringLiteral("12A45678")},
                          {47, QStringLiteral("0042")}});
    lines[6] = blockLine(19, {{3, QStringLiteral("0000100")}, {75, QStringLiteral("12X")}});
    auto d = decoder();
    ASSERT_EQ(decodeFile(d, replyFile(lines), false), QStringLiteral("000007"))
        << d.shown().join(QLatin1Char('|')).toStdString();
    // The messages come in the order of reading: first the fields of the map, then the blocks with
    // fixed columns. The log must hold the same texts in the same order.
    const QStringList expected {QStringLiteral("Ongeldige waarde voor Schadedatum (11) : '261340'"),
                                QStringLiteral("Ongeldige waarde voor Onderdelen (12) : '12A45678'"),
                                QStringLiteral("Ongeldige waarde in blok 19 : '12X'")};
    EXPECT_EQ(d.shown(), expected);
    QStringList logged;
    for (const auto& r : rows(schema::doslog)) {
        EXPECT_EQ(r[schema::doslog.dl_dossier], QStringLiteral("000007"));
        EXPECT_EQ(r[schema::doslog.dl_type], QStringLiteral("A"));
        logged.push_back(r[schema::doslog.dl_oms].trimmed());
    }
    EXPECT_EQ(logged, expected);

    auto& d1 = session->select(schema::dossiers);
    ASSERT_TRUE(d1.seek(schema::dossiers.code, QStringLiteral("000007"), true));
    EXPECT_EQ(d1[schema::dossiers.ds_bschlnaam], QStringLiteral("PEETERS"));
    EXPECT_EQ(d1[schema::dossiers.ds_lschadedat], QDate(2026, 1, 10));
    EXPECT_EQ(rows(schema::dossiers2)[0][schema::dossiers2.ds_uonderdelen].toInt(), 80);
    // The unreadable value costs only its own field. The first block 19 still gives its row, and
    // so does the second.
    const auto claims = rows(schema::dosschadegv);
    ASSERT_EQ(claims.size(), 2U);
    EXPECT_EQ(claims[0][schema::dosschadegv.sg_opdracht], QStringLiteral("0000100"));

    // The dry run shows what it cannot read and logs nothing.
    auto dry = decoder();
    // Two messages instead of three: the dry run goes through the map's fields and does not report
    // the one in block 19. The log still has the three rows of the real run.
    dry.simulate(joinLines(lines));
    EXPECT_EQ(dry.shown().size(), 2);
    EXPECT_EQ(rows(schema::doslog).size(), 3U);
}

// The received folder is the only copy until all photos have arrived, so it may be removed only
// after a complete copy. A later reading of the same reply can then finish the work.
TEST_P(ReplyTest, ReceivedPhotosLeaveTheirFolderOnlyWhenEveryOneReachedTheDossier)
{
    claim(QStringLiteral("000007"), {{"ds_uinformopdrnr", 4711}});
    const QDir root(QDir(dossierFolder).filePath(QStringLiteral("fotos")));
    writeFile(root.filePath(QStringLiteral("I4711/01.jpg")), "1");
    writeFile(root.filePath(QStringLiteral("I4711/02.jpg")), "2");
    // A folder where the second photo should go: that copy fails.
    ASSERT_TRUE(root.mkpath(QStringLiteral("A000007/02.jpg")));
    const QString reply = replyFile(dossierLines(QStringLiteral("JANSSENS"), QStringLiteral("N")));
    auto d = decoder();
    ASSERT_EQ(decodeFile(d, reply, false), QStringLiteral("000007"));
    EXPECT_TRUE(d.shown().contains(QStringLiteral("Foto's niet volledig gekopieerd naar ")
                                   + QDir::toNativeSeparators(root.filePath(QStringLiteral("A000007")))));
    EXPECT_EQ(readFile(root.filePath(QStringLiteral("I4711/02.jpg"))), QByteArray("2"));

    // With the obstacle gone, the same reply read again copies the missing photo from the folder
    // that was kept, and only then is that folder removed.
    ASSERT_TRUE(QDir(root.filePath(QStringLiteral("A000007/02.jpg"))).removeRecursively());
    auto again = decoder();
    ASSERT_EQ(decodeFile(again, reply, false), QStringLiteral("000007"));
    EXPECT_EQ(readFile(root.filePath(QStringLiteral("A000007/02.jpg"))), QByteArray("2"));
    EXPECT_FALSE(root.exists(QStringLiteral("I4711")));
}

// The decoder works in the caller's session, so it must not move the record pointers the caller
// has there. A screen that shows a dossier would otherwise jump to another one.
TEST_P(ReplyTest, AConfirmationClearsTheWaitForOffersAndTheCallersAreasStayWhereTheyWere)
{
    claim(QStringLiteral("000007"), {{"ds_uinformopdrnr", 4711}, {"ds_infwbev", true}, {"ds_woffav", true}});
    claim(QStringLiteral("000003"));
    auto& mine = session->select(schema::dossiers);
    ASSERT_TRUE(mine.seek(schema::dossiers.code, QStringLiteral("000003"), true));
    auto& waiting = session->select(schema::dossiers_wacht);
    // The waiting table is empty, so this area stands at its end. The last decoding below adds a
    // row to that table, and the area must still be at its end after it.
    waiting.goTop();

    auto d = decoder();
    ASSERT_EQ(decodeFile(d, replyFile(dossierLines(QStringLiteral("JANSSENS"), QStringLiteral("N"))), false),
              QStringLiteral("000007"));
    EXPECT_EQ(eventCodes().front(), QStringLiteral("XBV"));
    for (const auto& r : rows(schema::dossiers2))
        EXPECT_FALSE(r[schema::dossiers2.ds_woffav]) << r[schema::dossiers2.ds_code].toStdString();

    // A dossier made and a reply set to wait write through areas of their own.
    QStringList other = dossierLines(QStringLiteral("PEETERS"), QStringLiteral("N"));
    other[0] = blockLine(1, {{3, QStringLiteral("0004712")}, {10, QStringLiteral("E")}});
    ASSERT_FALSE(decodeFile(d, replyFile(other), true).isEmpty());
    other[0] = blockLine(1, {{3, QStringLiteral("0004713")}, {10, QStringLiteral("E")}});
    ASSERT_EQ(decodeFile(d, replyFile(other), false), QStringLiteral("-1"));
    EXPECT_EQ(mine[schema::dossiers.ds_code], QStringLiteral("000003"));
    EXPECT_TRUE(waiting.eof());
}

// Replaced rows must disappear for good, but a row that someone else marked as deleted must
// survive. Clearing the whole table of deleted rows would pass the first demand and break the
// second.
TEST_P(ReplyTest, ACalculationReadAgainDeletesOnlyTheRowsItReplaces)
{
    claim(QStringLiteral("000007"), {{"ds_uinformopdrnr", 4711}});
    add(schema::dosauxgb, {{"au_dossier", "000009"}, {"au_det", "000020"}, {"au_code", "ZZ"}});
    auto& gb = session->select(schema::dosauxgb);
    gb.goTop();
    // A row deleted elsewhere, that can still be called back.
    db->setDeleted(schema::dosauxgb, gb.recno(), true);
    auto d = decoder();
    ASSERT_EQ(decodeFile(d, replyFile(dossierLines(QStringLiteral("JANSSENS"), QStringLiteral("N"))), false),
              QStringLiteral("000007"));
    ASSERT_EQ(decodeFile(d, replyFile(dossierLines(QStringLiteral("JANSSENS"), QStringLiteral("N"))), false),
              QStringLiteral("000007"));
    // A separate session that also shows deleted rows. A row of the first reading that was only
    // marked as deleted would turn up here as 000007 with an asterisk.
    data::DataSession all(db);
    all.setShowDeleted(true);
    QStringList kept;
    auto& every = all.select(schema::dosauxgb);
    for (every.goTop(); !every.eof(); every.skip())
        kept.push_back(every.current()[schema::dosauxgb.au_dossier]
                       + (every.isDeleted() ? QStringLiteral("*") : QString()));
    kept.sort();
    // The three codes of the last read, none of the first left behind, and the other dossier's row as it was.
    EXPECT_EQ(kept,
              (QStringList {QStringLiteral("000007"), QStringLiteral("000007"), QStringLiteral("000007"),
                            QStringLiteral("000009*")}));
}

// The dry run takes the bare record text, without the reply around it. It does look up relations,
// so the broker shows as ag and not as 0042, with values in the lower case used for changes.
TEST_P(ReplyTest, TheDryRunListsWhatTheRecordHoldsAndStoresNothing)
{
    auto d = decoder();
    const auto held = d.simulate(joinLines(dossierLines(QStringLiteral("JANSSENS"), QStringLiteral("N"))));
    QStringList fields;
    for (const Change& c : held)
        fields.push_back(c.informex + QLatin1Char('=') + c.newValue);
    EXPECT_TRUE(fields.contains(QStringLiteral("10=janssens")));
    EXPECT_TRUE(fields.contains(QStringLiteral("20=ag")));
    EXPECT_TRUE(rows(schema::dossiers).empty());
}

// Adds the dispatcher on top of the decoder. The reader has a decoder of its own, so its date is
// set through decoder(), and its lists can be caught in memory instead of being printed.
class DispatchTest : public ReplyTest {
protected:
    claims::ReplyReader reader()
    {
        claims::ReplyReader r(*session, map, dossierFolder);
        r.photoRoot = QDir(dossierFolder).filePath(QStringLiteral("fotos"));
        r.user = QStringLiteral("JP");
        r.decoder().today = QDate(2026, 6, 1);
        return r;
    }
    // The lists the reader prints, as page and line.
    void recordLists(claims::ReplyReader& r)
    {
        // Replaces the printing: each call adds one list of texts to printed, each text being the
        // page number, a colon and the line. The empty answer reports no error. The function
        // refers to the fixture, so the reader has to be used within the test.
        r.printLists = [this](const std::vector<claims::ListLine>& lines, int, bool) {
            QStringList pageLines;
            for (const auto& l : lines)
                pageLines.push_back(QString::number(l.page) + QLatin1Char(':') + l.line);
            printed.push_back(pageLines);
            return QString();
        };
    }
    std::vector<QStringList> printed;
};

// The whole road of a claim dossier on the program's own dossier: the letters of the claims letter form and
// the office printer.
class DossierRoadTest : public DispatchTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because it creates the database and the folders used here.
        // What follows changes settings shared by the whole process, so each of them has to be put
        // back in TearDown.
        DispatchTest::SetUp();
        session::app().setDatabase(db);
        session::app().programFolder = QDir(dossierFolder).filePath(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(QDir(dossierFolder).filePath(QStringLiteral("printed"))));
        auto pdf = std::make_unique<OfficePrinter>(QDir(dossierFolder).filePath(QStringLiteral("printed")));
        pdf->current = QStringLiteral("Kantoor");
        // The printer is handed over to the printing module on the next line, so a plain pointer
        // is kept to read its jobs. It is valid only until TearDown puts the earlier printers
        // back.
        printer = pdf.get();
        previousPrinters = printing::setPrinters(std::move(pdf));
        // The merged letters go to the office program's print; the test reads what it is handed.
        savedMerge = office::mergeServices();
        // Reads the merged document at the moment it is handed over, so the tests check the
        // letter's text and depend on no office program. True reports a print that succeeded.
        office::mergeServices().print = [this](const QString& path, int) {
            letters.push_back(files::WordDocument::open(path).plainText().trimmed());
            return true;
        };
        // The clerk keeps every letter the events propose ticked.
        ui::setModalHandler([this](ui::FormWindow& f) {
            asked << f.name();
            if (auto* d = dynamic_cast<ui::Dialog*>(&f))
                d->buttons()->pressOk();
        });
    }
    void TearDown() override
    {
        // The handler and the merge function both refer to this fixture, so they are taken away
        // before it goes. The base fixture is torn down last, after the program's session has let
        // go of the database.
        ui::setModalHandler({});
        office::mergeServices() = savedMerge;
        printing::setPrinters(std::move(previousPrinters));
        session::app().closeDatabase();
        session::app().programFolder.clear();
        DispatchTest::TearDown();
    }
    // A letter of the claims letter form printed automatically for `event`: one line with the injured party.
    void eventLetter(const QString& code, const QString& event, const QString& text)
    {
        // The byte arrays behind the constData pointers are temporaries that live until the end of
        // this statement, so the pointers must not be kept in variables for later use.
        add(schema::autodocs,
            {{"ad_code", code.toUtf8().constData()},
             {"ad_form", "wrddossierauto"},
             {"ad_listnaam", "Dossier"},
             {"ad_file", code.toUtf8().constData()},
             {"ad_volgtype", 1},
             {"ad_event", event.toUtf8().constData()},
             {"ad_eventauto", true}});
        // The folder is built from the form name and the list name, and the file from ad_file, so
        // the path has to agree with the row above or the letter will not be found.
        const QString folder
            = QDir(session::app().programFolder).filePath(QStringLiteral("Word/wrddossierauto/#Dossier"));
        QDir().mkpath(folder);
        files::WordDocumentBuilder().line(text).save(QDir(folder).filePath(code + QStringLiteral(".docx")));
    }

    OfficePrinter* printer = nullptr;
    std::unique_ptr<printing::Printers> previousPrinters;
    office::MergeServices savedMerge;
    QStringList letters;
    QStringList asked;
};

TEST_P(DossierRoadTest, ADossierIsSentAndItsRepliesAreReadWithPhotosLettersAndLists)
{
    // The claims letter form's data source and the letters of a change and of new offers.
    add(schema::expdfh, {{"edh_form", "wrddossierauto"}, {"edh_naam", "Dossier"}, {"edh_code", "000001"}});
    add(schema::expdfd, {{"edd_code", "000001"}, {"edd_veld", "schadelijder"}});
    add(schema::expvld, {{"vl_form", "wrddossierauto"}, {"vl_veld", "schadelijder"}, {"vl_expr", ".ds_bschlnaam"}});
    eventLetter(QStringLiteral("WIJZ"), QStringLiteral("XWZ"),
                QStringLiteral("Wijziging voor \u00ABschadelijder\u00BB"));
    eventLetter(QStringLiteral("OFF"), QStringLiteral("XOF"),
                QStringLiteral("Wrakoffertes voor \u00ABschadelijder\u00BB"));

    // The client's transfer program answers with the platform's reply and the photos of order 4711.
    claims::LinkSettings s;
    s.bemiddelaar = QStringLiteral("123456789");
    s.paswoord = QStringLiteral("pw123");
    s.goedkNr = QStringLiteral("077");
    s.stationNr = QStringLiteral("0012");
    s.bestand = QDir(clientFolder).filePath(QStringLiteral("INFEXP.TXT"));
    s.importBestand = QDir(clientFolder).filePath(QStringLiteral("reply/INFIMP.TXT"));
    replyFile(dossierLines(QStringLiteral("JANSSENS"), QStringLiteral("N")), QStringLiteral("prepared.txt"));
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        writeFile(QDir(clientFolder).filePath(QStringLiteral("answer/0004711.X01/")) + QString::fromUtf8(name), name);
    writeFile(QDir(clientFolder).filePath(QStringLiteral("JCL")), "JOB\r\n");
    const QString script = QDir(clientFolder).filePath(QStringLiteral("WinfTRF.exe"));
    // A shell script takes the place of the transfer program. Its paths are relative, so it has to
    // run in the client folder. It puts the photo folder and the prepared reply where
    // importBestand expects them.
    writeFile(script, "#!/bin/sh\nmkdir -p reply && cp -r answer/* reply/ && cp prepared.txt reply/INFIMP.TXT\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);

    // The stored name JANSEN differs from JANSSENS in the reply, which is what gives the change
    // event and its letter. It is also the name that must appear in the outgoing message.
    claim(QStringLiteral("000007"), {{"ds_uinformopdrnr", 4711}, {"ds_ibstexp", "E"}, {"ds_bschlnaam", "JANSEN"}});
    claims::ClaimRecord dossier;
    {
        // The dossier is spread over two tables, and both areas have to stand on the same code
        // before their current rows are joined into one record. The inner scope leaves the name d1
        // free for use further down.
        auto& d1 = session->select(schema::dossiers);
        auto& d2 = session->select(schema::dossiers2);
        ASSERT_TRUE(d1.seek(schema::dossiers.code, QStringLiteral("000007"), true));
        ASSERT_TRUE(d2.seek(schema::dossiers2.code, QStringLiteral("000007"), true));
        dossier = claims::ClaimRecord(d1.current(), d2.current());
    }
    claims::Outgoing out(*session, s, dossierFolder, {exported(QStringLiteral("10"), QStringLiteral(".ds_bschlnaam"))});
    ASSERT_EQ(out.makeDossierMessage(dossier, false), QString());
    ASSERT_EQ(out.write(), QString());
    ASSERT_TRUE(out.send());
    EXPECT_TRUE(readFile(QDir(clientFolder).filePath(QStringLiteral("Data.snd"))).contains("10@JANSEN@"));

    auto r = reader();
    // The decode call below gets no path, so the reader takes the file set here.
    r.importFile = s.importBestand;
    r.printCalculation = true;
    r.decode(false, false, {}, {}, 1);
    EXPECT_TRUE(r.shown().isEmpty()) << r.shown().join(QLatin1Char('|')).toStdString();
    // The event run proposed the letters, printed them from the stored dossier, and took its lists along.
    EXPECT_EQ(asked, QStringList {QStringLiteral("kivautoeventselect")});
    // Both letters carry the name from the reply and not JANSEN, so the dossier was stored before
    // the letters were merged. The new offer gives the second letter.
    EXPECT_EQ(letters,
              (QStringList {QStringLiteral("Wijziging voor JANSSENS"), QStringLiteral("Wrakoffertes voor JANSSENS")}));
    // Both lists go into one print job, each starting on a page of its own with the calculation
    // first.
    ASSERT_EQ(printer->jobs.size(), 1);
    const QStringList pages = pdfText(printer->jobs[0]).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QLatin1String("BEREKENING 4711")));
    EXPECT_TRUE(pages[1].contains(QLatin1String("INF504 VERWERKT")));
    EXPECT_FALSE(pages[0].contains(QLatin1String("INF504")));
    EXPECT_EQ(rows(schema::dosauxgb).size(), 3U);
    // The folder 0004711.X01 is split into the order number and a sequence number: 4711 leads to
    // dossier 000007, and 01 becomes the folder under Informex.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        EXPECT_EQ(readFile(QDir(dossierFolder).filePath(QStringLiteral("fotos/A000007/Informex/01/"))
                           + QString::fromUtf8(name)),
                  QByteArray(name));
    const QStringList received
        = QDir(dossierFolder + QStringLiteral("/Informex/Receive")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(received.size(), 1);
    ASSERT_FALSE(r.changes().empty());
    EXPECT_EQ(r.changes()[0].dossier, QStringLiteral("000007"));

    // A second reply for the same dossier updates it; the dossier's platform log holds both.
    writeFile(QDir(clientFolder).filePath(QStringLiteral("prepared.txt")),
              readFile(replyFile(dossierLines(QStringLiteral("PEETERS"), QStringLiteral("N")),
                                 QStringLiteral("second.txt"))));
    writeFile(s.bestand, "A@504@");
    ASSERT_TRUE(out.send());
    letters.clear();
    auto again = reader();
    again.importFile = s.importBestand;
    again.decode(false, false, {}, {}, 1);
    // Only the name has changed. Offer 001 is known from the first reply, so no letter about new
    // offers may follow.
    EXPECT_EQ(letters.size(), 1);
    EXPECT_TRUE(letters.contains(QStringLiteral("Wijziging voor PEETERS")));
    ASSERT_EQ(printer->jobs.size(), 2);
    EXPECT_TRUE(pdfText(printer->jobs[1]).contains(QLatin1String("INF504 VERWERKT")));
    auto& d1 = session->select(schema::dossiers);
    ASSERT_TRUE(d1.seek(schema::dossiers.code, QStringLiteral("000007"), true));
    EXPECT_EQ(d1[schema::dossiers.ds_bschlnaam], QStringLiteral("PEETERS"));
    int reads = 0;
    // Rows are counted for this dossier and this type only, because the log also holds a line for
    // each list.
    for (const auto& row : rows(schema::dosinf))
        reads += row[schema::dosinf.di_dossier].trimmed() == QLatin1String("000007")
                && row[schema::dosinf.di_type].trimmed() == QLatin1String("READ")
            ? 1
            : 0;
    EXPECT_EQ(reads, 2);
}

// The file has two 9S lists and one other list. The first 9S list, INFORMEX 12, is printed in
// neither run; the second depends on the flag.
TEST_P(DispatchTest, ListsAreKeptOrDroppedByTheirKindAndPagedByFormFeeds)
{
    auto r = reader();
    r.letters = nullptr;
    recordLists(r);
    QStringList file {QStringLiteral("HD09S@HL@"), QStringLiteral("INFORMEX 12"),  QStringLiteral("HD09S@HL@"),
                      QStringLiteral("CALC 1"),    QStringLiteral("\fCALC 2"),     QStringLiteral("CALC 3"),
                      QStringLiteral("HD07L@HL@"), QStringLiteral("ANDERE LIJST"), kTrailer};
    const QString path = QDir(clientFolder).filePath(QStringLiteral("lists.txt"));
    writeFile(path, joinLines(file).toLatin1());

    // With the second argument true the calculation is left out as well, and the page count starts
    // at 1 with the list that remains.
    r.decode(false, true, path, {}, 1);
    ASSERT_EQ(printed.size(), 1U);
    EXPECT_EQ(printed[0], (QStringList {QStringLiteral("1:ANDERE LIJST")}));

    printed.clear();
    r.decode(false, false, path, {}, 2);
    ASSERT_EQ(printed.size(), 1U);
    // The form feed before CALC 2 starts page 2, and CALC 3 stays on that page. The next list
    // starts a new page without a form feed of its own, hence page 3.
    EXPECT_EQ(printed[0],
              (QStringList {QStringLiteral("1:CALC 1"), QStringLiteral("2:CALC 2"), QStringLiteral("2:CALC 3"),
                            QStringLiteral("3:ANDERE LIJST")}));

    // A record read by number, and dropped.
    ASSERT_EQ(r.read(path), QString());
    EXPECT_EQ(r.getrecord(2)->data.left(6), QStringLiteral("CALC 1"));
    r.removerecord(2);
    EXPECT_EQ(r.getrecord(2)->data, QStringLiteral("ANDERE LIJST\r\n"));
    EXPECT_FALSE(r.getrecord(3).has_value());
    EXPECT_FALSE(r.getrecord(0).has_value());
}

// The first reading fills the change list and the second must empty it, although it decodes
// nothing. Otherwise the caller would show changes that belong to an earlier reply.
TEST_P(DispatchTest, AReplyReadForAGivenDossierCarriesNoChangesOfTheReplyBefore)
{
    claim(QStringLiteral("000007"), {{"ds_uinformopdrnr", 4711}, {"ds_bschlnaam", "JANSSENS"}});
    auto r = reader();
    r.letters = nullptr;
    recordLists(r);
    const QString path = replyFile(dossierLines(QStringLiteral("PEETERS"), QStringLiteral("N")));
    r.decode(false, false, path, {}, 1);
    ASSERT_FALSE(r.changes().empty());
    // Read for a dossier the caller names, the records are not decoded: the reply changes nothing.
    r.decode(false, false, path, QStringLiteral("000007"), 1);
    EXPECT_TRUE(r.changes().empty());
}

// A waiting reply has to be complete enough to be read later without its file: the record and its
// 9S list both come back from the waiting table.
TEST_P(DispatchTest, AWaitingReplyChosenToBeReadMakesItsDossierAndLeavesTheWaitingList)
{
    auto d = decoder();
    std::vector<ReplyRecord> records;
    ASSERT_EQ(claims::splitReply(replyFile(dossierLines(QStringLiteral("JANSSENS"), QStringLiteral("N"))), {}, records),
              QString());
    ASSERT_EQ(d.decode(records[1], false, joinLines({"1", "2", "3", "4", "5"}), {}, false), QStringLiteral("-1"));
    auto& waiting = session->select(schema::dossiers_wacht);
    waiting.setOrder(-1);
    waiting.goTop();
    ASSERT_FALSE(waiting.eof());
    EXPECT_TRUE(waiting[schema::dossiers_wacht.dw_list9SOk]);
    // Marks the row as chosen; readWaiting then builds its records from it.
    waiting.set(schema::dossiers_wacht.dw_read, true);

    auto r = reader();
    r.readWaiting();
    // Two records and not three, because no 99L list was handed over when the reply was set to
    // wait. The list comes before the record, as in a reply file.
    ASSERT_EQ(r.records().size(), 2U);
    EXPECT_EQ(r.records()[0].type, QStringLiteral("S"));
    ReplyRecord& record = r.records()[1];
    // The id ties the record to its row in the waiting table. Records split from a file are
    // decoded without that tie, so it must not be lost between reading and decoding.
    EXPECT_FALSE(record.id.isEmpty());
    EXPECT_EQ(r.decoder().decode(record, true, r.records()[0].data, {}, false), QStringLiteral("000001"));
    EXPECT_TRUE(r.decoder().shown().isEmpty()) << r.decoder().shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(rows(schema::dossiers_wacht).empty());
    EXPECT_EQ(rows(schema::dossiers).size(), 1U);
}

// Photo folders are looked for next to the reply file, so the content of that file does not matter
// here.
TEST_P(DispatchTest, ReceivedPhotosGoToTheirDossierAndCannotLeaveTheirFolder)
{
    claim(QStringLiteral("000045"), {{"ds_uinformopdrnr", 1234567}});
    const QString reply = QDir(clientFolder).filePath(QStringLiteral("in/INFIMP.TXT"));
    writeFile(reply, "x");
    writeFile(QDir(clientFolder).filePath(QStringLiteral("in/1234567.X01/p.jpg")), "new");
    writeFile(QDir(clientFolder).filePath(QStringLiteral("in/7654321.X02/q.jpg")), "q");
    // Taken as it stands, the part after X would be two dots, and Informex/.. leads back up to
    // fotos/I7654321. Such a folder must be passed over, which the last two checks prove for both
    // levels above Informex.
    writeFile(QDir(clientFolder).filePath(QStringLiteral("in/7654321.X../r.jpg")), "r");
    writeFile(QDir(dossierFolder).filePath(QStringLiteral("fotos/A000045/Informex/01/p.jpg")), "old");
    auto r = reader();
    r.decodePhotos(reply);
    // The dossier already had a p.jpg in this place, and the newly received one replaces it.
    EXPECT_EQ(readFile(QDir(dossierFolder).filePath(QStringLiteral("fotos/A000045/Informex/01/p.jpg"))),
              QByteArray("new"));
    EXPECT_EQ(readFile(QDir(dossierFolder).filePath(QStringLiteral("fotos/I7654321/Informex/02/q.jpg"))),
              QByteArray("q"));
    EXPECT_FALSE(QFile::exists(QDir(dossierFolder).filePath(QStringLiteral("fotos/I7654321/r.jpg"))));
    EXPECT_FALSE(QFile::exists(QDir(dossierFolder).filePath(QStringLiteral("fotos/r.jpg"))));
}

// Each fixture needs a line of its own: parameterised tests belong to the fixture they name, and a
// derived fixture does not run the tests of its base. GoogleTest reports a parameterised suite
// that is never instantiated as a failure.
INSTANTIATE_TEST_SUITE_P(Engines, DispatchTest, ::testing::ValuesIn(engines()));
INSTANTIATE_TEST_SUITE_P(Engines, DossierRoadTest, ::testing::ValuesIn(engines()));

INSTANTIATE_TEST_SUITE_P(Engines, ReplyTest, ::testing::ValuesIn(engines()));

} // namespace
} // namespace orv::test
