/*
 * Keeps the range, page and position of an owner window's vertical scroll bar and hands them to
 * Windows once the window handle exists. SetPosition and Scroll both go through SetParams, which
 * checks, clamps and stores the values, so a scroll handler sees a position that already obeys the
 * range.
 */
#include "controls/navbar/navbar_scroll_bar.h"

#include "platform/forms/win_control.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/scroll_bars.h"

#include <algorithm>

IMPLEMENT_CLASS(TdxNavBarScrollBar)

TdxNavBarScrollBar::TdxNavBarScrollBar(TWinControl* owner) : FOwner(owner)
{
}

void TdxNavBarScrollBar::SetParams(Integer min, Integer max, Integer page, Integer position, bool redraw)
{
    if (min > max || max < page)
        throw EInvalidOperation("Scrollbar property out of range");
    // The last reachable position is max - page, not max: with range 0 to 100 and page 30 a
    // request for 90 becomes 70.
    position = std::max(min, std::min(position, max - page));
    if (min == FMin && max == FMax && page == FPage && position == FPosition)
        return;
    FMin = min;
    FMax = max;
    FPage = page;
    FPosition = position;
    FLargeChange = std::max<Integer>(page, 1);
    if (FOwner != nullptr && FOwner->HandleAllocated()) {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        info.nMin = min;
        info.nMax = max;
        info.nPage = UINT(page);
        info.nPos = position;
        SetScrollInfo(FOwner->GetHandle(), SB_VERT, &info, redraw ? TRUE : FALSE);
    }
}

void TdxNavBarScrollBar::SetPosition(Integer position)
{
    SetParams(FMin, FMax, FPage, position, true);
}

void TdxNavBarScrollBar::SetVisible(bool value)
{
    if (FVisible == value)
        return;
    FVisible = value;
    if (FOwner != nullptr && FOwner->HandleAllocated())
        ShowScrollBar(FOwner->GetHandle(), SB_VERT, value ? TRUE : FALSE);
}

void TdxNavBarScrollBar::Scroll(Integer code, Integer& position)
{
    switch (code) {
    case SB_LINEUP:
        position = FPosition - FSmallChange;
        break;
    case SB_LINEDOWN:
        position = FPosition + FSmallChange;
        break;
    case SB_PAGEUP:
        position = FPosition - FLargeChange;
        break;
    case SB_PAGEDOWN:
        position = FPosition + FLargeChange;
        break;
    case SB_TOP:
        position = FMin;
        break;
    case SB_BOTTOM:
        position = FMax;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        break;
    default:
        // Other codes, such as SB_ENDSCROLL, move nothing and raise no event.
        return;
    }
    SetPosition(position);
    // SetPosition may have clamped the value, so caller and handler get the stored one: SB_BOTTOM
    // with range 0 to 100 and page 30 reports 70.
    position = FPosition;
    if (OnScroll)
        OnScroll(this, code, position);
}

void TdxNavBarScrollBar::ResetInfo()
{
    // Clearing FVisible matters for a new window: with a stale true, SetVisible(true) would return
    // early and never reach ShowScrollBar.
    FMin = 0;
    FMax = 100;
    FPage = 0;
    FPosition = 0;
    FVisible = false;
}
