#include "driver.h"

#include "orders/choices.h"
#include "orders/module.h"
#include "orders/prints.h"
#include "platform/base/clock.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "printing/config.h"
#include "printing/printers.h"
#include "schema/all.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/numbering.h"
#include "schema/orders.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::schema;

namespace {

using Fields = std::initializer_list<std::pair<const char*, Value>>;

// Waits at most 60 seconds and returns standard output only. If the program cannot be started the
// result is an empty string, so the texts or symbols a test looks for are then not found.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The final "-" sends the text to standard output, where run picks it up, instead of to a file
// beside the PDF.
QString pdfText(const QString& file)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

// What a scanner reads from the first page of the PDF, one symbol a line ("CODE-39:..." or "CODE-128:...").
QStringList scanned(const QString& pdf)
{
    // Cuts off ".pdf", because pdftoppm adds the extension itself: code39.pdf gives the root
    // code39 and the image code39.png. With -singlefile there is no page number in that name.
    const QString png = pdf.chopped(4);
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-singlefile"), pdf, png});
    QStringList out = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png + QStringLiteral(".png")})
                          .split(u'\n', Qt::SkipEmptyParts);
    // Sorted so that the comparison does not depend on the order in which the symbols are found on
    // the page.
    out.sort();
    return out;
}

// A printer that keeps the jobs it was given, or refuses every job.
class PaperPrinter : public printing::Printers {
public:
    [[nodiscard]] QStringList installed() const override { return {QStringLiteral("Kantoor")}; }
    [[nodiscard]] QString defaultPrinter() const override { return QStringLiteral("Kantoor"); }
    [[nodiscard]] int defaultTray(const QString&) const override { return 1; }
    [[nodiscard]] std::vector<printing::PrinterRow> list() const override { return {}; }
    bool print(const report::Document&, const report::PrinterOptions&, QString* error) override
    {
        // The text set here is what the form shows the user, so the tests expect this same
        // message. A refused job is not counted.
        if (broken) {
            *error = QStringLiteral("Probleem bij afdrukken : printer is niet beschikbaar.");
            return false;
        }
        ++jobs;
        return true;
    }
    bool broken = false;
    int jobs = 0;
};

class OrderPrints : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        db = data::Database::open(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db")), allTables());
        db->updateAll();
        auto& app = session::app();
        app.setDatabase(db);
        app.dossierFolder = dir.path();
        app.workstation = QStringLiteral("WS1");
        app.language = QStringLiteral("N");
        // The fixed day is the date a confirmation must write in or_afddat.
        clock::set(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
        auto& m = session::msys();
        m.define();
        m.set(session::ms.ms_munt, QStringLiteral("000001"));
        m.buildLists();
        // A copy of the whole configuration is taken before anything is changed, so TearDown can
        // restore it in one assignment.
        saved = printing::config();
        auto& c = printing::config();
        c.tempDir = dir.filePath(QStringLiteral("tmp"));
        c.layoutFolders = {QStringLiteral(ORV_REPORTS_DIR)};
        c.values = {{"firm_name", Value("Scheldeland Sanitair bv")}, {"firm_city", Value("Gent")}};
        // Pretends that the finished file was opened, so no viewer starts during the tests.
        c.openFile = [](const QString&) { return true; };
        orders::registerForms();

        add(mntpx, {{"mt_cod", "000001"}, {"mt_munt", "EUR"}, {"mt_oms", "Euro"}});
        add(bwpx, {{"bw_cod", "000060"}, {"bw_oms", "30 dagen netto"}, {"bw_omsf", "30 jours net"}});
        add(klpx,
            {{"kl_cod", "000001"},
             {"kl_nam", "Installaties De Smet bv"},
             {"kl_str", "Brusselsesteenweg 512"},
             {"kl_pnr", "9050"},
             {"kl_wpl", "Gentbrugge"},
             {"kl_t", "N"}});
        // The language F makes this customer's prints French, while the other customer has N and
        // gets Dutch ones.
        add(klpx, {{"kl_cod", "000003"}, {"kl_nam", "Chauffage Lambert srl"}, {"kl_wpl", "Liège"}, {"kl_t", "F"}});
        add(f_kbpx, {{"kb_cod", "DS 01 0100"}, {"kb_kltoms", "Douchepaneel"}, {"kb_swtoms", "Paneel 4 toetsen"}});
        // Orders 11 and 12 are unconfirmed, one for each customer; order 13 belongs to the first
        // customer and is confirmed already. None of them is marked as printed in or_afd.
        order("00000011", "000001");
        order("00000012", "000003");
        order("00000013", "000001", {{"or_bevestigd", true}});
    }
    void TearDown() override
    {
        // Forms still open are deleted while the database, clock and print settings they were made
        // with are still in place.
        for (ui::FormWindow* f : ui::FormRegistry::instance().openForms())
            delete f;
        drive.verifyMessages();
        printing::config() = saved;
        clock::reset();
        session::app().setDatabase(nullptr);
        // Set ORV_KEEP_PRINTS to an existing folder to look at the PDFs after a run, as the
        // temporary folder disappears with the fixture. QFile::copy does not overwrite, so a file
        // of the same name from an earlier run stays as it was.
        const QString keep = qEnvironmentVariable("ORV_KEEP_PRINTS");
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
    // Each order comes to 250 x 1.80 = 450.00, and to 495.00 with the start-up cost of 45. The
    // tests look for these amounts in the prints, so changing a default here changes what they
    // must expect. The extra fields are set last and win over the defaults.
    void order(const char* number, const char* customer, Fields extra = {})
    {
        data::Record r(f_ordpx);
        r.set(f_ordpx.or_cod, QString::fromLatin1(number));
        r.set(f_ordpx.or_klt, QString::fromLatin1(customer));
        r.set(f_ordpx.or_keyboard, QStringLiteral("DS 01 0100"));
        r.set(f_ordpx.or_munt, QStringLiteral("000001"));
        r.set(f_ordpx.or_bvw, QStringLiteral("000060"));
        r.set(f_ordpx.or_type, QStringLiteral("G"));
        r.set(f_ordpx.or_dat, QDate(2026, 3, 2));
        r.set(f_ordpx.or_besteld, Decimal(250));
        r.set(f_ordpx.or_ehp, Decimal::of("1.8"));
        r.set(f_ordpx.or_opstart, Decimal(45));
        for (const auto& [field, value] : extra)
            r.setValue(QString::fromLatin1(field), value);
        db->insertRow(f_ordpx, r);
    }
    // Opens a new session for each call, so the answer is what the database holds and not a copy
    // kept by a form. An unknown number gives an empty record, whose marks read as not set.
    data::Record stored(const QString& number)
    {
        data::DataSession s(db);
        auto& a = s.select(f_ordpx);
        a.setOrder(f_ordpx.code.index);
        return a.seek(number, true) ? a.current() : data::Record(f_ordpx);
    }
    // Call this after start and before ok. The file name is captured by value, because the form
    // asks for it only later, during ok. Each call also announces one "Bestand aangemaakt", so it
    // belongs with one successful run.
    void toFile(printing::PrintForm& f, const QString& file)
    {
        f.output_type = printing::FileOutput;
        f.sel_outputtype = QStringLiteral("PDF");
        f.sel_outputdestination = QStringLiteral("B");
        printing::config().chooseFile = [file](const QString&, const QString&) { return file; };
        drive.expectMessage("Bestand aangemaakt");
    }

    // Declared first and therefore destroyed last, after db has let go of the database file inside
    // it.
    QTemporaryDir dir;
    std::shared_ptr<data::Database> db;
    printing::PrintConfig saved;
    test::Driver drive;
};

// A confirmation is in the customer's language; a file marks nothing, the printer marks exactly the orders
// printed, and a printer that refuses the job marks none.
TEST_F(OrderPrints, ConfirmationsAreMarkedOnlyWhenTheyWentOut)
{
    const QString file = dir.filePath(QStringLiteral("confirmations.pdf"));
    {
        orders::ConfirmationPrint f;
        ASSERT_TRUE(f.start());
        toFile(f, file);
        EXPECT_TRUE(f.ok());
    }
    const QString text = pdfText(file);
    // One file holds both languages: the Dutch heading comes from order 11 and the French one from
    // order 12.
    EXPECT_TRUE(text.contains(u"ORDERBEVESTIGING"));
    EXPECT_TRUE(text.contains(u"CONFIRMATION DE COMMANDE"));
    EXPECT_TRUE(text.contains(u"Installaties De Smet bv"));
    EXPECT_TRUE(text.contains(u"450,00")); // 250 x 1.80
    EXPECT_TRUE(text.contains(u"495,00")); // with the start-up cost
    EXPECT_FALSE(text.contains(u"00000013")); // confirmed already
    EXPECT_FALSE(stored(QStringLiteral("00000011"))[f_ordpx.or_bevestigd]);

    auto owned = std::make_unique<PaperPrinter>();
    // The printer's ownership moves to setPrinters, and this pointer is kept to steer and count
    // it. It is used only until the previous printers are put back.
    PaperPrinter* paper = owned.get();
    auto previous = printing::setPrinters(std::move(owned));
    paper->broken = true;
    {
        orders::ConfirmationPrint f;
        // The parameter is set before start and limits the run to order 11, so order 12 must still
        // be unconfirmed afterwards.
        f.parameters = {Value(QStringLiteral("00000011"))};
        ASSERT_TRUE(f.start());
        f.output_type = printing::PrinterOutput;
        drive.expectMessage("Probleem bij afdrukken : printer is niet beschikbaar.");
        EXPECT_FALSE(f.ok());
    }
    EXPECT_FALSE(stored(QStringLiteral("00000011"))[f_ordpx.or_bevestigd]);
    paper->broken = false;
    {
        orders::ConfirmationPrint f;
        f.parameters = {Value(QStringLiteral("00000011"))};
        ASSERT_TRUE(f.start());
        f.output_type = printing::PrinterOutput;
        EXPECT_TRUE(f.ok());
        // With a single order chosen, its customer becomes the addressee; the run without bounds
        // at the end of this test must leave this empty.
        EXPECT_EQ(f.oemail.klt, QStringLiteral("000001"));
    }
    EXPECT_EQ(paper->jobs, 1);
    const data::Record confirmed = stored(QStringLiteral("00000011"));
    EXPECT_TRUE(confirmed[f_ordpx.or_bevestigd]);
    // Confirming on paper sets three fields: the confirmed flag, the "*" in or_afd and the date in
    // or_afddat.
    EXPECT_EQ(confirmed[f_ordpx.or_afd], QStringLiteral("*"));
    EXPECT_EQ(confirmed[f_ordpx.or_afddat], QDate(2026, 3, 20));
    EXPECT_FALSE(stored(QStringLiteral("00000012"))[f_ordpx.or_bevestigd]);
    // Confirmed already, and only the unconfirmed asked for: nothing to print, nothing marked again.
    {
        orders::ConfirmationPrint f;
        f.parameters = {Value(QStringLiteral("00000013"))};
        ASSERT_TRUE(f.start());
        f.output_type = printing::PrinterOutput;
        drive.expectMessage("Niets af te drukken");
        EXPECT_FALSE(f.ok());
    }
    EXPECT_EQ(paper->jobs, 1);
    // Order 13 was confirmed by the fixture without a date, so a date here would mean that the
    // refused run had marked it again.
    EXPECT_TRUE(stored(QStringLiteral("00000013"))[f_ordpx.or_afddat].isNull());
    printing::setPrinters(std::move(previous));

    // Both bounds empty: no addressee is taken from the first row.
    orders::ConfirmationPrint f;
    ASSERT_TRUE(f.start());
    toFile(f, dir.filePath(QStringLiteral("again.pdf")));
    EXPECT_TRUE(f.ok());
    EXPECT_TRUE(f.oemail.klt.isEmpty());
}

// An order that another workstation edits while its confirmation goes out is named and left unconfirmed, so
// that its save cannot write the mark away; the others are marked, and the next run takes only that one.
TEST_F(OrderPrints, AConfirmationOfAnOrderHeldElsewhereIsLeftUnconfirmed)
{
    auto owned = std::make_unique<PaperPrinter>();
    PaperPrinter* paper = owned.get();
    auto previous = printing::setPrinters(std::move(owned));
    // No parameters are given, so each run takes whatever is unconfirmed at that moment: orders 11
    // and 12 the first time.
    const auto toPrinter = [&] {
        orders::ConfirmationPrint f;
        EXPECT_TRUE(f.start());
        f.output_type = printing::PrinterOutput;
        return f.ok();
    };
    // A second session on the same database plays the other workstation. Its lock on order 12 is
    // held during the whole first run.
    data::DataSession other(db);
    auto& held = other.select(f_ordpx);
    held.setOrder(f_ordpx.code.index);
    ASSERT_TRUE(held.seek(QStringLiteral("00000012"), true));
    ASSERT_TRUE(held.tryLock());
    drive.expectMessage("Order 12 werd afgedrukt maar niet als bevestigd gemerkt");
    // The run still counts as successful, since the paper went out; the missing mark is reported
    // in the message only.
    EXPECT_TRUE(toPrinter());
    // Checked here so that the message must come from the first run. The second run, after the
    // unlock, should give none.
    drive.verifyMessages();
    // Both confirmations go out in one job, unlike the order print, which sends a job per order.
    EXPECT_EQ(paper->jobs, 1);
    EXPECT_TRUE(stored(QStringLiteral("00000011"))[f_ordpx.or_bevestigd]);
    EXPECT_FALSE(stored(QStringLiteral("00000012"))[f_ordpx.or_bevestigd]);
    EXPECT_EQ(stored(QStringLiteral("00000012"))[f_ordpx.or_afd], QString());
    held.unlock();

    EXPECT_TRUE(toPrinter());
    EXPECT_EQ(paper->jobs, 2);
    EXPECT_TRUE(stored(QStringLiteral("00000012"))[f_ordpx.or_bevestigd]);
    printing::setPrinters(std::move(previous));
}

// The order print runs once per order: an order is marked printed only after its own run reached the printer. A
// file marks nothing, a refused job leaves its order unmarked, and an order asked for by number prints again.
TEST_F(OrderPrints, AnOrderIsMarkedPrintedOnlyAfterItsRunReachedThePrinter)
{
    const auto printedMark = [&](const char* number) { return stored(QString::fromLatin1(number))[f_ordpx.or_afd]; };
    const QString file = dir.filePath(QStringLiteral("order.pdf"));
    {
        orders::OrderPrint f;
        // Here the parameter is a customer number, which the form takes as its choice, with the
        // focus in klantnr. Order 12 is this customer's only order.
        f.parameters = {Value(QStringLiteral("000003"))};
        ASSERT_TRUE(f.start());
        test::Driver::activate(f);
        EXPECT_EQ(drive.focused(f), QStringLiteral("klantnr"));
        toFile(f, file);
        EXPECT_TRUE(f.ok());
    }
    const QString text = pdfText(file);
    for (const char* shown :
         {"COMMANDE CLIENT", "Lambert srl", "00000012", "Douchepaneel", "450,00", "495,00", "30 jours net"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    EXPECT_EQ(printedMark("00000012"), QString());

    auto owned = std::make_unique<PaperPrinter>();
    PaperPrinter* paper = owned.get();
    auto previous = printing::setPrinters(std::move(owned));
    const auto toPrinter = [&](std::vector<Value> args) {
        orders::OrderPrint f;
        f.parameters = std::move(args);
        EXPECT_TRUE(f.start());
        f.output_type = printing::PrinterOutput;
        return f.ok();
    };
    paper->broken = true;
    // Expected twice because customer 000001 has two orders and each has its own run: a refusal of
    // the first does not stop the second from being tried.
    drive.expectMessage("Probleem bij afdrukken : printer is niet beschikbaar.");
    drive.expectMessage("Probleem bij afdrukken : printer is niet beschikbaar.");
    EXPECT_FALSE(toPrinter({Value(QStringLiteral("000001"))}));
    drive.verifyMessages();
    EXPECT_EQ(printedMark("00000011"), QString());
    EXPECT_EQ(printedMark("00000013"), QString());

    // The customer's two orders, one run each; then nothing of that customer is left to print.
    paper->broken = false;
    // Order 13 is printed too although it is confirmed already, because this print goes by the
    // mark in or_afd and not by or_bevestigd.
    EXPECT_TRUE(toPrinter({Value(QStringLiteral("000001"))}));
    EXPECT_EQ(paper->jobs, 2);
    EXPECT_EQ(printedMark("00000011"), QStringLiteral("*"));
    EXPECT_EQ(printedMark("00000013"), QStringLiteral("*"));
    EXPECT_EQ(printedMark("00000012"), QString());
    drive.expectMessage("Niets af te drukken");
    EXPECT_FALSE(toPrinter({Value(QStringLiteral("000001"))}));
    // By number: printed again although it was printed before. Without a choice: what is left unprinted.
    EXPECT_TRUE(toPrinter({Value(QStringLiteral("11"))}));
    EXPECT_EQ(paper->jobs, 3);
    // An order another workstation holds is printed but cannot be marked: the clerk is told, and it stays to
    // be printed again.
    data::DataSession other(db);
    auto& held = other.select(f_ordpx);
    held.setOrder(f_ordpx.code.index);
    ASSERT_TRUE(held.seek(QStringLiteral("00000012"), true));
    ASSERT_TRUE(held.tryLock());
    drive.expectMessage("Order 12 werd afgedrukt maar niet als afgedrukt gemerkt");
    // Orders 11 and 13 carry their mark by now, so a run without a choice comes down to order 12.
    // The job is counted, the mark fails on the lock, and the same call after the unlock prints it
    // once more as job 5.
    EXPECT_TRUE(toPrinter({}));
    EXPECT_EQ(paper->jobs, 4);
    EXPECT_EQ(printedMark("00000012"), QString());
    held.unlock();
    EXPECT_TRUE(toPrinter({}));
    EXPECT_EQ(paper->jobs, 5);
    EXPECT_EQ(printedMark("00000012"), QStringLiteral("*"));
    printing::setPrinters(std::move(previous));
}

// The labels carry symbols that a scanner reads back as the order and label numbers.
TEST_F(OrderPrints, LabelsScanAsTheirOrderAndNumber)
{
    // The symbol holds the order number in 8 digits and the label number in 5: order 00000011 with
    // label 1 reads 0000001100001. Without further choices the labels are numbers 0 and 1.
    const struct {
        const char* kind;
        const char* file;
        QStringList read;
    } cases[] = {
        {"1", "code39.pdf", {QStringLiteral("CODE-39:0000001100000"), QStringLiteral("CODE-39:0000001100001")}},
        {"2", "code128.pdf", {QStringLiteral("CODE-128:0000001100000"), QStringLiteral("CODE-128:0000001100001")}},
    };
    for (const auto& c : cases) {
        orders::LabelPrint f;
        f.parameters = {Value(QStringLiteral("00000011"))};
        ASSERT_TRUE(f.start());
        // The kind of code is chosen after start, on the form's own choices, just as the output
        // is.
        f.choices.set(orders::orderChoices().code, QString::fromLatin1(c.kind));
        const QString file = dir.filePath(QString::fromLatin1(c.file));
        toFile(f, file);
        EXPECT_TRUE(f.ok());
        EXPECT_EQ(scanned(file), c.read) << c.file;
    }

    // The long code: product, edition, year, week and the label number.
    orders::LabelPrint f;
    f.parameters = {Value(QStringLiteral("00000011"))};
    ASSERT_TRUE(f.start());
    const auto& k = orders::orderChoices();
    // The product number can be filled in only for code 3, the long code. The choice is set from
    // the test and not by typing, so refreshControls is called before the control is looked at
    // again.
    EXPECT_FALSE(f.control(QStringLiteral("productnr"))->editable());
    f.choices.set(k.code, QStringLiteral("3"));
    f.refreshControls();
    EXPECT_TRUE(f.control(QStringLiteral("productnr"))->editable());
    // Year and week are digits: a letter typed among them goes nowhere.
    test::Driver::activate(f);
    drive.click(f, QStringLiteral("jaartal"));
    drive.type(f, QStringLiteral("2a4"));
    EXPECT_EQ(drive.text(f, QStringLiteral("jaartal")), QStringLiteral("24"));
    f.choices.set(k.productnr, QStringLiteral("AB12"));
    f.choices.set(k.editienr, QStringLiteral("01"));
    f.choices.set(k.jaartal, QStringLiteral("24"));
    f.choices.set(k.weeknr, QStringLiteral("07"));
    // Starting at 1 leaves one label, and its number is again written in 5 digits: AB12, 01, 24,
    // 07 and 00001 make AB1201240700001.
    f.choices.set(k.vannr, Decimal(1));
    f.choices.set(k.vrije_tekst, QStringLiteral("Lijn 3 - palet 12 - fragiel behandelen"));
    const QString file = dir.filePath(QStringLiteral("long.pdf"));
    toFile(f, file);
    EXPECT_TRUE(f.ok());
    EXPECT_EQ(scanned(file), QStringList {QStringLiteral("CODE-128:AB1201240700001")});
    EXPECT_TRUE(pdfText(file).contains(u"Lijn 3 - palet 12 -"));
    // The free text is longer than its place on the label, so its beginning is printed and the end
    // is cut off.
    EXPECT_FALSE(pdfText(file).contains(u"fragiel"));

    // The same form is used again after its successful run. With the code emptied it must stop at
    // this message, and no second "Bestand aangemaakt" is expected.
    f.choices.set(k.code, QString());
    drive.expectMessage("Er is geen code geselecteerd");
    EXPECT_FALSE(f.ok());
}

} // namespace
