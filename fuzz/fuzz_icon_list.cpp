// Reads an icon list stream and writes it back.
#include "imaging/icon_list_stream.h"
#include "platform/rtl/exceptions.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const IconListEntries entries = ReadIconListStream({data, size});
        WriteIconListStream(entries);
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
