// Preparing a layout for one print: the settings text, the printer list, the letterhead and refusals.
#include "driver.h"
#include "platform/base/error.h"
#include "printing/config.h"
#include "printing/prepare.h"
#include "support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace orv;
using namespace orv::printing;
using namespace orv::printing::test;
using orv::test::Driver;

namespace {

// Checks what preparing a print leaves behind. SetUp copies the invoice layout to the temporary
// folder, and most tests prepare that copy with RapSetPRT, which builds the settings from the
// printer list and its arguments, or with RapSetPRT9, which can start from a stored settings text.
// They then read the result back as settings text, as the path of the letterhead or as the loaded
// layout. The copy keeps its state between the calls of one test, so the order of those calls
// matters.
class Prepare : public ::testing::Test {
protected:
    void SetUp() override
    {
        copy = copyLayout(QStringLiteral("invoice"), config().tempDir);
        ASSERT_FALSE(copy.isEmpty());
    }
    // The settings text with its line ends shown as "|".
    QString settings() const { return preparedSettings(copy).replace(QStringLiteral("\r\n"), QStringLiteral("|")); }

    Dossier dossier;
    Driver drive;
    QString copy;
};

TEST_F(Prepare, SettingsTextFollowsPrinterListAndArguments)
{
    auto& p = *dossier.printers;
    // The names are the installed printers and the rows are the printer list, so HP can be a valid
    // printer while the list has only longer names such as HP LaserJet.
    p.names << QStringLiteral("HP") << QStringLiteral("Etiket");
    struct Case {
        const char* what;
        // A row gives name, port, paper size, length and width. An exact name wins; otherwise the
        // last row that begins with the name counts, so HP takes lpt2 from HP DeskJet and not
        // lpt1. Size 256 in the Etiket row gives PAPERLENGTH=900 and PAPERWIDTH=600 in place of a
        // PAPERSIZE line.
        std::vector<PrinterRow> rows;
        QString printer;
        // 0 takes the size from the matching row; another value replaces it, as 11 does for the 9
        // of Kantoor.
        int papersize;
        bool papersizeSetting;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"last row that begins with the name",
         {{"HP LaserJet", "lpt1", 9, 0, 0}, {"HP DeskJet", "lpt2", 1, 0, 0}},
         "HP",
         0,
         true,
         "DEVICE=HP|OUTPUT=lpt2|DEFAULTSOURCE=2|PAPERSIZE=1|COPIES=3|COLLATE=0|"},
        {"a row of exactly the name wins over later rows that begin with it",
         {{"hp", "lpt0", 8, 0, 0}, {"HP LaserJet", "lpt1", 9, 0, 0}, {"HP DeskJet", "lpt2", 1, 0, 0}},
         " HP ",
         0,
         true,
         "DEVICE=HP|OUTPUT=lpt0|DEFAULTSOURCE=2|PAPERSIZE=8|COPIES=3|COLLATE=0|"},
        {"a size of its own",
         {{"Etiket", "usb1", 256, 900, 600}},
         "Etiket",
         0,
         true,
         "DEVICE=Etiket|OUTPUT=usb1|DEFAULTSOURCE=2|PAPERLENGTH=900|PAPERWIDTH=600|COPIES=3|COLLATE=0|"},
        {"the paper size argument wins",
         {{"Kantoor", "ipp", 9, 0, 0}},
         "Kantoor",
         11,
         true,
         "DEVICE=Kantoor|OUTPUT=ipp|DEFAULTSOURCE=2|PAPERSIZE=11|COPIES=3|COLLATE=0|"},
        {"no paper line while the setting is off",
         {{"Kantoor", "ipp", 9, 0, 0}},
         "Kantoor",
         11,
         false,
         "DEVICE=Kantoor|OUTPUT=ipp|DEFAULTSOURCE=2|COPIES=3|COLLATE=0|"},
        {"an empty name is the default printer",
         {{"Kantoor", "ipp", 9, 0, 0}},
         "",
         0,
         true,
         "DEVICE=Kantoor|OUTPUT=ipp|DEFAULTSOURCE=2|PAPERSIZE=9|COPIES=3|COLLATE=0|"},
        {"an installed printer that the list lacks gets the default printer as port",
         {{"Kantoor", "ipp", 9, 0, 0}},
         "Magazijn",
         0,
         true,
         "DEVICE=Magazijn|OUTPUT=Kantoor|DEFAULTSOURCE=2|PAPERSIZE=0|COPIES=3|COLLATE=0|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        p.rows = c.rows;
        // Set for each case because the configuration is shared; otherwise the case that switches
        // it off would change the cases after it.
        config().papersize = c.papersizeSetting;
        ASSERT_TRUE(RapSetPRT(copy, c.printer, 3, 2, false, false, c.papersize));
        EXPECT_EQ(settings(), QString::fromUtf8(c.expected));
    }
    // Preparing also makes the printer the current one. Magazijn belongs to the last case, so a
    // case added at the end can change this line too.
    EXPECT_EQ(p.current, QStringLiteral("Magazijn"));
}

TEST_F(Prepare, OrientationAndQualityOfTheOldSettingsStay)
{
    QFile f(settingsFileOf(copy));
    ASSERT_TRUE(f.open(QIODevice::Append));
    // The orientation stands here twice, in different case, and must come out as one line, while
    // DEVICE=Oud must give way to the new printer.
    f.write("PRINTQUALITY=600\r\norientation=1\r\nORIENTATION=1\r\nDEVICE=Oud\r\n");
    f.close();
    ASSERT_TRUE(RapSetPRT(copy, QStringLiteral("Kantoor"), 1, 1));
    EXPECT_EQ(settings(),
              QStringLiteral("DEVICE=Kantoor|OUTPUT=ipp://kantoor|ORIENTATION=1|DEFAULTSOURCE=1|PAPERSIZE=9|"
                             "COPIES=1|PRINTQUALITY=600|COLLATE=0|"));
    EXPECT_TRUE(loadPreparedLayout(copy).page.landscape);
}

TEST_F(Prepare, FromAStoredEnvironment)
{
    const QString env
        = QStringLiteral("DEVICE=Kantoor\r\nORIENTATION=1\r\nPAPERSIZE=8\r\nCOPIES=3\r\nDEFAULTSOURCE=4\r\n");
    const auto text = [&](std::optional<int> size, std::optional<int> orientation) {
        return environmentSettings(1, env, size, orientation).replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    };
    // Size 9 does not displace the stored 8, although orientation 0 does displace the stored 1; in
    // the next check size 5 does replace the 8. The stored COPIES=3 gives way to the first
    // argument, 1.
    EXPECT_EQ(text(9, 0), QStringLiteral("COPIES=1|DEVICE=Kantoor|ORIENTATION=0|PAPERSIZE=8|DEFAULTSOURCE=4|"));
    EXPECT_EQ(text(5, 1), QStringLiteral("COPIES=1|DEVICE=Kantoor|ORIENTATION=1|PAPERSIZE=5|DEFAULTSOURCE=4|"));
    EXPECT_EQ(text(std::nullopt, std::nullopt),
              QStringLiteral("COPIES=1|DEVICE=Kantoor|ORIENTATION=1|PAPERSIZE=8|DEFAULTSOURCE=4|"));
    // Without a stored text only the copies are written; size 9 and orientation 0 add no lines of
    // their own.
    EXPECT_EQ(environmentSettings(2, {}, 9, 0), QStringLiteral("COPIES=2\r\n"));

    // The layout prints as the environment says: A3 landscape from tray 4, two copies.
    ASSERT_TRUE(RapSetPRT9(copy, QStringLiteral("Kantoor"), 2, {}, env, 9, 1));
    const auto page = loadPreparedLayout(copy).page;
    EXPECT_TRUE(page.landscape);
    EXPECT_EQ(page.paper, QStringLiteral("A3"));
    EXPECT_EQ(page.tray, 4);
    EXPECT_EQ(page.copies, 2);
}

TEST_F(Prepare, LetterheadIsMergedOnceAndGoesWithTheNextPreparation)
{
    const auto headerElements = [&] {
        int n = 0;
        for (const auto& band : loadPreparedLayout(copy).bands)
            for (const auto& e : band.elements)
                n += e.fromHeader ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(RapSetPRT(copy, QStringLiteral("Kantoor"), 1, 1, true));
    const int merged = headerElements();
    // Guards the comparison that follows: without it, a letterhead that was not merged at all
    // would pass as 0 equal to 0.
    EXPECT_GT(merged, 5);
    ASSERT_TRUE(RapSetPRT(copy, QStringLiteral("Kantoor"), 1, 1, true));
    EXPECT_EQ(headerElements(), merged);
    ASSERT_TRUE(RapSetPRT9(copy, QStringLiteral("Kantoor"), 1, {}, QStringLiteral("COPIES=1\r\n")));
    EXPECT_EQ(headerElements(), 0);
    // A user copy of the letterhead wins over the dossier's.
    QFile::copy(dossier.reports() + QStringLiteral("/header.rep"), dossier.path(QStringLiteral("USER/HEADER.REP")));
    QFile::copy(dossier.reports() + QStringLiteral("/common.sty"), dossier.path(QStringLiteral("USER/common.sty")));
    // The name comes in lower case and without extension, and must still lead to HEADER.REP in the
    // USER folder.
    ASSERT_TRUE(RapSetPRT9(copy, QStringLiteral("Kantoor"), 1, QStringLiteral("header"), {}));
    EXPECT_TRUE(preparedHeader(copy).endsWith(QStringLiteral("USER/HEADER.REP"))) << preparedHeader(copy).toStdString();
    // The copy in the temporary folder still finds its house style and pictures where the layout lives.
    EXPECT_EQ(loadPreparedLayout(copy).page.left, 18);
}

TEST_F(Prepare, RefusalsLeaveTheLayoutAsItWasAndAnswerFalse)
{
    ASSERT_TRUE(RapSetPRT(copy, QStringLiteral("Kantoor"), 1, 1, true));
    const QString before = preparedSettings(copy);

    drive.expectMessage(QStringLiteral("Ongeldige printer"));
    // Kantoor 2 begins with the name of an installed printer, which is not enough to be accepted.
    EXPECT_FALSE(RapSetPRT(copy, QStringLiteral("Kantoor 2"), 1, 1));
    drive.expectMessage(QStringLiteral("Ongeldige printer"));
    EXPECT_FALSE(RapSetPRT9(copy, QStringLiteral("Elders"), 1, {}, {}));
    drive.expectMessage(QStringLiteral("Briefhoofd niet gevonden : briefpapier.rep"));
    EXPECT_FALSE(RapSetPRT(copy, QStringLiteral("Kantoor"), 1, 1, true, false, 0, QStringLiteral("briefpapier")));
    drive.expectMessage(QStringLiteral("Rapport niet gevonden : offerte.rep"));
    EXPECT_FALSE(RapSetPRT(QStringLiteral("offerte"), QStringLiteral("Kantoor"), 1, 1));
    EXPECT_EQ(preparedSettings(copy), before);
    EXPECT_FALSE(preparedHeader(copy).isEmpty());

    // In use: the settings file cannot be written.
    QFile::remove(settingsFileOf(copy));
    // A folder under the settings file's own name makes writing that file fail, whatever rights
    // the test runs with. It is removed again after the check.
    QDir().mkpath(settingsFileOf(copy));
    drive.expectMessage(QStringLiteral("Rapport is in gebruik"));
    EXPECT_FALSE(RapSetPRT(copy, QStringLiteral("Kantoor"), 2, 1));
    QDir().rmdir(settingsFileOf(copy));
    drive.verifyMessages();
}

TEST_F(Prepare, ScreenFileAndMailNeedNoPrinter)
{
    auto& p = *dossier.printers;
    p.names.clear();
    p.rows.clear();
    drive.expectMessage(QStringLiteral("Ongeldige printer"));
    // An empty name means the default printer, and with both lists cleared there is none, so a
    // print on paper is refused.
    EXPECT_FALSE(RapSetPRT(copy, {}, 1, 1, true));
    // Not on paper: no message, and the letterhead is merged all the same.
    ASSERT_TRUE(RapSetPRT(copy, {}, 1, 1, true, false, 0, {}, false));
    EXPECT_FALSE(preparedHeader(copy).isEmpty());
    EXPECT_EQ(settings(), QStringLiteral("DEVICE=|OUTPUT=|DEFAULTSOURCE=1|PAPERSIZE=0|COPIES=1|COLLATE=0|"));
    // Paper size 0 keeps the layout's own paper.
    EXPECT_EQ(loadPreparedLayout(copy).page.paper, QStringLiteral("A4"));
    ASSERT_TRUE(RapSetPRT9(copy, QStringLiteral("Kantoor"), 1, QStringLiteral("header.rep"), {}, 9, 0, false));
    drive.verifyMessages();
}

TEST_F(Prepare, TitleAndSummaryOnAPageOfTheirOwnStayOverPreparations)
{
    // Gives the flag of the first band of that kind, and false also when the layout has no such
    // band, so a false result alone does not prove that the band exists.
    const auto newPage = [&](report::BandKind kind) {
        for (const auto& b : loadPreparedLayout(copy).bands)
            if (b.kind == kind)
                return b.newPage;
        return false;
    };
    // Both flags are set first and the letterhead is merged afterwards, so the checks show that
    // preparing does not wipe them.
    ASSERT_TRUE(RapSetTitel(copy, true));
    ASSERT_TRUE(RapSetSlot(copy, true, true));
    ASSERT_TRUE(RapSetPRT(copy, QStringLiteral("Kantoor"), 1, 1, true));
    EXPECT_TRUE(newPage(report::BandKind::Title));
    EXPECT_TRUE(newPage(report::BandKind::Summary));
    ASSERT_TRUE(RapSetSlot(copy, false, true));
    EXPECT_FALSE(newPage(report::BandKind::Summary));
    EXPECT_TRUE(newPage(report::BandKind::Title));

    // A layout in memory: only its summary band, and only when it is printed.
    report::Layout layout;
    layout.bands.push_back(report::Band {report::BandKind::Detail});
    layout.bands.push_back(report::Band {report::BandKind::Summary});
    RapSetSlot(layout, true, true);
    EXPECT_TRUE(layout.bands[1].newPage);
    RapSetSlot(layout, false, true);
    EXPECT_FALSE(layout.bands[1].newPage);
    EXPECT_FALSE(layout.bands[0].newPage);
}

TEST_F(Prepare, BrokenLayoutNamesTheLayoutAndTheElement)
{
    dossier.writeReport(QStringLiteral("kapot.rep"),
                        QStringLiteral("report kapot\nband detail 5\n  field naam at 0,0 size 20x4 style nergens\n"));
    const QString broken = copyLayout(QStringLiteral("kapot"), config().tempDir);
    // Preparing succeeds because the undefined style is noticed only on loading, hence the try
    // around loadPreparedLayout alone.
    ASSERT_TRUE(RapSetPRT(broken, QStringLiteral("Kantoor"), 1, 1));
    try {
        (void)loadPreparedLayout(broken);
        FAIL() << "a faulty layout loaded";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("kapot.rep"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("regel 3"))) << e.message().toStdString();
    }
}

} // namespace

namespace {

// A layout the firm put into its own folder includes the house style where it lies: the dossier's layout
// folders in their order come first.
TEST_F(Prepare, IncludesAreFoundInTheLayoutFoldersInTheirOrder)
{
    // The file closes when f goes out of scope, so the text is on disk before the next layout is
    // loaded. A failed ASSERT leaves only this lambda, not the test.
    const auto write = [](const QString& path, const QString& text) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    write(dossier.path(QStringLiteral("USER/eigen.rep")),
          QStringLiteral(
              "report eigen\ninclude \"huis.sty\"\nband detail 5\n  text \"Eigen\" at 0,0 size 20x4 style merk\n"));
    write(dossier.path(QStringLiteral("REPORTS/huis.sty")), QStringLiteral("style merk pt 13 bold\n"));
    // Copies and loads the layout anew at each call, so a style file added in between can count. A
    // missing style gives 0.0, which matches neither 13 nor 11.
    const auto merk = [] {
        const QString layout = copyLayout(QStringLiteral("eigen"), config().tempDir);
        EXPECT_FALSE(layout.isEmpty());
        for (const auto& [name, style] : loadPreparedLayout(layout).styles)
            if (name == u"merk")
                return style.points;
        return 0.0;
    };
    EXPECT_EQ(merk(), 13);
    // The firm's own house style beside its layout goes before the one of the dossier's reports.
    write(dossier.path(QStringLiteral("USER/huis.sty")), QStringLiteral("style merk pt 11 bold\n"));
    // The huis.sty with 13 points still lies in REPORTS, so 11 shows that the USER folder goes
    // first.
    EXPECT_EQ(merk(), 11);
}

} // namespace
