// Typed errors, the same whatever engine or layer raised them.
#pragma once

#include <QString>
#include <stdexcept>

namespace orv {

enum class ErrorKind {
    Invalid, // a value or argument that makes no sense
    Overflow, // a number too large for its field or type
    DivideByZero,
    DuplicateKey, // a unique tag refused the row
    RuleRefused, // a field or table rule refused the row; the message is the rule's text
    Locked, // a record, table or dossier lock is held by somebody else
    Conflict, // the row changed since it was read (conflict-checked commit)
    Missing, // the row, table, file or name does not exist
    Syntax, // a stored expression or file that cannot be read
    Io, // a file could not be read or written (disk full included)
    Corrupt, // a damaged database or file
    Unavailable, // the database server is down or went away
    Cancelled, // the user or a caller stopped the operation
    Internal,
};

const char* errorKindName(ErrorKind kind);

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const QString& message);
    Error(ErrorKind kind, const char* message) : Error(kind, QString::fromUtf8(message)) { }

    [[nodiscard]] ErrorKind kind() const { return kind_; }
    [[nodiscard]] const QString& message() const { return message_; }

private:
    ErrorKind kind_;
    QString message_;
};

} // namespace orv
