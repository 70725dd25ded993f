/*
 * Checks the arithmetic behind a date-time value: the whole part counts days from 1899-12-30 and
 * the fraction is the time of day, also for values below zero. Known dates and a walk over the
 * full range from year 1 to 9999 pin down the calendar, and further tests cover time rounding,
 * month steps and conversion to system time. The last test swaps the process-wide clock source and
 * must put the real one back.
 */
#include "platform/rtl/date_time.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

// One reference row, used in both directions: the date must encode to the serial, and the serial
// must decode to the date and weekday.
struct DateCase
{
    Word Year, Month, Day;
    TDateTime Serial;
    int DayOfWeek;  // 1 = Sunday
};

// Serials and weekdays computed independently (proleptic Gregorian calendar).
const DateCase kDates[] = {
    {1, 1, 1, -693593, 2},      {1800, 1, 1, -36522, 4},   {1600, 2, 29, -109512, 3},
    {1899, 12, 29, -1, 6},      {1899, 12, 30, 0, 7},      {1899, 12, 31, 1, 1},
    {1900, 1, 1, 2, 2},         {1900, 3, 1, 61, 5},       {2000, 2, 29, 36585, 3},
    {2026, 12, 12, 46368, 7},   {9999, 12, 31, 2958465, 6},
};

}  // namespace

TEST(DateTime, EncodesAndDecodesKnownDates)
{
    for (const DateCase& c : kDates) {
        EXPECT_EQ(EncodeDate(c.Year, c.Month, c.Day), c.Serial) << c.Year << "-" << c.Month << "-" << c.Day;
        Word y = 0, m = 0, d = 0;
        DecodeDate(c.Serial, y, m, d);
        EXPECT_EQ(y, c.Year) << c.Serial;
        EXPECT_EQ(m, c.Month) << c.Serial;
        EXPECT_EQ(d, c.Day) << c.Serial;
        EXPECT_EQ(DayOfWeek(c.Serial), c.DayOfWeek) << c.Serial;
    }
}

TEST(DateTime, EveryDayOfTheRangeFollowsTheDayBefore)
{
    // Walks all 3.6 million days: each decodes to the calendar successor of the one before and
    // encodes back to itself, which checks the 4-, 100- and 400-year cycles at every boundary.
    Word prevY = 1, prevM = 1, prevD = 1;
    // Begins at 2 January of year 1, because the variables above already hold 1 January as the day
    // before.
    for (int serial = -693592; serial <= 2958465; ++serial) {
        Word y, m, d;
        DecodeDate(serial, y, m, d);
        Word expY = prevY, expM = prevM, expD = static_cast<Word>(prevD + 1);
        // The month is still that of the previous day here, so its length decides whether the day
        // wraps to 1. For 28 February 1900 the candidate 29 exceeds 28, and 1 March is expected.
        if (expD > DaysInAMonth(expY, expM)) {
            expD = 1;
            if (++expM > 12) {
                expM = 1;
                ++expY;
            }
        }
        // ASSERT stops at the first mismatch; with EXPECT, one error could be reported for
        // millions of days.
        ASSERT_TRUE(y == expY && m == expM && d == expD) << "serial " << serial;
        TDateTime back = 0;
        ASSERT_TRUE(TryEncodeDate(y, m, d, back));
        ASSERT_EQ(back, serial);
        prevY = y, prevM = m, prevD = d;
    }
}

TEST(DateTime, RejectsDatesThatDoNotExist)
{
    struct Case { Word Year, Month, Day; };
    // Covers both ends of each field: years 0 and 10000, months 0 and 13, day 0, and days past the
    // end of their month. 29 February 1900 fails because century years are leap years only when
    // divisible by 400.
    const Case cases[] = {{0, 1, 1},     {10000, 1, 1}, {2001, 2, 29}, {1900, 2, 29},
                          {2000, 13, 1}, {2000, 0, 1},  {2000, 1, 0},  {2000, 4, 31}};
    for (const Case& c : cases) {
        // The failed call must leave this value as it is.
        TDateTime value = 123;
        EXPECT_FALSE(TryEncodeDate(c.Year, c.Month, c.Day, value)) << c.Year << "-" << c.Month << "-" << c.Day;
        EXPECT_EQ(value, 123);
        try {
            EncodeDate(c.Year, c.Month, c.Day);
            // Unlike FAIL, this does not leave the test, so the remaining rows are still tried.
            ADD_FAILURE() << "no exception for " << c.Year << "-" << c.Month << "-" << c.Day;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Недопустимая дата"_cp);
        }
    }
}

TEST(DateTime, LeapYears)
{
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInAMonth(2000, 2), 29);
    EXPECT_EQ(DaysInAMonth(2100, 2), 28);
    // An invalid month gives length 0 and raises no exception.
    EXPECT_EQ(DaysInAMonth(2000, 13), 0);
    // The first index picks the leap-year row and the second counts months from 0, so this is
    // February of a leap year.
    EXPECT_EQ(MonthDays[1][1], 29);
}

TEST(DateTime, EncodesAndDecodesTimes)
{
    struct Case { Word H, M, S, Ms; TDateTime Value; };
    const Case cases[] = {{0, 0, 0, 0, 0.0}, {12, 0, 0, 0, 0.5}, {6, 0, 0, 0, 0.25},
                          {23, 59, 59, 999, 86399999.0 / 86400000.0}, {0, 0, 1, 500, 1500.0 / 86400000.0}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(EncodeTime(c.H, c.M, c.S, c.Ms), c.Value);
        Word h, m, s, ms;
        // Adding 40000 days costs the fraction some low bits, so the milliseconds come back exact
        // only if decoding rounds to the nearest one.
        DecodeTime(c.Value + 40000, h, m, s, ms);  // the date part is ignored
        EXPECT_EQ(h, c.H);
        EXPECT_EQ(m, c.M);
        EXPECT_EQ(s, c.S);
        EXPECT_EQ(ms, c.Ms);
    }
    // Each row has one field a single step past its highest value; the last column is not used.
    const Case invalid[] = {{24, 0, 0, 0, 0}, {0, 60, 0, 0, 0}, {0, 0, 60, 0, 0}, {0, 0, 0, 1000, 0}};
    for (const Case& c : invalid) {
        TDateTime value = 0;
        EXPECT_FALSE(TryEncodeTime(c.H, c.M, c.S, c.Ms, value));
        EXPECT_THROW(EncodeTime(c.H, c.M, c.S, c.Ms), EConvertError);
    }
}

TEST(DateTime, NegativeValuesCarryTheTimeAsAbsoluteFraction)
{
    // Read as day -1 plus a quarter of a day, not as a point 1.25 days before the epoch: 29
    // December at 6:00.
    TDateTime value = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);
    EXPECT_DOUBLE_EQ(value, -1.25);
    Word y, mo, d, h, mi, s, ms;
    DecodeDateTime(-1.25, y, mo, d, h, mi, s, ms);
    EXPECT_EQ((std::array<Word, 5>{y, mo, d, h, mi}), (std::array<Word, 5>{1899, 12, 29, 6, 0}));
    // -0.5 and 0.5 are both noon of 1899-12-30.
    DecodeDateTime(-0.5, y, mo, d, h, mi, s, ms);
    EXPECT_EQ((std::array<Word, 4>{y, mo, d, h}), (std::array<Word, 4>{1899, 12, 30, 12}));
    // The day is cut toward zero; rounding down would give -2.
    EXPECT_DOUBLE_EQ(DateOf(-1.25), -1.0);
    EXPECT_DOUBLE_EQ(TimeOf(-1.25), 0.25);
    EXPECT_DOUBLE_EQ(ComposeDateTime(-3, 0.75), -3.75);
    // The fraction of the date argument is dropped before the time is joined: 3.2 and 0.75 give
    // 3.75, not 3.95.
    EXPECT_DOUBLE_EQ(ComposeDateTime(3.2, 0.75), 3.75);
}

TEST(DateTime, TimeRoundingUpToMidnightMovesToTheNextDay)
{
    // Less than half a millisecond, so a time this close to midnight rounds up to 24:00. For the
    // first value that would be 24:00 on day 0, which has to be carried into day 1, 31 December.
    const double almostOneMs = 0.4 / MSecsPerDay;
    Word y, mo, d, h, mi, s, ms;
    DecodeDateTime(1.0 - almostOneMs, y, mo, d, h, mi, s, ms);
    EXPECT_EQ((std::array<Word, 5>{y, mo, d, h, ms}), (std::array<Word, 5>{1899, 12, 31, 0, 0}));
    // Negative days count backwards, so the next day is the earlier one.
    DecodeDateTime(-2.0 + almostOneMs, y, mo, d, h, mi, s, ms);
    EXPECT_EQ((std::array<Word, 4>{y, mo, d, h}), (std::array<Word, 4>{1899, 12, 28, 0}));
    // At the end of the range there is no next day: the last millisecond stays.
    DecodeDateTime(2958466.0 - almostOneMs, y, mo, d, h, mi, s, ms);
    EXPECT_EQ((std::array<Word, 6>{y, mo, d, h, mi, ms}), (std::array<Word, 6>{9999, 12, 31, 23, 59, 999}));
}

TEST(DateTime, ValuesOutsideTheRangeDecodeAsZero)
{
    // The first two values lie one day outside each end of the range. The huge ones do not fit an
    // integer type, so the range has to be checked before any conversion to a day number.
    for (TDateTime value : {-693594.0, 2958466.0, 1e300, -1e300}) {
        // Starting at 1 shows that the zeros are really written by the call.
        Word y = 1, m = 1, d = 1;
        DecodeDate(value, y, m, d);
        EXPECT_EQ(y + m + d, 0) << value;
        EXPECT_EQ(DayOfWeek(value), 0);
    }
}

TEST(DateTime, IncMonthCutsTheDayToTheTargetMonth)
{
    struct Case { Word Y, M, D; int Months; Word EY, EM, ED; };
    const Case cases[] = {{2000, 1, 31, 1, 2000, 2, 29},  {2001, 1, 31, 1, 2001, 2, 28},
                          {2000, 3, 31, -1, 2000, 2, 29}, {2000, 5, 15, 12, 2001, 5, 15},
                          {2000, 5, 15, -13, 1999, 4, 15}, {2000, 12, 31, 1, 2001, 1, 31},
                          {2000, 1, 1, -1, 1999, 12, 1},  {1, 1, 1, 0, 1, 1, 1}};
    for (const Case& c : cases) {
        // The 6:30 has to come through the month step unchanged, which the decoded hour and minute
        // confirm.
        TDateTime result = IncMonth(EncodeDateTime(c.Y, c.M, c.D, 6, 30, 0, 0), c.Months);
        Word y, m, d, h, mi, s, ms;
        DecodeDateTime(result, y, m, d, h, mi, s, ms);
        EXPECT_EQ((std::array<Word, 5>{y, m, d, h, mi}), (std::array<Word, 5>{c.EY, c.EM, c.ED, 6, 30}))
            << c.Y << "-" << c.M << "-" << c.D << " + " << c.Months;
    }
    // Before 1899-12-30 the time of day is kept as well.
    EXPECT_DOUBLE_EQ(IncMonth(EncodeDateTime(1899, 11, 15, 6, 0, 0, 0), 1), EncodeDateTime(1899, 12, 15, 6, 0, 0, 0));
    // Stepping past either end of the range, into year 10000 or year 0, raises an error.
    EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1), 1), EConvertError);
    EXPECT_THROW(IncMonth(EncodeDate(1, 1, 31), -1), EConvertError);
}

TEST(DateTime, SystemTimeRoundTrip)
{
    SYSTEMTIME st{};
    DateTimeToSystemTime(EncodeDateTime(2026, 12, 12, 13, 45, 30, 250), st);
    EXPECT_EQ(st.wYear, 2026);
    EXPECT_EQ(st.wMonth, 12);
    EXPECT_EQ(st.wDay, 12);
    EXPECT_EQ(st.wDayOfWeek, 6);  // Saturday, counted from Sunday = 0
    EXPECT_EQ(st.wHour, 13);
    EXPECT_EQ(st.wMinute, 45);
    EXPECT_EQ(st.wSecond, 30);
    EXPECT_EQ(st.wMilliseconds, 250);
    EXPECT_DOUBLE_EQ(SystemTimeToDateTime(st), EncodeDateTime(2026, 12, 12, 13, 45, 30, 250));
    // Turns the date into 31 November, which does not exist; each field alone would be within its
    // limits.
    st.wDay = 31;
    st.wMonth = 11;
    TDateTime value = 0;
    EXPECT_FALSE(TrySystemTimeToDateTime(st, value));
    EXPECT_THROW(SystemTimeToDateTime(st), EConvertError);
}

TEST(DateTime, NowComesFromTheInstalledSource)
{
    const TDateTime fixed = EncodeDateTime(2026, 3, 8, 9, 15, 0, 0);
    SetNowSource([fixed] { return fixed; });
    EXPECT_EQ(Now(), fixed);
    EXPECT_EQ(Date(), EncodeDate(2026, 3, 8));
    // Compared with a tolerance because taking the day number, about 46089, off the value leaves
    // rounding error in the fraction.
    EXPECT_NEAR(Time(), EncodeTime(9, 15, 0, 0), 0.1 / MSecsPerDay);
    EXPECT_EQ(CurrentYear(), 2026);
    SYSTEMTIME st{};
    // The system-style call draws on the same replaced source as Now.
    GetLocalTime(st);
    EXPECT_EQ(st.wHour, 9);
    EXPECT_EQ(st.wDayOfWeek, 0);  // a Sunday
    // Has to come before the last two checks, and it also keeps the fixed time from reaching other
    // tests in the process.
    SetNowSource(nullptr);
    // The real clock is back: a date of this century, not the fixed one.
    EXPECT_NE(Now(), fixed);
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}
