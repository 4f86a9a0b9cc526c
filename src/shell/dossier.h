// Dossiers: folders named <name>.DOS beside the program, each with its own database in its DATA folder.
//
// A dossier's database is SQLite by default (DATA/zorvat.db). A small file DATA/SERVER.TXT names a
// PostgreSQL server instead, on its first line that is not a comment:
//
//     # the dossier's database on the firm's server; the password belongs in the user's pgpass file
//     postgres:host=server dbname=demo user=orvanda
#pragma once

#include "platform/data/database.h"

#include <QStringList>
#include <memory>

namespace orv::shell {

// The name of every dossier's database in its DATA folder.
inline constexpr const char* databaseName = "zorvat";
// The extension of a dossier folder.
inline constexpr const char* dossierSuffix = ".DOS";

// The DATA folder of a dossier (found whatever its letter case; "DATA" when it does not exist yet).
QString dataFolder(const QString& dossierFolder);
// The server file of a dossier, whether it exists or not.
QString serverFile(const QString& dossierFolder);
// The connection text of a dossier's database: the server file's, else SQLite in DATA. Throws Error Invalid
// when the server file names anything but a PostgreSQL server.
QString connectionOf(const QString& dossierFolder);
// Whether the dossier has a database to open (its SQLite file, or a server file).
bool hasDatabase(const QString& dossierFolder);

// The entries named *.DOS (any letter case) in a folder, in the order the folder listing gives them.
QStringList listDossiers(const QString& folder);
// The folder of a dossier by its name ("DEMO.DOS" or "DEMO"), under the program folder.
QString dossierFolder(const QString& programFolder, const QString& dossier);

// Makes every dossier name of this program folder resolve to its database (data::Dossiers).
void registerDossierResolver(const QString& programFolder);

// A session's hold on a dossier's database: every session that works in it holds it shared, a session that
// works alone holds it exclusively. The hold is a lock of the database's own lock service, so that it is seen
// by every program on the machine (SQLite) or on the server (PostgreSQL), and gone when its holder dies.
class DossierDatabase {
public:
    // Opens the dossier's database and takes the hold. Null when the hold is refused (another session works
    // alone, or works at all when `exclusive`). Throws Error when the database cannot be opened.
    static std::unique_ptr<DossierDatabase> open(const QString& dossierFolder, bool exclusive);
    // As open, on a connection text.
    static std::unique_ptr<DossierDatabase> openTarget(const QString& target, bool exclusive);
    ~DossierDatabase();
    DossierDatabase(const DossierDatabase&) = delete;
    DossierDatabase& operator=(const DossierDatabase&) = delete;

    [[nodiscard]] const std::shared_ptr<data::Database>& database() const { return db_; }
    [[nodiscard]] bool exclusive() const { return exclusive_; }

private:
    DossierDatabase(std::shared_ptr<data::Database> db, bool exclusive);
    std::shared_ptr<data::Database> db_;
    bool exclusive_;
};

} // namespace orv::shell
