#pragma once

#include "platform/gdi/dib_format.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The BMP file form: a 14-byte file header, an info header (the 12-byte core header, or 40 bytes
// and its longer successors), the colour table or the three channel masks, and the rows, padded
// to 4 bytes, bottom-up unless the height is negative.
//
// Reading keeps the rows exactly as stored, so a DIB section made from them shows the file's own
// bits at its own depth, and saving gives the same bytes back.

struct BmpLimits
{
    // A 1-bit picture of this many pixels costs four bytes a pixel once drawn on; beyond it the
    // size comes from a damaged header, not a picture the system shows.
    std::int64_t MaxPixels = std::int64_t(64) << 20;
};

struct BmpImage
{
    // Normalised to the 40-byte form: biSize 40, the height negative for top-down rows,
    // biClrUsed the number of colours in Colors, biSizeImage the bytes of Bits.
    BITMAPINFOHEADER Header;
    std::vector<RGBQUAD> Colors;    // 1, 4 and 8 bits
    std::array<DWORD, 3> Masks{};   // red, green, blue for BI_BITFIELDS
    std::vector<std::uint8_t> Bits; // the rows in stored order, RowBytes each
    std::size_t BytesRead = 0;      // how much of the input the picture took
    // Icon images only: the 1-bit AND mask rows that follow the colour rows, bottom-up.
    std::vector<std::uint8_t> MaskBits;

    int Width() const { return Header.biWidth; }
    int Height() const { return Header.biHeight < 0 ? -Header.biHeight : Header.biHeight; }
};

// A BITMAPINFO with room for a full colour table (or the three masks), as the Windows-shaped
// calls take it.
struct BitmapInfoBuffer
{
    BITMAPINFOHEADER Header;
    RGBQUAD Colors[256];

    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(this); }
};
BitmapInfoBuffer MakeBitmapInfo(const BmpImage& image);

// Decodes a BMP file starting at bytes[0]. Raises EInvalidGraphic "Bitmap image is not valid" for
// anything it cannot take: a wrong signature, an unknown header, depth or compression, sizes over
// the limits, a colour table or rows past the end of the bytes. Nothing is allocated before the
// sizes are checked against the bytes that are there.
BmpImage ReadBmp(std::span<const std::uint8_t> bytes, const BmpLimits& limits = {});

// Reads only the info header, colour table and rows (no file header), as the clipboard's CF_DIB
// stores them. With isIconImage the header's height counts the colour rows and the AND mask rows
// that follow them, as icon files store an image; the mask goes to MaskBits.
BmpImage ReadDib(std::span<const std::uint8_t> bytes, const BmpLimits& limits = {}, bool isIconImage = false);

// Encodes the file form of an image: file header, 40-byte info header, colours or masks, rows.
std::vector<std::uint8_t> WriteBmp(const BmpImage& image);
// The same without the file header.
std::vector<std::uint8_t> WriteDib(const BmpImage& image);
