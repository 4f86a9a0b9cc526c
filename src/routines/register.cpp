/*
 * Keeps short texts per user and per workstation in tables, answers permission questions from
 * memory, and opens forms by name. The register and workstation functions seek a padded key in a
 * private work area, then read, overwrite or append one row. PerUser works through a query instead
 * and keeps a user's rows until the database or its permis write count changes. DoForm shows
 * nothing itself but drives the installed FormHost, so a host has to be set before it is called.
 * The overloads without a session pass the default one on.
 */
#include "routines/register.h"

#include "platform/base/text.h"
#include "platform/data/query.h"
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
// Not owned: the pointer is just stored, so the host has to live as long as it is installed here.
FormHost* theFormHost = nullptr;

// Padding both parts makes the user start at a fixed position: with a key width of 10, "ABC" is
// followed by seven spaces and then the user.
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

// A switched-off register, a missing row and a stored blank all give an empty text, so a caller
// cannot tell them apart.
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
    // A row that is found is overwritten in place; the append below is reached when the seek
    // fails, so a repeated call adds no second row.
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

// What a user may do, per database, until the permissions are written: the menus and forms ask the same
// few keys after every action. Only refusals (and refusals lifted again) are stored, so a user's rows are
// few and are read together the first time one of them is asked.
struct RightsMemo {
    struct Row {
        bool open = true;
        bool edit = true;
    };
    // Weak, so that the memo does not keep a closed database alive; an expired pointer gives null
    // and matches no open one.
    std::weak_ptr<data::Database> db;
    quint64 writes = 0;
    std::unordered_map<QString, std::unordered_map<QString, Row>> users; // by user, then by key
};

RightsMemo& rightsMemo()
{
    static RightsMemo memo;
    return memo;
}

// Reads all rows of one user in one query. The keys are stored right-trimmed, the form in which
// PerUser looks them up; when a key occurs twice, emplace keeps the first row.
std::unordered_map<QString, RightsMemo::Row> readRights(data::DataSession& session, const QString& user)
{
    data::Query q(session.database());
    auto p = q.from(permis);
    q.select({p.col(permis.per_code), p.col(permis.per_actief), p.col(permis.per_edit)});
    q.where(p.col(permis.per_user) == Value(user));
    auto rows = q.run(QStringLiteral("_permissies"));
    std::unordered_map<QString, RightsMemo::Row> rights;
    for (const data::Record& r : rows->rows())
        rights.emplace(text::trimRight(r.value(0).text()),
                       RightsMemo::Row {r.value(1).logical(), r.value(2).logical()});
    return rights;
}

} // namespace

bool PerUser(data::DataSession& session, const QString& user, const QString& key, bool edit)
{
    if (session::app().maker)
        return true;
    RightsMemo& memo = rightsMemo();
    data::Database& db = session.database();
    const quint64 writes = db.writes(permis);
    // Another database or a moved write count drops the rights of all users. The count was taken
    // before any rows are read, so a write that lands in between still shows as a difference at
    // the next call.
    if (memo.db.lock().get() != &db || memo.writes != writes) {
        memo.db = session.databasePtr();
        memo.writes = writes;
        memo.users.clear();
    }
    auto it = memo.users.find(user);
    // A user without rows gets an empty map, so the next question about that user needs no query
    // either.
    if (it == memo.users.end())
        it = memo.users.emplace(user, readRights(session, user)).first;
    // A key is as wide as its field; without a row the user may.
    const auto row = it->second.find(text::trimRight(text::padRight(key, permis.per_code.def().width)));
    // A row with open true and edit false answers true to a plain question and false when edit is
    // asked.
    return row == it->second.end() || (edit ? row->second.edit : row->second.open);
}

bool PerUser(const QString& user, const QString& key, bool edit)
{
    return PerUser(defaultSession(), user, key, edit);
}

bool perCurrentUser(const QString& key, bool edit)
{
    return PerUser(session::app().user, key, edit);
}

// An absent value reads; a value that is present but empty is stored. The register's on/off switch
// plays no part here.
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
    // Code 12 with document 7 and print gives (7, 12, true); code 12 alone gives (12, modal). With
    // a document the modal flag is not passed on, and without a code the list stays empty even
    // when print is set.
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
        // Parameters reach a form through open, so another document means closing the form first.
        // In any other status the form has been brought forward and the asked document is dropped.
        if (*status == 1) {
            host->close(form);
            host->open(form, parameters);
        }
    } else if (withCode) {
        host->goTo(form, code);
    }
}

} // namespace orv::routines
