/*
 * Checks GetLocaleInfo, GetDateFormat and GetTimeFormat against exact texts, returned lengths and
 * error codes. The text helpers turn a failed call into "<failed N>", with N taken from
 * GetLastError, so one table can compare results and failures as plain strings. Tests that depend
 * on particular settings install them through FormatSettingsScope before the first call. The
 * buffer test and the test without a date install none, so they count on the settings already in
 * force giving "dd.MM.yyyy".
 */
#include "platform/rtl/locale_info.h"

#include "platform/rtl/format_settings.h"
#include "platform/rtl/sync.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

AnsiString LocaleText(LCTYPE type)
{
    char buffer[100];
    int written = GetLocaleInfo(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer);
    if (written == 0)
        return "<failed " + std::to_string(GetLastError()) + ">";
    // The returned length counts the closing zero, so "dd.MM.yyyy" must answer 11 for 10
    // characters.
    EXPECT_EQ(written, static_cast<int>(std::strlen(buffer)) + 1) << "type " << type;
    return buffer;
}

// Starts from the Russian settings and replaces only what the tests look at, so any field not
// assigned here keeps its Russian value. FirstDayOfWeek counts from Monday as 0, which makes 6
// Sunday.
TFormatSettings UsLocaleSettings()
{
    TFormatSettings s = TFormatSettings::Russian();
    s.DecimalSeparator = '.';
    s.DateSeparator = '/';
    s.ShortDateFormat = "M/d/yyyy";
    s.LongTimeFormat = "h:mm:ss tt";
    s.TimeAMString = "AM";
    s.TimePMString = "PM";
    s.FirstDayOfWeek = 6;
    return s;
}

// The single-digit month, day, minute and second show whether a picture pads with zeros, and hour
// 14 tells 12-hour from 24-hour output. wDayOfWeek stays 0, which is Sunday in SYSTEMTIME and so
// agrees with the date.
SYSTEMTIME Afternoon()
{
    // Sunday 8 March 2026, 14:05:09
    SYSTEMTIME st{};
    st.wYear = 2026;
    st.wMonth = 3;
    st.wDay = 8;
    st.wHour = 14;
    st.wMinute = 5;
    st.wSecond = 9;
    return st;
}

// The date is a pointer because null is a case of its own: GetDateFormat then takes the current
// day.
AnsiString DateText(DWORD flags, const char* format, const SYSTEMTIME* date)
{
    char buffer[100];
    int written = GetDateFormat(LOCALE_USER_DEFAULT, flags, date, format, buffer, sizeof buffer);
    return written == 0 ? "<failed " + std::to_string(GetLastError()) + ">" : AnsiString(buffer);
}

AnsiString TimeText(DWORD flags, const char* format, const SYSTEMTIME& time)
{
    char buffer[100];
    int written = GetTimeFormat(LOCALE_USER_DEFAULT, flags, &time, format, buffer, sizeof buffer);
    return written == 0 ? "<failed " + std::to_string(GetLastError()) + ">" : AnsiString(buffer);
}

}  // namespace

TEST(LocaleInfo, FollowsWindowsBufferRules)
{
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0), 11);  // "dd.MM.yyyy" + 0
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 11), 11);
    EXPECT_STREQ(buffer, "dd.MM.yyyy");

    // The earlier success left "dd.MM.yyyy" in the buffer; refilling it lets the check of
    // buffer[0] prove that the failed call wrote nothing.
    std::memset(buffer, '#', sizeof buffer);
    SetLastError(0);
    // Ten bytes hold the characters but not the closing zero, so the call must fail rather than
    // cut the text.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, buffer, 10), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(buffer[0], '#');  // nothing written

    struct Case { LCTYPE Type; char* Buffer; int Size; DWORD Error; };
    // In order: a negative size, a null buffer with a nonzero size, an unknown type, and a text
    // item asked for as a number. The first two are parameter errors, the others flag errors.
    const Case failures[] = {
        {LOCALE_SSHORTDATE, buffer, -1, ERROR_INVALID_PARAMETER},
        {LOCALE_SSHORTDATE, nullptr, 5, ERROR_INVALID_PARAMETER},
        {0x9999, buffer, 16, ERROR_INVALID_FLAGS},
        {LOCALE_SDATE | LOCALE_RETURN_NUMBER, buffer, 16, ERROR_INVALID_FLAGS},
    };
    for (const Case& c : failures) {
        SetLastError(0);
        EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, c.Type, c.Buffer, c.Size), 0) << "type " << c.Type;
        EXPECT_EQ(GetLastError(), c.Error) << "type " << c.Type;
    }
}

TEST(LocaleInfo, AnswersFromTheRussianSettings)
{
    FormatSettingsScope scope(TFormatSettings::Russian());
    struct Case { LCTYPE Type; AnsiString Expected; };
    // Numeric items also come back as text here. Several must agree with the pictures:
    // LOCALE_ITLZERO is "0" because "H:mm:ss" has a single H, and LOCALE_IDAYLZERO is "1" because
    // "dd.MM.yyyy" has two d's. Day names count from Monday, so day 7 is Sunday.
    const Case cases[] = {
        {LOCALE_IFIRSTDAYOFWEEK, "0"},         {LOCALE_IFIRSTWEEKOFYEAR, "2"},
        {LOCALE_SDATE, "."},                   {LOCALE_STIME, ":"},
        {LOCALE_SDECIMAL, ","},                {LOCALE_STHOUSAND, " "},
        {LOCALE_S1159, ""},                    {LOCALE_S2359, ""},
        {LOCALE_SCURRENCY, "р."_cp},           {LOCALE_ICURRDIGITS, "2"},
        {LOCALE_IDATE, "1"},                   {LOCALE_ITIME, "1"},
        {LOCALE_ICENTURY, "1"},                {LOCALE_IDAYLZERO, "1"},
        {LOCALE_ITLZERO, "0"},                 {LOCALE_STIMEFORMAT, "H:mm:ss"},
        {LOCALE_SLONGDATE, "d MMMM yyyy 'г.'"_cp},
        {LOCALE_SMONTHNAME1, "Январь"_cp},     {LOCALE_SABBREVMONTHNAME12, "дек"_cp},
        {LOCALE_SDAYNAME1, "понедельник"_cp},  {LOCALE_SDAYNAME7, "воскресенье"_cp},
        {LOCALE_SABBREVDAYNAME1, "Пн"_cp},     {LOCALE_ILANGUAGE, "0419"},
        {LOCALE_SSHORTDATE | LOCALE_NOUSEROVERRIDE, "dd.MM.yyyy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocaleText(c.Type), c.Expected) << "type 0x" << std::hex << c.Type;
}

TEST(LocaleInfo, FollowsInjectedSettings)
{
    FormatSettingsScope scope(UsLocaleSettings());
    // UsLocaleSettings assigns no order or clock field, only pictures: "M/d/yyyy" puts the month
    // first and "h" means a 12-hour clock, hence 0 for both.
    EXPECT_EQ(LocaleText(LOCALE_IDATE), "0");
    EXPECT_EQ(LocaleText(LOCALE_ITIME), "0");
    EXPECT_EQ(LocaleText(LOCALE_S1159), "AM");
    EXPECT_EQ(LocaleText(LOCALE_SDECIMAL), ".");
    EXPECT_EQ(LocaleText(LOCALE_IFIRSTDAYOFWEEK), "6");
    DWORD number = 0;
    // With LOCALE_RETURN_NUMBER the buffer receives a binary DWORD, so the answer is its 4 bytes,
    // not the 2 that the text "6" and its zero would take.
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK | LOCALE_RETURN_NUMBER,
                            reinterpret_cast<char*>(&number), sizeof number),
              4);
    EXPECT_EQ(number, 6u);
}

TEST(LocaleInfo, DateFormatPictures)
{
    FormatSettingsScope scope(TFormatSettings::Russian());
    const SYSTEMTIME date = Afternoon();
    struct Case { DWORD Flags; const char* Format; AnsiString Expected; };
    // A single y gives only the last digit of the year, so 2026 becomes 6. Inside quotes a doubled
    // quote stands for one, and gg adds nothing, which leaves the space before it at the end of "8
    // o'clock ".
    const Case cases[] = {
        {0, nullptr, "08.03.2026"},
        {DATE_SHORTDATE, nullptr, "08.03.2026"},
        {DATE_LONGDATE, nullptr, "8 Март 2026 г."_cp},
        {DATE_YEARMONTH, nullptr, "Март 2026"_cp},
        {0, "dddd, d MMM yy", "воскресенье, 8 мар 26"_cp},
        {0, "ddd M/d/y", "Вс 3/8/6"_cp},           // '/' is plain text in these pictures
        {0, "d 'o''clock' gg", "8 o'clock "},
        {LOCALE_NOUSEROVERRIDE, "yyyyMMdd", "20260308"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateText(c.Flags, c.Format, &date), c.Expected) << (c.Format ? c.Format : "(settings)");

    SYSTEMTIME bad = date;
    bad.wMonth = 2;
    bad.wDay = 30;
    // 87 is ERROR_INVALID_PARAMETER, for 30 February. 1004 is ERROR_INVALID_FLAGS, for a picture
    // given together with a picture flag, or for two picture flags at once.
    EXPECT_EQ(DateText(0, nullptr, &bad), "<failed 87>");
    EXPECT_EQ(DateText(DATE_SHORTDATE, "d", &date), "<failed 1004>");
    EXPECT_EQ(DateText(DATE_SHORTDATE | DATE_LONGDATE, nullptr, &date), "<failed 1004>");
    EXPECT_EQ(GetDateFormat(0, 0, &date, nullptr, nullptr, 0), 11);
    char small[5];
    EXPECT_EQ(GetDateFormat(0, 0, &date, nullptr, small, sizeof small), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(LocaleInfo, DateFormatWithoutADateIsToday)
{
    SetNowSource([] { return EncodeDateTime(2026, 3, 8, 14, 5, 9, 0); });
    EXPECT_EQ(DateText(0, nullptr, nullptr), "08.03.2026");
    // The time source is shared by the whole program, so the fixed clock must not stay behind for
    // later tests.
    SetNowSource(nullptr);
}

TEST(LocaleInfo, TimeFormatPicturesAndFlags)
{
    FormatSettingsScope scope(UsLocaleSettings());
    const SYSTEMTIME time = Afternoon();
    struct Case { DWORD Flags; const char* Format; AnsiString Expected; };
    // Dropping a part also drops the separator next to it: "h:mm:ss tt" without seconds gives
    // "2:05 PM", and "tt h:mm" without the marker gives "2:05" with no leading space. Forcing 24
    // hours changes the hour but keeps the marker.
    const Case cases[] = {
        {0, nullptr, "2:05:09 PM"},
        {0, "hh:mm:ss tt", "02:05:09 PM"},
        {0, "HH:mm t", "14:05 P"},
        {0, "H 'h' m 'min'", "14 h 5 min"},
        {TIME_NOSECONDS, nullptr, "2:05 PM"},
        {TIME_NOMINUTESORSECONDS, nullptr, "2 PM"},
        {TIME_NOTIMEMARKER, nullptr, "2:05:09"},
        {TIME_FORCE24HOURFORMAT, nullptr, "14:05:09 PM"},
        {TIME_NOTIMEMARKER, "tt h:mm", "2:05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeText(c.Flags, c.Format, time), c.Expected) << (c.Format ? c.Format : "(settings)")
                                                                 << " flags " << c.Flags;
    SYSTEMTIME midnight = time;
    midnight.wHour = 0;
    // Hour 0 reads as 12 on a 12-hour clock.
    EXPECT_EQ(TimeText(0, "h tt", midnight), "12 AM");
    SYSTEMTIME bad = time;
    bad.wHour = 24;
    EXPECT_EQ(TimeText(0, nullptr, bad), "<failed 87>");
    EXPECT_EQ(TimeText(0x10, nullptr, time), "<failed 1004>");
}

TEST(LocaleInfo, TimeFormatDefaultsToTheRussianLongTime)
{
    FormatSettingsScope scope(TFormatSettings::Russian());
    EXPECT_EQ(TimeText(0, nullptr, Afternoon()), "14:05:09");
    EXPECT_EQ(TimeText(TIME_NOSECONDS, nullptr, Afternoon()), "14:05");
    EXPECT_EQ(GetThreadLocale(), 0x0419u);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0419u);
}
