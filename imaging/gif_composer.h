#pragma once

#include "imaging/gif_image.h"
#include "imaging/gif_work_budget.h"

#include <cstdint>
#include <utility>
#include <vector>

// Plays the frames of a GIF onto a logical screen as their disposal says, giving each frame's whole
// picture as the viewer sees it. Only the part of the screen that some frame covers is kept in
// memory, as pieces: frames that overlap share one piece, the bounds of them all, and frames apart
// from each other keep pieces of their own. The rest stays transparent for good, so a large screen
// whose frames are small costs what the frames cover, wherever they lie. Pieces that would keep
// more than GifLimits::MaxKeptPixels in all, a piece smaller than 64 x 64 counting as that much,
// raise EInvalidGraphicOperation "GIF image is too large": that bounds what any picture costs to
// show. The screen starts transparent; "restore to background" clears the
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

    // A part of the screen kept in memory: its pixels top-down, red, green, blue, alpha, in rows of
    // its width.
    struct Piece
    {
        Area Where;
        std::vector<std::uint8_t> Rgba;

        const std::uint8_t* PixelAt(std::int32_t x, std::int32_t y) const
        {
            return Rgba.data() + (std::size_t(y - Where.Top) * std::size_t(Where.Right - Where.Left) +
                                  std::size_t(x - Where.Left)) * 4;
        }
        std::uint8_t* PixelAt(std::int32_t x, std::int32_t y)
        {
            return const_cast<std::uint8_t*>(std::as_const(*this).PixelAt(x, y));
        }
    };

    // Raises EInvalidGraphicOperation "GIF image is too large" when the pieces would keep more than
    // the limits allow.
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
    // The bounds of every piece; every pixel outside the pieces is transparent.
    const Area& Covered() const { return FCovered; }
    // The kept parts of the screen after the current frame; they do not overlap.
    const std::vector<Piece>& Pieces() const { return FPieces; }
    // The pixel at a screen position, nullptr outside every piece.
    const std::uint8_t* PixelAt(std::int32_t x, std::int32_t y) const;
    // The bytes of pixels the composer holds: the pieces and what a "restore to previous" frame saved.
    std::size_t KeptBytes() const;

private:
    void Restart();
    // Disposes of the current frame before next (none after the last) is drawn.
    void DisposeCurrent(const GifFrame* next);
    // True when frame paints every pixel of area with no see-through colour.
    bool Covers(const GifFrame* frame, const Area& area) const;
    void DrawFrame(GifFrame& frame);
    void Include(const Area& area);
    // Lays out the pieces and which piece holds each frame.
    void PlacePieces();
    // The piece that holds the current frame's area.
    Piece& PieceOfCurrent() { return FPieces[FPieceOfFrame[FIndex]]; }
    std::uint64_t KeptPixels() const;

    GifImage& FImage;
    GifLimits FLimits;
    GifWorkBudget FBudget;
    std::int32_t FWidth;
    std::int32_t FHeight;
    Area FCovered;                    // the bounds of the pieces
    std::vector<Piece> FPieces;
    std::vector<std::size_t> FPieceOfFrame; // for each frame whose area is not empty
    std::vector<std::uint8_t> FSaved; // the pixels under a "restore to previous" frame, row by row
    Area FSavedArea;                  // where they belong
    Area FPainted;                    // holds every pixel a frame has set since the screen was clear
    Area FChanged;
    std::size_t FIndex = 0;
    bool FStarted = false;
};
