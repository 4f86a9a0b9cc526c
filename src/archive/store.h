// The document store of the digital archive: a SQL database of its own beside the dossiers (PostgreSQL
// when the firm has a server, a SQLite file otherwise) with two tables. "file" holds one row per stored
// document (its name, bytes, type, extracted text and times); fileindex holds the document's index values
// by name ("indexkey", "Maatschappij", "Document type", "Document", "Klant" or "Leverancier", "Datum",
// "derde"). Statements reach it through the data layer's connection, every value a parameter.
#pragma once

#include "platform/data/connection.h"

#include <QDateTime>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace orv::archive {

// The rows of one store statement, with its column names.
struct StoreRows {
    QStringList columns;
    std::vector<std::vector<data::SqlValue>> rows;

    [[nodiscard]] size_t size() const { return rows.size(); }
    [[nodiscard]] bool empty() const { return rows.empty(); }
    // The column's position (names compared in any case); -1 when there is none.
    [[nodiscard]] int column(const QString& name) const;
    // A value as text: keys come as texts of digits, a missing column or NULL as the empty text.
    [[nodiscard]] QString text(size_t row, const QString& column) const;
    // A byte column's bytes, as each engine delivers them.
    [[nodiscard]] QByteArray bytes(size_t row, const QString& column) const;
    void clear()
    {
        columns.clear();
        rows.clear();
    }
};

// The data layer's connection text of a store connection string: "postgres:<conninfo>" stays as it is;
// "sqlite:<file>" or a bare file name is a SQLite file, a relative one lying in `baseFolder`.
QString storeTarget(const QString& connectionString, const QString& baseFolder);

// Runs one statement on an open connection into `into` (when given); returns the rows changed.
qint64 runStatement(data::Connection& connection, const QString& sql, const std::vector<data::SqlValue>& params,
                    StoreRows* into);

// Makes the two tables and their index when they are missing.
void createStoreTables(data::Connection& connection);

// A text as a LIKE pattern that matches only itself: "\", "%" and "_" escaped by "\" (statements say
// ESCAPE '\').
QString likeText(const QString& text);

// A moment as the store keeps it: UTC, "yyyy-MM-dd HH:mm:ss.zzz", so that the text orders as the time.
QString storeTime(const QDateTime& moment);

// One document to be stored: its file name, bytes, extension, text and index values in their order.
struct StoredDocument {
    QString name;
    QByteArray data;
    QString extension;
    QString text;
    std::vector<std::pair<QString, QString>> index;
};

// Adds the document and its index rows in one transaction; returns its id.
qint64 storeDocument(data::Connection& connection, const StoredDocument& document, const QDateTime& now);

// Deletes the documents whose trimmed name equals the file name, with their index rows; returns how many
// documents went.
int deleteDocumentsNamed(data::Connection& connection, const QString& fileName);

} // namespace orv::archive
