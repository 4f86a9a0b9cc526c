#include "platform/ui/timer.h"

namespace orv::ui {

std::function<bool()> Timer::debugging;

Timer::Timer(QObject* parent) : timer_(parent)
{
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
}

void Timer::apply()
{
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

void Timer::setInterval(int ms)
{
    interval_ = std::max(ms, 0);
    regularInterval = interval_;
    apply();
}

void Timer::setEnabled(bool on)
{
    enabled_ = on;
    apply();
}

void Timer::disable()
{
    timer_.stop();
    interval_ = 0;
    enabled_ = false;
}

void Timer::enable()
{
    interval_ = std::max(resumeInterval, 0);
    enabled_ = true;
    timer_.stop();
    apply();
}

void Timer::tick()
{
    if (debugging && debugging()) {
        if (interval_ != traceInterval) {
            regularInterval = interval_;
            interval_ = traceInterval;
            apply();
        }
    } else {
        if (interval_ == traceInterval) {
            interval_ = regularInterval;
            apply();
        }
        regularInterval = interval_;
    }
    if (onTick)
        onTick();
}

} // namespace orv::ui
