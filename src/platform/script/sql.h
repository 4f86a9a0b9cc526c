// Turns a filter expression into an SQL condition with bound parameters, as far as that gives exactly the answer
// that evaluating the expression on each row gives. What cannot be turned into SQL stays a residual expression that
// the caller tests on each row the query returns.
#pragma once

#include "platform/base/value.h"
#include "platform/script/expression.h"

#include <optional>
#include <vector>

namespace orv::script {

class Context;

enum class SqlDialect { Sqlite, Postgres };

// A column as the data layer stores it (see the storage rules: texts without trailing blanks, no NULLs).
struct SqlColumn {
    QString sql; // the SQL expression that reads it, e.g. "t0.kl_naam"
    ValueType type = ValueType::Text; // Text, Memo, Number, Logical, Date or DateTime
    int decimals = 0; // Number: digits after the point
    bool scaledInteger = false; // Number on SQLite: an INTEGER holding value * 10^decimals (also integer fields)
};

class SqlScope {
public:
    virtual ~SqlScope();
    [[nodiscard]] virtual SqlDialect dialect() const = 0;
    // The column that a field name reads; `alias` empty means the current alias. nullopt: not a column of this
    // query (the part of the filter that uses it stays residual).
    [[nodiscard]] virtual std::optional<SqlColumn> column(const QString& alias, const QString& field) const = 0;
    // The context for what is the same on every row: variables, object properties, DATE(). They are read once,
    // when the filter is compiled, and bound as parameters. Null: only literals become parameters.
    [[nodiscard]] virtual Context* values() const { return nullptr; }
    // SET EXACT for text "=" (see Context::exact); the context's setting when values() is given.
    [[nodiscard]] virtual bool exact() const;
};

struct SqlFilter {
    // A condition with "?" placeholders in the order of `params`; empty when no part could be translated.
    QString sql;
    // In stored form: texts without trailing blanks; SQLite numbers as scaled integers, dates as 'YYYY-MM-DD'
    // ('' when empty), date-times as 'YYYY-MM-DD HH:MM:SS'; PostgreSQL numbers as Decimal, dates and date-times as
    // the same texts ('-infinity' when empty) inside a CAST; logicals as 0 or 1; positions and lengths of texts
    // as whole numbers (CAST(? AS integer) on PostgreSQL). The SQL uses substr, rtrim, ltrim, instr / strpos,
    // GLOB / LIKE and orv_upper.
    std::vector<Value> params;
    // What the caller must still test on each row that the SQL returns; null when the SQL says everything.
    Expression residual;
    // The columns that the condition holds to one value (a part "field = value" of its outer AND), by field
    // name, with the value as the filter has it: a work area bounds its pages behind them.
    std::vector<std::pair<QString, Value>> pinned;

    [[nodiscard]] bool complete() const { return residual.isNull(); }
};

// Names resolve as in evaluation: a plain name is a variable (from values()) before a column of the current alias,
// and an object property of the implicit object after both.
SqlFilter compileToSql(const Expression& filter, const SqlScope& scope);

} // namespace orv::script
