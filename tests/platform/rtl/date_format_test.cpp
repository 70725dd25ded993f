/*
 * Checks how date and time values turn into text and back under explicit settings. One group of
 * tests formats a single fixed moment with many patterns; another parses text in the field order
 * and with the separators that the settings give. A last test joins both directions. The fixture
 * replaces the process-wide clock, because parsing fills in missing year parts from the current
 * date.
 */
#include "platform/rtl/date_format.h"

#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Written out in full as a contrast to the Russian settings: month before day, a slash between
// date parts, and a 12-hour clock with markers. Code that ignored the settings passed to it would
// fail under one of the two sets.
TFormatSettings UsSettings()
{
    TFormatSettings s;
    s.DecimalSeparator = '.';
    s.ThousandSeparator = ',';
    s.DateSeparator = '/';
    s.TimeSeparator = ':';
    s.ShortDateFormat = "M/d/yyyy";
    s.LongDateFormat = "dddd, MMMM dd, yyyy";
    s.ShortTimeFormat = "h:mm tt";
    s.LongTimeFormat = "h:mm:ss tt";
    s.TimeAMString = "AM";
    s.TimePMString = "PM";
    s.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    s.LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                        "July",    "August",   "September", "October", "November", "December"};
    s.ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    s.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return s;
}

// Parsing without a full year reads the current year, so the tests fix "now".
class DateTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // June differs from the March dates in the tests, so a result that took the month from the
        // clock would not match by chance.
        SetNowSource([] { return EncodeDateTime(2026, 6, 1, 10, 0, 0, 0); });
    }
    // The clock source is shared by the whole process, so it is reset here; otherwise later tests
    // would go on seeing the fixed date.
    void TearDown() override { SetNowSource(nullptr); }

    const TFormatSettings FRussian = TFormatSettings::Russian();
    const TFormatSettings FUs = UsSettings();
    // Sunday 8 March 2026, 14:05:09.007
    const TDateTime FAfternoon = EncodeDateTime(2026, 3, 8, 14, 5, 9, 7);
};

}  // namespace

TEST_F(DateTextTest, FormatsEachSpecifierWithRussianSettings)
{
    // The sample moment has a one-digit day, month, minute and second, so a short and a padded
    // specifier give different text: d gives 8, dd gives 08. Its hour, 14, likewise separates the
    // 24-hour clock from the 12-hour one. The empty format acts like "c", an unclosed quote runs
    // to the end of the pattern, and the era specifier gg yields nothing.
    struct Case { AnsiString Format; AnsiString Expected; };
    const Case cases[] = {
        {"dd.mm.yyyy", "08.03.2026"},
        {"d/m/yy", "8.3.26"},                       // '/' is the date separator
        {"hh:nn:ss.zzz", "14:05:09.007"},
        {"h:mm", "14:05"},                          // m right after h is minutes
        {"hh:mm:ss", "14:05:09"},
        {"yyyy-mm", "2026-03"},                     // after a year it is the month again
        {"ddd dddd", "Вс воскресенье"_cp},
        {"mmm mmmm", "мар Март"_cp},
        {"c", "08.03.2026 14:05:09"},
        {"", "08.03.2026 14:05:09"},
        {"ddddd", "08.03.2026"},
        {"dddddd", "8 Март 2026 г."_cp},
        {"t|tt", "14:05|14:05:09"},
        {"z n s", "7 5 9"},
        {"'dd' \"mm\" d", "dd mm 8"},
        {"'unclosed d", "unclosed d"},
        {"gg yyyy", " 2026"},
        {"h am/pm", "2 pm"},
        {"h AM/PM", "2 PM"},
        {"hh A/P", "02 P"},
        {"Дата: d"_cp, "Дата: 8"_cp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(c.Format, FAfternoon, FRussian), c.Expected) << "format " << c.Format;
}

TEST_F(DateTextTest, TwelveHourClockOnlyWhenAMarkerFollows)
{
    // Half past midnight is the telling case: hour 0 has to be written as 12 when a marker
    // follows, and as 0 when none does.
    const TDateTime justAfterMidnight = EncodeDateTime(2026, 3, 8, 0, 30, 0, 0);
    EXPECT_EQ(FormatDateTime("h:nn am/pm", justAfterMidnight, FRussian), "12:30 am");
    EXPECT_EQ(FormatDateTime("h:nn", justAfterMidnight, FRussian), "0:30");
    // The marker belongs to the hour before it only; a second hour stops the search.
    EXPECT_EQ(FormatDateTime("h h am/pm", FAfternoon, FRussian), "14 2 pm");
    // A marker inside quotes does not count.
    EXPECT_EQ(FormatDateTime("h 'am/pm'", FAfternoon, FRussian), "14 am/pm");
    // ampm takes the settings' strings, empty on the Russian 24-hour clock.
    EXPECT_EQ(FormatDateTime("h ampm", FAfternoon, FUs), "2 PM");
    EXPECT_EQ(FormatDateTime("h ampm", FAfternoon, FRussian), "2 ");
}

TEST_F(DateTextTest, UsSettingsUseTheirPatternsAndMarkers)
{
    EXPECT_EQ(DateTimeToStr(FAfternoon, FUs), "3/8/2026 2:05:09 PM");
    EXPECT_EQ(DateToStr(FAfternoon, FUs), "3/8/2026");
    EXPECT_EQ(TimeToStr(EncodeTime(9, 5, 9, 0), FUs), "9:05:09 AM");
    EXPECT_EQ(FormatDateTime("dddddd", FAfternoon, FUs), "Sunday, March 08, 2026");
    EXPECT_EQ(FormatDateTime("t", FAfternoon, FUs), "2:05 PM");
}

TEST_F(DateTextTest, DateTimeToStrLeavesOutMidnight)
{
    // A value without a fraction is printed as a date alone, with no 0:00:00 after it.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 3, 8), FRussian), "08.03.2026");
    EXPECT_EQ(DateToStr(FAfternoon, FRussian), "08.03.2026");
    EXPECT_EQ(TimeToStr(FAfternoon, FRussian), "14:05:09");
    // Before 1899-12-30 the time of day still reads as a positive time.
    EXPECT_EQ(DateTimeToStr(-1.25, FRussian), "29.12.1899 6:00:00");
}

TEST_F(DateTextTest, ProcessWideSettingsAreTheDefault)
{
    // From here on, calls without a settings argument use the US set. The last check shows that
    // parsing follows it too: 3/8 is read as 8 March, not 3 August.
    FormatSettingsScope scope(FUs);
    EXPECT_EQ(DateTimeToStr(FAfternoon), "3/8/2026 2:05:09 PM");
    AnsiString text;
    DateTimeToString(text, "mmmm d", FAfternoon);
    EXPECT_EQ(text, "March 8");
    EXPECT_EQ(StrToDate("3/8/2026"), EncodeDate(2026, 3, 8));
}

TEST_F(DateTextTest, ParsesDatesInTheSettingsOrder)
{
    struct Case { const char* Text; Word Y, M, D; };
    // Year handling, with the clock fixed in 2026: a missing year becomes 2026, and two digits are
    // placed in a window around the current year, so 75 gives 2075 but 77 gives 1977. Four digits
    // are taken literally, so 0026 means the year 26. Blanks around the parts and one trailing
    // separator are accepted.
    const Case cases[] = {
        {"08.03.2026", 2026, 3, 8},  {" 8 . 3 . 2026 ", 2026, 3, 8}, {"8.3.2026.", 2026, 3, 8},
        {"8.3", 2026, 3, 8},         {"8.3.26", 2026, 3, 8},         {"8.3.77", 1977, 3, 8},
        {"8.3.75", 2075, 3, 8},      {"8.3.0026", 26, 3, 8},         {"29.02.2024", 2024, 2, 29},
    };
    for (const Case& c : cases) {
        TDateTime value = 0;
        ASSERT_TRUE(TryStrToDate(c.Text, value, FRussian)) << c.Text;
        EXPECT_EQ(value, EncodeDate(c.Y, c.M, c.D)) << c.Text;
    }
    EXPECT_EQ(StrToDate("3/8", FUs), EncodeDate(2026, 3, 8));
    EXPECT_EQ(StrToDate("12/31/1999", FUs), EncodeDate(1999, 12, 31));
    TFormatSettings iso = FRussian;
    // With the year first in the pattern, the first number is the year, and a two-digit one is
    // still expanded: 26 becomes 2026.
    iso.ShortDateFormat = "yyyy-MM-dd";
    iso.DateSeparator = '-';
    EXPECT_EQ(StrToDate("2026-03-08", iso), EncodeDate(2026, 3, 8));
    EXPECT_EQ(StrToDate("26-03-08", iso), EncodeDate(2026, 3, 8));
}

TEST_F(DateTextTest, RejectsBadDatesWithTheirText)
{
    for (const char* text : {"31.02.2026", "", "abc", "08.03.2026x", "08-03-2026", "1.2.3.4", "12345.1.2026",
                             "8.", "29.02.2025"}) {
        // An arbitrary start value; finding it unchanged proves that a failed parse does not write
        // to its output.
        TDateTime value = 42;
        EXPECT_FALSE(TryStrToDate(text, value, FRussian)) << text;
        EXPECT_EQ(value, 42) << text;
    }
    // Caught by hand instead of with EXPECT_THROW, because the message must quote the rejected
    // text.
    try {
        StrToDate("31.02.2026", FRussian);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "«31.02.2026» не является датой"_cp);
    }
}

TEST_F(DateTextTest, ParsesTimes)
{
    struct Case { const char* Text; Word H, M, S, Ms; };
    // Minutes and seconds may be left out, and milliseconds follow the decimal separator of the
    // settings, a comma here. The marker may stand before or after the time; 12 am becomes hour 0
    // while 12 PM stays 12.
    const Case cases[] = {
        {"14:05", 14, 5, 0, 0},     {"14:05:09", 14, 5, 9, 0}, {"14:05:09,007", 14, 5, 9, 7},
        {"9", 9, 0, 0, 0},          {"2:05 PM", 14, 5, 0, 0},  {"12:00 am", 0, 0, 0, 0},
        {"12:00 PM", 12, 0, 0, 0},  {"PM 2:05", 14, 5, 0, 0},  {" 7 : 30 ", 7, 30, 0, 0},
    };
    for (const Case& c : cases) {
        TDateTime value = 0;
        ASSERT_TRUE(TryStrToTime(c.Text, value, FRussian)) << c.Text;
        EXPECT_DOUBLE_EQ(value, EncodeTime(c.H, c.M, c.S, c.Ms)) << c.Text;
    }
    // With a marker the hour has to lie between 1 and 12, so both 13:00 PM and 0:00 AM are
    // refused, although 13:00 alone would be a valid time.
    for (const char* text : {"25:00", "13:00 PM", "0:00 AM", "14:", "14:05:09:01", "", "14:60", "noon"}) {
        TDateTime value = 0;
        EXPECT_FALSE(TryStrToTime(text, value, FRussian)) << text;
    }
    // The settings' own markers, matched without regard to case.
    TFormatSettings marked = FRussian;
    marked.TimeAMString = "ДП"_cp;
    marked.TimePMString = "ПП"_cp;
    EXPECT_DOUBLE_EQ(StrToTime("2:05 пп"_cp, marked), EncodeTime(14, 5, 0, 0));
    EXPECT_EQ(FormatDateTime("h:nn ampm", EncodeTime(14, 5, 0, 0), marked), "2:05 ПП"_cp);
    try {
        StrToTime("25:00", FRussian);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "«25:00» не является временем"_cp);
    }
}

TEST_F(DateTextTest, ParsesDateAndTimeTogether)
{
    EXPECT_DOUBLE_EQ(StrToDateTime("08.03.2026 14:05:09", FRussian), EncodeDateTime(2026, 3, 8, 14, 5, 9, 0));
    EXPECT_EQ(StrToDateTime("08.03.2026", FRussian), EncodeDate(2026, 3, 8));
    // A time alone lands on day 0, so the result is just the fraction of a day.
    EXPECT_DOUBLE_EQ(StrToDateTime("14:05", FRussian), EncodeTime(14, 5, 0, 0));
    // Day -1 with a quarter of a day: below zero the time is subtracted, which gives -1.25 and not
    // -0.75.
    EXPECT_DOUBLE_EQ(StrToDateTime("29.12.1899 6:00", FRussian), -1.25);
    EXPECT_DOUBLE_EQ(StrToDateTime("3/8/2026 2:05:09 PM", FUs), EncodeDateTime(2026, 3, 8, 14, 5, 9, 0));
    // The whole text must be consumed and both halves must be valid; a good date does not rescue a
    // bad time.
    for (const char* text : {"08.03.2026 25:00", "x", "08.03.2026 14:05 x", "1.1.10000", "1.1.2026 100000"}) {
        TDateTime value = 0;
        EXPECT_FALSE(TryStrToDateTime(text, value, FRussian)) << text;
    }
    try {
        StrToDateTime("x", FRussian);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "«x» не является датой и временем"_cp);
    }
}

TEST_F(DateTextTest, TextRoundTripsToTheSecond)
{
    // Chosen for the edges: the first and last years of the range, a value below zero, a leap day,
    // and dates at midnight whose text has no time part. Year 1 survives only if it is written
    // with four digits, since a two-digit 01 would be read as 2001.
    const TDateTime values[] = {EncodeDateTime(2026, 3, 8, 14, 5, 9, 0), EncodeDateTime(1999, 12, 31, 23, 59, 59, 0),
                                EncodeDateTime(1, 1, 1, 0, 0, 1, 0), EncodeDate(9999, 12, 31),
                                EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), EncodeDateTime(2000, 2, 29, 0, 0, 0, 0)};
    for (const TFormatSettings* settings : {&FRussian, &FUs}) {
        for (TDateTime value : values) {
            AnsiString text = DateTimeToStr(value, *settings);
            // The tolerance is half a millisecond, expressed in days. It absorbs floating-point
            // error but would expose a second lost on the way.
            EXPECT_NEAR(StrToDateTime(text, *settings), value, 0.5 / MSecsPerDay) << text;
        }
    }
}
