/*
 * Evaluates parsed expression trees against a Context and answers questions about them, such as
 * which names they read. Control runs from Expression::evaluate through Access::evaluate, which
 * supplies the cache of resolved names, into the recursive detail::evaluate, and values come back
 * up the tree. A name is looked up in full once; the kind found is reused while the context and
 * its epoch stay the same. Null travels along as a value, not an error, and counts as false where
 * a condition has to be decided. Errors raised without a position become a ScriptError at the node
 * being evaluated.
 */
#include "platform/base/text.h"
#include "platform/script/ast.h"
#include "platform/script/context.h"
#include "platform/script/lexer.h"
#include "platform/script/parser.h"

#include <array>

namespace orv::script {

namespace detail {

// Ties an error to the line and column of a node, so that the message can point into the
// expression text.
void fail(const Node& node, ErrorKind kind, const QString& description)
{
    throw ScriptError(kind, description, node.line, node.column);
}

// Text and Memo are interchangeable as operands, so type checks go through here instead of naming
// one of them.
bool isTextType(ValueType t)
{
    return t == ValueType::Text || t == ValueType::Memo;
}

namespace {

// Strips blanks only; a tab stays. The result is a view into the argument, so the text behind it
// must live as long as the result is used.
QStringView trimmedRight(QStringView s)
{
    auto n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

[[noreturn]] void mismatch(const Node& node)
{
    fail(node, ErrorKind::Invalid, QStringLiteral("Operator en operanden passen niet bij elkaar"));
}

// Whole exponents up to 100000 are computed in Decimal by repeated squaring, others through
// double. For 2 to the 10th the factor goes 2, 4, 16, 256 and the result picks up 4 and 256, the
// factors at the set bits of 10, which makes 1024. An exponent of 0 skips the loop and gives 1.
Decimal power(const Node& node, const Decimal& base, const Decimal& exponent)
{
    static const Decimal limit = Decimal::of("1e6000");
    if (exponent == exponent.truncate(0) && exponent.abs() <= Decimal(100000)) {
        long long n = exponent.abs().toInt();
        Decimal result(1);
        Decimal factor = base;
        while (n > 0) {
            if (n & 1)
                result *= factor;
            n >>= 1;
            // No squaring once the bits are used up: a factor nobody needs could otherwise trip
            // the limit below.
            if (n > 0)
                factor *= factor;
            // A factor that was just squared is still to be multiplied in, so failing on it here
            // stops before the numbers grow further.
            if (result.abs() > limit || factor.abs() > limit)
                fail(node, ErrorKind::Overflow, QStringLiteral("Getal te groot"));
        }
        return exponent.sign() < 0 ? Decimal(1) / result : result;
    }
    if (base.sign() < 0)
        fail(node, ErrorKind::Invalid, QStringLiteral("Macht van een negatief getal met een gebroken exponent"));
    const double r = std::pow(base.toDouble(), exponent.toDouble());
    if (!std::isfinite(r))
        fail(node, ErrorKind::Overflow, QStringLiteral("Getal te groot"));
    return Decimal::fromDouble(r, 12);
}

// Null on either side gives null before the types are compared, so null plus a text is no
// mismatch. Type pairs that no branch accepts, such as a number minus a date, fall through to the
// mismatch at the end.
Value arithmetic(const Node& node, Op op, const Value& a, const Value& b)
{
    const ValueType ta = a.type(), tb = b.type();
    if (ta == ValueType::Null || tb == ValueType::Null)
        return {};
    if (ta == ValueType::Number && tb == ValueType::Number) {
        const Decimal x = a.number(), y = b.number();
        switch (op) {
        case Op::Add:
            return x + y;
        case Op::Sub:
            return x - y;
        case Op::Mul:
            return x * y;
        case Op::Div:
            if (y.isZero())
                fail(node, ErrorKind::DivideByZero, QStringLiteral("Deling door nul"));
            return x / y;
        case Op::Mod:
            if (y.isZero())
                fail(node, ErrorKind::DivideByZero, QStringLiteral("Deling door nul"));
            // The quotient is rounded down, so the remainder takes the sign of the divisor: -7 mod
            // 3 is -7 - 3 * -3 = 2, and 7 mod -3 is 7 - -3 * -3 = -2.
            return x - y * (x / y).floor();
        case Op::Pow:
            return power(node, x, y);
        default:
            break;
        }
        mismatch(node);
    }
    if (isTextType(ta) && isTextType(tb)) {
        if (op == Op::Add)
            return a.text() + b.text();
        if (op == Op::Sub) {
            // The trailing blanks of the left text move to the end.
            const QString left = a.text();
            // This view points into left, which is why the text is held in a named variable first.
            const QStringView kept = trimmedRight(left);
            // The total length stays the sum of both: "ab  " minus "cd" is "abcd  ".
            return kept.toString() + b.text() + QString(left.size() - kept.size(), QLatin1Char(' '));
        }
        mismatch(node);
    }
    // The fraction is dropped, so a date plus 1.9 moves one day. The DateTime branch uses the same
    // count as seconds.
    auto days = [&](const Value& n) { return n.number().truncate(0).toInt(); };
    if (ta == ValueType::Date && tb == ValueType::Number && (op == Op::Add || op == Op::Sub)) {
        const QDate d = a.date();
        // An empty date stays empty whatever is added to it.
        if (!d.isValid())
            return Value(QDate());
        return Value(d.addDays(op == Op::Add ? days(b) : -days(b)));
    }
    if (ta == ValueType::Number && tb == ValueType::Date && op == Op::Add) {
        const QDate d = b.date();
        return d.isValid() ? Value(d.addDays(days(a))) : Value(QDate());
    }
    if (ta == ValueType::Date && tb == ValueType::Date && op == Op::Sub) {
        const QDate x = a.date(), y = b.date();
        // A difference with an empty date on either side is 0, not null and not an error.
        if (!x.isValid() || !y.isValid())
            return Value(0);
        // daysTo counts from its own date to the argument, so the left operand goes in as the
        // argument: 5 March minus 1 March is 4.
        return Value(static_cast<long long>(y.daysTo(x)));
    }
    if (ta == ValueType::DateTime && tb == ValueType::Number && (op == Op::Add || op == Op::Sub)) {
        const QDateTime t = a.dateTime();
        if (!t.isValid())
            return Value(QDateTime());
        return Value(t.addSecs(op == Op::Add ? days(b) : -days(b)));
    }
    if (ta == ValueType::DateTime && tb == ValueType::DateTime && op == Op::Sub) {
        const QDateTime x = a.dateTime(), y = b.dateTime();
        if (!x.isValid() || !y.isValid())
            return Value(0);
        return Value(static_cast<long long>(y.secsTo(x)));
    }
    mismatch(node);
}

} // namespace

// Gives -1, 0 or 1, with trailing blanks ignored on both sides. With exactOff the left text is
// first cut to the length of the right one, so the order of operands matters: "Jansen" equals
// "Jan", but "Jan" does not equal "Jansen". An empty right text then equals any left text.
int compareText(const QString& left, const QString& right, bool exactOff)
{
    QStringView l(left);
    // The cut uses the right length with its trailing blanks: against "Jan " the text "Jansen"
    // becomes "Jans" and differs.
    if (exactOff && l.size() > right.size())
        l = l.left(right.size());
    const int c = trimmedRight(l).compare(trimmedRight(right), Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Null on either side gives null, not false. The ordering is first reduced to c, which is below,
// equal to or above zero, and the operator then reads its answer from that. Errors thrown here
// carry no position; evaluate adds the one of the node.
Value compareValues(Op op, const Value& a, const Value& b, bool exact)
{
    const ValueType ta = a.type(), tb = b.type();
    if (ta == ValueType::Null || tb == ValueType::Null)
        return {};
    int c = 0;
    if (isTextType(ta) && isTextType(tb)) {
        if (op == Op::Contains) {
            // The left operand is the text looked for and the right one the text searched. An
            // empty needle is found nowhere, although QString::contains would say yes.
            const QString needle = a.text();
            return !needle.isEmpty() && b.text().contains(needle);
        }
        // The prefix rule holds for the ordering operators too: with exact off, "Jansen" > "Jan"
        // is false because the cut makes them equal. ExactEq switches the cut off whatever the
        // setting, but still ignores trailing blanks.
        c = compareText(a.text(), b.text(), op != Op::ExactEq && !exact);
    } else if (op == Op::Contains) {
        throw Error(ErrorKind::Invalid, "Operator en operanden passen niet bij elkaar");
    } else if (ta == tb && ta != ValueType::Blob) {
        if (ta == ValueType::Logical && op != Op::Eq && op != Op::ExactEq && op != Op::Ne)
            throw Error(ErrorKind::Invalid, "Logische waarden hebben geen volgorde");
        c = compare(a, b);
    } else if ((ta == ValueType::Date || ta == ValueType::DateTime)
               && (tb == ValueType::Date || tb == ValueType::DateTime)) {
        // Only a date against a date-time gets here, since two values of the same type took the
        // branch above.
        c = compare(Value(a.dateTime()), Value(b.dateTime()));
    } else {
        throw Error(ErrorKind::Invalid, "Operator en operanden passen niet bij elkaar");
    }
    switch (op) {
    case Op::Eq:
    case Op::ExactEq:
        return c == 0;
    case Op::Ne:
        return c != 0;
    case Op::Lt:
        return c < 0;
    case Op::Gt:
        return c > 0;
    case Op::Le:
        return c <= 0;
    case Op::Ge:
        return c >= 0;
    default:
        return {};
    }
}

bool wildcardMatch(const QString& pattern, const QString& text)
{
    // Iterative matching with one point to go back to: the last "*" seen.
    qsizetype p = 0, t = 0, star = -1, mark = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            // Try first with the star taking no characters, and remember where to resume if that
            // fails.
            star = p++;
            mark = t;
        } else if (star >= 0) {
            // The star takes one character more and the rest of the pattern starts again. For
            // "a*c" on "abcc" the star first takes "b", the pattern then ends one character early,
            // and the retry with "bc" reaches the end of both.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up; stars left over can stand for nothing, any other pattern character
    // means no match.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

namespace {

// Looks a name up in full and records in s how it was found, for evalName to repeat cheaply. A
// plain name is tried as host slot, variable, field and property in that order, so a variable
// hides a field of the same name. A name found nowhere is an error, not null.
Value resolveName(const Node& n, Eval& ev, Slot& s)
{
    Context& c = ev.context;
    s.context = &c;
    s.epoch = c.epoch();
    // Set before the search, so that a lookup that fails does not leave the kind of an earlier one
    // behind under the new epoch.
    s.as = Slot::As::Unresolved;
    const QStringList& parts = n.parts;
    auto asField = [&](const QString& alias, const QString& field) -> std::optional<Value> {
        const int slot = c.fieldSlot(alias, field);
        if (slot < 0)
            return std::nullopt;
        s.as = Slot::As::Field;
        s.field = slot;
        return c.fieldValue(slot);
    };
    switch (n.form) {
    case NameForm::Plain: {
        // A host slot counts only when it also yields a value; without one the search goes on with
        // the variables.
        if (const int slot = c.nameSlot(parts[0]); slot >= 0) {
            if (auto v = c.slotValue(slot)) {
                s.as = Slot::As::Host;
                s.field = slot;
                return *v;
            }
        }
        if (auto v = c.variable(parts[0])) {
            s.as = Slot::As::Variable;
            return *v;
        }
        if (auto v = asField(QString(), parts[0]))
            return *v;
        if (auto v = c.property(parts)) {
            s.as = Slot::As::Property;
            return *v;
        }
        fail(n, ErrorKind::Missing, QStringLiteral("Onbekende naam '%1'").arg(parts[0]));
    }
    case NameForm::MemVar:
        if (auto v = c.variable(parts[1])) {
            s.as = Slot::As::Variable;
            return *v;
        }
        fail(n, ErrorKind::Missing, QStringLiteral("Onbekende variabele '%1'").arg(parts[1]));
    case NameForm::Arrow:
        if (auto v = asField(parts[0], parts[1]))
            return *v;
        fail(n, ErrorKind::Missing, QStringLiteral("Onbekend veld '%1->%2'").arg(parts[0], parts[1]));
    case NameForm::Dotted:
        // An open alias claims the name: a field it lacks is an error and is not tried as a
        // property. Without such an alias the dotted name is treated as a path.
        if (c.hasAlias(parts[0])) {
            if (auto v = asField(parts[0], parts[1]))
                return *v;
            fail(n, ErrorKind::Missing, QStringLiteral("Onbekend veld '%1'").arg(parts.join(QLatin1Char('.'))));
        }
        [[fallthrough]];
    case NameForm::Path:
        if (auto v = c.property(parts)) {
            s.as = Slot::As::Property;
            return *v;
        }
        fail(n, ErrorKind::Missing, QStringLiteral("Onbekende naam '%1'").arg(parts.join(QLatin1Char('.'))));
    }
    fail(n, ErrorKind::Internal, QStringLiteral("Naam"));
}

// The cache holds where a name was found, not its value, so each evaluation reads the current
// value. Where the remembered place yields nothing any more, the full search runs again.
Value evalName(const Node& n, Eval& ev)
{
    Slot& s = ev.cache[n.slot];
    Context& c = ev.context;
    // Field slot numbers are used below without a further check, so a context has to change its
    // epoch when they, or the meaning of a name, change. The context pointer is compared as well
    // because one expression may be evaluated against several contexts.
    if (s.context == &c && s.epoch == c.epoch()) {
        switch (s.as) {
        case Slot::As::Host:
            if (auto v = c.slotValue(s.field))
                return *v;
            break;
        case Slot::As::Field:
            return c.fieldValue(s.field);
        case Slot::As::Variable:
            // For the MemVar form the variable's name is the second part.
            if (auto v = c.variable(n.form == NameForm::MemVar ? n.parts[1] : n.parts[0]))
                return *v;
            break;
        case Slot::As::Property:
            if (auto v = c.property(n.parts))
                return *v;
            break;
        case Slot::As::Unresolved:
            break;
        }
    }
    return resolveName(n, ev, s);
}

// Arguments of a call, on the stack for the usual few.
class Arguments {
public:
    explicit Arguments(size_t n)
    {
        // Up to six values stay in the array. Above that all of them live in the vector, so an
        // empty vector tells the accessors which store is in use.
        if (n > fixed_.size())
            more_.resize(n);
        size_ = n;
    }
    Value& operator[](size_t i) { return more_.empty() ? fixed_[i] : more_[i]; }
    std::span<const Value> span() const
    {
        // The span points into this object, which must outlive the call that receives it.
        return more_.empty() ? std::span<const Value>(fixed_.data(), size_) : std::span<const Value>(more_);
    }

private:
    std::array<Value, 6> fixed_;
    std::vector<Value> more_;
    size_t size_ = 0;
};

// Null counts as false; a number or a text is refused, not converted.
bool condition(const Node& n, const Value& v)
{
    if (v.type() == ValueType::Logical)
        return v.logical();
    if (v.isNull())
        return false;
    fail(n, ErrorKind::Invalid, QStringLiteral("Logische waarde verwacht"));
}

} // namespace

// Walks the tree recursively. Operands of a binary operator are both evaluated before it is
// applied, while And, Or and Iif evaluate only as far as the outcome requires.
Value evaluate(const Node& n, Eval& ev)
{
    switch (n.kind) {
    case Kind::Literal:
        return n.value;
    case Kind::Name:
        return evalName(n, ev);
    case Kind::Unary: {
        const Value v = evaluate(*n.args[0], ev);
        if (v.isNull())
            return v;
        if (n.op == Op::Not) {
            if (v.type() != ValueType::Logical)
                mismatch(n);
            return !v.logical();
        }
        if (v.type() != ValueType::Number)
            mismatch(n);
        return n.op == Op::Neg ? Value(-v.number()) : v;
    }
    case Kind::Binary: {
        const Value a = evaluate(*n.args[0], ev);
        const Value b = evaluate(*n.args[1], ev);
        switch (n.op) {
        case Op::Eq:
        case Op::ExactEq:
        case Op::Ne:
        case Op::Lt:
        case Op::Gt:
        case Op::Le:
        case Op::Ge:
        case Op::Contains:
            try {
                return compareValues(n.op, a, b, ev.context.exact());
            } catch (const ScriptError&) {
                // Caught first so that an error already placed deeper in the tree keeps its own
                // line and column; the clause below would put this node's position on it.
                throw;
            } catch (const Error& e) {
                fail(n, e.kind(), e.message());
            }
        default:
            break;
        }
        try {
            return arithmetic(n, n.op, a, b);
        } catch (const ScriptError&) {
            throw;
        } catch (const Error& e) {
            fail(n, e.kind(), e.message());
        }
    }
    case Kind::And:
    case Kind::Or: {
        const bool isAnd = n.kind == Kind::And;
        bool sawNull = false;
        for (const auto& arg : n.args) {
            const Value v = evaluate(*arg, ev);
            if (v.isNull()) {
                // A null does not settle the result, since a later operand still can: null And
                // false is false, null And true is null.
                sawNull = true;
                continue;
            }
            if (v.type() != ValueType::Logical)
                mismatch(*arg);
            // A false in And, or a true in Or, decides the result, and the operands after it are
            // not evaluated or checked for type.
            if (v.logical() != isAnd)
                return !isAnd;
        }
        return sawNull ? Value() : Value(isAnd);
    }
    case Kind::Iif:
        // Only the chosen branch is evaluated, so the other one may contain something that would
        // fail. A null condition picks the last argument.
        return evaluate(condition(n, evaluate(*n.args[0], ev)) ? *n.args[1] : *n.args[2], ev);
    case Kind::Builtin:
    case Kind::Routine: {
        Arguments args(n.args.size());
        bool anyNull = false;
        for (size_t i = 0; i < n.args.size(); ++i) {
            args[i] = evaluate(*n.args[i], ev);
            anyNull = anyNull || args[i].isNull();
        }
        try {
            if (n.kind == Kind::Builtin) {
                // One null argument makes the result null without calling the function, unless it
                // is marked as taking nulls. Routines do receive their nulls.
                if (anyNull && !n.builtin->takesNull)
                    return {};
                return n.builtin->fn(ev, n, args.span());
            }
            pulse(); // a routine that calls itself without end can still be stopped
            auto result = ev.context.callRoutine(n.name, args.span());
            // An empty result means the context knows no routine of that name; a routine that
            // returns null gives a filled optional holding null.
            if (!result)
                fail(n, ErrorKind::Missing, QStringLiteral("Onbekende functie '%1'").arg(n.name));
            return *result;
        } catch (const ScriptError&) {
            throw;
        } catch (const Error& e) {
            fail(n, e.kind(), e.message());
        }
    }
    }
    return {};
}

// slotCount must cover every slot number in the tree, because evalName indexes the cache without a
// bounds check.
Expression Access::make(NodePtr root, int slotCount, QString text)
{
    Expression e;
    e.root_ = std::move(root);
    e.slotCount_ = slotCount;
    e.text_ = std::move(text);
    return e;
}

Value Access::evaluate(const Expression& e, Context& context, int evaluateDepth)
{
    if (!e.root_)
        throw Error(ErrorKind::Invalid, "Geen expressie");
    // The cache is made at the first evaluation and kept for later ones, so expressions that are
    // only parsed or copied do not pay for it.
    if (!e.slots_) {
        e.slots_ = std::make_unique<Slots>();
        e.slots_->items.resize(static_cast<size_t>(e.slotCount_));
    }
    Eval ev {context, e.slots_->items.data(), evaluateDepth};
    return detail::evaluate(*e.root_, ev);
}

Expression parseExpression(const QString& text)
{
    return Expression::parse(text);
}

} // namespace detail

Expression::Expression() = default;
Expression::~Expression() = default;
// The cache is left out on purpose: sharing it would let two copies overwrite each other's
// resolved names.
Expression::Expression(const Expression& other) : root_(other.root_), slotCount_(other.slotCount_), text_(other.text_)
{ }
Expression& Expression::operator=(const Expression& other)
{
    if (this != &other) {
        root_ = other.root_;
        slotCount_ = other.slotCount_;
        text_ = other.text_;
        // The old cache is sized and numbered for the previous tree, so it cannot serve the new
        // one.
        slots_.reset();
    }
    return *this;
}
Expression::Expression(Expression&& other) noexcept = default;
Expression& Expression::operator=(Expression&& other) noexcept = default;

// The parser stops where an expression ends, so the token after it is checked too: without that,
// "a b" would pass as just "a".
Expression Expression::parse(const QString& text)
{
    detail::Lexer lexer(text, true);
    detail::Parser parser(lexer);
    if (parser.token().type == detail::Tok::End)
        parser.error(QStringLiteral("Lege expressie"));
    Expression e = parser.expression();
    if (parser.token().type != detail::Tok::End)
        parser.unexpected();
    e.text_ = text;
    return e;
}

Value Expression::evaluate(Context& context) const
{
    const Running running;
    return detail::Access::evaluate(*this, context, 0);
}

namespace {

// False when the tree evaluates a text as an expression.
bool collectNames(const detail::Node& n, QStringList& names)
{
    // For a dotted or arrow name this keeps the field and drops the alias.
    if (n.kind == detail::Kind::Name && !n.parts.isEmpty())
        names.append(n.parts.back());
    // One such call ends the whole walk. The list is then incomplete, and names() discards it.
    if (n.kind == detail::Kind::Builtin && n.builtin
        && (qstrcmp(n.builtin->name, "evaluate") == 0 || qstrcmp(n.builtin->name, "eval") == 0
            || qstrcmp(n.builtin->name, "type") == 0))
        return false;
    for (const auto& arg : n.args)
        if (arg && !collectNames(*arg, names))
            return false;
    return true;
}

// Lists the outer call before those in its arguments, and a routine called twice appears twice:
// f(g(1)) gives f, g.
void collectCalls(const detail::Node& n, QStringList& calls)
{
    if (n.kind == detail::Kind::Routine)
        calls.append(n.name);
    for (const auto& arg : n.args)
        if (arg)
            collectCalls(*arg, calls);
}

} // namespace

QStringList Expression::calls() const
{
    QStringList calls;
    if (root_)
        collectCalls(*root_, calls);
    return calls;
}

// An expression without a tree reads no names and gives an empty list, which is different from no
// answer.
std::optional<QStringList> Expression::names() const
{
    QStringList names;
    if (root_ && !collectNames(*root_, names))
        return std::nullopt;
    return names;
}

bool Expression::test(Context& context) const
{
    const Value v = evaluate(context);
    if (v.type() == ValueType::Logical)
        return v.logical();
    if (v.isNull())
        return false;
    // root_ is set here, since evaluate has already thrown for an expression without a tree.
    throw ScriptError(ErrorKind::Invalid, QStringLiteral("Voorwaarde geeft geen logische waarde"), root_->line,
                      root_->column);
}

QString quoteLiteral(const QString& text)
{
    QString out = text;
    // Doubling comes before the outer quotes are added, or those would be doubled as well.
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace orv::script
