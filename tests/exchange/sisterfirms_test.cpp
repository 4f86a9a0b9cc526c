// The batches between sister firms: re-invoicing files become one delivery note per customer, customers come in
// from klanten.txt; a file is one transaction, and a run broken off makes every note once, on each engine.
#include "exchange/sisterfirms.h"
#include "fixture.h"
#include "platform/base/clock.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/sales.h"

#include <QDir>
#include <QFile>

namespace orv::test {
namespace {

using namespace orv::exchange;
using schema::f_dlpx;
using schema::f_hlpx;
using schema::klpx;

// The tests write files into Import, run a batch on the folder above it, and then look at the
// tables and at where the files went. The settings made here are passed to each batch and supply
// what the files leave out.
class SisterFirmsTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        QDir(path({})).mkpath(QStringLiteral("Import"));
        // Given without leading zeros: the note made from it must carry 000077, the number filled
        // up to six digits.
        settings.ownCustomer = QStringLiteral("77");
        settings.defaultVat = QStringLiteral("3");
        settings.currency = QStringLiteral("EUR");
    }
    static QByteArray record(const char* customer, const char* group, const char* code, const char* text,
                             const char* qty, const char* price, const char* account, const char* vat)
    {
        // Eight fields, each closed by a semicolon, then the bytes 4 and 5 as the end of the
        // record. There is no line end, so records are simply joined: the second one below reads
        // 000034;BAD;B-1;Bad;-1.0000;99.9900;700100;1; before those two bytes.
        return QByteArray(customer) + ';' + group + ';' + code + ';' + text + ';' + qty + ';' + price + ';' + account
            + ';' + vat + ";\x04\x05";
    }
    QStringList history() const { return QDir(path(QStringLiteral("Import/historiek"))).entryList(QDir::Files); }
    SisterSettings settings;
};

TEST_P(SisterFirmsTest, EachCustomerOfAFileGetsItsOwnNote)
{
    // Customer 000012 is on file and gives the note its name. 000034 is not on file, yet gets a
    // note as well.
    add(klpx, {{"kl_cod", "000012"}, {"kl_nam", "Zuster A"}, {"kl_bvw", "000003"}});
    // The records of 000012 stand on both sides of the one of 000034, so the batch has to gather
    // them by customer and cannot start a note at each change.
    write(QStringLiteral("Import/vznotas_a.txt"),
          record("000012", "KRA", "EH-100", "Kraan \"inox\"", "2.0000", "10.5000", "700000", "")
              + record("000034", "BAD", "B-1", "Bad", "-1.0000", "99.9900", "700100", "1")
              + record("000012", "KRA", "EH-200", "Kraan", "1.0000", "5.0000", "700000", "3"));
    write(QStringLiteral("Import/vznotas_b.txt"), QByteArray());
    const BatchOutcome o = levbons(*session, path({}), settings);
    EXPECT_TRUE(o.problems.isEmpty()) << o.problems.join(QLatin1Char('\n')).toStdString();
    // Two notes from the first file, one per customer, and one from the empty file.
    ASSERT_EQ(o.notes.size(), 3);
    const auto notes = rows(f_hlpx);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0][f_hlpx.hl_klt], QStringLiteral("000012"));
    EXPECT_EQ(notes[0][f_hlpx.hl_naam], QStringLiteral("Zuster A"));
    EXPECT_EQ(notes[0][f_hlpx.hl_stbtw], QString()) << "the header takes the first record's blank VAT code";
    EXPECT_EQ(notes[1][f_hlpx.hl_klt], QStringLiteral("000034"));
    EXPECT_EQ(notes[1][f_hlpx.hl_stimp], QStringLiteral("700100"));
    EXPECT_EQ(notes[2][f_hlpx.hl_klt], QStringLiteral("000077")) << "an empty file: the firm's own customer number";
    const auto lines = rows(f_dlpx);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0][f_dlpx.dl_nrl], notes[0][f_hlpx.hl_nrl]);
    EXPECT_EQ(lines[0][f_dlpx.dl_oms], QStringLiteral("Kraan \"inox\""));
    // The record had a blank VAT code, and the line takes the default 3 from the settings while
    // the header stays blank.
    EXPECT_EQ(lines[0][f_dlpx.dl_btw], QStringLiteral("3"));
    // This is the second line of the first note, made from the third record of the file. Its
    // number is text filled up with zeros to six places, so that sorting as text keeps the numeric
    // order.
    EXPECT_EQ(lines[1][f_dlpx.dl_det], QStringLiteral("000040"));
    // The negative quantity keeps its sign. It was the second record of the file but comes last
    // here, since its note follows that of 000012.
    EXPECT_EQ(lines[2][f_dlpx.dl_aant], Decimal(-1));
    // Both files end up in historiek, the empty one too.
    EXPECT_EQ(history().size(), 2);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Import/vznotas_a.txt"))));
}

TEST_P(SisterFirmsTest, ARunBrokenOffMakesEveryNoteOnce)
{
    // Two customers in one file, so a failure in the second note must also undo the first.
    const QByteArray file = record("000012", "KRA", "EH-100", "Kraan", "2.0000", "10.0000", "700000", "3")
        + record("000034", "BAD", "B-1", "Bad", "1.0000", "9.0000", "700100", "3");
    write(QStringLiteral("Import/vznotas_a.txt"), file);
    installFaults({&f_hlpx, &schema::f_rlpx, &f_dlpx, &schema::nrpx});
    // The time is kept for the last part of the test, where the file is put back with the same
    // name, content and time as the one already processed.
    const QDateTime written = QFileInfo(path(QStringLiteral("Import/vznotas_a.txt"))).lastModified();
    // Each write failed in turn: nothing of the file, and the file stays; then the run that no write fails.
    int failed = 0;
    // With n = 1 the first write to the tables above fails, with n = 2 the second, and so on until
    // n lies past the last write and the run succeeds. The limit keeps the loop finite.
    for (int n = 1; n < 40; ++n) {
        failWrite(n);
        const BatchOutcome o = levbons(*session, path({}), settings);
        // The fault is switched off at once, so that it cannot strike outside the batch.
        failWrite(-1);
        if (o.problems.isEmpty()) {
            EXPECT_EQ(o.notes.size(), 2);
            break;
        }
        ++failed;
        EXPECT_TRUE(rows(f_hlpx).empty());
        EXPECT_TRUE(rows(f_dlpx).empty());
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("Import/vznotas_a.txt"))));
    }
    // Shows that the faults did strike: had none of them worked, the first run would have
    // succeeded and the count would be 0.
    EXPECT_GE(failed, 6);
    // Stopped after the commit, before the file was moved: the file is there again, and the next run only moves it.
    write(QStringLiteral("Import/vznotas_a.txt"), file);
    {
        QFile f(path(QStringLiteral("Import/vznotas_a.txt")));
        // The file must be open for its time to be set. ReadWrite keeps the content, whereas
        // WriteOnly alone would empty the file.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    }
    const BatchOutcome again = levbons(*session, path({}), settings);
    // No note is reported and the table still holds the two from the loop, so the batch recognised
    // the file as already processed.
    EXPECT_TRUE(again.notes.isEmpty());
    EXPECT_EQ(rows(f_hlpx).size(), 2u);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Import/vznotas_a.txt"))));
}

TEST_P(SisterFirmsTest, CustomersComeInFromTheirFile)
{
    add(klpx, {{"kl_cod", "000005"}, {"kl_nam", "Oud"}, {"kl_tel", "011"}, {"kl_klstatus", "X"}});
    // The code of the first line is trimmed and filled up to 000005, which is the customer on
    // file. The line without a code is passed over, and 7 comes twice, so four lines leave two
    // customers.
    write(QStringLiteral("Import/klanten.txt"),
          " 5 ;OUD;Oud Nieuw;Straat 1;3500;Hasselt\r\n"
          ";Zonder code\r\n"
          "7;NIEUW;Nieuw;;;;BE;BE;0123456749;N;;;;;a@b.be\r\n"
          "7;NIEUW;Nieuwer\r\n");
    const BatchOutcome o = import_klanten(*session, path({}), settings);
    EXPECT_TRUE(o.problems.isEmpty());
    const auto k = rows(klpx);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0][klpx.kl_nam], QStringLiteral("Oud Nieuw"));
    EXPECT_EQ(k[0][klpx.kl_tel], QString()) << "a missing field empties the field";
    // The customer had status X before; the import sets it to G.
    EXPECT_EQ(k[0][klpx.kl_klstatus], QStringLiteral("G"));
    EXPECT_EQ(k[1][klpx.kl_cod], QStringLiteral("000007"));
    // Both lines with code 7 go to the same customer, and the later one wins.
    EXPECT_EQ(k[1][klpx.kl_nam], QStringLiteral("Nieuwer"));
    // Neither line names a currency, so the customer takes the one from the settings.
    EXPECT_EQ(k[1][klpx.kl_mnt], QStringLiteral("EUR"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Import/klanten.txt"))));
    // The file is kept beside its old place under another name, so a next run does not find it as
    // klanten.txt again.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Import/klanten_copy.txt"))));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, SisterFirmsTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace orv::test
