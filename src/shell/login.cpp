/*
 * Decides whether a typed password lets someone in and fills the application's state accordingly.
 * A confirmation tries the maker code, then the mode codes, and only then the chosen user's own
 * password. The user lookups share the session's users table: a successful search leaves it on the
 * found record, and the reads and writes that follow rely on that position. Changing a password
 * takes two steps, first judging the fields and then storing the result.
 */
#include "shell/login.h"

#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/os/secrets.h"
#include "schema/shell.h"
#include "session/app.h"
#include "session/messages.h"
#include "session/sysvar.h"
#include "shell/sessionfiles.h"

namespace orv::shell {

namespace {

using schema::users;

bool isHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

} // namespace

Login::Login(session::App& app, data::DataSession& session, DossierCodes codes, bool fastLogin)
    : app_(app), session_(session), codes_(std::move(codes)), fastLogin_(fastLogin)
{ }

QStringList Login::userNames() const
{
    QStringList out;
    auto& u = session_.select(users);
    u.setOrder(-1);
    for (u.goTop(); !u.eof(); u.skip())
        out << text::trim(u[users.us_naam]);
    return out;
}

QString Login::proposedName(const QString& given, const QString& pcuser)
{
    if (!given.trimmed().isEmpty())
        return given.trimmed();
    if (!pcuser.trimmed().isEmpty())
        return pcuser.trimmed();
    // Takes what follows the first "#" of the network id: "PC1#jan" gives "JAN". Without a "#" the
    // name is empty.
    return text::upper(networkId().section(QLatin1Char('#'), 1).trimmed());
}

bool Login::exists(const QString& name) const
{
    if (name.trimmed().isEmpty())
        return false;
    auto& u = session_.select(users);
    u.setOrder(users.user);
    return u.seek(text::upper(name.trimmed()), true);
}

QString Login::storedPassword(const QString& name) const
{
    // Not just a check: exists() also moves the table to the user's record, which the next line
    // reads.
    if (!exists(name))
        return {};
    return text::trim(session_.select(users)[users.us_paswoord]);
}

bool Login::matches(const QString& stored, const QString& typed)
{
    const QString t = typed.trimmed();
    const QString s = stored.trimmed();
    // An empty stored password matches only empty input; it does not let every text through.
    if (s.isEmpty())
        return t.isEmpty();
    if (isHash(s))
        return os::verifyPassword(s, t);
    return s == t;
}

bool Login::letInWithoutDialog(const QString& name, bool nameGiven)
{
    // All three must hold: the user exists, has no password, and was named by the caller or fast
    // login is on. The language stays as it was on this path.
    if (!exists(name) || !storedPassword(name).isEmpty() || !(nameGiven || fastLogin_))
        return false;
    grant(name, false);
    return true;
}

Login::Outcome Login::confirm(const QString& name, const QString& typed)
{
    const QString t = typed.trimmed();
    // Tested before the name is looked at, so it needs no selected user and costs no try.
    if (!t.isEmpty() && codes_.isCode(QStringLiteral("maker"), t)) {
        app_.maker = true;
        app_.user = QStringLiteral("KIV");
        return Outcome::LoggedIn;
    }
    // Back to the defaults at each attempt, so that nothing of an earlier mode lingers; a matching
    // mode code then changes them below.
    app_.allowPropChange = false;
    app_.loadProperties = true;
    app_.allProperties = false;
    session::sysvar().set(session::sv.vertaal, false);
    struct Mode {
        const char* key;
        int allowPropChange; // -1 unchanged
        int loadProperties;
        int allProperties;
        bool translate;
    };
    static const Mode modes[] = {
        {"mode1", 1, 1, 0, false}, {"mode2", 1, 1, 1, false},   {"mode3", 1, 0, 0, false},
        {"mode4", 1, 0, 1, false}, {"mode5", -1, -1, -1, true}, {"mode6", -1, -1, -1, true},
    };
    if (!t.isEmpty())
        for (const Mode& m : modes) {
            if (!codes_.isCode(QString::fromLatin1(m.key), t))
                continue;
            // With -1 the three settings keep the defaults from above, as for mode5 and mode6,
            // which only switch on the translation setting. mode3, for one, allows property
            // changes but turns the loading of properties off.
            if (m.allowPropChange >= 0) {
                app_.allowPropChange = m.allowPropChange == 1;
                app_.loadProperties = m.loadProperties == 1;
                app_.allProperties = m.allProperties == 1;
            }
            if (m.translate)
                session::sysvar().set(session::sv.vertaal, true);
            return Outcome::LoggedIn;
        }
    if (!exists(name))
        return Outcome::Stay;
    const QString stored = storedPassword(name);
    if (!matches(stored, t)) {
        // Only a wrong password for an existing user counts. Starting at 3, the first two leave 2
        // and 1 and show the message; the third reaches 0 and is refused without one.
        if (--tries_ <= 0)
            return Outcome::Refused;
        session::Dsp_Message(
            app_.tr(QStringLiteral("_SYSTEEM.LOGIN1"), QStringLiteral("Paswoord verkeerd ! Probeer opnieuw.")), 2);
        return Outcome::Stay;
    }
    // The clear text is known only at this moment, so a clear or outdated stored password is
    // replaced by a new hash now. An empty one is left empty.
    if (!stored.isEmpty() && (!isHash(stored) || os::passwordHashIsOutdated(stored)))
        storePassword(name, t);
    grant(name, true);
    return Outcome::LoggedIn;
}

void Login::grant(const QString& name, bool withLanguage)
{
    auto& u = session_.select(users);
    u.setOrder(users.user);
    u.seek(text::upper(name.trimmed()), true);
    app_.user = text::trim(u[users.us_init]);
    app_.userName = text::trim(u[users.us_naam]);
    if (withLanguage && !text::trim(u[users.us_taal]).isEmpty())
        app_.language = text::trim(u[users.us_taal]);
    // Without permissions in use, the group and its rights are not looked up.
    if (!app_.permissions)
        return;
    app_.group = text::trim(u[users.us_grp]);
    auto& g = session_.select(schema::usergrp);
    g.setOrder(schema::usergrp.code);
    if (g.seek(text::upper(app_.group), true)) {
        app_.advancedAccess = g[schema::usergrp.ug_adv];
    } else {
        // The user's group was not found. If the group table has no record at all, permissions are
        // switched off; if it holds other groups, they stay on.
        g.setOrder(-1);
        g.goTop();
        if (g.eof())
            app_.permissions = false;
    }
}

QString Login::judgeChange(const QString& stored, const QString& old, const QString& fresh, const QString& confirm)
{
    // The old password is judged first, so a wrong one is reported even when the confirmation
    // differs too.
    if (!matches(stored, old)) {
        session::Dsp_Message(QStringLiteral("Paswoord is verkeerd !"), 2);
        return QString::fromLatin1(noNewPassword);
    }
    if (fresh.trimmed() != confirm.trimmed()) {
        session::Dsp_Message(QStringLiteral("Bevestiging paswoord is niet gelijk !"), 2);
        return QString::fromLatin1(noNewPassword);
    }
    session::Dsp_Message(QStringLiteral("Paswoord wordt gewijzigd !"), 2);
    return fresh.trimmed();
}

void Login::storePassword(const QString& name, const QString& password)
{
    if (!exists(name))
        return;
    auto& u = session_.select(users);
    // An empty password is stored as empty text and not as a hash, because matches() and
    // letInWithoutDialog() recognise a user without password by that emptiness.
    u.set(users.us_paswoord, password.trimmed().isEmpty() ? QString() : os::hashPassword(password.trimmed()));
}

} // namespace orv::shell
