#include "controls/foundation/draw_image.h"

#include "controls/foundation/bitmap32.h"
#include "controls/foundation/geometry.h"
#include "controls/foundation/image_list32.h"
#include "platform/classes/class_cast.h"
#include "platform/forms/image_list.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/drawing.h"

#include <algorithm>
#include <memory>

namespace {
// Never a glyph colour: a list other than TcxImageList draws its images over it to find their
// transparent pixels.
constexpr TColor kListKey = TColor(0x00FF00FF);

// The glyph with a one-colour edge offset pixels down and right of it, shifted back by half. mask
// holds 0 where the glyph is drawn.
void AddGlyphOutline(TRGBColors& glyphPixels, const TRGBColors& maskPixels, int w, int h, int offset,
                     TColor color)
{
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
    glyphPixels.swap(moved);
}

// The glyph as a 32-bit bitmap and whether it carries its own alpha.
bool LoadGlyph(TcxBitmap& glyph, TBitmap* bitmap, TCustomImageList* images, TcxImageList* cxList, int index)
{
    if (IsBitmapAssigned(bitmap)) {
        glyph.SetSize(bitmap->GetWidth(), bitmap->GetHeight());
        glyph.ClearImage();
        glyph.CopyBitmap(bitmap);
        return bitmap->GetPixelFormat() == pf32bit && glyph.HasAlphaChannel();
    }
    if (cxList != nullptr) {
        TcxImageList::GetImageInfo(cxList->GetHandle(), index, &glyph, nullptr);
        return TcxImageList::GetPixelFormat(cxList->GetHandle()) >= 32 && glyph.HasAlphaChannel();
    }
    // Another list draws its image over a key colour, which then marks the transparent pixels.
    glyph.SetSize(images->GetWidth(), images->GetHeight());
    glyph.GetCanvas()->GetBrush()->SetColor(kListKey);
    glyph.GetCanvas()->FillRect(glyph.ClientRect());
    images->Draw(glyph.GetCanvas(), 0, 0, index);
    return false;
}

// Clears the see-through pixels of a glyph and answers its mask: 0 where the glyph is drawn, all
// ones where it is not. A pixel is see-through when it is 0 or, for a glyph without alpha, when its
// colour is one of colors or the list's mask is white there. Works on the pixels in one pass what
// a mask bitmap, a mask filter and two masking blits did.
TRGBColors CutOutGlyph(TRGBColors& pixels, int w, bool hasAlpha, const std::vector<std::uint32_t>& colors,
                       const TRGBColors* listMask, int listMaskWidth, int listMaskHeight)
{
    TRGBColors mask(pixels.size());
    const int h = w > 0 ? int(pixels.size() / std::size_t(w)) : 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = std::size_t(y) * w + x;
            std::uint32_t m = pixels[i];
            if (!hasAlpha) {
                m |= 0xFF000000u;  // no alpha: every pixel opaque
                pixels[i] = m;
                if (listMask != nullptr && x < listMaskWidth && y < listMaskHeight)
                    m &= ~(*listMask)[std::size_t(y) * listMaskWidth + x];
            }
            const bool seeThrough =
                m == 0 || std::find(colors.begin(), colors.end(), m & 0xFFFFFFu) != colors.end();
            mask[i] = seeThrough ? 0xFFFFFFFFu : 0;
            if (seeThrough)
                pixels[i] = 0;
        }
    return mask;
}

// One glyph bitmap (with its memory DC) kept while the drawing layer runs, so that drawing a glyph
// does not make and free a bitmap and a DC each time. Every use rewrites all of its pixels.
std::unique_ptr<TcxBitmap> gGlyphScratch;
bool gGlyphScratchKept = false;
bool gGlyphScratchBusy = false;

// The kept glyph bitmap, or a new one while the kept one is in use (a list drawing a glyph through
// this very function) or outside the drawing layer's life.
class GlyphBitmap
{
public:
    GlyphBitmap()
    {
        if (gGlyphScratchKept && !gGlyphScratchBusy) {
            if (gGlyphScratch == nullptr)
                gGlyphScratch = std::make_unique<TcxBitmap>();
            FBitmap = gGlyphScratch.get();
            gGlyphScratchBusy = true;
        } else {
            FOwned = std::make_unique<TcxBitmap>();
            FBitmap = FOwned.get();
        }
    }
    ~GlyphBitmap()
    {
        if (FOwned == nullptr)
            gGlyphScratchBusy = false;
    }
    GlyphBitmap(const GlyphBitmap&) = delete;
    GlyphBitmap& operator=(const GlyphBitmap&) = delete;

    TcxBitmap& operator*() const { return *FBitmap; }

private:
    std::unique_ptr<TcxBitmap> FOwned;
    TcxBitmap* FBitmap = nullptr;
};
} // namespace

void KeepGlyphBitmap(bool keep)
{
    gGlyphScratchKept = keep;
    if (!keep && !gGlyphScratchBusy)
        gGlyphScratch.reset();
}

void DrawImageInMode(HDC destDC, const TRect& imageRect, const TRect& destRect, TBitmap* bitmap,
                     TCustomImageList* images, int index, TcxImageDrawMode mode, bool smooth, HBRUSH backgroundBrush,
                     TColor transparentColor, bool useBitmapTransparency)
{
    const bool fromList = !IsBitmapAssigned(bitmap);
    if (fromList && (images == nullptr || index < 0 || index >= images->GetCount()))
        return;
    if (RectIsEmpty(destRect))
        return;
    TcxImageList* cxList = fromList ? ClassCast<TcxImageList>(images) : nullptr;

    // The glyph is worked on as one array of pixels and written back to its bitmap once: one bitmap
    // a glyph, where a mask and a working copy of the destination each took another.
    GlyphBitmap kept;
    TcxBitmap& glyph = *kept;
    const bool hasAlpha = LoadGlyph(glyph, bitmap, images, cxList, index);
    const int w = glyph.GetWidth(), h = glyph.GetHeight();
    TRGBColors pixels;
    glyph.GetPixels(pixels);
    std::vector<std::uint32_t> colors;
    TRGBColors listMaskPixels;
    int listMaskWidth = 0, listMaskHeight = 0;
    if (!hasAlpha) {
        auto addColor = [&](TColor color) { colors.push_back(ColorToBGRA(color, 0) & 0xFFFFFFu); };
        if (cxList != nullptr) {
            TcxBitmap listMask;
            TcxImageList::GetImageInfo(cxList->GetHandle(), index, nullptr, &listMask);
            listMaskWidth = listMask.GetWidth();
            listMaskHeight = listMask.GetHeight();
            listMask.GetPixels(listMaskPixels);
            listMask.ApplyFilter(bfSolidAlpha, listMaskPixels, listMaskWidth);
        } else if (fromList) {
            addColor(kListKey);
        }
        if (transparentColor != clNone)
            addColor(transparentColor);
        if (!fromList && useBitmapTransparency)
            addColor(bitmap->GetTransparentColor());
    }
    const TRGBColors mask = CutOutGlyph(pixels, w, hasAlpha, colors,
                                        cxList != nullptr ? &listMaskPixels : nullptr, listMaskWidth,
                                        listMaskHeight);

    BYTE alpha = 255;
    switch (mode) {
    case idmNormal: break;
    case idmDisabled:
        if (hasAlpha) {
            glyph.ApplyFilter(bfFadeGrey, pixels, w);
            alpha = 151;
        } else {
            glyph.ApplyFilter(bfDisable, pixels, w);
            AddGlyphOutline(pixels, mask, w, h, 1, clBtnHighlight);
        }
        break;
    case idmFaded:
        glyph.ApplyFilter(bfGrey, pixels, w);
        alpha = 64;
        break;
    case idmGrayScale: glyph.ApplyFilter(bfAverageGrey, pixels, w); break;
    case idmDingy: glyph.ApplyFilter(bfBrighten, pixels, w); break;
    case idmShadowed: AddGlyphOutline(pixels, mask, w, h, 2, clBtnShadow); break;
    }
    glyph.SetPixels(pixels);

    // A glyph that lies inside destRect over what the destination shows is blended straight onto
    // it: the same pixels as blending it over a copy of destRect and copying that back.
    HDC glyphDC = glyph.GetCanvas()->GetHandle();
    const bool inside = imageRect.Left >= destRect.Left && imageRect.Top >= destRect.Top &&
                        imageRect.Right <= destRect.Right && imageRect.Bottom <= destRect.Bottom;
    if (backgroundBrush == nullptr && inside) {
        AlphaBlendDC(destDC, glyphDC, imageRect, glyph.ClientRect(), smooth, alpha);
        return;
    }
    TcxBitmap work(RectWidth(destRect), RectHeight(destRect));
    HDC workDC = work.GetCanvas()->GetHandle();
    if (backgroundBrush != nullptr) {
        const TRect all = work.ClientRect();
        FillRect(workDC, &all, backgroundBrush);
    } else {
        BitBlt(workDC, 0, 0, work.GetWidth(), work.GetHeight(), destDC, destRect.Left, destRect.Top, SRCCOPY);
    }
    AlphaBlendDC(workDC, glyphDC, RectOffset(imageRect, -destRect.Left, -destRect.Top), glyph.ClientRect(),
                 smooth, alpha);
    BitBlt(destDC, destRect.Left, destRect.Top, work.GetWidth(), work.GetHeight(), workDC, 0, 0, SRCCOPY);
}
