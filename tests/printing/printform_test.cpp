// The print form over a cursor: to a PDF file, to the screen, to files of each type, and the refusals.
#include "driver.h"
#include "invoice_form.h"
#include "platform/script/context.h"
#include "printing/config.h"
#include "printing/preview_form.h"
#include "routines/registry.h"
#include "session/app.h"
#include "session/systemsettings.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;

namespace {

class PrintFormTest : public ::testing::Test {
protected:
    void SetUp() override { addInvoiceData(session::app().data()); }

    std::unique_ptr<InvoicePrint> open(const QString& layout = QStringLiteral("invoice"))
    {
        auto f = std::make_unique<InvoicePrint>(layout);
        EXPECT_TRUE(f->start());
        return f;
    }
    // Where the save dialog puts files, and what it was asked.
    void saveAs(const QString& path)
    {
        config().chooseFile = [this, path](const QString& proposal, const QString& extension) {
            asked << extension;
            proposed << proposal;
            return path;
        };
    }

    Dossier dossier;
    Driver drive;
    QStringList asked;
    QStringList proposed;
};

TEST_F(PrintFormTest, PdfFileHoldsLetterheadAndFiguresOnTheirPages)
{
    auto f = open();
    f->lines = 40;
    f->output_type = FileOutput;
    f->sel_outputtype = QStringLiteral("PDF");
    f->sel_outputdestination = QStringLiteral("B");
    // The folder and the name the user chose keep their case; the extension is added.
    QDir().mkpath(dossier.path(QStringLiteral("out/Facturen")));
    const QString chosen = dossier.path(QStringLiteral("out/Facturen/Factuur-K1043"));
    saveAs(chosen);
    drive.expectMessage(QStringLiteral("Bestand aangemaakt : ") + chosen + QStringLiteral(".pdf"));
    EXPECT_TRUE(f->ok());
    drive.verifyMessages();
    EXPECT_EQ(asked, QStringList {QStringLiteral("pdf")});
    const QString pdf = chosen + QStringLiteral(".pdf");
    ASSERT_EQ(pdfPages(pdf), 2);
    const QString page1 = pdfPage(pdf, 1);
    const QString page2 = pdfPage(pdf, 2);
    // The counter row gives file output the letterhead, without any printer installed being needed.
    EXPECT_TRUE(page1.contains(QStringLiteral("Orvanda Demo BV")));
    EXPECT_TRUE(page1.contains(QStringLiteral("Bakkerij De Gouden Aar BV")));
    EXPECT_TRUE(page1.contains(QStringLiteral("ART-001")));
    EXPECT_FALSE(page1.contains(QStringLiteral("Te betalen")));
    EXPECT_TRUE(page2.contains(QStringLiteral("ART-040")));
    EXPECT_TRUE(page2.contains(QStringLiteral("Te betalen")));
    EXPECT_TRUE(f->closed()); // sluiten
    EXPECT_FALSE(f->printheader); // the letterhead of file output does not stay for the next print
}

TEST_F(PrintFormTest, TheLetterheadTakesTheFirmFromTheDossierSettings)
{
    // No firm data given to the run: the letterhead prints the dossier's own.
    const auto given = config().values;
    config().values.clear();
    auto& m = session::msys();
    m.set(session::ms.ms_fnaam, QStringLiteral("Bakkerij Verstraete"));
    m.set(session::ms.ms_fwpl, QStringLiteral("Eeklo"));
    m.set(session::ms.ms_fbtw, QStringLiteral("BE 0999.888.777"));
    auto f = open();
    f->output_type = FileOutput;
    f->sel_outputtype = QStringLiteral("PDF");
    f->sel_outputdestination = QStringLiteral("B");
    const QString chosen = dossier.path(QStringLiteral("firm"));
    saveAs(chosen);
    drive.expectMessage(QStringLiteral("Bestand aangemaakt : ") + chosen + QStringLiteral(".pdf"));
    const bool printed = f->ok();
    config().values = given;
    m.resetToDefaults();
    ASSERT_TRUE(printed);
    const QString page1 = pdfPage(chosen + QStringLiteral(".pdf"), 1);
    EXPECT_TRUE(page1.contains(QStringLiteral("Bakkerij Verstraete"))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("Eeklo")));
    EXPECT_TRUE(page1.contains(QStringLiteral("BTW BE 0999.888.777")));
}

TEST_F(PrintFormTest, ScreenOpensThePreviewWithThePages)
{
    auto f = open();
    f->lines = 40;
    f->output_type = ScreenOutput;
    f->van = 2; // from page 2 up to page 999
    // A form kept aside (the favourites) makes room for the preview and comes back after it.
    ui::FormRegistry::instance().add(QStringLiteral("tst_aside"), [] {
        auto a = std::make_unique<ui::FormWindow>(QStringLiteral("tst_aside"));
        a->setKeptAside(true);
        return a;
    });
    QPointer<ui::FormWindow> aside = ui::FormRegistry::instance().open(QStringLiteral("tst_aside"));
    ASSERT_TRUE(aside && aside->isVisible());
    int previews = 0;
    auto previous = ui::setModalHandler([&](ui::FormWindow& w) {
        auto* p = dynamic_cast<PreviewForm*>(&w);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(aside->isVisible());
        ++previews;
        ASSERT_EQ(p->document().pages.size(), 1u);
        EXPECT_EQ(p->document().pages.front().number, 2);
    });
    EXPECT_TRUE(f->ok());
    ui::setModalHandler(previous);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(aside->isVisible());
    aside->requestClose();
}

TEST_F(PrintFormTest, FilesOfEachTypeAndDestination)
{
    struct Case {
        const char* type;
        const char* extension;
        const char* magic; // the file's first bytes
    };
    const std::vector<Case> cases = {
        {"PDF", "pdf", "%PDF"},        {"DOC", "doc", "{\\rtf1"},  {"XLS", "xls", "PK"},
        {"HTML", "html", "<!DOCTYPE"}, {"FDOC", "doc", "{\\rtf1"}, {"STANDAARD", "xls", "PK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto f = open();
        f->output_type = FileOutput;
        f->sel_outputtype = QString::fromLatin1(c.type);
        f->sel_outputdestination = QStringLiteral("B");
        const QString base = dossier.path(QStringLiteral("out/lijst-") + QString::fromLatin1(c.type));
        saveAs(base);
        const QString file = base + u'.' + QString::fromLatin1(c.extension);
        drive.expectMessage(file);
        EXPECT_TRUE(f->ok());
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.read(16).startsWith(c.magic));
    }
    // "Open": a file of its own in the temporary folder, in small letters, opened with its program.
    QStringList opened;
    config().openFile = [&](const QString& path) {
        opened << path;
        return true;
    };
    for (int i = 0; i < 2; ++i) {
        auto f = open(QStringLiteral("Invoice"));
        f->output_type = FileOutput;
        f->sel_outputdestination = QStringLiteral("O");
        EXPECT_TRUE(f->ok());
    }
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[0], opened[1]);
    for (const QString& o : opened) {
        EXPECT_EQ(QFileInfo(o).path(), config().tempDir);
        EXPECT_EQ(QFileInfo(o).fileName(), QFileInfo(o).fileName().toLower());
        EXPECT_TRUE(QFileInfo(o).fileName().startsWith(QStringLiteral("invoice_")));
        EXPECT_TRUE(QFileInfo::exists(o));
    }
}

TEST_F(PrintFormTest, FailuresAnswerFalseWithTheirMessage)
{
    // Nothing to print: the message, and the form closes.
    {
        auto f = open();
        f->lines = 0;
        drive.expectMessage(QStringLiteral("Niets af te drukken"));
        EXPECT_FALSE(f->ok());
        EXPECT_TRUE(f->closed());
    }
    // The save dialog cancelled: nothing written, nothing said; the run is over and the form closes, unless
    // it was told to stay.
    for (const bool close : {true, false}) {
        auto f = open();
        f->output_type = FileOutput;
        f->sel_outputdestination = QStringLiteral("B");
        f->sluiten = close;
        saveAs(QString());
        EXPECT_FALSE(f->ok());
        EXPECT_EQ(f->closed(), close);
    }
    // A layout that does not exist, and one with a faulty element.
    {
        auto f = open(QStringLiteral("offerte"));
        f->output_type = ScreenOutput;
        drive.expectMessage(QStringLiteral("Error tijdens kopieren rapport : ") + config().tempDir
                            + QStringLiteral("/offerte.rep"));
        EXPECT_FALSE(f->ok());
    }
    {
        dossier.writeReport(QStringLiteral("kapot.rep"),
                            QStringLiteral("report kapot\nband detail 5\n  field nergens_veld at 0,0 size 20x4\n"));
        auto f = open(QStringLiteral("kapot"));
        f->output_type = ScreenOutput;
        drive.expectMessage(QStringLiteral("kapot.rep, regel 3, field nergens_veld"));
        EXPECT_FALSE(f->ok());
    }
    // A file that cannot be replaced is never passed over.
    {
        auto f = open();
        f->output_type = FileOutput;
        f->sel_outputdestination = QStringLiteral("B");
        const QString base = dossier.path(QStringLiteral("out/bezet"));
        QDir().mkpath(base + QStringLiteral(".pdf"));
        QFile(base + QStringLiteral(".pdf/x")).open(QIODevice::WriteOnly);
        saveAs(base);
        drive.expectMessage(QStringLiteral("Error tijdens aanmaken PDF bestand : "));
        EXPECT_FALSE(f->ok());
    }
    drive.verifyMessages();
}

// A layout's field that calls a routine that writes: the print is refused with the routine and the layout
// named, and the routine never ran.
TEST_F(PrintFormTest, ALayoutThatCallsAWritingRoutineIsRefused)
{
    int drawn = 0;
    routines::registry().add(
        QStringLiteral("tst_trek"), [&](std::span<const Value>) { return Value(++drawn); }, routines::Effect::Changes);
    script::setProgramRoutines(
        [](const QString& name, std::span<const Value> args) { return routines::registry().call(name, args); });
    dossier.writeReport(QStringLiteral("trekt.rep"),
                        QStringLiteral("report trekt\nband detail 5\n  field tst_trek() at 0,0 size 20x4\n"));
    auto f = open(QStringLiteral("trekt"));
    f->output_type = ScreenOutput;
    drive.expectMessage(QStringLiteral("De lay-out trekt.rep roept tst_trek op, die gegevens, instellingen of "
                                       "bestanden wijzigt"));
    EXPECT_FALSE(f->ok());
    drive.verifyMessages();
    EXPECT_EQ(drawn, 0);
    script::setProgramRoutines({});
}

// The number of the last row is found for a layout that shows it, also through a text it evaluates.
TEST_F(PrintFormTest, ALayoutThatShowsTheLastRowsNumberFindsIt)
{
    for (const QString& shown : {QStringLiteral("PV_LastRec"), QStringLiteral("\"EVALUATE('PV_LastRec')\"")}) {
        dossier.writeReport(
            QStringLiteral("laatste.rep"),
            QStringLiteral("report laatste\nband summary 5\n  field %1 at 0,0 size 20x4 format \"0\"\n").arg(shown));
        auto f = open(QStringLiteral("laatste"));
        f->lines = 7;
        f->output_type = ScreenOutput;
        QStringList texts;
        auto previous = ui::setModalHandler([&](ui::FormWindow& w) {
            auto* p = dynamic_cast<PreviewForm*>(&w);
            ASSERT_NE(p, nullptr);
            for (const auto& page : p->document().pages)
                for (const auto& item : page.items)
                    if (const auto* t = std::get_if<report::TextItem>(&item))
                        texts << t->text;
        });
        EXPECT_TRUE(f->ok());
        ui::setModalHandler(previous);
        EXPECT_EQ(texts, QStringList {QStringLiteral("7")}) << shown.toStdString();
    }
}

TEST_F(PrintFormTest, PageRangeOfFirstAndLastPage)
{
    InvoicePrint f;
    const std::vector<std::tuple<int, int, int, int>> cases
        = {{0, 0, 1, 9999}, {0, 5, 1, 9999}, {3, 0, 3, 999}, {2, 4, 2, 4}};
    for (const auto& [van, tot, first, last] : cases) {
        f.van = van;
        f.tot = tot;
        EXPECT_EQ(f.pageRange(), std::make_pair(first, last)) << van << "," << tot;
    }
}

} // namespace

namespace {

// The save dialog proposes the document's name (else the layout's) in the folder of the setting, or in the
// user's documents when the setting names none that exists.
TEST_F(PrintFormTest, TheSaveDialogProposesTheDocumentsNameInTheDocumentsFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = dossier.path(QStringLiteral("uit"));
    QDir().mkpath(folder);
    struct Case {
        QString setting;
        QString name;
        QString expected;
    };
    const std::vector<Case> cases = {
        {QString(), QStringLiteral("factuur_00000012"),
         QDir(documents).filePath(QStringLiteral("factuur_00000012.pdf"))},
        {dossier.path(QStringLiteral("weg")), QString(), QDir(documents).filePath(QStringLiteral("invoice.pdf"))},
        {folder, QStringLiteral("factuur_00000012"), QDir(folder).filePath(QStringLiteral("factuur_00000012.pdf"))},
    };
    const QString filePath = config().filePath;
    for (const Case& c : cases) {
        proposed.clear();
        config().filePath = c.setting;
        auto f = open();
        f->output_type = FileOutput;
        f->sel_outputdestination = QStringLiteral("B");
        f->documentName = c.name;
        saveAs(QString());
        EXPECT_FALSE(f->ok());
        EXPECT_EQ(proposed, QStringList {c.expected}) << c.setting.toStdString();
    }
    config().filePath = filePath;
}

// After a run, whatever came of it, the default folder is the dossier's again, the filter handed over is
// gone and the work area selected when it began is selected again.
TEST_F(PrintFormTest, TheRunLeavesTheFolderTheFilterAndTheWorkAreasAsItFoundThem)
{
    for (const bool made : {true, false}) {
        auto f = open();
        f->output_type = FileOutput;
        f->sel_outputdestination = QStringLiteral("B");
        saveAs(made ? dossier.path(QStringLiteral("kopie")) : QString());
        session::app().printFilter = QStringLiteral("kl_cod = 'K1043'");
        QDir::setCurrent(QDir::tempPath());
        if (made)
            drive.expectMessage(QStringLiteral("Bestand aangemaakt"));
        EXPECT_EQ(f->ok(), made);
        drive.verifyMessages();
        EXPECT_EQ(QDir::current().absolutePath(), QDir(session::app().progdir()).absolutePath()) << made;
        EXPECT_TRUE(session::app().printFilter.isEmpty()) << made;
        // The print cursor, selected when the run began, though the outputs read the counter rows.
        ASSERT_NE(f->session().current(), nullptr);
        EXPECT_EQ(f->session().current()->alias(), QStringLiteral("lines")) << made;
        EXPECT_TRUE(f->closed()) << made;
    }
}

// The preview is a window of its own over the print form; Esc and its close box close it, and the print
// form's OK answers Enter.
TEST_F(PrintFormTest, ThePreviewIsAWindowOfItsOwnThatEscAndItsCloseBoxClose)
{
    auto f = open();
    f->lines = 4;
    f->sluiten = false;
    f->show();
    Driver::activate(*f);
    int previews = 0;
    const auto previous = ui::setModalHandler([&](ui::FormWindow& w) {
        auto* p = dynamic_cast<PreviewForm*>(&w);
        ASSERT_NE(p, nullptr);
        ++previews;
        p->show();
        EXPECT_TRUE(p->isWindow());
        EXPECT_TRUE(p->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(f->isAncestorOf(p) && !p->isWindow());
        Driver::activate(*p);
        if (previews == 1)
            QTest::keyClick(p, Qt::Key_Escape);
        else
            p->close(); // the close box
        EXPECT_TRUE(p->closed());
    });
    for (int i = 0; i < 2; ++i) {
        f->output_type = ScreenOutput;
        f->refreshOptions();
        drive.key(*f, Qt::Key_Return); // Enter presses Ok
    }
    ui::setModalHandler(previous);
    EXPECT_EQ(previews, 2);
    f->requestClose();
}

} // namespace
