// Reads an animated cursor file.
#include "imaging/animated_cursor.h"
#include "platform/rtl/exceptions.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        ParseAnimatedCursor({data, size});
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
