#pragma once

#include <cstdint>
#include <vector>

class TStream;

// The pictures read all their bytes before parsing; these take them from the runtime's streams.

// The most bytes a picture reads from a stream; a longer rest raises EReadError.
inline constexpr std::int64_t kMaxPictureStreamBytes = std::int64_t(1) << 28;

// Everything from the stream's position to its end.
std::vector<std::uint8_t> ReadRestOfStream(TStream& stream);
// Exactly count bytes; a shorter stream raises EReadError "Stream read error".
std::vector<std::uint8_t> ReadStreamBytes(TStream& stream, std::int64_t count);
void WriteStreamBytes(TStream& stream, const std::vector<std::uint8_t>& bytes);
