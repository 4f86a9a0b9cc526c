// The rows a grid shows, read from a work area or a cursor. A cursor lies in memory and is read by row; a
// table is read in pages around the current row: the model holds a window of a few hundred rows, fetched
// by key forwards and backwards as the grid scrolls, and never loads the table, counts it or skips by
// offset.
#pragma once

#include "platform/data/area.h"
#include "platform/ui/control.h"

#include <QAbstractTableModel>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace orv::data {
class Cursor;
class WorkArea;
} // namespace orv::data

namespace orv::ui {

// One column of a grid: a field of the record source (or a value computed from the row), its header
// caption, its width in characters, and the index tag that orders by it.
struct GridColumn {
    QString name; // the object name; the field's name by default
    int field = -1; // field of the area's table; -1 for a computed column
    QString caption; // the field's caption by default
    int width = 0; // characters; 0: from the field
    bool editable = false; // the cell edits the field of its row
    int order = -1; // tag of the area that orders by this column; -1: not searchable
    std::function<Value(const data::Record&)> compute; // a computed column's value
    std::function<bool(const data::Record&)> editableIf; // an editable column's cells that may be edited
    Qt::Alignment alignment {}; // from the type when not set
    int background = -1; // the column's colour as 0xRRGGBB; -1: the grid's
    bool thousands = true; // a number shows thousands separators; off for numbers that are codes (a year)
    int decimals = -1; // a number's decimals; -1: the field's, or a computed value's own
    const data::FieldDef* def = nullptr; // the field's definition (set by the model for field columns)

    // A column of a field of the table; captions, width and alignment follow the field.
    static GridColumn of(const FieldRef& f);
    GridColumn& withCaption(const QString& c)
    {
        caption = c;
        return *this;
    }
    GridColumn& withWidth(int chars)
    {
        width = chars;
        return *this;
    }
    GridColumn& ordered(int tag)
    {
        order = tag;
        return *this;
    }
    GridColumn& ordered(const data::Tag& tag) { return ordered(tag.index); }
    GridColumn& edit(bool on = true)
    {
        editable = on;
        return *this;
    }
    // Edited only in the rows for which `f` holds.
    GridColumn& editOnlyIf(std::function<bool(const data::Record&)> f)
    {
        editable = true;
        editableIf = std::move(f);
        return *this;
    }
};

// The text a grid cell shows for a value of a field: numbers as the text box shows them (1.234,56),
// dates as day/month/two-digit year (the date boxes' form), texts without trailing blanks.
QString cellText(const data::FieldDef* def, const Value& v, bool thousands = true);
// A cell's text as its column shows it.
QString cellText(const GridColumn& c, const Value& v);
// The display width in characters of a field: the width for texts, 10 for numbers, the date text (8) for dates, 8 else.
int displayWidth(const data::FieldDef& def);

class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(data::Area& area, QObject* parent = nullptr);
    ~GridModel() override;

    [[nodiscard]] data::Area& area() const { return *area_; }
    // True over a table: rows are fetched in pages (a cursor is read whole, from memory).
    [[nodiscard]] bool windowed() const { return work_ != nullptr; }

    // --- columns ---
    void setColumns(std::vector<GridColumn> columns);
    // Columns from a comma-separated list of the table's field names.
    void setColumns(const QString& fieldNames);
    void addColumn(GridColumn column);
    [[nodiscard]] const std::vector<GridColumn>& columns() const { return columns_; }
    [[nodiscard]] const GridColumn& column(int i) const { return columns_.at(static_cast<size_t>(i)); }
    // The column of that name (any case); -1 when there is none.
    [[nodiscard]] int columnIndex(const QString& name) const;
    // Shows another header caption (a translation).
    void setCaption(int column, const QString& caption);
    [[nodiscard]] Value value(int row, int column) const;

    // --- rows ---
    [[nodiscard]] const data::Record& record(int row) const;
    [[nodiscard]] qint64 recno(int row) const { return record(row).recno(); }
    // The row of a record number among the rows held; -1 when it is not held.
    [[nodiscard]] int rowOf(qint64 recno) const;
    // Reads the rows again around the area's current row; returns that row (-1 at end of file). When the
    // same rows come back (or rows were only added after the last), the rows stay and only the cells whose
    // value changed since the view last read them are repainted.
    int reload();
    // True when the last reload kept the rows (no reset of the view).
    [[nodiscard]] bool keptRows() const { return keptRows_; }
    // The first rows, or the last: the row to stand on.
    int top();
    int bottom();
    // Fetch a page after the last row held, or before the first, and drop rows at the other end beyond
    // the window. Both return how far the numbers of the rows held moved (negative: rows were dropped
    // at the front).
    int fetchForward();
    int fetchBackward();
    // True when the rows held reach the first (last) row of the area.
    [[nodiscard]] bool atStart() const { return atStart_; }
    [[nodiscard]] bool atEnd() const { return atEnd_; }
    // Where a row stands in the whole, from 0 to 1; approximate for a table (by its key).
    [[nodiscard]] double position(int row) const;
    // Stands on the row at about that place in the whole; returns the row.
    int jumpTo(double fraction);
    // Moves the area's pointer to a row (the grid's current row is the area's current row).
    void moveArea(int row);
    // Reads one row again from the area after it changed there.
    void refreshRow(int row);
    // Shows the rows of a cursor ordered by a column (stable: equal values keep their order). The rows
    // themselves, their marks and pending changes stay as they are; a table's rows are not sorted this
    // way (false). A column of -1 goes back to the cursor's own order.
    bool sortBy(int column, bool descending);
    [[nodiscard]] int sortColumn() const { return sortColumn_; }
    // The first row, from the top, whose value in the column contains the text (texts, in any letter
    // case) or equals it as a number (figures); -1 when none does or the column is neither.
    [[nodiscard]] int find(int column, const QString& text) const;
    // The most rows held at once since the model was made (a grid over a table must stay small).
    [[nodiscard]] int peakRows() const { return peak_; }
    // Rows per page fetched, and the most rows held; settable for tests.
    int pageSize = 100;
    int windowSize = 300;
    // The rows the view shows (0: not known): a reload reads a page and a half of them before the current
    // row and two after it, rather than pageSize and a half.
    int shownRows = 0;

    // --- QAbstractTableModel ---
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The first and last rows the view shows (unset: all rows count as shown).
    std::function<std::pair<int, int>()> onScreen;
    // A colour per row (the selected rows of a list); invalid: the default.
    std::function<QVariant(const data::Record&)> background;
    // After a cell's value was written to the area's current row (the row's own rules, its durations), with
    // the value the cell held before.
    std::function<void(int column, const Value& before)> written;

private:
    // The fields a page reads: those of the columns, or every field when a column or the colour of a row
    // is computed from the whole row.
    [[nodiscard]] std::vector<int> pageFields() const;
    void setRows(std::deque<data::Record> rows, bool atStart, bool atEnd);
    // The runs of rows (first row, count) that go from the rows held and that come among the rows read.
    struct Runs {
        std::vector<std::pair<int, int>> gone;
        std::vector<std::pair<int, int>> come;
    };
    // How the rows held become the rows read, by their record numbers, when the rows both hold keep their
    // order; nothing when the rows are better shown anew (none kept, some moved, or too many runs).
    template <class Rows> static std::optional<Runs> runsBetween(const Rows& held, const Rows& read);
    // Makes the rows held the rows read, telling the view which rows went and came.
    template <class Rows> void changeRows(Rows& held, Rows read, const Runs& runs);
    // The cells of the rows held that no longer show what the view last read: repainted, one by one.
    void repaintChanged();
    // Those of one row.
    void repaintChanged(int row);
    // What the view last read of each row held (by row): what the cells showed, the values they showed it of,
    // and the row's colour. A cell whose value is the same shows the same, without being formatted again.
    struct Given {
        std::vector<std::optional<QString>> cells;
        std::vector<Value> values;
        std::optional<QVariant> colour;
    };
    Given& given(int row) const;
    void trimFront();
    void trimBack();
    void note();
    void readEnds();
    [[nodiscard]] double keyNumber(const data::Record& r) const;
    [[nodiscard]] QString orderKey(const data::Record& r) const;
    [[nodiscard]] double keyValue(const QString& key) const;
    [[nodiscard]] QString keyOfValue(double v) const;

    data::Area* area_;
    data::WorkArea* work_ = nullptr;
    data::Cursor* cursor_ = nullptr;
    std::vector<GridColumn> columns_;
    std::deque<data::Record> rows_; // windowed: the rows held
    std::vector<qint64> index_; // cursor: the record numbers of the visible rows in order
    void applySort();
    int sortColumn_ = -1;
    bool sortDescending_ = false;
    bool atStart_ = true;
    bool atEnd_ = true;
    int peak_ = 0;
    bool keptRows_ = false;
    mutable std::vector<Given> given_;
    // The keys of the first and last rows, for the approximate position.
    QString firstKey_, lastKey_;
    // What the ends were read for (order, filter, range and the table's writes); empty: read them again.
    QString endsFor_;
    qint64 firstRecno_ = 0, lastRecno_ = 0;
    int prefix_ = 0;
    std::array<bool, 6> digitPlace_ {};
};

} // namespace orv::ui
