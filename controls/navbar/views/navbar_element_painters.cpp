/*
 * Draws the parts of a navigation bar: backgrounds, captions, selections, signs, hints, scroll
 * buttons and drop marks. A caller names a painter class; the static method of its base gets that
 * class's instance and hands the arguments to the virtual DoDraw method. Colour fills of
 * backgrounds and captions go through DrawNavBarBackground, which picks a plain fill, GDI+ or a
 * grid of GDI cells. The XP painters ask the visual style first and fall back to drawn versions
 * when there is no theme. Successive steps share the canvas's pen, brush and clip region, so their
 * order counts.
 */
#include "controls/navbar/views/navbar_element_painters.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/gdiplus_binding.h"
#include "controls/foundation/gdiplus_classes.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/visual_styles.h"
#include "controls/navbar/views/navbar_palettes.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/icon.h"
#include "platform/forms/image_list.h"
#include "platform/forms/jpeg_image.h"
#include "platform/forms/metafile.h"
#include "platform/forms/picture.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clipping.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/user_drawing.h"
#include "platform/rtl/numbers.h"

#include <algorithm>
#include <array>
#include <memory>

// These give the painter classes the TClass values that a view returns from its PainterClass
// methods and that the static Draw methods take as cls.
IMPLEMENT_CLASS(TdxBaseImagePainter)
IMPLEMENT_CLASS(TdxBaseSelectionPainter)
IMPLEMENT_CLASS(TdxBaseBackgroundPainter)
IMPLEMENT_CLASS(TdxBaseGroupBackgroundPainter)
IMPLEMENT_CLASS(TdxBaseGroupBorderPainter)
IMPLEMENT_CLASS(TdxBaseSignPainter)
IMPLEMENT_CLASS(TdxBaseHintPainter)
IMPLEMENT_CLASS(TdxBaseButtonPainter)
IMPLEMENT_CLASS(TdxBaseScrollButtonsPainter)
IMPLEMENT_CLASS(TdxBaseDropTargetLinkPainter)
IMPLEMENT_CLASS(TdxBaseDropTargetGroupPainter)
IMPLEMENT_CLASS(TdxNavBarBackgroundPainter)
IMPLEMENT_CLASS(TdxNavBarXPBackgroundPainter)
IMPLEMENT_CLASS(TdxNavBarGroupBackgroundPainter)
IMPLEMENT_CLASS(TdxNavBarXPGroupBackgroundPainter)
IMPLEMENT_CLASS(TdxNavBarExplorerBarBorderPainter)
IMPLEMENT_CLASS(TdxNavBarImagePainter)
IMPLEMENT_CLASS(TdxNavBarSelectionPainter)
IMPLEMENT_CLASS(TdxNavBarUltraFlatSelectionPainter)
IMPLEMENT_CLASS(TdxNavBarVSToolBoxSelectionPainter)
IMPLEMENT_CLASS(TdxNavBarXPSelectionPainter)
IMPLEMENT_CLASS(TdxNavBarExplorerBarSignPainter)
IMPLEMENT_CLASS(TdxNavBarAdvExplorerBarSignPainter)
IMPLEMENT_CLASS(TdxNavBarOffice11SignPainter)
IMPLEMENT_CLASS(TdxNavBarHintPainter)
IMPLEMENT_CLASS(TdxNavBarButtonPainter)
IMPLEMENT_CLASS(TdxNavBarFlatButtonPainter)
IMPLEMENT_CLASS(TdxNavBarOfficeButtonPainter)
IMPLEMENT_CLASS(TdxNavBarVSToolBoxButtonPainter)
IMPLEMENT_CLASS(TdxNavBarXPButtonPainter)
IMPLEMENT_CLASS(TdxNavBarExplorerButtonPainter)
IMPLEMENT_CLASS(TdxNavBarAdvExplorerButtonPainter)
IMPLEMENT_CLASS(TdxNavBarOffice11ButtonPainter)
IMPLEMENT_CLASS(TdxNavBarOffice11NavPaneButtonPainter)
IMPLEMENT_CLASS(TdxNavBarOffice11NavPaneGroupButtonPainter)
IMPLEMENT_CLASS(TdxNavBarScrollButtonsPainter)
IMPLEMENT_CLASS(TdxNavBarXPScrollButtonsPainter)
IMPLEMENT_CLASS(TdxNavBarDropTargetLinkPainter)
IMPLEMENT_CLASS(TdxNavBarDropTargetGroupPainter)

namespace
{

// Gives the painter object that stands for a class reference, typed as the base T, so that the
// call made on it runs the DoDraw method of the class the view chose.
template <typename T>
T* Instance(TClass cls)
{
    return ClassInstanceAs<T>(cls);
}

// Theme types and parts the painters ask for.
constexpr Integer kThemeButton = 0;
constexpr Integer kThemeScrollBar = 11;
constexpr Integer kThemeTab = 15;
constexpr Integer kThemeToolBar = 18;

// A COLORREF holds red in its lowest byte, then green, then blue, so the shifts are 0, 8 and 16.
// Example: 0x00FF8040 gives 64 for shift 0, 128 for shift 8 and 255 for shift 16.
int Channel(COLORREF c, int shift)
{
    return int((c >> shift) & 0xFF);
}

// Sets style, width and colour together, because the pen belongs to the canvas and keeps whatever
// the last drawing step gave it. The line helpers below call it before they draw and so don't
// depend on an earlier pen.
void SolidPen(TCanvas* canvas, TColor color)
{
    canvas->GetPen()->SetStyle(psSolid);
    canvas->GetPen()->SetWidth(1);
    canvas->GetPen()->SetColor(color);
}

// The line from (L, B - 1) up to (L, T) and on to (R - 1, T); endRight moves its end to (R, T).
void LeftTop(TCanvas* canvas, const TRect& r, TColor color, bool endRight = false)
{
    SolidPen(canvas, color);
    // GDI leaves out the end point of a polyline. For {0, 0, 10, 5} the line covers column 0 and
    // the top row up to column 8, and the corner (9, 0) is left to RightBottom, which starts
    // there. Where no RightBottom follows on the same rectangle, endRight is passed so that the
    // top row reaches column 9.
    const TPoint points[] = {{r.Left, r.Bottom - 1}, {r.Left, r.Top}, {endRight ? r.Right : r.Right - 1, r.Top}};
    canvas->Polyline(points);
}

// The line on from (R - 1, T) to (R - 1, B - 1) and to (L - 1, B - 1).
void RightBottom(TCanvas* canvas, const TRect& r, TColor color)
{
    SolidPen(canvas, color);
    // The end point at L - 1 is left out by GDI, so the bottom row still includes column L. That
    // pixel is also where LeftTop starts; called second, RightBottom gives the lower left corner
    // its own colour.
    const TPoint points[] = {{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left - 1, r.Bottom - 1}};
    canvas->Polyline(points);
}

// Takes the rectangle by value, so the caller's stays as it was. The result is the ring one pixel
// further in, where the bevels put their second line: {0, 0, 10, 5} becomes {1, 1, 9, 4}.
TRect Inner(TRect r)
{
    InflateRect(r, -1, -1);
    return r;
}

void OutlineRect(TCanvas* canvas, const TRect& r, TColor color)
{
    SolidPen(canvas, color);
    // A clear brush makes Rectangle draw its border only; a solid one would cover the face painted
    // before.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->Rectangle(r);
    // The brush is left solid, whatever its style was on entry.
    canvas->GetBrush()->SetStyle(bsSolid);
}

// Fills a caption with its picture and colours. Nothing is erased first, so where the colours are
// translucent and there is no picture, what the canvas already shows comes through.
void ButtonFace(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1, TColor color2, Byte alpha1,
                Byte alpha2, TdxBarStyleGradientMode mode)
{
    DrawNavBarBackground(canvas, r, picture, false, clBtnFace, color1, color2, alpha1, alpha2, mode);
}

// The black line along the bottom row of an active group's caption.
void ActiveLine(TCanvas* canvas, const TRect& r, TdxNavBarElementState state)
{
    // The button painters that use this call it last, since the line runs over the bottom row of
    // the bevel they have just drawn. LineTo leaves out its end point, so the line ends at column
    // R - 1, inside the caption.
    if (!state.Contains(esActive))
        return;
    SolidPen(canvas, clBlack);
    canvas->MoveTo(r.Left, r.Bottom - 1);
    canvas->LineTo(r.Right, r.Bottom - 1);
}

// Returns the graphic itself when it is a bitmap; a JPEG, icon or metafile is first drawn into a
// bitmap of its size. In that case temporary owns the result, so the caller must keep it alive as
// long as it uses the pointer. A null graphic or one of another kind gives nullptr.
TBitmap* BitmapOfGraphic(TGraphic* graphic, std::unique_ptr<TBitmap>& temporary)
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic))
        return bitmap;
    if (dynamic_cast<TJPEGImage*>(graphic) == nullptr && dynamic_cast<TIcon*>(graphic) == nullptr &&
        dynamic_cast<TMetafile*>(graphic) == nullptr)
        return nullptr;
    temporary = std::make_unique<TBitmap>();
    temporary->SetSize(graphic->GetWidth(), graphic->GetHeight());
    temporary->GetCanvas()->Draw(0, 0, graphic);
    return temporary.get();
}

// Repeats the picture from the upper left corner of the rectangle at its own size, without
// stretching it. A graphic that can't be turned into a bitmap leaves the canvas as it is.
void TilePicture(TCanvas* canvas, const TRect& r, TPicture* picture)
{
    std::unique_ptr<TBitmap> temporary;
    TBitmap* bitmap = BitmapOfGraphic(picture->GetGraphic(), temporary);
    // The loops below step by the bitmap's width and height, so a size of 0 would keep them from
    // ever ending.
    if (bitmap == nullptr || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0)
        return;
    const Integer w = bitmap->GetWidth();
    const Integer h = bitmap->GetHeight();
    for (Integer y = r.Top; y < r.Bottom; y += h)
        for (Integer x = r.Left; x < r.Right; x += w) {
            // Cuts the last column and row of tiles at the edge. With a width of 250 and a bitmap
            // 100 wide, the tiles start at 0, 100 and 200, and the third copies only 50 columns.
            // Source and target have the same size, so the pixels are copied one to one.
            const Integer cw = std::min(w, r.Right - x);
            const Integer ch = std::min(h, r.Bottom - y);
            canvas->CopyRect(TRect{x, y, x + cw, y + ch}, bitmap->GetCanvas(), TRect{0, 0, cw, ch});
        }
}

ARGB ArgbOf(TColor color, Byte alpha)
{
    // A TColor may name a system colour, so it is resolved before its bytes are read. GDI+ wants
    // red above green above blue, the reverse of a COLORREF: 0x00FF8040 with alpha 255 becomes
    // 0xFF4080FF.
    const COLORREF c = ColorToRGB(color);
    return (ARGB(alpha) << 24) | (ARGB(Channel(c, 0)) << 16) | (ARGB(Channel(c, 8)) << 8) | ARGB(Channel(c, 16));
}

void FillGdiPlusGradient(HDC dc, const TRect& r, TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                         TdxBarStyleGradientMode mode)
{
    // The brush gets a rectangle one pixel larger on each side than the filled one. A GDI+ linear
    // gradient repeats outside its rectangle, and with equal rectangles the colour of the far end
    // could show up along an edge.
    TRect inflated = r;
    InflateRect(inflated, 1, 1);
    TdxGPGraphics graphics(dc);
    TdxGPLinearGradientBrush brush(RectToGdipRect(inflated), ArgbOf(color1, alpha1), ArgbOf(color2, alpha2),
                                   int(mode));
    graphics.FillRectangle(&brush, RectToGdipRect(r));
}

}  // namespace

// --- Class-level operations of the bases ---------------------------------------------------------

void TdxBaseImagePainter::DrawImage(TClass cls, TCanvas* canvas, TCustomImageList* images, Integer imageIndex,
                                    TRect r, bool enabled)
{
    // As in the other static methods here, cls must name a class derived from this base, because
    // its instance is used as that type. The rectangle comes by value and goes on by reference, so
    // it stays unchanged during the drawing even if the caller's own is altered.
    Instance<TdxBaseImagePainter>(cls)->DoDrawImage(canvas, images, imageIndex, r, enabled);
}

void TdxBaseSelectionPainter::DrawSelection(TClass cls, TCanvas* canvas, TRect r, TColor backColor,
                                            TdxNavBarElementState state)
{
    Instance<TdxBaseSelectionPainter>(cls)->DoDrawSelection(canvas, r, backColor, state);
}

void TdxBaseBackgroundPainter::DrawBackground(TClass cls, TCanvas* canvas, TRect r, TPicture* picture,
                                              bool eraseBackground, TColor backgroundColor, TColor color1,
                                              TColor color2, Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode)
{
    Instance<TdxBaseBackgroundPainter>(cls)->DoDrawBackground(canvas, r, picture, eraseBackground, backgroundColor,
                                                              color1, color2, alpha1, alpha2, mode);
}

void TdxBaseGroupBackgroundPainter::DrawGroupBackground(TClass cls, TCanvas* canvas, TRect r, TPicture* picture,
                                                        TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                                        TdxBarStyleGradientMode mode)
{
    Instance<TdxBaseGroupBackgroundPainter>(cls)->DoDrawGroupBackground(canvas, r, picture, color1, color2, alpha1,
                                                                        alpha2, mode);
}

void TdxBaseGroupBorderPainter::DrawGroupBorder(TClass cls, TCanvas* canvas, TRect r, TColor borderColor,
                                                bool withCaption)
{
    Instance<TdxBaseGroupBorderPainter>(cls)->DoDrawGroupBorder(canvas, r, borderColor, withCaption);
}

void TdxBaseSignPainter::DrawSign(TClass cls, TCanvas* canvas, TRect r, TColor foreColor, TColor backColor1,
                                  TColor backColor2, TdxNavBarElementState state)
{
    Instance<TdxBaseSignPainter>(cls)->DoDrawSign(canvas, r, foreColor, backColor1, backColor2, state);
}

void TdxBaseHintPainter::DrawHint(TClass cls, TCanvas* canvas, TRect r, AnsiString hint, TPicture* picture,
                                  TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                  TdxBarStyleGradientMode mode, TFont* font)
{
    // The hint is held by value for the whole call, so a handler that changes it does no harm.
    Instance<TdxBaseHintPainter>(cls)->DoDrawHint(canvas, r, hint, picture, color1, color2, alpha1, alpha2, mode,
                                                  font);
}

void TdxBaseButtonPainter::DrawButton(TClass cls, TCanvas* canvas, TRect r, TPicture* picture, TColor color1,
                                      TColor color2, Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode,
                                      TColor borderColor, TdxNavBarElementState state)
{
    Instance<TdxBaseButtonPainter>(cls)->DoDrawButton(canvas, r, picture, color1, color2, alpha1, alpha2, mode,
                                                      borderColor, state);
}

// Two class references travel through here: cls chooses who draws the scroll button, buttonPainter
// who draws the face under its arrow. Both are of type TClass, so the compiler won't notice if
// they are swapped.
void TdxBaseScrollButtonsPainter::DrawBottomButton(TClass cls, TCanvas* canvas, TRect r, TClass buttonPainter,
                                                   TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                                   TdxBarStyleGradientMode mode, TColor borderColor,
                                                   TdxNavBarElementState state)
{
    Instance<TdxBaseScrollButtonsPainter>(cls)->DoDrawBottomButton(canvas, r, buttonPainter, color1, color2, alpha1,
                                                                   alpha2, mode, borderColor, state);
}

void TdxBaseScrollButtonsPainter::DrawTopButton(TClass cls, TCanvas* canvas, TRect r, TClass buttonPainter,
                                                TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                                TdxBarStyleGradientMode mode, TColor borderColor,
                                                TdxNavBarElementState state)
{
    Instance<TdxBaseScrollButtonsPainter>(cls)->DoDrawTopButton(canvas, r, buttonPainter, color1, color2, alpha1,
                                                                alpha2, mode, borderColor, state);
}

void TdxBaseDropTargetLinkPainter::DrawDropTargetLink(TClass cls, TCanvas* canvas, TPoint p1, TPoint p2, TPoint p3,
                                                      TPoint p4, TPoint p5, TPoint p6, TColor color)
{
    Instance<TdxBaseDropTargetLinkPainter>(cls)->DoDrawDropTargetLink(canvas, p1, p2, p3, p4, p5, p6, color);
}

void TdxBaseDropTargetGroupPainter::DrawDropTargetGroup(TClass cls, TCanvas* canvas, TRect r, TColor color1,
                                                        TColor color2, Byte alpha1, Byte alpha2,
                                                        TdxBarStyleGradientMode mode)
{
    Instance<TdxBaseDropTargetGroupPainter>(cls)->DoDrawDropTargetGroup(canvas, r, color1, color2, alpha1, alpha2,
                                                                        mode);
}

// --- Shared drawing ----------------------------------------------------------------------------

TColor NavBarLight(TColor color, int percent)
{
    return BlendColorWithWhite(color, percent);
}

TColor NavBarDark(TColor color, int percent)
{
    return ScaleColor(color, percent);
}

void ForEachGradientCell(const TRect& r, TColor color1, TColor color2, TdxBarStyleGradientMode mode,
                         const TdxGradientCellProc& proc)
{
    // Cuts the rectangle into a grid of at most 256 by 256 cells and calls proc once for each with
    // its colour. The grid is divided both ways whatever the mode, so a horizontal gradient of 300
    // by 20 makes 256 * 20 = 5120 calls. An empty rectangle makes none.
    const Integer width = r.Right - r.Left;
    const Integer height = r.Bottom - r.Top;
    if (width <= 0 || height <= 0)
        return;
    // The colours are resolved before they are compared, so a system colour and a plain one of the
    // same value count as equal and need just one call for the whole rectangle.
    const COLORREF c1 = ColorToRGB(color1);
    const COLORREF c2 = ColorToRGB(color2);
    if (c1 == c2) {
        proc(r, TColor(c1));
        return;
    }
    // A channel has 256 levels, so more steps than that would bring no new shades. Up to 256
    // pixels a cell is one pixel wide; above that the cells widen.
    const Integer cols = std::min<Integer>(width, 256);
    const Integer rows = std::min<Integer>(height, 256);
    // A part whose divisor is 0 (one column or one row) adds nothing.
    auto part = [](Integer step, Integer delta, Integer count) { return count > 1 ? MulDiv(step, delta, count - 1) : 0; };
    for (Integer row = 0; row < rows; ++row) {
        // Both edges come from the same formula, so the bottom of one row is the top of the next
        // and no gap is left. For a height of 1000 and 256 rows, MulDiv rounds the first edges to
        // 0, 4 and 8; the last one is exactly 1000.
        const Integer top = r.Top + MulDiv(row, height, rows);
        const Integer bottom = r.Top + MulDiv(row + 1, height, rows);
        if (top >= r.Bottom)
            break;
        if (bottom <= top)
            continue;
        for (Integer col = 0; col < cols; ++col) {
            const Integer left = r.Left + MulDiv(col, width, cols);
            const Integer right = r.Left + MulDiv(col + 1, width, cols);
            if (left >= r.Right)
                break;
            if (right <= left)
                continue;
            // Each channel moves from its start towards its end by the cell's place in the grid;
            // delta is negative where the second colour is lower. In a grid of 256 columns with
            // red going from 0 to 255, column 128 gets MulDiv(128, 255, 255) = 128.
            std::array<int, 3> channel{};
            for (int k = 0; k < 3; ++k) {
                const Integer start = Channel(c1, k * 8);
                const Integer delta = Channel(c2, k * 8) - start;
                Integer d = 0;
                switch (mode) {
                    case gmHorizontal: d = part(col, delta, cols); break;
                    case gmVertical: d = part(row, delta, rows); break;
                    // The diagonals average the progress of both directions. In a 3 by 3 grid with
                    // a delta of 200, the middle cell gets (100 + 100) / 2 = 100 and the lower
                    // right one the full 200.
                    case gmForwardDiagonal: d = (part(col, delta, cols) + part(row, delta, rows)) / 2; break;
                    case gmBackwardDiagonal:
                        // Columns are counted from the right here, so the first colour lies in the
                        // upper right corner and the second in the lower left.
                        d = (part(cols - 1 - col, delta, cols) + part(row, delta, rows)) / 2;
                        break;
                }
                // RGB packs its arguments as bytes, so each value has to stay between 0 and 255.
                channel[std::size_t(k)] = std::clamp<Integer>(start + d, 0, 255);
            }
            proc(TRect{left, top, right, bottom}, TColor(RGB(channel[0], channel[1], channel[2])));
        }
    }
}

void FillGdiGradient(HDC dc, const TRect& r, TColor color1, TColor color2, TdxBarStyleGradientMode mode)
{
    // The gradient for systems without GDI+. It has no alpha, so it covers what was there.
    // FillRect leaves out the right and bottom edges, which lets neighbouring cells meet without
    // overlapping.
    ForEachGradientCell(r, color1, color2, mode, [dc](const TRect& cell, TColor color) {
        // A brush is made and deleted for each cell; with up to 65536 cells in one call, keeping
        // them would use up the GDI handles of the process.
        HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
        FillRect(dc, &cell, brush);
        DeleteObject(brush);
    });
}

void DrawNavBarBackground(TCanvas* canvas, const TRect& r, TPicture* picture, bool eraseBackground,
                          TColor backgroundColor, TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                          TdxBarStyleGradientMode mode)
{
    // Paints in two layers: first the picture or, without one, the background colour if asked for;
    // then the two colours over it. An empty picture counts as none. With both alphas at 0 the
    // first layer stays visible as it is, and with both at 255 the colours hide it.
    if (picture != nullptr && picture->GetGraphic() != nullptr && !picture->GetGraphic()->GetEmpty()) {
        TilePicture(canvas, r, picture);
    } else if (eraseBackground) {
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->GetBrush()->SetColor(backgroundColor);
        canvas->FillRect(r);
    }
    // One opaque colour needs no gradient, so this path comes before the test for GDI+ and gives
    // the same result with or without it.
    if (color1 == color2 && alpha1 == 255 && alpha2 == 255) {
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->GetBrush()->SetColor(color1);
        canvas->FillRect(r);
    } else if (GdiPlusAvailable()) {
        // GDI+ is the one path that honours the alphas, so the first layer shows through as far as
        // they allow.
        FillGdiPlusGradient(canvas->GetHandle(), r, color1, color2, alpha1, alpha2, mode);
    } else if (alpha1 != 0 || alpha2 != 0) {
        // Without GDI+ the fill is opaque, so alphas of 128 paint as fully as 255. Only when both
        // are 0 is it left out, which keeps the picture or background in view.
        FillGdiGradient(canvas->GetHandle(), r, color1, color2, mode);
    }
}

// Returns false without drawing when the theme can't be had, and the XP painters then call their
// drawn version. After true they add no face of their own, so the two looks never mix in one
// element.
bool DrawNavBarThemeElement(TCanvas* canvas, const TRect& r, Integer themeType, Integer partId, Integer stateId)
{
    // The kTheme constants are cast to TdxThemedObjectType, so they must keep matching the values
    // of that enumeration.
    HTHEME theme = GetThemeHandle(TdxThemedObjectType(themeType));
    if (theme == nullptr)
        return false;
    DrawThemeBackground(theme, canvas->GetHandle(), partId, stateId, r);
    return true;
}

// Works out a triangle q rows high with a base of 2q - 1 pixels, so its sides slope by one pixel a
// row. For {0, 0, 16, 16}, q is 4 and cx is 7, and the base runs from 4 to 10. Pointing down, the
// apex is at row 9 and the base at row 6; pointing up, they are at rows 5 and 8.
TdxScrollArrow ScrollButtonArrow(const TRect& r, bool down)
{
    const Integer h = r.Bottom - r.Top;
    const Integer q = h / 4;
    const Integer cx = r.Left + (r.Right - r.Left) / 2 - 1;
    // The base reaches q - 1 pixels to either side of cx, which keeps the apex over its middle:
    // with q = 4, that is 7 - 3 = 4.
    const Integer baseLeft = cx - (2 * q - 1) / 2;
    TdxScrollArrow arrow;
    if (down) {
        arrow.Apex = TPoint{cx, r.Top + h / 2 + q / 2 - 1};
        arrow.BaseY = arrow.Apex.Y - q + 1;
    } else {
        arrow.Apex = TPoint{cx, r.Top + h / 2 - q / 2 - 1};
        arrow.BaseY = arrow.Apex.Y + q - 1;
    }
    arrow.BaseLeft = baseLeft;
    arrow.BaseRight = baseLeft + 2 * q - 2;
    return arrow;
}

// --- Backgrounds -------------------------------------------------------------------------------

void TdxNavBarBackgroundPainter::DoDrawBackground(TCanvas* canvas, const TRect& r, TPicture* picture,
                                                  bool eraseBackground, TColor backgroundColor, TColor color1,
                                                  TColor color2, Byte alpha1, Byte alpha2,
                                                  TdxBarStyleGradientMode mode)
{
    DrawNavBarBackground(canvas, r, picture, eraseBackground, backgroundColor, color1, color2, alpha1, alpha2, mode);
}

void TdxNavBarXPBackgroundPainter::DoDrawBackground(TCanvas* canvas, const TRect& r, TPicture* picture,
                                                    bool eraseBackground, TColor backgroundColor, TColor color1,
                                                    TColor color2, Byte alpha1, Byte alpha2,
                                                    TdxBarStyleGradientMode mode)
{
    // The theme part is drawn without the picture, the colours and the alphas; they count only in
    // the fallback.
    if (!DrawNavBarThemeElement(canvas, r, kThemeTab, 10, 0))
        TdxNavBarBackgroundPainter::DoDrawBackground(canvas, r, picture, eraseBackground, backgroundColor, color1,
                                                     color2, alpha1, alpha2, mode);
}

void TdxNavBarGroupBackgroundPainter::DoDrawGroupBackground(TCanvas* canvas, const TRect& r, TPicture* picture,
                                                            TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                                            TdxBarStyleGradientMode mode)
{
    // A group is painted without erasing, so translucent colours blend with what the canvas
    // already shows in that place, and clNone is never used as a fill.
    TdxBaseBackgroundPainter::DrawBackground(ClassOf<TdxNavBarBackgroundPainter>(), canvas, r, picture, false, clNone,
                                             color1, color2, alpha1, alpha2, mode);
}

void TdxNavBarXPGroupBackgroundPainter::DoDrawGroupBackground(TCanvas* canvas, const TRect& r, TPicture* picture,
                                                              TColor color1, TColor color2, Byte alpha1,
                                                              Byte alpha2, TdxBarStyleGradientMode mode)
{
    // Goes through the XP background painter, so a group gets the same theme part as the bar, or
    // the same drawn fallback when there is no theme.
    TdxBaseBackgroundPainter::DrawBackground(ClassOf<TdxNavBarXPBackgroundPainter>(), canvas, r, picture, false,
                                             clNone, color1, color2, alpha1, alpha2, mode);
}

void TdxNavBarExplorerBarBorderPainter::DoDrawGroupBorder(TCanvas* canvas, const TRect& r, TColor borderColor,
                                                          bool withCaption)
{
    SolidPen(canvas, borderColor);
    // Left, bottom and right sides in one stroke. The end point is left out by GDI, so aiming at
    // row T - 1 makes the right side reach row T. The top is left open for the caption above it.
    const TPoint frame[] = {{r.Left, r.Top}, {r.Left, r.Bottom - 1}, {r.Right - 1, r.Bottom - 1}, {r.Right - 1, r.Top - 1}};
    canvas->Polyline(frame);
    // Without a caption nothing closes the frame at the top, so the fourth side is drawn here. For
    // {0, 0, 10, 6} the line runs from column 9 to column 0, the target -1 being left out.
    if (!withCaption) {
        canvas->MoveTo(r.Right - 1, r.Top);
        canvas->LineTo(r.Left - 1, r.Top);
    }
}

void TdxNavBarImagePainter::DoDrawImage(TCanvas* canvas, TCustomImageList* images, Integer imageIndex,
                                        const TRect& r, bool enabled)
{
    // A missing list or an index outside it, such as -1, draws nothing, so callers need not test
    // for links without an image.
    if (images == nullptr || imageIndex < 0 || imageIndex >= images->GetCount())
        return;
    // The state of the device context is saved around the image list's drawing, so nothing it
    // changes there reaches the steps that follow. The image goes to the upper left corner of the
    // rectangle at its own size.
    const int saved = SaveDC(canvas->GetHandle());
    images->Draw(canvas, r.Left, r.Top, imageIndex, enabled);
    RestoreDC(canvas->GetHandle(), saved);
}

// --- Selections --------------------------------------------------------------------------------

void TdxNavBarSelectionPainter::DoDrawSelection(TCanvas* canvas, const TRect& r, TColor backColor,
                                                TdxNavBarElementState state)
{
    // Selected or pressed looks sunken, dark above and light below; hot looks raised, with the
    // shades the other way round. The first test wins, so a selected link stays sunken under the
    // mouse. In any other state nothing is drawn.
    if (state.Contains(esSelected) || state.Contains(esPressed)) {
        LeftTop(canvas, r, NavBarDark(backColor, 20));
        RightBottom(canvas, r, NavBarLight(backColor, 20));
    } else if (state.Contains(esHotTracked)) {
        LeftTop(canvas, r, NavBarLight(backColor, 20));
        RightBottom(canvas, r, NavBarDark(backColor, 20));
    }
}

void TdxNavBarUltraFlatSelectionPainter::DoDrawSelection(TCanvas* canvas, const TRect& r, TColor,
                                                         TdxNavBarElementState state)
{
    const bool pressed = state.Contains(esPressed);
    const bool selected = state.Contains(esSelected);
    if (!pressed && !selected && !state.Contains(esHotTracked))
        return;
    SolidPen(canvas, clHighlight);
    canvas->GetBrush()->SetStyle(bsSolid);
    // Only a link that is pressed but not selected gets the first mix. Selected, selected and
    // pressed, and merely hot links share the second one.
    canvas->GetBrush()->SetColor(pressed && !selected ? GetNearestDisplayColor(MixSystemColors(14, 44, 40))
                                                      : GetNearestDisplayColor(MixSystemColors(-2, 30, 72)));
    // Border and fill are drawn in one call, and the fill is opaque: whatever was drawn in the
    // rectangle before is covered, so the image and text of the link have to come later.
    canvas->Rectangle(r);
}

void TdxNavBarVSToolBoxSelectionPainter::DoDrawSelection(TCanvas* canvas, const TRect& r, TColor backColor,
                                                         TdxNavBarElementState state)
{
    if (state.Contains(esSelected) || state.Contains(esPressed)) {
        LeftTop(canvas, r, NavBarDark(backColor, 70));
        RightBottom(canvas, r, NavBarLight(backColor, 70));
    } else if (state.Contains(esHotTracked)) {
        LeftTop(canvas, r, NavBarLight(backColor, 20));
        RightBottom(canvas, r, NavBarDark(backColor, 20));
        // The inner light line has no RightBottom to go with it, so endRight is passed to fill its
        // right corner. For {0, 0, 10, 5} it covers row 1 up to column 8.
        LeftTop(canvas, Inner(r), NavBarLight(backColor, 70), true);
    }
}

void TdxNavBarXPSelectionPainter::DoDrawSelection(TCanvas* canvas, const TRect& r, TColor backColor,
                                                  TdxNavBarElementState state)
{
    // Pressed and selected share one theme state, and both win over hot. The theme is asked even
    // when none of them holds, whereas the fallback then draws nothing.
    const Integer themeState =
        state.Contains(esPressed) || state.Contains(esSelected) ? 3 : state.Contains(esHotTracked) ? 2 : 1;
    if (!DrawNavBarThemeElement(canvas, r, kThemeToolBar, 1, themeState))
        TdxNavBarSelectionPainter::DoDrawSelection(canvas, r, backColor, state);
}

// --- Signs -------------------------------------------------------------------------------------

void TdxNavBarExplorerBarSignPainter::DrawSignBackground(TCanvas* canvas, const TRect& r,
                                                         TdxNavBarElementState state)
{
    if (!state.Contains(esHotTracked))
        return;
    // DrawEdge takes a pointer to a rectangle it may write to, hence the copy.
    TRect edge = r;
    DrawEdge(canvas->GetHandle(), &edge, BDR_RAISEDINNER, BF_RECT);
}

void TdxNavBarExplorerBarSignPainter::DoDrawSign(TCanvas* canvas, const TRect& r, TColor foreColor, TColor, TColor,
                                                 TdxNavBarElementState state)
{
    DrawSignBackground(canvas, r, state);
    // For {0, 0, 20, 20} the centre is cx = 9, cy = 10. Expanded, the chevrons use y = 10 and 14;
    // collapsed, 10 and 6. The background is drawn before them, since its edge would otherwise lie
    // over the lines.
    const Integer cx = r.Left + (r.Right - r.Left) / 2 - 1;
    const Integer cy = r.Top + (r.Bottom - r.Top) / 2;
    SolidPen(canvas, foreColor);
    const bool expanded = state.Contains(esExpanded);
    for (Integer shift : {0, 4}) {
        // Expanded: chevrons pointing up, the second 4 pixels lower; collapsed: down, 4 higher.
        const Integer y = expanded ? cy + shift : cy - shift;
        const Integer dir = expanded ? -1 : 1;
        // The third point is one step too far on purpose, as GDI leaves it out. Expanded with cx =
        // 9 and y = 10, the line goes from (6, 9) to (9, 6) and towards (13, 10), so its last
        // pixel is (12, 9) and both arms are equally long.
        const TPoint first[] = {{cx - 3, y + dir * 1}, {cx, y + dir * 4}, {cx + 4, y}};
        canvas->Polyline(first);
        // The same again one pixel inward, which makes the chevron two pixels thick.
        const TPoint second[] = {{cx - 2, y + dir * 1}, {cx, y + dir * 3}, {cx + 3, y}};
        canvas->Polyline(second);
    }
}

void TdxNavBarAdvExplorerBarSignPainter::DoDrawSign(TCanvas* canvas, const TRect& r, TColor foreColor, TColor,
                                                    TColor, TdxNavBarElementState state)
{
    // The sign is a ready bitmap that is recoloured while it is drawn. If it can't be had or is
    // empty, the caption simply shows no sign.
    TBitmap* source = state.Contains(esExpanded) ? AdvExplorerBarCollapseSign() : AdvExplorerBarExpandSign();
    if (source == nullptr || source->GetEmpty())
        return;
    DrawRecolouredSign(canvas, r.TopLeft(), source, [&](TColor pixel, TColor under) {
        const COLORREF c = ColorToRGB(pixel);
        // Pure blue marks the pixels that take the caption's text colour, so it has to be tested
        // before the mixing below, which looks at red alone.
        if (c == RGB(0, 0, 255))
            return foreColor;
        // The other pixels are mixed with the colour under them, by a percentage that falls as red
        // rises: red 255 gives 0, 128 gives 50 and 0 gives 100.
        return MixColors(under, pixel, MulDiv(255 - Channel(c, 0), 100, 255));
    });
}

void TdxNavBarOffice11SignPainter::DoDrawSign(TCanvas* canvas, const TRect& r, TColor, TColor backColor1,
                                              TColor backColor2, TdxNavBarElementState state)
{
    TBitmap* source = state.Contains(esExpanded) ? Office11CollapseSign() : Office11ExpandSign();
    if (source == nullptr || source->GetEmpty())
        return;
    // The range of red is found once for the whole bitmap, before any pixel is drawn, because each
    // pixel's percentage depends on where its red lies within it.
    const TdxRedRange range = RecolouredRedRange(source);
    DrawRecolouredSign(canvas, r.TopLeft(), source, [&](TColor pixel, TColor) {
        const COLORREF c = ColorToRGB(pixel);
        // Black pixels keep their colour. The others take a shade between the two caption colours,
        // so the sign follows the colour scheme.
        if (c == 0)
            return pixel;
        return MixColors(backColor1, backColor2, Office11SignPercent(Channel(c, 0), range));
    });
}

// --- Hint --------------------------------------------------------------------------------------

void TdxNavBarHintPainter::DoDrawHint(TCanvas* canvas, const TRect& r, const AnsiString& hint, TPicture* picture,
                                      TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                      TdxBarStyleGradientMode mode, TFont* font)
{
    if (hint.empty())
        return;
    // The hint colour is laid down first, so translucent colours blend with it and not with what
    // the canvas held before. A picture takes its place if there is one.
    DrawNavBarBackground(canvas, r, picture, true, clInfoBk, color1, color2, alpha1, alpha2, mode);
    TRect edge = r;
    DrawEdge(canvas->GetHandle(), &edge, BDR_RAISEDOUTER, BF_RECT);
    TRect text = r;
    // One pixel is kept free for the edge, and two more at the left and top. For {0, 0, 100, 40}
    // the text gets {3, 3, 99, 39}; whoever sizes the hint has to allow for these margins, or the
    // words break differently.
    InflateRect(text, -1, -1);
    text.Left += 2;
    text.Top += 2;
    canvas->GetFont()->Assign(font);
    // With a clear brush the background stays visible between the letters; the brush is solid
    // again afterwards. DT_NOPREFIX shows an ampersand as it is instead of underlining the next
    // letter.
    canvas->GetBrush()->SetStyle(bsClear);
    DrawTextOnDC(canvas->GetHandle(), hint, text, DT_NOPREFIX | DT_WORDBREAK);
    canvas->GetBrush()->SetStyle(bsSolid);
}

// --- Buttons -----------------------------------------------------------------------------------

void TdxNavBarButtonPainter::DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1,
                                          TColor color2, Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode,
                                          TColor, TdxNavBarElementState state)
{
    // The face is filled first and the bevel drawn over its edge pixels. The bevel's shades are
    // derived from color1 alone, and the border colour isn't used.
    ButtonFace(canvas, r, picture, color1, color2, alpha1, alpha2, mode);
    const TColor c = color1;
    // Pressed draws two closed outlines, both dark, so the caption looks pushed in on all sides.
    // Otherwise two rings, light above and dark below, raise it.
    if (state.Contains(esPressed)) {
        OutlineRect(canvas, r, NavBarDark(c, 20));
        OutlineRect(canvas, Inner(r), NavBarDark(c, 70));
    } else {
        LeftTop(canvas, r, NavBarLight(c, 20));
        RightBottom(canvas, r, NavBarDark(c, 20));
        LeftTop(canvas, Inner(r), NavBarLight(c, 70));
        RightBottom(canvas, Inner(r), NavBarDark(c, 70));
    }
    ActiveLine(canvas, r, state);
}

void TdxNavBarFlatButtonPainter::DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1,
                                              TColor color2, Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode,
                                              TColor, TdxNavBarElementState state)
{
    ButtonFace(canvas, r, picture, color1, color2, alpha1, alpha2, mode);
    const TColor c = color1;
    // Pressed is tested before hot, since a caption being clicked usually has the mouse over it as
    // well. It looks sunken, with a second dark line inside the upper left; hot adds a second dark
    // line inside the lower right; at rest there is one thin ring.
    if (state.Contains(esPressed)) {
        LeftTop(canvas, r, NavBarDark(c, 20));
        RightBottom(canvas, r, NavBarLight(c, 20));
        LeftTop(canvas, Inner(r), NavBarDark(c, 70), true);
    } else if (state.Contains(esHotTracked)) {
        LeftTop(canvas, r, NavBarLight(c, 20));
        RightBottom(canvas, r, NavBarDark(c, 20));
        RightBottom(canvas, Inner(r), NavBarDark(c, 70));
    } else {
        LeftTop(canvas, r, NavBarLight(c, 20));
        RightBottom(canvas, r, NavBarDark(c, 70));
    }
    ActiveLine(canvas, r, state);
}

void TdxNavBarOfficeButtonPainter::DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1,
                                                TColor color2, Byte alpha1, Byte alpha2,
                                                TdxBarStyleGradientMode mode, TColor, TdxNavBarElementState state)
{
    ButtonFace(canvas, r, picture, color1, color2, alpha1, alpha2, mode);
    const TColor c = color1;
    if (state.Contains(esPressed)) {
        LeftTop(canvas, r, NavBarDark(c, 20));
        RightBottom(canvas, r, NavBarLight(c, 20));
        LeftTop(canvas, Inner(r), NavBarDark(c, 70), true);
    } else if (state.Contains(esHotTracked)) {
        // Hot shows both rings of the raised bevel and rest only the outer one, so the caption
        // seems to rise under the mouse. The pressed look is the same as the flat painter's.
        LeftTop(canvas, r, NavBarLight(c, 20));
        RightBottom(canvas, r, NavBarDark(c, 20));
        LeftTop(canvas, Inner(r), NavBarLight(c, 70));
        RightBottom(canvas, Inner(r), NavBarDark(c, 70));
    } else {
        LeftTop(canvas, r, NavBarLight(c, 20));
        RightBottom(canvas, r, NavBarDark(c, 20));
    }
    ActiveLine(canvas, r, state);
}

void TdxNavBarVSToolBoxButtonPainter::DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture,
                                                   TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                                   TdxBarStyleGradientMode mode, TColor, TdxNavBarElementState state)
{
    ButtonFace(canvas, r, picture, color1, color2, alpha1, alpha2, mode);
    const TColor c = color1;
    // Only pressed changes the look here: hot and active captions are drawn like those at rest,
    // and no active line is added.
    if (state.Contains(esPressed)) {
        LeftTop(canvas, r, NavBarDark(c, 20));
        RightBottom(canvas, r, NavBarLight(c, 20));
        LeftTop(canvas, Inner(r), NavBarDark(c, 70), true);
    } else {
        LeftTop(canvas, r, NavBarLight(c, 20));
        RightBottom(canvas, r, NavBarDark(c, 20));
        LeftTop(canvas, Inner(r), NavBarLight(c, 70), true);
    }
}

void TdxNavBarXPButtonPainter::DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1,
                                            TColor color2, Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode,
                                            TColor borderColor, TdxNavBarElementState state)
{
    // The first match decides, so an active caption shows as pressed or hot while the mouse acts
    // on it and as active only otherwise. The black line of active captions is part of the
    // fallback alone.
    const Integer themeState = state.Contains(esPressed)      ? 3
                               : state.Contains(esHotTracked) ? 2
                               : state.Contains(esActive)     ? 5
                                                              : 1;
    if (!DrawNavBarThemeElement(canvas, r, kThemeButton, 1, themeState))
        TdxNavBarOfficeButtonPainter::DoDrawButton(canvas, r, picture, color1, color2, alpha1, alpha2, mode,
                                                   borderColor, state);
}

void TdxNavBarExplorerButtonPainter::DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture, TColor color1,
                                                  TColor color2, Byte alpha1, Byte alpha2,
                                                  TdxBarStyleGradientMode mode, TColor, TdxNavBarElementState)
{
    // The caption is just its fill: no bevel and no change with the state.
    ButtonFace(canvas, r, picture, color1, color2, alpha1, alpha2, mode);
}

void TdxNavBarAdvExplorerButtonPainter::DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture,
                                                     TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                                     TdxBarStyleGradientMode mode, TColor, TdxNavBarElementState)
{
    HDC dc = canvas->GetHandle();
    // Three pixels off each upper corner give the caption its rounded look.
    const TPoint cut[] = {{r.Left, r.Top},      {r.Left + 1, r.Top},  {r.Left, r.Top + 1},
                          {r.Right - 2, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Top + 1}};
    // Each rectangle excludes a single pixel, since its right and bottom edges don't count. For
    // {0, 0, 100, 20} these are (0, 0), (1, 0), (0, 1) and (98, 0), (99, 0), (99, 1); there the
    // canvas keeps what it showed before. The cuts have to be made before the face is filled.
    for (const TPoint& p : cut)
        ExcludeClipRect(dc, p.X, p.Y, p.X + 1, p.Y + 1);
    ButtonFace(canvas, r, picture, color1, color2, alpha1, alpha2, mode);
    // Removes the clip region altogether, so later drawing can reach the corners again. A region
    // that was set before the call is no longer in force after it.
    SelectClipRgn(dc, nullptr);
}

void TdxNavBarOffice11NavPaneButtonPainter::DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture,
                                                         TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                                         TdxBarStyleGradientMode mode, TColor borderColor,
                                                         TdxNavBarElementState)
{
    ButtonFace(canvas, r, picture, color1, color2, alpha1, alpha2, mode);
    // The border comes after the face, because it lies on the outermost pixels of the same
    // rectangle.
    OutlineRect(canvas, r, borderColor);
}

void TdxNavBarOffice11NavPaneGroupButtonPainter::DoDrawButton(TCanvas* canvas, const TRect& r, TPicture* picture,
                                                              TColor color1, TColor color2, Byte alpha1,
                                                              Byte alpha2, TdxBarStyleGradientMode mode,
                                                              TColor borderColor, TdxNavBarElementState)
{
    // The face starts one row lower and leaves the top row to the border line. For {0, 0, 100, 24}
    // the line takes row 0 and the face rows 1 to 23, so translucent colours don't mix with the
    // line.
    TRect face = r;
    face.Top += 1;
    ButtonFace(canvas, face, picture, color1, color2, alpha1, alpha2, mode);
    SolidPen(canvas, borderColor);
    canvas->MoveTo(r.Left, r.Top);
    canvas->LineTo(r.Right, r.Top);
}

// --- Scroll buttons ----------------------------------------------------------------------------

namespace
{

void DrawScrollButton(TCanvas* canvas, const TRect& r, TClass buttonPainter, TColor color1, TColor color2,
                      Byte alpha1, Byte alpha2, TdxBarStyleGradientMode mode, TColor borderColor,
                      TdxNavBarElementState state, bool down)
{
    // The face comes from the button painter of the view, without a picture, so scroll buttons
    // match the captions. The arrow follows, as the face would cover it.
    TdxBaseButtonPainter::DrawButton(buttonPainter, canvas, r, nullptr, color1, color2, alpha1, alpha2, mode,
                                     borderColor, state);
    const TColor color = state.Contains(esDisabled) ? clGrayText : clBlack;
    const TdxScrollArrow arrow = ScrollButtonArrow(r, down);
    SolidPen(canvas, color);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(color);
    // Polygon closes the triangle itself. Pen and brush have the same colour, so the outline and
    // the inside form one solid arrow.
    const TPoint triangle[] = {arrow.Apex, {arrow.BaseLeft, arrow.BaseY}, {arrow.BaseRight, arrow.BaseY}};
    canvas->Polygon(triangle);
}

}  // namespace

void TdxNavBarScrollButtonsPainter::DoDrawBottomButton(TCanvas* canvas, const TRect& r, TClass buttonPainter,
                                                       TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                                       TdxBarStyleGradientMode mode, TColor borderColor,
                                                       TdxNavBarElementState state)
{
    DrawScrollButton(canvas, r, buttonPainter, color1, color2, alpha1, alpha2, mode, borderColor, state, true);
}

void TdxNavBarScrollButtonsPainter::DoDrawTopButton(TCanvas* canvas, const TRect& r, TClass buttonPainter,
                                                    TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                                    TdxBarStyleGradientMode mode, TColor borderColor,
                                                    TdxNavBarElementState state)
{
    DrawScrollButton(canvas, r, buttonPainter, color1, color2, alpha1, alpha2, mode, borderColor, state, false);
}

void TdxNavBarXPScrollButtonsPainter::DoDrawBottomButton(TCanvas* canvas, const TRect& r, TClass buttonPainter,
                                                         TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                                         TdxBarStyleGradientMode mode, TColor borderColor,
                                                         TdxNavBarElementState state)
{
    // Both scroll buttons use the same theme part: states 5 to 7 belong to the bottom button and 1
    // to 3 to the top one, each in the order normal, hot, pressed.
    const Integer themeState = state.Contains(esPressed) ? 7 : state.Contains(esHotTracked) ? 6 : 5;
    // Once the themed button is drawn, its rectangle is taken out of the clip region, so later
    // drawing on this canvas can't cover it until the clip is reset. The fallback leaves the clip
    // as it is.
    if (DrawNavBarThemeElement(canvas, r, kThemeScrollBar, 1, themeState))
        ExcludeClipRect(canvas->GetHandle(), r.Left, r.Top, r.Right, r.Bottom);
    else
        TdxNavBarScrollButtonsPainter::DoDrawBottomButton(canvas, r, buttonPainter, color1, color2, alpha1, alpha2,
                                                          mode, borderColor, state);
}

void TdxNavBarXPScrollButtonsPainter::DoDrawTopButton(TCanvas* canvas, const TRect& r, TClass buttonPainter,
                                                      TColor color1, TColor color2, Byte alpha1, Byte alpha2,
                                                      TdxBarStyleGradientMode mode, TColor borderColor,
                                                      TdxNavBarElementState state)
{
    const Integer themeState = state.Contains(esPressed) ? 3 : state.Contains(esHotTracked) ? 2 : 1;
    // The top button is shielded from later drawing in the same way, and again only when the theme
    // has drawn it.
    if (DrawNavBarThemeElement(canvas, r, kThemeScrollBar, 1, themeState))
        ExcludeClipRect(canvas->GetHandle(), r.Left, r.Top, r.Right, r.Bottom);
    else
        TdxNavBarScrollButtonsPainter::DoDrawTopButton(canvas, r, buttonPainter, color1, color2, alpha1, alpha2, mode,
                                                       borderColor, state);
}

// --- Drop targets ------------------------------------------------------------------------------

void TdxNavBarDropTargetLinkPainter::DoDrawDropTargetLink(TCanvas* canvas, const TPoint& p1, const TPoint& p2,
                                                          const TPoint& p3, const TPoint& p4, const TPoint& p5,
                                                          const TPoint& p6, TColor color)
{
    SolidPen(canvas, color);
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(color);
    // Two triangles in one polygon: p1, p2, p3 and back to p1, then p4, p5, p6 and back to p4. The
    // step from p1 to p4 and the closing one back run along the same line, so they enclose no area
    // and just join the two arrowheads with a thin line.
    const TPoint polygon[] = {p1, p2, p3, p1, p4, p5, p6, p4};
    canvas->Polygon(polygon);
}

void TdxNavBarDropTargetGroupPainter::DoDrawDropTargetGroup(TCanvas* canvas, const TRect& r, TColor color1,
                                                            TColor color2, Byte alpha1, Byte alpha2,
                                                            TdxBarStyleGradientMode mode)
{
    // With GDI+ the colours can lie translucently over the group, which stays readable. Without it
    // the same call would paint them opaquely, so a frame in color1 marks the group instead.
    if (GdiPlusAvailable()) {
        DrawNavBarBackground(canvas, r, nullptr, false, TColor(0), color1, color2, alpha1, alpha2, mode);
        return;
    }
    canvas->GetPen()->SetStyle(psSolid);
    canvas->GetPen()->SetWidth(2);
    canvas->GetPen()->SetColor(color1);
    // The clear brush keeps the group visible inside the frame.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->Rectangle(r);
    // Brush and pen go back to solid and a width of 1, so lines drawn later without setting the
    // width don't come out two pixels thick.
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetPen()->SetWidth(1);
}
