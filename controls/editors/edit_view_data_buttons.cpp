/*
 * Places an editor's visible buttons along the two sides of its rectangle and decides which of
 * them are hot, pressed or disabled. CalculateButtonsViewInfo drives a pass: it sizes the button
 * list, has LayOutButtons cut each button off a shrinking rectangle, then works out the states and
 * last the side flags. States depend on the bounds just laid out, and the side flags on the first
 * and last indexes recorded while placing. Button view infos are kept between passes, so a
 * button's previous State helps to decide its new one.
 */
#include "controls/editors/edit_view_data.h"

#include "controls/editors/edit_paint.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_view_host.h"
#include "controls/foundation/geometry.h"

#include <algorithm>
#include <cstdint>

// How the buttons of an editor are laid out and which of them is hot or pressed.

namespace {

const TShiftState kLeftOnly{ssLeft};
const TShiftState kLeftDouble{ssLeft, ssDouble};

// Compares the whole set, so a left press with Ctrl or Shift held does not count. The double-click
// form is accepted too, so that the second press of a quick pair works on a button like the first.
bool IsLeftAlone(TShiftState shift) { return shift == kLeftOnly || shift == kLeftDouble; }

} // namespace

void TcxCustomEditViewData::CalculateButtonNativeInfo(TcxEditButtonViewInfo& button)
{
    CalcEditButtonThemePart(button);
}

// Reads FContainerState and FVisibleButtonCount, so both have to be current before the buttons are
// calculated.
bool TcxCustomEditViewData::AreButtonsHidden() const
{
    if (FVisibleButtonCount == 0)
        return true;
    const bool focused = FContainerState.Contains(cxcsFocused);
    const bool hot = FContainerState.Contains(cxcsHot);
    switch (FStyle->GetButtonTransparency()) {
    case ebtHideInactive: return !focused;
    case ebtHideUnselected: return !focused && !hot;
    default: return false;
    }
}

void TcxCustomEditViewData::CalculateButtonsViewInfo(TcxCanvas* canvas, const TRect& bounds, const TPoint& p,
                                                     int button, TShiftState shift, TcxCustomEditViewInfo* viewInfo,
                                                     bool isMouseEvent)
{
    // Cleared before the hidden test, so that hidden buttons leave no indexes of an earlier layout
    // behind.
    LeftFirstButton = LeftLastButton = RightFirstButton = RightLastButton = -1;
    if (AreButtonsHidden()) {
        viewInfo->SetButtonCount(0);
        viewInfo->PressedButton = viewInfo->HotButton = -1;
        return;
    }
    viewInfo->SetButtonCount(FVisibleButtonCount);
    viewInfo->IsButtonHeld = false;
    // Read before the next line clears it. Outside mouse events -1 is used, which matches no
    // index, so an earlier press is not carried over by this route.
    const int previousPressed = isMouseEvent ? viewInfo->PressedButton : -1;
    viewInfo->PressedButton = viewInfo->HotButton = -1;
    LayOutButtons(canvas, bounds, viewInfo);
    CalculateButtonStates(p, button, shift, viewInfo, previousPressed);
    SetSideFlags(viewInfo);
}

// Sets the font for measuring captions, once per layout and only when a text button turns up. The
// caller owns the prepared flag, which keeps later text buttons from setting the font again.
void TcxCustomEditViewData::PrepareTextButtonFont(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo, bool& prepared)
{
    if (prepared)
        return;
    canvas->SetFont(FStyle->GetPaintFont());
    viewInfo->PrepareCanvasFont(canvas);
    prepared = true;
}

void TcxCustomEditViewData::LayOutButtons(TcxCanvas* canvas, const TRect& bounds, TcxCustomEditViewInfo* viewInfo)
{
    TRect r = RectInsideMargins(bounds, GetNativeBorderExtent(canvas));
    const int fullWidth = RectWidth(r);
    const TcxEditButtonStyle style = GetResolvedButtonStyle();
    TcxEditButtons* buttons = FProperties->GetButtons();
    bool fontPrepared = false;
    int placed = 0;
    // The last button is placed first, outermost on its side.
    for (int i = buttons->Count() - 1; i >= 0; --i) {
        TcxEditButton* button = buttons->GetItem(i);
        if (!button->GetVisible())
            continue;
        // Indexes run down as buttons are placed: with three visible ones the last gets 3 - 1 = 2,
        // then come 1 and 0. View infos thus follow the collection's order with invisible buttons
        // left out. FVisibleButtonCount must equal the number of visible buttons, or an index
        // falls outside the list.
        const int index = FVisibleButtonCount - ++placed;
        if (button->GetKind() == bkText)
            PrepareTextButtonFont(canvas, viewInfo, fontPrepared);
        TcxEditButtonViewInfo& info = viewInfo->Button(index);
        info.ButtonIndex = i;
        info.Data.Style = style;
        CalculateButtonViewInfo(canvas, viewInfo, r, index);
    }
    // r has lost the visible width of each placed button. Of 100 pixels with buttons of 20 and 30,
    // 50 are spare and 50 used.
    const int spare = RectWidth(r);
    if (FButtonsFillMode && spare > 0)
        ShareSpareWidth(viewInfo, spare, fullWidth - spare);
}

void TcxCustomEditViewData::CalculateButtonViewInfo(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo, TRect& r,
                                                    int index)
{
    TcxEditButtonViewInfo& info = viewInfo->Button(index);
    TcxEditButton* button = FProperties->GetButtons()->GetItem(info.ButtonIndex);
    TcxEditButtonViewInfoData& data = info.Data;
    // Only visible buttons are counted, so a down button whose neighbours are invisible still gets
    // the combo box style.
    data.ComboBoxStyle = viewInfo->ButtonCount() == 1 && button->GetKind() == bkDown;
    data.Kind = button->GetKind();
    if (data.Kind == bkText) {
        data.Caption = button->GetCaption();
        data.TextColor = button->GetTextColor();
        data.VisibleCaption = button->GetVisibleCaption();
    }
    data.ContentAlignment = button->GetContentAlignment();
    data.Default = button->GetDefault();
    info.Glyph = button->GetGlyph();
    info.EraseBackground = viewInfo->EraseBackground;
    data.Gradient = FStyle->GetGradientButtons();
    data.IsInplace = FIsInplace;
    data.LeftAlignment = button->GetLeftAlignment();
    // View infos are reused and SetSideFlags only turns these two on, so without the reset a
    // button that is no longer outermost would keep its old flag.
    data.Leftmost = false;
    data.Rightmost = false;
    data.NativeStyle = viewInfo->NativeStyle;
    info.Stretchable = button->GetStretchable();
    info.Width = button->GetWidth();
    // A width of 0 lets the handler supply a default. It gets the index in the properties'
    // collection, which differs from the view info index once an invisible button comes earlier.
    if (info.Width == 0 && OnGetDefaultButtonWidth)
        OnGetDefaultButtonWidth(this, info.ButtonIndex, info.Width);
    const TcxEditButtonTransparency transparency = FStyle->GetButtonTransparency();
    data.Transparent = transparency == ebtAlways || (transparency == ebtInactive && !FActiveOrHot);
    data.BackgroundColor = viewInfo->BackgroundColor;
    // Comes last because the width is measured from the data filled in above.
    CalculateButtonBounds(canvas, viewInfo, r, index);
}

// Cuts the button off its side of r and leaves the rest for the next one. With r from 0 to 100, a
// right button 17 wide takes 83 to 100 and leaves 0 to 83. If only 10 are left, Bounds keeps the
// full 17 and reaches past the far edge, VisibleBounds is cut to 10, and r ends up with no width.
void TcxCustomEditViewData::CalculateButtonBounds(TcxCanvas* canvas, TcxCustomEditViewInfo* viewInfo, TRect& r,
                                                  int index)
{
    TcxEditButtonViewInfo& info = viewInfo->Button(index);
    // A button that finds no room gets empty rectangles and is not entered in the side indexes.
    if (RectIsEmpty(r)) {
        info.Bounds = {};
        info.VisibleBounds = {};
        return;
    }
    const int width = CalcEditButtonWidth(canvas, info);
    const int visibleWidth = std::min(width, int(RectWidth(r)));
    if (info.Data.LeftAlignment) {
        info.Bounds = {r.Left, r.Top, r.Left + width, r.Bottom};
        info.VisibleBounds = {r.Left, r.Top, r.Left + visibleWidth, r.Bottom};
        r.Left += visibleWidth;
        // Placing starts at the outer edge, so the first index is set once, to the outermost
        // button, while the last one moves on to the innermost.
        if (LeftFirstButton == -1)
            LeftFirstButton = index;
        LeftLastButton = index;
    } else {
        info.Bounds = {r.Right - width, r.Top, r.Right, r.Bottom};
        info.VisibleBounds = {r.Right - visibleWidth, r.Top, r.Right, r.Bottom};
        r.Right -= visibleWidth;
        if (RightFirstButton == -1)
            RightFirstButton = index;
        RightLastButton = index;
    }
}

// The spare width goes to the stretchable buttons (to all when none is) in proportion to their
// widths; the last one visited takes what rounding left over. Buttons nearer the middle move aside.
void TcxCustomEditViewData::ShareSpareWidth(TcxCustomEditViewInfo* viewInfo, int spare, int usedWidth)
{
    const int count = viewInfo->ButtonCount();
    bool anyStretchable = false;
    for (int i = 0; i < count; ++i)
        anyStretchable = anyStretchable || viewInfo->Button(i).Stretchable;
    auto takesPart = [&](int i) { return !anyStretchable || viewInfo->Button(i).Stretchable; };
    int sharers = 0;
    // usedWidth already covers all buttons; when some are stretchable, only their widths are
    // summed below.
    int total = anyStretchable ? 0 : usedWidth;
    for (int i = 0; i < count; ++i) {
        if (!takesPart(i))
            continue;
        ++sharers;
        if (anyStretchable)
            total += RectWidth(viewInfo->Button(i).Bounds);
    }
    int left = spare;
    int visited = 0;
    for (int i = count - 1; i >= 0; --i) {
        if (!takesPart(i))
            continue;
        TcxEditButtonViewInfo& info = viewInfo->Button(i);
        // Three buttons of 20 with 10 to spare: total is 60, two shares are 10 * 20 / 60 = 3, and
        // index 0, visited last, takes the remaining 4. The 64-bit product keeps large widths from
        // overflowing, and a total of 0 is never divided by.
        const int share =
            ++visited == sharers ? left : total > 0 ? int(std::int64_t(RectWidth(info.Bounds)) * spare / total) : 0;
        left -= share;
        const bool leftAligned = info.Data.LeftAlignment;
        (leftAligned ? info.Bounds.Right : info.Bounds.Left) += leftAligned ? share : -share;
        // Width is only left to spare when no button was clipped, so the full and visible bounds
        // coincide.
        info.VisibleBounds = info.Bounds;
        // Lower indexes lie further in, so those on the same side shift by the share. Their widths
        // stay as they were, which keeps their own shares in proportion.
        for (int j = 0; j < i; ++j) {
            TcxEditButtonViewInfo& inner = viewInfo->Button(j);
            if (inner.Data.LeftAlignment != leftAligned)
                continue;
            inner.Bounds = RectOffset(inner.Bounds, leftAligned ? share : -share, 0);
            inner.VisibleBounds = inner.Bounds;
        }
    }
}

void TcxCustomEditViewData::CalculateButtonStates(const TPoint& p, int button, TShiftState shift,
                                                  TcxCustomEditViewInfo* viewInfo, int previousPressed)
{
    for (int i = 0; i < viewInfo->ButtonCount(); ++i) {
        TcxEditButtonViewInfo& info = viewInfo->Button(i);
        TcxEditButtonState state = CalculateButtonState(p, button, shift, viewInfo, i, previousPressed);
        // The handler may replace the state, but HotButton, PressedButton and IsButtonHeld are
        // already settled and do not follow its answer.
        if (viewInfo->OnGetButtonState)
            viewInfo->OnGetButtonState(&info, state);
        info.Data.State = state;
        CalculateButtonNativeInfo(info);
    }
}

bool TcxCustomEditViewData::IsSamePointerPart(const TcxCustomEditViewInfo* viewInfo, const TPoint& a, const TPoint& b)
{
    // Both points are tried as plain moves against FBounds, and below against the button bounds of
    // the last layout, so the answer holds only while that layout does.
    if (GetContainerState(FBounds, a, 0, {}, true) != GetContainerState(FBounds, b, 0, {}, true))
        return false;
    // A text editor has no buttons: the state above is all it reads.
    for (int i = 0; i < viewInfo->ButtonCount(); ++i) {
        const TRect& r = viewInfo->Button(i).VisibleBounds;
        if (RectContainsPoint(r, a) != RectContainsPoint(r, b))
            return false;
    }
    return true;
}

TcxEditButtonState TcxCustomEditViewData::CalculateButtonState(const TPoint& p, int button, TShiftState shift,
                                                               TcxCustomEditViewInfo* viewInfo, int index,
                                                               int previousPressed)
{
    const TcxEditButtonViewInfo& info = viewInfo->Button(index);
    if (!Enabled || !FProperties->GetButtons()->GetItem(info.ButtonIndex)->GetEnabled())
        return ebsDisabled;
    // A button that IsButtonPressed reports as pressed needs no pointer over it and is shown
    // pressed even at design time, though not when disabled.
    const bool pressedByData = IsButtonPressed(viewInfo, index);
    if (!pressedByData && (IsDesigning || !RectContainsPoint(info.VisibleBounds, p)))
        return ebsNormal;
    // This is still the previous pass's state: CalculateButtonStates stores the new one only after
    // this method returns.
    const TcxEditButtonState old = info.Data.State;
    const bool leftHeld = shift.Contains(ssLeft);
    // Back over the button the mouse pressed, the left button still down.
    const bool returning = button == 0 && leftHeld && old == ebsNormal && index == GetPressedButtonIndex();
    const bool leftDown = button == 1 && IsLeftAlone(shift);
    const bool stillHeld = old == ebsPressed && leftHeld;
    // Set before the press is decided, so a button counts as held even if CanPressButton refuses
    // it.
    if (pressedByData || leftDown || stillHeld || returning)
        viewInfo->IsButtonHeld = true;
    // Anything in shift rules out the hot state: hovering with Ctrl down gives ebsNormal.
    if (!pressedByData && shift.Empty() && !returning) {
        viewInfo->HotButton = index;
        return ebsSelected;
    }
    // CanPressButton is asked on the press and again on returning; in between, the old state or
    // previousPressed keeps the button down. Press, drag off and drag back gives ebsPressed,
    // ebsNormal, then ebsPressed through returning.
    const bool pressed =
        pressedByData || (returning && CanPressButton(viewInfo, index)) ||
        (IsLeftAlone(shift) && ((button == 1 && CanPressButton(viewInfo, index)) || index == previousPressed)) ||
        stillHeld;
    if (!pressed)
        return ebsNormal;
    viewInfo->PressedButton = index;
    return ebsPressed;
}

// The outermost button of a side touches the editor's edge there; the innermost one touches the
// text, unless in buttons-fill mode the buttons of the other side come next.
void TcxCustomEditViewData::SetSideFlags(TcxCustomEditViewInfo* viewInfo)
{
    const bool hasLeft = LeftFirstButton != -1;
    const bool hasRight = RightFirstButton != -1;
    if (hasLeft)
        viewInfo->Button(LeftFirstButton).Data.Leftmost = true;
    if (hasRight)
        viewInfo->Button(RightFirstButton).Data.Rightmost = true;
    // A side with a single button has the same first and last index, so outside fill mode that
    // button gets both flags.
    if (hasLeft && (!FButtonsFillMode || !hasRight))
        viewInfo->Button(LeftLastButton).Data.Rightmost = true;
    if (hasRight && (!FButtonsFillMode || !hasLeft))
        viewInfo->Button(RightLastButton).Data.Leftmost = true;
    // LeftAlignment is dropped only now because placing and sharing rely on it; the next layout
    // sets it again from the button.
    if (FButtonsFillMode)
        for (int i = 0; i < viewInfo->ButtonCount(); ++i)
            viewInfo->Button(i).Data.LeftAlignment = false;
}
