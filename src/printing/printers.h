// The printers of this workstation as the print framework sees them: which are installed, the default
// one, each printer's paper and default tray, the program's current printer, the printer choice and page
// set-up dialogs, and handing a document to a printer. Tests put printers of their own in place, which
// print into files.
#pragma once

#include "platform/report/document.h"
#include "platform/report/output.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace orv::printing {

// One row of the workstation's printer list: its paper as the printer reports it. A paper size is a
// paper-size number (9 = A4, see paperSizeMm); length and width of a size of its own are in tenths of a
// millimetre, 0 when the printer gives none.
struct PrinterRow {
    QString name;
    QString port;
    int paperSize = 0;
    int paperLength = 0;
    int paperWidth = 0;
};

// The installed printers, the default one and each printer's default tray are asked of the system once and
// then answered from memory: asking costs a round trip to the print service, and a default tray opens the
// printer's driver. What was read is read again when the user chooses a printer or sets up a page in the
// system's dialogs (which show the system's list as it is then), when a printer is asked for by a name the
// list does not hold (one installed since), while no printer is known at all once a few seconds have passed
// since the system was last asked (so that the first one installed shows, without asking at every question
// of a print), or when `reread` says so.
class Printers {
public:
    virtual ~Printers() = default;

    [[nodiscard]] virtual QStringList installed() const;
    // Empty when no printer is installed.
    [[nodiscard]] virtual QString defaultPrinter() const;
    // The printer's default paper source as a paper-bin number (1 upper ... 14 cassette).
    [[nodiscard]] virtual int defaultTray(const QString& printer) const;
    // Forgets what was read of the system's printers: the next question asks the system again.
    void reread();
    // The printer list, one row per printer.
    [[nodiscard]] virtual std::vector<PrinterRow> list() const;
    // Hands the document to the printer named in `options`. False with the reason in `error`.
    virtual bool print(const report::Document& document, const report::PrinterOptions& options, QString* error);

    // The printer choice: the chosen printer's name, nullopt when cancelled.
    virtual std::optional<QString> choosePrinter(QWidget* parent, const QString& current);
    // The page set-up of `printer` over a printer environment (see environment.h). True when the user
    // changed something; `environment` then holds the new settings.
    virtual bool pageSetup(QWidget* parent, const QString& printer, QString& environment);

    // The program's current printer: the last one chosen or prepared for.
    QString current;

protected:
    // What the system says, each time it is asked.
    [[nodiscard]] virtual QStringList systemPrinters() const;
    [[nodiscard]] virtual QString systemDefault() const;
    [[nodiscard]] virtual int systemTray(const QString& printer) const;

private:
    struct Known {
        QStringList names;
        QString defaultName;
        QHash<QString, int> trays;
        QDateTime read; // when the system was asked
    };
    const Known& known() const;
    mutable std::optional<Known> known_;
};

Printers& printers();
// Puts other printers in place (tests); returns the previous ones. Null restores the system's.
std::unique_ptr<Printers> setPrinters(std::unique_ptr<Printers> p);

// The exact name of the installed printer whose name equals `name` (any case, surrounding blanks not
// counting); empty when none does.
QString isPrinter(const QString& name);

// Paper-bin numbers and the system's paper sources.
int trayOfSource(int paperSource);
int sourceOfTray(int tray);

} // namespace orv::printing
