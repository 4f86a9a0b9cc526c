// The two timers of a running session: the message-file check (every 2 seconds: a text to show, or an order
// to quit 30 seconds later) and the automatic shutdown at the time of day of the setting shutdown_time.
// The decisions are plain functions of the time and the files, so that they can be followed step by step.
#pragma once

#include <QString>
#include <QTime>
#include <functional>

namespace orv::shell {

struct SessionActions {
    std::function<void(const QString&)> notice;
    // A message box that closes itself after `timeoutMs` with its default; returns whether to go on (OK).
    std::function<bool(const QString& text, bool withCancel, int timeoutMs)> message;
    std::function<void()> closeForms;
    std::function<void()> destroy;
};

class MessageCheck {
public:
    explicit MessageCheck(SessionActions actions) : actions_(std::move(actions)) { }
    // One check for a message to the session of this presence file (none when the session has none).
    void tick(const QString& presenceFile);
    [[nodiscard]] int closeCounter() const { return closeCounter_; }

private:
    SessionActions actions_;
    int closeCounter_ = 0;
};

class ShutdownCheck {
public:
    explicit ShutdownCheck(SessionActions actions) : actions_(std::move(actions)) { }
    // One check; gives the interval of the next tick in milliseconds (0: switched off).
    int tick(const QTime& now, const QString& startupTime, const QString& shutdownTime);
    [[nodiscard]] int counter() const { return counter_; }
    [[nodiscard]] bool off() const { return off_; }

private:
    SessionActions actions_;
    int counter_ = 0;
    bool counting_ = false;
    bool off_ = false;
};

// Minutes of an "hh:mm" time; 0 for an empty or unreadable one.
int minutesOf(const QString& hhmm);

} // namespace orv::shell
