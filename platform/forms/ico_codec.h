#pragma once

#include "platform/forms/bmp_codec.h"

#include <cstdint>
#include <span>
#include <vector>

// The icon and cursor file form: a 6-byte directory header (reserved 0, the type at offset 2 -
// 1 icon, 2 cursor - and the count at offset 4), 16-byte entries from offset 6, then the images.
// Each image is a DIB whose header height counts its colour rows and its AND mask rows.

inline constexpr int kIcoTypeIcon = 1;
inline constexpr int kIcoTypeCursor = 2;

struct IcoLimits
{
    // Files carry a handful of sizes; hundreds of entries come from damaged bytes.
    int MaxEntries = 64;
    BmpLimits Image{.MaxPixels = 1024 * 1024};
};

struct IcoEntry
{
    int Width = 0; // 0 in the file stands for 256
    int Height = 0;
    int ColorCount = 0;
    int Planes = 0;   // cursors: the hot spot's x
    int BitCount = 0; // cursors: the hot spot's y
    std::uint32_t Bytes = 0;
    std::uint32_t Offset = 0;
};

struct IcoDirectory
{
    int Type = kIcoTypeIcon;
    std::vector<IcoEntry> Entries;
};

struct IcoImage
{
    int HotX = 0; // cursors only
    int HotY = 0;
    BmpImage Dib; // colour rows and MaskBits, both bottom-up
};

// The directory, checked: the type, the count against the bytes and the limit, and every entry's
// bytes inside the file. Raises EInvalidGraphic "Icon image is not valid".
IcoDirectory ReadIcoDirectory(std::span<const std::uint8_t> bytes, const IcoLimits& limits = {});
// One image of the file. Images stored as PNG are refused with the same error: nothing beneath the
// imaging library decodes PNG.
IcoImage ReadIcoImage(std::span<const std::uint8_t> bytes, const IcoEntry& entry,
                      const IcoLimits& limits = {});
// The entry a single-image icon shows: the one nearest to 32 x 32 that is not PNG, deepest first.
// -1 when there is none.
int PickIcoEntry(std::span<const std::uint8_t> bytes, const IcoDirectory& directory);

std::vector<std::uint8_t> WriteIco(const std::vector<IcoImage>& images, int type = kIcoTypeIcon);
