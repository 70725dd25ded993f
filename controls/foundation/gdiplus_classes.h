#pragma once

#include "controls/foundation/bitmap32.h"
#include "platform/gdi/gdiplus.h"
#include "platform/rtl/geometry.h"

#include <cstddef>
#include <memory>
#include <string_view>

class TBitmap;
class TStream;

inline constexpr std::string_view SGdiPlusInvalidOperation = "Invalid operation in GDI+";

// A failed GDI+ call or check: EAssertionFailed "Invalid operation in GDI+ (file, line n)", naming
// the place of the check.
void GdipCheckStatus(GpStatus status, const char* file = __builtin_FILE(), int line = __builtin_LINE());
void GdipAssert(bool condition, const char* file = __builtin_FILE(), int line = __builtin_LINE());

// The class id of the first encoder whose MIME type matches (case ignored): 0 when found, 1 when
// there is none or GDI+ is not available.
int GetEncoderClsid(std::string_view mimeType, CLSID& clsid);
// Looks the PNG encoder up once; asserts when GDI+ has none.
void EnsurePngEncoder();
// Forgets the PNG encoder, so the next EnsurePngEncoder looks again (GDI+ was shut down).
void ForgetPngEncoder();

// The wrappers live in GDI+'s own memory (in the ordinary heap when GDI+ is missing). Each object
// remembers the routine that frees it, so one outliving a GDI+ shutdown still goes back to the
// allocator it came from.
class TdxGPBase
{
public:
    TdxGPBase() = default;
    virtual ~TdxGPBase() = default;
    TdxGPBase(const TdxGPBase&) = delete;
    TdxGPBase& operator=(const TdxGPBase&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* pointer);
};

// A native brush and the status of its creation (not raised).
class TdxGPBrush : public TdxGPBase
{
public:
    // Takes over handle.
    TdxGPBrush(GpBrush* handle, GpStatus status) : FHandle(handle), FStatus(status) {}
    ~TdxGPBrush() override;

    // A new wrapper over a native copy, with this brush's status.
    virtual std::unique_ptr<TdxGPBrush> Clone();

    GpBrush* GetHandle() const { return FHandle; }
    GpStatus GetStatus() const { return FStatus; }

protected:
    TdxGPBrush() = default;
    GpBrush* FHandle = nullptr;
    GpStatus FStatus = Ok;
};

// A two-colour linear gradient over a rectangle, tiled beyond it.
class TdxGPLinearGradientBrush : public TdxGPBrush
{
public:
    TdxGPLinearGradientBrush(const GpRect& rect, ARGB color1, ARGB color2, int mode);
};

// A native graphics on a device context; its creation status and the last failure of a fill are
// kept, not raised.
class TdxGPGraphics : public TdxGPBase
{
public:
    explicit TdxGPGraphics(HDC dc);
    ~TdxGPGraphics() override;

    void FillRectangle(TdxGPBrush* brush, const GpRect& rect);

    GpGraphics* GetHandle() const { return FHandle; }
    GpStatus GetLastStatus() const { return FLastStatus; }

private:
    GpGraphics* FHandle = nullptr;
    GpStatus FLastStatus = Ok;
};

// 32-bit pixels, alpha in the high byte, premultiplied.
using TdxRGBColors = TRGBColors;

// A native image, made from premultiplied pixels (which it keeps and shares), from a bitmap, or
// from a stream of picture bytes (which it keeps for as long as GDI+ may read them).
class TdxGPImage : public TdxGPBase
{
public:
    ~TdxGPImage() override;

    // From the bitmap's pixels as 32-bit top-down rows; alpha is kept only for a 32-bit bitmap.
    static std::unique_ptr<TdxGPImage> CreateFromBitmap(TBitmap* bitmap);
    // Over pixels (shared, not copied); without alpha every alpha byte becomes 255 first.
    static std::unique_ptr<TdxGPImage> CreateFromBits(int width, bool hasAlpha, std::shared_ptr<TdxRGBColors> pixels,
                                                      int height);
    // From the stream's position: a BMP file through the platform bitmap, anything else through
    // GDI+'s decoders. Without GDI+, or with 13 bytes or fewer left, an image without a handle.
    static std::unique_ptr<TdxGPImage> CreateFromStream(TStream* stream);
    // Over a native image, which it then owns (disposed also when the wrapper cannot be made).
    static std::unique_ptr<TdxGPImage> CreateFromHandle(GpImage* handle);

    GpImage* GetHandle() const { return FHandle; }
    const std::shared_ptr<TdxRGBColors>& GetBits() const { return FBits; }
    int GetBitsWidth() const { return FBitsWidth; }
    int GetBitsHeight() const { return FBitsHeight; }

protected:
    TdxGPImage() = default;
    // Copies the stream's remaining bytes into memory GDI+ reads the picture from.
    virtual void LoadFromStreamData(TStream* stream);

private:
    GpImage* FHandle = nullptr;
    std::shared_ptr<TdxRGBColors> FBits;  // shared with the images cloned from this one
    int FBitsWidth = 0;
    int FBitsHeight = 0;
    IStream* FStream = nullptr;  // one reference, over the picture bytes, for stream-made images
};

// A copy: a pixel-array image is rebuilt over the same pixels, any other is cloned natively.
std::unique_ptr<TdxGPImage> CloneImage(TdxGPImage* image);
// Writes the image as PNG into stream (which stays the caller's).
void SaveAsPng(TdxGPImage* image, TStream* stream);
