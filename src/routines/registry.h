// Routines by name, for stored expressions, layouts and menu commands: a name and a function over values.
//
//     routines::registry().add("NieuwNummer", [](std::span<const Value> a) { ... });
//     std::optional<Value> r = routines::registry().call("nieuwnummer", args);
//
// Names are found in any letter case.
#pragma once

#include "platform/base/value.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <span>

namespace orv::routines {

using Routine = std::function<Value(std::span<const Value> args)>;

class Registry {
public:
    // Adds the routine, or replaces the one of the same name.
    void add(const QString& name, Routine routine);
    [[nodiscard]] bool has(const QString& name) const;
    [[nodiscard]] const Routine* find(const QString& name) const;
    // Runs the routine; nullopt when there is none of that name. Errors of the routine pass through.
    std::optional<Value> call(const QString& name, std::span<const Value> args) const;
    [[nodiscard]] QStringList names() const;

private:
    QHash<QString, Routine> routines_; // by lower-case name
    QHash<QString, QString> spelled_; // lower-case name -> name as added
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
