// A dossier's database: one connection, its dictionary, its prepared statements, transactions, record
// locks and the structure of its tables.
#pragma once

#include "platform/data/connection.h"
#include "platform/data/dictionary.h"
#include "platform/data/record.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace orv::data {

class Database;

// What a structure check found for one table; empty `changes` means the table is current.
struct StructureReport {
    QString table;
    bool missing = false;
    QStringList changes; // readable lines: "veld kl_naam: breedte 30 -> 40"
    [[nodiscard]] bool current() const { return !missing && changes.isEmpty(); }
};

// Whatever writes several rows is one short transaction. Nested transactions become savepoints. A
// transaction that is not committed is rolled back when it goes out of scope. On PostgreSQL a statement
// that fails spoils its whole transaction (the commit then fails with that error): to go on after a
// failure that is caught, run the attempt in a nested Transaction.
//
// A transaction opened `Whole` is undone as a whole on any failure, as a run that rolls it back on every
// error wants: the transactions nested in it take no savepoints, and a nested one that is rolled back
// makes its commit fail and undo everything. A write that fails inside it ends it: the caller rolls it back.
//
// One opened `Joined` is a transaction of its own when none is open; inside one it is part of it without a
// savepoint, for writes that belong together but that no caller goes on after when they fail: rolled back,
// it makes the enclosing commit fail and undo everything, as in a whole one.
class Transaction {
public:
    enum Nesting { Savepoints, Whole, Joined };
    explicit Transaction(Database& db, Nesting nesting = Savepoints);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();
    // The next row inserted (Database::insertRow) is this transaction's last write, and commit() follows it
    // unless it fails. The wish goes with that call, also one that refuses its row. Where this is the outermost
    // transaction, a server takes the COMMIT in the exchange of that insert: nothing runs between them, and a rollback
    // in place of the commit undoes nothing any more. A transaction nested in it before the insert undoes the wish.
    void endsWithInsert();

private:
    Database* db_;
    bool open_ = true;
};

// The write of one statement: a transaction of its own when none is open. Inside one it takes a savepoint
// only where the engine cannot undo a failed statement on its own: PostgreSQL spoils the whole transaction,
// SQLite undoes the statement alone and the transaction goes on.
class SingleWrite {
public:
    explicit SingleWrite(Database& db);
    void commit()
    {
        if (tx_)
            tx_->commit();
    }
    // See Transaction::endsWithInsert.
    void endsWithInsert()
    {
        if (tx_)
            tx_->endsWithInsert();
    }

private:
    std::optional<Transaction> tx_;
};

// Work in progress, such as the lines of a document being typed. While one is held, a transaction the
// database begins is seen by every workstation at its commit, as any other, but its commit does not wait for
// the disk to hold it; one already open when it is taken stays as it began. The next commit made outside one
// (the document's save) waits for the disk, and everything committed before it is on the disk with it. A
// machine that goes down before then loses only the latest of those commits, each whole and in their order:
// the entry is left as it stood a few keys earlier, to be undone or taken up as any entry a halted
// workstation left half typed. One taken with `inProgress` false changes nothing.
class Provisional {
public:
    explicit Provisional(Database& db, bool inProgress = true);
    ~Provisional();
    Provisional(const Provisional&) = delete;
    Provisional& operator=(const Provisional&) = delete;

private:
    Database* db_;
};

// Who holds a lock inside this process: each data session is its own owner, so that two sessions of
// one program see each other's locks as they see those of other programs.
using LockOwner = const void*;

class Database : public std::enable_shared_from_this<Database> {
public:
    // "sqlite:<file>" or "postgres:<conninfo>"; a plain path means SQLite.
    static std::shared_ptr<Database> open(const QString& target, const Dictionary& dictionary = Dictionary::program());
    ~Database();

    [[nodiscard]] Connection& connection() { return *connection_; }
    [[nodiscard]] Dialect dialect() const { return dialect_; }
    [[nodiscard]] const Dictionary& dictionary() const { return *dictionary_; }
    [[nodiscard]] const QString& target() const { return target_; }

    // A prepared statement for the text, prepared once per database and kept until the structure of a
    // table changes; each such change begins a new generation, so that a caller that keeps the reference
    // knows when to ask again.
    Statement& statement(const QString& sql);
    [[nodiscard]] quint64 statementGeneration() const { return statementGeneration_; }
    // Runs a write whose rows and count the caller does not read. In a transaction that any failure undoes
    // whole, the engine may send it with what follows, and a failure shows there or at the commit.
    void executeWrite(Statement& st, const std::vector<SqlValue>& params);

    // --- transactions (prefer the Transaction guard) ---
    // See Transaction::Nesting: `Whole` counts on the outermost transaction, `Joined` on a nested one.
    void begin(Transaction::Nesting nesting = Transaction::Savepoints);
    void commit();
    void rollback();
    [[nodiscard]] int transactionDepth() const { return depth_; }
    // The transactions open in this program over every database: a person asked while one is open keeps the
    // other workstations waiting (the tests' message seam checks it).
    [[nodiscard]] static int openTransactions();
    // Runs the action once the transaction open now is committed as a whole (at once when none is open); a
    // rollback of the transaction, or of the savepoint it was asked in, drops it. For what must follow only a
    // durable change and may take locks or ask (another dossier's stock). The action must not throw: the
    // commit it follows stands.
    void afterCommit(std::function<void()> action);

    // --- structure ---
    StructureReport checkStructure(const TableDef& table);
    // Brings one table up to the dictionary without losing a value; one transaction per table, so an
    // interrupted run is finished by the next.
    // With `indexFailures`, each index is made on its own: one that cannot be made (double keys) is listed
    // there with its cause, and the rest of the table is brought up to date all the same.
    void updateStructure(const TableDef& table, std::vector<Error>* indexFailures = nullptr);
    // Every table of the dictionary; `progress` gets each table's name before it is done.
    void updateAll(const std::function<void(const QString&)>& progress = {});
    [[nodiscard]] bool tableExists(const TableDef& table);
    // Removes the rows marked deleted; record numbers of the others stay.
    void pack(const TableDef& table);
    // Rebuilds the indexes of a table (after a crash or a damaged index), each on its own: one that cannot
    // be made leaves the others made. Throws the first failure once all that can be are made.
    void reindex(const TableDef& table);
    // As reindex, and returns each index that could not be made, with its cause.
    std::vector<Error> rebuildIndexes(const TableDef& table);
    // Removes every row of a table at once.
    void zap(const TableDef& table);
    // Engine's own integrity check over the whole database; empty when all is well.
    QString integrityCheck();
    // Stable number of a table, used for lock keys; assigned when the table is created.
    qint64 tableNumber(const TableDef& table);

    // --- locks ---
    // A record or table lock let go while a transaction is open is let go for other programs only when the
    // transaction ends: until then they would read the row as it was before and write over what this one
    // wrote under the lock. Other sessions of this program, which share the transaction, may take it at once.
    bool tryLockRecord(LockOwner owner, const TableDef& table, qint64 recno);
    void unlockRecord(LockOwner owner, const TableDef& table, qint64 recno);
    [[nodiscard]] bool isLockedBy(LockOwner owner, const TableDef& table, qint64 recno) const;
    bool tryLockTable(LockOwner owner, const TableDef& table);
    void unlockTable(LockOwner owner, const TableDef& table);
    // Releases every record and table lock the owner holds (a data session closing).
    void releaseAll(LockOwner owner);
    // Use of the whole dossier: every session that works in it holds it shared, and one that needs the dossier
    // alone (structure update, repair) holds it exclusively. Tried once: false while another owner, here or in
    // another program, holds it in a conflicting way. Re-entrant; a shared hold is turned into an exclusive
    // one when its owner is the only one. It lasts until unlocked as often as it was taken (releaseAll leaves
    // it), or until the database is closed or its program dies.
    bool tryLockDossier(LockOwner owner, bool exclusive);
    void unlockDossier(LockOwner owner);
    [[nodiscard]] bool holdsDossier(LockOwner owner, bool exclusive = false) const;

    // --- rows by record number (the work areas and views build on these) ---
    // The row with that record number, deleted or not; nullopt when it does not exist.
    std::optional<Record> readRow(const TableDef& table, qint64 recno);
    // Inserts the row and returns its new record number. Checks field and table rules.
    qint64 insertRow(const TableDef& table, const Record& row);
    // Inserts the rows in their order, as insertRow does each, in as few statements as the engine takes
    // parameters for (one for a document's lines), for a caller that does not need their record numbers:
    // nothing waits for them.
    void insertRows(const TableDef& table, const std::vector<Record>& rows);
    // Writes the changed fields of `row` (all fields when `changedOnly` is false). With `original`, the
    // write happens only while the stored values of those fields still equal the original ones, and a
    // row that changed meanwhile raises Conflict. Missing raises Missing.
    void updateRow(const TableDef& table, const Record& row, const Record* original, bool changedOnly = true);
    void setDeleted(const TableDef& table, qint64 recno, bool deleted);
    // Removes a row at once (a new row abandoned before it was ever saved), so its key is free again.
    void deleteRowForGood(const TableDef& table, qint64 recno);

    // How often this program wrote the table (rows inserted, changed, deleted): a row read before is as
    // stored while the count stays.
    [[nodiscard]] quint64 writes(const TableDef& table) const
    {
        const auto it = writes_.find(&table);
        return it == writes_.end() ? 0 : it->second;
    }

    // Another program changed a row of the table (found when it was read afresh): what was read of the
    // table before is read again.
    void noteChanged(const TableDef& table) { wrote(table); }

    // The rows that seeks found in a table kept in memory (TableDef::keptInMemory), by the order and key
    // of the seek; null when not kept (then the engine is asked). Forgotten when the table is written and
    // when a transaction is rolled back.
    [[nodiscard]] const Record* keptSeek(const TableDef& table, const QString& key);
    void keepSeek(const TableDef& table, const QString& key, const Record& row);
    // Every row of the table that is not marked deleted, in record order, read in one statement; a table
    // kept in memory reads them once until it is written.
    std::vector<Record> rowsOf(const TableDef& table);

    // Checks field and table rules; throws RuleRefused with the rule's text.
    void checkRules(const TableDef& table, const Record& row) const;

    // Whether the table's column exists in this database (an optional field may be missing in a dossier
    // that was not brought up to date).
    bool hasColumn(const TableDef& table, int field);

    // SELECT list of every field of a table, in field order, behind `rec_no, rec_deleted`.
    QString selectList(const TableDef& table, const QString& prefix = {});
    // Reads a row from a statement whose columns are selectList(table) starting at `first`.
    Record rowFrom(const TableDef& table, const Statement& st, int first = 0);

private:
    Database(std::unique_ptr<Connection> connection, const QString& target, const Dictionary& dictionary);
    void ensureMeta();
    void createTable(const TableDef& table);
    // Without `failures` the first index that cannot be made throws; with it, each is made in a savepoint
    // of its own and the failures are collected.
    void createIndexes(const TableDef& table, std::vector<Error>* failures = nullptr);
    void renumberSharedLines(const TableDef& table, const TagDef& tag);
    void rebuildTable(const TableDef& table, const std::vector<ColumnInfo>& existing);
    QString indexName(const TableDef& table, const TagDef& tag) const;
    QString indexSql(const TableDef& table, const TagDef& tag) const;
    void writeMeta(const TableDef& table);
    qint64 lockKey(const TableDef& table, qint64 recno);
    // The engine's lock on a key, taken or let go; one let go inside a transaction is held until it ends.
    bool takeKey(qint64 key, bool exclusive);
    void releaseKey(qint64 key, bool exclusive);
    void releaseKeys(const std::vector<LockBackend::Key>& keys);
    void releaseAtEnd();
    // Whether the key, in either way, is let go only at the end of the open transaction.
    [[nodiscard]] bool releasedAtEnd(qint64 key) const;
    // Ends the innermost nested level: whether it took a savepoint.
    bool leaveNested();

    struct Held {
        LockOwner owner;
        int count;
    };
    struct DossierHold {
        int count = 0;
        bool exclusive = false;
    };

    std::unique_ptr<Connection> connection_;
    Dialect dialect_;
    QString target_;
    const Dictionary* dictionary_;
    // The SQL of a dictionary table that every read repeats, made once (until its structure changes).
    struct TableSql {
        QString selectList;
        QString readRow;
        QString insertRow;
        std::map<int, QString> insertRows; // by the number of rows
        // The prepared statements of these texts, found once in the statement generation they belong to.
        quint64 generation = 0;
        Statement* readRowStatement = nullptr;
        Statement* insertRowStatement = nullptr;
        // The updates by the fields they write, each with "checked against the original values" in front.
        std::map<std::vector<int>, QString> updates;
    };
    TableSql* tableSql(const TableDef& table);
    // The statement of the text, kept in `kept` once prepared.
    Statement& keptStatement(Statement*& kept, const QString& sql);
    QString buildSelectList(const TableDef& table, const QString& prefix);
    QString buildInsert(const TableDef& table, int rows = 1, bool returning = true);

    std::unordered_map<QString, std::unique_ptr<Statement>> statements_;
    quint64 statementGeneration_ = 0;
    void dropStatements()
    {
        statements_.clear();
        ++statementGeneration_;
    }
    std::unordered_map<const TableDef*, TableSql> tableSql_;
    std::map<QString, qint64> tableNumbers_;
    std::map<QString, std::set<QString>> columns_;
    std::map<qint64, Held> recordLocks_; // key -> holder
    std::map<qint64, std::map<LockOwner, int>> tableShares_; // table key -> owners holding record locks
    std::map<qint64, Held> tableLocks_;
    std::map<LockOwner, DossierHold> dossierHolds_;
    std::map<std::pair<qint64, bool>, int> releasedAtEnd_; // (key, exclusive) -> times let go in the transaction
    std::unordered_map<const TableDef*, quint64> writes_;
    void wrote(const TableDef& table)
    {
        ++writes_[&table];
        if (table.keptInMemory()) {
            kept_.erase(table.name());
            keptRows_.erase(table.name());
        }
    }
    std::unordered_map<QString, std::unordered_map<QString, Record>> kept_; // by table name, then key
    std::unordered_map<QString, std::vector<Record>> keptRows_; // by table name
    std::vector<std::pair<int, std::function<void()>>> afterCommit_; // the depth each was asked at
    int depth_ = 0;
    int provisional_ = 0; // Provisional scopes held
    friend class Provisional;
    friend class Transaction;
    bool whole_ = false; // the open transaction takes no savepoints
    bool spoiled_ = false; // a transaction nested without a savepoint was rolled back
    // The next insertRow ends the outermost transaction (Transaction::endsWithInsert): every begin clears it,
    // and insertRow takes it, acting on it only at depth 1.
    bool lastInsert_ = false;
    std::vector<bool> savepoints_; // of each nested level: whether it took a savepoint
};

} // namespace orv::data
