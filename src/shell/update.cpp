/*
 * Checks a downloaded update archive and unpacks it over the program folder. verify() tests the
 * signature first and then each entry name; install() runs it before writing anything and finally
 * renames the archive, so that waiting() no longer finds it. startInstaller() hands the work to a
 * separate process.
 */
#include "shell/update.h"

#include "platform/files/libzip.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/secrets.h"
#include "shell/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace orv::shell {

namespace {

// Owns a zip handle opened for reading; z stays null when opening failed. It cannot be copied, as
// two owners would discard the same handle twice.
struct Archive {
    explicit Archive(const QString& path)
    {
        int error = 0;
        z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    }
    ~Archive()
    {
        if (z)
            zip_discard(z);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
    zip_t* z = nullptr;
};

// Stores the reason if the caller wants one and returns false, so that a check can end with
// "return fail(...)".
bool fail(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return false;
}

bool isLink(zip_t* z, zip_uint64_t i)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // An entry whose attributes cannot be read is treated as a link and so refused.
    if (zip_file_get_external_attributes(z, i, 0, &system, &attributes) != 0)
        return true;
    if (system != ZIP_OPSYS_UNIX)
        return false;
    // The Unix file mode sits in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, whose type bits
    // 0xA000 mean a symbolic link.
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Returns true when the name must be refused, the opposite sense of fail().
bool entryRefused(const QString& folder, const QString& name, QString* why)
{
    // Backslashes count as separators in the tests, so "a\..\b" is seen as "a/../b" and refused
    // for its "..". The message shows the name as it was.
    const QString n = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.isEmpty() || os::isAbsolutePath(n) || (n.size() > 1 && n[1] == QLatin1Char(':'))
        || n.split(QLatin1Char('/')).contains(QStringLiteral("..")) || !os::isInside(folder, n)) {
        fail(why, QStringLiteral("Het update-archief bevat een ongeldige naam: %1").arg(name));
        return true;
    }
    return false;
}

} // namespace

ProgramUpdate::ProgramUpdate(QString programFolder) : folder_(std::move(programFolder)) { }

QString ProgramUpdate::archive() const
{
    return os::resolvePath(folder_, QStringLiteral("Download/meta.zip"));
}

QString ProgramUpdate::signature() const
{
    return os::resolvePath(folder_, QStringLiteral("Download/meta.zip.sig"));
}

bool ProgramUpdate::waiting() const
{
    return QFileInfo::exists(archive());
}

bool ProgramUpdate::verify(QString* why) const
{
    const QString key = Installation::read(folder_).updateKey();
    // An installation without a key accepts no update at all.
    if (key.isEmpty())
        return fail(why, QStringLiteral("De installatie heeft geen sleutel voor updates"));
    QByteArray sig;
    try {
        sig = os::readFile(signature()).trimmed();
    } catch (const std::exception&) {
        return fail(why, QStringLiteral("Het update-archief heeft geen handtekening"));
    }
    // Comes before the archive is opened, so a file with a wrong signature does not reach the zip
    // library.
    if (!os::verifyFileSignature(archive(), sig, key))
        return fail(why, QStringLiteral("De handtekening van het update-archief is niet geldig"));
    Archive a(archive());
    if (!a.z)
        return fail(why, QStringLiteral("Het update-archief kan niet worden gelezen"));
    const zip_int64_t n = zip_get_num_entries(a.z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* raw = zip_get_name(a.z, static_cast<zip_uint64_t>(i), 0);
        // A missing name becomes the empty text, which entryRefused() turns down.
        const QString name = QString::fromUtf8(raw ? raw : "");
        if (entryRefused(folder_, name, why))
            return false;
        if (isLink(a.z, static_cast<zip_uint64_t>(i)))
            return fail(why, QStringLiteral("Het update-archief bevat een koppeling: %1").arg(name));
    }
    return true;
}

// Lists the names without verifying anything; an archive that cannot be opened gives an empty
// list.
QStringList ProgramUpdate::entries() const
{
    QStringList out;
    Archive a(archive());
    if (!a.z)
        return out;
    const zip_int64_t n = zip_get_num_entries(a.z, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        out << QString::fromUtf8(zip_get_name(a.z, static_cast<zip_uint64_t>(i), 0));
    return out;
}

bool ProgramUpdate::install(QString* why) const
{
    // Goes through all entries before the first file is written, so one refused name stops the
    // whole update.
    if (!verify(why))
        return false;
    Archive a(archive());
    const zip_int64_t n = zip_get_num_entries(a.z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const QString name = QString::fromUtf8(zip_get_name(a.z, index, 0));
        const QString target = os::containedPath(folder_, name);
        // A name ending in a slash is a folder and has no content to unpack.
        if (name.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(target);
            continue;
        }
        zip_file_t* f = zip_fopen_index(a.z, index, 0);
        // Files unpacked before a failure stay in place, and the archive keeps waiting because it
        // is renamed only after the last entry.
        if (!f)
            return fail(why, QStringLiteral("%1 kan niet worden uitgepakt").arg(name));
        QByteArray content;
        char buffer[65536];
        zip_int64_t got = 0;
        while ((got = zip_fread(f, buffer, sizeof buffer)) > 0)
            content.append(buffer, static_cast<qsizetype>(got));
        zip_fclose(f);
        // zip_fread gives 0 at the end and a negative number on an error; both end the loop, so
        // they are told apart here, before the target is touched.
        if (got < 0)
            return fail(why, QStringLiteral("%1 kan niet worden uitgepakt").arg(name));
        // An archive need not hold an entry for each folder, so the parent is made here.
        QDir().mkpath(QFileInfo(target).path());
        os::writeFile(target, content);
    }
    const QString old = os::resolvePath(folder_, QStringLiteral("Download/meta.old"));
    // QFile::rename does not replace an existing file, so the previous pair has to go first.
    QFile::remove(old);
    QFile::remove(old + QStringLiteral(".sig"));
    QFile::rename(archive(), old);
    QFile::rename(signature(), old + QStringLiteral(".sig"));
    return true;
}

bool ProgramUpdate::startInstaller() const
{
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orvanda-tool"));
    // The tool is taken from the folder of the running program, whose own path is passed along as
    // the program to start after the update.
    return os::startProgram(tool, {QStringLiteral("install-update"), folder_, QCoreApplication::applicationFilePath()});
}

} // namespace orv::shell
