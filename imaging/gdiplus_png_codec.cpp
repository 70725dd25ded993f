/*
 * Converts between PNG bytes and the 32-bit pixels used for GDI+, which hold alpha in the top byte
 * and colours already multiplied by it. PNG stores colours unmultiplied, so decoding multiplies
 * and encoding divides. Both directions use PngDocument and turn an Exception into a false result.
 */
#include "imaging/gdiplus_png_codec.h"

#include "imaging/png_document.h"
#include "platform/gdi/gdiplus.h"
#include "platform/rtl/exceptions.h"

bool DecodePngForGdiplus(std::span<const std::uint8_t> bytes, GdiplusPixels& image)
{
    try {
        PngDocument document;
        document.LoadFromBytes(bytes);
        const std::vector<std::uint8_t> rgba = PngToRgba(document);
        const std::size_t count = std::size_t(document.Width()) * document.Height();
        if (rgba.size() != count * 4 || count == 0)
            return false;
        image.Width = int(document.Width());
        image.Height = int(document.Height());
        image.Pixels.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t a = rgba[i * 4 + 3];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 25727 / 255 = 100.
            const auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            image.Pixels[i] = a << 24 | premultiply(rgba[i * 4]) << 16 | premultiply(rgba[i * 4 + 1]) << 8 |
                              premultiply(rgba[i * 4 + 2]);
        }
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool EncodePngForGdiplus(const GdiplusPixels& image, std::vector<std::uint8_t>& bytes)
{
    if (image.Width <= 0 || image.Height <= 0 ||
        image.Pixels.size() != std::size_t(image.Width) * std::size_t(image.Height))
        return false;
    try {
        PngDocument document;
        auto header = NewChunk<TChunkIHDR>(&document);
        header->Width = std::uint32_t(image.Width);
        header->Height = std::uint32_t(image.Height);
        header->BitDepth = 8;
        // Colour type 6 is red, green and blue with an alpha channel.
        header->ColorType = 6;
        // The reference keeps the header chunk reachable after its owning pointer has moved into
        // the document.
        TChunkIHDR& h = *header;
        document.Chunks().push_back(std::move(header));
        h.PrepareImage();
        for (int y = 0; y < image.Height; ++y) {
            std::uint8_t* row = h.Pixels.TopRow(y);
            for (int x = 0; x < image.Width; ++x) {
                const std::uint32_t p =
                    image.Pixels[std::size_t(y) * std::size_t(image.Width) + std::size_t(x)];
                const std::uint32_t a = p >> 24;
                const auto unpremultiply = [a](std::uint32_t c) {
                    // Alpha 0 would divide by zero and carries no colour, so it gives black. The
                    // cap catches channels larger than their alpha: 200 at alpha 100 works out as
                    // 510 and is stored as 255. Rounding can lose a step, as 100 at alpha 128
                    // returns 199, not 200.
                    return a == 0 ? 0u : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
                };
                // The rows take blue first, while the alpha goes to its own plane with one byte
                // per pixel and no row padding.
                row[x * 3] = std::uint8_t(unpremultiply(p & 0xFF));
                row[x * 3 + 1] = std::uint8_t(unpremultiply(p >> 8 & 0xFF));
                row[x * 3 + 2] = std::uint8_t(unpremultiply(p >> 16 & 0xFF));
                h.AlphaPlane[std::size_t(y) * std::size_t(image.Width) + std::size_t(x)] = std::uint8_t(a);
            }
        }
        // PNG requires the header chunk first and IEND last, so the order of these calls matters.
        document.Chunks().push_back(NewChunk<TChunkIDAT>(&document));
        document.Chunks().push_back(NewChunk<TChunkIEND>(&document));
        bytes = document.SaveToBytes();
        return true;
    } catch (const Exception&) {
        return false;
    }
}
