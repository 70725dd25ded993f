/*
 * Checks the answers of GetSystemMetrics and SystemParametersInfo, and the calls that change them.
 * SystemMetricsTest pins the screen to 1024 x 768 before each test and puts the shared metrics,
 * work area and screen back afterwards, so the expected numbers do not depend on test order. A
 * value set through one call is usually read back through another, which shows that both use the
 * same state. SettingChangeTest works with windows instead and checks which of them hear of a
 * change, and in what order.
 */
#include "platform/user/system_metrics.h"

#include "platform/gdi/device_caps.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/sync.h"
#include "platform/user/monitors.h"
#include "services_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
class SystemMetricsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FSavedScreen = GetVirtualScreen();
        // A copy of the saved screen, so only the width and height change and its other fields
        // keep their values.
        VirtualScreen screen = FSavedScreen;
        screen.Width = 1024;
        screen.Height = 768;
        SetVirtualScreen(screen);
    }
    void TearDown() override
    {
        // Without these resets an injected metric or a work area strip would carry over into the
        // next test.
        ResetSystemMetrics();
        ResetWorkArea();
        SetVirtualScreen(FSavedScreen);
    }

private:
    VirtualScreen FSavedScreen;
};
} // namespace

TEST_F(SystemMetricsTest, AnswersTheClassicTable)
{
    struct Case
    {
        int Index;
        int Expected;
    };
    // The screen entries repeat the size pinned in SetUp. The last two indexes name no metric and
    // must answer 0.
    const Case cases[] = {
        {SM_CXVSCROLL, 17},
        {SM_CYHSCROLL, 17},
        {SM_CXHSCROLL, 17},
        {SM_CYVSCROLL, 17},
        {SM_CYVTHUMB, 17},
        {SM_CXHTHUMB, 17},
        {SM_CYCAPTION, 19},
        {SM_CXSIZE, 18},
        {SM_CYSIZE, 18},
        {SM_CXFRAME, 4},
        {SM_CYFRAME, 4},
        {SM_CXDLGFRAME, 3},
        {SM_CXBORDER, 1},
        {SM_CYBORDER, 1},
        {SM_CXEDGE, 2},
        {SM_CXSMICON, 16},
        {SM_CYSMICON, 16},
        {SM_CXICON, 32},
        {SM_CXDRAG, 4},
        {SM_CYDRAG, 4},
        {SM_SWAPBUTTON, 0},
        {SM_CYMENUSIZE, 18},
        {SM_CXMENUCHECK, 13},
        {SM_CMONITORS, 1},
        {SM_CXSCREEN, 1024},
        {SM_CYSCREEN, 768},
        {SM_CXVIRTUALSCREEN, 1024},
        {SM_REMOTESESSION, 0},
        {9999, 0},
        {-1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.Index), c.Expected) << "index " << c.Index;
}

TEST_F(SystemMetricsTest, ScreenMetricsFollowTheScreenAndTheWorkArea)
{
    // Takes 40 pixels off the bottom of the work area.
    SetWorkAreaBottomStrip(40);
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 1024);
    // The work area less one caption: 768 - 40 - 19 = 709.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 768 - 40 - 19);
    // A maximized window overhangs the work area by its frame of 4 at the top and at the bottom:
    // 728 + 8 = 736.
    EXPECT_EQ(GetSystemMetrics(SM_CYMAXIMIZED), 768 - 40 + 8);
    SetScreenSizeForTest(800, 600, /*notify=*/false);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    // The strip keeps its 40 pixels when the screen shrinks, so the height becomes 600 - 40 - 19 =
    // 541.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 600 - 40 - 19);
}

TEST_F(SystemMetricsTest, InjectedMetricsReplaceOneValueUntilReset)
{
    SetSystemMetricForTest(SM_CXVSCROLL, 21, /*notify=*/false);
    // The injected value wins over the real screen width, which itself stays 1024 and shows again
    // after the reset.
    SetSystemMetricForTest(SM_CXSCREEN, 640, /*notify=*/false);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 21);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    NONCLIENTMETRICS metrics;
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));
    // The structure reports the injected scroll bar width too, not just the single metric.
    EXPECT_EQ(metrics.iScrollWidth, 21);
    ResetSystemMetrics();
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
}

TEST_F(SystemMetricsTest, NonClientMetricsCarryTheSystemFonts)
{
    NONCLIENTMETRICS metrics;
    // The size is given as a literal here; it must be accepted and come back unchanged.
    metrics.cbSize = 340;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));
    EXPECT_EQ(metrics.cbSize, 340u);
    EXPECT_EQ(metrics.iScrollWidth, 17);
    EXPECT_EQ(metrics.iScrollHeight, 17);
    // One less than SM_CYCAPTION, which is 19.
    EXPECT_EQ(metrics.iCaptionHeight, 18);
    EXPECT_EQ(metrics.iSmCaptionHeight, 15);
    EXPECT_EQ(metrics.iMenuHeight, 18);
    for (const LOGFONT* font : {&metrics.lfCaptionFont, &metrics.lfSmCaptionFont, &metrics.lfMenuFont,
                                &metrics.lfStatusFont, &metrics.lfMessageFont}) {
        EXPECT_STREQ(font->lfFaceName, "MS Sans Serif");
        // A negative height asks for character height without internal leading: 8 points at 96 dpi
        // is 8 * 96 / 72, rounded to 11.
        EXPECT_EQ(font->lfHeight, -11);
        EXPECT_EQ(font->lfCharSet, RUSSIAN_CHARSET);
    }
    EXPECT_EQ(metrics.lfCaptionFont.lfWeight, FW_BOLD);
    EXPECT_EQ(metrics.lfMessageFont.lfWeight, FW_NORMAL);

    LOGFONT iconFont;
    // LOGFONT has no size field of its own, so the size travels in the second argument.
    ASSERT_TRUE(SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof(LOGFONT), &iconFont, 0));
    EXPECT_STREQ(iconFont.lfFaceName, "MS Sans Serif");

    // A caller that did not set cbSize is refused and told why.
    NONCLIENTMETRICS unsized;
    SetLastError(0);
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &unsized, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A size in the second argument does not make up for a null buffer.
    EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 340, nullptr, 0));
}

TEST_F(SystemMetricsTest, SettingNonClientMetricsChangesTheMetricsTheyName)
{
    // The set action takes the whole structure, so the current values are read first and only
    // three fields are altered.
    NONCLIENTMETRICS metrics;
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));
    metrics.iScrollWidth = 20;
    metrics.iMenuHeight = 22;
    std::strcpy(metrics.lfMenuFont.lfFaceName, "Tahoma");
    ASSERT_TRUE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, 0, &metrics, 0));
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 20);
    // The horizontal bar's height has its own field, iScrollHeight, which was left at 17.
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 17);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENUSIZE), 22);
    // The menu bar is one pixel taller than iMenuHeight: 22 gives 23.
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 23);
    NONCLIENTMETRICS again;
    again.cbSize = sizeof(again);
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &again, 0));
    EXPECT_EQ(again.iScrollWidth, 20);
    EXPECT_STREQ(again.lfMenuFont.lfFaceName, "Tahoma");
    EXPECT_STREQ(again.lfMessageFont.lfFaceName, "MS Sans Serif");
    // The reset also drops the fonts that were set, not only the numbers.
    ResetSystemMetrics();
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &again, 0));
    EXPECT_STREQ(again.lfMenuFont.lfFaceName, "MS Sans Serif");
}

TEST_F(SystemMetricsTest, SettingsAnswerTheFixedChoices)
{
    struct Case
    {
        UINT Action;
        UINT Expected;
    };
    const Case cases[] = {
        {SPI_GETWHEELSCROLLLINES, 3},  {SPI_GETTOOLTIPANIMATION, FALSE}, {SPI_GETTOOLTIPFADE, FALSE},
        {SPI_GETMENUANIMATION, FALSE}, {SPI_GETKEYBOARDCUES, TRUE},      {SPI_GETDRAGFULLWINDOWS, TRUE},
        {SPI_GETDROPSHADOW, FALSE},    {SPI_GETMOUSEHOVERTIME, 400},     {SPI_GETFLATMENU, FALSE},
    };
    for (const Case& c : cases) {
        // No expected value equals this filler, so a call that succeeds without writing anything
        // is caught.
        UINT value = 0xDEAD;
        ASSERT_TRUE(SystemParametersInfo(c.Action, 0, &value, 0)) << "action " << c.Action;
        EXPECT_EQ(value, c.Expected) << "action " << c.Action;
    }
    // Cleared so that the error read below can only come from this call.
    SetLastError(0);
    EXPECT_FALSE(SystemParametersInfo(0x7777, 0, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(SystemMetricsTest, SetActionsChangeTheSettingTheGetActionReads)
{
    // The number of lines goes in the second argument, while the tooltip flag below goes in the
    // pointer argument as a plain value, not an address.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 5, nullptr, 0));
    UINT lines = 0;
    SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    EXPECT_EQ(lines, 5u);

    ASSERT_TRUE(SystemParametersInfo(SPI_SETTOOLTIPANIMATION, 0, reinterpret_cast<void*>(1), 0));
    // Starts as the opposite of the expected answer, so an untouched variable fails the check;
    // cues below does the same.
    BOOL animated = FALSE;
    SystemParametersInfo(SPI_GETTOOLTIPANIMATION, 0, &animated, 0);
    EXPECT_TRUE(animated);

    // The injector names a setting by its get action, even though it changes it.
    SetSystemParameterForTest(SPI_GETKEYBOARDCUES, FALSE, /*notify=*/false);
    BOOL cues = TRUE;
    SystemParametersInfo(SPI_GETKEYBOARDCUES, 0, &cues, 0);
    EXPECT_FALSE(cues);
}

TEST_F(SystemMetricsTest, WorkAreaIsSetThroughTheSettings)
{
    TRect area{};
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
    // With no strip taken off, the work area is the whole screen.
    EXPECT_EQ(area, Rect(0, 0, 1024, 768));
    const TRect wanted = Rect(0, 0, 1024, 700);
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWORKAREA, 0, const_cast<TRect*>(&wanted), 0));
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(area, wanted);
    // Lies wholly beyond the 1024 x 768 screen, so it is refused.
    TRect offScreen = Rect(2000, 2000, 2100, 2100);
    EXPECT_FALSE(SystemParametersInfo(SPI_SETWORKAREA, 0, &offScreen, 0));
    // A null rectangle gives the whole screen back to the work area.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0));
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(area, Rect(0, 0, 1024, 768));
}

namespace {
// Adds no TearDown of its own, so the test below puts the metrics and the screen size back itself.
class SettingChangeTest : public HeadlessServicesTest
{
};
} // namespace

TEST_F(SettingChangeTest, InjectorsTellTopLevelWindowsOnlyWhenAsked)
{
    HWND top = CreateTestWindow(WS_POPUP, Rect(0, 0, 50, 50));
    HWND child = CreateTestWindow(WS_CHILD, Rect(0, 0, 10, 10), top);
    ASSERT_NE(child, nullptr);
    // Drops whatever creating the two windows recorded.
    Messages().clear();

    SetSystemMetricForTest(SM_CXVSCROLL, 20, /*notify=*/false);
    SetSystemParameterForTest(SPI_GETWHEELSCROLLLINES, 5, /*notify=*/false);
    EXPECT_TRUE(Received({WM_SETTINGCHANGE}).empty());

    SetSystemMetricForTest(SM_CXVSCROLL, 21, /*notify=*/true);
    SetSystemParameterForTest(SPI_GETWHEELSCROLLLINES, 4, /*notify=*/true);
    SetScreenSizeForTest(800, 600, /*notify=*/true);
    NotifyThemeChangedForTest();
    const TRect area = Rect(0, 0, 800, 570);
    // SPIF_SENDCHANGE is what asks for the broadcast; the earlier calls to this function pass 0.
    SystemParametersInfo(SPI_SETWORKAREA, 0, const_cast<TRect*>(&area), SPIF_SENDCHANGE);
    const COLORREF red = RGB(255, 0, 0);
    const int face = COLOR_BTNFACE;
    SetSysColors(1, &face, &red);
    ResetSysColors();

    const auto changes = Received({WM_SETTINGCHANGE, WM_DISPLAYCHANGE, WM_THEMECHANGED, WM_SYSCOLORCHANGE});
    // One message for each of the seven calls above, in call order. Resizing the screen adds no
    // separate work area message.
    ASSERT_EQ(changes.size(), 7u);
    for (const RecordedMessage& m : changes)
        EXPECT_EQ(m.Window, top) << "only top-level windows hear of changes";
    // Both injected changes are announced under the matching set action, although the second was
    // injected by its get action.
    EXPECT_EQ(changes[0].WParam, WPARAM(SPI_SETNONCLIENTMETRICS));
    EXPECT_EQ(changes[1].WParam, WPARAM(SPI_SETWHEELSCROLLLINES));
    EXPECT_EQ(changes[2].Message, WM_DISPLAYCHANGE);
    // WM_DISPLAYCHANGE carries the bits per pixel here and the new width and height in LParam.
    EXPECT_EQ(changes[2].WParam, 32u);
    EXPECT_EQ(changes[2].LParam, MAKELPARAM(800, 600));
    EXPECT_EQ(changes[3].Message, WM_THEMECHANGED);
    EXPECT_EQ(changes[4].WParam, WPARAM(SPI_SETWORKAREA));
    EXPECT_EQ(changes[5].Message, WM_SYSCOLORCHANGE);
    EXPECT_EQ(changes[6].Message, WM_SYSCOLORCHANGE);
    DestroyWindow(top);
    ResetSystemMetrics();
    SetScreenSizeForTest(1024, 768, /*notify=*/false);
}
