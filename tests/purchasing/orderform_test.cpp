// A purchase order typed by keys: the wanted week, the price of each quantity band, the start-up cost line,
// the total, the quantities on order as the order is saved and a line deleted, the order closed for editing
// once goods arrived, a receipt refused while another workstation edits the order, an undone delete that books
// nothing and a copy put on order, the purge from the order's menu, and a save that meets a held article or a
// failing write leaving the order, its lines and what is on order as they were.
#include "office.h"

#include "platform/data/faults.h"

#include "controls/browselookup.h"
#include "framework/dataform.h"
#include "framework/detailgrid.h"
#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "purchasing/module.h"
#include "purchasing/orderform.h"
#include "purchasing/rules.h"
#include "routines/numbering.h"
#include "routines/stock.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/numbering.h"
#include "schema/projects.h"
#include "schema/purchasing.h"
#include "schema/shell.h"
#include "schema/stock.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

class OrderEntry : public test::PurchasingOffice {
protected:
    void SetUp() override
    {
        PurchasingOffice::SetUp();
        add(nrpx, {{"nr_cod", "BST"}, {"nr_master", true}, {"nr_tekst", Value::memo(QStringLiteral("Franco werf"))}});
        add(ltpx, {{"lt_cod", "STD"}, {"lt_oms", "Standaard"}});
        add(users, {{"us_naam", "Jan Declercq"}, {"us_init", "JD"}});
        add(users, {{"us_naam", "An Peeters"}, {"us_init", "AP"}});
        add(lvpx,
            {{"lv_cod", "000001"},
             {"lv_nam", "Houthandel Peeters"},
             {"lv_mnt", "EUR"},
             {"lv_t", "N"},
             {"lv_typ", "STD"}});
        add(f_grpx, {{"gr_cod", "HOU"}, {"gr_oms", "Hout"}});
        add(f_arpx,
            {{"ar_grc", "HOU"},
             {"ar_cod", "STAF"},
             {"ar_omn", "Plaat per staffel"},
             {"ar_nve", "ST"},
             {"ar_ake", "ST"},
             {"ar_munt", "EUR"},
             {"ar_goed", true},
             {"ar_vanaf1", 1},
             {"ar_akp1", d("10")},
             {"ar_vanaf2", 10},
             {"ar_akp2", d("9")},
             {"ar_vanaf3", 50},
             {"ar_akp3", d("8")}});
        add(f_arpx,
            {{"ar_grc", "HOU"},
             {"ar_cod", "OPST"},
             {"ar_omn", "Gefreesde plaat"},
             {"ar_nve", "ST"},
             {"ar_ake", "ST"},
             {"ar_munt", "EUR"},
             {"ar_goed", true},
             {"ar_vanaf1", 1},
             {"ar_akp1", d("5")},
             {"ar_opstart", d("50")}});
    }
    // A new line of the article and quantity; the price it takes as the box shows it.
    QString orderLine(ui::FormWindow& f, const char* article, const char* quantity)
    {
        if (!text::trim(drive.text(f, QStringLiteral("bd_art"))).isEmpty())
            drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
        fill(f, "bd_grc", QStringLiteral("HOU"));
        fill(f, "bd_art", QString::fromLatin1(article));
        fill(f, "bd_aant", QString::fromLatin1(quantity));
        return drive.text(f, QStringLiteral("bd_prijs"));
    }
    Decimal onOrder(const char* code) const
    {
        return first(f_arpx, [&](const auto& t) {
            return t.col(f_arpx.ar_cod) == Value(QString::fromLatin1(code));
        })[f_arpx.ar_ilb];
    }
    std::vector<data::Record> lines() const
    {
        return rows(f_bsdpx, QStringLiteral("bd_nr"), QStringLiteral("00000001"));
    }
};

TEST_P(OrderEntry, AnOrderIsTypedPricedByBandAndBookedOnOrderAsItIsSaved)
{
    ui::FormWindow& f = open(QStringLiteral("bestel"));
    auto& form = dynamic_cast<framework::DataForm&>(f);
    drive.key(f, Qt::Key_F5);
    drive.key(f, Qt::Key_Return);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_EQ(form.record()[f_bshpx.bh_gevww], Decimal(11));
    EXPECT_EQ(form.record()[f_bshpx.bh_gevjj], Decimal(2026));
    // Made by the clerk at work, shown by name.
    EXPECT_EQ(drive.text(f, QStringLiteral("bh_opmaak")), QStringLiteral("Jan Declercq"));
    fill(f, "bh_lev", QStringLiteral("1"));
    EXPECT_EQ(text::trim(form.record()[f_bshpx.bh_levnaam]), QStringLiteral("Houthandel Peeters"));

    // The quantity bands from 1, 10 and 50, each at its edges.
    toPage(f, "detail");
    struct Band {
        const char* quantity;
        const char* price;
    } bands[] = {{"9", "10,0000"}, {"10", "9,0000"}, {"49,99", "9,0000"}, {"50", "8,0000"}};
    for (const Band& b : bands)
        EXPECT_EQ(orderLine(f, "STAF", b.quantity), QString::fromLatin1(b.price)) << b.quantity;
    // A start-up cost goes on a line of its own above the article's line.
    orderLine(f, "OPST", "3");
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);

    auto stored = lines();
    ASSERT_EQ(stored.size(), 6U);
    EXPECT_EQ(stored[4][f_bsdpx.bd_oms], QStringLiteral("Opstartkosten"));
    EXPECT_EQ(stored[4][f_bsdpx.bd_prijs], d("50"));
    EXPECT_TRUE(text::trim(stored[4][f_bsdpx.bd_art]).isEmpty());
    EXPECT_EQ(stored[5][f_bsdpx.bd_art], QStringLiteral("OPST"));
    EXPECT_EQ(stored[0][f_bsdpx.bd_gevww], Decimal(11));
    // On order: 9 + 10 + 49.99 + 50 of the staffel plate, 3 of the milled one.
    EXPECT_EQ(onOrder("STAF"), d("118.99"));
    EXPECT_EQ(onOrder("OPST"), d("3"));
    // 9 x 10 + 10 x 9 + 49.99 x 9 + 50 x 8 + 50 + 3 x 5 = 1094.91, in whole units.
    toPage(f, "totalen");
    auto* total = f.findChild<QLabel*>(QStringLiteral("totaal"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), QStringLiteral("1095"));

    // The line of 50 deleted: its quantity goes off order when the order is saved.
    drive.key(f, Qt::Key_F6);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    toPage(f, "detail");
    ui::Grid* grid = dynamic_cast<purchasing::OrderForm&>(f).lines().grid();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    grid->goTop();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid->view(), Qt::Key_Down);
    test::Driver::settle();
    ASSERT_EQ(drive.text(f, QStringLiteral("bd_aant")), QStringLiteral("50,000"));
    drive.expectMessage(QStringLiteral("Wilt u zeker deze detaillijn schrappen"), ui::AnswerYes);
    drive.key(f, Qt::Key_Delete, Qt::ControlModifier);
    drive.verifyMessages();
    drive.click(f, QStringLiteral("bd_oms"));
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_EQ(lines().size(), 5U);
    EXPECT_EQ(onOrder("STAF"), d("68.99"));

    // Goods arrived: the order can no longer be edited.
    ASSERT_EQ(
        purchasing::bookReceipt(*session, {QStringLiteral("00000001"), stored[0][f_bsdpx.bd_det], d("9"), false, {}}),
        purchasing::ReceiptResult::booked);
    form.refreshControls();
    drive.expectMessage(
        QStringLiteral("Er werd reeds afgeboekt op deze bestelbon. U kunt deze bon niet meer wijzigen !"));
    drive.key(f, Qt::Key_F6);
    drive.verifyMessages();
    EXPECT_EQ(f.state(), ui::FormState::Browse);
}

TEST_P(OrderEntry, ASaveKeepsWhatTheFormDoesNotShowAndADeleteTakesTheLinesAlong)
{
    add(f_bshpx,
        {{"bh_nr", "00000001"}, {"bh_lev", "000001"}, {"bh_levnaam", "Houthandel Peeters"}, {"bh_munt", "EUR"}});
    add(f_bsdpx,
        {{"bd_nr", "00000001"},
         {"bd_det", "000020"},
         {"bd_grc", "HOU"},
         {"bd_art", "STAF"},
         {"bd_aant", d("10")},
         {"bd_gelev", d("4")},
         {"bd_prijs", d("9")},
         {"bd_ordernr", "00000050"},
         {"bd_orderdet", "000040"},
         {"bd_keyb", "KB1"},
         {"bd_levorder", "LV-1"},
         {"bd_comment", "Dringend"},
         {"bd_bevww", 12},
         {"bd_bevjj", 2026},
         {"bd_afbdat", QDate(2026, 3, 3)},
         {"bd_levdat", QDate(2026, 3, 2)}});
    add(f_bsdpx,
        {{"bd_nr", "00000001"},
         {"bd_det", "000040"},
         {"bd_oms", "Transport"},
         {"bd_aant", d("1")},
         {"bd_prijs", d("35")}});
    auto& a = session->open(f_arpx, QStringLiteral("_a"));
    for (a.goTop(); !a.eof(); a.skip())
        if (text::trim(a[f_arpx.ar_cod]) == QLatin1String("STAF"))
            a.set(f_arpx.ar_ilb, Decimal(6));
    session->close(QStringLiteral("_a"));

    ui::FormWindow& f = open(QStringLiteral("bestel"), {Value(QStringLiteral("00000001"))});
    drive.key(f, Qt::Key_F6);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    toPage(f, "detail");
    ui::Grid* grid = dynamic_cast<purchasing::OrderForm&>(f).lines().grid();
    grid->setFocus();
    grid->goTop();
    QTest::keyClick(grid->view(), Qt::Key_Down);
    test::Driver::settle();
    // The transport line has no article: a new quantity keeps its price.
    fill(f, "bd_aant", QStringLiteral("2"));
    EXPECT_EQ(drive.text(f, QStringLiteral("bd_prijs")), QStringLiteral("35,0000"));
    drive.click(f, QStringLiteral("bd_oms"));
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    const auto stored = lines();
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(stored[0][f_bsdpx.bd_orderdet], QStringLiteral("000040"));
    EXPECT_EQ(stored[0][f_bsdpx.bd_keyb], QStringLiteral("KB1"));
    EXPECT_EQ(stored[0][f_bsdpx.bd_levorder], QStringLiteral("LV-1"));
    EXPECT_EQ(stored[0][f_bsdpx.bd_comment], QStringLiteral("Dringend"));
    EXPECT_EQ(stored[0][f_bsdpx.bd_bevww], Decimal(12));
    EXPECT_EQ(stored[0][f_bsdpx.bd_afbdat], QDate(2026, 3, 3));
    EXPECT_EQ(stored[0][f_bsdpx.bd_gelev], d("4"));
    EXPECT_EQ(stored[1][f_bsdpx.bd_aant], d("2"));
    EXPECT_EQ(stored[1][f_bsdpx.bd_prijs], d("35"));
    EXPECT_EQ(onOrder("STAF"), d("6"));

    // Deleted: the open 6 go off order and the lines go with the header.
    drive.expectMessage(QStringLiteral("Wilt u zeker dit record schrappen"), ui::AnswerYes);
    drive.key(f, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(rows(f_bshpx, QStringLiteral("bh_nr"), QStringLiteral("00000001")).empty());
    EXPECT_EQ(onOrder("STAF"), d("0"));
}

TEST_P(OrderEntry, AReceiptWaitsWhileAnotherWorkstationEditsTheOrder)
{
    add(f_bshpx, {{"bh_nr", "00000001"}, {"bh_lev", "000001"}, {"bh_levnaam", "Houthandel Peeters"}});
    add(f_bsdpx,
        {{"bd_nr", "00000001"}, {"bd_det", "000020"}, {"bd_grc", "HOU"}, {"bd_art", "STAF"}, {"bd_aant", d("10")}});
    // The other workstation holds the order in editing.
    auto otherDb = openAgain();
    data::DataSession other(otherDb);
    auto& held = other.open(f_bshpx, QStringLiteral("bestel"));
    held.setOrder(f_bshpx.bhnr);
    ASSERT_TRUE(held.seek(QStringLiteral("00000001"), true));
    ASSERT_TRUE(held.tryLock());

    ui::FormWindow& screen = open(QStringLiteral("afboek"), {Value(QStringLiteral("00000001"))});
    int attempts = 0;
    test::ModalScript dialog([&](ui::FormWindow& f) {
        drive.type(f, QStringLiteral("4"));
        drive.expectMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
        drive.key(f, Qt::Key_Return);
        drive.verifyMessages();
        ++attempts;
        // The dialog stays open; once the order is free the same OK books it.
        EXPECT_TRUE(f.isVisible());
        held.unlock();
        drive.key(f, Qt::Key_Return);
    });
    auto* grid = screen.findChild<ui::Grid*>(QStringLiteral("lijnen"));
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    drive.key(screen, Qt::Key_Return);
    EXPECT_EQ(attempts, 1);
    const auto line = rows(f_bsdpx, QStringLiteral("bd_nr"), QStringLiteral("00000001"));
    ASSERT_EQ(line.size(), 1U);
    EXPECT_EQ(line[0][f_bsdpx.bd_gelev], d("4"));
    EXPECT_EQ(rows(f_bvpx, QStringLiteral("bv_dok"), QStringLiteral("AB")).size(), 1U);
}

// F2 on the order number opens the order lookup; Ctrl+F2 the filter first, whose criteria narrow the lookup.
TEST_P(OrderEntry, TheOrderNumberLooksUpOrdersAndFiltersThemFirstOnCtrlF2)
{
    add(lvpx, {{"lv_cod", "000002"}, {"lv_nam", "Beslag Claes"}, {"lv_typ", "STD"}});
    add(f_bshpx, {{"bh_nr", "00000001"}, {"bh_lev", "000001"}, {"bh_levnaam", "Houthandel Peeters"}});
    add(f_bshpx, {{"bh_nr", "00000002"}, {"bh_lev", "000002"}, {"bh_levnaam", "Beslag Claes"}});
    add(f_bshpx, {{"bh_nr", "00000003"}, {"bh_lev", "000001"}, {"bh_levnaam", "Houthandel Peeters"}});
    const auto listed = [](ui::FormWindow& l) {
        QStringList out;
        if (auto* lookup = dynamic_cast<controls::BrowseLookup*>(&l))
            for (const QString& r : lookup->grid()->visibleTexts())
                out << r.section(QStringLiteral(" | "), 0, 0).trimmed();
        return out;
    };
    struct Case {
        Qt::KeyboardModifiers mods;
        const char* filter; // typed into "Begint met ..." of "Naam Lev"; null: no filter form is expected
        const char* chosen;
        QStringList listed;
        QStringList forms;
    } cases[] = {
        {Qt::NoModifier, nullptr, "00000002", {"00000001", "00000002", "00000003"}, {"opzbst"}},
        {Qt::ControlModifier, "hout", "00000003", {"00000001", "00000003"}, {"filtbs", "opzbst"}},
    };
    for (const Case& c : cases) {
        // The number of a new order is typed: the lookup finds an existing one, which the form then edits.
        ui::FormWindow& f = open(QStringLiteral("bestel"));
        drive.key(f, Qt::Key_F5);
        ASSERT_EQ(f.state(), ui::FormState::NewKey);
        QStringList shown;
        test::ModalScript steps([&](ui::FormWindow& l) {
            if (l.name() == QLatin1String("filtbs")) {
                drive.type(l, QString::fromLatin1(c.filter));
                drive.key(l, Qt::Key_Return);
                return;
            }
            shown = listed(l);
            drive.type(l, QString::fromLatin1(c.chosen));
            drive.key(l, Qt::Key_Return);
        });
        drive.key(f, Qt::Key_F2, c.mods);
        EXPECT_EQ(steps.seen, c.forms) << c.chosen;
        EXPECT_EQ(shown, c.listed) << c.chosen;
        EXPECT_EQ(text::trim(dynamic_cast<framework::DataForm&>(f).record()[f_bshpx.bh_nr]),
                  QString::fromLatin1(c.chosen));
        delete &f;
    }
}

// The receipt dialog as the clerk meets it: the focus in "Geleverd" with its text selected, so that what is
// typed replaces the 0; the currency by its name; and a line that went or closed elsewhere while the dialog was
// open refused with a word, the dialog staying and nothing booked.
TEST_P(OrderEntry, TheReceiptDialogTakesWhatIsTypedAndRefusesALineThatWentMeanwhile)
{
    add(mntpx, {{"mt_cod", "000001"}, {"mt_munt", "EUR"}});
    add(f_bshpx,
        {{"bh_nr", "00000001"}, {"bh_lev", "000001"}, {"bh_levnaam", "Houthandel Peeters"}, {"bh_munt", "000001"}});
    for (const char* det : {"000020", "000040", "000060"})
        add(f_bsdpx,
            {{"bd_nr", "00000001"}, {"bd_det", det}, {"bd_grc", "HOU"}, {"bd_art", "STAF"}, {"bd_aant", d("10")}});
    const auto receive = [&](int row, const std::function<void(ui::FormWindow&)>& steps) {
        ui::FormWindow& screen = open(QStringLiteral("afboek"), {Value(QStringLiteral("00000001"))});
        test::ModalScript dialog(steps);
        auto* grid = screen.findChild<ui::Grid*>(QStringLiteral("lijnen"));
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        for (int i = 0; i < row; ++i)
            QTest::keyClick(grid->view(), Qt::Key_Down);
        drive.key(screen, Qt::Key_Return);
        EXPECT_EQ(dialog.seen, QStringList({QStringLiteral("afbart")}));
        delete &screen;
    };
    const auto line = [this](const char* det) {
        return first(f_bsdpx, [&](const auto& t) { return t.col(f_bsdpx.bd_det) == Value(QString::fromLatin1(det)); });
    };

    receive(0, [&](ui::FormWindow& f) {
        EXPECT_EQ(drive.focused(f), QStringLiteral("geleverd"));
        EXPECT_EQ(text::trim(drive.text(f, QStringLiteral("munt"))), QStringLiteral("EUR"));
        // Keys only: no selection made by the test.
        test::Driver::settle();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        drive.key(f, Qt::Key_Return);
    });
    EXPECT_EQ(line("000020")[f_bsdpx.bd_gelev], d("5"));
    ASSERT_EQ(rows(f_bvpx, QStringLiteral("bv_dok"), QStringLiteral("AB")).size(), 1U);

    // Meanwhile the second line is closed, then the third removed, by another user.
    struct Meanwhile {
        const char* det;
        bool remove;
    } cases[] = {{"000040", false}, {"000060", true}};
    for (const Meanwhile& c : cases) {
        receive(1, [&](ui::FormWindow& f) {
            auto& other = session->open(f_bsdpx, QStringLiteral("_other"));
            for (other.goTop(); !other.eof(); other.skip())
                if (other[f_bsdpx.bd_det] == QString::fromLatin1(c.det)) {
                    if (c.remove)
                        other.remove();
                    else
                        other.set(f_bsdpx.bd_annul, true);
                    break;
                }
            session->close(QStringLiteral("_other"));
            drive.type(f, QStringLiteral("3"));
            drive.expectMessage(QStringLiteral("Dit record werd reeds door een andere gebruiker geschrapt"));
            drive.key(f, Qt::Key_Return);
            drive.verifyMessages();
            EXPECT_TRUE(f.isVisible()) << c.det;
            drive.key(f, Qt::Key_Escape);
        });
        EXPECT_EQ(rows(f_bvpx, QStringLiteral("bv_dok"), QStringLiteral("AB")).size(), 1U) << c.det;
    }
    EXPECT_EQ(line("000040")[f_bsdpx.bd_gelev], d("0"));
}

// A manual receipt asks its project, and the movement carries it.
TEST_P(OrderEntry, AManualReceiptIsBookedForTheProjectTyped)
{
    add(f_pjhpx, {{"ph_nr", "00000009"}, {"ph_oms", "Keuken Janssens"}});
    test::ModalScript dialog([&](ui::FormWindow& f) {
        EXPECT_EQ(text::trim(drive.text(f, QStringLiteral("oms"))), QStringLiteral("Plaat per staffel"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2,5"));
        drive.click(f, QStringLiteral("project"));
        drive.type(f, QStringLiteral("9"));
        drive.key(f, Qt::Key_Tab);
        EXPECT_EQ(text::trim(drive.text(f, QStringLiteral("ph_oms"))), QStringLiteral("Keuken Janssens"));
        drive.key(f, Qt::Key_Return);
    });
    ui::FormRegistry::instance().openModal(QStringLiteral("afbart"),
                                           {Value(QStringLiteral("000001")), Value(QStringLiteral("HOU")),
                                            Value(QStringLiteral("STAF")), Value(purchasing::manualDocument), Value()});
    EXPECT_EQ(dialog.seen, QStringList({QStringLiteral("afbart")}));
    const auto moved = rows(f_bvpx, QStringLiteral("bv_dok"), QStringLiteral("AB"));
    ASSERT_EQ(moved.size(), 1U);
    EXPECT_EQ(moved[0][f_bvpx.bv_aant], d("2.5"));
    EXPECT_EQ(moved[0][f_bvpx.bv_nrd], purchasing::manualDocument);
    EXPECT_EQ(moved[0][f_bvpx.bv_pj], QStringLiteral("00000009"));
}

// "Uitzuiveren" from the order's menu: the purge proposes today less 60 days and deletes the orders created
// by then of which nothing is open, with their lines.
TEST_P(OrderEntry, ThePurgeFromTheOrdersMenuDeletesOldOrdersOfWhichNothingIsOpen)
{
    add(f_bshpx, {{"bh_nr", "00000001"}, {"bh_lev", "000001"}, {"bh_datc", QDate(2026, 1, 2)}}); // 61 days ago
    add(f_bsdpx,
        {{"bd_nr", "00000001"}, {"bd_det", "000020"}, {"bd_aant", d("5")}, {"bd_gelev", d("5")}, {"bd_annul", true}});
    add(f_bshpx, {{"bh_nr", "00000002"}, {"bh_lev", "000001"}, {"bh_datc", QDate(2026, 1, 4)}}); // 59 days ago
    ui::FormWindow& f = open(QStringLiteral("bestel"), {Value(QStringLiteral("00000002"))});
    test::ModalScript purge([&](ui::FormWindow& p) {
        EXPECT_EQ(drive.text(p, QStringLiteral("datum")), QStringLiteral("03/01/26"));
        press(p, QStringLiteral("OK"));
    });
    action(f, QStringLiteral("Uitzuiveren"));
    test::Driver::settle();
    EXPECT_EQ(purge.seen, QStringList({QStringLiteral("cleanbst")}));
    EXPECT_TRUE(rows(f_bshpx, QStringLiteral("bh_nr"), QStringLiteral("00000001")).empty());
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(rows(f_bshpx, QStringLiteral("bh_nr"), QStringLiteral("00000002")).size(), 1U);
}

// An order of ten staffel plates on order, opened and put in edit, its first line's quantity typed anew.
class StoredOrder : public OrderEntry {
protected:
    void SetUp() override
    {
        OrderEntry::SetUp();
        add(f_bshpx, {{"bh_nr", "00000001"}, {"bh_lev", "000001"}, {"bh_munt", "EUR"}});
        add(f_bsdpx,
            {{"bd_nr", "00000001"},
             {"bd_det", "000020"},
             {"bd_grc", "HOU"},
             {"bd_art", "STAF"},
             {"bd_aant", d("10")},
             {"bd_prijs", d("9")}});
        auto& a = session->open(f_arpx, QStringLiteral("_a"));
        for (a.goTop(); !a.eof(); a.skip())
            if (text::trim(a[f_arpx.ar_cod]) == QLatin1String("STAF"))
                a.set(f_arpx.ar_ilb, Decimal(10));
        session->close(QStringLiteral("_a"));
    }
    ui::FormWindow& editQuantity(const char* quantity)
    {
        ui::FormWindow& f = open(QStringLiteral("bestel"), {Value(QStringLiteral("00000001"))});
        drive.key(f, Qt::Key_F6);
        EXPECT_EQ(f.state(), ui::FormState::Edit);
        toPage(f, "detail");
        fill(f, "bd_aant", QString::fromLatin1(quantity));
        return f;
    }
    QString snapshot() const { return test::snapshot(*db, {&f_bshpx, &f_bsdpx, &f_arpx}); }
};

TEST_P(StoredOrder, ASaveWhoseArticleStaysHeldWritesNothingAndTheSameSaveGoesThroughOnceFree)
{
    ui::FormWindow& f = editQuantity("10");
    // The line's row is painted anew as it is typed, before the order is saved.
    QTableView* view = dynamic_cast<purchasing::OrderForm&>(f).lines().grid()->view();
    QSignalSpy repainted(view->model(), &QAbstractItemModel::dataChanged);
    fill(f, "bd_aant", QStringLiteral("14"));
    EXPECT_GE(repainted.count(), 1);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QStringLiteral("14,000"));
    data::DataSession other(openAgain());
    auto held = routines::lockArticles(other, {QStringLiteral("HOUSTAF")});
    ASSERT_TRUE(held && held->size() == 1);
    drive.expectMessage(QStringLiteral("Artikel HOUSTAF in gebruik, Opnieuw proberen ?"), ui::AnswerNo);
    drive.expectMessage(QStringLiteral("Artikel in gebruik"));
    drive.key(f, Qt::Key_PageDown);
    drive.verifyMessages();
    EXPECT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_EQ(lines().at(0)[f_bsdpx.bd_aant], d("10"));
    EXPECT_EQ(onOrder("STAF"), d("10"));

    held.reset();
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_EQ(lines().at(0)[f_bsdpx.bd_aant], d("14"));
    EXPECT_EQ(onOrder("STAF"), d("14"));
}

// A save that changes nothing that books (the same quantity typed again) waits for no article another
// workstation holds.
TEST_P(StoredOrder, ASaveThatBooksNothingDoesNotWaitForAHeldArticle)
{
    ui::FormWindow& f = editQuantity("10");
    data::DataSession other(openAgain());
    auto held = routines::lockArticles(other, {QStringLiteral("HOUSTAF")});
    ASSERT_TRUE(held && held->size() == 1);
    drive.key(f, Qt::Key_PageDown);
    drive.verifyMessages();
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_EQ(lines().at(0)[f_bsdpx.bd_aant], d("10"));
    EXPECT_EQ(onOrder("STAF"), d("10"));
}

// A line deleted and the edit undone takes nothing off order and shows again; a copy of the order puts its
// lines on order, and the form stays on the order copied.
TEST_P(StoredOrder, AnUndoneDeleteBooksNothingAndACopyPutsItsLinesOnOrder)
{
    ui::FormWindow& f = open(QStringLiteral("bestel"), {Value(QStringLiteral("00000001"))});
    drive.key(f, Qt::Key_F6);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    toPage(f, "detail");
    drive.expectMessage(QStringLiteral("Wilt u zeker deze detaillijn schrappen"), ui::AnswerYes);
    drive.key(f, Qt::Key_Delete, Qt::ControlModifier);
    drive.expectMessage(QStringLiteral("wenst u zeker wijzigingen ongedaan te maken ?"), ui::AnswerYes);
    drive.key(f, Qt::Key_Escape);
    drive.verifyMessages();
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_EQ(drive.text(f, QStringLiteral("bd_aant")), QStringLiteral("10,000"));
    EXPECT_EQ(lines().size(), 1U);
    EXPECT_EQ(onOrder("STAF"), d("10"));

    drive.expectMessage(QStringLiteral("Wenst u zeker deze bestelling te copieren"), ui::AnswerYes);
    action(f, QStringLiteral("Copieren"));
    drive.verifyMessages();
    EXPECT_EQ(text::trim(dynamic_cast<framework::DataForm&>(f).record()[f_bshpx.bh_nr]), QStringLiteral("00000001"));
    const auto orders = rows(f_bshpx, QStringLiteral("bh_lev"), QStringLiteral("000001"));
    ASSERT_EQ(orders.size(), 2U);
    const QString copy = text::trim(orders[0][f_bshpx.bh_nr]) == QLatin1String("00000001") ? orders[1][f_bshpx.bh_nr]
                                                                                           : orders[0][f_bshpx.bh_nr];
    const auto copied = rows(f_bsdpx, QStringLiteral("bd_nr"), text::trim(copy));
    ASSERT_EQ(copied.size(), 1U);
    EXPECT_EQ(copied[0][f_bsdpx.bd_aant], d("10"));
    EXPECT_EQ(onOrder("STAF"), d("20"));
}

// Each write of the save fails in turn: the header, the lines and the quantity on order stay wholly as they
// were, the form keeps what was typed, and once the writes succeed the order is stored and booked once.
TEST_P(StoredOrder, EachFailingWriteOfASaveLeavesTheOrderAndWhatIsOnOrderWhollyBefore)
{
    test::installFaults(*db, {&f_bshpx, &f_bsdpx, &f_arpx});
    bool saved = false;
    int failed = 0;
    for (int n = 1; n < 30 && !saved; ++n) {
        ui::FormWindow& f = editQuantity("6");
        const QString before = snapshot();
        test::failWrite(*db, n);
        drive.expectMessage(QString()); // the failed write, in whatever words
        drive.key(f, Qt::Key_PageDown);
        test::failWrite(*db, -1);
        saved = f.state() == ui::FormState::Browse;
        EXPECT_EQ(drive.dropExpected(), saved ? 1 : 0) << "write " << n;
        if (!saved) {
            ++failed;
            EXPECT_EQ(snapshot(), before) << "write " << n;
            EXPECT_EQ(drive.text(f, QStringLiteral("bd_aant")), QStringLiteral("6,000")) << "write " << n;
            dynamic_cast<framework::DataForm&>(f).nvundo(false);
        }
        drive.key(f, Qt::Key_Escape);
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(saved);
    EXPECT_GE(failed, 3) << "the old line, the new line and the quantity on order";
    EXPECT_EQ(lines().at(0)[f_bsdpx.bd_aant], d("6"));
    EXPECT_EQ(onOrder("STAF"), d("6"));
}

INSTANTIATE_TEST_SUITE_P(Engines, StoredOrder, ::testing::ValuesIn(test::engines()));

INSTANTIATE_TEST_SUITE_P(Engines, OrderEntry, ::testing::ValuesIn(test::engines()));

} // namespace
