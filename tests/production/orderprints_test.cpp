// The order lists and the production sheets by keys, from the order form's actions as the planner opens
// them, printed on the office printer; the pages are read back as text, the sheet's barcode by a scanner.
#include "production/orderfirm.h"

#include "driver.h"
#include "officeprinter.h"

#include "orders/module.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "printing/config.h"
#include "printing/listprint.h"
#include "printing/printers.h"
#include "production/module.h"
#include "schema/codes.h"
#include "schema/numbering.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/messages.h"
#include "session/systemsettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace orv;
using namespace orv::schema;

namespace {

using test::OfficePrinter;
using test::pdfText;

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// What a scanner reads on the first page, one symbol a line.
QStringList scanned(const QString& pdf)
{
    const QString png = pdf.chopped(4);
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-singlefile"), pdf, png});
    return run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png + QStringLiteral(".png")})
        .split(u'\n', Qt::SkipEmptyParts);
}

class OrderListPrints : public test::OrderFirm {
protected:
    void SetUp() override
    {
        OrderFirm::SetUp();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        auto& app = session::app();
        app.setDatabase(db);
        app.dossierFolder = dir.path();
        app.programFolder = dir.path();
        app.user = QStringLiteral("JDS");
        app.workstation = QStringLiteral("PLANNING");
        app.language = QStringLiteral("N");
        session::setMessageHook([](const session::MessageRequest& r) {
            return ui::showMessage(r.text, static_cast<ui::MessageType>(r.type), r.caption);
        });
        auto& ms = session::msys();
        ms.define();
        ms.set(session::ms.ms_munt, QStringLiteral("EUR"));
        ms.buildLists();
        for (auto [type, text] : {std::pair {"G", "Gewoon order"},
                                  {"P", "Afroeporder"},
                                  {"A", "Afroep van afroeporder"},
                                  {"T", "Toolingorder"}})
            add(order_type, {{"ot_type", type}, {"ot_oms", text}});
        session::lists().loadOrderTypes(*session);
        add(mntpx, {{"mt_cod", "EUR"}, {"mt_oms", "Euro"}, {"mt_munt", "EUR"}});

        saved = printing::config();
        auto& c = printing::config();
        c.tempDir = dir.filePath(QStringLiteral("tmp"));
        c.layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        c.values = {{"firm_name", Value("Scheldeland Sanitair bv")}};
        c.openFile = [](const QString&) { return true; };
        auto owned = std::make_unique<OfficePrinter>(dir.path());
        printer = owned.get();
        previousPrinters = printing::setPrinters(std::move(owned));
        orders::registerForms();
        production::registerForms();
    }
    void TearDown() override
    {
        const QString keep = qEnvironmentVariable("ORV_KEEP_PRINTS");
        if (!keep.isEmpty())
            for (const QString& job : printer->jobs)
                QFile::copy(job, QDir(keep).filePath(QFileInfo(job).fileName()));
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        drive.verifyMessages();
        printing::setPrinters(std::move(previousPrinters));
        printing::config() = saved;
        session::app().closeDatabase();
        OrderFirm::TearDown();
    }

    // The order form on an order, and one of its actions.
    ui::FormWindow& orderForm(const char* number)
    {
        ui::FormWindow* f
            = ui::FormRegistry::instance().open(QStringLiteral("order"), {Value(QString::fromLatin1(number))});
        EXPECT_NE(f, nullptr);
        f->resize(1280, 720);
        test::Driver::activate(*f);
        return *f;
    }
    ui::FormWindow* action(ui::FormWindow& f, const QString& caption, const char* opens)
    {
        for (QAbstractButton* b : f.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text().remove(u'&') == u"Acties") {
                QTest::mouseClick(b, Qt::LeftButton);
                test::Driver::settle();
                break;
            }
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu";
            return nullptr;
        }
        for (QAction* a : menu->actions())
            if (a->text().remove(u'&') == caption) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                test::Driver::settle();
                ui::FormWindow* opened = ui::FormRegistry::instance().find(QString::fromLatin1(opens));
                if (opened)
                    test::Driver::activate(*opened);
                return opened;
            }
        menu->close();
        ADD_FAILURE() << "no entry " << caption.toStdString();
        return nullptr;
    }
    static void shot(QWidget& f, const QString& name)
    {
        const QString where = qEnvironmentVariable("ORV_SCREENSHOTS");
        if (!where.isEmpty())
            f.grab().save(QDir(where).filePath(name + QStringLiteral(".png")));
    }
    // Presses the button with the caption (its access key left out).
    void press(QWidget& w, const QString& caption)
    {
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text().remove(u'&') == caption) {
                QTest::mouseClick(b, Qt::LeftButton);
                test::Driver::settle();
                return;
            }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
    // The list type chosen by keys: its combo box, Down to the list, Tab.
    void chooseList(ui::FormWindow& print, int list)
    {
        ui::Control* type = print.control(QStringLiteral("lijst"));
        ASSERT_NE(type, nullptr);
        print.focusControl(type);
        for (int i = 1; i < list; ++i)
            drive.key(print, Qt::Key_Down);
        drive.key(print, Qt::Key_Tab);
        EXPECT_EQ(dynamic_cast<printing::ListPrintForm&>(print).lijst, list);
    }
    QString lastPage() const { return printer->jobs.isEmpty() ? QString() : pdfText(printer->jobs.last()); }

    QTemporaryDir dir;
    test::Driver drive;
    OfficePrinter* printer = nullptr;
    std::unique_ptr<printing::Printers> previousPrinters;
    printing::PrintConfig saved;
};

// The planner opens the order lists from an order and prints each list in turn; what each prints is the
// selection the rules give (tested there), so here each list shows its title and its first rows.
TEST_P(OrderListPrints, EachOrderListOpensFromTheOrderAndPrints)
{
    const struct {
        int list;
        bool prices; // ticks "Afdruk prijzen" on the list's page
        const char* title;
        QStringList shows;
        QStringList hides;
    } lists[] = {
        {1,
         true,
         "ORDERLIJST",
         {"00000002", "00000003", "Tot planningsweek 55/2026", "28,75 + 80,00"},
         {"00000004", "00000005"}},
        {2, false, "PLANNINGSLIJST", {"Zonder planningsweek", "Week 54 / 2026", "Paneel 4 toetsen"}, {"00000006"}},
        {3, false, "ORDERLIJST PER KLANT", {"Bouwbedrijf Peeters", "Gentbrugge", "00000006"}, {"00000005", "Opstart"}},
        {4, false, "BESTELNUMMERS ORDERS", {"00000101", "niet besteld", "Lijnen zonder bestelbon: 2"}, {"00000005"}},
        {5, false, "UITGEBREIDE ORDERLIJST", {"Verpakken per 2", "Douchepaneel inox"}, {"00000004"}},
        {6, false, "TE BESTELLEN COMPONENTEN", {"00000005", "Onderdeel DR-10"}, {"00000006"}},
        {7, true, "CONTROLE OVRA ORDERS", {"Gecontroleerd door", "00000008", "28,75"}, {"00000005"}},
        // The follow-up of the components: here only that it is the list behind its entry, with the purchase
        // orders of the lines; its statuses are the follow-up's own tests.
        {8, false, "ORDERCOMPONENTEN DETAIL", {"00000100", "00000101", "Kraanland nv"}, {"00000010"}},
        {9, false, "AFROEPGEGEVENS", {"00000011", "Kraanland nv", "Nog af te roepen"}, {"00000012"}},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.title);
        ui::FormWindow& order = orderForm("00000010");
        ui::FormWindow* print = action(order, QStringLiteral("Afdruk Lijst orders"), "prtordls");
        ASSERT_NE(print, nullptr);
        if (l.list == 1)
            shot(*print, QStringLiteral("prtordls"));
        EXPECT_EQ(print->windowTitle(), QStringLiteral("Afdrukken oderlijst"));
        chooseList(*print, l.list);
        if (l.prices)
            drive.click(*print, QStringLiteral("sel_prijzen%1").arg(l.list));
        const int jobs = static_cast<int>(printer->jobs.size());
        press(*print, QStringLiteral("Ok"));
        ASSERT_EQ(printer->jobs.size(), jobs + 1);
        const QString page = lastPage();
        EXPECT_TRUE(page.contains(QString::fromLatin1(l.title))) << page.toStdString();
        for (const QString& s : l.shows)
            EXPECT_TRUE(page.contains(s)) << s.toStdString() << "\n" << page.toStdString();
        for (const QString& s : l.hides)
            EXPECT_FALSE(page.contains(s)) << s.toStdString();
        EXPECT_EQ(ui::FormRegistry::instance().find(QStringLiteral("prtordls")), nullptr) << "closed after printing";
        delete &order;
    }

    // A customer chosen on the order list's page holds for the planning list too, whose page does not show it.
    {
        ui::FormWindow& order = orderForm("00000010");
        ui::FormWindow* print = action(order, QStringLiteral("Afdruk Lijst orders"), "prtordls");
        ASSERT_NE(print, nullptr);
        drive.click(*print, QStringLiteral("klantnr1"));
        drive.type(*print, QStringLiteral("2"));
        drive.key(*print, Qt::Key_Tab);
        EXPECT_EQ(drive.text(*print, QStringLiteral("kl_nam1")), QStringLiteral("Bouwbedrijf Peeters"));
        chooseList(*print, 2);
        press(*print, QStringLiteral("Ok"));
        const QString page = lastPage();
        EXPECT_TRUE(page.contains(QStringLiteral("00000008"))) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("00000009")));
        delete &order;
    }

    // The call-offs of an order that is not a blanket order: nothing to print, and the dialog closes.
    ui::FormWindow& order = orderForm("00000001");
    ui::FormWindow* print = action(order, QStringLiteral("Afdruk Lijst orders"), "prtordls");
    ASSERT_NE(print, nullptr);
    chooseList(*print, 9);
    drive.expectMessage(QStringLiteral("Niets af te drukken"));
    press(*print, QStringLiteral("Ok"));
    drive.verifyMessages();
    EXPECT_EQ(ui::FormRegistry::instance().find(QStringLiteral("prtordls")), nullptr);

    // Without an order the call-off list says so and stays open.
    print = action(order, QStringLiteral("Afdruk Lijst orders"), "prtordls");
    ASSERT_NE(print, nullptr);
    chooseList(*print, 9);
    drive.click(*print, QStringLiteral("order9"));
    drive.key(*print, Qt::Key_A, Qt::ControlModifier);
    drive.key(*print, Qt::Key_Delete);
    drive.key(*print, Qt::Key_Tab);
    drive.expectMessage(QStringLiteral("ongeldig order"));
    press(*print, QStringLiteral("Ok"));
    drive.verifyMessages();
    EXPECT_NE(ui::FormRegistry::instance().find(QStringLiteral("prtordls")), nullptr);
}

// The production sheets of three orders in one run: each its own pages, large product code, components
// with their bins and barcode; the sheet of an order without a delivery address has none, not the address
// of the sheet before it.
TEST_P(OrderListPrints, TheProductionSheetIsReadInTheWorkshop)
{
    ui::FormWindow& order = orderForm("00000002");
    ui::FormWindow* sheet = action(order, QStringLiteral("Afdruk productiebon"), "prtprod2");
    ASSERT_NE(sheet, nullptr);
    shot(*sheet, QStringLiteral("prtprod2"));
    // The Data button shows the order on its own form, which makes way for it.
    {
        QString shown;
        test::ModalScript script([&](ui::FormWindow& f) {
            shown = f.parameter(0).text();
            f.requestClose();
        });
        QTest::mouseClick(sheet->findChild<QToolButton*>(QStringLiteral("vandocdata")), Qt::LeftButton);
        test::Driver::settle();
        EXPECT_EQ(script.seen, QStringList {QStringLiteral("order")});
        EXPECT_EQ(shown, QStringLiteral("00000002"));
    }
    test::Driver::activate(*sheet);
    drive.click(*sheet, QStringLiteral("totdoc"));
    drive.key(*sheet, Qt::Key_A, Qt::ControlModifier);
    drive.type(*sheet, QStringLiteral("4"));
    drive.key(*sheet, Qt::Key_Tab);
    press(*sheet, QStringLiteral("Ok"));
    ASSERT_EQ(printer->jobs.size(), 3);

    const QString first = pdfText(printer->jobs[0]);
    for (const char* s : {"PRODUCTIEBON", "DS 01 0100", "Paneel 4 toetsen", "Werf Peeters Zuid", "Kaai 17",
                          "ANDERE OPEN ORDERS VAN DIT KEYBOARD", "00000001", "10/2026", "COMPONENTEN EN TOEBEHOREN",
                          "KRA TH-300", "niet besteld", "BAKJES", "Schroeven M4 inox", "Bak B-17"})
        EXPECT_TRUE(first.contains(QString::fromLatin1(s))) << s << "\n" << first.toStdString();
    EXPECT_EQ(scanned(printer->jobs[0]), QStringList {QStringLiteral("CODE-128:00000002")});

    // Order 03's product is not on file: the sheet still prints with the order's own product code.
    const QString second = pdfText(printer->jobs[1]);
    EXPECT_TRUE(second.contains(QStringLiteral("KK 02 0200"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("00000007")));

    const QString third = pdfText(printer->jobs[2]);
    EXPECT_TRUE(third.contains(QStringLiteral("zoals klant"))) << third.toStdString();
    EXPECT_FALSE(third.contains(QStringLiteral("Kaai 17"))) << "the address of the sheet before";
    EXPECT_EQ(scanned(printer->jobs[2]), QStringList {QStringLiteral("CODE-128:00000004")});

    // The older sheet, from a user's menu: a quarter part per product prints as 0,25.
    ui::FormWindow* older = ui::FormRegistry::instance().open(QStringLiteral("prtprod"), {Value("1")});
    ASSERT_NE(older, nullptr);
    test::Driver::activate(*older);
    EXPECT_EQ(drive.text(*older, QStringLiteral("vanorder")), QStringLiteral("00000001"));
    press(*older, QStringLiteral("Ok"));
    ASSERT_EQ(printer->jobs.size(), 4);
    const QString fourth = pdfText(printer->jobs[3]);
    EXPECT_TRUE(fourth.contains(QStringLiteral("0,25"))) << fourth.toStdString();
    EXPECT_TRUE(fourth.contains(QStringLiteral("2026/14")));
    EXPECT_TRUE(fourth.contains(QStringLiteral("12,5")));
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderListPrints, ::testing::ValuesIn(test::engines()));

} // namespace
