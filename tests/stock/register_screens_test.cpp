// The cash register by the keys a cashier presses: a ticket typed and scanned, closed, saved and printed; a line
// deleted, a ticket abandoned and a saved one deleted, each with what it books.
#include "screens.h"

#include "framework/dataform.h"
#include "platform/base/text.h"
#include "platform/ui/grid.h"
#include "schema/articles.h"
#include "schema/counter.h"
#include "schema/numbering.h"
#include "schema/shell.h"
#include "schema/stock.h"
#include "stock/register.h"

#include <QPushButton>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

class RegisterScreens : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        article("BIER", "2", "3");
        article("SAP", "1.60", "1");
        add(users, {{"us_naam", "JD"}, {"us_init", "JD"}});
        add(users, {{"us_naam", "AN"}, {"us_init", "AN"}});
    }
    // From the staff member past the customer, who stays empty: the first line starts at its group.
    void toFirstLine(ui::FormWindow& f)
    {
        drive.key(f, Qt::Key_Tab);
        enter(f, "kh_klant", QString());
        EXPECT_EQ(drive.focused(f), "kd_grc");
    }
    // A line as the cashier makes it: the group, the article as a scanner types it (its code and Enter), past
    // the description, and the quantity.
    void scan(ui::FormWindow& f, const char* article, const char* quantity)
    {
        enter(f, "kd_grc", QStringLiteral("DRANKEN"));
        enter(f, "kd_art", QString::fromLatin1(article), Qt::Key_Return);
        drive.key(f, Qt::Key_Tab);
        enter(f, "kd_aant", QString::fromLatin1(quantity));
    }
    // A next line (Ctrl+PgUp), scanned.
    void line(ui::FormWindow& f, const char* article, const char* quantity)
    {
        drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
        scan(f, article, quantity);
    }
    // Back with Shift+Tab to the box.
    void backTo(ui::FormWindow& f, const char* control)
    {
        for (int i = 0; i < 12 && drive.focused(f) != QLatin1String(control); ++i)
            drive.key(f, Qt::Key_Backtab);
        EXPECT_EQ(drive.focused(f), control);
    }
    data::Record header(const char* number) { return stored(f_khpx, f_khpx.kh_nr, QString::fromLatin1(number)); }
};

TEST_P(RegisterScreens, ATicketIsTypedClosedSavedAndPrinted)
{
    auto& f = open("kassa");
    drive.key(f, Qt::Key_F5);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_EQ(drive.text(f, "kh_nr"), "00000001");
    EXPECT_EQ(drive.focused(f), "kh_pers");
    EXPECT_EQ(count(f_khpx), 1); // stored at once, under its lock
    EXPECT_FALSE(db->tryLockRecord(db.get(), f_khpx, header("00000001").recno()));
    // The line buttons are for the mouse: the keys do what they do.
    for (const QPushButton* b : f.findChildren<QPushButton*>())
        if (b->text().remove(u'&') == QLatin1String("Omhoog")) {
            EXPECT_EQ(b->toolTip(), QStringLiteral("Eén lijn omhoog"));
            EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        }

    toFirstLine(f);
    enter(f, "kd_grc", QStringLiteral("DRANKEN"));
    enter(f, "kd_art", QStringLiteral("BIER"), Qt::Key_Return);
    EXPECT_EQ(drive.text(f, "kd_vkp"), "2,42"); // the price with its VAT
    EXPECT_EQ(drive.focused(f), "kd_oms");
    drive.key(f, Qt::Key_Tab);
    enter(f, "kd_aant", QStringLiteral("3"));
    EXPECT_EQ(stock("BIER"), d("97"));

    // A quantity typed before the article is booked when the article comes.
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(drive.focused(f), "kd_grc");
    enter(f, "kd_grc", QStringLiteral("DRANKEN"));
    drive.key(f, Qt::Key_Tab);
    drive.key(f, Qt::Key_Tab);
    enter(f, "kd_aant", QStringLiteral("2"));
    EXPECT_EQ(stock("SAP"), d("100"));
    backTo(f, "kd_art");
    enter(f, "kd_art", QStringLiteral("SAP"));
    EXPECT_EQ(stock("SAP"), d("98"));
    drive.key(f, Qt::Key_Tab);
    enter(f, "kd_aant", QStringLiteral("5"));
    EXPECT_EQ(stock("SAP"), d("95"));
    // A line added and left blank is no part of the ticket.
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);

    // PgDn without an amount received closes the ticket and waits in "Ontvangen".
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_EQ(drive.focused(f), "ontvangen");
    EXPECT_EQ(drive.text(f, "totbef"), "15,76"); // 3 x 2.42 + 5 x 1.70
    enter(f, "ontvangen", QStringLiteral("20"));
    EXPECT_EQ(drive.text(f, "terug"), "4,24");

    drive.expectMessage("Ticket af te drukken", ui::AnswerYes);
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    const data::Record h = header("00000001");
    EXPECT_EQ(h[f_khpx.kh_totbef], d("15.76"));
    EXPECT_EQ(h[f_khpx.kh_terug], d("4.24"));
    EXPECT_EQ(h[f_khpx.kh_pc], "KASSA1");
    EXPECT_EQ(h[f_khpx.kh_pers], "AN"); // the first user by name
    EXPECT_EQ(rows(f_kdpx, QStringLiteral("kd_nr"), QStringLiteral("00000001")).size(), 2u);
    ui::FormWindow* print = find("prttick");
    ASSERT_TRUE(print);
    test::Driver::activate(*print);
    drive.key(*print, Qt::Key_Return);
    ASSERT_EQ(printed().size(), 1);
    const QString text = test::pdfText(printed().at(0));
    EXPECT_TRUE(text.contains("Ticket 00000001")) << text.toStdString();
    EXPECT_TRUE(text.contains("15,76")) << text.toStdString();
    EXPECT_TRUE(text.contains("8,50")) << text.toStdString();
}

TEST_P(RegisterScreens, ASaveWithoutAmountClosesAndALineOrTicketGoesBackOnlyWhenAsked)
{
    auto& f = open("kassa");
    drive.key(f, Qt::Key_F5);
    toFirstLine(f);
    scan(f, "BIER", "4");
    line(f, "SAP", "2");
    EXPECT_EQ(stock("BIER"), d("96"));

    // The juice line deleted with Ctrl+Del without giving it back.
    drive.expectMessage("detaillijn schrappen", ui::AnswerYes);
    drive.expectMessage("terug in voorraad", ui::AnswerNo);
    backTo(f, "kd_vkp");
    drive.key(f, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    EXPECT_EQ(stock("SAP"), d("98"));
    EXPECT_EQ(rows(f_kdpx, "kd_nr", Value("00000001")).size(), 1u);

    // Saving without an amount received closes the ticket and waits in "Ontvangen".
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_EQ(drive.focused(f), "ontvangen");
    EXPECT_EQ(drive.text(f, "totbef"), "9,68");

    // Undone: the ticket goes with its lines, its goods come back and its number is drawn again.
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(f, Qt::Key_Escape);
    drive.verifyMessages();
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_EQ(stock("BIER"), d("100"));
    EXPECT_EQ(count(f_khpx), 0);
    EXPECT_TRUE(rows(f_kdpx, "kd_nr", Value("00000001")).empty());

    drive.key(f, Qt::Key_F5);
    EXPECT_EQ(drive.text(f, "kh_nr"), "00000001");
    toFirstLine(f);
    EXPECT_EQ(drive.text(f, "kd_art"), ""); // no line of the abandoned ticket comes back
    scan(f, "BIER", "1");
    drive.key(f, Qt::Key_PageDown);
    enter(f, "ontvangen", QStringLiteral("5"));
    drive.expectMessage("Ticket af te drukken", ui::AnswerNo);
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(stock("BIER"), d("99"));

    // A saved ticket deleted with F7: its goods come back when asked.
    drive.expectMessage("schrappen", ui::AnswerYes);
    drive.expectMessage("terug in voorraad", ui::AnswerYes);
    drive.key(f, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_EQ(stock("BIER"), d("100"));
    EXPECT_EQ(count(f_khpx), 0);
    EXPECT_TRUE(rows(f_kdpx, "kd_nr", Value("00000001")).empty());
}

TEST_P(RegisterScreens, TheSaveTakesTheLinesAsTheyAreAndALineTypedAgainGivesBackAtOnce)
{
    auto& f = open("kassa");
    drive.key(f, Qt::Key_F5);
    toFirstLine(f);
    scan(f, "BIER", "1");
    line(f, "SAP", "3");
    EXPECT_EQ(stock("SAP"), d("97"));
    // Ctrl+Home: the line is typed again, and gives back what it booked at once.
    drive.key(f, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(stock("SAP"), d("100"));
    EXPECT_EQ(drive.focused(f), "kd_grc");
    scan(f, "SAP", "1");
    EXPECT_EQ(stock("SAP"), d("99"));
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(drive.text(f, "totbef"), "4,12");
    enter(f, "ontvangen", QStringLiteral("20"));

    // Two more beers after the amount was typed: back to the lines, Ctrl+Up to the beer, its quantity; then the
    // save, without closing again.
    backTo(f, "kd_kort");
    drive.key(f, Qt::Key_Up, Qt::ControlModifier);
    backTo(f, "kd_aant");
    enter(f, "kd_aant", QStringLiteral("3"));
    drive.expectMessage("Ticket af te drukken", ui::AnswerNo);
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    // The save took the lines as they are: the screen and the ticket agree on the total, its currency amount and
    // the change.
    EXPECT_EQ(drive.text(f, "totbef"), "8,96");
    EXPECT_EQ(drive.text(f, "totvv"), "8,96");
    EXPECT_EQ(drive.text(f, "terug"), "11,04");
    const data::Record h = header("00000001");
    EXPECT_EQ(h[f_khpx.kh_totbef], d("8.96")); // 3 x 2.42 + 1.70
    EXPECT_EQ(h[f_khpx.kh_totvv], d("8.96"));
    EXPECT_EQ(h[f_khpx.kh_terug], d("11.04"));
    EXPECT_EQ(stock("BIER"), d("97"));
}

TEST_P(RegisterScreens, AnUnknownArticleOrALineWithoutQuantityBooksNothing)
{
    auto& f = open("kassa");
    auto& kassa = dynamic_cast<stock::CashRegister&>(f);
    drive.key(f, Qt::Key_F5);
    toFirstLine(f);
    scan(f, "BIER", "0"); // counts once, books nothing
    line(f, "STATIEGELD", "2");
    EXPECT_EQ(drive.text(f, "kd_oms"), "");
    // A price of nothing shows as every price does, with the decimals of prices.
    const ui::Grid* grid = kassa.body().lines().grid();
    EXPECT_TRUE(grid->visibleTexts().value(1).contains(" | 0,00 | ")) << grid->visibleTexts().join("\n").toStdString();
    drive.key(f, Qt::Key_Tab);
    enter(f, "kd_vkp", QStringLiteral("0.10"));
    EXPECT_TRUE(grid->visibleTexts().value(1).contains(" | 0,10 | ")) << grid->visibleTexts().join("\n").toStdString();
    // Back in the customer: the ticket has lines, so none is added.
    backTo(f, "kh_klant");
    enter(f, "kh_klant", QString());
    EXPECT_EQ(kassa.body().lines().controller().lines().rowCount(), 2);
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(drive.text(f, "totbef"), "2,62");
    EXPECT_EQ(stock("BIER"), d("100"));
    EXPECT_EQ(count(f_bvpx), 0);
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(f, Qt::Key_Escape);
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterScreens, ::testing::ValuesIn(test::engines()));

} // namespace
