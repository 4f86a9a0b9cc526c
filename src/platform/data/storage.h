// How values are stored in SQL: the column types and the conversion of each field type, per engine.
// docs/storage.md describes the forms.
#pragma once

#include "platform/data/connection.h"
#include "platform/data/dictionary.h"

namespace orv::data::storage {

QString columnType(Dialect d, const FieldDef& f);
// The column's value for a field; text cut and trimmed, numbers rounded to the field's decimals.
SqlValue encode(Dialect d, const FieldDef& f, const Value& v);
Value decode(Dialect d, const FieldDef& f, const SqlValue& v);
// The same for a column the engine gave as text (not NULL), read from its bytes: a number, a date or a
// logical without a text of its own.
Value decodeText(Dialect d, const FieldDef& f, std::string_view text);
// Whether a field's column is read from the engine's bytes where it gives them (a number, a date, a logical);
// a text and a picture are made from the column's value.
bool decodedFromText(const FieldDef& f);
// A column of the row a statement stepped to, decoded for the field.
Value decodeColumn(Dialect d, const FieldDef& f, const Statement& st, int i);
// An integer column of the row stepped to (a record number, a deleted mark); 0 where it holds none.
qint64 integerColumn(const Statement& st, int i);
// The SQL literal of the blank value (column defaults).
QString blankLiteral(Dialect d, const FieldDef& f);
// A constant as an SQL literal, for the fixed conditions of tags (values come from the declarations).
QString literal(Dialect d, const FieldDef& f, const Value& v);
// A tag's fixed condition in SQL, its constant as a literal (the same text in the index and in queries, so
// that the engine uses the partial index).
QString conditionSql(Dialect d, const TableDef& t, const TagCondition& c);
// The SQL expression of an index segment: the column, or orv_upper(column).
QString segmentSql(const TableDef& t, const Segment& s);
QString quoteIdentifier(const QString& name);

} // namespace orv::data::storage
