// How a container places and clips its inner control and mirrors the inner control's scroll bars
// by its own painted ones.
#include "controls/foundation/container.h"

#include "platform/user/window_api.h"

// Calls nest, so each lock needs its own unlock; an unlock too many leaves the count at zero.
// While the count is above zero, AlignControls ignores requests, except in containers with
// standard child handling, which never look at it.
void TcxContainer::LockAlignControls(bool lock)
{
    if (lock)
        ++FAlignLockCount;
    else if (FAlignLockCount > 0)
        --FAlignLockCount;
}

// Finds the part of the child inside clientRect, in the child's own coordinates, by trimming each
// edge by its overhang. With a client rectangle from 12 to 90 across and a child 100 wide at 10,
// the visible part runs from 2 to 80. A null control counts as fully visible.
bool TcxContainer::CalculateChildBounds(const TRect& clientRect, TControl* control,
                                        TcxContainerInnerControlBounds& placement)
{
    placement = TcxContainerInnerControlBounds{};
    if (control == nullptr)
        return true;
    const TRect whole = Rect(0, 0, control->GetWidth(), control->GetHeight());
    const TRect bounds = control->GetBoundsRect();
    TRect visible = whole;
    if (bounds.Left < clientRect.Left)
        visible.Left += clientRect.Left - bounds.Left;
    if (bounds.Top < clientRect.Top)
        visible.Top += clientRect.Top - bounds.Top;
    if (bounds.Right > clientRect.Right)
        visible.Right -= bounds.Right - clientRect.Right;
    if (bounds.Bottom > clientRect.Bottom)
        visible.Bottom -= bounds.Bottom - clientRect.Bottom;
    placement.IsFullyVisible = visible == whole;
    placement.Rect = visible;
    return placement.IsFullyVisible;
}

void TcxContainer::AlignControls(TControl* control, TRect& rect)
{
    if (UsesStandardChildHandling()) {
        TcxControl::AlignControls(control, rect);
        return;
    }
    if (FAlignLockCount > 0 || (control != nullptr && IsInternalControl(control)))
        return;
    if (control == nullptr) {
        TcxControl::AlignControls(control, rect);
        return;
    }
    auto* windowed = dynamic_cast<TWinControl*>(control);
    // The clipping is applied to a window, so a child without a handle has nothing to clip yet.
    if (FIsConstructing || windowed == nullptr || !windowed->HandleAllocated())
        return;
    TcxContainerInnerControlBounds placement;
    CalculateChildBounds(rect, control, placement);
    // The rectangle matters only for a partly hidden child: one that moves but stays fully visible
    // keeps its region. A control other than the inner one is always clipped anew.
    const bool changed = control != FInnerControl ||
                         placement.IsFullyVisible != FInnerControlBounds.IsFullyVisible ||
                         (!placement.IsFullyVisible && placement.Rect != FInnerControlBounds.Rect);
    if (!changed)
        return;
    SetChildWindowRegion(windowed, placement);
    FInnerControlBounds = placement;
}

// --- Painted inner scroll bars ----------------------------------------------------------------

void TcxContainer::PostScrollBarsUpdate()
{
    // Posted, not called, so the bars are updated when the message is handled, after the current
    // work is done.
    if (FInnerControl != nullptr && HandleAllocated() && !IsDestroying())
        PostMessage(GetHandle(), CM_UPDATESCROLLBARS, 0, 0);
}

// Copies the inner control's scroll state to the painted bars. With skipPlacement their position
// and visibility stay as they are, and only range, page and position are refreshed for bars
// already visible.
void TcxContainer::UpdateInnerScrollBars(bool skipPlacement)
{
    if (FInnerControl == nullptr || !HasScrollBars() || IsDestroying() || !GetUseCxScrollBars() ||
        FIsUpdatingScrollBars)
        return;
    // Placing or showing a bar can lead back here; the nested call then returns at the check
    // above.
    FIsUpdatingScrollBars = true;
    const std::pair<TcxScrollBar*, TScrollBarKind> bars[] = {{GetHScrollBar(), sbHorizontal},
                                                             {GetVScrollBar(), sbVertical}};
    for (const auto& [bar, kind] : bars) {
        if (bar == nullptr)
            continue;
        if (!skipPlacement)
            UpdateScrollBar(bar, kind);
        // Tested after placement, since UpdateScrollBar may just have hidden the bar.
        if (!bar->GetVisible())
            continue;
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        if (!FInnerControl->HandleAllocated() ||
            !GetScrollInfo(FInnerControl->GetHandle(), kind == sbHorizontal ? SB_HORZ : SB_VERT, &info))
            continue;
        // The page is held between 0 and nMax: a page of 30 with nMax 20 becomes 20, and an nMax
        // of -1 gives 0.
        const int page = std::min(int(info.nPage), info.nMax);
        bar->SetScrollParams(info.nMin, info.nMax, info.nPos, std::max(page, 0));
        bar->SetSmallChange(1);
    }
    FIsUpdatingScrollBars = false;
}

void TcxContainer::UpdateScrollBar(TcxScrollBar* scrollBar, TScrollBarKind kind)
{
    SCROLLBARINFO info;
    // info is read only when the query succeeded; a failed query hides the bar.
    bool visible = GetInnerScrollBarInfo(info, kind) && IsScrollBarShown(info);
    if (visible) {
        scrollBar->SetEnabled(IsScrollBarEnabled(scrollBar, info));
        const TRect r = CalcScrollBarRect(info.rcScrollBar);
        scrollBar->SetBoundsRect(r);
        // CalcScrollBarRect answers an empty rectangle for a bar that does not fit, which hides it
        // here.
        visible = r.Width() > 0 && r.Height() > 0;
    }
    SetScrollBarVisible(scrollBar, visible);
}

TRect TcxContainer::CalcScrollBarRect(const TRect& screenRect)
{
    const TPoint topLeft = ScreenToClient(TPoint{screenRect.Left, screenRect.Top});
    const TRect r = Bounds(topLeft.X, topLeft.Y, screenRect.Width(), screenRect.Height());
    // A bar reaching outside the container is rejected whole, not cut: at left 90 and 17 wide in a
    // container 100 wide, it ends at 107 and yields an empty rectangle.
    if (r.Left < 0 || r.Top < 0 || r.Right > GetWidth() || r.Bottom > GetHeight())
        return TRect{};
    return r;
}

bool TcxContainer::IsScrollBarEnabled(TcxScrollBar* scrollBar, const SCROLLBARINFO& info)
{
    // Element 0 of rgstate describes the scroll bar as a whole; the later ones describe its
    // arrows, track and thumb.
    return (scrollBar->GetParent() == nullptr || scrollBar->GetParent()->GetEnabled()) &&
           (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
}

bool TcxContainer::GetInnerScrollBarInfo(SCROLLBARINFO& info, TScrollBarKind kind)
{
    if (IsDestroying() || GetParent() == nullptr || !HandleAllocated() || FInnerControl == nullptr ||
        !FInnerControl->HandleAllocated())
        return false;
    return GetScrollBarInfoSafe(FInnerControl->GetHandle(),
                                kind == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL, info);
}

bool TcxContainer::IsScrollBarShown(const SCROLLBARINFO& info)
{
    return (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0;
}

void TcxContainer::SetScrollBarVisible(TcxScrollBar* scrollBar, bool visible)
{
    if (visible) {
        scrollBar->SetCtl3D(false);
        // Raised before it is shown, so that it does not appear beneath an overlapping sibling.
        scrollBar->BringToFront();
    }
    scrollBar->SetVisible(visible);
}
