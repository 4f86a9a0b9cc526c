/*
 * Has the generator fill the invoice numbers 500 to 504 on each database engine and reads the
 * written rows back. One of those numbers already holds an invoice and another holds a credit
 * note, so the count returned, the numbers shown and the stored rows together tell which numbers
 * were free. A second run over the same range must write nothing.
 */
#include "sales/testdata.h"

#include "sales/support/salesdb.h"
#include "schema/sales.h"

using namespace orv;
using namespace orv::schema;

namespace {

class TestInvoices : public test::SalesDatabase {
protected:
    TestInvoices() : SalesDatabase({&f_hfpx, &f_rfpx, &f_dfpx}) { }
};

// A number that already holds an invoice keeps it whole; the others get a header, a section and 20 lines
// within the bounds, and every one written is shown.
TEST_P(TestInvoices, ANumberThatHoldsAnInvoiceIsLeftAlone)
{
    data::Record real(f_hfpx);
    real.set(f_hfpx.hf_doc, QStringLiteral("F"));
    real.set(f_hfpx.hf_nr, QStringLiteral("00000502"));
    real.set(f_hfpx.hf_klt, QStringLiteral("000777"));
    db->insertRow(f_hfpx, real);
    // The same number under another kind does not take it: 503 holds a credit note "K" and is
    // still among the four invoices written.
    data::Record credit(f_hfpx);
    credit.set(f_hfpx.hf_doc, QStringLiteral("K"));
    credit.set(f_hfpx.hf_nr, QStringLiteral("00000503"));
    db->insertRow(f_hfpx, credit);

    QStringList shown;
    EXPECT_EQ(sales::CreateFact(*session, 500, 504, [&](const QString& t) { shown << t; }), 4);
    EXPECT_EQ(shown,
              (QStringList {"FACTUUR NR -> 00000500", "FACTUUR NR -> 00000501", "FACTUUR NR -> 00000503",
                            "FACTUUR NR -> 00000504"}));
    EXPECT_TRUE(rows(f_dfpx, QStringLiteral("df_nr"), QStringLiteral("00000502")).empty());
    EXPECT_EQ(rows(f_hfpx, QStringLiteral("hf_nr"), QStringLiteral("00000502"))[0][f_hfpx.hf_klt],
              QStringLiteral("000777"));
    const auto lines = rows(f_dfpx, QStringLiteral("df_nr"), QStringLiteral("00000504"));
    // Stops the test here on a wrong count, since back() further down needs at least one line.
    ASSERT_EQ(lines.size(), 20u);
    for (const data::Record& l : lines) {
        EXPECT_EQ(l[f_dfpx.df_rnr], QStringLiteral("000020"));
        EXPECT_LT(l[f_dfpx.df_aant], Decimal(50));
        EXPECT_LT(l[f_dfpx.df_vkp], Decimal(500));
        EXPECT_EQ(l[f_dfpx.df_aant], l[f_dfpx.df_aant].round(0));
    }
    EXPECT_EQ(lines.back()[f_dfpx.df_oms], QStringLiteral("Omschrijving van lijn 20"));
    EXPECT_EQ(rows(f_rfpx, QStringLiteral("rf_nr"), QStringLiteral("00000503")).size(), 1u);
    // Compared as text, which orders like the numbers because both sides are padded with zeros to
    // six digits.
    EXPECT_LT(rows(f_hfpx, QStringLiteral("hf_nr"), QStringLiteral("00000500"))[0][f_hfpx.hf_klt],
              QStringLiteral("000500"));
    EXPECT_EQ(sales::CreateFact(*session, 500, 504), 0) << "a second run finds every number taken";
}

INSTANTIATE_TEST_SUITE_P(Engines, TestInvoices, ::testing::ValuesIn(test::engines()));

} // namespace
