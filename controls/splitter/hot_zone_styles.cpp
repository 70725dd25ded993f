/*
 * Draws the hot zone of a bar, a short strip centred along it, in four looks, and keeps a registry
 * of those looks by name. Painting starts in a look's DrawHotZone, which hands over to the shared
 * DrawZoneFrame: it computes the rectangles, then paints the background, then the grip. The
 * rectangles are kept in the style object between these steps, so drawing the grip relies on the
 * calculation having run for the same bounds. Size, visibility and colour setters report real
 * changes to the owner, which also supplies the direction and the base colour.
 */
#include "controls/splitter/hot_zone_styles.h"

#include "controls/editors/ext_edit_routines.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/parent_background.h"
#include "controls/foundation/registered_classes.h"
#include "controls/foundation/visual_styles.h"
#include "platform/forms/canvas.h"
#include "platform/forms/graphics_objects.h"
#include "platform/forms/win_control.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace
{

// The arrow tables in DrawGripArrow and the 7-pixel arrow rectangles of the styles are laid out
// for this thickness, so a change here has to be carried through to them.
constexpr Integer kZoneThickness = 7;

// Fills one inclusive run of pixels: a column from y1 to y2 or a row from x1 to x2.
void Column(TcxCanvas* canvas, Integer x, Integer y1, Integer y2, TColor color)
{
    // The run is inclusive while the rectangle ends one past it, hence the + 1: y1 = y2 = 3 still
    // fills one pixel. A reversed run, which a very short zone can produce, draws nothing.
    if (y2 >= y1)
        canvas->FillRectColor({x, y1, x + 1, y2 + 1}, color);
}

void Row(TcxCanvas* canvas, Integer y, Integer x1, Integer x2, TColor color)
{
    if (x2 >= x1)
        canvas->FillRectColor({x1, y, x2 + 1, y + 1}, color);
}

// Runs given for a vertical strip rounded at its left (direction 0), in coordinates across (a)
// and along (b) the strip, drawn in any direction: mirrored across for direction 1, turned for
// the horizontal bars (2 rounded at the top, 3 at the bottom).
class StripPainter
{
public:
    StripPainter(TcxCanvas* canvas, const TRect& zone, Integer direction)
        : FCanvas(canvas), FZone(zone), FDirection(direction)
    {
    }
    // Runs are inclusive, so a run at a = Across() lands on the pixel line at FZone.Right itself.
    // With Left 10 and Right 17 the figure covers columns 10 to 17, eight pixels for an Across()
    // of 7.
    Integer Across() const { return FDirection <= 1 ? FZone.Right - FZone.Left : FZone.Bottom - FZone.Top; }
    Integer Along() const { return FDirection <= 1 ? FZone.Bottom - FZone.Top : FZone.Right - FZone.Left; }
    // A run across the strip at b, from a1 to a2.
    void RunAcross(Integer b, Integer a1, Integer a2, TColor color) { Run(a1, a2, b, b, color); }
    // A run along the strip at a, from b1 to b2.
    void RunAlong(Integer a, Integer b1, Integer b2, TColor color) { Run(a, a, b1, b2, color); }

private:
    void Run(Integer a1, Integer a2, Integer b1, Integer b2, TColor color)
    {
        // Callers pass ends such as B - 4 without checking the length, so runs that turn out empty
        // on a short strip are dropped here.
        if (a2 < a1 || b2 < b1)
            return;
        TRect r;
        switch (FDirection) {
        // Mirroring swaps the roles of a1 and a2: the larger one gives the left edge. With Left 10
        // and Right 17, the run 2 to 3 fills columns 12 and 13 for direction 0 and columns 14 and
        // 15 here.
        case 1: r = {FZone.Right - a2, FZone.Top + b1, FZone.Right - a1 + 1, FZone.Top + b2 + 1}; break;
        case 2: r = {FZone.Left + b1, FZone.Top + a1, FZone.Left + b2 + 1, FZone.Top + a2 + 1}; break;
        // The same mirroring as direction 1, applied to the vertical axis because the strip lies
        // on its side.
        case 3: r = {FZone.Left + b1, FZone.Bottom - a2, FZone.Left + b2 + 1, FZone.Bottom - a1 + 1}; break;
        default: r = {FZone.Left + a1, FZone.Top + b1, FZone.Left + a2 + 1, FZone.Top + b2 + 1}; break;
        }
        FCanvas->FillRectColor(r, color);
    }

    // Borrowed from the caller; the painter is meant to live no longer than one drawing call.
    TcxCanvas* FCanvas;
    TRect FZone;
    Integer FDirection;
};

// Created on first use by HotZoneStyleRegistry and released by FinalizeHotZoneStyles.
std::unique_ptr<TcxRegisteredClasses> gRegistry;

}  // namespace

// --- Shared drawing ----------------------------------------------------------------------------

void DrawGripDot(TcxCanvas* canvas, Integer x, Integer y, TColor first, TColor second, bool inverted)
{
    // The two 2x2 squares overlap in the pixel at (x + 1, y + 1), and the whole dot takes 3x3
    // pixels. The second colour is painted last and therefore wins the shared pixel. Inverting
    // swaps the squares but not the painting order.
    const TRect near{x, y, x + 2, y + 2};
    const TRect far{x + 1, y + 1, x + 3, y + 3};
    canvas->FillRectColor(inverted ? far : near, first);
    canvas->FillRectColor(inverted ? near : far, second);
}

// Lays a line of dots along the rectangle, either from its start or from its end, so that a caller
// can anchor the spacing at the side that matters. The offset places the line across the bar. A
// rectangle shorter than twice the margin gets no dots in either mode.
void DrawGripDots(TcxCanvas* canvas, const TRect& rect, bool inverted, bool forward, TColor first, TColor second,
                  Integer direction, Integer margin, Integer offset)
{
    const bool vertical = direction <= 1;
    const Integer start = vertical ? rect.Top : rect.Left;
    const Integer end = vertical ? rect.Bottom : rect.Right;
    const Integer across = (vertical ? rect.Left : rect.Top) + offset;
    // A dot advances by its 2-pixel square plus the margin. With margin 3 and a rectangle from 0
    // to 20, the forward dots start at 3, 8 and 13 and the backward ones at 14, 9 and 4.
    const Integer step = margin + 2;
    auto dot = [&](Integer along) {
        if (vertical)
            DrawGripDot(canvas, across, along, first, second, inverted);
        else
            DrawGripDot(canvas, along, across, first, second, inverted);
    };
    if (forward)
        for (Integer p = start + margin; p <= end - margin; p += step)
            dot(p);
    else
        for (Integer p = end - 2 * margin; p >= start; p -= step)
            dot(p);
}

// Gives the centre line as an offset from the rectangle's start, not as a canvas coordinate. Odd
// lengths are rounded down to even first: 14 gives 8, 19 gives 10 and 7 gives 4.
Integer GripArrowCentre(const TRect& rect, Integer direction)
{
    Integer length = direction <= 1 ? rect.Height() : rect.Width();
    if (length % 2 != 0)
        --length;
    return length / 2 + 1;
}

// Builds a chevron seven lines long from short runs placed symmetrically around the centre line.
// The tip points to higher coordinates for directions 0 and 2 and to lower ones otherwise.
void DrawGripArrow(TcxCanvas* canvas, const TRect& rect, bool highlighted, bool clicked, TColor arrowColor,
                   TColor highlightColor, Integer direction)
{
    // Pressing overrides highlighting: a clicked arrow goes back to its plain colour even with the
    // mouse over it.
    const TColor color = highlighted && !clicked ? highlightColor : arrowColor;
    // Offsets across the bar of the row n lines from the centre: the tip at n = 0.
    static constexpr Integer kForward[4][2] = {{4, 5}, {3, 4}, {2, 3}, {2, 2}};
    static constexpr Integer kBackward[4][2] = {{2, 3}, {3, 4}, {4, 5}, {5, 5}};
    // Directions 0 and 2 share one table because the offsets are counted across the bar, from the
    // left for vertical bars and from the top for horizontal ones.
    const auto& offsets = direction == 0 || direction == 2 ? kForward : kBackward;
    const Integer centre = GripArrowCentre(rect, direction);
    for (Integer n = 0; n <= 3; ++n) {
        // Each n gives two mirrored lines, except n = 0, where both sides are the same line and
        // the loop stops after one.
        for (Integer side : {-n, n}) {
            if (direction <= 1)
                Row(canvas, rect.Top + centre + side, rect.Left + offsets[n][0], rect.Left + offsets[n][1], color);
            else
                Column(canvas, rect.Left + centre + side, rect.Top + offsets[n][0], rect.Top + offsets[n][1], color);
            if (n == 0)
                break;
        }
    }
}

// --- TcxHotZoneStyle ---------------------------------------------------------------------------

template <>
void ClassDescription<TcxHotZoneStyle>::Describe(TClassTables& t)
{
    using S = TcxHotZoneStyle;
    t.Property("SizePercent", &S::GetSizePercent, &S::SetSizePercent).Default(30);
    t.Property("Visible", &S::GetVisible, &S::SetVisible).Default(true);
}
IMPLEMENT_CLASS(TcxHotZoneStyle)

TcxHotZoneStyle::TcxHotZoneStyle(TPersistent* owner)
    : FOwner(dynamic_cast<TWinControl*>(owner)), FOwnerInterface(dynamic_cast<IcxHotZoneStyleOwner*>(owner))
{
}

// The owner is only referenced, so the pointers are cleared and nothing is freed.
TcxHotZoneStyle::~TcxHotZoneStyle()
{
    FOwner = nullptr;
    FOwnerInterface = nullptr;
}

// Copies through the setters, so the owner is notified once for each value that differs and not at
// all for an equal style. The owner link stays as it is. A source that is null or no hot zone
// style goes on to TPersistent::Assign.
void TcxHotZoneStyle::Assign(TPersistent* source)
{
    if (auto* style = dynamic_cast<TcxHotZoneStyle*>(source)) {
        SetSizePercent(style->FSizePercent);
        SetVisible(style->FVisible);
        return;
    }
    TPersistent::Assign(source);
}

// An owner that does not implement IcxHotZoneStyleOwner is not told of changes; the style still
// keeps its new values.
void TcxHotZoneStyle::Changed()
{
    if (FOwnerInterface != nullptr)
        FOwnerInterface->HotZoneStyleChanged();
}

// Without an owner interface the style behaves as direction 0, a vertical bar.
Integer TcxHotZoneStyle::GetDirection() const
{
    return FOwnerInterface != nullptr ? FOwnerInterface->GetHotZoneDirection() : 0;
}

bool TcxHotZoneStyle::IsVertical() const
{
    return GetDirection() <= 1;
}

TColor TcxHotZoneStyle::OwnerColor() const
{
    return FOwner != nullptr ? FOwner->GetColor() : clBtnFace;
}

void TcxHotZoneStyle::SetSizePercent(TcxNaturalNumber value)
{
    // Clamping comes before the comparison, so setting 0 on a style that already holds 1 counts as
    // no change. Only the lower end is limited here.
    value = std::max(value, 1);
    if (value == FSizePercent)
        return;
    FSizePercent = value;
    Changed();
}

void TcxHotZoneStyle::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    Changed();
}

// Takes the field by reference so that one body can do the compare, store and notify steps for any
// colour.
void TcxHotZoneStyle::SetColorValue(TColor& field, TColor value)
{
    if (field == value)
        return;
    field = value;
    Changed();
}

// Centres the zone along the bar and stores it in FHotZoneRect. Overrides call this first and
// split the result into their own grip rectangles. At 30 percent, a vertical bar 400 high that
// starts at 0 gets a length of 12000 / 100 = 120 and a start of 200 - 60 = 140, so the zone runs
// from 140 to 260.
TRect TcxHotZoneStyle::CalculateHotZoneRect(const TRect& bounds)
{
    const bool vertical = IsVertical();
    const Integer extent = vertical ? bounds.Height() : bounds.Width();
    // A 32-bit product, as the stored percentages were always computed.
    const Integer length = Integer(std::int32_t(Int64(FSizePercent) * extent)) / 100;
    const Integer start = extent / 2 - length / 2;
    if (vertical)
        FHotZoneRect = {bounds.Left, start, bounds.Left + kZoneThickness, start + length};
    else
        FHotZoneRect = {start, bounds.Top, start + length, bounds.Top + kZoneThickness};
    return FHotZoneRect;
}

// The base look paints nothing but still computes and returns the zone, so the caller gets a
// rectangle from any style.
TRect TcxHotZoneStyle::DrawHotZone(TcxCanvas*, const TRect& bounds, bool, bool)
{
    return CalculateHotZoneRect(bounds);
}

void TcxHotZoneStyle::DrawBackground(TcxCanvas*, const TRect&, bool, bool)
{
}

// Fixes the painting sequence for the looks, which supply only DrawBackground and DrawGrip. The
// calculation must come first, since both steps read rectangles it stores. Without an owner
// control the zone is returned but nothing is painted.
TRect TcxHotZoneStyle::DrawZoneFrame(TcxCanvas* canvas, const TRect& bounds, bool highlighted, bool clicked)
{
    const TRect zone = CalculateHotZoneRect(bounds);
    if (FOwner == nullptr)
        return zone;
    TCanvas* wrapped = canvas->GetCanvas();
    wrapped->Lock();
    try {
        canvas->GetBrush()->SetColor(OwnerColor());
        DrawBackground(canvas, FHotZoneRect, highlighted, clicked);
        DrawGrip(canvas, highlighted, clicked);
    } catch (...) {
        // The canvas lock must be released on the failing path too, otherwise an exception from a
        // drawing step would leave it held. The exception itself goes on to the caller.
        wrapped->Unlock();
        throw;
    }
    wrapped->Unlock();
    return zone;
}

// --- TcxMediaPlayer9Style ----------------------------------------------------------------------

template <>
void ClassDescription<TcxMediaPlayer9Style>::Describe(TClassTables& t)
{
    using S = TcxMediaPlayer9Style;
    t.Property("ArrowColor", &S::GetArrowColor, &S::SetArrowColor).Default(clWindowText);
    t.Property("ArrowHighlightColor", &S::GetArrowHighlightColor, &S::SetArrowHighlightColor).Default(TColor(0xFF0000));
    t.Property("LightColor", &S::GetLightColor, &S::SetLightColor).Default(clWindow);
    t.Property("BorderColor", &S::GetBorderColor, &S::SetBorderColor).Default(clBtnShadow);
    t.Property("ShadowStartColor", &S::GetShadowStartColor, &S::SetShadowStartColor).Default(TColor(0xF5E6CD));
    t.Property("ShadowHighlightStartColor", &S::GetShadowHighlightStartColor, &S::SetShadowHighlightStartColor)
        .Default(TColor(0xAFF5C3));
}
IMPLEMENT_CLASS(TcxMediaPlayer9Style)

TcxMediaPlayer9Style::TcxMediaPlayer9Style(TPersistent* owner) : TcxHotZoneStyle(owner) {}

// The base copy runs first and accepts any hot zone style, so assigning a different look carries
// over size and visibility and leaves the colours here untouched.
void TcxMediaPlayer9Style::Assign(TPersistent* source)
{
    TcxHotZoneStyle::Assign(source);
    if (auto* style = dynamic_cast<TcxMediaPlayer9Style*>(source)) {
        SetArrowColor(style->FArrowColor);
        SetArrowHighlightColor(style->FArrowHighlightColor);
        SetLightColor(style->FLightColor);
        SetBorderColor(style->FBorderColor);
        SetShadowStartColor(style->FShadowStartColor);
        SetShadowHighlightStartColor(style->FShadowHighlightStartColor);
    }
}

TRect TcxMediaPlayer9Style::CalculateHotZoneRect(const TRect& bounds)
{
    const TRect z = TcxHotZoneStyle::CalculateHotZoneRect(bounds);
    if (IsVertical()) {
        // A negative length counts as 0, which keeps the arrow at the zone's start. For a zone
        // from 140 to 260, h / 2 is 60 and the arrow rectangle runs from 193 to 207, 14 pixels
        // around the middle.
        const Integer h = std::max(z.Height(), 0);
        FArrowRect = {z.Left, z.Top + h / 2 - 7, z.Left + 7, z.Top + h / 2 + 7};
    } else {
        const Integer w = std::max(z.Width(), 0);
        FArrowRect = {z.Left + w / 2 - 7, z.Top, z.Left + w / 2 + 7, z.Top + 7};
    }
    return z;
}

TRect TcxMediaPlayer9Style::DrawHotZone(TcxCanvas* canvas, const TRect& bounds, bool highlighted, bool clicked)
{
    return DrawZoneFrame(canvas, bounds, highlighted, clicked);
}

// Only the axis matters here: the body looks the same on either side of the bar, and the arrow
// alone shows the direction.
void TcxMediaPlayer9Style::DrawBackground(TcxCanvas* canvas, const TRect& z, bool highlighted, bool clicked)
{
    const bool vertical = IsVertical();
    TRect r = z;
    // The body is one pixel shorter at each end, which leaves room for the narrower cap lines
    // drawn below.
    if (vertical) {
        ++r.Top;
        --r.Bottom;
    } else {
        ++r.Left;
        --r.Right;
    }
    canvas->FillRectColor(r, FLightColor);
    DrawBevelFrame(canvas, r, FBorderColor, FBorderColor);
    // Rounded ends.
    if (vertical) {
        // The caps must follow the fill and the frame because they paint over them. The light line
        // opens the frame at the end, and the border line, one pixel shorter on each side, closes
        // it further out.
        Row(canvas, z.Top + 1, z.Left + 2, z.Right - 2, FLightColor);
        Row(canvas, z.Bottom - 1, z.Left + 2, z.Right - 2, FLightColor);
        Row(canvas, z.Top, z.Left + 1, z.Right - 1, FBorderColor);
        Row(canvas, z.Bottom, z.Left + 1, z.Right - 1, FBorderColor);
    } else {
        Column(canvas, z.Left + 1, z.Top + 2, z.Bottom - 2, FLightColor);
        Column(canvas, z.Right - 1, z.Top + 2, z.Bottom - 2, FLightColor);
        Column(canvas, z.Left, z.Top + 1, z.Bottom - 1, FBorderColor);
        Column(canvas, z.Right, z.Top + 1, z.Bottom - 1, FBorderColor);
    }
    // Three shade lines, darker inwards when resting, lighter inwards when pressed.
    const TColor start = highlighted ? FShadowHighlightStartColor : FShadowStartColor;
    // At rest the three lines lie at offsets 4, 5 and 6 across the zone, and when pressed at 1, 2
    // and 3, so the shading moves to the opposite side.
    const Integer a = clicked ? 1 : 4;
    const Integer s = clicked ? 0 : 2;
    const Integer deltas[3] = {clicked ? -60 : 0, -30, clicked ? 0 : -60};
    for (Integer k = 0; k < 3; ++k) {
        const TColor color = LightenColor(start, deltas[k], deltas[k], deltas[k]);
        // The first line starts one pixel earlier and the last ends one pixel earlier, which
        // follows the rounded ends. At rest on a vertical zone they run from Top + 2 to Bottom -
        // 1, Top + 3 to Bottom - 1 and Top + 3 to Bottom - 2.
        const Integer from = k == 0 ? s : s + 1;
        const Integer to = k == 2 ? s - 4 : s - 3;
        if (vertical)
            Column(canvas, z.Left + a + k, z.Top + from, z.Bottom + to, color);
        else
            Row(canvas, z.Top + a + k, z.Left + from, z.Right + to, color);
    }
    canvas->GetPen()->SetColor(OwnerColor());
    canvas->GetBrush()->SetColor(OwnerColor());
}

void TcxMediaPlayer9Style::DrawGrip(TcxCanvas* canvas, bool highlighted, bool clicked)
{
    DrawGripArrow(canvas, FArrowRect, highlighted, clicked, FArrowColor, FArrowHighlightColor, GetDirection());
}

// --- TcxMediaPlayer8Style ----------------------------------------------------------------------

template <>
void ClassDescription<TcxMediaPlayer8Style>::Describe(TClassTables& t)
{
    using S = TcxMediaPlayer8Style;
    t.Property("ArrowColor", &S::GetArrowColor, &S::SetArrowColor).Default(clWindowText);
    t.Property("ArrowHighlightColor", &S::GetArrowHighlightColor, &S::SetArrowHighlightColor).Default(clWindow);
    t.Property("LightColor", &S::GetLightColor, &S::SetLightColor).Default(clWindow);
    t.Property("ShadowColor", &S::GetShadowColor, &S::SetShadowColor).Default(clBtnShadow);
}
IMPLEMENT_CLASS(TcxMediaPlayer8Style)

TcxMediaPlayer8Style::TcxMediaPlayer8Style(TPersistent* owner) : TcxHotZoneStyle(owner) {}

void TcxMediaPlayer8Style::Assign(TPersistent* source)
{
    TcxHotZoneStyle::Assign(source);
    if (auto* style = dynamic_cast<TcxMediaPlayer8Style*>(source)) {
        SetShadowColor(style->FShadowColor);
        SetLightColor(style->FLightColor);
        SetArrowColor(style->FArrowColor);
        SetArrowHighlightColor(style->FArrowHighlightColor);
    }
}

TRect TcxMediaPlayer8Style::CalculateHotZoneRect(const TRect& bounds)
{
    const TRect z = TcxHotZoneStyle::CalculateHotZoneRect(bounds);
    if (IsVertical()) {
        // The 27 pixels are a 4-pixel margin at each end plus the 19-pixel arrow button; the rest
        // is halved between the dot areas. A zone from 140 to 260 gives h = 46: dots from 144 to
        // 190, button from 190 to 209, dots from 210 to 256. The spare pixel comes from the
        // halving. Below a length of 39, h is under 6 and no dots appear.
        const Integer h = (z.Height() - 27) / 2;
        FNearDotsRect = {z.Left, z.Top + 4, z.Right, z.Top + 4 + h};
        FFarDotsRect = {z.Left, z.Bottom - 4 - h, z.Right, z.Bottom - 4};
        FArrowRect = {z.Left, z.Top + 4 + h, z.Left + 7, z.Top + 23 + h};
    } else {
        const Integer h = (z.Width() - 27) / 2;
        FNearDotsRect = {z.Left + 4, z.Top, z.Left + 4 + h, z.Bottom};
        FFarDotsRect = {z.Right - 4 - h, z.Top, z.Right - 4, z.Bottom};
        FArrowRect = {z.Left + 4 + h, z.Top, z.Left + 23 + h, z.Top + 7};
    }
    return z;
}

TRect TcxMediaPlayer8Style::DrawHotZone(TcxCanvas* canvas, const TRect& bounds, bool highlighted, bool clicked)
{
    return DrawZoneFrame(canvas, bounds, highlighted, clicked);
}

void TcxMediaPlayer8Style::DrawBackground(TcxCanvas* canvas, const TRect& z, bool, bool clicked)
{
    canvas->GetPen()->SetColor(OwnerColor());
    // The whole zone is cleared to the owner's colour first, so the corners outside the rounded
    // outline blend into the bar.
    canvas->FillRectColor(z, OwnerColor());
    // Every direction is direction 0's figure, rounded at the end the arrows point away from.
    StripPainter strip(canvas, z, GetDirection());
    const Integer A = strip.Across();
    const Integer B = strip.Along();
    const TColor shadow = FShadowColor;
    // The outline: side 0 is pulled in by 4 at both ends and joined to the end lines by 2-pixel
    // corner steps, while side A stays straight over nearly the full length.
    strip.RunAlong(0, 4, B - 4, shadow);
    strip.RunAlong(A, 1, B, shadow);
    strip.RunAlong(1, 2, 3, shadow);
    strip.RunAlong(1, B - 3, B - 2, shadow);
    strip.RunAcross(1, 2, 3, shadow);
    strip.RunAcross(B - 1, 2, 3, shadow);
    strip.RunAcross(B, 4, A - 1, shadow);
    strip.RunAcross(0, 4, A, shadow);
    const TColor light = FLightColor;
    if (!clicked) {
        // At rest the light edge lies just inside the rounded side and the near end. When pressed
        // it moves inside the straight side and the far end, which makes the strip look pushed in.
        strip.RunAlong(1, 4, B - 4, light);
        strip.RunAlong(2, 2, 3, light);
        strip.RunAcross(2, 2, 3, light);
        strip.RunAcross(1, 4, A - 1, light);
        strip.RunAlong(2, B - 3, B - 2, light);
        strip.RunAcross(B - 2, 2, 3, light);
        strip.RunAcross(B - 1, 4, 4, light);
    } else {
        strip.RunAlong(A - 1, 2, B - 1, light);
        strip.RunAcross(B - 2, 2, 3, light);
        strip.RunAcross(B - 1, 4, 6, light);
    }
}

void TcxMediaPlayer8Style::DrawGrip(TcxCanvas* canvas, bool highlighted, bool clicked)
{
    const Integer direction = GetDirection();
    // Near dots are laid backwards and far dots forwards, so both start at the arrow button with
    // the same 3-pixel gap. With the zone from 140 to 260 the near dots go from 184 down to 144
    // and the far dots from 213 up to 253, nine each.
    DrawGripDots(canvas, FNearDotsRect, clicked, false, FLightColor, FShadowColor, direction, 3, 3);
    DrawGripDots(canvas, FFarDotsRect, clicked, true, FLightColor, FShadowColor, direction, 3, 3);
    // The arrow's button.
    canvas->FillRectColor(FArrowRect, OwnerColor());
    // Swapping the two bevel colours turns the button from its resting to its pressed look. The
    // arrow has to be drawn after the fill and the bevel, or they would cover it.
    if (clicked)
        DrawBevelFrame(canvas, FArrowRect, FLightColor, FShadowColor);
    else
        DrawBevelFrame(canvas, FArrowRect, FShadowColor, FLightColor);
    DrawGripArrow(canvas, FArrowRect, highlighted, clicked, FArrowColor, FArrowHighlightColor, direction);
}

// --- TcxXPTaskBarStyle -------------------------------------------------------------------------

template <>
void ClassDescription<TcxXPTaskBarStyle>::Describe(TClassTables& t)
{
    using S = TcxXPTaskBarStyle;
    t.Property("LightColor", &S::GetLightColor, &S::SetLightColor).Default(clWindow);
    t.Property("ShadowColor", &S::GetShadowColor, &S::SetShadowColor).Default(clBtnShadow);
}
IMPLEMENT_CLASS(TcxXPTaskBarStyle)

TcxXPTaskBarStyle::TcxXPTaskBarStyle(TPersistent* owner) : TcxHotZoneStyle(owner) {}

void TcxXPTaskBarStyle::Assign(TPersistent* source)
{
    TcxHotZoneStyle::Assign(source);
    if (auto* style = dynamic_cast<TcxXPTaskBarStyle*>(source)) {
        SetLightColor(style->FLightColor);
        SetShadowColor(style->FShadowColor);
    }
}

TRect TcxXPTaskBarStyle::CalculateHotZoneRect(const TRect& bounds)
{
    const TRect z = TcxHotZoneStyle::CalculateHotZoneRect(bounds);
    if (IsVertical()) {
        // Two lines of dots side by side: for a zone from 0 to 7 across they start at columns 1
        // and 4. The second begins 3 pixels later along the bar, half of the 6-pixel dot step, so
        // the dots are staggered.
        FNearDotsRect = {z.Left + 1, z.Top, z.Right / 2, z.Bottom};
        FFarDotsRect = {z.Right / 2 + 1, z.Top + 3, z.Right, z.Bottom};
    } else {
        FNearDotsRect = {z.Left, z.Top + 1, z.Right, z.Bottom / 2};
        FFarDotsRect = {z.Left + 3, z.Bottom / 2 + 1, z.Right, z.Bottom};
    }
    return z;
}

TRect TcxXPTaskBarStyle::DrawHotZone(TcxCanvas* canvas, const TRect& bounds, bool highlighted, bool clicked)
{
    return DrawZoneFrame(canvas, bounds, highlighted, clicked);
}

void TcxXPTaskBarStyle::DrawBackground(TcxCanvas* canvas, const TRect& z, bool, bool)
{
    // With themes active and an owner that shows its parent's background, the parent is painted
    // through, since a flat fill would stand out as a block. Otherwise the owner's colour is used.
    if (AreVisualStylesAvailable() && Owner() != nullptr && Owner()->GetParentBackground())
        DrawThemeParentBackgroundCx(Owner(), canvas, z);
    else
        canvas->FillRectColor(z, OwnerColor());
}

void TcxXPTaskBarStyle::DrawGrip(TcxCanvas* canvas, bool, bool clicked)
{
    const Integer direction = GetDirection();
    // Inverted at rest, unlike the dots of TcxMediaPlayer8Style: the shadow colour sits at the
    // upper left and the light one at the lower right, and a click swaps them. This look has no
    // highlighted state.
    DrawGripDots(canvas, FNearDotsRect, !clicked, true, FLightColor, FShadowColor, direction, 4, 0);
    DrawGripDots(canvas, FFarDotsRect, !clicked, true, FLightColor, FShadowColor, direction, 4, 0);
}

// --- TcxSimpleStyle ----------------------------------------------------------------------------

template <>
void ClassDescription<TcxSimpleStyle>::Describe(TClassTables& t)
{
    using S = TcxSimpleStyle;
    t.Property("ArrowColor", &S::GetArrowColor, &S::SetArrowColor).Default(clWindowText);
    t.Property("ArrowHighlightColor", &S::GetArrowHighlightColor, &S::SetArrowHighlightColor).Default(clWindow);
    t.Property("LightColor", &S::GetLightColor, &S::SetLightColor).Default(clWindow);
    t.Property("ShadowColor", &S::GetShadowColor, &S::SetShadowColor).Default(clBtnShadow);
    t.Property("DotsColor", &S::GetDotsColor, &S::SetDotsColor).Default(clHighlight);
    t.Property("DotsShadowColor", &S::GetDotsShadowColor, &S::SetDotsShadowColor).Default(clWindow);
}
IMPLEMENT_CLASS(TcxSimpleStyle)

TcxSimpleStyle::TcxSimpleStyle(TPersistent* owner) : TcxHotZoneStyle(owner) {}

void TcxSimpleStyle::Assign(TPersistent* source)
{
    TcxHotZoneStyle::Assign(source);
    if (auto* style = dynamic_cast<TcxSimpleStyle*>(source)) {
        SetArrowColor(style->FArrowColor);
        SetArrowHighlightColor(style->FArrowHighlightColor);
        SetLightColor(style->FLightColor);
        SetShadowColor(style->FShadowColor);
        SetDotsColor(style->FDotsColor);
        SetDotsShadowColor(style->FDotsShadowColor);
    }
}

TRect TcxSimpleStyle::CalculateHotZoneRect(const TRect& bounds)
{
    const TRect z = TcxHotZoneStyle::CalculateHotZoneRect(bounds);
    if (IsVertical()) {
        // Each arrow gets 7 pixels, 5 in from its end of the zone: a zone from 140 to 260 has them
        // at 145 to 152 and 248 to 255.
        FNearArrowRect = {z.Left, z.Top + 5, z.Right, z.Top + 12};
        FFarArrowRect = {z.Left, z.Bottom - 12, z.Right, z.Bottom - 5};
    } else {
        FNearArrowRect = {z.Left + 5, z.Top, z.Left + 12, z.Bottom};
        FFarArrowRect = {z.Right - 12, z.Top, z.Right - 5, z.Bottom};
    }
    return z;
}

TRect TcxSimpleStyle::DrawHotZone(TcxCanvas* canvas, const TRect& bounds, bool highlighted, bool clicked)
{
    return DrawZoneFrame(canvas, bounds, highlighted, clicked);
}

void TcxSimpleStyle::DrawBackground(TcxCanvas* canvas, const TRect& z, bool, bool clicked)
{
    // DrawBevelFrame returns the area inside the frame it drew, and the second bevel nests in that
    // area. Its two colours trade places when clicked.
    const TRect inner = DrawBevelFrame(canvas, HotZoneRect(), FShadowColor, FShadowColor);
    const TColor color = OwnerColor();
    canvas->FillRectColor(inner, color);
    if (clicked)
        DrawBevelFrame(canvas, inner, color, FLightColor);
    else
        DrawBevelFrame(canvas, inner, FLightColor, color);
    // A dotted line along the middle, from 15 pixels in.
    const bool vertical = IsVertical();
    const Integer middle = vertical ? z.Left + (z.Right - z.Left) / 2 : z.Top + (z.Bottom - z.Top) / 2;
    const Integer length = vertical ? z.Height() : z.Width();
    // The 32 pixels keep the line clear of the arrows, and each pair takes 3. A length of 120
    // gives pairs = 29, so thirty pairs are drawn, the last at offsets 102 and 103. Lengths of 30
    // and 31 truncate to 0 and still get one pair; 29 or less gives a negative count and none.
    const Integer pairs = (length - 32) / 3;
    const TColor first = clicked ? FDotsColor : FDotsShadowColor;
    const TColor second = clicked ? FDotsShadowColor : FDotsColor;
    for (Integer k = 0; pairs >= 0 && k <= pairs; ++k) {
        if (vertical) {
            canvas->SetPixel(middle, z.Top + 15 + 3 * k, first);
            canvas->SetPixel(middle + 1, z.Top + 16 + 3 * k, second);
        } else {
            canvas->SetPixel(z.Left + 15 + 3 * k, middle, first);
            canvas->SetPixel(z.Left + 16 + 3 * k, middle + 1, second);
        }
    }
    canvas->GetPen()->SetColor(clHighlight);
    canvas->GetBrush()->SetColor(clHighlight);
}

void TcxSimpleStyle::DrawGrip(TcxCanvas* canvas, bool highlighted, bool clicked)
{
    const Integer direction = GetDirection();
    // Both arrows point the same way, as they share the bar's direction.
    DrawGripArrow(canvas, FNearArrowRect, highlighted, clicked, FArrowColor, FArrowHighlightColor, direction);
    DrawGripArrow(canvas, FFarArrowRect, highlighted, clicked, FArrowColor, FArrowHighlightColor, direction);
}

// --- Registry ----------------------------------------------------------------------------------

TcxRegisteredClasses* HotZoneStyleRegistry()
{
    // The returned pointer stays owned by gRegistry and is valid until FinalizeHotZoneStyles. A
    // call after that creates a new registry without the four looks, until InitializeHotZoneStyles
    // runs again.
    if (!gRegistry)
        gRegistry = std::make_unique<TcxRegisteredClasses>(false);
    return gRegistry.get();
}

void InitializeHotZoneStyles()
{
    TcxRegisteredClasses* registry = HotZoneStyleRegistry();
    // Each class registered here has a matching Unregister in FinalizeHotZoneStyles; a new look
    // needs both.
    registry->Register(TcxMediaPlayer8Style::ClassInfo(), "MediaPlayer8");
    registry->Register(TcxMediaPlayer9Style::ClassInfo(), "MediaPlayer9");
    registry->Register(TcxXPTaskBarStyle::ClassInfo(), "XPTaskBar");
    registry->Register(TcxSimpleStyle::ClassInfo(), "Simple");
}

void FinalizeHotZoneStyles()
{
    // Tests the pointer directly, because HotZoneStyleRegistry would create a registry just to
    // destroy it. A second call therefore does nothing.
    if (!gRegistry)
        return;
    gRegistry->Unregister(TcxMediaPlayer8Style::ClassInfo());
    gRegistry->Unregister(TcxMediaPlayer9Style::ClassInfo());
    gRegistry->Unregister(TcxXPTaskBarStyle::ClassInfo());
    gRegistry->Unregister(TcxSimpleStyle::ClassInfo());
    gRegistry.reset();
}
