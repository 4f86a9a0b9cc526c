// A day at the counter by keys, as the cashier and the office walk it: ten tickets scanned and paid in cash,
// by cheque and by bank card, one in dollars, one line taken back; the day's cash report; then the office
// invoices the day's tickets to the counter customer and transfers the invoices to the bookkeeping. The
// invoices, the report and the stock are compared with figures worked out by hand.
#include "screens.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "sales/module.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/counter.h"
#include "schema/customers.h"
#include "schema/sales.h"
#include "schema/shell.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QMenu>
#include <QTest>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

class CounterDay : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        sales::registerForms();
        auto& ms = session::msys();
        ms.set(session::ms.ms_dbvkf, QStringLiteral("VKF"));
        ms.set(session::ms.ms_dbvkn, QStringLiteral("VKN"));
        ms.set(session::ms.ms_impvkf, QStringLiteral("451000"));
        ms.set(session::ms.ms_impvkn, QStringLiteral("451010"));
        ms.set(session::ms.ms_impklt, QStringLiteral("400000"));
        ms.set(session::ms.ms_impkort, QStringLiteral("708000"));
        ms.set(session::ms.ms_muntbh, QStringLiteral("EUR"));
        ms.set(session::ms.ms_lbj, QStringLiteral("2026"));
        ms.buildLists();
        // The firm transfers its cash invoices without printing them first.
        session::sysvar().set(session::sv.gnafdruk, true);
        for (int p = 1; p <= 12; ++p) {
            const QDate first(2026, p, 1);
            add(pepx, {{"pe_bkj", 2026}, {"pe_per", p}, {"pe_bda", first}, {"pe_eda", first.addMonths(1).addDays(-1)}});
        }
        add(rkpx, {{"rk_cod", "700000"}, {"rk_oms", "Omzet"}});
        add(rkpx, {{"rk_cod", "700100"}, {"rk_oms", "Omzet kassa"}});
        add(users, {{"us_naam", "Ann"}, {"us_init", "AN"}});
        article("BIER", "2", "3");
        article("SAP", "1.60", "1");
    }
    void TearDown() override
    {
        session::sysvar().set(session::sv.gnafdruk, false);
        ScreenTest::TearDown();
    }

    // A new ticket (F5): past the staff member and the customer to the first line.
    void start(ui::FormWindow& f)
    {
        drive.key(f, Qt::Key_F5);
        ASSERT_EQ(f.state(), ui::FormState::Edit);
        drive.key(f, Qt::Key_Tab);
        enter(f, "kh_klant", QString());
    }
    // A line scanned: the group, the code as the scanner types it with its Enter, past the description, the
    // quantity; a next line first takes Ctrl+PgUp.
    void scan(ui::FormWindow& f, const char* article, const char* quantity, bool next)
    {
        if (next)
            drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
        enter(f, "kd_grc", QStringLiteral("DRANKEN"));
        enter(f, "kd_art", QString::fromLatin1(article), Qt::Key_Return);
        drive.key(f, Qt::Key_Tab);
        enter(f, "kd_aant", QString::fromLatin1(quantity));
    }
    // PgDn closes the ticket and waits in "Ontvangen"; the currency before it (Shift+Tab), the amount paid, the
    // way of payment after it; PgDn again saves.
    void pay(ui::FormWindow& f, const char* paid, const char* kind, const char* currency = nullptr)
    {
        drive.key(f, Qt::Key_PageDown);
        ASSERT_EQ(drive.focused(f), "ontvangen");
        if (currency) {
            drive.key(f, Qt::Key_Backtab);
            enter(f, "kh_munt", QString::fromLatin1(currency));
        }
        enter(f, "ontvangen", QString::fromLatin1(paid));
        enter(f, "betaling", QString::fromLatin1(kind));
        drive.expectMessage("Ticket af te drukken", ui::AnswerNo);
        drive.key(f, Qt::Key_PageDown);
        drive.verifyMessages();
        ASSERT_EQ(f.state(), ui::FormState::Browse);
    }
    // One ticket: its lines scanned, closed, paid and saved.
    void ticket(ui::FormWindow& f, std::initializer_list<std::pair<const char*, const char*>> lines, const char* paid,
                const char* kind, const char* currency = nullptr)
    {
        start(f);
        bool first = true;
        for (auto [article, quantity] : lines) {
            scan(f, article, quantity, !first);
            first = false;
        }
        pay(f, paid, kind, currency);
    }
    void action(ui::FormWindow& f, const QString& caption)
    {
        press(f, QStringLiteral("Acties"));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "no menu";
        for (QAction* a : menu->actions())
            if (a->text().remove(u'&').trimmed() == caption) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                test::Driver::settle();
                return;
            }
        menu->close();
        ADD_FAILURE() << "no entry " << caption.toStdString();
    }
    static void shows(const QString& page, std::initializer_list<const char*> figures)
    {
        for (const char* figure : figures)
            EXPECT_TRUE(page.contains(QString::fromUtf8(figure))) << figure << "\n" << page.toStdString();
    }
    data::Record invoiceOf(const char* currency, int payment)
    {
        for (const data::Record& h : rows(f_hfpx, "hf_doc", Value("F")))
            if (text::trim(h[f_hfpx.hf_mnt]) == QLatin1String(currency) && h[f_hfpx.hf_bet] == Decimal(payment))
                return h;
        ADD_FAILURE() << "no invoice " << currency << " " << payment;
        return data::Record(f_hfpx);
    }
};

TEST_P(CounterDay, TenTicketsAreReportedInvoicedAndTransferred)
{
    auto& f = open("kassa");
    // Prices with VAT: beer 2.42, juice 1.70.
    ticket(f, {{"BIER", "3"}, {"SAP", "2"}}, "20", "Geld"); // 10.66, 9.34 back
    ticket(f, {{"BIER", "1"}}, "2.42", "Cheque");
    ticket(f, {{"SAP", "4"}}, "6.80", "Bank");

    // The fourth: the juice is taken back (Ctrl+Del) before the ticket is paid.
    start(f);
    scan(f, "BIER", "2", false);
    scan(f, "SAP", "1", true);
    drive.expectMessage("detaillijn schrappen", ui::AnswerYes);
    drive.expectMessage("terug in voorraad", ui::AnswerYes);
    drive.key(f, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    pay(f, "5", "Geld");

    ticket(f, {{"BIER", "6"}}, "15", "Geld"); // 14.52
    ticket(f, {{"SAP", "1"}}, "1.70", "Cheque");
    ticket(f, {{"BIER", "2"}}, "4.84", "Bank");
    ticket(f, {{"SAP", "3"}, {"BIER", "1"}}, "10", "Geld"); // 7.52
    ticket(f, {{"BIER", "4"}}, "11", "Geld", "USD"); // 9.68 EUR is 10.65 USD; 11 USD is 10.00 EUR
    ticket(f, {{"SAP", "2"}}, "3.40", "Bank");
    ASSERT_EQ(count(f_khpx), 10);
    EXPECT_EQ(stock("BIER"), d("81"));
    EXPECT_EQ(stock("SAP"), d("88"));
    EXPECT_EQ(stored(f_khpx, f_khpx.kh_nr, "00000009")[f_khpx.kh_terug], d("0.32"));

    // The day's cash report.
    drive.key(f, Qt::Key_F3);
    ui::FormWindow* report = find("prtkas");
    ASSERT_TRUE(report);
    press(*report, "OK");
    ASSERT_EQ(printed().size(), 1);
    const QString day = test::pdfText(printed().at(0));
    shows(day,
          {"KASSAVERSLAG", "00000010", "Totaal EUR Geld", "37,54", "50,00", "12,46", "Totaal EUR Cheque", "4,12",
           "Totaal EUR Bank", "15,04", "Totaal USD Geld", "10,65", "11,00", "0,32"});

    // The office invoices the day.
    action(f, QStringLiteral("Aanmaak factuur"));
    ui::FormWindow* invoicing = find("faktkas");
    ASSERT_TRUE(invoicing);
    press(*invoicing, "OK");
    EXPECT_EQ(find("faktkas"), nullptr);
    ASSERT_EQ(rows(f_hfpx, "hf_doc", Value("F")).size(), 4u);
    for (const data::Record& t : rows(f_khpx, "kh_pc", Value("KASSA1")))
        EXPECT_TRUE(t[f_khpx.kh_fact]) << t[f_khpx.kh_nr].toStdString();
    struct Hand {
        const char* currency;
        int payment;
        const char* ex;
        const char* vat;
        size_t lines;
    } hand[] = {
        {"EUR", 1, "32.02", "5.52", 6}, // 6.00, 3.21, 4.00, 12.00, 4.81, 2.00
        {"EUR", 2, "3.60", "0.52", 2},
        {"EUR", 3, "13.63", "1.42", 3}, // a cent above the tickets: VAT on the invoice's amounts
        {"USD", 1, "8.80", "1.85", 1},
    };
    for (const Hand& h : hand) {
        SCOPED_TRACE(std::string(h.currency) + " " + std::to_string(h.payment));
        const data::Record i = invoiceOf(h.currency, h.payment);
        EXPECT_EQ(i[f_hfpx.hf_klt], "KASSA");
        EXPECT_EQ(i[f_hfpx.hf_totex], d(h.ex));
        EXPECT_EQ(i[f_hfpx.hf_totbtw], d(h.vat));
        EXPECT_EQ(i[f_hfpx.hf_totin], d(h.ex) + d(h.vat));
        EXPECT_TRUE(i[f_hfpx.hf_voldaan]);
        EXPECT_EQ(rows(f_dfpx, "df_nr", Value(i[f_hfpx.hf_nr])).size(), h.lines);
    }
    // Invoiced again, the day gives nothing more.
    action(f, QStringLiteral("Aanmaak factuur"));
    press(*find("faktkas"), "OK");
    EXPECT_EQ(rows(f_hfpx, "hf_doc", Value("F")).size(), 4u);
    delete &f;
    test::Driver::settle();

    // The invoices go to the bookkeeping.
    ui::FormWindow& t = open("updboek");
    drive.type(t, "00000001");
    drive.key(t, Qt::Key_Tab);
    drive.type(t, "00000004");
    drive.key(t, Qt::Key_Tab);
    drive.key(t, Qt::Key_Tab);
    drive.key(t, Qt::Key_Tab);
    drive.expectMessage(QStringLiteral("Overgeboekt : 4\nGeweigerd : 0"));
    press(t, QStringLiteral("Ok"));
    test::Driver::settle();
    drive.verifyMessages();
    EXPECT_EQ(count(f_hfpx), 0);
    EXPECT_EQ(count(f_fhhpx), 4);
    data::Query q(*db);
    auto j = q.from(hipx);
    q.select(j.col(hipx.hi_bbf));
    Decimal journal;
    const auto rowsOfJournal = q.run(QStringLiteral("_journaal"));
    for (const data::Record& r : rowsOfJournal->rows())
        journal += r.value(0).number();
    EXPECT_GT(rowsOfJournal->rowCount(), 0);
    EXPECT_EQ(journal, Decimal()); // the journal rows of the invoices balance
}

INSTANTIATE_TEST_SUITE_P(Engines, CounterDay, ::testing::ValuesIn(test::engines()));

} // namespace
