// An inventory of fifty articles counted by keys and printed while another workstation sells some of them:
// the inventory holds the snapshot and what was counted, it books nothing, and every sale is in the
// movement list.
#include "screens.h"

#include "documents/ledger.h"
#include "documents/store.h"
#include "lists/queries.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/grid.h"
#include "schema/articles.h"
#include "schema/counter.h"
#include "schema/stock.h"
#include "stock/inventoryform.h"
#include "stock/tickets.h"

#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

class InventoryDay : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        for (int n = 1; n <= 50; ++n) {
            const QString code = QStringLiteral("A%1").arg(n, 2, 10, QLatin1Char('0'));
            add(f_arpx,
                {{"ar_grc", "DRK"},
                 {"ar_cod", code},
                 {"ar_omn", QStringLiteral("Artikel %1").arg(n, 2, 10, QLatin1Char('0'))},
                 {"ar_voorraad", true},
                 {"ar_vor", d("10")},
                 {"ar_akpvv", d("2")},
                 {"ar_munt", "EUR"}});
        }
    }
    // The other workstation sells at its register, on a connection of its own.
    void sellElsewhere(const char* ticket, const char* article, const char* quantity)
    {
        auto other = openAgain();
        data::DataSession s(other);
        documents::Ledger ledger(s, stock::ticketLines(), documents::Booking::onEveryChange);
        ledger.terms.movementType = [] { return QStringLiteral("T"); };
        ledger.terms.number = [ticket] { return QString::fromLatin1(ticket); };
        documents::LineStore store(ledger);
        data::Record l = store.blank({}, QString::fromLatin1(ticket));
        l.set(f_kdpx.kd_det, QStringLiteral("000020"));
        l.set(f_kdpx.kd_grc, QStringLiteral("DRK"));
        l.set(f_kdpx.kd_art, QString::fromLatin1(article));
        l.set(f_kdpx.kd_aant, d(quantity));
        store.insert(l);
    }
    // The counted quantity of the line found by typing its description.
    void count(stock::InventoryForm& f, const char* description, const char* counted)
    {
        QTableView* view = f.lines()->view();
        view->setFocus();
        f.lines()->setCurrentColumn(2);
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::keyClicks(view, QString::fromLatin1(description));
        EXPECT_EQ(f.searchText(), QString::fromLatin1(description).toUpper());
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClicks(view, QString::fromLatin1(counted));
        QTest::keyClick(view, Qt::Key_Return);
        test::Driver::settle();
    }
    void tool(ui::FormWindow& f, const char* name)
    {
        auto* b = f.findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        test::Driver::settle();
    }
    data::Record lineOf(const QString& link, const char* article)
    {
        for (const data::Record& l : rows(f_ivdpx, "ivd_link", Value(link)))
            if (text::trim(l[f_ivdpx.ivd_art]) == QLatin1String(article))
                return l;
        return data::Record(f_ivdpx);
    }
};

TEST_P(InventoryDay, FiftyArticlesAreCountedAndPrintedWhileTheShopSells)
{
    auto& f = open("invent");
    auto& form = dynamic_cast<stock::InventoryForm&>(f);
    drive.expectMessage("nieuwe inventaris", ui::AnswerYes);
    tool(f, "nieuw");
    drive.verifyMessages();
    const QString link = form.currentLink();
    ASSERT_EQ(rows(f_ivdpx, "ivd_link", Value(link)).size(), 50u);

    sellElsewhere("00000101", "A05", "2");
    count(form, "artikel 05", "7");
    sellElsewhere("00000102", "A33", "4");
    count(form, "artikel 17", "9");
    {
        test::ModalScript script([&](ui::FormWindow& d) {
            fill(d, "oms", "Doos nagels");
            fill(d, "aantal", "3");
            fill(d, "akp", "0.50");
            press(d, "OK");
        });
        tool(f, "artikel");
    }

    // The counted figures are the "B" pair; the "W" pair keeps the snapshot.
    EXPECT_EQ(lineOf(link, "A05")[f_ivdpx.ivd_aant], d("7"));
    EXPECT_EQ(lineOf(link, "A05")[f_ivdpx.ivd_waant], d("10"));
    EXPECT_EQ(lineOf(link, "A17")[f_ivdpx.ivd_aant], d("9"));
    EXPECT_EQ(lineOf(link, "A33")[f_ivdpx.ivd_aant], d("10")); // sold after the snapshot
    EXPECT_EQ(lineOf(link, "A33")[f_ivdpx.ivd_akp], d("2"));

    tool(f, "afdrukken");
    ui::FormWindow* print = find("prtinv");
    ASSERT_TRUE(print);
    press(*print, "OK");
    ASSERT_EQ(printed().size(), 1);
    const QString text = test::pdfText(printed().at(0));
    // 48 lines of 10, 7 and 9 at 2.00, and the box of nails.
    EXPECT_TRUE(text.contains("993,50")) << text.toStdString();
    EXPECT_TRUE(text.contains("Doos nagels")) << text.toStdString();

    // The inventory moved no stock; the sales did, each with its movement.
    EXPECT_EQ(stock("A05"), d("8"));
    EXPECT_EQ(stock("A17"), d("10"));
    EXPECT_EQ(stock("A33"), d("6"));
    // Both sales are on the movement list of the group, and nothing else is.
    auto moves = lists::movementList(*db, lists::MovementList::PerArticle, QDate(2000, 1, 1), clock::today(),
                                     QStringLiteral("DRK"), {}, {});
    QStringList listed;
    for (moves->goTop(); !moves->eof(); moves->skip())
        listed << text::trim(moves->value(QStringLiteral("cs_art")).text()) + QLatin1Char(' ')
                + moves->value(QStringLiteral("cs_aant")).number().toString();
    EXPECT_EQ(listed, QStringList({"A05 -2", "A33 -4"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, InventoryDay, ::testing::ValuesIn(test::engines()));

} // namespace
