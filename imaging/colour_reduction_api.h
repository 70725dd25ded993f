#pragma once

#include "imaging/colour_reduction.h"
#include "platform/forms/bitmap.h"
#include "platform/rtl/streams.h"

#include <memory>

// The colour reduction as the picture classes call it: bitmaps in, bitmap files in memory streams out.

// A bitmap file (positioned at 0) of the bitmap at the wanted format, 8 bits through the method's
// palette. A bitmap without a handle raises EInvalidGraphic "Bitmap image is not valid"; a format
// other than 1, 4, 8 or 24 bits reports "Function not yet implemented" and aborts.
std::unique_ptr<TMemoryStream> ReduceBitmapToStream(TBitmap& bitmap, TPixelFormat pixelFormat,
                                                    ReductionMethod method = ReductionMethod::Popularity);
// 1 bit for up to 2 colours, 4 up to 16, 8 up to 256, else 24, with the popularity method.
std::unique_ptr<TMemoryStream> ReduceBitmapByColors(TBitmap& bitmap, int colours);
// The reduction applied to the bitmap itself.
void ReduceBitmap(TBitmap& bitmap, TPixelFormat pixelFormat,
                  ReductionMethod method = ReductionMethod::Popularity);
