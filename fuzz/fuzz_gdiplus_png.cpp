// Loads bytes as the GDI+ PNG picture (a BMP file through the platform bitmap, anything else
// through GDI+'s decoders), then draws it stretched and 1:1, turns it into a bitmap and saves it
// as PNG again, so a decoded size that lies reaches every user of the image.
#include "controls/foundation/gdiplus_png_picture.h"
#include "imaging/imaging_startup.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/forms_graphics_startup.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/user/display_backend.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized = (InitializeGdi(), InitializeWindowSystem(CreateHeadlessBackend()),
                                     InitializeGraphics(), InitializeImaging(), true);
    (void)initialized;
    try {
        TMemoryStream stream;
        stream.WriteBuffer(data, Longint(size));
        stream.SetPosition(0);
        TdxPNGImage png;
        png.LoadFromStream(&stream);
        if (png.GetEmpty())
            return 0;
        TBitmap target;
        target.SetPixelFormat(pf32bit);
        target.SetSize(7, 5);
        png.DrawTo(target.GetCanvas()->GetHandle(), {-1, -1, 8, 6});
        png.DrawToDC(target.GetCanvas()->GetHandle(), {0, 0, 7, 5}, {0, 0, 7, 5});
        png.GetAsBitmap();
        TMemoryStream saved;
        png.SaveToStream(&saved);
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
