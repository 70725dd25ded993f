#pragma once

#include "controls/foundation/painter.h"

// Shapes the painters share: arrow triangles, the expand cross, sort arrows, the check tick, the
// small close cross, group chevrons and the arrows of a header with arrows.

struct ArrowPoints
{
    TPoint P[3];
};
// The triangle of an arrow in r; with proportional the longer side of r is first cut to the shorter
// one; arrowSize 0 sizes the arrow from r.
ArrowPoints CalculateArrowPoints(TRect r, TcxArrowDirection direction, bool proportional, int arrowSize = 0);
void FillArrow(TcxCanvas* canvas, const ArrowPoints& points, TColor color);
void DrawExpandCross(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color);
void DrawSortArrowLines(TcxCanvas* canvas, const TRect& r, bool ascending, TSize size, TColor light, TColor dark);
void DrawCheckTickLines(TcxCanvas* canvas, const TRect& r, TColor color);
void DrawSmallCloseCross(TcxCanvas* canvas, const TRect& r, int buttonWidth, bool pressed, TColor color);
void DrawGroupChevrons(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color);
void DrawHeaderArrows(TcxCanvas* canvas, TRect r, int borderSize, int arrows, int arrowOffset);
// The text of a header or footer cell: clear brush, the font and colour given, the options' flags.
void DrawHeaderContentText(TcxCanvas* canvas, const TRect& textR, const TcxTextOptions& options,
                           const AnsiString& text, TFont* font, TColor textColor);
// A one-pixel line from (x1, y1) to (x2, y2), end point left out, in the colour.
void DrawLine(TcxCanvas* canvas, int x1, int y1, int x2, int y2, TColor color);
