// The ticket of one weighing. A ticket is decoded from its layout, printer and ticket type, and goes one of
// four ways by the port the decoding names: a report on a system printer, raw text to a printer port
// addressed as a file ("LPT"), raw text handed to the serial ticket printer ("COM"), or a print request at a
// weighbridge indicator ("GSE").
#pragma once

#include "platform/base/value.h"

#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace orv::devices {

class Weighbridge;

// A weighing's fields by name.
using Weighing = QMap<QString, Value>;

// What the decoder hands back beside the ticket.
struct DecodedTicket {
    QString ticket; // the report layout for a system printer, else the ticket text; empty: no ticket
    QString port; // a printer name, or "LPT", "COM" or "GSE" and a digit
    QString init; // the tray number for a printer, else the serial settings
    int paperSize = 0;
};

// The serial ticket printer: it sends the text with its settings on its port, the given number of times.
struct SerialTicketPrinter {
    QString settings;
    int commPort = 0;
    QString ticketSerial;
    int ticketSerialAant = 0;
};

class TicketPrinter {
public:
    using Decoder = std::function<DecodedTicket(const QString& layout, const QString& printer,
                                                const QString& ticketType, const Weighing& wg)>;
    // Prints a report layout for the weighing: one run with the copies given, on the tray; preview on screen.
    using ReportRun = std::function<bool(const QString& layout, const QString& printer, int copies, int tray,
                                         int paperSize, bool preview, const Weighing& wg, int copyNumber)>;

    TicketPrinter(Weighbridge* gse, SerialTicketPrinter* prt) : gse_(gse), prt_(prt) { }

    // Prints the layout through the program's printing: prepared for the printer, tray and paper, the
    // weighing as its one row (alias "wg"), on the printer or in a preview.
    static bool printReport(const QString& layout, const QString& printer, int copies, int tray, int paperSize,
                            bool preview, const Weighing& wg, int copyNumber);

    Decoder decoder;
    ReportRun report = printReport;
    // Seconds between two copies on a printer (the printer table's time-out); 0: no wait.
    std::function<int(const QString& printer)> printerTimeout = [](const QString&) { return 0; };
    // Waits between two copies; a key ends it early. The tests count the waits.
    std::function<void(int seconds)> wait;
    // Whether the last key pressed was F8 (a preview on screen).
    std::function<bool()> previewAsked = [] { return false; };
    // Copies print as separate runs (the printCopies setting); read when a ticket starts.
    std::optional<bool> printCopies;
    // The folder in which ticket.prn is written.
    QString folder;

    Weighing wg;
    bool TicketOK = true;
    QString LastCommand, LastPrinter;

    bool printTicket(const QString& layout, const QString& printer, const QString& ticketType, int copies,
                     const Weighing& weighing, int indicator = 0);

    // The command queue: entries "command;printer|".
    void addCommand(const QString& command, const QString& printer);
    QString readCommand(QString& printer);

private:
    Weighbridge* gse_;
    SerialTicketPrinter* prt_;
    QString commands_;
};

} // namespace orv::devices
