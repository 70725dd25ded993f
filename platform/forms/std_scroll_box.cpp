/*
 * Lets a window show an area larger than itself by moving its child controls against two scroll
 * bars. Each bar object keeps a range and a position; the window owns both and recomputes them in
 * UpdateScrollBars whenever children, size or settings change. A scroll message, the wheel or code
 * ends in the bar's SetPosition, which clamps, shifts all children and updates the system's bar.
 * Child coordinates are thus always relative to the current position, and code that measures or
 * lays out children has to add it or take it off. A flag and a counter keep the updates from
 * running inside one another.
 */
#include "platform/forms/std_scroll_box.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_stored.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_styles.h"

#include <algorithm>

// --- TControlScrollBar -----------------------------------------------------------------------

TControlScrollBar::TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind)
    : FControl(control), FKind(kind)
{
}

void TControlScrollBar::Assign(TPersistent* source)
{
    // A null source or one of another class gives a null cast and goes to the inherited Assign.
    auto* other = dynamic_cast<TControlScrollBar*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    FIncrement = other->FIncrement;
    FMargin = other->FMargin;
    FTracking = other->FTracking;
    FVisible = other->FVisible;
    // Uses DoSetRange, as SetRange would switch off the window's AutoScroll. The range comes
    // before the position, because SetPosition clamps to it.
    DoSetRange(other->FRange);
    SetPosition(other->FPosition);
}

Integer TControlScrollBar::ControlSize() const
{
    const TRect client = FControl->GetClientRect();
    return FKind == sbHorizontal ? client.Width() : client.Height();
}

// The largest position: a range of 500 in a client area of 200 gives 300, and content that fits
// gives 0.
Integer TControlScrollBar::ScrollRange() const
{
    return std::max(Integer(0), FRange - ControlSize());
}

// FVisible only says that the bar may show. Whether it does show is read from the window's style,
// which ShowScrollBar changes.
bool TControlScrollBar::IsScrollBarVisible() const
{
    if (!FVisible || !FControl->HandleAllocated())
        return false;
    const DWORD style = DWORD(GetWindowLong(FControl->GetHandle(), GWL_STYLE));
    return (style & (FKind == sbHorizontal ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

void TControlScrollBar::SetMargin(Integer value)
{
    FMargin = value;
    // The margin is used only in computing the automatic range, so without AutoScroll nothing
    // needs updating.
    if (FControl->GetAutoScroll())
        FControl->UpdateScrollBars();
}

void TControlScrollBar::SetPosition(Integer value)
{
    // The range is not yet known while loading, so the value is kept unclamped and no child moves;
    // Loaded applies it later.
    if (FControl->FComponentState.Contains(csLoading)) {
        FPosition = value;
        return;
    }
    value = std::clamp(value, Integer(0), ScrollRange());
    if (value == FPosition)
        return;
    // Children move against the position: going from 0 to 30 shifts them by -30.
    const Integer delta = FPosition - value;
    // Set before ScrollBy, since the realignment at its end reads the position in AdjustClientRect
    // and would otherwise lay children out from the old origin.
    FPosition = value;
    if (FKind == sbHorizontal)
        FControl->ScrollBy(delta, 0);
    else
        FControl->ScrollBy(0, delta);
    if (FControl->HandleAllocated()) {
        SCROLLINFO info;
        // Only the position is sent; the range and page stay as Update last set them.
        info.fMask = SIF_POS;
        info.nPos = FPosition;
        SetScrollInfo(FControl->GetHandle(), FKind == sbHorizontal ? SB_HORZ : SB_VERT, &info, TRUE);
    }
}

// A range set by hand ends the automatic one. The flag is cleared directly, as
// SetAutoScroll(false) would also set both ranges to 0.
void TControlScrollBar::SetRange(Integer value)
{
    FControl->FAutoScroll = false;
    DoSetRange(value);
}

void TControlScrollBar::DoSetRange(Integer value)
{
    FRange = std::max(Integer(0), value);
    FControl->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool value)
{
    FVisible = value;
    FControl->UpdateScrollBars();
}

void TControlScrollBar::CalcAutoRange()
{
    // The far edge of the farthest child, measured from the unscrolled origin. Children aligned
    // to this bar's edges add their size instead, as they stand beside the rest.
    Integer range = 0;
    Integer alignMargin = 0;
    for (Integer i = 0; i < FControl->ControlCount(); ++i) {
        TControl* child = FControl->Controls(i);
        // Hidden children take no room, so they do not stretch the range.
        if (!child->GetVisible())
            continue;
        const TAlign align = child->GetAlign();
        if (FKind == sbHorizontal) {
            // A child's Left is already shifted by the scrolling, so the position is added back:
            // at position 30 a child at 70 with width 50 reaches to 150. Children with other
            // alignments, such as alClient, count in neither sum, as they take their size from the
            // area itself.
            if (align == alNone || align == alTop || align == alBottom)
                range = std::max(range, FPosition + child->GetLeft() + child->GetWidth());
            else if (align == alLeft || align == alRight)
                alignMargin += child->GetWidth();
        } else {
            // The same for heights, with the roles of the side and the top or bottom alignments
            // exchanged.
            if (align == alNone || align == alLeft || align == alRight)
                range = std::max(range, FPosition + child->GetTop() + child->GetHeight());
            else if (align == alTop || align == alBottom)
                alignMargin += child->GetHeight();
        }
    }
    // The margin is added only when a child counted in range. A range of 150, a left-aligned child
    // 40 wide and a margin of 10 give 200.
    FRange = range + alignMargin + (range > 0 ? FMargin : 0);
}

// Brings the system's bar into line with FRange and FPosition: first whether it shows, then the
// position, then the numbers. The order matters, as showing or hiding a bar changes the client
// size of the other direction.
void TControlScrollBar::Update()
{
    if (!FControl->HandleAllocated())
        return;
    const int bar = FKind == sbHorizontal ? SB_HORZ : SB_VERT;
    HWND handle = FControl->GetHandle();
    const bool show = FVisible && FRange > ControlSize();
    // Called only on a real change, because ShowScrollBar resizes the client area and so leads
    // back to Resize.
    if (show != IsScrollBarVisible())
        ShowScrollBar(handle, bar, show ? TRUE : FALSE);
    // Whatever the bar does, the position never points past what there is to see.
    const Integer top = ScrollRange();
    if (FPosition > top)
        SetPosition(top);
    if (!show)
        return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The system's maximum is inclusive and its thumb stops at nMax - nPage + 1. For range 500 and
    // client size 200 that is 499 - 200 + 1 = 300, the same as ScrollRange.
    info.nMax = FRange - 1;
    info.nPage = UINT(ControlSize());
    info.nPos = FPosition;
    SetScrollInfo(handle, bar, &info, TRUE);
}

void TControlScrollBar::ScrollMessage(TWMScroll& message)
{
    const Integer size = ControlSize();
    // A page is nine tenths of the client size, so a strip of the old view stays visible: 180 of
    // 200. The minimum of 1 keeps paging alive in a tiny window.
    const Integer page = std::max(Integer(1), size * 9 / 10);
    Integer pos = FPosition;
    switch (message.ScrollCode) {
    case SB_LINEUP:
        pos -= FIncrement;
        break;
    case SB_LINEDOWN:
        pos += FIncrement;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_THUMBTRACK:
        // Without tracking the content stands still during the drag and moves once, when
        // SB_THUMBPOSITION arrives on release.
        if (!FTracking)
            return;
        [[fallthrough]];
    case SB_THUMBPOSITION: {
        // The message's position has 16 bits only; the bar's track position has them all.
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(FControl->GetHandle(), FKind == sbHorizontal ? SB_HORZ : SB_VERT, &info);
        pos = info.nTrackPos;
        break;
    }
    case SB_TOP:
        pos = 0;
        break;
    case SB_BOTTOM:
        pos = ScrollRange();
        break;
    // Other codes, such as SB_ENDSCROLL, carry no new position.
    default:
        return;
    }
    // The cases above may run past either end, as SetPosition clamps.
    SetPosition(pos);
}

template <>
void ClassDescription<TControlScrollBar>::Describe(TClassTables& t)
{
    t.Property("Increment", &TControlScrollBar::GetIncrement, &TControlScrollBar::SetIncrement).Default(8);
    t.Property("Margin", &TControlScrollBar::GetMargin, &TControlScrollBar::SetMargin).Default(0);
    t.Property("Position", &TControlScrollBar::GetPosition, &TControlScrollBar::SetPosition).Default(0);
    t.Property("Range", &TControlScrollBar::GetRange, &TControlScrollBar::SetRange).Default(0);
    t.Property("Tracking", &TControlScrollBar::GetTracking, &TControlScrollBar::SetTracking).Default(false);
    t.Property("Visible", &TControlScrollBar::GetVisible, &TControlScrollBar::SetVisible).Default(true);
}
IMPLEMENT_CLASS(TControlScrollBar)

// --- TScrollingWinControl --------------------------------------------------------------------

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      FHorzScrollBar(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(this, sbVertical))
{
}

TScrollingWinControl::~TScrollingWinControl() = default;

// Switching off clears both ranges, so with a window present the update hides the bars and scrolls
// the children back to position 0. Switching on computes the ranges from the children.
void TScrollingWinControl::SetAutoScroll(bool value)
{
    if (FAutoScroll == value)
        return;
    FAutoScroll = value;
    if (!value) {
        // The fields are set directly so that one update runs after both are 0, not one for each
        // bar.
        FHorzScrollBar->FRange = 0;
        FVertScrollBar->FRange = 0;
    }
    UpdateScrollBars();
}

// Only the call that brings the counter to zero updates the bars, so nested holds cost one update.
// A call without a matching hold does nothing.
void TScrollingWinControl::EnableAutoRange()
{
    if (FAutoRangeCount > 0 && --FAutoRangeCount == 0)
        UpdateScrollBars();
}

void TScrollingWinControl::CreateWnd()
{
    TWinControl::CreateWnd();
    // Update does nothing without a window, so the bars can first show here.
    UpdateScrollBars();
}

void TScrollingWinControl::Loaded()
{
    TWinControl::Loaded();
    // The children were read where they stand unscrolled: scroll them to the stored positions.
    const Integer horz = FHorzScrollBar->FPosition;
    const Integer vert = FVertScrollBar->FPosition;
    // CalcAutoRange adds the position to each child's place. The children have not been scrolled
    // yet, so it must be 0 while the ranges are computed.
    FHorzScrollBar->FPosition = 0;
    FVertScrollBar->FPosition = 0;
    UpdateScrollBars();
    // Runs after the ranges are known, as SetPosition clamps to them: a stored position of 40 with
    // only 25 to scroll ends at 25.
    FHorzScrollBar->SetPosition(horz);
    FVertScrollBar->SetPosition(vert);
}

void TScrollingWinControl::AdjustClientRect(TRect& rect)
{
    // Aligned children are laid out on the whole scrolled area, from its unscrolled origin.
    const Integer width = std::max(rect.Width(), FHorzScrollBar->FRange);
    const Integer height = std::max(rect.Height(), FVertScrollBar->FRange);
    // With a client height of 200, a vertical range of 500 and position 30, the area runs from -30
    // to 470.
    rect = Bounds(rect.Left - FHorzScrollBar->FPosition, rect.Top - FVertScrollBar->FPosition, width, height);
    TWinControl::AdjustClientRect(rect);
}

// Laying out the children can move their far edges, so the ranges are computed after it.
void TScrollingWinControl::AlignControls(TControl* control, TRect& rect)
{
    TWinControl::AlignControls(control, rect);
    UpdateScrollBars();
}

void TScrollingWinControl::Resize()
{
    TWinControl::Resize();
    UpdateScrollBars();
}

// The one place where both bars are brought up to date. Calls are dropped while an update is
// running, while ScrollBy or another hold has raised the counter, and during loading or
// destruction.
void TScrollingWinControl::UpdateScrollBars()
{
    if (FUpdatingScrollBars || FAutoRangeCount > 0 || FComponentState.Contains(csLoading) ||
        FComponentState.Contains(csDestroying))
        return;
    // Showing a bar or clamping a position resizes or realigns the window, which calls this method
    // again; the flag ends that recursion.
    FUpdatingScrollBars = true;
    struct Reset
    {
        // Cleared in a destructor, so that an exception cannot leave the bars blocked for good.
        bool& Flag;
        ~Reset() { Flag = false; }
    } reset{FUpdatingScrollBars};
    if (FAutoScroll) {
        FHorzScrollBar->CalcAutoRange();
        FVertScrollBar->CalcAutoRange();
    }
    // Showing one bar narrows the client area along the other: a second pass settles both.
    for (int pass = 0; pass < 2; ++pass) {
        // Take a client area of 200 by 200 with ranges 200 wide and 500 high. The first pass shows
        // only the vertical bar; if that takes 17 pixels, 183 remain, and the second pass shows
        // the horizontal bar too.
        FHorzScrollBar->Update();
        FVertScrollBar->Update();
    }
}

// Moves all children by the given distance but leaves the bars' positions alone. To scroll, go
// through SetPosition, which keeps the two in step.
void TScrollingWinControl::ScrollBy(Integer deltaX, Integer deltaY)
{
    if (deltaX == 0 && deltaY == 0)
        return;
    DisableAlign();
    // While only some of the children have moved, a computed range would be wrong, so updates are
    // held until all have.
    ++FAutoRangeCount;
    struct Restore
    {
        TScrollingWinControl* Self;
        // The counter falls before EnableAlign, so that the bars can update if alignment runs
        // there. Being a destructor, it also runs when a SetBounds throws.
        ~Restore()
        {
            --Self->FAutoRangeCount;
            Self->EnableAlign();
        }
    } restore{this};
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        // Hidden children move too, so that they stand in the right place when shown later.
        child->SetBounds(child->GetLeft() + deltaX, child->GetTop() + deltaY, child->GetWidth(), child->GetHeight());
    }
    Invalidate();
}

// Scrolls as little as needed to show a direct child; null and controls with another parent are
// ignored.
void TScrollingWinControl::ScrollInView(TControl* control)
{
    if (control == nullptr || control->GetParent() != this)
        return;
    const TRect client = GetClientRect();
    const TRect bounds = control->GetBoundsRect();
    const auto bring = [](TControlScrollBar* bar, Integer low, Integer high, Integer size) {
        // In a size of 200, a child from 250 to 300 scrolls by 100, which brings its far edge to
        // the border. One from 150 to 450 does not fit, so min(250, 150) scrolls by 150 and its
        // near edge comes to 0.
        if (high > size)
            bar->SetPosition(bar->GetPosition() + std::min(high - size, low));
        else if (low < 0)
            bar->SetPosition(bar->GetPosition() + low);
    };
    bring(FHorzScrollBar.get(), bounds.Left, bounds.Right, client.Width());
    bring(FVertScrollBar.get(), bounds.Top, bounds.Bottom, client.Height());
}

void TScrollingWinControl::WMHScroll(TWMScroll& message)
{
    // A null ScrollBar means the window's own bar; otherwise the message comes from a scroll bar
    // control and goes the inherited way.
    if (message.ScrollBar == nullptr)
        FHorzScrollBar->ScrollMessage(message);
    else
        TWinControl::WMHScroll(message);
}

void TScrollingWinControl::WMVScroll(TWMScroll& message)
{
    if (message.ScrollBar == nullptr)
        FVertScrollBar->ScrollMessage(message);
    else
        TWinControl::WMVScroll(message);
}

// Scrolls vertically by whole notches, positive ones down. False tells the caller that the wheel
// was not used, as there is no vertical bar showing.
bool TScrollingWinControl::WheelScroll(Integer notches)
{
    TControlScrollBar* bar = FVertScrollBar.get();
    if (!bar->IsScrollBarVisible())
        return false;
    UINT lines = 3;
    if (!SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        lines = 3;
    // With 3 lines a notch and an increment of 8, one notch down adds 24 to the position.
    bar->SetPosition(bar->GetPosition() + notches * Integer(lines) * bar->GetIncrement());
    return true;
}

bool TScrollingWinControl::DoMouseWheelDown(TShiftState shift, TPoint mousePos)
{
    // The inherited handling goes first, and only a wheel turn it leaves unhandled scrolls the
    // content.
    return TWinControl::DoMouseWheelDown(shift, mousePos) || WheelScroll(1);
}

bool TScrollingWinControl::DoMouseWheelUp(TShiftState shift, TPoint mousePos)
{
    return TWinControl::DoMouseWheelUp(shift, mousePos) || WheelScroll(-1);
}

template <>
void ClassDescription<TScrollingWinControl>::Describe(TClassTables& t)
{
    t.Message(WM_HSCROLL, &TScrollingWinControl::WMHScroll);
    t.Message(WM_VSCROLL, &TScrollingWinControl::WMVScroll);
}
IMPLEMENT_CLASS(TScrollingWinControl)

// --- TScrollBox ------------------------------------------------------------------------------

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner)
{
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    SetBounds(FLeft, FTop, 185, 41);
    // Its own window colour, as its stored defaults say, not the parent's.
    SetColor(clWindow);
    SetParentColor(false);
}

void TScrollBox::SetBorderStyle(TBorderStyle value)
{
    if (FBorderStyle == value)
        return;
    FBorderStyle = value;
    // The border is part of the styles that CreateParams sets, so the window has to be made again.
    RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams& params)
{
    TScrollingWinControl::CreateParams(params);
    if (FBorderStyle == bsSingle) {
        // A 3D box shows its single border as a sunken client edge.
        if (FCtl3D)
            params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            params.Style |= WS_BORDER;
    }
}

template <>
void ClassDescription<TScrollBox>::Describe(TClassTables& t)
{
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("AutoScroll", &TScrollingWinControl::GetAutoScroll, &TScrollingWinControl::SetAutoScroll).Default(true);
    t.Property("BorderStyle", &TScrollBox::GetBorderStyle, &TScrollBox::SetBorderStyle, BorderStyleInfo).Default(bsSingle);
    StoredUnlessParentColor(t.Property("Color", &TControl::GetColor, &TControl::SetColor)
                                .Default(clWindow)
                                .NamedValues(ColorIdentMap));
    t.Property("Ctl3D", &TWinControl::GetCtl3D, &TWinControl::SetCtl3D).Default(true);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    StoredUnlessParentFont(t.Property("Font", &TControl::GetFont, &TControl::SetFont));
    t.Property("HorzScrollBar", &TScrollingWinControl::GetHorzScrollBar, &TScrollingWinControl::SetHorzScrollBar);
    t.Property("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor).Default(false);
    t.Property("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont).Default(true);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(false);
    t.Property("VertScrollBar", &TScrollingWinControl::GetVertScrollBar, &TScrollingWinControl::SetVertScrollBar);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnClick", &TControl::OnClick);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnMouseDown", &TControl::OnMouseDown);
    t.Field("OnResize", &TControl::OnResize);
}
IMPLEMENT_CLASS(TScrollBox)
