#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/menus.h"
#include "platform/user/owner_draw.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

// Where a colour shows in a window: how many pixels have it and the smallest rectangle around
// them.
struct ColourArea
{
    int Count = 0;
    TRect Box{};
};

class MenuBitmapTest : public HeadlessWindowTest
{
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        FOwner = CreateTopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        FMenu = CreatePopupMenu();
    }

    void TearDown() override
    {
        DestroyMenu(FMenu);
        for (HBITMAP bitmap : FBitmaps)
            DeleteObject(bitmap);
        DestroyWindow(FOwner);
        HeadlessWindowTest::TearDown();
    }

    HBITMAP Solid(int width, int height, COLORREF colour)
    {
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(colour);
        const TRect all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        FBitmaps.push_back(bitmap);
        return bitmap;
    }

    void AddPictureBeside(UINT id, const char* text, HBITMAP picture, UINT state = 0)
    {
        MENUITEMINFO info;
        info.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP | MIIM_STATE;
        info.wID = id;
        info.fState = state;
        info.dwTypeData = const_cast<char*>(text);
        info.hbmpItem = picture;
        ASSERT_TRUE(InsertMenuItem(FMenu, UINT(GetMenuItemCount(FMenu)), TRUE, &info));
    }

    // Opens the menu and runs each look in turn on its painted window (keys a look posts act
    // before the next look), then closes it.
    void Track(std::vector<std::function<void(HWND)>> looks)
    {
        for (auto& look : looks)
            test_driver::QueueIdleAction([look] {
                const auto windows = MenuWindows();
                ASSERT_EQ(windows.size(), 1u);
                UpdateWindow(windows.front());
                look(windows.front());
            });
        test_driver::QueueIdleAction([] { PostNativeKey(VK_ESCAPE, true); });
        TrackPopupMenu(FMenu, TPM_RETURNCMD, 50, 50, 0, FOwner, nullptr);
    }

    static std::vector<HWND> MenuWindows()
    {
        std::vector<HWND> out;
        for (HWND wnd : TopLevelWindows())
            if (GetClassNameString(wnd) == kPopupMenuClassName)
                out.push_back(wnd);
        return out;
    }

    // The colour's pixels inside the popup's raised frame.
    static ColourArea Find(HWND popup, COLORREF colour)
    {
        TRect client;
        GetClientRect(popup, &client);
        ColourArea area;
        area.Box = {client.Right, client.Bottom, 0, 0};
        for (int y = 3; y < client.Bottom - 3; ++y)
            for (int x = 3; x < client.Right - 3; ++x) {
                if (test_driver::ReadWindowPixel(popup, {x, y}) != colour)
                    continue;
                ++area.Count;
                area.Box = {std::min(area.Box.Left, x), std::min(area.Box.Top, y), std::max(area.Box.Right, x + 1),
                            std::max(area.Box.Bottom, y + 1)};
            }
        return area;
    }

    HWND FOwner = nullptr;
    HMENU FMenu = nullptr;
    std::vector<HBITMAP> FBitmaps;
};

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kCyan = 0xFFFF00;

TEST_F(MenuBitmapTest, PicturesShowWholeBesideTheirTextAndInPlaceOfIt)
{
    AppendMenu(FMenu, MF_STRING, 1, "&Open");
    AddPictureBeside(2, "&Save", Solid(12, 12, kBlue));
    AppendMenu(FMenu, MF_BITMAP, 3, reinterpret_cast<const char*>(Solid(30, 10, kRed)));
    ColourArea blue, red, selectedRed, inverted;
    Track({[&](HWND popup) {
               blue = Find(popup, kBlue);
               red = Find(popup, kRed);
               PostNativeKey(VK_END, true);
           },
           [&](HWND popup) {
               selectedRed = Find(popup, kRed);
               inverted = Find(popup, kCyan);
           }});
    EXPECT_EQ(blue.Count, 12 * 12);
    EXPECT_EQ(blue.Box.Width(), 12);
    EXPECT_EQ(red.Count, 30 * 10);
    EXPECT_EQ(red.Box.Width(), 30);
    EXPECT_EQ(red.Box.Height(), 10);
    // The picture beside a text stands in the check column, left of where texts and picture items
    // begin; the rows keep their order.
    EXPECT_LT(blue.Box.Right, red.Box.Left);
    EXPECT_LE(blue.Box.Bottom, red.Box.Top);
    // A selected picture item shows inverted.
    EXPECT_EQ(selectedRed.Count, 0);
    EXPECT_EQ(inverted.Count, 30 * 10);
    EXPECT_EQ(inverted.Box.Left, red.Box.Left);
}

TEST_F(MenuBitmapTest, APictureWidensTheCheckColumnForEveryText)
{
    AppendMenu(FMenu, MF_STRING, 1, "&Open");
    ColourArea plainText;
    Track({[&](HWND popup) { plainText = Find(popup, GetSysColor(COLOR_MENUTEXT)); }});
    AddPictureBeside(2, "", Solid(40, 12, kBlue));
    ColourArea widerText;
    ColourArea blue;
    Track({[&](HWND popup) {
        widerText = Find(popup, GetSysColor(COLOR_MENUTEXT));
        blue = Find(popup, kBlue);
    }});
    ASSERT_GT(plainText.Count, 0);
    EXPECT_EQ(blue.Count, 40 * 12);
    EXPECT_GT(widerText.Box.Left, plainText.Box.Left) << "the text moves right of the wider column";
    EXPECT_GT(widerText.Box.Left, blue.Box.Right);
}

TEST_F(MenuBitmapTest, DisabledPicturesAreEmbossedAndCheckedOnesPressedIn)
{
    AppendMenu(FMenu, MF_BITMAP | MF_GRAYED, 1, reinterpret_cast<const char*>(Solid(10, 10, 0x000000)));
    ColourArea shadow, light, black;
    Track({[&](HWND popup) {
        shadow = Find(popup, GetSysColor(COLOR_BTNSHADOW));
        light = Find(popup, GetSysColor(COLOR_BTNHIGHLIGHT));
        black = Find(popup, 0x000000);
    }});
    EXPECT_EQ(black.Count, 0);
    EXPECT_EQ(shadow.Count, 10 * 10);
    EXPECT_EQ(shadow.Box.Width(), 10);
    // The highlight copy shows a pixel below and right of the shadow.
    EXPECT_EQ(light.Count, 10 + 9);
    EXPECT_EQ(light.Box.Left, shadow.Box.Left + 1);
    EXPECT_EQ(light.Box.Top, shadow.Box.Top + 1);

    DeleteMenu(FMenu, 0, MF_BYPOSITION);
    AddPictureBeside(2, "", Solid(8, 8, kGreen), MFS_CHECKED);
    ColourArea green;
    COLORREF aboveLeft = 0;
    COLORREF belowRight = 0;
    Track({[&](HWND popup) {
        green = Find(popup, kGreen);
        aboveLeft = test_driver::ReadWindowPixel(popup, {green.Box.Left - 1, green.Box.Top - 1});
        belowRight = test_driver::ReadWindowPixel(popup, {green.Box.Right, green.Box.Bottom});
    }});
    EXPECT_EQ(green.Count, 8 * 8);
    EXPECT_EQ(aboveLeft, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(belowRight, GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(MenuBitmapTest, TheOwnerDrawsCallbackPicturesAndGlyphsStandForPredefinedOnes)
{
    AddPictureBeside(1, "", reinterpret_cast<HBITMAP>(HBMMENU_CALLBACK));
    TRect drawnRect{};
    gRecorderAnswer = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
        if (msg == WM_MEASUREITEM) {
            auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            m->itemWidth = 20;
            m->itemHeight = 6;
            result = TRUE;
            return true;
        }
        if (msg == WM_DRAWITEM) {
            auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            drawnRect = d->rcItem;
            HBRUSH brush = CreateSolidBrush(kGreen);
            FillRect(d->hDC, &d->rcItem, brush);
            DeleteObject(brush);
            result = TRUE;
            return true;
        }
        return false;
    };
    ColourArea green;
    Track({[&](HWND popup) { green = Find(popup, kGreen); }});
    EXPECT_EQ(green.Count, 20 * 6);
    EXPECT_EQ(green.Box, drawnRect);

    // A predefined picture is drawn as its glyph: the close picture leaves dark pixels where the
    // empty item would have none.
    gRecorderAnswer = nullptr;
    DeleteMenu(FMenu, 0, MF_BYPOSITION);
    AddPictureBeside(2, "", nullptr);
    ColourArea emptyDark;
    Track({[&](HWND popup) { emptyDark = Find(popup, 0x000000); }});
    DeleteMenu(FMenu, 0, MF_BYPOSITION);
    AddPictureBeside(3, "", reinterpret_cast<HBITMAP>(HBMMENU_POPUP_CLOSE));
    ColourArea closeDark;
    Track({[&](HWND popup) { closeDark = Find(popup, 0x000000); }});
    EXPECT_EQ(emptyDark.Count, 0);
    EXPECT_GT(closeDark.Count, 0);
}

}  // namespace
