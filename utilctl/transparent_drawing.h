#pragma once

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/rtl/windows_types.h"

#include <memory>

// Bitmaps drawn with one colour left out, and bitmaps from the program's resources.

// A bitmap resource as a new bitmap: module nullptr loads the system bitmap of that identifier, a
// name or a number otherwise. Any failure answers nullptr; nothing is raised.
std::unique_ptr<TBitmap> LoadBitmapResource(HINSTANCE module, const char* name);

// Stretches the source area onto the destination leaving out the pixels of transparentColour,
// through a mask built on monochrome bitmaps. palette may be nullptr.
void MaskedStretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                      int sourceY, int sourceWidth, int sourceHeight, COLORREF transparentColour,
                      HPALETTE palette);

// Draws the bitmap's area (sourceWidth or sourceHeight below 1: the whole bitmap) into the
// canvas's area (width or height below 1: the bitmap's size). clNone stretches with the canvas's
// copy mode; clDefault takes the bitmap's bottom-left pixel as the key; a monochrome bitmap always
// keys on white.
void DrawBitmapTransparent(TCanvas* canvas, TBitmap* bitmap, TColor transparentColour, int x, int y,
                           int width, int height, int sourceX, int sourceY, int sourceWidth,
                           int sourceHeight);
void StretchBitmapRectTransparent(TCanvas* canvas, int x, int y, int width, int height,
                                  const TRect& sourceRect, TBitmap* bitmap, TColor transparentColour);
