/*
 * Moves whole byte blocks between runtime streams and vectors, refusing bad lengths before
 * allocating.
 */
#include "imaging/stream_bytes.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_strings.h"
#include "platform/rtl/streams.h"

#include <algorithm>

std::vector<std::uint8_t> ReadStreamBytes(TStream& stream, std::int64_t count)
{
    // The cap of 268435456 bytes also keeps the Longint cast below from overflowing.
    if (count < 0 || count > kMaxPictureStreamBytes)
        throw EReadError(SReadError);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    if (count > 0)
        stream.ReadBuffer(bytes.data(), Longint(count));
    return bytes;
}

std::vector<std::uint8_t> ReadRestOfStream(TStream& stream)
{
    // A position past the end counts as nothing left: size 100 at position 120 gives 0.
    const Int64 rest = std::max<Int64>(0, stream.Size() - stream.Position());
    return ReadStreamBytes(stream, rest);
}

void WriteStreamBytes(TStream& stream, const std::vector<std::uint8_t>& bytes)
{
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), Longint(bytes.size()));
}
