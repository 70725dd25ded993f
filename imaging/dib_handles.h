#pragma once

#include "imaging/dib_image.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/dib_format.h"

// Reading a bitmap handle's pixels at a chosen depth, the way the colour reduction and the GIF
// encoder fetch them: a header describing the wanted layout, the sizes it implies, then the rows
// through the bitmap's palette.

// 1, 4, 8 or 24 for the formats the pictures are fetched at, else 0.
int BitsOfReducibleFormat(TPixelFormat format);

// Fills header for reading the bitmap at the format: the bitmap's own header when it is a DIB
// section, else a zeroed 40-byte header with its width and height; bit count 1, 4, 8 or 24 by
// format (else the bitmap's planes x bits); planes 1; a zero image size becomes the padded row
// bytes x |height|. An unreadable handle raises EInvalidGraphic "Bitmap image is not valid".
void BitmapInfoForFormat(HBITMAP bitmap, BITMAPINFOHEADER& header, TPixelFormat format);

struct DibSizes
{
    std::size_t InfoSize = 0;   // header plus colour table (or bit-field masks)
    std::size_t ImageSize = 0;  // pixel bytes
};
// The buffer sizes for reading the bitmap at the format: 40 + 4 x 2^bits for up to 8 bits, 40
// above, 52 with bit-field masks.
DibSizes DIBSizesOf(HBITMAP bitmap, TPixelFormat format);

// The bitmap's pixels at the format (1, 4, 8 or 24 bits) as a DIB, read through the palette
// (none: the bitmap's own colour table or the default one) in a memory device context. Raises
// EInvalidGraphic "Bitmap image is not valid" when the handle cannot be read.
DibImage ReadDIBits(HBITMAP bitmap, HPALETTE palette, TPixelFormat format);
