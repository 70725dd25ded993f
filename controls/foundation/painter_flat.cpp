/*
 * Paints controls with thin 3-D edges, made by drawing a light and a shadow colour on opposite
 * sides and swapping the two for sunken or pressed parts. The size methods answer 1 for nearly all
 * edges, and they have to stay in step with the frames drawn here. Three free functions at the top
 * take the painter or its colours as arguments, so another painter can reuse the scroll-bar and
 * band drawing with its own buttons and colours. Header borders, tab frames and drop-down buttons
 * go to shared helpers.
 */
#include "controls/foundation/painter_flat.h"

#include "controls/foundation/geometry.h"
#include "controls/foundation/painter_shapes.h"
#include "controls/foundation/painter_standard.h"

IMPLEMENT_CLASS(TcxFlatLookAndFeelPainter)

void DrawFlatScrollBarPart(TcxCanvas* canvas, TcxCustomLookAndFeelPainter* painter, bool horizontal, const TRect& r,
                           TcxScrollBarPart part, TcxButtonState state, bool shrinkArrow)
{
    // An empty rectangle has nothing to paint. A disabled thumb is left out as well, so that area
    // keeps what was there before.
    if (RectIsEmpty(r) || part == sbpNone || (part == sbpThumbnail && state == cxbsDisabled))
        return;
    // Folded before any drawing, so that the face and the arrow both see the same state and the
    // mouse over a part changes nothing.
    if (state == cxbsHot)
        state = cxbsNormal;
    // The page areas get a pattern and no button; for them only pressed or not pressed matters.
    if (part == sbpPageUp || part == sbpPageDown) {
        FillScrollBarPage(canvas, r, state == cxbsPressed);
        return;
    }
    // Goes through the painter passed in, so the face comes from that painter's own DrawButton. It
    // must precede the arrow, which it would otherwise cover.
    painter->DrawButton(canvas, r, "", state);
    if (part == sbpThumbnail)
        return;
    // Only the two arrow buttons get this far, so ScrollBarPartArrow receives a part that has an
    // arrow. With a border of 1, a 16 by 16 button leaves 14 by 14 for the arrow. Asking for the
    // normal state keeps that area the same when the button is pressed.
    const int border = shrinkArrow ? painter->GetButtonBorderSize(cxbsNormal) : 0;
    painter->DrawStateArrow(canvas, InflateRectBy(r, -border, -border), state, ScrollBarPartArrow(horizontal, part));
}

void DrawBandLines(TcxCanvas* canvas, TRect& r, bool horizontal, TColor first, TColor second)
{
    // r is changed for the caller. For {0, 0, 100, 20} the lines take rows 0 and 19, and r becomes
    // {-1, 1, 101, 19}: clear of both lines, but one pixel longer at each end.
    if (horizontal) {
        canvas->FillRectColor({r.Left, r.Top, r.Right, r.Top + 1}, first);
        canvas->FillRectColor({r.Left, r.Bottom - 1, r.Right, r.Bottom}, second);
        r = InflateRectBy(r, 1, -1);
    } else {
        canvas->FillRectColor({r.Left, r.Top, r.Left + 1, r.Bottom}, first);
        canvas->FillRectColor({r.Right - 1, r.Top, r.Right, r.Bottom}, second);
        r = InflateRectBy(r, -1, 1);
    }
}

void DrawFlatEdgedBand(TcxCanvas* canvas, TRect r, const TcxBackground& background, bool horizontal, TColor first,
                       TColor second)
{
    DrawBandLines(canvas, r, horizontal, first, second);
    // Uses the rectangle as DrawBandLines left it, so the background does not paint over the two
    // lines.
    canvas->DrawBorderedBackground(r, background, {}, clDefault, 0, false);
}

TcxLookAndFeelStyle TcxFlatLookAndFeelPainter::GetPainterStyle() { return lfsFlat; }

int TcxFlatLookAndFeelPainter::GetBorderSize() { return 1; }

void TcxFlatLookAndFeelPainter::DrawBorder(TcxCanvas* canvas, const TRect& r)
{
    canvas->DrawTwoColorFrame(r, clBtnShadow, clBtnHighlight);
}

// A default button has a black ring around its 3-D ring, as DrawButtonBorder draws it, hence 2.
int TcxFlatLookAndFeelPainter::GetButtonBorderSize(TcxButtonState state) { return state == cxbsDefault ? 2 : 1; }

int TcxFlatLookAndFeelPainter::ButtonExtraMetric() { return 1; }

int TcxFlatLookAndFeelPainter::GetButtonPressedOffset() { return 1; }

void TcxFlatLookAndFeelPainter::DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state)
{
    if (state == cxbsPressed) {
        canvas->DrawTwoColorFrame(r, clBtnShadow, clBtnHighlight);
    } else if (state == cxbsDefault) {
        // The black frame takes the outermost pixel, so the raised edge moves in by one.
        canvas->FrameRect(r, clBlack);
        canvas->DrawTwoColorFrame(InflateRectBy(r, -1, -1), clBtnHighlight, clBtnShadow);
    } else {
        canvas->DrawTwoColorFrame(r, clBtnHighlight, clBtnShadow);
    }
}

void TcxFlatLookAndFeelPainter::DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color)
{
    DrawButton(canvas, r, "", cxbsNormal, true, color);
    DrawExpandCross(canvas, InflateRectBy(r, -1, -1), expanded, clBtnText);
    // Keeps later drawing on this canvas out of the button, for as long as the clip region stays
    // in force. It has to come after the button's own drawing.
    canvas->ExcludeRectFromClip(r);
}

int TcxFlatLookAndFeelPainter::GetExpandButtonSize() { return 11; }

bool TcxFlatLookAndFeelPainter::ShowsHotParts() { return false; }

void TcxFlatLookAndFeelPainter::DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state)
{
    canvas->DrawTwoColorFrame(r, clBtnShadow, clBtnHighlight);
    // The second ring takes the interior colour, so the sunken edge looks one pixel wide although
    // two rings are painted.
    canvas->FrameRect(InflateRectBy(r, -1, -1), CheckBoxInteriorColor(state));
}

void TcxFlatLookAndFeelPainter::DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors,
                                                 TcxBorders)
{
    DrawStandardHeaderBorder(canvas, r, neighbors);
}

void TcxFlatLookAndFeelPainter::DrawHeaderSectionBorder(TcxCanvas* canvas, const TRect& r, TcxBorders borders,
                                                        TcxButtonState state)
{
    // Light and shadow change places to make a pressed section look sunken; borders limits the
    // frame to the sides asked for.
    if (state == cxbsPressed)
        canvas->DrawTwoColorFrame(r, clBtnShadow, clBtnHighlight, borders);
    else
        canvas->DrawTwoColorFrame(r, clBtnHighlight, clBtnShadow, borders);
}

void TcxFlatLookAndFeelPainter::DrawSortArrow(TcxCanvas* canvas, const TRect& r, bool ascending)
{
    DrawSortArrowLines(canvas, r, ascending, SortArrowSize(), clBtnHighlight, clBtnShadow);
}

int TcxFlatLookAndFeelPainter::HeaderBorderWidth() { return 1; }

TSize TcxFlatLookAndFeelPainter::SortArrowSize() { return {8, 7}; }

int TcxFlatLookAndFeelPainter::GetFooterBorderSize() { return 1; }

int TcxFlatLookAndFeelPainter::GetFooterCellBorderSize() { return 1; }

int TcxFlatLookAndFeelPainter::GetFooterSeparatorSize() { return 1; }

void TcxFlatLookAndFeelPainter::DrawFooterBorder(TcxCanvas* canvas, const TRect& r) { canvas->DrawEdge(r, false, false); }

void TcxFlatLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r)
{
    canvas->DrawEdge(r, true, true);
}

void TcxFlatLookAndFeelPainter::DrawDropDownButton(TcxCanvas* canvas, TRect r, TcxButtonState state,
                                                   bool useBlueArrow)
{
    DrawStandardDropDownButton(canvas, this, r, state, useBlueArrow);
}

void TcxFlatLookAndFeelPainter::DrawTabFrame(TcxCanvas* canvas, TRect r, int side, TcxBorders borders, bool variant)
{
    DrawStandardTabFrame(canvas, r, side, borders, variant);
}

void TcxFlatLookAndFeelPainter::DrawTabPane(TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool)
{
    canvas->DrawEdge(r, false, false, borders);
}

int TcxFlatLookAndFeelPainter::TabBorderWidth(bool) { return 1; }

void TcxFlatLookAndFeelPainter::DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r,
                                                  TcxScrollBarPart part, TcxButtonState state)
{
    // The arrow stays inside the 3-D edge, which it would otherwise overlap.
    DrawFlatScrollBarPart(canvas, this, horizontal, r, part, state, /*shrinkArrow=*/true);
}

void TcxFlatLookAndFeelPainter::DrawEdgedBand(TcxCanvas* canvas, TRect r, const TcxBackground& background,
                                              bool horizontal)
{
    DrawFlatEdgedBand(canvas, r, background, horizontal, clBtnHighlight, clBtnShadow);
}
