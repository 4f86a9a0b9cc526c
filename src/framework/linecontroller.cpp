/*
 * Keeps the detail lines of one header in a line table and writes them back to the base table. In
 * live mode an edit is held for one line at a time and written by flushLine when the user moves
 * on; with offline set, edits stay in the line table until store writes them in one transaction.
 * requery loads the lines for the key that masterfield gives, and requeryrubriek divides them
 * between the line table and others_, which holds the lines of the sections not shown. New,
 * inserted and pasted lines all pass through prepareNew and appendLine. Storing compares each line
 * with snapshot_, the lines as loaded, to find what to book and what to write; a failed store puts
 * the saved state back.
 */
#include "framework/linecontroller.h"

#include "framework/dataform.h"
#include "framework/keyinput.h"
#include "platform/base/clock.h"
#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/query.h"
#include "platform/data/session.h"
#include "platform/ui/control.h"
#include "platform/ui/messages.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <algorithm>

namespace orv::framework {

using data::Record;
using ui::MessageType;
using ui::showMessage;

// Used in place of an id. Storing skips the hooks for such a line, except when the whole header is
// deleted, and per-line storing inserts it as a new one.
const QString LineController::ignoreMark = QStringLiteral("ignore");

// Returns true once the group was filled in, also when the confirmation is refused and the focus
// stays where it is. It returns false without touching the form when the setting is off, or when
// the first control does not choose from the group table or is not editable.
bool takeStandardGroup(DataForm& form, ui::Control& first)
{
    if (!session::app().geenGrc)
        return false;
    static const QString groups = QStringLiteral("f_grpx");
    bool group = false;
    if (auto* k = dynamic_cast<KeyInput*>(&first))
        group = k->keyTable().name() == groups;
    else if (auto* c = dynamic_cast<ui::ComboBox*>(&first))
        group = c->source().sourceTable() && c->source().sourceTable()->name() == groups;
    if (!group || !first.editable())
        return false;
    // As if the clerk chose the group and pressed Tab.
    form.focusControl(&first);
    first.display(Value(QString(session::msys()[session::ms.ms_stgr])));
    if (form.confirmFocused())
        form.focusNext();
    return true;
}

namespace {
// The gap leaves room for insertions, which halve it: above 40, with 20 before it, come 30, then
// 25, 22 and 21 when each is inserted above the previous one. After that roomAbove finds nothing.
constexpr long long kCodeStep = 20;
// The highest code that fits the six digits of codeText.
constexpr long long kLastCode = 999999;

// Sets a flag for the length of a scope.
struct Flag {
    // The old value is put back, not false, so that flags can be nested: replaceRows sets
    // selfWriting_ while reenterLine already holds it, and must not clear it for the rest of that
    // method.
    explicit Flag(bool& f) : flag(f), old(f) { flag = true; }
    ~Flag() { flag = old; }
    Flag(const Flag&) = delete;
    Flag& operator=(const Flag&) = delete;
    bool& flag;
    bool old;
};

// Keys of different length are never the same, even when the shorter one is the beginning of the
// longer.
bool sameKey(const std::vector<Value>& a, const std::vector<Value>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (compare(a[i], b[i]) != 0)
            return false;
    return true;
}
} // namespace

// The line table has the fields of the base table followed by two of its own: id, which ties a
// line to its snapshot, and _record, the record number of the stored row, 0 for a line not stored
// yet. Much of the code uses one field index for both tables, so new fields may only be added
// behind those of the base table.
LineController::LineController(data::DataSession& session, const data::TableDef& basefile, const QString& table)
    : session_(&session), basefile_(&basefile)
{
    const QString alias = table.isEmpty() ? basefile.name() + QStringLiteral("_lines") : table;
    auto def = data::CursorDef::like(basefile, alias, false);
    idField_ = def->add(QStringLiteral("id"), data::FieldType::Char, 10);
    recordField_ = def->add(QStringLiteral("_record"), data::FieldType::Integer);
    cursor_ = std::make_unique<data::Cursor>(std::move(def), alias);
    cursor_->onChange = [this](const Record& before, const Record& after) {
        // Changes the controller makes itself are neither held for writing nor reported as edits
        // by the user.
        if (selfWriting_)
            return;
        // Offline lines need no holding: store finds their changes by comparing with the snapshot.
        if (!offline)
            holdChange(before, after);
        if (lineEdited)
            lineEdited();
    };
}

LineController::~LineController() = default;

// The fields and the values of the key are matched by position, and whatever the longer list has
// extra is ignored. The key is a function because it is asked for again at every load, store and
// new line.
void LineController::link(QStringList fields, std::function<std::vector<Value>()> key)
{
    hoofd = std::move(fields);
    masterfield = std::move(key);
}

void LineController::link(std::initializer_list<data::TextField> fields, std::function<std::vector<Value>()> key)
{
    QStringList names;
    for (const data::TextField& f : fields)
        names << f.name();
    link(names, std::move(key));
}

// ---------------------------------------------------------------- small helpers

int LineController::field(const QString& name) const
{
    return name.isEmpty() ? -1 : cursor_->table().fieldIndex(name);
}

int LineController::storedField(const QString& name) const
{
    return name.isEmpty() ? -1 : basefile_->fieldIndex(name);
}

// Gives 0 when there is no code field or when its text is not a number, so 0 also stands for a
// line without a code.
long long LineController::codeOf(const Record& r) const
{
    const int i = field(detail);
    return i < 0 ? 0 : text::trim(r.value(i).text()).toLongLong();
}

// Code 20 becomes 000020. With leading zeros the text order used by the load query equals the
// numeric order used by rebuildInCodeOrder.
QString LineController::codeText(long long code)
{
    return QString::number(code).rightJustified(6, QLatin1Char('0'));
}

Record LineController::blankLine() const
{
    return Record(cursor_->table());
}

// Leaves out id and _record as fields, and passes the latter on as the record number of the row.
Record LineController::asStored(const Record& line) const
{
    Record s(*basefile_);
    for (int i = 0; i < basefile_->fieldCount(); ++i)
        s.load(i, line.value(i));
    s.setRecno(line.value(recordField_).number().toInt());
    return s;
}

// Gives positions counted from 0, while the cursor counts its records from 1. That is why callers
// add 1 before goTo and subtract 1 from recno.
std::vector<qint64> LineController::liveRows() const
{
    std::vector<qint64> out;
    const auto& rows = cursor_->rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].deleted())
            out.push_back(static_cast<qint64>(i));
    return out;
}

long long LineController::highestCode() const
{
    long long best = 0;
    for (qint64 i : liveRows())
        best = std::max(best, codeOf(cursor_->rows()[static_cast<size_t>(i)]));
    return best;
}

// The code of the last line as the table stands, which can be lower than highestCode when the
// lines are not in code order.
long long LineController::lastCode() const
{
    const auto live = liveRows();
    return live.empty() ? 0 : codeOf(cursor_->rows()[static_cast<size_t>(live.back())]);
}

// One empty part makes the whole key empty. A half-filled key would otherwise select lines of more
// than one header.
bool LineController::keyEmpty(const std::vector<Value>& key) const
{
    if (key.empty())
        return true;
    return std::any_of(key.begin(), key.end(), [](const Value& v) { return v.isEmpty(); });
}

QString LineController::keyText() const
{
    QString out;
    for (const Value& v : viewpar1_)
        out += text::trimRight(v.text());
    return out;
}

// Ten digits with leading zeros, such as 0000000001. An id of this form is never blank, never the
// ignore mark and never starts with @, so storing recognizes the line as one that was loaded.
QString LineController::freshId()
{
    return QStringLiteral("%1").arg(++idSeq_, 10, 10, QLatin1Char('0'));
}

void LineController::putValues(qint64 row, const Record& values)
{
    for (int i = 0; i < cursor_->table().fieldCount(); ++i)
        cursor_->loadValue(row, i, values.value(i));
}

// Replaces the contents without reporting a change. It does not choose a current line, so callers
// that need one position the cursor afterwards.
void LineController::replaceRows(const std::vector<Record>& rows)
{
    Flag writing(selfWriting_);
    cursor_->clear();
    for (const Record& r : rows)
        cursor_->addRow(r);
}

// Stops at the first live line with the code; when there is none the cursor stays where it was.
void LineController::goToCode(long long code)
{
    for (qint64 i : liveRows())
        if (codeOf(cursor_->rows()[static_cast<size_t>(i)]) == code) {
            cursor_->goTo(i + 1);
            return;
        }
}

void LineController::showLines()
{
    if (refreshView)
        refreshView();
}

void LineController::focus()
{
    if (focusFirstInput)
        focusFirstInput();
}

// False means that the current line may not be left, and the caller must stop. Without flush the
// held change remains pending, which lets newLine write it in the transaction of the new line.
bool LineController::push(bool flush)
{
    if (pushActive && !pushActive())
        return false;
    if (flush)
        flushLine();
    return true;
}

// Controllers that name the same dataobject share its buffer, so lines copied in one can be pasted
// in another. Only one step is followed: a dataobject of that dataobject plays no part.
LineController::Buffer& LineController::buffer() const
{
    return dataobject && dataobject != this ? dataobject->ownBuffer_ : ownBuffer_;
}

// Gives null for a field of another table. The binding belongs to the caller and refers to this
// controller, so it must not be used after the controller is gone. Without a current line it reads
// as the blank value of the field.
std::unique_ptr<ui::Binding> LineController::bind(const ui::FieldRef& f)
{
    if (!f.valid() || f.table != basefile_)
        return nullptr;
    const int i = f.index;
    auto b = std::make_unique<ui::FunctionBinding>(
        [this, i] { return cursor_->eof() ? basefile_->field(i).blank() : cursor_->value(i); },
        [this, i](const Value& v) { cursor_->setValue(i, v); }, &basefile_->field(i));
    bindings_.insert(b.get());
    return b;
}

// ---------------------------------------------------------------- live mode

void LineController::holdChange(const Record& before, const Record& after)
{
    // Deleting and recalling a line are not held as edits; the delete methods write those
    // themselves.
    if (!before.isValid() || before.deleted() != after.deleted())
        return;
    // A line without a stored row has nothing that could be updated.
    const qint64 recno = after.value(recordField_).number().toInt();
    if (recno <= 0)
        return;
    // There is room for one held line only, so an edit on another line first writes the earlier
    // one.
    if (pending_ && pending_->recno != recno)
        flushLine();
    // The values from before the first edit are kept. A price changed from 10 to 12 and then to 15
    // is held as 10 and 15, and one that returns to 10 leaves nothing to write.
    if (pending_)
        pending_->after = after;
    else
        pending_ = Pending {recno, before, after};
}

void LineController::flushLine()
{
    if (!pending_)
        return;
    // Taken out before the write, so that a hook which flushes again finds nothing pending and a
    // failed write is not repeated by the next flush.
    const Pending p = std::move(*pending_);
    pending_.reset();
    data::Database& db = session_->database();
    try {
        // Only the fields that changed are written: the row as loaded with the changes on it.
        Record row(*basefile_);
        for (int i = 0; i < basefile_->fieldCount(); ++i)
            row.load(i, p.before.value(i));
        row.setRecno(p.recno);
        bool any = false;
        for (int i = 0; i < basefile_->fieldCount(); ++i)
            if (compare(p.before.value(i), p.after.value(i)) != 0) {
                row.setValue(i, p.after.value(i));
                any = true;
            }
        if (!any)
            return;
        // With a liveWriter the update is handed over as a function and no transaction is opened
        // here. Without one, the update gets a transaction of its own.
        const auto write = [&] { db.updateRow(*basefile_, row, nullptr, true); };
        const auto wip = provisional();
        if (liveWriter) {
            liveWriter(p.after, write);
        } else {
            data::Transaction tx(db);
            write();
            tx.commit();
        }
    } catch (...) {
        // The line shows what is stored again.
        const auto& rows = cursor_->rows();
        // The line is looked up by its record number, because the cursor may have moved to another
        // line since the edit. Only the line table is put back; the exception goes on to the
        // caller.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].value(recordField_).number().toInt() == p.recno) {
                putValues(static_cast<qint64>(i), p.before);
                break;
            }
        throw;
    }
}

// Callers keep the result in a local variable, so that it lasts as long as the write it belongs
// to. Without an inProgress function the write is not marked provisional.
data::Provisional LineController::provisional() const
{
    return data::Provisional(session_->database(), inProgress && inProgress());
}

// The new line has only just been stored, and reading everything again puts it in its place in the
// order. The current line is then found again by code.
void LineController::reloadLive(long long code)
{
    requery(true);
    goToCode(code);
}

// ---------------------------------------------------------------- new, insert, delete

void LineController::prepareNew(Record& line, long long code)
{
    // The line may be a copy of an existing one. Emptying the id and the record number makes it
    // new: storing inserts it instead of writing over the line it was copied from.
    line.load(idField_, QString());
    line.load(recordField_, Value(Decimal(0)));
    line.setDeleted(false);
    if (const int d = field(detail); d >= 0)
        line.setValue(d, codeText(code));
    // A new line joins the section on view. When all sections are shown there is none to take, and
    // the field keeps what the line brought along.
    if (const int s = field(rubriekcode); s >= 0 && !viewparrubriek_.isNull() && !viewparrubriek_.isEmpty())
        line.setValue(s, viewparrubriek_);
    // A line belongs to its header: it takes the header's key in the linked fields.
    if (masterfield) {
        const std::vector<Value> key = masterfield();
        for (int i = 0; i < hoofd.size() && i < static_cast<int>(key.size()); ++i)
            if (const int k = field(hoofd[i]); k >= 0)
                line.setValue(k, key[static_cast<size_t>(i)]);
    }
    // Runs last, so it sees the code, section and header key and can still change them.
    if (setkey)
        setkey(line);
}

// In live mode the row is stored first and shown after the commit, so a failed insert leaves no
// line on the screen that does not exist. Offline it only joins the line table. The new line
// becomes the current one.
void LineController::appendLine(Record line)
{
    Flag writing(selfWriting_);
    if (!offline) {
        // Held changes that book take their locks outside the transaction, in a write of their own.
        if (pending_ && writeBooks && writeBooks(pending_->after))
            flushLine();
        const auto wip = provisional();
        data::Transaction tx(session_->database());
        // The held edit of the previous line goes into the same transaction: either both lines are
        // stored or neither is.
        flushLine();
        tx.endsWithInsert();
        const qint64 recno = session_->database().insertRow(*basefile_, asStored(line));
        tx.commit();
        // From here on the line counts as stored, and holdChange will hold edits to it.
        line.load(recordField_, Value(Decimal(static_cast<long long>(recno))));
    }
    cursor_->append();
    putValues(cursor_->recno() - 1, line);
}

bool LineController::newLine()
{
    // The line left is written with the new one, in one transaction.
    if (!push(false))
        return false;
    // Without a code field the code stays 0 and the limit does not apply.
    long long code = 0;
    if (!detail.isEmpty()) {
        // Ordered lines continue from the last one shown, others from the highest code anywhere in
        // the table. With a base of 40 the new line gets 60; with 999980 the next code would be
        // 1000000, so no line is added.
        const long long base = ordered ? lastCode() : highestCode();
        if (base + kCodeStep > kLastCode)
            return false; // no code left: nothing is added
        code = base + kCodeStep;
        // A base of 0 means that this is the first line with a code. The hook runs before the line
        // is built, so what it changes in the header can still be taken over by prepareNew.
        if (base == 0 && hoofddetail)
            hoofddetail();
    }
    Record line = blankLine();
    const auto live = liveRows();
    if (!live.empty()) {
        const Record& last = cursor_->rows()[static_cast<size_t>(live.back())];
        if (copylast) {
            // The copy includes the id, record number and code of the last line; prepareNew
            // replaces them.
            line = last;
        } else {
            for (const QString& f : copyfields)
                if (const int i = field(text::trim(f)); i >= 0)
                    line.setValue(i, last.value(i));
        }
    }
    prepareNew(line, code);
    appendLine(line);
    showLines();
    focus();
    changed();
    return true;
}

// Gives the code halfway between the current line and the one above it, or nothing when no whole
// number is left. On 40 with 20 above it the answer is 30; on a first line with 20 it is 10; on 21
// with 20 above it, 20 is already taken. It also makes the last line current when there was no
// live current line, so the caller's position can change.
std::optional<long long> LineController::roomAbove()
{
    const auto live = liveRows();
    if (live.empty())
        return std::nullopt;
    if (cursor_->eof() || cursor_->isDeleted())
        cursor_->goBottom();
    const qint64 here = cursor_->recno() - 1;
    const auto pos = std::find(live.begin(), live.end(), here);
    if (pos == live.end())
        return std::nullopt;
    const long long c = codeOf(cursor_->rows()[static_cast<size_t>(here)]);
    const bool above = pos != live.begin();
    const long long p = above ? codeOf(cursor_->rows()[static_cast<size_t>(*(pos - 1))]) : 0;
    const long long candidate = above ? (c + p) / 2 : c / 2;
    // Also refuses lines that are out of order: for 20 with 60 above it the middle is 40, which
    // would not come after 60.
    if (candidate <= 0 || (above && candidate <= p))
        return std::nullopt;
    return candidate;
}

// appendLine puts the line at the end, so it still has to be moved to its place: by sorting the
// line table offline, or by reading the stored lines again in live mode.
void LineController::placeInserted(Record line, long long code)
{
    prepareNew(line, code);
    appendLine(line);
    if (offline) {
        rebuildInCodeOrder();
        goToCode(code);
    } else {
        reloadLive(code);
    }
}

bool LineController::insertLine()
{
    flushLine();
    if (detail.isEmpty() || liveRows().empty())
        return false;
    // Tells the next store to write whole lines instead of only their changed fields. It is set
    // even when no room is found.
    inserted_ = true;
    const auto code = roomAbove();
    if (!code) {
        showLines(); // no room between the codes: nothing is added, and nothing said
        return false;
    }
    placeInserted(blankLine(), *code);
    showLines();
    focus();
    changed();
    return true;
}

// The sort is stable, so lines with equal codes keep their order. Rows get other positions here,
// and a record number remembered from before no longer points to the same line.
void LineController::rebuildInCodeOrder()
{
    // Deleted lines stay (storing still deletes them); the others follow in code order.
    std::vector<Record> deleted, live;
    for (const Record& r : cursor_->rows())
        (r.deleted() ? deleted : live).push_back(r);
    std::stable_sort(live.begin(), live.end(),
                     [this](const Record& a, const Record& b) { return codeOf(a) < codeOf(b); });
    deleted.insert(deleted.end(), live.begin(), live.end());
    replaceRows(deleted);
    inserted_ = true;
}

// Deletes the current line. quiet skips the confirmation and deleteBefore, and offline it also
// keeps the goods out of stock without asking. The steps before the removal need the line still in
// place: the history and upddel both read the current line.
bool LineController::deleteLine(bool quiet)
{
    flushLine();
    if (cursor_->eof())
        return false;
    // A copy, because the line is still needed after hooks have moved the cursor and after the
    // line is removed.
    const Record line = cursor_->current();
    const qint64 here = cursor_->recno();
    if (!quiet) {
        QString q = session::app().tr(QStringLiteral("_SYSTEEM.Wilt u zeker dit record schrappen"), QString());
        if (q.isEmpty())
            q = QStringLiteral("Wilt u zeker deze detaillijn schrappen");
        if (showMessage(q, MessageType::YesNo) != ui::AnswerYes)
            return false;
        if (deleteBefore) {
            const bool go = deleteBefore(line);
            // The hook may have moved the cursor, so the line is made current again whatever the
            // answer was.
            cursor_->goTo(here);
            if (!go)
                return false;
        }
    }
    writeDeleteHistory();
    const qint64 stored = offline ? 0 : line.value(recordField_).number().toInt();
    // When a liveRemover will handle a stored line, the reversal is left to it; running upddel as
    // well would book it twice.
    if (upddel && !(stored > 0 && liveRemover)) {
        data::SavedState keep(*cursor_);
        upddel();
    }
    const QString id = text::trim(line.value(idField_).text());
    const int qty = field(updatefield);
    if (offline && qty >= 0 && !line.value(qty).isEmpty() && !id.isEmpty() && stockQuestion && stockQuestion()) {
        const bool back = !quiet
            && showMessage(QStringLiteral("Wenst u de goederen terug in voorraad te brengen"), MessageType::YesNo)
                == ui::AnswerYes;
        // Storing books the difference with the snapshot. For a deleted line loaded with quantity
        // 5 that is 0 - 5 = -5; with the snapshot set to 0 the difference is 0 and updatefieldproc
        // is not called.
        if (!back)
            if (auto it = snapshot_.find(id); it != snapshot_.end())
                it->second.load(qty, Value(Decimal(0)));
    }
    const auto live = liveRows();
    // The place among the live lines is taken before the removal. Afterwards the next line has
    // that same place: with the second of three lines gone, place 1 is the former third. When the
    // last line goes, min falls back to the new last one.
    const auto pos = std::find(live.begin(), live.end(), here - 1) - live.begin();
    {
        Flag writing(selfWriting_);
        cursor_->goTo(here);
        if (stored > 0)
            removeStored(line, {stored});
        cursor_->remove();
    }
    if (!detail.isEmpty() && afterdelete)
        afterdelete(codeText(codeOf(line)));
    const auto rest = liveRows();
    if (rest.empty())
        cursor_->goBottom();
    else
        cursor_->goTo(rest[std::min(static_cast<size_t>(pos), rest.size() - 1)] + 1);
    showLines();
    changed();
    return true;
}

// Takes positions in the line table, counted from 1, not record numbers of the base table.
// Positions out of range and lines already deleted are skipped. Unlike deleteLine it asks nothing,
// writes no delete history and does not call afterdelete.
void LineController::deleteRows(const std::vector<qint64>& recnos)
{
    flushLine();
    const qint64 current = cursor_->eof() ? 0 : cursor_->recno();
    for (qint64 recno : recnos) {
        if (recno < 1 || recno > cursor_->rowCount() || cursor_->rows()[static_cast<size_t>(recno - 1)].deleted())
            continue;
        const Record line = cursor_->rows()[static_cast<size_t>(recno - 1)];
        cursor_->goTo(recno);
        const qint64 stored = offline ? 0 : line.value(recordField_).number().toInt();
        if (upddel && !(stored > 0 && liveRemover)) {
            data::SavedState keep(*cursor_);
            upddel();
        }
        Flag writing(selfWriting_);
        cursor_->goTo(recno);
        if (stored > 0)
            removeStored(line, {stored});
        // The row is marked as deleted and stays in the table, so the remaining positions in the
        // list are still right.
        cursor_->remove();
    }
    // The line that was current stays so; when it went, the next one, or the last.
    const auto live = liveRows();
    if (live.empty()) {
        cursor_->goBottom();
    } else {
        auto next = std::lower_bound(live.begin(), live.end(), std::max<qint64>(current, 1) - 1);
        cursor_->goTo((next == live.end() ? live.back() : *next) + 1);
    }
    showLines();
    changed();
}

void LineController::deleteLinesWhere(const std::function<bool(const Record&)>& which)
{
    flushLine();
    // Every section's lines come into the line table, so that each deleted line goes the way of a deleted row.
    std::vector<Record> all = cursor_->rows();
    all.insert(all.end(), others_.begin(), others_.end());
    others_.clear();
    replaceRows(all);
    // The positions are gathered before anything is deleted, so which is asked about every live
    // line before a hook of the deletion can change one.
    std::vector<qint64> gone;
    for (qint64 i = 0; i < cursor_->rowCount(); ++i) {
        const Record& r = cursor_->rows()[static_cast<size_t>(i)];
        if (!r.deleted() && which(r))
            gone.push_back(i + 1);
    }
    deleteRows(gone);
    // All sections are in the line table at this point; this divides them again. Without sections
    // that call does nothing, hence the goTop below.
    requeryrubriek(true);
    if (!rubriek)
        cursor_->goTop();
    showLines();
}

// Deletes the given rows of the base table and runs alongside as part of the same write. A
// liveRemover receives the work as a function and no transaction is opened here; otherwise
// everything goes into one transaction.
void LineController::removeStored(const Record& line, const std::vector<qint64>& recnos,
                                  const std::function<void()>& alongside)
{
    data::Database& db = session_->database();
    const auto wip = provisional();
    const auto remove = [&] {
        for (qint64 recno : recnos)
            db.setDeleted(*basefile_, recno, true);
        if (alongside)
            alongside();
    };
    if (liveRemover) {
        liveRemover(line, remove);
        return;
    }
    data::Transaction tx(db);
    remove();
    tx.commit();
}

// Writes one history row for the current line, so it must run before that line is removed. It does
// nothing when no article field is named, when the filter refuses the line or when the dictionary
// has no delete_hist table.
void LineController::writeDeleteHistory()
{
    if (deleteHistArt.isEmpty() || cursor_->eof())
        return;
    const Record& line = cursor_->current();
    if (deleteHistFilter && !deleteHistFilter(line))
        return;
    data::Database& db = session_->database();
    const data::TableDef* dh = db.dictionary().find(QStringLiteral("delete_hist"));
    if (!dh)
        return;
    Record h(*dh);
    auto set = [&](const char* name, const Value& v) {
        // Columns the table does not have and values that are missing are passed over, so a form
        // may name only some of the history fields.
        if (const int i = dh->fieldIndex(QString::fromLatin1(name)); i >= 0 && !v.isNull())
            h.setValue(i, v);
    };
    auto from = [&](const QString& name) {
        const int i = field(name);
        return i >= 0 ? line.value(i) : Value();
    };
    const QDateTime now = clock::now();
    set("dh_datum", now.date());
    set("dh_time", now.time().toString(QStringLiteral("hh:mm:ss")));
    set("dh_user", session::app().user);
    set("dh_form", formName);
    set("dh_key", keyText());
    set("dh_groep", from(deleteHistGroep));
    set("dh_artikel", from(deleteHistArt));
    set("dh_oms", from(deleteHistOms));
    set("dh_prijs", from(deleteHistVkp));
    set("dh_kort", from(deleteHistKort));
    set("dh_aant", from(deleteHistAant));
    set("dh_naam", from(deleteHistNaam));
    db.insertRow(*dh, h);
}

// ---------------------------------------------------------------- moving, re-entry

void LineController::saveLine()
{
    flushLine();
    if (save)
        save();
}

void LineController::previousLine()
{
    flushLine();
    if (cursor_->eof()) {
        cursor_->goBottom();
    } else {
        cursor_->skip(-1);
        // When the step back leaves no current line, the first one is taken.
        if (cursor_->eof())
            cursor_->goTop();
    }
    showLines();
    focus();
    changed();
}

// Moving down from the last line adds a new one. False means a hook refused the move or no line
// could be added.
bool LineController::nextLine()
{
    if (downBefore && !downBefore())
        return false;
    if (!push())
        return false;
    if (!cursor_->eof()) {
        cursor_->skip(1);
        if (!cursor_->eof()) {
            showLines();
            focus();
            changed();
            return true;
        }
    }
    return newLine();
}

// Blanks the current line but keeps its code, so that it can be typed again. A line without a code
// is left alone.
void LineController::reenterLine()
{
    if (detail.isEmpty())
        return;
    // Stays set until the method ends, also while the hooks, the reload and the focus change run.
    Flag active(reenterActive_);
    if (!push() || cursor_->eof())
        return;
    const Record old = cursor_->current();
    const long long code = codeOf(old);
    if (text::trim(old.value(field(detail)).text()).isEmpty())
        return;
    Record line = blankLine();
    prepareNew(line, code);
    if (offline) {
        // The line stays the same stored line: storing updates it and books only the difference.
        line.load(idField_, old.value(idField_));
        line.load(recordField_, old.value(recordField_));
        putValues(cursor_->recno() - 1, line);
    } else {
        // The stored line gives way to a blank one, its booking reversed with it.
        if (upddel && !liveRemover) {
            data::SavedState keep(*cursor_);
            upddel();
        }
        Flag writing(selfWriting_);
        std::vector<qint64> gone;
        // Every stored line with this code is replaced, not only the current one.
        for (qint64 i : liveRows()) {
            const Record& r = cursor_->rows()[static_cast<size_t>(i)];
            const qint64 recno = r.value(recordField_).number().toInt();
            if (codeOf(r) == code && recno > 0)
                gone.push_back(recno);
        }
        const Record blank = asStored(line);
        // Deleting the old rows and inserting the blank one is a single write, so a failure cannot
        // leave the header without the line.
        removeStored(old, gone, [&] { session_->database().insertRow(*basefile_, blank); });
        reloadLive(code);
    }
    showLines();
    focus();
    changed();
}

// ---------------------------------------------------------------- copy and paste

void LineController::copyLines(const std::vector<qint64>& recnos)
{
    flushLine();
    Buffer& b = buffer();
    // A copy replaces what was copied before; it does not add to it.
    b.lines.clear();
    std::vector<qint64> which = recnos;
    // An empty list means the current line.
    if (which.empty() && !cursor_->eof())
        which.push_back(cursor_->recno());
    for (qint64 recno : which) {
        if (static_cast<int>(b.lines.size()) >= maxlinebuffers)
            break;
        if (recno < 1 || recno > cursor_->rowCount())
            continue;
        Record r = cursor_->rows()[static_cast<size_t>(recno - 1)];
        if (r.deleted())
            continue;
        // Memo texts are not copied: they are blanked here, and fromBuffer passes over memo fields
        // too.
        for (int i = 0; i < r.table()->fieldCount(); ++i)
            if (r.table()->field(i).type == data::FieldType::Memo)
                r.load(i, r.table()->field(i).blank());
        b.lines.push_back(r);
    }
    b.ok = true;
}

// Fields are taken by position, so an entry from another controller must come from a table whose
// first fields match this base table. The result still has to pass through prepareNew for its own
// code and header key.
Record LineController::fromBuffer(const Record& entry) const
{
    Record line = blankLine();
    for (int i = 0; i < basefile_->fieldCount(); ++i)
        if (entry.table()->field(i).type != data::FieldType::Memo)
            line.setValue(i, entry.value(i));
    return line;
}

void LineController::pasteLine()
{
    flushLine();
    if (detail.isEmpty() || liveRows().empty())
        return;
    // A copy, because the buffer may be shared and hooks run while the lines are pasted.
    const std::vector<Record> entries = buffer().lines;
    // From the last entry to the first, each above the one pasted before: they keep their order.
    for (int e = static_cast<int>(entries.size()) - 1; e >= 0; --e) {
        // Each pasted line becomes the current one, so the next goes above it. With A and B copied
        // and 40 current below 20, B gets 30 and A gets 25, which gives 20, A, B, 40.
        const auto code = roomAbove();
        if (!code) {
            showLines();
            continue;
        }
        Record line = fromBuffer(entries[static_cast<size_t>(e)]);
        prepareNew(line, *code);
        appendLine(line);
        if (offline) {
            rebuildInCodeOrder();
            goToCode(*code);
        } else {
            reloadLive(*code);
        }
        showLines();
    }
    focus();
    changed();
}

void LineController::pasteLineNew()
{
    if (detail.isEmpty() || !push())
        return;
    // The highest code is read once and counted on from there: after 40 the entries get 60, 80 and
    // so on. When the codes run out, the lines already pasted stay.
    long long base = highestCode();
    const std::vector<Record> entries = buffer().lines;
    for (size_t e = 0; e < entries.size(); ++e) {
        if (base + kCodeStep > kLastCode)
            break;
        if (base == 0 && hoofddetail)
            hoofddetail();
        base += kCodeStep;
        Record line = fromBuffer(entries[e]);
        prepareNew(line, base);
        appendLine(line);
    }
    showLines();
    focus();
    changed();
}

void LineController::pasteLineRecord(const Record& record, bool focusIt)
{
    if (detail.isEmpty() || !push())
        return;
    const long long base = highestCode();
    if (base + kCodeStep > kLastCode)
        return;
    if (base == 0 && hoofddetail)
        hoofddetail();
    Record line = blankLine();
    // Matched by field name, so the record may come from a table with another layout. prepareNew
    // then replaces its code and the linked header fields.
    line.copyByName(record);
    prepareNew(line, base + kCodeStep);
    appendLine(line);
    showLines();
    if (focusIt)
        focus();
    changed();
}

void LineController::changed()
{
    if (changeline)
        changeline();
}

// ---------------------------------------------------------------- loading

void LineController::requeryrubriek(bool force)
{
    flushLine();
    if (!rubriek)
        return;
    const Value s = rubriek();
    // A null section means that none is known yet, and the division stays as it is. That differs
    // from an empty section, which shows every line.
    if (s.isNull())
        return;
    // The type is compared too, because values of different types can compare as equal.
    if (!force && compare(s, viewparrubriek_) == 0 && s.type() == viewparrubriek_.type())
        return;
    viewparrubriek_ = s;
    const int sf = field(rubriekcode);
    // The lines on view and those set aside are put together before they are divided again, so
    // unsaved changes in either part are kept and nothing is read from the database.
    std::vector<Record> all = cursor_->rows();
    all.insert(all.end(), others_.begin(), others_.end());
    std::vector<Record> mine;
    others_.clear();
    for (const Record& r : all)
        (s.isEmpty() || sf < 0 || compare(r.value(sf), s) == 0 ? mine : others_).push_back(r);
    replaceRows(mine);
    cursor_->goTop();
    showLines();
}

// Loads the lines of the current header. With the same key, no force and nothing stored since,
// only the section is checked and unsaved offline edits remain; otherwise the line table is filled
// again and they are gone.
void LineController::requery(bool force)
{
    flushLine();
    Flag busy(requerying_);
    // After a new load there is no earlier state left for storeFailed to return to.
    beforeStore_.reset();
    inserted_ = false;
    const std::vector<Value> key = masterfield ? masterfield() : std::vector<Value> {};
    if (keyEmpty(key)) {
        // No header: no lines (never those of every header).
        replaceRows({});
        snapshot_.clear();
        others_.clear();
        viewpar1_.clear();
        loaded_ = false;
        stale_ = false;
        showLines();
        return;
    }
    const bool keyChanged = !loaded_ || !sameKey(key, viewpar1_);
    if (!keyChanged && !force && !stale_) {
        requeryrubriek(false);
        return;
    }
    // Remembered before the rows are replaced, so that a reload of the same header can return to
    // the same stored line. For another header it is not used.
    const Value rememberedRecord = cursor_->eof() ? Value() : cursor_->value(recordField_);
    viewpar1_ = key;
    loaded_ = true;
    stale_ = false;

    data::Query& q = loadQuery(key.size());
    // The parameter names are the positions, as loadQuery declares them: the first linked field is
    // 0, the second 1.
    for (int i = 0; i < hoofd.size() && i < static_cast<int>(key.size()); ++i)
        q.bind(QString::number(i), key[static_cast<size_t>(i)]);
    auto result = q.run(QStringLiteral("_load"));
    const int recCol = result->table().fieldIndex(QStringLiteral("_rec_") + q.main().alias());
    std::vector<Record> rows;
    snapshot_.clear();
    for (const Record& r : result->rows()) {
        Record line = blankLine();
        for (int i = 0; i < basefile_->fieldCount(); ++i)
            line.load(i, r.value(i));
        line.load(recordField_, r.value(recCol));
        // The id is the link between a line and its copy in snapshot_. That copy keeps the values
        // as loaded while the line is edited, and storing compares the two.
        if (carriesIds()) {
            line.load(idField_, freshId());
            snapshot_[line.value(idField_).text()] = line;
        }
        rows.push_back(line);
    }
    others_.clear();
    if (rubriek) {
        // With sections, every line is first set aside; the forced requeryrubriek below then
        // brings the ones to show into the line table.
        others_ = rows;
        rows.clear();
    }
    replaceRows(rows);
    // The earlier section belonged to the earlier load. It is cleared and then set again by the
    // forced call.
    viewparrubriek_ = Value();
    requeryrubriek(true);

    bool placed = false;
    if (!keyChanged && !rememberedRecord.isNull() && !rememberedRecord.isEmpty()) {
        for (qint64 i : liveRows())
            if (compare(cursor_->rows()[static_cast<size_t>(i)].value(recordField_), rememberedRecord) == 0) {
                cursor_->goTo(i + 1);
                placed = true;
                break;
            }
    }
    if (!placed) {
        if (requeryGobottom)
            cursor_->goBottom();
        else
            cursor_->goTop();
    }
    showLines();
}

data::Query& LineController::loadQuery(size_t keys)
{
    // The lines of every header are read by one statement, made again only when the link or the order changes.
    const int linked = std::min(static_cast<int>(hoofd.size()), static_cast<int>(keys));
    // The shape lists what the statement depends on: the linked fields, a bar, then the two order
    // fields. The bar keeps a linked field from being taken for an order field.
    QStringList shape = hoofd.mid(0, linked);
    shape << QStringLiteral("|") << (ordered ? rubriekcode : QString()) << (ordered ? detail : QString());
    data::Database& db = session_->database();
    if (load_ && load_->db == &db && load_->shape == shape)
        return *load_->query;
    auto made = std::make_unique<LoadQuery>(LoadQuery {&db, shape, std::make_unique<data::Query>(db)});
    data::Query& q = *made->query;
    auto t = q.from(*basefile_);
    for (int i = 0; i < linked; ++i)
        q.where(t.col(hoofd[i]) == data::Param(QString::number(i)));
    // Ordered lines come in code order (per section); others as they were stored.
    if (ordered && !rubriekcode.isEmpty())
        q.orderBy(t.col(rubriekcode));
    if (ordered && !detail.isEmpty())
        q.orderBy(t.col(detail));
    load_ = std::move(made);
    return q;
}

// Adds a line to the loaded ones. A line in the table with the same id is from then on stored as a
// change of this one, where it would otherwise end in the error that the line was not found.
void LineController::insertrecord(const Record& line)
{
    Record copy = blankLine();
    copy.copyByName(line);
    snapshot_[text::trim(copy.value(idField_).text())] = copy;
}

// ---------------------------------------------------------------- storing

void LineController::stampCreate(Record& r) const
{
    // Base tables without these columns are stored without a stamp.
    if (const int i = field(QStringLiteral("created")); i >= 0)
        r.setValue(i, clock::now());
    if (const int i = field(QStringLiteral("created_user")); i >= 0)
        r.setValue(i, session::app().user);
}

void LineController::stampUpdate(Record& r, QStringList* fields) const
{
    for (const char* name : {"updated", "updated_user"}) {
        const QString n = QString::fromLatin1(name);
        const int i = field(n);
        if (i < 0)
            continue;
        r.setValue(i, n == QLatin1String("updated") ? Value(clock::now()) : Value(session::app().user));
        // When only changed fields are written, the stamp fields must be on the list too, or they
        // would not reach the database.
        if (fields)
            fields->push_back(n);
    }
}

// Finds the stored row that belongs to a line as loaded. With an index named, the key is built
// from the loaded values, so the row is found even if the user changed a key field. Without one
// the record number is used. Nothing is returned when the row is gone or deleted, and key is then
// the text for the error message, empty when no index is used.
std::optional<qint64> LineController::findStored(const Record& loaded, QString& key)
{
    data::Database& db = session_->database();
    key.clear();
    if (!detmainindex.isEmpty()) {
        const int tag = basefile_->tagIndex(detmainindex);
        if (tag < 0)
            throw Error(ErrorKind::Missing,
                        QStringLiteral("Index %1 bestaat niet in %2").arg(detmainindex, basefile_->name()));
        key = data::keys::keyText(*basefile_, basefile_->tagDef(tag), asStored(loaded));
        if (!finder_)
            finder_ = &session_->open(*basefile_, QStringLiteral("_find_") + cursor_->alias());
        finder_->refresh();
        finder_->setOrder(tag);
        const bool hit = finder_->seek(key, true) && !finder_->isDeleted();
        // Trimmed only after the seek, which gets the key at its full width.
        key = text::trimRight(key);
        if (hit)
            return finder_->recno();
        return std::nullopt;
    }
    const qint64 recno = loaded.value(recordField_).number().toInt();
    if (recno <= 0)
        return std::nullopt;
    auto row = db.readRow(*basefile_, recno);
    if (!row || row->deleted())
        return std::nullopt;
    return recno;
}

LineController::Saved LineController::saveState() const
{
    Saved s;
    s.rows = cursor_->rows();
    s.recno = cursor_->recno();
    s.others = others_;
    s.snapshot = snapshot_;
    s.viewparrubriek = viewparrubriek_;
    s.viewpar1 = viewpar1_;
    s.loaded = loaded_;
    s.inserted = inserted_;
    return s;
}

// The counterpart of saveState: the rows, the sections set aside and the snapshot go back
// together, since storing relies on the ids in them matching. When the old position no longer
// exists, the first line becomes current.
void LineController::restoreState(const Saved& s)
{
    replaceRows(s.rows);
    if (s.recno <= 0 || !cursor_->goTo(s.recno))
        cursor_->goTop();
    others_ = s.others;
    snapshot_ = s.snapshot;
    viewparrubriek_ = s.viewparrubriek;
    viewpar1_ = s.viewpar1;
    loaded_ = s.loaded;
    inserted_ = s.inserted;
    stale_ = false;
}

// For a store that succeeded inside a larger transaction which failed afterwards: the database has
// gone back, and the lines must follow. It works once, and no longer after a requery.
void LineController::storeFailed()
{
    if (!beforeStore_)
        return;
    restoreState(*beforeStore_);
    beforeStore_.reset();
    showLines();
}

// In live mode only the held edit is left to write. Offline, all steps run in one transaction, and
// when any of them throws, the lines return to their state before the store and the exception goes
// on to the caller.
void LineController::store(bool deleteAll, bool noStockUpdate)
{
    if (!offline) {
        flushLine();
        return;
    }
    const std::vector<Value> key = masterfield ? masterfield() : std::vector<Value> {};
    if (keyEmpty(key) || !loaded_)
        return; // no header, nothing to store (and never the lines of every header)
    Flag busy(saving_);
    const Saved saved = saveState();
    try {
        data::Transaction tx(session_->database());
        const auto steps = [&] { storeSteps(key, deleteAll, noStockUpdate); };
        // A storeWriter decides when the steps run and is told whether quantities will be booked.
        if (storeWriter)
            storeWriter(steps, !noStockUpdate);
        else
            steps();
        tx.commit();
    } catch (...) {
        restoreState(saved);
        showLines();
        throw;
    }
    beforeStore_ = saved;
    stale_ = true; // the next requery reads what was stored
    showLines();
    changed();
}

// The live lines of all sections, those on view first. The line table alone would miss the ones
// set aside.
std::vector<Record> LineController::workingRows() const
{
    std::vector<Record> out;
    for (const Record& r : cursor_->rows())
        if (!r.deleted())
            out.push_back(r);
    for (const Record& r : others_)
        if (!r.deleted())
            out.push_back(r);
    return out;
}

QString LineController::refusedText(const Record& row) const
{
    QString t = QStringLiteral("Een detaillijn kon niet worden weggeschreven : \nbasisbestand : ") + basefile_->name();
    if (!detail.isEmpty())
        t += QStringLiteral(" detailcode   : ") + row.value(field(detail)).text();
    return t;
}

void LineController::storeSteps(const std::vector<Value>& key, bool deleteAll, bool noStockUpdate)
{
    const qint64 here = cursor_->recno();
    if (!sqlupdate)
        deleteStoredLines(key);
    // Must come before the hooks and the writing. In delete-and-insert mode the stored rows of
    // every section are already gone, and lines left in others_ would not be inserted again.
    bringBackOtherSections();
    // Comes before the hooks, so that a dropped line counts there as deleted: if it was stored its
    // booking is reversed, if it was new it is skipped.
    dropFilteredLines();
    // The hooks run before the lines are written, because the values they change in a line have to
    // be stored with it.
    if (!noStockUpdate)
        runStoreHooks(deleteAll);
    if (!sqlupdate)
        insertAllLines();
    else
        writeChangedLines();
    requeryrubriek(true);
    if (here <= 0 || !cursor_->goTo(here) || cursor_->isDeleted())
        cursor_->goTop();
}

// Delete and insert: the stored lines of the header go first, all of them written again after.
void LineController::deleteStoredLines(const std::vector<Value>& key)
{
    data::Database& db = session_->database();
    data::Query q(db);
    auto t = q.from(*basefile_);
    // Every linked field narrows the selection. store has already returned for an empty key, so
    // this cannot reach the lines of other headers.
    for (int i = 0; i < hoofd.size() && i < static_cast<int>(key.size()); ++i)
        q.where(t.col(hoofd[i]) == key[static_cast<size_t>(i)]);
    auto stored = q.run(QStringLiteral("_stored"));
    const int recCol = stored->table().fieldIndex(QStringLiteral("_rec_") + t.alias());
    for (const Record& r : stored->rows()) {
        const qint64 recno = r.value(recCol).number().toInt();
        db.setDeleted(*basefile_, recno, true);
    }
}

// The lines of the other sections come back into the line table, as they are.
void LineController::bringBackOtherSections()
{
    if (others_.empty())
        return;
    std::vector<Record> all = cursor_->rows();
    all.insert(all.end(), others_.begin(), others_.end());
    others_.clear();
    replaceRows(all);
}

// A last line that the filter names is not stored.
void LineController::dropFilteredLines()
{
    auto drop = [this](qint64 index) {
        Flag writing(selfWriting_);
        cursor_->goTo(index + 1);
        cursor_->remove();
    };
    if (lastlinefilter) {
        // Only the last live line is offered to the filter. The other sections have been added by
        // now, so with sections it may be a line that was not on view.
        const auto live = liveRows();
        if (!live.empty() && lastlinefilter(cursor_->rows()[static_cast<size_t>(live.back())]))
            drop(live.back());
    }
}

// The quantity and record hooks: every change of a line against the line as loaded.
void LineController::runStoreHooks(bool deleteAll)
{
    const int qty = field(updatefield);
    if (qty < 0 && !updaterecalways)
        return;
    // Takes over what the record hook changed in its copy of the line. An unchanged copy is
    // ignored, so the line gets no update stamp for nothing.
    auto gatherInto = [this](qint64 index, Record line) {
        const Record& now = cursor_->rows()[static_cast<size_t>(index)];
        if (sameValues(now, line))
            return;
        stampUpdate(line, nullptr);
        for (int f = 0; f < line.table()->fieldCount(); ++f)
            if (compare(now.value(f), line.value(f)) != 0)
                cursor_->loadValue(index, f, line.value(f));
    };
    for (qint64 i = 0; i < cursor_->rowCount(); ++i) {
        // A copy, so that the values compared stay the same when a hook or gatherInto changes the
        // line.
        const Record row = cursor_->rows()[static_cast<size_t>(i)];
        const QString id = text::trim(row.value(idField_).text());
        if (deleteAll) {
            // The whole header goes, so each line is booked back in full: a quantity of 5 is
            // passed as -5, and the record hook gets a blank line as the new state.
            if (qty >= 0 && updatefieldproc)
                updatefieldproc(-row.value(qty).number(), row);
            if (updaterecproc) {
                Record blank = blankLine();
                updaterecproc(blank, row);
            }
            continue;
        }
        if (id.isEmpty()) {
            // Added and deleted again before storing: it was never booked, so there is nothing to
            // reverse.
            if (row.deleted())
                continue;
            // A new line has no earlier quantity, so all of it is booked.
            if (qty >= 0 && updatefieldproc)
                updatefieldproc(row.value(qty).number(), row);
            if (updaterecproc) {
                Record line = row;
                if (updaterecproc(line, blankLine()))
                    gatherInto(i, line);
            }
            continue;
        }
        if (id == ignoreMark)
            continue;
        auto it = snapshot_.find(id);
        if (it == snapshot_.end())
            throw Error(ErrorKind::Missing, QStringLiteral("lijn niet gevonden"));
        const Record loaded = it->second;
        if (qty >= 0 && updatefieldproc) {
            // A deleted line counts as quantity 0. Loaded with 5 and now 8 books 3; loaded with 5
            // and deleted books -5; an unchanged quantity books nothing.
            const Decimal now = row.deleted() ? Decimal(0) : row.value(qty).number();
            const Decimal before = loaded.value(qty).number();
            if (now != before)
                updatefieldproc(now - before, row);
        }
        if (updaterecproc) {
            if (!row.deleted()) {
                Record line = row;
                if (updaterecproc(line, loaded))
                    gatherInto(i, line);
            } else {
                Record blank = blankLine();
                updaterecproc(blank, loaded);
            }
        }
    }
}

// Delete and insert: every line of the table is inserted.
void LineController::insertAllLines()
{
    data::Database& db = session_->database();
    auto insert = [&](const Record& row) {
        try {
            db.insertRow(*basefile_, asStored(row));
        } catch (const Error&) {
            // The error from the database is replaced by a text that names the table and the code
            // of the line, which is what the user sees.
            throw Error(ErrorKind::RuleRefused, refusedText(row));
        }
    };
    for (const Record& row : cursor_->rows())
        if (!row.deleted())
            insert(row);
}

// Per-line storing: deleted stored lines are deleted, changed ones written (whole, or their changed fields),
// new ones inserted.
void LineController::writeChangedLines()
{
    data::Database& db = session_->database();
    const data::LockOwner owner = session_;
    auto insert = [&](const Record& row) {
        try {
            db.insertRow(*basefile_, asStored(row));
        } catch (const Error&) {
            throw Error(ErrorKind::RuleRefused, refusedText(row));
        }
    };
    // These lines have no stored row of their own. Live ones are inserted at the end, deleted ones
    // need no work at all.
    auto notStored
        = [](const QString& id) { return id.isEmpty() || id == ignoreMark || id.startsWith(QLatin1Char('@')); };

    struct Lock {
        data::Database& db;
        data::LockOwner owner;
        const data::TableDef& table;
        qint64 recno;
        // Lets go of the record at the end of each round of the loop, and also when an exception
        // leaves it.
        ~Lock() { db.unlockRecord(owner, table, recno); }
    };
    // After an insertion or a new sort every stored line is written whole, whether it changed or
    // not.
    const bool partialMode = sqlupdatenewfields && !inserted_;
    // Deleted stored lines.
    for (const Record& row : cursor_->rows()) {
        const QString id = text::trim(row.value(idField_).text());
        if (!row.deleted() || notStored(id))
            continue;
        auto it = snapshot_.find(id);
        if (it == snapshot_.end())
            throw Error(ErrorKind::Missing, QStringLiteral("Lijn niet gevonden - Storeview() - save deleted lines"));
        QString k;
        // Looked up by the values as loaded, since the line itself may have been edited before it
        // was deleted.
        const auto recno = findStored(it->second, k);
        if (!recno)
            throw Error(ErrorKind::Missing, QStringLiteral("lijn niet gevonden - Storeview() : delete lijn : ") + k);
        if (!db.tryLockRecord(owner, *basefile_, *recno))
            throw Error(ErrorKind::Locked, QStringLiteral("lijn in gebruik - Storeview() : delete lijn : ") + k);
        Lock lock {db, owner, *basefile_, *recno};
        // Read after the lock was obtained, so the delete stamp is put on the row as it stands
        // now.
        Record stored = *db.readRow(*basefile_, *recno);
        const int d = storedField(QStringLiteral("deleted"));
        const int du = storedField(QStringLiteral("deleted_user"));
        if (d >= 0 || du >= 0) {
            if (d >= 0)
                stored.setValue(d, clock::now());
            if (du >= 0)
                stored.setValue(du, session::app().user);
            db.updateRow(*basefile_, stored, nullptr, true);
        }
        db.setDeleted(*basefile_, *recno, true);
    }
    // Stored lines that stay: written whole, or only their changed fields.
    for (const Record& row : cursor_->rows()) {
        const QString id = text::trim(row.value(idField_).text());
        if (row.deleted() || notStored(id))
            continue;
        auto it = snapshot_.find(id);
        if (it == snapshot_.end())
            throw Error(ErrorKind::Missing,
                        QStringLiteral("Lijn niet gevonden - Storeview() - update lines")
                            + (partialMode ? QStringLiteral(" (2)") : QString()));
        QStringList changedFields;
        if (partialMode) {
            for (int f = 0; f < basefile_->fieldCount(); ++f)
                if (compare(row.value(f), it->second.value(f)) != 0)
                    changedFields << basefile_->field(f).name;
            if (changedFields.isEmpty())
                continue;
        }
        QString k;
        const QString what = partialMode ? QStringLiteral("update lijn (2) : ") : QStringLiteral("update lijn : ");
        const auto recno = findStored(it->second, k);
        if (!recno)
            throw Error(ErrorKind::Missing, QStringLiteral("lijn niet gevonden - Storeview() : ") + what + k);
        if (!db.tryLockRecord(owner, *basefile_, *recno))
            throw Error(ErrorKind::Locked, QStringLiteral("lijn in gebruik - Storeview() : update lijn : ") + k);
        Lock lock {db, owner, *basefile_, *recno};
        Record line = row;
        // Stamped only after the comparison; otherwise the stamp itself would make every line look
        // changed.
        stampUpdate(line, partialMode ? &changedFields : nullptr);
        try {
            if (partialMode) {
                // The current row is read and only the changed fields are put on it. If the price
                // was changed here and the description elsewhere, both changes survive.
                Record stored = *db.readRow(*basefile_, *recno);
                for (const QString& f : changedFields)
                    stored.setValue(storedField(f), line.value(field(f)));
                db.updateRow(*basefile_, stored, nullptr, true);
            } else {
                // Every field comes from the line, so this replaces whatever the stored row holds.
                // The record number is the one findStored gave, which can differ from the one
                // loaded when an index is used.
                Record stored = asStored(line);
                stored.setRecno(*recno);
                db.updateRow(*basefile_, stored, nullptr, false);
            }
        } catch (const Error&) {
            throw Error(ErrorKind::RuleRefused, refusedText(row));
        }
    }
    // New lines.
    for (const Record& row : cursor_->rows()) {
        if (row.deleted() || !notStored(text::trim(row.value(idField_).text())))
            continue;
        Record line = row;
        // Only the copy that is written gets the stamp; the line table shows it after the next
        // requery.
        stampCreate(line);
        insert(line);
    }
}

// Stores on its own behalf, for callers without a transaction: errors of type Error are shown and
// give false, others pass through. The transaction object is already gone when the message opens,
// so no one waits on it while the box is on the screen.
bool LineController::storeview(bool deleteAll, bool noStockUpdate)
{
    try {
        data::Transaction tx(session_->database());
        store(deleteAll, noStockUpdate);
        tx.commit();
    } catch (const Error& e) {
        storeFailed();
        if (!e.message().isEmpty())
            showMessage(e.message(), MessageType::Warning);
        return false;
    }
    // New lines get their record numbers and ids from this reload, without which a second store
    // would insert them again.
    requery(true);
    return true;
}

// Deletes all lines of the header but leaves the outer transaction, messages and reload to the
// caller; deleteall, in small letters, adds those. On failure the lines are put back and the
// exception goes on.
void LineController::deleteAll(bool noStockUpdate)
{
    const Saved before = saveState();
    try {
        // Starts from the stored lines, so offline edits that were never saved play no part in
        // what is booked back.
        requery(true);
        // Every line of the header goes, those of the other sections too.
        std::vector<Record> all = cursor_->rows();
        all.insert(all.end(), others_.begin(), others_.end());
        others_.clear();
        for (Record& r : all)
            r.setDeleted(true);
        if (!offline) {
            replaceRows({});
            Flag writing(selfWriting_);
            for (const Record& r : all) {
                cursor_->addRow(r);
                cursor_->goTo(cursor_->rowCount());
                // The copies were marked as deleted above. The line is made live for a moment,
                // because upddel works on the current line, and is removed again at the end of the
                // round.
                cursor_->recall();
                if (!noStockUpdate && upddel) {
                    data::SavedState keep(*cursor_);
                    upddel();
                }
                const qint64 recno = r.value(recordField_).number().toInt();
                if (recno > 0)
                    session_->database().setDeleted(*basefile_, recno, true);
                cursor_->remove();
            }
            stale_ = true;
            beforeStore_ = before;
            showLines();
            return;
        }
        replaceRows(all);
        cursor_->goTop();
        // Every line is marked as deleted and deleteAll is passed on, so the hooks reverse each
        // line in full and nothing is inserted.
        store(true, noStockUpdate);
    } catch (...) {
        restoreState(before);
        showLines();
        throw;
    }
    // Replaces the state that store kept, which dates from after the reload and the marking, with
    // the one from before this method began.
    beforeStore_ = before;
}

bool LineController::deleteall(bool noStockUpdate)
{
    try {
        data::Transaction tx(session_->database());
        deleteAll(noStockUpdate);
        tx.commit();
    } catch (const Error& e) {
        storeFailed();
        if (!e.message().isEmpty())
            showMessage(e.message(), MessageType::Warning);
        return false;
    }
    requery(true);
    return true;
}

} // namespace orv::framework
