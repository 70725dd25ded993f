#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/types.h"

#include <array>
#include <string_view>
#include <vector>

struct TFormatSettings;

// A date or time picture ("dd.MM.yyyy", "h:mm AM/PM") taken apart into the items an editor mask
// is built from.
enum TcxDateTimeFormatItemKind : Byte
{
    dtikString,         // literal text
    dtikYear,           // "YY" or "YYYY"
    dtikMonth,          // one to four "M" (three or four: a month name)
    dtikDay,            // one to four "D" (three or four: a weekday name)
    dtikHour,           // "H" or "HH", prefixed with "12" or "24"
    dtikMin,            // "N" or "NN"
    dtikSec,            // "S" or "SS"
    dtikMSec,           // one to three "Z"
    dtikTimeSuffix,     // the AM/PM sign as written: "AM/PM", "A/P" or "AMPM"
    dtikDateSeparator,
    dtikTimeSeparator,
};
inline constexpr int kDateTimeFormatItemKindCount = 11;

struct TcxDateTimeFormatItem
{
    TcxDateTimeFormatItemKind Kind = dtikString;
    AnsiString Text;
};

struct TcxDateTimeFormatInfo
{
    std::array<bool, kDateTimeFormatItemKindCount> Defined{};
    std::vector<TcxDateTimeFormatItem> Items;
};

// Parses a picture with the settings' own patterns for the nested letters (c, ddddd, t, ...).
// A picture with an era (g) gives an empty info.
void ParseDateTimeFormat(std::string_view format, const TFormatSettings& settings,
                         TcxDateTimeFormatInfo& info);

// The characters an item takes in formatted text.
int GetFormatItemWidth(const TcxDateTimeFormatItem& item, const TFormatSettings& settings);

// The kind of an AM/PM item: 0 "A/P", 1 "AM/PM", 2 the settings' own strings.
int GetAMPMItemKind(const TcxDateTimeFormatItem& item);

// The item under a 1-based position of formatted text; false below 1 or beyond the last item.
bool GetDateTimeFormatItemAt(const TcxDateTimeFormatInfo& info, const TFormatSettings& settings,
                             int position, TcxDateTimeFormatItemKind& kind, int& start, int& length,
                             int& ampmKind);
