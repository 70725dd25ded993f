/*
 * Turns BMP files, bare DIBs and icon images into a BmpImage, and writes such an image back.
 * ReadBmp takes off the file header and ReadDib starts at the info header; both hand over to
 * ReadInfoAndRows, which reads header, masks, colour table and rows in file order and checks sizes
 * against the bytes left. Bad or short data ends as EInvalidGraphic. The result has one form, a
 * 40-byte header with masks and colours beside it, which MakeBitmapInfo lays out for GDI and
 * PutInfo writes for WriteDib and WriteBmp.
 */
#include "platform/forms/bmp_codec.h"

#include "platform/forms/forms_strings.h"
#include "platform/forms/graphic.h"
#include "platform/rtl/byte_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {
// Info header sizes we know: the core header and the 40-byte header with its successors (which
// only add fields we do not use after the masks).
constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kV3MasksHeaderSize = 52;  // 40 + red, green, blue masks
constexpr DWORD kMaxInfoHeaderSize = 124; // the fifth version

// Being noreturn lets the catch blocks of ReadBmp and ReadDib end in this call without returning a
// value.
[[noreturn]] void Invalid()
{
    throw EInvalidGraphic(SInvalidBitmap);
}

void Check(bool condition)
{
    if (!condition)
        Invalid();
}

// Reads the info header, colour table, masks and rows from reader, whose start is the info
// header. bitsOffset, when given, is where the rows start, counted from the start of reader.
BmpImage ReadInfoAndRows(ByteReader& reader, const BmpLimits& limits, std::optional<std::size_t> bitsOffset,
                         bool isIconImage)
{
    const std::size_t start = reader.Position();
    BmpImage image;
    BITMAPINFOHEADER& h = image.Header;
    const DWORD headerSize = reader.ReadU32LE();
    bool coreHeader = false;
    // The core header has 16-bit sizes and no compression or colour count, and its colour entries
    // take 3 bytes instead of 4; coreHeader carries that last point down to the table.
    if (headerSize == kCoreHeaderSize) {
        coreHeader = true;
        h.biWidth = reader.ReadU16LE();
        h.biHeight = reader.ReadI16LE();
        h.biPlanes = reader.ReadU16LE();
        h.biBitCount = reader.ReadU16LE();
        h.biCompression = BI_RGB;
    } else {
        Check(headerSize >= kBitmapInfoHeaderSize && headerSize <= kMaxInfoHeaderSize);
        h.biWidth = reader.ReadI32LE();
        h.biHeight = reader.ReadI32LE();
        h.biPlanes = reader.ReadU16LE();
        h.biBitCount = reader.ReadU16LE();
        h.biCompression = reader.ReadU32LE();
        h.biSizeImage = reader.ReadU32LE();
        h.biXPelsPerMeter = reader.ReadI32LE();
        h.biYPelsPerMeter = reader.ReadI32LE();
        h.biClrUsed = reader.ReadU32LE();
        h.biClrImportant = reader.ReadU32LE();
        if (headerSize >= kV3MasksHeaderSize && h.biCompression == BI_BITFIELDS) {
            // Parts of a braced list are evaluated left to right, so the reads are sure to come in
            // file order: red, green, blue. Of a 124-byte header, 72 bytes then remain to be
            // stepped over.
            image.Masks = {reader.ReadU32LE(), reader.ReadU32LE(), reader.ReadU32LE()};
            reader.Skip(headerSize - kV3MasksHeaderSize);
        } else {
            reader.Skip(headerSize - kBitmapInfoHeaderSize);
        }
    }
    // Masks and colours are kept outside the header, so it is recorded as the 40-byte kind
    // whatever was read.
    h.biSize = kBitmapInfoHeaderSize;

    // Icon images store the colour rows and the mask rows under one height.
    if (isIconImage) {
        // An icon 32 pixels high says 64 here. An odd or negative value cannot be split into two
        // equal parts.
        Check(h.biHeight > 0 && h.biHeight % 2 == 0);
        h.biHeight /= 2;
    }
    const int bits = h.biBitCount;
    Check(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
    Check(h.biPlanes == 1);
    // Plain rows pass, and masked ones at 16 or 32 bits; run-length compressed rows are refused.
    Check(h.biCompression == BI_RGB || (h.biCompression == BI_BITFIELDS && (bits == 16 || bits == 32)));
    Check(h.biWidth > 0 && h.biWidth <= kMaxDibSide);
    // A negative height means top-down rows and keeps its sign in the header. The lower bound is
    // tested before the sign is turned below, since negating the smallest int would overflow.
    Check(h.biHeight != 0 && h.biHeight >= -kMaxDibSide && h.biHeight <= kMaxDibSide);
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // Dividing avoids a product that could overflow, and height cannot be 0 by now. With MaxPixels
    // at 1000 and a height of 30, widths up to 33 pass.
    Check(std::int64_t(h.biWidth) <= limits.MaxPixels / height);

    // After a 40-byte header the masks follow as separate fields; a header of 52 bytes or more
    // held them inside, and they were read above.
    if (h.biCompression == BI_BITFIELDS && headerSize == kBitmapInfoHeaderSize)
        image.Masks = {reader.ReadU32LE(), reader.ReadU32LE(), reader.ReadU32LE()};

    // The colour table: biClrUsed entries, or all 2^bits of an indexed depth when it says 0. Direct
    // colour files may carry a table for palette devices, which we step over.
    std::size_t colorCount = h.biClrUsed;
    if (bits <= 8) {
        const std::size_t full = std::size_t(1) << bits;
        if (colorCount == 0)
            colorCount = full;
        // More entries than the depth can index are refused: a 4-bit image has at most 16.
        Check(colorCount <= full);
    }
    const std::size_t entrySize = coreHeader ? 3 : 4;
    // The count comes from the data, so it is tested before memory is reserved for it. Dividing
    // the remaining bytes keeps a huge count from overflowing a product.
    Check(colorCount <= reader.Remaining() / entrySize);
    if (bits <= 8) {
        image.Colors.reserve(colorCount);
        for (std::size_t i = 0; i < colorCount; ++i) {
            RGBQUAD q;
            q.rgbBlue = reader.ReadU8();
            q.rgbGreen = reader.ReadU8();
            q.rgbRed = reader.ReadU8();
            if (!coreHeader)
                reader.ReadU8();
            image.Colors.push_back(q);
        }
        // A 0 in the file becomes the real count here, for example 256 at 8 bits.
        h.biClrUsed = static_cast<DWORD>(colorCount);
    } else {
        reader.Skip(colorCount * entrySize);
        h.biClrUsed = 0;
    }
    h.biClrImportant = 0;

    if (bitsOffset) {
        const std::size_t here = reader.Position() - start;
        // An offset inside the headers or the table is refused; it would also wrap the unsigned
        // subtraction below. In a 24-bit file with bfOffBits 54, ReadBmp passes 40 and here is 40,
        // so nothing is skipped. A larger offset leaves a gap to step over.
        Check(*bitsOffset >= here);
        reader.Skip(*bitsOffset - here);
    }
    // Rows are padded to 4 bytes: three pixels of 24 bits fill 9 bytes but take 12.
    const std::size_t rowBytes = static_cast<std::size_t>(DibRowBytes(h.biWidth, bits));
    Check(rowBytes <= reader.Remaining() / height);
    const auto rows = reader.ReadBytes(rowBytes * height);
    image.Bits.assign(rows.begin(), rows.end());
    // The size given in the file is not relied on; the bytes really read replace it.
    h.biSizeImage = static_cast<DWORD>(image.Bits.size());

    if (isIconImage) {
        // The mask has one bit per pixel and padding of its own: 16 pixels fill 2 bytes, but the
        // row takes 4.
        const std::size_t maskRowBytes = static_cast<std::size_t>(DibRowBytes(h.biWidth, 1));
        Check(maskRowBytes <= reader.Remaining() / height);
        const auto maskRows = reader.ReadBytes(maskRowBytes * height);
        image.MaskBits.assign(maskRows.begin(), maskRows.end());
    }

    // A layout the drawing layer refuses (a broken channel mask) is refused here, not later.
    std::vector<DWORD> masks(image.Masks.begin(), image.Masks.end());
    Check(DescribeDib(h, image.Colors, masks).has_value());
    // Counts from the info header to the last row read, including a skipped gap, so a caller can
    // find what follows the picture.
    image.BytesRead = reader.Position() - start;
    return image;
}

// Writes the low byte first whatever the host's byte order. Through PutU32 the mask 0x0000F800
// goes out as 00 F8 00 00.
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

// The header, then the colour table or the masks.
void PutInfo(std::vector<std::uint8_t>& out, const BmpImage& image)
{
    BITMAPINFOHEADER h = image.Header;
    h.biSize = kBitmapInfoHeaderSize;
    h.biClrUsed = image.Header.biBitCount <= 8 ? static_cast<DWORD>(image.Colors.size()) : 0;
    h.biSizeImage = static_cast<DWORD>(image.Bits.size());
    WriteBitmapInfoHeader(out, h);
    // The masks go right behind the 40-byte header, where ReadInfoAndRows looks for them.
    if (h.biCompression == BI_BITFIELDS) {
        for (DWORD mask : image.Masks)
            PutU32(out, mask);
    } else {
        // Entries go out 4 bytes wide, even for a picture that was read with a core header and
        // 3-byte entries.
        for (const RGBQUAD& q : image.Colors) {
            out.push_back(q.rgbBlue);
            out.push_back(q.rgbGreen);
            out.push_back(q.rgbRed);
            out.push_back(0);
        }
    }
}
} // namespace

BmpImage ReadBmp(std::span<const std::uint8_t> bytes, const BmpLimits& limits)
{
    ByteReader reader(bytes);
    try {
        Check(reader.ReadU16LE() == kBitmapFileType);
        reader.ReadU32LE(); // file size: writers disagree about it, and the headers say enough
        reader.ReadU32LE(); // reserved
        const DWORD offBits = reader.ReadU32LE();
        // Keeps the unsigned subtraction in the call below from wrapping.
        Check(offBits >= kBitmapFileHeaderSize);
        // The four reads above took 14 bytes, so the data is long enough for this subspan; shorter
        // data has already thrown.
        ByteReader rest(bytes.subspan(kBitmapFileHeaderSize));
        BmpImage image = ReadInfoAndRows(rest, limits, std::size_t(offBits - kBitmapFileHeaderSize), false);
        image.BytesRead += kBitmapFileHeaderSize;
        return image;
    } catch (const EReadError&) {
        // Running out of bytes is reported the same way as a bad field.
        Invalid();
    }
}

BmpImage ReadDib(std::span<const std::uint8_t> bytes, const BmpLimits& limits, bool isIconImage)
{
    ByteReader reader(bytes);
    try {
        // Without an offset the rows are taken to start right behind the masks or the colour
        // table.
        return ReadInfoAndRows(reader, limits, std::nullopt, isIconImage);
    } catch (const EReadError&) {
        Invalid();
    }
}

BitmapInfoBuffer MakeBitmapInfo(const BmpImage& image)
{
    BitmapInfoBuffer buffer{};
    buffer.Header = image.Header;
    buffer.Header.biSize = kBitmapInfoHeaderSize;
    if (image.Header.biCompression == BI_BITFIELDS) {
        // The masks take the room of the first three colour entries, little-endian.
        for (int i = 0; i < 3; ++i) {
            const DWORD mask = image.Masks[i];
            buffer.Colors[i] = RGBQUAD{BYTE(mask), BYTE(mask >> 8), BYTE(mask >> 16), BYTE(mask >> 24)};
        }
    } else {
        // At most 256 entries are copied, and biClrUsed is set to the number copied, so header and
        // table agree.
        const std::size_t count = std::min<std::size_t>(image.Colors.size(), 256);
        std::copy_n(image.Colors.begin(), count, buffer.Colors);
        buffer.Header.biClrUsed = static_cast<DWORD>(count);
    }
    return buffer;
}

// This form has no file header; ReadDib reads it back.
std::vector<std::uint8_t> WriteDib(const BmpImage& image)
{
    std::vector<std::uint8_t> out;
    PutInfo(out, image);
    out.insert(out.end(), image.Bits.begin(), image.Bits.end());
    return out;
}

std::vector<std::uint8_t> WriteBmp(const BmpImage& image)
{
    // Built first because bfOffBits depends on its length: 14 + 40 = 54 for a 24-bit picture, 14 +
    // 40 + 1024 = 1078 for an 8-bit one with 256 colours.
    std::vector<std::uint8_t> info;
    PutInfo(info, image);
    BITMAPFILEHEADER file;
    file.bfType = kBitmapFileType;
    file.bfOffBits = static_cast<DWORD>(kBitmapFileHeaderSize + info.size());
    file.bfSize = static_cast<DWORD>(file.bfOffBits + image.Bits.size());
    std::vector<std::uint8_t> out;
    out.reserve(file.bfSize);
    WriteBitmapFileHeader(out, file);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), image.Bits.begin(), image.Bits.end());
    return out;
}
