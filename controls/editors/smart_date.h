#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <string_view>

// Typed text to a date and a date to text, by the format controller's formats and the locale.
// None of these raise: a text that is no date answers false with the null date.

// 0 for the first day of the format controller's week ... 6 for the last.
int GetDayOfWeekIndex(TDateTime date);

// A smart word with an optional day offset ("eom-3"), else a date and time in the locale's
// format; only dates of years 1 to 9999 are taken.
bool SmartTextToDate(std::string_view text, TDateTime& date);
// The locale conversion of a date and time (the variant conversion when useVariant).
bool TextToDateTime(std::string_view text, bool useVariant, TDateTime& date);
// Blanks out the literal words of the controller's formats and extra blanks, so that only the
// numbers and separators of a typed date remain; with localeSeparators the date separator
// becomes a blank too.
void PrepareDateText(AnsiString& text, bool localeSeparators);
// Empty for the null date; else the controller's masked edit format (with or without the time),
// or the locale's short date (with the time when there is one).
void DateTimeToText(bool useControllerFormats, bool withTime, bool fourDigitYear, AnsiString& text,
                    TDateTime date);
