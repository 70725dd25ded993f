/*
 * Keeps the range, page and position of a free-standing scroll bar and copies them to the system's
 * SCROLLBAR window. Setters change the fields first and then push them to the window if there is
 * one; creating a window pushes them again. User input arrives as a reflected scroll message,
 * which is turned into a new position, offered to the scroll event and then set by the same path
 * as a position set from code.
 */
#include "platform/forms/std_scroll_bar.h"

#include "platform/classes/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/messages.h"
#include "platform/user/scroll_bar_control.h"
#include "platform/user/scroll_bars.h"
#include "platform/user/window_api.h"

#include <algorithm>

// The names have to stand in the order of the TScrollBarKind values.
const TEnumInfo ScrollBarKindInfo{{"sbHorizontal", "sbVertical"}};

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner)
{
    FControlStyle = {csFramed, csDoubleClicks, csOpaque};
    SetBounds(FLeft, FTop, 121, 17);
    SetTabStop(true);
}

void TScrollBar::CreateParams(TCreateParams& params)
{
    TWinControl::CreateParams(params);
    CreateSubClass(params, "SCROLLBAR");
    // The direction is a style given at creation, which is why SetKind makes the window anew.
    params.Style |= FKind == sbVertical ? SBS_VERT : SBS_HORZ;
}

// A new window knows nothing of the kept range and position, so they are sent as soon as it
// exists.
void TScrollBar::CreateWnd()
{
    TWinControl::CreateWnd();
    PushToWindow();
}

void TScrollBar::PushToWindow()
{
    // Without a window the fields alone hold the values, and CreateWnd sends them later.
    if (!HandleAllocated())
        return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = FMin;
    info.nMax = FMax;
    info.nPage = UINT(FPageSize);
    info.nPos = FPosition;
    SetScrollInfo(FHandle, SB_CTL, &info, TRUE);
}

// While loading, the bounds are not swapped, as the stored ones already suit the stored kind.
// Otherwise a bar of 121 by 17 becomes 17 by 121 before the window is remade.
void TScrollBar::SetKind(TScrollBarKind value)
{
    if (FKind == value)
        return;
    FKind = value;
    // A bar turned on its side keeps its length: width and height swap.
    if (!FComponentState.Contains(csLoading))
        SetBounds(FLeft, FTop, GetHeight(), GetWidth());
    RecreateWnd();
}

// The range check comes before any field changes, so a failed call leaves the bar as it was. To go
// from 0..100 to 200..300 use this method: SetMin(200) alone would throw, as the maximum is still
// 100.
void TScrollBar::SetParams(Integer position, Integer min, Integer max)
{
    if (max < min)
        throw EInvalidOperation("Scroll bar property out of range");
    // Narrowing the range can move the position: at 80 in 0..100, SetMax(50) moves it to 50 and
    // raises OnChange.
    position = std::clamp(position, min, max);
    const bool moved = position != FPosition;
    FMin = min;
    FMax = max;
    FPosition = position;
    PushToWindow();
    // Comes last, so that a handler finds the fields and the window already agreeing.
    if (moved)
        Change();
}

void TScrollBar::SetPageSize(Integer value)
{
    // A page may cover at most all positions, both ends included: 101 for the range 0..100.
    if (value < 0 || value > FMax - FMin + 1)
        throw EInvalidOperation("Scroll bar property out of range");
    FPageSize = value;
    PushToWindow();
}

void TScrollBar::Change()
{
    if (OnChange)
        OnChange(this);
}

void TScrollBar::Scroll(TScrollCode scrollCode, Integer& scrollPos)
{
    if (OnScroll)
        OnScroll(this, scrollCode, scrollPos);
}

void TScrollBar::CNScroll(TMessage& message)
{
    const auto& scroll = reinterpret_cast<TWMScroll&>(message);
    // TScrollCode lists its values in the order of the SB_ codes, so a code within these bounds
    // can be cast directly.
    if (scroll.ScrollCode < SB_LINEUP || scroll.ScrollCode > SB_ENDSCROLL)
        return;
    const auto code = TScrollCode(scroll.ScrollCode);
    // The last position a page may start at, so that a page never runs past the end.
    const Integer top = FPageSize > 0 ? FMax - FPageSize + 1 : FMax;
    Integer pos = FPosition;
    switch (code) {
    case scLineUp:
        pos -= FSmallChange;
        break;
    case scLineDown:
        pos += FSmallChange;
        break;
    case scPageUp:
        pos -= FLargeChange;
        break;
    case scPageDown:
        pos += FLargeChange;
        break;
    case scPosition:
    case scTrack: {
        // The 16-bit position of the message is not enough for long ranges: read the full one.
        SCROLLINFO info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(FHandle, SB_CTL, &info);
        pos = info.nTrackPos;
        break;
    }
    case scTop:
        pos = FMin;
        break;
    case scBottom:
        pos = FMax;
        break;
    // The position stays, but OnScroll is still raised, so a handler learns that the scrolling has
    // ended.
    case scEndScroll:
        break;
    }
    // With range 0..100 and page 10 the top is 91, so scBottom ends at 91, not 100. If a later,
    // smaller maximum leaves the page larger than the range, top falls below FMin; the inner max
    // keeps the bounds in order, as std::clamp requires.
    pos = std::clamp(pos, FMin, std::max(FMin, top));
    // The handler may change pos. SetPosition then clamps it again, but to FMin and FMax rather
    // than to top, and raises OnChange only if the position really moved.
    Scroll(code, pos);
    SetPosition(pos);
}

template <>
void ClassDescription<TScrollBar>::Describe(TClassTables& t)
{
    // Which of the two messages arrives depends on the bar's direction; the handling is the same.
    t.Message(CN_HSCROLL, &TScrollBar::CNScroll);
    t.Message(CN_VSCROLL, &TScrollBar::CNScroll);
    // The defaults of Kind, the range, the position and the steps equal the initial values of
    // their fields, so the two need to change together.
    t.Property("Align", &TControl::GetAlign, &TControl::SetAlign, AlignInfo).Default(alNone);
    t.Property("Anchors", &TControl::GetAnchors, &TControl::SetAnchors, AnchorKindInfo).Default(kDefaultAnchors);
    t.Property("Enabled", &TControl::GetEnabled, &TControl::SetEnabled).Default(true);
    t.Property("Kind", &TScrollBar::GetKind, &TScrollBar::SetKind, ScrollBarKindInfo).Default(sbHorizontal);
    t.Property("LargeChange", &TScrollBar::GetLargeChange, &TScrollBar::SetLargeChange).Default(1);
    t.Property("Max", &TScrollBar::GetMax, &TScrollBar::SetMax).Default(100);
    t.Property("Min", &TScrollBar::GetMin, &TScrollBar::SetMin).Default(0);
    t.Property("PageSize", &TScrollBar::GetPageSize, &TScrollBar::SetPageSize).Default(0);
    t.Property("Position", &TScrollBar::GetPosition, &TScrollBar::SetPosition).Default(0);
    t.Property("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint).Default(false);
    t.Property("SmallChange", &TScrollBar::GetSmallChange, &TScrollBar::SetSmallChange).Default(1);
    t.Property("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder);
    t.Property("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop).Default(true);
    t.Property("Visible", &TControl::GetVisible, &TControl::SetVisible).Default(true);
    t.Field("OnChange", &TScrollBar::OnChange);
    t.Field("OnEnter", &TWinControl::OnEnter);
    t.Field("OnExit", &TWinControl::OnExit);
    t.Field("OnScroll", &TScrollBar::OnScroll);
}
IMPLEMENT_CLASS(TScrollBar)
