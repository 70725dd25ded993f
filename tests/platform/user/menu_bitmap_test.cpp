/*
 * Opens popup menus and menu bars on a headless desktop and checks, pixel by pixel, how bitmaps
 * show in them: in place of a caption, beside one, and as check marks. A test fills a menu and
 * hands Track its looks, which run inside the modal loop of TrackPopupMenu, copy what they see
 * into locals of the test and leave the comparing until the menu is closed. Find and FindInBar
 * reduce a colour to a pixel count and a bounding box, so sizes and positions follow from plain
 * solid bitmaps. The fixture owns the bitmaps, because a menu only refers to them, and it deletes
 * them after the menus.
 */
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/user/menu_bar.h"
#include "platform/user/menus.h"
#include "platform/user/owner_draw.h"
#include "platform/user/system_metrics.h"
#include "window_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace
{

// Where a colour shows in a window: how many pixels have it and the smallest rectangle around
// them.
struct ColourArea
{
    int Count = 0;
    // Right and Bottom lie one past the last pixel, so a picture 12 pixels wide gives Width() 12.
    // With Count 0 a finder leaves its inverted starting rectangle here, so look at Count before
    // trusting the box.
    TRect Box{};
};

// Gives each test a visible owner window and an empty popup menu. A menu can be opened several
// times in one test, with items added or deleted between the calls to Track.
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
        // The bar is taken off the window before it is destroyed, so the window never refers to a
        // dead menu. Tests that leave FBar null skip both steps.
        if (FBar != nullptr) {
            SetMenu(FOwner, nullptr);
            DestroyMenu(FBar);
        }
        // FMenu is null here when a test has already destroyed the menu itself.
        DestroyMenu(FMenu);
        // Deleted only after the menus that refer to them are gone.
        for (HBITMAP bitmap : FBitmaps)
            DeleteObject(bitmap);
        DestroyWindow(FOwner);
        HeadlessWindowTest::TearDown();
    }

    // Returns a bitmap filled with one colour. The fixture keeps the handle and deletes it in
    // TearDown, so a test must not delete it.
    HBITMAP Solid(int width, int height, COLORREF colour)
    {
        HDC screen = GetDC(nullptr);
        // Made compatible with the screen, not with the memory DC: a new memory DC holds a
        // monochrome bitmap, and a bitmap compatible with that would lose the colour.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(colour);
        const TRect all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        // The bitmap has to leave this DC before a menu can draw it, since a bitmap can be
        // selected into only one DC at a time.
        SelectObject(dc, old);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        FBitmaps.push_back(bitmap);
        return bitmap;
    }

    // A monochrome bitmap, 16 pixels wide: its left half black (0 bits), its right half white.
    HBITMAP HalfBlackMono(int height)
    {
        std::vector<BYTE> rows;
        // A row is 16 bits, so two bytes, which already meets the WORD alignment CreateBitmap
        // expects. 0x00 supplies the eight left pixels and 0xFF the eight right ones; a height of
        // 10 gives 20 bytes.
        for (int y = 0; y < height; ++y)
            rows.insert(rows.end(), {0x00, 0xFF});
        HBITMAP bitmap = CreateBitmap(16, height, 1, 1, rows.data());
        FBitmaps.push_back(bitmap);
        return bitmap;
    }

    // Appends an item with both a caption and a picture. An empty caption leaves the picture as
    // the only thing drawn on the row. The ASSERT inside returns from this helper only, so after a
    // failure the calling test still runs on.
    void AddPictureBeside(UINT id, const char* text, HBITMAP picture, UINT state = 0)
    {
        MENUITEMINFO info;
        info.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP | MIIM_STATE;
        info.wID = id;
        info.fState = state;
        // The field is not const because the same record also serves for reading text out;
        // inserting only reads it.
        info.dwTypeData = const_cast<char*>(text);
        info.hbmpItem = picture;
        // The item count is the position one past the last item, so the new item goes to the end.
        ASSERT_TRUE(InsertMenuItem(FMenu, UINT(GetMenuItemCount(FMenu)), TRUE, &info));
    }

    // Opens the menu and runs each look in turn on its painted window (keys a look posts act
    // before the next look), then closes it.
    void Track(std::vector<std::function<void(HWND)>> looks)
    {
        // All looks are queued before TrackPopupMenu is called, because that call does not return
        // until the menu closes. Each action holds its own copy of the look.
        for (auto& look : looks)
            test_driver::QueueIdleAction([look] {
                const auto windows = MenuWindows();
                // A failed ASSERT leaves only this look. The Escape queued behind it still closes
                // the menu, so the test cannot hang.
                ASSERT_EQ(windows.size(), 1u);
                // Paints what is still invalid, such as the rows whose selection a key from the
                // previous look has changed, so that the pixels read are current.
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
        // Starts inverted, with the minimum corner at the far edges and the maximum at 0, so the
        // first match sets all four sides. A single match at (5, 7) gives {5, 7, 6, 8}.
        area.Box = {client.Right, client.Bottom, 0, 0};
        // Three pixels are left out on every side. The frame is drawn in edge colours that some
        // tests search for, and they would be counted with the items.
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
    HMENU FBar = nullptr;  // set as FOwner's menu by a test
    std::vector<HBITMAP> FBitmaps;
};

// A COLORREF keeps red in its lowest byte and blue in its third, so 0x0000FF is red and 0xFF0000
// is blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGreen = 0x00FF00;
// The inverse of kRed: 0xFFFFFF ^ 0x0000FF = 0xFFFF00. The tests look for it where a red picture
// is selected.
constexpr COLORREF kCyan = 0xFFFF00;

TEST_F(MenuBitmapTest, PicturesShowWholeBesideTheirTextAndInPlaceOfIt)
{
    AppendMenu(FMenu, MF_STRING, 1, "&Open");
    AddPictureBeside(2, "&Save", Solid(12, 12, kBlue));
    // With MF_BITMAP the text argument carries the bitmap handle, hence the cast.
    AppendMenu(FMenu, MF_BITMAP, 3, reinterpret_cast<const char*>(Solid(30, 10, kRed)));
    ColourArea blue, red, selectedRed, inverted;
    Track({[&](HWND popup) {
               blue = Find(popup, kBlue);
               red = Find(popup, kRed);
               // End selects the last item, the red picture. The key is handled before the second
               // look runs, which therefore sees the picture selected.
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
    // Equality is allowed because the bottom of a box is exclusive: pictures in touching rows may
    // share that coordinate.
    EXPECT_LE(blue.Box.Bottom, red.Box.Top);
    // A selected picture item shows inverted.
    EXPECT_EQ(selectedRed.Count, 0);
    // The full count of 300 shows that the whole picture was inverted and none of it cut off or
    // painted over.
    EXPECT_EQ(inverted.Count, 30 * 10);
    EXPECT_EQ(inverted.Box.Left, red.Box.Left);
}

TEST_F(MenuBitmapTest, APictureWidensTheCheckColumnForEveryText)
{
    AppendMenu(FMenu, MF_STRING, 1, "&Open");
    ColourArea plainText;
    Track({[&](HWND popup) { plainText = Find(popup, GetSysColor(COLOR_MENUTEXT)); }});
    // The empty caption adds no text pixels, so both measurements of the text colour come from
    // "&Open" alone and can be compared.
    AddPictureBeside(2, "", Solid(40, 12, kBlue));
    ColourArea widerText;
    ColourArea blue;
    Track({[&](HWND popup) {
        widerText = Find(popup, GetSysColor(COLOR_MENUTEXT));
        blue = Find(popup, kBlue);
    }});
    // Without any text pixel the box would still be inverted and the comparisons of its left edge
    // would mean nothing.
    ASSERT_GT(plainText.Count, 0);
    EXPECT_EQ(blue.Count, 40 * 12);
    EXPECT_GT(widerText.Box.Left, plainText.Box.Left) << "the text moves right of the wider column";
    EXPECT_GT(widerText.Box.Left, blue.Box.Right);
}

TEST_F(MenuBitmapTest, DisabledPicturesAreEmbossedAndCheckedOnesPressedIn)
{
    // Every pixel of the picture is black, so its embossed shape is the full 10 by 10 square and
    // the counts below can be worked out exactly.
    AppendMenu(FMenu, MF_BITMAP | MF_GRAYED, 1, reinterpret_cast<const char*>(Solid(10, 10, 0x000000)));
    ColourArea shadow, light, black;
    Track({[&](HWND popup) {
        shadow = Find(popup, GetSysColor(COLOR_BTNSHADOW));
        light = Find(popup, GetSysColor(COLOR_BTNHIGHLIGHT));
        black = Find(popup, 0x000000);
    }});
    EXPECT_EQ(black.Count, 0);
    // The shadow copy lies over the highlight copy, which is shifted by one pixel each way. They
    // overlap in 9 * 9 = 81 pixels, so 100 - 81 = 19 highlight pixels stay visible: a strip of 10
    // and one of 9.
    EXPECT_EQ(shadow.Count, 10 * 10);
    EXPECT_EQ(shadow.Box.Width(), 10);
    // The highlight copy shows a pixel below and right of the shadow.
    EXPECT_EQ(light.Count, 10 + 9);
    // The visible highlight is an L along the bottom and right. Its bottom strip sets Left and its
    // right strip sets Top, so both are one more than the shadow's.
    EXPECT_EQ(light.Box.Left, shadow.Box.Left + 1);
    EXPECT_EQ(light.Box.Top, shadow.Box.Top + 1);

    // The grayed picture has to go first: its shadow and highlight colours are the ones the next
    // part expects around a checked picture.
    DeleteMenu(FMenu, 0, MF_BYPOSITION);
    AddPictureBeside(2, "", Solid(8, 8, kGreen), MFS_CHECKED);
    ColourArea green;
    COLORREF aboveLeft = 0;
    COLORREF belowRight = 0;
    Track({[&](HWND popup) {
        green = Find(popup, kGreen);
        // Both probes depend on the box found just before. {Left - 1, Top - 1} and {Right, Bottom}
        // are the pixels diagonally outside the two corners, since Right and Bottom are exclusive.
        aboveLeft = test_driver::ReadWindowPixel(popup, {green.Box.Left - 1, green.Box.Top - 1});
        belowRight = test_driver::ReadWindowPixel(popup, {green.Box.Right, green.Box.Bottom});
    }});
    EXPECT_EQ(green.Count, 8 * 8);
    // A dark edge above and left with a light one below and right makes the picture look sunken.
    EXPECT_EQ(aboveLeft, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(belowRight, GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(MenuBitmapTest, TheOwnerDrawsCallbackPicturesAndGlyphsStandForPredefinedOnes)
{
    // HBMMENU_CALLBACK is a marker value and not a bitmap, so it is not put into FBitmaps and
    // nothing deletes it.
    AddPictureBeside(1, "", reinterpret_cast<HBITMAP>(HBMMENU_CALLBACK));
    TRect drawnRect{};
    // Plays the owner: answers the measure and draw requests and returns false for every other
    // message. It writes to drawnRect by reference, so it is removed again before the later menus
    // open.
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
            // Kept to be compared with the pixels found. The two agree only if the rectangle
            // handed to the owner is in the popup's client coordinates and has the measured 20 by
            // 6 size, not that of the whole row.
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
    // The baseline: neither caption nor picture, so any black pixel found with the close picture
    // must come from its glyph.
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

namespace
{

// Makes a record that asks for the two check bitmaps and nothing else. Tests take a fresh one
// before reading again, so an old answer cannot pass for a new one.
MENUITEMINFO AskCheckMarks()
{
    MENUITEMINFO info;
    info.fMask = MIIM_CHECKMARKS;
    return info;
}

TEST_F(MenuBitmapTest, CheckBitmapsAreKeptOnTheItemAndStayTheCallers)
{
    HBITMAP a = Solid(4, 4, kRed);
    HBITMAP b = Solid(4, 4, kBlue);
    // Once attached below, the sub-menu belongs to FMenu and is destroyed along with it.
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 7, "Deep");
    AppendMenu(FMenu, MF_STRING, 1, "One");
    AppendMenu(FMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More");

    // By command (found in a sub-menu too) and by position; unchecked comes first, checked second.
    ASSERT_TRUE(SetMenuItemBitmaps(FMenu, 7, MF_BYCOMMAND, a, b));
    ASSERT_TRUE(SetMenuItemBitmaps(FMenu, 0, MF_BYPOSITION, b, nullptr));
    MENUITEMINFO deep = AskCheckMarks();
    // Reads from the sub-menu itself, which shows that the call made on the parent reached the
    // nested item.
    ASSERT_TRUE(GetMenuItemInfo(sub, 0, TRUE, &deep));
    EXPECT_EQ(deep.hbmpUnchecked, a);
    EXPECT_EQ(deep.hbmpChecked, b);
    MENUITEMINFO one = AskCheckMarks();
    one.hbmpChecked = a;  // answered as nullptr, not left as it was
    ASSERT_TRUE(GetMenuItemInfo(FMenu, 1, FALSE, &one));
    EXPECT_EQ(one.hbmpUnchecked, b);
    EXPECT_EQ(one.hbmpChecked, nullptr);

    // The record carries them in and out only under MIIM_CHECKMARKS.
    MENUITEMINFO set;
    set.fMask = MIIM_CHECKMARKS | MIIM_ID | MIIM_STRING;
    set.wID = 2;
    set.dwTypeData = const_cast<char*>("Two");
    set.hbmpChecked = a;
    ASSERT_TRUE(InsertMenuItem(FMenu, 1, TRUE, &set));
    // hbmpChecked now holds b, but the mask lacks MIIM_CHECKMARKS. The bitmap must be ignored, so
    // the read below still finds a.
    set.fMask = MIIM_STRING;
    set.dwTypeData = const_cast<char*>("Second");
    set.hbmpChecked = b;
    ASSERT_TRUE(SetMenuItemInfo(FMenu, 2, FALSE, &set));
    MENUITEMINFO two = AskCheckMarks();
    two.fMask |= MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfo(FMenu, 1, TRUE, &two));
    EXPECT_EQ(two.wID, 2u);
    EXPECT_EQ(two.hbmpChecked, a);
    // The same rule for reading: without the flag the caller's field keeps the b put there
    // beforehand.
    MENUITEMINFO untouched;
    untouched.fMask = MIIM_ID;
    untouched.hbmpChecked = b;
    ASSERT_TRUE(GetMenuItemInfo(FMenu, 2, FALSE, &untouched));
    EXPECT_EQ(untouched.hbmpChecked, b);

    // A new caption keeps them; both nullptr gives the standard mark back.
    ASSERT_TRUE(ModifyMenu(FMenu, 2, MF_BYCOMMAND | MF_STRING, 2, "Renamed"));
    two = AskCheckMarks();
    ASSERT_TRUE(GetMenuItemInfo(FMenu, 2, FALSE, &two));
    EXPECT_EQ(two.hbmpChecked, a);
    ASSERT_TRUE(SetMenuItemBitmaps(FMenu, 2, MF_BYCOMMAND, nullptr, nullptr));
    two = AskCheckMarks();
    ASSERT_TRUE(GetMenuItemInfo(FMenu, 2, FALSE, &two));
    EXPECT_EQ(two.hbmpChecked, nullptr);
    EXPECT_EQ(two.hbmpUnchecked, nullptr);

    // No such item, no such menu.
    SetLastError(0);
    EXPECT_FALSE(SetMenuItemBitmaps(FMenu, 99, MF_BYCOMMAND, a, b));
    EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
    // The menu holds One, Two and More at positions 0 to 2, so 3 is the first position past the
    // end.
    EXPECT_FALSE(SetMenuItemBitmaps(FMenu, 3, MF_BYPOSITION, a, b));
    HMENU gone = CreatePopupMenu();
    DestroyMenu(gone);
    EXPECT_FALSE(SetMenuItemBitmaps(gone, 0, MF_BYPOSITION, a, b));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);

    // The menu going does not take the bitmaps with it.
    DestroyMenu(FMenu);
    // Cleared so that TearDown does not pass on a handle that is already dead.
    FMenu = nullptr;
    BITMAP info;
    // GetObject answers 0 for a handle that is no longer valid, so a non-zero result proves the
    // bitmap is still alive.
    EXPECT_NE(GetObject(a, sizeof(info), &info), 0);
    EXPECT_NE(GetObject(b, sizeof(info), &info), 0);

    const int cx = GetSystemMetrics(SM_CXMENUCHECK);
    const int cy = GetSystemMetrics(SM_CYMENUCHECK);
    // Width in the low word and height in the high word: a mark of 13 by 13 would be 0x000D000D.
    EXPECT_EQ(GetMenuCheckMarkDimensions(), LONG(MAKELONG(WORD(cx), WORD(cy))));
}

TEST_F(MenuBitmapTest, TheCheckColumnShowsTheBitmapForTheStateOrTheStandardMark)
{
    // At most one of the three Shows fields is true in a row. A checked item without a checked
    // bitmap gets the standard mark even if it has an unchecked one, and an unchecked item without
    // its own bitmap shows nothing.
    struct Case
    {
        bool Checked;
        bool HasChecked;
        bool HasUnchecked;
        bool ShowsGreen;     // the checked bitmap
        bool ShowsRed;       // the unchecked bitmap
        bool ShowsStandard;  // the standard check mark
    };
    const Case cases[] = {
        {true, true, true, true, false, false},
        {false, true, true, false, true, false},
        {true, false, true, false, false, true},
        {false, true, false, false, false, false},
        {true, false, false, false, false, true},
    };
    // Both bitmaps serve every case, which works because deleting a menu item does not delete its
    // bitmaps.
    HBITMAP green = Solid(9, 9, kGreen);
    HBITMAP red = Solid(9, 9, kRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "checked " << c.Checked << ", checked bitmap " << c.HasChecked
                                        << ", unchecked bitmap " << c.HasUnchecked);
        // An empty caption: every text-coloured pixel is the standard mark.
        AppendMenu(FMenu, MF_STRING | (c.Checked ? MF_CHECKED : 0), 1, "");
        // The unchecked bitmap is passed first, the checked one second. Position 0 is right in
        // every round because the loop empties the menu at its end.
        SetMenuItemBitmaps(FMenu, 0, MF_BYPOSITION, c.HasUnchecked ? red : nullptr, c.HasChecked ? green : nullptr);
        ColourArea shownGreen, shownRed, mark;
        int rowTop = 0;
        int rowBottom = 0;
        Track({[&](HWND popup) {
            shownGreen = Find(popup, kGreen);
            shownRed = Find(popup, kRed);
            mark = Find(popup, GetSysColor(COLOR_MENUTEXT));
            TRect client;
            GetClientRect(popup, &client);
            // The menu has a single row, so the row is the client area without the 3-pixel frame.
            rowTop = 3;
            rowBottom = client.Bottom - 3;
        }});
        EXPECT_EQ(shownGreen.Count, c.ShowsGreen ? 81 : 0);
        EXPECT_EQ(shownRed.Count, c.ShowsRed ? 81 : 0);
        EXPECT_EQ(mark.Count > 0, c.ShowsStandard);
        // If neither bitmap shows, this picks the red area with its count of 0 and the centring
        // check is skipped.
        const ColourArea& shown = c.ShowsGreen ? shownGreen : shownRed;
        if (shown.Count > 0) {
            // One pixel of difference is allowed because an odd remainder cannot be halved: 9
            // spare pixels split into 4 and 5.
            EXPECT_LE(std::abs((shown.Box.Top - rowTop) - (rowBottom - shown.Box.Bottom)), 1) << "centred in the row";
        }
        DeleteMenu(FMenu, 0, MF_BYPOSITION);
    }
}

TEST_F(MenuBitmapTest, CheckBitmapsWidenTheColumnAndCentreInIt)
{
    AppendMenu(FMenu, MF_STRING | MF_CHECKED, 1, "&Narrow");
    AppendMenu(FMenu, MF_STRING | MF_CHECKED, 2, "&Wide");
    // A checked picture item shows its mark in the check column, left of its picture.
    AppendMenu(FMenu, MF_BITMAP | MF_CHECKED, 3, reinterpret_cast<const char*>(Solid(12, 8, kBlue)));
    SetMenuItemBitmaps(FMenu, 0, MF_BYPOSITION, nullptr, Solid(9, 9, kGreen));
    // At 25 pixels this is the widest of the three bitmaps, so it sets the width of the column for
    // every row.
    SetMenuItemBitmaps(FMenu, 1, MF_BYPOSITION, nullptr, Solid(25, 7, kRed));
    SetMenuItemBitmaps(FMenu, 2, MF_BYPOSITION, nullptr, Solid(5, 5, kCyan));
    ColourArea narrow, wide, text, picture, pictureMark;
    Track({[&](HWND popup) {
        narrow = Find(popup, kGreen);
        wide = Find(popup, kRed);
        text = Find(popup, GetSysColor(COLOR_MENUTEXT));
        picture = Find(popup, kBlue);
        pictureMark = Find(popup, kCyan);
    }});
    ASSERT_EQ(narrow.Count, 9 * 9);
    ASSERT_EQ(wide.Count, 25 * 7);
    // Left + Right is twice the centre, which avoids halving. In a column 25 wide starting at 0,
    // the wide bitmap gives 0 + 25 and the narrow one 8 + 17, both 25.
    EXPECT_LE(std::abs((narrow.Box.Left + narrow.Box.Right) - (wide.Box.Left + wide.Box.Right)), 1)
        << "both centre on the same column";
    EXPECT_GT(text.Box.Left, wide.Box.Right) << "the captions start right of the widest bitmap";
    EXPECT_EQ(picture.Count, 12 * 8);
    EXPECT_EQ(pictureMark.Count, 5 * 5);
    EXPECT_LT(pictureMark.Box.Right, picture.Box.Left);
    EXPECT_GE(pictureMark.Box.Top, wide.Box.Bottom);
}

TEST_F(MenuBitmapTest, MonochromeCheckBitmapsTakeTheRowColours)
{
    AppendMenu(FMenu, MF_STRING | MF_CHECKED, 1, "");
    // When a monochrome bitmap is drawn to a colour DC, its 0 bits take the DC's text colour and
    // its 1 bits the background colour. The black left half should therefore follow the row's text
    // colour.
    SetMenuItemBitmaps(FMenu, 0, MF_BYPOSITION, nullptr, HalfBlackMono(10));
    ColourArea plainText, plainBack, selectedText;
    Track({[&](HWND popup) {
               plainText = Find(popup, GetSysColor(COLOR_MENUTEXT));
               plainBack = Find(popup, GetSysColor(COLOR_MENU));
               // Selects the only row before the second look, so the same bitmap is seen in the
               // highlight colours.
               PostNativeKey(VK_DOWN, true);
           },
           [&](HWND popup) { selectedText = Find(popup, GetSysColor(COLOR_HIGHLIGHTTEXT)); }});
    EXPECT_EQ(plainText.Count, 8 * 10) << "black bits take the text colour";
    EXPECT_EQ(plainText.Box.Width(), 8);
    EXPECT_GT(plainBack.Count, 0);
    EXPECT_EQ(selectedText.Count, 8 * 10) << "and the highlight text colour on a selected row";
    EXPECT_EQ(selectedText.Box, plainText.Box);
}

TEST_F(MenuBitmapTest, CheckMarksAndSubMenuArrowsTakeTheRowColoursWithoutABox)
{
    // Empty captions: the only marks on the rows are the check mark and the arrow.
    HMENU sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 3, "x");
    AppendMenu(FMenu, MF_STRING | MF_CHECKED, 1, "");
    AppendMenu(FMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "");
    const int markArea = GetSystemMetrics(SM_CXMENUCHECK) * GetSystemMetrics(SM_CXMENUCHECK);
    // Both colours as seen in one and the same painted state of the menu.
    struct Look { ColourArea White, Black; };
    std::vector<Look> looks;
    // The same look runs three times. It records first and presses Down afterwards, so the records
    // show no selection, then the first row, then the second.
    const auto look = [&](HWND popup) {
        looks.push_back({Find(popup, RGB(255, 255, 255)), Find(popup, RGB(0, 0, 0))});
        PostNativeKey(VK_DOWN, true);
    };
    Track({look, look, look});
    ASSERT_EQ(looks.size(), 3u);
    // Nothing selected: both marks in the menu text colour (black) on the menu colour.
    EXPECT_EQ(looks[0].White.Count, 0) << "no white box behind a mark";
    EXPECT_GT(looks[0].Black.Count, 0);
    // One row highlighted at a time: its mark in the highlight text colour (white), thin.
    for (std::size_t row : {1u, 2u}) {
        EXPECT_GT(looks[row].White.Count, 0) << "row " << row;
        // A filled box behind the mark would cover about the whole square, so staying below half
        // of it tells a thin mark from a box.
        EXPECT_LT(looks[row].White.Count, markArea / 2) << "row " << row << ": the mark, not a box around it";
        EXPECT_GT(looks[row].Black.Count, 0) << "the other row's mark stays black";
        EXPECT_LT(looks[row].Black.Count, markArea / 2) << "row " << row;
    }
}

// The owner's window with a menu bar, painted.
class MenuBarPictureTest : public MenuBitmapTest
{
protected:
    // Attaches the bar and lets the window lay it out and paint it. Item rectangles and pixels are
    // read only after this.
    void ShowBar()
    {
        ASSERT_TRUE(SetMenu(FOwner, FBar));
        test_driver::PumpUntilIdle();
    }

    // The colour's pixels in a bar item, in screen coordinates.
    ColourArea FindInBar(int item, COLORREF colour) const
    {
        const TRect r = MenuBarItemRect(FOwner, item);
        ColourArea area;
        // Inverted at the start as in Find, but from the item's own edges, because screen
        // coordinates do not begin at 0.
        area.Box = {r.Right, r.Bottom, r.Left, r.Top};
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                if (test_driver::ReadPixel({x, y}) != colour)
                    continue;
                ++area.Count;
                area.Box = {std::min(area.Box.Left, x), std::min(area.Box.Top, y), std::max(area.Box.Right, x + 1),
                            std::max(area.Box.Bottom, y + 1)};
            }
        return area;
    }

    // The screen row where the client area starts, which is also where the bar ends.
    int ClientTop() const
    {
        POINT origin{0, 0};
        ClientToScreen(FOwner, &origin);
        return origin.Y;
    }
};

TEST_F(MenuBarPictureTest, PictureItemsAreMeasuredAndDrawnOnTheBar)
{
    FBar = CreateMenu();
    AppendMenu(FBar, MF_STRING, 1, "&File");
    AppendMenu(FBar, MF_BITMAP, 2, reinterpret_cast<const char*>(Solid(16, 12, kRed)));
    MENUITEMINFO beside;
    beside.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP;
    beside.wID = 3;
    beside.dwTypeData = const_cast<char*>("&Tools");
    beside.hbmpItem = Solid(10, 10, kBlue);
    ASSERT_TRUE(InsertMenuItem(FBar, 2, TRUE, &beside));
    ShowBar();

    const TRect file = MenuBarItemRect(FOwner, 0);
    const TRect picture = MenuBarItemRect(FOwner, 1);
    const TRect tools = MenuBarItemRect(FOwner, 2);
    EXPECT_EQ(picture.Left, file.Right);
    EXPECT_EQ(tools.Left, picture.Right);
    EXPECT_EQ(file.Height(), GetSystemMetrics(SM_CYMENU)) << "small pictures keep the bar's row";

    // The picture item is as wide as its picture with a little room, which stands centred.
    const ColourArea red = FindInBar(1, kRed);
    EXPECT_EQ(red.Count, 16 * 12);
    EXPECT_GT(picture.Width(), 16);
    // The room around the picture stays small: the item is still narrower than the one with the
    // caption "File".
    EXPECT_LT(picture.Width(), file.Width());
    EXPECT_LE(std::abs((red.Box.Left - picture.Left) - (picture.Right - red.Box.Right)), 1);
    EXPECT_LE(std::abs((red.Box.Top - picture.Top) - (picture.Bottom - red.Box.Bottom)), 1);
    // Hit testing on the picture's top left pixel must name the same item that was drawn there.
    EXPECT_EQ(MenuBarItemAt(FOwner, {red.Box.Left, red.Box.Top}), 1);

    // A picture beside a caption stands before it.
    const ColourArea blue = FindInBar(2, kBlue);
    const ColourArea caption = FindInBar(2, GetSysColor(COLOR_MENUTEXT));
    EXPECT_EQ(blue.Count, 10 * 10);
    EXPECT_GT(caption.Count, 5);
    EXPECT_GT(caption.Box.Left, blue.Box.Right);
    EXPECT_LT(caption.Box.Right, tools.Right);

    // A highlighted picture item shows inverted; its caption neighbour is untouched.
    HiliteMenuItem(FOwner, FBar, 1, MF_BYPOSITION | MF_HILITE);
    // The changed highlight shows only after the pending painting has run.
    test_driver::PumpUntilIdle();
    EXPECT_EQ(FindInBar(1, kRed).Count, 0);
    const ColourArea inverted = FindInBar(1, kCyan);
    EXPECT_EQ(inverted.Count, 16 * 12);
    EXPECT_EQ(inverted.Box, red.Box);
}

TEST_F(MenuBarPictureTest, ATallPictureDeepensTheBarAndADisabledOneIsEmbossed)
{
    FBar = CreateMenu();
    AppendMenu(FBar, MF_STRING, 1, "&File");
    // Shown with the caption alone first, to learn where the client area starts under a bar of
    // normal depth.
    ShowBar();
    const int shallowTop = ClientTop();
    const int row = GetSystemMetrics(SM_CYMENU);
    // Ten pixels taller than a normal row, so the bar cannot hold it without growing.
    AppendMenu(FBar, MF_BITMAP | MF_GRAYED, 2, reinterpret_cast<const char*>(Solid(12, row + 10, 0x000000)));
    // Adding an item to a menu already on a window does not lay the bar out again by itself;
    // DrawMenuBar asks for that.
    DrawMenuBar(FOwner);
    test_driver::PumpUntilIdle();

    const TRect file = MenuBarItemRect(FOwner, 0);
    EXPECT_GE(file.Height(), row + 10);
    // The client area moves down by exactly what the bar gained: with a row of 20 and items 32
    // high, by 12.
    EXPECT_EQ(ClientTop(), shallowTop + file.Height() - row) << "the client area gives the bar its depth";
    EXPECT_EQ(file.Bottom, ClientTop());
    const ColourArea shadow = FindInBar(1, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(shadow.Count, 12 * (row + 10));
    EXPECT_EQ(FindInBar(1, 0x000000).Count, 0);
}

}  // namespace
