// Reads tagged variants until the bytes run out, then writes each one back and reads it again.
#include "controls/editors/variant_stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/verify.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TMemoryStream input;
    if (size)
        input.WriteBuffer(data, static_cast<Longint>(size));
    input.SetPosition(0);
    try {
        while (input.Position() < input.Size()) {
            const Variant value = ReadStreamVariant(&input);
            TMemoryStream copy;
            WriteStreamVariant(&copy, value);
            copy.SetPosition(0);
            ReadStreamVariant(&copy);
            Verify(copy.Position() == copy.Size());
        }
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
