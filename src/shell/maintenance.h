// Structure maintenance outside the start-up: every dossier of an installation brought up to the program's
// dictionary after a new version was installed, and the check of one database against the dictionary.
#pragma once

#include "platform/data/database.h"

#include <QString>
#include <functional>
#include <vector>

namespace orv::shell {

inline constexpr const char* updateAlreadyDone = "update reeds uitgevoerd";
inline constexpr const char* updateInUse = "database in gebruik";
inline constexpr const char* updateFailed = "update NIET uitgevoerd, probleem Meta Data";
inline constexpr const char* updateDone = "update uitgevoerd";

struct DossierStatus {
    QString folder; // the dossier folder's name, "DEMO.DOS"
    QString status;
};

// Installs a signed update waiting in Download, then brings every dossier folder (*.DOS, by name) whose
// stamp is older than the program's up to date: its metadata copied (the standard tables only when
// `skipStandardTables` is off), every table's structure updated, and its stamp written last. A dossier in use
// is left alone; one whose copy or update fails keeps its old stamp, so that the next run tries it again.
// `step` hears "Aanpassen dossier <name>" before each dossier, `changed` the list after every change.
std::vector<DossierStatus> updateAllDossiers(const QString& programFolder, bool skipStandardTables,
                                             const std::function<void(const QString&)>& step = {},
                                             const std::function<void(const std::vector<DossierStatus>&)>& changed
                                             = {});

// Whether the installation keeps its translations in the standard table (vertaal_database in the program
// folder's start-up file): the update of its dossiers then leaves Meta's standard tables out of the copy.
bool translationsInStandardTable(const QString& programFolder);

// What differs between the database's tables and the program's dictionary, one readable line each
// ("tabel favor ontbreekt", "proper: veld prop_add: ontbreekt"); empty when they match.
QStringList structureChanges(data::Database& db);

// Whether the database's tables match the program's dictionary: "Database is syncroon", or "Metagegevens zijn
// niet gesyncroniseerd ! " followed by what differs.
QString checkSync(data::Database& db);

} // namespace orv::shell
