/*
 * Checks how typed text becomes a date and how a date becomes text, with the clock held at a fixed
 * moment. The fixture puts the Russian settings and the fixed now in place before refreshing the
 * format controller, and drops the now source and the controller afterwards. Tests that need
 * another date format go through UseSettings, which changes the global settings and refreshes the
 * controller in one step.
 */
#include "controls/editors/smart_date.h"

#include "controls/editors/date_routines.h"
#include "controls/editors/format_controller.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"

#include <gtest/gtest.h>

namespace
{

// Wednesday 12 February 2020, 10:00, in the Russian locale (weeks from Monday).
class SmartDateTest : public testing::Test
{
protected:
    SmartDateTest() : Scope(TFormatSettings::Russian())
    {
        // Now has a time of day, yet "today" is expected as the bare date, so 10:00 leaking into a
        // result would show.
        SetNowSource([] { return EncodeDate(2020, 2, 12) + EncodeTime(10, 0, 0, 0); });
        GetFormatController()->Refresh();
    }
    ~SmartDateTest() override
    {
        SetNowSource(nullptr);
        FreeFormatController();
    }

    void UseSettings(const TFormatSettings& settings)
    {
        FormatSettings() = settings;
        GetFormatController()->Refresh();
    }

    const TDateTime Today = EncodeDate(2020, 2, 12);
    // Built before the constructor's body and destroyed after the destructor's, so the controller
    // is refreshed and freed while this scope is alive.
    FormatSettingsScope Scope;
};

TEST_F(SmartDateTest, TypedTextBecomesADate)
{
    struct Case
    {
        const char* Text;
        TDateTime Date;
    };
    // "first" is the Monday of the week, two days before Wednesday the 12th. An offset that can't
    // be read, as in "today+x", counts as none.
    const Case cases[] = {
        {"today", Today},
        {" today + 3 ", Today + 3},
        {"today+x", Today},
        {"first", Today - 2},
        {"eom", EncodeDate(2020, 2, 29)},
        {"12.02.2020", Today},
        {" 1.3.2021 ", EncodeDate(2021, 3, 1)},
        {"12.02.2020 13:45", Today + EncodeTime(13, 45, 0, 0)},
        {"1.1.9999", EncodeDate(9999, 1, 1)},
    };
    for (const Case& c : cases) {
        TDateTime date = 0;
        EXPECT_TRUE(SmartTextToDate(c.Text, date)) << c.Text;
        EXPECT_DOUBLE_EQ(date, c.Date) << c.Text;
    }
    EXPECT_EQ(GetDayOfWeekIndex(Today), 2);  // Wednesday, weeks from Monday
}

TEST_F(SmartDateTest, TextThatIsNoDateAnswersFalse)
{
    // The two long offsets sit at the ends of the 32-bit range: negating -2147483648 doesn't fit
    // in 32 bits, and the other lands far past year 9999.
    for (const char* text :
         {"", "   ", "31.02.2020", "1.1.10000", "tod", "12.02.2020 junk", "today--2147483648", "today+2147483647"}) {
        TDateTime date = 0;
        EXPECT_FALSE(SmartTextToDate(text, date)) << text;
    }
    // A bare number is no date: neither a count of days nor an hour, nor with the empty places a
    // date mask leaves around it.
    for (const char* text : {"25", " 3 ", "-7", "3,5", "1E5", "25.", "25.  .    ", "31..", ". .-5"}) {
        TDateTime date = 0;
        EXPECT_FALSE(SmartTextToDate(text, date)) << text;
        EXPECT_EQ(date, NullDate) << text;
    }
    TDateTime shortDate = 0;
    EXPECT_TRUE(SmartTextToDate("25.12", shortDate)) << "a date written short is still a date";
    TDateTime date = 0;
    EXPECT_FALSE(TextToDateTime("not a date", true, date));
    EXPECT_EQ(date, NullDate);
    EXPECT_TRUE(TextToDateTime("12.02.2020 10:30", false, date));
    EXPECT_DOUBLE_EQ(date, Today + EncodeTime(10, 30, 0, 0));
}

TEST_F(SmartDateTest, LiteralWordsOfTheFormatAreBlankedOut)
{
    TFormatSettings settings = FormatSettings();
    settings.ShortDateFormat = "dd.MM.yyyy 'г.'"_cp;
    UseSettings(settings);
    AnsiString text = "12.02.2020  Г."_cp;
    // With true the separators turn into blanks as well, and the capital Г still matches the
    // format's literal. With false the dots stay.
    PrepareDateText(text, true);
    EXPECT_EQ(text, "12 02 2020");
    text = "12.02.2020 г."_cp;
    PrepareDateText(text, false);
    EXPECT_EQ(text, "12.02.2020");
    TDateTime date = 0;
    EXPECT_TRUE(SmartTextToDate("12.02.2020 г."_cp, date));
    EXPECT_EQ(date, Today);
}

TEST_F(SmartDateTest, DatesBecomeText)
{
    const TDateTime moment = Today + EncodeTime(13, 45, 0, 0);
    // Starts filled, to prove that NullDate clears the text.
    AnsiString text = "x";
    DateTimeToText(true, false, false, text, NullDate);
    EXPECT_EQ(text, "");
    DateTimeToText(true, false, false, text, moment);
    EXPECT_EQ(text, "12.02.2020");
    DateTimeToText(true, true, false, text, moment);
    EXPECT_EQ(text, "12.02.2020 13:45:00");
    // With the first flag off, the time appears if the date has one: midnight gives the date
    // alone.
    DateTimeToText(false, false, false, text, Today);
    EXPECT_EQ(text, "12.02.2020");
    DateTimeToText(false, false, false, text, moment);
    EXPECT_EQ(text, "12.02.2020 13:45:00");

    TFormatSettings settings = FormatSettings();
    settings.ShortDateFormat = "dd.MM.yy";
    UseSettings(settings);
    DateTimeToText(false, false, false, text, Today);
    EXPECT_EQ(text, "12.02.20");
    // The third flag forces a four-digit year over the format's "yy".
    DateTimeToText(false, false, true, text, Today);
    EXPECT_EQ(text, "12.02.2020");
}

}  // namespace
