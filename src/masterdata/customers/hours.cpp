/*
 * Converts between the packed text of opening hours, the separate times and the names of their
 * boxes, and checks the order of times within a day. Days and times count from 1 throughout.
 */
#include "masterdata/customers/hours.h"

#include "platform/base/decimal.h"
#include "routines/dates.h"

#include <QRegularExpression>

namespace orv::masterdata::customers {

namespace {

Decimal minutes(const QString& time)
{
    return routines::Uur2Min(time);
}

} // namespace

QString openingBoxName(int day, int time)
{
    return QStringLiteral("tbxDag%1Uur%2").arg(day).arg(time);
}

bool openingBoxOf(const QString& name, int& day, int& time)
{
    // The pattern admits only existing days and times, so the numbers need no range check. On a
    // mismatch day and time keep their values.
    static const QRegularExpression re(QStringLiteral("^tbxDag([1-7])Uur([1-4])$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name);
    if (!m.hasMatch())
        return false;
    day = m.captured(1).toInt();
    time = m.captured(2).toInt();
    return true;
}

QString openingTime(const QString& packed, int day, int time)
{
    // Day 2, time 3 starts at 1 * 20 + 2 * 5 = 30.
    const QString piece = packed.mid((day - 1) * 20 + (time - 1) * 5, 5);
    return minutes(piece) > Decimal(0) ? piece : QString();
}

QString packOpeningHours(const std::array<QString, openingDays * openingTimes>& times)
{
    QString out;
    out.reserve(openingWidth);
    // Each time must fill exactly five characters, or all later ones would shift: "9:00" gets one
    // blank behind it.
    for (const QString& t : times)
        out += t.left(5).leftJustified(5, QLatin1Char(' '));
    return out;
}

QString openingOrderMessage(int day, int time, const std::function<QString(int day, int time)>& timeOf)
{
    const Decimal value = minutes(timeOf(day, time));
    if (time == 2 || time == 4) {
        // Equal times pass.
        if (value < minutes(timeOf(day, time - 1)))
            return QStringLiteral("Einduur is kleiner dan beginuur");
    } else if (time == 3) {
        // A second opening worth 0 minutes is not filled in and passes.
        if (value > Decimal(0) && value < minutes(timeOf(day, 2)))
            return QStringLiteral("Beginuur is kleiner dan einduur 1st tijdsdeel");
    }
    return {};
}

} // namespace orv::masterdata::customers
