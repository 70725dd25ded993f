#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The directory of an icon or cursor file: the type at offset 2 (1 icon, 2 cursor), the count at
// offset 4 and 16-byte entries from offset 6, each with its hot spot (cursors) at +4/+6, the size of
// its image at +8 and the image's offset at +12. The image's bit count is at offset 14 of its
// information header.
struct IconEntry
{
    std::uint32_t Width = 0;   // 0 in the file means 256
    std::uint32_t Height = 0;
    std::uint16_t HotSpotX = 0;
    std::uint16_t HotSpotY = 0;
    std::uint32_t Size = 0;
    std::uint32_t Offset = 0;
    std::uint16_t BitCount = 0;  // from the image's information header, 0 when it has none
};

struct IconDirectory
{
    std::uint16_t Type = 0;
    std::vector<IconEntry> Entries;
};

// Reads and checks the directory: type 1 or 2, at least one entry, every image inside the bytes.
// Raises EReadError "Stream read error" otherwise.
IconDirectory ParseIconDirectory(std::span<const std::uint8_t> bytes);
