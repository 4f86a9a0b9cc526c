/*
 * Reads and writes the archive's document store through the data layer, for both PostgreSQL and
 * SQLite. Statements mostly go through runStatement, which copies all rows into a StoreRows, so
 * callers can use them after the statement is closed. StoreRows evens out how the two engines
 * deliver values. Adding and deleting documents each run in a transaction that is rolled back on
 * any exception, which is then passed on to the caller.
 */
#include "archive/store.h"

#include "platform/base/text.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

namespace orv::archive {

int StoreRows::column(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString StoreRows::text(size_t row, const QString& name) const
{
    const int c = column(name);
    // A row past the end, an unknown column and a short row all read as empty, so callers need no
    // check of their own.
    if (c < 0 || row >= rows.size() || c >= static_cast<int>(rows[row].size()))
        return {};
    const data::SqlValue& v = rows[row][static_cast<size_t>(c)];
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* n = std::get_if<qint64>(&v))
        return QString::number(*n);
    if (const auto* b = std::get_if<QByteArray>(&v))
        return QString::fromUtf8(*b);
    // NULL ends here, as does any value that is not text, a whole number or bytes.
    return {};
}

QByteArray StoreRows::bytes(size_t row, const QString& name) const
{
    const int c = column(name);
    if (c < 0 || row >= rows.size() || c >= static_cast<int>(rows[row].size()))
        return {};
    const data::SqlValue& v = rows[row][static_cast<size_t>(c)];
    if (const auto* b = std::get_if<QByteArray>(&v))
        return *b;
    if (const auto* s = std::get_if<QString>(&v)) {
        // PostgreSQL delivers bytea as text in its hexadecimal form.
        if (s->startsWith(QLatin1String("\\x")))
            return QByteArray::fromHex(s->mid(2).toLatin1());
        // Text without the prefix is taken as it stands, in UTF-8.
        return s->toUtf8();
    }
    return {};
}

QString storeTarget(const QString& connectionString, const QString& baseFolder)
{
    const QString cs = connectionString.trimmed();
    if (cs.isEmpty())
        return {};
    // The prefix is matched in any case but written back in lower case; the 9 is its length, colon
    // included.
    if (cs.startsWith(QLatin1String("postgres:"), Qt::CaseInsensitive))
        return QStringLiteral("postgres:") + cs.mid(9);
    QString file = cs.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) ? cs.mid(7).trimmed() : cs;
    // With base folder /srv, "sqlite: data/a.db" becomes sqlite:/srv/data/a.db. Without a base
    // folder a relative name stays relative to the working directory.
    if (QFileInfo(file).isRelative() && !baseFolder.isEmpty())
        file = QDir(baseFolder).filePath(file);
    return QStringLiteral("sqlite:") + QDir::cleanPath(file);
}

qint64 runStatement(data::Connection& connection, const QString& sql, const std::vector<data::SqlValue>& params,
                    StoreRows* into)
{
    auto st = connection.prepare(sql);
    st->execute(params);
    if (into) {
        into->clear();
        // Column names are taken before the first row, so a statement that finds nothing still
        // yields its columns; SqlClient::cursor depends on that.
        const int n = st->columnCount();
        for (int i = 0; i < n; ++i)
            into->columns << st->columnName(i);
        while (st->next()) {
            std::vector<data::SqlValue> row;
            row.reserve(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                row.push_back(st->column(i));
            into->rows.push_back(std::move(row));
        }
    }
    // Read before finish, while the statement still holds its outcome.
    const qint64 changed = st->changes();
    st->finish();
    return changed;
}

void createStoreTables(data::Connection& connection)
{
    // Only the key and the byte column differ per engine; times are text in both, in the form
    // storeTime gives. Every statement says IF NOT EXISTS, so running this on a filled store
    // leaves its tables as they are.
    const bool pg = connection.dialect() == data::Dialect::Postgres;
    const QString key = pg ? QStringLiteral("id BIGSERIAL PRIMARY KEY") : QStringLiteral("id INTEGER PRIMARY KEY");
    const QString bytes = pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    connection.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"file\" (%1, name TEXT, data %2, extension TEXT, "
                                   "text TEXT, utccreated TEXT, utctimestamp TEXT)")
                        .arg(key, bytes));
    // No foreign key ties fileid to the document, so the database does not remove index rows by
    // itself; deleteDocumentsNamed does it.
    connection.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS fileindex (%1, fileid BIGINT NOT NULL, name TEXT, "
                                   "data TEXT, sequence INTEGER, utctimestamp TEXT)")
                        .arg(key));
    connection.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS fileindex_fileid ON fileindex (fileid)"));
    connection.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS fileindex_name ON fileindex (name)"));
}

QString likeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The escape character is escaped as well, otherwise a backslash in the text would change
        // the meaning of what follows it: 50%_a becomes 50\%\_a.
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

QString storeTime(const QDateTime& moment)
{
    return moment.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

qint64 storeDocument(data::Connection& connection, const StoredDocument& document, const QDateTime& now)
{
    // One stamp serves the document and all its index rows, so they carry exactly the same time.
    const QString stamp = storeTime(now);
    connection.begin();
    try {
        StoreRows id;
        runStatement(connection,
                     QStringLiteral("INSERT INTO \"file\" (name, data, extension, text, utccreated, utctimestamp) "
                                    "VALUES (?, ?, ?, ?, ?, ?) RETURNING id"),
                     {document.name, document.data, document.extension, document.text, stamp, stamp}, &id);
        // The index rows need this id, so the document has to be inserted first.
        const qint64 fileId = id.text(0, QStringLiteral("id")).toLongLong();
        auto st = connection.prepare(QStringLiteral(
            "INSERT INTO fileindex (fileid, name, data, sequence, utctimestamp) VALUES (?, ?, ?, ?, ?)"));
        qint64 sequence = 0;
        for (const auto& [name, value] : document.index) {
            // The statement is prepared once and run per value; the sequence starts at 1 and keeps
            // the order of document.index.
            st->execute({fileId, name, value, ++sequence, stamp});
            st->finish();
        }
        connection.commit();
        return fileId;
    } catch (...) {
        connection.rollback();
        throw;
    }
}

int deleteDocumentsNamed(data::Connection& connection, const QString& fileName)
{
    StoreRows ids;
    // Both sides are trimmed, so stored names padded with blanks are found too. Several documents
    // may share a name, and all of them go.
    runStatement(connection, QStringLiteral("SELECT id FROM \"file\" WHERE trim(name) = ?"), {text::trim(fileName)},
                 &ids);
    if (ids.empty())
        return 0;
    connection.begin();
    try {
        for (size_t i = 0; i < ids.size(); ++i) {
            const qint64 id = ids.text(i, QStringLiteral("id")).toLongLong();
            // Index rows go before their document, and one transaction covers all the ids: a
            // failure on the third document brings back the first two.
            runStatement(connection, QStringLiteral("DELETE FROM fileindex WHERE fileid = ?"), {id}, nullptr);
            runStatement(connection, QStringLiteral("DELETE FROM \"file\" WHERE id = ?"), {id}, nullptr);
        }
        connection.commit();
    } catch (...) {
        connection.rollback();
        throw;
    }
    return static_cast<int>(ids.size());
}

} // namespace orv::archive
