/*
 * Serialises a GifImage into GIF bytes. ComposeGif first brings each frame's graphic control in
 * line with the frame's fields through SyncGraphicExtension, because that step can raise the
 * format version that goes into the signature. It then appends header, loop block, frames and
 * closing comment to a GifOutput. The image is changed on the way: extensions, version, logical
 * size and item depths may differ afterwards.
 */
#include "imaging/gif_image.h"

#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"

#include <algorithm>
#include <cstring>

namespace
{
class GifOutput
{
public:
    std::vector<std::uint8_t> Bytes;
    void U8(std::uint8_t v) { Bytes.push_back(v); }
    void U16(std::uint32_t v)
    {
        Bytes.push_back(std::uint8_t(v));
        Bytes.push_back(std::uint8_t(v >> 8));
    }
    void Raw(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        Bytes.insert(Bytes.end(), p, p + size);
    }
    // One sub-block per string, cut to 255 bytes (an empty string writes nothing), then the terminator.
    void SubBlocks(const std::vector<std::string>& blocks)
    {
        for (const std::string& s : blocks) {
            const std::size_t length = std::min<std::size_t>(s.size(), 255);
            if (length == 0)
                continue;
            U8(std::uint8_t(length));
            Raw(s.data(), length);
        }
        U8(0);
    }
    void ColorTable(const GifColorTable& table, int bits)
    {
        const std::size_t count = std::min<std::uint32_t>(table.Count, 256);
        // Relies on the entries being stored as three bytes each. For 5 colours and 3 bits, 15
        // bytes are copied and (8 - 5) * 3 = 9 zero bytes follow.
        Raw(table.Entries.data(), count * 3);
        // A table shorter than its declared size is padded, or readers would lose their place.
        Bytes.insert(Bytes.end(), ((std::size_t(1) << bits) - count) * 3, 0);
    }
};

std::uint8_t LabelOf(GifExtensionKind kind)
{
    switch (kind) {
    case GifExtensionKind::GraphicControl: return 0xF9;
    case GifExtensionKind::PlainText: return 0x01;
    case GifExtensionKind::Application: return 0xFF;
    case GifExtensionKind::Comment: return 0xFE;
    }
    return 0xFE;
}

// These are the sizes ReadExtension reads, leading size byte included. A comment has no record,
// just sub-blocks.
std::size_t RecordSize(GifExtensionKind kind)
{
    switch (kind) {
    case GifExtensionKind::GraphicControl: return 6;
    case GifExtensionKind::PlainText: return 13;
    case GifExtensionKind::Application: return 12;
    case GifExtensionKind::Comment: return 0;
    }
    return 0;
}
}  // namespace

// Updates the first graphic control from the frame's fields, or adds one if there is none and a
// field differs from its default. Comments without text are then removed.
void SyncGraphicExtension(GifImage& image, GifFrame& frame)
{
    auto control = std::find_if(frame.Extensions.begin(), frame.Extensions.end(), [](const GifExtension& e) {
        return e.Kind == GifExtensionKind::GraphicControl;
    });
    if (control == frame.Extensions.end() &&
        (frame.DelayMs != 0 || frame.TransparentRGB != kNoColour || frame.Disposal != 0)) {
        GifExtension ext;
        ext.Kind = GifExtensionKind::GraphicControl;
        ext.Record = {4, 0, 0, 0, 0, 0};
        frame.Extensions.push_back(std::move(ext));
        // push_back may have moved the elements, so the iterator is taken anew.
        control = frame.Extensions.end() - 1;
    }
    if (control != frame.Extensions.end()) {
        std::vector<std::uint8_t>& r = control->Record;
        r.resize(6);
        // Hundredths of a second, rounded down: 125 ms is stored as 12 and reads back as 120 ms.
        const std::uint16_t delay = std::uint16_t(frame.DelayMs / 10);
        r[2] = std::uint8_t(delay);
        r[3] = std::uint8_t(delay >> 8);
        // A transparent colour that is missing from the table gives -1, which clears the flag
        // below as if none were set.
        const int index = frame.TransparentRGB == kNoColour ? -1 : frame.Item->ColorTable.IndexOf(frame.TransparentRGB);
        if (index >= 0) {
            r[4] = std::uint8_t(index);
            r[1] |= 1;
        } else {
            r[1] &= std::uint8_t(~1);
        }
        // Replaces bits 2 to 4 and keeps the others: disposal 2 sets 0x08.
        r[1] = std::uint8_t((r[1] & ~0x1C) | ((frame.Disposal & 7) << 2));
    }
    std::erase_if(frame.Extensions, [](const GifExtension& e) {
        // all_of is true for an empty list, so a comment without sub-blocks goes too.
        return e.Kind == GifExtensionKind::Comment &&
               std::all_of(e.SubBlocks.begin(), e.SubBlocks.end(), [](const std::string& s) { return s.empty(); });
    });
    // Extensions belong to version 89a. The version is raised here but never lowered.
    if (!frame.Extensions.empty())
        image.FormatVersion = 2;
}

std::vector<std::uint8_t> ComposeGif(GifImage& image, bool withSize)
{
    if (image.Frames.empty())
        throw EInvalidGraphicOperation(SGifNoData);
    for (GifFrame& frame : image.Frames) {
        if (!frame.HasEncodedData())
            throw EInvalidGraphicOperation(SGifNoData);
        SyncGraphicExtension(image, frame);
    }
    if (!image.Comment.empty())
        image.FormatVersion = 2;

    GifOutput out;
    // Room for the size, which is filled in once the length is known.
    if (withSize)
        out.Raw("\0\0\0\0", 4);
    out.Raw(image.FormatVersion == 2 ? "GIF89a" : "GIF87a", 6);
    image.RecomputeLogicalSize();
    out.U16(image.LogicalWidth);
    out.U16(image.LogicalHeight);
    if (image.GlobalTable.Count != 0) {
        // Raises unless the global table has exactly 2, 4, 8 and so on up to 256 colours. A
        // frame's own table is rounded up and padded instead.
        const int bits = ColorCountToBits(image.GlobalTable.Count);
        // 256 colours give 8 bits and the byte 0xF7.
        out.U8(std::uint8_t(0x80 | (bits - 1) << 4 | (bits - 1)));
        const int background = image.ScreenBackground == kNoColour ? -1 : image.GlobalTable.IndexOf(image.ScreenBackground);
        // A background that is unset or not in the table is written as index 0.
        out.U8(std::uint8_t(std::max(background, 0)));
        out.U8(image.AspectRatio);
        out.ColorTable(image.GlobalTable, bits);
    } else {
        out.U8(0);
        out.U8(0);
        out.U8(image.AspectRatio);
    }
    if (image.LoopFlag && image.Frames.size() > 1) {
        // The explicit length of 16 covers introducer, label, size 11, the 11-character name,
        // sub-block size 3 and the id 1. The count and the terminator complete it.
        out.Raw("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
        out.U16(image.LoopCount);
        out.U8(0);
    }
    for (GifFrame& frame : image.Frames) {
        for (const GifExtension& ext : frame.Extensions) {
            out.U8(0x21);
            out.U8(LabelOf(ext.Kind));
            std::vector<std::uint8_t> record = ext.Record;
            // Forces the length the format expects, whatever the record held. The sixth byte of a
            // graphic control stands where its terminator belongs, so SubBlocks is skipped for
            // that kind.
            record.resize(RecordSize(ext.Kind), 0);
            out.Raw(record.data(), record.size());
            if (ext.Kind != GifExtensionKind::GraphicControl)
                out.SubBlocks(ext.SubBlocks);
        }
        GifItem& item = *frame.Item;
        out.U8(0x2C);
        out.U16(std::uint32_t(frame.Left));
        out.U16(std::uint32_t(frame.Top));
        out.U16(item.Width);
        out.U16(item.Height);
        std::uint8_t packed = 0;
        int bits = 0;
        if (frame.OwnColorTable) {
            bits = BitsForColourCount(item.ColorTable.Count);
            item.BitsPerPixel = std::uint8_t(bits);
            packed = std::uint8_t(0x80 | (bits - 1));
        }
        if (frame.Interlaced)
            packed |= 0x40;
        out.U8(packed);
        if (frame.OwnColorTable)
            out.ColorTable(item.ColorTable, bits);
        // EncodedData already starts with the minimum code size and carries its own sub-block
        // lengths, so it goes out as it is.
        out.Raw(item.EncodedData.data(), item.EncodedData.size());
    }
    if (!image.Comment.empty()) {
        out.U8(0x21);
        out.U8(0xFE);
        out.SubBlocks(image.Comment);
    }
    out.U8(0x3B);
    if (withSize) {
        // The size leaves out its own four bytes and is stored low byte first: 800 becomes 20 03
        // 00 00.
        const std::uint32_t size = std::uint32_t(out.Bytes.size() - 4);
        for (int i = 0; i < 4; ++i)
            out.Bytes[std::size_t(i)] = std::uint8_t(size >> (8 * i));
    }
    // A member of a local object is not moved implicitly; without std::move the whole buffer would
    // be copied.
    return std::move(out.Bytes);
}
