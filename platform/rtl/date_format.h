#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/types.h"

#include <string_view>

// Date and time texts in the runtime's picture syntax, read case-insensitively:
//   c        short date, then the long time unless the time is midnight
//   d dd     day; ddd dddd short and long day names; ddddd short date; dddddd long date
//   m mm     month, or minutes right after an h/hh; mmm mmmm short and long month names
//   yy yyyy  two- and four-digit year
//   h hh     hour (12-hour when an am/pm specifier follows later in the picture)
//   n nn     minutes; s ss seconds; z zzz milliseconds
//   t tt     short and long time
//   am/pm a/p  the marker in the picture's own case; ampm the settings' TimeAMString/TimePMString
//   g gg     the era, which the Gregorian calendar leaves empty
//   / :      the settings' date and time separators
//   'x' "x"  quoted text, copied as it stands
// Other characters are copied. The settings keep their patterns in the Windows way
// ("dd.MM.yyyy", "H:mm:ss", "h:mm:ss tt"); inside those, t and tt are the AM/PM marker, since
// that is what they mean there.
AnsiString FormatDateTime(std::string_view format, TDateTime value);
AnsiString FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& settings);
void DateTimeToString(AnsiString& result, std::string_view format, TDateTime value);
void DateTimeToString(AnsiString& result, std::string_view format, TDateTime value,
                      const TFormatSettings& settings);

AnsiString DateTimeToStr(TDateTime value);  // short date + long time, time left out at midnight
AnsiString DateTimeToStr(TDateTime value, const TFormatSettings& settings);
AnsiString DateToStr(TDateTime value);
AnsiString DateToStr(TDateTime value, const TFormatSettings& settings);
AnsiString TimeToStr(TDateTime value);
AnsiString TimeToStr(TDateTime value, const TFormatSettings& settings);

// Parsing follows the order of day, month and year in ShortDateFormat and the settings'
// separators. Two numbers are day and month (or month and day) of the current year. A year of
// one or two digits falls in the century window: within TwoDigitYearCenturyWindow years before
// the current year, or later. A time is hour[:min[:sec[.msec]]] with an optional AM/PM marker
// (the settings' strings or AM/PM), the decimal separator before the milliseconds. Blanks around
// the parts are allowed; anything else left over fails. Failures raise EConvertError with
// SInvalidDate, SInvalidTime or SInvalidDateTime naming the text.
bool TryStrToDate(std::string_view text, TDateTime& value);
bool TryStrToDate(std::string_view text, TDateTime& value, const TFormatSettings& settings);
bool TryStrToTime(std::string_view text, TDateTime& value);
bool TryStrToTime(std::string_view text, TDateTime& value, const TFormatSettings& settings);
bool TryStrToDateTime(std::string_view text, TDateTime& value);
bool TryStrToDateTime(std::string_view text, TDateTime& value, const TFormatSettings& settings);
TDateTime StrToDate(std::string_view text);
TDateTime StrToDate(std::string_view text, const TFormatSettings& settings);
TDateTime StrToTime(std::string_view text);
TDateTime StrToTime(std::string_view text, const TFormatSettings& settings);
TDateTime StrToDateTime(std::string_view text);
TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings);
