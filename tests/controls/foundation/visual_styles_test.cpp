/*
 * Checks how theme handles are opened, cached and closed, and when visual styles count as
 * available. FakeTheme stands in for the theme library: the fixture gives it the classes Button,
 * ScrollBar and Explorer::ScrollBar, and tests compare its log of opens and closes. The first test
 * uses no fixture, so it runs with no library bound and starts and ends the unit itself.
 */
#include "controls/foundation/visual_styles.h"

#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "tests/controls/foundation/fake_theme.h"
#include "tests/controls/foundation/foundation_test_support.h"

#include <vector>

namespace {
class VisualStylesTest : public FoundationDrawingTest
{
protected:
    void SetUp() override
    {
        FoundationDrawingTest::SetUp();
        FakeTheme::Reset(u"NormalColor", {u"Button", u"ScrollBar", u"Explorer::ScrollBar"});
        FakeTheme::Install();
    }
    void TearDown() override
    {
        FakeTheme::Remove();
        FoundationDrawingTest::TearDown();
    }
};
} // namespace

TEST(VisualStylesAbsent, EveryTestAnswersNotAvailable)
{
    // The desktop has no visual-styles library: the painters take their own styles.
    InitializeVisualStyles();
    EXPECT_FALSE(ThemeLibraryBound());
    EXPECT_TRUE(RunsOnWindowsXPOrNewer());
    EXPECT_FALSE(AreVisualStylesAvailable(0));
    EXPECT_EQ(GetThemeHandle(totButton), nullptr);
    EXPECT_EQ(CloseThemeHandle(totButton), 1);
    EXPECT_FALSE(IsLunaOrRoyaleTheme());
    FinalizeVisualStyles();
}

TEST_F(VisualStylesTest, HandlesAreCachedPerTypeAndReopenedForAnotherClassList)
{
    HTHEME first = GetThemeHandle(totScrollBar);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetThemeHandle(totScrollBar), first);
    EXPECT_EQ(GetThemeHandle(totScrollBar, u"scrollbar"), first);  // the same classes, any case
    // A different class list closes the cached handle before the new one is opened, so four
    // requests leave two opens and one close in the log.
    HTHEME other = GetThemeHandle(totScrollBar, u"Explorer::ScrollBar");
    EXPECT_NE(other, first);
    EXPECT_EQ(FakeTheme::Log, (std::vector<std::string>{"open ScrollBar", "close 1", "open Explorer::ScrollBar"}));
}

TEST_F(VisualStylesTest, AvailabilityNeedsEveryRequestedTypeToOpen)
{
    EXPECT_TRUE(AreVisualStylesAvailable(ThemeTypeBit(totButton) | ThemeTypeBit(totScrollBar)));
    // totHeader has no class in the fixture's list, so it fails the whole request even though
    // totButton opens.
    EXPECT_FALSE(AreVisualStylesAvailable(ThemeTypeBit(totButton) | ThemeTypeBit(totHeader)));
    EXPECT_TRUE(IsThemeTypeAvailable(totButton));
    EXPECT_FALSE(IsThemeTypeAvailable(totHeader));
    EXPECT_TRUE(IsLunaOrRoyaleTheme());
}

TEST_F(VisualStylesTest, ThemeChangeClosesHandlesAndTellsEveryListener)
{
    GetThemeHandle(totButton);
    std::vector<int> heard;
    TdxThemeChangedNotificator first, second;
    first.OnThemeChanged = TDelegate<void()>([&] { heard.push_back(1); });
    second.OnThemeChanged = TDelegate<void()>([&] { heard.push_back(2); });
    FakeTheme::Active = false;  // the user switches to the classic style
    // SendMessage returns after the receiver has handled the message, so the log and the
    // listeners' calls can be read right away.
    EXPECT_EQ(SendMessage(ThemeChangeReceiverWindow(), WM_THEMECHANGED, 0, 0), 0);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(FakeTheme::Log.back(), "close 1");
    EXPECT_FALSE(AreVisualStylesAvailable(0));
    EXPECT_EQ(GetThemeHandle(totButton), nullptr);
}
