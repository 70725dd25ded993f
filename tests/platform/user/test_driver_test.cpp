#include "window_test_support.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/cp1251.h"

#include <filesystem>
#include <fstream>

using namespace test_driver;
using TestDriver = HeadlessWindowTest;

TEST_F(TestDriver, FindsWindowsByTextAndClass)
{
    const HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetWindowText(top, "Поиск"_cp.c_str());
    const HWND first = CreateChild(top, {0, 0, 10, 10});
    const HWND second = CreateChild(top, {20, 0, 30, 10});
    SetWindowText(second, "Найти"_cp.c_str());
    EXPECT_EQ(FindWindowByText("Поиск"_cp), top);
    EXPECT_EQ(FindWindowByText("Найти"_cp), second);
    EXPECT_EQ(FindWindowByText("Найти"_cp, top), second);
    EXPECT_EQ(FindWindowByText("нет такого"_cp), nullptr);
    EXPECT_EQ(FindWindowByClass("Recorder", top, 0), first);
    EXPECT_EQ(FindWindowByClass("Recorder", top, 1), second);
    EXPECT_EQ(FindWindowByClass("Recorder", top, 2), nullptr);
    EXPECT_EQ(ReadText(second), "Найти"_cp);
    DestroyWindow(top);
}

TEST_F(TestDriver, TheWheelGoesToTheFocusAndClimbsToItsParent)
{
    const HWND top = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND child = CreateChild(top, {0, 0, 50, 50});
    SetFocus(child);
    gMessageLog.clear();
    Wheel(ScreenPointOf(top), -2);
    const auto wheels = LoggedOf(WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(wheels[0].Wnd, child);
    EXPECT_EQ(wheels[1].Wnd, top);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].WParam), -2 * WHEEL_DELTA);
    EXPECT_EQ(LParamToPoint(wheels[0].LParam), ScreenPointOf(top));  // screen coordinates
    DestroyWindow(top);
}

TEST_F(TestDriver, ReadsPixelsAndWritesAScreenshot)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {10, 10, 60, 60});
    PumpUntilIdle();
    HDC dc = GetDC(top);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    const TRect spot{5, 5, 6, 6};
    FillRect(dc, &spot, brush);
    DeleteObject(brush);
    ReleaseDC(top, dc);
    EXPECT_EQ(ReadWindowPixel(top, {5, 5}), RGB(10, 20, 30));
    EXPECT_EQ(ReadPixel({15, 15}), RGB(10, 20, 30));
    EXPECT_EQ(ReadWindowPixel(top, {500, 5}), CLR_INVALID);

    const auto path = std::filesystem::temp_directory_path() / "usercore_screenshot_test.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(Screenshot(path.string()));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    file.close();
    std::filesystem::remove(path);
    DestroyWindow(top);
}
