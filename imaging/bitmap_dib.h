#pragma once

#include "imaging/dib_image.h"

class TBitmap;

// Moves pictures between the graphics classes' bitmaps and the engines' DIBs: out through the
// bitmap's handle, in through the bitmap file form, which the bitmap reads at every depth.

// The bitmap's picture at 1, 4, 8 or 24 bits: other depths are converted to 24 bits first. An empty
// bitmap raises EInvalidGraphic "Bitmap image is not valid".
DibImage DibOfBitmap(TBitmap& bitmap);
// Replaces the bitmap's picture with the DIB (keeping its depth and palette).
void LoadDibIntoBitmap(TBitmap& bitmap, const DibImage& dib);
