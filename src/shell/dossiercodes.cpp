/*
 * Keeps the login codes of a dossier as password hashes in its settings table and checks typed
 * text against them. Both setters check the key first and end in the same store step, which writes
 * one row per key. Reading goes the other way: it gathers the hashes of the known keys into an
 * object. Later checks use that copy, so a code stored afterwards is seen only after a new read.
 */
#include "shell/dossiercodes.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/os/secrets.h"
#include "schema/shell.h"

namespace orv::shell {

namespace {

using schema::f_sysvar;

// The settings row of a code: a dossier-wide row that no declared setting uses.
QString rowName(const QString& key)
{
    return QStringLiteral("LOGINCODE_") + key.toUpper();
}

void checkKey(const QString& key)
{
    if (!DossierCodes::keys().contains(key.toLower()))
        throw Error(
            ErrorKind::Invalid,
            QStringLiteral("%1 is geen code; kies uit %2").arg(key, DossierCodes::keys().join(QStringLiteral(", "))));
}

void store(data::DataSession& session, const QString& key, const QString& hash)
{
    auto& a = session.select(f_sysvar);
    a.setOrder(f_sysvar.code);
    const QString name = rowName(key);
    // An existing row is overwritten, so setting a code again adds no second row for its key.
    if (a.seek(name, true)) {
        a.set(f_sysvar.sv_valuec, hash);
        return;
    }
    data::Record r(f_sysvar);
    r.set(f_sysvar.sv_code, name);
    r.set(f_sysvar.sv_valuec, hash);
    a.appendRecord(r);
}

} // namespace

const QStringList& DossierCodes::keys()
{
    static const QStringList k {QStringLiteral("maker"), QStringLiteral("mode1"), QStringLiteral("mode2"),
                                QStringLiteral("mode3"), QStringLiteral("mode4"), QStringLiteral("mode5"),
                                QStringLiteral("mode6")};
    return k;
}

DossierCodes DossierCodes::read(data::DataSession& session)
{
    DossierCodes codes;
    auto& a = session.select(f_sysvar);
    a.setOrder(f_sysvar.code);
    for (const QString& key : keys())
        if (a.seek(rowName(key), true)) {
            // A row with a blank value counts as no code: its key stays out of the map, and has()
            // and isCode() give false.
            const QString hash = text::trim(a[f_sysvar.sv_valuec]);
            if (!hash.isEmpty())
                codes.hashes_.insert(key, hash);
        }
    return codes;
}

void DossierCodes::set(data::DataSession& session, const QString& key, const QString& code)
{
    checkKey(key);
    // Trimmed as in isCode(): a hash that included outer blanks would never match there.
    store(session, key, os::hashPassword(code.trimmed()));
}

void DossierCodes::setHash(data::DataSession& session, const QString& key, const QString& hash)
{
    checkKey(key);
    if (!hash.startsWith(QLatin1String("$argon2")))
        throw Error(ErrorKind::Invalid, QStringLiteral("De code %1 is geen versleutelde code").arg(key));
    store(session, key, hash);
}

bool DossierCodes::isCode(const QString& key, const QString& typed) const
{
    const QString hash = hashes_.value(key.toLower());
    return !hash.isEmpty() && os::verifyPassword(hash, typed.trimmed());
}

} // namespace orv::shell
