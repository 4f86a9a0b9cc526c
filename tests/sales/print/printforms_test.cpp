/*
 * Drives the print forms for invoices, delivery notes and history copies from end to end, then
 * reads the PDF back as text or asks a printer object what it received. The fixture keeps a SQLite
 * database and the output in a temporary folder and sets up global application state, which
 * TearDown undoes. Helpers store documents whose totals can be worked out by hand. A test opens a
 * form through the registry, or builds one itself, calls start(), sets its choices and calls ok().
 * Invoice forms take their kind from lastInvoiceKind(), so tests set that first.
 */
#include "driver.h"

#include "platform/base/clock.h"
#include "platform/data/session.h"
#include "platform/ui/mainwindow.h"
#include "printing/config.h"
#include "printing/printers.h"
#include "sales/module.h"
#include "sales/print/printforms.h"
#include "schema/all.h"
#include "schema/articles.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/sales.h"
#include "session/app.h"
#include "session/codelists.h"
#include "session/systemsettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::schema;

namespace {

Decimal d(const char* text)
{
    return Decimal::of(text);
}

using Fields = std::initializer_list<std::pair<const char*, Value>>;

// The text of one page of a PDF, or of all pages with page 0.
QString pdfText(const QString& file, int page = 0)
{
    // With -layout the columns of the page stay side by side, so a label and its amount remain on
    // one line of text.
    QStringList args {QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    // The dash sends the text to standard output instead of to a file. If the tool cannot be
    // started the result is an empty string.
    args << file << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the line "Pages:" from the output of pdfinfo. Without such a line, as when the file does
// not exist, the count is 0, which no test here accepts.
int pdfPages(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished();
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(u"Pages:"))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// With ORV_SCREENSHOTS naming a folder, the form as it opens is kept there for a look.
void screenshot(QWidget& form, const QString& name)
{
    const QByteArray where = qgetenv("ORV_SCREENSHOTS");
    if (where.isEmpty())
        return;
    // The form may not have been shown yet, so it gets a size first: the larger of its preferred
    // and its minimum size. grab() then draws it at that size.
    form.resize(form.sizeHint().expandedTo(form.minimumSizeHint()));
    form.grab().save(QDir(QString::fromLocal8Bit(where)).filePath(name + QStringLiteral(".png")));
}

// A printer that keeps the jobs it was given, or refuses every job.
class PaperPrinter : public printing::Printers {
public:
    // One installed printer, which is also the default, so a form under test has a printer without
    // depending on the machine it runs on.
    [[nodiscard]] QStringList installed() const override { return {QStringLiteral("Kantoor")}; }
    [[nodiscard]] QString defaultPrinter() const override { return QStringLiteral("Kantoor"); }
    [[nodiscard]] int defaultTray(const QString&) const override { return 1; }
    [[nodiscard]] std::vector<printing::PrinterRow> list() const override { return {}; }
    bool print(const report::Document& document, const report::PrinterOptions&, QString* error) override
    {
        // A refused job fills in the error text and counts neither as a job nor as pages, so jobs
        // tells how many documents really went through. The caller must pass a string for the
        // error.
        if (broken) {
            *error = QStringLiteral("Probleem bij afdrukken : printer is niet beschikbaar.");
            return false;
        }
        pages += static_cast<int>(document.pages.size());
        ++jobs;
        return true;
    }
    bool broken = false;
    int jobs = 0;
    int pages = 0;
};

// The forms read the application, the system settings and the print configuration from global
// objects, so the fixture sets these before each test and puts back what later tests could trip
// over. The forms are reached by the names under which registerForms() enters them.
class SalesPrints : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The folder has to exist before the configuration names it as the place for temporary
        // files.
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        // A database file of its own for each test, with the full set of tables, since the forms
        // read more of them than the print functions do.
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), allTables());
        db->updateAll();
        auto& app = session::app();
        app.setDatabase(db);
        app.dossierFolder = dir.path();
        app.workstation = QStringLiteral("WS1");
        app.language = QStringLiteral("N");
        // The documents below are dated in February and March 2026, before this day.
        clock::set(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        auto& m = session::msys();
        // define() comes first, then the values, then buildLists(), which works from the rates set
        // here. A test that changes the rates afterwards has to call buildLists() again.
        m.define();
        // Code 1 is 21 % and code 2 is 6 % in these tests; the sums worked out below rest on this.
        m.set(session::ms.ms_btw(1), Decimal(21));
        m.set(session::ms.ms_btw(2), Decimal(6));
        m.set(session::ms.ms_prtdec, Decimal(2));
        m.set(session::ms.ms_prtdechoofd, Decimal(2));
        m.set(session::ms.ms_prtdectot, Decimal(2));
        m.set(session::ms.ms_munt, QStringLiteral("000001"));
        m.set(session::ms.ms_muntafk, QStringLiteral("EUR"));
        m.set(session::ms.ms_hdfak, true);
        m.buildLists();
        // config() returns a reference to the one configuration in use, so a copy is kept for
        // TearDown before anything in it changes.
        saved = printing::config();
        auto& c = printing::config();
        c.tempDir = dir.filePath(QStringLiteral("tmp"));
        // The real layouts are used, from the folder that the build passes in as a macro.
        c.layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        // The firm's own details for the head and foot of the page; the first test looks for the
        // phone number and the VAT number among them.
        c.values = {
            {"firm_name", Value("Scheldeland Sanitair bv")},
            {"firm_street", Value("Industrieweg 42")},
            {"firm_zip", Value("9000")},
            {"firm_city", Value("Gent")},
            {"firm_phone", Value("09 216 40 40")},
            {"firm_vat", Value("BE 0456.789.133")},
            {"firm_iban", Value("BE73 7350 1234 5660")},
            {"firm_mail", Value("info@scheldeland.example")},
        };
        // Reports success without starting a viewer, so a finished PDF opens nothing on the
        // screen.
        c.openFile = [](const QString&) { return true; };
        // A save dialog fails the test unless the test has put its own function here. Printing
        // with a file name given to the form must therefore get by without asking.
        c.chooseFile = [](const QString&, const QString&) {
            ADD_FAILURE() << "save dialog not expected";
            return QString();
        };
        // Needed before a form can be opened by a name such as "prtfak".
        sales::registerForms();

        add(mntpx, {{"mt_cod", "000001"}, {"mt_munt", "EUR"}});
        add(bwpx, {{"bw_cod", "000060"}, {"bw_oms", "30 dagen netto"}, {"bw_omsf", "30 jours net"}, {"bw_dagen", 30}});
        add(ldpx, {{"ld_cod", "000020"}, {"ld_oms", "België"}});
        // The Dutch-speaking customer, in Belgium and with a VAT number: the number must appear on
        // the page and the country must not.
        add(klpx,
            {{"kl_cod", "000001"},
             {"kl_nam", "Sanitair Peeters"},
             {"kl_str", "Kortrijksesteenweg 1101"},
             {"kl_pnr", "9000"},
             {"kl_wpl", "Gent"},
             {"kl_lnd", "000020"},
             {"kl_eeg", "BE"},
             {"kl_nbtw", "0556.677.852"},
             {"kl_t", "N"},
             {"kl_form", true}});
        // The French-speaking customer. The invoices are stored with N all the same, so French
        // labels can only come from this row.
        add(klpx,
            {{"kl_cod", "000003"},
             {"kl_nam", "Chauffage Lambert srl"},
             {"kl_str", "Rue Saint-Gilles 45"},
             {"kl_pnr", "4000"},
             {"kl_wpl", "Liège"},
             {"kl_lnd", "000020"},
             {"kl_t", "F"}});
        add(nrpx, {{"nr_cod", "FAK"}, {"nr_master", true}, {"nr_emailheader", true}});
    }
    void TearDown() override
    {
        // Forms still open go first, while the database and the print configuration they were
        // opened with are still in place.
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        drive.verifyMessages();
        // Also takes back the file choosers that single tests have put in.
        printing::config() = saved;
        clock::reset();
        // The application lets go of its share of the database, which leaves the fixture to
        // release it.
        session::app().setDatabase(nullptr);
        // Kept for a look when asked: ORV_KEEP_PRINTS names a folder.
        const QString keep = qEnvironmentVariable("ORV_KEEP_PRINTS");
        // The copies have to be made here, because the temporary folder is removed when the
        // fixture is destroyed. QFile::copy does not overwrite, so a PDF of the same name from an
        // earlier run stays as it was.
        if (!keep.isEmpty())
            for (const QFileInfo& f : QDir(dir.path()).entryInfoList({QStringLiteral("*.pdf")}))
                QFile::copy(f.filePath(), QDir(keep).filePath(f.fileName()));
    }
    void add(const data::TableDef& table, Fields values)
    {
        data::Record r(table);
        for (const auto& [field, value] : values)
            r.setValue(QString::fromLatin1(field), value);
        db->insertRow(table, r);
    }
    // An invoice of `lines` lines alternating the VAT codes 1 and 2, each 2 x 10.00 (the last one 3 x 10.00).
    void invoice(const char* kind, const char* number, const char* customer, int lines, Fields extra = {})
    {
        data::Record h(f_hfpx);
        h.setValue(QStringLiteral("hf_doc"), QString::fromLatin1(kind));
        h.setValue(QStringLiteral("hf_nr"), QString::fromLatin1(number));
        h.setValue(QStringLiteral("hf_klt"), QString::fromLatin1(customer));
        h.setValue(QStringLiteral("hf_mnt"), QStringLiteral("000001"));
        h.setValue(QStringLiteral("hf_bvw"), QStringLiteral("000060"));
        h.setValue(QStringLiteral("hf_dat"), QDate(2026, 3, 14));
        h.setValue(QStringLiteral("hf_taal"), QStringLiteral("N"));
        // The extra fields come after the defaults and so can replace them as well as add to them;
        // hf_glkort for a global discount is passed this way.
        for (const auto& [field, value] : extra)
            h.setValue(QString::fromLatin1(field), value);
        db->insertRow(f_hfpx, h);
        add(f_rfpx,
            {{"rf_doc", kind}, {"rf_nr", number}, {"rf_rnr", "000020"}, {"rf_oms", "Sanitair"}, {"rf_afdhf", true}});
        for (int i = 1; i <= lines; ++i)
            add(f_dfpx,
                {{"df_doc", kind},
                 {"df_nr", number},
                 {"df_rnr", "000020"},
                 {"df_det", QString::number(i * 20).rightJustified(6, u'0')},
                 {"df_oms", QStringLiteral("Artikel %1 met een omschrijving van enige lengte").arg(i)},
                 {"df_btw", i % 2 ? "1" : "2"},
                 {"df_aant", Decimal(i == lines ? 3 : 2)},
                 {"df_vke", "stuk"},
                 {"df_vkp", d("10")}});
    }
    // A delivery note of `lines` lines, alternating the VAT codes 1 and 2, each 2 x 10.00.
    void note(const char* number, const char* customer, int lines)
    {
        add(f_hlpx, {{"hl_nrl", number}, {"hl_klt", customer}, {"hl_mnt", "000001"}, {"hl_dat", QDate(2026, 3, 12)}});
        // The section allows prices; whether they print then depends on the customer and on the
        // choices in the form.
        add(f_rlpx,
            {{"rl_lnr", number}, {"rl_rnr", "000020"}, {"rl_oms", "Sanitair"}, {"rl_afdhf", true}, {"rl_afdpr", true}});
        // Unlike the invoice, the last line has quantity 2 as well, so 95 lines make 1900.00.
        for (int i = 1; i <= lines; ++i)
            add(f_dlpx,
                {{"dl_nrl", number},
                 {"dl_rub", "000020"},
                 {"dl_det", QString::number(i * 20).rightJustified(6, u'0')},
                 {"dl_oms", QStringLiteral("Artikel %1 met een omschrijving van enige lengte").arg(i)},
                 {"dl_btw", i % 2 ? "1" : "2"},
                 {"dl_aant", Decimal(2)},
                 {"dl_vke", "stuk"},
                 {"dl_vkp", d("10")}});
    }
    // An invoice of the history with `lines` lines as `invoice` makes them.
    void history(const char* kind, const char* number, const char* customer, int lines)
    {
        // No language in the header and no section row: the lines carry their section code
        // themselves, and the copy follows the language of the customer.
        add(f_fhhpx,
            {{"fhh_doc", kind},
             {"fhh_nr", number},
             {"fhh_klt", customer},
             {"fhh_mnt", "000001"},
             {"fhh_bvw", "000060"},
             {"fhh_dat", QDate(2026, 2, 27)}});
        for (int i = 1; i <= lines; ++i)
            add(f_fhpx,
                {{"fh_dok", kind},
                 {"fh_nrf", number},
                 {"fh_rnr", "000020"},
                 {"fh_det", QString::number(i * 20).rightJustified(6, u'0')},
                 {"fh_oms", QStringLiteral("Artikel %1 met een omschrijving van enige lengte").arg(i)},
                 {"fh_btw", i % 2 ? "1" : "2"},
                 {"fh_aan", Decimal(i == lines ? 3 : 2)},
                 {"fh_ehc", "stuk"},
                 {"fh_evv", d("10")}});
    }
    // With a file as second parameter the form prints as it opens, so the PDF is there when open()
    // returns. The kind is not passed: lastInvoiceKind() must be set before the call. The number
    // may be short, 4 standing for 00000004.
    QString printToPdf(const QString& number, const QString& name)
    {
        const QString file = dir.filePath(name + QStringLiteral(".pdf"));
        ui::FormRegistry::instance().open(QStringLiteral("prtfak"), {Value(number), Value(file)});
        return file;
    }
    QString mark(const char* kind, const char* number)
    {
        // A session of its own reads the row from the database and not through one that a form has
        // used.
        data::DataSession s(db);
        auto& h = s.select(f_hfpx);
        h.setOrder(f_hfpx.code);
        h.seek(QString::fromLatin1(kind) + QString::fromLatin1(number), true);
        return h[f_hfpx.hf_afd];
    }

    // Members are destroyed from the last to the first, so the database is released before the
    // folder with its file is removed.
    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;
    printing::PrintConfig saved;
    test::Driver drive;
};

// One page: the address, both VAT numbers, the VAT table and the totals, worked out by hand. A file is no
// print on paper: the invoice stays unmarked, with its rate stored.
TEST_F(SalesPrints, AnInvoiceOfOnePage)
{
    // Three lines: 20.00 under code 1, 20.00 under code 2 and, being the last, 30.00 under code 1.
    // Together 70.00, of which 10 % is the 7.00 printed with a minus sign.
    invoice("F", "00000012", "000001", 3, {{"hf_glkort", d("10")}});
    sales::lastInvoiceKind() = QStringLiteral("F");
    const QString file = printToPdf(QStringLiteral("00000012"), QStringLiteral("invoice-one-page"));
    ASSERT_EQ(pdfPages(file), 1);
    const QString page = pdfText(file);
    for (const char* expected :
         {"FACTUUR", "00000012", "Sanitair Peeters", "Kortrijksesteenweg 1101", "9000 Gent", "BE 0556.677.852",
          "BE 0456.789.133", "Tel. 09 216 40 40", "30 dagen netto", "30/04/2026", "Pagina 1 van 1",
          "Globale documentkorting, 10.00 %", "Voor waar en echt verklaard"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    // Lines 20 + 30 at 21 % and 20 at 6 %; 10 % off: 45.00 and 18.00; VAT 9.45 and 1.08.
    EXPECT_TRUE(page.contains(u"-7,00"));
    // 45.00 + 18.00 without VAT, then the VAT of 9.45 + 1.08, then the sum of both.
    EXPECT_TRUE(page.contains(u"63,00"));
    EXPECT_TRUE(page.contains(u"10,53"));
    EXPECT_TRUE(page.contains(u"73,53"));
    // The output went to a file, so the mark that stands for a print on paper stays empty.
    EXPECT_TRUE(mark("F", "00000012").isEmpty());
    EXPECT_FALSE(page.contains(QString::fromUtf8("België"))) << "no country under a Belgian address";

    // A private customer abroad, without a VAT number: the country ends the address.
    add(ldpx, {{"ld_cod", "000030"}, {"ld_oms", "Nederland"}, {"ld_btw", "NL"}});
    // This customer has no VAT number and lives in a country other than the firm's, which brings
    // the name of the country under the town.
    add(klpx,
        {{"kl_cod", "000005"},
         {"kl_nam", "J. de Vries"},
         {"kl_str", "Dorpsstraat 4"},
         {"kl_pnr", "4501"},
         {"kl_wpl", "Oostburg"},
         {"kl_lnd", "000030"},
         {"kl_t", "N"}});
    invoice("F", "00000013", "000005", 1);
    const QString abroad = pdfText(printToPdf(QStringLiteral("00000013"), QStringLiteral("invoice-abroad")));
    EXPECT_TRUE(abroad.contains(u"4501 Oostburg"));
    EXPECT_TRUE(abroad.contains(u"Nederland"));
}

// Three pages: every page numbered "x van y", the lines flow on, the totals only on the last page; a French
// customer reads French.
TEST_F(SalesPrints, AnInvoiceOfThreePagesInFrench)
{
    // 95 lines are enough to fill two pages and run on to a third. Of these, 48 have an odd number
    // and code 1, among them the last with its 30.00; the other 47 have code 2.
    invoice("K", "00000004", "000003", 95);
    sales::lastInvoiceKind() = QStringLiteral("K");
    const QString file = printToPdf(QStringLiteral("4"), QStringLiteral("credit-three-pages"));
    ASSERT_EQ(pdfPages(file), 3);
    // 47 lines of 20.00 and one of 30.00 at 21 %, 47 of 20.00 at 6 %.
    const QString total = QStringLiteral("2.170,10"); // 970.00 + 203.70 + 940.00 + 56.40
    for (int p = 1; p <= 3; ++p) {
        const QString text = pdfText(file, p);
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 de 3").arg(p))) << p;
        // Comparing with p == 3 checks two things at once: the total is on the last page, and it
        // is missing from the first two.
        EXPECT_EQ(text.contains(total), p == 3) << p;
        EXPECT_EQ(text.contains(u"Total hors TVA"), p == 3) << p;
    }
    EXPECT_TRUE(pdfText(file, 1).contains(QString::fromUtf8("NOTE DE CRÉDIT")));
    // The first page has the title in capitals; the following pages repeat the kind and the number
    // in a shorter form.
    EXPECT_TRUE(pdfText(file, 2).contains(u"Note de crédit 00000004"));
    EXPECT_TRUE(pdfText(file, 3).contains(u"203,70"));
}

// Every layout over three pages, in Dutch and in French: each page numbered "x of 3" in the customer's
// language, the lines flowing on, the totals once, on the last page, and no amount too wide for its field.
TEST_F(SalesPrints, EveryLayoutFlowsOverThreePagesInTheCustomersLanguage)
{
    session::msys().set(session::ms.ms_levbpr, true);
    struct Case {
        const char* customer;
        const char* page; // "Pagina %1 van %2"
        const char* total;
    };
    int n = 0;
    for (const Case& c : {Case {"000001", "Pagina %1 van %2", "Totaal excl. BTW"},
                          Case {"000003", "Page %1 de %2", "Total hors TVA"}}) {
        ++n;
        // The numbers 00000031 and 00000032, one for each customer, used alike for the invoice,
        // the note and the history.
        const QString number = QString::number(30 + n).rightJustified(8, u'0');
        // The bytes need a variable of their own: constData() points into them, and a temporary
        // would be gone before the helpers read it.
        const QByteArray nr = number.toLatin1();
        invoice("F", nr.constData(), c.customer, 95);
        note(nr.constData(), c.customer, 95);
        history("F", nr.constData(), c.customer, 95);
        sales::lastInvoiceKind() = QStringLiteral("F");
        QStringList files;
        files << printToPdf(number, QStringLiteral("invoice-%1").arg(c.customer));
        files << dir.filePath(QStringLiteral("note-%1.pdf").arg(c.customer));
        // The delivery note form also prints at once when it gets a file as second parameter.
        ui::FormRegistry::instance().open(QStringLiteral("prtlvb"), {Value(number), Value(files.back())});
        files << dir.filePath(QStringLiteral("copy-%1.pdf").arg(c.customer));
        {
            // The copy goes the longer way through start() and ok(), with the file name coming
            // from the save dialog. The block ends the life of the form before its PDF is read.
            sales::print::HistoryPrintForm f;
            f.parameters = {Value(QStringLiteral("F")), Value(number)};
            ASSERT_TRUE(f.start());
            f.output_type = printing::FileOutput;
            f.sel_outputtype = QStringLiteral("PDF");
            f.sel_outputdestination = QStringLiteral("B");
            const QString copy = files.back();
            // The name is captured by value, because the function stays in the configuration after
            // this block has ended.
            printing::config().chooseFile = [copy](const QString&, const QString&) { return copy; };
            // Announced before ok(), which shows the message while it runs.
            drive.expectMessage("Bestand aangemaakt");
            EXPECT_TRUE(f.ok());
        }
        for (const QString& file : files) {
            const int pages = pdfPages(file);
            // An assertion and not an expectation: with another number of pages the checks below
            // would look for the total on the wrong page.
            ASSERT_EQ(pages, 3) << file.toStdString();
            for (int p = 1; p <= pages; ++p) {
                const QString text = pdfText(file, p);
                EXPECT_TRUE(text.contains(QString::fromLatin1(c.page).arg(p).arg(pages)))
                    << file.toStdString() << " " << p;
                EXPECT_EQ(text.contains(QString::fromUtf8(c.total)), p == pages) << file.toStdString() << " " << p;
                // Asterisks are what a field prints when its amount does not fit.
                EXPECT_FALSE(text.contains(u"***")) << file.toStdString() << " " << p;
            }
        }
    }
}

// A document with seven VAT codes prints every one of them in its summary, and the totals count them all.
TEST_F(SalesPrints, EveryVatCodeOfTheDocumentPrints)
{
    auto& m = session::msys();
    const char* rates[] = {"21", "6", "12", "1", "3", "9", "15"};
    // The array counts from 0 and the VAT codes from 1, so rates[2], 12 %, belongs to code 3.
    for (int i = 0; i < 7; ++i)
        m.set(session::ms.ms_btw(i + 1), Decimal::of(rates[i]));
    // The lists built in SetUp rest on the first two rates; without building them again the new
    // ones would not be in them.
    m.buildLists();
    // No lines from the helper, just the header and section 000020, under which the seven lines of
    // 100.00 are then stored.
    invoice("F", "00000040", "000001", 0);
    for (int i = 1; i <= 7; ++i)
        add(f_dfpx,
            {{"df_doc", "F"},
             {"df_nr", "00000040"},
             {"df_rnr", "000020"},
             {"df_det", QString::number(i * 20).rightJustified(6, u'0')},
             {"df_oms", QStringLiteral("Artikel onder tarief %1").arg(i)},
             {"df_btw", QString::number(i)},
             {"df_aant", Decimal(1)},
             {"df_vkp", d("100")}});
    sales::lastInvoiceKind() = QStringLiteral("F");
    const QString file = printToPdf(QStringLiteral("40"), QStringLiteral("invoice-seven-rates"));
    const QString text = pdfText(file);
    for (const char* rate : {"21,00 %", "6,00 %", "12,00 %", "1,00 %", "3,00 %", "9,00 %", "15,00 %"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(rate))) << rate;
    // 7 x 100.00 without VAT. The rates add up to 67 %, so the total with VAT is 767.00; leaving
    // out the sixth and seventh code would give 500.00 and 543.00.
    EXPECT_TRUE(text.contains(u"700,00"));
    EXPECT_TRUE(text.contains(u"767,00")); // VAT 21 + 6 + 12 + 1 + 3 + 9 + 15
}

// Only a document that went to the printer without a fault is marked printed: not one without lines
// ("Niets af te drukken"), not one the printer refused; a range from 5 to 3 prints 5 only.
TEST_F(SalesPrints, ThePrinterMarksWhatItPrinted)
{
    // The printer is handed over to the printing module, and the plain pointer serves to read its
    // counters and to break it. It is valid until the previous printer is put back at the end.
    auto owned = std::make_unique<PaperPrinter>();
    PaperPrinter* paper = owned.get();
    auto previous = printing::setPrinters(std::move(owned));
    invoice("F", "00000005", "000001", 2);
    invoice("F", "00000003", "000001", 2);
    // A header without section or lines: the document is found, but there is nothing on it to
    // print.
    add(f_hfpx, {{"hf_doc", "F"}, {"hf_nr", "00000006"}, {"hf_klt", "000001"}, {"hf_mnt", "000001"}});
    sales::lastInvoiceKind() = QStringLiteral("F");
    // The form is run without the registry: start() takes the first number from the parameters,
    // the last number is set afterwards as the clerk would type it, and ok() tells whether the
    // print succeeded.
    const auto run = [&](const char* from, const char* to) {
        sales::print::InvoicePrintForm f;
        f.parameters = {Value(QString::fromLatin1(from))};
        EXPECT_TRUE(f.start());
        screenshot(f, QStringLiteral("prtfak"));
        f.sel_totfak = QString::fromLatin1(to);
        f.output_type = printing::PrinterOutput;
        return f.ok();
    };
    // The end of the range lies before its start. One job means that 5 printed alone, and the
    // empty mark of 3 confirms it.
    EXPECT_TRUE(run("00000005", "00000003"));
    EXPECT_EQ(paper->jobs, 1);
    EXPECT_EQ(mark("F", "00000005"), u"*");
    EXPECT_TRUE(mark("F", "00000003").isEmpty());

    drive.expectMessage("Niets af te drukken");
    EXPECT_FALSE(run("00000006", "00000006"));
    EXPECT_TRUE(mark("F", "00000006").isEmpty());

    paper->broken = true;
    drive.expectMessage("Probleem bij afdrukken : printer is niet beschikbaar.");
    // Invoice 3 has lines and would print, so the refusal of the printer is the one reason why it
    // stays unmarked.
    EXPECT_FALSE(run("00000003", "00000003"));
    EXPECT_TRUE(mark("F", "00000003").isEmpty());
    printing::setPrinters(std::move(previous));
}

// The print form offered after each saved invoice is built once and shown again for the next: it then starts
// as a new one would for that invoice, with nothing of the one before (the customer's copies and formula, the
// printer, layout and tray, the output and its options, the numbers typed), in the place and with the focus of
// a new one. A form of the other kind of document is built anew.
TEST_F(SalesPrints, ThePrintFormShownAgainStartsAsANewOne)
{
    auto previous = printing::setPrinters(std::make_unique<PaperPrinter>());
    // A customer with 3 copies and the formula set, where customer 000003 has neither; anything
    // left over from the first invoice would show on the second.
    add(klpx, {{"kl_cod", "000004"}, {"kl_nam", "Bouw Claes"}, {"kl_t", "N"}, {"kl_form", true}, {"kl_cop", 3}});
    invoice("F", "00000021", "000004", 1);
    invoice("F", "00000022", "000003", 1);
    invoice("K", "00000023", "000003", 1);
    sales::lastInvoiceKind() = QStringLiteral("F");
    // The forms open inside a main window, as in the application, because their place and their
    // focus are part of what is compared.
    auto window = std::make_unique<ui::MainWindow>();
    test::Driver::activate(*window);
    auto& registry = ui::FormRegistry::instance();
    using Form = sales::print::InvoicePrintForm;
    // The cast gives null when the form is missing or of another type, which the callers check.
    // settle() lets pending events run, so focus and position have their final value.
    const auto open = [&](const char* number) {
        auto* f = dynamic_cast<Form*>(registry.open(QStringLiteral("prtfak"), {Value(QString::fromLatin1(number))}));
        test::Driver::settle();
        return f;
    };
    // The name of the control and not its address, so that a value kept from the first opening can
    // be compared with a later one.
    const auto focus
        = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    const auto& vars = sales::print::printChoiceFields();
    // What the form holds and shows that a print depends on.
    const auto seen = [&vars](Form& f) {
        const auto* type = f.findChild<QComboBox*>(QStringLiteral("sel_outputtype"));
        const auto* totfak = qobject_cast<QLineEdit*>(f.control(QStringLiteral("sel_totfak"))->focusWidget());
        QStringList out {f.rapport,
                         f.pprinter,
                         f.sel_outputtype,
                         f.sel_outputdestination,
                         f.sel_vanfak,
                         f.sel_totfak,
                         f.choices.value(vars.AfdArt.index).debugText(),
                         f.choices.value(vars.pv_form.index).debugText(),
                         f.choices.value(vars.AfdPr.index).debugText(),
                         f.choices.value(vars.AfdDat.index).debugText(),
                         type->currentData().toString(),
                         totfak->text()};
        // A missing number of copies becomes -1 and so differs from any real number.
        // isVisibleTo(&f) asks whether the button would show inside the form, whatever the state
        // of the windows around it.
        for (int n : {f.copies.value_or(-1), f.plade, f.pcopies, f.output_type, int(f.printer_gewijzigd),
                      int(f.printheader), int(f.findChild<QWidget*>(QStringLiteral("buttonSave"))->isVisibleTo(&f))})
            out << QString::number(n);
        for (QAbstractButton* b : f.findChildren<QAbstractButton*>())
            if (b->objectName().startsWith(u"output") && b->isChecked())
                out << b->objectName();
        return out.join(u'|').toStdString();
    };

    // A QPointer turns null when its form is deleted. This is how the test tells a form that was
    // hidden from one that was destroyed.
    QPointer<Form> first = open("00000021");
    ASSERT_TRUE(first);
    const QString firstFocus = focus();
    const QPoint place = first->parentWidget()->pos();
    ASSERT_EQ(first->copies, 3);
    ASSERT_TRUE(first->choices[vars.pv_form]);
    // The clerk chooses another printer and tray in the set-up, a file of another type, another description and
    // a range, and leaves with Escape from the last number.
    first->pprinter = QStringLiteral("Magazijn");
    first->plade = 3;
    first->printer_gewijzigd = true;
    first->rapport = QStringLiteral("factuur2");
    first->findChild<QPushButton*>(QStringLiteral("output3"))->click();
    auto* type = first->findChild<QComboBox*>(QStringLiteral("sel_outputtype"));
    // Setting the index in code does not emit activated(), which Qt keeps for a choice by the
    // user, so the signal is sent by hand.
    type->setCurrentIndex(1);
    emit type->activated(1);
    first->choices.set(vars.AfdArt, Decimal(3));
    first->sel_totfak = QStringLiteral("00000030");
    // Brings the values just set into the controls, so that the screen too differs from a new form
    // before it is closed.
    first->refreshControls();
    first->focusControl(first->control(QStringLiteral("sel_totfak")));
    test::Driver::settle();
    drive.key(*first, Qt::Key_Escape);
    test::Driver::settle();
    // After Escape the form still exists, but the registry no longer finds it and its window is
    // hidden.
    ASSERT_TRUE(first);
    EXPECT_FALSE(registry.find(QStringLiteral("prtfak")));
    EXPECT_FALSE(first->parentWidget()->isVisible());

    // Another form opened meanwhile is placed as though the hidden one were not there.
    ui::FormWindow* note = registry.open(QStringLiteral("prtlvb"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->parentWidget()->pos(), place);
    note->requestClose();
    test::Driver::settle();

    Form* again = open("00000022");
    // The same object as before, now for an invoice of another customer.
    ASSERT_EQ(again, first.data());
    EXPECT_EQ(focus(), firstFocus);
    EXPECT_EQ(again->parentWidget()->pos(), place);
    // Beside it, a new one for the same invoice.
    Form* made = open("00000022");
    ASSERT_TRUE(made);
    ASSERT_NE(made, again);
    EXPECT_EQ(seen(*again), seen(*made));
    made->requestClose();
    again->requestClose();
    test::Driver::settle();

    sales::lastInvoiceKind() = QStringLiteral("K");
    // A kept form for invoices must not be used for a credit note; this one is another object and
    // has the kind K.
    Form* credit = open("00000023");
    ASSERT_TRUE(credit);
    EXPECT_NE(credit, first.data());
    EXPECT_EQ(credit->kind, u"K");
    credit->requestClose();
    test::Driver::settle();
    window.reset();
    // The hidden form belongs to the window and goes with it, which the QPointer shows by turning
    // null.
    EXPECT_FALSE(first);
    printing::setPrinters(std::move(previous));
}

// A delivery note is marked printed only when the printer took it: not after a file, not when the printer
// refused it, not when there was nothing to print.
TEST_F(SalesPrints, TheDeliveryNoteIsMarkedOnlyWhenThePrinterTookIt)
{
    auto owned = std::make_unique<PaperPrinter>();
    PaperPrinter* paper = owned.get();
    auto previous = printing::setPrinters(std::move(owned));
    note("00000051", "000001", 2);
    add(f_hlpx, {{"hl_nrl", "00000052"}, {"hl_klt", "000001"}, {"hl_mnt", "000001"}});
    // True when the note exists and its flag is set. The mark is a yes or no here, where the
    // invoice stores an asterisk.
    const auto printed = [&](const char* number) {
        data::DataSession s(db);
        auto& h = s.select(f_hlpx);
        h.setOrder(f_hlpx.code);
        return h.seek(QString::fromLatin1(number), true) && bool(h[f_hlpx.hl_afd]);
    };
    // The type and destination of the file are set in each run, but matter only when the output is
    // a file. start() comes first, so that it cannot replace them.
    const auto run = [&](const char* number, int output) {
        sales::print::DeliveryNotePrintForm f;
        f.parameters = {Value(QString::fromLatin1(number))};
        EXPECT_TRUE(f.start());
        f.output_type = output;
        f.sel_outputtype = QStringLiteral("PDF");
        f.sel_outputdestination = QStringLiteral("B");
        return f.ok();
    };
    const QString file = dir.filePath(QStringLiteral("note-file.pdf"));
    printing::config().chooseFile = [file](const QString&, const QString&) { return file; };
    drive.expectMessage("Bestand aangemaakt");
    EXPECT_TRUE(run("00000051", printing::FileOutput));
    // ok() succeeded and the file was made, yet the note stays unmarked: success alone is not
    // enough.
    EXPECT_FALSE(printed("00000051"));

    paper->broken = true;
    drive.expectMessage("Probleem bij afdrukken : printer is niet beschikbaar.");
    EXPECT_FALSE(run("00000051", printing::PrinterOutput));
    EXPECT_FALSE(printed("00000051"));

    paper->broken = false;
    // The same note once more with the printer working again, so the earlier refusal has left
    // nothing behind that would stop it.
    EXPECT_TRUE(run("00000051", printing::PrinterOutput));
    EXPECT_TRUE(printed("00000051"));
    // Neither the file nor the refused attempt counted as a job.
    EXPECT_EQ(paper->jobs, 1);

    drive.expectMessage("Niets af te drukken");
    EXPECT_FALSE(run("00000052", printing::PrinterOutput));
    EXPECT_FALSE(printed("00000052"));
    printing::setPrinters(std::move(previous));
}

// The delivery note: a customer who wants no prices gets none at opening; with prices the totals show; a
// delivery address that is gone stops the print with a message.
TEST_F(SalesPrints, TheDeliveryNote)
{
    // kl_vznpr with the value G makes the form open with prices switched off.
    add(klpx, {{"kl_cod", "000004"}, {"kl_nam", "Bouwbedrijf Van Acker nv"}, {"kl_t", "N"}, {"kl_vznpr", "G"}});
    add(f_kapx,
        {{"ka_ref", "000004"},
         {"ka_cod", "000020"},
         {"ka_nam", "Werf Stationsplein"},
         {"ka_str", "Stationsplein 3"},
         {"ka_pnr", "9300"},
         {"ka_gem", "Aalst"}});
    // Two notes that differ in their delivery address: 00000021 points to the address stored
    // above, 00000022 to 000040, which this customer does not have.
    for (const char* number : {"00000021", "00000022"}) {
        add(f_hlpx,
            {{"hl_nrl", number},
             {"hl_klt", "000004"},
             {"hl_mnt", "000001"},
             {"hl_dat", QDate(2026, 3, 12)},
             {"hl_levad", QString::fromLatin1(number) == u"00000021" ? "000020" : "000040"}});
        add(f_rlpx, {{"rl_lnr", number}, {"rl_rnr", "000020"}, {"rl_afdpr", true}});
        add(f_dlpx,
            {{"dl_nrl", number},
             {"dl_rub", "000020"},
             {"dl_det", "000020"},
             {"dl_oms", "Douchebak 90 x 90 cm"},
             {"dl_btw", "1"},
             {"dl_aant", d("2")},
             {"dl_vke", "stuk"},
             {"dl_vkp", d("126.48")},
             {"dl_collis", d("2")}});
    }
    session::msys().set(session::ms.ms_levbpr, true);
    const QString bare = dir.filePath(QStringLiteral("note-no-prices.pdf"));
    // The section allows prices and the form gets no other choices, so it is the customer's
    // setting that keeps them off this print.
    ui::FormRegistry::instance().open(QStringLiteral("prtlvb"), {Value(QStringLiteral("21")), Value(bare)});
    QString page = pdfText(bare);
    for (const char* expected : {"LEVERINGSBON", "00000021", "Werf Stationsplein", "Stationsplein 3", "9300 Aalst",
                                 "Douchebak 90 x 90 cm", "Colli: 2", "Voor ontvangst"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    // 2 x 126.48, the amount of the line, must not appear anywhere on the note.
    EXPECT_FALSE(page.contains(u"252,96"));

    sales::print::DeliveryNotePrintForm f;
    f.parameters = {Value(QStringLiteral("00000021"))};
    ASSERT_TRUE(f.start());
    screenshot(f, QStringLiteral("prtlvb"));
    EXPECT_FALSE(f.choices[sales::print::printChoiceFields().AfdPr]);
    // The customer's setting is only the value at opening; a choice made afterwards in the form
    // wins, and the same note now prints its amounts.
    f.choices.set(sales::print::printChoiceFields().AfdPr, true);
    f.output_type = printing::FileOutput;
    f.sel_outputtype = QStringLiteral("PDF");
    f.sel_outputdestination = QStringLiteral("B");
    const QString priced = dir.filePath(QStringLiteral("note-prices.pdf"));
    printing::config().chooseFile = [priced](const QString&, const QString&) { return priced; };
    drive.expectMessage("Bestand aangemaakt");
    EXPECT_TRUE(f.ok());
    page = pdfText(priced);
    EXPECT_TRUE(page.contains(u"252,96"));
    EXPECT_TRUE(page.contains(u"306,08")); // 252.96 + 21 % VAT 53.12

    // The form is used again with another number: ok() works from LvbNr as it stands at that
    // moment, not from the parameter given at the start.
    f.LvbNr = QStringLiteral("00000022");
    drive.expectMessage("Ongeldig leveringsadres");
    EXPECT_FALSE(f.ok());
}

// The copy from the history: the kind, the labels and the text follow the choices, numbers are asked
// for, the copy shows the text and the totals of the history's lines, and the history stays unchanged.
TEST_F(SalesPrints, TheCopyFromTheHistory)
{
    // Transferred twice: two headers, one copy.
    for (int twice = 0; twice < 2; ++twice)
        add(f_fhhpx,
            {{"fhh_doc", "K"},
             {"fhh_nr", "00000009"},
             {"fhh_klt", "000003"},
             {"fhh_mnt", "000001"},
             {"fhh_bvw", "000060"},
             {"fhh_dat", QDate(2026, 2, 27)}});
    add(f_fhpx,
        {{"fh_dok", "K"},
         {"fh_nrf", "00000009"},
         {"fh_rnr", "000020"},
         {"fh_det", "000020"},
         {"fh_oms", "Radiator 600 x 1000"},
         {"fh_btw", "1"},
         {"fh_aan", d("1")},
         {"fh_evv", d("210.20")}});
    drive.expectMessage("Onbekende factuur");
    {
        sales::print::HistoryPrintForm unknown;
        // Number 9 exists as a credit note, K, and not as an invoice. The form still starts, but
        // it gives the message and leaves the number empty.
        unknown.parameters = {Value(QStringLiteral("F")), Value(QStringLiteral("00000009"))};
        ASSERT_TRUE(unknown.start());
        EXPECT_TRUE(unknown.sel_vanfak.isEmpty());
    }

    sales::print::HistoryPrintForm f;
    // Opened without parameters, so no number is filled in and ok() refuses before it prints.
    ASSERT_TRUE(f.start());
    screenshot(f, QStringLiteral("prtherfk"));
    drive.expectMessage("Gelieve eerst de nummers in te geven!");
    EXPECT_FALSE(f.ok());
    f.chooseKind(QStringLiteral("K"));
    bool relabelled = false;
    // The label is found by its text, which shows that the choice of the kind has changed the
    // words on the form.
    for (QLabel* l : f.findChildren<QLabel*>())
        relabelled = relabelled || l->text() == u"Van kredietnota";
    EXPECT_TRUE(relabelled);
    // The form must be active before the click and the keys, since typing goes to the control that
    // has the focus.
    test::Driver::activate(f);
    drive.click(f, QStringLiteral("sel_vanfak"));
    drive.type(f, QStringLiteral("9"));
    // Leaving the field completes the number: 9 becomes 00000009 and is taken over as the last
    // number of the range.
    drive.key(f, Qt::Key_Tab);
    EXPECT_EQ(f.sel_totfak, u"00000009");
    // The text is in French because it follows the customer of the chosen credit note, although
    // the application itself is set to N.
    EXPECT_EQ(f.choices[sales::print::printChoiceFields().Tekst], u"Copie sur demande du client");
    f.output_type = printing::FileOutput;
    f.sel_outputtype = QStringLiteral("PDF");
    f.sel_outputdestination = QStringLiteral("B");
    const QString copy = dir.filePath(QStringLiteral("history-copy.pdf"));
    printing::config().chooseFile = [copy](const QString&, const QString&) { return copy; };
    drive.expectMessage("Bestand aangemaakt");
    EXPECT_TRUE(f.ok());
    const QString page = pdfText(copy);
    // One line of 210.20 at 21 %: the VAT of 44.142 is rounded to 44.14, and the total is 254.34.
    // Two headers with the same number do not double these amounts.
    for (const char* expected :
         {"COPIE", "Copie sur demande du client", "NOTE DE CRÉDIT", "Radiator 600 x 1000", "210,20", "44,14", "254,34"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    data::DataSession s(db);
    auto& h = s.select(f_fhhpx);
    h.setOrder(f_fhhpx.code);
    ASSERT_TRUE(h.seek(QStringLiteral("K00000009"), true));
    // Printing a copy leaves the mark of the history header empty.
    EXPECT_TRUE(h[f_fhhpx.fhh_afd].isEmpty());
}

} // namespace
