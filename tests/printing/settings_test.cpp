// The workstation's print settings: what a print form loads and saves, the stored output choice, the
// printer control of a document code, the printer set-up dialog and opening a form to print at once.
#include "driver.h"
#include "invoice_form.h"
#include "printing/config.h"
#include "printing/prsetup.h"
#include "printing/prtbstcode.h"
#include "schema/shell.h"
#include "session/app.h"
#include "support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;
using schema::f_usset;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { addInvoiceData(session::app().data()); }

    // This workstation's rows of a code: printer, tray, copies, environment.
    std::vector<std::tuple<QString, int, int, QString>> rows(const QString& code)
    {
        std::vector<std::tuple<QString, int, int, QString>> out;
        data::DataSession s(dossier.db);
        auto& u = s.select(f_usset);
        for (u.goTop(); !u.eof(); u.skip(1))
            if (u[f_usset.uss_user] == workstation().trimmed() && u[f_usset.uss_code] == code)
                out.emplace_back(u[f_usset.uss_set1], static_cast<int>(u[f_usset.uss_lade].toInt()),
                                 static_cast<int>(u[f_usset.uss_copies].toInt()), u[f_usset.uss_printerenv]);
        return out;
    }

    Dossier dossier;
    Driver drive;
};

TEST_F(SettingsTest, LoadAndSaveThePrinterOfTheDocumentCode)
{
    // No row, and a row nobody filled in: the default printer, its default tray, one copy.
    for (bool blank : {false, true}) {
        if (blank)
            setUsset(QStringLiteral("FAK"), {}, 0, 0);
        dossier.printers->trays.insert(QStringLiteral("Kantoor"), 3);
        InvoicePrint f;
        ASSERT_TRUE(f.start());
        EXPECT_EQ(f.pprinter, QStringLiteral("Kantoor"));
        EXPECT_EQ(f.plade, 3);
        EXPECT_EQ(f.pcopies, 1);
        EXPECT_TRUE(f.pprinterenv.isEmpty());
    }

    // Saving twice keeps one row; copies not chosen on the form keep the loaded copies.
    auto u = rows(QStringLiteral("FAK"));
    ASSERT_EQ(u.size(), 1u);
    InvoicePrint f;
    ASSERT_TRUE(f.start());
    f.pprinter = QStringLiteral("Magazijn");
    f.plade = 2;
    drive.expectMessage(QStringLiteral("Instelling bewaard"));
    f.buttonSave();
    EXPECT_EQ(rows(QStringLiteral("FAK")),
              (std::vector<std::tuple<QString, int, int, QString>> {{"Magazijn", 2, 1, ""}}));
    f.copies = 4;
    f.pprinterenv = QStringLiteral("ORIENTATION=1\r\n");
    drive.expectMessage(QStringLiteral("Instelling bewaard"));
    f.buttonSave();
    EXPECT_EQ(rows(QStringLiteral("FAK")),
              (std::vector<std::tuple<QString, int, int, QString>> {{"Magazijn", 2, 4, "ORIENTATION=1\r\n"}}));
    InvoicePrint again;
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.pprinter, QStringLiteral("Magazijn"));
    EXPECT_EQ(again.pcopies, 4);

    // Another workstation holds the row: said, and nothing stored.
    data::DataSession other(dossier.db);
    auto& held = other.select(f_usset);
    held.setOrder(f_usset.code);
    ASSERT_TRUE(held.seek(workstation() + QStringLiteral("FAK"), true));
    ASSERT_TRUE(held.tryLock());
    f.copies = 9;
    drive.expectMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
    f.buttonSave();
    EXPECT_EQ(std::get<2>(rows(QStringLiteral("FAK")).front()), 4);
    drive.verifyMessages();
}

TEST_F(SettingsTest, StoredOutputChoiceAndAFormWithoutPrinter)
{
    {
        InvoicePrint f;
        ASSERT_TRUE(f.start());
        EXPECT_EQ(f.output_type, PrinterOutput);
        f.chooseOutput(FileOutput);
        f.saveOutputChoice();
    }
    InvoicePrint f;
    ASSERT_TRUE(f.start());
    EXPECT_EQ(f.output_type, FileOutput);

    // No printer installed: the screen, the printer option disabled, "Geen" as printer.
    dossier.printers->names.clear();
    InvoicePrint none;
    ASSERT_TRUE(none.start());
    EXPECT_EQ(none.output_type, ScreenOutput);
    EXPECT_FALSE(none.findChild<QPushButton*>(QStringLiteral("output1"))->isEnabled());
    EXPECT_EQ(none.findChild<QLineEdit*>(QStringLiteral("pprinter"))->text(), QStringLiteral("Geen"));
}

TEST_F(SettingsTest, OpenedWithAFileNamePrintsThereUnseenAndSilent)
{
    InvoicePrint f;
    f.directcloseparameter = true;
    const QString file = dossier.path(QStringLiteral("out/Factuur 42.pdf"));
    f.parameters = {Value(), Value(file)};
    EXPECT_FALSE(f.start()); // never shown
    EXPECT_TRUE(f.result.logical());
    EXPECT_EQ(pdfPages(file), 1);
}

TEST_F(SettingsTest, PrinterControlOfADocumentCode)
{
    auto& p = *dossier.printers;
    // The first control of a code makes a blank row; the code is stored trimmed and in capitals.
    PrinterControl control(QStringLiteral(" fak"));
    PrinterControl again(QStringLiteral("FAK"));
    EXPECT_EQ(rows(QStringLiteral("FAK")).size(), 1u);
    EXPECT_TRUE(control.printer.isEmpty());
    EXPECT_FALSE(control.btSetupPrintFlow->isVisibleTo(&control)); // the flow setting is off

    // Another printer, page set-up cancelled: that printer, its tray and no environment are stored.
    p.current = QStringLiteral("Kantoor");
    p.chosen = {QStringLiteral("Magazijn")};
    p.setups = {std::nullopt};
    control.setupPrinter();
    EXPECT_EQ(rows(QStringLiteral("FAK")),
              (std::vector<std::tuple<QString, int, int, QString>> {{"Magazijn", 2, 0, ""}}));
    EXPECT_EQ(control.txtPrinter->text(), QStringLiteral("Magazijn"));
    // The same printer with the page set-up cancelled stores nothing; a changed one stores its settings.
    p.chosen = {QStringLiteral("Magazijn")};
    p.setups = {std::nullopt};
    control.setupPrinter();
    EXPECT_EQ(std::get<3>(rows(QStringLiteral("FAK")).front()), QString());
    p.chosen = {QStringLiteral("Magazijn")};
    p.setups = {QStringLiteral("DEVICE=Magazijn\r\nDEFAULTSOURCE=4\r\nORIENTATION=1\r\n")};
    control.setupPrinter();
    EXPECT_EQ(rows(QStringLiteral("FAK")),
              (std::vector<std::tuple<QString, int, int, QString>> {
                  {"Magazijn", 4, 0, "DEVICE=Magazijn\r\nDEFAULTSOURCE=4\r\nORIENTATION=1\r\n"}}));
    // Cancelled printer choice: nothing.
    p.chosen = {std::nullopt};
    control.setupPrinter();

    // Another workstation holds the row: said, and the stored choice is shown again.
    data::DataSession other(dossier.db);
    auto& held = other.select(f_usset);
    held.setOrder(f_usset.code);
    ASSERT_TRUE(held.seek(workstation() + QStringLiteral("FAK"), true));
    ASSERT_TRUE(held.tryLock());
    p.chosen = {QStringLiteral("Kantoor")};
    p.setups = {std::nullopt};
    drive.expectMessage(QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
    control.setupPrinter();
    EXPECT_EQ(control.txtPrinter->text(), QStringLiteral("Magazijn"));
    EXPECT_EQ(control.txtLade->text(), QStringLiteral("4"));
    drive.verifyMessages();
}

TEST_F(SettingsTest, PrinterSetupWritesIntoThePrintFormOnlyOnOk)
{
    auto& p = *dossier.printers;
    InvoicePrint f;
    ASSERT_TRUE(f.start());
    const auto drive = [&](bool confirm, int copies, int van) {
        auto previous = ui::setModalHandler([&](ui::FormWindow& w) {
            auto& d = dynamic_cast<PrinterSetupDialog&>(w);
            EXPECT_EQ(d.printer->txtPrinter->text(), QStringLiteral("Kantoor"));
            p.chosen = {QStringLiteral("Magazijn")};
            p.setups = {QStringLiteral("DEVICE=Magazijn\r\nDEFAULTSOURCE=2\r\n")};
            d.printer->setupPrinter();
            d.copies->setValue(copies);
            d.van->setValue(van);
            if (confirm)
                d.confirm();
        });
        f.setupPrinter();
        ui::setModalHandler(previous);
    };
    drive(false, 5, 2);
    EXPECT_EQ(f.pprinter, QStringLiteral("Kantoor"));
    EXPECT_FALSE(f.copies.has_value());
    EXPECT_TRUE(f.printer_gewijzigd);
    const auto* save = f.findChild<QToolButton*>(QStringLiteral("buttonSave"));
    EXPECT_TRUE(save->isVisibleTo(&f));
    EXPECT_FALSE(save->icon().isNull());
    f.pprinter = QStringLiteral("Kantoor");
    drive(true, 5, 2);
    EXPECT_EQ(f.pprinter, QStringLiteral("Magazijn"));
    EXPECT_EQ(f.plade, 2);
    EXPECT_EQ(f.copies, 5);
    EXPECT_EQ(f.van, 2);
    EXPECT_TRUE(f.pprinterenv.isEmpty()); // the form had no environment and gets none

    // Without a print form: the printer is the answer, the rest in lastPrinterChoice().
    PrinterSetupDialog alone;
    alone.parameters = {Value("invoice"), Value("kantoor"), Value(2), Value(1), Value(0), Value(0)};
    ASSERT_TRUE(alone.start());
    EXPECT_EQ(alone.printer->printer, QStringLiteral("Kantoor"));
    alone.copies->setValue(3);
    alone.confirm();
    EXPECT_EQ(alone.result.text(), QStringLiteral("Kantoor"));
    EXPECT_EQ(lastPrinterChoice().copies, 3);
    EXPECT_EQ(lastPrinterChoice().lade, 1);
}

} // namespace
