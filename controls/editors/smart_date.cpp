#include "controls/editors/smart_date.h"

#include "controls/editors/date_routines.h"
#include "controls/editors/format_controller.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_routines.h"
#include "platform/rtl/variant.h"

#include <algorithm>
#include <cmath>
#include <vector>

int GetDayOfWeekIndex(TDateTime date)
{
    return GetDayOfWeekIndex(date, GetFormatController()->StartOfWeek());
}

namespace {

std::vector<AnsiString> ListSeparatorWords(bool localeSeparators)
{
    const TFormatSettings& settings = FormatSettings();
    std::vector<AnsiString> words;
    if (localeSeparators) {
        words = {AnsiString(1, GetLocaleCharText(LOCALE_SDATE, settings.DateSeparator)),
                 AnsiString(1, GetLocaleCharText(LOCALE_STIME, settings.TimeSeparator)),
                 GetLocaleText(LOCALE_S1159, "am"), GetLocaleText(LOCALE_S2359, "pm")};
    } else {
        words = {AnsiString(1, settings.DateSeparator), AnsiString(1, settings.TimeSeparator),
                 settings.TimeAMString, settings.TimePMString};
    }
    for (AnsiString& word : words)
        word = AnsiUpperCase(Trim(word));
    return words;
}

// Every occurrence of word (ignoring case) becomes as many blanks.
void BlankOutText(AnsiString& text, const AnsiString& upperWord)
{
    AnsiString upperText = AnsiUpperCase(text);
    std::size_t pos = 0;
    while ((pos = upperText.find(upperWord, pos)) != AnsiString::npos) {
        text.replace(pos, upperWord.size(), upperWord.size(), ' ');
        upperText.replace(pos, upperWord.size(), upperWord.size(), ' ');
        pos += upperWord.size();
    }
}

// Trims, then keeps one blank of every run of blanks inside the text.
void CollapseBlanks(AnsiString& text)
{
    text = Trim(text);
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t i = 1;
    while (i + 1 < text.size()) {
        if (isBlank(text[i]) && isBlank(text[i + 1]))
            text.erase(i, 1);
        else
            ++i;
    }
}

// The parts of a date that blanks separate, joined again with the locale's date separator:
// "12 02 2020 13:45" becomes "12.02.2020 13:45".
AnsiString RejoinDateParts(const AnsiString& text)
{
    const TFormatSettings& settings = FormatSettings();
    AnsiString result;
    std::size_t pos = 0;
    for (int part = 0; part < 3 && pos < text.size(); ++part) {
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view token = std::string_view(text).substr(pos, end - pos);
        if (token.find(settings.TimeSeparator) != std::string_view::npos)
            break;
        if (part > 0)
            result += settings.DateSeparator;
        result += token;
        pos = end == text.size() ? end : end + 1;
    }
    if (pos < text.size())
        result += (result.empty() ? "" : " ") + text.substr(pos);
    return result;
}

// The variant conversion of text to a date. The system's own conversion took blanks between the
// parts of a date as well as the separator; ours reads the locale's separator, so a text whose
// separators were blanked is read again with the separator put back.
TDateTime VariantTextToDate(const AnsiString& text)
{
    try {
        return VarToDateTime(Variant(text));
    } catch (const EVariantError&) {
        TDateTime date = 0;
        if (TryStrToDateTime(RejoinDateParts(text), date))
            return date;
        throw;
    }
}

// No part of a typed date or time has more than four digits: such a text is no date, and is
// refused before either reader sees it.
bool HasOverlongNumber(std::string_view text)
{
    int digits = 0;
    for (char c : text) {
        digits = c >= '0' && c <= '9' ? digits + 1 : 0;
        if (digits > 4)
            return true;
    }
    return false;
}

// A text that is only a number names no date: both readers would take it for a count of days or
// hours ("25" the 24th of January 1900, "3" three o'clock), which no one typing a date means.
// A text with the date separator between its parts is a date written short ("25.12"), even where
// the decimal separator is the same character. Separators and blanks at the ends are what a mask
// leaves of its empty places ("25.  .    "): they do not make a number a date.
bool IsBareNumber(std::string_view text)
{
    const TFormatSettings& settings = FormatSettings();
    const auto isPadding = [&](char c) { return c == settings.DateSeparator || c == ' ' || c == '_'; };
    while (!text.empty() && isPadding(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isPadding(text.back()))
        text.remove_suffix(1);
    if (text.empty() || text.find(settings.DateSeparator) != std::string_view::npos)
        return false;
    Extended number = 0;
    return TryStrToFloat(text, number, settings);
}

bool IsAcceptedDate(TDateTime date)
{
    if (!(date > -2147483648.0 && date < 2147483647.0))
        return false;
    Word year, month, day;
    DecodeDate(date, year, month, day);
    return day != 0 && year <= kMaxTypedYear;
}

}  // namespace

void PrepareDateText(AnsiString& text, bool localeSeparators)
{
    const TcxFormatController* controller = GetFormatController();
    const std::vector<AnsiString> separators = ListSeparatorWords(localeSeparators);
    for (const TcxDateTimeFormatInfo* info : {&controller->DateFormatInfo(), &controller->TimeFormatInfo()}) {
        for (const TcxDateTimeFormatItem& item : info->Items) {
            if (item.Kind != dtikString)
                continue;
            const AnsiString word = AnsiUpperCase(Trim(item.Text));
            if (!word.empty() && std::find(separators.begin(), separators.end(), word) == separators.end())
                BlankOutText(text, word);
        }
    }
    CollapseBlanks(text);
    if (localeSeparators) {
        const char separator = GetLocaleCharText(LOCALE_SDATE, FormatSettings().DateSeparator);
        std::replace(text.begin(), text.end(), separator, ' ');
    }
}

bool SmartTextToDate(std::string_view text, TDateTime& date)
{
    AnsiString trimmed = Trim(text);
    if (trimmed.empty())
        return false;
    try {
        const TcxFormatController* controller = GetFormatController();
        if (!SmartWordToDate(trimmed, Now(), controller->StartOfWeek(), date)) {
            const bool bareNumber = IsBareNumber(trimmed);
            PrepareDateText(trimmed, !controller->UsePlatformFormats());
            if (bareNumber || HasOverlongNumber(trimmed))
                date = NullDate;
            else
                date = controller->UsePlatformFormats() ? StrToDateTime(trimmed) : VariantTextToDate(trimmed);
        }
        if (IsAcceptedDate(date))
            return true;
    } catch (const Exception&) {
        // Any text that is no date ends here, as a false answer.
    }
    date = NullDate;
    return false;
}

bool TextToDateTime(std::string_view text, bool useVariant, TDateTime& date)
{
    date = NullDate;
    AnsiString prepared(text);
    try {
        PrepareDateText(prepared, useVariant);
        date = useVariant ? VariantTextToDate(prepared) : StrToDateTime(prepared);
        return true;
    } catch (const Exception&) {
        date = NullDate;
        return false;
    }
}

namespace {

AnsiString LocaleDateFormat(bool fourDigitYear, TDateTime date)
{
    const TFormatSettings& settings = FormatSettings();
    AnsiString format;
    if (GetFormatController()->UsePlatformFormats()) {
        format = settings.ShortDateFormat;
        if (TimePartOf(date) != 0)
            format += " " + settings.LongTimeFormat;
    } else {
        format = GetLocaleText(LOCALE_SSHORTDATE, settings.ShortDateFormat);
    }
    const AnsiString lower = AnsiLowerCase(format);
    const std::size_t twoDigits = lower.find("yy");
    if (fourDigitYear && twoDigits != AnsiString::npos && lower.find("yyy") == AnsiString::npos)
        format.replace(twoDigits, 2, AnsiString(4, format[twoDigits]));
    return format;
}

AnsiString DateTimeToLocaleText(bool fourDigitYear, TDateTime date)
{
    const AnsiString format = LocaleDateFormat(fourDigitYear, date);
    if (GetFormatController()->UsePlatformFormats()) {
        AnsiString text;
        DateTimeToString(text, format, date);
        return text;
    }
    SYSTEMTIME time{};
    DateTimeToSystemTime(date, time);
    char buffer[100];
    const int length = GetDateFormat(GetThreadLocale(), 0, &time, format.c_str(), buffer, sizeof buffer);
    if (length == 0) {
        try {
            return VarToStr(VarFromDateTime(date));
        } catch (const EVariantError&) {
            return {};
        }
    }
    AnsiString text(buffer, static_cast<std::size_t>(length - 1));
    if (TimePartOf(date) != 0) {
        const int timeLength = GetTimeFormat(GetThreadLocale(), 0, &time, nullptr, buffer, sizeof buffer);
        if (timeLength > 0)
            text += " " + AnsiString(buffer, static_cast<std::size_t>(timeLength - 1));
    }
    return text;
}

}  // namespace

void DateTimeToText(bool useControllerFormats, bool withTime, bool fourDigitYear, AnsiString& text,
                    TDateTime date)
{
    if (date == NullDate) {
        text.clear();
        return;
    }
    if (!useControllerFormats) {
        text = DateTimeToLocaleText(fourDigitYear, date);
        return;
    }
    const TcxFormatController* controller = GetFormatController();
    text = withTime ? FormatDateTime(controller->MaskedDateTimeEditFormat(), date)
                    : FormatDateTime(controller->MaskedDateEditFormat(), DatePartOf(date));
}
