/*
 * Runs a framed control that can hold an inner control: its state picks a style, and style and
 * state together give the border, colours and rectangles. RefreshForMousePosition finds the
 * pointer and calls RefreshContainer, which recalculates the view info and then places the inner
 * control, sets the window region and invalidates. Painting and the client rectangle read that
 * stored view info. Colour and font travel both ways between control and style, and
 * FIsApplyingStyle tells the handlers which way a change is going. Further flags stop refreshes
 * from re-entering and hold them off during construction and destruction.
 */
#include "controls/foundation/container.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/region.h"
#include "controls/foundation/style_controller.h"
#include "platform/gdi/clipping.h"
#include "platform/rtl/collation.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/numbers.h"
#include "platform/user/window_api.h"

namespace {

// The theme's fill colour, which a disabled native container shows.
constexpr int kThemeFillColor = 3802;
// The Office 2003 colour of a highlighted border.
constexpr int kOffice11HighlightedBorderColor = 41;

} // namespace

template <> void ClassDescription<TcxContainer>::Describe(TClassTables& t)
{
    // Stored(false) keeps this property from being written with the form.
    t.Property("FakeStyleController", &TcxContainer::GetFakeStyleController,
               &TcxContainer::SetFakeStyleController)
        .Stored(false);
}
IMPLEMENT_CLASS(TcxContainer)

TcxContainer::TcxContainer(TComponent* owner)
    : TcxContainer(owner, &CreateContainerStyleOf<TcxContainerStyle>,
                   &CreateContainerViewInfoOf<TcxContainerViewInfo>)
{
}

TcxContainer::TcxContainer(TComponent* owner, TcxContainerStyleClass styleClass,
                           TcxContainerViewInfoClass viewInfoClass)
    : TcxControl(owner)
{
    // StyleChanged returns early while this is set; the styles report changes before FViewInfo
    // exists, and a refresh would need it.
    FIsConstructing = true;
    FStyles = std::make_unique<TcxContainerStyles>(this, styleClass);
    FStyles->SetOnChanged(TNotifyEvent(this, &TcxContainer::StyleChanged));
    // GetActiveStyle replaces this only when the container state differs from the cached one, so a
    // valid style must be in place from the start.
    FActiveStyle = FStyles->GetStyleNormal();
    FViewInfo = viewInfoClass();
    TcxControl::GetLookAndFeel()->LinkToMaster(GetStyle()->GetLookAndFeel());
    FControlStyle.Include(csCaptureMouse);
    FControlStyle.Include(csSetCaption);
    SetTabStop(true);
    // With the flag set, the colour given here counts as coming from the style; otherwise
    // HandleColorChanged would write it into the style.
    FIsApplyingStyle = true;
    SetParentColor(GetDefaultParentColor() && !IsInplace() && !GetStyle()->IsValueAssigned(csvColor));
    if (!GetParentColor())
        SetColor(clWindow);
    FIsApplyingStyle = false;
    InitContainerSettings();
    FIsConstructing = false;
}

// Tears down in dependency order: tracking ends first, then the change event and the look-and-feel
// link are cut while the styles still exist. Freeing FStyles earlier would leave the control's
// look and feel linked to a destroyed master.
TcxContainer::~TcxContainer()
{
    EndMouseTracking(this);
    FIsDestroying = true;
    FViewInfo.reset();
    FStyles->SetOnChanged(nullptr);
    TcxControl::GetLookAndFeel()->LinkToMaster(nullptr);
    FStyles.reset();
}

// --- Styles -----------------------------------------------------------------------------------

TcxContainerStyle* TcxContainer::GetActiveStyle()
{
    if (FViewInfo->ContainerState != FCachedState) {
        FCachedState = FViewInfo->ContainerState;
        FActiveStyle = GetStyleForState(FCachedState);
    }
    return FActiveStyle;
}

// Disabled wins over focused and focused over hot, so a focused control under the pointer gets the
// focused style. Hot counts only if the normal style has hot tracking.
TcxContainerStyle* TcxContainer::GetStyleForState(TcxContainerState state)
{
    if (state.Contains(cxcsDisabled))
        return GetStyleDisabled();
    if (state.Contains(cxcsFocused))
        return GetStyleFocused();
    if (state.Contains(cxcsHot) && GetStyle()->GetHotTrack())
        return GetStyleHot();
    return GetStyle();
}

// Compares names without regard to case. A name that is no style value is available, except for
// the two names refused when it must be published; a style value is available unless it is listed
// as unused or, with mustBePublished, as unpublished.
bool TcxContainer::IsStylePropertyAvailable(const AnsiString& propertyName, bool mustBePublished)
{
    const auto sameName = [&propertyName](const AnsiString& name) {
        return CompareText(name, propertyName) == 0;
    };
    if (mustBePublished) {
        if (sameName("LookAndFeel") || sameName("StyleController"))
            return false;
        const TcxContainerStyleValues unpublished = GetStyle()->GetUnpublishedStyleValues();
        for (int value = 0; value < GetStyle()->StyleValueCount(); ++value) {
            AnsiString name;
            const auto index = TcxContainerStyleValue(value);
            if (unpublished.Contains(index) && GetStyle()->StyleValueName(index, name) && sameName(name))
                return false;
        }
    }
    for (int value = 0; value < GetStyle()->StyleValueCount(); ++value) {
        AnsiString name;
        const auto index = TcxContainerStyleValue(value);
        if (GetStyle()->StyleValueName(index, name) && sameName(name))
            return !GetUnusedStyleValues().Contains(index);
    }
    return true;
}

// --- View info --------------------------------------------------------------------------------

bool TcxContainer::IsNativeStyle()
{
    return GetStyle()->GetLookAndFeel()->GetNativeStyle() && IsThemeAvailable(true, GetThemedObjectType());
}

bool TcxContainer::HasShadow()
{
    return GetActiveStyle()->GetShadow() && !IsNativeStyle();
}

// False only for a native look that has a border; a native container with cbsNone answers true. It
// reads the stored view info, so it reflects the last CalculateViewInfo.
bool TcxContainer::HasNonNativeBorder()
{
    return !(FViewInfo->NativeStyle && FViewInfo->BorderStyle != cbsNone);
}

// The theme state number for the current container state, tested in the same priority as
// GetStyleForState.
int TcxContainer::GetThemedState()
{
    const TcxContainerState state = FViewInfo->ContainerState;
    if (state.Contains(cxcsDisabled))
        return 4;
    if (state.Contains(cxcsFocused))
        return 5;
    return state.Contains(cxcsHot) ? 2 : 1;
}

namespace {

// A skin painter fixes the width at 1, whatever the border style says.
int BorderWidthOf(const TcxContainerViewInfo& viewInfo)
{
    return viewInfo.Painter != nullptr ? 1 : GetContainerBorderWidth(viewInfo.BorderStyle);
}

} // namespace

// Fills the view info from style, focus and pointer position. The steps depend on each other: look
// and painter come first, then state and active style, then the rectangles, which need the border
// style, and last the colours.
void TcxContainer::CalculateViewInfo(const TPoint& p, bool hotTrackingAllowed)
{
    TcxContainerViewInfo& vi = *FViewInfo;
    vi.NativeStyle = IsNativeStyle();
    vi.Painter = GetStyle()->GetLookAndFeel()->GetSkinPainter();
    const int previousBorderWidth = BorderWidthOf(vi);

    const auto calculateState = [&] {
        TcxContainerState state{cxcsNormal};
        // At design time an enabled control stays cxcsNormal, without focus or hot state. Hot is
        // added to the set beside normal or focused, so later code has to use Contains and not
        // compare whole sets.
        if (!GetEnabled()) {
            state = {cxcsDisabled};
        } else if (!IsDesigning()) {
            state = {IsContainerFocused() ? cxcsFocused : cxcsNormal};
            if (hotTrackingAllowed && PtInRect(CalcActiveAreaRect(), p))
                state.Include(cxcsHot);
        }
        vi.ContainerState = state;
        TcxContainerStyle* style = GetActiveStyle();
        if (!style->GetHotTrack())
            vi.HotState = chsNoHotTrack;
        else
            vi.HotState = state.Contains(cxcsFocused) || state.Contains(cxcsHot) ? chsSelected : chsNormal;
        if (vi.NativeStyle) {
            vi.BorderStyle = GetStyle()->GetBorderStyle();
        } else {
            vi.BorderStyle = style->GetBorderStyle();
            // These two styles differ from a single border in colour, not in width. The style's
            // own value is read again below, where the border colour is chosen.
            if (vi.BorderStyle == cbsUltraFlat || vi.BorderStyle == cbsOffice11)
                vi.BorderStyle = cbsSingle;
        }
    };
    calculateState();
    // The active area depends on the border width: a border that got thinner is looked at again.
    if (!vi.NativeStyle && BorderWidthOf(vi) < previousBorderWidth)
        calculateState();

    // Fetched only now, because the second look at the state may have changed the active style.
    TcxContainerStyle* style = GetActiveStyle();
    if (vi.NativeStyle) {
        vi.ThemedObjectType = GetThemedObjectType();
        vi.NativePart = GetThemedPart();
        vi.NativeState = GetThemedState();
    }
    vi.Bounds = Rect(0, 0, GetWidth(), GetHeight());
    vi.BorderRect = vi.Bounds;
    // The margins rest on the border style, not on vi.BorderWidth, which is set two steps later.
    // In a 100 by 20 control with a one-pixel border on four sides and a shadow, the margins are
    // 1, 1, 4, 4 and the rectangle is 1, 1, 96, 16.
    ShrinkRectByMargins(vi.BorderRect, CalcBorderMargins());
    vi.ClientRect = vi.BorderRect;
    vi.BorderWidth = BorderWidthOf(vi);
    vi.Edges = style->GetEdges();
    vi.Shadow = HasShadow();

    const TcxContainerState state = vi.ContainerState;
    // An enabled control in the designer is drawn as highlighted, although its state there is just
    // normal.
    const bool highlighted = state.Contains(cxcsFocused) ||
                             (state.Contains(cxcsHot) && style->GetHotTrack()) ||
                             (IsDesigning() && GetEnabled());
    const TcxContainerBorderStyle styleBorder = style->GetBorderStyle();
    // A skin's colour comes first. The style's border colour is used for ordinary borders;
    // ultra-flat and Office 11 borders take a colour that depends on the highlight.
    if (vi.Painter != nullptr)
        vi.BorderColor = PainterOf(vi.Painter)->Reserved4();
    else if (styleBorder != cbsUltraFlat && styleBorder != cbsOffice11)
        vi.BorderColor = style->GetBorderColor();
    else if (!highlighted)
        vi.BorderColor = clBtnShadow;
    else
        vi.BorderColor =
            styleBorder == cbsOffice11 ? Office11Color(kOffice11HighlightedBorderColor) : clHighlight;

    COLORREF fill = 0;
    // The theme is asked only for a disabled native container. A missing theme or a result other
    // than 0 (S_OK) falls back to the style's colour.
    HTHEME theme = vi.NativeStyle && !GetEnabled() ? GetThemeHandle(vi.ThemedObjectType) : nullptr;
    if (theme != nullptr && GetThemeColor(theme, vi.NativePart, vi.NativeState, kThemeFillColor, fill) == 0)
        vi.AssignBackgroundColor(TColor(fill));
    else
        vi.AssignBackgroundColor(style->GetColor());
}

// A transparent border reserves two pixels on each side even if the style draws no border, unless
// a skin is active. A native border also takes two, and other borders take their width on the
// edges the style has. The shadow adds three pixels at the right and bottom.
TRect TcxContainer::CalcBorderMargins()
{
    TcxContainerStyle* style = GetActiveStyle();
    const TcxContainerViewInfo& vi = *FViewInfo;
    TRect margins;
    if (style->GetTransparentBorder() && vi.Painter == nullptr) {
        margins = Rect(2, 2, 2, 2);
    } else if (!style->DrawsBorder() || (vi.NativeStyle && GetStyle()->GetBorderStyle() == cbsNone)) {
        margins = Rect(0, 0, 0, 0);
    } else if (vi.NativeStyle) {
        margins = Rect(2, 2, 2, 2);
    } else {
        const int width = BorderWidthOf(vi);
        const TcxBorders edges = style->GetEdges();
        margins = Rect(edges.Contains(bLeft) ? width : 0, edges.Contains(bTop) ? width : 0,
                       edges.Contains(bRight) ? width : 0, edges.Contains(bBottom) ? width : 0);
    }
    if (HasShadow()) {
        margins.Right += 3;
        margins.Bottom += 3;
    }
    return margins;
}

// Goes inwards by the full margins and back out by the width of the painted border. A 100 by 20
// control with a transparent border and a painted width of 1 shrinks to 2, 2, 98, 18 and grows to
// 1, 1, 99, 19, leaving out margin and shadow.
TRect TcxContainer::GetControlBoundsWithBorder()
{
    TRect r = Rect(0, 0, GetWidth(), GetHeight());
    ShrinkRectByMargins(r, CalcBorderMargins());
    const int width = GetContainerBorderWidth(FViewInfo->GetPaintBorderStyle());
    InflateRect(r, width, width);
    ShrinkRectOnMissingEdges(r, width, GetActiveStyle()->GetEdges());
    return r;
}

// The part of the control where the pointer makes it hot. When CalculateViewInfo calls this, the
// active style and BorderWidth still come from an earlier pass, which is why a thinner border
// leads to a second look.
TRect TcxContainer::CalcActiveAreaRect()
{
    TRect r = Rect(0, 0, GetWidth(), GetHeight());
    if (IsInplace())
        return r;
    if (HasShadow()) {
        r.Right -= 3;
        r.Bottom -= 3;
    }
    TcxContainerStyle* style = GetActiveStyle();
    const bool transparent = style->GetTransparentBorder();
    if (!style->DrawsBorder()) {
        if (transparent)
            InflateRect(r, -2, -2);
    } else if (FViewInfo->NativeStyle) {
        if (transparent && GetStyle()->GetBorderStyle() == cbsNone)
            InflateRect(r, -2, -2);
    } else if (transparent) {
        // The transparent two-pixel margin around the border is not active.
        const int width = FViewInfo->BorderWidth;
        // A border one pixel wide gives -1 here, which cuts off the single transparent pixel
        // outside it.
        InflateRect(r, width - 2, width - 2);
        ShrinkRectOnMissingEdges(r, width, style->GetEdges());
    }
    // A control too low for the insets would turn upside down: height 3 less 2 on both sides gives
    // top 2, bottom 1. It becomes an empty rectangle instead, which contains no point.
    if (r.Bottom < r.Top)
        r = Rect(r.Left, 0, r.Right, 0);
    return r;
}

// --- Refreshing -------------------------------------------------------------------------------

bool TcxContainer::RefreshContainer(const TPoint& p, Integer, TShiftState shift, bool)
{
    // AdjustInnerControl sets this flag around SetBounds, so a resize coming back from the inner
    // control does not start another refresh.
    if (FIsPlacingInnerControl || IsDestroying())
        return true;
    // From here on GetClientBounds and AdjustClientRect answer from the view info instead of the
    // base class.
    FIsViewInfoCalculated = true;
    // A held key or mouse button suppresses hot tracking, so dragging across the control does not
    // light it up.
    CalculateViewInfo(p, shift.Empty() && GetActiveStyle()->GetHotTrack());
    // This step and those below read the rectangles and colours just calculated, so they must
    // follow CalculateViewInfo.
    AdjustInnerControl();
    SyncInnerControlLook();
    UpdateWindowRegion();
    InvalidateAroundInnerControl();
    if (FViewInfo->ContainerState.Contains(cxcsHot))
        KeepTrackingHotState();
    return true;
}

// Does nothing without a window handle, so a control that has none yet is first calculated later,
// at the latest by Paint. FIsRefreshing stops a refresh that was triggered from within another.
void TcxContainer::RefreshForMousePosition(bool isMouseEvent)
{
    if (!HandleAllocated() || IsDestroying() || FIsRefreshing)
        return;
    FIsRefreshing = true;
    TPoint p;
    if (!IsMouseInsideContainer(p))
        p = TPoint{-1, -1};
    RefreshContainer(p, 0, GetCurrentShiftState(), isMouseEvent);
    FIsRefreshing = false;
}

// Asks which window lies under the pointer instead of testing the bounds, so an overlapping window
// counts as outside while child windows count as inside. clientPoint is set only when the answer
// is true.
bool TcxContainer::IsMouseInsideContainer(TPoint& clientPoint)
{
    const TPoint screen = GetMouseCursorPoint();
    const HWND under = WindowFromPoint(POINT{screen.X, screen.Y});
    if (under != GetHandle() && !IsChild(GetHandle(), under))
        return false;
    clientPoint = ScreenToClient(screen);
    return true;
}

// Started after each refresh that leaves the control hot, with the active area as it is now.
void TcxContainer::KeepTrackingHotState()
{
    BeginMouseTracking(this, CalcActiveAreaRect(), this);
}

// With an inner control only the frame outside BorderRect is invalidated, which spares the inner
// control a repaint at every change of state. Without one the whole client area is redrawn.
void TcxContainer::InvalidateAroundInnerControl()
{
    if (!HandleAllocated())
        return;
    if (FInnerControl != nullptr)
        InvalidateRectExcept(GetHandle(), Rect(0, 0, GetWidth(), GetHeight()), FViewInfo->BorderRect, false);
    else
        InvalidateRect(GetHandle(), nullptr, FALSE);
}

// The colour comes from the view info, so a disabled native container passes its theme colour on
// to the inner control.
void TcxContainer::SyncInnerControlLook()
{
    if (FInnerControl == nullptr)
        return;
    FInnerControl->SetColor(FViewInfo->BackgroundColor);
    FInnerControl->SetFont(GetActiveStyle()->GetPaintFont());
}

void TcxContainer::UpdateWindowRegion()
{
    if (!HandleAllocated())
        return;
    // A shape that covers the whole window clips nothing: the window then keeps no region at all,
    // which spares the window manager a shaped window on every repaint.
    const TRect shape = GetControlBoundsWithBorder();
    // A transparent border makes the shape smaller than the window, for example 1, 1, 99, 19 in
    // 100 by 20, so the window then needs a region.
    const bool wholeWindow = !FViewInfo->Shadow && shape == Rect(0, 0, GetWidth(), GetHeight());
    SetWindowRegionIfChanged(GetHandle(), shape, !HasNonNativeBorder() || wholeWindow, TRect{},
                             FViewInfo->Shadow);
}

// Stops early when the bounds already match, so repeated refreshes do not move the inner control
// again.
void TcxContainer::AdjustInnerControl()
{
    if (FInnerControl == nullptr || FInnerControl->GetBoundsRect() == FViewInfo->ClientRect)
        return;
    FIsPlacingInnerControl = true;
    const TRect& r = FViewInfo->ClientRect;
    FInnerControl->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    FIsPlacingInnerControl = false;
}

TRect TcxContainer::GetClientBounds()
{
    if (FIsViewInfoCalculated && !IsDestroying())
        return FViewInfo->ClientRect;
    return TcxControl::GetClientBounds();
}

void TcxContainer::AdjustClientRect(TRect& rect)
{
    if (FIsViewInfoCalculated && !IsDestroying())
        rect = FViewInfo->ClientRect;
    else
        TcxControl::AdjustClientRect(rect);
}

// --- Painting ---------------------------------------------------------------------------------

void TcxContainer::Paint()
{
    TcxCanvas* canvas = GetCxCanvas();
    const TRect bounds = Rect(0, 0, GetWidth(), GetHeight());
    if (!RectVisible(canvas->GetHandle(), &bounds))
        return;
    // A paint copy goes to another DC, where the window's region does not apply, so the shape has
    // to be clipped by hand.
    if (FControlState.Contains(csPaintCopy))
        ClipToWindowShape();
    if (!FIsViewInfoCalculated && !FIsViewInfoCurrent)
        RefreshForMousePosition();
    FViewInfo->PaintOn(canvas);
}

// Intersects the canvas clip with the shape UpdateWindowRegion uses, so a copy shows the same
// outline as the window. A native border is left unclipped.
void TcxContainer::ClipToWindowShape()
{
    if (!HasNonNativeBorder())
        return;
    TcxRegion shape(CalcWindowRegion(GetControlBoundsWithBorder(), false, TRect{}, FViewInfo->Shadow));
    GetCxCanvas()->SetClipRegion(shape, roIntersect);
}

// Unlike InvalidateAroundInnerControl, this includes the inner control.
void TcxContainer::Invalidate()
{
    TcxControl::Invalidate();
    if (FInnerControl != nullptr)
        FInnerControl->Invalidate();
}

void TcxContainer::Update()
{
    TcxControl::Update();
    if (FInnerControl != nullptr)
        FInnerControl->Update();
}

// --- Style application ------------------------------------------------------------------------

void TcxContainer::StyleChanged(TObject*)
{
    if (FIsConstructing || ComponentState().Contains(csLoading))
        return;
    RefreshForMousePosition();
    ApplyStyleToControl();
}

void TcxContainer::ApplyStyleToControl()
{
    TcxContainerStyle* style = GetStyle();
    // Without the flag, SetColor and SetFont would reach the handlers as the control's own changes
    // and be written back into the style.
    FIsApplyingStyle = true;
    // A control that follows its parent's colour keeps doing so unless the style itself has a
    // colour assigned.
    if (!GetParentColor() || style->GetAssignedValues().Contains(csvColor))
        SetColor(style->GetPaintColor());
    // Giving the control the style's font is no choice of the user's: unless the style's font was
    // set, a control that took its parent's font still does, and writes nothing about it.
    const bool parentFont = GetParentFont();
    SetFont(style->GetFont());
    FIsApplyingStyle = false;
    if (style->IsValueAssigned(csvFont))
        SetParentFont(false);
    else if (parentFont)
        SetParentFont(true);
}

// A change that comes from the style only needs a refresh; one made on the control is stored in
// the style.
void TcxContainer::HandleColorChanged()
{
    if (FIsApplyingStyle)
        RefreshForMousePosition();
    else
        GetStyle()->SetColor(GetColor());
}

void TcxContainer::HandleFontChanged()
{
    if (FIsApplyingStyle) {
        // A new font can change the size of the content, so the inner control and its scroll bars
        // are adjusted before the refresh.
        AdjustInnerControl();
        UpdateInnerScrollBars(false);
        RefreshForMousePosition();
        return;
    }
    // The control's font goes into the style without making it count as assigned.
    TcxContainerStyle* style = GetStyle();
    ++style->FFontAssignedValueLockCount;
    style->GetFont()->Assign(GetFont());
    --style->FFontAssignedValueLockCount;
}

// A control that follows its parent's colour must not have a colour assigned in its style, so the
// mark is removed. The style is applied again only if its colour then differs from the control's.
void TcxContainer::HandleParentColorChanged(bool wasColorAssigned)
{
    TcxContainerStyle* style = GetStyle();
    if (!wasColorAssigned || GetParentColor()) {
        style->FAssignedValues.Exclude(csvColor);
        if (style->GetColor() != GetColor())
            ApplyStyleToControl();
    }
    if (NeedsParentRepaint() && !GetParentColor())
        Invalidate();
}

// The same rule for the font: while the control follows its parent, csvFont is not marked as
// assigned.
void TcxContainer::HandleParentFontChanged(bool wasFontAssigned)
{
    TcxContainerStyle* style = GetStyle();
    if (!GetParentFont())
        style->RefreshFont();
    if (!wasFontAssigned || GetParentFont())
        style->FAssignedValues.Exclude(csvFont);
}

// Scales the style's font along with the control. The flag is set during the base call so the
// control's scaled font is not copied into the style, which is scaled separately below; a control
// with its parent's font goes the normal way.
void TcxContainer::ChangeScale(Integer m, Integer d)
{
    FIsApplyingStyle = !GetParentFont();
    TcxControl::ChangeScale(m, d);
    FIsApplyingStyle = false;
    TcxContainerStyle* style = GetStyle();
    if (m == d || !style->IsValueAssigned(csvFont))
        return;
    // A font set in the style itself is scaled here: size 8 at 120 to 96 becomes 10. One that
    // comes from a style controller is scaled at the controller, and only while loading.
    if (style->GetAssignedValues().Contains(csvFont))
        style->GetFont()->SetSize(MulDiv(style->GetFont()->GetSize(), m, d));
    else if (ComponentState().Contains(csLoading) && style->GetEffectiveStyleController() != nullptr)
        style->GetEffectiveStyleController()->ChangeScale(m, d);
}

void TcxContainer::Loaded()
{
    // The base call has to come first: it ends the loading state, during which StyleChanged does
    // nothing.
    TcxControl::Loaded();
    StyleChanged(GetStyle());
}
