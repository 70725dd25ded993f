#pragma once

#include "imaging/gif_image.h"

#include <cstdint>
#include <vector>

// Plays the frames of a GIF onto a logical screen as their disposal says, giving each frame's whole
// picture as the viewer sees it. The screen starts transparent; "restore to background" clears the
// frame's area to transparent, "restore to previous" brings back what was under it. A frame's pixels
// of its transparent colour leave the screen unchanged, as the picture draws them.
class GifComposer
{
public:
    // Raises EInvalidGraphicOperation "GIF image is too large" for a screen above the limits.
    explicit GifComposer(GifImage& image, const GifLimits& limits = {});

    // Composes the next frame; false after the last one.
    bool Next();
    std::size_t FrameIndex() const { return FIndex; }
    std::int32_t Width() const { return FWidth; }
    std::int32_t Height() const { return FHeight; }
    // Pixels of the screen after the current frame, top-down, red, green, blue, alpha.
    const std::vector<std::uint8_t>& Rgba() const { return FScreen; }

private:
    GifImage& FImage;
    GifLimits FLimits;
    std::int32_t FWidth;
    std::int32_t FHeight;
    std::vector<std::uint8_t> FScreen;
    std::vector<std::uint8_t> FSaved;  // the screen before a "restore to previous" frame
    std::size_t FIndex = 0;
    bool FStarted = false;
};
