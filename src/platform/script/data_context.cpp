/*
 * Lets expressions and scripts read and steer an open data session. Fields are resolved to slots
 * that hold an alias and a field index; fieldValue reads the area through them, unless a row
 * override points that alias at a record under test. makeFilter turns a condition into SQL plus
 * tests per record, and those tests read their fields through the override. scan uses makeFilter
 * to narrow an area for the length of a loop. Steps here that change what a name means raise
 * epoch_, so that cached names are resolved again.
 */
#include "platform/script/data_context.h"

#include "platform/base/error.h"
#include "platform/data/storage.h"
#include "platform/data/workarea.h"
#include "platform/script/sql.h"

namespace orv::script {

DataContext::DataContext(data::DataSession& session) : session_(&session) { }

quint64 DataContext::epoch() const
{
    // Aliases open, close and change while a session works; names are resolved again after each change.
    return epoch_ + (static_cast<quint64>(session_->aliases().size()) << 32)
        + static_cast<quint64>(reinterpret_cast<quintptr>(session_->current()) & 0xffff);
}

bool DataContext::hasAlias(const QString& alias)
{
    // A table that is in the dictionary but not open counts too; fieldSlot selects it when a field
    // of it is first asked for.
    return session_->find(alias) != nullptr || session_->database().dictionary().find(alias) != nullptr;
}

QString DataContext::currentAlias()
{
    return session_->current() ? session_->current()->alias() : QString();
}

int DataContext::fieldSlot(const QString& alias, const QString& field)
{
    data::Area* area = nullptr;
    if (alias.isEmpty()) {
        area = session_->current();
    } else if (!(area = session_->find(alias))) {
        if (!session_->database().dictionary().find(alias))
            return -1;
        // Selecting makes the table current, so the earlier selection is put back: merely naming
        // another table's field must not move the current alias. When nothing was current, the new
        // area stays selected.
        data::Area* before = session_->current();
        area = &session_->select(alias);
        if (before)
            session_->select(before->alias());
        ++epoch_;
    }
    if (!area)
        return -1;
    const int i = area->table().fieldIndex(field);
    if (i < 0)
        return -1;
    slots_.push_back({area->alias(), area, i});
    return static_cast<int>(slots_.size()) - 1;
}

Value DataContext::fieldValue(int slot)
{
    const Slot& s = slots_.at(static_cast<size_t>(slot));
    if (override_ && s.alias == overrideAlias_)
        return override_->value(s.field);
    // The area is looked up by alias on each read, so one closed since the name was resolved gives
    // an error.
    data::Area* area = session_->find(s.alias);
    if (!area)
        throw Error(ErrorKind::Missing, QStringLiteral("Tabel %1 is niet open").arg(s.alias));
    return area->value(s.field);
}

std::optional<Value> DataContext::variable(const QString& name)
{
    auto it = variables_.find(name);
    if (it == variables_.end())
        return std::nullopt;
    return it->second;
}

void DataContext::setVariable(const QString& name, const Value& value)
{
    // Only a new variable can change what a name means; a new value for an existing one leaves
    // cached names right.
    if (!variables_.count(name))
        ++epoch_;
    variables_[name] = value;
}

std::optional<Value> DataContext::callRoutine(const QString& name, std::span<const Value> args)
{
    if (routines)
        if (auto v = routines(name, args))
            return v;
    return callProgramRoutine(name, args);
}

Value DataContext::openForm(const QString& form, std::span<const Value> args)
{
    if (!forms)
        throw Error(ErrorKind::Missing, QStringLiteral("Scherm %1 bestaat niet").arg(form));
    return forms(form, args);
}

void DataContext::runLayout(const QString& layout, const LayoutRequest& request)
{
    if (!layouts)
        throw Error(ErrorKind::Missing, QStringLiteral("Rapport %1 bestaat niet").arg(layout));
    layouts(layout, request);
}

void DataContext::selectAlias(const QString& alias)
{
    session_->select(alias);
    ++epoch_;
}

void DataContext::scan(const QString& alias, const Expression* condition, const std::function<bool()>& body)
{
    data::Area& area = alias.isEmpty() && session_->current() ? *session_->current() : session_->select(alias);
    session_->select(area.alias());
    ++epoch_;
    const data::Filter previous = area.filter();
    if (condition) {
        // The scan's condition narrows the area's own filter for the length of the scan.
        auto self = std::shared_ptr<DataContext>(this, [](DataContext*) {});
        // The pointer made above owns nothing, as this object is not the filter's to delete. The
        // narrowed filter must therefore not outlive the scan.
        data::Filter f = makeFilter(area, condition->text(), self);
        if (!previous.empty()) {
            data::Filter both = f;
            both.text = QStringLiteral("(%1) AND (%2)").arg(previous.text, f.text);
            // Without SQL from the earlier filter, the new one's SQL and parameters stand as
            // copied, and the earlier filter works through its tests alone. Otherwise the values
            // follow the order of the conditions: (a) AND (b) takes those of a first.
            if (!previous.sql.isEmpty()) {
                both.sql = f.sql.isEmpty() ? previous.sql : QStringLiteral("(%1) AND (%2)").arg(previous.sql, f.sql);
                both.params = previous.params;
                both.params.insert(both.params.end(), f.params.begin(), f.params.end());
                both.pinned = previous.pinned;
                both.pinned.insert(both.pinned.end(), f.pinned.begin(), f.pinned.end());
            }
            auto r1 = previous.residual, r2 = f.residual, f1 = previous.full, f2 = f.full;
            // An empty function means there is nothing to test and lets the row pass.
            both.residual = [r1, r2](const data::Record& r) { return (!r1 || r1(r)) && (!r2 || r2(r)); };
            both.full = [f1, f2](const data::Record& r) { return (!f1 || f1(r)) && (!f2 || f2(r)); };
            f = both;
        }
        area.setFilter(f);
    }
    struct Restore {
        data::Area& a;
        data::Filter f;
        ~Restore()
        {
            // This runs also when body throws, and an exception leaving a destructor would end the
            // program, so errors stop here.
            try {
                a.setFilter(f);
            } catch (...) { }
        }
    } restore {area, previous};
    for (area.goTop(); !area.eof(); area.skip())
        if (!body())
            break;
}

void DataContext::setRowOverride(const QString& alias, const data::Record* row)
{
    // The record is borrowed: it must live until the override is cleared with a null row.
    overrideAlias_ = alias;
    override_ = row;
}

namespace {

// Tells the SQL translation which names are columns of this one area. For an area that is not a
// WorkArea, no name is a column and the dialect stays SQLite.
class AreaScope final : public SqlScope {
public:
    AreaScope(data::Area& area, Context* values) : area_(area), values_(values)
    {
        auto* w = dynamic_cast<data::WorkArea*>(&area);
        dialect_ = w && w->database().dialect() == data::Dialect::Postgres ? SqlDialect::Postgres : SqlDialect::Sqlite;
        isTable_ = w != nullptr;
    }
    [[nodiscard]] SqlDialect dialect() const override { return dialect_; }
    [[nodiscard]] std::optional<SqlColumn> column(const QString& alias, const QString& field) const override
    {
        if (!isTable_)
            return std::nullopt;
        if (!alias.isEmpty() && alias.compare(area_.alias(), Qt::CaseInsensitive) != 0
            && alias.compare(area_.table().name(), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const int i = area_.table().fieldIndex(field);
        if (i < 0)
            return std::nullopt;
        const data::FieldDef& f = area_.table().field(i);
        if (f.type == data::FieldType::Blob)
            return std::nullopt;
        SqlColumn c;
        c.sql = data::storage::quoteIdentifier(f.name);
        c.type = data::valueTypeOf(f.type);
        c.decimals = f.type == data::FieldType::Numeric ? f.decimals : 0;
        c.scaledInteger = dialect_ == SqlDialect::Sqlite
            && (f.type == data::FieldType::Numeric || f.type == data::FieldType::Integer);
        if (f.type == data::FieldType::Logical)
            c.scaledInteger = dialect_ == SqlDialect::Sqlite;
        return c;
    }
    [[nodiscard]] Context* values() const override { return values_; }

private:
    data::Area& area_;
    Context* values_;
    SqlDialect dialect_ = SqlDialect::Sqlite;
    bool isTable_ = false;
};

data::SqlValue toSqlValue(const Value& v, SqlDialect dialect)
{
    switch (v.type()) {
    case ValueType::Number: {
        const Decimal d = v.number();
        // On SQLite a whole number such as 12 is bound as an integer; 12.5, and every number on
        // Postgres, is bound as its decimal text.
        if (d.scale() == 0 && dialect == SqlDialect::Sqlite)
            return static_cast<qint64>(d.toInt());
        return d.toString();
    }
    case ValueType::Logical:
        return static_cast<qint64>(v.logical() ? 1 : 0);
    case ValueType::Blob:
        return v.bytes();
    case ValueType::Null:
        return std::monostate {};
    default:
        return v.text();
    }
}

} // namespace

data::Filter makeFilter(data::Area& area, const QString& text, std::shared_ptr<DataContext> context)
{
    data::Filter out;
    out.text = text;
    if (text.trimmed().isEmpty())
        return out;
    const Expression whole = Expression::parse(text);
    AreaScope scope(area, context.get());
    SqlFilter sql = compileToSql(whole, scope);
    out.sql = sql.sql;
    for (const auto& p : sql.params)
        out.params.push_back(toSqlValue(p, scope.dialect()));
    // Pinned values arrive by column name and are kept by field index; names the table lacks are
    // dropped.
    for (const auto& [name, value] : sql.pinned)
        if (const int field = area.table().fieldIndex(name); field >= 0)
            out.pinned.emplace_back(field, value);
    const QString alias = area.alias();
    // The test holds its own copies of the expression, the alias and the shared context, so it can
    // be used after makeFilter returns. While it runs, fields of this alias come from the given
    // record; Clear ends that even when the expression throws, so that later reads do not go to a
    // record that is gone.
    auto test = [context, alias](const Expression& e) {
        return [context, alias, e](const data::Record& row) {
            context->setRowOverride(alias, &row);
            struct Clear {
                DataContext* c;
                ~Clear() { c->setRowOverride({}, nullptr); }
            } clear {context.get()};
            return e.test(*context);
        };
    };
    // The residual is set only when the SQL does not cover the whole condition, while `full` can
    // judge a record without any SQL.
    if (!sql.complete())
        out.residual = test(sql.residual);
    out.full = test(whole);
    if (!dynamic_cast<data::WorkArea*>(&area)) {
        // A cursor has no SQL: the whole condition is tested per row.
        out.sql.clear();
        out.params.clear();
        out.residual = out.full;
    }
    return out;
}

} // namespace orv::script
