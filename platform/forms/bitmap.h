#pragma once

#include "platform/forms/canvas.h"
#include "platform/forms/colors.h"
#include "platform/forms/graphic.h"
#include "platform/user/clipboard.h"
#include "platform/rtl/windows_types.h"

#include <memory>

struct BmpImage;

enum TPixelFormat
{
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};

// bmDDB: a device-dependent bitmap (32-bit, or monochrome); bmDIB: a DIB section whose rows the
// caller reaches through ScanLine.
enum TBitmapHandleType
{
    bmDIB,
    bmDDB
};

// tmAuto takes the bottom-left pixel as the transparent colour; tmFixed the colour set.
enum TTransparentMode
{
    tmAuto,
    tmFixed
};

class TBitmap;

// The canvas of a bitmap: a memory DC with the bitmap selected, made when first drawn on and
// given up whenever the bitmap changes its handle.
class TBitmapCanvas : public TCanvas
{
    DECLARE_CLASS(TBitmapCanvas, TCanvas)

public:
    explicit TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap) {}
    ~TBitmapCanvas() override;
    // Deselects the bitmap and deletes the DC.
    void FreeContext();

protected:
    void CreateHandle() override;

private:
    TBitmap* FBitmap; // the owner
    HGDIOBJ FOldBitmap = nullptr;
};

// A raster picture over one bitmap handle. A new bitmap is an empty device-dependent bitmap;
// giving it a size makes a white picture of that size, and changing the size keeps the pixels
// that still fit. Loading reads the BMP file form at any of its depths and keeps the file's own
// bits, so saving gives them back.
class TBitmap : public TGraphic
{
    DECLARE_CLASS(TBitmap, TGraphic)

public:
    TBitmap();
    ~TBitmap() override;

    void Assign(TPersistent* source) override;
    void Draw(TCanvas* canvas, const TRect& rect) override;

    bool GetEmpty() const override { return FWidth == 0 || FHeight == 0; }
    Integer GetWidth() const override { return FWidth; }
    void SetWidth(Integer value) override { SetSize(value, FHeight); }
    Integer GetHeight() const override { return FHeight; }
    void SetHeight(Integer value) override { SetSize(FWidth, value); }
    void SetSize(Integer width, Integer height);

    // A drawing surface over the pixels.
    TCanvas* GetCanvas();

    // The bitmap handle; nullptr while the bitmap is empty. SetHandle takes over the handle (the
    // bitmap deletes it); ReleaseHandle gives it up to the caller and leaves the bitmap empty.
    HBITMAP GetHandle() const { return FHandle; }
    void SetHandle(HBITMAP value);
    HBITMAP ReleaseHandle();

    TBitmapHandleType GetHandleType() const { return FHandleType; }
    void SetHandleType(TBitmapHandleType value);
    // pfDevice for a device-dependent bitmap, else the depth of the DIB section.
    TPixelFormat GetPixelFormat() const;
    // Converts the picture, mapping colours to the nearest of an indexed format's palette.
    void SetPixelFormat(TPixelFormat value);
    bool GetMonochrome() const;
    // A monochrome bitmap keeps light pixels white and dark ones black.
    void SetMonochrome(bool value);

    // The pixel row y (0 is the top row) of the DIB section; a device-dependent bitmap becomes a
    // DIB first. Rows are padded to 4 bytes. Raises EInvalidGraphicOperation for a row outside.
    void* ScanLine(Integer row);

    TColor GetTransparentColor();
    // clDefault goes back to tmAuto.
    void SetTransparentColor(TColor value);
    TTransparentMode GetTransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode value);
    // The key colour as a form stores it: only a fixed one, which the pixels cannot give back.
    TColor GetFixedTransparentColor() const { return FTransparentColor; }
    bool IsTransparentColorStored() const { return FTransparentMode == tmFixed; }

    // Gives up the canvas's DC; the pixels stay in the bitmap and the canvas makes a new DC when
    // next drawn on.
    void Dormant();
    void FreeImage() { Dormant(); }

    void LoadFromStream(TStream* stream) override;
    void SaveToStream(TStream* stream) override;
    // A bitmap resource of the program (RT_BITMAP), stored as a DIB or as a whole BMP file.
    // A missing one raises EResNotFound "Resource %s not found".
    void LoadFromResourceName(HINSTANCE instance, const AnsiString& name);
    void LoadFromResourceID(HINSTANCE instance, Integer id);
    // The picture bytes without the file header, as the clipboard's CF_DIB keeps them.
    void LoadFromDib(std::span<const std::uint8_t> bytes);
    void LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette) override;
    void SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette) override;
    // Form descriptions keep a four-byte length before the file form.
    void ReadData(TStream* stream) override;
    void WriteData(TStream* stream) override;

    // Changes made between BeginUpdate and EndUpdate tell OnChange once, at the end.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    void Changed(TObject* sender) override;

private:
    friend class TBitmapCanvas;
    void Replace(HBITMAP handle, int width, int height, TBitmapHandleType type);
    void Convert(TPixelFormat format, bool monochrome, TBitmapHandleType type, int width, int height);
    void LoadImage(const BmpImage& image);
    BmpImage Extract() const;

    HBITMAP FHandle = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    TBitmapHandleType FHandleType = bmDDB;
    std::unique_ptr<TBitmapCanvas> FCanvas;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = tmAuto;
    // The format and colour kind a bitmap without a handle takes when it gets a size.
    TPixelFormat FPendingFormat = pfDevice;
    bool FPendingMonochrome = false;
    int FUpdateCount = 0;
    bool FChangePending = false;
};

// The bits per pixel of a format (32 for pfDevice).
int BitsOfPixelFormat(TPixelFormat format);

extern const TEnumInfo PixelFormatInfo;
extern const TEnumInfo TransparentModeInfo;
