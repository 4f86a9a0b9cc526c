// Laying out a program folder and making dossiers from the template.
//
//     <folder>/Meta/Meta.ID                the program's metadata stamp
//     <folder>/BASE.DOS, <folder>/DEMO.DOS  dossiers: DATA (database, stamp), Id, Prog, Reports, Import,
//                                          Export, docs, and the system settings MS_SYS.MEM
//
// The template is a folder of text files (see template/README.md at the top of the sources): one file per
// table, and the settings that differ from their defaults.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orv::data {
class Database;
}

namespace orv::shell {

// Reads the template's table files into the database: every `<table>.txt` of `folder` whose name is a
// table of the dictionary. Throws Error Invalid, naming the file and line, for a field that is not the
// table's or a value that is not of its type.
void loadTableFiles(data::Database& db, const QString& folder);
// Adds the rows of one such file, `<table>.txt`, in one transaction; returns the number of rows. Throws
// Error Invalid as above, for a value longer than its field (naming line and field; nothing of the file
// is loaded), and for a file whose name is not a table of the dictionary.
// The text is UTF-8 where the file is valid UTF-8, else the Windows code page 1252, unless `encoding` says.
enum class FileEncoding { Detect, Utf8, Cp1252 };
qint64 loadTableFile(data::Database& db, const QString& file, FileEncoding encoding = FileEncoding::Detect);

// Makes a dossier folder with its subfolders, its database with every table, the template's rows and
// settings and the program's metadata stamp. `serverTarget` names a PostgreSQL database ("postgres:...")
// to use instead of SQLite in DATA; it is written to the dossier's server file. `extra` names a template
// folder whose files are added (the sample data). Refuses (Error Invalid) a folder that already holds a
// dossier: a dossier is never overwritten.
void createDossier(const QString& dossierFolder, const QString& templateFolder, const QString& programFolder,
                   const QString& serverTarget = {}, const QString& extra = {});

struct SetupResult {
    QStringList created; // dossier names made now
    QStringList kept; // dossier names that existed and were left alone
    bool metadataRenewed = false;
};
// Lays out the program folder: Meta with its stamp (renewed when the program's tables changed), BASE.DOS
// and DEMO.DOS when they do not exist yet.
SetupResult setupProgramFolder(const QString& programFolder, const QString& templateFolder, const QDateTime& now);

// The template folder of the sources this program was built from (the tool's default).
QString defaultTemplateFolder();

} // namespace orv::shell
