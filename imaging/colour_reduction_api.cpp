/*
 * Brings a TBitmap to 1, 4, 8 or 24 bits per pixel by way of a DIB and a bitmap file in memory.
 * ReduceBitmapToStream does the work for the other two entry points. One of them picks the format
 * from a colour count, the other loads the finished stream back into its bitmap.
 */
#include "imaging/colour_reduction_api.h"

#include "imaging/bitmap_dib.h"
#include "imaging/dib_handles.h"
#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"
#include "imaging/not_implemented.h"

#include <vector>

namespace {
std::unique_ptr<TMemoryStream> StreamOf(const std::vector<std::uint8_t>& bytes)
{
    auto stream = std::make_unique<TMemoryStream>();
    stream->WriteBuffer(bytes.data(), Longint(bytes.size()));
    // Writing leaves the position at the end, while a reader such as LoadFromStream starts at the
    // current position.
    stream->SetPosition(0);
    return stream;
}
} // namespace

std::unique_ptr<TMemoryStream> ReduceBitmapToStream(TBitmap& bitmap, TPixelFormat pixelFormat,
                                                    ReductionMethod method)
{
    if (bitmap.GetHandle() == nullptr)
        throw EInvalidGraphic(SInvalidBitmap);
    if (bitmap.GetPixelFormat() == pixelFormat && method != ReductionMethod::GreyScale) {
        auto stream = std::make_unique<TMemoryStream>();
        bitmap.SaveToStream(stream.get());
        stream->SetPosition(0);
        return stream;
    }
    const int bits = BitsOfReducibleFormat(pixelFormat);
    if (bits == 0)
        ReportNotImplemented();
    DibImage source = DibOfBitmap(bitmap);
    // An 8-bit bitmap wanted in 8-bit grey scale gets past the early return above and is widened
    // here too.
    if (bits == 8 && source.BitsPerPixel != 24) {
        // The methods work on true colour; lower depths are widened first.
        TBitmap wide;
        wide.Assign(&bitmap);
        wide.SetPixelFormat(pf24bit);
        source = DibOfBitmap(wide);
    }
    return StreamOf(DibToFile(ReduceDib(source, bits, method)));
}

std::unique_ptr<TMemoryStream> ReduceBitmapByColors(TBitmap& bitmap, int colours)
{
    // 17 colours give pf8bit and 257 leave pf24bit; zero and negative counts end up at pf1bit.
    TPixelFormat format = pf24bit;
    if (colours <= 2)
        format = pf1bit;
    else if (colours <= 16)
        format = pf4bit;
    else if (colours <= 256)
        format = pf8bit;
    return ReduceBitmapToStream(bitmap, format, ReductionMethod::Popularity);
}

void ReduceBitmap(TBitmap& bitmap, TPixelFormat pixelFormat, ReductionMethod method)
{
    std::unique_ptr<TMemoryStream> stream = ReduceBitmapToStream(bitmap, pixelFormat, method);
    bitmap.LoadFromStream(stream.get());
}
