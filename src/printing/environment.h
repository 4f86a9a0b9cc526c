// The printer-settings text: the settings a layout is printed with, and, kept per workstation and
// document code, a stored printer environment. Lines of KEY=VALUE, each ended by CR LF:
//
//   DEVICE=Kantoor          the printer
//   OUTPUT=Kantoor          its port
//   ORIENTATION=1           0 portrait, 1 landscape
//   DEFAULTSOURCE=2         tray: paper-bin number (1 upper, 2 lower, 3 middle, 4 manual ... 14 cassette)
//   PAPERSIZE=9             paper-size number (1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5, 27 DL, 28 C5, 70 A6 ...)
//   PAPERLENGTH=900         a paper size of its own, in tenths of a millimetre
//   PAPERWIDTH=600
//   COPIES=2
//   PRINTQUALITY=600
//   COLLATE=0
//
// Numbers are whole decimal numbers without blanks or leading zeros.
#pragma once

#include "platform/report/layout.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;

namespace orv::printing {

// The lines of a settings text, without their line ends; empty lines dropped.
QStringList settingLines(const QString& text);
// Lines joined, each ended by CR LF.
QString settingText(const QStringList& lines);
// The value of the last line of that key (the key as written, in capitals); nullopt when none.
std::optional<QString> settingValue(const QString& text, const QString& key);
std::optional<int> settingNumber(const QString& text, const QString& key);

// Portrait size in millimetres of a paper-size number; nullopt for a number the system does not know.
std::optional<QSizeF> paperSizeMm(int number);

// Puts the settings of the text into a layout's page: orientation, tray, paper and copies. A paper size
// of 0 leaves the layout's own paper.
void applySettings(const QString& text, report::PageSetup& page);

// The settings of a printer as an environment, and the other way round (page set-up).
QString environmentOf(const QPrinter& printer);
void applyEnvironment(const QString& text, QPrinter& printer);

} // namespace orv::printing
