#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The icon list stream (also the "Icons" property of form descriptions): a 32-bit entry count, then
// per entry a 32-bit byte count and that many bytes of an icon file; a count of 0 or less is an
// empty entry. An entry here is the icon file's bytes, empty for an empty entry.
using IconListEntries = std::vector<std::vector<std::uint8_t>>;

// Reads the stream; every non-empty entry must be an icon or cursor file (its directory is checked).
// Truncated or hostile data raises EReadError "Stream read error" and never reads past the bytes.
IconListEntries ReadIconListStream(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> WriteIconListStream(const IconListEntries& entries);

// The clipboard format under which icons travel between programs; its data is an icon file.
inline constexpr const char* kIconClipboardFormatName = "Morvex Icon";
