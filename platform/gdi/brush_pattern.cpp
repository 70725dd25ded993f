/*
 * Turns the brush selected in a DC into destination pixels for drawing. ReadBrushPattern resolves
 * the brush into either one solid pixel or a grid of cells, using the DC's colours at that moment;
 * ReduceToMonochrome may then turn these into black and white, and FillRow tiles them along a row
 * from the brush origin.
 */
#include "platform/gdi/brush_pattern.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"

#include <algorithm>

void BrushPattern::FillRow(int x, int y, int count, std::uint32_t* out) const
{
    if (IsSolid) {
        std::fill(out, out + count, Solid);
        return;
    }
    // The second modulo keeps the index in range left of or above the origin: with Height 8, a
    // distance of -3 gives -3, then 5.
    const int row = ((y - OriginY) % Height + Height) % Height;
    const std::uint32_t* cells = Cells.data() + std::size_t(row) * Width;
    int column = ((x - OriginX) % Width + Width) % Width;
    for (int i = 0; i < count; ++i) {
        out[i] = cells[column];
        if (++column == Width)
            column = 0;
    }
}

// Converts both the solid pixel and the cells, so it need not ask which of them is in use.
void BrushPattern::ReduceToMonochrome()
{
    Solid = IsLightPixel(Solid) ? kMonoWhite : kMonoBlack;
    for (std::uint32_t& cell : Cells)
        cell = IsLightPixel(cell) ? kMonoWhite : kMonoBlack;
}

// Returns false when there is nothing to paint with: no brush, a null brush, or a pattern whose
// pixel count does not match its size.
bool ReadBrushPattern(DeviceContext& dc, BrushPattern& pattern)
{
    const BrushObject* brush = FindBrush(dc.State.Brush);
    if (!brush || brush->Log.lbStyle == BS_NULL)
        return false;
    pattern.OriginX = dc.State.BrushOrigin.X;
    pattern.OriginY = dc.State.BrushOrigin.Y;
    const std::uint32_t text = PixelFromColorRef(dc.State.TextColor);
    const std::uint32_t background = PixelFromColorRef(dc.State.BkColor);
    switch (brush->Log.lbStyle) {
    case BS_HATCHED: {
        pattern.IsSolid = false;
        pattern.Width = pattern.Height = 8;
        pattern.Cells.resize(64);
        const std::uint32_t line = PixelFromColorRef(brush->Log.lbColor);
        const int hatch = static_cast<int>(brush->Log.lbHatch);
        // Gaps between hatch lines take the DC's background colour; the background mode is not
        // consulted here.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                pattern.Cells[std::size_t(y * 8 + x)] = HatchBit(hatch, x, y) ? line : background;
        return true;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
    case BS_PATTERN8X8:
        // This check keeps Width and Height above zero, which FillRow needs as divisors, and keeps
        // its cell index within Cells.
        if (brush->PatternWidth > 0 && brush->PatternHeight > 0 &&
            brush->Pattern.size() == std::size_t(brush->PatternWidth) * brush->PatternHeight) {
            pattern.IsSolid = false;
            pattern.Width = brush->PatternWidth;
            pattern.Height = brush->PatternHeight;
            pattern.Cells.resize(brush->Pattern.size());
            for (std::size_t i = 0; i < brush->Pattern.size(); ++i)
                pattern.Cells[i] = brush->PatternIsMonochrome ? (brush->Pattern[i] ? background : text)
                                                              : PixelFromColorRef(brush->Pattern[i]);
            return true;
        }
        return false;
    default:
        pattern.IsSolid = true;
        pattern.Solid = PixelFromColorRef(brush->Log.lbColor);
        return true;
    }
}
