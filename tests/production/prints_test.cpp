// The prints of the workshop, each turned into pages and read back: the bins' contents and values, the orders
// of an article from its screen, and the component follow-up from a list dialog with its page.
#include "sales/support/salesdb.h"

#include "driver.h"

#include "orders/choices.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "platform/ui/form.h"
#include "printing/config.h"
#include "printing/listprint.h"
#include "production/bins.h"
#include "production/followup.h"
#include "production/module.h"
#include "schema/orders.h"
#include "schema/purchasing.h"
#include "session/app.h"
#include "session/messages.h"
#include "session/systemsettings.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using namespace orv::schema;
using test::d;

namespace {

// Passing "-" sends the text to standard output, and -layout keeps the columns side by side as on
// the page. If the tool cannot run, the result is an empty string, so the caller's checks for
// expected text are what fail.
QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The order-list dialog's page of the follow-up, on a list dialog of its own.
class FollowUpDialog : public printing::ListPrintForm {
public:
    // The page is added in the body, when both choices and order have been constructed as members;
    // order is declared after choices and is not yet alive in the initializer of choices.
    FollowUpDialog() : ListPrintForm(QStringLiteral("opvolging")), choices(production::defaultFollowUpChoices())
    {
        listTypes = {{QStringLiteral("Ordercomponenten detail"), production::followUpPage(*this, order)}};
        sortOrders = {QStringLiteral("Week-out"), QStringLiteral("Ordernr"), QStringLiteral("Keyboard")};
    }
    // The fields are written back first; if writebuffer() refuses, the && stops there and nothing
    // is printed. The day comes from clock, so a test that sets the clock also decides which lines
    // count as late.
    bool ok() override { return writebuffer() && production::printFollowUp(*this, choices, order, clock::today()); }
    data::Record choices;
    QString order;

protected:
    std::unique_ptr<ui::Binding> bind(const ui::FieldRef& field) override
    {
        // The table is compared by address: a field of the follow-up's choices is bound to this
        // dialog's own record, and a field of another table goes to the base form.
        return field.table == &production::followUpChoices() ? orders::bindChoice(choices, field)
                                                             : ListPrintForm::bind(field);
    }
};

// Fixture with two products, their bins and one order with a purchase order behind it. It changes
// state that outlives a test (session, clock, print configuration), so what SetUp sets there
// TearDown has to undo.
class ProductionPrints : public test::SalesDatabase {
protected:
    void SetUp() override
    {
        SalesDatabase::SetUp();
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        auto& app = session::app();
        app.setDatabase(db);
        app.programFolder = dir.path();
        app.workstation = QStringLiteral("WS1");
        app.language = QStringLiteral("N");
        // 4 March 2026 falls in week 10. The purchase line below is confirmed for week 9 and is
        // therefore late; another date here changes the statuses that the follow-up prints.
        clock::set(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
        session::setMessageHook([](const session::MessageRequest& r) {
            return ui::showMessage(r.text, static_cast<ui::MessageType>(r.type), r.caption);
        });
        session::msys().define();
        // Copied before the first change below, as TearDown writes this copy back over the shared
        // configuration.
        saved = printing::config();
        auto& c = printing::config();
        c.tempDir = dir.filePath(QStringLiteral("tmp"));
        c.layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        c.values = {{"firm_name", Value("Scheldeland Sanitair bv")}};
        // Reports success without starting a viewer on the printed file.
        c.openFile = [](const QString&) { return true; };
        production::registerForms();

        // No kb_waarde is given for either product, so a value found there later was stored by a
        // print.
        add(f_kbpx,
            {{"kb_cod", "DS 01 0100"},
             {"kb_bak", "B-17"},
             {"kb_swtoms", "Paneel 4 toetsen"},
             {"kb_coef", d("40")},
             {"kb_vcoeff", d("25")}});
        add(f_kbpx,
            {{"kb_cod", "KK 02 0200"},
             {"kb_bak", "B-03"},
             {"kb_swtoms", "Module keukenkraan"},
             {"kb_coef", d("33.3333")},
             {"kb_bew", true},
             {"kb_datin", QDate(2026, 2, 2)}});
        // The totals of this product's bins are already right at its 40 %: 3 x 12.35 = 37.05 gives
        // 14.82, and 7 x 1.13 = 7.91 gives 3.16.
        bin("DS 01 0100", "000020", "Toetsen wit", "3", "12.35", "14.82");
        bin("DS 01 0100", "000040", "Veren", "7", "1.13", "3.16");
        // This total starts at 0, so the 2.64 in the value list has to be calculated by the print
        // itself.
        bin("KK 02 0200", "000020", "Frontjes", "7", "1.13", "0");

        add(f_ordpx,
            {{"or_cod", "00000001"},
             {"or_klt", "000001"},
             {"or_klnaam", "Installaties De Smet bv"},
             {"or_keyboard", "DS 01 0100"},
             {"or_kboms", "Paneel 4 toetsen"},
             {"or_besteld", d("10")},
             {"or_saldo", d("10")},
             {"or_actlevw", 11},
             {"or_actlevj", 2026}});
        add(f_orddpx,
            {{"ord_code", "00000001"},
             {"ord_det", "000020"},
             {"ord_grc", "KRA"},
             {"ord_art", "TH-300"},
             {"ord_oms", "Thermostatische douchekraan"},
             {"ord_aant", d("2")},
             {"ord_besteld", true}});
        // Neither marked as ordered nor matched by a purchase line, in contrast to the line before
        // it.
        add(f_orddpx,
            {{"ord_code", "00000001"},
             {"ord_det", "000040"},
             {"ord_grc", "KRA"},
             {"ord_art", "KOG-15"},
             {"ord_oms", "Kogelkraan 1/2\""},
             {"ord_aant", d("1")}});
        add(f_bshpx, {{"bh_nr", "00000101"}, {"bh_lev", "000002"}, {"bh_levnaam", "Beslag Claes"}});
        add(f_bsdpx,
            {{"bd_nr", "00000101"},
             {"bd_det", "000020"},
             {"bd_grc", "KRA"},
             {"bd_art", "TH-300"},
             {"bd_ordernr", "00000001"},
             {"bd_orderdet", "000020"},
             {"bd_aant", d("20")},
             {"bd_gelev", d("5")},
             {"bd_bevww", 9},
             {"bd_bevjj", 2026}});
    }
    void TearDown() override
    {
        // The forms go first, while the database they were opened on is still there.
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        drive.verifyMessages();
        printing::config() = saved;
        clock::reset();
        session::app().closeDatabase();
        const QString keep = qEnvironmentVariable("ORV_KEEP_PRINTS");
        // Copied here because the temporary folder disappears with the fixture. QFile::copy does
        // not overwrite, so a file of the same name from an earlier run stays as it was.
        if (!keep.isEmpty())
            for (const QFileInfo& f :
                 QDir(dir.path()).entryInfoList({QStringLiteral("*.pdf"), QStringLiteral("*.xls")}))
                QFile::copy(f.filePath(), QDir(keep).filePath(f.fileName()));
        SalesDatabase::TearDown();
    }
    // The value is passed in, not worked out from quantity and price, so a test can start from a
    // total that has yet to be calculated.
    void bin(const char* product, const char* code, const char* item, const char* quantity, const char* price,
             const char* value)
    {
        add(f_bakpx,
            {{"bk_kb", product},
             {"bk_code", code},
             {"bk_oms", item},
             {"bk_aant", d(quantity)},
             {"bk_prijs", d(price)},
             {"bk_totaal", d(value)}});
    }
    // The print goes to a PDF file of that name in the test's folder; its text once printed.
    QString printed(printing::ListPrintForm& f, const char* name, const QString& thenWarned = {})
    {
        const QString file = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
        f.output_type = printing::FileOutput;
        f.sel_outputtype = QStringLiteral("PDF");
        f.sel_outputdestination = QStringLiteral("B");
        // The hook answers with the path in place of a file dialog. It captures the path by value,
        // since it stays in the configuration after this function has returned.
        printing::config().chooseFile = [file](const QString&, const QString&) { return file; };
        // Messages are announced before ok(), which is what raises them: first the one for the
        // created file, then the warning if there is one.
        drive.expectMessage(QStringLiteral("Bestand aangemaakt"));
        if (!thenWarned.isEmpty())
            drive.expectMessage(thenWarned);
        // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal
        // form.
        EXPECT_TRUE(f.ok()) << name;
        drive.verifyMessages();
        return pdfText(file);
    }
    static void expectAll(const QString& text, std::initializer_list<const char*> figures)
    {
        for (const char* figure : figures)
            EXPECT_TRUE(text.contains(QString::fromUtf8(figure))) << figure << "\n" << text.toStdString();
    }

    QTemporaryDir dir;
    printing::PrintConfig saved;
    test::Driver drive;
};

TEST_P(ProductionPrints, TheBinsPrintTheirContentsAndTheirValues)
{
    production::BinPrint contents;
    // The parameters have to be there before start(), which takes the product from them.
    contents.parameters = {Value(QStringLiteral("DS 01 0100"))};
    ASSERT_TRUE(contents.start());
    EXPECT_EQ(contents.keyboard, QStringLiteral("DS 01 0100"));
    const QString one = printed(contents, "bak");
    // 3 x 12.35 at 40 % = 14.82, 7 x 1.13 = 3.16: 17.98 of a cost of 44.96.
    expectAll(one,
              {"INHOUD BAKJES", "DS 01 0100", "Bak B-17", "Paneel 4 toetsen", "Toetsen wit", "14,82", "3,16", "17,98",
               "44,96"});
    EXPECT_FALSE(one.contains(u"Frontjes")) << "only the product chosen";

    // The value list while another workstation edits the panel: it is listed, not stored, and the clerk is told.
    data::DataSession other(openAgain());
    // The lock belongs to this second session, which lives until the end of the test, so the panel
    // is still held while the list prints.
    auto& held = other.select(f_kbpx);
    held.setOrder(f_kbpx.code.index);
    ASSERT_TRUE(held.seek(QStringLiteral("DS 01 0100"), true));
    ASSERT_TRUE(held.tryLock());
    production::BinPrint values;
    ASSERT_TRUE(values.start());
    values.chooseList(2);
    values.volgorde = production::ByBin;
    values.keyboard = QStringLiteral("DS 01 0100"); // the value list values every product all the same
    const QString two = printed(values, "bakjes", QStringLiteral("werd niet bewaard"));
    // By bin: B-03 (7 x 1.13 = 7.91 at 33.3333 % = 2.64) before B-17.
    expectAll(two, {"LIJST WAARDE BAKJES", "B-03", "KK 02 0200", "2,64", "7,91", "17,98", "11,24", "20,62"});
    // indexOf gives -1 for a missing text, which would pass as "before"; that B-03 is really
    // printed was checked just above.
    EXPECT_LT(two.indexOf(u"B-03"), two.indexOf(u"B-17"));
    // The free product has its new value stored, while the locked one keeps its initial 0 although
    // the list showed 17,98 for it.
    EXPECT_EQ(rows(f_kbpx, QStringLiteral("kb_cod"), QStringLiteral("KK 02 0200"))[0][f_kbpx.kb_waarde], d("2.64"));
    EXPECT_EQ(rows(f_kbpx, QStringLiteral("kb_cod"), QStringLiteral("DS 01 0100"))[0][f_kbpx.kb_waarde], d("0"));
}

// A product code typed without its spaces is taken through the code's mask in the choice of a print.
TEST_P(ProductionPrints, TheBinPrintTakesAProductTypedWithoutItsSpaces)
{
    ui::FormWindow* screen = ui::FormRegistry::instance().open(QStringLiteral("prtbak"));
    ASSERT_NE(screen, nullptr);
    test::Driver::activate(*screen);
    ui::Control* box = screen->control(QStringLiteral("keyboard"));
    ASSERT_NE(box, nullptr);
    screen->focusControl(box);
    drive.type(*screen, QStringLiteral("ds010100"));
    drive.key(*screen, Qt::Key_Tab);
    drive.verifyMessages();
    // Leaving the field gives capitals and the spaces after the second and fourth characters:
    // ds010100 becomes DS 01 0100.
    EXPECT_EQ(drive.text(*screen, QStringLiteral("keyboard")), QStringLiteral("DS 01 0100"));
    EXPECT_FALSE(drive.text(*screen, QStringLiteral("kb_swtoms")).isEmpty());
    screen->close();
}

TEST_P(ProductionPrints, TheOrdersOfAnArticlePrintFromItsScreen)
{
    // The key is the group and the article joined: KRA and TH-300, as they stand in the order
    // line.
    ui::FormWindow* screen
        = ui::FormRegistry::instance().open(QStringLiteral("artord"), {Value(QStringLiteral("KRATH-300"))});
    ASSERT_NE(screen, nullptr);
    test::Driver::activate(*screen);
    QString text;
    // The script has to exist before the click that opens the dialog. An ASSERT in it leaves just
    // the lambda, so the checks after the click still run.
    test::ModalScript print([&](ui::FormWindow& f) {
        auto* list = dynamic_cast<printing::ListPrintForm*>(&f);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(f.caption(), QStringLiteral("Afdrukken orders bij artikel"));
        text = printed(*list, "arord");
        f.close();
    });
    auto* button = screen->findChild<QAbstractButton*>(QStringLiteral("print"));
    ASSERT_NE(button, nullptr);
    // A click on a disabled button does nothing, so this tells a disabled button from a dialog
    // that failed to open.
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    test::Driver::settle();
    EXPECT_EQ(print.seen, QStringList {QStringLiteral("prtarord")});
    // 2 a panel for 10 panels; 20 asked of the supplier, 15 still to come on purchase order 00000101.
    expectAll(text, {"ORDERS VAN ARTIKEL", "00000001", "DS 01 0100", "11/2026", "20", "15", "00000101"});
}

TEST_P(ProductionPrints, TheFollowUpPrintsFromItsPageAndWritesTheReminders)
{
    FollowUpDialog f;
    ASSERT_TRUE(f.start());
    f.resize(900, 600);
    test::Driver::activate(f);
    drive.click(f, QStringLiteral("fu_aanmaning"));
    drive.click(f, QStringLiteral("fu_order"));
    drive.type(f, QStringLiteral("1"));
    drive.key(f, Qt::Key_Tab);
    // The 1 typed is filled up with zeros to the eight digits of an order number when Tab leaves
    // the field.
    EXPECT_EQ(f.order, QStringLiteral("00000001"));
    EXPECT_EQ(drive.text(f, QStringLiteral("fu_klnaam")), QStringLiteral("Installaties De Smet bv"));
    if (const QString where = qEnvironmentVariable("ORV_SCREENSHOTS"); !where.isEmpty())
        f.grab().save(QDir(where).filePath(QStringLiteral("opvolging.png")));
    const QString text = printed(f, "opord");
    // The covered line is late (confirmed for week 9 in week 10), the other was never ordered.
    expectAll(text,
              {"ORDERCOMPONENTEN DETAIL", "Order 00000001", "Installaties De Smet bv", "Thermostatische douchekraan",
               "00000101 / 000020", "Beslag Claes", " 9/2026", "V", "Kogelkraan", "B"});
    // The file is looked for in the test's folder, which SetUp made the program folder; the
    // reminders were ticked on the page before printing.
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(production::remindersFile)));
}

// The tests are parameterized, so they run through this line, once for each engine in the list.
INSTANTIATE_TEST_SUITE_P(Engines, ProductionPrints, ::testing::ValuesIn(test::engines()));

} // namespace
