/*
 * Shows a static bar item whose content ends in a progress bar. The item holds the range,
 * position, colour and smoothness; a change to one of them ends in UpdateControls, which
 * invalidates just the bar rectangle of linked controls that have a window. At paint time the
 * control copies the item's values into its draw parameters, gets the bar rectangle from the
 * geometry functions, lets the static base draw around it and hands the bar to the painter.
 */
#include "controls/ribbon/bar_progress_item.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_link.h"
#include "controls/bars/bar_painter.h"
#include "controls/foundation/canvas.h"
#include "platform/forms/colors.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/rtl/numbers.h"

#include <algorithm>

template <> void ClassDescription<TdxBarProgressItem>::Describe(TClassTables& t)
{
    using P = TdxBarProgressItem;
    t.Property("Color", &P::GetColor, &P::SetColor).Default(clDefault);
    t.Property("Max", &P::GetMax, &P::SetMax).Default(100);
    t.Property("Min", &P::GetMin, &P::SetMin).Default(0);
    t.Property("Position", &P::GetPosition, &P::SetPosition).Default(0);
    t.Property("Smooth", &P::GetSmooth, &P::SetSmooth).Default(false);
    t.Property("Step", &P::GetStep, &P::SetStep).Default(10);
    t.Property("BorderStyle", &P::GetBorderStyle, &P::SetBorderStyle, kStaticBorderInfo).Default(sbsLowered);
}
IMPLEMENT_CLASS(TdxBarProgressItem)

template <> void ClassDescription<TdxBarProgressControl>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TdxBarProgressControl)

// --- Item --------------------------------------------------------------------------------------

TdxBarProgressItem::TdxBarProgressItem(TComponent* owner) : TdxBarStatic(owner)
{
    SetBorderStyle(sbsLowered);
}

// A maximum below FMin pulls the minimum down with it: on the range 0..100, SetMax(-5) gives
// -5..-5, and a position of 0 then becomes -5.
void TdxBarProgressItem::SetMax(Integer value)
{
    if (value != FMax)
        SetRange(std::min(value, FMin), value);
}

// The mirror of SetMax: SetMin(120) on 0..100 gives 120..120.
void TdxBarProgressItem::SetMin(Integer value)
{
    if (value != FMin)
        SetRange(value, std::max(value, FMax));
}

void TdxBarProgressItem::SetRange(Integer min, Integer max)
{
    FMin = min;
    FMax = max;
    if (IsLoading())
        return;
    // SetPosition clamps and repaints when the position has to move. Otherwise the bar still needs
    // a repaint, since the same position fills a different share of the new range.
    if (FPosition < FMin || FPosition > FMax)
        SetPosition(FPosition);
    else
        UpdateControls();
}

void TdxBarProgressItem::SetPosition(Integer value)
{
    // SetRange accepts a min above max, while std::clamp requires ordered bounds, hence the
    // std::max. The clamp also applies during loading, against the bounds set so far.
    value = std::clamp(value, FMin, std::max(FMin, FMax));
    if (value == FPosition)
        return;
    FPosition = value;
    UpdateControls();
}

void TdxBarProgressItem::SetSmooth(bool value)
{
    if (value == FSmooth)
        return;
    FSmooth = value;
    UpdateControls();
}

void TdxBarProgressItem::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    UpdateControls();
}

void TdxBarProgressItem::UpdateControls()
{
    if (IsLoading())
        return;
    for (Integer i = 0; i < GetLinkCount(); ++i) {
        // A link without a control, or with a control of another class, gives null here and is
        // skipped.
        auto* control = dynamic_cast<TdxBarProgressControl*>(GetLink(i)->GetControl());
        TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : nullptr;
        if (bar == nullptr || !bar->HandleAllocated())
            continue;
        const TRect r = control->GetBarRect();
        InvalidateRect(bar->Handle(), &r, FALSE);
    }
}

// --- Geometry ----------------------------------------------------------------------------------

int ProgressBarThickness(int across, int border)
{
    // MulDiv rounds to the nearest integer. An item 22 across with a border of 1 leaves 20, two
    // thirds of which is 13; 13 and 22 differ in parity, so the bar becomes 14 and can be centred
    // with 4 pixels on both sides.
    int thickness = MulDiv(std::max(across - 2 * border, 0), 2, 3);
    if ((thickness - across) % 2 != 0)
        ++thickness;
    return thickness;
}

int ProgressBarLength(bool natural, int along, int staticWidth, bool captionShown)
{
    if (natural)
        return 150;
    // With 200 along and a static part of 60, 138 is left beside a caption and 136 without one.
    return std::max(along - staticWidth - (captionShown ? 2 : 4), 0);
}

TRect ProgressBarRect(const TRect& item, bool vertical, int border, int rightIndent, int length, int thickness)
{
    const int gap = border + rightIndent + 2;
    if (vertical) {
        const int left = (item.Left + item.Right - thickness) / 2;
        const int bottom = item.Bottom - gap;
        return {left, bottom - length, left + thickness, bottom};
    }
    // An item {0, 0, 200, 22} with border 1, no indent, length 138 and thickness 14 has a gap of 3
    // and gives {59, 4, 197, 18}.
    const int top = (item.Top + item.Bottom - thickness) / 2;
    const int right = item.Right - gap;
    return {right - length, top, right, top + thickness};
}

// --- Control -----------------------------------------------------------------------------------

TdxBarProgressItem* TdxBarProgressControl::GetProgress() const
{
    return dynamic_cast<TdxBarProgressItem*>(GetItem());
}

std::unique_ptr<TdxBarItemControlDrawParams> TdxBarProgressControl::CreateDrawParams()
{
    return std::make_unique<TdxBarProgressControlDrawParams>(this);
}

void TdxBarProgressControl::CalcDrawParams(bool full)
{
    TdxBarStaticControl::CalcDrawParams(full);
    auto* p = dynamic_cast<TdxBarProgressControlDrawParams*>(GetDrawParams());
    TdxBarProgressItem* item = GetProgress();
    if (p == nullptr || item == nullptr)
        return;
    p->Max = item->GetMax();
    p->Min = item->GetMin();
    p->Position = item->GetPosition();
    p->Smooth = item->GetSmooth();
}

TColor TdxBarProgressControl::GetBarColor()
{
    TdxBarProgressItem* item = GetProgress();
    if (item != nullptr && item->GetColor() != clDefault)
        return TColor(ColorToRGB(item->GetColor()));
    return GetPainter()->GetProgressBarColor();
}

TdxBarItemViewLevels TdxBarProgressControl::GetPossibleViewLevels()
{
    TdxBarItemViewLevels levels = TdxBarStaticControl::GetPossibleViewLevels();
    levels += ivlControlOnly;
    return levels;
}

int TdxBarProgressControl::GetHorzHeight()
{
    return std::max(TdxBarStaticControl::GetHorzHeight(),
                    GetPainter()->GetProgressBarMinHeight() + 2 * BorderWidth() + 2);
}

int TdxBarProgressControl::GetHorzWidth()
{
    TdxBarProgressItem* item = GetProgress();
    int width = TdxBarStaticControl::GetHorzWidth();
    // Reserves the natural bar length of 150 plus the same gap of 2 or 4 pixels that
    // ProgressBarLength uses.
    if (item != nullptr && item->GetWidth() == 0)
        width += (GetDrawParams()->PaintParts & kPaintPartCaption) != 0 ? 152 : 154;
    return width + GetPainter()->GetProgressExtra(GetDrawParams());
}

TRect TdxBarProgressControl::GetBarRect()
{
    TdxBarProgressItem* item = GetProgress();
    if (item == nullptr)
        return {};
    const TRect r = GetItemRect();
    const bool vertical = GetDrawParams()->Orientation == kBarOrientationVertical;
    const int across = vertical ? r.Width() : r.Height();
    const bool client = GetLink() != nullptr && item->GetAlign() == TdxBarItemAlign::iaClient;
    const bool natural = item->GetWidth() == 0 && !client;
    int along = vertical ? r.Height() : r.Width();
    // A fixed width replaces the real extent unless the item is client-aligned or in a menu, where
    // the item rectangle decides.
    if (item->GetWidth() != 0 && !client && !InMenu())
        along = item->GetWidth();
    const bool caption = (GetDrawParams()->PaintParts & kPaintPartCaption) != 0;
    const int length = ProgressBarLength(natural, along, GetNaturalHorzWidth(), caption);
    return ProgressBarRect(r, vertical, BorderWidth(), item->GetRightIndent(), length,
                           ProgressBarThickness(across, BorderWidth()));
}

void TdxBarProgressControl::DrawContent(const TRect& r)
{
    TdxBarItemControlDrawParams* p = GetDrawParams();
    TdxBarPainter* painter = GetPainter();
    if (p == nullptr || p->Canvas == nullptr || painter == nullptr)
        return;
    // GetBarRect reads the draw parameters, so they are brought up to date first.
    CalcDrawParams(true);
    const TRect bar = GetBarRect();
    HDC dc = p->Canvas->GetHandle();
    const int saved = SaveDC(dc);
    // The bar area is clipped out so that the static content doesn't paint over it. RestoreDC must
    // come before DrawProgressBar, or the bar itself would be clipped away.
    ExcludeClipRect(dc, bar.Left, bar.Top, bar.Right, bar.Bottom);
    TRect content = r;
    const int extra = painter->GetProgressExtra(p);
    if (extra > 0) {
        TRect strip = content;
        strip.Right = strip.Left + extra;
        painter->DrawBarBackgroundRect(GetBarControl(), dc, GetBarControl()->GetBarBrush(), strip);
        content.Left = strip.Right;
    }
    TdxBarStaticControl::DrawContent(content);
    RestoreDC(dc, saved);
    if (!IsRectEmpty(bar))
        painter->DrawProgressBar(p, bar, GetBarColor());
}
