/*
 * Runs the printer set-up that loading the printers opens when the user has no list yet, and
 * checks both the file it writes and the list kept in memory. The fixture replaces the installed
 * printers by a fixed set and points the user's profile at the test folder. The set-up is modal,
 * so each test installs a handler before loading, and that handler plays the user.
 */
#include "dossier.h"

#include "controls/printers.h"
#include "platform/ui/grid.h"
#include "routines/printers.h"

#include <QDir>
#include <QFile>
#include <QTableView>

using namespace orv;
using orv::controls::PrinterSetup;
using orv::routines::PrinterRow;

namespace {

class PrintersTest : public test::DossierTest {
protected:
    void SetUp() override
    {
        DossierTest::SetUp();
        oldProfile_ = qgetenv("USERPROFILE");
        qputenv("USERPROFILE", dir.path().toLocal8Bit());
        oldInstalled_ = PrinterSetup::installed();
        // The lambda reads the member at the time of the call, so a test can still change the list
        // after SetUp.
        PrinterSetup::installed() = [this] { return installed; };
    }
    void TearDown() override
    {
        qputenv("USERPROFILE", oldProfile_);
        PrinterSetup::installed() = oldInstalled_;
        // Drops the list held for the session; otherwise the next test would find it and get no
        // set-up.
        routines::keepPrinters(std::nullopt);
        DossierTest::TearDown();
    }
    QByteArray file() const
    {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("kivprinters.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static QStringList names()
    {
        QStringList out;
        for (const auto& p : routines::tprinters())
            out << p.name;
        return out;
    }

    const QString longName = QStringLiteral("Afdeling boekhouding - kleurenlaserprinter tweede verdieping");
    std::vector<PrinterRow> installed {
        {QStringLiteral("HP LaserJet 4"), QStringLiteral("LPT1:"), Decimal(9), Decimal(2970), Decimal(2100)},
        {QStringLiteral("\\\\srv\\Zebra"), QStringLiteral("USB001"), Decimal(256), Decimal(1500), Decimal(1000)},
        {longName, QStringLiteral("IP_10.0.0.7"), Decimal(1), Decimal(2794), Decimal(2159)},
    };

private:
    QByteArray oldProfile_;
    std::function<std::vector<PrinterRow>()> oldInstalled_;
};

TEST_F(PrintersTest, AUserWithoutListTicksThePrintersToKeep)
{
    int shown = 0;
    ui::setModalHandler([&](ui::FormWindow& f) {
        auto& setup = dynamic_cast<PrinterSetup&>(f);
        test::Driver::activate(setup);
        if (++shown == 1) { // the close box writes nothing: the set-up comes back
            drive.key(setup, Qt::Key_Escape);
            return;
        }
        EXPECT_EQ(setup.caption(), QStringLiteral("Setup printers"));
        const QStringList rows = setup.grid()->visibleTexts();
        ASSERT_EQ(rows.size(), 3);
        // The grid shows at most 50 characters of a name. This one has 60 and its 50th is a blank,
        // so the row ends in "tweede"; the file and the list keep the full name.
        EXPECT_TRUE(rows[2].endsWith(longName.left(50).trimmed())) << rows[2].toStdString();
        picture(setup, QStringLiteral("printers_setup"));
        setup.grid()->view()->setFocus();
        drive.key(setup, Qt::Key_Down);
        // The printers start ticked, so Space on the second row unticks it and the other two are
        // kept untouched.
        drive.key(setup, Qt::Key_Space); // the network printer is not kept
        drive.key(setup, Qt::Key_Return);
    });
    routines::loadPrinters();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(file(), "HP LaserJet 4;LPT1:;9;2970;2100;\r\n" + longName.toLatin1() + ";IP_10.0.0.7;1;2794;2159;\r\n");
    EXPECT_EQ(names(), (QStringList {QStringLiteral("HP LaserJet 4"), longName}));
}

TEST_F(PrintersTest, AListThatCannotBeWrittenHoldsForTheSession)
{
    // This folder is never created, so writing the list fails and the message gives the path of
    // the file.
    const QString folder = dir.filePath(QStringLiteral("geen/map"));
    qputenv("USERPROFILE", folder.toLocal8Bit());
    int shown = 0;
    ui::setModalHandler([&](ui::FormWindow& f) {
        ++shown;
        drive.expectMessage(QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("kivprinters.txt"))));
        dynamic_cast<PrinterSetup&>(f).accept();
    });
    routines::loadPrinters();
    drive.verifyMessages();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(names(), (QStringList {QStringLiteral("HP LaserJet 4"), QStringLiteral("\\\\srv\\Zebra"), longName}));
    routines::loadPrinters(); // later in the session: no set-up again
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(routines::tprinters().size(), 3U);
}

TEST_F(PrintersTest, WithoutInstalledPrintersTheListIsEmpty)
{
    installed.clear();
    ui::setModalHandler([&](ui::FormWindow& f) {
        auto& setup = dynamic_cast<PrinterSetup&>(f);
        test::Driver::activate(setup);
        EXPECT_TRUE(setup.grid()->visibleTexts().isEmpty());
        drive.key(setup, Qt::Key_Return);
    });
    routines::loadPrinters();
    // Accepting an empty set-up does write the file, with nothing in it.
    EXPECT_EQ(file(), QByteArray());
    // The list in memory is not quite empty: it holds one row with a blank name.
    EXPECT_EQ(names(), QStringList {QString()});
}

} // namespace
