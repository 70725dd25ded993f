/*
 * Checks the date helpers against answers worked out separately with std::chrono, and against
 * fixed dates where a rule needs a concrete case. ForEveryDay walks whole years and hands its
 * check the same day as a sys_days and as year, month and day, and ToDateTime turns that day into
 * the number the helpers take. The week tests rebuild the numbering rules from the start of the
 * week. The SmartWords fixture freezes the current moment so that relative words have fixed
 * results.
 */
#include "controls/editors/date_routines.h"

#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

using namespace std::chrono;

constexpr int kUnixEpochDay = 25569;  // 1970-01-01 as a TDateTime

// Days before 1970 need no special case because their count since the epoch is negative:
// 1900-01-01 is -25567 + 25569 = 2, and 2000-01-01 is 10957 + 25569 = 36526.
TDateTime ToDateTime(sys_days day)
{
    return day.time_since_epoch().count() + kUnixEpochDay;
}

// Years that start on every weekday, leap and common, around a century and a four-century mark.
constexpr int kYears[] = {1900, 1999, 2000, 2004, 2009, 2010, 2015, 2020, 2021, 2026, 2100};

template <typename Check>
void ForEveryDay(Check check)
{
    for (int y : kYears) {
        // Both ends are included, so 31 December, where a week number can wrap to 1, is checked
        // too.
        for (sys_days d = sys_days{year{y} / 1 / 1}; d <= sys_days{year{y} / 12 / 31}; d += days{1})
            check(d, year_month_day{d});
    }
}

TEST(DateRoutines, CalendarAnswersAgreeWithTheStandardCalendar)
{
    ForEveryDay([](sys_days d, year_month_day ymd) {
        // The added 0.75 is 18:00, so the helpers have to ignore the time of day. GetStartOfYear
        // is compared with a whole number and fails if the fraction survives.
        const TDateTime date = ToDateTime(d) + 0.75;
        const Word y = static_cast<Word>(int(ymd.year()));
        const Word m = static_cast<Word>(unsigned(ymd.month()));
        ASSERT_EQ(GetDateElement(deYear, date), y);
        ASSERT_EQ(GetDateElement(deMonth, date), m);
        ASSERT_EQ(GetDateElement(deDay, date), unsigned(ymd.day()));
        const unsigned lastDay = unsigned(year_month_day_last{ymd.year(), month_day_last{ymd.month()}}.day());
        ASSERT_EQ(DaysPerMonth(y, m), lastDay);
        ASSERT_EQ(MonthDayCount(y, m), lastDay);
        ASSERT_EQ(IsLeapYearNumber(y), ymd.year().is_leap());
        ASSERT_EQ(GetStartOfYear(date), ToDateTime(sys_days{ymd.year() / 1 / 1}));
        // Subtracting chrono weekdays wraps into 0 to 6, with weekday 0 as Sunday: for start 1
        // (Monday) a Wednesday gives 2 and a Sunday gives 6, not -1.
        for (int start = 0; start < 7; ++start)
            ASSERT_EQ(GetDayOfWeekIndex(date, start), int((weekday{d} - weekday{unsigned(start)}).count()));
    });
}

// The ISO week, except that days before the year's first week count as its week 1.
int IsoWeekOrOne(sys_days d, year_month_day ymd)
{
    // The Thursday of a Monday-based week decides which year owns the week. Friday 2010-01-01 has
    // its Thursday on 2009-12-31, so the result is 1 where ISO says 53. Monday 1900-12-31 has its
    // Thursday in 1901 and gives 1 as well.
    const sys_days isoThursday = d - (weekday{d} - Monday) + days{3};
    const year isoYear = year_month_day{isoThursday}.year();
    if (isoYear != ymd.year())
        return 1;
    // For 2010-01-11 the Thursday is 14 January, 13 days after the 1st, and 13 / 7 + 1 = 2.
    return int((isoThursday - sys_days{isoYear / 1 / 1}).count() / 7 + 1);
}

TEST(DateRoutines, WeekNumbersUnderAllThreeRules)
{
    ForEveryDay([](sys_days d, year_month_day ymd) {
        const TDateTime date = ToDateTime(d);
        const sys_days jan1 = sys_days{ymd.year() / 1 / 1};
        for (unsigned start = 0; start < 7; ++start) {
            const weekday first{start};
            auto weekStart = [&](sys_days day) { return day - (weekday{day} - first); };

            // The week of 1 January; a December week that runs into January is week 1 already.
            int jan1Week = int((weekStart(d) - weekStart(jan1)).count() / 7 + 1);
            // With Monday as first day, 2010-12-31 lies in the week from 27 December to 2 January
            // 2011, so it becomes week 1 instead of 53.
            if (year_month_day{weekStart(d) + days{6}}.year() > ymd.year())
                jan1Week = 1;
            ASSERT_EQ(GetWeekNumber(start, fwyJan1, date), jan1Week) << start;

            // The first week all of whose days are in the year.
            const sys_days firstFull = jan1 + (first - weekday{jan1});
            // In 2010 the first Monday is 4 January, so 1 to 3 January still count as week 1 and
            // 11 January is 7 / 7 + 1 = 2. Nothing wraps to 1 at the end of the year under this
            // rule.
            const int fullWeek = d < firstFull ? 1 : int((d - firstFull).count() / 7 + 1);
            ASSERT_EQ(GetWeekNumber(start, fwyFirstFullWeek, date), fullWeek) << start;
        }
        // Weeks that start on Monday and need four days: ISO weeks.
        ASSERT_EQ(GetWeekNumber(1, fwyFirstFourDays, date), IsoWeekOrOne(d, ymd));
    });
}

TEST(DateRoutines, SystemRuleTakesTheLocaleFirstWeek)
{
    TFormatSettings settings = FormatSettings();
    settings.FirstWeekOfYear = 1;  // the first full week
    // The scope object has a name so that it lives until the end of the test and covers the
    // fwySystem calls below.
    FormatSettingsScope scope(settings);
    const TDateTime friday = EncodeDate(2010, 1, 1);
    EXPECT_EQ(GetWeekNumber(1, fwySystem, friday), 1);
    EXPECT_EQ(GetWeekNumber(1, fwySystem, EncodeDate(2010, 1, 11)), 2);
    EXPECT_EQ(GetWeekNumber(1, fwyFirstFourDays, EncodeDate(2010, 1, 11)), 2);
    // 11 January 2010 tells the rules apart: counting from the week of 1 January gives 3, so an
    // fwySystem result of 2 cannot come from fwyJan1.
    EXPECT_EQ(GetWeekNumber(1, fwyJan1, EncodeDate(2010, 1, 11)), 3);
}

TEST(DateRoutines, MonthStepping)
{
    struct Case
    {
        Word Year, Month;
        int Delta;
        Word WantYear, WantMonth;
        // The return value is the number of whole years in Delta, cut toward zero, and not the
        // difference of the year numbers: -1 from January 2010 lands in 2009 but returns 0, and
        // -14 returns -1.
        int WantYears;
    };
    const Case cases[] = {
        {2010, 1, -1, 2009, 12, 0}, {2010, 12, 1, 2011, 1, 0}, {2010, 6, 30, 2012, 12, 2},
        {2010, 6, -30, 2007, 12, -2}, {2010, 3, -14, 2009, 1, -1}, {2010, 3, 0, 2010, 3, 0},
    };
    for (const Case& c : cases) {
        // ChangeYearMonth writes its result into both arguments, so it gets copies and the table
        // stays constant.
        Word y = c.Year, m = c.Month;
        EXPECT_EQ(ChangeYearMonth(y, m, c.Delta), c.WantYears);
        EXPECT_EQ(y, c.WantYear);
        EXPECT_EQ(m, c.WantMonth);
    }
    Word y = 2010, m = 1;
    DecYearMonth(y, m);
    EXPECT_EQ(y * 100 + m, 200912);
    IncYearMonth(y, m);
    IncYearMonth(y, m);
    EXPECT_EQ(y * 100 + m, 201002);
    // CheckDay pulls a day into the range from 1 to the month's last day, which depends on the
    // leap year.
    EXPECT_EQ(CheckDay(2012, 2, 31), 29);
    EXPECT_EQ(CheckDay(2011, 2, 31), 28);
    EXPECT_EQ(CheckDay(2011, 2, -3), 1);
}

TEST(DateRoutines, PartsOfADateAndTheNullDate)
{
    const TDateTime value = EncodeDate(2020, 5, 17) + EncodeTime(13, 30, 0, 0);
    EXPECT_EQ(DatePartOf(value), EncodeDate(2020, 5, 17));
    // The tolerance of 1e-9 day is below a tenth of a millisecond and allows for rounding next to
    // the large whole part.
    EXPECT_NEAR(TimePartOf(value), 13.5 / 24, 1e-9);
    EXPECT_EQ(GetTimeHour(value), 13);
    EXPECT_TRUE(IsPM(value));
    EXPECT_FALSE(IsPM(DatePartOf(value) + EncodeTime(11, 59, 0, 0)));
    EXPECT_EQ(GetMinDate(), EncodeDate(100, 1, 1));
    EXPECT_TRUE(VarIsNullDate(VarFromDateTime(NullDate)));
    EXPECT_TRUE(VarIsNullDate(Variant(-700000)));
    // The type matters as well as the value: the number -700000 is a null date, but the same
    // digits in a string are not. Zero is an ordinary date, 1899-12-30.
    EXPECT_FALSE(VarIsNullDate(Variant("-700000")));
    EXPECT_FALSE(VarIsNullDate(VarFromDateTime(0)));
}

class SmartWords : public testing::Test
{
protected:
    // Wednesday 12 February 2020 (a leap year), 10:00.
    const TDateTime Now = EncodeDate(2020, 2, 12) + EncodeTime(10, 0, 0, 0);
    const TDateTime Today = EncodeDate(2020, 2, 12);

    TDateTime Parse(std::string_view text, int startOfWeek = 1)
    {
        // A failed parse is reported with its text but does not stop the test, and the returned
        // date is then whatever SmartWordToDate left here.
        TDateTime date = NullDate;
        EXPECT_TRUE(SmartWordToDate(text, Now, startOfWeek, date)) << text;
        return date;
    }
};

TEST_F(SmartWords, WordsGiveTheirDays)
{
    EXPECT_EQ(Parse("today"), Today);
    EXPECT_EQ(Parse("  YESTERDAY "), Today - 1);
    EXPECT_EQ(Parse("Tomorrow"), Today + 1);
    EXPECT_EQ(Parse("wednesday"), Today);       // today's weekday is today
    EXPECT_EQ(Parse("tuesday"), Today + 6);     // the next one, never a past one
    EXPECT_EQ(Parse("Sunday"), Today + 4);
    EXPECT_EQ(Parse("first"), Today - 2);       // Monday of this week
    EXPECT_EQ(Parse("seventh"), Today + 4);
    EXPECT_EQ(Parse("first", 0), Today - 3);    // weeks starting on Sunday
    EXPECT_EQ(Parse("bom"), EncodeDate(2020, 2, 1));
    EXPECT_EQ(Parse("eom"), EncodeDate(2020, 2, 29));
    // "now" keeps the time of day, while the words above give whole days.
    EXPECT_EQ(Parse("now"), Now);
}

TEST_F(SmartWords, OffsetsInDays)
{
    EXPECT_EQ(Parse("today+3"), Today + 3);
    EXPECT_EQ(Parse("today + 3"), Today + 3);
    // The offset counts days, not months: 29 February minus 30 days is 30 January. Blanks around
    // the sign are optional.
    EXPECT_EQ(Parse("eom -30"), EncodeDate(2020, 1, 30));
    EXPECT_EQ(Parse("today+x"), Today);   // no number: no offset
    EXPECT_EQ(Parse("today+"), Today);
    EXPECT_EQ(Parse("today 5"), Today);   // no sign: ignored
    // The first sign is the operator and the second belongs to the number. Negating -2147483648
    // does not fit in 32 bits, so the expected offset is written as a floating-point value.
    EXPECT_EQ(Parse("today--2147483648"), Today + 2147483648.0);  // the smallest Integer negated
    EXPECT_EQ(Parse("today+-2147483648"), Today - 2147483648.0);
    TDateTime date = 0;
    EXPECT_FALSE(SmartWordToDate("12.02.2020", Now, 1, date));
    EXPECT_FALSE(SmartWordToDate("", Now, 1, date));
    // A beginning of a word is not a match, and letter case does not matter.
    EXPECT_EQ(FindSmartDateWord("tod"), -1);
    EXPECT_EQ(FindSmartDateWord("SATURDAY"), sdwSaturday);
}

TEST(DateRoutines, RegularExpressionMaskAcceptsTheWords)
{
    AnsiString mask = "\\d\\d";
    AddSmartWordsToRegExprMask(mask, false);
    // The old mask becomes one alternative and the quoted words the other. The nested optional
    // digits allow an offset of one to four digits, so +7 and -9999 fit.
    EXPECT_EQ(mask, "(\\d\\d)|('today'|'yesterday'|'tomorrow'|'Sunday'|'Monday'|'Tuesday'|'Wednesday'|"
                    "'Thursday'|'Friday'|'Saturday'|'first'|'second'|'third'|'fourth'|'fifth'|'sixth'|"
                    "'seventh'|'bom'|'eom')((\\+|-)\\d(\\d(\\d\\d?)?)?)?");
    AnsiString withNow;
    AddSmartWordsToRegExprMask(withNow, true);
    EXPECT_NE(withNow.find("|'eom'|'now')"), AnsiString::npos);
}

}  // namespace
