#pragma once

#include "platform/rtl/byte_reader.h"
#include "platform/rtl/windows_types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Device-independent bitmap layouts: the headers callers fill in, the colour tables, and the
// packing of DIB rows to and from the 32-bit pixels every drawing call works on.

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr DWORD BI_BITFIELDS = 3;

inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;

inline constexpr DWORD CBM_INIT = 4;

// The in-memory records of the Windows-shaped API. Callers fill them and pass pointers; files are
// never read by casting bytes onto them (see ReadBitmapInfoHeader and friends below).
struct RGBQUAD
{
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
    friend constexpr bool operator==(const RGBQUAD&, const RGBQUAD&) = default;
};

struct BITMAPINFOHEADER
{
    DWORD biSize = 0;
    LONG biWidth = 0;
    LONG biHeight = 0; // negative: rows run top-down
    WORD biPlanes = 0;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// The colour table (or the three BI_BITFIELDS masks) follows the header in the caller's memory;
// bmiColors has room for one entry only, as callers size the buffer themselves. Reach entries
// through DibColorTable(), never by indexing bmiColors past 0.
struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct BITMAPFILEHEADER
{
    WORD bfType = 0; // "BM"
    DWORD bfSize = 0;
    WORD bfReserved1 = 0;
    WORD bfReserved2 = 0;
    DWORD bfOffBits = 0;
};

struct BITMAP
{
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 0;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

struct DIBSECTION
{
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3] = {};
    HANDLE dshSection = nullptr;
    DWORD dsOffset = 0;
};

// Sizes of the records as stored in files.
inline constexpr std::size_t kBitmapFileHeaderSize = 14;
inline constexpr std::size_t kBitmapInfoHeaderSize = 40;
inline constexpr WORD kBitmapFileType = 0x4D42; // "BM"

// The largest DIB or bitmap we make: no side over 16384 pixels (row sizes stay well inside 32
// bits at any depth) and no more than 64 million pixels in all (256 MB at 32 bits), so a bad
// header cannot ask for unbounded memory.
inline constexpr int kMaxDibSide = 16384;
inline constexpr std::int64_t kMaxDibPixels = std::int64_t(1) << 26;

// Bytes in one row of a DIB: rows are padded to 4 bytes.
constexpr int DibRowBytes(int width, int bitsPerPixel)
{
    return static_cast<int>(((std::int64_t(width) * bitsPerPixel + 31) / 32) * 4);
}

// File records, little-endian, field by field.
BITMAPFILEHEADER ReadBitmapFileHeader(ByteReader& reader);
BITMAPINFOHEADER ReadBitmapInfoHeader(ByteReader& reader); // reads biSize bytes, at least 40
void WriteBitmapFileHeader(std::vector<std::uint8_t>& out, const BITMAPFILEHEADER& header);
void WriteBitmapInfoHeader(std::vector<std::uint8_t>& out, const BITMAPINFOHEADER& header);

// Everything needed to read or write the rows of one DIB, checked once. A layout is only ever
// built by DescribeDib, so code that holds one may trust it.
struct DibLayout
{
    int Width = 0;
    int Height = 0; // always positive; TopDown says which way rows run
    bool TopDown = false;
    int BitsPerPixel = 0;
    int RowBytes = 0;
    DWORD Compression = BI_RGB;
    // Channel masks for 16 and 32 bits (the defaults for BI_RGB).
    std::uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;
    // Colour table as opaque pixels, for 1, 4 and 8 bits.
    std::vector<std::uint32_t> Palette;

    std::size_t ImageBytes() const { return std::size_t(RowBytes) * Height; }
    // Memory row of image row y (0 = top).
    int MemoryRow(int y) const { return TopDown ? y : Height - 1 - y; }
    // 32-bit BI_RGB rows are the drawing pixels themselves.
    bool IsPlain32() const
    {
        return BitsPerPixel == 32 && RedMask == 0xFF0000 && GreenMask == 0xFF00 && BlueMask == 0xFF;
    }
};

// Validates a caller's header (and colour table for DIB_RGB_COLORS) and answers its layout, or
// nothing for a malformed one: unknown depth, compressed rows, zero or oversized extents, a mask
// set for a depth that has none, DIB_PAL_COLORS (we have no device palette to index).
std::optional<DibLayout> DescribeDib(const BITMAPINFO* info, UINT usage);
// The same for a header followed by colourCount table entries in colors (files and tests).
std::optional<DibLayout> DescribeDib(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colors,
                                     std::span<const DWORD> masks);

// The colour table (or masks) that follows a caller's header in memory.
const RGBQUAD* DibColorTable(const BITMAPINFO* info);
RGBQUAD* DibColorTable(BITMAPINFO* info);
// Entries of the colour table a header declares: biClrUsed, or 2^bits up to 8 bits.
int DibColorCount(const BITMAPINFOHEADER& header);

// Row conversion. Indexed and 16/24-bit rows give opaque pixels; 32-bit BI_RGB rows are taken as
// they stand, alpha byte included, since callers keep premultiplied alpha in them.
void UnpackDibRow(const DibLayout& layout, const std::uint8_t* row, std::uint32_t* pixels);
// Packing to an indexed row picks the nearest table colour; to 16/24 bits drops alpha; to
// 32-bit BI_RGB copies the pixel as it is.
void PackDibRow(const DibLayout& layout, const std::uint32_t* pixels, std::uint8_t* row);

// Index of the palette colour nearest to pixel (squared RGB distance, first wins a tie).
int NearestPaletteIndex(std::span<const std::uint32_t> palette, std::uint32_t pixel);

// The palettes GetDIBits fills in for indexed depths: black and white for 1 bit, the sixteen VGA
// colours for 4 bits, and for 8 bits those sixteen followed by a 6x6x6 colour cube and 24 greys.
std::span<const std::uint32_t> DefaultPalette(int bitsPerPixel);

inline constexpr RGBQUAD RgbQuadFromPixel(std::uint32_t pixel)
{
    return {BYTE(pixel), BYTE(pixel >> 8), BYTE(pixel >> 16), 0};
}
inline constexpr std::uint32_t PixelFromRgbQuad(const RGBQUAD& q)
{
    return 0xFF000000u | std::uint32_t(q.rgbRed) << 16 | std::uint32_t(q.rgbGreen) << 8 | q.rgbBlue;
}
