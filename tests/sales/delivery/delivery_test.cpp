// The delivery-note form driven by keys: a clerk makes, edits, undoes and deletes delivery notes, and stock
// and the customer's empties always agree with the stored lines. The firm is the one of the invoice form.
#include "../invoice/fixture.h"
#include "platform/data/faults.h"

#include "platform/data/connection.h"
#include "routines/registry.h"
#include "routines/stock.h"
#include "sales/delivery/deliveryform.h"
#include "sales/module.h"
#include "schema/documents.h"
#include "schema/numbering.h"
#include "session/app.h"

#include <QComboBox>
#include <QDir>
#include <iostream>
#include <random>

using namespace orv;
using namespace orv::schema;

namespace {

class DeliveryNoteTest : public test::InvoiceDossier {
protected:
    std::unique_ptr<sales::DeliveryNoteForm> openNote(const char* number = nullptr)
    {
        auto f = std::make_unique<sales::DeliveryNoteForm>();
        if (number)
            f->parameters = {Value(QString::fromLatin1(number))};
        EXPECT_TRUE(f->start());
        f->resize(1200, 700);
        test::Driver::activate(*f);
        return f;
    }
    static QString pageOf(sales::DeliveryNoteForm& f) { return f.pages().tabs()->currentWidget()->objectName(); }
    void toPage(sales::DeliveryNoteForm& f, const char* name)
    {
        for (int i = 0; i < 5 && pageOf(f) != QLatin1String(name); ++i)
            drive.key(f, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(pageOf(f), QString::fromLatin1(name));
    }
    void fill(sales::DeliveryNoteForm& f, const char* control, const QString& text)
    {
        ui::Control* c = f.control(QString::fromLatin1(control));
        ASSERT_TRUE(c) << control;
        if (dynamic_cast<ui::ComboBox*>(c)) {
            if (!c->focusWidget()->hasFocus())
                f.focusControl(c);
            QTest::qWait(QApplication::keyboardInputInterval() + 20);
        } else {
            drive.click(f, QString::fromLatin1(control));
            drive.key(f, Qt::Key_A, Qt::ControlModifier);
        }
        drive.type(f, text);
        drive.key(f, Qt::Key_Tab);
    }
    // The stock the stored note lines say: 100 less every line (pieces for a weight line).
    std::map<QString, Decimal> stockOfNotes(const std::map<QString, Decimal>& lost = {}) const
    {
        std::map<QString, Decimal> out {{"COLA", 100}, {"BIER", 100}, {"KAAS", 100}};
        for (const auto& [a, q] : lost)
            out[a] = out[a] - q;
        for (const auto& l : rows(f_dlpx, QStringLiteral("dl_nrl"), QStringLiteral("00000001"))) {
            const QString art = orv::text::trim(l[f_dlpx.dl_art]);
            if (!art.isEmpty())
                out[art] = out[art] - Decimal(l[f_dlpx.dl_hoev] ? l[f_dlpx.dl_stuks] : l[f_dlpx.dl_aant]);
        }
        return out;
    }
    Decimal emptiesOfNotes(const char* code) const
    {
        Decimal b;
        for (const auto& l : rows(f_dlpx, QStringLiteral("dl_rub"), QStringLiteral("000100")))
            if (orv::text::trim(l[f_dlpx.dl_clg]) == QLatin1String(code))
                b = b + Decimal(l[f_dlpx.dl_alg]);
        return b;
    }
    void agrees(const char* when)
    {
        EXPECT_EQ(stock(), stockOfNotes()) << when;
        EXPECT_EQ(balance("BAK"), emptiesOfNotes("BAK")) << when;
        EXPECT_EQ(balance("KRAT"), emptiesOfNotes("KRAT")) << when;
    }
    // A new note for customer 1, in Status 2 on its header page.
    void newNote(sales::DeliveryNoteForm& f)
    {
        drive.key(f, Qt::Key_F5);
        drive.key(f, Qt::Key_Return);
        ASSERT_EQ(f.state(), ui::FormState::Edit);
        drive.type(f, QStringLiteral("1"));
        drive.key(f, Qt::Key_Tab);
    }
};

TEST_P(DeliveryNoteTest, ANoteIsMadeEditedUndoneAndDeletedByKeyboard)
{
    auto f = openNote();
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(drive.text(*f, "hl_nrl"), QStringLiteral("00000001"));
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_EQ(pageOf(*f), QStringLiteral("klant"));
    EXPECT_EQ(orv::text::trim(f->record()[f_hlpx.hl_mnt]), QStringLiteral("BEF")) << "until the customer is chosen";
    EXPECT_EQ(rows(f_rlpx, QStringLiteral("rl_lnr"), QStringLiteral("00000001")).size(), 2u)
        << "the standard section and the empties";
    EXPECT_EQ(drive.focused(*f), QStringLiteral("hl_klt"));
    drive.type(*f, QStringLiteral("1"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(*f, "hl_naam"), QStringLiteral("Bakkerij Peeters"));
    EXPECT_EQ(orv::text::trim(f->record()[f_hlpx.hl_mnt]), QStringLiteral("EUR"));

    // Lines: a quantity raised and lowered, a quantity typed before its article, a weight line.
    toPage(*f, "detail");
    fill(*f, "dl_grc", QStringLiteral("D"));
    fill(*f, "dl_art", QStringLiteral("COLA"));
    EXPECT_EQ(drive.text(*f, "dl_oms"), QStringLiteral("Cola 25 cl"));
    fill(*f, "dl_aant", QStringLiteral("5"));
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(95));
    fill(*f, "dl_aant", QStringLiteral("8"));
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(92));
    fill(*f, "dl_aant", QStringLiteral("6"));
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(94));
    EXPECT_TRUE(f->record()[f_hlpx.hl_detail]);
    EXPECT_FALSE(f->control(QStringLiteral("hl_klt"))->editable()) << "the customer is locked by the first line";
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*f, "dl_aant", QStringLiteral("3"));
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(100)) << "no article yet: nothing booked";
    fill(*f, "dl_art", QStringLiteral("BIER"));
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(97)) << "booked when the article is accepted";
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*f, "dl_art", QStringLiteral("KAAS"));
    fill(*f, "dl_aant", QStringLiteral("2,5"));
    EXPECT_EQ(stock()[QStringLiteral("KAAS")], Decimal(100)) << "a weight line books nothing";
    agrees("after the first section");

    // A second section with a line of its own.
    toPage(*f, "rubrieken");
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*f, "rl_oms", QStringLiteral("Tweede levering"));
    toPage(*f, "detail");
    fill(*f, "rubriek", QStringLiteral("T"));
    EXPECT_EQ(f->core().currentSection(), QStringLiteral("000120"));
    if (f->core().lines().controller().lines().rowCount() == 0)
        drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*f, "dl_grc", QStringLiteral("D"));
    fill(*f, "dl_art", QStringLiteral("BIER"));
    fill(*f, "dl_aant", QStringLiteral("4"));
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(93));

    // Empties: 10 crates, then 4; another code moves the count.
    toPage(*f, "leeggoed");
    if (f->core().empties().controller().lines().rowCount() == 0)
        drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*f, "lg_clg", QStringLiteral("BAK"));
    EXPECT_EQ(drive.text(*f, "lg_oms"), QStringLiteral("Bak 24 flesjes"));
    fill(*f, "lg_alg", QStringLiteral("10"));
    EXPECT_EQ(balance("BAK"), Decimal(10));
    fill(*f, "lg_alg", QStringLiteral("4"));
    EXPECT_EQ(balance("BAK"), Decimal(4));
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*f, "lg_clg", QStringLiteral("KRAT"));
    fill(*f, "lg_alg", QStringLiteral("2"));
    fill(*f, "lg_clg", QStringLiteral("BAK"));
    EXPECT_EQ(balance("KRAT"), Decimal(0)) << "the count leaves the former code";
    EXPECT_EQ(balance("BAK"), Decimal(6));
    agrees("after the empties");
    EXPECT_LE(f->minimumSizeHint().width(), 1366) << "fits a 1366x768 screen";
    EXPECT_LE(f->minimumSizeHint().height(), 620) << "fits the work area of a 1366x768 screen";
    if (const QByteArray where = qgetenv("ORV_SCREENSHOTS"); !where.isEmpty()) {
        f->resize(f->minimumSizeHint());
        for (const char* name : {"klant", "rubrieken", "detail", "leeggoed"}) {
            toPage(*f, name);
            f->grab().save(QDir(QString::fromLocal8Bit(where)).filePath(QStringLiteral("levbon_%1.png").arg(name)));
        }
    }

    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    const auto header = rows(f_hlpx, QStringLiteral("hl_nrl"), QStringLiteral("00000001"));
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(orv::text::trim(header[0][f_hlpx.hl_klt]), QStringLiteral("000001"));
    EXPECT_EQ(rows(f_dlpx, QStringLiteral("dl_nrl"), QStringLiteral("00000001")).size(), 6u);
    agrees("after saving");

    // Edit: delete a line with its goods back, enter one again; undo keeps what was written and booked.
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    toPage(*f, "detail");
    fill(*f, "rubriek", QStringLiteral("S"));
    drive.click(*f, QStringLiteral("dl_aant"));
    EXPECT_EQ(drive.text(*f, "dl_art"), QStringLiteral("COLA"));
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(100));
    EXPECT_EQ(drive.text(*f, "dl_art"), QStringLiteral("BIER"));
    drive.key(*f, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(96)) << "entering a line again reverses its booking";
    agrees("while editing");
    drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    agrees("after undo");

    // Deleting the note takes its sections and lines, and the goods and crates come back.
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_TRUE(rows(f_dlpx, QStringLiteral("dl_nrl"), QStringLiteral("00000001")).empty());
    EXPECT_TRUE(rows(f_rlpx, QStringLiteral("rl_lnr"), QStringLiteral("00000001")).empty());
    EXPECT_EQ(stock(), (std::map<QString, Decimal> {{"COLA", 100}, {"BIER", 100}, {"KAAS", 100}}));
    EXPECT_EQ(balance("BAK"), Decimal(0));
}

// Undoing a new note returns its goods and crates without a question and gives its number back; a note saved
// without a customer is refused with its sections already stored.
TEST_P(DeliveryNoteTest, UndoOfANewNoteAndASaveWithoutCustomer)
{
    auto f = openNote();
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_Return);
    drive.expectMessage(QStringLiteral("Er dient een klant te worden ingevuld"), ui::AnswerOk);
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    EXPECT_EQ(f->state(), ui::FormState::Edit);
    EXPECT_EQ(rows(f_rlpx, QStringLiteral("rl_lnr"), QStringLiteral("00000001")).size(), 2u);
    // The lines page starts no first line without a customer, nor does adding one.
    drive.expectMessage(QStringLiteral("Er dient een klant en muntcode ingevuld"), ui::AnswerOk);
    toPage(*f, "detail");
    drive.verifyMessages();
    drive.expectMessage(QStringLiteral("Er dient een klant en muntcode ingevuld"), ui::AnswerOk);
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    drive.verifyMessages();
    EXPECT_EQ(f->core().lines().controller().lines().rowCount(), 0);
    toPage(*f, "klant");
    fill(*f, "hl_klt", QStringLiteral("1"));
    toPage(*f, "detail");
    if (f->core().lines().controller().lines().rowCount() == 0)
        drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*f, "dl_grc", QStringLiteral("D"));
    fill(*f, "dl_art", QStringLiteral("COLA"));
    fill(*f, "dl_aant", QStringLiteral("7"));
    toPage(*f, "leeggoed");
    if (f->core().empties().controller().lines().rowCount() == 0)
        drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*f, "lg_clg", QStringLiteral("BAK"));
    fill(*f, "lg_alg", QStringLiteral("3"));
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(93));
    EXPECT_EQ(balance("BAK"), Decimal(3));
    drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(100));
    EXPECT_EQ(balance("BAK"), Decimal(0));
    EXPECT_TRUE(rows(f_hlpx, QStringLiteral("hl_nrl"), QStringLiteral("00000001")).empty());
    EXPECT_TRUE(rows(f_dlpx, QStringLiteral("dl_nrl"), QStringLiteral("00000001")).empty());
    EXPECT_TRUE(rows(f_rlpx, QStringLiteral("rl_lnr"), QStringLiteral("00000001")).empty());
    drive.key(*f, Qt::Key_F5);
    EXPECT_EQ(drive.text(*f, "hl_nrl"), QStringLiteral("00000001")) << "the number was given back";
}

// A deleted section takes its lines along after one question for their goods; the note then becomes an
// invoice through "Aanmaken factuur" and is marked invoiced.
TEST_P(DeliveryNoteTest, ADeletedSectionTakesItsLinesAndTheNoteBecomesAnInvoice)
{
    auto f = openNote();
    newNote(*f);
    toPage(*f, "detail");
    fill(*f, "dl_grc", QStringLiteral("D"));
    fill(*f, "dl_art", QStringLiteral("COLA"));
    fill(*f, "dl_aant", QStringLiteral("5"));
    toPage(*f, "rubrieken");
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*f, "rl_oms", QStringLiteral("Weg"));
    toPage(*f, "detail");
    fill(*f, "rubriek", QStringLiteral("W"));
    if (f->core().lines().controller().lines().rowCount() == 0)
        drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*f, "dl_grc", QStringLiteral("D"));
    fill(*f, "dl_art", QStringLiteral("BIER"));
    fill(*f, "dl_aant", QStringLiteral("4"));
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(96));
    toPage(*f, "rubrieken");
    ASSERT_EQ(orv::text::trim(f->core().sections().controller().line()[f_rlpx.rl_oms]), QStringLiteral("Weg"));
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(100));
    EXPECT_EQ(rows(f_dlpx, QStringLiteral("dl_nrl"), QStringLiteral("00000001")).size(), 1u);
    agrees("after the section went");
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);

    drive.expectMessage(QStringLiteral("factuur aan te maken"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("direct af te drukken"), ui::AnswerNo);
    f->createInvoice();
    drive.verifyMessages();
    EXPECT_TRUE(rows(f_hlpx, QStringLiteral("hl_nrl"), QStringLiteral("00000001"))[0][f_hlpx.hl_fakt]);
    EXPECT_TRUE(f->record()[f_hlpx.hl_fakt]) << "the form shows the mark";
    EXPECT_EQ(rows(f_dfpx, QStringLiteral("df_art"), QStringLiteral("COLA")).size(), 1u);
    EXPECT_TRUE(rows(f_dfpx, QStringLiteral("df_art"), QStringLiteral("BIER")).empty());
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(95)) << "the invoice books nothing again";
}

TEST_P(DeliveryNoteTest, StockAndEmptiesFollowTheStoredLinesWhateverTheKeys)
{
    std::mt19937 random(qEnvironmentVariableIntValue("ORV_SEED") ? qEnvironmentVariableIntValue("ORV_SEED") : 5);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::map<QString, Decimal> lost;
    QStringList log;
    auto f = openNote();
    bool saved = false;
    auto create = [&] {
        newNote(*f);
        toPage(*f, "detail");
        fill(*f, "dl_grc", QStringLiteral("D"));
        saved = false;
    };
    create();
    const char* articles[] = {"COLA", "BIER", "KAAS"};
    const char* crates[] = {"BAK", "KRAT"};
    auto current = [&f]() -> const data::Record& { return f->core().lines().controller().line(); };
    auto onLine = [&] { return !f->core().lines().controller().lines().eof(); };
    auto groupSet = [&] { return !orv::text::trim(current()[f_dlpx.dl_grc]).isEmpty(); };
    auto count = [&] { return QString::number(1 + pick(9)); };
    auto emptiesPage = [&] {
        toPage(*f, "leeggoed");
        return !f->core().empties().controller().lines().eof();
    };
    for (int step = 0; step < 50; ++step) {
        ASSERT_EQ(f->state(), ui::FormState::Edit);
        const int op = pick(11);
        log << QString::number(op);
        SCOPED_TRACE(log.join(QLatin1Char(' ')).toStdString());
        if (op != 9 && op != 10)
            toPage(*f, "detail");
        switch (op) {
        case 0:
        case 1: // a new line: article, then quantity
            drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
            if (!groupSet())
                fill(*f, "dl_grc", QStringLiteral("D"));
            fill(*f, "dl_art", QString::fromLatin1(articles[pick(3)]));
            fill(*f, "dl_aant", count());
            break;
        case 2: // a new line: the quantity before the article
            drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
            fill(*f, "dl_aant", count());
            if (!groupSet())
                fill(*f, "dl_grc", QStringLiteral("D"));
            fill(*f, "dl_art", QString::fromLatin1(articles[pick(2)]));
            break;
        case 3: // another quantity on the current line
            if (onLine() && !orv::text::trim(current()[f_dlpx.dl_art]).isEmpty())
                fill(*f, "dl_aant", QString::number(pick(9)));
            break;
        case 4: // a line up or down
            drive.key(*f, pick(2) ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
            break;
        case 5: { // delete the line, goods back or not
            if (!onLine())
                break;
            const Decimal booked = f->core().bookedQuantity(current());
            const QString art = orv::text::trim(current()[f_dlpx.dl_art]);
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
        case 6: // enter the line again
            drive.key(*f, Qt::Key_Home, Qt::ControlModifier);
            break;
        case 7: // save, and edit again
            drive.key(*f, Qt::Key_PageDown);
            ASSERT_EQ(f->state(), ui::FormState::Browse);
            saved = true;
            drive.key(*f, Qt::Key_F6);
            break;
        case 8: // undo, and edit again
            drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
            drive.key(*f, Qt::Key_Escape);
            drive.verifyMessages();
            ASSERT_EQ(f->state(), ui::FormState::Browse);
            if (!saved) {
                // A new note that is undone is gone with its lines: start another.
                ASSERT_TRUE(rows(f_dlpx, QStringLiteral("dl_nrl"), QStringLiteral("00000001")).empty());
                create();
                break;
            }
            drive.key(*f, Qt::Key_F6);
            break;
        case 9: // crates: a new empties line, another count or another code
            if (!emptiesPage() || pick(3) == 0) {
                drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
                fill(*f, "lg_clg", QString::fromLatin1(crates[pick(2)]));
                fill(*f, "lg_alg", count());
            } else if (pick(2)) {
                fill(*f, "lg_alg", QString::number(pick(6)));
            } else {
                fill(*f, "lg_clg", QString::fromLatin1(crates[pick(2)]));
            }
            break;
        case 10: // an empties line deleted or entered again
            if (!emptiesPage())
                break;
            if (pick(2)) {
                drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
                drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);
                drive.verifyMessages();
            } else {
                drive.key(*f, Qt::Key_Home, Qt::ControlModifier);
            }
            break;
        }
        ASSERT_EQ(stock(), stockOfNotes(lost));
        ASSERT_EQ(balance("BAK"), emptiesOfNotes("BAK"));
        ASSERT_EQ(balance("KRAT"), emptiesOfNotes("KRAT"));
    }
}

// With commissions on, a line ends only with its commission; the note keeps its rate and the blank line
// left at the end is not kept.
TEST_P(DeliveryNoteTest, ALineEndsAtItsCommissionAndTheSaveKeepsTheRate)
{
    session::msys().set(session::ms.ms_kommissie, true);
    auto f = openNote();
    newNote(*f);
    toPage(*f, "detail");
    fill(*f, "dl_grc", QStringLiteral("D"));
    fill(*f, "dl_art", QStringLiteral("BIER"));
    fill(*f, "dl_aant", QStringLiteral("2"));
    f->focusControl(f->control(QStringLiteral("dl_btw")));
    drive.key(*f, Qt::Key_Return);
    EXPECT_EQ(drive.focused(*f), QStringLiteral("dl_kom"));
    EXPECT_EQ(f->core().lines().controller().lines().rowCount(), 1);
    fill(*f, "dl_kom", QStringLiteral("5"));
    test::Driver::settle();
    EXPECT_EQ(f->core().lines().controller().lines().rowCount(), 2) << "the next line";
    EXPECT_EQ(drive.focused(*f), QStringLiteral("dl_grc"));
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(rows(f_dlpx, QStringLiteral("dl_nrl"), QStringLiteral("00000001")).size(), 1u);
    EXPECT_EQ(Decimal(rows(f_hlpx, QStringLiteral("hl_nrl"), QStringLiteral("00000001"))[0][f_hlpx.hl_omr]), Decimal(1))
        << "the standard currency";
}

// The header takes the customer's terms; an export customer's notes take VAT code "E" on every line; the
// delivery addresses are the customer's, and the one chosen shows while the note is browsed.
TEST_P(DeliveryNoteTest, TheHeaderTakesTheCustomerAndItsDeliveryAddresses)
{
    add(f_kapx,
        {{"ka_ref", "000002"},
         {"ka_cod", "000040"},
         {"ka_nam", "Werf Antwerpen"},
         {"ka_str", "Kaai 4"},
         {"ka_gem", "Antwerpen"}});
    add(f_kapx,
        {{"ka_ref", "000002"},
         {"ka_cod", "000020"},
         {"ka_nam", "Magazijn Aalst"},
         {"ka_str", "Dreef 1"},
         {"ka_gem", "Aalst"}});
    add(f_kapx,
        {{"ka_ref", "000001"},
         {"ka_cod", "000060"},
         {"ka_nam", "Bakkerij filiaal"},
         {"ka_str", "Markt 2"},
         {"ka_gem", "Gent"}});
    auto f = openNote();
    drive.key(*f, Qt::Key_F5);
    drive.key(*f, Qt::Key_Return);
    drive.type(*f, QStringLiteral("2"));
    drive.key(*f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(*f, "hl_naam"), QStringLiteral("Export NV"));
    EXPECT_EQ(orv::text::trim(f->record()[f_hlpx.hl_srt]), QStringLiteral("U"));
    EXPECT_EQ(orv::text::trim(f->record()[f_hlpx.hl_stbtw]), QStringLiteral("E")) << "an export customer";
    auto* addresses = dynamic_cast<ui::ComboBox*>(f->control(QStringLiteral("hl_levad")));
    ASSERT_TRUE(addresses);
    f->refreshControls();
    ASSERT_EQ(addresses->combo()->count(), 2) << "the customer's own addresses";
    EXPECT_EQ(addresses->combo()->itemText(0), QStringLiteral("Magazijn Aalst, Dreef 1, Aalst"));
    fill(*f, "hl_levad", QStringLiteral("W"));
    EXPECT_EQ(orv::text::trim(f->record()[f_hlpx.hl_levad]), QStringLiteral("000040"));
    toPage(*f, "detail");
    fill(*f, "dl_grc", QStringLiteral("D"));
    fill(*f, "dl_art", QStringLiteral("BIER"));
    EXPECT_EQ(orv::text::trim(f->core().line()[f_dlpx.dl_btw]), QStringLiteral("E")) << "whatever the article's code";
    fill(*f, "dl_aant", QStringLiteral("1"));
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_EQ(addresses->combo()->currentText(), QStringLiteral("Werf Antwerpen, Kaai 4, Antwerpen"))
        << "shown while browsing";

    // A second note; "Aanmaken factuur" on the first goes on to the next note, which shows its own address.
    newNote(*f);
    fill(*f, "hl_levad", QStringLiteral("B"));
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    drive.key(*f, Qt::Key_Left, Qt::ControlModifier);
    ASSERT_EQ(orv::text::trim(f->record()[f_hlpx.hl_nrl]), QStringLiteral("00000001"));
    drive.expectMessage(QStringLiteral("factuur aan te maken"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("direct af te drukken"), ui::AnswerNo);
    f->createInvoice();
    drive.verifyMessages();
    EXPECT_EQ(orv::text::trim(f->record()[f_hlpx.hl_nrl]), QStringLiteral("00000002"));
    EXPECT_EQ(addresses->combo()->currentText(), QStringLiteral("Bakkerij filiaal, Markt 2, Gent"));
    EXPECT_TRUE(rows(f_hlpx, QStringLiteral("hl_nrl"), QStringLiteral("00000001"))[0][f_hlpx.hl_fakt]);
    drive.key(*f, Qt::Key_Left, Qt::ControlModifier);
    f->createInvoice(); // "Leveringsbon is reeds gefaktureerd !"
    EXPECT_EQ(rows(f_hfpx, QStringLiteral("hf_doc"), QStringLiteral("F")).size(), 1u);
}

// The print form stands in for the delivery-note print: it keeps what it was opened with and does not open.
std::vector<std::vector<Value>>& printsOpened()
{
    static std::vector<std::vector<Value>> opened;
    return opened;
}
class PrintSpy : public ui::FormWindow {
public:
    PrintSpy() : FormWindow(QStringLiteral("prtlvb")) { }

protected:
    bool init() override
    {
        printsOpened().push_back(parameters);
        return false;
    }
};

// The first save of a new note opens the print with its number (printing at once under "Documenten afdrukken
// na creatie"); saving it again does not. Deleting a note with a weight line made elsewhere gives back its
// pieces, not its weight.
TEST_P(DeliveryNoteTest, TheFirstSavePrintsAndADeletedWeightLineGivesItsPiecesBack)
{
    ui::FormRegistry::instance().add(QStringLiteral("prtlvb"), [] { return std::make_unique<PrintSpy>(); });
    printsOpened().clear();
    auto f = openNote();
    f->createInvoice(); // no note yet: nothing happens, nothing is asked
    EXPECT_TRUE(rows(f_hfpx, QStringLiteral("hf_doc"), QStringLiteral("F")).empty());
    newNote(*f);
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    ASSERT_EQ(printsOpened().size(), 1u);
    EXPECT_EQ(orv::text::trim(printsOpened()[0].at(0).text()), QStringLiteral("00000001"));
    drive.key(*f, Qt::Key_F6);
    drive.key(*f, Qt::Key_PageDown);
    EXPECT_EQ(printsOpened().size(), 1u) << "a stored note is not printed again";
    session::msys().set(session::ms.ms_afdcrea, true);
    newNote(*f);
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(printsOpened().size(), 2u);
    ASSERT_EQ(printsOpened()[1].size(), 2u);
    EXPECT_TRUE(printsOpened()[1][1].logical()) << "printed at once";
    session::msys().set(session::ms.ms_afdcrea, false);

    // A weight line of 2.5 kg in 3 pieces, as an order transfer writes it, with its pieces booked.
    add(f_dlpx,
        {{"dl_nrl", "00000002"},
         {"dl_rub", "000020"},
         {"dl_det", "000020"},
         {"dl_grc", "DRK"},
         {"dl_art", "KAAS"},
         {"dl_aant", Decimal::of("2.5")},
         {"dl_hoev", true},
         {"dl_stuks", Decimal(3)}});
    data::DataSession s(db);
    auto& a = s.select(f_arpx);
    a.setOrder(f_arpx.arcod);
    ASSERT_TRUE(a.seek(QStringLiteral("DRKKAAS"), true));
    a.setValue(f_arpx.ar_vor.index, Value(Decimal(97)));
    a.commit();
    f->nvreread();
    ASSERT_EQ(orv::text::trim(f->record()[f_hlpx.hl_nrl]), QStringLiteral("00000002"));
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_EQ(stock()[QStringLiteral("KAAS")], Decimal(100));
}

TEST_P(DeliveryNoteTest, AQuantityIsStoredWithItsStockBookingOrNotAtAll)
{
    // The movement log refuses rows while `refused` exists: the booking fails after the line was written.
    data::Connection& c = db->connection();
    if (c.dialect() == data::Dialect::Sqlite) {
        c.exec(QStringLiteral("CREATE TABLE refused (x INTEGER)"));
        c.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON f_bvpx WHEN EXISTS (SELECT 1 FROM refused) "
                              "BEGIN SELECT RAISE(ABORT, 'schijf vol'); END"));
    } else {
        c.exec(QStringLiteral("CREATE TABLE refused (x integer)"));
        c.exec(QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF EXISTS "
                              "(SELECT 1 FROM refused) THEN RAISE EXCEPTION 'schijf vol'; END IF; RETURN NEW; END $$"));
        c.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON f_bvpx FOR EACH ROW EXECUTE FUNCTION refuse()"));
    }
    auto f = openNote();
    newNote(*f);
    toPage(*f, "detail");
    fill(*f, "dl_grc", QStringLiteral("D"));
    fill(*f, "dl_art", QStringLiteral("COLA"));
    fill(*f, "dl_aant", QStringLiteral("5"));
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(95));

    c.exec(QStringLiteral("INSERT INTO refused VALUES (1)"));
    drive.expectMessage(QStringLiteral("schijf vol"));
    fill(*f, "dl_aant", QStringLiteral("8"));
    drive.verifyMessages();
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(95));
    agrees("the line keeps the quantity that was booked");

    c.exec(QStringLiteral("DELETE FROM refused"));
    fill(*f, "dl_aant", QStringLiteral("7"));
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(93));
    agrees("after the next change");
}

// Deleting a note, or undoing a new one, while another workstation holds an article of its lines: the clerk is
// asked before anything is written (the test's message seam fails a question asked inside a transaction), and
// giving up leaves the note, its lines and the stock as they were; once the article is free the same key works.
TEST_P(DeliveryNoteTest, ANoteWhoseArticleIsHeldIsNeitherDeletedNorUndoneHalfway)
{
    auto f = openNote();
    newNote(*f);
    toPage(*f, "detail");
    fill(*f, "dl_grc", QStringLiteral("D"));
    fill(*f, "dl_art", QStringLiteral("COLA"));
    fill(*f, "dl_aant", QStringLiteral("5"));
    ASSERT_EQ(stock()[QStringLiteral("COLA")], Decimal(95));
    data::DataSession other(session::app().databasePtr());
    auto held = routines::lockArticles(other, {QStringLiteral("DRKCOLA")});
    ASSERT_TRUE(held && held->size() == 1);

    drive.expectMessage(QStringLiteral("ongedaan"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("in gebruik, Opnieuw proberen ?"), ui::AnswerNo);
    drive.expectMessage(QStringLiteral("Artikel in gebruik"));
    drive.key(*f, Qt::Key_Escape);
    drive.verifyMessages();
    EXPECT_EQ(f->state(), ui::FormState::Edit) << "the new note stays as it was";
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(95));
    EXPECT_EQ(rows(f_dlpx, QStringLiteral("dl_nrl"), QStringLiteral("00000001")).size(), 1u);

    held.reset();
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    held = routines::lockArticles(other, {QStringLiteral("DRKCOLA")});
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("in gebruik, Opnieuw proberen ?"), ui::AnswerNo);
    drive.expectMessage(QStringLiteral("Artikel in gebruik"));
    drive.key(*f, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_EQ(rows(f_hlpx, QStringLiteral("hl_nrl"), QStringLiteral("00000001")).size(), 1u);
    EXPECT_EQ(rows(f_dlpx, QStringLiteral("dl_nrl"), QStringLiteral("00000001")).size(), 1u);
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(95));

    held.reset();
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Artikels terug in voorraad brengen ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_TRUE(rows(f_hlpx, QStringLiteral("hl_nrl"), QStringLiteral("00000001")).empty());
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(100));
}

// Each write of a note's delete, and of the undo of a new note, fails in turn as a full disk would: the note,
// its lines, the stock and the balances stay wholly as they were, and the same key then goes through once.
TEST_P(DeliveryNoteTest, EachFailingWriteOfADeleteOrAnUndoLeavesTheNoteWhollyAsItWas)
{
    // The tables a note and its bookings write.
    const std::vector<const data::TableDef*> tables {&f_hlpx,           &f_dlpx,         &f_rlpx,
                                                     &schema::f_arpx,   &schema::f_bvpx, &schema::f_lgklpx,
                                                     &schema::docentry, &schema::nrpx};
    const auto snapshot = [&] { return test::snapshot(*db, tables); };
    // Presses the key with every write after the n-th failing, until it goes through; the form's own
    // questions answered yes.
    const auto untilItGoesThrough
        = [&](sales::DeliveryNoteForm& f, int key, const QStringList& questions, const std::function<bool()>& done) {
              int failed = 0;
              for (int n = 1; n < 60; ++n) {
                  const QString before = snapshot();
                  for (const QString& q : questions)
                      drive.expectMessage(q, ui::AnswerYes);
                  drive.expectMessage(QString()); // the failed write, in whatever words
                  test::failWrite(*db, n);
                  drive.key(f, key);
                  test::failWrite(*db, -1);
                  if (done()) {
                      EXPECT_EQ(drive.dropExpected(), 1) << "write " << n;
                      return failed;
                  }
                  ++failed;
                  drive.verifyMessages();
                  EXPECT_EQ(snapshot(), before) << "write " << n;
                  if (HasFailure())
                      return failed;
              }
              ADD_FAILURE() << "never went through";
              return failed;
          };
    test::installFaults(*db, tables);

    auto f = openNote();
    newNote(*f);
    toPage(*f, "detail");
    fill(*f, "dl_grc", QStringLiteral("D"));
    fill(*f, "dl_art", QStringLiteral("COLA"));
    fill(*f, "dl_aant", QStringLiteral("5"));
    ASSERT_EQ(stock()[QStringLiteral("COLA")], Decimal(95));
    EXPECT_GE(untilItGoesThrough(*f, Qt::Key_Escape, {QStringLiteral("ongedaan")},
                                 [&] { return f->state() == ui::FormState::Browse; }),
              2);
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(100));
    EXPECT_TRUE(rows(f_dlpx, QStringLiteral("dl_nrl"), QStringLiteral("00000001")).empty());

    newNote(*f);
    toPage(*f, "detail");
    fill(*f, "dl_grc", QStringLiteral("D"));
    fill(*f, "dl_art", QStringLiteral("BIER"));
    fill(*f, "dl_aant", QStringLiteral("4"));
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    ASSERT_EQ(stock()[QStringLiteral("BIER")], Decimal(96));
    EXPECT_GE(untilItGoesThrough(
                  *f, Qt::Key_F7, {QStringLiteral("schrappen"), QStringLiteral("Artikels terug in voorraad brengen ?")},
                  [&] { return rows(f_hlpx, QStringLiteral("hl_nrl"), QStringLiteral("00000001")).empty(); }),
              3);
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(100));
    EXPECT_TRUE(rows(f_dlpx, QStringLiteral("dl_nrl"), QStringLiteral("00000001")).empty());
}

// What a typed line of a note costs the database, counted from the key that starts it to its last box, the
// first line (which also marks the note as having lines) included.
TEST_P(DeliveryNoteTest, ATypedLineRunsFewStatementsAndCommits)
{
    auto f = openNote();
    newNote(*f);
    toPage(*f, "detail");
    data::Connection& c = f->dataSession().database().connection();
    data::Connection& app = session::app().database().connection();
    const bool shared = &c == &app;
    auto now = [&] {
        std::pair<qint64, qint64> n {c.activity.statements, c.activity.durableCommits};
        if (!shared) {
            n.first += app.activity.statements;
            n.second += app.activity.durableCommits;
        }
        return n;
    };
    const char* articles[] = {"BIER", "COLA", "BIER", "COLA", "BIER"};
    const qint64 most = db->dialect() == data::Dialect::Sqlite ? 20 : 24;
    for (int i = 0; i < 5; ++i) {
        const auto before = now();
        if (i > 0)
            drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
        else
            fill(*f, "dl_grc", QStringLiteral("D"));
        fill(*f, "dl_art", QString::fromLatin1(articles[i]));
        fill(*f, "dl_aant", QStringLiteral("3"));
        fill(*f, "dl_vkp", QStringLiteral("2,10"));
        const auto after = now();
        // The first line also creates the note's has-lines mark: a few statements more.
        EXPECT_LE(after.first - before.first, i == 0 ? most + 8 : most) << "line " << i + 1;
        // The lines of a new note are work in progress until its save: they wait for no disk.
        EXPECT_EQ(after.second - before.second, 0) << "line " << i + 1;
        if (i == 4)
            std::cout << "a typed note line: " << after.first - before.first << " statements, "
                      << after.second - before.second << " durable commits\n";
    }
    const auto beforeSave = now();
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    EXPECT_GE(now().second - beforeSave.second, 1) << "the save waits for the disk, and the lines with it";
    EXPECT_EQ(stock()[QStringLiteral("BIER")], Decimal(91));
    EXPECT_EQ(stock()[QStringLiteral("COLA")], Decimal(94));
    agrees("after the save");
}

// The invoice form stands in for the real one: it keeps the invoice it was opened on and does not open.
class InvoiceSpy : public ui::FormWindow {
public:
    InvoiceSpy() : FormWindow(QStringLiteral("factuur")) { }
    static inline QString shown;

protected:
    bool init() override
    {
        shown = parameter(1).text();
        return false;
    }
};

// The older conversion run from a personal menu answers whether it made an invoice: not while the note is
// being edited, not when the clerk says no, and not a second time for a note it converted already.
TEST_P(DeliveryNoteTest, TheOlderConversionAnswersWhetherItMadeAnInvoice)
{
    sales::registerForms();
    ui::FormRegistry::instance().add(QStringLiteral("factuur"), [] { return std::make_unique<InvoiceSpy>(); });
    InvoiceSpy::shown.clear();
    const auto levFakt = [] { return routines::registry().call(QStringLiteral("LevFakt"), {}).value_or(Value()); };
    EXPECT_FALSE(levFakt().logical()) << "no delivery-note form";

    auto* f = dynamic_cast<sales::DeliveryNoteForm*>(ui::FormRegistry::instance().open(QStringLiteral("levbon")));
    ASSERT_TRUE(f);
    f->resize(1200, 700);
    test::Driver::activate(*f);
    newNote(*f);
    toPage(*f, "detail");
    fill(*f, "dl_grc", QStringLiteral("D"));
    fill(*f, "dl_art", QStringLiteral("COLA"));
    fill(*f, "dl_aant", QStringLiteral("5"));
    EXPECT_FALSE(levFakt().logical()) << "while the note is being edited";
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);

    drive.expectMessage(QStringLiteral("factuur aan te maken"), ui::AnswerNo);
    EXPECT_FALSE(levFakt().logical()) << "the clerk said no";
    drive.verifyMessages();
    EXPECT_TRUE(rows(f_hfpx, QStringLiteral("hf_doc"), QStringLiteral("F")).empty());

    drive.expectMessage(QStringLiteral("factuur aan te maken"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("direct af te drukken"), ui::AnswerNo);
    EXPECT_TRUE(levFakt().logical());
    drive.verifyMessages();
    ASSERT_EQ(rows(f_hfpx, QStringLiteral("hf_doc"), QStringLiteral("F")).size(), 1u);
    EXPECT_EQ(InvoiceSpy::shown,
              orv::text::trim(rows(f_hfpx, QStringLiteral("hf_doc"), QStringLiteral("F"))[0][f_hfpx.hf_nr]));
    EXPECT_TRUE(rows(f_hlpx, QStringLiteral("hl_nrl"), QStringLiteral("00000001")).empty()) << "the note's header went";
    EXPECT_EQ(rows(f_dfpx, QStringLiteral("df_art"), QStringLiteral("COLA")).size(), 1u);

    EXPECT_FALSE(levFakt().logical()) << "the note is gone: no second invoice";
    EXPECT_EQ(rows(f_hfpx, QStringLiteral("hf_doc"), QStringLiteral("F")).size(), 1u);
    delete f;
}

INSTANTIATE_TEST_SUITE_P(Engines, DeliveryNoteTest, ::testing::ValuesIn(test::engines()));

} // namespace
