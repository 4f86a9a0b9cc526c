/*
 * Gives a context its behaviour where a host overrides nothing, and keeps the state that running
 * expressions share. Lookups answer that there is no such name, while setting a variable and the
 * host actions throw. The routines and the pulse are held for the whole program; nesting depth and
 * pulse timing are kept per thread. Running marks the begin and end of a run, pulse steps within
 * it, and rest closes what the steps began.
 */
#include "platform/script/context.h"

#include "platform/base/error.h"

#include <chrono>

namespace orv::script {

Context::~Context() = default;

bool Context::hasAlias(const QString&)
{
    return false;
}

QString Context::currentAlias()
{
    return {};
}

int Context::fieldSlot(const QString&, const QString&)
{
    return -1;
}

Value Context::fieldValue(int)
{
    return {};
}

int Context::nameSlot(const QString&)
{
    return -1;
}

std::optional<Value> Context::slotValue(int)
{
    return std::nullopt;
}

std::optional<Value> Context::variable(const QString&)
{
    return std::nullopt;
}

void Context::setVariable(const QString& name, const Value&)
{
    throw Error(ErrorKind::Invalid, QStringLiteral("Variabele '%1' kan hier niet worden gezet").arg(name));
}

std::optional<Value> Context::property(const QStringList&)
{
    return std::nullopt;
}

bool Context::setProperty(const QStringList&, const Value&)
{
    return false;
}

namespace {

Routines& programRoutines()
{
    // Built on first use, so routines can be registered even while globals elsewhere are still
    // being constructed.
    static Routines routines;
    return routines;
}

} // namespace

namespace {

Pulse& installedPulse()
{
    static Pulse p;
    return p;
}

using Clock = std::chrono::steady_clock;
constexpr auto pulseEvery = std::chrono::milliseconds(50);
constexpr int maxNesting = 200;
thread_local int runDepth = 0;
thread_local bool stepped = false;
// Before the run's first pulse: none yet, as the clock is read only by a run that pulses.
constexpr Clock::time_point notYet = Clock::time_point::min();
thread_local Clock::time_point nextPulse = notYet;

} // namespace

void setPulse(Pulse p)
{
    installedPulse() = std::move(p);
}

void pulse()
{
    const Pulse& p = installedPulse();
    if (!p.step)
        return;
    const Clock::time_point now = Clock::now();
    // The first pulse only sets the deadline. With pulses at 0, 30 and 60 ms, the one at 60 steps,
    // and the next step comes at 110 at the earliest.
    if (nextPulse == notYet)
        nextPulse = now + pulseEvery;
    if (now < nextPulse)
        return;
    // Both are set before the step: a step that itself pulses does not step again at once, and one
    // that throws to stop the run is still followed by `ended`.
    nextPulse = now + pulseEvery;
    stepped = true;
    p.step();
}

void rest()
{
    if (!stepped)
        return;
    stepped = false;
    if (const Pulse& p = installedPulse(); p.ended)
        p.ended();
}

Running::Running()
{
    // A run steps first 50 milliseconds after it first pulses: a short one never does.
    if (runDepth++ == 0)
        nextPulse = notYet;
    // Expressions and commands that call each other without end stop here, long before the stack does.
    if (runDepth > maxNesting) {
        // The destructor does not run for an object whose constructor throws, so the count is
        // taken back here.
        --runDepth;
        throw Error(ErrorKind::Overflow,
                    QStringLiteral("Te diep genest: expressies of routines roepen elkaar zonder einde op"));
    }
}

Running::~Running()
{
    // `ended` is called inside a destructor here, so it must not throw: an exception leaving it
    // would end the program.
    if (--runDepth == 0)
        rest();
}

void setProgramRoutines(Routines routines)
{
    programRoutines() = std::move(routines);
}

std::optional<Value> callProgramRoutine(const QString& name, std::span<const Value> args)
{
    const Routines& r = programRoutines();
    return r ? r(name, args) : std::nullopt;
}

std::optional<Value> Context::callRoutine(const QString& name, std::span<const Value> args)
{
    return callProgramRoutine(name, args);
}

Value Context::openForm(const QString& form, std::span<const Value>)
{
    throw Error(ErrorKind::Missing, QStringLiteral("Onbekend formulier '%1'").arg(form));
}

void Context::runLayout(const QString& layout, const LayoutRequest&)
{
    throw Error(ErrorKind::Missing, QStringLiteral("Onbekende lay-out '%1'").arg(layout));
}

void Context::selectAlias(const QString& alias)
{
    throw Error(ErrorKind::Missing, QStringLiteral("Onbekende alias '%1'").arg(alias));
}

void Context::scan(const QString& alias, const Expression*, const std::function<bool()>&)
{
    throw Error(ErrorKind::Missing, QStringLiteral("Onbekende alias '%1'").arg(alias));
}

} // namespace orv::script
