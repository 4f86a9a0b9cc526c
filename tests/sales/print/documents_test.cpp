/*
 * Builds invoice, delivery note and history prints from database rows and checks the rows, VAT
 * table and refusals that come out. The fixture opens a database with one fixed set of tables,
 * stops the clock at a set day and stores a customer, two currencies and a composite article. Each
 * test adds its own headers, sections and lines, calls a print function with the session, settings
 * and choices, and compares the result with amounts worked out by hand. Settings are fixture
 * members, so a test can change them before it prints. The suite runs once for each database
 * engine.
 */
#include "platform/data/fixture.h"

#include "platform/base/clock.h"
#include "sales/print/documents.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/sales.h"

using namespace orv;
using namespace orv::schema;
using namespace orv::sales::print;

namespace orv {
// GoogleTest finds this overload through the namespace of Decimal and shows a failed amount as a
// number instead of raw bytes. It is inline because other test sources define the same function.
inline void PrintTo(const Decimal& d, std::ostream* os)
{
    *os << d.toStdString();
}
} // namespace orv

namespace {

// Amounts are given as text, so a price such as 100.004 does not pass through a binary
// floating-point value first.
Decimal d(const char* text)
{
    return Decimal::of(text);
}

// The rate text of a VAT code, from which the print takes its percentage: 21.00 % of 171.00 gives
// 35.91. Codes other than 1 and 3 give an empty text, so lines with an amount keep to these two.
QString rates(const QString& code)
{
    if (code == u"1")
        return QStringLiteral("6.00 %");
    if (code == u"3")
        return QStringLiteral("21.00 %");
    return {};
}

// Built on first use and then shared, so SetUp can open a database for each test without listing
// the tables again.
const data::Dictionary& printDictionary()
{
    static const data::Dictionary dictionary = [] {
        data::Dictionary dict;
        // Each table has its own type with its own fields, so the element type is spelled out: the
        // braced list then holds pointers to the common base, and no table is copied or sliced.
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
                 &f_hfpx, &f_rfpx, &f_dfpx, &f_hlpx, &f_rlpx, &f_dlpx, &f_fhhpx, &f_fhpx, &klpx, &f_kapx, &ldpx, &bwpx,
                 &lwpx, &eigenvb, &mntpx, &koersen, &f_arpx, &f_sarpx, &nrpx})
            dict.add(*t);
        return dict;
    }();
    return dictionary;
}

using Fields = std::initializer_list<std::pair<const char*, Value>>;

class DocumentPrintTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        // The base class prepares the engine first. Its session is dropped before the database is
        // replaced, and a new one is made on the database opened with this dictionary.
        EngineTest::SetUp();
        session.reset();
        db = data::Database::open(target(), printDictionary());
        db->updateAll();
        session = std::make_unique<data::DataSession>(db);
        // This day lies between the two dollar rates below: on 2 April 2026 the rate of 1 January,
        // 1.25, is in force and that of 1 May, 1.10, is not yet. A day from May on would change
        // the rate the invoice test expects.
        clock::set(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        settings.firmCurrency = QStringLiteral("EUR");
        settings.lineDecimals = 2;
        settings.totalDecimals = 2;
        settings.prices.prtdec = 2;
        settings.prices.currency.munt = QStringLiteral("000001");
        settings.prices.currency.muntafk = QStringLiteral("EUR");
        settings.prices.currency.euro = true;

        add(mntpx, {{"mt_cod", "000001"}, {"mt_munt", "EUR"}});
        add(mntpx, {{"mt_cod", "000002"}, {"mt_munt", "USD"}});
        add(koersen, {{"ks_munt", "000002"}, {"ks_dat", QDate(2026, 1, 1)}, {"ks_coef2", d("1.25")}});
        add(koersen, {{"ks_munt", "000002"}, {"ks_dat", QDate(2026, 5, 1)}, {"ks_coef2", d("1.10")}});
        // The customer reads French, while the first invoice and the history copy are stored with
        // N, so a check can tell which of the two languages a text follows.
        add(klpx, {{"kl_cod", "000001"}, {"kl_nam", "Sanitair Peeters"}, {"kl_t", "F"}, {"kl_lnd", "000020"}});
        add(ldpx, {{"ld_cod", "000020"}, {"ld_oms", "Belgie"}});
        add(nrpx, {{"nr_cod", "FAK"}, {"nr_master", false}});
        // Two rows share the code FAK; the invoice print has to leave the session on the master
        // one, which is stored second.
        add(nrpx, {{"nr_cod", "FAK"}, {"nr_master", true}, {"nr_laatste", 7}});
        add(f_arpx, {{"ar_grc", "SET"}, {"ar_cod", "DOUCHEKIT"}, {"ar_link", "_K1"}});
        // Components stored out of line-code order.
        add(f_sarpx, {{"sar_cod", "_K1"}, {"sar_lnr", "000040"}, {"sar_omn", "Douchestang"}, {"sar_aant", d("1")}});
        add(f_sarpx, {{"sar_cod", "_K1"}, {"sar_lnr", "000020"}, {"sar_omn", "Kraan"}, {"sar_aant", d("2")}});
    }
    void TearDown() override
    {
        // Without this the fixed day would carry over into later tests of the same process.
        clock::reset();
        EngineTest::TearDown();
    }
    // Fields that a test does not name keep what a new record holds; an invoice without hf_dat is
    // thus stored with an empty date.
    void add(const data::TableDef& table, Fields values)
    {
        data::Record r(table);
        for (const auto& [field, value] : values)
            r.setValue(QString::fromLatin1(field), value);
        db->insertRow(table, r);
    }
    // Reduces a print to its section and line keys, so one comparison checks which rows there are
    // and in what order.
    std::vector<QString> dets(const DocumentPrint& p)
    {
        std::vector<QString> out;
        for (const PrintRow& r : p.rows)
            out.push_back(r.rnr + u'/' + r.det);
        return out;
    }

    PrintSettings settings;
};

// An invoice in a foreign currency with an empty date: the print stores today and the rate valid then,
// counts a line of quantity 0 as one unit, lists the composite's components in line-code order after
// it, and writes the printed mark only when asked.
TEST_P(DocumentPrintTest, InvoiceRowsStoredValuesAndMark)
{
    add(f_hfpx,
        {{"hf_doc", "K"},
         {"hf_nr", "00000007"},
         {"hf_klt", "000001"},
         {"hf_mnt", "000002"},
         {"hf_taal", "N"},
         {"hf_glkort", d("10")}});
    add(f_rfpx, {{"rf_doc", "K"}, {"rf_nr", "00000007"}, {"rf_rnr", "000020"}, {"rf_afddet", true}});
    add(f_dfpx,
        {{"df_doc", "K"},
         {"df_nr", "00000007"},
         {"df_rnr", "000020"},
         {"df_det", "000040"},
         {"df_btw", "1"},
         {"df_aant", d("0")},
         {"df_vkp", d("10")}});
    add(f_dfpx,
        {{"df_doc", "K"},
         {"df_nr", "00000007"},
         {"df_rnr", "000020"},
         {"df_det", "000020"},
         {"df_grc", "SET"},
         {"df_art", "DOUCHEKIT"},
         {"df_oms", "Douchekit"},
         {"df_btw", "3"},
         {"df_aant", d("2")},
         {"df_vkp", d("100.004")},
         {"df_kort", d("5")},
         {"df_afddet", true}});

    const DocumentPrint p = invoicePrint(*session, settings, {}, QStringLiteral("K"), QStringLiteral("7"), true, rates);
    ASSERT_TRUE(p.printable());
    EXPECT_EQ(dets(p),
              (std::vector<QString> {"000020/000020", "000020/000020000020", "000020/000020000040", "000020/000040",
                                     "999999/999999"}));
    EXPECT_EQ(p.rows[0].prijs, d("100.00"));
    // The price is rounded before it is multiplied: 100.004 becomes 100.00, and 2 x 100.00 less 5
    // % is 190.00. Multiplying the unrounded price would end at 190.01.
    EXPECT_EQ(p.rows[0].totprijs, d("190.00"));
    EXPECT_EQ(p.rows[1].doms, u"Kraan");
    EXPECT_TRUE(p.rows[1].klein);
    EXPECT_TRUE(p.rows[1].afddet); // the section's print-detail flag
    EXPECT_EQ(p.rows[1].btw, u"3");
    EXPECT_EQ(p.rows[3].totprijs, d("10.00"));
    EXPECT_EQ(p.rows[3].taal, u"F"); // the customer's language, while the discount text is the document's
    EXPECT_EQ(p.rows.back().doms, u"Globale documentkorting, 10.00 %");
    EXPECT_EQ(p.rows.back().totprijs, d("20.00")); // 19.00 + 1.00
    // The VAT rows in the order the stored lines meet their codes.
    EXPECT_EQ(p.vat[0][0].text(), u"1");
    // 10.00 less its 1.00 of global discount; code 3 below keeps 190.00 less 19.00.
    EXPECT_EQ(p.vat[0][1].number(), d("9.00"));
    EXPECT_EQ(p.vat[1][0].text(), u"3");
    EXPECT_EQ(p.vat[1][1].number(), d("171.00"));
    // The totals row adds the VAT of both codes: 21 % of 171.00 and 6 % of 9.00.
    EXPECT_EQ(p.vat[5][3].number(), d("35.91") + d("0.54"));
    EXPECT_EQ(p.currency, u"USD");
    EXPECT_EQ(p.decimals.lines, 2);
    EXPECT_EQ(p.rate, d("1.25"));

    auto& h = session->select(f_hfpx);
    // The order is chosen before the seek, because the key sought is that of this order: the kind
    // followed by the eight-digit number.
    h.setOrder(f_hfpx.code);
    ASSERT_TRUE(h.seek(QStringLiteral("K00000007"), true));
    EXPECT_EQ(h[f_hfpx.hf_dat], QDate(2026, 4, 2));
    EXPECT_EQ(h[f_hfpx.hf_omr], d("1.25"));
    EXPECT_TRUE(h[f_hfpx.hf_afd].isEmpty());
    // The layout's current rows: the customer and the master row of the counter.
    EXPECT_EQ(session->select(klpx)[klpx.kl_nam], u"Sanitair Peeters");
    EXPECT_TRUE(session->select(nrpx)[nrpx.nr_master]);

    markInvoicePrinted(*session, QStringLiteral("K"), QStringLiteral("00000007"));
    // Seeks again so that the check reads the row as the marking left it.
    h.seek(QStringLiteral("K00000007"), true);
    EXPECT_EQ(h[f_hfpx.hf_afd], u"*");
    // Another kind of the same number does not exist.
    EXPECT_FALSE(invoicePrint(*session, settings, {}, QStringLiteral("F"), QStringLiteral("7")).found);
}

// A currency not in the table rounds to cents and takes the rate 1; the firm's own currency takes the
// print decimals.
TEST_P(DocumentPrintTest, CurrencyDecimals)
{
    // With 0 decimals for lines the two cases differ: currency 000009, which has no row, must
    // still give 2, and the firm's own currency 000001 must give 0.
    settings.lineDecimals = 0;
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000001"}, {"hf_klt", "000001"}, {"hf_mnt", "000009"}});
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000002"}, {"hf_klt", "000001"}, {"hf_mnt", "000001"}});
    const DocumentPrint unknown = invoicePrint(*session, settings, {}, QStringLiteral("F"), QStringLiteral("1"));
    EXPECT_EQ(unknown.decimals.lines, 2);
    EXPECT_EQ(unknown.rate, d("1"));
    const DocumentPrint own = invoicePrint(*session, settings, {}, QStringLiteral("F"), QStringLiteral("2"));
    EXPECT_EQ(own.decimals.lines, 0);
}

// A delivery note: prices only where the section and the form allow them, a text line with a code opens
// its VAT row, the discount text is Dutch; a delivery address that no longer exists stops the print.
TEST_P(DocumentPrintTest, DeliveryNote)
{
    add(f_hlpx, {{"hl_nrl", "00000011"}, {"hl_klt", "000001"}, {"hl_mnt", "000001"}, {"hl_glkort", d("2")}});
    add(f_rlpx, {{"rl_lnr", "00000011"}, {"rl_rnr", "000020"}, {"rl_afdpr", true}, {"rl_afddet", false}});
    add(f_rlpx, {{"rl_lnr", "00000011"}, {"rl_rnr", "000040"}, {"rl_afdpr", false}});
    // 4 x 25 makes 100.00; the global discount of 2 % is 2.00, which leaves 98.00 under code 3.
    add(f_dlpx,
        {{"dl_nrl", "00000011"},
         {"dl_rub", "000020"},
         {"dl_det", "000020"},
         {"dl_btw", "3"},
         {"dl_aant", d("4")},
         {"dl_vkp", d("25")},
         {"dl_backorder", d("1")}});
    // No quantity and no price, but a VAT code: the amount is 0 and the code still gets the second
    // row of the VAT table.
    add(f_dlpx, {{"dl_nrl", "00000011"}, {"dl_rub", "000040"}, {"dl_det", "000020"}, {"dl_btw", "1"}});
    PrintChoices choices;
    DocumentPrint p = deliveryNotePrint(*session, settings, choices, QStringLiteral("00000011"), rates);
    ASSERT_TRUE(p.printable());
    EXPECT_TRUE(p.rows[0].afdpr);
    EXPECT_FALSE(p.rows[0].afddet);
    EXPECT_EQ(p.rows[0].backorder, d("1"));
    EXPECT_FALSE(p.rows[1].afdpr);
    // vatCodeRows counts from 1, so its row 2 is p.vat[1] in the next check.
    EXPECT_EQ(vatCodeRows(p.vat), (std::vector<int> {1, 2}));
    EXPECT_EQ(p.vat[1][1].number(), Decimal());
    // The percentage is padded to five characters, hence the two blanks before 2.00.
    EXPECT_EQ(p.rows.back().doms, u"Globale documentkorting,  2.00 %");
    EXPECT_EQ(p.rows.back().totprijs, d("2.00"));
    choices.prices = false;
    p = deliveryNotePrint(*session, settings, choices, QStringLiteral("00000011"), rates);
    // The choice overrides the section's own flag, which still allows prices. The VAT table is
    // worked out regardless and keeps its 98.00.
    EXPECT_FALSE(p.rows[0].afdpr);
    EXPECT_EQ(p.vat[0][1].number(), d("98.00"));

    // Address 000040 has no row for this customer yet, so the print is refused. Once the row is
    // added the same note is printable although it has no lines: printable() does not ask for
    // them.
    add(f_hlpx, {{"hl_nrl", "00000012"}, {"hl_klt", "000001"}, {"hl_levad", "000040"}});
    EXPECT_EQ(deliveryNotePrint(*session, settings, choices, QStringLiteral("00000012")).refusal,
              u"Ongeldig leveringsadres");
    add(f_kapx, {{"ka_ref", "000001"}, {"ka_cod", "000040"}, {"ka_nam", "Werf Gent"}});
    EXPECT_TRUE(deliveryNotePrint(*session, settings, choices, QStringLiteral("00000012")).printable());
}

// The history: in key order, no empties, the customer's present language for the discount text.
TEST_P(DocumentPrintTest, HistoryCopy)
{
    // The header says N and the customer F. The discount text is expected in French here, whereas
    // the invoice takes it in the language of the document.
    add(f_fhhpx,
        {{"fhh_doc", "F"},
         {"fhh_nr", "00000003"},
         {"fhh_klt", "000001"},
         {"fhh_mnt", "000001"},
         {"fhh_taal", "N"},
         {"fhh_dat", QDate(2026, 2, 1)},
         {"fhh_glkort", d("5")}});
    add(f_fhpx,
        {{"fh_dok", "F"},
         {"fh_nrf", "00000003"},
         {"fh_rnr", "000020"},
         {"fh_det", "000040"},
         {"fh_btw", "1"},
         {"fh_aan", d("0")},
         {"fh_evv", d("40")}});
    add(f_fhpx,
        {{"fh_dok", "F"},
         {"fh_nrf", "00000003"},
         {"fh_rnr", "000020"},
         {"fh_det", "000020"},
         {"fh_btw", "3"},
         {"fh_aan", d("3")},
         {"fh_evv", d("20")}});
    const DocumentPrint p = historyPrint(*session, settings, {}, QStringLiteral("F"), QStringLiteral("3"), rates);
    ASSERT_TRUE(p.printable());
    EXPECT_EQ(dets(p), (std::vector<QString> {"000020/000020", "000020/000040", "999999/999999"}));
    EXPECT_EQ(vatCodeRows(p.vat), (std::vector<int> {1, 2}));
    EXPECT_EQ(p.vat[0][0].text(), u"3");
    // The quantity 0 counts as one unit, 1 x 40.00.
    EXPECT_EQ(p.rows[1].totprijs, d("40.00"));
    EXPECT_EQ(p.rows.back().doms, QString::fromUtf8("Réduction globale,  5.00 %"));
    // 60.00 and 40.00 less 5 % are 57.00 and 38.00; 21 % and 6 % of these are 11.97 and 2.28.
    EXPECT_EQ(p.totalIncl, d("57.00") + d("38.00") + d("11.97") + d("2.28"));
    EXPECT_FALSE(historyPrint(*session, settings, {}, QStringLiteral("K"), QStringLiteral("3")).found);
}

// The TEST_P bodies run through this line, once for each engine that test::engines() returns.
INSTANTIATE_TEST_SUITE_P(Engines, DocumentPrintTest, ::testing::ValuesIn(test::engines()));

} // namespace
