/*
 * Turns paths as written by users into paths with '/', finds the files they name whatever the
 * letter case, and judges names that come from outside. Text goes through slashes and splitRoot
 * first, so the later steps handle a root and a list of parts. resolvePath and isInside both start
 * from absolute, but resolvePath then tidies the text and looks up parts in the folders, while
 * isInside walks the parts through realPath to follow links. The map of drive folders is the
 * shared state and is used under driveMutex.
 */
#include "platform/os/paths.h"

#include "platform/base/error.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace orv::os {

namespace {

#ifdef _WIN32
constexpr Qt::CaseSensitivity fileCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity fileCase = Qt::CaseSensitive;
#endif

// Guards driveRoots; setDriveRoot may run in one thread while another resolves a path.
QMutex driveMutex;
QHash<QChar, QString>& driveRoots()
{
    static QHash<QChar, QString> roots;
    return roots;
}

// Only ASCII letters count. "C:" and "c:x" have a drive too, with or without a separator after the
// colon.
bool hasDrive(const QString& p)
{
    return p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter() && p.at(0).unicode() < 128;
}

QString slashes(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

// Splits a path with '/' separators into its root ("/", "C:/", "//server/share/" or "") and the rest.
std::pair<QString, QString> splitRoot(const QString& p)
{
    // "//server/share/a" finds the separators at 8 and 14, so the root is the first 15 characters,
    // "//server/share/", and the rest is "a".
    if (p.startsWith(QLatin1String("//"))) {
        // A share: the root is the server and the share name.
        int i = p.indexOf(QLatin1Char('/'), 2);
        if (i < 0)
            return {p + QLatin1Char('/'), QString()};
        i = p.indexOf(QLatin1Char('/'), i + 1);
        if (i < 0)
            return {p + QLatin1Char('/'), QString()};
        return {p.left(i + 1), p.mid(i + 1)};
    }
    if (hasDrive(p)) {
        // "c:/data" skips 3 characters and "c:data" skips 2; both give the root "C:/" and the rest
        // "data".
        const int skip = p.size() > 2 && p.at(2) == QLatin1Char('/') ? 3 : 2;
        return {p.left(2).toUpper() + QLatin1Char('/'), p.mid(skip)};
    }
    if (p.startsWith(QLatin1Char('/')))
        return {QStringLiteral("/"), p.mid(1)};
    return {QString(), p};
}

#ifndef _WIN32
// "C:/rest" on a system without drives: the mapped folder of the drive, else the root.
QString undrive(const QString& p)
{
    if (!hasDrive(p))
        return p;
    const auto [root, rest] = splitRoot(p);
    QString folder;
    {
        // The lock covers just the lookup; the folder is copied out, so the text work after it
        // runs unlocked.
        QMutexLocker lock(&driveMutex);
        folder = driveRoots().value(root.at(0).toUpper());
    }
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    // With D mapped to "/srv/data", "d:/x/y" becomes "/srv/data/x/y".
    return normalizePath(folder + QLatin1Char('/') + rest);
}
#endif

// Makes a path absolute without tidying it: ".." stays in, because realPath must apply it after
// following links. An empty base stands for the current folder, and a relative base is itself
// taken from there.
QString absolute(const QString& base, const QString& path)
{
    QString p = slashes(path);
#ifndef _WIN32
    p = undrive(p);
#endif
    if (!isAbsolutePath(p)) {
        QString b = base.isEmpty() ? QDir::currentPath() : slashes(base);
#ifndef _WIN32
        b = undrive(b);
#endif
        if (!isAbsolutePath(b))
            b = QDir::currentPath() + QLatin1Char('/') + b;
        p = b + QLatin1Char('/') + p;
    }
    return p;
}

// Follows the path part by part as the system would: a symbolic link is replaced by its target before a
// following ".." applies. Empty when a part is a link that points nowhere (writing there would create its target).
QString realPath(const QString& absolutePath)
{
    const auto [root, rest] = splitRoot(absolutePath);
    // Without a root there is nothing to start walking from; isInside takes the empty result as
    // "not inside".
    if (root.isEmpty())
        return QString();
    QString current = root;
    const QString& top = root;
    for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // Going up stops at the root: from "/a/b" the cut is at 2 and gives "/a"; from "/a"
            // the cut is at 0, within the root, and gives "/".
            if (current.size() > top.size()) {
                const int cut = current.lastIndexOf(QLatin1Char('/'));
                current = cut < top.size() ? top : current.left(cut);
            }
            continue;
        }
        const QString next = current.endsWith(QLatin1Char('/')) ? current + part : current + QLatin1Char('/') + part;
        const QFileInfo info(next);
        if (info.isSymLink()) {
            // exists() looks at the target of a link, so false here means that the link itself is
            // there but its target is not.
            if (!info.exists())
                return QString();
            // The canonical path has the whole chain of links resolved at once. With "in" linking
            // to "/mnt/box", "/data/in/../x" becomes "/mnt/x" and not "/data/x".
            current = info.canonicalFilePath();
        } else {
            current = next;
        }
    }
    return current;
}

// Windows reserves these names with any extension, so only the part before the first dot counts:
// "con.txt" and "lpt1.a.b" are devices, "COM0" and "COM10" are not.
bool reservedDevice(const QString& name)
{
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList fixed = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL"), QStringLiteral("CLOCK$")};
    if (fixed.contains(stem))
        return true;
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
        && stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9');
}

bool reservedChar(QChar c)
{
    return c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c);
}

} // namespace

QString normalizePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    const auto [root, rest] = splitRoot(slashes(path));
    // The root is kept out of cleanPath, which could otherwise change the double separator of a
    // share.
    QString cleaned = QDir::cleanPath(rest);
    if (cleaned == QLatin1String("."))
        cleaned.clear();
    // ".." cannot climb above a root.
    if (!root.isEmpty()) {
        // cleanPath leaves leading ".." in a relative text: "/../../etc" has the rest "../../etc",
        // which this loop shortens to "etc". Without a root they stay, so "a/../../b" gives
        // "../b".
        while (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")))
            cleaned = cleaned.mid(3);
        return root + cleaned;
    }
    return cleaned.isEmpty() ? QStringLiteral(".") : cleaned;
}

// A drive without a separator, such as "C:data", is not absolute here; joinPath tests for that
// form separately.
bool isAbsolutePath(const QString& path)
{
    const QString p = slashes(path);
    return p.startsWith(QLatin1Char('/')) || (hasDrive(p) && p.size() > 2 && p.at(2) == QLatin1Char('/'));
}

QString joinPath(const QString& base, const QString& tail)
{
    // A tail with a drive stands alone even without a separator, as a colon halfway through the
    // joined path would name nothing.
    if (isAbsolutePath(tail) || hasDrive(slashes(tail)) || base.isEmpty())
        return normalizePath(tail);
    if (tail.isEmpty())
        return normalizePath(base);
    return normalizePath(base + QLatin1Char('/') + tail);
}

void setDriveRoot(QChar drive, const QString& folder)
{
    QMutexLocker lock(&driveMutex);
    if (folder.isEmpty())
        driveRoots().remove(drive.toUpper());
    else
        driveRoots().insert(drive.toUpper(), normalizePath(folder));
}

QString resolvePath(const QString& base, const QString& path)
{
    const QString p = normalizePath(absolute(base, path));
#ifdef _WIN32
    return p; // the file system ignores letter case itself
#else
    // A path that exists as written wins over names that differ in case, and saves reading the
    // folders.
    if (QFileInfo::exists(p))
        return p;
    const auto [root, rest] = splitRoot(p);
    QString current = root;
    const QStringList parts = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        const QString exact = current.endsWith(QLatin1Char('/')) ? current + part : current + QLatin1Char('/') + part;
        const QFileInfo info(exact);
        // exists() is false for a link without a target, so isSymLink is asked as well to keep
        // such a part as written.
        if (info.exists() || info.isSymLink()) {
            current = exact;
            continue;
        }
        QString found;
        // Hidden brings in names that start with a dot, and System brings in links without a
        // target.
        const QStringList entries
            = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            // When several entries differ only in case, the first one listed is taken.
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                found = entry;
                break;
            }
        }
        // Nothing can lie below a missing part, so the search ends. With only "/srv/data" present,
        // "DATA/New/F.txt" under "/srv" gives "/srv/data/New/F.txt": the found part takes its real
        // case, the others keep theirs.
        if (found.isEmpty()) {
            // Not there in any case: the rest stays as written.
            QString out = exact;
            for (int j = i + 1; j < parts.size(); ++j)
                out += QLatin1Char('/') + parts.at(j);
            return out;
        }
        current = current.endsWith(QLatin1Char('/')) ? current + found : current + QLatin1Char('/') + found;
    }
    return current;
#endif
}

QString resolvePath(const QString& path)
{
    return resolvePath(QString(), path);
}

bool validFileName(const QString& name)
{
    if (name.isEmpty() || name.size() > 255 || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (std::any_of(name.begin(), name.end(), reservedChar))
        return false;
    // Windows drops trailing blanks and dots, so such a name would end up as a different file.
    if (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        return false;
    return !reservedDevice(name);
}

QString safeFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += reservedChar(c) ? QLatin1Char('_') : c;
    while (out.endsWith(QLatin1Char(' ')) || out.endsWith(QLatin1Char('.')))
        out.chop(1);
    // Stays below the 255 that validFileName allows, which leaves room for the '_' put in front
    // further down.
    if (out.size() > 240) {
        out.truncate(240);
        // The cut can fall between the two halves of a surrogate pair; a first half alone is not a
        // character.
        if (out.back().isHighSurrogate())
            out.chop(1);
    }
    if (out.isEmpty())
        return QStringLiteral("_");
    // "con.txt" becomes "_con.txt", whose stem is no longer a device name.
    if (reservedDevice(out))
        out.prepend(QLatin1Char('_'));
    return out;
}

bool isInside(const QString& folder, const QString& path)
{
    // The folder goes through realPath as well; if it were itself reached by a link, the resolved
    // target would not start with its written form.
    const QString root = realPath(absolute(QString(), folder));
    const QString target = realPath(absolute(folder, path));
    if (root.isEmpty() || target.isEmpty())
        return false;
    // The closing separator keeps "/data/inbox/x" from counting as inside "/data/in".
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    // The target must be longer than the prefix, so the folder itself is not inside itself.
    return target.size() > prefix.size() && target.startsWith(prefix, fileCase);
}

// An absolute name is refused even when it points into the folder. The error shows the name as it
// was given, before the separators were changed.
QString containedPath(const QString& folder, const QString& relative)
{
    const QString r = slashes(relative);
    // A colon is a drive, or on Windows a hidden stream of a file: neither belongs in a name from outside.
    if (r.isEmpty() || isAbsolutePath(r) || r.contains(QLatin1Char(':')) || !isInside(folder, r))
        throw Error(ErrorKind::Invalid, QStringLiteral("Ongeldige bestandsnaam: %1").arg(relative));
    return normalizePath(slashes(folder) + QLatin1Char('/') + r);
}

} // namespace orv::os
