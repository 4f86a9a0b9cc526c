// Routines by name, for stored expressions, layouts and menu commands: a name and a function over values.
//
//     routines::registry().add("NieuwNummer", [](std::span<const Value> a) { ... });
//     std::optional<Value> r = routines::registry().call("nieuwnummer", args);
//
// Names are found in any letter case. Each routine is marked by what it does: one that changes data,
// settings or files, or that opens a form or a dialog, is refused while a layout prints (ReadOnlyScope).
#pragma once

#include "platform/base/value.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <span>

namespace orv::routines {

using Routine = std::function<Value(std::span<const Value> args)>;

// What a routine does besides giving its value.
enum class Effect {
    Reads, // reads, computes or formats: nothing changes
    Changes, // changes data, settings or files (draws a number, writes a log, imports)
    Opens, // opens a form or a dialog
};

class Registry {
public:
    // Adds the routine, or replaces the one of the same name.
    void add(const QString& name, Routine routine, Effect effect = Effect::Reads);
    [[nodiscard]] bool has(const QString& name) const;
    [[nodiscard]] const Routine* find(const QString& name) const;
    [[nodiscard]] Effect effect(const QString& name) const;
    // Runs the routine; nullopt when there is none of that name. Errors of the routine pass through. Inside
    // a ReadOnlyScope a routine that changes or opens something throws Error RuleRefused, naming the routine
    // and the layout.
    std::optional<Value> call(const QString& name, std::span<const Value> args) const;
    [[nodiscard]] QStringList names() const;

private:
    QHash<QString, Routine> routines_; // by lower-case name
    QHash<QString, QString> spelled_; // lower-case name -> name as added
    QHash<QString, Effect> effects_; // by lower-case name
};

// While it lives, the expressions of the layout `layout` are evaluated: routines may read, not write.
class ReadOnlyScope {
public:
    explicit ReadOnlyScope(const QString& layout);
    ~ReadOnlyScope();
    ReadOnlyScope(const ReadOnlyScope&) = delete;
    ReadOnlyScope& operator=(const ReadOnlyScope&) = delete;
    // The layout that prints now; empty outside a scope.
    [[nodiscard]] static QString current();

private:
    QString previous_;
};

Registry& registry();

// Adds the routines of this library to the registry (called once at start-up).
void registerRoutines();

// The n-th argument, or a null value when the caller passed fewer.
inline Value arg(std::span<const Value> args, size_t i)
{
    return i < args.size() ? args[i] : Value();
}

} // namespace orv::routines
