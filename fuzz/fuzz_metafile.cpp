// Loads any bytes as a metafile picture, as a picture file or a pasted picture would arrive, and
// plays it onto a canvas at its own size and stretched: outside bytes give an empty picture or
// the graphic's own refusal, never a crash.
#include "stored_input.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/metafile.h"
#include "platform/rtl/streams.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitializeHeadlessForms();
    if (size > 256 * 1024)
        return 0;
    TMetafile picture;
    try {
        TMemoryStream stream;
        stream.WriteBuffer(data, Longint(size));
        stream.SetPosition(0);
        picture.LoadFromStream(&stream);
    } catch (const Exception&) {
        return 0;
    }
    TBitmap bitmap;
    bitmap.SetSize(64, 48);
    picture.Draw(bitmap.GetCanvas(), TRect{0, 0, 64, 48});
    picture.Draw(bitmap.GetCanvas(), TRect{4, 4, 20, 60});
    return 0;
}
