/*
 * Makes, loads, measures, copies, locks and disposes of pictures behind the flat GDI+ calls.
 * Stream and file loads read the whole encoded picture into memory and share one decoder; other
 * calls wrap caller memory or copy from GDI bitmaps, DIBs and existing pictures. A new picture
 * goes into the Images() table, and the caller holds a handle that later calls look up again.
 * Pixels pass between formats as premultiplied 32-bit values through ImageData::Load and Store.
 * While a picture is locked, cloning, caching, HBITMAP export and a second lock answer WrongState,
 * until GdipBitmapUnlockBits copies written pixels back and ends the lock.
 */
#include "platform/gdi/gdiplus.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdiplus_bmp.h"
#include "platform/gdi/gdiplus_objects.h"
#include "platform/gdi/top_down_dib.h"
#include "platform/rtl/cp1251.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <fstream>
#include <string>

using namespace gdiplus_detail;

namespace {

// A picture stream shorter than this holds no picture: the shortest header we read is the BMP
// file header and its signature.
constexpr std::size_t kMinPictureBytes = 14;
// Larger encoded pictures are refused before they are read whole.
constexpr std::uint64_t kMaxPictureBytes = std::uint64_t(256) << 20;

// Ownership moves into the table here, so the handle is all the caller keeps. The result pointer
// is written unchecked; callers must have refused a null one.
GpStatus AddImage(std::unique_ptr<ImageData> image, GpImage** result)
{
    *result = Images().Add(std::move(image));
    return Ok;
}

// Decodes BMP here and PNG through the installed codec.
GpStatus DecodePicture(std::span<const std::uint8_t> bytes, GpImage** result)
{
    // This check also makes the signature comparisons below safe to index: the longest one reads
    // eight bytes.
    if (bytes.size() < kMinPictureBytes)
        return InvalidParameter;
    if (bytes[0] == 'B' && bytes[1] == 'M') {
        try {
            // MakeImage marks decoded pixels as premultiplied, so the format is changed
            // afterwards. As 32bppRGB the picture loads with alpha 255 whatever the fourth byte
            // holds.
            auto image = MakeImage(ReadBmpPixels(bytes));
            image->Format = PixelFormat32bppRGB;
            return AddImage(std::move(image), result);
        } catch (const Exception&) {
            return OutOfMemory; // a damaged picture answers as GDI+ answers it
        }
    }
    static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()))
        return UnknownImageFormat;
    // With no codec installed a PNG counts as an unknown format, not as a damaged picture.
    const GdiplusPngDecoder& decoder = PngDecoder();
    if (!decoder)
        return UnknownImageFormat;
    GdiplusPixels pixels;
    // The pixel count must match the reported size exactly, because MakeImage takes the vector as
    // it is and rows are later addressed from Width and Height alone.
    if (!decoder(bytes, pixels) || !IsAcceptableSize(pixels.Width, pixels.Height) ||
        pixels.Pixels.size() != static_cast<std::size_t>(pixels.Width) * pixels.Height)
        return OutOfMemory;
    return AddImage(MakeImage(pixels), result);
}

// Reads from the stream's current position to its end, not from its start, so a picture embedded
// after other data loads if the caller has positioned the stream on it. A successful read leaves
// the stream moved past those bytes.
GpStatus ReadStream(IStream* stream, std::vector<std::uint8_t>& bytes)
{
    UInt64 position = 0, size = 0;
    if (stream->Seek(0, STREAM_SEEK_CUR, &position) != S_OK || stream->GetSize(&size) != S_OK)
        return Win32Error;
    // The values are unsigned: without the comparison a position beyond the end would wrap to a
    // huge remainder instead of giving 0.
    const UInt64 remaining = size > position ? size - position : 0;
    if (remaining < kMinPictureBytes)
        return InvalidParameter;
    if (remaining > kMaxPictureBytes)
        return OutOfMemory;
    bytes.resize(static_cast<std::size_t>(remaining));
    ULONG read = 0;
    // The size limit above keeps the count within ULONG. A short read is a failure, so the decoder
    // never sees a partly filled buffer.
    if (stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read) != S_OK || read != bytes.size())
        return Win32Error;
    return Ok;
}

// Clears the result before anything can fail, since DecodePicture writes it only on success. After
// a failed load the caller therefore finds null, not an old handle.
GpStatus FromStream(IStream* stream, GpImage** result)
{
    if (!stream || !result)
        return InvalidParameter;
    *result = nullptr;
    std::vector<std::uint8_t> bytes;
    if (const GpStatus status = ReadStream(stream, bytes); status != Ok)
        return status;
    return DecodePicture(bytes, result);
}

// UTF-16 file names to the UTF-8 the file system takes; unpaired surrogates are refused.
bool Utf8FileName(const char16_t* name, std::string& out)
{
    for (std::size_t i = 0; name[i]; ++i) {
        if (i > 4096)
            return false;
        char32_t c = name[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // Looking one unit ahead stays inside the string: if the high surrogate is last, the
            // unit read is the terminator, which is below 0xDC00 and refused.
            const char32_t low = name[i + 1];
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            // Each surrogate carries ten bits. For D83D DE00 this is 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. The extra increment then skips the low half, which would otherwise
            // be refused as unpaired on the next turn.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
        AppendUtf8(out, c);
    }
    // An empty name fails here, so FromFile answers InvalidParameter without trying to open
    // anything.
    return !out.empty();
}

GpStatus FromFile(const char16_t* fileName, GpImage** result)
{
    if (!fileName || !result)
        return InvalidParameter;
    *result = nullptr;
    std::string path;
    if (!Utf8FileName(fileName, path))
        return InvalidParameter;
    // Opening at the end lets tellg give the size, so the limit is checked before memory is
    // allocated; seekg then has to go back to the start before the read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return Win32Error;
    const std::streamoff size = file.tellg();
    if (size < 0)
        return Win32Error;
    if (static_cast<std::uint64_t>(size) > kMaxPictureBytes)
        return OutOfMemory;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return Win32Error;
    // There is no minimum size check in this function: a file under 14 bytes, even an empty one,
    // is read and then refused by DecodePicture.
    return DecodePicture(bytes, result);
}

// Turns a premultiplied pixel into the layout a lock asked for. For 32bppRGB the colour is
// restored before alpha is forced: 0x80400000 becomes 0x80800000 and then 0xFF800000. A fully
// transparent pixel comes out as opaque black.
std::uint32_t ToFormat(std::uint32_t premultiplied, PixelFormat format)
{
    if (format == PixelFormat32bppARGB)
        return Unpremultiply(premultiplied);
    if (format == PixelFormat32bppRGB)
        return Unpremultiply(premultiplied) | 0xFF000000u;
    return premultiplied;
}

// The way back from a locked buffer to the premultiplied form Store expects. An RGB pixel needs no
// scaling, because at alpha 255 the plain and premultiplied values are the same.
std::uint32_t FromFormat(std::uint32_t stored, PixelFormat format)
{
    if (format == PixelFormat32bppARGB)
        return Premultiply(stored);
    if (format == PixelFormat32bppRGB)
        return stored | 0xFF000000u;
    return stored;
}

} // namespace

namespace gdiplus_detail {

// Gives a tightly packed, premultiplied copy whatever the picture's own format and stride,
// including a stride that is wider than the row or negative.
GdiplusPixels PixelsOf(const ImageData& image)
{
    GdiplusPixels pixels;
    pixels.Width = image.Width;
    pixels.Height = image.Height;
    pixels.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height);
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            pixels.Pixels[static_cast<std::size_t>(y) * image.Width + x] = image.Load(x, y);
    return pixels;
}

} // namespace gdiplus_detail

GpStatus GdipCreateBitmapFromScan0(int width, int height, int stride, PixelFormat format, BYTE* scan0,
                                   GpBitmap** bitmap)
{
    if (!bitmap)
        return InvalidParameter;
    *bitmap = nullptr;
    if (!IsSupportedFormat(format) || width <= 0 || height <= 0)
        return InvalidParameter;
    if (!IsAcceptableSize(width, height))
        return OutOfMemory;
    // Without caller memory the picture owns zeroed pixels, and the stride argument is ignored.
    if (!scan0)
        return AddImage(MakeImage(width, height, format), bitmap);
    // Rows of the caller's memory hold whole pixels and must not overlap.
    const long long rowBytes = static_cast<long long>(width) * 4;
    // The stride may be negative, so its size is compared. A picture 3 pixels wide needs at least
    // 12 bytes a row, and a multiple of 4 keeps every row aligned with the first for 32-bit
    // access.
    if (stride % 4 != 0 || std::llabs(stride) < rowBytes)
        return InvalidParameter;
    auto image = std::make_unique<ImageData>();
    image->Width = width;
    image->Height = height;
    image->Format = format;
    // The pixels are borrowed, not copied: Owned stays empty, and the caller must keep the memory
    // alive as long as the picture is used. Later drawing or unlocking writes straight into it.
    image->Scan0 = scan0;
    image->Stride = stride;
    return AddImage(std::move(image), bitmap);
}

GpStatus GdipCreateBitmapFromStream(IStream* stream, GpBitmap** bitmap)
{
    // FromStream takes a GpImage**, so this compiles because both handle names stand for one type;
    // bitmaps and images share the Images() table.
    return FromStream(stream, bitmap);
}

GpStatus GdipCreateBitmapFromStreamICM(IStream* stream, GpBitmap** bitmap)
{
    // The ICM variant takes the same path as the plain one, so both give the same picture.
    return FromStream(stream, bitmap);
}

GpStatus GdipLoadImageFromStream(IStream* stream, GpImage** image)
{
    return FromStream(stream, image);
}

GpStatus GdipCreateBitmapFromFile(const char16_t* fileName, GpBitmap** bitmap)
{
    return FromFile(fileName, bitmap);
}

GpStatus GdipLoadImageFromFile(const char16_t* fileName, GpImage** image)
{
    return FromFile(fileName, image);
}

GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP handle, HPALETTE /*palette*/, GpBitmap** result)
{
    if (!result)
        return InvalidParameter;
    *result = nullptr;
    BitmapObject* bitmap = FindBitmap(handle);
    if (!bitmap)
        return InvalidParameter;
    // The view is a reference obtained from the scope, so the scope has to live until the last
    // pixel has been copied.
    BitmapDrawScope scope(*bitmap);
    const PixelView& view = scope.View();
    if (!view.Pixels || !IsAcceptableSize(view.Width, view.Height))
        return OutOfMemory;
    // A GDI bitmap's fourth byte is not alpha to GDI+: the picture is opaque.
    auto image = MakeImage(view.Width, view.Height, PixelFormat32bppRGB);
    for (int y = 0; y < view.Height; ++y)
        for (int x = 0; x < view.Width; ++x)
            image->Row(y)[x] = view.At(x, y) | 0xFF000000u;
    return AddImage(std::move(image), result);
}

GpStatus GdipCreateBitmapFromGdiDib(const void* bitmapInfo, void* bits, GpBitmap** result)
{
    if (!result)
        return InvalidParameter;
    *result = nullptr;
    if (!bitmapInfo || !bits)
        return InvalidParameter;
    const std::optional<DibLayout> layout = DescribeDib(static_cast<const BITMAPINFO*>(bitmapInfo), DIB_RGB_COLORS);
    if (!layout)
        return InvalidParameter;
    // The size is checked before MakeImage, which allocates whatever it is told to.
    if (!IsAcceptableSize(layout->Width, layout->Height))
        return OutOfMemory;
    auto image = MakeImage(layout->Width, layout->Height, PixelFormat32bppRGB);
    const auto* rows = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < layout->Height; ++y) {
        // MemoryRow translates a picture row into its place in the DIB's memory, while the picture
        // is filled from the top down. The bits carry no length, so the caller must supply every
        // row the header describes.
        UnpackDibRow(*layout, rows + static_cast<std::size_t>(layout->MemoryRow(y)) * layout->RowBytes, image->Row(y));
        // The alpha is set after unpacking because UnpackDibRow writes the whole row first.
        for (int x = 0; x < layout->Width; ++x)
            image->Row(y)[x] |= 0xFF000000u;
    }
    return AddImage(std::move(image), result);
}

GpStatus GdipCreateBitmapFromGraphics(int width, int height, GpGraphics* graphics, GpBitmap** bitmap)
{
    // The graphics only has to be a live handle; nothing is taken from it. The zero stride below
    // is harmless because a null scan0 makes the called function ignore it.
    if (!Graphics().Find(graphics) || !bitmap)
        return InvalidParameter;
    return GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppPARGB, nullptr, bitmap);
}

GpStatus GdipCloneBitmapAreaI(int x, int y, int width, int height, PixelFormat format, GpBitmap* sourceHandle,
                              GpBitmap** clone)
{
    ImageData* source = Images().Find(sourceHandle);
    // The bounds are tested by subtraction so that a large x plus width cannot overflow. With a
    // source 100 wide and a clone 40 wide, x may be at most 60.
    if (!source || !clone || !IsSupportedFormat(format) || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x > source->Width - width || y > source->Height - height)
        return InvalidParameter;
    if (source->IsLocked)
        return WrongState;
    auto image = MakeImage(width, height, format);
    // Load and Store convert between the two formats on the way, each pixel passing through its
    // premultiplied form.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            image->Store(column, row, source->Load(x + column, y + row));
    return AddImage(std::move(image), clone);
}

GpStatus GdipCloneImage(GpImage* handle, GpImage** clone)
{
    ImageData* image = Images().Find(handle);
    if (!image || !clone)
        return InvalidParameter;
    if (image->IsLocked)
        return WrongState;
    // The clone owns its pixels even when the source borrows the caller's memory, so it can
    // outlive that memory.
    return AddImage(CopyImage(*image), clone);
}

GpStatus GdipDisposeImage(GpImage* handle)
{
    return Images().Remove(handle) ? Ok : InvalidParameter;
}

GpStatus GdipGetImageDimension(GpImage* handle, REAL* width, REAL* height)
{
    ImageData* image = Images().Find(handle);
    // All outputs are checked before either is written, so a failed call changes neither.
    if (!image || !width || !height)
        return InvalidParameter;
    *width = static_cast<REAL>(image->Width);
    *height = static_cast<REAL>(image->Height);
    return Ok;
}

GpStatus GdipGetImageWidth(GpImage* handle, UINT* width)
{
    ImageData* image = Images().Find(handle);
    if (!image || !width)
        return InvalidParameter;
    *width = static_cast<UINT>(image->Width);
    return Ok;
}

GpStatus GdipGetImageHeight(GpImage* handle, UINT* height)
{
    ImageData* image = Images().Find(handle);
    if (!image || !height)
        return InvalidParameter;
    *height = static_cast<UINT>(image->Height);
    return Ok;
}

// Flattens the picture onto a background colour in a new DIB, which becomes the caller's on
// success. The picture itself is not changed.
GpStatus GdipCreateHBITMAPFromBitmap(GpBitmap* handle, HBITMAP* result, ARGB background)
{
    ImageData* image = Images().Find(handle);
    if (!image || !result)
        return InvalidParameter;
    *result = nullptr;
    if (image->IsLocked)
        return WrongState;
    void* bits = nullptr;
    HBITMAP bitmap = CreateTopDownDib32(image->Width, image->Height, &bits);
    if (!bitmap)
        return OutOfMemory;
    // The picture is laid over the background, premultiplied as the DIB keeps it.
    const std::uint32_t under = Premultiply(background);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < image->Height; ++y) {
        for (int x = 0; x < image->Width; ++x) {
            const std::uint32_t over = image->Load(x, y);
            // Source-over in premultiplied form: each channel is s + d * (255 - alpha) / 255,
            // rounded by the 127. Half-transparent red 0x80800000 over opaque white has inverse
            // 127, so red is 128 + 127 = 255, green and blue are 127, and the result is
            // 0xFFFF7F7F. The min guards against channels larger than their alpha.
            const unsigned inverse = 255 - (over >> 24);
            std::uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const unsigned s = (over >> shift) & 0xFF, d = (under >> shift) & 0xFF;
                out |= std::min(255u, s + (d * inverse + 127) / 255) << shift;
            }
            pixels[static_cast<std::size_t>(y) * image->Width + x] = out;
        }
    }
    *result = bitmap;
    return Ok;
}

// Lends a rectangle of the picture as a plain pixel buffer, either in the picture's LockBuffer or
// in memory the caller supplies. A null rect means the whole picture, and one lock at a time is
// allowed.
GpStatus GdipBitmapLockBits(GpBitmap* handle, const GpRect* rect, UINT flags, PixelFormat format, BitmapData* data)
{
    ImageData* image = Images().Find(handle);
    if (!image || !data || !IsSupportedFormat(format) ||
        !(flags & (ImageLockModeRead | ImageLockModeWrite)))
        return InvalidParameter;
    const GpRect area = rect ? *rect : GpRect{0, 0, image->Width, image->Height};
    if (area.Width <= 0 || area.Height <= 0 || area.X < 0 || area.Y < 0 || area.X > image->Width - area.Width ||
        area.Y > image->Height - area.Height)
        return InvalidParameter;
    // This has to come before LockBuffer is cleared below, or a refused second lock would destroy
    // the buffer the first one is still using.
    if (image->IsLocked)
        return WrongState;
    const bool userBuffer = (flags & ImageLockModeUserInputBuf) != 0;
    // A caller's buffer must hold whole rows of the locked area, not of the picture; a negative
    // stride is accepted for rows stored upwards.
    if (userBuffer && (!data->Scan0 || data->Stride % 4 != 0 || std::abs(data->Stride) < area.Width * 4))
        return InvalidParameter;
    image->LockBuffer.clear();
    std::uint8_t* scan0 = static_cast<std::uint8_t*>(data->Scan0);
    int stride = data->Stride;
    if (!userBuffer) {
        // A write-only lock hands out these zeros, not the picture's pixels. Since unlocking
        // stores the whole rectangle, the caller has to fill all of it.
        image->LockBuffer.assign(static_cast<std::size_t>(area.Width) * area.Height, 0);
        scan0 = reinterpret_cast<std::uint8_t*>(image->LockBuffer.data());
        stride = area.Width * 4;
    }
    if (flags & ImageLockModeRead) {
        for (int y = 0; y < area.Height; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(scan0 + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < area.Width; ++x)
                row[x] = ToFormat(image->Load(area.X + x, area.Y + y), format);
        }
    }
    // The lock is recorded only after every check has passed, so a refused call leaves the picture
    // unlocked. Rectangle, flags and format are kept because unlocking works from them, not from
    // the copies in data.
    image->IsLocked = true;
    image->LockRect = area;
    image->LockFlags = flags;
    image->LockFormat = format;
    data->Width = static_cast<UINT>(area.Width);
    data->Height = static_cast<UINT>(area.Height);
    data->Stride = stride;
    data->Format = format;
    data->Scan0 = scan0;
    return Ok;
}

GpStatus GdipBitmapUnlockBits(GpBitmap* handle, BitmapData* data)
{
    ImageData* image = Images().Find(handle);
    if (!image || !data)
        return InvalidParameter;
    if (!image->IsLocked)
        return WrongState;
    // Only a lock taken for writing copies back; changes made to a read-only buffer are dropped.
    if (image->LockFlags & ImageLockModeWrite) {
        const GpRect& area = image->LockRect;
        const auto* scan0 = static_cast<const std::uint8_t*>(data->Scan0);
        for (int y = 0; y < area.Height; ++y) {
            // Rows are found through data, so its Scan0 and Stride must still be as the lock left
            // them. They may point into LockBuffer, which is why it is cleared only after this
            // loop.
            const auto* row = reinterpret_cast<const std::uint32_t*>(scan0 + static_cast<std::ptrdiff_t>(y) * data->Stride);
            for (int x = 0; x < area.Width; ++x)
                image->Store(area.X + x, area.Y + y, FromFormat(row[x], image->LockFormat));
        }
    }
    image->IsLocked = false;
    image->LockBuffer.clear();
    image->LockBuffer.shrink_to_fit();
    return Ok;
}

// Takes a premultiplied snapshot with its own pixels. Later changes to the bitmap, or its
// disposal, do not reach the cached copy, which lives in a separate table until
// GdipDeleteCachedBitmap removes it.
GpStatus GdipCreateCachedBitmap(GpBitmap* handle, GpGraphics* graphics, GpCachedBitmap** cached)
{
    ImageData* image = Images().Find(handle);
    if (!image || !Graphics().Find(graphics) || !cached)
        return InvalidParameter;
    if (image->IsLocked)
        return WrongState;
    *cached = CachedBitmaps().Add(MakeImage(PixelsOf(*image)));
    return Ok;
}

GpStatus GdipDeleteCachedBitmap(GpCachedBitmap* cached)
{
    return CachedBitmaps().Remove(cached) ? Ok : InvalidParameter;
}
