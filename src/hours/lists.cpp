/*
 * Builds the rows of three print cursors from the registrations, material lines and personnel of a
 * session. Helpers at the top do the reading: range reads on a tag for registrations and material
 * lines, and single seeks for the worker, module or code that a row names. They set the order of
 * the work area they use and leave it set, so code that uses the same area afterwards must choose
 * its own order. The attendance list sorts its rows before it builds output, because its loop
 * relies on the rows of one worker and day standing together.
 */
#include "hours/lists.h"

#include "hours/registrations.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/dates.h"
#include "routines/worktime.h"
#include "schema/codes.h"
#include "schema/projects.h"

#include <QHash>
#include <QSet>
#include <map>

namespace orv::hours {

using data::CursorDef;
using data::FieldType;
using data::Record;
using data::WorkArea;
using schema::f_mvpx;
using schema::f_pjkpx;
using schema::f_pnpx;
using schema::f_rgpx;
using schema::f_uspx;
using schema::f_werk;

namespace {

// A worker without a valid leaving date is still in service. The leaving day itself counts: with a
// period from 1 March, someone who left on 1 March is kept and someone who left on 28 February is
// not.
bool inServiceFrom(const Record& worker, const QDate& from)
{
    const QDate out = worker[f_pnpx.pn_uitdienst];
    return !out.isValid() || out >= from;
}

// The short name of a project's module, empty when it does not exist.
QString moduleName(data::DataSession& session, const QString& project, const QString& module)
{
    // The sought key holds both project and module, so a module with the same code in another
    // project does not supply the name.
    WorkArea& pk = ownArea(session, f_pjkpx);
    Record key(f_pjkpx);
    key.set(f_pjkpx.pk_pj, project);
    key.set(f_pjkpx.pk_det, module);
    pk.setOrder(f_pjkpx.Code);
    return pk.seek(pk.keyOf(f_pjkpx.Code, key), true) ? text::trim(pk[f_pjkpx.pk_vkoms]) : QString();
}

std::optional<Record> workerOf(data::DataSession& session, const QString& code)
{
    WorkArea& pn = ownArea(session, f_pnpx);
    pn.setOrder(f_pnpx.code);
    // A blank code is turned down before the seek. An unknown worker gives no record, and the
    // lists then print an empty name instead of dropping the row.
    if (text::trim(code).isEmpty() || !pn.seek(code, true))
        return std::nullopt;
    return pn.current();
}

// Every row of a table in a work area, filtered by a predicate.
std::vector<Record> rowsWhere(WorkArea& area, const std::function<bool(const Record&)>& keep)
{
    area.setOrder(-1);
    return area.visibleRows(keep);
}

// The rows whose key in `tag` lies from `low` to `high` (a key that begins with `high` included), in that
// order, filtered by a predicate: only the range is read.
std::vector<Record> rowsBetween(WorkArea& area, const data::Tag& tag, const Record& low, const Record& high,
                                const std::function<bool(const Record&)>& keep, int prefix = -1)
{
    area.setOrder(tag);
    QString from = area.keyOf(tag, low), to = area.keyOf(tag, high);
    // Cutting both bounds to their first `prefix` characters widens the range to every key that
    // begins with that part. The key fields after it, left blank in `low` and `high`, then no
    // longer narrow the range.
    if (prefix >= 0) {
        from = from.left(prefix);
        to = to.left(prefix);
    }
    area.setRange(from, to);
    std::vector<Record> rows = area.visibleRows(keep);
    // The range must go again, or a later seek or read through this same area would still be
    // confined to it.
    area.clearRange();
    return rows;
}

// Each row of the range that rowsBetween reads, handed over as it is read: a page of rows is held at a time,
// not the whole range.
void eachBetween(WorkArea& area, const data::Tag& tag, const Record& low, const Record& high,
                 const std::function<void(const Record&)>& take, int prefix = -1)
{
    rowsBetween(
        area, tag, low, high,
        [&](const Record& r) {
            // The predicate does the work and then refuses the row, so the vector that rowsBetween
            // returns stays empty. `take` runs while the area is being read and must not move,
            // reorder or range that same area; looking things up in other tables is fine.
            take(r);
            return false;
        },
        prefix);
}

std::optional<Record> codeRow(data::DataSession& session, const data::TableDef& table, const data::Tag& tag,
                              const QString& code)
{
    if (text::trim(code).isEmpty())
        return std::nullopt;
    WorkArea& area = ownArea(session, table);
    area.setOrder(tag);
    if (!area.seek(code, true))
        return std::nullopt;
    return area.current();
}

} // namespace

std::unique_ptr<data::Cursor> hoursList(data::DataSession& session, const HoursSelection& selection)
{
    auto def = std::make_unique<CursorDef>(QStringLiteral("Reg"));
    for (const data::TableDef* t : std::initializer_list<const data::TableDef*> {&f_rgpx, &f_werk, &f_pnpx, &f_uspx})
        for (const auto& f : t->fields())
            def->addField(f);
    auto cursor = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("Reg"));
    const QString chosen = text::trim(selection.worker);

    // The attendance of the period, per worker, day and begin.
    Record first(f_rgpx), last(f_rgpx);
    first.set(f_rgpx.rg_dat, selection.from);
    last.set(f_rgpx.rg_dat, selection.to);
    // Attendance is a registration with neither a project nor a cumulation mark. The date test is
    // repeated on the rows themselves because the day loop below counts up from `from`: a row
    // dated earlier would never be reached and the loop would not end.
    std::vector<Record> rows = rowsBetween(ownArea(session, f_rgpx), f_rgpx.Datum, first, last, [&](const Record& r) {
        const QDate day = r[f_rgpx.rg_dat];
        return text::trim(r[f_rgpx.rg_pj]).isEmpty() && text::trim(r[f_rgpx.rg_cumm]).isEmpty() && day.isValid()
            && day >= selection.from && day <= selection.to && !text::trim(r[f_rgpx.rg_wkn]).isEmpty()
            && (chosen.isEmpty() || text::trim(r[f_rgpx.rg_wkn]) == chosen);
    });
    // Begin times are compared as minutes, not as text. The sort is stable, so rows with the same
    // worker, day and begin keep the order in which they were read.
    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        const QString wa = text::trim(a[f_rgpx.rg_wkn]), wb = text::trim(b[f_rgpx.rg_wkn]);
        if (wa != wb)
            return wa < wb;
        if (a[f_rgpx.rg_dat] != b[f_rgpx.rg_dat])
            return a[f_rgpx.rg_dat] < b[f_rgpx.rg_dat];
        return routines::Uur2Min(a[f_rgpx.rg_bw]) < routines::Uur2Min(b[f_rgpx.rg_bw]);
    });

    size_t i = 0;
    while (i < rows.size()) {
        const QString worker = text::trim(rows[i][f_rgpx.rg_wkn]);
        const std::optional<Record> person = workerOf(session, worker);
        // A worker who left before the period is passed over with all of his rows at once. A code
        // that is not in the personnel table is kept, since nothing says that this worker left.
        if (person && !inServiceFrom(*person, selection.from)) {
            while (i < rows.size() && text::trim(rows[i][f_rgpx.rg_wkn]) == worker)
                ++i;
            continue;
        }
        const QString name = person ? text::trim((*person)[f_pnpx.pn_naam]).left(30) : QString();
        // The days advance in step with the rows of one worker. With a period from the 1st and
        // rows on the 3rd and the 5th, the 1st, 2nd and 4th get a row without times, and the loop
        // ends after the 5th because the next row, if there is one, belongs to another worker.
        for (QDate day = selection.from; i < rows.size() && text::trim(rows[i][f_rgpx.rg_wkn]) == worker;
             day = day.addDays(1)) {
            if (rows[i][f_rgpx.rg_dat] != day) {
                Record empty(cursor->table());
                empty.setValue(QStringLiteral("rg_dat"), Value(day));
                empty.setValue(QStringLiteral("rg_wkn"), Value(worker));
                empty.setValue(QStringLiteral("pn_naam"), Value(name));
                cursor->addRow(std::move(empty));
                continue;
            }
            // Takes all rows of this day before the day advances; a second registration on the
            // same day would otherwise be left behind a date that has already passed.
            while (i < rows.size() && text::trim(rows[i][f_rgpx.rg_wkn]) == worker && rows[i][f_rgpx.rg_dat] == day) {
                Record out(cursor->table());
                out.copyByName(rows[i]);
                if (person)
                    out.copyByName(*person);
                if (auto w = codeRow(session, f_werk, f_werk.wtcod, rows[i][f_rgpx.rg_werk]))
                    out.copyByName(*w);
                if (auto u = codeRow(session, f_uspx, f_uspx.CODE, rows[i][f_rgpx.rg_us]))
                    out.copyByName(*u);
                const routines::WorkTimes t
                    = routines::werkTijden(rows[i][f_rgpx.rg_bw], rows[i][f_rgpx.rg_ew], rows[i][f_rgpx.rg_pauze]);
                // Set after the copies above, so that the durations worked out from begin, end and
                // pause replace the stored ones that came along with the registration.
                out.setValue(QStringLiteral("rg_tottijd"), Value(t.paid));
                out.setValue(QStringLiteral("rg_werktijd"), Value(t.exact));
                cursor->addRow(std::move(out));
                ++i;
            }
        }
    }
    cursor->goTop();
    return cursor;
}

// Collects the days that do have a registration per worker and lists the weekdays that are missing
// from that set. Project registrations and cumulated rows count as well as attendance, because the
// range is read without a filter.
std::unique_ptr<data::Cursor> daysNotWorked(data::DataSession& session, const HoursSelection& selection)
{
    auto def = std::make_unique<CursorDef>(QStringLiteral("Reg"));
    def->add(QStringLiteral("rg_dat"), FieldType::Date);
    def->add(QStringLiteral("rg_wkn"), FieldType::Char, 6);
    def->add(QStringLiteral("pn_naam"), FieldType::Char, 30);
    auto cursor = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("Reg"));
    const QString chosen = text::trim(selection.worker);
    WorkArea& pn = ownArea(session, f_pnpx);
    std::vector<Record> workers = rowsWhere(pn, [&](const Record& r) {
        return (chosen.isEmpty() || text::trim(r[f_pnpx.pn_code]) == chosen) && inServiceFrom(r, selection.from);
    });
    WorkArea& rg = ownArea(session, f_rgpx);
    for (const Record& worker : workers) {
        // The days of the period the worker has hours on, read with the worker's rows of the period at once.
        Record low(f_rgpx), high(f_rgpx);
        low.set(f_rgpx.rg_wkn, worker[f_pnpx.pn_code]);
        low.set(f_rgpx.rg_dat, selection.from);
        high.set(f_rgpx.rg_wkn, worker[f_pnpx.pn_code]);
        high.set(f_rgpx.rg_dat, selection.to);
        QSet<QDate> worked;
        eachBetween(rg, f_rgpx.wkndat, low, high, [&](const Record& r) { worked.insert(r[f_rgpx.rg_dat]); });
        for (QDate day = selection.from; day <= selection.to; day = day.addDays(1)) {
            // Qt numbers the days from Monday 1 to Sunday 7, so this passes over 6 and 7. Holidays
            // are not known here and appear as days not worked.
            if (day.dayOfWeek() >= Qt::Saturday || worked.contains(day))
                continue;
            Record out(cursor->table());
            out.setValue(QStringLiteral("rg_dat"), Value(day));
            out.setValue(QStringLiteral("rg_wkn"), Value(worker[f_pnpx.pn_code]));
            out.setValue(QStringLiteral("pn_naam"), Value(text::trim(worker[f_pnpx.pn_naam]).left(30)));
            cursor->addRow(std::move(out));
        }
    }
    cursor->goTop();
    return cursor;
}

// Gathers registrations and material lines in one cursor with shared columns and lets the cursor's
// tag put them in order. Registrations fill the person and the time; material lines fill quantity,
// unit, article, description and invoice number. A blank project gives a cursor with its columns
// but no rows.
std::unique_ptr<data::Cursor> postCalculation(data::DataSession& session, const QString& project)
{
    auto def = std::make_unique<CursorDef>(QStringLiteral("NAC"));
    const int code = def->add(QStringLiteral("nc_code"), FieldType::Char, 1);
    const int mod = def->add(QStringLiteral("nc_mod"), FieldType::Char, 6);
    def->add(QStringLiteral("nc_modoms"), FieldType::Char, 30);
    const int dat = def->add(QStringLiteral("nc_dat"), FieldType::Date);
    def->add(QStringLiteral("nc_pers"), FieldType::Char, 30);
    def->add(QStringLiteral("nc_kp"), FieldType::Numeric, 12, 2);
    def->add(QStringLiteral("nc_tijd"), FieldType::Numeric, 10, 0);
    def->add(QStringLiteral("nc_aant"), FieldType::Numeric, 10, 2);
    def->add(QStringLiteral("nc_vke"), FieldType::Char, 4);
    const int art = def->add(QStringLiteral("nc_art"), FieldType::Char, 28);
    def->add(QStringLiteral("nc_oms"), FieldType::Char, 42);
    def->add(QStringLiteral("nc_ftnr"), FieldType::Char, 8);
    // Within a module the code comes before the date, and "M" sorts before "R", which puts the
    // material ahead of the hours.
    const int order = def->addTag(QStringLiteral("order"), {{mod}, {code}, {dat}, {art}});
    auto cursor = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("NAC"));
    const QString p = text::trimRight(project);
    if (p.isEmpty())
        return cursor;

    // A project's rows name the same few workers and modules again and again: each is looked up once.
    QHash<QString, std::optional<Record>> workers;
    // A code that was not found is remembered too, as an empty optional, so it is not sought
    // again. The returned reference points into the hash and holds only until the next insertion;
    // the callers use it before they ask for another worker.
    const auto worker = [&](const QString& code) -> const std::optional<Record>& {
        auto it = workers.find(code);
        if (it == workers.end())
            it = workers.insert(code, workerOf(session, code));
        return *it;
    };
    QHash<QString, QString> modules;
    const auto module = [&](const QString& code) -> const QString& {
        auto it = modules.find(code);
        if (it == modules.end())
            it = modules.insert(code, moduleName(session, p, code));
        return *it;
    };

    Record ofProject(f_rgpx);
    ofProject.set(f_rgpx.rg_pj, p);
    eachBetween(ownArea(session, f_rgpx), f_rgpx.project, ofProject, ofProject, [&](const Record& r) {
        Record out(cursor->table());
        const std::optional<Record>& person = worker(r[f_rgpx.rg_wkn]);
        out.setValue(QStringLiteral("nc_code"), Value(QStringLiteral("R")));
        out.setValue(QStringLiteral("nc_mod"), Value(r[f_rgpx.rg_mod]));
        out.setValue(QStringLiteral("nc_modoms"), Value(module(r[f_rgpx.rg_mod])));
        out.setValue(QStringLiteral("nc_dat"), Value(r[f_rgpx.rg_dat]));
        out.setValue(QStringLiteral("nc_pers"),
                     Value(person ? text::trim((*person)[f_pnpx.pn_naam]).left(30) : QString()));
        out.setValue(QStringLiteral("nc_kp"), Value(r[f_rgpx.rg_kpu]));
        // The stored time is text in hours and minutes and goes out as a whole number of minutes,
        // so 01:30 becomes 90.
        out.setValue(QStringLiteral("nc_tijd"), Value(routines::Uur2Min(r[f_rgpx.rg_werktijd]).round(0)));
        cursor->addRow(std::move(out));
    });
    Record material(f_mvpx);
    material.set(f_mvpx.mv_pj, p);
    const auto materialRow = [&](const Record& m) {
        Record out(cursor->table());
        out.setValue(QStringLiteral("nc_code"), Value(QStringLiteral("M")));
        out.setValue(QStringLiteral("nc_mod"), Value(m[f_mvpx.mv_mod]));
        out.setValue(QStringLiteral("nc_modoms"), Value(module(m[f_mvpx.mv_mod])));
        out.setValue(QStringLiteral("nc_dat"), Value(m[f_mvpx.mv_dat]));
        out.setValue(QStringLiteral("nc_kp"), Value(m[f_mvpx.mv_kp]));
        out.setValue(QStringLiteral("nc_aant"), Value(m[f_mvpx.mv_aant]));
        out.setValue(QStringLiteral("nc_vke"), Value(m[f_mvpx.mv_vke]));
        // The group is padded to three characters so that the article code starts at a fixed
        // place: group "A" with article "100" gives "A  100".
        out.setValue(QStringLiteral("nc_art"), Value(text::padRight(m[f_mvpx.mv_grc], 3) + m[f_mvpx.mv_art]));
        out.setValue(QStringLiteral("nc_oms"), Value(m[f_mvpx.mv_oms]));
        out.setValue(QStringLiteral("nc_ftnr"), Value(m[f_mvpx.mv_nrfak]));
        cursor->addRow(std::move(out));
    };
    // The bounds are cut to the width of the project field, because the keys of this order go on
    // with the module. With the blank module left in them, the lines booked on a module would fall
    // outside the range.
    eachBetween(ownArea(session, f_mvpx), f_mvpx.mod, material, material, materialRow, f_mvpx.mv_pj.def().width);
    cursor->setOrder(order);
    cursor->goTop();
    return cursor;
}

} // namespace orv::hours
