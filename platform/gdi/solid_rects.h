#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

// Fills each of count rectangles with its own colour, as FillRect with a solid brush of that
// colour does, finding the DC and its pixels once: a gradient is painted a band at a time.
// Answers FALSE, painting nothing, for a DC that records its calls (or a bad DC).
BOOL FillSolidRects(HDC dc, const TRect* rects, const COLORREF* colors, int count);
