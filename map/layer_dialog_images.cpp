/*
 * Paints small button and cell pictures with canvas primitives, so no bitmap has to be loaded. An
 * index picks the picture in DrawLayerDialogImage, which first covers the square with the mask
 * colour and then lets shape helpers paint over it. The helpers share nothing but the canvas,
 * whose pen and brush stay as the last one left them, so each sets both through Use, directly or
 * by way of Shape, before it draws. Later shapes cover earlier ones, which makes the order of
 * calls part of the picture.
 */
#include "map/layer_dialog_images_internal.h"

#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/forms/graphics_objects.h"

#include <array>
#include <span>

namespace
{
// Slots of the list the dialog shows; the others stay empty (all mask colour).
constexpr Integer kEye = 0;
constexpr Integer kPointer = 1;
constexpr Integer kAddLayer = 2;
constexpr Integer kToTop = 3;
constexpr Integer kUp = 4;
constexpr Integer kDown = 5;
constexpr Integer kToBottom = 6;
constexpr Integer kRemove = 7;
constexpr Integer kProperties = 8;
constexpr Integer kConvert = 9;
constexpr Integer kApply = 10;
constexpr Integer kClose = 11;
constexpr Integer kUnchecked = 12;
constexpr Integer kChecked = 13;
// Indexes 14 to 19, 21 and 22 have no picture: they count towards kLayerImageCount but come out as
// the bare mask square.
constexpr Integer kColoursShown = 20;
constexpr Integer kColoursHidden = 23;

// A TColor keeps blue in its high byte and red in its low one: 0xE0A040 is blue E0, green A0, red
// 40.
constexpr TColor kOutline = 0x202020;
constexpr TColor kLayerFill = 0xE0A040;     // a light blue sheet
constexpr TColor kLayerFillBack = 0xB07020; // the sheets beneath, darker
constexpr TColor kArrowFill = 0x30A030;     // green arrows
constexpr TColor kArrowEdge = 0x106010;
constexpr TColor kBar = 0x804000;

// The width falls back to 1 unless given, so a thick pen left by one shape does not carry over to
// the next.
void Use(TCanvas* canvas, TColor pen, TColor brush, int width = 1)
{
    canvas->GetPen()->SetColor(pen);
    canvas->GetPen()->SetWidth(width);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(brush);
}

void Shape(TCanvas* canvas, std::span<const TPoint> points, TColor pen, TColor brush)
{
    Use(canvas, pen, brush);
    canvas->Polygon(points);
}

// One map layer as a flat sheet seen from above, its top edge at row y.
void Sheet(TCanvas* canvas, int y, TColor fill, int shift = 0)
{
    // The sheet leans left on its way down: with shift 0 the top edge runs from column 5 to 15 and
    // the bottom edge, five rows lower, from 1 to 11.
    const std::array<TPoint, 4> sheet{TPoint{5 + shift, y}, TPoint{15 + shift, y}, TPoint{11 + shift, y + 5},
                                      TPoint{1 + shift, y + 5}};
    Shape(canvas, sheet, kOutline, fill);
}

// The darker sheet goes first so that the front one overlaps it: with top 1 the front sheet spans
// rows 1 to 6 and the back one rows 5 to 10.
void Stack(TCanvas* canvas, int top)
{
    Sheet(canvas, top + 4, kLayerFillBack);
    Sheet(canvas, top, kLayerFill);
}

// A vertical arrow filling rows from..to; up when from > to.
void Arrow(TCanvas* canvas, int from, int to, TColor fill, TColor edge)
{
    // The head takes six rows on the tail's side of the tip, whichever way the arrow points: from
    // 15 to 1 gives dir -1 and headBase 7, from 0 to 14 gives dir 1 and headBase 8. The two ends
    // must be more than six rows apart, or no shaft is left.
    const int dir = to < from ? -1 : 1;
    const int headBase = to - dir * 6;
    const std::array<TPoint, 7> arrow{TPoint{8, to},      TPoint{14, headBase}, TPoint{10, headBase},
                                      TPoint{10, from},   TPoint{6, from},      TPoint{6, headBase},
                                      TPoint{2, headBase}};
    Shape(canvas, arrow, edge, fill);
}

void Bar(TCanvas* canvas, int y)
{
    Use(canvas, kBar, kBar);
    // FillRect leaves out the right and bottom edges: the bar covers columns 2 to 14 and two rows,
    // so y 14 puts it on the last rows, 14 and 15.
    canvas->FillRect(TRect{2, y, 15, y + 2});
}

void Cross(TCanvas* canvas, int left, int top, int size, TColor colour)
{
    Use(canvas, colour, colour, 2);
    canvas->MoveTo(left, top);
    canvas->LineTo(left + size, top + size);
    canvas->MoveTo(left + size, top);
    canvas->LineTo(left, top + size);
    canvas->GetPen()->SetWidth(1);
}

void Plus(TCanvas* canvas, int cx, int cy, TColor fill, TColor edge)
{
    // The outline runs clockwise from the top arm's left corner; three arms' widths make up the
    // height, so cy 10 puts the horizontal edges at 6, 9, 12 and 15.
    const std::array<TPoint, 12> plus{TPoint{cx - 1, cy - 4}, TPoint{cx + 2, cy - 4}, TPoint{cx + 2, cy - 1},
                                      TPoint{cx + 5, cy - 1}, TPoint{cx + 5, cy + 2}, TPoint{cx + 2, cy + 2},
                                      TPoint{cx + 2, cy + 5}, TPoint{cx - 1, cy + 5}, TPoint{cx - 1, cy + 2},
                                      TPoint{cx - 4, cy + 2}, TPoint{cx - 4, cy - 1}, TPoint{cx - 1, cy - 1}};
    Shape(canvas, plus, edge, fill);
}

void CheckBox(TCanvas* canvas, bool ticked)
{
    Use(canvas, kOutline, clWhite);
    canvas->Rectangle(2, 2, 14, 14);
    // The tick is only added on top, so both states share one frame and a cell does not seem to
    // move when it is toggled.
    if (!ticked)
        return;
    Use(canvas, clBlack, clBlack, 2);
    canvas->MoveTo(4, 8);
    canvas->LineTo(7, 11);
    canvas->LineTo(12, 4);
    canvas->GetPen()->SetWidth(1);
}

void Swatches(TCanvas* canvas, bool coloured)
{
    const TColor colours[4] = {coloured ? clRed : TColor(0xA0A0A0), coloured ? TColor(0x00C000) : TColor(0x707070),
                               coloured ? clBlue : TColor(0x909090), coloured ? clYellow : TColor(0xC8C8C8)};
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the quotient the row: i = 2 starts at x 1, y 8. Step
        // and side are both seven, so the squares touch without overlapping.
        const int x = 1 + (i % 2) * 7, y = 1 + (i / 2) * 7;
        Use(canvas, kOutline, colours[i]);
        canvas->Rectangle(x, y, x + 7, y + 7);
    }
}

void Eye(TCanvas* canvas)
{
    Use(canvas, kOutline, clWhite);
    // Three ellipses round one centre, from the largest to the smallest; in another order the
    // white would cover the rest.
    canvas->Ellipse(1, 4, 16, 13);
    Use(canvas, 0x804000, 0xD08030);
    canvas->Ellipse(5, 5, 12, 12);
    Use(canvas, clBlack, clBlack);
    canvas->Ellipse(7, 7, 10, 10);
}

void Pointer(TCanvas* canvas)
{
    const std::array<TPoint, 7> pointer{TPoint{4, 1},  TPoint{4, 13}, TPoint{7, 10}, TPoint{9, 15},
                                        TPoint{11, 14}, TPoint{9, 9}, TPoint{13, 9}};
    Shape(canvas, pointer, clBlack, clWhite);
}

// A page of settings: a sheet of paper with three lines, each led by a colour.
void Properties(TCanvas* canvas)
{
    Use(canvas, kOutline, clWhite);
    canvas->Rectangle(2, 1, 14, 15);
    const TColor leads[3] = {clRed, TColor(0x00A000), clBlue};
    for (int i = 0; i < 3; ++i) {
        // The rows start at 3, 7 and 11; each line is one pixel high at y + 1, level with the
        // middle of its three-pixel block.
        const int y = 3 + i * 4;
        Use(canvas, leads[i], leads[i]);
        canvas->FillRect(TRect{4, y, 7, y + 3});
        Use(canvas, 0x505050, 0x505050);
        canvas->FillRect(TRect{8, y + 1, 12, y + 2});
    }
}

// A plain layer turned into a grid of cells: a sheet, an arrow, a three by three grid.
void Convert(TCanvas* canvas)
{
    Use(canvas, kOutline, kLayerFill);
    canvas->Rectangle(1, 1, 8, 8);
    Use(canvas, 0x606060, clWhite);
    canvas->Rectangle(6, 6, 16, 16);
    // Inner lines at 9 and 12 between frame lines at 6 and 15 leave nine cells of two by two
    // pixels.
    for (int k = 1; k < 3; ++k) {
        canvas->MoveTo(6 + k * 3, 6);
        canvas->LineTo(6 + k * 3, 15);
        canvas->MoveTo(6, 6 + k * 3);
        canvas->LineTo(15, 6 + k * 3);
    }
    Use(canvas, kArrowEdge, kArrowFill);
    const std::array<TPoint, 3> head{TPoint{13, 1}, TPoint{13, 5}, TPoint{9, 1}};
    canvas->Polygon(head);
    Use(canvas, kArrowEdge, kArrowFill, 2);
    canvas->MoveTo(8, 6);
    canvas->LineTo(12, 2);
    canvas->GetPen()->SetWidth(1);
}

void Apply(TCanvas* canvas)
{
    const std::array<TPoint, 6> tick{TPoint{1, 8},  TPoint{4, 5},  TPoint{6, 8},
                                     TPoint{13, 1}, TPoint{15, 4}, TPoint{6, 14}};
    Shape(canvas, tick, kArrowEdge, kArrowFill);
}

// Leaving: an open door with an arrow going out of it.
void Close(TCanvas* canvas)
{
    Use(canvas, 0x404040, 0xE0E0E0);
    canvas->Rectangle(1, 1, 10, 15);
    const std::array<TPoint, 4> door{TPoint{1, 1}, TPoint{6, 3}, TPoint{6, 15}, TPoint{1, 14}};
    Shape(canvas, door, 0x103060, 0x2060A0);
    // The arrow comes last because it crosses the door frame's right edge at column 9.
    const std::array<TPoint, 7> arrow{TPoint{15, 8},  TPoint{11, 4}, TPoint{11, 6}, TPoint{7, 6},
                                      TPoint{7, 10}, TPoint{11, 10}, TPoint{11, 12}};
    Shape(canvas, arrow, 0x000080, clRed);
}
}

void DrawLayerDialogImage(TCanvas* canvas, Integer index)
{
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(kLayerImageMaskColor);
    canvas->FillRect(TRect{0, 0, kLayerImageSize, kLayerImageSize});
    switch (index) {
    case kEye: Eye(canvas); break;
    case kPointer: Pointer(canvas); break;
    case kAddLayer:
        Stack(canvas, 1);
        Plus(canvas, 11, 10, kArrowFill, kArrowEdge);
        break;
    case kToTop:
        // The bar fills rows 0 and 1 and the tip stops at row 3, so row 2 stays as a gap;
        // kToBottom mirrors this with its tip at 12 and its bar at 14.
        Bar(canvas, 0);
        Arrow(canvas, 15, 3, 0xC07020, kBar);
        break;
    case kUp: Arrow(canvas, 15, 1, kArrowFill, kArrowEdge); break;
    case kDown: Arrow(canvas, 0, 14, kArrowFill, kArrowEdge); break;
    case kToBottom:
        Bar(canvas, 14);
        Arrow(canvas, 0, 12, 0xC07020, kBar);
        break;
    case kRemove:
        Stack(canvas, 1);
        Cross(canvas, 9, 8, 6, 0x0000D0);
        break;
    case kProperties: Properties(canvas); break;
    case kConvert: Convert(canvas); break;
    case kApply: Apply(canvas); break;
    case kClose: Close(canvas); break;
    case kUnchecked:
    case kChecked: CheckBox(canvas, index == kChecked); break;
    case kColoursShown:
    case kColoursHidden: Swatches(canvas, index == kColoursShown); break;
    default: break;
    }
    // Leaves a thin pen behind; the colours and the brush stay as the last shape set them.
    canvas->GetPen()->SetWidth(1);
}
