/*
 * Moves the platform's field map between its table and a plain list of rows, and looks rows up in
 * that list by platform number. Loading reads the table in its stored order, and saving removes
 * the old rows and writes the list back numbered by position, so the order of the list is what
 * carries the sequence in between. Lookups work on the list alone and compare numbers padded to
 * four characters.
 */
#include "claims/fieldmap.h"

#include "claims/link.h"
#include "platform/data/session.h"
#include "routines/scoped.h"
#include "schema/claims.h"

namespace orv::claims {

namespace {

const schema::Informex& im = schema::informex;

int whole(const data::Record& r, const data::NumField& f)
{
    return static_cast<int>(r[f].toInt());
}

// Cuts as well as pads: "12" becomes "12" and two spaces, "12345" becomes "1234".
QString padded(const QString& code)
{
    return code.leftJustified(4, QLatin1Char(' '), true);
}

} // namespace

FieldMap loadFieldMap(data::DataSession& session)
{
    routines::PrivateArea own(session, im);
    auto& area = *own;
    area.setOrder(im.volgorde);
    FieldMap rows;
    for (area.goTop(); !area.eof(); area.skip()) {
        const data::Record& r = area.current();
        FieldMapRow row;
        row.oms = r[im.if_oms].trimmed();
        row.expr = r[im.if_expr].trimmed();
        row.informnr = r[im.if_informnr];
        row.maxlen = whole(r, im.if_maxlen);
        row.exportRow = r[im.if_export];
        row.verplicht = r[im.if_verplicht];
        row.blok = whole(r, im.if_blok);
        row.vanpos = whole(r, im.if_vanpos);
        row.totpos = whole(r, im.if_totpos);
        row.importRow = r[im.if_import];
        row.impfunctie = r[im.if_impfunctie].trimmed();
        row.impveld = r[im.if_impveld].trimmed();
        row.infrelatie = r[im.if_infrelatie].trimmed();
        // A blank relation is read as "N", the value a fresh FieldMapRow starts with, so later
        // code meets a letter here.
        if (row.infrelatie.isEmpty())
            row.infrelatie = QStringLiteral("N");
        row.expiff = r[im.if_expiff].trimmed();
        row.doorsturenleeg = r[im.if_doorsturenleeg];
        row.infrelatienaam = r[im.if_infrelatienaam].trimmed();
        row.audatex = r[im.if_audatex];
        row.infupdleeg = r[im.if_infupdleeg];
        row.impiff = r[im.if_impiff].trimmed();
        row.datumJjmmdd = r[im.if_datum_jjmmdd];
        row.mldleeg = r[im.if_mldleeg];
        rows.push_back(std::move(row));
    }
    return rows;
}

void saveFieldMap(data::DataSession& session, const FieldMap& rows)
{
    routines::PrivateArea own(session, im);
    auto& area = *own;
    // Opened before the removal, so that the old rows cannot go without the new ones coming in.
    data::Transaction tx(session.database(), data::Transaction::Whole);
    removeForGood(session, area);
    int position = 0;
    for (const FieldMapRow& row : rows) {
        data::Record r(im);
        r.set(im.if_oms, row.oms);
        r.set(im.if_expr, row.expr);
        r.set(im.if_informnr, row.informnr);
        r.set(im.if_maxlen, row.maxlen);
        r.set(im.if_export, row.exportRow);
        r.set(im.if_verplicht, row.verplicht);
        r.set(im.if_blok, row.blok);
        r.set(im.if_vanpos, row.vanpos);
        r.set(im.if_totpos, row.totpos);
        r.set(im.if_import, row.importRow);
        r.set(im.if_impfunctie, row.impfunctie);
        r.set(im.if_impveld, row.impveld);
        r.set(im.if_infrelatie, row.infrelatie);
        r.set(im.if_expiff, row.expiff);
        r.set(im.if_doorsturenleeg, row.doorsturenleeg);
        r.set(im.if_infrelatienaam, row.infrelatienaam);
        r.set(im.if_audatex, row.audatex);
        r.set(im.if_infupdleeg, row.infupdleeg);
        r.set(im.if_impiff, row.impiff);
        r.set(im.if_datum_jjmmdd, row.datumJjmmdd);
        // The row has no member for its order; this number is the key loadFieldMap sorts on.
        r.set(im.if_volgorde, ++position);
        r.set(im.if_mldleeg, row.mldleeg);
        area.appendRecord(r);
    }
    tx.commit();
}

int searchField(const FieldMap& map, const QString& code)
{
    // Padded, an empty code would equal the blank number of a row that has none.
    if (code.isEmpty())
        return -1;
    const QString key = padded(code);
    // The loop runs on after a match, so a later duplicate replaces an earlier one.
    int found = -1;
    for (size_t i = 0; i < map.size(); ++i)
        if (padded(map[i].informnr) == key)
            found = static_cast<int>(i);
    return found;
}

std::optional<FieldMapRow> findField(const FieldMap& map, const QString& code)
{
    const int i = searchField(map, code);
    if (i < 0)
        return std::nullopt;
    return map[static_cast<size_t>(i)];
}

// With first 10 and maxlen 5, a last of 0 gives 14, while a last of 20 stays 20.
int proposedLastPosition(int first, int maxlen, int last)
{
    return last == 0 ? first + maxlen - 1 : last;
}

} // namespace orv::claims
