/*
 * Creates combo boxes in pairs that differ only in their scroll bar styles, fills both with the
 * same items and compares how they look. The scrolled one must have a client area as large as its
 * window, while its list window still carries WS_VSCROLL. After that both windows are read back
 * pixel by pixel and must match, with the first difference turned into coordinates for the failure
 * message.
 */
#include "platform/user/combo_box_control.h"

#include "platform/gdi/drawing.h"
#include "platform/user/list_box_control.h"
#include "standard_controls_test_support.h"

#include <algorithm>
#include <vector>

namespace {

// Every combo box of the forms layer is created with WS_VSCROLL (meant for its list). The combo
// must look the same as one created without it: no scroll bar of its own beside the drop button.
class ComboBoxFrameTest : public StandardControlTest
{
protected:
    // The combo's whole window, pixel by pixel, as painted.
    static std::vector<COLORREF> Picture(HWND wnd)
    {
        RECT window{};
        GetWindowRect(wnd, &window);
        // The window DC covers the non-client area too. A client DC would miss a scroll bar drawn
        // beside the client area, which is the very thing being looked for.
        HDC dc = GetWindowDC(wnd);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < window.Bottom - window.Top; ++y)
            for (int x = 0; x < window.Right - window.Left; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(wnd, dc);
        return pixels;
    }
};

TEST_F(ComboBoxFrameTest, ScrollBarStylesGoToTheListAndLeaveTheFieldAsItIs)
{
    for (DWORD kind : {DWORD(CBS_DROPDOWN), DWORD(CBS_DROPDOWNLIST), DWORD(CBS_SIMPLE),
                       DWORD(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)}) {
        SCOPED_TRACE(kind);
        const int height = kind == DWORD(CBS_SIMPLE) ? 120 : 22;
        HWND plain = Make(kComboBoxClassName, kind, Bounds(10, 10, 150, height), 7);
        HWND scrolled = Make(kComboBoxClassName, kind | WS_VSCROLL | WS_HSCROLL, Bounds(200, 10, 150, height), 8);
        for (HWND combo : {plain, scrolled})
            for (int i = 0; i < 40; ++i)
                SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
        test_driver::PumpUntilIdle();

        RECT window{};
        RECT client{};
        GetWindowRect(scrolled, &window);
        GetClientRect(scrolled, &client);
        EXPECT_EQ(client.Right, window.Right - window.Left) << "no room kept for a scroll bar";
        EXPECT_EQ(client.Bottom, window.Bottom - window.Top);
        COMBOBOXINFO info;
        ASSERT_TRUE(SendMessage(scrolled, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_TRUE(GetWindowLong(info.hwndList, GWL_STYLE) & WS_VSCROLL) << "the list still scrolls";
        const std::vector<COLORREF> seen = Picture(scrolled);
        const std::vector<COLORREF> expected = Picture(plain);
        ASSERT_EQ(seen.size(), expected.size());
        // The sizes were asserted equal first because this form of std::mismatch reads the second
        // range as far as the first one goes. With no difference it stops at the end, so differs
        // equals seen.size().
        const auto differs = std::mismatch(seen.begin(), seen.end(), expected.begin()).first - seen.begin();
        const int width = int(window.Right - window.Left);
        // Pixels were stored row by row, so with a width of 150 index 305 is x = 305 % 150 = 5 and
        // y = 305 / 150 = 2.
        EXPECT_EQ(size_t(differs), seen.size())
            << "first differing pixel at " << differs % width << "," << differs / width;
        DestroyWindow(plain);
        DestroyWindow(scrolled);
    }
}

} // namespace
