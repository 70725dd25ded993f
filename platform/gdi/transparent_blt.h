#pragma once

#include "platform/rtl/windows_types.h"

// Copies the source rectangle to the destination rectangle (scaled by nearest pixel when the
// sizes differ), leaving the destination untouched wherever the source pixel, as it would be
// drawn, has the colour transparent. Negative extents fail.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                    int sourceWidth, int sourceHeight, UINT transparent);
