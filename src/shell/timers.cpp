/*
 * Counts down to the end of a session, either on an order from a message file or at a set time of
 * day. Both checks keep their countdown between ticks and act through the SessionActions they were
 * given; the caller supplies the ticks.
 */
#include "shell/timers.h"

#include "shell/admin/sessions.h"

namespace orv::shell {

void MessageCheck::tick(const QString& presenceFile)
{
    if (presenceFile.isEmpty())
        return;
    // During a countdown no new message is taken. The order sets 15; the next tick announces 14 *
    // 2 = 28 seconds.
    if (closeCounter_ > 0) {
        --closeCounter_;
        if (closeCounter_ > 0) {
            actions_.notice(
                QStringLiteral("Programma zal binnen %1 seconden worden afgesloten").arg(closeCounter_ * 2));
            return;
        }
        if (actions_.message(QStringLiteral("programma wordt afgesloten"), true, 5000))
            actions_.destroy();
        // After Cancel the counter stands at 0, so the next tick looks for messages again.
        return;
    }
    const std::optional<QString> message = admin::takeSessionMessage(presenceFile);
    if (!message)
        return;
    const QString& content = *message;
    if (content.startsWith(QLatin1String("*Q"))) {
        actions_.notice(QStringLiteral("Programma zal binnen 30 seconden worden afgesloten"));
        closeCounter_ = 15;
    } else if (content.startsWith(QLatin1String("*M"))) {
        actions_.message(content.mid(2), false, 30000);
    }
}

int minutesOf(const QString& hhmm)
{
    const QStringList parts = hhmm.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 2)
        return 0;
    bool okH = false, okM = false;
    const int h = parts[0].toInt(&okH), m = parts[1].toInt(&okM);
    return okH && okM ? h * 60 + m : 0;
}

int ShutdownCheck::tick(const QTime& now, const QString& startupTime, const QString& shutdownTime)
{
    if (off_)
        return 0;
    const int at = minutesOf(shutdownTime);
    // A shutdown time of "00:00" also counts as not set.
    if (startupTime.isEmpty() || at == 0)
        return 60000;
    // A session started after the shutdown time is left alone: 19:30 is 1170, past 18:00 at 1080.
    if (minutesOf(startupTime) > at || now.hour() * 60 + now.minute() < at)
        return counting_ ? 1000 : 60000;
    if (!counting_) {
        counting_ = true;
        counter_ = 30;
        return 1000;
    }
    --counter_;
    if (counter_ > 0) {
        actions_.notice(QStringLiteral("Programma zal binnen %1 seconden worden afgesloten").arg(counter_));
        return 1000;
    }
    // Set before the box opens, so ticks during it or after Cancel do nothing.
    off_ = true;
    if (actions_.message(QStringLiteral("programma wordt afgesloten"), true, 20000)) {
        actions_.closeForms();
        actions_.destroy();
    }
    return 0;
}

} // namespace orv::shell
