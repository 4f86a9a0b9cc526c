// Date helpers every layer needs: the two-digit-year window and the stored forms.
#pragma once

#include <QDate>
#include <QString>

namespace orv::dates {

// The one year ending in `twoDigits` between (currentYear - 79) and (currentYear + 20).
int expandYear(int twoDigits, int currentYear);

// "yyyymmdd" ("        " for an empty date), the form of a date in an index key.
QString toKey(const QDate& d);
QDate fromKey(const QString& key);

// Day/month/year as the screens show it: "28/12/2026", or "28/12/26" with two-digit years.
QString toDmy(const QDate& d, bool fourDigitYear = true);
// Reads d/m/y with any of / - . as separator; a two-digit year goes through expandYear.
QDate fromDmy(const QString& text, int currentYear);

QDate lastOfMonth(int year, int month);

} // namespace orv::dates
