/*
 * Builds the rows that the supplier prints run over: a query on the supplier table, left joined to
 * its code tables or contacts, run into a cursor. The list turns each filled selection value into
 * one more condition. The sheet looks up one trimmed code and falls back on a hand-made blank
 * cursor.
 */
#include "masterdata/suppliers/supplierlist.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "schema/codes.h"
#include "schema/suppliers.h"

namespace orv::masterdata::suppliers {

using schema::bwpx;
using schema::f_kplvpx;
using schema::ldpx;
using schema::ltpx;
using schema::lvpx;

using data::Query;

namespace {

// Callers close the cursor by this same text, so both must change together.
const QString kCursor = QStringLiteral("sqlLev");

} // namespace

// Converts only an optional sign and the digits that follow it: "1000 AB" gives 1000, "B-1000"
// stops at its first character and gives 0. A number too large for qint64 also gives 0, since
// toLongLong returns 0 on failure.
qint64 numericValue(const QString& text)
{
    const QString t = text.trimmed();
    int n = 0;
    if (n < t.size() && (t[n] == u'+' || t[n] == u'-'))
        ++n;
    while (n < t.size() && t[n].isDigit())
        ++n;
    return t.left(n).toLongLong();
}

std::unique_ptr<data::Cursor> supplierListCursor(data::Database& db, const SupplierSelection& selection, int order)
{
    data::Query q(db);
    auto l = q.from(lvpx);
    auto d = q.leftJoin(ldpx, Query::TableRef(&ldpx, ldpx.name()).col(ldpx.ld_cod) == l.col(lvpx.lv_lnd));
    auto b = q.leftJoin(bwpx, Query::TableRef(&bwpx, bwpx.name()).col(bwpx.bw_cod) == l.col(lvpx.lv_bvw));
    q.select(l.all()).select(d.all()).select(b.all());
    if (selection.withType) {
        auto t = q.leftJoin(ltpx, Query::TableRef(&ltpx, ltpx.name()).col(ltpx.lt_cod) == l.col(lvpx.lv_typ));
        q.select(t.all());
    }
    const auto filled = [](const QString& v) { return !text::trim(v).isEmpty(); };
    if (filled(selection.land))
        q.where(l.col(lvpx.lv_lnd) == Value(text::trim(selection.land)));
    if (filled(selection.taal))
        q.where(l.col(lvpx.lv_t) == Value(text::trim(selection.taal)));
    if (filled(selection.postnr)) {
        // The numeric comparison runs as a function on the row, because equal numbers can be
        // stored as different texts: a wanted "0100" finds both "100" and "0100".
        if (selection.numericPostalCode)
            q.where([wanted = numericValue(selection.postnr)](const data::Record& r) {
                return numericValue(r[lvpx.lv_pnr]) == wanted;
            });
        else
            q.where(l.col(lvpx.lv_pnr) == Value(text::trim(selection.postnr)));
    }
    if (selection.withType && filled(selection.levtype))
        q.where(l.col(lvpx.lv_typ) == Value(text::trim(selection.levtype)));
    const QString status = text::trim(selection.status);
    if (status == u"G")
        q.where(l.col(lvpx.lv_lvstatus) == Value(QStringLiteral("G")) || l.col(lvpx.lv_lvstatus) == Value(QString()));
    else if (status == u"B")
        q.where(l.col(lvpx.lv_lvstatus) == Value(QStringLiteral("B")));
    switch (order) {
    case ByCode:
        q.orderBy(l.col(lvpx.lv_cod));
        break;
    case ByCountryAndPostalCode:
        q.orderBy(l.col(lvpx.lv_lnd)).orderBy(l.col(lvpx.lv_pnr)).orderBy(l.col(lvpx.lv_nam));
        break;
    default:
        q.orderBy(l.col(lvpx.lv_nam));
        break;
    }
    // The code breaks ties, so suppliers of the same name always come out in the same order.
    q.orderBy(l.col(lvpx.lv_cod));
    return q.run(kCursor);
}

std::unique_ptr<data::Cursor> supplierSheetCursor(data::Database& db, const QString& code)
{
    const QString key = text::trim(code);
    if (!key.isEmpty()) {
        data::Query q(db);
        auto l = q.from(lvpx);
        auto k = q.leftJoin(f_kplvpx,
                            Query::TableRef(&f_kplvpx, f_kplvpx.name()).col(f_kplvpx.kp_ref) == l.col(lvpx.lv_cod));
        auto d = q.leftJoin(ldpx, Query::TableRef(&ldpx, ldpx.name()).col(ldpx.ld_cod) == l.col(lvpx.lv_lnd));
        q.select(l.all()).select(k.all()).select(d.col(ldpx.ld_oms));
        q.where(l.col(lvpx.lv_cod) == Value(key)).orderBy(k.col(f_kplvpx.kp_cod)).orderBy(k.col(f_kplvpx.kp_nam));
        auto cursor = q.run(kCursor);
        // The left joins keep a supplier without contacts or country, so zero rows can only mean
        // that the supplier itself was not found.
        if (cursor->rowCount() > 0)
            return cursor;
    }
    auto def = std::make_unique<data::CursorDef>(kCursor);
    // Callers recognise the blank sheet by the absence of the supplier fields, so this field must
    // not take one of their names.
    def->add(QStringLiteral("leeg"), data::FieldType::Char, 1);
    auto blank = std::make_unique<data::Cursor>(std::move(def), kCursor);
    blank->append();
    blank->acceptChanges();
    blank->goTop();
    return blank;
}

} // namespace orv::masterdata::suppliers
