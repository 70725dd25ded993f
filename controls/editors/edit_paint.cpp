/*
 * Draws the small pieces of an editor, such as arrows, edge lines and glyphs, and answers
 * questions about colours, sizes, fonts and themes. Line work ends in solid rectangle fills of one
 * pixel's thickness, with brushes taken from a shared cache, so no brush is created or deleted
 * here. Glyphs and images are either drawn straight onto the canvas or composed in a bitmap first
 * and then copied over in one step. Theme lookups can come back empty, and the callers here then
 * fall back to a classic painter or to zero margins. The only state kept between calls is the
 * hot-light answer.
 */
#include "controls/editors/edit_paint.h"

#include "controls/foundation/brush_cache.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/office2003_colors.h"
#include "controls/foundation/painter_flat.h"
#include "controls/foundation/painter_office11.h"
#include "controls/foundation/painter_standard.h"
#include "controls/foundation/painter_themed.h"
#include "controls/foundation/painter_ultraflat.h"
#include "controls/foundation/visual_styles.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/draw_text.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/system_colors.h"
#include "platform/rtl/system_info.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int kOffice11HotBorderColor = 41;

struct TextFlagPair
{
    unsigned CxFlag;
    unsigned DTFlag;
};

// The two flag sets reuse the same bits for different meanings, so a value must be converted and
// never passed across as it is: 16 is cxtfSingleLine on one side but DT_WORDBREAK on the other,
// and 32 is cxtfWordBreak but DT_SINGLELINE. Each entry pairs single bits, which lets the same
// table serve both directions.
constexpr std::array<TextFlagPair, 6> kTextFlagPairs{{{cxtfVCenter, DT_VCENTER},
                                                      {cxtfRight, DT_RIGHT},
                                                      {cxtfSingleLine, DT_SINGLELINE},
                                                      {cxtfWordBreak, DT_WORDBREAK},
                                                      {cxtfExpandTabs, DT_EXPANDTABS},
                                                      {cxtfCalcRect, DT_CALCRECT}}};

// Each flag of one side of the pairs that is set gives its partner; unpaired flags are dropped.
unsigned ConvertTextFlags(unsigned flags, bool toDT)
{
    // Worked example: cxtfRight with cxtfSingleLine is 2 + 16 = 18, and towards DT it gives
    // DT_RIGHT with DT_SINGLELINE, 2 + 32 = 34.
    unsigned result = 0;
    for (const TextFlagPair& pair : kTextFlagPairs) {
        const unsigned from = toDT ? pair.CxFlag : pair.DTFlag;
        if ((flags & from) != 0)
            result |= toDT ? pair.DTFlag : pair.CxFlag;
    }
    return result;
}

bool ComputeHotLightColorAvailable()
{
    // In this family Windows 95 is version 4.0, while 98 and ME report the minor versions 10 and
    // 90, so a minor version other than zero marks the systems that have the colour.
    if (Win32Platform() == VER_PLATFORM_WIN32_WINDOWS)
        return Win32MinorVersion() != 0;
    return Win32Platform() == VER_PLATFORM_WIN32_NT && Win32MajorVersion() == 5;
}

// Right and bottom are exclusive, as in GDI's FillRect, so a run that must include its last pixel
// passes that coordinate plus one.
void FillPixelRun(HDC dc, HBRUSH brush, int left, int top, int right, int bottom)
{
    const TRect r{left, top, right, bottom};
    FillRect(dc, &r, brush);
}

// One triangle of the stack, as arrowSize one-pixel lines from its apex or its base.
void DrawArrowLines(HDC dc, HBRUSH brush, const TPoint& origin, int size, TcxArrowDirection direction)
{
    // The base is odd, which gives the apex exactly one pixel. With size 3 the span is 5: adUp
    // fills runs 1, 3 and 5 pixels wide from the top down, and adDown fills 5, 3 and 1. The left
    // and right cases do the same with columns.
    const int span = 2 * size - 1;
    for (int i = 0; i < size; ++i) {
        switch (direction) {
        case adUp:
            FillPixelRun(dc, brush, origin.X + size - 1 - i, origin.Y + i, origin.X + size + i, origin.Y + i + 1);
            break;
        case adDown:
            FillPixelRun(dc, brush, origin.X + i, origin.Y + i, origin.X + span - i, origin.Y + i + 1);
            break;
        case adLeft:
            FillPixelRun(dc, brush, origin.X + i, origin.Y + size - 1 - i, origin.X + i + 1, origin.Y + size + i);
            break;
        case adRight:
            FillPixelRun(dc, brush, origin.X + i, origin.Y + i, origin.X + i + 1, origin.Y + span - i);
            break;
        }
    }
}

// Uses a temporary image list for the disabled look, since its Draw takes an enabled flag. The
// background is chosen in order: the caller's bitmap, then a temporary one filled with
// backgroundColor, and with clNone no bitmap at all.
void DrawDisabledGlyph(TcxCanvas* canvas, int x, int y, TBitmap* backgroundBitmap, TColor backgroundColor,
                       TBitmap* glyph)
{
    TCustomImageList images(nullptr);
    // The list's image size must equal the glyph's, so that the whole glyph becomes the single
    // image at index 0, the one drawn below.
    images.SetSize(glyph->GetWidth(), glyph->GetHeight());
    images.AddMasked(glyph, glyph->GetTransparentColor());
    TBitmap temporary;
    TBitmap* target = backgroundBitmap;
    if (target == nullptr && backgroundColor != clNone) {
        temporary.SetSize(glyph->GetWidth(), glyph->GetHeight());
        temporary.GetCanvas()->GetBrush()->SetColor(backgroundColor);
        temporary.GetCanvas()->FillRect({0, 0, glyph->GetWidth(), glyph->GetHeight()});
        target = &temporary;
    }
    // With no background to compose on, the image goes straight to the canvas and what is already
    // there stays visible around it.
    if (target == nullptr) {
        images.Draw(canvas->GetCanvas(), x, y, 0, false);
        return;
    }
    // The bitmap stands for the area at x, y, so the glyph goes to its own origin and the position
    // is applied only when it is copied to the canvas. A bitmap given by the caller keeps the
    // glyph afterwards.
    images.Draw(target->GetCanvas(), 0, 0, 0, false);
    canvas->DrawGraphic(x, y, target);
}

} // namespace

bool IsHotLightColorAvailable()
{
    static const bool available = ComputeHotLightColorAvailable();
    return available;
}

unsigned ConvertCxTextFlagsToDT(unsigned flags) { return ConvertTextFlags(flags, true); }

unsigned ConvertDTToCxTextFlags(unsigned flags) { return ConvertTextFlags(flags, false); }

void DrawStackedArrows(TcxCanvas* canvas, int arrowSize, const TRect& r, TColor color, bool pressed, int extraCount,
                       TcxArrowDirection direction)
{
    // Each triangle takes arrowSize pixels along the direction and 2 * arrowSize - 1 across it.
    // For example, arrowSize 3 with extraCount 1 pointing down makes a block 5 wide and 6 high; in
    // a 16 x 16 rectangle it starts 5 pixels from the left and 5 from the top, and the second
    // triangle starts 3 pixels lower.
    const int count = extraCount + 1;
    const bool vertical = direction == adUp || direction == adDown;
    const int across = 2 * arrowSize - 1;
    const int along = count * arrowSize;
    const TSize block = vertical ? TSize{across, along} : TSize{along, across};
    TPoint origin{r.Left + (RectWidth(r) - block.cx) / 2, r.Top + (RectHeight(r) - block.cy) / 2};
    if (pressed) {
        ++origin.X;
        ++origin.Y;
    }
    const HBRUSH brush = GetCachedSolidBrush(color);
    for (int i = 0; i < count; ++i) {
        DrawArrowLines(canvas->GetHandle(), brush, origin, arrowSize, direction);
        (vertical ? origin.Y : origin.X) += arrowSize;
    }
}

void DrawEdgeLines(TcxCanvas* canvas, TRect& r, TcxBorders edges, TColor color)
{
    // Lines are placed by this copy, because r changes as the edges are handled. Each line
    // therefore spans the full side as given, and adjoining edges share their corner pixel.
    const TRect given = r;
    const HBRUSH brush = GetCachedSolidBrush(color);
    const HDC dc = canvas->GetHandle();
    if (edges.Contains(bLeft)) {
        FillPixelRun(dc, brush, given.Left, given.Top, given.Left + 1, given.Bottom);
        ++r.Left;
    }
    if (edges.Contains(bRight)) {
        FillPixelRun(dc, brush, given.Right - 1, given.Top, given.Right, given.Bottom);
        --r.Right;
    }
    if (edges.Contains(bTop)) {
        FillPixelRun(dc, brush, given.Left, given.Top, given.Right, given.Top + 1);
        ++r.Top;
    }
    if (edges.Contains(bBottom)) {
        FillPixelRun(dc, brush, given.Left, given.Bottom - 1, given.Right, given.Bottom);
        --r.Bottom;
    }
}

void DrawPolylineSolid(TcxCanvas* canvas, std::span<const TPoint> points, bool byRects, TColor color)
{
    if (points.empty())
        return;
    // GDI's Polyline leaves out the final point, so the pen branch sets that pixel itself.
    const TPoint last = points.back();
    if (!byRects) {
        canvas->GetPen()->SetColor(color);
        canvas->Polyline(points);
        canvas->SetPixel(last.X, last.Y, color);
        return;
    }
    const HBRUSH brush = GetCachedSolidBrush(color);
    // Taking the smaller and larger coordinates makes the direction of a segment irrelevant, and
    // the added one includes both ends: (6,5) to (2,5) fills x from 2 up to 7 and y from 5 up to
    // 6. A slanted segment would fill its whole bounding rectangle, so this mode suits only
    // horizontal and vertical ones.
    for (std::size_t i = 1; i < points.size(); ++i) {
        const TPoint a = points[i - 1];
        const TPoint b = points[i];
        FillPixelRun(canvas->GetHandle(), brush, std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1,
                     std::max(a.Y, b.Y) + 1);
    }
    // Needed when there is a single point, for which the loop does not run; otherwise it repaints
    // a pixel already filled.
    FillPixelRun(canvas->GetHandle(), brush, last.X, last.Y, last.X + 1, last.Y + 1);
}

void DrawTransparentGlyph(TcxCanvas* canvas, int x, int y, TBitmap* backgroundBitmap, TColor backgroundColor,
                          bool enabled, TBitmap* glyph)
{
    if (!enabled) {
        DrawDisabledGlyph(canvas, x, y, backgroundBitmap, backgroundColor, glyph);
        return;
    }
    // A background bitmap takes precedence: the glyph is drawn at its origin, backgroundColor is
    // ignored, and the finished bitmap is copied to x, y at the end.
    TCanvas* target = backgroundBitmap != nullptr ? backgroundBitmap->GetCanvas() : canvas->GetCanvas();
    const TPoint at = backgroundBitmap != nullptr ? TPoint{0, 0} : TPoint{x, y};
    const TRect source{0, 0, glyph->GetWidth(), glyph->GetHeight()};
    if (backgroundBitmap != nullptr || backgroundColor == clNone) {
        // A clear brush: what lies beneath shows through the transparent colour.
        TBitmap keyed;
        // Transparency is switched on in a copy, so the caller's glyph keeps its own settings.
        keyed.Assign(glyph);
        keyed.SetTransparentColor(glyph->GetTransparentColor());
        keyed.SetTransparent(true);
        target->Draw(at.X, at.Y, &keyed);
    } else {
        // BrushCopy replaces the transparent colour with the brush's colour. The brush belongs to
        // the caller's canvas, so its colour and style are both put back, the style last because
        // assigning a colour to a VCL brush can turn a clear one solid.
        TBrush* brush = target->GetBrush();
        const TColor oldColor = brush->GetColor();
        const TBrushStyle oldStyle = brush->GetStyle();
        brush->SetColor(backgroundColor);
        target->BrushCopy(RectOffset(source, at.X, at.Y), glyph, source, glyph->GetTransparentColor());
        brush->SetColor(oldColor);
        brush->SetStyle(oldStyle);
    }
    if (backgroundBitmap != nullptr)
        canvas->DrawGraphic(x, y, backgroundBitmap);
}

void DrawImageListImageOpaque(TcxCanvas* canvas, TCustomImageList* imageList, int index, TBitmap* bitmap,
                              bool enabled, TColor backgroundColor, const TRect& r)
{
    TBitmap temporary;
    // Only the temporary bitmap is filled with backgroundColor; a bitmap from the caller is drawn
    // over as it stands, so it must already hold the wanted background.
    if (bitmap == nullptr) {
        temporary.SetSize(imageList->GetWidth(), imageList->GetHeight());
        temporary.GetCanvas()->GetBrush()->SetColor(backgroundColor);
        temporary.GetCanvas()->FillRect({0, 0, imageList->GetWidth(), imageList->GetHeight()});
        bitmap = &temporary;
    }
    imageList->Draw(bitmap->GetCanvas(), 0, 0, index, enabled);
    canvas->DrawGraphic(r.Left, r.Top, bitmap);
}

TcxLookAndFeelPainterClass GetPainterClassFor(bool native, TcxLookAndFeelKind kind)
{
    // The native painter needs a button theme to be available; without one the request falls
    // through to the painter for kind. Kinds not named in the switch get the Office 11 painter.
    if (native && GetThemeHandle(totButton) != nullptr)
        return ClassOf<TcxWinXPLookAndFeelPainter>();
    switch (kind) {
    case lfFlat: return ClassOf<TcxFlatLookAndFeelPainter>();
    case lfStandard: return ClassOf<TcxStandardLookAndFeelPainter>();
    case lfUltraFlat: return ClassOf<TcxUltraFlatLookAndFeelPainter>();
    default: return ClassOf<TcxOffice11LookAndFeelPainter>();
    }
}

bool IsBitmapUsable(TBitmap* bitmap)
{
    // The null test must stay first, as the other tests dereference the pointer.
    return bitmap != nullptr && !bitmap->GetEmpty() && bitmap->GetWidth() != 0 && bitmap->GetHeight() != 0;
}

void FillRectWithCachedBrush(TcxCanvas* canvas, const TRect& r, TColor color)
{
    FillRect(canvas->GetHandle(), &r, GetCachedSolidBrush(color));
}

void FillRectWithBrush(HDC dc, const TRect& r, HBRUSH brush) { FillRect(dc, &r, brush); }

TSize CalcArrowSize(const TSize& size, TcxArrowDirection direction)
{
    // For a 17 x 20 button the smaller side gives (17 - 1) / 2 = 8, made odd as 9, and a length of
    // 9 / 2 + 1 = 5. That matches DrawStackedArrows, where size 5 has a base of 2 * 5 - 1 = 9.
    // Very small buttons still get a 1 x 1 arrow.
    const int smaller = std::min(size.cx, size.cy);
    int across = (smaller - 1) / 2;
    if (across % 2 == 0)
        ++across;
    TSize result{across, across / 2 + 1};
    if (direction == adLeft || direction == adRight)
        std::swap(result.cx, result.cy);
    return result;
}

TColor GetHotTrackTextColor() { return IsHotLightColorAvailable() ? clHotLight : TColor(0xFF0000); }

TColor GetEditHotBorderColor(bool office11)
{
    return office11 ? Office11Color(kOffice11HotBorderColor) : clHighlight;
}

TColor GetUltraFlatButtonColor(bool pressed, bool office11)
{
    const TcxLookAndFeelPainterClass painter =
        office11 ? ClassOf<TcxOffice11LookAndFeelPainter>() : ClassOf<TcxUltraFlatLookAndFeelPainter>();
    return PainterOf(painter)->GetButtonColor(pressed ? cxbsPressed : cxbsHot);
}

void SetCanvasFontFromLogFont(TcxCanvas* canvas, const LOGFONT& logFont)
{
    canvas->GetFont()->SetHandle(CreateFontIndirect(&logFont));
}

bool GetCanvasLogFont(TcxCanvas* canvas, LOGFONT& logFont)
{
    // GetObject returns 0 on failure, so logFont may be used only when the result is true.
    return GetObject(canvas->GetFont()->GetHandle(), sizeof(LOGFONT), &logFont) != 0;
}

TRect ThemeContentMargins(TcxCanvas* canvas, TdxThemedObjectType type, int part, int state)
{
    constexpr int kProbeSize = 100;
    const TRect probe{0, 0, kProbeSize, kProbeSize};
    TRect content;
    const HTHEME theme = GetThemeHandle(type);
    if (theme == nullptr || GetThemeBackgroundContentRect(theme, canvas->GetHandle(), part, state, probe, content) != 0)
        return {};
    // The returned TRect holds four margins, not a rectangle: a content area of {3, 2, 96, 98}
    // gives left 3, top 2, right 4 and bottom 2.
    return {content.Left, content.Top, kProbeSize - content.Right, kProbeSize - content.Bottom};
}
