/*
 * Paints the Office 2003 look: colours come by index from a palette read through Scheme, frames
 * are one pixel wide, and headers darken towards the bottom. The middle, dark and line colours are
 * shared by header content, header borders and sort arrows, so changing one alters how these
 * blend. A header section is drawn by DrawHeader and then inverted when pressed. Scroll bars and
 * navigator buttons are handed through PainterOf to other painter classes. Nothing is stored
 * between calls.
 */
#include "controls/foundation/painter_office11.h"

#include "controls/foundation/geometry.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/office2003_glyphs.h"
#include "controls/foundation/painter_shapes.h"
#include "controls/foundation/painter_standard.h"
#include "controls/foundation/painter_themed.h"
#include "controls/foundation/visual_styles.h"
#include "platform/forms/bitmap.h"

IMPLEMENT_CLASS(TcxOffice11LookAndFeelPainter)

namespace {
// The single way to the palette in these methods. Colours are looked up at each use and not kept,
// so no copy here can go out of date.
TColor Scheme(int index) { return Office11Color(index); }

void VerticalGradient(TcxCanvas* canvas, const TRect& r, TColor top, TColor bottom)
{
    // Draws on the raw device handle and not through the canvas methods. The direction is fixed
    // here, so callers give just a top and a bottom colour.
    FillGradientRect(canvas->GetHandle(), r, top, bottom, /*horizontal=*/false);
}
} // namespace

TColor TcxOffice11LookAndFeelPainter::GetSchemeDarkColor() { return Scheme(3); }
TColor TcxOffice11LookAndFeelPainter::GetSchemeLineColor() { return Scheme(20); }
TColor TcxOffice11LookAndFeelPainter::GetSchemeLightLineColor() { return Scheme(21); }
// Computed from palette entries 2 and 3, so it has no entry of its own; header fills, header
// borders and ColorQuery17 depend on it.
TColor TcxOffice11LookAndFeelPainter::GetSchemeMidColor() { return MixColors(Scheme(2), Scheme(3), 50); }

void TcxOffice11LookAndFeelPainter::DrawHeaderContent(TcxCanvas* canvas, const TRect& r, const TRect& textR,
                                                      TcxButtonState state, const TcxTextOptions& options,
                                                      const AnsiString& text, TFont* font, TColor textColor, TColor,
                                                      const TcxDrawBackgroundEvent& onDrawBackground, bool footerCell)
{
    // The empty delegate is tested first, so it is never called. When the callback answers true
    // the fill is skipped, yet the text and the hot strip below are still drawn.
    if (!onDrawBackground || !onDrawBackground(canvas, r)) {
        const bool hot = state == cxbsHot;
        // For a hot header both colours are the same entry, so the gradient below turns into a
        // plain fill.
        const TColor c1 = hot ? Scheme(2) : GetSchemeMidColor();
        const TColor c2 = hot ? Scheme(2) : GetSchemeDarkColor();
        if (footerCell) {
            canvas->FillRectColor(r, c1);
        } else {
            // For r from 0 to 20 in height, the plain fill takes rows 0 to 16 and the gradient
            // rows 16 to 19. They share row 16, where the gradient starts from the same c1, so no
            // seam shows.
            canvas->FillRectColor({r.Left, r.Top, r.Right, r.Bottom - 3}, c1);
            VerticalGradient(canvas, {r.Left, r.Bottom - 4, r.Right, r.Bottom}, c1, c2);
        }
    }
    DrawHeaderContentText(canvas, textR, options, text, font, textColor);
    // The hot strip is three rows high and reaches one pixel beyond r at the left and the bottom,
    // over the header's border. With a bottom of 20 it covers rows 18 to 20. It comes last so that
    // the background cannot hide it.
    if (state == cxbsHot)
        VerticalGradient(canvas, {r.Left - 1, r.Bottom - 2, r.Right, r.Bottom + 1}, Scheme(42), Scheme(43));
}

TcxLookAndFeelStyle TcxOffice11LookAndFeelPainter::GetPainterStyle() { return lfsOffice11; }

TColor TcxOffice11LookAndFeelPainter::ColorQuery5() { return Scheme(24); }
TColor TcxOffice11LookAndFeelPainter::ColorQuery6() { return Scheme(28); }
TColor TcxOffice11LookAndFeelPainter::ColorQuery8() { return Scheme(0); }
// Goes through virtual dispatch to ColorQuery18, so a subclass that overrides that query changes
// this answer too.
TColor TcxOffice11LookAndFeelPainter::ColorQuery9() { return ColorQuery18(); }
TColor TcxOffice11LookAndFeelPainter::ColorQuery11() { return Scheme(55); }
TColor TcxOffice11LookAndFeelPainter::ColorQuery12() { return Scheme(2); }
TColor TcxOffice11LookAndFeelPainter::ColorQuery13() { return Scheme(58); }
// Follows ColorQuery11, which is palette entry 55; change it there to keep the two alike.
TColor TcxOffice11LookAndFeelPainter::ColorQuery15() { return ColorQuery11(); }
TColor TcxOffice11LookAndFeelPainter::ColorQuery17() { return GetSchemeMidColor(); }
TColor TcxOffice11LookAndFeelPainter::GetSchemeFaceColor() { return Scheme(0); }
TColor TcxOffice11LookAndFeelPainter::GetSelectionColor() { return Scheme(59); }
// A system colour, not a palette entry, so selected text has the same colour as ordinary window
// text.
TColor TcxOffice11LookAndFeelPainter::GetSelectionTextColor() { return clWindowText; }
TColor TcxOffice11LookAndFeelPainter::ColorQuery33() { return Scheme(60); }
TColor TcxOffice11LookAndFeelPainter::ColorQuery34() { return Scheme(61); }
TColor TcxOffice11LookAndFeelPainter::ColorQuery40() { return Scheme(1); }
TColor TcxOffice11LookAndFeelPainter::ColorQuery42() { return ColorQuery40(); }
TColor TcxOffice11LookAndFeelPainter::ColorQuery45() { return Scheme(0); }
// Resolves through ColorQuery34 to palette entry 61, in the same way as ColorQuery42 resolves
// through ColorQuery40 to entry 1.
TColor TcxOffice11LookAndFeelPainter::ColorQuery47() { return ColorQuery34(); }

void TcxOffice11LookAndFeelPainter::DrawBorder(TcxCanvas* canvas, const TRect& r) { canvas->FrameRect(r, Scheme(57)); }

TColor TcxOffice11LookAndFeelPainter::GetButtonColor(TcxButtonState state)
{
    // Default and normal buttons share entry 0, which is also the face colour; a default button
    // differs by its border alone.
    switch (state) {
    case cxbsHot: return Scheme(44);
    case cxbsPressed: return Scheme(42);
    case cxbsDisabled: return clBtnFace;
    default: return Scheme(0);
    }
}

TColor TcxOffice11LookAndFeelPainter::GetButtonTextColor(TcxButtonState state, TColor)
{
    // Without the scheme colours, pressed text takes the system's highlight text colour. With
    // them, a pressed button keeps entry 51 like a normal one, and only disabled text differs. The
    // requested colour is not used.
    if (state == cxbsPressed && !IsOffice11SchemeColors())
        return clHighlightText;
    return Scheme(state == cxbsDisabled ? 52 : 51);
}

void TcxOffice11LookAndFeelPainter::DrawButtonBorder(TcxCanvas* canvas, const TRect& r, TcxButtonState state)
{
    // The qualified call runs the ultra-flat version directly and not through virtual dispatch,
    // which would come back here. Hot and pressed have no case of their own: they end in the last
    // branch with entry 41, the same colour that GetHotBorderColor gives.
    switch (state) {
    case cxbsDefault: TcxUltraFlatLookAndFeelPainter::DrawButtonBorder(canvas, r, state); break;
    case cxbsNormal: canvas->FrameRect(r, clBtnText); break;
    case cxbsDisabled: canvas->FrameRect(r, Scheme(52)); break;
    default: canvas->FrameRect(r, Scheme(41)); break;
    }
}

void TcxOffice11LookAndFeelPainter::DrawExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor)
{
    const TOffice11Glyph which = expanded ? ogExpandButtonMinus : ogExpandButtonPlus;
    // The glyph goes into a local bitmap because its corners are changed below to suit the
    // background at this one place.
    TBitmap glyph;
    // Without a shared glyph a new one is made just for this call.
    if (TBitmap* shared = Office11Glyph(which))
        glyph.Assign(shared);
    else
        glyph.Assign(CreateOffice11GlyphBitmap(which).get());
    // The corners take a quarter of the frame over what lies beneath, which rounds them.
    const int last = glyph.GetWidth() - 1;
    TCanvas* pixels = glyph.GetCanvas();
    TCanvas* target = canvas->GetCanvas();
    // The background has to be sampled before DrawGraphic covers it. The top left corner blends
    // with the pixel beneath it and has its own frame colour; the other three share one blend,
    // taken from the pixel at the bottom right of r.
    pixels->SetPixels(0, 0, MixColors(Office11ExpandButtonColor(0), target->GetPixels(r.Left, r.Top), 25));
    const TColor under = target->GetPixels(r.Right - 1, r.Bottom - 1);
    const TColor rounded = MixColors(Office11ExpandButtonColor(1), under, 25);
    pixels->SetPixels(last, last, rounded);
    pixels->SetPixels(0, last, rounded);
    pixels->SetPixels(last, 0, rounded);
    // The glyph is placed at the top left of r in its own size. A larger r does not stretch it,
    // but does move the sampling point for the corners.
    canvas->DrawGraphic(r.Left, r.Top, &glyph);
}

bool TcxOffice11LookAndFeelPainter::ExpandButtonFlag() { return false; }

void TcxOffice11LookAndFeelPainter::DrawSmallExpandButton(TcxCanvas* canvas, const TRect& r, bool expanded, TColor,
                                                          TColor color)
{
    // Keeps small and ordinary expand buttons identical, as MeasureSmallExpandButton assumes.
    DrawExpandButton(canvas, r, expanded, color);
}

int TcxOffice11LookAndFeelPainter::GetExpandButtonSize() { return 11; }

int TcxOffice11LookAndFeelPainter::MeasureSmallExpandButton() { return GetExpandButtonSize(); }

TColor TcxOffice11LookAndFeelPainter::CheckBoxInteriorColor(TcxButtonState state)
{
    // Normal and default boxes are left to the base class, since GetButtonColor would give them
    // the button face colour.
    if (state == cxbsHot || state == cxbsPressed || state == cxbsDisabled)
        return GetButtonColor(state);
    return TcxCustomLookAndFeelPainter::CheckBoxInteriorColor(state);
}

void TcxOffice11LookAndFeelPainter::DrawHeader(TcxCanvas* canvas, const TRect& r, const TRect& textR,
                                               TcxNeighbors neighbors, TcxBorders borders, TcxButtonState state,
                                               const TcxTextOptions& options, const AnsiString& text, TFont* font,
                                               TColor textColor, TColor bkColor, const TcxDrawBackgroundEvent&,
                                               bool rightEdge, bool)
{
    // Calls the base version directly. The background callback and the final flag stop here: the
    // base gets an empty delegate and false, while rightEdge is passed on.
    TcxCustomLookAndFeelPainter::DrawHeader(canvas, r, textR, neighbors, borders, state, options, text, font,
                                            textColor, bkColor, {}, rightEdge, false);
}

void TcxOffice11LookAndFeelPainter::DrawHeaderBorder(TcxCanvas* canvas, const TRect& r, TcxNeighbors neighbors,
                                                     TcxBorders borders)
{
    const TColor c1 = GetSchemeMidColor();
    const TColor c2 = GetSchemeDarkColor();
    const TColor line = GetSchemeLineColor();
    const TColor lightLine = GetSchemeLightLineColor();
    const int l = r.Left, t = r.Top, b = r.Bottom;
    // The horizontal lines come first because the side lines may repaint their end pixels.
    if (borders.Contains(bTop))
        canvas->FillRectColor({l, t, r.Right, t + 1}, c1);
    if (borders.Contains(bBottom))
        canvas->FillRectColor({l, b - 1, r.Right, b}, line);
    // With t = 0 and b = 20, a left side that meets a neighbour has c1 in row 1, the light line in
    // rows 2 to 16, a blend in row 17 and c2 in row 18. The ends match the header's fill, so the
    // line looks like a short separator. Without a neighbour the light line runs from row 1 to row
    // 17.
    if (borders.Contains(bLeft)) {
        canvas->SetPixel(l, t + 1, c1);
        if (neighbors.Contains(nLeft)) {
            canvas->SetPixel(l, t + 2, c1);
            canvas->SetPixel(l, b - 3, MixColors(c1, c2, 25));
            canvas->SetPixel(l, b - 2, c2);
            canvas->FillRectColor({l, t + 2, l + 1, b - 3}, lightLine);
        } else {
            canvas->SetPixel(l, b - 2, c2);
            canvas->FillRectColor({l, t + 1, l + 1, b - 2}, lightLine);
        }
    }
    if (borders.Contains(bRight)) {
        const int x = r.Right - 1;
        // Mirrors the left side with the darker line colour; a light line beside a dark one gives
        // the groove between two headers.
        if (neighbors.Contains(nRight)) {
            canvas->SetPixel(x, t + 1, c1);
            canvas->SetPixel(x, t + 2, c1);
            canvas->SetPixel(x, b - 3, MixColors(c1, c2, 25));
            canvas->SetPixel(x, b - 2, c2);
            canvas->FillRectColor({x, t + 2, r.Right, b - 3}, line);
        } else {
            // On a free right edge the line runs nearly the full height, rows 1 to 17 for a height
            // of 20, and blends soften rows 0 and 18. The pixel in row 0 replaces the end of the
            // top line, so the order matters.
            canvas->SetPixel(x, t, MixColors(c1, line, 50));
            canvas->SetPixel(x, b - 2, MixColors(c2, line, 50));
            canvas->FillRectColor({x, t + 1, r.Right, b - 2}, line);
        }
    }
}

void TcxOffice11LookAndFeelPainter::DrawHeaderSection(TcxCanvas* canvas, const TRect& r, const TRect& textR,
                                                      TcxNeighbors neighbors, TcxBorders borders,
                                                      TcxButtonState state, const TcxTextOptions& options,
                                                      const AnsiString& text, TFont* font, TColor textColor,
                                                      TColor bkColor)
{
    DrawHeader(canvas, r, textR, neighbors, borders, state, options, text, font, textColor, bkColor);
    // Comes after DrawHeader because the pressed look is applied to the finished header.
    if (state == cxbsPressed)
        InvertHeaderRect(canvas, r);
}

void TcxOffice11LookAndFeelPainter::DrawSortArrow(TcxCanvas* canvas, const TRect& r, bool ascending)
{
    DrawSortArrowLines(canvas, r, ascending, SortArrowSize(), GetSchemeLightLineColor(), GetSchemeLineColor());
}

// No side is dropped where headers meet; DrawHeaderBorder shortens the lines there instead.
TcxBorders TcxOffice11LookAndFeelPainter::HeaderBorderSides(TcxNeighbors) { return cxBordersAll; }

int TcxOffice11LookAndFeelPainter::HeaderBorderWidth() { return 1; }

bool TcxOffice11LookAndFeelPainter::HeaderFlagSecond() { return true; }

TColor TcxOffice11LookAndFeelPainter::GetFooterSeparatorColor() { return GetSchemeLineColor(); }

void TcxOffice11LookAndFeelPainter::DrawScrollBarPart(TcxCanvas* canvas, bool horizontal, const TRect& r,
                                                      TcxScrollBarPart part, TcxButtonState state)
{
    // With a scroll-bar theme the themed parts; else the classic 3-D parts, which Office 2003
    // itself shows beside its flat controls.
    const TClass painter = AreVisualStylesAvailable(ThemeTypeBit(totScrollBar))
                               ? ClassOf<TcxWinXPLookAndFeelPainter>()
                               : ClassOf<TcxStandardLookAndFeelPainter>();
    // Both classes take the same arguments, so this painter adds nothing but the choice between
    // them, made afresh for each part.
    PainterOf(painter)->DrawScrollBarPart(canvas, horizontal, r, part, state);
}

void TcxOffice11LookAndFeelPainter::PaintSizeGrip(TcxCanvas* canvas, const TRect& r, TColor bkColor)
{
    // The fill has to come first, or it would wipe out the grip.
    canvas->FillRectColor(r, bkColor);
    DrawOffice11SizeGrip(canvas->GetHandle(), r);
}

void TcxOffice11LookAndFeelPainter::DrawHeaderWithArrows(TcxCanvas* canvas, const TRect& r, const AnsiString& text,
                                                         TcxNeighbors, const TcxViewParams& viewParams, int arrows,
                                                         int arrowOffset, const TcxDrawBackgroundEvent& onDrawBackground)
{
    // Background and text stay one pixel inside r, while the arrows get the whole of r together
    // with the border size. For {0, 0, 100, 20} inner is {1, 1, 99, 19}.
    const TRect inner = InflateRectBy(r, -1, -1);
    if (!onDrawBackground || !onDrawBackground(canvas, inner))
        canvas->DrawBorderedBackground(inner, {viewParams.Bitmap, viewParams.Color}, {}, clDefault, 0, false);
    const TcxTextOptions centred{taCenter, taVerticalCenter, false, false};
    DrawHeaderContentText(canvas, inner, centred, text, viewParams.Font, viewParams.TextColor);
    DrawHeaderArrows(canvas, r, GetBorderSize(), arrows, arrowOffset);
}

void TcxOffice11LookAndFeelPainter::DrawSimpleBorder(TcxCanvas* canvas, const TRect& r)
{
    // Asks the virtual query, palette entry 60 here, whereas DrawBorder uses entry 57 directly.
    canvas->FrameRect(r, ColorQuery33());
}

void TcxOffice11LookAndFeelPainter::DrawNavigatorButton(TcxCanvas* canvas, const TRect& r, TcxButtonState state)
{
    // Hands over without the theme test that DrawScrollBarPart makes.
    PainterOf(ClassOf<TcxWinXPLookAndFeelPainter>())->DrawNavigatorButton(canvas, r, state);
}

TColor TcxOffice11LookAndFeelPainter::GetStateBorderColor(TcxButtonState state)
{
    // Any state but normal gets the accent colour, disabled and default included.
    return state == cxbsNormal ? GetSchemeLineColor() : Scheme(41);
}

TColor TcxOffice11LookAndFeelPainter::GetButtonShadowColor() { return GetSchemeLineColor(); }
TColor TcxOffice11LookAndFeelPainter::GetButtonTextColorFlat() { return clBtnText; }
// Same entry as in DrawButtonBorder and GetStateBorderColor; keep the three equal so that hot
// borders match.
TColor TcxOffice11LookAndFeelPainter::GetHotBorderColor() { return Scheme(41); }
