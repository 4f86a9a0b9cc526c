// The error of a stored expression or command: what went wrong and where.
#pragma once

#include "platform/base/error.h"

namespace orv::script {

// Thrown for a text that cannot be read (ErrorKind::Syntax) and for a failure while it runs (the kind of the
// cause: Missing for an unknown name, Invalid for a type mismatch, DivideByZero ...). Line and column count from
// 1 within the text that was parsed; 0 when not known. message() reads "<description> (regel L, kolom C)".
class ScriptError : public Error {
public:
    ScriptError(ErrorKind kind, const QString& description, int line, int column = 0);

    [[nodiscard]] int line() const { return line_; }
    [[nodiscard]] int column() const { return column_; }
    [[nodiscard]] const QString& description() const { return description_; }

private:
    QString description_;
    int line_;
    int column_;
};

} // namespace orv::script
