/*
 * Works on stored documents and projects: detail numbering, turnover and open amounts from the
 * journal, VAT totals, project closing and planned material. Rows are reached either through
 * queries or through areas obtained from detail::ownArea, with a CallerArea set up first in the
 * functions that use the session's tables. Turnover runs through forEachSale, which hands
 * converted amounts to a callback that sums them. Planned consumption starts in BerVerbr and
 * descends through nested compositions in plan. Closing a project and renumbering rows write
 * inside a transaction.
 */
#include "routines/documents.h"

#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/areaguard.h"
#include "routines/ownarea.h"
#include "routines/report.h"
#include "schema/articles.h"
#include "schema/bookkeeping.h"
#include "schema/customers.h"
#include "schema/projects.h"

#include <map>

namespace orv::routines {

using data::DataSession;
using data::Record;

namespace {

std::unique_ptr<data::Cursor> hipxRows(DataSession& session, const data::Cond& where)
{
    using schema::hipx;
    data::Query q(session.database());
    q.from(hipx);
    q.where(where);
    return q.run(QStringLiteral("_historiek"));
}

// Makes a query column from the table and the field index alone, so a condition can be put
// together before any query exists, as Openstaand_Bedrag does.
template <class T> data::Col hi(const data::Field<T>& f)
{
    return {schema::hipx.name(), &schema::hipx, f.index};
}

// The pe_euro flag of period 1 decides for the whole book year. The answer is kept in `known`, so
// a run over many journal rows looks each year up once.
bool bookYearInEuro(DataSession& session, int year, std::map<int, bool>& known)
{
    using schema::pepx;
    auto it = known.find(year);
    if (it != known.end())
        return it->second;
    Record period(pepx);
    period.set(pepx.pe_bkj, year);
    period.set(pepx.pe_per, 1);
    const QString key = data::keys::keyText(pepx, pepx.code.def(), period);
    const auto row = detail::findRow(detail::ownArea(session, pepx), pepx.code, key);
    // A year without a period row is stored as false too, and its amounts are then treated as
    // francs.
    return known[year] = row && (*row)[pepx.pe_euro];
}

} // namespace

// Gives the next six-digit detail code under `key`, 20 above the highest present: after 000040
// comes "000060", and the first is "000020". Nothing is written, so a second call gives the same
// code until a row has been added. An unknown table throws.
QString newDetail(DataSession& session, const QString& table, const QString& tag, const QString& key)
{
    const data::TableDef* def = session.database().dictionary().find(text::trim(table).toLower());
    if (!def)
        throw Error(ErrorKind::Missing, QStringLiteral("Tabel %1 bestaat niet").arg(table));
    detail::CallerArea caller(session);
    auto& area = detail::ownArea(session, *def);
    area.setOrder(tag);
    // Looks for the place just behind the last detail of the key. When nothing stands there, the
    // row before it is wanted, or the table's last row when the search ran off the end.
    if (!area.seek(key + QStringLiteral("999999"), false)) {
        if (area.eof())
            area.goBottom();
        else
            area.skip(-1);
    }
    int code = 20;
    // With an empty table, or no row before that place, numbering starts at 20.
    if (!area.eof() && !area.bof()) {
        const QString found = area.keyOf(area.order(), area.current());
        // The row found may belong to another key, in which case this key has no details yet.
        if (found.startsWith(key))
            code = found.mid(key.size(), 6).toInt() + 20;
    }
    return QString::number(code).rightJustified(6, QLatin1Char('0'));
}

namespace {

// The sales journal rows of a customer dated from `from` to `to` (of one document kind when given), each
// with its turnover in euro: book years kept in francs are converted at 40.3399 a euro.
void forEachSale(DataSession& session, const QString& customer, const QDate& from, const QDate& to, const QString& kind,
                 const std::function<void(const QDate& date, const QString& kind, const Decimal& amount)>& each)
{
    using schema::hipx;
    detail::CallerArea caller(session);
    data::Query q(session.database());
    q.from(hipx);
    data::Cond where = hi(hipx.hi_cde) == Value("K") && hi(hipx.hi_drk) == Value(text::trim(customer))
        && hi(hipx.hi_dat) >= Value(from) && hi(hipx.hi_dat) <= Value(to) && hi(hipx.hi_typ) == Value("V");
    if (!text::trim(kind).isEmpty())
        where = where && hi(hipx.hi_dok) == Value(text::trim(kind));
    q.where(where);
    // The order of this list fixes the positions 0 to 3 read in the loop; change both together.
    q.select({hi(hipx.hi_dat), hi(hipx.hi_dok), hi(hipx.hi_bkj), hi(hipx.hi_zcf)});
    auto rows = q.run(QStringLiteral("_historiek"));
    std::map<int, bool> euro;
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        const Record& r = rows->current();
        const Decimal amount = r.value(3).number();
        const int bookYear = static_cast<int>(r.value(2).number().toInt());
        // Rounding is done per row, before the callers add up: 4033.99 francs count as 100.00.
        each(r.value(0).date(), text::trim(r.value(1).text()),
             bookYearInEuro(session, bookYear, euro) ? amount : (amount / Decimal::of("40.3399")).round(2));
    }
}

} // namespace

Decimal Omzet_Per_Klant(DataSession& session, const QString& customer, int year, const QString& kind)
{
    // The year is the calendar year of the document date, while the book year serves only to
    // choose the currency.
    Decimal turnover;
    forEachSale(session, customer, QDate(year, 1, 1), QDate(year, 12, 31), kind,
                [&](const QDate&, const QString&, const Decimal& amount) { turnover += amount; });
    return turnover;
}

std::vector<YearSales> salesPerYear(DataSession& session, const QString& customer, int first, int last)
{
    std::vector<YearSales> years;
    // Years without sales get an entry as well, so the result has no gaps and a year's place is
    // its distance from `first`.
    for (int year = first; year <= last; ++year)
        years.push_back({year, {}, {}, {}});
    if (years.empty())
        return years;
    forEachSale(session, customer, QDate(first, 1, 1), QDate(last, 12, 31), {},
                [&](const QDate& date, const QString& kind, const Decimal& amount) {
                    // The index stays in range because the query admits only dates from 1 January
                    // of `first` to 31 December of `last`.
                    YearSales& y = years[static_cast<size_t>(date.year() - first)];
                    y.total += amount;
                    // Documents of another kind count in the total only, so invoices and credits
                    // need not add up to it.
                    if (kind == QLatin1String("F"))
                        y.invoices += amount;
                    else if (kind == QLatin1String("K"))
                        y.credits += amount;
                });
    return years;
}

// Adds up the open journal rows of one party in a book year and, for kind "K", takes off the
// cheques recorded for it. `overdue` may be null; when given, it tells whether the late part
// exceeds those cheques.
Decimal Openstaand_Bedrag(DataSession& session, int bookYear, const QString& kind, const QString& code, bool* overdue,
                          int grace)
{
    using schema::hipx;
    detail::CallerArea caller(session);
    const QString k = text::trim(kind);
    auto rows = hipxRows(session,
                         hi(hipx.hi_bkj) == Value(bookYear) && hi(hipx.hi_cde) == Value(k)
                             && hi(hipx.hi_drk) == Value(text::trim(code)));
    const QDate today = clock::today();
    Decimal total;
    Decimal late;
    for (rows->goTop(); !rows->eof(); rows->skip()) {
        // Rows marked "1" are left out of both the total and the late amount.
        if (text::trim(rows->value(QStringLiteral("hi_aaz")).text()) == QLatin1String("1"))
            continue;
        const Decimal amount = rows->value(QStringLiteral("hi_bbf")).number();
        total += amount;
        QDate due = rows->value(QStringLiteral("hi_vvd")).date();
        if (!due.isValid())
            due = rows->value(QStringLiteral("hi_dat")).date(); // no due date: due at once
        // The grace must be exceeded: with grace 0 a document due today is not late, one due
        // yesterday is.
        const bool pastGrace = due.isValid() && due.daysTo(today) > grace;
        const QString document = text::trim(rows->value(QStringLiteral("hi_dok")).text());
        bool isLate = false;
        // A "K" document counts as late at once, whatever its due date, and an "F" document after
        // the grace. Other documents count only for party kind "K": negative amounts at once,
        // positive ones after the grace.
        if (document == QLatin1String("K"))
            isLate = true;
        else if (document == QLatin1String("F"))
            isLate = pastGrace;
        else if (k == QLatin1String("K"))
            isLate = amount.sign() < 0 || (amount.sign() > 0 && pastGrace);
        if (isLate)
            late += amount;
    }
    Decimal cheques;
    if (k == QLatin1String("K")) {
        using schema::cheque;
        data::Query q(session.database());
        auto c = q.from(cheque);
        q.where(c.col(cheque.ch_klt) == Value(text::trim(code)));
        auto received = q.run(QStringLiteral("_cheques"));
        for (received->goTop(); !received->eof(); received->skip())
            cheques += received->value(QStringLiteral("ch_bedrag")).number();
    }
    // Both sides are rounded to cents, so a smaller difference does not make the party overdue.
    if (overdue)
        *overdue = late.round(2) > cheques.round(2);
    // When the total reduced by MinPercent does not exceed the cheques, the result is 0 and not
    // the difference.
    return MinPercent(total, Decimal(4)) > cheques ? total - cheques : Decimal();
}

bool Levbon_Print_Prijzen(DataSession& session, const QString& customer, bool copyPrices, int copy)
{
    using schema::klpx;
    detail::CallerArea caller(session);
    const auto row = detail::findRow(detail::ownArea(session, klpx), klpx.code, text::trim(customer));
    // An unknown customer gets no prices. Prices are printed for a known one unless kl_vznpr is
    // "G"; then they appear only from the second copy on, and only with `copyPrices`.
    if (!row)
        return false;
    if (text::trim((*row)[klpx.kl_vznpr]) != QLatin1String("G"))
        return true;
    return copyPrices && copy > 1;
}

// Functions 11 to 15 total a part over the document's rows, and 1 to 5 read one row. `row` counts
// from 1 among the rows of this document, not in the whole summary.
Value DocumentTot(const std::vector<VatSummaryRow>& summary, const VatTable& vat, const QString& document, int function,
                  int row, int vatDecimals)
{
    std::vector<const VatSummaryRow*> rows;
    for (const VatSummaryRow& r : summary)
        if (text::trim(r.document) == text::trim(document))
            rows.push_back(&r);
    auto vatOf = [&](const VatSummaryRow& r) {
        const auto rate = vat.rate(r.code);
        // VAT is taken on the amount after deduction and rounded per row, so a total is a sum of
        // rounded values. 100 less 2 at 21% gives 20.58. A code without a rate gives 0.
        return rate ? ((r.amount - r.deduction) * *rate / Decimal(100)).round(vatDecimals) : Decimal();
    };
    auto value = [&](const VatSummaryRow& r, int part) {
        switch (part) {
        case 1:
            return r.amount;
        case 2:
            return r.deduction;
        case 3:
            return r.amount - r.deduction;
        case 4:
            return vatOf(r);
        default:
            return r.amount - r.deduction + vatOf(r);
        }
    };
    if (function >= 11 && function <= 15) {
        Decimal total;
        // The parts are shifted differently in the two groups: 11 is the amount, but for one row
        // the amount is function 2, since 1 is the VAT code. The amount including VAT exists only
        // as total 15.
        for (const VatSummaryRow* r : rows)
            total += value(*r, function - 10);
        return total;
    }
    if (function < 1 || function > 5 || row < 1 || row > static_cast<int>(rows.size()))
        return Decimal();
    const VatSummaryRow& r = *rows[static_cast<size_t>(row - 1)];
    if (function == 1) {
        const VatCode* code = vat.find(r.code);
        // A code that is unknown or has no rate is shown as the code itself.
        return code && code->rate ? code->text : r.code;
    }
    return value(r, function - 1);
}

bool PjAfSluit(DataSession& session, const QString& project, const Ask& ask)
{
    using schema::f_pjhpx;
    using schema::f_pjreg;
    using schema::klpx;
    // The question comes before any table is touched. False is also returned when the project is
    // missing or locked, so it does not always mean the user declined.
    if (!answeredYes(ask, QStringLiteral("Wenst u Zeker dit project af te sluiten ?")))
        return false;
    detail::CallerArea caller(session);
    auto& projects = detail::ownArea(session, f_pjhpx);
    const auto row = detail::findRow(projects, f_pjhpx.code, text::trim(project));
    if (!row)
        return false;
    // The lock and the copy below work on the area's current row, so nothing may move `projects`
    // after the lookup.
    if (!projects.tryLock()) {
        showMessage(QStringLiteral("Project is momenteel in gebruik"));
        return false;
    }
    try {
        Record closed(f_pjreg);
        closed.copyByName(projects.current());
        const auto customer = detail::findRow(detail::ownArea(session, klpx), klpx.code, projects[f_pjhpx.ph_klt]);
        // Stores the customer's address in the closed project; without a customer row these fields
        // keep what copyByName gave them.
        if (customer) {
            closed.set(f_pjreg.ph_klstraat, (*customer)[klpx.kl_str]);
            closed.set(f_pjreg.ph_klpnr, (*customer)[klpx.kl_pnr]);
            closed.set(f_pjreg.ph_klwpl, (*customer)[klpx.kl_wpl]);
        }
        closed.set(f_pjreg.ph_datsluit, clock::today());
        // The closed row is added and the open one removed under one commit, so a project should
        // not end up in both tables or in neither.
        data::Transaction tx(session.database());
        detail::ownArea(session, f_pjreg).appendRecord(closed);
        projects.remove();
        tx.commit();
    } catch (...) {
        // The lock is released on failure too, before the error goes on to the caller.
        projects.unlock();
        throw;
    }
    projects.unlock();
    return true;
}

void PjVerbr(const QString& project, const std::function<void(const QString& form, const QString& argument)>& openForm)
{
    if (openForm)
        openForm(QStringLiteral("verbruik"), project);
}

namespace {

void plan(DataSession& session, const CurrencySettings& settings, const QString& code, const Decimal& quantity,
          const QString& project, detail::Path& path)
{
    using schema::f_sarpx;
    using schema::f_vbrpx;
    // `path` is handed down through the nested calls; a code that cannot be entered ends its
    // branch here.
    const detail::PathStep step(path, code);
    if (!step.entered())
        return;
    // Padding to the full field width keeps code "AB" from also matching the lines of "ABC".
    const auto lines = detail::rowsFrom(detail::ownArea(session, f_sarpx), f_sarpx.code,
                                        text::padRight(text::trimRight(code), f_sarpx.sar_cod.def().width));
    for (const Record& line : lines) {
        // Quantities multiply on the way down: 2 of a composition holding 3 of another, which
        // holds 4 of an article, plan 24. A line with a link is replaced by the lines behind it,
        // and its own price is not used.
        const Decimal amount = line[f_sarpx.sar_aant] * quantity;
        const QString nested = text::trimRight(line[f_sarpx.sar_link]);
        if (!nested.isEmpty()) {
            plan(session, settings, nested, amount, project, path);
            continue;
        }
        QString key = text::trim(line[f_sarpx.sar_trefcode]);
        // Without a reference code the key is the group filled to three characters plus the
        // article, so "A" and "X1" give "A  X1".
        if (key.isEmpty())
            key = text::trimRight(text::padRight(line[f_sarpx.sar_grc], 3) + line[f_sarpx.sar_art]);
        if (key.isEmpty())
            continue;
        const Decimal price = toBase(session, settings, line[f_sarpx.sar_munt], line[f_sarpx.sar_akp]);
        const QString text = line[f_sarpx.sar_omn];
        auto& planned = detail::ownArea(session, f_vbrpx);
        // An article already planned for the project is added to its existing row, so running the
        // same composition again raises the planned quantity again.
        if (detail::findRow(planned, f_vbrpx.Code, text::padRight(project, f_vbrpx.vb_pj.def().width) + key)) {
            const auto lock = planned.lockWaiting();
            detail::writeCurrent(planned, [&] {
                const Decimal before = planned[f_vbrpx.vb_voorzien];
                // A line without a price adds its quantity but leaves the average price alone.
                if (!line[f_sarpx.sar_akp].isZero()) {
                    const Decimal total = amount + before;
                    Decimal average = price;
                    // The average is weighted by quantity: 10 planned at 2.00 and 5 more at 3.50
                    // give 37.5 / 15 = 2.50. A total of 0 or less cannot be divided by sensibly,
                    // so the new price is used instead.
                    if (total > Decimal(0))
                        average = ((price * amount + planned[f_vbrpx.vb_akppj] * before) / total).round(2);
                    planned.set(f_vbrpx.vb_akppj, average.isZero() ? price : average);
                }
                planned.set(f_vbrpx.vb_voorzien, before + amount);
                // A blank description does not wipe the one already stored.
                if (!text::trim(text).isEmpty())
                    planned.set(f_vbrpx.vb_oms, text);
            });
            continue;
        }
        Record r(f_vbrpx);
        r.set(f_vbrpx.vb_pj, project);
        r.set(f_vbrpx.vb_art, key);
        r.set(f_vbrpx.vb_voorzien, amount);
        r.set(f_vbrpx.vb_oms, text);
        r.set(f_vbrpx.vb_akppj, price);
        planned.appendRecord(r);
    }
}

} // namespace

void BerVerbr(DataSession& session, const CurrencySettings& settings, const QString& code, const Decimal& quantity,
              const QString& project)
{
    detail::CallerArea caller(session);
    detail::Path path;
    plan(session, settings, code, quantity, text::trim(project), path);
}

Decimal PNKp(DataSession& session, const QString& person, const QString& hourKind)
{
    using schema::f_pnpx;
    using schema::f_uspx;
    detail::CallerArea caller(session);
    const auto who = detail::findRow(detail::ownArea(session, f_pnpx), f_pnpx.code, text::trim(person));
    const auto kind = detail::findRow(detail::ownArea(session, f_uspx), f_uspx.CODE, text::trim(hourKind));
    // Either row missing gives 0.
    if (!who || !kind)
        return {};
    const QString q = text::trim((*who)[f_pnpx.pn_kwalif]);
    const data::NumField* byQualification[] = {&f_uspx.us_kp2, &f_uspx.us_kp3, &f_uspx.us_kp4, &f_uspx.us_kp5};
    // Qualifications "2" to "5" choose us_kp2 to us_kp5, so "3" takes index 1. Anything else,
    // including an empty one, takes us_kp.
    if (q.size() == 1 && q[0] >= QLatin1Char('2') && q[0] <= QLatin1Char('5'))
        return (*kind)[*byQualification[q[0].digitValue() - 2]];
    return (*kind)[f_uspx.us_kp];
}

void NrRGPX(DataSession& session)
{
    using schema::f_rgpx;
    detail::CallerArea caller(session);
    auto& area = detail::ownArea(session, f_rgpx);
    area.setOrder(f_rgpx.Datum.index);
    // The walk ends before the first write, so changed codes cannot influence which row comes
    // next.
    std::vector<std::pair<qint64, QDate>> rows;
    for (area.goTop(); !area.eof(); area.skip())
        rows.emplace_back(area.recno(), area[f_rgpx.rg_dat]);
    data::Transaction tx(session.database());
    QDate day;
    int code = 0;
    for (const auto& [recno, date] : rows) {
        // Numbering restarts at each new date, which relies on the Datum order keeping equal dates
        // together. Two rows on one day and one on the next get 000020, 000040 and 000020.
        code = date == day ? code + 20 : 20;
        day = date;
        if (area.goTo(recno))
            area.set(f_rgpx.rg_cod, QString::number(code).rightJustified(6, QLatin1Char('0')));
    }
    tx.commit();
}

} // namespace orv::routines
