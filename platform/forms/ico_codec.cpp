/*
 * Reads and writes the icon and cursor file form on plain byte spans. Reading goes in steps: the
 * directory is parsed and checked, an entry is chosen from it, then that entry's image is decoded
 * by the DIB reader. Each step needs the same bytes the directory came from, since entries hold
 * offsets into them. Writing goes the other way, from decoded images to a complete file in memory.
 */
#include "platform/forms/ico_codec.h"

#include "platform/forms/forms_strings.h"
#include "platform/forms/graphic.h"
#include "platform/rtl/byte_reader.h"

#include <cstdlib>

namespace {
constexpr std::size_t kDirectoryHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G'};

[[noreturn]] void Invalid()
{
    throw EInvalidGraphic(SInvalidIcon);
}

bool IsPng(std::span<const std::uint8_t> image)
{
    return image.size() >= 4 && std::equal(kPngSignature, kPngSignature + 4, image.begin());
}

std::span<const std::uint8_t> ImageBytes(std::span<const std::uint8_t> bytes, const IcoEntry& entry)
{
    // Subtracting keeps the test free of overflow: Offset 0xFFFFFFF0 plus Bytes 0x20 would wrap to
    // 0x10 in 32 bits and pass. The Offset test must come first, so the subtraction cannot go
    // below zero.
    if (entry.Offset > bytes.size() || entry.Bytes > bytes.size() - entry.Offset)
        Invalid();
    return bytes.subspan(entry.Offset, entry.Bytes);
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
} // namespace

IcoDirectory ReadIcoDirectory(std::span<const std::uint8_t> bytes, const IcoLimits& limits)
{
    try {
        ByteReader reader(bytes);
        IcoDirectory directory;
        if (reader.ReadU16LE() != 0)
            Invalid();
        directory.Type = reader.ReadU16LE();
        if (directory.Type != kIcoTypeIcon && directory.Type != kIcoTypeCursor)
            Invalid();
        const int count = reader.ReadU16LE();
        // Checked before the loop: a 100-byte file leaves 94 bytes after the header, room for 5
        // entries, so a count of 6 is refused.
        if (count == 0 || count > limits.MaxEntries || std::size_t(count) > reader.Remaining() / kEntrySize)
            Invalid();
        for (int i = 0; i < count; ++i) {
            IcoEntry entry;
            const int width = reader.ReadU8();
            const int height = reader.ReadU8();
            entry.Width = width == 0 ? 256 : width;
            entry.Height = height == 0 ? 256 : height;
            entry.ColorCount = reader.ReadU8();
            reader.ReadU8(); // reserved
            entry.Planes = reader.ReadU16LE();
            entry.BitCount = reader.ReadU16LE();
            entry.Bytes = reader.ReadU32LE();
            entry.Offset = reader.ReadU32LE();
            // The image must lie after the directory and inside the file.
            if (entry.Offset < kDirectoryHeaderSize + std::size_t(count) * kEntrySize)
                Invalid();
            // Called for its bounds check alone; the span is dropped. Entries that share bytes
            // pass.
            ImageBytes(bytes, entry);
            directory.Entries.push_back(entry);
        }
        return directory;
    } catch (const EReadError&) {
        Invalid();
    }
}

// The picture's size comes from the DIB, not from the entry's Width and Height. The bounds are
// checked again because the entry is a caller's argument.
IcoImage ReadIcoImage(std::span<const std::uint8_t> bytes, const IcoEntry& entry, const IcoLimits& limits)
{
    const std::span<const std::uint8_t> image = ImageBytes(bytes, entry);
    if (IsPng(image))
        Invalid();
    IcoImage result;
    try {
        result.Dib = ReadDib(image, limits.Image, /*isIconImage=*/true);
    } catch (const EInvalidGraphic&) {
        Invalid();
    }
    // Filled for icons too, where these words are planes and depth; the caller must know the
    // file's type before using them as a hot spot.
    result.HotX = entry.Planes;
    result.HotY = entry.BitCount;
    return result;
}

int PickIcoEntry(std::span<const std::uint8_t> bytes, const IcoDirectory& directory)
{
    int best = -1;
    long bestDistance = 0;
    int bestBits = 0;
    for (int i = 0; i < int(directory.Entries.size()); ++i) {
        const IcoEntry& entry = directory.Entries[i];
        const auto image = ImageBytes(bytes, entry);
        if (IsPng(image))
            continue;
        // The depth stands at offset 14 of the image's info header; the directory's is often 0.
        const int bits = image.size() >= 16 ? image[14] | image[15] << 8 : 0;
        // 16 x 16 and 48 x 48 both score 32, while 24 x 24 scores 16 and beats them. On equal
        // distance the greater depth wins, and on a full tie the earlier entry stays.
        const long distance = std::labs(entry.Width - 32) + std::labs(entry.Height - 32);
        if (best < 0 || distance < bestDistance || (distance == bestDistance && bits > bestBits)) {
            best = i;
            bestDistance = distance;
            bestBits = bits;
        }
    }
    return best;
}

// Bodies are built before the directory, whose entries need each body's size and offset.
std::vector<std::uint8_t> WriteIco(const std::vector<IcoImage>& images, int type)
{
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const IcoImage& image : images) {
        // The stored header counts the colour rows and the mask rows.
        BmpImage stored = image.Dib;
        stored.Header.biHeight = image.Dib.Height() * 2;
        std::vector<std::uint8_t> body = WriteDib(stored);
        // WriteDib counts only the colour rows in biSizeImage; the mask follows them.
        body.insert(body.end(), image.Dib.MaskBits.begin(), image.Dib.MaskBits.end());
        bodies.push_back(std::move(body));
    }
    std::vector<std::uint8_t> out;
    Put16(out, 0);
    Put16(out, std::uint32_t(type));
    Put16(out, std::uint32_t(images.size()));
    // Two images put the first body at 38; if it is 1128 bytes long, the second starts at 1166.
    std::uint32_t offset = std::uint32_t(kDirectoryHeaderSize + images.size() * kEntrySize);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const BmpImage& dib = images[i].Dib;
        out.push_back(std::uint8_t(dib.Width() >= 256 ? 0 : dib.Width()));
        out.push_back(std::uint8_t(dib.Height() >= 256 ? 0 : dib.Height()));
        // 4 bits give 16 colours; 8 bits would give 256, too many for the byte, so deeper images
        // store 0.
        out.push_back(std::uint8_t(dib.Header.biBitCount <= 4 ? 1 << dib.Header.biBitCount : 0));
        out.push_back(0);
        if (type == kIcoTypeCursor) {
            Put16(out, std::uint32_t(images[i].HotX));
            Put16(out, std::uint32_t(images[i].HotY));
        } else {
            Put16(out, 1);
            Put16(out, dib.Header.biBitCount);
        }
        Put32(out, std::uint32_t(bodies[i].size()));
        Put32(out, offset);
        offset += std::uint32_t(bodies[i].size());
    }
    for (const auto& body : bodies)
        out.insert(out.end(), body.begin(), body.end());
    return out;
}
