// The archive connector: the one gateway of the archive's screens and lists to the document store
// (store.h). It holds a connection string, never a standing connection: each operation connects, runs one
// statement into the rows its caller hands it, and disconnects again. Every value is a parameter.
#pragma once

#include "archive/store.h"

#include <functional>

namespace orv::archive {

// How a criterion's value is matched against an index value.
enum class Match { Contains = 1, StartsWith = 2, EndsWith = 3, Exact = 4 };

// An upper-cased LIKE pattern that finds the text (taken literally) in the given way.
QString matchPattern(const QString& value, Match how);

// One index condition of a keyword search: an index row of the document whose name is `name` (compared in
// lower case with `anyCase`) and whose upper-cased value is like one of the patterns.
struct IndexCondition {
    QString name;
    QStringList patterns;
    bool anyCase = false;
};

// The name under which a document from the store may be written into a folder: the part after the last
// "/" or "\", cleaned of the characters a file name cannot hold; none when nothing, "." or ".." is left.
std::optional<QString> safeDocumentName(const QString& storedName);

class ArchiveConnector {
public:
    // The application's store connection string (the store's own one first); a relative SQLite file lies in
    // `baseFolder`.
    explicit ArchiveConnector(QString connectionString, QString baseFolder = {});
    // Made from the application's settings; none, after the message "Geen digitaal archief connectiestring
    // in de kiv.ini file", when neither connection string is set.
    static std::unique_ptr<ArchiveConnector> create();

    int sqlhandle = 0; // below 1: no connection open
    QString quorvelconnectionstring;

    bool sqlconnect();
    void sqldisconnect();
    // Runs a statement with "?" placeholders; a failure shows "Fout tijdens het verwerken van de gegevens !".
    bool sqlexec(const QString& sql, StoreRows& into, const std::vector<data::SqlValue>& params = {});

    // The documents whose text holds the term (every document for an empty term), of one dossier when a
    // dossier is named: id, filename, datum_creatie and, with content, data.
    bool getfilenames(const QString& term, StoreRows& into, const QString& dossier, bool withContent);
    // The name, data and utctimestamp of every index row of a document, in their order.
    bool getfilenamesindexkeys(const QString& fileId, StoreRows& into);
    // The documents whose index rows meet every condition (each by at least one row) and whose text holds
    // the free term: id, filename, data, extension, datum, fileindexid, utctimestamp, once per "Datum" row,
    // by file name descending.
    bool keysearch(const std::vector<IndexCondition>& conditions, StoreRows& into, const QString& freeTerm);
    // Writes the bytes to the path (replacing a file) and opens it with its program; a failure shows
    // "Problemen tijdens het terug zetten van het document !".
    bool opendoc(const QByteArray& bytes, const QString& path);

    // Opens a written document; the program's shell by default.
    std::function<bool(const QString& path)> openFile;

private:
    bool run(const QString& sql, StoreRows& into, const std::vector<data::SqlValue>& params, bool loud);
    QString target_;
    std::unique_ptr<data::Connection> connection_;
    int handles_ = 0;
};

} // namespace orv::archive
