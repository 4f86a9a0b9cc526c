// Purchase orders go to the supplier once approved: the approval screen ticks them, the print takes every
// approved order not yet printed to the printer, and one order is mailed to its supplier through the mail
// server. A refused print changes nothing; only the printer marks an order printed.
#include "office.h"

#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/net/servers.h"
#include "platform/report/output.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "printing/config.h"
#include "printing/email.h"
#include "printing/listprint.h"
#include "printing/printers.h"
#include "purchasing/module.h"
#include "purchasing/orderprint.h"
#include "schema/codes.h"
#include "schema/numbering.h"
#include "schema/purchasing.h"
#include "schema/shell.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using namespace orv::schema;
using session::sv;
using test::d;

namespace {

// Checks the order print from its row cursor up to the screens, by what reaches the printer, the
// mail server and the stored order. SetUp stores two unapproved orders, one for a supplier with
// language N and one with language F; the tests approve, print, mail or close them and reread the
// tables to see what was kept. Steps within a test build on one another: an order must be approved
// before it prints, and its printed mark decides whether the open-orders print takes it again.
// Forms are looked up by name, so one that stays open after a print is deleted before the next is
// opened.
class OrderPrint : public test::PurchasingOffice {
protected:
    void SetUp() override
    {
        // The base comes first: the rows added below need the database it sets up.
        PurchasingOffice::SetUp();
        // The mail test expects this subject back in the message that was sent, so the two texts
        // must stay equal.
        add(nrpx,
            {{"nr_cod", "BST"},
             {"nr_master", true},
             {"nr_emailsubject", "Onze bestelling"},
             {"nr_emailbody", Value::memo(QStringLiteral("Beste leverancier, in bijlage onze bestelling."))}});
        add(lvpx,
            {{"lv_cod", "000001"},
             {"lv_nam", "Houthandel Peeters"},
             {"lv_str", "Kaai 4"},
             {"lv_pnr", "9000"},
             {"lv_wpl", "Gent"},
             {"lv_email", "verkoop@peeters.be"},
             {"lv_t", "N"}});
        // Language F here, and on this supplier's order, is what lets the print test expect a
        // French title on the second document.
        add(lvpx,
            {{"lv_cod", "000002"}, {"lv_nam", "Scierie Dubois"}, {"lv_email", "ventes@dubois.fr"}, {"lv_t", "F"}});
        add(lwpx, {{"lw_cod", "FRANCO"}, {"lw_oms", "Franco werf"}});
        // The password is filled in on purpose: the cursor test joins this user and checks that
        // the password column does not come along.
        add(users, {{"us_naam", "JD"}, {"us_init", "JD"}, {"us_naam2", "Jan Declercq"}, {"us_paswoord", "geheim"}});
        order("00000001", "000001", "Houthandel Peeters", false);
        order("00000002", "000002", "Scierie Dubois", false);
        // The lines of the first order are stored as 40, 20, 60, so a cursor that merely followed
        // the storage order would fail the test on their sequence.
        line("00000001", "000040", "Balk 8x8", "4", "12.50", "0");
        line("00000001", "000020", "Multiplex plaat 18 mm", "20", "2.50", "10");
        line("00000001", "000060", "Lat 2x4", "10", "1", "0");
        line("00000002", "000020", "Chêne massif", "2", "80", "0");
    }
    // Stores an order header with the fields the print shows. The language follows from the sixth
    // character of the supplier code, so "000002" gives F and "000001" gives N; a code passed here
    // must have its six characters.
    void order(const char* nr, const char* supplier, const char* name, bool approved)
    {
        add(f_bshpx,
            {{"bh_nr", nr},
             {"bh_lev", supplier},
             {"bh_levnaam", name},
             {"bh_taal", supplier[5] == '2' ? "F" : "N"},
             {"bh_munt", "EUR"},
             {"bh_prz", true},
             {"bh_lvw", "FRANCO"},
             {"bh_opmaak", "JD"},
             {"bh_datc", QDate(2026, 3, 2)},
             {"bh_gevww", 11},
             {"bh_gevjj", 2026},
             {"bh_gekeurd", approved},
             {"bh_tekst", Value::memo(QStringLiteral("Levering tussen 8 en 16 uur."))}});
    }
    // Stores an order line with its net price worked out here, so the printed amounts can be
    // checked against known figures. The numbers come in as text and go through d(), which keeps
    // them decimal.
    void line(const char* nr, const char* det, const char* text, const char* quantity, const char* price,
              const char* discount)
    {
        // The discount is a percentage: 2.50 less 10 % gives 2.50 - 0.25 = 2.25, and 20 pieces of
        // that make the 45,00 looked for on the print.
        const Decimal net = d(price) - d(price) * d(discount) / Decimal(100);
        add(f_bsdpx,
            {{"bd_nr", nr},
             {"bd_det", det},
             {"bd_oms", text},
             {"bd_aant", d(quantity)},
             {"bd_ake", "ST"},
             {"bd_prijs", d(price)},
             {"bd_kort", d(discount)},
             {"bd_ntp", net}});
    }
    // Reads the header from the table again on each call, so a check sees what a form stored and
    // not an earlier copy. The order must exist, as the first row found is taken without a test.
    data::Record header(const char* nr) const
    {
        return rows(f_bshpx, QStringLiteral("bh_nr"), QString::fromLatin1(nr)).at(0);
    }
};

TEST_P(OrderPrint, TheCursorHoldsOneRowPerLineWithEveryPart)
{
    data::DataSession s(db);
    // This local cursor hides the fixture's rows() helper for the rest of the test.
    auto rows = purchasing::orderPrintRows(s, QStringLiteral("00000001"));
    ASSERT_EQ(rows->rowCount(), 3);
    QStringList codes;
    // Supplier, delivery terms and user are joined onto each line, so their texts must be the same
    // on all three rows.
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        const data::Record& r = rows->current();
        codes << r.value(QStringLiteral("bd_det")).text();
        EXPECT_EQ(r.value(QStringLiteral("lv_nam")).text(), QStringLiteral("Houthandel Peeters"));
        EXPECT_EQ(r.value(QStringLiteral("lw_oms")).text(), QStringLiteral("Franco werf"));
        EXPECT_EQ(r.value(QStringLiteral("us_naam2")).text(), QStringLiteral("Jan Declercq"));
    }
    EXPECT_EQ(codes, QStringList({QStringLiteral("000020"), QStringLiteral("000040"), QStringLiteral("000060")}));
    // A negative index means that the cursor has no such column, so the password of the joined
    // user cannot end up in a print.
    EXPECT_LT(rows->table().fieldIndex(QStringLiteral("us_paswoord")), 0);
    // A header without lines, supplier or user still has to give one row; a join that demanded a
    // match would give none and the order could not be printed.
    add(f_bshpx, {{"bh_nr", "00000009"}});
    EXPECT_EQ(purchasing::orderPrintRows(s, QStringLiteral("00000009"))->rowCount(), 1);
}

TEST_P(OrderPrint, AnApprovedOrderIsPrintedOnceAndMailedToItsSupplier)
{
    // Not approved: the printer refuses and nothing changes.
    ui::FormWindow& refused = open(QStringLiteral("prtbst"), {Value(QStringLiteral("00000001"))});
    press(refused, QStringLiteral("Printer"));
    // The expected message is announced before the button that raises it is pressed;
    // verifyMessages then confirms that it really came.
    drive.expectMessage(
        QStringLiteral("bestelling nr 00000001 werd nog niet goedgekeurd, ze kan nog niet worden afgedrukt !"));
    press(refused, QStringLiteral("Ok"));
    drive.verifyMessages();
    EXPECT_TRUE(printer->jobs.isEmpty());
    EXPECT_FALSE(header("00000001")[f_bshpx.bh_dat].isValid());
    // The refused form stays open. It is removed so that the lookup of "prtbst" further down
    // cannot find this one instead of the form the approval screen opens.
    delete &refused;

    // Both orders ticked on the approval screen, then printed as the open orders.
    ui::FormWindow& approval = open(QStringLiteral("bstkeur"));
    auto* grid = approval.findChild<ui::Grid*>(QStringLiteral("bestellingen"));
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    // The space key works on the current cell, so the approval column has to be current first;
    // moving down keeps that column for the second order.
    grid->setCurrentColumn(4);
    QTest::keyClick(grid->view(), Qt::Key_Space);
    QTest::keyClick(grid->view(), Qt::Key_Down);
    QTest::keyClick(grid->view(), Qt::Key_Space);
    // The ticks are checked in the table and not in the grid, so pending events are handled before
    // the headers are read.
    test::Driver::settle();
    EXPECT_TRUE(header("00000001")[f_bshpx.bh_gekeurd]);
    EXPECT_TRUE(header("00000002")[f_bshpx.bh_gekeurd]);
    press(approval, QStringLiteral("Afdrukken"));
    ui::FormWindow* print = ui::FormRegistry::instance().find(QStringLiteral("prtbst"));
    ASSERT_NE(print, nullptr);
    test::Driver::activate(*print);
    press(*print, QStringLiteral("Printer"));
    press(*print, QStringLiteral("Ok"));
    // Stops the test here when a document is missing, since both jobs are indexed below.
    ASSERT_EQ(printer->jobs.size(), 2);
    const QString first = test::pdfText(printer->jobs[0]);
    EXPECT_TRUE(first.contains(QStringLiteral("BESTELBON"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Multiplex plaat 18 mm")));
    EXPECT_TRUE(first.contains(QStringLiteral("45,00"))); // 20 x 2.25
    EXPECT_TRUE(first.contains(QStringLiteral("105,00"))); // 45 + 50 + 10
    // The second job belongs to order 00000002, whose language is F.
    EXPECT_TRUE(test::pdfText(printer->jobs[1]).contains(QStringLiteral("BON DE COMMANDE")));
    EXPECT_EQ(header("00000001")[f_bshpx.bh_afdruk], QStringLiteral("*"));
    EXPECT_EQ(header("00000002")[f_bshpx.bh_dat], QDate(2026, 3, 4));
    // Whether the form closed itself after a good print is left open here; the pointer is looked
    // up again because the old one may be gone.
    if (ui::FormWindow* still = ui::FormRegistry::instance().find(QStringLiteral("prtbst")))
        delete still;

    // The open-orders print finds nothing left and stays open.
    ui::FormWindow& again = open(QStringLiteral("prtbst"), {Value(QString()), Value(), Value(true)});
    press(again, QStringLiteral("Printer"));
    press(again, QStringLiteral("Ok"));
    // Still the two earlier jobs: both orders carry the printed mark by now, so neither is taken
    // again.
    EXPECT_EQ(printer->jobs.size(), 2);
    EXPECT_NE(ui::FormRegistry::instance().find(QStringLiteral("prtbst")), nullptr);
    delete &again;

    // Mailed to the supplier, a day later: the print date moves, the printed mark stays as it was.
    clock::set(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    ui::FormWindow& mail = open(QStringLiteral("prtbst"), {Value(QStringLiteral("00000001"))});
    press(mail, QStringLiteral("E-mail"));
    press(mail, QStringLiteral("Ok"));
    const auto sent = mails();
    ASSERT_EQ(sent.size(), 1U) << server.log().toStdString();
    // The address comes from the supplier's own row, not from anything typed on the form.
    EXPECT_EQ(sent[0][QStringLiteral("to")].toString(), QStringLiteral("verkoop@peeters.be"));
    EXPECT_EQ(sent[0][QStringLiteral("subject")].toString(), QStringLiteral("Onze bestelling"));
    EXPECT_TRUE(attachmentText(sent[0]).contains(QStringLiteral("Balk 8x8")));
    EXPECT_EQ(header("00000001")[f_bshpx.bh_dat], QDate(2026, 3, 5));
    EXPECT_EQ(header("00000001")[f_bshpx.bh_afdruk], QStringLiteral("*"));
}

TEST_P(OrderPrint, AnOrderWhosePrintFailedStaysOpenForTheNextPrint)
{
    // Approves both orders straight in the table, as this test is about the printer and not about
    // the approval screen.
    auto& area = session->open(f_bshpx, QStringLiteral("_h"));
    for (area.goTop(); !area.eof(); area.skip())
        area.set(f_bshpx.bh_gekeurd, true);
    session->close(QStringLiteral("_h"));

    printer->failure = QStringLiteral("Kantoor: papier op");
    ui::FormWindow& failed = open(QStringLiteral("prtbst"), {Value(QStringLiteral("00000001"))});
    press(failed, QStringLiteral("Printer"));
    drive.expectMessage(QStringLiteral("Kantoor: papier op"));
    press(failed, QStringLiteral("Ok"));
    drive.verifyMessages();
    EXPECT_TRUE(printer->jobs.isEmpty());
    // The run was dated, but the order never reached the supplier.
    EXPECT_EQ(header("00000001")[f_bshpx.bh_dat], QDate(2026, 3, 4));
    // The field is trimmed before the check, so blanks that pad it also count as no mark.
    EXPECT_TRUE(text::trim(header("00000001")[f_bshpx.bh_afdruk]).isEmpty());
    delete &failed;

    // The printer works again: the open-orders print takes both.
    printer->failure.clear();
    ui::FormWindow& again = open(QStringLiteral("prtbst"), {Value(QString()), Value(), Value(true)});
    press(again, QStringLiteral("Printer"));
    press(again, QStringLiteral("Ok"));
    // Order 00000001 already has a print date from the failed run and is taken all the same: the
    // open-orders print goes by the printed mark, not by the date.
    EXPECT_EQ(printer->jobs.size(), 2);
    EXPECT_EQ(header("00000001")[f_bshpx.bh_afdruk], QStringLiteral("*"));
    if (ui::FormWindow* still = ui::FormRegistry::instance().find(QStringLiteral("prtbst")))
        delete still;
}

TEST_P(OrderPrint, TheFollowUpScreensAndListsShowTheOpenLines)
{
    // Makes one line of the first order fully delivered and closed today. The lists, the promised
    // weeks and the history below each have to treat it differently from the three open lines.
    auto& area = session->open(f_bsdpx, QStringLiteral("_d"));
    for (area.goTop(); !area.eof(); area.skip())
        if (area[f_bsdpx.bd_oms] == QStringLiteral("Balk 8x8")) {
            area.set(f_bsdpx.bd_levdat, QDate(2026, 3, 4));
            area.set(f_bsdpx.bd_gelev, Decimal(4));
            area.set(f_bsdpx.bd_annul, true);
        }
    session->close(QStringLiteral("_d"));

    // The open lines per supplier, then the lines delivered today.
    auto* lists = dynamic_cast<printing::ListPrintForm*>(&open(QStringLiteral("prtopbst2")));
    ASSERT_NE(lists, nullptr);
    press(*lists, QStringLiteral("Printer"));
    // Keeps the form open after the first list, because the second one is printed from the same
    // form.
    lists->sluiten = false;
    press(*lists, QStringLiteral("Ok"));
    ASSERT_EQ(printer->jobs.size(), 1);
    const QString openLines = test::pdfText(printer->jobs[0]);
    EXPECT_TRUE(openLines.contains(QStringLiteral("Multiplex plaat 18 mm")));
    EXPECT_TRUE(openLines.contains(QStringLiteral("Chêne massif")));
    EXPECT_FALSE(openLines.contains(QStringLiteral("Balk 8x8")));
    lists->chooseList(3);
    press(*lists, QStringLiteral("Ok"));
    ASSERT_EQ(printer->jobs.size(), 2);
    const QString delivered = test::pdfText(printer->jobs[1]);
    // No dates were entered, so the period on the print shows that both ends start out as today.
    EXPECT_TRUE(delivered.contains(QStringLiteral("geleverd tussen (04/03/26 - 04/03/26)"))) << delivered.toStdString();
    EXPECT_TRUE(delivered.contains(QStringLiteral("Balk 8x8")));
    EXPECT_FALSE(delivered.contains(QStringLiteral("Lat 2x4")));
    delete lists;

    // The promised week of every line of the supplier at once; the former promise goes into the history.
    ui::FormWindow& terms = open(QStringLiteral("bstterm"));
    drive.click(terms, QStringLiteral("leverancier"));
    // A short entry is enough: leaving the field with Tab makes it supplier 000001, as the changed
    // lines below show.
    drive.type(terms, QStringLiteral("1"));
    drive.key(terms, Qt::Key_Tab);
    drive.click(terms, QStringLiteral("bevww"));
    drive.type(terms, QStringLiteral("20"));
    drive.key(terms, Qt::Key_Tab);
    // The question is answered with yes in advance; the weeks are set once it has been confirmed.
    drive.expectMessage(QStringLiteral("Wenst u zeker deze termijnen te gebruiken voor alle lijnen"), ui::AnswerYes);
    press(terms, QStringLiteral("ZET  ALLES"));
    drive.verifyMessages();
    // Open lines take week 20 and the closed one keeps 0. The order of the other supplier, checked
    // next, must not move.
    for (const auto& l : rows(f_bsdpx, QStringLiteral("bd_nr"), QStringLiteral("00000001")))
        EXPECT_EQ(l[f_bsdpx.bd_bevww], Decimal(l[f_bsdpx.bd_annul] ? 0 : 20)) << l[f_bsdpx.bd_oms].toStdString();
    EXPECT_EQ(rows(f_bsdpx, QStringLiteral("bd_nr"), QStringLiteral("00000002"))[0][f_bsdpx.bd_bevww], Decimal(0));
    delete &terms;

    // The history of the supplier: every line, the closed one too.
    ui::FormWindow& history = open(QStringLiteral("besthis"));
    drive.click(history, QStringLiteral("leverancier"));
    drive.type(history, QStringLiteral("1"));
    drive.key(history, Qt::Key_Tab);
    press(history, QStringLiteral("Zoeken"));
    auto* grid = history.findChild<ui::Grid*>(QStringLiteral("historiek"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->area(), nullptr);
    const QStringList shown = grid->visibleTexts();
    // Three rows are the three lines of order 00000001, with the closed "Balk 8x8" among them and
    // nothing of the other supplier.
    EXPECT_EQ(shown.size(), 3) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown.join(u'\n').contains(QStringLiteral("Balk 8x8")));
}

// Runs the tests above once for each database engine that test::engines() returns.
INSTANTIATE_TEST_SUITE_P(Engines, OrderPrint, ::testing::ValuesIn(test::engines()));

} // namespace
