// The Office 2003 look's gradients, grips, arrows, selection frame and glyph tint.
#include "controls/foundation/office2003_colors.h"

#include "controls/foundation/arrow_shapes.h"
#include "controls/foundation/brush_cache.h"
#include "controls/foundation/geometry.h"
#include "platform/forms/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/solid_rects.h"
#include "platform/rtl/numbers.h"

#include <algorithm>
#include <array>

namespace {
// Paints the gradients, dotted grips, arrows and selection frame onto a DC, and recolours glyph
// bitmaps in place. The gradients split both end colours into channels, work out one colour per
// band and hand the bands to BandPainter, which paints them in batches. FillGradientRect and
// GetGradientColorAt share the same band edges and band colours, so a colour asked for at a
// position is the one painted there; change them together. Grips, arrows and the frame read the
// shared colour set, so its colours must have been computed before they are called.
constexpr int kMaxGradientBands = 256;
// Side of the square that holds one grip dot and its light shadow; the size grip also steps its
// rows by it.
constexpr int kGripCell = 4;
// The tint of a glyph whose coloured pixels all have the same red: halfway between the colours.
constexpr int kEvenTintPercent = 50;

using Channels = std::array<int, 3>;

// Resolves system colours first, since their values are not RGB. The result is in the order red,
// green, blue, from the low byte up.
Channels SplitColor(TColor color)
{
    const COLORREF c = ColorToRGB(color);
    return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}

// Keeps the low eight bits of each channel, so a value outside 0 to 255 wraps instead of being
// limited: 256 becomes 0. Callers must pass channels already in range.
COLORREF JoinChannels(const Channels& c) { return RGB(BYTE(c[0] & 0xFF), BYTE(c[1] & 0xFF), BYTE(c[2] & 0xFF)); }

template <typename Fn>
COLORREF MapChannels(const Channels& a, const Channels& b, Fn fn)
{
    return JoinChannels({fn(a[0], b[0]), fn(a[1], b[1]), fn(a[2], b[2])});
}

// The colour index must be the one the brush is made of, so that the result looks the same when no
// reference is held and the brush is null.
void FillWithBrushOrColor(HDC dc, const TRect& r, HBRUSH brush, int colorIndex)
{
    if (brush != nullptr)
        FillRect(dc, &r, brush);
    else
        FillRectSolid(dc, r, Office11Color(colorIndex));
}

struct GradientAxis
{
    // Bands is the length up to 256 pixels, one band a pixel, and 256 beyond that. A rectangle
    // with no length gives no bands.
    int Start, Length, Bands;
};

GradientAxis AxisOf(const TRect& r, bool horizontal)
{
    const int length = horizontal ? RectWidth(r) : RectHeight(r);
    return {horizontal ? r.Left : r.Top, length, std::min(length, kMaxGradientBands)};
}

// The colour of band i of n; a single band has the first colour.
COLORREF BandColor(const Channels& c1, const Channels& c2, int i, int bands)
{
    // Also keeps the divisor bands - 1 below from being zero.
    if (bands <= 1)
        return JoinChannels(c1);
    // Dividing by bands - 1 makes the first band exactly the first colour and the last band
    // exactly the second. From 0 to 100 over 5 bands the values are 0, 25, 50, 75 and 100.
    return MapChannels(c1, c2, [&](int a, int b) { return a + MulDiv(i, b - a, bands - 1); });
}

TRect AlongAxis(const TRect& r, bool horizontal, int from, int to)
{
    return horizontal ? TRect{from, r.Top, to, r.Bottom} : TRect{r.Left, from, r.Right, to};
}

} // namespace

namespace {
// Paints with a solid brush of color: the shared cache's once the drawing layer has started (a
// gradient fills a rectangle a row, and making and freeing a brush for each row cost more than
// the fill), else one made for the call.
template <typename Paint>
void WithSolidBrush(TColor color, Paint paint)
{
    // The cached brush stays with the cache and must not be deleted here.
    if (SolidBrushCache() != nullptr) {
        // By its value, so that a system colour is the one in force now.
        paint(GetCachedSolidBrush(TColor(ColorToRGB(color))));
        return;
    }
    // This brush lives just for the call, so paint must not keep the handle.
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    paint(brush);
    DeleteObject(brush);
}
} // namespace

void FillRectSolid(HDC dc, const TRect& r, TColor color)
{
    WithSolidBrush(color, [&](HBRUSH brush) { FillRect(dc, &r, brush); });
}

namespace {
// The bands of a gradient, gathered and painted in one call to the platform (one look-up of the
// DC and its pixels instead of one a band); a DC that records its calls gets one FillRect a band.
class BandPainter
{
public:
    explicit BandPainter(HDC dc) : FDC(dc) {}
    // The last, partly filled batch is painted here, so a gradient is complete once its
    // BandPainter goes out of scope. Copying is disabled because two objects would paint the same
    // bands.
    ~BandPainter() { Flush(); }
    BandPainter(const BandPainter&) = delete;
    BandPainter& operator=(const BandPainter&) = delete;

    void Add(const TRect& r, COLORREF color)
    {
        if (FCount == kBatch)
            Flush();
        FRects[std::size_t(FCount)] = r;
        FColors[std::size_t(FCount)] = color;
        ++FCount;
    }

private:
    static constexpr int kBatch = 64;

    void Flush()
    {
        // When the batch call reports failure, the bands are filled one by one in the order they
        // were added.
        if (FCount > 0 && !FillSolidRects(FDC, FRects.data(), FColors.data(), FCount))
            for (int i = 0; i < FCount; ++i)
                FillRectSolid(FDC, FRects[std::size_t(i)], TColor(FColors[std::size_t(i)]));
        FCount = 0;
    }

    HDC FDC;
    int FCount = 0;
    std::array<TRect, kBatch> FRects{};
    std::array<COLORREF, kBatch> FColors{};
};
} // namespace

void FrameRectSolid(HDC dc, const TRect& r, TColor color)
{
    WithSolidBrush(color, [&](HBRUSH brush) { FrameRect(dc, &r, brush); });
}

void FillGradientRect(HDC dc, const TRect& r, TColor color1, TColor color2, bool horizontal)
{
    // Compares the values as given: a system colour and an equal RGB colour take the longer path
    // below, with the same colour in each band.
    if (color1 == color2) {
        FillRectSolid(dc, r, color1);
        return;
    }
    const GradientAxis axis = AxisOf(r, horizontal);
    const Channels c1 = SplitColor(color1), c2 = SplitColor(color2);
    BandPainter bands(dc);
    int bandStart = axis.Start;
    for (int i = 0; i < axis.Bands; ++i) {
        // Each edge is computed from the start of the whole strip, so rounding does not add up and
        // the last band ends exactly at the far edge. With 300 pixels and 256 bands the first
        // edges are 1, 2 and 4, so the third band is two pixels wide.
        const int bandEnd = axis.Start + MulDiv(i + 1, axis.Length, axis.Bands);
        if (bandEnd > bandStart)
            bands.Add(AlongAxis(r, horizontal, bandStart, bandEnd), BandColor(c1, c2, i, axis.Bands));
        bandStart = bandEnd;
        if (bandEnd >= axis.Start + axis.Length)
            break;
    }
}

TColor GetGradientColorAt(const TRect& r, int pos, TColor color1, TColor color2, bool horizontal)
{
    const GradientAxis axis = AxisOf(r, horizontal);
    // An empty strip has no bands, and the division and clamp below need at least one.
    if (axis.Length <= 0)
        return TColor(ColorToRGB(color1));
    // The band that covers pos, found from the same edges FillGradientRect paints; the rounded
    // estimate alone can name the band before it at a band's first pixel.
    int i = std::clamp(MulDiv(pos - axis.Start + 1, axis.Bands, axis.Length) - 1, 0, axis.Bands - 1);
    while (i + 1 < axis.Bands && axis.Start + MulDiv(i + 1, axis.Length, axis.Bands) <= pos)
        ++i;
    while (i > 0 && axis.Start + MulDiv(i, axis.Length, axis.Bands) > pos)
        --i;
    return TColor(BandColor(SplitColor(color1), SplitColor(color2), i, axis.Bands));
}

void FillTwoStageGradientRect(HDC dc, const TRect& r, TColor color1, TColor color2, bool horizontal)
{
    const GradientAxis axis = AxisOf(r, horizontal);
    // Under two pixels there is no middle to bend at: the whole strip takes the first colour.
    if (color1 == color2 || axis.Length <= 1) {
        FillRectSolid(dc, r, color1);
        return;
    }
    const int length = axis.Length;
    const int half = length / 2;
    const int percent = Office11TwoStagePercent();
    const Channels c1 = SplitColor(color1), c2 = SplitColor(color2);
    Channels middle{}, end1{}, start2{};
    for (int k = 0; k < 3; ++k) {
        // The middle lies percent / 200 of the way from the first colour to the second, so 100
        // percent is the even midpoint. The two slopes are then stretched over the full length, so
        // each half can use the same i / (length - 1) step. With 200 to 100, 50 percent and 100
        // pixels: middle 175, end1 150, start2 250; pixel 49 gets 175 and pixel 51 gets 173.
        middle[k] = c1[k] - MulDiv(c1[k] - c2[k], percent, 200);
        end1[k] = c1[k] - MulDiv(c1[k] - middle[k], length, half);
        start2[k] = c2[k] + MulDiv(middle[k] - c2[k], length, half);
    }
    BandPainter bands(dc);
    for (int i = 0; i < length; ++i) {
        COLORREF color;
        if (i < half)
            color = MapChannels(c1, end1, [&](int a, int e) { return a + MulDiv(i, e - a, length - 1); });
        else if (i == half)
            color = JoinChannels(middle);
        else
            color = MapChannels(start2, c2, [&](int s, int b) { return s + MulDiv(i, b - s, length - 1); });
        bands.Add(AlongAxis(r, horizontal, axis.Start + i, axis.Start + i + 1), color);
    }
}

void DrawOffice11SelectionFrame(HDC dc, const TRect& r)
{
    // On a black button face the frame takes the highlight text colour instead of the scheme's.
    if (IsBlackButtonFace())
        FrameRectSolid(dc, r, clHighlightText);
    else if (HBRUSH brush = Office11Brush(obBrushG))
        FrameRect(dc, &r, brush);
    else
        FrameRectSolid(dc, r, Office11Color(41));
}

void DrawOffice11DotGrip(HDC dc, const TRect& r, bool vertical)
{
    const int length = vertical ? RectHeight(r) : RectWidth(r);
    const int c = length % kGripCell;
    // Centres the whole cells roughly: leftovers of 0 or 1 go in front, and of 2 or 3 one pixel
    // does. A length of 23 leaves 3, so five cells run from offset 1 to 21.
    const int shift = c < 2 ? c : c / 2;
    const int farEdge = vertical ? r.Bottom : r.Right;
    for (int pos = (vertical ? r.Top : r.Left) + shift; pos + kGripCell <= farEdge; pos += kGripCell) {
        const int x = vertical ? r.Left : pos;
        const int y = vertical ? pos : r.Top;
        // The light dot goes first, one pixel right and down; the dark dot then covers the pixel
        // they share.
        FillWithBrushOrColor(dc, {x + 1, y + 1, x + 3, y + 3}, Office11Brush(obBrushB), 19);
        FillWithBrushOrColor(dc, {x, y, x + 2, y + 2}, Office11Brush(obBrushA), 18);
    }
}

void DrawOffice11SizeGrip(HDC dc, const TRect& r)
{
    // The rows are 12, 8 and 4 pixels wide from the bottom up, giving 3, 2 and 1 dots against the
    // right edge: a triangle in the corner.
    TRect row{r.Right - 12, r.Bottom - 3, r.Right, r.Bottom};
    for (int i = 0; i < 3; ++i) {
        DrawOffice11DotGrip(dc, row, false);
        row = {row.Left + kGripCell, row.Top - kGripCell, row.Right, row.Bottom - kGripCell};
    }
}

void DrawOffice11ArrowInRect(HDC dc, const TRect& r, bool down, bool enabled, bool selected)
{
    const int f = down ? RectWidth(r) - 8 : RectHeight(r) - 6;
    // The size is the arrow's depth, never under 3. A down arrow in a width of 20 has f = 12 and
    // size 11 / 2 = 5.
    const int size = std::max(3, (f - 1) / 2 + (f % 2 != 0 ? 1 : 0));
    DrawOffice11Arrow(dc, r, down, size, enabled, selected);
}

void DrawOffice11Arrow(HDC dc, const TRect& r, bool down, int size, bool enabled, bool selected)
{
    TColor color = Office11Color(enabled ? 51 : 52);
    if (enabled && selected && IsWhiteButtonFace())
        color = clWhite;
    TPoint points[3];
    if (down) {
        // The base is 2 * size - 1 pixels, an odd number, so the tip sits on its centre. With
        // edges 0 and 20 and size 5 the base runs from 5 to 13 and the tip is at 9.
        const int x = (r.Left + r.Right - 2 * size + 1) / 2;
        const int y = (r.Top + r.Bottom - size) / 2;
        points[0] = {x, y};
        points[1] = {x + 2 * size - 2, y};
        points[2] = {x + size - 1, y + size - 1};
    } else {
        const int x = (r.Left + r.Right - size) / 2;
        const int y = (r.Top + r.Bottom - 2 * size + 1) / 2;
        points[0] = {x, y};
        points[1] = {x, y + 2 * size - 2};
        points[2] = {x + size - 1, y + size - 1};
    }
    FillArrowTriangle(dc, points, ColorToRGB(color));
}

void TintBitmapWithSchemeColors(TBitmap* bitmap)
{
    if (bitmap == nullptr || bitmap->GetEmpty())
        return;
    TCanvas* canvas = bitmap->GetCanvas();
    // The top left pixel names the background, which is left as it is, like black.
    const TColor background = canvas->GetPixels(0, 0);
    const TColor c1 = Office11Color(2);
    TColor c2 = Office11Color(3);
    // Equal tints would flatten the glyph to one colour, so the second becomes black, or white if
    // the first is black.
    if (ColorToRGB(c1) == ColorToRGB(c2))
        c2 = ColorToRGB(c1) == 0 ? clWhite : clBlack;
    auto tinted = [&](TColor pixel) { return pixel != background && pixel != clBlack; };
    // The range of red must be known before any pixel changes, hence two passes. Red stands for
    // brightness, as the glyph is grey.
    int smallest = 255, largest = 1;
    for (int y = 0; y < bitmap->GetHeight(); ++y)
        for (int x = 0; x < bitmap->GetWidth(); ++x)
            if (const TColor pixel = canvas->GetPixels(x, y); tinted(pixel)) {
                smallest = std::min(smallest, int(GetRValue(COLORREF(pixel))));
                largest = std::max(largest, int(GetRValue(COLORREF(pixel))));
            }
    for (int y = 0; y < bitmap->GetHeight(); ++y)
        for (int x = 0; x < bitmap->GetWidth(); ++x)
            if (const TColor pixel = canvas->GetPixels(x, y); tinted(pixel)) {
                const int red = GetRValue(COLORREF(pixel));
                // Stretches the glyph's own range to 0 to 100: with reds from 100 to 200, a pixel
                // of 150 gets 50 percent.
                const int percent = largest > smallest ? MulDiv(red - smallest, 100, largest - smallest)
                                                       : kEvenTintPercent;
                canvas->SetPixels(x, y, MixColors(c1, c2, percent));
            }
}
