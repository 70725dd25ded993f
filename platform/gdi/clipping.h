#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

// The clip is a region in device coordinates: origins set later do not move it, and SaveDC /
// RestoreDC keep and bring it back. No clip means the whole target. Region arguments are device
// coordinates; rectangle arguments are logical.
int SelectClipRgn(HDC dc, HRGN region);          // nullptr removes the clip
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
// Copies the clip into region: 1 when there is one, 0 when there is none (region unchanged),
// -1 on error.
int GetClipRgn(HDC dc, HRGN region);
// The smallest logical rectangle around what can be drawn; answers the clip's complexity.
int GetClipBox(HDC dc, TRect* rect);
BOOL RectVisible(HDC dc, const TRect* rect);
BOOL PtVisible(HDC dc, int x, int y);
// Keeps the clip as it is (no clip included) on the DC's own stack, which RestoreClip pops: the
// cheap pair around drawing that narrows the clip for a while, with no region handle copied in
// and out. SaveClip answers the stack's depth, 0 on error; RestoreClip fails on an empty stack.
int SaveClip(HDC dc);
BOOL RestoreClip(HDC dc);
