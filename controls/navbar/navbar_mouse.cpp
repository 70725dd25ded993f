/*
 * Turns mouse, wheel, timer and cursor messages into presses, clicks, drags, scrolling and hints
 * on the bar, asking the view info what lies under a point. A left press records its point and the
 * group, link or button it hit; later moves either start a drag from that record or, with no
 * button held, update the hot-tracked parts. The release completes the press, except during a
 * drag, where DoEndDrag clears the record instead. Hot tracking restarts the hint timer, and its
 * tick shows the hint. Handlers that run user code hold a link guard and stop touching members
 * once the bar is gone.
 */
#include "controls/navbar/navbar.h"

#include "controls/foundation/control_routines.h"
#include "controls/foundation/cx_timer.h"
#include "controls/foundation/object_links.h"
#include "controls/navbar/navbar_drag_drop.h"
#include "controls/navbar/navbar_hint_window.h"
#include "controls/navbar/navbar_scroll_bar.h"
#include "controls/navbar/navbar_view_info.h"
#include "platform/forms/application.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/screen.h"
#include "platform/user/cursors.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <cstdlib>

namespace
{

// Keyboard modifiers in the set do not count, so a press state holding only Ctrl or Shift leaves
// hot tracking on.
bool HoldsMouseButton(TShiftState shift)
{
    return shift.Contains(ssLeft) || shift.Contains(ssRight) || shift.Contains(ssMiddle);
}

}  // namespace

// --- Press, release, move ----------------------------------------------------------------------

void TdxCustomNavBar::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    HideHint();
    if (CanFocus())
        SetFocus();
    // The base call can run a user handler that destroys the bar. The guard notices this, and no
    // member may be used after it reports the bar dead.
    TcxObjectLinkGuard guard(this);
    TCustomPanel::MouseDown(button, shift, x, y);
    if (!guard.Alive())
        return;
    // Kept until the release or the start of a drag. While a button is in this set, MouseMove
    // skips hot tracking.
    FPressedButtons = shift;
    if (button == mbLeft) {
        FMouseButtonPoint = TPoint{x, y};
        const TPoint p{x, y};
        TdxNavBarViewInfo* info = ViewInfo();
        // The first match wins: scroll buttons, then splitter, then overflow panel. Groups and
        // links are looked up only when none of these was hit.
        if (info->IsInTopScrollButton(p)) {
            DoTopScrollButtonDown();
        } else if (info->IsInBottomScrollButton(p)) {
            DoBottomScrollButtonDown();
        } else if (info->IsOnSplitter(p)) {
            DoSplitterDragStart();
        } else if (info->IsOnOverflowPanel(p)) {
            DoOverflowPanelMouseDown();
        } else {
            // Group and link are separate tests, not alternatives, so one press may record both.
            if (TdxNavBarGroup* group = info->GroupAt(p))
                DoGroupMouseDown(group);
            if (TdxNavBarItemLink* link = info->LinkAt(p))
                DoLinkMouseDown(link);
        }
    } else if (FHotTrackedGroup != nullptr || FHotTrackedLink != nullptr || FHotOverflowButton != -1) {
        // A press of another button drops the highlight, and it stays off because MouseMove does
        // not track while a button is held.
        FHotTrackedGroup = nullptr;
        FHotTrackedLink = nullptr;
        FHotOverflowButton = -1;
        InvalidateAll(doRedraw);
    }
}

void TdxCustomNavBar::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    // The release that ends a drag is no click. DoEndDrag clears the pressed group and link.
    if (FDragging)
        return;
    TcxObjectLinkGuard guard(this);
    TCustomPanel::MouseUp(button, shift, x, y);
    if (!guard.Alive())
        return;
    // From here the field holds the release point, which DoOverflowPanelMouseUp compares with the
    // button that was pressed.
    FMouseButtonPoint = TPoint{x, y};
    const TPoint p{x, y};
    TdxNavBarViewInfo* info = ViewInfo();
    if (FSplitterDragging) {
        // The states begun by a press are tested along with the position, so releasing outside a
        // scroll button still stops its timer, and releasing off the splitter still ends its drag.
        DoSplitterDragEnd();
    } else if (info->IsInTopScrollButton(p) || FTopScrollButtonPressed) {
        DoTopScrollButtonUp();
    } else if (info->IsInBottomScrollButton(p) || FBottomScrollButtonPressed) {
        DoBottomScrollButtonUp();
    } else if (info->IsOnOverflowPanel(p) || FPressedOverflowButton != -1 || FMorePressed) {
        DoOverflowPanelMouseUp();
    } else {
        FTopScrollButtonPressed = false;
        FBottomScrollButtonPressed = false;
        // The click goes to what was under the press, wherever the button is released.
        if (FPressedGroup != nullptr) {
            DoGroupClick(FPressedGroup);
            // A click handler may free the bar, so the guard is asked again before the pressed
            // link is read.
            if (!guard.Alive())
                return;
        }
        if (FPressedLink != nullptr) {
            DoLinkClick(FPressedLink);
            if (!guard.Alive())
                return;
        }
    }
    FPressedButtons = TShiftState{};
}

// A pressed group needs only its drag flag. A pressed link also needs an item that is enabled,
// since DoLinkMouseDown records links of disabled items too.
bool TdxCustomNavBar::CanStartDrag() const
{
    if (FDragDropFlags.Contains(fAllowDragGroup) && FPressedGroup != nullptr)
        return true;
    return FDragDropFlags.Contains(fAllowDragLink) && FPressedLink != nullptr && FPressedLink->GetItem() != nullptr &&
           FPressedLink->GetItem()->GetEnabled();
}

void TdxCustomNavBar::BeginDragFromBar()
{
    // MouseUp returns early during a drag and would not clear this, which would leave hot tracking
    // off afterwards.
    FPressedButtons = TShiftState{};
    FDragging = true;
    // True only if this call registered the drag object. A drag object already present belongs to
    // another drag, and the cancel path below must leave it alone.
    const bool own = NavBarDragObject() == nullptr &&
                     BeginNavBarDrag(new TdxNavBarDragObject(this, nullptr, FPressedLink, FPressedGroup));
    DoLinkHotTrack(nullptr);
    DoGroupHotTrack(nullptr);
    SetDragMode(dmAutomatic);
    BeginDrag(true);
    // If DoEndDrag already ran inside BeginDrag, FDragging is false and the cleanup is not
    // repeated.
    if (!Dragging() && FDragging) {
        // The start handler cancelled the drag, or another one is under way: no end will come.
        if (own)
            EndNavBarDrag();
        FDragging = false;
        SetDragMode(dmManual);
    }
}

// The base runs first, while the drag object still exists, so an end-drag handler can still look
// at it.
void TdxCustomNavBar::DoEndDrag(TObject* target, Integer x, Integer y)
{
    TCustomPanel::DoEndDrag(target, x, y);
    EndNavBarDrag();
    FActivateGroupTimer->SetEnabled(false);
    FActivateGroupWaiting = nullptr;
    FDragging = false;
    SetDragMode(dmManual);
    // MouseUp did not handle this release. Left set, these would make CanStartDrag true and the
    // next move would start a new drag without a press.
    FPressedGroup = nullptr;
    FPressedLink = nullptr;
    FPressedLookGroup = nullptr;
    FPressedLookLink = nullptr;
    InvalidateAll(doRecalc);
}

void TdxCustomNavBar::MouseMove(TShiftState shift, Integer x, Integer y)
{
    // Stored before the early exits because the hint, cursor and splitter code read the mouse
    // position from here.
    FMousePoint = TPoint{x, y};
    if (FPainter == nullptr || !FPainter->IsLayoutReady())
        return;
    TdxNavBarViewInfo* info = ViewInfo();
    if (info->IsTopScrollButtonVisible() || info->IsBottomScrollButtonVisible())
        InvalidateScrollButtons();
    if (FSplitterDragging) {
        DoSplitterDrag();
        return;
    }
    // The press must travel more than 3 pixels on either axis. From a press at x = 100, moving to
    // 103 is still a click, while 104 starts a drag.
    if (CanStartDrag() && (std::abs(x - FMouseButtonPoint.X) > 3 || std::abs(y - FMouseButtonPoint.Y) > 3)) {
        BeginDragFromBar();
        return;
    }
    TcxObjectLinkGuard guard(this);
    TCustomPanel::MouseMove(shift, x, y);
    if (!guard.Alive() || HoldsMouseButton(FPressedButtons))
        return;
    const TPoint p{x, y};
    // Acting only on a change keeps the hot-track event and the hint timer from firing again on
    // each move within the same link.
    if (TdxNavBarItemLink* link = info->LinkAt(p); link != FHotTrackedLink)
        DoLinkHotTrack(link);
    if (TdxNavBarGroup* group = info->GroupAt(p); group != FHotTrackedGroup)
        DoGroupHotTrack(group);
    // The hot flags are tested too, so that the first move off the panel still gets there and
    // clears them.
    if (info->IsOnOverflowPanel(p) || FHotOverflowButton != -1 || FMoreHot)
        DoOverflowPanelMouseMove();
}

void TdxCustomNavBar::CMMouseEnter(TCMMouseEnterLeave& message)
{
    const bool own = message.Control == this || message.Control == nullptr;
    TControl::CMMouseEnter(message);
    if (!own)
        return;
    InvalidateAll(doRedraw);
}

void TdxCustomNavBar::CMMouseLeave(TCMMouseEnterLeave& message)
{
    // A child's leave passes through its parent: it is no leave of the bar.
    if (message.Control != this && message.Control != nullptr) {
        TControl::CMMouseLeave(message);
        return;
    }
    HideHint();
    // A point outside the client area, so that later hit tests on the stored position find
    // nothing.
    FMousePoint = TPoint{-1, -1};
    // Only the pressed look is dropped. FPressedGroup and FPressedLink stay, so a release still
    // clicks what was pressed.
    FPressedLookGroup = nullptr;
    FPressedLookLink = nullptr;
    FHotTrackedGroup = nullptr;
    FHotTrackedLink = nullptr;
    FHotOverflowButton = -1;
    FMoreHot = false;
    TcxObjectLinkGuard guard(this);
    TControl::CMMouseLeave(message);
    if (guard.Alive())
        InvalidateAll(doRecalc);
}

// --- Hot tracking and presses ------------------------------------------------------------------

void TdxCustomNavBar::DoGroupHotTrack(TdxNavBarGroup* group)
{
    HideHint();
    if (FHotTrackedGroup != nullptr)
        InvalidateAll(doRecalc);
    // Must be set before DoShowGroupHint, which starts the timer only for a non-null hot group.
    // The event below also fires with null when the mouse moves off a group.
    FHotTrackedGroup = group;
    DoShowGroupHint();
    if (group != nullptr)
        InvalidateAll(doRecalc);
    if (OnGroupHotTrack)
        OnGroupHotTrack(this, group);
}

void TdxCustomNavBar::DoLinkHotTrack(TdxNavBarItemLink* link)
{
    HideHint();
    if (FHotTrackedLink != nullptr)
        InvalidateAll(doRecalc);
    FHotTrackedLink = link;
    DoShowLinkHint();
    if (link != nullptr)
        InvalidateAll(doRecalc);
    if (OnLinkHotTrack)
        OnLinkHotTrack(this, link);
}

void TdxCustomNavBar::DoGroupMouseDown(TdxNavBarGroup* group)
{
    FPressedGroup = group;
    FPressedLookGroup = group;
    if (OnGroupPress)
        OnGroupPress(this, group);
    InvalidateAll(doRecalc);
}

void TdxCustomNavBar::DoLinkMouseDown(TdxNavBarItemLink* link)
{
    // Recorded even when the item is disabled. Only an enabled item gets the pressed look and the
    // press event.
    FPressedLink = link;
    if (link->GetGroup() != nullptr && link->GetGroup()->GetSelectedLink() != nullptr)
        InvalidateAll(doRecalc);
    if (link->GetItem() != nullptr && link->GetItem()->GetEnabled()) {
        FPressedLookLink = link;
        if (OnLinkPress)
            OnLinkPress(this, link);
        InvalidateAll(doRecalc);
    }
}

// --- Scroll buttons ----------------------------------------------------------------------------

void TdxCustomNavBar::DoBottomScrollButtonDown()
{
    // A disabled button starts neither the timer nor the pressed state. Otherwise the first step
    // happens at once and the timer supplies the repeats.
    if (ViewInfo()->BottomScrollButtonState().Contains(esDisabled))
        return;
    FBottomScrollButtonPressed = true;
    FTopScrollButtonPressed = false;
    FScrollTimer->SetEnabled(true);
    if (TdxNavBarGroup* group = ActiveGroup())
        group->SetTopVisibleLinkIndex(group->GetTopVisibleLinkIndex() + 1);
    InvalidateScrollButtons();
}

void TdxCustomNavBar::DoBottomScrollButtonUp()
{
    FBottomScrollButtonPressed = false;
    FScrollTimer->SetEnabled(false);
    InvalidateScrollButtons();
}

void TdxCustomNavBar::DoTopScrollButtonDown()
{
    if (ViewInfo()->TopScrollButtonState().Contains(esDisabled))
        return;
    FTopScrollButtonPressed = true;
    FBottomScrollButtonPressed = false;
    FScrollTimer->SetEnabled(true);
    if (TdxNavBarGroup* group = ActiveGroup())
        group->SetTopVisibleLinkIndex(group->GetTopVisibleLinkIndex() - 1);
    InvalidateScrollButtons();
}

void TdxCustomNavBar::DoTopScrollButtonUp()
{
    FTopScrollButtonPressed = false;
    FScrollTimer->SetEnabled(false);
    InvalidateScrollButtons();
}

void TdxCustomNavBar::ScrollTimerFired(TObject*)
{
    // The mouse is tested again on every tick: the repetition stops once it left the buttons.
    POINT cursor{};
    GetCursorPos(&cursor);
    const TPoint p = ScreenToClient(TPoint{cursor.X, cursor.Y});
    TdxNavBarViewInfo* info = ViewInfo();
    // Both flags follow the cursor, so sliding from one button to the other with the mouse held
    // reverses the scrolling.
    FTopScrollButtonPressed = info->IsInTopScrollButton(p);
    FBottomScrollButtonPressed = info->IsInBottomScrollButton(p);
    if (!FTopScrollButtonPressed && !FBottomScrollButtonPressed) {
        FScrollTimer->SetEnabled(false);
        InvalidateScrollButtons();
        return;
    }
    TdxNavBarGroup* group = ActiveGroup();
    if (group == nullptr)
        return;
    // At the end of the list the button is disabled and the step is skipped, but the timer runs on
    // until release or until the cursor leaves.
    if (FTopScrollButtonPressed && !info->TopScrollButtonState().Contains(esDisabled))
        group->SetTopVisibleLinkIndex(group->GetTopVisibleLinkIndex() - 1);
    if (FBottomScrollButtonPressed && !info->BottomScrollButtonState().Contains(esDisabled))
        group->SetTopVisibleLinkIndex(group->GetTopVisibleLinkIndex() + 1);
}

// Runs once per wait: the group expands only if the last known mouse position is still over it,
// and the wait is forgotten either way.
void TdxCustomNavBar::ActivateGroupTimerFired(TObject*)
{
    FActivateGroupTimer->SetEnabled(false);
    if (FActivateGroupWaiting != nullptr && FPainter != nullptr &&
        ViewInfo()->GroupAt(FMousePoint) == FActivateGroupWaiting)
        ViewInfo()->ExpandGroup(FActivateGroupWaiting);
    FActivateGroupWaiting = nullptr;
}

// --- Hints -------------------------------------------------------------------------------------

void TdxCustomNavBar::StartHintTimer()
{
    TApplication* application = Application();
    if (application == nullptr || !application->Active())
        return;
    // Switching off and on restarts the full delay, so a hint waits for the mouse to rest on the
    // new part.
    FHintTimer->SetEnabled(false);
    FHintTimer->SetEnabled(true);
}

void TdxCustomNavBar::DoShowOverflowPanelHint()
{
    if (!IsDragging() && FShowNavigationPaneOverflowPanelHints && (FHotOverflowButton != -1 || FMoreHot))
        StartHintTimer();
}

void TdxCustomNavBar::DoShowGroupHint()
{
    if (!IsDragging() && FShowGroupsHint && FHotTrackedGroup != nullptr)
        StartHintTimer();
}

void TdxCustomNavBar::DoShowLinkHint()
{
    if (!IsDragging() && FShowLinksHint && FHotTrackedLink != nullptr)
        StartHintTimer();
}

void TdxCustomNavBar::HideHint()
{
    // Stops a hint still waiting as well as one already shown. The null tests allow calls while
    // the timer or the window does not exist.
    if (FHintTimer != nullptr)
        FHintTimer->SetEnabled(false);
    if (FHintWindow != nullptr)
        FHintWindow->HideHint();
    FHintShown = false;
}

void TdxCustomNavBar::HintTimerFired(TObject*)
{
    FHintTimer->SetEnabled(false);
    TdxNavBarViewInfo* info = ViewInfo();
    // Computes the text and rectangle read below, so it has to come first. An empty text shows no
    // window.
    info->CalcHint();
    if (!info->HintText().empty())
        FHintWindow->ShowHintAt(info->HintText(), info->HintRect());
    FHintShown = true;
}

// Plain mouse moves are not listed, because moving within the same part should keep the hint. A
// change of hot part hides it through the hot-track methods.
bool TdxCustomNavBar::HidesHint(UINT msg) const
{
    if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST)
        return true;
    switch (msg) {
    case CM_ACTIVATE:
    case CM_DEACTIVATE:
    case CM_APPKEYDOWN:
    case CM_APPSYSCOMMAND:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_NCMOUSEMOVE:
        return true;
    default:
        return false;
    }
}

void TdxCustomNavBar::WndProc(TMessage& message)
{
    if (FHintShown && HidesHint(message.Msg))
        HideHint();
    TCustomPanel::WndProc(message);
}

// --- Navigation pane ---------------------------------------------------------------------------

void TdxCustomNavBar::DoOverflowPanelMouseDown()
{
    TdxNavBarViewInfo* info = ViewInfo();
    // -1 means no overflow button was hit. Only then is the "more" button tried, and a press
    // elsewhere on the panel records nothing.
    FPressedOverflowButton = info->OverflowButtonAt(FMouseButtonPoint);
    if (FPressedOverflowButton == -1) {
        if (!info->IsOnOverflowMoreButton(FMouseButtonPoint))
            return;
        FMorePressed = true;
    }
    InvalidateAll(doRedraw);
}

void TdxCustomNavBar::DoOverflowPanelMouseMove()
{
    TdxNavBarViewInfo* info = ViewInfo();
    const Integer hot = info->OverflowButtonAt(FMousePoint);
    const bool moreHot = info->IsOnOverflowMoreButton(FMousePoint);
    // Without this exit each move over the same button would hide the hint, restart its delay and
    // repaint.
    if (hot == FHotOverflowButton && moreHot == FMoreHot)
        return;
    HideHint();
    FHotOverflowButton = hot;
    FMoreHot = moreHot;
    DoShowOverflowPanelHint();
    InvalidateAll(doRedraw);
}

void TdxCustomNavBar::DoOverflowPanelMouseUp()
{
    TdxNavBarViewInfo* info = ViewInfo();
    const TPoint p = FMouseButtonPoint;
    // Unlike groups and links, an overflow button acts only if the release lands on the button
    // that was pressed.
    if (FPressedOverflowButton != -1 && info->OverflowButtonAt(p) == FPressedOverflowButton) {
        if (TdxNavBarGroup* group = info->OverflowButtonGroup(p))
            SetActiveGroup(group);
    } else if (FMorePressed && info->IsOnOverflowMoreButton(p)) {
        FMoreHot = true;
        const TPoint screen = ClientToScreen(p);
        info->ShowOverflowMenu(screen.X, screen.Y);
    }
    FPressedOverflowButton = -1;
    FMorePressed = false;
    FMoreHot = false;
    InvalidateAll(doRedraw);
}

void TdxCustomNavBar::DoSplitterDragStart()
{
    FSplitterDragging = true;
}

void TdxCustomNavBar::DoSplitterDrag()
{
    if (!FShowGroupCaptions)
        return;
    TdxNavBarViewInfo* info = ViewInfo();
    const Integer visible = VisibleGroupCount();
    // Each move changes the limit by at most one group. Going up needs a hidden group, going down
    // one that is still shown.
    if (HiddenGroupCount() > 0 && info->IsSplitterStepUp(FMousePoint)) {
        const Integer next = FNavigationPaneMaxVisibleGroups + 1;
        // -1 stands for no limit. With 5 visible groups and a limit of 4, a step up gives 5, which
        // is stored as -1.
        SetNavigationPaneMaxVisibleGroups(next >= visible ? -1 : next);
    } else if (HiddenGroupCount() < visible && info->IsSplitterStepDown(FMousePoint)) {
        // No limit, or one above the count, is first brought down to the count, so the step has an
        // effect. With 5 groups, both -1 and 9 become 4.
        const Integer current = FNavigationPaneMaxVisibleGroups == -1 || FNavigationPaneMaxVisibleGroups > visible
                                    ? visible
                                    : FNavigationPaneMaxVisibleGroups;
        SetNavigationPaneMaxVisibleGroups(current - 1);
    }
}

void TdxCustomNavBar::DoSplitterDragEnd()
{
    FSplitterDragging = false;
}

// --- Wheel, scroll bar and cursor --------------------------------------------------------------

bool TdxCustomNavBar::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos)
{
    // The handle test comes first, so the window calls below work on a window that exists. The
    // position is in screen coordinates, as GetWindowRect returns.
    if (!HandleAllocated() || !FScrollBar->Visible())
        return TCustomPanel::DoMouseWheel(shift, wheelDelta, mousePos);
    RECT window{};
    GetWindowRect(GetHandle(), &window);
    if (!PtInRect(window, mousePos))
        return TCustomPanel::DoMouseWheel(shift, wheelDelta, mousePos);
    // A control inside the bar whose own vertical scroll bar is in use takes the wheel first.
    HWND under = WindowFromPoint(POINT{mousePos.X, mousePos.Y});
    // Climbs from inner child windows that are no controls of the library to the nearest one that
    // is, or to the bar itself.
    while (under != nullptr && under != GetHandle() && FindControl(under) == nullptr && IsChildStyleWindow(under))
        under = ::GetParent(under);
    if (under != nullptr && under != GetHandle() && FindControl(under) != nullptr) {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        // The page must be smaller than the range. With a range of 0 to 99, a page of 20 can
        // scroll, while a page of 100 already shows everything.
        if (GetScrollInfo(under, SB_VERT, &info) && info.nPage != 0 && int(info.nPage) <= info.nMax) {
            // The delta goes into the high word as a signed 16-bit value, so -120 travels as
            // 0xFF88.
            const WPARAM wParam = MAKEWPARAM(WORD(ShiftStateToMouseKeys(shift)), WORD(SHORT(wheelDelta)));
            // Only a result of 1 counts as taken. With another answer the bar scrolls itself.
            if (SendMessage(under, WM_MOUSEWHEEL, wParam, MAKELPARAM(mousePos.X, mousePos.Y)) == 1)
                return true;
        }
    }
    const bool page = shift.Contains(ssCtrl);
    Integer position = FScrollBar->Position();
    if (wheelDelta > 0)
        FScrollBar->Scroll(page ? SB_PAGEUP : SB_LINEUP, position);
    else
        FScrollBar->Scroll(page ? SB_PAGEDOWN : SB_LINEDOWN, position);
    return true;
}

void TdxCustomNavBar::ScrollBarScrolled(TObject*, Integer, Integer&)
{
    InvalidateAll(doRecalc);
    // Paints at once, so the content keeps up while the scroll bar is being dragged.
    Update();
}

void TdxCustomNavBar::WMVScroll(TWMScroll& message)
{
    Integer position = message.Pos;
    FScrollBar->Scroll(message.ScrollCode, position);
    message.Result = 0;
}

void TdxCustomNavBar::WMSetCursor(TWMSetCursor& message)
{
    if (FPainter != nullptr && message.HitTest == HTCLIENT) {
        TdxNavBarViewInfo* info = ViewInfo();
        const TPoint p = FMousePoint;
        TCursor cursor = crDefault;
        bool own = false;
        // The splitter comes first, and its cursor stays during a splitter drag even when the
        // mouse runs off it. Without group captions it cannot be dragged, so it gets no cursor.
        if ((FSplitterDragging || info->IsOnSplitter(p)) && FShowGroupCaptions) {
            cursor = crSizeNS;
            own = true;
        } else if (info->OverflowButtonAt(p) != -1 || info->IsOnOverflowMoreButton(p) || FHotTrackedGroup != nullptr) {
            cursor = FHotTrackedGroupCursor;
            own = true;
        } else if (FHotTrackedLink != nullptr && FHotTrackedLink->GetItem() != nullptr &&
                   FHotTrackedLink->GetItem()->GetEnabled()) {
            cursor = FHotTrackedLinkCursor;
            own = true;
        }
        if (own) {
            ::SetCursor(Screen()->GetCursors(cursor));
            // A nonzero result tells Windows the cursor is set. Without it, further processing
            // could replace it.
            message.Result = 1;
            return;
        }
    }
    TWinControl::WMSetCursor(message);
}
