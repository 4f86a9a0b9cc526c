// A work area: a table, view or cursor opened under an alias in a data session, with its own order,
// filter, key range, position and buffering. Business code holds a reference to it; nothing leans on
// "the current area".
#pragma once

#include "platform/data/connection.h"
#include "platform/data/record.h"

#include <functional>
#include <optional>
#include <vector>

namespace orv::data {

// A filter: a condition in SQL where it could be translated (with parameters in stored form), the part
// that must be evaluated per row, and the whole condition in C++ for rows that are not in the database
// (pending new rows, cursors). `text` is how it was written; the saved state keeps it whole.
struct Filter {
    QString text;
    QString sql;
    std::vector<SqlValue> params;
    std::function<bool(const Record&)> residual;
    std::function<bool(const Record&)> full;
    // The fields that `sql` holds to one value each (field index, value): pages in an order that begins with
    // them bound the segments behind them alone.
    std::vector<std::pair<int, Value>> pinned;

    [[nodiscard]] bool empty() const { return sql.isEmpty() && !residual && !full; }
    // A filter written in C++: evaluated per row (and in full for pending rows and cursors).
    static Filter predicate(std::function<bool(const Record&)> f, const QString& text = {});
};

enum class Buffering { None, Row, Table };

// The saved state of an area: order, filter, key range and position.
struct AreaState {
    int order = -1;
    Filter filter;
    std::optional<std::pair<QString, QString>> range;
    qint64 recno = 0;
    bool eof = false;
    bool bof = false;
};

class Area {
public:
    virtual ~Area() = default;

    [[nodiscard]] virtual const TableDef& table() const = 0;
    [[nodiscard]] const QString& alias() const { return alias_; }

    // --- order: -1 is record order; otherwise a tag of the table (or a temporary order) ---
    virtual void setOrder(int tag) = 0;
    void setOrder(const Tag& tag) { setOrder(tag.index); }
    // By name, any case; an empty name is record order. Throws Missing for an unknown tag.
    void setOrder(const QString& tagName);
    [[nodiscard]] virtual int order() const = 0;
    [[nodiscard]] virtual const TagDef* orderDef() const = 0;
    // A temporary order private to this area (a form's own sort); returns its order number.
    virtual int addTemporaryOrder(const TagDef& tag) = 0;

    // --- moving ---
    virtual void goTop() = 0;
    virtual void goBottom() = 0;
    // Moves n visible rows (negative: backwards). Past the end stands at end of file, before the start at
    // beginning of file.
    virtual void skip(int n = 1) = 0;
    // Goes to a record number whatever order, filter or range say; false when it does not exist.
    virtual bool goTo(qint64 recno) = 0;
    // Seeks a padded key in the current order. Exact: the whole key must equal it (trailing blanks not
    // counting); else any key that begins with it. A miss stands on the next higher key, or at end of file.
    virtual bool seek(const QString& key, bool exact) = 0;
    bool seek(const QString& key); // with the session's exact setting
    bool seek(const Tag& tag, const QString& key, bool exact = false);
    [[nodiscard]] virtual bool eof() const = 0;
    [[nodiscard]] virtual bool bof() const = 0;
    [[nodiscard]] virtual bool found() const = 0;
    [[nodiscard]] virtual qint64 recno() const = 0;
    // Visible rows under filter, range and the deleted setting (counts; for small tables and cursors).
    [[nodiscard]] virtual qint64 count() = 0;
    // A walk that reads only some fields says which (marked by their place): a cursor that reads its rows as
    // it walks them may then leave the others blank, from its next walk from the top on. Empty: every field
    // is read again.
    virtual void readOnly(std::vector<bool> fields) { static_cast<void>(fields); }
    // What the walks after the next one read: a cursor whose rows its database keeps reads those already in
    // the next walk, so that the walks after it go over the same rows again. Empty: nothing is known of them.
    virtual void readLater(std::vector<bool> fields) { static_cast<void>(fields); }

    // --- filter and key range ---
    virtual void setFilter(Filter f) = 0;
    void clearFilter() { setFilter(Filter {}); }
    [[nodiscard]] virtual const Filter& filter() const = 0;
    // Limits the area to the keys of the current order from `low` to `high` (a key that begins with
    // `high` is still in range).
    virtual void setRange(const QString& low, const QString& high) = 0;
    virtual void clearRange() = 0;
    [[nodiscard]] virtual std::optional<std::pair<QString, QString>> range() const = 0;

    // --- the current row ---
    // The current row as this area sees it (with pending changes); a blank row at end of file.
    [[nodiscard]] virtual const Record& current() const = 0;
    [[nodiscard]] const Value& value(int field) const { return current().value(field); }
    [[nodiscard]] const Value& value(const QString& field) const { return current().value(field); }
    template <class T> [[nodiscard]] T operator[](const Field<T>& f) const { return current()[f]; }
    // Changes a field of the current row: at once in an unbuffered area, else pending until commit.
    virtual void setValue(int field, const Value& v) = 0;
    void setValue(const QString& field, const Value& v);
    template <class T, class V> void set(const Field<T>& f, const V& v) { setValue(f.index, Value(v)); }
    // Copies the fields of the same name from a record object into the current row.
    void gather(const Record& r);
    // A blank new row, which becomes current.
    virtual void append() = 0;
    // A new row with the values of a record object (copied by field name), stored in one step.
    virtual void appendRecord(const Record& r);
    virtual void remove() = 0;
    virtual void recall() = 0;
    [[nodiscard]] bool isDeleted() const { return current().deleted(); }

    // --- buffering ---
    virtual void setBuffering(Buffering b) = 0;
    [[nodiscard]] virtual Buffering buffering() const = 0;
    // Writes the pending rows in one transaction. Force overwrites what others changed meanwhile; without
    // it a row changed by somebody else raises Conflict. On any error nothing is written and the rows stay
    // pending; the error is raised.
    virtual void commit(bool force = false) = 0;
    virtual void revert() = 0;
    [[nodiscard]] virtual bool hasPending() const = 0;
    // The current row as it was read, before pending changes.
    [[nodiscard]] virtual Record original() const = 0;

    // --- locks on the current row ---
    // One attempt; re-entrant. On success the row is read again, so that what is edited is what is stored.
    virtual bool tryLock() = 0;
    virtual void unlock() = 0;
    [[nodiscard]] virtual bool isLocked() const = 0;

    // --- state ---
    [[nodiscard]] AreaState state() const;
    void restore(const AreaState& s);
    // The padded key of a record object for a tag of this area's table.
    [[nodiscard]] QString keyOf(int tag, const Record& r) const;
    [[nodiscard]] QString keyOf(const Tag& tag, const Record& r) const { return keyOf(tag.index, r); }
    [[nodiscard]] bool exact() const { return exact_ ? *exact_ : false; }
    void bindExact(const bool* exact) { exact_ = exact; }
    void bindShowDeleted(const bool* show) { showDeleted_ = show; }
    [[nodiscard]] bool showDeleted() const { return showDeleted_ && *showDeleted_; }

protected:
    explicit Area(QString alias) : alias_(std::move(alias)) { }
    // Binds another area to the exact and deleted settings this one follows.
    void shareSettingsWith(Area& other) const
    {
        other.exact_ = exact_;
        other.showDeleted_ = showDeleted_;
    }
    virtual void restorePosition(qint64 recno, bool eof, bool bof) = 0;

private:
    QString alias_;
    const bool* exact_ = nullptr;
    const bool* showDeleted_ = nullptr;
};

// Saves an area's order, filter, range and position, and puts them back at the end of the scope.
class SavedState {
public:
    explicit SavedState(Area& area) : area_(&area), state_(area.state()) { }
    ~SavedState()
    {
        if (area_) {
            try {
                area_->restore(state_);
            } catch (...) { // restoring never throws out of a destructor
            }
        }
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    void dismiss() { area_ = nullptr; }

private:
    Area* area_;
    AreaState state_;
};

namespace keys {
// The key text of one segment of a row: text padded to its width, numbers right-aligned with their
// decimals, dates as yyyymmdd, logicals as T or F.
QString segmentText(const FieldDef& f, bool upper, const Value& v);
QString keyText(const TableDef& t, const TagDef& tag, const Record& r);
// Splits a padded key over the segments of a tag: one value per segment that the key covers whole,
// and, when it ends inside a text segment, that segment's beginning (`partial` true).
struct Split {
    std::vector<Value> values;
    bool partial = false;
};
Split split(const TableDef& t, const TagDef& tag, const QString& key);
bool conditionsHold(const TableDef& t, const TagDef& tag, const Record& r);
} // namespace keys

} // namespace orv::data
