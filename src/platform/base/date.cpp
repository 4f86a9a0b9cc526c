/*
 * Converts dates to and from their key and screen texts and places two-digit years in a sliding
 * window; unreadable or blank texts come back as an invalid QDate.
 */
#include "platform/base/date.h"

#include <QRegularExpression>

namespace orv::dates {

// With currentYear 2026 the window starts at 1947: 47 gives 1947, while 46 first gives 1946, falls
// below the start and becomes 2046.
int expandYear(int twoDigits, int currentYear)
{
    const int low = currentYear - 79;
    int year = (low / 100) * 100 + twoDigits;
    if (year < low)
        year += 100;
    return year;
}

QString toKey(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' '));
}

QDate fromKey(const QString& key)
{
    if (key.trimmed().isEmpty())
        return {};
    return QDate::fromString(key.left(8), QStringLiteral("yyyyMMdd"));
}

QString toDmy(const QDate& d, bool fourDigitYear)
{
    if (!d.isValid())
        return fourDigitYear ? QStringLiteral("  /  /    ") : QStringLiteral("  /  /  ");
    return d.toString(fourDigitYear ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"));
}

QDate fromDmy(const QString& text, int currentYear)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,2})\s*[/.\-]\s*(\d{1,2})\s*[/.\-]\s*(\d{2}|\d{4})\s*$)"));
    auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    int day = m.captured(1).toInt(), month = m.captured(2).toInt(), year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year = expandYear(year, currentYear);
    // QDate itself checks the calendar, so 31/02/2026 matches the pattern yet yields an invalid
    // date.
    return QDate(year, month, day);
}

QDate lastOfMonth(int year, int month)
{
    QDate first(year, month, 1);
    return first.isValid() ? QDate(year, month, first.daysInMonth()) : QDate();
}

} // namespace orv::dates
