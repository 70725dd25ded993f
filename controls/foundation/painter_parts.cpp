// The defaults of the header, footer, tab, indicator and scroll-bar operations.
#include "controls/foundation/painter.h"

#include "controls/foundation/geometry.h"
#include "controls/foundation/painter_resources.h"
#include "controls/foundation/painter_shapes.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/system_metrics.h"

// Headers.

void TcxCustomLookAndFeelPainter::DrawHeader(TcxCanvas* canvas, const TRect& r, const TRect& textR,
                                             TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state,
                                             const TcxTextOptions& options, const AnsiString& text, TFont* font,
                                             TColor textColor, TColor bkColor,
                                             const TcxDrawBackgroundEvent& onDrawBackground, bool, bool)
{
    // The border goes on the full rectangle, the content on what CalcHeaderContentRect leaves of
    // it. textR is passed on unshrunk, so the caller must already have placed it inside the
    // borders. The last two flags are ignored here, and the final false marks this as a header and
    // not a footer cell.
    DrawHeaderBorder(canvas, r, neighbors, borders);
    DrawHeaderContent(canvas, CalcHeaderContentRect(r, borders), textR, state, options, text, font, textColor,
                      bkColor, onDrawBackground, false);
}

void TcxCustomLookAndFeelPainter::DrawHeaderSimple(TcxCanvas* canvas, const TRect& r, const TRect& textR,
                                                   TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state,
                                                   const TcxTextOptions& options, const AnsiString& text,
                                                   TFont* font, TColor textColor, TColor bkColor,
                                                   const TcxDrawBackgroundEvent& onDrawBackground)
{
    // Goes through the virtual DrawHeader, so a painter that overrides that one changes this one
    // as well.
    DrawHeader(canvas, r, textR, neighbors, borders, state, options, text, font, textColor, bkColor,
               onDrawBackground, false, false);
}

// Draws nothing, which matches the default HeaderBorderWidth of 0: the content then covers the
// whole header. A painter that draws a border here has to override the width too.
void TcxCustomLookAndFeelPainter::DrawHeaderBorder(TcxCanvas*, const TRect&, TcxNeighbors, TcxBorders) {}

void TcxCustomLookAndFeelPainter::InvertHeaderRect(TcxCanvas* canvas, const TRect& r) { canvas->InvertRect(r); }

// Splits the work like DrawHeader, but the inset depends on the button state and not on the set of
// borders. The neighbours are not used.
void TcxCustomLookAndFeelPainter::DrawHeaderSection(TcxCanvas* canvas, const TRect& r, const TRect& textR,
                                                    TcxNeighbors, TcxBorders borders, TcxButtonState state,
                                                    const TcxTextOptions& options, const AnsiString& text,
                                                    TFont* font, TColor textColor, TColor bkColor)
{
    DrawHeaderSectionBorder(canvas, r, borders, state);
    DrawHeaderSectionContent(canvas, CalcHeaderSectionContentRect(r, state), textR, state, options, text, font,
                             textColor, bkColor);
}

// Although this draws nothing, HeaderSectionBorderWidth still returns 1, so with both defaults the
// outermost pixel on each side of the section keeps whatever was there before.
void TcxCustomLookAndFeelPainter::DrawHeaderSectionBorder(TcxCanvas*, const TRect&, TcxBorders, TcxButtonState) {}

void TcxCustomLookAndFeelPainter::DrawHeaderSectionContent(TcxCanvas* canvas, const TRect& r, const TRect& textR,
                                                           TcxButtonState state, const TcxTextOptions& options,
                                                           const AnsiString& text, TFont* font, TColor textColor,
                                                           TColor bkColor)
{
    canvas->FillRectColor(r, bkColor);
    // Only the text rectangle moves in the pressed state; the fill above stays in place.
    DrawHeaderSectionText(canvas, CalcHeaderSectionTextRect(textR, state), state, options, text, font, textColor);
}

void TcxCustomLookAndFeelPainter::DrawHeaderSectionText(TcxCanvas* canvas, const TRect& textR,
                                                        TcxButtonState state, const TcxTextOptions& options,
                                                        const AnsiString& text, TFont* font, TColor textColor)
{
    // With a clear brush the text is drawn without a filled background. The disabled look depends
    // on it: an opaque second copy would wipe out the highlight copy beneath it.
    canvas->GetBrush()->SetStyle(bsClear);
    // A null font leaves the canvas font as it is. The font has to be set before the colours
    // below, because assigning it afterwards would replace them.
    if (font != nullptr)
        canvas->SetFont(font);
    const unsigned flags = TextOptionsToFlags(options);
    if (state == cxbsDisabled) {
        // Disabled text is embossed: a highlight copy one pixel right and down, then the
        // shadow-coloured copy drawn over it at the normal place. The caller's textColor is
        // ignored in this state.
        canvas->GetFont()->SetColor(clBtnHighlight);
        canvas->DrawText(text, RectOffset(textR, 1, 1), flags);
        canvas->GetFont()->SetColor(clBtnShadow);
    } else if (textColor != clDefault) {
        // Reached only for an explicit colour; clDefault keeps the colour the font already has.
        canvas->GetFont()->SetColor(textColor);
    }
    canvas->DrawText(text, textR, flags);
    // The style is set to solid whatever it was on entry, so a caller that needs another brush
    // style must set it again.
    canvas->GetBrush()->SetStyle(bsSolid);
}

void TcxCustomLookAndFeelPainter::DrawSortArrow(TcxCanvas*, const TRect&, bool) {}

TcxBorders TcxCustomLookAndFeelPainter::HeaderBorderSides(TcxNeighbors) { return cxBordersAll; }

int TcxCustomLookAndFeelPainter::HeaderBorderWidth() { return 0; }

// Grows r on the sides that are asked for in borders but that HeaderBorderSides does not include.
// With a width of 1, own sides left and top, and all borders requested, (10, 10, 50, 30) becomes
// (10, 10, 51, 31). With the defaults here r comes back unchanged, as all sides are the header's
// own and the width is 0.
TRect TcxCustomLookAndFeelPainter::CalcHeaderOuterRect(const TRect& r, TcxNeighbors neighbors, TcxBorders borders)
{
    const TcxBorders grow = borders - HeaderBorderSides(neighbors);
    const int w = HeaderBorderWidth();
    return InflateRectBySides(r, grow.Contains(bLeft) ? w : 0, grow.Contains(bTop) ? w : 0,
                              grow.Contains(bRight) ? w : 0, grow.Contains(bBottom) ? w : 0);
}

// Moves in only the sides that have a border. With a width of 1 and borders left and top, (0, 0,
// 100, 20) gives (1, 1, 100, 20).
TRect TcxCustomLookAndFeelPainter::CalcHeaderContentRect(const TRect& r, TcxBorders borders)
{
    const int w = HeaderBorderWidth();
    return InflateRectBySides(r, borders.Contains(bLeft) ? -w : 0, borders.Contains(bTop) ? -w : 0,
                              borders.Contains(bRight) ? -w : 0, borders.Contains(bBottom) ? -w : 0);
}

bool TcxCustomLookAndFeelPainter::HeaderFlagFirst() { return true; }

// Counts a top and a bottom border whatever sides are really drawn, plus 4 pixels of room: a text
// height of 13 gives 17 with the default width of 0 and 19 with a width of 1.
int TcxCustomLookAndFeelPainter::CalcHeaderHeight(int textHeight) { return textHeight + 2 * HeaderBorderWidth() + 4; }

int TcxCustomLookAndFeelPainter::HeaderSectionBorderWidth(TcxButtonState) { return 1; }

// Shifts the rectangle without resizing it, so a pressed caption moves by one pixel but wraps and
// aligns as before: (4, 2, 60, 18) becomes (5, 3, 61, 19).
TRect TcxCustomLookAndFeelPainter::CalcHeaderSectionTextRect(const TRect& r, TcxButtonState state)
{
    return state == cxbsPressed ? RectOffset(r, 1, 1) : r;
}

TRect TcxCustomLookAndFeelPainter::CalcHeaderSectionContentRect(const TRect& r, TcxButtonState state)
{
    const int w = HeaderSectionBorderWidth(state);
    return InflateRectBy(r, -w, -w);
}

int TcxCustomLookAndFeelPainter::CalcHeaderWidth(TcxCanvas* canvas, TcxBorders borders, const AnsiString& text,
                                                 TFont* font)
{
    // With a null font the text is measured in whatever font the canvas holds. A font given here
    // stays selected after the call.
    if (font != nullptr)
        canvas->SetFont(font);
    int width = canvas->GetTextWidth(text) + 4;
    if (borders.Contains(bLeft))
        width += HeaderBorderWidth();
    if (borders.Contains(bRight))
        width -= HeaderBorderWidth();
    return width;
}

bool TcxCustomLookAndFeelPainter::HeaderFlagSecond() { return false; }

// The width is fixed, while the height follows the virtual SortArrowSize, so a painter that
// overrides only the arrow size gets a matching area height.
TSize TcxCustomLookAndFeelPainter::SortArrowAreaSize() { return {16, SortArrowSize().cy}; }

TSize TcxCustomLookAndFeelPainter::SortArrowSize() { return {0, 0}; }

void TcxCustomLookAndFeelPainter::DrawFooterBackground(TcxCanvas* canvas, const TRect& r, bool useBitmap,
                                                       TColor color, TBitmap* bitmap)
{
    FillBackground(canvas, r, useBitmap, color, bitmap);
}

TcxBorders TcxCustomLookAndFeelPainter::FooterCellBorderSides() { return cxBordersAll; }

// Footers, small buttons, tabs, indicators and the rest.

int TcxCustomLookAndFeelPainter::GetFooterBorderSize() { return 0; }
int TcxCustomLookAndFeelPainter::GetFooterCellBorderSize() { return 0; }
int TcxCustomLookAndFeelPainter::GetFooterSeparatorSize() { return 0; }
bool TcxCustomLookAndFeelPainter::FooterFlag() { return true; }
TColor TcxCustomLookAndFeelPainter::GetFooterSeparatorColor() { return clBtnShadow; }
int TcxCustomLookAndFeelPainter::FooterMetric() { return 1; }

// Footer cells reuse the header's content drawing, so an override of DrawHeaderContent changes
// them too. The text rectangle is worked out from the full cell, not from the content rectangle.
void TcxCustomLookAndFeelPainter::DrawFooterCell(TcxCanvas* canvas, const TRect& r, TAlignment alignH,
                                                 TVerticalAlignment alignV, bool multiLine, const AnsiString& text,
                                                 TFont* font, TColor textColor, TColor bkColor,
                                                 const TcxDrawBackgroundEvent& onDrawBackground)
{
    DrawFooterCellBorder(canvas, r);
    const TcxTextOptions options{alignH, alignV, multiLine, false};
    DrawHeaderContent(canvas, CalcFooterCellContentRect(r), CalcFooterCellTextRect(r), cxbsDefault, options, text,
                      font, textColor, bkColor, onDrawBackground, true);
}

void TcxCustomLookAndFeelPainter::DrawFooterBorder(TcxCanvas*, const TRect&) {}

void TcxCustomLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas*, const TRect&) {}

void TcxCustomLookAndFeelPainter::DrawFooterContent(TcxCanvas* canvas, const TRect& r, const TcxBackground& background)
{
    // An empty rectangle is skipped; otherwise the background is drawn with no border sides and a
    // border width of 0.
    if (!RectIsEmpty(r))
        canvas->DrawBorderedBackground(r, background, {}, clDefault, 0, false);
}

void TcxCustomLookAndFeelPainter::DrawFooterSeparator(TcxCanvas* canvas, const TRect& r)
{
    canvas->FillRectColor(r, GetFooterSeparatorColor());
}

void TcxCustomLookAndFeelPainter::DrawCheckButtonCell(TcxCanvas* canvas, const TRect& r, TcxButtonState state,
                                                      bool checked)
{
    DrawCheckButton(canvas, r, state, checked);
}

void TcxCustomLookAndFeelPainter::DrawSmallCloseButton(TcxCanvas* canvas, TRect r, TcxButtonState state)
{
    DrawButtonBorder(canvas, r, state);
    // The size is taken for the normal state, not the current one, so the face and the cross keep
    // their place when the button is hot or pressed, even if a painter's border width varies by
    // state.
    const int border = GetButtonBorderSize(cxbsNormal);
    r = InflateRectBy(r, -border, -border);
    canvas->FillRectColor(r, GetButtonColor(state));
    // The cross is drawn after the fill, which would otherwise cover it. Whether it looks pressed
    // is decided by GetButtonSymbolState and not by the raw state.
    DrawSmallCloseCross(canvas, r, GetSmallCloseButtonSize().cx, GetButtonSymbolState(state) == cxbsPressed,
                        GetButtonTextColor(state, clDefault));
}

void TcxCustomLookAndFeelPainter::DrawDropDownButton(TcxCanvas*, TRect, TcxButtonState, bool) {}

void TcxCustomLookAndFeelPainter::RepeatFillBackground(TcxCanvas* canvas, const TRect& r, bool useBitmap,
                                                       TColor color, TBitmap* bitmap)
{
    FillBackground(canvas, r, useBitmap, color, bitmap);
}

TSize TcxCustomLookAndFeelPainter::GetCheckImageSize() { return {13, 13}; }
TSize TcxCustomLookAndFeelPainter::GetSmallCloseButtonSize() { return {16, 14}; }
TPoint TcxCustomLookAndFeelPainter::SmallButtonMetric() { return {15, 0}; }
bool TcxCustomLookAndFeelPainter::SmallButtonFlag() { return true; }

void TcxCustomLookAndFeelPainter::DrawTab(TcxCanvas*, const TRect&, unsigned char, const AnsiString&, TcxButtonState,
                                          bool, TFont*, TColor, TColor, bool)
{
}

void TcxCustomLookAndFeelPainter::DrawTabFrame(TcxCanvas*, TRect, int, TcxBorders, bool) {}
void TcxCustomLookAndFeelPainter::DrawTabPane(TcxCanvas*, const TRect&, TcxBorders, bool) {}
int TcxCustomLookAndFeelPainter::GetTabMetricFirst() { return 0; }
int TcxCustomLookAndFeelPainter::GetTabMetricSecond() { return 0; }
int TcxCustomLookAndFeelPainter::TabBorderWidth(bool) { return 0; }

// Draws five one-pixel lines two pixels apart, a block 9 pixels high centred vertically with a
// margin of 3 at the left and right. For (0, 0, 20, 19) the lines lie at y = 5, 7, 9, 11 and 13
// and run from x = 5 up to 17.
void TcxCustomLookAndFeelPainter::DrawIndicatorLines(TcxCanvas* canvas, const TRect& r, TColor color)
{
    const int w = RectWidth(r) - 6;
    const int x = r.Left + 3;
    const int y0 = (r.Top + r.Bottom - 9) / 2;
    for (int i = 0; i < 5; ++i) {
        canvas->FillRectColor({x + 2, y0 + 2 * i, x + w, y0 + 2 * i + 1}, color);
        // The first, third and fifth lines also get a single dot in the left margin column,
        // separated from the line by one pixel.
        if (i % 2 == 0)
            canvas->FillRectColor({x, y0 + 2 * i, x + 1, y0 + 2 * i + 1}, color);
    }
}

void TcxCustomLookAndFeelPainter::DrawIndicatorImage(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind)
{
    TCustomImageList* images = IndicatorImages();
    // The image list exists only between InitializePainters and FinalizePainters; outside that
    // span the picture is left out.
    if (kind == ikNone || images == nullptr)
        return;
    const int w = images->GetWidth(), h = images->GetHeight();
    // The list has no picture for ikNone, so the index is one less than the kind. The order of
    // TcxIndicatorKind must therefore match the cases of IndicatorBitmap: a kind of value 1 shows
    // picture 0, the solid arrow. A 12 x 12 picture in (0, 0, 20, 20) lands at (4, 4).
    images->Draw(canvas->GetCanvas(), (r.Left + r.Right - w) / 2, (r.Top + r.Bottom - h) / 2, int(kind) - 1);
}

void TcxCustomLookAndFeelPainter::DrawIndicatorItem(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind,
                                                    TColor bkColor, const TcxDrawBackgroundEvent& onDrawBackground)
{
    // The indicator is a header without text, so the null font and clNone have no caption to act
    // on. The sides are those of a header with neighbours above and below, though the neighbours
    // passed on are empty.
    DrawHeader(canvas, r, r, {}, HeaderBorderSides(TcxNeighbors{nTop, nBottom}), cxbsNormal, {}, "", nullptr, clNone,
               bkColor, onDrawBackground);
    // The picture has to come last, or the header's background would cover it.
    DrawIndicatorImage(canvas, r, kind);
}

void TcxCustomLookAndFeelPainter::DrawIndicatorItemSimple(TcxCanvas* canvas, const TRect& r, TcxIndicatorKind kind,
                                                          TColor bkColor,
                                                          const TcxDrawBackgroundEvent& onDrawBackground)
{
    // Unlike DrawIndicatorItem, this asks for all four borders whatever HeaderBorderSides returns.
    DrawHeaderSimple(canvas, r, r, {}, cxBordersAll, cxbsNormal, {}, "", nullptr, clNone, bkColor, onDrawBackground);
    DrawIndicatorImage(canvas, r, kind);
}

bool TcxCustomLookAndFeelPainter::IndicatorFlag() { return true; }

void TcxCustomLookAndFeelPainter::DrawScrollBarPart(TcxCanvas*, bool, const TRect&, TcxScrollBarPart, TcxButtonState)
{
}

TSize TcxCustomLookAndFeelPainter::SizeGripExtent()
{
    // The grip fills the corner where two scroll bars meet, so it is as wide as a vertical bar and
    // as high as a horizontal one.
    return {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}

void TcxCustomLookAndFeelPainter::PaintSizeGrip(TcxCanvas* canvas, const TRect& r, TColor bkColor)
{
    canvas->FillRectColor(r, bkColor);
    // DrawFrameControl takes a pointer to a rectangle it may modify, so it gets a copy of the
    // const parameter.
    TRect grip = r;
    DrawFrameControl(canvas->GetHandle(), &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

// The whole of r serves as the text rectangle, so the caption is centred on the full header and
// not on the space the arrows leave free.
void TcxCustomLookAndFeelPainter::DrawHeaderWithArrows(TcxCanvas* canvas, const TRect& r, const AnsiString& text,
                                                       TcxNeighbors neighbors, const TcxViewParams& viewParams,
                                                       int arrows, int arrowOffset,
                                                       const TcxDrawBackgroundEvent& onDrawBackground)
{
    const TcxTextOptions centred{taCenter, taVerticalCenter, false, false};
    DrawHeader(canvas, r, r, neighbors, HeaderBorderSides(neighbors), cxbsNormal, centred, text, viewParams.Font,
               viewParams.TextColor, viewParams.Color, onDrawBackground);
    // Drawn after the header so that its background does not paint over the arrows.
    DrawHeaderArrows(canvas, r, GetBorderSize(), arrows, arrowOffset);
}

// Follows any override of DrawBorder; a painter overrides this as well only where the two should
// differ.
void TcxCustomLookAndFeelPainter::DrawSimpleBorder(TcxCanvas* canvas, const TRect& r) { DrawBorder(canvas, r); }

void TcxCustomLookAndFeelPainter::DrawNavigatorButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state)
{
    // Only the button itself is drawn, with an empty caption; a symbol on it is left to the
    // caller.
    DrawButton(canvas, r, "", state);
}

void TcxCustomLookAndFeelPainter::DrawEdgedBand(TcxCanvas*, TRect, const TcxBackground&, bool) {}
