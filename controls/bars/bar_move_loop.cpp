/*
 * Runs the dragging of a bar with the mouse. MoveBar captures the mouse and pumps messages itself
 * until the drag ends, passing each new position to MoveBarTo, which asks FindDockStyle for a site
 * and then slides, docks or floats the bar. Docking a floating bar is put off by a timer whose
 * callback calls MoveBarTo once more. All of them share gMoveState, so one drag runs at a time.
 */
#include "controls/bars/bar_move_loop.h"

#include "controls/bars/bar.h"
#include "controls/bars/bar_design_controller.h"
#include "controls/bars/bar_dock_control.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_manager.h"
#include "controls/bars/bar_toolbar_control.h"
#include "controls/foundation/object_links.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/numbers.h"
#include "platform/user/window_styles.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{
// MoveBar refuses to start while Moving is set here, and resets the whole state at the start and
// at both ways out.
TdxBarMoveState gMoveState;
// One wait timer in the process, and the manager whose move it belongs to.
UINT_PTR gWaitTimer = 0;
TdxBarManager* gWaitManager = nullptr;

// Clearing the id makes repeated calls harmless, so every exit can call this without knowing
// whether a wait is running.
void KillWaitTimer()
{
    if (gWaitTimer != 0)
        KillTimer(nullptr, gWaitTimer);
    gWaitTimer = 0;
}

TPoint CursorPoint()
{
    POINT cursor;
    GetCursorPos(&cursor);
    return {cursor.X, cursor.Y};
}

void WaitTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    // A timer set with SetTimer keeps firing until killed; killing it first makes it a single
    // shot.
    KillWaitTimer();
    if (gWaitManager == nullptr || gMoveState.MovingBarControl == nullptr)
        return;
    // The bar goes where the cursor is now, not where the wait began. InWaitTimer makes MoveBarTo
    // dock at once instead of starting another wait.
    const TPoint cursor = CursorPoint();
    gMoveState.InWaitTimer = true;
    MoveBarTo(gMoveState.MovingBarControl,
              {cursor.X + gMoveState.DockOffset.X, cursor.Y + gMoveState.DockOffset.Y});
    gMoveState.InWaitTimer = false;
    gWaitManager = nullptr;
}

// A site catches a bar only where the user can see it: it and its parents up to its form are
// shown and enabled, and no sibling of its parent covers the point.
bool IsSiteReachable(TdxDockControl* site, const TPoint& point)
{
    TdxBarManager* manager = site->GetBarManager();
    // While designing, a site that cannot take focus still catches bars.
    if (!site->CanFocus() && !manager->IsDesigning())
        return false;
    TWinControl* parent = site->GetParent();
    TWinControl* grand = parent != nullptr ? parent->GetParent() : nullptr;
    // Without window handles to compare, the cover test is skipped and the site counts as
    // reachable.
    if (!site->HandleAllocated() || grand == nullptr || !grand->HandleAllocated())
        return true;
    POINT p{point.X, point.Y};
    ::ScreenToClient(grand->Handle(), &p);
    // Gives the topmost direct child of grand at the point. Hidden siblings are skipped, but a
    // visible one lying above the site's parent is returned instead and rules the site out.
    return ChildWindowFromPointEx(grand->Handle(), p, CWP_SKIPINVISIBLE) == parent->Handle();
}

// The sites of the manager in the order they are tried: the four edge sites, then the placeable
// ones in the order they were bound.
std::vector<TdxDockControl*> DockSitesOf(TdxBarManager* manager)
{
    std::vector<TdxDockControl*> sites;
    if (manager->GetOwnerControl() == nullptr)
        return sites;
    for (TdxBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom})
        if (TdxDockControl* site = manager->GetDockSite(style))
            sites.push_back(site);
    const std::vector<TdxDockControl*>& placeable = manager->GetDockControls();
    sites.insert(sites.end(), placeable.begin(), placeable.end());
    return sites;
}

TdxBarDockingStyle TryStyles(TdxBar* bar, const TPoint& point, const std::vector<TdxDockControl*>& sites,
                             TdxDockControl*& dockControl)
{
    // Style is the outer loop, so it decides before the order of the sites: at a corner inside
    // both a left and a top zone, dsLeft wins. dockControl is written only on success.
    for (TdxBarDockingStyle style : {dsLeft, dsRight, dsTop, dsBottom})
        for (TdxDockControl* site : sites) {
            if (site->GetDockingStyle() != style || !bar->GetBarManager()->IsDockingAllowed(bar, style, site))
                continue;
            TRect zone;
            site->GetDockingZone(zone);
            if (!PtInRect(zone, point) || !IsSiteReachable(site, point))
                continue;
            dockControl = site;
            return style;
        }
    return dsNone;
}

// Puts the window into a site at a point: the row from the point across, the place along from
// the point less the grabbed spot.
void InsertAt(TdxDockControl* site, TdxBarControl* window, const TPoint& point)
{
    const TPoint grab = BarDragOffset(window, site->GetDockingStyle());
    // Only the coordinate along the site loses the grabbed spot. For a vertical site, point (300,
    // 200) and grab (10, 40) give (300, 160).
    if (site->IsVerticalSite())
        site->InsertBar(window, {point.X, point.Y - grab.Y});
    else
        site->InsertBar(window, {point.X - grab.X, point.Y});
}
} // namespace

TdxBarMoveState& BarMoveState()
{
    return gMoveState;
}

UINT_PTR BarMoveWaitTimer()
{
    return gWaitTimer;
}

TPoint BarDragOffset(TdxBarControl* window, TdxBarDockingStyle style)
{
    const TPoint start = window->GetDragStart();
    if (window->IsMoving() && style == gMoveState.StartDockingStyle)
        return start;
    // Another shape: the cursor keeps its relative place in it.
    const TSize startSize = window->GetDragStartSize();
    TSize size;
    window->GetDockedSize(style, size);
    // Grabbed at 60 in a bar 200 wide, a shape 100 wide is held at 100 * 60 / 200 = 30. A start
    // size of zero gives 0 and avoids the division.
    return {startSize.cx > 0 ? MulDiv(size.cx, start.X, startSize.cx) : 0,
            startSize.cy > 0 ? MulDiv(size.cy, start.Y, startSize.cy) : 0};
}

TdxBarDockingStyle FindDockStyle(TdxBar* bar, const TPoint& point, TdxDockControl*& dockControl)
{
    dockControl = nullptr;
    TdxBarManager* manager = bar->GetBarManager();
    // Holding Ctrl during a drag keeps the bar floating; a negative GetKeyState means the key is
    // down.
    if (manager == nullptr || (gMoveState.Moving && GetKeyState(VK_CONTROL) < 0))
        return dsNone;
    const std::vector<TdxDockControl*> sites = DockSitesOf(manager);
    TdxBarDockingStyle style = TryStyles(bar, point, sites, dockControl);
    // The point carries DockOffset, so the second try takes it off and tests the cursor itself.
    // With an offset of -6 and the mouse at y 50, first 44 is tried, then 50.
    if (style == dsNone && gMoveState.Moving)
        style = TryStyles(bar, {point.X - gMoveState.DockOffset.X, point.Y - gMoveState.DockOffset.Y}, sites,
                          dockControl);
    return style;
}

void MoveBarTo(TdxBarControl* window, const TPoint& at)
{
    TdxBar* bar = window->GetBar();
    TdxBarManager* manager = bar->GetBarManager();
    if (manager == nullptr)
        return;
    TdxDockControl* site = nullptr;
    TdxBarDockingStyle style = FindDockStyle(bar, at, site);
    // Asked for floating too, with dsNone and no site; if that is not allowed, the bar stays where
    // it is.
    if (!manager->IsDockingAllowed(bar, style, site))
        return;
    if (!gMoveState.InWaitTimer && window->GetDockingStyle() == dsNone && style != dsNone) {
        // A floating bar docks only once the mouse rests: every move starts the wait again.
        KillWaitTimer();
        gWaitManager = manager;
        gWaitTimer = SetTimer(nullptr, 0, UINT(manager->GetWaitForDockingTime()), &WaitTimerProc);
        // During the wait the bar goes on as a floating one and keeps following the mouse.
        style = dsNone;
        site = nullptr;
    }
    TPoint point = at;
    // DockOffset lines the bar up with a row's centre, which means nothing for a floating window,
    // so the plain cursor is used.
    if (style == dsNone)
        point = {at.X - gMoveState.DockOffset.X, at.Y - gMoveState.DockOffset.Y};
    // Same site or still floating: the window is only moved, without the hiding and docking
    // changes below.
    if (style == window->GetDockingStyle() && site == window->GetDockControl()) {
        if (site != nullptr) {
            InsertAt(site, window, point);
        } else {
            const TPoint grab = BarDragOffset(window, dsNone);
            SetWindowPos(window->Handle(), nullptr, point.X - grab.X, point.Y - grab.Y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    // Changing the docking can free the window or give the bar another one, so this is checked
    // before window is used again.
    TcxObjectLinkGuard alive(window);
    // Hidden while its shape changes, and shown again at the end once it is in place.
    if (window->HandleAllocated())
        SetWindowPos(window->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    bar->GetItemLinks()->SetRecentLinkCount(-1);
    if (site != nullptr) {
        // The manager's own edge sites are chosen by style, and a bar leaving a placeable site
        // must first drop its dock control. Other sites are set directly.
        if (!site->IsManagerDock())
            bar->SetDockControl(site);
        else {
            if (bar->GetDockControl() != nullptr)
                bar->SetDockControl(nullptr);
            bar->SetDockingStyle(style);
        }
        if (!alive.Alive() || bar->GetBarControl() != window)
            return;
        InsertAt(site, window, point);
    } else {
        // A bar that never floated keeps its links in one line, as it stood docked.
        if (bar->GetFloatClientWidth() == 0)
            bar->SetFloatClientWidth(window->GetFullWidth(dsNone));
        const TPoint grab = BarDragOffset(window, dsNone);
        // The float position is set before the style, so the place is known when the bar starts to
        // float.
        bar->SetFloatLeft(point.X - grab.X);
        bar->SetFloatTop(point.Y - grab.Y);
        bar->SetDockingStyle(dsNone);
        if (!alive.Alive())
            return;
    }
    if (window->HandleAllocated() && !IsWindowVisible(window->Handle()))
        SetWindowPos(window->Handle(), nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MoveBar(TdxBarControl* window)
{
    TdxBarManager* manager = window->GetBarManager();
    // The Moving test keeps a second drag from starting inside this loop, which dispatches other
    // messages.
    if (manager == nullptr || gMoveState.Moving || !window->CanMove() || !window->HandleAllocated())
        return;
    TWinControl* owner = manager->GetOwnerControl();
    if (owner == nullptr || !owner->HandleAllocated())
        return;
    TcxObjectLinkGuard alive(window);
    gMoveState = {};
    gMoveState.Moving = true;
    gMoveState.StartDockingStyle = window->GetDockingStyle();
    window->SetMoving(true);
    const TPoint p0 = CursorPoint();
    RECT wr;
    ::GetWindowRect(window->Handle(), &wr);
    gMoveState.GrabPoint = {p0.X - wr.Left, p0.Y - wr.Top};
    if (TdxDockControl* site = window->GetDockControl()) {
        // The cursor is held on the row's centre line across the site.
        const int line = site->GetRowCentreLine(window);
        if (site->IsVerticalSite())
            gMoveState.DockOffset.X = line - p0.X;
        else
            gMoveState.DockOffset.Y = line - p0.Y;
    }
    UpdateWindow(window->Handle());
    TdxBarDesignController* controller = GetBarDesignController();
    controller->SetMouseLoop(true);
    const HWND capture = owner->Handle();
    SetCapture(capture);
    TPoint last = p0;
    try {
        // Ends when something else takes the capture or the window is freed, besides the breaks
        // inside.
        while (GetCapture() == capture && alive.Alive()) {
            MSG msg{};
            const BOOL got = GetMessage(&msg, nullptr, 0, 0);
            if (got <= 0) {
                // GetMessage returns 0 for WM_QUIT, which it has removed from the queue; posting
                // it again lets the outer loop quit too.
                if (got == 0)
                    PostQuitMessage(int(msg.wParam));
                break;
            }
            const bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP ||
                                    msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP;
            if (keyMessage && msg.wParam == VK_CONTROL) {
                // Ctrl decides again at once, without waiting for the mouse to move.
                const TPoint cursor = CursorPoint();
                POINT client{cursor.X, cursor.Y};
                ::ScreenToClient(capture, &client);
                // The posted move has the same position as before, so last is set to an impossible
                // point to keep the test below from dropping it.
                last = {INT_MIN, INT_MIN};
                PostMessage(capture, WM_MOUSEMOVE, 0, MAKELPARAM(client.X, client.Y));
                continue;
            }
            // Esc only ends the loop: the bar stays where the last move put it.
            if (keyMessage && msg.wParam == VK_ESCAPE)
                break;
            if (keyMessage || msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
                continue;
            if (msg.message == WM_MOUSEMOVE) {
                POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
                // Mouse messages carry client coordinates of their window, while sites and bars
                // are placed in screen coordinates.
                if (msg.hwnd != nullptr)
                    ClientToScreen(msg.hwnd, &p);
                const TPoint point{p.X, p.Y};
                // Windows can send mouse moves without any movement; these would start the docking
                // wait again.
                if (point == last)
                    continue;
                last = point;
                MoveBarTo(window, {point.X + gMoveState.DockOffset.X, point.Y + gMoveState.DockOffset.Y});
                continue;
            }
            if (msg.message == WM_LBUTTONUP)
                break;
            TranslateMessage(&msg);
            // The wait timer has no window, so this dispatch is what calls WaitTimerProc.
            DispatchMessage(&msg);
        }
    } catch (...) {
        KillWaitTimer();
        gWaitManager = nullptr;
        if (GetCapture() == capture)
            ReleaseCapture();
        gMoveState = {};
        controller->SetMouseLoop(false);
        throw;
    }
    // The timer is stopped before gMoveState is reset, so it cannot fire into a finished drag.
    KillWaitTimer();
    gWaitManager = nullptr;
    // Capture is released only if still held here, so a window that took it over keeps it.
    if (GetCapture() == capture)
        ReleaseCapture();
    if (alive.Alive()) {
        window->SetMoving(false);
        if (TdxDockControl* site = window->GetDockControl())
            site->UpdateDock();
    }
    gMoveState = {};
    controller->SetMouseLoop(false);
}
