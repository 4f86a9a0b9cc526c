/*
 * Tests the printer list, the named expressions and the register of components without a real
 * printer or screen. The fixture points TMP at a temporary folder and puts its own functions in
 * host(), so that each text meant for the user lands in shown. Tests write the input files into
 * that folder, call the routine and compare both the result and shown. The component test needs
 * none of this and stands apart.
 */
#include "routines/host.h"
#include "routines/printers.h"
#include "routines/register.h"
#include "session/app.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::routines;

namespace {

// The environment of the printer list, put back at the end.
class PrinterList : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldProfile_ = qgetenv("USERPROFILE");
        oldTmp_ = qgetenv("TMP");
        // An empty profile makes the printer list fall back on the TMP folder.
        qputenv("USERPROFILE", "");
        qputenv("TMP", dir.path().toLocal8Bit());
        // Answers 1 without waiting for anybody, so a routine that asks something can go on.
        host().message = [this](const QString& text, int, const QString&) {
            shown << text;
            return 1;
        };
        host().notice = [this](const QString& text, int) { shown << text; };
    }
    void TearDown() override
    {
        qputenv("USERPROFILE", oldProfile_);
        qputenv("TMP", oldTmp_);
        // The functions hold a pointer to this fixture, and host() outlives it. They must be gone
        // before the object is.
        host().message = nullptr;
        host().notice = nullptr;
        host().evaluate = nullptr;
        setPrinterListWindow(nullptr);
        setInstalledPrinters(nullptr);
    }
    // Replaces the whole file, so a later write does not add to an earlier one. ASSERT_TRUE leaves
    // only this helper: a failed open marks the test as failed, but the caller continues.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Removes the folder with its files when the fixture is destroyed.
    QTemporaryDir dir;
    QStringList shown;

private:
    QByteArray oldProfile_, oldTmp_;
};

TEST_F(PrinterList, ReadFromTheProfileOrTheTemporaryFolder)
{
    EXPECT_EQ(printerListFolder(), dir.path());
    loadPrinters(true);
    // Without a file the list is not empty but holds one blank printer, so that code reading the
    // first entry finds one.
    ASSERT_EQ(tprinters().size(), 1U);
    EXPECT_TRUE(tprinters().front().name.isEmpty());
    EXPECT_TRUE(shown.isEmpty());

    // Not quiet: the printer-list window comes until it wrote the file.
    int windows = 0;
    // Writes the file only the second time, which shows that loadPrinters() looks for it after
    // each window and opens the window again while it is not there.
    setPrinterListWindow([&] {
        if (++windows == 2)
            write(QStringLiteral("kivprinters.txt"),
                  "HP LaserJet;LPT1:;9;2970;2100;\r\nZebra;USB001;256;x;1000;\r\nPDF;FILE:;9;2970;2100;\r\n");
    });
    loadPrinters();
    EXPECT_EQ(windows, 2);
    ASSERT_EQ(tprinters().size(), 3U);
    EXPECT_EQ(tprinters()[0].name, QStringLiteral("HP LaserJet"));
    EXPECT_EQ(tprinters()[0].port, QStringLiteral("LPT1:"));
    EXPECT_EQ(tprinters()[0].paperLength, Decimal(2970));
    EXPECT_EQ(tprinters()[1].paperSize, Decimal(256));
    // The third number of the Zebra line is "x"; a field that is no number counts as 0 and the
    // printer stays in the list.
    EXPECT_EQ(tprinters()[1].paperLength, Decimal(0));
    EXPECT_EQ(tprinters()[2].paperWidth, Decimal(2100));

    write(QStringLiteral("kivprinters.txt"), "");
    // The file exists now, so an empty one opens no window and gives the single blank printer
    // again.
    loadPrinters();
    EXPECT_EQ(tprinters().size(), 1U);

    EXPECT_EQ(tlades().value(1), QStringLiteral("Bovenste"));
    EXPECT_EQ(tlades().value(14), QStringLiteral("Cassette"));

    QFile::setPermissions(dir.filePath(QStringLiteral("kivprinters.txt")), QFileDevice::ReadOwner);
    // The file has to be opened for reading and writing, so a read-only one gives the message. An
    // account that may write regardless of the permissions cannot show this, hence the try first.
    if (!QFile(dir.filePath(QStringLiteral("kivprinters.txt"))).open(QIODevice::ReadWrite)) { // not as root
        loadPrinters();
        EXPECT_EQ(shown, QStringList {QStringLiteral("Error loading printer file")});
    }
}

TEST_F(PrinterList, InstalledPrintersAnyCase)
{
    // With no function that lists installed printers, no name is found.
    EXPECT_EQ(isPrinter(QStringLiteral("hp laserjet")), QString());
    setInstalledPrinters([] { return QStringList {QStringLiteral("HP LaserJet 4"), QStringLiteral("Zebra")}; });
    // Blanks around the name and its case do not matter, and the answer is the name as installed.
    // The whole name has to match, so "HP" finds nothing.
    EXPECT_EQ(isPrinter(QStringLiteral(" hp laserjet 4 ")), QStringLiteral("HP LaserJet 4"));
    EXPECT_EQ(isPrinter(QStringLiteral("HP")), QString());
}

TEST_F(PrinterList, NamedExpressionsAndReportDesignMode)
{
    session::app().dossierFolder = dir.path();
    forgetNamedExpressions();
    // Has blanks and a tab around the equals sign, a line without one, and the name firma twice.
    write(QStringLiteral("kivvars.ini"), "firma = \"Bakkerij\"\r\nbtw\t= 21.6\r\ngeen lijn\r\nfirma=datum\r\n");
    // Compares with capitals because the expressions reach the evaluator in upper case, quoted
    // text included.
    host().evaluate = [](const QString& e) -> Value {
        if (e == QLatin1String("\"BAKKERIJ\""))
            return QStringLiteral("BAKKERIJ   ");
        if (e == QLatin1String("21.6"))
            return Decimal::of("21.6");
        if (e == QLatin1String("DATUM"))
            return QDate(2026, 3, 9);
        return Value();
    };
    // A number is shown without decimals, so 21.6 becomes 22.
    EXPECT_EQ(VR(QStringLiteral("BTW")), QStringLiteral("22"));
    // The later of the two lines for firma counts, so the date comes out and not the bakery.
    // Blanks and case in the name are ignored.
    EXPECT_EQ(VR(QStringLiteral(" Firma")), QStringLiteral("09/03/2026"));
    EXPECT_EQ(VR(QString()), QString());
    EXPECT_EQ(VR(QStringLiteral("onbekend")), QString());
    EXPECT_EQ(shown, QStringList {QStringLiteral("Expressie niet gevonden : onbekend")});

    shown.clear();
    // The mode is compared with what it was at the start, because nothing here sets it beforehand.
    // Two switches bring it back, each with a text of its own.
    const bool was = modifyReport();
    ModifyReport();
    ModifyReport();
    EXPECT_EQ(modifyReport(), was);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_NE(shown[0], shown[1]);
}

TEST(ScreenRoutines, Components)
{
    QString id, description, path;
    // This check has to come before the registration further down, which makes the same name
    // known.
    EXPECT_FALSE(IsComObject(QStringLiteral("MSComCtl2.MonthView.2"), &id, &description, &path));
    registerComponent(QStringLiteral("Kiv.Zonder"), QString(), QStringLiteral("Zonder klasse"), QString());
    // Without a class id the answer is false, yet the description is still filled in; names are
    // compared without regard to case.
    EXPECT_FALSE(IsComObject(QStringLiteral("kiv.zonder"), &id, &description, &path));
    EXPECT_TRUE(id.isEmpty());
    EXPECT_EQ(description, QStringLiteral("Zonder klasse"));
    registerComponent(QStringLiteral("MSComCtl2.MonthView.2"), QStringLiteral("{232E456A}"), QStringLiteral("Kalender"),
                      QStringLiteral("orvanda"));
    EXPECT_TRUE(IsComObject(QStringLiteral("MSComCtl2.MonthView.2"), &id, &description, &path));
    EXPECT_EQ(id, QStringLiteral("{232E456A}"));
    EXPECT_FALSE(IsComObject(QString()));
}

} // namespace
