/*
 * Checks document, project and costing routines against real tables, once for each database
 * engine. A test adds rows through the fixture, calls a routine with the session, then checks its
 * return value or reads the changed tables back. The fixed clock decides what counts as overdue
 * and which closing date is stored. DocumentTot and PjVerbr need no tables: they work on rows and
 * a callback passed in.
 */
#include "firm.h"

#include "platform/base/clock.h"
#include "routines/documents.h"
#include "routines/report.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/customers.h"
#include "schema/projects.h"

using namespace orv;
using namespace orv::routines;
using namespace orv::schema;
using orv::test::num;
using orv::test::txt;

namespace {

class DocumentsTest : public orv::test::FirmTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so this class's own steps run while
        // it is in place.
        FirmTest::SetUp();
        clearReported();
        // Due dates below are chosen around 30 June 2026; moving this day changes which of them
        // are overdue.
        clock::set(QDateTime(QDate(2026, 6, 30), QTime(8, 0)));
    }
    void TearDown() override
    {
        clock::reset();
        FirmTest::TearDown();
    }
    // Writes one journal row. The amount goes into both hi_zcf and hi_bbf, so these tests cannot
    // show which of the two a routine reads. By default a row has no due date, is not settled and
    // has type "V".
    void journal(const char* kind, const char* code, const char* document, QDate date, int bookYear, const char* amount,
                 QDate due = {}, const char* settled = "", const char* type = "V")
    {
        add(hipx,
            {{"hi_cde", kind},
             {"hi_drk", code},
             {"hi_typ", type},
             {"hi_dok", document},
             {"hi_dat", date},
             {"hi_bkj", bookYear},
             {"hi_zcf", Decimal::of(amount)},
             {"hi_bbf", Decimal::of(amount)},
             {"hi_vvd", due},
             {"hi_aaz", settled}});
    }
};

TEST_P(DocumentsTest, TheNextLineCodeOfAKey)
{
    // Line codes go up in steps of 20 within a project, and the next one follows the highest: 40 +
    // 20 = 60, and 980 + 20 = 1000, padded to six digits.
    for (const auto& [project, line] : std::initializer_list<std::pair<const char*, const char*>> {
             {"P0000001", "000020"}, {"P0000001", "000040"}, {"P0000002", "000980"}})
        add(f_pjkpx, {{"pk_pj", project}, {"pk_det", line}});
    EXPECT_EQ(newDetail(*session, QStringLiteral("f_pjkpx"), QStringLiteral("code"), QStringLiteral("P0000001")),
              QStringLiteral("000060"));
    EXPECT_EQ(newDetail(*session, QStringLiteral("f_pjkpx"), QStringLiteral("code"), QStringLiteral("P0000002")),
              QStringLiteral("001000"));
    // A project without lines starts at 000020. The two keys lie before and after every stored
    // one, so neither a neighbour's line nor the end of the table may be taken for its last line.
    EXPECT_EQ(newDetail(*session, QStringLiteral("f_pjkpx"), QStringLiteral("code"), QStringLiteral("P0000000")),
              QStringLiteral("000020"));
    EXPECT_EQ(newDetail(*session, QStringLiteral("f_pjkpx"), QStringLiteral("code"), QStringLiteral("P0000009")),
              QStringLiteral("000020"));
}

TEST_P(DocumentsTest, TurnoverOfACalendarYearInEuro)
{
    // pe_euro tells whether a book year was kept in euro; amounts of 2001 must therefore be
    // converted.
    add(pepx, {{"pe_bkj", 2025}, {"pe_per", 1}, {"pe_euro", true}});
    add(pepx, {{"pe_bkj", 2001}, {"pe_per", 1}, {"pe_euro", false}});
    journal("K", "000001", "F", QDate(2025, 3, 1), 2025, "1000");
    journal("K", "000001", "K", QDate(2025, 4, 1), 2025, "-100");
    // The last day of the year still counts: 1000 - 100 + 50 = 950.
    journal("K", "000001", "F", QDate(2025, 12, 31), 2025, "50");
    // Its book year is 2025, yet it is left out, so the document date decides.
    journal("K", "000001", "F", QDate(2026, 1, 1), 2025, "70"); // another calendar year
    journal("K", "000001", "F", QDate(2025, 5, 1), 2025, "30", {}, "", "A"); // no sales journal
    journal("K", "000002", "F", QDate(2025, 5, 1), 2025, "30");
    journal("K", "000001", "F", QDate(2001, 5, 1), 2001, "40339.9");
    EXPECT_EQ(Omzet_Per_Klant(*session, QStringLiteral("000001"), 2025), Decimal(950));
    EXPECT_EQ(Omzet_Per_Klant(*session, QStringLiteral("000001"), 2025, QStringLiteral("F")), Decimal(1050));
    EXPECT_EQ(Omzet_Per_Klant(*session, QStringLiteral("000001"), 2025, QStringLiteral("K")), Decimal(-100));
    // 40339.9 / 40.3399 = 1000.
    EXPECT_EQ(Omzet_Per_Klant(*session, QStringLiteral("000001"), 2001), Decimal(1000)) << "francs at 40.3399";
    EXPECT_EQ(Omzet_Per_Klant(*session, QStringLiteral("000009"), 2025), Decimal(0));
}

TEST_P(DocumentsTest, TheOpenAmountLessTheChequesAndWhetherAnythingIsOverdue)
{
    journal("K", "000001", "F", QDate(2026, 5, 1), 2026, "600", QDate(2026, 6, 1));
    journal("K", "000001", "F", QDate(2026, 6, 20), 2026, "400", QDate(2026, 7, 20));
    journal("K", "000001", "F", QDate(2026, 1, 1), 2026, "999", QDate(2026, 2, 1), "1"); // settled
    journal("K", "000001", "F", QDate(2025, 1, 1), 2025, "999", QDate(2025, 2, 1)); // another book year
    // The first call must turn this to true and the second back to false, which shows that the
    // routine writes the flag in both cases.
    bool overdue = false;
    EXPECT_EQ(Openstaand_Bedrag(*session, 2026, QStringLiteral("K"), QStringLiteral("000001"), &overdue),
              Decimal(1000));
    EXPECT_TRUE(overdue);
    // The last argument is the number of days of grace; it affects the flag and not the amount.
    EXPECT_EQ(Openstaand_Bedrag(*session, 2026, QStringLiteral("K"), QStringLiteral("000001"), &overdue, 30),
              Decimal(1000));
    EXPECT_FALSE(overdue) << "29 days past due is within 30 days of grace";

    add(cheque, {{"ch_klt", "000001"}, {"ch_bedrag", 900}});
    // Cheques reduce both figures: 1000 - 900 = 100 is open, and 600 - 900 leaves nothing overdue.
    EXPECT_EQ(Openstaand_Bedrag(*session, 2026, QStringLiteral("K"), QStringLiteral("000001"), &overdue), Decimal(100));
    EXPECT_FALSE(overdue) << "the cheques cover the overdue 600";
    add(cheque, {{"ch_klt", "000001"}, {"ch_bedrag", 70}});
    // Here the flag pointer is left out, which the routine accepts. The rest of 30 counts as
    // nothing because 970 is above 960.
    EXPECT_EQ(Openstaand_Bedrag(*session, 2026, QStringLiteral("K"), QStringLiteral("000001")), Decimal(0))
        << "cheques of 970 cover more than 96 % of 1000";

    // A supplier: an invoice one day late and a credit note are overdue, another row is not.
    journal("L", "000009", "F", QDate(2026, 6, 1), 2026, "250", QDate(2026, 6, 29));
    journal("L", "000009", "K", QDate(2026, 6, 2), 2026, "-260", QDate(2026, 8, 1));
    journal("L", "000009", "", QDate(2026, 6, 3), 2026, "110", QDate(2026, 1, 1));
    // The open amount takes in all three rows: 250 - 260 + 110 = 100. The overdue sum takes in the
    // first two only, although the third is long past its due date.
    EXPECT_EQ(Openstaand_Bedrag(*session, 2026, QStringLiteral("L"), QStringLiteral("000009"), &overdue), Decimal(100));
    EXPECT_FALSE(overdue) << "250 - 260 overdue is not above 0";
    journal("K", "000005", "F", QDate(2026, 6, 1), 2026, "-50", QDate(2026, 6, 1));
    EXPECT_EQ(Openstaand_Bedrag(*session, 2026, QStringLiteral("K"), QStringLiteral("000005")), Decimal(0))
        << "a total below 0 is not open";
}

TEST_P(DocumentsTest, PricesOnDeliveryNotes)
{
    add(klpx, {{"kl_cod", "000001"}});
    add(klpx, {{"kl_cod", "000002"}, {"kl_vznpr", "G"}});
    EXPECT_TRUE(Levbon_Print_Prijzen(*session, QStringLiteral("000001")));
    EXPECT_FALSE(Levbon_Print_Prijzen(*session, QStringLiteral("000002")));
    // For a customer marked "G" prices appear only when the third argument is true and the fourth
    // is 2; either one alone is not enough. An unknown customer gets no prices.
    EXPECT_FALSE(Levbon_Print_Prijzen(*session, QStringLiteral("000002"), true, 1));
    EXPECT_TRUE(Levbon_Print_Prijzen(*session, QStringLiteral("000002"), true, 2));
    EXPECT_FALSE(Levbon_Print_Prijzen(*session, QStringLiteral("000002"), false, 2));
    EXPECT_FALSE(Levbon_Print_Prijzen(*session, QStringLiteral("000099")));
}

TEST_P(DocumentsTest, TotalsOfAVatSummary)
{
    // The rates belong to codes 1, 2 and 3 in this order, so code 3 is 21 %. "M" is a code without
    // a rate.
    const VatTable vat = VatTable::fromRates({Decimal(6), Decimal(0), Decimal(21)}, {{QStringLiteral("M"), {}, {}}});
    // The two amounts in a row are the gross amount and what is taken off it. Rows are numbered
    // within one document, so for F1 the F2 row is skipped: row 1 is code 3, row 2 is code 1 and
    // row 3 is "M".
    const std::vector<VatSummaryRow> summary = {
        {QStringLiteral("F1"), QStringLiteral("3"), Decimal::of("100.50"), Decimal::of("0.40")},
        {QStringLiteral("F2"), QStringLiteral("3"), Decimal(999), Decimal(0)},
        {QStringLiteral("F1"), QStringLiteral("1"), Decimal(50), Decimal(0)},
        {QStringLiteral("F1"), QStringLiteral("M"), Decimal(10), Decimal(0)},
    };
    // Functions 11 to 15 total the document: 100.5 + 50 + 10 = 160.5 gross, less 0.4 is 160.1,
    // plus 24.02 VAT is 184.12. Functions 2 to 5 give the matching figures for one row. A row past
    // the end or an unknown function gives 0.
    struct Case {
        int function;
        int row;
        const char* result;
    };
    // VAT of 100.10 at 21 % is 21.021, of 50 at 6 % is 3.
    for (const Case c : {Case {11, 0, "160.5"}, Case {12, 0, "0.4"}, Case {13, 0, "160.1"}, Case {14, 0, "24.02"},
                         Case {15, 0, "184.12"}, Case {2, 1, "100.5"}, Case {3, 1, "0.4"}, Case {4, 1, "100.1"},
                         Case {5, 1, "21.02"}, Case {5, 3, "0"}, Case {2, 4, "0"}, Case {9, 1, "0"}})
        EXPECT_EQ(DocumentTot(summary, vat, QStringLiteral("F1"), c.function, c.row).number(), Decimal::of(c.result))
            << c.function << " " << c.row;
    // Function 1 returns text: the rate with two decimals, or the bare code when it has no rate.
    EXPECT_EQ(DocumentTot(summary, vat, QStringLiteral("F1"), 1, 1).text(), QStringLiteral("21.00%"));
    EXPECT_EQ(DocumentTot(summary, vat, QStringLiteral("F1"), 1, 3).text(), QStringLiteral("M"));
    // The last argument sets the number of decimals, so 24.02 becomes 24.
    EXPECT_EQ(DocumentTot(summary, vat, QStringLiteral("F1"), 14, 0, 0).number(), Decimal(24));
}

TEST_P(DocumentsTest, ClosingAProjectMovesItIntoTheRegister)
{
    add(klpx, {{"kl_cod", "000001"}, {"kl_str", "Kerkstraat 1"}, {"kl_pnr", "9000"}, {"kl_wpl", "Gent"}});
    add(f_pjhpx, {{"ph_nr", "P0000001"}, {"ph_oms", "Keuken"}, {"ph_klt", "000001"}});
    add(f_pjhpx, {{"ph_nr", "P0000002"}, {"ph_oms", "Badkamer"}});
    const Ask yes = [](const QString&) { return true; };
    // Answering no returns false and must leave the project in place, as the same project is
    // closed further down.
    EXPECT_FALSE(PjAfSluit(*session, QStringLiteral("P0000001"), [](const QString&) { return false; }));

    // A second session on the same database plays another user and keeps the project locked, so
    // closing it must fail with a message even though the answer is yes.
    data::DataSession other(db);
    auto& held = other.select(f_pjhpx);
    // The order has to be chosen before seek, which looks the number up in that index.
    held.setOrder(f_pjhpx.code.index);
    ASSERT_TRUE(held.seek(QStringLiteral("P0000002"), true));
    ASSERT_TRUE(held.tryLock());
    EXPECT_FALSE(PjAfSluit(*session, QStringLiteral("P0000002"), yes));
    EXPECT_EQ(lastMessage(), QStringLiteral("Project is momenteel in gebruik"));

    EXPECT_TRUE(PjAfSluit(*session, QStringLiteral("P0000001"), yes));
    const auto open = rows(f_pjhpx);
    // ASSERT guards the indexing below: with no row, open[0] would be out of range. The locked
    // project must be the one left.
    ASSERT_EQ(open.size(), 1U);
    EXPECT_EQ(txt(open[0], "ph_nr"), QStringLiteral("P0000002"));
    const auto closed = rows(f_pjreg);
    ASSERT_EQ(closed.size(), 1U);
    EXPECT_EQ(txt(closed[0], "ph_oms"), QStringLiteral("Keuken"));
    // The customer's address is stored in the register row itself; joining the three fields checks
    // them in one go.
    EXPECT_EQ(txt(closed[0], "ph_klstraat") + txt(closed[0], "ph_klpnr") + txt(closed[0], "ph_klwpl"),
              QStringLiteral("Kerkstraat 19000Gent"));
    // The closing date comes from the fixture's clock.
    EXPECT_EQ(closed[0].value(QStringLiteral("ph_datsluit")).date(), QDate(2026, 6, 30));

    QString opened;
    PjVerbr(QStringLiteral("P0000002"), [&](const QString& form, const QString& arg) { opened = form + ' ' + arg; });
    EXPECT_EQ(opened, QStringLiteral("verbruik P0000002"));
}

TEST_P(DocumentsTest, PlannedMaterialAveragesThePurchasePrice)
{
    CurrencySettings money;
    money.munt = QStringLiteral("EUR");
    money.muntafk = QStringLiteral("EUR");
    // Adds one line of an assembly. A link names another assembly to expand in its place; a
    // reference identifies material that has no group and article.
    auto line = [&](const char* code, const char* grc, const char* art, const char* quantity, const char* price,
                    const char* link = "", const char* reference = "", const char* text = "") {
        add(f_sarpx,
            {{"sar_cod", code},
             {"sar_grc", grc},
             {"sar_art", art},
             {"sar_aant", Decimal::of(quantity)},
             {"sar_akp", Decimal::of(price)},
             {"sar_link", link},
             {"sar_trefcode", reference},
             {"sar_omn", text}});
    };
    line("_KAST", "AAA", "PLAAT", "0.25", "10", "", "", "Plaat");
    // The door line is replaced by the contents of _DEUR, multiplied by 2, and leaves no planned
    // row itself.
    line("_KAST", "BBB", "DEUR", "2", "0", "_DEUR");
    line("_KAST", "", "", "1", "3", "", "LIJM");
    line("_DEUR", "AAA", "PLAAT", "1", "20");
    // This line points back to _KAST and closes a circle. The expansion must stop here, or it
    // would never end; counting _KAST again would also raise the 2.25 expected below.
    line("_DEUR", "CCC", "RING", "1", "0", "_KAST");
    auto planned = [&](const char* key) {
        // The key is the project followed by group and article, or by the reference for a line
        // that has only that.
        return row(f_vbrpx, f_vbrpx.Code, QStringLiteral("P0000001") + QString::fromLatin1(key));
    };

    BerVerbr(*session, money, QStringLiteral("_KAST"), Decimal(1), QStringLiteral("P0000001"));
    data::Record plaat = planned("AAAPLAAT");
    EXPECT_EQ(num(plaat, "vb_voorzien"), Decimal::of("2.25")); // 0.25 and 2 x 1 through the door
    EXPECT_EQ(num(plaat, "vb_akppj"), Decimal::of("18.89")); // (10 x 0.25 + 20 x 2) / 2.25
    EXPECT_EQ(txt(plaat, "vb_oms"), QStringLiteral("Plaat"));
    EXPECT_EQ(num(planned("LIJM"), "vb_akppj"), Decimal(3));
    // Only PLAAT and LIJM remain: neither DEUR nor RING may leave a row.
    EXPECT_EQ(rows(f_vbrpx).size(), 2U);

    // Quantities below 1 average by their own total.
    db->zap(f_vbrpx);
    db->zap(f_sarpx);
    line("_KLEIN", "AAA", "VIJS", "0.25", "10");
    BerVerbr(*session, money, QStringLiteral("_KLEIN"), Decimal(1), QStringLiteral("P0000001"));
    // A second run adds to the existing row, 0.25 + 0.25 = 0.5, and the price stays (2.5 + 2.5) /
    // 0.5 = 10. Dividing by at least 1 would give 5.
    BerVerbr(*session, money, QStringLiteral("_KLEIN"), Decimal(1), QStringLiteral("P0000001"));
    EXPECT_EQ(num(planned("AAAVIJS"), "vb_akppj"), Decimal(10));
    EXPECT_EQ(num(planned("AAAVIJS"), "vb_voorzien"), Decimal::of("0.5"));
}

TEST_P(DocumentsTest, HourlyCostAndHourNumbering)
{
    add(f_uspx, {{"us_cod", "NORM"}, {"us_kp", 30}, {"us_kp2", 35}, {"us_kp5", 50}});
    add(f_pnpx, {{"pn_code", "JAN"}, {"pn_kwalif", "5"}});
    add(f_pnpx, {{"pn_code", "PIET"}, {"pn_kwalif", "1"}});
    add(f_pnpx, {{"pn_code", "AN"}, {"pn_kwalif", "2"}});
    // The worker's pn_kwalif picks the cost column of the hour code: 5 reads us_kp5, 2 reads
    // us_kp2 and 1 reads us_kp. An unknown hour code or worker costs 0.
    EXPECT_EQ(PNKp(*session, QStringLiteral("JAN"), QStringLiteral("NORM")), Decimal(50));
    EXPECT_EQ(PNKp(*session, QStringLiteral("PIET"), QStringLiteral("NORM")), Decimal(30));
    EXPECT_EQ(PNKp(*session, QStringLiteral("AN"), QStringLiteral("NORM")), Decimal(35));
    EXPECT_EQ(PNKp(*session, QStringLiteral("AN"), QStringLiteral("NACHT")), Decimal(0));
    EXPECT_EQ(PNKp(*session, QStringLiteral("WIE"), QStringLiteral("NORM")), Decimal(0));

    // The dates are added out of order and share one code, so each correct number must come from
    // NrRGPX.
    for (const QDate d : {QDate(2026, 6, 2), QDate(2026, 6, 1), QDate(2026, 6, 2), QDate(2026, 6, 2)})
        add(f_rgpx, {{"rg_dat", d}, {"rg_cod", "999999"}});
    NrRGPX(*session);
    QStringList codes;
    for (const data::Record& r : rows(f_rgpx))
        codes << txt(r, "rg_cod");
    // Numbering restarts at 000020 for each date: the single row of 1 June gets 20, and the three
    // of 2 June get 20, 40 and 60.
    EXPECT_EQ(codes,
              (QStringList {QStringLiteral("000020"), QStringLiteral("000020"), QStringLiteral("000040"),
                            QStringLiteral("000060")}));
}

// Runs each DocumentsTest case once for every engine listed, so an expectation may not rely on the
// behaviour of one of them.
INSTANTIATE_TEST_SUITE_P(Engines, DocumentsTest, ::testing::ValuesIn(orv::test::engines()));

} // namespace
