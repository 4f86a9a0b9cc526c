#include "platform/data/stream.h"

#include <algorithm>

namespace orv::data {

namespace {

// Whether rows that hold the fields `held` hold every field of `wanted` (empty: all fields).
bool covers(const std::vector<bool>& held, const std::vector<bool>& wanted)
{
    if (held.empty())
        return true;
    if (wanted.empty())
        return std::find(held.begin(), held.end(), false) == held.end();
    for (size_t i = 0; i < wanted.size(); ++i)
        if (wanted[i] && (i >= held.size() || !held[i]))
            return false;
    return true;
}

// The fields of both; empty (all fields) when either is.
std::vector<bool> unite(const std::vector<bool>& a, const std::vector<bool>& b)
{
    if (a.empty() || b.empty())
        return {};
    std::vector<bool> both(std::max(a.size(), b.size()), false);
    for (size_t i = 0; i < both.size(); ++i)
        both[i] = (i < a.size() && a[i]) || (i < b.size() && b[i]);
    return both;
}

} // namespace

StreamCursor::StreamCursor(std::shared_ptr<const CursorDef> def, const QString& alias, Open open, Count count,
                           bool keepsRows)
    : Area(alias.toLower()), def_(std::move(def)), open_(std::move(open)), countRows_(std::move(count)),
      keepsRows_(keepsRows), blank_(*def_)
{ }

StreamCursor::~StreamCursor() = default;

qint64 StreamCursor::total()
{
    if (!total_)
        total_ = countRows_(0);
    return *total_;
}

bool StreamCursor::reaches(qint64 recno)
{
    if (total_)
        return recno <= *total_;
    if (recno <= reached_)
        return true;
    const qint64 n = countRows_(recno);
    // Fewer than asked for are all there are.
    if (n < recno)
        total_ = n;
    else
        reached_ = n;
    return n >= recno;
}

void StreamCursor::readOnly(std::vector<bool> fields)
{
    if (held_)
        return;
    // A row made with fewer fields than are read from now on is read again when it is asked for.
    if (!eof_ && !pending_ && !covers(reading_, fields))
        pending_ = true;
    wanted_ = std::move(fields);
}

bool StreamCursor::stepOn()
{
    atFirst_ = false;
    pending_ = false;
    while (!done_ && reader_->step()) {
        if (!reader_->deleted() || showDeleted()) {
            eof_ = false;
            at_ = reader_->recno();
            return true;
        }
    }
    done_ = true;
    eof_ = true;
    at_ = 0;
    return false;
}

bool StreamCursor::readOn()
{
    if (!stepOn())
        return false;
    row_ = reader_->row();
    return true;
}

void StreamCursor::restart()
{
    // A run that fails to open leaves the cursor at its end, with no reader to step.
    done_ = true;
    if (keepsRows_ ? reader_ && covers(reading_, wanted_) : reader_ && reading_ == wanted_) {
        reader_->rewind();
    } else {
        reader_.reset();
        // Where the database keeps the rows of a run, the run reads what the walks after this one read too,
        // and they walk the same rows again.
        std::vector<bool> fields = keepsRows_ && !later_.empty() ? unite(wanted_, later_) : wanted_;
        reader_ = open_(fields);
        reading_ = std::move(fields);
    }
    done_ = false;
}

bool StreamCursor::walkTo(qint64 recno)
{
    // Forward from where the reader is, else from the top; a row is reached whether it shows or not, as in a
    // cursor.
    if (!reader_ || done_ || reader_->recno() >= recno || !covers(reading_, wanted_))
        restart();
    while (!done_ && reader_->step()) {
        if (reader_->recno() == recno) {
            row_ = reader_->row();
            at_ = recno;
            eof_ = false;
            bof_ = false;
            pending_ = false;
            return true;
        }
    }
    done_ = true;
    return false;
}

void StreamCursor::standOn(qint64 recno)
{
    at_ = recno;
    eof_ = false;
    bof_ = false;
    pending_ = true;
    atFirst_ = false;
}

const Record& StreamCursor::row() const
{
    if (eof_)
        return blank_;
    if (pending_) {
        // Reading moves nothing the caller sees: the pointer stays on the same row.
        auto& self = const_cast<StreamCursor&>(*this);
        const bool first = atFirst_;
        if (!self.walkTo(at_)) {
            self.eof_ = true;
            self.at_ = 0;
        }
        self.pending_ = false;
        self.atFirst_ = first && !eof_;
    }
    return eof_ ? blank_ : row_;
}

void StreamCursor::goTop()
{
    if (held_) {
        held_->goTop();
        return;
    }
    // Still on the first row of a walk: the query is not run again for it.
    if (atFirst_)
        return;
    if (countRows_) {
        // Only whether there is a row is asked: the rows are counted when that is asked.
        const bool any = reaches(1);
        bof_ = !any;
        if (!any) {
            eof_ = true;
            at_ = 0;
            pending_ = false;
            return;
        }
        standOn(1);
        atFirst_ = true;
        return;
    }
    restart();
    bof_ = !readOn();
    atFirst_ = !eof_;
}

void StreamCursor::goBottom()
{
    if (held_) {
        held_->goBottom();
        return;
    }
    atFirst_ = false;
    qint64 last = 0;
    qint64 shown = 0;
    if (countRows_) {
        last = shown = total();
    } else {
        // The rows are passed to the end; the last that shows is made only when it is read.
        restart();
        if (const auto passed = reader_->passRest()) {
            done_ = true;
            shown = *passed;
            last = reader_->recno();
        } else {
            while (stepOn()) {
                last = at_;
                ++shown;
            }
        }
    }
    count_ = shown;
    lastShown_ = last;
    bof_ = shown == 0;
    eof_ = shown == 0;
    at_ = last;
    pending_ = shown > 0;
}

void StreamCursor::skip(int n)
{
    if (held_ || n < 0) {
        hold().skip(n);
        return;
    }
    if (eof_ || n == 0)
        return;
    bof_ = false;
    if (pending_) {
        // On the last row: the next is the end.
        if (lastShown_ && at_ >= *lastShown_) {
            done_ = true;
            eof_ = true;
            at_ = 0;
            pending_ = false;
            atFirst_ = false;
            return;
        }
        static_cast<void>(row()); // the walk goes on from it
        if (eof_)
            return;
    }
    for (int i = 0; i < n && readOn(); ++i) { }
}

bool StreamCursor::goTo(qint64 recno)
{
    if (held_)
        return held_->goTo(recno);
    if (recno < 1)
        return false;
    if (!eof_ && recno == at_)
        return true;
    if (countRows_) {
        if (!reaches(recno))
            return false;
        standOn(recno);
        return true;
    }
    const qint64 was = eof_ ? 0 : at_;
    const bool wasPending = pending_;
    atFirst_ = false;
    if (walkTo(recno))
        return true;
    // No such row: the pointer goes back to where it was.
    eof_ = true;
    at_ = 0;
    pending_ = false;
    if (was > 0 && wasPending)
        standOn(was);
    else if (was > 0 && !walkTo(was))
        eof_ = true;
    return false;
}

qint64 StreamCursor::recno() const
{
    if (held_)
        return held_->recno();
    return eof_ ? 0 : at_;
}

qint64 StreamCursor::count()
{
    if (held_)
        return held_->count();
    if (countRows_)
        return total();
    if (!count_) {
        // The rows of the run this cursor walks (a run of its own might find others): passed to the end, and
        // the pointer back on its row, to be read again when asked for.
        const qint64 at = eof_ ? 0 : at_;
        const bool bof = bof_;
        restart();
        qint64 n = 0;
        qint64 last = 0;
        while (stepOn()) {
            last = at_;
            ++n;
        }
        count_ = n;
        lastShown_ = last;
        if (at > 0)
            standOn(at);
        bof_ = bof;
    }
    return *count_;
}

void StreamCursor::setFilter(Filter f)
{
    if (held_ || !f.empty())
        hold().setFilter(std::move(f));
}

const Filter& StreamCursor::filter() const
{
    static const Filter none;
    return held_ ? held_->filter() : none;
}

void StreamCursor::clearRange()
{
    if (held_)
        held_->clearRange();
}

std::optional<std::pair<QString, QString>> StreamCursor::range() const
{
    return held_ ? held_->range() : std::nullopt;
}

const Record& StreamCursor::current() const
{
    if (held_)
        return held_->current();
    return row();
}

void StreamCursor::setOrder(int tag)
{
    if (held_ || tag >= 0)
        hold().setOrder(tag);
}

void StreamCursor::commit(bool force)
{
    if (held_)
        held_->commit(force);
}

void StreamCursor::revert()
{
    if (held_)
        held_->revert();
}

void StreamCursor::restorePosition(qint64 recno, bool eof, bool bof)
{
    if (held_) {
        held_->restore({held_->order(), held_->filter(), held_->range(), recno, eof, bof});
        return;
    }
    if (eof) {
        eof_ = true;
        at_ = 0;
        pending_ = false;
        atFirst_ = false;
        return;
    }
    if (recno > 0)
        goTo(recno);
    bof_ = bof;
}

Cursor& StreamCursor::hold()
{
    if (held_)
        return *held_;
    auto held = std::make_unique<Cursor>(def_, alias());
    shareSettingsWith(*held);
    const qint64 at = eof_ ? 0 : at_;
    // The rows kept are whole.
    wanted_.clear();
    restart();
    Record row;
    while (reader_->next(row))
        held->addRow(std::move(row));
    reader_.reset();
    done_ = true;
    if (at > 0)
        held->goTo(at);
    held_ = std::move(held);
    row_ = Record();
    return *held_;
}

} // namespace orv::data
