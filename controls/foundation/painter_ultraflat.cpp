/*
 * Paints controls with flat frames and shows their state by colour. Button-like parts get a frame,
 * then the rectangle is shrunk by the frame width and the rest is filled with GetButtonColor, so
 * the size getters and the drawing code have to agree. Some colours go through virtual getters
 * such as GetHotBorderColor and GetButtonShadowColor, which lets a derived painter recolour group
 * buttons and tabs without redrawing them. Scroll bar parts, edged bands and arrows are handed to
 * shared shape routines. The painter has no fields; what outlasts a call is what it leaves on the
 * canvas, such as font, brush and clip region.
 */
#include "controls/foundation/painter_ultraflat.h"

#include "controls/foundation/geometry.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/painter_flat.h"
#include "controls/foundation/painter_shapes.h"

IMPLEMENT_CLASS(TcxUltraFlatLookAndFeelPainter)

TColor GetUltraFlatHotColor() { return GetNearestDisplayColor(MixSystemColors(-2, 30, 72)); }

TColor GetUltraFlatPressedColor() { return GetNearestDisplayColor(MixSystemColors(14, 44, 40)); }

TColor TcxUltraFlatLookAndFeelPainter::GetStateBorderColor(TcxButtonState state)
{
    return state == cxbsNormal ? clBtnShadow : clHighlight;
}

TColor TcxUltraFlatLookAndFeelPainter::GetButtonShadowColor() { return clBtnShadow; }

TColor TcxUltraFlatLookAndFeelPainter::GetButtonTextColorFlat() { return clBtnText; }

TColor TcxUltraFlatLookAndFeelPainter::GetHotBorderColor() { return clHighlight; }

TcxLookAndFeelStyle TcxUltraFlatLookAndFeelPainter::GetPainterStyle() { return lfsUltraFlat; }

TColor TcxUltraFlatLookAndFeelPainter::ColorQuery33() { return clBtnShadow; }

int TcxUltraFlatLookAndFeelPainter::GetBorderSize() { return 1; }

void TcxUltraFlatLookAndFeelPainter::DrawBorder(TcxCanvas* canvas, const TRect& r) { canvas->FrameRect(r, clBtnShadow); }

// These widths match DrawButtonBorder, which draws two nested one-pixel frames for cxbsDefault and
// a single frame for the other states. Change both together, or the face will overlap the frame or
// leave a gap.
int TcxUltraFlatLookAndFeelPainter::GetButtonBorderSize(TcxButtonState state) { return state == cxbsDefault ? 2 : 1; }

// Only hot and pressed have their own face colour; normal, default and disabled buttons all get
// clBtnFace and differ by frame and text.
TColor TcxUltraFlatLookAndFeelPainter::GetButtonColor(TcxButtonState state)
{
    if (state == cxbsHot)
        return GetUltraFlatHotColor();
    if (state == cxbsPressed)
        return GetUltraFlatPressedColor();
    return clBtnFace;
}

TRect TcxUltraFlatLookAndFeelPainter::CalcButtonFocusRect(TcxCanvas*, const TRect& r)
{
    // Three pixels come off each side, so a 20 by 20 button gets a 14 by 14 focus rectangle. A
    // button 6 pixels high or less would leave nothing, and then the full rectangle is returned.
    const TRect inner = InflateRectBy(r, -3, -3);
    return RectIsEmpty(inner) ? r : inner;
}

TRect TcxUltraFlatLookAndFeelPainter::CalcButtonGroupBorders(int count, int index)
{
    // The TRect holds four border widths, not a position. Inner sides are 1 and outer sides 2: in
    // a group of three, the first button gets {2, 2, 1, 2}, the middle one {1, 2, 1, 2} and the
    // last {1, 2, 2, 2}.
    TRect borders{1, 2, 1, 2};
    if (index == 0)
        borders.Left = 2;
    if (index == count - 1 && index != 0)
        borders.Right = 2;
    return borders;
}

int TcxUltraFlatLookAndFeelPainter::ButtonExtraMetric() { return 2; }

// Content does not move when a button is pressed; the face and text colours alone show the press.
int TcxUltraFlatLookAndFeelPainter::GetButtonPressedOffset() { return 0; }

TColor TcxUltraFlatLookAndFeelPainter::GetButtonTextColor(TcxButtonState state, TColor color)
{
    // The pressed state overrides even a colour the caller asked for, because the text has to
    // contrast with the pressed face. Other states follow the base rule.
    if (state == cxbsPressed)
        return clHighlightText;
    return TcxCustomLookAndFeelPainter::GetButtonTextColor(state, color);
}

TcxButtonState TcxUltraFlatLookAndFeelPainter::GetButtonSymbolState(TcxButtonState) { return cxbsNormal; }

void TcxUltraFlatLookAndFeelPainter::DrawButtonInGroup(TcxCanvas* canvas, TRect r, TcxButtonState state, int count,
                                                       int index, TColor frameColor)
{
    // One pixel is given up at the top and bottom, and at the left or right only on the outer
    // buttons, which leaves room for the group's own frame. With three buttons, the first at {0,
    // 0, 20, 20} becomes {1, 1, 20, 19}.
    r = InflateRectBy(r, 0, -1);
    if (index == 0)
        ++r.Left;
    if (count == index + 1)
        --r.Right;
    if (state == cxbsNormal || state == cxbsDisabled) {
        canvas->FrameRect(r, frameColor);
        r = InflateRectBy(r, -1, -1);
    } else {
        // Active buttons get no full frame, just a one-pixel line towards each neighbour. For the
        // first of three buttons, now {1, 1, 20, 19}, the line fills {19, 1, 20, 19} and the face
        // is left with {1, 1, 19, 19}.
        canvas->SetBrushColor(GetHotBorderColor());
        if (index > 0) {
            canvas->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
            ++r.Left;
        }
        if (index < count - 1) {
            canvas->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
            --r.Right;
        }
    }
    canvas->FillRectColor(r, GetButtonColor(state));
}

void TcxUltraFlatLookAndFeelPainter::DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state)
{
    // The last branch serves hot and pressed, which share the highlight frame and are told apart
    // by their face.
    switch (state) {
    case cxbsDefault:
        canvas->FrameRect(r, clWindowFrame);
        canvas->FrameRect(InflateRectBy(r, -1, -1), clWindowFrame);
        break;
    case cxbsNormal: canvas->FrameRect(r, clBtnText); break;
    case cxbsDisabled: canvas->FrameRect(r, clBtnShadow); break;
    default: canvas->FrameRect(r, clHighlight); break;
    }
}

void TcxUltraFlatLookAndFeelPainter::DrawButtonGroupBorder(TcxCanvas* canvas, const TRect& r, bool dark, bool hot)
{
    // The dark flag wins over hot, so a group with both set is framed in clBtnText.
    canvas->FrameRect(r, dark ? clBtnText : hot ? GetHotBorderColor() : clBtnShadow);
}

void TcxUltraFlatLookAndFeelPainter::DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor color)
{
    canvas->FrameRect(r, clBtnShadow);
    canvas->FillRectColor(InflateRectBy(r, -1, -1), color == clDefault ? clBtnFace : color);
    DrawExpandCross(canvas, r, expanded, clBtnText);
    // Taking the button out of the clip region keeps a later background fill from painting over
    // it. It has to be the last step, since anything drawn here afterwards would be clipped away.
    canvas->ExcludeRectFromClip(r);
}

int TcxUltraFlatLookAndFeelPainter::GetExpandButtonSize() { return 11; }

bool TcxUltraFlatLookAndFeelPainter::ShowsHotParts() { return true; }

void TcxUltraFlatLookAndFeelPainter::DrawCheckBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state)
{
    canvas->FrameRect(r, clBtnText);
    // The second frame takes the interior colour for the state, so the box looks one pixel thick
    // while its outer two pixels are already painted.
    canvas->FrameRect(InflateRectBy(r, -1, -1), CheckBoxInteriorColor(state));
}

void TcxUltraFlatLookAndFeelPainter::DrawHeaderSimple(TcxCanvas* canvas, const TRect& r, const TRect& textR,
                                                      TcxNeighbors neighbors, TcxBorders borders,
                                                      TcxButtonState state, const TcxTextOptions& options,
                                                      const AnsiString& text, TFont* font, TColor textColor,
                                                      TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground)
{
    // The content goes first and the border second, so the border lines end up on top of the
    // background.
    DrawHeaderContent(canvas, r, InflateRectBy(textR, -1, -1), state, options, text, font, textColor, bkColor,
                      onDrawBackground, false);
    DrawHeaderBorder(canvas, InflateRectBy(r, -1, -1), neighbors, borders);
}

void TcxUltraFlatLookAndFeelPainter::DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors, TcxBorders borders)
{
    // Right and bottom lines are drawn whatever the caller passes; left and top are added on
    // request. The neighbours are ignored here.
    TcxBorders sides{bRight, bBottom};
    if (borders.Contains(bLeft))
        sides.Include(bLeft);
    if (borders.Contains(bTop))
        sides.Include(bTop);
    canvas->FrameRect(r, clBtnText, 1, sides);
}

void TcxUltraFlatLookAndFeelPainter::DrawHeaderSectionBorder(TcxCanvas* canvas, const TRect& r, TcxBorders borders,
                                                             TcxButtonState state)
{
    canvas->FrameRect(r, state == cxbsDisabled ? clBtnShadow : clBlack, 1, borders);
}

void TcxUltraFlatLookAndFeelPainter::DrawHeaderSectionContent(TcxCanvas* canvas, const TRect& r, const TRect& textR,
                                                              TcxButtonState state, const TcxTextOptions& options,
                                                              const AnsiString& text, TFont* font, TColor textColor,
                                                              TColor bkColor)
{
    // In these three states the state colour replaces the caller's bkColor; normal and default
    // sections keep it.
    if (state == cxbsHot || state == cxbsPressed || state == cxbsDisabled)
        bkColor = GetButtonColor(state);
    canvas->FillRectColor(r, bkColor);
    // A null font keeps the one already on the canvas. The colour is set after the font so that
    // textColor is what remains in either case, and the text routine then gets nullptr because the
    // font is already in place.
    if (font != nullptr)
        canvas->SetFont(font);
    canvas->GetFont()->SetColor(textColor);
    DrawHeaderSectionText(canvas, CalcHeaderSectionTextRect(textR, state), state, options, text, nullptr, textColor);
}

void TcxUltraFlatLookAndFeelPainter::DrawSortArrow(TcxCanvas* canvas, const TRect& r, bool ascending)
{
    DrawSortArrowLines(canvas, r, ascending, SortArrowSize(), clBtnShadow, clBtnShadow);
}

TcxBorders TcxUltraFlatLookAndFeelPainter::HeaderBorderSides(TcxNeighbors neighbors)
{
    // A side shared with a left or top neighbour is dropped, because that neighbour keeps its own
    // right or bottom side. The shared line is thus counted once: with only nLeft set, the result
    // is top, right and bottom.
    TcxBorders sides = cxBordersAll;
    if (neighbors.Contains(nLeft))
        sides.Exclude(bLeft);
    if (neighbors.Contains(nTop))
        sides.Exclude(bTop);
    return sides;
}

int TcxUltraFlatLookAndFeelPainter::HeaderBorderWidth() { return 1; }

TSize TcxUltraFlatLookAndFeelPainter::SortArrowSize() { return {7, 8}; }

TcxBorders TcxUltraFlatLookAndFeelPainter::FooterCellBorderSides() { return TcxBorders{bRight, bBottom}; }

int TcxUltraFlatLookAndFeelPainter::GetFooterBorderSize() { return 1; }

int TcxUltraFlatLookAndFeelPainter::GetFooterCellBorderSize() { return 1; }

int TcxUltraFlatLookAndFeelPainter::GetFooterSeparatorSize() { return 2; }

void TcxUltraFlatLookAndFeelPainter::DrawFooterBorder(TcxCanvas* canvas, const TRect& r)
{
    canvas->FrameRect(r, GetFooterSeparatorColor(), 1, TcxBorders{bRight, bBottom});
}

void TcxUltraFlatLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas* canvas, const TRect& r)
{
    canvas->FrameRect(r, GetFooterSeparatorColor());
}

void TcxUltraFlatLookAndFeelPainter::DrawDropDownButton(TcxCanvas* canvas, TRect r, TcxButtonState state,
                                                        bool useBlueArrow)
{
    canvas->FrameRect(r, GetStateBorderColor(state));
    r = InflateRectBy(r, -1, -1);
    canvas->FillRectColor(r, GetButtonColor(state));
    // TColor stores blue in the high byte, so 0xFF0000 is pure blue and not red. Without
    // useBlueArrow the arrow follows the text colour for the state.
    DrawDropDownArrow(canvas, r, useBlueArrow ? TColor(0xFF0000) : GetButtonTextColor(state, clDefault));
}

TSize TcxUltraFlatLookAndFeelPainter::GetSmallCloseButtonSize() { return {16, 15}; }

void TcxUltraFlatLookAndFeelPainter::DrawTabFrame(TcxCanvas* canvas, TRect r, int side, TcxBorders, bool variant)
{
    // One edge is picked out in the text colour: side 3 when variant is set, side 2 when it is
    // not. The latter is also shortened at the bottom by the tab border width, so a bottom of 20
    // becomes 19; all other edges keep their length and take the shadow colour.
    const bool selectedEdge = (variant && side == 3) || (!variant && side == 2);
    if (!variant && side == 2)
        r.Bottom -= TabBorderWidth(false);
    canvas->FillRectColor(r, selectedEdge ? GetButtonTextColorFlat() : GetButtonShadowColor());
}

void TcxUltraFlatLookAndFeelPainter::DrawTabPane(TcxCanvas* canvas, const TRect& r, TcxBorders borders, bool vertical)
{
    canvas->FrameRect(r, GetButtonShadowColor(), TabBorderWidth(vertical), borders);
}

int TcxUltraFlatLookAndFeelPainter::TabBorderWidth(bool) { return 1; }

void TcxUltraFlatLookAndFeelPainter::DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r,
                                                       TcxScrollBarPart part, TcxButtonState state)
{
    // Passing this painter along gives the shared routine access to the overrides of a derived
    // painter.
    DrawFlatScrollBarPart(canvas, this, horizontal, r, part, state, /*shrinkArrow=*/false);
}

void TcxUltraFlatLookAndFeelPainter::DrawNavigatorButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state)
{
    // The fifth argument is drawBorder: a navigator button is framed only while hot or pressed,
    // and otherwise shows just its face.
    DrawButton(canvas, r, "", state, state == cxbsHot || state == cxbsPressed);
}

void TcxUltraFlatLookAndFeelPainter::DrawEdgedBand(TcxCanvas* canvas, TRect r, const TcxBackground& background,
                                                   bool horizontal)
{
    DrawFlatEdgedBand(canvas, r, background, horizontal, ColorQuery33(), ColorQuery33());
}
