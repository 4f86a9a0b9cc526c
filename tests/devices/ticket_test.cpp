/*
 * Checks how a ticket travels from its decoded form to a printer: the decoder returns text, port
 * and settings, and the port picks the way out. A system printer runs a report, a GSE port leaves
 * a print request with an indicator, and a COM port fills the serial printer. The fixture replaces
 * decoding, reporting and waiting with functions that record their calls, so no printer or pause
 * is involved. The return value tells whether the ticket was accepted; TicketOK is a separate
 * flag.
 */
#include "devices/ticket.h"
#include "devices/weighbridge.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::devices;

namespace {

struct TicketTest : ::testing::Test {
    // gse and serial are declared before printer, so they exist when it takes their addresses and
    // are still there when it is destroyed.
    TicketTest() : printer(&gse, &serial)
    {
        printer.folder = dir.path();
        printer.printCopies = false;
        // port and init are read at each call, so a test chooses the way out by assigning them
        // before it prints.
        printer.decoder = [this](const QString&, const QString&, const QString&, const Weighing&) {
            return DecodedTicket {QStringLiteral("NETTO 20170"), port, init, 0};
        };
        // Records copies, tray and copy number of each run, and succeeds only for the layout
        // ticket.rep.
        printer.report = [this](const QString& layout, const QString&, int copies, int tray, int, bool, const Weighing&,
                                int copy) {
            runs.append({copies, tray, copy});
            return layout == QLatin1String("ticket.rep");
        };
        // Notes the seconds and returns at once, so the pauses can be counted.
        printer.wait = [this](int s) { waits.append(s); };
    }
    bool print(int copies, int indicator = 0)
    {
        return printer.printTicket(QStringLiteral("T"), QStringLiteral("P1"), QStringLiteral("1"), copies, {},
                                   indicator);
    }

    Weighbridge gse;
    SerialTicketPrinter serial;
    TicketPrinter printer;
    QTemporaryDir dir;
    QString port, init;
    QList<std::array<int, 3>> runs;
    QList<int> waits;
};

TEST_F(TicketTest, SystemPrinterCopiesAndWaits)
{
    port = QStringLiteral("Kantoor");
    init = QStringLiteral("2");
    printer.printerTimeout = [](const QString& p) { return p == QLatin1String("P1") ? 5 : 0; };
    // The decoded ticket names the layout.
    printer.decoder = [this](const QString&, const QString&, const QString&, const Weighing&) {
        return DecodedTicket {QStringLiteral("ticket.rep"), port, init, 0};
    };
    EXPECT_TRUE(print(3));
    // With a pause set for P1, three copies become three runs of one, all from tray 2, which comes
    // from init.
    EXPECT_EQ(runs, (QList<std::array<int, 3>> {{1, 2, 1}, {1, 2, 2}, {1, 2, 3}}));
    // Two pauses for three copies: they fall between the runs, with none after the last.
    EXPECT_EQ(waits, (QList<int> {5, 5}));
    EXPECT_TRUE(printer.TicketOK);

    runs.clear();
    waits.clear();
    printer.printerTimeout = [](const QString&) { return 0; };
    EXPECT_TRUE(print(3));
    // Without a pause, one run takes all three copies.
    EXPECT_EQ(runs, (QList<std::array<int, 3>> {{3, 2, 1}}));
    EXPECT_TRUE(waits.isEmpty());
}

TEST_F(TicketTest, RawTicketsByPort)
{
    // An indicator's printer: without digit the weighing's indicator, with a digit that one.
    port = QStringLiteral("GSE");
    EXPECT_TRUE(print(2, 4));
    EXPECT_EQ(gse.indicator(4).request.code, QStringLiteral("PRT"));
    EXPECT_EQ(gse.indicator(4).request.data1, QStringLiteral("NETTO 20170"));
    EXPECT_EQ(gse.indicator(4).request.data2, QStringLiteral("2"));
    // The indicator still has to print, so TicketOK is false although the ticket was accepted.
    EXPECT_FALSE(printer.TicketOK);
    // A request still pending there refuses the next ticket: reported, not lost silently.
    EXPECT_FALSE(print(1, 4));
    // A refusal sets TicketOK to true, so it does not stand for success; only the return value
    // does.
    EXPECT_TRUE(printer.TicketOK);
    port = QStringLiteral("gse2");
    EXPECT_TRUE(print(1, 4));
    // The digit in the port wins over the weighing's indicator 4, and lower case works as well.
    EXPECT_EQ(gse.indicator(2).request.code, QStringLiteral("PRT"));

    port = QStringLiteral("COM3");
    init = QStringLiteral("9600,n,8,1");
    EXPECT_TRUE(print(2));
    EXPECT_EQ(serial.commPort, 3);
    EXPECT_EQ(serial.settings, init);
    EXPECT_EQ(serial.ticketSerial, QStringLiteral("NETTO 20170"));
    EXPECT_EQ(serial.ticketSerialAant, 2);

    // A port number of zero, a port without a number and an unknown name are each refused.
    for (const char* bad : {"COM0", "LPT", "XYZ1"}) {
        port = QString::fromLatin1(bad);
        EXPECT_FALSE(print(1)) << bad;
        EXPECT_TRUE(printer.TicketOK) << bad;
    }
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("ticket.prn"))));
    EXPECT_FALSE(printer.printTicket(QString(), QStringLiteral("P1"), QStringLiteral("1"), 1, {}));
    EXPECT_TRUE(printer.TicketOK);
}

TEST_F(TicketTest, CommandQueue)
{
    printer.addCommand(QStringLiteral("PRINT"), QStringLiteral("P1"));
    printer.addCommand(QStringLiteral("FEED"), QStringLiteral("P2"));
    QString p;
    EXPECT_EQ(printer.readCommand(p), QStringLiteral("PRINT"));
    EXPECT_EQ(p, QStringLiteral("P1"));
    EXPECT_EQ(printer.readCommand(p), QStringLiteral("FEED"));
    // Commands come out in the order they went in, and an empty queue gives a null string.
    EXPECT_EQ(printer.readCommand(p), QString());
}

} // namespace
