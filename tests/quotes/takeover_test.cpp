// "Leveringsbon uit order" driven from the invoice form: the ticked older orders join the invoice whole, with
// their goods out of stock, and leave the list; undoing the new invoice brings them back.
#include "sales/invoice/fixture.h"

#include "platform/ui/grid.h"
#include "quotes/module.h"
#include "quotes/oldorderforms.h"
#include "sales/module.h"
#include "schema/quotes.h"

#include <QApplication>
#include <QTableView>

using namespace orv;
using namespace orv::schema;

namespace {

// Works the forms through keys and clicks as a clerk would, then checks the outcome mainly in the
// database rows.
class OrderTakeOverScreen : public test::InvoiceDossier {
protected:
    // Writes an order of one header and one line straight into the tables, so ar_ibo of the
    // article is not raised here. The article code doubles as the description. The expected
    // invoice lines quote the reference, so the two must change together.
    void order(const char* number, const char* article, const char* quantity)
    {
        add(f_hopx, {{"ho_nr", number}, {"ho_klt", "000001"}, {"ho_mnt", "EUR"}, {"ho_ref", "Winkel Gent"}});
        add(f_dopx,
            {{"do_nr", number},
             {"do_rnr", "000020"},
             {"do_det", "000020"},
             {"do_grc", "DRK"},
             {"do_art", article},
             {"do_oms", article},
             {"do_aant", Decimal::of(quantity)},
             {"do_btw", "3"}});
    }
    // Renders invoice 00000001 as strings that can be compared in one go. A line without an
    // article gives its number and text, such as "000060 KLANTENORDER : 7", an article line its
    // number, code and whole quantity, such as "000100 COLA 5". A blank line shrinks to its bare
    // number.
    QStringList lines() const
    {
        QStringList out;
        for (const auto& r : rows(f_dfpx, QStringLiteral("df_nr"), QStringLiteral("00000001")))
            out << (text::trim(r[f_dfpx.df_art]).isEmpty()
                        ? (r[f_dfpx.df_det] + u' ' + text::trimRight(r[f_dfpx.df_oms])).trimmed()
                        : QStringLiteral("%1 %2 %3")
                              .arg(r[f_dfpx.df_det], text::trim(r[f_dfpx.df_art]),
                                   Decimal(r[f_dfpx.df_aant]).toString(0)));
        // Line numbers have six digits with leading zeros, so sorting them as text gives their
        // numeric order.
        out.sort();
        return out;
    }
    // The article must exist, because front() needs at least one row.
    Decimal inOrder(const char* article) const
    {
        return rows(f_arpx, QStringLiteral("ar_cod"), QString::fromLatin1(article)).front()[f_arpx.ar_ibo];
    }
};

TEST_P(OrderTakeOverScreen, TickedOrdersJoinTheInvoiceWholeAndComeBackWhenItIsUndone)
{
    sales::registerForms();
    quotes::registerForms();
    order("00000007", "COLA", "5");
    order("00000008", "BIER", "3");
    add(f_hopx, {{"ho_nr", "00000009"}, {"ho_klt", "000002"}, {"ho_mnt", "EUR"}}); // another customer

    auto* f = dynamic_cast<sales::InvoiceForm*>(
        ui::FormRegistry::instance().open(QStringLiteral("factuur"), {Value(QStringLiteral("F"))}));
    ASSERT_TRUE(f);
    f->resize(1200, 700);
    test::Driver::activate(*f);
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_Return);
    drive.type(*f, QStringLiteral("1"));
    drive.key(*f, Qt::Key_Tab);
    toPage(*f, "detail");
    drive.click(*f, QStringLiteral("overnemenorder"));
    // find() looks up the form the click has to have opened; the cast gives null if another kind
    // of form answers to that name.
    auto* screen
        = dynamic_cast<quotes::OrderTakeOverForm*>(ui::FormRegistry::instance().find(QStringLiteral("vznord")));
    ASSERT_TRUE(screen);
    test::Driver::activate(*screen);
    QTableView* view = screen->grid()->view();
    ASSERT_EQ(view->model()->rowCount(), 2) << "the other customer's order is not listed";
    // The list has the keys at its first tick: Space ticks, Down goes to the next order.
    ASSERT_EQ(QApplication::focusWidget(), view);
    drive.key(*screen, Qt::Key_Space);
    drive.key(*screen, Qt::Key_Down);
    drive.key(*screen, Qt::Key_Space);
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty())
        screen->grab().save(QDir(QString::fromLocal8Bit(where)).filePath(QStringLiteral("vznord.png")));
    drive.key(*screen, Qt::Key_Return);
    test::Driver::settle();
    EXPECT_FALSE(ui::FormRegistry::instance().find(QStringLiteral("vznord")));

    // After the line the invoice started with.
    EXPECT_EQ(lines(),
              (QStringList {"000020", "000040", "000060 KLANTENORDER : 7", "000080 Uw Referentie : Winkel Gent",
                            "000100 COLA 5", "000120", "000140 KLANTENORDER : 8", "000160 Uw Referentie : Winkel Gent",
                            "000180 BIER 3"}));
    // COLA goes from 100 to 95 and BIER from 100 to 97; KAAS is in no order and stays.
    EXPECT_EQ(stock(), (std::map<QString, Decimal> {{"COLA", 95}, {"BIER", 97}, {"KAAS", 100}}));
    // The order rows were written without reserving anything, so taking 5 out of 0 ends at -5 here
    // and not at 0.
    EXPECT_EQ(inOrder("COLA"), Decimal(-5)) << "no longer reserved for the order";
    EXPECT_TRUE(rows(f_hopx, QStringLiteral("ho_klt"), QStringLiteral("000001")).empty());
    toPage(*f, "detail");
    // One starting line plus four for each order: a blank one, the order number, the reference and
    // the article.
    EXPECT_EQ(f->core().lines().controller().lines().rowCount(), 9) << "the line page reads the lines again";

    // The answer has to be waiting before Escape is pressed, because the question comes up while
    // that key is handled.
    drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(rows(f_hopx, QStringLiteral("ho_klt"), QStringLiteral("000001")).size(), 2u);
    EXPECT_EQ(stock(), (std::map<QString, Decimal> {{"COLA", 100}, {"BIER", 100}, {"KAAS", 100}}));
    EXPECT_EQ(inOrder("COLA"), Decimal(0));
    f->close();
    test::Driver::settle();
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderTakeOverScreen, ::testing::ValuesIn(test::engines()));

} // namespace
