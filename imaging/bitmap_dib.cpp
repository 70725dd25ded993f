/*
 * Carries pictures across by copying: one way reads the pixels through the bitmap's handle, the
 * other builds a bitmap file in memory.
 */
#include "imaging/bitmap_dib.h"

#include "imaging/dib_handles.h"
#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"
#include "platform/forms/bitmap.h"
#include "platform/rtl/streams.h"

#include <vector>

DibImage DibOfBitmap(TBitmap& bitmap)
{
    if (bitmap.Empty())
        throw EInvalidGraphic(SInvalidBitmap);
    TPixelFormat format = bitmap.GetPixelFormat();
    if (BitsOfReducibleFormat(format) == 0)
        format = pf24bit;
    return ReadDIBits(bitmap.GetHandle(), bitmap.GetPalette(), format);
}

void LoadDibIntoBitmap(TBitmap& bitmap, const DibImage& dib)
{
    const std::vector<std::uint8_t> file = DibToFile(dib);
    TMemoryStream stream;
    stream.WriteBuffer(file.data(), Longint(file.size()));
    // Writing leaves the position at the end, so it must be rewound before the bitmap reads.
    stream.SetPosition(0);
    bitmap.LoadFromStream(&stream);
}
