// The rows of a query read while they are walked: a print of many thousand rows goes through them from the top
// and never holds them whole.
#pragma once

#include "platform/data/cursor.h"

#include <functional>
#include <memory>
#include <optional>

namespace orv::data {

// The rows of one run of a query, in its order, hidden ones (deleted) among them. A row is only made when it
// is asked for: a walk that only counts, or looks for a record number, does not decode the rows it passes.
class RowReader {
public:
    virtual ~RowReader() = default;
    // Moves to the next row; false at the end.
    virtual bool step() = 0;
    // Of the row stepped to: its record number in the run, its deleted mark, and the row itself.
    [[nodiscard]] virtual qint64 recno() const = 0;
    [[nodiscard]] virtual bool deleted() const = 0;
    virtual Record row() = 0;
    // Back before the first row, for a walk from the top. The rows may be those of the first run still.
    virtual void rewind() = 0;
    // Moves past the rows still to come without making or fetching them, where that can be done: how many
    // they were, every one of them showing. Nullopt where they are to be stepped through.
    virtual std::optional<qint64> passRest() { return std::nullopt; }
    // Steps and makes the row; false at the end.
    bool next(Record& row)
    {
        if (!step())
            return false;
        row = this->row();
        return true;
    }
};

// A cursor that reads its rows as it moves forward, each walk from the top on the run of the query that its
// reader holds (run again, or the rows the server kept). Anything
// else (an order, a filter or range, a seek, a step back, a change) first reads every row into an in-memory
// cursor and goes on there from the same row, so that every use of a cursor stays right and only a walk
// from the top stays cheap.
class StreamCursor : public Area {
public:
    // `open` runs the query and gives its reader, whose rows hold the fields marked (empty: all of them) and
    // may leave the others blank. `count`, where every row of the query shows, counts them up to a number (0:
    // all) without running the query: the pointer then goes to a row by its number without reading up to it,
    // and reads it when it is asked for.
    using Open = std::function<std::unique_ptr<RowReader>(const std::vector<bool>& fields)>;
    using Count = std::function<qint64(qint64 atMost)>;
    // `keepsRows`: a reader run again walks the rows of its first run, without running the query again.
    StreamCursor(std::shared_ptr<const CursorDef> def, const QString& alias, Open open, Count count = {},
                 bool keepsRows = false);
    ~StreamCursor() override;

    [[nodiscard]] const TableDef& table() const override { return *def_; }
    // True once the rows were read into memory.
    [[nodiscard]] bool held() const { return held_ != nullptr; }

    void setOrder(int tag) override;
    using Area::setOrder;
    [[nodiscard]] int order() const override { return held_ ? held_->order() : -1; }
    [[nodiscard]] const TagDef* orderDef() const override { return held_ ? held_->orderDef() : nullptr; }
    int addTemporaryOrder(const TagDef& tag) override { return hold().addTemporaryOrder(tag); }

    void goTop() override;
    void goBottom() override;
    void skip(int n = 1) override;
    bool goTo(qint64 recno) override;
    bool seek(const QString& key, bool exact) override { return hold().seek(key, exact); }
    using Area::seek;
    [[nodiscard]] bool eof() const override { return held_ ? held_->eof() : eof_; }
    [[nodiscard]] bool bof() const override { return held_ ? held_->bof() : bof_; }
    [[nodiscard]] bool found() const override { return held_ && held_->found(); }
    [[nodiscard]] qint64 recno() const override;
    [[nodiscard]] qint64 count() override;
    void readOnly(std::vector<bool> fields) override;
    void readLater(std::vector<bool> fields) override { later_ = std::move(fields); }

    void setFilter(Filter f) override;
    [[nodiscard]] const Filter& filter() const override;
    void setRange(const QString& low, const QString& high) override { hold().setRange(low, high); }
    void clearRange() override;
    [[nodiscard]] std::optional<std::pair<QString, QString>> range() const override;

    [[nodiscard]] const Record& current() const override;
    void setValue(int field, const Value& v) override { hold().setValue(field, v); }
    using Area::setValue;
    void append() override { hold().append(); }
    void remove() override { hold().remove(); }
    void recall() override { hold().recall(); }

    void setBuffering(Buffering) override { }
    [[nodiscard]] Buffering buffering() const override { return Buffering::Table; }
    void commit(bool force = false) override;
    void revert() override;
    [[nodiscard]] bool hasPending() const override { return held_ && held_->hasPending(); }
    [[nodiscard]] Record original() const override { return held_ ? held_->original() : current(); }

    bool tryLock() override { return !eof(); }
    void unlock() override { }
    [[nodiscard]] bool isLocked() const override { return !eof(); }

protected:
    void restorePosition(qint64 recno, bool eof, bool bof) override;

private:
    // Steps the reader to the next row that shows; false (and at the end) when there is none.
    bool stepOn();
    // Moves to the next row that shows and makes it; false (and at the end) when there is none.
    bool readOn();
    // The row the pointer stands on, made when only its record number is known yet.
    const Record& row() const;
    // Steps the reader to the row of that number and makes it; false when the run has none.
    bool walkTo(qint64 recno);
    // Stands on the row of that number, to be read when asked for.
    void standOn(qint64 recno);
    // The rows of a run, counted without running it.
    qint64 total();
    // Whether the run has a row of that number, counted (without running it) up to that row once.
    bool reaches(qint64 recno);
    void restart();
    // The rows in memory, the pointer on the row this cursor stands on.
    Cursor& hold();

    std::shared_ptr<const CursorDef> def_;
    Open open_;
    Count countRows_;
    std::optional<qint64> total_;
    qint64 reached_ = 0; // the rows the run is known to have at least, counted up to a row asked for
    std::unique_ptr<RowReader> reader_;
    std::vector<bool> wanted_; // the fields the next walk reads; empty: all
    std::vector<bool> reading_; // those that the reader's rows hold
    std::vector<bool> later_; // those the walks after the next read; empty: not known
    bool keepsRows_ = false;
    bool done_ = true; // the reader is past its last row, or has none
    Record row_; // the row the pointer stands on, unless it is still to be made
    qint64 at_ = 0; // its record number; 0 at the end
    bool pending_ = false; // the row at `at_` is not made yet
    Record blank_;
    bool eof_ = true;
    bool bof_ = true;
    bool atFirst_ = false; // on the first row of a walk from the top
    std::optional<qint64> lastShown_; // the number of the last row that shows, once known
    std::optional<qint64> count_;
    std::unique_ptr<Cursor> held_;
};

} // namespace orv::data
