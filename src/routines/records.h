// Reading one value or one record by key without disturbing the caller, writing a value or record back,
// committing buffered changes, and a few small table routines. All work in the given data session; the
// caller's current work area stays current, and a looked-up table keeps its order, filter, key range and
// position. Lookups by key are exact (the whole key, trailing blanks not counting) on the named tag, with the
// table's key range lifted; tables are opened on first use and stay open.
#pragma once

#include "platform/data/cursor.h"
#include "platform/data/session.h"

#include <functional>

namespace orv::routines {

// The field's value in the row found by the key; text fields come back padded to their width, as stored.
// Not found: the field type's blank value (an empty text, 0, false, an empty date) and `found` false. An
// unknown field raises Missing.
Value GetDataField(data::DataSession& session, const QString& table, const QString& tag, const Value& key,
                   const QString& field, bool* found = nullptr);
// A record object of the row found by the key, long texts included; not found, a record of blank values
// and `found` false.
data::Record GetDataRecord(data::DataSession& session, const QString& table, const QString& tag, const Value& key,
                           bool* found = nullptr);
// Whether the row exists; `record` gets the row without its long texts, or blank values.
bool RecordExists(data::DataSession& session, const QString& table, const QString& tag, const Value& key,
                  data::Record& record);

// Writes the value into the field of the row found by the key, under one attempt to lock the row. False
// when the row is missing or locked by someone else. A refused value raises its error and writes nothing.
bool UpdateDataField(data::DataSession& session, const QString& table, const QString& tag, const Value& key,
                     const QString& field, const Value& value);

enum class UpdateResult { Written = 0, NoRow = 1, Locked = 2, NoPrimaryTag = 3 };
// Writes every field of the record object (copied by name) over the row that has its key on the table's
// primary tag, under one attempt to lock the row; all fields or none. A refused value raises its error.
UpdateResult UpdateDataRecord(data::DataSession& session, const QString& table, const data::Record& record);

// The name of the table's primary tag, or an empty text.
QString GetPrimaryIndex(data::DataSession& session, const QString& table);

// Appends the record object (copied by name) as a new row of the table.
void xInsert(data::DataSession& session, const QString& table, const data::Record& record);

// Commits every pending row of the current work area when it is buffered: xTableUpdate overwrites what
// others changed meanwhile, UpdData refuses such rows. True when every pending row was stored (also when
// there was nothing to store). A refusal (a rule, a key, a conflict) goes to the active error handler
// (reportError) and leaves every row pending.
bool xTableUpdate(data::DataSession& session);
bool UpdData(data::DataSession& session);

// The names of the fields changed in the alias's current buffered row, each followed by " ; ", or "GEEN".
QString UpdatedFields(data::DataSession& session, const QString& alias);

// Brings back deleted rows whose key has no live row: the rows are walked backwards in record order; a
// deleted row that passes `filter` (all rows without one) and whose `key` (the main tag's key without one)
// is not empty and not found on the main tag among the live rows is recalled. The alias's state, the
// current work area and the deleted setting stay as they were.
void xRecall(data::DataSession& session, const QString& alias, const QString& mainTag,
             const std::function<QString(const data::Record&)>& key = {},
             const std::function<bool(const data::Record&)>& filter = {});

// Whether the table has the field (in this dossier: an optional field that it lacks does not count). An
// empty table or field name shows "Geen file" or "Geen veld" and gives false. A table that was open becomes
// the current work area; one that was not is not opened.
bool CheckFieldExist(data::DataSession& session, const QString& table, const QString& field);

// The number of live rows of the whole table, whatever a work area's filter or settings say.
qint64 xReccount(data::DataSession& session, const QString& table);

// A cursor of that name with the table's structure, holding the table's visible rows (under the session's
// deleted setting) without the contents of long-text fields. The current work area stays.
data::Cursor& CreateCursor(data::DataSession& session, const QString& table, const QString& cursorName);

// Line totals count a quantity of 0 as 1.
Decimal ZeroIsOne(const Decimal& number);

// The run's switch: false on the first call, then turned over on every call and given back.
bool Switch();

} // namespace orv::routines
