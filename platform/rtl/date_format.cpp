/*
 * Writes date-times as text from picture strings and reads such text back, both driven by a
 * TFormatSettings. For output, FormatDateTime builds a DateTimeFormatter, which decodes the value
 * once and then walks the picture; a specifier that stands for a settings pattern makes the walk
 * call itself on that pattern, with all text going to one shared buffer. For input, ScanDate and
 * ScanTime move a Scanner along the text, and the TryStrTo functions accept the result when
 * nothing but blanks is left. The StrTo functions wrap those and turn a failure into
 * EConvertError. Overloads without settings pass on FormatSettings().
 */
#include "platform/rtl/date_format.h"

#include "platform/rtl/char_case.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"

#include <cstdio>

namespace
{

// Settings patterns may refer to each other (c uses the short date and the long time); nesting
// deeper than this is a pattern naming itself and is cut off.
constexpr int kMaxPatternDepth = 2;

// Changes A to Z and leaves other bytes alone, whatever the locale, so CP1251 letters in a picture
// are never taken for specifiers.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsAsciiLetter(char c)
{
    char lower = LowerAscii(c);
    return lower >= 'a' && lower <= 'z';
}

// Compares in CP1251 case, so that Cyrillic AM/PM strings match in either case too.
bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view prefix)
{
    // The subtraction is unsigned, so pos must not exceed text.size(); a larger pos would wrap
    // around and let the loop read past the end.
    if (text.size() - pos < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (AnsiLowerChar(text[pos + i]) != AnsiLowerChar(prefix[i]))
            return false;
    }
    return true;
}

// The digits argument is a minimum width padded with zeros, not a limit: 5 with width 2 gives
// "05", and 31 with width 1 still gives "31". The buffer holds the widest unsigned value and the
// widths used here, which are at most 4.
void AppendNumber(AnsiString& out, unsigned value, int digits)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*u", digits, value);
    out += buffer;
}

// Replaces the first %s by hand instead of using a printf call, so percent signs in the user's
// text have no effect. A message without %s comes back unchanged.
AnsiString WithText(std::string_view message, std::string_view text)
{
    AnsiString result(message);
    std::size_t at = result.find("%s");
    if (at != AnsiString::npos)
        result.replace(at, 2, text);
    return result;
}

// Holds one decoded value and the text built so far. Nested patterns append to the same FOut, so
// their output lands exactly where the specifier stood.
class DateTimeFormatter
{
public:
    DateTimeFormatter(TDateTime value, const TFormatSettings& settings) : FSettings(settings)
    {
        // A value outside the date range leaves year, month, day and weekday at 0, which is why
        // the name lookups below check their index. The time is decoded separately and stays
        // meaningful for such values.
        DecodeDateFully(value, FYear, FMonth, FDay, FDayOfWeek);
        DecodeTime(value, FHour, FMin, FSec, FMSec);
    }

    // settingsPattern: the text is one of the settings' patterns, written the Windows way.
    void Append(std::string_view format, int depth, bool settingsPattern)
    {
        // The last letter specifier seen, kept across separators and quoted text. It is local to
        // the call, so a nested pattern starts without the context of the outer picture.
        char lastToken = 0;
        std::size_t i = 0;
        while (i < format.size()) {
            char starter = format[i];
            char token = LowerAscii(starter);
            if (IsAsciiLetter(starter)) {
                // In "h:mm" the colon is not a letter, so the m run still sees h and becomes
                // minutes. The token is then stored as n, so a later m run, as in "h:mm m", is the
                // month again.
                if (token == 'm' && lastToken == 'h')
                    token = 'n';
                lastToken = token;
            }
            // Cases that don't consume the whole run overwrite count, since the end of the loop
            // advances by it.
            std::size_t count = RunLength(format, i);
            switch (token) {
            case '\'':
            case '"': {
                // The closing quote must be the same character as the opening one, so the other
                // kind can stand inside. Without a closing quote the rest of the picture is
                // copied; if the quote is the last character, substr starts at size(), which is
                // allowed and yields nothing.
                std::size_t end = format.find(starter, i + 1);
                if (end == std::string_view::npos)
                    end = format.size();
                FOut.append(format.substr(i + 1, end - i - 1));
                i = end < format.size() ? end + 1 : end;
                continue;
            }
            case 'c':
                count = 1;
                AppendPattern(FSettings.ShortDateFormat, depth);
                // The time is left out only when all four parts are zero, so one millisecond past
                // midnight already shows it.
                if (FHour != 0 || FMin != 0 || FSec != 0 || FMSec != 0) {
                    FOut += ' ';
                    AppendPattern(FSettings.LongTimeFormat, depth);
                }
                break;
            case 'd':
                switch (count) {
                case 1: AppendNumber(FOut, FDay, 1); break;
                case 2: AppendNumber(FOut, FDay, 2); break;
                case 3: AppendDayName(FSettings.ShortDayNames); break;
                case 4: AppendDayName(FSettings.LongDayNames); break;
                case 5: AppendPattern(FSettings.ShortDateFormat, depth); break;
                default: AppendPattern(FSettings.LongDateFormat, depth); break;
                }
                break;
            case 'm':
                // One or two letters give the number at that minimum width. Names need a month
                // from 1 to 12, because an undecodable date has month 0 and would index before the
                // array.
                if (count <= 2)
                    AppendNumber(FOut, FMonth, static_cast<int>(count));
                else if (FMonth >= 1 && FMonth <= 12)
                    FOut += count == 3 ? FSettings.ShortMonthNames[FMonth - 1] : FSettings.LongMonthNames[FMonth - 1];
                break;
            case 'n':
                AppendNumber(FOut, FMin, count >= 2 ? 2 : 1);
                break;
            case 'y':
                // A single y also gives two digits and yyy gives four: 2005 is "05" for y or yy
                // and "2005" for yyy or longer.
                if (count <= 2)
                    AppendNumber(FOut, FYear % 100, 2);
                else
                    AppendNumber(FOut, FYear, 4);
                break;
            case 'h': {
                unsigned hour = FHour;
                // The clock is chosen by looking ahead, because the marker comes after the hour.
                // On the 12-hour clock 0 shows as 12, 12 stays 12 and 15 becomes 3.
                if (TwelveHourClockFollows(format, i + count, settingsPattern)) {
                    if (hour == 0)
                        hour = 12;
                    else if (hour > 12)
                        hour -= 12;
                }
                AppendNumber(FOut, hour, count >= 2 ? 2 : 1);
                break;
            }
            case 's':
                AppendNumber(FOut, FSec, count >= 2 ? 2 : 1);
                break;
            case 'z':
                // A single z writes the plain number, longer runs pad to three digits: 7 ms is "7"
                // or "007".
                AppendNumber(FOut, FMSec, count >= 2 ? 3 : 1);
                break;
            case 't':
                // The same letter has two meanings. Inside a settings pattern it is the AM/PM
                // marker, with a single t giving its first character; in a caller's picture it
                // pulls in a time pattern, which is then read with the first meaning.
                if (settingsPattern) {
                    const AnsiString& marker = FHour < 12 ? FSettings.TimeAMString : FSettings.TimePMString;
                    FOut += count == 1 ? marker.substr(0, 1) : marker;
                } else {
                    AppendPattern(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, depth);
                }
                break;
            case 'a':
                // The run length of the letter a says nothing about the marker's length, so
                // AppendMarker reports how much it used, such as 5 for "am/pm".
                count = AppendMarker(format, i);
                break;
            case 'g':
                break;  // the era name: the Gregorian calendar shows none
            case '/':
                count = 1;
                // A separator of 0 means none and writes nothing, which keeps a NUL character out
                // of the text.
                if (FSettings.DateSeparator != 0)
                    FOut += FSettings.DateSeparator;
                break;
            case ':':
                count = 1;
                if (FSettings.TimeSeparator != 0)
                    FOut += FSettings.TimeSeparator;
                break;
            default:
                // Copied one character at a time and in its original case, so letters without a
                // meaning come through unchanged.
                count = 1;
                FOut += starter;
                break;
            }
            i += count;
        }
    }

    // Returned as a mutable reference so that the caller can move the text out.
    AnsiString& Result() { return FOut; }

private:
    // The letter at pos repeated, either case; the run length of a pattern letter.
    static std::size_t RunLength(std::string_view format, std::size_t pos)
    {
        return CountRun(format, pos, LowerAscii(format[pos]));
    }

    static std::size_t CountRun(std::string_view format, std::size_t pos, char lower)
    {
        std::size_t end = pos;
        while (end < format.size() && LowerAscii(format[end]) == lower)
            ++end;
        // The result is at least 1, so the loop in Append always moves forward.
        return end > pos ? end - pos : 1;
    }

    // An hour is shown on the 12-hour clock when the next specifier after it (before another
    // hour) is an AM/PM marker.
    static bool TwelveHourClockFollows(std::string_view format, std::size_t pos, bool settingsPattern)
    {
        // Quoted text is skipped, so a letter in a literal can't select the 12-hour clock. The
        // search stops at the next hour: for 15:04, "h:nn - h:nn am/pm" gives "15:04 - 3:04 pm".
        // The markers accepted here must stay the same as those in AppendMarker, or hour and
        // marker would disagree.
        bool quoted = false;
        for (std::size_t p = pos; p < format.size(); ++p) {
            char c = LowerAscii(format[p]);
            if (c == '\'' || c == '"') {
                quoted = !quoted;
            } else if (quoted) {
                continue;
            } else if (c == 'a') {
                return StartsWithNoCase(format, p, "am/pm") || StartsWithNoCase(format, p, "a/p") ||
                       StartsWithNoCase(format, p, "ampm");
            } else if (c == 't' && settingsPattern) {
                return true;
            } else if (c == 'h') {
                return false;
            }
        }
        return false;
    }

    // am/pm and a/p copy the marker as the picture writes it; ampm uses the settings' strings.
    // Returns how many characters of the picture were used.
    std::size_t AppendMarker(std::string_view format, std::size_t pos)
    {
        bool afternoon = FHour >= 12;
        // In "am/pm" the afternoon half begins 3 characters in, in "a/p" 2 characters in. Taking
        // the text from the picture keeps its case, so "AM/PM" writes "PM".
        if (StartsWithNoCase(format, pos, "am/pm")) {
            FOut.append(format.substr(afternoon ? pos + 3 : pos, 2));
            return 5;
        }
        if (StartsWithNoCase(format, pos, "a/p")) {
            FOut += format[afternoon ? pos + 2 : pos];
            return 3;
        }
        if (StartsWithNoCase(format, pos, "ampm")) {
            FOut += afternoon ? FSettings.TimePMString : FSettings.TimeAMString;
            return 4;
        }
        // A lone a that starts no marker is ordinary text, copied as one character.
        FOut += format[pos];
        return 1;
    }

    void AppendDayName(const std::array<AnsiString, 7>& names)
    {
        // Day 1 is Sunday and sits at index 0. Day 0, from a date that could not be decoded,
        // writes nothing.
        if (FDayOfWeek >= 1 && FDayOfWeek <= 7)
            FOut += names[FDayOfWeek - 1];
    }

    void AppendPattern(const AnsiString& pattern, int depth)
    {
        // The caller's picture runs at depth 0, so patterns are expanded at depths 1 and 2 and
        // dropped beyond that. A ShortDateFormat of "ddddd" therefore ends with no output instead
        // of recursing forever.
        if (depth < kMaxPatternDepth)
            Append(pattern, depth + 1, /*settingsPattern=*/true);
    }

    // Kept by reference, so the settings must outlive the formatter.
    const TFormatSettings& FSettings;
    AnsiString FOut;
    Word FYear = 0, FMonth = 0, FDay = 0, FDayOfWeek = 0;
    Word FHour = 0, FMin = 0, FSec = 0, FMSec = 0;
};

// ---------------------------------------------------------------------------------------------
// Parsing

enum class DateOrder
{
    MDY,
    DMY,
    YMD
};

// The first d, m or y decides, and the order of the rest is assumed: "dd.MM.yyyy" gives DMY, and
// any pattern that starts with the year is read as year, month, day. A pattern with none of these
// letters counts as MDY.
DateOrder GetDateOrder(std::string_view format)
{
    for (char c : format) {
        switch (LowerAscii(c)) {
        case 'd': return DateOrder::DMY;
        case 'm': return DateOrder::MDY;
        case 'y': return DateOrder::YMD;
        default: break;
        }
    }
    return DateOrder::MDY;
}

// A cursor over the text being parsed. Each reading method skips blanks first and reports success;
// Char and Text leave the cursor at the symbol they did not find, so another alternative can be
// tried there. The text is only viewed and must outlive the scanner.
class Scanner
{
public:
    explicit Scanner(std::string_view text) : FText(text) {}

    void SkipBlanks()
    {
        while (FPos < FText.size() && FText[FPos] == ' ')
            ++FPos;
    }

    bool AtEnd()
    {
        // Trailing blanks are consumed here, so they don't count as leftover input.
        SkipBlanks();
        return FPos >= FText.size();
    }

    // Up to four digits. A longer number is no number at all: were its fifth digit left for what
    // follows, "1.1.10000" would read as a date in the year 1000 followed by the hour 0.
    bool Number(Word& value, int& digits)
    {
        SkipBlanks();
        std::size_t start = FPos;
        unsigned n = 0;
        while (FPos < FText.size() && FText[FPos] >= '0' && FText[FPos] <= '9') {
            if (FPos - start == 4)
                return false;
            n = n * 10 + static_cast<unsigned>(FText[FPos] - '0');
            ++FPos;
        }
        if (FPos == start)
            return false;
        // Leading zeros count. ScanDate uses this to tell "03", a year for the century window,
        // from "0003", which is the year 3.
        digits = static_cast<int>(FPos - start);
        value = static_cast<Word>(n);
        return true;
    }

    bool Char(char c)
    {
        SkipBlanks();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }

    bool Text(std::string_view symbol)
    {
        // An empty symbol would match everywhere, so an empty TimeAMString would turn every time
        // into a morning one.
        if (symbol.empty())
            return false;
        SkipBlanks();
        if (!StartsWithNoCase(FText, FPos, symbol))
            return false;
        FPos += symbol.size();
        return true;
    }

    std::size_t Pos() const { return FPos; }
    void SetPos(std::size_t pos) { FPos = pos; }

private:
    std::string_view FText;
    std::size_t FPos = 0;
};

// Reads two or three numbers and assigns them by the order of the short date pattern. On failure
// the scanner may already have moved, so a caller that wants another reading has to start over.
bool ScanDate(Scanner& scanner, TDateTime& date, const TFormatSettings& settings)
{
    DateOrder order = GetDateOrder(settings.ShortDateFormat);
    Word n1 = 0, n2 = 0, n3 = 0;
    int l1 = 0, l2 = 0, l3 = 0;
    if (!scanner.Number(n1, l1) || !scanner.Char(settings.DateSeparator) || !scanner.Number(n2, l2))
        return false;
    int year = 0, month = 0, day = 0;
    // After a second separator a third number is required, so "1.2." fails while "1.2" is taken as
    // day and month of the current year.
    if (scanner.Char(settings.DateSeparator)) {
        if (!scanner.Number(n3, l3))
            return false;
        int yearDigits = 0;
        switch (order) {
        case DateOrder::MDY: year = n3; yearDigits = l3; month = n1; day = n2; break;
        case DateOrder::DMY: year = n3; yearDigits = l3; month = n2; day = n1; break;
        case DateOrder::YMD: year = n1; yearDigits = l1; month = n2; day = n3; break;
        }
        // With 2024 as the current year and a window of 50, centuryBase is 1974 and its century
        // 1900: "80" becomes 1980, while "30" becomes 1930, lies before 1974 and moves to 2030.
        // With a window of 0 the year stays in the current century.
        if (yearDigits <= 2) {
            int window = settings.TwoDigitYearCenturyWindow;
            int centuryBase = CurrentYear() - window;
            year += centuryBase / 100 * 100;
            if (window > 0 && year < centuryBase)
                year += 100;
        }
    } else {
        year = CurrentYear();
        if (order == DateOrder::DMY) {
            day = n1;
            month = n2;
        } else {
            month = n1;
            day = n2;
        }
    }
    // A closing separator ("01.02.2003.") is allowed.
    scanner.Char(settings.DateSeparator);
    // Checked while year is still an int, before the cast to Word. TryEncodeDate then rejects a
    // month or day that does not exist, such as 30 February.
    if (year < 1 || year > 9999)
        return false;
    return TryEncodeDate(static_cast<Word>(year), static_cast<Word>(month), static_cast<Word>(day), date);
}

// Reads an AM/PM marker: the settings' own strings or the plain AM/PM. Answers the hour to add,
// or -1 when there is none.
int ScanMarker(Scanner& scanner, const TFormatSettings& settings)
{
    // The settings' strings are tried before the plain ones, and the || stops at the first match,
    // so just one marker is consumed. Morning answers 0, which is a found marker and differs from
    // -1.
    if (scanner.Text(settings.TimeAMString) || scanner.Text("AM"))
        return 0;
    if (scanner.Text(settings.TimePMString) || scanner.Text("PM"))
        return 12;
    return -1;
}

bool ScanTime(Scanner& scanner, TDateTime& time, const TFormatSettings& settings)
{
    // The marker may stand before or after the time. The second attempt is made only if this one
    // finds nothing, so in "AM 5 PM" the PM is left over and the callers reject the text.
    int baseHour = ScanMarker(scanner, settings);
    Word hour = 0, min = 0, sec = 0, msec = 0;
    int digits = 0;
    if (!scanner.Number(hour, digits))
        return false;
    // Minutes, seconds and milliseconds are optional from the right, so "7" is 07:00. Once a
    // separator is read, though, a number must follow it.
    if (scanner.Char(settings.TimeSeparator)) {
        if (!scanner.Number(min, digits))
            return false;
        if (scanner.Char(settings.TimeSeparator)) {
            if (!scanner.Number(sec, digits))
                return false;
            // The digits are a count of milliseconds, not a decimal fraction: with a point as
            // separator, "1:02:03.5" means 5 ms.
            if (scanner.Char(settings.DecimalSeparator) && !scanner.Number(msec, digits))
                return false;
        }
    }
    if (baseHour < 0)
        baseHour = ScanMarker(scanner, settings);
    if (baseHour >= 0) {
        // With a marker the hour must be 1 to 12. Turning 12 into 0 before adding gives 0 for 12
        // AM, 12 for 12 PM and 15 for 3 PM.
        if (hour == 0 || hour > 12)
            return false;
        if (hour == 12)
            hour = 0;
        hour = static_cast<Word>(hour + baseHour);
    }
    return TryEncodeTime(hour, min, sec, msec, time);
}

}  // namespace

AnsiString FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& settings)
{
    DateTimeFormatter formatter(value, settings);
    // An empty picture means "c", the short date with the time unless it is midnight.
    formatter.Append(format.empty() ? std::string_view("c") : format, 0, /*settingsPattern=*/false);
    // Result() yields an lvalue, so without the move the text would be copied just before the
    // formatter is destroyed.
    return std::move(formatter.Result());
}

AnsiString FormatDateTime(std::string_view format, TDateTime value)
{
    return FormatDateTime(format, value, FormatSettings());
}

void DateTimeToString(AnsiString& result, std::string_view format, TDateTime value,
                      const TFormatSettings& settings)
{
    // The text is complete before result is assigned, so format may even be a view into result.
    result = FormatDateTime(format, value, settings);
}

void DateTimeToString(AnsiString& result, std::string_view format, TDateTime value)
{
    result = FormatDateTime(format, value, FormatSettings());
}

AnsiString DateTimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime("c", value, settings);
}

AnsiString DateTimeToStr(TDateTime value)
{
    return DateTimeToStr(value, FormatSettings());
}

AnsiString DateToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime("ddddd", value, settings);
}

AnsiString DateToStr(TDateTime value)
{
    return DateToStr(value, FormatSettings());
}

AnsiString TimeToStr(TDateTime value, const TFormatSettings& settings)
{
    // In a caller's picture tt is the long time pattern, not the marker. Unlike "c", it shows
    // midnight too.
    return FormatDateTime("tt", value, settings);
}

AnsiString TimeToStr(TDateTime value)
{
    return TimeToStr(value, FormatSettings());
}

bool TryStrToDate(std::string_view text, TDateTime& value, const TFormatSettings& settings)
{
    Scanner scanner(text);
    TDateTime date = 0;
    // AtEnd makes leftovers an error, so a date followed by a time fails here. The parts go into a
    // local first, so value keeps its old content on failure.
    if (!ScanDate(scanner, date, settings) || !scanner.AtEnd())
        return false;
    value = date;
    return true;
}

bool TryStrToDate(std::string_view text, TDateTime& value)
{
    return TryStrToDate(text, value, FormatSettings());
}

bool TryStrToTime(std::string_view text, TDateTime& value, const TFormatSettings& settings)
{
    Scanner scanner(text);
    TDateTime time = 0;
    if (!ScanTime(scanner, time, settings) || !scanner.AtEnd())
        return false;
    value = time;
    return true;
}

bool TryStrToTime(std::string_view text, TDateTime& value)
{
    return TryStrToTime(text, value, FormatSettings());
}

bool TryStrToDateTime(std::string_view text, TDateTime& value, const TFormatSettings& settings)
{
    Scanner scanner(text);
    TDateTime date = 0;
    TDateTime time = 0;
    if (ScanDate(scanner, date, settings)) {
        // A date alone is complete and means midnight, since time is still 0. If the rest is not a
        // time, the text is read again from the start by a new scanner: with "." as both
        // separators and day-first order, "10.30" fails as a date for month 30 and becomes 10:30.
        if (scanner.AtEnd() || (ScanTime(scanner, time, settings) && scanner.AtEnd())) {
            value = ComposeDateTime(date, time);
            return true;
        }
    }
    // Not a date, or a date followed by something that is not a time: the text may be a time alone.
    return TryStrToTime(text, value, settings);
}

bool TryStrToDateTime(std::string_view text, TDateTime& value)
{
    return TryStrToDateTime(text, value, FormatSettings());
}

TDateTime StrToDate(std::string_view text, const TFormatSettings& settings)
{
    TDateTime value = 0;
    if (!TryStrToDate(text, value, settings))
        throw EConvertError(WithText(SInvalidDate, text));
    return value;
}

TDateTime StrToDate(std::string_view text)
{
    return StrToDate(text, FormatSettings());
}

TDateTime StrToTime(std::string_view text, const TFormatSettings& settings)
{
    TDateTime value = 0;
    if (!TryStrToTime(text, value, settings))
        throw EConvertError(WithText(SInvalidTime, text));
    return value;
}

TDateTime StrToTime(std::string_view text)
{
    return StrToTime(text, FormatSettings());
}

TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings)
{
    TDateTime value = 0;
    // The message names the whole text and speaks of a date and time, although the last attempt
    // read it as a time alone.
    if (!TryStrToDateTime(text, value, settings))
        throw EConvertError(WithText(SInvalidDateTime, text));
    return value;
}

TDateTime StrToDateTime(std::string_view text)
{
    return StrToDateTime(text, FormatSettings());
}
