/*
 * Computes and paints the small glyphs that several painters have in common. Arrow geometry is
 * worked out as three points and then handed to FillArrow, while the line glyphs set the canvas
 * pen and stroke between integer coordinates centred in the given rectangle. LineTo leaves out its
 * end point, so many targets lie one pixel past the last pixel wanted. Pen and font colours set
 * here stay on the canvas afterwards.
 */
#include "controls/foundation/painter_shapes.h"

#include "controls/foundation/arrow_shapes.h"
#include "controls/foundation/geometry.h"
#include "platform/rtl/numbers.h"

#include <algorithm>

ArrowPoints CalculateArrowPoints(TRect r, TcxArrowDirection direction, bool proportional, int arrowSize)
{
    if (proportional) {
        // Half the difference comes off both ends of the longer side, so 20 by 10 becomes 10 by
        // 10; an odd difference leaves that side one pixel longer.
        const int difference = RectWidth(r) - RectHeight(r);
        if (difference > 0)
            r = InflateRectBy(r, -(difference / 2), 0);
        else if (difference < 0)
            r = InflateRectBy(r, 0, difference / 2);
    }
    const bool vertical = direction == adUp || direction == adDown;
    int s = arrowSize;
    // The base spans 2 * s - 1 pixels and the height s, which keeps the slopes at 45 degrees with
    // one tip pixel. A width of 17 gives s = 5 and a base of 9.
    if (s == 0)
        s = vertical ? (RectWidth(r) - 1) / 4 + 1 : (RectHeight(r) - 1) / 4 + 1;
    ArrowPoints a;
    if (vertical) {
        const int x0 = (r.Left + r.Right - (2 * s - 1)) / 2;
        const int xm = (r.Left + r.Right - 1) / 2;
        const int y0 = MulDiv(r.Top + r.Bottom - s, 1, 2);
        if (direction == adUp)
            a = {{{xm, y0}, {x0, y0 + s - 1}, {x0 + 2 * s - 2, y0 + s - 1}}};
        else
            a = {{{x0, y0}, {x0 + 2 * s - 2, y0}, {xm, y0 + s - 1}}};
    } else {
        const int x0 = (r.Left + r.Right - s) / 2;
        // MulDiv rounds halves up where / truncates, and ym relies on that: with Top 0 and height
        // 16, s is 4, y0 is 9 / 2 rounded to 5, and the tip at 8 sits exactly s - 1 below it.
        const int y0 = MulDiv(r.Top + r.Bottom - (2 * s - 1), 1, 2);
        const int ym = (r.Top + r.Bottom) / 2;
        if (direction == adLeft)
            a = {{{x0, ym}, {x0 + s - 1, y0}, {x0 + s - 1, y0 + 2 * s - 2}}};
        else
            a = {{{x0, y0}, {x0 + s - 1, ym}, {x0, y0 + 2 * s - 2}}};
    }
    return a;
}

void FillArrow(TcxCanvas* canvas, const ArrowPoints& points, TColor color)
{
    FillArrowTriangle(canvas->GetHandle(), points.P, ColorToRGB(color));
}

void DrawLine(TcxCanvas* canvas, int x1, int y1, int x2, int y2, TColor color)
{
    canvas->GetPen()->SetColor(color);
    canvas->MoveTo(x1, y1);
    canvas->LineTo(x2, y2);
}

void DrawExpandCross(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color)
{
    const int cx = (r.Left + r.Right) / 2;
    const int cy = (r.Top + r.Bottom) / 2;
    const int a = (r.Right - r.Left - 4) / 2;
    canvas->FillRectColor({cx - a, cy, cx + a + 1, cy + 1}, color);
    if (!expanded)
        canvas->FillRectColor({cx, cy - a, cx + 1, cy + a + 1}, color);
}

void DrawSortArrowLines(TcxCanvas* canvas, const TRect& r, bool ascending, TSize size, TColor light, TColor dark)
{
    const int w = size.cx;
    const int h = size.cy;
    const int s = ascending ? 1 : -1;
    // An even width has a two-pixel apex at xc and xc + 1, so width 8 covers xc - 3 to xc + 4. The
    // right slope is light and the left dark; the base is light when ascending and dark when
    // descending.
    const int xc = (r.Left + r.Right) / 2 - (w % 2 == 0 ? 1 : 0);
    const int a = w / 2;
    const int b = a - (w % 2 == 0 ? 1 : 0);
    const int y0 = ascending ? (r.Top + r.Bottom - h) / 2 : (r.Top + r.Bottom + h) / 2 - 1;
    canvas->GetPen()->SetColor(light);
    canvas->MoveTo(xc + a, y0 + (h - 2) * s);
    canvas->LineTo(xc + a - b, y0);
    canvas->LineTo(xc + a, y0 + (h - 1) * s);
    if (!ascending)
        canvas->GetPen()->SetColor(dark);
    canvas->LineTo(xc - b, y0 + (h - 1) * s);
    if (ascending)
        canvas->GetPen()->SetColor(dark);
    canvas->LineTo(xc, y0);
    canvas->LineTo(xc - b, y0 + (h - w % 2) * s);
}

void DrawCheckTickLines(TcxCanvas* canvas, const TRect& r, TColor color)
{
    const int d = RectWidth(r) - 2;
    const int e = RectHeight(r) - 4;
    const int cx = (r.Left + r.Right) / 2 - 1;
    canvas->GetPen()->SetColor(color);
    // Three copies one row apart make the tick three pixels thick.
    for (int k = 0; k < 3; ++k) {
        const int y = (r.Top + r.Bottom + e) / 2 - 2 + k;
        const TPoint points[] = {{cx + 1 - d / 2, y - e / 2}, {cx, y}, {cx + d / 2 + 2, y - e}};
        canvas->Polyline(points);
    }
}

void DrawSmallCloseCross(TcxCanvas* canvas, const TRect& r, int buttonWidth, bool pressed, TColor color)
{
    // An odd size gives the two strokes a shared middle pixel: width 16 gives 8, cut to 7.
    int n = buttonWidth / 2;
    if (n % 2 == 0)
        --n;
    const int shift = pressed ? 1 : 0;
    const int x = (r.Left + r.Right - n) / 2 + shift;
    const int y = (r.Top + r.Bottom - n) / 2 + shift;
    for (int dx = 0; dx < 2; ++dx) {
        DrawLine(canvas, x + dx, y, x + dx + n, y + n, color);
        DrawLine(canvas, x + dx, y + n - 1, x + dx + n, y - 1, color);
    }
}

void DrawGroupChevrons(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color)
{
    canvas->GetPen()->SetColor(color);
    const int x0 = (r.Left + r.Right - 7) / 2;
    const int y0 = (r.Top + r.Bottom - 8) / 2;
    const int c = expanded ? 1 : -1;
    for (int k = 0; k < 4; ++k) {
        // Passes 0 and 1 thicken the first chevron, 2 and 3 the second, four rows lower. Expanded,
        // they fill rows y0 to y0 + 3 and y0 + 4 to y0 + 7.
        const int y = y0 + k + (k >= 2 ? 2 : 0) + (expanded ? 3 : 0);
        const int f = expanded ? k % 2 : 1 - k % 2;
        canvas->MoveTo(x0 + f, y - f * c);
        canvas->LineTo(x0 + 3, y - 3 * c);
        canvas->LineTo(x0 + 7 - f, y + (1 - f) * c);
    }
}

void DrawHeaderArrows(TcxCanvas* canvas, TRect r, int borderSize, int arrows, int arrowOffset)
{
    r.Top += borderSize;
    r = InflateRectBy(r, 0, -1);
    int d = (r.Bottom - r.Top) / 2;
    if (d % 2 == 0)
        ++d;
    const int y = (r.Top + r.Bottom - d) / 2 - 1;
    auto arrow = [&](int xb, int direction) {
        FillArrow(canvas, {{{xb, y}, {xb, y + d + 1}, {xb + direction * (d / 2 + 1), y + d / 2 + 1}}}, clWindowText);
    };
    // The value works as a bit mask: 1 is left, 2 right, 3 both; other values draw nothing.
    if (arrows == 1 || arrows == 3)
        arrow(r.Left + arrowOffset - 1, -1);
    if (arrows == 2 || arrows == 3)
        arrow(r.Right - arrowOffset + 1, 1);
}

void DrawHeaderContentText(TcxCanvas* canvas, const TRect& textR, const TcxTextOptions& options,
                           const AnsiString& text, TFont* font, TColor textColor)
{
    if (text.empty())
        return;
    canvas->GetBrush()->SetStyle(bsClear);
    if (font != nullptr)
        canvas->SetFont(font);
    // clDefault and clNone leave the font's own colour in force.
    if (textColor != clDefault && textColor != clNone)
        canvas->GetFont()->SetColor(textColor);
    canvas->DrawText(text, textR, TextOptionsToFlags(options));
    canvas->GetBrush()->SetStyle(bsSolid);
}
