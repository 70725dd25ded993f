// Reads a layer file (one object layer, as "notes.lr" holds) and checks that what it writes reads
// back to the same bytes.
#include "map/map_layers.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/verify.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr std::size_t kMaxInputBytes = 1 << 20;

std::string Saved(ThsMapLayer& layer)
{
    TMemoryStream out;
    layer.SaveToStream(&out);
    return std::string(static_cast<const char*>(out.Memory()), std::size_t(out.Size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInputBytes)
        return 0;
    try {
        TMemoryStream in;
        in.WriteBuffer(data, Longint(size));
        in.SetPosition(0);
        ThsMapLayer layer;
        layer.LoadFromStream(&in);
        const std::string first = Saved(layer);
        TMemoryStream again;
        again.WriteBuffer(first.data(), Longint(first.size()));
        again.SetPosition(0);
        ThsMapLayer copy;
        copy.LoadFromStream(&again);
        Verify(Saved(copy) == first);
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
