// The rules of the intervention sheets without their screens: the times of an hour line, what an article
// and a project fill in, the invoice of a closed-out sheet and the list of sheets.
#include "sheetfirm.h"

#include "interventions/invoicing.h"
#include "interventions/prints.h"
#include "interventions/sheets.h"
#include "platform/base/text.h"
#include "platform/data/faults.h"
#include "platform/data/workarea.h"
#include "routines/numbering.h"
#include "schema/codes.h"
#include "schema/interventions.h"
#include "schema/numbering.h"
#include "schema/sales.h"

using namespace orv;
using namespace orv::schema;
using namespace orv::interventions;
using test::d;

namespace {

TEST(HourLine, TotalAndTravelFollowTheTimesGiven)
{
    struct Case {
        const char *out, *in, *left, *back, *total, *travel;
    } cases[] = {
        {"08:00", "08:30", "11:45", "12:15", "04:15", "01:00"},
        {"", "09:00", "11:30", "", "02:30", "00:00"}, // no workshop: no travel
        {"00:00", "09:00", "11:30", "  :  ", "02:30", "00:00"}, // midnight and a blank mask count as none
        {"07:30", "08:00", "10:00", "", "02:30", "00:30"}, // out only: the return leg is nothing
        {"", "10:00", "09:40", "", "-00:20", "00:00"}, // left before arriving: a negative time
    };
    for (const Case& c : cases) {
        const HourTimes t = hourTimes(c.out, c.in, c.left, c.back);
        EXPECT_EQ(t.total, QString::fromLatin1(c.total)) << c.out << " " << c.in << " " << c.left << " " << c.back;
        EXPECT_EQ(t.travel, QString::fromLatin1(c.travel)) << c.out << " " << c.in << " " << c.left << " " << c.back;
    }
}

class Rules : public test::SheetFirm { };

TEST_P(Rules, AnArticleGivesTheLineItsTextUnitPriceAccountAndVatInTheCustomersLanguage)
{
    data::DataSession& s = *session;
    ArticleTerms terms = ArticleTerms::fromSystem();
    auto line = [](const char* article) {
        data::Record l(f_invdpx);
        l.set(f_invdpx.id_grc, QStringLiteral("WEE"));
        l.set(f_invdpx.id_art, QString::fromLatin1(article));
        return l;
    };
    // A French customer: the French text, and the Dutch unit where the French one is empty.
    data::Record cell = line("LOADCELL");
    ASSERT_TRUE(takeArticle(s, terms, QStringLiteral("000002"), cell));
    EXPECT_EQ(cell[f_invdpx.id_oms], "Cellule de charge 20 t");
    EXPECT_EQ(cell[f_invdpx.id_vke], "ST");
    EXPECT_EQ(cell[f_invdpx.id_prijs], d("450"));
    EXPECT_EQ(cell[f_invdpx.id_imp], "700200");
    EXPECT_EQ(cell[f_invdpx.id_btw], "3");
    // A Dutch customer with a special price; the article has neither account nor VAT code: the defaults.
    data::Record cable = line("KABEL");
    ASSERT_TRUE(takeArticle(s, terms, QStringLiteral("000001"), cable));
    EXPECT_EQ(cable[f_invdpx.id_oms], "Kabel per meter");
    EXPECT_EQ(cable[f_invdpx.id_vke], "M");
    EXPECT_EQ(cable[f_invdpx.id_prijs], d("2.75"));
    EXPECT_EQ(cable[f_invdpx.id_imp], "700000");
    EXPECT_EQ(cable[f_invdpx.id_btw], "3");
    // An unknown article clears text and unit and keeps the rest.
    cable.set(f_invdpx.id_art, QStringLiteral("GEEN"));
    EXPECT_FALSE(takeArticle(s, terms, QStringLiteral("000001"), cable));
    EXPECT_EQ(cable[f_invdpx.id_oms], "");
    EXPECT_EQ(cable[f_invdpx.id_vke], "");
    EXPECT_EQ(cable[f_invdpx.id_prijs], d("2.75"));
}

TEST_P(Rules, AProjectFillsSiteAndCustomerAndAlwaysClearsTheWeighingSystem)
{
    data::Record r(f_invpx);
    r.set(f_invpx.if_pj, QStringLiteral("00000101"));
    r.set(f_invpx.if_weeg, QStringLiteral("000020"));
    ASSERT_TRUE(takeProject(*session, r));
    EXPECT_EQ(r[f_invpx.if_naam], "Site Haven");
    EXPECT_EQ(r[f_invpx.if_wpl], "Desteldonk");
    EXPECT_EQ(r[f_invpx.if_klt], "000001");
    EXPECT_EQ(r[f_invpx.if_klnam], "Van den Broeck");
    EXPECT_EQ(r[f_invpx.if_tel], "09 123 45 67");
    EXPECT_EQ(r[f_invpx.if_km], d("25"));
    EXPECT_EQ(r[f_invpx.if_weeg], "");
    // The box emptied: site and customer stay, the weighing system goes.
    r.set(f_invpx.if_pj, QString());
    r.set(f_invpx.if_weeg, QStringLiteral("000040"));
    EXPECT_FALSE(takeProject(*session, r));
    EXPECT_EQ(r[f_invpx.if_naam], "Site Haven");
    EXPECT_EQ(r[f_invpx.if_klt], "000001");
    EXPECT_EQ(r[f_invpx.if_weeg], "");
    EXPECT_EQ(weighingSystemRows(*session, QStringLiteral("00000101"))->rowCount(), 2);
    // A system kept without a project belongs to none: no project, no systems.
    add(f_pjwpx, {{"pw_pj", ""}, {"pw_det", "000060"}, {"pw_oms", "Losse weegschaal"}});
    EXPECT_EQ(weighingSystemRows(*session, QString())->rowCount(), 0);
}

InvoiceChoice choiceFor(data::DataSession& s, const char* customer)
{
    return startChoice(s, InvoicingSettings::fromSystem(), QString::fromLatin1(customer));
}

TEST_P(Rules, AClosedOutSheetBecomesOneInvoiceOfItsMaterialAndIsLocked)
{
    sheet(QStringLiteral("00000007"), ClosedOut, QStringLiteral("000001"),
          {{"LOADCELL", "2", "450", "700200"}, {"KABEL", "10", "2.75"}});
    // Rows an earlier invoice of the number left behind do not join the new one.
    add(f_dfpx, {{"df_doc", "F"}, {"df_nr", "00000001"}, {"df_rnr", "000020"}, {"df_det", "000900"}});
    InvoiceChoice c = choiceFor(*session, "000001");
    EXPECT_EQ(c.currency, "EUR");
    EXPECT_EQ(c.paymentTerms, "000030");
    EXPECT_EQ(c.vat, "3");
    EXPECT_EQ(c.account, "700000");
    const InvoiceOutcome made = invoiceSheet(*session, InvoicingSettings::fromSystem(), QStringLiteral("00000007"), c);
    ASSERT_TRUE(made.made()) << made.refusal.toStdString();
    EXPECT_EQ(made.invoice, "00000001");
    const data::Record h = first(f_hfpx, [](const auto& t) { return t.col(f_hfpx.hf_nr) == Value("00000001"); });
    EXPECT_EQ(h[f_hfpx.hf_klt], "000001");
    EXPECT_EQ(h[f_hfpx.hf_naam], "Van den Broeck");
    EXPECT_EQ(h[f_hfpx.hf_bvw], "000030");
    EXPECT_EQ(h[f_hfpx.hf_kkon], d("2"));
    EXPECT_EQ(h[f_hfpx.hf_oms], "FACTUUR VAN INTERVENTIEFICHE");
    EXPECT_EQ(h[f_hfpx.hf_stimp], "700000");
    EXPECT_EQ(count(f_rfpx), 1);
    struct Line {
        const char *det, *oms, *vat, *account, *price;
    } expected[] = {
        {"000020", "Fakturatie van interventiefiche 00000007", "3", "700000", "0"},
        {"000040", "", "3", "700000", "0"},
        {"000060", "loadcell", "3", "700200", "450"},
        {"000080", "kabel", "3", "700000", "2.75"}, // no account of its own: the one chosen
    };
    const auto lines = invoiceLines(QStringLiteral("00000001"));
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(expected[i].det);
        EXPECT_EQ(lines[i][f_dfpx.df_det], expected[i].det);
        EXPECT_EQ(lines[i][f_dfpx.df_oms], expected[i].oms);
        EXPECT_EQ(lines[i][f_dfpx.df_btw], expected[i].vat);
        EXPECT_EQ(lines[i][f_dfpx.df_imp], expected[i].account);
        EXPECT_EQ(lines[i][f_dfpx.df_vkp], d(expected[i].price));
    }
    EXPECT_EQ(sheetRow(QStringLiteral("00000007"))[f_invpx.if_status], Decimal(Invoiced));

    // A second try makes nothing.
    const InvoiceOutcome again = invoiceSheet(*session, InvoicingSettings::fromSystem(), QStringLiteral("00000007"), c);
    EXPECT_FALSE(again.made());
    EXPECT_EQ(again.refusal, notClosedOut);
    EXPECT_EQ(count(f_hfpx), 1);
}

TEST_P(Rules, FrenchCustomersFiscalRepresentationAndForeignCurrency)
{
    add(koersen, {{"ks_munt", "USD"}, {"ks_dat", QDate(2026, 3, 2)}, {"ks_coef2", d("1.20")}});
    sheet(QStringLiteral("00000008"), ClosedOut, QStringLiteral("000002"), {{"LOADCELL", "1", "450"}});
    // An invoice that already holds the next number is passed over.
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000001"}, {"hf_klt", "000001"}});
    InvoiceChoice c = choiceFor(*session, "000002");
    EXPECT_EQ(c.currency, "USD");
    c.fiscal = true;
    c.fiscalRate = d("21");
    const InvoiceOutcome made = invoiceSheet(*session, InvoicingSettings::fromSystem(), QStringLiteral("00000008"), c);
    ASSERT_TRUE(made.made()) << made.refusal.toStdString();
    EXPECT_EQ(made.invoice, "00000002");
    const auto lines = invoiceLines(made.invoice);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0][f_dfpx.df_oms], "Facture du fiche de travail 00000008");
    EXPECT_EQ(lines[0][f_dfpx.df_btw], "3"); // the text lines keep the standard code
    EXPECT_EQ(lines[1][f_dfpx.df_btw], "3");
    EXPECT_EQ(lines[2][f_dfpx.df_btw], "B");
    EXPECT_EQ(lines[2][f_dfpx.df_vkp], d("540")); // 450 EUR at 1.20
    const data::Record h = first(f_hfpx, [](const auto& t) { return t.col(f_hfpx.hf_nr) == Value("00000002"); });
    EXPECT_EQ(h[f_hfpx.hf_mnt], "USD");
    EXPECT_TRUE(h[f_hfpx.hf_fisk]);
    EXPECT_EQ(h[f_hfpx.hf_fiskbtw], d("21"));
}

TEST_P(Rules, WhatIsRefusedWritesNothingAndDrawsNoNumber)
{
    sheet(QStringLiteral("00000010"), ClosedOut, QStringLiteral("000003"), {{"KABEL", "5", "3.5"}});
    sheet(QStringLiteral("00000011"), Warranty, QStringLiteral("000001"));
    sheet(QStringLiteral("00000012"), Open, QStringLiteral("000001"));
    sheet(QStringLiteral("00000013"), ClosedOut, QStringLiteral("000001"));
    const auto settings = InvoicingSettings::fromSystem();
    // Pounds have no rate: refused before a number is drawn.
    const InvoiceOutcome pounds
        = invoiceSheet(*session, settings, QStringLiteral("00000010"), choiceFor(*session, "000003"));
    EXPECT_FALSE(pounds.made());
    EXPECT_TRUE(pounds.refusal.contains(QStringLiteral("GBP"))) << pounds.refusal.toStdString();
    for (const char* n : {"00000011", "00000012"})
        EXPECT_EQ(invoiceSheet(*session, settings, QString::fromLatin1(n), choiceFor(*session, "000001")).refusal,
                  notClosedOut)
            << n;
    // Another workstation holds the sheet.
    auto other = openAgain();
    data::DataSession there(other);
    data::WorkArea& sheets = session->select(f_invpx);
    sheets.setOrder(f_invpx.code);
    ASSERT_TRUE(sheets.seek(QStringLiteral("00000013"), true));
    const qint64 recno = sheets.recno();
    ASSERT_TRUE(other->tryLockRecord(&there, f_invpx, recno));
    EXPECT_EQ(invoiceSheet(*session, settings, QStringLiteral("00000013"), choiceFor(*session, "000001")).refusal,
              sheetHeld);
    other->unlockRecord(&there, f_invpx, recno);
    EXPECT_EQ(count(f_hfpx), 0);
    EXPECT_EQ(count(f_dfpx), 0);
    EXPECT_EQ(routines::NieuwNummer(*session, QStringLiteral("FAK")), 1);
}

// Each write of an invoicing fails in turn as a full disk would: no invoice, section or line is left, the
// sheet stays closed out and the number goes back to the series; then the invoicing goes through once.
TEST_P(Rules, EachFailingWriteOfTheInvoicingLeavesNoInvoiceAndTheSheetClosedOut)
{
    sheet(QStringLiteral("00000007"), ClosedOut, QStringLiteral("000001"),
          {{"LOADCELL", "2", "450"}, {"KABEL", "10", "2.75"}});
    const std::vector<const data::TableDef*> tables {&f_hfpx, &f_rfpx, &f_dfpx, &f_invpx, &nrpx};
    const auto snapshot = [&] { return test::snapshot(*db, tables); };
    test::installFaults(*db, tables);
    const InvoiceChoice choice = choiceFor(*session, "000001");
    int failed = 0;
    for (int n = 1; n < 40; ++n) {
        const QString before = snapshot();
        test::failWrite(*db, n);
        InvoiceOutcome made;
        bool refused = false;
        try {
            made = invoiceSheet(*session, InvoicingSettings::fromSystem(), QStringLiteral("00000007"), choice);
        } catch (const std::exception&) {
            refused = true;
        }
        test::failWrite(*db, -1);
        if (!refused) {
            ASSERT_TRUE(made.made()) << made.refusal.toStdString();
            EXPECT_EQ(made.invoice, "00000001") << "the numbers of the failed tries went back";
            break;
        }
        ++failed;
        EXPECT_EQ(snapshot(), before) << "write " << n;
        if (HasFailure())
            return;
    }
    EXPECT_GE(failed, 6); // the counter, the header, the section, four lines and the sheet
    EXPECT_EQ(count(f_hfpx), 1);
    EXPECT_EQ(invoiceLines(QStringLiteral("00000001")).size(), 4u);
    EXPECT_EQ(sheetRow(QStringLiteral("00000007"))[f_invpx.if_status], Decimal(Invoiced));
}

TEST_P(Rules, TheListHasARowPerMaterialLineOfTheSheetsChosen)
{
    sheet(QStringLiteral("00000001"), Open, QStringLiteral("000001"),
          {{"KABEL", "1", "1"}, {"KABEL", "2", "1"}, {"LOADCELL", "1", "450"}});
    sheet(QStringLiteral("00000002"), Open, QString());
    sheet(QStringLiteral("00000003"), Warranty, QStringLiteral("000002"));
    const QDate from(2026, 1, 1);
    EXPECT_EQ(sheetList(*session, from, Open)->rowCount(), 4); // three lines, and a sheet with none
    EXPECT_EQ(sheetList(*session, from, Warranty)->rowCount(), 1);
    EXPECT_EQ(sheetList(*session, from, allStatuses)->rowCount(), 5);
    EXPECT_EQ(sheetList(*session, QDate(2026, 12, 1), allStatuses)->rowCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, Rules, ::testing::ValuesIn(test::engines()));

} // namespace
