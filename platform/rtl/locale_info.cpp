/*
 * Answers the Windows locale queries and formats dates and times for one fixed Russian locale,
 * whichever locale the caller passes. Language and country facts are constants, while names,
 * separators and pictures come from FormatSettings(). Each public call checks its arguments first,
 * then builds the whole text, and CopyOut applies the buffer rules last, so a failure sets the
 * last error, returns 0 and writes nothing. The date and time formatters walk a picture run by run
 * and rely on the callers having checked the field ranges.
 */
#include "platform/rtl/locale_info.h"

#include "platform/rtl/format_settings.h"
#include "platform/rtl/sync.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

namespace
{

// Position of the first of day, month and year in a picture: 0 month-day-year, 1 day-month-year,
// 2 year-month-day, as LOCALE_IDATE counts them.
int DateOrderCode(std::string_view picture)
{
    // The first matching letter decides: "dd.MM.yyyy" gives 1 and "yyyy-MM-dd" gives 2. A picture
    // with none of them falls through to 0.
    for (char c : picture) {
        switch (c) {
        case 'M':
        case 'm': return 0;
        case 'd':
        case 'D': return 1;
        case 'y':
        case 'Y': return 2;
        default: break;
        }
    }
    return 0;
}

// Case matters, and callers depend on it: "H" marks a 24-hour clock and "h" a 12-hour one.
bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

AnsiString NumberText(int value)
{
    return std::to_string(value);
}

// The answer for one LCTYPE as text; nothing for an unknown one.
std::optional<AnsiString> LocaleText(LCTYPE type)
{
    const TFormatSettings& s = FormatSettings();
    // The range tests rely on the LCTYPE values of one group being consecutive. LOCALE_SDAYNAME1
    // gives index 1, Monday; LOCALE_SDAYNAME7 gives 7 % 7 = 0, Sunday.
    if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SDAYNAME7)
        return s.LongDayNames[(type - LOCALE_SDAYNAME1 + 1) % 7];  // Monday first; names start at Sunday
    if (type >= LOCALE_SABBREVDAYNAME1 && type <= LOCALE_SABBREVDAYNAME7)
        return s.ShortDayNames[(type - LOCALE_SABBREVDAYNAME1 + 1) % 7];
    // Months need no rotation: LOCALE_SMONTHNAME1 is index 0, January.
    if (type >= LOCALE_SMONTHNAME1 && type <= LOCALE_SMONTHNAME12)
        return s.LongMonthNames[type - LOCALE_SMONTHNAME1];
    if (type >= LOCALE_SABBREVMONTHNAME1 && type <= LOCALE_SABBREVMONTHNAME12)
        return s.ShortMonthNames[type - LOCALE_SABBREVMONTHNAME1];
    switch (type) {
    case LOCALE_ILANGUAGE:
    case LOCALE_IDEFAULTLANGUAGE: return AnsiString("0419");
    case LOCALE_SLANGUAGE: return "Русский"_cp;
    case LOCALE_SENGLANGUAGE: return AnsiString("Russian");
    case LOCALE_SABBREVLANGNAME: return AnsiString("RUS");
    case LOCALE_SNATIVELANGNAME: return "русский"_cp;
    case LOCALE_ICOUNTRY:
    case LOCALE_IDEFAULTCOUNTRY: return AnsiString("7");
    case LOCALE_SCOUNTRY:
    case LOCALE_SNATIVECTRYNAME: return "Россия"_cp;
    case LOCALE_SENGCOUNTRY: return AnsiString("Russia");
    case LOCALE_SABBREVCTRYNAME: return AnsiString("RUS");
    case LOCALE_IDEFAULTCODEPAGE: return AnsiString("866");
    case LOCALE_IDEFAULTANSICODEPAGE: return AnsiString("1251");
    case LOCALE_SISO639LANGNAME: return AnsiString("ru");
    case LOCALE_SISO3166CTRYNAME: return AnsiString("RU");
    // The count comes first in this constructor: one copy of the separator character.
    case LOCALE_SLIST: return AnsiString(1, s.ListSeparator);
    case LOCALE_IMEASURE: return AnsiString("0");  // metric
    case LOCALE_SDECIMAL:
    case LOCALE_SMONDECIMALSEP: return AnsiString(1, s.DecimalSeparator);
    case LOCALE_STHOUSAND:
    case LOCALE_SMONTHOUSANDSEP: return AnsiString(1, s.ThousandSeparator);
    case LOCALE_SGROUPING:
    // Groups of three digits, with the 0 repeating the last group size.
    case LOCALE_SMONGROUPING: return AnsiString("3;0");
    case LOCALE_IDIGITS: return AnsiString("2");
    case LOCALE_ILZERO: return AnsiString("1");
    case LOCALE_INEGNUMBER: return AnsiString("1");
    case LOCALE_SNATIVEDIGITS: return AnsiString("0123456789");
    case LOCALE_SCURRENCY: return s.CurrencyString;
    case LOCALE_SINTLSYMBOL: return AnsiString("RUB");
    case LOCALE_ICURRDIGITS:
    case LOCALE_IINTLCURRDIGITS: return NumberText(s.CurrencyDecimals);
    case LOCALE_ICURRENCY: return NumberText(s.CurrencyFormat);
    case LOCALE_INEGCURR: return NumberText(s.NegCurrFormat);
    case LOCALE_SPOSITIVESIGN: return AnsiString();
    case LOCALE_SNEGATIVESIGN: return AnsiString("-");
    case LOCALE_SDATE: return AnsiString(1, s.DateSeparator);
    case LOCALE_STIME: return AnsiString(1, s.TimeSeparator);
    case LOCALE_SSHORTDATE: return s.ShortDateFormat;
    case LOCALE_SLONGDATE: return s.LongDateFormat;
    case LOCALE_STIMEFORMAT: return s.LongTimeFormat;
    case LOCALE_SSHORTTIME: return s.ShortTimeFormat;
    case LOCALE_SYEARMONTH: return AnsiString("MMMM yyyy");
    // Derived from the picture rather than stored, so the code cannot disagree with the format it
    // describes. The other picture-based answers below work the same way.
    case LOCALE_IDATE: return NumberText(DateOrderCode(s.ShortDateFormat));
    case LOCALE_ILDATE: return NumberText(DateOrderCode(s.LongDateFormat));
    case LOCALE_ITIME: return AnsiString(Contains(s.LongTimeFormat, "H") ? "1" : "0");
    case LOCALE_ITIMEMARKPOSN: {
        // Asks whether the marker stands before the hour. In "h:mm tt" the marker is at 5 and the
        // hour at 0, giving "0"; in "tt h:mm" they are at 0 and 3, giving "1". A picture without a
        // marker gives "0".
        std::size_t marker = s.LongTimeFormat.find('t');
        std::size_t hour = s.LongTimeFormat.find_first_of("hH");
        return AnsiString(marker != AnsiString::npos && marker < hour ? "1" : "0");
    }
    // "dd.MM.yyyy" gives "1" for a four-digit year, "dd.MM.yy" gives "0".
    case LOCALE_ICENTURY: return AnsiString(Contains(s.ShortDateFormat, "yyyy") ? "1" : "0");
    case LOCALE_ITLZERO:
        return AnsiString(Contains(s.LongTimeFormat, "HH") || Contains(s.LongTimeFormat, "hh") ? "1" : "0");
    case LOCALE_IDAYLZERO: return AnsiString(Contains(s.ShortDateFormat, "dd") ? "1" : "0");
    case LOCALE_IMONLZERO: return AnsiString(Contains(s.ShortDateFormat, "MM") ? "1" : "0");
    case LOCALE_S1159: return s.TimeAMString;
    case LOCALE_S2359: return s.TimePMString;
    case LOCALE_ICALENDARTYPE: return AnsiString("1");
    case LOCALE_IFIRSTDAYOFWEEK: return NumberText(s.FirstDayOfWeek);
    case LOCALE_IFIRSTWEEKOFYEAR: return NumberText(s.FirstWeekOfYear);
    // No value is different from an empty text: GetLocaleInfo turns this into ERROR_INVALID_FLAGS,
    // while an empty text is a valid answer.
    default: return std::nullopt;
    }
}

// Lists the types GetLocaleInfo may return as a binary number. A numeric type added to LocaleText
// must be added here too, or LOCALE_RETURN_NUMBER is refused for it.
bool IsNumericType(LCTYPE type)
{
    switch (type) {
    case LOCALE_ILANGUAGE: case LOCALE_ICOUNTRY: case LOCALE_IDEFAULTLANGUAGE:
    case LOCALE_IDEFAULTCOUNTRY: case LOCALE_IDEFAULTCODEPAGE: case LOCALE_IDEFAULTANSICODEPAGE:
    case LOCALE_IMEASURE: case LOCALE_IDIGITS: case LOCALE_ILZERO: case LOCALE_INEGNUMBER:
    case LOCALE_ICURRDIGITS: case LOCALE_IINTLCURRDIGITS: case LOCALE_ICURRENCY: case LOCALE_INEGCURR:
    case LOCALE_IDATE: case LOCALE_ILDATE: case LOCALE_ITIME: case LOCALE_ITIMEMARKPOSN:
    case LOCALE_ICENTURY: case LOCALE_ITLZERO: case LOCALE_IDAYLZERO: case LOCALE_IMONLZERO:
    case LOCALE_ICALENDARTYPE: case LOCALE_IFIRSTDAYOFWEEK: case LOCALE_IFIRSTWEEKOFYEAR:
        return true;
    default:
        return false;
    }
}

bool BufferArgumentsValid(const char* buffer, int size)
{
    // A null buffer is accepted with size 0, because a size query never writes to it.
    if (size < 0 || (size > 0 && buffer == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// Windows buffer rules: size 0 asks for the size; otherwise all of it or nothing.
int CopyOut(std::string_view text, char* buffer, int size)
{
    // The terminator counts in both the required size and the result: "RUS" needs 4, and a buffer
    // of 3 gets ERROR_INSUFFICIENT_BUFFER.
    int needed = static_cast<int>(text.size()) + 1;
    if (size == 0)
        return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return needed;
}

// Text between single quotes is literal; two quotes in a row stand for one.
std::size_t AppendQuoted(std::string_view picture, std::size_t pos, AnsiString& out)
{
    // pos is at the opening quote, and the result is the number of picture characters used, quotes
    // included. For 'at' that is 4, with "at" appended.
    std::size_t p = pos + 1;
    while (p < picture.size()) {
        if (picture[p] == '\'') {
            // A doubled quote must be tested before the closing one, or the literal would end
            // early: 'o''clock' appends o'clock and uses 10 characters.
            if (p + 1 < picture.size() && picture[p + 1] == '\'') {
                out += '\'';
                p += 2;
                continue;
            }
            return p + 1 - pos;
        }
        out += picture[p++];
    }
    // Without a closing quote, the rest of the picture is literal.
    return p - pos;
}

// The length of the run of equal characters at pos. It is at least 1 for a pos inside the picture,
// which keeps the formatting loops moving.
std::size_t Run(std::string_view picture, std::size_t pos)
{
    std::size_t end = pos;
    while (end < picture.size() && picture[end] == picture[pos])
        ++end;
    return end - pos;
}

void AppendNumber(AnsiString& out, unsigned value, int digits)
{
    char buffer[16];
    // The width is a minimum, so nothing is cut: 5 with two digits gives "05", and 12 with one
    // digit gives "12". The buffer holds the longest 32-bit value and the widths used here, which
    // are at most 4.
    std::snprintf(buffer, sizeof buffer, "%0*u", digits, value);
    out += buffer;
}

AnsiString FormatDatePicture(std::string_view picture, const SYSTEMTIME& date, const TFormatSettings& s)
{
    // The weekday is computed from the date, so the caller's wDayOfWeek has no effect. The date
    // must already be valid, as GetDateFormat ensures; the month name lookups below need that too.
    int dayOfWeek = DayOfWeek(EncodeDate(date.wYear, date.wMonth, date.wDay)) - 1;  // 0 = Sunday
    AnsiString out;
    std::size_t i = 0;
    while (i < picture.size()) {
        char c = picture[i];
        if (c == '\'') {
            i += AppendQuoted(picture, i, out);
            continue;
        }
        std::size_t count = Run(picture, i);
        switch (c) {
        case 'd':
            // For day 5, d gives "5" and dd gives "05"; three letters give the short weekday name,
            // and four or more the long one.
            if (count <= 2)
                AppendNumber(out, date.wDay, static_cast<int>(count));
            else
                out += count == 3 ? s.ShortDayNames[dayOfWeek] : s.LongDayNames[dayOfWeek];
            break;
        case 'M':
            if (count <= 2)
                AppendNumber(out, date.wMonth, static_cast<int>(count));
            else
                out += count == 3 ? s.ShortMonthNames[date.wMonth - 1] : s.LongMonthNames[date.wMonth - 1];
            break;
        case 'y':
            // For 2005, y gives "5", yy gives "05", and three or more letters give "2005".
            if (count == 1)
                AppendNumber(out, date.wYear % 10, 1);
            else if (count == 2)
                AppendNumber(out, date.wYear % 100, 2);
            else
                AppendNumber(out, date.wYear, 4);
            break;
        case 'g':
            break;  // the Gregorian calendar shows no era
        // Separators and unknown letters are copied unchanged, the whole run at once.
        default:
            out.append(count, c);
            break;
        }
        i += count;
    }
    return out;
}

// Literal text waits in pending until the next field is written, so that a field the flags drop
// takes the separator before it along.
AnsiString FormatTimePicture(std::string_view picture, const SYSTEMTIME& time, DWORD flags,
                             const TFormatSettings& s)
{
    AnsiString out;
    // With "h:mm:ss tt" at 13:05:09 and TIME_NOSECONDS, the second colon waits here when ss is
    // dropped and is cleared with it. The space then waits for the marker, so the result is "1:05"
    // followed by a space and the PM text.
    AnsiString pending;
    bool wroteField = false;
    bool droppedLeading = false;  // a dropped field came first: the text after it goes too
    // Writes the waiting text and then the field. Text at the very start of a picture is kept,
    // unless a dropped field came before the first written one.
    auto emit = [&](const AnsiString& field) {
        if (wroteField || !droppedLeading)
            out += pending;
        pending.clear();
        out += field;
        wroteField = true;
    };
    // Discards the text waiting before the dropped field. With "tt h:mm" and TIME_NOTIMEMARKER
    // there is none yet, so droppedLeading makes emit discard the space that follows, giving
    // "1:05" rather than a leading space.
    auto drop = [&] {
        pending.clear();
        if (!wroteField)
            droppedLeading = true;
    };
    std::size_t i = 0;
    while (i < picture.size()) {
        char c = picture[i];
        if (c == '\'') {
            // Quoted text waits in pending as well, so it disappears with a dropped field just as
            // a separator does.
            i += AppendQuoted(picture, i, pending);
            continue;
        }
        std::size_t count = Run(picture, i);
        // Runs longer than two letters are still written with two digits.
        int digits = count >= 2 ? 2 : 1;
        AnsiString field;
        switch (c) {
        case 'h':
        case 'H': {
            unsigned hour = time.wHour;
            // TIME_FORCE24HOURFORMAT makes h behave like H. Otherwise hours map to 12 through 11:
            // 0 and 12 both show as 12, and 13 as 1.
            if (c == 'h' && (flags & TIME_FORCE24HOURFORMAT) == 0) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            AppendNumber(field, hour, digits);
            emit(field);
            break;
        }
        case 'm':
            if (flags & TIME_NOMINUTESORSECONDS) {
                drop();
            } else {
                AppendNumber(field, time.wMinute, digits);
                emit(field);
            }
            break;
        case 's':
            // Dropping minutes implies dropping seconds, so either flag is enough.
            if (flags & (TIME_NOMINUTESORSECONDS | TIME_NOSECONDS)) {
                drop();
            } else {
                AppendNumber(field, time.wSecond, digits);
                emit(field);
            }
            break;
        case 't':
            if (flags & TIME_NOTIMEMARKER) {
                drop();
            } else {
                // Noon counts as PM and midnight as AM, even if the hour itself is shown on a
                // 24-hour clock.
                const AnsiString& marker = time.wHour < 12 ? s.TimeAMString : s.TimePMString;
                // A single t shows just the first character of the marker; longer runs show all of
                // it.
                emit(count == 1 ? marker.substr(0, 1) : marker);
            }
            break;
        default:
            pending.append(count, c);
            break;
        }
        i += count;
    }
    // Text after the last field has no later field to write it, so it is added here.
    out += pending;
    return out;
}

SYSTEMTIME NowAsSystemTime()
{
    SYSTEMTIME now{};
    GetLocalTime(now);
    return now;
}

}  // namespace

LCID GetThreadLocale()
{
    return LOCALE_RUSSIAN;
}

LCID GetUserDefaultLCID()
{
    return LOCALE_RUSSIAN;
}

LCID GetSystemDefaultLCID()
{
    return LOCALE_RUSSIAN;
}

WORD GetUserDefaultLangID()
{
    // The low 16 bits of an LCID are its language identifier, so narrowing is enough.
    return static_cast<WORD>(LOCALE_RUSSIAN);
}

int GetLocaleInfo(LCID, LCTYPE type, char* buffer, int size)
{
    if (!BufferArgumentsValid(buffer, size))
        return 0;
    // Must be read before the next line removes the bit. The option bits have to go because
    // LocaleText compares plain types.
    bool asNumber = (type & LOCALE_RETURN_NUMBER) != 0;
    type &= ~(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER);
    std::optional<AnsiString> text = LocaleText(type);
    // An unknown type and a number request for a textual type fail alike.
    if (!text || (asNumber && !IsNumericType(type))) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (!asNumber)
        return CopyOut(*text, buffer, size);
    DWORD value = static_cast<DWORD>(std::strtoul(text->c_str(), nullptr, 10));
    // For a number the size is in bytes and there is no terminator, so a query answers 4.
    if (size == 0)
        return sizeof value;
    if (size < static_cast<int>(sizeof value)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Copied as bytes because a char buffer need not be aligned for a DWORD.
    std::memcpy(buffer, &value, sizeof value);
    return sizeof value;
}

int GetLocaleInfoA(LCID locale, LCTYPE type, char* buffer, int size)
{
    return GetLocaleInfo(locale, type, buffer, size);
}

int GetDateFormat(LCID, DWORD flags, const SYSTEMTIME* date, const char* format, char* buffer, int size)
{
    if (!BufferArgumentsValid(buffer, size))
        return 0;
    flags &= ~LOCALE_NOUSEROVERRIDE;
    // At most one ready-made form may be chosen, and none together with an explicit picture. The
    // two reading directions exclude each other as well.
    DWORD forms = flags & (DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH);
    bool oneForm = forms == 0 || forms == DATE_SHORTDATE || forms == DATE_LONGDATE || forms == DATE_YEARMONTH;
    if (!oneForm || (format != nullptr && forms != 0) || (flags & (DATE_LTRREADING | DATE_RTLREADING)) ==
                                                              (DATE_LTRREADING | DATE_RTLREADING)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    // No date means the current local date.
    SYSTEMTIME value = date != nullptr ? *date : NowAsSystemTime();
    TDateTime check = 0;
    // Only the verdict matters; the encoded value is not used. It rejects dates such as 31 April,
    // and FormatDatePicture depends on this check for its month and weekday indices.
    if (!TryEncodeDate(value.wYear, value.wMonth, value.wDay, check)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const TFormatSettings& s = FormatSettings();
    // An explicit picture wins, then the form chosen by the flags; the short date is the default.
    // The view borrows its text, so the picture must stay unchanged until formatting ends.
    std::string_view picture = format != nullptr                ? std::string_view(format)
                               : (flags & DATE_LONGDATE) != 0   ? std::string_view(s.LongDateFormat)
                               : (flags & DATE_YEARMONTH) != 0  ? std::string_view("MMMM yyyy")
                                                                : std::string_view(s.ShortDateFormat);
    return CopyOut(FormatDatePicture(picture, value, s), buffer, size);
}

int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, const char* format, char* buffer, int size)
{
    return GetDateFormat(locale, flags, date, format, buffer, size);
}

int GetTimeFormat(LCID, DWORD flags, const SYSTEMTIME* time, const char* format, char* buffer, int size)
{
    if (!BufferArgumentsValid(buffer, size))
        return 0;
    flags &= ~LOCALE_NOUSEROVERRIDE;
    // Any other flag is refused. Unlike the date forms, these flags may be combined with an
    // explicit picture, since they drop or alter fields in it.
    if ((flags & ~(TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT)) != 0) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    SYSTEMTIME value = time != nullptr ? *time : NowAsSystemTime();
    // The fields are unsigned, so upper bounds are enough: 23:59:59 passes and 24:00:00 fails. The
    // date part of the structure is neither checked nor used.
    if (value.wHour > 23 || value.wMinute > 59 || value.wSecond > 59 || value.wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const TFormatSettings& s = FormatSettings();
    std::string_view picture = format != nullptr ? std::string_view(format) : std::string_view(s.LongTimeFormat);
    return CopyOut(FormatTimePicture(picture, value, flags, s), buffer, size);
}

int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, const char* format, char* buffer, int size)
{
    return GetTimeFormat(locale, flags, time, format, buffer, size);
}
