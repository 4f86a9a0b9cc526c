#include "routines/register.h"

#include "platform/base/text.h"
#include "routines/scoped.h"
#include "schema/logs.h"
#include "schema/shell.h"
#include "session/app.h"

#include <unordered_map>

namespace orv::routines {

using schema::f_usset;
using schema::permis;
using schema::register_;

namespace {

bool registerIsOn = true;
FormHost* theFormHost = nullptr;

QString registerKey(const QString& key, const QString& user)
{
    return text::padRight(key, register_.rg_key.def().width) + text::padRight(user, register_.rg_user.def().width);
}

} // namespace

void setRegisterOn(bool on)
{
    registerIsOn = on;
}

bool registerOn()
{
    return registerIsOn;
}

QString RegRead(data::DataSession& session, const QString& key, const QString& user)
{
    if (!registerIsOn)
        return {};
    PrivateArea a(session, register_);
    a->setOrder(register_.Code);
    return a->seek(registerKey(key, user), true) ? text::trim(a->current()[register_.rg_value]) : QString();
}

QString RegRead(const QString& key, const QString& user)
{
    return RegRead(defaultSession(), key, user);
}

void RegSet(data::DataSession& session, const QString& key, const QString& user, const QString& value)
{
    if (!registerIsOn)
        return;
    PrivateArea a(session, register_);
    a->setOrder(register_.Code);
    if (a->seek(registerKey(key, user), true)) {
        a->set(register_.rg_value, value);
        return;
    }
    data::Record row(register_);
    row.set(register_.rg_key, key);
    row.set(register_.rg_user, user);
    row.set(register_.rg_value, value);
    a->appendRecord(row);
}

void RegSet(const QString& key, const QString& user, const QString& value)
{
    RegSet(defaultSession(), key, user, value);
}

namespace {

// The answers already given, per database, until the permissions are written: the menus and forms ask the
// same few keys after every action.
struct RightsMemo {
    std::weak_ptr<data::Database> db;
    quint64 writes = 0;
    std::unordered_map<QString, bool> answers; // by edit flag, user and key
};

RightsMemo& rightsMemo()
{
    static RightsMemo memo;
    return memo;
}

} // namespace

bool PerUser(data::DataSession& session, const QString& user, const QString& key, bool edit)
{
    if (session::app().maker)
        return true;
    RightsMemo& memo = rightsMemo();
    data::Database& db = session.database();
    const quint64 writes = db.writes(permis);
    if (memo.db.lock().get() != &db || memo.writes != writes) {
        memo.db = session.databasePtr();
        memo.writes = writes;
        memo.answers.clear();
    }
    const QString asked = QString(edit ? QLatin1Char('E') : QLatin1Char('A')) + user + QLatin1Char('\n') + key;
    if (const auto it = memo.answers.find(asked); it != memo.answers.end())
        return it->second;
    PrivateArea a(session, permis);
    a->setOrder(permis.code);
    const bool allowed = !a->seek(text::padRight(key, permis.per_code.def().width) + user, true)
        || (edit ? a->current()[permis.per_edit] : a->current()[permis.per_actief]);
    memo.answers.emplace(asked, allowed);
    return allowed;
}

bool PerUser(const QString& user, const QString& key, bool edit)
{
    return PerUser(defaultSession(), user, key, edit);
}

bool perCurrentUser(const QString& key, bool edit)
{
    return PerUser(session::app().user, key, edit);
}

QString MachineRegisterKey(data::DataSession& session, const QString& code, const std::optional<QString>& value)
{
    const QString workstation = session::app().workstation;
    PrivateArea a(session, f_usset);
    a->setOrder(f_usset.code);
    const bool found = a->seek(text::padRight(workstation, f_usset.uss_user.def().width) + code, true);
    if (!value)
        return found ? text::trim(a->current()[f_usset.uss_set1]) : QString();
    if (found) {
        a->set(f_usset.uss_set1, *value);
    } else {
        data::Record row(f_usset);
        row.set(f_usset.uss_user, workstation);
        row.set(f_usset.uss_code, code);
        row.set(f_usset.uss_set1, *value);
        a->appendRecord(row);
    }
    return {};
}

QString MachineRegisterKey(const QString& code, const std::optional<QString>& value)
{
    return MachineRegisterKey(defaultSession(), code, value);
}

void setFormHost(FormHost* host)
{
    theFormHost = host;
}

FormHost* formHost()
{
    return theFormHost;
}

void DoForm(const QString& form, const Value& code, const Value& document, bool print, bool modal)
{
    FormHost* host = theFormHost;
    if (!host)
        throw Error(ErrorKind::Missing, QStringLiteral("Scherm %1 kan niet geopend worden").arg(form));
    const bool withCode = !code.isEmpty();
    const bool withDocument = withCode && !document.isEmpty();
    std::vector<Value> parameters;
    if (withDocument)
        parameters = {document, code};
    else if (withCode)
        parameters = {code, Value(modal)};
    if (withCode && print)
        parameters.emplace_back(true);

    const std::optional<int> status = host->openStatus(form);
    if (!status) {
        host->open(form, parameters);
        return;
    }
    host->bringForward(form);
    if (withDocument) {
        if (*status == 1) {
            host->close(form);
            host->open(form, parameters);
        }
    } else if (withCode) {
        host->goTo(form, code);
    }
}

} // namespace orv::routines
