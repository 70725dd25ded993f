/*
 * Parses a GIF held in memory into a GifImage, leaving the pixel data compressed. ParseGif reads
 * the header and global colour table, then goes block by block through one GifCursor, whose
 * position is the state the helpers share. Extensions are gathered until an image block arrives;
 * ParseImage then derives the frame's delay, disposal and transparent colour from them, so they
 * must be attached to the frame before it runs. The colour lookup, logical size and colour-count
 * functions at namespace level also serve the writer.
 */
#include "imaging/gif_image.h"

#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"
#include "platform/rtl/format.h"
#include "platform/rtl/rtl_strings.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint8_t kExtensionIntroducer = 0x21;  // "!"
constexpr std::uint8_t kImageSeparator = 0x2C;       // ","
constexpr std::uint8_t kTrailer = 0x3B;              // ";"
constexpr std::uint8_t kLabelGraphicControl = 0xF9;
constexpr std::uint8_t kLabelComment = 0xFE;
constexpr std::uint8_t kLabelPlainText = 0x01;
constexpr std::uint8_t kLabelApplication = 0xFF;
// Loop counts above this are taken as this: an "endless" 65535 plays long enough.
constexpr std::uint16_t kMaxLoopCount = 30000;

// A cursor over the whole GIF data. Reads past the end raise the platform's read error; the few
// places where the format tolerates an early end ask AtEnd first.
class GifCursor
{
public:
    explicit GifCursor(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}
    bool AtEnd() const { return FPos >= FBytes.size(); }
    // FPos never passes FBytes.size(), so the subtraction cannot wrap. Code that moves FPos has to
    // keep it that way.
    std::size_t Remaining() const { return FBytes.size() - FPos; }
    std::uint8_t ReadU8()
    {
        Require(1);
        return FBytes[FPos++];
    }
    std::uint16_t ReadU16()
    {
        Require(2);
        // Low byte first: the bytes 2C 01 give 0x012C, which is 300.
        const std::uint16_t v = std::uint16_t(FBytes[FPos] | FBytes[FPos + 1] << 8);
        FPos += 2;
        return v;
    }
    std::span<const std::uint8_t> Read(std::size_t count)
    {
        Require(count);
        auto s = FBytes.subspan(FPos, count);
        FPos += count;
        return s;
    }
    // The next byte that is not 0, or 0 at the end of the data.
    std::uint8_t NextNonZero()
    {
        // Consumes the zeros it skips as well as the byte it returns, so padding between blocks is
        // tolerated and a result of 0 can only mean the end.
        while (FPos < FBytes.size()) {
            const std::uint8_t b = FBytes[FPos++];
            if (b != 0)
                return b;
        }
        return 0;
    }
    // Sub-blocks as strings until a zero length or the end of the data.
    std::vector<std::string> ReadSubBlocks()
    {
        std::vector<std::string> blocks;
        while (!AtEnd()) {
            const std::size_t length = ReadU8();
            if (length == 0)
                break;
            // A length byte that claims too much gives a shortened last string, not an error: with
            // length 10 and 4 bytes left the string has 4 bytes, and AtEnd then ends the loop.
            const std::size_t available = std::min(length, Remaining());
            auto bytes = Read(available);
            blocks.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        return blocks;
    }
    // Copies the minimum code size byte and every sub-block up to and including the terminator.
    // Returns false when a sub-block claims more bytes than remain (the copy then ends there).
    bool CopyImageData(std::vector<std::uint8_t>& out)
    {
        // The start is remembered so that the whole run, length bytes included, is copied in one
        // piece and can be written back unchanged.
        const std::size_t start = FPos;
        Require(1);
        ++FPos;
        bool complete = true;
        while (true) {
            if (AtEnd()) {
                complete = false;
                break;
            }
            const std::size_t length = FBytes[FPos++];
            if (length == 0)
                break;
            if (length > Remaining()) {
                // Jumping to the end makes the caller's AtEnd checks succeed, so parsing stops
                // after this frame instead of reading image bytes as blocks.
                FPos = FBytes.size();
                complete = false;
                break;
            }
            FPos += length;
        }
        out.assign(FBytes.begin() + std::ptrdiff_t(start), FBytes.begin() + std::ptrdiff_t(FPos));
        return complete;
    }

private:
    void Require(std::size_t count) const
    {
        // Comparing with Remaining, rather than adding count to FPos, keeps the check right for
        // counts so large that the sum would wrap.
        if (count > Remaining())
            throw EReadError(SReadError);
    }

    // Borrowed, so the caller's data must outlive the cursor. What the image keeps is copied out
    // of it.
    std::span<const std::uint8_t> FBytes;
    std::size_t FPos = 0;
};

void ReadColorTable(GifCursor& cursor, int bits, GifColorTable& table)
{
    // Callers pass 1 to 8 bits, which gives 2 to 256 entries of three bytes: 3 bits mean 8 entries
    // and 24 bytes.
    table.Count = 1u << bits;
    auto bytes = cursor.Read(table.Count * 3);
    std::memcpy(table.Entries.data(), bytes.data(), bytes.size());
}

GifExtension ReadExtension(GifCursor& cursor, std::uint8_t label)
{
    GifExtension ext;
    // The record sizes include the leading size byte, so Record[1] is the first data byte. The 6
    // bytes of a graphic control also take in its terminator, which is why no sub-blocks are read
    // after it.
    auto readRecord = [&](std::size_t size) {
        auto bytes = cursor.Read(size);
        ext.Record.assign(bytes.begin(), bytes.end());
    };
    switch (label) {
    case kLabelGraphicControl:
        ext.Kind = GifExtensionKind::GraphicControl;
        readRecord(6);
        break;
    case kLabelComment:
        ext.Kind = GifExtensionKind::Comment;
        ext.SubBlocks = cursor.ReadSubBlocks();
        break;
    case kLabelPlainText:
        ext.Kind = GifExtensionKind::PlainText;
        readRecord(13);
        ext.SubBlocks = cursor.ReadSubBlocks();
        break;
    case kLabelApplication:
        ext.Kind = GifExtensionKind::Application;
        readRecord(12);
        ext.SubBlocks = cursor.ReadSubBlocks();
        break;
    default:
        throw EInvalidGraphicOperation(Format(SGifUnrecognizedExtension, {int(label)}));
    }
    return ext;
}

// Expects the separator to be consumed already, and frame to carry its extensions and an Item
// whose BitsPerPixel is the global default. The new item is filled completely before it replaces
// frame.Item.
void ParseImage(GifCursor& cursor, GifImage& image, GifFrame& frame)
{
    auto item = std::make_shared<GifItem>();
    const std::uint16_t left = cursor.ReadU16();
    const std::uint16_t top = cursor.ReadU16();
    std::uint16_t width = cursor.ReadU16();
    std::uint16_t height = cursor.ReadU16();
    const std::uint8_t packed = cursor.ReadU8();
    frame.Interlaced = (packed & 0x40) != 0;
    if (packed & 0x80) {
        // The low three bits hold the depth less one: packed 0x87 means an own table of 8 bits,
        // 256 entries.
        item->BitsPerPixel = std::uint8_t((packed & 7) + 1);
        ReadColorTable(cursor, item->BitsPerPixel, item->ColorTable);
        frame.OwnColorTable = true;
    } else {
        // Has to be read before frame.Item is replaced below, since the old item carries the
        // default depth.
        item->BitsPerPixel = frame.Item->BitsPerPixel;
        frame.OwnColorTable = false;
    }
    // Truncated data marks the frame as corrupted but keeps it, so the frames before it and the
    // part that did arrive are not lost.
    if (!cursor.CopyImageData(item->EncodedData))
        frame.Corrupted = true;
    // A frame that declares no width or height takes that of the logical screen.
    if (width == 0)
        width = image.LogicalWidth;
    if (height == 0)
        height = image.LogicalHeight;
    frame.Left = left;
    frame.Top = top;
    item->Width = width;
    item->Height = height;
    item->PackedFields = packed;
    // The item gets its own copy of the global table, so the transparent index below can be looked
    // up in one place for both kinds of frame.
    if (!frame.OwnColorTable)
        item->ColorTable = image.GlobalTable;
    frame.Item = std::move(item);

    frame.DelayMs = 0;
    for (const GifExtension& ext : frame.Extensions) {
        if (ext.Kind != GifExtensionKind::GraphicControl || ext.Record.size() < 6)
            continue;
        // Record holds size, flags, delay low, delay high, transparent index, terminator. Flags of
        // 0x09 mean a transparent colour (bit 0) and disposal 2 (bits 2 to 4).
        const std::uint8_t flags = ext.Record[1];
        const std::uint16_t delay = std::uint16_t(ext.Record[2] | ext.Record[3] << 8);
        const std::uint8_t index = ext.Record[4];
        if (flags & 1) {
            // An index beyond the table is ignored and leaves TransparentRGB as it was.
            if (index < frame.Item->ColorTable.Count)
                frame.TransparentRGB = frame.Item->ColorTable.Colour(index);
        } else {
            frame.TransparentRGB = kNoColour;
        }
        // The file counts hundredths of a second. With several graphic controls the longest delay
        // wins, while disposal comes from the last. The product is capped to fit 16 bits: 7000
        // becomes 70000, stored as 65535.
        frame.DelayMs = std::uint16_t(std::min<std::uint32_t>(65535, std::max<std::uint32_t>(frame.DelayMs, delay * 10u)));
        frame.Disposal = std::uint8_t((flags >> 2) & 7);
    }
}
}  // namespace

bool GifExtension::IsLoopBlock() const
{
    if (Kind != GifExtensionKind::Application || SubBlocks.empty() || Record.size() < 12)
        return false;
    // Record[0] is the stated length of the identifier; the cap of 11 keeps the comparison inside
    // the 12-byte record.
    const std::size_t compared = std::min<std::size_t>(Record[0], 11);
    const bool netscape = std::memcmp(Record.data() + 1, "NETSCAPE2.0", compared) == 0;
    const bool animExts = std::memcmp(Record.data() + 1, "ANIMEXTS1.0", compared) == 0;
    const std::string& first = SubBlocks.front();
    // Three bytes are needed because ParseGif takes the loop count from bytes 1 and 2 without
    // checking again.
    return (netscape || animExts) && first.size() >= 3 && first[0] == 1;
}

// With duplicate colours the lowest index wins; -1 means not found. The second bound keeps the
// search within 256 entries even if Count is larger.
int GifColorTable::IndexOf(COLORREF colour) const
{
    for (std::uint32_t i = 0; i < Count && i < 256; ++i)
        if (Colour(i) == colour)
            return int(i);
    return -1;
}

// Takes the right and bottom edges reached by the frames: one at left 10 with width 50 needs 60.
// The sums are made in 64 bits and clamped, so an edge at 70000 becomes 65535 instead of wrapping.
// No frames give 0 by 0.
void GifImage::RecomputeLogicalSize()
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    for (const GifFrame& frame : Frames) {
        if (!frame.Item)
            continue;
        width = std::max<std::int64_t>(width, frame.Item->Width + std::int64_t(frame.Left));
        height = std::max<std::int64_t>(height, frame.Item->Height + std::int64_t(frame.Top));
    }
    LogicalWidth = std::uint16_t(std::clamp<std::int64_t>(width, 0, 65535));
    LogicalHeight = std::uint16_t(std::clamp<std::int64_t>(height, 0, 65535));
}

// Rounds up to the smallest table that holds count colours: 5 colours need 3 bits. The result
// stays within 1 to 8, even for 0 or for more than 256.
int BitsForColourCount(std::uint32_t count)
{
    int bits = 1;
    while (bits < 8 && (1u << bits) < count)
        ++bits;
    return bits;
}

// Unlike BitsForColourCount this accepts exact powers of two from 2 to 256 and raises for the
// rest: 16 gives 4, while 0, 1 and 5 are refused.
int ColorCountToBits(std::uint32_t count)
{
    for (int bits = 1; bits <= 8; ++bits)
        if (count == (1u << bits))
            return bits;
    throw EInvalidGraphicOperation(SGifWrongColorCount);
}

GifImage ParseGif(std::span<const std::uint8_t> bytes, const GifLimits& limits)
{
    GifImage image;
    GifCursor cursor(bytes);
    auto signature = cursor.Read(6);
    // The letters match in either case but the version must match exactly: "gif89a" passes,
    // "GIF89A" does not.
    if (std::toupper(signature[0]) != 'G' || std::toupper(signature[1]) != 'I' || std::toupper(signature[2]) != 'F')
        throw EInvalidGraphicOperation(SGifUnknownVersion);
    if (std::memcmp(signature.data() + 3, "87a", 3) == 0)
        image.FormatVersion = 1;
    else if (std::memcmp(signature.data() + 3, "89a", 3) == 0)
        image.FormatVersion = 2;
    else
        throw EInvalidGraphicOperation(SGifUnknownVersion);

    image.LogicalWidth = cursor.ReadU16();
    image.LogicalHeight = cursor.ReadU16();
    const std::uint8_t packed = cursor.ReadU8();
    const std::uint8_t background = cursor.ReadU8();
    image.AspectRatio = cursor.ReadU8();
    // For packed 0xF7 the table flag is set and both the depth and the colour resolution come out
    // as 8.
    image.BitsPerPixel = std::uint8_t((packed & 7) + 1);
    image.ColorResolution = std::uint8_t(((packed >> 4) & 7) + 1);
    if (packed & 0x80) {
        ReadColorTable(cursor, image.BitsPerPixel, image.GlobalTable);
        // A background index outside the table leaves ScreenBackground at its default.
        if (background < image.GlobalTable.Count)
            image.ScreenBackground = image.GlobalTable.Colour(background);
    }

    std::uint8_t next = cursor.NextNonZero();
    // At the top of each pass next holds a block's first byte, already consumed. Data that ends
    // without a trailer finishes the parse normally.
    while (next != 0 && next != kTrailer && !cursor.AtEnd()) {
        std::vector<GifExtension> collected;
        while (next == kExtensionIntroducer) {
            const std::uint8_t label = cursor.ReadU8();
            GifExtension ext = ReadExtension(cursor, label);
            if (ext.Kind == GifExtensionKind::PlainText) {
                // In the GIF format a graphic control applies to the next thing drawn, which here
                // is the text. What was gathered is dropped with it, comments included, so it
                // cannot affect the following frame.
                collected.clear();
            } else if (ext.Kind == GifExtensionKind::Application) {
                if (ext.IsLoopBlock()) {
                    const std::string& block = ext.SubBlocks.front();
                    // The casts to unsigned stop bytes of 0x80 and up from being sign-extended
                    // where char is signed. The loop block itself is not kept: the writer builds a
                    // new one from LoopFlag and LoopCount.
                    const std::uint16_t count =
                        std::uint16_t(std::uint8_t(block[1]) | std::uint8_t(block[2]) << 8);
                    image.LoopFlag = true;
                    image.LoopCount = std::min(count, kMaxLoopCount);
                }
            } else {
                collected.push_back(std::move(ext));
            }
            next = cursor.AtEnd() ? kTrailer : cursor.NextNonZero();
        }
        if (next == kImageSeparator) {
            // Tested before the frame is read, so no more than MaxFrames frames are ever stored.
            if (image.Frames.size() >= limits.MaxFrames)
                throw EInvalidGraphicOperation(SGifImageTooLarge);
            GifFrame frame;
            // Count came from ReadColorTable and is a power of two, so the conversion cannot raise
            // here.
            if (image.GlobalTable.Count != 0)
                frame.Item->BitsPerPixel = std::uint8_t(ColorCountToBits(image.GlobalTable.Count));
            frame.Extensions = std::move(collected);
            collected.clear();
            ParseImage(cursor, image, frame);
            image.Frames.push_back(std::move(frame));
            if (!cursor.AtEnd()) {
                next = cursor.NextNonZero();
                // Unknown bytes after a complete image end the parse quietly and keep the frames
                // read so far. The same bytes before an image are refused further down.
                if (next != kExtensionIntroducer && next != kImageSeparator && next != kTrailer)
                    next = 0;
            } else {
                next = kTrailer;
            }
        } else {
            if (image.Comment.empty()) {
                // Extensions with no image after them: their comments become the image's comment.
                for (const GifExtension& ext : collected) {
                    if (ext.Kind != GifExtensionKind::Comment)
                        continue;
                    if (!image.Comment.empty())
                        image.Comment.push_back("\r\n\r\n");
                    image.Comment.insert(image.Comment.end(), ext.SubBlocks.begin(), ext.SubBlocks.end());
                }
            }
            // Any other block would be met again by the loop: it can only be refused.
            if (next != 0 && next != kTrailer)
                throw EInvalidGraphicOperation(SReadError);
        }
    }
    return image;
}
