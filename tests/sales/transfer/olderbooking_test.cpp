// Booking into the older bookkeeping package: the journal rows worked out by hand, and the run that writes
// them into the package's table files, copies the master tables there and leaves a document whole when a
// write fails.
#include "sales/support/salesdb.h"

#include "driver.h"
#include "platform/files/dbf.h"
#include "platform/ui/dialogs.h"
#include "sales/lines.h"
#include "sales/module.h"
#include "sales/transfer/firm.h"
#include "sales/transfer/olderbooking.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace orv;
using namespace orv::schema;
using orv::sales::InvoiceTransfer;
using orv::test::d;

namespace {

using test::Row;

// Keeps the order of the records, so a comparison with a list of Row also checks the order in
// which the rows are booked, not just their contents. The fields left out, such as the currency
// and the turnover, are checked separately on the record.
std::vector<Row> rowsOf(const std::vector<data::Record>& records)
{
    std::vector<Row> out;
    for (const data::Record& r : records)
        out.push_back({static_cast<int>(r[hipx.hi_lnr].toInt()), r[hipx.hi_cde], r[hipx.hi_ark], r[hipx.hi_cbtw],
                       r[hipx.hi_bbf]});
    return out;
}

// Adds the signed amounts in book currency. For an invoice the customer's row is positive and the
// VAT and revenue rows are negative, so a balanced document adds up to zero.
Decimal sum(const std::vector<data::Record>& records)
{
    Decimal s;
    for (const data::Record& r : records)
        s += r[hipx.hi_bbf];
    return s;
}

// Works out journal rows in memory, without a database or table files. The fixture is built anew
// for each test, so a test may change doc and accounts freely; within one test the changes stay
// until they are set back.
class PackageRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The VAT rates live in the session's system settings and not in doc or accounts, so they
        // have to be defined before any rows are worked out.
        test::transferRates();
        doc.kind = QStringLiteral("F");
        doc.number = 12;
        doc.date = QDate(2026, 3, 14);
        doc.customer = QStringLiteral("000001");
        doc.journal = QStringLiteral("VKF");
        doc.period = {2026, 3};
        doc.currency = QStringLiteral("EUR");
        accounts.vatInvoices = QStringLiteral("451000");
        accounts.vatCredits = QStringLiteral("451010");
        accounts.customers = QStringLiteral("400000");
        accounts.discount = QStringLiteral("708000");
        // The account on which the fiscal VAT is expected, instead of the ordinary VAT account
        // 451000.
        accounts.foreignVat = QStringLiteral("451900");
        accounts.levyAccount = QStringLiteral("455000");
    }
    // Reads doc and accounts as they stand at the moment of the call, so a test changes a term and
    // books the same lines again to see the difference.
    std::vector<data::Record> book(const std::vector<sales::JournalLine>& lines)
    {
        return sales::packageJournalRows(lines, doc, accounts, sales::vatCodeText);
    }
    sales::PackageDocument doc;
    sales::PackageAccounts accounts;
};

// A euro invoice booked into the package's francs at its own rate: r decimals on the current screen, whole
// francs on the older one; the last account of a code takes what makes the base exact.
TEST_F(PackageRules, AnInvoiceConvertsAtTheDocumentsRateAndBalances)
{
    // The whole base is 150 x 40.3399 = 6050.985, rounded to 6050.99. The first account takes
    // 4033.99 and the last one the rest, 2017.00. The VAT of 31.50 becomes 1270.71.
    doc.rate = d("40.3399");
    const std::vector<sales::JournalLine> lines {{"3", "700000", d("100")}, {"3", "700100", d("50")}};
    // The amounts stand here without sign; the expected rows negate the VAT and the revenue and
    // leave the customer positive.
    struct Case {
        int bookDecimals;
        Decimal vat, first, last, customer;
    };
    // The customer's amount is the sum of the other rows, not a conversion of its own: 181.50 x
    // 40.3399 would give 7321.69, while 1270.71 + 4033.99 + 2017.00 gives 7321.70. In whole francs
    // 1271 + 4034 + 2017 makes 7322.
    for (const Case& c : {Case {2, d("1270.71"), d("4033.99"), d("2017.00"), d("7321.70")},
                          Case {0, d("1271"), d("4034"), d("2017"), d("7322")}}) {
        doc.bookDecimals = c.bookDecimals;
        const auto rows = book(lines);
        EXPECT_EQ(rowsOf(rows),
                  (std::vector<Row> {{2, "A", "451000", "3", -c.vat},
                                     {21, "A", "700000", "3", -c.first},
                                     {22, "A", "700100", "3", -c.last},
                                     {1, "K", "400000", "", c.customer}}))
            << c.bookDecimals;
        EXPECT_EQ(sum(rows), Decimal());
        // Without a levy the customer's row comes last, although its line number is 1.
        const data::Record& k = rows.back();
        EXPECT_EQ(k[hipx.hi_mnt], QStringLiteral("EUR"));
        EXPECT_EQ(k[hipx.hi_bvm], d("181.50")) << "the document's own total";
        // The customer's row also carries the turnover and the VAT of the document in book
        // currency: 6050.99 and 1270.71 in the first case.
        EXPECT_EQ(k[hipx.hi_zcf], c.first + c.last);
        EXPECT_EQ(k[hipx.hi_btw], c.vat);
        EXPECT_EQ(rows.front()[hipx.hi_mnt], QStringLiteral("BEF"));
    }
}

// The cash discount comes off the revenue only where it comes off the base; otherwise each account keeps
// its own amount.
TEST_F(PackageRules, TheCashDiscountComesOffTheRevenueOnlyWithVatOnTheDiscountedAmount)
{
    // Two percent of 100 is 2.00. While the VAT is still reckoned on the full base, the discount
    // leaves no trace in the rows: VAT 21.00 and a customer who owes 121.00.
    doc.terms.cashDiscount = d("2");
    const std::vector<sales::JournalLine> lines {{"3", "700000", d("60")}, {"3", "700100", d("40")}};
    EXPECT_EQ(rowsOf(book(lines)),
              (std::vector<Row> {{2, "A", "451000", "3", d("-21.00")},
                                 {21, "A", "700000", "3", d("-60.00")},
                                 {22, "A", "700100", "3", d("-40.00")},
                                 {1, "K", "400000", "", d("121.00")}}));
    // Now the VAT is 21 % of 98, or 20.58, and both accounts drop by 2 %. The customer still owes
    // 100 + 20.58, so the 2.00 taken off the revenue needs a row of its own on 708000 to keep the
    // balance; it takes the next revenue line, 23.
    accounts.vatOnDiscounted = true;
    EXPECT_EQ(rowsOf(book(lines)),
              (std::vector<Row> {{2, "A", "451000", "3", d("-20.58")},
                                 {21, "A", "700000", "3", d("-58.80")},
                                 {22, "A", "700100", "3", d("-39.20")},
                                 {23, "A", "708000", "V", d("-2.00")},
                                 {1, "K", "400000", "", d("120.58")}}));
}

// The package's codes: "U" for intra-community revenue, "V" (current screen) or "L" (older screen) for the
// empties, which only the older screen gives the global discount; fiscal VAT at 90 more, coded "V".
TEST_F(PackageRules, ThePackagesVatCodesAndTheEmpties)
{
    // Ten percent comes off the goods, 100 to 90, and not off the empties, which stay 20, so the
    // customer owes 110. Neither code bears VAT, hence no row on a VAT account.
    doc.terms.globalDiscount = d("10");
    const std::vector<sales::JournalLine> lines {{"E", "700000", d("100")}, {"L", "708500", d("20")}};
    EXPECT_EQ(rowsOf(book(lines)),
              (std::vector<Row> {{21, "A", "700000", "U", d("-90.00")},
                                 {22, "A", "708500", "V", d("-20.00")},
                                 {1, "K", "400000", "", d("110.00")}}));
    // With the discount on the empties as well, 20 becomes 18 and the customer owes 108.
    doc.discountOnEmpties = true;
    doc.emptiesRevenueCode = QStringLiteral("L");
    EXPECT_EQ(rowsOf(book(lines)),
              (std::vector<Row> {{21, "A", "700000", "U", d("-90.00")},
                                 {22, "A", "708500", "L", d("-18.00")},
                                 {1, "K", "400000", "", d("108.00")}}));

    doc.terms.globalDiscount = Decimal();
    doc.terms.fiscal = true;
    doc.terms.fiscalRate = d("19");
    EXPECT_EQ(rowsOf(book({{"3", "700000", d("100")}})),
              (std::vector<Row> {{92, "A", "451900", "V", d("-19.00")},
                                 {21, "A", "700000", "B", d("-100.00")},
                                 {1, "K", "400000", "", d("119.00")}}));
}

// 10 kg of meat at a levy of 5 per kg: the customer owes 50 more, booked on the levy account after the
// revenue; a credit note gives it back. The row is there also when there is no levy.
TEST_F(PackageRules, TheMeatLevyRaisesTheCustomerAndHasItsOwnRow)
{
    // Book currency and document currency are the same and have no decimals, so no conversion or
    // rounding plays a part in the amounts: 1000 + 6 % VAT of 60 + levy of 10 x 5 = 1110.
    doc.currency = QStringLiteral("BEF");
    doc.sameCurrency = true;
    doc.terms.decimals = 0;
    doc.bookDecimals = 0;
    accounts.levy = true;
    accounts.levyPerKg = d("5");
    doc.kilograms = d("10");
    for (const char* kind : {"F", "K"}) {
        doc.kind = QString::fromLatin1(kind);
        // A credit note has the same rows with every sign turned, and its VAT goes to the account
        // for credit notes.
        const Decimal s = kind[0] == 'F' ? Decimal(1) : Decimal(-1);
        const auto rows = book({{"1", "700000", d("1000")}});
        const QString vatAccount = kind[0] == 'F' ? QStringLiteral("451000") : QStringLiteral("451010");
        EXPECT_EQ(rowsOf(rows),
                  (std::vector<Row> {{2, "A", vatAccount, "1", -s * d("60")},
                                     {21, "A", "700000", "1", -s * d("1000")},
                                     {1, "K", "400000", "", s * d("1110")},
                                     {22, "A", "455000", "V", -s * d("50")}}))
            << kind;
        // The customer's row is third here, because the levy row follows it in the list even
        // though it is numbered 22, next after the revenue.
        EXPECT_EQ(rows[2][hipx.hi_bvm], s * d("1110"));
        EXPECT_EQ(rows[2][hipx.hi_zcf], s * d("1000")) << "the levy is no turnover";
        EXPECT_EQ(sum(rows), Decimal());
    }
    // Without kilograms the levy itself is nil, but accounts.levy is still on, and that alone
    // makes the row appear.
    doc.kilograms = Decimal();
    EXPECT_EQ(rowsOf(book({{"1", "700000", d("1000")}})).back(), (Row {22, "A", "455000", "V", Decimal()}));
}

// --- the run, on each engine ---

const data::Dictionary& packageDictionary()
{
    // Built once, at the first call, and kept until the program ends, so the reference handed out
    // stays valid for every test. It extends the tables of the ordinary transfer tests with four
    // more, among them the suppliers and accounts whose lists go to the package.
    static const data::Dictionary dictionary = [] {
        data::Dictionary dict;
        for (const data::TableDef* t : test::transferDictionary().tables())
            dict.add(*t);
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {&lvpx, &rkpx, &ktpx, &agpx})
            dict.add(*t);
        return dict;
    }();
    return dictionary;
}

// Describes one column of a package table. Dates leave out the width, which the dbf format fixes
// by itself.
dbf::Field field(const char* name, dbf::FieldType type, int width = 0, int decimals = 0)
{
    return {QString::fromLatin1(name), type, width, decimals};
}

// Sets up both sides of a transfer: the dossier's tables in a database and the package's table
// files in a temporary folder. A test writes a document, runs the transfer, and then reads back
// both sides, since a document has to be in the one or the other and never half in each.
class PackageTransfer : public test::SalesDatabase {
protected:
    PackageTransfer() : SalesDatabase(packageDictionary().tables()) { }
    void SetUp() override
    {
        // Has to come first, because the add calls below write into the database that the base
        // prepares.
        SalesDatabase::SetUp();
        test::transferRates();
        add(mntpx, {{"mt_cod", "EUR"}, {"mt_munt", "EUR"}});
        add(mntpx, {{"mt_cod", "BEF"}, {"mt_munt", "BEF"}});
        // Book year 2005 runs from July 2005 to June 2006; 2006 from July 2006.
        for (int year : {2005, 2006})
            for (int p = 1; p <= 12; ++p) {
                const QDate first = QDate(year, 7, 1).addMonths(p - 1);
                // The last day is found by going one month on and one day back, whatever the
                // length of the month. Period 9 of book year 2005 thus runs from 1 to 31 March
                // 2006, the month in which the test documents are dated.
                add(pepx,
                    {{"pe_bkj", year}, {"pe_per", p}, {"pe_bda", first}, {"pe_eda", first.addMonths(1).addDays(-1)}});
            }
        add(ldpx, {{"ld_cod", "BE"}, {"ld_oud", "B"}, {"ld_imp", "451900"}});
        // No old code is given for this country, to see what the package gets for a customer who
        // lives there.
        add(ldpx, {{"ld_cod", "NL"}});
        add(ktpx, {{"kt_cod", "SLAGER"}, {"kt_oud", "SLA"}});
        add(klpx,
            {{"kl_cod", "000001"},
             {"kl_nam", "Slagerij Peeters"},
             {"kl_lnd", "BE"},
             {"kl_pnr", "2000"},
             {"kl_typ", "SLAGER"},
             {"kl_mnt", "EUR"}});
        // The awkward customer: a postcode that is no number, a country without an old code, and
        // neither type nor currency.
        add(klpx, {{"kl_cod", "000002"}, {"kl_nam", "Vleeshandel De Vries"}, {"kl_lnd", "NL"}, {"kl_pnr", "B-1000"}});
        add(lvpx, {{"lv_cod", "L00001"}, {"lv_nam", "Veevoeders NV"}, {"lv_lnd", "BE"}, {"lv_imp1", "604000"}});
        add(rkpx, {{"rk_cod", "700000"}, {"rk_oms", "Verkopen vlees"}});
        // Half a kilo each, for the levy on sausages that are sold by the piece; the price of 3.1
        // has to turn up in the history that the older screen writes.
        add(f_arpx, {{"ar_grc", "GRP"}, {"ar_cod", "WORST"}, {"ar_gew", d("0.5")}, {"ar_nakp", d("3.1")}});

        folder = programDir.filePath(QStringLiteral("boekh"));
        QDir().mkpath(folder);
        // The journal starts with one row of the package's own. A transfer must append after it
        // and leave it alone, and journal() below skips it.
        makeTable(QStringLiteral("HIWINPX.DBF"),
                  {field("hi_bkj", dbf::FieldType::Numeric, 4),     field("hi_per", dbf::FieldType::Numeric, 2),
                   field("hi_afk", dbf::FieldType::Character, 3),   field("hi_bnr", dbf::FieldType::Numeric, 6),
                   field("hi_lnr", dbf::FieldType::Numeric, 3),     field("hi_stn", dbf::FieldType::Numeric, 6),
                   field("hi_cde", dbf::FieldType::Character, 1),   field("hi_typ", dbf::FieldType::Character, 1),
                   field("hi_dok", dbf::FieldType::Character, 1),   field("hi_ark", dbf::FieldType::Character, 6),
                   field("hi_drk", dbf::FieldType::Character, 6),   field("hi_bda", dbf::FieldType::Date),
                   field("hi_dat", dbf::FieldType::Date),           field("hi_vvd", dbf::FieldType::Date),
                   field("hi_mnt", dbf::FieldType::Character, 3),   field("hi_cbtw", dbf::FieldType::Character, 3),
                   field("hi_bbf", dbf::FieldType::Numeric, 14, 2), field("hi_bvm", dbf::FieldType::Numeric, 14, 2),
                   field("hi_zcf", dbf::FieldType::Numeric, 14, 2), field("hi_btw", dbf::FieldType::Numeric, 14, 2),
                   field("hi_inf", dbf::FieldType::Character, 30)},
                  {{Decimal(2005), Decimal(1), QStringLiteral("VKF"), Decimal(7)}});
        // The order of the columns matters to the tests, which read values[2] to values[6] by
        // position. The postcode is numeric, and country and type are three wide, so a type such
        // as SLAGER only fits through its old code SLA.
        makeTable(QStringLiteral("klWinPx.dbf"),
                  {field("kl_cod", dbf::FieldType::Character, 6), field("kl_nam", dbf::FieldType::Character, 30),
                   field("kl_pnr", dbf::FieldType::Numeric, 5), field("kl_lnd", dbf::FieldType::Character, 3),
                   field("kl_typ", dbf::FieldType::Character, 3), field("kl_agt", dbf::FieldType::Character, 3),
                   field("kl_mnt", dbf::FieldType::Character, 3)});
        makeTable(QStringLiteral("lvwinpx.dbf"),
                  {field("lv_cod", dbf::FieldType::Character, 6), field("lv_nam", dbf::FieldType::Character, 30),
                   field("lv_lnd", dbf::FieldType::Character, 3), field("lv_mnt", dbf::FieldType::Character, 3),
                   field("lv_are", dbf::FieldType::Character, 6)});
        makeTable(QStringLiteral("rkwinpx.dbf"),
                  {field("rk_cod", dbf::FieldType::Character, 6), field("rk_oms", dbf::FieldType::Character, 40)});

        settings = test::transferSettings(programDir.path());
        settings.olderPackage = folder;
        settings.bookCurrency = QStringLiteral("BEF"); // the package keeps its books in francs
        // The shared settings say 2026. Left blank, the book year has to come from the period that
        // holds the document's date.
        settings.bookYear.clear();
        settings.levy = true;
        settings.levyPerKg = d("5");
        // A line sold in this unit counts its quantity as kilograms; the other lines go by the
        // weight of their article.
        settings.levyUnit = QStringLiteral("KG");
        settings.levyAccount = QStringLiteral("455000");
    }
    // Writes a table file into the package's folder, replacing nothing the test relies on later,
    // as SetUp makes each name once. Rows may be shorter than the field list.
    void makeTable(const QString& name, std::vector<dbf::Field> fields, std::vector<std::vector<Value>> rows = {})
    {
        dbf::Writer w(QDir(folder).filePath(name), std::move(fields));
        for (auto& r : rows) {
            // Fills the missing values with blanks up to the number of fields. The count is asked
            // of the writer, since the fields parameter was moved into it and can no longer be
            // relied on.
            r.resize(w.fields().size());
            w.append(r);
        }
        w.close();
    }
    // Opens the file anew at each call, so it shows what the table holds at that moment, after any
    // transfer in between.
    std::vector<dbf::Record> records(const QString& name) const
    {
        const dbf::Reader r(QDir(folder).filePath(name));
        std::vector<dbf::Record> out;
        for (qint64 i = 0; i < r.recordCount(); ++i)
            out.push_back(r.record(i));
        return out;
    }
    // The journal's rows after the one the package had, as the tests compare them.
    std::vector<Row> journal() const
    {
        const dbf::Reader r(QDir(folder).filePath(QStringLiteral("HIWINPX.DBF")));
        // Finds a value by the name of its column, so the order of the journal's columns may
        // change without touching the tests.
        const auto at = [&](const dbf::Record& rec, const char* name) {
            return rec.values[static_cast<size_t>(r.fieldIndex(QString::fromLatin1(name)))];
        };
        std::vector<Row> out;
        // Record 0 is the row that SetUp put there; the transferred rows start at 1.
        for (qint64 i = 1; i < r.recordCount(); ++i) {
            const dbf::Record rec = r.record(i);
            out.push_back({static_cast<int>(at(rec, "hi_lnr").number().toInt()), at(rec, "hi_cde").text(),
                           at(rec, "hi_ark").text(), at(rec, "hi_cbtw").text(), at(rec, "hi_bbf").number()});
        }
        return out;
    }
    // The raw file, for tests that demand that nothing at all changed: the comparison covers the
    // header as well as the rows. A file that cannot be opened gives an empty array.
    QByteArray bytes(const QString& name) const
    {
        QFile f(QDir(folder).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A euro invoice of March 2006 at 40.3399 francs: 10 kg of meat, and sausages weighed by the article.
    void document(const char* kind, const char* number, test::Fields extra = {})
    {
        data::Record r(f_hfpx);
        r.setValue(QStringLiteral("hf_doc"), QString::fromLatin1(kind));
        r.setValue(QStringLiteral("hf_nr"), QString::fromLatin1(number));
        r.setValue(QStringLiteral("hf_klt"), QStringLiteral("000001"));
        r.setValue(QStringLiteral("hf_mnt"), QStringLiteral("EUR"));
        r.setValue(QStringLiteral("hf_dat"), QDate(2006, 3, 14));
        r.setValue(QStringLiteral("hf_afd"), QStringLiteral("*"));
        r.setValue(QStringLiteral("hf_omr"), d("40.3399"));
        // Set last, so that a test can override any of the fields above, for instance blank the
        // printed mark or the rate.
        for (const auto& [f, value] : extra)
            r.setValue(QString::fromLatin1(f), value);
        db->insertRow(f_hfpx, r);
        add(f_rfpx, {{"rf_doc", kind}, {"rf_nr", number}, {"rf_rnr", "000020"}, {"rf_oms", "Vlees"}});
        // 10 x 8 = 80 euro, sold in KG, so the levy takes the quantity itself: 10 kg.
        add(f_dfpx,
            {{"df_doc", kind},
             {"df_nr", number},
             {"df_rnr", "000020"},
             {"df_det", "000020"},
             {"df_btw", "1"},
             {"df_imp", "700000"},
             {"df_aant", d("10")},
             {"df_vke", "KG"},
             {"df_vkp", d("8")}});
        // 4 x 5 = 20 euro and no unit of sale, so the levy takes the article's weight: 4 x 0.5 = 2
        // kg. Both lines share account and VAT code and end up in one revenue row of 100 euro.
        add(f_dfpx,
            {{"df_doc", kind},
             {"df_nr", number},
             {"df_rnr", "000020"},
             {"df_det", "000040"},
             {"df_btw", "1"},
             {"df_imp", "700000"},
             {"df_aant", d("4")},
             {"df_vkp", d("5")},
             {"df_grc", "GRP"},
             {"df_art", "WORST"}});
    }
    // Transfers a single document and boils the result down to one outcome. The number goes into
    // the range of its own kind and the other range stays empty. A run that fails counts as
    // refused; one that goes through without transferring or refusing anything counts as passed.
    InvoiceTransfer::Outcome transfer(const char* kind, const char* number, bool olderScreen = false)
    {
        InvoiceTransfer t(*session, settings);
        t.olderScreen = olderScreen;
        return t.run(kind[0] == 'F' ? sales::NumberRange {number, number} : sales::NumberRange {},
                     kind[0] == 'K' ? sales::NumberRange {number, number} : sales::NumberRange {})
            ? (t.transferred().isEmpty()
                   ? (t.refused().empty() ? InvoiceTransfer::Outcome::Passed : InvoiceTransfer::Outcome::Refused)
                   : InvoiceTransfer::Outcome::Transferred)
            : InvoiceTransfer::Outcome::Refused;
    }

    // Belongs to one test and is deleted with it, the package's files included.
    QTemporaryDir programDir;
    QString folder;
    sales::TransferSettings settings;
};

// Goods 100 EUR at 6 %: 4033.99 francs, VAT 242.04; 12 kg of meat (10 kg sold by the kilogram, 4 sausages
// of half a kilo) owe a levy of 60 francs.
TEST_P(PackageTransfer, TheCurrentScreenBooksIntoThePackageAndCopiesTheMasterTables)
{
    document("F", "00000012");
    // Customer: 4033.99 + 242.04 + 60.00 = 4336.03 francs.
    ASSERT_EQ(transfer("F", "00000012"), InvoiceTransfer::Outcome::Transferred) << messages.join(u'|').toStdString();
    EXPECT_EQ(journal(),
              (std::vector<Row> {{2, "A", "451000", "1", d("-242.04")},
                                 {21, "A", "700000", "1", d("-4033.99")},
                                 {1, "K", "400000", "", d("4336.03")},
                                 {22, "A", "455000", "V", d("-60.00")}}));
    const dbf::Reader hi(QDir(folder).filePath(QStringLiteral("HIWINPX.DBF")));
    // Record 0 is the package's own row, then come VAT, revenue, customer and levy.
    const dbf::Record customer = hi.record(3);
    const auto at = [&](const char* name) { return customer.values[static_cast<size_t>(hi.fieldIndex(name))]; };
    EXPECT_EQ(at("hi_bkj").number(), Decimal(2005)) << "March 2006 lies in book year 2005";
    EXPECT_EQ(at("hi_per").number(), Decimal(9));
    EXPECT_EQ(at("hi_drk").text(), QStringLiteral("000001"));
    EXPECT_EQ(at("hi_mnt").text(), QStringLiteral("EUR"));
    // The levy goes back to the document's currency at its rate: 60 / 40.3399 = 1.49, and 106.00 +
    // 1.49 = 107.49.
    EXPECT_EQ(at("hi_bvm").number(), d("107.49")) << "106.00 and the levy in euro";
    EXPECT_EQ(records(QStringLiteral("HIWINPX.DBF")).front().values[2].text(), QStringLiteral("VKF"))
        << "the package's own rows stay";

    // The document left the sales tables for the whole history.
    EXPECT_EQ(count(f_hfpx) + count(f_dfpx) + count(f_rfpx), 0);
    EXPECT_EQ(count(f_fhhpx), 1);
    EXPECT_EQ(count(hipx) + count(hvkd), 0) << "nothing in the dossier's own bookkeeping";

    // Every customer, supplier and account, with the package's old codes; three blanks where there is none.
    const auto customers = records(QStringLiteral("klWinPx.dbf"));
    ASSERT_EQ(customers.size(), 2U);
    EXPECT_EQ(customers[0].values[2].number(), Decimal(2000));
    EXPECT_EQ(customers[0].values[3].text(), QStringLiteral("B"));
    EXPECT_EQ(customers[0].values[4].text(), QStringLiteral("SLA"));
    EXPECT_EQ(customers[0].values[6].text(), QStringLiteral("EUR"));
    // "B-1000" does not fit a numeric column and leaves it blank.
    EXPECT_EQ(customers[1].values[2].number(), Decimal());
    EXPECT_EQ(customers[1].values[3].text(), QString()) << "a country without an old code";
    // A customer without a currency gets the one the package keeps its books in.
    EXPECT_EQ(customers[1].values[6].text(), QStringLiteral("BEF"));
    const auto suppliers = records(QStringLiteral("lvwinpx.dbf"));
    ASSERT_EQ(suppliers.size(), 1U);
    EXPECT_EQ(suppliers[0].values[4].text(), QStringLiteral("604000"));
    EXPECT_EQ(records(QStringLiteral("rkwinpx.dbf")).size(), 1U);

    // A second run appends the full lists again.
    document("F", "00000013");
    ASSERT_EQ(transfer("F", "00000013"), InvoiceTransfer::Outcome::Transferred);
    EXPECT_EQ(records(QStringLiteral("klWinPx.dbf")).size(), 4U);
    EXPECT_EQ(records(QStringLiteral("lvwinpx.dbf")).size(), 2U);
    EXPECT_EQ(records(QStringLiteral("rkwinpx.dbf")).size(), 2U);
    // Four rows for each of the two documents.
    EXPECT_EQ(journal().size(), 8U);

    // A master table the package lacks is named; the others and the documents go on.
    QFile::remove(QDir(folder).filePath(QStringLiteral("rkwinpx.dbf")));
    document("F", "00000014");
    ASSERT_EQ(transfer("F", "00000014"), InvoiceTransfer::Outcome::Transferred);
    EXPECT_TRUE(messages.last().startsWith(u"rkWinPx van het oudere boekhoudpakket werd niet bijgewerkt"))
        << messages.last().toStdString();
    // The third copy of two customers: the absence of one master table did not hold up the others.
    EXPECT_EQ(records(QStringLiteral("klWinPx.dbf")).size(), 6U);
}

// The older screen: whole francs, only printed documents, the history of the lines alone (at the document's
// rate, with the second purchase price) and the sections left.
TEST_P(PackageTransfer, TheOlderScreenKeepsItsOwnRules)
{
    document("F", "00000020");
    // A quantity of zero with a price of 1 still counts for 1 euro, as the 40 francs below show.
    // It shares account 700000 with the other lines but has another VAT code, so it gets a revenue
    // row of its own.
    add(f_dfpx,
        {{"df_doc", "F"},
         {"df_nr", "00000020"},
         {"df_rnr", "000020"},
         {"df_det", "000060"},
         {"df_btw", "E"},
         {"df_imp", "700000"},
         {"df_aant", d("0")},
         {"df_vke", "KG"},
         {"df_vkp", d("1")}});
    document("F", "00000021", {{"hf_afd", ""}});
    // Asks for unprinted documents too, yet 21 is expected among those not printed: the older
    // screen does not follow this setting.
    settings.unprintedToo = true;
    settings.levy = false;
    InvoiceTransfer t(*session, settings);
    t.olderScreen = true;
    // The numbers are given as a user types them, without the leading zeros of the stored
    // 00000020.
    ASSERT_TRUE(t.run({"20", "21"}, {}));
    EXPECT_EQ(t.transferred(), QStringList {QStringLiteral("F00000020")});
    EXPECT_EQ(t.notPrinted(), QStringList {QStringLiteral("F00000021")});
    // Each amount is rounded to whole francs: 242.04 to 242, 4033.99 to 4034 and 40.34 to 40. The
    // customer is their sum, 4316.
    EXPECT_EQ(journal(),
              (std::vector<Row> {{2, "A", "451000", "1", d("-242")},
                                 {21, "A", "700000", "1", d("-4034")},
                                 {22, "A", "700000", "U", d("-40")},
                                 {1, "K", "400000", "", d("4316")}}));
    EXPECT_EQ(count(f_fhhpx), 0);
    const auto history = rows(f_fhpx, QStringLiteral("fh_art"), QStringLiteral("WORST"));
    ASSERT_EQ(history.size(), 1U);
    // The price of one piece in francs, 5 x 40.3399 = 201.70, with two decimals although the
    // journal has none.
    EXPECT_EQ(history[0][f_fhpx.fh_bedbf], d("201.70"));
    EXPECT_EQ(history[0][f_fhpx.fh_akp], d("3.1"));
    EXPECT_EQ(rows(f_rfpx, QStringLiteral("rf_nr"), QStringLiteral("00000020")).size(), 1U);
    EXPECT_EQ(rows(f_dfpx, QStringLiteral("df_nr"), QStringLiteral("00000020")).size(), 0U);
}

// A document never printed has no rate yet: the one its print would store; a date outside every period
// is refused with the package's message and leaves the document.
TEST_P(PackageTransfer, AnUnprintedDocumentTakesThePrintsRateAndAMissingPeriodIsRefused)
{
    settings.unprintedToo = true;
    settings.levy = false;
    // A rate of zero replaces the usual 40.3399, as on a document whose print has not yet stored
    // one.
    document("F", "00000030", {{"hf_afd", ""}, {"hf_omr", Decimal()}});
    ASSERT_EQ(transfer("F", "00000030"), InvoiceTransfer::Outcome::Transferred) << messages.join(u'|').toStdString();
    // At rate 1 the amounts stay 100 and 6. Without the levy the customer's row is the third and
    // last.
    EXPECT_EQ(journal().at(2), (Row {1, "K", "400000", "", d("106.00")})) << "no rate row: 1";

    // Earlier than July 2005, where the first period begins.
    document("F", "00000031", {{"hf_dat", QDate(2001, 1, 5)}});
    EXPECT_EQ(transfer("F", "00000031"), InvoiceTransfer::Outcome::Refused);
    EXPECT_EQ(messages.last(), QStringLiteral("Periode voor faktuur 00000031 niet gevonden"));
    // The one header left is that of 31; document 30 was transferred above.
    EXPECT_EQ(count(f_hfpx), 1);
}

// Each write failed in turn, the package's journal included: the document and the journal file stay as they
// were, and the transfer goes through once nothing fails.
TEST_P(PackageTransfer, EachWriteFailingInTurnLeavesTheDocumentAndTheJournalWhole)
{
    document("F", "00000040");
    const QByteArray journalBefore = bytes(QStringLiteral("HIWINPX.DBF"));
    QStringList failed;
    // Each pass lets one later step fail, the first at n = 0. The loop has no bound of its own: it
    // ends when n lies past the last step, so that nothing throws and the transfer succeeds.
    for (int n = 0;; ++n) {
        InvoiceTransfer t(*session, settings);
        int seen = 0;
        QString step;
        // Called with the name of a step before that step writes. The name is kept, so an empty
        // step after the run means that no failure was raised.
        t.beforeWrite = [&](const QString& s) {
            if (seen++ == n) {
                step = s;
                throw Error(ErrorKind::Io, QStringLiteral("schijf vol"));
            }
        };
        // A failing document does not fail the run; it is listed as refused.
        ASSERT_TRUE(t.run({"40", "40"}, {}));
        if (step.isEmpty()) {
            EXPECT_EQ(t.transferred(), QStringList {QStringLiteral("F00000040")});
            break;
        }
        failed << step;
        EXPECT_EQ(t.refused().size(), 1U) << step.toStdString();
        // Matters most for the removal, which comes after the journal step: by then the rows are
        // in the file and have to be taken out again.
        EXPECT_EQ(bytes(QStringLiteral("HIWINPX.DBF")), journalBefore) << step.toStdString();
        // One header, two lines and one section.
        EXPECT_EQ(count(f_hfpx) + count(f_dfpx) + count(f_rfpx), 4) << step.toStdString();
        EXPECT_EQ(count(f_fhpx) + count(f_fhhpx), 0) << step.toStdString();
    }
    // The order is part of the check: the document is removed last, once the journal has been
    // booked.
    EXPECT_EQ(failed, (QStringList {"klant", "historiek", "oudere boekhouding", "verwijderen"}));

    // The same with each write of the database failed in turn, the removal after the journal included.
    document("F", "00000042");
    // Goes below the named steps, to the single writes in the database, several of which can
    // belong to one step.
    test::installFaults(*db, packageDictionary());
    // Taken again, as the journal meanwhile holds the rows of document 40.
    const QByteArray journalThen = bytes(QStringLiteral("HIWINPX.DBF"));
    int failures = 0;
    // Counts from the first write. The bound only keeps a transfer that never succeeds from
    // running on forever; the check on the header after the loop then fails.
    for (int n = 1; n < 50; ++n) {
        test::failWrite(*db, n);
        InvoiceTransfer t(*session, settings);
        const bool ran = t.run({"42", "42"}, {});
        // Switched off before anything is checked, so that no failure is still waiting if the
        // ASSERT below leaves the test.
        test::failWrite(*db, -1);
        ASSERT_TRUE(ran);
        // The nth write was never reached, so all of them have been tried.
        if (!t.transferred().isEmpty())
            break;
        ++failures;
        EXPECT_EQ(bytes(QStringLiteral("HIWINPX.DBF")), journalThen) << n;
        EXPECT_EQ(rows(f_hfpx, QStringLiteral("hf_nr"), QStringLiteral("00000042")).size(), 1U) << n;
        EXPECT_EQ(rows(f_dfpx, QStringLiteral("df_nr"), QStringLiteral("00000042")).size(), 2U) << n;
        EXPECT_EQ(rows(f_fhpx, QStringLiteral("fh_nrf"), QStringLiteral("00000042")).size(), 0U) << n;
    }
    EXPECT_GE(failures, 6) << "customer, history header and lines, articles, removal of header, section and lines";
    EXPECT_EQ(rows(f_hfpx, QStringLiteral("hf_nr"), QStringLiteral("00000042")).size(), 0U);

    // A journal that cannot be read: said, and the document kept.
    document("F", "00000041");
    QFile damaged(QDir(folder).filePath(QStringLiteral("HIWINPX.DBF")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Eight bytes, fewer than the 32 with which a dbf header begins.
    damaged.write("no table");
    damaged.close();
    EXPECT_EQ(transfer("F", "00000041"), InvoiceTransfer::Outcome::Refused);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().startsWith(u"Factuur 00000041 werd niet overgeboekt: "))
        << messages.last().toStdString();
    // The unreadable file is left as it was, not replaced by a new journal.
    EXPECT_EQ(bytes(QStringLiteral("HIWINPX.DBF")), QByteArray("no table"));
    EXPECT_EQ(rows(f_hfpx, QStringLiteral("hf_nr"), QStringLiteral("00000041")).size(), 1U);
}

// An empty window under the name of the invoice screen, so that the transfer form can be opened
// beside it without the behaviour of the real screen.
class InvoiceFormStandIn : public ui::FormWindow {
public:
    InvoiceFormStandIn() : FormWindow(QStringLiteral("factuur")) { }
};

TEST_P(PackageTransfer, TheOlderFormOpensBesideTheInvoiceScreenAndBooksTheTypedRange)
{
    document("F", "00000050");
    // The form is opened by name and gets no session or settings from the test. It finds its
    // database in the application and its accounts, journals and package folder in the system
    // settings filled below.
    session::app().setDatabase(db);
    auto& m = session::msys();
    m.set(session::ms.ms_dbvkf, QStringLiteral("VKF"));
    m.set(session::ms.ms_dbvkn, QStringLiteral("VKN"));
    m.set(session::ms.ms_impvkf, QStringLiteral("451000"));
    m.set(session::ms.ms_impklt, QStringLiteral("400000"));
    m.set(session::ms.ms_impkort, QStringLiteral("708000"));
    m.set(session::ms.ms_dirbh, folder);
    // Replaces the hook that collects into messages, so that the text appears in a real message
    // box, which the driver can then check and answer.
    session::setMessageHook([](const session::MessageRequest& r) {
        return ui::showMessage(r.text, static_cast<ui::MessageType>(r.type), r.caption);
    });
    sales::registerForms();
    auto& registry = ui::FormRegistry::instance();
    registry.add(QStringLiteral("factuur"), [] { return std::make_unique<InvoiceFormStandIn>(); });
    ui::FormWindow* invoices = registry.open(QStringLiteral("factuur"));
    ui::FormWindow* form = registry.open(QStringLiteral("updboekold"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Overdracht dokumenten naar boekhouding"));
    // Saves a picture of the form only when the environment names a folder for it.
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty())
        form->grab().save(QDir(QString::fromLocal8Bit(where)).filePath(QStringLiteral("updboekold.png")));
    test::Driver drive;
    test::Driver::activate(*form);
    drive.type(*form, QStringLiteral("50"));
    drive.key(*form, Qt::Key_Tab);
    // Announced before OK is pressed, because the message comes up while the transfer runs.
    drive.expectMessage(QStringLiteral("Overgeboekt : 1\n"));
    dynamic_cast<ui::Dialog*>(form)->buttons()->pressOk();
    test::Driver::settle();
    drive.verifyMessages();
    EXPECT_EQ(journal().size(), 3U) << "older screen: no levy row without the levy";
    EXPECT_EQ(count(f_hfpx), 0);
    delete invoices;
    // System settings and application outlive this test. The folder is about to be deleted, and a
    // later test must not find it or the open database there.
    m.set(session::ms.ms_dirbh, QString());
    session::app().closeDatabase();
}

// Runs each database test once for every engine; the tests of PackageRules need none and run once.
INSTANTIATE_TEST_SUITE_P(Engines, PackageTransfer, ::testing::ValuesIn(test::engines()));

} // namespace
