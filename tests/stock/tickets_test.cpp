// The cash register's rules: a ticket's totals and change, the removal of a ticket with its lines, and the
// rows of the ticket print and of the cash report.
#include "counterdb.h"

#include "documents/store.h"
#include "schema/counter.h"
#include "schema/stock.h"
#include "stock/tickets.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

// Two articles over the counter database. The tests add their own tickets and give each line its
// price, so the expected totals follow from the numbers in the test itself.
class TicketRules : public test::CounterDatabase {
protected:
    void SetUp() override
    {
        CounterDatabase::SetUp();
        article("BIER", "2", "3");
        article("SAP", "1.60", "1");
    }
    // Reads the stored ticket and sets the currency and the amount received on the record in
    // memory only. Nothing is written back, so each call starts again from the stored row.
    data::Record header(const QString& number, const QString& currency, const char* received)
    {
        data::Record h = stored(f_khpx, f_khpx.kh_nr, number);
        h.set(f_khpx.kh_munt, currency);
        h.set(f_khpx.kh_ontvangen, d(received));
        return h;
    }
};

// The three lines add up to 12.10: 3 x 2.00 is 6.00, the line with quantity 0 counts as one piece
// at 1.60, and 2 x 2.50 less 10 percent is 4.50.
TEST_P(TicketRules, TheCloseAddsTheLinesConvertsAndGivesTheChange)
{
    ticket("00000001", QDate(2026, 3, 2), 1);
    ticketLine("00000001", 20, "BIER", "3", "2.00");
    ticketLine("00000001", 40, "SAP", "0", "1.60"); // no quantity counts once
    ticketLine("00000001", 60, "BIER", "2", "2.50", {}, "10"); // 2.25 a piece
    const auto lines = documents::storedLines(*db, stock::ticketLines(), {}, "00000001");
    stock::TicketTerms terms = stock::ticketTerms();

    // kh_totbef stays 12.10 EUR in each case; kh_totvv is the converted total, 12.10 x 1.10 being
    // 13.31 USD. The change is in EUR as well: 18.18 - 12.10 is 6.08. Without a rate the amount
    // received converts to 0 too, which leaves a change of -12.10.
    struct Case {
        const char* currency;
        const char* received;
        const char* inCurrency;
        const char* change; // "" while nothing was received
    } cases[] = {
        {"EUR", "20", "12.10", "7.90"},
        {"EUR", "0", "12.10", ""},
        {"USD", "20", "13.31", "6.08"}, // 20 USD at 1.10 is 18.18 EUR
        {"GBP", "10", "0.00", "-12.10"}, // no rate at all: converts to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        data::Record h = header("00000001", c.currency, c.received);
        // A marker that no case computes: it must survive when nothing was received and be
        // overwritten in the other cases.
        h.set(f_khpx.kh_terug, d("99"));
        stock::closeTicket(*session, terms, h, lines);
        EXPECT_EQ(h[f_khpx.kh_totbef], d("12.10"));
        EXPECT_EQ(h[f_khpx.kh_totvv], d(c.inCurrency));
        EXPECT_EQ(h[f_khpx.kh_terug], d(*c.change ? c.change : "99")); // left as it was while nothing received
    }
}

// With no lines the total is zero, so the whole 5 received comes back as change.
TEST_P(TicketRules, ATicketWithoutLinesClosesAtZero)
{
    ticket("00000002", QDate(2026, 3, 2), 1);
    data::Record h = header("00000002", "EUR", "5");
    stock::closeTicket(*session, stock::ticketTerms(), h, {});
    EXPECT_EQ(h[f_khpx.kh_totbef], Decimal());
    EXPECT_EQ(h[f_khpx.kh_terug], d("5"));
}

TEST_P(TicketRules, ATicketPrintsOneRowPerLineAndOneWithoutLines)
{
    ticket("00000005", QDate(2026, 3, 2), 1, "USD");
    ticketLine("00000005", 40, "SAP", "1", "1.60");
    ticketLine("00000005", 20, "BIER", "2", "2.50", {}, "10");
    ticket("00000006", QDate(2026, 3, 2), 1);
    const auto rows5 = stock::ticketPrintRows(*db, "00000005");
    ASSERT_EQ(rows5->rowCount(), 2);
    EXPECT_EQ(rows5->rows()[0].value(QStringLiteral("kd_art")).text(), "BIER");
    EXPECT_EQ(rows5->rows()[0].value(QStringLiteral("mt_oms")).text(), "Dollar");
    // Each line's amount as the total counts it: less its discount.
    EXPECT_EQ(rows5->rows()[0].value(QStringLiteral("bedrag")).number(), d("4.5"));
    // The amounts are not converted although the ticket is in USD: 1.60 stays 1.60 and does not
    // become 1.76 at the rate of 1.10.
    EXPECT_EQ(rows5->rows()[1].value(QStringLiteral("bedrag")).number(), d("1.6"));
    const auto rows6 = stock::ticketPrintRows(*db, "00000006");
    // A ticket without lines still gives one row, with its header fields filled and the article
    // empty.
    ASSERT_EQ(rows6->rowCount(), 1);
    EXPECT_EQ(rows6->rows()[0].value(QStringLiteral("kh_nr")).text(), "00000006");
    EXPECT_TRUE(rows6->rows()[0].value(QStringLiteral("kd_art")).text().isEmpty());
}

// Days come in date order, the tickets of a day by number, and after them one total per currency
// and payment. On 1 March tickets 00000012 and 00000013 share EUR and payment 1, so they add up to
// 13.00/25.00/12.00, while EUR 3 and USD 1 get totals of their own.
TEST_P(TicketRules, TheCashReportListsTheDaysInOrderEachWithItsTotals)
{
    // Stores a ticket, then reads it back to set its amounts. clearChanges comes before the set
    // calls, so that just these three fields count as changed in the update.
    auto t = [&](const char* nr, QDate date, int pay, const char* cur, const char* total, const char* received,
                 const char* back, const char* reg = "KASSA1") {
        const qint64 r = ticket(nr, date, pay, cur, reg);
        data::Record h = stored(f_khpx, f_khpx.kh_nr, QString::fromLatin1(nr));
        h.clearChanges();
        h.set(f_khpx.kh_totvv, d(total));
        h.set(f_khpx.kh_ontvangen, d(received));
        h.set(f_khpx.kh_terug, d(back));
        db->updateRow(f_khpx, h, nullptr, true);
        (void)r;
    };
    // Stored out of order by number and by date, so the order checked below must come from the
    // report.
    t("00000012", QDate(2026, 3, 1), 1, "EUR", "10", "20", "10");
    t("00000010", QDate(2026, 2, 27), 1, "EUR", "5", "5", "0");
    t("00000011", QDate(2026, 3, 1), 3, "EUR", "7", "7", "0", "KASSA2");
    t("00000013", QDate(2026, 3, 1), 1, "EUR", "3", "5", "2");
    t("00000014", QDate(2026, 3, 1), 1, "USD", "11", "11", "0");
    t("00000015", QDate(2026, 4, 1), 1, "EUR", "1", "1", "0"); // after the period

    const auto rows = stock::cashReportRows(*db, QDate(2026, 2, 1), QDate(2026, 3, 31));
    QStringList seen;
    // Each row becomes one string, number currency payment total/received/change, so a single
    // comparison checks both the content and the order.
    for (const data::Record& r : rows->rows())
        seen << r.value(QStringLiteral("kh_nr")).text() + QLatin1Char(' ') + r.value(QStringLiteral("kh_munt")).text()
                + QLatin1Char(' ') + r.value(QStringLiteral("kh_betaling")).number().toString(0) + QLatin1Char(' ')
                + r.value(QStringLiteral("kh_totvv")).number().toString(2) + QLatin1Char('/')
                + r.value(QStringLiteral("kh_ontvangen")).number().toString(2) + QLatin1Char('/')
                + r.value(QStringLiteral("kh_terug")).number().toString(2);
    EXPECT_EQ(
        seen,
        QStringList({"00000010 EUR 1 5.00/5.00/0.00", "TOTAAL EUR 1 5.00/5.00/0.00", "00000011 EUR 3 7.00/7.00/0.00",
                     "00000012 EUR 1 10.00/20.00/10.00", "00000013 EUR 1 3.00/5.00/2.00",
                     "00000014 USD 1 11.00/11.00/0.00", "TOTAAL EUR 1 13.00/25.00/12.00", "TOTAAL EUR 3 7.00/7.00/0.00",
                     "TOTAAL USD 1 11.00/11.00/0.00"}));
    // The ninth and last row is the USD total: a total row carries the name of its currency too.
    EXPECT_EQ(rows->rows()[8].value(QStringLiteral("mt_oms")).text(), "Dollar");

    // Only this register: a workstation name longer than the field still finds its own tickets.
    EXPECT_EQ(stock::registerName(QStringLiteral("VERKOOPPUNTLINKS#JD")), "VERKOOPPUN");
    // Stored under the ten characters that registerName leaves of the longer workstation name.
    t("00000016", QDate(2026, 3, 2), 1, "EUR", "4", "4", "0", "VERKOOPPUN");
    const auto mine = stock::cashReportRows(*db, QDate(2026, 3, 2), QDate(2026, 3, 2),
                                            stock::registerName(QStringLiteral("VERKOOPPUNTLINKS#JD")));
    // The ticket itself and the total of its day.
    ASSERT_EQ(mine->rowCount(), 2);
    EXPECT_EQ(mine->rows()[0].value(QStringLiteral("kh_nr")).text(), "00000016");
}

// Runs each test above once for every engine that test::engines() returns.
INSTANTIATE_TEST_SUITE_P(Engines, TicketRules, ::testing::ValuesIn(test::engines()));

} // namespace
