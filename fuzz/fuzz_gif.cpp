// Reads a GIF, decodes every frame and writes it back.
#include "imaging/gif_image.h"
#include "platform/rtl/exceptions.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const GifLimits limits{.MaxPixels = 4'000'000, .MaxFrames = 64};
        GifImage image = ParseGif({data, size}, limits);
        for (GifFrame& frame : image.Frames)
            DecodeFrame(frame, limits);
        if (!image.Frames.empty())
            ComposeGif(image, /*withSize=*/true);
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
