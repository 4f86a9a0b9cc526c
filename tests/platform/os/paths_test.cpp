/*
 * Checks path handling both on plain strings and on real folders: one slash form for paths written
 * with backslashes and drive letters, lookup of files whose letter case differs, judging file
 * names, and deciding whether a path stays inside a folder. The tests that need a disk build their
 * tree in a QTemporaryDir, which is removed when the test ends. A drive mapping is set through a
 * free function and outlives the call, so the test that makes one also ends it.
 */
#include "platform/base/error.h"
#include "platform/os/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::os;

namespace {

// The parent folders come first, because opening a file for writing does not create them. A failed
// ASSERT here returns from this helper only; the calling test goes on.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

TEST(Paths, NormalizeAndJoin)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // In the second case "." is dropped and ".." cancels b, which leaves a/c. In the third, the
    // first ".." removes the folder and the second finds nothing left above the drive, so the path
    // stops at C:/.
    for (const Case& c : {Case {"Data\\\\KLPX.dbf", "Data/KLPX.dbf"}, Case {"a\\.\\b\\..\\c", "a/c"},
                          Case {"C:\\orvanda\\..\\..\\data", "C:/data"}, Case {"c:data", "C:/data"},
                          Case {"\\\\server\\share\\x\\..\\y", "//server/share/y"}, Case {"/a//b/", "/a/b"}}) {
        EXPECT_EQ(normalizePath(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
    EXPECT_EQ(joinPath(QStringLiteral("/srv/orv"), QStringLiteral("data\\x.dbf")),
              QStringLiteral("/srv/orv/data/x.dbf"));
    // An absolute second part replaces the base instead of being appended to it, and a single
    // leading backslash is enough to count as absolute.
    EXPECT_EQ(joinPath(QStringLiteral("/srv/orv"), QStringLiteral("D:\\x")), QStringLiteral("D:/x"));
    EXPECT_EQ(joinPath(QStringLiteral("/srv/orv"), QStringLiteral("\\x")), QStringLiteral("/x"));
    EXPECT_TRUE(isAbsolutePath(QStringLiteral("\\\\server\\share")));
    EXPECT_FALSE(isAbsolutePath(QStringLiteral("data\\x")));
}

TEST(Paths, ResolveFindsFilesWhateverTheLetterCase)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    touch(base + QStringLiteral("/data/klpx.dbf"));
    touch(base + QStringLiteral("/Rapporten/Factuur.lay"));

    EXPECT_EQ(resolvePath(base, QStringLiteral("Data\\KLPX.dbf")), base + QStringLiteral("/data/klpx.dbf"));
    EXPECT_EQ(resolvePath(base, QStringLiteral("RAPPORTEN/factuur.LAY")),
              base + QStringLiteral("/Rapporten/Factuur.lay"));
    EXPECT_EQ(resolvePath(base, QStringLiteral(".\\DATA\\..\\data\\Klpx.DBF")),
              base + QStringLiteral("/data/klpx.dbf"));
    // A new file keeps the case as written below the folders that exist.
    EXPECT_EQ(resolvePath(base, QStringLiteral("DATA\\Nieuw\\X.txt")), base + QStringLiteral("/data/Nieuw/X.txt"));
    // An absolute path from the settings, and a drive letter mapped to a folder.
    EXPECT_EQ(resolvePath(QString(), base + QStringLiteral("\\DATA\\KLPX.DBF")),
              base + QStringLiteral("/data/klpx.dbf"));
    setDriveRoot(QLatin1Char('k'), base);
    // The drive was mapped as "k" and is asked for as "K:", so the letter's case must not matter.
    // The base "/elders" plays no part, since the path is absolute.
    EXPECT_EQ(resolvePath(QStringLiteral("/elders"), QStringLiteral("K:\\Data\\KLPX.DBF")),
              base + QStringLiteral("/data/klpx.dbf"));
    setDriveRoot(QLatin1Char('K'), QString());
}

TEST(Paths, ValidAndSafeFileNames)
{
    for (const char* good : {"factuur 2024.pdf", "Café-é.txt", ".hidden", "con2.txt", "a..b"})
        EXPECT_TRUE(validFileName(QString::fromUtf8(good))) << good;
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "C:x", "x?.txt", "a*b", "nul", "NUL.txt", "com1.log", "lpt9",
                            "name.", "name ", "tab\there", "a|b", "<x>", "\"q\""})
        EXPECT_FALSE(validFileName(QString::fromUtf8(bad))) << bad;

    // Each separator becomes one underscore and the dots stay, so the result is a single name
    // rather than a path.
    EXPECT_EQ(safeFileName(QStringLiteral("..\\..\\etc/passwd")), QStringLiteral(".._.._etc_passwd"));
    EXPECT_EQ(safeFileName(QStringLiteral("aux.txt")), QStringLiteral("_aux.txt"));
    EXPECT_EQ(safeFileName(QStringLiteral("..")), QStringLiteral("_"));
    EXPECT_EQ(safeFileName(QStringLiteral("Offerte: 12/3 ?")), QStringLiteral("Offerte_ 12_3 _"));
    EXPECT_TRUE(validFileName(safeFileName(QString(300, QLatin1Char('x')))));
}

TEST(Paths, InsideFolderFollowsDotsAndLinks)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString root = dir.filePath(QStringLiteral("archive"));
    QDir().mkpath(root + QStringLiteral("/sub"));
    ASSERT_TRUE(QFile::link(outside.path(), root + QStringLiteral("/escape")));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("nothing")), root + QStringLiteral("/dangling")));

    for (const char* in : {"x.pdf", "sub/x.pdf", "sub\\..\\x.pdf", "new/deeper/x.pdf", "sub/../sub/./x"})
        EXPECT_TRUE(isInside(root, QString::fromUtf8(in))) << in;
    // "escape/../archive/x" looks inside when ".." is cancelled as text. Followed on disk, the
    // link leads to the other folder first and ".." then goes up from there, so links must be
    // resolved before dots.
    for (const char* out : {"../x.pdf", "sub/../../x.pdf", "escape/x.pdf", "dangling", "escape/../archive/x", "",
                            "/etc/passwd", "new/../../x"})
        EXPECT_FALSE(isInside(root, QString::fromUtf8(out))) << out;
    EXPECT_TRUE(isInside(root, root + QStringLiteral("/sub/x")));
    // This sibling begins with the same characters as root, so a bare prefix comparison would
    // wrongly accept it.
    EXPECT_FALSE(isInside(root, root + QStringLiteral("-other/x")));

    EXPECT_EQ(containedPath(root, QStringLiteral("sub\\a.txt")), root + QStringLiteral("/sub/a.txt"));
    for (const char* bad : {"../a", "C:\\a", "/a", "\\a", "a:stream", "escape/a", ""})
        EXPECT_THROW(containedPath(root, QString::fromUtf8(bad)), Error) << bad;
}
