// The purchasing road by keys, as the clerk walks it: the proposal is made from minimum stock and two customer
// orders are added to it; it becomes one purchase order per supplier; one order is approved, printed and
// mailed; goods arrive in two partial receipts. Stock, the quantities on order and open, the delivered list
// and the purchase history are compared with figures worked out by hand.
#include "office.h"

#include "orders/module.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "printing/listprint.h"
#include "purchasing/rules.h"
#include "schema/articles.h"
#include "schema/numbering.h"
#include "schema/orders.h"
#include "schema/purchasing.h"
#include "schema/stock.h"
#include "schema/suppliers.h"
#include "session/app.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonObject>
#include <QTableView>
#include <QTest>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

class PurchasingRoad : public test::PurchasingOffice {
protected:
    void SetUp() override
    {
        PurchasingOffice::SetUp();
        orders::registerForms(); // the customer orders, whose action adds them to the proposal
        add(nrpx,
            {{"nr_cod", "BST"},
             {"nr_master", true},
             {"nr_emailsubject", "Onze bestelling"},
             {"nr_emailbody", Value::memo(QStringLiteral("In bijlage onze bestelling."))}});
        add(lvpx,
            {{"lv_cod", "000001"},
             {"lv_nam", "Houthandel Peeters"},
             {"lv_mnt", "EUR"},
             {"lv_t", "N"},
             {"lv_email", "verkoop@peeters.be"}});
        add(lvpx, {{"lv_cod", "000002"}, {"lv_nam", "Beslag Claes"}, {"lv_mnt", "EUR"}, {"lv_t", "N"}});
        add(f_grpx, {{"gr_cod", "HOU"}, {"gr_oms", "Hout en beslag"}});
        // Minimum 10, maximum 25, book stock 4, on order 3, reserved 2: free 5, so 20 to order at 2.50.
        add(f_arpx,
            {{"ar_grc", "HOU"},
             {"ar_cod", "PLAAT"},
             {"ar_omn", "Multiplex plaat"},
             {"ar_nve", "ST"},
             {"ar_munt", "EUR"},
             {"ar_voorraad", true},
             {"ar_lev", "000001"},
             {"ar_min", 10},
             {"ar_max", 25},
             {"ar_vor", 4},
             {"ar_ilb", 3},
             {"ar_ibo", 2},
             {"ar_actvr", d("4")},
             {"ar_akpvv", d("2.5")}});
        // Ordered for customer orders only: 1.20 a piece, 1.00 from 100.
        add(f_arpx,
            {{"ar_grc", "HOU"},
             {"ar_cod", "SCHARNIER"},
             {"ar_omn", "Scharnier 35 mm"},
             {"ar_nve", "ST"},
             {"ar_ake", "ST"},
             {"ar_munt", "EUR"},
             {"ar_lev", "000001"},
             {"ar_vanaf1", 1},
             {"ar_akp1", d("1.2")},
             {"ar_vanaf2", 100},
             {"ar_akp2", d("1")}});
        add(f_arpx,
            {{"ar_grc", "HOU"},
             {"ar_cod", "GREEP"},
             {"ar_omn", "Greep inox"},
             {"ar_nve", "ST"},
             {"ar_ake", "ST"},
             {"ar_munt", "EUR"},
             {"ar_lev", "000002"},
             {"ar_vanaf1", 1},
             {"ar_akp1", d("4")}});
        // A cupboard ordered 5 times, 2 delivered: 3 x 8 hinges and 3 x 2 handles; a second one 10 times:
        // 10 x 10 hinges.
        add(f_ordpx, {{"or_cod", "00000050"}, {"or_besteld", 5}, {"or_geleverd", 2}, {"or_keyboard", "KAST"}});
        add(f_orddpx,
            {{"ord_code", "00000050"},
             {"ord_det", "000020"},
             {"ord_grc", "HOU"},
             {"ord_art", "SCHARNIER"},
             {"ord_aant", 8}});
        add(f_orddpx,
            {{"ord_code", "00000050"},
             {"ord_det", "000040"},
             {"ord_grc", "HOU"},
             {"ord_art", "GREEP"},
             {"ord_aant", 2}});
        add(f_ordpx, {{"or_cod", "00000051"}, {"or_besteld", 10}, {"or_keyboard", "KAST"}});
        add(f_orddpx,
            {{"ord_code", "00000051"},
             {"ord_det", "000020"},
             {"ord_grc", "HOU"},
             {"ord_art", "SCHARNIER"},
             {"ord_aant", 10}});
    }
    data::Record article(const char* code) const
    {
        return first(f_arpx, [&](const auto& t) { return t.col(f_arpx.ar_cod) == Value(QString::fromLatin1(code)); });
    }
    std::vector<data::Record> orderLines(const char* number) const
    {
        return rows(f_bsdpx, QStringLiteral("bd_nr"), QString::fromLatin1(number));
    }
    // A receipt typed into the receipt dialog, on the row of the receipt list of the order.
    void receive(const char* number, int row, const char* quantity)
    {
        ui::FormWindow& screen = open(QStringLiteral("afboek"), {Value(QString::fromLatin1(number))});
        test::ModalScript dialog([&](ui::FormWindow& f) {
            drive.type(f, QString::fromLatin1(quantity));
            drive.key(f, Qt::Key_Return);
        });
        auto* grid = screen.findChild<ui::Grid*>(QStringLiteral("lijnen"));
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        for (int i = 0; i < row; ++i)
            QTest::keyClick(grid->view(), Qt::Key_Down);
        drive.key(screen, Qt::Key_Return);
        EXPECT_EQ(dialog.seen, QStringList({QStringLiteral("afbart")}));
        delete &screen;
    }
    // The rows a grid of the screen shows.
    QStringList shown(ui::FormWindow& f, const char* grid)
    {
        auto* g = f.findChild<ui::Grid*>(QString::fromLatin1(grid));
        EXPECT_NE(g, nullptr) << grid;
        return g ? g->visibleTexts() : QStringList();
    }
};

TEST_P(PurchasingRoad, AProposalBecomesOrdersThatAreApprovedPrintedMailedAndReceived)
{
    // The proposal from minimum stock, for every supplier: Enter presses OK.
    ui::FormWindow& make = open(QStringLiteral("bstvst"));
    drive.key(make, Qt::Key_Return);
    test::Driver::settle();
    ASSERT_EQ(count(f_bvsdpx), 1);
    // The two customer orders join it from their form's action menu.
    for (const char* order : {"00000050", "00000051"}) {
        ui::FormWindow& customerOrder = open(QStringLiteral("order"), {Value(QString::fromLatin1(order))});
        drive.expectMessage(QStringLiteral("Wenst u een bestelvoorstel aan te maken uit dit order ?"), ui::AnswerYes);
        action(customerOrder, QStringLiteral("Toevoegen bij bestelvoorstel"));
        drive.verifyMessages();
        delete &customerOrder;
    }
    ASSERT_EQ(count(f_bvsdpx), 4);

    // The proposal becomes one order per supplier, wanted in week 11.
    ui::FormWindow& proposal = open(QStringLiteral("bstvsupd"));
    EXPECT_EQ(shown(proposal, "leveranciers").size(), 2);
    drive.expectMessage(QStringLiteral("Wenst u zeker bestellingen aan te maken uit dit voorstel ?"), ui::AnswerYes);
    press(proposal, QStringLiteral("Bestelling"));
    drive.verifyMessages();
    EXPECT_EQ(count(f_bvsdpx), 0);
    const auto first = orderLines("00000001");
    ASSERT_EQ(first.size(), 3U);
    EXPECT_EQ(first[0][f_bsdpx.bd_aant], d("20"));
    EXPECT_EQ(first[0][f_bsdpx.bd_prijs], d("2.5"));
    EXPECT_EQ(first[1][f_bsdpx.bd_aant], d("24")); // 8 x (5 - 2)
    EXPECT_EQ(first[1][f_bsdpx.bd_prijs], d("1.2"));
    EXPECT_EQ(first[1][f_bsdpx.bd_ordernr], QStringLiteral("00000050"));
    EXPECT_EQ(first[2][f_bsdpx.bd_aant], d("100")); // 10 x 10, at the band from 100
    EXPECT_EQ(first[2][f_bsdpx.bd_prijs], d("1"));
    const auto second = orderLines("00000002");
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(second[0][f_bsdpx.bd_aant], d("6")); // 2 x 3
    EXPECT_EQ(rows(f_bshpx, QStringLiteral("bh_nr"), QStringLiteral("00000002"))[0][f_bshpx.bh_gevww], Decimal(11));
    EXPECT_EQ(article("PLAAT")[f_arpx.ar_ilb], d("23")); // 3 + 20
    EXPECT_EQ(article("SCHARNIER")[f_arpx.ar_ilb], d("124"));
    EXPECT_EQ(article("GREEP")[f_arpx.ar_ilb], d("6"));

    // The first order approved and printed with the open orders; the second, not approved, stays behind.
    ui::FormWindow& approval = open(QStringLiteral("bstkeur"));
    auto* grid = approval.findChild<ui::Grid*>(QStringLiteral("bestellingen"));
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    grid->setCurrentColumn(4);
    QTest::keyClick(grid->view(), Qt::Key_Space);
    test::Driver::settle();
    press(approval, QStringLiteral("Afdrukken"));
    ui::FormWindow* print = ui::FormRegistry::instance().find(QStringLiteral("prtbst"));
    ASSERT_NE(print, nullptr);
    test::Driver::activate(*print);
    press(*print, QStringLiteral("Printer"));
    press(*print, QStringLiteral("Ok"));
    ASSERT_EQ(printer->jobs.size(), 1);
    // 20 x 2.50 + 24 x 1.20 + 100 x 1.00 = 178.80
    const QString printed = test::pdfText(printer->jobs[0]);
    EXPECT_TRUE(printed.contains(QStringLiteral("Houthandel Peeters")));
    EXPECT_TRUE(printed.contains(QStringLiteral("178,80"))) << printed.toStdString();
    EXPECT_EQ(rows(f_bshpx, QStringLiteral("bh_nr"), QStringLiteral("00000001"))[0][f_bshpx.bh_afdruk],
              QStringLiteral("*"));
    EXPECT_TRUE(
        text::trim(rows(f_bshpx, QStringLiteral("bh_nr"), QStringLiteral("00000002"))[0][f_bshpx.bh_afdruk]).isEmpty());
    delete &approval;
    if (ui::FormWindow* still = ui::FormRegistry::instance().find(QStringLiteral("prtbst")))
        delete still;

    // And mailed to the supplier.
    ui::FormWindow& mail = open(QStringLiteral("prtbst"), {Value(QStringLiteral("00000001"))});
    press(mail, QStringLiteral("E-mail"));
    press(mail, QStringLiteral("Ok"));
    const auto sent = mails();
    ASSERT_EQ(sent.size(), 1U) << server.log().toStdString();
    EXPECT_EQ(sent[0][QStringLiteral("to")].toString(), QStringLiteral("verkoop@peeters.be"));
    EXPECT_TRUE(attachmentText(sent[0]).contains(QStringLiteral("Scharnier 35 mm")));
    if (ui::FormWindow* still = ui::FormRegistry::instance().find(QStringLiteral("prtbst")))
        delete still;

    // Two partial receipts: 12.5 plates and 10 hinges of the 24.
    receive("00000001", 0, "12,5");
    receive("00000001", 1, "10");
    EXPECT_EQ(article("PLAAT")[f_arpx.ar_actvr], d("16.5")); // 4 + 12.5
    EXPECT_EQ(article("SCHARNIER")[f_arpx.ar_actvr], d("10"));
    EXPECT_EQ(article("PLAAT")[f_arpx.ar_vor], d("4"));
    EXPECT_EQ(article("PLAAT")[f_arpx.ar_ilb], d("23"));
    EXPECT_EQ(article("SCHARNIER")[f_arpx.ar_ilb], d("124"));
    const auto received = orderLines("00000001");
    EXPECT_EQ(received[0][f_bsdpx.bd_gelev], d("12.5"));
    EXPECT_EQ(received[1][f_bsdpx.bd_gelev], d("10"));
    EXPECT_FALSE(received[0][f_bsdpx.bd_annul]);
    EXPECT_EQ(rows(f_bvpx, QStringLiteral("bv_dok"), QStringLiteral("AB")).size(), 2U);

    // The open quantities on the consultation: 7.5 plates, 14 and 100 hinges, 6 handles.
    ui::FormWindow& consultation = open(QStringLiteral("bestcon"));
    const QStringList openLines = shown(consultation, "lijnen");
    ASSERT_EQ(openLines.size(), 4) << openLines.join(u'\n').toStdString();
    EXPECT_TRUE(openLines[0].endsWith(QStringLiteral("7,500"))) << openLines[0].toStdString();
    EXPECT_TRUE(openLines[1].endsWith(QStringLiteral("14,000"))) << openLines[1].toStdString();
    EXPECT_TRUE(openLines[2].endsWith(QStringLiteral("100,000"))) << openLines[2].toStdString();
    EXPECT_TRUE(openLines[3].endsWith(QStringLiteral("6,000"))) << openLines[3].toStdString();
    // Beside the list, the line it stands on: the plates first, then the hinges with their stock.
    EXPECT_EQ(drive.text(consultation, QStringLiteral("bd_gelev")), QStringLiteral("12,500"));
    EXPECT_EQ(drive.text(consultation, QStringLiteral("ar_vor")), QStringLiteral("4,000"));
    auto* lines = consultation.findChild<ui::Grid*>(QStringLiteral("lijnen"));
    ASSERT_NE(lines, nullptr);
    lines->setFocus();
    QTest::keyClick(lines->view(), Qt::Key_Down);
    test::Driver::settle();
    EXPECT_EQ(drive.text(consultation, QStringLiteral("bd_art")), QStringLiteral("SCHARNIER"));
    EXPECT_EQ(drive.text(consultation, QStringLiteral("bd_aant")), QStringLiteral("24,000"));
    EXPECT_EQ(drive.text(consultation, QStringLiteral("bh_levnaam")), QStringLiteral("Houthandel Peeters"));
    delete &consultation;

    // The lines delivered today, on paper.
    auto* lists = dynamic_cast<printing::ListPrintForm*>(&open(QStringLiteral("prtopbst2")));
    ASSERT_NE(lists, nullptr);
    press(*lists, QStringLiteral("Printer"));
    lists->chooseList(3);
    press(*lists, QStringLiteral("Ok"));
    ASSERT_EQ(printer->jobs.size(), 2);
    const QString delivered = test::pdfText(printer->jobs[1]);
    EXPECT_TRUE(delivered.contains(QStringLiteral("Multiplex plaat")));
    EXPECT_TRUE(delivered.contains(QStringLiteral("Scharnier 35 mm")));
    EXPECT_EQ(delivered.count(QStringLiteral("Scharnier 35 mm")), 1) << delivered.toStdString();
    EXPECT_FALSE(delivered.contains(QStringLiteral("Greep inox")));
    if (ui::FormWindow* still = ui::FormRegistry::instance().find(QStringLiteral("prtopbst2")))
        delete still;

    // The purchase history of the hinges: both lines of the first order.
    ui::FormWindow& history = open(QStringLiteral("besthis"));
    drive.click(history, QStringLiteral("groep"));
    drive.type(history, QStringLiteral("HOU"));
    drive.key(history, Qt::Key_Tab);
    drive.type(history, QStringLiteral("SCHARNIER"));
    drive.key(history, Qt::Key_Tab);
    press(history, QStringLiteral("Zoeken"));
    EXPECT_EQ(shown(history, "historiek").size(), 2);
}

// The minimum-stock proposal of one group, chosen by its name; the receipt screen names its groups with their code
// and shows the price and reference of the line it stands on.
// The proposal corrected on its form: a line deleted after its question goes with its supplier's head and
// gives its customer-order line back, a quantity typed into the grid and the wanted week typed are what is
// ordered.
TEST_P(PurchasingRoad, AProposalCorrectedOnItsFormIsOrderedAsCorrected)
{
    ASSERT_EQ(purchasing::OrdBestel(*session, QStringLiteral("00000050")), 2);
    ui::FormWindow& proposal = open(QStringLiteral("bstvsupd"));
    // The heads by name: the handles' supplier first.
    ASSERT_EQ(shown(proposal, "leveranciers"),
              QStringList({QStringLiteral("Beslag Claes"), QStringLiteral("Houthandel Peeters")}));
    drive.expectMessage(QStringLiteral("Wenst u zeker lijn \"Greep inox\" te schrappen ?"), ui::AnswerYes);
    press(proposal, QStringLiteral("Schrap lijn"));
    drive.verifyMessages();
    EXPECT_FALSE(rows(f_orddpx, QStringLiteral("ord_art"), QStringLiteral("GREEP"))[0][f_orddpx.ord_besteld]);
    ASSERT_EQ(shown(proposal, "leveranciers"), QStringList({QStringLiteral("Houthandel Peeters")}));

    auto* lines = proposal.findChild<ui::Grid*>(QStringLiteral("lijnen"));
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->visibleTexts().size(), 1);
    EXPECT_TRUE(lines->visibleTexts()[0].contains(QStringLiteral("SCHARNIER")));
    lines->setFocus();
    lines->setCurrentColumn(3);
    // Typed as a clerk types: each key to whatever has the focus, the cell's editor once it opened.
    for (const QChar c : QStringLiteral("30"))
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    test::Driver::settle();
    fill(proposal, "week", QStringLiteral("14"));
    drive.expectMessage(QStringLiteral("Wenst u zeker bestellingen aan te maken uit dit voorstel ?"), ui::AnswerYes);
    press(proposal, QStringLiteral("Bestelling"));
    drive.verifyMessages();

    const auto ordered = orderLines("00000001");
    ASSERT_EQ(ordered.size(), 1U);
    EXPECT_EQ(ordered[0][f_bsdpx.bd_aant], d("30"));
    EXPECT_EQ(ordered[0][f_bsdpx.bd_gevww], Decimal(14));
    EXPECT_EQ(article("SCHARNIER")[f_arpx.ar_ilb], d("30"));
    EXPECT_EQ(count(f_bshpx), 1);
    EXPECT_EQ(count(f_bvshpx), 0);
}

TEST_P(PurchasingRoad, TheProposalOfOneGroupChosenByNameAndTheLinesToReceiveOfAGroup)
{
    add(f_grpx, {{"gr_cod", "PNT"}, {"gr_oms", "Verf"}});
    add(f_arpx,
        {{"ar_grc", "PNT"},
         {"ar_cod", "GRONDVERF"},
         {"ar_omn", "Grondverf wit"},
         {"ar_nve", "L"},
         {"ar_munt", "EUR"},
         {"ar_voorraad", true},
         {"ar_lev", "000002"},
         {"ar_min", 5},
         {"ar_akpvv", d("7.5")}});
    ui::FormWindow& make = open(QStringLiteral("bstvst"));
    drive.click(make, QStringLiteral("groep"));
    drive.type(make, QStringLiteral("VERF"));
    drive.key(make, Qt::Key_Tab);
    drive.key(make, Qt::Key_Return);
    test::Driver::settle();
    const auto proposed = rows(f_bvsdpx, QStringLiteral("vd_lev"), QStringLiteral("000002"));
    ASSERT_EQ(count(f_bvsdpx), 1);
    ASSERT_EQ(proposed.size(), 1U);
    EXPECT_EQ(proposed[0][f_bvsdpx.vd_art], QStringLiteral("GRONDVERF"));

    add(f_bshpx, {{"bh_nr", "00000001"}, {"bh_lev", "000002"}, {"bh_levnaam", "Beslag Claes"}});
    add(f_bsdpx,
        {{"bd_nr", "00000001"},
         {"bd_det", "000020"},
         {"bd_grc", "HOU"},
         {"bd_art", "GREEP"},
         {"bd_aant", d("6")},
         {"bd_prijs", d("4")},
         {"bd_ake", "ST"},
         {"bd_ref", "CL-77"}});
    add(f_bsdpx,
        {{"bd_nr", "00000001"}, {"bd_det", "000040"}, {"bd_grc", "PNT"}, {"bd_art", "GRONDVERF"}, {"bd_aant", 5}});
    ui::FormWindow& screen = open(QStringLiteral("afboek"));
    EXPECT_EQ(shown(screen, "lijnen").size(), 2);
    EXPECT_EQ(drive.text(screen, QStringLiteral("bd_ref")), QStringLiteral("CL-77"));
    EXPECT_EQ(drive.text(screen, QStringLiteral("bd_ake")), QStringLiteral("ST"));
    EXPECT_EQ(drive.text(screen, QStringLiteral("bh_levnaam")), QStringLiteral("Beslag Claes"));
    drive.click(screen, QStringLiteral("groep"));
    drive.type(screen, QStringLiteral("VERF"));
    drive.key(screen, Qt::Key_Tab);
    EXPECT_EQ(drive.text(screen, QStringLiteral("groep")), QStringLiteral("VERF (PNT)"));
    const QStringList paint = shown(screen, "lijnen");
    ASSERT_EQ(paint.size(), 1);
    EXPECT_TRUE(paint[0].contains(QStringLiteral("GRONDVERF"))) << paint[0].toStdString();

    // An order made elsewhere meanwhile is offered as soon as the order choice is entered.
    add(f_bshpx, {{"bh_nr", "00000002"}, {"bh_lev", "000001"}, {"bh_levnaam", "Houthandel Peeters"}});
    const auto offered = [&] {
        auto* box = dynamic_cast<ui::ComboBox*>(screen.control(QStringLiteral("bestelbon")));
        return box ? box->combo()->count() : -1;
    };
    EXPECT_EQ(offered(), 1);
    drive.click(screen, QStringLiteral("bestelbon"));
    EXPECT_EQ(offered(), 2);
    delete &screen;
}

// Two clerks, each on a workstation of their own, receive the same line of ten plates at once: both dialogs are
// open on a balance of 10 and 6 arrive at each. The second OK reads the line afresh: the line holds 12 and
// closes, the stock takes the 10 ordered and the movements are the 6 and the 4 left open.
TEST_P(PurchasingRoad, TwoWorkstationsReceivingOneLineEachBookTheirReceiptOnce)
{
    add(f_bshpx, {{"bh_nr", "00000001"}, {"bh_lev", "000001"}, {"bh_levnaam", "Houthandel Peeters"}});
    add(f_bsdpx,
        {{"bd_nr", "00000001"}, {"bd_det", "000020"}, {"bd_grc", "HOU"}, {"bd_art", "PLAAT"}, {"bd_aant", d("10")}});
    const auto ownDb = db;
    const auto otherDb = openAgain(); // the second workstation's connection
    // The receipt screen on the order, and Enter on its line.
    const auto receiveLine = [&] {
        ui::FormWindow& screen = open(QStringLiteral("afboek"), {Value(QStringLiteral("00000001"))});
        auto* grid = screen.findChild<ui::Grid*>(QStringLiteral("lijnen"));
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        drive.key(screen, Qt::Key_Return);
        delete &screen;
    };
    int opened = 0;
    QString secondSaw;
    test::ModalScript dialogs([&](ui::FormWindow& f) {
        if (++opened == 1) {
            // The first clerk types 6 and, before OK, the second clerk's dialog opens and books 6.
            drive.type(f, QStringLiteral("6"));
            session::app().setDatabase(otherDb);
            receiveLine();
            session::app().setDatabase(ownDb);
            test::Driver::activate(f);
            drive.click(f, QStringLiteral("geleverd"));
            drive.key(f, Qt::Key_Return);
            return;
        }
        secondSaw = drive.text(f, QStringLiteral("saldo"));
        drive.type(f, QStringLiteral("6"));
        drive.key(f, Qt::Key_Return);
    });
    receiveLine();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(dialogs.seen, QStringList({QStringLiteral("afbart"), QStringLiteral("afbart")}));
    EXPECT_EQ(secondSaw, QStringLiteral("10,000"));
    const auto line = orderLines("00000001");
    ASSERT_EQ(line.size(), 1U);
    EXPECT_EQ(line[0][f_bsdpx.bd_gelev], d("12"));
    EXPECT_TRUE(line[0][f_bsdpx.bd_annul]);
    EXPECT_EQ(article("PLAAT")[f_arpx.ar_actvr], d("14")); // 4 + 10
    const auto moved = rows(f_bvpx, QStringLiteral("bv_dok"), QStringLiteral("AB"));
    ASSERT_EQ(moved.size(), 2U);
    EXPECT_EQ(moved[0][f_bvpx.bv_aant] + moved[1][f_bvpx.bv_aant], d("10"));
    EXPECT_EQ(std::max(moved[0][f_bvpx.bv_aant], moved[1][f_bvpx.bv_aant]), d("6"));
}

INSTANTIATE_TEST_SUITE_P(Engines, PurchasingRoad, ::testing::ValuesIn(test::engines()));

} // namespace
