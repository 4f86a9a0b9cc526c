#include "routines/registry.h"

#include <algorithm>

namespace orv::routines {

void Registry::add(const QString& name, Routine routine)
{
    const QString key = name.toLower();
    routines_.insert(key, std::move(routine));
    spelled_.insert(key, name);
}

bool Registry::has(const QString& name) const
{
    return routines_.contains(name.toLower());
}

const Routine* Registry::find(const QString& name) const
{
    auto it = routines_.constFind(name.toLower());
    return it == routines_.constEnd() ? nullptr : &it.value();
}

std::optional<Value> Registry::call(const QString& name, std::span<const Value> args) const
{
    const Routine* r = find(name);
    if (!r || !*r)
        return std::nullopt;
    return (*r)(args);
}

QStringList Registry::names() const
{
    QStringList out = spelled_.values();
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    return out;
}

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace orv::routines
