/*
 * Looks up and stores one text per pair of key and user; both functions pass the same check, open
 * a data session of their own and seek the same padded code.
 */
#include "controls/register.h"

#include "platform/base/text.h"
#include "schema/logs.h"
#include "session/app.h"

namespace orv::controls {

namespace {
bool open()
{
    const session::App& app = session::app();
    return app.useRegister && app.hasDatabase();
}
} // namespace

QString readRegister(const QString& key, const QString& user)
{
    if (!open())
        return {};
    const auto& r = schema::register_;
    data::DataSession s(session::app().databasePtr());
    auto& a = s.select(r);
    a.setOrder(r.Code);
    // Key and user each fill ten places, so "AB" and "JAN" become AB, eight blanks, JAN and seven
    // blanks.
    if (!a.seek(text::padRight(key, 10) + text::padRight(user, 10), true))
        return {};
    return text::trim(a[r.rg_value]);
}

void writeRegister(const QString& key, const QString& user, const QString& value)
{
    if (!open())
        return;
    const auto& r = schema::register_;
    data::DataSession s(session::app().databasePtr());
    auto& a = s.select(r);
    a.setOrder(r.Code);
    if (a.seek(text::padRight(key, 10) + text::padRight(user, 10), true)) {
        // An existing row is changed in place, so the pair does not get a second one.
        a.set(r.rg_value, value);
        return;
    }
    data::Record row(r);
    row.set(r.rg_key, key);
    row.set(r.rg_user, user);
    row.set(r.rg_value, value);
    a.appendRecord(row);
}

} // namespace orv::controls
