/*
 * Runs a combo box as a window that paints the field and button and steers two further windows: a
 * list, which holds the items and the current selection, and an edit part unless the style is
 * CBS_DROPDOWNLIST. Each combo box has a Combo record in a map keyed by window handle, added at
 * WM_NCCREATE and erased at WM_NCDESTROY. Requests go down to the list through ToList, and the
 * parts report back by WM_COMMAND, which is turned into CBN_ codes for the parent. Keys meet in
 * HandleKey, whether the window or the subclassed edit part received them. DropDown records the
 * selection that CloseUp later keeps or restores.
 */
#include "platform/user/combo_box_control.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text_out.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/control_parent.h"
#include "platform/user/edit_control.h"
#include "platform/user/list_box_control.h"
#include "platform/user/monitors.h"
#include "platform/user/owner_draw.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <map>

namespace {

// The state of one combo box. The selection is not stored here: CurrentIndex asks the list for it,
// and the two indices below are only remembered for comparison.
struct Combo
{
    HWND Wnd = nullptr;
    HWND Edit = nullptr;
    HWND List = nullptr;
    // The edit part's window procedure from before Create subclassed it; EditSubclassProc hands on
    // to it whatever it does not use up itself.
    WNDPROC EditProc = nullptr;
    HFONT Font = nullptr;
    int FieldHeight = 0;   // the height of the selection field (the window, unless CBS_SIMPLE)
    int FieldItemHeight = 0;
    int RequestedHeight = 0;  // the height asked for: the field and the dropped list together
    bool SettingText = false; // the combo box itself is writing the edit part
    // The least width of the dropped list; 0 leaves it as wide as the combo box.
    int DroppedWidth = 0;
    bool Dropped = false;
    // True while the focus is in the combo box or one of its parts, so moving between them does
    // not count as a change.
    bool HasFocus = false;
    bool ExtendedUI = false;
    // The list's index when it was dropped, -1 for none; cancelling returns to it.
    int SelectionAtDrop = -1;
    // The index the parent is taken to know, either because CBN_SELCHANGE reported it or because
    // the program set it. CloseUp compares against it to avoid reporting the same choice twice.
    int LastNotified = -1;
    // Set while SetFieldHeight resizes the window, so that WM_WINDOWPOSCHANGING does not take the
    // field's height for a newly requested total height.
    bool Sizing = false;

    DWORD Style() const { return DWORD(GetWindowLong(Wnd, GWL_STYLE)); }
    // The low two bits are a number and not flags: CBS_DROPDOWNLIST (3) contains the bits of both
    // others, so the kinds must be compared for equality. A value of 0 matches neither test below
    // and is handled like CBS_DROPDOWN.
    DWORD Kind() const { return Style() & 0x3; }
    bool IsSimple() const { return Kind() == CBS_SIMPLE; }
    bool IsDropDownList() const { return Kind() == CBS_DROPDOWNLIST; }
    bool IsOwnerDraw() const { return (Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
    // An owner-drawn list without CBS_HASSTRINGS holds bare item data, so there is no text to
    // fetch.
    bool HasStrings() const { return !IsOwnerDraw() || (Style() & CBS_HASSTRINGS) != 0; }
};

// A std::map keeps its elements in place while others are added or removed, so a Combo reference
// stays good when another combo box is created or destroyed. It ends with the erase of its own
// entry.
std::map<HWND, Combo>& Combos()
{
    static std::map<HWND, Combo> combos;
    return combos;
}

// Answers null before WM_NCCREATE and after WM_NCDESTROY, when the window has no record.
Combo* Find(HWND wnd)
{
    auto it = Combos().find(wnd);
    return it == Combos().end() ? nullptr : &it->second;
}

// Without a list the answer is CB_ERR (-1), which callers read like the list's own failure;
// CurrentIndex then yields "nothing selected".
LRESULT ToList(Combo& c, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return c.List != nullptr ? SendMessage(c.List, msg, wParam, lParam) : CB_ERR;
}

int CurrentIndex(Combo& c)
{
    return int(ToList(c, LB_GETCURSEL, 0, 0));
}

// Yields an empty string for a bad index and for items without strings, where LB_GETTEXT would
// deliver the item data instead of characters.
AnsiString ItemText(Combo& c, int index)
{
    const LRESULT length = ToList(c, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length < 0 || !c.HasStrings())
        return AnsiString();
    // One byte more than the length, as LB_GETTEXT also writes the terminating null; the resize
    // afterwards cuts it off again.
    AnsiString text(size_t(length) + 1, '\0');
    ToList(c, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(length));
    return text;
}

// What is left of the requested height for the list: 200 requested with a field of 24 leaves 176.
// A request smaller than the field gives 0, and DroppedRect then still makes room for one row.
int DropHeight(const Combo& c)
{
    return std::max(0, c.RequestedHeight - c.FieldHeight);
}

int ButtonWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

TRect ClientOf(HWND wnd)
{
    TRect r;
    GetClientRect(wnd, &r);
    return r;
}

// The button lies inside the 2-pixel edge and ends where FieldInterior begins: with a client width
// of 200, a button 17 wide and a field 24 high it spans 181 to 198 across and 2 to 22 down, and
// the interior spans 2 to 181.
TRect ButtonRect(Combo& c)
{
    const TRect client = ClientOf(c.Wnd);
    if (c.IsSimple())
        return TRect();
    return Rect(client.Right - 2 - ButtonWidth(), 2, client.Right - 2, c.FieldHeight - 2);
}

TRect FieldInterior(Combo& c)
{
    const TRect client = ClientOf(c.Wnd);
    return Rect(2, 2, c.IsSimple() ? client.Right - 2 : client.Right - 2 - ButtonWidth(), c.FieldHeight - 2);
}

// The field shows the chosen item: the edit's text, or (drop-down list) a repaint.
void ShowSelection(Combo& c)
{
    const int index = CurrentIndex(c);
    if (c.Edit != nullptr) {
        // With nothing selected the edit part is emptied.
        const AnsiString text = index >= 0 ? ItemText(c, index) : AnsiString();
        // A chosen item is no typing: the edit part's change reports stay with the combo box.
        c.SettingText = true;
        SetWindowText(c.Edit, text.c_str());
        c.SettingText = false;
        // The whole text is selected only while the combo box has the focus, so that typing
        // replaces the chosen item.
        if (c.HasFocus)
            SendMessage(c.Edit, EM_SETSEL, 0, -1);
    }
    InvalidateRect(c.Wnd, nullptr, TRUE);
}

void NotifySelChange(Combo& c)
{
    // Recorded before the parent is told, because its handler may send messages back, such as
    // CB_SETCURSEL, which sets LastNotified itself.
    c.LastNotified = CurrentIndex(c);
    NotifyParent(c.Wnd, CBN_SELCHANGE);
}

// Places the child windows within the current client area. A dropped list is a popup in screen
// coordinates and is placed by DropDown instead.
void Layout(Combo& c)
{
    const TRect client = ClientOf(c.Wnd);
    if (c.Edit != nullptr) {
        const TRect field = FieldInterior(c);
        MoveWindow(c.Edit, field.Left + 1, field.Top + 1, std::max(0, field.Width() - 2),
                   std::max(0, field.Height() - 2), TRUE);
    }
    if (c.IsSimple() && c.List != nullptr)
        MoveWindow(c.List, 0, c.FieldHeight, client.Width(), std::max(0, client.Height() - c.FieldHeight), TRUE);
}

// The 8 extra pixels hold the edge and the margins: an item height of 16 gives a field of 24, an
// interior of 20 and an edit part of 18. A CBS_SIMPLE window keeps its size, since its list fills
// the rest; the other kinds shrink or grow to the field.
void SetFieldHeight(Combo& c, int itemHeight)
{
    c.FieldItemHeight = itemHeight;
    c.FieldHeight = itemHeight + 8;
    if (!c.IsSimple()) {
        RECT window;
        GetWindowRect(c.Wnd, &window);
        c.Sizing = true;
        SetWindowPos(c.Wnd, nullptr, 0, 0, window.Width(), c.FieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        c.Sizing = false;
    }
    Layout(c);
    InvalidateRect(c.Wnd, nullptr, TRUE);
}

// Works out the list's place in screen coordinates. The height is that of all rows plus 2 for the
// border, but at most DropHeight: with 176 available, 5 rows of 16 give 82, while 20 rows would
// need 322 and are cut to 176.
TRect DroppedRect(Combo& c)
{
    RECT window;
    GetWindowRect(c.Wnd, &window);
    // An empty list is measured as if it had one row, so it still drops down visibly.
    const int count = std::max(1, int(ToList(c, LB_GETCOUNT, 0, 0)));
    int rows = 0;
    // Rows are added one by one because CBS_OWNERDRAWVARIABLE items can differ in height.
    for (int i = 0; i < count; ++i)
        rows += std::max(1, int(ToList(c, LB_GETITEMHEIGHT, WPARAM(i), 0)));
    // At least one row shows even when the requested height leaves nothing for the list.
    const int minimum = int(ToList(c, LB_GETITEMHEIGHT, 0, 0)) + 2;
    const int height = std::max(minimum, std::min(DropHeight(c), rows + 2));
    const int width = std::max(window.Width(), c.DroppedWidth);
    TRect r = Bounds(window.Left, window.Bottom, width, height);
    // The list opens upwards when it would leave the screen at the bottom.
    const TRect screen = MonitorScreenRect();
    // It goes above only if it fits there completely; otherwise it stays below the field.
    if (r.Bottom > screen.Bottom && window.Top - height >= screen.Top)
        r = Bounds(window.Left, window.Top - height, width, height);
    return r;
}

// Opens the popup list; a CBS_SIMPLE combo box has nothing to open, and a second call while open
// does nothing.
void DropDown(Combo& c)
{
    if (c.Dropped || c.IsSimple() || c.List == nullptr)
        return;
    // Sent before the list is searched and measured, so items the parent adds in its handler
    // already count for the selection and the height.
    NotifyParent(c.Wnd, CBN_DROPDOWN);
    if (!IsWindow(c.Wnd))
        return;
    if (c.Edit != nullptr) {
        const AnsiString text = GetWindowTextString(c.Edit);
        // The list's selection is brought in line with the typed text: first an item equal to it,
        // then one starting with it. If neither exists, index -1 clears the selection. Empty text
        // is not tried as a beginning, since it would fit any string.
        int index = int(ToList(c, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())));
        if (index < 0 && !text.empty())
            index = int(ToList(c, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())));
        ToList(c, LB_SETCURSEL, WPARAM(index), 0);
    }
    // Taken after the search above, so cancelling returns to the matched item, and the match
    // itself is not reported as a change.
    c.SelectionAtDrop = CurrentIndex(c);
    c.LastNotified = c.SelectionAtDrop;
    const TRect r = DroppedRect(c);
    // SWP_NOACTIVATE leaves the active window and the focus where they are, so keys keep arriving
    // at the combo box or its edit part.
    SetWindowPos(c.List, HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    c.Dropped = true;
    SetComboListDropped(c.List, true);
    InvalidateRect(c.Wnd, nullptr, TRUE);
}

// Hides the list and either keeps the highlighted item (chosen) or goes back to the one at the
// time of dropping.
void CloseUp(Combo& c, bool chosen)
{
    if (!c.Dropped)
        return;
    // Cleared before anything is sent, so a further CloseUp caused by hiding the list or by the
    // parent's handlers returns at once.
    c.Dropped = false;
    SetComboListDropped(c.List, false);
    ShowWindow(c.List, SW_HIDE);
    if (chosen) {
        NotifyParent(c.Wnd, CBN_SELENDOK);
        ShowSelection(c);
        NotifyParent(c.Wnd, CBN_CLOSEUP);
        // Moves by key or click were reported as they happened. What remains is a highlight that
        // moved silently: if typing took it from 2 to 5, LastNotified is still 2 and the change is
        // reported now.
        if (CurrentIndex(c) != c.LastNotified)
            NotifySelChange(c);
    } else {
        NotifyParent(c.Wnd, CBN_SELENDCANCEL);
        // Dropped at 2 and moved by arrow keys to 4, the list goes back to 2, and the field and
        // the parent follow. If only typing moved the highlight, LastNotified still equals
        // SelectionAtDrop and the typed text stays.
        if (CurrentIndex(c) != c.SelectionAtDrop)
            ToList(c, LB_SETCURSEL, WPARAM(c.SelectionAtDrop), 0);
        // The parent heard of the highlight moving; it hears of the way back too.
        if (c.LastNotified != c.SelectionAtDrop) {
            ShowSelection(c);
            NotifySelChange(c);
        }
        NotifyParent(c.Wnd, CBN_CLOSEUP);
    }
    InvalidateRect(c.Wnd, nullptr, TRUE);
}

// The null test matters because Edit is null in a drop-down list: without it, focus going to no
// window at all would pass for focus going to a part.
bool IsPart(Combo& c, HWND wnd)
{
    return wnd != nullptr && (wnd == c.Wnd || wnd == c.Edit || wnd == c.List);
}

// Makes the combo box and its parts look like one window to the parent: CBN_SETFOCUS comes on the
// first entry and CBN_KILLFOCUS only when the focus goes to a window outside.
void FocusChanged(Combo& c, bool gained, HWND other)
{
    if (gained) {
        if (!c.HasFocus) {
            c.HasFocus = true;
            InvalidateRect(c.Wnd, nullptr, TRUE);
            NotifyParent(c.Wnd, CBN_SETFOCUS);
        }
        return;
    }
    if (IsPart(c, other) || !c.HasFocus)
        return;
    // Leaving an open list cancels it, and this comes first so that the parent gets CBN_CLOSEUP
    // before CBN_KILLFOCUS.
    CloseUp(c, false);
    c.HasFocus = false;
    InvalidateRect(c.Wnd, nullptr, TRUE);
    NotifyParent(c.Wnd, CBN_KILLFOCUS);
}

// Moves the selection by keys while the list is closed: the field follows at once.
void StepSelection(Combo& c, WPARAM key)
{
    const int count = int(ToList(c, LB_GETCOUNT, 0, 0));
    if (count == 0)
        return;
    const int current = CurrentIndex(c);
    // A page is one row less than fits into the dropped list, so one row carries over: 176 / 16 -
    // 1 = 10. It is at least 1, or the page keys would not move at all.
    const int page = std::max(1, DropHeight(c) / std::max(1, int(ToList(c, LB_GETITEMHEIGHT, 0, 0))) - 1);
    int next = current;
    switch (key) {
    // With nothing selected (-1), both Up and Down arrive at the first item.
    case VK_UP: case VK_LEFT: next = current < 0 ? 0 : current - 1; break;
    case VK_DOWN: case VK_RIGHT: next = current + 1; break;
    case VK_PRIOR: next = current - page; break;
    case VK_NEXT: next = current + page; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    default: return;
    }
    // At either end the clamped index equals the current one, and the step ends without telling
    // the parent: Up at item 0 gives -1, clamped to 0.
    next = std::clamp(next, 0, count - 1);
    if (next == current)
        return;
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the field and the parent have to be updated here.
    ToList(c, LB_SETCURSEL, WPARAM(next), 0);
    ShowSelection(c);
    NotifySelChange(c);
}

// Keys common to the combo box and its edit part; true when used.
bool HandleKey(Combo& c, UINT msg, WPARAM key, bool fromEdit)
{
    // Windows sends WM_SYSKEYDOWN for keys pressed with Alt. Alt+F4 must not be taken below, as it
    // closes the window.
    const bool alt = msg == WM_SYSKEYDOWN;
    if (key == VK_F4 && !alt) {
        c.Dropped ? CloseUp(c, true) : DropDown(c);
        return true;
    }
    if (alt && (key == VK_UP || key == VK_DOWN)) {
        c.Dropped ? CloseUp(c, true) : DropDown(c);
        return true;
    }
    // Other Alt combinations are left to the default handling, which serves menus.
    if (alt)
        return false;
    if (c.Dropped) {
        if (key == VK_RETURN) {
            CloseUp(c, true);
            return true;
        }
        if (key == VK_ESCAPE) {
            CloseUp(c, false);
            return true;
        }
        // The list moves its own highlight and reports LBN_SELCHANGE, which reaches OnListCommand.
        // Home and End pressed in the edit part are left to it for moving the caret.
        if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
            (!fromEdit && (key == VK_HOME || key == VK_END))) {
            SendMessage(c.List, WM_KEYDOWN, key, 0);
            return true;
        }
        return false;
    }
    // With the extended interface Down opens the closed list instead of stepping to the next item.
    if (c.ExtendedUI && key == VK_DOWN && !c.IsSimple()) {
        DropDown(c);
        return true;
    }
    if (key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
        (!fromEdit && (key == VK_HOME || key == VK_END || key == VK_LEFT || key == VK_RIGHT))) {
        // A CBS_SIMPLE list is always visible and handles the key itself, reporting back by
        // LBN_SELCHANGE; for a closed popup list the combo box steps the selection.
        if (c.IsSimple())
            SendMessage(c.List, WM_KEYDOWN, key, 0);
        else
            StepSelection(c, key);
        return true;
    }
    return false;
}

// Sees the edit part's messages first, so that keys for the list and focus changes reach the combo
// box. The combo box is found through the edit's parent; without a record the message goes to
// DefWindowProc.
LRESULT EditSubclassProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Combo* c = Find(GetParent(edit));
    WNDPROC old = c != nullptr ? c->EditProc : nullptr;
    if (c == nullptr || old == nullptr)
        return DefWindowProc(edit, msg, wParam, lParam);
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (HandleKey(*c, msg, wParam, true))
            return 0;
        break;
    case WM_CHAR:
        if (c->Dropped && (wParam == '\r' || wParam == 27))
            return 0;
        break;
    case WM_GETDLGCODE: {
        // While the list is open, DLGC_WANTALLKEYS makes a dialog pass on Enter and Escape, which
        // close the list, instead of pressing its default or cancel button. Once closed, the
        // dialog has them again.
        LRESULT code = CallWindowProc(old, edit, msg, wParam, lParam);
        if (c->Dropped)
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS: {
        // The edit part handles the focus change first. That can run other code which destroys the
        // combo box, so the record is looked up again instead of using c.
        const LRESULT result = CallWindowProc(old, edit, msg, wParam, lParam);
        if (Combo* again = Find(GetParent(edit)))
            FocusChanged(*again, true, reinterpret_cast<HWND>(wParam));
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CallWindowProc(old, edit, msg, wParam, lParam);
        if (Combo* again = Find(GetParent(edit)))
            FocusChanged(*again, false, reinterpret_cast<HWND>(wParam));
        return result;
    }
    default:
        break;
    }
    return CallWindowProc(old, edit, msg, wParam, lParam);
}

// The flags are translated singly because the two sets of bits differ: CBS_SORT is 0x0100,
// LBS_SORT 0x0002. LBS_NOTIFY is needed for the list to report LBN_SELCHANGE at all.
DWORD ListStyleOf(DWORD comboStyle)
{
    DWORD style = LBS_NOTIFY | WS_VSCROLL;
    if (comboStyle & CBS_OWNERDRAWFIXED)
        style |= LBS_OWNERDRAWFIXED;
    if (comboStyle & CBS_OWNERDRAWVARIABLE)
        style |= LBS_OWNERDRAWVARIABLE;
    if (comboStyle & CBS_SORT)
        style |= LBS_SORT;
    if (comboStyle & CBS_HASSTRINGS)
        style |= LBS_HASSTRINGS;
    if (comboStyle & CBS_DISABLENOSCROLL)
        style |= LBS_DISABLENOSCROLL;
    // Keeps the list at exactly the height computed for it; otherwise it would shrink itself to
    // whole rows.
    style |= LBS_NOINTEGRALHEIGHT;
    return style;
}

// The field's height: owner-drawn combos ask their parent (item -1), others take the font's.
int MeasureField(Combo& c)
{
    int height = FontLineHeight(c.Font);
    if (c.IsOwnerDraw()) {
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_COMBOBOX;
        mis.CtlID = UINT(GetDlgCtrlID(c.Wnd));
        mis.itemID = UINT(-1);
        // The font's height goes in as the default, so a parent that does not answer leaves it in
        // place. An answer of 0 becomes 1, and 255 is the upper limit, as for CB_SETITEMHEIGHT.
        mis.itemHeight = UINT(height);
        if (HWND parent = GetParent(c.Wnd))
            SendMessage(parent, WM_MEASUREITEM, WPARAM(mis.CtlID), reinterpret_cast<LPARAM>(&mis));
        height = std::clamp(int(mis.itemHeight), 1, 255);
    }
    return height;
}

// Builds the parts during WM_CREATE. Returning -1 makes the creation of the whole combo box fail.
LRESULT Create(Combo& c, const CREATESTRUCT* cs)
{
    const DWORD style = c.Style();
    const int width = cs != nullptr ? cs->cx : 0;
    const int height = cs != nullptr ? cs->cy : 0;
    // The field's height must be known before the list is created, since DropHeight and the
    // position of a CBS_SIMPLE list depend on it.
    c.FieldItemHeight = MeasureField(c);
    c.FieldHeight = c.FieldItemHeight + 8;
    c.RequestedHeight = height;
    const HMENU listId = reinterpret_cast<HMENU>(std::intptr_t(kComboListId));
    if (c.IsSimple()) {
        c.List = CreateWindowEx(WS_EX_CLIENTEDGE, kListBoxClassName, "", WS_CHILD | WS_VISIBLE | LBS_COMBOBOX |
                                ListStyleOf(style), 0, c.FieldHeight, width, std::max(0, height - c.FieldHeight),
                                c.Wnd, listId, nullptr, nullptr);
    } else {
        // A popup can extend beyond the combo box's window, where a child would be clipped. It
        // stays hidden until DropDown shows it.
        c.List = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kComboListClassName, "",
                                WS_POPUP | WS_BORDER | ListStyleOf(style), 0, 0, width, std::max(1, DropHeight(c)),
                                c.Wnd, nullptr, nullptr, c.Wnd);
    }
    if (c.List == nullptr)
        return -1;
    if (!c.IsDropDownList()) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE;
        if (style & CBS_AUTOHSCROLL)
            editStyle |= ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE)
            editStyle |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE)
            editStyle |= ES_LOWERCASE;
        // The window's name becomes the initial text. The size of 1 by 1 is provisional:
        // SetFieldHeight below runs Layout, which places the edit part.
        c.Edit = CreateWindowEx(0, kEditClassName, cs != nullptr && cs->lpszName ? cs->lpszName : "", editStyle,
                                0, 0, 1, 1, c.Wnd, reinterpret_cast<HMENU>(std::intptr_t(kComboEditId)), nullptr,
                                nullptr);
        if (c.Edit == nullptr)
            return -1;
        c.EditProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(c.Edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&EditSubclassProc)));
    }
    // Comes last because Layout needs both parts in existence. It also reduces the window from the
    // height asked for to that of the field, while RequestedHeight keeps the full value.
    SetFieldHeight(c, c.FieldItemHeight);
    return 0;
}

// Draws the field from back to front: edge, interior, button and, for a drop-down list, the chosen
// item. In the other kinds the edit part shows the text itself.
void Paint(Combo& c)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(c.Wnd, &ps);
    if (dc == nullptr)
        return;
    HGDIOBJ oldFont = SelectObject(dc, ControlFontOr(c.Font));
    const TRect client = ClientOf(c.Wnd);
    const bool enabled = IsWindowEnabled(c.Wnd) != FALSE;
    TRect field = Rect(0, 0, client.Right, c.FieldHeight);
    HBRUSH brush = ControlBrush(c.Wnd, dc, WM_CTLCOLOREDIT, COLOR_WINDOW);
    if (c.IsSimple() && client.Bottom > c.FieldHeight) {
        TRect rest = Rect(0, c.FieldHeight, client.Right, client.Bottom);
        FillRect(dc, &rest, GetSysColorBrush(COLOR_BTNFACE));
    }
    TRect edge = field;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    TRect inner = FieldInterior(c);
    FillRect(dc, &inner, enabled ? brush : GetSysColorBrush(COLOR_BTNFACE));
    if (!c.IsSimple()) {
        TRect button = ButtonRect(c);
        DrawFrameControl(dc, &button, DFC_SCROLL,
                         DFCS_SCROLLCOMBOBOX | (c.Dropped ? DFCS_PUSHED | DFCS_FLAT : 0) |
                             (enabled ? 0 : DFCS_INACTIVE));
    }
    if (c.IsDropDownList()) {
        const int index = CurrentIndex(c);
        TRect item = inner;
        InflateRect(item, -1, -1);
        // While the list is open the highlight is shown there, so the field is drawn plain.
        const bool highlight = c.HasFocus && !c.Dropped && enabled;
        if (c.IsOwnerDraw()) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = ODT_COMBOBOX;
            dis.CtlID = UINT(GetDlgCtrlID(c.Wnd));
            // With nothing selected the parent is still asked to draw, with an itemID of UINT(-1)
            // and item data 0.
            dis.itemID = UINT(index);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = ODS_COMBOBOXEDIT | (highlight ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
            dis.hwndItem = c.Wnd;
            dis.hDC = dc;
            dis.rcItem = item;
            dis.itemData = index >= 0 ? ULONG_PTR(ToList(c, LB_GETITEMDATA, WPARAM(index), 0)) : 0;
            if (HWND parent = GetParent(c.Wnd))
                SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
        } else {
            const AnsiString text = index >= 0 ? ItemText(c, index) : AnsiString();
            if (highlight) {
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            } else if (!enabled) {
                SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
                SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            }
            // The text is centred by height: an item rectangle of 18 and a text height of 16 move
            // it down by 1. ETO_OPAQUE fills the whole rectangle with the background colour, so
            // the highlight covers more than the letters.
            ExtTextOut(dc, item.Left + 1, item.Top + (item.Height() - c.FieldItemHeight) / 2,
                       ETO_OPAQUE | ETO_CLIPPED, &item, text.c_str(), UINT(text.size()), nullptr);
            if (highlight)
                DrawFocusRect(dc, &item);
        }
    }
    // The old font goes back in before EndPaint releases the device context.
    SelectObject(dc, oldFont);
    EndPaint(c.Wnd, &ps);
}

// Owner-draw requests of the list go to the combo box's parent as the combo box's own.
LRESULT ForwardOwnerDraw(Combo& c, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The structure is changed in place, and only its window handle; other members go on as the
    // list filled them. WM_MEASUREITEM carries no handle and passes unchanged. The parent's answer
    // is returned because the list needs it, for example as the order from WM_COMPAREITEM.
    HWND parent = GetParent(c.Wnd);
    if (parent == nullptr)
        return 0;
    if (msg == WM_DRAWITEM && lParam != 0)
        reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem = c.Wnd;
    if (msg == WM_DELETEITEM && lParam != 0)
        reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem = c.Wnd;
    if (msg == WM_COMPAREITEM && lParam != 0)
        reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem = c.Wnd;
    return SendMessage(parent, msg, wParam, lParam);
}

// Handles what the list reports. The field is updated before the parent hears of a change, so a
// handler that reads the combo box's text finds the new item.
void OnListCommand(Combo& c, WORD code)
{
    switch (code) {
    case kComboListChosen:
        CloseUp(c, true);
        break;
    case kComboListCancelled:
        CloseUp(c, false);
        break;
    case LBN_SELCHANGE:
        // Keys or clicks in the list: the field follows the highlighted item.
        ShowSelection(c);
        NotifySelChange(c);
        break;
    case LBN_DBLCLK:
        NotifyParent(c.Wnd, CBN_DBLCLK);
        break;
    default:
        break;
    }
}

void OnEditCommand(Combo& c, WORD code)
{
    // Changes the combo box writes itself, in ShowSelection or CB_RESETCONTENT, are not passed on
    // as user edits.
    if (c.SettingText)
        return;
    if (code == EN_CHANGE) {
        if (c.Dropped) {
            const AnsiString text = GetWindowTextString(c.Edit);
            // While the list is open its highlight follows the typing to the first item with that
            // beginning, without touching the text. With no match it stays where it was.
            // LastNotified is left alone, so CloseUp can still report the new choice.
            const LRESULT index = ToList(c, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
            if (index >= 0)
                ToList(c, LB_SETCURSEL, WPARAM(index), 0);
        }
        NotifyParent(c.Wnd, CBN_EDITCHANGE);
    } else if (code == EN_UPDATE) {
        NotifyParent(c.Wnd, CBN_EDITUPDATE);
    }
}

// The edit part answers for itself; a drop-down list has none, so the chosen item's text is
// delivered here.
LRESULT GetText(Combo& c, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (c.Edit != nullptr)
        return SendMessage(c.Edit, msg, wParam, lParam);
    const int index = CurrentIndex(c);
    const AnsiString text = index >= 0 ? ItemText(c, index) : AnsiString();
    if (msg == WM_GETTEXTLENGTH)
        return LRESULT(text.size());
    if (wParam == 0 || lParam == 0)
        return 0;
    // The buffer size in wParam includes the terminating null: size 5 for "Hello" copies "Hell"
    // and returns 4. The check for 0 above keeps the subtraction from wrapping around.
    const size_t n = std::min(text.size(), size_t(wParam) - 1);
    char* out = reinterpret_cast<char*>(lParam);
    std::copy_n(text.data(), n, out);
    out[n] = '\0';
    return LRESULT(n);
}

}  // namespace

// Before WM_NCCREATE and after WM_NCDESTROY there is no record, and messages get the default
// handling; in between, the cases work on the record through c.
LRESULT ComboBoxWindowProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        // Scroll bar styles given to a combo box are meant for its list, which always scrolls; kept
        // on the combo itself they would frame its field with a scroll bar of its own.
        const DWORD style = DWORD(GetWindowLong(wnd, GWL_STYLE));
        if (style & (WS_VSCROLL | WS_HSCROLL))
            SetWindowLong(wnd, GWL_STYLE, LONG(style & ~DWORD(WS_VSCROLL | WS_HSCROLL)));
        Combo c;
        c.Wnd = wnd;
        // Assigning, not inserting, replaces a record that might still stand under the same handle
        // value.
        Combos()[wnd] = c;
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
    Combo* found = Find(wnd);
    if (found == nullptr)
        return DefWindowProc(wnd, msg, wParam, lParam);
    Combo& c = *found;
    switch (msg) {
    case WM_CREATE:
        return Create(c, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY:
        // A popup list is owned by the combo box but is not its child, so it is destroyed here,
        // while a CBS_SIMPLE list goes with its parent. List is cleared first, so ToList answers
        // CB_ERR and commands from the vanishing list no longer match.
        if (c.List != nullptr && !c.IsSimple()) {
            HWND list = c.List;
            c.List = nullptr;
            c.Dropped = false;
            DestroyWindow(list);
        }
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        // The reference c is dead after the erase, so only wnd may be used from here on.
        Combos().erase(wnd);
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_WINDOWPOSCHANGING: {
        // A drop-down combo box is as high as its field; the height asked for is the list's.
        WINDOWPOS* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Resizing to a height of 200 with a field of 24 stores 200 and lets the window become 24.
        // A request for exactly the field's height, as when the window is only moved or widened,
        // leaves the list's share alone. FieldHeight is 0 until WM_CREATE, so creation passes
        // through unchanged.
        if (pos != nullptr && !c.IsSimple() && !c.Sizing && !(pos->flags & SWP_NOSIZE) && c.FieldHeight > 0 &&
            pos->cy != c.FieldHeight) {
            c.RequestedHeight = pos->cy;
            pos->cy = c.FieldHeight;
        }
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
    case WM_SIZE:
        Layout(c);
        InvalidateRect(wnd, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        Paint(c);
        return 0;
    case WM_ERASEBKGND:
        // Paint covers the client area itself, so erasing it first would only add flicker.
        return 1;
    case WM_ENABLE:
        if (c.Edit != nullptr)
            EnableWindow(c.Edit, BOOL(wParam));
        if (c.List != nullptr)
            EnableWindow(c.List, BOOL(wParam));
        InvalidateRect(wnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        c.Font = reinterpret_cast<HFONT>(wParam);
        if (c.Edit != nullptr)
            SendMessage(c.Edit, WM_SETFONT, wParam, lParam);
        if (c.List != nullptr)
            SendMessage(c.List, WM_SETFONT, wParam, lParam);
        // The field is measured afresh, which asks the parent again if owner-drawn and replaces a
        // height set by CB_SETITEMHEIGHT.
        SetFieldHeight(c, MeasureField(c));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(c.Font);
    case WM_SETTEXT: {
        if (c.Edit != nullptr)
            return SendMessage(c.Edit, WM_SETTEXT, wParam, lParam);
        // A drop-down list can show only its items, so the text must equal one of them; otherwise
        // the selection stays and CB_ERR is returned.
        const LRESULT index = ToList(c, LB_FINDSTRINGEXACT, WPARAM(-1), lParam);
        if (index < 0)
            return CB_ERR;
        ToList(c, LB_SETCURSEL, WPARAM(index), 0);
        ShowSelection(c);
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return GetText(c, msg, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (c.Dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
        // The focus is handed on to the edit part, whose subclass procedure then calls
        // FocusChanged. The WM_KILLFOCUS this window gets in turn names the edit part and is
        // ignored there.
        if (c.Edit != nullptr) {
            SetFocus(c.Edit);
            SendMessage(c.Edit, EM_SETSEL, 0, -1);
            return 0;
        }
        FocusChanged(c, true, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_KILLFOCUS:
        FocusChanged(c, false, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (HandleKey(c, msg, wParam, false))
            return 0;
        return DefWindowProc(wnd, msg, wParam, lParam);
    case WM_CHAR:
        // Type-ahead is the list's; its selection change comes back as LBN_SELCHANGE.
        if (c.IsDropDownList() && c.List != nullptr && wParam >= 0x20)
            SendMessage(c.List, WM_CHAR, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != wnd && GetFocus() != c.Edit)
            SetFocus(c.Edit != nullptr ? c.Edit : wnd);
        const TPoint point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const bool onButton = PtInRect(ButtonRect(c), point);
        const bool onField = point.Y < c.FieldHeight;
        // With an edit part only the button opens the list, as a click in the text places the
        // caret; a drop-down list opens from anywhere on its field. Clicking again cancels.
        if (onButton || (c.IsDropDownList() && onField)) {
            if (c.Dropped)
                CloseUp(c, false);
            else
                DropDown(c);
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (!c.Dropped && c.HasFocus) {
            // A wheel notch is 120, and turning forward is positive: 240 moves two items up, -120
            // one down. Turns of less than a notch come out as 0 and do nothing.
            const int notches = static_cast<short>(HIWORD(wParam)) / 120;
            for (int i = 0; i < std::abs(notches); ++i)
                StepSelection(c, notches > 0 ? VK_UP : VK_DOWN);
        }
        return 0;
    case WM_COMMAND: {
        // The parts are told apart by handle and not by id, since the popup list is created
        // without one.
        HWND from = reinterpret_cast<HWND>(lParam);
        if (from != nullptr && from == c.List)
            OnListCommand(c, HIWORD(wParam));
        else if (from != nullptr && from == c.Edit)
            OnEditCommand(c, HIWORD(wParam));
        return 0;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
        return ForwardOwnerDraw(c, msg, wParam, lParam);
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
        // The parts take the colours the combo box's parent gives the combo box.
        if (HWND parent = GetParent(wnd))
            return SendMessage(parent, msg, wParam, reinterpret_cast<LPARAM>(wnd));
        return 0;

    // The list's answers can be returned unchanged, because LB_ERR and LB_ERRSPACE have the same
    // values as CB_ERR and CB_ERRSPACE.
    case CB_ADDSTRING: return ToList(c, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return ToList(c, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        const LRESULT result = ToList(c, LB_DELETESTRING, wParam, lParam);
        InvalidateRect(wnd, nullptr, TRUE);
        return result;
    }
    case CB_RESETCONTENT:
        ToList(c, LB_RESETCONTENT, 0, 0);
        if (c.Edit != nullptr) {
            c.SettingText = true;
            SetWindowText(c.Edit, "");
            c.SettingText = false;
        }
        InvalidateRect(wnd, nullptr, TRUE);
        return CB_OKAY;
    case CB_GETCOUNT: return ToList(c, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return ToList(c, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
        const LRESULT result = ToList(c, LB_SETCURSEL, wParam, 0);
        // The program's own choice is noted as known, so closing an open list with it does not
        // report it to the parent. ShowSelection runs whatever the result is, so that index -1
        // clears the field too.
        c.LastNotified = CurrentIndex(c);
        ShowSelection(c);
        return result;
    }
    case CB_SELECTSTRING: {
        const LRESULT index = ToList(c, LB_SELECTSTRING, wParam, lParam);
        if (index >= 0) {
            c.LastNotified = int(index);
            ShowSelection(c);
        }
        return index;
    }
    case CB_GETLBTEXT: return ToList(c, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ToList(c, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING: return ToList(c, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ToList(c, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETITEMDATA: return ToList(c, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return ToList(c, LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX: return ToList(c, LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX: return ToList(c, LB_SETTOPINDEX, wParam, 0);
    case CB_GETHORIZONTALEXTENT: return ToList(c, LB_GETHORIZONTALEXTENT, 0, 0);
    case CB_SETHORIZONTALEXTENT: return ToList(c, LB_SETHORIZONTALEXTENT, wParam, 0);
    case CB_INITSTORAGE: return ToList(c, LB_INITSTORAGE, wParam, lParam);
    case CB_SETLOCALE:
    case CB_GETLOCALE: return ToList(c, msg == CB_SETLOCALE ? LB_SETLOCALE : LB_GETLOCALE, wParam, 0);
    // Hiding the list this way counts as cancelling, not as choosing.
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown(c);
        else
            CloseUp(c, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c.Dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        if (lParam == 0)
            return CB_ERR;
        RECT window;
        GetWindowRect(wnd, &window);
        *reinterpret_cast<RECT*>(lParam) =
            Rect(window.Left, window.Top, std::max(window.Right, window.Left + c.DroppedWidth),
                 window.Top + (c.IsSimple() ? window.Height() : std::max(c.FieldHeight, c.RequestedHeight)));
        return TRUE;
    }
    case CB_SETITEMHEIGHT: {
        const int height = LOWORD(lParam);
        if (height <= 0 || height > 255)
            return CB_ERR;
        // Index -1 stands for the field; other values name list items and go to the list.
        if (int(wParam) == -1) {
            SetFieldHeight(c, height);
            return CB_OKAY;
        }
        return ToList(c, LB_SETITEMHEIGHT, wParam, lParam);
    }
    case CB_GETITEMHEIGHT:
        if (int(wParam) == -1)
            return c.FieldItemHeight;
        return ToList(c, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETEXTENDEDUI:
        c.ExtendedUI = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return c.ExtendedUI ? TRUE : FALSE;
    case CB_GETDROPPEDWIDTH: {
        RECT window;
        GetWindowRect(wnd, &window);
        return std::max(window.Width(), c.DroppedWidth);
    }
    case CB_SETDROPPEDWIDTH:
        c.DroppedWidth = std::max(0, int(wParam));
        return c.DroppedWidth;
    case CB_GETEDITSEL:
        if (c.Edit == nullptr)
            return CB_ERR;
        return SendMessage(c.Edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
        if (c.Edit == nullptr)
            return CB_ERR;
        // Both halves are extended with their sign, so an end of 0xFFFF reaches the edit part as
        // -1, meaning the end of the text, and not as position 65535.
        SendMessage(c.Edit, EM_SETSEL, WPARAM(std::intptr_t(static_cast<short>(LOWORD(lParam)))),
                    LPARAM(static_cast<short>(HIWORD(lParam))));
        return TRUE;
    case CB_LIMITTEXT:
        if (c.Edit == nullptr)
            return CB_ERR;
        SendMessage(c.Edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETCOMBOBOXINFO: {
        COMBOBOXINFO* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
        if (info == nullptr || info->cbSize != sizeof(COMBOBOXINFO))
            return FALSE;
        info->rcItem = FieldInterior(c);
        info->rcButton = ButtonRect(c);
        info->stateButton = c.IsSimple() ? 0x8000 : (c.Dropped ? 0x0008 : 0);  // invisible / pressed
        info->hwndCombo = wnd;
        // Without an edit part the combo box names itself as the window that shows the item.
        info->hwndItem = c.Edit != nullptr ? c.Edit : wnd;
        info->hwndList = c.List;
        return TRUE;
    }
    case CB_DIR: {
        // The list holds the items: it lists the folder, and the field shows the choice as ever.
        const LRESULT result = ToList(c, LB_DIR, wParam, lParam);
        InvalidateRect(wnd, nullptr, TRUE);
        return result;
    }
    default:
        return DefWindowProc(wnd, msg, wParam, lParam);
    }
}
