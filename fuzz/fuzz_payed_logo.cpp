// The picture index with the picture file: the input is an int32 length, that many bytes of
// "payed.dat", and the rest as "logo.dat". Every index entry's picture is read and decoded.
#include "directory/directory_messages.h"
#include "directory/img_cache.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const std::uint32_t indexBytes = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 |
                                     std::uint32_t(data[2]) << 16 | std::uint32_t(data[3]) << 24;
    if (indexBytes > size - 4)
        return 0;
    try {
        TMemoryStream index;
        index.WriteBuffer(data + 4, Longint(indexBytes));
        index.SetPosition(0);
        TImgCache cache;
        cache.LoadIndex(&index);
        TMemoryStream logo;
        logo.WriteBuffer(data + 4 + indexBytes, Longint(size - 4 - indexBytes));
        for (Cardinal i = 0; i < cache.Index().GetCount(); ++i) {
            TPayedRecord record;
            std::memcpy(record.Bytes.data(), cache.Index().GetItemPtr(i), TPayedRecord::kSize);
            if (record.Offset() <= 0)
                continue;
            try {
                CachedPicture entry;
                ReadStoredPicture(&logo, record.Offset(), entry);
            } catch (const Exception&) {
                // One broken picture does not stop the others.
            }
        }
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
