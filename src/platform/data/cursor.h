// In-memory cursors: typed rows with index orders and stable sorting (equal keys stay in record order).
// Lists, prints and statistics run one query into a cursor and read it here.
#pragma once

#include "platform/data/area.h"

#include <memory>
#include <vector>

namespace orv::data {

class Database;

// The structure of a cursor, built at run time: the same field types and tags as a table.
class CursorDef : public TableDef {
public:
    explicit CursorDef(const QString& name);
    // A copy of a table's fields (and, with `withTags`, its tags).
    static std::unique_ptr<CursorDef> like(const TableDef& table, const QString& name, bool withTags = true);

    using TableDef::addField;
    int add(const QString& name, FieldType type, int width = 0, int decimals = 0);
    int addTag(const QString& name, const std::vector<Segment>& segments);
    void copyTag(const TagDef& tag);
};

class Cursor : public Area {
public:
    // The definition may be shared with other cursors (those of a query run again): it does not change.
    Cursor(std::shared_ptr<const CursorDef> def, const QString& alias);
    ~Cursor() override;

    [[nodiscard]] const TableDef& table() const override { return *def_; }
    [[nodiscard]] const CursorDef& definition() const { return *def_; }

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
    [[nodiscard]] bool eof() const override { return currentRow_ < 0; }
    [[nodiscard]] bool bof() const override { return bof_; }
    [[nodiscard]] bool found() const override { return found_; }
    [[nodiscard]] qint64 recno() const override;
    [[nodiscard]] qint64 count() override;

    void setFilter(Filter f) override;
    [[nodiscard]] const Filter& filter() const override { return filter_; }
    void setRange(const QString& low, const QString& high) override;
    void clearRange() override;
    [[nodiscard]] std::optional<std::pair<QString, QString>> range() const override { return range_; }

    [[nodiscard]] const Record& current() const override;
    void setValue(int field, const Value& v) override;
    using Area::setValue;
    void append() override;
    void remove() override;
    void recall() override;

    // Cursors are always their own buffer: commit and revert act on the rows' change marks only.
    void setBuffering(Buffering) override { }
    [[nodiscard]] Buffering buffering() const override { return Buffering::Table; }
    void commit(bool force = false) override;
    void revert() override;
    [[nodiscard]] bool hasPending() const override;
    [[nodiscard]] Record original() const override;

    bool tryLock() override { return !eof(); }
    void unlock() override { }
    [[nodiscard]] bool isLocked() const override { return !eof(); }

    // Every row, deleted ones included, in record order (recno - 1 is the index).
    [[nodiscard]] const std::vector<Record>& rows() const { return rows_; }
    // Row `index` as it was loaded; a row added since has record number -1 here.
    [[nodiscard]] const Record& originalRow(std::size_t index) const
    {
        return originals_[index] ? *originals_[index] : rows_[index];
    }
    // Takes the present rows as the loaded state (after their changes were written elsewhere).
    void acceptChanges();
    // Sets a value without change marks or notification (a view filling in a stored record number).
    void loadValue(qint64 row, int field, const Value& v) { touch(static_cast<size_t>(row)).load(field, v); }
    [[nodiscard]] qint64 rowCount() const { return static_cast<qint64>(rows_.size()); }
    // Gives every row (deleted ones included, in record order, as they are now) to the caller, and is left
    // empty.
    [[nodiscard]] std::vector<Record> takeRows();
    // Adds a row as it is (a query filling the cursor); its change marks are cleared.
    void addRow(Record r);
    void clear();
    // Called after every change of a row, with the row as it was and as it is now; views write through it.
    std::function<void(const Record& before, const Record& after)> onChange;
    std::function<void()> onCommit;

protected:
    void restorePosition(qint64 recno, bool eof, bool bof) override;

private:
    void rebuild() const;
    // The row, its loaded state kept before its first change.
    Record& touch(std::size_t index);
    [[nodiscard]] bool visible(const Record& r) const;
    void invalidate() { dirty_ = true; }
    void positionOn(qint64 index);

    std::shared_ptr<const CursorDef> def_;
    std::vector<Record> rows_;
    // The loaded state of each row that changed or was added since: a row without one is as it was loaded.
    std::vector<std::unique_ptr<Record>> originals_;
    std::vector<TagDef> tempTags_;
    int order_ = -1;
    Filter filter_;
    std::optional<std::pair<QString, QString>> range_;
    mutable std::vector<qint64> visible_; // row indexes in the current order
    mutable bool dirty_ = true;
    qint64 pos_ = -1; // index into visible_
    qint64 currentRow_ = -1; // index into rows_ of the row the pointer stands on
    bool bof_ = true;
    bool found_ = false;
    Record blank_;
};

} // namespace orv::data
