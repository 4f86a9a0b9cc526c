// Deleting a customer: refused while it has documents or recent postings, and then nothing changes;
// otherwise its dependent rows go with it. Copying a customer: a new number with its addresses and
// contacts, and never without the right to add customers.
#include "fixture.h"

#include "schema/bookkeeping.h"
#include "schema/sales.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

using namespace orv;
using orv::masterdata::customers::CustomerForm;
using schema::klpx;

namespace {

// Works around customer 000007: posting writes history rows under that code and stillThere looks
// for the customer itself.
class CustomerDelete : public test::CustomerDossier {
protected:
    // Goes straight into the table, past any form. Year and kind are what the cases vary: "K"
    // postings can hold the customer, "L" postings under the same code cannot.
    void posting(int year, const char* kind)
    {
        data::Record r(schema::hipx);
        r.set(schema::hipx.hi_bkj, Decimal(year));
        r.set(schema::hipx.hi_cde, QString::fromLatin1(kind));
        r.set(schema::hipx.hi_drk, QStringLiteral("000007"));
        db->insertRow(schema::hipx, r);
    }
    bool stillThere() { return rows(klpx, "kl_cod", QStringLiteral("000007")).size() == 1; }
};

// Each case builds customer 000007 anew, adds one kind of row and tries the delete. A case with a
// message expects a refusal, a case without one expects the customer and its address to go.
TEST_P(CustomerDelete, DocumentsAndRecentPostingsKeepTheCustomer)
{
    // The year the postings are measured against: 2026 - 5 = 2021 still holds the customer, 2020
    // no longer does.
    session::msys().set(session::ms.ms_lbj, QStringLiteral("2026"));
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* message; // empty: the delete goes through
    };
    const std::vector<Case> cases = {
        {"an invoice not transferred",
         [&] {
             row(schema::f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000001"}, {"hf_klt", "000007"}});
         },
         "Deze klanten heeft nog facturen"},
        {"an older order",
         [&] {
             row(schema::f_hopx, {{"ho_nr", "00000001"}, {"ho_klt", "000007"}});
         },
         "Deze klant heeft nog orders"},
        {"a delivery note",
         [&] {
             row(schema::f_hlpx, {{"hl_nrl", "00000001"}, {"hl_klt", "000007"}});
         },
         "Deze klant heeft nog zendnotas"},
        {"a posting this book year", [&] { posting(2026, "K"); }, "afgelopen jaar nog boekingen"},
        {"a posting five years back", [&] { posting(2021, "K"); }, "de afgelopen 5 jaar nog boekingen"},
        {"a posting six years back", [&] { posting(2020, "K"); }, ""},
        {"a supplier's posting under the same code", [&] { posting(2026, "L"); }, ""},
        {"an invoice of another customer",
         [&] {
             // Same table as the first case but for 000008, so a check that ignored the customer
             // code would show up here.
             row(schema::f_hfpx, {{"hf_doc", "F"}, {"hf_klt", "000008"}});
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases use the same code 000007, so the tables are emptied first; otherwise the
        // invoice of the first case would refuse the later deletes too.
        for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {
                 &schema::klpx, &schema::f_hfpx, &schema::f_hopx, &schema::f_hlpx, &schema::hipx, &schema::f_kapx})
            db->zap(*t);
        customer("000007", "ACME");
        // The address is the witness for the dependent rows: it must survive a refusal and
        // disappear with the customer.
        row(schema::f_kapx, {{"ka_ref", "000007"}, {"ka_cod", "000020"}, {"ka_nam", "Magazijn"}});
        c.make();
        auto f = open();
        // The question is answered Yes in refused cases as well; the refusal is a second message
        // after it.
        drive.expectMessage("Wilt u zeker dit record schrappen", ui::AnswerYes);
        // Looks at the first character, which is the terminating zero for an empty message; the
        // same test decides the expectations below.
        if (*c.message)
            drive.expectMessage(c.message);
        drive.key(*f, Qt::Key_F7);
        drive.verifyMessages();
        EXPECT_EQ(stillThere(), *c.message != 0);
        EXPECT_EQ(rows(schema::f_kapx, "ka_ref", QStringLiteral("000007")).size(), *c.message ? 1u : 0u)
            << "a refused delete removes nothing";
    }
}

// The customer has no documents or postings here, so the delete goes through and the test can look
// at what is taken along.
TEST_P(CustomerDelete, TheCustomersOwnRowsGoWithItAndItsHistoryOfContactsAndFilesStays)
{
    customer("000007", "ACME");
    customer("000008", "OTHER");
    // Both customers get the same dependent rows, so a delete that emptied a table instead of
    // picking by customer would be noticed at 000008.
    for (const char* who : {"000007", "000008"}) {
        row(schema::f_kapx, {{"ka_ref", who}, {"ka_cod", "000020"}});
        row(schema::f_kppx, {{"kp_ref", who}, {"kp_cod", "000020"}});
        row(schema::f_oprpx, {{"op_klt", who}, {"op_art", "X"}});
        row(schema::f_fhpx, {{"fh_klt", who}, {"fh_nrf", "00000001"}});
    }
    row(schema::bezoeken, {{"bz_klant", "000007"}, {"bz_det", "000020"}});
    row(schema::klant_log, {{"kl_klant", "000007"}, {"kl_det", "000020"}});
    auto f = open();
    // With two customers stored, the form must be put on the right one before F7.
    f->goTo(QStringLiteral("000007"));
    drive.expectMessage("Wilt u zeker dit record schrappen", ui::AnswerYes);
    drive.key(*f, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_FALSE(stillThere());
    // Pairs each table with the field that holds its customer code, as these names differ per
    // table.
    for (const auto& [table, field] :
         std::vector<std::pair<const data::TableDef*, const char*>> {{&schema::f_kapx, "ka_ref"},
                                                                     {&schema::f_kppx, "kp_ref"},
                                                                     {&schema::f_oprpx, "op_klt"},
                                                                     {&schema::f_fhpx, "fh_klt"}}) {
        EXPECT_TRUE(rows(*table, field, QStringLiteral("000007")).empty()) << table->name().toStdString();
        EXPECT_EQ(rows(*table, field, QStringLiteral("000008")).size(), 1u) << table->name().toStdString();
    }
    // Visits and log lines keep the code of a customer that no longer exists; readers of these
    // tables must allow for that.
    EXPECT_EQ(rows(schema::bezoeken, "bz_klant", QStringLiteral("000007")).size(), 1u);
    EXPECT_EQ(rows(schema::klant_log, "kl_klant", QStringLiteral("000007")).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomerDelete, ::testing::ValuesIn(test::customerEngines()));

// Adds nothing to the dossier; its own name lets the copy tests run on another choice of engines
// than the delete tests.
class CustomerCopy : public test::CustomerDossier { };

// The dossier's number source counts 1, 2, 3. 000001 is held by a row and 000002 by a deleted row,
// so the copy must end at 000003.
TEST_P(CustomerCopy, ACopyTakesANewNumberWithTheAddressesAndContactsAndFreshStamps)
{
    customer("000007", "ACME");
    customer("000001", "HOLDS THE FIRST NUMBER");
    row(schema::klpx, {{"kl_cod", "000002"}, {"kl_nam", "DELETED"}});
    {
        // The block closes this session before the form opens.
        data::DataSession s(db);
        auto& a = s.select(klpx);
        a.setBuffering(data::Buffering::None);
        for (a.goTop(); !a.eof(); a.skip())
            if (a.current()[klpx.kl_cod] == QLatin1String("000002"))
                a.remove();
        a.setOrder(klpx.code);
        ASSERT_TRUE(a.seek(QStringLiteral("000007"), true));
        // The old number and kl_rvc6 must reach the copy, while the date in kl_datv must stay
        // empty there.
        a.setValue(klpx.kl_oudnr.index, Value(QStringLiteral("000034")));
        a.setValue(klpx.kl_datv.index, Value(QDate(2025, 5, 1)));
        a.setValue(klpx.kl_nbtw.index, Value(QStringLiteral("0417.497.106")));
        a.setValue(klpx.kl_rvc6.index, Value(QStringLiteral("000040")));
    }
    // The address code equals the 000040 in kl_rvc6; since both are copied unchanged, they still
    // agree in the new customer.
    row(schema::f_kapx, {{"ka_ref", "000007"}, {"ka_cod", "000040"}, {"ka_nam", "Magazijn"}});
    row(schema::f_kppx, {{"kp_ref", "000007"}, {"kp_cod", "000020"}, {"kp_nam", "Piet"}});
    // The counterexample to the address and contact: this row of the customer must not be copied.
    row(schema::f_oprpx, {{"op_klt", "000007"}, {"op_art", "X"}});
    auto f = open();
    f->goTo(QStringLiteral("000007"));
    drive.expectMessage("Wenst u dit record te copieren", ui::AnswerYes);
    f->perform(ui::NavAction::Copy);
    drive.verifyMessages();
    EXPECT_EQ(f->code(), QStringLiteral("000003")) << "numbers held by a row, a deleted one too, are passed";
    const auto copy = rows(klpx, "kl_cod", QStringLiteral("000003"));
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0][klpx.kl_nam].trimmed(), QStringLiteral("ACME"));
    EXPECT_EQ(copy[0][klpx.kl_oudnr].trimmed(), QStringLiteral("000034"));
    EXPECT_EQ(copy[0][klpx.kl_rvc6].trimmed(), QStringLiteral("000040"));
    // The date and the user are those the dossier sets up, a fixed 2 March 2026 and JD.
    EXPECT_EQ(copy[0][klpx.kl_datc], QDate(2026, 3, 2));
    EXPECT_FALSE(copy[0][klpx.kl_datv].isValid()) << "the copy has sold nothing yet";
    EXPECT_EQ(copy[0][klpx.kl_userw].trimmed(), QStringLiteral("JD"));
    const auto addresses = rows(schema::f_kapx, "ka_ref", QStringLiteral("000003"));
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0][schema::f_kapx.ka_cod], QStringLiteral("000040")) << "the address keeps its code";
    EXPECT_EQ(rows(schema::f_kppx, "kp_ref", QStringLiteral("000003")).size(), 1u);
    EXPECT_TRUE(rows(schema::f_oprpx, "op_klt", QStringLiteral("000003")).empty());

    // Declined: nothing is drawn or written.
    const int before = drawn;
    // The counter of drawn numbers shows whether a number was used up, which the customer table
    // alone would not reveal.
    drive.expectMessage("Wenst u dit record te copieren", ui::AnswerNo);
    f->perform(ui::NavAction::Copy);
    drive.verifyMessages();
    EXPECT_EQ(drawn, before);
}

TEST_P(CustomerCopy, WithoutTheRightToAddNoCopyIsMade)
{
    customer("000007", "ACME");
    // With this setting on, both ways of adding are refused: copying and a new record by F5.
    session::sysvar().set(session::sv.facturatie_net, true);
    auto f = open();
    drive.expectMessage("Geen rechten");
    f->perform(ui::NavAction::Copy);
    drive.expectMessage("Geen rechten");
    drive.key(*f, Qt::Key_F5);
    drive.verifyMessages();
    // The refusal must come before a number is drawn, so that no number is lost.
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(rows(klpx, "kl_nam", QStringLiteral("ACME")).size(), 1u);
    EXPECT_EQ(f->state(), ui::FormState::Browse);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, CustomerCopy, ::testing::Values(std::string("sqlite")));

} // namespace
