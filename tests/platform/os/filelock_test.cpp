/*
 * Checks LockFile between handles in one process and between processes. inChild runs a short
 * attempt in a forked child and brings the answer back as an exit code, while Holder keeps a lock
 * in a child until that child is killed. Tests combine the two with local handles to see who gets
 * a byte or the whole file, and when a lock becomes free again.
 */
#include "platform/base/error.h"
#include "platform/os/filelock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace orv;
using namespace orv::os;

namespace {

// Runs `body` in a child process and gives its exit code: another process, as another workstation would be.
int inChild(const std::function<int()>& body)
{
    // The child leaves through _exit, so it neither returns into the test runner nor runs the
    // parent's exit handlers.
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit code holds 0 to 255, so -1 cannot be confused with an answer; it means the child
    // ended by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child that takes a lock, reports it through a pipe and waits to be killed.
struct Holder {
    // -1 means there is no child left to kill, which lets a test call kill() itself before the
    // destructor does.
    pid_t pid = -1;

    // Returns after the child has reported, so a test can rely on the lock being taken by then.
    Holder(const QString& path, const std::function<bool(LockFile&)>& take)
    {
        // The pipe carries one byte from child to parent. Each side closes the end it does not
        // use; with the write end closed here, a child that dies early gives end of file instead
        // of a read that hangs.
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid = fork();
        if (pid == 0) {
            ::close(fds[0]);
            // Opened after the fork, so the handle and its lock belong to the child alone.
            LockFile f(path);
            const char ok = take(f) ? '1' : '0';
            if (write(fds[1], &ok, 1) != 1)
                _exit(2);
            // Never leaves this scope, so the lock is not released by a destructor but by the
            // death of the process, which is the case under test.
            for (;;)
                pause();
        }
        ::close(fds[1]);
        char ok = 0;
        EXPECT_EQ(read(fds[0], &ok, 1), 1);
        EXPECT_EQ(ok, '1');
        ::close(fds[0]);
    }
    void kill()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            // Waits until the child is really gone; without this, a following tryLock could still
            // meet its lock.
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    ~Holder() { kill(); }
};

} // namespace

// Takes are counted per handle and byte: after two takes of byte 7, the first unlock leaves it
// held and the second one frees it for b.
TEST(LockFile, HandlesInOneProcessExcludeEachOtherAndCountTakes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("records.lck"));
    LockFile a(path), b(path);

    EXPECT_TRUE(a.tryLock(7));
    EXPECT_TRUE(a.tryLock(7)); // re-entrant
    EXPECT_FALSE(b.tryLock(7));
    // A shared request, which an exclusive lock must refuse as well.
    EXPECT_FALSE(b.tryLock(7, false));
    EXPECT_TRUE(b.tryLock(8)); // a byte is a lock of its own

    a.unlock(7);
    EXPECT_FALSE(b.tryLock(7)); // still taken once
    a.unlock(7);
    EXPECT_TRUE(b.tryLock(7));

    // Closing one handle leaves the other's locks in place.
    {
        // With classic POSIX record locks, closing one descriptor of a file drops the locks the
        // process holds through others. This guards against that effect.
        LockFile c(path);
        EXPECT_TRUE(c.tryLock(100));
    }
    EXPECT_TRUE(b.holds(7));
    EXPECT_FALSE(a.tryLock(7));
    EXPECT_FALSE(a.tryLock(8));
}

TEST(LockFile, SharedLocksMixAndUpgradeOnlyWhenAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.lck"));
    LockFile a(path), b(path);

    EXPECT_TRUE(a.tryLock(1, false));
    EXPECT_TRUE(b.tryLock(1, false));
    // A refused upgrade must not cost the shared lock that a already has, as the next two checks
    // show.
    EXPECT_FALSE(a.tryLock(1, true)); // b reads too
    EXPECT_TRUE(a.holds(1));
    EXPECT_FALSE(a.holds(1, true));
    b.unlock(1);
    EXPECT_TRUE(a.tryLock(1, true));
    EXPECT_TRUE(a.holds(1, true));
    EXPECT_FALSE(b.tryLock(1, false));
}

TEST(LockFile, WaitingLockGetsTheByteWhenTheHolderLetsGo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.lck"));
    LockFile b(path);
    {
        Holder holder(path, [](LockFile& f) { return f.tryLock(3); });
        // The holder is alive for the whole 60 ms, so this wait has to fail.
        EXPECT_FALSE(b.lock(3, true, 60)); // times out
        std::thread killer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
            holder.kill();
        });
        // Starts waiting while the byte is still taken; the kill after about 80 ms must let it
        // through well before the 5000 ms limit.
        EXPECT_TRUE(b.lock(3, true, 5000));
        // The thread uses `holder` by reference, so it must finish before the scope destroys it.
        killer.join();
    }
    EXPECT_TRUE(b.holds(3, true));
}

TEST(LockFile, OtherProcessesSeeLocksUntilTheHolderDies)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.lck"));
    LockFile mine(path);
    ASSERT_TRUE(mine.tryLock(42));
    // The child answers 1 when it gets the lock. Byte 42 is taken by the parent, hence 0; byte 43
    // is free, hence 1.
    EXPECT_EQ(inChild([&] { return LockFile(path).tryLock(42) ? 1 : 0; }), 0);
    EXPECT_EQ(inChild([&] { return LockFile(path).tryLock(43) ? 1 : 0; }), 1);

    Holder holder(path, [](LockFile& f) { return f.tryLock(50); });
    EXPECT_FALSE(mine.tryLock(50));
    holder.kill();
    EXPECT_TRUE(mine.tryLock(50));
}

TEST(LockFile, WholeFileSharedBySessionsExclusiveAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("status"));
    LockFile s1(path), s2(path), admin(path);

    EXPECT_TRUE(s1.lockWhole(LockMode::Shared));
    EXPECT_FALSE(admin.lockWhole(LockMode::Exclusive));
    {
        Holder other(path, [](LockFile& f) { return f.lockWhole(LockMode::Shared); });
        EXPECT_TRUE(s2.lockWhole(LockMode::Shared));
        s1.unlockWhole();
        s2.unlockWhole();
        EXPECT_FALSE(admin.lockWhole(LockMode::Exclusive)); // the other process still works in it
    }
    // The end of the scope killed the other process, and both sessions here have let go, so
    // nothing stands in the way any more.
    EXPECT_TRUE(admin.lockWhole(LockMode::Exclusive));
    EXPECT_FALSE(s1.lockWhole(LockMode::Shared));
    EXPECT_EQ(inChild([&] { return LockFile(path).lockWhole(LockMode::Shared) ? 1 : 0; }), 0);

    // One handle serves bytes or the whole file, not both.
    EXPECT_THROW(admin.tryLock(1), Error);
}

TEST(LockFile, OpeningInAMissingFolderIsAnIoError)
{
    QTemporaryDir dir;
    try {
        LockFile f(dir.filePath(QStringLiteral("nope/x.lck")));
        // Reached when the constructor did not throw.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Io);
        EXPECT_TRUE(e.message().contains(QStringLiteral("nope"))) << e.message().toStdString();
    }
}
