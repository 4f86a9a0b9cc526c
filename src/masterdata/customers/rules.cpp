/*
 * Holds the checks and mass changes around a customer record: what forbids deleting it, which rows
 * go or are copied with it, whether its VAT number is already in use, its turnover per year, and
 * the move of documents from former to present numbers. Reads go through private work areas. The
 * functions that change rows first collect record numbers with rowsWith() and write afterwards, so
 * their own writes cannot affect the search. Only renumber() opens a transaction itself.
 */
#include "masterdata/customers/rules.h"

#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/data/storage.h"
#include "platform/data/workarea.h"
#include "routines/documents.h"
#include "routines/scoped.h"
#include "schema/bookkeeping.h"
#include "schema/customers.h"
#include "schema/projects.h"
#include "schema/sales.h"

#include <map>

namespace orv::masterdata::customers {

namespace {

// The rows whose text field holds exactly the value (as stored: without trailing blanks).
data::Filter fieldIs(const data::TableDef& table, int field, const QString& value)
{
    // The same condition is given twice, as SQL with a parameter and as a test on a record in
    // memory; a change to one must be made in the other. The test captures field and value by
    // copy, because the filter outlives this call.
    const QString v = text::trimRight(value);
    data::Filter f;
    f.text = table.field(field).name + QStringLiteral(" = ") + v;
    f.sql = data::storage::quoteIdentifier(table.field(field).name) + QStringLiteral(" = ?");
    f.params = {data::SqlValue(v)};
    f.full = [field, v](const data::Record& r) { return text::trimRight(r.value(field).text()) == v; };
    return f;
}

// The record numbers of the rows of the table whose field holds the value, in record order.
std::vector<qint64> rowsWith(data::DataSession& s, const data::TableDef& table, int field, const QString& value)
{
    // The complete list is built before the caller writes. copyDependents() inserts into the very
    // table searched here, and a walk still under way could meet the new rows.
    std::vector<qint64> out;
    routines::PrivateArea a(s, table);
    a->setFilter(fieldIs(table, field, value));
    for (a->goTop(); !a->eof(); a->skip())
        out.push_back(a->recno());
    return out;
}

bool holds(data::DataSession& s, const data::TableDef& table, const data::Tag& tag, const data::Record& key)
{
    routines::PrivateArea a(s, table);
    a->setOrder(tag);
    return a->seek(a->keyOf(tag, key), true);
}

bool holdsCustomer(data::DataSession& s, const data::TableDef& table, const data::Tag& tag,
                   const data::TextField& field, const QString& code)
{
    // Only the customer field is filled in; keyOf() takes from this record what the tag needs.
    data::Record key(table);
    key.set(field, code);
    return holds(s, table, tag, key);
}

bool postings(data::DataSession& s, int year, const QString& code)
{
    data::Record key(schema::hipx);
    key.set(schema::hipx.hi_bkj, Decimal(year));
    key.set(schema::hipx.hi_cde, QStringLiteral("K"));
    key.set(schema::hipx.hi_drk, code);
    return holds(s, schema::hipx, schema::hipx.HI_I2, key);
}

} // namespace

// Gives the first reason found, or an empty text when nothing stands in the way. Invoices, orders
// and delivery notes are looked for regardless of year, postings only in the given book year and
// the five before it.
QString deleteRefusal(data::DataSession& s, const QString& code, const QString& bookYear)
{
    using namespace schema;
    if (holdsCustomer(s, f_hfpx, f_hfpx.klcod, f_hfpx.hf_klt, code))
        return QStringLiteral("Deze klanten heeft nog facturen");
    if (holdsCustomer(s, f_hopx, f_hopx.klcod, f_hopx.ho_klt, code))
        return QStringLiteral("Deze klant heeft nog orders");
    if (holdsCustomer(s, f_hlpx, f_hlpx.KLCOD, f_hlpx.hl_klt, code))
        return QStringLiteral("Deze klant heeft nog zendnotas");
    // Without a current book year no posting carries the years sought.
    bool ok = false;
    // For "2024" the years asked are 2024 here and 2023 down to 2019 in the loop below, which has
    // a message of its own. Blank or non-numeric text makes ok false.
    const int year = text::trim(bookYear).toInt(&ok);
    if (!ok)
        return {};
    if (postings(s, year, code))
        return QStringLiteral("Deze klant heeft afgelopen jaar nog boekingen verricht!");
    for (int back = 1; back <= 5; ++back)
        if (postings(s, year - back, code))
            return QStringLiteral("Deze klant heeft de afgelopen 5 jaar nog boekingen verricht!");
    return {};
}

// Marks as deleted the customer's rows in four tables. Invoices, orders and delivery notes are not
// among them: deleteRefusal() answers with a refusal while such documents exist.
void deleteDependents(data::DataSession& s, const QString& code)
{
    using namespace schema;
    const std::pair<const data::TableDef*, int> owned[] = {
        {&f_fhpx, f_fhpx.fh_klt.index},
        {&f_kapx, f_kapx.ka_ref.index},
        {&f_kppx, f_kppx.kp_ref.index},
        {&f_oprpx, f_oprpx.op_klt.index},
    };
    for (const auto& [table, field] : owned)
        for (const qint64 recno : rowsWith(s, *table, field, code))
            s.database().setDeleted(*table, recno, true);
}

void copyDependents(data::DataSession& s, const QString& from, const QString& to)
{
    using namespace schema;
    const std::pair<const data::TableDef*, int> owned[] = {
        {&f_kapx, f_kapx.ka_ref.index},
        {&f_kppx, f_kppx.kp_ref.index},
    };
    // Only two of the four tables that deleteDependents() clears are copied; the rows of f_fhpx
    // and f_oprpx stay with the old customer alone.
    for (const auto& [table, field] : owned) {
        for (const qint64 recno : rowsWith(s, *table, field, from)) {
            const auto row = s.database().readRow(*table, recno);
            if (!row)
                continue;
            data::Record copy(*table);
            for (int i = 0; i < table->fieldCount(); ++i)
                copy.setValue(i, row->value(i));
            // Must follow the loop, which has just copied the old customer's code into this field.
            copy.setValue(field, Value(to));
            s.database().insertRow(*table, copy);
        }
    }
}

routines::CustomerChecks customerChecks(data::DataSession& s)
{
    routines::CustomerChecks c;
    // The check keeps a reference to the session, so the session has to outlive the returned
    // object.
    c.sameVatNumber = [&s](const QString& number, const QString& exceptCode) -> std::optional<routines::CustomerRef> {
        using schema::klpx;
        // Dots do not count: "0123.456.789" and "0123456789" are the same number. An empty number
        // is answered at once, since it would otherwise match every customer without one.
        const QString wanted = text::trim(number).remove(QLatin1Char('.'));
        if (wanted.isEmpty())
            return std::nullopt;
        routines::PrivateArea a(s, klpx);
        data::Filter f;
        f.text = QStringLiteral("kl_nbtw zonder punten = ") + wanted;
        f.sql = QStringLiteral("replace(%1, '.', '') = ? AND %2 <> ?")
                    .arg(data::storage::quoteIdentifier(klpx.kl_nbtw.def().name),
                         data::storage::quoteIdentifier(klpx.kl_cod.def().name));
        f.params = {data::SqlValue(wanted), data::SqlValue(text::trimRight(exceptCode))};
        const QString except = text::trim(exceptCode);
        // The customer under exceptCode is left out, so that a record is not reported as a
        // duplicate of itself.
        f.full = [wanted, except](const data::Record& r) {
            return text::trim(r[klpx.kl_nbtw]).remove(QLatin1Char('.')) == wanted
                && text::trim(r[klpx.kl_cod]) != except;
        };
        a->setFilter(f);
        a->goTop();
        if (a->eof())
            return std::nullopt;
        return routines::CustomerRef {text::trim(a->current()[klpx.kl_cod]), text::trim(a->current()[klpx.kl_nam])};
    };
    return c;
}

Decimal creditShare(const Decimal& invoices, const Decimal& credits)
{
    // Credits come in as a negative amount, so the sign is turned: invoices 2000 and credits -150
    // give 150 / 2000 * 100 = 7.5. The test for no credits comes first, so a year without any
    // sales gives 0 and not 100. Credits without invoices count as 100, which also avoids a
    // division by zero.
    const Decimal c = -credits;
    if (c.isZero())
        return Decimal(0);
    if (invoices.isZero())
        return Decimal(100);
    return (c / invoices * Decimal(100)).round(2);
}

std::vector<YearTurnover> turnover(data::DataSession& s, const QString& code, const QDate& today)
{
    // Five calendar years including the current one: in 2024 these are 2020 to 2024. The loop
    // below walks the result backwards, so the last year returned comes first.
    const std::vector<routines::YearSales> years = routines::salesPerYear(s, code, today.year() - 4, today.year());
    std::vector<YearTurnover> out;
    for (auto y = years.rbegin(); y != years.rend(); ++y)
        out.push_back({y->year, y->total, y->invoices, y->credits, creditShare(y->invoices, y->credits)});
    return out;
}

int renumber(data::DataSession& s, const std::function<void(int done, int count)>& step)
{
    using namespace schema;
    struct Target {
        QString code;
        QString name;
    };
    // The customers with a former number, in table order; the first one of a former number takes it.
    std::vector<std::pair<QString, Target>> moves;
    std::map<QString, size_t> byFormer;
    {
        routines::PrivateArea k(s, klpx);
        k->setOrder(-1);
        for (k->goTop(); !k->eof(); k->skip()) {
            // Only trailing blanks are removed, because rowsWith() compares with the value as
            // stored; the full trim on the next line just decides whether the field is empty.
            const QString former = text::trimRight(k->current()[klpx.kl_oudnr]);
            if (text::trim(former).isEmpty())
                continue;
            moves.push_back({former, {text::trimRight(k->current()[klpx.kl_cod]), k->current()[klpx.kl_nam]}});
            // emplace() leaves an existing entry alone, which is how the first customer with a
            // former number keeps it.
            byFormer.emplace(former, moves.size() - 1);
        }
    }
    const int count = static_cast<int>(moves.size());
    // Returns before step is ever called, so a progress display never gets a count of zero.
    if (count == 0)
        return 0;

    struct Doc {
        const data::TableDef* table;
        int code;
        int name; // -1: the table keeps no name
    };
    const Doc docs[] = {
        {&f_pjhpx, f_pjhpx.ph_klt.index, f_pjhpx.ph_klnam.index}, {&f_fhpx, f_fhpx.fh_klt.index, -1},
        {&f_hopx, f_hopx.ho_klt.index, f_hopx.ho_naam.index},     {&f_hlpx, f_hlpx.hl_klt.index, f_hlpx.hl_naam.index},
        {&f_hfpx, f_hfpx.hf_klt.index, f_hfpx.hf_naam.index},
    };
    // Every row is decided once, by the number it carries now, before anything is written: a chain or a
    // swap of numbers never moves a document twice.
    struct Change {
        const Doc* doc;
        qint64 recno;
        const Target* to;
    };
    // If one customer went from 100 to 200 and another from 200 to 300, a document under 100 ends
    // at 200 and one under 200 at 300. Searching and writing in turn could carry the first one on
    // to 300.
    std::vector<std::vector<Change>> perCustomer(moves.size());
    for (const Doc& d : docs)
        for (size_t m = 0; m < moves.size(); ++m) {
            if (byFormer.at(moves[m].first) != m)
                continue; // a later customer with the same former number finds nothing left
            // Each change points into docs and moves, so neither may grow or be reordered from
            // here on.
            for (const qint64 recno : rowsWith(s, *d.table, d.code, moves[m].first))
                perCustomer[m].push_back({&d, recno, &moves[m].second});
        }

    data::Transaction tx(s.database());
    std::map<const data::TableDef*, data::WorkArea*> areas;
    std::vector<std::unique_ptr<routines::PrivateArea>> opened;
    // Opens one work area per table, at its first change, and reuses it. opened owns the areas and
    // areas only points to them; through unique_ptr they keep their address while the vector
    // grows. Buffering is off, so the setValue() calls below need no separate update.
    auto areaOf = [&](const data::TableDef& t) -> data::WorkArea& {
        auto it = areas.find(&t);
        if (it != areas.end())
            return *it->second;
        opened.push_back(std::make_unique<routines::PrivateArea>(s, t));
        data::WorkArea& a = opened.back()->area();
        a.setBuffering(data::Buffering::None);
        areas.emplace(&t, &a);
        return a;
    };
    for (size_t m = 0; m < perCustomer.size(); ++m) {
        for (const Change& c : perCustomer[m]) {
            data::WorkArea& a = areaOf(*c.doc->table);
            // A row that can no longer be reached is passed over, and the run goes on.
            if (!a.goTo(c.recno))
                continue;
            a.setValue(c.doc->code, Value(c.to->code));
            if (c.doc->name >= 0)
                a.setValue(c.doc->name, Value(c.to->name));
        }
        // Also called for a customer without documents to move, so the last call is always (count,
        // count). It runs inside the transaction, before the commit.
        if (step)
            step(static_cast<int>(m) + 1, count);
    }
    tx.commit();
    // The number of customers with a former number, not of documents moved.
    return count;
}

} // namespace orv::masterdata::customers
