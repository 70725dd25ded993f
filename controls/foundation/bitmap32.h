#pragma once

#include "platform/forms/bitmap.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <vector>

// 32-bit pixels, blue, green, red, alpha in memory (0xAARRGGBB as an integer), row by row from the
// top.
using TRGBColors = std::vector<std::uint32_t>;

std::uint32_t ColorToBGRA(TColor color, BYTE alpha);
// Blends source over dest with a constant alpha on top of the source's own alpha.
void BlendPixel(std::uint32_t source, std::uint32_t& dest, BYTE alpha);

// The per-pixel filters of TcxBitmap::ApplyFilter.
enum TcxBitmapFilter : unsigned char
{
    bfBrighten,     // colours 30 % of the way to white; alpha stays
    bfDisable,      // grey, then blended with the button shadow
    bfAverageGrey,  // red, green and blue become their average
    bfOpaque,       // alpha 255
    bfMask,         // transparent pixels white, the others black
    bfGrey,         // luminance grey
    bfFadeGrey,     // the lighter grey of faded glyphs
    bfSolidAlpha,   // opaque pixels without alpha get alpha 255
    bfChecker,      // the checker pattern
    bfClear,        // every pixel the transparent pixel
};

// A bitmap that is always 32 bits per pixel, with whole-image pixel access, ten filters and a list
// of colours that count as transparent.
class TcxBitmap : public TBitmap
{
    DECLARE_CLASS(TcxBitmap, TBitmap)

public:
    TcxBitmap();
    TcxBitmap(int width, int height);
    explicit TcxBitmap(const TRect& r);

    void GetPixels(TRGBColors& pixels);
    void SetPixels(const TRGBColors& pixels);
    void ApplyFilter(TcxBitmapFilter filter);
    // The same filter on pixels held apart (width pixels a row), with this bitmap's transparent
    // colours and pattern.
    void ApplyFilter(TcxBitmapFilter filter, TRGBColors& pixels, int width) const;
    // Black, or the transparent pixel when it has alpha.
    void ClearImage();
    void CopyBitmap(TBitmap* source, DWORD rop = SRCCOPY);
    // Zeroes the pixels where mask is white.
    void MaskOut(TBitmap* mask);
    void AlphaBlendTo(TCanvas* dest, const TRect& destRect, bool smooth, BYTE alpha = 255);
    bool HasAlphaChannel();
    void DrawCheckerPattern(TColor color1, TColor color2, int cellSize, BYTE alpha1, BYTE alpha2);
    TRect ClientRect() const { return {0, 0, GetWidth(), GetHeight()}; }

    bool IsTransparentPixel(std::uint32_t pixel) const;
    void AddTransparentColor(TColor color);
    void ClearTransparentColors() { FColors.clear(); }
    std::uint32_t GetTransparentPixel() const { return FTransparentPixel; }
    void SetTransparentPixel(std::uint32_t pixel) { FTransparentPixel = pixel; }

private:
    std::uint32_t FilterPixel(TcxBitmapFilter filter, std::uint32_t pixel, int x, int y) const;

    std::uint32_t FTransparentPixel = 0;
    std::vector<std::uint32_t> FColors;  // 24-bit colours in pixel byte order
    struct Checker
    {
        std::uint32_t Color1 = 0, Color2 = 0;
        BYTE Alpha1 = 0, Alpha2 = 0;
        int CellSize = 1;
    } FChecker;
};

// Binds AlphaBlend from its library (absent when the library or the entry is missing).
void BindAlphaBlend();
bool AlphaBlendBound();
bool AlphaBlendRect(HDC destDC, HDC sourceDC, const TRect& destRect, const TRect& sourceRect, BYTE alpha);
// Blends sourceRect of sourceDC over destRect of destDC; with smooth and different sizes through the
// Lanczos resampler; by hand when AlphaBlend is missing.
void AlphaBlendDC(HDC destDC, HDC sourceDC, const TRect& destRect, const TRect& sourceRect, bool smooth,
                  BYTE alpha = 255);
void AlphaBlendBitmap(HDC destDC, TBitmap* source, const TRect& destRect, const TRect& sourceRect, bool smooth,
                      BYTE alpha = 255);
// A new 32-bit bitmap holding r of dc.
std::unique_ptr<TcxBitmap> CaptureDCRect(HDC dc, const TRect& r);
bool IsBitmapAssigned(TBitmap* bitmap);
