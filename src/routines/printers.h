// The printers a user has chosen (the file kivprinters.txt in the user's profile folder), the paper trays,
// the file of named expressions, and the small routines behind hot keys and option screens.
#pragma once

#include "platform/base/decimal.h"
#include "platform/base/value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace orv::routines {

// One line of the printer list.
struct PrinterRow {
    QString name;
    QString port;
    Decimal paperSize; // the printer's paper-size number
    Decimal paperLength; // tenths of a millimetre
    Decimal paperWidth;
};

// The folder of the printer list: USERPROFILE, else TMP, else the root folder.
QString printerListFolder();
// Fills the printer table and the tray names from the printer list. When the file is missing (and not
// `quiet`) the printer-list window is shown until the file exists, or until the window kept its choice
// because it could not write the file; an unreadable file gives "Error loading printer file" (unless
// quiet) and one blank row.
void loadPrinters(bool quiet = false);
// The printer table (one blank row until loadPrinters found lines) and the names of the 14 paper trays,
// indexed from 1 by the paper-source number (entry 0 is empty).
const std::vector<PrinterRow>& tprinters();
const QStringList& tlades();
// Shows the printer-list window (kivloadprinters), which writes the file; installed by the program.
void setPrinterListWindow(std::function<void()> show);
// The user asks for the printer-list window (the login's printer button): it is shown once, then the printer
// list is read again. Nothing happens when the program has no such window.
void choosePrinters();
// The printers chosen in a printer-list window that could not write the file: for the rest of the session
// the printer table holds them while the file is missing, and the window is not offered again (nullopt
// forgets them).
void keepPrinters(std::optional<std::vector<PrinterRow>> rows);

// The installed printer of that name (compared trimmed and in upper case), spelled as the system spells
// it; empty when none is installed.
QString isPrinter(const QString& name);
// Where the installed printers come from; installed by the printing layer.
void setInstalledPrinters(std::function<QStringList()> list);

// Puts the floating-point environment back to its defaults after a printer driver changed it.
void ResetFPU();

// The value of a named expression of kivvars.ini in the dossier folder, as text: a text without trailing
// blanks, a number as a whole number, a date as day/month/year. An unknown name shows "Expressie niet
// gevonden : " and the name. The file is read at the first call (forgetNamedExpressions reads it again).
QString VR(const QString& name);
void forgetNamedExpressions();

// Report-design mode: toggled by CTRL+R, with the notice "Modify Report ON" or "Modify Report OFF".
bool& modifyReport();
void ModifyReport();

// The screens behind hot keys and option buttons, opened by name through the form host.
void Printers_Setup();
void showMessageServer();
void kivOpties();
void kivDigitaalArchiefOpties();
void downloadUpdate();
// The input window: caption, prompt and the proposed value; the text typed, trimmed.
QString kivInputBox(const QString& caption, const QString& prompt, const QString& value);
void ShowToolbar();

// Components by their program identifier, as the program registers them (the month calendar of the date
// boxes, for instance). True when the identifier is registered with a class id; the class id, description
// and server path are filled in.
void registerComponent(const QString& progId, const QString& classId, const QString& description,
                       const QString& serverPath);
bool IsComObject(const QString& progId, QString* classId = nullptr, QString* description = nullptr,
                 QString* serverPath = nullptr);

} // namespace orv::routines
