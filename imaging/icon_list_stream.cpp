/*
 * Converts between the icon list stream and a vector of icon files, one element per entry. Empty
 * entries are kept in both directions, so positions survive a round trip.
 */
#include "imaging/icon_list_stream.h"

#include "imaging/icon_file.h"
#include "platform/rtl/byte_reader.h"

IconListEntries ReadIconListStream(std::span<const std::uint8_t> bytes)
{
    ByteReader reader(bytes);
    const std::int32_t count = reader.ReadI32LE();
    IconListEntries entries;
    if (count <= 0)
        return entries;
    // Every entry takes at least its 4-byte count: a larger count cannot be genuine.
    if (std::uint32_t(count) > reader.Remaining() / 4)
        throw EReadError(SReadError);
    entries.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t size = reader.ReadI32LE();
        // The empty element holds the place, so later icons keep their index.
        if (size <= 0) {
            entries.emplace_back();
            continue;
        }
        auto icon = reader.ReadBytes(std::size_t(size));
        // Called for its checks: the result is dropped, and a bad directory raises before the
        // entry is stored.
        ParseIconDirectory(icon);
        entries.emplace_back(icon.begin(), icon.end());
    }
    return entries;
}

std::vector<std::uint8_t> WriteIconListStream(const IconListEntries& entries)
{
    std::vector<std::uint8_t> out;
    // Low byte first, matching ReadI32LE.
    auto putU32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(v >> (8 * i)));
    };
    putU32(std::uint32_t(entries.size()));
    for (const auto& entry : entries) {
        // An empty entry becomes a bare count of 0, which the reader turns back into an empty one.
        putU32(std::uint32_t(entry.size()));
        out.insert(out.end(), entry.begin(), entry.end());
    }
    return out;
}
