// Reads tagged variants until the bytes run out, writing each one back and reading it again;
// then reads the same bytes as plain and wide stream strings.
#include "controls/editors/variant_stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/verify.h"

#include <cstdint>

namespace {

void ReadVariants(TStream& input)
{
    while (input.Position() < input.Size()) {
        const Variant value = ReadStreamVariant(&input);
        TMemoryStream copy;
        WriteStreamVariant(&copy, value);
        copy.SetPosition(0);
        ReadStreamVariant(&copy);
        Verify(copy.Position() == copy.Size());
    }
}

void ReadStrings(TStream& input)
{
    while (input.Position() < input.Size()) {
        ReadStreamAnsiString(&input);
        ReadStreamWideString(&input);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TMemoryStream input;
    if (size)
        input.WriteBuffer(data, static_cast<Longint>(size));
    for (void (*read)(TStream&) : {ReadVariants, ReadStrings}) {
        input.SetPosition(0);
        try {
            read(input);
        } catch (const Exception&) {
            // Rejecting bad bytes with our own exception is the expected outcome.
        }
    }
    return 0;
}
