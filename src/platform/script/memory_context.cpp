/*
 * Keeps tables, variables, properties and callable entries in memory and answers a script's
 * lookups from them. Names are lowered when they are stored, while lookups such as fieldSlot() and
 * variable() compare them as given and so expect lower case, which is what the parser delivers. A
 * field is read in two steps: fieldSlot() turns names into a number, and fieldValue() reads that
 * number in the row the alias stands on. epoch_ goes up when a name is added or the current alias
 * changes, not when a row moves or a known variable gets a new value.
 */
#include "platform/script/memory_context.h"

#include "platform/script/expression.h"

namespace orv::script {
namespace {

// A slot packs table and field into one int: field 3 of table 2 is 2 * 65536 + 3 = 131075, and
// fieldValue() gets 2 and 3 back by division and remainder. Field indexes must therefore stay
// below 65536.
constexpr int kFieldsPerAlias = 1 << 16;

} // namespace

void MemoryContext::addAlias(const QString& alias, const QStringList& fields, std::vector<std::vector<Value>> rows)
{
    Table t;
    t.name = alias.toLower();
    for (const QString& f : fields)
        t.fields.push_back(f.toLower());
    t.rows = std::move(rows);
    tables_.push_back(std::move(t));
    if (current_ < 0)
        current_ = 0;
    ++epoch_;
}

int MemoryContext::tableIndex(const QString& alias) const
{
    // The first match wins, so a second table added under the same name is not found by name.
    for (size_t i = 0; i < tables_.size(); ++i)
        if (tables_[i].name == alias)
            return static_cast<int>(i);
    return -1;
}

void MemoryContext::setRow(const QString& alias, int row)
{
    // An unknown alias is ignored. The row itself is stored unchecked; fieldValue() tests the
    // range when it reads.
    const int i = tableIndex(alias.toLower());
    if (i >= 0)
        tables_[static_cast<size_t>(i)].row = row;
}

int MemoryContext::row(const QString& alias) const
{
    const int i = tableIndex(alias.toLower());
    return i < 0 ? -1 : tables_[static_cast<size_t>(i)].row;
}

void MemoryContext::addRoutine(const QString& name, Function f)
{
    routines_.insert(name.toLower(), std::move(f));
}
void MemoryContext::addForm(const QString& name, Function f)
{
    forms_.insert(name.toLower(), std::move(f));
}
void MemoryContext::addLayout(const QString& name, LayoutFunction f)
{
    layouts_.insert(name.toLower(), std::move(f));
}

void MemoryContext::setImplicitObject(const QString& dottedPath)
{
    implicit_ = dottedPath.toLower();
    ++epoch_;
}

void MemoryContext::defineProperty(const QString& dottedPath, const Value& value)
{
    properties_.insert(dottedPath.toLower(), value);
    ++epoch_;
}

void MemoryContext::releaseVariable(const QString& name)
{
    variables_.remove(name.toLower());
    ++epoch_;
}

bool MemoryContext::hasAlias(const QString& alias)
{
    return tableIndex(alias) >= 0;
}

QString MemoryContext::currentAlias()
{
    return current_ < 0 ? QString() : tables_[static_cast<size_t>(current_)].name;
}

int MemoryContext::fieldSlot(const QString& alias, const QString& field)
{
    // An empty alias stands for a bare field name, which is sought in the current table. Before
    // the first addAlias() current_ is -1, so the answer is -1 too.
    const int t = alias.isEmpty() ? current_ : tableIndex(alias);
    if (t < 0)
        return -1;
    const auto f = tables_[static_cast<size_t>(t)].fields.indexOf(field);
    return f < 0 ? -1 : t * kFieldsPerAlias + static_cast<int>(f);
}

Value MemoryContext::fieldValue(int slot)
{
    const Table& t = tables_[static_cast<size_t>(slot / kFieldsPerAlias)];
    // A finished scan() leaves the row equal to the row count, so being out of range is a normal
    // state and reads as an empty Value.
    if (t.row < 0 || t.row >= static_cast<int>(t.rows.size()))
        return {};
    const auto& row = t.rows[static_cast<size_t>(t.row)];
    const auto f = static_cast<size_t>(slot % kFieldsPerAlias);
    // A row may hold fewer values than the table has fields; the missing ones read as an empty
    // Value.
    return f < row.size() ? row[f] : Value();
}

std::optional<Value> MemoryContext::variable(const QString& name)
{
    auto it = variables_.constFind(name);
    if (it == variables_.cend())
        return std::nullopt;
    return *it;
}

void MemoryContext::setVariable(const QString& name, const Value& value)
{
    const QString key = name.toLower();
    auto it = variables_.find(key);
    if (it != variables_.end()) {
        *it = value;
        return;
    }
    variables_.insert(key, value);
    ++epoch_;
}

QString MemoryContext::propertyKey(const QStringList& path) const
{
    const QString joined = path.join(QLatin1Char('.'));
    // With "thisform" as implicit object the path "caption" becomes "thisform.caption"; a path of
    // two or more names is used as it stands.
    return path.size() == 1 && !implicit_.isEmpty() ? implicit_ + QLatin1Char('.') + joined : joined;
}

std::optional<Value> MemoryContext::property(const QStringList& path)
{
    auto it = properties_.constFind(propertyKey(path));
    if (it == properties_.cend())
        return std::nullopt;
    return *it;
}

bool MemoryContext::setProperty(const QStringList& path, const Value& value)
{
    const QString key = propertyKey(path);
    if (!properties_.contains(key))
        ++epoch_;
    properties_.insert(key, value);
    // An unknown path is created instead of refused, so assigning to a property does not fail in
    // this context.
    return true;
}

std::optional<Value> MemoryContext::callRoutine(const QString& name, std::span<const Value> args)
{
    auto it = routines_.constFind(name);
    if (it == routines_.cend())
        return callProgramRoutine(name, args);
    return (*it)(args);
}

Value MemoryContext::openForm(const QString& form, std::span<const Value> args)
{
    auto it = forms_.constFind(form);
    if (it == forms_.cend())
        return Context::openForm(form, args);
    return (*it)(args);
}

void MemoryContext::runLayout(const QString& layout, const LayoutRequest& request)
{
    auto it = layouts_.constFind(layout);
    if (it == layouts_.cend())
        return Context::runLayout(layout, request);
    (*it)(layout, request);
}

void MemoryContext::selectAlias(const QString& alias)
{
    const int i = tableIndex(alias);
    if (i < 0)
        return Context::selectAlias(alias);
    if (i != current_) {
        current_ = i;
        ++epoch_;
    }
}

void MemoryContext::scan(const QString& alias, const Expression* condition, const std::function<bool()>& body)
{
    const int i = tableIndex(alias);
    if (i < 0)
        return Context::scan(alias, condition, body);
    const auto count = static_cast<int>(tables_[static_cast<size_t>(i)].rows.size());
    for (int r = 0; r < count; ++r) {
        // The body may have selected another alias, so the scanned one is made current again
        // before the condition and the body read bare field names.
        selectAlias(alias);
        // The table is indexed anew in each round; a reference kept across the body would dangle
        // if the body added a table and tables_ moved.
        tables_[static_cast<size_t>(i)].row = r;
        if (condition && !condition->test(*this))
            continue;
        if (!body())
            return;
    }
    // Reached when the rows run out. A body that returns false leaves the alias on the row where
    // it stopped.
    tables_[static_cast<size_t>(i)].row = count;
}

} // namespace orv::script
