/*
 * Answers questions about the workstation's printers from one snapshot, `known_`, and runs the
 * system's printer dialogs. Names and the default printer are read together by known(); default
 * trays join the snapshot one by one as they are asked for. The dialogs drop the snapshot when
 * they close, and isPrinter() drops it when a name is not found, so that the next question fills
 * it anew. list() keeps nothing and asks the system at each call. The functions reach the printers
 * through printers(), whose object setPrinters() can replace.
 */
#include "printing/printers.h"

#include "platform/base/clock.h"
#include "printing/environment.h"

#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace orv::printing {

namespace {

// Hands out the owning pointer itself by reference, because setPrinters() exchanges what it holds.
// Being a local static, it exists from the first call, whatever the order in which other statics
// are initialised.
std::unique_ptr<Printers>& instance()
{
    static std::unique_ptr<Printers> p = std::make_unique<Printers>();
    return p;
}

// Paper-bin numbers 1 to 14 and the system's paper sources, in bin order.
constexpr QPrinter::PaperSource bins[] = {
    QPrinter::Upper,        QPrinter::Lower,          QPrinter::Middle,        QPrinter::Manual,
    QPrinter::Envelope,     QPrinter::EnvelopeManual, QPrinter::Auto,          QPrinter::Tractor,
    QPrinter::SmallFormat,  QPrinter::LargeFormat,    QPrinter::LargeCapacity, QPrinter::FormSource,
    QPrinter::CustomSource, QPrinter::Cassette,
};

} // namespace

int trayOfSource(int paperSource)
{
    // Bin n stands at index n - 1: QPrinter::Lower at index 1 gives 2. A source that is not in the
    // table counts as bin 1.
    for (int i = 0; i < 14; ++i)
        if (bins[i] == paperSource)
            return i + 1;
    return 1;
}

int sourceOfTray(int tray)
{
    // A number outside 1 to 14 gives Auto instead of an index outside the table. The way back is
    // then not the same: 0 becomes Auto, which trayOfSource() turns into 7.
    return tray >= 1 && tray <= 14 ? bins[tray - 1] : QPrinter::Auto;
}

QStringList Printers::systemPrinters() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString Printers::systemDefault() const
{
    return QPrinterInfo::defaultPrinterName();
}

int Printers::systemTray(const QString& printer) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return 1;
    QPrinter p(info);
    return trayOfSource(p.paperSource());
}

const Printers::Known& Printers::known() const
{
    // Without printers a print asks several times, at a few milliseconds each: the empty answer stands for
    // a few seconds.
    constexpr qint64 emptyStandsMs = 5000;
    const QDateTime now = clock::now();
    // Only an empty list grows old; one with names stands until reread(). An empty answer read at
    // 10:00:00 still serves at 10:00:03 and is replaced at 10:00:05. The absolute value lets a
    // clock that was set back end it too.
    if (!known_ || (known_->names.isEmpty() && std::abs(known_->read.msecsTo(now)) >= emptyStandsMs))
        known_ = Known {systemPrinters(), systemDefault(), {}, now};
    return *known_;
}

void Printers::reread()
{
    known_.reset();
}

QStringList Printers::installed() const
{
    return known().names;
}

QString Printers::defaultPrinter() const
{
    return known().defaultName;
}

int Printers::defaultTray(const QString& printer) const
{
    // Called for its effect: it fills `known_`, which the next lines dereference.
    known();
    const auto it = known_->trays.constFind(printer);
    if (it != known_->trays.cend())
        return *it;
    const int tray = systemTray(printer);
    known_->trays.insert(printer, tray);
    return tray;
}

std::vector<PrinterRow> Printers::list() const
{
    std::vector<PrinterRow> rows;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        PrinterRow r;
        r.name = info.printerName();
        r.port = info.location().isEmpty() ? info.printerName() : info.location();
        const QPageSize size = info.defaultPageSize();
        r.paperSize = size.isValid() ? size.windowsId() : 0;
        // Paper numbers 1 to 41 pass as they are. Another valid size gets 256 and its
        // measurements: 100 x 150 mm gives width 1000 and length 1500. An invalid size leaves all
        // three at 0.
        if (size.isValid() && (r.paperSize <= 0 || r.paperSize > 41)) {
            const QSizeF mm = size.size(QPageSize::Millimeter);
            r.paperSize = 256;
            r.paperLength = qRound(mm.height() * 10);
            r.paperWidth = qRound(mm.width() * 10);
        }
        rows.push_back(r);
    }
    return rows;
}

bool Printers::print(const report::Document& document, const report::PrinterOptions& options, QString* error)
{
    report::PrinterOutput out(options);
    if (out.write(document))
        return true;
    if (error)
        *error = out.errorText();
    return false;
}

std::optional<QString> Printers::choosePrinter(QWidget* parent, const QString& current)
{
    QPrinter printer;
    if (!current.isEmpty())
        printer.setPrinterName(current);
    QPrintDialog dialog(&printer, parent);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // The dialog showed the system's printers as they are now: the program knows no others.
    reread();
    if (!chosen)
        return std::nullopt;
    return printer.printerName();
}

bool Printers::pageSetup(QWidget* parent, const QString& printerName, QString& environment)
{
    QPrinter printer;
    printer.setPrinterName(printerName);
    applyEnvironment(environment, printer);
    // Read back from the printer rather than taken from `environment`, so that both sides of the
    // comparison below are written by the same function and a mere difference in notation does not
    // count as a change.
    const QString before = environmentOf(printer);
    QPageSetupDialog dialog(&printer, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    reread();
    if (!accepted)
        return false;
    const QString after = environmentOf(printer);
    // Accepting without a change reports false, unless there was no environment yet: then the
    // settings shown become the first one.
    if (after == before && !environment.isEmpty())
        return false;
    environment = after;
    return true;
}

Printers& printers()
{
    return *instance();
}

std::unique_ptr<Printers> setPrinters(std::unique_ptr<Printers> p)
{
    // Moved out before the new object goes in, so that the previous printers survive and pass to
    // the caller.
    auto old = std::move(instance());
    instance() = p ? std::move(p) : std::make_unique<Printers>();
    return old;
}

QString isPrinter(const QString& name)
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return {};
    // Returns the name in the system's own spelling: " hp laser " finds "HP Laser". It runs a
    // second time after reread(), so an unknown name costs a new question to the system at each
    // call.
    const auto find = [&wanted]() -> QString {
        for (const QString& p : printers().installed())
            if (p.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
                return p;
        return {};
    };
    if (QString found = find(); !found.isEmpty())
        return found;
    // A printer installed since the list was read.
    printers().reread();
    return find();
}

} // namespace orv::printing
