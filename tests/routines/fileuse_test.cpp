/*
 * Checks the removal of folder trees, the test whether a file is in use, and the time taken from a
 * file server. Each test works in its own temporary directory, and the time test also sets the
 * global clock, which it must reset at its end.
 */
#include "platform/base/clock.h"
#include "platform/os/filelock.h"
#include "routines/fileuse.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::routines;

namespace {

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

TEST(FileUse, XDelRemovesTheWholeTreeOrOnlyItsContents)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("mailbox"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/in/oud")));
    touch(root + QStringLiteral("/.verborgen"));
    touch(root + QStringLiteral("/in/a.xml"));
    touch(root + QStringLiteral("/in/oud/b.xml"));
    // Windows refuses to delete a read-only file, so the removal must cope with that.
    QFile::setPermissions(root + QStringLiteral("/in/a.xml"), QFileDevice::ReadOwner);

    XDel(root, true);
    EXPECT_TRUE(QDir(root).exists());
    // Hidden entries are listed as well, or a leftover .verborgen would go unnoticed.
    EXPECT_TRUE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/uit")));
    touch(root + QStringLiteral("/uit/c.xml"));
    XDel(root);
    EXPECT_FALSE(QDir(root).exists());
    XDel(root); // already gone: nothing happens
}

TEST(FileUse, IsInUseWhileAnotherHandleHoldsTheFile)
{
    QTemporaryDir dir;
    const QString presence = dir.filePath(QStringLiteral("JAN.Id"));
    // A file that doesn't exist is not in use.
    EXPECT_FALSE(isInUse(presence));
    touch(presence);
    EXPECT_FALSE(isInUse(presence));
    {
        // The inner block ends the lock: held is destroyed there, and the check after it relies on
        // that. A shared lock is already enough to count as use.
        os::LockFile held(presence);
        ASSERT_TRUE(held.lockWhole(os::LockMode::Shared));
        EXPECT_TRUE(isInUse(presence));
    }
    EXPECT_FALSE(isInUse(presence));
}

TEST(FileUse, ServerTimeComesFromTheFileAndElseFromTheClock)
{
    QTemporaryDir dir;
    // The clock is put in 2001, so a result within 120 seconds of the real time can only come from
    // the file.
    clock::set(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    const Value server = GetServerTime(ServerTimeKind::DateTime, dir.path(), QStringLiteral("JAN"));
    EXPECT_LT(std::abs(server.dateTime().secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()); // the file is gone again

    // No file can be made in a folder that doesn't exist, so the set clock answers. The time kind
    // is text without seconds.
    const QString nowhere = dir.filePath(QStringLiteral("bestaatniet"));
    EXPECT_EQ(GetServerTime(ServerTimeKind::DateTime, nowhere, {}).dateTime(),
              QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    EXPECT_EQ(GetServerTime(ServerTimeKind::Date, nowhere, {}).date(), QDate(2001, 2, 3));
    EXPECT_EQ(GetServerTime(ServerTimeKind::Time, nowhere, {}).text(), QStringLiteral("04:05"));
    clock::reset();
}

} // namespace
