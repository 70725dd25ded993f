/*
 * Creates and converts GDI bitmaps of two kinds: device bitmaps that hold 32-bit pixels directly,
 * and DIB sections whose caller-visible bits are the master copy. Creation calls check sizes,
 * build the object and register it for a handle; later calls find the object again from that
 * handle. Drawing on a DIB section goes through BeginDraw, usually a 32-bit shadow, and EndDraw,
 * so code here that changes the bits or the palette must also drop the shadow's validity flag.
 * CopyImage builds a new bitmap, stretches the source into it between two draw scopes and
 * registers it last.
 */
#include "platform/gdi/bitmaps.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_transfer.h"
#include "platform/gdi/stretch.h"
#include "platform/rtl/verify.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr DWORD kGdiErrorNotEnoughMemory = 8;

// Reduces pixels to exactly kMonoWhite or kMonoBlack. GetBitmapBits compares with kMonoWhite bit
// for bit, alpha included, so a monochrome bitmap must not be left holding any other kind of
// white.
void Normalise(std::uint32_t* pixels, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = IsLightPixel(pixels[i]) ? kMonoWhite : kMonoBlack;
}

bool SizeIsAcceptable(int width, int height, int maxSide)
{
    // The product is taken in 64 bits so that it cannot overflow an int before it is compared.
    // Zero sides are refused here, so callers that give zero a meaning must test for it first.
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
           std::int64_t(width) * height <= kMaxDibPixels;
}

// Within the limits a request can still meet an exhausted machine; the API answers that as a
// failure, not an exception.
template <typename F> HBITMAP Allocating(F make)
{
    // Only std::bad_alloc becomes a null handle with a last error; anything else thrown by make
    // passes through.
    try {
        return make();
    } catch (const std::bad_alloc&) {
        SetGdiLastError(kGdiErrorNotEnoughMemory);
        return nullptr;
    }
}

HBITMAP AddBitmap(std::unique_ptr<BitmapObject> bitmap)
{
    return static_cast<HBITMAP>(AddGdiObject(std::move(bitmap)));
}

// Unpacks 2-byte-padded top-down device rows of the given depth into 32-bit pixels.
void ReadDeviceRows(const std::uint8_t* bits, int width, int height, int bitsPerPixel, std::uint32_t* pixels)
{
    // Rounds a row up to whole 16-bit words: 17 pixels of 1 bit give (17 + 15) / 16 * 2 = 4 bytes,
    // and 5 pixels of 4 bits also give 4.
    const int rowBytes = ((width * bitsPerPixel + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bits + std::size_t(y) * rowBytes;
        std::uint32_t* out = pixels + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            switch (bitsPerPixel) {
            case 1:
                // The leftmost pixel is the highest bit of its byte: x = 10 reads bit 7 - 2 = 5 of
                // byte 1.
                out[x] = (row[x >> 3] >> (7 - (x & 7))) & 1 ? kMonoWhite : kMonoBlack;
                break;
            case 4:
                // Even x takes the high nibble, odd x the low one.
                out[x] = DefaultPalette(4)[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
                break;
            case 8:
                out[x] = DefaultPalette(8)[row[x]];
                break;
            case 16: {
                // A little-endian 5-5-5 value. Channels are scaled to 0..255 with rounding: 31
                // gives (7905 + 15) / 31 = 255, and 16 gives (4080 + 15) / 31 = 132.
                const std::uint32_t v = row[2 * x] | row[2 * x + 1] << 8;
                const std::uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                out[x] = 0xFF000000u | ((r * 255 + 15) / 31) << 16 | ((g * 255 + 15) / 31) << 8 |
                         ((b * 255 + 15) / 31);
                break;
            }
            case 24:
                // The bytes lie blue, green, red; the missing alpha is filled in as opaque.
                out[x] = 0xFF000000u | std::uint32_t(row[3 * x + 2]) << 16 |
                         std::uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
                break;
            default:
                // 32-bit pixels are taken as they are, alpha byte included. memcpy is used because
                // the caller's buffer need not be aligned.
                std::memcpy(&out[x], row + 4 * x, 4);
                break;
            }
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// DeviceBitmap

DeviceBitmap::DeviceBitmap(int width, int height, bool monochrome)
    : FWidth(width), FHeight(height), FMonochrome(monochrome),
      FPixels(std::size_t(width) * height, monochrome ? kMonoBlack : 0u)
{
}

void DeviceBitmap::EndDraw(bool changed)
{
    // Drawing works in full colour even on a monochrome bitmap, so the whole surface is reduced
    // again after a change. Without this, greys and colours would stay behind and GetBitmapBits
    // would report them as black.
    if (changed && FMonochrome)
        Normalise(FPixels.data(), FPixels.size());
}

int DeviceBitmap::WidthBytes() const
{
    // This is the padding ReadDeviceRows expects, so the output of GetBitmapBits can be fed back
    // to SetBitmapBits. At 32 bits it comes to exactly 4 * width.
    return ((FWidth * BitsPerPixel() + 15) / 16) * 2;
}

// A null buffer asks for the size needed; a buffer smaller than BITMAP gets nothing and the answer
// 0.
int DeviceBitmap::Describe(int size, void* buffer) const
{
    if (!buffer)
        return sizeof(BITMAP);
    if (size < int(sizeof(BITMAP)))
        return 0;
    BITMAP bitmap;
    bitmap.bmType = 0;
    bitmap.bmWidth = FWidth;
    bitmap.bmHeight = FHeight;
    bitmap.bmWidthBytes = WidthBytes();
    bitmap.bmPlanes = 1;
    bitmap.bmBitsPixel = WORD(BitsPerPixel());
    // A device bitmap has no caller-visible bits, so no pointer is given out.
    bitmap.bmBits = nullptr;
    std::memcpy(buffer, &bitmap, sizeof(bitmap));
    return sizeof(BITMAP);
}

void DeviceBitmap::Reshape(int width, int height, std::vector<std::uint32_t> pixels)
{
    // The count must match because View() describes FWidth x FHeight pixels over this vector.
    // Views taken before this call point into the old buffer and must not be used afterwards.
    Verify(pixels.size() == std::size_t(width) * height);
    FWidth = width;
    FHeight = height;
    FPixels = std::move(pixels);
}

// ---------------------------------------------------------------------------------------------
// DibSectionBitmap

DibSectionBitmap::DibSectionBitmap(DibLayout layout)
    : FLayout(std::move(layout)), FBits(FLayout.ImageBytes(), 0)
{
}

// Expands the whole image into top-down 32-bit rows. MemoryRow finds the stored row of picture
// line y, which differs from y in a bottom-up image.
void DibSectionBitmap::Unpack()
{
    FShadow.resize(std::size_t(FLayout.Width) * FLayout.Height);
    for (int y = 0; y < FLayout.Height; ++y)
        UnpackDibRow(FLayout, FBits.data() + std::size_t(FLayout.MemoryRow(y)) * FLayout.RowBytes,
                     FShadow.data() + std::size_t(y) * FLayout.Width);
    // 32-bit rows are only copied, which costs what comparing them would: those are not kept.
    FShadowValid = !FLayout.IsPlain32();
    // The copy lets the next BeginDraw notice writes made through the caller's raw pointer, which
    // no call here reports.
    if (FShadowValid)
        FBitsOfShadow = FBits;
}

// The reverse of Unpack: rewrites the rows in place from the shadow, so the address the caller
// holds stays good.
void DibSectionBitmap::Pack()
{
    for (int y = 0; y < FLayout.Height; ++y)
        PackDibRow(FLayout, FShadow.data() + std::size_t(y) * FLayout.Width,
                   FBits.data() + std::size_t(FLayout.MemoryRow(y)) * FLayout.RowBytes);
}

PixelView DibSectionBitmap::BeginDraw()
{
    // BeginDraw and EndDraw both test IsDirect, so a direct section leaves FDrawDepth alone and is
    // drawn on without the shadow.
    if (IsDirect())
        return {reinterpret_cast<std::uint32_t*>(FBits.data()), FLayout.Width, FLayout.Height, FLayout.Width};
    // The caller may have written the bits directly since the last drawing: expand afresh
    // unless they are byte for byte the ones the shadow came from.
    if (FDrawDepth++ == 0) {
        // Reached by the outermost call only. A nested one, as when a bitmap is blitted onto
        // itself, must get the same shadow with the drawing done so far; expanding again would
        // discard what is not packed yet.
        FChanged = false;
        if (!ShadowMatchesBits())
            Unpack();
    }
    return {FShadow.data(), FLayout.Width, FLayout.Height, FLayout.Width};
}

void DibSectionBitmap::EndDraw(bool changed)
{
    if (IsDirect())
        return;
    Verify(FDrawDepth > 0);
    // A change reported by an inner scope is remembered here, because packing waits until the
    // outermost one closes.
    FChanged = FChanged || changed;
    if (--FDrawDepth == 0 && FChanged) {
        // Packing may round colours or drop alpha: the shadow is expanded again next time.
        Pack();
        FShadowValid = false;
    }
}

int DibSectionBitmap::Describe(int size, void* buffer) const
{
    if (!buffer)
        return sizeof(DIBSECTION);
    if (size < int(sizeof(BITMAP)))
        return 0;
    DIBSECTION section;
    section.dsBm.bmType = 0;
    section.dsBm.bmWidth = FLayout.Width;
    section.dsBm.bmHeight = FLayout.Height;
    section.dsBm.bmWidthBytes = FLayout.RowBytes;
    section.dsBm.bmPlanes = 1;
    section.dsBm.bmBitsPixel = WORD(FLayout.BitsPerPixel);
    // The address of the live bits, so writing through it changes the picture. It holds until
    // Reshape replaces them or the bitmap is destroyed.
    section.dsBm.bmBits = const_cast<std::uint8_t*>(FBits.data());
    // A caller that knows only BITMAP gets that part, and its size as the answer.
    if (size < int(sizeof(DIBSECTION))) {
        std::memcpy(buffer, &section.dsBm, sizeof(BITMAP));
        return sizeof(BITMAP);
    }
    BITMAPINFOHEADER& header = section.dsBmih;
    header.biSize = kBitmapInfoHeaderSize;
    header.biWidth = FLayout.Width;
    // A negative height is how a DIB header marks top-down rows.
    header.biHeight = FLayout.TopDown ? -FLayout.Height : FLayout.Height;
    header.biPlanes = 1;
    header.biBitCount = WORD(FLayout.BitsPerPixel);
    header.biCompression = FLayout.Compression;
    header.biSizeImage = DWORD(FLayout.ImageBytes());
    header.biClrUsed = DWORD(FLayout.Palette.size());
    if (FLayout.Compression == BI_BITFIELDS) {
        section.dsBitfields[0] = FLayout.RedMask;
        section.dsBitfields[1] = FLayout.GreenMask;
        section.dsBitfields[2] = FLayout.BlueMask;
    }
    std::memcpy(buffer, &section, sizeof(section));
    return sizeof(DIBSECTION);
}

void DibSectionBitmap::SetPalette(int first, const std::uint32_t* colors, int count)
{
    for (int i = 0; i < count && first + i < int(FLayout.Palette.size()); ++i)
        FLayout.Palette[std::size_t(first + i)] = colors[i];
    // ShadowMatchesBits compares bits alone and would miss a palette change, so the shadow is
    // dropped explicitly.
    FShadowValid = false;
}

void DibSectionBitmap::Reshape(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    // An open draw scope would still hold a view of the old shadow, hence the check on the depth.
    Verify(FDrawDepth == 0 && pixels.size() == std::size_t(width) * height);
    FLayout.Width = width;
    FLayout.Height = height;
    FLayout.RowBytes = DibRowBytes(width, FLayout.BitsPerPixel);
    // Filling with 0 gives the padding at the row ends a defined value. The address answered by
    // Bits() may change here.
    FBits.assign(FLayout.ImageBytes(), 0);
    FShadow = pixels;
    Pack();
    FShadowValid = false;
}

// ---------------------------------------------------------------------------------------------
// Creation

std::unique_ptr<BitmapObject> CreateMonochromeBitmapObject(int width, int height)
{
    return std::make_unique<DeviceBitmap>(width, height, true);
}

BitmapObject* FindBitmap(HGDIOBJ handle)
{
    return FindGdiObjectOf<BitmapObject>(handle);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    // A null dc is accepted, while any other must be known; nothing more is read from it.
    if (dc && !FindDC(dc)) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return nullptr;
    }
    // Zero is tested before SizeIsAcceptable, which would refuse it.
    if (width == 0 || height == 0)
        return AddBitmap(std::make_unique<DeviceBitmap>(1, 1, true));
    if (!SizeIsAcceptable(width, height, kMaxBitmapSide)) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    return Allocating([&] { return AddBitmap(std::make_unique<DeviceBitmap>(width, height, false)); });
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width == 0 || height == 0)
        return AddBitmap(std::make_unique<DeviceBitmap>(1, 1, true));
    const bool known = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 ||
                       bitsPerPixel == 24 || bitsPerPixel == 32;
    if (planes != 1 || !known || !SizeIsAcceptable(width, height, kMaxBitmapSide)) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    return Allocating([&] {
        // Depths above 1 are expanded to 32 bits, so the depth asked for is not kept and
        // BitsPerPixel answers 32 later.
        auto bitmap = std::make_unique<DeviceBitmap>(width, height, bitsPerPixel == 1);
        if (bits)
            ReadDeviceRows(static_cast<const std::uint8_t*>(bits), width, height, int(bitsPerPixel),
                           bitmap->View().Pixels);
        return AddBitmap(std::move(bitmap));
    });
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap)
{
    if (!bitmap) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel,
                        bitmap->bmBits);
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset)
{
    (void)offset;
    // Cleared before the checks, so a refused call leaves the caller with null rather than a stale
    // pointer.
    if (bits)
        *bits = nullptr;
    if (dc && !FindDC(dc)) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return nullptr;
    }
    // File-mapping sections do not exist here; the bits always live in our own memory.
    std::optional<DibLayout> layout = section ? std::nullopt : DescribeDib(info, usage);
    if (!layout) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    return Allocating([&] {
        auto bitmap = std::make_unique<DibSectionBitmap>(std::move(*layout));
        // Read before the move, which empties the unique_ptr. The object itself stays where it is,
        // so the address remains good.
        void* memory = bitmap->Bits();
        HBITMAP handle = AddBitmap(std::move(bitmap));
        if (bits)
            *bits = memory;
        return handle;
    });
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage)
{
    if (!header) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP bitmap = CreateCompatibleBitmap(dc, header->biWidth, height);
    if (!bitmap || !(init & CBM_INIT))
        return bitmap;
    // The caller gets either an initialised bitmap or null, so the new one is deleted again when
    // no line was set.
    if (SetDIBits(dc, bitmap, 0, UINT(height), bits, info, usage) == 0) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

LONG GetBitmapBits(HBITMAP handle, LONG size, void* bits)
{
    DeviceBitmap* bitmap = FindGdiObjectOf<DeviceBitmap>(handle);
    if (!bitmap || size < 0 || !bits) {
        SetGdiLastError(bitmap ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return 0;
    }
    const int rowBytes = bitmap->WidthBytes();
    // Only whole rows are delivered: a monochrome bitmap 10 wide and 8 high has 2-byte rows, so
    // size 5 gives 2 rows and the answer 4.
    const int rows = std::min(bitmap->Height(), size / rowBytes);
    const PixelView view = bitmap->View();
    auto* out = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < rows; ++y) {
        std::uint8_t* row = out + std::size_t(y) * rowBytes;
        if (bitmap->IsMonochrome()) {
            // Cleared first because the loop only sets bits, for white pixels; this zeroes the
            // padding too.
            std::memset(row, 0, std::size_t(rowBytes));
            for (int x = 0; x < view.Width; ++x)
                if (view.At(x, y) == kMonoWhite)
                    row[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
        } else {
            std::memcpy(row, view.Row(y), std::size_t(rowBytes));
        }
    }
    return LONG(rows) * rowBytes;
}

LONG SetBitmapBits(HBITMAP handle, DWORD size, const void* bits)
{
    DeviceBitmap* bitmap = FindGdiObjectOf<DeviceBitmap>(handle);
    if (!bitmap || !bits) {
        SetGdiLastError(bitmap ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return 0;
    }
    const int rowBytes = bitmap->WidthBytes();
    // Counted in DWORD so that a size above the int range is not taken as negative. Rows beyond
    // the supplied bytes keep their old pixels.
    const int rows = int(std::min<DWORD>(DWORD(bitmap->Height()), size / DWORD(rowBytes)));
    // At 1 bit ReadDeviceRows writes just kMonoWhite and kMonoBlack, so no Normalise is needed
    // afterwards.
    ReadDeviceRows(static_cast<const std::uint8_t*>(bits), bitmap->Width(), rows, bitmap->BitsPerPixel(),
                   bitmap->View().Pixels);
    return LONG(rows) * rowBytes;
}

namespace {

DibSectionBitmap* SelectedSection(HDC dc)
{
    // Null for an unknown DC and also when the selected bitmap is not a DIB section; both colour
    // table calls then answer 0.
    DeviceContext* context = FindDC(dc);
    return context ? dynamic_cast<DibSectionBitmap*>(context->SelectedBitmap()) : nullptr;
}

} // namespace

UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors)
{
    DibSectionBitmap* bitmap = SelectedSection(dc);
    if (!bitmap || !colors)
        return 0;
    const std::vector<std::uint32_t>& palette = bitmap->Layout().Palette;
    UINT n = 0;
    // Stops at the end of the table: start 14 and count 8 on 16 entries give 2.
    for (; n < count && start + n < palette.size(); ++n)
        colors[n] = RgbQuadFromPixel(palette[start + n]);
    return n;
}

UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors)
{
    DibSectionBitmap* bitmap = SelectedSection(dc);
    // start has to be checked first, because the subtraction below is unsigned and would wrap to a
    // huge count.
    if (!bitmap || !colors || start >= bitmap->Layout().Palette.size())
        return 0;
    const UINT n = std::min<UINT>(count, UINT(bitmap->Layout().Palette.size()) - start);
    std::vector<std::uint32_t> values(n);
    for (UINT i = 0; i < n; ++i)
        values[i] = PixelFromRgbQuad(colors[i]);
    bitmap->SetPalette(int(start), values.data(), int(n));
    return n;
}

// ---------------------------------------------------------------------------------------------
// CopyImage

HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags)
{
    // Types other than IMAGE_BITMAP end up like a bad handle.
    BitmapObject* source = type == IMAGE_BITMAP ? FindBitmap(image) : nullptr;
    if (!source || cx < 0 || cy < 0) {
        SetGdiLastError(source ? kGdiErrorInvalidParameter : kGdiErrorInvalidHandle);
        return nullptr;
    }
    const int width = cx ? cx : source->Width();
    const int height = cy ? cy : source->Height();
    const bool wantSection = flags & LR_CREATEDIBSECTION;
    // A monochrome source makes a device copy monochrome without being asked. A section copy takes
    // the source's depth instead, which is 1 bit in that case too.
    const bool wantMono = (flags & LR_MONOCHROME) || (source->IsMonochrome() && !wantSection);
    const bool isSection = dynamic_cast<DibSectionBitmap*>(source) != nullptr;
    // The original is answered undeleted even with LR_COPYDELETEORG, since nothing was copied and
    // the caller goes on using it.
    if ((flags & LR_COPYRETURNORG) && width == source->Width() && height == source->Height() &&
        wantSection == isSection && (!(flags & LR_MONOCHROME) || source->IsMonochrome()))
        return image;

    std::unique_ptr<BitmapObject> copy;
    if (wantSection) {
        const int depth = wantMono ? 1 : source->BitsPerPixel();
        // Room for the header and the largest colour table, 256 entries at 8 bits. The vector
        // starts zeroed, which covers the header fields not set below.
        std::vector<std::uint8_t> infoBytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* info = reinterpret_cast<BITMAPINFO*>(infoBytes.data());
        info->bmiHeader.biSize = kBitmapInfoHeaderSize;
        info->bmiHeader.biWidth = width;
        info->bmiHeader.biHeight = height;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = WORD(depth);
        info->bmiHeader.biCompression = BI_RGB;
        if (depth <= 8) {
            const auto* sourceSection = dynamic_cast<DibSectionBitmap*>(source);
            // The source's own colour table is carried over so that indexed colours keep their
            // look; monochrome requests and sources without a table get the default one.
            std::vector<std::uint32_t> palette =
                sourceSection && !wantMono && !sourceSection->Layout().Palette.empty()
                    ? sourceSection->Layout().Palette
                    : std::vector<std::uint32_t>(DefaultPalette(depth).begin(), DefaultPalette(depth).end());
            info->bmiHeader.biClrUsed = DWORD(palette.size());
            for (std::size_t i = 0; i < palette.size(); ++i)
                DibColorTable(info)[i] = RgbQuadFromPixel(palette[i]);
        }
        std::optional<DibLayout> layout = DescribeDib(info, DIB_RGB_COLORS);
        if (!layout) {
            SetGdiLastError(kGdiErrorInvalidParameter);
            return nullptr;
        }
        copy = std::make_unique<DibSectionBitmap>(std::move(*layout));
    } else {
        copy = std::make_unique<DeviceBitmap>(width, height, wantMono);
    }
    {
        // Closing these scopes at the end of the block packs the bits of a section copy.
        // Registering the copy and deleting the original come afterwards, when neither bitmap is
        // open for drawing.
        BitmapDrawScope from(*source);
        BitmapDrawScope to(*copy);
        const PixelView& target = to.View();
        StretchScratch scratch;
        StretchPixels(from.View(), TRect{0, 0, source->Width(), source->Height()}, false, false, width,
                      height, TRect{0, 0, width, height}, StretchFilter::Nearest, target.Pixels,
                      target.Stride, scratch);
        // Reduced by luminance before packing, so a 1-bit section is packed from pixels that are
        // exactly black or white.
        if (wantMono && !source->IsMonochrome())
            for (int y = 0; y < height; ++y)
                Normalise(target.Row(y), std::size_t(width));
        to.MarkChanged();
    }
    HANDLE result = AddBitmap(std::move(copy));
    if (flags & LR_COPYDELETEORG)
        DeleteObject(image);
    return result;
}
