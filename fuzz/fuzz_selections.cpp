// Favourites files: entries, stream strings and record indexes checked against a record count
// taken from the input's last byte.
#include "directory/directory_messages.h"
#include "directory/org_history.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <cstddef>
#include <cstdint>

namespace
{
void Quiet(void*, const AnsiString&, const AnsiString&) {}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetDirectoryErrorSink(&Quiet, nullptr);
    if (size == 0)
        return 0;
    const Integer recordCount = Integer(data[size - 1]) * 16 - 1;
    try {
        TMemoryStream stream;
        stream.WriteBuffer(data, Longint(size - 1));
        stream.SetPosition(0);
        TOrgSelections favourites;
        favourites.LoadFromStream(&stream, recordCount);
        for (Integer i = 0; i < favourites.GetCount(); ++i)
            for (Integer org : favourites.Item(i).Orgs)
                if (recordCount >= 0 && (org < 0 || org >= recordCount))
                    __builtin_trap();
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
