// The archive from the print to the check: invoices and delivery notes printed and mailed with archiving
// on are filed, loaded into the store, found and opened; documents taken out of the store are named by the
// check list, and a number left out of a series by the gap list. On each engine, for dossier and store.
#include "archive/checklist.h"
#include "archive/listforms.h"
#include "archive/loader.h"
#include "archive/module.h"
#include "archive/numbering.h"
#include "archive/search.h"
#include "archive/searchform.h"
#include "platform/base/clock.h"
#include "platform/ui/controls.h"
#include "printing/config.h"
#include "printing/printers.h"
#include "sales/module.h"
#include "sales/print/printforms.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/logs.h"
#include "schema/numbering.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "session/sysvar.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace orv;
using namespace orv::archive;
using namespace orv::schema;
using orv::archive::test::ArchiveTest;

namespace {

// A printer that takes every job.
class PaperPrinter : public printing::Printers {
public:
    // One printer that is also the default, so the print forms do not depend on what is installed
    // on the machine.
    [[nodiscard]] QStringList installed() const override { return {QStringLiteral("Kantoor")}; }
    [[nodiscard]] QString defaultPrinter() const override { return QStringLiteral("Kantoor"); }
    [[nodiscard]] int defaultTray(const QString&) const override { return 1; }
    [[nodiscard]] std::vector<printing::PrinterRow> list() const override { return {}; }
    bool print(const report::Document&, const report::PrinterOptions&, QString*) override
    {
        ++jobs;
        return true;
    }
    int jobs = 0;
};

// Needs the pdftotext program. With "-" it writes to standard output, and -layout keeps the
// columns in place. If it cannot be started the text is empty, so the checks that look for a text
// fail rather than pass unnoticed.
QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ArchiveStory : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        // A failed ASSERT in the base SetUp() only leaves that function, so without this test the
        // set-up would go on with a fixture that is half built.
        if (HasFatalFailure())
            return;
        // The day lies after the last document, invoice 16 of 17 March, so a list up to today
        // takes in all of them.
        clock::set(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        auto& m = session::msys();
        m.define();
        m.set(session::ms.ms_btw(1), Decimal(21));
        m.set(session::ms.ms_btw(2), Decimal(6));
        m.set(session::ms.ms_prtdec, Decimal(2));
        m.set(session::ms.ms_prtdechoofd, Decimal(2));
        m.set(session::ms.ms_prtdectot, Decimal(2));
        // The same currency code as the mntpx record below and the headers made by invoice() and
        // note().
        m.set(session::ms.ms_munt, QStringLiteral("000001"));
        m.set(session::ms.ms_muntafk, QStringLiteral("EUR"));
        m.buildLists();
        session::app().workstation = QStringLiteral("WS1");
        // A copy by value, taken before the reference below starts changing the shared
        // configuration; TearDown() puts it back.
        saved = printing::config();
        auto& c = printing::config();
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        c.tempDir = dir.filePath(QStringLiteral("tmp"));
        c.layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        c.archiveInputDirectory = dir.filePath(QStringLiteral("input"));
        c.values = {{"firm_name", Value("Scheldeland Sanitair bv")},
                    {"firm_street", Value("Industrieweg 42")},
                    {"firm_zip", Value("9000")},
                    {"firm_city", Value("Gent")},
                    {"firm_vat", Value("BE 0456.789.133")}};
        // Reports success without starting a viewer on the files that are made.
        c.openFile = [](const QString&) { return true; };
        // The lambda reads chosenFile when it is called, not when it is set up, so a test must
        // assign chosenFile before each ok() that writes to a file.
        c.chooseFile = [this](const QString&, const QString&) { return chosenFile; };
        // setPrinters() hands over the printers that were in place; they are kept here until
        // TearDown() returns them.
        previous = printing::setPrinters(std::make_unique<PaperPrinter>());
        session::sysvar().set(session::sv.email_outlook, true);
        // The forms have to be in the registry before the test can open the search form by its
        // name.
        sales::registerForms();
        archive::registerForms();

        add(mntpx, {{"mt_cod", "000001"}, {"mt_munt", "EUR"}});
        add(bwpx, {{"bw_cod", "000060"}, {"bw_oms", "30 dagen netto"}, {"bw_dagen", 30}});
        // Both customers have a mail address because invoices 13 to 16 are mailed, and invoice 15
        // goes to the second one.
        add(klpx,
            {{"kl_cod", "000001"},
             {"kl_nam", "Sanitair Peeters"},
             {"kl_t", "N"},
             {"kl_email", "boekhouding@peeters.be"}});
        add(klpx,
            {{"kl_cod", "000003"},
             {"kl_nam", "Chauffage Lambert srl"},
             {"kl_t", "N"},
             {"kl_email", "compta@lambert.be"}});
        // The number records use FAK for invoices, while the archive searches below ask for VKF;
        // delivery notes are LVB in both.
        for (const char* code : {"FAK", "LVB"})
            add(nrpx, {{"nr_cod", code}, {"nr_master", true}, {"nr_quorvel_output", true}});
    }
    void TearDown() override
    {
        // The search form is opened through the registry and left open by the test, so it is
        // deleted here, before the settings and printers are put back.
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        session::sysvar().set(session::sv.email_outlook, false);
        printing::setPrinters(std::move(previous));
        printing::config() = saved;
        ArchiveTest::TearDown();
    }
    // Adds a header, one section and one detail line, tied together by the number, and the last
    // two also by section 000020. The amount follows from the number: invoice 14 has 14 pieces at
    // 10, thus 140 before tax.
    void invoice(int n, const char* customer, QDate date)
    {
        // Numbers are stored as eight digits with leading zeros, so 7 becomes "00000007" and the
        // order as text equals the order as numbers.
        const QString number = QString::number(n).rightJustified(8, u'0');
        add(f_hfpx,
            {{"hf_doc", "F"},
             {"hf_nr", number},
             {"hf_klt", customer},
             {"hf_mnt", "000001"},
             {"hf_bvw", "000060"},
             {"hf_dat", date},
             {"hf_taal", "N"},
             {"hf_dagboek", "VK1"}});
        add(f_rfpx,
            {{"rf_doc", "F"}, {"rf_nr", number}, {"rf_rnr", "000020"}, {"rf_oms", "Sanitair"}, {"rf_afdhf", true}});
        // The number in the description makes each line's text unique, which the full-text search
        // for "mengkraan nr 14" relies on.
        add(f_dfpx,
            {{"df_doc", "F"},
             {"df_nr", number},
             {"df_rnr", "000020"},
             {"df_det", "000020"},
             {"df_oms", QStringLiteral("Thermostatische mengkraan nr %1").arg(n)},
             {"df_btw", "1"},
             {"df_aant", Decimal(n)},
             {"df_vke", "stuk"},
             {"df_vkp", Decimal::of("10")}});
    }
    // Built like invoice(), but each of the three tables has its own name for the number field:
    // hl_nrl, rl_lnr and dl_nrl.
    void note(int n, const char* customer, QDate date)
    {
        const QString number = QString::number(n).rightJustified(8, u'0');
        add(f_hlpx, {{"hl_nrl", number}, {"hl_klt", customer}, {"hl_mnt", "000001"}, {"hl_dat", date}});
        add(f_rlpx, {{"rl_lnr", number}, {"rl_rnr", "000020"}, {"rl_oms", "Sanitair"}, {"rl_afdhf", true}});
        add(f_dlpx,
            {{"dl_nrl", number},
             {"dl_rub", "000020"},
             {"dl_det", "000020"},
             {"dl_oms", QStringLiteral("Radiator paneel type 22 nr %1").arg(n)},
             {"dl_btw", "1"},
             {"dl_aant", Decimal(1)},
             {"dl_vke", "stuk"},
             {"dl_vkp", Decimal::of("85")}});
    }

    printing::PrintConfig saved;
    std::unique_ptr<printing::Printers> previous;
    QString chosenFile;
};

} // namespace

TEST_P(ArchiveStory, PrintedAndMailedDocumentsAreFiledFoundAndChecked)
{
    // Invoices 1 to 16 without 7, and delivery notes 1 to 15; a day apart, two customers.
    const QDate first(2026, 3, 1);
    // Multiples of 3 go to customer 000003: invoices 3, 6, 9, 12 and 15.
    for (int n = 1; n <= 16; ++n)
        if (n != 7)
            invoice(n, n % 3 ? "000001" : "000003", first.addDays(n));
    // Multiples of 5 go to customer 000003: notes 5, 10 and 15. The other twelve are for 000001.
    for (int n = 1; n <= 15; ++n)
        note(n, n % 5 ? "000001" : "000003", first.addDays(n));

    // Invoices 1 to 12 on paper in one run, 13 to 16 mailed one by one, the notes on paper.
    sales::lastInvoiceKind() = QStringLiteral("F");
    {
        sales::print::InvoicePrintForm f;
        f.parameters = {Value(QStringLiteral("00000001"))};
        ASSERT_TRUE(f.start());
        // The first number comes from the parameters and the last is set after start(). The range
        // of 1 to 12 gives eleven invoices, since 7 does not exist.
        f.sel_totfak = QStringLiteral("00000012");
        f.output_type = printing::PrinterOutput;
        ASSERT_TRUE(f.ok());
    }
    // No last number is set here, so each form handles just the invoice it was started with.
    for (int n = 13; n <= 16; ++n) {
        sales::print::InvoicePrintForm f;
        f.parameters = {Value(QString::number(n).rightJustified(8, u'0'))};
        ASSERT_TRUE(f.start());
        f.output_type = printing::MailOutput;
        ASSERT_TRUE(f.ok()) << n;
    }
    for (int n = 1; n <= 15; ++n) {
        sales::print::DeliveryNotePrintForm f;
        f.parameters = {Value(QString::number(n).rightJustified(8, u'0'))};
        ASSERT_TRUE(f.start());
        f.output_type = printing::PrinterOutput;
        ASSERT_TRUE(f.ok()) << n;
    }
    const QDir input(printing::config().archiveInputDirectory);
    // Eleven invoices from the run, four mailed and fifteen notes make 30, each a PDF with an
    // index file beside it.
    ASSERT_EQ(input.entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 30);
    ASSERT_EQ(input.entryList({QStringLiteral("*.idx")}, QDir::Files).size(), 30);

    // The capture: the input folder into the store.
    auto store = openStore();
    // The loader gets the system time and not the 20 March of clock::set(); the files just written
    // carry system times too.
    const LoadResult loaded = loadInputFolder(*store, input.path(), QDateTime::currentDateTime());
    EXPECT_EQ(loaded.loaded, 30);
    EXPECT_TRUE(loaded.failed.isEmpty()) << loaded.failed.join(u'\n').toStdString();

    // Found by number, customer, date and kind.
    ArchiveConnector c(storeConnection, dir.path());
    // A search that fails gives -1, so it cannot be mistaken for one without hits.
    const auto found = [&](const KeywordCriteria& k) {
        auto rows = keywordSearch(*session, c, k);
        return rows ? static_cast<int>(rows->rowCount()) : -1;
    };
    // The short "12" finds 00000012, and the document type keeps delivery note 12 out.
    EXPECT_EQ(found({.documentType = QStringLiteral("VKF"), .documentNo = QStringLiteral("12")}), 1);
    // Without a type both kinds count: five invoices and three notes of this customer.
    EXPECT_EQ(found({.relation = QStringLiteral("000003")}), 5 + 3);
    EXPECT_EQ(found({.documentType = QStringLiteral("LVB")}), 15);
    // Both ends belong to the range: 4 to 6 March holds notes 3, 4 and 5.
    EXPECT_EQ(found({.documentType = QStringLiteral("LVB"),
                     .from = first.addDays(3),
                     .to = first.addDays(5),
                     .op = QStringLiteral("tussen")}),
              3);
    // The printed text went with the document: its lines are searched in the store.
    EXPECT_EQ(found({.documentType = QStringLiteral("VKF"), .fullText = QStringLiteral("mengkraan nr 14")}), 1);

    // The search form: delivery notes of customer 000001 by keys, then Enter opens the newest.
    QStringList opened;
    // Openings are recorded both here and in the form's own connector below, so the later count of
    // one covers either route.
    printing::config().openFile = [&](const QString& p) {
        opened << p;
        return true;
    };
    // The registry returns a general form; the cast gives null if the name belongs to another
    // type, and the ASSERT then stops the test.
    auto* form
        = dynamic_cast<SearchForm*>(ui::FormRegistry::instance().open(QStringLiteral("kivdigitaal_archief_zoeken")));
    ASSERT_TRUE(form);
    form->digitaal_archief->openFile = [&](const QString& p) {
        opened << p;
        return true;
    };
    form->sel.set(archiveFields().sel_documenttype, QStringLiteral("LVB"));
    // Called by hand because the type was set in code and not chosen on the screen.
    form->documentTypeChanged();
    drive.click(*form, QStringLiteral("txtRelatieValue"));
    // Leaving the field with Tab completes "1" to customer 000001 and looks up the name.
    drive.type(*form, QStringLiteral("1"));
    drive.key(*form, Qt::Key_Tab);
    EXPECT_EQ(form->sel[archiveFields().sel_relatieomschrijving], u"Sanitair Peeters");
    form->own_zoeken();
    // Fifteen notes less 5, 10 and 15 of the other customer.
    ASSERT_EQ(form->keywordGrid()->area()->count(), 12);
    // The newest comes first; note 15 belongs to customer 000003, which leaves 14 at the top.
    EXPECT_TRUE(form->keywordGrid()->visibleTexts().value(0).contains(u"00000014"));
    form->keywordGrid()->setFocus();
    form->openCurrent();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(form->documentFolder()));
    EXPECT_TRUE(pdfText(opened[0]).contains(u"Radiator paneel type 22 nr 14"));

    // Two documents leave the store: the check list names exactly those two.
    auto logged = loggedDocuments(*session, {clock::today(), {}, DateOperator::OnOrBefore, 1});
    ASSERT_EQ(logged->rowCount(), 30);
    logged->goTo(4);
    // The id is copied before the cursor moves on, since current() follows goTo(). With ".pdf"
    // added it is the document's name in the store. Rows 4 and 9 are arbitrary picks.
    const QString gone1 = logged->current()[archief_log.al_id];
    logged->goTo(9);
    const QString gone2 = logged->current()[archief_log.al_id];
    // Only the store loses the document; its row in the log stays, and that difference is what the
    // check list reports.
    EXPECT_EQ(deleteDocumentsNamed(*store, gone1 + QStringLiteral(".pdf")), 1);
    EXPECT_EQ(deleteDocumentsNamed(*store, gone2 + QStringLiteral(".pdf")), 1);
    CheckListPrint check;
    ASSERT_TRUE(check.start());
    check.output_type = printing::FileOutput;
    check.sel_outputtype = QStringLiteral("PDF");
    check.sel_outputdestination = QStringLiteral("B");
    chosenFile = dir.filePath(QStringLiteral("controlelijst.pdf"));
    // The missing documents are reported first, and after the answer Yes the list is still
    // written, which the second message confirms.
    drive.expectMessage(QStringLiteral("Volgende docuemten werden niet terug gevonden"), ui::AnswerYes);
    drive.expectMessage(QStringLiteral("Bestand aangemaakt"));
    EXPECT_TRUE(check.ok());
    const QString list = pdfText(chosenFile);
    EXPECT_TRUE(list.contains(gone1) && list.contains(gone2)) << list.toStdString();
    // The count of 2 together with both names rules out any further document on the list.
    EXPECT_TRUE(list.contains(u"Aantal ontbrekende documenten: 2")) << list.toStdString();

    // The gap list of the sales invoices shows number 7.
    NumberListPrint gaps;
    ASSERT_TRUE(gaps.start());
    gaps.sel.set(archiveFields().sel_doctype, Decimal(3));
    gaps.output_type = printing::FileOutput;
    gaps.sel_outputtype = QStringLiteral("PDF");
    gaps.sel_outputdestination = QStringLiteral("B");
    chosenFile = dir.filePath(QStringLiteral("nummers.pdf"));
    drive.expectMessage(QStringLiteral("Bestand aangemaakt"));
    EXPECT_TRUE(gaps.ok());
    const QString numbers = pdfText(chosenFile);
    EXPECT_TRUE(numbers.contains(u"Aantal onderbrekingen: 1")) << numbers.toStdString();
    // The word boundary accepts a 7 that stands alone at the end of a line and refuses 17 or
    // 00000007, so the list must print the number without leading zeros.
    EXPECT_TRUE(numbers.contains(QRegularExpression(QStringLiteral("\\b7\\s*\\n")))) << numbers.toStdString();
    // The overview of the sales invoices holds all fifteen.
    NumberListPrint overview;
    ASSERT_TRUE(overview.start());
    // Switches from the gap list, which the form above printed without choosing, to the overview.
    overview.chooseList(2);
    overview.sel.set(archiveFields().sel_doctype, Decimal(3));
    overview.output_type = printing::FileOutput;
    overview.sel_outputtype = QStringLiteral("PDF");
    overview.sel_outputdestination = QStringLiteral("B");
    chosenFile = dir.filePath(QStringLiteral("overzicht.pdf"));
    drive.expectMessage(QStringLiteral("Bestand aangemaakt"));
    EXPECT_TRUE(overview.ok());
    EXPECT_TRUE(pdfText(chosenFile).contains(u"Aantal documenten: 15"));
    // With the variable unset nothing is kept. Otherwise the three lists are copied to that folder
    // for reading; QFile::copy does not replace a file that is already there.
    const QString keep = qEnvironmentVariable("ORV_KEEP_PRINTS");
    if (!keep.isEmpty())
        for (const char* f : {"controlelijst.pdf", "nummers.pdf", "overzicht.pdf"})
            QFile::copy(dir.filePath(QString::fromLatin1(f)), QDir(keep).filePath(QString::fromLatin1(f)));
}

INSTANTIATE_TEST_SUITE_P(Engines, ArchiveStory, ::testing::ValuesIn(orv::archive::test::engines(true)),
                         [](const auto& info) {
                             std::string name = info.param;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so an engine name with "+" in it, like a+b, becomes a_b.
                             std::replace(name.begin(), name.end(), '+', '_');
                             return name;
                         });
