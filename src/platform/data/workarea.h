// A work area over a table of the database: SQL keyset paging with cached prepared statements; no table
// is loaded whole and no step counts rows.
#pragma once

#include "platform/data/area.h"
#include "platform/data/database.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace orv::data {

class DataSession;

// An exact seek made within a turn (see Turn), with what its result depends on.
struct SoughtRow {
    quint64 turn = 0;
    quint64 writes = 0;
    quint64 filters = 0;
    std::optional<std::pair<QString, QString>> range;
    bool sessionExact = false;
    bool showDeleted = false;
    bool found = false;
    bool eof = true;
    // Shared with the area that stands on it again (see WorkArea::goTo), never changed.
    std::shared_ptr<const Record> row;
};

class WorkArea final : public Area {
public:
    WorkArea(DataSession& session, std::shared_ptr<Database> db, const TableDef& table, QString alias);
    ~WorkArea() override;

    [[nodiscard]] const TableDef& table() const override { return *table_; }
    [[nodiscard]] Database& database() const { return *db_; }
    [[nodiscard]] DataSession& session() const { return *session_; }

    void setOrder(int tag) override;
    using Area::setOrder;
    [[nodiscard]] int order() const override { return order_; }
    [[nodiscard]] const TagDef* orderDef() const override;
    int addTemporaryOrder(const TagDef& tag) override;

    void goTop() override;
    void goBottom() override;
    void skip(int n = 1) override;
    bool goTo(qint64 recno) override;
    bool seek(const QString& key, bool exact) override;
    using Area::seek;
    // Stands on the last row whose key is at most `key`, a key of every segment of the order, in one read;
    // false, at end of file, when every row's key is higher.
    bool seekLast(const QString& key);
    [[nodiscard]] bool eof() const override { return eof_; }
    [[nodiscard]] bool bof() const override { return bof_; }
    [[nodiscard]] bool found() const override { return found_; }
    [[nodiscard]] qint64 recno() const override { return eof_ ? 0 : current_.recno(); }
    [[nodiscard]] qint64 count() override;

    void setFilter(Filter f) override;
    [[nodiscard]] const Filter& filter() const override { return filter_; }
    void setRange(const QString& low, const QString& high) override;
    void clearRange() override;
    [[nodiscard]] std::optional<std::pair<QString, QString>> range() const override { return range_; }

    [[nodiscard]] const Record& current() const override { return current_; }
    void setValue(int field, const Value& v) override;
    using Area::setValue;
    void append() override;
    void appendRecord(const Record& r) override;
    // Stores new rows as appendRecord does each, in one write that does not wait for their record numbers;
    // the area is left at its end. Buffered, each row is appended to the buffer.
    void appendRecords(const std::vector<Record>& rows);
    void remove() override;
    void recall() override;

    void setBuffering(Buffering b) override;
    [[nodiscard]] Buffering buffering() const override { return buffering_; }
    void commit(bool force = false) override;
    void revert() override;
    [[nodiscard]] bool hasPending() const override { return !pending_.empty(); }
    [[nodiscard]] Record original() const override;
    // Record numbers of the rows with pending changes, new rows (negative numbers) included.
    [[nodiscard]] std::vector<qint64> pendingRecnos() const;

    bool tryLock() override;
    void unlock() override;
    [[nodiscard]] bool isLocked() const override;
    bool tryLockTable();
    void unlockTable();

    // A lock on the current row that waits until it is had; released at the end of its scope.
    // `keepTrying` is asked after each refused attempt (the number of attempts so far); returning false gives
    // up, and the lock is then not held. Without it the wait has no limit.
    class RowLock {
    public:
        RowLock() = default;
        RowLock(WorkArea* area, qint64 recno) : area_(area), recno_(recno) { }
        RowLock(RowLock&& o) noexcept : area_(o.area_), recno_(o.recno_) { o.area_ = nullptr; }
        RowLock& operator=(RowLock&& o) noexcept;
        ~RowLock() { release(); }
        [[nodiscard]] bool held() const { return area_ != nullptr; }
        explicit operator bool() const { return held(); }
        void release();

    private:
        WorkArea* area_ = nullptr;
        qint64 recno_ = 0;
    };
    RowLock lockWaiting(const std::function<bool(int attempts)>& keepTrying = {});

    // Forgets cached positions after another area of the session wrote to the same table.
    // Reads the current row again (from the area that wrote it, when that area stands on it).
    void refresh(const WorkArea* writer = nullptr);

    // Up to `n` visible rows next to `from` in the current order, as skip() would meet them (nullptr:
    // from the first row forwards, or from the last backwards), read a page per statement; the pointer
    // does not move. A grid fetches the rows it shows this way. Only the key and the record number of
    // `from` count, so a blank record with a record number stands for a place in record order.
    // `fields`: the fields the caller reads of the rows; the others stay blank (the order's key is always
    // read). Empty, or under a filter tested per row: every field.
    std::vector<Record> fetch(const Record* from, int n, bool forward, const std::vector<int>& fields = {});
    // The visible rows that `keep` takes (all without it), as a walk from the top with skip() would meet them,
    // read a page of `pageRows` per statement instead of a statement per row; the pointer does not move.
    std::vector<Record> visibleRows(const std::function<bool(const Record&)>& keep = {}, int pageRows = 500);

protected:
    void restorePosition(qint64 recno, bool eof, bool bof) override;

private:
    struct Pending {
        Record original;
        Record row;
        bool isNew = false;
    };
    struct Position {
        std::vector<Value> key;
        qint64 recno = 0;
    };
    // The record number of the last row read from the database when it shared the key of the position it was
    // read from, else 0: a step on from that row is likely inside that run of rows too.
    qint64 keyRun_ = 0;

    [[nodiscard]] const TagDef* tagFor(int order) const;
    // Which bounds of the key range the condition holds.
    enum class RangeBounds { Both, LowOnly, HighOnly };
    QString baseWhere(std::vector<SqlValue>& params, RangeBounds bounds = RangeBounds::Both) const;
    // The position lies at or past the range's bound behind it in the direction of moving.
    [[nodiscard]] bool passedRangeBound(const Position& from, bool forward) const;
    QString orderBy(bool ascending) const;
    [[nodiscard]] std::vector<Value> keyValues(const Record& r) const;
    [[nodiscard]] Position positionOf(const Record& r) const;
    // Where a row stands in the order: a stored row keeps the place of its stored key until its pending
    // changes are committed; a new row stands where its values put it.
    [[nodiscard]] Position placeOf(const Record& r) const;
    [[nodiscard]] int comparePositions(const Position& a, const Position& b) const;
    std::optional<Record> dbNeighbour(const Position* from, bool forward);
    std::vector<Record> dbRows(const Position* from, bool forward, int limit, const std::vector<int>* fields = nullptr);
    // The statement of a row read: the fields read (empty: all), the condition, the direction and the limit.
    Statement& rowStatement(const std::vector<int>& read, const QString& where, bool forward, int limit);
    std::optional<Record> pendingNeighbour(const Position* from, bool forward) const;
    // The filter holds the field to that value on every row.
    [[nodiscard]] bool pinnedTo(int field, const Value& v) const;
    [[nodiscard]] bool visibleInC(const Record& r) const;
    [[nodiscard]] bool passesResidual(const Record& r) const;
    [[nodiscard]] Record overlay(Record r) const;
    // Moves to the next visible row after `from` (nullptr: from the start) in the given direction.
    bool step(const Position* from, bool forward);
    void setCurrent(Record r);
    void setEof();
    void setBof();
    void leaveRow();
    // A record object as a row of this table: each field in its stored form.
    [[nodiscard]] Record storedRow(const Record& r) const;
    void writeUnbuffered(const Record& row, bool deletedChanged);
    void markDeleted(bool deleted);
    // The pending entry of the current row, made from the row as it stands when there is none.
    Pending& pendingForCurrent();
    [[nodiscard]] qint64 orderRecno(qint64 recno) const;
    SqlValue encodeSegment(size_t i, const Value& v) const;
    void ensureOtherOwnerHasNoLock(qint64 recno);

    DataSession* session_;
    std::shared_ptr<Database> db_;
    const TableDef* table_;
    int order_ = -1;
    std::vector<TagDef> tempTags_;
    // The order's segments and ORDER BY texts as SQL, made once per order (an order's tag never changes:
    // temporary ones are only added), as every seek and page fetch builds its statement from them.
    struct OrderSql {
        int order = -1;
        bool made = false;
        std::vector<QString> segments;
        QString ascending, descending;
    };
    mutable OrderSql orderSql_;
    // The database's statements of the row reads, by all of their text but the select list, with the
    // database's statement generation they were found in.
    std::unordered_map<QString, std::pair<quint64, Statement*>> rowStatements_;
    const OrderSql& orderSql() const;
    Filter filter_;
    std::optional<std::pair<QString, QString>> range_;
    Record current_;
    bool eof_ = true;
    bool bof_ = true;
    bool found_ = false;
    Buffering buffering_ = Buffering::None;
    std::map<qint64, Pending> pending_;
    // The last exact seek within the turn of an area with a filter or a key range (see Turn); those of
    // other areas are kept by the session, for all its areas on the table.
    std::optional<SoughtRow> seekMemo_;
    // The row the area left for that seek, to stand on again without reading it (a saved state restored).
    Record seekLeft_;
    // The row last read under the lock the area holds on it, in that turn.
    std::optional<std::pair<qint64, quint64>> lockedRead_;
    quint64 lockedWrites_ = 0;
    Record lockedRow_;
    QString seekKey_;
    int seekOrder_ = -1;
    std::shared_ptr<const Record> lastSought_;
    quint64 lastSoughtTurn_ = 0;
    quint64 lastSoughtWrites_ = 0;
    [[nodiscard]] SoughtRow* soughtFor(const QString& key);
    // The first tag that orders the rows as the current order does: the order under which seeks are remembered.
    [[nodiscard]] int sameRowsOrder() const;
    quint64 filters_ = 0; // counts the filters set
    qint64 nextNew_ = -1;
};

} // namespace orv::data
