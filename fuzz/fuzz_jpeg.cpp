// Decodes a JPEG file through libjpeg at the scale and colour mode the last byte picks.
#include "platform/forms/jpeg_image.h"
#include "platform/rtl/exceptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[size - 1];
    JpegDecodeOptions options;
    options.Scale = static_cast<TJPEGScale>(mode & 3);
    options.Grayscale = (mode & 4) != 0;
    options.Performance = (mode & 8) ? jpBestSpeed : jpBestQuality;
    try {
        DecodeJpeg({data, size - 1}, options, JpegLimits{.MaxSide = 4096, .MaxPixels = 4 << 20});
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
