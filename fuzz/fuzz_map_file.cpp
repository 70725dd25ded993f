// Reads a map file, draws it on a small view, picks at its centre, and checks that what it writes
// reads back to the same bytes.
#include "map/map.h"
#include "map/map_surface.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/verify.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Larger inputs add nothing the fuzzer cannot reach with smaller ones.
constexpr std::size_t kMaxInputBytes = 1 << 20;

std::string Saved(ThsMap& map)
{
    TMemoryStream out;
    map.SaveToStream(&out);
    return std::string(static_cast<const char*>(out.Memory()), std::size_t(out.Size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kMaxInputBytes)
        return 0;
    InitializeGdi();
    try {
        TMemoryStream in;
        in.WriteBuffer(data, Longint(size));
        in.SetPosition(0);
        ThsMap map;
        map.LoadFromStream(&in);
        {
            ThsMapSurface surface(nullptr, 64, 48);
            surface.SetMap(&map);
            surface.ShowAllMap();
            ThsMapObjectList found(false);
            map.FindObjectsAt(&surface, surface.GetCenter(), &found);
            found.Clear(false);
            surface.SetMap(nullptr);
        }
        const std::string first = Saved(map);
        TMemoryStream again;
        again.WriteBuffer(first.data(), Longint(first.size()));
        again.SetPosition(0);
        ThsMap copy;
        copy.LoadFromStream(&again);
        Verify(Saved(copy) == first);
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
