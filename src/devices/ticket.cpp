#include "devices/ticket.h"

#include "devices/weighbridge.h"
#include "platform/report/engine.h"
#include "platform/report/source.h"
#include "printing/prepare.h"
#include "printing/preview_form.h"
#include "printing/printers.h"
#include "routines/host.h"
#include "session/app.h"
#include "session/sysvar.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace orv::devices {

bool TicketPrinter::printTicket(const QString& layout, const QString& printer, const QString& ticketType, int copies,
                                const Weighing& weighing, int indicator)
{
    const int timeout = printerTimeout ? printerTimeout(printer) : 0;
    wg = weighing;
    TicketOK = false;
    // Every way out leaves the ticket decided: printed, handed on, or given up.
    const auto giveUp = [this] {
        TicketOK = true;
        return false;
    };
    if (layout.trimmed().isEmpty() || printer.trimmed().isEmpty() || ticketType.trimmed().isEmpty() || !decoder)
        return giveUp();
    routines::notice(QStringLiteral("Decode Ticket"), 0);
    const DecodedTicket d = decoder(layout, printer, ticketType, wg);
    routines::notice(QStringLiteral("Done decoding Ticket"), 0);
    if (d.ticket.isEmpty())
        return giveUp();

    bool trayOk = false;
    const int tray = d.init.trimmed().toInt(&trayOk);
    if (trayOk) {
        const bool separate = printCopies.value_or(session::sysvar()[session::sv.printcopies]) || timeout > 0;
        const int perRun = separate ? 1 : copies;
        const int runs = separate ? copies : 1;
        bool printed = true;
        for (int copy = 1; copy <= runs && printed; ++copy) {
            if (copy > 1 && timeout > 0) {
                routines::notice(QStringLiteral("Wait for printing next ticket ..."), 0);
                if (wait)
                    wait(timeout);
            }
            printed = report && report(d.ticket, d.port, perRun, tray, d.paperSize, previewAsked(), wg, copy);
        }
        routines::notice({}, 0);
        TicketOK = true;
        return printed;
    }

    routines::notice(QStringLiteral("Serial Ticket"), 0);
    const QString type = d.port.left(3).toUpper();
    const QChar digit = d.port.size() > 3 ? d.port.at(3) : QChar();
    int number = digit.isDigit() ? digit.digitValue() : 0;
    if (type == QLatin1String("GSE") && number == 0)
        number = indicator > 0 ? indicator : 1;
    if (number < 1 || number > 9)
        return giveUp();
    if (type == QLatin1String("LPT")) {
        const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
        const QString file = dir.filePath(QStringLiteral("ticket.prn"));
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(d.ticket.toLocal8Bit()) < 0 || !out.commit())
            return giveUp();
        // The port is addressed as a file: the system sends what is written there to the printer.
        const QString port = dir.filePath(d.port.left(4).toUpper() + QStringLiteral(".dos"));
        QFile::remove(port);
        const bool copied = QFile::copy(file, port);
        TicketOK = true;
        return copied;
    }
    if (type == QLatin1String("COM")) {
        routines::notice(QStringLiteral("Sending Ticket"), 0);
        if (prt_) {
            prt_->settings = d.init;
            prt_->commPort = number;
            prt_->ticketSerial = d.ticket;
            prt_->ticketSerialAant = copies;
        }
        TicketOK = true;
        return prt_ != nullptr;
    }
    if (type == QLatin1String("GSE")) {
        // A request still pending at the indicator refuses this one: the ticket is reported as not printed.
        if (!gse_ || !gse_->setRequest(number, QStringLiteral("PRT"), d.ticket, QString::number(copies)))
            return giveUp();
        return true;
    }
    return giveUp();
}

bool TicketPrinter::printReport(const QString& layout, const QString& printer, int copies, int tray, int paperSize,
                                bool preview, const Weighing& wg, int copyNumber)
{
    // A copy of the layout in the temporary folder is prepared, so that the dossier's layout stays as it is.
    const QString copy = printing::copyLayout(printing::layoutFileName(layout), session::app().tempFolder);
    if (copy.isEmpty() || !printing::RapSetPRT(copy, printer, copies, tray, false, false, paperSize, {}, !preview))
        return false;
    report::Document document;
    try {
        const report::Layout l = printing::loadPreparedLayout(copy);
        report::MemoryRowSource row(wg.keys(), {std::vector<Value>(wg.begin(), wg.end())});
        report::RunData data;
        data.rows = &row;
        data.alias = QStringLiteral("wg");
        data.values.insert(QStringLiteral("PrintCopy"), Value(copyNumber));
        report::Engine().run(l, data, document);
    } catch (const Error& e) {
        routines::message(e.message());
        return false;
    }
    if (preview) {
        printing::PreviewForm(document).exec();
        return true;
    }
    report::PrinterOptions options;
    options.printer = printer;
    options.tray = tray;
    options.copies = copies;
    QString error;
    if (!printing::printers().print(document, options, &error)) {
        routines::message(error.isEmpty() ? QStringLiteral("Probleem bij afdrukken : printer is niet beschikbaar.")
                                          : error);
        return false;
    }
    return true;
}

void TicketPrinter::addCommand(const QString& command, const QString& printer)
{
    commands_ += command + QLatin1Char(';') + printer + QLatin1Char('|');
    LastCommand = command;
    LastPrinter = printer;
}

QString TicketPrinter::readCommand(QString& printer)
{
    const qsizetype bar = commands_.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        commands_.clear();
        printer.clear();
        return {};
    }
    const QString entry = commands_.left(bar);
    commands_.remove(0, bar + 1);
    const qsizetype semi = entry.indexOf(QLatin1Char(';'));
    printer = semi < 0 ? QString() : entry.mid(semi + 1);
    return semi < 0 ? entry : entry.left(semi);
}

} // namespace orv::devices
