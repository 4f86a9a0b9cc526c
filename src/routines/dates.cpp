/*
 * Converts and calculates with calendar dates, week numbers, hour texts and term texts, keeping no
 * state between calls: input comes from arguments, passed-in lookups and the clock. Hour texts
 * become decimal minutes in Uur2Min, are added or compared in that form, and go back to text
 * through Min2Uur. Month shifts run through addMonths, and dayOrLast then fits a day into a
 * shorter month. Datum2WeekJaar and WeekJaar2Datum both count from firstMonday, so they must keep
 * sharing it to stay each other's inverse. An invalid QDate stands for an empty date throughout.
 */
#include "routines/dates.h"

#include "platform/base/clock.h"
#include "platform/base/date.h"
#include "platform/base/text.h"
#include "routines/text.h"

#include <array>

namespace orv::routines {
namespace {

// Cuts any fraction off the number read from the text, so the term and period keys are built from
// whole numbers.
long long val(const QString& text)
{
    return xVAL(text).truncate(0).toInt();
}

bool isFrench(const QString& language)
{
    return orv::text::upper(orv::text::trim(language)) == QLatin1String("F");
}

QString twoDigits(long long n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The month `months` after year/month, over as many year ends as needed.
std::pair<int, int> addMonths(int year, int month, int months)
{
    // Months are counted from year 0 with January as 0, so crossing a year end is plain division.
    // January 2024 minus 1 gives 24287, which is year 2023, rest 11, thus month 12. A negative
    // index needs the -11 because integer division rounds towards zero, not down.
    const int index = year * 12 + (month - 1) + months;
    const int y = index >= 0 ? index / 12 : (index - 11) / 12;
    return {y, index - y * 12 + 1};
}

// Day `day` of the month, or its last day when the month is shorter.
QDate dayOrLast(int year, int month, int day)
{
    // Day 31 in April becomes 30, and a day below 1 becomes 1. A year or month that makes no valid
    // date gives an empty date.
    const QDate last = dates::lastOfMonth(year, month);
    return last.isValid() ? QDate(year, month, std::clamp(day, 1, last.day())) : QDate();
}

// Brings `value` into 1..size, moving whole multiples of `size` into the next larger unit.
void carry(long long& value, long long& larger, long long size)
{
    // Works from 0 so that `size` itself stays in its own unit: with size 7, 7 stays 7, 8 becomes
    // 1 with one carried, and 0 becomes 7 with one taken back from the larger unit.
    const long long v = value - 1;
    const long long whole = v >= 0 ? v / size : -((-v + size - 1) / size);
    larger += whole;
    value = v - whole * size + 1;
}

QDate firstMonday(int year)
{
    const QDate first(year, 1, 1);
    // Qt numbers Monday 1 to Sunday 7: a year starting on Monday adds 0 days, on Tuesday 6, on
    // Sunday 1. The remainder by 7 keeps a Monday from moving a whole week.
    return first.addDays((8 - first.dayOfWeek()) % 7);
}

struct Named {
    const char16_t* description;
    const char16_t* code;
};

// The service terms of Diensten_EindDatum.
constexpr std::array<Named, 5> kServiceTerms = {{
    {u"1 jaar", u"1"},
    {u"2 jaar", u"2"},
    {u"3 jaar", u"3"},
    {u"1 week", u"W"},
    {u"1 maand", u"M"},
}};

// The kinds of calendar day of the hour registration, coded by their document words.
constexpr std::array<Named, 7> kCalendarDays = {{
    {u"Werkdag", u"WERKD"},
    {u"Verlet", u"VERLET"},
    {u"Schorsing", u"SCHORS"},
    {u"Verlof", u"VERL"},
    {u"Feestdag", u"FEES"},
    {u"Weekend", u"WEEKEND"},
    {u"Kalenderdag", u"KALD"},
}};

} // namespace

// --- Hours and minutes ---

Decimal Uur2Min(const QString& hours)
{
    // The sign is taken off first and applied to the finished sum. Otherwise "-1:30" would count
    // as -60 + 30, and "-0:30" would lose its sign altogether.
    QString t = orv::text::trim(hours);
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative)
        t = t.mid(1);
    const QStringList parts = t.split(QLatin1Char(':'));
    Decimal minutes = xVAL(parts[0]).truncate(0) * 60;
    if (parts.size() == 2) {
        QString m = parts[1];
        // Only the two-part form reads a single digit as tens; with seconds present the middle
        // part counts as written, so "1:5:30" is 65.5 minutes.
        if (m.size() == 1)
            m += QLatin1Char('0');
        minutes += xVAL(m);
    } else if (parts.size() > 2) {
        minutes += xVAL(parts[1]);
        minutes += (xVAL(parts.last()) / 60).round(2);
    }
    return negative ? -minutes : minutes;
}

QString Min2Uur(const Decimal& minutes, bool withoutSeconds)
{
    // Splitting the absolute value keeps floor from rounding a negative time away from zero; the
    // sign is put back at the end. 65.5 gives "01:05:30", and -90 gives "-01:30:00".
    const Decimal m = minutes.abs();
    const Decimal whole = m.floor();
    const long long total = whole.toInt();
    QString text = QStringLiteral("%1:%2").arg(total / 60, 2, 10, QLatin1Char('0')).arg(twoDigits(total % 60));
    if (!withoutSeconds)
        text += QLatin1Char(':') + twoDigits(((m - whole) * 60).floor().toInt());
    return minutes.sign() < 0 ? QLatin1Char('-') + text : text;
}

Decimal RNDUren(const Decimal& minutes, bool down)
{
    // Floor and ceil follow the number line, also below zero: 50 gives 45 down and 60 up, while
    // -20 gives -30 down and -15 up.
    const Decimal quarters = minutes / 15;
    return (down ? quarters.floor() : quarters.ceil()) * 15;
}

QString Bepaal_Eindtijd(const QString& begin, const Decimal& minutes)
{
    // "23:30" plus 60 minutes is 1470 minutes, which comes out as "24:30", not as a time on the
    // next day.
    return Min2Uur(Uur2Min(begin) + minutes, true);
}

Decimal MinutesFromNow(const QDate& date, const QString& hours)
{
    // The clock is read once, so the date and the time belong to the same moment even around
    // midnight. At 23:50, "00:10" on the next day gives 1440 + 10 - 1430 = 20.
    const QDateTime now = clock::now();
    const QTime t = now.time();
    const Decimal present = Decimal(t.hour() * 60 + t.minute()) + (Decimal(t.second()) / 60).round(2);
    return Decimal(now.date().daysTo(date) * 24 * 60) + Uur2Min(hours) - present;
}

int TelDagen(const QDate& begin, const QDate& end)
{
    // The begin day itself is not counted: 1 to 3 March gives 2. An end before the begin gives a
    // negative number.
    return static_cast<int>(begin.daysTo(end));
}

int xTime()
{
    const QTime t = clock::now().time();
    // 9:05:07 becomes 90507, without a leading zero. The numbers compare in time order within a
    // day, but their difference is no duration.
    return t.hour() * 10000 + t.minute() * 100 + t.second();
}

// --- Names ---

QString Dag(const QDate& date, const QString& language)
{
    static const std::array<const char*, 7> dutch
        = {"Maandag", "Dinsdag", "Woensdag", "Donderdag", "Vrijdag", "Zaterdag", "Zondag"};
    static const std::array<const char*, 7> french
        = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};
    // This must come before the index is formed, since dayOfWeek() is 0 for an invalid date and
    // would give an index outside the array.
    if (!date.isValid())
        return {};
    const auto i = static_cast<size_t>(date.dayOfWeek() - 1);
    return QString::fromLatin1(isFrench(language) ? french[i] : dutch[i]);
}

QString Maand(int month, bool abbreviated, const QString& language)
{
    static const std::array<const char16_t*, 12> dutch
        = {u"Januari", u"Februari", u"Maart",     u"April",   u"Mei",      u"Juni",
           u"Juli",    u"Augustus", u"September", u"Oktober", u"November", u"December"};
    static const std::array<const char16_t*, 12> french
        = {u"Janvier", u"Fevrier", u"Mars",      u"Avril",   u"Mai",      u"Juin",
           u"Juillet", u"Août",    u"Septembre", u"Octobre", u"Novembre", u"Décembre"};
    static const std::array<const char16_t*, 12> dutchShort
        = {u"Jan", u"Feb", u"Mrt", u"Apr", u"Mei", u"Jun", u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dec"};
    static const std::array<const char16_t*, 12> frenchShort
        = {u"Jan", u"Feb", u"Mar", u"Avr", u"Mai", u"Jun", u"Jul", u"Août", u"Sep", u"Oct", u"Nov", u"Dec"};
    if (month < 1 || month > 12)
        return {};
    const bool fr = isFrench(language);
    const auto& names = abbreviated ? (fr ? frenchShort : dutchShort) : (fr ? french : dutch);
    return QString::fromUtf16(names[static_cast<size_t>(month - 1)]);
}

QString Maand(const QDate& date, bool abbreviated, const QString& language)
{
    return date.isValid() ? Maand(date.month(), abbreviated, language) : QString();
}

// --- Statistics columns, months and weeks ---

Value StatJaar(const QDate& date, int column, bool weeks, bool beginDate, const QDate& firstWeek)
{
    // Tested before `weeks`, so a begin date is given whatever that flag says. Column 12 begins 7
    // days before `date`, column 1 begins 84 days before it.
    if (beginDate)
        return Value(date.addDays(-(13 - column) * 7));
    if (weeks) {
        const QDate weekOne = firstWeek.isValid() ? firstWeek : QDate(date.year(), 1, 1);
        // Column 12 is the week of `date` itself and lower columns go back from there. With `date`
        // 18 days after week one begins, it lies in week 3; column 1 then gives -8, which becomes
        // week 44 of the previous year.
        int week = static_cast<int>(weekOne.daysTo(date) / 7) + 1 - 12 + column;
        int year = date.year();
        if (week < 1) {
            week += 52;
            --year;
        }
        return Value(QStringLiteral("WK%1/%2").arg(week).arg(year));
    }
    static const std::array<const char*, 12> names
        = {"JAN", "FEB", "MRT", "APR", "MEI", "JUN", "JUL", "AUG", "SEP", "OKT", "NOV", "DEC"};
    // By month the columns run forward: column 1 is the month of `date` and column 12 the eleventh
    // month after it.
    const auto [year, month] = addMonths(date.year(), date.month(), column - 1);
    return Value(QStringLiteral("%1 %2").arg(QLatin1String(names[static_cast<size_t>(month - 1)])).arg(year));
}

int RelMonth(const QDate& date, const QDate& reference, bool weeks)
{
    // By week, a date 0 to 6 days before the reference falls in column 12, and one 7 to 13 days
    // before it in column 11. By month, the reference's own month is column 1, as in StatJaar.
    if (weeks)
        return 12 - static_cast<int>(date.daysTo(reference) / 7);
    return DateMonthsDate(date) - DateMonthsDate(reference) + 1;
}

QDate MinMonth(const QDate& date, int months)
{
    if (!date.isValid())
        return {};
    const auto [year, month] = addMonths(date.year(), date.month(), -months);
    // 31 March minus one month would be 31 February, which QDate refuses; the day is not moved to
    // the month's end here, unlike in dayOrLast.
    const QDate d(year, month, date.day());
    return d.isValid() ? d : QDate();
}

int DateMonthsDate(const QDate& date)
{
    return date.isValid() ? date.year() * 12 + date.month() : 0;
}

int DateMonthsPeriod(const QString& period)
{
    // Reads by position, so the month must fill two characters: "03/2024" gives 3 + 24288 = 24291,
    // the same key that DateMonthsDate gives for a day in that month.
    return static_cast<int>(val(period.mid(0, 2)) + 12 * val(period.mid(3, 4)));
}

QString MYDat(const QDate& date, int type)
{
    // An empty date keeps the width and the slash position of the filled text.
    if (!date.isValid())
        return type == 2 ? QStringLiteral("    /  ") : QStringLiteral("  /    ");
    return date.toString(type == 2 ? QStringLiteral("yyyy/MM") : QStringLiteral("MM/yyyy"));
}

int WYDat(int week, int year)
{
    // Even week 53 stays below the next year's first week: 53 * 7 = 371 against 365 + 7 = 372.
    return week * 7 + year * 365;
}

Decimal term2days(const QString& term)
{
    const qsizetype slash = term.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return xVAL(term.left(slash)) * 7 + xVAL(term.mid(slash + 1)) * 365;
}

void Datum2WeekJaar(const QDate& date, int& week, int& year)
{
    if (!date.isValid()) {
        week = year = 0;
        return;
    }
    year = date.year();
    QDate monday = firstMonday(year);
    // The days before the first Monday are counted from the previous year's first Monday, and
    // `year` drops along with it. 1 January 2023, a Sunday, lies 363 days after 3 January 2022 and
    // so gives week 52 of 2022. A year can reach week 53, as on 30 December 2024.
    if (date < monday)
        monday = firstMonday(--year);
    week = static_cast<int>(monday.daysTo(date) / 7) + 1;
}

QDate WeekJaar2Datum(int week, int year)
{
    if (week == 0 || year < 1 || year > 9999)
        return {};
    // The week number has no upper check; one past the end of the year gives a Monday in the next
    // year.
    return firstMonday(year).addDays(static_cast<qint64>(week - 1) * 7);
}

QString TermijnPlus(const QString& term, int days, int weeks, int years)
{
    long long year = val(term.mid(0, 4)) + years;
    long long week = val(term.mid(5, 2)) + weeks;
    long long day = val(term.mid(8, 1)) + days;
    // Days are carried before weeks, because they can push the week past 52. "2024/52/6" plus 3
    // days has day 9, so day 2 of week 53, and finally "2025/01/2".
    carry(day, week, 7);
    carry(week, year, 52);
    return QStringLiteral("%1/%2/%3").arg(year, 4).arg(twoDigits(week)).arg(day);
}

// --- Payment terms and service periods ---

QDate VVDAT(const QString& code, const QDate& invoiceDate, const PaymentTermsLookup& terms)
{
    if (!invoiceDate.isValid())
        return clock::today();
    // A caller may pass an empty lookup; that counts as unknown terms.
    const std::optional<PaymentTerms> row = terms ? terms(code) : std::nullopt;
    if (!row)
        return invoiceDate;
    QDate due;
    // With "N" the days count from the invoice date itself. Otherwise multiples of 30 count as
    // whole months and the due date is the end of the month reached, so 30 days from 31 January
    // ends in February. Other numbers of days are added to the end of the invoice month.
    if (orv::text::upper(orv::text::trim(row->periode)) == QLatin1String("N")) {
        due = invoiceDate.addDays(row->dagen);
    } else if (row->dagen % 30 != 0) {
        due = dates::lastOfMonth(invoiceDate.year(), invoiceDate.month()).addDays(row->dagen);
    } else {
        const auto [year, month] = addMonths(invoiceDate.year(), invoiceDate.month(), row->dagen / 30);
        due = dates::lastOfMonth(year, month);
    }
    // The fixed day moves the date forward: when the due day has already reached it, the next
    // month is taken. With fixed day 10, a due date of 31 January becomes 10 February, and one of
    // 5 February becomes 10 February too.
    if (row->vastedag > 0 && due.isValid()) {
        if (due.day() < row->vastedag) {
            due = dayOrLast(due.year(), due.month(), row->vastedag);
        } else {
            const auto [year, month] = addMonths(due.year(), due.month(), 1);
            due = dayOrLast(year, month, row->vastedag);
        }
    }
    return due;
}

QDate Diensten_EindDatum(const QDate& start, const QString& term)
{
    if (!start.isValid())
        return {};
    const QString code = orv::text::upper(orv::text::trim(term));
    const int y = start.year(), m = start.month(), d = start.day();
    if (code == QLatin1String("1") || code == QLatin1String("2") || code == QLatin1String("3")) {
        const int n = code.toInt();
        const QDate same(y + n, m, d);
        // Only 29 February can lack its counterpart. From 29 February 2024, one year leads to day
        // 28 of February 2025; elsewhere the day before the anniversary is the end.
        return same.isValid() ? same.addDays(-1) : dayOrLast(y + n, m, d - 1);
    }
    if (code == QLatin1String("W"))
        return start.addDays(7);
    if (code == QLatin1String("M")) {
        // A start on the 1st ends in the same month, since the general rule would ask for day 0 of
        // the next. 15 March ends on 14 April, and 31 January on the last day of February.
        if (d == 1)
            return dates::lastOfMonth(y, m);
        const auto [year, month] = addMonths(y, m, 1);
        return dayOrLast(year, month, d - 1);
    }
    return start;
}

QString GetTermijn_Oms(const QString& term)
{
    // Only trailing blanks are dropped and letter case counts, so "m" finds no description,
    // although Diensten_EindDatum accepts it.
    const QString code = orv::text::trimRight(term);
    if (code.isEmpty())
        return {};
    for (const Named& t : kServiceTerms)
        if (code == QString::fromUtf16(t.code))
            return QString::fromUtf16(t.description);
    return {};
}

QString Kalenderdag(const QString& kind)
{
    const QString code = orv::text::upper(orv::text::trim(kind));
    QString name = QStringLiteral("Onbekend");
    for (const Named& k : kCalendarDays)
        if (code == QString::fromUtf16(k.code)) {
            name = QString::fromUtf16(k.description);
            break;
        }
    return orv::text::padRight(name, 20);
}

QDate Get_Datum_Periode(const QString& year, const QString& period, const PeriodLookup& periods, const QString& type)
{
    // Year 2024 and period 3 give the key "2024 3"; the period is filled with a blank, not a zero.
    const QString key = orv::text::padLeft(orv::text::trim(year), 4) + orv::text::padLeft(orv::text::trim(period), 2);
    const auto row = periods ? periods(key) : std::nullopt;
    if (!row)
        return {};
    return orv::text::upper(orv::text::trim(type)) == QLatin1String("B") ? row->first : row->second;
}

QDate Get_Datum_Periode(int year, int period, const PeriodLookup& periods, const QString& type)
{
    return Get_Datum_Periode(QString::number(year), QString::number(period), periods, type);
}

// --- Fixed date texts ---

QString xDate(const QDate& date, int type)
{
    if (!date.isValid())
        return QStringLiteral("  /  /  ");
    static const std::array<const char*, 7> forms
        = {"ddMMyy", "yyyyMMdd", "yyyy-MM-dd", "ddMMyyyy", "dd/MM/yyyy", "dd/MM/yy", "dd.MM.yyyy"};
    // A type outside 1 to 7 falls back to the first form.
    const int i = type >= 1 && type <= 7 ? type - 1 : 0;
    return date.toString(QLatin1String(forms[static_cast<size_t>(i)]));
}

QString xDateTime(std::optional<QDate> date, std::optional<QDateTime> time, int type)
{
    // Both defaults come from one clock reading. Of a given `time` only the time of day is used,
    // its date is ignored, and seconds are written as 00.
    const QDateTime now = clock::now();
    const QDate d = date.value_or(now.date());
    const QTime t = time ? time->time() : now.time();
    const QString day = xDate(d, 2), hh = twoDigits(t.hour()), mm = twoDigits(t.minute());
    switch (type) {
    case 2:
        return day + hh + mm + QStringLiteral("00");
    case 3:
        return day + QLatin1Char('T') + hh + mm;
    default:
        return xDate(d, 3) + QLatin1Char('T') + hh + QLatin1Char(':') + mm + QStringLiteral(":00");
    }
}

QDate xCTOD(const QString& text, int type)
{
    const QString t = orv::text::trim(text);
    if (t.isEmpty())
        return {};
    auto number = [&](qsizetype from, qsizetype length, int& out) {
        const QString part = t.mid(from, length);
        // A part that is cut short or holds a non-digit fails the whole text. Characters after the
        // last part are not looked at, so a longer text starting with yyyymmdd still gives its
        // date.
        if (part.size() != length || !AllDigit(part))
            return false;
        out = part.toInt();
        return true;
    };
    int year = 0, month = 0, day = 0;
    const int thisYear = clock::today().year();
    bool ok = false;
    if (type == 2) {
        ok = number(0, 2, day) && number(2, 2, month) && number(4, 2, year);
        year = dates::expandYear(year, thisYear);
    } else if (t.size() == 6) {
        ok = number(0, 2, year) && number(2, 2, month) && number(4, 2, day);
        year = dates::expandYear(year, thisYear);
    } else {
        ok = number(0, 4, year) && number(4, 2, month) && number(6, 2, day);
    }
    const QDate d = ok ? QDate(year, month, day) : QDate();
    return d.isValid() ? d : QDate();
}

QString xCTOD(const QDate& date)
{
    return xDTOC(date, 3);
}

QString xDTOC(const QDate& date, int type)
{
    // The literal has its own empty form, "{}", so it is handled before the blank texts of the
    // other two types.
    if (type == 3)
        return date.isValid() ? QStringLiteral("{^%1-%2-%3}").arg(date.year()).arg(date.month()).arg(date.day())
                              : QStringLiteral("{}");
    if (!date.isValid())
        return type == 2 ? QString(8, QLatin1Char(' ')) : QStringLiteral("  /  /    ");
    const QString dd = twoDigits(date.day()), mm = twoDigits(date.month()), yyyy = QString::number(date.year());
    return type == 2 ? dd + mm + yyyy : dd + QLatin1Char('/') + mm + QLatin1Char('/') + yyyy;
}

} // namespace orv::routines
