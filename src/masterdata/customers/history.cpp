/*
 * Reads invoiced lines from the invoice history into an in-memory cursor and adds them up. One
 * salesHistory builds the cursor and lets the other fill it, so a cursor can be filled again later
 * without changing its fields. Each line gets its discounted amount while it is copied, and
 * salesHistoryTotal works from that amount, so it needs a cursor with these fields.
 */
#include "masterdata/customers/history.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "routines/prices.h"
#include "schema/sales.h"

namespace orv::masterdata::customers {

using schema::f_fhpx;

std::unique_ptr<data::Cursor> salesHistory(data::Database& db, const QString& customer, const QString& invoice,
                                           const QString& filter, int limit)
{
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("SqlVerkoop_klanten"));
    // Widths come from the schema, so the texts fit as they do in the table itself.
    for (const auto* f : {&f_fhpx.fh_dok, &f_fhpx.fh_nrf, &f_fhpx.fh_art, &f_fhpx.fh_ehc})
        def->add(f->def().name, data::FieldType::Char, f->def().width);
    def->add(QStringLiteral("fh_dat"), data::FieldType::Date);
    def->add(QStringLiteral("fh_oms"), data::FieldType::Char, f_fhpx.fh_oms.def().width);
    def->add(QStringLiteral("fh_aan"), data::FieldType::Numeric, 12, 3);
    def->add(QStringLiteral("fh_lijntot"), data::FieldType::Numeric, 14, 4);
    auto out = std::make_unique<data::Cursor>(std::move(def), QStringLiteral("SqlVerkoop_klanten"));
    salesHistory(*out, db, customer, invoice, filter, limit);
    return out;
}

// The cursor must have the fields defined above, since they are looked up by name. Its old rows go
// only after the query has run.
void salesHistory(data::Cursor& into, data::Database& db, const QString& customer, const QString& invoice,
                  const QString& filter, int limit)
{
    data::Query q(db);
    auto h = q.from(f_fhpx);
    const QString chosen = text::trim(invoice);
    // A chosen invoice replaces the customer condition instead of narrowing it: "F123" looks for
    // document "F" and number "123", whatever customer was passed.
    if (chosen.isEmpty()) {
        q.where(h.col(f_fhpx.fh_klt) == Value(text::trim(customer)));
    } else {
        q.where(h.col(f_fhpx.fh_dok) == Value(chosen.left(1)));
        q.where(h.col(f_fhpx.fh_nrf) == Value(text::trim(chosen.mid(1))));
    }
    const QString typed = text::upper(text::trim(filter));
    if (!typed.isEmpty()) {
        // The added stars make the text match anywhere: "bolt" becomes "*BOLT*". Both columns are
        // put in capitals too, so case makes no difference.
        const Value pattern(QLatin1Char('*') + typed + QLatin1Char('*'));
        q.where(data::matches(h.col(f_fhpx.fh_oms).upperCased(), pattern)
                || data::matches(h.col(f_fhpx.fh_art).upperCased(), pattern));
    }
    q.select({h.col(f_fhpx.fh_dok), h.col(f_fhpx.fh_nrf), h.col(f_fhpx.fh_dat), h.col(f_fhpx.fh_art),
              h.col(f_fhpx.fh_oms), h.col(f_fhpx.fh_aan), h.col(f_fhpx.fh_ehc), h.col(f_fhpx.fh_bedbf),
              h.col(f_fhpx.fh_kor)});
    // Descending by date, so that the limit keeps the newest lines and drops the oldest.
    q.orderBy(h.col(f_fhpx.fh_dat), false);
    q.limit(limit);
    std::unique_ptr<data::Cursor> found = q.run(QStringLiteral("fhpx_history"));

    // The same fields by position in both: the query's columns and the lines' fields.
    const data::TableDef& from = found->table();
    const data::TableDef& to = into.table();
    std::vector<std::pair<int, int>> copied;
    for (const char* name : {"fh_dok", "fh_nrf", "fh_art", "fh_ehc", "fh_dat", "fh_oms", "fh_aan"})
        copied.emplace_back(from.fieldIndex(QString::fromLatin1(name)), to.fieldIndex(QString::fromLatin1(name)));
    const int amountAt = from.fieldIndex(QStringLiteral("fh_bedbf"));
    const int discountAt = from.fieldIndex(QStringLiteral("fh_kor"));
    const int totalAt = to.fieldIndex(QStringLiteral("fh_lijntot"));
    into.clear();
    // One record serves all the rows. That works because each pass overwrites all its fields: the
    // seven copied ones and the total.
    data::Record line(to);
    for (found->goTop(); !found->eof(); found->skip()) {
        const data::Record& r = found->current();
        for (const auto& [a, b] : copied)
            line.load(b, to.field(b).normalise(r.value(a)));
        const Decimal amount = r.value(amountAt).number();
        const Decimal discount = r.value(discountAt).number();
        // The discount is a percentage: an amount of 200 with a discount of 10 gives 200 - 200 *
        // 10 / 100 = 180.
        line.load(totalAt, to.field(totalAt).normalise(Value((amount - amount * discount / 100).round(4))));
        into.addRow(line);
    }
    into.goTop();
}

Decimal salesHistoryTotal(data::Cursor& lines, bool perUnit)
{
    routines::PriceSettings settings;
    settings.aant = perUnit;
    Decimal total;
    // The loop moves the caller's cursor to its end, so its state is held for the length of the
    // call.
    data::SavedState keep(lines);
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        const data::Record& r = lines.current();
        // With perUnit, a price of 50 per "100" counts as 0.50 each, so 200 pieces come to 100.
        const Decimal line = r.value(QStringLiteral("fh_aan")).number()
            * routines::PrEH(settings, r.value(QStringLiteral("fh_lijntot")).number(),
                             r.value(QStringLiteral("fh_ehc")).text());
        // A credit line is taken off: an invoice line of 100 and a "K" line of 30 leave 70.
        if (text::trim(r.value(QStringLiteral("fh_dok")).text()) == QLatin1String("K"))
            total -= line;
        else
            total += line;
    }
    return total;
}

} // namespace orv::masterdata::customers
