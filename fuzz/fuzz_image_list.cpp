// Reads an image list's stream form (as form descriptions keep it) and draws every image in it.
#include "platform/forms/image_list.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized = (InitializeGdi(), true);
    (void)initialized;
    try {
        HIMAGELIST list = ImageList_Read({data, size});
        if (list == nullptr)
            return 0;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP target = CreateCompatibleBitmap(nullptr, 8, 8);
        HGDIOBJ old = SelectObject(dc, target);
        const int count = ImageList_GetImageCount(list);
        for (int i = 0; i < count; ++i) {
            ImageList_Draw(list, i, dc, 0, 0, ILD_NORMAL);
            ImageList_Draw(list, i, dc, 1, 1, ILD_SELECTED);
        }
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(target);
        ImageList_Destroy(list);
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
