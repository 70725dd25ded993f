/*
 * Runs popup menus as a modal message loop over a stack of windows, one level for each open menu.
 * RunMenuLoop keeps the state in a local Tracker and publishes it through gTracker, which the
 * window procedure reads to paint and to open delayed sub-menus; a non-null gTracker also means
 * that a loop is running. Opening a level notifies the owner, measures the items, places the
 * window and pushes it, and painting and hit testing then use those stored rectangles. Key and
 * mouse handlers do not leave the loop themselves: they record a result and set Done. The loop
 * then closes the levels from the deepest up, and its caller turns the result into a command, a
 * step along the menu bar or nothing.
 */
#include "platform/user/menu_window.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/sync.h"
#include "platform/user/menu_pictures.h"
#include "platform/user/menus.h"
#include "platform/user/owner_draw.h"
#include "platform/user/sounds.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

using menus_internal::MenuItem;

namespace
{

constexpr UINT_PTR kSubMenuTimer = 0x4D31;
constexpr int kBorder = 3;          // the raised frame around a popup
constexpr int kSeparatorHeight = 9;

// One open popup. Layout fills the rectangles and column widths when the level opens and they are
// not measured again; the three widths are shared by the rows, which is what lines up their
// columns.
struct Level
{
    HMENU Menu = nullptr;
    HWND Wnd = nullptr;
    // An index into the menu's items, or -1 when nothing is selected.
    int Selected = -1;
    std::vector<TRect> Rects;  // client coordinates, one per item
    int CheckWidth = 0;
    int TextWidth = 0;
    int ShortCutWidth = 0;
};

// The state of one run of the menu loop, from opening the first popup to the result.
struct Tracker
{
    HWND Owner = nullptr;
    UINT Flags = 0;
    bool Notify = true;
    HFONT Font = nullptr;
    // The first entry is the menu asked for and the last is the deepest open sub-menu, which gets
    // the keys. Pushing a level can move the others, so a reference to a Level must not be used
    // after OpenLevel.
    std::vector<Level> Levels;
    // Tested at the top of the loop. Chosen and Command say whether an item was run; Step and
    // SwitchTo tell the menu bar to go to another of its items.
    bool Done = false;
    bool Chosen = false;
    UINT Command = 0;
    int Step = 0;
    int SwitchTo = -1;
    int PendingSubMenuLevel = -1;  // the level whose selection opens a sub-menu when the timer fires
    // Borrowed from the caller of RunMenuLoop, whose request outlives the loop.
    const menus_internal::TrackRequest* Request = nullptr;
};

// Points at a local of RunMenuLoop, so it has to be null again before that function returns.
Tracker* gTracker = nullptr;
bool gClassRegistered = false;

bool IsSeparator(const MenuItem& item)
{
    return (item.Type & MF_SEPARATOR) != 0;
}

bool IsDisabled(const MenuItem& item)
{
    return (item.State & (MF_GRAYED | MF_DISABLED)) != 0;
}

// The label before the tab and the shortcut text after it.
std::pair<AnsiString, AnsiString> SplitAtTab(const AnsiString& text)
{
    // Only the first tab splits: "Open\tCtrl+O" gives "Open" and "Ctrl+O". A text without a tab is
    // all label.
    const std::size_t tab = text.find('\t');
    if (tab == AnsiString::npos)
        return {text, AnsiString()};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

// The letter a caption marks with "&" ("&&" is a literal ampersand), upper-cased; 0 when none.
unsigned char AcceleratorOf(const AnsiString& text)
{
    // "Save && E&xit" skips the pair and answers X. The bound leaves out the last character, so a
    // trailing "&" marks nothing and text[i + 1] stays in range.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<unsigned char>(AnsiUpperChar(text[i + 1]));
    }
    return 0;
}

TSize TextSize(HDC dc, const AnsiString& text)
{
    TRect r{0, 0, 0, 0};
    // An empty label still needs a row as high as a line of text, so the height is taken from a
    // sample letter and the width stays 0.
    if (text.empty()) {
        TSize size{};
        GetTextExtentPoint32(dc, "M", 1, &size);
        return {0, size.cy};
    }
    AnsiString copy = text;
    DrawText(dc, copy.c_str(), int(copy.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return {r.Width(), r.Height()};
}

TSize PictureSize(const Tracker& t, const MenuItem& item)
{
    return menus_internal::MenuPictureSize(t.Owner, item, item.Bitmap);
}

void PaintPicture(Tracker& t, HDC dc, const MenuItem& item, const TPoint& at, const TSize& size, bool selected,
                  bool disabled, HMENU menu)
{
    menus_internal::PaintMenuPicture(t.Owner, dc, menu, item, item.Bitmap, at, size, selected, disabled);
}

// The room an item's check column bitmaps take: the larger of the two in each direction. Nothing
// for an item whose picture stands in the check column beside its text.
TSize CheckBitmapsSize(const Tracker& t, const MenuItem& item, const TSize& pictureBeside)
{
    if (pictureBeside.cx > 0)
        return {0, 0};
    const TSize checked = menus_internal::MenuPictureSize(t.Owner, item, item.CheckedBitmap);
    const TSize unchecked = menus_internal::MenuPictureSize(t.Owner, item, item.UncheckedBitmap);
    // Room for the larger of the two bitmaps means either check state fits without a new layout.
    return {std::max(checked.cx, unchecked.cx), std::max(checked.cy, unchecked.cy)};
}

// The colour of a mark on a row: the row's text colour.
COLORREF MarkColor(bool highlighted, bool disabled)
{
    // The highlight is asked first, so a disabled item that is selected has its mark in the
    // highlight text colour, not in grey.
    return GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : disabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
}

// Draws what an item shows in its check column when no picture stands there: its bitmap for the
// check state when it has one, else the standard mark of a checked item, centred in the column.
// highlighted says the row's background is the selection colour.
void PaintCheckColumn(Tracker& t, HDC dc, const Level& level, const MenuItem& item, const TRect& r, bool highlighted,
                      bool disabled)
{
    const HBITMAP bitmap = menus_internal::CheckBitmapOf(item);
    const TSize size = menus_internal::MenuPictureSize(t.Owner, item, bitmap);
    if (size.cx > 0 && size.cy > 0) {
        // A monochrome bitmap takes the row's colours, as the standard mark does.
        const COLORREF oldText = SetTextColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        const COLORREF oldBk = SetBkColor(dc, GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
        // Half of the spare room goes on each side: a bitmap 13 wide in a column 17 wide starts 2
        // in from the row's left edge.
        const TPoint at{r.Left + (level.CheckWidth - size.cx) / 2, r.Top + (r.Height() - size.cy) / 2};
        menus_internal::PaintMenuPicture(t.Owner, dc, level.Menu, item, bitmap, at, size, false, disabled);
        // The same DC goes on to paint the rest of the menu, so the colours are put back.
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
        return;
    }
    // An unchecked item without a bitmap of its own leaves the column empty.
    if (!(item.State & MF_CHECKED))
        return;
    const int mark = GetSystemMetrics(SM_CXMENUCHECK);
    const int left = r.Left + (level.CheckWidth - mark) / 2;
    const int top = r.Top + (r.Height() - mark) / 2;
    TRect markRect{left, top, left + mark, top + mark};
    const UINT kind = (item.Type & MFT_RADIOCHECK) ? DFCS_MENUBULLET : DFCS_MENUCHECK;
    menus_internal::PaintMenuMark(dc, markRect, kind, MarkColor(highlighted, disabled));
}

void Notify(Tracker& t, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // TPM_NONOTIFY silences what goes through here. Measuring, drawing and WM_MENUCHAR are sent to
    // the owner directly, because the menu needs their answers even then. The window test covers a
    // null owner and one destroyed while the menu is open.
    if (t.Notify && IsWindow(t.Owner))
        SendMessage(t.Owner, msg, wParam, lParam);
}

void SendMenuSelect(Tracker& t, const Level& level)
{
    if (level.Selected < 0) {
        Notify(t, WM_MENUSELECT, MAKEWPARAM(0, 0), reinterpret_cast<LPARAM>(level.Menu));
        return;
    }
    const auto* items = menus_internal::ItemsOf(level.Menu);
    if (items == nullptr)
        return;
    const MenuItem& item = (*items)[std::size_t(level.Selected)];
    // The item's type and state bits travel together in one word, with MF_POPUP added for an item
    // that has a sub-menu.
    const WORD flags = WORD(item.Type | item.State | (item.SubMenu != nullptr ? MF_POPUP : 0) | MF_HILITE);
    // WM_MENUSELECT names an item with a sub-menu by its position and any other item by its id.
    const WORD key = item.SubMenu != nullptr ? WORD(level.Selected) : WORD(item.Id);
    Notify(t, WM_MENUSELECT, MAKEWPARAM(key, flags), reinterpret_cast<LPARAM>(level.Menu));
}

// Measures the items of a level and answers the size of its window.
TSize Layout(Tracker& t, Level& level)
{
    const auto* items = menus_internal::ItemsOf(level.Menu);
    level.Rects.clear();
    // With no items to measure, a small empty frame is answered: 6 + 16 = 22 wide and 6 + 8 = 14
    // high.
    if (items == nullptr)
        return {2 * kBorder + 16, 2 * kBorder + 8};
    HDC dc = GetDC(nullptr);
    // Measuring has to use the font that PaintLevel draws with, or the columns would not fit the
    // text.
    HGDIOBJ oldFont = SelectObject(dc, t.Font);
    const int check = GetSystemMetrics(SM_CXMENUCHECK);
    // With a check mark 13 high and a menu row of 19, the larger of 15 and 17 makes rows at least
    // 17 high.
    const int minHeight = std::max(GetSystemMetrics(SM_CYMENUCHECK) + 2, GetSystemMetrics(SM_CYMENU) - 2);
    level.CheckWidth = check + 4;
    level.TextWidth = 0;
    level.ShortCutWidth = 0;
    std::vector<int> heights;
    // Kept apart from TextWidth, because an owner-drawn item spans the text, shortcut and arrow
    // columns and is compared with their sum further down.
    std::vector<int> ownerWidths;
    for (const MenuItem& item : *items) {
        int height = minHeight;
        int ownerWidth = 0;
        if (IsSeparator(item)) {
            height = kSeparatorHeight;
        } else if (item.Type & MF_OWNERDRAW) {
            MEASUREITEMSTRUCT measure;
            measure.CtlType = ODT_MENU;
            measure.itemID = item.Id;
            measure.itemData = item.Data;
            // The owner is offered the normal row height, which stands if it does not set another.
            measure.itemHeight = UINT(minHeight);
            if (IsWindow(t.Owner))
                SendMessage(t.Owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            // A row is at least one pixel high, whatever the owner answers.
            height = std::max(1, int(measure.itemHeight));
            ownerWidth = int(measure.itemWidth);
        } else if (item.Type & MF_BITMAP) {
            // A picture item: the picture stands where the text would.
            const TSize picture = PictureSize(t, item);
            level.TextWidth = std::max(level.TextWidth, picture.cx);
            height = std::max(height, picture.cy + 2);
            // An empty size is passed because the picture stands in the text column here, which
            // leaves the check column free for the item's own check bitmaps.
            const TSize marks = CheckBitmapsSize(t, item, {0, 0});
            if (marks.cx > 0) {
                level.CheckWidth = std::max(level.CheckWidth, marks.cx + 4);
                height = std::max(height, marks.cy + 2);
            }
        } else {
            const auto [label, shortCut] = SplitAtTab(item.Text);
            const TSize labelSize = TextSize(dc, label);
            level.TextWidth = std::max(level.TextWidth, labelSize.cx);
            if (!shortCut.empty())
                level.ShortCutWidth = std::max(level.ShortCutWidth, TextSize(dc, shortCut).cx);
            height = std::max(height, labelSize.cy + 4);
            // A picture beside the text goes in the check column, which widens to hold it; so do
            // the check column's own bitmaps.
            const TSize picture = PictureSize(t, item);
            const TSize marks = CheckBitmapsSize(t, item, picture);
            const TSize column{std::max(picture.cx, marks.cx), std::max(picture.cy, marks.cy)};
            if (column.cx > 0) {
                level.CheckWidth = std::max(level.CheckWidth, column.cx + 4);
                height = std::max(height, column.cy + 2);
            }
        }
        heights.push_back(height);
        ownerWidths.push_back(ownerWidth);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
    const int arrowWidth = check + 4;
    // A shortcut column brings a gap of 16 with it, and the arrow column is reserved even when no
    // item has a sub-menu. With a check mark 13 wide, text 60 and shortcuts 40, this gives 17 + 60
    // + 56 + 17 = 150.
    int width = level.CheckWidth + level.TextWidth + (level.ShortCutWidth > 0 ? level.ShortCutWidth + 16 : 0) +
                arrowWidth;
    // An owner-drawn width of 140 needs 140 + 17 = 157 with the check column, which would widen
    // the 150 above.
    for (int w : ownerWidths)
        width = std::max(width, w + level.CheckWidth);
    width = std::max(width, 40);
    // The rows are stacked inside the frame. Heights 17, 9 and 17 start at 3, 20 and 29 and end at
    // 46, so the window is 49 high; a width of 150 makes it 156 wide. The rectangles span the full
    // width, so the pointer hits an item anywhere along its row.
    int y = kBorder;
    for (int h : heights) {
        level.Rects.push_back({kBorder, y, kBorder + width, y + h});
        y += h;
    }
    return {width + 2 * kBorder, y + kBorder};
}

// Places a size at the point the flags ask for and keeps it on the screen, flipping to the other
// side of the point (or of the excluded area) when it does not fit.
TPoint Place(const TSize& size, const TPoint& at, UINT flags, const TRect& exclude)
{
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    int x = at.X;
    int y = at.Y;
    // Without an alignment flag the point is the popup's top-left corner.
    if (flags & TPM_RIGHTALIGN)
        x -= size.cx;
    else if (flags & TPM_CENTERALIGN)
        x -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN)
        y -= size.cy;
    else if (flags & TPM_VCENTERALIGN)
        y -= size.cy / 2;
    // On a screen 600 high, a menu 200 high opened at y 500 under a bar item that starts at 480
    // moves to 280, so it ends where the item begins and leaves it visible. Without an excluded
    // area it ends at the point itself.
    if (y + size.cy > screenH) {
        y = (!IsRectEmpty(exclude) ? exclude.Top : at.Y) - size.cy;
    }
    // This is how a sub-menu near the right edge opens to the left of its parent: on a screen 800
    // wide, a menu 150 wide asked for at 700 with an excluded area from 550 moves to 400.
    if (x + size.cx > screenW)
        x = (!IsRectEmpty(exclude) && exclude.Left > 0 ? exclude.Left : at.X) - size.cx;
    // The inner maximum keeps the upper bound from falling below 0, which std::clamp does not
    // allow. A popup larger than the screen therefore starts at 0 and shows its top-left part.
    x = std::clamp(x, 0, std::max(0, screenW - size.cx));
    y = std::clamp(y, 0, std::max(0, screenH - size.cy));
    return {x, y};
}

LRESULT MenuWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

void RegisterMenuClass()
{
    WNDCLASS existing;
    // OpenLevel comes through here for each popup, so the class may already be there; registering
    // it a second time would fail.
    if (GetClassInfo(nullptr, kPopupMenuClassName, &existing)) {
        gClassRegistered = true;
        return;
    }
    WNDCLASS wc;
    wc.style = CS_SAVEBITS | CS_DROPSHADOW;
    wc.lpfnWndProc = &MenuWindowProc;
    wc.lpszClassName = kPopupMenuClassName;
    // A class background may name a system colour by its index plus one in place of a brush
    // handle.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_MENU + 1));
    gClassRegistered = RegisterClass(&wc) != 0;
}

bool OpenLevel(Tracker& t, HMENU menu, const TPoint& at, UINT flags, const TRect& exclude, WORD parentIndex,
               bool selectFirst)
{
    if (menus_internal::ItemsOf(menu) == nullptr)
        return false;
    // Sent before the layout, so that items the owner adds, changes or greys in its handler are
    // measured and shown as they are now.
    Notify(t, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(parentIndex, FALSE));
    Level level;
    level.Menu = menu;
    const TSize size = Layout(t, level);
    const TPoint where = Place(size, at, flags, exclude);
    RegisterMenuClass();
    // Created hidden, since WS_VISIBLE is not given; it is shown only once it is on the stack.
    level.Wnd = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPopupMenuClassName, "", WS_POPUP, where.X,
                               where.Y, size.cx, size.cy, t.Owner, nullptr, nullptr, nullptr);
    if (level.Wnd == nullptr)
        return false;
    // The window procedure finds what to paint by looking for its handle among the levels, so the
    // level has to be listed before the window appears.
    t.Levels.push_back(std::move(level));
    // Shown without being activated, so the owner's window keeps its active look and the focus.
    SetWindowPos(t.Levels.back().Wnd, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (selectFirst) {
        const auto* items = menus_internal::ItemsOf(menu);
        // The first item that is not a separator is taken, disabled or not. A menu of nothing but
        // separators stays without a selection.
        for (std::size_t i = 0; i < items->size(); ++i)
            if (!IsSeparator((*items)[i])) {
                t.Levels.back().Selected = int(i);
                SendMenuSelect(t, t.Levels.back());
                break;
            }
    }
    return true;
}

void CloseLevelsAfter(Tracker& t, std::size_t keep)
{
    // keep is the number of levels that stay: 0 closes the whole menu, and passing the index of
    // the deepest level closes that one alone. Sub-menus go before the menus they hang from.
    while (t.Levels.size() > keep) {
        // The level leaves the stack before its window is destroyed and the owner told, so code
        // that runs in response no longer finds it among the open levels.
        Level level = std::move(t.Levels.back());
        t.Levels.pop_back();
        KillTimer(level.Wnd, kSubMenuTimer);
        DestroyWindow(level.Wnd);
        Notify(t, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(level.Menu), 0);
    }
    // A delayed sub-menu of a closed level must not open later. With one level left, a pending
    // index of 1 is dropped and 0 is kept.
    if (t.PendingSubMenuLevel >= int(t.Levels.size()))
        t.PendingSubMenuLevel = -1;
}

void Repaint(const Level& level)
{
    InvalidateRect(level.Wnd, nullptr, TRUE);
}

void Select(Tracker& t, std::size_t levelIndex, int item)
{
    Level& level = t.Levels[levelIndex];
    // Mouse moves arrive in great numbers over the same item; leaving here saves a repaint and a
    // WM_MENUSELECT for each. An item of -1 clears the selection.
    if (level.Selected == item)
        return;
    level.Selected = item;
    Repaint(level);
    SendMenuSelect(t, level);
}

// Opens the sub-menu of a level's selected item beside it.
bool OpenSubMenu(Tracker& t, std::size_t levelIndex, bool selectFirst)
{
    Level& level = t.Levels[levelIndex];
    const auto* items = menus_internal::ItemsOf(level.Menu);
    if (items == nullptr || level.Selected < 0)
        return false;
    const MenuItem& item = (*items)[std::size_t(level.Selected)];
    // A disabled item keeps its sub-menu closed, whether the mouse, a key or the timer asked for
    // it.
    if (item.SubMenu == nullptr || IsDisabled(item))
        return false;
    // The sub-menu is already showing, so it stays open with its selection instead of being closed
    // and built anew.
    if (levelIndex + 1 < t.Levels.size() && t.Levels[levelIndex + 1].Menu == item.SubMenu)
        return true;
    // A sub-menu of another item may still be open here, and the new level has to come directly
    // after its parent on the stack.
    CloseLevelsAfter(t, levelIndex + 1);
    TRect itemRect = level.Rects[std::size_t(level.Selected)];
    TPoint topLeft{itemRect.Left, itemRect.Top};
    TPoint bottomRight{itemRect.Right, itemRect.Bottom};
    ClientToScreen(level.Wnd, reinterpret_cast<POINT*>(&topLeft));
    ClientToScreen(level.Wnd, reinterpret_cast<POINT*>(&bottomRight));
    // Item rectangles start one border inside the window, so widening by the border gives the
    // parent window's own edges. A sub-menu that flips to the left then ends at the parent's outer
    // edge.
    const TRect exclude{topLeft.X - kBorder, topLeft.Y, bottomRight.X + kBorder, bottomRight.Y};
    // With the parent at x 100 and an item covering 3 to 153 inside it, the sub-menu opens at 253
    // + 3 = 256, the parent's right edge. Going up by one border puts its first row level with the
    // item.
    return OpenLevel(t, item.SubMenu, {bottomRight.X + kBorder, topLeft.Y - kBorder}, TPM_LEFTALIGN, exclude,
                     WORD(level.Selected), selectFirst);
}

void Choose(Tracker& t, const MenuItem& item)
{
    t.Chosen = true;
    t.Command = item.Id;
    t.Done = true;
}

// Runs or opens an item of a level: what Enter, a click and an accelerator letter do.
void Activate(Tracker& t, std::size_t levelIndex, int index, bool byKeyboard)
{
    const auto* items = menus_internal::ItemsOf(t.Levels[levelIndex].Menu);
    if (items == nullptr || index < 0 || std::size_t(index) >= items->size())
        return;
    // A copy, because Select below sends the owner a message, and its handler may change the menu
    // and with it the list this item came from.
    const MenuItem item = (*items)[std::size_t(index)];
    if (IsSeparator(item))
        return;
    // A disabled item is still selected, but it is not run and the menu stays open.
    Select(t, levelIndex, index);
    if (item.SubMenu != nullptr) {
        // Opened from the keyboard, the sub-menu starts with an item selected, so the arrow keys
        // have a place to go on from; a click leaves it without one.
        OpenSubMenu(t, levelIndex, byKeyboard);
        return;
    }
    if (IsDisabled(item))
        return;
    Choose(t, item);
}

void MoveSelection(Tracker& t, int direction)
{
    // Keys act on the deepest open menu. At least one level has to be open, or the index would
    // wrap around.
    const std::size_t levelIndex = t.Levels.size() - 1;
    Level& level = t.Levels[levelIndex];
    const auto* items = menus_internal::ItemsOf(level.Menu);
    if (items == nullptr || items->empty())
        return;
    const int count = int(items->size());
    int index = level.Selected;
    // At most one full round is made, so a menu of separators ends the search with the selection
    // unchanged.
    for (int step = 0; step < count; ++step) {
        // With 4 items, down from 3 gives (3 + 1 + 4) % 4 = 0 and up from 0 gives 3. With nothing
        // selected, down starts at the first item and up at the last. Disabled items are not
        // skipped.
        index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
        if (!IsSeparator((*items)[std::size_t(index)])) {
            Select(t, levelIndex, index);
            return;
        }
    }
}

void HandleChar(Tracker& t, char ch)
{
    const std::size_t levelIndex = t.Levels.size() - 1;
    Level& level = t.Levels[levelIndex];
    const auto* items = menus_internal::ItemsOf(level.Menu);
    if (items == nullptr)
        return;
    const unsigned char key = static_cast<unsigned char>(AnsiUpperChar(ch));
    // The matches are collected before anything is done, because one match runs its item while
    // several only move the selection among them.
    std::vector<int> matches;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const MenuItem& item = (*items)[i];
        if (!IsSeparator(item) && !(item.Type & MF_OWNERDRAW) && AcceleratorOf(item.Text) == key)
            matches.push_back(int(i));
    }
    if (matches.size() == 1) {
        Activate(t, levelIndex, matches.front(), true);
        return;
    }
    if (matches.size() > 1) {
        // The indices were gathered in ascending order, as the search requires. With matches 1, 4
        // and 6, a selection on 4 moves to 6, one on 6 wraps to 1, and no selection (-1) starts at
        // 1.
        auto next = std::upper_bound(matches.begin(), matches.end(), level.Selected);
        Select(t, levelIndex, next != matches.end() ? *next : matches.front());
        return;
    }
    // Nothing of ours: the owner may know the letter (owner-drawn items have no caption).
    LRESULT answer = 0;
    if (IsWindow(t.Owner))
        answer = SendMessage(t.Owner, WM_MENUCHAR, MAKEWPARAM(WORD(static_cast<unsigned char>(ch)), MF_POPUP),
                             reinterpret_cast<LPARAM>(level.Menu));
    // The owner answers with an action in the high word and an item position in the low word. With
    // no owner the answer stays 0, which leads to the beep.
    switch (HIWORD(DWORD(answer))) {
    case MNC_EXECUTE:
        Activate(t, levelIndex, int(LOWORD(DWORD(answer))), true);
        break;
    case MNC_SELECT:
        // Select does not check its index, so a position from the owner is checked here; Activate
        // does its own check for MNC_EXECUTE.
        if (LOWORD(DWORD(answer)) < items->size())
            Select(t, levelIndex, int(LOWORD(DWORD(answer))));
        break;
    case MNC_CLOSE:
        t.Done = true;
        break;
    default:
        MessageBeep(MB_OK);
        break;
    }
}

bool HandleKeyDown(Tracker& t, WPARAM key)
{
    const std::size_t deepest = t.Levels.size() - 1;
    switch (key) {
    case VK_UP:
        MoveSelection(t, -1);
        break;
    case VK_DOWN:
        MoveSelection(t, +1);
        break;
    case VK_HOME:
        // With the selection cleared, one step down lands on the first item that is not a
        // separator; End does the same upwards from the bottom.
        t.Levels[deepest].Selected = -1;
        MoveSelection(t, +1);
        break;
    case VK_END:
        t.Levels[deepest].Selected = -1;
        MoveSelection(t, -1);
        break;
    case VK_RIGHT: {
        const auto* items = menus_internal::ItemsOf(t.Levels[deepest].Menu);
        const int selected = t.Levels[deepest].Selected;
        const bool hasSub = items != nullptr && selected >= 0 && (*items)[std::size_t(selected)].SubMenu != nullptr;
        // On an item with a sub-menu, Right opens it and never leaves for the next bar item, even
        // when the item is disabled and nothing opens. On other items it steps along the bar from
        // a menu of any depth.
        if (hasSub)
            OpenSubMenu(t, deepest, true);
        else if (t.Request->FromBar) {
            t.Step = +1;
            t.Done = true;
        }
        break;
    }
    case VK_LEFT:
        // Left goes back one level at a time and steps along the bar only from the first menu. A
        // popup that was not opened from a bar ignores it there.
        if (deepest > 0)
            CloseLevelsAfter(t, deepest);
        else if (t.Request->FromBar) {
            t.Step = -1;
            t.Done = true;
        }
        break;
    case VK_RETURN:
        // Enter with nothing selected goes back out of a sub-menu, and does nothing in the first
        // menu.
        if (t.Levels[deepest].Selected >= 0)
            Activate(t, deepest, t.Levels[deepest].Selected, true);
        else if (deepest > 0)
            CloseLevelsAfter(t, deepest);
        break;
    case VK_ESCAPE:
        // Escape peels off one level; only in the first menu does it end the loop.
        if (deepest > 0)
            CloseLevelsAfter(t, deepest);
        else
            t.Done = true;
        break;
    default:
        // Tells the loop that the key is not a navigation key and may be translated into a
        // character.
        return false;
    }
    return true;
}

// The level and item under a screen point: level -1 outside every level, item -1 on a border.
std::pair<int, int> HitTest(const Tracker& t, const TPoint& screen)
{
    // The deepest level is asked first, because a sub-menu may lie over its parent and the point
    // belongs to the window on top.
    for (int i = int(t.Levels.size()) - 1; i >= 0; --i) {
        const Level& level = t.Levels[std::size_t(i)];
        RECT window;
        GetWindowRect(level.Wnd, &window);
        if (!PtInRect(window, screen))
            continue;
        TPoint client = screen;
        ScreenToClient(level.Wnd, reinterpret_cast<POINT*>(&client));
        for (std::size_t k = 0; k < level.Rects.size(); ++k)
            if (PtInRect(level.Rects[k], client))
                return {i, int(k)};
        return {i, -1};
    }
    return {-1, -1};
}

bool IsMouseMessage(UINT msg)
{
    // Client and non-client mouse messages form two separate ranges, and the menu takes both.
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

bool IsButtonDownOrDoubleClick(UINT msg)
{
    // The second of two quick presses can arrive as a double click in place of a button down, so
    // both count as a press.
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

TPoint ScreenPointOfMessage(const MSG& msg)
{
    // Non-client mouse messages and the wheel carry screen coordinates already. The others are
    // relative to the window that got them, which may be any window under the pointer.
    if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK)
        return LParamToPoint(msg.lParam);
    TPoint p = LParamToPoint(msg.lParam);
    if (msg.message == WM_MOUSEWHEEL)
        return p;
    ClientToScreen(msg.hwnd, reinterpret_cast<POINT*>(&p));
    return p;
}

// Answers true when the message was a press outside the menu that is to be delivered after the
// menu closes.
bool HandleMouse(Tracker& t, const MSG& msg)
{
    const TPoint screen = ScreenPointOfMessage(msg);
    const auto [levelIndex, item] = HitTest(t, screen);
    if (levelIndex < 0) {
        // Only a menu dropped from a bar has this callback; for other popups a point outside the
        // levels is simply outside.
        if (t.Request->BarItemAt) {
            const int barItem = t.Request->BarItemAt(screen);
            if (barItem >= 0) {
                // Moving or pressing on another bar item drops that item's menu down instead;
                // a press on the open item closes the menu.
                if (barItem != t.Request->BarItem && (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE ||
                                                     IsButtonDownOrDoubleClick(msg.message))) {
                    t.SwitchTo = barItem;
                    t.Done = true;
                } else if (barItem == t.Request->BarItem && IsButtonDownOrDoubleClick(msg.message)) {
                    t.Done = true;
                }
                // A press on the bar is used up here. Delivered afterwards, it would reach the
                // window as a new press on the bar and could drop the menu that was just closed.
                return false;
            }
        }
        if (IsButtonDownOrDoubleClick(msg.message)) {
            t.Done = true;
            return true;
        }
        return false;
    }
    const auto* items = menus_internal::ItemsOf(t.Levels[std::size_t(levelIndex)].Menu);
    if (items == nullptr)
        return false;
    switch (msg.message) {
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        // Over the frame of a popup the selection stays as it was.
        if (item < 0)
            break;
        if (t.Levels[std::size_t(levelIndex)].Selected != item) {
            Select(t, std::size_t(levelIndex), item);
            // Another item of this level: the sub-menu it had open goes, and the item's own
            // sub-menu follows after the show delay.
            if (std::size_t(levelIndex) + 1 < t.Levels.size())
                CloseLevelsAfter(t, std::size_t(levelIndex) + 1);
            if ((*items)[std::size_t(item)].SubMenu != nullptr) {
                // The delay to use if the system setting cannot be read. At least 1 is passed on
                // below, since a setting of 0 asks for no delay at all.
                UINT delay = 400;
                SystemParametersInfo(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
                // Only the level is remembered, not the item. If the pointer has moved to an item
                // without a sub-menu when the timer fires, OpenSubMenu finds none on the selection
                // and does nothing. Setting the timer again on the same window restarts the wait.
                t.PendingSubMenuLevel = levelIndex;
                SetTimer(t.Levels[std::size_t(levelIndex)].Wnd, kSubMenuTimer, std::max<UINT>(delay, 1), nullptr);
            }
        } else if (std::size_t(levelIndex) + 1 < t.Levels.size() && t.Levels.size() > std::size_t(levelIndex) + 1) {
            // Back on the item whose sub-menu is open: the deeper selection is dropped.
            Level& child = t.Levels[std::size_t(levelIndex) + 1];
            // The selection is dropped only when the child is the deepest level; with a further
            // sub-menu open, it is the item that one hangs from.
            if (child.Selected >= 0 && std::size_t(levelIndex) + 2 == t.Levels.size())
                Select(t, std::size_t(levelIndex) + 1, -1);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        // A press opens a sub-menu at once, without the show delay. Plain items wait for the
        // release, so the button can be held, dragged to an item and let go there.
        if (item >= 0 && (*items)[std::size_t(item)].SubMenu != nullptr) {
            Select(t, std::size_t(levelIndex), item);
            OpenSubMenu(t, std::size_t(levelIndex), false);
        }
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP: {
        const bool right = msg.message == WM_RBUTTONUP || msg.message == WM_NCRBUTTONUP;
        // The right button picks items only when the caller asked for it with TPM_RIGHTBUTTON.
        if (right && !(t.Flags & TPM_RIGHTBUTTON))
            break;
        if (item >= 0 && (*items)[std::size_t(item)].SubMenu == nullptr)
            Activate(t, std::size_t(levelIndex), item, false);
        break;
    }
    default:
        break;
    }
    return false;
}

void PaintLevel(Tracker& t, const Level& level, HDC dc)
{
    TRect client;
    GetClientRect(level.Wnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    TRect frame = client;
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    const auto* items = menus_internal::ItemsOf(level.Menu);
    if (items == nullptr)
        return;
    HGDIOBJ oldFont = SelectObject(dc, t.Font);
    SetBkMode(dc, TRANSPARENT);
    // The rectangles date from the opening of the level, while the list is read now; the loop
    // stops at the shorter of the two.
    for (std::size_t i = 0; i < items->size() && i < level.Rects.size(); ++i) {
        const MenuItem& item = (*items)[i];
        TRect r = level.Rects[i];
        const bool selected = int(i) == level.Selected;
        if (IsSeparator(item)) {
            // The line is centred in its row: in a separator 9 high that starts at 20, it covers
            // 23 to 25.
            TRect line{r.Left, r.Top + (r.Height() / 2) - 1, r.Right, r.Top + (r.Height() / 2) + 1};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        if (item.Type & MF_OWNERDRAW) {
            DRAWITEMSTRUCT draw;
            draw.CtlType = ODT_MENU;
            draw.itemID = item.Id;
            draw.itemAction = ODA_DRAWENTIRE;
            // The owner paints the whole row, highlight and check mark included, so it gets the
            // complete state and nothing is painted behind it beyond the menu background.
            draw.itemState = (selected ? ODS_SELECTED : 0) | (IsDisabled(item) ? ODS_GRAYED | ODS_DISABLED : 0) |
                             ((item.State & MF_CHECKED) ? ODS_CHECKED : 0) | ((item.State & MF_DEFAULT) ? ODS_DEFAULT : 0);
            draw.hwndItem = reinterpret_cast<HWND>(level.Menu);
            draw.hDC = dc;
            draw.rcItem = r;
            draw.itemData = item.Data;
            if (IsWindow(t.Owner))
                SendMessage(t.Owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
            continue;
        }
        if (selected)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        const bool disabled = IsDisabled(item);
        if (item.Type & MF_BITMAP) {
            const TSize picture = PictureSize(t, item);
            const TPoint at{r.Left + level.CheckWidth, r.Top + (r.Height() - picture.cy) / 2};
            if (selected) {
                // The highlight stays behind the picture only; the picture shows its own selection.
                FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
            }
            PaintPicture(t, dc, item, at, picture, selected, disabled, level.Menu);
            // The row is back in the menu colour here, so the mark is drawn as on a row that is
            // not highlighted, even when the item is selected.
            PaintCheckColumn(t, dc, level, item, r, false, disabled);
            if (item.SubMenu != nullptr) {
                const int size = GetSystemMetrics(SM_CXMENUCHECK);
                // The arrow is a square the size of a check mark, 2 in from the right edge: for a
                // size of 13 and a row ending at 153 it covers 138 to 151.
                TRect arrow{r.Right - size - 2, r.Top + (r.Height() - size) / 2, r.Right - 2,
                            r.Top + (r.Height() - size) / 2 + size};
                menus_internal::PaintMenuMark(dc, arrow, DFCS_MENUARROW, MarkColor(false, disabled));
            }
            continue;
        }
        const TSize picture = PictureSize(t, item);
        if (picture.cx > 0) {
            // A picture beside the text sits in the check column; a checked item shows it pressed
            // in rather than a check mark.
            const TPoint at{r.Left + (level.CheckWidth - picture.cx) / 2, r.Top + (r.Height() - picture.cy) / 2};
            if (item.State & MF_CHECKED) {
                TRect frame{at.X - 1, at.Y - 1, at.X + picture.cx + 1, at.Y + picture.cy + 1};
                DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
            }
            PaintPicture(t, dc, item, at, picture, false, disabled, level.Menu);
        } else {
            PaintCheckColumn(t, dc, level, item, r, selected, disabled);
        }
        const auto [label, shortCut] = SplitAtTab(item.Text);
        TRect textRect{r.Left + level.CheckWidth, r.Top, r.Left + level.CheckWidth + level.TextWidth + 1, r.Bottom};
        if (item.State & MF_DEFAULT) {
            // The default item is shown in bold; without a bold face at hand the text is drawn
            // twice a pixel apart.
            TRect bold = textRect;
            bold.Left += 1;
            bold.Right += 1;
            menus_internal::PaintMenuItemText(dc, bold, label.c_str(), int(label.size()), disabled, selected, false);
        }
        menus_internal::PaintMenuItemText(dc, textRect, label.c_str(), int(label.size()), disabled, selected, false);
        if (!shortCut.empty()) {
            // The left edge depends on the level's widths and not on the text, so the shortcuts of
            // all rows start at the same place.
            TRect shortRect{r.Right - level.CheckWidth - level.ShortCutWidth, r.Top, r.Right - level.CheckWidth,
                            r.Bottom};
            menus_internal::PaintMenuItemText(dc, shortRect, shortCut.c_str(), int(shortCut.size()), disabled, selected,
                                              false);
        }
        if (item.SubMenu != nullptr) {
            const int size = GetSystemMetrics(SM_CXMENUCHECK);
            TRect arrow{r.Right - size - 2, r.Top + (r.Height() - size) / 2, r.Right - 2,
                        r.Top + (r.Height() - size) / 2 + size};
            menus_internal::PaintMenuMark(dc, arrow, DFCS_MENUARROW, MarkColor(selected, disabled));
        }
    }
    SelectObject(dc, oldFont);
}

LRESULT MenuWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint run even when no level matches, because they mark the window as
        // painted; otherwise WM_PAINT would keep coming.
        HDC dc = BeginPaint(wnd, &paint);
        if (gTracker != nullptr)
            for (const Level& level : gTracker->Levels)
                if (level.Wnd == wnd)
                    PaintLevel(*gTracker, level, dc);
        EndPaint(wnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // PaintLevel fills the whole client area itself, so erasing first would only make the menu
        // flicker.
        return 1;
    case WM_TIMER:
        // The show delay of a hovered sub-menu ran out (whoever pumped the timer message).
        if (wParam == kSubMenuTimer) {
            // Window timers repeat until they are stopped, and this one is meant to fire once for
            // each hover.
            KillTimer(wnd, kSubMenuTimer);
            if (gTracker != nullptr) {
                const int level = gTracker->PendingSubMenuLevel;
                gTracker->PendingSubMenuLevel = -1;
                // The stack may have changed since the timer was set, so the level must still
                // exist and still own this window.
                if (level >= 0 && std::size_t(level) < gTracker->Levels.size() &&
                    gTracker->Levels[std::size_t(level)].Wnd == wnd)
                    OpenSubMenu(*gTracker, std::size_t(level), false);
            }
            return 0;
        }
        break;
    case WM_MOUSEACTIVATE:
        // A click on the menu leaves the activation where it is.
        return MA_NOACTIVATE;
    default:
        break;
    }
    return DefWindowProc(wnd, msg, wParam, lParam);
}

}  // namespace

namespace menus_internal
{

// Draws a caption for both popups and the menu bar, centred for the bar and from the left in a
// popup. The text colour and background mode stay changed in dc afterwards.
void PaintMenuItemText(HDC dc, const TRect& rect, const char* text, int length, bool disabled, bool selected, bool bar)
{
    if (length <= 0)
        return;
    const UINT format = DT_SINGLELINE | DT_VCENTER | (bar ? DT_CENTER : DT_LEFT);
    AnsiString copy(text, std::size_t(length));
    SetBkMode(dc, TRANSPARENT);
    // The embossed look is made for the plain menu background; on the highlight, a disabled
    // caption is drawn once in grey.
    if (disabled && !selected) {
        // Embossed: a highlight copy a pixel down and right under the shadow-coloured text.
        TRect shifted = rect;
        shifted.Left += 1;
        shifted.Top += 1;
        shifted.Right += 1;
        shifted.Bottom += 1;
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawText(dc, copy.c_str(), length, &shifted, format);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else if (disabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    }
    TRect r = rect;
    DrawText(dc, copy.c_str(), length, &r, format);
}

bool MenuLoopActive()
{
    return gTracker != nullptr;
}

void CancelMenuLoop()
{
    // Only sets the flag. The loop closes the windows itself when it next tests it, so this may be
    // called from inside a handler that the loop is running.
    if (gTracker != nullptr)
        gTracker->Done = true;
}

TrackResult RunMenuLoop(const TrackRequest& request)
{
    TrackResult result;
    // One menu is tracked at a time. A handler that tries to open another gets a failure, and the
    // open menu is left alone.
    if (gTracker != nullptr) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        result.Failed = true;
        return result;
    }
    if (ItemsOf(request.Menu) == nullptr) {
        result.Failed = true;
        return result;
    }
    Tracker t;
    t.Owner = request.Owner;
    t.Flags = request.Flags;
    t.Notify = (request.Flags & TPM_NONOTIFY) == 0;
    t.Request = &request;
    t.Font = CreateMenuFont();
    gTracker = &t;

    // For a menu dropped from the bar, TrackMenuBar has already sent this message and will send
    // the matching exit.
    if (!request.FromBar)
        Notify(t, WM_ENTERMENULOOP, TRUE, 0);
    std::optional<MSG> passOn;
    bool quit = false;
    WPARAM quitCode = 0;
    // A failure here skips the loop but not the cleanup below, so the font is freed and gTracker
    // reset all the same.
    if (!OpenLevel(t, request.Menu, request.At, request.Flags, request.Exclude, 0, request.SelectFirst)) {
        t.Done = true;
        result.Failed = true;
    }

    while (!t.Done) {
        MSG msg;
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        // WM_QUIT is meant for the program's own loop. It is remembered here and posted again once
        // the menu is gone.
        if (got == 0) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (got == -1)
            break;
        if (t.Levels.empty())
            break;
        switch (msg.message) {
        case WM_KEYDOWN:
            // Navigation keys are the menu's; any other key may make a character, which picks
            // an item by its letter.
            if (!HandleKeyDown(t, msg.wParam))
                TranslateMessage(&msg);
            continue;
        case WM_SYSKEYDOWN:
            // Alt or F10 leaves the menu; other Alt combinations are ignored while it is open.
            if (msg.wParam == VK_MENU || msg.wParam == VK_F10)
                t.Done = true;
            continue;
        case WM_CHAR:
            HandleChar(t, static_cast<char>(msg.wParam));
            continue;
        // Key releases and the other character messages are swallowed, so the window behind does
        // not react to keys typed into the menu.
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
        case WM_DEADCHAR:
        case WM_SYSDEADCHAR:
            continue;
        default:
            break;
        }
        if (IsMouseMessage(msg.message)) {
            if (HandleMouse(t, msg))
                passOn = msg;
            // Mouse messages are not dispatched while the menu is open, so windows below the
            // pointer do not react to them.
            continue;
        }
        // What is left, such as paint and timer messages, goes to its window as usual; the popups
        // depend on this to be drawn and to open sub-menus after the delay.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }

    // Done while gTracker and the font are still in place, since closing windows and telling the
    // owner can run other code.
    CloseLevelsAfter(t, 0);
    // Flags of 0xFFFF with no menu handle are how WM_MENUSELECT says that the menu has closed.
    Notify(t, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    if (!request.FromBar)
        Notify(t, WM_EXITMENULOOP, TRUE, 0);
    if (t.Font != nullptr)
        DeleteObject(t.Font);
    // Reset before the click is delivered, so that its handler can open a menu of its own.
    gTracker = nullptr;

    if (passOn && IsWindow(passOn->hwnd))
        DispatchMessage(&*passOn);
    if (quit)
        PostQuitMessage(int(quitCode));
    result.Chosen = t.Chosen;
    result.Command = t.Command;
    result.Step = t.Step;
    result.SwitchTo = t.SwitchTo;
    return result;
}

}  // namespace menus_internal

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const TRect* rect)
{
    TPMPARAMS params;
    if (rect != nullptr)
        params.rcExclude = *rect;
    // Without a rectangle no parameters are passed at all, so Exclude stays as the request starts
    // out. The unnamed argument is ignored.
    return TrackPopupMenuEx(menu, flags, x, y, owner, rect != nullptr ? &params : nullptr);
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params)
{
    if (!IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // An owner may be left out, in which case nobody is notified, but a handle that is given has
    // to be a live window.
    if (owner != nullptr && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    menus_internal::TrackRequest request;
    request.Menu = menu;
    request.Flags = flags;
    request.At = {x, y};
    request.Owner = owner;
    if (params != nullptr)
        request.Exclude = params->rcExclude;
    const menus_internal::TrackResult result = menus_internal::RunMenuLoop(request);
    if (result.Failed)
        return FALSE;
    // The command goes back as the return value and no WM_COMMAND is posted. An answer of 0 means
    // that nothing was chosen.
    if (flags & TPM_RETURNCMD)
        return result.Chosen ? BOOL(result.Command) : 0;
    // Posted, so the owner handles the command from its queue after the menu has been taken down.
    if (result.Chosen && !(flags & TPM_NONOTIFY) && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(WORD(result.Command), 0), 0);
    // A menu dismissed without a choice still counts as success.
    return TRUE;
}

BOOL EndMenu()
{
    // Answers TRUE whether or not a menu is open; without one the call has no effect.
    menus_internal::CancelMenuLoop();
    return TRUE;
}
