#include "controls/foundation/draw_image.h"

#include "controls/foundation/bitmap32.h"
#include "controls/foundation/geometry.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/drawing.h"

#include <memory>

namespace {
// Never a glyph colour: a list's images are drawn over it to find their transparent pixels.
constexpr TColor kListKey = TColor(0x00FF00FF);

// The glyph with a one-colour edge offset pixels down and right of it, shifted back by half.
void AddGlyphOutline(TcxBitmap& glyph, TcxBitmap& mask, int offset, TColor color)
{
    const int w = glyph.GetWidth(), h = glyph.GetHeight();
    TcxBitmap edge(w, h);
    TRGBColors glyphPixels, maskPixels, edgePixels(std::size_t(w) * h, 0);
    glyph.GetPixels(glyphPixels);
    mask.GetPixels(maskPixels);
    const std::uint32_t edgePixel = ColorToBGRA(color, 255);
    auto opaqueAt = [&](int x, int y) { return maskPixels[std::size_t(y) * w + x] == 0; };
    for (int y = offset; y < h; ++y)
        for (int x = offset; x < w; ++x)
            if (!opaqueAt(x, y) && opaqueAt(x - offset, y - offset))
                glyphPixels[std::size_t(y) * w + x] = edgePixel;
    const int shift = offset / 2;
    TRGBColors moved(glyphPixels.size(), 0);
    for (int y = 0; y + shift < h; ++y)
        for (int x = 0; x + shift < w; ++x)
            moved[std::size_t(y) * w + x] = glyphPixels[std::size_t(y + shift) * w + x + shift];
    glyph.SetPixels(moved);
}

// The glyph as a 32-bit bitmap and whether it carries its own alpha.
bool LoadGlyph(TcxBitmap& glyph, TBitmap* bitmap, TCustomImageList* images, int index)
{
    if (IsBitmapAssigned(bitmap)) {
        glyph.SetSize(bitmap->GetWidth(), bitmap->GetHeight());
        glyph.ClearImage();
        glyph.CopyBitmap(bitmap);
        return bitmap->GetPixelFormat() == pf32bit && glyph.HasAlphaChannel();
    }
    glyph.SetSize(images->GetWidth(), images->GetHeight());
    glyph.GetCanvas()->GetBrush()->SetColor(kListKey);
    glyph.GetCanvas()->FillRect(glyph.ClientRect());
    images->Draw(glyph.GetCanvas(), 0, 0, index);
    return false;
}
} // namespace

void DrawImageInMode(HDC destDC, const TRect& imageRect, const TRect& destRect, TBitmap* bitmap,
                     TCustomImageList* images, int index, TcxImageDrawMode mode, bool smooth, HBRUSH backgroundBrush,
                     TColor transparentColor, bool useBitmapTransparency)
{
    const bool fromList = !IsBitmapAssigned(bitmap);
    if (fromList && (images == nullptr || index < 0 || index >= images->GetCount()))
        return;
    if (RectIsEmpty(destRect))
        return;
    TcxBitmap work(RectWidth(destRect), RectHeight(destRect));
    HDC workDC = work.GetCanvas()->GetHandle();
    if (backgroundBrush != nullptr) {
        const TRect all = work.ClientRect();
        FillRect(workDC, &all, backgroundBrush);
    } else {
        BitBlt(workDC, 0, 0, work.GetWidth(), work.GetHeight(), destDC, destRect.Left, destRect.Top, SRCCOPY);
    }
    const TRect target = RectOffset(imageRect, -destRect.Left, -destRect.Top);

    TcxBitmap glyph;
    const bool hasAlpha = LoadGlyph(glyph, bitmap, images, index);
    if (!hasAlpha)
        glyph.ApplyFilter(bfOpaque);
    TcxBitmap mask(glyph.GetWidth(), glyph.GetHeight());
    mask.CopyBitmap(&glyph);
    if (!hasAlpha) {
        if (fromList)
            mask.AddTransparentColor(kListKey);
        if (transparentColor != clNone)
            mask.AddTransparentColor(transparentColor);
        if (!fromList && useBitmapTransparency)
            mask.AddTransparentColor(bitmap->GetTransparentColor());
    }
    mask.ApplyFilter(bfMask);
    glyph.MaskOut(&mask);

    BYTE alpha = 255;
    switch (mode) {
    case idmNormal: break;
    case idmDisabled:
        if (hasAlpha) {
            glyph.ApplyFilter(bfFadeGrey);
            alpha = 151;
        } else {
            glyph.ApplyFilter(bfDisable);
            AddGlyphOutline(glyph, mask, 1, clBtnHighlight);
        }
        break;
    case idmFaded:
        glyph.ApplyFilter(bfGrey);
        alpha = 64;
        break;
    case idmGrayScale: glyph.ApplyFilter(bfAverageGrey); break;
    case idmDingy: glyph.ApplyFilter(bfBrighten); break;
    case idmShadowed: AddGlyphOutline(glyph, mask, 2, clBtnShadow); break;
    }
    glyph.AlphaBlendTo(work.GetCanvas(), target, smooth, alpha);
    BitBlt(destDC, destRect.Left, destRect.Top, work.GetWidth(), work.GetHeight(), workDC, 0, 0, SRCCOPY);
}
