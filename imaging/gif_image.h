#pragma once

#include "imaging/dib_image.h"
#include "imaging/imaging_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The data model beneath the GIF picture class: the image with its global colour table and comment,
// and frames that each keep their encoded data exactly as the file holds it. Frames decode into a
// DibImage on demand; the picture class wraps these, adding bitmaps and drawing.

enum class GifExtensionKind : std::uint8_t
{
    GraphicControl = 0,
    PlainText = 1,
    Application = 2,
    Comment = 3,
};

struct GifExtension
{
    GifExtensionKind Kind = GifExtensionKind::Comment;
    // The fixed part as in the file: graphic control 6 bytes (size 4, packed, delay, index, 0),
    // plain text 13 bytes, application 12 bytes, comment none.
    std::vector<std::uint8_t> Record;
    std::vector<std::string> SubBlocks;

    bool IsLoopBlock() const;
};

struct GifColorTable
{
    std::uint32_t Count = 0;
    std::array<std::uint8_t, 768> Entries{};  // red, green, blue

    COLORREF Colour(std::uint32_t index) const
    {
        return RGB(Entries[index * 3], Entries[index * 3 + 1], Entries[index * 3 + 2]);
    }
    // First entry equal to the colour, -1 when none.
    int IndexOf(COLORREF colour) const;
};

// What frames assigned from each other share: the encoded data and how to read it.
struct GifItem
{
    std::vector<std::uint8_t> EncodedData;  // minimum code size, sub-blocks, terminator
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint8_t PackedFields = 0;
    std::uint8_t BitsPerPixel = 0;
    GifColorTable ColorTable;  // a copy of the global table when the frame has no local one
};

struct GifFrame
{
    std::shared_ptr<GifItem> Item = std::make_shared<GifItem>();  // shared between copied frames
    std::vector<GifExtension> Extensions;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    bool Interlaced = false;
    bool Corrupted = false;
    bool GreyScale = false;
    COLORREF TransparentRGB = kNoColour;
    std::uint16_t DelayMs = 0;
    std::uint8_t Disposal = 0;  // 0 none given, 1 keep, 2 restore background, 3 restore previous
    bool OwnColorTable = false;

    bool HasEncodedData() const { return Item && !Item->EncodedData.empty(); }
};

struct GifImage
{
    std::uint8_t FormatVersion = 0;  // 0 none, 1 "87a", 2 "89a"
    std::uint16_t LogicalWidth = 0;
    std::uint16_t LogicalHeight = 0;
    COLORREF ScreenBackground = kNoColour;
    bool LoopFlag = false;
    std::uint16_t LoopCount = 1;
    std::vector<std::string> Comment;
    std::uint8_t AspectRatio = 0;
    std::uint8_t BitsPerPixel = 0;
    std::uint8_t ColorResolution = 0;
    GifColorTable GlobalTable;
    std::vector<GifFrame> Frames;

    void RecomputeLogicalSize();
};

// The largest frame decoded; frames above it raise EInvalidGraphicOperation rather than allocate.
inline constexpr std::uint64_t kMaxGifPixels = 1ull << 24;
// The most screen pixels a composer keeps for the frames to be played on (four bytes each, and as
// many again for whoever shows them); a picture that needs more is refused.
inline constexpr std::uint64_t kMaxGifKeptPixels = 1ull << 22;
// How many frames one file may hold; a file with more is refused. Each frame keeps its colour
// table, so the bound also bounds what a small hostile file can make the reader hold.
inline constexpr std::size_t kMaxGifFrames = 10000;

// How many pixels decoding and composing may touch per byte of encoded frame data (GifWorkBudget).
// LZW codes of at most 12 bits each stand for strings of at most 4096 pixels, so real data gives
// well below this; only frames that declare more than their data holds come near it.
inline constexpr std::uint64_t kMaxGifPixelsPerByte = 4096;

struct GifLimits
{
    std::uint64_t MaxPixels = kMaxGifPixels;
    std::uint64_t MaxKeptPixels = kMaxGifKeptPixels;
    std::size_t MaxFrames = kMaxGifFrames;
    std::uint64_t MaxPixelsPerByte = kMaxGifPixelsPerByte;
};

class GifWorkBudget;

// Reads a whole GIF data stream. Errors are EInvalidGraphicOperation with the picture's texts;
// truncated image data only flags the frame as corrupted.
GifImage ParseGif(std::span<const std::uint8_t> bytes, const GifLimits& limits = {});

// Writes the GIF data stream of frames that all have encoded data (EncodeFrame first for others);
// with withSize the 32-bit total size comes first. Updates the frames' graphic control extensions
// and the format version as writing requires.
std::vector<std::uint8_t> ComposeGif(GifImage& image, bool withSize = false);

// Smallest bits from 1 up with 2^bits >= count.
int BitsForColourCount(std::uint32_t count);
// Bits of a colour table's entry count; raises "Wrong number of colors; must be a power of 2" unless
// the count is a power of two from 2 to 256.
int ColorCountToBits(std::uint32_t count);

// Decodes a frame into a DIB of 1, 4 or 8 bits with its palette; sets the frame's corrupted flag.
// A frame of width or height 0 gives an empty DIB (Width 0) and decodes nothing. With a budget, the
// frame's pixels are spent from it first.
DibImage DecodeFrame(GifFrame& frame, const GifLimits& limits = {}, GifWorkBudget* budget = nullptr);

// Stores a 1, 4 or 8-bit DIB as the frame's encoded data and colour table (the image's global table
// decides whether the frame keeps its own); the logical size grows to hold the frame.
void EncodeFrame(GifImage& image, GifFrame& frame, const DibImage& dib);

// Stores any DIB as the frame's picture: 1, 4 and 8 bits as they are, true colour reduced to 8 bits
// first (grey scale for a grey-scale frame, else the popularity method). An empty DIB raises
// EInvalidGraphicOperation "No GIF Data to write".
void EncodeFrameFromBitmap(GifImage& image, GifFrame& frame, const DibImage& dib);

// Makes the frame's graphic control extension agree with its delay, transparency and disposal.
void SyncGraphicExtension(GifImage& image, GifFrame& frame);
