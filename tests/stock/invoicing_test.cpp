// The invoicing of cash tickets and the list of documents paid in cash.
#include "counterdb.h"

#include "platform/base/error.h"
#include "platform/data/faults.h"
#include "schema/articles.h"
#include "schema/counter.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "stock/invoicing.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

// The tests add tickets through the base fixture, invoice them with run() and read the result back
// from the tables, so what they check is what was stored.
class TicketInvoicing : public test::CounterDatabase {
protected:
    std::vector<data::Record> invoiceLines(const QString& number) { return rows(f_dfpx, "df_nr", Value(number)); }
    data::Record invoice(const QString& number)
    {
        return first(f_hfpx, [&](const data::Query::TableRef& h) { return h.col(f_hfpx.hf_nr) == Value(number); });
    }
    // Reads the mark on the stored ticket, which is what keeps a later run from invoicing it
    // again.
    bool invoiced(const QString& ticket)
    {
        return first(f_khpx, [&](const data::Query::TableRef& h) {
            return h.col(f_khpx.kh_nr) == Value(ticket);
        })[f_khpx.kh_fact];
    }
    // The period is fixed at 1 and 2 March 2026, both days included; tickets meant to be left out
    // must be dated outside it. An empty register name takes the tickets of all registers.
    stock::InvoicingRun run(const QString& onlyRegister = {})
    {
        return stock::invoiceTickets(*session, stock::invoicingTerms(), QDate(2026, 3, 1), QDate(2026, 3, 2),
                                     onlyRegister);
    }
};

TEST_P(TicketInvoicing, ADayGivesOneInvoicePerPaymentKindWithALinePerRunOfOneVatCode)
{
    ticket("00000001", QDate(2026, 3, 1), 1);
    ticketLine("00000001", 20, "BIER", "3", "2.42", "3"); // 7.26 with 21 %: 6.00
    // Same VAT code as the line before, so both fall into one invoice line: 6.00 + 1.00 = 7.00.
    ticketLine("00000001", 40, "BIER", "1", "1.21", "3");
    ticketLine("00000001", 60, "SAP", "2", "1.06", "1"); // 2.12 with 6 %: 2.00
    ticket("00000002", QDate(2026, 3, 2), 3);
    ticketLine("00000002", 20, "BIER", "1", "12.10", "3");
    ticketLine("00000002", 40, "SAP", "0", "10.60", "1"); // no quantity counts once
    // 24.20 less 50 % is 12.10, and without 21 % VAT that is 10.00.
    ticketLine("00000002", 60, "BIER", "1", "24.20", "", "50"); // no code: the default 21 %
    ticket("00000003", QDate(2026, 3, 2), 1);
    ticketLine("00000003", 20, "SAP", "1", "5.30", "1");
    ticket("00000004", QDate(2026, 2, 28), 1); // before the period
    ticketLine("00000004", 20, "SAP", "1", "5.30", "1");

    const auto done = run();
    EXPECT_EQ(done.invoiced, QStringList({"00000001", "00000002", "00000003"}));
    // Tickets 1 and 3 were paid in the same way and share the first invoice; ticket 2 has the
    // second to itself.
    ASSERT_EQ(done.invoices.size(), 2);
    EXPECT_FALSE(invoiced("00000004"));

    const data::Record cash = invoice(done.invoices[0]);
    EXPECT_EQ(cash[f_hfpx.hf_bet], Decimal(1));
    EXPECT_EQ(cash[f_hfpx.hf_klt], "KASSA");
    EXPECT_EQ(cash[f_hfpx.hf_naam], "Toonbankverkoop");
    EXPECT_EQ(cash[f_hfpx.hf_ref], "KASSAVERKOPEN KASSA1");
    EXPECT_EQ(cash[f_hfpx.hf_stimp], "700100");
    // One invoice covers tickets of two days and bears the later date, while each line names the
    // date of its own ticket.
    EXPECT_EQ(cash[f_hfpx.hf_dat], QDate(2026, 3, 2));
    EXPECT_TRUE(cash[f_hfpx.hf_voldaan]);
    // Each line is written as number, description, VAT code and amount without VAT. The juice of
    // ticket 1 and that of ticket 3 follow each other with the same code, yet stay two lines: a
    // run of one code ends with its ticket.
    QStringList lines;
    for (const data::Record& l : invoiceLines(done.invoices[0]))
        lines << l[f_dfpx.df_det] + QLatin1Char(' ') + l[f_dfpx.df_oms] + QLatin1Char(' ') + l[f_dfpx.df_btw]
                + QLatin1Char(' ') + l[f_dfpx.df_vkp].toString(2);
    EXPECT_EQ(lines,
              QStringList({"000020 Kassaticket 00000001 VAN 01/03/26 3 7.00",
                           "000040 Kassaticket 00000001 VAN 01/03/26 1 2.00",
                           "000060 Kassaticket 00000003 VAN 02/03/26 1 5.00"}));
    EXPECT_EQ(cash[f_hfpx.hf_totex], d("14.00"));
    EXPECT_EQ(cash[f_hfpx.hf_totbtw], d("1.89")); // 1.47 + 0.12 + 0.30
    EXPECT_EQ(cash[f_hfpx.hf_totin], d("15.89"));
    EXPECT_EQ(cash[f_hfpx.hf_kas], d("15.89"));

    const auto bank = invoiceLines(done.invoices[1]);
    // The two lines with code 3 are not added up, because a line with code 1 stands between them;
    // only neighbours are joined.
    ASSERT_EQ(bank.size(), 3u); // codes 3, 1, 3 give three lines
    EXPECT_EQ(bank[0][f_dfpx.df_vkp], d("10.00"));
    EXPECT_EQ(bank[1][f_dfpx.df_vkp], d("10.00"));
    EXPECT_EQ(bank[2][f_dfpx.df_btw], "3");
    EXPECT_EQ(bank[2][f_dfpx.df_vkp], d("10.00"));

    // A second run over the same days makes nothing.
    EXPECT_TRUE(run().invoices.isEmpty());
    EXPECT_EQ(count(f_hfpx), 2);
}

TEST_P(TicketInvoicing, AForeignTicketIsConvertedAtItsDateAndOneWithoutARateWaits)
{
    ticket("00000001", QDate(2026, 3, 1), 1, "USD");
    // The line's price is in euro although the ticket was paid in dollars: 12.10 without 21 % is
    // 10.00 EUR, and times 1.10 that makes the 11.00 on the invoice.
    ticketLine("00000001", 20, "BIER", "1", "12.10", "3"); // 10.00 EUR at 1.10 on 1 March
    ticket("00000002", QDate(2026, 3, 1), 1, "GBP");
    ticketLine("00000002", 20, "BIER", "1", "12.10", "3");
    const auto done = run();
    // The ticket in pounds is reported and left unmarked, and it does not stop the dollar ticket
    // from being invoiced.
    EXPECT_EQ(done.passedOver, QStringList({"00000002"}));
    EXPECT_FALSE(invoiced("00000002"));
    ASSERT_EQ(done.invoices.size(), 1);
    const data::Record h = invoice(done.invoices[0]);
    EXPECT_EQ(h[f_hfpx.hf_mnt], "USD");
    EXPECT_EQ(h[f_hfpx.hf_omr], Decimal(1));
    EXPECT_EQ(invoiceLines(done.invoices[0])[0][f_dfpx.df_vkp], d("11.00"));
}

TEST_P(TicketInvoicing, ATicketHeldAtARegisterOrOfAnotherRegisterStaysForALaterRun)
{
    const qint64 held = ticket("00000001", QDate(2026, 3, 2), 1);
    ticketLine("00000001", 20, "BIER", "1", "2", "3");
    ticket("00000002", QDate(2026, 3, 2), 1, "EUR", "KASSA2");
    ticketLine("00000002", 20, "BIER", "1", "2", "3");
    // The register is stored as the first ten characters of VERKOOPPUNTLINKS; the run below asks
    // for the full name and must still find this ticket.
    ticket("00000003", QDate(2026, 3, 2), 1, "EUR", "VERKOOPPUN");
    ticketLine("00000003", 20, "BIER", "1", "2", "3");
    // The lock belongs to a second connection, as at another workstation, so the run cannot take
    // it for its own. That connection has to stay open until the unlock below.
    auto other = openAgain();
    ASSERT_TRUE(other->tryLockRecord(other.get(), f_khpx, held));

    EXPECT_EQ(run(QStringLiteral("VERKOOPPUNTLINKS")).invoiced, QStringList({"00000003"}));
    // Ticket 3 is not invoiced twice, and the held ticket 1 does not keep ticket 2 back.
    const auto done = run();
    EXPECT_EQ(done.passedOver, QStringList({"00000001"}));
    EXPECT_EQ(done.invoiced, QStringList({"00000002"}));
    EXPECT_FALSE(invoiced("00000001"));
    other->unlockRecord(other.get(), f_khpx, held);
    // With the lock gone the same call picks the ticket up; being passed over left nothing behind
    // on it.
    EXPECT_EQ(run().invoiced, QStringList({"00000001"}));
}

// Every write of a run fails in turn, as a full disk would: the tickets, the invoices, the stock and the invoice
// counter stay wholly as they were, and the same run then makes the invoices once.
TEST_P(TicketInvoicing, ARunBrokenAtAnyWriteLeavesTicketsInvoicesAndStockAsTheyWere)
{
    ticket("00000001", QDate(2026, 3, 1), 1);
    ticketLine("00000001", 20, "BIER", "3", "2.42", "3");
    ticketLine("00000001", 40, "SAP", "2", "1.06", "1");
    ticket("00000002", QDate(2026, 3, 2), 3);
    ticketLine("00000002", 20, "BIER", "1", "12.10", "3");
    ticket("00000003", QDate(2026, 3, 2), 1, "USD");
    ticketLine("00000003", 20, "SAP", "1", "5.30", "1");
    // Writes every field of every row of the eight tables into one text, so a single comparison
    // shows any row added, lost or changed. Each table is read through a new session, apart from
    // the one the run works in.
    const auto snapshot = [this] {
        QString out;
        const data::TableDef* const tables[] = {&f_khpx, &f_kdpx, &f_hfpx, &f_rfpx, &f_dfpx, &f_arpx, &f_bvpx, &nrpx};
        for (const data::TableDef* t : tables) {
            data::DataSession s(db);
            auto& a = s.select(*t);
            for (a.goTop(); !a.eof(); a.skip()) {
                for (int i = 0; i < t->fieldCount(); ++i)
                    out += a.current().value(i).debugText() + u'|';
                out += u'\n';
            }
        }
        return out;
    };
    // Taken after the tickets are in and before any run, this is the state each broken run must
    // return to.
    const QString before = snapshot();
    test::installFaults(*db, dictionary());
    stock::InvoicingRun done;
    int n = 1;
    // Attempt n lets the n-th write fail. The loop ends with the first run that finishes, when n
    // is one more than the writes a run needs; the limit of 60 keeps a run that fails every time
    // from looping for ever, and the checks on its result then fail.
    for (; n < 60; ++n) {
        test::failWrite(*db, n);
        try {
            done = run();
            // The fault is switched off before leaving the loop, or it could still strike the
            // second run at the end.
            test::failWrite(*db, -1);
            break;
        } catch (const Error&) {
            test::failWrite(*db, -1);
            EXPECT_EQ(snapshot().toStdString(), before.toStdString()) << "write " << n;
        }
        // One failed comparison ends the test, since later attempts would start from tables that
        // are already changed.
        if (HasFailure())
            return;
    }
    // More than 5 means that at least five writes were each broken once; a run that wrote next to
    // nothing would prove little.
    EXPECT_GT(n, 5) << "the run wrote less than its tickets and invoices";
    EXPECT_EQ(done.invoiced, QStringList({"00000001", "00000002", "00000003"}));
    // The numbers start at 1 in spite of the broken runs before, so none of those used up a
    // number.
    EXPECT_EQ(done.invoices, QStringList({"00000001", "00000002", "00000003"}));
    EXPECT_EQ(count(f_hfpx), 3);
    // Ticket 1 has two VAT codes and gives two lines, the other two tickets one each.
    EXPECT_EQ(count(f_dfpx), 4);
    EXPECT_TRUE(run().invoices.isEmpty());
}

TEST_P(TicketInvoicing, TheCashListCountsCreditNotesBackAndNoMoreThanATotal)
{
    auto doc = [&](const char* kind, const char* nr, int day, const char* kas, const char* totin, const char* pc) {
        add(f_hfpx,
            {{"hf_doc", kind},
             {"hf_nr", nr},
             {"hf_dat", QDate(2026, 3, day)},
             {"hf_mnt", "EUR"},
             {"hf_bet", Decimal(1)},
             {"hf_kas", d(kas)},
             {"hf_totin", d(totin)},
             {"hf_pc", pc},
             {"hf_voldaan", true}});
    };
    // 50 was handed over for a total of 40; the list must show 40, as the rest went back as
    // change.
    doc("F", "00000002", 1, "50", "40", "KASSA1");
    doc("K", "00000001", 1, "10", "10", "VERKOOPPUNTLINKS");
    doc("F", "00000003", 2, "20", "20", "VERKOOPPUN");
    // No cash amount, way of payment or register is filled in, and the document must not appear
    // although its date lies in the period.
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000004"}, {"hf_dat", QDate(2026, 3, 1)}, {"hf_totin", d("9")}});
    const auto rows = stock::cashInvoiceRows(*db, QDate(2026, 3, 1), QDate(2026, 3, 2));
    QStringList seen;
    for (const data::Record& r : rows->rows())
        seen << r.value(QStringLiteral("hf_doc")).text() + r.value(QStringLiteral("hf_nr")).text() + QLatin1Char(' ')
                + r.value(QStringLiteral("hf_kas")).number().toString(2) + QLatin1Char('/')
                + r.value(QStringLiteral("hf_totin")).number().toString(2);
    // A total row closes each day: -10 for the credit note and 40 make 30 on the first, and 20
    // stands alone on the second.
    EXPECT_EQ(seen,
              QStringList({"K00000001 -10.00/-10.00", "F00000002 40.00/40.00", "FTOTAAL 30.00/30.00",
                           "F00000003 20.00/20.00", "FTOTAAL 20.00/20.00"}));
    // The whole workstation name and the cut one are both this register's.
    const auto mine = stock::cashInvoiceRows(*db, QDate(2026, 3, 1), QDate(2026, 3, 2), "VERKOOPPUNTLINKS");
    // The credit note under the full name and the invoice under the cut one fall on different
    // days, so two documents and two day totals make four rows; the document of KASSA1 is left
    // out.
    EXPECT_EQ(mine->rowCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketInvoicing, ::testing::ValuesIn(test::engines()));

} // namespace
