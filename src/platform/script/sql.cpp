/*
 * Turns a filter expression into a SQL condition with positional parameters, as far as SQL can
 * give the same answer as evaluating the expression. compileToSql() hands the tree, or each
 * operand of a top-level AND, to a Translator, which folds constant parts to values, maps column
 * expressions to Terms and combines both into Parts. An empty optional means "not translatable"
 * and travels up unchanged, so the caller gets that piece back as the residual expression.
 * Throughout, parameters are collected in the order in which their question marks appear in the
 * text.
 */
#include "platform/script/sql.h"

#include "platform/base/text.h"
#include "platform/script/ast.h"

namespace orv::script {

SqlScope::~SqlScope() = default;

// Without a context there is no setting to ask, so text comparison falls back to the prefix rule.
bool SqlScope::exact() const
{
    const Context* c = values();
    return c ? c->exact() : false;
}

namespace detail {
namespace {

// A translated condition. The question marks in sql are positional, so whoever joins two Parts
// must append params in the same order as the texts.
struct Part {
    QString sql;
    std::vector<Value> params;
    std::vector<std::pair<QString, Value>> pinned; // see SqlFilter::pinned
};

const Part kTrue {QStringLiteral("1=1"), {}};
const Part kFalse {QStringLiteral("1=0"), {}};

// A column read by the filter, possibly inside UPPER(), TRIM(), LEFT() or SUBSTR().
struct Term {
    QString sql;
    ValueType type = ValueType::Text;
    int decimals = 0;
    bool scaled = false;
    // Saves an rtrim() around the column. It may be set when in doubt to false, which costs a
    // call; a wrong true would let trailing blanks take part in comparisons.
    bool trimmed = false; // known to end without blanks
    std::vector<Value> params;
    // Term() clears it as soon as a function wraps the column, since a value equal to UPPER(x)
    // says nothing exact about x itself. An empty name therefore blocks pinning.
    QString field; // the column alone, unchanged: its field name
};

bool isOrdering(Op op)
{
    return op == Op::Lt || op == Op::Gt || op == Op::Le || op == Op::Ge;
}

// The empty result for other operators doubles as the test in condition() for "not a comparison".
QString sqlOp(Op op)
{
    switch (op) {
    case Op::Eq:
    case Op::ExactEq:
        return QStringLiteral("=");
    case Op::Ne:
        return QStringLiteral("<>");
    case Op::Lt:
        return QStringLiteral("<");
    case Op::Gt:
        return QStringLiteral(">");
    case Op::Le:
        return QStringLiteral("<=");
    case Op::Ge:
        return QStringLiteral(">=");
    default:
        return {};
    }
}

// Mirrors the operator for swapped operands: 5 < x becomes x > 5. Equality and inequality are
// symmetric and stay as they are.
Op flipped(Op op)
{
    switch (op) {
    case Op::Lt:
        return Op::Gt;
    case Op::Gt:
        return Op::Lt;
    case Op::Le:
        return Op::Ge;
    case Op::Ge:
        return Op::Le;
    default:
        return op;
    }
}

void append(std::vector<Value>& to, const std::vector<Value>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// Lives for one compileToSql() call. It holds the scope by reference and reads the exact setting
// once, so all comparisons of a filter follow the same text rule.
class Translator {
public:
    Translator(const SqlScope& scope, int slotCount)
        : scope_(scope), values_(scope.values()), pg_(scope.dialect() == SqlDialect::Postgres), exact_(scope.exact()),
          slotCount_(slotCount)
    { }

    std::optional<Part> condition(const NodePtr& n)
    {
        // Constants go first: a subtree that does not depend on the row is evaluated here and
        // becomes 1=1 or 1=0. If it fails or is not logical, it is left to the caller, where
        // evaluating it gives the real outcome or error.
        if (foldable(*n)) {
            auto v = constant(n);
            if (!v || v->type() != ValueType::Logical)
                return std::nullopt;
            return v->logical() ? kTrue : kFalse;
        }
        switch (n->kind) {
        case Kind::And:
        case Kind::Or: {
            Part out;
            for (const auto& arg : n->args) {
                // One untranslatable operand gives up the whole node. Dropping an operand of an OR
                // would lose rows, and this AND may itself sit under a NOT or OR, where dropping
                // would be just as wrong. Splitting is left to the top level in compileToSql().
                auto p = condition(arg);
                if (!p)
                    return std::nullopt;
                if (!out.sql.isEmpty())
                    out.sql += n->kind == Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
                out.sql += QLatin1Char('(') + p->sql + QLatin1Char(')');
                // Pins survive an AND because all its operands hold for a matching row. They do
                // not survive an OR: a = 1 OR a = 2 fixes neither value.
                append(out.params, p->params);
                if (n->kind == Kind::And)
                    out.pinned.insert(out.pinned.end(), p->pinned.begin(), p->pinned.end());
            }
            return out;
        }
        case Kind::Unary:
            if (n->op == Op::Not) {
                auto p = condition(n->args[0]);
                if (!p)
                    return std::nullopt;
                // The pins of the operand are left out, because rows matching NOT (a = 5) are the
                // ones that do not hold 5.
                return Part {QStringLiteral("NOT (%1)").arg(p->sql), p->params};
            }
            return std::nullopt;
        case Kind::Binary:
            if (n->op == Op::Contains)
                return contains(n->args[0], n->args[1]);
            if (sqlOp(n->op).isEmpty())
                return std::nullopt;
            return comparison(n->op, n->args[0], n->args[1]);
        // A bare logical column used as a condition. It is stored as a number, hence the
        // comparison with 0.
        case Kind::Name: {
            auto t = term(n);
            if (!t || t->type != ValueType::Logical)
                return std::nullopt;
            return Part {t->sql + QStringLiteral(" <> 0"), t->params};
        }
        case Kind::Builtin:
            return builtin(n);
        default:
            return std::nullopt;
        }
    }

private:
    // --- constants

    std::optional<Value> variable(const QString& name) const
    {
        return values_ ? values_->variable(name) : std::nullopt;
    }

    bool isProperty(const QStringList& parts) const { return values_ && values_->property(parts).has_value(); }

    // Tells whether a subtree has one value for all rows. The order of the name lookups matters: a
    // plain name is a variable first, then a column, then a property, so a variable hides a column
    // of the same name. term() checks variables first for the same reason.
    bool foldable(const Node& n) const
    {
        switch (n.kind) {
        case Kind::Literal:
            return true;
        case Kind::Name:
            switch (n.form) {
            case NameForm::Plain:
                if (variable(n.parts[0]))
                    return true;
                if (scope_.column(QString(), n.parts[0]))
                    return false;
                return isProperty(n.parts);
            case NameForm::MemVar:
                return variable(n.parts[1]).has_value();
            case NameForm::Arrow:
                return false;
            case NameForm::Dotted:
                // A known column or alias in front of the dot means row data, so it wins over a
                // property of the same spelling.
                if (scope_.column(n.parts[0], n.parts[1]) || (values_ && values_->hasAlias(n.parts[0])))
                    return false;
                return isProperty(n.parts);
            case NameForm::Path:
                return isProperty(n.parts);
            }
            return false;
        case Kind::Routine:
            return false;
        case Kind::Builtin:
            if (!n.builtin->rowIndependent)
                return false;
            break;
        default:
            break;
        }
        // A node is constant when its operands are. With no operands all_of yields true, so a
        // row-independent builtin without arguments folds as well.
        return std::all_of(n.args.begin(), n.args.end(), [&](const NodePtr& a) { return foldable(*a); });
    }

    // Evaluates a foldable subtree with the script's own evaluator, so folding follows the same
    // rules as running the expression. Any Error becomes an empty result and keeps the piece out
    // of the SQL.
    std::optional<Value> constant(const NodePtr& n)
    {
        if (!foldable(*n))
            return std::nullopt;
        try {
            // Without a context an empty one serves, which is enough for literals and
            // row-independent functions over them.
            Context none;
            Context& c = values_ ? *values_ : none;
            return Access::evaluate(Access::make(n, slotCount_, QString()), c, 0);
        } catch (const Error&) {
            return std::nullopt;
        }
    }

    // --- columns

    QString intParam() const { return pg_ ? QStringLiteral("CAST(? AS integer)") : QStringLiteral("?"); }
    // The "C" collation compares by byte value, so the result does not depend on the language
    // settings of the database.
    QString collate() const { return pg_ ? QStringLiteral(" COLLATE \"C\"") : QString(); }

    static QString trimmedSql(const Term& t) { return t.trimmed ? t.sql : QStringLiteral("rtrim(%1)").arg(t.sql); }

    std::optional<Term> columnTerm(const QString& alias, const QString& field) const
    {
        auto c = scope_.column(alias, field);
        if (!c)
            return std::nullopt;
        Term t;
        t.sql = c->sql;
        t.type = c->type;
        t.decimals = c->decimals;
        t.scaled = c->scaledInteger;
        // Text columns are taken to come without trailing blanks; memo columns are not, so those
        // get an rtrim() where blanks matter.
        t.trimmed = c->type == ValueType::Text;
        t.field = field;
        return t;
    }

    // Accepts whole numbers from -1000000 to 1000000 and refuses the rest, so the conversion to
    // int cannot overflow. A value of 2.5 is refused rather than rounded. Callers check the sign
    // themselves.
    std::optional<int> wholeConstant(const NodePtr& n)
    {
        auto v = constant(n);
        if (!v || v->type() != ValueType::Number || v->number() != v->number().truncate(0)
            || v->number().abs() > Decimal(1000000))
            return std::nullopt;
        return static_cast<int>(v->number().toInt());
    }

    // Reads a node as a column, or as text functions nested around one. It recurses into the first
    // argument and wraps the SQL it gets back, so UPPER(LEFT(name, 3)) becomes
    // orv_upper(substr(name, ?, ?)) with parameters 1 and 3. Functions are accepted around text
    // and memo columns alone.
    std::optional<Term> term(const NodePtr& n)
    {
        if (n->kind == Kind::Name) {
            const QStringList& p = n->parts;
            switch (n->form) {
            case NameForm::Plain:
                if (variable(p[0]))
                    return std::nullopt;
                return columnTerm(QString(), p[0]);
            case NameForm::Arrow:
            case NameForm::Dotted:
                return columnTerm(p[0], p[1]);
            default:
                return std::nullopt;
            }
        }
        if (n->kind != Kind::Builtin || n->args.empty())
            return std::nullopt;
        auto inner = term(n->args[0]);
        if (!inner || !isTextType(inner->type))
            return std::nullopt;
        const QString name = n->name;
        Term t = *inner;
        t.type = ValueType::Text;
        t.field.clear();
        if (name == QLatin1String("upper")) {
            t.sql = QStringLiteral("orv_upper(%1)").arg(inner->sql);
        } else if (name == QLatin1String("rtrim") || name == QLatin1String("trim")) {
            t.sql = trimmedSql(*inner);
            t.trimmed = true;
        } else if (name == QLatin1String("ltrim") || name == QLatin1String("alltrim")) {
            t.sql = QStringLiteral("ltrim(%1)").arg(name == QLatin1String("alltrim") ? trimmedSql(*inner) : inner->sql);
            // Removing blanks on the left does not add any on the right, so a trimmed argument
            // stays trimmed.
            t.trimmed = inner->trimmed || name == QLatin1String("alltrim");
        } else if (name == QLatin1String("left") || name == QLatin1String("substr")) {
            const bool left = name == QLatin1String("left");
            // LEFT(x, n) is handled as SUBSTR(x, 1, n), so a holds the start and b the length.
            auto a = left ? std::optional<int>(1) : wholeConstant(n->args[1]);
            auto b = left ? wholeConstant(n->args[1]) : n->args.size() > 2 ? wholeConstant(n->args[2]) : std::nullopt;
            // Refuses a start or length below 1, and a length that was written but is not a usable
            // constant. A SUBSTR without a length passes with b empty.
            if (!a || *a < 1 || (left || n->args.size() > 2) != b.has_value() || (b && *b < 1))
                return std::nullopt;
            t.sql = b ? QStringLiteral("substr(%1, %2, %3)").arg(inner->sql, intParam(), intParam())
                      : QStringLiteral("substr(%1, %2)").arg(inner->sql, intParam());
            // The argument's own parameters are already in the list, and its text comes first in
            // the call, so start and length go behind them.
            t.params.push_back(*a);
            if (b)
                t.params.push_back(*b);
            // Cutting can expose a blank inside the text: the first three characters of "AB CD"
            // are "AB ".
            t.trimmed = false;
        } else {
            return std::nullopt;
        }
        return t;
    }

    // --- parameters in stored form

    QString dateText(const QDate& d) const
    {
        if (!d.isValid())
            return pg_ ? QStringLiteral("-infinity") : QString();
        return d.toString(Qt::ISODate);
    }

    QString dateTimeText(const QDateTime& t) const
    {
        if (!t.isValid())
            return pg_ ? QStringLiteral("-infinity") : QString();
        return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

    // --- comparisons

    std::optional<Part> comparison(Op op, const NodePtr& a, const NodePtr& b)
    {
        auto left = term(a);
        auto right = term(b);
        if (left && right)
            return columns(op, *left, *right);
        if (left) {
            auto v = constant(b);
            return v ? columnValue(op, *left, *v) : std::nullopt;
        }
        if (right) {
            auto v = constant(a);
            if (!v)
                return std::nullopt;
            // The prefix rule of "=" reads the length of the right-hand text: with the column on the right it would
            // depend on how the column pads its value.
            if (isTextType(right->type) && op != Op::ExactEq && !exact_)
                return std::nullopt;
            return columnValue(flipped(op), *right, *v);
        }
        return std::nullopt;
    }

    // An equality of the plain column and a value: the rows of the condition all hold that value.
    static void pin(Part& p, Op op, const Term& col, const Value& v)
    {
        if (!col.field.isEmpty() && (op == Op::Eq || op == Op::ExactEq))
            p.pinned.emplace_back(col.field, v);
    }

    // Compares a column with a constant by the column's type. A value of another type is refused,
    // which leaves the mismatch to the evaluator. The column's parameters go in first because its
    // SQL stands left of the value.
    std::optional<Part> columnValue(Op op, const Term& col, const Value& v)
    {
        Part out;
        out.params = col.params;
        const QString o = sqlOp(op);
        switch (col.type) {
        case ValueType::Text:
        case ValueType::Memo: {
            if (!isTextType(v.type()))
                return std::nullopt;
            const QString p = v.text();
            const QString pt = text::trimRight(p);
            // Both sides lose their trailing blanks, so "AB" and "AB  " are equal. The trimmed
            // text is also what gets pinned.
            if (op == Op::ExactEq || exact_) {
                out.sql = QStringLiteral("%1%2 %3 ?").arg(trimmedSql(col), collate(), o);
                out.params.push_back(pt);
                pin(out, op, col, Value(pt));
                return out;
            }
            // Exact off: the column's first len(p) characters against p.
            const int n = static_cast<int>(p.size());
            if (!isOrdering(op)) {
                // An empty right-hand side is a prefix of any text, so = holds for all rows and <>
                // for none. No value is pinned because the column can hold anything.
                if (n == 0)
                    return op == Op::Ne ? kFalse : kTrue;
                const QString head = QStringLiteral("substr(%1, 1, %2)").arg(col.sql, intParam());
                // Blanks at the end of p count in its length but not in the comparison. For "AB "
                // the first three characters are taken and trimmed: "AB" and "AB C" match, "ABC"
                // does not. Without such blanks the last character compared is not a blank, so the
                // rtrim() can be left out. Nothing is pinned here, since a matching column may
                // hold a longer text.
                out.sql = QStringLiteral("%1%2 %3 ?")
                              .arg(n == pt.size() ? head : QStringLiteral("rtrim(%1)").arg(head), collate(), o);
            } else {
                out.sql = QStringLiteral("rtrim(substr(%1, 1, %2))%3 %4 ?").arg(col.sql, intParam(), collate(), o);
            }
            out.params.push_back(n);
            out.params.push_back(pt);
            return out;
        }
        case ValueType::Number: {
            if (v.type() != ValueType::Number)
                return std::nullopt;
            if (pg_) {
                out.sql = QStringLiteral("%1 %2 CAST(? AS numeric)").arg(col.sql, o);
                out.params.push_back(v.number());
                pin(out, op, col, v);
                return out;
            }
            // Outside Postgres just the numbers stored as scaled integers are compared in SQL;
            // with 2 decimals 12.5 is stored as 1250. The constant is scaled the same way below.
            if (!col.scaled)
                return std::nullopt;
            Decimal scaled = v.number();
            for (int i = 0; i < col.decimals; ++i)
                scaled *= Decimal(10);
            // Keeps the bound within the range of a signed 64-bit integer.
            if (scaled.abs() > Decimal::of("9000000000000000000"))
                return std::nullopt;
            Decimal bound = scaled;
            if (scaled != scaled.truncate(0)) {
                // No stored value equals it; the comparison moves to the nearest whole number on the right side.
                switch (op) {
                case Op::Eq:
                case Op::ExactEq:
                    return kFalse;
                case Op::Ne:
                    return kTrue;
                case Op::Lt:
                case Op::Ge:
                    // With 2 decimals, x < 12.345 scales to 1234.5. The stored whole numbers below
                    // that are those below 1235, so < and >= round up, while > and <= round down
                    // to 1234.
                    bound = scaled.ceil();
                    break;
                default:
                    bound = scaled.floor();
                    break;
                }
            }
            out.sql = QStringLiteral("%1 %2 ?").arg(col.sql, o);
            out.params.push_back(bound);
            // The pin carries the original value, not the scaled one that goes to the database.
            if (bound == scaled)
                pin(out, op, col, v);
            return out;
        }
        case ValueType::Logical:
            if (v.type() != ValueType::Logical || isOrdering(op))
                return std::nullopt;
            out.sql = QStringLiteral("%1 %2 ?").arg(col.sql, o);
            out.params.push_back(v.logical() ? 1 : 0);
            pin(out, op, col, v);
            return out;
        case ValueType::Date:
            if (v.type() != ValueType::Date)
                return std::nullopt;
            out.sql = pg_ ? QStringLiteral("%1 %2 CAST(? AS date)").arg(col.sql, o)
                          : QStringLiteral("%1 %2 ?").arg(col.sql, o);
            out.params.push_back(dateText(v.date()));
            pin(out, op, col, v);
            return out;
        case ValueType::DateTime:
            // The stored form ends at whole seconds, so a value with milliseconds could not be
            // passed without changing it.
            if (v.type() != ValueType::DateTime || (v.dateTime().isValid() && v.dateTime().time().msec() != 0))
                return std::nullopt;
            out.sql = pg_ ? QStringLiteral("%1 %2 CAST(? AS timestamp)").arg(col.sql, o)
                          : QStringLiteral("%1 %2 ?").arg(col.sql, o);
            out.params.push_back(dateTimeText(v.dateTime()));
            return out;
        default:
            return std::nullopt;
        }
    }

    // Compares two columns of the same row. Text needs exact comparison or ==, because the prefix
    // rule would depend on the length of the right-hand column in each row. Scaled integers must
    // have equal decimals: 1250 is 12.5 with two decimals but 1.25 with three.
    std::optional<Part> columns(Op op, const Term& a, const Term& b)
    {
        Part out;
        out.params = a.params;
        append(out.params, b.params);
        const QString o = sqlOp(op);
        if (isTextType(a.type) && isTextType(b.type)) {
            if (op != Op::ExactEq && !exact_)
                return std::nullopt;
            out.sql = QStringLiteral("%1%2 %3 %4").arg(trimmedSql(a), collate(), o, trimmedSql(b));
            return out;
        }
        if (a.type != b.type)
            return std::nullopt;
        if (a.type == ValueType::Number && !pg_ && !(a.scaled && b.scaled && a.decimals == b.decimals))
            return std::nullopt;
        if (a.type == ValueType::Logical && isOrdering(op))
            return std::nullopt;
        if (a.type == ValueType::Blob)
            return std::nullopt;
        out.sql = QStringLiteral("%1 %2 %3").arg(a.sql, o, b.sql);
        return out;
    }

    // Translates needle $ haystack for a constant needle and a column haystack. The search
    // functions return a position counted from 1, and 0 when nothing is found.
    std::optional<Part> contains(const NodePtr& needleNode, const NodePtr& hayNode)
    {
        auto hay = term(hayNode);
        auto needle = constant(needleNode);
        if (!hay || !isTextType(hay->type) || !needle || !isTextType(needle->type()))
            return std::nullopt;
        const QString s = needle->text();
        if (s.isEmpty())
            return kFalse;
        // A needle ending in a blank could match the padding of a text field.
        if (s.endsWith(QLatin1Char(' ')))
            return std::nullopt;
        Part out {
            QStringLiteral("%1(%2, ?) > 0").arg(pg_ ? QStringLiteral("strpos") : QStringLiteral("instr"), hay->sql),
            hay->params};
        out.params.push_back(s);
        return out;
    }

    // Translates the builtins that yield a condition. Those that compare go through comparison(),
    // so they follow the same text, scaling and flipping rules as the written operators.
    std::optional<Part> builtin(const NodePtr& n)
    {
        const QString& name = n->name;
        if (name == QLatin1String("empty")) {
            auto t = term(n->args[0]);
            if (!t)
                return std::nullopt;
            // Testing for empty means comparing with the stored empty form of the type: blank
            // text, 0 for numbers and logicals, and the same empty date form that dateText() and
            // dateTimeText() write.
            Part out {{}, t->params};
            switch (t->type) {
            case ValueType::Text:
            case ValueType::Memo:
                out.sql = trimmedSql(*t) + QStringLiteral(" = ''");
                break;
            case ValueType::Number:
            case ValueType::Logical:
                out.sql = t->sql + QStringLiteral(" = 0");
                break;
            case ValueType::Date:
                out.sql = t->sql + (pg_ ? QStringLiteral(" = CAST('-infinity' AS date)") : QStringLiteral(" = ''"));
                break;
            case ValueType::DateTime:
                out.sql
                    = t->sql + (pg_ ? QStringLiteral(" = CAST('-infinity' AS timestamp)") : QStringLiteral(" = ''"));
                break;
            default:
                return std::nullopt;
            }
            return out;
        }
        if (name == QLatin1String("between")) {
            auto low = comparison(Op::Ge, n->args[0], n->args[1]);
            auto high = comparison(Op::Le, n->args[0], n->args[2]);
            if (!low || !high)
                return std::nullopt;
            // The column's SQL appears twice, so its own parameters do too: once within low and
            // once within high.
            Part out {QStringLiteral("(%1) AND (%2)").arg(low->sql, high->sql), low->params};
            append(out.params, high->params);
            return out;
        }
        if (name == QLatin1String("inlist")) {
            Part out;
            for (size_t i = 1; i < n->args.size(); ++i) {
                // Each item is a separate "=" and follows its prefix rule when exact is off. The
                // pins are dropped, because a row may match any one of the items.
                auto p = comparison(Op::Eq, n->args[0], n->args[i]);
                if (!p)
                    return std::nullopt;
                if (!out.sql.isEmpty())
                    out.sql += QStringLiteral(" OR ");
                out.sql += QLatin1Char('(') + p->sql + QLatin1Char(')');
                append(out.params, p->params);
            }
            return out;
        }
        if (name == QLatin1String("like")) {
            auto pattern = constant(n->args[0]);
            auto t = term(n->args[1]);
            if (!pattern || !isTextType(pattern->type()) || !t || !isTextType(t->type))
                return std::nullopt;
            const QString p = text::trimRight(pattern->text());
            QString converted;
            for (QChar c : p) {
                // LIKE has other wildcards than the pattern, so * and ? are replaced and literal
                // %, _ and backslash are escaped: 50%* becomes 50\%%.
                if (pg_) {
                    if (c == QLatin1Char('*'))
                        converted += QLatin1Char('%');
                    else if (c == QLatin1Char('?'))
                        converted += QLatin1Char('_');
                    else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
                        converted += QLatin1Char('\\') + QString(c);
                    else
                        converted += c;
                } else {
                    // GLOB already reads * and ? the same way. Just the opening bracket, which
                    // would start a character class, is wrapped to stand for itself.
                    converted += c == QLatin1Char('[') ? QStringLiteral("[[]") : QString(c);
                }
            }
            Part out {pg_ ? QStringLiteral("%1 COLLATE \"C\" LIKE ? ESCAPE '\\'").arg(trimmedSql(*t))
                          : QStringLiteral("%1 GLOB ?").arg(trimmedSql(*t)),
                      t->params};
            out.params.push_back(converted);
            return out;
        }
        return std::nullopt;
    }

    const SqlScope& scope_;
    Context* values_;
    bool pg_;
    bool exact_;
    int slotCount_;
};

} // namespace
} // namespace detail

// A row belongs to the result when it meets both the SQL and the residual; each may be empty,
// which means no condition from that side. For a = 1 AND f() AND b = 2 with a routine f, the two
// comparisons go to SQL and f() comes back as the residual.
SqlFilter compileToSql(const Expression& filter, const SqlScope& scope)
{
    using namespace detail;
    SqlFilter out;
    if (filter.isNull())
        return out;
    const NodePtr& root = Access::root(filter);
    const int slotCount = Access::slotCount(filter);
    Translator tr(scope, slotCount);
    if (root->kind != Kind::And) {
        if (auto p = tr.condition(root)) {
            out.sql = p->sql;
            out.params = std::move(p->params);
            out.pinned = std::move(p->pinned);
        } else {
            out.residual = filter;
        }
        return out;
    }
    // AND: every part that translates goes to SQL; the others stay for the caller.
    std::vector<NodePtr> rest;
    for (const auto& arg : root->args) {
        auto p = tr.condition(arg);
        if (!p) {
            rest.push_back(arg);
            continue;
        }
        if (!out.sql.isEmpty())
            out.sql += QStringLiteral(" AND ");
        out.sql += QLatin1Char('(') + p->sql + QLatin1Char(')');
        append(out.params, p->params);
        out.pinned.insert(out.pinned.end(), p->pinned.begin(), p->pinned.end());
    }
    // Nothing translated, so the original expression is returned as it is instead of a rebuilt
    // copy.
    if (rest.size() == root->args.size()) {
        out.residual = filter;
    } else if (rest.size() == 1) {
        // A single leftover needs no AND around it. The slot count of the whole filter is kept, as
        // the node comes from that tree.
        out.residual = Access::make(rest[0], slotCount, QString());
    } else if (!rest.empty()) {
        // The node is copied before its operands are replaced, because the tree still belongs to
        // the caller's expression.
        auto n = std::make_shared<Node>(*root);
        n->args = rest;
        out.residual = Access::make(n, slotCount, QString());
    }
    return out;
}

} // namespace orv::script
