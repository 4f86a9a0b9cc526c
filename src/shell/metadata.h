// The program's metadata: the folder Meta beside the program with its time stamp Meta.ID, the menus,
// report layouts, document styles and standard tables that every dossier receives a copy of, and the
// stamp in each dossier's DATA folder that tells which metadata the dossier's structure was last brought to.
//
// A stamp is the first line of its file: a date and time written yyyy-mm-dd hh:mm:ss, whatever the
// workstation's regional format.
#pragma once

#include "platform/data/database.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace orv::shell {

inline constexpr const char* stampFileName = "Meta.ID";

QString metaFolder(const QString& programFolder);
// The stamp text of a moment, and the moment of a stamp text (nullopt when it is none).
QString stampText(const QDateTime& moment);
std::optional<QDateTime> parseStamp(const QString& text);
// The stamp of a file (the first line, at most 500 characters, trimmed); nullopt when missing or unreadable.
std::optional<QDateTime> readStamp(const QString& file);
// Writes a stamp file at once (readers see the old one or the new one). Throws Error Io.
void writeStamp(const QString& file, const QDateTime& moment);

QString programStampFile(const QString& programFolder);
QString dossierStampFile(const QString& dossierFolder);

// Whether the dossier needs the program's metadata: the program has a stamp, and the dossier none or an
// older one.
bool metadataNewer(const QString& programFolder, const QString& dossierFolder);

// Copies the metadata into the dossier, overwriting: Meta's files (not its stamp) into DATA, Meta/stdbf into
// DATA unless `skipStandardTables`, Meta/Menu into Prog, Meta/Reports into Reports and
// Meta/docs/styles/default into docs/styles/default. Folders are made when missing. Single files that fail
// are passed over; they come again with the next copy. False when one failed.
bool copyMetadata(const QString& programFolder, const QString& dossierFolder, bool skipStandardTables);

// Copies Meta's own files (not its stamp) into the dossier's DATA folder; false when one failed, and then
// `failures` (when given) holds each with its cause.
bool copyMetaFiles(const QString& programFolder, const QString& dossierFolder, QStringList* failures = nullptr);

// Brings every table of the dossier's database up to the program's dictionary, then writes the dossier's
// stamp from the program's: the stamp says "current" only once the structure is. `progress` gets each
// table's name.
void updateStructures(data::Database& db, const QString& programFolder, const QString& dossierFolder,
                      const std::function<void(const QString&)>& progress = {});

// A text that changes whenever the program's dictionary does (tables, fields, types, widths, tags).
QString dictionaryFingerprint();
// Lays out Meta in the program folder: its stamp is renewed when the dictionary changed since the last
// time (or was never stamped). Returns whether it was renewed.
bool refreshProgramMetadata(const QString& programFolder, const QDateTime& now);

} // namespace orv::shell
