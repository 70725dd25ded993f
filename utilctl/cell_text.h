#pragma once

#include "platform/forms/canvas.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"

class TBitmap;
class TCustomGrid;

// Text drawn into the cell rectangles of grids and lists.

// Alignment 0 left, 1 right, 2 centre. Word-wrapped text, text with a carriage return, and text
// on a brush colour the device cannot show purely go through one off-screen bitmap (grown to the
// largest cell drawn so far); other text is drawn directly, clipped to rect.
void DrawTextInRect(TCanvas* canvas, const TRect& rect, int dx, int dy, const AnsiString& text, int alignment,
                    bool wordWrap, bool rightToLeft);
// A cell's text on any canvas, 2 pixels in, placed vertically (0 top, 1 centre, 2 bottom) by the
// height of "W" on that canvas.
void DrawCanvasCellText(TCanvas* canvas, const TRect& rect, const AnsiString& text, int alignment,
                        int verticalAlignment, bool wordWrap, bool rightToLeft);
// The grid's cell text, drawn on the grid's canvas: 2 pixels in, and by vertical alignment (0 top,
// 1 centre, 2 bottom) placed by the height of "W" on that canvas.
void DrawGridCellText(TCustomGrid* grid, Integer column, Integer row, const AnsiString& text,
                      const TRect& rect, int alignment, int verticalAlignment, bool wordWrap,
                      bool rightToLeft);

// The shared off-screen bitmap (nullptr until first used); freed by FinalizeUtilityRoutines.
TBitmap* CellTextBitmap();
void FreeCellTextBitmap();
