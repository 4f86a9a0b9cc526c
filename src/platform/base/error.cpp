/*
 * Gives each error kind a short lower-case name and builds the exception that carries a kind
 * together with its message.
 */
#include "platform/base/error.h"

namespace orv {

const char* errorKindName(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::Invalid:
        return "invalid";
    case ErrorKind::Overflow:
        return "overflow";
    case ErrorKind::DivideByZero:
        return "divide by zero";
    case ErrorKind::DuplicateKey:
        return "duplicate key";
    case ErrorKind::RuleRefused:
        return "rule refused";
    case ErrorKind::Locked:
        return "locked";
    case ErrorKind::Conflict:
        return "conflict";
    case ErrorKind::Missing:
        return "missing";
    case ErrorKind::Syntax:
        return "syntax";
    case ErrorKind::Io:
        return "io";
    case ErrorKind::Corrupt:
        return "corrupt";
    case ErrorKind::Unavailable:
        return "unavailable";
    case ErrorKind::Cancelled:
        return "cancelled";
    case ErrorKind::Internal:
        return "internal";
    }
    // Reached only by a number cast to the enum, since each declared kind returns above.
    return "?";
}

// The message is kept twice: as UTF-8 bytes behind what(), and as the QString that message() hands
// out.
Error::Error(ErrorKind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message)
{ }

} // namespace orv
