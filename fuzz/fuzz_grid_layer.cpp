// Reads a grid layer (header, grid body and cells) from the start of a stream, reads every cell
// through the stream the way a map reads its open file, and checks that what it writes reads back
// to the same bytes.
#include "map/grid_layer.h"
#include "map/map_stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/verify.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr std::size_t kMaxInputBytes = 1 << 20;

std::string Saved(TGridLayer& layer)
{
    TMemoryStream out;
    layer.SaveToStream(&out);
    return std::string(static_cast<const char*>(out.Memory()), std::size_t(out.Size()));
}

void Load(TGridLayer& layer, TMemoryStream& stream)
{
    stream.SetPosition(0);
    layer.SetStreamProvider([&stream] { return static_cast<TStream*>(&stream); });
    layer.LoadFromStream(&stream);
    layer.LoadAllObjects();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInputBytes)
        return 0;
    try {
        TMemoryStream in;
        in.WriteBuffer(data, Longint(size));
        TGridLayer layer;
        Load(layer, in);
        layer.GetObjectCount();
        layer.GetAllocSize();
        const std::string first = Saved(layer);
        TMemoryStream again;
        again.WriteBuffer(first.data(), Longint(first.size()));
        TGridLayer copy;
        Load(copy, again);
        Verify(Saved(copy) == first);
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
