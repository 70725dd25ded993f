/*
 * Creates in-memory DIBs, reads single pixels from them, and converts them to and from
 * uncompressed bitmap files. MakeDib is the gate for size and depth, and DibFromFile goes through
 * it too before it allocates pixels. Pixels are kept bottom-up in padded rows, so DibToFile can
 * append them as they are, while DibFromFile turns top-down files over.
 */
#include "imaging/dib_image.h"

#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"
#include "platform/rtl/byte_reader.h"

#include <cstring>

// The leftmost pixel sits in the highest bits of a byte. At 1 bit, x = 10 is bit 5 of byte 1; at 4
// bits, x = 5 is the low half of byte 2. The caller must keep x and y inside the picture, as
// nothing is checked here.
std::uint32_t DibImage::PixelValue(std::int32_t x, std::int32_t y) const
{
    const std::uint8_t* row = TopRow(y);
    switch (BitsPerPixel) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case 8: return row[x];
    default: {
        const std::uint8_t* p = row + std::size_t(x) * 3;
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
    }
    }
}

DibImage MakeDib(std::int32_t width, std::int32_t height, int bitsPerPixel)
{
    // Dividing the limit instead of multiplying the sides avoids overflow: at height 8192 the
    // widest picture allowed is 8192.
    if (width <= 0 || height <= 0 || std::uint64_t(width) > kMaxPicturePixels / std::uint64_t(height))
        throw EInvalidGraphicOperation(SInvalidBitmap);
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)
        throw EInvalidGraphicOperation(SInvalidBitmap);
    DibImage dib;
    dib.Width = width;
    dib.Height = height;
    dib.BitsPerPixel = bitsPerPixel;
    dib.PaletteCount = bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
    // Rows are padded to 4 bytes, so 5 pixels at 24 bits take 16 bytes rather than 15.
    dib.Pixels.assign(dib.RowBytes() * std::size_t(height), 0);
    return dib;
}

namespace
{
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
}  // namespace

std::vector<std::uint8_t> DibToFile(const DibImage& dib)
{
    const std::uint32_t paletteBytes = std::uint32_t(dib.PaletteCount) * 4;
    const std::uint32_t imageSize = std::uint32_t(dib.Pixels.size());
    std::vector<std::uint8_t> out;
    out.reserve(54 + paletteBytes + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, 54 + paletteBytes + imageSize);
    PutU32(out, 0);
    // The pixels start after the 14 and 40 header bytes and the palette, at 1078 for 8 bits and at
    // 54 for 24 bits.
    PutU32(out, 54 + paletteBytes);
    PutU32(out, 40);
    PutU32(out, std::uint32_t(dib.Width));
    PutU32(out, std::uint32_t(dib.Height));
    PutU16(out, 1);
    PutU16(out, std::uint32_t(dib.BitsPerPixel));
    PutU32(out, 0);  // no compression
    PutU32(out, imageSize);
    PutU32(out, 0);
    PutU32(out, 0);
    // Zero colours used stands for the full table of 2^bits entries, so PaletteCount has to match
    // the depth.
    PutU32(out, 0);
    PutU32(out, dib.ImportantColours);
    for (int i = 0; i < dib.PaletteCount; ++i)
        PutU32(out, dib.Palette[std::size_t(i)]);
    out.insert(out.end(), dib.Pixels.begin(), dib.Pixels.end());
    return out;
}

DibImage DibFromFile(std::span<const std::uint8_t> bytes)
{
    try {
        ByteReader reader(bytes);
        if (reader.ReadU8() != 'B' || reader.ReadU8() != 'M')
            throw EInvalidGraphic(SInvalidBitmap);
        // Passes over the file size and the reserved words.
        reader.Skip(8);
        const std::uint32_t pixelOffset = reader.ReadU32LE();
        const std::uint32_t infoSize = reader.ReadU32LE();
        const std::int32_t width = reader.ReadI32LE();
        const std::int32_t rawHeight = reader.ReadI32LE();
        reader.Skip(2);
        const int bits = reader.ReadU16LE();
        const std::uint32_t compression = reader.ReadU32LE();
        reader.Skip(12);
        std::uint32_t colourCount = reader.ReadU32LE();
        const std::uint32_t important = reader.ReadU32LE();
        // INT32_MIN has no positive counterpart, so it must be refused before the height is
        // negated below.
        if (infoSize != 40 || compression != 0 || rawHeight == INT32_MIN)
            throw EInvalidGraphic(SInvalidBitmap);
        const bool topDown = rawHeight < 0;
        const std::int32_t height = topDown ? -rawHeight : rawHeight;
        DibImage dib;
        try {
            dib = MakeDib(width, height, bits);
        } catch (const EInvalidGraphicOperation&) {
            throw EInvalidGraphic(SInvalidBitmap);
        }
        dib.ImportantColours = important;
        if (bits <= 8) {
            // Zero means a full table, and a larger count is cut to what the depth can address.
            // With a smaller count the remaining entries stay zero, but PaletteCount remains
            // 2^bits.
            if (colourCount == 0 || colourCount > std::uint32_t(1 << bits))
                colourCount = 1u << bits;
            for (std::uint32_t i = 0; i < colourCount; ++i)
                dib.Palette[i] = reader.ReadU32LE();
        }
        // The offset may leave a gap after the palette, but may not point back into the headers or
        // past the end.
        if (pixelOffset < reader.Position() || pixelOffset > bytes.size())
            throw EInvalidGraphic(SInvalidBitmap);
        ByteReader pixels(bytes.subspan(pixelOffset));
        const std::size_t rowBytes = dib.RowBytes();
        for (std::int32_t row = 0; row < height; ++row) {
            auto src = pixels.ReadBytes(rowBytes);
            // In a top-down file of 3 rows, the first row read is the top one and goes to stored
            // row 2.
            const std::int32_t target = topDown ? height - 1 - row : row;
            std::memcpy(dib.Pixels.data() + rowBytes * std::size_t(target), src.data(), rowBytes);
        }
        // Running out of bytes anywhere above surfaces as EReadError and is reported like any
        // other bad file.
        return dib;
    } catch (const EReadError&) {
        throw EInvalidGraphic(SInvalidBitmap);
    }
}
