/*
 * Checks that failed file operations keep their cause in the error text, and that writing a whole
 * file either replaces it or leaves the old one untouched. The same write checks run for writeFile
 * and writeWorkingFile through the `writers` table. Disk trouble is provoked with /dev/full and
 * with DiskLimit, which makes writes fail after a set number of bytes.
 */
#include "platform/os/files.h"
#include "platform/os/ioerror.h"
#include "support/disklimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using namespace orv;
using namespace orv::os;

TEST(IoError, DiskFullAndPermissionKeepTheirCause)
{
    // On Linux, writing to this device fails as if the disk were full. Unbuffered makes write()
    // itself report that instead of a later flush.
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_EQ(full.write(QByteArray(4096, 'x')), -1);
    const Error e = fileError(full, QStringLiteral("schrijven"));
    EXPECT_EQ(e.kind(), ErrorKind::Io);
    EXPECT_EQ(e.message().toStdString(), "De schijf is vol: kan /dev/full niet schrijven.");

    struct Case {
        int code;
        const char* start;
    };
    // A used-up quota (EDQUOT) reads as a full disk and a read-only file system (EROFS) as missing
    // access. EIO has no wording of its own and falls back to the general sentence with the action
    // and the path.
    for (const Case& c : {Case {ENOSPC, "De schijf is vol"}, Case {EDQUOT, "De schijf is vol"},
                          Case {EACCES, "Geen toegang"}, Case {EROFS, "Geen toegang"},
                          Case {ENOENT, "Bestand of map bestaat niet"}, Case {EIO, "Kan /x/y niet openen: "}}) {
        const Error err = systemError(c.code, QStringLiteral("openen"), QStringLiteral("/x/y"));
        EXPECT_EQ(err.kind(), ErrorKind::Io);
        EXPECT_TRUE(err.message().startsWith(QString::fromUtf8(c.start))) << err.message().toStdString();
        EXPECT_TRUE(err.message().contains(QStringLiteral("/x/y")));
    }
}

namespace {

// Both ways of writing a whole file: saved for good, and a working copy that does not wait for the disk.
using Writer = void (*)(const QString&, const QByteArray&);
// A writer added here goes through both tests below.
const Writer writers[] = {&writeFile, &writeWorkingFile};

} // namespace

TEST(IoError, WholeFilesAreWrittenAtOnceOrNotAtAll)
{
    for (const Writer write : writers) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("instellingen.ini"));
        write(path, "een");
        // The second write must replace the content, not append to it.
        write(path, "twee");
        EXPECT_EQ(readFile(path), QByteArray("twee"));
        // Also shows that no temporary file stays behind next to the result.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("instellingen.ini")});
        // A missing folder is an error; it is not created along the way.
        EXPECT_THROW(write(dir.filePath(QStringLiteral("geen/map/x")), "x"), Error);
    }
    QTemporaryDir dir;
    try {
        readFile(dir.filePath(QStringLiteral("weg.ini")));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Io);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Bestand of map bestaat niet"))) << e.message().toStdString();
    }
}

TEST(IoError, AWriteTheDiskCutsShortLeavesTheOldFile)
{
    for (const Writer write : writers) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("groot.txt"));
        write(path, "oud");
        bool refused = false;
        {
            // The disk takes 2000 bytes of the new content, then refuses the rest.
            const test::DiskLimit disk(2000);
            // Caught inside the block, so the limit is lifted before the checks below touch the
            // disk.
            try {
                write(path, QByteArray(10000, 'x'));
            } catch (const Error& e) {
                // Stays false when nothing is thrown or the error is of another kind, so both fail
                // the check below.
                refused = e.kind() == ErrorKind::Io;
            }
        }
        EXPECT_TRUE(refused);
        // 2000 of the 10000 bytes could be written, yet the old content must be whole and the
        // partial new file gone.
        EXPECT_EQ(readFile(path), QByteArray("oud"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("groot.txt")});
    }
}
