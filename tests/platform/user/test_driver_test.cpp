/*
 * Tries out the helpers that other window tests drive the screen with: finding windows, turning
 * the wheel, reading pixels and saving a screenshot. Recorder windows write their messages to
 * gMessageLog, which is cleared just before the action under test. The pixel tests let pending
 * work run out, paint directly into a window's DC and then compare what the helpers report.
 * Screenshots go to the temporary directory and are removed again.
 */
#include "window_test_support.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/pixel_view.h"
#include "platform/gdi/region.h"
#include "platform/rtl/cp1251.h"

#include <cairo.h>

#include <cstring>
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
    // The last argument counts matches from 0, and one past the last match gives null.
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
    // The child's default handling passes the wheel on to its parent, so one turn is logged twice.
    ASSERT_EQ(wheels.size(), 2u);
    EXPECT_EQ(wheels[0].Wnd, child);
    EXPECT_EQ(wheels[1].Wnd, top);
    // Both notches come in one message: -2 * 120 = -240.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].WParam), -2 * WHEEL_DELTA);
    EXPECT_EQ(LParamToPoint(wheels[0].LParam), ScreenPointOf(top));  // screen coordinates
    DestroyWindow(top);
}

TEST_F(TestDriver, ReadsPixelsAndWritesAScreenshot)
{
    const HWND top = CreateTopLevel(WS_POPUP | WS_VISIBLE, {10, 10, 60, 60});
    // Lets the new window's own painting finish, so that it cannot cover the spot painted next.
    PumpUntilIdle();
    HDC dc = GetDC(top);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    // Right and bottom are exclusive, so this is a single pixel.
    const TRect spot{5, 5, 6, 6};
    FillRect(dc, &spot, brush);
    DeleteObject(brush);
    ReleaseDC(top, dc);
    EXPECT_EQ(ReadWindowPixel(top, {5, 5}), RGB(10, 20, 30));
    // The popup starts at (10, 10), so its pixel (5, 5) is screen pixel (15, 15).
    EXPECT_EQ(ReadPixel({15, 15}), RGB(10, 20, 30));
    EXPECT_EQ(ReadWindowPixel(top, {500, 5}), CLR_INVALID);

    const auto path = std::filesystem::temp_directory_path() / "usercore_screenshot_test.png";
    // A file left by an earlier run could otherwise pass for a new one.
    std::filesystem::remove(path);
    ASSERT_TRUE(Screenshot(path.string()));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // The signature's first byte is not a letter; the name follows in bytes 1 to 3.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    file.close();
    std::filesystem::remove(path);
    DestroyWindow(top);
}

namespace {

void PaintWindowSolid(HWND wnd, COLORREF colour)
{
    HDC dc = GetWindowDC(wnd);
    HBRUSH brush = CreateSolidBrush(colour);
    // Larger than the windows painted here; the DC clips the fill to the window and its shape.
    TRect all{0, 0, 400, 400};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(wnd, dc);
}

}  // namespace

// The screenshot is the screen as ReadPixel sees it: windows stacked, a shaped window only inside
// its shape, a window partly off the screen clipped.
TEST_F(TestDriver, AScreenshotShowsEachPixelAsReadPixelDoes)
{
    const HWND below = CreateTopLevel(WS_POPUP | WS_VISIBLE, {-20, 10, 80, 90});
    const HWND shaped = CreateTopLevel(WS_POPUP | WS_VISIBLE, {30, 30, 130, 110});
    // The system owns the region once it is set, so it is not deleted here.
    SetWindowRgn(shaped, CreateEllipticRgn(0, 0, 100, 80), TRUE);
    PumpUntilIdle();
    PaintWindowSolid(below, RGB(200, 30, 40));
    PaintWindowSolid(shaped, RGB(20, 160, 50));

    const auto path = std::filesystem::temp_directory_path() / "usercore_shaped_screenshot_test.png";
    ASSERT_TRUE(Screenshot(path.string()));
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.string().c_str());
    std::filesystem::remove(path);
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    const auto* pixels = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    // Counted rather than checked one by one, since a bad picture could otherwise report up to 160
    // * 140 = 22400 failures.
    int mismatches = 0;
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 160; ++x) {
            std::uint32_t pixel;
            // Rows lie stride bytes apart, which need not equal the width times 4.
            std::memcpy(&pixel, pixels + y * stride + x * 4, 4);
            mismatches += ColorRefFromPixel(pixel) != ReadPixel({x, y});
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(ReadPixel({0, 50}), RGB(200, 30, 40));   // the left window, cut by the screen's edge
    // The ellipse's centre: 30 + 50 and 30 + 40.
    EXPECT_EQ(ReadPixel({80, 70}), RGB(20, 160, 50));  // inside the ellipse
    EXPECT_EQ(ReadPixel({32, 32}), RGB(200, 30, 40));  // the ellipse's corner shows the window below
    cairo_surface_destroy(picture);
    DestroyWindow(shaped);
    DestroyWindow(below);
}
