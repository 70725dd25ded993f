#pragma once

#include "platform/rtl/geometry.h"

class TBitmap;
class TCustomImageList;

// What the painters share while they are started: the indicator images (arrow, edit, insert,
// multi-dot, multi-arrow, filter), the two scroll-bar page patterns, the auto-hide pin
// bitmaps and the check-box size. The artwork is drawn in code.
void InitializePainters();
void FinalizePainters();

TCustomImageList* IndicatorImages();
// The checkerboard the standard page areas are filled with; pressed is the darker one.
TBitmap* ScrollBarPattern(bool pressed);
// Paints the patterns again in the current system colours (making them when missing).
void RefreshScrollBarPatterns();
TBitmap* AutoHideBitmap(bool on);
TSize PainterCheckBoxSize();
