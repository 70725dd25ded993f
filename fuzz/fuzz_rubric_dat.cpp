// The rubric list file, read as the region loader reads it.
#include "directory/rubric_list.h"
#include "directory/directory_messages.h"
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
    try {
        TMemoryStream stream;
        stream.WriteBuffer(data, Longint(size));
        stream.SetPosition(0);
        TRubricList list;
        list.LoadFromStream(&stream);
        // Whatever was kept must be readable record by record.
        for (Cardinal i = 0; i < list.TLinearStorage::GetCount(); ++i)
            (void)list.GetItemPtr(i)[list.GetItemSize() - 1];
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
