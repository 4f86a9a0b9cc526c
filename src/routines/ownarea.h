// Work areas of the routines' own, shared by the stock, price and composition routines; not for use
// outside them. Each table gets one area per data session under a private alias, unbuffered, so that a
// routine never moves, filters or buffers an area of its caller, even one on the same table.
#pragma once

#include "platform/data/session.h"

#include <optional>
#include <set>
#include <vector>

namespace orv::routines::detail {

// The routines' area on the table in this session, opened on first use. It becomes the current area:
// callers hold a CallerArea (areaguard.h) around their work.
data::WorkArea& ownArea(data::DataSession& session, const data::TableDef& table);

// The row whose key on the tag equals `key` (trailing blanks not counting); the area stands on it.
std::optional<data::Record> findRow(data::WorkArea& area, const data::Tag& tag, const QString& key);
// Every row whose key on the tag begins with `prefix`, in the tag's order.
std::vector<data::Record> rowsFrom(data::WorkArea& area, const data::Tag& tag, const QString& prefix);

// Writes `write`'s changes to the current row as one change (all fields or none).
template <class F> void writeCurrent(data::WorkArea& area, F write)
{
    area.setBuffering(data::Buffering::Row);
    try {
        write();
        area.commit(false);
    } catch (...) {
        area.revert();
        area.setBuffering(data::Buffering::None);
        throw;
    }
    area.setBuffering(data::Buffering::None);
}

// One attempt to lock the current row; then `write`'s changes as one change, and the lock released.
// False, with nothing written, when another holds the row.
template <class F> bool writeLocked(data::WorkArea& area, F write)
{
    if (!area.tryLock())
        return false;
    try {
        writeCurrent(area, write);
    } catch (...) {
        area.unlock();
        throw;
    }
    area.unlock();
    return true;
}

// An article key of group (3 characters) and code: "ABCcode" and "AB code" both split after three.
struct ArticleKey {
    QString group;
    QString code;
    [[nodiscard]] QString key() const; // group padded to 3, then the code
    [[nodiscard]] bool empty() const;
};
ArticleKey splitArticle(const QString& key);

// The composition codes (or article keys) on the path from the top of a recursion down to here: a code
// that is already on it is not entered again, so that a composition that holds itself ends.
class Path {
public:
    // Enters the code; false when it is already on the path (nothing is entered then).
    bool enter(const QString& code);
    void leave(const QString& code);
    [[nodiscard]] bool contains(const QString& code) const;

private:
    std::set<QString> codes_;
};

// Enters a code for the scope; `entered()` false when it was on the path already.
class PathStep {
public:
    PathStep(Path& path, QString code) : path_(path), code_(std::move(code)), entered_(path_.enter(code_)) { }
    ~PathStep()
    {
        if (entered_)
            path_.leave(code_);
    }
    PathStep(const PathStep&) = delete;
    PathStep& operator=(const PathStep&) = delete;
    [[nodiscard]] bool entered() const { return entered_; }

private:
    Path& path_;
    QString code_;
    bool entered_;
};

} // namespace orv::routines::detail
