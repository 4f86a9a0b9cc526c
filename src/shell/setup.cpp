/*
 * Lays out a program folder and builds dossiers from a template folder of text files. Set-up first
 * renews the program's own stamp and layouts, then makes the dossiers that are missing; a dossier
 * is built in a side folder and renamed into place at the end. Within a build the folders and the
 * server file come first, then the database with its tables and rows, then the settings and the
 * stamp. Table files pass from bytes to text, to lines, to typed field values, and the first bad
 * value is thrown as an Error before the load is committed.
 */
#include "shell/setup.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/database.h"
#include "platform/data/session.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "schema/all.h"
#include "session/systemsettings.h"
#include "shell/dossier.h"
#include "shell/metadata.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#ifndef ORV_TEMPLATE_DIR
// The build may define this as the folder that defaultTemplateFolder hands out; the fallback lets
// the file compile without it.
#define ORV_TEMPLATE_DIR ""
#endif

namespace orv::shell {

namespace {

// The list is a static local, so it is built once and the returned reference stays valid after the
// call.
const QStringList& dossierSubfolders()
{
    static const QStringList folders {QStringLiteral("DATA"),    QStringLiteral("Id"),     QStringLiteral("Prog"),
                                      QStringLiteral("Reports"), QStringLiteral("Import"), QStringLiteral("Export"),
                                      QStringLiteral("docs")};
    return folders;
}

// Turns one column of a table file into a value of the field's type, or throws with `where` (file
// name and line) in the text. Empty text is accepted for numbers, dates and times, which then get
// their type's default value, and for a logical, which becomes false. Blanks around the text are
// ignored except in Char and Memo fields, where it is passed on as it stands.
Value fieldValue(const data::FieldDef& f, const QString& raw, const QString& where)
{
    // Throws and so does not return: the code after a failed check, such as the use of *d below,
    // can count on a good value.
    const auto refuse = [&] {
        throw Error(ErrorKind::Invalid, QStringLiteral("%1: %2 is geen waarde voor %3").arg(where, raw, f.name));
    };
    switch (f.type) {
    case data::FieldType::Char: {
        // Stored without its trailing blanks; what is longer than the field is refused, never cut.
        const qsizetype length = text::trimRight(raw).size();
        // With a width of 5, "ABCDE" followed by two blanks counts as 5 and passes, while "ABCDEF"
        // counts as 6 and is refused. A width of 0 switches the check off.
        if (f.width > 0 && length > f.width)
            throw Error(ErrorKind::Invalid,
                        QStringLiteral("%1: de waarde van %2 is %3 tekens lang, het veld %4")
                            .arg(where, f.name)
                            .arg(length)
                            .arg(f.width));
        return Value(raw);
    }
    case data::FieldType::Memo:
        // A row is one line of the file, so a line break inside a memo is written there as a
        // backslash and an n, and becomes CR LF here.
        return Value::memo(QString(raw).replace(QStringLiteral("\\n"), QStringLiteral("\r\n")));
    case data::FieldType::Numeric:
    case data::FieldType::Integer: {
        if (raw.trimmed().isEmpty())
            return Value(Decimal());
        const auto d = Decimal::parse(raw.trimmed());
        if (!d)
            refuse();
        // The digits before the point that the field holds: its width less the point, the decimals and a sign.
        QString digits = raw.trimmed().section(QLatin1Char('.'), 0, 0);
        digits.remove(QLatin1Char('-')).remove(QLatin1Char('+'));
        // A width of 8 with 2 decimals leaves 8 - 3 = 5 digits: "12345.00" fits, but "-12345.00"
        // does not, as the sign takes one more and leaves 4.
        const int room
            = f.width - (f.decimals > 0 ? f.decimals + 1 : 0) - (raw.trimmed().startsWith(QLatin1Char('-')) ? 1 : 0);
        // Leading zeros take no room: "000123" counts as 3 digits and "0.50" as none.
        while (digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        if (f.width > 0 && digits.size() > room)
            throw Error(ErrorKind::Invalid,
                        QStringLiteral("%1: %2 is te groot voor %3 (%4 posities)")
                            .arg(where, raw.trimmed(), f.name)
                            .arg(f.width));
        return Value(*d);
    }
    case data::FieldType::Logical: {
        // Upper-cased first, so "t" and ".f." are understood too. Another word, such as "yes", is
        // refused and not quietly read as false.
        const QString t = text::upper(raw.trimmed());
        if (t == QLatin1String("T") || t == QLatin1String(".T.") || t == QLatin1String("1"))
            return Value(true);
        if (t.isEmpty() || t == QLatin1String("F") || t == QLatin1String(".F.") || t == QLatin1String("0"))
            return Value(false);
        refuse();
        break;
    }
    case data::FieldType::Date: {
        if (raw.trimmed().isEmpty())
            return Value(QDate());
        // A day that is not in the calendar, such as 2024-02-30, gives an invalid date and is
        // refused.
        const QDate d = QDate::fromString(raw.trimmed(), Qt::ISODate);
        if (!d.isValid())
            refuse();
        return Value(d);
    }
    case data::FieldType::DateTime: {
        if (raw.trimmed().isEmpty())
            return Value(QDateTime());
        // The whole pattern must be there: "2024-05-01 08:30:00" is read, "2024-05-01 08:30" is
        // refused.
        const QDateTime t = QDateTime::fromString(raw.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!t.isValid())
            refuse();
        return Value(t);
    }
    case data::FieldType::Blob:
        // There is no text form for a blob. Even an empty column is refused, so the header line of
        // a table file must not name such a field.
        refuse();
    }
    // Satisfies the compiler: each case above has returned or thrown by now.
    return {};
}

// The file's text: UTF-8 where it is valid UTF-8, else the Windows code page, or as asked.
QString decodeTableFile(const QByteArray& raw, FileEncoding encoding, const QString& file)
{
    QByteArray bytes = raw;
    // The UTF-8 byte order mark goes before any decoding: read as code page 1252 it would become
    // three visible characters in front of the first line.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (encoding == FileEncoding::Cp1252)
        return text::fromCp1252(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The choice is made for the file as a whole. An é stored as the single byte E9 before a plain
    // letter is not valid UTF-8, so that under Detect the entire text is read as code page 1252;
    // stored as C3 A9 it passes as UTF-8.
    const QString decoded = utf8(bytes);
    if (!utf8.hasError())
        return decoded;
    if (encoding == FileEncoding::Detect)
        return text::fromCp1252(bytes);
    // Asked for UTF-8: the first line that is not, named.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringDecoder line(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder does its work when its result is turned into a QString, so hasError can be
        // asked only after this line.
        const QString decodedLine = line(lines[n]);
        if (line.hasError() && !decodedLine.isEmpty())
            throw Error(ErrorKind::Invalid,
                        QStringLiteral("%1, regel %2: geen geldige UTF-8").arg(QFileInfo(file).fileName()).arg(n + 1));
    }
    return decoded;
}

// The work behind both public loaders. It runs in the caller's session and transaction and commits
// nothing itself, so a throw halfway leaves the commit of the caller unreached. Returns the number
// of rows appended.
qint64 loadTableFile(data::DataSession& session, const data::TableDef& table, const QString& file,
                     FileEncoding encoding = FileEncoding::Detect)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(ErrorKind::Io, QStringLiteral("%1 kan niet worden gelezen").arg(QDir::toNativeSeparators(file)));
    const QStringList lines = decodeTableFile(f.readAll(), encoding, file).split(QLatin1Char('\n'));
    // For each column the index of its field in the table. It stays empty until the first line
    // that is neither blank nor starts with '#', which is how the header line is told from the
    // rows.
    std::vector<int> fields;
    qint64 rows = 0;
    auto& area = session.select(table);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        // In a file with CR LF line ends the CR would otherwise stick to the last value of the
        // row.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString where = QStringLiteral("%1, regel %2").arg(QFileInfo(file).fileName()).arg(n + 1);
        // The bar cannot be quoted, so no value can contain one. "a||c" gives three values, the
        // middle one empty.
        const QStringList parts = line.split(QLatin1Char('|'));
        if (fields.empty()) {
            for (const QString& name : parts) {
                const int i = table.fieldIndex(name.trimmed());
                if (i < 0)
                    throw Error(ErrorKind::Invalid,
                                QStringLiteral("%1: %2 is geen veld van %3").arg(where, name.trimmed(), table.name()));
                fields.push_back(i);
            }
            continue;
        }
        // A bar at the end opens one more, empty value: under three field names "1|2|" is accepted
        // and "1|2" is refused.
        if (parts.size() != static_cast<qsizetype>(fields.size()))
            throw Error(ErrorKind::Invalid,
                        QStringLiteral("%1: %2 waarden, %3 verwacht").arg(where).arg(parts.size()).arg(fields.size()));
        // Fields that the header line does not name keep what a new record starts with.
        data::Record r(table);
        for (size_t i = 0; i < fields.size(); ++i)
            r.setValue(fields[i], fieldValue(table.field(fields[i]), parts[static_cast<qsizetype>(i)], where));
        area.appendRecord(r);
        ++rows;
    }
    return rows;
}

// A file that does not open counts as having no settings. A line that does not parse stops the
// build; the first problem is the one reported.
void applySettings(const QString& file, session::SystemSettings& ms)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const auto problems = ms.parse(QString::fromUtf8(f.readAll()));
    if (!problems.empty())
        throw Error(ErrorKind::Invalid,
                    QStringLiteral("%1, regel %2: %3")
                        .arg(QDir::toNativeSeparators(file))
                        .arg(problems.front().line)
                        .arg(problems.front().text));
}

// Declared ahead because createDossier calls it before its definition.
void buildDossier(const QString& dossierFolder, const QString& templateFolder, const QString& programFolder,
                  const QString& serverTarget, const QString& extra);

} // namespace

void loadTableFiles(data::Database& db, const QString& folder)
{
    const data::Dictionary& dict = schema::allTables();
    data::DataSession session(db.shared_from_this());
    // One transaction spans all the files, and the commit is reached only after the last of them,
    // so an error in a late file also stops the rows of the earlier ones from being committed.
    data::Transaction tx(db);
    const QDir dir(folder);
    for (const QFileInfo& fi : dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        // The file name is lower-cased before the search, so "Users.txt" looks for "users". A name
        // that is no table is passed over; the label file intresses.txt, which buildDossier copies
        // itself, is such a case.
        const data::TableDef* table = dict.find(text::lower(fi.completeBaseName()));
        if (table)
            loadTableFile(session, *table, fi.filePath());
    }
    tx.commit();
}

// Here the caller named the file, so a name that is no table is an error and not passed over as in
// the folder load. It is checked before the transaction starts.
qint64 loadTableFile(data::Database& db, const QString& file, FileEncoding encoding)
{
    const data::TableDef* table = schema::allTables().find(text::lower(QFileInfo(file).completeBaseName()));
    if (!table)
        throw Error(ErrorKind::Invalid, QStringLiteral("%1 noemt geen tabel").arg(QFileInfo(file).fileName()));
    data::DataSession session(db.shared_from_this());
    data::Transaction tx(db);
    const qint64 rows = loadTableFile(session, *table, file, encoding);
    tx.commit();
    return rows;
}

void createDossier(const QString& dossierFolder, const QString& templateFolder, const QString& programFolder,
                   const QString& serverTarget, const QString& extra)
{
    // Anything at that path refuses the call, even an empty folder or a plain file.
    if (QFileInfo::exists(dossierFolder))
        throw Error(
            ErrorKind::Invalid,
            QStringLiteral("%1 bestaat al en wordt niet overschreven").arg(QDir::toNativeSeparators(dossierFolder)));
    // The dossier is made beside its place and moved there whole, so that a failure leaves no half dossier.
    const QString finalFolder = dossierFolder;
    const QString building = finalFolder + QStringLiteral(".part");
    // Clears what a run that broke off may have left, so that old files do not mix with the new
    // ones.
    QDir(building).removeRecursively();
    // The database has to be closed again when this returns: Windows can refuse to rename a folder
    // with an open file in it.
    buildDossier(building, templateFolder, programFolder, serverTarget, extra);
    if (!QDir().rename(building, finalFolder))
        throw Error(ErrorKind::Io,
                    QStringLiteral("Map %1 kan niet worden gemaakt").arg(QDir::toNativeSeparators(finalFolder)));
}

namespace {

void buildDossier(const QString& dossierFolder, const QString& templateFolder, const QString& programFolder,
                  const QString& serverTarget, const QString& extra)
{
    // mkpath makes the dossier folder along with the first subfolder. This comes before the rest,
    // since the files written below need their folders.
    for (const QString& sub : dossierSubfolders())
        if (!QDir().mkpath(os::joinPath(dossierFolder, sub)))
            throw Error(ErrorKind::Io,
                        QStringLiteral("Map %1 kan niet worden gemaakt")
                            .arg(QDir::toNativeSeparators(os::joinPath(dossierFolder, sub))));
    // Written before connectionOf is asked below, so that the server file is in place when the
    // connection is chosen.
    if (!serverTarget.isEmpty())
        os::writeFile(serverFile(dossierFolder),
                      ("# De database van dit dossier; het paswoord hoort in het pgpass-bestand van de gebruiker.\n"
                       + serverTarget + "\n")
                          .toUtf8());

    schema::allTables();
    {
        // Declared in a block of its own so that this hold on the database ends before
        // createDossier renames the folder.
        auto db = data::Database::open(connectionOf(dossierFolder));
        db->updateAll();
        // The tables must exist before their rows are loaded. The extra folder follows in a
        // transaction of its own, adding its rows to those of the template.
        loadTableFiles(*db, templateFolder);
        if (!extra.isEmpty())
            loadTableFiles(*db, extra);
    }

    // The interest labels are a file of the dossier folder, not a table.
    for (const QString& from : {templateFolder, extra}) {
        // The extra folder comes second, so its labels replace those of the template.
        const QString labels = from.isEmpty() ? QString() : os::resolvePath(from, QStringLiteral("intresses.txt"));
        if (!labels.isEmpty() && QFileInfo::exists(labels))
            os::writeFile(os::resolvePath(dossierFolder, QStringLiteral("intresses.txt")), os::readFile(labels));
    }

    session::SystemSettings& ms = session::msys();
    ms.define();
    // Both files are read into the same object, the template's first and the extra one's after it,
    // and the result is written once.
    applySettings(os::resolvePath(templateFolder, QStringLiteral("MS_SYS.MEM")), ms);
    if (!extra.isEmpty())
        applySettings(os::resolvePath(extra, QStringLiteral("MS_SYS.MEM")), ms);
    ms.write(dossierFolder);

    // A new dossier carries the program's own stamp, since its tables were just made from the same
    // program; without a readable stamp it gets the current time.
    const auto stamp = readStamp(programStampFile(programFolder));
    writeStamp(dossierStampFile(dossierFolder), stamp ? *stamp : QDateTime::currentDateTime());
}

} // namespace

namespace {

// The program's own layouts, beside the template in the sources, go to the program folder's reports at every
// setup, as the program's metadata does; a firm's own layouts live in its dossier and are not touched.
void refreshProgramLayouts(const QString& programFolder, const QString& templateFolder)
{
    // The layouts lie in a sibling of the template folder. Where there is none, the program
    // folder's reports are left as they are.
    const QDir from(QDir(templateFolder).absoluteFilePath(QStringLiteral("../reports")));
    if (!from.exists())
        return;
    const QDir to(QDir(programFolder).filePath(QStringLiteral("reports")));
    if (!QDir().mkpath(to.path()))
        throw Error(ErrorKind::Io,
                    QStringLiteral("Map %1 kan niet worden gemaakt").arg(QDir::toNativeSeparators(to.path())));
    for (const QFileInfo& f : from.entryInfoList(QDir::Files)) {
        if (f.suffix().compare(QLatin1String("md"), Qt::CaseInsensitive) == 0)
            continue;
        const QString target = to.filePath(f.fileName());
        // QFile::copy does not overwrite, so the old layout goes first. Whether the removal worked
        // is not asked: the file may be missing, and one that stays makes the copy fail.
        QFile::remove(target);
        if (!QFile::copy(f.absoluteFilePath(), target))
            throw Error(ErrorKind::Io,
                        QStringLiteral("Rapport %1 kan niet worden gekopieerd").arg(QDir::toNativeSeparators(target)));
    }
}

// The sample letters and their libraries go to the program folder once: a letter that is there already, the
// firm's own or changed, is left alone.
void installSampleLetters(const QString& programFolder, const QString& templateFolder)
{
    const QDir from(QDir(templateFolder).filePath(QStringLiteral("letters")));
    if (!from.exists())
        return;
    QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The path is taken relative to the letters folder, so that level drops out:
        // letters/a/b.txt becomes a/b.txt in the program folder.
        const QString target = QDir(programFolder).filePath(from.relativeFilePath(source));
        if (QFileInfo::exists(target))
            continue;
        // The result is not looked at, as a folder that could not be made shows up as a failed
        // copy.
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target))
            throw Error(ErrorKind::Io,
                        QStringLiteral("Brief %1 kan niet worden gekopieerd").arg(QDir::toNativeSeparators(target)));
    }
}

} // namespace

// Can be run again on a folder that is already laid out: existing dossiers are listed as kept and
// not opened. The metadata comes before the dossiers because buildDossier copies the program's
// stamp into each new one.
SetupResult setupProgramFolder(const QString& programFolder, const QString& templateFolder, const QDateTime& now)
{
    SetupResult result;
    if (!QDir().mkpath(programFolder))
        throw Error(ErrorKind::Io,
                    QStringLiteral("Map %1 kan niet worden gemaakt").arg(QDir::toNativeSeparators(programFolder)));
    result.metadataRenewed = refreshProgramMetadata(programFolder, now);
    refreshProgramLayouts(programFolder, templateFolder);
    installSampleLetters(programFolder, templateFolder);
    // `extra` is a folder inside the template whose files are loaded on top of it; null means the
    // template alone.
    const struct {
        const char* name;
        const char* extra;
    } dossiers[] = {{"BASE.DOS", nullptr}, {"DEMO.DOS", "demo"}};
    for (const auto& d : dossiers) {
        const QString name = QString::fromLatin1(d.name);
        const QString folder = dossierFolder(programFolder, name);
        if (QFileInfo::exists(folder)) {
            result.kept << QFileInfo(folder).fileName();
            continue;
        }
        // The empty server target means that no server file is written for these dossiers.
        createDossier(folder, templateFolder, programFolder, {},
                      d.extra ? os::resolvePath(templateFolder, QString::fromLatin1(d.extra)) : QString());
        result.created << name;
    }
    return result;
}

QString defaultTemplateFolder()
{
    return QString::fromUtf8(ORV_TEMPLATE_DIR);
}

} // namespace orv::shell
