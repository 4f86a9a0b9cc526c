/*
 * Turns a chosen date operator and its dates into a query condition, and reads the archive log
 * rows that meet a condition into a new cursor with the name of each row's customer or supplier.
 * The text becomes an enum in dateOperator, the enum becomes a condition in documentDateCondition,
 * and logRowsWithNames runs that condition with both name tables joined. The functions for
 * document kinds are separate lookups on the trimmed code. Nothing is kept between calls.
 */
#include "archive/archivelog.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "schema/customers.h"
#include "schema/logs.h"
#include "schema/suppliers.h"

namespace orv::archive {

using data::Query;
using schema::archief_log;
using schema::klpx;
using schema::lvpx;

std::optional<DateOperator> dateOperator(const QString& choice)
{
    const QString c = text::upper(text::trim(choice));
    if (c == u"<=")
        return DateOperator::OnOrBefore;
    if (c == u"=")
        return DateOperator::On;
    if (c == u">=")
        return DateOperator::OnOrAfter;
    if (c == u"TUSSEN")
        return DateOperator::Between;
    return std::nullopt;
}

// Each text here must be one that dateOperator recognises; "tussen" matches there because the
// choice is put in upper case first.
QStringList dateOperatorChoices()
{
    return {QStringLiteral("<="), QStringLiteral("="), QStringLiteral(">="), QStringLiteral("tussen")};
}

data::Cond documentDateCondition(const data::Col& date, DateOperator op, const QDate& from, const QDate& to)
{
    // The from-date is tested first, so "tussen" with only a to-date also lets every row pass.
    if (!from.isValid())
        return {};
    switch (op) {
    case DateOperator::OnOrBefore:
        return date <= Value(from);
    case DateOperator::On:
        return date == Value(from);
    case DateOperator::OnOrAfter:
        return date >= Value(from);
    case DateOperator::Between:
        // An empty condition would let every row pass, so finding nothing needs a condition that
        // is false for each row.
        if (!to.isValid())
            return data::Cond::raw(QStringLiteral("1 = 0"));
        // Both ends count: from 1 to 31 March includes documents of both days.
        return date >= Value(from) && date <= Value(to);
    }
    return {};
}

QString kindDescription(const QString& kind)
{
    // The longest texts, such as "Verkoopcreditnota", are exactly 17 characters; "Werkfiche" gets
    // 8 blanks. A longer text would not be cut by leftJustified.
    static const std::vector<std::pair<const char*, const char*>> kinds {
        {"AKF", "Aankoopfactuur"},    {"AKN", "Aankoopcreditnota"}, {"LVB", "Leveringsbon"}, {"VKF", "Verkoopfactuur"},
        {"VKN", "Verkoopcreditnota"}, {"IVF", "Interventiefiche"},  {"WKF", "Werkfiche"},
    };
    const QString k = text::trim(kind);
    for (const auto& [code, description] : kinds)
        if (k == QLatin1String(code))
            return QString::fromLatin1(description).leftJustified(17);
    return QStringLiteral("Ongekend").leftJustified(17);
}

// Test for a value before reading the result: a supplier kind gives an optional that holds false,
// which is not the same as none.
std::optional<bool> customerKind(const QString& kind)
{
    static const QStringList customers {QStringLiteral("LVB"), QStringLiteral("RTB"), QStringLiteral("VKF"),
                                        QStringLiteral("VKN"), QStringLiteral("IVF"), QStringLiteral("WKF"),
                                        QStringLiteral("ORD")};
    const QString k = text::trim(kind);
    if (customers.contains(k))
        return true;
    if (k == u"AKF" || k == u"AKN")
        return false;
    return std::nullopt;
}

std::unique_ptr<data::Cursor> logRowsWithNames(data::DataSession& session, const data::Cond& where,
                                               const std::function<bool(const data::Record&)>& also,
                                               const std::vector<std::pair<int, bool>>& order, const QString& alias)
{
    Query q(session.database());
    auto a = q.from(archief_log, QStringLiteral("a"));
    // The joined table has no reference yet while its own condition is built, so a temporary one
    // is made; its alias must equal the one passed to leftJoin. Left joins keep log rows whose
    // relation is not found.
    auto k = q.leftJoin(
        klpx, a.col(archief_log.al_relatie_nr) == Query::TableRef(&klpx, QStringLiteral("k")).col(klpx.kl_cod),
        QStringLiteral("k"));
    auto l = q.leftJoin(
        lvpx, a.col(archief_log.al_relatie_nr) == Query::TableRef(&lvpx, QStringLiteral("l")).col(lvpx.lv_cod),
        QStringLiteral("l"));
    if (!where.empty())
        q.where(where);
    if (also)
        q.where(also);
    for (const auto& [field, ascending] : order)
        q.orderBy(data::Col {a.alias(), &archief_log, field}, ascending);
    q.select(a.all()).select(k.col(klpx.kl_nam)).select(l.col(lvpx.lv_nam));
    auto rows = q.run(QStringLiteral("_log"));

    auto def = data::CursorDef::like(archief_log, alias, false);
    // Added after the log's own fields, because the copy below writes by the field indexes of
    // archief_log.
    const int name = def->add(QStringLiteral("al_relatie_naam"), data::FieldType::Char, 50);
    auto out = std::make_unique<data::Cursor>(std::move(def), alias);
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        const data::Record& r = rows->current();
        data::Record o(out->table());
        for (int f = 0; f < archief_log.fieldCount(); ++f)
            o.setValue(f, r.value(archief_log.field(f).name));
        // Both tables are joined on the same number, which may exist in each, so the relation kind
        // decides which name counts.
        const bool customer = text::trim(r[archief_log.al_relatie_soort]) == u"K";
        o.setValue(name, Value(text::trim(r.value(customer ? klpx.kl_nam.name() : lvpx.lv_nam.name()).text())));
        out->addRow(std::move(o));
    }
    out->goTop();
    return out;
}

} // namespace orv::archive
