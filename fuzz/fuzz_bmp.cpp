// Reads a BMP file, loads it into a bitmap, draws it scaled, saves it and checks that the saved
// file loads back to the same bytes.
#include "platform/forms/bitmap.h"
#include "platform/forms/bmp_codec.h"
#include "platform/gdi/gdi_startup.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/verify.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
std::vector<std::uint8_t> Saved(TBitmap& bitmap)
{
    TMemoryStream stream;
    bitmap.SaveToStream(&stream);
    const auto* bytes = static_cast<const std::uint8_t*>(stream.Memory());
    return {bytes, bytes + stream.Size()};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialized = (InitializeGdi(), true);
    (void)initialized;
    try {
        const BmpImage image = ReadBmp({data, size}, BmpLimits{.MaxPixels = 1 << 20});
        TBitmap bitmap;
        TMemoryStream stream;
        stream.WriteBuffer(data, Longint(size));
        stream.SetPosition(0);
        bitmap.LoadFromStream(&stream);
        Verify(bitmap.GetWidth() == image.Width() && bitmap.GetHeight() == image.Height());
        TBitmap target;
        target.SetSize(7, 5);
        target.GetCanvas()->StretchDraw(Rect(0, 0, 7, 5), &bitmap);
        const std::vector<std::uint8_t> first = Saved(bitmap);
        TBitmap again;
        TMemoryStream copy;
        copy.WriteBuffer(first.data(), Longint(first.size()));
        copy.SetPosition(0);
        again.LoadFromStream(&copy);
        Verify(Saved(again) == first);
    } catch (const Exception&) {
        // Rejecting bad bytes with our own exception is the expected outcome.
    }
    return 0;
}
