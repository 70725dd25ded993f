/*
 * Lays out, paints, hit-tests and tracks a window's row of menu items. No layout is kept between
 * calls: painting and item lookup both measure the items afresh through LayOutBar, so what is
 * drawn and what is hit agree. The work is done relative to the window's top-left corner, and
 * screen points are converted on the way in or out. Tracking runs the popup loop for one bar item
 * at a time and reads its result to step, switch or finish, while keyboard selection first runs a
 * loop of its own with no popup open. The highlighted item is recorded in the menu's own item
 * state, so a change shows only after the frame is redrawn.
 */
#include "platform/user/menu_bar.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/char_case.h"
#include "platform/user/menu_pictures.h"
#include "platform/user/menu_window.h"
#include "platform/user/menus.h"
#include "platform/user/sounds.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <optional>
#include <vector>

using menus_internal::MenuItem;

namespace
{

constexpr int kItemPadding = 7;     // either side of a caption
constexpr int kPicturePadding = 2;  // either side of a picture item, above and below any picture
constexpr int kPictureGap = 3;      // between a picture and the caption beside it

bool IsPictureItem(const MenuItem& item)
{
    return (item.Type & MF_BITMAP) != 0;
}

// The picture an item shows: in place of its caption (MF_BITMAP) or beside it (hbmpItem).
TSize PictureOf(HWND wnd, const MenuItem& item)
{
    return menus_internal::MenuPictureSize(wnd, item, item.Bitmap);
}

// The bar's height: the menu row, or more when a picture needs it.
int BarHeight(HWND wnd)
{
    // An item without a picture measures 0 high and asks for just 4, so the system row height
    // stands. A picture 20 high asks for 24 and deepens the whole bar when SM_CYMENU is 19.
    int height = GetSystemMetrics(SM_CYMENU);
    if (const auto* items = menus_internal::ItemsOf(GetMenu(wnd)))
        for (const MenuItem& item : *items)
            height = std::max(height, PictureOf(wnd, item).cy + 2 * kPicturePadding);
    return height;
}

// Item rectangles in window coordinates, left to right along the bar.
std::vector<TRect> LayOutBar(HWND wnd, const TRect& bar)
{
    std::vector<TRect> rects;
    HMENU menu = GetMenu(wnd);
    const auto* items = menus_internal::ItemsOf(menu);
    // An empty list is how callers learn that there is nothing to paint or hit, so they need no
    // menu check of their own.
    if (items == nullptr || IsRectEmpty(bar))
        return rects;
    // The screen DC serves for measuring, which lets the layout run when no window DC is at hand.
    // It needs the same menu font that PaintMenuBar draws with, or captions would not fit their
    // rectangles.
    HDC dc = GetDC(nullptr);
    HFONT font = CreateMenuFont();
    HGDIOBJ old = SelectObject(dc, font);
    int x = bar.Left;
    for (const MenuItem& item : *items) {
        const TSize picture = PictureOf(wnd, item);
        int width = 0;
        if (IsPictureItem(item)) {
            width = picture.cx + 2 * kPicturePadding;
        } else {
            AnsiString text = item.Text;
            TRect measure{0, 0, 0, 0};
            if (!text.empty())
                DrawText(dc, text.c_str(), int(text.size()), &measure, DT_SINGLELINE | DT_CALCRECT);
            // A caption 30 wide gives 30 + 14 = 44; with a picture 16 wide beside it, 44 + 16 + 3
            // = 63. A picture without a caption takes no gap: 16 + 14 = 30.
            width = measure.Width() + 2 * kItemPadding;
            if (picture.cx > 0)
                width += picture.cx + (text.empty() ? 0 : kPictureGap);
        }
        // Items abut, so no point between two of them is left unclaimed. They do not wrap: x may
        // run past bar.Right when the window is narrow.
        rects.push_back({x, bar.Top, x + width, bar.Bottom});
        x += width;
    }
    // The font has to leave the DC before it is deleted, because GDI does not delete an object
    // that is still selected.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return rects;
}

TPoint WindowOrigin(HWND wnd)
{
    RECT window;
    GetWindowRect(wnd, &window);
    return {window.Left, window.Top};
}

}  // namespace

TRect MenuBarRect(HWND wnd)
{
    if (GetMenu(wnd) == nullptr)
        return {};
    RECT window;
    GetWindowRect(wnd, &window);
    POINT clientOrigin{0, 0};
    ClientToScreen(wnd, &clientOrigin);
    RECT client;
    GetClientRect(wnd, &client);
    // The frame's thickness comes from where the client area starts. With the window at (100,
    // 100), the client origin at (104, 142) and a bar 20 high, the row runs from y 22 to 42 and
    // starts at x 4. It ends where the client begins, so it relies on AdjustClientForMenuBar
    // having taken off the same height.
    const int left = clientOrigin.X - window.Left;
    const int top = clientOrigin.Y - window.Top;
    const int height = BarHeight(wnd);
    return {left, top - height, left + client.Right, top};
}

void AdjustClientForMenuBar(HWND wnd, TRect& client)
{
    if (GetMenu(wnd) == nullptr)
        return;
    // The minimum keeps the rectangle from turning inside out in a very short window: with Top 30,
    // Bottom 40 and a bar 20 high, Top stops at 40 and the client is empty.
    client.Top = std::min(client.Bottom, client.Top + BarHeight(wnd));
}

void PaintMenuBar(HWND wnd, HDC windowDC)
{
    const TRect bar = MenuBarRect(wnd);
    const auto* items = menus_internal::ItemsOf(GetMenu(wnd));
    if (items == nullptr || IsRectEmpty(bar))
        return;
    // The whole row is filled first, including the part to the right of the last item that no item
    // paints.
    TRect fill = bar;
    FillRect(windowDC, &fill, GetSysColorBrush(COLOR_MENU));
    HFONT font = CreateMenuFont();
    HGDIOBJ old = SelectObject(windowDC, font);
    const std::vector<TRect> rects = LayOutBar(wnd, bar);
    for (std::size_t i = 0; i < rects.size() && i < items->size(); ++i) {
        const MenuItem& item = (*items)[i];
        const bool hilite = (item.State & MF_HILITE) != 0;
        const bool disabled = (item.State & (MF_GRAYED | MF_DISABLED)) != 0;
        TRect r = rects[i];
        const TSize picture = PictureOf(wnd, item);
        if (IsPictureItem(item)) {
            // A picture item shows its own selection, inverted, as it does in a popup menu.
            const TPoint at{r.Left + (r.Width() - picture.cx) / 2, r.Top + (r.Height() - picture.cy) / 2};
            menus_internal::PaintMenuPicture(wnd, windowDC, GetMenu(wnd), item, item.Bitmap, at, picture, hilite,
                                             disabled);
            continue;
        }
        if (hilite)
            FillRect(windowDC, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        if (picture.cx > 0) {
            // A picture beside the caption stands before it; the caption centres in what is left.
            const TPoint at{r.Left + kItemPadding, r.Top + (r.Height() - picture.cy) / 2};
            // Selection is passed as false because the highlight fill behind the picture already
            // shows it; inverting the picture as well would mark it twice.
            menus_internal::PaintMenuPicture(wnd, windowDC, GetMenu(wnd), item, item.Bitmap, at, picture, false,
                                             disabled);
            // The padding is taken back because the caption is centred in what remains. In an item
            // 63 wide at x 0 the picture covers 7 to 23 and Left becomes 19; a caption 30 wide
            // centred in 19 to 63 starts at 26, which is 3 past the picture.
            r.Left = at.X + picture.cx + kPictureGap - kItemPadding;
        }
        menus_internal::PaintMenuItemText(windowDC, r, item.Text.c_str(), int(item.Text.size()), disabled, hilite,
                                          true);
    }
    SelectObject(windowDC, old);
    DeleteObject(font);
}

int MenuBarItemAt(HWND wnd, const TPoint& screen)
{
    const TPoint origin = WindowOrigin(wnd);
    const TPoint local{screen.X - origin.X, screen.Y - origin.Y};
    // Without a menu the layout is empty, so the answer falls through to -1.
    const std::vector<TRect> rects = LayOutBar(wnd, MenuBarRect(wnd));
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(rects[i], local))
            return int(i);
    return -1;
}

int HitTestMenuBar(HWND wnd, const TPoint& screen)
{
    const TPoint origin = WindowOrigin(wnd);
    const TRect bar = MenuBarRect(wnd);
    // The whole row answers HTMENU, even to the right of the last item, so MenuBarItemAt can still
    // give -1 for a point that hits here.
    return PtInRect(bar, {screen.X - origin.X, screen.Y - origin.Y}) ? HTMENU : HTNOWHERE;
}

TRect MenuBarItemRect(HWND wnd, int item)
{
    const std::vector<TRect> rects = LayOutBar(wnd, MenuBarRect(wnd));
    if (item < 0 || std::size_t(item) >= rects.size())
        return {};
    const TPoint origin = WindowOrigin(wnd);
    TRect r = rects[std::size_t(item)];
    // The layout is relative to the window, while the popup code places menus on the screen.
    OffsetRect(r, origin.X, origin.Y);
    return r;
}

int MenuBarItemForLetter(HWND wnd, char letter)
{
    const auto* items = menus_internal::ItemsOf(GetMenu(wnd));
    if (items == nullptr)
        return -1;
    const char wanted = AnsiUpperChar(letter);
    for (std::size_t i = 0; i < items->size(); ++i) {
        const AnsiString& text = (*items)[i].Text;
        // Stopping one short of the end means a trailing "&" marks nothing. Only the first single
        // "&" of a caption counts: "Save && E&xit" skips the pair and answers to X. When two items
        // mark the same letter, the leftmost wins.
        for (std::size_t k = 0; k + 1 < text.size(); ++k) {
            if (text[k] != '&')
                continue;
            if (text[k + 1] == '&') {
                ++k;
                continue;
            }
            if (AnsiUpperChar(text[k + 1]) == wanted)
                return int(i);
            break;
        }
    }
    return -1;
}

UINT TrackMenuBar(HWND wnd, int item, bool fromKeyboard)
{
    HMENU menu = GetMenu(wnd);
    const int count = GetMenuItemCount(menu);
    // One menu loop runs at a time, so a call made while a popup is being tracked does nothing.
    if (menu == nullptr || count <= 0 || item < 0 || item >= count || menus_internal::MenuLoopActive())
        return 0;
    // The enter and exit messages are sent once here for the whole stay on the bar; RunMenuLoop
    // leaves them out when FromBar is set, however many menus are dropped down.
    SendMessage(wnd, WM_ENTERMENULOOP, FALSE, 0);
    SendMessage(wnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    UINT command = 0;
    int current = item;
    bool keyboard = fromKeyboard;
    // Each pass serves one bar item, and the bound ends the loop even if the results keep asking
    // for another item.
    for (int steps = 0; steps < 10000; ++steps) {
        HiliteMenuItem(nullptr, menu, UINT(current), MF_BYPOSITION | MF_HILITE);
        RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        HMENU sub = GetSubMenu(menu, current);
        const TRect itemRect = MenuBarItemRect(wnd, current);
        menus_internal::TrackResult result;
        if (sub != nullptr) {
            menus_internal::TrackRequest request;
            request.Menu = sub;
            request.Flags = TPM_LEFTALIGN | TPM_TOPALIGN;
            // The menu hangs from the item's lower left corner. The item's rectangle goes along as
            // Exclude, so that a menu with no room below flips above the item instead of covering
            // it.
            request.At = {itemRect.Left, itemRect.Bottom};
            request.Exclude = itemRect;
            request.Owner = wnd;
            request.SelectFirst = keyboard;
            request.FromBar = true;
            request.BarItem = current;
            // The popup loop uses this to tell when the pointer is over the bar, without knowing
            // about bar layout itself.
            request.BarItemAt = [wnd](const TPoint& screen) { return MenuBarItemAt(wnd, screen); };
            result = menus_internal::RunMenuLoop(request);
        } else if ((GetMenuState(menu, UINT(current), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0) {
            // A bar item without a menu is a command of its own.
            result.Chosen = true;
            result.Command = GetMenuItemID(menu, current);
        }
        // The highlight is cleared before the result is read; the redraw of the next pass, or the
        // one after the loop, makes that visible.
        HiliteMenuItem(nullptr, menu, UINT(current), MF_BYPOSITION);
        if (result.Chosen) {
            command = result.Command;
            break;
        }
        if (result.Step != 0) {
            // Adding count keeps the remainder from going negative: from item 0 of 3, a step of -1
            // gives (0 - 1 + 3) % 3 = 2. A step came from the keyboard, so the next menu opens
            // with an item selected.
            current = (current + result.Step + count) % count;
            keyboard = true;
            continue;
        }
        if (result.SwitchTo >= 0 && result.SwitchTo != current) {
            current = result.SwitchTo;
            keyboard = false;
            continue;
        }
        break;
    }
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    SendMessage(wnd, WM_EXITMENULOOP, FALSE, 0);
    // Posted rather than sent, so the handler runs from the message queue after the window has
    // seen WM_EXITMENULOOP. The message carries the low 16 bits of the command.
    if (command != 0)
        PostMessage(wnd, WM_COMMAND, MAKEWPARAM(WORD(command), 0), 0);
    return command;
}

namespace
{

// Where the keyboard selection of the bar ends: the item whose menu to drop down, or none.
struct BarSelection
{
    int DropItem = -1;
    std::optional<MSG> PassOn;  // a click that ended the selection, delivered afterwards
    // The loop takes WM_QUIT off the queue, so the code is kept here for SelectMenuBar to post
    // again after cleaning up.
    bool Quit = false;
    WPARAM QuitCode = 0;
};

bool IsButtonDown(UINT msg)
{
    return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN || msg == WM_NCLBUTTONDOWN ||
           msg == WM_NCRBUTTONDOWN || msg == WM_NCMBUTTONDOWN;
}

// Highlights bar items and reads the keys while no menu is down: Left and Right step, Enter,
// Down or Up drop the item's menu, a letter drops the item it marks, Escape, Alt, F10 or a
// click leave.
BarSelection SelectOnBar(HWND wnd, HMENU menu, int item)
{
    const int count = GetMenuItemCount(menu);
    BarSelection selection;
    // Only a change of item repaints the bar: a repaint on every message would feed the loop
    // its own paint messages.
    const auto highlight = [&](int at, bool on) {
        HiliteMenuItem(nullptr, menu, UINT(at), MF_BYPOSITION | (on ? MF_HILITE : 0));
        RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    };
    highlight(item, true);
    for (;;) {
        MSG msg;
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            selection.Quit = true;
            selection.QuitCode = msg.wParam;
            return selection;
        }
        // A handler run by DispatchMessage may have destroyed the window, so this is asked again
        // for each message.
        if (got == -1 || !IsWindow(wnd))
            return selection;
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            switch (msg.wParam) {
            case VK_LEFT:
            case VK_RIGHT:
                highlight(item, false);
                // Moving left adds count - 1 to stay positive: from item 0 of 3, (0 + 2) % 3 = 2.
                item = (item + (msg.wParam == VK_RIGHT ? 1 : count - 1)) % count;
                highlight(item, true);
                continue;
            case VK_RETURN:
            case VK_DOWN:
            case VK_UP:
                selection.DropItem = item;
                return selection;
            case VK_ESCAPE:
            case VK_MENU:
            case VK_F10:
                return selection;
            default:
                // Translating turns the key into a character message, which comes back through
                // this loop to the letter test below. The key itself is not dispatched, so the
                // window does not act on it.
                TranslateMessage(&msg);
                continue;
            }
        }
        if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            const int marked = MenuBarItemForLetter(wnd, char(msg.wParam));
            if (marked >= 0) {
                selection.DropItem = marked;
                return selection;
            }
            MessageBeep(0);
            continue;
        }
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
            continue;
        if (IsButtonDown(msg.message)) {
            selection.PassOn = msg;
            return selection;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace

UINT SelectMenuBar(HWND wnd)
{
    HMENU menu = GetMenu(wnd);
    if (menu == nullptr || GetMenuItemCount(menu) <= 0 || menus_internal::MenuLoopActive())
        return 0;
    SendMessage(wnd, WM_ENTERMENULOOP, FALSE, 0);
    SendMessage(wnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    const BarSelection selection = SelectOnBar(wnd, menu, 0);
    // The selection does not say which item was lit last, so the highlight is cleared on all of
    // them, whichever way the loop ended.
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        HiliteMenuItem(nullptr, menu, UINT(i), MF_BYPOSITION);
    if (IsWindow(wnd)) {
        RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        SendMessage(wnd, WM_EXITMENULOOP, FALSE, 0);
    }
    if (selection.Quit)
        PostQuitMessage(int(selection.QuitCode));
    // The click is delivered only now, when the window has left menu mode.
    if (selection.PassOn && IsWindow(selection.PassOn->hwnd))
        DispatchMessage(&*selection.PassOn);
    if (selection.DropItem < 0 || selection.Quit || !IsWindow(wnd))
        return 0;
    // TrackMenuBar sends its own enter, init and exit messages, so the window sees a second round
    // of them when a menu is dropped.
    return TrackMenuBar(wnd, selection.DropItem, true);
}
