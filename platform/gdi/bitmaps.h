#pragma once

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/dib_format.h"

#include <cstdint>
#include <memory>
#include <vector>

// Concrete bitmaps. Device-dependent bitmaps are 32-bit surfaces, or monochrome (1 bit) when
// asked for one; DIB sections keep their bits in the caller-visible layout at any depth.

// Monochrome bitmaps keep only black and white: anything drawn on them is reduced by this test
// (luminance of the colour bytes at or above one half is white).
constexpr bool IsLightPixel(std::uint32_t pixel)
{
    const std::uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return (r * 77 + g * 150 + b * 29) >> 8 >= 128;
}
inline constexpr std::uint32_t kMonoBlack = 0xFF000000;
inline constexpr std::uint32_t kMonoWhite = 0xFFFFFFFF;

// A device-dependent bitmap: 32-bit BGRA pixels, or black-and-white pixels for a monochrome one.
// Pixels start black (all zero for 32 bits, as a new screen-compatible bitmap is).
class DeviceBitmap : public BitmapObject
{
public:
    DeviceBitmap(int width, int height, bool monochrome);

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    int BitsPerPixel() const override { return FMonochrome ? 1 : 32; }
    PixelView BeginDraw() override { return View(); }
    void EndDraw(bool changed) override;
    int Describe(int size, void* buffer) const override;

    PixelView View() { return {FPixels.data(), FWidth, FHeight, FWidth}; }
    // Rows as GetBitmapBits gives them: top-down, each padded to 2 bytes.
    int WidthBytes() const;
    // Replaces size and pixels (rotation); pixels holds width * height values.
    void Reshape(int width, int height, std::vector<std::uint32_t> pixels);

private:
    int FWidth;
    int FHeight;
    bool FMonochrome;
    std::vector<std::uint32_t> FPixels;
};

// A DIB section: the caller's layout at any depth, with a stable pointer to its bits. Drawing
// works on 32-bit pixels: a top-down 32-bit BI_RGB section is drawn on in place; any other layout
// is expanded when drawing starts and packed back when the outermost EndDraw reports a change.
class DibSectionBitmap : public BitmapObject
{
public:
    explicit DibSectionBitmap(DibLayout layout);

    int Width() const override { return FLayout.Width; }
    int Height() const override { return FLayout.Height; }
    int BitsPerPixel() const override { return FLayout.BitsPerPixel; }
    PixelView BeginDraw() override;
    void EndDraw(bool changed) override;
    int Describe(int size, void* buffer) const override;

    const DibLayout& Layout() const { return FLayout; }
    std::uint8_t* Bits() { return FBits.data(); }
    const std::uint8_t* Bits() const { return FBits.data(); }
    // Colour table entries; setting them changes how the existing indices look.
    void SetPalette(int first, const std::uint32_t* colors, int count);
    // Replaces size and pixels (rotation), keeping depth and row order; the bits move.
    void Reshape(int width, int height, const std::vector<std::uint32_t>& pixels);

private:
    bool IsDirect() const { return FLayout.IsPlain32() && FLayout.TopDown; }
    void Unpack();
    void Pack();
    // Whether the shadow still holds exactly what unpacking the bits would give.
    bool ShadowMatchesBits() const { return FShadowValid && FBits == FBitsOfShadow; }

    DibLayout FLayout;
    std::vector<std::uint8_t> FBits;
    // Drawing works on 32-bit pixels; other rows are expanded into this shadow for it. An image
    // list's one-bit mask strip is drawn from one glyph at a time, so the shadow of a packed
    // depth is kept with a copy of the bits it came from and expanded again only when the bits
    // (which callers may write directly at any time) or the palette differ.
    std::vector<std::uint32_t> FShadow;
    std::vector<std::uint8_t> FBitsOfShadow;
    bool FShadowValid = false;
    int FDrawDepth = 0;
    bool FChanged = false;
};

// Bitmap objects for other parts of the drawing layer (the stock 1x1 monochrome bitmap).
std::unique_ptr<BitmapObject> CreateMonochromeBitmapObject(int width, int height);

BitmapObject* FindBitmap(HGDIOBJ handle);

// The largest device-dependent bitmap we make; larger requests fail like an exhausted device.
inline constexpr int kMaxBitmapSide = kMaxDibSide;

// Creation. CreateCompatibleBitmap always answers a 32-bit bitmap, whatever the DC has selected:
// every device here is a 32-bit device, and a fresh memory DC counts as one too. A zero width or
// height gives a 1x1 monochrome bitmap. CreateBitmap makes 1-bit bitmaps, and 32-bit ones for any
// other depth (4, 8, 16, 24, 32), reading the optional bits as top-down rows padded to 2 bytes;
// 4- and 8-bit indices go through the default palettes of DefaultPalette, 16 bits are 5-5-5.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// A compatible bitmap of the header's size, initialised from bits with CBM_INIT.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);

LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);

// Colour tables of the DIB section selected into a memory DC.
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors);
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors);

// CopyImage for bitmaps.
inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_MONOCHROME = 0x0001;
inline constexpr UINT LR_COPYRETURNORG = 0x0004;
inline constexpr UINT LR_COPYDELETEORG = 0x0008;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// Copies a bitmap, scaled to cx x cy when they are not 0. LR_CREATEDIBSECTION makes a DIB section
// of the source's depth (bottom-up), else the copy is device-dependent; LR_MONOCHROME makes it
// monochrome. LR_COPYRETURNORG answers the original itself when it already is what was asked for;
// LR_COPYDELETEORG deletes the original after a copy was made. Icons and cursors are not ours.
HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags);
