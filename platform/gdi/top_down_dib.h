#pragma once

#include "platform/gdi/dib_format.h"
#include "platform/rtl/windows_types.h"

// The layout most drawing code works on directly: 32 bits a pixel (0xAARRGGBB), rows top-down,
// no compression and no colour table.

// The header of such a DIB of the given size, for CreateDIBSection, GetDIBits and SetDIBits.
BITMAPINFO TopDownDib32Info(int width, int height);

// A DIB section of that layout; bits, when given, receives its pixels (width x height, the first
// row first). nullptr when it cannot be made.
HBITMAP CreateTopDownDib32(int width, int height, void** bits = nullptr);
