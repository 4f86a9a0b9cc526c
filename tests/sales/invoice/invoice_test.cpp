// The invoice form driven by keys: a clerk makes, edits, undoes and deletes invoices and credit notes,
// and stock and empties always agree with the stored lines.
#include "fixture.h"

#include <random>

using namespace orv;
using namespace orv::schema;
using orv::test::InvoiceDossier;

namespace {

class InvoiceFormTest : public InvoiceDossier { };

TEST_P(InvoiceFormTest, AnInvoiceIsMadeEditedUndoneAndDeletedByKeyboard)
{
    auto agrees = [this](const char* when) {
        EXPECT_EQ(stock(), stockOfLines()) << when;
        EXPECT_EQ(balance("BAK"), balanceOfLines("BAK")) << when;
    };
    auto f = open("F");
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(drive.text(*f, "hf_nr"), QStringLiteral("00000001"));
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->status(), 2);
    EXPECT_EQ(page(*f), QStringLiteral("klant"));
    EXPECT_EQ(drive.focused(*f), QStringLiteral("hf_klt"));
    drive.type(*f, QStringLiteral("1"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(*f, "hf_klt"), QStringLiteral("000001"));
    EXPECT_EQ(drive.text(*f, "hf_naam"), QStringLiteral("Bakkerij Peeters"));

    // The first line is there when the page shows; an article line with empties, another article, and
    // a line whose quantity is typed before its article.
    toPage(*f, "detail");
    field(*f, "df_grc", QStringLiteral("D"));
    EXPECT_EQ(drive.text(*f, "df_grc"), QStringLiteral("Dranken"));
    field(*f, "df_art", QStringLiteral("COLA"));
    EXPECT_EQ(drive.text(*f, "df_oms"), QStringLiteral("Cola 25 cl"));
    field(*f, "df_aant", QStringLiteral("10"));
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(90));
    field(*f, "df_alg", QStringLiteral("2"));
    EXPECT_EQ(balance("BAK"), Decimal(2));
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    field(*f, "df_art", QStringLiteral("BIER"));
    field(*f, "df_aant", QStringLiteral("4"));
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    field(*f, "df_aant", QStringLiteral("3"));
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(96)) << "no article yet: nothing booked";
    field(*f, "df_art", QStringLiteral("BIER"));
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(93)) << "booked when the article is accepted";
    agrees("after the first section");

    // A second section with a weight line, booked by its pieces.
    toPage(*f, "rubrieken");
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    field(*f, "rf_oms", QStringLiteral("Tweede rubriek"));
    toPage(*f, "detail");
    field(*f, "rubriek", QStringLiteral("T"));
    EXPECT_EQ(f->core().currentSection(), QStringLiteral("000120"));
    if (f->core().lines().controller().lines().rowCount() == 0)
        drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    field(*f, "df_grc", QStringLiteral("D"));
    field(*f, "df_art", QStringLiteral("KAAS"));
    field(*f, "df_aant", QStringLiteral("2,5"));
    field(*f, "df_stuks", QStringLiteral("3"));
    EXPECT_EQ(stock()[QStringLiteral("KAAS")], Decimal(97));
    agrees("after the second section");

    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->status(), 1);
    EXPECT_EQ(rows(f_dfpx, QStringLiteral("df_nr"), QStringLiteral("00000001")).size(), 5u);
    const auto header = rows(f_hfpx, QStringLiteral("hf_nr"), QStringLiteral("00000001"));
    ASSERT_EQ(header.size(), 1u);
    EXPECT_TRUE(header[0][f_hfpx.hf_detail]);
    // By hand: code 1 (6 %) 10 x 2 x 1.25 + 2.5 x 12.50 = 56.25, VAT 3.38; code 3 (21 %) 4 x 2.00 + 3 x 2.00
    // = 14.00, VAT 2.94; empties 2 x 3.00 = 6.00 without VAT.
    EXPECT_EQ(Decimal(header[0][f_hfpx.hf_totex]), Decimal::of("76.25"));
    EXPECT_EQ(Decimal(header[0][f_hfpx.hf_totbtw]), Decimal::of("6.32"));
    EXPECT_EQ(Decimal(header[0][f_hfpx.hf_totin]), Decimal::of("82.57"));
    agrees("after saving");

    // Edit: change a quantity, delete a line with its goods back, enter one again.
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->status(), 2);
    toPage(*f, "detail");
    field(*f, "rubriek", QStringLiteral("S"));
    EXPECT_EQ(f->core().currentSection(), QStringLiteral("000020"));
    drive.click(*f, QStringLiteral("df_aant"));
    EXPECT_EQ(drive.text(*f, "df_art"), QStringLiteral("COLA"));
    field(*f, "df_aant", QStringLiteral("6"));
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(94));
    drive.key(*f, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(drive.text(*f, "df_art"), QStringLiteral("BIER"));
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(97));
    drive.key(*f, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(100)) << "entering a line again reverses its booking";
    agrees("while editing");

    // Undo keeps what was written and booked; the header follows the lines.
    drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();
    ASSERT_EQ(f->status(), 1);
    agrees("after undo");
    EXPECT_EQ(Decimal(rows(f_hfpx, QStringLiteral("hf_nr"), QStringLiteral("00000001"))[0][f_hfpx.hf_totex]),
              Decimal::of("52.25"))
        << "6 x 2 x 1.25 + 31.25 + 6.00";

    // Deleting the invoice takes its sections and lines, and the goods come back.
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_TRUE(rows(f_dfpx, QStringLiteral("df_nr"), QStringLiteral("00000001")).empty());
    EXPECT_TRUE(rows(f_rfpx, QStringLiteral("rf_nr"), QStringLiteral("00000001")).empty());
    EXPECT_EQ(stock(), (std::map<QString, Decimal> {{"COLA", 100}, {"BIER", 100}, {"KAAS", 100}}));
    EXPECT_EQ(balance("BAK"), Decimal(0));
    EXPECT_TRUE(rows(f_lgklpx, QStringLiteral("lk_cod"), QStringLiteral("BAK")).empty());
}

// Random key sequences against a simple model: whatever is typed, changed, entered again or deleted,
// saved or undone, the stock equals 100 less the stored lines' quantities (less what the clerk chose not
// to put back), and the customer's crates equal the stored empties lines.
TEST_P(InvoiceFormTest, StockAndEmptiesFollowTheStoredLinesWhateverTheKeys)
{
    std::mt19937 random(qEnvironmentVariableIntValue("ORV_SEED") ? qEnvironmentVariableIntValue("ORV_SEED") : 9);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::map<QString, Decimal> lost;
    QStringList log;
    auto f = open("F");
    bool saved = false;
    auto create = [&] {
        drive.key(*f, Qt::Key_F5);
        drive.key(*f, Qt::Key_Return);
        ASSERT_EQ(f->status(), 2);
        drive.type(*f, QStringLiteral("1"));
        drive.key(*f, Qt::Key_Tab);
        toPage(*f, "detail");
        field(*f, "df_grc", QStringLiteral("D"));
        saved = false;
    };
    create();
    const char* articles[] = {"COLA", "BIER", "KAAS"};
    auto current = [&f]() -> const data::Record& { return f->core().lines().controller().line(); };
    auto onLine = [&] { return !f->core().lines().controller().lines().eof(); };
    auto groupSet = [&] { return !orv::text::trim(current()[f_dfpx.df_grc]).isEmpty(); };
    auto quantity = [&] {
        const bool weight = current()[f_dfpx.df_hoev];
        field(*f, weight ? "df_stuks" : "df_aant", QString::number(1 + pick(9)));
    };
    for (int step = 0; step < 60; ++step) {
        ASSERT_EQ(f->status(), 2);
        const int op = pick(10);
        log << QString::number(op);
        SCOPED_TRACE(log.join(QLatin1Char(' ')).toStdString());
        switch (op) {
        case 0:
        case 1: // a new line: article, then quantity
            drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
            if (!groupSet())
                field(*f, "df_grc", QStringLiteral("D"));
            field(*f, "df_art", QString::fromLatin1(articles[pick(3)]));
            quantity();
            break;
        case 2: // a new line: the quantity before the article
            drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
            field(*f, "df_aant", QString::number(1 + pick(9)));
            if (!groupSet())
                field(*f, "df_grc", QStringLiteral("D"));
            field(*f, "df_art", QString::fromLatin1(articles[pick(2)]));
            break;
        case 3: // another quantity on the current line
            if (onLine() && !orv::text::trim(current()[f_dfpx.df_art]).isEmpty())
                quantity();
            break;
        case 4: // crates with a cola line
            if (onLine() && orv::text::trim(current()[f_dfpx.df_art]) == QLatin1String("COLA"))
                field(*f, "df_alg", QString::number(pick(4)));
            break;
        case 5: // a line up or down
            drive.key(*f, pick(2) ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
            break;
        case 6: { // delete the line, goods back or not
            if (!onLine())
                break;
            const Decimal booked = f->core().bookedQuantity(current());
            const QString art = orv::text::trim(current()[f_dfpx.df_art]);
            const bool back = pick(2) == 0;
            drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
            if (!booked.isZero()) {
                drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"),
                                    back ? ui::AnswerYes : ui::AnswerNo);
                if (!back)
                    lost[art] = lost[art] + booked;
            }
            drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
            drive.verifyMessages();
            break;
        }
        case 7: // enter the line again
            drive.key(*f, Qt::Key_Home, Qt::ControlModifier);
            break;
        case 8: // save, and edit again
            drive.key(*f, Qt::Key_PageDown);
            ASSERT_EQ(f->status(), 1);
            saved = true;
            drive.key(*f, Qt::Key_F6);
            toPage(*f, "detail");
            break;
        case 9: // undo, and edit again
            drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
            drive.key(*f, Qt::Key_Escape);
            drive.verifyMessages();
            ASSERT_EQ(f->status(), 1);
            if (!saved) {
                // A new document that is undone is gone with its lines: start another.
                ASSERT_TRUE(rows(f_dfpx, QStringLiteral("df_doc"), QStringLiteral("F")).empty());
                create();
                break;
            }
            drive.key(*f, Qt::Key_F6);
            toPage(*f, "detail");
            break;
        }
        ASSERT_EQ(stock(), stockOfLines(lost));
        ASSERT_EQ(balance("BAK"), balanceOfLines("BAK"));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoiceFormTest, ::testing::ValuesIn(test::engines()));

} // namespace
