/*
 * Feeds a table view with the rows of a cursor, held as a list of record numbers, or of a work
 * area, held as a window of records that grows page by page at either end. Each full read is
 * compared with the rows held, so that where possible the view hears of removals, insertions and
 * changed cells instead of a reset. What the view read of each cell is remembered in given_, which
 * lets repaintChanged() signal just what looks different. The first and last key of the order are
 * kept as well, and position() and jumpTo() work out an approximate place between them. An edit
 * comes in through setData(), which moves the area to the row before it writes.
 */
#include "platform/ui/gridmodel.h"

#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/workarea.h"
#include "platform/ui/controls.h"
#include "platform/ui/messages.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace orv::ui {

using data::FieldType;

GridColumn GridColumn::of(const FieldRef& f)
{
    GridColumn c;
    c.field = f.index;
    // An invalid reference leaves def null, and name and caption at their defaults.
    if (f.valid()) {
        c.def = &f.def();
        c.name = c.def->name;
        c.caption = c.def->caption.isEmpty() ? c.def->name : c.def->caption;
    }
    return c;
}

QString cellText(const data::FieldDef* def, const Value& v, bool thousands)
{
    switch (v.type()) {
    case ValueType::Number: {
        int decimals = def ? def->decimals : 0;
        // An integer field shows no decimals, whatever its definition carries.
        if (def && def->type == FieldType::Integer)
            decimals = 0;
        // Without a definition the decimals follow the number's own text: "3.25" has "25" after
        // the point and gives 2, a text without a point gives 0.
        if (!def)
            decimals = std::max(0, static_cast<int>(v.number().toString().section(QLatin1Char('.'), 1).size()));
        return formatNumber(v.number(), decimals, thousands);
    }
    case ValueType::Date:
        // Day/month/two-digit year, as the date boxes show and take it.
        return v.date().isValid() ? dates::toDmy(v.date(), false) : QString();
    case ValueType::DateTime:
        return v.dateTime().isValid() ? dates::toDmy(v.dateTime().date(), false) + QLatin1Char(' ')
                + v.dateTime().time().toString(QStringLiteral("HH:mm:ss"))
                                      : QString();
    // A logical value has no text because the view shows it as a tick, through Qt::CheckStateRole
    // in data().
    case ValueType::Logical:
    case ValueType::Blob:
    case ValueType::Null:
        return {};
    case ValueType::Text:
    case ValueType::Memo:
        break;
    }
    QString s = text::trimRight(v.text());
    if (v.type() == ValueType::Memo)
        s = s.section(QLatin1Char('\n'), 0, 0);
    return s;
}

// Width in characters, matched to what cellText() writes: a date such as 31/12/24 takes 8, and a
// date with its time takes 8 + 1 + 8 = 17.
int displayWidth(const data::FieldDef& def)
{
    switch (def.type) {
    case FieldType::Char:
        return def.width;
    case FieldType::Numeric:
    case FieldType::Integer:
        return 10;
    case FieldType::Date:
        return 8;
    case FieldType::DateTime:
        return 17;
    default:
        return 8;
    }
}

// The two casts settle once which kind of source the model has; the other methods branch on
// whether cursor_ or work_ is null.
GridModel::GridModel(data::Area& area, QObject* parent)
    : QAbstractTableModel(parent), area_(&area), work_(dynamic_cast<data::WorkArea*>(&area)),
      cursor_(dynamic_cast<data::Cursor*>(&area))
{
    // What the view read follows its rows: a reset or a new order forgets it, since the view reads again.
    auto forget = [this] { given_.clear(); };
    // These signals are sent by the begin... calls, before the rows change, so given_ is already
    // in step when the view reads again after the matching end... call.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, forget);
    connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
    // Rows that come after the last one read need no place yet: given() makes it when the view reads them.
    connect(this, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex&, int first, int last) {
        // With 20 places held, 5 rows inserted at 3 put empty places at 3 to 7 and move the old
        // place 3 to 8. Without this shift a row would be compared with what another row showed.
        if (static_cast<size_t>(first) < given_.size())
            given_.insert(given_.begin() + first, static_cast<size_t>(last - first + 1), Given {});
    });
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        // given_ can be shorter than the rows. With 10 places held and rows 8 to 14 going, the end
        // becomes min(10, 15) = 10 and places 8 and 9 are erased.
        const auto end = std::min(given_.size(), static_cast<size_t>(last) + 1);
        if (static_cast<size_t>(first) < end)
            given_.erase(given_.begin() + first, given_.begin() + static_cast<long>(end));
    });
}

// Decimals set on the column win over those of its field; a negative number there leaves the
// choice to the field definition.
QString cellText(const GridColumn& c, const Value& v)
{
    if (c.decimals >= 0 && v.type() == ValueType::Number)
        return formatNumber(v.number(), c.decimals, c.thousands);
    return cellText(c.def, v, c.thousands);
}

GridModel::~GridModel() = default;

// ---------------------------------------------------------------- columns

void GridModel::setColumns(std::vector<GridColumn> columns)
{
    // The reset also empties given_, whose places are counted by column and would not fit the new
    // set.
    beginResetModel();
    columns_.clear();
    for (auto& c : columns) {
        // A column named by its field number alone takes the field's name and caption; one made with
        // GridColumn::of() keeps the caption it was given, also an empty one.
        if (c.field >= 0 && !c.def) {
            // The pointer goes into the area's own table, so the columns hold good as long as that
            // table's definitions stay where they are.
            c.def = &area_->table().field(c.field);
            if (c.caption.isEmpty())
                c.caption = c.def->caption.isEmpty() ? c.def->name : c.def->caption;
        }
        if (c.name.isEmpty() && c.def)
            c.name = c.def->name;
        columns_.push_back(std::move(c));
    }
    endResetModel();
}

// Takes field names separated by commas, with blanks around them allowed. An unknown name throws
// before the model is touched, so the columns in force stay.
void GridModel::setColumns(const QString& fieldNames)
{
    std::vector<GridColumn> cols;
    for (const QString& part : fieldNames.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int i = area_->table().fieldIndex(part.trimmed());
        if (i < 0)
            throw Error(ErrorKind::Missing,
                        QStringLiteral("Veld %1 bestaat niet in %2").arg(part.trimmed(), area_->table().name()));
        cols.push_back(GridColumn::of(FieldRef(&area_->table(), i)));
    }
    setColumns(std::move(cols));
}

// Goes through setColumns() with a copy of the present columns, so the new one gets its definition
// and name filled in like the others, at the price of a reset.
void GridModel::addColumn(GridColumn column)
{
    std::vector<GridColumn> all = columns_;
    all.push_back(std::move(column));
    setColumns(std::move(all));
}

int GridModel::columnIndex(const QString& name) const
{
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// A compute function goes before the field number; a column with neither gives an empty Value. A
// row or column out of range throws from at().
Value GridModel::value(int row, int column) const
{
    const GridColumn& c = columns_.at(static_cast<size_t>(column));
    const data::Record& r = record(row);
    if (c.compute)
        return c.compute(r);
    return c.field >= 0 ? r.value(c.field) : Value();
}

// ---------------------------------------------------------------- rows

const data::Record& GridModel::record(int row) const
{
    // Record numbers of a cursor count from 1 and its rows from 0: with index_ = {4, 2}, row 0 is
    // record 4 and is found at rows()[3].
    if (cursor_)
        return cursor_->rows().at(static_cast<size_t>(index_.at(static_cast<size_t>(row)) - 1));
    return rows_.at(static_cast<size_t>(row));
}

// Gives -1 when the record is not among the rows held; over a work area it may still exist outside
// the window.
int GridModel::rowOf(qint64 recno) const
{
    if (cursor_) {
        auto it = std::find(index_.begin(), index_.end(), recno);
        return it == index_.end() ? -1 : static_cast<int>(it - index_.begin());
    }
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].recno() == recno)
            return static_cast<int>(i);
    return -1;
}

// Must run after rows are added and before they are trimmed, or peak_ would miss the largest
// number of rows held at once.
void GridModel::note()
{
    peak_ = std::max(peak_, rowCount());
}

namespace {

// This and the overload below let runsBetween() compare lists of record numbers and lists of
// records with the same code.
qint64 recnoOf(qint64 recno)
{
    return recno;
}

qint64 recnoOf(const data::Record& r)
{
    return r.recno();
}

// Adds a row to the runs: the run before grows when the row follows it.
void addToRuns(std::vector<std::pair<int, int>>& runs, int row)
{
    // Rows must come in ascending order. The rows 4, 5, 6 and 9 become the runs (4, 3) and (9, 1),
    // each a first row and a count.
    if (!runs.empty() && runs.back().first + runs.back().second == row)
        ++runs.back().second;
    else
        runs.emplace_back(row, 1);
}

} // namespace

// Works out which rows to remove from `held` and which to insert to get `read`. Runs in `gone`
// count places in `held`, runs in `come` places in `read`. Held 10, 11, 12, 13 against read 11,
// 13, 14 gives gone (0, 1) and (2, 1), come (2, 1). No result means that the caller has to reset
// the view.
template <class Rows> std::optional<GridModel::Runs> GridModel::runsBetween(const Rows& held, const Rows& read)
{
    // Beyond this many runs the view is as well read anew.
    constexpr size_t kMostRuns = 8;
    std::unordered_map<qint64, int> placeRead;
    placeRead.reserve(read.size());
    for (size_t i = 0; i < read.size(); ++i)
        placeRead.emplace(recnoOf(read[i]), static_cast<int>(i));
    Runs runs;
    std::vector<bool> stays(read.size(), false);
    int kept = 0;
    int last = -1;
    for (size_t i = 0; i < held.size(); ++i) {
        const auto it = placeRead.find(recnoOf(held[i]));
        if (it == placeRead.end()) {
            addToRuns(runs.gone, static_cast<int>(i));
            continue;
        }
        // Rows that stay must keep their order, since removals and insertions cannot tell of a
        // move. Held 1, 2 against read 2, 1 finds places 1 and then 0, and gives up. A record held
        // twice fails here too, as it finds the same place again.
        if (it->second <= last)
            return std::nullopt;
        last = it->second;
        stays[static_cast<size_t>(it->second)] = true;
        ++kept;
    }
    // With no row in common there is no place for the view to keep. An empty `held` does pass:
    // everything read then comes in as one run.
    if (kept == 0 && !held.empty())
        return std::nullopt;
    for (size_t i = 0; i < read.size(); ++i)
        if (!stays[i])
            addToRuns(runs.come, static_cast<int>(i));
    if (runs.gone.size() + runs.come.size() > kMostRuns)
        return std::nullopt;
    return runs;
}

// Brings `held` to the state of `read`, with a begin and end call around each run so that the
// view's own row numbers follow. The runs must come from runsBetween() on these same two lists.
template <class Rows> void GridModel::changeRows(Rows& held, Rows read, const Runs& runs)
{
    // The last run goes first, so that the places of the earlier runs still hold. Of 10, 11, 12,
    // 13 with runs (0, 1) and (2, 1), first 12 goes and then 10.
    for (auto it = runs.gone.rbegin(); it != runs.gone.rend(); ++it) {
        const auto [first, count] = *it;
        beginRemoveRows({}, first, first + count - 1);
        held.erase(held.begin() + first, held.begin() + first + count);
        endRemoveRows();
    }
    // These places count in the final list, so the runs go in from first to last: each finds the
    // rows before it already complete. After 11, 13 the run (2, 1) puts 14 at place 2.
    for (const auto& [first, count] : runs.come) {
        beginInsertRows({}, first, first + count - 1);
        // The rows are copied, not moved, because `read` is taken over whole at the end.
        held.insert(held.begin() + first, read.begin() + first, read.begin() + first + count);
        endInsertRows();
    }
    // The rows that stayed take what was read of them.
    held = std::move(read);
}

void GridModel::setRows(std::deque<data::Record> rows, bool atStart, bool atEnd)
{
    // The same rows read again keep their place in the view: only what changed in them is painted. Rows that
    // went or came are removed and inserted, so that the view moves only the rows after them.
    keptRows_ = rows.size() == rows_.size()
        && std::equal(rows.begin(), rows.end(), rows_.begin(),
                      [](const data::Record& a, const data::Record& b) { return a.recno() == b.recno(); });
    if (const auto runs = runsBetween(rows_, rows)) {
        // The ends are set before changeRows(), so that code run by its signals already finds the
        // new state.
        atStart_ = atStart;
        atEnd_ = atEnd;
        changeRows(rows_, std::move(rows), *runs);
        repaintChanged();
        note();
        return;
    }
    beginResetModel();
    rows_ = std::move(rows);
    atStart_ = atStart;
    atEnd_ = atEnd;
    endResetModel();
    note();
}

// Gives the place where the view's reads of a row are kept, and makes it when it is missing. Use
// the reference at once: a later call may grow given_ and move its places.
GridModel::Given& GridModel::given(int row) const
{
    const auto at = static_cast<size_t>(row);
    if (given_.size() <= at)
        given_.resize(at + 1);
    Given& g = given_[at];
    if (g.cells.size() < columns_.size()) {
        g.cells.resize(columns_.size());
        g.values.resize(columns_.size());
    }
    return g;
}

namespace {

// True when a cell of this value shows what it showed of the other: the same type and the same value, a text
// to the letter (a number's text follows its value alone, whatever its scale).
bool showsTheSame(const Value& a, const Value& b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case ValueType::Text:
    case ValueType::Memo:
        return a.text() == b.text();
    case ValueType::Number:
        return compare(a.number(), b.number()) == 0;
    case ValueType::Date:
        return a.date() == b.date();
    case ValueType::DateTime:
        return a.dateTime() == b.dateTime();
    case ValueType::Logical:
        return a.logical() == b.logical();
    // A cell shows nothing for these, so two of them look alike whatever they hold.
    case ValueType::Blob:
    case ValueType::Null:
        return true;
    }
    return false;
}

// What a cell shows of a value: the text, or for a logical value the tick.
QString shownAs(const Value& v, const QString& text)
{
    // cellText() gives the same empty text for true and false. These two marks tell them apart in
    // given_; they are not handed to the view.
    if (v.type() == ValueType::Logical)
        return v.logical() ? QStringLiteral("\x01") : QStringLiteral("\x02");
    return text;
}

} // namespace

// Signals the changes in the rows on screen and clears the places of the others. onScreen gives
// the first and last row, both included; without it all rows the view has read are compared.
void GridModel::repaintChanged()
{
    const int rows = std::min(rowCount(), static_cast<int>(given_.size()));
    // A row off the screen is read again when it comes on it: what the view read of it is forgotten.
    const auto [first, last] = onScreen ? onScreen() : std::pair {0, rows - 1};
    for (int r = 0; r < rows; ++r) {
        Given& g = given_[static_cast<size_t>(r)];
        if (r < first || r > last) {
            g = Given {};
            continue;
        }
        repaintChanged(r);
    }
}

// Needs a place in given_ for the row, which both callers check first.
void GridModel::repaintChanged(int r)
{
    Given& g = given_[static_cast<size_t>(r)];
    const int columns = columnCount();
    // The background function colours whole rows, so a new colour repaints every cell and the
    // values need no comparing here: data() compares them when the view reads the row again.
    if (g.colour && background && background(record(r)) != *g.colour) {
        g.colour.reset();
        emit dataChanged(index(r, 0), index(r, columns - 1));
        return;
    }
    for (int c = 0; c < columns && c < static_cast<int>(g.cells.size()); ++c) {
        auto& cell = g.cells[static_cast<size_t>(c)];
        if (!cell)
            continue; // not read by the view: not on the screen
        Value v = value(r, c);
        Value& was = g.values[static_cast<size_t>(c)];
        if (showsTheSame(v, was))
            continue;
        // A value can change without its text doing so: 1.234 and 1.231 both show as 1.23 with two
        // decimals. The new value is kept for the next comparison and nothing is painted.
        if (shownAs(v, cellText(column(c), v)) == *cell) {
            was = std::move(v);
            continue;
        }
        // An empty cell counts as not read, so further changes send no more signals until the view
        // has fetched its text again.
        cell.reset();
        emit dataChanged(index(r, c), index(r, c));
    }
}

// Reads the rows again and returns the row of the area's current record, or -1 when there is none
// to stand on. A cursor is read whole; a work area gets a window around its current record.
int GridModel::reload()
{
    if (cursor_) {
        // Zero stands for a cursor past its last row, and gives -1 at the end. The number is taken
        // before the walk below moves the cursor.
        const qint64 current = cursor_->eof() ? 0 : cursor_->recno();
        std::vector<qint64> before = std::move(index_);
        index_.clear();
        {
            data::SavedState keep(*cursor_);
            for (cursor_->goTop(); !cursor_->eof(); cursor_->skip())
                index_.push_back(cursor_->recno());
        }
        // Sorting comes before the comparison, which must see the rows in the order the view will
        // show.
        applySort();
        // The rows held before still in their places, perhaps with rows after them: the view keeps its place.
        // Rows that went or came are removed and inserted, and the cells that changed are painted again;
        // anything else shows the rows anew.
        keptRows_ = index_.size() >= before.size() && std::equal(before.begin(), before.end(), index_.begin());
        // applySort() reads its values through index_, so the new rows had to be there. Now the
        // old ones go back: until a begin... call announces a change, the model must still answer
        // with the rows the view knows.
        std::vector<qint64> now = std::move(index_);
        index_ = std::move(before);
        if (const auto runs = runsBetween(index_, now)) {
            changeRows(index_, std::move(now), *runs);
            repaintChanged();
        } else {
            beginResetModel();
            index_ = std::move(now);
            endResetModel();
        }
        note();
        return current ? rowOf(current) : -1;
    }
    if (!work_)
        return -1;
    readEnds();
    // An area past its last row has no record to build a window around, so the last page is shown.
    if (work_->eof())
        return bottom();
    const data::Record current = work_->current();
    // Once the number of rows on screen is known, less is read than a full page. With 20 rows
    // shown and a pageSize of 100, that is min(100, 20 + 10 + 1) = 31 rows before the current one
    // and min(100, 41) = 41 after it; with shownRows at 0 it would be 50 and 100.
    const int half = shownRows > 0 ? std::min(pageSize, shownRows + shownRows / 2 + 1) : pageSize / 2;
    const int ahead = shownRows > 0 ? std::min(pageSize, 2 * shownRows + 1) : pageSize;
    const std::vector<int> fields = pageFields();
    auto before = work_->fetch(&current, half, false, fields);
    auto after = work_->fetch(&current, ahead, true, fields);
    // A backward fetch gives the nearest row first, so it is turned round to stand in display
    // order. The current row then lands at place before.size().
    std::deque<data::Record> rows(before.rbegin(), before.rend());
    rows.push_back(current);
    rows.insert(rows.end(), after.begin(), after.end());
    const int at = static_cast<int>(before.size());
    // Fewer rows than asked for means that the end was reached. When exactly the number asked for
    // was left, the end is found by the next fetch, which comes back empty.
    setRows(std::move(rows), static_cast<int>(before.size()) < half, static_cast<int>(after.size()) < ahead);
    return at;
}

// Lists the fields a page has to read. A background or compute function gets the whole record and
// may look at any field, so with one of them no list is given.
std::vector<int> GridModel::pageFields() const
{
    if (background)
        return {};
    std::vector<int> fields;
    for (const GridColumn& c : columns_) {
        if (c.compute || c.field < 0)
            return {};
        fields.push_back(c.field);
    }
    return fields;
}

void GridModel::applySort()
{
    if (!cursor_ || sortColumn_ < 0 || sortColumn_ >= columnCount())
        return;
    // The values are collected first, because value() finds its record through index_, which the
    // last loop overwrites.
    std::vector<std::pair<Value, qint64>> keyed;
    keyed.reserve(index_.size());
    for (size_t i = 0; i < index_.size(); ++i)
        keyed.emplace_back(value(static_cast<int>(i), sortColumn_), index_[i]);
    // Descending swaps the two sides instead of reversing the result, so equal values keep the
    // cursor's order both ways: B, A, B in records 1, 2, 3 sorts descending to 1, 3, 2.
    std::stable_sort(keyed.begin(), keyed.end(), [this](const auto& a, const auto& b) {
        return sortDescending_ ? compare(b.first, a.first) < 0 : compare(a.first, b.first) < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        index_[i] = keyed[i].second;
}

// Just for cursors; false means that nothing was done. A negative column is accepted and takes the
// sort away, since applySort() then leaves the rows in the cursor's order.
bool GridModel::sortBy(int column, bool descending)
{
    if (!cursor_ || column >= columnCount())
        return false;
    sortColumn_ = column;
    sortDescending_ = descending;
    reload();
    return true;
}

// Searches the rows held, from the first one down, and returns -1 when none matches. Character and
// memo fields match on a part of the text in any case, so "jan" finds "Arjan"; numbers must be
// equal. Other types are not searched.
int GridModel::find(int column, const QString& text) const
{
    if (column < 0 || column >= columnCount())
        return -1;
    const data::FieldDef* def = this->column(column).def;
    if (!def)
        return -1;
    const bool figure = def->type == FieldType::Numeric || def->type == FieldType::Integer;
    const bool words = def->type == FieldType::Char || def->type == FieldType::Memo;
    if (!figure && !words)
        return -1;
    const QString wanted = text::lower(text::trim(text));
    // A text that is no number leaves this empty, and then no row of a numeric column matches.
    const std::optional<Decimal> number = figure ? parseNumber(wanted) : std::nullopt;
    for (int r = 0; r < rowCount(); ++r) {
        const Value v = value(r, column);
        if (words ? text::lower(v.text()).contains(wanted) : (number && v.number() == *number))
            return r;
    }
    return -1;
}

// Shows the first page and returns its first row, or -1 when there are no rows. Over a work area
// the area itself is not moved; that is left to moveArea().
int GridModel::top()
{
    if (!work_) {
        if (cursor_)
            reload();
        return rowCount() > 0 ? 0 : -1;
    }
    readEnds();
    auto first = work_->fetch(nullptr, pageSize, true, pageFields());
    // A page that is not full holds all the rows, so both ends are reached at once.
    const bool all = static_cast<int>(first.size()) < pageSize;
    setRows(std::deque<data::Record>(first.begin(), first.end()), true, all);
    return rows_.empty() ? -1 : 0;
}

int GridModel::bottom()
{
    if (!work_) {
        if (cursor_)
            reload();
        return rowCount() - 1;
    }
    readEnds();
    auto last = work_->fetch(nullptr, pageSize, false, pageFields());
    const bool all = static_cast<int>(last.size()) < pageSize;
    // The last page comes in from the last row upwards, hence the reverse iterators. Without rows
    // the return below gives -1.
    setRows(std::deque<data::Record>(last.rbegin(), last.rend()), all, true);
    return static_cast<int>(rows_.size()) - 1;
}

// Adds a page after the window and drops what is too much at the front. Returns how far the rows
// already held moved: with 280 rows, a page of 50 and a windowSize of 300 the result is -30. It is
// 0 when nothing was trimmed or read.
int GridModel::fetchForward()
{
    if (!work_ || atEnd_ || rows_.empty())
        return 0;
    const data::Record from = rows_.back();
    auto more = work_->fetch(&from, pageSize, true, pageFields());
    // Set before the test for an empty page, so that a read that finds nothing marks the end and
    // later calls return at once.
    atEnd_ = static_cast<int>(more.size()) < pageSize;
    if (more.empty())
        return 0;
    const int n = static_cast<int>(rows_.size());
    beginInsertRows({}, n, n + static_cast<int>(more.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    endInsertRows();
    note();
    const int before = static_cast<int>(rows_.size());
    trimFront();
    return static_cast<int>(rows_.size()) - before;
}

// The counterpart of fetchForward(): rows come in at the front and the back is trimmed. The result
// is positive, as the rows held move down by the number that came in.
int GridModel::fetchBackward()
{
    if (!work_ || atStart_ || rows_.empty())
        return 0;
    const data::Record from = rows_.front();
    auto more = work_->fetch(&from, pageSize, false, pageFields());
    atStart_ = static_cast<int>(more.size()) < pageSize;
    if (more.empty())
        return 0;
    beginInsertRows({}, 0, static_cast<int>(more.size()) - 1);
    // The nearest row comes first, so pushing each to the front restores the order: 9, 8, 7 before
    // 10 become 7, 8, 9, 10.
    for (auto& r : more)
        rows_.push_front(std::move(r));
    endInsertRows();
    note();
    trimBack();
    return static_cast<int>(more.size());
}

void GridModel::trimFront()
{
    const int extra = static_cast<int>(rows_.size()) - windowSize;
    if (extra <= 0)
        return;
    beginRemoveRows({}, 0, extra - 1);
    rows_.erase(rows_.begin(), rows_.begin() + extra);
    // Rows before the window exist again, so fetchBackward() must be free to read them back;
    // trimBack() does the same for the other end.
    atStart_ = false;
    endRemoveRows();
}

void GridModel::trimBack()
{
    const int extra = static_cast<int>(rows_.size()) - windowSize;
    if (extra <= 0)
        return;
    const int n = static_cast<int>(rows_.size());
    beginRemoveRows({}, n - extra, n - 1);
    rows_.erase(rows_.end() - extra, rows_.end());
    atEnd_ = false;
    endRemoveRows();
}

// ---------------------------------------------------------------- approximate position

QString GridModel::orderKey(const data::Record& r) const
{
    const data::TagDef* tag = area_->orderDef();
    return tag ? data::keys::keyText(area_->table(), *tag, r) : QString();
}

namespace {
// Six places in base 38 give at most 38^6, about 3.01e9. A double holds whole numbers of that size
// exactly, so keyOfValue() can take the places apart again.
constexpr int kKeyDigits = 6;
constexpr int kLetters = 38; // blank, digits, letters, and one for anything above

// Gives a character its place from 0 to 37, upper and lower case alike: '7' is 8 and 'C' is 13.
// Anything below '0' counts as blank, anything above 'Z' as 37, and what lies between '9' and 'A'
// shares 10 with '9'.
int rank(QChar c)
{
    const ushort u = c.toUpper().unicode();
    if (u >= '0' && u <= '9')
        return 1 + (u - '0');
    if (u >= 'A' && u <= 'Z')
        return 11 + (u - 'A');
    if (u < '0')
        return 0;
    return u < 'A' ? 10 : kLetters - 1;
}

// The way back from rank(), with one character for each number: 8 gives '7' and 13 gives 'C'. The
// top rank becomes '~', which comes after the letters.
QChar unrank(int r)
{
    if (r <= 0)
        return QLatin1Char(' ');
    if (r <= 10)
        return QLatin1Char(static_cast<char>('0' + r - 1));
    if (r <= 36)
        return QLatin1Char(static_cast<char>('A' + r - 11));
    return QLatin1Char('~');
}

bool digitOrBlank(QChar c)
{
    return c.isDigit() || c == QLatin1Char(' ');
}
} // namespace

// A key as a number, for the approximate place of a row: the characters after the part every key shares,
// read as digits of mixed radix. A place where the first and last keys hold digits (or blanks before
// them) counts in tens, any other place in letters, so that numbered and named keys both spread evenly.
double GridModel::keyValue(const QString& key) const
{
    // With first key "KL0001" and last key "KL9999" the shared part is "KL", four places count in
    // tens and the last two in 38. "KL0042" then gives 42 * 38 * 38 = 60648, the missing
    // characters counting as blanks.
    double v = 0;
    for (int i = 0; i < kKeyDigits; ++i) {
        const int at = prefix_ + i;
        const QChar c = at < key.size() ? key.at(at) : QLatin1Char(' ');
        if (digitPlace_[static_cast<size_t>(i)])
            v = v * 10 + (c.isDigit() ? c.digitValue() : 0);
        else
            v = v * kLetters + rank(c);
    }
    return v;
}

QString GridModel::keyOfValue(double v) const
{
    // Undoes keyValue() from the last place to the first. With the keys "KL0001" and "KL9999",
    // 60648 gives two blanks and leaves 42, which gives "0042"; with the shared part in front that
    // is "KL0042" and two blanks.
    QString out(kKeyDigits, QLatin1Char(' '));
    for (int i = kKeyDigits - 1; i >= 0; --i) {
        const int base = digitPlace_[static_cast<size_t>(i)] ? 10 : kLetters;
        const int d = static_cast<int>(std::fmod(v, base));
        out[i] = base == 10 ? QLatin1Char(static_cast<char>('0' + d)) : unrank(d);
        v = std::floor(v / base);
    }
    return firstKey_.left(prefix_) + out;
}

void GridModel::readEnds()
{
    if (!work_)
        return;
    // The ends stay while the order, the filter, the range and the rows stay: a key typed in a lookup
    // reads only the rows it shows.
    QString ends;
    const data::Filter& f = work_->filter();
    // With changes pending, or a filter that has no text to know it by, `ends` stays empty. An
    // empty one is not accepted as a match below, so the ends are then read each time.
    if (!work_->hasPending() && (f.empty() || !f.text.isEmpty())) {
        const auto range = work_->range();
        ends = QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(work_->order())
                   .arg(work_->database().writes(work_->table()))
                   .arg(f.text, range ? range->first + QLatin1Char('\n') + range->second : QString(),
                        work_->showDeleted() ? QStringLiteral("d") : QString());
        // The same filter text with other parameters selects other rows, so the values belong to
        // the comparison.
        for (const data::SqlValue& p : f.params) {
            ends += QLatin1Char('|');
            if (const auto* i = std::get_if<qint64>(&p))
                ends += QString::number(*i);
            else if (const auto* t = std::get_if<QString>(&p))
                ends += *t;
            else if (const auto* b = std::get_if<QByteArray>(&p))
                ends += QString::fromLatin1(b->toHex());
        }
    }
    if (!ends.isEmpty() && ends == endsFor_)
        return;
    endsFor_ = ends;
    auto first = work_->fetch(nullptr, 1, true, pageFields());
    auto last = work_->fetch(nullptr, 1, false, pageFields());
    firstKey_ = first.empty() ? QString() : orderKey(first.front());
    lastKey_ = last.empty() ? QString() : orderKey(last.front());
    firstRecno_ = first.empty() ? 0 : first.front().recno();
    lastRecno_ = last.empty() ? 0 : last.front().recno();
    // In a sorted order every key between the first and the last shares the part that these two
    // share. It says nothing about the place of a row, so the six places start after it.
    prefix_ = 0;
    while (prefix_ < firstKey_.size() && prefix_ < lastKey_.size() && firstKey_.at(prefix_) == lastKey_.at(prefix_))
        ++prefix_;
    for (int i = 0; i < static_cast<int>(digitPlace_.size()); ++i) {
        const int at = prefix_ + i;
        const QChar a = at < firstKey_.size() ? firstKey_.at(at) : QLatin1Char(' ');
        const QChar b = at < lastKey_.size() ? lastKey_.at(at) : QLatin1Char(' ');
        // A blank beside a digit counts as a digit place, for numbers padded on the left. Two
        // blanks do not, so a place past the end of both keys counts in letters.
        digitPlace_[static_cast<size_t>(i)] = digitOrBlank(a) && digitOrBlank(b) && (a.isDigit() || b.isDigit());
    }
}

double GridModel::keyNumber(const data::Record& r) const
{
    if (!area_->orderDef())
        return static_cast<double>(r.recno());
    return keyValue(orderKey(r));
}

// The place of a row from 0 to 1. A cursor holds all its rows, so the row number is exact: row 3
// of 13 gives 3 / 12 = 0.25. Over a work area it is estimated from the keys.
double GridModel::position(int row) const
{
    const int n = rowCount();
    if (n == 0)
        return 0.0;
    row = std::clamp(row, 0, n - 1);
    if (!work_)
        return n <= 1 ? 0.0 : static_cast<double>(row) / (n - 1);
    // The true ends are answered exactly, because several rows can share the few characters that
    // the estimate looks at.
    if (row == 0 && atStart_)
        return 0.0;
    if (row == n - 1 && atEnd_)
        return 1.0;
    double lo = 0, hi = 0;
    if (area_->orderDef()) {
        lo = keyValue(firstKey_);
        hi = keyValue(lastKey_);
    } else {
        lo = static_cast<double>(firstRecno_);
        hi = static_cast<double>(lastRecno_);
    }
    // Equal or empty end keys leave no distance to divide by.
    if (hi <= lo)
        return 0.0;
    return std::clamp((keyNumber(record(row)) - lo) / (hi - lo), 0.0, 1.0);
}

// Returns the row to stand on for a place from 0 to 1, the reverse of position(). Over a work area
// a jump between the ends moves the area first and then reads the window around it.
int GridModel::jumpTo(double fraction)
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (!work_) {
        const int n = rowCount();
        return n == 0 ? -1 : static_cast<int>(std::lround(fraction * (n - 1)));
    }
    if (fraction <= 0.0)
        return top();
    if (fraction >= 1.0)
        return bottom();
    readEnds();
    if (!area_->orderDef()) {
        // With records 1 to 1001 and a fraction of 0.25 the target is 1 + 250 = 251.
        const auto target = static_cast<qint64>(static_cast<double>(firstRecno_)
                                                + fraction * static_cast<double>(lastRecno_ - firstRecno_));
        // A record that carries just the number serves as starting point. The fetch takes the
        // first row after it, so the target itself need not exist.
        data::Record at(area_->table());
        at.setRecno(target);
        auto after = work_->fetch(&at, 1, true);
        if (after.empty())
            return bottom();
        work_->goTo(after.front().recno());
        return reload();
    }
    const double lo = keyValue(firstKey_), hi = keyValue(lastKey_);
    const QString key = text::trimRight(keyOfValue(lo + fraction * (hi - lo)));
    try {
        // The estimated key seldom belongs to a row. If the seek leaves the area past its last
        // row, reload() shows the last page.
        work_->seek(key, false);
    } catch (const Error&) {
        return top();
    }
    return reload();
}

// Brings the area to a row of the grid. When it stands there already nothing is done, which spares
// a move and a repaint.
void GridModel::moveArea(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const qint64 want = recno(row);
    if (!area_->eof() && area_->recno() == want)
        return;
    area_->goTo(want);
    if (work_ && !work_->eof() && work_->recno() == want) {
        // A page may hold just the fields that the columns need, so the row takes over the full
        // record now that the area has it.
        rows_[static_cast<size_t>(row)] = work_->current();
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
}

// Shows one row again from what the area holds. A cursor needs no copying, since record() reads
// its rows directly.
void GridModel::refreshRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    if (work_ && !work_->eof() && work_->recno() == recno(row))
        rows_[static_cast<size_t>(row)] = work_->current();
    // The cells the view read are painted again where they changed; a row it has not read is painted whole.
    if (static_cast<size_t>(row) < given_.size())
        repaintChanged(row);
    else
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// ---------------------------------------------------------------- QAbstractTableModel

int GridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no rows below a cell; Qt asks for them with a valid parent.
    if (parent.isValid())
        return 0;
    return cursor_ ? static_cast<int>(index_.size()) : static_cast<int>(rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const GridColumn& c = column(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // The text for an editor is not noted in given_, which must keep to what was painted.
        Value v = value(index.row(), index.column());
        if (role == Qt::EditRole)
            return cellText(c, v);
        Given& g = given(index.row());
        const auto at = static_cast<size_t>(index.column());
        // Painted again with the value it showed: the text it showed.
        if (g.cells[at] && v.type() != ValueType::Logical && showsTheSame(v, g.values[at]))
            return *g.cells[at];
        // Logical values come here on each read, since the mark kept for them must not reach the
        // view; their text is empty.
        QString text = cellText(c, v);
        g.cells[at] = shownAs(v, text);
        g.values[at] = std::move(v);
        return text;
    }
    case Qt::CheckStateRole: {
        const Value v = value(index.row(), index.column());
        if (v.type() != ValueType::Logical)
            return {};
        return v.logical() ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole: {
        if (c.alignment)
            return QVariant::fromValue(c.alignment | Qt::AlignVCenter);
        // A column without a definition, such as a computed one, is aligned by the value in this
        // very row.
        const bool figure = c.def ? (c.def->type == FieldType::Numeric || c.def->type == FieldType::Integer)
                                  : value(index.row(), index.column()).type() == ValueType::Number;
        return QVariant::fromValue((figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
        if (background) {
            QVariant v = background(record(index.row()));
            // An invalid colour is kept too, so that repaintChanged() notices a row that goes from
            // no colour to one.
            given(index.row()).colour = v;
            if (v.isValid())
                return v;
        }
        // A negative number means no colour; 0 is a colour, black.
        return c.background >= 0 ? QVariant(QColor(QRgb(static_cast<unsigned>(c.background)))) : QVariant();
    }
    default:
        return {};
    }
}

void GridModel::setCaption(int column, const QString& caption)
{
    if (column < 0 || column >= columnCount())
        return;
    columns_[static_cast<size_t>(column)].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const GridColumn& c = column(section);
    if (role == Qt::DisplayRole)
        return c.caption;
    if (role == Qt::TextAlignmentRole && c.def
        && (c.def->type == FieldType::Numeric || c.def->type == FieldType::Integer))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const GridColumn& c = column(index.column());
    // An edit needs a field to be written to, so computed columns stay read-only. editableIf comes
    // last and is asked for each row.
    if (c.editable && c.field >= 0 && !c.compute && (!c.editableIf || c.editableIf(record(index.row())))) {
        // A logical field is changed by its tick, so it gets no text editor.
        if (c.def && c.def->type == FieldType::Logical)
            f |= Qt::ItemIsUserCheckable;
        else
            f |= Qt::ItemIsEditable;
    }
    return f;
}

// Turns the input into a value of the field's type and writes it through the area. False means
// that the input was refused, mostly with a message, and that the view should not count on the
// change.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const GridColumn& c = column(index.column());
    // Safe to follow: flags() lets through just columns with a field number, and setColumns()
    // gives each of those a definition.
    const data::FieldDef& def = *c.def;
    Value v;
    if (role == Qt::CheckStateRole) {
        v = Value(value.toInt() == Qt::Checked);
    } else if (role == Qt::EditRole) {
        const QString t = value.toString();
        switch (def.type) {
        case FieldType::Numeric:
        case FieldType::Integer: {
            // An emptied number cell is stored as 0, and an emptied date cell below as an empty
            // date.
            auto d = t.trimmed().isEmpty() ? std::optional<Decimal>(Decimal(0)) : parseNumber(t);
            if (!d) {
                showMessage(QStringLiteral("Ongeldig getal: %1").arg(t), MessageType::Warning);
                return false;
            }
            v = Value(*d);
            break;
        }
        case FieldType::Date: {
            QDate d;
            if (!t.trimmed().isEmpty()) {
                d = dates::fromDmy(t.trimmed(), clock::today().year());
                if (!d.isValid()) {
                    showMessage(QStringLiteral("Ongeldige datum: %1").arg(t.trimmed()), MessageType::Warning);
                    return false;
                }
            }
            v = Value(d);
            break;
        }
        case FieldType::Logical:
            v = Value(value.toBool());
            break;
        default:
            v = Value(t);
        }
    } else {
        return false;
    }
    try {
        // This must come first: value() and setValue() work on the area's current record, which
        // may be another row than the one edited.
        moveArea(index.row());
        const Value before = area_->value(c.field);
        area_->setValue(c.field, v);
        // The hook gets the value from before the change. It runs inside the try, so an Error it
        // throws is shown like one from the write itself.
        if (written)
            written(index.column(), before);
    } catch (const Error& e) {
        showMessage(e.message(), MessageType::Warning);
        // Takes the record again as the area holds it, so that the cell does not keep showing
        // something else.
        refreshRow(index.row());
        return false;
    }
    refreshRow(index.row());
    return true;
}

} // namespace orv::ui
