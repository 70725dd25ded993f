/*
 * Decodes PNG pictures from the program's resources and hands them to the main window's image
 * lists and mini map image. A strip is decoded once and cut from left to right, so the order of
 * its squares is the order in which the list receives them. FillMainWindowImages ignores the
 * returned counts, so a picture that fails to load is passed over and the next one is tried.
 */
#include "app/main_window_images.h"

#include "imaging/gdiplus_png_codec.h"
#include "platform/classes/resources.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/image_list.h"
#include "platform/forms/picture.h"
#include "platform/forms/std_image.h"
#include "platform/gdi/gdiplus.h"

#include <cstring>
#include <span>

namespace {
bool DecodeArtResource(const char* resourceName, GdiplusPixels& pixels)
{
    std::span<const std::uint8_t> bytes;
    return FindResourceBytes(resourceName, RT_RCDATA, bytes) && DecodePngForGdiplus(bytes, pixels);
}

// Copies width x height pixels from column left of the picture into a 32-bit bitmap.
void CopyArtPixels(const GdiplusPixels& picture, int left, int width, int height, TBitmap& bitmap)
{
    // The format is set before any row is written, because each row is copied as four-byte pixels.
    // In a strip 64 wide and 16 high, cell 2 has left = 32, so its row 3 starts at pixel 3 * 64 +
    // 32 = 224.
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        std::memcpy(bitmap.ScanLine(y),
                    picture.Pixels.data() + std::size_t(y) * std::size_t(picture.Width) + std::size_t(left),
                    std::size_t(width) * sizeof(std::uint32_t));
}

// One square of the strip as a 32-bit bitmap of premultiplied pixels, and its mask: white where
// the picture is clear.
void CutArtStripCell(const GdiplusPixels& strip, int index, TBitmap& image, TBitmap& mask)
{
    const int size = strip.Height;
    CopyArtPixels(strip, index * size, size, size, image);
    mask.SetMonochrome(true);
    mask.SetSize(size, size);
    mask.GetCanvas()->GetBrush()->SetColor(clBlack);
    mask.GetCanvas()->FillRect(TRect{0, 0, size, size});
    // The top byte of a pixel is its alpha. Only a value of zero turns the mask white; a partly
    // clear pixel stays black.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (strip.Pixels[std::size_t(y) * std::size_t(strip.Width) + std::size_t(index * size + x)] >>
                    24 ==
                0)
                mask.GetCanvas()->SetPixels(x, y, clWhite);
}

// The mini map paints the bitmap of its source image, so the picture goes in as a bitmap.
void LoadArtBitmap(TImage* image, const char* resourceName)
{
    GdiplusPixels pixels;
    if (image == nullptr || !DecodeArtResource(resourceName, pixels))
        return;
    TBitmap bitmap;
    CopyArtPixels(pixels, 0, pixels.Width, pixels.Height, bitmap);
    image->GetPicture()->SetGraphic(&bitmap);
}
} // namespace

int AddImageStrip(TCustomImageList* list, const char* resourceName)
{
    GdiplusPixels strip;
    if (list == nullptr || !DecodeArtResource(resourceName, strip))
        return 0;
    // The test for a positive height comes first, so the remainder never divides by zero. A 64 x
    // 16 strip gives 4 pictures, while 70 x 16 leaves 6 columns over and is refused whole.
    if (strip.Height <= 0 || strip.Height != list->GetHeight() || strip.Width % strip.Height != 0)
        return 0;
    const int count = strip.Width / strip.Height;
    list->BeginUpdate();
    for (int i = 0; i < count; ++i) {
        TBitmap image, mask;
        CutArtStripCell(strip, i, image, mask);
        list->Add(&image, &mask);
    }
    list->EndUpdate();
    return count;
}

void FillMainWindowImages(TComponent* window)
{
    // The cast gives null for a component of another type, and the helpers return early on null.
    AddImageStrip(dynamic_cast<TCustomImageList*>(window->FindComponent("cxSmallImages")),
                  kSmallImagesResource);
    AddImageStrip(dynamic_cast<TCustomImageList*>(window->FindComponent("cxLargeImages")),
                  kLargeImagesResource);
    AddImageStrip(dynamic_cast<TCustomImageList*>(window->FindComponent("ilSortModes")), kSortArrowsResource);
    LoadArtBitmap(dynamic_cast<TImage*>(window->FindComponent("iMiniMapSrc")), kMiniMapResource);
}
