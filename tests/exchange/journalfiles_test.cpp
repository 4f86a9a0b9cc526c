// The invoice and journal files of the batch run, on each engine: the rows booked with their signs and sums, the
// French invoice, and the files that write nothing because a line cannot be booked.
#include "exchange/journalfiles.h"
#include "fixture.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/sales.h"

#include <QDir>
#include <QFile>

namespace orv::test {
namespace {

using namespace orv::exchange;
using schema::hipx;
using schema::hvkd;

// Gives each test an Import directory, the twelve periods of 2026, one VAT code and one customer,
// so that a problem reported by an import comes from the lines of its file or from a setting the
// test changed.
class JournalFilesTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // An empty name gives the temporary directory itself, which is also what the tests pass to
        // the imports as their base; the files are then expected in Import below it.
        QDir(path({})).mkpath(QStringLiteral("Import"));
        // The last day is found as the first of the next month less one day: period 2 runs from 1
        // February to 1 March less a day, 28 February. The periods join without gaps, and a date
        // outside 2026 has none.
        for (int p = 1; p <= 12; ++p)
            add(schema::pepx,
                {{"pe_bkj", 2026},
                 {"pe_per", p},
                 {"pe_bda", QDate(2026, p, 1)},
                 {"pe_eda", QDate(2026, p, 1).addMonths(1).addDays(-1)}});
        // The B lines of facturen.txt name only the code 21; the account 451000 in their journal
        // rows comes from here.
        add(schema::btwvk, {{"btwv_cod", "21"}, {"btwv_rf1", "451000"}});
        add(schema::klpx, {{"kl_cod", "000012"}, {"kl_nam", "Klant A"}, {"kl_srt", "U"}});
        settings.customersAccount = QStringLiteral("400000");
        settings.currency = QStringLiteral("EUR");
        settings.frenchInvoices = QStringLiteral("VFR");
        settings.frenchCredits = QStringLiteral("VNF");
    }
    // Every journal row as "kind line account relation amount turnover vat journal period".
    QStringList journal()
    {
        QStringList out;
        // The expected lists below depend on the order in which rows() walks the table, not on the
        // order of the lines in a file.
        for (const auto& r : rows(hipx))
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                       .arg(r[hipx.hi_cde], r[hipx.hi_lnr].toString(), r[hipx.hi_ark], r[hipx.hi_drk],
                            r[hipx.hi_bbf].toString(2), r[hipx.hi_zcf].toString(2), r[hipx.hi_btw].toString(2),
                            r[hipx.hi_afk], r[hipx.hi_per].toString());
        return out;
    }
    JournalSettings settings;
};

TEST_P(JournalFilesTest, AnInvoiceAndACreditNoteAreBookedWithTheirSigns)
{
    // In each document the K line is the total of the T and B lines: 100 + 50 + 31.5 = 181.5, and
    // 100 + 21 = 121. The second document also has a year of two digits and no due date, and the
    // empty line between the two must be passed over without a problem.
    write(QStringLiteral("Import/facturen.txt"),
          "T;000012;F;15;10/03/2026;10/04/2026;100;1;21;700000\r\n"
          "T;000012;F;15;10/03/2026;10/04/2026;50;2;21;700100\r\n"
          "B;000012;F;15;10/03/2026;10/04/2026;31.5;3;21\r\n"
          "K;000012;F;15;10/03/2026;10/04/2026;181.5\r\n"
          "\r\n"
          "T;000012;K;16;10/03/26;;100;1;21;700000\r\n"
          "B;000012;K;16;10/03/26;;21;2;21\r\n"
          "K;000012;K;16;10/03/26;;121\r\n");
    const BatchOutcome o = import_facturen(*session, path({}), settings);
    EXPECT_TRUE(o.problems.isEmpty()) << o.problems.join(QLatin1Char('\n')).toStdString();
    // An invoice books its T and B lines negative and the customer positive, and a credit note the
    // reverse, so each document adds up to zero. The customer row also carries the sums of the
    // lines before it: 100 + 50 = 150 turnover and 31.50 vat.
    EXPECT_EQ(journal(),
              (QStringList {
                  QStringLiteral("A 1 700000 700000 -100.00 0.00 0.00 VKF 3"),
                  QStringLiteral("A 2 700100 700100 -50.00 0.00 0.00 VKF 3"),
                  QStringLiteral("A 3 451000 451000 -31.50 0.00 0.00 VKF 3"),
                  QStringLiteral("K 1 400000 000012 181.50 150.00 31.50 VKF 3"),
                  QStringLiteral("A 1 700000 700000 100.00 0.00 0.00 VKN 3"),
                  QStringLiteral("A 2 451000 451000 21.00 0.00 0.00 VKN 3"),
                  QStringLiteral("K 1 400000 000012 -121.00 -100.00 -21.00 VKN 3"),
              }));
    const auto headers = rows(hvkd);
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0][hvkd.hv_nr], QStringLiteral("000015"));
    EXPECT_EQ(headers[0][hvkd.hv_naam], QStringLiteral("Klant A"));
    // The header keeps the total of a credit note positive, while its customer row in the journal
    // is -121.
    EXPECT_EQ(headers[1][hvkd.hv_totaal], Decimal(121));
    // A file that has been booked is gone, so a next run cannot book it twice.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Import/facturen.txt"))));
}

TEST_P(JournalFilesTest, FrenchRowsAreNumberedAndTheirVatAddsUp)
{
    // These lines have neither a line number nor an account. The T lines are numbered 21, 22 and
    // on within a document, starting again at 21 for the next, while both B lines get 2. The vat
    // of the customer row must be 10 + 5 = 15, not just the last B line.
    write(QStringLiteral("Import/facturen_france2.txt"),
          "T;000012;F;20;01/05/2026;;100\r\n"
          "T;000012;F;20;01/05/2026;;40\r\n"
          "B;000012;F;20;01/05/2026;;10\r\n"
          "B;000012;F;20;01/05/2026;;5\r\n"
          "K;000012;F;20;01/05/2026;;155\r\n"
          "T;000099;F;21;01/05/2026;;7\r\n"
          "K;000099;F;22;01/05/2026;;9\r\n");
    const BatchOutcome o = import_facturen_france(*session, path({}), settings);
    EXPECT_TRUE(o.problems.isEmpty()) << o.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(journal(),
              (QStringList {
                  QStringLiteral("A 21 700009 700009 -100.00 0.00 0.00 VFR 5"),
                  QStringLiteral("A 22 700009 700009 -40.00 0.00 0.00 VFR 5"),
                  QStringLiteral("A 2 498008 498008 -10.00 0.00 0.00 VFR 5"),
                  QStringLiteral("A 2 498008 498008 -5.00 0.00 0.00 VFR 5"),
                  QStringLiteral("K 1 400000 000012 155.00 140.00 15.00 VFR 5"),
                  QStringLiteral("A 21 700008 700008 -7.00 0.00 0.00 VFR 5"),
                  // Document 21 had no customer line: document 22 starts from nothing.
                  QStringLiteral("K 1 400000 000099 9.00 0.00 0.00 VFR 5"),
              }));
}

TEST_P(JournalFilesTest, AFileWithALineThatCannotBeBookedWritesNothing)
{
    struct Case {
        const char* file;
        const char* problem;
    };
    // The first line is good in every case and the fault is in the second: no period covers 2019,
    // February has no 31st, and X is no kind of line. An import that booked line by line would
    // leave the first row behind.
    const Case cases[] {
        {"T;000012;F;15;10/03/2026;;100;1;21;700000\r\nK;000012;F;15;10/03/2019;;100\r\n", "geen enkele periode"},
        {"T;000012;F;15;10/03/2026;;100;1;21;700000\r\nK;000012;F;15;31/02/2026;;100\r\n", "geen datum"},
        {"T;000012;F;15;10/03/2026;;100;1;21;700000\r\nX;000012;F;15;10/03/2026;;100\r\n", "onbekende soort"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        write(QStringLiteral("Import/facturen.txt"), c.file);
        const BatchOutcome o = import_facturen(*session, path({}), settings);
        ASSERT_EQ(o.problems.size(), 1);
        EXPECT_TRUE(o.problems[0].contains(QStringLiteral("regel 2"))) << o.problems[0].toStdString();
        EXPECT_TRUE(o.problems[0].contains(QString::fromLatin1(c.problem))) << o.problems[0].toStdString();
        EXPECT_TRUE(rows(hipx).empty());
        // The refused file stays where it was, so it can be corrected and run again.
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("Import/facturen.txt"))));
    }
    // A write that fails: nothing of the file.
    write(QStringLiteral("Import/facturen.txt"),
          "T;000012;F;15;10/03/2026;;100;1;21;700000\r\nK;000012;F;15;10/03/2026;;100\r\n");
    installFaults({&hipx, &hvkd});
    // The file takes three writes, two journal rows and a header, and each of them fails once. One
    // problem is reported each time, and rows written before the failure must be gone too.
    for (int n = 1; n <= 3; ++n) {
        failWrite(n);
        EXPECT_EQ(import_facturen(*session, path({}), settings).problems.size(), 1);
        // Counting down from -1 does not reach 0, so writes succeed again, as the run after the
        // loop needs.
        failWrite(-1);
        EXPECT_TRUE(rows(hipx).empty());
        EXPECT_TRUE(rows(hvkd).empty());
    }
    EXPECT_EQ(import_facturen(*session, path({}), settings).problems.size(), 0);
    EXPECT_EQ(rows(hipx).size(), 2u);
}

TEST_P(JournalFilesTest, TheFrenchInvoiceHasItsSectionAndItsLines)
{
    settings.frenchCustomer = QStringLiteral("12");
    settings.frenchInvoiceCounter = QStringLiteral("FRA");
    settings.frenchMargin = Decimal(10);
    // Only EH-100 exists. The line for GEEN gives no detail row, which leaves two rows from three
    // lines, and the run returns one note.
    add(schema::f_arpx,
        {{"ar_grc", "KR"}, {"ar_cod", "EH-100"}, {"ar_omn", "Kraan"}, {"ar_akp", Decimal::of("12.345")}});
    write(QStringLiteral("Import/facturen_france1.txt"), "F;x;KR;EH-100;;2\r\nF;x;KR;GEEN;;1\r\nK;x;KR;EH-100;;1\r\n");
    // Without the customer nothing is drawn or written.
    settings.frenchCustomer = QStringLiteral("99");
    // The failed run must leave the file in place, since the second run below reads the same one.
    // The empty nrpx shows that no invoice number was used up either.
    EXPECT_EQ(import_facturen_france(*session, path({}), settings).problems.size(), 1);
    EXPECT_TRUE(rows(schema::nrpx).empty());
    settings.frenchCustomer = QStringLiteral("12");
    const BatchOutcome o = import_facturen_france(*session, path({}), settings);
    ASSERT_EQ(o.notes.size(), 1);
    const auto headers = rows(schema::f_hfpx);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0][schema::f_hfpx.hf_naam], QStringLiteral("Klant A"));
    EXPECT_EQ(rows(schema::f_rfpx).size(), 1u);
    const auto lines = rows(schema::f_dfpx);
    ASSERT_EQ(lines.size(), 2u);
    // Detail lines are numbered in steps of 20, so the second one is 000040.
    EXPECT_EQ(lines[1][schema::f_dfpx.df_det], QStringLiteral("000040"));
    // The purchase price plus the margin of 10 percent, rounded to cents: 12.345 x 1.10 = 13.5795,
    // which becomes 13.58.
    EXPECT_EQ(lines[0][schema::f_dfpx.df_vkp], Decimal::of("13.58"));
    // The K line asks for 1 and is a credit, so it stands on the same invoice with the quantity
    // -1.
    EXPECT_EQ(lines[1][schema::f_dfpx.df_aant], Decimal(-1));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Import/facturen_france1.txt"))));
}

} // namespace

// Each TEST_P above runs once for every engine in engines(), with the same expected rows.
INSTANTIATE_TEST_SUITE_P(Engines, JournalFilesTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace orv::test
