/*
 * Gives a control its horizontal and vertical scroll bars and the size grip between them. What a
 * bar should look like is first worked out in its Data; UpdateScrollBars then applies that to the
 * live bars. A bar takes room from the client area and so can make the other one necessary, which
 * is why the calculation repeats and a visible change lays the control out again through
 * BoundsChanged. The three objects are made and freed together, so a null FHScrollBar stands for
 * all of them being absent.
 */
#include "controls/foundation/cx_control.h"

#include "controls/foundation/object_links.h"
#include "controls/foundation/settings_controller.h"
#include "platform/user/system_metrics.h"

#include <algorithm>
#include <limits>

namespace
{

// CalculateScrollBars repeats while a bar appearing makes the other appear; a descendant whose
// client area keeps swinging would repeat for ever, so the rounds are counted.
constexpr int kMaxCalculateRounds = 4;
// UpdateScrollBars calls itself through BoundsChanged when a bar appears or goes; one nested call
// settles a layout, so deeper nesting of one control's calls means its bars are oscillating. A
// child laid out from its parent's call counts its own nesting.
constexpr int kMaxUpdateDepth = 2;

// Brings a scroll step into SmallInt range: 40000 becomes 32767 and a negative step becomes 0.
SmallInt ClampToSmallInt(Integer value)
{
    return SmallInt(std::clamp<Integer>(value, 0, std::numeric_limits<SmallInt>::max()));
}

}  // namespace

void TcxControl::CreateScrollBars()
{
    if (!HasScrollBars() || FHScrollBar != nullptr)
        return;
    FHScrollBar = new TcxControlScrollBar(this);
    FHScrollBar->SetKind(sbHorizontal);
    FHScrollBar->OnScroll = TScrollEvent(this, &TcxControl::ScrollBarScroll);
    FVScrollBar = new TcxControlScrollBar(this);
    FVScrollBar->SetKind(sbVertical);
    FVScrollBar->OnScroll = TScrollEvent(this, &TcxControl::ScrollBarScroll);
    FSizeGrip = new TcxSizeGrip(this);
    FSizeGrip->SetVisible(false);
    AddSettingsControl(this);
}

void TcxControl::SystemMetricsChanged()
{
    if (FHScrollBar == nullptr)
        return;
    const int height = GetSystemMetrics(SM_CYHSCROLL);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    if (FHScrollBar->GetHeight() == height && FVScrollBar->GetWidth() == width)
        return;
    FHScrollBar->SetHeight(height);
    FVScrollBar->SetWidth(width);
    BoundsChanged();
}

void TcxControl::DestroyScrollBars()
{
    RemoveSettingsControl(this);
    delete FSizeGrip;
    delete FVScrollBar;
    delete FHScrollBar;
    // Other methods test these pointers to learn whether the bars exist, so they must not outlive
    // the objects.
    FSizeGrip = nullptr;
    FVScrollBar = nullptr;
    FHScrollBar = nullptr;
}

// Bars that already exist are not replaced: CreateScrollBars returns at once for them and
// InitScrollBars only sets their parent again.
void TcxControl::RecreateScrollBars()
{
    if (HasScrollBars()) {
        CreateScrollBars();
        InitScrollBars();
    } else {
        DestroyScrollBars();
    }
}

void TcxControl::InitScrollBars()
{
    if (FHScrollBar == nullptr)
        return;
    FHScrollBar->SetParent(this);
    FVScrollBar->SetParent(this);
    FSizeGrip->SetParent(this);
}

bool TcxControl::IsInternalControl(TControl* control)
{
    // Before the bars exist all three pointers are null, so without the first test a null control
    // would count as internal.
    return control != nullptr && (control == FHScrollBar || control == FVScrollBar || control == FSizeGrip);
}

bool TcxControl::GetHScrollBarVisible() const
{
    if (FHScrollBar == nullptr)
        return false;
    // During a calculation the live bar still shows the previous layout, so the answer comes from
    // Data, where each round leaves its decision.
    return FCalculatingScrollBars ? FHScrollBar->Data.Visible : FHScrollBar->GetVisible();
}

bool TcxControl::GetVScrollBarVisible() const
{
    if (FVScrollBar == nullptr)
        return false;
    return FCalculatingScrollBars ? FVScrollBar->Data.Visible : FVScrollBar->GetVisible();
}

// The bar lies just below the client area: a client of 0,0,183,83 and a bar 17 high give
// 0,83,183,100. The bars must exist, as the pointer is not tested here.
TRect TcxControl::GetHScrollBarBounds()
{
    const TRect client = GetClientBounds();
    return Rect(client.Left, client.Bottom, client.Right, client.Bottom + FHScrollBar->GetHeight());
}

TRect TcxControl::GetVScrollBarBounds()
{
    const TRect client = GetClientBounds();
    return Rect(client.Right, client.Top, client.Right + FVScrollBar->GetWidth(), client.Bottom);
}

TRect TcxControl::GetSizeGripBounds()
{
    const TRect vertical = GetVScrollBarBounds();
    const TRect horizontal = GetHScrollBarBounds();
    return Rect(vertical.Left, horizontal.Top, vertical.Right, horizontal.Bottom);
}

void TcxControl::SetInternalControlsBounds()
{
    if (FHScrollBar == nullptr)
        return;
    if (FHScrollBar->GetVisible())
        FHScrollBar->SetBoundsRect(GetHScrollBarBounds());
    if (FVScrollBar->GetVisible())
        FVScrollBar->SetBoundsRect(GetVScrollBarBounds());
    if (FSizeGrip->GetVisible())
        FSizeGrip->SetBoundsRect(GetSizeGripBounds());
}

void TcxControl::BringInternalControlsToFront()
{
    if (FHScrollBar == nullptr)
        return;
    FHScrollBar->BringToFront();
    FVScrollBar->BringToFront();
    FSizeGrip->BringToFront();
}

void TcxControl::UpdateInternalControlsState()
{
    if (FHScrollBar == nullptr)
        return;
    for (TcxControlScrollBar* bar : {FHScrollBar, FVScrollBar})
        if (bar->GetVisible())
            bar->UpdateState();
    if (FSizeGrip->GetVisible())
        FSizeGrip->UpdateState();
}

void TcxControl::SetScrollBarInfo(TScrollBarKind kind, Integer min, Integer max, Integer smallChange,
                                  Integer pageSize, Integer position, bool allowShow, bool allowHide)
{
    TcxControlScrollBar* bar = kind == sbHorizontal ? FHScrollBar : FVScrollBar;
    if (bar == nullptr)
        return;
    TcxScrollBarData& data = bar->Data;
    pageSize = std::max<Integer>(pageSize, 0);  // a client area not laid out yet has no page
    const TScrollStyle own = kind == sbHorizontal ? ssHorizontal : ssVertical;
    allowShow = allowShow && (FScrollBars == own || FScrollBars == ssBoth);
    // Both ends count, so min 0 and max 99 are 100 values: a page of 100 needs no bar, a page of
    // 99 does. The sum is made in 64 bits because max - min + 1 can overflow Integer.
    const bool needsNoBar = max < min || static_cast<long long>(pageSize) >= static_cast<long long>(max) - min + 1 ||
                            position < min;
    if (!allowShow) {
        data.Visible = false;
    } else if (needsNoBar) {
        if (allowHide) {
            data.Visible = false;
        } else {
            // The range fields keep their last values here, because the new ones may not form a
            // range at all.
            data.Enabled = false;
            data.Visible = true;
        }
    } else {
        data.Min = min;
        data.Max = max;
        data.Position = position;
        data.PageSize = pageSize;
        data.SmallChange = ClampToSmallInt(smallChange);
        data.LargeChange = ClampToSmallInt(pageSize);
        data.Enabled = true;
        data.Visible = true;
    }
    // The narrowed allowShow is stored, so CalculateScrollBars cannot force up a bar that
    // FScrollBars rules out.
    data.AllowShow = allowShow;
    data.AllowHide = allowHide;
}

// Removes the pair when each bar is needed only because the other takes its room. With bars 17
// thick and pages of 83 for 100 values each way, 83 + 17 covers the 100, so both go; if either
// direction still falls short, both stay.
void TcxControl::HideBothPixelScrollBars()
{
    TcxScrollBarData& h = FHScrollBar->Data;
    TcxScrollBarData& v = FVScrollBar->Data;
    const bool bothShownAndHideable =
        h.Visible && v.Visible && h.Enabled && v.Enabled && h.AllowHide && v.AllowHide;
    if (!bothShownAndHideable || !IsPixelScrollBar(sbHorizontal) || !IsPixelScrollBar(sbVertical))
        return;
    const Integer vWidth = FVScrollBar->GetWidth();
    const Integer hHeight = FHScrollBar->GetHeight();
    const auto values = [](const TcxScrollBarData& data) { return Int64(data.Max) - data.Min + 1; };
    if (Int64(h.PageSize) + vWidth < values(h) || Int64(v.PageSize) + hHeight < values(v))
        return;
    const TcxScrollBarData hData = h;
    const TcxScrollBarData vData = v;
    SetScrollBarInfo(sbHorizontal, hData.Min, hData.Max, hData.SmallChange, hData.PageSize + vWidth, hData.Position,
                     hData.AllowShow, hData.AllowHide);
    SetScrollBarInfo(sbVertical, vData.Min, vData.Max, vData.SmallChange, vData.PageSize + hHeight, vData.Position,
                     vData.AllowShow, vData.AllowHide);
}

void TcxControl::CalculateScrollBars()
{
    if (FCalculatingScrollBars)
        return;
    FCalculatingScrollBars = true;
    // Starting from no bars keeps a bar of the last layout from justifying itself by the room it
    // takes.
    FHScrollBar->Data.Visible = false;
    FVScrollBar->Data.Visible = false;
    bool settled = false;
    // A round settles when it leaves both bars as it found them. If round 0 shows the vertical bar
    // and round 1, with less width, the horizontal one, round 2 changes nothing and ends the loop.
    for (int round = 0; round < kMaxCalculateRounds && !settled; ++round) {
        const bool hVisible = GetHScrollBarVisible();
        const bool vVisible = GetVScrollBarVisible();
        InitScrollBarsParameters();
        settled = hVisible == GetHScrollBarVisible() && vVisible == GetVScrollBarVisible();
    }
    if (!settled) {
        // The client area keeps swinging between the layouts: show both bars and stop.
        FHScrollBar->Data.Visible = FHScrollBar->Data.AllowShow;
        FVScrollBar->Data.Visible = FVScrollBar->Data.AllowShow;
    }
    HideBothPixelScrollBars();
    FCalculatingScrollBars = false;
}

void TcxControl::UpdateScrollBars()
{
    if (FHScrollBar == nullptr)
        return;
    const bool wasInside = FInUpdateScrollBars;
    // Only the outermost call records the starting visibility; nested calls compare with it to
    // notice a swing back.
    if (!wasInside) {
        FSavedHVisible = FHScrollBar->GetVisible();
        FSavedVVisible = FVScrollBar->GetVisible();
    }
    FInUpdateScrollBars = true;
    ++FUpdateScrollBarsDepth;
    // Runs on every way out, exceptions included. FInUpdateScrollBars gets its earlier value back
    // rather than false, so the end of a nested call does not look like the end of the outer one.
    struct Restore
    {
        TcxControl& Control;
        bool WasInside;
        ~Restore()
        {
            --Control.FUpdateScrollBarsDepth;
            if (!WasInside)
                Control.FShowDisabledInstead = false;
            Control.FInUpdateScrollBars = WasInside;
        }
    } restore{*this, wasInside};

    const bool hPrevious = FHScrollBar->GetVisible();
    const bool vPrevious = FVScrollBar->GetVisible();
    // Once disabled bars have been chosen, deeper calls keep the Data already worked out, so the
    // swing cannot start again.
    if (!FShowDisabledInstead)
        CalculateScrollBars();
    // Swinging back to where the outer call began, or nested too deep: keep each bar that would
    // flip shown but disabled rather than toggle it again.
    FShowDisabledInstead = wasInside && ((FHScrollBar->Data.Visible == FSavedHVisible &&
                                          FVScrollBar->Data.Visible == FSavedVVisible) ||
                                         FUpdateScrollBarsDepth > kMaxUpdateDepth);
    if (FShowDisabledInstead) {
        // Say the outer call began without a vertical bar and showed one, and the nested call now
        // wants it gone. The live bar differs from the saved state, so it stays visible but
        // disabled, and the test below finds no change that would start another layout.
        for (auto [bar, saved] : {std::pair{FHScrollBar, FSavedHVisible}, std::pair{FVScrollBar, FSavedVVisible}})
            if (bar->GetVisible() != saved) {
                bar->SetEnabled(false);
                bar->SetVisible(true);
            }
    } else {
        FHScrollBar->ApplyData();
        FVScrollBar->ApplyData();
    }
    // After a change the grip and bounds are left to the call nested in BoundsChanged; a call that
    // changes nothing places them itself.
    if (FHScrollBar->GetVisible() != hPrevious || FVScrollBar->GetVisible() != vPrevious) {
        BoundsChanged();
    } else {
        FSizeGrip->SetVisible(FHScrollBar->GetVisible() && FVScrollBar->GetVisible());
        SetInternalControlsBounds();
        if (KeepInternalControlsOnTop())
            BringInternalControlsToFront();
    }
}

void TcxControl::ScrollBarScroll(TObject* sender, TScrollCode scrollCode, Integer& scrollPos)
{
    Scroll(static_cast<TcxScrollBar*>(sender)->GetKind(), scrollCode, scrollPos);
}

void TcxControl::ScrollContent(TcxScrollDirection direction)
{
    if (FHScrollBar == nullptr || direction == dirNone)
        return;
    const bool vertical = direction == dirUp || direction == dirDown;
    // scLineDown is a step towards higher positions on either axis, so it serves dirRight as well
    // as dirDown.
    const TScrollCode code = direction == dirRight || direction == dirDown ? scLineDown : scLineUp;
    Integer position = (vertical ? FVScrollBar : FHScrollBar)->GetPosition();
    TcxObjectLinkGuard link(this);  // a scroll handler may free the control
    Scroll(vertical ? sbVertical : sbHorizontal, code, position);
    if (link.Alive())
        Update();
}
