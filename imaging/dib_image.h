#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// A device-independent bitmap held in memory as the bitmap file stores it: rows bottom-up, each padded
// to 4 bytes, 1, 4 or 8 bits per pixel through a colour table, or 24 bits as blue, green, red. The GIF
// frames, the colour reduction and the PNG pixels all use this one layout, so the picture classes can
// hand it to a DIB section unchanged.
struct DibImage
{
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    int BitsPerPixel = 0;
    std::array<std::uint32_t, 256> Palette{};  // entries as the file holds them: blue | green << 8 | red << 16
    int PaletteCount = 0;                       // entries written to a file (2^bits for up to 8 bits)
    std::uint32_t ImportantColours = 0;
    std::vector<std::uint8_t> Pixels;

    std::size_t RowBytes() const { return DibRowBytes(Width, BitsPerPixel); }
    // Row y counted from the top of the picture.
    std::uint8_t* TopRow(std::int32_t y) { return Pixels.data() + RowBytes() * std::size_t(Height - 1 - y); }
    const std::uint8_t* TopRow(std::int32_t y) const
    {
        return Pixels.data() + RowBytes() * std::size_t(Height - 1 - y);
    }
    // The value of the pixel at (x, y from the top): an index for up to 8 bits, else 0x00RRGGBB.
    std::uint32_t PixelValue(std::int32_t x, std::int32_t y) const;

    static std::size_t DibRowBytes(std::int64_t width, int bitsPerPixel)
    {
        return std::size_t((width * bitsPerPixel + 31) / 32 * 4);
    }
};

// The largest picture a DIB is made for, as many pixels as 8192 x 8192 (logos and banners are far
// smaller; a photograph loaded as PNG may come near it); checked before any pixel buffer is
// allocated. Each format may keep a lower limit of its own.
inline constexpr std::uint64_t kMaxPicturePixels = 1ull << 26;

// Makes a zeroed DIB of the given size; raises EInvalidGraphicOperation "Bitmap image is not valid"
// for a non-positive size, an unsupported depth or a picture above kMaxPicturePixels.
DibImage MakeDib(std::int32_t width, std::int32_t height, int bitsPerPixel);

// The bitmap file form: 14-byte file header "BM", 40-byte information header, 2^bits palette
// entries for up to 8 bits, then the pixels.
std::vector<std::uint8_t> DibToFile(const DibImage& dib);
// Reads a bitmap file with a 40-byte information header, 1, 4, 8 or 24 bits, no compression, rows
// bottom-up or top-down. Raises EInvalidGraphic "Bitmap image is not valid" for anything else.
DibImage DibFromFile(std::span<const std::uint8_t> bytes);
