#include "platform/data/workarea.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/data/storage.h"

#include <QThread>
#include <algorithm>
#include <limits>

namespace orv::data {

using storage::quoteIdentifier;

namespace {
constexpr int kTemporaryBase = 1000;
// Upper bound for "begins with": above every character a text can hold.
const QString kHighest = QString::fromUcs4(U"\U0010FFFF");

// "(a, b)": the segments from `first` up to `last`, with rec_no behind them when asked.
void appendColumns(QString& out, const std::vector<QString>& segs, size_t first, size_t last, bool recno)
{
    out += u'(';
    for (size_t i = first; i < last; ++i) {
        if (i > first)
            out += QLatin1StringView(", ");
        out += segs[i];
    }
    if (recno)
        out += last > first ? QLatin1StringView(", rec_no") : QLatin1StringView("rec_no");
    out += u')';
}

// "(?, ?)" with that many marks.
void appendMarks(QString& out, size_t count)
{
    out += u'(';
    for (size_t i = 0; i < count; ++i)
        out += i ? QLatin1StringView(", ?") : QLatin1StringView("?");
    out += u')';
}
} // namespace

WorkArea::WorkArea(DataSession& session, std::shared_ptr<Database> db, const TableDef& table, QString alias)
    : Area(std::move(alias)), session_(&session), db_(std::move(db)), table_(&table), current_(table)
{
    bindExact(&session.exactRef());
    bindShowDeleted(&session.showDeletedRef());
    goTop();
}

WorkArea::~WorkArea() = default;

const TagDef* WorkArea::tagFor(int order) const
{
    if (order < 0)
        return nullptr;
    if (order >= kTemporaryBase)
        return &tempTags_.at(static_cast<size_t>(order - kTemporaryBase));
    return &table_->tagDef(order);
}

const TagDef* WorkArea::orderDef() const
{
    return tagFor(order_);
}

void WorkArea::setOrder(int tag)
{
    if (tag >= 0 && tag < kTemporaryBase && tag >= static_cast<int>(table_->tags().size()))
        throw Error(ErrorKind::Missing, QStringLiteral("Index %1 bestaat niet in %2").arg(tag).arg(table_->name()));
    order_ = tag;
    // The pointer stays on its row; only the order of moving changes.
}

int WorkArea::addTemporaryOrder(const TagDef& tag)
{
    tempTags_.push_back(tag);
    return kTemporaryBase + static_cast<int>(tempTags_.size()) - 1;
}

const WorkArea::OrderSql& WorkArea::orderSql() const
{
    if (orderSql_.made && orderSql_.order == order_)
        return orderSql_;
    OrderSql made;
    made.order = order_;
    made.made = true;
    if (const TagDef* tag = orderDef())
        for (const auto& s : tag->segments)
            made.segments.push_back(storage::segmentSql(*table_, s));
    QStringList up, down;
    for (const QString& s : made.segments) {
        up << s;
        down << s + QStringLiteral(" DESC");
    }
    up << QStringLiteral("rec_no");
    down << QStringLiteral("rec_no DESC");
    made.ascending = up.join(QStringLiteral(", "));
    made.descending = down.join(QStringLiteral(", "));
    orderSql_ = std::move(made);
    return orderSql_;
}

SqlValue WorkArea::encodeSegment(size_t i, const Value& v) const
{
    const TagDef* tag = orderDef();
    const Segment& s = tag->segments.at(i);
    return storage::encode(db_->dialect(), table_->field(s.field), v);
}

std::vector<Value> WorkArea::keyValues(const Record& r) const
{
    std::vector<Value> out;
    if (const TagDef* tag = orderDef())
        for (const auto& s : tag->segments) {
            Value v = table_->field(s.field).normalise(r.value(s.field));
            out.push_back(s.upper ? Value(text::upper(v.text())) : v);
        }
    return out;
}

qint64 WorkArea::orderRecno(qint64 recno) const
{
    // New rows come after the stored ones, in the order they were added.
    return recno < 0 ? std::numeric_limits<qint64>::max() / 2 - recno : recno;
}

WorkArea::Position WorkArea::positionOf(const Record& r) const
{
    return {keyValues(r), orderRecno(r.recno())};
}

WorkArea::Position WorkArea::placeOf(const Record& r) const
{
    if (r.recno() > 0)
        if (auto it = pending_.find(r.recno()); it != pending_.end())
            return positionOf(it->second.original);
    return positionOf(r);
}

int WorkArea::comparePositions(const Position& a, const Position& b) const
{
    for (size_t i = 0; i < a.key.size() && i < b.key.size(); ++i) {
        int c = compare(a.key[i], b.key[i]);
        if (c != 0)
            return c;
    }
    return a.recno < b.recno ? -1 : (a.recno > b.recno ? 1 : 0);
}

QString WorkArea::baseWhere(std::vector<SqlValue>& params, RangeBounds bounds) const
{
    QString where;
    const auto clause = [&where]() -> QString& {
        if (!where.isEmpty())
            where += QLatin1StringView(" AND ");
        return where;
    };
    if (!showDeleted())
        clause() += QLatin1StringView("rec_deleted = 0");
    if (const TagDef* tag = orderDef()) {
        for (const auto& c : tag->conditions)
            clause() += storage::conditionSql(db_->dialect(), *table_, c);
        if (range_) {
            const auto& segs = orderSql().segments;
            auto low = keys::split(*table_, *tag, range_->first);
            auto high = keys::split(*table_, *tag, range_->second);
            if (!low.values.empty() && bounds != RangeBounds::HighOnly) {
                clause() += segs[0];
                where += QLatin1StringView(" >= ?");
                params.push_back(encodeSegment(0, low.values[0]));
                appendColumns(clause(), segs, 0, low.values.size(), false);
                where += QLatin1StringView(" >= ");
                appendMarks(where, low.values.size());
                for (size_t i = 0; i < low.values.size(); ++i)
                    params.push_back(encodeSegment(i, low.values[i]));
            }
            if (!high.values.empty() && bounds != RangeBounds::LowOnly) {
                appendColumns(clause(), segs, 0, high.values.size(), false);
                where += QLatin1StringView(" <= ");
                appendMarks(where, high.values.size());
                for (size_t i = 0; i < high.values.size(); ++i) {
                    const bool last = i + 1 == high.values.size();
                    const FieldDef& f = table_->field(tag->segments[i].field);
                    if (last && (f.type == FieldType::Char || f.type == FieldType::Memo))
                        params.emplace_back(high.values[i].text() + kHighest); // keys that begin with the bound
                    else
                        params.push_back(encodeSegment(i, high.values[i]));
                }
            }
        }
    }
    if (!filter_.sql.isEmpty()) {
        clause() += u'(';
        where += filter_.sql;
        where += u')';
        params.insert(params.end(), filter_.params.begin(), filter_.params.end());
    }
    return where.isEmpty() ? QStringLiteral("1=1") : where;
}

QString WorkArea::orderBy(bool ascending) const
{
    return ascending ? orderSql().ascending : orderSql().descending;
}

std::optional<Record> WorkArea::dbNeighbour(const Position* from, bool forward)
{
    auto rows = dbRows(from, forward, 1);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

bool WorkArea::passedRangeBound(const Position& from, bool forward) const
{
    const TagDef* tag = orderDef();
    if (!range_ || !tag)
        return false;
    QString key;
    for (size_t i = 0; i < from.key.size() && i < tag->segments.size(); ++i) {
        const Segment& s = tag->segments[i];
        key += keys::segmentText(table_->field(s.field), s.upper, from.key[i]);
    }
    return forward ? text::comparePadded(key, range_->first) >= 0
                   : text::comparePadded(key.left(range_->second.size()), range_->second) <= 0;
}

std::vector<Record> WorkArea::dbRows(const Position* from, bool forward, int limit, const std::vector<int>* fields)
{
    // The fields read: those asked with the order's key, or all.
    std::vector<int> read;
    if (fields && !fields->empty() && !filter_.residual) {
        read = *fields;
        if (const TagDef* tag = orderDef())
            for (const auto& s : tag->segments)
                read.push_back(s.field);
        std::sort(read.begin(), read.end());
        read.erase(std::unique(read.begin(), read.end()), read.end());
    }
    // From a position inside the key range the bound behind it says nothing more, and the engine might walk
    // the index from that bound instead of from the position (measured on SQLite: 270 ms a step half-way
    // through 950,000 rows, 20 microseconds without it).
    const RangeBounds bounds = !from || !passedRangeBound(*from, forward) ? RangeBounds::Both
        : forward                                                         ? RangeBounds::HighOnly
                                                                          : RangeBounds::LowOnly;
    std::vector<Record> out;
    const auto fetch = [&](const QString& where, const std::vector<SqlValue>& params) {
        Statement& st = rowStatement(read, where, forward, limit);
        st.execute(params);
        // No step past the last row asked: the engine would look for one more.
        while (static_cast<int>(out.size()) < limit && st.next()) {
            if (read.empty()) {
                out.push_back(db_->rowFrom(*table_, st));
                continue;
            }
            Record r(*table_);
            r.setRecno(storage::integerColumn(st, 0));
            r.setDeleted(storage::integerColumn(st, 1) != 0);
            for (size_t k = 0; k < read.size(); ++k)
                r.load(read[k],
                       storage::decodeColumn(db_->dialect(), table_->field(read[k]), st, 2 + static_cast<int>(k)));
            out.push_back(std::move(r));
        }
        st.finish();
    };

    std::vector<SqlValue> params;
    QString where = baseWhere(params, bounds);
    if (!from) {
        fetch(where, params);
        return out;
    }
    const auto& segs = orderSql().segments;
    const TagDef* tag = orderDef();
    // A position on fewer segments than the order has (a seek) stands before every row that begins with it.
    const size_t n = std::min(segs.size(), from->key.size());
    const bool whole = n == segs.size();
    const qint64 recno = std::min(from->recno, std::numeric_limits<qint64>::max() / 2);
    // Inside a run of rows that share a key, the rows of the position's own key come first, found by that key
    // and the record number: the engine walks rows of one key by their record number only with the key as an
    // equality (measured on SQLite: 1 ms a step through the 4,800 hours of one project as a row value with the
    // record number, 6 microseconds this way). Where the order admits no second row of a key there are none;
    // outside such a run one statement finds the next row.
    const bool shared = whole && tag && n > 0
        && (tag->unique == TagDef::Unique::No || (tag->unique == TagDef::Unique::AmongLive && showDeleted()));
    const auto sameKey = [&](const Record& r) {
        const std::vector<Value> key = keyValues(r);
        for (size_t i = 0; i < n && i < key.size(); ++i)
            if (compare(key[i], from->key[i]) != 0)
                return false;
        return true;
    };
    const bool inRun = shared && keyRun_ != 0 && keyRun_ == from->recno;
    const auto done = [&] {
        if (shared)
            keyRun_ = !out.empty() && sameKey(out.front()) ? orderRecno(out.front().recno()) : 0;
        return out;
    };
    if (inRun) {
        std::vector<SqlValue> same = params;
        QString sameWhere = where;
        for (size_t i = 0; i < n; ++i) {
            sameWhere += QLatin1StringView(" AND ");
            sameWhere += segs[i];
            sameWhere += QLatin1StringView(" = ?");
            same.push_back(encodeSegment(i, from->key[i]));
        }
        sameWhere += forward ? QLatin1StringView(" AND rec_no > ?") : QLatin1StringView(" AND rec_no < ?");
        same.emplace_back(recno);
        fetch(sameWhere, same);
        if (static_cast<int>(out.size()) >= limit)
            return done();
    }
    // A leading bound lets the engine walk the index: on SQLite the row-value comparison with the record
    // number alone scans (measured: 10 ms a step on 200,000 rows). It is the row value of the leading
    // plain columns, as SQLite walks an index by those; on an upper-cased first segment that one alone
    // (measured on two plain segments: 4.5 ms a seek with the first alone, 17 microseconds with both).
    // Leading segments that the filter holds to the position's values are found by their equality: the
    // bound then lies on the segments behind them, as SQLite takes a row value after an equality for no
    // bound at all (measured: 7 to 9 ms a page in a group of 33,000 articles, under 1 ms this way).
    size_t plain = 0;
    while (plain < n && !tag->segments[plain].upper)
        ++plain;
    size_t pinned = 0;
    while (pinned < plain && pinnedTo(tag->segments[pinned].field, from->key[pinned]))
        ++pinned;
    const QLatin1StringView lead = forward ? QLatin1StringView(" >= ") : QLatin1StringView(" <= ");
    if (plain - pinned >= 2) {
        where += QLatin1StringView(" AND ");
        appendColumns(where, segs, pinned, plain, false);
        where += lead;
        appendMarks(where, plain - pinned);
        for (size_t i = pinned; i < plain; ++i)
            params.push_back(encodeSegment(i, from->key[i]));
    } else if (pinned < n) {
        where += QLatin1StringView(" AND ");
        where += segs[pinned];
        where += lead;
        where += u'?';
        params.push_back(encodeSegment(pinned, from->key[pinned]));
    }
    // Then the rows after the position's key; unless the rows of that key were read above, the position's
    // record number too: a new row's place is after every stored row with the same key.
    const bool withRecno = whole && !inRun;
    where += QLatin1StringView(" AND ");
    appendColumns(where, segs, 0, n, withRecno);
    where += whole ? (forward ? QLatin1StringView(" > ") : QLatin1StringView(" < "))
                   : (forward ? QLatin1StringView(" >= ") : QLatin1StringView(" < "));
    appendMarks(where, withRecno ? n + 1 : n);
    for (size_t i = 0; i < n; ++i)
        params.push_back(encodeSegment(i, from->key[i]));
    if (withRecno)
        params.emplace_back(recno);
    fetch(where, params);
    return done();
}

Statement& WorkArea::rowStatement(const std::vector<int>& read, const QString& where, bool forward, int limit)
{
    // The select list is the long part of the text (every field of the table): the statement is found by the
    // rest, and the whole text is made only when it is not known yet.
    QString key = where;
    key += forward ? QLatin1StringView("|>") : QLatin1StringView("|<");
    key += QString::number(order_);
    key += u'|';
    key += QString::number(limit);
    for (const int f : read) {
        key += u',';
        key += QString::number(f);
    }
    const quint64 generation = db_->statementGeneration();
    if (const auto it = rowStatements_.find(key); it != rowStatements_.end() && it->second.first == generation)
        return *it->second.second;
    QString selected;
    if (read.empty()) {
        selected = db_->selectList(*table_);
    } else {
        QStringList cols {QStringLiteral("rec_no"), QStringLiteral("rec_deleted")};
        for (const int f : read)
            cols << (db_->hasColumn(*table_, f) ? quoteIdentifier(table_->field(f).name)
                                                : storage::blankLiteral(db_->dialect(), table_->field(f)));
        selected = cols.join(QStringLiteral(", "));
    }
    // One pass over the text: a second arg() would scan the whole select list again.
    Statement& st = db_->statement(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT %5")
            .arg(selected, quoteIdentifier(table_->name()), where, orderBy(forward), QString::number(limit)));
    rowStatements_.insert_or_assign(std::move(key), std::pair {generation, &st});
    return st;
}

bool WorkArea::pinnedTo(int field, const Value& v) const
{
    for (const auto& [f, value] : filter_.pinned) {
        if (f != field)
            continue;
        const FieldType type = table_->field(field).type;
        if (type == FieldType::Char || type == FieldType::Memo)
            return text::trimRight(value.text()) == text::trimRight(v.text());
        return compare(value, v) == 0;
    }
    return false;
}

bool WorkArea::visibleInC(const Record& r) const
{
    if (r.deleted() && !showDeleted())
        return false;
    if (const TagDef* tag = orderDef()) {
        if (!keys::conditionsHold(*table_, *tag, r))
            return false;
        if (range_) {
            const QString key = keys::keyText(*table_, *tag, r);
            const QString low = range_->first, high = range_->second;
            if (text::comparePadded(key, low) < 0)
                return false;
            if (text::comparePadded(key.left(high.size()), high) > 0)
                return false;
        }
    }
    if (filter_.full)
        return filter_.full(r);
    return true;
}

bool WorkArea::passesResidual(const Record& r) const
{
    return !filter_.residual || filter_.residual(r);
}

std::optional<Record> WorkArea::pendingNeighbour(const Position* from, bool forward) const
{
    std::optional<Record> best;
    std::optional<Position> bestPos;
    for (const auto& [recno, p] : pending_) {
        if (!p.isNew || !visibleInC(p.row))
            continue;
        Position pos = positionOf(p.row);
        if (from) {
            int c = comparePositions(pos, *from);
            if (forward ? c <= 0 : c >= 0)
                continue;
        }
        if (!bestPos || (forward ? comparePositions(pos, *bestPos) < 0 : comparePositions(pos, *bestPos) > 0)) {
            best = p.row;
            bestPos = pos;
        }
    }
    return best;
}

Record WorkArea::overlay(Record r) const
{
    auto it = pending_.find(r.recno());
    if (it != pending_.end())
        return it->second.row;
    return r;
}

bool WorkArea::step(const Position* from, bool forward)
{
    std::optional<Position> at;
    if (from)
        at = *from;
    for (;;) {
        std::optional<Record> stored = dbNeighbour(at ? &*at : nullptr, forward);
        std::optional<Record> added = pending_.empty() ? std::nullopt : pendingNeighbour(at ? &*at : nullptr, forward);
        if (!stored && !added)
            return false;
        bool takeStored = stored.has_value();
        if (stored && added) {
            const int c = comparePositions(positionOf(*stored), positionOf(*added));
            takeStored = forward ? c < 0 : c > 0;
        }
        Record next = std::move(takeStored ? *stored : *added);
        at = positionOf(next);
        Record shown = overlay(std::move(next));
        if (shown.deleted() && !showDeleted())
            continue;
        if (!passesResidual(shown))
            continue;
        setCurrent(std::move(shown));
        return true;
    }
}

void WorkArea::setCurrent(Record r)
{
    current_ = std::move(r);
    eof_ = false;
    bof_ = false;
}

void WorkArea::setEof()
{
    current_ = Record(*table_);
    eof_ = true;
    bof_ = false;
}

void WorkArea::setBof()
{
    // At the beginning of file the pointer stands on the first row (or nowhere when there is none).
    bool any = step(nullptr, true);
    bof_ = true;
    eof_ = !any;
    if (!any)
        current_ = Record(*table_);
}

void WorkArea::leaveRow()
{
    if (buffering_ == Buffering::Row && !pending_.empty())
        commit(false);
}

void WorkArea::goTop()
{
    leaveRow();
    found_ = false;
    if (!step(nullptr, true))
        setEof(), bof_ = true;
}

void WorkArea::goBottom()
{
    leaveRow();
    found_ = false;
    if (!step(nullptr, false))
        setEof(), bof_ = true;
}

void WorkArea::skip(int n)
{
    leaveRow();
    found_ = false;
    if (n == 0) {
        // Reads the row again where it stands; beginning of file stays as it was.
        if (!eof_ && current_.recno() > 0)
            if (auto r = db_->readRow(*table_, current_.recno()))
                current_ = overlay(std::move(*r));
        return;
    }
    const bool forward = n > 0;
    int steps = n > 0 ? n : -n;
    if (eof_) {
        if (forward)
            return;
        // Backwards from end of file: the last row is one step.
        if (!step(nullptr, false)) {
            setBof();
            return;
        }
        --steps;
    } else if (bof_ && !forward) {
        return;
    }
    while (steps-- > 0) {
        Position from = placeOf(current_);
        if (!step(&from, forward)) {
            if (forward) {
                setEof();
            } else {
                setBof();
            }
            return;
        }
    }
}

int WorkArea::sameRowsOrder() const
{
    // Two tags of the same segments without conditions (a table may declare its key twice under two names)
    // find the same row for a key: a seek in one finds what the other found.
    const auto& tags = table_->tags();
    if (order_ < 0 || order_ >= static_cast<int>(tags.size()) || !tags[static_cast<size_t>(order_)].conditions.empty())
        return order_;
    const auto& segments = tags[static_cast<size_t>(order_)].segments;
    const auto same = [](const Segment& a, const Segment& b) { return a.field == b.field && a.upper == b.upper; };
    for (int i = 0; i < order_; ++i) {
        const TagDef& t = tags[static_cast<size_t>(i)];
        if (t.conditions.empty()
            && std::equal(segments.begin(), segments.end(), t.segments.begin(), t.segments.end(), same))
            return i;
    }
    return order_;
}

SoughtRow* WorkArea::soughtFor(const QString& key)
{
    if (filter_.empty() && !range_)
        return &session_->sought(*table_, sameRowsOrder(), key);
    // An area of its own: one seek remembered.
    if (!seekMemo_ || seekKey_ != key || seekOrder_ != order_) {
        seekMemo_ = SoughtRow {};
        seekKey_ = key;
        seekOrder_ = order_;
    }
    return &*seekMemo_;
}

bool WorkArea::goTo(qint64 recno)
{
    leaveRow();
    found_ = false;
    if (recno < 0) {
        auto it = pending_.find(recno);
        if (it == pending_.end())
            return false;
        setCurrent(it->second.row);
        return true;
    }
    // Within a turn, the rows of the last seek stand again as read (unless this program wrote the table).
    if (const quint64 turn = Turn::current();
        turn != 0 && pending_.empty() && lastSoughtTurn_ == turn && lastSoughtWrites_ == db_->writes(*table_))
        for (const Record* known : {lastSought_.get(), static_cast<const Record*>(&seekLeft_)})
            if (known && known->isValid() && known->recno() == recno) {
                setCurrent(*known);
                return true;
            }
    auto r = db_->readRow(*table_, recno);
    if (!r)
        return false;
    setCurrent(overlay(std::move(*r)));
    return true;
}

bool WorkArea::seek(const QString& key, bool exact)
{
    const TagDef* tag = orderDef();
    if (!tag)
        throw Error(ErrorKind::Invalid, QStringLiteral("Geen index actief in %1").arg(alias()));
    leaveRow();
    const quint64 turn = Turn::current();
    // Areas without filter share what they sought; an area with one keeps its own, under its filter.
    const quint64 filters = filter_.empty() ? 0 : filters_;
    const auto remembered = [&](const SoughtRow& m) {
        return m.turn == turn && m.writes == db_->writes(*table_) && m.filters == filters && m.range == range_
            && m.sessionExact == session_->exact() && m.showDeleted == session_->showDeleted();
    };
    SoughtRow* memo = turn != 0 && exact && pending_.empty() ? soughtFor(key) : nullptr;
    if (memo && remembered(*memo)) {
        // The row stands as the seek that read it left it, for a step to it too; the row it leaves is kept
        // for a step back to it (moved: the area stands on the sought row next).
        seekLeft_ = eof_ ? Record() : std::move(current_);
        lastSought_ = memo->row;
        lastSoughtTurn_ = turn;
        lastSoughtWrites_ = memo->writes;
        if (memo->eof)
            setEof();
        else
            setCurrent(*memo->row);
        found_ = memo->found;
        return found_;
    }
    Record left = memo && !eof_ ? current_ : Record();
    const auto remember = [&] {
        if (!memo)
            return;
        seekLeft_ = std::move(left);
        *memo = SoughtRow {turn,
                           db_->writes(*table_),
                           filters,
                           range_,
                           session_->exact(),
                           session_->showDeleted(),
                           found_,
                           eof_,
                           std::make_shared<const Record>(current_)};
        lastSought_ = memo->row;
        lastSoughtTurn_ = turn;
        lastSoughtWrites_ = memo->writes;
    };
    auto split = keys::split(*table_, *tag, key);
    // The key as the index holds it: upper-cased segments upper-cased.
    QString wanted;
    for (size_t i = 0; i < split.values.size(); ++i) {
        const Segment& s = tag->segments[i];
        const bool last = i + 1 == split.values.size();
        QString part = keys::segmentText(table_->field(s.field), s.upper, split.values[i]);
        if (last && split.partial)
            part = key.mid(wanted.size());
        if (s.upper)
            part = text::upper(part);
        wanted += part;
    }
    if (split.values.empty())
        wanted = key;

    // A code table finds a row that a seek found before from memory.
    const bool kept = table_->keptInMemory() && pending_.empty() && filter_.empty() && !range_
        && order_ < kTemporaryBase && !showDeleted();
    const QString keptKey = kept ? QString::number(order_) + QLatin1Char('|') + wanted : QString();
    const Record* keptRow = kept ? db_->keptSeek(*table_, keptKey) : nullptr;
    if (keptRow)
        setCurrent(*keptRow);

    std::optional<Position> from;
    if (!split.values.empty()) {
        // Stand just before the first row whose leading segments are at least the wanted ones, whatever
        // the remaining segments hold (a blank number is not the lowest).
        Position p;
        p.key = split.values;
        p.recno = 0;
        from = p;
    }
    if (!keptRow && !step(from ? &*from : nullptr, true)) {
        setEof();
        found_ = false;
        remember();
        return false;
    }
    const QString have = keys::keyText(*table_, *tag, current_);
    if (exact)
        found_ = text::trimRight(have) == text::trimRight(wanted);
    else
        found_ = have.startsWith(wanted);
    if (kept && found_ && !keptRow)
        db_->keepSeek(*table_, keptKey, current_);
    remember();
    return found_;
}

bool WorkArea::seekLast(const QString& key)
{
    const TagDef* tag = orderDef();
    if (!tag)
        throw Error(ErrorKind::Invalid, QStringLiteral("Geen index actief in %1").arg(alias()));
    leaveRow();
    found_ = false;
    auto split = keys::split(*table_, *tag, key);
    if (split.partial || split.values.size() != tag->segments.size())
        throw Error(ErrorKind::Invalid, QStringLiteral("Onvolledige sleutel voor %1").arg(alias()));
    // Just after every row of the key, whatever its record number.
    Position after;
    after.key = std::move(split.values);
    after.recno = std::numeric_limits<qint64>::max();
    if (!step(&after, false)) {
        setEof();
        return false;
    }
    return true;
}

qint64 WorkArea::count()
{
    std::vector<SqlValue> params;
    QString where = baseWhere(params);
    qint64 n = 0;
    if (!filter_.residual && pending_.empty()) {
        Statement& st = db_->statement(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(quoteIdentifier(table_->name()), where));
        st.execute(params);
        if (st.next())
            n = storage::integerColumn(st, 0);
        st.finish();
        return n;
    }
    SavedState keep(*this);
    for (goTop(); !eof(); skip())
        ++n;
    return n;
}

void WorkArea::setFilter(Filter f)
{
    ++filters_;
    filter_ = std::move(f);
}

void WorkArea::setRange(const QString& low, const QString& high)
{
    range_ = std::make_pair(low, high);
}

void WorkArea::clearRange()
{
    range_.reset();
}

void WorkArea::restorePosition(qint64 recno, bool eof, bool bof)
{
    if (eof) {
        setEof();
        return;
    }
    if (recno != 0 && recno != current_.recno() && !goTo(recno))
        return;
    if (bof)
        bof_ = true;
}

void WorkArea::ensureOtherOwnerHasNoLock(qint64 recno)
{
    if (recno <= 0)
        return;
    if (db_->isLockedBy(session_, *table_, recno))
        return;
    if (!db_->tryLockRecord(session_, *table_, recno))
        throw Error(ErrorKind::Locked, QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
    db_->unlockRecord(session_, *table_, recno);
}

void WorkArea::writeUnbuffered(const Record& row, bool deletedChanged)
{
    ensureOtherOwnerHasNoLock(row.recno());
    std::optional<Transaction> both;
    if (row.anyChanged() && deletedChanged)
        both.emplace(*db_);
    SingleWrite tx(*db_);
    if (row.anyChanged())
        db_->updateRow(*table_, row, nullptr, true);
    if (deletedChanged)
        db_->setDeleted(*table_, row.recno(), row.deleted());
    tx.commit();
    if (both)
        both->commit();
    session_->tableWritten(*table_, this);
}

void WorkArea::setValue(int field, const Value& v)
{
    if (eof_)
        throw Error(ErrorKind::Invalid, QStringLiteral("Geen record in %1 (einde van het bestand)").arg(alias()));
    if (buffering_ == Buffering::None) {
        Record row = current_;
        row.clearChanges();
        row.setValue(field, v);
        if (!row.anyChanged())
            return;
        writeUnbuffered(row, false);
        row.clearChanges();
        current_ = std::move(row);
        return;
    }
    Pending& p = pendingForCurrent();
    p.row.setValue(field, v);
    current_ = p.row;
}

void WorkArea::append()
{
    leaveRow();
    Record row(*table_);
    if (buffering_ == Buffering::None) {
        SingleWrite tx(*db_);
        tx.endsWithInsert();
        qint64 recno = db_->insertRow(*table_, row);
        tx.commit();
        row.setRecno(recno);
        session_->tableWritten(*table_, this);
    } else {
        row.setRecno(nextNew_--);
        Record original = row;
        pending_.emplace(row.recno(), Pending {original, row, true});
    }
    found_ = false;
    setCurrent(std::move(row));
}

void WorkArea::appendRecord(const Record& r)
{
    if (buffering_ != Buffering::None) {
        Area::appendRecord(r);
        return;
    }
    leaveRow();
    Record row = storedRow(r);
    SingleWrite tx(*db_);
    tx.endsWithInsert();
    qint64 recno = db_->insertRow(*table_, row);
    tx.commit();
    row.setRecno(recno);
    row.clearChanges();
    session_->tableWritten(*table_, this);
    found_ = false;
    setCurrent(std::move(row));
}

Record WorkArea::storedRow(const Record& r) const
{
    if (r.table() != table_) {
        Record copy(*table_);
        copy.copyByName(r);
        return copy;
    }
    // A row of this table: each value in its stored form, without a name looked up or compared.
    std::vector<Value> values;
    values.reserve(static_cast<size_t>(table_->fieldCount()));
    for (int i = 0; i < table_->fieldCount(); ++i)
        values.push_back(table_->field(i).normalise(r.value(i)));
    return Record(*table_, std::move(values));
}

void WorkArea::appendRecords(const std::vector<Record>& rows)
{
    if (buffering_ != Buffering::None) {
        for (const Record& r : rows)
            Area::appendRecord(r);
        return;
    }
    if (rows.empty())
        return;
    leaveRow();
    std::vector<Record> stored;
    stored.reserve(rows.size());
    for (const Record& r : rows)
        stored.push_back(storedRow(r));
    SingleWrite tx(*db_);
    db_->insertRows(*table_, stored);
    tx.commit();
    session_->tableWritten(*table_, this);
    found_ = false;
    setEof();
}

void WorkArea::remove()
{
    markDeleted(true);
}

void WorkArea::recall()
{
    markDeleted(false);
}

void WorkArea::markDeleted(bool deleted)
{
    if (eof_)
        return;
    if (buffering_ == Buffering::None) {
        Record row = current_;
        row.clearChanges();
        row.setDeleted(deleted);
        writeUnbuffered(row, true);
        current_.setDeleted(deleted);
        return;
    }
    Pending& p = pendingForCurrent();
    p.row.setDeleted(deleted);
    current_ = p.row;
}

WorkArea::Pending& WorkArea::pendingForCurrent()
{
    auto it = pending_.find(current_.recno());
    if (it == pending_.end()) {
        Record original = current_;
        original.clearChanges();
        it = pending_.emplace(current_.recno(), Pending {original, original, false}).first;
    }
    return it->second;
}

void WorkArea::setBuffering(Buffering b)
{
    if (b == buffering_)
        return;
    if (!pending_.empty())
        commit(false);
    buffering_ = b;
}

std::vector<qint64> WorkArea::pendingRecnos() const
{
    std::vector<qint64> out;
    for (const auto& [recno, p] : pending_)
        out.push_back(recno);
    return out;
}

void WorkArea::commit(bool force)
{
    if (pending_.empty())
        return;
    std::map<qint64, qint64> inserted;
    {
        // A row that takes one statement is one write: no savepoint of its own where the engine undoes a
        // failed statement alone.
        std::optional<Transaction> several;
        std::optional<SingleWrite> one;
        if (const auto& [recno, p] = *pending_.begin(); pending_.size() == 1
            && (recno < 0 ? 1 : int(p.row.anyChanged()) + int(p.row.deleted() != p.original.deleted())) <= 1)
            one.emplace(*db_);
        else
            several.emplace(*db_);
        // New rows (-1, -2, ...) first, in the order they were added, so that their record numbers rise so.
        const auto firstStored = pending_.lower_bound(0);
        for (auto it = std::make_reverse_iterator(firstStored); it != pending_.rend(); ++it)
            if (!it->second.row.deleted())
                inserted[it->first] = db_->insertRow(*table_, it->second.row);
        for (auto it = firstStored; it != pending_.end(); ++it) {
            const qint64 recno = it->first;
            const Pending& p = it->second;
            ensureOtherOwnerHasNoLock(recno);
            if (p.row.anyChanged())
                db_->updateRow(*table_, p.row, force ? nullptr : &p.original, true);
            else if (!force && !db_->readRow(*table_, recno))
                throw Error(ErrorKind::Missing,
                            QStringLiteral("Record %1 van %2 bestaat niet meer").arg(recno).arg(table_->name()));
            if (p.row.deleted() != p.original.deleted())
                db_->setDeleted(*table_, recno, p.row.deleted());
        }
        if (one)
            one->commit();
        else
            several->commit();
    }
    const qint64 shown = current_.recno();
    pending_.clear();
    if (!eof_) {
        auto it = inserted.find(shown);
        qint64 recno = it != inserted.end() ? it->second : shown;
        if (shown < 0 && it == inserted.end()) {
            setEof(); // a new row that was deleted again before the commit
        } else {
            current_.setRecno(recno);
            current_.clearChanges();
        }
    }
    session_->tableWritten(*table_, this);
}

void WorkArea::revert()
{
    const qint64 shown = current_.recno();
    auto it = pending_.find(shown);
    const bool wasPending = it != pending_.end();
    pending_.clear();
    if (!eof_ && wasPending) {
        if (shown < 0) {
            setEof();
        } else if (auto r = db_->readRow(*table_, shown)) {
            setCurrent(std::move(*r));
        }
    }
}

Record WorkArea::original() const
{
    auto it = pending_.find(current_.recno());
    if (it != pending_.end())
        return it->second.original;
    return current_;
}

bool WorkArea::tryLock()
{
    if (eof_)
        return false;
    const qint64 recno = current_.recno();
    if (recno < 0)
        return true;
    const bool held = db_->isLockedBy(session_, *table_, recno);
    if (!db_->tryLockRecord(session_, *table_, recno))
        return false;
    // What is edited must be what is stored: read the row again under the lock, unless it was read under
    // the lock already held in this turn and nothing was written since.
    const quint64 turn = Turn::current();
    const std::pair<qint64, quint64> readAt {recno, turn};
    if (held && turn != 0 && lockedRead_ == readAt && lockedWrites_ == db_->writes(*table_) && pending_.empty()
        && sameValues(current_, lockedRow_))
        return true;
    auto fresh = db_->readRow(*table_, recno);
    if (!fresh) {
        db_->unlockRecord(session_, *table_, recno);
        return false;
    }
    if (!sameValues(*fresh, current_))
        db_->noteChanged(*table_);
    auto it = pending_.find(recno);
    if (it == pending_.end()) {
        setCurrent(std::move(*fresh));
    } else {
        fresh->clearChanges();
        it->second.original = *fresh;
    }
    lockedRead_ = readAt;
    lockedWrites_ = db_->writes(*table_);
    lockedRow_ = current_;
    return true;
}

void WorkArea::unlock()
{
    if (!eof_ && current_.recno() > 0)
        db_->unlockRecord(session_, *table_, current_.recno());
}

bool WorkArea::isLocked() const
{
    return !eof_ && (current_.recno() < 0 || db_->isLockedBy(session_, *table_, current_.recno()));
}

bool WorkArea::tryLockTable()
{
    if (!db_->tryLockTable(session_, *table_))
        return false;
    // What is sought under the table's lock is read afresh: another program may have written it until now,
    // and what this turn sought before the lock does not show that.
    db_->noteChanged(*table_);
    return true;
}

void WorkArea::unlockTable()
{
    db_->unlockTable(session_, *table_);
}

WorkArea::RowLock& WorkArea::RowLock::operator=(RowLock&& o) noexcept
{
    if (this != &o) {
        release();
        area_ = o.area_;
        recno_ = o.recno_;
        o.area_ = nullptr;
    }
    return *this;
}

void WorkArea::RowLock::release()
{
    if (area_) {
        area_->db_->unlockRecord(area_->session_, *area_->table_, recno_);
        area_ = nullptr;
    }
}

WorkArea::RowLock WorkArea::lockWaiting(const std::function<bool(int)>& keepTrying)
{
    if (eof_)
        return {};
    const qint64 recno = current_.recno();
    int attempts = 0;
    while (!tryLock()) {
        ++attempts;
        if (keepTrying && !keepTrying(attempts))
            return {};
        if (!db_->readRow(*table_, recno))
            return {};
        QThread::msleep(attempts < 10 ? 2 : 20);
    }
    return RowLock(this, recno);
}

std::vector<Record> WorkArea::fetch(const Record* from, int n, bool forward, const std::vector<int>& fields)
{
    std::vector<Record> out;
    if (n <= 0)
        return out;
    std::optional<Position> at;
    if (from)
        at = positionOf(*from);
    // New rows that are not stored yet, in the order of moving.
    std::vector<std::pair<Position, Record>> added;
    for (const auto& [recno, p] : pending_) {
        if (!p.isNew || !visibleInC(p.row) || !passesResidual(p.row))
            continue;
        Position pos = positionOf(p.row);
        if (at) {
            const int c = comparePositions(pos, *at);
            if (forward ? c <= 0 : c >= 0)
                continue;
        }
        added.emplace_back(std::move(pos), p.row);
    }
    std::sort(added.begin(), added.end(), [&](const auto& a, const auto& b) {
        const int c = comparePositions(a.first, b.first);
        return forward ? c < 0 : c > 0;
    });
    size_t nextAdded = 0;
    std::vector<Record> page;
    size_t inPage = 0;
    bool stored = true;
    std::optional<Position> dbAt = at;
    while (static_cast<int>(out.size()) < n) {
        if (inPage == page.size() && stored) {
            page = dbRows(dbAt ? &*dbAt : nullptr, forward, n, &fields);
            inPage = 0;
            stored = static_cast<int>(page.size()) == n;
            if (!page.empty())
                dbAt = positionOf(page.back());
        }
        const bool haveStored = inPage < page.size();
        const bool haveAdded = nextAdded < added.size();
        if (!haveStored && !haveAdded)
            break;
        bool takeStored = haveStored;
        if (haveStored && haveAdded) {
            const int c = comparePositions(positionOf(page[inPage]), added[nextAdded].first);
            takeStored = forward ? c < 0 : c > 0;
        }
        if (!takeStored) {
            out.push_back(added[nextAdded++].second);
            continue;
        }
        Record shown = overlay(std::move(page[inPage++]));
        if (shown.deleted() && !showDeleted())
            continue;
        if (!passesResidual(shown))
            continue;
        out.push_back(std::move(shown));
    }
    return out;
}

std::vector<Record> WorkArea::visibleRows(const std::function<bool(const Record&)>& keep, int pageRows)
{
    const int page = std::max(1, pageRows);
    std::vector<Record> rows;
    std::optional<Record> last;
    for (;;) {
        std::vector<Record> more = fetch(last ? &*last : nullptr, page, true);
        if (more.empty())
            return rows;
        const bool end = static_cast<int>(more.size()) < page;
        last = more.back();
        for (Record& r : more)
            if (!keep || keep(r))
                rows.push_back(std::move(r));
        if (end)
            return rows;
    }
}

void WorkArea::refresh(const WorkArea* writer)
{
    if (eof_ || current_.recno() < 0)
        return;
    if (pending_.count(current_.recno()))
        return;
    // The area that wrote the row stands on it as stored.
    if (writer && !writer->eof_ && writer->pending_.empty() && writer->current_.recno() == current_.recno()) {
        current_ = writer->current_;
        return;
    }
    if (auto r = db_->readRow(*table_, current_.recno()))
        current_ = std::move(*r);
}

} // namespace orv::data
