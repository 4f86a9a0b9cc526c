/*
 * Runs a worker's day at the terminal on the registrations table and holds helpers for totals, row
 * numbers and modules. TerminalDay::open() finds the worker by badge and loads the day through
 * read(); start() and stop() change the table and then call read() again, so buttons and counts
 * are derived from the rows instead of being kept by hand. A row without an end time is open.
 * Areas come from ownArea(), which shares one per table and session, so a routine sets its own
 * order and cannot count on the position after calling another.
 */
#include "hours/registrations.h"

#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "routines/dates.h"
#include "routines/registry.h"
#include "schema/projects.h"

#include <QRegularExpression>

namespace orv::hours {

using data::Record;
using data::WorkArea;
using schema::f_pjhpx;
using schema::f_pjkpx;
using schema::f_pnpx;
using schema::f_rgpx;

namespace {

const QString attendanceKind;

QString zeroPadded(const QString& code, int width)
{
    return text::trim(code).rightJustified(width, QLatin1Char('0'), true);
}

int minutesOf(const QString& time)
{
    return static_cast<int>(routines::Uur2Min(time).toInt());
}

// The worker's rows of the day, in number order of the day's tag.
std::vector<Record> rowsOfDay(WorkArea& rg, const QString& worker, const QDate& day)
{
    // The tag itself builds the key from a sample record, so its format need not be known here.
    // Rows are copied out first, so callers can write to the table while they walk the result.
    Record key(f_rgpx);
    key.set(f_rgpx.rg_wkn, worker);
    key.set(f_rgpx.rg_dat, day);
    const QString k = rg.keyOf(f_rgpx.wkndat, key);
    std::vector<Record> rows;
    rg.setOrder(f_rgpx.wkndat);
    rg.seek(k, true);
    while (!rg.eof() && rg.keyOf(f_rgpx.wkndat, rg.current()) == k) {
        rows.push_back(rg.current());
        rg.skip();
    }
    return rows;
}

// The registration's durations, written with it.
void writeEnd(WorkArea& rg, const QString& end, bool withPause)
{
    // Row buffering keeps end, pause and durations together until commit(). The recomputation
    // needs the new end and pause, so it comes after them; if it throws, the row is reverted and
    // buffering switched off before the error goes on.
    rg.setBuffering(data::Buffering::Row);
    try {
        rg.set(f_rgpx.rg_ew, end);
        if (withPause)
            rg.set(f_rgpx.rg_pauze, QStringLiteral("00:30"));
        recomputeDurations(rg);
        rg.commit();
    } catch (...) {
        rg.revert();
        rg.setBuffering(data::Buffering::None);
        throw;
    }
    rg.setBuffering(data::Buffering::None);
}

} // namespace

WorkArea& ownArea(data::DataSession& session, const data::TableDef& table)
{
    // The prefixed alias keeps position, order and filter apart from areas opened on the same
    // table under other aliases. An area is reused only when it stands on the very same table
    // definition, compared by address.
    const QString alias = QStringLiteral("_h_") + table.name();
    if (auto* a = dynamic_cast<WorkArea*>(session.find(alias)); a && &a->table() == &table) {
        session.select(alias);
        return *a;
    }
    return session.open(table, alias);
}

void recomputeDurations(data::Area& rg)
{
    // The routine gets only the alias, so the area must already stand on the row concerned.
    const Value alias(rg.alias());
    if (!routines::registry().call(QStringLiteral("WerkTijd"), std::span<const Value>(&alias, 1)))
        throw Error(ErrorKind::Missing, QStringLiteral("Geen routine WerkTijd"));
}

QString rowNumber(int n)
{
    return QString::number(n).rightJustified(6, QLatin1Char('0'));
}

int highestRow(data::DataSession& session, const QString& worker, const QDate& day)
{
    // A day without rows gives 0, and a row number that is not numeric counts as 0.
    int highest = 0;
    for (const Record& r : rowsOfDay(ownArea(session, f_rgpx), worker, day))
        highest = std::max(highest, text::trim(r[f_rgpx.rg_cod]).toInt());
    return highest;
}

QString timeOfDay(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

QString normaliseTotal(const QString& total)
{
    // A colon at position 4 and no blanks means the total is in form already. Otherwise 7:30
    // becomes 0007:30 and -7:5 becomes -007:05, the sign taking one of the four places. A text
    // with neither colon nor blank comes back as it is, and parseTotal() refuses it.
    const qsizetype colon = total.indexOf(QLatin1Char(':'));
    if (!((colon >= 0 && colon != 4) || total.contains(QLatin1Char(' '))))
        return total;
    QString hours = text::trim(colon >= 0 ? total.left(colon) : total);
    const QString minutes = colon >= 0 ? text::trim(total.mid(colon + 1)) : QString();
    const bool negative = hours.startsWith(QLatin1Char('-'));
    if (negative)
        hours = QLatin1Char('-') + hours.mid(1).rightJustified(3, QLatin1Char('0'));
    else
        hours = hours.rightJustified(4, QLatin1Char('0'));
    return hours + QLatin1Char(':') + minutes.rightJustified(2, QLatin1Char('0'));
}

// Blank input is accepted as an empty string; nullopt means refused. The size limit matters for
// negative totals: -999:59 has seven characters and passes, -1000:00 has eight and does not.
std::optional<QString> parseTotal(const QString& typed)
{
    if (text::trim(typed).isEmpty())
        return QString();
    const QString total = normaliseTotal(typed);
    static const QRegularExpression duration(QStringLiteral("^-?\\d{1,4}:[0-5]\\d$"));
    if (!duration.match(total).hasMatch() || total.size() > 7)
        return std::nullopt;
    return total;
}

std::vector<Module> modulesOf(data::DataSession& session, const QString& project)
{
    WorkArea& pk = ownArea(session, f_pjkpx);
    pk.setOrder(-1);
    pk.setFilter(data::Filter::predicate(
        [p = text::trimRight(project)](const Record& r) { return text::trimRight(r[f_pjkpx.pk_pj]) == p; }));
    std::vector<Module> modules;
    for (pk.goTop(); !pk.eof(); pk.skip())
        modules.push_back({text::trimRight(pk[f_pjkpx.pk_det]), text::trim(pk[f_pjkpx.pk_vkoms])});
    // The area is shared, so a filter left on it would hide rows from the next routine.
    pk.clearFilter();
    return modules;
}

// --- the worker's day at the terminal ---

TerminalDay::TerminalDay(data::DataSession& session, TerminalSettings settings)
    : session_(session), settings_(std::move(settings))
{ }

// With an unknown badge the object's own fields stay as they were, so a day loaded earlier
// remains.
bool TerminalDay::open(const QString& badge)
{
    WorkArea& pn = ownArea(session_, f_pnpx);
    const QString code = zeroPadded(badge, 6);
    pn.setOrder(f_pnpx.batch);
    if (code.isEmpty() || !pn.seek(code, true))
        return false;
    worker_ = pn[f_pnpx.pn_code];
    badge_ = badge;
    name_ = text::trim(pn[f_pnpx.pn_naam]);
    hourKind_ = pn[f_pnpx.pn_uursoort];
    cost_ = pn[f_pnpx.pn_uurkost];
    read();
    return true;
}

// Besides rebuilding the buttons this can write: a day without an open row that lacks a project
// gets a new row.
void TerminalDay::read()
{
    day_ = clock::today();
    stops_ = {};
    starts_ = {};
    highest_ = 0;
    openCount_ = 0;
    startCount_ = 0;
    bool begun = false;
    WorkArea& pj = ownArea(session_, f_pjhpx);
    WorkArea& rg = ownArea(session_, f_rgpx);
    int filled = 0;
    for (const Record& r : rowsOfDay(rg, worker_, day_)) {
        // Closed rows count too, so that append() does not give out a number the day already has.
        highest_ = std::max(highest_, text::trim(r[f_rgpx.rg_cod]).toInt());
        if (!text::trim(r[f_rgpx.rg_ew]).isEmpty())
            continue;
        const QString project = text::trimRight(r[f_rgpx.rg_pj]);
        if (project.isEmpty()) {
            begun = true;
            continue;
        }
        // Open rows beyond the buttons are still counted but get no button, which also keeps the
        // index filled within bounds.
        if (openCount_ >= stopButtons) {
            ++openCount_;
            continue;
        }
        pj.setOrder(f_pjhpx.code);
        if (!pj.seek(project, true) || text::trim(pj[f_pjhpx.ph_vkoms]).isEmpty())
            continue;
        stops_[static_cast<size_t>(filled++)]
            = {text::trim(pj[f_pjhpx.ph_vkoms]) + QLatin1Char('/') + text::trim(pj[f_pjhpx.ph_kltinit]), project};
        ++openCount_;
    }
    if (!begun) {
        append(rg, attendanceKind, {}, Decimal());
    }
    // Start buttons follow the order of the short names, and a project that has a stop button is
    // passed over.
    pj.setOrder(f_pjhpx.vkoms);
    for (pj.goTop(); !pj.eof() && startCount_ < startButtons; pj.skip()) {
        if (pj[f_pjhpx.ph_stat].toInt() != 2)
            continue;
        const QString project = text::trimRight(pj[f_pjhpx.ph_nr]);
        const QString shortName = text::trim(pj[f_pjhpx.ph_vkoms]);
        if (shortName.isEmpty())
            continue;
        if (std::any_of(stops_.begin(), stops_.end(), [&](const ProjectButton& b) { return b.project == project; }))
            continue;
        starts_[static_cast<size_t>(startCount_++)]
            = {shortName + QLatin1Char('/') + text::trim(pj[f_pjhpx.ph_kltinit]), project};
    }
}

void TerminalDay::append(WorkArea& rg, const QString& project, const QString& module, const Decimal& cost)
{
    // Continues from the highest number that read() found: 000040 is followed by 000060. No end
    // time is set below, which leaves the row open.
    highest_ += 20;
    Record row(f_rgpx);
    row.set(f_rgpx.rg_cod, rowNumber(highest_));
    row.set(f_rgpx.rg_wkn, worker_);
    row.set(f_rgpx.rg_dat, day_);
    row.set(f_rgpx.rg_pj, project);
    row.set(f_rgpx.rg_mod, module);
    row.set(f_rgpx.rg_bw, timeOfDay(clock::now().time()));
    row.set(f_rgpx.rg_us, hourKind_);
    row.set(f_rgpx.rg_kpu, cost);
    row.set(f_rgpx.rg_werk, settings_.workKind);
    rg.appendRecord(row);
}

QString TerminalDay::tooManyMessage() const
{
    return QStringLiteral("Er mogen maximaal %1 project(en) openstaan !!").arg(settings_.maxOpen);
}

void TerminalDay::close(WorkArea& rg, const QString& end)
{
    const int from = minutesOf(rg[f_rgpx.rg_bw]);
    const int to = minutesOf(end);
    // The half-hour pause is written only for work begun before 12:00 (720 minutes) and ended
    // after 12:30 (750). From 08:00 to 16:30, 480 and 990, has it; a start at 12:00 or an end at
    // 12:30 does not.
    writeEnd(rg, end, from < 720 && to > 750);
}

bool TerminalDay::stop(const QString& project)
{
    WorkArea& rg = ownArea(session_, f_rgpx);
    Record key(f_rgpx);
    key.set(f_rgpx.rg_dat, day_);
    key.set(f_rgpx.rg_pj, project);
    key.set(f_rgpx.rg_wkn, worker_);
    rg.setOrder(f_rgpx.datpj);
    bool written = false;
    if (rg.seek(rg.keyOf(f_rgpx.datpj, key), true)) {
        const QString now = timeOfDay(clock::now().time());
        // A registration of at most one minute is removed instead of closed: 08:00 to 08:01
        // disappears, 08:00 to 08:02 stays.
        if (minutesOf(now) - minutesOf(rg[f_rgpx.rg_bw]) > 1)
            close(rg, now);
        else
            rg.remove();
        written = true;
    }
    read();
    return written;
}

bool TerminalDay::start(const QString& project, const QString& module)
{
    const bool allowed = canStart();
    if (allowed)
        append(ownArea(session_, f_rgpx), project, module, cost_);
    // A refused start is followed by read() as well, so the buttons are refreshed in both cases.
    read();
    return allowed;
}

void TerminalDay::endOfDay()
{
    WorkArea& rg = ownArea(session_, f_rgpx);
    // One time is taken for the whole loop, so all rows closed here end at the same minute.
    const QString now = timeOfDay(clock::now().time());
    for (const Record& r : rowsOfDay(rg, worker_, day_)) {
        // The list holds copies, so goTo() puts the area on the real row before close() writes it.
        // Short rows are closed too, not removed as in stop(). Calling read() after this loop
        // would append a new row, since no open one is left.
        if (!text::trim(r[f_rgpx.rg_ew]).isEmpty() || !rg.goTo(r.recno()))
            continue;
        close(rg, now);
    }
}

} // namespace orv::hours
