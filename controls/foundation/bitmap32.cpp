/*
 * Reads, filters and blends 32-bit images, holding each pixel as one integer with blue in the
 * lowest byte and alpha in the highest. Filters copy the rows into an array, change it pixel by
 * pixel and write it back. Blending goes through the system's AlphaBlend once BindAlphaBlend has
 * found it, and until then through BlendPixel on captured copies of source and background. The
 * binding is one static record shared by the blending functions.
 */
#include "controls/foundation/bitmap32.h"

#include "controls/foundation/geometry.h"
#include "controls/foundation/resample.h"
#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/blits.h"
#include "platform/rtl/libraries.h"
#include "platform/rtl/numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

IMPLEMENT_CLASS(TcxBitmap)

namespace {
using AlphaBlendFunction = BOOL (*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

// Function points into Library, so it is usable only while that library stays loaded;
// BindAlphaBlend replaces the two together.
struct AlphaBlendBinding
{
    HMODULE Library = nullptr;
    AlphaBlendFunction Function = nullptr;
};

AlphaBlendBinding& Binding()
{
    static AlphaBlendBinding binding;
    return binding;
}

// Index 0 is blue, 1 green, 2 red and 3 alpha.
int Channel(std::uint32_t pixel, int index) { return int((pixel >> (8 * index)) & 0xFF); }

// Each argument must already lie in 0..255, since a larger or negative one would spill into the
// neighbouring channels.
std::uint32_t WithChannels(int b, int g, int r, int a)
{
    return std::uint32_t(b) | std::uint32_t(g) << 8 | std::uint32_t(r) << 16 | std::uint32_t(a) << 24;
}

BYTE ClampByte(double v) { return v >= 255 ? 255 : v <= 0 ? 0 : BYTE(std::lround(v)); }

// Both sets of weights used in FilterPixel add up to 1, so the grey value stays within a byte
// without clamping. Alpha passes through unchanged.
std::uint32_t Grey(std::uint32_t pixel, double wr, double wg, double wb)
{
    const int v = int(Round(Channel(pixel, 2) * wr + Channel(pixel, 1) * wg + Channel(pixel, 0) * wb));
    return WithChannels(v, v, v, Channel(pixel, 3));
}
} // namespace

// The colour channels are not multiplied by alpha here, although BlendPixel adds them as they
// come.
std::uint32_t ColorToBGRA(TColor color, BYTE alpha)
{
    const COLORREF c = ColorToRGB(color);
    return WithChannels(GetBValue(c), GetGValue(c), GetRValue(c), alpha);
}

// Source-over blending for colours already multiplied by their own alpha: the source is added as
// it is, scaled only by the constant alpha, and the destination is weakened by the source's
// coverage. A source channel of 128 with alpha 128 over 255, at constant alpha 255, gives 128 +
// 0.498 * 255, about 255.
void BlendPixel(std::uint32_t source, std::uint32_t& dest, BYTE alpha)
{
    // A glyph cut out of a plain bitmap is all opaque pixels and empty ones; at full constant
    // alpha the sums below are exact for both (e is 0 or 1), so they are answered directly.
    if (alpha == 255) {
        if ((source >> 24) == 255) {
            dest = source;
            return;
        }
        if (source == 0)
            return;
    }
    const double c = alpha / 255.0;
    const double d = c * Channel(source, 3);
    const double e = 1 - d / 255;
    dest = WithChannels(ClampByte(c * Channel(source, 0) + e * Channel(dest, 0)),
                        ClampByte(c * Channel(source, 1) + e * Channel(dest, 1)),
                        ClampByte(c * Channel(source, 2) + e * Channel(dest, 2)), ClampByte(d + e * Channel(dest, 3)));
}

// The format is set before any size is given, because the row access below treats each pixel as
// one 32-bit integer.
TcxBitmap::TcxBitmap() { SetPixelFormat(pf32bit); }

TcxBitmap::TcxBitmap(int width, int height) : TcxBitmap()
{
    SetSize(width, height);
    ClearImage();
}

TcxBitmap::TcxBitmap(const TRect& r) : TcxBitmap(RectWidth(r), RectHeight(r)) {}

namespace {
// The first row's address and the distance from one row to the next (negative for rows kept bottom
// up): the rows of a DIB lie evenly spaced, so two look-ups serve the whole image.
std::pair<std::uint32_t*, std::ptrdiff_t> RowLayout(TBitmap& bitmap)
{
    auto* first = static_cast<std::uint32_t*>(bitmap.ScanLine(0));
    if (bitmap.GetHeight() < 2)
        return {first, 0};
    // The pointers are to 32-bit pixels, so the step counts pixels, not bytes. A single row has no
    // second one to measure against, and a step of 0 serves it.
    return {first, static_cast<std::uint32_t*>(bitmap.ScanLine(1)) - first};
}
} // namespace

// The array is filled from the top row down whatever the order in memory: pixel (x, y) lands at y
// * w + x, so (2, 1) in an image 3 wide is element 5.
void TcxBitmap::GetPixels(TRGBColors& pixels)
{
    const int w = GetWidth(), h = GetHeight();
    pixels.resize(std::size_t(w) * h);
    if (w <= 0 || h <= 0)
        return;
    const auto [first, step] = RowLayout(*this);
    for (int y = 0; y < h; ++y)
        std::copy_n(first + y * step, w, pixels.begin() + std::ptrdiff_t(y) * w);
}

// The array must hold at least width * height pixels in the order GetPixels gives; its size is not
// checked.
void TcxBitmap::SetPixels(const TRGBColors& pixels)
{
    const int w = GetWidth(), h = GetHeight();
    if (w > 0 && h > 0) {
        const auto [first, step] = RowLayout(*this);
        for (int y = 0; y < h; ++y)
            std::copy_n(pixels.begin() + std::ptrdiff_t(y) * w, w, first + y * step);
    }
    Changed(this);
}

bool TcxBitmap::IsTransparentPixel(std::uint32_t pixel) const
{
    // The transparent pixel must match in all four channels, while the added colours match
    // whatever the alpha is.
    return pixel == FTransparentPixel || std::find(FColors.begin(), FColors.end(), pixel & 0xFFFFFF) != FColors.end();
}

// A system colour is resolved to its RGB value now, so a later change of the system colours does
// not alter the list.
void TcxBitmap::AddTransparentColor(TColor color) { FColors.push_back(ColorToBGRA(color, 0) & 0xFFFFFF); }

std::uint32_t TcxBitmap::FilterPixel(TcxBitmapFilter filter, std::uint32_t pixel, int x, int y) const
{
    const bool transparent = IsTransparentPixel(pixel);
    switch (filter) {
    case bfBrighten: {
        if (transparent)
            return pixel;
        // Each channel moves three tenths of the way to 255: 105 becomes 105 + 45 = 150.
        auto lighter = [&](int i) { return Channel(pixel, i) + MulDiv(255 - Channel(pixel, i), 3, 10); };
        // Only the colour grows lighter: brightening the alpha too would make see-through edges solid.
        return WithChannels(lighter(0), lighter(1), lighter(2), Channel(pixel, 3));
    }
    case bfDisable: {
        if (transparent)
            return pixel;
        std::uint32_t result = Grey(pixel, 0.299, 0.587, 0.114);
        // At 238 the shadow colour enters with weight 0.93 and the grey keeps 0.30. These exceed 1
        // together, so BlendPixel's clamping matters for light colours.
        BlendPixel(ColorToBGRA(clBtnShadow, 0xC0), result, 238);
        return result;
    }
    case bfAverageGrey: {
        if (transparent)
            return pixel;
        const int v = (Channel(pixel, 0) + Channel(pixel, 1) + Channel(pixel, 2)) / 3;
        return WithChannels(v, v, v, Channel(pixel, 3));
    }
    case bfOpaque: return pixel | 0xFF000000u;
    case bfMask: return transparent ? 0xFFFFFFFFu : 0;
    case bfGrey: return transparent ? pixel : Grey(pixel, 0.299, 0.587, 0.114);
    case bfFadeGrey: return transparent ? pixel : Grey(pixel, 0.0729, 0.7146, 0.2125);
    // Only pixels with zero alpha become opaque; partly transparent ones keep their alpha.
    case bfSolidAlpha: return !transparent && Channel(pixel, 3) == 0 ? pixel | 0xFF000000u : pixel;
    case bfChecker: {
        // Cells alternate by the parity of column plus row. With cells of 8, pixel (9, 3) is in
        // column 1, row 0, which is odd and takes the second colour.
        const bool odd = (x / FChecker.CellSize + y / FChecker.CellSize) % 2 != 0;
        std::uint32_t result = pixel;
        BlendPixel(odd ? FChecker.Color2 : FChecker.Color1, result, odd ? FChecker.Alpha2 : FChecker.Alpha1);
        return result;
    }
    case bfClear: return FTransparentPixel;
    }
    return pixel;
}

void TcxBitmap::ApplyFilter(TcxBitmapFilter filter)
{
    TRGBColors pixels;
    GetPixels(pixels);
    ApplyFilter(filter, pixels, GetWidth());
    SetPixels(pixels);
}

void TcxBitmap::ApplyFilter(TcxBitmapFilter filter, TRGBColors& pixels, int width) const
{
    if (width <= 0)
        return;
    // The position is recovered from the index: with a width of 3, element 7 is x = 1, y = 2. The
    // check above also keeps a zero width out of these divisions.
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = FilterPixel(filter, pixels[i], int(i % std::size_t(width)), int(i / std::size_t(width)));
}

void TcxBitmap::ClearImage()
{
    if (GetEmpty())
        return;
    // A GDI fill takes a colour without alpha, so a transparent pixel that has alpha is written
    // through the pixel array instead.
    if ((FTransparentPixel >> 24) != 0) {
        ApplyFilter(bfClear);
        return;
    }
    GetCanvas()->GetBrush()->SetColor(clBlack);
    GetCanvas()->FillRect(ClientRect());
}

void TcxBitmap::CopyBitmap(TBitmap* source, DWORD rop)
{
    BitBlt(GetCanvas()->GetHandle(), 0, 0, GetWidth(), GetHeight(), source->GetCanvas()->GetHandle(), 0, 0, rop);
}

void TcxBitmap::MaskOut(TBitmap* mask) { CopyBitmap(mask, 0x00220326); }

void TcxBitmap::AlphaBlendTo(TCanvas* dest, const TRect& destRect, bool smooth, BYTE alpha)
{
    AlphaBlendDC(dest->GetHandle(), GetCanvas()->GetHandle(), destRect, ClientRect(), smooth, alpha);
}

bool TcxBitmap::HasAlphaChannel()
{
    TRGBColors pixels;
    GetPixels(pixels);
    return std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) != 0; });
}

void TcxBitmap::DrawCheckerPattern(TColor color1, TColor color2, int cellSize, BYTE alpha1, BYTE alpha2)
{
    // Both colours are made opaque, so alpha1 and alpha2 alone decide how strongly the cells cover
    // the image. The minimum cell size of 1 prevents a division by zero in the bfChecker case.
    FChecker = {ColorToBGRA(color1, 255), ColorToBGRA(color2, 255), alpha1, alpha2, std::max(1, cellSize)};
    ApplyFilter(bfChecker);
}

void BindAlphaBlend()
{
    AlphaBlendBinding& b = Binding();
    if (b.Library != nullptr)
        FreeLibrary(b.Library);
    // Cleared before loading, so that a failed load leaves no pointer into the library just freed
    // and AlphaBlendBound answers false.
    b = {};
    b.Library = LoadLibrary("msimg32");
    if (b.Library != nullptr)
        b.Function = reinterpret_cast<AlphaBlendFunction>(GetProcAddress(b.Library, "AlphaBlend"));
}

bool AlphaBlendBound() { return Binding().Function != nullptr; }

// Answers false without drawing when nothing is bound, and also when the system call fails.
// AC_SRC_ALPHA expects source colours already multiplied by their alpha, the same convention as
// BlendPixel.
bool AlphaBlendRect(HDC destDC, HDC sourceDC, const TRect& destRect, const TRect& sourceRect, BYTE alpha)
{
    const AlphaBlendFunction fn = Binding().Function;
    if (fn == nullptr)
        return false;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    return fn(destDC, destRect.Left, destRect.Top, RectWidth(destRect), RectHeight(destRect), sourceDC,
              sourceRect.Left, sourceRect.Top, RectWidth(sourceRect), RectHeight(sourceRect), blend) != FALSE;
}

std::unique_ptr<TcxBitmap> CaptureDCRect(HDC dc, const TRect& r)
{
    auto bitmap = std::make_unique<TcxBitmap>(r);
    BitBlt(bitmap->GetCanvas()->GetHandle(), 0, 0, RectWidth(r), RectHeight(r), dc, r.Left, r.Top, SRCCOPY);
    return bitmap;
}

bool IsBitmapAssigned(TBitmap* bitmap) { return bitmap != nullptr && !bitmap->GetEmpty(); }

void AlphaBlendDC(HDC destDC, HDC sourceDC, const TRect& destRect, const TRect& sourceRect, bool smooth, BYTE alpha)
{
    if (RectIsEmpty(destRect) || RectIsEmpty(sourceRect))
        return;
    // Only the sizes matter, not the positions. An unsmoothed stretch is left to AlphaBlend
    // itself, so with the function bound, only smooth scaling goes on to the copies below.
    const bool stretch = smooth && RectSize(destRect) != RectSize(sourceRect);
    if (AlphaBlendBound() && !stretch) {
        AlphaBlendRect(destDC, sourceDC, destRect, sourceRect, alpha);
        return;
    }
    const std::unique_ptr<TcxBitmap> source = CaptureDCRect(sourceDC, sourceRect);
    const std::unique_ptr<TcxBitmap> background = CaptureDCRect(destDC, destRect);
    // Blended by hand without scaling, the copy a stretch would make is the source itself.
    std::unique_ptr<TcxBitmap> stretched;
    TcxBitmap* scaled = source.get();
    if (AlphaBlendBound() || smooth || RectSize(destRect) != RectSize(sourceRect)) {
        stretched = std::make_unique<TcxBitmap>(RectWidth(destRect), RectHeight(destRect));
        scaled = stretched.get();
        if (smooth)
            ResampleBitmap(source.get(), scaled, /*force=*/true);
        else
            StretchBlt(scaled->GetCanvas()->GetHandle(), 0, 0, scaled->GetWidth(), scaled->GetHeight(),
                       source->GetCanvas()->GetHandle(), 0, 0, source->GetWidth(), source->GetHeight(), SRCCOPY);
    }
    if (AlphaBlendBound()) {
        AlphaBlendRect(background->GetCanvas()->GetHandle(), scaled->GetCanvas()->GetHandle(), scaled->ClientRect(),
                       scaled->ClientRect(), alpha);
    } else {
        TRGBColors under, over;
        background->GetPixels(under);
        scaled->GetPixels(over);
        // Source copy and background both have the size of destRect by now, so equal indexes mean
        // the same pixel.
        for (std::size_t i = 0; i < under.size(); ++i)
            BlendPixel(over[i], under[i], alpha);
        background->SetPixels(under);
    }
    // The background copy already contains the blended result, so it replaces the destination with
    // a plain copy; blending it again would apply the source twice.
    BitBlt(destDC, destRect.Left, destRect.Top, RectWidth(destRect), RectHeight(destRect),
           background->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
}

void AlphaBlendBitmap(HDC destDC, TBitmap* source, const TRect& destRect, const TRect& sourceRect, bool smooth,
                      BYTE alpha)
{
    AlphaBlendDC(destDC, source->GetCanvas()->GetHandle(), destRect, sourceRect, smooth, alpha);
}
