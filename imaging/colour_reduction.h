#pragma once

#include "imaging/dib_image.h"

#include <cstdint>

// Reduction of true-colour pictures to palettes of 1, 4 or 8 bits per pixel. The methods keep their
// stored numbers.
enum class ReductionMethod : unsigned char
{
    Popularity = 0,  // the default
    MedianCut = 1,
    Cube784 = 2,     // 7 red x 8 green x 4 blue levels
    Cube6 = 3,       // 6 x 6 x 6 levels
    Triad = 4,       // one channel per pixel in a diagonal pattern
    GreyScale = 5,
};

// The colour count of a pixel depth: 1-bit 2, 4-bit 16, 8-bit 256, others 0.
int ColourCountOfDepth(int bitsPerPixel);

// Reduces a 24-bit DIB to the wanted depth. 8 bits chooses the palette by the method; 1 and 4 bits map
// each pixel to the nearest colour of the fixed black-and-white or 16-colour palette, as the display
// driver's conversion does, without a method. 24 bits returns a copy. A DIB already of the wanted
// depth is returned as it is unless the method is grey scale. Other depths raise EAbort after
// "Function not yet implemented" would be shown by the caller.
DibImage ReduceDib(const DibImage& source, int bitsPerPixel, ReductionMethod method);

// The depth for a colour count (up to 2 → 1, 16 → 4, 256 → 8, else 24) with the popularity method.
DibImage ReduceDibByColours(const DibImage& source, int colours);

// The index of the nearest of the levels (smallest absolute difference, ties to the lower index).
int NearestLevel(std::uint8_t value, const std::uint8_t* levels, int count);
