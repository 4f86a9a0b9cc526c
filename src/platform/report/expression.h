// The seam between layouts and the expression language. The engine hands every expression text of a
// layout to an Evaluator once per run and evaluates the compiled form against a Scope for each band.
#pragma once

#include "platform/base/value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace orv::report {

// What an expression may read while a band prints. Names compare without regard to case.
class Scope {
public:
    virtual ~Scope() = default;
    // An unqualified name: a report variable, a built-in (_page, _pages, _copy, _row, _rows, _last,
    // _date), a field of the print cursor, or a named value of the caller, in that order.
    [[nodiscard]] virtual std::optional<Value> lookup(const QString& name) const = 0;
    // "alias.field": the print cursor under its alias, or the current row of another table.
    [[nodiscard]] virtual std::optional<Value> field(const QString& alias, const QString& name) const = 0;
    // An element of a caller's array, counted from 1.
    [[nodiscard]] virtual std::optional<Value> element(const QString& array, int index) const = 0;
    // An unqualified name resolved once to a slot of the scope, then read by its slot: read gives what lookup
    // would give for it. -1 for a name that is to be looked up each time.
    [[nodiscard]] virtual int resolve(const QString& name) const
    {
        static_cast<void>(name);
        return -1;
    }
    [[nodiscard]] virtual std::optional<Value> read(int slot) const
    {
        static_cast<void>(slot);
        return std::nullopt;
    }
    // Tells one scope from another, also from one made where another was before.
    [[nodiscard]] quint64 id() const { return id_; }

private:
    static quint64 nextId();
    quint64 id_ = nextId();
};

class CompiledExpression {
public:
    virtual ~CompiledExpression() = default;
    // Throws orv::Error when the expression cannot be evaluated (unknown name, wrong type).
    [[nodiscard]] virtual Value evaluate(const Scope& scope) const = 0;
    // The names it reads, in small letters; none when that is not known, as it may read any.
    [[nodiscard]] virtual std::optional<QStringList> names() const { return std::nullopt; }
    // The routines it calls by name, and the arrays it reads, which look alike; in small letters. What a
    // routine reads is not known.
    [[nodiscard]] virtual QStringList calls() const { return {}; }
};

class Evaluator {
public:
    virtual ~Evaluator() = default;
    // Throws orv::Error (ErrorKind::Syntax) for a text that is no expression; the engine adds the
    // names of the layout and the element to the message.
    [[nodiscard]] virtual std::unique_ptr<CompiledExpression> compile(const QString& text) = 0;
};

// The evaluator the engine uses when the caller gives none: a literal ('text', "text", 12.5, .T.,
// .F.), a name, alias.name or array(n) (also written array[n]). Enough for layouts that only place fields.
class SimpleEvaluator : public Evaluator {
public:
    [[nodiscard]] std::unique_ptr<CompiledExpression> compile(const QString& text) override;
};

} // namespace orv::report
