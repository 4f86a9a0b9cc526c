// The finished-product form by keys: a product is made with a component line, its list is marked valid,
// and the list goes into the order that had none.
#include "sales/support/salesdb.h"

#include "driver.h"

#include "controls/lookup.h"
#include "framework/actionmenu.h"
#include "framework/dataform.h"
#include "orders/module.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "production/module.h"
#include "production/productform.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/orders.h"
#include "session/app.h"
#include "session/messages.h"
#include "session/systemsettings.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

// Drives the finished-product form and the forms around it by keys and clicks, on each engine, and
// then reads the tables to see what was stored. SetUp points the application session at the test
// database, fixes the clock and seeds one article and one order; a test adds its further records
// before it opens a form. Messages go through the hook to ui::showMessage and meet the answers
// queued in the driver, so expectMessage has to come before the key that raises the message, and
// verifyMessages after it. TearDown deletes the open forms before the database closes under them.
class ProductFormTest : public test::SalesDatabase {
protected:
    void SetUp() override
    {
        SalesDatabase::SetUp();
        auto& app = session::app();
        app.setDatabase(db);
        app.user = QStringLiteral("JDS");
        app.language = QStringLiteral("N");
        // The save stamps the date of a bin change, so the prices test relies on this day.
        clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        session::setMessageHook([](const session::MessageRequest& r) {
            return ui::showMessage(r.text, static_cast<ui::MessageType>(r.type), r.caption);
        });
        session::msys().define();
        // Forms are opened by name through the registry, so they have to be registered before a
        // test can open one.
        production::registerForms();
        add(f_grpx, {{"gr_cod", "KRA"}, {"gr_oms", "Kranen"}});
        // Other forms address this article as "KRATH-300": its group followed by its code. Its
        // product group 000020 is expected to turn up in component lines that use it.
        add(f_arpx,
            {{"ar_grc", "KRA"},
             {"ar_cod", "TH-300"},
             {"ar_omn", "Thermostatische douchekraan"},
             {"ar_prgroep", "000020"}});
        add(f_artpg, {{"ap_cod", "000020"}, {"ap_oms", "Sanitair"}});
        add(klpx, {{"kl_cod", "000001"}, {"kl_nam", "Installaties De Smet bv"}, {"kl_mnt", "EUR"}});
        // The order names the product DS 02 0200 and has no component lines yet, which makes it
        // the one the list is offered to.
        add(f_ordpx,
            {{"or_cod", "00000007"},
             {"or_klnaam", "Installaties De Smet bv"},
             {"or_keyboard", "DS 02 0200"},
             {"or_type", "G"}});
    }
    void TearDown() override
    {
        // The forms work on the application's database, so they go before closeDatabase.
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        // Fails the test when a message that was announced has not appeared.
        drive.verifyMessages();
        clock::reset();
        session::app().closeDatabase();
        SalesDatabase::TearDown();
    }
    // Saves a picture only when ORV_SCREENSHOTS names a folder; without it the call does nothing
    // and the test runs the same.
    static void shot(QWidget& f, const QString& name)
    {
        const QString where = qEnvironmentVariable("ORV_SCREENSHOTS");
        if (!where.isEmpty())
            f.grab().save(QDir(where).filePath(name + QStringLiteral(".png")));
    }
    // Types a value as a user would and leaves the field with Tab, so that whatever the field does
    // on leaving has happened when this returns. Messages raised by that must be announced
    // beforehand.
    void fill(ui::FormWindow& f, const char* control, const QString& text)
    {
        ui::Control* c = f.control(QString::fromLatin1(control));
        ASSERT_TRUE(c) << control;
        // A drop-down is searched by typing, so there is no text to select and replace as in the
        // other fields.
        if (dynamic_cast<ui::ComboBox*>(c)) {
            if (!c->focusWidget()->hasFocus())
                f.focusControl(c);
            // Characters typed within the keyboard interval are joined into one search text.
            // Waiting a little longer makes the next character start a new search.
            QTest::qWait(QApplication::keyboardInputInterval() + 20);
        } else {
            drive.click(f, QString::fromLatin1(control));
            // Selects the present content, so the typed text replaces it instead of being added to
            // it.
            drive.key(f, Qt::Key_A, Qt::ControlModifier);
        }
        drive.type(f, text);
        drive.key(f, Qt::Key_Tab);
    }
    test::Driver drive;
};

TEST_P(ProductFormTest, AProductIsMadeWithItsComponentsThatGoIntoItsOrder)
{
    ui::FormWindow* f = ui::FormRegistry::instance().open(QStringLiteral("eindfab"));
    ASSERT_NE(f, nullptr);
    // The minimum size is checked before the resize, because a form that needs more room than this
    // cannot be made to fit.
    EXPECT_LE(f->minimumSizeHint().width(), 1366) << "fits a 1366x768 screen";
    EXPECT_LE(f->minimumSizeHint().height(), 560) << "fits the work area of a maximised window at 1366x768";
    f->resize(1280, 720);
    test::Driver::activate(*f);

    // A new product, its code typed without the spaces.
    drive.key(*f, Qt::Key_F5);
    // Typed in lower case without blanks; the records are found below under "DS 02 0200".
    drive.type(*f, QStringLiteral("ds020200"));
    drive.key(*f, Qt::Key_Return);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    fill(*f, "kb_swtoms", QStringLiteral("Paneel 2 toetsen"));
    shot(*f, QStringLiteral("algemeen"));

    drive.key(*f, Qt::Key_C, Qt::AltModifier);
    // Ctrl+PageUp adds a line on the current page, ready to be filled in.
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    // The group is chosen by its description, while the field holds its code KRA.
    fill(*f, "kbd_grc", QStringLiteral("Kranen"));
    fill(*f, "kbd_art", QStringLiteral("TH-300"));
    fill(*f, "kbd_aant", QStringLiteral("2"));
    shot(*f, QStringLiteral("componenten"));
    // PageDown saves; the return to Browse shows that the save was not refused.
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);

    const auto lines = rows(f_kbdpx, QStringLiteral("kbd_cod"), QStringLiteral("DS 02 0200"));
    ASSERT_EQ(lines.size(), 1U);
    // The description and the product group were never typed: both come from the article.
    EXPECT_EQ(text::trim(lines[0][f_kbdpx.kbd_oms]), QStringLiteral("Thermostatische douchekraan"));
    EXPECT_EQ(lines[0][f_kbdpx.kbd_aant], d("2"));
    EXPECT_EQ(text::trim(lines[0][f_kbdpx.kbd_prod]), QStringLiteral("000020"));

    // Marking the list valid: the save asks for the modification mark, then offers the list to the order.
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    drive.key(*f, Qt::Key_A, Qt::AltModifier);
    drive.click(*f, QStringLiteral("kb_geldig"));
    // The announcements follow the order in which the save asks its questions.
    drive.expectMessage(QStringLiteral("Wenst u de modificatie-status aan te zetten ?"), ui::AnswerNo);
    drive.expectMessage(
        QStringLiteral("Mag de componentenlijst van order 00000007 (Installaties De Smet bv) worden aangepast ?"),
        ui::AnswerYes);
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    const auto copied = rows(f_orddpx, QStringLiteral("ord_code"), QStringLiteral("00000007"));
    ASSERT_EQ(copied.size(), 1U);
    // The order had no lines, so the copied one starts the numbering at 000020.
    EXPECT_EQ(text::trim(copied[0][f_orddpx.ord_det]), QStringLiteral("000020"));
    EXPECT_EQ(copied[0][f_orddpx.ord_aant], d("2"));
    // The order is marked as having its components, which is also what keeps it from being offered
    // the list again.
    EXPECT_TRUE(rows(f_ordpx, QStringLiteral("or_cod"), QStringLiteral("00000007"))[0][f_ordpx.or_componenten]);
}

// The list copied from the product and an order form of this program: an order being edited there is left
// out and named (its next line would take a code the copy gave), the others are served; an order the form
// shows while browsing is written and shown again at once, and a line typed there next comes after.
TEST_P(ProductFormTest, TheCopyLeavesAnOrderBeingEditedAndReachesOneShown)
{
    // SetUp registers only the production forms, and this test opens the order form as well.
    orders::registerForms();
    add(f_kbpx, {{"kb_cod", "DS 02 0200"}});
    add(f_kbdpx,
        {{"kbd_cod", "DS 02 0200"},
         {"kbd_det", "000020"},
         {"kbd_grc", "KRA"},
         {"kbd_art", "TH-300"},
         {"kbd_oms", "Thermostatische douchekraan"},
         {"kbd_aant", d("1")}});
    // A second order for the same product, so the save has two orders to ask about.
    add(f_ordpx,
        {{"or_cod", "00000008"},
         {"or_klt", "000001"},
         {"or_klnaam", "Installaties De Smet bv"},
         {"or_munt", "EUR"},
         {"or_keyboard", "DS 02 0200"},
         {"or_type", "G"}});
    // Gives the stored lines of an order as "code description". They are sorted here because the
    // comparison must not depend on the order in which the table returns them.
    auto codes = [this](const char* number) {
        QStringList out;
        for (const auto& r : rows(f_orddpx, QStringLiteral("ord_code"), QString::fromLatin1(number)))
            out << text::trim(r[f_orddpx.ord_det]) + QLatin1Char(' ') + text::trim(r[f_orddpx.ord_oms]);
        out.sort();
        return out;
    };

    ui::FormWindow* order
        = ui::FormRegistry::instance().open(QStringLiteral("order"), {Value(QStringLiteral("00000008"))});
    ASSERT_NE(order, nullptr);
    order->resize(1280, 720);
    test::Driver::activate(*order);
    // The order is put in edit before the product is saved; this is the state the copy has to
    // notice.
    drive.key(*order, Qt::Key_F6);
    ASSERT_EQ(order->state(), ui::FormState::Edit);
    drive.key(*order, Qt::Key_D, Qt::AltModifier);
    // Counts the rows of the first visible table, since tables on the other pages are hidden; -1
    // tells a page without a table from an empty one.
    auto shownLines = [&] {
        for (auto* t : order->findChildren<QTableView*>())
            if (t->isVisible())
                return t->model()->rowCount();
        return -1;
    };

    ui::FormWindow* f
        = ui::FormRegistry::instance().open(QStringLiteral("eindfab"), {Value(QStringLiteral("DS 02 0200"))});
    ASSERT_NE(f, nullptr);
    f->resize(1280, 720);
    test::Driver::activate(*f);
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    drive.key(*f, Qt::Key_A, Qt::AltModifier);
    drive.click(*f, QStringLiteral("kb_geldig"));
    // While the orders are asked, the program says what it is doing.
    QStringList notices;
    // Setting a handler returns the one in place. This takes out the driver's handler, so that the
    // next call can wrap it.
    ui::MessageHandler answer = ui::setMessageHandler(nullptr);
    ui::setMessageHandler([&](const ui::Message& m) {
        // Notes which notice stands at the moment a message appears, then lets the driver answer
        // it as usual.
        notices << ui::currentNotice();
        return answer(m);
    });
    drive.expectMessage(QStringLiteral("Wenst u de modificatie-status aan te zetten ?"), ui::AnswerNo);
    drive.expectMessage(QStringLiteral("Mag de componentenlijst van order 00000007"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Mag de componentenlijst van order 00000008"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Order 00000008 wordt momenteel gewijzigd"));
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    // The wrapper refers to locals of this test, so the driver's handler goes back before they
    // end.
    ui::setMessageHandler(answer);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    const QString updating = QStringLiteral("Updating van orders ..");
    // Four messages were shown. The question on the modification mark comes before the orders are
    // touched and finds no notice; the two order questions and the warning find the same one.
    EXPECT_EQ(notices, (QStringList {QString(), updating, updating, updating}));
    EXPECT_TRUE(ui::currentNotice().isEmpty()) << "the save clears it";
    EXPECT_EQ(codes("00000007"), QStringList {"000020 Thermostatische douchekraan"});
    // Although the answer was yes, the order under edit is not marked, so it can be offered the
    // list again later.
    EXPECT_FALSE(rows(f_ordpx, QStringLiteral("or_cod"), QStringLiteral("00000008"))[0][f_ordpx.or_componenten]);

    // The order being edited takes its own line and is saved.
    test::Driver::activate(*order);
    drive.key(*order, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*order, "ord_oms", QStringLiteral("Montage"));
    drive.key(*order, Qt::Key_PageDown);
    ASSERT_EQ(order->state(), ui::FormState::Browse);
    // The new line takes 000020, the very code a copied line would have had.
    EXPECT_EQ(codes("00000008"), QStringList {"000020 Montage"});
    drive.key(*order, Qt::Key_D, Qt::AltModifier);
    ASSERT_EQ(shownLines(), 1);

    // Browsed, it is asked again: its lines in the form are the stored ones at once.
    test::Driver::activate(*f);
    // Only order 00000008 is asked about now; 00000007 already has its components and is merely
    // named in the second message.
    drive.expectMessage(QStringLiteral("Mag de componentenlijst van order 00000008"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("00000007 -> ( Installaties De Smet bv )"));
    // Starts the update directly, without another edit and save of the product.
    dynamic_cast<production::ProductForm&>(*f).updateOrders();
    drive.verifyMessages();
    // The line typed by hand stays, and the copied one takes the next code in steps of 20.
    EXPECT_EQ(codes("00000008"), (QStringList {"000020 Montage", "000040 Thermostatische douchekraan"}));
    test::Driver::activate(*order);
    // The form was not reloaded by a key, so the second row got there through the update itself.
    EXPECT_EQ(shownLines(), 2);
    drive.key(*order, Qt::Key_F6);
    drive.key(*order, Qt::Key_D, Qt::AltModifier);
    drive.key(*order, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*order, "ord_oms", QStringLiteral("Test"));
    drive.key(*order, Qt::Key_PageDown);
    ASSERT_EQ(order->state(), ui::FormState::Browse);
    // The form continues after the copied 000040, which shows that it numbers from the stored
    // lines and not from those it had loaded earlier.
    EXPECT_EQ(codes("00000008").last(), QStringLiteral("000060 Test"));
}

// The drop-downs of the lines: groups and bin items in upper case and by name, currencies by name; a bin
// item is taken in upper case. OK moves to the next line and puts the focus where that line is typed on.
TEST_P(ProductFormTest, TheLinesListTheirChoicesByNameAndOkGoesOnWhereTheNextLineIsTyped)
{
    add(f_grpx, {{"gr_cod", "BUI"}, {"gr_oms", "buizen"}});
    add(mntpx, {{"mt_cod", "EUR"}, {"mt_oms", "Euro"}});
    // By code EUR comes before USD, by name the dollar comes first, so the expected list can only
    // come from a sort by name.
    add(mntpx, {{"mt_cod", "USD"}, {"mt_oms", "Amerikaanse dollar"}});
    // Code order and name order differ here too, and the mixed case shows that the list is put in
    // upper case.
    add(f_defbak, {{"def_code", "000001"}, {"def_oms", "veren"}});
    add(f_defbak, {{"def_code", "000002"}, {"def_oms", "Toetsen"}});
    // With the modification mark already set, the save below asks only about the bin.
    add(f_kbpx, {{"kb_cod", "DS 02 0200"}, {"kb_modificatie", true}});
    // A line of text without an article, followed by one with an article: OK has to put the focus
    // in a different field after each.
    add(f_kbdpx, {{"kbd_cod", "DS 02 0200"}, {"kbd_det", "000020"}, {"kbd_oms", "Tekst"}});
    add(f_kbdpx,
        {{"kbd_cod", "DS 02 0200"},
         {"kbd_det", "000040"},
         {"kbd_grc", "KRA"},
         {"kbd_art", "TH-300"},
         {"kbd_oms", "Thermostatische douchekraan"}});
    ui::FormWindow* f
        = ui::FormRegistry::instance().open(QStringLiteral("eindfab"), {Value(QStringLiteral("DS 02 0200"))});
    ASSERT_NE(f, nullptr);
    f->resize(1280, 720);
    test::Driver::activate(*f);
    // Collects the texts a drop-down offers. It uses EXPECT with a test of its own because ASSERT
    // can only be used in a function that returns nothing.
    auto shown = [&](const char* name) {
        QStringList out;
        auto* c = dynamic_cast<ui::ComboBox*>(f->control(QString::fromLatin1(name)));
        EXPECT_TRUE(c) << name;
        if (c)
            for (const auto& item : c->source().items())
                out << text::trim(item.text);
        return out;
    };
    EXPECT_EQ(shown("kbd_grc"), (QStringList {"BUIZEN", "KRANEN"}));
    EXPECT_EQ(shown("kp_mnt"), (QStringList {"Amerikaanse dollar", "Euro"}));
    EXPECT_EQ(shown("bk_oms"), (QStringList {"TOETSEN", "VEREN"}));

    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);
    drive.key(*f, Qt::Key_C, Qt::AltModifier);
    // OK by keys: Tab from the line's last field onto it, then Space.
    auto ok = [&](const char* lastField, const char* lines) {
        f->focusControl(f->control(QString::fromLatin1(lastField)));
        drive.key(*f, Qt::Key_Tab);
        EXPECT_EQ(drive.focused(*f), QString::fromLatin1(lines) + QStringLiteral("_ok"));
        drive.key(*f, Qt::Key_Space);
        // Pending events are handled first, so that the focus is read after it has moved.
        test::Driver::settle();
        return drive.focused(*f);
    };
    EXPECT_EQ(drive.text(*f, QStringLiteral("kbd_oms")), QStringLiteral("Tekst"));
    EXPECT_EQ(ok("kbd_prod", "vwkbdpx"), QStringLiteral("kbd_oms")) << "the next line has an article";
    EXPECT_EQ(drive.text(*f, QStringLiteral("kbd_oms")), QStringLiteral("Thermostatische douchekraan"));
    // There is no line after 000040, so OK adds one, and an empty line starts at its group.
    EXPECT_EQ(ok("kbd_prod", "vwkbdpx"), QStringLiteral("kbd_grc")) << "a new line has none";
    // The added line is in the table although the form is still in edit: the two seeded lines and
    // the new one.
    EXPECT_EQ(rows(f_kbdpx, QStringLiteral("kbd_cod"), QStringLiteral("DS 02 0200")).size(), 3U);

    // A bin item chosen from the list is taken as it is offered; OK goes on to the next line's description.
    drive.key(*f, Qt::Key_B, Qt::AltModifier);
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*f, "bk_oms", QStringLiteral("veren"));
    fill(*f, "bk_aant", QStringLiteral("2"));
    EXPECT_EQ(ok("bk_prijs", "vwbak"), QStringLiteral("bk_oms"));
    drive.expectMessage(QStringLiteral("Modificatie bakjes aanzetten ?"), ui::AnswerNo);
    drive.key(*f, Qt::Key_PageDown);
    ASSERT_EQ(f->state(), ui::FormState::Browse);
    const auto bin = rows(f_bakpx, QStringLiteral("bk_kb"), QStringLiteral("DS 02 0200"));
    ASSERT_FALSE(bin.empty());
    // Typed as "veren" and defined as "veren", yet stored in the upper case of the list.
    EXPECT_EQ(text::trim(bin[0][f_bakpx.bk_oms]), QStringLiteral("VEREN"));
}

TEST_P(ProductFormTest, PricesTakeOneRowPerCustomerAndTheBinIsValuedAtItsCoefficient)
{
    add(f_kbpx, {{"kb_cod", "DS 02 0200"}, {"kb_modificatie", true}});
    // Customer 000001 already has a price row, the one the next row collides with.
    add(f_klprz, {{"kp_kb", "DS 02 0200"}, {"kp_det", "000020"}, {"kp_klt", "000001"}, {"kp_klnam", "De Smet"}});
    ui::FormWindow* f
        = ui::FormRegistry::instance().open(QStringLiteral("eindfab"), {Value(QStringLiteral("DS 02 0200"))});
    ASSERT_NE(f, nullptr);
    f->resize(1280, 720);
    test::Driver::activate(*f);
    drive.key(*f, Qt::Key_F6);
    ASSERT_EQ(f->state(), ui::FormState::Edit);

    // A second row for the same customer is refused, typed without its zeros.
    drive.key(*f, Qt::Key_P, Qt::AltModifier);
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    // Announced before the field is filled, because leaving it is what raises the refusal.
    drive.expectMessage(QStringLiteral("Er werd reeds een prijs bepaald voor deze klant."));
    // "1" has to be completed to "000001" before the comparison, or the duplicate would go
    // unnoticed.
    fill(*f, "kp_klt", QStringLiteral("1"));
    drive.verifyMessages();
    shot(*f, QStringLiteral("prijzen"));
    // Empties the refused field before the row is deleted.
    drive.key(*f, Qt::Key_A, Qt::ControlModifier);
    drive.key(*f, Qt::Key_Backspace);
    drive.expectMessage(QStringLiteral("Wilt u zeker deze detaillijn schrappen"), ui::AnswerYes);
    drive.key(*f, Qt::Key_Delete, Qt::ControlModifier);

    // Bin lines: 3 at 12.35 and 7 at 1.13, valued at 40 %.
    drive.key(*f, Qt::Key_B, Qt::AltModifier);
    // The coefficient is set before any bin line exists, so both lines are valued at 40 %.
    fill(*f, "kb_coef", QStringLiteral("40"));
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*f, "bk_oms", QStringLiteral("Toetsen"));
    fill(*f, "bk_aant", QStringLiteral("3"));
    fill(*f, "bk_prijs", QStringLiteral("12.35"));
    drive.key(*f, Qt::Key_PageUp, Qt::ControlModifier);
    fill(*f, "bk_oms", QStringLiteral("Veren"));
    fill(*f, "bk_aant", QStringLiteral("7"));
    fill(*f, "bk_prijs", QStringLiteral("1.13"));
    shot(*f, QStringLiteral("bak"));
    drive.expectMessage(QStringLiteral("Modificatie bakjes aanzetten ?"), ui::AnswerYes);
    drive.key(*f, Qt::Key_PageDown);
    drive.verifyMessages();
    ASSERT_EQ(f->state(), ui::FormState::Browse);

    const data::Record p = rows(f_kbpx, QStringLiteral("kb_cod"), QStringLiteral("DS 02 0200"))[0];
    // 3 x 12.35 = 37.05 gives 14.82 at 40 %, and 7 x 1.13 = 7.91 gives 3.164, stored as 3.16.
    EXPECT_EQ(p[f_kbpx.kb_waarde], d("17.98")); // 14.82 + 3.16
    EXPECT_TRUE(p[f_kbpx.kb_updbak]);
    // The day fixed in SetUp, taken over because the question on the bin's modification was
    // answered with yes.
    EXPECT_EQ(QDate(p[f_kbpx.kb_updatbak]), QDate(2026, 3, 2));
    Decimal lines;
    for (const auto& r : rows(f_bakpx, QStringLiteral("bk_kb"), QStringLiteral("DS 02 0200")))
        lines += r[f_bakpx.bk_totaal];
    // The rounded lines add up to the value of the product, with no cent of difference.
    EXPECT_EQ(lines, d("17.98"));
    // Only the seeded price is left: the refused row was deleted before the save.
    EXPECT_EQ(count(f_klprz), 1);
}

TEST_P(ProductFormTest, TheOrdersOfAnArticleShowAllOrOnlyTheOpenOnes)
{
    // or_afboek sets this order apart from the open ones, so the toggle has exactly one of the two
    // orders to hide.
    add(f_ordpx, {{"or_cod", "00000008"}, {"or_keyboard", "DS 02 0200"}, {"or_besteld", d("10")}, {"or_afboek", true}});
    for (const char* order : {"00000007", "00000008"})
        add(f_orddpx,
            {{"ord_code", order},
             {"ord_det", "000020"},
             {"ord_grc", "KRA"},
             {"ord_art", "TH-300"},
             {"ord_aant", d("2")}});
    // The form takes the article as one key, the group KRA with the code TH-300 behind it.
    ui::FormWindow* f
        = ui::FormRegistry::instance().open(QStringLiteral("artord"), {Value(QStringLiteral("KRATH-300"))});
    ASSERT_NE(f, nullptr);
    f->resize(1100, 500);
    test::Driver::activate(*f);
    auto* grid = f->findChild<QTableView*>();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->model()->rowCount(), 2);
    shot(*f, QStringLiteral("artord"));
    auto* toggle = f->findChild<QPushButton*>(QStringLiteral("open"));
    ASSERT_TRUE(toggle);
    QTest::mouseClick(toggle, Qt::LeftButton);
    test::Driver::settle();
    // The view is looked up again after each click, so the check does not depend on the same view
    // staying in place.
    EXPECT_EQ(f->findChild<QTableView*>()->model()->rowCount(), 1);
    // The caption tells what the next click will show, not what is shown now.
    EXPECT_EQ(toggle->text(), QStringLiteral("Alle orders"));
    QTest::mouseClick(toggle, Qt::LeftButton);
    test::Driver::settle();
    EXPECT_EQ(f->findChild<QTableView*>()->model()->rowCount(), 2);
}

TEST_P(ProductFormTest, PlanningWeeksAreTypedInTheGridAndStoredInTheOrder)
{
    add(f_kbpx, {{"kb_cod", "DS 02 0200"}, {"kb_swtoms", "Paneel 2 toetsen"}});
    ui::FormWindow* f = ui::FormRegistry::instance().open(QStringLiteral("ordplan"));
    ASSERT_NE(f, nullptr);
    f->resize(1100, 500);
    test::Driver::activate(*f);
    auto* view = f->findChild<QTableView*>();
    ASSERT_TRUE(view);
    // Only the order from SetUp exists, and its description comes from the product added above.
    ASSERT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QStringLiteral("Paneel 2 toetsen"));
    // The promised week is shown only; the planning week and year take what is typed, 55 too.
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, 4)) & Qt::ItemIsEditable);
    // Column 6 is the planning week and column 7 its year; both are typed through the cell editor.
    for (const auto& [column, value] : {std::pair {6, "55"}, {7, "2026"}}) {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, column));
        test::Driver::settle();
        QTest::keyClick(view, Qt::Key_F2);
        // F2 opens the editor and gives it the focus, so the keys that follow go to it and not to
        // the view.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QString::fromLatin1(value));
        QTest::keyClick(editor, Qt::Key_Return);
        test::Driver::settle();
    }
    shot(*f, QStringLiteral("ordplan"));
    // The weeks are read from the table only after OK has been pressed.
    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    test::Driver::settle();
    const data::Record o = rows(f_ordpx, QStringLiteral("or_cod"), QStringLiteral("00000007"))[0];
    EXPECT_EQ(o[f_ordpx.or_actlevw], d("55"));
    EXPECT_EQ(o[f_ordpx.or_actlevj], d("2026"));
}

// The lookups by keys. F2 in the product form searches each column of the products (the code column puts
// the blanks of the code in by itself); "Gewijzigde bakjes" lists only the products whose bin was changed
// and shows the one chosen; F2 in the bin-item definitions
// searches them by description. The products of an article name each product once, a deleted one too.
TEST_P(ProductFormTest, TheLookupsFindProductsAndBinItemsByKeys)
{
    add(f_kbpx,
        {{"kb_cod", "AB CD 0001"}, {"kb_kltoms", "Bakkerij Peeters"}, {"kb_swtoms", "Paneel 2"}, {"kb_bak", "B12"}});
    add(f_kbpx,
        {{"kb_cod", "AB CE 0002"},
         {"kb_kltoms", "Aannemer Claes"},
         {"kb_swtoms", "Paneel 4"},
         {"kb_bak", "A07"},
         {"kb_updbak", true}});
    add(f_kbpx,
        {{"kb_cod", "XY ZZ 0003"},
         {"kb_kltoms", "Slagerij Maes"},
         {"kb_swtoms", "Paneel 6"},
         {"kb_bak", "C01"},
         {"kb_updbak", true}});
    // Reads the code from the record the lookup stands on, which shows where a search has led
    // before anything is chosen.
    auto current = [](controls::LookupForm& l) { return l.area()->value(QStringLiteral("kb_cod")).text(); };
    auto headers = [](controls::LookupForm& l) {
        QStringList out;
        auto* m = l.grid()->view()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->headerData(c, Qt::Horizontal).toString();
        return out;
    };
    ui::FormWindow* f = ui::FormRegistry::instance().open(QStringLiteral("eindfab"));
    ASSERT_NE(f, nullptr);
    f->resize(1280, 720);
    test::Driver::activate(*f);

    QStringList seen;
    {
        // The lookup is modal and holds up the key that opens it, so its steps are handed over
        // beforehand and run while it is open. The block ends the script before the next one is
        // set.
        test::ModalScript script([&](ui::FormWindow& m) {
            auto& l = dynamic_cast<controls::LookupForm&>(m);
            seen << m.name();
            EXPECT_EQ(headers(l), (QStringList {"Code", "Klantomschrijving", "Switchomschrijving", "Keyboard"}));
            l.grid()->setCurrentColumn(0);
            drive.type(l, QStringLiteral("abce"));
            // The blank after "CE" is already filled in, ready for the digits of the code.
            EXPECT_EQ(l.typeAhead().searchText, QStringLiteral("AB CE "));
            EXPECT_EQ(current(l), QStringLiteral("AB CE 0002"));
            // Each column is searched on its own content: "bak" finds Bakkerij Peeters among the
            // customer descriptions, and "c" further on finds bin C01.
            l.grid()->setCurrentColumn(1);
            drive.type(l, QStringLiteral("bak"));
            EXPECT_EQ(current(l), QStringLiteral("AB CD 0001"));
            l.grid()->setCurrentColumn(3);
            drive.type(l, QStringLiteral("c"));
            EXPECT_EQ(current(l), QStringLiteral("XY ZZ 0003"));
            l.grid()->setCurrentColumn(2);
            drive.type(l, QStringLiteral("paneel 4"));
            // Return chooses the current record, which the product form then shows.
            drive.key(l, Qt::Key_Return);
        });
        drive.key(*f, Qt::Key_F2);
    }
    EXPECT_EQ(seen, QStringList {QStringLiteral("serkb")});
    EXPECT_EQ(drive.text(*f, QStringLiteral("kb_cod")), QStringLiteral("AB CE 0002"));

    {
        test::ModalScript script([&](ui::FormWindow& m) {
            auto& l = dynamic_cast<controls::LookupForm&>(m);
            seen << m.name();
            EXPECT_EQ(headers(l), (QStringList {"Keyboard", "Bak", "Klantomschrijving", "Switchomschrijving"}));
            // AB CD 0001 has no change mark on its bin, so two of the three products remain.
            EXPECT_EQ(l.grid()->model()->rowCount(), 2) << "only the changed bins";
            l.grid()->setCurrentColumn(0);
            drive.type(l, QStringLiteral("xyzz"));
            EXPECT_EQ(current(l), QStringLiteral("XY ZZ 0003"));
            drive.key(l, Qt::Key_Return);
        });
        // The action is found by its caption. Were it missing, nothing would open, and the check
        // on the last lookup name below would fail.
        for (const auto& e : dynamic_cast<framework::DataForm&>(*f).actions().entries())
            if (e.caption == QStringLiteral("Gewijzigde bakjes"))
                e.run();
    }
    EXPECT_EQ(seen.last(), QStringLiteral("serkbbakmod"));
    EXPECT_EQ(drive.text(*f, QStringLiteral("kb_cod")), QStringLiteral("XY ZZ 0003"));

    add(f_defbak, {{"def_code", "000001"}, {"def_oms", "Veren"}});
    add(f_defbak, {{"def_code", "000002"}, {"def_oms", "Toetsen"}});
    ui::FormWindow* defs = ui::FormRegistry::instance().open(QStringLiteral("kbbakdef"));
    ASSERT_NE(defs, nullptr);
    test::Driver::activate(*defs);
    {
        test::ModalScript script([&](ui::FormWindow& m) {
            auto& l = dynamic_cast<controls::LookupForm&>(m);
            seen << m.name();
            EXPECT_EQ(headers(l), (QStringList {"Omschrijving", "Code"}));
            l.grid()->setCurrentColumn(0);
            drive.type(l, QStringLiteral("ver"));
            // The description finds the item, and the code confirms which record was reached.
            EXPECT_EQ(l.area()->value(QStringLiteral("def_code")).text(), QStringLiteral("000001"));
            drive.key(l, Qt::Key_Return);
        });
        drive.key(*defs, Qt::Key_F2);
    }
    EXPECT_EQ(seen.last(), QStringLiteral("serdefbak"));
    EXPECT_EQ(drive.text(*defs, QStringLiteral("def_oms")), QStringLiteral("Veren"));

    // An article used twice in one list and once in the list of a product since deleted.
    for (const auto& [product, line] :
         {std::pair {"AB CD 0001", "000020"}, {"AB CD 0001", "000040"}, {"QQ 00 0000", "000020"}})
        add(f_kbdpx, {{"kbd_cod", product}, {"kbd_det", line}, {"kbd_grc", "KRA"}, {"kbd_art", "TH-300"}});
    for (const auto& [article, products] :
         {std::pair {"KRATH-300", QStringList {"AB CD 0001", "QQ 00 0000"}}, {"KRATH-400", QStringList {}}}) {
        // KRATH-400 occurs in no list: the form still opens and stays empty.
        ui::FormWindow* list
            = ui::FormRegistry::instance().open(QStringLiteral("artkb"), {Value(QString::fromLatin1(article))});
        ASSERT_NE(list, nullptr);
        auto* shown = list->findChild<QListWidget*>(QStringLiteral("keyboards"));
        ASSERT_TRUE(shown);
        QStringList got;
        for (int i = 0; i < shown->count(); ++i)
            got << shown->item(i)->text();
        EXPECT_EQ(got, products) << article;
        // Closed by its own button, so that the next article opens a new form.
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        test::Driver::settle();
        EXPECT_FALSE(ui::FormRegistry::instance().isOpen(QStringLiteral("artkb")));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ProductFormTest, ::testing::ValuesIn(test::engines()));

} // namespace
