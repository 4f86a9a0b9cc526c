/*
 * Books sales invoices and credit notes into the bookkeeping journal and the sales history, and
 * checks the result against amounts worked out by hand. A test writes documents through the
 * fixture's builders, adjusts the shared settings, lets InvoiceTransfer take one document or a
 * range, and reads back journal rows, counts and messages. The check that recurs is a journal
 * whose signed amounts add up to zero. Some tests make writes fail, or set two threads or two
 * processes on the same invoices, to show that a document is booked whole and once, or stays as it
 * was. The last test drives the transfer form by keyboard.
 */
#include "sales/support/salesdb.h"

#include "driver.h"
#include "platform/ui/dialogs.h"
#include "sales/transfer/firm.h"

#include "platform/base/clock.h"
#include "platform/data/query.h"
#include "routines/checks.h"
#include "routines/numbering.h"
#include "sales/module.h"
#include "sales/print/documents.h"
#include "sales/transfer/transfer.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/messages.h"
#include "session/systemsettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

using namespace orv;
using namespace orv::schema;
using orv::sales::InvoiceTransfer;

namespace {

using test::d;

using test::Row;

// GoogleTest builds a new fixture for each test and engine, so a test may change settings or add
// rows without touching the next one. The helpers write and read the tables directly, which keeps
// the expectations independent of the code under test.
class TransferTest : public test::SalesDatabase {
protected:
    // The tables come from the same dictionary that installFaults() and snapshot() use. A table
    // added there is therefore created, covered by the fault test and compared in the snapshots
    // without a change here.
    TransferTest() : SalesDatabase(test::transferDictionary().tables()) { }
    void SetUp() override
    {
        // The base class goes first, because the add() calls below need the database it opens.
        SalesDatabase::SetUp();
        test::transferRates();

        add(mntpx, {{"mt_cod", "EUR"}, {"mt_munt", "EUR"}});
        add(mntpx, {{"mt_cod", "USD"}, {"mt_munt", "USD"}});
        // One euro is 1.25 dollars from 1 January 2026, so 50 dollars become 40 euro. Pounds get
        // neither a currency row nor a rate; the test that expects a refusal for GBP rests on
        // that.
        add(koersen, {{"ks_munt", "USD"}, {"ks_dat", QDate(2026, 1, 1)}, {"ks_coef2", d("1.25")}});
        for (int p = 1; p <= 12; ++p) {
            const QDate first(2026, p, 1);
            // A period ends the day before the next month begins: February runs from 1 February to
            // 1 March less one day, 28 February. Periods exist for 2026 alone, so a document dated
            // 2031 finds none.
            add(pepx, {{"pe_bkj", 2026}, {"pe_per", p}, {"pe_bda", first}, {"pe_eda", first.addMonths(1).addDays(-1)}});
        }
        add(klpx, {{"kl_cod", "000001"}, {"kl_nam", "Bakkerij Peeters"}, {"kl_lnd", "BE"}});
        // The second customer differs in kl_srt and kl_eeg, which makes an invoice to it produce
        // Intrastat rows. The tests that count rows in intra use this customer.
        add(klpx, {{"kl_cod", "000002"}, {"kl_nam", "Bouwbedrijf Jansen"}, {"kl_srt", "U"}, {"kl_eeg", "NL"}});

        // Filled last and kept as a member, so a test changes only the settings it is about before
        // it calls transfer().
        settings = test::transferSettings(programDir.path());
    }
    // Stores a header with one section, "000020", and no lines; line() adds those. The date is
    // fixed at 14 March 2026, which is why the tests expect period 3 and that date on articles. By
    // default the document counts as printed, through the "*" in hf_afd.
    void document(const char* kind, const char* number, const char* customer = "000001", const char* currency = "EUR",
                  std::initializer_list<std::pair<const char*, Value>> extra = {})
    {
        data::Record r(f_hfpx);
        r.setValue(QStringLiteral("hf_doc"), QString::fromLatin1(kind));
        r.setValue(QStringLiteral("hf_nr"), QString::fromLatin1(number));
        r.setValue(QStringLiteral("hf_klt"), QString::fromLatin1(customer));
        r.setValue(QStringLiteral("hf_mnt"), QString::fromLatin1(currency));
        r.setValue(QStringLiteral("hf_dat"), QDate(2026, 3, 14));
        r.setValue(QStringLiteral("hf_afd"), QStringLiteral("*"));
        r.setValue(QStringLiteral("hf_bh"), QStringLiteral("levering maart"));
        // Applied after the defaults, so an extra value replaces one set above: {"hf_afd", ""}
        // turns the document into an unprinted one, and {"hf_dat", ...} moves its date.
        for (const auto& [field, value] : extra)
            r.setValue(QString::fromLatin1(field), value);
        db->insertRow(f_hfpx, r);
        add(f_rfpx, {{"rf_doc", kind}, {"rf_nr", number}, {"rf_rnr", "000020"}, {"rf_oms", "Standaardrubriek"}});
    }
    // Adds one detail line to section "000020" of a document made by document(). Quantity, price
    // and discount are passed as text and turned into decimals, so no binary fraction gets into
    // the amounts. The VAT codes used here book at 21 % for "3", 12 % for "2" and 6 % for "1".
    void line(const char* kind, const char* number, const char* det, const char* vat, const char* account,
              const char* quantity, const char* price, const char* discount = "0", const char* article = "")
    {
        // The article group is filled only together with an article. A line without one has both
        // fields empty and so matches no row in the article table.
        add(f_dfpx,
            {{"df_doc", kind},
             {"df_nr", number},
             {"df_rnr", "000020"},
             {"df_det", det},
             {"df_btw", vat},
             {"df_imp", account},
             {"df_aant", d(quantity)},
             {"df_vkp", d(price)},
             {"df_kort", d(discount)},
             {"df_grc", article[0] ? "GRP" : ""},
             {"df_art", article},
             {"df_oms", "Omschrijving"}});
    }
    // Builds a new InvoiceTransfer on each call, so settings changed between two calls count for
    // the second one. Tests that need the beforeWrite hook, run() or transferred() make their own
    // object instead.
    InvoiceTransfer::Outcome transfer(const char* kind, const char* number)
    {
        InvoiceTransfer t(*session, settings);
        return t.transfer(QString::fromLatin1(kind), QString::fromLatin1(number));
    }

    // Gives the type "V" rows of one document in order of line number, as plain values that
    // compare with a literal list. Because the whole list is compared, a surplus row fails a test
    // as surely as a wrong amount. Payment rows have type "F" and stay out.
    std::vector<Row> journal(const char* kind, const char* number)
    {
        data::Query q(*db);
        auto h = q.from(hipx);
        // The journal keeps the number as a numeral where the sales tables keep eight characters,
        // so "00000012" has to become 12 before it can match.
        q.where(h.col(hipx.hi_dok) == Value(QString::fromLatin1(kind))
                && h.col(hipx.hi_bnr) == Value(Decimal(QString::fromLatin1(number).toLongLong()))
                && h.col(hipx.hi_typ) == Value(QStringLiteral("V")))
            .orderBy(h.col(hipx.hi_lnr))
            .select(h.all());
        auto rows = q.run(QStringLiteral("t"));
        std::vector<Row> out;
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            const data::Record& r = rows->current();
            out.push_back({static_cast<int>(r[hipx.hi_lnr].toInt()), r[hipx.hi_cde], r[hipx.hi_ark], r[hipx.hi_cbtw],
                           r[hipx.hi_bbf]});
        }
        return out;
    }
    data::Record customerRow(const char* kind, const char* number)
    {
        return first(hipx, [&](const auto& h) {
            return h.col(hipx.hi_dok) == Value(QString::fromLatin1(kind))
                && h.col(hipx.hi_bnr) == Value(Decimal(QString::fromLatin1(number).toLongLong()))
                && h.col(hipx.hi_lnr) == Value(Decimal(1)) && h.col(hipx.hi_typ) == Value(QStringLiteral("V"));
        });
    }
    // Adds the signed amounts of the whole journal, payments included, not those of one document.
    // An invoice of 150.00 plus 21 % gives 181.50 - 31.50 - 100.00 - 50.00 = 0, so anything but
    // zero means a booking lacks its counterpart. An empty journal also gives zero, which is why
    // the tests check rows or counts as well.
    Decimal balance()
    {
        Decimal sum;
        // A session of its own keeps this walk from moving a cursor that the transfer's session
        // may have on the same table.
        data::DataSession s(db);
        auto& a = s.select(hipx);
        for (a.goTop(); !a.eof(); a.skip())
            sum += a[hipx.hi_bbf];
        return sum;
    }

    // Two programs (tests/helpers/invoice_transferrer.cpp) that start on the invoices 1 to `last` at the
    // same moment; the lines they printed.
    QStringList together(int last, const QString& mode = {})
    {
        // The arguments are positional: database, program folder, first and last number. The
        // optional mode comes after them and is left out altogether when empty, not passed as an
        // empty argument.
        QStringList args {target(), programDir.path(), QStringLiteral("1"), QString::number(last)};
        if (!mode.isEmpty())
            args << mode;
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral(ORV_INVOICE_TRANSFERRER), args);
            EXPECT_TRUE(p->waitForStarted(5000));
            // Waits for a complete line, since a read may deliver only part of one. If nothing
            // comes within 20 seconds, the failure is recorded with the program's error output and
            // an empty list goes back; the QProcess objects already made end their programs when
            // they are destroyed.
            while (!p->canReadLine())
                if (!p->waitForReadyRead(20000)) {
                    ADD_FAILURE() << p->readAllStandardError().toStdString();
                    return {};
                }
            // A program prints "ready" once it has started up and then waits for a newline.
            // Holding both at this point makes them begin on the invoices together; without it the
            // first could be done before the second had opened the database.
            EXPECT_EQ(p->readLine().trimmed(), QByteArray("ready"));
            programs.push_back(std::move(p));
        }
        // Sent to both before either is waited for: QProcess writes only inside a wait.
        for (auto& p : programs)
            p->write("\n");
        // This wait pushes the newline out to each program in turn, so the gap between the two
        // starts is as small as one write.
        for (auto& p : programs)
            EXPECT_TRUE(p->waitForBytesWritten(5000));
        QStringList said;
        for (auto& p : programs) {
            // The lines are collected after a program has ended, so none is missed. "ready" was
            // already read off above and is not among them. The result holds the first program's
            // lines and then the second's, which says nothing about the order in which they ran.
            EXPECT_TRUE(p->waitForFinished(120000));
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
            said << QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        }
        return said;
    }

    void installFaults() { test::installFaults(*db, test::transferDictionary()); }
    // The n-th write from now fails; -1: none does.
    void failWrite(int n) { test::failWrite(*db, n); }
    // Every stored row of the transfer's tables, deleted ones included, as text; without the counters when asked.
    QString snapshot(bool counters = true)
    {
        // The text serves only to be compared with another snapshot. Rows come in order of rec_no,
        // so two equal states give equal text, and because deleted rows are read too, a row that
        // was marked deleted and not restored shows up as a difference.
        QString out;
        for (const data::TableDef* t : test::transferDictionary().tables()) {
            // Leaves out nrpx, the table of counters, when the caller knows that a number may have
            // been drawn and lost.
            if (!counters && t == &nrpx)
                continue;
            auto st = db->connection().prepare(QStringLiteral("SELECT * FROM %1 ORDER BY rec_no").arg(t->name()));
            st->execute({});
            // The table's name heads its rows, so a row that went from one table to another cannot
            // give the same text.
            out += t->name() + u'\n';
            while (st->next()) {
                for (int i = 0; i < st->columnCount(); ++i) {
                    // Numbers and text are written as they are and bytes as hexadecimal. A value
                    // of another kind, such as null, adds nothing but the separator, so the
                    // columns still line up.
                    const data::SqlValue v = st->column(i);
                    if (const auto* n = std::get_if<qint64>(&v))
                        out += QString::number(*n);
                    else if (const auto* text = std::get_if<QString>(&v))
                        out += *text;
                    else if (const auto* bytes = std::get_if<QByteArray>(&v))
                        out += QString::fromLatin1(bytes->toHex());
                    out += u'|';
                }
                out += u'\n';
            }
            st->finish();
        }
        return out;
    }

    // A fresh folder for each test, removed together with the fixture. The sister firm's import
    // file is written below it.
    QTemporaryDir programDir;
    // Read by transfer() at the moment of the call; a test that makes its own InvoiceTransfer sets
    // these first.
    sales::TransferSettings settings;
};

TEST_P(TransferTest, AnInvoiceAndACreditNoteBookAsWorkedOutByHand)
{
    // Both kinds use the same number, 00000012. That they do not collide shows that the kind is
    // part of what identifies a document, in the sales tables as well as in the journal.
    for (const char* kind : {"F", "K"}) {
        document(kind, "00000012");
        line(kind, "00000012", "000020", "3", "700000", "2", "50");
        line(kind, "00000012", "000040", "3", "700100", "1", "50");
        ASSERT_EQ(transfer(kind, "00000012"), InvoiceTransfer::Outcome::Transferred)
            << messages.join(u'|').toStdString();
        // A credit note books the invoice's amounts with the sign turned: the customer gets
        // -181.50 and the accounts +31.50, +100.00 and +50.00. Its VAT also goes to an account of
        // its own, 451010.
        const Decimal s = kind[0] == 'F' ? Decimal(1) : Decimal(-1);
        const QString vatAccount = kind[0] == 'F' ? QStringLiteral("451000") : QStringLiteral("451010");
        // 2 x 50 and 1 x 50 make 150.00 at 21 %, so 31.50 VAT and 181.50 in total. The two lines
        // share one VAT row but keep a revenue row for each account.
        EXPECT_EQ(journal(kind, "00000012"),
                  (std::vector<Row> {{1, "K", "400000", "", s * d("181.50")},
                                     {2, "A", vatAccount, "21", -s * d("31.50")},
                                     {21, "A", "700000", "21", -s * d("100.00")},
                                     {22, "A", "700100", "21", -s * d("50.00")}}));
        const data::Record c = customerRow(kind, "00000012");
        EXPECT_EQ(c[hipx.hi_zcf], s * d("150.00"));
        EXPECT_EQ(c[hipx.hi_btw], s * d("31.50"));
        EXPECT_EQ(c[hipx.hi_inf], QStringLiteral("levering maart"));
        EXPECT_EQ(c[hipx.hi_per], Decimal(3));
        const QString journal = kind[0] == 'F' ? QStringLiteral("VKF") : QStringLiteral("VKN");
        // The total in hvkd is positive for both kinds, unlike the journal's amount: the credit
        // note is told apart by its journal, VKN, and not by a sign.
        EXPECT_EQ(first(hvkd, [&](const auto& v) { return v.col(hvkd.hv_afk) == Value(journal); })[hvkd.hv_totaal],
                  d("181.50"));
    }
    EXPECT_EQ(balance(), Decimal());
    // Both left the sales tables for the history.
    EXPECT_EQ(count(f_hfpx), 0);
    EXPECT_EQ(count(f_dfpx), 0);
    EXPECT_EQ(count(f_rfpx), 0);
    // One history header for each of the two documents, and two history lines for each.
    EXPECT_EQ(count(f_fhhpx), 2);
    EXPECT_EQ(count(f_fhpx), 4);
}

TEST_P(TransferTest, ThePeriodOfADateIsSoughtFromTheYearAfterItDownAndMayRunOnIntoTheNextYear)
{
    // Beside 2026 by the month: book year 2027 from July 2026, 2024 by the month, and 2025 without its first period.
    const auto periods = [&](int year, QDate first, int from) {
        for (int p = from; p <= 12; ++p) {
            const QDate begin = first.addMonths(p - 1);
            add(pepx, {{"pe_bkj", year}, {"pe_per", p}, {"pe_bda", begin}, {"pe_eda", begin.addMonths(1).addDays(-1)}});
        }
    };
    // Book year 2027 begins in July 2026, so the second half of 2026 falls in two book years at
    // once. That overlap is what makes the order of the search visible.
    periods(2027, QDate(2026, 7, 1), 1);
    periods(2024, QDate(2024, 1, 1), 1);
    periods(2025, QDate(2025, 1, 1), 2);
    struct Case {
        QDate date;
        int year;
        int period;
    };
    // 15 December 2026 lies in period 12 of 2026 and in period 6 of 2027, and the later book year
    // wins. 10 February 2025 skips 2025, which has no first period, and comes out as 13 of 2024:
    // one past the last period, not a count of months, which would give 14. 30 June shows that the
    // last day of a period still belongs to it. A date before the first known year gives period 0.
    for (const Case& c :
         {Case {QDate(2026, 3, 14), 2026, 3}, Case {QDate(2026, 12, 15), 2027, 6}, Case {QDate(2025, 2, 10), 2024, 13},
          Case {QDate(2024, 6, 30), 2024, 6}, Case {QDate(2023, 5, 5), 2020, 0}}) {
        const sales::BookPeriod found = sales::findPeriod(*session, c.date);
        EXPECT_EQ(std::pair(found.year, found.period), std::pair(c.year, c.period)) << c.date.toString().toStdString();
    }
}

TEST_P(TransferTest, CashDiscountWithVatOnTheDiscountedAmountAndPricesIncludingVat)
{
    // With this setting VAT is due on what is left after the cash discount: 100 less 2 % is 98.00,
    // and 21 % of that is 20.58. The customer still owes the full 100.00 plus 20.58, and the
    // discount of 2.00 gets a row of its own on 708000.
    settings.vatOnDiscounted = true;
    document("F", "00000001", "000001", "EUR", {{"hf_kkon", d("2")}});
    line("F", "00000001", "000020", "3", "700000", "1", "100");
    ASSERT_EQ(transfer("F", "00000001"), InvoiceTransfer::Outcome::Transferred);
    EXPECT_EQ(journal("F", "00000001"),
              (std::vector<Row> {{1, "K", "400000", "", d("120.58")},
                                 {2, "A", "451000", "21", d("-20.58")},
                                 {21, "A", "700000", "21", d("-98.00")},
                                 {22, "A", "708000", "G", d("-2.00")}}));

    // The same sale priced with its VAT inside: 121 / 1.21 is 100, less 2 % is 98.00. VAT and
    // revenue therefore have to equal those of the first invoice. Taking the 2 % off first and the
    // VAT afterwards would leave the rounding to chance.
    settings.pricesInclVat = true;
    document("F", "00000002", "000001", "EUR", {{"hf_kkon", d("2")}});
    line("F", "00000002", "000020", "3", "700000", "1", "121");
    ASSERT_EQ(transfer("F", "00000002"), InvoiceTransfer::Outcome::Transferred);
    const std::vector<Row> rows = journal("F", "00000002");
    // An assertion that stops the test, because the lines below index into the rows.
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[1].amount, d("-20.58")); // the VAT taken out first: base 98.00
    EXPECT_EQ(rows[2].amount, d("-98.00"));
    EXPECT_EQ(balance(), Decimal());
}

// Where their rules are the same, the printed invoice and the journal agree to the cent: deposits counted
// with the empties, three rates, a global and a cash discount with VAT on the discounted amount.
TEST_P(TransferTest, TheCustomerOwesWhatThePrintedInvoiceSays)
{
    // The print further down gets the same choices in its own settings object. The two must be
    // kept alike, or the comparison of the totals says nothing about the calculation.
    settings.empties = true;
    settings.vatOnDiscounted = true;
    document("F", "00000011", "000001", "EUR", {{"hf_glkort", d("5")}, {"hf_kkon", d("2")}});
    line("F", "00000011", "000020", "3", "700000", "3", "19.99");
    line("F", "00000011", "000040", "2", "700100", "1", "7.45", "10");
    add(f_dfpx,
        {{"df_doc", "F"},
         {"df_nr", "00000011"},
         {"df_rnr", "000020"},
         {"df_det", "000060"},
         {"df_btw", "1"},
         {"df_imp", "700200"},
         {"df_aant", d("4")},
         {"df_alg", d("6")},
         {"df_blg", d("0.10")},
         {"df_vkp", d("1.15")},
         {"df_oms", "Water, bak van 6 met statiegeld"}});
    sales::print::PrintSettings print;
    // The price settings are taken over as a whole, so that both sides round and count prices
    // alike.
    print.prices = settings.prices;
    print.empties = true;
    print.vatOnDiscounted = true;
    print.firmCurrency = QStringLiteral("EUR");
    // The print has to be made before the transfer, because the transfer moves the document out of
    // the sales tables it is read from.
    const auto printed
        = sales::print::invoicePrint(*session, print, {}, QStringLiteral("F"), QStringLiteral("00000011"), false);
    ASSERT_TRUE(printed.found);
    ASSERT_EQ(transfer("F", "00000011"), InvoiceTransfer::Outcome::Transferred) << messages.join(u'|').toStdString();
    const data::Record c = customerRow("F", "00000011");
    EXPECT_EQ(c[hipx.hi_bbf], printed.totalIncl);
    EXPECT_EQ(c[hipx.hi_btw], printed.totalVat);
    // 59.97 at 21 %, 6.71 at 12 % and 4 x 6 x 1.25 = 30.00 at 6 %, each less 5 %; VAT on the amounts less 2 %.
    EXPECT_EQ(printed.totalExcl, d("91.84"));
    // The global discount is rounded for each rate: 56.97 + 6.37 + 28.50 = 91.84, where 5 % off
    // the sum of 96.68 would give 91.85. VAT is taken on 55.83, 6.24 and 27.93, which makes 11.72
    // + 0.75 + 1.68 = 14.15, and 91.84 + 14.15 is 105.99.
    EXPECT_EQ(c[hipx.hi_bbf], d("105.99"));
    EXPECT_EQ(balance(), Decimal());
}

// Returnable empties (code "L") book their deposits times their count, as the print counts them, and keep
// their whole amount: no global discount and no cash discount on them, on any of their accounts.
TEST_P(TransferTest, EmptiesBookTheirDepositsWithoutDiscounts)
{
    settings.empties = true;
    settings.vatOnDiscounted = true;
    document("F", "00000007", "000001", "EUR", {{"hf_glkort", d("10")}, {"hf_kkon", d("2")}});
    line("F", "00000007", "000020", "3", "700000", "2", "50");
    // Two lines of empties on two accounts: with a single one, a discount left on the second or
    // last account would go unseen. No sale price is set, so their amount can come from the
    // deposit alone.
    for (const auto& [det, account] : {std::pair {"000040", "700500"}, std::pair {"000060", "700600"}})
        add(f_dfpx,
            {{"df_doc", "F"},
             {"df_nr", "00000007"},
             {"df_rnr", "000100"},
             {"df_det", det},
             {"df_btw", "L"},
             {"df_imp", account},
             {"df_aant", d("10")},
             {"df_alg", d("10")},
             {"df_blg", d("1")},
             {"df_oms", "Bakken"}});
    ASSERT_EQ(transfer("F", "00000007"), InvoiceTransfer::Outcome::Transferred) << messages.join(u'|').toStdString();
    // Goods 100 less 10 % is 90, less 2 % cash discount a VAT basis of 88.20 and VAT 18.52; the empties
    // 2 x 10 x 10 x 1.00 stay 200.
    const QString l = routines::Conversie_Btw_code(QStringLiteral("L"));
    // The cash discount on 708000 is 2 % of the goods alone, 1.80 on 90.00; had the empties
    // counted along it would be 5.80. The customer owes 90.00 + 18.52 + 200.00 = 308.52.
    EXPECT_EQ(journal("F", "00000007"),
              (std::vector<Row> {{1, "K", "400000", "", d("308.52")},
                                 {2, "A", "451000", "21", d("-18.52")},
                                 {21, "A", "700000", "21", d("-88.20")},
                                 {22, "A", "700500", l, d("-100.00")},
                                 {23, "A", "700600", l, d("-100.00")},
                                 {24, "A", "708000", "G", d("-1.80")}}));
    EXPECT_EQ(balance(), Decimal());
}

// Fiscal representation with prices including VAT: every line under "B" at the document's own rate, the
// VAT taken out of each account's revenue alike.
TEST_P(TransferTest, FiscalRepresentationWithPricesIncludingVatSplitsTheRevenueExactly)
{
    // Both lines hold 121 including 21 %, so each account keeps 100.00 and the VAT adds up to
    // 42.00. Equal amounts make it plain when one account bears the whole VAT and the other none.
    settings.pricesInclVat = true;
    document("F", "00000005", "000001", "EUR", {{"hf_fisk", true}, {"hf_fiskbtw", d("21")}});
    line("F", "00000005", "000020", "3", "700000", "1", "121");
    line("F", "00000005", "000040", "1", "700100", "1", "121");
    ASSERT_EQ(transfer("F", "00000005"), InvoiceTransfer::Outcome::Transferred) << messages.join(u'|').toStdString();
    EXPECT_EQ(journal("F", "00000005"),
              (std::vector<Row> {{1, "K", "400000", "", d("242.00")},
                                 {21, "A", "700100", routines::Conversie_Btw_code(QStringLiteral("B")), d("-100.00")},
                                 {22, "A", "700000", routines::Conversie_Btw_code(QStringLiteral("B")), d("-100.00")},
                                 {92, "A", "999999", routines::Conversie_Btw_code(QStringLiteral("B")), d("-42.00")}}));
    EXPECT_EQ(balance(), Decimal());
}

TEST_P(TransferTest, AForeignCurrencyWithDiscountsAndThreeRates)
{
    // The combination is chosen for its roundings: two discounts, a currency and three rates in
    // one document, with code "3" spread over two accounts.
    settings.vatOnDiscounted = true;
    document("F", "00000020", "000001", "USD", {{"hf_glkort", d("5")}, {"hf_kkon", d("2")}});
    line("F", "00000020", "000020", "3", "700000", "2", "50");
    line("F", "00000020", "000040", "3", "700100", "1", "30", "10");
    line("F", "00000020", "000060", "1", "700000", "4", "12.50");
    line("F", "00000020", "000080", "2", "700000", "1", "80");
    ASSERT_EQ(transfer("F", "00000020"), InvoiceTransfer::Outcome::Transferred) << messages.join(u'|').toStdString();
    // Worked out by hand at 1.25 dollar to the euro: per code the goods less 5 %, the VAT basis less 2 %,
    // both converted; the last account of code 3 takes what makes its base exact.
    EXPECT_EQ(journal("F", "00000020"),
              (std::vector<Row> {{1, "K", "400000", "", d("224.56")},
                                 {2, "A", "451000", "6", d("-2.23")},
                                 {3, "A", "451000", "12", d("-7.15")},
                                 {4, "A", "451000", "21", d("-19.86")},
                                 {21, "A", "700000", "6", d("-37.24")},
                                 {22, "A", "700000", "12", d("-59.58")},
                                 {23, "A", "700000", "21", d("-74.48")},
                                 {24, "A", "700100", "21", d("-20.11")},
                                 {25, "A", "708000", "G", d("-3.91")}}));
    // The euro total is the sum of its converted parts, 195.32 + 29.24 = 224.56. Converting the
    // dollar total at once, 280.71 / 1.25, would give 224.57 and leave the journal a cent out of
    // balance.
    const data::Record c = customerRow("F", "00000020");
    EXPECT_EQ(c[hipx.hi_bvm], d("280.71")); // in dollars
    EXPECT_EQ(c[hipx.hi_mnt], QStringLiteral("USD"));
    // The amount without VAT is the sum of the three revenue bases, 37.24 + 59.58 + 94.59, so the
    // cash discount has already gone off it.
    EXPECT_EQ(c[hipx.hi_zcf], d("191.41"));
    EXPECT_EQ(c[hipx.hi_btw], d("29.24"));
    EXPECT_EQ(balance(), Decimal());
    // The history keeps the dollar price and the converted one.
    const data::Record h
        = first(f_fhpx, [](const auto& f) { return f.col(f_fhpx.fh_det) == Value(QStringLiteral("000020")); });
    EXPECT_EQ(h[f_fhpx.fh_evv], d("50"));
    EXPECT_EQ(h[f_fhpx.fh_bedbf], d("40"));
}

TEST_P(TransferTest, TheChecksPassOverOrRefuseADocumentAndLeaveItWhole)
{
    document("F", "00000001", "000001", "EUR", {{"hf_afd", ""}}); // not printed
    line("F", "00000001", "000020", "3", "700000", "1", "10");
    document("F", "00000002", "000001", "EUR", {{"hf_blockeer", true}});
    line("F", "00000002", "000020", "3", "700000", "1", "10");
    document("F", "00000003");
    line("F", "00000003", "000020", "", "700000", "1", "10"); // no VAT code
    line("F", "00000003", "000040", "", "", "1", "0"); // a text line may lack them
    document("F", "00000004", "000001", "EUR", {{"hf_dat", QDate(2031, 1, 1)}}); // no period
    line("F", "00000004", "000020", "3", "700000", "1", "10");
    document("F", "00000005", "000001", "GBP"); // no rate
    line("F", "00000005", "000020", "3", "700000", "1", "10");
    // One object takes all five documents in turn, which also shows that a refusal leaves nothing
    // behind that hinders the next one.
    InvoiceTransfer t(*session, settings);
    EXPECT_EQ(t.transfer("F", "00000001"), InvoiceTransfer::Outcome::Passed);
    EXPECT_EQ(t.transfer("F", "00000002"), InvoiceTransfer::Outcome::Passed);
    EXPECT_EQ(t.transfer("F", "00000003"), InvoiceTransfer::Outcome::Refused);
    EXPECT_EQ(t.transfer("F", "00000004"), InvoiceTransfer::Outcome::Refused); // outside the book year
    EXPECT_EQ(t.transfer("F", "00000005"), InvoiceTransfer::Outcome::Refused);
    // The list is compared as a whole, so it also proves silence: the two documents passed over
    // and the one outside the book year add no message.
    EXPECT_EQ(
        messages,
        (QStringList {QStringLiteral("Btw tarief en rekeningnr bh op elke detaillijn ingeven voor factuur 00000003"),
                      QStringLiteral("Factuur 00000005: geen koers voor munt GBP op 14/03/2026, geen overboeking")}));
    EXPECT_EQ(count(hipx), 0);
    EXPECT_EQ(count(f_hfpx), 5);

    // Without a book year the period search decides.
    messages.clear();
    // With a book year set, a date outside it is refused before any period is looked for. Clearing
    // it lets the same document reach the period search, which then refuses with a message of its
    // own.
    settings.bookYear.clear();
    EXPECT_EQ(transfer("F", "00000004"), InvoiceTransfer::Outcome::Refused);
    EXPECT_EQ(messages, QStringList {QStringLiteral("Periode voor faktuur 00000004 niet gevonden")});

    // Unprinted documents go when the setting says so; blocked ones never.
    settings.unprintedToo = true;
    EXPECT_EQ(transfer("F", "00000001"), InvoiceTransfer::Outcome::Transferred);
    EXPECT_EQ(transfer("F", "00000002"), InvoiceTransfer::Outcome::Passed);

    // A number already in the journal of that year.
    document("F", "00000006");
    line("F", "00000006", "000020", "3", "700000", "1", "10");
    // Only the fields that identify a booking are filled: book year, journal, number, line and
    // type. The number is stored as 6, so the check has to match it with the document's
    // "00000006".
    add(hipx, {{"hi_bkj", 2026}, {"hi_afk", "VKF"}, {"hi_bnr", 6}, {"hi_lnr", 1}, {"hi_typ", "V"}});
    messages.clear();
    EXPECT_EQ(transfer("F", "00000006"), InvoiceTransfer::Outcome::Refused);
    EXPECT_EQ(messages, QStringList {QStringLiteral("Faktuur 00000006 komt reeds voor in de boekhouding")});

    // A number the journal cannot hold, and a bookkeeping whose currency is not the euro: refused, whole.
    document("F", "01000000");
    line("F", "01000000", "000020", "3", "700000", "1", "10");
    document("F", "00000008");
    line("F", "00000008", "000020", "3", "700000", "1", "10");
    messages.clear();
    // These two run in a fixed order: the first must be refused for its number while the
    // bookkeeping is still in euro, and only then is the currency changed for the second.
    EXPECT_EQ(transfer("F", "01000000"), InvoiceTransfer::Outcome::Refused);
    settings.bookCurrency = QStringLiteral("USD");
    EXPECT_EQ(transfer("F", "00000008"), InvoiceTransfer::Outcome::Refused);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(u"Factuur 01000000")) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith(u"Factuur 00000008")) << messages[1].toStdString();
    EXPECT_EQ(count(hvkd), 1); // the unprinted one of above
    // Five documents to begin with, less the one transferred, plus 00000006, 01000000 and
    // 00000008.
    EXPECT_EQ(count(f_hfpx), 7);
}

TEST_P(TransferTest, AFailingWriteLeavesTheDocumentWhole)
{
    // The document is made to need all the kinds of write: paid in cash for the payment, a
    // customer and an article that give an Intrastat row, and lines for the history.
    settings.bookCashPayments = true;
    settings.cashJournal = QStringLiteral("KAS");
    add(dbpx, {{"db_typ", "F"}, {"db_cod", "KAS"}, {"db_mnt", "EUR"}, {"db_ark", "570000"}, {"db_lnr", Decimal(7)}});
    settings.programFolder = programDir.path();
    document("F", "00000009", "000002", "EUR", {{"hf_voldaan", true}});
    add(f_arpx, {{"ar_grc", "GRP"}, {"ar_cod", "BAK"}, {"ar_intra", "84181020"}, {"ar_gew", d("2")}});
    line("F", "00000009", "000020", "3", "700000", "1", "100", "0", "BAK");
    // The names are the steps that the transfer passes to beforeWrite. A name that no longer
    // occurs would let the document go through, and the check for Refused would then fail, so a
    // renamed step does not slip by.
    const QStringList writes {"klant",          "intrastat", "journaal",   "betaling",
                              "verkoopdagboek", "historiek", "verwijderen"};
    for (const QString& failing : writes) {
        InvoiceTransfer t(*session, settings);
        // The hook is called ahead of a step, so the steps before the failing one have already
        // written. The later the step, the more there is to undo.
        t.beforeWrite = [&](const QString& step) {
            if (step == failing)
                throw Error(ErrorKind::Io, QStringLiteral("schijf vol"));
        };
        EXPECT_EQ(t.transfer(QStringLiteral("F"), QStringLiteral("00000009")), InvoiceTransfer::Outcome::Refused)
            << failing.toStdString();
        // A sum of counts is zero only if each count is, so one comparison covers the journal, the
        // sales journal, the payment, Intrastat and the history.
        EXPECT_EQ(count(hipx) + count(hvkd) + count(hfid) + count(intra) + count(f_fhhpx) + count(f_fhpx), 0)
            << failing.toStdString();
        EXPECT_EQ(count(f_hfpx), 1);
        EXPECT_EQ(count(f_dfpx), 1);
    }
    EXPECT_EQ(messages.size(), writes.size());
    // The journal's number and balance and the customer's date were not moved either.
    EXPECT_EQ(
        first(dbpx, [](const auto& j) { return j.col(dbpx.db_cod) == Value(QStringLiteral("KAS")); })[dbpx.db_lnr],
        Decimal(7));
    EXPECT_FALSE(
        first(klpx, [](const auto& k) { return k.col(klpx.kl_cod) == Value(QStringLiteral("000002")); })[klpx.kl_datv]
            .isValid());

    // And then it goes through, once.
    EXPECT_EQ(transfer("F", "00000009"), InvoiceTransfer::Outcome::Transferred);
    // By now the document has left the sales tables for the history, and a second call finds
    // nothing to do there: it is passed over, not refused, and books nothing.
    EXPECT_EQ(transfer("F", "00000009"), InvoiceTransfer::Outcome::Passed);
    EXPECT_EQ(balance(), Decimal());
}

TEST_P(TransferTest, ACashPaymentIsBookedAndSettlesTheCustomer)
{
    settings.bookCashPayments = true;
    settings.cashJournal = QStringLiteral("KAS");
    add(dbpx,
        {{"db_typ", "F"},
         {"db_cod", "KAS"},
         {"db_mnt", "EUR"},
         {"db_ark", "570000"},
         {"db_lnr", Decimal(7)},
         {"db_sal", d("500")}});
    // An invoice and a credit note of the same amount, so the cash balance goes from 500 to 621
    // and back to 500.
    for (const char* kind : {"F", "K"}) {
        document(kind, "00000003", "000001", "EUR", {{"hf_voldaan", true}});
        line(kind, "00000003", "000020", "3", "700000", "1", "100");
        ASSERT_EQ(transfer(kind, "00000003"), InvoiceTransfer::Outcome::Transferred);
        const data::Record c = customerRow(kind, "00000003");
        EXPECT_EQ(c[hipx.hi_aaz], QStringLiteral("1"));
        const QString matching = c[hipx.hi_afp];
        EXPECT_EQ(matching.size(), 7);
        // The payment is found through its matching code alone, without the document number. That
        // proves that the customer's row and the payment carry the same code, which is what
        // settles them against each other.
        const data::Record pay = first(hipx, [&](const auto& h) {
            return h.col(hipx.hi_typ) == Value(QStringLiteral("F")) && h.col(hipx.hi_lnr) == Value(Decimal(10))
                && h.col(hipx.hi_afp) == Value(matching);
        });
        EXPECT_EQ(pay[hipx.hi_bbf], kind[0] == 'F' ? d("-121.00") : d("121.00"));
        EXPECT_EQ(pay[hipx.hi_aaz], QStringLiteral("1"));
    }
    const data::Record journal
        = first(dbpx, [](const auto& j) { return j.col(dbpx.db_cod) == Value(QStringLiteral("KAS")); });
    // The journal stood at 7, and each payment took the next number: 8 for the invoice and 9 for
    // the credit note.
    EXPECT_EQ(journal[dbpx.db_lnr], Decimal(9));
    EXPECT_EQ(journal[dbpx.db_sal], d("500")); // 500 + 121 - 121
    // Number 8 is the one after the invoice alone, 500 + 121, taken before the credit note brought
    // the balance down again.
    EXPECT_EQ(
        first(hfid,
              [](const auto& f) { return f.col(hfid.hfi_nr) == Value(QStringLiteral("000008")); })[hfid.hfi_einsal],
        d("621"));
    EXPECT_EQ(balance(), Decimal());

    // A journal kept in another currency books no payment; the customer row stays open.
    add(dbpx, {{"db_typ", "F"}, {"db_cod", "USK"}, {"db_mnt", "USD"}});
    settings.cashJournal = QStringLiteral("USK");
    document("F", "00000004", "000001", "EUR", {{"hf_voldaan", true}});
    line("F", "00000004", "000020", "3", "700000", "1", "100");
    // The transfer itself has to succeed. Only the payment is left out, so the customer's row
    // remains without the settled mark.
    ASSERT_EQ(transfer("F", "00000004"), InvoiceTransfer::Outcome::Transferred);
    EXPECT_EQ(customerRow("F", "00000004")[hipx.hi_aaz], QString());
}

// The financial journal is held from the payment test to the document's commit: while another workstation
// holds it, a cash-paid document stays as it was.
TEST_P(TransferTest, ACashPaymentWaitsForTheJournalThatAnotherWorkstationHolds)
{
    settings.bookCashPayments = true;
    settings.cashJournal = QStringLiteral("KAS");
    add(dbpx, {{"db_typ", "F"}, {"db_cod", "KAS"}, {"db_mnt", "EUR"}, {"db_ark", "570000"}, {"db_lnr", Decimal(7)}});
    document("F", "00000003", "000001", "EUR", {{"hf_voldaan", true}});
    line("F", "00000003", "000020", "3", "700000", "1", "100");
    data::DataSession other(db);
    auto& journals = other.select(dbpx);
    // The lock is asked for the record on which the cursor stands, so the cursor has to be placed
    // first.
    journals.goTop();
    ASSERT_TRUE(journals.tryLock());
    // The refusal comes with a message and without a single row written, so the user can simply
    // try again once the journal is free, as the last part of the test does.
    EXPECT_EQ(transfer("F", "00000003"), InvoiceTransfer::Outcome::Refused);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(u"Factuur 00000003 werd niet overgeboekt"))
        << messages.first().toStdString();
    EXPECT_EQ(count(hipx) + count(hvkd) + count(hfid), 0);
    EXPECT_EQ(count(f_hfpx), 1);
    journals.unlock();
    EXPECT_EQ(transfer("F", "00000003"), InvoiceTransfer::Outcome::Transferred);
    EXPECT_EQ(count(hfid), 1);
}

TEST_P(TransferTest, TheHistoryTakesEachLinesPurchasePriceAndTheArticleTheDateOfTheInvoice)
{
    add(f_arpx, {{"ar_grc", "GRP"}, {"ar_cod", "MEEL"}, {"ar_akp", d("2.5")}, {"ar_datv", QDate(2025, 1, 1)}});
    document("F", "00000012");
    // The same article stands on two lines, so a purchase price given only to its first line would
    // show. An unknown article and a line without one both get zero and do not stop the transfer.
    line("F", "00000012", "000020", "3", "700000", "2", "50", "0", "MEEL");
    line("F", "00000012", "000040", "3", "700000", "1", "50", "0", "MEEL");
    line("F", "00000012", "000060", "3", "700000", "1", "10", "0", "GEEN"); // no such article
    line("F", "00000012", "000080", "3", "700000", "1", "5"); // a line of text and a price
    ASSERT_EQ(transfer("F", "00000012"), InvoiceTransfer::Outcome::Transferred) << messages.join(u'|').toStdString();
    std::vector<std::pair<QString, Decimal>> history;
    for (const data::Record& r : rows(f_fhpx, QStringLiteral("fh_nrf"), QStringLiteral("00000012")))
        history.emplace_back(r[f_fhpx.fh_det], r[f_fhpx.fh_akp]);
    // The rows are read without an order the test could count on; sorting by line number makes the
    // two lists comparable.
    std::sort(history.begin(), history.end());
    EXPECT_EQ(history,
              (std::vector<std::pair<QString, Decimal>> {
                  {"000020", d("2.5")}, {"000040", d("2.5")}, {"000060", Decimal()}, {"000080", Decimal()}}));
    // The article's date goes from 1 January 2025 to the date of the invoice, not to the day on
    // which the transfer runs.
    EXPECT_EQ(rows(f_arpx, QStringLiteral("ar_cod"), QStringLiteral("MEEL")).at(0)[f_arpx.ar_datv], QDate(2026, 3, 14));
}

TEST_P(TransferTest, AnInvoiceTakesNoStatementMorePerLineAndTwoCommits)
{
    // The articles already bear the invoice date that document() uses, which leaves no date to
    // change on them; such changes would grow with the number of articles.
    for (int i = 0; i < 5; ++i)
        add(f_arpx,
            {{"ar_grc", "GRP"},
             {"ar_cod", ("ART" + QByteArray::number(i)).constData()},
             {"ar_datv", QDate(2026, 3, 14)}});
    // Makes an invoice with the given number of lines, each with a different article, and returns
    // how many statements, durable commits and round trips its transfer took. The line codes go up
    // by twenty: 000020 for the first, 000100 for the fifth.
    const auto transferred = [&](const char* number, int lines) {
        document("F", number);
        for (int i = 0; i < lines; ++i) {
            const QByteArray code = "ART" + QByteArray::number(i);
            line("F", number, QByteArray::number(20 * (i + 1)).rightJustified(6, '0').constData(), "3", "700000", "1",
                 "10", "0", code.constData());
        }
        // This has to be a copy. The counters run on in the connection, and a reference would show
        // the same values before and after; the second one may be a reference because it is read
        // after the transfer.
        const data::Connection::Activity before = db->connection().activity;
        EXPECT_EQ(transfer("F", number), InvoiceTransfer::Outcome::Transferred) << messages.join(u'|').toStdString();
        const data::Connection::Activity& after = db->connection().activity;
        return std::tuple(after.statements - before.statements, after.durableCommits - before.durableCommits,
                          after.roundTrips - before.roundTrips);
    };
    // Its counts are thrown away. Measured along with the others, it would make the first invoice
    // look dearer than the next.
    transferred("00000001", 5); // what is read and prepared once per program
    const auto [five, fiveCommits, fiveTrips] = transferred("00000002", 5);
    const auto [one, oneCommits, oneTrips] = transferred("00000003", 1);
    // The history's rows go in together, and the articles come with the lines.
    EXPECT_EQ(five - one, 0);
    EXPECT_LE(one, 40);
    if (db->dialect() == data::Dialect::Postgres) {
        // Nothing waits for the record numbers of the journal's and the history's rows: those writes go to the
        // server with the statement after them. A lock with its table's share is one exchange, and the locks
        // let go together one more.
        EXPECT_LE(fiveTrips, 35);
    } else {
        // The matching code drawn, then the booking.
        EXPECT_EQ(oneCommits, 2);
        EXPECT_EQ(fiveCommits, 2);
    }
}

TEST_P(TransferTest, IntrastatRowsForAnEuCustomer)
{
    add(stnc, {{"st_code", "84181020"}, {"st_eenh", "p/st"}});
    // Weights are chosen below a kilogram: 1 x 0.4 and 2 x 0.2 both make 0.4 kg, which is entered
    // as 1. Only the first code has a row in stnc with a unit, so BUIS gets 0 units although two
    // were sold. DIENST has no goods code and gives no row.
    add(f_arpx, {{"ar_grc", "GRP"}, {"ar_cod", "KOEL"}, {"ar_intra", "84181020"}, {"ar_gew", d("0.4")}});
    add(f_arpx, {{"ar_grc", "GRP"}, {"ar_cod", "BUIS"}, {"ar_intra", "73063019"}, {"ar_gew", d("0.2")}});
    add(f_arpx, {{"ar_grc", "GRP"}, {"ar_cod", "DIENST"}});
    for (const char* kind : {"F", "K"}) {
        // The document is in dollars: 125 becomes 100.00 euro, and 2 x 25 becomes 40.00.
        document(kind, "00000030", "000002", "USD");
        line(kind, "00000030", "000020", "E", "700000", "1", "125", "0", "KOEL");
        line(kind, "00000030", "000040", "E", "700000", "2", "25", "0", "BUIS");
        line(kind, "00000030", "000060", "E", "700000", "1", "60", "0", "DIENST");
        ASSERT_EQ(transfer(kind, "00000030"), InvoiceTransfer::Outcome::Transferred)
            << messages.join(u'|').toStdString();
    }
    data::DataSession s(db);
    auto& a = s.select(intra);
    // Sets the order on the index before the walk, since the expected list below depends on it.
    a.setOrder(intra.code.index);
    std::vector<std::tuple<QString, QString, QString, Decimal, Decimal, Decimal>> rows;
    for (a.goTop(); !a.eof(); a.skip())
        rows.emplace_back(a[intra.in_dok], a[intra.in_code], a[intra.in_typ], a[intra.in_nett], a[intra.in_eenh],
                          a[intra.in_fakw]);
    // Ordered by code, 0.4 kg counts 1 kg, the value in euro; a credit note is an arrival.
    using T = decltype(rows)::value_type;
    // The credit note's amounts are positive like the invoice's; the direction lies in "A" against
    // "V", not in a sign.
    EXPECT_EQ(rows,
              (decltype(rows) {T {"F", "73063019", "V", d("1"), d("0"), d("40.00")},
                               T {"F", "84181020", "V", d("1"), d("1"), d("100.00")},
                               T {"K", "73063019", "A", d("1"), d("0"), d("40.00")},
                               T {"K", "84181020", "A", d("1"), d("1"), d("100.00")}}));
}

TEST_P(TransferTest, TheRunTakesTheRangesAndStopsOnAStandardCurrencyThatIsNoEuro)
{
    for (const char* n : {"00000001", "00000002", "00000004"}) {
        document("F", n);
        line("F", n, "000020", "3", "700000", "1", "10");
    }
    document("K", "00000001");
    line("K", "00000001", "000020", "3", "700000", "1", "10");
    {
        // "2" finds 00000002, so typed numbers need no leading zeros. The empty pair for the
        // credit notes means none at all: K00000001 is still there for the next run.
        InvoiceTransfer t(*session, settings);
        EXPECT_TRUE(t.run({"2", ""}, {"", ""})); // an empty "to" takes the one "from" document
        EXPECT_EQ(t.transferred(), QStringList {QStringLiteral("F00000002")});
    }
    {
        InvoiceTransfer t(*session, settings);
        // An empty "from" begins at the lowest number. 00000002 went in the run before and
        // 00000003 does not exist, and neither gap stops the run. Invoices come ahead of credit
        // notes.
        EXPECT_TRUE(t.run({"", "5"}, {"1", "1"}));
        EXPECT_EQ(t.transferred(), (QStringList {"F00000001", "F00000004", "K00000001"}));
    }
    settings.standardAbbreviation = QStringLiteral("USD");
    document("F", "00000007");
    line("F", "00000007", "000020", "3", "700000", "1", "10");
    InvoiceTransfer t(*session, settings);
    // run() returns false when it cannot begin at all. The document in its range stays, as the
    // count of one header shows.
    EXPECT_FALSE(t.run({"7", "7"}, {"", ""}));
    EXPECT_EQ(messages.last(),
              QStringLiteral("Code standaardmunt ongelijk aan BEF of EUR, geen overboeking mogelijk !!!"));
    EXPECT_EQ(count(f_hfpx), 1);
}

TEST_P(TransferTest, TwoWorkstationsTransferringAtOnceBookEachDocumentOnce)
{
    for (int n = 1; n <= 30; ++n) {
        const QByteArray number = QString::number(n).rightJustified(8, u'0').toLatin1();
        document("F", number.constData());
        line("F", number.constData(), "000020", "3", "700000", "1", "10");
    }
    // Each thread opens its own connection and session; only the settings are shared, and nobody
    // changes them while the threads run. The outcome is not looked at, since it depends on which
    // thread got to a document first.
    auto work = [this] {
        auto other = openAgain();
        data::DataSession s(other);
        InvoiceTransfer t(s, settings);
        for (int n = 1; n <= 30; ++n)
            t.transfer(QStringLiteral("F"), QString::number(n).rightJustified(8, u'0'));
    };
    std::thread a(work);
    std::thread b(work);
    // Both threads have to end before the tables are read and before the third transfer begins.
    a.join();
    b.join();
    // What one passed over while the other held it, a second run takes.
    InvoiceTransfer rest(*session, settings);
    EXPECT_TRUE(rest.run({"1", "30"}, {"", ""}));
    EXPECT_EQ(count(hvkd), 30);
    EXPECT_EQ(count(f_fhhpx), 30);
    // Three rows for each invoice: customer, VAT and revenue. A document booked twice would give
    // more, one booked in part fewer.
    EXPECT_EQ(count(hipx), 30 * 3);
    EXPECT_EQ(count(f_hfpx), 0);
    EXPECT_EQ(balance(), Decimal());
}

// Each write of a transfer failing in turn, at the database itself: the document stays exactly as it was
// with nothing booked, the failure is told, and once no write fails it goes through once.
TEST_P(TransferTest, EachWriteFailingInTurnLeavesEveryTableAsItWas)
{
    // As in the test with beforeWrite, the document is made to touch as many tables as it can.
    // Here the failure falls on single writes, so one in the middle of a step is covered too.
    settings.bookCashPayments = true;
    settings.cashJournal = QStringLiteral("KAS");
    add(dbpx, {{"db_typ", "F"}, {"db_cod", "KAS"}, {"db_mnt", "EUR"}, {"db_ark", "570000"}, {"db_lnr", Decimal(7)}});
    add(f_arpx, {{"ar_grc", "GRP"}, {"ar_cod", "BAK"}, {"ar_intra", "84181020"}, {"ar_gew", d("2")}});
    document("F", "00000009", "000002", "EUR", {{"hf_voldaan", true}});
    line("F", "00000009", "000020", "3", "700000", "1", "100", "0", "BAK");
    line("F", "00000009", "000040", "1", "700100", "2", "15");
    installFaults();
    // The matching code is drawn before the document's transaction; when the disk refuses every write from the
    // failed one on, it cannot be given back and the series keeps a gap. The document's own rows are compared.
    const QString before = snapshot(false);
    int failures = 0;
    InvoiceTransfer::Outcome outcome = InvoiceTransfer::Outcome::Refused;
    // The number of writes need not be known: n goes up until the transfer gets through because it
    // has fewer than n writes. The limit of 100 only keeps the loop from running on for ever, and
    // reaching it fails the check on the outcome below.
    for (int n = 1; n < 100 && outcome != InvoiceTransfer::Outcome::Transferred; ++n) {
        failWrite(n);
        outcome = transfer("F", "00000009");
        // Switched off before the checks, so that a fault that was not reached cannot strike a
        // later write.
        failWrite(-1);
        if (outcome == InvoiceTransfer::Outcome::Transferred)
            break;
        ++failures;
        EXPECT_EQ(outcome, InvoiceTransfer::Outcome::Refused) << n;
        EXPECT_EQ(snapshot(false), before) << "write " << n;
        // One message for each failure so far: a silent failure or a doubled message stops the
        // test at the write that caused it.
        ASSERT_EQ(messages.size(), failures) << n;
        EXPECT_TRUE(messages.last().startsWith(u"Factuur 00000009 werd niet overgeboekt")) << n;
    }
    EXPECT_EQ(outcome, InvoiceTransfer::Outcome::Transferred);
    // Customer, Intrastat, counter, journal, payment, sales journal, history and removal: every one of them
    // was failed once.
    EXPECT_GE(failures, 20);
    EXPECT_EQ(count(f_hfpx) + count(f_rfpx) + count(f_dfpx), 0);
    EXPECT_EQ(count(f_fhpx), 2);
    EXPECT_EQ(count(hvkd), 1);
    // One Intrastat row for two lines, since the second line has no article.
    EXPECT_EQ(count(intra), 1);
    EXPECT_EQ(balance(), Decimal());
    EXPECT_EQ(transfer("F", "00000009"), InvoiceTransfer::Outcome::Passed);
}

// A document whose writes broke off stays; the run goes on with the next one.
TEST_P(TransferTest, TheRunGoesOnAfterADocumentThatFailed)
{
    for (const char* n : {"00000010", "00000011"}) {
        document("F", n);
        line("F", n, "000020", "3", "700000", "1", "10");
    }
    InvoiceTransfer t(*session, settings);
    int histories = 0;
    t.beforeWrite = [&](const QString& step) {
        // The counter goes up only at the history step and the hook throws only at the first one,
        // so the first invoice fails late, with its journal rows already written, and the second
        // meets no fault.
        if (step == u"historiek" && histories++ == 0)
            throw Error(ErrorKind::Io, QStringLiteral("schijf vol"));
    };
    // run() still returns true: a document that failed is told in a message and missing from
    // transferred(), but does not make the run itself a failure.
    EXPECT_TRUE(t.run({"10", "11"}, {"", ""}));
    EXPECT_EQ(t.transferred(), QStringList {QStringLiteral("F00000011")});
    EXPECT_EQ(messages, QStringList {QStringLiteral("Factuur 00000010 werd niet overgeboekt: schijf vol")});
    EXPECT_EQ(count(f_hfpx), 1);
    EXPECT_EQ(count(f_dfpx), 1);
    EXPECT_EQ(count(hvkd), 1);
}

// Two programs transferring the same range at the same moment: every invoice is booked by exactly one of
// them, and nobody is told anything.
TEST_P(TransferTest, TwoProcessesTransferringTheSameRangeBookEachInvoiceOnce)
{
    constexpr int invoices = 40;
    for (int n = 1; n <= invoices; ++n) {
        const QByteArray number = QString::number(n).rightJustified(8, u'0').toLatin1();
        document("F", number.constData());
        line("F", number.constData(), "000020", "3", "700000", "1", "10");
        line("F", number.constData(), "000040", "1", "700100", "3", "2.5");
    }
    std::map<QString, int> bookedBy;
    QStringList told;
    // A line that begins with "T " names a transferred document, and one with "M " holds a message
    // shown to the user; the two characters are cut off.
    for (const QString& line : together(invoices)) {
        if (line.startsWith(u"T "))
            bookedBy[line.mid(2)] += 1;
        else if (line.startsWith(u"M "))
            told << line.mid(2);
    }
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
    // The size shows that no invoice was missed, and the loop after it that none was reported by
    // both programs. Neither check is enough alone.
    EXPECT_EQ(bookedBy.size(), static_cast<size_t>(invoices));
    for (const auto& [number, times] : bookedBy)
        EXPECT_EQ(times, 1) << number.toStdString();
    EXPECT_EQ(count(hvkd), invoices);
    EXPECT_EQ(count(f_fhhpx), invoices);
    EXPECT_EQ(count(f_fhpx), 2 * invoices);
    // Five rows for each invoice: the customer, VAT at 21 % and 6 %, and two revenue accounts.
    EXPECT_EQ(count(hipx), 5 * invoices);
    EXPECT_EQ(count(f_hfpx), 0);
    EXPECT_EQ(balance(), Decimal());
}

// Two programs re-invoicing the same range at once: the sister firm's file gets every line once.
TEST_P(TransferTest, TwoProcessesReinvoicingTheSameRangeWriteEachLineOnce)
{
    constexpr int invoices = 120;
    add(f_arpx, {{"ar_grc", "GRP"}, {"ar_cod", "ZUS"}, {"ar_firma", "ZUSTER"}, {"ar_akp", d("3.5")}, {"ar_btw", "3"}});
    // The invoice number is also the quantity and part of the text, so no two records are equal. A
    // repeated record can then only come from a line written twice.
    for (int n = 1; n <= invoices; ++n) {
        const QString number = QString::number(n).rightJustified(8, u'0');
        document("F", number.toLatin1().constData());
        add(f_dfpx,
            {{"df_doc", "F"},
             {"df_nr", number},
             {"df_rnr", "000020"},
             {"df_det", "000020"},
             {"df_btw", "3"},
             {"df_imp", "700000"},
             {"df_aant", Decimal(n)},
             {"df_vkp", d("10")},
             {"df_grc", "GRP"},
             {"df_art", "ZUS"},
             {"df_oms", QStringLiteral("Levering %1").arg(n)}});
    }
    // An invoice the other one holds is passed over without a word (and not transferred in that run).
    const QStringList said = together(invoices, QStringLiteral("doorfact"));
    EXPECT_TRUE(said.filter(QRegularExpression(QStringLiteral("^M "))).isEmpty()) << said.join(u'|').toStdString();
    QFile file(programDir.filePath(QStringLiteral("ZUSTER/import/vznotas.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A record ends in byte 5, so splitting leaves an empty piece after the last one. Anything
    // else in that place would be a record broken off halfway.
    QList<QByteArray> records = file.readAll().split('\x05');
    ASSERT_EQ(records.takeLast(), QByteArray());
    EXPECT_EQ(records.size(), invoices);
    // The set drops duplicates: with the right number of records and as many different ones, each
    // line is there exactly once, even if one was missing while another was doubled.
    EXPECT_EQ(QSet<QByteArray>(records.begin(), records.end()).size(), invoices);
    data::DataSession s(db);
    auto& h = s.select(f_hfpx);
    int marked = 0;
    for (h.goTop(); !h.eof(); h.skip())
        marked += h[f_hfpx.hf_doorfact] ? 1 : 0;
    // The header's mark has to agree with the file: it is what keeps a later run from writing the
    // same lines again.
    EXPECT_EQ(marked, invoices);
}

// Another workstation draws a matching code and keeps its transaction open a moment: the transfer waits for it
// without keeping it from writing, and takes the next code, not the one the other drew.
TEST_P(TransferTest, ATransferWhileAnotherWorkstationDrawsAMatchingCodeTakesTheNext)
{
    document("F", "00000001");
    line("F", "00000001", "000020", "3", "700000", "1", "10");
    // Draws 1 beforehand, so the series exists and the test is about the next numbers, not about
    // its creation.
    EXPECT_EQ(routines::NieuwNummer(*session, QStringLiteral("AFP")), 1);
    auto otherDb = openAgain();
    data::DataSession other(otherDb);
    std::optional<data::Transaction> drawing;
    // The transaction is opened before the draw, so number 2 is taken but not yet committed while
    // the transfer wants its own.
    drawing.emplace(*otherDb);
    EXPECT_EQ(routines::NieuwNummer(other, QStringLiteral("AFP")), 2);
    InvoiceTransfer::Outcome outcome = InvoiceTransfer::Outcome::Passed;
    // The thread has the fixture's session to itself until join(); in the meantime the test works
    // through the other one only.
    std::thread transferring([&] { outcome = transfer("F", "00000001"); });
    // Gives the transfer time to reach the point where it waits. Were it slower than this, the
    // test would still pass but prove less.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    QElapsedTimer took;
    took.start();
    // A second write from the session that holds the transaction. If the waiting transfer already
    // kept a write lock of its own, the two would block each other and this call would run into
    // its time limit.
    EXPECT_NO_THROW(routines::NieuwNummer(other, QStringLiteral("LVB")));
    EXPECT_LT(took.elapsed(), 3000);
    // Must come before join(): the transfer waits for this commit, and the test would be waiting
    // for the transfer.
    drawing->commit();
    transferring.join();
    EXPECT_EQ(outcome, InvoiceTransfer::Outcome::Transferred);
    // Read after the join, the next number tells what the transfer took: 1 and 2 were drawn here,
    // so 4 leaves exactly 3 for it.
    EXPECT_EQ(routines::NieuwNummer(*session, QStringLiteral("AFP")), 4) << "the transfer drew 3";
}

TEST_P(TransferTest, ReinvoicingWritesTheSisterFirmsFileOnceAndRefusesAFirmThatIsNoFolder)
{
    settings.reinvoice = true;
    // Given short on purpose; the record in the file has it filled up to six digits, 000077.
    settings.reinvoiceCustomer = QStringLiteral("77");
    add(f_arpx, {{"ar_grc", "GRP"}, {"ar_cod", "ZUS"}, {"ar_firma", "ZUSTER"}, {"ar_akp", d("3.5")}, {"ar_btw", "3"}});
    add(f_arpx, {{"ar_grc", "GRP"}, {"ar_cod", "BAD"}, {"ar_firma", "../buiten"}});
    document("F", "00000001");
    line("F", "00000001", "000020", "3", "700000", "2", "10", "0", "ZUS");
    // A text holding the field separator and a framing byte cannot shift the record's fields.
    add(f_dfpx,
        {{"df_doc", "F"},
         {"df_nr", "00000001"},
         {"df_rnr", "000020"},
         {"df_det", "000040"},
         {"df_btw", "3"},
         {"df_imp", "700000"},
         {"df_aant", d("1")},
         {"df_vkp", d("10")},
         {"df_grc", "GRP"},
         {"df_art", "ZUS"},
         {"df_oms", QStringLiteral("Kraan; chroom\x04mat")}});
    document("F", "00000002");
    line("F", "00000002", "000020", "3", "700000", "1", "10", "0", "BAD");
    InvoiceTransfer t(*session, settings);
    EXPECT_TRUE(t.run({"1", "2"}, {"", ""}));
    // Re-invoicing comes before the booking: an invoice whose lines cannot go to the sister firm
    // is not transferred either and keeps its place in the sales tables.
    EXPECT_EQ(t.transferred(), QStringList {QStringLiteral("F00000001")}); // the other was not re-invoiced
    QFile file(programDir.filePath(QStringLiteral("ZUSTER/import/vznotas.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The price is the article's ar_akp, 3.5000, not the 10 on the invoice. In the text the
    // semicolon has become a comma and byte 4 a space. The literal must stay split in two: written
    // on, "\x05" would take the zeros of "000077" into its hexadecimal escape.
    EXPECT_EQ(file.readAll(),
              QByteArray("000077;GRP;ZUS;Omschrijving;2.0000;3.5000;700000;3;\x04\x05"
                         "000077;GRP;ZUS;Kraan, chroom mat;1.0000;3.5000;700000;3;\x04\x05"));
    EXPECT_FALSE(QFile::exists(programDir.filePath(QStringLiteral("buiten/import/vznotas.txt"))));
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Factuur 00000002 werd niet doorgefactureerd")));
    EXPECT_EQ(count(f_hfpx), 1);
}

// A stand-in for the invoice form, which the transfer waits for to be closed.
class InvoiceFormStandIn : public ui::FormWindow {
public:
    // The window's name equals the one it is registered under below, so the registry can find it
    // as the open invoice form.
    InvoiceFormStandIn() : FormWindow(QStringLiteral("factuur")) { }
};

TEST_P(TransferTest, TheFormTransfersTheTypedRangesByKeyboard)
{
    for (const char* n : {"00000001", "00000002", "00000003"}) {
        document("F", n);
        line("F", n, "000020", "3", "700000", "1", "10");
    }
    document("F", "00000004", "000001", "EUR", {{"hf_afd", ""}}); // not printed
    line("F", "00000004", "000020", "3", "700000", "1", "10");
    document("F", "00000005");
    line("F", "00000005", "000020", "", "700000", "1", "10"); // no VAT code
    document("K", "00000001");
    line("K", "00000001", "000020", "3", "700000", "1", "10");
    session::app().setDatabase(db);
    // The form is opened by name and gets no settings from the test, so the accounts, journals,
    // currencies and book year it needs are put into the system settings here. The fixture's own
    // settings member plays no part in this test.
    auto& m = session::msys();
    m.set(session::ms.ms_dbvkf, QStringLiteral("VKF"));
    m.set(session::ms.ms_dbvkn, QStringLiteral("VKN"));
    m.set(session::ms.ms_impvkf, QStringLiteral("451000"));
    m.set(session::ms.ms_impvkn, QStringLiteral("451000"));
    m.set(session::ms.ms_impklt, QStringLiteral("400000"));
    m.set(session::ms.ms_impkort, QStringLiteral("708000"));
    m.set(session::ms.ms_muntbh, QStringLiteral("EUR"));
    m.set(session::ms.ms_muntafk, QStringLiteral("EUR"));
    m.set(session::ms.ms_lbj, QStringLiteral("2026"));
    // Sends the messages of the session layer to the dialogs of the user interface, where the
    // driver can meet them.
    session::setMessageHook([](const session::MessageRequest& r) {
        return ui::showMessage(r.text, static_cast<ui::MessageType>(r.type), r.caption);
    });
    sales::registerForms();
    auto& registry = ui::FormRegistry::instance();
    registry.add(QStringLiteral("factuur"), [] { return std::make_unique<InvoiceFormStandIn>(); });
    test::Driver drive;
    {
        ui::FormWindow* invoices = registry.open(QStringLiteral("factuur"));
        ASSERT_NE(invoices, nullptr);
        // A message has to be announced before the action that raises it, since the dialog holds
        // up the call until it is answered.
        drive.expectMessage(QStringLiteral("sluit eerst het factuurscherm af"));
        EXPECT_EQ(registry.open(QStringLiteral("updboek")), nullptr);
        // Deleting the window frees its place in the registry; only then can the transfer form
        // open.
        delete invoices;
    }
    ui::FormWindow* form = registry.open(QStringLiteral("updboek"));
    ASSERT_NE(form, nullptr);
    // Takes a picture of the form only when the environment variable names a folder; in an
    // ordinary run nothing is written.
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty())
        form->grab().save(QDir(QString::fromLocal8Bit(where)).filePath(QStringLiteral("updboek.png")));
    test::Driver::activate(*form);
    EXPECT_EQ(drive.focused(*form), QStringLiteral("vanfak")); // the keyboard starts in the first number
    drive.type(*form, QStringLiteral("1"));
    drive.key(*form, Qt::Key_Tab);
    drive.type(*form, QStringLiteral("5"));
    drive.key(*form, Qt::Key_Tab);
    // Leaving the field has filled the typed 1 up to the eight digits of a stored number.
    EXPECT_EQ(drive.text(*form, QStringLiteral("vanfak")), QStringLiteral("00000001"));
    // A number that is no credit note is refused.
    drive.expectMessage(QStringLiteral("Ongeldige invoer !"));
    drive.type(*form, QStringLiteral("9"));
    drive.key(*form, Qt::Key_Tab);
    // The refused number keeps the focus in its field, so the next keys correct it: Backspace
    // takes the 9 away and 1 takes its place.
    EXPECT_EQ(drive.focused(*form), QStringLiteral("vankn"));
    drive.key(*form, Qt::Key_Backspace);
    drive.type(*form, QStringLiteral("1"));
    drive.key(*form, Qt::Key_Tab);
    // Each refusal is told as it comes; the run ends with what it did.
    drive.expectMessage(QStringLiteral("Btw tarief en rekeningnr bh op elke detaillijn ingeven voor factuur 00000005"));
    drive.expectMessage(QStringLiteral("Overgeboekt : 4\n"
                                       "Geweigerd : 1\n"
                                       "    Factuur 00000005 : Btw tarief en rekeningnr bh op elke detaillijn ingeven "
                                       "voor factuur 00000005\n"
                                       "Niet afgedrukt, overgeslagen : 1\n"
                                       "    Factuur 00000004"));
    // The upper field for credit notes was left empty, so the run takes credit note 1 alone, next
    // to invoices 1 to 5.
    dynamic_cast<ui::Dialog*>(form)->buttons()->pressOk();
    test::Driver::settle();
    EXPECT_FALSE(registry.isOpen(QStringLiteral("updboek")));
    EXPECT_EQ(count(hvkd), 4); // invoices 1 to 3, credit note 1
    // The unprinted invoice 4 and the refused invoice 5 are still there.
    EXPECT_EQ(count(f_hfpx), 2);
    drive.verifyMessages();
    // The application object outlives the test, so it has to let go of the database before the
    // fixture takes it down.
    session::app().closeDatabase();
}

// Runs each test above once for every engine that test::engines() returns. Without this line
// GoogleTest has no parameters for them and runs none.
INSTANTIATE_TEST_SUITE_P(Engines, TransferTest, ::testing::ValuesIn(test::engines()));

} // namespace
