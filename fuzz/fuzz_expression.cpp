// Stored expressions: parsing, evaluating on a row, turning into SQL and filling a template never crash; a bad
// text gives orv::Error.
#include "platform/base/error.h"
#include "platform/script/expression.h"
#include "platform/script/memory_context.h"
#include "platform/script/sql.h"
#include "platform/script/template.h"

#include <cstdint>

using namespace orv;
using namespace orv::script;

namespace {

// Gives each input its own context, so nothing a run may change in it reaches the next input. One
// alias, klpx, holds a filled row and a row of empty values, with a column each for text, number,
// date, logical and memo, so expressions meet both cases of these types.
MemoryContext makeContext()
{
    MemoryContext c;
    c.addAlias(QStringLiteral("klpx"),
               {QStringLiteral("kl_cod"), QStringLiteral("kl_naam"), QStringLiteral("kl_saldo"),
                QStringLiteral("kl_datum"), QStringLiteral("kl_actief"), QStringLiteral("kl_memo")},
               {{Value(QStringLiteral("K001")), Value(QStringLiteral("Janssen")),
                 Value(*Decimal::parse(QStringLiteral("12.50"))), Value(QDate(2026, 3, 1)), Value(true),
                 Value::memo(QStringLiteral("lang\nverhaal"))},
                {Value(QStringLiteral("")), Value(QStringLiteral("")), Value(0), Value(QDate()), Value(false),
                 Value::memo(QString())}});
    c.setVariable(QStringLiteral("m_tel"), Value(3));
    c.setVariable(QStringLiteral("m_naam"), Value(QStringLiteral("Peeters")));
    c.defineProperty(QStringLiteral("thisform.caption"), Value(QStringLiteral("Klant")));
    // Returns its first argument unchanged, and 0 for a call without arguments, since a[0] on an
    // empty span is undefined.
    c.addRoutine(QStringLiteral("dubbel"), [](std::span<const Value> a) { return a.empty() ? Value(0) : a[0]; });
    return c;
}

// Tells compileToSql which columns exist and in which dialect to write. It doesn't own the
// context, which must outlive it; null means there are no values to take from a context.
class Scope : public SqlScope {
public:
    Scope(SqlDialect d, Context* v) : dialect_(d), values_(v) { }
    SqlDialect dialect() const override { return dialect_; }
    std::optional<SqlColumn> column(const QString& alias, const QString& field) const override
    {
        // An empty alias counts as klpx, and case is ignored, so KLPX.KL_COD and kl_cod both give
        // t0.kl_cod.
        if (!alias.isEmpty() && alias.compare(QLatin1String("klpx"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        const QString f = field.toLower();
        const bool sqlite = dialect_ == SqlDialect::Sqlite;
        if (f == QLatin1String("kl_cod") || f == QLatin1String("kl_naam"))
            return SqlColumn {QStringLiteral("t0.") + f, ValueType::Text, 0, false};
        if (f == QLatin1String("kl_saldo"))
            return SqlColumn {QStringLiteral("t0.kl_saldo"), ValueType::Number, 2, sqlite};
        if (f == QLatin1String("kl_datum"))
            return SqlColumn {QStringLiteral("t0.kl_datum"), ValueType::Date, 0, false};
        if (f == QLatin1String("kl_actief"))
            return SqlColumn {QStringLiteral("t0.kl_actief"), ValueType::Logical, 0, false};
        if (f == QLatin1String("kl_memo"))
            return SqlColumn {QStringLiteral("t0.kl_memo"), ValueType::Memo, 0, false};
        return std::nullopt;
    }
    Context* values() const override { return values_; }

private:
    SqlDialect dialect_;
    Context* values_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Inputs above 1048576 bytes are skipped to keep a single run short.
    if (size > (1 << 20))
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The template is filled outside any try, so an Error leaving fillTemplate ends the run as a
    // crash, unlike one from parse.
    MemoryContext context = makeContext();
    (void)fillTemplate(text, context);
    Expression e;
    try {
        e = Expression::parse(text);
    } catch (const Error&) {
        return 0;
    }
    // The alias has two rows, so one of these three positions lies outside them. The try stands
    // inside the loop, so an Error on one row still lets the others be evaluated.
    for (int row = 0; row < 3; ++row) {
        context.setRow(QStringLiteral("klpx"), row);
        try {
            (void)e.evaluate(context);
        } catch (const Error&) { }
    }
    for (SqlDialect d : {SqlDialect::Sqlite, SqlDialect::Postgres}) {
        try {
            (void)compileToSql(e, Scope(d, nullptr));
            (void)compileToSql(e, Scope(d, &context));
        } catch (const Error&) { }
    }
    return 0;
}
