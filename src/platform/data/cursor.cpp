/*
 * Keeps typed rows in memory and walks them in a chosen order, under a filter, key range and
 * deleted setting. Rows stay in record order in `rows_`; `visible_` lists the indexes of those
 * that pass, sorted by key. Changes only mark that list stale, and the next call that needs it
 * rebuilds it. `currentRow_` decides which row is current, while `pos_` is its place in the list
 * and may lag behind until a move. Edits go through `touch()`, which first saves the loaded row,
 * so that `revert()` and `hasPending()` have something to compare with.
 */
#include "platform/data/cursor.h"

#include "platform/base/error.h"
#include "platform/base/text.h"

namespace orv::data {

CursorDef::CursorDef(const QString& name) : TableDef(name.toLatin1().constData()) { }

std::unique_ptr<CursorDef> CursorDef::like(const TableDef& table, const QString& name, bool withTags)
{
    auto def = std::make_unique<CursorDef>(name);
    for (const auto& f : table.fields())
        def->addField(f);
    // Tag segments name their fields by index, and these still fit because the fields were copied
    // in the same order.
    if (withTags)
        for (const auto& t : table.tags())
            def->copyTag(t);
    return def;
}

int CursorDef::add(const QString& name, FieldType type, int width, int decimals)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    // Without a positive width a Char field gets 254 and any other type 10.
    f.width = width > 0 ? width : (type == FieldType::Char ? 254 : 10);
    f.decimals = decimals;
    addField(f);
    return fieldCount() - 1;
}

int CursorDef::addTag(const QString& name, const std::vector<Segment>& segments)
{
    TagDef t;
    t.name = name.toLower();
    t.segments = segments;
    copyTag(t);
    return static_cast<int>(tags().size()) - 1;
}

void CursorDef::copyTag(const TagDef& tag)
{
    // Tags are added through the protected builder with no segments, then filled in.
    Tag handle = this->tag(tag.name.toLatin1().constData(), {});
    auto& stored = const_cast<TagDef&>(tagDef(handle.index));
    stored = tag;
}

// `blank_` is built from `def_`, not from the moved-from parameter, so `def_` must stay declared
// before it.
Cursor::Cursor(std::shared_ptr<const CursorDef> def, const QString& alias)
    : Area(alias.toLower()), def_(std::move(def)), blank_(*def_)
{ }

Cursor::~Cursor() = default;

const TagDef* Cursor::orderDef() const
{
    if (order_ < 0)
        return nullptr;
    // Order numbers from 1000 up are temporary orders: 1002 is `tempTags_[2]`. A number beyond the
    // list throws from `at()`.
    if (order_ >= 1000)
        return &tempTags_.at(static_cast<size_t>(order_ - 1000));
    return &def_->tagDef(order_);
}

void Cursor::setOrder(int tag)
{
    const qint64 row = currentRow_;
    order_ = tag;
    invalidate();
    rebuild();
    // The same row stays current under the new order. If that order hides it, only its place in
    // the list is lost (-1).
    if (row >= 0) {
        auto it = std::find(visible_.begin(), visible_.end(), row);
        pos_ = it == visible_.end() ? -1 : it - visible_.begin();
    }
}

int Cursor::addTemporaryOrder(const TagDef& tag)
{
    tempTags_.push_back(tag);
    return 1000 + static_cast<int>(tempTags_.size()) - 1;
}

bool Cursor::visible(const Record& r) const
{
    if (r.deleted() && !showDeleted())
        return false;
    if (const TagDef* tag = orderDef()) {
        if (!keys::conditionsHold(*def_, *tag, r))
            return false;
        // The range is tested on key text, so it has no effect in record order.
        if (range_) {
            const QString key = keys::keyText(*def_, *tag, r);
            if (text::comparePadded(key, range_->first) < 0)
                return false;
            // The key is cut to the length of the upper bound first: with "AB" as the bound, "ABZ"
            // compares as "AB" and stays in, while "AC" falls out.
            if (text::comparePadded(key.left(range_->second.size()), range_->second) > 0)
                return false;
        }
    }
    // The full condition goes before the residual one, because rows held in memory never pass
    // through the SQL part of a filter.
    if (filter_.full)
        return filter_.full(r);
    if (filter_.residual)
        return filter_.residual(r);
    return true;
}

void Cursor::rebuild() const
{
    if (!dirty_)
        return;
    visible_.clear();
    for (qint64 i = 0; i < static_cast<qint64>(rows_.size()); ++i)
        if (visible(rows_[static_cast<size_t>(i)]))
            visible_.push_back(i);
    if (const TagDef* tag = orderDef()) {
        // Key texts are made once per visible row, since the sort compares each of them many
        // times. They are stored by row index, not by place in the list.
        std::vector<QString> keyTexts(rows_.size());
        for (qint64 i : visible_)
            keyTexts[static_cast<size_t>(i)] = keys::keyText(*def_, *tag, rows_[static_cast<size_t>(i)]);
        // The list was filled in ascending row order, so a stable sort leaves equal keys in record
        // order.
        std::stable_sort(visible_.begin(), visible_.end(), [&](qint64 a, qint64 b) {
            return text::comparePadded(keyTexts[static_cast<size_t>(a)], keyTexts[static_cast<size_t>(b)]) < 0;
        });
    }
    // Cleared last: if a filter throws on the way, the list stays stale and is built again next
    // time.
    dirty_ = false;
}

// An index outside the list leaves no current row, which is what `eof()` reports.
void Cursor::positionOn(qint64 index)
{
    rebuild();
    pos_ = index;
    currentRow_
        = index >= 0 && index < static_cast<qint64>(visible_.size()) ? visible_[static_cast<size_t>(index)] : -1;
}

void Cursor::goTop()
{
    found_ = false;
    positionOn(0);
    // With nothing visible, both `bof()` and `eof()` are true.
    bof_ = visible_.empty();
}

void Cursor::goBottom()
{
    found_ = false;
    rebuild();
    positionOn(static_cast<qint64>(visible_.size()) - 1);
    bof_ = visible_.empty();
    // On an empty list the index passed above was -1; 0 gives the same state as `goTop()`.
    if (visible_.empty())
        pos_ = 0;
}

void Cursor::skip(int n)
{
    rebuild();
    found_ = false;
    if (dirty_
        || (currentRow_ >= 0
            && (pos_ < 0 || pos_ >= static_cast<qint64>(visible_.size())
                || visible_[static_cast<size_t>(pos_)] != currentRow_))) {
        // The rebuild may have moved the current row, for instance after its key field changed, so
        // its place is looked up again before counting from it.
        auto it = std::find(visible_.begin(), visible_.end(), currentRow_);
        if (it != visible_.end())
            pos_ = it - visible_.begin();
    }
    // Going back from end of file counts from one past the last row: with 5 visible rows,
    // `skip(-1)` gives 4, the last one.
    qint64 target = (eof() && n < 0 ? static_cast<qint64>(visible_.size()) : pos_) + n;
    bof_ = false;
    if (target < 0) {
        positionOn(0);
        bof_ = true;
        return;
    }
    if (target >= static_cast<qint64>(visible_.size())) {
        pos_ = static_cast<qint64>(visible_.size());
        currentRow_ = -1;
        return;
    }
    positionOn(target);
}

bool Cursor::goTo(qint64 recno)
{
    found_ = false;
    // An unknown record number leaves the pointer where it was.
    if (recno < 1 || recno > static_cast<qint64>(rows_.size()))
        return false;
    rebuild();
    currentRow_ = recno - 1;
    auto it = std::find(visible_.begin(), visible_.end(), currentRow_);
    // -2 marks a current row that is not in the list; `current()` still returns it, as a record
    // number overrules filter and order.
    pos_ = it == visible_.end() ? -2 : it - visible_.begin();
    bof_ = false;
    return true;
}

bool Cursor::seek(const QString& key, bool exact)
{
    const TagDef* tag = orderDef();
    if (!tag)
        throw Error(ErrorKind::Invalid, QStringLiteral("Geen index actief in %1").arg(alias()));
    rebuild();
    QString wanted;
    int pos = 0;
    for (const auto& s : tag->segments) {
        const FieldDef& f = def_->field(s.field);
        // The width of a segment is measured on the text of a blank value. With widths 5 and 3, a
        // 6-character key splits into 5 and 1 characters; anything beyond the last segment is
        // dropped.
        const int width = keys::segmentText(f, false, Value::blank(valueTypeOf(f.type))).size();
        QString part = key.mid(pos, width);
        pos += width;
        wanted += s.upper ? text::upper(part) : part;
        if (pos >= key.size())
            break;
    }
    // The binary search needs the list sorted by this same comparison, hence the rebuild above. It
    // finds the first of equal keys, or the next higher one on a miss.
    auto it = std::lower_bound(visible_.begin(), visible_.end(), wanted, [&](qint64 row, const QString& k) {
        return text::comparePadded(keys::keyText(*def_, *tag, rows_[static_cast<size_t>(row)]), k) < 0;
    });
    bof_ = false;
    if (it == visible_.end()) {
        pos_ = static_cast<qint64>(visible_.size());
        currentRow_ = -1;
        found_ = false;
        return false;
    }
    positionOn(it - visible_.begin());
    const QString have = keys::keyText(*def_, *tag, rows_[static_cast<size_t>(currentRow_)]);
    // With "AB" padded to five characters as the row's key, "AB" is found either way, but "A" only
    // when not exact.
    found_ = exact ? text::trimRight(have) == text::trimRight(wanted) : have.startsWith(wanted);
    return found_;
}

qint64 Cursor::recno() const
{
    return currentRow_ < 0 ? 0 : currentRow_ + 1;
}

qint64 Cursor::count()
{
    rebuild();
    return static_cast<qint64>(visible_.size());
}

void Cursor::setFilter(Filter f)
{
    // The pointer does not move: a current row that the new filter hides stays current until the
    // next move.
    filter_ = std::move(f);
    invalidate();
}

void Cursor::setRange(const QString& low, const QString& high)
{
    range_ = std::make_pair(low, high);
    invalidate();
}

void Cursor::clearRange()
{
    range_.reset();
    invalidate();
}

const Record& Cursor::current() const
{
    return currentRow_ < 0 ? blank_ : rows_[static_cast<size_t>(currentRow_)];
}

void Cursor::setValue(int field, const Value& v)
{
    if (currentRow_ < 0)
        throw Error(ErrorKind::Invalid, QStringLiteral("Geen record in %1 (einde van het bestand)").arg(alias()));
    Record& row = touch(static_cast<size_t>(currentRow_));
    // The row as it was is kept for the one told of the change, and only when there is a change to tell.
    if (!onChange || compare(row.value(field), row.table()->field(field).normalise(v)) == 0) {
        row.setValue(field, v);
        invalidate();
        return;
    }
    // A copy, because `row` refers to the stored record that the next line changes.
    const Record before = row;
    row.setValue(field, v);
    onChange(before, row);
    invalidate();
}

void Cursor::append()
{
    Record r(*def_);
    // A record number is always the index in `rows_` plus one, so rows are only added at the end.
    r.setRecno(static_cast<qint64>(rows_.size()) + 1);
    rows_.push_back(r);
    auto original = std::make_unique<Record>(*def_);
    original->setRecno(-1); // marks a row added since loading
    originals_.push_back(std::move(original));
    invalidate();
    rebuild();
    currentRow_ = static_cast<qint64>(rows_.size()) - 1;
    auto it = std::find(visible_.begin(), visible_.end(), currentRow_);
    // A filter or tag condition may hide the blank row, yet it is current so that it can be filled
    // in.
    pos_ = it == visible_.end() ? -2 : it - visible_.begin();
    bof_ = false;
    if (onChange)
        onChange(Record(), rows_.back());
}

void Cursor::remove()
{
    if (currentRow_ < 0)
        return;
    Record& row = touch(static_cast<size_t>(currentRow_));
    Record before = row;
    // The row is only marked, never erased, so the numbers of the rows after it hold and
    // `recall()` can bring it back.
    row.setDeleted(true);
    if (onChange)
        onChange(before, row);
    invalidate();
}

void Cursor::recall()
{
    if (currentRow_ < 0)
        return;
    Record& row = touch(static_cast<size_t>(currentRow_));
    Record before = row;
    row.setDeleted(false);
    if (onChange)
        onChange(before, row);
    invalidate();
}

void Cursor::commit(bool)
{
    // The callback runs first: if it throws, the change marks and saved rows remain and the
    // changes are still pending.
    if (onCommit)
        onCommit();
    acceptChanges();
}

void Cursor::acceptChanges()
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].clearChanges();
        originals_[i].reset();
    }
}

void Cursor::revert()
{
    std::vector<Record> kept;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Record& original = originalRow(i);
        if (original.recno() < 0)
            continue; // added since loading
        Record r = original;
        // Dropping added rows can leave gaps, so the kept ones are numbered afresh.
        r.setRecno(static_cast<qint64>(kept.size()) + 1);
        kept.push_back(std::move(r));
    }
    rows_ = std::move(kept);
    originals_.clear();
    originals_.resize(rows_.size());
    invalidate();
    // The old row index may lie beyond the shorter list, so the pointer is set anew.
    goTop();
}

bool Cursor::hasPending() const
{
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (!originals_[i])
            continue; // not changed since it was loaded
        // A saved row alone proves no change, as `touch()` also saves one for `loadValue()`.
        // Deleted marks are compared, so a removal that was recalled counts as equal.
        if (originals_[i]->recno() < 0 || rows_[i].anyChanged() || rows_[i].deleted() != originals_[i]->deleted())
            return true;
    }
    return false;
}

Record Cursor::original() const
{
    if (currentRow_ < 0)
        return blank_;
    return originalRow(static_cast<size_t>(currentRow_));
}

Record& Cursor::touch(std::size_t index)
{
    Record& row = rows_.at(index);
    // Only the first change saves a copy; later ones must not replace the loaded state.
    if (!originals_[index])
        originals_[index] = std::make_unique<Record>(row);
    return row;
}

void Cursor::addRow(Record r)
{
    Record row;
    // The deleted mark is read before the move empties `r`, and set again after the change marks
    // are cleared.
    if (r.table() == def_.get()) {
        // A row of this cursor's own definition (a query filling it) is taken as it is.
        const bool deleted = r.deleted();
        row = std::move(r);
        row.clearChanges();
        row.setDeleted(deleted);
    } else {
        row = Record(*def_);
        // Fields are matched by position, not name, up to the shorter of the two structures; a
        // record without a table gives a blank row.
        for (int i = 0; i < def_->fieldCount() && i < (r.table() ? r.table()->fieldCount() : 0); ++i)
            row.load(i, r.value(i));
        row.setDeleted(r.deleted());
    }
    row.setRecno(static_cast<qint64>(rows_.size()) + 1);
    // An empty entry means unchanged since loading, and keeps `originals_` the same length as
    // `rows_`.
    originals_.emplace_back();
    rows_.push_back(std::move(row));
    invalidate();
}

std::vector<Record> Cursor::takeRows()
{
    std::vector<Record> rows = std::move(rows_);
    // Also drops the saved originals and the position, which would otherwise refer to rows that
    // are gone.
    clear();
    return rows;
}

void Cursor::clear()
{
    // Order, filter and range stay in force for the rows added next.
    rows_.clear();
    originals_.clear();
    invalidate();
    pos_ = -1;
    currentRow_ = -1;
}

void Cursor::restorePosition(qint64 recno, bool eof, bool bof)
{
    if (eof) {
        rebuild();
        pos_ = static_cast<qint64>(visible_.size());
        currentRow_ = -1;
        return;
    }
    if (recno > 0)
        goTo(recno);
    // Set after `goTo()`, which clears it.
    bof_ = bof;
}

} // namespace orv::data
