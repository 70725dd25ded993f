/*
 * Checks that a single primary monitor reflects the virtual screen and its work area, and that
 * lookups by point, rectangle and window agree with it. The work area is either the screen less a
 * bottom strip or an explicit rectangle clipped to the screen; tests set these and read the result
 * back. Most tests use a fixture with a 1024 by 768 screen, while the last starts the window
 * system on a headless backend and takes the size from there. One test also checks which functions
 * and libraries can be found at run time.
 */
#include "platform/user/monitors.h"

#include "platform/gdi/device_caps.h"
#include "platform/rtl/libraries.h"
#include "platform/user/display_backend.h"
#include "platform/user/user_services.h"
#include "platform/user/window_api.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Screen size and work area outlive a test, so the fixture saves the screen, changes only its
// width and height, and undoes both settings afterwards.
class MonitorsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FSavedScreen = GetVirtualScreen();
        VirtualScreen screen = FSavedScreen;
        screen.Width = 1024;
        screen.Height = 768;
        SetVirtualScreen(screen);
    }
    void TearDown() override
    {
        ResetWorkArea();
        SetVirtualScreen(FSavedScreen);
    }

private:
    VirtualScreen FSavedScreen;
};
} // namespace

TEST_F(MonitorsTest, PointsAndRectanglesOffTheScreenFindTheMonitorOnlyWhenAskedToDefault)
{
    struct Case
    {
        TPoint Point;
        bool OnScreen;
    };
    // Right and bottom edges are exclusive: on a 1024 by 768 screen, (1023, 767) is the last point
    // inside and x = 1024 is already off.
    const Case cases[] = {
        {{0, 0}, true}, {{1023, 767}, true}, {{1024, 767}, false}, {{-1, 10}, false}, {{5000, -5000}, false},
    };
    for (const Case& c : cases) {
        const HMONITOR expected = c.OnScreen ? PrimaryMonitor() : nullptr;
        EXPECT_EQ(MonitorFromPoint(c.Point, MONITOR_DEFAULTTONULL), expected)
            << c.Point.X << "," << c.Point.Y;
        EXPECT_EQ(MonitorFromPoint(c.Point, MONITOR_DEFAULTTONEAREST), PrimaryMonitor());
        EXPECT_EQ(MonitorFromPoint(c.Point, MONITOR_DEFAULTTOPRIMARY), PrimaryMonitor());
    }
    // Only x 1000 to 1024 and y 700 to 768 lie on the screen; a partial overlap is enough to find
    // the monitor.
    const TRect straddling = Rect(1000, 700, 1100, 800);
    const TRect outside = Rect(1100, 0, 1200, 10);
    EXPECT_EQ(MonitorFromRect(&straddling, MONITOR_DEFAULTTONULL), PrimaryMonitor());
    EXPECT_EQ(MonitorFromRect(&outside, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromRect(&outside, MONITOR_DEFAULTTONEAREST), PrimaryMonitor());
    EXPECT_EQ(MonitorFromWindow(HandleFromId<HWND>(0x7777777), MONITOR_DEFAULTTONULL), nullptr);
}

TEST_F(MonitorsTest, MonitorInfoGivesScreenAndWorkArea)
{
    SetWorkAreaBottomStrip(30);
    MONITORINFOEX info;
    // cbSize tells GetMonitorInfo which structure it was given; the larger size is what allows
    // szDevice to be filled.
    info.cbSize = sizeof(MONITORINFOEX);
    ASSERT_TRUE(GetMonitorInfo(PrimaryMonitor(), reinterpret_cast<MONITORINFO*>(&info)));
    EXPECT_EQ(info.rcMonitor, Rect(0, 0, 1024, 768));
    EXPECT_EQ(info.rcWork, Rect(0, 0, 1024, 738));
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    EXPECT_STREQ(info.szDevice, "\\\\.\\DISPLAY1");

    MONITORINFO plain;
    // 40 bytes is the plain structure: 4 for cbSize, 16 for each of two rectangles and 4 for the
    // flags. One byte less is refused.
    plain.cbSize = 40;
    EXPECT_TRUE(GetMonitorInfoA(PrimaryMonitor(), &plain));
    plain.cbSize = 39;
    EXPECT_FALSE(GetMonitorInfo(PrimaryMonitor(), &plain));
    // The size is valid again, so only the unknown handle can cause the next failure.
    plain.cbSize = 40;
    EXPECT_FALSE(GetMonitorInfo(HandleFromId<HMONITOR>(5), &plain));
    EXPECT_FALSE(GetMonitorInfo(PrimaryMonitor(), nullptr));
}

TEST_F(MonitorsTest, TheStripFollowsTheScreenAndAnExplicitAreaIsClipped)
{
    SetWorkAreaBottomStrip(50);
    VirtualScreen screen = GetVirtualScreen();
    screen.Height = 600;
    SetVirtualScreen(screen);
    // The strip is kept as a height, not a fixed rectangle: set at 768, it still takes 50 off the
    // new height, 600 - 50 = 550.
    EXPECT_EQ(MonitorWorkArea(), Rect(0, 0, 1024, 550));
    EXPECT_TRUE(SetWorkAreaRect(Rect(-10, 20, 2000, 500)));
    // Left -10 becomes 0 and right 2000 becomes 1024. The bottom is 500, not 550, so the explicit
    // area replaces the strip.
    EXPECT_EQ(MonitorWorkArea(), Rect(0, 20, 1024, 500));
    // A rectangle wholly off the screen would clip to nothing, so it is refused.
    EXPECT_FALSE(SetWorkAreaRect(Rect(2000, 0, 2100, 10)));
    SetWorkAreaBottomStrip(10000); // taller than the screen: nothing left, but no inverted rectangle
    // The top is back at 0 instead of 20: setting a strip discards the explicit area.
    EXPECT_EQ(MonitorWorkArea(), Rect(0, 0, 1024, 0));
}

TEST_F(MonitorsTest, StartUpPublishesTheMonitorFunctionsAndHidesTheAbsentOnes)
{
    InitializeUserServices();
    HMODULE user32 = LoadLibrary("user32.dll");
    ASSERT_NE(user32, nullptr);
    using MonitorFromPointFunction = HMONITOR (*)(TPoint, DWORD);
    auto monitorFromPoint =
        reinterpret_cast<MonitorFromPointFunction>(GetProcAddress(user32, "MonitorFromPoint"));
    ASSERT_NE(monitorFromPoint, nullptr);
    // Calling through the pointer shows that it leads to the working function. The cast checks
    // nothing, so the alias must match the real signature by hand.
    EXPECT_EQ(monitorFromPoint({5, 5}, MONITOR_DEFAULTTONULL), PrimaryMonitor());
    EXPECT_NE(GetProcAddress(user32, "GetMonitorInfoA"), nullptr);
    // A null result lets callers that probe for an optional function take their fallback path.
    EXPECT_EQ(GetProcAddress(user32, "UpdateLayeredWindow"), nullptr);
    EXPECT_EQ(GetProcAddress(user32, "AnimateWindow"), nullptr);
    EXPECT_EQ(LoadLibrary("uxtheme.dll"), nullptr);
    EXPECT_EQ(LoadLibrary("dwmapi"), nullptr);
    EXPECT_EQ(LoadLibrary("oleacc"), nullptr);
    FreeLibrary(user32);
    FinalizeUserServices();
}

TEST(MonitorsWithBackend, TheBackendsScreenAndPanelStripBecomeTheMonitor)
{
    HeadlessConfig config;
    config.ScreenWidth = 800;
    config.ScreenHeight = 600;
    config.WorkAreaBottomStrip = 40;
    // Saved before start-up, because initializing replaces the virtual screen with the backend's
    // size.
    const VirtualScreen saved = GetVirtualScreen();
    ASSERT_TRUE(InitializeWindowSystem(CreateHeadlessBackend(config)));
    EXPECT_EQ(MonitorScreenRect(), Rect(0, 0, 800, 600));
    EXPECT_EQ(MonitorWorkArea(), Rect(0, 0, 800, 560));

    WNDCLASS windowClass;
    windowClass.lpfnWndProc = DefWindowProc;
    windowClass.lpszClassName = "MonitorProbe";
    ASSERT_NE(RegisterClass(&windowClass), 0);
    // Spans x 700 to 900 and y 500 to 700, so it is partly on the 800 by 600 screen; the next
    // window starts beyond both edges.
    HWND onScreen = CreateWindowEx(0, "MonitorProbe", "", WS_POPUP, 700, 500, 200, 200, nullptr, nullptr,
                                   nullptr, nullptr);
    HWND offScreen = CreateWindowEx(0, "MonitorProbe", "", WS_POPUP, 900, 700, 200, 200, nullptr, nullptr,
                                    nullptr, nullptr);
    EXPECT_EQ(MonitorFromWindow(onScreen, MONITOR_DEFAULTTONULL), PrimaryMonitor());
    EXPECT_EQ(MonitorFromWindow(offScreen, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromWindow(offScreen, MONITOR_DEFAULTTONEAREST), PrimaryMonitor());
    DestroyWindow(onScreen);
    DestroyWindow(offScreen);
    FinalizeWindowSystem();
    // A class can be unregistered only once its windows are gone, hence after both DestroyWindow
    // calls.
    UnregisterClass("MonitorProbe", nullptr);
    SetVirtualScreen(saved);
}
