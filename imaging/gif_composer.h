#pragma once

#include "imaging/gif_image.h"
#include "imaging/gif_work_budget.h"

#include <cstdint>
#include <utility>
#include <vector>

// Plays the frames of a GIF onto a logical screen as their disposal says, giving each frame's whole
// picture as the viewer sees it. Only the part of the screen that some frame covers is kept in
// memory: the rest stays transparent for good, and a large screen whose frames are small costs
// what the frames cover. The screen starts transparent; "restore to background" clears the
// frame's area to transparent, "restore to previous" brings back what was under it. A frame's pixels
// of its transparent colour leave the screen unchanged, as the picture draws them. Frames are
// decoded only when composed, and all the work of one pass over the frames is drawn from one
// GifWorkBudget: a pass that would exceed it raises EInvalidGraphicOperation "GIF image is too large".
class GifComposer
{
public:
    // The screen pixels, top-down, left, top, right, bottom; empty when Left >= Right or Top >= Bottom.
    struct Area
    {
        std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
        bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
    };

    // Raises EInvalidGraphicOperation "GIF image is too large" for a screen above the limits.
    explicit GifComposer(GifImage& image, const GifLimits& limits = {});

    // Composes the next frame; false after the last one.
    bool Next();
    // Composes frame index: onwards from the current frame when it is not past index, else over again
    // from frame 0 with a fresh budget. An index past the last frame composes the last one.
    void SeekTo(std::size_t index);
    // The frame the screen shows, valid once Next or SeekTo composed one.
    std::size_t FrameIndex() const { return FIndex; }
    bool HasFrame() const { return FStarted; }
    // The screen pixels the last Next changed (all of Covered for the first frame): only the
    // pixels whose value changed, so a frame that repeats the screen changes nothing.
    const Area& Changed() const { return FChanged; }
    std::int32_t Width() const { return FWidth; }
    std::int32_t Height() const { return FHeight; }
    // The part of the screen some frame covers; every pixel outside it is transparent.
    const Area& Covered() const { return FCovered; }
    // Pixels of Covered after the current frame, top-down, red, green, blue, alpha, in rows of
    // Covered's width.
    const std::vector<std::uint8_t>& Rgba() const { return FScreen; }
    // The pixel at a screen position within Covered.
    const std::uint8_t* PixelAt(std::int32_t x, std::int32_t y) const
    {
        return FScreen.data() + (std::size_t(y - FCovered.Top) * std::size_t(FCovered.Right - FCovered.Left) +
                                 std::size_t(x - FCovered.Left)) * 4;
    }

private:
    void Restart();
    // Disposes of the current frame before next (none after the last) is drawn.
    void DisposeCurrent(const GifFrame* next);
    // True when frame paints every pixel of area with no see-through colour.
    bool Covers(const GifFrame* frame, const Area& area) const;
    void DrawFrame(GifFrame& frame);
    void Include(const Area& area);
    std::uint8_t* WritablePixelAt(std::int32_t x, std::int32_t y)
    {
        return const_cast<std::uint8_t*>(std::as_const(*this).PixelAt(x, y));
    }
    std::uint64_t ScreenPixels() const { return std::uint64_t(FWidth) * std::uint64_t(FHeight); }

    GifImage& FImage;
    GifLimits FLimits;
    GifWorkBudget FBudget;
    std::int32_t FWidth;
    std::int32_t FHeight;
    Area FCovered;                    // the union of the frames' areas on the screen
    std::vector<std::uint8_t> FScreen; // the pixels of FCovered
    std::vector<std::uint8_t> FSaved; // the pixels under a "restore to previous" frame, row by row
    Area FSavedArea;                  // where they belong
    Area FPainted;                    // holds every pixel a frame has set since the screen was clear
    Area FChanged;
    std::size_t FIndex = 0;
    bool FStarted = false;
};
