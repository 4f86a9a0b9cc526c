// Preparing a layout for one print: its print settings (printer, port, tray, paper, copies, orientation)
// and its letterhead. A prepared layout is the layout file and its settings file beside it, of the same
// name with the extension ".prt": the printer-settings text (environment.h) and, when a letterhead is
// merged, a line HEADER=<file of the letterhead layout>; a copy of a layout also keeps FOLDER=<the
// layout's own folder>, where its includes and pictures are found. Each preparation writes the printer
// settings and the letterhead anew, so a print without letterhead loses the letterhead an earlier
// preparation chose.
//
//   if (!RapSetPRT(copy, printer, copies, tray, true, false, 0, "header"))   // the message was shown
//       return false;
//   report::Layout layout = loadPreparedLayout(copy);                        // settings and letterhead applied
//
// The print bases prepare a copy of the layout in the user's temporary folder, so that the dossier's
// layouts are not changed by a print.
#pragma once

#include "platform/report/layout.h"

#include <QString>
#include <optional>

namespace orv::printing {

inline constexpr auto reportExtension = ".rep";
inline constexpr auto labelExtension = ".lbl";

// The name with the report or label extension added when it has neither (any case).
QString layoutFileName(const QString& name, bool labels = false);
// The settings file of a layout file.
QString settingsFileOf(const QString& layoutPath);
// A layout named without folder along the layout folders (a user copy before the dossier's layout),
// whatever its letter case; a name with a folder as it is. Empty when it does not exist.
QString findLayout(const QString& name);

// Copies the layout `name` (found along the layout folders) and its companion files, every file of the same
// name, into `folder`; the copy keeps finding its includes and pictures in the layout's own folder. The
// path of the copy, or empty when the layout is missing or a file could not be copied (`failedPath` then
// names the file that was not written).
QString copyLayout(const QString& name, const QString& folder, QString* failedPath = nullptr);

// Prepares the layout from a printer name, tray and copies; the port and paper come from the printer
// list. An empty printer name means the default printer. With `toPrinter` the printer must be installed:
// otherwise "Ongeldige printer" is shown and nothing is prepared. Screen, file and mail need no printer.
// `vheader` merges the letterhead `par_cheaderreport`, else "headlst" with `vheaderlst`, else "header".
// False, after a message, when the layout or letterhead is missing, the layout is in use ("Rapport is in
// gebruik"), or the printer is not valid: the caller makes no output.
bool RapSetPRT(const QString& vnaam, const QString& vprt, int vcopies, int vlade, bool vheader = false,
               bool vheaderlst = false, int vpapersize = 0, const QString& par_cheaderreport = {},
               bool toPrinter = true);

// Prepares the layout from a stored printer environment: the copies first, then the environment's lines,
// with its paper size replaced unless `par_npapersize` is 9 and its orientation replaced whenever one is
// given. The letterhead `par_cheaderreport` is merged when it is not empty.
bool RapSetPRT9(const QString& par_crapport, const QString& par_cprinter, int par_ncopies,
                const QString& par_cheaderreport, const QString& par_mprintersettings,
                std::optional<int> par_npapersize = std::nullopt,
                std::optional<int> par_npaperorientation = std::nullopt, bool toPrinter = true);

// Whether the title band starts a page of its own, and whether the summary band prints and does so on a
// page of its own (`vprint` false: it does not start a new page). Kept with the layout until changed again;
// `vnaam` is the layout without extension.
bool RapSetTitel(const QString& vnaam, bool vbreak);
bool RapSetSlot(const QString& vnaam, bool vprint, bool vbreak);
// The same on a layout in memory: its summary band starts on a new page only when it is printed and a new
// page is asked.
void RapSetSlot(report::Layout& layout, bool printSummary, bool newPage);

// The settings text RapSetPRT9 writes.
QString environmentSettings(int copies, const QString& environment, std::optional<int> papersize,
                            std::optional<int> orientation);

// The settings text of a prepared layout (without its letterhead line); empty when it has none.
QString preparedSettings(const QString& layoutPath);
// The letterhead file a prepared layout merges; empty when none.
QString preparedHeader(const QString& layoutPath);

// Reads a layout with its print settings applied and its letterhead merged. Raises orv::Error naming the
// layout, the line and the element for a faulty layout or letterhead.
report::Layout loadPreparedLayout(const QString& layoutPath);

} // namespace orv::printing
