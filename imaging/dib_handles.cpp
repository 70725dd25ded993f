/*
 * Reads the pixels behind a bitmap handle into a DibImage at a chosen depth. BitmapInfoForFormat
 * describes the wanted layout, DIBSizesOf derives the buffer sizes from that description, and
 * ReadDIBits uses both to let GDI convert the rows. The caller's palette is borrowed by a
 * temporary memory context for the length of the read. A failed GDI call ends in EInvalidGraphic.
 */
#include "imaging/dib_handles.h"

#include "imaging/imaging_errors.h"
#include "imaging/imaging_strings.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_transfer.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/palette.h"

#include <cstring>
#include <vector>

namespace {
[[noreturn]] void RaiseInvalidBitmap()
{
    throw EInvalidGraphic(SInvalidBitmap);
}

// Releases the memory context and puts back the palette it was given.
class PaletteContext
{
public:
    explicit PaletteContext(HPALETTE palette) : FDC(CreateCompatibleDC(nullptr))
    {
        // Throwing from the constructor means the destructor does not run, and with no context
        // made there is nothing to release.
        if (FDC == nullptr)
            RaiseInvalidBitmap();
        if (palette != nullptr) {
            FOldPalette = SelectPalette(FDC, palette, FALSE);
            RealizePalette(FDC);
        }
    }
    // The old palette goes back before the context is deleted, so the caller's palette is no
    // longer selected anywhere by this class. The palette itself stays the caller's to delete.
    ~PaletteContext()
    {
        if (FOldPalette != nullptr)
            SelectPalette(FDC, FOldPalette, FALSE);
        DeleteDC(FDC);
    }
    // A copy would delete the same device context a second time.
    PaletteContext(const PaletteContext&) = delete;
    PaletteContext& operator=(const PaletteContext&) = delete;
    HDC Get() const { return FDC; }

private:
    HDC FDC;
    HPALETTE FOldPalette = nullptr;
};
} // namespace

int BitsOfReducibleFormat(TPixelFormat format)
{
    switch (format) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    case pf24bit:
        return 24;
    default:
        return 0;
    }
}

void BitmapInfoForFormat(HBITMAP bitmap, BITMAPINFOHEADER& header, TPixelFormat format)
{
    DIBSECTION section{};
    const int answered = GetObject(bitmap, int(sizeof section), &section);
    if (answered == 0)
        RaiseInvalidBitmap();
    // GetObject fills the whole DIBSECTION only for a DIB section; for a device-dependent bitmap
    // it fills just the leading BITMAP part, so the header must be built from dsBm.
    if (answered >= int(sizeof section) && section.dsBmih.biSize >= kBitmapInfoHeaderSize) {
        header = section.dsBmih;
        header.biSize = DWORD(kBitmapInfoHeaderSize);
    } else {
        header = BITMAPINFOHEADER{};
        header.biSize = DWORD(kBitmapInfoHeaderSize);
        header.biWidth = section.dsBm.bmWidth;
        header.biHeight = section.dsBm.bmHeight;
    }
    const int bits = BitsOfReducibleFormat(format);
    header.biBitCount = WORD(bits != 0 ? bits : section.dsBm.bmPlanes * section.dsBm.bmBitsPixel);
    header.biPlanes = 1;
    if (bits != 0)
        header.biCompression = BI_RGB;  // the depth changes, so the section's own masks no longer apply
    // A size taken over from the section belongs to its old depth, so a chosen format forces a new
    // one.
    if (header.biSizeImage == 0 || bits != 0) {
        const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        header.biSizeImage = DWORD(DibRowBytes(header.biWidth, header.biBitCount)) * DWORD(height);
    }
}

DibSizes DIBSizesOf(HBITMAP bitmap, TPixelFormat format)
{
    BITMAPINFOHEADER header;
    BitmapInfoForFormat(bitmap, header, format);
    DibSizes sizes;
    // This gives 48 bytes for 1 bit, 104 for 4 bits and 1064 for 8 bits. The bit-field case can
    // arise only for a format outside the four, since those force BI_RGB.
    if (header.biBitCount <= 8)
        sizes.InfoSize = kBitmapInfoHeaderSize + 4 * (std::size_t(1) << header.biBitCount);
    else if (header.biCompression == BI_BITFIELDS)
        sizes.InfoSize = kBitmapInfoHeaderSize + 12;
    else
        sizes.InfoSize = kBitmapInfoHeaderSize;
    sizes.ImageSize = header.biSizeImage;
    return sizes;
}

DibImage ReadDIBits(HBITMAP bitmap, HPALETTE palette, TPixelFormat format)
{
    const int bits = BitsOfReducibleFormat(format);
    if (bits == 0)
        RaiseInvalidBitmap();
    const DibSizes sizes = DIBSizesOf(bitmap, format);
    std::vector<std::uint8_t> infoBytes(sizes.InfoSize);
    auto* info = reinterpret_cast<BITMAPINFO*>(infoBytes.data());
    BitmapInfoForFormat(bitmap, info->bmiHeader, format);
    // A positive height makes GetDIBits deliver the rows bottom-up, the order DibImage keeps.
    info->bmiHeader.biHeight = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;

    DibImage dib = MakeDib(info->bmiHeader.biWidth, info->bmiHeader.biHeight, bits);
    PaletteContext context(palette);
    // GDI also writes the colour table, straight after the header in infoBytes, which is why that
    // buffer was sized for both. A short count of lines is treated as failure.
    const int lines = GetDIBits(context.Get(), bitmap, 0, UINT(dib.Height), dib.Pixels.data(), info, DIB_RGB_COLORS);
    if (lines != dib.Height)
        RaiseInvalidBitmap();
    if (bits <= 8) {
        dib.PaletteCount = 1 << bits;
        const auto* table = infoBytes.data() + kBitmapInfoHeaderSize;
        // Each table entry is the bytes blue, green, red, reserved, which read as a little-endian
        // number is the form Palette holds.
        for (int i = 0; i < dib.PaletteCount; ++i)
            std::memcpy(&dib.Palette[std::size_t(i)], table + 4 * i, 4);
    }
    return dib;
}
