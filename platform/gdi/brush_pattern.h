#pragma once

#include <cstdint>
#include <vector>

class DeviceContext;

// The DC's brush as raster operations see it: one pixel per device position, repeating from the
// brush origin. Solid brushes are one colour; hatches put the brush colour on the hatch lines and
// the background colour between them; a monochrome pattern takes the text colour for its 0 bits
// and the background colour for its 1 bits; a colour pattern takes its own pixels.
class BrushPattern
{
public:
    // count pixels of device row y starting at device column x.
    void FillRow(int x, int y, int count, std::uint32_t* out) const;
    // For a monochrome destination: every cell becomes black or white by its lightness.
    void ReduceToMonochrome();

    bool IsSolid = true;
    std::uint32_t Solid = 0;
    int Width = 0;
    int Height = 0;
    int OriginX = 0;
    int OriginY = 0;
    std::vector<std::uint32_t> Cells; // Width * Height pixels, row by row
};

// The pattern of the DC's selected brush; false for a null brush or none.
bool ReadBrushPattern(DeviceContext& dc, BrushPattern& pattern);
