/*
 * Calculates with TDateTime values, whose whole part counts days and whose fraction is the time of
 * day, so adding 1 gives the same time on the next day. Typed smart words go through three steps:
 * the text is matched to an index in the word list, the index gives a base date, and a signed
 * number of days is added to it. The index doubles as a TcxSmartDateWord value, so the list and
 * that enum must keep the same order. Week rules and other regional settings are read from the
 * thread's locale.
 */
#include "controls/editors/date_routines.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/string_routines.h"

#include <algorithm>
#include <cmath>

void DecYearMonth(Word& year, Word& month)
{
    if (month <= 1) {
        month = 12;
        --year;
    } else {
        --month;
    }
}

void IncYearMonth(Word& year, Word& month)
{
    if (month >= 12) {
        month = 1;
        ++year;
    } else {
        ++month;
    }
}

// Division truncates towards zero and the remainder takes the sign of delta, so for a month of 1
// to 12 one correction by 12 is enough. From month 2 of 2024 with delta -14: years is -1 and the
// month becomes 0, which is corrected to month 12 of 2022. The answer is still -1, because the
// correction is not counted in it.
int ChangeYearMonth(Word& year, Word& month, int delta)
{
    const int years = delta / 12;
    int newYear = year + years;
    int newMonth = month + delta % 12;
    if (newMonth <= 0) {
        --newYear;
        newMonth += 12;
    } else if (newMonth > 12) {
        ++newYear;
        newMonth -= 12;
    }
    year = static_cast<Word>(newYear);
    month = static_cast<Word>(newMonth);
    return years;
}

Word GetDateElement(TcxDateElement element, TDateTime date)
{
    Word year, month, day;
    DecodeDate(date, year, month, day);
    switch (element) {
    case deYear:
        return year;
    case deMonth:
        return month;
    default:
        return day;
    }
}

bool IsLeapYearNumber(Word year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

Word DaysPerMonth(Word year, Word month)
{
    static constexpr Word kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Keeps the table index within 0 to 11; any other month has 0 days.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYearNumber(year) ? 29 : kDays[month - 1];
}

Word MonthDayCount(Word year, Word month)
{
    return DaysInAMonth(year, month);
}

Word CheckDay(Word year, Word month, int day)
{
    if (day <= 0)
        return 1;
    return static_cast<Word>(std::min<int>(day, DaysPerMonth(year, month)));
}

// Truncation goes towards zero, so a negative date keeps its sign in both parts: -1.25 splits into
// the day -1 and the time -0.25.
TDateTime TimePartOf(TDateTime date)
{
    return date - std::trunc(date);
}

TDateTime DatePartOf(TDateTime date)
{
    return std::trunc(date);
}

Word GetTimeHour(TDateTime date)
{
    Word hour, minute, second, msec;
    DecodeTime(date, hour, minute, second, msec);
    return hour;
}

Word GetDateMonth(TDateTime date)
{
    return GetDateElement(deMonth, date);
}

Word GetDateYear(TDateTime date)
{
    return GetDateElement(deYear, date);
}

TDateTime GetStartOfYear(TDateTime date)
{
    return EncodeDate(GetDateYear(date), 1, 1);
}

bool IsPM(TDateTime date)
{
    return GetTimeHour(date) > 11;
}

int GetDayOfWeekIndex(TDateTime date, int startOfWeek)
{
    // DayOfWeek counts from 1 for Sunday, startOfWeek from 0. With weeks starting on Monday (1), a
    // Sunday gives 1 - 2 = -1, which wraps to 6, the last day.
    const int index = DayOfWeek(date) - (startOfWeek + 1);
    return index < 0 ? index + 7 : index;
}

namespace {

TcxFirstWeekOfYear LocaleFirstWeekRule()
{
    const AnsiString text = GetLocaleText(LOCALE_IFIRSTWEEKOFYEAR, "0");
    Integer value = 0;
    if (!TryStrToInt(text, value) || value < 0 || value > 2)
        value = 0;
    // The locale numbers its rules 0 to 2 in the order of the enum, where fwySystem takes 0, hence
    // the shift by one. Unreadable or out-of-range settings count as 0, which gives fwyJan1.
    return static_cast<TcxFirstWeekOfYear>(value + 1);
}

// The first day, by startOfWeek, of the week that holds `day`.
Int64 WeekStart(Int64 day, int startOfWeek)
{
    return day - GetDayOfWeekIndex(static_cast<TDateTime>(day), startOfWeek);
}

bool IsInNextYear(Int64 day, Word year)
{
    return GetDateYear(static_cast<TDateTime>(day)) > year;
}

}  // namespace

int GetWeekNumber(int startOfWeek, TcxFirstWeekOfYear rule, TDateTime date)
{
    if (rule == fwySystem)
        rule = LocaleFirstWeekRule();
    const Word year = GetDateYear(date);
    const Int64 firstOfJanuary = static_cast<Int64>(EncodeDate(year, 1, 1));
    Int64 start = WeekStart(firstOfJanuary, startOfWeek);
    // Here start becomes the first day of week 1. The week of 1 January is passed over when the
    // rule wants it whole and it began in December, or wants four days and it has at most three in
    // January. If 1 January is a Friday and weeks start on Monday, start is 28 December; three
    // days on is still December, so week 1 starts on 4 January.
    if ((rule == fwyFirstFullWeek && start < firstOfJanuary) ||
        (rule == fwyFirstFourDays && start + 3 < firstOfJanuary))
        start += 7;
    const Int64 day = static_cast<Int64>(std::trunc(date));
    // The last days of December may already belong to week 1 of the next year. For 31 December
    // 2024 with Monday weeks and the four-day rule, the week starts on 30 December and its fourth
    // day is 2 January 2025, so the answer is 1.
    if (GetDateMonth(date) == 12) {
        const Int64 thisWeek = WeekStart(day, startOfWeek);
        if ((rule == fwyJan1 && IsInNextYear(thisWeek + 6, year)) ||
            (rule == fwyFirstFourDays && IsInNextYear(thisWeek + 3, year)))
            return 1;
    }
    return static_cast<int>((day - start) / 7 + 1);
}

TDateTime GetMinDate()
{
    return EncodeDate(100, 1, 1);
}

bool VarIsNullDate(const Variant& value)
{
    const Variant& target = value.Target();
    const TVarType type = VarType(target);
    // The type is tested first so that a string is answered with false and not converted to a
    // number.
    if (type != varDate && !VarIsNumeric(target))
        return false;
    return target.AsDouble() == NullDate;
}

TcxSmartDateWords LoadSmartDateWords()
{
    return {"today", "yesterday", "tomorrow", "Sunday", "Monday", "Tuesday", "Wednesday",
            "Thursday", "Friday", "Saturday", "first", "second", "third", "fourth", "fifth",
            "sixth", "seventh", "bom", "eom", "now"};
}

// Tries the words from the longest to the shortest, so a word that begins with another, shorter
// one would win over it. It is a prefix match: "today+3" finds index 0, and empty text finds
// nothing.
int FindSmartDateWord(std::string_view text)
{
    const TcxSmartDateWords words = LoadSmartDateWords();
    std::array<int, kSmartDateWordCount> order;
    for (int i = 0; i < kSmartDateWordCount; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (words[a].size() != words[b].size())
            return words[a].size() > words[b].size();
        return AnsiCompareText(words[a], words[b]) > 0;
    });
    for (int index : order) {
        const AnsiString& word = words[index];
        if (text.size() >= word.size() && AnsiSameText(text.substr(0, word.size()), word))
            return index;
    }
    return -1;
}

namespace {

TDateTime SmartWordBase(int word, TDateTime now, int startOfWeek)
{
    const TDateTime today = std::trunc(now);
    Word year, month, day;
    DecodeDate(today, year, month, day);
    if (word == sdwYesterday)
        return today - 1;
    if (word == sdwTomorrow)
        return today + 1;
    if (word >= sdwSunday && word <= sdwSaturday) {
        const int wanted = word - sdwSunday + 1;  // DayOfWeek numbering, 1 = Sunday
        // The next such weekday, counting today. On a Wednesday (4), "Monday" (2) gives (2 - 4 +
        // 7) % 7 = 5 days ahead, and "Wednesday" gives 0.
        return today + (wanted - DayOfWeek(today) + 7) % 7;
    }
    // Counts from the first day of the current week, so the result may lie before today.
    if (word >= sdwFirst && word <= sdwSeventh)
        return today - GetDayOfWeekIndex(today, startOfWeek) + (word - sdwFirst);
    if (word == sdwBeginOfMonth)
        return EncodeDate(year, month, 1);
    if (word == sdwEndOfMonth)
        return EncodeDate(year, month, DaysPerMonth(year, month));
    if (word == sdwNow)
        return now;
    return today;
}

// "+ 3", "-12": the days to add; 0 for anything else. In 64 bits: "--2147483648" negates the
// smallest Integer.
Int64 SmartWordOffset(std::string_view rest)
{
    if (rest.size() <= 1 || (rest[0] != '+' && rest[0] != '-'))
        return 0;
    Integer days = 0;
    if (!TryStrToInt(Trim(rest.substr(1)), days))
        return 0;
    return rest[0] == '-' ? -Int64(days) : Int64(days);
}

}  // namespace

// Writes date only when a word is found. Text after the word that is not a valid offset adds 0 and
// does not fail the call. On 10 February 2024, "eom+3" starts from 29 February and gives 3 March.
bool SmartWordToDate(std::string_view text, TDateTime now, int startOfWeek, TDateTime& date)
{
    const AnsiString trimmed = Trim(text);
    const int word = FindSmartDateWord(trimmed);
    if (word < 0)
        return false;
    date = SmartWordBase(word, now, startOfWeek);
    const AnsiString rest = Trim(std::string_view(trimmed).substr(LoadSmartDateWords()[word].size()));
    date += SmartWordOffset(rest);
    return true;
}

namespace {

// Quotes text for a regular-expression mask: runs without an apostrophe in single quotes, each
// apostrophe as \'.
AnsiString QuoteForRegExpr(std::string_view text)
{
    AnsiString result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '\'') {
            result += "\\'";
            ++pos;
            continue;
        }
        // Without a further apostrophe find answers npos, and the minimum makes the run end with
        // the text. The word don't becomes 'don'\''t'.
        const std::size_t end = std::min(text.find('\'', pos), text.size());
        result += '\'';
        result += text.substr(pos, end - pos);
        result += '\'';
        pos = end;
    }
    return result;
}

}  // namespace

void AddSmartWordsToRegExprMask(AnsiString& mask, bool withNow)
{
    const TcxSmartDateWords words = LoadSmartDateWords();
    AnsiString alternatives;
    // sdwNow is the last index, so using it as the count leaves out just that word.
    const int count = withNow ? kSmartDateWordCount : sdwNow;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            alternatives += '|';
        alternatives += QuoteForRegExpr(words[i]);
    }
    // The old mask is put in parentheses so that its own alternatives stay together. The optional
    // offset is a sign and one to four digits, without blanks.
    mask = "(" + mask + ")|(" + alternatives + ")((\\+|-)\\d(\\d(\\d\\d?)?)?)?";
}

AnsiString GetLocaleText(LCTYPE type, std::string_view defaultText)
{
    char buffer[256];
    const int length = GetLocaleInfo(GetThreadLocale(), type, buffer, sizeof buffer);
    // The length includes the closing null character: 0 means the call failed and 1 an empty
    // setting, and both give the default.
    if (length <= 1)
        return AnsiString(defaultText);
    return AnsiString(buffer, static_cast<std::size_t>(length - 1));
}

char GetLocaleCharText(LCTYPE type, char defaultChar)
{
    const AnsiString text = GetLocaleText(type, std::string_view(&defaultChar, 1));
    // There is a first character in either case: a setting that is used has at least one, and the
    // default is one character long.
    return text[0];
}
