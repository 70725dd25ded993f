/*
 * Implements a scroll bar drawn by the current look-and-feel painter. FRange holds the values and
 * FLayout the rectangles derived from them, so metrics and range must be right before the
 * rectangles are computed. Mouse presses, the repeat timer and scroll messages lead to DoScroll,
 * which offers a target position to OnScroll and then applies it; a thumb drag sets the position
 * first and reports it the same way. StopTracking ends a press. Painting goes into a bitmap that
 * is redrawn when its key differs and is then copied to the control.
 */
#include "controls/foundation/scroll_bar.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/cx_timer.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/painter.h"
#include "controls/foundation/painter_resources.h"
#include "controls/foundation/painter_themed.h"
#include "controls/foundation/visual_styles.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/control_messages.h"
#include "platform/gdi/blits.h"
#include "platform/rtl/class_tables.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{

// Milliseconds before the first repeat of a held arrow or page. The timer handler recognises the
// first tick by this interval, so it must differ from kRepeatInterval.
constexpr Cardinal kFirstRepeatDelay = 400;
constexpr Cardinal kRepeatInterval = 60;
// The area around a bar where a dragged thumb keeps following the pointer: along the bar's axis
// and across it.
constexpr Integer kTrackingMarginAlong = 34;
constexpr Integer kTrackingMarginAcross = 136;
constexpr Integer kDefaultMinThumbLength = 8;

const TEnumInfo kScrollBarKindInfo{{"sbHorizontal", "sbVertical"}};

}  // namespace

template <>
void ClassDescription<TcxScrollBar>::Describe(TClassTables& t)
{
    t.Property("Kind", &TcxScrollBar::GetKind, &TcxScrollBar::SetKind, kScrollBarKindInfo).Default(sbHorizontal);
    t.Property("Max", &TcxScrollBar::GetMax, &TcxScrollBar::SetMax).Default(100);
    t.Property("Min", &TcxScrollBar::GetMin, &TcxScrollBar::SetMin).Default(0);
    t.Property("PageSize", &TcxScrollBar::GetPageSize, &TcxScrollBar::SetPageSize).Default(0);
    t.Property("Position", &TcxScrollBar::GetPosition, &TcxScrollBar::SetPosition).Default(0);
    t.Property("SmallChange", &TcxScrollBar::GetSmallChange, &TcxScrollBar::SetSmallChange).Default(1);
    t.Property("LargeChange", &TcxScrollBar::GetLargeChange, &TcxScrollBar::SetLargeChange).Default(1);
    t.Property("UnlimitedTracking", &TcxScrollBar::GetUnlimitedTracking, &TcxScrollBar::SetUnlimitedTracking)
        .Default(false);
    t.Field("OnChange", &TcxScrollBar::OnChange);
    t.Field("OnScroll", &TcxScrollBar::OnScroll);
}
IMPLEMENT_CLASS(TcxScrollBar)

TcxScrollBar::TcxScrollBar(TComponent* owner)
    : TCustomControl(owner), FBitmap(std::make_unique<TBitmap>()), FTimer(std::make_unique<TcxTimer>(nullptr)),
      FLookAndFeel(std::make_unique<TcxLookAndFeel>(this))
{
    // The canvas draws on the bitmap, so the bitmap must exist first; SetBounds below needs the
    // bitmap as well.
    FCanvas = std::make_unique<TcxCanvas>(FBitmap->GetCanvas());
    FLookAndFeel->OnChanged = TcxLookAndFeelChangedEvent(this, &TcxScrollBar::LookAndFeelChanged);
    SetControlStyle(TControlStyle{csCaptureMouse, csFramed, csOpaque});
    SetBounds(GetLeft(), GetTop(), 121, GetSystemMetrics(SM_CYHSCROLL));
    FThemeNotificator = std::make_unique<TdxThemeChangedNotificator>();
    FThemeNotificator->OnThemeChanged = TDelegate<void()>([this] { ThemeChanged(); });
    FTimer->SetEnabled(false);
    FTimer->SetInterval(kFirstRepeatDelay);
    FTimer->SetOnTimer(TNotifyEvent(this, &TcxScrollBar::RepeatTimerHandler));
    // The arrow rectangles come last because their metrics include the minimum thumb length.
    CalcMinThumbSize();
    CalcArrowRects();
}

TcxScrollBar::~TcxScrollBar()
{
    // The timer goes first so that no tick reaches a half-destroyed bar, and the canvas goes
    // before the bitmap it draws on.
    FTimer.reset();
    FThemeNotificator.reset();
    FLookAndFeel.reset();
    FCanvas.reset();
    FBitmap.reset();
}

void TcxScrollBar::Loaded()
{
    TCustomControl::Loaded();
    CalcArrowRects();
}

ScrollBarMetrics TcxScrollBar::Metrics() const
{
    ScrollBarMetrics metrics;
    metrics.Kind = FKind;
    metrics.ClientSize = {GetWidth(), GetHeight()};
    const bool horizontal = FKind == sbHorizontal;
    metrics.ArrowLength = GetSystemMetrics(horizontal ? SM_CYHSCROLL : SM_CXVSCROLL);
    metrics.PlainThumb = GetSystemMetrics(horizontal ? SM_CXHTHUMB : SM_CYVTHUMB);
    metrics.MinThumbLength = FMinThumbLength;
    metrics.Enabled = GetEnabled();
    return metrics;
}

TcxCustomLookAndFeelPainter* TcxScrollBar::GetPainter() const
{
    return PainterOf(FLookAndFeel->PainterForThemedObject(totScrollBar));
}

bool TcxScrollBar::ShowsHotParts() const
{
    return GetPainter()->ShowsHotParts();
}

void TcxScrollBar::CalcMinThumbSize()
{
    // Set first, so that every early return below leaves a usable length.
    FMinThumbLength = kDefaultMinThumbLength;
    if (FLookAndFeel->PainterForThemedObject(totScrollBar) != ClassOf<TcxWinXPLookAndFeelPainter>())
        return;
    HTHEME theme = GetThemeHandle(totScrollBar);
    if (theme == nullptr)
        return;
    const bool horizontal = FKind == sbHorizontal;
    const int gripperPart = horizontal ? 9 : 8;
    TSize minSize;
    TSize trueSize;
    if (GetThemePartSize(theme, nullptr, gripperPart, 1, nullptr, TS_MIN, minSize) != S_OK)
        return;
    const bool hasTrueSize = GetThemePartSize(theme, nullptr, gripperPart, 1, nullptr, TS_TRUE, trueSize) == S_OK;
    const Integer minAlong = horizontal ? minSize.cx : minSize.cy;
    const Integer trueAlong = horizontal ? trueSize.cx : trueSize.cy;
    // A minimum of 8 and a true length of 9 give 13; without a true size the minimum stands alone,
    // and a result of 7 or less falls back to 8.
    const Integer length = hasTrueSize ? std::max(minAlong, trueAlong + 4) : minAlong;
    FMinThumbLength = length <= 7 ? kDefaultMinThumbLength : length;
}

void TcxScrollBar::CalcArrowRects()
{
    FLayout.CalcArrowRects(Metrics(), FRange);
}

// Rejects an impossible range or page, but moves a position outside the range quietly to its
// nearest end. From -10 to 10 there are 21 values, so a page of 21 passes and 22 throws. Change
// runs when the position differs, not when the limits or the page alone do.
void TcxScrollBar::SetScrollParams(Integer min, Integer max, Integer position, Integer pageSize, bool redraw)
{
    // The page is compared with the number of values, so negative minimums work too.
    if (max < min || pageSize < 0 || static_cast<long long>(pageSize) > static_cast<long long>(max) - min + 1)
        throw EInvalidOperation(SScrollBarRange);
    redraw = redraw && HandleAllocated();
    position = std::clamp(position, min, max);
    if (FRange.Min == min && FRange.Max == max && FRange.PageSize == pageSize && FRange.Position == position)
        redraw = false;
    FRange.Min = min;
    FRange.Max = max;
    FRange.PageSize = pageSize;
    if (FRange.Position == position) {
        CalcThumbRect();
        if (redraw)
            Invalidate();
        return;
    }
    SetEnabled(true);  // a new position enables the bar
    FRange.Position = position;
    CalcThumbRect();
    if (redraw)
        Invalidate();
    // Last, so that handlers find position, layout and enabled state already settled.
    Change();
}

void TcxScrollBar::SetKind(TScrollBarKind value)
{
    if (FKind == value)
        return;
    FKind = value;
    // While loading, the size is left as it is; otherwise turning the bar swaps its sides, so 121
    // by 17 becomes 17 by 121.
    if (ComponentState().Contains(csLoading))
        CalcArrowRects();
    else
        SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
    Invalidate();
}

void TcxScrollBar::SetBounds(Integer left, Integer top, Integer width, Integer height)
{
    const TRect previous = GetBoundsRect();
    TCustomControl::SetBounds(left, top, width, height);
    if (GetBoundsRect() != previous && GetWidth() > 0 && GetHeight() > 0) {
        FBitmap->SetSize(GetWidth(), GetHeight());
        ForgetPicture();
        CalcArrowRects();
    }
}

void TcxScrollBar::Change()
{
    if (GetParent() != nullptr)
        GetParent()->Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this));
    if (OnChange)
        OnChange(this);
}

void TcxScrollBar::Scroll(TScrollCode scrollCode, Integer& scrollPos)
{
    if (OnScroll)
        OnScroll(this, scrollCode, scrollPos);
}

// Turns a scroll code into a target inside the range: from 95 with LargeChange 10 and Max 100, a
// page down offers 100. Codes without a case keep the current position, so their event reports it
// and nothing moves unless the handler alters it.
void TcxScrollBar::DoScroll(TScrollCode scrollCode)
{
    // In 64 bits: a line down from the last position of a range ending at MaxInt must stay there.
    Int64 target = FRange.Position;
    switch (scrollCode) {
    case scLineUp:
        target -= FSmallChange;
        break;
    case scLineDown:
        target += FSmallChange;
        break;
    case scPageUp:
        target -= FLargeChange;
        break;
    case scPageDown:
        target += FLargeChange;
        break;
    case scTop:
        target = FRange.Min;
        break;
    case scBottom:
        target = FRange.Max;
        break;
    default:
        break;
    }
    Integer next = Integer(std::clamp<Int64>(target, FRange.Min, FRange.Max));
    Scroll(scrollCode, next);
    // The handler gets next by reference and may put it anywhere, so it is clamped again.
    next = std::clamp(next, FRange.Min, FRange.Max);
    if (next == FRange.Position)
        return;
    if (scrollCode == scTrack) {
        // The thumb stays where the pointer put it; the position follows without a change report.
        FRange.Position = next;
        Invalidate();
    } else {
        SetPosition(next);
    }
}

void TcxScrollBar::ScrollByPart(TcxScrollBarPart part)
{
    // Indexed by the part's value, so the codes must follow the order of TcxScrollBarPart.
    constexpr TScrollCode codes[] = {scEndScroll, scLineUp, scLineDown, scTrack, scPageUp, scPageDown};
    if (part != sbpNone)
        DoScroll(codes[part]);
}

void TcxScrollBar::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    const TcxScrollBarPart part = GetPartAt({x, y});
    if (part == sbpNone)
        return;
    if (part == sbpThumbnail) {
        // TrackThumb measures the whole drag from these three values and not from the previous
        // move, so rounding errors do not add up; it also needs them to snap back.
        FSavePoint = {x, y};
        FSavePosition = FRange.Position;
        FSaveThumbOrigin = FLayout.Rect(sbpThumbnail).TopLeft();
        FThumbDragged = false;
        DoScroll(scTrack);
    }
    FPressedPart = part;
    FHotPart = part;
    if (part != sbpThumbnail) {
        ScrollByPart(part);
        FTimer->SetInterval(kFirstRepeatDelay);
        FTimer->SetEnabled(true);
    }
    Invalidate();
}

void TcxScrollBar::RepeatTimerHandler(TObject*)
{
    // Without the capture the button's release may never arrive here, so the tick ends the
    // tracking itself.
    if (GetCapture() != nullptr && HandleAllocated() && GetCapture() == GetHandle() && IsArrowOrPage(FPressedPart)) {
        if (FTimer->GetInterval() == kFirstRepeatDelay) {
            FTimer->SetEnabled(false);
            FTimer->SetInterval(kRepeatInterval);
        }
        ScrollByPart(FPressedPart);
        TPoint cursor;
        GetCursorPos(&cursor);
        // The pointer is tested after the scroll because the thumb may have moved under it, which
        // ends paging. MouseMove turns the timer on again when the pointer returns to the pressed
        // part.
        FTimer->SetEnabled(GetPartAt(ScreenToClient(cursor)) == FPressedPart);
    } else {
        StopTracking();
    }
}

void TcxScrollBar::TrackThumb(const TPoint& point)
{
    const bool horizontal = FKind == sbHorizontal;
    TRect area = Rect(0, 0, GetWidth(), GetHeight());
    // For a horizontal bar of 121 by 17 this covers x from -34 to 155 and y from -136 to 153.
    InflateRect(area, horizontal ? kTrackingMarginAlong : kTrackingMarginAcross,
                horizontal ? kTrackingMarginAcross : kTrackingMarginAlong);
    if (PtInRect(area, point) || FUnlimitedTracking) {
        const Integer offset = horizontal ? point.X - FSavePoint.X : point.Y - FSavePoint.Y;
        // A press without movement must not replace the position by one computed from pixels.
        if (offset == 0 && !FThumbDragged)
            return;
        FLayout.MoveThumb(FSaveThumbOrigin, offset);
        FThumbDragged = offset != 0;
        Invalidate();
        // Back at the grab point, the thumb stands for the position it was grabbed at.
        const Integer position = FThumbDragged ? FLayout.PositionFromThumb(FRange) : FSavePosition;
        if (position != FRange.Position) {
            // Set before DoScroll so that the event offers this position; the rectangles are left
            // alone, so the thumb stays where the drag put it.
            FRange.Position = position;
            DoScroll(scTrack);
        }
    } else {
        // Too far from the bar: the thumb snaps back to where it was grabbed.
        if (FRange.Position != FSavePosition)
            SetPosition(FSavePosition);
        // The press itself goes on, so the drag resumes when the pointer comes back into the area.
        CalcThumbRect();
        FThumbDragged = false;
        Invalidate();
        DoScroll(scTrack);
    }
}

void TcxScrollBar::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TCustomControl::MouseMove(shift, x, y);
    const TcxScrollBarPart part = GetPartAt({x, y});
    if (FPressedPart == sbpThumbnail) {
        // The hot part is left on the thumb for the whole drag, wherever the pointer is, so
        // GetPartPaintState can go on treating it as pressed.
        TrackThumb({x, y});
        return;
    }
    // Sliding off the pressed part pauses the repeat, and sliding back resumes it.
    if (IsArrowOrPage(FPressedPart))
        FTimer->SetEnabled(part == FPressedPart);
    if (part != FHotPart) {
        FHotPart = part;
        if (ShowsHotParts())
            Invalidate();
    }
}

void TcxScrollBar::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    StopTracking();
    // Found again after StopTracking, which clears it.
    FHotPart = GetPartAt({x, y});
}

void TcxScrollBar::StopTracking()
{
    if (FPressedPart == sbpNone)
        return;
    if (FPressedPart == sbpThumbnail) {
        // A thumb pressed and released in place keeps the position: the pixel it stands on can
        // stand for a neighbouring value too.
        if (FThumbDragged)
            FRange.Position = FLayout.PositionFromThumb(FRange);
        FThumbDragged = false;
        DoScroll(scPosition);
    }
    FTimer->SetEnabled(false);
    // Cleared before the last event, so a handler that hides or disables the bar comes back to a
    // StopTracking with nothing left to do.
    FPressedPart = sbpNone;
    FHotPart = sbpNone;
    DoScroll(scEndScroll);
    // After a drag the thumb stands where the pointer left it; this puts it where its position
    // belongs.
    CalcThumbRect();
    Invalidate();
}

void TcxScrollBar::MouseEnter(TControl*)
{
    if (ShowsHotParts() || IsArrowOrPage(FPressedPart))
        Invalidate();
}

void TcxScrollBar::MouseLeave(TControl*)
{
    if (FPressedPart == sbpThumbnail)
        return;
    FHotPart = sbpNone;
    if (ShowsHotParts() || IsArrowOrPage(FPressedPart))
        Invalidate();
}

void TcxScrollBar::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues)
{
    // The stored key could still match after a change of look that it does not record.
    ForgetPicture();
    CalcMinThumbSize();
    CalcArrowRects();
    Invalidate();
}

void TcxScrollBar::ThemeChanged()
{
    CalcMinThumbSize();
    CalcArrowRects();
    RefreshPageAfterColorChange();
    Invalidate();
    if (TWinControl* parent = GetParent())
        parent->Realign();
}

void TcxScrollBar::RefreshPageAfterColorChange()
{
    RefreshScrollBarPatterns();
    ForgetPicture();
}

void TcxScrollBar::WndProc(TMessage& message)
{
    // Messages handled here run ahead of the inherited handling, and those that return replace it;
    // the second switch below relies on the base class having already acted.
    switch (message.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL:
        DoScroll(TScrollCode(LOWORD(message.WParam)));
        return;
    case CN_CTLCOLORSCROLLBAR:
        RefreshPageAfterColorChange();
        message.Result = DefWindowProc(GetHandle(), message.Msg, message.WParam, message.LParam);
        return;
    case CM_SYSCOLORCHANGE:
        RefreshPageAfterColorChange();
        break;
    case WM_ERASEBKGND:
        message.Result = 1;  // the bitmap covers the whole control
        return;
    case WM_CANCELMODE:
        StopTracking();
        break;
    case CM_VISIBLECHANGED:
        if (message.WParam == 0)
            StopTracking();
        break;
    default:
        break;
    }
    TCustomControl::WndProc(message);
    switch (message.Msg) {
    case CM_ENABLEDCHANGED:
        CalcArrowRects();
        if (!GetEnabled())
            StopTracking();
        Invalidate();
        break;
    case CM_MOUSEENTER:
        MouseEnter(ControlOfMouseMessage(message.LParam, this));
        break;
    case CM_MOUSELEAVE:
        MouseLeave(ControlOfMouseMessage(message.LParam, this));
        break;
    default:
        break;
    }
}

// A disabled bar overrides everything else. During a press only the pressed part can look
// different, and only with the pointer on it; the other parts show no hot look until the press
// ends.
TcxButtonState TcxScrollBar::GetPartPaintState(TcxScrollBarPart part) const
{
    if (!GetEnabled())
        return cxbsDisabled;
    if (part == sbpThumbnail && !ShowsHotParts())
        return cxbsNormal;
    if (FPressedPart != sbpNone)
        return part == FPressedPart && part == FHotPart ? cxbsPressed : cxbsNormal;
    return part == FHotPart && !ComponentState().Contains(csDesigning) ? cxbsHot : cxbsNormal;
}

// Gathers the painter, geometry, part states and system colours that the picture is drawn from.
// Whatever else DrawPicture comes to depend on must join the key or be followed by ForgetPicture,
// or Paint would show an old picture.
TcxScrollBar::PictureKey TcxScrollBar::CurrentPictureKey()
{
    PictureKey key;
    key.Painter = GetPainter();
    key.Horizontal = FKind == sbHorizontal;
    key.Client = GetClientRect();
    // Needs one entry for each element of PartRects, since the loop runs to that array's size.
    constexpr TcxScrollBarPart parts[] = {sbpThumbnail, sbpLineUp, sbpLineDown, sbpPageUp, sbpPageDown};
    for (std::size_t i = 0; i < key.PartRects.size(); ++i) {
        key.PartRects[i] = FLayout.Rect(parts[i]);
        key.PartStates[i] = GetPartPaintState(parts[i]);
    }
    for (int i = 0; i < kSysColorCount; ++i)
        key.SystemColors[std::size_t(i)] = GetSysColor(i);
    return key;
}

void TcxScrollBar::DrawPicture()
{
    TcxCustomLookAndFeelPainter* painter = GetPainter();
    const bool horizontal = FKind == sbHorizontal;
    // Without a thumb the whole client area is painted as one page, and the arrows then go on top.
    if (!FLayout.HasThumb())
        painter->DrawScrollBarPart(FCanvas.get(), horizontal, GetClientRect(), sbpPageUp, cxbsNormal);
    else
        painter->DrawScrollBarPart(FCanvas.get(), horizontal, FLayout.Rect(sbpThumbnail), sbpThumbnail,
                                   GetPartPaintState(sbpThumbnail));
    for (TcxScrollBarPart part : {sbpLineUp, sbpLineDown, sbpPageUp, sbpPageDown}) {
        const TRect& r = FLayout.Rect(part);
        if ((part == sbpLineUp || part == sbpLineDown) || !IsRectEmpty(r))
            painter->DrawScrollBarPart(FCanvas.get(), horizontal, r, part, GetPartPaintState(part));
    }
}

void TcxScrollBar::Paint()
{
    PictureKey key = CurrentPictureKey();
    // A repaint after mere exposure finds an equal key and just copies the bitmap.
    if (FPictureDrawnFor != key) {
        DrawPicture();
        FPictureDrawnFor = std::move(key);
    }
    BitBlt(GetCanvas()->GetHandle(), 0, 0, FBitmap->GetWidth(), FBitmap->GetHeight(), FBitmap->GetCanvas()->GetHandle(),
           0, 0, SRCCOPY);
}

TSize GetScrollBarSize()
{
    return {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}
