#include "platform/data/query.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/data/storage.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace orv::data {

using storage::quoteIdentifier;

namespace {

const QString kHighest = QString::fromUcs4(U"\U0010FFFF");

Cond compareCond(const Col& a, const QString& op, std::optional<Value> v, std::optional<QString> p,
                 std::optional<Col> c = {})
{
    auto n = std::make_shared<Cond::Node>();
    n->kind = Cond::Node::Compare;
    n->op = op;
    n->left = a;
    n->rightValue = std::move(v);
    n->rightParam = std::move(p);
    n->rightCol = std::move(c);
    return Cond(n);
}

// The definitions of query results, one for each shape (its SQL, cursor name, column names and tables), kept
// for the program's life: a record read from a cursor refers to its definition and may outlive the cursor and
// its query. A definition depends on nothing else, and it does not change.
std::shared_ptr<const CursorDef> resultDefinition(const QString& key,
                                                  const std::function<std::shared_ptr<const CursorDef>()>& make)
{
    static std::mutex mutex;
    static std::unordered_map<QString, std::shared_ptr<const CursorDef>> kept;
    const std::lock_guard guard(mutex);
    auto& def = kept[key];
    if (!def)
        def = make();
    return def;
}

QString colSql(const Col& c)
{
    QString s = quoteIdentifier(c.alias) + QLatin1Char('.') + quoteIdentifier(c.def().name);
    return c.upper ? QStringLiteral("orv_upper(%1)").arg(s) : s;
}

// A text column selected upper-cased is read as it is stored and upper-cased here, as the database's
// orv_upper would: the database does not run a function for each row.
bool upperCasedHere(const Col& c)
{
    return c.upper && (c.def().type == FieldType::Char || c.def().type == FieldType::Memo);
}

QString selectedSql(const Col& c)
{
    if (!upperCasedHere(c))
        return colSql(c);
    Col stored = c;
    stored.upper = false;
    return colSql(stored);
}

// Whether the condition names the table of that alias, or may name it (a condition written in SQL).
bool mentions(const Cond::Node& n, const QString& alias)
{
    switch (n.kind) {
    case Cond::Node::Raw:
        return n.op.contains(alias, Qt::CaseInsensitive);
    case Cond::Node::And:
    case Cond::Node::Or:
        return mentions(*n.a, alias) || mentions(*n.b, alias);
    case Cond::Node::Not:
        return mentions(*n.a, alias);
    default:
        return n.left.alias == alias || (n.rightCol && n.rightCol->alias == alias);
    }
}

// Whether a join on the condition finds at most one row of the table for each row it joins to: the condition
// sets a field that a unique tag of the table holds alone equal to a column of another table or to a value.
bool findsAtMostOne(const Cond::Node& on, const QString& alias, const TableDef& table)
{
    if (on.kind != Cond::Node::Compare || on.op != QLatin1String("="))
        return false;
    const auto own = [&](const Col& c) { return c.alias == alias && c.table == &table; };
    const Col* key = nullptr;
    if (own(on.left) && !(on.rightCol && own(*on.rightCol)))
        key = &on.left;
    else if (on.rightCol && own(*on.rightCol) && !own(on.left))
        key = &*on.rightCol;
    if (!key || key->upper)
        return false;
    return std::any_of(table.tags().begin(), table.tags().end(), [&](const TagDef& tag) {
        return tag.unique != TagDef::Unique::No && tag.conditions.empty() && tag.segments.size() == 1
            && tag.segments.front().field == key->field && !tag.segments.front().upper;
    });
}

} // namespace

Cond Cond::raw(QString sql)
{
    auto n = std::make_shared<Node>();
    n->kind = Node::Raw;
    n->op = std::move(sql);
    return Cond(n);
}

Cond operator&&(const Cond& a, const Cond& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    auto n = std::make_shared<Cond::Node>();
    n->kind = Cond::Node::And;
    n->a = a.node();
    n->b = b.node();
    return Cond(n);
}

Cond operator||(const Cond& a, const Cond& b)
{
    auto n = std::make_shared<Cond::Node>();
    n->kind = Cond::Node::Or;
    n->a = a.node();
    n->b = b.node();
    return Cond(n);
}

Cond operator!(const Cond& a)
{
    auto n = std::make_shared<Cond::Node>();
    n->kind = Cond::Node::Not;
    n->a = a.node();
    return Cond(n);
}

Cond operator==(const Col& a, const Col& b)
{
    return compareCond(a, QStringLiteral("="), {}, {}, b);
}
Cond operator==(const Col& a, const Value& v)
{
    return compareCond(a, QStringLiteral("="), v, {});
}
Cond operator==(const Col& a, const Param& p)
{
    return compareCond(a, QStringLiteral("="), {}, p.name);
}
Cond operator!=(const Col& a, const Value& v)
{
    return compareCond(a, QStringLiteral("<>"), v, {});
}
Cond operator!=(const Col& a, const Param& p)
{
    return compareCond(a, QStringLiteral("<>"), {}, p.name);
}
Cond operator<(const Col& a, const Value& v)
{
    return compareCond(a, QStringLiteral("<"), v, {});
}
Cond operator<(const Col& a, const Param& p)
{
    return compareCond(a, QStringLiteral("<"), {}, p.name);
}
Cond operator<=(const Col& a, const Value& v)
{
    return compareCond(a, QStringLiteral("<="), v, {});
}
Cond operator<=(const Col& a, const Param& p)
{
    return compareCond(a, QStringLiteral("<="), {}, p.name);
}
Cond operator>(const Col& a, const Value& v)
{
    return compareCond(a, QStringLiteral(">"), v, {});
}
Cond operator>(const Col& a, const Param& p)
{
    return compareCond(a, QStringLiteral(">"), {}, p.name);
}
Cond operator>=(const Col& a, const Value& v)
{
    return compareCond(a, QStringLiteral(">="), v, {});
}
Cond operator>=(const Col& a, const Param& p)
{
    return compareCond(a, QStringLiteral(">="), {}, p.name);
}

Cond in(const Col& a, std::vector<Value> values)
{
    auto n = std::make_shared<Cond::Node>();
    n->kind = Cond::Node::In;
    n->left = a;
    n->list = std::move(values);
    return Cond(n);
}

Cond beginsWith(const Col& a, const Value& v)
{
    auto n = std::make_shared<Cond::Node>();
    n->kind = Cond::Node::Prefix;
    n->left = a;
    n->rightValue = v;
    return Cond(n);
}

Cond beginsWith(const Col& a, const Param& p)
{
    auto n = std::make_shared<Cond::Node>();
    n->kind = Cond::Node::Prefix;
    n->left = a;
    n->rightParam = p.name;
    return Cond(n);
}

Cond matches(const Col& a, const Value& pattern)
{
    auto n = std::make_shared<Cond::Node>();
    n->kind = Cond::Node::Match;
    n->left = a;
    n->rightValue = pattern;
    return Cond(n);
}

Cond contains(const Col& a, const Value& v)
{
    auto n = std::make_shared<Cond::Node>();
    n->kind = Cond::Node::Contains;
    n->left = a;
    n->rightValue = v;
    return Cond(n);
}

Col Query::TableRef::col(const QString& field) const
{
    int i = table_->fieldIndex(field);
    if (i < 0)
        throw Error(ErrorKind::Missing, QStringLiteral("Veld %1 bestaat niet in %2").arg(field, table_->name()));
    return Col {alias_, table_, i};
}

std::vector<Col> Query::TableRef::all() const
{
    std::vector<Col> out;
    for (int i = 0; i < table_->fieldCount(); ++i)
        out.push_back(Col {alias_, table_, i});
    return out;
}

Query::TableRef Query::from(const TableDef& t, const QString& alias)
{
    TableRef ref(&t, alias.isEmpty() ? t.name() : alias.toLower());
    tables_.insert(tables_.begin(), Joined {ref, Joined::From, {}});
    changed();
    return ref;
}

Query::TableRef Query::join(const TableDef& t, const Cond& on, const QString& alias)
{
    TableRef ref(&t, alias.isEmpty() ? t.name() : alias.toLower());
    tables_.push_back(Joined {ref, Joined::Inner, on});
    changed();
    return ref;
}

Query::TableRef Query::leftJoin(const TableDef& t, const Cond& on, const QString& alias)
{
    TableRef ref(&t, alias.isEmpty() ? t.name() : alias.toLower());
    tables_.push_back(Joined {ref, Joined::Left, on});
    changed();
    return ref;
}

Query& Query::where(const Cond& c)
{
    where_.push_back(c);
    return changed();
}

Query& Query::where(std::function<bool(const Record&)> routine)
{
    routines_.push_back(std::move(routine));
    return changed();
}

Query& Query::select(const Col& c, const QString& as)
{
    selected_.push_back({c, as});
    return changed();
}

Query& Query::select(const std::vector<Col>& cols)
{
    for (const auto& c : cols)
        selected_.push_back({c, {}});
    return changed();
}

Query& Query::orderBy(const Col& c, bool ascending)
{
    order_.emplace_back(c, ascending);
    return changed();
}

Query& Query::showDeleted(bool on)
{
    showDeleted_ = on;
    return changed();
}

Query& Query::bind(const QString& name, const Value& v)
{
    // A value goes to the statement as a parameter: the SQL stays as it is.
    params_[name] = v;
    return *this;
}

const std::vector<std::pair<QString, const TableDef*>> Query::tableAliases() const
{
    std::vector<std::pair<QString, const TableDef*>> out;
    for (const auto& t : tables_)
        out.emplace_back(t.ref.alias(), &t.ref.table());
    return out;
}

SqlValue Query::bound(const Col& c, const Value& v) const
{
    Value value = c.upper ? Value(text::upper(v.text())) : v;
    return storage::encode(db_->dialect(), c.def(), value);
}

QString Query::render(const Cond::Node& n, std::vector<SqlValue>& params, bool withText) const
{
    auto rightValue = [&](const Cond::Node& node) -> Value {
        if (node.rightValue)
            return *node.rightValue;
        auto it = params_.find(*node.rightParam);
        if (it == params_.end())
            throw Error(ErrorKind::Missing, QStringLiteral("Parameter %1 heeft geen waarde").arg(*node.rightParam));
        return it->second;
    };
    switch (n.kind) {
    case Cond::Node::Raw:
        return withText ? QLatin1Char('(') + n.op + QLatin1Char(')') : QString();
    case Cond::Node::And:
    case Cond::Node::Or: {
        const QString a = render(*n.a, params, withText);
        const QString b = render(*n.b, params, withText);
        if (!withText)
            return {};
        return n.kind == Cond::Node::And ? QStringLiteral("(%1 AND %2)").arg(a, b)
                                         : QStringLiteral("(%1 OR %2)").arg(a, b);
    }
    case Cond::Node::Not: {
        const QString a = render(*n.a, params, withText);
        return withText ? QStringLiteral("(NOT %1)").arg(a) : QString();
    }
    case Cond::Node::Compare:
        if (n.rightCol)
            return withText ? QStringLiteral("%1 %2 %3").arg(colSql(n.left), n.op, colSql(*n.rightCol)) : QString();
        params.push_back(bound(n.left, rightValue(n)));
        return withText ? QStringLiteral("%1 %2 ?").arg(colSql(n.left), n.op) : QString();
    case Cond::Node::In: {
        if (n.list.empty())
            return withText ? QStringLiteral("(1=0)") : QString();
        QStringList marks;
        for (const auto& v : n.list) {
            params.push_back(bound(n.left, v));
            marks << QStringLiteral("?");
        }
        return withText ? QStringLiteral("%1 IN (%2)").arg(colSql(n.left), marks.join(QStringLiteral(", ")))
                        : QString();
    }
    case Cond::Node::Prefix: {
        Value v = rightValue(n);
        QString s = n.left.upper ? text::upper(v.text()) : v.text();
        params.emplace_back(s);
        params.emplace_back(s + kHighest);
        return withText ? QStringLiteral("(%1 >= ? AND %1 < ?)").arg(colSql(n.left)) : QString();
    }
    case Cond::Node::Match: {
        // LIKE with "!" as its escape, so that "%", "_" and "!" stand for themselves.
        QString like;
        for (QChar c : rightValue(n).text()) {
            if (c == QLatin1Char('*'))
                like += QLatin1Char('%');
            else if (c == QLatin1Char('?'))
                like += QLatin1Char('_');
            else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
                like += QLatin1Char('!') + c;
            else
                like += c;
        }
        params.emplace_back(like);
        return withText ? QStringLiteral("%1 LIKE ? ESCAPE '!'").arg(colSql(n.left)) : QString();
    }
    case Cond::Node::Contains: {
        const Value v = rightValue(n);
        params.emplace_back(n.left.upper ? text::upper(v.text()) : v.text());
        if (!withText)
            return {};
        return QStringLiteral("%1(%2, ?) > 0")
            .arg(db_->dialect() == Dialect::Postgres ? QStringLiteral("strpos") : QStringLiteral("instr"),
                 colSql(n.left));
    }
    }
    return {};
}

std::vector<SqlValue> Query::parameters() const
{
    // In the order sql() places their marks: the joins' conditions, then the query's.
    std::vector<SqlValue> params;
    for (size_t i = 1; i < tables_.size(); ++i)
        render(*tables_[i].on.node(), params, false);
    for (const auto& c : where_)
        if (!c.empty())
            render(*c.node(), params, false);
    return params;
}

std::vector<Query::Selected> Query::columns() const
{
    if (!selected_.empty())
        return selected_;
    std::vector<Selected> sel;
    for (const auto& c : main().all())
        sel.push_back({c, {}});
    return sel;
}

QString Query::fromWhere(std::vector<SqlValue>& params, const std::vector<bool>& left) const
{
    if (tables_.empty() || tables_.front().kind != Joined::From)
        throw Error(ErrorKind::Invalid, "Query zonder hoofdtabel");
    QString from = quoteIdentifier(main().table().name()) + QLatin1Char(' ') + quoteIdentifier(main().alias());
    QStringList where;
    if (!showDeleted_)
        where << quoteIdentifier(main().alias()) + QStringLiteral(".rec_deleted = 0");
    for (size_t i = 1; i < tables_.size(); ++i) {
        if (i < left.size() && left[i])
            continue;
        const auto& t = tables_[i];
        QString on = render(*t.on.node(), params);
        on += QStringLiteral(" AND %1.rec_deleted = 0").arg(quoteIdentifier(t.ref.alias()));
        from += QStringLiteral(" %1 JOIN %2 %3 ON %4")
                    .arg(t.kind == Joined::Left ? QStringLiteral("LEFT") : QStringLiteral("INNER"),
                         quoteIdentifier(t.ref.table().name()), quoteIdentifier(t.ref.alias()), on);
    }
    for (const auto& c : where_)
        if (!c.empty())
            where << render(*c.node(), params);
    QString sql = QStringLiteral(" FROM ") + from;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

bool Query::addsOnlyColumns(size_t table, bool ordered) const
{
    const Joined& t = tables_[table];
    const QString& alias = t.ref.alias();
    if (t.kind != Joined::Left || t.on.empty() || !findsAtMostOne(*t.on.node(), alias, t.ref.table()))
        return false;
    const auto names = [&](const Cond& c) { return !c.empty() && mentions(*c.node(), alias); };
    if (std::any_of(where_.begin(), where_.end(), names))
        return false;
    for (size_t i = 1; i < tables_.size(); ++i)
        if (i != table && names(tables_[i].on))
            return false;
    return !ordered
        || std::none_of(order_.begin(), order_.end(), [&](const auto& o) { return o.first.alias == alias; });
}

QString Query::sql(std::vector<SqlValue>* outParams) const
{
    std::vector<SqlValue> params;
    QString sql = statement(params, nullptr);
    if (outParams)
        *outParams = std::move(params);
    return sql;
}

QString Query::statement(std::vector<SqlValue>& params, const std::vector<bool>* read) const
{
    if (tables_.empty() || tables_.front().kind != Joined::From)
        throw Error(ErrorKind::Invalid, "Query zonder hoofdtabel");
    const std::vector<Selected> selected = columns();
    const auto isRead = [&](size_t i) { return !read || (i < read->size() && (*read)[i]); };
    // An outer join none of whose columns is read is left out where that changes no row.
    std::vector<bool> left(tables_.size(), false);
    if (read) {
        for (size_t k = 1; k < tables_.size(); ++k) {
            const QString& alias = tables_[k].ref.alias();
            // Its record number, the field after the selected columns, counts as one of its columns.
            bool used = isRead(selected.size() + k);
            for (size_t i = 0; i < selected.size() && !used; ++i)
                used = isRead(i) && selected[i].col.alias == alias;
            left[k] = !used && addsOnlyColumns(k, true);
        }
    }
    QStringList cols;
    for (size_t i = 0; i < selected.size(); ++i)
        cols << (isRead(i) ? selectedSql(selected[i].col) : QStringLiteral("NULL"));
    for (size_t k = 0; k < tables_.size(); ++k)
        cols << (left[k] ? QStringLiteral("NULL")
                         : quoteIdentifier(tables_[k].ref.alias()) + QStringLiteral(".rec_no"));
    cols << quoteIdentifier(main().alias()) + QStringLiteral(".rec_deleted");
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + fromWhere(params, left);
    QStringList order;
    for (const auto& [c, asc] : order_) {
        // A row without a partner in an outer join sorts as SQLite sorts NULL: below every value. A column
        // that is never NULL is ordered as its index is, so that the server can walk the index instead of
        // sorting.
        const auto joined
            = std::find_if(tables_.begin(), tables_.end(), [&c](const Joined& t) { return t.ref.alias() == c.alias; });
        const bool nullable = joined == tables_.end() || joined->kind == Joined::Left;
        order << colSql(c)
                + (db_->dialect() == Dialect::Postgres && nullable
                       ? (asc ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" DESC NULLS LAST"))
                       : (asc ? QString() : QStringLiteral(" DESC")));
    }
    order << quoteIdentifier(main().alias()) + QStringLiteral(".rec_no");
    sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    // A routine of C++ filters the rows after the statement: the limit then counts the rows it keeps.
    if (limit_ > 0 && routines_.empty())
        sql += QStringLiteral(" LIMIT %1").arg(limit_);
    return sql;
}

Query& Query::limit(int n)
{
    limit_ = std::max(0, n);
    return changed();
}

std::vector<SqlValue> Query::plan(const QString& cursorName)
{
    std::vector<SqlValue> params;
    if (!plan_) {
        auto plan = std::make_shared<Plan>();
        plan->sql = sql(&params);
        plan_ = std::move(plan);
    } else {
        params = parameters();
    }
    if (!plan_->definition || plan_->cursorName != cursorName) {
        const std::vector<Selected> selected = columns();
        plan_->sources.clear();
        QString key = plan_->sql + QChar(0) + cursorName;
        for (const auto& s : selected) {
            plan_->sources.push_back(&s.col.def());
            key += QChar(0) + s.as + QChar(1) + QString::number(quintptr(s.col.table), 16);
        }
        plan_->definition = resultDefinition(key, [&] {
            auto def = std::make_shared<CursorDef>(cursorName);
            for (const auto& s : selected) {
                FieldDef f = s.col.def();
                f.name = s.as.isEmpty() ? f.name : s.as.toLower();
                if (def->fieldIndex(f.name) >= 0)
                    f.name = s.col.alias + QLatin1Char('_') + f.name;
                f.rule = nullptr;
                f.optional = false;
                def->addField(f);
            }
            for (const auto& t : tables_)
                def->add(QStringLiteral("_rec_") + t.ref.alias(), FieldType::Integer);
            return def;
        });
        plan_->cursorName = cursorName;
    }
    return params;
}

namespace {

// Where a selected column comes from: its table's index among the query's tables (-1 for none), and whether
// it is read upper-cased.
struct ColumnSource {
    int owner = -1;
    bool upper = false;
};

// The rows of a statement as the query's cursor holds them: the selected columns decoded, the record number
// of each table, the deleted mark, and only the rows that the query's routines keep, up to its limit. Without
// routines a row is decoded only when it is asked for.
class ResultRows {
public:
    // `withDeleted`: the statement gives the deleted rows too.
    ResultRows(Database& db, Statement& st, std::shared_ptr<const CursorDef> def, std::vector<const FieldDef*> sources,
               std::vector<ColumnSource> columns, size_t tables,
               std::vector<std::function<bool(const Record&)>> routines, int limit, bool withDeleted)
        : db_(db), st_(st), def_(std::move(def)), sources_(std::move(sources)), columns_(std::move(columns)),
          tables_(tables), routines_(std::move(routines)), limit_(limit), withDeleted_(withDeleted),
          joined_(sources_.size()), joinedRecnos_(tables), lastDecoded_(sources_.size())
    { }

    // Only the columns marked are read; the others stand blank.
    void readOnly(const std::vector<bool>& fields)
    {
        read_.assign(sources_.size(), false);
        blanks_.assign(sources_.size(), Value());
        for (size_t i = 0; i < read_.size(); ++i) {
            read_[i] = i < fields.size() && fields[i];
            if (!read_[i])
                blanks_[i] = sources_[i]->blank();
        }
    }

    // The statement was run again: its rows start anew.
    void reset()
    {
        kept_ = 0;
        made_.reset();
        joinedKnown_ = false;
    }
    // As RowReader::passRest.
    std::optional<qint64> passRest()
    {
        if (!routines_.empty() || limit_ > 0 || withDeleted_)
            return std::nullopt;
        made_.reset();
        const auto passed = st_.passRest();
        if (passed)
            kept_ += static_cast<int>(*passed);
        return passed;
    }

    // As RowReader.
    bool step()
    {
        made_.reset();
        while ((limit_ <= 0 || kept_ < limit_) && st_.next()) {
            deleted_ = deletedMark();
            if (!routines_.empty()) {
                Record r = decoded();
                if (!std::all_of(routines_.begin(), routines_.end(), [&](const auto& keep) { return keep(r); }))
                    continue;
                made_ = std::move(r);
            }
            ++kept_;
            return true;
        }
        return false;
    }
    [[nodiscard]] qint64 recno() const { return kept_; }
    [[nodiscard]] bool deleted() const { return deleted_; }
    Record row()
    {
        Record r = made_ ? std::move(*made_) : decoded();
        made_.reset();
        r.setRecno(kept_);
        return r;
    }

private:
    // The deleted mark of the row stepped to, read once a row by step.
    [[nodiscard]] bool deletedMark() const
    {
        return storage::integerColumn(st_, static_cast<int>(sources_.size() + tables_)) != 0;
    }

    // A selected column of the row stepped to.
    [[nodiscard]] Value column(int i)
    {
        const auto at = static_cast<size_t>(i);
        const FieldDef& f = *sources_[at];
        if (f.type != FieldType::Char && f.type != FieldType::Memo) {
            // A number, a date or a logical is decoded once for each value a column gives in a row after row:
            // a column holds the same few values on many rows. Given as text, it is compared and read as the
            // engine's bytes (a picture's are left to its value: they may be many).
            LastDecoded& last = lastDecoded_[at];
            if (const auto text = storage::decodedFromText(f) ? st_.columnText(i) : std::nullopt) {
                if (!last.value || !last.byText || last.text != *text) {
                    last.value = storage::decodeText(db_.dialect(), f, *text);
                    last.text.assign(*text);
                    last.byText = true;
                }
                return *last.value;
            }
            SqlValue cell = st_.column(i);
            if (!last.value || last.byText || last.cell != cell) {
                last.value = storage::decode(db_.dialect(), f, cell);
                last.cell = std::move(cell);
                last.byText = false;
            }
            return *last.value;
        }
        const SqlValue cell = st_.column(i);
        Value v = storage::decode(db_.dialect(), f, cell);
        if (!columns_[at].upper || v.text().isEmpty())
            return v;
        const QString upper = text::upper(v.text());
        return f.type == FieldType::Memo ? Value::memo(upper) : Value(upper);
    }

    // The row stepped to, with the deleted mark step read.
    [[nodiscard]] Record decoded()
    {
        // The row is made from its decoded values, not filled into a blank one.
        const int n = static_cast<int>(sources_.size());
        std::vector<Value> values;
        values.reserve(static_cast<size_t>(def_->fieldCount()));
        std::vector<qint64> recnos(tables_);
        for (size_t k = 0; k < tables_; ++k)
            recnos[k] = storage::integerColumn(st_, n + static_cast<int>(k));
        // A joined table's row is often the one of the row before (a country, a group): its columns are then
        // those decoded for it, as long as nothing else ran on the connection that might have changed it.
        const qint64 statements = db_.connection().activity.statements;
        const bool known = joinedKnown_ && statements == joinedStatements_;
        for (int i = 0; i < n; ++i) {
            const auto at = static_cast<size_t>(i);
            if (!read_.empty() && !read_[at]) {
                values.push_back(blanks_[at]);
                continue;
            }
            const int owner = columns_[at].owner;
            if (owner <= 0) {
                values.push_back(column(i));
                continue;
            }
            const auto table = static_cast<size_t>(owner);
            if (!known || recnos[table] != joinedRecnos_[table])
                joined_[at] = column(i);
            values.push_back(joined_[at]);
        }
        joinedRecnos_ = recnos;
        joinedKnown_ = true;
        joinedStatements_ = statements;
        for (const qint64 recno : recnos)
            values.emplace_back(Decimal(static_cast<long long>(recno)));
        Record r(*def_, std::move(values));
        r.setDeleted(deleted_);
        return r;
    }

    Database& db_;
    Statement& st_;
    std::shared_ptr<const CursorDef> def_;
    std::vector<const FieldDef*> sources_;
    std::vector<ColumnSource> columns_;
    size_t tables_;
    std::vector<std::function<bool(const Record&)>> routines_;
    int limit_;
    bool withDeleted_;
    std::vector<bool> read_; // the columns read; empty: all
    std::vector<Value> blanks_; // what the others hold
    int kept_ = 0;
    bool deleted_ = false;
    std::optional<Record> made_; // the row a routine needed made
    // The columns of the joined tables as last decoded, for the rows of those record numbers, while the
    // connection had run that many statements.
    std::vector<Value> joined_;
    std::vector<qint64> joinedRecnos_;
    bool joinedKnown_ = false;
    qint64 joinedStatements_ = 0;
    // Of each column that is not a text, the cell last decoded (as a value or as the engine's text) and its
    // value.
    struct LastDecoded {
        SqlValue cell;
        std::string text;
        bool byText = false;
        std::optional<Value> value;
    };
    std::vector<LastDecoded> lastDecoded_;
};

// For each column the query selects: the index of its table among the query's tables (-1 for none), and
// whether it is to be upper-cased when it is read.
std::vector<ColumnSource> columnSources(const Query& q, size_t columns)
{
    if (q.selected().empty())
        return std::vector<ColumnSource>(columns, ColumnSource {0, false});
    const auto tables = q.tableAliases();
    std::vector<ColumnSource> out;
    for (const auto& s : q.selected()) {
        int owner = -1;
        for (size_t k = 0; k < tables.size(); ++k)
            if (tables[k].first == s.col.alias && tables[k].second == s.col.table) {
                owner = static_cast<int>(k);
                break;
            }
        out.push_back({owner, upperCasedHere(s.col)});
    }
    return out;
}

// A run of the query on a statement of its own, walked while other statements run, and ended with the walk.
class StreamedRows final : public RowReader {
public:
    StreamedRows(std::unique_ptr<Statement> st, std::vector<SqlValue> params, std::unique_ptr<ResultRows> rows)
        : st_(std::move(st)), params_(std::move(params)), rows_(std::move(rows))
    {
        st_->execute(params_);
    }
    ~StreamedRows() override
    {
        try {
            st_->finish();
        } catch (...) { // a connection that is gone has ended the run itself
        }
    }
    bool step() override { return rows_->step(); }
    [[nodiscard]] qint64 recno() const override { return rows_->recno(); }
    [[nodiscard]] bool deleted() const override { return rows_->deleted(); }
    Record row() override { return rows_->row(); }
    void rewind() override
    {
        st_->execute(params_);
        rows_->reset();
    }
    std::optional<qint64> passRest() override { return rows_->passRest(); }

private:
    std::unique_ptr<Statement> st_;
    std::vector<SqlValue> params_;
    std::unique_ptr<ResultRows> rows_;
};

} // namespace

std::unique_ptr<Cursor> Query::run(const QString& cursorName)
{
    const std::vector<SqlValue> params = plan(cursorName);
    if (!plan_->statement || plan_->generation != db_->statementGeneration()) {
        plan_->statement = &db_->statement(plan_->sql);
        plan_->generation = db_->statementGeneration();
    }
    auto cursor = std::make_unique<Cursor>(plan_->definition, cursorName);
    Statement& st = *plan_->statement;
    st.execute(params);
    ResultRows rows(*db_, st, plan_->definition, plan_->sources, columnSources(*this, plan_->sources.size()),
                    tables_.size(), routines_, limit_, showDeleted_);
    while (rows.step())
        cursor->addRow(rows.row());
    st.finish();
    cursor->goTop();
    return cursor;
}

std::unique_ptr<StreamCursor> Query::stream(const QString& cursorName)
{
    const std::vector<SqlValue> params = plan(cursorName);
    // A walk that reads only some fields runs a statement of its own that selects only those; a routine
    // that keeps or drops rows reads them whole.
    auto open = [db = db_, query = *this, sql = plan_->sql, params, def = plan_->definition, sources = plan_->sources,
                 columns = columnSources(*this, plan_->sources.size())](
                    const std::vector<bool>& fields) -> std::unique_ptr<RowReader> {
        const bool some = !fields.empty() && query.routines_.empty();
        std::vector<SqlValue> own;
        const QString text = some ? query.statement(own, &fields) : sql;
        // The rows are read ahead of the walk where the engine can, else as the walk goes. A statement that
        // names what only this connection has (a table of its own) is walked here.
        std::unique_ptr<Statement> st;
        try {
            st = db->connection().prepareAhead(text);
        } catch (const Error&) { // st stays empty
        }
        if (!st)
            st = db->connection().prepareStream(text);
        auto rows = std::make_unique<ResultRows>(*db, *st, def, sources, columns, query.tables_.size(), query.routines_,
                                                 query.limit_, query.showDeleted_);
        if (some)
            rows->readOnly(fields);
        return std::make_unique<StreamedRows>(std::move(st), some ? std::move(own) : params, std::move(rows));
    };
    // The rows are counted by the database when each of them shows: no routine drops any, no deleted one is
    // among them.
    StreamCursor::Count count;
    if (routines_.empty() && !showDeleted_) {
        // An outer join that finds at most one row for each, and that nothing else names, adds no rows to
        // count: the count goes without it.
        Query counted = *this;
        for (size_t i = counted.tables_.size(); i-- > 1;)
            if (counted.addsOnlyColumns(i, false))
                counted.tables_.erase(counted.tables_.begin() + static_cast<std::ptrdiff_t>(i));
        std::vector<SqlValue> countParams;
        const QString rows = counted.fromWhere(countParams);
        count = [db = db_, rows, countParams, limit = limit_](qint64 atMost) {
            const qint64 most = limit > 0 && (atMost <= 0 || limit < atMost) ? limit : atMost;
            // Counting up to a number stops at it.
            std::vector<SqlValue> params = countParams;
            QString sql;
            if (most > 0) {
                sql = QStringLiteral("SELECT count(*) FROM (SELECT 1") + rows + QStringLiteral(" LIMIT ?) counted");
                params.emplace_back(most);
            } else {
                sql = QStringLiteral("SELECT count(*)") + rows;
            }
            Statement& st = db->statement(sql);
            st.execute(params);
            const qint64 n = st.next() ? storage::integerColumn(st, 0) : 0;
            st.finish();
            return n;
        };
    }
    // On its first row, as the cursor of a run.
    auto cursor = std::make_unique<StreamCursor>(plan_->definition, cursorName, std::move(open), std::move(count),
                                                 db_->connection().streamKeepsRows());
    cursor->goTop();
    return cursor;
}

// ---------------------------------------------------------------- View

View::View(DataSession& session, Query query, const QString& alias, Mode mode, std::vector<QString> updatable)
    : session_(&session), query_(std::move(query)), alias_(alias.toLower()), mode_(mode),
      updatable_(std::move(updatable))
{
    if (updatable_.empty())
        updatable_.push_back(query_.main().alias());
    for (auto& u : updatable_)
        u = u.toLower();
}

View::~View() = default;

Cursor& View::requery()
{
    auto cursor = query_.run(alias_);
    mappings_.clear();
    recnoFields_.clear();
    const std::vector<Query::Selected> sel = query_.columns();
    for (size_t i = 0; i < sel.size(); ++i) {
        const Col& c = sel[i].col;
        if (std::find(updatable_.begin(), updatable_.end(), c.alias) != updatable_.end() && !c.upper)
            mappings_.push_back({static_cast<int>(i), c.alias, c.table, c.field});
    }
    for (const auto& [alias, table] : query_.tableAliases())
        recnoFields_[alias] = cursor->table().fieldIndex(QStringLiteral("_rec_") + alias);

    cursor->onChange = [this](const Record& before, const Record& after) {
        if (mode_ == Mode::WriteThrough)
            writeRow(before, after, &before);
    };
    cursor->onCommit = [this] { commit(false); };
    cursor_ = &session_->addCursor(std::move(cursor));
    return *cursor_;
}

void View::writeRow(const Record& before, const Record& after, const Record* original)
{
    Database& db = session_->database();
    const QString mainAlias = updatable_.front();
    const qint64 mainRecno = after.isValid() ? after.value(recnoFields_.at(mainAlias)).number().toInt() : 0;

    if (!before.isValid() || (original && original->recno() < 0)) {
        // A new row goes into the first updatable table.
        if (after.deleted())
            return;
        const TableDef* table = nullptr;
        for (const auto& m : mappings_)
            if (m.alias == mainAlias)
                table = m.table;
        if (!table)
            return;
        Record row(*table);
        for (const auto& m : mappings_)
            if (m.alias == mainAlias)
                row.setValue(m.field, after.value(m.cursorField));
        const qint64 recno = db.insertRow(*table, row);
        cursor_->loadValue(after.recno() - 1, recnoFields_.at(mainAlias),
                           Value(Decimal(static_cast<long long>(recno))));
        return;
    }
    if (mainRecno == 0)
        return; // a new row whose insert is still to come
    std::map<QString, std::pair<Record, Record>> perTable; // alias -> (row, original)
    for (const auto& m : mappings_) {
        if (compare(after.value(m.cursorField), original->value(m.cursorField)) == 0)
            continue;
        auto it = perTable.find(m.alias);
        if (it == perTable.end()) {
            Record row(*m.table), orig(*m.table);
            const qint64 recno = after.value(recnoFields_.at(m.alias)).number().toInt();
            row.setRecno(recno);
            orig.setRecno(recno);
            it = perTable.emplace(m.alias, std::make_pair(row, orig)).first;
        }
        it->second.first.setValue(m.field, after.value(m.cursorField));
        it->second.second.load(m.field, original->value(m.cursorField));
    }
    for (auto& [alias, rows] : perTable) {
        const qint64 recno = rows.first.recno();
        if (recno <= 0)
            continue;
        if (!db.isLockedBy(session_, *rows.first.table(), recno)) {
            if (!db.tryLockRecord(session_, *rows.first.table(), recno))
                throw Error(ErrorKind::Locked, QStringLiteral("Record wordt gewijzigd door een andere gebruiker !"));
            db.unlockRecord(session_, *rows.first.table(), recno);
        }
        db.updateRow(*rows.first.table(), rows.first, mode_ == Mode::WorkingCopy && original ? &rows.second : nullptr,
                     true);
    }
    if (after.deleted() != original->deleted()) {
        for (const auto& m : mappings_)
            if (m.alias == mainAlias) {
                db.setDeleted(*m.table, mainRecno, after.deleted());
                break;
            }
    }
}

void View::commit(bool force)
{
    if (!cursor_)
        return;
    Database& db = session_->database();
    const auto& rows = cursor_->rows();
    const Mode keep = mode_;
    {
        Transaction tx(db);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Record& row = rows[i];
            const Record& orig = cursor_->originalRow(i);
            const bool isNew = orig.recno() < 0;
            if (!isNew && !row.anyChanged() && row.deleted() == orig.deleted())
                continue;
            if (force)
                mode_ = Mode::WriteThrough; // no conflict check
            try {
                writeRow(isNew ? Record() : orig, row, &orig);
            } catch (...) {
                mode_ = keep;
                throw;
            }
            mode_ = keep;
        }
        tx.commit();
    }
    cursor_->acceptChanges();
}

void View::revert()
{
    if (cursor_)
        cursor_->revert();
}

} // namespace orv::data
