/*
 * Turns a stored quote into print rows, and those rows into the cursor that a layout reads.
 * quotePrintRows takes the rates from the header, walks the rubrics and within each its lines,
 * works out the price of each line and puts the components of a composition behind it. quoteCursor
 * reads the header again for the name, address and text columns and writes one record per row. The
 * two share no state, so the caller must pass both the same quote number.
 */
#include "quotes/quoteprint.h"

#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "quotes/pricing.h"
#include "quotes/rows.h"
#include "sales/print/explosion.h"
#include "schema/quotes.h"

#include <functional>

namespace orv::quotes {

using data::Query;
using data::Record;
using schema::f_ofdpx;
using schema::f_ofhpx;
using schema::f_ofrpx;

namespace {

// The stored header of the quote, or nullopt when the number is unknown. The number is trimmed
// first, so one padded with blanks to the field's width is looked up in the same way.
std::optional<Record> header(data::DataSession& session, const QString& quote)
{
    Query q(session.database());
    auto h = q.from(f_ofhpx);
    q.where(h.col(f_ofhpx.oh_nr) == Value(text::trim(quote)));
    auto rows = storedRows(q, h, f_ofhpx);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}

} // namespace

std::vector<QuotePrintRow> quotePrintRows(data::DataSession& session, const QString& quote,
                                          const QuotePrintDecimals& decimals)
{
    std::vector<QuotePrintRow> out;
    const auto head = header(session, quote);
    // An unknown quote gives no rows instead of an error, since without its header there are no
    // rates to price with.
    if (!head)
        return out;
    const QuoteRates rates = ratesOf(*head);
    Query rq(session.database());
    auto r = rq.from(f_ofrpx);
    rq.where(r.col(f_ofrpx.or_nr) == Value(text::trim(quote))).orderBy(r.col(f_ofrpx.or_rnr));
    // storedRows has read its whole result before the loop starts, so the query for the lines can
    // run inside it. A rubric without lines adds no row and so leaves no trace in the result.
    for (const Record& rubric : storedRows(rq, r, f_ofrpx)) {
        Query lq(session.database());
        auto l = lq.from(f_ofdpx);
        // Lines are reached through their rubric: one whose od_rnr matches no rubric of the quote
        // does not get into the rows.
        lq.where(l.col(f_ofdpx.od_nr) == Value(text::trim(quote))
                 && l.col(f_ofdpx.od_rnr) == Value(text::trim(rubric[f_ofrpx.or_rnr])))
            .orderBy(l.col(f_ofdpx.od_lnr));
        for (const Record& line : storedRows(lq, l, f_ofdpx)) {
            QuotePrintRow row;
            row.rubric = text::trim(rubric[f_ofrpx.or_rnr]);
            row.rubricText = text::trimRight(rubric[f_ofrpx.or_oms]);
            row.rubricTotalText = text::trimRight(rubric[f_ofrpx.or_omstot]);
            row.rubricTotal = rubric[f_ofrpx.or_afdtot];
            row.line = text::trim(line[f_ofdpx.od_lnr]);
            row.description = text::trimRight(line[f_ofdpx.od_oms]);
            row.quantity = line[f_ofdpx.od_aant];
            row.unit = text::trim(line[f_ofdpx.od_vke]);
            const LineCosts costs = costsOf(line);
            const QString link = text::trim(line[f_ofdpx.od_link]);
            std::vector<sales::print::ExplodedComponent> components;
            // od_link decides where the price comes from: when empty, from the costs stored in the
            // line itself; when filled, from the composition it points at, which also yields the
            // components.
            if (link.isEmpty()) {
                row.price = printedUnitPrice(costs, rates, decimals.header, decimals.line);
            } else {
                sales::print::ExplosionRates e;
                // The mark-ups belong to the line, while the hour cost, km cost and distance
                // belong to the whole quote; both branches thus price with the same figures.
                e.markUpMaterial = costs.markUpMaterial;
                e.markUpAccessories = costs.markUpAccessories;
                e.markUpLabour = costs.markUpLabour;
                e.hourCost = rates.hourCost;
                e.kmCost = rates.kmCost;
                e.distance = rates.distance;
                e.decimals = decimals.line;
                // The price is rounded before it is stored in the row: with 2 line decimals 1.666
                // becomes 1.67, and the total below is worked out from that 1.67, the figure the
                // reader sees.
                row.price = sales::print::DetailLijn(session, link, 1, line[f_ofdpx.od_afd], line[f_ofdpx.od_prijzen],
                                                     e, &components)
                                .round(decimals.line);
            }
            row.total = printedLineTotal(row.quantity, row.price, decimals.header);
            out.push_back(row);
            for (const auto& c : components) {
                // A component repeats the rubric fields and the line code, so grouping on them
                // keeps it under its line. Its total stays at the default, so adding up the totals
                // does not count the composition twice.
                QuotePrintRow cr;
                cr.rubric = row.rubric;
                cr.rubricText = row.rubricText;
                cr.rubricTotalText = row.rubricTotalText;
                cr.rubricTotal = row.rubricTotal;
                cr.line = row.line;
                cr.description = c.description;
                cr.quantity = c.quantity;
                cr.unit = c.unit;
                cr.price = c.price;
                cr.component = true;
                out.push_back(cr);
            }
        }
    }
    return out;
}

std::unique_ptr<data::Cursor> quoteCursor(data::DataSession& session, const QString& quote, const QDate& printDate,
                                          const std::vector<QuotePrintRow>& rows, const QString& alias)
{
    using data::FieldType;
    // For an unknown quote a blank header record stands in, so the columns below can still be
    // built and the cursor comes out with its full structure.
    const Record head = header(session, quote).value_or(Record(f_ofhpx));
    struct Column {
        const char* name;
        FieldType type;
        int width, decimals;
        std::function<Value(const QuotePrintRow&)> value;
    };
    // Makes a column that gives the same header value on every row. The value is copied into the
    // lambda when the column list is built, so it no longer depends on head.
    const auto of = [&head](const auto& field) { return [v = head[field]](const QuotePrintRow&) { return Value(v); }; };
    const std::vector<Column> columns {
        {"OF_NR", FieldType::Char, 8, 0, of(f_ofhpx.oh_nr)},
        {"OF_NAAM1", FieldType::Char, 30, 0, of(f_ofhpx.oh_naam1)},
        {"OF_NAAM2", FieldType::Char, 30, 0, of(f_ofhpx.oh_naam2)},
        {"OF_STRAAT", FieldType::Char, 30, 0, of(f_ofhpx.oh_straat)},
        {"OF_PNR", FieldType::Char, 5, 0, of(f_ofhpx.oh_pnr)},
        {"OF_WPL", FieldType::Char, 30, 0, of(f_ofhpx.oh_wpl)},
        {"OF_BEGIN", FieldType::Memo, 10, 0, of(f_ofhpx.oh_begin)},
        {"OF_TEL", FieldType::Char, 15, 0, of(f_ofhpx.oh_tel)},
        {"OF_FAX", FieldType::Char, 15, 0, of(f_ofhpx.oh_fax)},
        {"OF_SLOT", FieldType::Memo, 10, 0, of(f_ofhpx.oh_slot)},
        {"OF_OMSTOTAAL", FieldType::Char, 50, 0, of(f_ofhpx.oh_omstotaal)},
        {"OF_OMSKORT", FieldType::Char, 50, 0, of(f_ofhpx.oh_omskort)},
        {"OF_BEDKOR", FieldType::Numeric, 13, 3, of(f_ofhpx.oh_bedkor)},
        {"OF_PERKOR", FieldType::Numeric, 6, 2, of(f_ofhpx.oh_perkor)},
        {"OF_DAT", FieldType::Date, 8, 0, [printDate](const QuotePrintRow&) { return Value(printDate); }},
        {"OF_OMS", FieldType::Char, 50, 0, of(f_ofhpx.oh_oms)},
        {"OF_BEHEER", FieldType::Char, 3, 0, of(f_ofhpx.oh_beheer)},
        {"OF_DATC", FieldType::Date, 8, 0, of(f_ofhpx.oh_dat)},
        {"OF_RNR", FieldType::Char, 6, 0, [](const QuotePrintRow& r) { return Value(r.rubric); }},
        {"OF_ROMS", FieldType::Char, 50, 0, [](const QuotePrintRow& r) { return Value(r.rubricText); }},
        {"OF_OMSTOT", FieldType::Char, 50, 0, [](const QuotePrintRow& r) { return Value(r.rubricTotalText); }},
        {"OF_AFDTOT", FieldType::Logical, 1, 0, [](const QuotePrintRow& r) { return Value(r.rubricTotal); }},
        {"OF_LNR", FieldType::Char, 6, 0, [](const QuotePrintRow& r) { return Value(r.line); }},
        {"OF_DOMS", FieldType::Char, 200, 0, [](const QuotePrintRow& r) { return Value(r.description); }},
        {"OF_AANT", FieldType::Numeric, 12, 2, [](const QuotePrintRow& r) { return Value(r.quantity); }},
        {"OF_VKE", FieldType::Char, 4, 0, [](const QuotePrintRow& r) { return Value(r.unit); }},
        {"OF_PRIJS", FieldType::Numeric, 13, 3, [](const QuotePrintRow& r) { return Value(r.price); }},
        {"OF_TOTPRIJS", FieldType::Numeric, 13, 3, [](const QuotePrintRow& r) { return Value(r.total); }},
        {"OF_KLEIN", FieldType::Logical, 1, 0, [](const QuotePrintRow& r) { return Value(r.component); }},
        {"OF_TAAL", FieldType::Char, 1, 0, of(f_ofhpx.oh_taal)},
    };
    auto def = std::make_unique<data::CursorDef>(alias);
    for (const Column& c : columns)
        def->add(QString::fromLatin1(c.name), c.type, c.width, c.decimals);
    auto cursor = std::make_unique<data::Cursor>(std::move(def), alias);
    for (const QuotePrintRow& r : rows) {
        Record record(cursor->table());
        // Values are set by position: column i of the list is field i of the cursor because the
        // definition above was filled from the same list in the same order.
        for (size_t i = 0; i < columns.size(); ++i)
            record.setValue(static_cast<int>(i), columns[i].value(r));
        cursor->addRow(record);
    }
    // Leaves the cursor on its first row, where QuotePrintForm::ok reads the language; with no
    // rows it is at its end.
    cursor->goTop();
    return cursor;
}

} // namespace orv::quotes
