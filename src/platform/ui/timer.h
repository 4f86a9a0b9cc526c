// The base of every timer of the program: start and stop, a tick hook, and a slow-down to ten seconds
// while a debugging window is open, after which the timer returns to its own interval.
#pragma once

#include <QTimer>
#include <functional>

namespace orv::ui {

class Timer {
public:
    explicit Timer(QObject* parent = nullptr);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Milliseconds between ticks; 0: not running. Setting it is also the interval to return to.
    void setInterval(int ms);
    [[nodiscard]] int interval() const { return interval_; }
    void setEnabled(bool on);
    [[nodiscard]] bool enabled() const { return enabled_; }
    [[nodiscard]] bool running() const { return timer_.isActive(); }
    // Stops: the countdown restarts, the interval becomes 0.
    void disable();
    // Runs again at the interval to resume with, from a fresh countdown.
    void enable();
    int resumeInterval = 0;

    int regularInterval = 0;
    int traceInterval = 10000;
    // The work of each tick.
    std::function<void()> onTick;
    // One tick, as the platform timer gives it: the debugging check, then the work.
    void tick();

    // Whether a debugging window is open; this build has none.
    static std::function<bool()> debugging;

private:
    void apply();

    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

} // namespace orv::ui
