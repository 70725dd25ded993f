// The progress bar: its layout, its own drawing and the read-only control.
#include "controls/editors/specialised/progress_bar.h"

#include "controls/editors/edit_published.h"
#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_paint.h"
#include "controls/editors/specialised/ext_edit_strings.h"
#include "controls/editors/specialised/numeric_filter_operators.h"
#include "controls/editors/specialised/spin_edit.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/visual_styles.h"
#include "platform/classes/class_registry.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/colors.h"
#include "platform/forms/control_published.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/rop3.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/float_text.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/variant.h"

#include <algorithm>
#include <cmath>

namespace {

// The theme's progress-bar parts.
constexpr int kThemeProgressBar = 1;
constexpr int kThemeProgressBarVert = 2;
constexpr int kThemeProgressChunk = 3;
constexpr int kThemeProgressChunkVert = 4;

// The factory set here makes the view info object that BarViewInfo and the layout code later cast
// to, so a properties class passed in has to derive from TcxCustomProgressBarProperties for those
// casts to hold.
TcxCustomEditKind ProgressBarKind(TClass propertiesClass)
{
    TcxCustomEditKind kind;
    kind.PropertiesClass = propertiesClass;
    kind.ViewInfoClass = CreateContainerViewInfoOf<TcxCustomProgressBarViewInfo>;
    return kind;
}

// Inverted rectangles count as empty too, so callers may pass the result of a subtraction or an
// intersection without checking it first.
bool IsEmptyRect(const TRect& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// An empty operand is ignored rather than merged: {10, 0, 50, 20} with an all-zero rectangle gives
// {10, 0, 50, 20}, where a plain minimum would stretch the result to the origin.
TRect UnionOf(const TRect& a, const TRect& b)
{
    if (IsEmptyRect(a))
        return b;
    if (IsEmptyRect(b))
        return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

// The style is set each time because other drawing on the same canvas may have left the brush
// clear, as the text drawing does. The brush keeps the new style and colour afterwards.
void FillSolid(TCanvas* canvas, const TRect& r, TColor color)
{
    if (IsEmptyRect(r))
        return;
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(color);
    canvas->FillRect(r);
}

} // namespace

// --- View info ----------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomProgressBarViewInfo>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomProgressBarViewInfo)

TcxCustomProgressBarViewInfo::TcxCustomProgressBarViewInfo() : ForegroundImage(std::make_unique<TBitmap>()) {}

TcxCustomProgressBarViewInfo::~TcxCustomProgressBarViewInfo() = default;

// The inherited part is copied from whatever source is given; the bar's own fields follow only if
// the source is a progress bar's view info. The laid-out rectangles are copied as well, so the
// copy can be painted without a new layout.
void TcxCustomProgressBarViewInfo::Assign(const TcxContainerViewInfo& source)
{
    TcxCustomTextEditViewInfo::Assign(source);
    auto* other = dynamic_cast<const TcxCustomProgressBarViewInfo*>(&source);
    if (other == nullptr)
        return;
    BeginColor = other->BeginColor;
    Themed = other->Themed;
    EndColor = other->EndColor;
    BarBevelOuter = other->BarBevelOuter;
    Min = other->Min;
    Max = other->Max;
    Position = other->Position;
    Orientation = other->Orientation;
    ShowText = other->ShowText;
    ShowTextStyle = other->ShowTextStyle;
    TextOrientation = other->TextOrientation;
    SolidTextColor = other->SolidTextColor;
    BarStyle = other->BarStyle;
    BorderWidth = other->BorderWidth;
    OverloadValue = other->OverloadValue;
    OverloadBeginColor = other->OverloadBeginColor;
    OverloadEndColor = other->OverloadEndColor;
    ShowOverload = other->ShowOverload;
    PeakValue = other->PeakValue;
    PeakColor = other->PeakColor;
    PeakSize = other->PeakSize;
    ShowPeak = other->ShowPeak;
    // The picture is assigned into this object's own bitmap, so the two view infos never own the
    // same TBitmap.
    ForegroundImage->Assign(other->ForegroundImage.get());
    IsTransparent = other->IsTransparent;
    BarRect = other->BarRect;
    ContentRect = other->ContentRect;
    Geometry = other->Geometry;
}

// The rectangles share the coordinates of the bounds, so a moved bar is shifted whole and needs no
// new layout. A rectangle added to the layout must be added to this list, or it stays behind when
// the bar moves.
void TcxCustomProgressBarViewInfo::MoveBy(int dx, int dy)
{
    TcxCustomTextEditViewInfo::MoveBy(dx, dy);
    for (TRect* r : {&BarRect, &ContentRect, &Geometry.ProgressRect, &Geometry.OverloadRect, &Geometry.PeakRect})
        *r = RectOffset(*r, dx, dy);
}

AnsiString TcxCustomProgressBarViewInfo::BarText() const
{
    if (ShowTextStyle == cxtsPercent)
        return IntToStr(ProgressBarPercent(Position, Min, Max)) + " %";
    return FloatToStr(Position);
}

// The area over which DrawBarText inverts the text. The overload rectangle counts only while its
// zone is visible.
TRect TcxCustomProgressBarViewInfo::FilledRect() const
{
    return Geometry.OverloadVisible ? UnionOf(Geometry.ProgressRect, Geometry.OverloadRect) : Geometry.ProgressRect;
}

// Measured along the direction the bar grows and without the border, this is the full length that
// gradients and LED segments are spread over, not the filled length.
int TcxCustomProgressBarViewInfo::BarLength() const
{
    return Orientation == cxorVertical ? ContentRect.Bottom - ContentRect.Top : ContentRect.Right - ContentRect.Left;
}

void TcxCustomProgressBarViewInfo::PaintOn(TcxCanvas* canvas)
{
    // The handler runs before anything is drawn, so colours or styles it changes in the view info
    // show in this very paint. The rectangles are not laid out again: a changed Position alters
    // the text, but not the length of the fill.
    if (OnPaint)
        OnPaint(this, canvas);
    // A themed bar's background is the theme's bar part.
    if (!Themed && !(IsInplace && Transparent))
        PaintEditBackground(canvas, this, true, 0);
    DrawBar(canvas);
}

void TcxCustomProgressBarViewInfo::DrawBevel(TCanvas* canvas, TRect r)
{
    if (BarBevelOuter == cxbvNone || IsEmptyRect(r))
        return;
    // Each bevel other than none and lowered is drawn raised. The rectangle is a by-value copy
    // because DrawEdge takes a pointer to a writable one.
    DrawEdge(canvas->GetHandle(), &r, BarBevelOuter == cxbvLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
}

// The layers go on in a fixed order: background, theme bar part, fill, peak, text. Each covers the
// one before, and the text must come last because its inversion reads the pixels already painted.
void TcxCustomProgressBarViewInfo::DrawBar(TcxCanvas* target)
{
    if (IsEmptyRect(BarRect))
        return;
    const int width = BarRect.Right - BarRect.Left;
    const int height = BarRect.Bottom - BarRect.Top;
    TBitmap picture;
    picture.SetPixelFormat(pf32bit);
    picture.SetSize(width, height);
    TCanvas* canvas = picture.GetCanvas();
    const TRect local{0, 0, width, height};
    // The finished picture replaces all of BarRect, so it has to start fully painted. A
    // transparent bar starts from the pixels now on the target, which means the parent's
    // background must be there already.
    if (IsTransparent)
        canvas->CopyRect(local, target->GetCanvas(), BarRect);
    else
        FillSolid(canvas, local, BackgroundColor);
    if (Themed && !IsInplace && !IsTransparent)
        DrawThemeBackground(GetThemeHandle(totProgress), canvas->GetHandle(),
                            Orientation == cxorVertical ? kThemeProgressBarVert : kThemeProgressBar, 1, local);

    // Drawn in the picture's coordinates.
    const TPoint origin{BarRect.Left, BarRect.Top};
    // With BarRect starting at (10, 5), a content rectangle {12, 7, 110, 20} becomes {2, 2, 100,
    // 15} in the picture.
    const auto toLocal = [&](const TRect& r) { return RectOffset(r, -origin.X, -origin.Y); };
    const TRect content = toLocal(ContentRect);
    // The bitmap styles keep their own drawing under a theme, since a theme chunk would hide the
    // chosen picture.
    if (Themed && BarStyle != cxbsBitmap && BarStyle != cxbsBitmapLEDs)
        DrawThemedFill(canvas, content);
    else
        DrawFill(canvas, content);
    if (Geometry.PeakVisible)
        FillSolid(canvas, toLocal(Geometry.PeakRect), PeakColor);
    if (ShowText)
        DrawBarText(canvas, local, toLocal(FilledRect()));
    target->GetCanvas()->CopyRect(BarRect, canvas, local);
}

// The content comes in picture coordinates, while Geometry is still in the target's and is shifted
// here. The bar's own colours play no part in this path.
void TcxCustomProgressBarViewInfo::DrawThemedFill(TCanvas* canvas, const TRect& content)
{
    const TRect filled = RectOffset(Geometry.ProgressRect, -BarRect.Left, -BarRect.Top);
    if (IsEmptyRect(filled))
        return;
    const bool vertical = Orientation == cxorVertical;
    const int part = vertical ? kThemeProgressChunkVert : kThemeProgressChunk;
    HTHEME theme = GetThemeHandle(totProgress);
    // The solid and gradient styles are one run of the chunk; the LED styles are chunks apart.
    if (BarStyle == cxbsSolid || BarStyle == cxbsGradient) {
        DrawThemeBackground(theme, canvas->GetHandle(), part, 1, filled);
        return;
    }
    const int length = BarLength();
    const int breadth = vertical ? content.Right - content.Left : content.Bottom - content.Top;
    // The fill is measured from the bar's start, which is the left edge, or the bottom edge of a
    // vertical bar. With a content bottom of 100 and a filled top of 70, the filled length is 30.
    const int filledLength = vertical ? content.Bottom - filled.Top : filled.Right - content.Left;
    for (const TcxProgressBarSegment& led :
         ProgressBarSegments(filledLength, length, ProgressBarLedThickness(breadth), Position >= Max)) {
        // Segments count upwards from the bar's start, so a vertical bar mirrors them: a segment
        // from 0 to 8 with the content bottom at 100 covers the rows 92 to 100.
        const TRect r = vertical ? TRect{content.Left, content.Bottom - led.To, content.Right, content.Bottom - led.From}
                                 : TRect{content.Left + led.From, content.Top, content.Left + led.To, content.Bottom};
        DrawThemeBackground(theme, canvas->GetHandle(), part, 1, r);
    }
}

void TcxCustomProgressBarViewInfo::DrawFill(TCanvas* canvas, const TRect& content)
{
    const auto toLocal = [&](const TRect& r) { return RectOffset(r, -BarRect.Left, -BarRect.Top); };
    const TRect progress = toLocal(Geometry.ProgressRect);
    // An invisible zone becomes an empty rectangle, which UnionOf and FillSolid skip and
    // inOverload answers with false, so the styles below need no test of their own.
    const TRect overload = Geometry.OverloadVisible ? toLocal(Geometry.OverloadRect) : TRect{};
    const TRect filled = UnionOf(progress, overload);
    if (IsEmptyRect(filled))
        return;
    const bool vertical = Orientation == cxorVertical;
    const int length = BarLength();
    const int breadth = vertical ? content.Right - content.Left : content.Bottom - content.Top;
    // Distance of a line (or an LED start) from the bar start, and whether it lies in the zone.
    const auto inOverload = [&](int along) {
        if (IsEmptyRect(overload))
            return false;
        // With content starting at 0 and the zone at 80, distance 79 is outside and 80 inside. In
        // a vertical bar with content bottom 100 and zone bottom 20, distance 79 gives 21,
        // outside, and 80 gives 20, inside.
        return vertical ? content.Bottom - along <= overload.Bottom : content.Left + along >= overload.Left;
    };
    const auto gradientAt = [&](int along) {
        if (inOverload(along)) {
            // The zone's gradient runs over the zone's own extent, whatever the position.
            const int zoneStart = vertical ? content.Bottom - overload.Bottom : overload.Left - content.Left;
            // For a bar 100 long whose zone starts at 80, the zone length is 20, and the line at
            // 90 takes the colour at step 10 of 20.
            const int zoneLength = length - zoneStart;
            return ProgressBarGradientColor(OverloadBeginColor, OverloadEndColor, along - zoneStart, zoneLength);
        }
        // The gradient is spread over the whole bar and not just the filled part, so a line keeps
        // its colour while the position moves.
        return ProgressBarGradientColor(BeginColor, EndColor, along, length);
    };
    const auto alongRect = [&](int from, int to) {
        return vertical ? TRect{content.Left, content.Bottom - to, content.Right, content.Bottom - from}
                        : TRect{content.Left + from, content.Top, content.Left + to, content.Bottom};
    };
    // Taken from the union, so the length includes the overload zone and the gradient and LED
    // loops run through it too.
    const int filledLength = vertical ? content.Bottom - filled.Top : filled.Right - content.Left;
    const bool full = Position >= Max;

    switch (BarStyle) {
    case cxbsSolid:
        FillSolid(canvas, progress, BeginColor);
        // The zone is painted after the progress part, so it wins wherever the two overlap. One
        // bevel then encloses both.
        FillSolid(canvas, overload, OverloadBeginColor);
        DrawBevel(canvas, filled);
        break;
    case cxbsGradient:
        // One line, a single pixel thick, is drawn per step along the bar. The bevel has to follow
        // the loop, or the lines would paint over it.
        for (int along = 0; along < filledLength; ++along)
            FillSolid(canvas, alongRect(along, along + 1), gradientAt(along));
        DrawBevel(canvas, filled);
        break;
    case cxbsLEDs:
    case cxbsGradientLEDs:
        for (const TcxProgressBarSegment& led :
             ProgressBarSegments(filledLength, length, ProgressBarLedThickness(breadth), full)) {
            // An LED has a single colour, chosen at its starting edge: one running from 76 to 84
            // across a zone that starts at 80 still gets the ordinary colour. Each LED also has
            // its own bevel.
            const TColor color = BarStyle == cxbsLEDs ? (inOverload(led.From) ? OverloadBeginColor : BeginColor)
                                                      : gradientAt(led.From);
            FillSolid(canvas, alongRect(led.From, led.To), color);
            DrawBevel(canvas, alongRect(led.From, led.To));
        }
        break;
    case cxbsBitmap:
    case cxbsBitmapLEDs: {
        // Without a picture these styles draw no fill and no bevel; the background, peak and text
        // still appear.
        if (ForegroundImage->GetEmpty())
            break;
        canvas->GetBrush()->SetBitmap(ForegroundImage.get());
        if (BarStyle == cxbsBitmap) {
            canvas->FillRect(filled);
        } else {
            // The segment length follows the picture's size along the bar but never exceeds the
            // bar's breadth: a picture 30 wide in a bar 16 high gives 16.
            const int imageSize = vertical ? ForegroundImage->GetHeight() : ForegroundImage->GetWidth();
            for (const TcxProgressBarSegment& segment :
                 ProgressBarSegments(filledLength, length, std::min(imageSize, breadth), full))
                canvas->FillRect(alongRect(segment.From, segment.To));
        }
        // The peak and the text are painted next with this same canvas, so the brush must let go
        // of the picture first.
        canvas->GetBrush()->SetBitmap(nullptr);
        DrawBevel(canvas, filled);
        break;
    }
    }
}

// Both rectangles are in picture coordinates, with the bar starting at (0, 0). The text is
// centred; it is drawn either whole in TextColor or, where it crosses the fill, as the inverse of
// the pixels beneath.
void TcxCustomProgressBarViewInfo::DrawBarText(TCanvas* canvas, const TRect& bar, const TRect& filled)
{
    const AnsiString text = BarText();
    if (Font != nullptr)
        canvas->SetFont(Font);
    const bool vertical = TextOrientation == cxorVertical;
    // Font orientation is counted in tenths of a degree, so 2700 is 270 degrees. It is set before
    // measuring and put back to 0 on both ways out.
    canvas->GetFont()->SetOrientation(vertical ? 2700 : 0);
    canvas->GetFont()->SetColor(TextColor);
    const TSize size = canvas->TextExtent(text);
    const int barWidth = bar.Right - bar.Left;
    const int barHeight = bar.Bottom - bar.Top;
    // Turned by 270 degrees the text runs downwards from its origin, its top towards the left.
    const TPoint at = vertical ? TPoint{(barWidth - size.cy) / 2 + size.cy, (barHeight - size.cx) / 2}
                               : TPoint{(barWidth - size.cx) / 2, (barHeight - size.cy) / 2};
    // The size is that of the unturned text, so width and height swap here. In a bar 20 wide with
    // text 12 high, the origin is at x = (20 - 12) / 2 + 12 = 16 and the text covers 4 to 16.
    const TRect textRect = vertical ? TRect{at.X - size.cy, at.Y, at.X, at.Y + size.cx}
                                    : TRect{at.X, at.Y, at.X + size.cx, at.Y + size.cy};
    TRect over;
    IntersectRects(over, textRect, filled);
    canvas->GetBrush()->SetStyle(bsClear);
    // With a fixed text colour, or no filled pixel under the text, one plain drawing is enough and
    // the two helper bitmaps are not created.
    if (SolidTextColor || IsEmptyRect(over)) {
        canvas->TextOut(at.X, at.Y, text);
        canvas->GetFont()->SetOrientation(0);
        return;
    }
    // Over the filled part the text shows as the inverse of the bar: the bar there is kept, and a
    // white-on-black picture of the text is combined with it by exclusive or.
    TBitmap under;
    under.SetPixelFormat(pf32bit);
    under.SetSize(over.Right - over.Left, over.Bottom - over.Top);
    // The covered patch must be saved before the text goes on. Copying it back afterwards erases
    // the text there, which leaves TextColor only outside the filled part.
    under.GetCanvas()->CopyRect({0, 0, under.GetWidth(), under.GetHeight()}, canvas, over);
    canvas->TextOut(at.X, at.Y, text);
    canvas->CopyRect(over, under.GetCanvas(), {0, 0, under.GetWidth(), under.GetHeight()});

    TBitmap mask;
    mask.SetPixelFormat(pf32bit);
    // The mask is as large as the bar, so the text can be drawn at the same origin and the blit
    // can use the same coordinates on both sides.
    mask.SetSize(bar.Right, bar.Bottom);
    TCanvas* maskCanvas = mask.GetCanvas();
    FillSolid(maskCanvas, {0, 0, bar.Right, bar.Bottom}, clBlack);
    maskCanvas->SetFont(canvas->GetFont());
    maskCanvas->GetFont()->SetColor(clWhite);
    maskCanvas->GetBrush()->SetStyle(bsClear);
    maskCanvas->TextOut(at.X, at.Y, text);
    // Exclusive or with black leaves a pixel alone and with white flips it: a fill of 0x800000
    // shows the text as 0x7FFFFF. Blitting just the overlap keeps the text outside it in
    // TextColor.
    BitBlt(canvas->GetHandle(), over.Left, over.Top, over.Right - over.Left, over.Bottom - over.Top,
           maskCanvas->GetHandle(), over.Left, over.Top, SRCINVERT);
    canvas->GetFont()->SetOrientation(0);
}

// --- View data ----------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomProgressBarViewData>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomProgressBarViewData)

void TcxCustomProgressBarViewData::InitializeViewInfoValues(TcxCustomProgressBarViewInfo* info)
{
    // Painting works from these copies and not from the settings object. Position and the
    // effective peak are not copied here; CalculateGeometry works them out from the values set
    // below, so it has to run afterwards.
    auto* p = static_cast<TcxCustomProgressBarProperties*>(GetProperties());
    info->BeginColor = p->GetBeginColor();
    info->EndColor = p->GetEndColor();
    info->BarBevelOuter = p->GetBarBevelOuter();
    info->Min = p->GetMin();
    info->Max = p->GetMax();
    info->Orientation = p->GetOrientation();
    info->ShowText = p->GetShowText();
    info->ShowTextStyle = p->GetShowTextStyle();
    info->TextOrientation = p->GetTextOrientation();
    info->SolidTextColor = p->GetSolidTextColor();
    info->BarStyle = p->GetBarStyle();
    info->BorderWidth = p->GetBorderWidth();
    info->OverloadValue = p->GetOverloadValue();
    info->OverloadBeginColor = p->GetOverloadBeginColor();
    info->OverloadEndColor = p->GetOverloadEndColor();
    info->ShowOverload = p->GetShowOverload();
    info->PeakColor = p->GetPeakColor();
    info->PeakSize = p->GetPeakSize();
    info->ShowPeak = p->GetShowPeak();
    info->IsTransparent = p->GetTransparent();
    // Emptied first so that a picture removed from the settings does not linger from an earlier
    // layout.
    info->ForegroundImage->Assign(nullptr);
    if (p->HasForegroundImage()) {
        TBitmap* image = p->GetForegroundImage();
        if (p->GetTransparentImage()) {
            // The image's transparent colour takes the background colour.
            info->ForegroundImage->SetPixelFormat(pf32bit);
            info->ForegroundImage->SetSize(image->GetWidth(), image->GetHeight());
            FillSolid(info->ForegroundImage->GetCanvas(), {0, 0, image->GetWidth(), image->GetHeight()},
                      info->BackgroundColor);
            image->SetTransparent(true);
            // The background colour must be filled in beforehand: drawing with transparency skips
            // the transparent pixels, and the fill is what remains visible in them.
            info->ForegroundImage->GetCanvas()->Draw(0, 0, image);
        } else {
            info->ForegroundImage->Assign(image);
        }
    }
}

// Shared by the full layout and by a mere change of value. It relies on ContentRect, Themed and
// the copied range already being in the view info, and writes back the clamped position, the
// effective peak and the rectangles.
void TcxCustomProgressBarViewData::CalculateGeometry(TcxCustomProgressBarViewInfo* info)
{
    auto* p = static_cast<TcxCustomProgressBarProperties*>(GetProperties());
    info->Position = p->ClampPosition(info->Position);
    // The peak: the set value within the range, raised to every position shown since it was set.
    double peak = info->Max > info->Min ? std::clamp(p->GetPeakValue(), info->Min, info->Max) : p->GetPeakValue();
    // Suppose the set peak is 50. Position 70 raises the memory to 70, and a fall to 40 leaves it
    // there. Once the settings carry a new generation with a peak of 20, the memory restarts at 20
    // and position 40 lifts it to 40. Without the generation test, the old 70 could never come
    // down.
    if (PeakMemory != nullptr) {
        if (*PeakGeneration != p->GetPeakGeneration()) {
            *PeakGeneration = p->GetPeakGeneration();
            *PeakMemory = peak;
        }
        peak = std::max(peak, *PeakMemory);
    }
    // Without a memory the peak is simply the larger of the set value and the current position, so
    // it falls again together with the position.
    peak = std::max(peak, info->Position);
    if (PeakMemory != nullptr)
        *PeakMemory = peak;
    info->PeakValue = peak;

    TcxProgressBarGeometryInput input;
    input.Content = info->ContentRect;
    input.Vertical = info->Orientation == cxorVertical;
    input.Min = info->Min;
    input.Max = info->Max;
    input.Position = info->Position;
    // Themed must be decided before this point; under a theme the fill is drawn with chunks alone,
    // so no zone is laid out.
    input.ShowOverload = info->ShowOverload && !info->Themed;
    input.OverloadValue = info->OverloadValue;
    input.ShowPeak = info->ShowPeak;
    input.Peak = peak;
    input.PeakSize = info->PeakSize;
    info->Geometry = CalculateProgressBarGeometry(input);
}

// The inherited layout comes first because ClientRect is taken from it. Then the settings are
// copied, the theme is decided, the rectangles are set and finally the geometry is calculated,
// each step using the results of those before.
void TcxCustomProgressBarViewData::Calculate(TcxCanvas* canvas, const TRect& bounds, const TPoint& p, int button,
                                             TShiftState shift, TcxCustomEditViewInfo* viewInfo, bool isMouseEvent)
{
    TcxCustomEditViewData::Calculate(canvas, bounds, p, button, shift, viewInfo, isMouseEvent);
    auto* info = static_cast<TcxCustomProgressBarViewInfo*>(viewInfo);
    // An edge at INT_MAX gives no real size to lay a bar out in, so the steps below are skipped
    // and the bar's rectangles are not recalculated here.
    if (bounds.Right == INT_MAX || bounds.Bottom == INT_MAX)
        return;
    InitializeViewInfoValues(info);
    info->Themed = IsNative() && GetThemeHandle(totProgress) != nullptr;
    if (info->Themed) {
        // The theme's frame takes 3 pixels at the start (2 in place) and 2 at the end.
        const int lead = info->BorderWidth + (IsInplace() ? 2 : 3);
        const int trail = info->BorderWidth + 2;
        info->BarRect = bounds;
        // With a BorderWidth of 1, a standalone bar has a lead of 4 and a trail of 3, so bounds
        // {0, 0, 100, 20} leave the content {4, 4, 97, 17}.
        info->ContentRect = RectInsideMargins(bounds, {lead, lead, trail, trail});
    } else {
        // A bar painted in place fills its bounds, while a standalone one stays inside the client
        // rectangle of the inherited layout.
        info->BarRect = IsInplace() ? bounds : info->ClientRect;
        info->ContentRect = RectInsideMargins(info->BarRect, {info->BorderWidth, info->BorderWidth,
                                                              info->BorderWidth, info->BorderWidth});
    }
    CalculateGeometry(info);
}

void TcxCustomProgressBarViewData::GetFixedPartSize(TcxCanvas* canvas, bool isInplace, TSize& fixedSize,
                                                    TcxCustomEditViewInfo* viewInfo, TSize& minContentSize,
                                                    const TcxEditSizeProperties& sizeProperties)
{
    TcxCustomEditViewData::GetFixedPartSize(canvas, isInplace, fixedSize, viewInfo, minContentSize, sizeProperties);
    const TSize empty = canvas->GetCanvas()->TextExtent("");
    int filled = 0;
    // The filled width comes from the last layout held in the view info. With no view info, or one
    // of another class, it counts as 0. It is the horizontal extent for vertical bars too.
    if (auto* info = dynamic_cast<TcxCustomProgressBarViewInfo*>(viewInfo))
        filled = info->Geometry.ProgressRect.Right - info->Geometry.ProgressRect.Left;
    // A standalone bar without the native style and with 60 filled pixels adds 60 + 4 + 3 = 67,
    // besides the measured text width. In place or native, the 4 is dropped.
    fixedSize.cx += filled + (isInplace || IsNative() ? 0 : 4) + empty.cx + 3;
    fixedSize.cy += empty.cy;
}

void TcxCustomProgressBarViewData::EditValueToDrawValue(TcxCanvas*, const Variant& value,
                                                        TcxCustomEditViewInfo* viewInfo)
{
    auto* info = static_cast<TcxCustomProgressBarViewInfo*>(viewInfo);
    // A preview shows the fixed position 30 whatever the value is. Either number is still limited
    // to the bar's range by CalculateGeometry, which lays the bar out again within the existing
    // ContentRect.
    info->Position = IsPreview ? 30 : TcxCustomProgressBarProperties::NumericValue(value);
    CalculateGeometry(info);
}

// --- The control --------------------------------------------------------------------------------

template <> void ClassDescription<TcxCustomProgressBar>::Describe(TClassTables& t)
{
    using C = TcxCustomProgressBar;
    // Position is stored only when it is not 0, the value a new view info starts with.
    t.Property("Position", &C::GetPosition, &C::SetPosition).Stored(&C::IsPositionStored);
}
IMPLEMENT_CLASS(TcxCustomProgressBar)

template <> void ClassDescription<TcxProgressBar>::Describe(TClassTables& t)
{
    t.Property("Properties", &TcxProgressBar::GetProperties, &TcxProgressBar::SetProperties);
    PublishControlProperties(
        t, "Align Anchors Constraints DragCursor DragKind DragMode ParentShowHint PopupMenu "
           "ShowHint TabStop Visible");
    PublishEditControlProperties(t, "ParentColor ParentFont");
}
IMPLEMENT_CLASS(TcxProgressBar)

TcxCustomProgressBar::TcxCustomProgressBar(TComponent* owner)
    : TcxCustomProgressBar(owner, ClassOf<TcxCustomProgressBarProperties>())
{
}

TcxCustomProgressBar::TcxCustomProgressBar(TComponent* owner, TClass propertiesClass)
    : TcxCustomEdit(owner, ProgressBarKind(propertiesClass))
{
    // The tab stop is turned off because a standalone bar refuses the focus in CanFocus.
    SetBounds(GetLeft(), GetTop(), 121, 21);
    SetTabStop(false);
}

TcxCustomProgressBarProperties* TcxCustomProgressBar::GetProgressProperties() const
{
    return static_cast<TcxCustomProgressBarProperties*>(GetProperties());
}

// Clamping in this control goes by the active settings, whereas TcxProgressBar::SetProperties
// writes to the control's own.
TcxCustomProgressBarProperties* TcxCustomProgressBar::GetActiveProgressProperties()
{
    return static_cast<TcxCustomProgressBarProperties*>(GetActiveProperties());
}

TcxCustomProgressBarViewInfo* TcxCustomProgressBar::BarViewInfo() const
{
    return static_cast<TcxCustomProgressBarViewInfo*>(GetEditViewInfo());
}

// This is the position being drawn, already limited to the range. It can differ from the edit
// value: an in-place or data-bound value of 150 with a Max of 100 reads as 100 here.
double TcxCustomProgressBar::GetPosition() const
{
    return BarViewInfo()->Position;
}

void TcxCustomProgressBar::SetPosition(double value)
{
    // A null edit value may be drawn at the very position being set, so equality alone is not
    // enough to skip the assignment; the null still has to be replaced by a number.
    if (value == GetPosition() && !VarIsNull(GetEditValue()))
        return;
    // While the control is loading, its Min and Max may not have been read yet, and clamping
    // against the current ones could cut down a valid stored position.
    if (!IsLoading())
        value = GetActiveProgressProperties()->ClampPosition(value);
    SetEditValue(Variant(value));
}

bool TcxCustomProgressBar::CanFocusOnClick()
{
    return TcxCustomEdit::CanFocusOnClick() && IsInplace();
}

TcxContainerStyleValues TcxCustomProgressBar::GetUnusedStyleValues() const
{
    return TcxCustomEdit::GetUnusedStyleValues() + TcxContainerStyleValues{TcxContainerStyleValue(5)};
}

void TcxCustomProgressBar::ClampEditValue()
{
    TcxCustomProgressBarProperties* p = GetActiveProgressProperties();
    // Without a proper range each value is allowed. Written as a negation, the test also returns
    // when Min or Max is not a number.
    if (!(p->GetMax() > p->GetMin()))
        return;
    const double value = TcxCustomProgressBarProperties::NumericValue(GetEditValue());
    const double clamped = p->ClampPosition(value);
    // The edit value is rewritten only when the number really changes, so a value within the range
    // keeps its original variant type.
    if (clamped == value)
        return;
    // The two lock calls must stay paired around the write, so a new early return must not come
    // between them.
    LockEditValueChanging(true);
    InternalSetEditValue(Variant(clamped), false);
    LockEditValueChanging(false);
}

void TcxCustomProgressBar::LimitEditValue()
{
    // In-place and data-bound values belong to the cell or the record. They are left as they are
    // and limited for drawing only, so merely showing a bar never alters the data.
    if (!IsInplace() && !IsDataAware() && !IsLoading())
        ClampEditValue();
}

void TcxCustomProgressBar::PropertiesChanged(TObject* sender)
{
    LimitEditValue();
    // Clamped again because LimitEditValue may have left the edit value alone. Setting the
    // position before the inherited handler means that any layout it makes already uses the new
    // value.
    BarViewInfo()->Position = GetActiveProgressProperties()->ClampPosition(
        TcxCustomProgressBarProperties::NumericValue(GetEditValue()));
    TcxCustomEdit::PropertiesChanged(sender);
    Invalidate();
}

void TcxCustomProgressBar::SynchronizeDisplayValue()
{
    BarViewInfo()->Position = GetActiveProgressProperties()->ClampPosition(
        TcxCustomProgressBarProperties::NumericValue(GetEditValue()));
    // Without a window handle there is nothing to repaint, but the position has been updated above
    // all the same, so GetPosition stays right.
    if (HandleAllocated()) {
        RefreshAtCursor();
        Invalidate();
    }
}

void TcxCustomProgressBar::InitializeViewData(TcxCustomEditViewData* viewData)
{
    TcxCustomEdit::InitializeViewData(viewData);
    // Every layout of this bar runs with the bar's own peak memory.
    if (auto* barData = dynamic_cast<TcxCustomProgressBarViewData*>(viewData)) {
        // CalculateGeometry writes through these pointers, which is how FPeak, and with it
        // PeakReached, gets its value. They point into the control, so view data must not use them
        // after the control is gone.
        barData->PeakMemory = &FPeak;
        barData->PeakGeneration = &FPeakGeneration;
    }
}

// Passing the published properties class here is what makes the casts in GetProperties and
// GetActiveProperties valid.
TcxProgressBar::TcxProgressBar(TComponent* owner) : TcxCustomProgressBar(owner, ClassOf<TcxProgressBarProperties>()) {}

TcxProgressBarProperties* TcxProgressBar::GetProperties() const
{
    return static_cast<TcxProgressBarProperties*>(TcxCustomEdit::GetProperties());
}

TcxProgressBarProperties* TcxProgressBar::GetActiveProperties()
{
    return static_cast<TcxProgressBarProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxProgressBar::SetProperties(TcxProgressBarProperties* value)
{
    // The control keeps its own settings object and takes over the contents of the one given, so
    // the caller still owns that object.
    GetProperties()->Assign(value);
}

// --- Filter helper -------------------------------------------------------------------------------

template <> void ClassDescription<TcxFilterProgressBarHelper>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxFilterProgressBarHelper)

TClass TcxFilterProgressBarHelper::GetFilterEditClass() const
{
    return ClassOf<TcxSpinEdit>();
}

void TcxFilterProgressBarHelper::InitializeProperties(TcxCustomEditProperties* properties,
                                                      TcxCustomEditProperties* sourceProperties,
                                                      bool keepButtons) const
{
    TcxFilterMaskEditHelper::InitializeProperties(properties, sourceProperties, keepButtons);
    auto* spin = dynamic_cast<TcxCustomSpinEditProperties*>(properties);
    auto* bar = dynamic_cast<TcxCustomProgressBarProperties*>(sourceProperties);
    // If either side is of another class, what the inherited method set up is left standing,
    // without the buttons and limits below.
    if (spin == nullptr || bar == nullptr)
        return;
    // The spin buttons, and the bar's range as the values a filter may take.
    spin->GetButtons()->Add();
    spin->GetButtons()->Add();
    spin->SetMinValue(bar->GetMin());
    spin->SetMaxValue(bar->GetMax());
}

TcxFilterOperators TcxFilterProgressBarHelper::GetSupportedFilterOperators(TcxCustomEditProperties*,
                                                                           const TcxValueType*,
                                                                           bool extendedSet) const
{
    // Neither the settings nor the value type matters: the plain set has 8 operators and the
    // extended one 12.
    return NumericFilterOperators(extendedSet);
}

// Both entries are keyed by the published properties class: one makes the editor kind known under
// its display text, the other links it to its filter helper.
void InitializeProgressBarUnit()
{
    GetEditorKindRegistry().Register(ClassOf<TcxProgressBarProperties>(), AnsiString(kProgressBarKindText));
    GetFilterEditsController().AddPair(ClassOf<TcxProgressBarProperties>(), ClassOf<TcxFilterProgressBarHelper>());
}

// Takes back both registrations in the reverse order. An entry added to InitializeProgressBarUnit
// needs its counterpart here.
void FinalizeProgressBarUnit()
{
    GetFilterEditsController().RemovePair(ClassOf<TcxProgressBarProperties>(),
                                          ClassOf<TcxFilterProgressBarHelper>());
    GetEditorKindRegistry().Unregister(ClassOf<TcxProgressBarProperties>());
}
