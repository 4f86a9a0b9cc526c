/*
 * Lets a routine visit another table of a data session and then bring back the caller's place.
 * setDBF takes a snapshot that RestDBF later replays, xSEEK changes the range or the order only
 * around its lookup, and TableEmpty leaves the way back to a guard object. Areas are looked up
 * with find where a closed table has to stay closed, and with select where it may be opened.
 */
#include "routines/workareas.h"

#include "platform/base/error.h"
#include "platform/base/text.h"
#include "platform/data/cursor.h"
#include "routines/areaguard.h"

#include <algorithm>

namespace orv::routines {

using data::Area;
using data::DataSession;

DbfState setDBF(DataSession& session, const QString& table)
{
    // The snapshot is filled before the new table is selected, else it would describe that table.
    // With no current area the alias stays empty, and RestDBF then does nothing.
    DbfState s;
    s.session_ = &session;
    if (const Area* a = session.current()) {
        s.alias_ = a->alias();
        s.table_ = &a->table();
        s.state_ = a->state();
    }
    if (!text::trim(table).isEmpty())
        xSELECT(session, text::trim(table));
    return s;
}

void RestDBF(const DbfState& state)
{
    if (state.empty())
        return;
    // find comes first because select would open a table that was closed meanwhile.
    Area* a = state.session_->find(state.alias_);
    if (!a)
        return;
    state.session_->select(state.alias_);
    if (&a->table() != state.table_)
        return; // the alias holds another table by now
    data::AreaState s = state.state_;
    if (s.order < 0)
        s.order = a->order();
    a->restore(s);
}

Area& xSELECT(DataSession& session, const QString& alias)
{
    return session.select(text::trim(alias));
}

data::WorkArea& xSELECT(DataSession& session, const data::TableDef& table)
{
    return session.select(table);
}

namespace detail {

// A text is passed on as it is, so it may be just the beginning of a key. Another value takes the
// form of the first key segment of the order in force, so the order has to be set before this is
// called.
QString keyText(const Area& area, const Value& value)
{
    if (value.type() == ValueType::Text || value.type() == ValueType::Memo)
        return value.text();
    const data::TagDef* tag = area.orderDef();
    if (!tag || tag->segments.empty())
        return value.text();
    const data::Segment& first = tag->segments.front();
    return data::keys::segmentText(area.table().field(first.field), first.upper, value);
}

} // namespace detail

bool xSEEK(DataSession& session, const Value& value, bool exact, const QString& table, const QString& tag)
{
    if (text::trim(table).isEmpty()) {
        Area* a = session.current();
        if (!a)
            throw Error(ErrorKind::Missing, QStringLiteral("Geen tabel geselecteerd"));
        // The range would keep rows outside it from being found. It is set again on both ways out,
        // also when the lookup throws.
        const auto range = a->range();
        if (range)
            a->clearRange();
        bool found = false;
        try {
            found = a->seek(detail::keyText(*a, value), exact);
        } catch (...) {
            if (range)
                a->setRange(range->first, range->second);
            throw;
        }
        if (range)
            a->setRange(range->first, range->second);
        return found;
    }
    // A named table is searched within its own key range, which is not lifted here.
    Area* a = session.find(text::trim(table));
    if (!a)
        throw Error(ErrorKind::Missing, QStringLiteral("Tabel %1 is niet geopend").arg(text::trim(table)));
    if (text::trim(tag).isEmpty())
        return a->seek(detail::keyText(*a, value), exact);
    const int previous = a->order();
    a->setOrder(tag);
    bool found = false;
    try {
        found = a->seek(detail::keyText(*a, value), exact);
    } catch (...) {
        a->setOrder(previous);
        throw;
    }
    a->setOrder(previous); // the pointer stays on its row
    return found;
}

QString xSet(DataSession& session, const QString& name, const QString& onOff)
{
    const QString setting = text::upper(text::trim(name));
    // Any text but ON, an empty one included, means off.
    const bool on = text::upper(text::trim(onOff)) == QLatin1String("ON");
    bool previous = false;
    if (setting == QLatin1String("EXACT")) {
        previous = session.exact();
        session.setExact(on);
    } else if (setting == QLatin1String("DELETED")) {
        // DELETED ON hides deleted rows.
        previous = !session.showDeleted();
        session.setShowDeleted(!on);
    } else {
        throw Error(ErrorKind::Invalid, QStringLiteral("Onbekende instelling %1").arg(name));
    }
    return previous ? QStringLiteral("ON") : QStringLiteral("OFF");
}

bool IfRecord(const Area& area, qint64 recno)
{
    if (recno == 0)
        return false;
    if (const auto* w = dynamic_cast<const data::WorkArea*>(&area)) {
        // Negative numbers are looked up among the area's pending rows, not in the database.
        if (recno < 0) {
            const auto pending = w->pendingRecnos();
            return std::find(pending.begin(), pending.end(), recno) != pending.end();
        }
        // The row under the pointer needs no database read; another one is read past the area, so
        // the pointer need not move.
        if (!area.eof() && area.recno() == recno)
            return true;
        return w->database().readRow(w->table(), recno).has_value();
    }
    if (const auto* c = dynamic_cast<const data::Cursor*>(&area))
        return recno > 0 && recno <= c->rowCount();
    return false;
}

bool IfRecord(const DataSession& session, qint64 recno)
{
    const Area* a = session.current();
    return a && IfRecord(*a, recno);
}

bool TableEmpty(DataSession& session, const QString& alias)
{
    Area* a = session.find(text::trim(alias));
    if (!a)
        return false;
    data::SavedState keep(*a);
    // Going to the last row ends at end of file only when no row is visible.
    a->goBottom();
    const bool empty = a->eof();
    if (empty)
        keep.dismiss(); // an empty table stays at end of file
    return empty;
}

namespace {
bool sameExactly(const Value& a, const Value& b)
{
    const bool textA = a.type() == ValueType::Text || a.type() == ValueType::Memo;
    const bool textB = b.type() == ValueType::Text || b.type() == ValueType::Memo;
    // Text and Memo count as one kind, but a text never equals a number, even when both read
    // alike.
    if (textA || textB)
        return textA && textB && a.text() == b.text();
    return a.type() == b.type() && compare(a, b) == 0;
}
} // namespace

int xSCAN(std::span<const std::vector<Value>> rows, const Value& value, int column)
{
    if (column < 1)
        return 0;
    // Rows too short for the column are passed over. Value B in rows A, B, B gives 2.
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (static_cast<size_t>(column) <= row.size() && sameExactly(row[static_cast<size_t>(column) - 1], value))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

} // namespace orv::routines
