// The PostgreSQL engine: one server for the workstations of a firm. Statements are prepared on the server
// with text parameters and text results; the storage codec reads numbers, dates and bytea from their text.
//
// BEGIN and the savepoints made or released inside a transaction wait for the next statement and go to the
// server with it, as one pipeline: a write with its savepoints is one round trip, and a transaction or a
// savepoint with nothing done in it costs none. A write that nobody reads the answer of, in a transaction
// that any failure undoes whole, waits likewise and goes with the next statement or the commit.
//
// A lost connection: outside a transaction the next call connects again once and prepares the statements
// again. Inside one, the server has already rolled the work back, so every call up to the rollback fails
// with Unavailable: nothing is silently continued on a fresh session.
#include "platform/base/text.h"
#include "platform/data/connection.h"
#include "platform/data/postgres/libpq.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace orv::data {
namespace {

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// Host, port and database of a connection, for messages. The password never appears.
QString describe(PGconn* conn)
{
    auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
    QString host = text(PQhost(conn));
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')))
        host = QStringLiteral("localhost");
    const QString port = text(PQport(conn));
    return QStringLiteral("%1:%2/%3").arg(host, port.isEmpty() ? QStringLiteral("5432") : port, text(PQdb(conn)));
}

ErrorKind kindOf(const QByteArray& state)
{
    if (state == "23505")
        return ErrorKind::DuplicateKey;
    if (state.startsWith("23"))
        return ErrorKind::RuleRefused;
    if (state == "40001" || state == "40P01")
        return ErrorKind::Conflict;
    if (state == "55P03")
        return ErrorKind::Locked;
    // A full disk, a file fault, or a right the role does not have.
    if (state == "53100" || state.startsWith("58") || state == "42501")
        return ErrorKind::Io;
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03" || state == "53300")
        return ErrorKind::Unavailable;
    if (state == "57014")
        return ErrorKind::Cancelled;
    if (state == "22003")
        return ErrorKind::Overflow;
    if (state == "22012")
        return ErrorKind::DivideByZero;
    if (state.startsWith("22"))
        return ErrorKind::Invalid;
    if (state == "XX001" || state == "XX002")
        return ErrorKind::Corrupt;
    return ErrorKind::Internal;
}

// "?" becomes $1..$n; quoted texts, quoted names and comments are copied as they stand.
QString numberPlaceholders(const QString& sql, int& count)
{
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // In E'...' a backslash escapes the next character.
            const bool escapes = c == QLatin1Char('\'') && i > 0 && sql[i - 1].toLower() == QLatin1Char('e')
                && (i == 1 || !(sql[i - 2].isLetterOrNumber() || sql[i - 2] == QLatin1Char('_')));
            out += c;
            ++i;
            while (i < n) {
                const QChar d = sql[i];
                out += d;
                ++i;
                if (escapes && d == QLatin1Char('\\') && i < n) {
                    out += sql[i++];
                } else if (d == c) {
                    if (i < n && sql[i] == c) // a doubled quote stays inside
                        out += sql[i++];
                    else
                        break;
                }
            }
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('?'))
            out += QLatin1Char('$') + QString::number(++count);
        else
            out += c;
        ++i;
    }
    return out;
}

// The SQL function that upper-cases exactly as orv::text::upper: one translate() over every character
// that function changes, so both sides agree by construction and no server locale takes part.
QString upperFunctionSql()
{
    QString from, to;
    for (char32_t u = 1; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const QString c(QChar(static_cast<char16_t>(u)));
        const QString up = text::upper(c);
        if (up != c) {
            from += c;
            to += up;
        }
    }
    return QStringLiteral("CREATE FUNCTION orv_upper(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE "
                          "AS $orv$SELECT translate($1, '%1', '%2')$orv$")
        .arg(from, to);
}

// Parameters as libpq takes them: texts, and bytea in its binary form.
struct Bound {
    explicit Bound(const std::vector<SqlValue>& params)
        : texts(params.size()), nulls(params.size(), false), formats(params.size(), 0)
    {
        for (size_t i = 0; i < params.size(); ++i) {
            const SqlValue& p = params[i];
            if (const auto* n = std::get_if<qint64>(&p))
                texts[i] = QByteArray::number(*n);
            else if (const auto* t = std::get_if<QString>(&p))
                texts[i] = t->toUtf8();
            else if (const auto* b = std::get_if<QByteArray>(&p)) {
                texts[i] = *b; // the bytes themselves
                formats[i] = 1;
            } else
                nulls[i] = true;
        }
    }
    [[nodiscard]] int count() const { return static_cast<int>(texts.size()); }
    // Point into the texts: good while this stands unchanged.
    [[nodiscard]] std::vector<const char*> values() const
    {
        std::vector<const char*> out(texts.size(), nullptr);
        for (size_t i = 0; i < texts.size(); ++i)
            if (!nulls[i])
                out[i] = texts[i].constData();
        return out;
    }
    [[nodiscard]] std::vector<int> lengths() const
    {
        std::vector<int> out(texts.size(), 0);
        for (size_t i = 0; i < texts.size(); ++i)
            out[i] = static_cast<int>(texts[i].size());
        return out;
    }
    // Sends the prepared statement with these parameters.
    int send(PGconn* conn, const QByteArray& name) const
    {
        const auto v = values();
        const auto l = lengths();
        return PQsendQueryPrepared(conn, name.constData(), count(), v.data(), l.data(), formats.data(), 0);
    }
    PGresult* exec(PGconn* conn, const QByteArray& name) const
    {
        const auto v = values();
        const auto l = lengths();
        return PQexecPrepared(conn, name.constData(), count(), v.data(), l.data(), formats.data(), 0);
    }

    std::vector<QByteArray> texts;
    std::vector<bool> nulls;
    std::vector<int> formats;
};

// Opens a connection and sets it up for this program; throws Unavailable when the server cannot be had.
PGconn* connectTo(const QString& conninfo)
{
    // Our defaults first; whatever the connection text names overrides them.
    const QByteArray info = conninfo.toUtf8();
    const char* keys[] = {"connect_timeout",     "application_name", "keepalives", "keepalives_idle",
                          "keepalives_interval", "keepalives_count", "dbname",     nullptr};
    const char* values[] = {"10", "orvanda", "1", "30", "10", "3", info.constData(), nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (!conn)
        throw Error(ErrorKind::Unavailable, "De databaseserver is niet bereikbaar: geen geheugen");
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString where = describe(conn);
        const QString why = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        // The server answered and refused this login or its right to the database: no access, not down.
        static const QStringList refusals {QStringLiteral("permission denied"), QStringLiteral("authentication failed"),
                                           QStringLiteral("no pg_hba.conf entry"), QStringLiteral("password")};
        for (const QString& r : refusals)
            if (why.contains(r, Qt::CaseInsensitive))
                throw Error(ErrorKind::Io,
                            QStringLiteral("De databaseserver %1 weigert de toegang: %2").arg(where, why));
        throw Error(ErrorKind::Unavailable,
                    QStringLiteral("De databaseserver %1 is niet bereikbaar: %2").arg(where, why));
    }
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr); // notices are not errors
    PQsetClientEncoding(conn, "UTF8");
    Result r(PQexec(conn,
                    "SET standard_conforming_strings = on; SET client_encoding = 'UTF8'; "
                    "SET datestyle = 'ISO, YMD'; SET lock_timeout = '15s'; SET client_min_messages = warning"));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        const QString where = describe(conn);
        const QString why = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw Error(ErrorKind::Unavailable,
                    QStringLiteral("De databaseserver %1 weigert de instellingen: %2").arg(where, why));
    }
    return conn;
}

// A connection counts as alive when nothing says it is gone. Reading what waits on the socket (twice: the
// first read can return the server's last message, the second then sees the end) notices a session that
// the server ended meanwhile, before a statement is sent into it.
bool alive(PGconn* conn)
{
    if (!conn || PQstatus(conn) != CONNECTION_OK)
        return false;
    PQconsumeInput(conn);
    PQconsumeInput(conn);
    return PQstatus(conn) == CONNECTION_OK;
}

// Advisory locks on a connection of their own that is never inside a transaction: a lock lives as long as
// this process holds it, and the server lets go of it when the process, and so the connection, dies. Each
// call waits for the server's answer, so a lock let go is free for the others when the call returns.
class AdvisoryLocks final : public LockBackend {
public:
    AdvisoryLocks(QString conninfo, Connection::Activity& activity)
        : conninfo_(std::move(conninfo)), activity_(activity)
    { }
    ~AdvisoryLocks() override
    {
        if (conn_)
            PQfinish(conn_);
    }

    bool tryLock(qint64 key, bool exclusive) override
    {
        ensure();
        if (!call(exclusive ? "SELECT pg_try_advisory_lock($1::bigint)"
                            : "SELECT pg_try_advisory_lock_shared($1::bigint)",
                  {key})
                 .startsWith('t'))
            return false;
        ++held_[{key, exclusive}];
        return true;
    }

    // One statement: the share, then the key; the share goes again when the key is not to be had.
    bool tryLockWithin(qint64 outer, qint64 inner) override
    {
        ensure();
        const QByteArray got = call("SELECT CASE WHEN NOT pg_try_advisory_lock_shared($1::bigint) THEN 0 "
                                    "WHEN pg_try_advisory_lock($2::bigint) THEN 2 "
                                    "WHEN pg_advisory_unlock_shared($1::bigint) THEN 1 ELSE 1 END",
                                    {outer, inner});
        if (got != "2")
            return false;
        ++held_[{outer, false}];
        ++held_[{inner, true}];
        return true;
    }

    void unlock(qint64 key, bool exclusive) override { unlock(std::vector<Key> {{key, exclusive}}); }

    void unlock(const std::vector<Key>& keys) override
    {
        QByteArray sql;
        std::vector<qint64> params;
        for (const Key& k : keys) {
            auto it = held_.find(k);
            if (it == held_.end())
                continue;
            if (--it->second <= 0)
                held_.erase(it);
            params.push_back(k.first);
            sql += (sql.isEmpty() ? "SELECT " : ", ")
                + QByteArray(k.second ? "pg_advisory_unlock($" : "pg_advisory_unlock_shared($")
                + QByteArray::number(params.size()) + "::bigint)";
        }
        // A connection that is gone holds nothing any more.
        if (params.empty() || !alive(conn_))
            return;
        try {
            call(sql.constData(), params);
        } catch (const Error&) { // the locks went with the connection
        }
    }

private:
    void ensure()
    {
        if (alive(conn_))
            return;
        if (conn_) {
            PQfinish(conn_);
            conn_ = nullptr;
        }
        conn_ = connectTo(conninfo_);
        if (held_.empty())
            return;
        // The server dropped our locks with the old connection: take them again, or say that they are lost.
        QStringList lost;
        for (auto it = held_.begin(); it != held_.end();) {
            const auto [key, exclusive] = it->first;
            bool ok = true;
            for (int i = 0; i < it->second && ok; ++i)
                ok = call(exclusive ? "SELECT pg_try_advisory_lock($1::bigint)"
                                    : "SELECT pg_try_advisory_lock_shared($1::bigint)",
                          {key})
                         .startsWith('t');
            if (ok) {
                ++it;
            } else {
                lost << QString::number(key);
                it = held_.erase(it);
            }
        }
        if (!lost.isEmpty())
            throw Error(
                ErrorKind::Unavailable,
                QStringLiteral("De verbinding voor de vergrendelingen met %1 werd verbroken; intussen heeft een "
                               "ander %2 vergrendeling(en) overgenomen")
                    .arg(describe(conn_))
                    .arg(lost.size()));
    }

    // Runs a statement of key parameters and gives the text of its first column.
    QByteArray call(const char* sql, const std::vector<qint64>& keys)
    {
        std::vector<QByteArray> texts;
        std::vector<const char*> values;
        texts.reserve(keys.size());
        for (qint64 k : keys)
            values.push_back(texts.emplace_back(QByteArray::number(k)).constData());
        traceStatement(sql);
        ++activity_.roundTrips;
        Result r(PQexecParams(conn_, sql, static_cast<int>(keys.size()), nullptr, values.data(), nullptr, nullptr, 0));
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
            const QByteArray state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
            const bool gone = PQstatus(conn_) != CONNECTION_OK;
            throw Error(gone ? ErrorKind::Unavailable : kindOf(state),
                        QStringLiteral("Vergrendeling op %1 mislukt: %2")
                            .arg(describe(conn_), QString::fromUtf8(PQerrorMessage(conn_)).trimmed()));
        }
        return PQntuples(r.get()) == 1 ? QByteArray(PQgetvalue(r.get(), 0, 0)) : QByteArray();
    }

    QString conninfo_;
    Connection::Activity& activity_;
    PGconn* conn_ = nullptr;
    std::map<Key, int> held_;
};

class PostgresConnection;

// A cell of a result as the server's bytes; none outside the result or where it is NULL.
std::optional<std::string_view> cellText(const PGresult* r, int row, int i)
{
    if (!r || row < 0 || row >= PQntuples(r) || i < 0 || i >= PQnfields(r) || PQgetisnull(r, row, i))
        return std::nullopt;
    return std::string_view(PQgetvalue(r, row, i), static_cast<size_t>(PQgetlength(r, row, i)));
}

// A cell of a result in its text form; none outside the result or where it is NULL.
SqlValue cell(const PGresult* r, int row, int i)
{
    const auto text = cellText(r, row, i);
    if (!text)
        return std::monostate {};
    return QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
}

QString nameOfColumn(const PGresult* r, int i)
{
    if (!r || i < 0 || i >= PQnfields(r))
        return {};
    return QString::fromUtf8(PQfname(r, i));
}

class PostgresStatement final : public Statement {
public:
    PostgresStatement(PostgresConnection& conn, QByteArray sql, int params, QByteArray name)
        : conn_(&conn), sql_(std::move(sql)), params_(params), name_(std::move(name))
    { }
    ~PostgresStatement() override;

    void execute(const std::vector<SqlValue>& params) override;
    void executeLater(const std::vector<SqlValue>& params) override;
    void executeLast(const std::vector<SqlValue>& params) override;
    bool next() override
    {
        if (!result_ || row_ + 1 >= PQntuples(result_.get())) {
            row_ = result_ ? PQntuples(result_.get()) : 0;
            return false;
        }
        ++row_;
        return true;
    }
    [[nodiscard]] int columnCount() const override;
    [[nodiscard]] SqlValue column(int i) const override { return cell(result_.get(), row_, i); }
    [[nodiscard]] std::optional<std::string_view> columnText(int i) const override
    {
        return cellText(result_.get(), row_, i);
    }
    [[nodiscard]] QString columnName(int i) const override { return nameOfColumn(result_.get(), i); }
    [[nodiscard]] qint64 changes() const override { return changes_; }
    void finish() override
    {
        result_.reset();
        row_ = -1;
    }

private:
    friend class PostgresConnection;
    PostgresConnection* conn_;
    QByteArray sql_;
    int params_;
    QByteArray name_;
    int generation_ = -1; // the connection on which it is prepared
    int runs_ = 0; // the runs since it was prepared
    Result result_;
    int row_ = -1;
    qint64 changes_ = 0;
    mutable int columns_ = -1;
};

// A long result read through a cursor of the server's, a portion at a time: the connection stays free for
// other statements between portions. The cursor is held (WITH HOLD), so it outlives the transaction it was
// opened in, and the server keeps its rows: run again with the same parameters, the walk goes back to the
// first of them instead of running the query again. `finish` closes it.
class PostgresStream final : public Statement {
public:
    PostgresStream(PostgresConnection& conn, QByteArray sql, int params, QByteArray name)
        : conn_(&conn), sql_(std::move(sql)), params_(params), name_(std::move(name))
    { }
    ~PostgresStream() override;

    void execute(const std::vector<SqlValue>& params) override;
    bool next() override;
    [[nodiscard]] int columnCount() const override { return result_ ? PQnfields(result_.get()) : 0; }
    [[nodiscard]] SqlValue column(int i) const override { return cell(result_.get(), row_, i); }
    [[nodiscard]] std::optional<std::string_view> columnText(int i) const override
    {
        return cellText(result_.get(), row_, i);
    }
    [[nodiscard]] QString columnName(int i) const override { return nameOfColumn(result_.get(), i); }
    [[nodiscard]] qint64 changes() const override { return 0; }
    void finish() override;
    std::optional<qint64> passRest() override;

    // The answer to the fetch sent ahead, read by the connection before anything else goes to the server:
    // its `settle` hands it over.
    void received(Result r);

private:
    // The cursor declared is still on the server.
    [[nodiscard]] bool held() const;
    [[nodiscard]] QByteArray fetchText() const
    {
        return "FETCH FORWARD " + QByteArray::number(portion) + " FROM " + name_;
    }
    // The portion read ahead, or the fetch still on its way, let go of: the walk starts anew or ends.
    void dropAhead();

    static constexpr int portion = 1000; // rows a fetch brings
    PostgresConnection* conn_;
    QByteArray sql_;
    int params_;
    QByteArray name_;
    bool open_ = false; // the server holds the cursor
    bool last_ = false; // the portion in hand is the last
    // Where the cursor was declared: its session, its transaction (0 outside one), and the undoings on the
    // connection until then. A new session, or the undoing of that transaction, takes the cursor away.
    int session_ = -1;
    qint64 transaction_ = 0;
    size_t undoneBefore_ = 0;
    std::vector<SqlValue> opened_; // those the cursor was opened with
    Result result_;
    int row_ = -1;
    // The next portion, fetched while the rows of this one are used, once the connection has read it.
    Result ahead_;
};

class PostgresConnection final : public Connection {
    // A command held back, or a write with its parameters.
    struct Deferred {
        QByteArray text; // the command, or the SQL of the prepared statement
        QByteArray name; // the prepared statement's name; empty for a command
        Bound bound {{}};
    };

public:
    explicit PostgresConnection(const QString& conninfo) : conninfo_(conninfo)
    {
        conn_ = connectTo(conninfo_);
        description_ = describe(conn_);
        try {
            ensureUpper();
        } catch (...) {
            PQfinish(conn_);
            conn_ = nullptr;
            throw;
        }
        locks_ = std::make_unique<AdvisoryLocks>(conninfo_, activity);
    }

    ~PostgresConnection() override
    {
        ahead_ = nullptr;
        tableExists_.reset();
        locks_.reset();
        if (conn_)
            PQfinish(conn_);
    }

    [[nodiscard]] Dialect dialect() const override { return Dialect::Postgres; }

    std::unique_ptr<Statement> prepare(const QString& sql) override
    {
        int count = 0;
        QByteArray text = numberPlaceholders(sql, count).toUtf8();
        auto st = std::make_unique<PostgresStatement>(*this, std::move(text), count,
                                                      QByteArray("orv_") + QByteArray::number(++nextName_));
        ready();
        prepareOn(*st, sql);
        return st;
    }

    // The server holds the rows of a run as a cursor, which a new run with the same parameters walks again.
    [[nodiscard]] bool streamKeepsRows() const override { return true; }

    std::unique_ptr<Statement> prepareStream(const QString& sql) override
    {
        int count = 0;
        QByteArray text = numberPlaceholders(sql, count).toUtf8();
        return std::make_unique<PostgresStream>(*this, std::move(text), count, streamName());
    }
    // A name no server cursor of this connection has had.
    QByteArray streamName() { return QByteArray("orv_stream_") + QByteArray::number(++nextName_); }

    // Runs a text that cannot be prepared (a cursor's declaration, a fetch) with its parameters, behind what
    // was held back for the transaction.
    Result runText(const QByteArray& text, const std::vector<SqlValue>& params)
    {
        afterCommittedBehind();
        ++activity.statements;
        ready();
        if (writesDeferred())
            sendDeferred();
        const Bound bound(params);
        const auto values = bound.values();
        const auto lengths = bound.lengths();
        const auto send = [&] {
            return PQsendQueryParams(conn_, text.constData(), bound.count(), nullptr, values.data(), lengths.data(),
                                     bound.formats.data(), 0);
        };
        traceStatement(text.constData());
        ++activity.roundTrips;
        const std::vector<Deferred> before = takeDeferred();
        Result r;
        size_t failedAt = 0;
        if (before.empty())
            r.reset(PQexecParams(conn_, text.constData(), bound.count(), nullptr, values.data(), lengths.data(),
                                 bound.formats.data(), 0));
        else
            r = pipelined(before, send, &failedAt);
        check(r.get(), QString::fromUtf8(failedAt < before.size() ? before[failedAt].text : text));
        return r;
    }
    [[nodiscard]] bool usable() const { return alive(conn_); }

    // Sends a stream's next fetch without waiting for it, so that the server makes that portion while the
    // rows in hand are used. Only when nothing waits to be sent and no transaction is open: the fetch then
    // stands where the walk would have sent it, and its failure touches nothing else. One at a time.
    void sendAhead(PostgresStream& stream, const QByteArray& text)
    {
        if (ahead_ || inTransaction_ || lost_ || !deferred_.empty() || !alive(conn_))
            return;
        traceStatement(text.constData());
        if (PQsendQueryParams(conn_, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 1)
            return;
        ++activity.statements;
        ++activity.roundTrips;
        ahead_ = &stream;
    }

    // Reads the answer to a fetch sent ahead, for its stream: the server answers in order, so nothing else
    // can be sent before it is read.
    void settle()
    {
        PostgresStream* stream = std::exchange(ahead_, nullptr);
        if (!stream)
            return;
        Result first;
        while (PGresult* r = PQgetResult(conn_)) {
            if (!first)
                first.reset(r);
            else
                PQclear(r);
        }
        stream->received(std::move(first));
    }
    // Connects again where the session was lost outside a transaction, as the next statement would.
    void reconnectIfLost() { ready(); }
    // A server cursor goes with its session, and a cursor declared in a transaction with the undoing of it
    // (or of a part of it).
    [[nodiscard]] int session() const { return generation_; }
    [[nodiscard]] qint64 transaction() const { return inTransaction_ ? transaction_ : 0; }
    [[nodiscard]] size_t undoings() const { return undone_.size(); }
    [[nodiscard]] bool undoneSince(qint64 transaction, size_t undoings) const
    {
        return std::find(undone_.begin() + static_cast<std::ptrdiff_t>(undoings), undone_.end(), transaction)
            != undone_.end();
    }

    void exec(const QString& sql) override
    {
        afterCommittedBehind();
        existing_.clear();
        ++activity.statements;
        ready();
        if (writesDeferred())
            sendDeferred();
        // The transaction control held back goes in front, in the same text: the server runs it in order and
        // stops at the first failure.
        QByteArray text;
        for (const Deferred& c : takeDeferred())
            text += c.text + "; ";
        const QByteArray own = sql.toUtf8();
        traceStatement(own.constData());
        text += own;
        ++activity.roundTrips;
        Result r(PQexec(conn_, text.constData()));
        check(r.get(), sql);
    }

    void begin() override
    {
        ready();
        deferred_.clear();
        deferred_.push_back({kBegin});
        inTransaction_ = true;
        ++transaction_;
        provisional_ = false;
        failure_.reset();
        committedBehind_ = false;
    }

    // The server commits it without waiting for its log to reach the disk; it travels with the BEGIN.
    void beginProvisional() override
    {
        begin();
        deferred_.push_back({kRelaxed});
        provisional_ = true;
    }

    void savepoint(const QString& name) override
    {
        if (!inTransaction_) {
            Connection::savepoint(name); // the server says what is wrong
            return;
        }
        deferred_.push_back({"SAVEPOINT " + name.toUtf8()});
    }

    void releaseSavepoint(const QString& name) override
    {
        if (cancelSavepoint(name))
            return;
        if (!inTransaction_) {
            Connection::releaseSavepoint(name);
            return;
        }
        deferred_.push_back({"RELEASE SAVEPOINT " + name.toUtf8()});
    }

    void rollbackToSavepoint(const QString& name) override
    {
        // What is held back since the savepoint is undone with it, unsent.
        const QByteArray made = "SAVEPOINT " + name.toUtf8();
        const auto at = std::find_if(deferred_.begin(), deferred_.end(),
                                     [&](const Deferred& d) { return d.name.isEmpty() && d.text == made; });
        if (at != deferred_.end()) {
            deferred_.erase(at, deferred_.end());
            return;
        }
        std::erase_if(deferred_, [](const Deferred& d) { return !d.name.isEmpty(); });
        undone_.push_back(transaction_);
        Connection::rollbackToSavepoint(name);
    }

    void commit() override
    {
        if (std::exchange(committedBehind_, false))
            return; // it went with the transaction's last statement
        const bool writes = writesDeferred();
        if (beginDeferred() && !lost_ && !writes) {
            // Nothing was sent in this transaction: there is nothing to commit.
            endDeferred();
            return;
        }
        // Savepoints made or released just before the commit change nothing; writes held back go with it.
        if (!writes)
            deferred_.clear();
        ready();
        if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
            // An earlier statement failed and the server threw the transaction away; COMMIT would only
            // report ROLLBACK. Say so with the error that started it.
            const Error cause = failure_.value_or(Error(ErrorKind::Internal, "onbekende fout"));
            undone_.push_back(transaction_);
            endTransaction("ROLLBACK");
            throw Error(cause.kind(), QStringLiteral("De wijziging is niet bewaard: %1").arg(cause.message()));
        }
        ++activity.roundTrips;
        Result r;
        if (writes) {
            const std::vector<Deferred> before = takeDeferred();
            size_t failedAt = 0;
            r = pipelined(
                before, [&] { return PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0); },
                &failedAt);
            if (failedAt < before.size()) {
                // A write held back failed, and the server skipped the commit: the rollback follows.
                undone_.push_back(transaction_);
                try {
                    check(r.get(), QString::fromUtf8(before[failedAt].text));
                } catch (const Error& e) {
                    throw Error(e.kind(), QStringLiteral("De wijziging is niet bewaard: %1").arg(e.message()));
                }
            }
        } else {
            r.reset(PQexec(conn_, "COMMIT"));
        }
        committed(r.get());
    }

    // The transaction ended by the answer to its COMMIT: what failed said so, and the transaction undone.
    void committed(PGresult* r)
    {
        traceStatement("COMMIT");
        ++activity.statements;
        if (!provisional_)
            ++activity.durableCommits;
        const bool rolledBack = PQresultStatus(r) == PGRES_COMMAND_OK && qstrcmp(PQcmdStatus(r), "ROLLBACK") == 0;
        if (PQresultStatus(r) != PGRES_COMMAND_OK || rolledBack) {
            undone_.push_back(transaction_);
            const bool gone = PQstatus(conn_) != CONNECTION_OK;
            inTransaction_ = PQtransactionStatus(conn_) != PQTRANS_IDLE && !gone;
            if (gone) {
                inTransaction_ = false;
                QString why = r ? errorText(r) : QString();
                if (why.isEmpty())
                    why = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
                throw Error(ErrorKind::Unavailable,
                            QStringLiteral("De verbinding met de databaseserver %1 werd verbroken bij het bewaren: %2")
                                .arg(description_, why));
            }
            if (rolledBack)
                throw Error(ErrorKind::Internal, "De wijziging is niet bewaard: de server heeft ze teruggedraaid");
            check(r, QStringLiteral("COMMIT"));
        }
        inTransaction_ = false;
        failure_.reset();
        flushReleased();
    }

    void rollback() override
    {
        if (std::exchange(committedBehind_, false))
            return; // the transaction was committed with its last statement; the caller chose to go no further
        undone_.push_back(transaction_);
        existing_.clear(); // a table made in the transaction goes with it
        if (lost_) {
            // The server rolled back when the connection went; the next call connects again.
            lost_ = false;
            endDeferred();
            return;
        }
        if (beginDeferred()) {
            endDeferred(); // nothing was sent: nothing to undo
            return;
        }
        endDeferred();
        if (!alive(conn_) || PQtransactionStatus(conn_) == PQTRANS_IDLE)
            return;
        endTransaction("ROLLBACK");
    }

    bool tableExists(const QString& table) override
    {
        // Asked while documents are written: prepared once, and a table found is known from then on. The
        // program drops only a table it has just made anew under another name, and it changes a structure
        // through exec(), which forgets what is known.
        const QString name = table.toLower();
        if (existing_.contains(name))
            return true;
        if (!tableExists_)
            tableExists_ = prepare(
                QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') AND c.relname = ?"));
        tableExists_->execute({name});
        const bool found = tableExists_->next();
        tableExists_->finish();
        if (found)
            existing_.insert(name);
        return found;
    }

    std::vector<ColumnInfo> columns(const QString& table) override
    {
        std::vector<ColumnInfo> out;
        auto st = prepare(QStringLiteral(
            "SELECT a.attname, lower(format_type(a.atttypid, a.atttypmod)) FROM pg_attribute a "
            "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relname = ? AND a.attnum > 0 AND NOT a.attisdropped "
            "ORDER BY a.attnum"));
        st->execute({table.toLower()});
        while (st->next())
            out.push_back({std::get<QString>(st->column(0)), std::get<QString>(st->column(1))});
        return out;
    }

    // The indexes that the program made; those behind a primary key or a unique constraint are the table's own.
    std::vector<QString> indexes(const QString& table) override
    {
        std::vector<QString> out;
        auto st = prepare(QStringLiteral(
            "SELECT ci.relname FROM pg_index i JOIN pg_class ct ON ct.oid = i.indrelid "
            "JOIN pg_class ci ON ci.oid = i.indexrelid JOIN pg_namespace n ON n.oid = ct.relnamespace "
            "WHERE n.nspname = current_schema() AND ct.relname = ? "
            "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid) ORDER BY ci.relname"));
        st->execute({table.toLower()});
        while (st->next())
            out.push_back(std::get<QString>(st->column(0)));
        return out;
    }

    std::vector<QString> tablesInDatabase() override
    {
        std::vector<QString> out;
        auto st = prepare(
            QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') ORDER BY c.relname"));
        st->execute({});
        while (st->next())
            out.push_back(std::get<QString>(st->column(0)));
        return out;
    }

    // The server keeps its own files sound; this checks what the program can see cheaply: the server
    // answers, every table of the schema can be read through to its last row (a damaged page shows), and
    // orv_upper still upper-cases as the program does (indexes on it would otherwise be searched wrongly).
    QString integrityCheck() override
    {
        QStringList problems;
        auto attempt = [&](const QString& sql, const std::function<void(Statement&)>& look = {}) {
            try {
                auto st = prepare(sql);
                st->execute({});
                if (look)
                    look(*st);
            } catch (const Error& e) {
                problems << e.message();
            }
        };
        attempt(QStringLiteral("SELECT 1"));
        if (!problems.isEmpty())
            return problems.join(QLatin1Char('\n'));
        const QString sample = QStringLiteral("abc xyz àéîõü ÿ šœž ß µ 123");
        QString quoted = sample;
        attempt(QStringLiteral("SELECT orv_upper('%1')").arg(quoted.replace(QLatin1Char('\''), QStringLiteral("''"))),
                [&](Statement& st) {
                    if (!st.next() || st.column(0) != SqlValue(text::upper(sample)))
                        problems << QStringLiteral("De functie orv_upper geeft niet hetzelfde als het programma");
                });
        std::vector<QString> tables;
        try {
            tables = tablesInDatabase();
        } catch (const Error& e) {
            problems << e.message();
        }
        for (const auto& t : tables) {
            QString name = t;
            name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            attempt(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(name));
        }
        return problems.join(QLatin1Char('\n'));
    }

    LockBackend& locks() override { return *locks_; }
    [[nodiscard]] QString description() const override { return description_; }

    // --- for the statements ---

    // With `last`, the statement is the transaction's last and its COMMIT goes in the same exchange.
    void run(PostgresStatement& st, const std::vector<SqlValue>& params, bool last = false)
    {
        afterCommittedBehind();
        readyToRun(st, params);
        const bool commitBehind = last && inTransaction_ && !lost_;
        const Bound bound(params);
        ++activity.roundTrips;
        const std::vector<Deferred> before = takeDeferred();
        traceStatement(st.sql_.constData());
        Result r, commit;
        size_t failedAt = 0;
        if (before.empty() && !commitBehind)
            r.reset(bound.exec(conn_, st.name_));
        else
            r = pipelined(
                before, [&] { return bound.send(conn_, st.name_); }, &failedAt, commitBehind ? &commit : nullptr);
        // The connection went with the COMMIT sent: the server may have committed, so this is told as the commit
        // would tell it.
        const bool told = commitBehind && PQstatus(conn_) != CONNECTION_OK;
        if (told)
            committed(commit.get());
        // A statement that failed kept the COMMIT behind it from running: the transaction waits for its rollback.
        check(r.get(), QString::fromUtf8(failedAt < before.size() ? before[failedAt].text : st.sql_));
        const char* tuples = PQcmdTuples(r.get());
        st.changes_ = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
        st.result_ = std::move(r);
        st.row_ = -1;
        if (commitBehind) {
            if (!told)
                committed(commit.get());
            committedBehind_ = true;
        }
    }

    // Between a transaction's last statement, committed with it, and the commit() that ends it nothing runs.
    void afterCommittedBehind() const
    {
        if (committedBehind_)
            throw Error(ErrorKind::Internal, "Een opdracht na de laatste van een transactie die al bewaard is");
    }

    // The parameters checked against the statement's places, its last run ended, and the statement prepared
    // on the session that will run it.
    void readyToRun(PostgresStatement& st, const std::vector<SqlValue>& params)
    {
        if (static_cast<int>(params.size()) != st.params_)
            throw Error(ErrorKind::Internal,
                        QStringLiteral("%1 parameters voor %2 plaatsen in %3")
                            .arg(params.size())
                            .arg(st.params_)
                            .arg(QString::fromUtf8(st.sql_.left(200))));
        st.finish();
        ready();
        if (st.generation_ == generation_ && ++st.runs_ > kRunsPerPlan && PQtransactionStatus(conn_) != PQTRANS_INERROR
            && std::none_of(deferred_.begin(), deferred_.end(),
                            [&](const Deferred& d) { return d.name == st.name_; })) {
            // After a few runs the server keeps one plan for the statement, made for the table as it was then,
            // and keeps it as long as the session lasts or its statistics stand: a table that was nearly empty
            // and fills during the day is then read whole at each run. Prepared again now and then, the
            // statement gets a plan for the table as it is.
            const QByteArray old = std::exchange(st.name_, QByteArray("orv_") + QByteArray::number(++nextName_));
            prepareOn(st, QString::fromUtf8(st.sql_), old);
        }
        if (st.generation_ != generation_)
            prepareOn(st, QString::fromUtf8(st.sql_));
    }

    // Holds a write back for the next statement or the commit; outside a transaction it runs at once.
    void defer(PostgresStatement& st, const std::vector<SqlValue>& params)
    {
        if (!inTransaction_ || lost_) {
            run(st, params);
            st.finish();
            return;
        }
        readyToRun(st, params);
        st.changes_ = 0;
        deferred_.push_back({st.sql_, st.name_, Bound(params)});
    }

    int describeColumns(PostgresStatement& st)
    {
        ready();
        if (st.generation_ != generation_)
            prepareOn(st, QString::fromUtf8(st.sql_));
        ++activity.roundTrips;
        Result r(PQdescribePrepared(conn_, st.name_.constData()));
        check(r.get(), QString::fromUtf8(st.sql_));
        return PQnfields(r.get());
    }

    void release(const QByteArray& name, int generation)
    {
        if (generation != generation_ || !conn_ || PQstatus(conn_) != CONNECTION_OK)
            return; // gone with its session
        // A write held back still needs it; a spoiled transaction takes nothing before its rollback.
        const bool wanted
            = std::any_of(deferred_.begin(), deferred_.end(), [&](const Deferred& d) { return d.name == name; });
        if (wanted || PQtransactionStatus(conn_) == PQTRANS_INERROR) {
            released_.push_back(name);
            return;
        }
        settle();
        Result r(PQexec(conn_, (QByteArray("DEALLOCATE ") + name).constData()));
    }

private:
    // Makes sure there is a live connection to send to, connecting again once when the last one was lost
    // outside a transaction.
    void ready()
    {
        settle();
        if (lost_)
            throw lostInTransaction();
        if (alive(conn_))
            return;
        // A transaction of which nothing was sent yet can start again on a fresh session, unless writes wait
        // in it for statements prepared on the old one.
        if (inTransaction_ && (!beginDeferred() || writesDeferred())) {
            lost_ = true;
            throw lostInTransaction();
        }
        reconnect();
    }

    void reconnect()
    {
        PGconn* fresh = connectTo(conninfo_);
        if (conn_)
            PQfinish(conn_);
        conn_ = fresh;
        ++generation_;
        released_.clear();
        existing_.clear();
        failure_.reset();
        ensureUpper();
    }

    Error lostInTransaction() const
    {
        return Error(ErrorKind::Unavailable,
                     QStringLiteral("De verbinding met de databaseserver %1 werd verbroken tijdens een wijziging; "
                                    "die wijziging is niet bewaard")
                         .arg(description_));
    }

    // Prepares the statement under its name; the one it replaces on this session goes in the same exchange.
    void prepareOn(PostgresStatement& st, const QString& context, const QByteArray& replaced = {})
    {
        ++activity.prepares;
        tracePrepare(st.sql_.constData());
        ++activity.roundTrips;
        Result r;
        size_t failedAt = 0;
        if (replaced.isEmpty())
            r.reset(PQprepare(conn_, st.name_.constData(), st.sql_.constData(), 0, nullptr));
        else
            r = pipelined(
                {Deferred {"DEALLOCATE " + replaced, {}, Bound({})}},
                [&] { return PQsendPrepare(conn_, st.name_.constData(), st.sql_.constData(), 0, nullptr); }, &failedAt);
        st.generation_ = -1;
        check(r.get(), context);
        st.generation_ = generation_;
        st.runs_ = 0;
    }

    static QString errorText(const PGresult* r)
    {
        QString msg = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        if (const char* detail = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL))
            msg += QStringLiteral(" (%1)").arg(QString::fromUtf8(detail));
        return msg.trimmed();
    }

    void check(const PGresult* r, const QString& context)
    {
        const ExecStatusType status = PQresultStatus(r);
        if (r && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)) {
            if (PQtransactionStatus(conn_) == PQTRANS_INTRANS)
                failure_.reset(); // a rollback to a savepoint saved the transaction
            return;
        }
        const QByteArray state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : QByteArray();
        ErrorKind kind = kindOf(state);
        QString msg = r ? errorText(r) : QString();
        if (msg.isEmpty())
            msg = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        if (PQstatus(conn_) != CONNECTION_OK || kind == ErrorKind::Unavailable) {
            if (inTransaction_) {
                lost_ = true;
                throw lostInTransaction();
            }
            throw Error(
                ErrorKind::Unavailable,
                QStringLiteral("De verbinding met de databaseserver %1 is verbroken: %2").arg(description_, msg));
        }
        if (state == "25P02" && failure_)
            throw Error(
                failure_->kind(),
                QStringLiteral("De transactie werd afgebroken door een eerdere fout: %1").arg(failure_->message()));
        if (kind == ErrorKind::Internal)
            msg = context.left(200) + QStringLiteral(": ") + msg;
        Error e(kind, msg);
        if (PQtransactionStatus(conn_) == PQTRANS_INERROR && !failure_)
            failure_ = e;
        throw e;
    }

    void endTransaction(const char* sql)
    {
        settle();
        ++activity.roundTrips;
        Result r(PQexec(conn_, sql));
        inTransaction_ = false;
        failure_.reset();
        check(r.get(), QString::fromLatin1(sql));
        flushReleased();
    }

    void flushReleased()
    {
        for (const auto& name : released_)
            Result(PQexec(conn_, (QByteArray("DEALLOCATE ") + name).constData()));
        released_.clear();
    }

    [[nodiscard]] bool beginDeferred() const
    {
        return !deferred_.empty() && deferred_.front().name.isEmpty() && deferred_.front().text == kBegin;
    }
    [[nodiscard]] bool writesDeferred() const
    {
        return std::any_of(deferred_.begin(), deferred_.end(), [](const Deferred& d) { return !d.name.isEmpty(); });
    }

    // The transaction is over: what was held back for it goes.
    void endDeferred()
    {
        deferred_.clear();
        inTransaction_ = false;
        failure_.reset();
    }

    // A savepoint that is still held back has had nothing done under it: releasing it, or rolling back to
    // it, is dropping it.
    bool cancelSavepoint(const QString& name)
    {
        if (deferred_.empty() || !deferred_.back().name.isEmpty()
            || deferred_.back().text != "SAVEPOINT " + name.toUtf8())
            return false;
        deferred_.pop_back();
        return true;
    }

    std::vector<Deferred> takeDeferred()
    {
        std::vector<Deferred> out;
        out.swap(deferred_);
        for (const Deferred& c : out) {
            traceStatement(c.text.constData());
            if (c.name.isEmpty() && c.text != kBegin && c.text != kRelaxed)
                ++activity.statements; // a held-back write counted when it was run
        }
        return out;
    }

    // Sends what is held back, alone, and waits for it.
    void sendDeferred()
    {
        ++activity.roundTrips;
        const std::vector<Deferred> before = takeDeferred();
        size_t failedAt = 0;
        const Result r = pipelined(before, {}, &failedAt);
        check(r.get(), failedAt < before.size() ? QString::fromUtf8(before[failedAt].text) : QString());
    }

    // Sends the commands, then the statement that `send` queues (if any), in one pipeline. The answer is the
    // first failure among them, else the statement's own (else the last command's); `failedAt` is the index
    // of the failed command, or the number of commands.
    // With `commit`, a COMMIT follows the statement in the same exchange and its answer goes there; the answer
    // returned stays the statement's.
    Result pipelined(const std::vector<Deferred>& commands, const std::function<int()>& send, size_t* failedAt,
                     Result* commit = nullptr)
    {
        *failedAt = commands.size();
        const auto queue = [&](const Deferred& c) {
            return c.name.isEmpty()
                ? PQsendQueryParams(conn_, c.text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)
                : c.bound.send(conn_, c.name);
        };
        const auto good = [](const PGresult* r) {
            const ExecStatusType status = PQresultStatus(r);
            return r && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
        };
        if (PQenterPipelineMode(conn_) != 1) {
            // Not to be had on this connection: one after the other.
            Result last;
            for (size_t i = 0; i < commands.size(); ++i) {
                ++activity.roundTrips;
                const Deferred& c = commands[i];
                last.reset(c.name.isEmpty() ? PQexec(conn_, c.text.constData()) : c.bound.exec(conn_, c.name));
                if (!good(last.get())) {
                    *failedAt = i;
                    return last;
                }
            }
            if (!send)
                return last;
            if (send() != 1)
                return Result();
            while (PGresult* r = PQgetResult(conn_))
                last.reset(r);
            if (commit && good(last.get())) {
                ++activity.roundTrips;
                commit->reset(PQexec(conn_, "COMMIT"));
            }
            return last;
        }
        bool sent = true;
        for (const Deferred& c : commands)
            sent = sent && queue(c) == 1;
        if (send)
            sent = sent && send() == 1;
        if (commit)
            sent = sent && PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        sent = sent && PQpipelineSync(conn_) == 1;
        const size_t ownAt = commands.size() + (send ? 1 : 0) - 1;
        const size_t results = ownAt + 1 + (commit ? 1 : 0);
        Result failed, own;
        for (size_t i = 0; sent && i < results; ++i) {
            Result r(PQgetResult(conn_));
            if (!r)
                break; // the connection went
            while (PGresult* more = PQgetResult(conn_))
                PQclear(more);
            if (i > ownAt) {
                *commit = std::move(r);
            } else if (!failed && !good(r.get())) {
                failed = std::move(r);
                *failedAt = i;
            } else if (i == ownAt) {
                own = std::move(r);
            }
        }
        leavePipeline();
        return failed ? std::move(failed) : std::move(own);
    }

    // Reads what is left of the pipeline, up to its end, and leaves pipeline mode.
    void leavePipeline()
    {
        for (int i = 0; i < 1000 && PQpipelineStatus(conn_) != PQ_PIPELINE_OFF; ++i) {
            if (PQexitPipelineMode(conn_) == 1)
                return;
            Result r(PQgetResult(conn_));
            if (!r && PQstatus(conn_) != CONNECTION_OK)
                return;
        }
    }

    void ensureUpper()
    {
        Result found(PQexec(conn_, "SELECT to_regprocedure('orv_upper(text)') IS NOT NULL"));
        check(found.get(), QStringLiteral("orv_upper"));
        if (PQntuples(found.get()) == 1 && PQgetvalue(found.get(), 0, 0)[0] == 't')
            return;
        Result made(PQexec(conn_, upperFunctionSql().toUtf8().constData()));
        const QByteArray state = PQresultErrorField(made.get(), PG_DIAG_SQLSTATE);
        if (state == "42723" || state == "23505")
            return; // another program made it at the same moment
        check(made.get(), QStringLiteral("CREATE FUNCTION orv_upper"));
    }

    QString conninfo_;
    QString description_;
    PGconn* conn_ = nullptr;
    int generation_ = 0;
    int nextName_ = 0;
    qint64 transaction_ = 0; // the number of the latest transaction begun
    std::vector<qint64> undone_; // the transactions rolled back, or rolled back in part, one entry each time
    bool inTransaction_ = false;
    bool lost_ = false; // the connection went while a transaction was open; waits for the rollback
    std::optional<Error> failure_; // the error that aborted the open transaction
    std::vector<QByteArray> released_; // statements to deallocate once the transaction is over
    // BEGIN, savepoints and writes that wait to be sent with the next statement.
    std::vector<Deferred> deferred_;
    bool provisional_ = false; // the open transaction is work in progress
    bool committedBehind_ = false; // the last statement took the COMMIT along: commit() has nothing left to do
    static inline const QByteArray kBegin = QByteArrayLiteral("BEGIN ISOLATION LEVEL READ COMMITTED");
    static inline const QByteArray kRelaxed = QByteArrayLiteral("SET LOCAL synchronous_commit TO OFF");
    static constexpr int kRunsPerPlan = 100;
    std::unique_ptr<AdvisoryLocks> locks_;
    std::unique_ptr<Statement> tableExists_;
    QSet<QString> existing_; // tables found by tableExists()
    PostgresStream* ahead_ = nullptr; // the stream whose fetch was sent ahead and not yet read
};

PostgresStatement::~PostgresStatement()
{
    result_.reset();
    conn_->release(name_, generation_);
}

void PostgresStatement::execute(const std::vector<SqlValue>& params)
{
    ++conn_->activity.statements;
    conn_->run(*this, params);
}

void PostgresStatement::executeLast(const std::vector<SqlValue>& params)
{
    ++conn_->activity.statements;
    conn_->run(*this, params, true);
}

void PostgresStatement::executeLater(const std::vector<SqlValue>& params)
{
    ++conn_->activity.statements;
    conn_->defer(*this, params);
}

int PostgresStatement::columnCount() const
{
    if (result_)
        return PQnfields(result_.get());
    if (columns_ < 0)
        columns_ = conn_->describeColumns(*const_cast<PostgresStatement*>(this));
    return columns_;
}

PostgresStream::~PostgresStream()
{
    try {
        finish();
    } catch (const Error&) { // the cursor went with its connection
    }
}

void PostgresStream::execute(const std::vector<SqlValue>& params)
{
    if (static_cast<int>(params.size()) != params_)
        throw Error(ErrorKind::Internal,
                    QStringLiteral("%1 parameters voor %2 plaatsen in %3")
                        .arg(params.size())
                        .arg(params_)
                        .arg(QString::fromUtf8(sql_.left(200))));
    dropAhead();
    result_.reset();
    row_ = -1;
    last_ = false;
    conn_->reconnectIfLost();
    if (open_ && !held()) {
        // It went with its session or its transaction, or, rolled back to a savepoint made after it, may still
        // be there: the new one has a name of its own.
        open_ = false;
        name_ = conn_->streamName();
    }
    if (open_ && params == opened_) {
        conn_->runText("MOVE ABSOLUTE 0 IN " + name_, {});
        return;
    }
    finish();
    conn_->runText("DECLARE " + name_ + " SCROLL CURSOR WITH HOLD FOR " + sql_, params);
    open_ = true;
    session_ = conn_->session();
    transaction_ = conn_->transaction();
    undoneBefore_ = conn_->undoings();
    opened_ = params;
}

bool PostgresStream::next()
{
    while (!result_ || row_ + 1 >= PQntuples(result_.get())) {
        if (!open_ || last_) {
            result_.reset();
            row_ = -1;
            return false;
        }
        conn_->settle();
        // A fetch ahead that failed moved nothing: fetched again here, it fails with its reason or succeeds.
        result_ = ahead_ ? std::move(ahead_) : conn_->runText(fetchText(), {});
        row_ = -1;
        last_ = PQntuples(result_.get()) < portion;
        if (!last_)
            conn_->sendAhead(*this, fetchText());
    }
    ++row_;
    return true;
}

std::optional<qint64> PostgresStream::passRest()
{
    if (!open_)
        return std::nullopt;
    // The rows of the portion in hand, and those the server still holds.
    qint64 n = result_ ? std::max(0, PQntuples(result_.get()) - row_ - 1) : 0;
    result_.reset();
    row_ = -1;
    conn_->settle();
    if (ahead_) {
        n += PQntuples(ahead_.get());
        last_ = PQntuples(ahead_.get()) < portion;
        ahead_.reset();
    }
    if (!last_) {
        const Result moved = conn_->runText("MOVE FORWARD ALL IN " + name_, {});
        const char* tuples = PQcmdTuples(moved.get());
        n += tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
    }
    last_ = true;
    return n;
}

void PostgresStream::finish()
{
    dropAhead();
    result_.reset();
    row_ = -1;
    if (!open_)
        return;
    const bool held = this->held();
    open_ = false;
    // A cursor that is gone is not closed: the error would spoil the transaction in progress.
    if (held && conn_->usable())
        conn_->runText("CLOSE " + name_, {});
}

void PostgresStream::received(Result r)
{
    if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK)
        ahead_ = std::move(r);
    else
        ahead_.reset();
}

void PostgresStream::dropAhead()
{
    conn_->settle();
    ahead_.reset();
}

bool PostgresStream::held() const
{
    return conn_->session() == session_ && (transaction_ == 0 || !conn_->undoneSince(transaction_, undoneBefore_));
}

} // namespace

std::unique_ptr<Connection> openPostgres(const QString& conninfo)
{
    return std::make_unique<PostgresConnection>(conninfo);
}

} // namespace orv::data
