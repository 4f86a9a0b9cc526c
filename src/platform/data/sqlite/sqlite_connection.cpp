// The SQLite engine: one database file per dossier, safe for several programs on one machine.
#include "platform/base/text.h"
#include "platform/data/connection.h"
#include "platform/os/filelock.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace orv::data {
namespace {

// Faults of the file itself name the file, so that the user knows which dossier it is; the others keep
// the statement that failed.
Error sqliteError(sqlite3* db, int rc, const QString& context, const QString& file = {})
{
    const int base = rc & 0xff;
    const QString reason = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    QString path = file;
    if (path.isEmpty() && db)
        if (const char* name = sqlite3_db_filename(db, "main"))
            path = QString::fromUtf8(name);
    QString msg = reason;
    if (!context.isEmpty())
        msg = context + QStringLiteral(": ") + msg;
    switch (base) {
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            return Error(ErrorKind::DuplicateKey, msg);
        return Error(ErrorKind::RuleRefused, msg);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        if (context.isEmpty() && !path.isEmpty())
            return Error(ErrorKind::Locked,
                         QStringLiteral("Database %1 is vergrendeld door een ander programma (%2)").arg(path, reason));
        return Error(ErrorKind::Locked, msg);
    case SQLITE_FULL:
        return Error(ErrorKind::Io, QStringLiteral("Schijf vol: database %1 kan niet groeien (%2)").arg(path, reason));
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Error(ErrorKind::Corrupt, QStringLiteral("Database %1 is beschadigd (%2)").arg(path, reason));
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM: {
        // The right that is missing, when the file or its folder says so.
        const QFileInfo f(path);
        const QFileInfo folder(f.absolutePath());
        QString missing;
        if (f.exists() && !f.isReadable())
            missing = QStringLiteral("geen leesrecht op het bestand");
        else if (f.exists() && !f.isWritable())
            missing = QStringLiteral("geen schrijfrecht op het bestand");
        else if (folder.exists() && !folder.isWritable())
            missing = QStringLiteral("geen schrijfrecht op de map %1").arg(folder.absoluteFilePath());
        if (!missing.isEmpty())
            return Error(ErrorKind::Io,
                         QStringLiteral("Database %1: geen toegang, %2 (%3)").arg(path, missing, reason));
        return Error(ErrorKind::Io, QStringLiteral("Database %1: %2").arg(path, msg));
    }
    case SQLITE_IOERR:
        return Error(ErrorKind::Io, QStringLiteral("Database %1: %2").arg(path, msg));
    default:
        return Error(ErrorKind::Internal, msg);
    }
}

void upperFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!bytes) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray out = text::upper(QString::fromUtf8(bytes, sqlite3_value_bytes(argv[0]))).toUtf8();
    sqlite3_result_text(ctx, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

// How long a commit waits for the disk. A durable commit waits until the log of the database is on the disk,
// with everything committed before it; work in progress is only handed to the system, to be written with the
// next durable commit or the next checkpoint. The level can only change outside a transaction. Setting it
// does nothing to the data: it is not counted among the statements.
class SyncLevel {
public:
    explicit SyncLevel(sqlite3* db) : db_(db) { }
    void durable() { set(false); }
    void relaxed() { set(true); }
    [[nodiscard]] bool waitsForTheDisk() const { return !relaxed_; }

private:
    void set(bool relaxed)
    {
        if (relaxed == relaxed_)
            return;
        const char* text = relaxed ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
        traceStatement(text);
        char* err = nullptr;
        const int rc = sqlite3_exec(db_, text, nullptr, nullptr, &err);
        sqlite3_free(err);
        if (rc != SQLITE_OK)
            throw sqliteError(db_, sqlite3_extended_errcode(db_), QString::fromLatin1(text));
        relaxed_ = relaxed;
    }

    sqlite3* db_;
    bool relaxed_ = false;
};

// Opens the database file for one thread at a time, with the program's settings: extended result codes, a wait
// for the locks of others, and the functions its statements call.
sqlite3* openFile(const QString& path, int flags)
{
    sqlite3* db = nullptr;
    const QByteArray file = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(file.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        Error e = sqliteError(db, rc, {}, path);
        sqlite3_close_v2(db);
        throw e;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 15000);
    sqlite3_create_function_v2(db, "orv_upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               upperFunction, nullptr, nullptr, nullptr);
    return db;
}

// Binds the parameters of a statement, one for each "?" in its text.
void bindParameters(sqlite3_stmt* stmt, const std::vector<SqlValue>& params)
{
    if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt))
        throw Error(ErrorKind::Internal,
                    QStringLiteral("%1 parameters voor %2 plaatsen in %3")
                        .arg(params.size())
                        .arg(sqlite3_bind_parameter_count(stmt))
                        .arg(QString::fromUtf8(sqlite3_sql(stmt)).left(200)));
    for (size_t i = 0; i < params.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const SqlValue& p = params[i];
        if (std::holds_alternative<qint64>(p)) {
            sqlite3_bind_int64(stmt, n, std::get<qint64>(p));
        } else if (const auto* s = std::get_if<QString>(&p)) {
            QByteArray utf8 = s->toUtf8();
            sqlite3_bind_text(stmt, n, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        } else if (const auto* b = std::get_if<QByteArray>(&p)) {
            sqlite3_bind_blob(stmt, n, b->constData(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(stmt, n);
        }
    }
}

// Prepares a text for being run many times; the caller counts the prepare.
sqlite3_stmt* prepareOn(sqlite3* db, const QByteArray& text)
{
    tracePrepare(text.constData());
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db, text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt, nullptr);
    if (rc != SQLITE_OK)
        throw sqliteError(db, sqlite3_extended_errcode(db), QString::fromUtf8(text.left(200)));
    // A text of only spaces or comments gives no statement.
    if (!stmt)
        throw Error(ErrorKind::Invalid,
                    QStringLiteral("Geen opdracht in \"%1\"").arg(QString::fromUtf8(text.left(200))));
    return stmt;
}

// As prepareOn, counted among the connection's prepares.
sqlite3_stmt* prepareText(sqlite3* db, const QByteArray& text, Connection::Activity& activity)
{
    ++activity.prepares;
    return prepareOn(db, text);
}

class SqliteStatement;

// The statements prepared on a connection, and what their programs weigh in memory. Past a bound, those run
// longest ago give up their programs and are prepared again when they next run: a session that goes through
// many screens and lists keeps in memory the statements it is using, not every one it ever ran.
class PreparedStatements {
public:
    static constexpr sqlite3_int64 keptBytes = sqlite3_int64(2) << 20;

    void add(SqliteStatement* st) { all_.push_back(st); }
    void remove(SqliteStatement* st)
    {
        if (const auto it = std::find(all_.begin(), all_.end(), st); it != all_.end()) {
            *it = all_.back();
            all_.pop_back();
        }
    }
    // The order in which the statements ran.
    quint64 tick() { return ++clock_; }
    // A program made or let go; past the bound, the others run longest ago go until a quarter of it is free.
    void weighed(sqlite3_int64 bytes, const SqliteStatement* made);

private:
    std::vector<SqliteStatement*> all_;
    sqlite3_int64 bytes_ = 0;
    // What was left after the statements last went: those that walks stand on stay, and while they weigh more
    // than the bound they do not make the others go again at every prepare.
    sqlite3_int64 left_ = 0;
    quint64 clock_ = 0;
};

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt, Connection::Activity& activity, SyncLevel& sync,
                    std::shared_ptr<PreparedStatements> prepared)
        : db_(db), stmt_(stmt), activity_(&activity), sync_(&sync), prepared_(std::move(prepared))
    {
        prepared_->add(this);
        made();
    }
    ~SqliteStatement() override
    {
        prepared_->remove(this);
        if (stmt_)
            prepared_->weighed(-weight_, nullptr);
        sqlite3_finalize(stmt_);
    }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void execute(const std::vector<SqlValue>& params) override
    {
        hasRow_ = false;
        pending_ = false;
        sqlite3_stmt* stmt = handle();
        traceStatement(sqlite3_sql(stmt));
        ++activity_->statements;
        lastRun_ = prepared_->tick();
        if (!sqlite3_stmt_readonly(stmt) && sqlite3_get_autocommit(db_)) {
            // A write outside a transaction commits itself, and waits for the disk as any other commit.
            sync_->durable();
            ++activity_->durableCommits;
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        bindParameters(stmt, params);
        pending_ = true;
        step();
    }

    bool next() override
    {
        if (pending_) {
            pending_ = false;
            return hasRow_;
        }
        if (!hasRow_)
            return false;
        step();
        pending_ = false;
        return hasRow_;
    }

    [[nodiscard]] int columnCount() const override { return sqlite3_column_count(handle()); }

    [[nodiscard]] SqlValue column(int i) const override
    {
        // The cell is read through its value: one call into the statement for it, not one for each part. The
        // value is not guarded by the connection's lock, which is sound as one thread uses a connection.
        sqlite3_value* v = sqlite3_column_value(stmt_, i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return static_cast<qint64>(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return QString::number(sqlite3_value_double(v), 'g', 17);
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
            return QString::fromUtf8(text, sqlite3_value_bytes(v));
        }
        case SQLITE_BLOB: {
            const auto* blob = static_cast<const char*>(sqlite3_value_blob(v));
            return QByteArray(blob, sqlite3_value_bytes(v));
        }
        default:
            return std::monostate {};
        }
    }

    [[nodiscard]] QString columnName(int i) const override
    {
        const char* name = sqlite3_column_name(handle(), i);
        return name ? QString::fromUtf8(name) : QString();
    }

    [[nodiscard]] qint64 changes() const override { return changes_; }

    void finish() override
    {
        if (stmt_)
            sqlite3_reset(stmt_);
        hasRow_ = false;
        pending_ = false;
    }

    [[nodiscard]] quint64 lastRun() const { return lastRun_; }
    // Lets the program go, unless a walk stands on one of its rows; what it weighed.
    sqlite3_int64 release()
    {
        if (!stmt_ || hasRow_)
            return 0;
        text_ = QByteArray(sqlite3_sql(stmt_));
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return weight_;
    }

private:
    // The program, prepared again when it was let go.
    sqlite3_stmt* handle() const
    {
        if (!stmt_) {
            stmt_ = prepareText(db_, text_, *activity_);
            text_.clear();
            made();
        }
        return stmt_;
    }
    // A program made counts as run now: it is not the first to go.
    void made() const
    {
        lastRun_ = prepared_->tick();
        weight_ = sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_MEMUSED, 0);
        prepared_->weighed(weight_, this);
    }

    void step()
    {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            hasRow_ = true;
            return;
        }
        hasRow_ = false;
        if (rc == SQLITE_DONE) {
            changes_ = sqlite3_changes64(db_);
            sqlite3_reset(stmt_);
            return;
        }
        Error e = sqliteError(db_, sqlite3_extended_errcode(db_), {});
        sqlite3_reset(stmt_);
        throw e;
    }

    sqlite3* db_;
    mutable sqlite3_stmt* stmt_; // null while the program is let go
    mutable QByteArray text_; // the text while it is
    mutable sqlite3_int64 weight_ = 0; // what the program weighed when it was made
    Connection::Activity* activity_;
    SyncLevel* sync_;
    std::shared_ptr<PreparedStatements> prepared_;
    mutable quint64 lastRun_ = 0;
    bool hasRow_ = false;
    bool pending_ = false;
    qint64 changes_ = 0;
};

void PreparedStatements::weighed(sqlite3_int64 bytes, const SqliteStatement* made)
{
    bytes_ += bytes;
    left_ = std::min(left_, bytes_);
    if (!made || bytes_ <= std::max(keptBytes, left_ + keptBytes / 4))
        return;
    std::vector<SqliteStatement*> others;
    others.reserve(all_.size());
    for (SqliteStatement* st : all_)
        if (st != made)
            others.push_back(st);
    std::sort(others.begin(), others.end(),
              [](const SqliteStatement* a, const SqliteStatement* b) { return a->lastRun() < b->lastRun(); });
    for (SqliteStatement* st : others) {
        if (bytes_ <= keptBytes / 4 * 3)
            break;
        bytes_ -= st->release();
    }
    left_ = bytes_;
}

// A statement on a connection of its own that only reads, stepped on a thread of its own a batch of rows ahead
// of the walk: a long print lays out the rows of one batch while the next is read. The thread copies each
// row's cells into the batch as they are stored; the walk makes their values, so that what it frees was made
// on its own thread. A batch walked goes back to the thread to be filled again, so that the thread does not
// allocate a batch after batch: the program's threads share one heap and its lock, which the walk, allocating
// for every row, takes all the time.
class SqliteAheadStatement final : public Statement {
public:
    // `owner` is the connection that writes, and `ordinary` makes the statement on it: a run that begins while
    // that connection holds a transaction walks there, and meets the transaction's own changes.
    SqliteAheadStatement(const QString& path, const QString& sql, Connection::Activity& activity, sqlite3* owner,
                         std::function<std::unique_ptr<Statement>()> ordinary)
        : activity_(&activity), owner_(owner), ordinary_(std::move(ordinary))
    {
        // Room for every batch there is: those ahead, the one the thread fills and the one walked.
        spent_.reserve(batchesAhead + 2);
        db_ = openFile(path, SQLITE_OPEN_READONLY);
        // A walk reads each page once: a small cache keeps the upper levels of the indexes.
        sqlite3_exec(db_, "PRAGMA cache_size=-256", nullptr, nullptr, nullptr);
        // Counted once prepared: where it cannot be, the walk is prepared on the owner instead, and counted there.
        try {
            stmt_ = prepareOn(db_, sql.toUtf8());
        } catch (...) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw;
        }
        ++activity_->prepares;
        columns_ = sqlite3_column_count(stmt_);
        for (int i = 0; i < columns_; ++i) {
            const char* name = sqlite3_column_name(stmt_, i);
            names_.push_back(name ? QString::fromUtf8(name) : QString());
        }
    }
    ~SqliteAheadStatement() override
    {
        halt();
        sqlite3_finalize(stmt_);
        sqlite3_close_v2(db_);
    }
    SqliteAheadStatement(const SqliteAheadStatement&) = delete;
    SqliteAheadStatement& operator=(const SqliteAheadStatement&) = delete;

    void execute(const std::vector<SqlValue>& params) override
    {
        finish();
        if (!sqlite3_get_autocommit(owner_)) {
            if (!here_)
                here_ = ordinary_();
            walksHere_ = true;
            here_->execute(params);
            return;
        }
        traceStatement(sqlite3_sql(stmt_));
        ++activity_->statements;
        bindParameters(stmt_, params);
        finished_ = false;
        try {
            worker_ = std::thread([this] { work(); });
        } catch (...) {
            finished_ = true;
            throw;
        }
    }

    bool next() override
    {
        if (walksHere_)
            return here_->next();
        if (batch_ && ++row_ < batch_->rows) {
            batch_->prefetch(row_ + 1, columns_);
            return true;
        }
        row_ = 0;
        std::unique_lock lock(mutex_);
        if (batch_)
            spent_.push_back(std::move(batch_));
        changed_.wait(lock, [this] { return !ready_.empty() || finished_; });
        if (ready_.empty()) {
            // The thread is done: the batches it would have filled again go.
            spent_.clear();
            if (failure_)
                std::rethrow_exception(std::exchange(failure_, nullptr));
            return false;
        }
        batch_ = std::move(ready_.front());
        ready_.pop_front();
        lock.unlock();
        changed_.notify_all();
        batch_->prefetch(0, columns_);
        batch_->prefetch(1, columns_);
        return true;
    }

    [[nodiscard]] int columnCount() const override { return columns_; }

    [[nodiscard]] SqlValue column(int i) const override
    {
        if (walksHere_)
            return here_->column(i);
        if (!batch_ || i < 0 || i >= columns_)
            return std::monostate {};
        const Cell& c
            = batch_->cells[static_cast<size_t>(row_) * static_cast<size_t>(columns_) + static_cast<size_t>(i)];
        switch (c.type) {
        case SQLITE_INTEGER:
            return static_cast<qint64>(c.integer);
        case SQLITE_FLOAT:
            return QString::number(c.real, 'g', 17);
        case SQLITE_TEXT:
            return QString::fromUtf8(batch_->bytes.constData() + c.at, c.size);
        case SQLITE_BLOB:
            return QByteArray(batch_->bytes.constData() + c.at, c.size);
        default:
            return std::monostate {};
        }
    }

    [[nodiscard]] QString columnName(int i) const override
    {
        return i >= 0 && i < columns_ ? names_[static_cast<size_t>(i)] : QString();
    }

    [[nodiscard]] qint64 changes() const override { return 0; }

    void finish() override
    {
        if (walksHere_) {
            walksHere_ = false;
            here_->finish();
        }
        halt();
        sqlite3_reset(stmt_);
        ready_.clear();
        batch_.reset();
        spent_.clear();
        row_ = 0;
        finished_ = true;
        failure_ = nullptr;
    }

private:
    // A cell as stored: a number, or the place of its bytes in the batch.
    struct Cell {
        int type = SQLITE_NULL;
        int size = 0;
        union {
            sqlite3_int64 integer;
            double real;
            qsizetype at;
        };
    };
    // The rows were stored by the thread, on a core of its own: the walk asks for a row's cells and bytes a row
    // before it reads them, so that they are near when it does.
    struct Batch {
        int rows = 0;
        std::vector<Cell> cells;
        QByteArray bytes;
        std::vector<qsizetype> starts; // where the bytes of each row start, and where the last row's end

        void prefetch(int row, int columns) const
        {
            if (row >= rows)
                return;
            constexpr std::size_t line = 64;
            const auto from = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns);
            const char* cell = reinterpret_cast<const char*>(cells.data() + from);
            const std::size_t cellBytes = static_cast<std::size_t>(columns) * sizeof(Cell);
            for (std::size_t at = 0; at < cellBytes; at += line)
                __builtin_prefetch(cell + at);
            const auto r = static_cast<std::size_t>(row);
            for (qsizetype at = starts[r]; at < starts[r + 1]; at += qsizetype(line))
                __builtin_prefetch(bytes.constData() + at);
        }
    };
    static constexpr int batchRows = 64;
    static constexpr std::size_t batchesAhead = 4;

    void work()
    {
        try {
            for (;;) {
                std::unique_ptr<Batch> batch;
                {
                    const std::lock_guard lock(mutex_);
                    if (!spent_.empty()) {
                        batch = std::move(spent_.back());
                        spent_.pop_back();
                    }
                }
                if (batch) {
                    // Emptied, keeping its room.
                    batch->rows = 0;
                    batch->cells.clear();
                    batch->bytes.resize(0);
                    batch->starts.clear();
                } else {
                    batch = std::make_unique<Batch>();
                    batch->cells.reserve(static_cast<size_t>(batchRows) * static_cast<size_t>(columns_));
                    batch->starts.reserve(batchRows + 1);
                }
                bool end = false;
                while (batch->rows < batchRows) {
                    const int rc = sqlite3_step(stmt_);
                    if (rc == SQLITE_DONE) {
                        end = true;
                        break;
                    }
                    if (rc != SQLITE_ROW)
                        throw sqliteError(db_, sqlite3_extended_errcode(db_), {});
                    batch->starts.push_back(batch->bytes.size());
                    for (int i = 0; i < columns_; ++i)
                        batch->cells.push_back(cell(*batch, i));
                    ++batch->rows;
                }
                batch->starts.push_back(batch->bytes.size());
                std::unique_lock lock(mutex_);
                if (batch->rows > 0)
                    ready_.push_back(std::move(batch));
                finished_ = end;
                changed_.notify_all();
                if (end)
                    return;
                changed_.wait(lock, [this] { return halting_ || ready_.size() < batchesAhead; });
                if (halting_)
                    return;
            }
        } catch (...) {
            const std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            finished_ = true;
            changed_.notify_all();
        }
    }

    Cell cell(Batch& batch, int i)
    {
        sqlite3_value* v = sqlite3_column_value(stmt_, i);
        Cell c;
        c.type = sqlite3_value_type(v);
        switch (c.type) {
        case SQLITE_INTEGER:
            c.integer = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            c.real = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto* bytes = c.type == SQLITE_TEXT ? reinterpret_cast<const char*>(sqlite3_value_text(v))
                                                      : static_cast<const char*>(sqlite3_value_blob(v));
            c.size = sqlite3_value_bytes(v);
            c.at = batch.bytes.size();
            batch.bytes.append(bytes, c.size);
            break;
        }
        default:
            c.integer = 0;
            break;
        }
        return c;
    }

    // Stops the thread, and the step it is in: the run ends.
    void halt()
    {
        if (!worker_.joinable())
            return;
        {
            const std::lock_guard lock(mutex_);
            halting_ = true;
        }
        changed_.notify_all();
        sqlite3_interrupt(db_);
        worker_.join();
        halting_ = false;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    Connection::Activity* activity_;
    sqlite3* owner_;
    std::function<std::unique_ptr<Statement>()> ordinary_;
    std::unique_ptr<Statement> here_; // made on the owner the first time a run begins in a transaction
    bool walksHere_ = false;
    int columns_ = 0;
    std::vector<QString> names_;
    // Read by the thread and taken by the walk.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Batch>> ready_;
    std::vector<std::unique_ptr<Batch>> spent_; // walked, for the thread to fill again; freed when the walk ends
    bool finished_ = true; // the thread read the last row, or failed; or nothing runs
    bool halting_ = false;
    std::exception_ptr failure_;
    // The batch the walk is in, and its row the walk stands on.
    std::unique_ptr<Batch> batch_;
    int row_ = 0;
    std::thread worker_; // last: it works on the members above
};

// Copies the log of a database into its file once the log has grown past a thousand pages. A commit that
// waits for the disk copies it itself, as SQLite would: it waits anyway, and the log starts anew at once. Work
// in progress (a typed line) does not wait for the disk, nor for the copy: a thread and connection of its own
// make it. That copy takes only what no reader still needs, and waits for no one; the writer starts the log
// anew once it is all in the file. The thread and its connection last as long as copies are asked, and hold
// nothing between them. Where no thread can be had, the committing connection copies the log itself; where
// the thread finds no connection, the next commit asks again.
class Checkpointer {
public:
    static constexpr int pages = 1000;
    // A log this long means the writer commits faster than the thread copies: a writer starts the log anew
    // only when it finds it copied whole, so the committing connection copies what is left itself.
    static constexpr int catchUp = 4 * pages;

    Checkpointer(QString path, const SyncLevel& sync) : path_(std::move(path)), sync_(sync) { }
    ~Checkpointer()
    {
        // No copy is asked any more: the one under way ends.
        if (thread_.joinable())
            thread_.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    // Installed on the writing connection: called after each commit with the length of the log.
    static int logged(void* self, sqlite3* db, const char* schema, int logPages) noexcept
    {
        if (logPages < pages)
            return SQLITE_OK;
        auto& c = *static_cast<Checkpointer*>(self);
        bool asked = false;
        if (logPages < catchUp && !c.sync_.waitsForTheDisk()) {
            try {
                asked = c.request();
            } catch (...) { // nothing may leave SQLite's call: the writer copies
            }
        }
        if (!asked)
            sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }

private:
    // Asks for a copy; false when no thread can be had.
    bool request()
    {
        const std::lock_guard lock(mutex_);
        if (failed_)
            return false;
        asked_ = true;
        if (running_)
            return true; // it copies once more before it ends
        // A thread that ended has only its connection left to close.
        if (thread_.joinable())
            thread_.join();
        try {
            thread_ = std::thread([this] { work(); });
        } catch (...) {
            failed_ = true;
            asked_ = false;
            return false;
        }
        running_ = true;
        return true;
    }

    void work()
    {
        sqlite3* db = open();
        std::unique_lock lock(mutex_);
        if (!db) {
            // The copy asked is made at a later commit: by the next thread, or by the writer when it falls behind.
            running_ = false;
            return;
        }
        while (asked_) {
            asked_ = false;
            lock.unlock();
            // Busy when another connection copies at the same time: that one's copy serves.
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
        running_ = false;
        lock.unlock();
        sqlite3_close_v2(db);
    }

    // The thread's connection, or null when the file cannot be opened.
    sqlite3* open() const
    {
        sqlite3* db = nullptr;
        try {
            db = openFile(path_, SQLITE_OPEN_READWRITE);
        } catch (...) {
            return nullptr;
        }
        // It waits for no one. A connection finds the log at its first read; until then it has nothing to copy.
        // This one reads only the file's header.
        sqlite3_busy_timeout(db, 0);
        if (sqlite3_exec(db, "PRAGMA user_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        return db;
    }

    QString path_;
    const SyncLevel& sync_; // the level of the commit that calls
    std::mutex mutex_;
    bool asked_ = false;
    bool running_ = false;
    bool failed_ = false; // no thread could be had: the writer copies
    std::thread thread_;
};

// Byte locks on a lock file beside the database: seen by every process on the machine, and released by
// the system when the holder dies.
class LockFileBackend final : public LockBackend {
public:
    explicit LockFileBackend(const QString& path) : file_(path) { }
    using LockBackend::unlock;
    bool tryLock(qint64 key, bool exclusive) override { return file_.tryLock(key, exclusive); }
    void unlock(qint64 key, bool) override { file_.unlock(key); }

private:
    os::LockFile file_;
};

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const QString& path) : path_(path)
    {
        db_ = openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sync_ = std::make_unique<SyncLevel>(db_); // as opened: the level set below
        try {
            // A damaged file shows itself at the first read.
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            // Where the file takes no log beside it, a reader on another connection would hold back every write.
            sqlite3_exec(
                db_, "PRAGMA journal_mode",
                [](void* wal, int, char** values, char**) {
                    *static_cast<bool*>(wal) = values[0] && qstricmp(values[0], "wal") == 0;
                    return 0;
                },
                &wal_, nullptr);
            exec(QStringLiteral("PRAGMA synchronous=FULL"));
            exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
            exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            if (sharable()) {
                checkpoints_ = std::make_unique<Checkpointer>(path_, *sync_);
                sqlite3_wal_hook(db_, &Checkpointer::logged, checkpoints_.get());
            }
            locks_ = std::make_unique<LockFileBackend>(path + QStringLiteral(".lck"));
        } catch (...) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw;
        }
    }

    ~SqliteConnection() override
    {
        tableExists_.reset();
        locks_.reset();
        if (db_ && checkpoints_)
            sqlite3_wal_hook(db_, nullptr, nullptr);
        checkpoints_.reset();
        if (db_)
            sqlite3_close_v2(db_);
    }

    [[nodiscard]] Dialect dialect() const override { return Dialect::Sqlite; }

    std::unique_ptr<Statement> prepareAhead(const QString& sql) override
    {
        // Another connection only sees committed changes.
        if (!sharable() || !sqlite3_get_autocommit(db_))
            return nullptr;
        return std::make_unique<SqliteAheadStatement>(path_, sql, activity, db_, [this, sql] { return prepare(sql); });
    }

    std::unique_ptr<Statement> prepare(const QString& sql) override
    {
        return std::make_unique<SqliteStatement>(db_, prepareText(db_, sql.toUtf8(), activity), activity, *sync_,
                                                 prepared_);
    }

    void exec(const QString& sql) override
    {
        ++activity.statements;
        // A table found stays found through the transaction control; a rollback or any other text may undo
        // or change a structure.
        if (!sql.startsWith(QLatin1String("BEGIN")) && !sql.startsWith(QLatin1String("COMMIT"))
            && !sql.startsWith(QLatin1String("SAVEPOINT")) && !sql.startsWith(QLatin1String("RELEASE")))
            existing_.clear();
        // A text run outside a transaction, other than the one that begins it, commits itself: it waits for
        // the disk as any other commit.
        if (sqlite3_get_autocommit(db_) && !sql.startsWith(QLatin1String("BEGIN")))
            sync_->durable();
        char* err = nullptr;
        const QByteArray text = sql.toUtf8();
        traceStatement(text.constData());
        int rc = sqlite3_exec(db_, text.constData(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            sqlite3_free(err);
            throw sqliteError(db_, sqlite3_extended_errcode(db_), sql.left(200));
        }
    }

    void begin() override
    {
        sync_->durable();
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        provisional_ = false;
    }
    void beginProvisional() override
    {
        sync_->relaxed();
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        provisional_ = true;
    }
    void commit() override
    {
        exec(QStringLiteral("COMMIT"));
        if (!provisional_)
            ++activity.durableCommits;
    }
    void rollback() override
    {
        if (!sqlite3_get_autocommit(db_))
            exec(QStringLiteral("ROLLBACK"));
    }

    bool tableExists(const QString& table) override
    {
        // Asked while documents are written: prepared once, and a table found is known from then on (the
        // schema is searched row by row). The program drops only a table it has just made anew under another
        // name, and it changes a structure through exec(), which forgets what is known.
        const QString name = table.toLower();
        if (existing_.contains(name))
            return true;
        if (!tableExists_)
            tableExists_ = prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"));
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
        auto st = prepare(QStringLiteral("SELECT name, lower(type) FROM pragma_table_info(?) ORDER BY cid"));
        st->execute({table.toLower()});
        while (st->next())
            out.push_back({std::get<QString>(st->column(0)), std::get<QString>(st->column(1))});
        return out;
    }

    std::vector<QString> indexes(const QString& table) override
    {
        std::vector<QString> out;
        auto st = prepare(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL"));
        st->execute({table.toLower()});
        while (st->next())
            out.push_back(std::get<QString>(st->column(0)));
        return out;
    }

    std::vector<QString> tablesInDatabase() override
    {
        std::vector<QString> out;
        auto st = prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
        st->execute({});
        while (st->next())
            out.push_back(std::get<QString>(st->column(0)));
        return out;
    }

    QString integrityCheck() override
    {
        QStringList problems;
        try {
            auto st = prepare(QStringLiteral("PRAGMA integrity_check"));
            st->execute({});
            while (st->next()) {
                QString line = std::get<QString>(st->column(0));
                if (line != QLatin1String("ok"))
                    problems << line;
            }
        } catch (const Error& e) {
            problems << e.message();
        }
        return problems.join(QLatin1Char('\n'));
    }

    LockBackend& locks() override { return *locks_; }
    [[nodiscard]] QString description() const override { return path_; }

private:
    // A file with a log beside it, which connections of other threads can open too: a database in memory is
    // this connection's alone.
    [[nodiscard]] bool sharable() const
    {
        return wal_ && sqlite3_threadsafe() != 0 && !path_.isEmpty() && path_ != QLatin1String(":memory:")
            && !path_.startsWith(QLatin1String("file:"));
    }

    QString path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<LockFileBackend> locks_;
    std::unique_ptr<SyncLevel> sync_;
    bool provisional_ = false; // the open transaction is work in progress
    bool wal_ = false; // the database logs its changes beside the file, so that readers do not hold back writes
    std::unique_ptr<Statement> tableExists_;
    QSet<QString> existing_; // tables found by tableExists()
    std::shared_ptr<PreparedStatements> prepared_ = std::make_shared<PreparedStatements>();
    std::unique_ptr<Checkpointer> checkpoints_; // none where the database is not sharable()
};

} // namespace

std::unique_ptr<Connection> openSqlite(const QString& path)
{
    return std::make_unique<SqliteConnection>(path);
}

std::unique_ptr<Connection> openConnection(const QString& target)
{
    if (target.startsWith(QLatin1String("sqlite:")))
        return openSqlite(target.mid(7));
    if (target.startsWith(QLatin1String("postgres:")))
        return openPostgres(target.mid(9));
    return openSqlite(target);
}

} // namespace orv::data
