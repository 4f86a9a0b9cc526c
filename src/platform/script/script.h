// Commands: stored scripts, menu commands and the command window's lines. Parsed once, run many times.
#pragma once

#include "platform/base/value.h"
#include "platform/script/script_error.h"

#include <QString>
#include <memory>

namespace orv::script {

class Context;

namespace detail {
struct Program;
}

// Copies share the parsed program and its caches of resolved names: run a Script (and its copies) in one thread at
// a time; parse the text again for another thread.
class Script {
public:
    Script();
    ~Script();
    Script(const Script&);
    Script& operator=(const Script&);
    Script(Script&&) noexcept;
    Script& operator=(Script&&) noexcept;

    // Throws ScriptError (ErrorKind::Syntax) with the line and column of the first fault.
    static Script parse(const QString& text);

    [[nodiscard]] bool isNull() const { return program_ == nullptr; }

    // Runs the commands against the context. The result is the value of RETURN, .T. without one.
    // A failure throws ScriptError with the line of the command (and the column where an expression knows it).
    Value run(Context& context) const;

private:
    std::shared_ptr<detail::Program> program_;
};

} // namespace orv::script
