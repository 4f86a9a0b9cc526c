/*
 * Finds a dossier's folder and database and holds a lock on it for a session. Names become
 * folders, folders become connection texts, and the registered resolver joins both steps for code
 * that knows only the name. DossierDatabase opens such a connection and keeps the lock until it is
 * destroyed.
 */
#include "shell/dossier.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/session.h"
#include "platform/os/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::shell {

QString dataFolder(const QString& dossierFolder)
{
    return os::resolvePath(dossierFolder, QStringLiteral("DATA"));
}

QString serverFile(const QString& dossierFolder)
{
    return os::resolvePath(dataFolder(dossierFolder), QStringLiteral("SERVER.TXT"));
}

QString connectionOf(const QString& dossierFolder)
{
    QFile f(serverFile(dossierFolder));
    // A server file that cannot be opened, or has only blank and comment lines, leads to the
    // SQLite file below.
    if (f.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (QString line : lines) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            // The first line with content decides: "# note" is passed over, then
            // "postgres:host=server" is returned whole, prefix included.
            if (!line.startsWith(QStringLiteral("postgres:")))
                throw Error(
                    ErrorKind::Invalid,
                    QStringLiteral("%1 noemt geen PostgreSQL-server").arg(QDir::toNativeSeparators(f.fileName())));
            return line;
        }
    }
    return QStringLiteral("sqlite:")
        + os::resolvePath(dataFolder(dossierFolder), QString::fromLatin1(databaseName) + ".db");
}

bool hasDatabase(const QString& dossierFolder)
{
    // Existence is enough here; the content is first judged by connectionOf.
    if (QFileInfo::exists(serverFile(dossierFolder)))
        return true;
    return QFileInfo::exists(os::resolvePath(dataFolder(dossierFolder), QString::fromLatin1(databaseName) + ".db"));
}

QStringList listDossiers(const QString& folder)
{
    QStringList out;
    const QDir dir(folder);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (text::upper(fi.fileName()).endsWith(QLatin1String(dossierSuffix)))
            out << fi.fileName();
    return out;
}

QString dossierFolder(const QString& programFolder, const QString& dossier)
{
    QString name = dossier.trimmed();
    // "demo" becomes "demo.DOS", while "demo.dos" stays as it is.
    if (!text::upper(name).endsWith(QLatin1String(dossierSuffix)))
        name += QLatin1String(dossierSuffix);
    return os::resolvePath(programFolder, name);
}

void registerDossierResolver(const QString& programFolder)
{
    data::Dossiers::setResolver(
        [programFolder](const QString& dossier) { return connectionOf(dossierFolder(programFolder, dossier)); });
}

std::unique_ptr<DossierDatabase> DossierDatabase::open(const QString& dossierFolder, bool exclusive)
{
    return openTarget(connectionOf(dossierFolder), exclusive);
}

std::unique_ptr<DossierDatabase> DossierDatabase::openTarget(const QString& target, bool exclusive)
{
    auto db = data::Database::open(target);
    // The database object itself is the lock's owner, and the destructor must name the same one to
    // unlock. On refusal the local pointer lets go of the database.
    if (!db->tryLockDossier(db.get(), exclusive))
        return nullptr;
    return std::unique_ptr<DossierDatabase>(new DossierDatabase(std::move(db), exclusive));
}

DossierDatabase::DossierDatabase(std::shared_ptr<data::Database> db, bool exclusive)
    : db_(std::move(db)), exclusive_(exclusive)
{ }

DossierDatabase::~DossierDatabase()
{
    // An exception leaving a destructor would end the program.
    try {
        db_->unlockDossier(db_.get());
    } catch (...) {
        // The connection is gone; so is the lock.
    }
}

} // namespace orv::shell
