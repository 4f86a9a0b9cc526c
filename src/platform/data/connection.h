// The seam between the data layer and an SQL engine. Two engines stand behind it: SQLite (one file per
// dossier, several programs on one machine) and PostgreSQL (several workstations). Everything above this
// header behaves the same on both.
#pragma once

#include "platform/base/error.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace orv::data {

enum class Dialect { Sqlite, Postgres };

// A value as the engine sees it. Texts carry numbers and dates in the forms described in docs/storage.md.
using SqlValue = std::variant<std::monostate, qint64, QString, QByteArray>;

class Statement {
public:
    virtual ~Statement() = default;
    // Binds the parameters (one per "?" in the text, in order) and runs the statement from the start.
    virtual void execute(const std::vector<SqlValue>& params) = 0;
    // Runs a write whose rows and count nobody reads. Inside a transaction an engine may hold it back and
    // send it with the next statement or the commit, where its failure then shows: only for a transaction
    // that any failure undoes whole.
    virtual void executeLater(const std::vector<SqlValue>& params)
    {
        execute(params);
        finish();
    }
    // Runs the statement as the last of the open transaction, whose commit() follows it unless it fails: an
    // engine may send the COMMIT in the same exchange, and a failure of either then shows here. Nothing runs
    // between it and the commit, and a rollback in place of the commit undoes nothing any more.
    virtual void executeLast(const std::vector<SqlValue>& params) { execute(params); }
    // Moves to the next result row; false when there is none.
    virtual bool next() = 0;
    [[nodiscard]] virtual int columnCount() const = 0;
    [[nodiscard]] virtual SqlValue column(int i) const = 0;
    // Where the engine gives its columns as text, a column of the row stepped to as the bytes it gave
    // (UTF-8), without making a value of them: a number or a date is then read without a text of its own.
    // Nullopt where the column is NULL or the engine gives it otherwise: column() then tells.
    [[nodiscard]] virtual std::optional<std::string_view> columnText(int) const { return std::nullopt; }
    // The name of a result column as the statement gives it (after execute); empty when there is none.
    [[nodiscard]] virtual QString columnName(int i) const = 0;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    [[nodiscard]] virtual qint64 changes() const = 0;
    // Ends the current run so that locks and cursors are released.
    virtual void finish() = 0;
    // Moves past the rows still to come without handing them over, where the engine can do that without
    // sending them: how many they were. Nullopt where it cannot (the rows are then to be stepped through).
    virtual std::optional<qint64> passRest() { return std::nullopt; }
};

struct ColumnInfo {
    QString name;
    QString sqlType; // as the engine reports it, lower case
};

// Cross-process locks on 64-bit keys, held by this process until released or until it dies.
class LockBackend {
public:
    using Key = std::pair<qint64, bool>; // a key and whether it is held exclusively

    virtual ~LockBackend() = default;
    virtual bool tryLock(qint64 key, bool exclusive) = 0;
    virtual void unlock(qint64 key, bool exclusive) = 0;
    // Takes `outer` shared and then `inner` exclusively, as one step: both are held afterwards, or neither.
    virtual bool tryLockWithin(qint64 outer, qint64 inner)
    {
        if (!tryLock(outer, false))
            return false;
        if (tryLock(inner, true))
            return true;
        unlock(outer, false);
        return false;
    }
    // Lets go of each key once, in order; all are let go when the call returns.
    virtual void unlock(const std::vector<Key>& keys)
    {
        for (const auto& [key, exclusive] : keys)
            unlock(key, exclusive);
    }
};

class Connection {
public:
    virtual ~Connection() = default;

    // What the connection ran, so that a test can bound the work of a key: statements executed (BEGIN,
    // COMMIT and savepoints among them), and durable commits, each a commit that waits for the disk or a
    // write outside a transaction that the engine commits on its own (SQLite; the server's own commits are
    // not told apart).
    struct Activity {
        qint64 statements = 0;
        qint64 durableCommits = 0;
        qint64 prepares = 0; // statements prepared (a text prepared again each time shows here)
        // Exchanges with the server that wait for its answer (PostgreSQL): a statement and the transaction
        // control sent with it are one.
        qint64 roundTrips = 0;
    };
    Activity activity;
    [[nodiscard]] virtual Dialect dialect() const = 0;
    // Statements are prepared once and kept by the caller; the text uses "?" for parameters.
    virtual std::unique_ptr<Statement> prepare(const QString& sql) = 0;
    // A statement for a long result that is walked while other statements run on the connection: the engine
    // hands its rows over a portion at a time instead of all at once. Its `finish` ends the walk.
    virtual std::unique_ptr<Statement> prepareStream(const QString& sql) { return prepare(sql); }
    // Whether such a statement keeps the rows of its run, so that running it again with the same parameters
    // walks them again from the top without running the query.
    [[nodiscard]] virtual bool streamKeepsRows() const { return false; }
    // A statement for a long walk, as prepareStream, whose rows are read ahead of the walk on a thread and a
    // connection of their own. That connection sees what was committed when the run began: there is none while
    // this connection holds a transaction, nor where the engine cannot read so.
    virtual std::unique_ptr<Statement> prepareAhead(const QString& sql)
    {
        static_cast<void>(sql);
        return nullptr;
    }
    virtual void exec(const QString& sql) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    // A transaction of work in progress (see Provisional in database.h): its commit is seen at once by every
    // workstation but not waited for on the disk; the next durable commit makes it durable with its own.
    virtual void beginProvisional() { begin(); }
    virtual void rollback() = 0;
    // Savepoints inside a transaction. Nothing waits for their answer, so an engine may hold them back and
    // send them with the statement that follows; a savepoint released with nothing done under it costs nothing.
    virtual void savepoint(const QString& name) { exec(QStringLiteral("SAVEPOINT ") + name); }
    virtual void releaseSavepoint(const QString& name) { exec(QStringLiteral("RELEASE SAVEPOINT ") + name); }
    // Undoes what was done since the savepoint, and releases it.
    virtual void rollbackToSavepoint(const QString& name)
    {
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(name));
    }

    [[nodiscard]] virtual bool tableExists(const QString& table) = 0;
    [[nodiscard]] virtual std::vector<ColumnInfo> columns(const QString& table) = 0;
    [[nodiscard]] virtual std::vector<QString> indexes(const QString& table) = 0;
    [[nodiscard]] virtual std::vector<QString> tablesInDatabase() = 0;
    // Checks the database file or server for damage; empty when all is well.
    [[nodiscard]] virtual QString integrityCheck() = 0;

    virtual LockBackend& locks() = 0;
    // A readable name for messages: the file or the server and database.
    [[nodiscard]] virtual QString description() const = 0;
};

// With ORV_TRACE_SQL set in the environment, the engines write every statement they run or prepare to
// standard error.
void traceStatement(const char* sql);
void tracePrepare(const char* sql);

// Opens an engine from a connection text: "sqlite:<path>" or "postgres:<libpq conninfo>".
std::unique_ptr<Connection> openConnection(const QString& target);
std::unique_ptr<Connection> openSqlite(const QString& path);
std::unique_ptr<Connection> openPostgres(const QString& conninfo);

} // namespace orv::data
