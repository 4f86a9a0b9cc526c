// Fields of a line of separated values, a name in a comma list, and empty values as empty texts: what the
// import and export definitions and the grids use. Fields are counted from 1; an empty or blank separator
// is ";".
#pragma once

#include "platform/base/value.h"

#include <QString>

namespace orv::routines {

// Field `n` of the line, without its trailing blanks and, when it begins and ends with a double quote,
// without those quotes. A separator splits the line wherever it stands, also between quotes. A field beyond
// the last one, or any field of a blank line, is an empty text.
QString FieldNr(const QString& line, int n, const QString& separator = QStringLiteral(";"));

// The line with field `n` replaced by the value, which may be longer or shorter than what it replaces. A line
// with fewer fields gets the value in its last field.
QString SetFieldNr(const QString& line, int n, const QString& value, const QString& separator = QStringLiteral(";"));

// The position (from 1) of the name in the comma list, trimmed and in any letter case; 100 when no element
// matches. An empty name gives the number of elements.
int FieldPos(const QString& name, const QString& list);

// An empty text when the value is empty (blank text, 0, false, an empty date, null), else the value.
Value CharEmpty(const Value& value);

} // namespace orv::routines
