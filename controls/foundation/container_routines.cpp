/*
 * Helpers shared by container controls and their popups: they decide which control a window handle
 * belongs to, paint and invalidate around an inner rectangle, build window regions, and call a
 * control's protected input handlers from outside. Most keep no state; the process-wide exceptions
 * are the list of open popups, the bound scroll bar function and the record of disabled windows.
 * BindScrollBarInfo has to run before any scroll bar query can succeed, and every
 * BeginDisableAppWindows needs its EndDisableAppWindows. The membership tests call each other
 * recursively, so a window in a popup opened from another popup is still traced back to the first
 * control.
 */
#include "controls/foundation/container_routines.h"

#include "controls/foundation/popup_window.h"
#include "controls/foundation/visual_styles.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/mouse.h"
#include "platform/forms/shortcuts.h"
#include "platform/forms/win_control.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/region.h"
#include "platform/rtl/char_case.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/libraries.h"
#include "platform/rtl/system_info.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>
#include <array>

namespace
{

using GetScrollBarInfoFunction = BOOL (*)(HWND, LONG, SCROLLBARINFO*);

// Null until BindScrollBarInfo finds the function; null also serves as the answer "no painted
// scroll bars" in GetUseCxScrollBars.
GetScrollBarInfoFunction gGetScrollBarInfo = nullptr;

// Windows lists only those windows that DisableProcessWindow itself disabled, so a window that was
// already disabled stays so after the last End call.
struct DisabledAppWindows
{
    // Nesting depth; it also counts calls made with disable false, so that each End call finds its
    // partner.
    Integer Count = 0;
    std::vector<HWND> Windows;
    // Set only during the two switching loops, not for the whole time the windows stay disabled.
    bool IsSwitching = false;
};

DisabledAppWindows gDisabled;

// Offset and thickness of the shadow; painting and CalcWindowRegion share it, so the painted
// strips fall inside the window region.
constexpr Integer kShadowSize = 3;

bool IsEmptyRegion(HRGN region)
{
    TRect box;
    return GetRgnBox(region, &box) == NULLREGION;
}

// The four strips of outer around inner: left and right full height, top and bottom between them.
std::array<TRect, 4> StripsAround(const TRect& outer, const TRect& inner)
{
    // For outer 0,0,100,50 and inner 10,5,90,45 this gives 0,0,10,50, then 10,0,90,5, then
    // 90,0,100,50, then 10,45,90,50. The strips do not overlap while inner lies within outer, and
    // a side where the two touch yields an empty strip.
    return {Rect(outer.Left, outer.Top, inner.Left, outer.Bottom), Rect(inner.Left, outer.Top, inner.Right, inner.Top),
            Rect(inner.Right, outer.Top, outer.Right, outer.Bottom),
            Rect(inner.Left, inner.Bottom, inner.Right, outer.Bottom)};
}

bool IsDescendantWindowOf(TWinControl* control, HWND wnd)
{
    return control->HandleAllocated() && IsChild(control->GetHandle(), wnd);
}

// A popup counts when its owner control is this control, or when this control is itself a popup
// and the owner sits on it. The test then recurses through IsWindowOfControl, which follows chains
// of nested popups.
bool IsWindowInOpenPopupOf(TControl* control, HWND wnd)
{
    auto* controlAsPopup = dynamic_cast<TcxPopupWindow*>(control);
    for (TcxPopupWindow* popup : OpenContainerPopups()) {
        // Without this skip, a popup whose owner control sits on itself would ask about itself
        // without end.
        if (popup == control)
            continue;
        TControl* owner = popup->GetOwnerControl();
        const bool openedFromControl = owner == control;
        const bool openedFromThisPopup = controlAsPopup != nullptr && owner != nullptr &&
                                         GetParentForm(owner) == controlAsPopup;
        if ((openedFromControl || openedFromThisPopup) && IsWindowOfControl(popup, wnd, true))
            return true;
    }
    return false;
}

// EnumWindows passes the top-level windows of all processes, hence the process test. Returning
// TRUE keeps the enumeration going.
BOOL DisableProcessWindow(HWND wnd, LPARAM)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(wnd, &processId);
    if (processId == GetCurrentProcessId() && IsWindowEnabled(wnd)) {
        gDisabled.Windows.push_back(wnd);
        EnableWindow(wnd, FALSE);
    }
    return TRUE;
}

// Reaches the protected input handlers of any control.
class TControlAccess : public TWinControl
{
public:
    using TControl::DragOver;
    using TControl::MouseDown;
    using TControl::MouseMove;
    using TControl::MouseUp;
    using TWinControl::KeyDown;
    using TWinControl::KeyPress;
    using TWinControl::KeyUp;
};

}  // namespace

std::vector<TcxPopupWindow*>& OpenContainerPopups()
{
    // Created at the first call and handed out by reference, so callers change the one shared
    // list. It must not change while a membership test is walking it.
    static std::vector<TcxPopupWindow*> popups;
    return popups;
}

bool IsWindowOfControl(TControl* control, HWND wnd, bool includeChildren)
{
    auto* winControl = dynamic_cast<TWinControl*>(control);
    // A null control fails the cast too, so it gives false just as a control without a window of
    // its own does.
    if (winControl == nullptr)
        return false;
    if (wnd != nullptr && winControl->HandleAllocated() && winControl->GetHandle() == wnd)
        return true;
    return includeChildren && IsChildWindowOfControl(control, wnd);
}

bool IsChildWindowOfControl(TControl* control, HWND wnd)
{
    auto* winControl = dynamic_cast<TWinControl*>(control);
    if (winControl == nullptr || wnd == nullptr)
        return false;
    if (winControl->HandleAllocated() && winControl->GetHandle() == wnd)
        return false;
    if (IsDescendantWindowOf(winControl, wnd))
        return true;
    // IsChild sees only the window tree; this walk also reaches popups opened by child controls,
    // which can lie outside that tree.
    for (Integer i = 0; i < winControl->ControlCount(); ++i)
        if (IsWindowOfControl(winControl->Controls(i), wnd, true))
            return true;
    return IsWindowInOpenPopupOf(control, wnd);
}

bool IsWindowInControlForm(TControl* control, HWND wnd)
{
    if (control == nullptr)
        return false;
    TCustomForm* form = GetParentForm(control);
    if (form == nullptr)
        return false;
    if (IsWindowOfControl(form, wnd, true))
        return true;
    // Only a form without a parent control can be embedded in a foreign window, and the root
    // lookup needs its handle.
    if (form->GetParent() != nullptr || !form->HandleAllocated())
        return false;
    // For an ordinary top-level form the root is the form's own window, and the answer is false.
    const HWND root = GetAncestor(form->GetHandle(), GA_ROOT);
    return root != form->GetHandle() && wnd != nullptr && (wnd == root || IsChild(root, wnd));
}

HWND GetFirstNonChildAncestor(HWND wnd)
{
    // The style is tested before each step because GetParent returns the owner of a popup window,
    // and the climb would otherwise go past it. A window without WS_CHILD is returned as it is.
    while (wnd != nullptr && (GetWindowLong(wnd, GWL_STYLE) & WS_CHILD) != 0)
        wnd = GetParent(wnd);
    return wnd;
}

void BindScrollBarInfo()
{
    gGetScrollBarInfo = nullptr;
    // GetModuleHandle neither loads the library nor adds a reference, so there is nothing to
    // release.
    if (HMODULE user = GetModuleHandle("User32"))
        gGetScrollBarInfo = reinterpret_cast<GetScrollBarInfoFunction>(GetProcAddress(user, "GetScrollBarInfo"));
}

bool GetUseCxScrollBars()
{
    return gGetScrollBarInfo != nullptr;
}

bool GetScrollBarInfoSafe(HWND wnd, LONG objectId, SCROLLBARINFO& info)
{
    // The system call requires the size field to be filled in beforehand.
    info.cbSize = sizeof(SCROLLBARINFO);
    return gGetScrollBarInfo != nullptr && gGetScrollBarInfo(wnd, objectId, &info) != FALSE;
}

void GetScrollBarSize(TSize& size)
{
    size.cx = GetSystemMetrics(SM_CXVSCROLL);
    size.cy = GetSystemMetrics(SM_CYHSCROLL);
}

Integer GetContainerBorderWidth(TcxContainerBorderStyle borderStyle)
{
    // None, single, thick, flat, 3-D, ultra flat, Office 2003.
    constexpr Integer kWidths[] = {0, 1, 2, 2, 2, 1, 1};
    // The table is indexed by the enum value, so its order must follow the enum; a value past the
    // end gives width 0.
    const auto index = static_cast<std::size_t>(borderStyle);
    return index < std::size(kWidths) ? kWidths[index] : 0;
}

// Moves only the listed edges outwards: 10,10,50,50 with width 2 and the left and top edges
// becomes 8,8,50,50.
void InflateRectByEdges(TRect& r, Integer width, TcxBorders edges)
{
    if (edges.Contains(bLeft))
        r.Left -= width;
    if (edges.Contains(bTop))
        r.Top -= width;
    if (edges.Contains(bRight))
        r.Right += width;
    if (edges.Contains(bBottom))
        r.Bottom += width;
}

// Moves the edges that are not listed inwards: 10,10,50,50 with width 2 and the left and top edges
// becomes 10,10,48,48.
void ShrinkRectOnMissingEdges(TRect& r, Integer width, TcxBorders edges)
{
    if (!edges.Contains(bLeft))
        r.Left += width;
    if (!edges.Contains(bTop))
        r.Top += width;
    if (!edges.Contains(bRight))
        r.Right -= width;
    if (!edges.Contains(bBottom))
        r.Bottom -= width;
}

TRect GetControlClientBounds(TControl* control)
{
    return Rect(0, 0, control->GetWidth(), control->GetHeight());
}

void PaintShadowStrips(TcxCanvas& canvas, const TRect& r)
{
    // For r 0,0,100,20 the strips are 3,20,100,23 and 100,3,103,23; the corner belongs to the
    // second alone.
    const TRect strips[] = {Rect(r.Left + kShadowSize, r.Bottom, r.Right, r.Bottom + kShadowSize),
                            Rect(r.Right, r.Top + kShadowSize, r.Right + kShadowSize, r.Bottom + kShadowSize)};
    for (const TRect& strip : strips) {
        canvas.FillRectColor(strip, clBtnShadow);
        canvas.ExcludeRectFromClip(strip);
    }
}

void FillRectExcept(TcxCanvas& canvas, const TRect& outer, const TRect& inner, TColor color)
{
    if (IsRectEmpty(outer) || outer == inner)
        return;
    // An empty inner cannot go through StripsAround: with outer 10,10,50,50 and inner 0,0,0,0 the
    // right strip would be 0,10,50,50 and spill out of outer.
    if (IsRectEmpty(inner)) {
        canvas.FillRectColor(outer, color);
        return;
    }
    for (const TRect& strip : StripsAround(outer, inner))
        canvas.FillRectColor(strip, color);
}

void InvalidateRectExcept(HWND wnd, const TRect& outer, const TRect& inner, bool erase)
{
    if (IsRectEmpty(outer) || outer == inner)
        return;
    if (IsRectEmpty(inner)) {
        InvalidateRect(wnd, &outer, erase ? TRUE : FALSE);
        return;
    }
    for (const TRect& strip : StripsAround(outer, inner))
        InvalidateRect(wnd, &strip, erase ? TRUE : FALSE);
}

void InvalidateRadioButtonRect(TWinControl* control, const TRect& r, bool erase)
{
    // InvalidateRect with a null handle repaints every window, so a control without a window is
    // left out.
    if (control != nullptr && control->HandleAllocated())
        InvalidateRect(control->GetHandle(), &r, erase ? TRUE : FALSE);
}

HRGN CalcWindowRegion(const TRect& r, bool noRegion, const TRect& inner, bool shadow)
{
    if (noRegion)
        return nullptr;
    HRGN region = CreateRectRgnIndirect(&r);
    // The shadow is added before the hole is cut, so the hole goes through the shadow as well.
    if (shadow) {
        HRGN shadowRegion = CreateRectRgn(r.Left + kShadowSize, r.Top + kShadowSize, r.Right + kShadowSize,
                                          r.Bottom + kShadowSize);
        CombineRgn(region, region, shadowRegion, RGN_OR);
        DeleteObject(shadowRegion);
    }
    if (!IsRectEmpty(inner)) {
        HRGN hole = CreateRectRgnIndirect(&inner);
        CombineRgn(region, region, hole, RGN_DIFF);
        DeleteObject(hole);
    }
    return region;
}

void SetWindowRegionIfChanged(HWND wnd, const TRect& r, bool noRegion, const TRect& inner, bool shadow)
{
    HRGN region = CalcWindowRegion(r, noRegion, inner, shadow);
    // GetWindowRgn copies into an existing region, so an empty one is made to receive it.
    HRGN current = CreateRectRgn(0, 0, 0, 0);
    // A window without a region makes GetWindowRgn report an error; an empty region is treated the
    // same way.
    const bool hasCurrent = GetWindowRgn(wnd, current) != RGN_ERROR && !IsEmptyRegion(current);
    const bool differs = region == nullptr ? hasCurrent : !hasCurrent || !EqualRgn(region, current);
    DeleteObject(current);
    // SetWindowRgn hands the region to the system, so it is deleted here only when it was not
    // applied. A null region removes the current one.
    if ((region != nullptr || hasCurrent) && differs)
        SetWindowRgn(wnd, region, TRUE);
    else if (region != nullptr)
        DeleteObject(region);
}

void SetChildWindowRegion(TWinControl* control, const TcxContainerInnerControlBounds& placement)
{
    // A null region lets the whole child show. The window takes over the region, so it is not
    // deleted here.
    HRGN region = placement.IsFullyVisible ? nullptr : CreateRectRgnIndirect(&placement.Rect);
    SetWindowRgn(control->GetHandle(), region, TRUE);
}

Integer MouseButtonCode(TMouseButton button)
{
    switch (button) {
    case mbRight:
        return 2;
    case mbMiddle:
        return 3;
    default:
        return 1;
    }
}

TPoint GetMouseCursorPoint()
{
    TPoint p;
    GetCursorPos(&p);
    return p;
}

TShiftState GetCurrentShiftState()
{
    return KeyboardStateToShiftState();
}

bool IsThemeAvailable(bool native, Integer themedObjectType)
{
    // The range test comes before the cast to the enum, so a negative or too large type simply
    // means no theme.
    return native && themedObjectType >= 0 && themedObjectType < totCount &&
           GetThemeHandle(static_cast<TdxThemedObjectType>(themedObjectType)) != nullptr;
}

bool IsControlWindowVisible(TWinControl* control)
{
    return control != nullptr && control->HandleAllocated() && IsWindowVisible(control->GetHandle());
}

bool CompareStringsCase(const AnsiString& a, const AnsiString& b, bool caseSensitive)
{
    if (caseSensitive)
        return AnsiCompareStr(a, b) == 0;
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

void AssignFontFrom(TFont* destination, TFont* source)
{
    destination->Assign(source);
}

bool DiscardPendingMessages(HWND wnd, UINT firstMessage, UINT lastMessage, bool all)
{
    bool removed = false;
    MSG msg;
    while (PeekMessage(&msg, wnd, firstMessage, lastMessage, PM_REMOVE)) {
        // PeekMessage returns WM_QUIT whatever the filter says. It is posted again so the main
        // message loop still ends, and the loop must stop here or it would fetch the same message
        // for ever.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        removed = true;
        if (!all)
            break;
    }
    return removed;
}

TcxScreenCanvas* GetScreenCanvasShared()
{
    return GetScreenCanvas();
}

void BeginDisableAppWindows(bool disable)
{
    // Only the outermost call acts, and its flag decides for the whole nest: a call with true
    // inside one with false disables nothing.
    if (gDisabled.Count++ != 0 || !disable)
        return;
    gDisabled.IsSwitching = true;
    gDisabled.Windows.clear();
    EnumWindows(DisableProcessWindow, 0);
    gDisabled.IsSwitching = false;
}

void EndDisableAppWindows()
{
    // A surplus call at depth 0 is ignored, and inner calls only lower the count.
    if (gDisabled.Count == 0 || --gDisabled.Count != 0)
        return;
    gDisabled.IsSwitching = true;
    for (HWND wnd : gDisabled.Windows)
        if (IsWindow(wnd))
            EnableWindow(wnd, TRUE);
    gDisabled.Windows.clear();
    gDisabled.IsSwitching = false;
}

bool IsSwitchingAppWindows()
{
    return gDisabled.IsSwitching;
}

void CallControlBeginAutoDrag(TControl* control)
{
    control->BeginDrag(Mouse()->GetDragImmediate(), Mouse()->GetDragThreshold());
}

void CallControlClick(TControl* control)
{
    control->Click();
}

void CallControlDblClick(TControl* control)
{
    control->DblClick();
}

// The using declarations make the handlers accessible, yet the pointer keeps the type of a member
// of the base class. It can therefore be applied to any control without a cast, and a virtual
// handler still runs its override. The forwarders below work the same way.
void CallControlDragOver(TControl* control, TObject* source, Integer x, Integer y, TDragState state, bool& accept)
{
    (control->*&TControlAccess::DragOver)(source, x, y, state, accept);
}

void CallControlKeyDown(TWinControl* control, Word& key, TShiftState shift)
{
    (control->*&TControlAccess::KeyDown)(key, shift);
}

void CallControlKeyPress(TWinControl* control, char& key)
{
    (control->*&TControlAccess::KeyPress)(key);
}

void CallControlKeyUp(TWinControl* control, Word& key, TShiftState shift)
{
    (control->*&TControlAccess::KeyUp)(key, shift);
}

void CallControlMouseDown(TControl* control, TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    (control->*&TControlAccess::MouseDown)(button, shift, x, y);
}

void CallControlMouseMove(TControl* control, TShiftState shift, Integer x, Integer y)
{
    (control->*&TControlAccess::MouseMove)(shift, x, y);
}

void CallControlMouseUp(TControl* control, TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    (control->*&TControlAccess::MouseUp)(button, shift, x, y);
}
