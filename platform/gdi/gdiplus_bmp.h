#pragma once

#include "platform/gdi/gdiplus.h"

#include <cstdint>
#include <span>
#include <vector>

// BMP files as GDI+ reads them from a stream: file header, info header (40 bytes or a longer
// version), colour table or masks, then rows at the offset the file header names. Depths 1, 4, 8,
// 16, 24 and 32 without compression (or with bit-field masks). The result is opaque: the fourth
// byte of 32-bit rows is padding in these files. Bad bytes raise EReadError; sizes past the
// drawing layer's DIB limits raise EReadError before anything is allocated.
GdiplusPixels ReadBmpPixels(std::span<const std::uint8_t> bytes);

// A 32-bit bottom-up BMP file of the pixels (premultiplied in, straight alpha out).
std::vector<std::uint8_t> WriteBmpPixels(const GdiplusPixels& image);
