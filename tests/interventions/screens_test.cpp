// The intervention sheet by keys, as the service desk walks it: a sheet taken in for a project, closed out
// with its repair, material and hours, printed for the customer to sign, invoiced once and transferred to
// the bookkeeping with its invoice; a new sheet undone; two workstations invoicing one sheet.
#include "sheetfirm.h"

#include "framework/dataform.h"
#include "framework/detailgrid.h"
#include "interventions/invoicing.h"
#include "interventions/lookups.h"
#include "interventions/sheetform.h"
#include "interventions/sheets.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "platform/ui/grid.h"
#include "sales/module.h"
#include "schema/bookkeeping.h"
#include "schema/codes.h"
#include "schema/documents.h"
#include "schema/interventions.h"
#include "schema/sales.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTest>

using namespace orv;
using namespace orv::schema;
using namespace orv::interventions;
using test::d;

namespace {

// Fixture for the tests that work the sheet form as a clerk does, with keys, boxes and buttons. It
// builds on the rows SheetFirm adds and puts the sales forms, the account settings and the
// bookkeeping periods on top, so that a sheet can go from intake to journal within one test. The
// suite is parameterised, so each test body runs once per database engine.
class SheetScreens : public test::SheetFirm {
protected:
    void SetUp() override
    {
        // The base comes first: it sets up the screen test and adds the customers, articles and
        // codes the steps below build upon.
        SheetFirm::SetUp();
        sales::registerForms();
        auto& ms = session::msys();
        ms.set(session::ms.ms_dbvkf, QStringLiteral("VKF"));
        ms.set(session::ms.ms_dbvkn, QStringLiteral("VKN"));
        ms.set(session::ms.ms_impvkf, QStringLiteral("451000"));
        ms.set(session::ms.ms_impvkn, QStringLiteral("451010"));
        ms.set(session::ms.ms_impklt, QStringLiteral("400000"));
        ms.set(session::ms.ms_impkort, QStringLiteral("708000"));
        ms.set(session::ms.ms_muntbh, QStringLiteral("EUR"));
        ms.set(session::ms.ms_lbj, QStringLiteral("2026"));
        // Called after the settings above, so the lists are built with those values already in
        // place.
        ms.buildLists();
        // One bookkeeping period per month of 2026. The end date is the first of the next month
        // less one day, which gives the right month length without a table: for p = 2, 1 February
        // becomes 1 March and then 28 February.
        for (int p = 1; p <= 12; ++p) {
            const QDate first(2026, p, 1);
            add(pepx, {{"pe_bkj", 2026}, {"pe_per", p}, {"pe_bda", first}, {"pe_eda", first.addMonths(1).addDays(-1)}});
        }
    }

    // The cast is to a reference, so a form of another type under this name throws instead of
    // giving a null pointer.
    framework::DataForm& sheetForm() { return dynamic_cast<framework::DataForm&>(open("interv")); }
    // The material lines of the open sheet form.
    framework::LineController* material() const
    {
        // Gives null when no sheet form is open. The tests use the result without checking it, so
        // call this while the form opened by sheetForm() still exists.
        auto* f = dynamic_cast<InterventionForm*>(find("interv"));
        return f ? &f->material().controller() : nullptr;
    }
    // Ctrl+Tab until the page is in front, as a clerk goes from page to page.
    void page(ui::FormWindow& f, const char* name)
    {
        // The asserts here end this helper and not the test that calls it, because a fatal
        // googletest failure only returns from the current function.
        QWidget* wanted = f.container(QString::fromLatin1(name));
        auto* tabs = f.findChild<QTabWidget*>();
        ASSERT_TRUE(wanted && tabs) << name;
        // Stops as soon as the wanted page is in front, so no key is sent when it already is. The
        // limit of four presses keeps a page that can't be reached from looping forever; the
        // assert below then reports it.
        for (int i = 0; i < 4 && tabs->currentWidget() != wanted; ++i) {
            drive.key(f, Qt::Key_Tab, Qt::ControlModifier);
            test::Driver::settle();
        }
        ASSERT_EQ(tabs->currentWidget(), wanted) << name;
    }
    void newLine(ui::FormWindow& f)
    {
        // Ctrl+PageUp adds a line on the page that is in front, so page() has to come first: the
        // same key gives a material line on "materiaal" and an hours line on "werkuren".
        drive.key(f, Qt::Key_PageUp, Qt::ControlModifier);
        test::Driver::settle();
    }
    [[nodiscard]] std::vector<data::Record> linesOf(const data::TableDef& t, const char* field, const char* sheet) const
    {
        // Reads the stored rows from the database and not the form's grid, so it also shows what
        // was written while the sheet is still being edited.
        return rows(t, QString::fromLatin1(field), Value(QString::fromLatin1(sheet)));
    }
    // "Factureren" on the close-out page, OK in the dialog.
    QStringList invoiceByKeys(ui::FormWindow& f)
    {
        page(f, "uitboeken");
        // The script has to exist before the button is pressed, since the dialog is modal and the
        // press does not come back until it is closed. Other dialogs are left unanswered here; the
        // names of those that came by are returned to the caller.
        test::ModalScript script([this](ui::FormWindow& m) {
            if (m.name() == QLatin1String("faktinv"))
                press(m, QStringLiteral("OK"));
        });
        press(f, QStringLiteral("Factureren"));
        test::Driver::settle();
        return script.seen;
    }
};

// The whole life of one sheet in a single test, because each stage needs the rows the previous one
// left: the invoice is made from the saved lines, and the transfer takes that invoice.
TEST_P(SheetScreens, ASheetIsTakenInClosedOutPrintedInvoicedOnceAndTransferred)
{
    framework::DataForm& f = sheetForm();
    drive.key(f, Qt::Key_F5);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_EQ(text::trim(f.record()[f_invpx.if_nr]), "00000001");
    EXPECT_EQ(f.record()[f_invpx.if_status], Decimal(Open));
    EXPECT_EQ(f.record()[f_invpx.if_user], "JD");

    // Intake: the project brings its site and customer.
    fill(f, "if_pj", QStringLiteral("101"));
    // The typed 101 is filled up with zeros to the eight positions of the project number. From the
    // project row come the site name and customer 000001, and from that customer the name and the
    // 25 km.
    EXPECT_EQ(f.record()[f_invpx.if_pj], "00000101");
    EXPECT_EQ(f.record()[f_invpx.if_naam], "Site Haven");
    EXPECT_EQ(f.record()[f_invpx.if_klnam], "Van den Broeck");
    EXPECT_EQ(f.record()[f_invpx.if_km], d("25"));
    fill(f, "if_aanvraag", QStringLiteral("Mevr. Claes"));
    fill(f, "if_prob1", QStringLiteral("Weegbrug geeft foute waarde"));
    fill(f, "if_weeg", QStringLiteral("Weegbrug"));
    // The scale is chosen by its description, but its code is what the record keeps. Project
    // 00000202 also has a scale 000020, so the code means something only together with the
    // project.
    EXPECT_EQ(f.record()[f_invpx.if_weeg], "000020");

    // Close-out: the repair by its code, and the calibration.
    page(f, "uitboeken");
    // Typed in small letters on purpose: the box turns the code into capitals and brings the
    // description from the repair codes.
    fill(f, "if_wcod1", QStringLiteral("lcv"));
    EXPECT_EQ(f.record()[f_invpx.if_wcod1], "LCV");
    EXPECT_EQ(f.record()[f_invpx.if_woms1], "LOADCELL VERVANGEN");
    fill(f, "if_kalirap", QStringLiteral("r-2026-17"));
    EXPECT_EQ(f.record()[f_invpx.if_kalirap], "R-2026-17");
    fill(f, "if_kali", QStringLiteral("Uitgevoerd"));
    fill(f, "status", QStringLiteral("Uitgeboekt"));
    EXPECT_EQ(f.record()[f_invpx.if_status], Decimal(ClosedOut));

    // The material: a loadcell and cable at the customer's special price.
    page(f, "materiaal");
    newLine(f);
    fill(f, "id_grc", QStringLiteral("Weegtechniek"));
    fill(f, "id_art", QStringLiteral("LOADCELL"));
    fill(f, "id_aant", QStringLiteral("2"));
    newLine(f);
    EXPECT_EQ(text::trim(material()->line()[f_invdpx.id_grc]), "WEE"); // the group of the last line
    // The cable has a list price of 3.5, but customer 000001 has a special price of 2.75 for it.
    // Ten metres therefore make the 27,50 looked for on the printed sheet, where the list price
    // would give 35,00.
    fill(f, "id_art", QStringLiteral("KABEL"));
    fill(f, "id_aant", QStringLiteral("10"));

    // The hours of two workers.
    page(f, "werkuren");
    newLine(f);
    fill(f, "inu_wkn", QStringLiteral("Peeters"));
    // The times of the first worker: 0800 to 0830 and 1145 to 1215 are travel, together 01:00, and
    // 0830 to 1145 is 03:15 of work. The total of 04:15 checked further on includes both.
    fill(f, "inu_dat", QStringLiteral("02/03/26"));
    fill(f, "inu_vwpl", QStringLiteral("0800"));
    fill(f, "inu_bw", QStringLiteral("0830"));
    fill(f, "inu_ew", QStringLiteral("1145"));
    fill(f, "inu_awpl", QStringLiteral("1215"));
    fill(f, "inu_km", QStringLiteral("50"));
    newLine(f);
    // No date and no travel times are typed for the second worker. The date comes from the line
    // before, the travel time stays 00:00, and 0900 to 1130 gives a total of 02:30.
    fill(f, "inu_wkn", QStringLiteral("Maes"));
    fill(f, "inu_bw", QStringLiteral("0900"));
    fill(f, "inu_ew", QStringLiteral("1130"));

    // Saved, the new sheet is offered for print: the customer signs it.
    drive.key(f, Qt::Key_PageDown);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    ui::FormWindow* print = find("prtinvf");
    ASSERT_TRUE(print);
    press(*print, QStringLiteral("OK"));
    ASSERT_EQ(printed().size(), 1);
    const QString signedSheet = test::pdfText(printed().at(0));
    // The printed text is checked against values from several tables: the sheet, its material and
    // hours, and the project's scale. On failure the whole text of the page is shown, so the
    // difference can be read from the test log.
    for (const char* shown : {"INTERVENTIEFICHE", "00000001", "Van den Broeck", "Site Haven", "LOADCELL VERVANGEN",
                              "Loadcell 20 t", "Kabel per meter", "27,50", "Peeters Jan", "04:15", "Maes Els", "02:30",
                              "Handtekening klant", "Weegbrug 60 t"})
        EXPECT_TRUE(signedSheet.contains(QString::fromUtf8(shown))) << shown << "\n" << signedSheet.toStdString();

    const auto used = linesOf(f_invdpx, "id_nr", "00000001");
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[1][f_invdpx.id_prijs], d("2.75"));
    const auto hours = linesOf(f_inupx, "inu_nr", "00000001");
    ASSERT_EQ(hours.size(), 2u);
    EXPECT_EQ(hours[0][f_inupx.inu_tottijd], "04:15");
    EXPECT_EQ(hours[0][f_inupx.inu_vpltijd], "01:00");
    EXPECT_EQ(hours[1][f_inupx.inu_tottijd], "02:30");
    EXPECT_EQ(hours[1][f_inupx.inu_vpltijd], "00:00");
    EXPECT_EQ(hours[1][f_inupx.inu_dat], QDate(2026, 3, 2)); // the date of the line before
    EXPECT_EQ(hours[1][f_inupx.inu_vwpl], ""); // a box left blank stays blank

    // Invoiced: the invoice opens and prints; the sheet is locked.
    drive.key(f, Qt::Key_F6);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    invoiceByKeys(f);
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_EQ(sheetRow(QStringLiteral("00000001"))[f_invpx.if_status], Decimal(Invoiced));
    ASSERT_EQ(count(f_hfpx), 1);
    EXPECT_TRUE(find("factuur"));
    const auto lines = invoiceLines(QStringLiteral("00000001"));
    // Two lines come ahead of the material, so two articles make four lines. The loadcell is at
    // index 2 and the cable at index 3, in the order in which they were entered.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2][f_dfpx.df_vkp], d("450"));
    EXPECT_EQ(lines[3][f_dfpx.df_aant], d("10"));

    // A second try: the sheet can no longer be edited, so not invoiced either.
    drive.expectMessage(QStringLiteral("Gefactureerde fiches kunen niet meer worden gewijzigd !"));
    drive.key(f, Qt::Key_F6);
    drive.verifyMessages();
    EXPECT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_EQ(count(f_hfpx), 1);
    // Closes the forms still open before the transfer starts. From here on f and print refer to
    // deleted forms and must not be used.
    for (ui::FormWindow* w : ui::FormRegistry::instance().openForms())
        delete w;
    test::Driver::settle();

    // The invoice goes to the bookkeeping.
    session::sysvar().set(session::sv.gnafdruk, true);
    ui::FormWindow& t = open("updboek");
    // The same number goes into the first two boxes, which keeps the transfer to this one invoice.
    // The two Tabs after that move on without typing anything.
    drive.type(t, "00000001");
    drive.key(t, Qt::Key_Tab);
    drive.type(t, "00000001");
    drive.key(t, Qt::Key_Tab);
    drive.key(t, Qt::Key_Tab);
    drive.key(t, Qt::Key_Tab);
    drive.expectMessage(QStringLiteral("Overgeboekt : 1\nGeweigerd : 0"));
    press(t, QStringLiteral("Ok"));
    test::Driver::settle();
    drive.verifyMessages();
    session::sysvar().set(session::sv.gnafdruk, false);
    // A transferred invoice changes tables: its header leaves f_hfpx and appears in f_fhhpx.
    EXPECT_EQ(count(f_hfpx), 0);
    EXPECT_EQ(count(f_fhhpx), 1);
    data::Query q(*db);
    auto j = q.from(hipx);
    q.select(j.col(hipx.hi_bbf));
    Decimal journal;
    const auto booked = q.run(QStringLiteral("_journaal"));
    // The amounts carry a sign, so a balanced booking adds up to zero. An empty journal would do
    // so too, which is why the row count is checked as well.
    for (const data::Record& r : booked->rows())
        journal += r.value(0).number();
    EXPECT_GT(booked->rowCount(), 0);
    EXPECT_EQ(journal, Decimal());
}

TEST_P(SheetScreens, UndoingANewSheetTakesItsLinesAndGivesItsNumberBack)
{
    framework::DataForm& f = sheetForm();
    drive.key(f, Qt::Key_F5);
    ASSERT_EQ(text::trim(f.record()[f_invpx.if_nr]), "00000001");
    page(f, "materiaal");
    newLine(f);
    fill(f, "id_grc", QStringLiteral("Weegtechniek"));
    fill(f, "id_art", QStringLiteral("KABEL"));
    fill(f, "id_aant", QStringLiteral("3"));
    page(f, "werkuren");
    newLine(f);
    fill(f, "inu_bw", QStringLiteral("0900"));
    // The material line is already in the database although the sheet was not saved. Undoing must
    // therefore delete rows, and clearing the screen would not be enough.
    ASSERT_EQ(linesOf(f_invdpx, "id_nr", "00000001").size(), 1u);
    drive.expectMessage(QStringLiteral("wijzigingen ongedaan te maken"), ui::AnswerYes);
    drive.key(f, Qt::Key_Escape);
    test::Driver::settle();
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_TRUE(linesOf(f_invdpx, "id_nr", "00000001").empty());
    EXPECT_TRUE(linesOf(f_inupx, "inu_nr", "00000001").empty());
    // The next sheet takes the number again, without lines.
    drive.key(f, Qt::Key_F5);
    EXPECT_EQ(text::trim(f.record()[f_invpx.if_nr]), "00000001");
    page(f, "materiaal");
    EXPECT_EQ(material()->lines().rowCount(), 0);
    // Without a customer the sheet is not saved.
    drive.expectMessage(QStringLiteral("Er dient een klant ingevuld te worden !"));
    // The save is refused and the form stays in editing, so the clerk can still fill in the
    // customer.
    drive.key(f, Qt::Key_PageDown);
    drive.verifyMessages();
    EXPECT_EQ(f.state(), ui::FormState::Edit);
}

TEST_P(SheetScreens, TwoWorkstationsInvoicingOneSheetMakeOneInvoice)
{
    sheet(QStringLiteral("00000005"), ClosedOut, QStringLiteral("000001"), {{"LOADCELL", "1", "450"}});
    // The second workstation: its own connection to the dossier.
    auto other = openAgain();
    data::DataSession there(other);
    const auto settings = InvoicingSettings::fromSystem();
    // The choice is prepared while nobody holds the sheet, and both attempts below use it. They
    // can thus differ only by the state of the sheet at that moment.
    const InvoiceChoice choice = startChoice(there, settings, QStringLiteral("000001"));

    framework::DataForm& f = sheetForm();
    ASSERT_TRUE(f.goTo(QStringLiteral("00000005")));
    drive.key(f, Qt::Key_F6);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    // While this one edits it, the other is refused.
    EXPECT_EQ(invoiceSheet(there, settings, QStringLiteral("00000005"), choice).refusal, sheetHeld);
    invoiceByKeys(f);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    // Once it is invoiced, the other is refused again.
    EXPECT_EQ(invoiceSheet(there, settings, QStringLiteral("00000005"), choice).refusal, notClosedOut);
    EXPECT_EQ(count(f_hfpx), 1);
    EXPECT_EQ(invoiceLines(QStringLiteral("00000001")).size(), 3u);
}

TEST_P(SheetScreens, OnlyAClosedOutSheetIsInvoicedAndCancellingMakesNothing)
{
    sheet(QStringLiteral("00000006"), Warranty, QStringLiteral("000001"), {{"KABEL", "4", "2.75"}});
    framework::DataForm& f = sheetForm();
    ASSERT_TRUE(f.goTo(QStringLiteral("00000006")));
    drive.key(f, Qt::Key_F6);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    // A sheet under warranty is refused with the same text that invoiceSheet() gives as its
    // refusal. The form stays in editing, so the status can be changed right after.
    drive.expectMessage(notClosedOut);
    invoiceByKeys(f);
    drive.verifyMessages();
    fill(f, "status", QStringLiteral("Uitgeboekt"));
    // Cancelled, the dialog leaves the sheet closed out and in editing.
    test::ModalScript script([this](ui::FormWindow& m) { press(m, QStringLiteral("Annuleren")); });
    // The button is pressed directly, as invoiceByKeys() already brought the close-out page in
    // front and would answer the dialog with OK.
    press(f, QStringLiteral("Factureren"));
    test::Driver::settle();
    EXPECT_EQ(script.seen, QStringList {QStringLiteral("faktinv")});
    EXPECT_EQ(f.state(), ui::FormState::Edit);
    EXPECT_EQ(f.record()[f_invpx.if_status], Decimal(ClosedOut));
    EXPECT_EQ(count(f_hfpx), 0);
}

TEST_P(SheetScreens, ANewSheetIsInvoicedBeforeItWasEverSaved)
{
    // With a fixed account the line has no account box, and takes the article's.
    session::msys().set(session::ms.ms_vastimp, true);
    framework::DataForm& f = sheetForm();
    EXPECT_FALSE(f.control(QStringLiteral("id_imp")));
    drive.key(f, Qt::Key_F5);
    // Customer 000002 is French-speaking and invoiced in USD. The language decides the article
    // description and the invoice text checked below, and the currency decides the price.
    fill(f, "if_klt", QStringLiteral("2"));
    EXPECT_EQ(f.record()[f_invpx.if_klnam], "Dupont");
    EXPECT_EQ(f.record()[f_invpx.if_km], d("80"));
    page(f, "materiaal");
    newLine(f);
    fill(f, "id_grc", QStringLiteral("Weegtechniek"));
    fill(f, "id_art", QStringLiteral("LOADCELL"));
    EXPECT_EQ(text::trim(material()->line()[f_invdpx.id_oms]), "Cellule de charge 20 t");
    EXPECT_EQ(text::trim(material()->line()[f_invdpx.id_imp]), "700200");
    fill(f, "id_aant", QStringLiteral("1"));
    page(f, "uitboeken");
    fill(f, "status", QStringLiteral("Uitgeboekt"));
    // The rate has to be there before invoicing. The loadcell of 450 is invoiced at 450 x 1.20 =
    // 540.
    add(koersen, {{"ks_munt", "USD"}, {"ks_dat", QDate(2026, 3, 2)}, {"ks_coef2", d("1.20")}});
    invoiceByKeys(f);
    ASSERT_EQ(f.state(), ui::FormState::Browse);
    EXPECT_EQ(sheetRow(QStringLiteral("00000001"))[f_invpx.if_status], Decimal(Invoiced));
    // Invoicing saves the new sheet on its way; a single row shows that it was not stored twice.
    EXPECT_EQ(count(f_invpx), 1);
    const auto lines = invoiceLines(QStringLiteral("00000001"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0][f_dfpx.df_oms], "Facture du fiche de travail 00000001");
    EXPECT_EQ(lines[2][f_dfpx.df_vkp], d("540"));
    EXPECT_EQ(lines[2][f_dfpx.df_imp], "700200");
    EXPECT_EQ(count(docentry), 0); // the sheet's note of entry went with its save
}

TEST_P(SheetScreens, TheLookupOpensOnOpenSheetsAndTheConsultationFindsByProject)
{
    // One sheet for each status the lookup has to tell apart, plus a second open one with a
    // project and names of its own for the consultation.
    sheet(QStringLiteral("00000001"), Open, QStringLiteral("000001"));
    sheet(QStringLiteral("00000002"), Invoiced, QStringLiteral("000002"));
    sheet(QStringLiteral("00000003"), Warranty, QStringLiteral("000001"));
    add(f_invpx,
        {{"if_nr", "00000004"},
         {"if_status", Decimal(Open)},
         {"if_klt", "000001"},
         {"if_pj", "00000101"},
         {"if_weeg", "000040"},
         {"if_klnam", "Brouwerij Haven"},
         {"if_datstart", QDate(2025, 9, 1)},
         {"if_kalirap", "K-17"},
         {"if_naam", "Site Haven"},
         {"if_wpl", "Gent"}});
    QStringList shown;
    test::ModalScript lookup([&](ui::FormWindow& m) {
        auto& l = dynamic_cast<SheetLookup&>(m);
        shown << l.grid()->visibleTexts().join(u'/');
        // The status value serves directly as the index in the list of choices. Index 0 stands for
        // all statuses, which gives the four sheets counted below.
        l.statusChoice()->setCurrentIndex(Warranty);
        shown << l.grid()->visibleTexts().join(u'/');
        l.statusChoice()->setCurrentIndex(0);
        shown << QString::number(l.grid()->visibleTexts().size());
        press(m, QStringLiteral("Annuleren"));
    });
    // Does not return until the script has pressed "Annuleren", so the three entries of shown are
    // complete when they are checked.
    ui::FormRegistry::instance().openModal(QStringLiteral("serinvf"));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("00000001")) && shown[0].contains(QStringLiteral("00000004")));
    EXPECT_FALSE(shown[0].contains(QStringLiteral("00000002")) || shown[0].contains(QStringLiteral("00000003")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral("00000003")) && !shown[1].contains(QStringLiteral("00000001")));
    EXPECT_EQ(shown[2], "4");

    QString status, site, town;
    QStringList row;
    qsizetype all = 0;
    test::ModalScript consultation([&](ui::FormWindow& m) {
        auto& c = dynamic_cast<SheetConsultation&>(m);
        // Counted before a search is made: the consultation opens with all four sheets, and the
        // project then brings them down to one.
        all = c.found()->rowCount();
        fill(m, "project", QStringLiteral("101"));
        press(m, QStringLiteral("Zoeken"));
        row = c.grid()->visibleTexts();
        status = drive.text(m, QStringLiteral("statustekst"));
        site = drive.text(m, QStringLiteral("naam"));
        town = drive.text(m, QStringLiteral("wpl"));
        press(m, QStringLiteral("OK"));
    });
    const Value chosen = ui::FormRegistry::instance().openModal(QStringLiteral("coninf"));
    EXPECT_EQ(all, 4);
    // The customer name and, further on, the town are those stored on the sheet itself: "Brouwerij
    // Haven" and "Gent", where the customer row has "Van den Broeck" and the project row
    // "Desteldonk".
    EXPECT_EQ(row,
              QStringList {QStringLiteral("00000004 | 00000101 | Brouwerij Haven | 01/09/25 | K-17 | Openstaand")});
    EXPECT_EQ(status, "Openstaand");
    EXPECT_EQ(site, "Site Haven");
    EXPECT_EQ(town, "Gent");
    EXPECT_EQ(chosen.text(), "00000004");
}

TEST_P(SheetScreens, RepairCodesAreUpperCaseAndADeletedOneIsRefusedOnASheet)
{
    // The sheet gets code LCV together with its description while the code still exists; the code
    // is deleted further on.
    add(f_invpx,
        {{"if_nr", "00000001"},
         {"if_status", Decimal(Open)},
         {"if_klt", "000001"},
         {"if_wcod1", "LCV"},
         {"if_woms1", "LOADCELL VERVANGEN"}});
    ui::FormWindow& codes = open("herstel");
    drive.key(codes, Qt::Key_F5);
    drive.type(codes, "lek");
    // Return on an unknown code asks whether to create it. After the yes, the description is typed
    // and PageDown saves the new code.
    drive.expectMessage(QStringLiteral("Code bestaat niet, wenst u ze aan te maken"), ui::AnswerYes);
    drive.key(codes, Qt::Key_Return);
    drive.type(codes, "lekkage verholpen");
    drive.key(codes, Qt::Key_PageDown);
    drive.verifyMessages();
    const auto made = rows(f_herspx, QStringLiteral("hs_code"), Value(QStringLiteral("LEK")));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0][f_herspx.hs_oms], "LEKKAGE VERHOLPEN");
    // The loadcell's code goes.
    ASSERT_TRUE(dynamic_cast<framework::DataForm&>(codes).goTo(QStringLiteral("LCV")));
    drive.expectMessage(QStringLiteral("schrappen"), ui::AnswerYes);
    drive.key(codes, Qt::Key_F7);
    drive.verifyMessages();
    EXPECT_TRUE(rows(f_herspx, QStringLiteral("hs_code"), Value(QStringLiteral("LCV"))).empty());
    delete &codes;

    framework::DataForm& f = sheetForm();
    ASSERT_TRUE(f.goTo(QStringLiteral("00000001")));
    drive.key(f, Qt::Key_F6);
    ASSERT_EQ(f.state(), ui::FormState::Edit);
    page(f, "uitboeken");
    // The sheet that carries it still shows it and keeps it when the box is left; it can no longer be chosen.
    EXPECT_EQ(drive.focused(f), "if_wcod1");
    // Tab leaves the box without a change, which must not count as choosing the code anew. The
    // next box shows the other side: typing the same deleted code is refused.
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(drive.text(f, "if_wcod1"), "LCV");
    EXPECT_EQ(drive.text(f, "if_woms1"), "LOADCELL VERVANGEN");
    drive.expectMessage(QStringLiteral("Ongeldige invoer"));
    fill(f, "if_wcod2", QStringLiteral("lcv"));
    drive.verifyMessages();
    fill(f, "if_wcod2", QStringLiteral("lek"));
    EXPECT_EQ(f.record()[f_invpx.if_wcod2], "LEK");
    EXPECT_EQ(f.record()[f_invpx.if_woms2], "LEKKAGE VERHOLPEN");
}

TEST_P(SheetScreens, TheListPrintsTheSheetsOfTheStatusChosenWithTheirMaterialWhenAsked)
{
    sheet(QStringLiteral("00000001"), Open, QStringLiteral("000001"),
          {{"KABEL", "4", "2.75"}, {"LOADCELL", "1", "450"}});
    sheet(QStringLiteral("00000002"), Warranty, QStringLiteral("000002"), {{"KABEL", "2", "3.5"}});
    add(f_invpx, {{"if_nr", "00000003"}, {"if_status", Decimal(Open)}, {"if_datstart", QDate(2025, 8, 1)}});
    // Opens the list form, checks its defaults, prints, and gives the text of the new document, or
    // an empty string when nothing was printed. The call to open() in here is the fixture's
    // method; the local string of that name is declared further down.
    const auto list = [&](const char* status, bool material) {
        ui::FormWindow& f = open("prtintv");
        // Counted back from 2 March 2026, which is also the start date sheet() gives its rows.
        // Sheet 00000003 started on 1 August 2025 and so falls before 3 September.
        EXPECT_EQ(drive.text(f, "sel_datvan"), "03/09/25"); // 180 days back
        EXPECT_EQ(drive.text(f, "sel_status"), "Openstaand");
        if (material)
            drive.click(f, QStringLiteral("sel_afdvb"));
        fill(f, "sel_status", QString::fromLatin1(status));
        const qsizetype before = printed().size();
        press(f, QStringLiteral("OK"));
        test::Driver::settle();
        return printed().size() > before ? test::pdfText(printed().last()) : QString();
    };
    const QString open = list("Openstaand", true);
    EXPECT_TRUE(open.contains(QStringLiteral("00000001")) && open.contains(QStringLiteral("Van den Broeck")))
        << open.toStdString();
    // The names are in small letters because sheet() makes the line description from the article
    // code that way.
    EXPECT_TRUE(open.contains(QStringLiteral("kabel")) && open.contains(QStringLiteral("loadcell")));
    EXPECT_FALSE(open.contains(QStringLiteral("00000002")) || open.contains(QStringLiteral("00000003")));
    // With the first form gone, the next call starts from a new one, and its checks on the default
    // date and status hold again.
    for (ui::FormWindow* w : ui::FormRegistry::instance().openForms())
        delete w;
    const QString all = list("Alle", false);
    EXPECT_TRUE(all.contains(QStringLiteral("00000001")) && all.contains(QStringLiteral("00000002"))
                && all.contains(QStringLiteral("Waarborg")))
        << all.toStdString();
    // Choosing all statuses does not lift the date limit, so sheet 00000003 stays out here as
    // well.
    EXPECT_FALSE(all.contains(QStringLiteral("kabel")) || all.contains(QStringLiteral("00000003")));
}

// Runs each test above once for every engine that test::engines() gives.
INSTANTIATE_TEST_SUITE_P(Engines, SheetScreens, ::testing::ValuesIn(test::engines()));

} // namespace
