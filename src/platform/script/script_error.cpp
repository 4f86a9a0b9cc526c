/*
 * Builds the message of a script error by appending the known position to the description, then
 * keeps description, line and column separately so callers can read them without parsing the
 * message.
 */
#include "platform/script/script_error.h"

namespace orv::script {
namespace {

QString withPlace(const QString& description, int line, int column)
{
    if (line <= 0)
        return description;
    if (column <= 0)
        return QStringLiteral("%1 (regel %2)").arg(description).arg(line);
    return QStringLiteral("%1 (regel %2, kolom %3)").arg(description).arg(line).arg(column);
}

} // namespace

ScriptError::ScriptError(ErrorKind kind, const QString& description, int line, int column)
    : Error(kind, withPlace(description, line, column)), description_(description), line_(line), column_(column)
{ }

} // namespace orv::script
