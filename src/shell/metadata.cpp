/*
 * Decides whether a dossier is behind the program, copies the program's metadata into it and
 * records how far it was brought. Everything turns on two stamps: the program's is renewed when
 * the fingerprint of the dictionary changes, and the dossier's is set equal to it after its
 * structures are updated. A caller compares the stamps first, then copies, then updates the
 * structures. The copy leaves the stamp out, so an interrupted update is still seen as
 * outstanding.
 */
#include "shell/metadata.h"

#include "platform/base/error.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "schema/all.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv::shell {

namespace {

// Shared by writing and reading, so a stamp must match it exactly. It goes to whole seconds;
// fractions of a moment are lost when it is written.
constexpr const char* stampFormat = "yyyy-MM-dd HH:mm:ss";
constexpr const char* fingerprintFile = "dictionary.sum";

// False when a file could not be copied (the others are copied all the same).
// Why a copy into `target` failed: the right that is missing, else the system's reason.
QString copyFailure(const QString& target, const QString& reason)
{
    // The first cause that applies wins, from the folder to the file. The system's reason is used
    // only when the folder exists and neither it nor an existing file lacks the write right.
    const QFileInfo t(target);
    const QFileInfo folder(t.absolutePath());
    QString why = reason;
    if (!folder.exists())
        why = QStringLiteral("de map bestaat niet");
    else if (!folder.isWritable())
        why = QStringLiteral("geen schrijfrecht op de map %1").arg(QDir::toNativeSeparators(folder.filePath()));
    else if (t.exists() && !t.isWritable())
        why = QStringLiteral("geen schrijfrecht op het bestand");
    // Both values go in with one arg() call, so a "%2" inside a path is not taken for a
    // placeholder.
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target), why);
}

// Copies the files directly in `from`, hidden ones included, but no subfolders. `except` holds
// file names and ignores case. Failures are added to the list, which is not emptied first.
bool copyFiles(const QString& from, const QString& to, const QStringList& except = {}, QStringList* failures = nullptr)
{
    const QDir source(from);
    // A missing source folder counts as success, and the target folder is then not made either.
    if (!source.exists())
        return true;
    if (!QDir().mkpath(to)) {
        if (failures)
            *failures << copyFailure(to, QStringLiteral("de map kan niet gemaakt worden"));
        return false;
    }
    bool all = true;
    for (const QFileInfo& fi : source.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (except.contains(fi.fileName(), Qt::CaseInsensitive))
            continue;
        const QString target = os::resolvePath(to, fi.fileName());
        // QFile::copy does not overwrite, so an existing target has to go first.
        QFile::remove(target);
        QFile file(fi.filePath());
        if (!file.copy(target)) {
            all = false;
            if (failures)
                *failures << copyFailure(target, file.errorString());
        }
    }
    return all;
}

} // namespace

QString metaFolder(const QString& programFolder)
{
    return os::resolvePath(programFolder, QStringLiteral("Meta"));
}

QString stampText(const QDateTime& moment)
{
    return moment.toString(QString::fromLatin1(stampFormat));
}

std::optional<QDateTime> parseStamp(const QString& text)
{
    const QDateTime t = QDateTime::fromString(text.trimmed(), QString::fromLatin1(stampFormat));
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// Reading is capped at 501 bytes, so a large file that is no stamp costs little. The line end is
// cut off, and parseStamp() trims the carriage return that writeStamp() puts before it.
std::optional<QDateTime> readStamp(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString first = QString::fromUtf8(f.readLine(501)).section(QLatin1Char('\n'), 0, 0).left(500);
    return parseStamp(first);
}

void writeStamp(const QString& file, const QDateTime& moment)
{
    // The folder may not exist yet, for example Meta in a new installation, so it is made before
    // the file is written.
    QDir().mkpath(QFileInfo(file).path());
    os::writeFile(file, (stampText(moment) + QStringLiteral("\r\n")).toUtf8());
}

QString programStampFile(const QString& programFolder)
{
    return os::resolvePath(metaFolder(programFolder), QString::fromLatin1(stampFileName));
}

QString dossierStampFile(const QString& dossierFolder)
{
    return os::resolvePath(dossierFolder, QStringLiteral("DATA/") + QString::fromLatin1(stampFileName));
}

// With the program at 2024-05-02 10:00:00, a dossier at 2024-05-01 10:00:00 needs the copy and one
// with the equal stamp does not. A dossier stamp that cannot be parsed counts as none.
bool metadataNewer(const QString& programFolder, const QString& dossierFolder)
{
    if (!QFileInfo::exists(programStampFile(programFolder)))
        return false;
    const auto program = readStamp(programStampFile(programFolder));
    const auto dossier = readStamp(dossierStampFile(dossierFolder));
    if (!dossier)
        return true;
    return program && *program > *dossier;
}

bool copyMetadata(const QString& programFolder, const QString& dossierFolder, bool skipStandardTables)
{
    const QString meta = metaFolder(programFolder);
    const QString data = os::resolvePath(dossierFolder, QStringLiteral("DATA"));
    // Meta.ID stays behind: in DATA it would mark the dossier as current before its structures are
    // updated.
    bool all = copyFiles(meta, data, {QString::fromLatin1(stampFileName)});
    const QString stdbf = os::resolvePath(meta, QStringLiteral("stdbf"));
    // Here and below the copy stands before "&& all". The other way round, one earlier failure
    // would short-circuit the expression and skip the remaining folders.
    if (!skipStandardTables)
        all = copyFiles(stdbf, data) && all;
    all = copyFiles(os::resolvePath(meta, QStringLiteral("Menu")),
                    os::resolvePath(dossierFolder, QStringLiteral("Prog")))
        && all;
    all = copyFiles(os::resolvePath(meta, QStringLiteral("Reports")),
                    os::resolvePath(dossierFolder, QStringLiteral("Reports")))
        && all;
    all = copyFiles(os::resolvePath(meta, QStringLiteral("docs/styles/default")),
                    os::resolvePath(dossierFolder, QStringLiteral("docs/styles/default")))
        && all;
    return all;
}

bool copyMetaFiles(const QString& programFolder, const QString& dossierFolder, QStringList* failures)
{
    return copyFiles(metaFolder(programFolder), os::resolvePath(dossierFolder, QStringLiteral("DATA")),
                     {QString::fromLatin1(stampFileName)}, failures);
}

void updateStructures(data::Database& db, const QString& programFolder, const QString& dossierFolder,
                      const std::function<void(const QString&)>& progress)
{
    schema::allTables();
    // An exception from here leaves the function before the stamp is written, so the dossier keeps
    // its old one and metadataNewer() goes on reporting it.
    db.updateAll(progress);
    // The dossier gets the program's stamp, not the current time, so that the two compare as equal
    // afterwards. Without a readable program stamp nothing is written.
    const auto stamp = readStamp(programStampFile(programFolder));
    if (stamp)
        writeStamp(dossierStampFile(dossierFolder), *stamp);
}

// Tables, fields and tags are hashed in the order the dictionary gives them, so a changed order
// also gives another text.
QString dictionaryFingerprint()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const data::Dictionary& dict = schema::allTables();
    for (const data::TableDef* t : dict.tables()) {
        hash.addData(t->name().toUtf8());
        for (const data::FieldDef& f : t->fields())
            hash.addData(QStringLiteral("|%1 %2 %3 %4")
                             .arg(f.name)
                             .arg(QChar(static_cast<char>(f.type)))
                             .arg(f.width)
                             .arg(f.decimals)
                             .toUtf8());
        for (const data::TagDef& tag : t->tags()) {
            QString segments;
            // Segments on field a with upper set and field b without it become "a,1;b,0;", so both
            // their order and the upper flag count.
            for (const auto& s : tag.segments)
                segments += QStringLiteral("%1,%2;").arg(s.field).arg(s.upper ? 1 : 0);
            hash.addData(QStringLiteral("#%1 %2 %3 %4")
                             .arg(tag.name, segments)
                             .arg(static_cast<int>(tag.unique))
                             .arg(tag.conditions.size())
                             .toUtf8());
        }
        hash.addData("\n");
    }
    return QString::fromLatin1(hash.result().toHex());
}

// A renewed stamp is what makes dossiers with an older one due for an update; an unchanged
// dictionary leaves them alone.
bool refreshProgramMetadata(const QString& programFolder, const QDateTime& now)
{
    const QString meta = metaFolder(programFolder);
    QDir().mkpath(meta);
    const QString sumFile = os::resolvePath(meta, QString::fromLatin1(fingerprintFile));
    const QString fingerprint = dictionaryFingerprint();
    QString stored;
    QFile f(sumFile);
    // A sum file that cannot be opened leaves `stored` empty. That never equals the 64 hex digits
    // of a SHA-256, so the stamp is renewed.
    if (f.open(QIODevice::ReadOnly))
        stored = QString::fromLatin1(f.readAll()).trimmed();
    f.close();
    if (stored == fingerprint && readStamp(programStampFile(programFolder)))
        return false;
    // The stamp goes first. If writing the fingerprint then fails, the old one remains and the
    // next call renews the stamp again; in the reverse order the change would be missed.
    writeStamp(programStampFile(programFolder), now);
    os::writeFile(sumFile, fingerprint.toLatin1() + "\n");
    return true;
}

} // namespace orv::shell
