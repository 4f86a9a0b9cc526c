/*
 * Keeps export and import definitions as rows of one table, reached through a work area that the
 * functions share. A definition has, per table, a header row for each direction (`ET`, `IT`) and a
 * row for each field (`EF`, `IF`), found by a key of padded name, kind and table. Loading seeks
 * the header and collects the selected field rows; saving updates or adds both headers and
 * replaces the field rows in one transaction. The public functions that move the shared area hold
 * a `SavedState` of it meanwhile.
 */
#include "exchange/definitions.h"

#include "platform/base/text.h"
#include "schema/exchange.h"

namespace orv::exchange {

using namespace orv::text;

using schema::expimp;

const std::vector<FileTypeInfo>& fileTypes()
{
    // Built at the first call and kept, so the returned reference stays valid. `extensionOf`
    // searches by type, so the order here does not affect it.
    static const std::vector<FileTypeInfo> types {
        {FixedWidth, QStringLiteral("Text - vaste lengte"), QStringLiteral(".txt")},
        {Delimited, QStringLiteral("CSV - Komma gescheiden"), QStringLiteral(".csv")},
        {TableFile, QStringLiteral("DBF - DBase bestanden"), QStringLiteral(".dbf")},
        {Sheet, QStringLiteral("XLS - Excel bestanden"), QStringLiteral(".xls")},
        {Xml, QStringLiteral("XML - XML bestanden"), QStringLiteral(".xlm")},
    };
    return types;
}

QString extensionOf(int type)
{
    for (const auto& t : fileTypes())
        if (t.type == type)
            return t.extension;
    // A type that is not in the list gives an empty extension.
    return {};
}

// Brings a name to its key form of exactly 20 characters: " klant " becomes `KLANT` and 15 blanks,
// a longer name is cut. A name already in this form comes out unchanged, so callers may pass
// either.
QString definitionName(const QString& name)
{
    return padRight(upper(trim(name)), 20).left(20);
}

// With a two-letter kind this key is 20 + 2 + 30 + 30 = 82 characters long. The closing blanks
// single out the header row; `prefixKey` stops after the table, at 52, to span all rows of a kind.
QString headerKey(const QString& definition, const QString& kind, const QString& table)
{
    return definitionName(definition) + kind + padRight(upper(trim(table)), 30).left(30)
        + QString(30, QLatin1Char(' '));
}

namespace {

QString prefixKey(const QString& definition, const QString& kind, const QString& table)
{
    return definitionName(definition) + kind + padRight(upper(trim(table)), 30).left(30);
}

int toInt(const Value& v)
{
    return static_cast<int>(v.number().toInt());
}

// The rows of one definition, kind and table in stored order (equal keys come in record order).
template <class F> void eachRow(data::WorkArea& area, const QString& prefix, F f)
{
    // The area is left in this order, without a range and at another row, so a caller needs its
    // own `SavedState`.
    area.setOrder(expimp.Code);
    area.setRange(prefix, prefix);
    area.goTop();
    // The rows are copied before `f` sees any, so `f` may move the area or change its rows without
    // disturbing the walk.
    std::vector<data::Record> rows;
    while (!area.eof()) {
        rows.push_back(area.current());
        area.skip(1);
    }
    area.clearRange();
    // The range arrives in key order; sorting by record number makes the loaded field lists follow
    // the records instead.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const data::Record& a, const data::Record& b) { return a.recno() < b.recno(); });
    for (const auto& r : rows)
        f(r);
}

} // namespace

data::WorkArea& definitionsArea(data::DataSession& session)
{
    static const QString alias = QStringLiteral("exch_expimp");
    // An alias that is not open, or that belongs to something other than a `WorkArea`, fails the
    // cast, and the table is opened.
    if (auto* a = dynamic_cast<data::WorkArea*>(session.find(alias)))
        return *a;
    return session.open(expimp, alias);
}

void nameDefinitions(data::DataSession& session)
{
    data::WorkArea& area = definitionsArea(session);
    data::SavedState keep(area);
    area.setOrder(expimp.Code);
    // Blank names sort first.
    const QString blank(20, QLatin1Char(' '));
    area.setRange(blank, blank);
    area.goTop();
    // Record numbers are gathered first: naming a row changes its key in the very order being
    // walked, which would upset the next skip.
    std::vector<qint64> rows;
    while (!area.eof()) {
        if (trim(area[expimp.ei_definitie]).isEmpty())
            rows.push_back(area.recno());
        area.skip(1);
    }
    // The range must go before the renaming, since a renamed row no longer falls within it.
    area.clearRange();
    if (rows.empty())
        return;
    data::Transaction tx(session.database());
    for (qint64 recno : rows)
        if (area.goTo(recno))
            area.set(expimp.ei_definitie, standardDefinition);
    tx.commit();
}

ExportDefinition loadExport(data::DataSession& session, const QString& definition, const QString& table)
{
    data::WorkArea& area = definitionsArea(session);
    data::SavedState keep(area);
    ExportDefinition d;
    area.setOrder(expimp.Code);
    // Without a header row `exists` stays false and the defaults remain, but the field rows below
    // are still read.
    if (area.seek(headerKey(definition, QStringLiteral("ET"), table), true)) {
        const data::Record& r = area.current();
        d.exists = true;
        d.type = toInt(r.value(expimp.ei_filetype.index));
        d.fileName = trim(r[expimp.ei_filename]);
        d.description = trim(r[expimp.ei_tablename]);
        d.filter = trim(r[expimp.ei_filter]);
        d.filterForm = trim(r[expimp.ei_filterform]);
        d.afterExport = trim(r[expimp.ei_upd]);
        // Taken as stored, unlike the texts around it: trimming would lose a separator that is
        // itself a blank.
        d.separator = r[expimp.ei_seperator];
        d.ticked = r[expimp.ei_sttrf];
        d.append = r[expimp.ei_append];
        d.columnHeaders = r[expimp.ei_kolomhoofden];
        d.xmlHeader = r[expimp.ei_xmldifinitieheader];
        d.xmlDetail = r[expimp.ei_xmldifinitiedetail];
    }
    eachRow(area, prefixKey(definition, QStringLiteral("EF"), table), [&](const data::Record& r) {
        // Rows that are not selected are left out here, and `saveDefinitions` replaces all field
        // rows, so saving what was loaded drops them.
        if (!r[expimp.ei_select])
            return;
        ExportField f;
        f.description = trim(r[expimp.ei_comment]);
        f.expression = trim(r[expimp.ei_expr]);
        // A row that names only a field exports that field: `name` without an expression gives the
        // expression `NAME`. A later save stores it as the expression.
        if (f.expression.isEmpty())
            f.expression = upper(trim(r[expimp.ei_field]));
        f.from = toInt(r.value(expimp.ei_from.index));
        f.to = toInt(r.value(expimp.ei_to.index));
        f.columnType = upper(trim(r[expimp.ei_fieldtype]));
        f.width = toInt(r.value(expimp.ei_fieldlen.index));
        f.decimals = toInt(r.value(expimp.ei_fielddec.index));
        d.fields.push_back(f);
    });
    return d;
}

ImportDefinition loadImport(data::DataSession& session, const QString& definition, const QString& table)
{
    data::WorkArea& area = definitionsArea(session);
    data::SavedState keep(area);
    ImportDefinition d;
    area.setOrder(expimp.Code);
    if (area.seek(headerKey(definition, QStringLiteral("IT"), table), true)) {
        const data::Record& r = area.current();
        d.exists = true;
        d.type = toInt(r.value(expimp.ei_filetype.index));
        d.fileName = trim(r[expimp.ei_filename]);
        d.description = trim(r[expimp.ei_tablename]);
        d.separator = r[expimp.ei_seperator];
        d.emptyFirst = r[expimp.ei_delete];
        d.ticked = r[expimp.ei_sttrf];
        d.mainCode = trim(r[expimp.ei_maincode]);
        d.mainIndex = trim(r[expimp.ei_mainindex]);
        d.counter = trim(r[expimp.ei_bstcode]);
    }
    eachRow(area, prefixKey(definition, QStringLiteral("IF"), table), [&](const data::Record& r) {
        if (!r[expimp.ei_select])
            return;
        // Field and expression stay apart here: an empty expression is left empty, not filled from
        // the field name as for an export.
        ImportField f;
        f.description = trim(r[expimp.ei_comment]);
        f.field = upper(trim(r[expimp.ei_field]));
        f.expression = trim(r[expimp.ei_expr]);
        f.from = toInt(r.value(expimp.ei_from.index));
        f.to = toInt(r.value(expimp.ei_to.index));
        f.sourceColumn = trim(r[expimp.ei_veldnaam]);
        d.fields.push_back(f);
    });
    return d;
}

namespace {

void removeRows(data::WorkArea& area, const QString& prefix)
{
    // Takes every row under the prefix, selected or not.
    std::vector<qint64> rows;
    eachRow(area, prefix, [&](const data::Record& r) { rows.push_back(r.recno()); });
    for (qint64 recno : rows)
        if (area.goTo(recno))
            area.remove();
}

data::Record header(data::WorkArea& area, const QString& definition, const QString& kind, const QString& table)
{
    area.setOrder(expimp.Code);
    // The stored row is returned as a copy, so columns that the caller does not set keep their
    // values. Otherwise a new record carries just the key fields, and `store` inserts it.
    if (area.seek(headerKey(definition, kind, table), true))
        return area.current();
    data::Record r(expimp);
    r.set(expimp.ei_definitie, definitionName(definition));
    r.set(expimp.ei_type, kind);
    r.set(expimp.ei_table, upper(trim(table)));
    return r;
}

void store(data::DataSession& session, const data::Record& r)
{
    // A record number above zero marks a row that came from the table; a fresh record has none
    // yet.
    if (r.recno() > 0)
        session.database().updateRow(expimp, r, nullptr, true);
    else
        session.database().insertRow(expimp, r);
}

} // namespace

void saveDefinitions(data::DataSession& session, const QString& definition, const QString& table,
                     const ExportDefinition& e, const ImportDefinition& i)
{
    data::WorkArea& area = definitionsArea(session);
    data::SavedState keep(area);
    const QString name = definitionName(definition);
    const QString tableName = upper(trim(table));
    // One transaction spans both headers and both field lists, so a failure after the old field
    // rows are removed does not leave the definition without them.
    data::Transaction tx(session.database());

    data::Record et = header(area, name, QStringLiteral("ET"), tableName);
    et.set(expimp.ei_filetype, Decimal(e.type));
    et.set(expimp.ei_filename, e.fileName);
    et.set(expimp.ei_tablename, e.description);
    et.set(expimp.ei_filter, e.filter);
    et.set(expimp.ei_filterform, e.filterForm);
    et.set(expimp.ei_upd, e.afterExport);
    et.set(expimp.ei_sttrf, e.ticked);
    et.set(expimp.ei_append, e.append);
    et.set(expimp.ei_seperator, e.separator);
    et.set(expimp.ei_kolomhoofden, e.columnHeaders);
    et.set(expimp.ei_xmldifinitieheader, e.xmlHeader);
    et.set(expimp.ei_xmldifinitiedetail, e.xmlDetail);
    store(session, et);

    removeRows(area, prefixKey(name, QStringLiteral("EF"), tableName));
    // Only fixed width uses the caller's positions. For other types the fields are numbered in
    // list order: three fields get from 1, 2 and 3, with to 0.
    int place = 0;
    for (const ExportField& f : e.fields) {
        ++place;
        data::Record r(expimp);
        r.set(expimp.ei_definitie, name);
        r.set(expimp.ei_type, QStringLiteral("EF"));
        r.set(expimp.ei_table, tableName);
        r.set(expimp.ei_select, true);
        r.set(expimp.ei_comment, f.description);
        r.set(expimp.ei_expr, f.expression);
        r.set(expimp.ei_filetype, Decimal(e.type));
        r.set(expimp.ei_from, Decimal(e.type == FixedWidth ? f.from : place));
        r.set(expimp.ei_to, Decimal(e.type == FixedWidth ? f.to : 0));
        r.set(expimp.ei_fieldtype, f.columnType);
        r.set(expimp.ei_fieldlen, Decimal(f.width));
        r.set(expimp.ei_fielddec, Decimal(f.decimals));
        session.database().insertRow(expimp, r);
    }

    data::Record it = header(area, name, QStringLiteral("IT"), tableName);
    it.set(expimp.ei_filetype, Decimal(i.type));
    it.set(expimp.ei_filename, i.fileName);
    it.set(expimp.ei_delete, i.emptyFirst);
    it.set(expimp.ei_tablename, e.description);
    it.set(expimp.ei_maincode, i.mainCode);
    it.set(expimp.ei_mainindex, i.mainIndex);
    it.set(expimp.ei_bstcode, i.counter);
    it.set(expimp.ei_sttrf, i.ticked);
    it.set(expimp.ei_seperator, i.separator);
    store(session, it);

    removeRows(area, prefixKey(name, QStringLiteral("IF"), tableName));
    for (const ImportField& f : i.fields) {
        data::Record r(expimp);
        r.set(expimp.ei_definitie, name);
        r.set(expimp.ei_type, QStringLiteral("IF"));
        r.set(expimp.ei_table, tableName);
        r.set(expimp.ei_select, true);
        r.set(expimp.ei_comment, f.description);
        r.set(expimp.ei_field, upper(trim(f.field)).left(30));
        r.set(expimp.ei_expr, f.expression);
        r.set(expimp.ei_filetype, Decimal(i.type));
        // Unlike an export, an import keeps the caller's start for every file type, as it is not
        // renumbered; the end counts only for fixed width and is 0 otherwise.
        r.set(expimp.ei_from, Decimal(f.from));
        r.set(expimp.ei_to, Decimal(i.type == FixedWidth ? f.to : 0));
        r.set(expimp.ei_veldnaam, f.sourceColumn);
        session.database().insertRow(expimp, r);
    }
    tx.commit();
    // Reported after the commit, because rows were written directly through the database and not
    // through the work area.
    session.tableWritten(expimp, nullptr);
}

std::vector<HeaderRow> headers(data::DataSession& session, const QString& kind, const QString& definition,
                               bool inTagOrder)
{
    data::WorkArea& area = definitionsArea(session);
    data::SavedState keep(area);
    area.setOrder(inTagOrder ? expimp.Code.index : -1);
    area.goTop();
    std::vector<HeaderRow> rows;
    // An empty definition asks for the headers of all definitions. One of blanks only is not
    // empty: it becomes 20 blanks and matches just the rows without a name.
    const QString wanted = definition.isEmpty() ? QString() : definitionName(definition);
    while (!area.eof()) {
        const data::Record& r = area.current();
        // Both names are compared in key form, so case and surrounding blanks make no difference.
        if (r[expimp.ei_type] == kind && (wanted.isEmpty() || definitionName(r[expimp.ei_definitie]) == wanted))
            rows.push_back({definitionName(r[expimp.ei_definitie]), trim(r[expimp.ei_table]),
                            trim(r[expimp.ei_tablename]), r[expimp.ei_sttrf]});
        area.skip(1);
    }
    return rows;
}

} // namespace orv::exchange
