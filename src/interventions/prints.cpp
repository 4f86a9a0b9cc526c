/*
 * Gathers the data for the sheet prints without touching any widget. For one sheet it looks up the
 * header and the rows it refers to, puts their fields into a hash by field name, and builds a
 * cursor in memory with the material lines followed by the hour lines. For the list a single
 * joined query does the work. The lookups go through seek(), which gives no row for an empty key,
 * and a missing customer, project or system then prints as blanks.
 */
#include "interventions/prints.h"

#include "documents/store.h"
#include "interventions/sheets.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/workarea.h"
#include "routines/numbering.h"
#include "routines/scoped.h"
#include "schema/customers.h"
#include "schema/interventions.h"
#include "schema/projects.h"

namespace orv::interventions {

using data::FieldType;
using data::Query;
using data::Record;
using namespace orv::schema;

namespace {

// Names a table inside its own join condition, where the reference that leftJoin returns does not
// exist yet.
Query::TableRef ref(const data::TableDef& t)
{
    return Query::TableRef(&t, t.name());
}

// The fields of a table's row as values of the print, by their names; blanks when there is no row.
void putRow(QHash<QString, Value>& values, const data::TableDef& table, const std::optional<Record>& row)
{
    for (int i = 0; i < table.fieldCount(); ++i)
        values.insert(table.field(i).name, row ? row->value(i) : table.field(i).blank());
}

std::optional<Record> seek(data::DataSession& session, const data::TableDef& table, const data::Tag& tag,
                           const QString& key)
{
    // A sheet may well have no project, customer or system, and an empty key must not land on some
    // arbitrary row.
    if (text::trim(key).isEmpty())
        return std::nullopt;
    routines::PrivateArea area(session, table);
    area->setOrder(tag.index);
    if (!area->seek(key, true))
        return std::nullopt;
    // The row is handed back by value, so it outlives the work area that is closed on return.
    return area->current();
}

QString workerName(data::DataSession& session, const QString& code)
{
    // A code without a worker row prints as the code itself rather than as nothing.
    const auto w = seek(session, f_pnpx, f_pnpx.code, text::trim(code));
    return w ? text::trimRight((*w)[f_pnpx.pn_naam]) : text::trim(code);
}

} // namespace

std::unique_ptr<data::Cursor> sheetPrint(data::DataSession& session, const QString& number,
                                         QHash<QString, Value>& values)
{
    // Sheet numbers are stored with leading zeros to eight places, so "123" is sought as
    // "00000123". An empty number stays empty, finds nothing and ends in a null result.
    const QString n = text::trim(number).isEmpty() ? QString() : routines::NullLead(text::trim(number), 8);
    const auto sheet = seek(session, f_invpx, f_invpx.code, n);
    if (!sheet)
        return nullptr;
    const Record& s = *sheet;
    // The rows share one hash keyed by field name alone; a name that occurs in two tables would
    // keep the value put in last.
    putRow(values, f_invpx, s);
    putRow(values, klpx, seek(session, klpx, klpx.code, text::trim(s[f_invpx.if_klt])));
    const QString project = text::trim(s[f_invpx.if_pj]);
    putRow(values, f_pjhpx, seek(session, f_pjhpx, f_pjhpx.code, project));
    const QString system = text::trim(s[f_invpx.if_weeg]);
    // The key joins the project, padded with blanks to eight places, and the system: "P12" and "3"
    // give "P12", five blanks, "3". Without the padding a short project would shift the system out
    // of its place in the key. If either part is missing there is nothing to seek.
    putRow(values, f_pjwpx,
           project.isEmpty() || system.isEmpty()
               ? std::nullopt
               : seek(session, f_pjwpx, f_pjwpx.code, project.leftJustified(8, QLatin1Char(' ')) + system));
    values.insert(QStringLiteral("statustekst"), Value(statusText(static_cast<int>(s[f_invpx.if_status].toInt()))));
    QString calibration;
    // A calibration value that is not in the list leaves the text empty.
    for (const auto& item : calibrationItems())
        if (item.code.number() == s[f_invpx.if_kali])
            calibration = item.text;
    values.insert(QStringLiteral("kalitekst"), Value(calibration));
    values.insert(
        QStringLiteral("kalidoornaam"),
        Value(text::trim(s[f_invpx.if_kalidoor]).isEmpty() ? QString() : workerName(session, s[f_invpx.if_kalidoor])));

    // One row layout serves both kinds of line; "soort" tells them apart, and the fields that
    // belong to the other kind stay blank.
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("x"));
    def->add(QStringLiteral("soort"), FieldType::Char, 1);
    def->add(QStringLiteral("oms"), FieldType::Char, 100);
    def->add(QStringLiteral("aant"), FieldType::Numeric, 12, 3);
    def->add(QStringLiteral("vke"), FieldType::Char, 6);
    def->add(QStringLiteral("prijs"), FieldType::Numeric, 11, 2);
    def->add(QStringLiteral("bedrag"), FieldType::Numeric, 14, 2);
    def->add(QStringLiteral("wkn"), FieldType::Char, 35);
    def->add(QStringLiteral("dat"), FieldType::Date);
    def->add(QStringLiteral("vwpl"), FieldType::Char, 5);
    def->add(QStringLiteral("bw"), FieldType::Char, 5);
    def->add(QStringLiteral("ew"), FieldType::Char, 5);
    def->add(QStringLiteral("awpl"), FieldType::Char, 5);
    def->add(QStringLiteral("km"), FieldType::Numeric, 7, 2);
    def->add(QStringLiteral("tottijd"), FieldType::Char, 7);
    def->add(QStringLiteral("vpltijd"), FieldType::Char, 7);
    auto out = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("x"));
    const data::TableDef& t = out->table();
    // Fields are found by name at run time, so a name used below must be spelled as it was added
    // to the definition above.
    auto put
        = [&](Record& r, const char* name, const Value& v) { r.setValue(t.fieldIndex(QString::fromLatin1(name)), v); };
    data::Database& db = session.database();
    for (const Record& m : documents::storedLines(db, materialLines(), {}, n)) {
        Record r(t);
        put(r, "soort", Value(QStringLiteral("M")));
        put(r, "oms", Value(text::trimRight(m[f_invdpx.id_oms])));
        put(r, "aant", Value(m[f_invdpx.id_aant]));
        put(r, "vke", Value(text::trim(m[f_invdpx.id_vke])));
        put(r, "prijs", Value(m[f_invdpx.id_prijs]));
        // The amount is worked out here per line and rounded to cents: 1.333 times 19.99 is
        // 26.64667 and prints as 26.65.
        put(r, "bedrag", Value((Decimal(m[f_invdpx.id_aant]) * m[f_invdpx.id_prijs]).round(2)));
        out->addRow(r);
    }
    Query q(db);
    auto h = q.from(f_inupx);
    q.select(h.all());
    q.where(h.col(f_inupx.inu_nr) == Value(n));
    // Hour lines print in the order of their line number, after all material lines.
    q.orderBy(h.col(f_inupx.inu_det));
    const auto hours = q.run(QStringLiteral("_ficheuren"));
    for (const Record& u : hours->rows()) {
        Record r(t);
        put(r, "soort", Value(QStringLiteral("U")));
        put(r, "wkn",
            Value(text::trim(u.value(f_inupx.inu_wkn.index).text()).isEmpty()
                      ? QString()
                      : workerName(session, u.value(f_inupx.inu_wkn.index).text())));
        put(r, "dat", u.value(f_inupx.inu_dat.index));
        // The names on the left are those of the print's row, paired with the table fields that
        // fill them.
        for (const auto& [name, field] :
             {std::pair {"vwpl", &f_inupx.inu_vwpl}, std::pair {"bw", &f_inupx.inu_bw},
              std::pair {"ew", &f_inupx.inu_ew}, std::pair {"awpl", &f_inupx.inu_awpl},
              std::pair {"tottijd", &f_inupx.inu_tottijd}, std::pair {"vpltijd", &f_inupx.inu_vpltijd}})
            put(r, name, Value(text::trim(u.value(field->index).text())));
        put(r, "km", u.value(f_inupx.inu_km.index));
        out->addRow(r);
    }
    // Without any line a blank row is added, so the print still has one row to run over.
    if (out->rowCount() == 0)
        out->addRow(Record(t));
    // The caller receives the cursor on its first row, not where the adding of rows left it.
    out->goTop();
    return out;
}

std::unique_ptr<data::Cursor> sheetList(data::DataSession& session, const QDate& from, int status)
{
    Query q(session.database());
    auto h = q.from(f_invpx);
    // Left joins keep a sheet whose customer is unknown or that has no material lines.
    auto k = q.leftJoin(klpx, ref(klpx).col(klpx.kl_cod) == h.col(f_invpx.if_klt));
    auto l = q.leftJoin(f_invdpx, ref(f_invdpx).col(f_invdpx.id_nr) == h.col(f_invpx.if_nr));
    q.select(h.all()).select(k.all()).select(l.all());
    // An empty or invalid date sets no lower limit.
    if (from.isValid())
        q.where(h.col(f_invpx.if_datstart) >= Value(from));
    if (status != allStatuses)
        q.where(h.col(f_invpx.if_status) == Value(Decimal(status)));
    // The second key keeps the material lines of one sheet in their own order.
    q.orderBy(h.col(f_invpx.if_nr)).orderBy(l.col(f_invdpx.id_det));
    return q.run(QStringLiteral("sqlinterv"));
}

} // namespace orv::interventions
