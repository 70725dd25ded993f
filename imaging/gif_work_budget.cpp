/*
 * Turns the amount of encoded data in a GIF into a pixel allowance, then charges work against it.
 */
#include "imaging/gif_work_budget.h"

#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"

#include <limits>

GifWorkBudget::GifWorkBudget(const GifImage& image, const GifLimits& limits)
{
    std::uint64_t dataBytes = 0;
    for (const GifFrame& frame : image.Frames)
        if (frame.Item)
            dataBytes += frame.Item->EncodedData.size();
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t perByte = limits.MaxPixelsPerByte;
    // Both the product and the sum stop at the largest 64-bit value, since a wrapped result would
    // leave a tiny allowance.
    const std::uint64_t fromData = perByte != 0 && dataBytes > kMost / perByte ? kMost : dataBytes * perByte;
    FRemaining = fromData > kMost - limits.MaxPixels ? kMost : fromData + limits.MaxPixels;
}

void GifWorkBudget::Spend(std::uint64_t pixels)
{
    // Tested before subtracting, so the unsigned balance cannot wrap and a refused charge leaves
    // it unchanged.
    if (pixels > FRemaining)
        throw EInvalidGraphicOperation(SGifImageTooLarge);
    FRemaining -= pixels;
}
