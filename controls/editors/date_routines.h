#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/locale_info.h"
#include "platform/rtl/types.h"
#include "platform/rtl/variant.h"

#include <array>
#include <string_view>

// Calendar arithmetic of the date editors, and the smart date words ("today", "eom+3", ...).
// Dates are TDateTime values; -700000 is the null date (no date at all).

inline constexpr TDateTime NullDate = -700000.0;
// The highest year a typed date may have.
inline constexpr Word kMaxTypedYear = 9999;

enum TcxDateElement
{
    deYear,
    deMonth,
    deDay,
};

// The rule that decides which week is the first of a year.
enum TcxFirstWeekOfYear
{
    fwySystem,     // the locale's rule
    fwyJan1,       // the week that holds 1 January
    fwyFirstFullWeek,
    fwyFirstFourDays,
};

void DecYearMonth(Word& year, Word& month);
void IncYearMonth(Word& year, Word& month);
// Moves by delta months (delta may be negative); answers the whole years of delta.
int ChangeYearMonth(Word& year, Word& month, int delta);
Word GetDateElement(TcxDateElement element, TDateTime date);
bool IsLeapYearNumber(Word year);
Word DaysPerMonth(Word year, Word month);
Word MonthDayCount(Word year, Word month);
// The day clamped into the month: 1 for day <= 0, else at most the month's last day.
Word CheckDay(Word year, Word month, int day);
TDateTime TimePartOf(TDateTime date);
TDateTime DatePartOf(TDateTime date);
Word GetTimeHour(TDateTime date);
Word GetDateMonth(TDateTime date);
Word GetDateYear(TDateTime date);
TDateTime GetStartOfYear(TDateTime date);
bool IsPM(TDateTime date);
// 0 for the first day of the week (startOfWeek: 0 Sunday ... 6 Saturday) ... 6 for the last.
int GetDayOfWeekIndex(TDateTime date, int startOfWeek);
int GetWeekNumber(int startOfWeek, TcxFirstWeekOfYear rule, TDateTime date);
TDateTime GetMinDate();  // 1 January 100
// A date or numeric variant that holds the null date.
bool VarIsNullDate(const Variant& value);

// The smart words by index: today, yesterday, tomorrow, the seven weekdays from Sunday, first to
// seventh (days of the current week), bom, eom, now.
enum TcxSmartDateWord
{
    sdwToday,
    sdwYesterday,
    sdwTomorrow,
    sdwSunday,
    sdwSaturday = sdwSunday + 6,
    sdwFirst,
    sdwSeventh = sdwFirst + 6,
    sdwBeginOfMonth,
    sdwEndOfMonth,
    sdwNow,
};
inline constexpr int kSmartDateWordCount = 20;
using TcxSmartDateWords = std::array<AnsiString, kSmartDateWordCount>;
TcxSmartDateWords LoadSmartDateWords();
// The word the text begins with (ignoring case; the longest when several do), or -1.
int FindSmartDateWord(std::string_view text);
// A smart word, optionally followed by +n or -n days, relative to `today` (a date and time) with
// the week starting on startOfWeek. False when the text starts with no smart word.
bool SmartWordToDate(std::string_view text, TDateTime today, int startOfWeek, TDateTime& date);
// Wraps a regular-expression date mask so that it also accepts a smart word with an offset.
void AddSmartWordsToRegExprMask(AnsiString& mask, bool withNow);

// The thread locale's setting, or the default when it has none.
AnsiString GetLocaleText(LCTYPE type, std::string_view defaultText);
char GetLocaleCharText(LCTYPE type, char defaultChar);
