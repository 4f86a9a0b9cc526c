/*
 * Runs the SQL behind a dictionary of table declarations on SQLite or Postgres: it creates and
 * converts tables and indexes, reads and writes rows, and keeps locks between owners and programs.
 * Database counts nested transactions in depth_; the outermost one is a real transaction, deeper
 * levels are savepoints or just part of it. Locks let go inside a transaction stay held until that
 * outermost level ends. SQL texts, prepared statements, column names and table numbers are kept
 * between calls, so a change of structure has to drop what it makes stale.
 */
#include "platform/data/database.h"

#include "platform/base/text.h"
#include "platform/data/storage.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace orv::data {

using storage::quoteIdentifier;

namespace {

// The variable is looked up once, at the first traced statement; setting it later in the run has
// no effect.
bool tracing()
{
    static const bool trace = qEnvironmentVariableIsSet("ORV_TRACE_SQL");
    return trace;
}

} // namespace

void traceStatement(const char* sql)
{
    if (tracing())
        std::fprintf(stderr, "sql: %s\n", sql);
}

void tracePrepare(const char* sql)
{
    if (tracing())
        std::fprintf(stderr, "prepare: %s\n", sql);
}

namespace {

// Joins type, width and decimals with bars: type code C, width 10 and no decimals give C|10|0. The
// text is stored in orv_fields, compared by checkStructure and split again on the bar by
// updateStructure and rebuildTable, so another format would make the stored signatures of existing
// tables differ.
QString fieldSignature(const FieldDef& f)
{
    return QStringLiteral("%1|%2|%3").arg(QChar(static_cast<char>(f.type))).arg(f.width).arg(f.decimals);
}

// Text comes back as it is and an integer as its digits; a value of another kind, such as a null,
// becomes an empty string.
QString asText(const SqlValue& v)
{
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* i = std::get_if<qint64>(&v))
        return QString::number(*i);
    return {};
}

} // namespace

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db, Nesting nesting) : db_(&db)
{
    // If begin throws, the object was never constructed and its destructor does not run, so no
    // rollback is made for a level that was not entered.
    db_->begin(nesting);
}

// A level that was neither committed nor rolled back is undone here, which covers an early return
// and an exception. Errors are swallowed because a destructor that throws during unwinding ends
// the program.
Transaction::~Transaction()
{
    if (open_) {
        try {
            db_->rollback();
        } catch (...) { // a rollback on a connection that went away has nothing left to undo
        }
    }
}

void Transaction::commit()
{
    if (!open_)
        return;
    // Cleared before the call: Database::commit lowers the depth even when it throws, and a second
    // rollback from the destructor would then undo the level around this one.
    open_ = false;
    db_->commit();
}

// Sets a flag that the next insertRow takes and clears, so it must be called right before the
// insert that ends the transaction. A begin in between clears it too, and in a nested or spoiled
// transaction the call does nothing.
void Transaction::endsWithInsert()
{
    // Only the whole of a transaction can be committed (open at depth 1, it is the outermost), and only one
    // that nothing nested in it spoiled.
    if (open_ && db_->transactionDepth() == 1 && !db_->spoiled_)
        db_->lastInsert_ = true;
}

void Transaction::rollback()
{
    if (!open_)
        return;
    open_ = false;
    db_->rollback();
}

// On SQLite a statement inside an open transaction needs no level of its own, because a failing
// statement undoes just its own work. Postgres refuses further statements after a failure until a
// rollback, so there a level is opened at any depth.
SingleWrite::SingleWrite(Database& db)
{
    if (db.transactionDepth() == 0 || db.dialect() != Dialect::Sqlite)
        tx_.emplace(db);
}

// While an object made with inProgress true lives, an outermost begin uses beginProvisional. It is
// a counter, so these objects may overlap, and a transaction that is already open is not affected.
Provisional::Provisional(Database& db, bool inProgress) : db_(inProgress ? &db : nullptr)
{
    if (db_)
        ++db_->provisional_;
}

Provisional::~Provisional()
{
    if (db_)
        --db_->provisional_;
}

// ---------------------------------------------------------------- Database

std::shared_ptr<Database> Database::open(const QString& target, const Dictionary& dictionary)
{
    auto db = std::shared_ptr<Database>(new Database(openConnection(target), target, dictionary));
    db->ensureMeta();
    return db;
}

// dialect_ is read from connection_ after the parameter has been moved into it, so connection_ has
// to be declared before dialect_ in the class. The dictionary is kept by address and must outlive
// the database.
Database::Database(std::unique_ptr<Connection> connection, const QString& target, const Dictionary& dictionary)
    : connection_(std::move(connection)), dialect_(connection_->dialect()), target_(target), dictionary_(&dictionary)
{ }

Database::~Database()
{
    // The prepared statements go first, while their connection still exists. Each rollback lowers
    // depth_ by one, so the loop ends; the first one that fails stops it.
    statements_.clear();
    while (depth_ > 0) {
        try {
            rollback();
        } catch (...) {
            break;
        }
    }
}

// The caller's slot saves looking the statement up by its text. It points into statements_, so it
// may not be used after those are dropped; tableSql empties the slots when the generation has
// moved on.
Statement& Database::keptStatement(Statement*& kept, const QString& sql)
{
    if (!kept)
        kept = &statement(sql);
    return *kept;
}

// One statement is prepared for each SQL text and shared by those who ask for the same text. Take
// the rows you need from it before that text is executed again, also indirectly through another
// method.
Statement& Database::statement(const QString& sql)
{
    auto it = statements_.find(sql);
    if (it == statements_.end())
        it = statements_.emplace(sql, connection_->prepare(sql)).first;
    return *it->second;
}

// Within a Whole transaction no level has a savepoint, so its writes stand or fall together and
// may be handed over with executeLater. Outside it the write is executed and finished here, so
// that its error reaches this caller.
void Database::executeWrite(Statement& st, const std::vector<SqlValue>& params)
{
    if (depth_ > 0 && whole_) {
        st.executeLater(params);
    } else {
        st.execute(params);
        st.finish();
    }
}

namespace {
// Shared by the Database objects of the process, hence atomic. It counts outermost transactions:
// three nested levels on one database count as 1.
std::atomic<int> openTransactionCount {0};
} // namespace

int Database::openTransactions()
{
    return openTransactionCount.load();
}

// With no transaction open the action runs at once and its exceptions reach the caller. Otherwise
// it waits for the outermost commit, which swallows them.
void Database::afterCommit(std::function<void()> action)
{
    if (depth_ == 0) {
        action();
        return;
    }
    afterCommit_.emplace_back(depth_, std::move(action));
}

// Whole counts only at the outermost level and then keeps the levels inside it from making
// savepoints; Joined does that for one nested level. depth_ is raised last, so a begin or
// savepoint that throws leaves the depth as it was.
void Database::begin(Transaction::Nesting nesting)
{
    lastInsert_ = false;
    if (depth_ == 0) {
        if (provisional_ > 0)
            connection_->beginProvisional();
        else
            connection_->begin();
        ++openTransactionCount;
        whole_ = nesting == Transaction::Whole;
        spoiled_ = false;
        savepoints_.clear();
    } else {
        // Savepoints are named after the depth before it is raised: the first nested level,
        // entered at depth 1, makes orv_sp1. commit and rollback lower the depth first and so
        // arrive at the same name. savepoints_ holds one flag for each nested level, also where no
        // savepoint was made.
        const bool savepoint = !whole_ && nesting != Transaction::Joined;
        if (savepoint)
            connection_->savepoint(QStringLiteral("orv_sp%1").arg(depth_));
        savepoints_.push_back(savepoint);
    }
    ++depth_;
}

// Takes the flag of the level being left and tells whether it had a savepoint. It must be called
// once for each nested level that ends, or the flags no longer match the levels.
bool Database::leaveNested()
{
    const bool savepoint = !savepoints_.empty() && savepoints_.back();
    if (!savepoints_.empty())
        savepoints_.pop_back();
    return savepoint;
}

// A nested commit merely releases its savepoint, if it has one. The outermost commit writes for
// real, then lets go of the kept locks, then runs the waiting actions, in that order.
void Database::commit()
{
    if (depth_ <= 0)
        throw Error(ErrorKind::Internal, "Geen open transactie");
    // Lowered before anything can throw, so the level counts as ended even on failure. The actions
    // run later at depth 0 and may begin a transaction of their own.
    --depth_;
    if (depth_ == 0)
        --openTransactionCount;
    // A nested level without a savepoint was rolled back, and its work could not be undone
    // separately. Committing would keep half a change, so the whole is rolled back and the caller
    // gets an error.
    if (depth_ == 0 && spoiled_) {
        whole_ = spoiled_ = false;
        afterCommit_.clear();
        connection_->rollback();
        releaseAtEnd();
        throw Error(ErrorKind::Internal,
                    QStringLiteral("De wijziging is niet bewaard: een deel ervan werd teruggedraaid"));
    }
    if (depth_ == 0) {
        whole_ = false;
        try {
            // When the commit fails, the transaction is rolled back and the locks are let go. A
            // failure of that rollback is swallowed, so the rethrow below passes on the error of
            // the commit itself.
            connection_->commit();
        } catch (...) {
            afterCommit_.clear();
            try {
                connection_->rollback();
            } catch (...) { }
            releaseAtEnd();
            throw;
        }
        // After the commit: another program that now gets a lock reads the committed values, not
        // the ones from before.
        releaseAtEnd();
        // Moved out before the loop, because an action may begin a transaction and register new
        // actions while this list is being walked. One that throws does not stop those after it.
        auto actions = std::move(afterCommit_);
        afterCommit_.clear();
        for (auto& [depth, action] : actions) {
            try {
                action();
            } catch (...) { // the commit stands; what follows it reports its own failures
            }
        }
    } else if (leaveNested()) {
        connection_->releaseSavepoint(QStringLiteral("orv_sp%1").arg(depth_));
    }
}

// Undoes the innermost level and does nothing when none is open. The seeks and rows kept in memory
// are dropped for all tables, since they may hold values that are being undone.
void Database::rollback()
{
    if (depth_ <= 0)
        return;
    --depth_;
    // What was read inside the transaction may be undone with it, and what was to follow it does not.
    kept_.clear();
    keptRows_.clear();
    std::erase_if(afterCommit_, [this](const auto& a) { return a.first > depth_; });
    if (depth_ == 0) {
        --openTransactionCount;
        whole_ = spoiled_ = false;
        try {
            connection_->rollback();
        } catch (...) {
            releaseAtEnd();
            throw;
        }
        releaseAtEnd();
    } else if (!leaveNested()) {
        // There is no savepoint to go back to, so nothing is undone yet. The mark makes the
        // outermost commit refuse and roll back everything.
        spoiled_ = true;
    } else {
        connection_->rollbackToSavepoint(QStringLiteral("orv_sp%1").arg(depth_));
    }
}

// The three tables are made in one transaction, so finding orv_tables is enough to know that the
// others exist. IF NOT EXISTS covers another program creating them between the check and this
// transaction.
void Database::ensureMeta()
{
    if (connection_->tableExists(QStringLiteral("orv_tables")))
        return;
    Transaction tx(*this);
    connection_->exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS orv_tables (name TEXT PRIMARY KEY, number INTEGER NOT NULL UNIQUE)"));
    connection_->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS orv_fields (table_name TEXT NOT NULL, field_name TEXT "
                                     "NOT NULL, signature TEXT NOT NULL, "
                                     "PRIMARY KEY (table_name, field_name))"));
    connection_->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS orv_tags (table_name TEXT NOT NULL, tag_name TEXT NOT "
                                     "NULL, signature TEXT NOT NULL, "
                                     "PRIMARY KEY (table_name, tag_name))"));
    tx.commit();
}

bool Database::tableExists(const TableDef& table)
{
    return connection_->tableExists(table.name());
}

// Gives a table a fixed number, shared through the database by the programs that use it; lockKey
// builds its keys from it, so two programs must agree on it. The lookup goes from memory to a
// plain query and then to a query under a lock.
qint64 Database::tableNumber(const TableDef& table)
{
    auto it = tableNumbers_.find(table.name());
    if (it != tableNumbers_.end())
        return it->second;
    Statement& st = statement(QStringLiteral("SELECT number FROM orv_tables WHERE name = ?"));
    st.execute({table.name()});
    // 0 stands for not found, which works because the numbers handed out start at 1.
    qint64 n = 0;
    if (st.next())
        n = storage::integerColumn(st, 0);
    st.finish();
    if (n == 0) {
        // Another program may number the same or another table at the same moment: take the numbers one
        // at a time (SQLite's write lock does so at BEGIN) and look again under that lock.
        Transaction tx(*this);
        // This mode conflicts with itself and with inserts, so a second program waits here until
        // the first commits; plain reads go on.
        if (dialect_ == Dialect::Postgres)
            connection_->exec(QStringLiteral("LOCK TABLE orv_tables IN SHARE ROW EXCLUSIVE MODE"));
        st.execute({table.name()});
        if (st.next())
            n = storage::integerColumn(st, 0);
        st.finish();
        if (n == 0) {
            // An empty table gives 0 + 1 = 1; with 7 as the highest number the next one is 8.
            Statement& mx = statement(QStringLiteral("SELECT COALESCE(MAX(number), 0) + 1 FROM orv_tables"));
            mx.execute({});
            mx.next();
            n = storage::integerColumn(mx, 0);
            mx.finish();
            statement(QStringLiteral("INSERT INTO orv_tables (name, number) VALUES (?, ?)")).execute({table.name(), n});
        }
        tx.commit();
    }
    tableNumbers_[table.name()] = n;
    return n;
}

// Table klant with tag naam gives klant__naam. The prefix up to the two underscores is how
// checkStructure, updateStructure and rebuildIndexes recognise the indexes they manage, so an
// index made by hand should not start that way.
QString Database::indexName(const TableDef& table, const TagDef& tag) const
{
    return table.name() + QStringLiteral("__") + tag.name;
}

// The text serves twice: it creates the index, and writeMeta stores it as the signature of the
// tag. Any change in how it is put together makes existing indexes count as changed, and the next
// updateStructure builds them again.
QString Database::indexSql(const TableDef& table, const TagDef& tag) const
{
    QStringList cols;
    for (const auto& s : tag.segments)
        cols << storage::segmentSql(table, s);
    // The record number gives rows with equal keys a fixed order. In a unique index it would make
    // every key different and so defeat the uniqueness.
    if (tag.unique == TagDef::Unique::No)
        cols << QStringLiteral("rec_no");
    QStringList where;
    // Rows marked deleted stay out of the index, so a new row may reuse the key of a deleted one.
    if (tag.unique == TagDef::Unique::AmongLive)
        where << QStringLiteral("rec_deleted = 0");
    for (const auto& c : tag.conditions)
        where << storage::conditionSql(dialect_, table, c);
    // One arg() call with four texts fills the places in a single pass, so a percent sign and
    // digit inside an expression are not taken for a placeholder.
    QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(tag.unique != TagDef::Unique::No ? QStringLiteral("UNIQUE ") : QString(),
                           quoteIdentifier(indexName(table, tag)), quoteIdentifier(table.name()),
                           cols.join(QStringLiteral(", ")));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

void Database::createTable(const TableDef& table)
{
    QStringList cols;
    // AUTOINCREMENT keeps SQLite from giving out the number of a removed row again and keeps the
    // counter in sqlite_sequence, which rebuildTable reads. BY DEFAULT lets Postgres accept a
    // record number given in the insert, which rebuildTable needs to keep the old numbers.
    if (dialect_ == Dialect::Sqlite)
        cols << QStringLiteral("rec_no INTEGER PRIMARY KEY AUTOINCREMENT")
             << QStringLiteral("rec_deleted INTEGER NOT NULL DEFAULT 0");
    else
        cols << QStringLiteral("rec_no bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
             << QStringLiteral("rec_deleted smallint NOT NULL DEFAULT 0");
    for (const auto& f : table.fields())
        cols << QStringLiteral("%1 %2 NOT NULL DEFAULT %3")
                    .arg(quoteIdentifier(f.name), storage::columnType(dialect_, f), storage::blankLiteral(dialect_, f));
    connection_->exec(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(table.name()), cols.join(QStringLiteral(", "))));
}

// Without a list the first failing index throws and ends the work. With a list each index gets a
// transaction level of its own, so that a failure takes its renumbering back with it and the next
// tags are still tried.
void Database::createIndexes(const TableDef& table, std::vector<Error>* failures)
{
    for (const auto& tag : table.tags()) {
        const auto make = [&] {
            // Must come before the CREATE: rows that share a line number under the same owner
            // would make the unique index fail.
            if (tag.unique != TagDef::Unique::No && tag.lineCode >= 0)
                renumberSharedLines(table, tag);
            try {
                connection_->exec(indexSql(table, tag));
            } catch (const Error& e) {
                // Both kinds are passed on as DuplicateKey, so a caller has one kind to test for;
                // other kinds keep their own.
                if (e.kind() == ErrorKind::DuplicateKey || e.kind() == ErrorKind::RuleRefused)
                    throw Error(ErrorKind::DuplicateKey,
                                QStringLiteral("Index %1 van %2 kan niet gemaakt worden: dubbele sleutels (%3)")
                                    .arg(tag.name, table.name(), e.message()));
                throw Error(e.kind(),
                            QStringLiteral("Index %1 van %2 kan niet gemaakt worden: %3")
                                .arg(tag.name, table.name(), e.message()));
            }
        };
        if (!failures) {
            make();
            continue;
        }
        try {
            Transaction one(*this);
            make();
            one.commit();
        } catch (const Error& e) {
            failures->push_back(e);
        }
    }
}

// Gives rows with a doubled key a new line number, so that the unique index can be made. The row
// with the lowest record number keeps its code; later ones get the highest number of their owner
// plus 20. With codes 0020, 0020 and 0040 and width 4, the second row becomes 0060, and a further
// double 0080.
void Database::renumberSharedLines(const TableDef& table, const TagDef& tag)
{
    QStringList cols;
    int line = -1;
    for (const auto& s : tag.segments) {
        if (s.field == tag.lineCode)
            line = static_cast<int>(cols.size());
        cols << storage::segmentSql(table, s);
    }
    // The tag names a line field that is not among its segments, so there is no column to
    // renumber.
    if (line < 0)
        return;
    // The same conditions as in indexSql: rows that stay out of the index may keep their doubled
    // codes.
    QStringList where;
    if (tag.unique == TagDef::Unique::AmongLive)
        where << QStringLiteral("rec_deleted = 0");
    for (const auto& c : tag.conditions)
        where << storage::conditionSql(dialect_, table, c);
    QString sql = QStringLiteral("SELECT rec_no, %1 FROM %2")
                      .arg(cols.join(QStringLiteral(", ")), quoteIdentifier(table.name()));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The order decides who keeps the code: the first row met with a key is the one stored
    // earliest.
    sql += QStringLiteral(" ORDER BY rec_no");
    struct Row {
        qint64 recno;
        QString owner;
        QString code;
    };
    // All rows are read before one is changed. The highest number of an owner is known only at the
    // end, and the reading statement is finished before the updates touch the same table.
    std::vector<Row> rows;
    std::map<QString, qint64> highest;
    {
        Statement& st = statement(sql);
        st.execute({});
        while (st.next()) {
            // rec_no is column 0, so segment i is found in column i + 1.
            Row r {storage::integerColumn(st, 0), {}, asText(st.column(line + 1))};
            // The owner is the rest of the key. The separator keeps apart parts that would
            // otherwise join to the same text, such as ab with c and a with bc.
            for (int i = 0; i < static_cast<int>(cols.size()); ++i)
                if (i != line)
                    r.owner += asText(st.column(i + 1)) + QChar(0x1f);
            qint64& h = highest[r.owner];
            // A code that is not a number counts as 0 and does not raise the highest.
            h = std::max(h, r.code.trimmed().toLongLong());
            rows.push_back(std::move(r));
        }
        st.finish();
    }
    const FieldDef& f = table.field(tag.lineCode);
    std::set<std::pair<QString, QString>> seen;
    for (const Row& r : rows) {
        if (seen.insert({r.owner, r.code}).second)
            continue;
        qint64& h = highest[r.owner];
        h += 20;
        const QString code = QString::number(h).rightJustified(f.width, QLatin1Char('0'));
        seen.insert({r.owner, code});
        statement(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rec_no = ?")
                      .arg(quoteIdentifier(table.name()), quoteIdentifier(f.name)))
            .execute({code, r.recno});
    }
}

// Replaces the stored signatures as a whole, so those of removed fields and tags disappear. After
// a conversion it must run last, because rebuildTable still needs the old field signatures to read
// the old values.
void Database::writeMeta(const TableDef& table)
{
    statement(QStringLiteral("DELETE FROM orv_fields WHERE table_name = ?")).execute({table.name()});
    statement(QStringLiteral("DELETE FROM orv_tags WHERE table_name = ?")).execute({table.name()});
    for (const auto& f : table.fields())
        statement(QStringLiteral("INSERT INTO orv_fields (table_name, field_name, signature) VALUES (?, ?, ?)"))
            .execute({table.name(), f.name, fieldSignature(f)});
    for (const auto& t : table.tags())
        statement(QStringLiteral("INSERT INTO orv_tags (table_name, tag_name, signature) VALUES (?, ?, ?)"))
            .execute({table.name(), t.name, indexSql(table, t)});
}

// Compares the dictionary with the actual columns and indexes and with the signatures stored at
// the last update; it changes nothing. A column that the dictionary does not have is not reported.
// Names from the database are lowered before comparing, so the names in the dictionary must be
// lower case to match.
StructureReport Database::checkStructure(const TableDef& table)
{
    StructureReport r;
    r.table = table.name();
    if (!connection_->tableExists(table.name())) {
        r.missing = true;
        return r;
    }
    std::map<QString, QString> fieldMeta, tagMeta;
    {
        Statement& st = statement(QStringLiteral("SELECT field_name, signature FROM orv_fields WHERE table_name = ?"));
        st.execute({table.name()});
        while (st.next())
            fieldMeta[asText(st.column(0))] = asText(st.column(1));
        st.finish();
        Statement& tg = statement(QStringLiteral("SELECT tag_name, signature FROM orv_tags WHERE table_name = ?"));
        tg.execute({table.name()});
        while (tg.next())
            tagMeta[asText(tg.column(0))] = asText(tg.column(1));
        tg.finish();
    }
    std::set<QString> columns;
    for (const auto& c : connection_->columns(table.name()))
        columns.insert(c.name.toLower());
    for (const auto& f : table.fields()) {
        if (!columns.count(f.name)) {
            r.changes << QStringLiteral("veld %1: ontbreekt").arg(f.name);
            continue;
        }
        auto it = fieldMeta.find(f.name);
        if (it == fieldMeta.end())
            r.changes << QStringLiteral("veld %1: structuur onbekend").arg(f.name);
        else if (it->second != fieldSignature(f))
            r.changes << QStringLiteral("veld %1: %2 -> %3").arg(f.name, it->second, fieldSignature(f));
    }
    std::set<QString> indexes;
    for (const auto& i : connection_->indexes(table.name()))
        indexes.insert(i.toLower());
    for (const auto& t : table.tags()) {
        auto it = tagMeta.find(t.name);
        // Existence is tested before the signature: writeMeta stores the signature of a tag even
        // when its index could not be made, and that index must still show up as absent.
        if (!indexes.count(indexName(table, t).toLower()))
            r.changes << QStringLiteral("index %1: ontbreekt").arg(t.name);
        else if (it == tagMeta.end() || it->second != indexSql(table, t))
            r.changes << QStringLiteral("index %1: gewijzigd").arg(t.name);
    }
    // Indexes with this table's prefix whose remainder is not a tag of the table. The 2 skips the
    // underscores: klant__naam is looked up as naam.
    for (const auto& i : indexes)
        if (i.startsWith(table.name() + QStringLiteral("__")) && table.tagIndex(i.mid(table.name().size() + 2)) < 0)
            r.changes << QStringLiteral("index %1: overbodig").arg(i);
    return r;
}

// Brings the table in line with the dictionary in one transaction and returns early when nothing
// differs. With indexFailures given, an index that cannot be made is reported there and the rest
// is still committed; without it the exception undoes the whole update.
void Database::updateStructure(const TableDef& table, std::vector<Error>* indexFailures)
{
    // The kept column names, SQL texts and statements describe the structure as it was and have to
    // go before it changes.
    columns_.erase(table.name());
    tableSql_.clear();
    dropStatements();
    StructureReport r = checkStructure(table);
    if (r.current())
        return;
    Transaction tx(*this);
    // For a new table createIndexes gets no failure list, so a failing index throws and the table
    // is not created either.
    if (r.missing) {
        createTable(table);
        createIndexes(table);
        writeMeta(table);
        tx.commit();
        tableNumber(table);
        return;
    }
    std::map<QString, QString> fieldMeta;
    {
        Statement& st = statement(QStringLiteral("SELECT field_name, signature FROM orv_fields WHERE table_name = ?"));
        st.execute({table.name()});
        while (st.next())
            fieldMeta[asText(st.column(0))] = asText(st.column(1));
        st.finish();
    }
    const auto existing = connection_->columns(table.name());
    std::set<QString> columns;
    for (const auto& c : existing)
        columns.insert(c.name.toLower());
    bool rebuild = false;
    for (const auto& f : table.fields()) {
        if (!columns.count(f.name))
            continue;
        auto it = fieldMeta.find(f.name);
        if (it == fieldMeta.end() || it->second == fieldSignature(f))
            continue;
        // Decides whether the stored values must be converted. A text field going from width 10 to
        // 20 needs only a new signature; a numeric field going from 2 to 3 decimals, or a change
        // of type, sets rebuild.
        const QStringList parts = it->second.split(QLatin1Char('|'));
        const bool sameType = parts.value(0) == QString(QChar(static_cast<char>(f.type)));
        const bool textual = f.type == FieldType::Char || f.type == FieldType::Memo;
        // A wider or narrower text needs no change of the column: widths live in the dictionary.
        if (!(sameType && textual))
            rebuild = true;
    }
    // The old indexes go first: their names must be free for createIndexes, and after a rename
    // they would stay with the old table and keep those names occupied.
    for (const auto& i : connection_->indexes(table.name()))
        if (i.toLower().startsWith(table.name() + QStringLiteral("__")))
            connection_->exec(QStringLiteral("DROP INDEX %1").arg(quoteIdentifier(i)));
    if (rebuild) {
        rebuildTable(table, existing);
    } else {
        // The default fills existing rows with the blank value of the field, so NOT NULL holds at
        // once. On this path a column that the dictionary dropped simply stays; a rebuild leaves
        // it behind.
        for (const auto& f : table.fields())
            if (!columns.count(f.name))
                connection_->exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3 NOT NULL DEFAULT %4")
                                      .arg(quoteIdentifier(table.name()), quoteIdentifier(f.name),
                                           storage::columnType(dialect_, f), storage::blankLiteral(dialect_, f)));
    }
    createIndexes(table, indexFailures);
    writeMeta(table);
    tx.commit();
}

// Copies the table into a new one of the dictionary's structure, value by value through C++, so that a
// changed type or scale converts exactly. Record numbers and deletion marks are kept.
void Database::rebuildTable(const TableDef& table, const std::vector<ColumnInfo>& existing)
{
    // The old definitions come from the stored signatures, since the dictionary knows only the new
    // ones. They tell decode how the values in the old table were written.
    std::map<QString, FieldDef> oldDefs;
    {
        Statement& st = statement(QStringLiteral("SELECT field_name, signature FROM orv_fields WHERE table_name = ?"));
        st.execute({table.name()});
        while (st.next()) {
            const QStringList parts = asText(st.column(1)).split(QLatin1Char('|'));
            FieldDef f;
            f.name = asText(st.column(0));
            f.type = static_cast<FieldType>(parts.value(0).isEmpty() ? 'C' : parts.value(0).at(0).toLatin1());
            f.width = parts.value(1).toInt();
            f.decimals = parts.value(2).toInt();
            oldDefs[f.name] = f;
        }
        st.finish();
    }
    // The last number given out may lie above the highest row still there, as after a pack. It is
    // read before the rename, while the counter can still be found under the name of this table.
    qint64 lastRecno = 0;
    if (dialect_ == Dialect::Sqlite) {
        Statement& st = statement(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
        st.execute({table.name()});
        if (st.next())
            lastRecno = storage::integerColumn(st, 0);
        st.finish();
    } else {
        Statement& st = statement(QStringLiteral("SELECT last_value FROM pg_sequences WHERE sequencename = ?"));
        st.execute({table.name() + QStringLiteral("_rec_no_seq")});
        if (st.next())
            lastRecno = storage::integerColumn(st, 0);
        st.finish();
    }
    const QString old = table.name() + QStringLiteral("__old");
    connection_->exec(
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(table.name()), quoteIdentifier(old)));
    if (dialect_ == Dialect::Postgres) {
        // The identity sequence keeps the old table's name; give it a new one so the new table can have its own.
        connection_->exec(QStringLiteral("ALTER SEQUENCE IF EXISTS %1 RENAME TO %2")
                              .arg(quoteIdentifier(table.name() + QStringLiteral("_rec_no_seq")),
                                   quoteIdentifier(old + QStringLiteral("_rec_no_seq"))));
    }
    createTable(table);

    // The select and insert lists are built side by side and must keep the same order: the record
    // number, the deletion mark, and then source k in column k + 2, which goes into field
    // targets[k].
    QStringList oldCols {QStringLiteral("rec_no"), QStringLiteral("rec_deleted")};
    std::vector<const FieldDef*> sources;
    std::vector<int> targets;
    for (const auto& c : existing) {
        const QString name = c.name.toLower();
        int i = table.fieldIndex(name);
        if (i < 0 || name == QLatin1String("rec_no") || name == QLatin1String("rec_deleted"))
            continue;
        auto it = oldDefs.find(name);
        if (it == oldDefs.end())
            continue;
        oldCols << quoteIdentifier(name);
        sources.push_back(&it->second);
        targets.push_back(i);
    }
    QStringList insertCols {QStringLiteral("rec_no"), QStringLiteral("rec_deleted")};
    QStringList marks {QStringLiteral("?"), QStringLiteral("?")};
    for (int t : targets) {
        insertCols << quoteIdentifier(table.field(t).name);
        marks << QStringLiteral("?");
    }
    // These two are prepared on the connection itself and not kept in statements_, so that they
    // can be destroyed at a chosen moment, before the DROP.
    auto read = connection_->prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rec_no")
                                         .arg(oldCols.join(QStringLiteral(", ")), quoteIdentifier(old)));
    auto write = connection_->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(quoteIdentifier(table.name()), insertCols.join(QStringLiteral(", ")),
                                               marks.join(QStringLiteral(", "))));
    read->execute({});
    while (read->next()) {
        std::vector<SqlValue> params {read->column(0), read->column(1)};
        for (size_t k = 0; k < sources.size(); ++k) {
            // Decoded with the old definition and encoded with the new one. When both have the
            // same kind of value, as with a numeric field that got more decimals, that is the
            // whole conversion.
            Value v = storage::decode(dialect_, *sources[k], read->column(static_cast<int>(k) + 2));
            const FieldDef& target = table.field(targets[k]);
            // Text going into a Memo field needs no conversion either. Text to number trims and
            // parses, so 12.50 with spaces around it becomes that number; a pair without a
            // conversion below gets the blank of the new field.
            if (valueTypeOf(target.type) != v.type()
                && !(v.type() == ValueType::Text && target.type == FieldType::Memo)) {
                // A changed type: text to number and back by their readable forms.
                if (target.type == FieldType::Numeric || target.type == FieldType::Integer)
                    v = Value(Decimal::parse(text::trim(v.text())).value_or(v.number()));
                else if (target.type == FieldType::Char || target.type == FieldType::Memo)
                    v = Value(v.type() == ValueType::Number ? v.number().toString() : v.text());
                else
                    v = target.blank();
            }
            params.push_back(storage::encode(dialect_, target, v));
        }
        write->execute(params);
    }
    read->finish();
    // A statement still open on the old table can block the DROP below, so both are destroyed
    // first, and the kept statements are dropped as well.
    read.reset();
    write.reset();
    tableSql_.clear();
    dropStatements();
    connection_->exec(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(old)));
    if (dialect_ == Dialect::Sqlite) {
        statement(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"))
            .execute({lastRecno, table.name()});
    } else if (lastRecno > 0) {
        // Inserting given record numbers does not move a Postgres sequence, so the next insert
        // would collide with a copied row. With 100 given out before and 89 the highest row
        // copied, the sequence is set to 100 and the next row gets 101.
        Statement& st = statement(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'rec_no'), GREATEST(?, "
                                                 "(SELECT COALESCE(MAX(rec_no), 1) FROM %1)))")
                                      .arg(quoteIdentifier(table.name())));
        st.execute({table.name(), QString::number(lastRecno)});
        st.finish();
    }
}

// updateStructure returns early for a table that is already current, so the number is asked for
// separately here. No failure list is passed: the first index that cannot be made stops the run,
// and the tables after it are not visited.
void Database::updateAll(const std::function<void(const QString&)>& progress)
{
    for (const TableDef* t : dictionary_->tables()) {
        if (progress)
            progress(t->name());
        updateStructure(*t);
        tableNumber(*t);
    }
}

// The pointer leads into kept_, which a rollback empties, so use or copy the record before the
// next call that may change it. Null means not kept, not that the row does not exist.
const Record* Database::keptSeek(const TableDef& table, const QString& key)
{
    if (!table.keptInMemory())
        return nullptr;
    const auto t = kept_.find(table.name());
    if (t == kept_.end())
        return nullptr;
    const auto r = t->second.find(key);
    return r == t->second.end() ? nullptr : &r->second;
}

void Database::keepSeek(const TableDef& table, const QString& key, const Record& row)
{
    if (table.keptInMemory())
        kept_[table.name()].insert_or_assign(key, row);
}

// Gives the rows not marked deleted in order of record number. For a table kept in memory the
// first call stores a copy, and the caller gets its own, so changing the result does not touch the
// kept one.
std::vector<Record> Database::rowsOf(const TableDef& table)
{
    if (table.keptInMemory())
        if (const auto it = keptRows_.find(table.name()); it != keptRows_.end())
            return it->second;
    Statement& st = statement(QStringLiteral("SELECT %1 FROM %2 WHERE rec_deleted = 0 ORDER BY rec_no")
                                  .arg(selectList(table), quoteIdentifier(table.name())));
    st.execute({});
    std::vector<Record> rows;
    while (st.next())
        rows.push_back(rowFrom(table, st));
    st.finish();
    if (table.keptInMemory())
        keptRows_[table.name()] = rows;
    return rows;
}

// Removes the rows marked deleted for good; the others keep their record numbers.
void Database::pack(const TableDef& table)
{
    wrote(table);
    Transaction tx(*this);
    statement(QStringLiteral("DELETE FROM %1 WHERE rec_deleted <> 0").arg(quoteIdentifier(table.name()))).execute({});
    tx.commit();
}

// Removes the rows whether marked or not. DELETE leaves the numbering alone, so new rows go on
// after the last number given out.
void Database::zap(const TableDef& table)
{
    wrote(table);
    Transaction tx(*this);
    statement(QStringLiteral("DELETE FROM %1").arg(quoteIdentifier(table.name()))).execute({});
    tx.commit();
}

// The other indexes have been made and committed by the time the first failure is thrown, so an
// exception here does not mean that the old indexes are back.
void Database::reindex(const TableDef& table)
{
    const std::vector<Error> failures = rebuildIndexes(table);
    if (!failures.empty())
        throw failures.front();
}

// An index that fails is left absent, and its error is in the returned list; checkStructure then
// reports it as absent.
std::vector<Error> Database::rebuildIndexes(const TableDef& table)
{
    std::vector<Error> failures;
    Transaction tx(*this);
    for (const auto& i : connection_->indexes(table.name()))
        if (i.toLower().startsWith(table.name() + QStringLiteral("__")))
            connection_->exec(QStringLiteral("DROP INDEX %1").arg(quoteIdentifier(i)));
    createIndexes(table, &failures);
    writeMeta(table);
    tx.commit();
    return failures;
}

QString Database::integrityCheck()
{
    return connection_->integrityCheck();
}

// ---------------------------------------------------------------- locks

qint64 Database::lockKey(const TableDef& table, qint64 recno)
{
    // The table number goes above bit 40 and the record number below it: table 3, record 5 gives 3
    // * 2^40 + 5 = 3298534883333. Record 0 stands for the table as a whole, as record numbers
    // start at 1.
    return (tableNumber(table) << 40) | (recno & ((qint64(1) << 40) - 1));
}

// Takes a key from the lock backend unless this program still has it from an earlier release in
// the same transaction. A row released once at depth 1 has count 1; taking it again brings that to
// 0 and the backend is not asked.
bool Database::takeKey(qint64 key, bool exclusive)
{
    // Let go earlier in this transaction and still held for the others: this program has it already.
    if (auto same = releasedAtEnd_.find({key, exclusive}); same != releasedAtEnd_.end()) {
        if (--same->second <= 0)
            releasedAtEnd_.erase(same);
        return true;
    }
    // Held in the other way: that hold goes first, as it would have without the transaction.
    if (auto other = releasedAtEnd_.find({key, !exclusive}); other != releasedAtEnd_.end()) {
        for (int i = 0; i < other->second; ++i)
            connection_->locks().unlock(key, !exclusive);
        releasedAtEnd_.erase(other);
    }
    return connection_->locks().tryLock(key, exclusive);
}

void Database::releaseKey(qint64 key, bool exclusive)
{
    releaseKeys({{key, exclusive}});
}

// Inside a transaction the keys are only noted and stay locked for other programs, which could
// otherwise lock a row and read it before the change to it is committed. Outside one they are let
// go at once.
void Database::releaseKeys(const std::vector<LockBackend::Key>& keys)
{
    if (keys.empty())
        return;
    if (depth_ > 0)
        for (const auto& k : keys)
            ++releasedAtEnd_[k];
    else
        connection_->locks().unlock(keys);
}

// Gives back what was noted during the transaction, once for every time it was noted. The map is
// emptied first, so the keys count as gone even if unlocking throws.
void Database::releaseAtEnd()
{
    const auto held = std::exchange(releasedAtEnd_, {});
    std::vector<LockBackend::Key> keys;
    for (const auto& [key, times] : held)
        keys.insert(keys.end(), static_cast<size_t>(times), key);
    if (!keys.empty())
        connection_->locks().unlock(keys);
}

bool Database::releasedAtEnd(qint64 key) const
{
    return releasedAtEnd_.count({key, false}) > 0 || releasedAtEnd_.count({key, true}) > 0;
}

// A record lock is two locks: the row exclusively and its table shared, so that a program wanting
// the whole table is refused. Owners within this program are kept apart by the maps here; the
// backend sees one holder. An owner may lock the same record repeatedly and must unlock it as
// often.
bool Database::tryLockRecord(LockOwner owner, const TableDef& table, qint64 recno)
{
    const qint64 key = lockKey(table, recno);
    const qint64 tkey = lockKey(table, 0);
    auto held = recordLocks_.find(key);
    if (held != recordLocks_.end()) {
        if (held->second.owner != owner)
            return false;
        ++held->second.count;
        return true;
    }
    auto tl = tableLocks_.find(tkey);
    if (tl != tableLocks_.end() && tl->second.owner != owner)
        return false;
    auto& shares = tableShares_[tkey];
    // An owner that has the whole table locked needs no share besides; that lock already keeps
    // other programs out.
    const bool haveTableShare = !shares.empty() || tl != tableLocks_.end();
    if (!haveTableShare && !releasedAtEnd(tkey) && !releasedAtEnd(key)) {
        // Neither key is held on from earlier in a transaction: the table's share and the row in one step.
        if (!connection_->locks().tryLockWithin(tkey, key)) {
            tableShares_.erase(tkey);
            return false;
        }
    } else {
        // Looked up before takeKey, which uses up the note. If the row is then refused, the share
        // goes back to where it came from: noted for the end of the transaction, or unlocked at
        // once.
        const bool shareHeld = releasedAtEnd_.count({tkey, false}) > 0;
        if (!haveTableShare && !takeKey(tkey, false))
            return false;
        if (!takeKey(key, true)) {
            // A share taken for this attempt alone goes at once: a program that waits for the row must not
            // keep the table from one that locks it whole.
            if (!haveTableShare && shareHeld)
                releaseKey(tkey, false);
            else if (!haveTableShare)
                connection_->locks().unlock(tkey, false);
            if (shares.empty())
                tableShares_.erase(tkey);
            return false;
        }
    }
    // Counts the different records this owner has locked in the table; the repeats on one record
    // are counted in recordLocks_.
    ++shares[owner];
    recordLocks_[key] = {owner, 1};
    return true;
}

// Does nothing for an owner that does not have the lock. The table's share goes along with the
// last record lock in that table, whoever of the owners here had it.
void Database::unlockRecord(LockOwner owner, const TableDef& table, qint64 recno)
{
    const qint64 key = lockKey(table, recno);
    const qint64 tkey = lockKey(table, 0);
    auto held = recordLocks_.find(key);
    if (held == recordLocks_.end() || held->second.owner != owner)
        return;
    if (--held->second.count > 0)
        return;
    recordLocks_.erase(held);
    std::vector<LockBackend::Key> gone {{key, true}};
    auto& shares = tableShares_[tkey];
    if (--shares[owner] <= 0)
        shares.erase(owner);
    if (shares.empty()) {
        tableShares_.erase(tkey);
        // With the whole table locked the program has the key exclusively, not shared, so there is
        // no share to give back.
        if (!tableLocks_.count(tkey))
            gone.emplace_back(tkey, false);
    }
    releaseKeys(gone);
}

// Uses the known number instead of lockKey, which may have to store a new one and so cannot be
// called here. A table without a known number has no locks in this object.
bool Database::isLockedBy(LockOwner owner, const TableDef& table, qint64 recno) const
{
    auto it = tableNumbers_.find(table.name());
    if (it == tableNumbers_.end())
        return false;
    auto held = recordLocks_.find((it->second << 40) | recno);
    return held != recordLocks_.end() && held->second.owner == owner;
}

// Refused when another owner here has the table or any record in it. Repeated locks by the same
// owner are counted, as with records.
bool Database::tryLockTable(LockOwner owner, const TableDef& table)
{
    const qint64 tkey = lockKey(table, 0);
    auto tl = tableLocks_.find(tkey);
    if (tl != tableLocks_.end()) {
        if (tl->second.owner != owner)
            return false;
        ++tl->second.count;
        return true;
    }
    auto shares = tableShares_.find(tkey);
    if (shares != tableShares_.end()) {
        for (const auto& [o, n] : shares->second)
            if (o != owner)
                return false;
        // Only this owner's record locks hold the table: trade the shared hold for an exclusive one.
        connection_->locks().unlock(tkey, false);
        // Another program with a record locked in this table holds the table shared too, so the
        // exclusive lock is refused and this owner keeps just its record locks.
        if (!connection_->locks().tryLock(tkey, true)) {
            connection_->locks().tryLock(tkey, false);
            return false;
        }
    } else if (!takeKey(tkey, true)) {
        return false;
    }
    tableLocks_[tkey] = {owner, 1};
    return true;
}

void Database::unlockTable(LockOwner owner, const TableDef& table)
{
    const qint64 tkey = lockKey(table, 0);
    auto tl = tableLocks_.find(tkey);
    if (tl == tableLocks_.end() || tl->second.owner != owner)
        return;
    if (--tl->second.count > 0)
        return;
    tableLocks_.erase(tl);
    // Back from exclusive to shared, so that other programs can lock records again but not the
    // whole table.
    if (tableShares_.count(tkey)) {
        // Record locks of this program still hold the table shared.
        connection_->locks().unlock(tkey, true);
        connection_->locks().tryLock(tkey, false);
    } else {
        releaseKey(tkey, true);
    }
}

// Lets go of the record and table locks of an owner whatever their counts: a record locked three
// times is free after this one call. The hold on the dossier is separate and ends with
// unlockDossier.
void Database::releaseAll(LockOwner owner)
{
    // The keys are gathered first, because erasing from the map while walking it would invalidate
    // the iterator.
    std::vector<qint64> keys;
    for (const auto& [k, h] : recordLocks_)
        if (h.owner == owner)
            keys.push_back(k);
    std::vector<LockBackend::Key> gone;
    for (qint64 k : keys) {
        recordLocks_.erase(k);
        gone.emplace_back(k, true);
        // Clearing the low 40 bits turns the key of a record into that of its table: 3298534883333
        // becomes 3298534883328, the same as lockKey with record 0.
        const qint64 tkey = k & ~((qint64(1) << 40) - 1);
        auto& shares = tableShares_[tkey];
        shares.erase(owner);
        if (shares.empty()) {
            tableShares_.erase(tkey);
            if (!tableLocks_.count(tkey))
                gone.emplace_back(tkey, false);
        }
    }
    releaseKeys(gone);
    std::vector<qint64> tables;
    for (const auto& [k, h] : tableLocks_)
        if (h.owner == owner)
            tables.push_back(k);
    for (qint64 k : tables) {
        tableLocks_.erase(k);
        if (tableShares_.count(k)) {
            connection_->locks().unlock(k, true);
            connection_->locks().tryLock(k, false);
        } else {
            releaseKey(k, true);
        }
    }
}

namespace {
// Table numbers start at 1, so no table's lock key is 0.
constexpr qint64 kDossierKey = 0;
} // namespace

// The backend has this lock once for the whole process; dossierHolds_ divides it among the owners.
// Several may share it, while an exclusive holder is alone.
bool Database::tryLockDossier(LockOwner owner, bool exclusive)
{
    auto mine = dossierHolds_.find(owner);
    const bool others = dossierHolds_.size() > (mine != dossierHolds_.end() ? 1u : 0u);
    // An exclusive hold also satisfies a request for a shared one, so the call only adds to the
    // count.
    if (mine != dossierHolds_.end() && (mine->second.exclusive || !exclusive)) {
        ++mine->second.count;
        return true;
    }
    if (others) {
        // Other owners here hold it shared (an exclusive holder would be the only one): this process holds
        // it shared already, and nobody may have it alone.
        if (exclusive || dossierHolds_.begin()->second.exclusive)
            return false;
        ++dossierHolds_[owner].count;
        return true;
    }
    if (mine != dossierHolds_.end()) {
        // The only owner turns its shared hold into an exclusive one.
        connection_->locks().unlock(kDossierKey, false);
        if (!connection_->locks().tryLock(kDossierKey, true)) {
            connection_->locks().tryLock(kDossierKey, false);
            return false;
        }
        // The hold stays exclusive until the count reaches 0; unlocking once does not turn it back
        // into a shared one.
        mine->second.exclusive = true;
        ++mine->second.count;
        return true;
    }
    if (!connection_->locks().tryLock(kDossierKey, exclusive))
        return false;
    dossierHolds_[owner] = {1, exclusive};
    return true;
}

// Unlike record and table locks, this one is not kept until the end of a transaction: the last
// owner's last unlock frees it at once.
void Database::unlockDossier(LockOwner owner)
{
    auto mine = dossierHolds_.find(owner);
    if (mine == dossierHolds_.end() || --mine->second.count > 0)
        return;
    const bool exclusive = mine->second.exclusive;
    dossierHolds_.erase(mine);
    if (dossierHolds_.empty())
        connection_->locks().unlock(kDossierKey, exclusive);
}

// An exclusive hold also answers yes when asked about a shared one.
bool Database::holdsDossier(LockOwner owner, bool exclusive) const
{
    auto mine = dossierHolds_.find(owner);
    return mine != dossierHolds_.end() && (!exclusive || mine->second.exclusive);
}

// ---------------------------------------------------------------- rows

bool Database::hasColumn(const TableDef& table, int field)
{
    // Only optional fields are looked up; other fields are taken to exist. The column names of a
    // table are read once and kept until updateStructure erases them.
    const FieldDef& f = table.field(field);
    if (!f.optional)
        return true;
    auto it = columns_.find(table.name());
    if (it == columns_.end()) {
        std::set<QString> names;
        for (const auto& c : connection_->columns(table.name()))
            names.insert(c.name.toLower());
        it = columns_.emplace(table.name(), std::move(names)).first;
    }
    return it->second.count(f.name) > 0;
}

QString Database::selectList(const TableDef& table, const QString& prefix)
{
    if (prefix.isEmpty())
        if (const TableSql* sql = tableSql(table))
            return sql->selectList;
    return buildSelectList(table, prefix);
}

Database::TableSql* Database::tableSql(const TableDef& table)
{
    // Only the dictionary's own declarations, which live as long as the database: a cursor's declaration may
    // go, and another take its place.
    if (auto it = tableSql_.find(&table); it != tableSql_.end()) {
        TableSql& known = it->second;
        // The statements were dropped since the last use, so the pointers to them no longer hold.
        // The SQL texts are still right and stay.
        if (known.generation != statementGeneration_) {
            known.generation = statementGeneration_;
            known.readRowStatement = known.insertRowStatement = nullptr;
        }
        return &known;
    }
    // A declaration that merely has the same name as one in the dictionary gets null, and its
    // callers build their SQL anew.
    if (dictionary_->find(table.name()) != &table)
        return nullptr;
    TableSql sql;
    sql.selectList = buildSelectList(table, {});
    sql.readRow
        = QStringLiteral("SELECT %1 FROM %2 WHERE rec_no = ?").arg(sql.selectList, quoteIdentifier(table.name()));
    sql.insertRow = buildInsert(table);
    sql.generation = statementGeneration_;
    return &tableSql_.emplace(&table, std::move(sql)).first->second;
}

// The parameters must follow this order: the existing fields as the table lists them, then
// rec_deleted, row after row. Two fields and three rows give three groups of three marks. rec_no
// is left out, so the database gives the number.
QString Database::buildInsert(const TableDef& table, int rows, bool returning)
{
    QStringList cols, marks;
    for (int i = 0; i < table.fieldCount(); ++i) {
        if (!hasColumn(table, i))
            continue;
        cols << quoteIdentifier(table.field(i).name);
        marks << QStringLiteral("?");
    }
    cols << QStringLiteral("rec_deleted");
    marks << QStringLiteral("?");
    const QString row = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList values;
    for (int r = 0; r < rows; ++r)
        values << row;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
               .arg(quoteIdentifier(table.name()), cols.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")))
        + (returning ? QStringLiteral(" RETURNING rec_no") : QString());
}

// A field without a column is replaced by its blank value, so field i stays in place i + 2, where
// rowFrom looks for it.
QString Database::buildSelectList(const TableDef& table, const QString& prefix)
{
    QStringList cols {prefix + QStringLiteral("rec_no"), prefix + QStringLiteral("rec_deleted")};
    for (int i = 0; i < table.fieldCount(); ++i) {
        const FieldDef& f = table.field(i);
        if (hasColumn(table, i))
            cols << prefix + quoteIdentifier(f.name);
        else
            cols << storage::blankLiteral(dialect_, f);
    }
    return cols.join(QStringLiteral(", "));
}

// Expects the columns in the order of buildSelectList, starting at first; a query over several
// tables can so hold more than one record side by side.
Record Database::rowFrom(const TableDef& table, const Statement& st, int first)
{
    std::vector<Value> values;
    values.reserve(static_cast<size_t>(table.fieldCount()));
    for (int i = 0; i < table.fieldCount(); ++i)
        values.push_back(storage::decodeColumn(dialect_, table.field(i), st, first + 2 + i));
    Record r(table, std::move(values));
    r.setRecno(storage::integerColumn(st, first));
    r.setDeleted(storage::integerColumn(st, first + 1) != 0);
    return r;
}

// Also finds a row marked deleted; an empty result means that there is no row with this number.
std::optional<Record> Database::readRow(const TableDef& table, qint64 recno)
{
    TableSql* sql = tableSql(table);
    Statement& st = sql
        ? keptStatement(sql->readRowStatement, sql->readRow)
        : statement(
            QStringLiteral("SELECT %1 FROM %2 WHERE rec_no = ?").arg(selectList(table), quoteIdentifier(table.name())));
    st.execute({recno});
    std::optional<Record> r;
    if (st.next())
        r = rowFrom(table, st);
    st.finish();
    return r;
}

// Field rules come before the rules of the table, and the first refusal ends the check, so the
// user sees one message at a time. A row rule may therefore count on the field rules having
// passed.
void Database::checkRules(const TableDef& table, const Record& row) const
{
    for (int i = 0; i < table.fieldCount(); ++i) {
        const FieldDef& f = table.field(i);
        if (f.rule && !f.rule(row.value(i)))
            throw Error(ErrorKind::RuleRefused,
                        f.ruleText.isEmpty()
                            ? QStringLiteral("Ongeldige waarde in %1").arg(f.caption.isEmpty() ? f.name : f.caption)
                            : f.ruleText);
    }
    for (const auto& rule : table.rules())
        if (rule.check && !rule.check(row))
            throw Error(ErrorKind::RuleRefused, rule.text);
}

qint64 Database::insertRow(const TableDef& table, const Record& row)
{
    // The wish goes with this insert, also one refused before it is sent.
    const bool last = std::exchange(lastInsert_, false) && depth_ == 1;
    // Before anything is sent, so a refused row leaves the database and the transaction as they
    // were.
    checkRules(table, row);
    wrote(table);
    std::vector<SqlValue> params;
    for (int i = 0; i < table.fieldCount(); ++i)
        if (hasColumn(table, i))
            params.push_back(storage::encode(dialect_, table.field(i), row.value(i)));
    params.emplace_back(qint64(row.deleted() ? 1 : 0));
    TableSql* sql = tableSql(table);
    Statement& st = sql ? keptStatement(sql->insertRowStatement, sql->insertRow) : statement(buildInsert(table));
    if (last)
        st.executeLast(params);
    else
        st.execute(params);
    // Stays 0 when the statement returns no row.
    qint64 recno = 0;
    if (st.next())
        recno = storage::integerColumn(st, 0);
    st.finish();
    return recno;
}

// All rows are checked before the first is sent. They may go out in several statements, so they
// stand or fall together only inside a transaction of the caller. No record numbers are returned.
void Database::insertRows(const TableDef& table, const std::vector<Record>& rows)
{
    if (rows.empty())
        return;
    for (const Record& row : rows)
        checkRules(table, row);
    wrote(table);
    int columns = 1; // rec_deleted
    for (int i = 0; i < table.fieldCount(); ++i)
        columns += hasColumn(table, i) ? 1 : 0;
    // 999 parameters a statement: the least that any build of SQLite takes.
    const int perStatement = std::max(1, 999 / columns);
    TableSql* sql = tableSql(table);
    // With 12 fields and rec_deleted a row takes 13 parameters, so 999 / 13 = 76 rows fit in a
    // statement, and 200 rows go out as 76, 76 and 48.
    for (size_t first = 0; first < rows.size(); first += static_cast<size_t>(perStatement)) {
        const int count = static_cast<int>(std::min(rows.size() - first, static_cast<size_t>(perStatement)));
        std::vector<SqlValue> params;
        params.reserve(static_cast<size_t>(count * columns));
        for (size_t r = first; r < first + static_cast<size_t>(count); ++r) {
            for (int i = 0; i < table.fieldCount(); ++i)
                if (hasColumn(table, i))
                    params.push_back(storage::encode(dialect_, table.field(i), rows[r].value(i)));
            params.emplace_back(qint64(rows[r].deleted() ? 1 : 0));
        }
        QString text;
        if (sql) {
            // The text is kept by the number of rows: one for full statements and one for each
            // size of remainder that has occurred.
            QString& kept = sql->insertRows[count];
            if (kept.isEmpty())
                kept = buildInsert(table, count, false);
            text = kept;
        } else {
            text = buildInsert(table, count, false);
        }
        executeWrite(statement(text), params);
    }
}

// With an original the row is written only if the written fields still have the values the caller
// once read; that finds changes by others without a lock. With changedOnly, a change by someone
// else to a field not written here is no conflict.
void Database::updateRow(const TableDef& table, const Record& row, const Record* original, bool changedOnly)
{
    checkRules(table, row);
    // The fields written, behind whether they are checked against the original values.
    std::vector<int> written {original ? 1 : 0};
    std::vector<SqlValue> params, checkParams;
    for (int i = 0; i < table.fieldCount(); ++i) {
        if ((changedOnly && !row.changed(i)) || !hasColumn(table, i))
            continue;
        const FieldDef& f = table.field(i);
        written.push_back(i);
        params.push_back(storage::encode(dialect_, f, row.value(i)));
        if (original)
            checkParams.push_back(storage::encode(dialect_, f, original->value(i)));
    }
    // Just the leading flag is there, so no field needs writing. The row is not looked up either:
    // a record that is gone goes unnoticed here.
    if (written.size() == 1)
        return;
    wrote(table);
    // Fields a and b with an original give SET a = ?, b = ? WHERE rec_no = ? AND a = ? AND b = ?.
    // The parameters are put in that order below: new values, record number, old values.
    const auto text = [&] {
        QStringList sets, checks;
        for (size_t k = 1; k < written.size(); ++k) {
            const QString set = QStringLiteral("%1 = ?").arg(quoteIdentifier(table.field(written[k]).name));
            sets << set;
            if (original)
                checks << set;
        }
        QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rec_no = ?")
                          .arg(quoteIdentifier(table.name()), sets.join(QStringLiteral(", ")));
        if (!checks.isEmpty())
            sql += QStringLiteral(" AND ") + checks.join(QStringLiteral(" AND "));
        return sql;
    };
    params.emplace_back(row.recno());
    params.insert(params.end(), checkParams.begin(), checkParams.end());
    TableSql* kept = tableSql(table);
    QString made;
    if (kept) {
        // The flag and field numbers together are the key: fields 2 and 5 with a check give 1, 2,
        // 5 and without one 0, 2, 5, which are two different texts.
        QString& known = kept->updates[written];
        if (known.isEmpty())
            known = text();
        made = known;
    } else {
        made = text();
    }
    Statement& st = statement(made);
    st.execute(params);
    // SQLite and Postgres count the rows that matched, so writing equal values is not 0. Reading
    // the row again tells a record that is gone from one whose old values no longer match.
    if (st.changes() == 0) {
        if (!readRow(table, row.recno()))
            throw Error(ErrorKind::Missing,
                        QStringLiteral("Record %1 van %2 bestaat niet meer").arg(row.recno()).arg(table.name()));
        if (original)
            throw Error(ErrorKind::Conflict,
                        QStringLiteral("Record %1 van %2 werd intussen door een andere gebruiker gewijzigd")
                            .arg(row.recno())
                            .arg(table.name()));
    }
}

// Sets or clears the mark; the row stays until pack removes it. No rules are checked, but clearing
// the mark brings the row back into indexes over live rows and can fail there on a key used since.
void Database::setDeleted(const TableDef& table, qint64 recno, bool deleted)
{
    wrote(table);
    Statement& st = statement(
        QStringLiteral("UPDATE %1 SET rec_deleted = ? WHERE rec_no = ?").arg(quoteIdentifier(table.name())));
    st.execute({qint64(deleted ? 1 : 0), recno});
    if (st.changes() == 0)
        throw Error(ErrorKind::Missing,
                    QStringLiteral("Record %1 van %2 bestaat niet meer").arg(recno).arg(table.name()));
}

} // namespace orv::data

namespace orv::data {

// Removes the row itself instead of marking it. Unlike setDeleted it does not complain when the
// record is not there.
void Database::deleteRowForGood(const TableDef& table, qint64 recno)
{
    wrote(table);
    statement(QStringLiteral("DELETE FROM %1 WHERE rec_no = ?").arg(quoteIdentifier(table.name()))).execute({recno});
}

} // namespace orv::data
