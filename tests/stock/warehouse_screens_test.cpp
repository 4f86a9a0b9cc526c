// The warehouse's screens by keys: the withdrawal terminal, the stock correction and the inventories.
#include "screens.h"

#include "platform/ui/grid.h"
#include "schema/articles.h"
#include "schema/counter.h"
#include "schema/customers.h"
#include "schema/stock.h"
#include "stock/inventoryform.h"
#include "stock/terminal.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

// The shop as the warehouse tests find it: 12 beers and 40 juices in stock, and one stock user.
// The quantities expected in the tests count from these.
class WarehouseScreens : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        article("BIER", "2", "3", "12");
        data::Record a = articleRow("BIER");
        // Clears the change marks first, so that just the three fields set below count as changed
        // in the update.
        a.clearChanges();
        a.set(f_arpx.ar_gwvr, Decimal(10));
        a.set(f_arpx.ar_akpvv, d("1.10"));
        a.set(f_arpx.ar_munt, QStringLiteral("EUR"));
        db->updateRow(f_arpx, a, nullptr, true);
        article("SAP", "1.60", "1", "40");
        add(usersst, {{"ust_code", "MAGAZIJN1"}, {"ust_naam", "Magazijnier een"}});
    }
};

// A withdrawal lowers ar_actvr and leaves the book stock alone: 12 - 15 gives -3, while stock()
// stays 12. A negative quantity puts goods back, so -3 juices take 40 to 43.
TEST_P(WarehouseScreens, TheTerminalBooksByKeysAndListsNewestFirst)
{
    auto& t = open("vrrupdord");
    auto& terminal = dynamic_cast<stock::WithdrawalTerminal&>(t);
    for (QPushButton* b : t.findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Exit"))
            EXPECT_FALSE(b->isVisible()); // in normal mode the program is not ended from here
    EXPECT_EQ(drive.focused(t), "datum");

    fill(t, "persoon", "MAGAZIJN1");
    fill(t, "groep", "DRANKEN");
    fill(t, "artikel", "ONBEKEND"); // an unknown article: no stock, no message
    EXPECT_EQ(drive.text(t, "voorraad"), "0");
    fill(t, "artikel", "BIER");
    EXPECT_EQ(drive.text(t, "voorraad"), "12");
    // Expected before the quantity is filled in, because the message comes up as the box is left:
    // 15 is more than the 12 in stock. It only warns, and the booking below still goes through.
    drive.expectMessage("Niet genoeg in voorraad");
    fill(t, "aantal", "15");
    // Filled with nothing just to tab past it: the focus lands in the comment, where the next line
    // types without a click.
    fill(t, "order", "");
    drive.type(t, "rek 4");
    drive.expectMessage("beneden minimumvoorraad");
    drive.key(t, Qt::Key_Return); // Enter in the comment books
    drive.verifyMessages();
    EXPECT_EQ(articleRow("BIER")[f_arpx.ar_actvr], d("-3"));
    // After a booking the terminal is ready for the next one: the focus is back in the first box
    // and the article is empty.
    EXPECT_EQ(drive.focused(t), "datum");
    EXPECT_TRUE(terminal.article.isEmpty());

    // Three pieces of juice put back.
    fill(t, "datum", "");
    fill(t, "persoon", "");
    fill(t, "groep", "DRANKEN");
    fill(t, "artikel", "SAP");
    fill(t, "aantal", "-3");
    press(t, "OK");
    EXPECT_EQ(articleRow("SAP")[f_arpx.ar_actvr], d("43"));

    ASSERT_EQ(terminal.bookings().size(), 2u);
    auto* list = t.findChild<QTableWidget*>(QStringLiteral("historiek"));
    ASSERT_TRUE(list);
    // Row 0 is the booking made last. The quantity column shows the effect on the stock, so its
    // sign is the reverse of what was typed: -3 put back shows as 3, and 15 withdrawn as -15.
    EXPECT_EQ(list->item(0, 2)->text(), "SAP");
    EXPECT_EQ(list->item(0, 3)->text(), "3");
    EXPECT_EQ(list->item(1, 0)->text(), "MAG");
    EXPECT_EQ(list->item(1, 3)->text(), "-15");
    // Both bookings are found under MAGAZIJN1, although the second one typed nothing in the person
    // box.
    const auto moves = rows(f_bvpx, "bv_user", Value("MAGAZIJN1"));
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0][f_bvpx.bv_oms], "rek 4");
    EXPECT_EQ(stock("BIER"), d("12")); // the book stock stays
}

// The number typed is the new stock, not a difference: 7 over a stock of 12 books a movement of
// -5.
TEST_P(WarehouseScreens, TheCorrectionSetsWhatWasTypedAndForgetsTheArticle)
{
    auto& f = open("vrrupd");
    fill(f, "groep", "DRANKEN");
    fill(f, "artikel", "BIER");
    EXPECT_EQ(drive.focused(f), "nvor");
    // Once the article is chosen it is locked, and the focus is already in the new quantity; the
    // keys below go there without a click.
    EXPECT_FALSE(f.control(QStringLiteral("artikel"))->editable());
    drive.key(f, Qt::Key_A, Qt::ControlModifier);
    drive.type(f, "7");
    drive.key(f, Qt::Key_Tab);
    press(f, "OK");
    EXPECT_EQ(stock("BIER"), d("7"));
    EXPECT_EQ(rows(f_bvpx, "bv_art", Value("BIER")).at(0)[f_bvpx.bv_aant], d("-5"));
    EXPECT_EQ(drive.focused(f), "groep");
    press(f, "OK"); // the article is forgotten: nothing changes
    EXPECT_EQ(rows(f_bvpx, "bv_art", Value("BIER")).size(), 1u);
}

TEST_P(WarehouseScreens, AnInventoryIsTakenSwitchedExtendedAndPrinted)
{
    auto& f = open("invent");
    auto& form = dynamic_cast<stock::InventoryForm&>(f);
    // Clicks a tool button by its object name. Only "afdrukken" may take the focus, and only by
    // Tab; the other buttons leave it where it was.
    auto tool = [&](const char* name) {
        auto* b = f.findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        EXPECT_EQ(b->focusPolicy(), std::string_view(name) == "afdrukken" ? Qt::TabFocus : Qt::NoFocus);
        QTest::mouseClick(b, Qt::LeftButton);
        test::Driver::settle();
    };
    // The answer has to be lined up before the click, since the question appears while the click
    // is handled. With No, no inventory is stored.
    drive.expectMessage("nieuwe inventaris", ui::AnswerNo);
    tool("nieuw");
    EXPECT_EQ(count(f_ivhpx), 0);
    drive.expectMessage("nieuwe inventaris", ui::AnswerYes);
    tool("nieuw");
    ASSERT_EQ(count(f_ivhpx), 1);
    const QString link = form.currentLink();
    // A new inventory starts with one line for each of the two articles.
    EXPECT_EQ(form.lines()->visibleTexts().size(), 2);

    drive.key(f, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(f.caption(), "Inventaris (W)");
    EXPECT_TRUE(form.showsW());

    {
        // The same article again is refused; a line without an article is taken as typed.
        int round = 0;
        // The script has to exist before the button is clicked, because a modal dialog keeps the
        // click from returning until it closes. It is called once per dialog, and round tells the
        // two apart. Inside it d is the dialog and hides test::d.
        test::ModalScript script([&](ui::FormWindow& d) {
            if (round++ == 0) {
                drive.expectMessage("komt reeds voor");
                fill(d, "groep", "DRANKEN");
                fill(d, "artikel", "BIER");
                return;
            }
            fill(d, "oms", "Lege kratten");
            fill(d, "aantal", "5");
            fill(d, "akp", "2");
            press(d, "Nieuwe Lijn"); // the dialog waits for the next line, every box cleared
            EXPECT_EQ(drive.text(d, "oms"), "");
            fill(d, "oms", "Paletten");
            fill(d, "aantal", "2");
            // OK stores the line still in the boxes as well, so this one dialog yields two lines.
            press(d, "OK");
        });
        tool("artikel");
        tool("artikel");
        EXPECT_EQ(script.seen, QStringList({"invart", "invart"}));
    }
    const auto lines = rows(f_ivdpx, "ivd_link", Value(link));
    // The two article lines plus the two typed ones; the refused second beer added none.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2][f_ivdpx.ivd_oms], "Lege kratten");
    EXPECT_EQ(lines[2][f_ivdpx.ivd_waant], d("5"));
    EXPECT_EQ(lines[3][f_ivdpx.ivd_oms], "Paletten");
    EXPECT_EQ(count(f_bvpx), 0); // an inventory books nothing

    tool("afdrukken");
    ui::FormWindow* print = find("prtinv");
    ASSERT_TRUE(print);
    press(*print, "OK");
    ASSERT_EQ(printed().size(), 1);
    const QString text = test::pdfText(printed().at(0));
    EXPECT_TRUE(text.contains("INVENTARIS")) << text.toStdString();
    EXPECT_TRUE(text.contains("Lege kratten")) << text.toStdString();
    EXPECT_TRUE(text.contains("10,00")) << text.toStdString(); // 5 crates at 2
}

// The code is typed as "mag2" and stored as "MAG2". Leaving the box with an unknown code asks
// whether to create it, and only after Yes is the form in Edit, where the name can be typed.
TEST_P(WarehouseScreens, AStockUserIsKeptInUpperCase)
{
    auto& f = open("usersst");
    drive.key(f, Qt::Key_F5);
    drive.type(f, "mag2");
    drive.expectMessage("wenst u ze aan te maken", ui::AnswerYes);
    drive.key(f, Qt::Key_Tab);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    drive.type(f, "Magazijnier twee");
    drive.key(f, Qt::Key_Tab);
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_EQ(stored(usersst, usersst.ust_code, "MAG2")[usersst.ust_naam], "Magazijnier twee");
}

TEST_P(WarehouseScreens, TheSpecialPricesOfTheCustomerShownGoUpByTheAmountTyped)
{
    add(klpx, {{"kl_cod", "000001"}, {"kl_nam", "Bakkerij Peeters"}});
    add(f_oprpx, {{"op_klt", "000001"}, {"op_grc", "DRK"}, {"op_art", "BIER"}, {"op_prijs", d("10")}});
    // The same article and price under another customer code: this row must still hold 10 after
    // the update.
    add(f_oprpx, {{"op_klt", "KASSA"}, {"op_grc", "DRK"}, {"op_art", "BIER"}, {"op_prijs", d("10")}});
    auto& f = open("updklprz", {Value("000001")});
    EXPECT_EQ(drive.text(f, "kl_nam"), "Bakkerij Peeters");
    // The amount is a whole number of five positions, digits or a minus sign.
    const struct {
        const char* typed;
        const char* refusal; // "": taken
    } amounts[] = {{"99999", ""}, {"-9999", ""}, {"100000", "te groot"}, {"-10000", "te groot"}, {"2,5", "geheel"}};
    for (const auto& a : amounts) {
        const bool taken = !*a.refusal;
        // A message is lined up for a refusal only, and verifyMessages closes each round, so that
        // one amount cannot use up the expectation of another.
        if (!taken)
            drive.expectMessage(a.refusal);
        fill(f, "verhbed", a.typed);
        drive.verifyMessages();
        // A refused amount keeps the focus in its box; an accepted one lets Tab move on.
        EXPECT_EQ(drive.focused(f) == QLatin1String("verhbed"), !taken) << a.typed;
    }
    fill(f, "verhbed", "5");
    fill(f, "verhper", "50"); // the amount wins
    press(f, "OK");
    EXPECT_EQ(stored(f_oprpx, f_oprpx.op_klt, "000001")[f_oprpx.op_prijs], d("15"));
    EXPECT_EQ(stored(f_oprpx, f_oprpx.op_klt, "KASSA")[f_oprpx.op_prijs], d("10"));
    // OK also closes the form, so the registry no longer finds it.
    EXPECT_EQ(find("updklprz"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, WarehouseScreens, ::testing::ValuesIn(test::engines()));

} // namespace
