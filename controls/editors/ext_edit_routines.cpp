/*
 * Small stateless helpers for drawing frames and lines, adjusting rectangles and colours, and
 * reading integers and colours from text. The line-drawing routines all end in DrawColoredLine,
 * and ParseColor builds on the two integer-text routines.
 */
#include "controls/editors/ext_edit_routines.h"

#include "controls/foundation/canvas.h"
#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/string_routines.h"
#include "platform/rtl/variant.h"

#include <algorithm>

TRect DrawBevelFrame(TCanvas* canvas, const TRect& rect, TColor light, TColor dark)
{
    // LineTo leaves its end point out, so every line runs one pixel past the inclusive end.
    DrawColoredLine(canvas, light, {rect.Left, rect.Top}, {rect.Left, rect.Bottom + 1});
    DrawColoredLine(canvas, light, {rect.Left, rect.Top}, {rect.Right + 1, rect.Top});
    // For the rectangle 0, 0, 9, 9 this line covers y = 1 to 8 and the next one x = 1 to 9. The
    // top right corner therefore stays light, the bottom right one is dark, and the result is 1,
    // 1, 8, 8.
    DrawColoredLine(canvas, dark, {rect.Right, rect.Top + 1}, {rect.Right, rect.Bottom});
    DrawColoredLine(canvas, dark, {rect.Left + 1, rect.Bottom}, {rect.Right + 1, rect.Bottom});
    return {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
}

TRect DrawBevelFrame(TcxCanvas* canvas, const TRect& rect, TColor light, TColor dark)
{
    return DrawBevelFrame(canvas->GetCanvas(), rect, light, dark);
}

void DrawColoredLine(TCanvas* canvas, TColor color, const TPoint& p1, const TPoint& p2)
{
    // The pen keeps this colour afterwards, so later drawing with the same pen must set its own.
    canvas->GetPen()->SetColor(color);
    canvas->MoveTo(p1.X, p1.Y);
    canvas->LineTo(p2.X, p2.Y);
}

void DrawDoubleSeparatorLine(TCanvas* canvas, const TRect& rect, bool selected)
{
    const TColor color = selected ? clWindow : clWindowText;
    // Bottom and Right are exclusive here: with Bottom = 20 the lines fall on rows 17 and 19,
    // leaving row 18 as the gap.
    DrawColoredLine(canvas, color, {rect.Left, rect.Bottom - 3}, {rect.Right, rect.Bottom - 3});
    DrawColoredLine(canvas, color, {rect.Left, rect.Bottom - 1}, {rect.Right, rect.Bottom - 1});
}

TRect& ExtendRect(TRect& rect, Integer dLeft, Integer dTop, Integer dRight, Integer dBottom)
{
    rect.Left += dLeft;
    rect.Top += dTop;
    rect.Right += dRight;
    rect.Bottom += dBottom;
    return rect;
}

Integer ClampedRectWidth(const TRect& rect)
{
    return std::max<Integer>(rect.Right - rect.Left, 0);
}

Integer ClampedRectHeight(const TRect& rect)
{
    return std::max<Integer>(rect.Bottom - rect.Top, 0);
}

TColor LightenColor(TColor color, Integer dRed, Integer dGreen, Integer dBlue)
{
    const COLORREF rgb = ColorToRGB(color);
    const auto channel = [](BYTE value, Integer delta) {
        // The sum is taken in 64 bits, so an extreme delta cannot overflow before the clamp: 200 +
        // 100 becomes 255, and 40 - 100 becomes 0.
        return BYTE(std::clamp<long long>(static_cast<long long>(value) + delta, 0, 255));
    };
    return TColor(RGB(channel(GetRValue(rgb), dRed), channel(GetGValue(rgb), dGreen), channel(GetBValue(rgb), dBlue)));
}

bool IsVarNullOrEmpty(const Variant& value)
{
    return VarIsNull(value) || VarIsEmpty(value);
}

bool IsIntegerText(std::string_view text)
{
    const AnsiString trimmed = Trim(text);
    if (trimmed.empty())
        return false;
    Integer value = 0;
    int code = 0;
    // Val sets the code to 0 only when it could read the whole text.
    Val(trimmed, value, code);
    return code == 0;
}

Integer ExtractInteger(std::string_view text, bool stopAtOther)
{
    AnsiString digits;
    for (const char c : text) {
        // "12px34" gives 12 when stopping at other characters and 1234 when skipping them.
        if (c == '-' || (c >= '0' && c <= '9'))
            digits += c;
        else if (stopAtOther)
            break;
    }
    return StrToInt(digits.empty() ? std::string_view("0") : std::string_view(digits));
}

bool ParseColor(std::string_view text, TColor& color)
{
    Integer value = 0;
    // Names are tried first. The colour is written only on success, so a caller's default survives
    // a false result.
    if (IdentToColor(text, value)) {
        color = TColor(value);
        return true;
    }
    if (!IsIntegerText(text))
        return false;
    color = TColor(ExtractInteger(text, false));
    return true;
}
