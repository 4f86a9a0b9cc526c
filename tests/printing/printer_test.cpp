// Printing on paper: the workstation's printer, tray and copies, separate copies, the document flow over
// several printers, the archive check, and failures that leave the documents unmarked.
#include "driver.h"
#include "invoice_form.h"
#include "platform/base/clock.h"
#include "printing/config.h"
#include "schema/printing.h"
#include "session/app.h"
#include "support.h"

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;

namespace {

const char* const copyLayout = R"(report kopie
include "common.sty"
band detail 5
  field article at 0,0 size 40x4
band pagefooter 8
  text "Exemplaar {PV_Copie}" at 0,2 size 60x4
)";

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        addInvoiceData(session::app().data(), true, true);
        dossier.writeReport(QStringLiteral("kopie.rep"), QString::fromLatin1(copyLayout));
    }
    std::unique_ptr<InvoicePrint> open(const QString& layout = QStringLiteral("invoice"))
    {
        auto f = std::make_unique<InvoicePrint>(layout);
        EXPECT_TRUE(f->start());
        f->lines = 5;
        return f;
    }
    const std::vector<FilePrinters::Job>& jobs() const { return dossier.printers->jobs; }
    void paperKind(const QString& user, const QString& id, const QString& name, const QString& printer, int tray)
    {
        using schema::prtdef;
        data::Record r(prtdef);
        r.set(prtdef.prt_user, user);
        r.set(prtdef.prt_id, id);
        r.set(prtdef.prt_naam, name);
        r.set(prtdef.prt_printer, printer);
        r.set(prtdef.prt_lade, tray);
        session::app().data().select(prtdef).appendRecord(r);
    }

    Dossier dossier;
    Driver drive;
};

TEST_F(PrinterTest, PrintsOnTheWorkstationsPrinterTrayAndCopies)
{
    setUsset(QStringLiteral("FAK"), QStringLiteral("Magazijn"), 2, 2);
    auto f = open();
    EXPECT_EQ(f->pprinter, QStringLiteral("Magazijn"));
    // The document is to be archived and no archive folder is set: said once, after the first copy.
    drive.expectMessage(QStringLiteral("Document kan niet gearchiveerd worden.  De directory bestaat niet !"));
    EXPECT_TRUE(f->ok());
    drive.verifyMessages();
    ASSERT_EQ(jobs().size(), 1u);
    EXPECT_EQ(jobs()[0].printer, QStringLiteral("Magazijn"));
    EXPECT_EQ(jobs()[0].tray, 2);
    EXPECT_EQ(jobs()[0].copies, 2);
    // The paper print carries no letterhead: the print form did not ask for one.
    const QString page = pdfPage(jobs()[0].file, 1);
    EXPECT_TRUE(page.contains(QStringLiteral("ART-005")));
    EXPECT_FALSE(page.contains(QStringLiteral("Bakkerijbenodigdheden")));
    EXPECT_EQ(f->printedMarks, 1);
}

TEST_F(PrinterTest, SeparateCopiesAreRunsOfOneCopyEach)
{
    setUsset(QStringLiteral("FAK"), QStringLiteral("Kantoor"), 1, 3);
    auto f = open(QStringLiteral("kopie"));
    f->printcopies = true;
    f->digitaal_archief_niet_aanmaken = true;
    EXPECT_TRUE(f->ok());
    ASSERT_EQ(jobs().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(jobs()[static_cast<size_t>(i)].copies, 1);
        EXPECT_TRUE(
            pdfPage(jobs()[static_cast<size_t>(i)].file, 1).contains(QStringLiteral("Exemplaar %1").arg(i + 1)));
    }
    // The workstation's copies are the form's again for the next document of a range.
    EXPECT_EQ(f->pcopies, 3);

    // To the screen, separate copies are one preview; and 0 copies is one copy.
    auto screen = open(QStringLiteral("kopie"));
    screen->printcopies = true;
    screen->copies = 0;
    screen->output_type = ScreenOutput;
    int previews = 0;
    auto previous = ui::setModalHandler([&](ui::FormWindow&) { ++previews; });
    EXPECT_TRUE(screen->ok());
    ui::setModalHandler(previous);
    EXPECT_EQ(previews, 1);
    auto zero = open(QStringLiteral("kopie"));
    zero->printcopies = true;
    zero->copies = 0;
    zero->digitaal_archief_niet_aanmaken = true;
    EXPECT_TRUE(zero->ok());
    EXPECT_EQ(jobs().size(), 4u);
}

TEST_F(PrinterTest, DocumentFlowSpreadsTheCopiesOverThePaperKinds)
{
    config().prtDocFlow = true;
    const QString system = QStringLiteral("*SYSTEEM");
    paperKind(system, QStringLiteral("_A"), QStringLiteral("Briefpapier"), {}, 0);
    paperKind(system, QStringLiteral("_B"), QStringLiteral("Kopie geel"), {}, 0);
    paperKind(system, QStringLiteral("_C"), QStringLiteral("Wit"), {}, 0);
    paperKind(workstation(), QStringLiteral("_A"), QStringLiteral("Briefpapier"), QStringLiteral("Kantoor"), 1);
    paperKind(workstation(), QStringLiteral("_C"), QStringLiteral("Wit"), QStringLiteral("Magazijn"), 2);
    storeFlow(session::app().data(), QStringLiteral("FAK"),
              {{QStringLiteral("_A"), 2, true, {}},
               {QStringLiteral("_B"), 5, false, {}},
               {QStringLiteral("_C"), 2, false, {}}});
    EXPECT_EQ(spreadCopies({1, 2, 5}, {true, true, true}, 4), (std::vector<int> {1, 2, 1}));
    EXPECT_EQ(spreadCopies({1, 2, 5}, {true, true, true}, 10), (std::vector<int> {1, 2, 5}));

    // The form's own printer is not installed here; the flow's printers are.
    setUsset(QStringLiteral("FAK"), QStringLiteral("Kantoor oud"), 1, 1);
    auto f = open(QStringLiteral("kopie"));
    EXPECT_TRUE(f->allowdocflow);
    EXPECT_TRUE(f->docflow);
    f->copies = 3;
    f->printcopies = true; // has no say over a flow
    f->digitaal_archief_niet_aanmaken = true;
    EXPECT_TRUE(f->ok());
    ASSERT_EQ(jobs().size(), 2u);
    EXPECT_EQ(jobs()[0].printer, QStringLiteral("Kantoor"));
    EXPECT_EQ(jobs()[0].copies, 2);
    EXPECT_EQ(jobs()[1].printer, QStringLiteral("Magazijn"));
    EXPECT_EQ(jobs()[1].tray, 2);
    EXPECT_EQ(jobs()[1].copies, 1);
    EXPECT_TRUE(pdfPage(jobs()[0].file, 1).contains(QStringLiteral("Exemplaar 1")));
    EXPECT_TRUE(pdfPage(jobs()[1].file, 1).contains(QStringLiteral("Exemplaar 2")));

    // On a workstation that has none of the paper kinds, nothing prints and that is said once.
    session::app().workstation = QStringLiteral("WS2");
    auto other = open(QStringLiteral("kopie"));
    drive.expectMessage(QStringLiteral("Ongeldige printer"));
    EXPECT_FALSE(other->ok());
    EXPECT_EQ(jobs().size(), 2u);
    EXPECT_TRUE(other->closed()); // the run is over: the form closes, as after every run
}

TEST_F(PrinterTest, FailuresPrintNothingAndLeaveTheDocumentsUnmarked)
{
    setUsset(QStringLiteral("FAK"), QStringLiteral("Kantoor oud"), 1, 1);
    auto f = open();
    drive.expectMessage(QStringLiteral("Ongeldige printer"));
    EXPECT_FALSE(f->ok());
    EXPECT_TRUE(jobs().empty());
    EXPECT_EQ(f->printedMarks, 0);
    EXPECT_TRUE(f->closed()); // after every run; the user opens it again to choose another printer

    f = open();
    f->pprinter = QStringLiteral("Kantoor");
    dossier.printers->broken = true;
    drive.expectMessage(QStringLiteral("Probleem bij afdrukken : printer is niet beschikbaar."));
    EXPECT_FALSE(f->ok());
    EXPECT_EQ(f->printedMarks, 0);
    drive.verifyMessages();
}

} // namespace

namespace {

// The system's printers as a test sets them, counting how often they are asked for.
class SystemPrinters : public Printers {
public:
    QStringList names;
    QHash<QString, int> trays;
    mutable int listsRead = 0;
    mutable int traysRead = 0;

protected:
    QStringList systemPrinters() const override
    {
        ++listsRead;
        return names;
    }
    QString systemDefault() const override { return names.value(0); }
    int systemTray(const QString& printer) const override
    {
        ++traysRead;
        return trays.value(printer, 1);
    }
};

struct InstalledSystem {
    InstalledSystem() : previous(setPrinters(std::make_unique<SystemPrinters>())) { }
    ~InstalledSystem() { setPrinters(std::move(previous)); }
    SystemPrinters& system() { return static_cast<SystemPrinters&>(printers()); }
    std::unique_ptr<Printers> previous;
};

} // namespace

TEST(SystemPrinterList, IsReadOnceAndAgainForAPrinterInstalledSince)
{
    InstalledSystem installed;
    SystemPrinters& p = installed.system();
    p.names = {QStringLiteral("Kantoor")};
    p.trays = {{QStringLiteral("Kantoor"), 2}};
    for (int open = 0; open < 3; ++open) {
        EXPECT_EQ(p.installed(), QStringList {QStringLiteral("Kantoor")});
        EXPECT_EQ(p.defaultPrinter(), QStringLiteral("Kantoor"));
        EXPECT_EQ(p.defaultTray(QStringLiteral("Kantoor")), 2);
    }
    EXPECT_EQ(p.listsRead, 1);
    EXPECT_EQ(p.traysRead, 1);

    // A printer installed while the program runs is found by its name, and is then in the list.
    p.names << QStringLiteral("Magazijn");
    EXPECT_EQ(isPrinter(QStringLiteral(" magazijn")), QStringLiteral("Magazijn"));
    EXPECT_EQ(p.installed().size(), 2);
    EXPECT_EQ(isPrinter(QStringLiteral("Kelder")), QString());
    EXPECT_EQ(p.listsRead, 3);

    // Asked again, everything is read again: a changed default tray too.
    p.trays[QStringLiteral("Kantoor")] = 3;
    p.reread();
    EXPECT_EQ(p.defaultTray(QStringLiteral("Kantoor")), 3);
    EXPECT_EQ(p.listsRead, 4);
}

TEST(SystemPrinterList, WithoutPrintersIsAskedAgainAfterAFewSecondsUntilOneIsInstalled)
{
    InstalledSystem installed;
    SystemPrinters& p = installed.system();
    QDateTime at(QDate(2026, 3, 14), QTime(9, 0));
    clock::set(at);
    // The questions of one print ask the system once.
    EXPECT_TRUE(p.installed().isEmpty());
    EXPECT_EQ(p.defaultPrinter(), QString());
    EXPECT_TRUE(p.installed().isEmpty());
    EXPECT_EQ(p.listsRead, 1);
    p.names = {QStringLiteral("Kantoor")};
    clock::set(at.addMSecs(4900));
    EXPECT_TRUE(p.installed().isEmpty());
    clock::set(at.addSecs(6));
    EXPECT_EQ(p.installed(), QStringList {QStringLiteral("Kantoor")});
    EXPECT_EQ(p.defaultPrinter(), QStringLiteral("Kantoor"));
    // Once one is known the list stands.
    clock::set(at.addSecs(60));
    EXPECT_EQ(p.installed(), QStringList {QStringLiteral("Kantoor")});
    EXPECT_EQ(p.listsRead, 2);
    // A clock set back asks again too, without waiting for the time it was at.
    p.names.clear();
    p.reread();
    EXPECT_TRUE(p.installed().isEmpty());
    p.names = {QStringLiteral("Kantoor")};
    clock::set(at);
    EXPECT_EQ(p.installed(), QStringList {QStringLiteral("Kantoor")});
    EXPECT_EQ(p.listsRead, 4);
    clock::reset();
}
