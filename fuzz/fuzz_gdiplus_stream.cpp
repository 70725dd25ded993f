// Feeds bytes to GDI+ as a picture stream (BMP is read by the drawing layer itself), then draws the
// picture stretched and saves it again, so a decoded size that lies reaches the drawing code too.
#include "platform/gdi/gdiplus.h"
#include "platform/gdi/gdiplus_bmp.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/global_memory.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        ReadBmpPixels({data, size});
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }

    // The flat functions answer statuses and never throw.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!memory)
        return 0;
    if (size) {
        std::memcpy(GlobalLock(memory), data, size);
        GlobalUnlock(memory);
    }
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
        GlobalFree(memory);
        return 0;
    }
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromStream(stream, &bitmap) == Ok) {
        UINT width = 0, height = 0;
        GdipGetImageWidth(bitmap, &width);
        GdipGetImageHeight(bitmap, &height);
        GpBitmap* target = nullptr;
        if (GdipCreateBitmapFromScan0(7, 5, 0, PixelFormat32bppPARGB, nullptr, &target) == Ok) {
            GpGraphics* graphics = nullptr;
            if (GdipGetImageGraphicsContext(target, &graphics) == Ok) {
                GdipSetInterpolationMode(graphics, size % 2 ? InterpolationModeHighQualityBicubic
                                                            : InterpolationModeNearestNeighbor);
                GdipDrawImageRectRectI(graphics, bitmap, -1, -1, 9, 7, 0, 0, int(width), int(height), UnitPixel,
                                       nullptr, nullptr, nullptr);
                GdipDeleteGraphics(graphics);
            }
            GdipDisposeImage(target);
        }
        IStream* out = nullptr;
        if (CreateStreamOnHGlobal(nullptr, TRUE, &out) == S_OK) {
            GdipSaveImageToStream(bitmap, out, &kBmpEncoderClsid, nullptr);
            out->Release();
        }
        GdipDisposeImage(bitmap);
    }
    stream->Release();
    return 0;
}
