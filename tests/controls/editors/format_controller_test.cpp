/*
 * Checks how date, time and currency pictures of a locale become edit masks, regular expressions
 * and display formats. A picture is first parsed into a list of typed items, and the controller's
 * Build methods then turn that list into text. Locale settings are process-wide, so tests replace
 * them through nested scopes, and an inner scope must end before the outer one. The later tests
 * cover the hidden window that passes system messages on to listeners, and the shared controller
 * instance.
 */
#include "controls/editors/format_controller.h"

#include "platform/forms/object_window.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"

#include <gtest/gtest.h>

namespace
{

struct ItemCase
{
    TcxDateTimeFormatItemKind Kind;
    const char* Text;
};

// Flattens the items into pairs, which have comparison built in, so that two whole lists can be
// compared in one check.
std::vector<std::pair<int, AnsiString>> ItemsOf(const TcxDateTimeFormatInfo& info)
{
    std::vector<std::pair<int, AnsiString>> items;
    for (const TcxDateTimeFormatItem& item : info.Items)
        items.emplace_back(item.Kind, item.Text);
    return items;
}

std::vector<std::pair<int, AnsiString>> Expected(std::initializer_list<ItemCase> cases)
{
    std::vector<std::pair<int, AnsiString>> items;
    for (const ItemCase& c : cases)
        items.emplace_back(c.Kind, c.Text);
    return items;
}

// A locale made for each test; the controller reads it through the process-wide settings.
class FormatControllerTest : public testing::Test
{
protected:
    FormatControllerTest() : Scope(Russian()) {}

    static TFormatSettings Russian() { return TFormatSettings::Russian(); }

    // Reads the settings in force at the moment of the call, so a parse inside a nested scope
    // follows that scope.
    TcxDateTimeFormatInfo Parse(std::string_view format)
    {
        TcxDateTimeFormatInfo info;
        ParseDateTimeFormat(format, FormatSettings(), info);
        return info;
    }

    // Declared before Controller on purpose: members are built in this order, so the controller
    // already finds the Russian locale when it is constructed, and it is destroyed before the
    // locale is put back.
    FormatSettingsScope Scope;
    TcxFormatController Controller;
};

TEST_F(FormatControllerTest, RussianShortDateGivesItsMaskAndEditFormat)
{
    const TcxDateTimeFormatInfo info = Parse("dd.MM.yyyy");
    EXPECT_EQ(ItemsOf(info), Expected({{dtikDay, "DD"}, {dtikString, "."}, {dtikMonth, "MM"},
                                       {dtikString, "."}, {dtikYear, "YYYY"}}));
    // A 9 stands for an optional digit, the dots are escaped as literals, the 1 keeps literals in
    // the value, and the last field makes a space the blank character.
    EXPECT_EQ(Controller.BuildStandardMask(info, smmDate), "!99\\.99\\.9999;1; ");
    EXPECT_EQ(Controller.BuildMaskedEditFormat(info), "dd'.'mm'.'yyyy");
    // Two digits, a dot, two digits, a dot and four digits: 2 + 1 + 2 + 1 + 4 = 10.
    EXPECT_EQ(Controller.GetFormatTextLength(info), 10);
    EXPECT_EQ(ItemsOf(Parse("")), ItemsOf(Parse("dd.MM.yyyy H:mm:ss")));  // an empty picture is c

    EXPECT_EQ(Controller.StandardDateEditMask(), "!99\\.99\\.9999;1; ");
    EXPECT_EQ(Controller.MaskedDateEditFormat(), "dd'.'mm'.'yyyy");
    EXPECT_EQ(Controller.StandardDateTimeEditMask(), "!99\\.99\\.9999\\ 99:99:99;1; ");
    // Minutes are written nn, because mm already means the month in this format.
    EXPECT_EQ(Controller.MaskedDateTimeEditFormat(), "dd'.'mm'.'yyyy' 'hh:nn:ss");
    EXPECT_EQ(Controller.DateEditFormat(), "dd.MM.yyyy");
}

TEST_F(FormatControllerTest, TwentyFourHourTimeAndItsRegularExpression)
{
    const TcxDateTimeFormatInfo info = Parse("H:mm:ss");
    // Separator items carry no text of their own; the masks below show the colon where these items
    // stand.
    EXPECT_EQ(ItemsOf(info), Expected({{dtikHour, "24H"}, {dtikTimeSeparator, ""}, {dtikMin, "NN"},
                                       {dtikTimeSeparator, ""}, {dtikSec, "SS"}}));
    EXPECT_EQ(Controller.BuildRegExprMask(info, dtpTime), "([01]?\\d|2[0-3])\\:[0-5]?\\d\\:[0-5]?\\d");
    EXPECT_EQ(Controller.BuildStandardMask(info, smmTime), "00:00:00;1;0");
    // The list has no date items, so the date part of it is an empty expression.
    EXPECT_EQ(Controller.BuildRegExprMask(info, dtpDate), "");
}

TEST_F(FormatControllerTest, TwelveHourTimeByItsAMPMSign)
{
    const TcxDateTimeFormatInfo info = Parse("h:mm AM/PM");
    // The hour is 12H because of the AM/PM sign and not because of the small h; the next test
    // reads h as 24H when there is no such sign.
    EXPECT_EQ(ItemsOf(info), Expected({{dtikHour, "12H"}, {dtikTimeSeparator, ""}, {dtikMin, "NN"},
                                       {dtikString, " "}, {dtikTimeSuffix, "AM/PM"}}));
    EXPECT_EQ(Controller.BuildRegExprMask(info, dtpTime), "(0?[1-9]|1[012])\\:[0-5]?\\d' '(AM|PM)?");
    EXPECT_EQ(Controller.BuildStandardMask(info, smmTime), "00:00\\ cc;1;0");
    EXPECT_EQ(Controller.BuildMaskedEditFormat(info), "hh:nn' 'am/pm");

    TFormatSettings settings = FormatSettings();
    // Signs of unequal length: the mask reserves room for the longer one, so "p.m." gives four c
    // characters where AM/PM gave two.
    settings.TimeAMString = "am";
    settings.TimePMString = "p.m.";
    FormatSettingsScope scope(settings);
    const TcxDateTimeFormatInfo own = Parse("hh:mm ampm");
    EXPECT_EQ(own.Items.front().Text, "12HH");
    EXPECT_EQ(Controller.BuildStandardMask(own, smmDateTime), "!99:99\\ cccc;1; ");
    EXPECT_EQ(Controller.BuildRegExprMask(own, dtpTime), "(0?[1-9]|1[012])\\:[0-5]?\\d' '('am'|'p.m.')?");
    // The sign may also come before the hour, and the expression keeps the order of the picture.
    EXPECT_EQ(Controller.BuildRegExprMask(Parse("a/p h"), dtpTime), "(A|P)?' '(0?[1-9]|1[012])");
}

TEST_F(FormatControllerTest, NestedPicturesAddOnlyWhatIsNotThereYet)
{
    TFormatSettings settings = FormatSettings();
    // The picture tt stands for the long time, which here contains tt again. The hour, minutes and
    // seconds are already in the list, so the nested picture adds just its two separators and its
    // space, and the inner tt is not expanded once more.
    settings.LongTimeFormat = "h:mm:ss tt";
    FormatSettingsScope scope(settings);
    EXPECT_EQ(ItemsOf(Parse("h:mm:ss tt")),
              Expected({{dtikHour, "24H"}, {dtikTimeSeparator, ""}, {dtikMin, "NN"}, {dtikTimeSeparator, ""},
                        {dtikSec, "SS"}, {dtikString, " "}, {dtikTimeSeparator, ""},
                        {dtikTimeSeparator, ""}, {dtikString, " "}}));
    // An AM/PM sign without an hour is dropped; c is the short date and the long time.
    EXPECT_EQ(ItemsOf(Parse("yy AM/PM")), Expected({{dtikYear, "YY"}, {dtikString, " "}}));
    // Quoted letters are literal text. An unclosed quote runs to the end of the picture, and its
    // text joins the space before it into one item.
    EXPECT_EQ(ItemsOf(Parse("'d'dddd \"x")), Expected({{dtikString, "d"}, {dtikDay, "DDDD"}, {dtikString, " x"}}));
    EXPECT_EQ(ItemsOf(Parse("aaaa/e")), Expected({{dtikDay, "DDDD"}, {dtikDateSeparator, ""}, {dtikYear, "YY"}}));
}

TEST_F(FormatControllerTest, AnEraMakesEverythingEmpty)
{
    const TcxDateTimeFormatInfo info = Parse("G");
    EXPECT_TRUE(info.Items.empty());
    // The era comes last here, yet the items read before it are dropped too.
    EXPECT_TRUE(Parse("dd.MM.yyyy gg").Items.empty());
    EXPECT_EQ(Controller.BuildStandardMask(info, smmDate), "");
    EXPECT_EQ(Controller.BuildRegExprMask(info, dtpDate), "");
    EXPECT_EQ(Controller.BuildMaskedEditFormat(info), "");
}

TEST_F(FormatControllerTest, RegularExpressionDateMaskWithNamesAndSmartWords)
{
    TFormatSettings settings = FormatSettings();
    settings.ShortDateFormat = "d/MMM/yy";
    settings.DateSeparator = ' ';
    settings.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    FormatSettingsScope scope(settings);
    // The controller was built under the Russian locale, so it has to take in the new settings
    // before its ready formats are read.
    Controller.Refresh();
    // The day is 1 to 31 in three branches: the first takes 1 to 9, 11 to 19 and 21 to 29, the
    // second 10, 20 and 30, the third 31. MMM lets the month be typed as a number or as one of the
    // locale's names, and the blank date separator appears in quotes.
    const AnsiString datePart =
        "([012]?[1-9]|[123]0|31)' '((0?[1-9]|1[012])|('Jan'|'Feb'|'Mar'|'Apr'|'May'|'Jun'|'Jul'|'Aug'|"
        "'Sep'|'Oct'|'Nov'|'Dec'))' '\\d\\d";
    EXPECT_EQ(Controller.BuildRegExprMask(Controller.DateFormatInfo(), dtpDate), datePart);
    EXPECT_TRUE(Controller.RegExprDateEditMask().starts_with("(" + datePart + ")|('today'|"));
    // After a smart word an optional sign and one to four digits may follow, as in today+14.
    EXPECT_TRUE(Controller.RegExprDateEditMask().ends_with("'eom')((\\+|-)\\d(\\d(\\d\\d?)?)?)?"));
    EXPECT_NE(Controller.RegExprDateTimeEditMask().find(datePart + " ' '(([01]?\\d|2[0-3])\\:"), AnsiString::npos);
    // The word now is accepted by the date and time mask, after the words for days.
    EXPECT_NE(Controller.RegExprDateTimeEditMask().find("'eom'|'now')"), AnsiString::npos);
    EXPECT_EQ(Controller.StandardDateEditMask(), "!99/lll/99;1; ");
    EXPECT_EQ(Controller.MaskedDateEditFormat(), "dd/mmm/yy");
}

TEST_F(FormatControllerTest, DateEditFormatWidensSingleLetters)
{
    TFormatSettings settings = FormatSettings();
    settings.ShortDateFormat = "d.M.yy MMMM";
    FormatSettingsScope scope(settings);
    EXPECT_EQ(Controller.BuildDateEditFormat(false), "dd.MM.yy MMMM");
    // With true, the full month name is also cut to its short form; yy is already two letters long
    // and stays as it is.
    EXPECT_EQ(Controller.BuildDateEditFormat(true), "dd.MM.yy MMM");
}

TEST_F(FormatControllerTest, CurrencyFormatFollowsTheLocalePatterns)
{
    // The dot of the currency sign is quoted, since a bare one would be read as the decimal point.
    EXPECT_EQ(Controller.CurrencyFormat(), ",0.00 \xF0'.';-,0.00 \xF0'.'");
    struct Case
    {
        Byte Positive, Negative, Decimals;
        const char* Symbol;
        const char* Format;
    };
    // The rows cover the sign before and after the number, with and without a space, and negatives
    // in brackets or with a minus. Zero decimals still leave the point, as in ",0.". With an empty
    // symbol, the negative part is a plain leading minus whatever the pattern number.
    const Case cases[] = {
        {1, 5, 2, "kr.", ",0.00kr'.';-,0.00kr'.'"},
        {0, 0, 2, "$", "$,0.00;($,0.00)"},
        {2, 12, 0, "$", "$ ,0.;$ -,0."},
        {3, 15, 1, "EUR", ",0.0 EUR;(,0.0 EUR)"},
        {0, 3, 2, "", ",0.00;-,0.00"},
    };
    for (const Case& c : cases) {
        TFormatSettings settings = FormatSettings();
        settings.CurrencyFormat = c.Positive;
        settings.NegCurrFormat = c.Negative;
        settings.CurrencyDecimals = c.Decimals;
        settings.CurrencyString = c.Symbol;
        FormatSettingsScope scope(settings);
        EXPECT_EQ(Controller.BuildCurrencyFormat(), c.Format);
    }
}

TEST_F(FormatControllerTest, StartOfWeekAndItemsByPosition)
{
    EXPECT_EQ(Controller.StartOfWeek(), 1);  // Monday
    TFormatSettings settings = FormatSettings();
    // Day 6 of the locale is Sunday, as the locale counts from Monday, while the controller's
    // answer counts from Sunday as 0.
    settings.FirstDayOfWeek = 6;
    FormatSettingsScope scope(settings);
    EXPECT_EQ(Controller.GetLocaleStartOfWeek(), 0);  // Sunday

    const TcxDateTimeFormatInfo info = Parse("dd.MM.yyyy");
    TcxDateTimeFormatItemKind kind{};
    int start = 0, length = 0, ampm = 0;
    // Positions count from 1: dd takes 1 and 2, the dot 3, MM 4 and 5, the dot 6, and yyyy 7 to
    // 10. Positions 0 and 11 are therefore outside.
    ASSERT_TRUE(GetDateTimeFormatItemAt(info, FormatSettings(), 3, kind, start, length, ampm));
    EXPECT_EQ(kind, dtikString);
    EXPECT_EQ(start, 3);
    ASSERT_TRUE(GetDateTimeFormatItemAt(info, FormatSettings(), 10, kind, start, length, ampm));
    EXPECT_EQ(kind, dtikYear);
    // Packs two checks into one number: start 7 and length 4 give 74.
    EXPECT_EQ(start * 10 + length, 74);
    EXPECT_FALSE(GetDateTimeFormatItemAt(info, FormatSettings(), 11, kind, start, length, ampm));
    EXPECT_FALSE(GetDateTimeFormatItemAt(info, FormatSettings(), 0, kind, start, length, ampm));
}

// Implements both interfaces, so one registration must bring it both kinds of news; the class
// below hears about formats alone.
class RecordingListener : public IcxFormatListener, public IcxTimeChangeListener
{
public:
    void FormatChanged() override { ++FormatChanges; }
    void TimeChanged() override { ++TimeChanges; }
    int FormatChanges = 0;
    int TimeChanges = 0;
};

class FormatOnlyListener : public IcxFormatListener
{
public:
    void FormatChanged() override { ++FormatChanges; }
    int FormatChanges = 0;
};

TEST_F(FormatControllerTest, HiddenWindowHearsLocaleAndClockWhileListenersExist)
{
    // Other code may hold windows of this sort already, so the test compares with the count before
    // and not with zero.
    const int windowsBefore = AllocatedHWndCount();
    RecordingListener both;
    FormatOnlyListener formatOnly;
    Controller.AddListener(&both);
    Controller.AddListener(&formatOnly);
    // Adding the same listener again has no effect: it is told once per change below, and a single
    // removal is enough to let it go.
    Controller.AddListener(&both);
    ASSERT_NE(Controller.WindowHandle(), nullptr);
    EXPECT_EQ(AllocatedHWndCount(), windowsBefore + 1);

    TFormatSettings settings = FormatSettings();
    settings.ShortDateFormat = "yyyy-MM-dd";
    FormatSettingsScope scope(settings);
    static const char kIntl[] = "intl";
    static const char kOther[] = "windows";
    // The message names the changed section in its last parameter, and sections other than intl
    // are ignored.
    SendMessage(Controller.WindowHandle(), WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(kOther));
    EXPECT_EQ(both.FormatChanges, 0);
    EXPECT_EQ(SendMessage(Controller.WindowHandle(), WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(kIntl)), 0);
    EXPECT_EQ(both.FormatChanges, 1);
    EXPECT_EQ(formatOnly.FormatChanges, 1);
    // The message also made the controller rebuild its masks, as no Refresh was called after the
    // settings changed.
    EXPECT_EQ(Controller.StandardDateEditMask(), "!9999\\-99\\-99;1; ");

    SendMessage(Controller.WindowHandle(), WM_TIMECHANGE, 0, 0);
    EXPECT_EQ(both.TimeChanges, 1);

    // One listener is still left, so the window must survive this removal and go with the next.
    Controller.RemoveListener(&both);
    EXPECT_NE(Controller.WindowHandle(), nullptr);
    Controller.RemoveListener(&formatOnly);
    EXPECT_EQ(Controller.WindowHandle(), nullptr);
    EXPECT_EQ(AllocatedHWndCount(), windowsBefore);
}

TEST(FormatControllerSingleton, IsMadeOnFirstUseAndFreed)
{
    TcxFormatController* controller = GetFormatController();
    EXPECT_EQ(GetFormatController(), controller);
    FreeFormatController();
}

}  // namespace
