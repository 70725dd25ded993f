#include "imaging/bitmap_dib.h"

#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"
#include "platform/forms/bitmap.h"
#include "platform/rtl/streams.h"

#include <vector>

DibImage DibOfBitmap(TBitmap& bitmap)
{
    if (bitmap.Empty())
        throw EInvalidGraphic(SInvalidBitmap);
    TBitmap copy;
    copy.Assign(&bitmap);
    const TPixelFormat format = copy.GetPixelFormat();
    if (format != pf1bit && format != pf4bit && format != pf8bit && format != pf24bit)
        copy.SetPixelFormat(pf24bit);
    TMemoryStream stream;
    copy.SaveToStream(&stream);
    const auto* bytes = static_cast<const std::uint8_t*>(stream.Memory());
    return DibFromFile({bytes, std::size_t(stream.Size())});
}

void LoadDibIntoBitmap(TBitmap& bitmap, const DibImage& dib)
{
    const std::vector<std::uint8_t> file = DibToFile(dib);
    TMemoryStream stream;
    stream.WriteBuffer(file.data(), Longint(file.size()));
    stream.SetPosition(0);
    bitmap.LoadFromStream(&stream);
}
