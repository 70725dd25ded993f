/*
 * Derives the masks and display formats of the date, time and currency editors from the
 * process-wide format settings. Refresh parses the locale's formats into item lists, and the Build
 * methods turn those lists into text, each in its own syntax; the getters then hand out the stored
 * results. The first listener brings a hidden window into being, and the last one to leave takes
 * it away. A locale change reaching that window runs Refresh before the listeners are told, so
 * they read the new values; a clock change is only passed on.
 */
#include "controls/editors/format_controller.h"

#include "controls/editors/date_routines.h"
#include "platform/forms/application.h"
#include "platform/forms/object_window.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<TcxFormatController> gFormatController;

// Used for day and month items: one or two letters stand for a number, three or more for a name.
bool IsNameItem(const TcxDateTimeFormatItem& item)
{
    return item.Text.size() > 2;
}

// A separator character as a regular-expression mask writes it.
AnsiString RegExprSeparator(char separator)
{
    if (separator == '\0')
        return {};
    // The mask language does not allow a space after a backslash, so a space is quoted instead.
    // Other separators are escaped, so that '.' becomes "\." and matches only itself.
    if (separator == ' ')
        return "' '";
    return AnsiString("\\") + separator;
}

AnsiString QuotedAlternatives(const std::array<AnsiString, 12>& names)
{
    AnsiString result;
    for (const AnsiString& name : names) {
        if (!result.empty())
            result += '|';
        result += "'" + name + "'";
    }
    return result;
}

AnsiString RegExprAMPM(const TcxDateTimeFormatItem& item, const TFormatSettings& settings)
{
    // The two fixed kinds are written out here; the remaining kinds take the locale's own texts.
    // Each group ends in '?', so the user may leave the suffix out.
    switch (GetAMPMItemKind(item)) {
    case 0:
        return "(A|P)?";
    case 1:
        return "(AM|PM)?";
    default:
        break;
    }
    const AnsiString& am = settings.TimeAMString;
    const AnsiString& pm = settings.TimePMString;
    if (am.empty() && pm.empty())
        return {};
    // With just one of the two texts set, that one alone is optional, which avoids an empty
    // alternative in the mask.
    if (am.empty() || pm.empty())
        return "('" + (am.empty() ? pm : am) + "')?";
    return "('" + am + "'|'" + pm + "')?";
}

// Both parts of a currency format, by the locale's positive (0-3) and negative (0-15) patterns,
// with S the symbol and F the number.
AnsiString PlaceCurrency(int pattern, bool negative, const AnsiString& s, const AnsiString& f)
{
    // Both switches let their last pattern also take values out of range: positive 3 and negative
    // 15. With the symbol "$" and the number ",0.00", negative pattern 0 gives "($,0.00)" and
    // pattern 8 gives "-,0.00 $".
    if (!negative) {
        switch (pattern) {
        case 0: return s + f;
        case 1: return f + s;
        case 2: return s + " " + f;
        default: return f + " " + s;
        }
    }
    switch (pattern) {
    case 0: return "(" + s + f + ")";
    case 1: return "-" + s + f;
    case 2: return s + "-" + f;
    case 3: return s + f + "-";
    case 4: return "(" + f + s + ")";
    case 5: return "-" + f + s;
    case 6: return f + "-" + s;
    case 7: return f + s + "-";
    case 8: return "-" + f + " " + s;
    case 9: return "-" + s + " " + f;
    case 10: return f + " " + s + "-";
    case 11: return s + " " + f + "-";
    case 12: return s + " -" + f;
    case 13: return f + "- " + s;
    case 14: return "(" + s + " " + f + ")";
    default: return "(" + f + " " + s + ")";
    }
}

}  // namespace

TcxFormatController::TcxFormatController()
{
    Refresh();
}

TcxFormatController::~TcxFormatController()
{
    DeallocateHWnd(FWindow);
}

void TcxFormatController::Refresh()
{
    FCurrencyFormat = BuildCurrencyFormat();
    FStartOfWeek = GetLocaleStartOfWeek();
    RebuildDateTimeFormats(true);
    FDateEditFormat = BuildDateEditFormat(false);
}

AnsiString TcxFormatController::GetSourceFormat(TcxDateTimeSourceFormat format) const
{
    const TFormatSettings& settings = FormatSettings();
    switch (format) {
    case dtsShortDate:
        return settings.ShortDateFormat;
    case dtsLongTime:
        return settings.LongTimeFormat;
    default:
        return settings.ShortDateFormat + " " + settings.LongTimeFormat;
    }
}

AnsiString TcxFormatController::BuildRegExprDatePart() const
{
    return BuildRegExprMask(FDateFormatInfo, dtpDate);
}

void TcxFormatController::RebuildDateTimeFormats(bool withSmartWords)
{
    const TFormatSettings& settings = FormatSettings();
    // The three lists must be parsed before anything below, since the masks are built from them
    // and not from the settings' format texts.
    ParseDateTimeFormat(GetSourceFormat(dtsShortDate), settings, FDateFormatInfo);
    ParseDateTimeFormat(GetSourceFormat(dtsLongTime), settings, FTimeFormatInfo);
    ParseDateTimeFormat(GetSourceFormat(dtsDateTime), settings, FDateTimeFormatInfo);

    FDateEditMask = BuildStandardMask(FDateFormatInfo, smmDate);
    FStandardDateEditMask = FDateEditMask;

    FRegExprDateEditMask = BuildRegExprDatePart();
    if (withSmartWords)
        AddSmartWordsToRegExprMask(FRegExprDateEditMask, false);

    // The date part is built afresh because FRegExprDateEditMask may already contain the smart
    // words. The time group is optional, so a date alone is also accepted.
    FRegExprDateTimeEditMask = BuildRegExprDatePart() + " ' '(" + BuildRegExprMask(FTimeFormatInfo, dtpTime) + ")?";
    if (withSmartWords)
        AddSmartWordsToRegExprMask(FRegExprDateTimeEditMask, true);

    FStandardDateTimeEditMask = BuildStandardMask(FDateTimeFormatInfo, smmDateTime);
    FMaskedDateEditFormat = BuildMaskedEditFormat(FDateFormatInfo);
    FMaskedDateTimeEditFormat = BuildMaskedEditFormat(FDateTimeFormatInfo);
}

AnsiString TcxFormatController::BuildStandardMask(const TcxDateTimeFormatInfo& info,
                                                  TcxStandardMaskMode mode) const
{
    if (info.Items.empty())
        return {};
    const TFormatSettings& settings = FormatSettings();
    // In this mask syntax 9 is an optional digit, 0 a required one, l an optional letter and c an
    // optional character of any kind. Items for day, separator, month, separator and a four-digit
    // year give "!99/99/9999;1; ", while hour, separator and minute in time mode give "00:00;1;0".
    AnsiString mask = mode == smmTime ? "" : "!";
    for (const TcxDateTimeFormatItem& item : info.Items) {
        switch (item.Kind) {
        case dtikString:
            // Each character gets its own backslash, because a backslash makes only the next
            // character literal.
            for (char c : item.Text)
                mask += AnsiString("\\") + c;
            break;
        case dtikYear:
            mask += item.Text == "YY" ? "99" : "9999";
            break;
        case dtikMonth:
        case dtikDay:
            // A name gets three places whatever its full length; BuildMaskedEditFormat shortens
            // names to match.
            mask += IsNameItem(item) ? "lll" : "99";
            break;
        case dtikHour:
        case dtikMin:
        case dtikSec:
            mask += mode == smmTime ? "00" : "99";
            break;
        case dtikTimeSuffix:
            mask += AnsiString(static_cast<std::size_t>(GetFormatItemWidth(item, settings)), 'c');
            break;
        case dtikDateSeparator:
            mask += '/';
            break;
        case dtikTimeSeparator:
            mask += ':';
            break;
        case dtikMSec:
            break;
        }
    }
    // The field after the first semicolon keeps the literals in the edited text, and the last one
    // is the character shown for an empty place: 0 for times, a space otherwise.
    return mask + (mode == smmTime ? ";1;0" : ";1; ");
}

AnsiString TcxFormatController::BuildRegExprMask(const TcxDateTimeFormatInfo& info,
                                                 TcxDateTimePart part) const
{
    const TFormatSettings& settings = FormatSettings();
    const bool date = part == dtpDate;
    AnsiString mask;
    // Items of the other part are skipped, so one list can serve for either part. Literal text is
    // the exception: it is added whichever part is asked for.
    for (const TcxDateTimeFormatItem& item : info.Items) {
        switch (item.Kind) {
        case dtikString:
            mask += "'" + item.Text + "'";
            break;
        case dtikYear:
            if (date)
                mask += item.Text == "YY" ? "\\d\\d" : "\\d\\d\\d\\d";
            break;
        case dtikMonth:
            // A month may be typed as a number or as a name, whatever the format shows. Four
            // letters select the long names, any other length the short ones.
            if (date)
                mask += "((0?[1-9]|1[012])|(" +
                        QuotedAlternatives(item.Text.size() == 4 ? settings.LongMonthNames
                                                                 : settings.ShortMonthNames) +
                        "))";
            break;
        case dtikDay:
            if (date)
                mask += "([012]?[1-9]|[123]0|31)";
            break;
        case dtikDateSeparator:
            if (date)
                mask += RegExprSeparator(GetLocaleCharText(LOCALE_SDATE, settings.DateSeparator));
            break;
        case dtikHour:
            if (!date)
                mask += item.Text.starts_with("12") ? "(0?[1-9]|1[012])" : "([01]?\\d|2[0-3])";
            break;
        case dtikMin:
        case dtikSec:
            if (!date)
                mask += "[0-5]?\\d";
            break;
        case dtikTimeSuffix:
            if (!date)
                mask += RegExprAMPM(item, settings);
            break;
        case dtikTimeSeparator:
            if (!date)
                mask += RegExprSeparator(GetLocaleCharText(LOCALE_STIME, settings.TimeSeparator));
            break;
        case dtikMSec:
            break;
        }
    }
    return mask;
}

// Writes the display format that goes with the standard mask. Numbers for day, month, hour, minute
// and second are widened to two digits and names cut to three letters, so that the text fills the
// mask's places: a month item "MMMM" becomes "mmm", and "M" becomes "mm".
AnsiString TcxFormatController::BuildMaskedEditFormat(const TcxDateTimeFormatInfo& info) const
{
    AnsiString format;
    for (const TcxDateTimeFormatItem& item : info.Items) {
        switch (item.Kind) {
        case dtikString:
            format += "'" + item.Text + "'";
            break;
        case dtikYear:
        case dtikTimeSuffix:
            format += AnsiLowerCase(item.Text);
            break;
        case dtikMonth:
            format += IsNameItem(item) ? "mmm" : "mm";
            break;
        case dtikDay:
            format += IsNameItem(item) ? "ddd" : "dd";
            break;
        case dtikHour:
            format += "hh";
            break;
        case dtikMin:
            // Minutes are written "nn", since "mm" already means the month.
            format += "nn";
            break;
        case dtikSec:
            format += "ss";
            break;
        case dtikDateSeparator:
            format += '/';
            break;
        case dtikTimeSeparator:
            format += ':';
            break;
        case dtikMSec:
            break;
        }
    }
    return format;
}

// Copies the short date format run by run, where a run is one character repeated. Single 'd' and
// 'M' are doubled, so "d/M/yyyy" becomes "dd/MM/yyyy". With cutMonths, a run of more than three
// 'M' is cut to three: "d MMMM yyyy" becomes "dd MMM yyyy".
AnsiString TcxFormatController::BuildDateEditFormat(bool cutMonths) const
{
    const AnsiString& source = FormatSettings().ShortDateFormat;
    AnsiString format;
    std::size_t pos = 0;
    while (pos < source.size()) {
        const char c = source[pos];
        std::size_t run = 1;
        while (pos + run < source.size() && source[pos + run] == c)
            ++run;
        // The position moves by the length found in the source, so this must come before run is
        // changed to the length to write.
        pos += run;
        if ((c == 'd' || c == 'M') && run == 1)
            run = 2;
        else if (c == 'M' && cutMonths && run > 3)
            run = 3;
        format += AnsiString(run, c);
    }
    return format;
}

AnsiString TcxFormatController::BuildCurrencyFormat() const
{
    const TFormatSettings& settings = FormatSettings();
    // Two decimals give ",0.00": thousands separators, at least one digit before the point and two
    // after it.
    const AnsiString number = ",0." + AnsiString(settings.CurrencyDecimals, '0');
    AnsiString symbol;
    for (char c : settings.CurrencyString) {
        // A comma or point in the symbol would be read as part of the number format, so it is
        // quoted: "kr." becomes "kr'.'".
        if (c == ',' || c == '.')
            symbol += AnsiString("'") + c + "'";
        else
            symbol += c;
    }
    // Without a symbol both parts are the number alone (a sign for the negative one).
    if (symbol.empty())
        return number + ";-" + number;
    // The semicolon divides the positive from the negative section. For the symbol "$", two
    // decimals and both patterns 0, the result is "$,0.00;($,0.00)".
    return PlaceCurrency(settings.CurrencyFormat, false, symbol, number) + ";" +
           PlaceCurrency(settings.NegCurrFormat, true, symbol, number);
}

int TcxFormatController::GetLocaleStartOfWeek() const
{
    const AnsiString text = GetLocaleText(LOCALE_IFIRSTDAYOFWEEK, "0");
    // Windows counts from Monday as 0, while FStartOfWeek counts from Sunday as 0. Monday "0" thus
    // gives 1 and Sunday "6" gives (6 + 1) % 7 = 0. An unusable text counts as Monday.
    const int monday0 = text.empty() || text[0] < '0' || text[0] > '6' ? 0 : text[0] - '0';
    return (monday0 + 1) % 7;
}

int TcxFormatController::GetFormatTextLength(const TcxDateTimeFormatInfo& info) const
{
    int length = 0;
    for (const TcxDateTimeFormatItem& item : info.Items)
        length += GetFormatItemWidth(item, FormatSettings());
    return length;
}

void TcxFormatController::AddListener(IcxFormatListener* listener)
{
    // Adding a listener twice has no effect, so a single removal is enough to take it out.
    if (std::find(FListeners.begin(), FListeners.end(), listener) != FListeners.end())
        return;
    FListeners.push_back(listener);
    if (FWindow == nullptr)
        FWindow = AllocateHWnd(TWndMethod(this, &TcxFormatController::WndProc));
}

void TcxFormatController::RemoveListener(IcxFormatListener* listener)
{
    std::erase(FListeners, listener);
    // The window goes with the last listener, and a later AddListener makes a new one. Removing an
    // unknown listener changes nothing in the list.
    if (FListeners.empty() && FWindow != nullptr) {
        DeallocateHWnd(FWindow);
        FWindow = nullptr;
    }
}

void TcxFormatController::NotifyFormatChanged()
{
    // The loop runs over a copy, so a listener that adds or removes entries while being called
    // does not disturb the iteration. One added meanwhile is first told at the next change.
    const std::vector<IcxFormatListener*> listeners = FListeners;
    for (IcxFormatListener* listener : listeners)
        listener->FormatChanged();
}

void TcxFormatController::NotifyTimeChanged()
{
    const std::vector<IcxFormatListener*> listeners = FListeners;
    for (IcxFormatListener* listener : listeners) {
        // The two listener interfaces are unrelated, so this casts across the object's actual
        // class. It gives null for a listener that implements only format changes, and that one is
        // passed over.
        if (auto* timeListener = dynamic_cast<IcxTimeChangeListener*>(listener))
            timeListener->TimeChanged();
    }
}

namespace {

bool IsLocaleChange(const TMessage& message)
{
    // LParam is checked here because it is read as a text pointer below. Windows sends "intl" in
    // it when the regional settings change.
    if (message.Msg != WM_WININICHANGE || message.WParam != 0 || message.LParam == 0)
        return false;
    const TApplication* application = ApplicationOrNull();
    return std::strcmp(reinterpret_cast<const char*>(message.LParam), "intl") == 0 &&
           (application == nullptr || application->UpdateFormatSettings);
}

}  // namespace

void TcxFormatController::WndProc(TMessage& message)
{
    try {
        if (IsLocaleChange(message)) {
            // The locale settings are the process-wide format settings themselves: nothing to
            // read again before the rebuild.
            Refresh();
            NotifyFormatChanged();
            message.Result = 0;
        } else if (message.Msg == WM_TIMECHANGE) {
            NotifyTimeChanged();
            message.Result = 0;
        } else {
            message.Result = DefWindowProc(FWindow, message.Msg, message.WParam, message.LParam);
        }
    } catch (const Exception&) {
        // Errors from the rebuild or from a listener go to the application's handler, so they do
        // not travel on through the window procedure. Without an application they are thrown
        // again.
        if (TApplication* application = ApplicationOrNull())
            application->HandleException(this);
        else
            throw;
    }
}

TcxFormatController* GetFormatController()
{
    if (!gFormatController)
        gFormatController = std::make_unique<TcxFormatController>();
    return gFormatController.get();
}

void FreeFormatController()
{
    // A later GetFormatController would make a new controller, with no listeners registered.
    gFormatController.reset();
}
