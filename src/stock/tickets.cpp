/*
 * Computes what a ticket costs and gives back, and builds the rows for the ticket print and the
 * cash report. lineAmount is the one place where a line is priced: ticketTotals sums it, and
 * ticketPrintRows prints it per line. closeTicket joins ticketTotals and ticketChange and writes
 * their figures into the header record it is given, without storing that record. Both row builders
 * run one joined query and copy its result into a new cursor, which the caller owns and receives
 * standing on its first row.
 */
#include "stock/tickets.h"

#include "masterdata/articles/prices.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/prices.h"
#include "routines/records.h"
#include "schema/codes.h"
#include "schema/counter.h"
#include "schema/customers.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <map>

namespace orv::stock {

using data::Query;
using data::Record;
using namespace orv::schema;

// Built on the first call and shared by all later ones, so callers may keep the reference.
const documents::LineFields& ticketLines()
{
    static const documents::LineFields fields {.table = &f_kdpx,
                                               .number = f_kdpx.kd_nr,
                                               .code = f_kdpx.kd_det,
                                               .group = f_kdpx.kd_grc,
                                               .article = f_kdpx.kd_art,
                                               .description = f_kdpx.kd_oms,
                                               .quantity = f_kdpx.kd_aant,
                                               .salePrice = f_kdpx.kd_vkp,
                                               .discount = f_kdpx.kd_kort,
                                               .vat = f_kdpx.kd_btw,
                                               .unit = f_kdpx.kd_vke};
    return fields;
}

QString registerName(const QString& workstation)
{
    // The part before "#" is trimmed first and cut afterwards, so blanks in front do not use up
    // the width: " KAS1 #x" gives "KAS1".
    return text::trim(workstation.section(QLatin1Char('#'), 0, 0)).left(f_khpx.field(f_khpx.kh_pc.index).width);
}

QString thisRegister()
{
    return registerName(session::app().workstation);
}

TicketTerms ticketTerms()
{
    // Gathers settings and date once, so that the functions below work from the same terms and do
    // not read the clock themselves.
    TicketTerms t;
    t.currency = masterdata::currencySettings();
    t.decimals = static_cast<int>(session::msys()[session::ms.ms_prtdechoofd].toInt());
    t.today = clock::today();
    return t;
}

Decimal lineAmount(const Record& line)
{
    // The amount is not rounded here; ticketTotals rounds the sum. A quantity of 0 with a price of
    // 10 and a discount of 10 percent gives 1 x 9 = 9.
    return routines::ZeroIsOne(line[f_kdpx.kd_aant]) * routines::MinPercent(line[f_kdpx.kd_vkp], line[f_kdpx.kd_kort]);
}

namespace {

Decimal convert(data::DataSession& session, const TicketTerms& terms, const QString& currency, const Decimal& amount,
                bool toBase)
{
    // toBase true converts from the given currency into the standard one, false the other way. A
    // conversion that yields no value counts as 0.
    return routines::PrMunt(session, terms.currency, terms.today, currency, amount, toBase).value_or(Decimal());
}

} // namespace

TicketTotals ticketTotals(data::DataSession& session, const TicketTerms& terms, const std::vector<Record>& lines,
                          const QString& currency)
{
    Decimal sum;
    for (const Record& l : lines)
        sum += lineAmount(l);
    TicketTotals t;
    // Rounded once, over the sum: at two decimals three lines of 1.004 give 3.012 and so 3.01,
    // where rounding each line would give 3.00. The converted total starts from this rounded
    // figure.
    t.total = sum.round(terms.decimals);
    t.inCurrency = convert(session, terms, currency, t.total, false);
    return t;
}

std::optional<Decimal> ticketChange(data::DataSession& session, const TicketTerms& terms, const QString& currency,
                                    const Decimal& received, const Decimal& total)
{
    if (received.isZero())
        return std::nullopt;
    // What was received is brought into the standard currency first, because the total is in it.
    // When 20 converted stands against a total of 17.35 the change is 2.65; with 10 it is -7.35,
    // the amount still short.
    return (convert(session, terms, currency, received, true) - total).round(terms.decimals);
}

void closeTicket(data::DataSession& session, const TicketTerms& terms, Record& header, const std::vector<Record>& lines)
{
    const QString currency = text::trim(header[f_khpx.kh_munt]);
    const TicketTotals totals = ticketTotals(session, terms, lines, currency);
    header.set(f_khpx.kh_totbef, totals.total);
    header.set(f_khpx.kh_totvv, totals.inCurrency);
    // Without an amount received there is no change to write, and kh_terug keeps the value it had.
    if (const auto change = ticketChange(session, terms, currency, header[f_khpx.kh_ontvangen], totals.total))
        header.set(f_khpx.kh_terug, *change);
}

namespace {

Query::TableRef ref(const data::TableDef& t)
{
    // Names a table inside its own join condition, where the reference that leftJoin returns does
    // not exist yet.
    return Query::TableRef(&t, t.name());
}

// Every column of the staff member but the password.
std::vector<data::Col> staffColumns(const Query::TableRef& u)
{
    std::vector<data::Col> cols;
    for (const data::Col& c : u.all())
        if (c.field != users.us_paswoord.index)
            cols.push_back(c);
    return cols;
}

// A cursor of the same columns as `like`, empty, to be filled in the report's order.
std::unique_ptr<data::Cursor> emptyLike(const data::Cursor& like, const QString& name)
{
    return std::make_unique<data::Cursor>(data::CursorDef::like(like.table(), name, false), name);
}

Record copyRow(const data::TableDef& def, const Record& from)
{
    // Copies by position, so both definitions must have the same columns in the same order, as
    // emptyLike provides.
    Record r(def);
    for (int i = 0; i < def.fieldCount(); ++i)
        r.load(i, from.value(i));
    return r;
}

} // namespace

std::unique_ptr<data::Cursor> ticketPrintRows(data::Database& db, const QString& number, const QString& cursorName)
{
    Query q(db);
    auto h = q.from(f_khpx);
    // A left join, so that a ticket without lines still gives its header row.
    auto l = q.leftJoin(f_kdpx, ref(f_kdpx).col(f_kdpx.kd_nr) == h.col(f_khpx.kh_nr));
    auto m = q.leftJoin(mntpx, ref(mntpx).col(mntpx.mt_cod) == h.col(f_khpx.kh_munt));
    q.select(h.all()).select(l.all()).select(m.all());
    q.where(h.col(f_khpx.kh_nr) == Value(text::trim(number))).orderBy(l.col(f_kdpx.kd_det));
    const auto rows = q.run(QStringLiteral("_kas_ticket"));

    // Each line with its amount as the total counts it.
    auto def = data::CursorDef::like(rows->table(), cursorName, false);
    // Added behind the copied columns, so the positions of the query's columns stay valid for the
    // copy loop below.
    const int amount = def->add(QStringLiteral("bedrag"), data::FieldType::Numeric, 16, 5);
    auto out = std::make_unique<data::Cursor>(std::move(def), cursorName);
    const data::TableDef& d = out->table();
    for (const Record& row : rows->rows()) {
        Record r(d);
        for (int i = 0; i < rows->table().fieldCount(); ++i)
            r.load(i, row.value(i));
        // lineAmount reads ticket line fields, so the joined row is first brought back into a line
        // record by column name.
        Record line(f_kdpx);
        line.copyByName(row);
        // An empty line code means that the join found no line. Without this test the quantity of
        // 0 would count as 1 for a line that does not exist; `bedrag` stays blank instead.
        if (!text::trim(line[f_kdpx.kd_det]).isEmpty())
            r.load(amount, Value(lineAmount(line)));
        out->addRow(r);
    }
    out->goTop();
    return out;
}

std::unique_ptr<data::Cursor> cashReportRows(data::Database& db, const QDate& from, const QDate& to,
                                             const QString& onlyRegister, const QString& cursorName)
{
    Query q(db);
    auto h = q.from(f_khpx);
    auto k = q.leftJoin(klpx, ref(klpx).col(klpx.kl_cod) == h.col(f_khpx.kh_klant));
    auto u = q.leftJoin(users, ref(users).col(users.us_init) == h.col(f_khpx.kh_pers));
    auto m = q.leftJoin(mntpx, ref(mntpx).col(mntpx.mt_cod) == h.col(f_khpx.kh_munt));
    q.select(h.all()).select(k.all()).select(staffColumns(u)).select(m.all());
    // Both dates are included.
    q.where(h.col(f_khpx.kh_dat) >= Value(from)).where(h.col(f_khpx.kh_dat) <= Value(to));
    if (!text::trim(onlyRegister).isEmpty())
        q.where(h.col(f_khpx.kh_pc) == Value(text::trim(onlyRegister)));
    // The date must come first in the order: the loop below closes a day as soon as the date
    // changes, so a date that came back later would get a second set of totals.
    q.orderBy(h.col(f_khpx.kh_dat)).orderBy(h.col(f_khpx.kh_nr));
    const auto tickets = q.run(QStringLiteral("_kas_tickets"));

    auto out = emptyLike(*tickets, cursorName);
    const data::TableDef& def = out->table();
    const int nr = def.fieldIndex(f_khpx.kh_nr.name());
    const int date = def.fieldIndex(f_khpx.kh_dat.name());
    const int currency = def.fieldIndex(f_khpx.kh_munt.name());
    const int payment = def.fieldIndex(f_khpx.kh_betaling.name());
    // The order here is also that of DayTotal::sums; the two are matched by index.
    const int sums[] = {def.fieldIndex(f_khpx.kh_totvv.name()), def.fieldIndex(f_khpx.kh_terug.name()),
                        def.fieldIndex(f_khpx.kh_ontvangen.name())};
    std::vector<int> currencyFields;
    for (int i = 0; i < mntpx.fieldCount(); ++i)
        currencyFields.push_back(def.fieldIndex(mntpx.field(i).name));

    struct DayTotal {
        Record row;
        Decimal sums[3];
    };
    // Keyed by currency and payment kind. The map is sorted, so a day's total rows come by
    // currency and then by payment kind.
    std::map<std::pair<QString, int>, DayTotal> day;
    // Starts as a null date, so the first dated ticket closes an empty day, which adds no rows.
    QDate current;
    auto closeDay = [&] {
        for (auto& [key, total] : day) {
            for (int s = 0; s < 3; ++s)
                total.row.setValue(sums[s], Value(total.sums[s]));
            out->addRow(total.row);
        }
        day.clear();
    };
    for (const Record& t : tickets->rows()) {
        if (t.deleted())
            continue;
        const QDate d = t.value(date).date();
        if (d != current) {
            closeDay();
            current = d;
        }
        out->addRow(copyRow(def, t));
        // The currency is trimmed so that the same code with and without trailing blanks falls
        // under one total.
        const std::pair key {text::trim(t.value(currency).text()), static_cast<int>(t.value(payment).number().toInt())};
        auto [it, made] = day.try_emplace(key);
        // Only the first ticket of a combination fills the descriptive fields of its total row.
        // Customer and staff fields stay blank, as the total covers several tickets.
        if (made) {
            it->second.row = Record(def);
            it->second.row.setValue(nr, Value(QStringLiteral("TOTAAL")));
            it->second.row.setValue(date, Value(d));
            it->second.row.setValue(currency, t.value(currency));
            it->second.row.setValue(payment, t.value(payment));
            // The currency's own columns are copied too, so a total row can be shown with them
            // like a ticket row; an index below 0 marks a column that was not found.
            for (int f : currencyFields)
                if (f >= 0)
                    it->second.row.setValue(f, t.value(f));
        }
        // Two tickets of one day, currency and payment kind with 20 and 10 received give one row
        // with 30.
        for (int s = 0; s < 3; ++s)
            it->second.sums[s] += t.value(sums[s]).number();
    }
    // No change of date follows the last day, so without this call its totals would be missing.
    closeDay();
    out->goTop();
    return out;
}

} // namespace orv::stock
