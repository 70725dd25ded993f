/*
 * Implements the list box window, both as a control of its own and as the list part of a combo
 * box, with ListProc behind both window procedures. WM_NCCREATE makes a ListBox record in a table
 * keyed by window handle, later messages look it up and work on it, and WM_NCDESTROY removes it.
 * Changes to rows or size pass through UpdateScrollBars and Invalidate, which hold their work back
 * while redraw is off. Keyboard and pointer input reports selection changes to the owner through
 * Notify, whereas the LB_ selection messages change the same state silently.
 */
#include "platform/user/list_box_control.h"

#include "platform/user/dir_listing.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text_out.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/collation.h"
#include "platform/user/control_parent.h"
#include "platform/user/owner_draw.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

struct Item
{
    AnsiString Text;
    // In a list without strings this is the value the item was added with. With strings it starts
    // at 0 and is set separately.
    LPARAM Data = 0;
    // Counts only in multi-selection lists; a single-selection list goes by ListBox::Current.
    bool Selected = false;
    // 0 means not measured, and HeightOf then falls back to the list's ItemHeight.
    int Height = 0;  // owner-draw variable only
};

struct ListBox
{
    HWND Wnd = nullptr;
    HWND Combo = nullptr;  // the combo box a drop-down or simple combo list belongs to
    bool IsComboList = false;
    bool Dropped = false;
    bool EnteredWhileDropped = false;
    std::vector<Item> Items;
    int Current = -1;  // the selection of a single-selection list
    // Where the keyboard stands, which may differ from the selection. It stays 0 in an empty list.
    int Caret = 0;
    // The fixed end of a Shift range in an extended-selection list; -1 when none is set.
    int Anchor = -1;
    // Index of the first item shown. In a multi-column list SetTop keeps it at the first item of a
    // column.
    int Top = 0;
    int ItemHeight = 13;
    HFONT Font = nullptr;
    int HorizontalExtent = 0;
    int HorizontalPos = 0;
    int ColumnWidth = 0;
    std::vector<int> TabStops;
    bool Redraw = true;
    bool Focused = false;
    bool Tracking = false;
    // Remembers that LBN_SELCHANGE is owed; it is sent when the button comes up or the capture is
    // lost.
    bool ChangedWhileTracking = false;
    // Set while the list changes its own size or bars. Those calls can send WM_SIZE straight back,
    // and the flag keeps that nested pass from resizing or setting bars again.
    bool Sizing = false;
    int RequestedHeight = 0;  // the window height last asked for, before whole rows are kept
    int SnappedHeight = -1;   // the height the list last gave itself
    bool HasVScroll = false;  // the bars the list was made with (the window manager hides them
    bool HasHScroll = false;  // and clears their style bits while there is nothing to scroll)
    // Rows came or went while redraw was off and the bars were not told yet: a list filled in one
    // batch sets them once, when redraw comes back or when it next needs its own client area.
    bool ScrollBarsStale = false;
    AnsiString TypeAhead;
    DWORD TypeAheadTime = 0;

    // Read from the window at each call, so style bits changed after creation take effect at once.
    DWORD Style() const { return DWORD(GetWindowLong(Wnd, GWL_STYLE)); }
    bool IsOwnerDraw() const { return (Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    // Several columns need rows of equal height, so LBS_MULTICOLUMN overrides the variable style.
    bool IsVariable() const { return (Style() & LBS_OWNERDRAWVARIABLE) != 0 && (Style() & LBS_MULTICOLUMN) == 0; }
    // Decides what an item is throughout: a text of its own, or a bare value that only the owner
    // can interpret, compare and draw.
    bool HasStrings() const { return !IsOwnerDraw() || (Style() & LBS_HASSTRINGS) != 0; }
    bool IsMulti() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool IsExtended() const { return (Style() & LBS_EXTENDEDSEL) != 0; }
    bool IsMultiColumn() const { return (Style() & LBS_MULTICOLUMN) != 0; }
    bool WantsNotify() const { return IsComboList || Combo != nullptr || (Style() & LBS_NOTIFY) != 0; }
    int Count() const { return int(Items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    HWND Owner() const { return Combo != nullptr ? Combo : GetParent(Wnd); }
};

// Owns the records. Each sits behind its own pointer, so a ListBox reference stays good while
// other lists come and go, and ends when WM_NCDESTROY erases the entry.
std::map<HWND, std::unique_ptr<ListBox>>& Lists()
{
    static std::map<HWND, std::unique_ptr<ListBox>> lists;
    return lists;
}

ListBox* Find(HWND wnd)
{
    auto it = Lists().find(wnd);
    return it == Lists().end() ? nullptr : it->second.get();
}

void CatchUpScrollBars(ListBox& lb);

TRect Client(const ListBox& lb)
{
    // Whatever the list works out from its client area sees the bars its rows call for. Every
    // list lives in the table of lists, never as a constant, so the cast only undoes the parameter.
    if (lb.ScrollBarsStale && !lb.Sizing)
        CatchUpScrollBars(const_cast<ListBox&>(lb));
    TRect r;
    GetClientRect(lb.Wnd, &r);
    return r;
}

int HeightOf(const ListBox& lb, int index)
{
    if (lb.IsVariable() && lb.Valid(index) && lb.Items[size_t(index)].Height > 0)
        return lb.Items[size_t(index)].Height;
    return lb.ItemHeight;
}

// At least 1 even in a window lower than one row, because callers divide by it. A client 100 high
// with rows of 13 gives 7.
int RowsPerPage(const ListBox& lb)
{
    return std::max(1, Client(lb).Height() / std::max(1, lb.ItemHeight));
}

// Until LB_SETCOLUMNWIDTH gives a width, one column fills the client area.
int ColumnWidthOf(const ListBox& lb)
{
    return lb.ColumnWidth > 0 ? lb.ColumnWidth : std::max(1, Client(lb).Width());
}

// Items wholly visible from the top (at least one).
int FullyVisible(const ListBox& lb)
{
    const int height = Client(lb).Height();
    if (lb.IsMultiColumn())
        return RowsPerPage(lb) * std::max(1, Client(lb).Width() / ColumnWidthOf(lb));
    if (!lb.IsVariable())
        return RowsPerPage(lb);
    // Adds up real heights from the top until one no longer fits. Rows of 20, 30 and 40 in a
    // client 60 high reach 20, 50 and 90, so 2 are fully visible.
    int y = 0, n = 0;
    for (int i = lb.Top; i < lb.Count(); ++i) {
        y += HeightOf(lb, i);
        if (y > height)
            break;
        ++n;
    }
    return std::max(1, n);
}

TRect ItemRect(const ListBox& lb, int index)
{
    const TRect client = Client(lb);
    if (lb.IsMultiColumn()) {
        const int rows = RowsPerPage(lb);
        const int width = ColumnWidthOf(lb);
        // With 5 rows per column and Top at 5, item 12 lands in column 12 / 5 - 5 / 5 = 1, row 12
        // % 5 = 2.
        const int column = index / rows - lb.Top / rows;
        const int row = index % rows;
        return Bounds(column * width, row * lb.ItemHeight, width, lb.ItemHeight);
    }
    int y = 0;
    if (lb.IsVariable()) {
        // Items above Top get a negative y, found by subtracting the heights between them and Top.
        if (index >= lb.Top)
            for (int i = lb.Top; i < index; ++i)
                y += HeightOf(lb, i);
        else
            for (int i = index; i < lb.Top; ++i)
                y -= HeightOf(lb, i);
    } else {
        y = (index - lb.Top) * lb.ItemHeight;
    }
    // A row is as wide as the horizontal extent when that exceeds the client area, and is shifted
    // left by the scrolled distance.
    const int width = std::max(client.Width(), lb.HorizontalExtent);
    return Bounds(-lb.HorizontalPos, y, width, HeightOf(lb, index));
}

// The item under a client point, -1 when none.
int ItemAt(const ListBox& lb, const TPoint& point)
{
    const TRect client = Client(lb);
    // Starts at the first visible item and stops at the first one wholly past the client area. A
    // row cut off at the bottom still counts as hit.
    for (int i = lb.Top; i < lb.Count(); ++i) {
        const TRect r = ItemRect(lb, i);
        if (!lb.IsMultiColumn() && r.Top >= client.Bottom)
            break;
        if (lb.IsMultiColumn() && r.Left >= client.Right)
            break;
        if (point.Y >= r.Top && point.Y < r.Bottom && point.X >= r.Left && point.X < r.Right)
            return i;
    }
    return -1;
}

void Invalidate(ListBox& lb)
{
    // Nothing is lost while redraw is off: WM_SETREDRAW invalidates the whole window when it comes
    // back.
    if (lb.Redraw)
        InvalidateRect(lb.Wnd, nullptr, TRUE);
}

int MaxTop(const ListBox& lb)
{
    if (lb.IsMultiColumn()) {
        const int rows = RowsPerPage(lb);
        const int columns = std::max(1, Client(lb).Width() / ColumnWidthOf(lb));
        // Rounds up to count a part-filled last column. 23 items in columns of 5 make 5 columns;
        // with 2 visible, the last useful Top is (5 - 2) * 5 = 15.
        const int totalColumns = (lb.Count() + rows - 1) / rows;
        return std::max(0, totalColumns - columns) * rows;
    }
    if (!lb.IsVariable())
        return std::max(0, lb.Count() - RowsPerPage(lb));
    // Walks back from the last item while whole rows still fit, which gives the first item of a
    // full last page.
    int y = 0, i = lb.Count();
    const int height = Client(lb).Height();
    while (i > 0 && y + HeightOf(lb, i - 1) <= height)
        y += HeightOf(lb, --i);
    // When even the last item is taller than the client area, i never moves from Count(); the cap
    // then leaves that item on top. An empty list gives 0.
    return std::min(i, std::max(0, lb.Count() - 1));
}

void SetScrollBars(ListBox& lb)
{
    if (lb.Sizing)
        return;
    // SetScrollInfo may show or hide a bar, which changes the client area and can bring WM_SIZE
    // back here before the call returns.
    lb.Sizing = true;
    const DWORD style = lb.Style();
    const UINT disable = (style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0;
    if (lb.IsMultiColumn()) {
        if (lb.HasHScroll) {
            const int rows = RowsPerPage(lb);
            SCROLLINFO info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | disable;
            // The range counts columns from 0 and includes the last, so 5 columns give 4.
            // Positions are columns as well, not items.
            info.nMax = std::max(0, (lb.Count() + rows - 1) / rows - 1);
            info.nPage = UINT(std::max(1, Client(lb).Width() / ColumnWidthOf(lb)));
            info.nPos = lb.Top / rows;
            SetScrollInfo(lb.Wnd, SB_HORZ, &info, lb.Redraw);
        }
    } else {
        if (lb.HasVScroll) {
            SCROLLINFO info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | disable;
            info.nMax = std::max(0, lb.Count() - 1);
            // A bar can travel to nMax - nPage + 1. For 20 rows with 7 visible that is 19 - 7 + 1
            // = 13, the same limit MaxTop computes.
            info.nPage = UINT(FullyVisible(lb));
            info.nPos = lb.Top;
            SetScrollInfo(lb.Wnd, SB_VERT, &info, lb.Redraw);
        }
        if (lb.HasHScroll) {
            SCROLLINFO info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | disable;
            info.nMax = std::max(0, lb.HorizontalExtent - 1);
            info.nPage = UINT(Client(lb).Width());
            info.nPos = lb.HorizontalPos;
            SetScrollInfo(lb.Wnd, SB_HORZ, &info, lb.Redraw);
        }
    }
    lb.Sizing = false;
}

// Sets the bars after rows changed while redraw was off. A bar that comes or goes changes the
// client area and so the other bar's page: they are set again until the client area stays, as the
// rows added one by one with redraw on would have left them.
void CatchUpScrollBars(ListBox& lb)
{
    lb.ScrollBarsStale = false;
    // The limit of three rounds ends the loop even if the two bars keep changing each other's
    // room.
    for (int round = 0; round < 3; ++round) {
        TRect before;
        GetClientRect(lb.Wnd, &before);
        SetScrollBars(lb);
        TRect after;
        GetClientRect(lb.Wnd, &after);
        if (after == before)
            break;
    }
}

// While redraw is off nobody sees the bars: they wait for it to come back (or for the list to
// need its client area) and are set once for all the rows that changed meanwhile.
void UpdateScrollBars(ListBox& lb)
{
    if (lb.Sizing)
        return;
    if (!lb.Redraw)
        lb.ScrollBarsStale = true;
    else if (lb.ScrollBarsStale)
        CatchUpScrollBars(lb);
    else
        SetScrollBars(lb);
}

void SetTop(ListBox& lb, int top)
{
    top = std::clamp(top, 0, MaxTop(lb));
    // Rounds down to the start of a column: with 5 rows, 7 becomes 5. ItemRect and the horizontal
    // bar both divide Top by the row count and rely on this.
    if (lb.IsMultiColumn())
        top -= top % RowsPerPage(lb);
    if (top == lb.Top)
        return;
    // Set before the bars are updated, since they take their position from it.
    lb.Top = top;
    UpdateScrollBars(lb);
    Invalidate(lb);
}

void EnsureVisible(ListBox& lb, int index)
{
    if (!lb.Valid(index))
        return;
    if (index < lb.Top) {
        SetTop(lb, index);
        return;
    }
    if (lb.IsMultiColumn()) {
        const int rows = RowsPerPage(lb);
        const int columns = std::max(1, Client(lb).Width() / ColumnWidthOf(lb));
        // Scrolls just far enough to make the item's column the last one visible. With 5 rows, 2
        // columns and Top 0, item 12 gives (2 - 2 + 1) * 5 = 5, which shows columns 1 and 2.
        if (index >= lb.Top + rows * columns)
            SetTop(lb, (index / rows - columns + 1) * rows);
        return;
    }
    if (!lb.IsVariable()) {
        // Makes the item the last full row: item 10 with 7 rows per page gives Top 4, showing 4 to
        // 10.
        if (index >= lb.Top + RowsPerPage(lb))
            SetTop(lb, index - RowsPerPage(lb) + 1);
        return;
    }
    const int height = Client(lb).Height();
    int top = lb.Top;
    // Height from the top of item from to the bottom of the wanted item, both included.
    auto bottomOf = [&](int from) {
        int y = 0;
        for (int i = from; i <= index; ++i)
            y += HeightOf(lb, i);
        return y;
    };
    // Drops rows from the top until the item fits. It stops at the item itself, so one taller than
    // the client area is shown from its upper edge.
    while (top < index && bottomOf(top) > height)
        ++top;
    SetTop(lb, top);
}

void Notify(ListBox& lb, WORD code)
{
    // A plain list box speaks only if it has LBS_NOTIFY, while a list belonging to a combo box
    // always reports, and to the combo box instead of the parent.
    if (!lb.WantsNotify())
        return;
    HWND owner = lb.Owner();
    if (owner != nullptr)
        SendMessage(owner, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(lb.Wnd)), code), reinterpret_cast<LPARAM>(lb.Wnd));
}

bool IsSelected(const ListBox& lb, int index)
{
    if (!lb.Valid(index))
        return false;
    return lb.IsMulti() ? lb.Items[size_t(index)].Selected : index == lb.Current;
}

// Selects exactly [from, to] (either order) in a multi-selection list; false when nothing changed.
bool SelectOnly(ListBox& lb, int from, int to)
{
    if (from > to)
        std::swap(from, to);
    // Tracks real flips only, so callers can skip the notice when the same range is selected
    // again.
    bool changed = false;
    for (int i = 0; i < lb.Count(); ++i) {
        const bool want = i >= from && i <= to;
        if (lb.Items[size_t(i)].Selected != want) {
            lb.Items[size_t(i)].Selected = want;
            changed = true;
        }
    }
    return changed;
}

// Changes the state only; the caller has to invalidate the window and decide whether to notify.
bool SetCurrent(ListBox& lb, int index)
{
    if (lb.Current == index)
        return false;
    lb.Current = index;
    return true;
}

void MoveCaret(ListBox& lb, int index)
{
    lb.Caret = index;
    EnsureVisible(lb, index);
    Invalidate(lb);
}

// The user moves to an item (keys, type-ahead, pointer): selection follows per the list's mode.
// Answers whether the selection changed.
bool UserMoveTo(ListBox& lb, int index, bool shift, bool ctrl)
{
    if (!lb.Valid(index))
        return false;
    bool changed = false;
    // With LBS_NOSEL only the caret moves. The same holds for LBS_MULTIPLESEL without the extended
    // style, where a click or Space does the toggling.
    if (lb.Style() & LBS_NOSEL) {
    } else if (!lb.IsMulti()) {
        changed = SetCurrent(lb, index);
    } else if (lb.IsExtended()) {
        // The anchor stays put while Shift is held, so a range can shrink again: from anchor 3,
        // moving to 6 selects 3 to 6 and then moving to 4 leaves 3 and 4. Ctrl without Shift moves
        // the caret and leaves the selection alone.
        if (shift) {
            if (lb.Anchor < 0)
                lb.Anchor = lb.Caret;
            changed = SelectOnly(lb, lb.Anchor, index);
        } else if (!ctrl) {
            changed = SelectOnly(lb, index, index);
            lb.Anchor = index;
        }
    }
    MoveCaret(lb, index);
    return changed;
}

int CompareItems(ListBox& lb, const Item& a, int indexA, const Item& b, int indexB)
{
    // Lists with strings compare texts here; otherwise only the owner knows the order and is
    // asked. Negative, zero and positive mean before, equal and after.
    if (lb.HasStrings())
        return AnsiCompareText(a.Text, b.Text);
    COMPAREITEMSTRUCT cis;
    cis.CtlType = lb.Combo != nullptr ? ODT_COMBOBOX : ODT_LISTBOX;
    cis.CtlID = UINT(GetDlgCtrlID(lb.Combo != nullptr ? lb.Combo : lb.Wnd));
    cis.hwndItem = lb.Wnd;
    cis.itemID1 = UINT(indexA);
    cis.itemData1 = ULONG_PTR(a.Data);
    cis.itemID2 = UINT(indexB);
    cis.itemData2 = ULONG_PTR(b.Data);
    return int(SendMessage(lb.Owner(), WM_COMPAREITEM, WPARAM(cis.CtlID), reinterpret_cast<LPARAM>(&cis)));
}

void MeasureItem(ListBox& lb, int index)
{
    if (!lb.IsVariable())
        return;
    MEASUREITEMSTRUCT mis;
    mis.CtlType = lb.Combo != nullptr ? ODT_COMBOBOX : ODT_LISTBOX;
    mis.CtlID = UINT(GetDlgCtrlID(lb.Combo != nullptr ? lb.Combo : lb.Wnd));
    mis.itemID = UINT(index);
    // Filled in before asking, so an owner that does not answer leaves the default row height in
    // place.
    mis.itemHeight = UINT(lb.ItemHeight);
    mis.itemWidth = UINT(Client(lb).Width());
    mis.itemData = lb.HasStrings() ? reinterpret_cast<ULONG_PTR>(lb.Items[size_t(index)].Text.c_str())
                                   : ULONG_PTR(lb.Items[size_t(index)].Data);
    SendMessage(lb.Owner(), WM_MEASUREITEM, WPARAM(mis.CtlID), reinterpret_cast<LPARAM>(&mis));
    // Keeps the height in 1..255, the range LB_SETITEMHEIGHT accepts. A height of 0 would read as
    // not measured.
    lb.Items[size_t(index)].Height = std::clamp(int(mis.itemHeight), 1, 255);
}

LRESULT Insert(ListBox& lb, int index, LPARAM lParam, bool sorted)
{
    Item item;
    if (lb.HasStrings())
        item.Text = lParam != 0 ? AnsiString(reinterpret_cast<const char*>(lParam)) : AnsiString();
    else
        item.Data = lParam;
    // A negative index appends; one beyond the end is refused. An index equal to Count() is valid
    // and appends too.
    if (index < 0 || index > lb.Count()) {
        if (index != -1 && index > lb.Count())
            return LB_ERR;
        index = lb.Count();
    }
    if (sorted) {
        // Binary search for the place after the last equal item, so equals keep their order of
        // arrival. Adding "b" to a, b, b, c tests index 2 (equal, lo = 3), then index 3 (greater,
        // hi = 3), and inserts at 3. It relies on the rows already being in order.
        int lo = 0, hi = lb.Count();
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (CompareItems(lb, lb.Items[size_t(mid)], mid, item, -1) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        index = lo;
    }
    lb.Items.insert(lb.Items.begin() + index, item);
    // Indexes at or past the new row move up so that they go on naming the same items. -1 is never
    // moved, because index is at least 0 here.
    if (lb.Current >= index)
        ++lb.Current;
    // The first item of an empty list must leave the caret at 0, hence the count test.
    if (lb.Count() > 1 && lb.Caret >= index)
        ++lb.Caret;
    if (lb.Anchor >= index)
        ++lb.Anchor;
    // Needs the item already in the vector, and has to precede the bars, whose page depends on its
    // height.
    MeasureItem(lb, index);
    UpdateScrollBars(lb);
    Invalidate(lb);
    return index;
}

void SendDelete(ListBox& lb, int index)
{
    // The owner of a plain text list has nothing to release. Owner-drawn lists tell theirs, with
    // or without strings.
    if (lb.HasStrings() && !lb.IsOwnerDraw())
        return;
    DELETEITEMSTRUCT dis;
    dis.CtlType = lb.Combo != nullptr ? ODT_COMBOBOX : ODT_LISTBOX;
    dis.CtlID = UINT(GetDlgCtrlID(lb.Combo != nullptr ? lb.Combo : lb.Wnd));
    dis.itemID = UINT(index);
    dis.hwndItem = lb.Wnd;
    dis.itemData = ULONG_PTR(lb.Items[size_t(index)].Data);
    SendMessage(lb.Owner(), WM_DELETEITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

LRESULT Delete(ListBox& lb, int index)
{
    if (!lb.Valid(index))
        return LB_ERR;
    // Sent before the erase, while the item's data can still be read.
    SendDelete(lb, index);
    lb.Items.erase(lb.Items.begin() + index);
    // Deleting the selected item leaves no selection rather than passing it to a neighbour.
    if (lb.Current == index)
        lb.Current = -1;
    else if (lb.Current > index)
        --lb.Current;
    // Deleting a row above the caret shifts it down with its item. Deleting the caret's own row
    // leaves the index on the next item, or steps back when it was the last: caret 4 of 5 becomes
    // 3.
    if (lb.Caret > index || lb.Caret >= lb.Count())
        lb.Caret = std::max(0, lb.Caret - 1);
    if (lb.Anchor >= lb.Count())
        lb.Anchor = lb.Count() - 1;
    // Fewer rows may leave Top past the last full page.
    lb.Top = std::clamp(lb.Top, 0, MaxTop(lb));
    UpdateScrollBars(lb);
    Invalidate(lb);
    return lb.Count();
}

void Reset(ListBox& lb)
{
    // The rows stay in the vector until every notice has been sent, so the owner is told valid
    // indexes, last first.
    for (int i = lb.Count() - 1; i >= 0; --i)
        SendDelete(lb, i);
    lb.Items.clear();
    lb.Current = -1;
    lb.Caret = 0;
    lb.Anchor = -1;
    lb.Top = 0;
    lb.HorizontalPos = 0;
    UpdateScrollBars(lb);
    Invalidate(lb);
}

// A case-blind prefix (or whole-text) search starting after start and wrapping round.
int FindString(const ListBox& lb, int start, const char* text, bool exact)
{
    if (lb.Count() == 0 || (text == nullptr && lb.HasStrings()))
        return int(LB_ERR);
    // Without strings the "text" is item data to compare, not a pointer to read.
    const std::string_view wanted = lb.HasStrings() ? std::string_view(text) : std::string_view();
    // An index outside the list means start from the first item, because the loop begins one after
    // start.
    if (start < -1 || start >= lb.Count())
        start = -1;
    for (int n = 1; n <= lb.Count(); ++n) {
        // The start item comes last: with 5 items and start 3 the order is 4, 0, 1, 2, 3.
        const int i = (start + n) % lb.Count();
        const Item& item = lb.Items[size_t(i)];
        if (!lb.HasStrings()) {
            if (item.Data == reinterpret_cast<LPARAM>(text))
                return i;
            continue;
        }
        if (exact) {
            if (AnsiCompareText(item.Text, wanted) == 0)
                return i;
        } else if (item.Text.size() >= wanted.size() &&
                   AnsiCompareText(std::string_view(item.Text).substr(0, wanted.size()), wanted) == 0) {
            return i;
        }
    }
    return int(LB_ERR);
}

void DrawItem(ListBox& lb, HDC dc, int index, const TRect& rect, bool enabled)
{
    const bool selected = IsSelected(lb, index);
    // A combo box's list never shows a focus frame, even while it is marked as focused.
    const bool focus = lb.Focused && index == lb.Caret && !lb.IsComboList;
    if (lb.IsOwnerDraw()) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = lb.Combo != nullptr ? ODT_COMBOBOX : ODT_LISTBOX;
        dis.CtlID = UINT(GetDlgCtrlID(lb.Combo != nullptr ? lb.Combo : lb.Wnd));
        dis.itemID = UINT(index);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = lb.Wnd;
        dis.hDC = dc;
        dis.rcItem = rect;
        dis.itemData = index >= 0 ? ULONG_PTR(lb.Items[size_t(index)].Data) : 0;
        SendMessage(lb.Owner(), WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
        return;
    }
    // All rows are drawn into one device context, so each puts the colours back for the next.
    const COLORREF oldText = GetTextColor(dc);
    const COLORREF oldBack = GetBkColor(dc);
    // A disabled list shows grey text without the highlight, even on selected rows.
    if (selected && enabled) {
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    } else if (!enabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    const AnsiString& text = lb.Items[size_t(index)].Text;
    if (lb.Style() & LBS_USETABSTOPS) {
        TEXTMETRIC metrics;
        const int average = GetTextMetrics(dc, &metrics) ? metrics.tmAveCharWidth : 8;
        // Stops are in quarters of the average character width: with an average of 6 pixels, the
        // default 32 becomes 32 * 6 / 4 = 48 pixels.
        std::vector<int> stops = lb.TabStops.empty() ? std::vector<int>{32} : lb.TabStops;
        for (int& stop : stops)
            stop = stop * average / 4;
        // An empty opaque text fills the whole row with the background colour first, since
        // TabbedTextOut colours only the cells of the text itself.
        ExtTextOut(dc, rect.Left + 2, rect.Top, ETO_OPAQUE | ETO_CLIPPED, &rect, "", 0, nullptr);
        TabbedTextOut(dc, rect.Left + 2, rect.Top, text.c_str(), int(text.size()), int(stops.size()), stops.data(),
                      rect.Left + 2);
    } else {
        ExtTextOut(dc, rect.Left + 2, rect.Top, ETO_OPAQUE | ETO_CLIPPED, &rect, text.c_str(), UINT(text.size()),
                   nullptr);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    if (focus)
        DrawFocusRect(dc, &rect);
}

void Paint(ListBox& lb)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(lb.Wnd, &ps);
    if (dc == nullptr)
        return;
    HGDIOBJ oldFont = SelectObject(dc, ControlFontOr(lb.Font));
    HBRUSH brush = ControlBrush(lb.Wnd, dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW);
    const TRect client = Client(lb);
    // The background is painted here because WM_ERASEBKGND is answered without erasing.
    FillRect(dc, &client, brush);
    const bool enabled = IsWindowEnabled(lb.Wnd) != FALSE;
    TRect r{};
    for (int i = lb.Top; i < lb.Count(); ++i) {
        // In one column each row starts where the one above ended; asked afresh, a row of varying
        // heights would sum every height above it again.
        r = lb.IsMultiColumn() || i == lb.Top ? ItemRect(lb, i) : Bounds(r.Left, r.Bottom, r.Width(), HeightOf(lb, i));
        if ((!lb.IsMultiColumn() && r.Top >= client.Bottom) || (lb.IsMultiColumn() && r.Left >= client.Right))
            break;
        DrawItem(lb, dc, i, r, enabled);
    }
    // An empty list still shows the user where the focus is, as a frame in place of the first row.
    if (lb.Count() == 0 && lb.Focused && !lb.IsComboList && !lb.IsOwnerDraw()) {
        const TRect r = Bounds(0, 0, client.Width(), lb.ItemHeight);
        DrawFocusRect(dc, &r);
    }
    // The control's font must be out of the device context before the paint ends.
    SelectObject(dc, oldFont);
    EndPaint(lb.Wnd, &ps);
}

// Whole rows only: the window sheds the part row at the bottom.
void SnapToWholeRows(ListBox& lb)
{
    const DWORD style = lb.Style();
    // Sizing stops the resize below from starting another. Rows of varying height have no common
    // multiple to snap to.
    if ((style & LBS_NOINTEGRALHEIGHT) || lb.IsVariable() || lb.Sizing || lb.IsComboList)
        return;
    RECT window;
    GetWindowRect(lb.Wnd, &window);
    // Snap from the height asked for, so a later font or item height finds the rows again.
    const int frame = window.Height() - Client(lb).Height();
    const int height = lb.RequestedHeight - frame;
    int target = lb.RequestedHeight;
    // Asked for 104 with a frame of 4 and rows of 13, the client would be 100; 100 % 13 = 9 is
    // taken off, leaving 95. A window lower than one row keeps the height asked for.
    if (height >= lb.ItemHeight)
        target -= height % std::max(1, lb.ItemHeight);
    if (target == window.Height())
        return;
    lb.Sizing = true;
    // Lets WM_SIZE tell this height from one set from outside, so that it does not replace
    // RequestedHeight.
    lb.SnappedHeight = target;
    SetWindowPos(lb.Wnd, nullptr, 0, 0, window.Width(), target, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    lb.Sizing = false;
}

bool KeyDown(WORD key)
{
    // The high bit of the key state means down, which makes the short negative.
    return GetKeyState(key) < 0;
}

void OnKeyDown(ListBox& lb, WPARAM key)
{
    int target = -1;
    if ((lb.Style() & LBS_WANTKEYBOARDINPUT) && !lb.IsComboList) {
        // The owner sees the key first: -2 means it has dealt with it, another negative answer
        // asks for the default action, and 0 or more names the item to move to. That is why even
        // an empty list asks.
        const LRESULT answer = SendMessage(lb.Owner(), WM_VKEYTOITEM, MAKEWPARAM(WORD(key), WORD(lb.Caret)),
                                           reinterpret_cast<LPARAM>(lb.Wnd));
        if (answer == -2)
            return;
        if (answer >= 0)
            target = int(answer);
    }
    if (lb.Count() == 0)
        return;
    // A page keeps one row of the old view, so 7 visible rows move by 6. A multi-column list moves
    // by a full page.
    const int page = std::max(1, FullyVisible(lb) - (lb.IsMultiColumn() ? 0 : 1));
    const int rows = RowsPerPage(lb);
    const bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
    // Single selection moves from the selected item, or from the caret when nothing is selected.
    const int base = lb.IsMulti() ? lb.Caret : (lb.Current >= 0 ? lb.Current : lb.Caret);
    if (target < 0) {
        switch (key) {
        case VK_UP: target = base - 1; break;
        // With nothing selected in a single-selection list, Down picks the first item instead of
        // skipping it.
        case VK_DOWN: target = lb.Current < 0 && !lb.IsMulti() ? 0 : base + 1; break;
        case VK_LEFT: target = lb.IsMultiColumn() ? base - rows : base - 1; break;
        case VK_RIGHT: target = lb.IsMultiColumn() ? base + rows : base + 1; break;
        case VK_PRIOR: target = base - page; break;
        case VK_NEXT: target = base + page; break;
        case VK_HOME: target = 0; break;
        case VK_END: target = lb.Count() - 1; break;
        case VK_SPACE:
            // Space toggles the caret item in a multiple-selection list, and in an extended one
            // with Ctrl. Without Ctrl an extended list selects just that item, or the range from
            // the anchor with Shift.
            if ((lb.Style() & LBS_MULTIPLESEL) || (lb.IsExtended() && ctrl)) {
                Item& item = lb.Items[size_t(lb.Caret)];
                item.Selected = !item.Selected;
                lb.Anchor = lb.Caret;
                Invalidate(lb);
                Notify(lb, LBN_SELCHANGE);
            } else if (lb.IsExtended()) {
                if (UserMoveTo(lb, lb.Caret, shift, false))
                    Notify(lb, LBN_SELCHANGE);
            }
            return;
        default: return;
        }
        // Keeps Up on the first item and a page past the end inside the list. An index from the
        // owner is not clamped; UserMoveTo ignores it when it is out of range.
        target = std::clamp(target, 0, lb.Count() - 1);
    }
    if (UserMoveTo(lb, target, shift, ctrl))
        Notify(lb, LBN_SELCHANGE);
}

void OnChar(ListBox& lb, char ch)
{
    if (lb.Count() == 0)
        return;
    int target = -1;
    // There is no text to search, so only the owner can say which item a character means, and a
    // drop-down list does not ask.
    if (!lb.HasStrings()) {
        if (lb.IsComboList)
            return;
        const LRESULT answer =
            SendMessage(lb.Owner(), WM_CHARTOITEM, MAKEWPARAM(WORD(std::uint8_t(ch)), WORD(lb.Caret)),
                        reinterpret_cast<LPARAM>(lb.Wnd));
        if (answer < 0)
            return;
        target = int(answer);
    } else {
        if (std::uint8_t(ch) < 0x20)
            return;
        if ((lb.Style() & LBS_WANTKEYBOARDINPUT) && !lb.IsComboList) {
            const LRESULT answer =
                SendMessage(lb.Owner(), WM_CHARTOITEM, MAKEWPARAM(WORD(std::uint8_t(ch)), WORD(lb.Caret)),
                            reinterpret_cast<LPARAM>(lb.Wnd));
            if (answer == -2)
                return;
            if (answer >= 0)
                target = int(answer);
        }
        if (target < 0) {
            const DWORD now = GetTickCount();
            // The difference is unsigned, so it stays right when the tick count wraps round to 0.
            if (now - lb.TypeAheadTime > kTypeAheadPause)
                lb.TypeAhead.clear();
            lb.TypeAheadTime = now;
            lb.TypeAhead += ch;
            // With item 2 selected, a first "b" searches from item 3 on, while a following "a"
            // searches for "ba" from item 2 itself. If nothing is selected the longer prefix
            // starts at -2, which FindString turns into -1.
            const int from = lb.IsMulti() ? lb.Caret : (lb.Current >= 0 ? lb.Current : -1);
            // A single letter steps to the next item with it; a longer prefix may stay put.
            const int start = lb.TypeAhead.size() == 1 ? from : from - 1;
            target = FindString(lb, start, lb.TypeAhead.c_str(), false);
            if (target < 0)
                return;
        }
    }
    // Also guards against an owner naming an item past the end.
    target = std::clamp(target, 0, lb.Count() - 1);
    if (UserMoveTo(lb, target, false, false))
        Notify(lb, LBN_SELCHANGE);
}

TPoint PointOf(LPARAM lParam)
{
    // The coordinates are signed, and with the mouse captured they can be negative, left of or
    // above the list.
    return TPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void OnButtonDown(ListBox& lb, WPARAM keys, LPARAM lParam, bool doubleClick)
{
    const TPoint point = PointOf(lParam);
    // A dropped list holds the mouse capture, so presses anywhere on the screen arrive here.
    if (lb.IsComboList && lb.Dropped) {
        const TRect client = Client(lb);
        if (!PtInRect(client, point)) {
            // A press outside a dropped list closes it (the pointer may be on a scroll bar,
            // which the frame handles: only the rest of the screen cancels).
            TPoint screen = point;
            // Compared in screen coordinates against the whole window, so that its border and
            // scroll bars count as inside.
            ClientToScreen(lb.Wnd, &screen);
            RECT window;
            GetWindowRect(lb.Wnd, &window);
            if (!PtInRect(window, screen) && lb.Combo != nullptr)
                SendMessage(lb.Combo, WM_COMMAND, MAKEWPARAM(0, kComboListCancelled), reinterpret_cast<LPARAM>(lb.Wnd));
            return;
        }
    } else if (lb.Combo != nullptr) {
        // The list of a simple combo box leaves the focus with the combo box's edit part.
        HWND focus = GetFocus();
        if (focus != lb.Combo && !IsChild(lb.Combo, focus))
            SetFocus(lb.Combo);
    } else if (!lb.IsComboList && !lb.Focused) {
        // A list told it has the focus (a drop-down list drawn as focused while another window
        // keeps typing) leaves the focus where it is.
        SetFocus(lb.Wnd);
    }
    const int index = ItemAt(lb, point);
    if (index < 0) {
        // A double click on the empty part is still reported, though it selects nothing.
        if (doubleClick)
            Notify(lb, LBN_DBLCLK);
        return;
    }
    const bool shift = (keys & MK_SHIFT) != 0;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    bool changed = false;
    // LBS_MULTIPLESEL toggles on every click and an extended list only with Ctrl alone. All other
    // clicks follow the rules of UserMoveTo, including Shift ranges.
    if (lb.Style() & LBS_NOSEL) {
    } else if (lb.Style() & LBS_MULTIPLESEL) {
        lb.Items[size_t(index)].Selected = !lb.Items[size_t(index)].Selected;
        lb.Anchor = index;
        changed = true;
    } else if (lb.IsExtended() && ctrl && !shift) {
        lb.Items[size_t(index)].Selected = !lb.Items[size_t(index)].Selected;
        lb.Anchor = index;
        changed = true;
    } else {
        changed = UserMoveTo(lb, index, shift, false);
    }
    // The toggling and LBS_NOSEL branches do not pass through UserMoveTo, so the caret is placed
    // here for them.
    lb.Caret = index;
    Invalidate(lb);
    lb.Tracking = true;
    // A click on an item tells the owner even when the item was already the selected one: a
    // dialog waiting for the user's choice takes the preselected line as chosen once clicked.
    lb.ChangedWhileTracking = changed || (lb.Style() & LBS_NOSEL) == 0;
    // A dropped list already took the capture in SetComboListDropped.
    if (!lb.IsComboList || !lb.Dropped)
        SetCapture(lb.Wnd);
    // The second press of a double click selects like the first, then reports the double click.
    if (doubleClick) {
        if (lb.ChangedWhileTracking)
            Notify(lb, LBN_SELCHANGE);
        // The change has been reported, so the release of the button must not report it again.
        lb.ChangedWhileTracking = false;
        Notify(lb, LBN_DBLCLK);
    }
}

void OnMouseMove(ListBox& lb, LPARAM lParam)
{
    const TPoint point = PointOf(lParam);
    if (lb.IsComboList && lb.Dropped) {
        const int index = ItemAt(lb, point);
        // The highlight follows the pointer without telling the combo box; a choice is reported
        // only on release. Leaving the rows keeps the last one highlighted.
        if (index >= 0) {
            lb.EnteredWhileDropped = true;
            if (SetCurrent(lb, index)) {
                lb.Caret = index;
                Invalidate(lb);
            }
        }
        return;
    }
    if (!lb.Tracking || (lb.Style() & (LBS_MULTIPLESEL | LBS_NOSEL)))
        return;
    const TRect client = Client(lb);
    int index = ItemAt(lb, point);
    if (index < 0 && !lb.IsMultiColumn()) {
        // A pointer above the list picks the row before Top, which UserMoveTo scrolls into view,
        // so each move upward brings one more row.
        if (point.Y < client.Top)
            index = std::max(0, lb.Top - 1);
        else if (point.Y >= client.Top)
            index = std::min(lb.Count() - 1, lb.Top + FullyVisible(lb));
    }
    if (!lb.Valid(index) || index == lb.Caret)
        return;
    const bool ctrl = KeyDown(VK_CONTROL);
    if (lb.IsExtended() && ctrl)
        return;
    // Dragging in an extended list acts as if Shift were held and stretches the range from the
    // pressed item. The owner hears of it only once, when the button comes up.
    if (UserMoveTo(lb, index, lb.IsExtended(), false))
        lb.ChangedWhileTracking = true;
}

void OnButtonUp(ListBox& lb, LPARAM lParam)
{
    if (lb.IsComboList && lb.Dropped) {
        const int index = ItemAt(lb, PointOf(lParam));
        // Requires a press in the list or a pointer that has been over an item since it dropped.
        // The release of the click that opened the list therefore does not choose by itself.
        if (index >= 0 && (lb.Tracking || lb.EnteredWhileDropped) && lb.Combo != nullptr) {
            SetCurrent(lb, index);
            SendMessage(lb.Combo, WM_COMMAND, MAKEWPARAM(0, kComboListChosen), reinterpret_cast<LPARAM>(lb.Wnd));
        }
        lb.Tracking = false;
        return;
    }
    if (!lb.Tracking)
        return;
    // Cleared before the capture is released, because WM_CAPTURECHANGED arrives during that call
    // and would otherwise send the notice a second time.
    lb.Tracking = false;
    if (GetCapture() == lb.Wnd)
        ReleaseCapture();
    if (lb.ChangedWhileTracking)
        Notify(lb, LBN_SELCHANGE);
    lb.ChangedWhileTracking = false;
}

void OnScroll(ListBox& lb, UINT msg, WPARAM wParam)
{
    const WORD code = LOWORD(wParam);
    const bool columns = lb.IsMultiColumn() && msg == WM_HSCROLL;
    // A single-column list scrolls sideways by pixels; a multi-column one moves Top by whole
    // columns further down.
    if (msg == WM_HSCROLL && !columns) {
        const int width = Client(lb).Width();
        int pos = lb.HorizontalPos;
        switch (code) {
        case SB_LINELEFT: pos -= 8; break;
        case SB_LINERIGHT: pos += 8; break;
        case SB_PAGELEFT: pos -= width; break;
        case SB_PAGERIGHT: pos += width; break;
        case SB_LEFT: pos = 0; break;
        case SB_RIGHT: pos = lb.HorizontalExtent; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: pos = HIWORD(wParam); break;
        default: return;
        }
        // With an extent of 300 and a client 200 wide the furthest position is 100, which is also
        // where SB_RIGHT ends up.
        pos = std::clamp(pos, 0, std::max(0, lb.HorizontalExtent - width));
        if (pos != lb.HorizontalPos) {
            lb.HorizontalPos = pos;
            UpdateScrollBars(lb);
            Invalidate(lb);
        }
        return;
    }
    const int step = columns ? RowsPerPage(lb) : 1;
    const int page = columns ? FullyVisible(lb) : std::max(1, FullyVisible(lb) - 1);
    switch (code) {
    case SB_LINEUP: SetTop(lb, lb.Top - step); break;
    case SB_LINEDOWN: SetTop(lb, lb.Top + step); break;
    case SB_PAGEUP: SetTop(lb, lb.Top - page); break;
    case SB_PAGEDOWN: SetTop(lb, lb.Top + page); break;
    case SB_TOP: SetTop(lb, 0); break;
    // Count() is past the end on purpose: SetTop clamps it to the last full page.
    case SB_BOTTOM: SetTop(lb, lb.Count()); break;
    case SB_THUMBTRACK:
    // The thumb counts columns in a multi-column list, as SetScrollBars set it: position 3 with 5
    // rows gives Top 15.
    case SB_THUMBPOSITION: SetTop(lb, int(HIWORD(wParam)) * step); break;
    default: break;
    }
}

LRESULT Selection(ListBox& lb, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case LB_SETCURSEL: {
        if (lb.IsMulti())
            return LB_ERR;
        const int index = int(wParam);
        // Any invalid index, -1 included, clears the selection and answers LB_ERR, so a caller
        // clearing it on purpose gets that answer too.
        if (!lb.Valid(index)) {
            SetCurrent(lb, -1);
            Invalidate(lb);
            return LB_ERR;
        }
        SetCurrent(lb, index);
        lb.Caret = index;
        EnsureVisible(lb, index);
        Invalidate(lb);
        return index;
    }
    case LB_GETCURSEL:
        // In a multi-selection list this is the caret item, whether or not it is selected.
        if (lb.IsMulti())
            return lb.Count() > 0 ? lb.Caret : LB_ERR;
        return lb.Current >= 0 ? lb.Current : LB_ERR;
    case LB_SETSEL: {
        if (!lb.IsMulti())
            return LB_ERR;
        // Here the index is in lParam and the wanted state in wParam; -1 applies the state to all
        // items and leaves the caret alone.
        const int index = int(lParam);
        if (index == -1) {
            for (Item& item : lb.Items)
                item.Selected = wParam != 0;
        } else if (lb.Valid(index)) {
            lb.Items[size_t(index)].Selected = wParam != 0;
            if (wParam != 0) {
                lb.Caret = index;
                lb.Anchor = index;
            }
        } else {
            return LB_ERR;
        }
        Invalidate(lb);
        return LB_OKAY;
    }
    case LB_GETSEL:
        if (!lb.Valid(int(wParam)))
            return LB_ERR;
        return IsSelected(lb, int(wParam)) ? 1 : 0;
    case LB_GETSELCOUNT: {
        if (!lb.IsMulti())
            return LB_ERR;
        return std::count_if(lb.Items.begin(), lb.Items.end(), [](const Item& i) { return i.Selected; });
    }
    case LB_GETSELITEMS: {
        if (!lb.IsMulti())
            return LB_ERR;
        int* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // wParam is the room in the caller's buffer. With a null buffer the items are only
        // counted, up to that number.
        for (int i = 0; i < lb.Count() && n < int(wParam); ++i)
            if (lb.Items[size_t(i)].Selected) {
                if (out != nullptr)
                    out[n] = i;
                ++n;
            }
        return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (!lb.IsMulti() || lb.Count() == 0)
            return LB_ERR;
        // The plain message packs both ends into 16-bit halves and takes the state from wParam.
        // The extended one uses full integers and lets their order decide: 3 to 7 selects, 7 to 3
        // deselects the same rows.
        int first = msg == LB_SELITEMRANGE ? LOWORD(lParam) : int(wParam);
        int last = msg == LB_SELITEMRANGE ? HIWORD(lParam) : int(lParam);
        bool select = msg == LB_SELITEMRANGE ? wParam != 0 : first <= last;
        if (first > last)
            std::swap(first, last);
        // A range wholly outside the list comes out with first above last, and the loop does
        // nothing.
        first = std::max(first, 0);
        last = std::min(last, lb.Count() - 1);
        for (int i = first; i <= last; ++i)
            lb.Items[size_t(i)].Selected = select;
        Invalidate(lb);
        return LB_OKAY;
    }
    case LB_SETANCHORINDEX:
        if (!lb.Valid(int(wParam)))
            return LB_ERR;
        lb.Anchor = int(wParam);
        return LB_OKAY;
    case LB_GETANCHORINDEX:
        return lb.Anchor;
    case LB_SETCARETINDEX:
        if (!lb.Valid(int(wParam)))
            return LB_ERR;
        lb.Caret = int(wParam);
        // In a single-selection list the caret and the selection move together.
        if (!lb.IsMulti())
            SetCurrent(lb, lb.Caret);
        if (LOWORD(lParam) == 0)
            EnsureVisible(lb, lb.Caret);
        Invalidate(lb);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return lb.Count() == 0 ? 0 : lb.Caret;
    default:
        return LB_ERR;
    }
}

// LB_DIR: the file and folder names of a path pattern, each added as LB_ADDSTRING adds it (in its
// sorted place in a sorted list). Answers the index of the last name added, LB_ERR when the folder
// cannot be read or nothing qualifies, LB_ERRSPACE when the folder has too many entries.
LRESULT AddDirectoryListing(HWND wnd, UINT flags, LPARAM pattern)
{
    std::vector<AnsiString> names;
    const AnsiString pathPattern = pattern != 0 ? AnsiString(reinterpret_cast<const char*>(pattern)) : AnsiString();
    switch (ListDirectory(flags, pathPattern, names)) {
    case DirectoryListingResult::Ok:
        break;
    case DirectoryListingResult::NoFolder:
        return LB_ERR;
    case DirectoryListingResult::TooMany:
        return LB_ERRSPACE;
    }
    // Stays LB_ERR when the pattern matches no name.
    LRESULT last = LB_ERR;
    for (const AnsiString& name : names) {
        // Sent as a message, so each name takes the same route as one the program adds. Names
        // added before a failure stay in the list.
        last = SendMessage(wnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (last < 0)
            return last;
    }
    return last;
}

LRESULT ListProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, bool comboList)
{
    if (msg == WM_NCCREATE) {
        auto lb = std::make_unique<ListBox>();
        lb->Wnd = wnd;
        lb->IsComboList = comboList;
        lb->ItemHeight = FontLineHeight(nullptr);
        if (!comboList && (DWORD(GetWindowLong(wnd, GWL_STYLE)) & LBS_COMBOBOX))
            lb->Combo = GetParent(wnd);
        // A drop-down list learns its combo box at creation, before it measures its items.
        if (comboList && lParam != 0)
            lb->Combo = static_cast<HWND>(reinterpret_cast<const CREATESTRUCT*>(lParam)->lpCreateParams);
        // Stored before the default processing, so messages that follow during creation find the
        // record.
        Lists()[wnd] = std::move(lb);
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
    ListBox* found = Find(wnd);
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY have no record and get the
    // default handling.
    if (found == nullptr)
        return DefWindowProc(wnd, msg, wParam, lParam);
    ListBox& lb = *found;
    switch (msg) {
    case WM_NCDESTROY: {
        if (!lb.Items.empty() && lb.IsOwnerDraw() && !lb.HasStrings())
            for (int i = lb.Count() - 1; i >= 0; --i)
                SendDelete(lb, i);
        // lb refers to the erased record and must not be used from here on.
        Lists().erase(wnd);
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
    case WM_CREATE: {
        const DWORD style = lb.Style();
        lb.HasVScroll = (style & WS_VSCROLL) != 0;
        lb.HasHScroll = (style & WS_HSCROLL) != 0;
        {
            RECT window;
            GetWindowRect(wnd, &window);
            lb.RequestedHeight = window.Height();
        }
        if (style & LBS_NOREDRAW)
            lb.Redraw = false;
        if (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) {
            MEASUREITEMSTRUCT mis;
            mis.CtlType = lb.Combo != nullptr ? ODT_COMBOBOX : ODT_LISTBOX;
            mis.CtlID = UINT(GetDlgCtrlID(lb.Combo != nullptr ? lb.Combo : wnd));
            mis.itemHeight = UINT(lb.ItemHeight);
            mis.itemWidth = UINT(Client(lb).Width());
            // A fixed owner-drawn list asks once for the height of all rows. A variable one asks
            // for each item in MeasureItem.
            if (!(style & LBS_OWNERDRAWVARIABLE) && lb.Owner() != nullptr) {
                SendMessage(lb.Owner(), WM_MEASUREITEM, WPARAM(mis.CtlID), reinterpret_cast<LPARAM>(&mis));
                lb.ItemHeight = std::clamp(int(mis.itemHeight), 1, 255);
            }
        }
        // Needs the final row height from above, and must precede the bars, whose page depends on
        // the snapped window height.
        SnapToWholeRows(lb);
        UpdateScrollBars(lb);
        return 0;
    }
    case WM_SIZE:
        if (!lb.Sizing) {
            RECT window;
            GetWindowRect(wnd, &window);
            // The height the list gave itself is not a new request. Any other height is remembered
            // as what the owner wants.
            if (window.Height() != lb.SnappedHeight)
                lb.RequestedHeight = window.Height();
        }
        SnapToWholeRows(lb);
        lb.Top = std::clamp(lb.Top, 0, MaxTop(lb));
        UpdateScrollBars(lb);
        Invalidate(lb);
        return 0;
    case WM_PAINT:
        Paint(lb);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        lb.Font = reinterpret_cast<HFONT>(wParam);
        // The rows of an owner-drawn list keep the height the owner gave, whatever the font.
        if (!lb.IsOwnerDraw()) {
            lb.ItemHeight = FontLineHeight(lb.Font);
            SnapToWholeRows(lb);
        }
        if (LOWORD(lParam))
            Invalidate(lb);
        UpdateScrollBars(lb);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(lb.Font);
    case WM_SETREDRAW:
        lb.Redraw = wParam != 0;
        if (lb.Redraw) {
            // Carries out the work put off while redraw was off: the bars first, since they change
            // the client area, then a full repaint.
            UpdateScrollBars(lb);
            InvalidateRect(wnd, nullptr, TRUE);
        }
        return 0;
    case WM_SETFOCUS:
        lb.Focused = true;
        Invalidate(lb);
        Notify(lb, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        lb.Focused = false;
        Invalidate(lb);
        Notify(lb, LBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        // Keeps a dialog from using arrow keys and characters for its own navigation while the
        // list has the focus.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        OnKeyDown(lb, wParam);
        return 0;
    case WM_CHAR:
        OnChar(lb, char(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(lb, wParam, lParam, false);
        return 0;
    case WM_LBUTTONDBLCLK:
        // To a combo box's list a quick second click is just another press.
        if (lb.IsComboList) {
            OnButtonDown(lb, wParam, lParam, false);
            return 0;
        }
        OnButtonDown(lb, wParam, lParam, true);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(lb, lParam);
        return 0;
    case WM_LBUTTONUP:
        OnButtonUp(lb, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken away in the middle of a drag ends it like a release, and the owner still
        // learns of the change.
        if (lb.Tracking && !lb.Dropped) {
            lb.Tracking = false;
            if (lb.ChangedWhileTracking)
                Notify(lb, LBN_SELCHANGE);
            lb.ChangedWhileTracking = false;
        }
        return 0;
    case WM_MOUSEWHEEL: {
        // The wheel delta is signed, 120 for each notch. One notch up moves Top back by 3 rows, or
        // by one column in a multi-column list.
        const int notches = static_cast<short>(HIWORD(wParam)) / 120;
        SetTop(lb, lb.Top - notches * (lb.IsMultiColumn() ? RowsPerPage(lb) : 3));
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(lb, msg, wParam);
        return 0;
    case WM_ENABLE:
        InvalidateRect(wnd, nullptr, TRUE);
        return 0;
    case WM_MOUSEACTIVATE:
        // The drop-down list never takes activation (or the focus) from the combo box's window.
        if (lb.IsComboList)
            return MA_NOACTIVATE;
        return DefWindowProc(wnd, msg, wParam, lParam);

    case LB_ADDSTRING:
        return Insert(lb, -1, lParam, (lb.Style() & LBS_SORT) != 0);
    case LB_ADDSTRINGS: {
        const auto* rows = reinterpret_cast<const LBADDSTRINGSROW*>(lParam);
        LRESULT last = LB_ERR;
        for (WPARAM i = 0; rows != nullptr && i < wParam; ++i) {
            last = Insert(lb, -1, reinterpret_cast<LPARAM>(rows[i].Text), (lb.Style() & LBS_SORT) != 0);
            // In a sorted list the row may land anywhere, so the data is attached by the index
            // Insert answered.
            if (lb.Valid(int(last)))
                lb.Items[size_t(last)].Data = rows[i].Data;
        }
        return last;
    }
    case LB_INSERTSTRING:
        // An explicit position is honoured even in a list with LBS_SORT, which can leave the rows
        // out of order.
        return Insert(lb, int(wParam), lParam, false);
    case LB_DELETESTRING:
        return Delete(lb, int(wParam));
    case LB_RESETCONTENT:
        Reset(lb);
        return LB_OKAY;
    case LB_GETCOUNT:
        return lb.Count();
    case LB_GETTEXT: {
        const int index = int(wParam);
        if (!lb.Valid(index))
            return LB_ERR;
        if (!lb.HasStrings()) {
            // Without strings the item's value itself is copied, so the buffer needs room for one
            // LPARAM.
            if (lParam != 0)
                std::memcpy(reinterpret_cast<void*>(lParam), &lb.Items[size_t(index)].Data, sizeof(LPARAM));
            return sizeof(LPARAM);
        }
        const AnsiString& text = lb.Items[size_t(index)].Text;
        // Copies the closing zero too: the buffer must hold one byte more than LB_GETTEXTLEN
        // answers.
        if (lParam != 0)
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
        return LRESULT(text.size());
    }
    case LB_GETTEXTLEN: {
        const int index = int(wParam);
        if (!lb.Valid(index))
            return LB_ERR;
        return lb.HasStrings() ? LRESULT(lb.Items[size_t(index)].Text.size()) : LRESULT(sizeof(LPARAM));
    }
    case LB_GETITEMDATA:
        if (!lb.Valid(int(wParam)))
            return LB_ERR;
        return lb.Items[size_t(wParam)].Data;
    case LB_SETITEMDATA:
        if (!lb.Valid(int(wParam)))
            return LB_ERR;
        lb.Items[size_t(wParam)].Data = lParam;
        return LB_OKAY;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return FindString(lb, int(wParam), reinterpret_cast<const char*>(lParam), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        const int index = FindString(lb, int(wParam), reinterpret_cast<const char*>(lParam), false);
        if (index < 0)
            return LB_ERR;
        // A multi-selection list only brings the caret to the match and leaves the selected items
        // as they are.
        if (lb.IsMulti()) {
            lb.Caret = index;
            EnsureVisible(lb, index);
            Invalidate(lb);
        } else {
            Selection(lb, LB_SETCURSEL, WPARAM(index), 0);
        }
        return index;
    }
    case LB_GETTOPINDEX:
        return lb.Top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted in an empty list, although it names no item.
        if (!lb.Valid(int(wParam)) && !(wParam == 0 && lb.Count() == 0))
            return LB_ERR;
        SetTop(lb, int(wParam));
        return LB_OKAY;
    case LB_GETITEMRECT: {
        const int index = int(wParam);
        if (!lb.Valid(index) && !(index == 0 && lb.Count() == 0))
            return LB_ERR;
        if (lParam != 0)
            *reinterpret_cast<RECT*>(lParam) = ItemRect(lb, index);
        return 1;
    }
    case LB_ITEMFROMPOINT: {
        const TPoint point = PointOf(lParam);
        const TRect client = Client(lb);
        int index = ItemAt(lb, point);
        const bool outside = index < 0 || !PtInRect(client, point);
        // Off the rows, the last fully visible item is answered, or 0 in an empty list; the high
        // word 1 tells the caller that the point was outside.
        if (index < 0)
            index = lb.Count() == 0 ? 0 : std::min(lb.Count() - 1, lb.Top + FullyVisible(lb) - 1);
        return MAKELRESULT(WORD(index), WORD(outside ? 1 : 0));
    }
    case LB_GETITEMHEIGHT:
        if (lb.IsVariable() && lb.Valid(int(wParam)))
            return HeightOf(lb, int(wParam));
        return lb.ItemHeight;
    case LB_SETITEMHEIGHT: {
        const int height = LOWORD(lParam);
        if (height <= 0 || height > 255)
            return LB_ERR;
        if (lb.IsVariable()) {
            if (!lb.Valid(int(wParam)))
                return LB_ERR;
            lb.Items[size_t(wParam)].Height = height;
        } else {
            // One height for all rows, so the window is fitted to whole rows again. Variable lists
            // set a single item and are not snapped.
            lb.ItemHeight = height;
            SnapToWholeRows(lb);
        }
        UpdateScrollBars(lb);
        Invalidate(lb);
        return LB_OKAY;
    }
    case LB_GETHORIZONTALEXTENT:
        return lb.HorizontalExtent;
    case LB_SETHORIZONTALEXTENT:
        lb.HorizontalExtent = std::max(0, int(wParam));
        // A smaller extent may leave the list scrolled too far to the right.
        lb.HorizontalPos = std::clamp(lb.HorizontalPos, 0, std::max(0, lb.HorizontalExtent - Client(lb).Width()));
        UpdateScrollBars(lb);
        Invalidate(lb);
        return 0;
    case LB_SETCOLUMNWIDTH:
        lb.ColumnWidth = std::max(1, int(wParam));
        UpdateScrollBars(lb);
        Invalidate(lb);
        return 0;
    case LB_SETTABSTOPS: {
        // Kept in dialog units (a quarter of an average character) and turned into pixels
        // with the font in use when drawing. No stops means one every 32 units.
        lb.TabStops.clear();
        const int count = int(wParam);
        const int* stops = reinterpret_cast<const int*>(lParam);
        if (count < 0 || (count > 0 && stops == nullptr))
            return FALSE;
        for (int i = 0; i < std::min(count, 256); ++i)
            lb.TabStops.push_back(std::max(0, stops[i]));
        if (lb.TabStops.empty())
            lb.TabStops.push_back(32);
        Invalidate(lb);
        return TRUE;
    }
    case LB_INITSTORAGE:
        // Only a hint for memory: the reservation is capped at 1u << 20 items, and the list may
        // still grow beyond it.
        if (int(wParam) > 0)
            lb.Items.reserve(std::min<size_t>(lb.Items.size() + size_t(wParam), 1u << 20));
        return lb.Count();
    case LB_SETLOCALE:
    case LB_GETLOCALE:
        return 0x0419;
    case LB_DIR:
        return AddDirectoryListing(wnd, UINT(wParam), lParam);
    case LB_SETCOUNT:
    case LB_ADDFILE:
        return LB_ERR;
    default:
        // Catches the selection messages not handled by a case above; those in the range that
        // Selection does not know answer LB_ERR.
        if (msg >= LB_SELITEMRANGEEX && msg <= LB_MSGMAX) {
            return Selection(lb, msg, wParam, lParam);
        }
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
}

}  // namespace

LRESULT ListBoxWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ListProc(wnd, msg, wParam, lParam, false);
}

LRESULT ComboListWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ListProc(wnd, msg, wParam, lParam, true);
}

void SetComboListOwner(HWND list, HWND combo)
{
    // A handle that is not a list is ignored.
    if (ListBox* lb = Find(list))
        lb->Combo = combo;
}

void SetComboListDropped(HWND list, bool dropped)
{
    ListBox* lb = Find(list);
    if (lb == nullptr)
        return;
    lb->Dropped = dropped;
    // Starts each opening and closing afresh, so a press or pointer visit from before cannot
    // choose an item.
    lb->Tracking = false;
    lb->EnteredWhileDropped = false;
    if (dropped) {
        EnsureVisible(*lb, lb->Current >= 0 ? lb->Current : 0);
        // Capture brings presses outside the list to OnButtonDown, which closes it.
        SetCapture(list);
    } else if (GetCapture() == list) {
        ReleaseCapture();
    }
}
