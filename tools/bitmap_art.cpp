/*
 * Runs a caller's drawing on a temporary 32-bit bitmap and copies it out row by row, making the
 * key colour clear and the rest opaque.
 */
#include "tools/bitmap_art.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"

#include <memory>

GdiplusPixels DrawOnBitmap(int width, int height, const std::function<void(TCanvas*)>& draw)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(width, height);
    draw(bitmap->GetCanvas());
    GdiplusPixels picture;
    picture.Width = width;
    picture.Height = height;
    picture.Pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const std::uint32_t*>(bitmap->ScanLine(y));
        for (int x = 0; x < width; ++x) {
            // The top byte is dropped first, so whatever drawing left there cannot spoil the
            // match.
            const std::uint32_t colour = row[x] & 0x00FFFFFFu;
            picture.Pixels.push_back(colour == kArtClearKey ? 0u : 0xFF000000u | colour);
        }
    }
    return picture;
}
