#include "platform/os/filelock.h"

#include "platform/base/error.h"
#include "platform/os/ioerror.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orv::os {

namespace {

// Polling step while waiting for a lock with a time limit.
constexpr int pollMs = 15;

} // namespace

LockFile::~LockFile()
{
    close();
}

LockFile::LockFile(LockFile&& other) noexcept
{
    *this = std::move(other);
}

LockFile& LockFile::operator=(LockFile&& other) noexcept
{
    if (this != &other) {
        close();
        path_ = std::move(other.path_);
#ifdef _WIN32
        handle_ = std::exchange(other.handle_, nullptr);
#else
        fd_ = std::exchange(other.fd_, -1);
#endif
        held_ = std::move(other.held_);
        other.held_.clear();
        wholeCount_ = std::exchange(other.wholeCount_, 0);
        wholeMode_ = other.wholeMode_;
    }
    return *this;
}

void LockFile::open(const QString& path)
{
    close();
#ifdef _WIN32
    HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw lastSystemError(QStringLiteral("openen"), path);
    handle_ = h;
#else
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw lastSystemError(QStringLiteral("openen"), path);
    fd_ = fd;
#endif
    path_ = path;
}

bool LockFile::isOpen() const
{
#ifdef _WIN32
    return handle_ != nullptr;
#else
    return fd_ >= 0;
#endif
}

void LockFile::close()
{
    if (!isOpen())
        return;
        // Closing the handle releases its locks; no other handle's locks are touched.
#ifdef _WIN32
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
#else
    ::close(fd_);
    fd_ = -1;
#endif
    held_.clear();
    wholeCount_ = 0;
}

bool LockFile::place(std::int64_t offset, std::int64_t length, bool exclusive, bool wait)
{
    if (!isOpen())
        throw Error(ErrorKind::Invalid, QStringLiteral("Vergrendelbestand is niet geopend"));
#ifdef _WIN32
    // Length 0 means the whole file: every byte a 64-bit offset can reach.
    const DWORD low = length == 0 ? MAXDWORD : static_cast<DWORD>(length & 0xffffffff);
    const DWORD high = length == 0 ? MAXDWORD : static_cast<DWORD>(static_cast<std::uint64_t>(length) >> 32);
    OVERLAPPED where {};
    where.Offset = static_cast<DWORD>(offset & 0xffffffff);
    where.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD flags = exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    if (!wait)
        flags |= LOCKFILE_FAIL_IMMEDIATELY;
    if (LockFileEx(static_cast<HANDLE>(handle_), flags, 0, low, high, &where))
        return true;
    const DWORD code = GetLastError();
    if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING)
        return false;
    throw systemError(static_cast<int>(code), QStringLiteral("vergrendelen"), path_);
#else
    struct flock fl { };
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length); // 0: up to any end the file may ever have
    fl.l_pid = 0; // required for open-file-description locks
    for (;;) {
        if (fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            return false;
        throw lastSystemError(QStringLiteral("vergrendelen"), path_);
    }
#endif
}

void LockFile::release(std::int64_t offset, std::int64_t length)
{
#ifdef _WIN32
    const DWORD low = length == 0 ? MAXDWORD : static_cast<DWORD>(length & 0xffffffff);
    const DWORD high = length == 0 ? MAXDWORD : static_cast<DWORD>(static_cast<std::uint64_t>(length) >> 32);
    OVERLAPPED where {};
    where.Offset = static_cast<DWORD>(offset & 0xffffffff);
    where.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    UnlockFileEx(static_cast<HANDLE>(handle_), 0, low, high, &where);
#else
    struct flock fl { };
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(offset);
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0;
    while (fcntl(fd_, F_OFD_SETLK, &fl) != 0 && errno == EINTR) { }
#endif
}

bool LockFile::acquire(std::int64_t offset, bool exclusive, bool wait)
{
    if (wholeCount_ > 0)
        throw Error(ErrorKind::Invalid, QStringLiteral("Vergrendelbestand houdt al een volledige vergrendeling"));
    if (offset < 0)
        throw Error(ErrorKind::Invalid, QStringLiteral("Negatieve vergrendelpositie"));
    auto it = held_.find(offset);
    if (it != held_.end()) {
        if (exclusive && !it->second.exclusive) {
#ifdef _WIN32
            // Windows cannot convert a lock in place: give the shared one back and try exclusive, and take the
            // shared one again when that fails.
            release(offset, 1);
            if (!place(offset, 1, true, wait)) {
                place(offset, 1, false, false);
                return false;
            }
#else
            // The kernel converts in place and keeps the shared lock when the exclusive one is refused.
            if (!place(offset, 1, true, wait))
                return false;
#endif
            it->second.exclusive = true;
        }
        ++it->second.count;
        return true;
    }
    if (!place(offset, 1, exclusive, wait))
        return false;
    held_.emplace(offset, Held {1, exclusive});
    return true;
}

bool LockFile::tryLock(std::int64_t offset, bool exclusive)
{
    return acquire(offset, exclusive, false);
}

bool LockFile::lock(std::int64_t offset, bool exclusive, int timeoutMs)
{
    if (timeoutMs < 0)
        return acquire(offset, exclusive, true);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (acquire(offset, exclusive, false))
            return true;
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return false;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, pollMs)));
    }
}

void LockFile::unlock(std::int64_t offset)
{
    auto it = held_.find(offset);
    if (it == held_.end())
        return;
    if (--it->second.count > 0)
        return;
    release(offset, 1);
    held_.erase(it);
}

void LockFile::unlockAll()
{
    for (const auto& entry : held_)
        release(entry.first, 1);
    held_.clear();
}

bool LockFile::holds(std::int64_t offset, bool exclusive) const
{
    const auto it = held_.find(offset);
    return it != held_.end() && (!exclusive || it->second.exclusive);
}

bool LockFile::lockWhole(LockMode mode, bool tryOnly)
{
    if (!held_.empty())
        throw Error(ErrorKind::Invalid, QStringLiteral("Vergrendelbestand houdt al vergrendelde posities"));
    const bool exclusive = mode == LockMode::Exclusive;
    if (wholeCount_ > 0) {
        if (exclusive && wholeMode_ == LockMode::Shared) {
#ifdef _WIN32
            release(0, 0);
            if (!place(0, 0, true, !tryOnly)) {
                place(0, 0, false, false);
                return false;
            }
#else
            if (!place(0, 0, true, !tryOnly))
                return false;
#endif
            wholeMode_ = LockMode::Exclusive;
        }
        ++wholeCount_;
        return true;
    }
    if (!place(0, 0, exclusive, !tryOnly))
        return false;
    wholeCount_ = 1;
    wholeMode_ = mode;
    return true;
}

void LockFile::unlockWhole()
{
    if (wholeCount_ == 0)
        return;
    if (--wholeCount_ > 0)
        return;
    release(0, 0);
}

} // namespace orv::os
