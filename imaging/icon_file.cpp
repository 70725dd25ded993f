/*
 * Reads the directory at the front of an icon or cursor file and checks that each image it names
 * lies inside the data, so callers can slice the bytes by Offset and Size.
 */
#include "imaging/icon_file.h"

#include "platform/rtl/byte_reader.h"

IconDirectory ParseIconDirectory(std::span<const std::uint8_t> bytes)
{
    ByteReader reader(bytes);
    IconDirectory directory;
    if (reader.ReadU16LE() != 0)
        throw EReadError(SReadError);
    directory.Type = reader.ReadU16LE();
    const std::uint16_t count = reader.ReadU16LE();
    if ((directory.Type != 1 && directory.Type != 2) || count == 0)
        throw EReadError(SReadError);
    directory.Entries.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        // A reader of its own per entry keeps the main reader in step at 16 bytes an entry,
        // however many fields are read.
        ByteReader entryReader = reader.Sub(16);
        IconEntry entry;
        const std::uint8_t width = entryReader.ReadU8();
        const std::uint8_t height = entryReader.ReadU8();
        entry.Width = width == 0 ? 256 : width;
        entry.Height = height == 0 ? 256 : height;
        entryReader.Skip(2);
        // In icon files these two fields hold colour planes and bit count, so they are hot spots
        // for type 2 alone.
        entry.HotSpotX = entryReader.ReadU16LE();
        entry.HotSpotY = entryReader.ReadU16LE();
        entry.Size = entryReader.ReadU32LE();
        entry.Offset = entryReader.ReadU32LE();
        // Subtracting avoids a 32-bit sum that could wrap: offset 0xFFFFFFF0 plus size 0x20 would
        // come out as 0x10.
        if (entry.Offset > bytes.size() || entry.Size > bytes.size() - entry.Offset)
            throw EReadError(SReadError);
        // Only an information header carries a bit count; an embedded PNG image has none.
        if (entry.Size >= 16) {
            ByteReader image(bytes.subspan(entry.Offset, entry.Size));
            if (image.ReadU32LE() >= 16) {
                image.Skip(10);
                entry.BitCount = image.ReadU16LE();
            }
        }
        directory.Entries.push_back(entry);
    }
    return directory;
}
