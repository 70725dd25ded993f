/*
 * Converts between TDateTime, a count of days from 1899-12-30 with the time as the fraction, and
 * calendar fields, and supplies the current time. Decoding goes through ToTimeStamp, which yields
 * a day number and milliseconds that DaysToDate and MSecsToTime split further; encoding computes
 * the day number directly, and ComposeDateTime joins date and time. Before 1899-12-30 the whole
 * part is negative but the fraction still counts forward within the day, so code here must not
 * simply add the two. Now reads a replaceable source guarded by a mutex, and Date, Time,
 * CurrentYear and GetLocalTime build on it.
 */
#include "platform/rtl/date_time.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"

#include <cmath>
#include <ctime>
#include <mutex>

namespace
{

// Lengths of the Gregorian cycles: 400 years have 97 leap days (400 * 365 + 97), a century not
// ending in a leap year has 24, and four years normally have one.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
constexpr int kDaysPerYear = 365;
// Timestamp days of the first and last day TDateTime may hold (0001-01-01 and 9999-12-31).
constexpr int kFirstDay = 1;
constexpr int kLastDay = 3652059;

// A moment split into whole days counted from 0001-01-01 (= 1) and milliseconds of the day.
struct TimeStamp
{
    // Stays 0, which is no valid day, when ToTimeStamp fails.
    int Days = 0;
    int MSecs = 0;
};

// Splits a value the way the runtime reads it: whole days truncated towards zero, the absolute
// fraction as the time. A time that rounds up to a whole day moves on to the next day (away from
// 1899-12-30 for negative values, which count backwards), except at the very end of the range.
bool ToTimeStamp(TDateTime value, TimeStamp& stamp)
{
    // NaN would pass both comparisons, so isfinite has to come first. The range test also keeps
    // the later conversion to an integer defined.
    if (!std::isfinite(value) || value <= MinDateTime - 1.0 || value >= MaxDateTime + 1.0)
        return false;
    double whole = std::trunc(value);
    // For -1.25 the whole part is -1 and the fraction 0.25, which reads as 06:00 on 1899-12-29,
    // not as a quarter day before it.
    long long msecs = std::llround(std::fabs(value - whole) * MSecsPerDay);
    long long days = DateDelta + static_cast<long long>(whole);
    if (msecs >= MSecsPerDay) {
        long long next = value < 0 ? days - 1 : days + 1;
        if (next >= kFirstDay && next <= kLastDay) {
            days = next;
            msecs = 0;
        } else {
            // There is no next day within the range, so the last millisecond of this one is kept.
            msecs = MSecsPerDay - 1;
        }
    }
    if (days < kFirstDay || days > kLastDay)
        return false;
    stamp.Days = static_cast<int>(days);
    stamp.MSecs = static_cast<int>(msecs);
    return true;
}

// Takes off whole 400-year, 100-year, 4-year and 1-year blocks, then months. Needs days of at
// least 1. Day 146097 gives t = 146096, which divides into 4 centuries; capped at 3, it goes on to
// 24 four-year blocks and 4 years, capped at 3 again, and ends at 31 December 400. Without the
// caps it would land in the year after.
void DaysToDate(int days, Word& year, Word& month, Word& day)
{
    int t = days - 1;
    int y = 1;
    y += (t / kDaysPer400Years) * 400;
    t %= kDaysPer400Years;
    int centuries = t / kDaysPer100Years;
    if (centuries == 4)  // the last day of a 400-year cycle
        centuries = 3;
    t -= centuries * kDaysPer100Years;
    y += centuries * 100;
    y += (t / kDaysPer4Years) * 4;
    t %= kDaysPer4Years;
    int years = t / kDaysPerYear;
    if (years == 4)  // the last day of a leap year
        years = 3;
    t -= years * kDaysPerYear;
    y += years;
    const Word* table = MonthDays[IsLeapYear(static_cast<Word>(y)) ? 1 : 0];
    int m = 0;
    // At this point t is less than the length of the year, so the loop stops within the twelve
    // months.
    while (t >= table[m]) {
        t -= table[m];
        ++m;
    }
    year = static_cast<Word>(y);
    month = static_cast<Word>(m + 1);
    day = static_cast<Word>(t + 1);
}

// Expects less than one day: 3723004 gives 1, 2, 3 and 4, that is 01:02:03.004.
void MSecsToTime(int msecs, Word& hour, Word& min, Word& sec, Word& msec)
{
    hour = static_cast<Word>(msecs / 3600000);
    min = static_cast<Word>(msecs / 60000 % 60);
    sec = static_cast<Word>(msecs / 1000 % 60);
    msec = static_cast<Word>(msecs % 1000);
}

// A static inside a function is created on first use, so the clock also works when called during
// the start-up of other static objects. NowSource follows the same pattern and must be touched
// only while this mutex is held.
std::mutex& NowGuard()
{
    static std::mutex guard;
    return guard;
}

std::function<TDateTime()>& NowSource()
{
    static std::function<TDateTime()> source;
    return source;
}

TDateTime RealNow()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    TDateTime date = 0;
    TDateTime time = 0;
    // The tm fields count years from 1900 and months from 0. A year that can't be encoded gives 0,
    // which is 1899-12-30 at midnight.
    if (!TryEncodeDate(static_cast<Word>(local.tm_year + 1900), static_cast<Word>(local.tm_mon + 1),
                       static_cast<Word>(local.tm_mday), date))
        return 0;
    // A leap second reads as the last second of its minute.
    int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    TryEncodeTime(static_cast<Word>(local.tm_hour), static_cast<Word>(local.tm_min), static_cast<Word>(second),
                  static_cast<Word>(ts.tv_nsec / 1000000), time);
    return ComposeDateTime(date, time);
}

}  // namespace

bool IsLeapYear(Word year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

Word DaysInAMonth(Word year, Word month)
{
    // Guards the table index; 0 tells the caller that there is no such month.
    if (month < 1 || month > 12)
        return 0;
    return MonthDays[IsLeapYear(year) ? 1 : 0][month - 1];
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    const Word* table = MonthDays[IsLeapYear(year) ? 1 : 0];
    int dayOfYear = day;
    for (int m = 0; m < month - 1; ++m)
        dayOfYear += table[m];
    int y = year - 1;
    // Days of the full years before this one, with their leap days, plus the day of the year. For
    // 2000-03-01: 729635 + 499 - 19 + 4 + 61 = 730180. Subtracting DateDelta then moves the origin
    // from 0001-01-01 to 1899-12-30.
    int days = y * 365 + y / 4 - y / 100 + y / 400 + dayOfYear;
    date = days - DateDelta;
    return true;
}

TDateTime EncodeDate(Word year, Word month, Word day)
{
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date))
        throw EConvertError(SDateEncodeError);
    return date;
}

void DecodeDate(TDateTime date, Word& year, Word& month, Word& day)
{
    Word dayOfWeek = 0;
    DecodeDateFully(date, year, month, day, dayOfWeek);
}

// Returns whether the year is a leap year, not whether decoding worked: false can mean either, and
// a year of 0 marks the failure.
bool DecodeDateFully(TDateTime date, Word& year, Word& month, Word& day, Word& dayOfWeek)
{
    TimeStamp stamp;
    if (!ToTimeStamp(date, stamp)) {
        year = month = day = dayOfWeek = 0;
        return false;
    }
    DaysToDate(stamp.Days, year, month, day);
    // Day 1, 0001-01-01, is a Monday and gives 2, so 1 is Sunday and 7 Saturday.
    dayOfWeek = static_cast<Word>(stamp.Days % 7 + 1);
    return IsLeapYear(year);
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time)
{
    // The result is always below 1, so 24:00 is refused rather than carried into the next day.
    if (hour >= 24 || min >= 60 || sec >= 60 || msec >= 1000)
        return false;
    time = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec)
{
    TDateTime time = 0;
    if (!TryEncodeTime(hour, min, sec, msec, time))
        throw EConvertError(STimeEncodeError);
    return time;
}

void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec)
{
    TimeStamp stamp;
    if (!ToTimeStamp(time, stamp)) {
        // Outside the date range the time of day is still the absolute fraction.
        double fraction = std::isfinite(time) ? std::fabs(time - std::trunc(time)) : 0.0;
        // The remainder turns a fraction that rounds up to a full day into 00:00 instead of hour
        // 24.
        long long msecs = std::llround(fraction * MSecsPerDay) % MSecsPerDay;
        stamp.MSecs = static_cast<int>(msecs);
    }
    MSecsToTime(stamp.MSecs, hour, min, sec, msec);
}

// Uses the whole part of date and the fraction of time. For negative dates the fraction is
// subtracted: -2 and 0.25 give -2.25, which decodes as 06:00 on day -2, while adding would give
// -1.75, a time on day -1.
TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    double whole = std::trunc(date);
    double fraction = std::fabs(time - std::trunc(time));
    return whole < 0 ? whole - fraction : whole + fraction;
}

bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec,
                       TDateTime& value)
{
    TDateTime date = 0;
    TDateTime time = 0;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, min, sec, msec, time))
        return false;
    value = ComposeDateTime(date, time);
    return true;
}

TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec)
{
    TDateTime date = EncodeDate(year, month, day);
    return ComposeDateTime(date, EncodeTime(hour, min, sec, msec));
}

// Both halves come from one stamp, so a time rounded up to midnight moves the date along with it.
// Out of range the time is zeroed too, unlike in DecodeTime.
void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min,
                    Word& sec, Word& msec)
{
    TimeStamp stamp;
    if (!ToTimeStamp(value, stamp)) {
        year = month = day = hour = min = sec = msec = 0;
        return;
    }
    DaysToDate(stamp.Days, year, month, day);
    MSecsToTime(stamp.MSecs, hour, min, sec, msec);
}

int DayOfWeek(TDateTime date)
{
    TimeStamp stamp;
    if (!ToTimeStamp(date, stamp))
        return 0;
    return stamp.Days % 7 + 1;
}

TDateTime DateOf(TDateTime value)
{
    // Truncates towards zero instead of flooring, so -1.25 gives -1, the day it belongs to.
    return std::trunc(value);
}

TDateTime TimeOf(TDateTime value)
{
    return std::fabs(value - std::trunc(value));
}

Word YearOf(TDateTime value)
{
    Word year, month, day;
    DecodeDate(value, year, month, day);
    // Zero when the value is outside the date range; MonthOf and DayOf behave the same way.
    return year;
}

Word MonthOf(TDateTime value)
{
    Word year, month, day;
    DecodeDate(value, year, month, day);
    return month;
}

Word DayOf(TDateTime value)
{
    Word year, month, day;
    DecodeDate(value, year, month, day);
    return day;
}

void IncAMonth(Word& year, Word& month, Word& day, int months)
{
    // Counts months in long long so that a large step can't overflow. 2024-01-31 plus 1 gives
    // 24289, that is year 2024 and month 2, and the day is cut to 29. Totals below 12 lie before
    // year 1. The throw comes before the arguments are changed.
    long long total = static_cast<long long>(year) * 12 + (month - 1) + months;
    if (month < 1 || month > 12 || total < 12 || total >= 10000LL * 12)
        throw EConvertError(SDateEncodeError);
    year = static_cast<Word>(total / 12);
    month = static_cast<Word>(total % 12 + 1);
    Word last = DaysInAMonth(year, month);
    if (day > last)
        day = last;
}

TDateTime IncMonth(TDateTime value, int months)
{
    Word year, month, day;
    DecodeDate(value, year, month, day);
    if (year == 0)
        throw EConvertError(SDateEncodeError);
    IncAMonth(year, month, day, months);
    // The time of day is taken from the old value and composed anew, because the sign of the
    // fraction may change when the step crosses 1899-12-30.
    return ComposeDateTime(EncodeDate(year, month, day), TimeOf(value));
}

void SetNowSource(std::function<TDateTime()> source)
{
    std::lock_guard<std::mutex> lock(NowGuard());
    // An empty function brings back the system clock.
    NowSource() = std::move(source);
}

TDateTime Now()
{
    std::function<TDateTime()> source;
    {
        std::lock_guard<std::mutex> lock(NowGuard());
        // Copied under the lock and called after its release, so a source may itself call
        // SetNowSource without deadlock and a slow one does not block other threads.
        source = NowSource();
    }
    return source ? source() : RealNow();
}

TDateTime Date()
{
    return DateOf(Now());
}

TDateTime Time()
{
    // Date() and Time() each read the clock, so a pair of calls around midnight can mix two days;
    // a single Now() avoids that.
    return TimeOf(Now());
}

Word CurrentYear()
{
    return YearOf(Now());
}

void DateTimeToSystemTime(TDateTime value, SYSTEMTIME& systemTime)
{
    Word dayOfWeek = 0;
    DecodeDateFully(value, systemTime.wYear, systemTime.wMonth, systemTime.wDay, dayOfWeek);
    // SYSTEMTIME counts weekdays from 0 for Sunday, one less than here; the test keeps a failed
    // decode from wrapping below 0.
    systemTime.wDayOfWeek = dayOfWeek == 0 ? 0 : static_cast<Word>(dayOfWeek - 1);
    DecodeTime(value, systemTime.wHour, systemTime.wMinute, systemTime.wSecond, systemTime.wMilliseconds);
    // DecodeTime yields a time of day even for dates out of range, so it is cleared here to leave
    // the whole structure zero.
    if (systemTime.wYear == 0)
        systemTime.wHour = systemTime.wMinute = systemTime.wSecond = systemTime.wMilliseconds = 0;
}

bool TrySystemTimeToDateTime(const SYSTEMTIME& systemTime, TDateTime& value)
{
    // The weekday field is ignored, as the date alone determines it.
    return TryEncodeDateTime(systemTime.wYear, systemTime.wMonth, systemTime.wDay, systemTime.wHour,
                             systemTime.wMinute, systemTime.wSecond, systemTime.wMilliseconds, value);
}

TDateTime SystemTimeToDateTime(const SYSTEMTIME& systemTime)
{
    return EncodeDateTime(systemTime.wYear, systemTime.wMonth, systemTime.wDay, systemTime.wHour,
                          systemTime.wMinute, systemTime.wSecond, systemTime.wMilliseconds);
}

void GetLocalTime(SYSTEMTIME& systemTime)
{
    // Goes through Now(), so a source set with SetNowSource applies here as well.
    DateTimeToSystemTime(Now(), systemTime);
}

void GetLocalTime(SYSTEMTIME* systemTime)
{
    if (systemTime != nullptr)
        GetLocalTime(*systemTime);
}
