// Locks on a lock file, seen by every process on the machine and gone when the holder dies.
//
// One LockFile is one open handle. Its locks conflict with those of every other LockFile, in this process or
// another, so two data sessions of one program exclude each other as two programs do. Within one LockFile a lock
// is re-entrant: taking a held byte again only counts, and it is released when unlocked as often as it was taken.
// Closing or destroying the LockFile releases everything it holds and nothing that another LockFile holds.
//
// A LockFile serves either byte locks (records, tables, dossiers: one byte per thing) or one whole-file lock
// (a status file that every session holds shared and an exclusive session holds exclusively), not both.
#pragma once

#include <QString>
#include <cstdint>
#include <map>

namespace orv::os {

enum class LockMode { Shared, Exclusive };

class LockFile {
public:
    LockFile() = default;
    explicit LockFile(const QString& path) { open(path); }
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&& other) noexcept;

    // Opens the file, creating it (and nothing else) when missing. Throws Error Io when it cannot.
    void open(const QString& path);
    // Releases every lock of this handle and closes it.
    void close();
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] const QString& path() const { return path_; }

    // Locks the byte at `offset` once; false when another handle holds a conflicting lock.
    // A shared lock held here is turned into an exclusive one when asked for exclusive.
    bool tryLock(std::int64_t offset, bool exclusive = true);
    // As tryLock, waiting up to `timeoutMs` milliseconds for the other holder to let go (< 0: as long as it takes).
    bool lock(std::int64_t offset, bool exclusive, int timeoutMs);
    // Gives back one take of the byte; the lock goes when every take is given back. Unlocking a byte that is
    // not held does nothing.
    void unlock(std::int64_t offset);
    // Gives back every take of every byte.
    void unlockAll();
    // Whether this handle holds the byte (exclusively, when asked).
    [[nodiscard]] bool holds(std::int64_t offset, bool exclusive = false) const;
    // How many bytes this handle holds.
    [[nodiscard]] int heldCount() const { return static_cast<int>(held_.size()); }

    // The whole-file lock. `tryOnly` false waits as long as it takes. Re-entrant like the byte locks; asking for
    // exclusive while holding shared turns the lock into an exclusive one (false when another handle holds it).
    bool lockWhole(LockMode mode, bool tryOnly = true);
    void unlockWhole();
    [[nodiscard]] bool holdsWhole() const { return wholeCount_ > 0; }
    [[nodiscard]] LockMode wholeMode() const { return wholeMode_; }

private:
    struct Held {
        int count = 0;
        bool exclusive = false;
    };

    bool place(std::int64_t offset, std::int64_t length, bool exclusive, bool wait);
    void release(std::int64_t offset, std::int64_t length);
    bool acquire(std::int64_t offset, bool exclusive, bool wait);

    QString path_;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int fd_ = -1;
#endif
    std::map<std::int64_t, Held> held_;
    int wholeCount_ = 0;
    LockMode wholeMode_ = LockMode::Shared;
};

} // namespace orv::os
