// Reads a GIF, decodes every frame, plays the frames as their disposal says and writes it back.
#include "imaging/gif_composer.h"
#include "imaging/gif_image.h"
#include "imaging/gif_work_budget.h"
#include "platform/rtl/exceptions.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const GifLimits limits{.MaxPixels = 4'000'000, .MaxFrames = 64};
    try {
        GifImage image = ParseGif({data, size}, limits);
        GifWorkBudget budget(image, limits);
        for (GifFrame& frame : image.Frames)
            DecodeFrame(frame, limits, &budget);
        try {
            GifComposer composer(image, limits);
            while (composer.Next()) {
            }
        } catch (const Exception&) {
            // A screen too large to compose is refused; writing is still worth trying.
        }
        if (!image.Frames.empty())
            ComposeGif(image, /*withSize=*/true);
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
