#pragma once

#include "imaging/gif_image.h"

#include <cstdint>

// The pixels that decoding and composing one GIF may touch in all, so that the work grows with the
// file's bytes rather than with the sizes its frames declare: a few kilobytes of empty frames that
// each claim a 4096 x 4096 area must not cost seconds. The allowance is one whole picture plus
// MaxPixelsPerByte for every byte of encoded frame data.
class GifWorkBudget
{
public:
    GifWorkBudget(const GifImage& image, const GifLimits& limits);

    // Raises EInvalidGraphicOperation "GIF image is too large" when pixels exceed what is left.
    void Spend(std::uint64_t pixels);
    std::uint64_t Remaining() const { return FRemaining; }

private:
    std::uint64_t FRemaining;
};
