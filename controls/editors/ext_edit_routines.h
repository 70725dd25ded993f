#pragma once

#include "platform/forms/colors.h"
#include "platform/rtl/ansi_string.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/types.h"

#include <string_view>

class TCanvas;
class TcxCanvas;
class Variant;

// Drawing, rectangle, colour and value routines of the extended editors (colour combo box, rich
// edit) and of the splitters and hints that draw frames and shades the same way. All stateless.

// A one-pixel bevel on the rectangle's own pixels, Right and Bottom included: the left column and
// top row in light, the right column (below the top row) and bottom row (right of the left column)
// in dark. Answers the rectangle deflated by one on each side.
TRect DrawBevelFrame(TCanvas* canvas, const TRect& rect, TColor light, TColor dark);
TRect DrawBevelFrame(TcxCanvas* canvas, const TRect& rect, TColor light, TColor dark);
// Sets the pen colour and draws from p1 to p2 (p2 itself left out, as LineTo does).
void DrawColoredLine(TCanvas* canvas, TColor color, const TPoint& p1, const TPoint& p2);
// Two horizontal lines across the rectangle at Bottom - 3 and Bottom - 1 (the separator under the
// recently used rows of a colour list); window colour over a selected row, window text colour
// otherwise.
void DrawDoubleSeparatorLine(TCanvas* canvas, const TRect& rect, bool selected);

// Adds the deltas to Left, Top, Right and Bottom in place and answers the rectangle.
TRect& ExtendRect(TRect& rect, Integer dLeft, Integer dTop, Integer dRight, Integer dBottom);
// Right - Left and Bottom - Top, never below 0.
Integer ClampedRectWidth(const TRect& rect);
Integer ClampedRectHeight(const TRect& rect);

// The colour (system colours resolved) with each delta added to its channel; every channel is
// clamped to 0-255, so negative deltas darken down to black and positive ones lighten up to white.
TColor LightenColor(TColor color, Integer dRed, Integer dGreen, Integer dBlue);

bool IsVarNullOrEmpty(const Variant& value);
// The trimmed text is not empty and reads completely as an integer.
bool IsIntegerText(std::string_view text);
// Collects the characters '-' and '0'..'9' in order, stopping at the first other character when
// stopAtOther is set and skipping it otherwise; nothing collected reads as 0. The collected text
// is read with StrToInt, so a misplaced minus ("1-2") raises EConvertError.
Integer ExtractInteger(std::string_view text, bool stopAtOther);
// A colour constant's name ("clRed", "clBtnFace"), or else an integer text; false for anything else.
bool ParseColor(std::string_view text, TColor& color);
