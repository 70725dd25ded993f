// The defaults of every painter operation.
#include "controls/foundation/painter.h"

#include "controls/foundation/geometry.h"
#include "controls/foundation/painter_resources.h"
#include "controls/foundation/painter_shapes.h"
#include "controls/foundation/radio_images.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/numbers.h"
#include "platform/user/system_metrics.h"

// Supplies the fallback look: composite drawings such as buttons, check boxes and group expand
// buttons are built here from small methods that give colours, border sizes and offsets. Many of
// those small methods return zero, a system colour or draw nothing, so a painter that replaces one
// changes each composite that asks it. Border drawing and border size are separate methods and
// must agree, because the composites inset their contents by the size. The canvas brush style is
// shared state: some methods set it and one reads it to decide whether to fill. The free functions
// at the top translate styles, scroll bar parts and text options into the values that drawing
// needs.
IMPLEMENT_CLASS(TcxCustomLookAndFeelPainter)

TcxLookAndFeelKind PainterStyleToKind(TcxLookAndFeelStyle style)
{
    // A style without a case of its own counts as standard, so DrawRadioButton has a kind to pass
    // for each painter.
    switch (style) {
    case lfsFlat: return lfFlat;
    case lfsUltraFlat: return lfUltraFlat;
    case lfsOffice11: return lfOffice11;
    default: return lfStandard;
    }
}

TcxArrowDirection ScrollBarPartArrow(bool horizontal, TcxScrollBarPart part)
{
    // A part other than sbpLineUp gets the right or down arrow, so callers should pass just the
    // two arrow parts.
    if (horizontal)
        return part == sbpLineUp ? adLeft : adRight;
    return part == sbpLineUp ? adUp : adDown;
}

unsigned TextOptionsToFlags(const TcxTextOptions& options)
{
    // The alignment values index these tables directly, so the entries must stay in the order of
    // the enums and the values within 0 to 2.
    constexpr unsigned kHorizontal[] = {tfLeft, tfRight, tfCenterH};
    constexpr unsigned kVertical[] = {tfTop, tfBottom, tfCenterV};
    unsigned flags = kHorizontal[options.AlignH] | kVertical[options.AlignV];
    flags |= options.MultiLine ? tfWordBreak : tfSingleLine;
    if (options.ShowEndEllipsis)
        flags |= tfEndEllipsis;
    return flags;
}

TcxCustomLookAndFeelPainter* PainterOf(TcxLookAndFeelPainterClass painterClass)
{
    return ClassInstanceAs<TcxCustomLookAndFeelPainter>(painterClass);
}

// General.

void TcxCustomLookAndFeelPainter::FillBackground(TcxCanvas* canvas, const TRect& r, bool useBitmap, TColor color,
                                                 TBitmap* bitmap)
{
    // With useBitmap set, the colour is ignored, and a null bitmap leaves the rectangle unpainted.
    if (!useBitmap) {
        canvas->SetBrushColor(color);
        canvas->FillRect(r);
    } else if (bitmap != nullptr) {
        canvas->FillRect(r, bitmap);
    }
}

void TcxCustomLookAndFeelPainter::DrawDropDownArrow(TcxCanvas* canvas, const TRect& r, TColor color)
{
    // The arrow takes half the width, made odd so that it ends in a single tip pixel. A width of
    // 17 gives 8, then 9, and a height of 9 / 2 + 1 = 5.
    int w = RectWidth(r) / 2;
    if (w % 2 == 0)
        ++w;
    const int h = w / 2 + 1;
    const int left = (r.Left + r.Right - w) / 2;
    // MulDiv rounds a half up where the plain division for left drops it. In a height of 16 with h
    // = 5 the top is 6, not 5, so the arrow sits on the lower side of the centre.
    const int top = MulDiv(r.Top + r.Bottom - h, 1, 2);
    FillArrow(canvas, {{{left, top}, {left + w - 1, top}, {left + w / 2, top + h - 1}}}, color);
}

void TcxCustomLookAndFeelPainter::DrawHeaderContent(TcxCanvas* canvas, const TRect& r, const TRect& textR,
                                                    TcxButtonState, const TcxTextOptions& options,
                                                    const AnsiString& text, TFont* font, TColor textColor,
                                                    TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground,
                                                    bool)
{
    // A handler that returns true has painted the background itself. With no handler, or one that
    // returns false, the plain colour is filled; the text is drawn over the result either way.
    if (!onDrawBackground || !onDrawBackground(canvas, r))
        canvas->FillRectColor(r, bkColor);
    DrawHeaderContentText(canvas, textR, options, text, font, textColor);
}

TRect TcxCustomLookAndFeelPainter::CalcFooterCellContentRect(const TRect& r)
{
    // The border size comes from the painter in use, so the text rectangle below follows it too.
    const int border = GetFooterCellBorderSize();
    return InflateRectBy(r, -border, -border);
}

TRect TcxCustomLookAndFeelPainter::CalcFooterCellTextRect(const TRect& r)
{
    // Leaves two more pixels inside the border: a border of 1 puts the text 3 pixels in from each
    // side.
    return InflateRectBy(CalcFooterCellContentRect(r), -2, -2);
}

// DrawRadioButton turns this style into the kind of image it asks for.
TcxLookAndFeelStyle TcxCustomLookAndFeelPainter::GetPainterStyle() { return lfsStandard; }

// Arrows, borders and buttons.

void TcxCustomLookAndFeelPainter::DrawFilledArrow(TcxCanvas* canvas, const TRect& r, TColor color,
                                                  TcxArrowDirection direction)
{
    FillArrow(canvas, CalculateArrowPoints(r, direction, true), color);
}

void TcxCustomLookAndFeelPainter::DrawScrollBarArrowButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state,
                                                           TcxArrowDirection direction, bool drawFace)
{
    // Without a face the button is a flat fill with no border. The arrow comes last in both cases,
    // since either fill would cover it.
    if (drawFace)
        DrawButtonFace(canvas, r, state);
    else
        canvas->FillRectColor(r, GetButtonColor(state));
    FillArrow(canvas, CalculateArrowPoints(r, direction, false), GetButtonTextColor(state, clDefault));
}

void TcxCustomLookAndFeelPainter::DrawButtonFace(TcxCanvas* canvas, const TRect& r, TcxButtonState state)
{
    // The brush is left solid afterwards; a caller that needs another style must set it again.
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->FillRectColor(r, GetButtonColor(state));
    // The fill covers the whole rectangle, border area included, so the border has to follow it.
    DrawButtonBorder(canvas, r, state);
}

void TcxCustomLookAndFeelPainter::DrawStateArrow(TcxCanvas* canvas, const TRect& r, TcxButtonState state,
                                                 TcxArrowDirection direction)
{
    TRect at = r;
    if (state == cxbsPressed)
        at = RectOffset(at, GetButtonPressedOffset(), GetButtonPressedOffset());
    if (state == cxbsDisabled) {
        // A disabled arrow looks engraved: a highlight copy one pixel right and down, then the
        // shadow-coloured arrow over it. In the other order the highlight would cover part of the
        // arrow.
        FillArrow(canvas, CalculateArrowPoints(RectOffset(at, 1, 1), direction, true), clBtnHighlight);
        FillArrow(canvas, CalculateArrowPoints(at, direction, true), clBtnShadow);
    } else {
        FillArrow(canvas, CalculateArrowPoints(at, direction, true), GetButtonTextColor(state, clDefault));
    }
}

int TcxCustomLookAndFeelPainter::GetBorderSize() { return 0; }

void TcxCustomLookAndFeelPainter::DrawBorder(TcxCanvas*, const TRect&) {}

TRect TcxCustomLookAndFeelPainter::CalcButtonBackgroundRect(const TRect& r) { return r; }

// Matches DrawButtonBorder, which draws nothing by default. A painter that draws a border must
// return its width here, or DrawButton fills its face over it.
int TcxCustomLookAndFeelPainter::GetButtonBorderSize(TcxButtonState) { return 0; }

TColor TcxCustomLookAndFeelPainter::GetButtonColor(TcxButtonState) { return clBtnFace; }

TRect TcxCustomLookAndFeelPainter::CalcButtonFocusRect(TcxCanvas*, const TRect& r)
{
    // A button too small for the four-pixel inset gets its full rectangle: at 8 by 8 the inner one
    // is empty.
    const TRect inner = InflateRectBy(r, -4, -4);
    return RectIsEmpty(inner) ? r : inner;
}

TRect TcxCustomLookAndFeelPainter::CalcButtonGroupBorders(int, int)
{
    // The result holds four border widths, not a position. Both arguments are ignored, so each
    // button of a group gets the same borders.
    const int size = GetButtonBorderSize(cxbsNormal);
    return {size, size, size, size};
}

int TcxCustomLookAndFeelPainter::ButtonExtraMetric() { return 0; }

int TcxCustomLookAndFeelPainter::GetButtonPressedOffset() { return 0; }

TColor TcxCustomLookAndFeelPainter::GetButtonTextColor(TcxButtonState state, TColor color)
{
    // The disabled colour wins even over a colour the caller gave; otherwise clDefault stands for
    // no choice and becomes the button text colour.
    if (state == cxbsDisabled)
        return clBtnShadow;
    return color == clDefault ? clBtnText : color;
}

TcxButtonState TcxCustomLookAndFeelPainter::GetButtonSymbolState(TcxButtonState state) { return state; }

void TcxCustomLookAndFeelPainter::DrawButton(TcxCanvas* canvas, TRect r, const AnsiString& caption,
                                             TcxButtonState state, bool drawBorder, TColor faceColor,
                                             TColor textColor)
{
    // The border is drawn first and the rectangle shrunk by its width, so the face fill below
    // stays inside it. Without a border the face takes the whole rectangle.
    if (drawBorder) {
        DrawButtonBorder(canvas, r, state);
        const int border = GetButtonBorderSize(state);
        r = InflateRectBy(r, -border, -border);
    }
    canvas->FillRectColor(r, faceColor == clDefault ? GetButtonColor(state) : faceColor);
    if (textColor == clDefault)
        textColor = GetButtonTextColor(state, clDefault);
    // The caption must not paint a background over the face just filled.
    canvas->GetBrush()->SetStyle(bsClear);
    // From here the rectangle serves the caption alone; the face is already painted. An odd height
    // loses its last row, and then one under 18 gains a row at the top. A height of 17 becomes 16
    // and then 17 again, one pixel higher, while 19 becomes 18 and stays.
    if (RectHeight(r) % 2 != 0)
        --r.Bottom;
    if (RectHeight(r) < 18)
        --r.Top;
    // Moves the caption and not the face, by a distance that is zero unless a painter sets one.
    if (state == cxbsPressed)
        r = RectOffset(r, GetButtonPressedOffset(), GetButtonPressedOffset());
    if (!caption.empty()) {
        canvas->GetFont()->SetColor(textColor);
        canvas->DrawText(caption, r, tfCenterH | tfCenterV | tfSingleLine | tfShowPrefix, state != cxbsDisabled);
    }
    // Puts the brush back to solid, whatever its style was on entry; DrawCheckTick fills its box
    // just when the style is solid.
    canvas->GetBrush()->SetStyle(bsSolid);
}

void TcxCustomLookAndFeelPainter::DrawButtonInGroup(TcxCanvas* canvas, TRect r, TcxButtonState state, int, int,
                                                    TColor)
{
    // Drawn like a button on its own: its place in the group and the colour argument have no
    // effect.
    DrawButton(canvas, r, "", state);
}

void TcxCustomLookAndFeelPainter::DrawButtonBorder(TcxCanvas*, const TRect&, TcxButtonState) {}

void TcxCustomLookAndFeelPainter::DrawButtonGroupBorder(TcxCanvas*, const TRect&, bool, bool) {}

// Expand buttons, check boxes and radio buttons.

void TcxCustomLookAndFeelPainter::DrawExpandButton(TcxCanvas*, const TRect&, bool, TColor) {}

bool TcxCustomLookAndFeelPainter::ExpandButtonFlag() { return true; }

void TcxCustomLookAndFeelPainter::DrawGroupExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded,
                                                        TcxButtonState state)
{
    // The button fills its face, so the chevrons must come after it. They take the text colour of
    // the same state and so turn grey when disabled.
    DrawButton(canvas, r, "", state);
    DrawGroupChevrons(canvas, r, expanded, GetButtonTextColor(state, clDefault));
}

void TcxCustomLookAndFeelPainter::DrawSmallExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded,
                                                        TColor borderColor, TColor color)
{
    canvas->FrameRect(r, borderColor);
    // With clDefault the inside keeps what was already on the canvas. Otherwise the fill stays one
    // pixel in, which preserves the frame, and the cross is drawn on top.
    if (color != clDefault)
        canvas->FillRectColor(InflateRectBy(r, -1, -1), color);
    DrawExpandCross(canvas, r, expanded, clBtnText);
}

// Zero goes with DrawExpandButton, which draws nothing by default; a painter that draws one has to
// give its size as well.
int TcxCustomLookAndFeelPainter::GetExpandButtonSize() { return 0; }

int TcxCustomLookAndFeelPainter::GetGroupExpandButtonSize() { return 15; }

bool TcxCustomLookAndFeelPainter::ShowsHotParts() { return false; }

bool TcxCustomLookAndFeelPainter::IsPointInGroupExpandButton(const TRect& r, const TPoint& p)
{
    // The whole rectangle counts as the button, corners included.
    return RectContainsPoint(r, p);
}

int TcxCustomLookAndFeelPainter::MeasureSmallExpandButton() { return 9; }

int TcxCustomLookAndFeelPainter::CheckBoxBorderWidth() { return 2; }

TColor TcxCustomLookAndFeelPainter::CheckBoxInteriorColor(TcxButtonState state)
{
    // Pressed and disabled boxes share the grey face, so the tick colour is what tells them apart.
    return state == cxbsPressed || state == cxbsDisabled ? clBtnFace : clWindow;
}

TSize TcxCustomLookAndFeelPainter::CheckBoxImageSize() { return PainterCheckBoxSize(); }

void TcxCustomLookAndFeelPainter::DrawCheckTick(TcxCanvas* canvas, const TRect& r, TcxButtonState state,
                                                bool checked, TColor tickColor)
{
    // The brush style acts as a switch: a caller that sets a clear brush keeps its own background
    // under the tick. The fill precedes the tick, which it would otherwise erase.
    if (canvas->GetBrush()->GetStyle() == bsSolid)
        canvas->FillRectColor(r, CheckBoxInteriorColor(state));
    if (checked)
        DrawCheckTickLines(canvas, r, tickColor);
}

void TcxCustomLookAndFeelPainter::DrawCheckBorder(TcxCanvas*, const TRect&, TcxButtonState) {}

void TcxCustomLookAndFeelPainter::DrawCheckButton(TcxCanvas* canvas, TRect r, TcxButtonState state, bool checked)
{
    DrawCheckBorder(canvas, r, state);
    const int border = CheckBoxBorderWidth();
    // The tick area starts inside the border. With the default width of 2, a box of 13 pixels
    // leaves 9 for the inside and the tick.
    r = InflateRectBy(r, -border, -border);
    DrawCheckTick(canvas, r, state, checked, state == cxbsDisabled ? clGrayText : clBtnText);
}

void TcxCustomLookAndFeelPainter::DrawRadioButton(TcxCanvas* canvas, int x, int y, TcxButtonState state,
                                                  bool checked, bool focused, TColor brushColor, bool isDesigning)
{
    // The image depends on the painter's style, so a painter that changes GetPainterStyle gets
    // other radio buttons without replacing this method.
    DrawRadioButtonImage(canvas, x, y, brushColor, PainterStyleToKind(GetPainterStyle()), state, checked, focused,
                         isDesigning);
}

TSize TcxCustomLookAndFeelPainter::RadioImageSize() { return RadioButtonImageSize(); }

// Reserved operations.

int TcxCustomLookAndFeelPainter::Reserved1() { return 1; }
void TcxCustomLookAndFeelPainter::Reserved2() {}
int TcxCustomLookAndFeelPainter::Reserved3() { return 0; }
// clDefault is the value that GetButtonTextColor and DrawButton take as no colour given.
TColor TcxCustomLookAndFeelPainter::Reserved4() { return clDefault; }
void TcxCustomLookAndFeelPainter::Reserved5(TcxCanvas* canvas, const TPoint& p, TCustomImageList* images, int index)
{
    // The one operation of this group that draws. A null image list is accepted and draws nothing;
    // with a list, the canvas must exist.
    if (images != nullptr)
        images->Draw(canvas->GetCanvas(), p.X, p.Y, index);
}
TSize TcxCustomLookAndFeelPainter::Reserved6() { return {}; }
void TcxCustomLookAndFeelPainter::Reserved7() {}
void TcxCustomLookAndFeelPainter::Reserved8() {}
TRect TcxCustomLookAndFeelPainter::Reserved9() { return {}; }
TColor TcxCustomLookAndFeelPainter::Reserved10() { return clDefault; }
void TcxCustomLookAndFeelPainter::Reserved11() {}
void TcxCustomLookAndFeelPainter::Reserved12() {}
void TcxCustomLookAndFeelPainter::Reserved13() {}
TRect TcxCustomLookAndFeelPainter::Reserved14() { return {}; }
TColor TcxCustomLookAndFeelPainter::Reserved15() { return clDefault; }
void TcxCustomLookAndFeelPainter::Reserved16() {}
void TcxCustomLookAndFeelPainter::Reserved17() {}
TSize TcxCustomLookAndFeelPainter::Reserved18() { return {}; }
TColor TcxCustomLookAndFeelPainter::Reserved19() { return clDefault; }
int TcxCustomLookAndFeelPainter::Reserved20() { return 0; }
void TcxCustomLookAndFeelPainter::Reserved21() {}
TSize TcxCustomLookAndFeelPainter::Reserved22() { return {}; }
