#pragma once

#include "platform/rtl/types.h"
#include "platform/rtl/windows_types.h"

#include <functional>

// TDateTime counts days from 1899-12-30; the fraction is the time of day. Values before that day
// are negative, and their time of day is the absolute fraction: -1.25 is 1899-12-29 06:00, and
// -0.5 is the same moment as 0.5. Every routine here reads such values that way.

inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerDay = 24 * 60;
inline constexpr int SecsPerDay = 24 * 60 * 60;
inline constexpr int MSecsPerDay = SecsPerDay * 1000;
// Days from 0001-01-01 (day 1) to 1899-12-30.
inline constexpr int DateDelta = 693594;
// The range the encoders accept: 0001-01-01 to 9999-12-31 23:59:59.999.
inline constexpr TDateTime MinDateTime = -693593.0;
inline constexpr TDateTime MaxDateTime = 2958465.99999999;

// Days of each month, [leap][month - 1].
inline constexpr Word MonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                          {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

bool IsLeapYear(Word year);
// Days in the month of the given year; 0 for a month outside 1..12.
Word DaysInAMonth(Word year, Word month);

// Date encoding: years 1..9999, real months and days. EncodeDate raises EConvertError
// (SDateEncodeError) where TryEncodeDate answers false.
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
TDateTime EncodeDate(Word year, Word month, Word day);
// Values outside MinDateTime..MaxDateTime decode as year, month and day 0.
void DecodeDate(TDateTime date, Word& year, Word& month, Word& day);
// Also gives the day of the week (1 = Sunday) and answers whether the year is a leap year.
bool DecodeDateFully(TDateTime date, Word& year, Word& month, Word& day, Word& dayOfWeek);

// Time encoding: hour 0..23, minute and second 0..59, millisecond 0..999. EncodeTime raises
// EConvertError (STimeEncodeError).
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
// Milliseconds are rounded to the nearest; a fraction that rounds up to a whole day reads as
// midnight (of the next day, for the decoders that also give the date).
void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec);

// Date and time together; a date before 1899-12-30 subtracts the time, so that the fraction
// stays the time of day.
bool TryEncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec,
                       TDateTime& value);
TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec);
void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min,
                    Word& sec, Word& msec);
// Joins a date (its whole days) and a time (its fraction) the same way.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

int DayOfWeek(TDateTime date);          // 1 = Sunday .. 7 = Saturday
TDateTime DateOf(TDateTime value);      // whole days, truncated towards zero
TDateTime TimeOf(TDateTime value);      // the time of day, 0 <= t < 1
Word YearOf(TDateTime value);
Word MonthOf(TDateTime value);
Word DayOf(TDateTime value);
// Moves by whole months; the day is cut to the length of the target month (31 Jan + 1 = 28/29 Feb).
// The time of day is kept. Raises EConvertError when the result leaves years 1..9999.
TDateTime IncMonth(TDateTime value, int months = 1);
void IncAMonth(Word& year, Word& month, Word& day, int months = 1);

// The local wall clock. Tests and the headless display install a source that answers a fixed
// or virtual moment; nullptr (or an empty function) returns to the real clock.
void SetNowSource(std::function<TDateTime()> source);
TDateTime Now();
TDateTime Date();  // Now() without the time
TDateTime Time();  // Now() without the date
Word CurrentYear();

// The Windows date record, field for field.
struct SYSTEMTIME
{
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
static_assert(sizeof(SYSTEMTIME) == 16);

void DateTimeToSystemTime(TDateTime value, SYSTEMTIME& systemTime);
// Raises EConvertError for fields that do not make a date and time; wDayOfWeek is ignored.
TDateTime SystemTimeToDateTime(const SYSTEMTIME& systemTime);
bool TrySystemTimeToDateTime(const SYSTEMTIME& systemTime, TDateTime& value);
void GetLocalTime(SYSTEMTIME& systemTime);   // from Now()
void GetLocalTime(SYSTEMTIME* systemTime);
