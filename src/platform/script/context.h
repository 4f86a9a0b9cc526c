// What a stored expression or command can reach: fields, variables, object properties, routines and the host's
// actions. The data layer and the forms implement it; MemoryContext (memory_context.h) is a complete one in memory.
#pragma once

#include "platform/base/value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

namespace orv::script {

class Expression;

// The routines the program registers by name, reachable from every stored expression and layout: a context
// that has no routine of a name asks these. Set once at start-up; unset: none.
using Routines = std::function<std::optional<Value>(const QString& name, std::span<const Value> args)>;
void setProgramRoutines(Routines routines);
std::optional<Value> callProgramRoutine(const QString& name, std::span<const Value> args);

// What happens while a command, script or expression runs: `step`, at most every 50 milliseconds, keeps the
// screens painting and may stop the run by throwing Error Cancelled (Esc, after asking); `ended` follows
// once the outermost run that stepped is over, or before the run opens a form. The screens layer installs
// it once; unset: nothing.
struct Pulse {
    std::function<void()> step;
    std::function<void()> ended;
};
void setPulse(Pulse pulse);
// Called from loops and routine calls.
void pulse();
// Called before a run hands the screen to the user (a form it opens): what the steps showed goes.
void rest();
// Marks a run; the outermost one tells the pulse when it is over.
class Running {
public:
    Running();
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

// What REPORT FORM asks of the host.
struct LayoutRequest {
    const Expression* filter = nullptr; // FOR condition; null: every row
    bool preview = false; // PREVIEW
    bool toPrinter = false; // TO PRINTER
};

// Every name reaches the context in lower case. Forms, routines and layouts are separate name spaces: `factuur`
// can be a form and a layout at once. Every function has a default that knows nothing ("no such name"), so a host
// overrides only what it has.
class Context {
public:
    virtual ~Context();

    // SET EXACT. Off (the default): text "=" is true when the left text begins with the right one. On: "=" compares
    // whole texts, trailing blanks not counting (as "==" always does).
    [[nodiscard]] bool exact() const { return exact_; }
    void setExact(bool on) { exact_ = on; }

    // Changes whenever what a name means may have changed: a variable made or released, an alias opened, closed or
    // selected, the fields of an alias changed. Expressions cache how they resolved a name while it stays the same;
    // a host that cannot tell returns a new number on every call (and loses only speed). The default, 0, suits a
    // context whose names never change.
    [[nodiscard]] virtual quint64 epoch() const { return 0; }

    // Fields. A field is resolved once to a slot, then read by slot on every row. `alias` empty means the current
    // alias. fieldSlot gives -1 when there is no such field (or alias); fieldValue reads the alias's current row.
    virtual bool hasAlias(const QString& alias);
    virtual QString currentAlias();
    virtual int fieldSlot(const QString& alias, const QString& field);
    virtual Value fieldValue(int slot);

    // Names that the host resolves itself, before variables, fields and properties: a plain name resolved once
    // to a slot of the host's, then read by slot for as long as the epoch stays. nameSlot gives -1 for a name
    // the host leaves to those; slotValue reads a slot, nullopt when it has no value now (the name is then
    // resolved again).
    virtual int nameSlot(const QString& name);
    virtual std::optional<Value> slotValue(int slot);

    // Variables. setVariable makes the variable when it does not exist.
    virtual std::optional<Value> variable(const QString& name);
    virtual void setVariable(const QString& name, const Value& value);

    // Object properties by their dotted path as written ({"thisform", "caption"}). A path of one name is a property
    // of the implicit object (the form or control the text belongs to). nullopt / false: no such property.
    virtual std::optional<Value> property(const QStringList& path);
    virtual bool setProperty(const QStringList& path, const Value& value);

    // Routines registered by name, also dotted names such as "thisform.release". nullopt: no such routine.
    // The default asks the program's routines.
    virtual std::optional<Value> callRoutine(const QString& name, std::span<const Value> args);

    // The host actions of commands. They throw orv::Error (Missing for an unknown name) when they cannot act.
    // DO FORM: opens the form with the arguments; the result is what a modal form returns (for TO).
    virtual Value openForm(const QString& form, std::span<const Value> args);
    // REPORT FORM: runs the layout.
    virtual void runLayout(const QString& layout, const LayoutRequest& request);
    // SELECT: makes the alias current.
    virtual void selectAlias(const QString& alias);
    // SCAN: makes each row of `alias` that satisfies `condition` (null: every row) current in turn, with `alias`
    // selected, and calls `body`; stops early when body returns false. The host may turn the condition into SQL
    // (compileToSql) and must then test the residual part on each row itself.
    virtual void scan(const QString& alias, const Expression* condition, const std::function<bool()>& body);

private:
    bool exact_ = false;
};

} // namespace orv::script
