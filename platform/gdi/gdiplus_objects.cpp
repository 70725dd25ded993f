/*
 * Holds the tables of live GDI+ objects and the pixel arithmetic that drawing and picture calls
 * share. Handles are resolved through one lazily made set of tables, which ClearTables drops as a
 * whole. Colours are mixed in plain ARGB but blended premultiplied, so brushes return
 * premultiplied pixels and ImageData converts to and from its stored format on each Load and
 * Store. A Canvas resolves a graphics object to the device context or picture behind it, and is
 * valid only if that target can be drawn on.
 */
#include "platform/gdi/gdiplus_objects.h"

#include <algorithm>
#include <cmath>

namespace gdiplus_detail {

namespace {

// Images and cached bitmaps hold the same data type but sit in separate tables with different
// handle types, so one kind of handle is not looked up among the other.
struct Tables
{
    ObjectTable<BrushData, GpBrush> Brushes;
    ObjectTable<PenData, GpPen> Pens;
    ObjectTable<ImageData, GpImage> Images;
    ObjectTable<GraphicsData, GpGraphics> Graphics;
    ObjectTable<ImageData, GpCachedBitmap> CachedBitmaps;
};

// Made on first use and dropped by ClearGdiplusObjects; nothing runs before main.
std::unique_ptr<Tables> gTables;

Tables& TheTables()
{
    if (!gTables)
        gTables = std::make_unique<Tables>();
    return *gTables;
}

unsigned Channel(std::uint32_t value, int shift)
{
    return (value >> shift) & 0xFF;
}

// The pattern of the six hatch styles over an 8 x 8 cell: true where the foreground shows.
bool HatchHits(int style, int x, int y)
{
    // Masking with 7 repeats the cell every 8 pixels and also works left of and above the origin,
    // where -1 & 7 is 7. The forward diagonal runs through (0,0) to (7,7), the backward one
    // through (7,0) to (0,7).
    const int cx = x & 7, cy = y & 7;
    const bool horizontal = cy == 0, vertical = cx == 0;
    const bool forward = ((cx - cy) & 7) == 0, backward = ((cx + cy) & 7) == 7;
    switch (style) {
    case HatchStyleHorizontal: return horizontal;
    case HatchStyleVertical: return vertical;
    case HatchStyleForwardDiagonal: return forward;
    case HatchStyleBackwardDiagonal: return backward;
    case HatchStyleCross: return horizontal || vertical;
    case HatchStyleDiagonalCross: return forward || backward;
    }
    // An unknown style shows only the background colour.
    return false;
}

// Brings a gradient position into 0..1, which Mix relies on. For t = 1.25, clamping gives 1,
// tiling 0.25 and flipping 0.75; for t = -0.25 they give 0, 0.75 and 0.25.
double WrapPosition(double t, int wrapMode)
{
    if (wrapMode == WrapModeClamp)
        return std::clamp(t, 0.0, 1.0);
    if (wrapMode == WrapModeTile)
        return t - std::floor(t);
    // The flipping modes mirror every other repetition.
    const double period = t - 2.0 * std::floor(t / 2.0);
    return period <= 1.0 ? period : 2.0 - period;
}

// Interpolates all four channels, alpha included, between two colours that are not premultiplied;
// the caller premultiplies the result.
ARGB Mix(ARGB a, ARGB b, double t)
{
    ARGB result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = Channel(a, shift), cb = Channel(b, shift);
        const auto value = static_cast<unsigned>(std::lround(ca + (cb - ca) * t));
        result |= std::min(value, 255u) << shift;
    }
    return result;
}

} // namespace

ObjectTable<BrushData, GpBrush>& Brushes() { return TheTables().Brushes; }
ObjectTable<PenData, GpPen>& Pens() { return TheTables().Pens; }
ObjectTable<ImageData, GpImage>& Images() { return TheTables().Images; }
ObjectTable<GraphicsData, GpGraphics>& Graphics() { return TheTables().Graphics; }
ObjectTable<ImageData, GpCachedBitmap>& CachedBitmaps() { return TheTables().CachedBitmaps; }

void ClearTables()
{
    if (!gTables)
        return;
    // The next accessor call makes a fresh, empty set, so handles from before this point must not
    // be used again.
    gTables.reset();
}

int TableObjectCount()
{
    // Asks the pointer directly because TheTables() would create the tables just to count nothing.
    if (!gTables)
        return 0;
    return gTables->Brushes.Count() + gTables->Pens.Count() + gTables->Images.Count() +
           gTables->Graphics.Count() + gTables->CachedBitmaps.Count();
}

bool IsSupportedFormat(PixelFormat format)
{
    return format == PixelFormat32bppPARGB || format == PixelFormat32bppARGB || format == PixelFormat32bppRGB;
}

bool IsAcceptableSize(int width, int height)
{
    // The product is taken in 64 bits, so the pixel limit is tested without int overflow.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           std::int64_t(width) * height <= kMaxImagePixels;
}

// Scales colour by alpha, with 127 added to round to nearest: 0x80FF0000 gives (255 * 128 + 127) /
// 255 = 128, so 0x80800000.
std::uint32_t Premultiply(ARGB color)
{
    const unsigned a = color >> 24;
    if (a == 255)
        return color;
    const auto scale = [a](unsigned c) { return (c * a + 127) / 255; };
    return a << 24 | scale(Channel(color, 16)) << 16 | scale(Channel(color, 8)) << 8 | scale(Channel(color, 0));
}

// Undoes Premultiply as far as rounding allows; low alphas keep few colour steps, so 0x01FF8000
// premultiplied and restored is 0x01FFFF00. Alpha 0 is answered first to avoid dividing by zero,
// and the min covers channels larger than their alpha.
ARGB Unpremultiply(std::uint32_t pixel)
{
    const unsigned a = pixel >> 24;
    if (a == 255)
        return pixel;
    if (a == 0)
        return 0;
    const auto scale = [a](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
    return a << 24 | scale(Channel(pixel, 16)) << 16 | scale(Channel(pixel, 8)) << 8 | scale(Channel(pixel, 0));
}

// Gives the brush's premultiplied colour for one pixel. Hatches are anchored at coordinate 0, not
// at the filled shape, so neighbouring fills line up. A brush type not handled here paints
// transparent.
std::uint32_t BrushData::PixelAt(int x, int y) const
{
    switch (Type) {
    case BrushTypeSolidColor: return Premultiply(Color);
    case BrushTypeHatchFill: return Premultiply(HatchHits(HatchStyle, x, y) ? Fore : Back);
    case BrushTypeLinearGradient: {
        // Sampled at the pixel's centre. The diagonal modes run corner to corner: their lines of
        // equal colour join the other two corners whatever the rectangle's shape.
        const double u = Rect.Width ? (x + 0.5 - Rect.X) / Rect.Width : 0.0;
        const double v = Rect.Height ? (y + 0.5 - Rect.Y) / Rect.Height : 0.0;
        double t = u;
        if (Mode == LinearGradientModeVertical)
            t = v;
        else if (Mode == LinearGradientModeForwardDiagonal)
            t = (u + v) / 2;
        else if (Mode == LinearGradientModeBackwardDiagonal)
            t = (1.0 - u + v) / 2;
        return Premultiply(Mix(Color1, Color2, WrapPosition(t, WrapMode)));
    }
    }
    return 0;
}

std::uint32_t ImageData::Load(int x, int y) const
{
    const std::uint32_t stored = Row(y)[x];
    // The fourth byte of an RGB pixel may hold anything, above all in caller memory, so it is
    // overridden on reading as well as on storing.
    if (Format == PixelFormat32bppRGB)
        return stored | 0xFF000000u;
    if (Format == PixelFormat32bppARGB)
        return Premultiply(stored);
    return stored;
}

void ImageData::Store(int x, int y, std::uint32_t premultiplied)
{
    std::uint32_t& stored = Row(y)[x];
    if (Format == PixelFormat32bppRGB)
        stored = premultiplied | 0xFF000000u;
    else if (Format == PixelFormat32bppARGB)
        stored = Unpremultiply(premultiplied);
    else
        stored = premultiplied;
}

// Makes a zeroed picture: transparent in the alpha formats, opaque black when loaded as RGB. The
// size is not checked here; callers do that first.
std::unique_ptr<ImageData> MakeImage(int width, int height, PixelFormat format)
{
    auto image = std::make_unique<ImageData>();
    image->Width = width;
    image->Height = height;
    image->Format = format;
    image->Owned.assign(static_cast<std::size_t>(width) * height, 0);
    image->Scan0 = reinterpret_cast<std::uint8_t*>(image->Owned.data());
    image->Stride = width * 4;
    return image;
}

std::unique_ptr<ImageData> MakeImage(const GdiplusPixels& pixels)
{
    auto image = MakeImage(pixels.Width, pixels.Height, PixelFormat32bppPARGB);
    image->Owned = pixels.Pixels;
    // The assignment may have moved Owned's storage, so Scan0 has to be taken again.
    image->Scan0 = reinterpret_cast<std::uint8_t*>(image->Owned.data());
    return image;
}

// Copies row by row into new storage. Taking over Scan0 would leave the copy pointing at the
// source's pixels, and the source's stride may differ from the packed one made here.
std::unique_ptr<ImageData> CopyImage(const ImageData& source)
{
    auto copy = MakeImage(source.Width, source.Height, source.Format);
    for (int y = 0; y < source.Height; ++y)
        std::copy(source.Row(y), source.Row(y) + source.Width, copy->Row(y));
    return copy;
}

// A device context takes precedence over a picture. Drawing to one holds a scope on it for the
// canvas's lifetime and records where logical (0,0) falls on the device. A picture that is gone or
// locked leaves the canvas invalid.
Canvas::Canvas(GraphicsData& graphics)
{
    if (graphics.Dc) {
        FDc = FindDC(graphics.Dc);
        if (!FDc)
            return;
        FScope.emplace(*FDc);
        FValid = FScope->IsValid();
        FOffset = FDc->LogicalToDevice({0, 0});
        return;
    }
    FImage = Images().Find(graphics.Image);
    FValid = FImage != nullptr && !FImage->IsLocked;
}

TRect Canvas::Bounds() const
{
    // Returning an empty rectangle first keeps the lines below from using a missing scope or
    // picture.
    if (!FValid)
        return {};
    if (FDc)
        return {0, 0, FScope->View().Width, FScope->View().Height};
    return {0, 0, FImage->Width, FImage->Height};
}

// Combines one premultiplied source pixel with the destination under a coverage of 0 to 255.
// Coverage 0 leaves the destination as it was in either mode.
std::uint32_t Blend(std::uint32_t destination, std::uint32_t source, unsigned coverage, int compositing)
{
    if (Replaces(source, coverage, compositing))
        return source;
    std::uint32_t result = 0;
    if (compositing == CompositingModeSourceCopy) {
        // Partial coverage mixes source and destination; full coverage replaces.
        for (int shift = 0; shift < 32; shift += 8) {
            const unsigned s = Channel(source, shift), d = Channel(destination, shift);
            result |= ((s * coverage + d * (255 - coverage) + 127) / 255) << shift;
        }
    } else {
        // Coverage scales the whole source, alpha included, before source-over. Opaque blue at
        // coverage 128 over white gets alpha 128, so blue is 128 + 127 = 255 and red and green are
        // 127.
        const unsigned alpha = (Channel(source, 24) * coverage + 127) / 255;
        for (int shift = 0; shift < 32; shift += 8) {
            const unsigned s = (Channel(source, shift) * coverage + 127) / 255, d = Channel(destination, shift);
            result |= std::min(255u, s + (d * (255 - alpha) + 127) / 255) << shift;
        }
    }
    return result;
}

} // namespace gdiplus_detail
