/*
 * Keeps routines under their lower-cased names and runs them, refusing those that change or open
 * something while a layout prints. Its three hashes are filled together in add, so a name found in
 * one is in the others. ReadOnlyScope puts the layout's name in a per-thread text that call
 * checks, and restores the previous text at its end, so scopes can nest.
 */
#include "routines/registry.h"

#include "platform/base/error.h"

#include <algorithm>

namespace orv::routines {

namespace {

thread_local QString printingLayout;

} // namespace

ReadOnlyScope::ReadOnlyScope(const QString& layout) : previous_(printingLayout)
{
    // An empty text means that no layout prints, so a nameless layout needs a placeholder for the
    // refusal to work.
    printingLayout = layout.isEmpty() ? QStringLiteral("?") : layout;
}

ReadOnlyScope::~ReadOnlyScope()
{
    printingLayout = previous_;
}

QString ReadOnlyScope::current()
{
    return printingLayout;
}

void Registry::add(const QString& name, Routine routine, Effect effect)
{
    const QString key = name.toLower();
    routines_.insert(key, std::move(routine));
    spelled_.insert(key, name);
    effects_.insert(key, effect);
}

Effect Registry::effect(const QString& name) const
{
    return effects_.value(name.toLower(), Effect::Reads);
}

bool Registry::has(const QString& name) const
{
    return routines_.contains(name.toLower());
}

// The pointer leads into the hash; a later add may invalidate it.
const Routine* Registry::find(const QString& name) const
{
    auto it = routines_.constFind(name.toLower());
    return it == routines_.constEnd() ? nullptr : &it.value();
}

std::optional<Value> Registry::call(const QString& name, std::span<const Value> args) const
{
    const Routine* r = find(name);
    // An entry with an empty function counts as missing, since calling it would throw.
    if (!r || !*r)
        return std::nullopt;
    if (const Effect e = effect(name); e != Effect::Reads && !printingLayout.isEmpty())
        throw Error(ErrorKind::RuleRefused,
                    QStringLiteral("De lay-out %1 roept %2 op, die %3: een lay-out die afdrukt mag gegevens lezen, "
                                   "niet wijzigen.")
                        .arg(printingLayout, spelled_.value(name.toLower(), name),
                             e == Effect::Opens ? QStringLiteral("een scherm opent")
                                                : QStringLiteral("gegevens, instellingen of bestanden wijzigt")));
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
