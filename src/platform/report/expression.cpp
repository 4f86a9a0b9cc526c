/*
 * Turns an expression text into one of two compiled forms: a literal that carries its value, or a
 * name that asks the scope again at each evaluation. Syntax errors come out of compile, while an
 * unknown name only shows in evaluate, since compile has no scope to ask.
 */
#include "platform/report/expression.h"

#include "platform/base/error.h"

#include <QRegularExpression>
#include <atomic>

namespace orv::report {

quint64 Scope::nextId()
{
    // Atomic, so that scopes made on different threads get different numbers. The first one handed
    // out is 1.
    static std::atomic<quint64> next {0};
    return ++next;
}

namespace {

class Literal : public CompiledExpression {
public:
    explicit Literal(Value v) : value_(std::move(v)) { }
    [[nodiscard]] Value evaluate(const Scope&) const override { return value_; }

private:
    Value value_;
};

class Name : public CompiledExpression {
public:
    Name(QString alias, QString name, int index) : alias_(std::move(alias)), name_(std::move(name)), index_(index) { }

    [[nodiscard]] Value evaluate(const Scope& scope) const override
    {
        std::optional<Value> v;
        // Index 0 stands for "no index"; compile refuses a written index below 1, so the two
        // cannot be confused.
        if (index_ > 0)
            v = scope.element(name_, index_);
        else if (!alias_.isEmpty())
            v = scope.field(alias_, name_);
        else
            v = scope.lookup(name_);
        if (!v) {
            const QString full = alias_.isEmpty() ? name_ : alias_ + u'.' + name_;
            throw Error(ErrorKind::Missing, QStringLiteral("onbekende naam %1").arg(full));
        }
        return *v;
    }

private:
    QString alias_;
    QString name_;
    int index_;
};

} // namespace

std::unique_ptr<CompiledExpression> SimpleEvaluator::compile(const QString& source)
{
    const QString text = source.trimmed();
    // There is no escape for a quote: "it's" is a text, but 'a' + 'b' holds its own quote inside
    // and ends as a syntax error below.
    if (text.size() >= 2 && (text.front() == u'\'' || text.front() == u'"') && text.back() == text.front()
        && !text.mid(1, text.size() - 2).contains(text.front()))
        return std::make_unique<Literal>(Value(text.mid(1, text.size() - 2)));
    if (text.compare(u".T.", Qt::CaseInsensitive) == 0)
        return std::make_unique<Literal>(Value(true));
    if (text.compare(u".F.", Qt::CaseInsensitive) == 0)
        return std::make_unique<Literal>(Value(false));
    // The test on the first character keeps a text such as .5 or +5 from being a literal, whatever
    // the parser accepts.
    if (const auto number = Decimal::parse(text); number && !text.isEmpty() && (text[0].isDigit() || text[0] == u'-'))
        return std::make_unique<Literal>(Value(*number));

    static const QRegularExpression name(QStringLiteral(
        R"(^(?:([A-Za-z_][A-Za-z0-9_]*)\.)?([A-Za-z_][A-Za-z0-9_]*)(?:\[\s*([0-9]+)\s*\]|\(\s*([0-9]+)\s*\))?$)"));
    const auto m = name.match(text);
    const QString position = m.capturedLength(3) > 0 ? m.captured(3) : m.captured(4);
    // The pattern lets alias.name[2] through, so the combination of alias and index is refused
    // here.
    if (!m.hasMatch() || (m.capturedLength(1) > 0 && !position.isEmpty()))
        throw Error(ErrorKind::Syntax, QStringLiteral("geen geldige uitdrukking: %1").arg(text));
    // A number too large for an int reads as 0 and is refused with the indexes below 1.
    const int index = !position.isEmpty() ? position.toInt() : 0;
    if (!position.isEmpty() && index < 1)
        throw Error(ErrorKind::Syntax, QStringLiteral("een index telt vanaf 1: %1").arg(text));
    return std::make_unique<Name>(m.captured(1), m.captured(2), index);
}

} // namespace orv::report
