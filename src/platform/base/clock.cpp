/*
 * Gives the current moment, or the one fixed by set, under one mutex; an invalid stored moment
 * means the system clock is read.
 */
#include "platform/base/clock.h"

#include <atomic>
#include <mutex>

namespace orv::clock {
namespace {
std::mutex mutex;
QDateTime fixed;
} // namespace

QDateTime now()
{
    std::lock_guard guard(mutex);
    return fixed.isValid() ? fixed : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void set(const QDateTime& moment)
{
    std::lock_guard guard(mutex);
    fixed = moment;
}

void reset()
{
    set(QDateTime());
}

} // namespace orv::clock
