// Moving a dossier's database from one engine to the other.
//
//     copyDossier(".../DEMO.DOS", "postgres:host=server dbname=demo user=orvanda");   // SQLite -> PostgreSQL
//     copyDossier(".../DEMO.DOS", "sqlite", /*replace=*/true);                       // and back into DATA
//
// Every table of the dictionary is copied with every row, its record number and its deletion mark; each
// table's record-number sequence is set past the highest number the source has handed out, so that no
// number comes back. The dossier is held exclusively on both sides while it is copied. Then the dossier's
// server file names the new database: written for PostgreSQL, set aside (SERVER.TXT.old) for SQLite.
#pragma once

#include <QString>
#include <functional>

namespace orv::tools {

struct CopyReport {
    QString target; // the connection text of the database copied into
    int tables = 0; // tables that held rows
    qint64 rows = 0;
};

// `target` is "postgres:<conninfo>" or "sqlite" (the dossier's own file in DATA). Refuses (Error Invalid)
// the engine and database the dossier is on already, and a target that holds tables of the dictionary
// unless `replace`, which drops them first. Error Locked while another session works in the dossier or
// in the target. `progress` gets each table's name and rows as it is done.
CopyReport copyDossier(const QString& dossierFolder, const QString& target, bool replace = false,
                       const std::function<void(const QString& table, qint64 rows)>& progress = {});

} // namespace orv::tools
