// Moving between work areas in one way everywhere: the caller's work area saved and brought back, tables
// selected and opened on first use, lookups with the exact setting chosen for the one call, and the small
// routines these lean on. They keep no state of their own.
#pragma once

#include "platform/data/session.h"

#include <span>
#include <vector>

namespace orv::routines {

class DbfState;

// Saves the session's current work area; with a table name, then selects that table through xSELECT. The
// state carries its data session, so that RestDBF returns there whichever session the caller worked in.
DbfState setDBF(data::DataSession& session, const QString& table = {});
// Makes the saved work area current again (when it is still open on the same table) and puts back its
// order (a saved record order leaves the present order), filter, key range and position: end of file
// again at end of file, else the saved record when it still exists, else the pointer stays.
void RestDBF(const DbfState& state);

// The saved state of a data session's current work area: its alias and table, order, whole filter, key
// range and position, and the data session it belongs to. setDBF gives it, RestDBF takes it back; callers
// hold it without looking inside. It stays valid while the work area of that alias holds the same table and
// the data session lives.
class DbfState {
public:
    DbfState() = default; // names no work area: RestDBF does nothing with it
    [[nodiscard]] bool empty() const { return session_ == nullptr || alias_.isEmpty(); }

private:
    friend DbfState setDBF(data::DataSession& session, const QString& table);
    friend void RestDBF(const DbfState& state);

    data::DataSession* session_ = nullptr;
    QString alias_;
    const data::TableDef* table_ = nullptr;
    data::AreaState state_;
};

// Selects the alias's work area, opening the table there when it is not open yet; it stays open. An alias
// that is neither open nor a table of the dossier raises Missing.
data::Area& xSELECT(data::DataSession& session, const QString& alias);
data::WorkArea& xSELECT(data::DataSession& session, const data::TableDef& table);

// Looks the value up with exact matching on or off for this call only. Without a table: in the current work
// area's order, with its key range lifted for the lookup and set again after. With a table: in that open
// table's work area, on `tag` when given (the table keeps its own order), without changing the current area.
// A text value is a key or the beginning of one; another value is the first segment of the key. The pointer
// stands on the found row, else on the next higher key or at end of file. A table that is not open raises
// Missing.
bool xSEEK(data::DataSession& session, const Value& value, bool exact = false, const QString& table = {},
           const QString& tag = {});

// Switches an on/off setting of the data session ("EXACT", "DELETED"; any case) on when `onOff` is "ON" in
// any case, else off, and gives its previous value, "ON" or "OFF". An unknown name raises Invalid.
QString xSet(data::DataSession& session, const QString& name, const QString& onOff);

// Whether the record exists in the area (deleted rows count, whatever order, filter or range say). The
// pointer and its beginning and end of file stay exactly as they were.
bool IfRecord(const data::Area& area, qint64 recno);
// The same in the session's current work area; false when there is none.
bool IfRecord(const data::DataSession& session, qint64 recno);

// Whether the open table shows no row under its filter, key range and the deleted setting. False when the
// alias is not open. The current work area stays; the table's pointer stays too, unless the table is empty.
bool TableEmpty(data::DataSession& session, const QString& alias);

// The first row (from 1) whose cell in `column` (from 1) equals the value exactly: same type, and for texts
// the same length and characters. 0 when there is none.
int xSCAN(std::span<const std::vector<Value>> rows, const Value& value, int column = 1);

} // namespace orv::routines
