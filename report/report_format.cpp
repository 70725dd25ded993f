/*
 * Turns variants into display text and parses the format that an expression may carry after " #".
 * ParseInlineFormat yields a format word and string, which FormatValue unpacks to choose the
 * number, date or boolean routine. These routines let conversion errors escape, and FormatValue
 * catches them and falls back to plain text. Kind 4 means the caller's format string in each of
 * them; the other kinds index built-in or localized patterns.
 */
#include "report/report_format.h"

#include "platform/rtl/date_format.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/string_routines.h"
#include "report/report_strings.h"

#include <algorithm>
#include <cmath>

namespace
{
// Fallbacks for an empty date resource string. The time patterns below have no resource and are
// used directly.
constexpr const char* kDateFormats[] = {"mm.dd.yy", "mm.dd.yyyy", "d mmm yyyy"};
constexpr const char* kTimeFormats[] = {"hh:nn:ss", "h:nn:ss", "hh:nn", "h:nn"};
constexpr const char* kBooleanFormats[] = {"0;1", "No;Yes", "_;x", "False;True"};

// Head "##0." with 2 decimals gives "##0.##"; a negative count adds nothing.
AnsiString DecimalPattern(std::string_view head, Integer decimals)
{
    return AnsiString(head) + AnsiString(std::size_t(std::max(decimals, 0)), '#');
}

AnsiString FormatNumber(const Variant& value, Integer kind, Integer decimals, std::string_view formatString)
{
    const Extended number = value.AsExtended();
    // With 1234.5, 2 decimals and the usual point and comma, kinds 0 to 3 give 1234.5, 1234.50,
    // 1,234.5 and 1,234.50. The # patterns drop trailing zeros, the other two keep them.
    switch (kind) {
    case 0: return FormatFloat(DecimalPattern("##0.", decimals), number);
    case 1: return FloatToStrF(number, ffFixed, 15, decimals);
    case 2: return FormatFloat(DecimalPattern("#,##0.", decimals), number);
    case 3: return FloatToStrF(number, ffNumber, 15, decimals);
    default: return FormatFloat(formatString, number);
    }
}

AnsiString FormatDate(const Variant& value, Integer category, Integer kind, std::string_view formatString)
{
    const TDateTime date = value.AsDateTime();
    if (kind == fmtCustomKind)
        return FormatDateTime(formatString, date);
    if (category == fmtTime)
        return FormatDateTime(kTimeFormats[std::clamp(kind, 0, 3)], date);
    if (kind == 3)
        return FormatDateTime(FormatSettings().LongDateFormat, date);
    // The resource numbers of the patterns are consecutive. The clamp keeps an unexpected kind
    // inside the table, so kind 7 uses the third pattern.
    const AnsiString pattern = LoadReportString(kResFirstDateFormat + std::clamp(kind, 0, 2));
    return FormatDateTime(pattern.empty() ? AnsiString(kDateFormats[std::clamp(kind, 0, 2)]) : pattern, date);
}

AnsiString FormatBoolean(const Variant& value, Integer kind, std::string_view formatString)
{
    AnsiString pattern(formatString);
    if (kind != fmtCustomKind) {
        pattern = LoadReportString(kResFirstBooleanFormat + std::clamp(kind, 0, 3));
        if (pattern.empty())
            pattern = kBooleanFormats[std::clamp(kind, 0, 3)];
    }
    // The false text comes first: "No;Yes" shows Yes for a nonzero value. Without a semicolon the
    // whole pattern is the false text and true shows as nothing.
    const std::size_t semicolon = pattern.find(';');
    const AnsiString falseText = pattern.substr(0, semicolon);
    const AnsiString trueText = semicolon == AnsiString::npos ? AnsiString() : pattern.substr(semicolon + 1);
    return value.AsInteger() != 0 ? trueText : falseText;
}

AnsiString PlainText(const Variant& value)
{
    if (value.Type() == varNull)
        return {};
    // A time of day ([TIME]) carries the zero day, which is no date to print.
    if (value.Type() == varDate && std::trunc(double(value.AsDateTime())) == 0)
        return TimeToStr(value.AsDateTime());
    return value.AsString();
}
}

AnsiString FormatValue(const Variant& value, Integer formatWord, std::string_view formatString)
{
    if (value.Type() == varEmpty || value.Type() == varNull)
        return {};
    // Blank text gives an empty result under every category, before any conversion is tried.
    if ((value.Type() == varString || value.Type() == varOleStr) && Trim(value.AsString()).empty())
        return {};
    // For example 0x0102022E unpacks to category 1 (number), kind 2, 2 decimals and the separator
    // '.', which is 0x2E.
    const Integer category = (formatWord >> 24) & 0x0F;
    const Integer kind = (formatWord >> 16) & 0xFF;
    const Integer decimals = (formatWord >> 8) & 0xFF;
    const char separator = char(formatWord & 0xFF);
    try {
        switch (category) {
        case fmtNumber: {
            // The separator is changed in a copy that the scope object applies while the number is
            // formatted; 0 keeps the current separator.
            TFormatSettings settings = FormatSettings();
            if (separator != 0)
                settings.DecimalSeparator = separator;
            FormatSettingsScope scope(settings);
            return FormatNumber(value, kind, decimals, formatString);
        }
        case fmtDate: case fmtTime: return FormatDate(value, category, kind, formatString);
        case fmtBoolean: return FormatBoolean(value, kind, formatString);
        // Takes fmtText and any category without a case of its own.
        default: return PlainText(value);
        }
    } catch (const Exception&) {
        return PlainText(value);  // a value the format cannot take shows as it is
    }
}

InlineFormat ParseInlineFormat(std::string_view expression, Integer ownWord, std::string_view ownString)
{
    InlineFormat result{AnsiString(expression), ownWord, AnsiString(ownString), false};
    // The last mark counts, so an earlier " #" stays part of the expression. With nothing after
    // the mark the text is returned whole and HasFormat stays false.
    const std::size_t mark = expression.rfind(" #");
    if (mark == std::string_view::npos || mark + 2 >= expression.size())
        return result;
    AnsiString format(expression.substr(mark + 2));
    const char first = format[0];
    const bool digitFirst = first >= '0' && first <= '9';
    // A bare digit is short for a number format: "#2,2" is read as "N2,2".
    if (digitFirst)
        format.insert(0, "N");
    const char letter = char(std::toupper(static_cast<unsigned char>(format[0])));
    if (letter == 'N') {
        const bool secondIsDigit = format.size() > 1 && format[1] >= '0' && format[1] <= '9';
        Integer kind = secondIsDigit ? 1 : 0;
        char separator = 0;
        Integer decimals = 0;
        // The last of these characters is the decimal separator to display. It becomes '.' in the
        // string because format patterns mark the decimal place with a point, so "N##0,00" gives
        // the string "##0.00" with separator ',' and 1234.5 shows as 1234,50.
        const std::size_t at = format.find_last_of(",-.");
        if (at != AnsiString::npos && at >= 1) {
            separator = format[at];
            format[at] = '.';
            // A digit after N selects fixed notation, and only the digits behind the separator set
            // the decimals: "N2,2" gives kind 1 with 2 decimals, "N2" gives none.
            if (secondIsDigit) {
                std::size_t end = at + 1;
                while (end < format.size() && format[end] >= '0' && format[end] <= '9')
                    ++end;
                decimals = StrToIntDef(format.substr(at + 1, end - at - 1), 0);
            }
        }
        if (!secondIsDigit) {
            result.FormatString = format.substr(1);
            kind += fmtCustomKind;
        }
        result.Word = MakeFormatWord(fmtNumber, kind, decimals, separator);
    } else if (letter == 'D' || letter == 'T') {
        // Times can share the date category, as FormatDate treats the custom kind alike for both.
        result.Word = MakeFormatWord(fmtDate, fmtCustomKind, 0, 0);
        result.FormatString = format.substr(1);
    } else if (letter == 'B') {
        result.Word = MakeFormatWord(fmtBoolean, fmtCustomKind, 0, 0);
        result.FormatString = format.substr(1);
    } else {
        // The mark and its text are still cut off and HasFormat is set, but Word and FormatString
        // keep the object's own values from the start.
        result.Expression = AnsiString(expression.substr(0, mark));
        result.HasFormat = true;
        return result;
    }
    result.Expression = AnsiString(expression.substr(0, mark));
    result.HasFormat = true;
    return result;
}
