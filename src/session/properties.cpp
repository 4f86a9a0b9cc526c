/*
 * Reads and writes the stored properties of screen objects. Paths and codes are first brought to
 * key form, so callers may pass any letter case. The two list functions share one query, which
 * fixes the blank workstation field and lets the caller add the path condition. The
 * single-property functions open a work area of their own and position it through an index before
 * they read, change or append a row.
 */
#include "session/properties.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
#include "schema/shell.h"

namespace orv::session {

using schema::proper;

namespace {

// The path and code come back without trailing blanks; the text value is passed on as the record
// gives it.
PropertyRow rowOf(const data::Record& r)
{
    return PropertyRow {text::trimRight(r[proper.prop_name]), text::trimRight(r[proper.prop_code]),
                        r[proper.prop_chrval], r[proper.prop_numval], r[proper.prop_logval]};
}

// Codes that differ only beyond the field's width share one key and so address the same row.
QString codeKey(const QString& code)
{
    return text::upper(text::trim(code)).left(proper.prop_code.def().width);
}

std::vector<PropertyRow> run(data::DataSession& session,
                             const std::function<data::Cond(const data::Query::TableRef&)>& which)
{
    data::Query q(session.database());
    auto p = q.from(proper);
    q.where(p.col(proper.prop_user) == Value(QString()) && which(p));
    q.select(p.all()).orderBy(p.col(proper.prop_name));
    auto rows = q.run(QStringLiteral("proper_rows"));
    std::vector<PropertyRow> out;
    for (rows->goTop(); !rows->eof(); rows->skip())
        out.push_back(rowOf(rows->current()));
    return out;
}

// A work area of its own on the table, so that nobody's position moves.
struct OwnArea {
    // The session is declared before the area because members are built in that order and the area
    // is a reference obtained from this session.
    explicit OwnArea(data::DataSession& s) : session(s.databasePtr()), area(session.select(proper)) { }
    data::DataSession session;
    data::WorkArea& area;
};

// Positions the area on the object's row of the code without a workstation; false when there is none.
bool seekRow(data::WorkArea& a, const QString& path, const QString& code)
{
    // Path and code must already be in key form; nothing is converted here.
    a.setOrder(proper.propuser);
    data::Record key(proper);
    key.set(proper.prop_name, path);
    key.set(proper.prop_code, code);
    return a.seek(a.keyOf(proper.propuser, key), true);
}

} // namespace

QString propertyPath(const QString& path)
{
    return text::upper(text::trim(path)).left(proper.prop_name.def().width);
}

std::vector<PropertyRow> storedProperties(data::DataSession& session, const QString& path)
{
    const QString name = propertyPath(path);
    return run(session, [&](const data::Query::TableRef& p) { return p.col(proper.prop_name) == Value(name); });
}

std::vector<PropertyRow> storedPropertiesOfForm(data::DataSession& session, const QString& form)
{
    const QString name = propertyPath(form);
    return run(session, [&](const data::Query::TableRef& p) {
        // The added dot marks the end of the form's name: for KLANT the path KLANT.NAAM matches,
        // KLANTEN.NAAM does not.
        return p.col(proper.prop_name) == Value(name)
            || data::beginsWith(p.col(proper.prop_name), Value(name + QLatin1Char('.')));
    });
}

std::optional<PropertyRow> storedProperty(data::DataSession& session, const QString& path, const QString& code)
{
    OwnArea own(session);
    if (!seekRow(own.area, propertyPath(path), codeKey(code)))
        return std::nullopt;
    return rowOf(own.area.current());
}

void storeProperty(data::DataSession& session, const PropertyRow& row)
{
    OwnArea own(session);
    const QString path = propertyPath(row.path);
    const QString code = codeKey(row.code);
    data::Record r(proper);
    r.set(proper.prop_name, path);
    r.set(proper.prop_code, code);
    r.set(proper.prop_chrval, row.text);
    r.set(proper.prop_numval, row.number);
    r.set(proper.prop_logval, row.logical);
    if (seekRow(own.area, path, code)) {
        // The three fields are written one by one; the transaction keeps a new text from being
        // stored beside an old number.
        data::Transaction t(own.session.database());
        own.area.set(proper.prop_chrval, row.text);
        own.area.set(proper.prop_numval, row.number);
        own.area.set(proper.prop_logval, row.logical);
        t.commit();
    } else {
        own.area.appendRecord(r);
    }
}

void toggleProperty(data::DataSession& session, const QString& path, const QString& code, bool shown)
{
    OwnArea own(session);
    if (seekRow(own.area, propertyPath(path), codeKey(code))) {
        // The stored value decides here, and `shown` is ignored.
        own.area.set(proper.prop_logval, !own.area.current()[proper.prop_logval]);
        return;
    }
    data::Record r(proper);
    r.set(proper.prop_name, propertyPath(path));
    r.set(proper.prop_code, codeKey(code));
    // An object that shows true gets a row with false; the next call finds that row and turns it
    // to true.
    r.set(proper.prop_logval, !shown);
    own.area.appendRecord(r);
}

void resetProperties(data::DataSession& session, const QString& path)
{
    OwnArea own(session);
    data::WorkArea& a = own.area;
    const QString name = propertyPath(path);
    a.setOrder(proper.prop);
    data::Transaction t(own.session.database());
    // The path is padded to the full field width so that a longer path with the same beginning
    // does not match. Each pass searches again from the key instead of skipping on from the
    // removed row.
    while (a.seek(text::padRight(name, proper.prop_name.def().width), true))
        a.remove();
    t.commit();
}

} // namespace orv::session
