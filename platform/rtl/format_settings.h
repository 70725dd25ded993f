#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <array>

// The process-wide number, date and currency conventions. Defaults are Russian; tests and the
// report engine may change fields and restore them (FormatSettingsScope).
// The thousand separator is a blank (0x20), not NBSP, so that texts stay plain in every font.
struct TFormatSettings
{
    char DecimalSeparator = ',';
    char ThousandSeparator = ' ';
    char DateSeparator = '.';
    char TimeSeparator = ':';
    char ListSeparator = ';';
    AnsiString CurrencyString;          // "р."
    Byte CurrencyFormat = 3;            // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    Byte NegCurrFormat = 8;             // 8 "-1 $"
    Byte CurrencyDecimals = 2;
    AnsiString ShortDateFormat;         // "dd.MM.yyyy"
    AnsiString LongDateFormat;          // "d MMMM yyyy 'г.'"
    AnsiString ShortTimeFormat;         // "H:mm"
    AnsiString LongTimeFormat;          // "H:mm:ss"
    AnsiString TimeAMString;            // empty: a 24-hour clock
    AnsiString TimePMString;
    std::array<AnsiString, 12> ShortMonthNames;
    std::array<AnsiString, 12> LongMonthNames;
    std::array<AnsiString, 7> ShortDayNames;  // index 0 is Sunday
    std::array<AnsiString, 7> LongDayNames;
    Byte FirstDayOfWeek = 0;            // LOCALE_IFIRSTDAYOFWEEK: 0 is Monday
    Byte FirstWeekOfYear = 2;           // LOCALE_IFIRSTWEEKOFYEAR: 2 is the first four-day week
    Word TwoDigitYearCenturyWindow = 50;
    AnsiString HexDisplayPrefix = "$";

    static TFormatSettings Russian();
};



// The settings every formatting routine reads when it is not given its own.
TFormatSettings& FormatSettings();

// Replaces the process-wide settings for the life of the scope, then restores them.
class FormatSettingsScope
{
public:
    explicit FormatSettingsScope(const TFormatSettings& settings) : FSaved(FormatSettings())
    {
        FormatSettings() = settings;
    }
    ~FormatSettingsScope() { FormatSettings() = FSaved; }
    FormatSettingsScope(const FormatSettingsScope&) = delete;
    FormatSettingsScope& operator=(const FormatSettingsScope&) = delete;

private:
    TFormatSettings FSaved;
};
