/*
 * Runs layout expressions through the script language and feeds the engine rows from a data area.
 * compile() parses a text once; evaluate() then runs the parsed form on a context that turns
 * script lookups into scope lookups. That context is kept until a scope with another id comes
 * along. Compiled expressions refer to the evaluator's routines, so the evaluator must outlive
 * them.
 */
#include "platform/report/script_bridge.h"

#include "platform/script/context.h"
#include "platform/script/expression.h"

#include <atomic>

namespace orv::report {
namespace {

// A context that reads what a band sees: the engine's scope, and the program's routines.
class ScopeContext final : public script::Context {
public:
    ScopeContext(const Scope& scope, const ScriptEvaluator::Routines& routines) : scope_(scope), routines_(routines)
    {
        // Atomic, so contexts built on different threads still get distinct epochs.
        static std::atomic<quint64> next {1};
        epoch_ = ++next;
    }
    // What a name means stays the same for as long as the scope is the same: each scope gets a fresh context.
    [[nodiscard]] quint64 epoch() const override { return epoch_; }
    [[nodiscard]] quint64 scope() const { return scope_.id(); }
    bool hasAlias(const QString& alias) override { return !alias.isEmpty(); }
    // A slot is a place in names_, which only grows, so it stays valid as long as this context. An
    // unknown field comes to light in fieldValue(), not here.
    int fieldSlot(const QString& alias, const QString& field) override
    {
        // A name met again (a text evaluated anew on each row) keeps its slot.
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i].first == alias && names_[i].second == field)
                return static_cast<int>(i);
        names_.emplace_back(alias, field);
        return static_cast<int>(names_.size()) - 1;
    }
    Value fieldValue(int slot) override
    {
        const auto& [alias, field] = names_.at(static_cast<size_t>(slot));
        auto v = alias.isEmpty() ? scope_.lookup(field) : scope_.field(alias, field);
        if (!v)
            throw Error(
                ErrorKind::Missing,
                QStringLiteral("Onbekend veld %1").arg(alias.isEmpty() ? field : alias + QLatin1Char('.') + field));
        return *v;
    }
    int nameSlot(const QString& name) override { return scope_.resolve(name); }
    std::optional<Value> slotValue(int slot) override { return scope_.read(slot); }
    std::optional<Value> variable(const QString& name) override { return scope_.lookup(name); }
    // An array read looks like a call: name(3) first asks the scope for element 3, and goes on to
    // the run's routines and then the program's when there is none.
    std::optional<Value> callRoutine(const QString& name, std::span<const Value> args) override
    {
        if (args.size() == 1 && args[0].type() == ValueType::Number)
            if (auto v = scope_.element(name, static_cast<int>(args[0].number().toInt())))
                return v;
        if (routines_)
            if (auto v = routines_(name, args))
                return v;
        return script::callProgramRoutine(name, args);
    }

private:
    const Scope& scope_;
    const ScriptEvaluator::Routines& routines_;
    std::vector<std::pair<QString, QString>> names_;
    quint64 epoch_;
};

class Compiled final : public CompiledExpression {
public:
    Compiled(script::Expression e, const ScriptEvaluator::Routines& r) : expr_(std::move(e)), routines_(r) { }
    [[nodiscard]] Value evaluate(const Scope& scope) const override
    {
        // Slots belong to one context, so it is reused from row to row and rebuilt when the
        // scope's id differs.
        if (!context_ || context_->scope() != scope.id())
            context_ = std::make_unique<ScopeContext>(scope, routines_);
        return expr_.evaluate(*context_);
    }
    [[nodiscard]] std::optional<QStringList> names() const override { return expr_.names(); }
    [[nodiscard]] QStringList calls() const override { return expr_.calls(); }

private:
    script::Expression expr_;
    const ScriptEvaluator::Routines& routines_;
    mutable std::unique_ptr<ScopeContext> context_; // of the scope last evaluated in
};

} // namespace

std::unique_ptr<CompiledExpression> ScriptEvaluator::compile(const QString& text)
{
    return std::make_unique<Compiled>(script::Expression::parse(text), routines_);
}

std::optional<Value> AreaRowSource::field(const QString& name) const
{
    const data::TableDef& table = area_.table();
    // Cached places may be wrong for another table or field count, so all are dropped.
    if (indexedTable_ != &table || indexedFields_ != table.fields().size()) {
        indexes_.clear();
        indexedTable_ = &table;
        indexedFields_ = table.fields().size();
    }
    auto at = indexes_.constFind(name);
    // A name the table lacks is cached too, as a negative index, which saves searching again on
    // every row.
    if (at == indexes_.cend())
        at = indexes_.insert(name, table.fieldIndex(name));
    const int i = *at;
    if (i < 0)
        return std::nullopt;
    return area_.value(i);
}

// One flag per field, in table order. Field names are lowered first, so the given names must be in
// small letters: fields Id and Naam with the set {naam} give false, true.
std::vector<bool> AreaRowSource::marked(const QSet<QString>& names) const
{
    std::vector<bool> fields;
    const auto& all = area_.table().fields();
    fields.reserve(all.size());
    for (const auto& f : all)
        fields.push_back(names.contains(f.name.toLower()));
    return fields;
}

void AreaRowSource::readOnly(const std::optional<QSet<QString>>& names)
{
    // No set gives an empty vector; an empty set gives a false for each field.
    area_.readOnly(names ? marked(*names) : std::vector<bool>());
}

void AreaRowSource::readLater(const QSet<QString>* names)
{
    area_.readLater(names ? marked(*names) : std::vector<bool>());
}

QStringList AreaRowSource::fieldNames() const
{
    QStringList out;
    for (const auto& f : area_.table().fields())
        out << f.name;
    return out;
}

} // namespace orv::report
