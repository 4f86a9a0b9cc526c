/*
 * Keeps one Host for the whole process, created on first use, and tests each hook before calling
 * it so that a missing one yields its default.
 */
#include "routines/host.h"

namespace orv::routines {

Host& host()
{
    static Host h;
    return h;
}

int message(const QString& text, int type, const QString& caption)
{
    return host().message ? host().message(text, type, caption) : 1;
}

void notice(const QString& text, int waitMs)
{
    if (host().notice)
        host().notice(text, waitMs);
}

Value setting(const QString& name)
{
    return host().setting ? host().setting(name) : Value();
}

} // namespace orv::routines
