// Reads an icon file's directory and every image in it, then loads it as an icon and draws it.
#include "platform/forms/bitmap.h"
#include "platform/forms/ico_codec.h"
#include "platform/forms/icon.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized = (InitializeGdi(), true);
    (void)initialized;
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const IcoDirectory directory = ReadIcoDirectory(bytes);
        for (const IcoEntry& entry : directory.Entries) {
            try {
                ReadIcoImage(bytes, entry);
            } catch (const Exception&) {
                // One broken image does not stop the others being read.
            }
        }
        TIcon icon;
        TMemoryStream stream;
        stream.WriteBuffer(data, Longint(size));
        stream.SetPosition(0);
        icon.LoadFromStream(&stream);
        TBitmap target;
        target.SetSize(9, 9);
        target.GetCanvas()->StretchDraw(Rect(0, 0, 9, 9), &icon);
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
