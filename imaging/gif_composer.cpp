#include "imaging/gif_composer.h"

#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint8_t kRestoreBackground = 2;
constexpr std::uint8_t kRestorePrevious = 3;

struct Area
{
    std::int32_t Left, Top, Right, Bottom;
};

Area Clip(const GifFrame& frame, std::int32_t width, std::int32_t height)
{
    return Area{std::clamp(frame.Left, 0, width), std::clamp(frame.Top, 0, height),
                std::clamp(frame.Left + std::int32_t(frame.Item->Width), 0, width),
                std::clamp(frame.Top + std::int32_t(frame.Item->Height), 0, height)};
}
}  // namespace

GifComposer::GifComposer(GifImage& image, const GifLimits& limits)
    : FImage(image), FLimits(limits), FWidth(image.LogicalWidth), FHeight(image.LogicalHeight)
{
    if (std::uint64_t(FWidth) * std::uint64_t(FHeight) > limits.MaxPixels)
        throw EInvalidGraphicOperation(SGifImageTooLarge);
    FScreen.assign(std::size_t(FWidth) * std::size_t(FHeight) * 4, 0);
}

bool GifComposer::Next()
{
    if (FStarted) {
        const GifFrame& previous = FImage.Frames[FIndex];
        if (previous.Disposal == kRestoreBackground) {
            const Area a = Clip(previous, FWidth, FHeight);
            for (std::int32_t y = a.Top; y < a.Bottom; ++y)
                std::memset(FScreen.data() + (std::size_t(y) * std::size_t(FWidth) + std::size_t(a.Left)) * 4, 0,
                            std::size_t(a.Right - a.Left) * 4);
        } else if (previous.Disposal == kRestorePrevious && !FSaved.empty()) {
            FScreen = FSaved;
        }
        ++FIndex;
    }
    if (FIndex >= FImage.Frames.size())
        return false;
    FStarted = true;
    GifFrame& frame = FImage.Frames[FIndex];
    if (frame.Disposal == kRestorePrevious)
        FSaved = FScreen;
    const DibImage dib = DecodeFrame(frame, FLimits);
    if (dib.Width == 0)
        return true;
    const Area a = Clip(frame, FWidth, FHeight);
    for (std::int32_t y = a.Top; y < a.Bottom; ++y) {
        std::uint8_t* out = FScreen.data() + (std::size_t(y) * std::size_t(FWidth) + std::size_t(a.Left)) * 4;
        for (std::int32_t x = a.Left; x < a.Right; ++x, out += 4) {
            const std::uint32_t quad = dib.Palette[dib.PixelValue(x - frame.Left, y - frame.Top)];
            const std::uint8_t r = std::uint8_t(quad >> 16), g = std::uint8_t(quad >> 8), b = std::uint8_t(quad);
            if (frame.TransparentRGB != kNoColour && RGB(r, g, b) == frame.TransparentRGB)
                continue;
            out[0] = r;
            out[1] = g;
            out[2] = b;
            out[3] = 255;
        }
    }
    return true;
}
