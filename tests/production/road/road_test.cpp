// The road of a finished product by keys, as the workshop walks it: a shower panel is defined with six
// components, a price for each of two customers and a bin; both customers order it and the orders are
// planned in different weeks; the components are ordered through the purchase proposal and part of them
// arrive. The follow-up, the order lists and the production sheet then tell per component line what was
// ordered, received and is still missing. A change of the product's components afterwards leaves the
// orders' own lines as they were.
#include "sales/support/salesdb.h"

#include "driver.h"
#include "officeprinter.h"

#include "framework/keyinput.h"
#include "orders/module.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "printing/config.h"
#include "printing/printers.h"
#include "production/followup.h"
#include "production/module.h"
#include "purchasing/module.h"
#include "routines/numbering.h"
#include "routines/register.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/orders.h"
#include "schema/purchasing.h"
#include "schema/shell.h"
#include "schema/suppliers.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"
#include "shell/admin/formhost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <map>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

using test::OfficePrinter;
using test::pdfText;

struct Component {
    const char* code;
    const char* name;
    const char* supplier; // empty: taken from stock, never ordered
    const char* quantity;
};
const Component components[] = {
    {"TH-300", "Thermostatische douchekraan", "000001", "1"},
    {"KOG-15", "Kogelkraan 1/2\"", "000001", "2"},
    {"SLANG", "Doucheslang 150 cm", "000002", "1"},
    {"KOP", "Handdouche chroom", "000002", "1"},
    {"WAND", "Wandhouder", "000002", "2"},
    {"PLAAT", "Montageplaat", "", "1"},
};

class ProductRoad : public test::SalesDatabase {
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
        app.tempFolder = dir.path() + u'/';
        app.user = QStringLiteral("JDS");
        app.workstation = QStringLiteral("WERKPLAATS#JDS");
        app.language = QStringLiteral("N");
        clock::set(QDateTime(QDate(2026, 3, 4), QTime(9, 0))); // Wednesday of week 10
        framework::KeyInput::drawNumber = routines::drawKey;
        framework::KeyInput::giveBackNumber = routines::giveBackKey;
        framework::KeyInput::registerNumber = routines::registerTypedKey;
        session::setMessageHook([](const session::MessageRequest& r) {
            return ui::showMessage(r.text, static_cast<ui::MessageType>(r.type), r.caption);
        });
        auto& ms = session::msys();
        ms.define();
        ms.set(session::ms.ms_btw(3), Decimal(21));
        ms.set(session::ms.ms_btwcode, QStringLiteral("3"));
        ms.set(session::ms.ms_munt, QStringLiteral("EUR"));
        ms.set(session::ms.ms_muntafk, QStringLiteral("EUR"));
        ms.set(session::ms.ms_euro, true);
        ms.set(session::ms.ms_prtdec, Decimal(2));
        ms.buildLists();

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
        purchasing::registerForms();
        production::registerForms();
        shell::admin::installFormHost();

        for (auto [type, text] : {std::pair {"G", "Gewoon order"}, {"T", "Toolingorder"}})
            add(order_type, {{"ot_type", type}, {"ot_oms", text}});
        session::lists().loadOrderTypes(*session);
        add(mntpx, {{"mt_cod", "EUR"}, {"mt_oms", "Euro"}, {"mt_munt", "EUR"}});
        add(nrpx, {{"nr_cod", "BST"}, {"nr_master", true}});
        add(btwcodes, {{"btw_code", "3"}, {"btw_omsn", "BTW 21 %"}, {"btw_sel", true}});
        add(klpx, {{"kl_cod", "000001"}, {"kl_nam", "Installaties De Smet bv"}, {"kl_mnt", "EUR"}, {"kl_t", "N"}});
        add(klpx, {{"kl_cod", "000002"}, {"kl_nam", "Sanitair Lambert"}, {"kl_mnt", "EUR"}, {"kl_t", "N"}});
        add(lvpx, {{"lv_cod", "000001"}, {"lv_nam", "Kranen Dewulf"}, {"lv_mnt", "EUR"}, {"lv_t", "N"}});
        add(lvpx, {{"lv_cod", "000002"}, {"lv_nam", "Douche-accessoires Claes"}, {"lv_mnt", "EUR"}, {"lv_t", "N"}});
        add(f_grpx, {{"gr_cod", "KRA"}, {"gr_oms", "Kranen"}});
        for (const Component& m : components)
            add(f_arpx,
                {{"ar_grc", "KRA"},
                 {"ar_cod", m.code},
                 {"ar_omn", m.name},
                 {"ar_nve", "ST"},
                 {"ar_munt", "EUR"},
                 {"ar_lev", m.supplier},
                 {"ar_voorraad", *m.supplier == 0},
                 {"ar_vanaf1", 1},
                 {"ar_akp1", d("4.5")}});
        add(f_defbak, {{"def_code", "TOETS"}, {"def_oms", "Reservetoetsen"}});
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

    // --- the clerk's hands ---
    ui::FormWindow& open(const char* name, std::vector<Value> args = {})
    {
        ui::FormWindow* f = ui::FormRegistry::instance().open(QString::fromLatin1(name), std::move(args));
        EXPECT_NE(f, nullptr) << name;
        f->resize(1280, 720);
        test::Driver::activate(*f);
        return *f;
    }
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
    // Types into a cell of a grid: to the cell, F2, the value, Enter.
    void cell(QTableView* view, int row, int column, const QString& value)
    {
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
    // A new order of the customer: F5, Enter on the drawn number, the customer, the product and the quantity.
    void newOrder(ui::FormWindow& f, const char* customer, const char* quantity)
    {
        drive.key(f, Qt::Key_F5);
        drive.key(f, Qt::Key_Return);
        ASSERT_EQ(f.state(), ui::FormState::Edit);
        fill(f, "or_klt", QString::fromLatin1(customer));
        drive.key(f, Qt::Key_P, Qt::AltModifier);
        drive.expectMessage(QStringLiteral("Opgelet, componentenlijst werd gewijzigd !"));
        fill(f, "or_keyboard", QStringLiteral("DS 01 0100"));
        fill(f, "or_besteld", QString::fromLatin1(quantity));
        drive.verifyMessages();
        drive.key(f, Qt::Key_PageDown);
        ASSERT_EQ(f.state(), ui::FormState::Browse);
    }
    // A receipt typed into the receipt dialog, on the row of the receipt list of the purchase order.
    void receive(const char* number, int row, const char* quantity)
    {
        ui::FormWindow& screen = open("afboek", {Value(QString::fromLatin1(number))});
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

    // An entry of the form's action menu; the form it opened, or null.
    ui::FormWindow* action(ui::FormWindow& f, const QString& caption, const char* opens)
    {
        press(f, QStringLiteral("Acties"));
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
    // The first row of the grid whose first column begins with the text; -1 when none.
    static int firstRow(QTableView* view, const QString& text)
    {
        if (!view->model())
            return -1;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, 0).data().toString().startsWith(text))
                return r;
        return -1;
    }

    // --- what the tables hold ---
    std::vector<data::Record> orderLines(const char* order) const
    {
        auto lines = rows(f_orddpx, QStringLiteral("ord_code"), QString::fromLatin1(order));
        std::sort(lines.begin(), lines.end(), [](const data::Record& a, const data::Record& b) {
            return QString(a[f_orddpx.ord_det]) < QString(b[f_orddpx.ord_det]);
        });
        return lines;
    }

    QTemporaryDir dir;
    printing::PrintConfig saved;
    OfficePrinter* printer = nullptr;
    std::unique_ptr<printing::Printers> previousPrinters;
    test::Driver drive;
};

TEST_P(ProductRoad, AProductIsOrderedTwicePlannedPurchasedAndFollowedUp)
{
    // --- The product: its code, names and a valid component list of six articles.
    ui::FormWindow& product = open("eindfab");
    drive.key(product, Qt::Key_F5);
    drive.type(product, QStringLiteral("ds010100"));
    drive.key(product, Qt::Key_Return);
    ASSERT_EQ(product.state(), ui::FormState::Edit);
    fill(product, "kb_swtoms", QStringLiteral("Douchepaneel 4 toetsen"));
    fill(product, "kb_kltoms", QStringLiteral("Paneel Scheldezicht"));
    drive.click(product, QStringLiteral("kb_geldig"));
    drive.key(product, Qt::Key_C, Qt::AltModifier);
    for (const Component& m : components) {
        drive.key(product, Qt::Key_PageUp, Qt::ControlModifier);
        fill(product, "kbd_grc", QStringLiteral("Kranen"));
        fill(product, "kbd_art", QString::fromLatin1(m.code));
        fill(product, "kbd_aant", QString::fromLatin1(m.quantity));
    }
    shot(product, QStringLiteral("road-componenten"));

    // A price for each customer: De Smet from 1 at 42.50 and from 10 at 40.00, Lambert from 1 at 45.00.
    drive.key(product, Qt::Key_P, Qt::AltModifier);
    for (const auto& [customer, price] : {std::pair {"1", "42,5"}, {"2", "45"}}) {
        drive.key(product, Qt::Key_PageUp, Qt::ControlModifier);
        fill(product, "kp_klt", QString::fromLatin1(customer));
        fill(product, "kp_van1", QStringLiteral("1"));
        fill(product, "kp_ehpkl1", QString::fromLatin1(price));
    }
    // Back to De Smet's row, clicked in the list, for a second tier.
    auto* priceRows = product.findChild<ui::Grid*>(QStringLiteral("vwklpz_grid"));
    ASSERT_NE(priceRows, nullptr);
    QTableView* list = priceRows->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(0, 0)).center());
    test::Driver::settle();
    ASSERT_EQ(drive.text(product, QStringLiteral("kp_klt")), QStringLiteral("000001"));
    fill(product, "kp_van2", QStringLiteral("10"));
    fill(product, "kp_ehpkl2", QStringLiteral("40"));
    shot(product, QStringLiteral("road-prijzen"));

    // The bin: B-17 at 40 %, with 3 spare keys at 12.35.
    drive.key(product, Qt::Key_B, Qt::AltModifier);
    fill(product, "kb_bak", QStringLiteral("B-17"));
    fill(product, "kb_coef", QStringLiteral("40"));
    drive.key(product, Qt::Key_PageUp, Qt::ControlModifier);
    fill(product, "bk_oms", QStringLiteral("Reservetoetsen"));
    fill(product, "bk_aant", QStringLiteral("3"));
    fill(product, "bk_prijs", QStringLiteral("12,35"));
    shot(product, QStringLiteral("road-bak"));
    drive.expectMessage(QStringLiteral("Modificatie bakjes aanzetten ?"), ui::AnswerNo);
    drive.key(product, Qt::Key_PageDown);
    drive.verifyMessages();
    ASSERT_EQ(product.state(), ui::FormState::Browse);
    EXPECT_EQ(count(f_kbdpx), 6);
    EXPECT_EQ(count(f_klprz), 2);
    const data::Record stored = rows(f_kbpx, QStringLiteral("kb_cod"), QStringLiteral("DS 01 0100")).at(0);
    EXPECT_TRUE(stored[f_kbpx.kb_geldig]);
    EXPECT_EQ(stored[f_kbpx.kb_waarde], d("14.82"));

    // --- Two orders: 10 panels for De Smet, 4 for Lambert; each takes the six components.
    ui::FormWindow& orderForm = open("order");
    newOrder(orderForm, "1", "10");
    newOrder(orderForm, "2", "4");
    const data::Record first = rows(f_ordpx, QStringLiteral("or_cod"), QStringLiteral("00000001")).at(0);
    EXPECT_EQ(first[f_ordpx.or_ehp], d("40")) << "the second tier, from 10";
    EXPECT_EQ(rows(f_ordpx, QStringLiteral("or_cod"), QStringLiteral("00000002")).at(0)[f_ordpx.or_ehp], d("45"));
    ASSERT_EQ(orderLines("00000001").size(), 6U);
    ASSERT_EQ(orderLines("00000002").size(), 6U);
    delete &orderForm;

    // --- Planned in weeks 12 and 15.
    ui::FormWindow& planning = open("ordplan");
    auto* view = planning.findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->model()->rowCount(), 2);
    cell(view, 0, 6, QStringLiteral("12"));
    cell(view, 1, 6, QStringLiteral("15"));
    shot(planning, QStringLiteral("road-ordplan"));
    press(planning, QStringLiteral("Ok"));
    EXPECT_EQ(rows(f_ordpx, QStringLiteral("or_cod"), QStringLiteral("00000001")).at(0)[f_ordpx.or_actlevw], d("12"));
    EXPECT_EQ(rows(f_ordpx, QStringLiteral("or_cod"), QStringLiteral("00000002")).at(0)[f_ordpx.or_actlevw], d("15"));

    // --- The components go into the purchase proposal, order by order, and become one purchase order per
    // supplier; the mounting plate comes from stock and is never ordered.
    for (const char* order : {"00000001", "00000002"}) {
        drive.expectMessage(QStringLiteral("Wenst u een bestelvoorstel aan te maken uit dit order ?"), ui::AnswerYes);
        EXPECT_EQ(ui::FormRegistry::instance().open(QStringLiteral("ordbestel"), {Value(QString::fromLatin1(order))}),
                  nullptr);
        drive.verifyMessages();
    }
    EXPECT_EQ(count(f_bvsdpx), 10);
    ui::FormWindow& proposal = open("bstvsupd");
    drive.expectMessage(QStringLiteral("Wenst u zeker bestellingen aan te maken uit dit voorstel ?"), ui::AnswerYes);
    press(proposal, QStringLiteral("Bestelling"));
    drive.verifyMessages();
    delete &proposal;
    EXPECT_EQ(count(f_bvsdpx), 0);
    EXPECT_EQ(count(f_bshpx), 2);
    EXPECT_EQ(count(f_bsdpx), 10);

    // --- Part of it arrives: 6 of the 10 mixers of De Smet's order, all 10 of its shower hoses.
    receive("00000001", 0, "6");
    receive("00000002", 0, "10");

    // --- The accessories supplier confirms De Smet's hand showers for week 9, already past, and its wall
    // brackets for week 11.
    ui::FormWindow& terms = open("bstterm");
    fill(terms, "leverancier", QStringLiteral("2"));
    auto* termRows = terms.findChild<ui::Grid*>(QStringLiteral("termijnen"));
    ASSERT_NE(termRows, nullptr);
    for (const auto& [article, week] : {std::pair {"Handdouche chroom", "9"}, {"Wandhouder", "11"}}) {
        const int row = firstRow(termRows->view(), QString::fromLatin1(article));
        ASSERT_GE(row, 0) << article;
        cell(termRows->view(), row, 3, QString::fromLatin1(week));
        cell(termRows->view(), row, 4, QStringLiteral("2026"));
    }
    shot(terms, QStringLiteral("road-bstterm"));
    delete &terms;

    // --- The follow-up of every line, received ones too.
    production::FollowUpSelection all;
    all.notReceived = false;
    const production::FollowUp found = production::followUp(*session, all, clock::today(), 2);
    QStringList seen;
    for (const auto& r : found.rows)
        seen << QStringLiteral("%1 %2 %3 %4/%5 %6")
                    .arg(r.order, text::trim(r.description), r.purchaseOrder, r.received.toString(),
                         r.ordered.toString(), r.purchaseStatus);
    EXPECT_EQ(seen,
              (QStringList {
                  "00000001 Thermostatische douchekraan 00000001 6/10 O",
                  "00000001 Kogelkraan 1/2\" 00000001 0/20 O",
                  "00000001 Doucheslang 150 cm 00000002 10/10 O",
                  "00000001 Handdouche chroom 00000002 0/10 V",
                  "00000001 Wandhouder 00000002 0/20 ",
                  "00000001 Montageplaat  0/0 B",
                  "00000002 Thermostatische douchekraan 00000001 0/4 O",
                  "00000002 Kogelkraan 1/2\" 00000001 0/8 O",
                  "00000002 Doucheslang 150 cm 00000002 0/4 O",
                  "00000002 Handdouche chroom 00000002 0/4 O",
                  "00000002 Wandhouder 00000002 0/8 O",
                  "00000002 Montageplaat  0/0 B",
              }))
        << seen.join(u'\n').toStdString();
    // What is still missing of the lines not confirmed or late goes to the suppliers as reminders: the 4
    // mixers still due among them; the brackets confirmed in time are not chased.
    Decimal missing;
    for (const auto& r : found.reminders)
        missing += r.balance;
    EXPECT_EQ(found.reminders.size(), 9U);
    EXPECT_EQ(missing, d("62")); // 4 + 20 + 0 + 10 + 4 + 8 + 4 + 4 + 8

    // On paper, with the defaults: the lines that received nothing yet, and the plates never ordered; and the
    // reminders file beside it.
    // The order lists from De Smet's order, by keys: the follow-up (with the reminders file beside it) shows
    // the lines that received nothing yet and the plates never ordered; the purchase numbers name each line's
    // purchase order; the components still to order are the plates.
    ui::FormWindow& orders = open("order", {Value(QStringLiteral("00000001"))});
    auto printList = [&](int number, const std::function<void(ui::FormWindow&)>& choose = {}) {
        ui::FormWindow* print = action(orders, QStringLiteral("Afdruk Lijst orders"), "prtordls");
        EXPECT_NE(print, nullptr);
        if (!print)
            return QString();
        ui::Control* type = print->control(QStringLiteral("lijst"));
        EXPECT_NE(type, nullptr);
        print->focusControl(type);
        for (int i = 1; i < number; ++i)
            drive.key(*print, Qt::Key_Down);
        drive.key(*print, Qt::Key_Tab);
        if (choose)
            choose(*print);
        press(*print, QStringLiteral("Printer"));
        const auto jobs = printer->jobs.size();
        press(*print, QStringLiteral("Ok"));
        EXPECT_EQ(printer->jobs.size(), jobs + 1) << number;
        return printer->jobs.size() > jobs ? pdfText(printer->jobs.last()) : QString();
    };
    const QString followed = printList(8, [&](ui::FormWindow& print) {
        shot(print, QStringLiteral("road-opvolging"));
        drive.click(print, QStringLiteral("fu_aanmaning"));
    });
    EXPECT_TRUE(followed.contains(QStringLiteral("ORDERCOMPONENTEN DETAIL"))) << followed.toStdString();
    EXPECT_EQ(followed.count(QStringLiteral("Montageplaat")), 2) << followed.toStdString();
    EXPECT_EQ(followed.count(QStringLiteral("Doucheslang")), 1) << "the hoses of De Smet arrived";
    EXPECT_EQ(followed.count(QStringLiteral("Thermostatische")), 1) << "part of De Smet's mixers arrived";
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(production::remindersFile)));
    const QString numbers = printList(4);
    EXPECT_TRUE(numbers.contains(QStringLiteral("BESTELNUMMERS ORDERS"))) << numbers.toStdString();
    for (const char* line : {"Thermostatische douchekraan", "Doucheslang 150 cm"})
        EXPECT_EQ(numbers.count(QString::fromUtf8(line)), 2) << line << "\n" << numbers.toStdString();
    EXPECT_TRUE(numbers.contains(QStringLiteral("00000002"))) << numbers.toStdString();
    const QString toOrder = printList(6);
    EXPECT_EQ(toOrder.count(QStringLiteral("Montageplaat")), 2) << toOrder.toStdString();
    EXPECT_FALSE(toOrder.contains(QStringLiteral("Thermostatische"))) << "every other component was ordered";

    // The production sheet of De Smet's order: Lambert's order of the same panel, the components with their
    // purchase orders, what came in and the confirmed week, and the bin (its item as its definition offered it).
    ui::FormWindow* sheet = action(orders, QStringLiteral("Afdruk productiebon"), "prtprod2");
    ASSERT_NE(sheet, nullptr);
    press(*sheet, QStringLiteral("Printer"));
    press(*sheet, QStringLiteral("Ok"));
    const QString onSheet = pdfText(printer->jobs.last());
    for (const char* s : {"PRODUCTIEBON", "DS 01 0100", "00000002", "15/2026", "Thermostatische douchekraan",
                          "Montageplaat", "RESERVETOETSEN", "2026/ 9"})
        EXPECT_TRUE(onSheet.contains(QString::fromUtf8(s))) << s << "\n" << onSheet.toStdString();
    delete &orders;

    // --- The product's list changes afterwards: the orders keep their own lines.
    test::Driver::activate(product);
    drive.key(product, Qt::Key_F6);
    ASSERT_EQ(product.state(), ui::FormState::Edit);
    drive.key(product, Qt::Key_C, Qt::AltModifier);
    fill(product, "kbd_aant", QStringLiteral("3"));
    drive.expectMessage(QStringLiteral("Wenst u de modificatie-status aan te zetten ?"), ui::AnswerYes);
    drive.key(product, Qt::Key_PageDown);
    drive.verifyMessages();
    ASSERT_EQ(product.state(), ui::FormState::Browse);
    Decimal perProduct;
    for (const auto& r : rows(f_kbdpx, QStringLiteral("kbd_cod"), QStringLiteral("DS 01 0100")))
        perProduct += r[f_kbdpx.kbd_aant];
    EXPECT_EQ(perProduct, d("10")) << "one line now takes 3";
    for (const char* order : {"00000001", "00000002"}) {
        const auto lines = orderLines(order);
        ASSERT_EQ(lines.size(), 6U);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i][f_orddpx.ord_aant], d(components[i].quantity)) << order << " " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ProductRoad, ::testing::ValuesIn(test::engines()));

} // namespace
