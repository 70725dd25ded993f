/*
 * Helpers that controls share for drag detection, cursor and monitor queries, character tests,
 * coordinate mapping and popup menus. DetectDragStart is the one that runs its own message loop,
 * and it relies on the small message tests above it. The popup menu functions accept either a
 * component with the IcxComponentPopupMenu interface or a TPopupMenu, and those that act on the
 * menu try the interface first. The only state kept between calls is the last cursor position
 * read.
 */
#include "controls/foundation/control_routines.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/menus.h"
#include "platform/forms/mouse.h"
#include "platform/forms/screen.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/system_info.h"
#include "platform/user/monitors.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <cstdlib>

namespace
{

TPoint gLastCursorPos;  // answered when the cursor cannot be read

bool IsEscapeKey(const MSG& msg)
{
    return (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_ESCAPE;
}

bool IsButtonUp(UINT message)
{
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

TPoint MessagePointOnScreen(const MSG& msg)
{
    // Mouse messages carry client coordinates of their own window, while the rest area in
    // DetectDragStart is in screen coordinates.
    POINT p = LParamToPoint(msg.lParam);
    ClientToScreen(msg.hwnd, &p);
    return p;
}

}  // namespace

TcxDragStartResult DetectDragStart(HWND wnd)
{
    TPoint cursor;
    GetCursorScreenPos(cursor);
    // With a threshold of 5 and the cursor at (100, 80) the square runs from (95, 75) to (105,
    // 85). PtInRect leaves out the right and bottom sides, so x = 105 starts a drag and x = 95
    // does not.
    const Integer size = 2 * Mouse()->GetDragThreshold();
    const TRect restArea = Bounds(cursor.X - size / 2, cursor.Y - size / 2, size, size);
    SetCapture(wnd);
    // Stays in force when the loop ends without a decision, as when the capture is lost or
    // GetMessage fails.
    TcxDragStartResult result = dsrCancelled;
    // Checked again on every pass, because a message dispatched below can move the capture to
    // another window.
    while (GetCapture() == wnd) {
        MSG msg{};
        if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
            // GetMessage has taken WM_QUIT off the queue, so it is posted again for the outer
            // message loop to end as well.
            if (msg.message == WM_QUIT)
                PostQuitMessage(Integer(msg.wParam));
            break;
        }
        bool done = false;
        if (IsEscapeKey(msg)) {
            result = dsrCancelled;
            done = true;
        } else if (msg.message == WM_MOUSEMOVE && msg.hwnd == wnd &&
                   !PtInRect(restArea, MessagePointOnScreen(msg))) {
            result = dsrStartDrag;
            done = true;
        } else if (IsButtonUp(msg.message)) {
            result = dsrButtonReleased;
            done = true;
        }
        // The deciding message is dispatched too, before the loop ends, so the window still
        // receives its button release or key.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (done)
            break;
    }
    // Another window may hold the capture by now, and that one must not be released.
    if (GetCapture() == wnd)
        ReleaseCapture();
    return result;
}

TRect GetMonitorWorkArea(const TPoint& point)
{
    MONITORINFO info{};
    // GetMonitorInfo fails unless the size is filled in beforehand.
    info.cbSize = sizeof(info);
    if (HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST); GetMonitorInfoA(monitor, &info))
        return info.rcWork;
    // Fallback when the monitor gives no information: the work area of the primary monitor.
    TRect workArea;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0);
    return workArea;
}

void GetCursorScreenPos(TPoint& point)
{
    // Each successful read renews the fallback, so after a failure the caller gets the last point
    // read here.
    if (GetCursorPos(&point))
        gLastCursorPos = point;
    else
        point = gLastCursorPos;
}

UINT GetDblClickInterval()
{
    return GetDoubleClickTime();
}

bool CanAllocateHandle(TWinControl* control)
{
    // Climbs the parent chain until a control has a window or a parent window; a control with
    // neither and no parent ends the search with false.
    if (control->HandleAllocated() || control->GetParentWindow() != nullptr)
        return true;
    return control->GetParent() != nullptr && CanAllocateHandle(control->GetParent());
}

bool IsChildStyleWindow(HWND wnd)
{
    return (GetWindowLong(wnd, GWL_STYLE) & WS_CHILD) != 0;
}

bool IsSameOrChildWindow(HWND parent, HWND wnd)
{
    // IsChild covers descendants at any depth but not the window itself, hence the separate
    // comparison.
    return parent == wnd || IsChild(parent, wnd);
}

bool IsControlKeyDown()
{
    // The top bit of the result marks a key that is down, which makes the signed value negative.
    return GetAsyncKeyState(VK_CONTROL) < 0;
}

bool IsWithinDragThreshold(const TPoint& start, Integer x, Integer y)
{
    const Integer threshold = Mouse()->GetDragThreshold();
    // Leaving the range on one axis is enough. With a threshold of 5 and a start at x = 100, 104
    // is within and 105 is not.
    return std::abs(x - start.X) < threshold && std::abs(y - start.Y) < threshold;
}

bool IsNumericChar(char ch, TcxNumericCharKind kind)
{
    // Judges one character without its position, so a text such as "1-+" passes character by
    // character; callers must still validate the whole number.
    if ((ch >= '0' && ch <= '9') || ch == '+' || ch == '-')
        return true;
    if ((kind == nckDecimal || kind == nckFloat) && ch == FormatSettings().DecimalSeparator)
        return true;
    return kind == nckFloat && (ch == 'e' || ch == 'E');
}

bool IsTextChar(char ch)
{
    // The cast keeps characters from 128 up as text; where char is signed they would be negative
    // and fail the test.
    return static_cast<unsigned char>(ch) >= 32;
}

void MapPointBetweenWindows(HWND fromWnd, HWND toWnd, TPoint& point)
{
    MapWindowPoints(fromWnd, toWnd, &point, 1);
}

void MapRectBetweenWindows(HWND fromWnd, HWND toWnd, TRect& rect)
{
    TPoint topLeft = rect.TopLeft();
    TPoint bottomRight = rect.BottomRight();
    MapPointBetweenWindows(fromWnd, toWnd, topLeft);
    MapPointBetweenWindows(fromWnd, toWnd, bottomRight);
    rect = Rect(topLeft, bottomRight);
}

AnsiString RemoveAccelChars(std::string_view s)
{
    AnsiString result;
    result.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            result += s[i];
        } else if (i + 1 < s.size()) {
            // Taking the next character here keeps a second "&" from being read as a new prefix:
            // "A&&B&" gives "A&B_".
            result += s[++i];
        } else {
            result += '_';
        }
    }
    return result;
}

WPARAM ShiftStateToMouseKeys(TShiftState shift)
{
    WPARAM keys = 0;
    const std::pair<TShiftStateItem, WPARAM> bits[] = {
        {ssShift, MK_SHIFT}, {ssCtrl, MK_CONTROL}, {ssLeft, MK_LBUTTON}, {ssRight, MK_RBUTTON}, {ssMiddle, MK_MBUTTON},
    };
    for (const auto& [item, bit] : bits)
        if (shift.Contains(item))
            keys |= bit;
    return keys;
}

Integer GetPopupMenuHeight(TPopupMenu* menu)
{
    constexpr Integer kItemPadding = 4;
    constexpr Integer kMenuPadding = 4;
    HDC screenDC = GetDC(nullptr);
    TCanvas canvas;
    canvas.SetHandle(screenDC);
    canvas.SetFont(Screen()->MenuFont());
    const Integer textItemHeight = canvas.TextHeight("Qg") + kItemPadding;
    Integer height = 0;
    TMenuItem* items = menu->GetItems();
    for (Integer i = 0; i < items->Count(); ++i) {
        TMenuItem* item = items->Items(i);
        if (!item->GetVisible())
            continue;
        Integer itemHeight = textItemHeight;
        // Such items can be taller than a line of text, so they measure themselves, starting from
        // the text height; the width is not used.
        if (menu->GetOwnerDraw() || menu->GetImages() != nullptr || (item->HasBitmap() && !item->GetBitmap()->GetEmpty())) {
            Integer width = 0;
            item->MeasureItem(&canvas, width, itemHeight);
        }
        height += itemHeight;
    }
    // The canvas only borrows the screen DC, so it lets go of it before the DC is released.
    canvas.SetHandle(nullptr);
    ReleaseDC(nullptr, screenDC);
    // Three visible text items with a text height of 13 give 3 * 17 + 4 = 55.
    return height + kMenuPadding;
}

bool IsPopupMenuShortCut(TComponent* menu, TWMKey& message)
{
    if (menu == nullptr)
        return false;
    if (auto componentMenu = Supports<IcxComponentPopupMenu>(dynamic_cast<IInterface*>(menu)))
        return componentMenu->IsShortCut(message);
    if (auto* popupMenu = dynamic_cast<TPopupMenu*>(menu))
        return popupMenu->IsShortCut(message);
    return false;
}

bool IsPopupMenuComponent(TComponent* component)
{
    return dynamic_cast<TPopupMenu*>(component) != nullptr ||
           Supports<IcxComponentPopupMenu>(dynamic_cast<IInterface*>(component));
}

TPoint ContextPopupScreenPoint(TControl* control, const TPoint& mousePos)
{
    const bool fromKeyboard = mousePos.X == -1 && mousePos.Y == -1;
    return control->ClientToScreen(fromKeyboard ? TPoint{0, 0} : mousePos);
}

bool ShowPopupMenu(TControl* caller, TComponent* menu, Integer x, Integer y)
{
    if (menu == nullptr)
        return false;
    // A component menu is shown whatever its settings, whereas a TPopupMenu must have AutoPopup
    // on.
    if (auto componentMenu = Supports<IcxComponentPopupMenu>(dynamic_cast<IInterface*>(menu))) {
        componentMenu->Popup(x, y);
        return true;
    }
    auto* popupMenu = dynamic_cast<TPopupMenu*>(menu);
    if (popupMenu == nullptr || !popupMenu->GetAutoPopup())
        return false;
    // Set before Popup, so that code running while the menu is up can tell which control it was
    // opened for.
    popupMenu->SetPopupComponent(caller);
    popupMenu->Popup(x, y);
    return true;
}

TControl* ControlOfMouseMessage(LPARAM lParam, TControl* self)
{
    return lParam != 0 ? reinterpret_cast<TControl*>(lParam) : self;
}

bool IsWindowsVersionAtLeast(Integer major, Integer minor)
{
    // The minor number counts only when the major ones are equal: asked for 6.1, version 10.0
    // passes although its minor is lower, and 6.0 fails.
    return Win32MajorVersion() > major || (Win32MajorVersion() == major && Win32MinorVersion() >= minor);
}
