// The cash register by keys: a ticket typed and scanned, closed, saved and printed; a line deleted, a ticket
// abandoned and a saved one deleted, each with what it books.
#include "screens.h"

#include "framework/dataform.h"
#include "platform/base/text.h"
#include "schema/articles.h"
#include "schema/counter.h"
#include "schema/numbering.h"
#include "schema/shell.h"
#include "schema/stock.h"
#include "stock/register.h"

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
    // A line: the group, the article (as a scanner types it) and the quantity.
    void line(ui::FormWindow& f, const char* article, const char* quantity)
    {
        if (!text::trim(drive.text(f, QStringLiteral("kd_art"))).isEmpty())
            drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
        fill(f, "kd_grc", QStringLiteral("DRANKEN"));
        fill(f, "kd_art", QString::fromLatin1(article));
        fill(f, "kd_aant", QString::fromLatin1(quantity));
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

    fill(f, "kh_klant", "");
    EXPECT_EQ(drive.focused(f), "kd_grc"); // leaving the customer adds the first line
    fill(f, "kd_grc", QStringLiteral("DRANKEN"));
    fill(f, "kd_art", QStringLiteral("BIER"));
    EXPECT_EQ(drive.text(f, "kd_vkp"), "2,42"); // the price with its VAT
    fill(f, "kd_aant", QStringLiteral("3"));
    EXPECT_EQ(stock("BIER"), d("97"));

    // A quantity typed before the article is booked when the article comes.
    drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(f, "kd_aant", QStringLiteral("2"));
    EXPECT_EQ(stock("SAP"), d("100"));
    fill(f, "kd_art", QStringLiteral("SAP"));
    EXPECT_EQ(stock("SAP"), d("98"));
    fill(f, "kd_aant", QStringLiteral("5"));
    EXPECT_EQ(stock("SAP"), d("95"));

    press(f, "Afsluiten");
    EXPECT_EQ(drive.focused(f), "ontvangen");
    EXPECT_EQ(drive.text(f, "totbef"), "15,76"); // 3 x 2.42 + 5 x 1.70
    drive.type(f, "20");
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(f, "terug"), "4,24");

    drive.expectMessage("Ticket af te drukken", ui::AnswerYes);
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    const data::Record h = header("00000001");
    EXPECT_EQ(h[f_khpx.kh_totbef], d("15.76"));
    EXPECT_EQ(h[f_khpx.kh_terug], d("4.24"));
    EXPECT_EQ(h[f_khpx.kh_pc], "KASSA1");
    EXPECT_EQ(h[f_khpx.kh_pers], "AN"); // the first user by name
    ui::FormWindow* print = find("prttick");
    ASSERT_TRUE(print);
    press(*print, "OK");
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
    fill(f, "kh_klant", "");
    fill(f, "kd_grc", QStringLiteral("DRANKEN"));
    fill(f, "kd_art", QStringLiteral("BIER"));
    fill(f, "kd_aant", QStringLiteral("4"));
    line(f, "SAP", "2");
    EXPECT_EQ(stock("BIER"), d("96"));

    // The juice line deleted without giving it back, then a line deleted with its goods back.
    drive.expectMessage("detaillijn schrappen", ui::AnswerYes);
    drive.expectMessage("terug in voorraad", ui::AnswerNo);
    auto* form = dynamic_cast<framework::DataForm*>(&f);
    ASSERT_TRUE(form);
    form->perform(ui::NavAction::LineDelete);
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
    fill(f, "kh_klant", "");
    EXPECT_EQ(drive.text(f, "kd_art"), ""); // no line of the abandoned ticket comes back
    fill(f, "kd_grc", QStringLiteral("DRANKEN"));
    fill(f, "kd_art", QStringLiteral("BIER"));
    fill(f, "kd_aant", QStringLiteral("1"));
    press(f, "Afsluiten");
    drive.type(f, "5");
    drive.key(f, Qt::Key_Tab);
    drive.expectMessage("Ticket af te drukken", ui::AnswerNo);
    drive.key(f, Qt::Key_PageDown);
    EXPECT_EQ(stock("BIER"), d("99"));

    // A saved ticket deleted: its goods come back when asked.
    drive.expectMessage("schrappen", ui::AnswerYes);
    drive.expectMessage("terug in voorraad", ui::AnswerYes);
    form->perform(ui::NavAction::Delete);
    drive.verifyMessages();
    EXPECT_EQ(stock("BIER"), d("100"));
    EXPECT_EQ(count(f_khpx), 0);
    EXPECT_TRUE(rows(f_kdpx, "kd_nr", Value("00000001")).empty());
}

TEST_P(RegisterScreens, TheSaveTakesTheLinesAsTheyAreAndALineTypedAgainGivesBackAtOnce)
{
    auto& f = open("kassa");
    auto& form = dynamic_cast<framework::DataForm&>(f);
    drive.key(f, Qt::Key_F5);
    fill(f, "kh_klant", "");
    fill(f, "kd_grc", QStringLiteral("DRANKEN"));
    fill(f, "kd_art", QStringLiteral("BIER"));
    fill(f, "kd_aant", QStringLiteral("1"));
    line(f, "SAP", "3");
    EXPECT_EQ(stock("SAP"), d("97"));
    form.perform(ui::NavAction::LineReenter);
    EXPECT_EQ(stock("SAP"), d("100"));
    fill(f, "kd_grc", QStringLiteral("DRANKEN"));
    fill(f, "kd_art", QStringLiteral("SAP"));
    fill(f, "kd_aant", QStringLiteral("1"));
    EXPECT_EQ(stock("SAP"), d("99"));
    press(f, "Afsluiten");
    EXPECT_EQ(drive.text(f, "totbef"), "4,12");

    // Two more beers after the close, then the amount received and the save, without closing again.
    form.perform(ui::NavAction::LineUp);
    fill(f, "kd_aant", QStringLiteral("3"));
    fill(f, "ontvangen", QStringLiteral("20"));
    // What the screen shows agrees with itself before the save: the total, its currency amount and the change.
    EXPECT_EQ(drive.text(f, "totbef"), "8,96");
    EXPECT_EQ(drive.text(f, "totvv"), "8,96");
    EXPECT_EQ(drive.text(f, "terug"), "11,04");
    drive.expectMessage("Ticket af te drukken", ui::AnswerNo);
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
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
    fill(f, "kh_klant", "");
    fill(f, "kd_grc", QStringLiteral("DRANKEN"));
    fill(f, "kd_art", QStringLiteral("BIER"));
    fill(f, "kd_aant", QStringLiteral("0")); // counts once, books nothing
    line(f, "STATIEGELD", "2");
    EXPECT_EQ(drive.text(f, "kd_oms"), "");
    fill(f, "kd_vkp", QStringLiteral("0.10"));
    // Back in the customer: the ticket has lines, so none is added.
    fill(f, "kh_klant", "");
    EXPECT_EQ(kassa.body().lines().controller().lines().rowCount(), 2);
    press(f, "Afsluiten");
    EXPECT_EQ(drive.text(f, "totbef"), "2,62");
    EXPECT_EQ(stock("BIER"), d("100"));
    EXPECT_EQ(count(f_bvpx), 0);
    drive.expectMessage("ongedaan", ui::AnswerYes);
    drive.key(f, Qt::Key_Escape);
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterScreens, ::testing::ValuesIn(test::engines()));

} // namespace
