/*
 * Builds the rows of a production sheet in a cursor and gathers the records that belong to its
 * order. productionSheet looks the order up first and stops when it is missing; the codes in that
 * order then lead to its product, customer and address. sheetCursor creates the columns and notes
 * their indexes in a SheetFields, through which otherOrders, components and bins append their
 * rows, one section after the other. sheetValues takes a finished sheet and flattens its four
 * records into values by field name.
 */
#include "production/productionsheet.h"

#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/data/workarea.h"
#include "production/purchaselinks.h"
#include "production/rules.h"
#include "routines/scoped.h"
#include "schema/codes.h"
#include "schema/customers.h"
#include "schema/orders.h"
#include "schema/purchasing.h"

namespace orv::production {

using data::Record;
using namespace orv::schema;
using Ref = data::Query::TableRef;

namespace {

// Finds the field by name alone, so it also reads joined columns from a query's row. The value is
// trimmed, so a field holding only spaces tests as empty.
QString textOf(const Record& r, const data::TextField& f)
{
    return text::trim(r.value(f.name()).text());
}

int intOf(const Record& r, const data::NumField& f)
{
    return static_cast<int>(r.value(f.name()).number().toInt());
}

// The row of the table at the exact key of the tag; blank when there is none.
Record rowAt(data::DataSession& session, const data::TableDef& table, const data::Tag& tag, const QString& key,
             bool* found = nullptr)
{
    // A blank key is never sought and counts as not found, so an order without a product code gets
    // a blank product. The test trims the key but the seek takes it as passed: padding that the
    // index needs must come from the caller.
    routines::PrivateArea area(session, table);
    area->setOrder(tag.index);
    const bool hit = !text::trim(key).isEmpty() && area->seek(key, true);
    if (found)
        *found = hit;
    return hit ? area->current() : Record(table);
}

// A confirmed supplier week, year first: "2026/ 9"; empty without a week.
QString confirmedWeek(int week, int year)
{
    // Week 0 means no confirmation, whatever the year holds. The week is padded with a space and
    // the year with zeros, so week 12 of 2026 gives "2026/12", the seven characters that cur_levt
    // has room for.
    if (week == 0)
        return {};
    return QStringLiteral("%1/%2").arg(year, 4, 10, QLatin1Char('0')).arg(week, 2);
}

// Column indexes as CursorDef::add returns them. Those starting at -1 belong to columns that exist
// only with addresses; the others hold no value until sheetCursor has run.
struct SheetFields {
    int ordnr, lev, besteld, open, ordtype = -1;
    int toebgrc, toebart, toeboms, toebaant, toebprod;
    int bakoms, bakaant, baknr, type, bstnr, levt, gelev;
    int lanam = -1, lastr = -1, lapnr = -1, lagem = -1, info1 = -1, info2 = -1, info3 = -1, updatbak = -1;
};

// Makes 16 columns, or 25 with addresses. cur_ordtype comes in the middle, so the columns after it
// move up one place between the two layouts; rows must be filled through the indexes in f, not
// through fixed positions.
std::unique_ptr<data::Cursor> sheetCursor(bool withAddresses, SheetFields& f)
{
    using data::FieldType;
    auto def = std::make_unique<data::CursorDef>(QStringLiteral("curorder"));
    f.ordnr = def->add(QStringLiteral("cur_ordnr"), FieldType::Char, 8);
    f.lev = def->add(QStringLiteral("cur_lev"), FieldType::Char, 7);
    f.besteld = def->add(QStringLiteral("cur_besteld"), FieldType::Numeric, 8);
    f.open = def->add(QStringLiteral("cur_open"), FieldType::Numeric, 8);
    if (withAddresses)
        f.ordtype = def->add(QStringLiteral("cur_ordtype"), FieldType::Char, 1);
    f.toebgrc = def->add(QStringLiteral("cur_toebgrc"), FieldType::Char, 3);
    f.toebart = def->add(QStringLiteral("cur_toebart"), FieldType::Char, 25);
    f.toeboms = def->add(QStringLiteral("cur_toeboms"), FieldType::Char, 40);
    // A quarter of a part per product is a quantity too: both quantities of a line keep two decimals.
    f.toebaant = def->add(QStringLiteral("cur_toebaant"), FieldType::Numeric, 8, 2);
    f.toebprod = def->add(QStringLiteral("cur_toebprod"), FieldType::Char, 20);
    f.bakoms = def->add(QStringLiteral("cur_bakoms"), FieldType::Char, 40);
    f.bakaant = def->add(QStringLiteral("cur_bakaant"), FieldType::Numeric, 8);
    f.baknr = def->add(QStringLiteral("cur_baknr"), FieldType::Char, 10);
    f.type = def->add(QStringLiteral("cur_type"), FieldType::Char, 1);
    f.bstnr = def->add(QStringLiteral("cur_bstnr"), FieldType::Char, 8);
    f.levt = def->add(QStringLiteral("cur_levt"), FieldType::Char, 7);
    f.gelev = def->add(QStringLiteral("cur_gelev"), FieldType::Numeric, 8, 2);
    if (withAddresses) {
        f.lanam = def->add(QStringLiteral("cur_lanam"), FieldType::Char, 30);
        f.lastr = def->add(QStringLiteral("cur_lastr"), FieldType::Char, 30);
        f.lapnr = def->add(QStringLiteral("cur_lapnr"), FieldType::Char, 6);
        f.lagem = def->add(QStringLiteral("cur_lagem"), FieldType::Char, 30);
        f.info1 = def->add(QStringLiteral("cur_info1"), FieldType::Char, 40);
        f.info2 = def->add(QStringLiteral("cur_info2"), FieldType::Char, 40);
        f.info3 = def->add(QStringLiteral("cur_info3"), FieldType::Char, 40);
        f.updatbak = def->add(QStringLiteral("cur_updatbak"), FieldType::Date);
    }
    return std::make_unique<data::Cursor>(std::move(def), QStringLiteral("curorder"));
}

// The other open orders of the product, with where each goes.
void otherOrders(data::DataSession& session, data::Cursor& rows, const SheetFields& f, const QString& number,
                 const QString& product, bool withAddresses)
{
    // Without this return, a blank product code would match the other orders that have no product
    // either.
    if (product.isEmpty())
        return;
    data::Query q(session.database());
    auto o = q.from(f_ordpx);
    const Ref kl(&klpx, QStringLiteral("kl"));
    const Ref ka(&f_kapx, QStringLiteral("ka"));
    // Left joins keep an order whose customer or address is not on file. The address is matched on
    // customer and code together, so the same code under another customer is not picked up.
    q.leftJoin(klpx, o.col(f_ordpx.or_klt) == kl.col(klpx.kl_cod), kl.alias());
    q.leftJoin(f_kapx,
               o.col(f_ordpx.or_klt) == ka.col(f_kapx.ka_ref) && o.col(f_ordpx.or_levad) == ka.col(f_kapx.ka_cod),
               ka.alias());
    // An order is open while its balance is above zero and or_afboek is not set; the sheet's own
    // order is left out.
    q.where(o.col(f_ordpx.or_keyboard) == Value(product) && o.col(f_ordpx.or_cod) != Value(number)
            && o.col(f_ordpx.or_saldo) > Value(Decimal(0)) && o.col(f_ordpx.or_afboek) == Value(false));
    // Written as a function over the record, which lets it trim the type before comparing.
    q.where([](const Record& r) { return textOf(r, f_ordpx.or_type) != QLatin1StringView("T"); });
    q.select(o.all());
    for (const auto* field : {&klpx.kl_nam, &klpx.kl_str, &klpx.kl_pnr, &klpx.kl_wpl})
        q.select(kl.col(*field));
    for (const auto* field : {&f_kapx.ka_cod, &f_kapx.ka_nam, &f_kapx.ka_str, &f_kapx.ka_pnr, &f_kapx.ka_gem})
        q.select(ka.col(*field));
    q.orderBy(o.col(f_ordpx.or_cod));
    const auto found = q.run(QStringLiteral("others"));
    for (const Record& r : found->rows()) {
        // setValue names no row: it writes to the row just appended, so the append has to come
        // first.
        rows.append();
        rows.setValue(f.type, Value(sheetOrderRow));
        rows.setValue(f.ordnr, Value(textOf(r, f_ordpx.or_cod)));
        rows.setValue(f.lev, Value(planningText(intOf(r, f_ordpx.or_actlevw), intOf(r, f_ordpx.or_actlevj))));
        rows.setValue(f.besteld, r.value(f_ordpx.or_besteld.name()));
        rows.setValue(f.open, r.value(f_ordpx.or_saldo.name()));
        // Without addresses the indexes used below are still -1, so these rows must end here.
        if (!withAddresses)
            continue;
        rows.setValue(f.ordtype, Value(textOf(r, f_ordpx.or_type)));
        // The delivery address the order names, when it exists; else the customer's own address.
        const bool named = !textOf(r, f_ordpx.or_levad).isEmpty() && !textOf(r, f_kapx.ka_cod).isEmpty();
        // Cuts a text to the width of its column; the widths passed below repeat those in
        // sheetCursor and have to change with them.
        const auto put
            = [&](int field, const QString& value, int width) { rows.setValue(field, Value(value.left(width))); };
        // The choice is made once for all four parts, so a name never stands above a street from
        // another address. An order naming an address that is not on file has a blank ka_cod here
        // and falls back to the customer.
        put(f.lanam, named ? textOf(r, f_kapx.ka_nam) : textOf(r, klpx.kl_nam), 30);
        put(f.lastr, named ? textOf(r, f_kapx.ka_str) : textOf(r, klpx.kl_str), 30);
        put(f.lapnr, named ? textOf(r, f_kapx.ka_pnr) : textOf(r, klpx.kl_pnr), 6);
        put(f.lagem, named ? textOf(r, f_kapx.ka_gem) : textOf(r, klpx.kl_wpl), 30);
        put(f.info1, textOf(r, f_ordpx.or_info1), 40);
        put(f.info2, textOf(r, f_ordpx.or_info2), 40);
        put(f.info3, textOf(r, f_ordpx.or_info3), 40);
    }
}

// The order's component lines, with the purchase line of those put in a purchase proposal.
void components(data::DataSession& session, data::Cursor& rows, const SheetFields& f, const QString& number)
{
    data::Query q(session.database());
    auto od = q.from(f_orddpx);
    const Ref pg(&f_artpg, QStringLiteral("pg"));
    // A line whose ord_prod has no match in f_artpg stays on the sheet with an empty cur_toebprod.
    q.leftJoin(f_artpg, od.col(f_orddpx.ord_prod) == pg.col(f_artpg.ap_cod), pg.alias());
    q.where(od.col(f_orddpx.ord_code) == Value(number));
    q.select(od.all()).select(pg.col(f_artpg.ap_oms));
    q.orderBy(od.col(f_orddpx.ord_det));
    const auto lines = q.run(QStringLiteral("components"));
    // Read once for this order before the loop, so each line below costs a hash lookup and not a
    // query.
    const PurchaseLinks links(session, {.order = number});
    for (const Record& r : lines->rows()) {
        rows.append();
        rows.setValue(f.type, Value(sheetComponentRow));
        rows.setValue(f.toebgrc, r.value(f_orddpx.ord_grc.name()));
        rows.setValue(f.toebart, r.value(f_orddpx.ord_art.name()));
        rows.setValue(f.toeboms, Value(textOf(r, f_orddpx.ord_oms).left(40)));
        rows.setValue(f.toebaant, r.value(f_orddpx.ord_aant.name()));
        rows.setValue(f.toebprod, Value(textOf(r, f_artpg.ap_oms).left(20)));
        // A line without this flag keeps its three purchase columns blank, even if a purchase line
        // refers to it.
        if (!r.value(f_orddpx.ord_besteld.name()).logical())
            continue;
        // A flagged line may still have no purchase line, and then stays blank too. The pointer
        // leads into links, which lives until the loop is done.
        if (const PurchaseLine* p = links.line(number, textOf(r, f_orddpx.ord_det))) {
            rows.setValue(f.bstnr, Value(p->number));
            rows.setValue(f.levt, Value(confirmedWeek(p->confirmedWeek, p->confirmedYear)));
            rows.setValue(f.gelev, Value(p->received));
        }
    }
}

// One row per bin in order of its code. A blank product returns early, as it would otherwise match
// bins that belong to no product.
void bins(data::DataSession& session, data::Cursor& rows, const SheetFields& f, const QString& product)
{
    if (product.isEmpty())
        return;
    data::Query q(session.database());
    auto bk = q.from(f_bakpx);
    q.where(bk.col(f_bakpx.bk_kb) == Value(product));
    q.orderBy(bk.col(f_bakpx.bk_code));
    const auto found = q.run(QStringLiteral("bins"));
    for (const Record& r : found->rows()) {
        rows.append();
        rows.setValue(f.type, Value(sheetBinRow));
        rows.setValue(f.bakoms, Value(textOf(r, f_bakpx.bk_oms).left(40)));
        rows.setValue(f.bakaant, r.value(f_bakpx.bk_aant.name()));
    }
}

} // namespace

std::optional<ProductionSheet> productionSheet(data::DataSession& session, const QString& number, bool withAddresses)
{
    const QString nr = text::trim(number);
    bool found = false;
    // The blank records are still tied to their tables, because sheetValues lists the fields of
    // each record's table even when it was never looked up.
    ProductionSheet sheet {.order = rowAt(session, f_ordpx, f_ordpx.code, nr, &found),
                           .product = Record(f_kbpx),
                           .customer = Record(klpx),
                           .address = Record(f_kapx)};
    if (!found)
        return std::nullopt;
    const QString product = text::trimRight(sheet.order[f_ordpx.or_keyboard]);
    sheet.product = rowAt(session, f_kbpx, f_kbpx.code, product);
    if (withAddresses) {
        const QString customer = text::trim(sheet.order[f_ordpx.or_klt]);
        bool known = false;
        sheet.customer = rowAt(session, klpx, klpx.code, customer, &known);
        const QString address = text::trim(sheet.order[f_ordpx.or_levad]);
        // The index key is the customer code padded to six characters, then the address code:
        // "412" and "02" give "412   02". An unknown customer leaves the address blank as well.
        if (known && !address.isEmpty())
            sheet.address = rowAt(session, f_kapx, f_kapx.adres, customer.leftJustified(6) + address);
    }

    SheetFields f;
    sheet.rows = sheetCursor(withAddresses, f);
    // The order of these three calls is the order of the rows on the sheet, and each needs the
    // indexes that sheetCursor has just filled in.
    otherOrders(session, *sheet.rows, f, nr, product, withAddresses);
    components(session, *sheet.rows, f, nr);
    bins(session, *sheet.rows, f, product);
    if (sheet.rows->rowCount() == 0)
        sheet.rows->append();
    sheet.rows->acceptChanges();
    // Appending left the cursor on its last row; a reader should start at the first.
    sheet.rows->goTop();
    return sheet;
}

// Should two records share a field name, the later one in the list wins, since insert replaces the
// value.
QHash<QString, Value> sheetValues(const ProductionSheet& sheet)
{
    QHash<QString, Value> out;
    for (const Record* r : {&sheet.order, &sheet.product, &sheet.customer, &sheet.address})
        for (int i = 0; i < r->table()->fieldCount(); ++i)
            out.insert(r->table()->field(i).name, r->value(i));
    SheetFields f;
    // Built only for its list of columns; f is not used further. A sheet with addresses gains
    // nothing here, one without gains nine blank fields. Columns the rows do have are skipped.
    const auto whole = sheetCursor(true, f);
    for (const data::FieldDef& field : whole->table().fields())
        if (sheet.rows->table().fieldIndex(field.name) < 0)
            out.insert(field.name, field.blank());
    return out;
}

} // namespace orv::production
