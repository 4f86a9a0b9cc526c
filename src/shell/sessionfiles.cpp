/*
 * Prepares what a session needs around the database: settings from ini files, the workstation's
 * identity, a temporary folder, and the files that show others the program is running. readini()
 * feeds the lines of two files through applyIniLines(), which passes over protected names, and
 * then fills in the workstation and message dossier if they are still empty. StatusFile and
 * PresenceFile each signal their presence by a lock held for as long as their lock object lives.
 */
#include "shell/sessionfiles.h"

#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "routines/files.h"
#include "routines/fileuse.h"
#include "session/app.h"
#include "shell/admin/sessions.h"
#include "shell/dossier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace orv::shell {

namespace {

// Only the value is turned to upper case, so `word` must be given in capitals.
bool beginsWith(const QString& value, const char* word)
{
    return text::upper(value).startsWith(QLatin1String(word));
}

} // namespace

std::vector<IniLine> readIniFile(const QString& path, bool upperCase)
{
    std::vector<IniLine> out;
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return out;
    // Fewer than three bytes cannot hold a key, an equals sign and a value, so a stray line end at
    // the end of the file is not read.
    while (f.size() - f.pos() >= 3) {
        const QString line = routines::F_ReadLn(f, 600);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Splits at the first equals sign only: "DIR = C:\A=B" gives the key "DIR" and the value
        // "C:\A=B".
        IniLine l {line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
        if (upperCase) {
            l.key = text::upper(l.key);
            l.value = text::upper(l.value);
        }
        out.push_back(l);
    }
    return out;
}

// When a key is repeated, the last line wins. FASTLOGIN counts by its presence, so even
// "FASTLOGIN=NO" turns it on, while REPAIR is on for each value except NO.
EntryKeys readEntryKeys(const QString& file)
{
    EntryKeys keys;
    for (const IniLine& l : readIniFile(file, true)) {
        if (l.key == QLatin1String("DIR"))
            keys.dir = l.value;
        else if (l.key == QLatin1String("USER"))
            keys.user = l.value;
        else if (l.key == QLatin1String("FASTLOGIN"))
            keys.fastLogin = true;
        else if (l.key == QLatin1String("REPAIR"))
            keys.repair = l.value != QLatin1String("NO");
    }
    return keys;
}

// Names the settings an ini line may not change, among them the login state and the permissions.
// Case and surrounding spaces do not matter.
bool protectedProperty(const QString& name)
{
    static const QStringList names {
        QStringLiteral("kiv"),
        QStringLiteral("login_loggedin"),
        QStringLiteral("loginok"),
        QStringLiteral("login_exclusive"),
        QStringLiteral("logtype"),
        QStringLiteral("permissions"),
        QStringLiteral("advancedaccess"),
        QStringLiteral("usergrp"),
        QStringLiteral("username"),
        QStringLiteral("allowpropchange"),
        QStringLiteral("allproperties"),
    };
    return names.contains(text::lower(name.trimmed()));
}

void applyIniLines(session::App& app, const std::vector<IniLine>& lines, QString* proposedUser)
{
    for (const IniLine& l : lines) {
        const QString name = text::lower(l.key);
        // The user is only a proposal handed back to the caller, and a session that is already
        // logged in ignores it.
        if (name == QLatin1String("user")) {
            if (!app.loggedIn && proposedUser)
                *proposedUser = l.value;
            continue;
        }
        if (protectedProperty(name) || !session::App::hasProperty(name))
            continue;
        // The type of the property's present value decides how the text is read. A logical that
        // begins with neither YES nor NO, or a number that does not parse, leaves the property as
        // it was.
        const ValueType type = app.property(name).type();
        try {
            if (type == ValueType::Logical) {
                if (beginsWith(l.value, "YES"))
                    app.setProperty(name, Value(true));
                else if (beginsWith(l.value, "NO"))
                    app.setProperty(name, Value(false));
            } else if (type == ValueType::Number) {
                if (const auto d = Decimal::parse(l.value))
                    app.setProperty(name, Value(*d));
            } else {
                app.setProperty(name, Value(l.value));
            }
        } catch (const Error&) {
            // A value the property cannot take is passed over, as a name that is no property.
        }
    }
}

// The order matters: the second file is applied after the one in the program folder and so
// overrides it. Its lines are read in upper case, which means text values from it arrive in
// capitals.
void readini(session::App& app, QString* proposedUser)
{
    if (app.programFolder.isEmpty())
        app.programFolder = QDir::currentPath();
    applyIniLines(app, readIniFile(os::resolvePath(app.programFolder, QString::fromLatin1(startupFileName)), false),
                  proposedUser);
    QString second = os::resolvePath(app.tempFolder, QString::fromLatin1(startupFileName));
    if (!QFileInfo::exists(second))
        second = os::resolvePath(QStringLiteral("C:\\") + QString::fromLatin1(startupFileName));
    applyIniLines(app, readIniFile(second, true), proposedUser);

    // Takes the part before the number sign: "PC01 # jan" gives "PC01".
    if (app.workstation.trimmed().isEmpty())
        app.workstation = networkId().section(QLatin1Char('#'), 0, 0).trimmed();

    // Chooses only when there is no doubt: the single dossier found, or the other one of two when
    // one is BASE.DOS. With three dossiers the setting stays empty.
    if (app.messageDossier.isEmpty()) {
        QStringList found = listDossiers(QDir::currentPath());
        found.sort();
        if (found.size() == 1)
            app.messageDossier = found.front();
        else if (found.size() == 2 && found.contains(QStringLiteral("BASE.DOS"), Qt::CaseInsensitive))
            app.messageDossier = text::upper(found[0]) == QLatin1String("BASE.DOS") ? found[1] : found[0];
    }
}

QString networkUser()
{
    // The logged-on account as the system tells it; the home folder's name where no variable says it.
    for (const char* name : {"USERNAME", "USER", "LOGNAME"})
        if (QString user = qEnvironmentVariable(name); !user.isEmpty())
            return user;
    return QDir::home().dirName();
}

// The machine name is in capitals, the user as the system gives it. Stored workstation properties
// are keyed by this text and readini() splits it at the number sign, so a change of format loses
// the old rows.
QString networkId()
{
    return text::upper(QSysInfo::machineHostName()) + QStringLiteral(" # ") + networkUser();
}

// Tries a folder of its own under the user's profile, then under TMP, and last under the system's
// temporary folder. Leftover files are then cleared from it, and the path is returned with a
// closing slash.
QString maketempdir(const QProcessEnvironment& env)
{
    const auto usable = [](const QString& folder) { return !folder.isEmpty() && QFileInfo(folder).isDir(); };
    QString chosen;
    QString profile = env.value(QStringLiteral("USERPROFILE"));
#ifndef _WIN32
    if (profile.isEmpty())
        profile = env.value(QStringLiteral("HOME"));
#endif
    if (usable(profile)) {
        const QString kiv = os::joinPath(profile, QStringLiteral("kiv"));
        if (QDir().mkpath(kiv))
            chosen = kiv;
    }
    const QString tmp = env.value(QStringLiteral("TMP"));
    if (chosen.isEmpty() && usable(tmp)) {
        // Never the shared folder itself: other programs' files lie there.
        const QString kiv = os::joinPath(tmp, QStringLiteral("kiv"));
        if (QDir().mkpath(kiv))
            chosen = kiv;
    }
    if (chosen.isEmpty()) {
        chosen = os::joinPath(QDir::tempPath(), QStringLiteral("kivtemp"));
        QDir().mkpath(chosen);
    }
    static const QStringList leftovers {QStringLiteral("*.rep"), QStringLiteral("*.sty"), QStringLiteral("*.lbl"),
                                        QStringLiteral("*.dbf"), QStringLiteral("*.fpt"), QStringLiteral("*.pdf"),
                                        QStringLiteral("*.cdx"), QStringLiteral("*.idx")};
    QDir dir(chosen);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString lower = text::lower(fi.fileName());
        for (const QString& pattern : leftovers)
            if (lower.endsWith(pattern.mid(1))) {
                QFile::remove(fi.filePath());
                break;
            }
    }
    if (!chosen.endsWith(QLatin1Char('/')))
        chosen += QLatin1Char('/');
    return chosen;
}

StatusFile::StatusFile(QString programFolder) : folder_(std::move(programFolder)) { }

QString StatusFile::path() const
{
    return os::resolvePath(folder_, QString::fromLatin1(statusFileName));
}

// Lets go of the former lock first, so after a failed call nothing is held, even if a lock was
// held before. The file is made when missing because the lock needs something to lock.
bool StatusFile::hold(bool exclusive)
{
    release();
    const QString file = path();
    if (!QFileInfo::exists(file))
        os::writeFile(file, QByteArrayLiteral("* KIV LOGIN STATUS *"));
    auto lock = std::make_unique<os::LockFile>(file);
    if (!lock->lockWhole(exclusive ? os::LockMode::Exclusive : os::LockMode::Shared, true))
        return false;
    lock_ = std::move(lock);
    return true;
}

void StatusFile::release()
{
    lock_.reset();
}

// A hold of this object already counts as use, so the file is only probed when it holds none.
bool StatusFile::inUse() const
{
    if (held())
        return true;
    return routines::isInUse(path());
}

PresenceFile::~PresenceFile()
{
    remove();
}

// Replaces an earlier presence file, then writes and locks a new one in the dossier's Id folder. A
// folder that cannot be made raises an Io error that names both paths.
void PresenceFile::make(const QString& dossierFolder, const QString& programName)
{
    remove();
    const QString folder = os::resolvePath(dossierFolder, QStringLiteral("Id"));
    if (!QDir().mkpath(folder))
        throw Error(
            ErrorKind::Io,
            QStringLiteral("Geen toegang: kan de aanwezigheidsmap %1 niet maken (geen schrijfrecht op de map %2).")
                .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(dossierFolder)));
    QString unique;
    do {
        unique = routines::UniqueFileName().right(8);
        path_ = os::joinPath(folder, QStringLiteral("user_") + unique + QStringLiteral(".Id"));
    } while (QFileInfo::exists(path_));
    const QString content
        = QStringLiteral("USER ID  - %1 - %2 - %3")
              .arg(networkId(), clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), programName);
    os::writeFile(path_, text::toCp1252(content));
    // From here on the file counts as this object's own: remove() does nothing while there is no
    // lock object.
    lock_ = std::make_unique<os::LockFile>(path_);
    lock_->lockWhole(os::LockMode::Shared, true);
}

void PresenceFile::remove()
{
    if (!lock_)
        return;
    // The lock goes first, because Windows may refuse to delete a file that is still open. path_
    // is kept, as the message file's name is derived from it.
    lock_.reset();
    QFile::remove(path_);
    QFile::remove(messageFile());
}

QString PresenceFile::name() const
{
    return QFileInfo(path_).completeBaseName();
}

QString PresenceFile::messageFile() const
{
    return path_.isEmpty() ? QString() : admin::messageFileOf(path_);
}

// Returns true only when the working folder was really changed; an empty folder, the present one
// or a failed change gives false. Paths that differ only in case or a closing slash count as the
// same.
bool restoredefault(const QString& progdir)
{
    if (progdir.isEmpty())
        return false;
    const auto norm = [](QString p) {
        p = text::upper(os::normalizePath(p));
        if (!p.endsWith(QLatin1Char('/')))
            p += QLatin1Char('/');
        return p;
    };
    if (norm(progdir) == norm(QDir::currentPath()))
        return false;
    return QDir::setCurrent(progdir);
}

} // namespace orv::shell
