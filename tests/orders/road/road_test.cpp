// The road of a product order by keys, as a clerk walks it: a blanket order is taken for a customer's tier,
// confirmed by print, split by a call-off and labelled; the call-off and a second order go onto one delivery
// note through "Order -> Levbon ", which opens in the delivery-note form and becomes an invoice. The note's
// lines, the orders' quantities and balances and the stock are compared with figures worked out by hand.
#include "sales/support/salesdb.h"

#include "driver.h"
#include "officeprinter.h"

#include "framework/dataform.h"
#include "framework/keyinput.h"
#include "orders/module.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/faults.h"
#include "platform/data/workarea.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "printing/config.h"
#include "printing/printers.h"
#include "routines/numbering.h"
#include "routines/register.h"
#include "sales/module.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/documents.h"
#include "schema/numbering.h"
#include "schema/orders.h"
#include "schema/sales.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"
#include "shell/admin/formhost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <map>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

using test::OfficePrinter;
using test::pdfText;

// An installer buys shower panels (with two components) and kitchen modules at its own tiers.
class OrderRoad : public test::SalesDatabase {
protected:
    void SetUp() override
    {
        SalesDatabase::SetUp();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        auto& app = session::app();
        app.setDatabase(db);
        app.dossierFolder = dir.path();
        app.programFolder = dir.path();
        app.user = QStringLiteral("JDS");
        app.workstation = QStringLiteral("KANTOOR#JDS");
        app.language = QStringLiteral("N");
        clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        framework::KeyInput::drawNumber = routines::drawKey;
        framework::KeyInput::giveBackNumber = routines::giveBackKey;
        framework::KeyInput::registerNumber = routines::registerTypedKey;
        session::setMessageHook([](const session::MessageRequest& r) {
            return ui::showMessage(r.text, static_cast<ui::MessageType>(r.type), r.caption);
        });
        auto& ms = session::msys();
        ms.define();
        ms.set(session::ms.ms_btw(1), Decimal(6));
        ms.set(session::ms.ms_btw(3), Decimal(21));
        ms.set(session::ms.ms_btwcode, QStringLiteral("3"));
        ms.set(session::ms.ms_munt, QStringLiteral("EUR"));
        ms.set(session::ms.ms_muntafk, QStringLiteral("EUR"));
        ms.set(session::ms.ms_euro, true);
        ms.set(session::ms.ms_imp, QStringLiteral("700000"));
        ms.set(session::ms.ms_prtdec, Decimal(2));
        ms.set(session::ms.ms_prtdechoofd, Decimal(2));
        ms.set(session::ms.ms_prtdectot, Decimal(2));
        ms.buildLists();
        session::lists().loadOrderTypes(*session);

        saved = printing::config();
        auto& c = printing::config();
        c.tempDir = dir.filePath(QStringLiteral("tmp"));
        c.layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        c.values = {{"firm_name", Value("Scheldeland Sanitair bv")}};
        c.openFile = [](const QString&) { return true; };
        auto owned = std::make_unique<OfficePrinter>(dir.path());
        printer = owned.get();
        previousPrinters = printing::setPrinters(std::move(owned));
        sales::registerForms();
        orders::registerForms();
        shell::admin::installFormHost();

        for (auto [type, text] : {std::pair {"G", "Gewoon order"},
                                  {"P", "Afroeporder"},
                                  {"A", "Afroep van afroeporder"},
                                  {"T", "Toolingorder"},
                                  {"N", "Eerste order na tooling of modificatie"},
                                  {"S", "Gedeeltelijk geleverd"}})
            add(order_type, {{"ot_type", type}, {"ot_oms", text}});
        session::lists().loadOrderTypes(*session);
        add(mntpx, {{"mt_cod", "EUR"}, {"mt_oms", "Euro"}, {"mt_munt", "EUR"}});
        add(nrpx, {{"nr_cod", "FAK"}, {"nr_master", true}});
        add(klpx,
            {{"kl_cod", "000001"},
             {"kl_nam", "Installaties De Smet bv"},
             {"kl_str", "Brusselsesteenweg 512"},
             {"kl_pnr", "9050"},
             {"kl_wpl", "Gentbrugge"},
             {"kl_mnt", "EUR"},
             {"kl_t", "N"},
             {"kl_srt", "B"}});
        add(btwcodes, {{"btw_code", "3"}, {"btw_omsn", "BTW 21 %"}, {"btw_sel", true}});
        add(f_grpx, {{"gr_cod", "KRA"}, {"gr_oms", "Kranen"}});
        add(f_arpx,
            {{"ar_grc", "KRA"},
             {"ar_cod", "TH-300"},
             {"ar_omn", "Thermostatische douchekraan"},
             {"ar_vor", Decimal(100)},
             {"ar_updstock", true}});
        add(f_kbpx,
            {{"kb_cod", "DS 01 0100"},
             {"kb_kltoms", "Douchepaneel Scheldezicht"},
             {"kb_swtoms", "Paneel 4 toetsen"},
             {"kb_geldig", true}});
        add(f_kbdpx,
            {{"kbd_cod", "DS 01 0100"},
             {"kbd_det", "000020"},
             {"kbd_grc", "KRA"},
             {"kbd_art", "TH-300"},
             {"kbd_oms", "Thermostatische douchekraan"},
             {"kbd_aant", d("1")}});
        add(f_kbdpx,
            {{"kbd_cod", "DS 01 0100"},
             {"kbd_det", "000040"},
             {"kbd_grc", "KRA"},
             {"kbd_art", "KOG-15"},
             {"kbd_oms", "Kogelkraan 1/2\""},
             {"kbd_aant", d("2")}});
        add(f_kbpx, {{"kb_cod", "KK 02 0200"}, {"kb_kltoms", "Keukenmodule"}, {"kb_swtoms", "Module keukenkraan"}});
        // Shower panels: from 1 at 42.50 with 150.00 start-up, from 200 at 38.00 with 120.00 and 10 % off.
        add(f_klprz,
            {{"kp_kb", "DS 01 0100"},
             {"kp_det", "000020"},
             {"kp_klt", "000001"},
             {"kp_mnt", "EUR"},
             {"kp_van1", d("1")},
             {"kp_opkl1", d("150")},
             {"kp_ehpkl1", d("42.5")},
             {"kp_van2", d("200")},
             {"kp_opkl2", d("120")},
             {"kp_ehpkl2", d("38")},
             {"kp_korkl2", d("10")}});
        add(f_klprz,
            {{"kp_kb", "KK 02 0200"},
             {"kp_det", "000020"},
             {"kp_klt", "000001"},
             {"kp_mnt", "EUR"},
             {"kp_van1", d("1")},
             {"kp_opkl1", d("80")},
             {"kp_ehpkl1", d("28.75")}});
    }
    void TearDown() override
    {
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        drive.verifyMessages();
        printing::setPrinters(std::move(previousPrinters));
        printing::config() = saved;
        framework::KeyInput::drawNumber = {};
        framework::KeyInput::giveBackNumber = {};
        framework::KeyInput::registerNumber = {};
        routines::setFormHost(nullptr);
        clock::reset();
        session::app().closeDatabase();
        SalesDatabase::TearDown();
    }

    // --- what the tables hold ---
    data::Record order(const char* number) const
    {
        data::DataSession s(db);
        auto& a = s.select(f_ordpx);
        a.setOrder(f_ordpx.code.index);
        return a.seek(QString::fromLatin1(number), true) ? a.current() : data::Record(f_ordpx);
    }
    int lines(const char* number) const
    {
        return static_cast<int>(rows(f_orddpx, QStringLiteral("ord_code"), QString::fromLatin1(number)).size());
    }
    std::vector<std::pair<QString, Decimal>> noteLines(const QString& note) const
    {
        data::DataSession s(db);
        auto& a = s.select(f_dlpx);
        std::vector<std::tuple<QString, QString, Decimal>> found;
        for (a.goTop(); !a.eof(); a.skip())
            if (text::trim(a[f_dlpx.dl_nrl]) == note)
                found.emplace_back(a[f_dlpx.dl_det], text::trim(a[f_dlpx.dl_oms]), a[f_dlpx.dl_aant]);
        std::sort(found.begin(), found.end());
        std::vector<std::pair<QString, Decimal>> out;
        for (const auto& [det, oms, aant] : found)
            out.emplace_back(oms, aant);
        return out;
    }

    // --- the clerk's hands ---
    ui::FormWindow& open(const char* name, std::vector<Value> args = {})
    {
        ui::FormWindow* f = ui::FormRegistry::instance().open(QString::fromLatin1(name), std::move(args));
        EXPECT_NE(f, nullptr) << name;
        f->resize(1280, 720);
        test::Driver::activate(*f);
        return *f;
    }
    ui::FormWindow* find(const char* name) const
    {
        return ui::FormRegistry::instance().find(QString::fromLatin1(name));
    }
    static QString page(ui::FormWindow& f)
    {
        auto* tabs = f.findChild<QTabWidget*>();
        return tabs && tabs->currentWidget() ? tabs->currentWidget()->objectName() : QString();
    }
    // The page by its hot key: Alt+K, Alt+P, Alt+D.
    void toPage(ui::FormWindow& f, const char* name)
    {
        const std::map<QString, Qt::Key> keys {{QStringLiteral("klant"), Qt::Key_K},
                                               {QStringLiteral("product"), Qt::Key_P},
                                               {QStringLiteral("detail"), Qt::Key_D}};
        drive.key(f, keys.at(QString::fromLatin1(name)), Qt::AltModifier);
        shot(f, QStringLiteral("page-") + QString::fromLatin1(name));
        ASSERT_EQ(page(f), QString::fromLatin1(name));
    }
    // With ORV_SCREENSHOTS naming a folder, the form as it stands is kept there for a look.
    static void shot(QWidget& f, const QString& name)
    {
        const QString where = qEnvironmentVariable("ORV_SCREENSHOTS");
        if (!where.isEmpty())
            f.grab().save(QDir(where).filePath(name + QStringLiteral(".png")));
    }
    void fill(ui::FormWindow& f, const char* control, const QString& text)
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
    void press(QWidget& w, const QString& caption)
    {
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text().remove(u'&').compare(caption, Qt::CaseInsensitive) == 0) {
                QTest::mouseClick(b, Qt::LeftButton);
                test::Driver::settle();
                return;
            }
        ADD_FAILURE() << "no button " << caption.toStdString();
    }
    void action(ui::FormWindow& f, const QString& caption)
    {
        press(f, QStringLiteral("Acties"));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "no menu";
        for (QAction* a : menu->actions())
            if (a->text().remove(u'&') == caption) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                test::Driver::settle();
                return;
            }
        menu->close();
        ADD_FAILURE() << "no entry " << caption.toStdString();
    }
    // A new tooling order of one piece of the tool product TL 09 0900, on its product page: no customer yet.
    ui::FormWindow& newToolingOrder()
    {
        add(f_kbpx,
            {{"kb_cod", "TL 09 0900"},
             {"kb_kltoms", "Matrijs paneel"},
             {"kb_swtoms", "Matrijs"},
             {"kb_artypetool", "TOOL"}});
        ui::FormWindow& form = open("order");
        drive.key(form, Qt::Key_F5);
        drive.key(form, Qt::Key_Return);
        if (form.state() != ui::FormState::Edit)
            return form;
        toPage(form, "product");
        drive.expectMessage(QStringLiteral("Prijzen opnieuw berekenen ?"), ui::AnswerNo);
        fill(form, "or_type", QStringLiteral("Toolingorder"));
        fill(form, "or_besteld", QStringLiteral("1"));
        return form;
    }
    // A new order: F5, Enter on the drawn number, the customer, the product and the quantity.
    void newOrder(ui::FormWindow& f, const char* product, const char* quantity, bool components)
    {
        drive.key(f, Qt::Key_F5);
        drive.key(f, Qt::Key_Return);
        ASSERT_EQ(f.state(), ui::FormState::Edit);
        fill(f, "or_klt", QStringLiteral("1"));
        toPage(f, "product");
        if (components)
            drive.expectMessage(QStringLiteral("Opgelet, componentenlijst werd gewijzigd !"));
        fill(f, "or_keyboard", QString::fromLatin1(product));
        fill(f, "or_besteld", QString::fromLatin1(quantity));
        drive.verifyMessages();
    }
    // Types into the cell of the grid's row and column, as the clerk does: to the cell, F2, the value, Enter.
    void cell(ui::Grid& grid, int row, int column, const QString& value)
    {
        QTableView* view = grid.view();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, column));
        test::Driver::settle();
        QTest::keyClick(view, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, value);
        QTest::keyClick(editor, Qt::Key_Return);
        test::Driver::settle();
    }
    void tick(ui::Grid& grid, int row, int column)
    {
        QTableView* view = grid.view();
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, column));
        test::Driver::settle();
        QTest::keyClick(view, Qt::Key_Space);
        test::Driver::settle();
    }

    QTemporaryDir dir;
    printing::PrintConfig saved;
    OfficePrinter* printer = nullptr;
    std::unique_ptr<printing::Printers> previousPrinters;
    test::Driver drive;
};

TEST_P(OrderRoad, ABlanketOrderIsConfirmedCalledOffLabelledAndDeliveredWithASecondOrder)
{
    ui::FormWindow& form = open("order");
    // 250 shower panels reach the second tier: 120.00 less 10 % = 108.00 start-up, 38.00 less 10 % = 34.20.
    // The product code is typed as a clerk types it, without its spaces.
    newOrder(form, "ds010100", "250", true);
    EXPECT_EQ(drive.text(form, "or_keyboard"), QStringLiteral("DS 01 0100"));
    toPage(form, "klant");
    drive.click(form, QStringLiteral("or_afroepparent"));
    drive.key(form, Qt::Key_PageDown);
    ASSERT_EQ(form.state(), ui::FormState::Browse);
    data::Record blanket = order("00000001");
    EXPECT_EQ(blanket[f_ordpx.or_type], QStringLiteral("P"));
    EXPECT_TRUE(blanket[f_ordpx.or_afroepparent]);
    EXPECT_EQ(blanket[f_ordpx.or_klnaam], QStringLiteral("Installaties De Smet bv"));
    EXPECT_EQ(blanket[f_ordpx.or_keyboard], QStringLiteral("DS 01 0100"));
    EXPECT_EQ(blanket[f_ordpx.or_opstart], d("108"));
    EXPECT_EQ(blanket[f_ordpx.or_ehp], d("34.2"));
    EXPECT_EQ(blanket[f_ordpx.or_saldo], d("250"));
    EXPECT_EQ(blanket[f_ordpx.or_btw], QStringLiteral("3"));
    EXPECT_EQ(blanket[f_ordpx.or_opmaak], QStringLiteral("JDS"));
    EXPECT_EQ(blanket[f_ordpx.or_actlevw], d("10")); // Sunday 1 March 2026 begins week 10
    EXPECT_EQ(lines("00000001"), 2);
    toPage(form, "detail");

    // Confirmed by print: F3 opens the confirmation on this order, Enter sends it to the printer.
    drive.key(form, Qt::Key_F3);
    ui::FormWindow* confirmation = find("prtord2");
    ASSERT_NE(confirmation, nullptr);
    test::Driver::activate(*confirmation);
    shot(*confirmation, QStringLiteral("prtord2"));
    drive.key(*confirmation, Qt::Key_Return);
    test::Driver::settle();
    ASSERT_EQ(printer->jobs.size(), 1);
    const QString confirmed = pdfText(printer->jobs.last());
    for (const char* figure : {"ORDERBEVESTIGING", "00000001", "8.550,00", "108,00", "8.658,00"})
        EXPECT_TRUE(confirmed.contains(QString::fromUtf8(figure))) << figure << "\n" << confirmed.toStdString();
    EXPECT_TRUE(order("00000001")[f_ordpx.or_bevestigd]);

    // A call-off of 100, in a dialog that holds the order form until it is done.
    test::Driver::activate(form);
    {
        test::ModalScript script([&](ui::FormWindow& callOff) {
            const QPointer<ui::FormWindow> alive(&callOff);
            shot(callOff, QStringLiteral("afroep"));
            drive.type(callOff, QStringLiteral("100"));
            drive.key(callOff, Qt::Key_Return);
            EXPECT_TRUE(!alive || alive->closed()) << "OK closes the dialog";
        });
        action(form, QStringLiteral("Afroep aanmaken"));
        EXPECT_EQ(script.seen, QStringList {QStringLiteral("afroep")});
    }
    EXPECT_EQ(order("00000001")[f_ordpx.or_saldo], d("150"));
    const data::Record child = order("00000002");
    EXPECT_EQ(child[f_ordpx.or_type], QStringLiteral("A"));
    EXPECT_EQ(child[f_ordpx.or_besteld], d("100"));
    EXPECT_EQ(child[f_ordpx.or_saldo], d("100"));
    EXPECT_EQ(child[f_ordpx.or_afroepparentorder], QStringLiteral("00000001"));
    EXPECT_EQ(child[f_ordpx.or_ehp], d("34.2"));
    EXPECT_EQ(lines("00000002"), 2);

    // Where its components stand in purchasing: none is ordered yet.
    {
        test::ModalScript script([&](ui::FormWindow& status) {
            const QPointer<ui::FormWindow> alive(&status);
            auto* grid = status.findChild<ui::Grid*>(QStringLiteral("componenten"));
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->view()->model()->rowCount(), 2);
            drive.key(status, Qt::Key_Escape);
            EXPECT_TRUE(!alive || alive->closed()) << "Escape closes the list";
        });
        action(form, QStringLiteral("Status componenten"));
        EXPECT_EQ(script.seen, QStringList {QStringLiteral("ordcompstatus")});
    }

    // Labelled: the label print opens on the order, Enter prints.
    test::Driver::activate(form);
    action(form, QStringLiteral("Afdruk etiket"));
    ui::FormWindow* labels = find("order_printetiket");
    ASSERT_NE(labels, nullptr);
    test::Driver::activate(*labels);
    shot(*labels, QStringLiteral("order_printetiket"));
    EXPECT_EQ(drive.text(*labels, QStringLiteral("ordernr")), QStringLiteral("00000001"));
    drive.key(*labels, Qt::Key_Return);
    test::Driver::settle();
    ASSERT_EQ(printer->jobs.size(), 2);
    EXPECT_TRUE(pdfText(printer->jobs.last()).contains(u"0000000100001"));
    delete labels;

    // A second order: 40 kitchen modules at 28.75 with 80.00 start-up.
    test::Driver::activate(form);
    newOrder(form, "KK 02 0200", "40", false);
    drive.key(form, Qt::Key_PageDown);
    ASSERT_EQ(form.state(), ui::FormState::Browse);
    EXPECT_EQ(order("00000003")[f_ordpx.or_ehp], d("28.75"));

    // Both onto one note: 60 of the call-off, the 40 modules with their start-up cost.
    {
        test::ModalScript script([&](ui::FormWindow& toNote) {
            auto* grid = toNote.findChild<ui::Grid*>(QStringLiteral("orders"));
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->view()->model()->rowCount(), 3); // the blanket order, the call-off and the second order
            cell(*grid, 1, 4, QStringLiteral("60"));
            cell(*grid, 1, 6, QStringLiteral("3"));
            cell(*grid, 2, 4, QStringLiteral("40"));
            tick(*grid, 2, 8);
            shot(toNote, QStringLiteral("ordvzn"));
            press(toNote, QStringLiteral("Ok"));
        });
        action(form, QStringLiteral("Order -> Levbon "));
        EXPECT_EQ(script.seen, QStringList {QStringLiteral("ordvzn")});
    }
    test::Driver::settle();
    ui::FormWindow* note = find("levbon");
    ASSERT_NE(note, nullptr) << "the note opens in the delivery-note form";

    const data::Record called = order("00000002");
    EXPECT_EQ(called[f_ordpx.or_geleverd], d("60"));
    EXPECT_EQ(called[f_ordpx.or_saldo], d("40"));
    EXPECT_FALSE(called[f_ordpx.or_afboek]);
    const data::Record second = order("00000003");
    EXPECT_EQ(second[f_ordpx.or_geleverd], d("40"));
    EXPECT_EQ(second[f_ordpx.or_saldo], d("0"));
    EXPECT_TRUE(second[f_ordpx.or_afboek]);
    EXPECT_TRUE(second[f_ordpx.or_opstfak]);
    EXPECT_EQ(order("00000001")[f_ordpx.or_saldo], d("150")) << "the blanket order is not delivered";
    const auto noteRows = rows(f_hlpx, QStringLiteral("hl_nrl"), QStringLiteral("00000001"));
    ASSERT_EQ(noteRows.size(), 1U);
    EXPECT_EQ(text::trim(noteRows[0][f_hlpx.hl_bonnr]), QStringLiteral("00000002;00000003;"));
    const std::vector<std::pair<QString, Decimal>> expected {
        {QStringLiteral("ORDER NR : 00000002 /"), d("0")},
        {QStringLiteral("Klantomschrijving : Douchepaneel Scheldezicht"), d("0")},
        {QStringLiteral("Omschr. & KB Referentie : Paneel 4 toetsen/DS 01 0100"), d("60")},
        {QString(), d("0")},
        {QStringLiteral("ORDER NR : 00000003 /"), d("0")},
        {QStringLiteral("Klantomschrijving : Keukenmodule"), d("0")},
        {QStringLiteral("STARTKOSTEN"), d("1")},
        {QStringLiteral("Omschr. & KB Referentie : Module keukenkraan/KK 02 0200"), d("40")},
        {QString(), d("0")},
    };
    EXPECT_EQ(noteLines(QStringLiteral("00000001")), expected);
    // No article is on the note: the stock stays.
    EXPECT_EQ(rows(f_arpx, QStringLiteral("ar_cod"), QStringLiteral("TH-300")).at(0)[f_arpx.ar_vor], d("100"));

    // The note becomes an invoice: 60 x 34.20 = 2052.00, 80.00, 40 x 28.75 = 1150.00; 3282.00 without VAT,
    // 689.22 VAT at 21 %, 3971.22 in all.
    test::Driver::activate(*note);
    drive.expectMessage(QStringLiteral("factuur aan te maken"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("direct af te drukken"), ui::AnswerYes);
    action(*note, QStringLiteral("Aanmaken factuur"));
    drive.verifyMessages();
    ASSERT_EQ(printer->jobs.size(), 3);
    const QString invoice = pdfText(printer->jobs.last());
    for (const char* figure : {"FACTUUR", "2.052,00", "80,00", "1.150,00", "3.282,00", "689,22", "3.971,22"})
        EXPECT_TRUE(invoice.contains(QString::fromUtf8(figure))) << figure << "\n" << invoice.toStdString();
}

// Undoing a new order leaves neither its component lines nor a tooling note, and its number comes back.
TEST_P(OrderRoad, UndoingANewOrderLeavesNothingBehind)
{
    ui::FormWindow& form = open("order");
    newOrder(form, "DS 01 0100", "10", true);
    EXPECT_EQ(lines("00000001"), 2);
    drive.expectMessage(QStringLiteral("Prijzen opnieuw berekenen ?"), ui::AnswerNo);
    fill(form, "or_type", QStringLiteral("Toolingorder"));
    drive.verifyMessages();
    drive.expectMessage(QStringLiteral("ongedaan te maken"), ui::AnswerYes);
    drive.key(form, Qt::Key_Escape);
    drive.verifyMessages();
    EXPECT_EQ(form.state(), ui::FormState::Browse);
    EXPECT_EQ(count(f_ordpx), 0);
    EXPECT_EQ(lines("00000001"), 0);
    EXPECT_EQ(count(f_hlpx), 0);
    EXPECT_EQ(count(f_dlpx), 0);
    EXPECT_EQ(count(docentry), 0) << "no note of entry stays";
    // The next order takes the number again, without lines of the undone one.
    newOrder(form, "KK 02 0200", "5", false);
    EXPECT_EQ(drive.text(form, QStringLiteral("or_cod")), QStringLiteral("00000001"));
    EXPECT_EQ(lines("00000001"), 0);

    // Deleting a saved order leaves its lines.
    toPage(form, "product");
    drive.expectMessage(QStringLiteral("Opgelet, componentenlijst werd gewijzigd !"));
    fill(form, "or_keyboard", QStringLiteral("DS 01 0100"));
    drive.key(form, Qt::Key_PageDown);
    drive.verifyMessages();
    ASSERT_EQ(form.state(), ui::FormState::Browse);
    EXPECT_EQ(lines("00000001"), 2);
    drive.expectMessage(QStringLiteral("Wilt u zeker dit record schrappen"), ui::AnswerYes);
    drive.key(form, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_EQ(count(f_ordpx), 0);
    EXPECT_EQ(lines("00000001"), 2);
}

// An undo whose lines cannot be deleted undoes nothing: the order stays in editing with its lines and keeps its
// number, so that no later order of that number inherits them; the next undo goes through.
TEST_P(OrderRoad, AnUndoThatCannotDeleteTheLinesUndoesNothing)
{
    ui::FormWindow& form = open("order");
    newOrder(form, "DS 01 0100", "10", true);
    ASSERT_EQ(lines("00000001"), 2);
    test::installFaults(*db, {&f_orddpx});
    test::failWrite(*db, 1);
    drive.expectMessage(QStringLiteral("ongedaan te maken"), ui::AnswerYes);
    drive.expectMessage(QString()); // the failed write, in whatever words
    drive.key(form, Qt::Key_Escape);
    test::failWrite(*db, -1);
    drive.verifyMessages();
    EXPECT_EQ(form.state(), ui::FormState::Edit);
    EXPECT_EQ(lines("00000001"), 2);
    EXPECT_EQ(count(docentry), 1) << "the order is still being entered";

    drive.expectMessage(QStringLiteral("ongedaan te maken"), ui::AnswerYes);
    drive.key(form, Qt::Key_Escape);
    drive.verifyMessages();
    EXPECT_EQ(form.state(), ui::FormState::Browse);
    EXPECT_EQ(lines("00000001"), 0);
    EXPECT_EQ(count(docentry), 0);
    newOrder(form, "KK 02 0200", "5", false);
    EXPECT_EQ(drive.text(form, QStringLiteral("or_cod")), QStringLiteral("00000001"));
    EXPECT_EQ(lines("00000001"), 0);
}

// Tab out of the product shows a message in a window of its own, which takes the focus; when no window
// manager gives it back, the keys typed next still reach the quantity the focus moved to, and replace its 0.
TEST_P(OrderRoad, AQuantityTypedAfterTheComponentMessageReplacesTheZero)
{
    ui::FormWindow& form = open("order");
    drive.key(form, Qt::Key_F5);
    drive.key(form, Qt::Key_Return);
    fill(form, "or_klt", QStringLiteral("1"));
    toPage(form, "product");
    drive.click(form, QStringLiteral("or_keyboard"));
    drive.type(form, QStringLiteral("ds010100"));
    QWidget box;
    const ui::MessageHandler previous = ui::setMessageHandler([&](const ui::Message&) {
        box.show();
        test::Driver::activate(box);
        box.hide();
        test::Driver::settle();
        return int(ui::AnswerOk);
    });
    drive.key(form, Qt::Key_Tab);
    ui::setMessageHandler(previous);
    QWidget* quantity = form.control(QStringLiteral("or_besteld"))->focusWidget();
    ASSERT_FALSE(quantity->hasFocus()) << "the window is not active again";
    QTest::keyClicks(quantity, QStringLiteral("250"));
    EXPECT_EQ(drive.text(form, QStringLiteral("or_besteld")), QStringLiteral("250"));
    test::Driver::activate(form);
    drive.key(form, Qt::Key_Tab);
    EXPECT_EQ(dynamic_cast<framework::DataForm&>(form).record()[f_ordpx.or_besteld], d("250"));
    drive.expectMessage(QStringLiteral("ongedaan te maken"), ui::AnswerYes);
    drive.key(form, Qt::Key_Escape);
    drive.verifyMessages();
}

// The information for the confirmation is chosen by its code, zero-padded, and its text is taken over.
TEST_P(OrderRoad, TheConfirmationTakesTheTextOfAnInformationCode)
{
    add(ordinfo,
        {{"io_code", "000001"}, {"io_oms", "Levering"}, {"io_info", Value::memo(QStringLiteral("Franco werf"))}});
    ui::FormWindow& form = open("order");
    newOrder(form, "KK 02 0200", "5", false);
    toPage(form, "product");
    fill(form, "or_infocod", QStringLiteral("1"));
    EXPECT_EQ(drive.text(form, QStringLiteral("or_infocod")), QStringLiteral("000001"));
    EXPECT_EQ(text::trim(dynamic_cast<framework::DataForm&>(form).record()[f_ordpx.or_bevinfo]),
              QStringLiteral("Franco werf"));
    drive.expectMessage(QStringLiteral("ongedaan te maken"), ui::AnswerYes);
    drive.key(form, Qt::Key_Escape);
    drive.verifyMessages();
}

// The customer brings its product type and sector; they and a typed transporter show what they stand for.
TEST_P(OrderRoad, TheOrdersCodesShowTheirDescriptions)
{
    add(transp, {{"tr_cod", "TR1"}, {"tr_naam", "Transport Vermeulen"}});
    add(prodtype, {{"pt_code", "PAN"}, {"pt_oms", "Panelen"}});
    add(sector, {{"se_code", "BOUW"}, {"se_oms", "Bouwsector"}});
    add(klpx,
        {{"kl_cod", "000002"},
         {"kl_nam", "Bouwbedrijf Claes"},
         {"kl_mnt", "EUR"},
         {"kl_pt", "PAN"},
         {"kl_sector", "BOUW"}});
    add(f_kapx,
        {{"ka_ref", "000002"},
         {"ka_cod", "000001"},
         {"ka_nam", "Werf Gent"},
         {"ka_str", "Dok Noord 7"},
         {"ka_gem", "Gent"}});
    ui::FormWindow& form = open("order");
    drive.key(form, Qt::Key_F5);
    drive.key(form, Qt::Key_Return);
    ASSERT_EQ(form.state(), ui::FormState::Edit);
    fill(form, "or_klt", QStringLiteral("2"));
    EXPECT_EQ(drive.text(form, QStringLiteral("or_pt")), QStringLiteral("PAN"));
    EXPECT_EQ(drive.text(form, QStringLiteral("pt_oms")), QStringLiteral("Panelen"));
    EXPECT_EQ(drive.text(form, QStringLiteral("se_oms")), QStringLiteral("Bouwsector"));
    auto* addresses = dynamic_cast<ui::ComboBox*>(form.control(QStringLiteral("or_levad")));
    ASSERT_NE(addresses, nullptr);
    EXPECT_GE(addresses->combo()->findText(QStringLiteral("Werf Gent, Dok Noord 7, Gent")), 0)
        << "a delivery address shows its name, street and town";
    fill(form, "or_transp", QStringLiteral("tr1"));
    EXPECT_EQ(drive.text(form, QStringLiteral("or_transp")), QStringLiteral("TR1"));
    EXPECT_EQ(drive.text(form, QStringLiteral("tr_naam")), QStringLiteral("Transport Vermeulen"));
    drive.expectMessage(QStringLiteral("ongedaan te maken"), ui::AnswerYes);
    drive.key(form, Qt::Key_Escape);
    drive.verifyMessages();
}

// Two workstations at one order: while the other holds it, OK refuses, writes nothing and keeps what the
// clerk typed; once it is free the same OK delivers, on the order as the other left it.
TEST_P(OrderRoad, AnOrderHeldByAnotherWorkstationIsDeliveredOnce)
{
    ui::FormWindow& form = open("order");
    newOrder(form, "KK 02 0200", "40", false);
    drive.key(form, Qt::Key_PageDown);
    ASSERT_EQ(form.state(), ui::FormState::Browse);

    {
        test::ModalScript script([&](ui::FormWindow& toNote) {
            const QPointer<ui::FormWindow> alive(&toNote);
            auto* grid = toNote.findChild<ui::Grid*>(QStringLiteral("orders"));
            ASSERT_NE(grid, nullptr);
            cell(*grid, 0, 4, QStringLiteral("25"));
            tick(*grid, 0, 8);
            // The other workstation delivers 10 of the same order meanwhile, under its lock.
            {
                data::DataSession other(openAgain());
                auto& a = other.select(f_ordpx);
                a.setOrder(f_ordpx.code.index);
                ASSERT_TRUE(a.seek(QStringLiteral("00000001"), true));
                ASSERT_TRUE(a.tryLock());
                drive.expectMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
                press(toNote, QStringLiteral("Ok"));
                drive.verifyMessages();
                ASSERT_TRUE(alive && !alive->closed()) << "the form stays open";
                EXPECT_EQ(count(f_hlpx), 0);
                EXPECT_EQ(order("00000001")[f_ordpx.or_geleverd], d("0"));
                a.set(f_ordpx.or_geleverd, d("10"));
                a.set(f_ordpx.or_saldo, d("30"));
                a.unlock();
            }
            press(toNote, QStringLiteral("Ok"));
            EXPECT_TRUE(!alive || alive->closed());
        });
        action(form, QStringLiteral("Order -> Levbon "));
        EXPECT_EQ(script.seen, QStringList {QStringLiteral("ordvzn")});
    }
    test::Driver::settle();
    const data::Record delivered = order("00000001");
    EXPECT_EQ(delivered[f_ordpx.or_geleverd], d("35")); // 10 + 25
    EXPECT_EQ(delivered[f_ordpx.or_saldo], d("5"));
    EXPECT_EQ(count(f_hlpx), 1);
    EXPECT_EQ(noteLines(QStringLiteral("00000001")).at(2), (std::pair {QStringLiteral("STARTKOSTEN"), d("1")}));
    EXPECT_EQ(noteLines(QStringLiteral("00000001")).at(3).second, d("25"));
    EXPECT_TRUE(delivered[f_ordpx.or_opstfak]);

    // The start-up cost went onto a note: its cell can no longer be ticked. Another customer typed in the list
    // names that customer in the caption and beside the key, and lists its orders.
    add(klpx, {{"kl_cod", "000002"}, {"kl_nam", "Bouwbedrijf Claes"}, {"kl_mnt", "EUR"}});
    test::Driver::activate(form);
    test::ModalScript script([&](ui::FormWindow& toNote) {
        auto* grid = toNote.findChild<ui::Grid*>(QStringLiteral("orders"));
        ASSERT_NE(grid, nullptr);
        auto* m = grid->view()->model();
        ASSERT_EQ(m->rowCount(), 1);
        EXPECT_FALSE(m->flags(m->index(0, 8)) & Qt::ItemIsUserCheckable);
        EXPECT_TRUE(m->flags(m->index(0, 9)) & Qt::ItemIsUserCheckable);
        EXPECT_TRUE(toNote.caption().endsWith(QStringLiteral("klant Installaties De Smet bv")));
        EXPECT_EQ(drive.text(toNote, QStringLiteral("kl_nam")), QStringLiteral("Installaties De Smet bv"));
        fill(toNote, "klant", QStringLiteral("2"));
        EXPECT_TRUE(toNote.caption().endsWith(QStringLiteral("klant Bouwbedrijf Claes")))
            << toNote.caption().toStdString();
        EXPECT_EQ(drive.text(toNote, QStringLiteral("kl_nam")), QStringLiteral("Bouwbedrijf Claes"));
        EXPECT_EQ(grid->view()->model()->rowCount(), 0);
    });
    action(form, QStringLiteral("Order -> Levbon "));
    EXPECT_EQ(script.seen, QStringList {QStringLiteral("ordvzn")});
}

// Two workstations at one blanket order: while the other holds it, the call-off's OK says so, makes nothing
// and keeps the dialog; once it is free the same OK calls off from the balance the other left.
TEST_P(OrderRoad, ACallOffOfABlanketOrderHeldElsewhereMakesNothing)
{
    ui::FormWindow& form = open("order");
    newOrder(form, "KK 02 0200", "500", false);
    toPage(form, "klant");
    drive.click(form, QStringLiteral("or_afroepparent"));
    drive.key(form, Qt::Key_PageDown);
    ASSERT_EQ(form.state(), ui::FormState::Browse);

    test::ModalScript script([&](ui::FormWindow& callOff) {
        const QPointer<ui::FormWindow> alive(&callOff);
        drive.type(callOff, QStringLiteral("30"));
        {
            data::DataSession other(openAgain());
            auto& a = other.select(f_ordpx);
            a.setOrder(f_ordpx.code.index);
            ASSERT_TRUE(a.seek(QStringLiteral("00000001"), true));
            ASSERT_TRUE(a.tryLock());
            drive.expectMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
            drive.key(callOff, Qt::Key_Return);
            drive.verifyMessages();
            ASSERT_TRUE(alive && !alive->closed()) << "the dialog stays open";
            EXPECT_EQ(count(f_ordpx), 1) << "no call-off is made";
            EXPECT_EQ(order("00000001")[f_ordpx.or_saldo], d("500"));
            a.set(f_ordpx.or_saldo, d("450")); // the other called off 50
            a.unlock();
        }
        drive.key(callOff, Qt::Key_Return);
        EXPECT_TRUE(!alive || alive->closed());
    });
    action(form, QStringLiteral("Afroep aanmaken"));
    EXPECT_EQ(script.seen, QStringList {QStringLiteral("afroep")});
    EXPECT_EQ(count(f_ordpx), 2);
    EXPECT_EQ(order("00000001")[f_ordpx.or_saldo], d("420"));
    EXPECT_EQ(order("00000002")[f_ordpx.or_besteld], d("30"));
}

// A tooling order saved while another workstation holds its product says that the product's warning could not
// be set, and is saved all the same.
TEST_P(OrderRoad, AToolingOrderOfAProductHeldElsewhereSaysTheWarningIsNotSet)
{
    ui::FormWindow& form = newToolingOrder();
    ASSERT_EQ(form.state(), ui::FormState::Edit);
    fill(form, "or_keyboard", QStringLiteral("TL 09 0900"));
    toPage(form, "klant");
    fill(form, "or_klt", QStringLiteral("1"));
    toPage(form, "product");
    fill(form, "or_tooling", QStringLiteral("1250"));
    drive.verifyMessages();
    data::DataSession other(openAgain());
    auto& held = other.select(f_kbpx);
    held.setOrder(f_kbpx.code.index);
    ASSERT_TRUE(held.seek(QStringLiteral("TL 09 0900"), true));
    ASSERT_TRUE(held.tryLock());
    drive.expectMessage(QStringLiteral("Keyboard wordt momenteel gewijzigd !"));
    drive.expectMessage(QStringLiteral("Wenst u direct een leveringsbon "), ui::AnswerNo);
    drive.key(form, Qt::Key_PageDown);
    drive.verifyMessages();
    ASSERT_EQ(form.state(), ui::FormState::Browse);
    held.unlock();
    EXPECT_FALSE(rows(f_kbpx, QStringLiteral("kb_cod"), QStringLiteral("TL 09 0900")).at(0)[f_kbpx.kb_tooling]);
}

// A new tooling order makes its delivery note when it is saved and the clerk wants it; a refused save first
// makes none.
TEST_P(OrderRoad, ANewToolingOrderMakesItsNoteOnce)
{
    add(f_klprz,
        {{"kp_kb", "TL 09 0900"},
         {"kp_det", "000020"},
         {"kp_klt", "000001"},
         {"kp_mnt", "EUR"},
         {"kp_van1", d("1")},
         {"kp_toolkl1", d("1250")}});
    ui::FormWindow& form = newToolingOrder();
    ASSERT_EQ(form.state(), ui::FormState::Edit);
    fill(form, "or_tooling", QStringLiteral("1250"));
    // No product, no customer: the first check speaks, and no note is offered.
    drive.expectMessage(QStringLiteral("Er dient een keyboard te worden ingevuld"));
    drive.key(form, Qt::Key_PageDown);
    drive.verifyMessages();
    ASSERT_EQ(form.state(), ui::FormState::Edit);
    fill(form, "or_keyboard", QStringLiteral("TL 09 0900"));
    drive.expectMessage(QStringLiteral("Er dient een klant te worden ingevuld"));
    drive.key(form, Qt::Key_PageDown);
    drive.verifyMessages();
    EXPECT_EQ(count(f_hlpx), 0);
    // The product was chosen before the customer: no tier, the tooling cost is typed again.
    EXPECT_EQ(drive.text(form, QStringLiteral("or_tooling")), QStringLiteral("0,00"));
    toPage(form, "klant");
    fill(form, "or_klt", QStringLiteral("1"));
    toPage(form, "product");
    fill(form, "or_tooling", QStringLiteral("1250"));
    drive.expectMessage(QStringLiteral("Wenst u direct een leveringsbon "), ui::AnswerYes);
    drive.key(form, Qt::Key_PageDown);
    drive.verifyMessages();
    ASSERT_EQ(form.state(), ui::FormState::Browse);
    const data::Record o = order("00000001");
    EXPECT_TRUE(o[f_ordpx.or_toolfak]);
    EXPECT_TRUE(o[f_ordpx.or_afboek]);
    EXPECT_EQ(o[f_ordpx.or_saldo], d("0"));
    EXPECT_EQ(o[f_ordpx.or_geleverd], d("1"));
    EXPECT_EQ(count(f_hlpx), 1);
    const auto lines = noteLines(QStringLiteral("00000001"));
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[3], (std::pair {QStringLiteral("Tooling"), d("1")}));
    EXPECT_TRUE(rows(f_kbpx, QStringLiteral("kb_cod"), QStringLiteral("TL 09 0900")).at(0)[f_kbpx.kb_tooling])
        << "the next order of the product warns";

    // Edited and saved again: a changed quantity asks before it prices, the balance follows all the same,
    // and no second note is made.
    drive.key(form, Qt::Key_F6);
    ASSERT_EQ(form.state(), ui::FormState::Edit);
    drive.expectMessage(QStringLiteral("Prijzen opnieuw berekenen ?"), ui::AnswerNo);
    fill(form, "or_besteld", QStringLiteral("3"));
    drive.verifyMessages();
    drive.key(form, Qt::Key_PageDown);
    ASSERT_EQ(form.state(), ui::FormState::Browse);
    EXPECT_EQ(count(f_hlpx), 1);
    EXPECT_EQ(order("00000001")[f_ordpx.or_saldo], d("2")); // 3 - 1
    EXPECT_EQ(order("00000001")[f_ordpx.or_tooling], d("1250"));

    // The next order of the product warns once; Yes clears the mark, and the order is a first order.
    drive.key(form, Qt::Key_F5);
    drive.key(form, Qt::Key_Return);
    fill(form, "or_klt", QStringLiteral("1"));
    toPage(form, "product");
    drive.expectMessage(QStringLiteral("Eerste bestelling na toolingskost. Mag deze melding worden afgezet"),
                        ui::AnswerYes);
    fill(form, "or_keyboard", QStringLiteral("TL 09 0900"));
    drive.verifyMessages();
    EXPECT_EQ(drive.text(form, QStringLiteral("or_type")), QStringLiteral("Eerste order na tooling of modificatie"));
    EXPECT_FALSE(rows(f_kbpx, QStringLiteral("kb_cod"), QStringLiteral("TL 09 0900")).at(0)[f_kbpx.kb_tooling]);
}

// A product flagged for tooling and modification while another workstation edits it: both questions are asked,
// neither flag can be cleared, and the order is a first order that keeps the modification warning.
TEST_P(OrderRoad, TheFlagsOfAProductHeldElsewhereStay)
{
    add(f_kbpx, {{"kb_cod", "MD 03 0300"}, {"kb_swtoms", "Module"}, {"kb_tooling", true}, {"kb_modificatie", true}});
    data::DataSession other(openAgain());
    auto& held = other.select(f_kbpx);
    held.setOrder(f_kbpx.code.index);
    ASSERT_TRUE(held.seek(QStringLiteral("MD 03 0300"), true));
    ASSERT_TRUE(held.tryLock());

    ui::FormWindow& form = open("order");
    newOrder(form, "KK 02 0200", "5", false);
    EXPECT_EQ(drive.text(form, QStringLiteral("or_type")), QStringLiteral("Gewoon order"));
    drive.expectMessage(QStringLiteral("Eerste bestelling na toolingskost. Mag deze melding worden afgezet"),
                        ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Keyboard wordt momenteel gewijzigd !"));
    drive.expectMessage(QStringLiteral("Eerste bestelling na modificatie. Mag deze melding worden afgezet"),
                        ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Keyboard wordt momenteel gewijzigd !"));
    fill(form, "or_keyboard", QStringLiteral("MD 03 0300"));
    drive.verifyMessages();
    EXPECT_EQ(drive.text(form, QStringLiteral("or_type")), QStringLiteral("Eerste order na tooling of modificatie"));
    drive.key(form, Qt::Key_PageDown);
    ASSERT_EQ(form.state(), ui::FormState::Browse);
    EXPECT_TRUE(order("00000001")[f_ordpx.or_mesmod]);
    held.unlock();
    const data::Record product = rows(f_kbpx, QStringLiteral("kb_cod"), QStringLiteral("MD 03 0300")).at(0);
    EXPECT_TRUE(product[f_kbpx.kb_tooling]);
    EXPECT_TRUE(product[f_kbpx.kb_modificatie]);
}

// Lines by hand: refused without a customer; the first one locks the customer and takes its article's
// description; the lines are in the table as soon as they are made.
TEST_P(OrderRoad, LinesAreAddedByHandOnceTheOrderHasACustomer)
{
    ui::FormWindow& form = open("order");
    drive.key(form, Qt::Key_F5);
    drive.key(form, Qt::Key_Return);
    ASSERT_EQ(form.state(), ui::FormState::Edit);
    toPage(form, "detail");
    drive.expectMessage(QStringLiteral("Er dient een klant en muntcode ingevuld te zijn voor u lijnen kan toevoegen"));
    drive.key(form, Qt::Key_PageUp, Qt::ControlModifier);
    drive.verifyMessages();
    EXPECT_EQ(lines("00000001"), 0);

    toPage(form, "klant");
    fill(form, "or_klt", QStringLiteral("1"));
    toPage(form, "detail");
    drive.key(form, Qt::Key_PageUp, Qt::ControlModifier);
    fill(form, "ord_grc", QStringLiteral("KRANEN"));
    fill(form, "ord_art", QStringLiteral("TH-300"));
    EXPECT_EQ(drive.text(form, QStringLiteral("ord_oms")), QStringLiteral("Thermostatische douchekraan"));
    EXPECT_TRUE(form.control(QStringLiteral("ord_art"))->editable()) << "no quantity yet";
    fill(form, "ord_aant", QStringLiteral("2"));
    EXPECT_FALSE(form.control(QStringLiteral("ord_art"))->editable()) << "article and quantity are given";
    drive.key(form, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(lines("00000001"), 1);
    // A second line takes the group of the first; "Ok" on the first moves to it and, as it has an article, to
    // its description.
    drive.key(form, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(drive.focused(form), QStringLiteral("ord_grc"));
    fill(form, "ord_art", QStringLiteral("TH-300"));
    fill(form, "ord_aant", QStringLiteral("1"));
    for (QAbstractButton* b : form.findChildren<QAbstractButton*>())
        if (b->toolTip() == QStringLiteral("Eén lijn omhoog"))
            QTest::mouseClick(b, Qt::LeftButton);
    test::Driver::settle();
    press(form, QStringLiteral("Ok"));
    EXPECT_EQ(drive.focused(form), QStringLiteral("ord_oms"));
    EXPECT_EQ(lines("00000001"), 2);
    EXPECT_FALSE(form.control(QStringLiteral("or_klt"))->editable()) << "the lines lock the customer";
    drive.expectMessage(QStringLiteral("Er dient een keyboard te worden ingevuld"));
    drive.key(form, Qt::Key_PageDown);
    drive.verifyMessages();
    ASSERT_EQ(form.state(), ui::FormState::Edit) << "no product yet";
    const auto stored = rows(f_orddpx, QStringLiteral("ord_code"), QStringLiteral("00000001"));
    ASSERT_EQ(stored.size(), 2U);
    EXPECT_EQ(text::trim(stored[0][f_orddpx.ord_det]), QStringLiteral("000020"));
    EXPECT_EQ(stored[0][f_orddpx.ord_aant], d("2"));

    // Saved, and the line put into a purchase proposal: "Status 'besteld' afzetten" clears the mark at once,
    // while browsing.
    toPage(form, "product");
    fill(form, "or_keyboard", QStringLiteral("KK 02 0200"));
    drive.key(form, Qt::Key_PageDown);
    ASSERT_EQ(form.state(), ui::FormState::Browse);
    {
        data::DataSession other(openAgain());
        auto& a = other.select(f_orddpx);
        a.setOrder(f_orddpx.code.index);
        ASSERT_TRUE(a.seek(QStringLiteral("00000001000020"), true));
        a.set(f_orddpx.ord_besteld, true);
    }
    dynamic_cast<framework::DataForm&>(form).nvreread();
    toPage(form, "detail");
    QTableView* view = nullptr;
    for (auto* t : form.findChildren<QTableView*>())
        if (t->isVisible())
            view = t;
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(0, 0)).center());
    test::Driver::settle();
    // The menu that the right click opens, chosen from as soon as it shows.
    bool offered = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) {
                watch.stop();
                for (QAction* a : menu->actions())
                    if (a->text() == QStringLiteral("Status 'besteld' afzetten") && a->isEnabled()) {
                        offered = true;
                        a->trigger();
                    }
                menu->close();
            }
    });
    watch.start();
    emit view->customContextMenuRequested(QPoint(10, 10));
    test::Driver::settle();
    EXPECT_TRUE(offered);
    EXPECT_FALSE(rows(f_orddpx, QStringLiteral("ord_code"), QStringLiteral("00000001")).at(0)[f_orddpx.ord_besteld]);
}

// An order that stands on stop or waits is not printed.
TEST_P(OrderRoad, AnOrderOnStopIsNotPrinted)
{
    ui::FormWindow& form = open("order");
    newOrder(form, "KK 02 0200", "5", false);
    toPage(form, "klant");
    fill(form, "or_status", QStringLiteral("Stop"));
    drive.key(form, Qt::Key_PageDown);
    ASSERT_EQ(form.state(), ui::FormState::Browse);
    drive.expectMessage(QStringLiteral("Status project staat op 'Stop' of 'Wachten', kan niet worden afgedrukt"));
    drive.key(form, Qt::Key_F3);
    drive.verifyMessages();
    EXPECT_EQ(find("prtord2"), nullptr);
    EXPECT_TRUE(printer->jobs.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderRoad, ::testing::ValuesIn(test::engines()));

} // namespace
