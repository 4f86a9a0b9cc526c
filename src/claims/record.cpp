#include "claims/record.h"

#include "platform/base/error.h"
#include "platform/script/expression.h"
#include "platform/script/memory_context.h"
#include "routines/host.h"
#include "schema/claims.h"

#include <QRegularExpression>

namespace orv::claims {

namespace {

const QString kObject = QStringLiteral("dossier");

// ".ds_vplaat" becomes "dossier.ds_vplaat"; the logical and operator words between points stay.
QString withObject(const QString& expression)
{
    static const QRegularExpression leading(
        QStringLiteral(R"((^|[^A-Za-z0-9_.\]\)])\.(?!(?:t|f|y|n|and|or|not|null)\.)([A-Za-z_]))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = expression;
    out.replace(leading, QStringLiteral("\\1") + kObject + QStringLiteral(".\\2"));
    return out;
}

} // namespace

ClaimRecord::ClaimRecord() : rows_ {data::Record(schema::dossiers), data::Record(schema::dossiers2)} { }

ClaimRecord::ClaimRecord(data::Record main, data::Record expertise) : rows_ {std::move(main), std::move(expertise)} { }

ClaimRecord::ClaimRecord(data::Record only) : rows_ {std::move(only)} { }

bool ClaimRecord::has(const QString& field) const
{
    const QString name = field.toLower();
    return std::any_of(rows_.begin(), rows_.end(),
                       [&](const data::Record& r) { return r.table()->fieldIndex(name) >= 0; });
}

Value ClaimRecord::value(const QString& field) const
{
    const QString name = field.toLower();
    for (const data::Record& r : rows_)
        if (const int i = r.table()->fieldIndex(name); i >= 0)
            return r.value(i);
    return {};
}

bool ClaimRecord::setValue(const QString& field, const Value& v)
{
    const QString name = field.toLower();
    bool any = false;
    // A field both rows hold (the code) is set in both.
    for (data::Record& r : rows_)
        if (const int i = r.table()->fieldIndex(name); i >= 0) {
            r.setValue(i, v);
            any = true;
        }
    return any;
}

void Evaluator::addRoutine(const QString& name, Routine routine)
{
    routines_.emplace_back(name, std::move(routine));
}

void Evaluator::addRow(const QString& alias, const data::Record& row)
{
    rows_.emplace_back(alias, row);
}

Value Evaluator::evaluate(const QString& expression)
{
    script::MemoryContext context;
    const auto define = [&](const QString& object, const data::Record& r) {
        const auto& fields = r.table()->fields();
        for (size_t i = 0; i < fields.size(); ++i)
            context.defineProperty(object + QLatin1Char('.') + fields[i].name, r.value(static_cast<int>(i)));
    };
    for (const data::Record& r : record_.rows())
        define(kObject, r);
    for (const auto& [alias, r] : rows_)
        define(alias, r);
    for (const auto& [name, routine] : routines_)
        context.addRoutine(name, routine);
    return script::Expression::parse(withObject(expression)).evaluate(context);
}

bool Evaluator::holds(const QString& condition)
{
    if (condition.trimmed().isEmpty())
        return true;
    const Value v = evaluate(condition);
    return v.type() == ValueType::Logical && v.logical();
}

QString fieldOfTarget(const QString& target)
{
    QString name = target.trimmed().toLower();
    if (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    else if (name.startsWith(kObject + QLatin1Char('.')))
        name.remove(0, kObject.size() + 1);
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    return plain.match(name).hasMatch() ? name : QString();
}

void Evaluator::assign(const QString& target, const Value& v)
{
    const QString field = fieldOfTarget(target);
    if (field.isEmpty() || !record_.setValue(field, v))
        throw Error(ErrorKind::Missing, QStringLiteral("Veld onbekend : ") + target.trimmed());
}

bool fieldsFilled(const FieldMap& map, const ClaimRecord& record, const QString& head,
                  const std::function<void(const QString& text)>& invalid,
                  const std::function<void(const QString& text)>& refuse)
{
    const QString crlf = QStringLiteral("\r\n");
    ClaimRecord copy = record;
    Evaluator eval(copy);
    QString mandatory;
    QString warned;
    for (const FieldMapRow& row : map) {
        if (!(row.verplicht || row.mldleeg) || row.expr.trimmed().isEmpty())
            continue;
        Value v;
        try {
            v = eval.evaluate(row.expr);
        } catch (const std::exception&) {
            invalid(QStringLiteral("Ongeldige expressie : ") + row.expr);
            continue;
        }
        if (v.isNull() || v.isEmpty())
            (row.verplicht ? mandatory : warned) += row.oms.trimmed() + crlf;
    }
    if (!mandatory.isEmpty()) {
        refuse(head + QStringLiteral("Volgende verplichte velden zijn niet ingevuld : ") + crlf + crlf + mandatory);
        return false;
    }
    if (!warned.isEmpty())
        return routines::message(head + QStringLiteral("Volgende velden zijn niet ingevuld, wenst u door te gaan : ")
                                     + crlf + crlf + warned,
                                 3)
            == 6;
    return true;
}

} // namespace orv::claims
