// The program's clock. Tests set it; everything that asks for "today" asks here.
#pragma once

#include <QDate>
#include <QDateTime>

namespace orv::clock {

QDateTime now();
QDate today();
// Fixes the clock at the given moment until reset() (tests only).
void set(const QDateTime& moment);
void reset();

} // namespace orv::clock
