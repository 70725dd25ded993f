/*
 * Wraps native GDI+ brushes, graphics and images in owning objects, and turns failed calls into
 * exceptions where the caller cannot carry on. Images come from a bitmap, a pixel array, a stream
 * or an existing handle; the bitmap route, which BMP streams also take, ends in CreateFromBits,
 * while other streams go to GDI+'s decoders. An image holds on to the pixels or stream behind its
 * handle, because GDI+ may read them until the handle is disposed. The PNG encoder id is looked up
 * once, shared by the functions here, and must be forgotten when GDI+ goes away.
 */
#include "controls/foundation/gdiplus_classes.h"

#include "controls/foundation/gdiplus_binding.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/graphic.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/streams.h"

#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {
// Picture bytes handed to GDI+ in one block; a stream longer than this is not a picture we show.
constexpr std::size_t kMaxPictureStreamBytes = std::size_t(64) << 20;
// A BMP file starts with "BM"; fewer bytes than a file header are not sniffed at all.
constexpr std::uint16_t kBitmapFileMagic = 0x4D42;
// Signed on purpose: CreateFromStream negates it to seek back over the header, and an unsigned
// constant would wrap to a huge offset.
constexpr Int64 kFileHeaderBytes = 14;

// Cached class id; the zeroed value means it has not been looked up yet.
CLSID gPngEncoder{};

// Cuts after the last slash of either kind: "controls/foundation/gdiplus_classes.cpp" gives
// "gdiplus_classes.cpp", and a path without a slash is returned whole.
std::string FileNameOf(const char* path)
{
    const std::string_view text(path);
    const std::size_t slash = text.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? text : text.substr(slash + 1));
}

bool EqualsIgnoringCase(const char16_t* wide, std::string_view ascii)
{
    if (wide == nullptr)
        return false;
    std::size_t i = 0;
    for (; i < ascii.size(); ++i) {
        // Characters above 0x7F are refused before tolower, which is defined only for unsigned
        // char values and EOF. The zero test stops the loop at the end of a shorter wide string.
        const char16_t c = wide[i];
        if (c == 0 || c > 0x7F || std::tolower(int(c)) != std::tolower(static_cast<unsigned char>(ascii[i])))
            return false;
    }
    // The wide string must end here too, otherwise "image/png" would match any longer name that
    // starts with it.
    return wide[i] == 0;
}

// What the allocation of a wrapper keeps in front of the object: the routine that frees the memory.
struct AllocationHeader
{
    decltype(&::GdipFree) Free;
};
// Rounds the header up to a multiple of the strictest standard alignment, so the object behind it
// stays aligned. With an 8-byte pointer and an alignment of 16 this is (8 + 15) / 16 * 16 = 16.
constexpr std::size_t kHeaderBytes =
    (sizeof(AllocationHeader) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

// The bitmap's pixels as 32-bit top-down rows, read from a 32-bit copy.
TdxRGBColors ReadBitmapPixels(TBitmap* bitmap)
{
    // The conversion to 32 bits is done on a copy, so the caller's bitmap keeps its own pixel
    // format.
    TcxBitmap copy;
    copy.Assign(bitmap);
    copy.SetPixelFormat(pf32bit);
    TdxRGBColors pixels;
    copy.GetPixels(pixels);
    return pixels;
}
} // namespace

void GdipCheckStatus(GpStatus status, const char* file, int line)
{
    GdipAssert(status == Ok, file, line);
}

void GdipAssert(bool condition, const char* file, int line)
{
    if (condition)
        return;
    throw EAssertionFailed(std::string(SGdiPlusInvalidOperation) + " (" + FileNameOf(file) + ", line " +
                           std::to_string(line) + ")");
}

int GetEncoderClsid(std::string_view mimeType, CLSID& clsid)
{
    if (!GdiPlusAvailable())
        return 1;
    UINT count = 0, size = 0;
    GdiPlus().GdipGetImageEncodersSize(&count, &size);
    // Both values start at zero, so a size query that failed without writing them ends here as
    // well.
    if (size == 0)
        return 1;
    // The records come first in the buffer, so it is aligned for them.
    std::vector<ImageCodecInfo> buffer((size + sizeof(ImageCodecInfo) - 1) / sizeof(ImageCodecInfo));
    if (GdiPlus().GdipGetImageEncoders(count, size, buffer.data()) != Ok)
        return 1;
    // The second bound keeps the loop inside the buffer even if count were larger than the records
    // it can hold.
    for (UINT i = 0; i < count && i < buffer.size(); ++i) {
        if (EqualsIgnoringCase(buffer[i].MimeType, mimeType)) {
            clsid = buffer[i].Clsid;
            return 0;
        }
    }
    return 1;
}

void EnsurePngEncoder()
{
    if (gPngEncoder != CLSID{})
        return;
    // GetEncoderClsid writes the id only on a match, so a failed lookup leaves the cache zeroed
    // and the next call tries again.
    GdipAssert(GetEncoderClsid("image/png", gPngEncoder) == 0);
}

void ForgetPngEncoder()
{
    gPngEncoder = CLSID{};
}

// --- Wrapper memory --------------------------------------------------------------------------

void* TdxGPBase::operator new(std::size_t size)
{
    // Without GDI+ the wrappers still exist (an image without a handle), in the ordinary heap.
    const bool native = GdiPlusAvailable();
    void* block = native ? GdiPlus().GdipAlloc(kHeaderBytes + size) : std::malloc(kHeaderBytes + size);
    if (block == nullptr)
        throw std::bad_alloc();
    // Recorded per block because GDI+ may become available or go away between new and delete;
    // asking again at delete time could pick the wrong allocator.
    static_cast<AllocationHeader*>(block)->Free = native ? GdiPlus().GdipFree : &std::free;
    return static_cast<std::byte*>(block) + kHeaderBytes;
}

void TdxGPBase::operator delete(void* pointer)
{
    if (pointer == nullptr)
        return;
    // Must step back by the same kHeaderBytes that operator new added, to reach the start of the
    // block and its header.
    void* block = static_cast<std::byte*>(pointer) - kHeaderBytes;
    static_cast<AllocationHeader*>(block)->Free(block);
}

// --- Brushes and graphics -----------------------------------------------------------------------
// A native object outliving GDI+'s shutdown is not handed back: the bound entries are gone.

TdxGPBrush::~TdxGPBrush()
{
    if (FHandle != nullptr && GdiPlus().GdipDeleteBrush != nullptr)
        GdiPlus().GdipDeleteBrush(FHandle);
}

std::unique_ptr<TdxGPBrush> TdxGPBrush::Clone()
{
    GpBrush* copy = nullptr;
    GdiPlus().GdipCloneBrush(FHandle, &copy);
    try {
        // The copy of a gradient brush also comes back as a plain TdxGPBrush; the native handle
        // still paints the gradient.
        return std::make_unique<TdxGPBrush>(copy, FStatus);
    } catch (...) {
        // The wrapper could not be made: the copy has no owner.
        if (copy != nullptr)
            GdiPlus().GdipDeleteBrush(copy);
        throw;
    }
}

TdxGPLinearGradientBrush::TdxGPLinearGradientBrush(const GpRect& rect, ARGB color1, ARGB color2, int mode)
{
    FStatus = GdiPlus().GdipCreateLineBrushFromRectI(&rect, color1, color2, mode, WrapModeTile, &FHandle);
}

TdxGPGraphics::TdxGPGraphics(HDC dc)
{
    FLastStatus = GdiPlus().GdipCreateFromHDC(dc, &FHandle);
}

TdxGPGraphics::~TdxGPGraphics()
{
    if (FHandle != nullptr && GdiPlus().GdipDeleteGraphics != nullptr)
        GdiPlus().GdipDeleteGraphics(FHandle);
}

void TdxGPGraphics::FillRectangle(TdxGPBrush* brush, const GpRect& rect)
{
    const GpStatus status = GdiPlus().GdipFillRectangleI(FHandle, brush->GetHandle(), rect.X, rect.Y, rect.Width,
                                                         rect.Height);
    // Success does not reset the status, so an earlier failure stays visible after later fills
    // that worked.
    if (status != Ok)
        FLastStatus = status;
}

// --- Images -----------------------------------------------------------------------------------

TdxGPImage::~TdxGPImage()
{
    // Not asserted: a destructor cannot raise, and a handle the drawing layer already cleared
    // away at its shutdown has nothing left to give back.
    if (FHandle != nullptr && GdiPlus().GdipDisposeImage != nullptr)
        GdiPlus().GdipDisposeImage(FHandle);
    // Released only after the image is disposed, since the image may still read from it. FBits is
    // likewise destroyed after this body, so the pixels outlive the handle.
    if (FStream != nullptr)
        FStream->Release();
}

std::unique_ptr<TdxGPImage> TdxGPImage::CreateFromBitmap(TBitmap* bitmap)
{
    // Raises when GDI+ or its PNG encoder cannot be found, before any pixels are copied.
    EnsurePngEncoder();
    auto pixels = std::make_shared<TdxRGBColors>(ReadBitmapPixels(bitmap));
    return CreateFromBits(bitmap->GetWidth(), bitmap->GetPixelFormat() == pf32bit, std::move(pixels),
                          bitmap->GetHeight());
}

std::unique_ptr<TdxGPImage> TdxGPImage::CreateFromBits(int width, bool hasAlpha, std::shared_ptr<TdxRGBColors> pixels,
                                                       int height)
{
    // The sizes are checked to be positive before the casts, and multiplied as size_t so that
    // large ones do not overflow int. An image of 100 by 50 needs exactly 5000 pixels.
    GdipAssert(width > 0 && height > 0 && pixels != nullptr &&
               pixels->size() == std::size_t(width) * std::size_t(height));
    std::unique_ptr<TdxGPImage> image(new TdxGPImage());
    image->FBits = std::move(pixels);
    image->FBitsWidth = width;
    image->FBitsHeight = height;
    // Written into the shared array itself, so other holders of pixels see it: 0x00336699 becomes
    // 0xFF336699.
    if (!hasAlpha)
        for (std::uint32_t& pixel : *image->FBits)
            pixel |= 0xFF000000u;
    // The stride is four bytes per pixel without padding, so 100 pixels make 400 bytes; being
    // positive, it means top-down rows. GDI+ works on this array directly, which is why FBits must
    // be set first.
    GdipCheckStatus(GdiPlus().GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppPARGB,
                                                        reinterpret_cast<BYTE*>(image->FBits->data()),
                                                        &image->FHandle));
    return image;
}

std::unique_ptr<TdxGPImage> TdxGPImage::CreateFromHandle(GpImage* handle)
{
    std::unique_ptr<TdxGPImage> image;
    try {
        image.reset(new TdxGPImage());
    } catch (...) {
        GdiPlus().GdipDisposeImage(handle);
        throw;
    }
    image->FHandle = handle;
    return image;
}

std::unique_ptr<TdxGPImage> TdxGPImage::CreateFromStream(TStream* stream)
{
    std::unique_ptr<TdxGPImage> image(new TdxGPImage());
    if (!GdiPlusAvailable() || stream->Size() - stream->Position() < kFileHeaderBytes)
        return image;
    std::uint8_t header[kFileHeaderBytes];
    stream->ReadBuffer(header, kFileHeaderBytes);
    // The header was only peeked at; both readers below need the stream back at the start of the
    // picture.
    stream->Seek(-kFileHeaderBytes, soCurrent);
    // The bytes combine low byte first: 'B' 0x42 and 'M' 0x4D give 0x4D42.
    if ((header[0] | header[1] << 8) == kBitmapFileMagic) {
        TBitmap bitmap;
        bitmap.LoadFromStream(stream);
        return CreateFromBitmap(&bitmap);
    }
    image->LoadFromStreamData(stream);
    return image;
}

void TdxGPImage::LoadFromStreamData(TStream* stream)
{
    const std::vector<std::uint8_t> bytes = ReadRemainingBytes(stream, kMaxPictureStreamBytes, SGdiPlusInvalidOperation);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    GdipAssert(memory != nullptr);
    // A moveable block of zero bytes has no memory to lock, and there is nothing to copy.
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    // TRUE lets the stream free the memory on its last Release. If no stream was made the block is
    // still ours, so it is freed before the assertion raises.
    if (CreateStreamOnHGlobal(memory, TRUE, &FStream) != S_OK) {
        GlobalFree(memory);
        GdipAssert(false);
    }
    GdipCheckStatus(GdiPlus().GdipCreateBitmapFromStream(FStream, &FHandle));
}

std::unique_ptr<TdxGPImage> CloneImage(TdxGPImage* image)
{
    // Passing true for alpha skips the opaque fill: the alpha bytes were settled when the first
    // image was made.
    if (image->GetBits() != nullptr)
        return TdxGPImage::CreateFromBits(image->GetBitsWidth(), /*hasAlpha=*/true, image->GetBits(),
                                          image->GetBitsHeight());
    GpImage* copy = nullptr;
    GdipCheckStatus(GdiPlus().GdipCloneImage(image->GetHandle(), &copy));
    return TdxGPImage::CreateFromHandle(copy);
}

void SaveAsPng(TdxGPImage* image, TStream* stream)
{
    EnsurePngEncoder();
    auto* adapter = new TStreamAdapter(stream, soReference);
    const GpStatus status = GdiPlus().GdipSaveImageToStream(image->GetHandle(), adapter, &gPngEncoder, nullptr);
    // The adapter is reference counted and is released before the status check, which may raise
    // and would otherwise leak it. soReference leaves the caller's stream alive.
    adapter->Release();
    GdipCheckStatus(status);
}
