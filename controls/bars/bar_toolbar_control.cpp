/*
 * Implements the window of a toolbar, docked as a child of a dock site or floating as a popup with
 * its own frame, and the view info that holds the item and separator rectangles for painting.
 * WndProc routes the messages; NCHitTest leaves its finding in FHitCode, and presses and double
 * clicks act on that. Redock changes the shape, remaking the handle or, during a move, swapping
 * two prepared ones, with FSwitching raised so that intermediate positions are not stored.
 * StoreBarPosition writes the final place back to the bar. Handlers that may lose the control on
 * the way hold a link guard and stop when it is gone.
 */
#include "controls/bars/bar_toolbar_control.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_accessibility_helpers.h"
#include "controls/bars/bar_caption_buttons.h"
#include "controls/bars/bar_clip_scope.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_draw_routines.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_hint_controller.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_mdi_system_menu.h"
#include "controls/bars/bar_move_loop.h"
#include "controls/bars/bar_owner_window.h"
#include "controls/bars/bar_painter.h"
#include "controls/bars/bar_quick_customization.h"
#include "controls/bars/bar_sub_item_controls.h"
#include "controls/bars/bars_strings.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/object_links.h"
#include "platform/forms/application.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/control_types.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/screen.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/region.h"
#include "platform/user/absent_libraries.h"
#include "platform/user/system_metrics.h"
#include "platform/user/timers.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <vector>

IMPLEMENT_CLASS(TdxBarControl)
IMPLEMENT_CLASS(TdxBarControlViewInfo)

std::function<void(TdxBarControl*)> TdxBarControl::DragDockLoopHook;
TdxBarMDIChildState TdxBarControl::ActiveMDIChild;
// One set of button state serves all toolbar controls. An index of -1 means no button; 0, 1 and 2
// are minimize, restore and close, the order used by GetSystemButtonRect and the command table in
// WndProc.
bool TdxBarControl::sMDIPressed = false;
bool TdxBarControl::sMDIHot = false;
int TdxBarControl::sMDIPressedIndex = -1;
int TdxBarControl::sMDIHotIndex = -1;

namespace
{
// Posted to the window itself: docking changes remake its handle, which must not happen inside the
// mouse message that asked for it.
constexpr UINT kToggleDockingMessage = WM_USER + 3;
constexpr int kMarkReach = 4;  // pixels past the mark rectangle its look may touch
} // namespace

// --- View info ----------------------------------------------------------------------------------

void TdxBarControlViewInfo::Calculate()
{
    auto* bar = static_cast<TdxBarControl*>(GetBarControl());
    // The layout runs first, because the rectangles and row heights read below are its results.
    // Controls with an empty rectangle get their bounds but are not added, so painting passes them
    // by.
    bar->CalcLayout();
    Clear();
    TdxBarItemLinks* links = bar->GetItemLinks();
    if (links == nullptr)
        return;
    for (int i = 0; i < links->GetShownLinkCount(); ++i) {
        TdxBarItemLink* link = links->GetShownLink(i);
        TdxBarItemControl* control = link->GetControl();
        if (control == nullptr)
            continue;
        const TRect r = control->GetItemRect();
        control->GetViewInfo()->SetBounds(r);
        if (IsRectEmpty(r))
            continue;
        AddItemControlViewInfo(control->GetViewInfo());
        // The first shown link gets no separator even when it begins a group. The row height comes
        // from the layout, or from the item itself when the layout recorded none.
        if (link->GetBeginGroup() && i > 0 && CanHaveSeparators()) {
            const auto it = bar->FRowHeights.find(control);
            CalcSeparatorRect(control, r, it != bar->FRowHeights.end() ? it->second : r.Height());
        }
    }
}

// Places the separator before a group's first item. h is the thickness of the item's row, or of
// its column on a vertical bar, and the item is taken to be centred in it. The kind stored is 0
// for a strip lying across the top of the item or its row and 1 for an upright one.
void TdxBarControlViewInfo::CalcSeparatorRect(TdxBarItemControl* control, const TRect& r, int h)
{
    auto* bar = static_cast<TdxBarControl*>(GetBarControl());
    const int s = bar->GetSeparatorSize();
    const TRect client = bar->GetClientRect();
    if (!bar->IsVerticalDocked()) {
        if (r.Left == 0 && r.Top > 0) {
            // An item that starts a later row gets a strip over the whole width above that row.
            // With Top 30, item height 20, row height 24 and separator size 6, the row starts at
            // 28 and the strip runs from 22 to 28.
            const int top = r.Top - (h - r.Height()) / 2 - s;
            AddSeparatorInfo({0, top, client.Right, top + s}, 0, control);
        } else {
            // Within a row the separator fills the gap left of the item and is as high as the row:
            // with the same numbers it runs from 28 to 52.
            const int top = r.Top - (h - r.Height()) / 2;
            AddSeparatorInfo({r.Left - s, top, r.Left, top + h}, 1, control);
        }
    } else if (r.Top > 0) {
        const int left = r.Left - (h - r.Width()) / 2;
        AddSeparatorInfo({left, r.Top - s, left + h, r.Top}, 0, control);
    } else {
        // An item at the top of a column is parted from the column to its right, over the full
        // client height. With Right 50, item width 24 and column width 30 the strip starts at 53.
        const int left = r.Right + (h - r.Width()) / 2;
        AddSeparatorInfo({left, 0, left + s, client.Bottom}, 1, control);
    }
}

// --- Life ---------------------------------------------------------------------------------------

TdxBarControl::TdxBarControl(TComponent* owner, TdxBar* bar) : TdxBarControl(owner, bar, bar->GetItemLinks()) {}

TdxBarControl::TdxBarControl(TComponent* owner, TdxBar* bar, TdxBarItemLinks* links)
    : TCustomdxBarControl(owner), FBar(bar)
{
    // The view info and FBar are in place before the links are set, so whatever the links ask of
    // the control can be answered.
    SetViewInfo(std::make_unique<TdxBarControlViewInfo>(this));
    SetItemLinks(links);
}

TdxBarControl::~TdxBarControl()
{
    // The bar's own window (not a popup copy of its links) takes its quick popups along.
    if (FBar != nullptr && FBar->GetBarControl() == this && HasBarDesignController())
        GetBarDesignController()->ToolbarWindowGone(this);
    // A move cut short leaves a spare window that FHandle does not name, so it has to be destroyed
    // separately.
    ReleasePreparedHandle();
    StopMarkTimer();
    // Only the control that the bar itself points to reports its end; a popup copy goes without
    // making the bar forget its real window.
    if (FBar != nullptr && FBar->GetBarControl() == this)
        FBar->BarControlDestroyed();
    SetItemLinks(nullptr);
}

TClass TdxBarControl::GetAccessibilityHelperClass()
{
    return ClassOf<TdxBarControlAccessibilityHelper>();
}

TClass TdxBarControl::GetViewInfoClass()
{
    return ClassOf<TdxBarControlViewInfo>();
}

TObject* TdxBarControl::GetOwnerObject()
{
    return FBar;
}

TBitmap* TdxBarControl::GetBackgroundBitmap()
{
    TBitmap* own = FBar->GetBackgroundBitmap();
    // An empty bitmap counts as none, so callers need to test for null alone.
    return own != nullptr && !own->GetEmpty() ? own : nullptr;
}

int TdxBarControl::GetSeparatorSize()
{
    return GetPainter()->GetBarSeparatorSize();
}

TFont* TdxBarControl::GetFont()
{
    return FBar->GetUseOwnFont() ? FBar->GetFont() : TCustomdxBarControl::GetFont();
}

bool TdxBarControl::IsMainMenu()
{
    return FBar->GetIsMainMenu();
}

HBRUSH TdxBarControl::GetBarBrush()
{
    return GetPainter()->GetDockedBarBrush(this);
}

void TdxBarControl::UpdateFont()
{
    UpdateCanvasFont();
}

bool TdxBarControl::IsVerticalDocked()
{
    return IsVerticalDockingStyle(GetDockingStyle());
}

bool TdxBarControl::IsVertical()
{
    // Differs from IsVerticalDocked: a bar at a side edge turns its items only when it is set to
    // rotate, while the layout, the finger and the system buttons follow the docking side alone.
    return IsVerticalDocked() && FBar->FRotateWhenVertical;
}

bool TdxBarControl::CanMove()
{
    return FBar->CanMove();
}

void TdxBarControl::GetMarkHint(AnsiString& text)
{
    text = AnsiString(SdxBarMarkHint);
}

bool TdxBarControl::CanWrapItems()
{
    // A floating bar may wrap whatever its multi-line setting, which lets dragging its frame
    // reflow the items.
    return GetDockingStyle() == dsNone || FBar->GetMultiLine();
}

bool TdxBarControl::HasCloseButton()
{
    return GetDockingStyle() == dsNone && FBar->CanClose() && CanCustomizeLinks();
}

bool TdxBarControl::IsControlUsingRestSpace(TdxBarItemControl* control)
{
    TdxBarItemLinks* links = GetItemLinks();
    // Only the last showable link can take the rest of the row, and only when the bar is set to
    // use it.
    return FBar->FUseRestSpace && links != nullptr && links->GetShowableLinkCount() > 0 &&
           links->GetShowableLink(links->GetShowableLinkCount() - 1)->GetControl() == control;
}

bool TdxBarControl::CanShowItems()
{
    TdxBarManager* manager = GetBarManager();
    // False in one case alone: a floating bar whose manager has the flat style.
    return GetDockingStyle() != dsNone || manager == nullptr || manager->GetStyle() != bmsFlat;
}

bool TdxBarControl::AllowCustomizing()
{
    TdxBarManager* manager = GetBarManager();
    return (manager != nullptr && manager->IsDesigning()) || FBar->FAllowCustomizing;
}

bool TdxBarControl::IsMarkVisible()
{
    // FShowMark rules first. After that a truncated bar shows its mark even where quick
    // customization is off; an untruncated one needs both the painter and the bar to allow it.
    return FBar->FShowMark && (FTruncated || (GetPainter()->BarAllowQuickCustomizing(this) && FBar->FAllowQuickCustomizing));
}

void TdxBarControl::GetSizingRect(TRect& r)
{
    GetPainter()->CalcBarSizingRect(this, r);
}

// The finger lies before the client origin, so the rectangle is in negative client coordinates,
// with 100 as a generous reach. On a horizontal bar the point (-3, 10) is on the finger and (3,
// 10) is not. A floating or borderless bar has none.
void TdxBarControl::GetFingerRect(TRect& r)
{
    if (GetDockingStyle() == dsNone || FBar->FBorderStyle == bbsNone)
        r = {};
    else if (IsVerticalDocked())
        r = {-100, -100, 100, 0};
    else
        r = {-100, -100, 0, 100};
}

void TdxBarControl::SetDockingStyle(TdxBarDockingStyle value)
{
    // Truncation belongs to the layout of the old style; setting the same style again keeps the
    // flag.
    if (value != GetDockingStyle())
        FTruncated = false;
    TCustomdxBarControl::SetDockingStyle(value);
}

void TdxBarControl::GetBackgroundOffset(TPoint& p)
{
    const TSize border = GetBorderSize(GetDockingStyle());
    TRect r;
    GetPainter()->GetBarBorderRect(FBar, this, GetDockingStyle() != dsNone, r, false);
    (void)border;
    p = {r.Left, r.Top};
}

TSize TdxBarControl::GetBorderSize(TdxBarDockingStyle style)
{
    TRect r;
    // The painter returns four border widths in the rectangle, not corners, hence the sums: Left 3
    // and Right 3 give a width of 6. The size grip counts only for a docked bar.
    GetPainter()->GetBarBorderRect(FBar, this, style != dsNone, r, style != dsNone && FSizeGripShown);
    return {r.Left + r.Right, r.Top + r.Bottom};
}

// --- Shape and docking ----------------------------------------------------------------------------

void TdxBarControl::CreateParams(TCreateParams& params)
{
    TCustomdxBarControl::CreateParams(params);
    // The extended styles of the base are dropped and the style is replaced for the current shape.
    // Docked and floating differ in WS_CHILD and WS_POPUP, which is why a change of shape needs
    // another window.
    params.ExStyle = 0;
    params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    if (GetDockingStyle() != dsNone)
        params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    else
        params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_SYSMENU | WS_THICKFRAME;
    // While a spare window is made, the control's real parent belongs to the current shape, so the
    // parent for the other shape comes from PrepareHandles.
    if (FPreparing)
        params.WndParent = FPreparedParent;
}

void TdxBarControl::CreateWnd()
{
    TCustomdxBarControl::CreateWnd();
    SetWindowText(Handle(), FBar->GetCaption().c_str());
    Perform(WM_NCACTIVATE, 1, 0);
    // CreateParams clears the extended styles, the layered one included, so each new window needs
    // its translucency set again.
    UpdateAlphaBlend();
}

void TdxBarControl::CreateWindowHandle(const TCreateParams& params)
{
    // A prepared window is a bare window of the other shape: the controls are the current one's.
    if (FPreparing)
        TWinControl::CreateWindowHandle(params);
    else
        TCustomdxBarControl::CreateWindowHandle(params);
}

// Makes the window of the other shape ahead of a move, so that docking and floating under the
// mouse only swap handles and the mouse capture need not be lost with a destroyed window. It does
// nothing without a current window, when a pair already exists, or when the form or the needed
// site is missing.
void TdxBarControl::PrepareHandles()
{
    TdxBarManager* manager = GetBarManager();
    TWinControl* form = manager != nullptr ? manager->GetOwnerControl() : nullptr;
    if (!HandleAllocated() || FDockedHandle != nullptr || form == nullptr || !form->HandleAllocated())
        return;
    const TdxBarDockingStyle style = GetDockingStyle();
    const bool docked = style != dsNone;
    // A floating bar's docked window waits, hidden, in the first edge site.
    TdxDockControl* site = docked ? nullptr : manager->GetDockSite(dsLeft);
    if (!docked && site == nullptr)
        return;
    // Creating a window writes to FHandle and may change FShowing and the bounds, so all three are
    // saved and put back afterwards.
    HWND current = FHandle;
    const bool showing = FShowing;
    const TRect bounds = GetBoundsRect();
    FPreparedParent = docked ? form->Handle() : site->Handle();
    FPreparing = true;
    ++FSwitching;
    // The base setter is called directly: the override in this class would clear FTruncated for a
    // change that is only on loan.
    TCustomdxBarControl::SetDockingStyle(docked ? dsNone : dsLeft);
    FHandle = nullptr;
    HWND prepared = nullptr;
    try {
        // This skips the class's own CreateWnd, with its caption and translucency steps, while the
        // overridden CreateParams and CreateWindowHandle still run and see FPreparing.
        TWinControl::CreateWnd();
        prepared = FHandle;
    } catch (...) {
        // A failed creation must leave the bar as it was, so everything changed above is put back
        // before the exception goes on.
        FHandle = current;
        FShowing = showing;
        FPreparing = false;
        TCustomdxBarControl::SetDockingStyle(style);
        --FSwitching;
        throw;
    }
    FHandle = current;
    FShowing = showing;
    FPreparing = false;
    TCustomdxBarControl::SetDockingStyle(style);
    // The new window laid the controls out for its shape and lent the canvas its DC.
    static_cast<TControlCanvas*>(GetCanvas())->FreeHandle();
    if (GetBoundsRect() != bounds)
        SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    RecalcViewInfo();
    --FSwitching;
    // Until it is taken, the prepared window answers its messages itself.
    ::SetWindowLongPtr(prepared, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProc));
    // One of the two is the window in use and the other the spare. A FDockedHandle that is set is
    // also the sign that a pair exists.
    FDockedHandle = docked ? current : prepared;
    FFloatingHandle = docked ? prepared : current;
}

// Switches the control to the prepared window of the given style. Going from one dock site to
// another, next equals previous and the window merely changes its parent. The pair must exist,
// which Redock checks before calling.
void TdxBarControl::TakePreparedHandle(TdxBarDockingStyle style, TdxDockControl* dockControl)
{
    HWND previous = FHandle;
    HWND next = style != dsNone ? FDockedHandle : FFloatingHandle;
    TWinControl* form = GetBarManager() != nullptr ? GetBarManager()->GetOwnerControl() : nullptr;
    // The timer and the canvas's device context belong to the window being left, so both are let
    // go while FHandle still names it.
    StopMarkTimer();
    static_cast<TControlCanvas*>(GetCanvas())->FreeHandle();
    // Out of the old parent's list without losing a window: the handle is held aside meanwhile.
    FHandle = nullptr;
    if (GetParent() != nullptr && GetParent() != dockControl)
        SetParent(nullptr);
    FHandle = previous;
    if (next != previous) {
        // The procedure chain (ours, and whatever subclassed it) moves to the new window.
        const LONG_PTR head = ::GetWindowLongPtr(previous, GWL_WNDPROC);
        ::SetWindowLongPtr(previous, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProc));
        ::SetWindowLongPtr(next, GWL_WNDPROC, head);
        // Bare child windows (in-place editors) go along.
        for (HWND child = ::GetWindow(previous, GW_CHILD); child != nullptr;) {
            // Read before the child moves: afterwards its next sibling would be one in the new
            // window, and the walk would lose the rest.
            HWND following = ::GetWindow(child, GW_HWNDNEXT);
            ::SetParent(child, next);
            child = following;
        }
        FHandle = next;
    }
    SetDockingStyle(style);
    FDockControl = dockControl;
    if (dockControl != nullptr) {
        // The window is put under the site before the control joins the site's list, so both sides
        // agree on the parent once SetParent runs.
        FParentWindow = nullptr;
        ::SetParent(FHandle, dockControl->Handle());
        SetParent(dockControl);
    } else if (form != nullptr && form->HandleAllocated()) {
        FParentWindow = form->Handle();
    }
    // The window takes the control's place and measures its frame for its shape.
    ::SetWindowPos(FHandle, nullptr, GetLeft(), GetTop(), GetWidth(), GetHeight(),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TdxBarControl::ReleasePreparedHandle()
{
    const HWND prepared[] = {FDockedHandle, FFloatingHandle};
    // Cleared before any window is destroyed, so UpdateAlphaBlend and a nested call find no pair.
    // Of the two handles, the one equal to FHandle is kept.
    FDockedHandle = nullptr;
    FFloatingHandle = nullptr;
    for (HWND unused : prepared) {
        if (unused == nullptr || unused == FHandle || !::IsWindow(unused))
            continue;
        // Destroyed as the control's window, so the control's record of it goes too; none of the
        // bar's own handling runs for it.
        HWND current = FHandle;
        // The control poses as the spare window for the length of DestroyWindow. FReleasingHandle
        // makes WndProc pass the messages straight to TWinControl, and the saved handle and
        // FShowing return afterwards.
        const bool showing = FShowing;
        static_cast<TControlCanvas*>(GetCanvas())->FreeHandle();
        FReleasingHandle = true;
        FHandle = unused;
        ::SetWindowLongPtr(unused, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(ObjectInstance()));
        ::DestroyWindow(unused);
        FReleasingHandle = false;
        FHandle = current;
        FShowing = showing;
    }
}

// Gives the bar a new docking style and site, where a null site means floating. The window is
// hidden, swapped or destroyed, placed in its new parent and shown again; then the old and the new
// site are laid out.
void TdxBarControl::Redock(TdxBarDockingStyle style, TdxDockControl* dockControl)
{
    if (ComponentState().Contains(csDestroying))
        return;
    TdxDockControl* oldSite = FDockControl;
    // Where the window stands on the screen, its frame included: a floating window is placed by it.
    TPoint screen{};
    if (HandleAllocated()) {
        RECT bounds;
        ::GetWindowRect(Handle(), &bounds);
        screen = {bounds.Left, bounds.Top};
    }
    // Until this is lowered, the position handlers ignore the passing sizes and places, and
    // WM_NCCALCSIZE leaves FSizeGripShown alone.
    ++FSwitching;
    try {
        SetVisible(false);
        // The prepared pair is used only during a move and while the current window is one of the
        // two. Otherwise the window is destroyed, to be made anew with the styles of the new
        // shape.
        if (FMoving && FDockedHandle != nullptr && (FHandle == FDockedHandle || FHandle == FFloatingHandle))
            TakePreparedHandle(style, dockControl);
        else if (HandleAllocated())
            DestroyHandle();
        SetDockingStyle(style);
        FDockControl = dockControl;
        if (dockControl != nullptr) {
            SetParentWindow(nullptr);
            SetParent(dockControl);
            SetVisible(true);
        } else {
            SetParent(nullptr);
            TWinControl* form = GetBarManager() != nullptr ? GetBarManager()->GetOwnerControl() : nullptr;
            if (form != nullptr && form->HandleAllocated())
                SetParentWindow(form->Handle());
            // A moved bar is placed by the move loop; one that never floated and was given no
            // place floats where it stood; otherwise at its place.
            const bool unplaced = FBar->GetFloatClientWidth() == 0 && FBar->GetFloatLeft() == 0 &&
                                  FBar->GetFloatTop() == 0;
            if (!FMoving && unplaced && (screen.X != 0 || screen.Y != 0)) {
                FBar->SetFloatLeft(screen.X);
                FBar->SetFloatTop(screen.Y);
            }
            HandleNeeded();
            // The items are laid out for the floating shape before its size is asked for below.
            RebuildBar(true);
            TSize size;
            GetDockedSize(dsNone, size);
            // The float place may lie off the screen (beside a form that fills it, or kept from
            // a larger screen): the window floats where the user can reach it.
            const TPoint place{FBar->GetFloatLeft(), FBar->GetFloatTop()};
            const TRect floating =
                ShiftedOntoArea(Bounds(place.X, place.Y, size.cx, size.cy), GetMonitorWorkArea(place));
            SetBounds(floating.Left, floating.Top, floating.Width(), floating.Height());
            SetVisible(true);
            SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
    } catch (...) {
        --FSwitching;
        throw;
    }
    // Lowered before the sites are laid out, because StoreBarPosition does nothing while the count
    // is above zero.
    --FSwitching;
    UpdateAlphaBlend();
    // The site left behind closes the gap. A bar moved within one site needs just the single
    // update below.
    if (oldSite != nullptr && oldSite != dockControl)
        oldSite->UpdateDock();
    if (dockControl != nullptr) {
        dockControl->UpdateDock();
        StoreBarPosition();
    }
}

// Begins or ends a drag of the bar. At the start the edit windows are let go before the spare
// window is made; at the end they are taken again, the spare window is destroyed and the final
// place is stored.
void TdxBarControl::SetMoving(bool value)
{
    if (FMoving == value)
        return;
    FMoving = value;
    BarMoveState().MovingBarControl = value ? this : nullptr;
    // The in-place editors let go of their windows while the bar changes windows (editing ends),
    // and take them again, in whichever window the move ends.
    LeaveOrTakeEditWindows(value);
    if (value)
        PrepareHandles();
    else
        ReleasePreparedHandle();
    UpdateAlphaBlend();
    if (!value)
        StoreBarPosition();
    RepaintBar();
}

void TdxBarControl::LeaveOrTakeEditWindows(bool leave)
{
    TdxBarItemLinks* links = GetItemLinks();
    // Goes through the showable links, not just the shown ones, so an editor whose item is out of
    // view at the moment is handled too.
    for (Integer i = 0; links != nullptr && i < links->GetShowableLinkCount(); ++i)
        if (auto* control = dynamic_cast<TdxBarWinControl*>(links->GetShowableLink(i)->GetControl())) {
            if (leave)
                control->UnhookEditWindow(false);
            else
                control->HookEditWindow();
        }
}

bool TdxBarControl::UpdateAlphaBlend()
{
    if (!HandleAllocated())
        return false;
    // A moving bar shows its translucency in its floating window, whichever is current.
    if (FMoving && FFloatingHandle != nullptr)
        return SetWindowAlpha(FFloatingHandle, FBar->FAlphaBlendValue);
    // Outside a move only a floating bar is translucent; a docked bar and a popup copy of the
    // links get 255, fully opaque.
    const BYTE alpha = FMoving || (GetDockingStyle() == dsNone && !IsPopupWindow()) ? FBar->FAlphaBlendValue : 255;
    return SetWindowAlpha(Handle(), alpha);
}

bool SetWindowAlpha(HWND wnd, BYTE alpha)
{
    const LONG exStyle = GetWindowLong(wnd, GWL_EXSTYLE);
    if (alpha < 255) {
        // The layered style has to be there first, since SetLayeredWindowAttributes fails on a
        // window without it.
        if ((exStyle & WS_EX_LAYERED) == 0)
            SetWindowLong(wnd, GWL_EXSTYLE, exStyle | LONG(WS_EX_LAYERED));
        return SetLayeredWindowAttributes(wnd, 0, alpha, LWA_ALPHA) != FALSE;
    }
    // Opaque: the window leaves the layered state and draws itself again, frame and children.
    if ((exStyle & WS_EX_LAYERED) != 0) {
        SetWindowLong(wnd, GWL_EXSTYLE, exStyle & ~LONG(WS_EX_LAYERED));
        RedrawWindow(wnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    return true;
}

void TdxBarControl::RefreshBar()
{
    if (!HandleAllocated())
        return;
    // Nothing moves, but SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE, where the borders are
    // measured again and the size grip is decided.
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RepaintBar();
}

// Copies the window's place into the bar: site, style and position when docked, position and
// client size when floating. It leaves the bar alone while a switch runs, while the bar or window
// is hidden and while the manager is being destroyed.
void TdxBarControl::StoreBarPosition()
{
    TdxBarManager* manager = GetBarManager();
    // A popup copy of the bar's links has no place of the bar's to keep.
    if (!FBar->GetVisible() || FSwitching > 0 || FStoringPosition || manager == nullptr || manager->IsDestroying() ||
        !GetVisible() || IsPopupWindow())
        return;
    // Keeps the setters below from leading back here with the values half written.
    FStoringPosition = true;
    if (GetDockingStyle() != dsNone) {
        // Only a place the site gave the window counts: while the manager updates, or before the
        // site has a window, the site has not laid it out and its position is just where it was made.
        if (FDockControl != nullptr && !FDockControl->IsAligning() && !manager->IsInLoadPhase() &&
            !manager->IsUpdating() && FDockControl->HandleAllocated()) {
            FBar->SetDockedDockingStyle(GetDockingStyle());
            FBar->SetDockedDockControl(dynamic_cast<TdxBarDockControl*>(FDockControl));
            // RowWindows is asked about the bar's row: one window there means that the bar has the
            // row to itself.
            FBar->SetOneOnRow(FDockControl->RowWindows(FBar->GetRow()).size() == 1);
            FBar->SetDockedLeft(GetLeft());
            FBar->SetDockedTop(GetTop());
        }
    } else {
        // The place is that of the window with its frame, but the size is that of the client area,
        // so a look with another frame width keeps the layout.
        FBar->SetFloatLeft(GetLeft());
        FBar->SetFloatTop(GetTop());
        FBar->SetFloatClientWidth(GetClientWidth());
        FBar->SetFloatClientHeight(GetClientHeight());
    }
    FStoringPosition = false;
}

// Sends a docked bar floating, and a floating bar back to the site it remembers, or else to its
// remembered style. Each step needs the manager's leave, and nothing happens at design time.
void TdxBarControl::ToggleDocking()
{
    TdxBarManager* manager = GetBarManager();
    if (manager == nullptr || manager->IsDesigning())
        return;
    if (GetDockingStyle() != dsNone) {
        if (manager->IsDockingAllowed(FBar, dsNone))
            FBar->SetDockingStyle(dsNone);
        return;
    }
    if (TdxBarDockControl* site = FBar->GetDockedDockControl()) {
        // When the remembered site is refused the call ends here; the remembered style is not
        // tried in its place.
        if (manager->IsDockingAllowed(FBar, site->GetDockingStyle(), site))
            FBar->SetDockControl(site);
        return;
    }
    TdxBarDockingStyle style = FBar->GetDockedDockingStyle();
    // A bar with no remembered dock place goes to the top edge, on a row of its own.
    if (style == dsNone) {
        style = dsTop;
        FBar->SetOneOnRow(true);
    }
    if (!manager->IsDockingAllowed(FBar, style))
        return;
    FBar->SetDockingStyle(style);
}

// --- Painting -------------------------------------------------------------------------------------

void TdxBarControl::Paint()
{
    HDC dc = GetCanvas()->GetHandle();
    {
        TdxBarClipScope clip(dc);
        DoPaint();
    }
    if (IsDimmedForOtherManager())
        DrawCheckerOverlay(dc, GetClientRect());
}

bool TdxBarControl::IsDimmedForOtherManager()
{
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr && manager->IsOtherManagerCustomizing();
}

// Paints in a fixed order: background, items, separators, system buttons and mark. From the items
// on, each drawn rectangle is kept out of the clip for what follows, so a later drawing cannot
// spoil an earlier one.
void TdxBarControl::DoPaint()
{
    if (ComponentState().Contains(csDestroying) || GetItemLinks() == nullptr)
        return;
    HDC dc = GetCanvas()->GetHandle();
    TdxBarPainter* painter = GetPainter();
    HBRUSH brush = GetBarBrush();
    // The base item controls draw their captions without filling behind them: the background
    // goes first, under everything. A skin paints the whole bar; otherwise the bar's own
    // background (a gradient, the dock running on) fills the client area.
    // A hot change invalidates one or two controls: the others lie outside the clip, and drawing
    // them would only be thrown away.
    TRect reach;
    const bool clipped = GetClipBox(dc, &reach) != NULLREGION;
    if (painter->UsesSkin()) {
        painter->DrawBarControlBackground(this);
    } else {
        // The background keeps the client area as its origin: filling only what the clip lets
        // through gives the same pixels there (a status bar's theme is fitted to what it fills).
        TRect fill = GetClientRect();
        if (clipped && !FBar->IsStatusBarLike())
            IntersectRect(fill, fill, reach);
        DrawBackground(dc, fill, brush, clNone);
    }
    TdxSavedClip clip = SaveClipRgn(dc);
    try {
        TCustomdxBarControlViewInfo* info = GetViewInfo();
        // Each drawn control is kept out of what is drawn after it. A control draws only within
        // the rectangle DrawItemControl clips it to, so a control drawn before is cut from the
        // clip only once a later drawing may reach it: every drawing gets the same clip, without
        // a region operation for each control of a repaint.
        std::vector<TRect> drawn;
        // Given a rectangle, cuts from the clip just the drawn rectangles that meet it; given
        // null, cuts them all. Something reaching from 18 to 42 cuts an item at 0 to 20 and leaves
        // one at 50 to 70 waiting. A cut rectangle leaves the list, since the clip keeps the cut
        // until the end.
        auto excludeDrawn = [&](const TRect* reached) {
            std::erase_if(drawn, [&](const TRect& r) {
                TRect common;
                if (reached != nullptr && !IntersectRect(common, r, *reached))
                    return false;
                ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
                return true;
            });
        };
        {
            // Drawn from the client area's origin, the background is the same wherever it is
            // drawn again: an idle item's face and ring on it need not be.
            TBackgroundShownScope background(this, painter->UsesSkin() ? nullptr : brush);
            for (int i = 0; i < info->GetItemControlViewInfoCount(); ++i) {
                TdxBarItemControl* control = info->GetItemControlViewInfo(i)->GetControl();
                const TRect r = control->GetItemRect();
                TRect shown;
                // A cheap test against the clip's bounding box comes first; the finer test against
                // the clip itself follows below.
                if (IsRectEmpty(r) || (clipped && !IntersectRect(shown, r, reach)))
                    continue;
                // The clip box of a repaint queued for two rectangles far apart (an item and the
                // mark, an item at each end) spans everything between them: a control the clip
                // itself keeps out would draw nothing.
                const TRect reached = ItemControlClip(control, r);
                if (clipped && !RectVisible(dc, &reached))
                    continue;
                excludeDrawn(&reached);
                DrawItemControl(control, GetCxCanvas(), r);
                drawn.push_back(r);
            }
        }
        // What is drawn after the controls is not clipped to a rectangle of its own.
        for (int i = 0; i < info->GetSeparatorCount(); ++i) {
            TRect r;
            unsigned char kind;
            info->GetSeparatorInfo(i, r, kind);
            excludeDrawn(nullptr);
            painter->DrawBarSeparator(this, dc, kind == 0, brush, r);
            ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
        }
        // Without a maximized child the rectangles for 0 and 1 come back empty and are skipped,
        // leaving the close button alone.
        for (int i = 0; i < 3 && HasSystemButtons(); ++i) {
            TRect r;
            GetSystemButtonRect(i, r);
            if (IsRectEmpty(r))
                continue;
            excludeDrawn(nullptr);
            // A button looks pressed only while it is held and the pointer is over it; dragged
            // off, it shows neither the hot nor the pressed look.
            painter->DrawMDIButton(this, i, r, dc, HotSystemButton() == i,
                                   PressedSystemButton() == i && HotSystemButton() == i);
            ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
        }
        if (GetDockingStyle() != dsNone && IsMarkVisible()) {
            TRect r;
            painter->CalcBarInnerRect(this, r);
            // The mark's look reaches a couple of pixels past its rectangle into the bar.
            TRect reached = r;
            InflateRect(reached, kMarkReach, kMarkReach);
            TRect shown;
            if (!IsRectEmpty(r) && (!clipped || (IntersectRect(shown, reached, reach) && RectVisible(dc, &reached)))) {
                // The button's face goes under the glyph: a look with a gradient or framed mark
                // would otherwise leave the mark blank.
                excludeDrawn(nullptr);
                painter->DrawMarkButton(this, GetCxCanvas(), brush, r);
                ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
            }
        }
    } catch (...) {
        // The canvas's device context is used again after this call, so the clip is restored on
        // the failing path as well.
        RestoreClipRgn(dc, clip);
        throw;
    }
    RestoreClipRgn(dc, clip);
}

void TdxBarControl::DrawBackground(HDC dc, const TRect& r, HBRUSH brush, TColor color)
{
    // The whole client area is passed as the origin and r as the part to fill, so a gradient or
    // bitmap stays in line when just a part is repainted.
    TRect origin = GetClientRect();
    GetPainter()->DrawBarBackground(this, dc, color, brush != nullptr ? brush : GetBarBrush(), origin, r);
}

void TdxBarControl::RepaintItem(TdxBarItemControl* control)
{
    if (!HandleAllocated() || control == nullptr)
        return;
    TRect r = control->GetItemRect();
    // No erasing is asked for, because DoPaint lays the background under the item itself.
    InvalidateRect(Handle(), &r, FALSE);
}

void TdxBarControl::PaintNonClient(HDC dc)
{
    TdxBarPainter* painter = GetPainter();
    if (painter->UsesSkin()) {
        painter->DrawBarNonClient(this, dc);
        return;
    }
    // w is the whole window from its own corner, and c is the client part inside the borders. A
    // 200 by 50 window with borders 4, 20, 4 and 4 gives c from (4, 20) to (196, 46); the ring
    // filled below is the difference.
    const TRect w{0, 0, GetWidth(), GetHeight()};
    TRect border;
    painter->GetBarBorderRect(FBar, this, GetDockingStyle() != dsNone, border, false);
    const TRect c{border.Left, border.Top, w.Right - border.Right, w.Bottom - border.Bottom};
    HBRUSH brush = GetBarBrush();
    const bool docked = GetDockingStyle() != dsNone;
    if (docked && FBar->FBorderStyle == bbsNone) {
        // A status bar's frame is the strip of its size grip alone.
        if (FSizeGripShown) {
            TSize arrows;
            painter->GetScrollArrowSize(GetBarManager(), arrows);
            painter->DrawBackgroundWithSizeGrip(this, dc, brush, {w.Right - arrows.cx, w.Top, w.Right, w.Bottom});
        }
        return;
    }
    HRGN ring = CreateRectRgn(w.Left, w.Top, w.Right, w.Bottom);
    HRGN inner = CreateRectRgn(c.Left, c.Top, c.Right, c.Bottom);
    CombineRgn(ring, ring, inner, RGN_DIFF);
    // A floating frame takes the bar's plain background first, so that a painter drawing no
    // frame leaves no unpainted ring.
    if (docked)
        FillBackgroundRegion(dc, ring, brush);
    else
        FillRgn(dc, ring, brush);
    // The regions are GDI objects owned here, so they are deleted once the ring is filled, before
    // the branches that return.
    DeleteObject(inner);
    DeleteObject(ring);
    if (docked) {
        painter->DrawBarNonClientArea(this, dc, brush, w);
        return;
    }
    int frameWidth = 0;
    painter->DrawFloatingFrame(this, dc, brush, frameWidth, w);
    TRect caption;
    painter->GetFloatingCaptionRect(w, caption);
    painter->DrawFloatingCaption(this, dc, brush, true, caption);
    if (HasCloseButton()) {
        TRect close;
        GetCloseButtonRect(close);
        // GetCloseButtonRect answers in client coordinates, while this device context starts at
        // the window's corner, so the borders are added back.
        OffsetRect(close, border.Left, border.Top);
        painter->DrawCloseButton(this, dc, close);
    }
}

void TdxBarControl::CaptionChanged()
{
    if (!HandleAllocated())
        return;
    SetWindowText(Handle(), FBar->GetCaption().c_str());
    // A region argument of 1 stands for the whole frame, so the caption is redrawn with the new
    // text.
    Perform(WM_NCPAINT, 1, 0);
}

// --- Close button ---------------------------------------------------------------------------------

void TdxBarControl::GetCloseButtonRect(TRect& r)
{
    // Stays empty when there is no close button. Callers can then test a point against it without
    // asking first, because PtInRect finds nothing in an empty rectangle.
    r = {};
    if (!HasCloseButton())
        return;
    TdxBarPainter* painter = GetPainter();
    TRect border;
    painter->GetBarBorderRect(FBar, this, false, border, false);
    TRect caption;
    painter->GetFloatingCaptionRect({0, 0, GetWidth(), GetHeight()}, caption);
    OffsetRect(caption, -border.Left, -border.Top);  // into client coordinates
    const int h = painter->GetSmallCaptionHeight();
    // The box is centred in a square at the caption's right end. With the caption ending at 196,
    // its top at -20, h 16 and a 10 by 10 box, the square starts at (180, -20) and the box at
    // (183, -17). The top is negative because the caption lies above the client area.
    const TRect square{caption.Right - h, caption.Top, caption.Right, caption.Top + h};
    TSize box;
    painter->GetCaptionButtonSizeXY(box);
    r.Left = square.Left + (square.Width() - box.cx) / 2;
    r.Top = square.Top + (square.Height() - box.cy) / 2;
    r.Right = r.Left + box.cx;
    r.Bottom = r.Top + box.cy;
}

// State 2 is held with the pointer over the button, 1 is hot or held with the pointer away, and 0
// is idle. The button is drawn at once through the window's device context, without waiting for a
// frame repaint.
void TdxBarControl::SetCloseButtonState(int state)
{
    if (FCloseButtonState == state)
        return;
    FCloseButtonState = state;
    if (!HandleAllocated())
        return;
    TRect r;
    GetCloseButtonRect(r);
    TRect border;
    GetPainter()->GetBarBorderRect(FBar, this, false, border, false);
    OffsetRect(r, border.Left, border.Top);
    HDC dc = GetWindowDC(Handle());
    GetPainter()->DrawCloseButton(this, dc, r);
    ReleaseDC(Handle(), dc);
}

// --- System buttons -------------------------------------------------------------------------------

bool TdxBarControl::HasSystemMenu()
{
    // The menu and its three buttons exist on the main menu bar alone, and only while the active
    // MDI child is maximized and has a system menu.
    return IsMainMenu() && ActiveMDIChild.Window != nullptr && ActiveMDIChild.Maximized &&
           ActiveMDIChild.HasSystemMenu;
}

bool TdxBarControl::HasSystemButtons()
{
    TdxBarManager* manager = GetBarManager();
    // The manager can ask for a close button with no maximized child; then index 2 is the single
    // button there is.
    return HasSystemMenu() || (IsMainMenu() && manager != nullptr && manager->GetShowCloseButton());
}

TSize TdxBarControl::GetSystemButtonSize()
{
    return {GetSystemMetrics(SM_CXMENUSIZE) - 2, GetSystemMetrics(SM_CYMENUSIZE) - 4};
}

// Gives the space the buttons take along the bar, or across it. With a 17 by 16 button on a
// horizontal bar, three buttons take 3 * 17 + 2 = 53 along and 16 across. The 2 is the gap before
// the close button, which GetSystemButtonRect adds as well, so the two must change together.
int TdxBarControl::GetSystemButtonsExtent(bool across)
{
    if (!HasSystemButtons())
        return 0;
    const TSize size = GetSystemButtonSize();
    const bool alongY = IsVerticalDocked() != across;
    const int one = alongY ? size.cy : size.cx;
    return HasSystemMenu() && !across ? 3 * one + 2 : one;
}

void TdxBarControl::GetSystemButtonRect(int index, TRect& r)
{
    r = {};
    if (!HasSystemButtons() || (!HasSystemMenu() && index != 2))
        return;
    const TSize size = GetSystemButtonSize();
    const TRect client = GetClientRect();
    const bool vertical = IsVerticalDocked();
    const int extentAlong = vertical ? client.Height() : client.Width();
    const int w = vertical ? size.cy : size.cx;
    const int h = vertical ? size.cx : size.cy;
    // The buttons end flush with the bar. With a client width of 400, w 17 and an extent of 53
    // they start at 347, 364 and, with the gap of 2, 383, so the last ends at 400.
    int along = HasSystemMenu() ? extentAlong + index * w - GetSystemButtonsExtent() : extentAlong - w;
    if (HasSystemMenu() && index == 2)
        along += 2;
    // Across the bar the buttons sit in the middle of the row they end.
    const int acrossExtent = vertical ? client.Width() : client.Height();
    int rowStart = 0, rowHeight = acrossExtent;
    if (CanWrapItems() && GetItemLinks() != nullptr && GetItemLinks()->GetShownLinkCount() > 0) {
        TdxBarItemControl* last = GetItemLinks()->GetShownLink(GetItemLinks()->GetShownLinkCount() - 1)->GetControl();
        const auto it = FRowHeights.find(last);
        if (it != FRowHeights.end() && it->second > 0) {
            rowHeight = it->second;
            // On a wrapped bar the buttons belong to the last row. With a client height of 50 and
            // a last row of 24 the row starts at 26, and a button 14 high is placed at 31.
            rowStart = acrossExtent - rowHeight;
        }
    }
    const int across = rowStart + (rowHeight - h) / 2;
    r = vertical ? TRect{across, along, across + h, along + w} : TRect{along, across, along + w, across + h};
}

bool TdxBarControl::IsSystemButtonEnabled(int index)
{
    // Restore is enabled whenever it is asked about, and so is a close button that stands alone;
    // the others follow the greyed flags of the child's menu.
    if (index == 1 || (index == 2 && !HasSystemMenu()))
        return true;
    return index >= 0 && index <= 2 && !ActiveMDIChild.Greyed[index];
}

int TdxBarControl::SystemButtonAt(const TPoint& p)
{
    // Buttons that are not there have empty rectangles, which contain no point, so -1 covers both
    // a miss and a bar without buttons.
    for (int i = 0; i < 3; ++i) {
        TRect r;
        GetSystemButtonRect(i, r);
        if (PtInRect(r, p))
            return i;
    }
    return -1;
}

void TdxBarControl::RepaintSystemButtons()
{
    if (!HandleAllocated())
        return;
    for (int i = 0; i < 3; ++i) {
        TRect r;
        GetSystemButtonRect(i, r);
        InvalidateRect(Handle(), &r, FALSE);
    }
}

// --- Mark -----------------------------------------------------------------------------------------

void TdxBarControl::SetMarkState(int value)
{
    // Mark states: 0 is idle, 1 is hot and 2 means that the quick customization popup is open.
    // While customizing, the state is frozen.
    if (IsCustomizing() || value == FMarkState)
        return;
    const bool dropDownClosed = FMarkState == 2;
    FMarkState = value;
    StopMarkTimer();
    // A hot mark on a floating bar is watched by a timer, which returns it to idle once the cursor
    // is gone.
    if (value == 1 && GetDockingStyle() == dsNone && HandleAllocated())
        FMarkTimer = SetTimer(Handle(), kMarkTimerId, kMarkTimerInterval, nullptr);
    if (value == 1)
        GetMarkHint(ShownHint);
    else if (value == 0 && GetSelectedControl() == nullptr)
        ShownHint.clear();
    GetPainter()->InvalidateMark(this);
    if (value == 2) {
        // The quick customization popup drops below the mark.
        TRect mark;
        GetSizingRect(mark);
        if (HandleAllocated()) {
            const TPoint origin = ClientToScreen({0, 0});
            OffsetRect(mark, origin.X, origin.Y);
        }
        GetBarDesignController()->ShowQuickControl(this, mark);
    } else if (dropDownClosed && HasBarDesignController()) {
        // Closing the popup can lead to the end of this control, so the guard is asked before the
        // members are used again. A popup that belongs to another bar is left open.
        TcxObjectLinkGuard alive(this);
        TdxBarQuickControl* quick = GetBarDesignController()->QuickControl();
        if (quick != nullptr && quick->GetParentBar() == this)
            GetBarDesignController()->CloseQuickControl();
        if (!alive.Alive())
            return;
    }
    if (dropDownClosed)
        BarMarkDropDownClosed(this);
}

void TdxBarControl::StopMarkTimer()
{
    // KillTimer needs the window that the timer was set on, so callers stop the timer before that
    // window is replaced or destroyed.
    if (FMarkTimer != 0 && HandleAllocated())
        KillTimer(Handle(), kMarkTimerId);
    FMarkTimer = 0;
}

void TdxBarControl::MarkTimerTick()
{
    POINT cursor;
    GetCursorPos(&cursor);
    TRect r;
    GetSizingRect(r);
    // As long as the pointer rests on the mark of a visible bar, the timer goes on. Otherwise it
    // stops, and a hot mark turns idle; an open popup, state 2, is not touched.
    if (IsWindowVisible(Handle()) && PtInRect(r, ScreenToClient(cursor)))
        return;
    StopMarkTimer();
    if (FMarkState == 1)
        SetMarkState(0);
}

// --- Mouse ----------------------------------------------------------------------------------------

void TdxBarControl::DoRightClick(TdxBarItemControl* control)
{
    if (IsCustomizing()) {
        TCustomdxBarControl::DoRightClick(control);
        return;
    }
    GetBarDesignController()->ShowToolbarsPopup(GetBarManager(), GetPainter());
}

void TdxBarControl::MouseDownOnControl(TMouseButton button, TShiftState shift, bool inClient,
                                       TdxBarItemControl* control, const TPoint& p)
{
    if (button == mbRight)
        ReleaseCapture();
    else if (button == mbLeft && GetDockingStyle() == dsNone && IsOutsidePopupWindow())
        ActivateOwnerForm();
    // The base step can run item handlers that destroy the bar. The tests that follow go in order:
    // caption buttons, system buttons, dragging, the mark, then the rest of the frame, and the
    // first match takes the press.
    TcxObjectLinkGuard alive(this);
    TCustomdxBarControl::MouseDownOnControl(button, shift, inClient, control, p);
    if (!alive.Alive() || button != mbLeft)
        return;
    if (PressCaptionButton(p))
        return;
    if (HasSystemButtons() && !IsCustomizing()) {
        const int index = SystemButtonAt(p);
        if (index >= 0 && IsSystemButtonEnabled(index)) {
            sMDIPressed = sMDIHot = true;
            sMDIPressedIndex = sMDIHotIndex = index;
            RepaintSystemButtons();
            SetCapture(Handle());
            return;
        }
    }
    // NCHitTest reports the empty parts of the bar to Windows as client area but records HTCAPTION
    // here, so the press arrives as a client one and starts the drag at this point.
    if (FHitCode == HTCAPTION) {
        POINT cursor;
        GetCursorPos(&cursor);
        RECT wr;
        ::GetWindowRect(Handle(), &wr);
        // The grab point is kept relative to the window's corner, together with the size at the
        // start, for the loop that moves the bar.
        FDragStart = {cursor.X - wr.Left, cursor.Y - wr.Top};
        FDragStartSize = {wr.Right - wr.Left, wr.Bottom - wr.Top};
        if (DragDockLoopHook) {
            DragDockLoopHook(this);
        } else if (GetDockingStyle() == dsNone) {
            // Without the drag-and-dock loop a floating bar is moved by the system.
            ReleaseCapture();
            // The system's own move loop takes the mouse itself, so the capture is released before
            // it is started.
            SendMessage(Handle(), WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(cursor.X, cursor.Y));
        }
        return;
    }
    TRect mark;
    GetSizingRect(mark);
    if (GetPainter()->BarAllowQuickCustomizing(this) && IsMarkVisible() && PtInRect(mark, p)) {
        // A press on the mark opens the popup; when it is open already, the press closes it and
        // leaves the mark hot under the pointer.
        SetMarkState(FMarkState != 2 ? 2 : 1);
        return;
    }
    // Codes other than client and 0 are handed on as non-client presses. That is how a close
    // button recorded as HTCLOSE reaches the loop in NCLButtonDown.
    if (!IsCustomizing() && !inClient && FHitCode != HTCLIENT && FHitCode != 0) {
        POINT cursor;
        GetCursorPos(&cursor);
        ReleaseCapture();
        SendMessage(Handle(), WM_NCLBUTTONDOWN, WPARAM(FHitCode), MAKELPARAM(cursor.X, cursor.Y));
    }
}

// A press on a toolbar's control makes the toolbar the active bar with that control selected (a
// press on an already active toolbar only ends the control's own press); a button then holds the
// mouse until the release, which clicks it.
void TdxBarControl::ControlClicked(TdxBarItemControl* control)
{
    if (control != nullptr && control->GetEnabled() && control->CanActivate()) {
        TcxObjectLinkGuard alive(this);
        TdxBarManager* manager = GetBarManager();
        const bool keyboardActive = manager != nullptr && manager->KeyboardActiveObject == this;
        // An active bar just ends the press on the control, unless the behaviour bit is set and
        // the bar is not the manager's keyboard object; then it is activated again like an
        // inactive one.
        if (GetIsActive() && ((GetBehaviorOptions() & 0x20) == 0 || keyboardActive))
            control->DoMouseUp(true);
        else
            ActivateForKeyboard(control);
        if (!alive.Alive())
            return;
        if (GetIsActive() && !control->HasInPlaceWindow())
            SetKeyboardSelection(true);
        // The selected control is asked about, not the one clicked, because activation may have
        // chosen another or none.
        if (dynamic_cast<TdxBarButtonLikeControl*>(GetSelectedControl()) != nullptr && HandleAllocated()) {
            FPressedControl = GetSelectedControl();
            SetCapture(Handle());
            RepaintItem(FPressedControl);
        }
    } else if (GetIsActive()) {
        // A press on empty space, or on a control that cannot be activated, ends the bar's active
        // state.
        SetIsActive(false);
    }
    TCustomdxBarControl::ControlClicked(control);
}

// Selecting a control on an active toolbar activates it: a sub-item opens its menu, an edit shows
// its editor.
void TdxBarControl::SetSelectedControl(TdxBarItemControl* control)
{
    TdxBarItemControl* before = GetSelectedControl();
    TcxObjectLinkGuard alive(this);
    TCustomdxBarControl::SetSelectedControl(control);
    // The base call may destroy the bar or lead to a different selection. Activation therefore
    // follows only when this control is newly selected, still selected and not active yet, which
    // also keeps a nested call from activating it twice.
    if (!alive.Alive() || control == nullptr || control == before || GetSelectedControl() != control ||
        control->GetActive() || IsCustomizing())
        return;
    if (dynamic_cast<TdxBarSubItemControl*>(control) != nullptr)
        control->DoMouseDown(false, {});
    else
        control->ControlActivate(true);
}

void TdxBarControl::ShowSelectedControl(TdxBarItemControl* control, TMouseButton button, TShiftState shift)
{
    // With no control to show, the bar leaves its active state before the base step runs.
    if (control == nullptr)
        SetIsActive(false);
    TCustomdxBarControl::ShowSelectedControl(control, button, shift);
}

void TdxBarControl::DoSetIsActive(bool value)
{
    // The clearing up comes before the base call, because the tests below still need the old
    // active state and the old selection.
    if (!value) {
        TdxBarItemControl* selected = GetSelectedControl();
        if (selected != nullptr && GetKeyboardSelection())
            selected->SetHotTracked(false);
        if (auto* button = dynamic_cast<TdxBarButtonControl*>(selected); button != nullptr && GetIsActive() &&
                                                                        button->GetActive())
            button->ControlInactivate(true);
        SetKeyboardSelection(false);
    }
    TcxObjectLinkGuard alive(this);
    TCustomdxBarControl::DoSetIsActive(value);
    // Keyboard mode is left after the base has made the bar inactive, and only if the control
    // outlived that.
    if (alive.Alive() && !value)
        LeaveKeyboardMode();
}

void TdxBarControl::MouseMoveOnControl(TShiftState shift, const TPoint& p, TdxBarItemControl* control)
{
    // A held caption button or system button takes all the moves until its release, so items, mark
    // and hints do not react during the press.
    if (FPressedCaptionButton >= 0) {
        FollowPressedCaptionButton(p);
        return;
    }
    if (sMDIPressed) {
        // While a system button is held only its pressed look follows the pointer.
        const bool hot = SystemButtonAt(p) == sMDIPressedIndex;
        if (hot != sMDIHot) {
            sMDIHot = hot;
            sMDIHotIndex = sMDIPressedIndex;
            RepaintSystemButtons();
        }
        return;
    }
    if (HasSystemButtons()) {
        const int index = SystemButtonAt(p);
        // A greyed button never turns hot; it counts the same as no button at all.
        const int hot = index >= 0 && IsSystemButtonEnabled(index) ? index : -1;
        if (hot != HotSystemButton()) {
            sMDIHot = hot >= 0;
            sMDIHotIndex = hot;
            RepaintSystemButtons();
        }
    }
    // Leaving the mark is only noted here and done after the base step, so an item's hot state is
    // settled before the mark goes idle and clears the hint text.
    bool resetMark = false;
    const bool mouseActive = !IsMouseInactive(true);
    if (mouseActive) {
        TdxBarPainter* painter = GetPainter();
        if (GetActiveBarControl() == nullptr && painter->BarAllowQuickCustomizing(this) && IsMarkVisible() &&
            FMarkState != 2) {
            TRect r;
            GetSizingRect(r);
            if (PtInRect(r, p))
                SetMarkState(1);
            else
                resetMark = FMarkState == 1;
        }
        if (HasCloseButton() && painter->GetCaptionButtonsExtra() != 0) {
            TRect r;
            GetCloseButtonRect(r);
            SetCloseButtonState(PtInRect(r, p) ? 1 : 0);
        }
    }
    TcxObjectLinkGuard alive(this);
    TCustomdxBarControl::MouseMoveOnControl(shift, p, control);
    if (alive.Alive() && resetMark)
        SetMarkState(0);
    // After the item controls: a hot caption button's hint request outlasts the base step's.
    if (alive.Alive() && mouseActive)
        TrackCaptionButtons(&p);
}

void TdxBarControl::MouseLeaveBar()
{
    TCustomdxBarControl::MouseLeaveBar();
    TrackCaptionButtons(nullptr);
    // An active bar keeps the look of its close and system buttons when the mouse leaves; a hot
    // mark goes idle in either case.
    if (!GetIsActive()) {
        SetCloseButtonState(0);
        if (HasSystemButtons() && !sMDIPressed && sMDIHot) {
            sMDIHot = false;
            sMDIHotIndex = -1;
            RepaintSystemButtons();
        }
    }
    if (FMarkState == 1)
        SetMarkState(0);
}

// --- Messages -------------------------------------------------------------------------------------

void TdxBarControl::NCHitTest(TMessage& message)
{
    // Gives two answers. message.Result tells Windows which kind of mouse message to send, and
    // FHitCode tells this class what was hit; they differ where the bar wants a client message for
    // a part that acts like a caption or a button.
    const TPoint screen = LParamToPoint(message.LParam);
    const TPoint p = ScreenToClient(screen);
    const TRect client = GetClientRect();
    const TRect w{0, 0, GetWidth(), GetHeight()};
    TRect border;
    GetPainter()->GetBarBorderRect(FBar, this, GetDockingStyle() != dsNone, border, false);
    // Points left of or above the client area are negative in p. With borders 4 and 20, p (-2,
    // -10) becomes window point (2, 10).
    const TPoint pw{p.X + border.Left, p.Y + border.Top};  // window coordinates
    int result = PtInRect(client, p) ? HTCLIENT : HTNOWHERE;
    TdxBarItemControl* control = result == HTCLIENT ? ItemControlAtPos(p) : nullptr;
    const bool activatable = control != nullptr && (IsCustomizing() || control->CanActivate());
    FHitCode = result;
    if (GetDockingStyle() != dsNone) {
        if (activatable) {
            FHitCode = HTCLIENT;
            message.Result = HTCLIENT;
            return;
        }
        TRect grip;
        GetSizeGripRect(grip);
        if (FSizeGripShown && PtInRect(grip, pw)) {
            FHitCode = HTBOTTOMRIGHT;
            message.Result = HTBOTTOMRIGHT;
            return;
        }
        // The finger has negative coordinates along the bar and is kept for dragging, so the mark
        // and the system buttons are tested only outside it.
        const bool inFinger = IsVerticalDocked() ? p.Y < 0 : p.X < 0;
        TRect mark;
        GetSizingRect(mark);
        if (!inFinger && (SystemButtonAt(p) >= 0 || (IsMarkVisible() && PtInRect(mark, p)))) {
            // The code 0 is neither a caption nor a frame code, so MouseDownOnControl starts no
            // drag and forwards nothing; the buttons and the mark are found there by position.
            FHitCode = 0;
            message.Result = HTCLIENT;
            return;
        }
        // Whatever is left of a docked bar, its empty space included, can be used to drag it.
        FHitCode = HTCAPTION;
        message.Result = HTCLIENT;
        return;
    }
    // Floating: the frame sizes along one edge only, never from a corner.
    const int fw = GetPainter()->GetFrameWidth();
    const int fh = GetPainter()->GetFrameHeight();
    if (result == HTNOWHERE) {
        // With a frame 4 wide on a window 200 wide, X from 0 to 3 is the left edge and 196 to 199
        // the right. Top and bottom are asked first, so a corner point such as (2, 1) counts as
        // the top edge.
        const bool left = pw.X < fw, right = pw.X >= w.Right - fw;
        const bool top = pw.Y < fh, bottom = pw.Y >= w.Bottom - fh;
        if (top)
            result = HTTOP;
        else if (bottom)
            result = HTBOTTOM;
        else if (left)
            result = HTLEFT;
        else if (right)
            result = HTRIGHT;
    }
    if (result == HTNOWHERE) {
        TRect mark, close;
        GetSizingRect(mark);
        GetCloseButtonRect(close);
        if (!IsCustomizing() && IsMarkVisible() && PtInRect(mark, p)) {
            FHitCode = HTCLIENT;
            message.Result = HTCLIENT;
        } else if (PtInRect(close, p)) {
            // The standard looks let Windows send a non-client press for the close button; the
            // others take a client press, which MouseDownOnControl passes on as a non-client one.
            // Both ways end in NCLButtonDown.
            if (GetPainter()->IsStandardFamily()) {
                FHitCode = HTCLIENT;
                message.Result = HTCLOSE;
            } else {
                FHitCode = HTCLOSE;
                message.Result = HTCLIENT;
            }
        } else {
            FHitCode = HTCAPTION;
            message.Result = HTCLIENT;
        }
        return;
    }
    if (result == HTCLIENT) {
        // The client area of a floating bar drags it too, except over an item that can be
        // activated or a system button.
        FHitCode = activatable || SystemButtonAt(p) >= 0 ? HTCLIENT : HTCAPTION;
        message.Result = HTCLIENT;
        return;
    }
    FHitCode = result;
    message.Result = result;
}

void TdxBarControl::NCLButtonDown(TMessage& message)
{
    TcxObjectLinkGuard alive(this);
    if (GetDockingStyle() == dsNone && IsOutsidePopupWindow()) {
        HideWithParentMenus();
        if (!alive.Alive())
            return;
    }
    TRect close;
    GetCloseButtonRect(close);
    POINT cursor;
    GetCursorPos(&cursor);
    // Just the close button of a floating bar is handled here; other frame presses, such as sizing
    // an edge, go on to the base.
    if (GetDockingStyle() != dsNone || !PtInRect(close, ScreenToClient(cursor))) {
        TCustomdxBarControl::WndProc(message);
        return;
    }
    // The close button's own loop: the click counts only when released over the button.
    ActivateOwnerForm();
    if (!alive.Alive())
        return;
    const HWND wnd = Handle();
    SetCloseButtonState(2);
    SetCapture(wnd);
    bool over = true, clicked = false;
    for (;;) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        // The quit message was taken out of the queue here, so it is posted again for the outer
        // message loop to end by.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == wnd) {
            // With the capture set, moves arrive in client coordinates even outside the client
            // area, the same coordinates as close.
            over = PtInRect(close, LParamToPoint(msg.lParam));
            SetCloseButtonState(over ? 2 : 1);
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            over = msg.hwnd == wnd && PtInRect(close, LParamToPoint(msg.lParam));
            clicked = over;
            break;
        }
        // A release queued before the loop took the mouse comes as a non-client one, in screen
        // coordinates; it ends the press all the same.
        if (msg.message == WM_NCLBUTTONUP) {
            over = msg.hwnd == wnd && PtInRect(close, ScreenToClient(LParamToPoint(msg.lParam)));
            clicked = over;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        // A dispatched message can destroy the bar or take the capture away. Either ends the press
        // with clicked still false.
        if (!alive.Alive() || GetCapture() != wnd)
            break;
    }
    if (!alive.Alive())
        return;
    if (GetCapture() == wnd)
        ReleaseCapture();
    SetCloseButtonState(over ? 1 : 0);
    message.Result = 0;
    // The 1 asks the handler to hide the bar; a double click on the caption posts 0, which toggles
    // docking.
    if (clicked)
        PostMessage(wnd, kToggleDockingMessage, 1, 0);
}

void TdxBarControl::Sizing(TMessage& message)
{
    // The rectangle being dragged, in screen coordinates and with the frame. The layout decides
    // which sizes are possible, so the rectangle is replaced by the size the items really need.
    auto* r = reinterpret_cast<TRect*>(message.LParam);
    const TSize border = GetBorderSize(dsNone);
    TSize size;
    switch (message.WParam) {
    case WMSZ_LEFT:
    case WMSZ_RIGHT:
        // The dragged edge moves and the opposite one stays. With borders of 8 and 26, a width of
        // 208 offers 200 to the layout; if the items take 180 by 46, the window becomes 188 by 72.
        CalcSize(dsNone, r->Width() - border.cx, size);
        if (message.WParam == WMSZ_LEFT)
            r->Left = r->Right - (size.cx + border.cx);
        else
            r->Right = r->Left + size.cx + border.cx;
        r->Bottom = r->Top + size.cy + border.cy;
        break;
    case WMSZ_TOP:
    case WMSZ_BOTTOM:
        // Dragging the top or bottom works the other way round: the height is offered, and the
        // width follows from the layout.
        CalcSizeForHeight(dsNone, r->Height() - border.cy, size);
        if (message.WParam == WMSZ_TOP)
            r->Top = r->Bottom - (size.cy + border.cy);
        else
            r->Bottom = r->Top + size.cy + border.cy;
        r->Right = r->Left + size.cx + border.cx;
        break;
    // For any other edge or corner the present window rectangle is put back, so the size does not
    // change.
    default: {
        RECT wr;
        ::GetWindowRect(Handle(), &wr);
        *r = TRect{wr.Left, wr.Top, wr.Right, wr.Bottom};
        break;
    }
    }
    // The window may rise no more than 15 pixels above the screen's origin: a Top of -40 is
    // shifted down by 25 to -15, with the size unchanged.
    if (r->Top < -15)
        OffsetRect(*r, 0, -15 - r->Top);
    message.Result = 1;
}

void TdxBarControl::WindowPosChanging(TMessage& message)
{
    auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
    if ((pos->flags & SWP_NOMOVE) != 0 && (pos->flags & SWP_NOSIZE) != 0)
        return;
    // A part that the request leaves out is filled in from the present place or size, so the test
    // below sees the full rectangle to come.
    const int w = (pos->flags & SWP_NOSIZE) != 0 ? GetWidth() : pos->cx;
    const int h = (pos->flags & SWP_NOSIZE) != 0 ? GetHeight() : pos->cy;
    const int x = (pos->flags & SWP_NOMOVE) != 0 ? GetLeft() : pos->x;
    const int y = (pos->flags & SWP_NOMOVE) != 0 ? GetTop() : pos->y;
    POINT cursor;
    GetCursorPos(&cursor);
    const TRect work = GetWorkArea({cursor.X, cursor.Y});
    const TRect r{x, y, x + w, y + h};
    // Any overlap with the work area is enough, so a window partly over the edge stays where it
    // was put.
    if (r.Right > work.Left && r.Left < work.Right && r.Bottom > work.Top && r.Top < work.Bottom)
        return;
    // Off every monitor: back to the nearest edge of the work area under the cursor.
    int nx = x, ny = y;
    if (r.Right <= work.Left)
        nx = work.Left;
    else if (r.Left >= work.Right)
        nx = work.Right - w;
    // The two directions are corrected separately. For a work area from 0 to 1920 and a window 200
    // wide asked to X 2000, nx becomes 1720 while ny stays as it was if the rows overlap.
    if (r.Bottom <= work.Top)
        ny = work.Top;
    else if (r.Top >= work.Bottom)
        ny = work.Bottom - h;
    pos->x = nx;
    pos->y = ny;
    // A plain resize carries SWP_NOMOVE, and with that flag the corrected place would be ignored.
    pos->flags &= ~UINT(SWP_NOMOVE);
}

void TdxBarControl::WindowPosChanged(TMessage& message)
{
    TCustomdxBarControl::WndProc(message);
    // During a switch, Redock or the move code places the window itself and stores the result when
    // it is done.
    if (FSwitching > 0 || ComponentState().Contains(csDestroying))
        return;
    // A floating bar keeps the place the user gives it, not the sizes its content asks for.
    if (GetDockingStyle() != dsNone || FUserSizing)
        StoreBarPosition();
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam);
    if (pos != nullptr && (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        FollowMarkWithQuickControl();
    // Moved away from the form's bottom edge (or back to it), the bar loses (or gets) its grip.
    if (pos != nullptr && (pos->flags & SWP_NOMOVE) == 0 && (pos->flags & SWP_NOSIZE) != 0 &&
        GetDockingStyle() != dsNone && FBar->ShowsSizeGrip() != FSizeGripShown)
        RefreshBar();
}

// The open quick customization popup hangs from the mark: where the bar moves or resizes, the
// popup goes with the mark.
void TdxBarControl::FollowMarkWithQuickControl()
{
    if (!HasBarDesignController() || !HandleAllocated())
        return;
    TdxBarQuickControl* quick = GetBarDesignController()->QuickControl();
    if (quick == nullptr || !quick->IsOpenedFrom(this))
        return;
    TRect mark;
    // The mark comes in client coordinates and the popup is placed on the screen, so the client
    // origin is added.
    GetSizingRect(mark);
    const TPoint origin = ClientToScreen({0, 0});
    OffsetRect(mark, origin.X, origin.Y);
    quick->FollowMark(mark);
}

void TdxBarControl::WndProc(TMessage& message)
{
    if (FReleasingHandle) {
        TWinControl::WndProc(message);
        return;
    }
    switch (message.Msg) {
    // Arrows, Tab and every other key reach the toolbar, which moves its selection by them.
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS; return;
    case WM_KEYDOWN:
        ToolbarKeyDown(message);
        return;
    case WM_NCCALCSIZE: {
        TRect* r = message.WParam != 0 ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0]
                                       : reinterpret_cast<TRect*>(message.LParam);
        // FSizeGripShown is decided here and read by the border, hit test and painting code. It
        // stays frozen during a switch, when the docking style and the window may not match yet.
        if (FSwitching == 0)
            FSizeGripShown = GetDockingStyle() != dsNone && FBar->ShowsSizeGrip();
        TRect border;
        GetPainter()->GetBarBorderRect(FBar, this, GetDockingStyle() != dsNone, border,
                                       GetDockingStyle() != dsNone && FSizeGripShown);
        r->Left += border.Left;
        r->Top += border.Top;
        // A window smaller than its borders gets an empty client area instead of a negative one.
        r->Right = std::max(r->Left, r->Right - border.Right);
        r->Bottom = std::max(r->Top, r->Bottom - border.Bottom);
        message.Result = 0;
        return;
    }
    case WM_NCHITTEST:
        if ((GetBehaviorOptions() & 0x80) != 0) {
            TCustomdxBarControl::WndProc(message);
            // The base answers here, and its result is copied so that presses are judged by the
            // same code.
            FHitCode = int(message.Result);
            return;
        }
        NCHitTest(message);
        return;
    case WM_NCPAINT: {
        // Equal sizes mean that there is no frame to paint, so the message goes to the base.
        if (GetClientWidth() == GetWidth() && GetClientHeight() == GetHeight())
            break;
        HDC dc = GetWindowDC(Handle());
        // A frame may draw the dock or its gradient under the whole window: the client area keeps
        // its items (a mark's state change repaints the frame but, in the client, the mark alone).
        const TPoint client = ClientToWindowPoint({0, 0});
        ExcludeClipRect(dc, client.X, client.Y, client.X + GetClientWidth(), client.Y + GetClientHeight());
        PaintNonClient(dc);
        if (IsDimmedForOtherManager())
            DrawCheckerOverlay(dc, {0, 0, GetWidth(), GetHeight()});
        ReleaseDC(Handle(), dc);
        message.Result = 0;
        return;
    }
    case WM_MOUSEACTIVATE:
        TCustomdxBarControl::WndProc(message);
        // A floating bar clicked comes to the front without taking the activation.
        if (GetDockingStyle() == dsNone && !GetIsActive())
            SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    case WM_LBUTTONUP:
        if (ReleaseCaptionButton(LParamToPoint(message.LParam)))
            return;
        if (sMDIPressed && !FIgnoreNextButtonUp) {
            const int index = sMDIPressedIndex;
            const bool over = SystemButtonAt(LParamToPoint(message.LParam)) == index;
            // The press is cleared before the capture goes and before any command runs, because a
            // command can change the child and with it the buttons. The index was saved above for
            // the command.
            sMDIPressed = sMDIHot = false;
            sMDIPressedIndex = sMDIHotIndex = -1;
            ReleaseCapture();
            RepaintSystemButtons();
            // Released beside the button, the press ends without a command.
            if (!over)
                return;
            if (HasSystemMenu()) {
                static constexpr UINT kCommands[3] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
                SendMessage(ActiveMDIChild.Window, WM_SYSCOMMAND, kCommands[index], 0);
            } else if (TdxBarManager* manager = GetBarManager(); manager != nullptr && manager->OnCloseButtonClick) {
                manager->OnCloseButtonClick(manager);
            }
            return;
        }
        break;
    case WM_NCLBUTTONDOWN: NCLButtonDown(message); return;
    case WM_CAPTURECHANGED: CancelCaptionButtonPress(); break;
    case WM_NCLBUTTONDBLCLK:
        // The classic looks answer the close button as a non-client button: a second press soon
        // after the first arrives as a double click and is a press of the button all the same.
        if (message.WParam == HTCLOSE) {
            NCLButtonDown(message);
            return;
        }
        break;
    case WM_LBUTTONDBLCLK:
        if (FHitCode == HTCAPTION) {
            // Any part recorded as caption answers a double click, the empty space of a docked bar
            // included. The change is posted, since it replaces the window handling this message.
            PostMessage(Handle(), kToggleDockingMessage, 0, 0);
            message.Result = 0;
            return;
        }
        break;
    case kToggleDockingMessage:
        if (message.WParam == 1) {
            // The close button was clicked: the bar goes, the manager hears of it.
            TdxBarManager* manager = GetBarManager();
            // The manager and the bar are held in locals, so no member of this control is read
            // after the bar is hidden, even if hiding it ends the control.
            TdxBar* bar = FBar;
            bar->SetVisible(false);
            if (manager != nullptr) {
                manager->NotifyModified();
                if (manager->OnBarClose)
                    manager->OnBarClose(manager, bar);
            }
        } else {
            ToggleDocking();
        }
        return;
    case WM_TIMER:
        if (message.WParam == kMarkTimerId) {
            MarkTimerTick();
            return;
        }
        break;
    case WM_SIZING:
        if (GetDockingStyle() == dsNone) {
            Sizing(message);
            return;
        }
        break;
    case WM_WINDOWPOSCHANGING:
        TCustomdxBarControl::WndProc(message);
        // The base answers first and its result is then corrected, so the window lands in reach.
        // Docked windows are placed by their site and are not corrected.
        if (GetDockingStyle() == dsNone && FSwitching == 0)
            WindowPosChanging(message);
        return;
    case WM_WINDOWPOSCHANGED: WindowPosChanged(message); return;
    // While this is set, WindowPosChanged stores the place of a floating bar as it changes; the
    // end of the loop stores it once more.
    case WM_ENTERSIZEMOVE: FUserSizing = true; break;
    case WM_EXITSIZEMOVE:
        FUserSizing = false;
        StoreBarPosition();
        break;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam);
        // Replaces the system's limits, which would hold a captioned window to a minimum width and
        // to about the size of the screen. Sizing then decides which sizes the items allow.
        info->ptMinTrackSize = {10, 10};
        info->ptMaxSize = {30000, 30000};
        info->ptMaxPosition = {30000, 30000};
        info->ptMaxTrackSize = {30000, 30000};
        message.Result = 0;
        return;
    }
    case WM_SETCURSOR: {
        POINT cursor;
        GetCursorPos(&cursor);
        TRect finger;
        GetFingerRect(finger);
        // Set before the base handles the message, so that it applies the cursor chosen here.
        SetCursor(CanMove() && PtInRect(finger, ScreenToClient(cursor)) ? crSizeAll : crDefault);
        break;
    }
    case WM_DESTROY: StopMarkTimer(); break;
    default: break;
    }
    TCustomdxBarControl::WndProc(message);
}

// --- Keyboard ---------------------------------------------------------------------------------------

int TdxBarControl::GetMarkState()
{
    // Keyboard navigation resting on the mark makes it look hot without changing FMarkState, so
    // the mouse tracking and its timer are not disturbed.
    return IsBarMarkSelectedInNavigation(this) ? 1 : FMarkState;
}

void TdxBarControl::ToolbarKeyDown(TMessage& message)
{
    const Word key = Word(message.WParam);
    TdxBarItemControl* selected = GetSelectedControl();
    // Asked before the base handles the key, because the key may move the selection to another
    // control.
    const bool childTakes = selected != nullptr && selected->GetEnabled() && selected->WantsKey(key);
    TcxObjectLinkGuard alive(this);
    TCustomdxBarControl::WndProc(message);
    if (!alive.Alive() || ::GetActiveBarControl() == nullptr || childTakes)
        return;
    if (key == VK_ESCAPE) {
        // The key is marked as used up, so nothing after this handler acts on the same Escape.
        message.WParam = 0;
        HideAlone();
    }
}

void TdxBarControl::ActivateForKeyboard(TdxBarItemControl* control)
{
    // The bar under the cursor stops tracking the mouse: the keyboard owns the selection now.
    POINT cursor;
    GetCursorPos(&cursor);
    auto* under = dynamic_cast<TCustomdxBarControl*>(FindControl(WindowFromPoint(cursor)));
    if (under != nullptr && under != this && IsLiveBarControl(under))
        under->MouseLeave();
    HWND focus = GetFocus();
    // Focus already inside the bar is not recorded, so activating the bar again keeps the outside
    // window that RestoreActiveObject returns to.
    if (focus != nullptr && (!HandleAllocated() || (focus != Handle() && !IsChild(Handle(), focus))))
        FPreviousFocus = focus;
    // The customize dialog holds the activation: the form of the bar comes in front of what covers it.
    TdxBarManager* manager = GetBarManager();
    if (manager != nullptr && manager->IsCustomizing() && !IsPopupWindow() &&
        (GetParent() == nullptr || !GetParent()->Focused()) && FindHostPopupWindow(this, false) == nullptr)
        RaiseDockingForm();
    // With no control given, the first shown one that can be selected is taken; if there is none,
    // the base receives null.
    if (control == nullptr && GetItemLinks() != nullptr)
        for (int i = 0; i < GetItemLinks()->GetShownLinkCount(); ++i) {
            TdxBarItemControl* candidate = GetItemLinks()->GetShownLink(i)->GetControl();
            // The system menu's icon is no command to start on.
            if (candidate != nullptr && candidate->CanSelect() && !dynamic_cast<TSystemMenuSubItemControl*>(candidate)) {
                control = candidate;
                break;
            }
        }
    TCustomdxBarControl::ActivateForKeyboard(control);
}

void TdxBarControl::GetSizeGripRect(TRect& r)
{
    TSize arrows;
    GetPainter()->GetScrollArrowSize(GetBarManager(), arrows);
    // In window coordinates, since the grip lies in the frame: a 600 by 24 bar with 16 by 16
    // arrows has it from (584, 8) to (600, 24).
    r = {GetWidth() - arrows.cx, GetHeight() - arrows.cy, GetWidth(), GetHeight()};
}

TCustomForm* TdxBarControl::GetDockingForm()
{
    // A docked bar follows the form of its site, which need not be the form of the manager that a
    // floating bar uses.
    if (FDockControl != nullptr)
        return GetParentForm(FDockControl);
    TdxBarManager* manager = GetBarManager();
    return manager != nullptr ? GetParentForm(manager->GetOwnerControl()) : nullptr;
}

void TdxBarControl::RaiseDockingForm()
{
    TWinControl* window = GetDockingForm();
    if (window == nullptr && GetBarManager() != nullptr)
        window = GetBarManager()->GetOwnerControl();
    if (window != nullptr && window->HandleAllocated())
        SetWindowPos(window->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool TdxBarControl::IsOutsidePopupWindow()
{
    return FindHostPopupWindow(this, false) == nullptr;
}

void TdxBarControl::ActivateOwnerForm()
{
    TdxBarManager* manager = GetBarManager();
    TCustomForm* form = GetDockingForm();
    // Leaves the activation alone when the manager hides floating bars with an inactive form, or
    // when there is no form window to activate.
    if (manager == nullptr || manager->FHideFloatingBarsWhenInactive || form == nullptr ||
        !form->HandleAllocated())
        return;
    if (GetActiveWindow() != form->Handle())
        SetActiveWindow(form->Handle());
}

void TdxBarControl::RestoreActiveObject()
{
    TcxObjectLinkGuard alive(this);
    TCustomdxBarControl::RestoreActiveObject();
    if (!alive.Alive())
        return;
    // Hot tracking starts again from where the cursor is.
    POINT cursor;
    GetCursorPos(&cursor);
    HWND underWindow = WindowFromPoint(cursor);
    if (auto* under = dynamic_cast<TCustomdxBarControl*>(FindControl(underWindow)); under != nullptr && IsLiveBarControl(under)) {
        // The pointer itself has not moved, so the remembered position is cleared first; the
        // posted move then counts as a new one and sets the hot item.
        under->ResetLastMousePos();
        POINT p = cursor;
        ::ScreenToClient(underWindow, &p);
        PostMessage(underWindow, WM_MOUSEMOVE, 0, MAKELPARAM(p.X, p.Y));
    }
    // Taken out of the field as it is read, so one activation gives the focus back at most once.
    HWND previous = std::exchange(FPreviousFocus, nullptr);
    TCustomForm* form = GetParentForm(this);
    // A bar without a form window counts as having an active one, so that alone does not hold the
    // focus back.
    const bool formActive = form == nullptr || !form->HandleAllocated() || GetActiveWindow() == form->Handle();
    // Focus the user sent to a window outside the bar stays there: the bar gives back only focus
    // it took.
    const HWND now = GetFocus();
    const bool focusWentElsewhere = now != nullptr && now != Handle() && !IsChild(Handle(), now);
    if (previous != nullptr && IsWindow(previous) && IsWindowVisible(previous) && formActive &&
        !focusWentElsewhere && Application()->Active())
        ::SetFocus(previous);
}
