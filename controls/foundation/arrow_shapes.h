#pragma once

#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

// Fills an arrow triangle whose base is horizontal or vertical and whose sides run at 45 degrees
// (every arrow of the painters and the Office 2003 look), row by row from the base to the apex, so
// it comes out solid and symmetric to the pixel; any other triangle is drawn as a polygon. Pen and
// brush of the DC are left as they were.
void FillArrowTriangle(HDC dc, const TPoint (&points)[3], COLORREF color);
