#include "imaging/gif_composer.h"

#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint8_t kRestoreBackground = 2;
constexpr std::uint8_t kRestorePrevious = 3;

GifComposer::Area Clip(const GifFrame& frame, std::int32_t width, std::int32_t height)
{
    return {std::clamp(frame.Left, 0, width), std::clamp(frame.Top, 0, height),
            std::clamp(frame.Left + std::int32_t(frame.Item->Width), 0, width),
            std::clamp(frame.Top + std::int32_t(frame.Item->Height), 0, height)};
}

std::uint64_t PixelsOf(const GifComposer::Area& a)
{
    return a.IsEmpty() ? 0 : std::uint64_t(a.Right - a.Left) * std::uint64_t(a.Bottom - a.Top);
}
} // namespace

GifComposer::GifComposer(GifImage& image, const GifLimits& limits)
    : FImage(image), FLimits(limits), FBudget(image, limits), FWidth(image.LogicalWidth),
      FHeight(image.LogicalHeight)
{
    if (ScreenPixels() > limits.MaxPixels)
        throw EInvalidGraphicOperation(SGifImageTooLarge);
    FBudget.Spend(ScreenPixels());
    FScreen.assign(std::size_t(ScreenPixels()) * 4, 0);
}

void GifComposer::Restart()
{
    FBudget = GifWorkBudget(FImage, FLimits);
    FBudget.Spend(ScreenPixels());
    std::fill(FScreen.begin(), FScreen.end(), std::uint8_t(0));
    FSaved.clear();
    FIndex = 0;
    FStarted = false;
}

void GifComposer::SeekTo(std::size_t index)
{
    if (FImage.Frames.empty())
        return;
    index = std::min(index, FImage.Frames.size() - 1);
    if (FStarted && FIndex > index)
        Restart();
    while (!FStarted || FIndex < index)
        if (!Next())
            return;
}

void GifComposer::Include(const Area& area)
{
    if (area.IsEmpty())
        return;
    if (FChanged.IsEmpty()) {
        FChanged = area;
        return;
    }
    FChanged = {std::min(FChanged.Left, area.Left), std::min(FChanged.Top, area.Top),
                std::max(FChanged.Right, area.Right), std::max(FChanged.Bottom, area.Bottom)};
}

void GifComposer::DisposeCurrent()
{
    const GifFrame& previous = FImage.Frames[FIndex];
    if (previous.Disposal == kRestoreBackground) {
        const Area a = Clip(previous, FWidth, FHeight);
        if (a.IsEmpty())
            return;
        FBudget.Spend(PixelsOf(a));
        for (std::int32_t y = a.Top; y < a.Bottom; ++y)
            std::memset(FScreen.data() + (std::size_t(y) * std::size_t(FWidth) + std::size_t(a.Left)) * 4, 0,
                        std::size_t(a.Right - a.Left) * 4);
        Include(a);
    } else if (previous.Disposal == kRestorePrevious && !FSaved.empty()) {
        FBudget.Spend(ScreenPixels());
        FScreen = FSaved;
        Include({0, 0, FWidth, FHeight});
    }
}

bool GifComposer::Next()
{
    FChanged = {};
    if (FStarted) {
        if (FIndex >= FImage.Frames.size())
            return false;
        DisposeCurrent();
        ++FIndex;
    } else {
        Include({0, 0, FWidth, FHeight});
    }
    if (FIndex >= FImage.Frames.size())
        return false;
    FStarted = true;
    GifFrame& frame = FImage.Frames[FIndex];
    if (frame.Disposal == kRestorePrevious) {
        FBudget.Spend(ScreenPixels());
        FSaved = FScreen;
    }
    DrawFrame(frame);
    return true;
}

void GifComposer::DrawFrame(GifFrame& frame)
{
    const DibImage dib = DecodeFrame(frame, FLimits, &FBudget);
    if (dib.Width == 0)
        return;
    const Area a = Clip(frame, FWidth, FHeight);
    if (a.IsEmpty())
        return;
    FBudget.Spend(PixelsOf(a));
    Include(a);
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
}
