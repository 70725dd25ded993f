#include "imaging/gif_composer.h"

#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
constexpr std::uint8_t kRestoreBackground = 2;
constexpr std::uint8_t kRestorePrevious = 3;
constexpr std::uint64_t kSmallestPiece = 64 * 64;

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

GifComposer::Area Intersect(const GifComposer::Area& a, const GifComposer::Area& b)
{
    const GifComposer::Area r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                              std::min(a.Bottom, b.Bottom)};
    return r.IsEmpty() ? GifComposer::Area{} : r;
}

GifComposer::Area Union(const GifComposer::Area& a, const GifComposer::Area& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// Of two areas that are not empty.
bool Overlap(const GifComposer::Area& a, const GifComposer::Area& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}
} // namespace

GifComposer::GifComposer(GifImage& image, const GifLimits& limits)
    : FImage(image), FLimits(limits), FBudget(image, limits), FWidth(image.LogicalWidth),
      FHeight(image.LogicalHeight)
{
    if (std::uint64_t(FWidth) * std::uint64_t(FHeight) > limits.MaxPixels)
        throw EInvalidGraphicOperation(SGifImageTooLarge);
    PlacePieces();
    // Whoever shows a piece keeps something of its own for it beside the pixels: a small piece
    // counts as kSmallestPiece, so that thousands of scattered specks cost as much as they take.
    std::uint64_t cost = 0;
    for (const Piece& piece : FPieces)
        cost += std::max(PixelsOf(piece.Where), kSmallestPiece);
    if (cost > limits.MaxKeptPixels)
        throw EInvalidGraphicOperation(SGifImageTooLarge);
    FBudget.Spend(KeptPixels());
    for (Piece& piece : FPieces)
        piece.Rgba.assign(std::size_t(PixelsOf(piece.Where)) * 4, 0);
}

void GifComposer::PlacePieces()
{
    // Each frame's area joins every piece it overlaps into one piece of their bounds, until the
    // pieces are apart; a piece that grows may come to overlap others, which join it in turn.
    // The frames a piece holds are a set kept by one frame of them (owner), joined as pieces join.
    const std::size_t frameCount = FImage.Frames.size();
    std::vector<std::size_t> owner(frameCount);
    for (std::size_t i = 0; i < frameCount; ++i)
        owner[i] = i;
    const auto ownerOf = [&owner](std::size_t i) {
        while (owner[i] != i)
            i = owner[i] = owner[owner[i]];
        return i;
    };
    std::vector<Area> areas;
    std::vector<std::size_t> heldBy; // for each piece, a frame it holds
    for (std::size_t i = 0; i < frameCount; ++i) {
        const GifFrame& frame = FImage.Frames[i];
        Area joined = frame.Item ? Clip(frame, FWidth, FHeight) : Area{};
        if (joined.IsEmpty())
            continue;
        for (std::size_t p = 0; p < areas.size();) {
            if (!Overlap(areas[p], joined)) {
                ++p;
                continue;
            }
            joined = Union(joined, areas[p]);
            owner[ownerOf(heldBy[p])] = i;
            areas[p] = areas.back();
            heldBy[p] = heldBy.back();
            areas.pop_back();
            heldBy.pop_back();
            p = 0; // the grown area may reach pieces already passed
        }
        areas.push_back(joined);
        heldBy.push_back(i);
    }
    FPieces.clear();
    FCovered = {};
    std::vector<std::size_t> pieceOfOwner(frameCount, 0);
    for (std::size_t p = 0; p < areas.size(); ++p) {
        FPieces.push_back(Piece{areas[p], {}});
        FCovered = Union(FCovered, areas[p]);
        pieceOfOwner[ownerOf(heldBy[p])] = p;
    }
    FPieceOfFrame.assign(frameCount, 0);
    for (std::size_t i = 0; i < frameCount; ++i)
        FPieceOfFrame[i] = pieceOfOwner[ownerOf(i)];
}

std::uint64_t GifComposer::KeptPixels() const
{
    std::uint64_t pixels = 0;
    for (const Piece& piece : FPieces)
        pixels += PixelsOf(piece.Where);
    return pixels;
}

std::size_t GifComposer::KeptBytes() const
{
    std::size_t bytes = FSaved.capacity();
    for (const Piece& piece : FPieces)
        bytes += piece.Rgba.capacity();
    return bytes;
}

const std::uint8_t* GifComposer::PixelAt(std::int32_t x, std::int32_t y) const
{
    for (const Piece& piece : FPieces)
        if (x >= piece.Where.Left && x < piece.Where.Right && y >= piece.Where.Top && y < piece.Where.Bottom)
            return piece.PixelAt(x, y);
    return nullptr;
}

void GifComposer::Restart()
{
    FBudget = GifWorkBudget(FImage, FLimits);
    FBudget.Spend(KeptPixels());
    for (Piece& piece : FPieces)
        std::fill(piece.Rgba.begin(), piece.Rgba.end(), std::uint8_t(0));
    FSaved.clear();
    FSavedArea = {};
    FPainted = {};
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
    FChanged = Union(FChanged, area);
}

void GifComposer::DisposeCurrent(const GifFrame* next)
{
    const GifFrame& previous = FImage.Frames[FIndex];
    if (previous.Disposal == kRestoreBackground) {
        // Only what holds a picture needs clearing; and nothing that the next frame paints over
        // with no see-through pixels, since it is drawn at once.
        Area a = Intersect(Clip(previous, FWidth, FHeight), FPainted);
        if (a.IsEmpty() || Covers(next, a))
            return;
        FBudget.Spend(PixelsOf(a));
        Piece& piece = PieceOfCurrent();
        for (std::int32_t y = a.Top; y < a.Bottom; ++y)
            std::memset(piece.PixelAt(a.Left, y), 0,
                        std::size_t(a.Right - a.Left) * 4);
        Include(a);
    } else if (previous.Disposal == kRestorePrevious && !FSavedArea.IsEmpty()) {
        // What the frame covered comes back; the rest of the screen was never touched.
        const Area& a = FSavedArea;
        FBudget.Spend(PixelsOf(a));
        const std::size_t rowBytes = std::size_t(a.Right - a.Left) * 4;
        Piece& piece = PieceOfCurrent();
        for (std::int32_t y = a.Top; y < a.Bottom; ++y)
            std::memcpy(piece.PixelAt(a.Left, y),
                        FSaved.data() + std::size_t(y - a.Top) * rowBytes, rowBytes);
        Include(a);
    }
    FSaved.clear();
    FSavedArea = {};
}

bool GifComposer::Covers(const GifFrame* frame, const Area& area) const
{
    if (!frame || !frame->Item || frame->TransparentRGB != kNoColour || frame->Item->EncodedData.empty())
        return false;
    const Area f = Clip(*frame, FWidth, FHeight);
    return f.Left <= area.Left && f.Top <= area.Top && f.Right >= area.Right && f.Bottom >= area.Bottom;
}

bool GifComposer::Next()
{
    FChanged = {};
    if (FStarted) {
        if (FIndex >= FImage.Frames.size())
            return false;
        DisposeCurrent(FIndex + 1 < FImage.Frames.size() ? &FImage.Frames[FIndex + 1] : nullptr);
        ++FIndex;
    } else {
        Include(FCovered);
    }
    if (FIndex >= FImage.Frames.size())
        return false;
    FStarted = true;
    GifFrame& frame = FImage.Frames[FIndex];
    if (frame.Disposal == kRestorePrevious && frame.Item) {
        // Keep what lies under the frame, and only that: a small frame costs its own area.
        const Area a = Clip(frame, FWidth, FHeight);
        if (!a.IsEmpty()) {
            FBudget.Spend(PixelsOf(a));
            const std::size_t rowBytes = std::size_t(a.Right - a.Left) * 4;
            FSaved.resize(rowBytes * std::size_t(a.Bottom - a.Top));
            const Piece& piece = PieceOfCurrent();
            for (std::int32_t y = a.Top; y < a.Bottom; ++y)
                std::memcpy(FSaved.data() + std::size_t(y - a.Top) * rowBytes, piece.PixelAt(a.Left, y),
                            rowBytes);
            FSavedArea = a;
        }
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
    FPainted = Union(FPainted, a);
    // Only the pixels whose value changes count as changed: a frame that repeats what the screen
    // shows leaves nothing to copy to the display.
    // The screen pixel of each palette entry, and whether the entry is see-through.
    std::array<std::array<std::uint8_t, 4>, 256> shown{};
    std::array<bool, 256> seeThrough{};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::uint32_t quad = dib.Palette[i];
        const std::uint8_t r = std::uint8_t(quad >> 16), g = std::uint8_t(quad >> 8), b = std::uint8_t(quad);
        shown[i] = {r, g, b, 255};
        seeThrough[i] = frame.TransparentRGB != kNoColour && RGB(r, g, b) == frame.TransparentRGB;
    }
    Area changed;
    Piece& piece = PieceOfCurrent();
    for (std::int32_t y = a.Top; y < a.Bottom; ++y) {
        std::uint8_t* out = piece.PixelAt(a.Left, y);
        // Eight-bit frames, the common case, are read straight from their rows.
        const std::uint8_t* row = dib.BitsPerPixel == 8 ? dib.TopRow(y - frame.Top) : nullptr;
        std::int32_t first = a.Right, last = a.Left - 1;
        for (std::int32_t x = a.Left; x < a.Right; ++x, out += 4) {
            const std::uint32_t index = row ? row[x - frame.Left] : dib.PixelValue(x - frame.Left, y - frame.Top);
            if (seeThrough[index] || std::memcmp(out, shown[index].data(), 4) == 0)
                continue;
            std::memcpy(out, shown[index].data(), 4);
            first = std::min(first, x);
            last = x;
        }
        if (last >= first)
            changed = Union(changed, Area{first, y, last + 1, y + 1});
    }
    Include(changed);
}
