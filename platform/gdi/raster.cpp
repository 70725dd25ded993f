/*
 * Paints regions and rectangles into a PixelView with a solid colour or a brush, mixed by a ROP2
 * mode. Region painters cut their rectangles to the clip in ForEachPaintRect, against a single box
 * when SimpleClipBox finds one and through ForEachClipRect otherwise. The pieces end in MixSpan or
 * PaintRectWithBrush, which check no bounds, so the cutting has to come first. Colours arrive as
 * COLORREF and become opaque pixels before they are mixed.
 */
#include "platform/gdi/raster.h"

#include <algorithm>

namespace
{

// Fills pixels [x0, x1) of row y with one pixel value mixed by rop2.
void MixSpan(const PixelView& view, int y, int x0, int x1, std::uint32_t pixel, int rop2)
{
    std::uint32_t* row = view.Row(y);
    if (rop2 == R2_COPYPEN) {
        // A plain fill equals the mix only because the pixel is already opaque. x0 must not exceed
        // x1, or the count wraps to a huge value.
        FillPixels(row + x0, static_cast<std::size_t>(x1 - x0), pixel);
        return;
    }
    if (rop2 == R2_NOP)
        return;
    // With the pen fixed, every mix keeps, inverts, clears or sets each destination bit: the
    // results for an all-zero and an all-one destination say which, so one AND and one XOR per
    // pixel give what MixRop2 gives.
    const std::uint32_t onZero = MixRop2(rop2, pixel, 0u);
    const std::uint32_t onOne = MixRop2(rop2, pixel, 0xFFFFFFFFu);
    // Bits set here follow the destination, the rest are fixed by onZero. For R2_XORPEN with pixel
    // 0xFF0000FF, onZero is 0x000000FF and onOne 0xFFFFFF00, so follows is all ones and each pixel
    // becomes its old value XOR 0x000000FF, alpha kept.
    const std::uint32_t follows = onZero ^ onOne;
    for (int x = x0; x < x1; ++x)
        row[x] = onZero ^ (row[x] & follows);
}

// Calls fn(rect) for each device rectangle of the region that the clip allows.
template <typename F>
void ForEachPaintRect(DeviceContext& dc, const Region& region, F fn)
{
    TRect box;
    if (SimpleClipBox(dc, box)) {
        // One drawable rectangle: cut each rectangle against it here instead of walking the clip.
        TRect piece;
        // A region's rectangles do not overlap, so no pixel is mixed twice; under XOR a second
        // pass would undo the first.
        for (const TRect& r : region.Rects())
            if (IntersectRect(piece, r, box))
                fn(piece);
        return;
    }
    for (const TRect& r : region.Rects())
        ForEachClipRect(dc, r, fn);
}

// The rectangle must already lie inside the view, with Left not past Right: rows are addressed
// straight from its edges.
void PaintRectWithBrush(DeviceContext& dc, const PixelView& view, const TRect& rect, const BrushObject& brush,
                        int rop2)
{
    const DcState& state = dc.State;
    const TPoint origin = state.BrushOrigin;
    switch (brush.Log.lbStyle) {
    case BS_SOLID: {
        const std::uint32_t pixel = PixelFromColorRef(brush.Log.lbColor);
        if (rop2 == R2_COPYPEN) {
            // The common case (every FillRect, most shapes) goes straight to the row fills.
            const std::size_t width = static_cast<std::size_t>(rect.Right - rect.Left);
            std::uint32_t* row = view.Row(rect.Top) + rect.Left;
            for (int y = rect.Top; y < rect.Bottom; ++y, row += view.Stride)
                FillPixels(row, width, pixel);
            return;
        }
        for (int y = rect.Top; y < rect.Bottom; ++y)
            MixSpan(view, y, rect.Left, rect.Right, pixel, rop2);
        return;
    }
    case BS_HATCHED: {
        const std::uint32_t line = PixelFromColorRef(brush.Log.lbColor);
        const std::uint32_t gap = PixelFromColorRef(state.BkColor);
        const bool paintGaps = state.BkMode == OPAQUE;
        const int hatch = static_cast<int>(brush.Log.lbHatch);
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            std::uint32_t* row = view.Row(y);
            for (int x = rect.Left; x < rect.Right; ++x) {
                // Counting from the brush origin, not the rectangle, keeps the hatch continuous
                // across the pieces a clip makes.
                if (HatchBit(hatch, x - origin.X, y - origin.Y))
                    row[x] = MixRop2(rop2, line, row[x]);
                else if (paintGaps)
                    row[x] = MixRop2(rop2, gap, row[x]);
            }
        }
        return;
    }
    case BS_PATTERN:
    case BS_PATTERN8X8:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT: {
        const int w = brush.PatternWidth, h = brush.PatternHeight;
        // An empty pattern would make the remainders below divide by zero.
        if (w <= 0 || h <= 0)
            return;
        const std::uint32_t zero = PixelFromColorRef(state.TextColor);
        const std::uint32_t one = PixelFromColorRef(state.BkColor);
        for (int y = rect.Top; y < rect.Bottom; ++y) {
            std::uint32_t* row = view.Row(y);
            // The remainder of a negative number is negative in C++, so h is added and the
            // remainder taken again: with h = 8, row -3 from the origin gives -3, then 5.
            const int py = ((y - origin.Y) % h + h) % h;
            const std::uint32_t* pattern = brush.Pattern.data() + static_cast<std::size_t>(py) * w;
            for (int x = rect.Left; x < rect.Right; ++x) {
                const std::uint32_t value = pattern[((x - origin.X) % w + w) % w];
                const std::uint32_t pixel =
                    brush.PatternIsMonochrome ? (value ? one : zero) : PixelFromColorRef(value);
                row[x] = MixRop2(rop2, pixel, row[x]);
            }
        }
        return;
    }
    }
    // BS_NULL paints nothing.
}

}  // namespace

// When this answers false, box may already hold the target's bounds, so callers must not use it.
bool SimpleClipBox(DeviceContext& dc, TRect& box)
{
    DrawingTarget* target = dc.Target();
    if (!target || target->VisibleRegion())
        return false;
    box = TRect{0, 0, target->Width(), target->Height()};
    if (dc.State.Clip) {
        const std::vector<TRect>& clip = dc.State.Clip->Rects();
        if (clip.size() > 1)
            return false;
        TRect inside;
        // An empty clip list allows nothing, unlike a null Clip, which sets no limit. A 100 x 50
        // target with the clip {80, -10, 120, 20} leaves {80, 0, 100, 20}.
        if (clip.empty() || !IntersectRect(inside, box, clip.front()))
            inside = TRect{};
        box = inside;
    }
    if (box.Left >= box.Right || box.Top >= box.Bottom)
        box = TRect{};
    return true;
}

void PaintRegionSolid(DeviceContext& dc, const PixelView& view, const Region& region, COLORREF color, int rop2)
{
    const std::uint32_t pixel = PixelFromColorRef(color);
    ForEachPaintRect(dc, region, [&](const TRect& r) {
        for (int y = r.Top; y < r.Bottom; ++y)
            MixSpan(view, y, r.Left, r.Right, pixel, rop2);
    });
}

void PaintRegionBrush(DeviceContext& dc, const PixelView& view, const Region& region, const BrushObject& brush,
                      int rop2)
{
    if (brush.Log.lbStyle == BS_NULL)
        return;
    ForEachPaintRect(dc, region, [&](const TRect& r) { PaintRectWithBrush(dc, view, r, brush, rop2); });
}

// Does no clipping of its own, which saves the walk for callers that have already cut the
// rectangle.
void PaintClippedRectBrush(DeviceContext& dc, const PixelView& view, const TRect& rect, const BrushObject& brush,
                           int rop2)
{
    PaintRectWithBrush(dc, view, rect, brush, rop2);
}

void PaintRectBrush(DeviceContext& dc, const PixelView& view, const TRect& deviceRect, const BrushObject& brush,
                    int rop2)
{
    if (brush.Log.lbStyle == BS_NULL)
        return;
    ForEachClipRect(dc, deviceRect, [&](const TRect& r) { PaintRectWithBrush(dc, view, r, brush, rop2); });
}
