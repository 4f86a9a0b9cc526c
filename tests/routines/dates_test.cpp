/*
 * Checks date and time routines that convert between dates, hour texts, week terms and payment
 * terms, mostly by running a table of inputs through one function and comparing with literal
 * results. The loops stream their input after the expectation, so a failing row names itself.
 * Tests built on the fixture freeze the shared clock first, because some of their results depend
 * on the current moment; the plain tests pass in the dates they need. Lookups for payment terms
 * and bookkeeping periods are lambdas over local data, so no database takes part.
 */
#include "routines/dates.h"

#include "platform/base/clock.h"

#include <gtest/gtest.h>
#include <map>

using namespace orv;
using namespace orv::routines;

namespace {

// Decoding as UTF-8 keeps accented expectations such as "Août" and "Décembre" intact.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
// Building decimals from text keeps 90.5 or 0.33 exactly as written, without a detour through
// binary floating point.
Decimal d(const char* text)
{
    return Decimal::of(text);
}

// Monday 28 December 2026, 10:15:30.
class DatesAtAFixedMoment : public ::testing::Test {
protected:
    // The clock is shared state outside the fixture, so it has to be set before the body of each
    // test calls a routine that reads it.
    void SetUp() override { clock::set(QDateTime(QDate(2026, 12, 28), QTime(10, 15, 30))); }
    // Without the reset the frozen moment would leak into tests that run later in the same
    // process.
    void TearDown() override { clock::reset(); }
};

} // namespace

TEST(Hours, HourTextsAndMinutes)
{
    // A minus sign covers the whole text: "-1:30:30" is -(60 + 30 + 0.5) = -90.5. Hours may pass
    // 24, surrounding blanks are ignored, and seconds become a fraction rounded to two decimals,
    // so 20 / 60 gives 0.33.
    const std::pair<const char*, const char*> toMinutes[] = {
        {"1:5", "110"},    {"-0:30", "-30"},   {"1:30:30", "90.5"},   {" 10:15 ", "615"},
        {"25:00", "1500"}, {"0:0:20", "0.33"}, {"-1:30:30", "-90.5"},
    };
    for (auto [text, minutes] : toMinutes)
        EXPECT_EQ(Uur2Min(s(text)), d(minutes)) << text;

    struct Case {
        const char* minutes;
        bool withoutSeconds;
        const char* text;
    };
    // Seconds are cut, not rounded: 0.33 x 60 = 19.8 gives 19, so "0:0:20" does not survive a
    // round trip. The sign must be written apart from the hours, as -0.5 has zero hours and still
    // needs its minus. Hours widen to three digits when needed.
    const Case toText[] = {
        {"90.5", false, "01:30:30"}, {"90.5", true, "01:30"},      {"-75", false, "-01:15:00"},
        {"1500", false, "25:00:00"}, {"0", false, "00:00:00"},     {"6000", true, "100:00"},
        {"0.33", false, "00:00:19"}, {"-0.5", false, "-00:00:30"},
    };
    for (const Case& c : toText)
        EXPECT_EQ(Min2Uur(d(c.minutes), c.withoutSeconds), s(c.text)) << c.minutes;
}

TEST(Hours, QuarterHoursAndEndTimes)
{
    struct Case {
        const char* minutes;
        const char* up;
        const char* down;
    };
    // The flag false rounds up to a quarter of an hour and true rounds down: 61 lies between 60
    // and 75. Exact multiples, zero included, stay put in both directions.
    const Case cases[] = {{"61", "75", "60"}, {"60", "60", "60"}, {"0", "0", "0"}, {"14.5", "15", "0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(RNDUren(d(c.minutes), false), d(c.up)) << c.minutes;
        EXPECT_EQ(RNDUren(d(c.minutes), true), d(c.down)) << c.minutes;
    }
    // An end time does not wrap at midnight: 23:30 plus 90 minutes is 25:00.
    EXPECT_EQ(Bepaal_Eindtijd(s("23:30"), Decimal(90)), s("25:00"));
    EXPECT_EQ(Bepaal_Eindtijd(s("08:00"), Decimal(45)), s("08:45"));
    // Only one of the two end days is counted: 1 February to 1 March is 29 days in a leap year.
    EXPECT_EQ(TelDagen(QDate(2024, 2, 1), QDate(2024, 3, 1)), 29);
}

TEST_F(DatesAtAFixedMoment, MinutesFromNowAndTheTimeOfDay)
{
    // From 10:15:30 to 08:00 the next day is 21 hours, 44 minutes and 30 seconds: 1260 + 44.5 =
    // 1304.5. A moment already past gives a negative number, as the next line shows.
    EXPECT_EQ(MinutesFromNow(QDate(2026, 12, 29), s("08:00")), d("1304.5"));
    EXPECT_EQ(MinutesFromNow(QDate(2026, 12, 28), s("10:00")), d("-15.5"));
    // The time is a plain number made of the digits hhmmss, not a count of seconds.
    EXPECT_EQ(xTime(), 101530);
}

TEST(Names, WeekdaysAndMonths)
{
    EXPECT_EQ(Dag(QDate(2024, 3, 10)), s("Zondag"));
    EXPECT_EQ(Dag(QDate(2024, 3, 10), s("F")), s("Dimanche"));
    // "E" has no names of its own here and falls back to Dutch.
    EXPECT_EQ(Dag(QDate(2024, 3, 11), s("E")), s("Maandag"));
    EXPECT_EQ(Dag(QDate(2024, 3, 16), s("F")), s("Samedi"));
    // QString() compares equal to an empty text, so this does not tell null from empty.
    EXPECT_EQ(Dag(QDate()), QString());

    EXPECT_EQ(Maand(1, true), s("Jan"));
    EXPECT_EQ(Maand(1, true, s("F")), s("Jan"));
    EXPECT_EQ(Maand(1), s("Januari"));
    // Short names are not simply the first three letters: Maart becomes "Mrt", and the French
    // "Août" stays whole.
    EXPECT_EQ(Maand(3, true), s("Mrt"));
    EXPECT_EQ(Maand(3, true, s("F")), s("Mar"));
    EXPECT_EQ(Maand(8, false, s("F")), s("Août"));
    EXPECT_EQ(Maand(8, true, s("F")), s("Août"));
    EXPECT_EQ(Maand(12, false, s("F")), s("Décembre"));
    EXPECT_EQ(Maand(10, true), s("Okt"));
    EXPECT_EQ(Maand(QDate(2024, 2, 29), false, s("F")), s("Fevrier"));
    EXPECT_EQ(Maand(0), QString());
    EXPECT_EQ(Maand(13), QString());
}

TEST(Statistics, ColumnsByMonthAndByWeek)
{
    // The reference day is the Sunday of the week that starts on 4 March, nine weeks after
    // firstWeek, hence week 10.
    const QDate ref(2024, 3, 10), firstWeek(2024, 1, 1);
    struct Case {
        int column;
        bool weeks;
        const char* header;
    };
    // The two modes run in different directions. By month, column 1 is the reference month and
    // column 12 lies eleven months later; by week, column 12 is the reference week and lower
    // columns go back, so column 2 is ten weeks earlier and crosses into 2023.
    const Case headers[] = {
        {1, false, "MRT 2024"},  {10, false, "DEC 2024"}, {11, false, "JAN 2025"}, {12, false, "FEB 2025"},
        {12, true, "WK10/2024"}, {3, true, "WK1/2024"},   {2, true, "WK52/2023"},  {1, true, "WK51/2023"},
    };
    for (const Case& c : headers)
        EXPECT_EQ(StatJaar(ref, c.column, c.weeks, false, firstWeek), Value(s(c.header))) << c.column;
    // With the fourth argument true the result is a date instead of a header. Both expected dates
    // equal the reference minus 7 x (13 - column) days: 7 days for column 12, 84 days for column
    // 1.
    EXPECT_EQ(StatJaar(ref, 12, true, true, firstWeek), Value(QDate(2024, 3, 3)));
    EXPECT_EQ(StatJaar(ref, 1, false, true, firstWeek), Value(QDate(2023, 12, 17)));

    // By month the day plays no part: the column is the distance in months plus 1, so May against
    // March is 2 + 1 = 3, matching the month columns of StatJaar.
    EXPECT_EQ(RelMonth(QDate(2024, 5, 31), ref, false), 3);
    EXPECT_EQ(RelMonth(QDate(2024, 2, 1), ref, false), 0);
    EXPECT_EQ(RelMonth(QDate(2025, 2, 1), ref, false), 12);
    // By week the column is 12 plus the day offset divided by 7, cut towards zero. Offsets -6 to 6
    // therefore share column 12, and -77 gives 12 - 11 = 1. Results can fall outside 1 to 12, as
    // 13 and 0 show.
    const std::pair<int, int> byWeek[] = {{0, 12}, {-6, 12}, {6, 12}, {-7, 11}, {7, 13}, {-77, 1}, {-84, 0}};
    for (auto [offset, column] : byWeek)
        EXPECT_EQ(RelMonth(ref.addDays(offset), ref, true), column) << offset;
}

TEST(Months, MinMonthAndMonthKeys)
{
    struct Case {
        QDate date;
        int months;
        QDate expected;
    };
    // Months are subtracted, so a negative count moves forward. A day that the target month lacks
    // gives a null date and is not moved to the month's end: 31 March minus 1 has no 31 February,
    // while 29 March reaches 29 February 2024.
    const Case cases[] = {
        {QDate(2024, 11, 15), -2, QDate(2025, 1, 15)},
        {QDate(2024, 3, 31), 1, QDate()},
        {QDate(2024, 1, 15), 1, QDate(2023, 12, 15)},
        {QDate(2024, 3, 29), 1, QDate(2024, 2, 29)},
        {QDate(2024, 1, 15), 25, QDate(2021, 12, 15)},
        {QDate(2024, 1, 31), -1, QDate()},
        {QDate(), 1, QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinMonth(c.date, c.months), c.expected) << c.date.toString().toStdString() << " " << c.months;

    // The key is year x 12 + month, so consecutive months differ by 1 across a year boundary. Date
    // and "mm/yyyy" text must give the same key, here 24291.
    EXPECT_EQ(DateMonthsDate(QDate(2024, 3, 10)), 2024 * 12 + 3);
    EXPECT_EQ(DateMonthsPeriod(s("03/2024")), 2024 * 12 + 3);
    EXPECT_EQ(MYDat(QDate(2024, 3, 10)), s("03/2024"));
    EXPECT_EQ(MYDat(QDate(2024, 3, 10), 2), s("2024/03"));
    // Only the order of these keys is checked: the year has to weigh more than the week.
    EXPECT_LT(WYDat(52, 2024), WYDat(1, 2025));
    EXPECT_LT(WYDat(1, 2025), WYDat(2, 2025));
}

TEST(Weeks, DeliveryTermsOrderAsWeekAndYear)
{
    // The result is for ordering, not a true day count. Even week 53 of 2005 (371 + 731825 =
    // 732196) would stay below week 1 of 2006 (7 + 732190 = 732197).
    EXPECT_EQ(term2days(s("12/2005")), Decimal(12 * 7 + 2005 * 365));
    EXPECT_EQ(term2days(s(" 1/2006")), Decimal(1 * 7 + 2006 * 365));
    EXPECT_LT(term2days(s("52/2005")), term2days(s(" 1/2006")));
    // A text without a week and year pair yields the default Decimal.
    EXPECT_EQ(term2days(s("2005")), Decimal());
    EXPECT_EQ(term2days(s("")), Decimal());
}

TEST(Weeks, WeekOneBeginsOnTheFirstMondayOfJanuary)
{
    struct Case {
        QDate date;
        int week;
        int year;
    };
    // Days before the first Monday of January belong to the last week of the previous year. Since
    // 1 January 2024 is a Monday, 30 December 2024 starts week 53, which runs to 5 January 2025.
    // ISO numbering would call that week 1 of 2025.
    const Case cases[] = {
        {QDate(2021, 1, 1), 52, 2020}, {QDate(2024, 12, 30), 53, 2024}, {QDate(2025, 1, 5), 53, 2024},
        {QDate(2025, 1, 6), 1, 2025},  {QDate(2024, 1, 1), 1, 2024},    {QDate(2024, 1, 7), 1, 2024},
    };
    for (const Case& c : cases) {
        // Values that no week or year can have make an output left unwritten show up as a failure.
        int week = -1, year = -1;
        Datum2WeekJaar(c.date, week, year);
        EXPECT_EQ(week, c.week) << c.date.toString().toStdString();
        EXPECT_EQ(year, c.year) << c.date.toString().toStdString();
    }
    EXPECT_EQ(WeekJaar2Datum(1, 2025), QDate(2025, 1, 6));
    // A week or year of zero and a year above 9999 give a null date.
    EXPECT_EQ(WeekJaar2Datum(0, 2025), QDate());
    EXPECT_EQ(WeekJaar2Datum(1, 0), QDate());
    EXPECT_EQ(WeekJaar2Datum(1, 10000), QDate());

    // Every day of eight years lies in the week that begins on its Monday.
    for (QDate day(2019, 1, 1); day < QDate(2027, 1, 1); day = day.addDays(1)) {
        int week = 0, year = 0;
        Datum2WeekJaar(day, week, year);
        // dayOfWeek runs from 1 for Monday to 7 for Sunday, so adding 1 - dayOfWeek steps back to
        // Monday. The first day, Tuesday 1 January 2019, must lead to 31 December 2018. ASSERT
        // stops at the first wrong day instead of reporting thousands.
        ASSERT_EQ(WeekJaar2Datum(week, year), day.addDays(1 - day.dayOfWeek())) << day.toString().toStdString();
    }
}

TEST(Terms, TermijnPlusCarriesDaysWeeksAndYears)
{
    struct Case {
        const char* term;
        int days, weeks, years;
        const char* expected;
    };
    // A term is year/week/day with days 1 to 7, and the carry counts 52 weeks to a year. Day 5 + 9
    // = 14 is day 7 one week on; 5 - 5 = 0 is day 7 of the week before; 5 - 12 = -7 is day 7 two
    // weeks back. Adding nothing leaves the blank-padded year as it was.
    const Case cases[] = {
        {"2024/10/5", 9, 0, 0, "2024/11/7"},   {"2024/10/5", -5, 0, 0, "2024/09/7"},
        {"2024/52/3", 0, 1, 0, "2025/01/3"},   {"2024/01/1", -1, 0, 0, "2023/52/7"},
        {"2024/01/3", 0, -53, 0, "2022/52/3"}, {"2024/10/5", -12, 0, 0, "2024/08/7"},
        {"2024/10/5", 0, 0, 2, "2026/10/5"},   {"  99/05/2", 0, 0, 0, "  99/05/2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TermijnPlus(s(c.term), c.days, c.weeks, c.years), s(c.expected)) << c.term;
}

TEST_F(DatesAtAFixedMoment, DueDatesFromPaymentTerms)
{
    // Each entry holds the kind, a number of days and a fixed day of the month, with 0 for no
    // fixed day.
    const std::map<QString, PaymentTerms> table = {
        {s("N30"), {s("N"), 30, 0}},   {s("E0"), {s("E"), 0, 0}},     {s("E45"), {s("E"), 45, 0}},
        {s("E60"), {s("E"), 60, 0}},   {s("E90"), {s("E"), 90, 0}},   {s("E330"), {s("E"), 330, 0}},
        {s("E360"), {s("E"), 360, 0}}, {s("E720"), {s("E"), 720, 0}}, {s("F25"), {s("N"), 0, 25}},
        {s("F31"), {s("N"), 0, 31}},   {s("F30"), {s("N"), 0, 30}},
    };
    const PaymentTermsLookup lookup = [&](const QString& code) -> std::optional<PaymentTerms> {
        const auto it = table.find(code);
        return it == table.end() ? std::nullopt : std::optional(it->second);
    };
    struct Case {
        const char* code;
        QDate invoice;
        QDate due;
    };
    // For kind "E" multiples of 30 count as whole months and end on the last day: 15 January plus
    // E60 is 31 March. Other counts start from the month's end: 31 January + 45 days = 17 March. A
    // fixed day must fall after the invoice date, so the 25th itself moves to next month, and it
    // is cut to a shorter month's length. An unknown code returns the invoice date; a null invoice
    // date returns today, without adding the term.
    const Case cases[] = {
        {"E60", QDate(2023, 1, 15), QDate(2023, 3, 31)},  {"E45", QDate(2023, 1, 15), QDate(2023, 3, 17)},
        {"E0", QDate(2023, 1, 15), QDate(2023, 1, 31)},   {"E60", QDate(2023, 12, 15), QDate(2024, 2, 29)},
        {"E90", QDate(2023, 11, 15), QDate(2024, 2, 29)}, {"E330", QDate(2023, 1, 15), QDate(2023, 12, 31)},
        {"E360", QDate(2023, 1, 15), QDate(2024, 1, 31)}, {"E720", QDate(2023, 1, 15), QDate(2025, 1, 31)},
        {"N30", QDate(2023, 1, 15), QDate(2023, 2, 14)},  {"F25", QDate(2023, 3, 10), QDate(2023, 3, 25)},
        {"F25", QDate(2023, 3, 25), QDate(2023, 4, 25)},  {"F25", QDate(2023, 3, 31), QDate(2023, 4, 25)},
        {"F25", QDate(2023, 12, 31), QDate(2024, 1, 25)}, {"F31", QDate(2023, 4, 10), QDate(2023, 4, 30)},
        {"F30", QDate(2024, 1, 31), QDate(2024, 2, 29)},  {"F30", QDate(2023, 1, 31), QDate(2023, 2, 28)},
        {"XX", QDate(2023, 1, 15), QDate(2023, 1, 15)},   {"E60", QDate(), QDate(2026, 12, 28)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VVDAT(s(c.code), c.invoice, lookup), c.due) << c.code << " " << c.invoice.toString().toStdString();
    // With no lookup supplied the invoice date comes back, just as for an unknown code.
    EXPECT_EQ(VVDAT(s("E60"), QDate(2023, 1, 15), {}), QDate(2023, 1, 15));
}

TEST(Terms, ServicePeriodsEndTheDayBefore)
{
    struct Case {
        QDate start;
        const char* term;
        QDate end;
    };
    // Digits are years and "M" is a month, ending one day before the same date: 15 March to 14
    // April. If the end month lacks the start day, its last day is the end and no further day
    // comes off, as with 31 January to 28 February. "W" adds a full 7 days, and another letter
    // returns the start.
    const Case cases[] = {
        {QDate(2024, 3, 15), "1", QDate(2025, 3, 14)}, {QDate(2024, 3, 15), "3", QDate(2027, 3, 14)},
        {QDate(2024, 2, 29), "1", QDate(2025, 2, 28)}, {QDate(2023, 3, 1), "1", QDate(2024, 2, 29)},
        {QDate(2024, 3, 15), "W", QDate(2024, 3, 22)}, {QDate(2024, 2, 1), "M", QDate(2024, 2, 29)},
        {QDate(2023, 2, 1), "M", QDate(2023, 2, 28)},  {QDate(2024, 3, 15), "M", QDate(2024, 4, 14)},
        {QDate(2023, 1, 31), "M", QDate(2023, 2, 28)}, {QDate(2024, 1, 30), "M", QDate(2024, 2, 29)},
        {QDate(2024, 3, 31), "M", QDate(2024, 4, 30)}, {QDate(2024, 12, 15), "M", QDate(2025, 1, 14)},
        {QDate(2024, 3, 15), "X", QDate(2024, 3, 15)}, {QDate(), "M", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Diensten_EindDatum(c.start, s(c.term)), c.end) << c.term << " " << c.start.toString().toStdString();

    EXPECT_EQ(GetTermijn_Oms(s("M")), s("1 maand"));
    EXPECT_EQ(GetTermijn_Oms(s("")), QString());
    EXPECT_EQ(GetTermijn_Oms(s("Q")), QString());
    // The trailing blanks are part of the result; comparing with the bare word would fail.
    EXPECT_EQ(Kalenderdag(s("fees")), s("Feestdag            "));
    EXPECT_EQ(Kalenderdag(s("?")), s("Onbekend            "));
}

TEST(Periods, BeginAndEndOfABookkeepingPeriod)
{
    QStringList keys;
    // Recording each key lets the test check how it is built, even when the lookup finds nothing.
    const PeriodLookup periods = [&](const QString& key) -> std::optional<std::pair<QDate, QDate>> {
        keys.append(key);
        // The period is right-aligned in two places, so period 3 gives a blank before the digit
        // and 13 gives "202413".
        if (key == s("2024 3"))
            return std::pair(QDate(2024, 3, 1), QDate(2024, 3, 31));
        return std::nullopt;
    };
    EXPECT_EQ(Get_Datum_Periode(2024, 3, periods), QDate(2024, 3, 1));
    EXPECT_EQ(Get_Datum_Periode(2024, 3, periods, s("E")), QDate(2024, 3, 31));
    // Text arguments are trimmed before the key is formed. "x" selects the end date just as "E"
    // does; leaving the argument out selects the begin date.
    EXPECT_EQ(Get_Datum_Periode(s(" 2024"), s("3 "), periods, s("x")), QDate(2024, 3, 31));
    EXPECT_EQ(Get_Datum_Periode(2024, 13, periods), QDate());
    EXPECT_EQ(keys.last(), s("202413"));
}

TEST_F(DatesAtAFixedMoment, FixedDateTexts)
{
    const QDate date(2024, 3, 5);
    const char* forms[] = {"050324", "20240305", "2024-03-05", "05032024", "05/03/2024", "05/03/24", "05.03.2024"};
    for (int type = 1; type <= 7; ++type) {
        EXPECT_EQ(xDate(date, type), s(forms[type - 1])) << type;
        // A null date gives the same blank text for every type, even those whose normal form has
        // no slashes.
        EXPECT_EQ(xDate(QDate(), type), s("  /  /  ")) << type;
    }
    const QDateTime at(QDate(2024, 3, 5), QTime(9, 7, 42));
    // Seconds are never taken over: 09:07:42 is written with 00, and type 3 leaves them out.
    EXPECT_EQ(xDateTime(date, at), s("2024-03-05T09:07:00"));
    EXPECT_EQ(xDateTime(date, at, 2), s("20240305090700"));
    EXPECT_EQ(xDateTime(date, at, 3), s("20240305T0907"));
    // Without arguments the frozen clock supplies both date and time.
    EXPECT_EQ(xDateTime(), s("2026-12-28T10:15:00"));

    EXPECT_EQ(xDTOC(date), s("05/03/2024"));
    EXPECT_EQ(xDTOC(date, 2), s("05032024"));
    // Month and day carry no leading zero in this form, unlike the other two. Given a date, xCTOD
    // returns the same text.
    EXPECT_EQ(xDTOC(date, 3), s("{^2024-3-5}"));
    EXPECT_EQ(xCTOD(date), s("{^2024-3-5}"));
}

TEST_F(DatesAtAFixedMoment, ReadingDateTextsWithTheTwoDigitYearWindow)
{
    struct Case {
        const char* text;
        int type;
        QDate expected;
    };
    // In 2026 two-digit years run from 1947 to 2046 in both types.
    const Case cases[] = {
        {"190315", 1, QDate(2019, 3, 15)},
        {"200315", 1, QDate(2020, 3, 15)},
        {"470315", 1, QDate(1947, 3, 15)},
        {"460315", 1, QDate(2046, 3, 15)},
        {"150320", 2, QDate(2020, 3, 15)},
        {"150321", 2, QDate(2021, 3, 15)},
        {"150399", 2, QDate(1999, 3, 15)},
        {"20240315", 1, QDate(2024, 3, 15)},
        {"20240231", 1, QDate()},
        {"", 1, QDate()},
        {"2024031a", 1, QDate()},
        {"310221", 2, QDate()},
        {"2403", 1, QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xCTOD(s(c.text), c.type), c.expected) << c.text << " type " << c.type;
}
