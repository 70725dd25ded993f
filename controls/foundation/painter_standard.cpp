/*
 * Paints the classic three-dimensional look from system colours, building edges out of nested
 * one-pixel frames and DrawEdge calls. The size methods report how many pixels those edges take
 * up, so a drawing method and its matching metric have to change together. Header, drop-down, tab
 * and scroll-bar page drawings are free functions that the class methods forward to, which lets
 * another painter use them without inheriting. Group expand buttons are passed on to the flat
 * painter, and page patterns come from the shared painter resources.
 */
#include "controls/foundation/painter_standard.h"

#include "controls/foundation/geometry.h"
#include "controls/foundation/painter_flat.h"
#include "controls/foundation/painter_resources.h"
#include "controls/foundation/painter_shapes.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/user_drawing.h"

IMPLEMENT_CLASS(TcxStandardLookAndFeelPainter)

namespace {
constexpr TcxBorders kLeftTop{bLeft, bTop};
constexpr TcxBorders kRightBottom{bRight, bBottom};

// Two nested one-pixel frames, each left-top / right-bottom.
void DrawNestedFrames(TcxCanvas* canvas, const TRect& r, TColor outerLT, TColor outerRB, TColor innerLT,
                      TColor innerRB, TcxBorders borders = cxBordersAll)
{
    // The inner rectangle is inset on all four sides even when borders leaves some out, so an
    // omitted side still costs the inner frame one pixel there.
    canvas->DrawTwoColorFrame(r, outerLT, outerRB, borders);
    canvas->DrawTwoColorFrame(InflateRectBy(r, -1, -1), innerLT, innerRB, borders);
}

void DrawScrollBarPartFrame(TcxCanvas* canvas, const TRect& r, bool pressedArrow)
{
    if (pressedArrow)
        DrawNestedFrames(canvas, r, clBtnShadow, clBtnShadow, clBtnFace, clBtnFace);
    else
        DrawNestedFrames(canvas, r, clBtnFace, cl3DDkShadow, clBtnHighlight, clBtnShadow);
}

UINT ScrollArrowFlag(TcxArrowDirection direction)
{
    constexpr UINT kFlags[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT};
    // Indexed by the enum value, so TcxArrowDirection has to run up, down, left, right from 0.
    return kFlags[direction];
}
} // namespace

void DrawStandardHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors)
{
    canvas->DrawEdge(r, false, false);
    // Softens the joint with a neighbouring header by recolouring pixels near the ends of the
    // shared edge. This has to follow DrawEdge, which would paint over them. In a cell of 50 by 20
    // at the origin the left pixels are (0, 1) and (0, 18).
    if (neighbors.Contains(nLeft)) {
        canvas->SetPixel(r.Left, r.Top + 1, clBtnFace);
        canvas->SetPixel(r.Left, r.Bottom - 2, clBtnFace);
    }
    if (neighbors.Contains(nRight)) {
        canvas->SetPixel(r.Right - 1, r.Top, clBtnHighlight);
        canvas->SetPixel(r.Right - 1, r.Top + 1, clBtnFace);
        canvas->SetPixel(r.Right - 1, r.Bottom - 2, clBtnFace);
    }
}

void DrawStandardDropDownButton(TcxCanvas* canvas, TcxCustomLookAndFeelPainter* painter, TRect r,
                                TcxButtonState state, bool useBlueArrow)
{
    if (state == cxbsPressed)
        canvas->DrawEdge(r, true, true);
    else
        canvas->DrawEdge(r, false, false);
    r = InflateRectBy(r, -1, -1);
    canvas->FillRectColor(r, clBtnFace);
    // The arrow goes through the painter passed in, so a caller can have its own arrow shape.
    // Colours hold blue, green and red from the high byte down, which makes 0xFF0000 pure blue.
    painter->DrawDropDownArrow(canvas, r, useBlueArrow ? TColor(0xFF0000) : clBtnText);
}

void DrawStandardTabFrame(TcxCanvas* canvas, TRect r, int side, TcxBorders borders, bool variant)
{
    TColor color = clBtnHighlight;
    if (variant) {
        // The fill starts two rows in at a bordered end and one row in otherwise, then single
        // pixels one column to the right close the corners. With r {0, 0, 1, 20} and both borders,
        // rows 2 to 17 are filled and the dots land at (1, 1) and (1, 18).
        if (side == 0) {
            r.Top += borders.Contains(bTop) ? 2 : 1;
            r.Bottom -= borders.Contains(bBottom) ? 2 : 1;
            canvas->SetPixel(r.Left + 1, r.Top - 1, clBtnHighlight);
            canvas->SetPixel(r.Left + 1, r.Bottom, clBtnHighlight);
        } else if ((side == 1 || side == 3) && borders.Contains(bLeft)) {
            r.Left += 1;
        }
        if (side == 3)
            color = clBtnShadow;
    } else {
        if (side == 0 || side == 2) {
            if (borders.Contains(bTop))
                r.Top += 2;
            if (borders.Contains(bBottom))
                r.Bottom -= 1;
        } else if (side == 1) {
            // Both ends give up a column, and the dots go into those columns one row lower: for
            // {0, 0, 40, 1} columns 1 to 38 are filled and the dots are (0, 1) and (39, 1).
            r.Left += 1;
            r.Right -= 1;
            canvas->SetPixel(r.Left - 1, r.Top + 1, clBtnHighlight);
            canvas->SetPixel(r.Right, r.Top + 1, clBtnHighlight);
        }
        if (side == 2)
            color = clBtnShadow;
    }
    canvas->FillRectColor(r, color);
}

void FillScrollBarPage(TcxCanvas* canvas, const TRect& r, bool pressed)
{
    canvas->FillRect(r, ScrollBarPattern(pressed));
}

TcxLookAndFeelStyle TcxStandardLookAndFeelPainter::GetPainterStyle() { return lfsStandard; }

TColor TcxStandardLookAndFeelPainter::ColorQuery35() { return clWindow; }

int TcxStandardLookAndFeelPainter::GetBorderSize() { return 2; }

void TcxStandardLookAndFeelPainter::DrawBorder(TcxCanvas* canvas, const TRect& r)
{
    DrawNestedFrames(canvas, r, clBtnShadow, clBtnHighlight, cl3DDkShadow, cl3DLight);
}

// The default button has an extra black frame outside the two nested ones, hence 3; pressed has
// black plus one shadow frame, hence 2.
int TcxStandardLookAndFeelPainter::GetButtonBorderSize(TcxButtonState state) { return state == cxbsDefault ? 3 : 2; }

int TcxStandardLookAndFeelPainter::ButtonExtraMetric() { return 1; }

int TcxStandardLookAndFeelPainter::GetButtonPressedOffset() { return 1; }

void TcxStandardLookAndFeelPainter::DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state)
{
    TRect raised = r;
    if (state == cxbsPressed || state == cxbsDefault) {
        canvas->FrameRect(r, clBlack);
        raised = InflateRectBy(r, -1, -1);
    }
    if (state == cxbsPressed)
        canvas->FrameRect(raised, clBtnShadow);
    else
        DrawNestedFrames(canvas, raised, clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow);
}

void TcxStandardLookAndFeelPainter::DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color)
{
    canvas->DrawEdge(r, false, false, kLeftTop);
    canvas->DrawEdge(r, false, true, kRightBottom);
    // The right and bottom carry two edge lines, the second drawn one pixel in from the first. For
    // a 12 pixel button edged is 11 by 11, and the fill covers the 9 by 9 inside it.
    const TRect edged{r.Left, r.Top, r.Right - 1, r.Bottom - 1};
    canvas->DrawEdge(edged, false, false, kRightBottom);
    canvas->FillRectColor({edged.Left + 1, edged.Top + 1, edged.Right - 1, edged.Bottom - 1},
                          color == clDefault ? clBtnFace : color);
    // The cross is centred inside the edges, so it keeps a pixel clear of them.
    DrawExpandCross(canvas, edged, expanded, clBtnText);
    // Keeps later painting of the surroundings off the finished button, so this has to come last.
    canvas->ExcludeRectFromClip(r);
}

void TcxStandardLookAndFeelPainter::DrawGroupExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded,
                                                          TcxButtonState state)
{
    PainterOf(ClassOf<TcxFlatLookAndFeelPainter>())->DrawGroupExpandButton(canvas, r, expanded, state);
}

int TcxStandardLookAndFeelPainter::GetExpandButtonSize() { return 12; }

bool TcxStandardLookAndFeelPainter::ShowsHotParts() { return false; }

void TcxStandardLookAndFeelPainter::DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState)
{
    DrawNestedFrames(canvas, r, cl3DDkShadow, cl3DLight, clBtnShadow, clBtnHighlight);
}

void TcxStandardLookAndFeelPainter::DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors,
                                                     TcxBorders)
{
    DrawStandardHeaderBorder(canvas, r, neighbors);
}

void TcxStandardLookAndFeelPainter::DrawHeaderSectionBorder(TcxCanvas* canvas, const TRect& r, TcxBorders borders,
                                                            TcxButtonState state)
{
    if (state == cxbsPressed)
        canvas->DrawTwoColorFrame(r, clBtnShadow, clBtnShadow, borders);
    else
        DrawNestedFrames(canvas, r, clBtnHighlight, cl3DDkShadow, cl3DLight, clBtnShadow, borders);
}

void TcxStandardLookAndFeelPainter::DrawSortArrow(TcxCanvas* canvas, const TRect& r, bool ascending)
{
    DrawSortArrowLines(canvas, r, ascending, SortArrowSize(), clBtnHighlight, clBtnShadow);
}

int TcxStandardLookAndFeelPainter::HeaderBorderWidth() { return 1; }

int TcxStandardLookAndFeelPainter::HeaderSectionBorderWidth(TcxButtonState state)
{
    return state == cxbsPressed ? 1 : 2;
}

// The even width makes DrawSortArrowLines give the arrow a two-pixel tip.
TSize TcxStandardLookAndFeelPainter::SortArrowSize() { return {8, 7}; }

int TcxStandardLookAndFeelPainter::GetFooterBorderSize() { return 1; }

int TcxStandardLookAndFeelPainter::GetFooterCellBorderSize() { return 1; }

int TcxStandardLookAndFeelPainter::GetFooterSeparatorSize() { return 1; }

void TcxStandardLookAndFeelPainter::DrawFooterBorder(TcxCanvas* canvas, const TRect& r)
{
    canvas->DrawEdge(r, false, false);
}

void TcxStandardLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r)
{
    canvas->DrawEdge(r, true, true);
}

void TcxStandardLookAndFeelPainter::DrawDropDownButton(TcxCanvas* canvas, TRect r, TcxButtonState state,
                                                       bool useBlueArrow)
{
    DrawStandardDropDownButton(canvas, this, r, state, useBlueArrow);
}

void TcxStandardLookAndFeelPainter::DrawTabFrame(TcxCanvas* canvas, TRect r, int side, TcxBorders borders,
                                                 bool variant)
{
    DrawStandardTabFrame(canvas, r, side, borders, variant);
}

void TcxStandardLookAndFeelPainter::DrawTabPane(TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool)
{
    canvas->DrawEdge(r, false, false, borders);
}

int TcxStandardLookAndFeelPainter::TabBorderWidth(bool) { return 1; }

void TcxStandardLookAndFeelPainter::DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r,
                                                      TcxScrollBarPart part, TcxButtonState state)
{
    // A disabled bar shows no thumb, and an empty part has nothing to paint.
    if (RectIsEmpty(r) || (part == sbpThumbnail && state == cxbsDisabled) || part == sbpNone)
        return;
    // Hot looks the same as normal here, in line with ShowsHotParts returning false.
    if (state == cxbsHot)
        state = cxbsNormal;
    switch (part) {
    case sbpPageUp:
    case sbpPageDown:
        FillScrollBarPage(canvas, r, state == cxbsPressed);
        break;
    case sbpThumbnail: {
        DrawScrollBarPartFrame(canvas, r, false);
        // This class returns 2 for the normal state, the width of the frame just drawn, so the
        // fill leaves the edges alone.
        const int border = GetButtonBorderSize(cxbsNormal);
        canvas->FillRectColor(InflateRectBy(r, -border, -border), clBtnFace);
        break;
    }
    default: {
        const bool pressed = state == cxbsPressed;
        // DrawFrameControl takes a pointer to a writable rectangle, so it gets a copy, moved by
        // one pixel while pressed to make the arrow sink.
        TRect at = pressed ? RectOffset(r, 1, 1) : r;
        UINT flags = ScrollArrowFlag(ScrollBarPartArrow(horizontal, part));
        if (state == cxbsDisabled)
            flags |= DFCS_INACTIVE;
        if (pressed)
            flags |= DFCS_FLAT;
        DrawFrameControl(canvas->GetHandle(), &at, DFC_SCROLL, flags);
        // Goes on after the glyph so that it covers the edge DrawFrameControl paints itself.
        DrawScrollBarPartFrame(canvas, r, pressed);
        break;
    }
    }
}

void TcxStandardLookAndFeelPainter::DrawHeaderWithArrows(TcxCanvas* canvas, const TRect& r, const AnsiString& text,
                                                         TcxNeighbors neighbors, const TcxViewParams& viewParams,
                                                         int arrows, int arrowOffset,
                                                         const TcxDrawBackgroundEvent& onDrawBackground)
{
    // The side towards a neighbour gets no black line, so two adjoining headers do not double it.
    TcxBorders sides = cxBordersAll;
    if (neighbors.Contains(nLeft))
        sides.Exclude(bLeft);
    if (neighbors.Contains(nRight))
        sides.Exclude(bRight);
    canvas->FrameRect(r, clBlack, 1, sides);
    const TRect content = CalcHeaderContentRect(r, sides);
    const TcxTextOptions centred{taCenter, taVerticalCenter, false, false};
    // The content rectangle is passed twice, as the header's bounds and as its text area. The
    // arrows follow last so that the header face cannot cover them.
    DrawHeader(canvas, content, content, neighbors, cxBordersAll, cxbsNormal, centred, text, viewParams.Font,
               viewParams.TextColor, viewParams.Color, onDrawBackground);
    DrawHeaderArrows(canvas, r, GetBorderSize(), arrows, arrowOffset);
}

void TcxStandardLookAndFeelPainter::DrawEdgedBand(TcxCanvas* canvas, TRect r, const TcxBackground& background,
                                                  bool horizontal)
{
    // The face and dark shadow pair goes first; DrawFlatEdgedBand then adds the highlight and
    // shadow pair together with the background.
    DrawBandLines(canvas, r, horizontal, clBtnFace, cl3DDkShadow);
    DrawFlatEdgedBand(canvas, r, background, horizontal, clBtnHighlight, clBtnShadow);
}
