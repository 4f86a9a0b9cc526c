// How values travel between records and exchange files: the texts written for each type, the reading of a
// text into a field's type, and stored import expressions in which "$" stands for the value read.
#pragma once

#include "platform/data/dictionary.h"
#include "platform/script/data_context.h"
#include "platform/script/expression.h"

#include <optional>

namespace orv::exchange {

// A number in `width` columns: rounded to `decimals`, right-aligned. When it does not fit, decimals are rounded
// away one by one; when even the whole part does not fit, the columns are filled with "*". Never cut digits or
// the sign.
QString fitNumber(const Decimal& number, int decimals, int width);

// The text of a date in a file: day/month/year, with a four- or two-digit year; blank for an empty date.
QString dateText(const QDate& date, bool fourDigitYear);

// The number that a text begins with: leading blanks skipped, an optional sign, digits and "." as decimal
// point, up to the first other character; 0 when there is none.
Decimal leadingNumber(const QString& text);

// A date written day/month/year with a two- or four-digit year; null when the text gives none.
QDate readDate(const QString& text);

// A value read from a file, turned into the type of the target field. Texts are read as the field's type;
// a value that already has that type is taken as it is; a number into a text field becomes its whole
// number. Nothing (nullopt) for a combination that gives the field nothing.
std::optional<Value> convertFor(const data::FieldDef& field, const Value& raw);

// A stored import expression in which "$" stands for the value read. The text is parsed once; the value is
// bound as data and never parsed: every "$" outside quotes is a variable holding the value; when the first "$"
// stands inside a quoted text, it is replaced in that text's value by the value as text.
class ValueExpression {
public:
    ValueExpression() = default;
    // Throws ScriptError on a malformed text.
    explicit ValueExpression(const QString& text);

    [[nodiscard]] bool isNull() const { return expression_.isNull(); }
    [[nodiscard]] bool usesValue() const { return usesValue_; }
    Value evaluate(script::Context& context, const Value& value) const;

    // The text as it is parsed (for tests and messages).
    [[nodiscard]] const QString& parsedText() const { return parsed_; }

private:
    script::Expression expression_;
    QString parsed_;
    bool usesValue_ = false;
};

// An expression as the builder hands it back, made to name the table's fields alone: outside quoted texts it
// is put in lower case and every "table." is removed; quoted texts stay as they are.
QString fieldsAlone(const QString& expression, const QString& table);

// The text of a value where an expression pastes it into a quoted text.
QString valueText(const Value& value);

// The stored expressions of the engines run here: the fields of the session's areas, and assignments
// `alias.field = value` in commands, which write the field of that alias's current row.
class ExchangeContext : public script::DataContext {
public:
    using DataContext::DataContext;
    bool setProperty(const QStringList& path, const Value& value) override;
};

} // namespace orv::exchange
