// The sales road by keys, as a clerk walks it: goods are delivered on a delivery note, the note becomes an
// invoice through "Aanmaken factuur", the invoice is printed, transferred to the bookkeeping with "updboek"
// and printed again from the history with "prtherfk". A credit note takes the same road from the invoice
// form, and a note in dollars carries a line discount, a global and a cash discount over three VAT rates.
// Stock, empties, the printed totals and the journal rows are compared with figures worked out by hand.
#include "sales/support/salesdb.h"

#include "driver.h"
#include "officeprinter.h"

#include "framework/dataform.h"
#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "printing/config.h"
#include "printing/printers.h"
#include "routines/numbering.h"
#include "sales/module.h"
#include "schema/all.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/sales.h"
#include "schema/stock.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <map>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

using test::OfficePrinter;
using test::pdfText;

// One journal row as the bookkeeping shows it.
struct Row {
    int line;
    QString kind;
    QString account;
    QString vat;
    Decimal amount;
    bool operator==(const Row&) const = default;
};

void PrintTo(const Row& r, std::ostream* os)
{
    *os << r.line << " " << r.kind.toStdString() << " " << r.account.toStdString() << " " << r.vat.toStdString() << " "
        << r.amount.toStdString();
}

// A small firm: a bakery that pays in euro, a trader that pays in dollars, beer at 21 %, juice at 6 %, wine
// at 12 % and crates as empties; every article starts with 100 in stock.
class SalesRoad : public test::SalesDatabase {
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
        app.user = QStringLiteral("JD");
        app.workstation = QStringLiteral("KASSA1#JD");
        app.language = QStringLiteral("N");
        clock::set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        framework::KeyInput::drawNumber = routines::drawKey;
        framework::KeyInput::giveBackNumber = routines::giveBackKey;
        framework::KeyInput::registerNumber = routines::registerTypedKey;
        // The routines' messages reach the clerk's screen, where the driver answers them.
        session::setMessageHook([](const session::MessageRequest& r) {
            return ui::showMessage(r.text, static_cast<ui::MessageType>(r.type), r.caption);
        });

        auto& ms = session::msys();
        ms.define();
        ms.set(session::ms.ms_btw(1), Decimal(6));
        ms.set(session::ms.ms_btw(2), Decimal(12));
        ms.set(session::ms.ms_btw(3), Decimal(21));
        ms.set(session::ms.ms_btwcode, QStringLiteral("3"));
        ms.set(session::ms.ms_munt, QStringLiteral("EUR"));
        ms.set(session::ms.ms_muntafk, QStringLiteral("EUR"));
        ms.set(session::ms.ms_muntbh, QStringLiteral("EUR"));
        ms.set(session::ms.ms_imp, QStringLiteral("700000"));
        ms.set(session::ms.ms_leeggoed, true);
        ms.set(session::ms.ms_rub, true);
        ms.set(session::ms.ms_prtdec, Decimal(2));
        ms.set(session::ms.ms_prtdechoofd, Decimal(2));
        ms.set(session::ms.ms_prtdectot, Decimal(2));
        ms.set(session::ms.ms_afdcrea, true);
        ms.set(session::ms.ms_dbvkf, QStringLiteral("VKF"));
        ms.set(session::ms.ms_dbvkn, QStringLiteral("VKN"));
        ms.set(session::ms.ms_impvkf, QStringLiteral("451000"));
        ms.set(session::ms.ms_impvkn, QStringLiteral("451010"));
        ms.set(session::ms.ms_impklt, QStringLiteral("400000"));
        ms.set(session::ms.ms_impkort, QStringLiteral("708000"));
        ms.set(session::ms.ms_lbj, QStringLiteral("2026"));
        ms.buildLists();

        saved = printing::config();
        auto& c = printing::config();
        c.tempDir = dir.filePath(QStringLiteral("tmp"));
        c.layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        c.values = {{"firm_name", Value("Drankencentrale Scheldeland")}, {"firm_vat", Value("BE 0456.789.133")}};
        c.openFile = [](const QString&) { return true; };
        c.chooseFile = [this](const QString&, const QString&) { return dir.filePath(QStringLiteral("copy.pdf")); };
        auto owned = std::make_unique<OfficePrinter>(dir.path());
        printer = owned.get();
        previousPrinters = printing::setPrinters(std::move(owned));
        sales::registerForms();

        add(mntpx, {{"mt_cod", "EUR"}, {"mt_oms", "Euro"}, {"mt_munt", "EUR"}});
        add(mntpx, {{"mt_cod", "USD"}, {"mt_oms", "Dollar"}, {"mt_munt", "USD"}});
        add(koersen, {{"ks_munt", "USD"}, {"ks_dat", QDate(2026, 1, 1)}, {"ks_coef2", d("1.25")}});
        for (int p = 1; p <= 12; ++p) {
            const QDate first(2026, p, 1);
            add(pepx, {{"pe_bkj", 2026}, {"pe_per", p}, {"pe_bda", first}, {"pe_eda", first.addMonths(1).addDays(-1)}});
        }
        add(nrpx, {{"nr_cod", "FAK"}, {"nr_master", true}});
        add(klpx,
            {{"kl_cod", "000001"},
             {"kl_nam", "Bakkerij Peeters"},
             {"kl_mnt", "EUR"},
             {"kl_t", "N"},
             {"kl_srt", "B"},
             {"kl_prijsgroep", "1"}});
        add(klpx,
            {{"kl_cod", "000003"},
             {"kl_nam", "Smith Trading"},
             {"kl_mnt", "USD"},
             {"kl_t", "N"},
             {"kl_srt", "B"},
             {"kl_kkon", Decimal(2)},
             {"kl_prijsgroep", "1"}});
        add(rkpx, {{"rk_cod", "700000"}, {"rk_oms", "Omzet"}});
        add(rkpx, {{"rk_cod", "700100"}, {"rk_oms", "Omzet export"}});
        for (auto [code, text] : {std::pair {"1", "BTW 6 %"},
                                  {"2", "BTW 12 %"},
                                  {"3", "BTW 21 %"},
                                  {"E", "IC Levering"},
                                  {"L", "Leeggoed"}})
            add(btwcodes, {{"btw_code", code}, {"btw_omsn", text}, {"btw_sel", true}});
        add(f_grpx, {{"gr_cod", "DRK"}, {"gr_oms", "Dranken"}});
        article("BIER", "Bier 33 cl", "2", "3");
        article("SAP", "Fruitsap 1 l", "1.60", "1");
        article("WIJN", "Wijn 75 cl", "7.50", "2");
        add(f_lgpx, {{"lg_cod", "BAK"}, {"lg_oms", "Bak 24 flesjes"}, {"lg_bedbef", d("3")}});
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
        clock::reset();
        session::app().closeDatabase();
        SalesDatabase::TearDown();
    }

    void article(const char* code, const char* name, const char* price, const char* vat)
    {
        add(f_arpx,
            {{"ar_grc", "DRK"},
             {"ar_cod", code},
             {"ar_omn", name},
             {"ar_nve", "ST"},
             {"ar_avkp1", d(price)},
             {"ar_btw", vat},
             {"ar_vor", Decimal(100)},
             {"ar_updstock", true}});
    }
    Decimal stock(const char* article) const
    {
        return rows(f_arpx, QStringLiteral("ar_cod"), QString::fromLatin1(article)).at(0)[f_arpx.ar_vor];
    }
    Decimal crates(const char* customer) const
    {
        for (const auto& r : rows(f_lgklpx, QStringLiteral("lk_cod"), QStringLiteral("BAK")))
            if (text::trim(r[f_lgklpx.lk_klt]) == QLatin1String(customer))
                return r[f_lgklpx.lk_aantal];
        return {};
    }
    std::vector<Row> journal(const char* kind, int number) const
    {
        data::Query q(*db);
        auto h = q.from(hipx);
        q.where(h.col(hipx.hi_dok) == Value(QString::fromLatin1(kind)) && h.col(hipx.hi_bnr) == Value(Decimal(number))
                && h.col(hipx.hi_typ) == Value(QStringLiteral("V")))
            .orderBy(h.col(hipx.hi_lnr))
            .select(h.all());
        auto c = q.run(QStringLiteral("t"));
        std::vector<Row> out;
        for (c->goTop(); !c->eof(); c->skip()) {
            const data::Record& r = c->current();
            out.push_back({static_cast<int>(r[hipx.hi_lnr].toInt()), text::trim(r[hipx.hi_cde]),
                           text::trim(r[hipx.hi_ark]), text::trim(r[hipx.hi_cbtw]), r[hipx.hi_bbf]});
        }
        return out;
    }
    Decimal journalBalance() const
    {
        Decimal sum;
        data::DataSession s(db);
        auto& a = s.select(hipx);
        for (a.goTop(); !a.eof(); a.skip())
            sum += a[hipx.hi_bbf];
        return sum;
    }

    // --- the clerk's hands ---

    ui::FormWindow& open(const char* name, std::vector<Value> args = {})
    {
        ui::FormWindow* f = ui::FormRegistry::instance().open(QString::fromLatin1(name), std::move(args));
        EXPECT_NE(f, nullptr) << name;
        f->resize(1200, 700);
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
    void toPage(ui::FormWindow& f, const char* name)
    {
        for (int i = 0; i < 6 && page(f) != QLatin1String(name); ++i)
            drive.key(f, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(page(f), QString::fromLatin1(name));
    }
    // Into the box, over what it holds, and out with Tab.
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
    // A click on the button with that caption.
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
    // The entry of the form's "Acties" menu with that caption, chosen with the mouse.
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
    // A line on the lines page of a delivery note: article, quantity, and a price and discount when given.
    void noteLine(ui::FormWindow& f, const char* article, const char* quantity, const char* price = nullptr,
                  const char* discount = nullptr, const char* account = nullptr)
    {
        if (!text::trim(drive.text(f, QStringLiteral("dl_art"))).isEmpty())
            drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
        fill(f, "dl_grc", QStringLiteral("DRK"));
        fill(f, "dl_art", QString::fromLatin1(article));
        fill(f, "dl_aant", QString::fromLatin1(quantity));
        if (price)
            fill(f, "dl_vkp", QString::fromLatin1(price));
        if (discount)
            fill(f, "dl_kort", QString::fromLatin1(discount));
        if (account)
            fill(f, "dl_imp", QString::fromLatin1(account));
    }
    // A new delivery note for the customer, saved with the lines `fillIn` types, then invoiced and printed.
    void deliverAndInvoice(const char* customer, const std::function<void(ui::FormWindow&)>& fillIn)
    {
        ui::FormWindow& note = open("levbon");
        drive.key(note, Qt::Key_F5);
        drive.key(note, Qt::Key_Return);
        ASSERT_EQ(note.state(), ui::FormState::Edit);
        fill(note, "hl_klt", QString::fromLatin1(customer));
        fillIn(note);
        drive.key(note, Qt::Key_PageDown);
        ASSERT_EQ(note.state(), ui::FormState::Browse);
        drive.expectMessage(QStringLiteral("factuur aan te maken"), ui::AnswerYes);
        drive.expectMessage(QStringLiteral("direct af te drukken"), ui::AnswerYes);
        action(note, QStringLiteral("Aanmaken factuur"));
        drive.verifyMessages();
        delete &note;
    }
    // "updboek" over one number of the kind, by keys.
    void transfer(const char* kind, const char* number)
    {
        ASSERT_EQ(find("factuur"), nullptr) << "the transfer waits for the invoice form to be closed";
        ui::FormWindow& f = open("updboek");
        const bool invoice = kind[0] == 'F';
        drive.type(f, invoice ? QString::fromLatin1(number) : QString());
        drive.key(f, Qt::Key_Tab);
        drive.type(f, invoice ? QString::fromLatin1(number) : QString());
        drive.key(f, Qt::Key_Tab);
        drive.type(f, invoice ? QString() : QString::fromLatin1(number));
        drive.key(f, Qt::Key_Tab);
        drive.type(f, invoice ? QString() : QString::fromLatin1(number));
        drive.key(f, Qt::Key_Tab);
        drive.expectMessage(QStringLiteral("Overgeboekt : 1\nGeweigerd : 0\nNiet afgedrukt, overgeslagen : 0"));
        press(f, QStringLiteral("Ok"));
        test::Driver::settle();
        drive.verifyMessages();
        EXPECT_EQ(find("updboek"), nullptr) << "the form closes after its run";
    }
    // "prtherfk": the copy of a document from the history, into a PDF file; its text.
    QString copyFromHistory(const char* kind, const char* number)
    {
        ui::FormWindow& f = open("prtherfk");
        if (kind[0] == 'K')
            fill(f, "soort", QStringLiteral("K"));
        fill(f, "sel_vanfak", QString::fromLatin1(number));
        press(f, QStringLiteral("Bestand"));
        // Destination "Bestand": the file the save dialog names.
        auto* destination = f.findChild<QComboBox*>(QStringLiteral("sel_outputdestination"));
        EXPECT_TRUE(destination);
        if (destination) {
            destination->setFocus(Qt::TabFocusReason);
            QTest::keyClick(destination, Qt::Key_B);
        }
        drive.expectMessage(QStringLiteral("Bestand aangemaakt"));
        press(f, QStringLiteral("Ok"));
        drive.verifyMessages();
        if (ui::FormWindow* still = find("prtherfk"))
            delete still;
        return pdfText(dir.filePath(QStringLiteral("copy.pdf")));
    }
    static void shows(const QString& page, std::initializer_list<const char*> figures, const char* what)
    {
        for (const char* figure : figures)
            EXPECT_TRUE(page.contains(QString::fromUtf8(figure))) << what << ": " << figure << "\n"
                                                                  << page.toStdString();
    }
    QString header(const char* kind, const char* number, const QString& field) const
    {
        for (const auto& h : rows(f_hfpx, QStringLiteral("hf_nr"), QString::fromLatin1(number)))
            if (text::trim(h[f_hfpx.hf_doc]) == QLatin1String(kind))
                return text::trim(h.value(field).text());
        return QStringLiteral("<none>");
    }

    QTemporaryDir dir;
    printing::PrintConfig saved;
    OfficePrinter* printer = nullptr;
    std::unique_ptr<printing::Printers> previousPrinters;
    test::Driver drive;
};

// 24 beers at 2.00 (21 %), 10 juices at 1.60 (6 %) and 3 crates of 3.00 deposit (no VAT) are delivered,
// invoiced, printed, transferred and printed again. Then 5 beers and one crate come back on a credit note.
TEST_P(SalesRoad, ADeliveryBecomesAnInvoiceInTheBooksAndACreditNoteTakesPartBack)
{
    deliverAndInvoice("1", [this](ui::FormWindow& note) {
        toPage(note, "detail");
        noteLine(note, "BIER", "24");
        noteLine(note, "SAP", "10");
        toPage(note, "leeggoed");
        if (text::trim(drive.text(note, QStringLiteral("lg_clg"))).isEmpty() && !note.control("lg_clg")->editable())
            drive.key(note, Qt::Key_PageUp, Qt::ControlModifier);
        fill(note, "lg_clg", QStringLiteral("BAK"));
        fill(note, "lg_alg", QStringLiteral("3"));
    });
    EXPECT_EQ(stock("BIER"), d("76")); // 100 - 24
    EXPECT_EQ(stock("SAP"), d("90")); // 100 - 10
    EXPECT_EQ(crates("000001"), d("3"));
    // With printing after creation on, the note and then the invoice went to the office printer.
    ASSERT_EQ(printer->jobs.size(), 2);
    shows(pdfText(printer->jobs.first()), {"LEVERINGSBON", "Bakkerij Peeters", "Bier 33 cl", "Fruitsap 1 l"},
          "the delivery note");
    EXPECT_EQ(header("F", "00000001", QStringLiteral("hf_afd")), QStringLiteral("*"));
    // Goods 48.00 + 16.00 + 9.00 = 73.00; VAT 48.00 x 21 % = 10.08 and 16.00 x 6 % = 0.96, 11.04 in all;
    // to pay 73.00 + 11.04 = 84.04.
    const QString printed = pdfText(printer->jobs.last());
    shows(printed,
          {"FACTUUR", "Bakkerij Peeters", "48,00", "16,00", "9,00", "10,08", "0,96", "73,00", "11,04", "84,04"},
          "the invoice");
    // Printed once more from the toolbar: the dialog's range starts on the invoice shown, Enter prints it, and
    // the keyboard is back on the invoice.
    auto* invoice = dynamic_cast<framework::DataForm*>(find("factuur"));
    ASSERT_NE(invoice, nullptr);
    test::Driver::activate(*invoice);
    invoice->perform(ui::NavAction::Print);
    ui::FormWindow* dialog = find("prtfak");
    ASSERT_NE(dialog, nullptr);
    test::Driver::activate(*dialog);
    EXPECT_EQ(drive.text(*dialog, QStringLiteral("sel_vanfak")), QStringLiteral("00000001"));
    EXPECT_EQ(drive.text(*dialog, QStringLiteral("sel_totfak")), QStringLiteral("00000001"));
    drive.key(*dialog, Qt::Key_Return);
    test::Driver::settle();
    EXPECT_EQ(find("prtfak"), nullptr);
    ASSERT_EQ(printer->jobs.size(), 3);
    EXPECT_EQ(pdfText(printer->jobs.last()), printed) << "the same invoice again";
    EXPECT_TRUE(invoice->isActiveWindow());
    delete invoice;

    transfer("F", "1");
    EXPECT_EQ(journal("F", 1),
              (std::vector<Row> {{1, "K", "400000", "", d("84.04")}, // 73.00 + 11.04
                                 {2, "A", "451000", "6", d("-0.96")}, // the lines in the order of their codes
                                 {3, "A", "451000", "21", d("-10.08")},
                                 {21, "A", "700000", "6", d("-16.00")},
                                 {22, "A", "700000", "21", d("-48.00")},
                                 {23, "A", "700000", "L", d("-9.00")}}));
    EXPECT_EQ(journalBalance(), Decimal());
    EXPECT_EQ(header("F", "00000001", QStringLiteral("hf_nr")), QStringLiteral("<none>")) << "gone to the history";
    shows(copyFromHistory("F", "1"), {"KOPIE", "FACTUUR", "48,00", "16,00", "9,00", "10,08", "0,96", "73,00", "84,04"},
          "the copy");

    // The credit note: 5 beers back at 2.00 and one crate of 3.00, printed at its first save.
    ui::FormWindow& credit = open("factuur", {Value(QStringLiteral("K"))});
    drive.key(credit, Qt::Key_F5);
    drive.key(credit, Qt::Key_Return);
    ASSERT_EQ(credit.state(), ui::FormState::Edit);
    fill(credit, "hf_klt", QStringLiteral("1"));
    toPage(credit, "detail");
    fill(credit, "df_grc", QStringLiteral("DRK"));
    fill(credit, "df_art", QStringLiteral("BIER"));
    fill(credit, "df_aant", QStringLiteral("5"));
    toPage(credit, "leeggoed");
    if (!credit.control("lg_clg")->editable())
        drive.key(credit, Qt::Key_PageUp, Qt::ControlModifier);
    fill(credit, "lg_clg", QStringLiteral("BAK"));
    fill(credit, "lg_alg", QStringLiteral("1"));
    drive.key(credit, Qt::Key_PageDown);
    ASSERT_EQ(credit.state(), ui::FormState::Browse);
    EXPECT_EQ(stock("BIER"), d("81")); // 76 + 5
    EXPECT_EQ(crates("000001"), d("2")); // 3 - 1
    ASSERT_EQ(printer->jobs.size(), 4);
    EXPECT_EQ(header("K", "00000001", QStringLiteral("hf_afd")), QStringLiteral("*"));
    // Goods 10.00 + 3.00 = 13.00; VAT 10.00 x 21 % = 2.10; 15.10 in all.
    shows(pdfText(printer->jobs.last()), {"CREDITNOTA", "10,00", "3,00", "2,10", "13,00", "15,10"}, "the credit note");
    delete &credit;

    transfer("K", "1");
    EXPECT_EQ(journal("K", 1),
              (std::vector<Row> {{1, "K", "400000", "", d("-15.10")}, // a credit note books the other way
                                 {2, "A", "451010", "21", d("2.10")},
                                 {21, "A", "700000", "21", d("10.00")},
                                 {22, "A", "700000", "L", d("3.00")}}));
    EXPECT_EQ(journalBalance(), Decimal());
    shows(copyFromHistory("K", "1"), {"KOPIE", "CREDITNOTA", "10,00", "3,00", "2,10", "15,10"}, "the copy");
}

// A note in dollars with a line discount, 5 % global and 2 % cash discount over 21 %, 6 % and 12 %, VAT on
// the amount less the cash discount; the bookkeeping books in euro at 1.25 dollar to the euro.
TEST_P(SalesRoad, ForeignCurrencyWithDiscountsAndThreeRates)
{
    session::msys().set(session::ms.ms_btwber, true);
    deliverAndInvoice("3", [this](ui::FormWindow& note) {
        EXPECT_EQ(text::trim(drive.text(note, QStringLiteral("hl_mnt"))), QStringLiteral("Dollar"));
        fill(note, "hl_glkort", QStringLiteral("5"));
        toPage(note, "detail");
        noteLine(note, "BIER", "2", "50");
        noteLine(note, "BIER", "1", "30", "10", "700100");
        noteLine(note, "SAP", "4", "12,50");
        noteLine(note, "WIJN", "1", "80");
    });
    EXPECT_EQ(stock("BIER"), d("97")); // 100 - 2 - 1
    EXPECT_EQ(stock("SAP"), d("96"));
    EXPECT_EQ(stock("WIJN"), d("99"));
    ASSERT_EQ(printer->jobs.size(), 2);
    // In dollars, per VAT code as first met: 21 %: 100.00 + 27.00 = 127.00, less 5 % (6.35) = 120.65, less 2 %
    // (2.41) = 118.24, VAT 24.83; 6 %: 50.00 - 2.50 = 47.50, - 0.95 = 46.55, VAT 2.79; 12 %: 80.00 - 4.00
    // = 76.00, - 1.52 = 74.48, VAT 8.94. Global discount 6.35 + 2.50 + 4.00 = 12.85; goods 120.65 + 47.50 +
    // 76.00 = 244.15; VAT 24.83 + 2.79 + 8.94 = 36.56; to pay 244.15 + 36.56 = 280.71.
    const QString printed = pdfText(printer->jobs.last());
    shows(printed,
          {"USD", "27,00", "-12,85", "118,24", "24,83", "46,55", "2,79", "74,48", "8,94", "244,15", "36,56", "280,71"},
          "the invoice");
    // Printed once more from the toolbar: the dialog's range starts on the invoice shown, Enter prints it, and
    // the keyboard is back on the invoice.
    auto* invoice = dynamic_cast<framework::DataForm*>(find("factuur"));
    ASSERT_NE(invoice, nullptr);
    test::Driver::activate(*invoice);
    invoice->perform(ui::NavAction::Print);
    ui::FormWindow* dialog = find("prtfak");
    ASSERT_NE(dialog, nullptr);
    test::Driver::activate(*dialog);
    EXPECT_EQ(drive.text(*dialog, QStringLiteral("sel_vanfak")), QStringLiteral("00000001"));
    EXPECT_EQ(drive.text(*dialog, QStringLiteral("sel_totfak")), QStringLiteral("00000001"));
    drive.key(*dialog, Qt::Key_Return);
    test::Driver::settle();
    EXPECT_EQ(find("prtfak"), nullptr);
    ASSERT_EQ(printer->jobs.size(), 3);
    EXPECT_EQ(pdfText(printer->jobs.last()), printed) << "the same invoice again";
    EXPECT_TRUE(invoice->isActiveWindow());
    delete invoice;

    transfer("F", "1");
    // In euro at 1.25: per code the VAT and the base (goods less both discounts) converted; the last account
    // of a code takes what makes its base exact; the goods less their bases go to the discount account.
    EXPECT_EQ(journal("F", 1),
              (std::vector<Row> {{1, "K", "400000", "", d("224.56")}, // 244.15 / 1.25 = 195.32, + VAT 29.24
                                 {2, "A", "451000", "6", d("-2.23")}, // 2.79 / 1.25
                                 {3, "A", "451000", "12", d("-7.15")}, // 8.94 / 1.25
                                 {4, "A", "451000", "21", d("-19.86")}, // 24.83 / 1.25
                                 {21, "A", "700000", "6", d("-37.24")}, // 46.55 / 1.25
                                 {22, "A", "700000", "12", d("-59.58")}, // 74.48 / 1.25
                                 {23, "A", "700000", "21", d("-74.48")}, // 118.24 / 1.25 = 94.59, less 20.11
                                 {24, "A", "700100", "21", d("-20.11")}, // 27.00 x 0.95 x 0.98 / 1.25
                                 {25, "A", "708000", "G", d("-3.91")}})); // 195.32 - (37.24 + 59.58 + 94.59)
    EXPECT_EQ(journalBalance(), Decimal());
    shows(copyFromHistory("F", "1"), {"KOPIE", "USD", "118,24", "24,83", "244,15", "36,56", "280,71"}, "the copy");
}

INSTANTIATE_TEST_SUITE_P(Engines, SalesRoad, ::testing::ValuesIn(test::engines()));

} // namespace
