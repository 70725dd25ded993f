// Reads a PNG, converts its pixels as the picture shows them and writes it back. The last input byte
// picks the writing settings, so the writer's filter choice and interlacing are reached too.
#include "imaging/png_document.h"
#include "platform/rtl/exceptions.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PngDocument image;
    image.MaxPixels = 4'000'000;
    try {
        image.LoadFromBytes({data, size});
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    try {
        if (image.HasHeader()) {
            PngToRgba(image);
            const std::uint8_t mode = size > 0 ? data[size - 1] : 0;
            image.RowFilters = std::uint8_t(mode & 0x1F);
            image.Interlacing = std::uint8_t((mode >> 5) & 1);
            image.DeflateLevel = 1;
            PngDocument copy;
            copy.Assign(image);
            copy.SaveToBytes();
        }
    } catch (const Exception&) {
        // A partly read image may lack what a conversion needs (a palette, say): a clean refusal.
    }
    return 0;
}
