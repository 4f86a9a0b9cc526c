// Calendar and clock routines: hour texts and minutes for the hour registration, due dates from payment
// terms, week numbers and week-year keys, the columns of the twelve-column statistics, month and weekday
// names, terms in years, weeks and days, and the fixed date texts of files of outside parties.
// Settings and table rows come in as arguments or lookups; nothing here opens a table.
#pragma once

#include "platform/base/decimal.h"
#include "platform/base/value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace orv::routines {

// --- Hours and minutes ---

// "hh:mm" or "hh:mm:ss", with an optional leading "-", to minutes; one digit after a single colon is read as
// tens (1:5 is 110). Seconds count as a fraction of a minute, two decimals.
Decimal Uur2Min(const QString& hours);
// Minutes to "hh:mm:ss" ("-" in front when negative); `withoutSeconds` gives "hh:mm".
QString Min2Uur(const Decimal& minutes, bool withoutSeconds = false);
// The multiple of 15 at or below the minutes (`down`), else the first at or above them.
Decimal RNDUren(const Decimal& minutes, bool down);
// The begin plus the minutes as "hh:mm"; hours run past 24.
QString Bepaal_Eindtijd(const QString& begin, const Decimal& minutes);
// Minutes from now until `hours` ("hh:mm") on `date`; negative once the moment has passed.
Decimal MinutesFromNow(const QDate& date, const QString& hours);
// Days from begin to end.
int TelDagen(const QDate& begin, const QDate& end);
// The current time of day as the number hhmmss.
int xTime();

// --- Names ---

// The weekday name, French for "F", Dutch otherwise.
QString Dag(const QDate& date, const QString& language = QStringLiteral("N"));
// The month name, French for "F", Dutch otherwise; empty outside 1..12.
QString Maand(int month, bool abbreviated = false, const QString& language = QStringLiteral("N"));
QString Maand(const QDate& date, bool abbreviated = false, const QString& language = QStringLiteral("N"));

// --- Statistics columns, months and weeks ---

// Column `column` (1..12) of the twelve-column statistics from the reference `date`: with `beginDate` the
// first day of its week span (a date); else its header, "WK7/2024" by week (week 1 beginning on
// `firstWeek`, the setting ms_eersteweek) or "MRT 2024" by month (a text).
Value StatJaar(const QDate& date, int column, bool weeks, bool beginDate, const QDate& firstWeek);
// The statistics column (1..12) that `date` falls in from `reference`; other values fall outside.
int RelMonth(const QDate& date, const QDate& reference, bool weeks);
// The same day `months` earlier (later when negative); an empty date when the target month lacks the day.
QDate MinMonth(const QDate& date, int months = 1);
// Month keys: year * 12 + month.
int DateMonthsDate(const QDate& date);
int DateMonthsPeriod(const QString& period); // "mm/yyyy"
// "mm/yyyy" (type 1) or "yyyy/mm" (type 2).
QString MYDat(const QDate& date, int type = 1);
// The week-year key week * 7 + year * 365, for ordering week-year pairs.
int WYDat(int week, int year);
// The same key for a delivery term written "ww/yyyy" (each part read as a number, blanks allowed): week * 7 +
// year * 365. A text without "/" gives 0. It orders terms in time; it counts no days.
Decimal term2days(const QString& term);
// Weeks begin on Monday; week 1 begins on the first Monday of January, and earlier January days lie in the
// last week of the year before.
void Datum2WeekJaar(const QDate& date, int& week, int& year);
// The Monday of that week; an empty date for an empty week or year or an impossible year.
QDate WeekJaar2Datum(int week, int year);

// A term text "yyyy/ww/d" moved by days, weeks and years, 52 weeks to the year.
QString TermijnPlus(const QString& term, int days = 0, int weeks = 0, int years = 0);

// --- Payment terms and service periods ---

// The fields of a payment-terms row (bwpx) that the due date needs.
struct PaymentTerms {
    QString periode; // bw_periode: "N" net days, anything else end of month
    int dagen = 0; // bw_dagen
    int vastedag = 0; // bw_rvn1: fixed day of the month payments fall due on, 0 for none
};
using PaymentTermsLookup = std::function<std::optional<PaymentTerms>(const QString& code)>;

// The due date of an invoice under the payment terms `code`; today for an empty invoice date, the invoice
// date for unknown terms. A fixed day that the month lacks falls on its last day.
QDate VVDAT(const QString& code, const QDate& invoiceDate, const PaymentTermsLookup& terms);
// The last day of a service period: "1", "2", "3" years, "W" a week, "M" a month; the start date for any
// other code. An end day that the month lacks falls on its last day.
QDate Diensten_EindDatum(const QDate& start, const QString& term);
// The description of a service term code; empty for an empty or unknown code.
QString GetTermijn_Oms(const QString& term);
// The name of a calendar-day kind, padded to 20 characters; "Onbekend" for an unknown kind.
QString Kalenderdag(const QString& kind);

// Begin and end date of a bookkeeping period (pepx), looked up by its key: the year in four and the period
// in two characters, both right-aligned.
using PeriodLookup = std::function<std::optional<std::pair<QDate, QDate>>(const QString& key)>;
// The begin date (type "B") or the end date (any other type) of the period; an empty date when it is missing.
QDate Get_Datum_Periode(const QString& year, const QString& period, const PeriodLookup& periods,
                        const QString& type = QStringLiteral("B"));
QDate Get_Datum_Periode(int year, int period, const PeriodLookup& periods, const QString& type = QStringLiteral("B"));

// --- Fixed date texts ---

// 1 ddmmyy, 2 yyyymmdd, 3 yyyy-mm-dd, 4 ddmmyyyy, 5 dd/mm/yyyy, 6 dd/mm/yy, 7 dd.mm.yyyy;
// "  /  /  " for an empty date.
QString xDate(const QDate& date, int type = 1);
// 1 yyyy-mm-ddThh:mm:00, 2 yyyymmddhhmm00, 3 yyyymmddThhmm; today and now when left out.
QString xDateTime(std::optional<QDate> date = std::nullopt, std::optional<QDateTime> time = std::nullopt, int type = 1);
// A date from a fixed text: type 1 yyyymmdd (or yymmdd), type 2 ddmmyy. Two-digit years take the one year
// ending in them between this year - 79 and this year + 20. An impossible date gives an empty date.
QDate xCTOD(const QString& text, int type = 1);
// The date literal {^yyyy-m-d} of stored queries and commands.
QString xCTOD(const QDate& date);
// Type 1 dd/mm/yyyy, type 2 ddmmyyyy, type 3 the date literal {^yyyy-m-d}.
QString xDTOC(const QDate& date, int type = 1);

} // namespace orv::routines
