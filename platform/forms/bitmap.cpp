/*
 * Keeps one bitmap handle with its size and kind, and changes, draws, loads and saves the picture
 * through it. A new size, format or kind goes through Convert, which carries the pixels across as
 * 32-bit rows. Loads from BMP or DIB bytes build a DIB section in LoadImage, and saves collect a
 * file image in Extract. Replace installs the new handle, after the canvas has given up its DC,
 * and deletes the old one. Replace, Convert and LoadImage send no notice themselves, so their
 * callers finish with Changed, which BeginUpdate and EndUpdate can hold back.
 */
#include "platform/forms/bitmap.h"

#include "platform/classes/classes_errors.h"
#include "platform/classes/resources.h"
#include "platform/forms/bmp_codec.h"
#include "platform/forms/colors.h"
#include "platform/forms/forms_strings.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_transfer.h"
#include "platform/gdi/stock_objects.h"
#include "platform/gdi/top_down_dib.h"
#include "platform/gdi/transparent_blt.h"
#include "platform/rtl/format.h"
#include "platform/rtl/int_text.h"
#include "platform/rtl/global_memory.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <cstring>

// The names stand in the order of the TPixelFormat enumerators, from pfDevice at 0 to pfCustom at
// 8, so a new format has to go in at the same place in both.
const TEnumInfo PixelFormatInfo{
    {"pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit", "pf24bit", "pf32bit", "pfCustom"}};
const TEnumInfo TransparentModeInfo{{"tmAuto", "tmFixed"}};

namespace {
// The largest BMP we read from a stream: a 16384-square 32-bit picture and its headers.
constexpr std::size_t kMaxBmpStreamBytes = std::size_t(1) << 30;

// Pixels of a whole bitmap as 32-bit top-down rows.
std::vector<std::uint32_t> ReadPixels(HBITMAP handle, int width, int height)
{
    // The product is taken in size_t, so large sides do not overflow int. Rows of 32-bit pixels
    // need no padding, so pixel (x, y) sits at y * width + x, which Convert counts on.
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    BITMAPINFO info = TopDownDib32Info(width, height);
    GetDIBits(nullptr, handle, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

void WritePixels(HBITMAP handle, int width, int height, const std::vector<std::uint32_t>& pixels)
{
    // SetDIBits turns the 32-bit pixels into the handle's own depth, so this is where colours are
    // fitted to an indexed palette.
    const BITMAPINFO info = TopDownDib32Info(width, height);
    SetDIBits(nullptr, handle, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
}

// A new bitmap of the format; nullptr when the size cannot be made.
HBITMAP CreateBitmapOf(TPixelFormat format, bool monochrome, TBitmapHandleType type, int width, int height)
{
    // For a DDB the format plays no part: only monochrome decides between one bit and the device's
    // kind. The depths below apply to DIB sections.
    if (type == bmDDB)
        return monochrome ? CreateBitmap(width, height, 1, 1, nullptr)
                          : CreateCompatibleBitmap(nullptr, width, height);
    const int bits = monochrome ? 1 : BitsOfPixelFormat(format);
    BitmapInfoBuffer info{};
    info.Header.biSize = kBitmapInfoHeaderSize;
    info.Header.biWidth = width;
    // 32-bit rows run top-down: the drawing layer then draws on them in place.
    info.Header.biHeight = bits == 32 ? -height : height;
    info.Header.biPlanes = 1;
    info.Header.biBitCount = WORD(bits);
    info.Header.biCompression = BI_RGB;
    // Under BI_RGB, 16 bits mean five bits a channel, which is what pf15bit gets; the sixth green
    // bit needs masks. A monochrome bitmap has bits at 1 whatever the format says, so it must stay
    // out of this branch.
    if (format == pf16bit && !monochrome) {
        info.Header.biCompression = BI_BITFIELDS;
        // Five bits red, six green, five blue, in the room of the first three colour entries.
        info.Colors[0] = RGBQUAD{0x00, 0xF8, 0, 0};
        // RGBQUAD lists blue, green, red and a spare byte, so the bytes read as a little-endian
        // mask: 0xE0, 0x07 is 0x07E0 for green.
        info.Colors[1] = RGBQUAD{0xE0, 0x07, 0, 0};
        info.Colors[2] = RGBQUAD{0x1F, 0x00, 0, 0};
    } else if (bits <= 8) {
        // A new indexed section starts with the default palette, and the old picture is fitted to
        // it when its pixels are written. At most 256 entries are filled, as many as an 8-bit
        // index can reach.
        const auto palette = DefaultPalette(bits);
        const std::size_t count = std::min<std::size_t>(palette.size(), 256);
        for (std::size_t i = 0; i < count; ++i)
            info.Colors[i] = RgbQuadFromPixel(palette[i]);
        info.Header.biClrUsed = DWORD(count);
    }
    return CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, nullptr, nullptr, 0);
}

// Gives nullptr for a bitmap of another kind, so callers also use it to tell DIB sections from
// DDBs.
DibSectionBitmap* FindDib(HBITMAP handle)
{
    return dynamic_cast<DibSectionBitmap*>(FindBitmap(handle));
}

// The order counts: black has to be entry 0 and white entry 1. The high byte of an entry is
// ignored.
bool IsBlackAndWhite(const std::vector<std::uint32_t>& palette)
{
    return palette.size() == 2 && (palette[0] & 0xFFFFFF) == 0 && (palette[1] & 0xFFFFFF) == 0xFFFFFF;
}

TPixelFormat FormatOfBits(int bits, const DibLayout& layout)
{
    switch (bits) {
    case 1:
        return pf1bit;
    case 4:
        return pf4bit;
    case 8:
        return pf8bit;
    case 16:
        // Both 16-bit formats share a depth, so the green mask decides: 0x07E0 has six bits and
        // means pf16bit, while another mask, such as 0x03E0, is reported as pf15bit.
        return layout.GreenMask == 0x07E0 ? pf16bit : pf15bit;
    case 24:
        return pf24bit;
    case 32:
        return pf32bit;
    default:
        return pfCustom;
    }
}

// Selects a bitmap into a temporary memory DC for one blit.
class MemoryDC
{
public:
    explicit MemoryDC(HBITMAP bitmap) : FDC(CreateCompatibleDC(nullptr)), FOld(SelectObject(FDC, bitmap)) {}
    // The former bitmap goes back in before the DC is deleted, so the one blitted is free to be
    // selected elsewhere afterwards.
    ~MemoryDC()
    {
        SelectObject(FDC, FOld);
        DeleteDC(FDC);
    }
    // A copy would restore and delete the same DC a second time.
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC Handle() const { return FDC; }

private:
    // FDC has to stay declared before FOld: members are initialised in this order, and the
    // initialiser of FOld selects into FDC.
    HDC FDC;
    HGDIOBJ FOld;
};
} // namespace

int BitsOfPixelFormat(TPixelFormat format)
{
    switch (format) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    case pf15bit:
    case pf16bit:
        return 16;
    case pf24bit:
        return 24;
    // pfDevice, pf32bit and pfCustom land here. A DIB made while the pending format is still
    // pfDevice therefore gets 32 bits.
    default:
        return 32;
    }
}

// ---- TBitmapCanvas

TBitmapCanvas::~TBitmapCanvas()
{
    FreeContext();
}

// Puts the owner's bitmap into a new memory DC. An empty owner still gets a DC, with FOldBitmap
// left at nullptr so that FreeContext knows there is nothing to put back.
void TBitmapCanvas::CreateHandle()
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr)
        return;
    FOldBitmap = FBitmap->FHandle != nullptr ? SelectObject(dc, FBitmap->FHandle) : nullptr;
    SetHandle(dc);
}

// The order matters: the tools leave while the DC still exists, then the bitmap, and the DC is
// deleted last. Clearing FOldBitmap keeps a stale handle from reaching the next DC.
void TBitmapCanvas::FreeContext()
{
    HDC dc = RawHandle();
    if (dc == nullptr)
        return;
    SetHandle(nullptr); // deselects the tools
    if (FOldBitmap != nullptr)
        SelectObject(dc, FOldBitmap);
    FOldBitmap = nullptr;
    DeleteDC(dc);
}

// ---- TBitmap

TBitmap::TBitmap() = default;

TBitmap::~TBitmap()
{
    // The canvas goes first, because its destructor takes the bitmap out of the DC and GDI does
    // not delete a bitmap that is still selected.
    FCanvas.reset();
    if (FHandle != nullptr)
        DeleteObject(FHandle);
}

TCanvas* TBitmap::GetCanvas()
{
    // Made on first use and kept until the bitmap is destroyed, so the pointer stays good across
    // Dormant and changes of the handle. OnChange leads to Changed, so drawing is reported like
    // other changes.
    if (!FCanvas) {
        FCanvas = std::make_unique<TBitmapCanvas>(this);
        FCanvas->OnChange = TNotifyEvent(this, &TBitmap::Changed);
    }
    return FCanvas.get();
}

void TBitmap::Dormant()
{
    if (FCanvas)
        FCanvas->FreeContext();
}

void TBitmap::Replace(HBITMAP handle, int width, int height, TBitmapHandleType type)
{
    Dormant();
    // Passing the current handle again must not delete it. A null handle sets both sides to 0
    // below, whatever size was passed.
    if (FHandle != nullptr && FHandle != handle)
        DeleteObject(FHandle);
    FHandle = handle;
    FWidth = handle != nullptr ? width : 0;
    FHeight = handle != nullptr ? height : 0;
    FHandleType = type;
}

void TBitmap::Changed(TObject* sender)
{
    // During an update a change is only noted. Otherwise the note is cleared before the base class
    // is called, so a handler that changes the bitmap again starts afresh.
    if (FUpdateCount > 0) {
        FChangePending = true;
        return;
    }
    FChangePending = false;
    TGraphic::Changed(sender);
}

void TBitmap::EndUpdate()
{
    // The first test keeps an unmatched EndUpdate from taking the count below 0. After two nested
    // BeginUpdate calls the count goes 2, 1, 0, so the second EndUpdate reports, and only if a
    // change was noted.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangePending)
        Changed(this);
}

// Makes a bitmap of the asked format and size holding the old picture's pixels where they fit;
// the rest is white, as a new picture is.
void TBitmap::Convert(TPixelFormat format, bool monochrome, TBitmapHandleType type, int width, int height)
{
    if (width < 0 || height < 0)
        throw EInvalidGraphicOperation(SInvalidImageSize);
    // With either side at 0 there are no pixels to hold, so the handle is dropped and the other
    // side becomes 0 too.
    if (width == 0 || height == 0) {
        Replace(nullptr, 0, 0, type);
        return;
    }
    if (width > kMaxBitmapSide || height > kMaxBitmapSide)
        throw EInvalidGraphicOperation(SInvalidImageSize);
    // The new handle is made before the old picture is touched, so a refused size or a failed
    // creation leaves the bitmap as it was.
    HBITMAP handle = CreateBitmapOf(format, monochrome, type, width, height);
    if (handle == nullptr)
        throw EOutOfResources(SOutOfResources);
    std::vector<std::uint32_t> pixels(std::size_t(width) * height, 0xFFFFFFFFu);
    if (FHandle != nullptr) {
        // GetDIBits wants the bitmap out of any DC, so the canvas lets go of it before the pixels
        // are read.
        Dormant();
        const std::vector<std::uint32_t> old = ReadPixels(FHandle, FWidth, FHeight);
        // Growing 2 by 2 to 3 by 3 copies two rows of two pixels: row 1 goes from old index 2 to
        // new index 3, and the last row and column keep the white fill. With an unchanged size the
        // whole picture is copied, which is how a plain format change works.
        const int rows = std::min(height, FHeight), columns = std::min(width, FWidth);
        for (int y = 0; y < rows; ++y)
            std::copy_n(old.begin() + std::size_t(y) * FWidth, columns,
                        pixels.begin() + std::size_t(y) * width);
    }
    WritePixels(handle, width, height, pixels);
    Replace(handle, width, height, type);
}

void TBitmap::SetSize(Integer width, Integer height)
{
    if (width == FWidth && height == FHeight)
        return;
    // Passing on the current format, colour kind and handle type makes a resize keep them. Without
    // a handle the getters return the pending values instead.
    Convert(GetPixelFormat(), GetMonochrome(), FHandleType, width, height);
    Changed(this);
}

void TBitmap::SetHandle(HBITMAP value)
{
    if (value == FHandle)
        return;
    BitmapObject* bitmap = FindBitmap(value);
    // A null handle passes and empties the bitmap. Another handle that FindBitmap does not know is
    // refused before the old picture is given up.
    if (value != nullptr && bitmap == nullptr)
        throw EInvalidGraphic(SInvalidBitmap);
    // The kind is taken from the handle itself; the former FHandleType has no say.
    const TBitmapHandleType type = FindDib(value) != nullptr ? bmDIB : bmDDB;
    Replace(value, bitmap ? bitmap->Width() : 0, bitmap ? bitmap->Height() : 0, type);
    Changed(this);
}

HBITMAP TBitmap::ReleaseHandle()
{
    // The canvas lets go first, so the caller receives a handle that it can select or delete.
    // FHandle is then cleared without DeleteObject, since ownership passes on, and no Changed is
    // sent.
    Dormant();
    HBITMAP handle = FHandle;
    FHandle = nullptr;
    FWidth = FHeight = 0;
    return handle;
}

void TBitmap::SetHandleType(TBitmapHandleType value)
{
    if (value == FHandleType)
        return;
    if (FHandle == nullptr) {
        FHandleType = value;
        // Keeps the pending format in step with the kind. A DDB goes with pfDevice; a DIB needs a
        // real depth, so pfDevice becomes pf32bit, while a depth chosen earlier, such as pf24bit,
        // stays.
        FPendingFormat = value == bmDDB ? pfDevice : (FPendingFormat == pfDevice ? pf32bit : FPendingFormat);
        return;
    }
    // A monochrome DDB becomes a 1-bit DIB and back; a colour DDB a 32-bit DIB.
    const bool monochrome = GetMonochrome();
    const TPixelFormat format = value == bmDIB ? (monochrome ? pf1bit : pf32bit) : pfDevice;
    Convert(format, monochrome, value, FWidth, FHeight);
    Changed(this);
}

TPixelFormat TBitmap::GetPixelFormat() const
{
    // Without a handle this is the format the next SetSize will use, and a pending monochrome
    // outranks FPendingFormat.
    if (FHandle == nullptr)
        return FPendingMonochrome ? pf1bit : FPendingFormat;
    if (FHandleType == bmDDB)
        return GetMonochrome() ? pf1bit : pfDevice;
    const DibSectionBitmap* dib = FindDib(FHandle);
    if (dib == nullptr)
        return pfDevice;
    return FormatOfBits(dib->BitsPerPixel(), dib->Layout());
}

void TBitmap::SetPixelFormat(TPixelFormat value)
{
    // pfCustom is an answer for depths outside the list, not a layout to convert to.
    if (value == pfCustom)
        throw EInvalidGraphic(SInvalidPixelFormat);
    if (value == GetPixelFormat())
        return;
    const TBitmapHandleType type = value == pfDevice ? bmDDB : bmDIB;
    if (FHandle == nullptr) {
        FHandleType = type;
        FPendingFormat = value;
        // An explicit format cancels a pending monochrome, which would otherwise win in
        // GetPixelFormat.
        FPendingMonochrome = false;
        return;
    }
    Convert(value, false, type, FWidth, FHeight);
    Changed(this);
}

bool TBitmap::GetMonochrome() const
{
    if (FHandle == nullptr)
        return FPendingMonochrome;
    // One bit per pixel is not enough for a DIB: with two other colours in its palette it is a
    // pf1bit picture but not a monochrome one.
    if (const DibSectionBitmap* dib = FindDib(FHandle))
        return dib->BitsPerPixel() == 1 && IsBlackAndWhite(dib->Layout().Palette);
    const BitmapObject* bitmap = FindBitmap(FHandle);
    return bitmap != nullptr && bitmap->IsMonochrome();
}

void TBitmap::SetMonochrome(bool value)
{
    if (value == GetMonochrome())
        return;
    if (FHandle == nullptr) {
        FPendingMonochrome = value;
        return;
    }
    // Turning monochrome off has to pick a colour format: 32 bits for a DIB, the device's own for
    // a DDB. The handle type stays the same.
    Convert(value ? pf1bit : (FHandleType == bmDIB ? pf32bit : pfDevice), value, FHandleType, FWidth,
            FHeight);
    Changed(this);
}

void* TBitmap::ScanLine(Integer row)
{
    if (FHandle == nullptr || row < 0 || row >= FHeight)
        throw EInvalidGraphicOperation(SScanLine);
    // The row was checked first, so a bad one converts nothing. The conversion replaces the handle
    // and calls Changed, even though the caller only asked for a pointer.
    if (FHandleType != bmDIB)
        SetHandleType(bmDIB);
    DibSectionBitmap* dib = FindDib(FHandle);
    if (dib == nullptr)
        throw EInvalidGraphicOperation(SScanLine);
    // Drawing calls pack their pixels back into the bits when they end, so the row is current.
    const DibLayout& layout = dib->Layout();
    // The pointer leads into the section's own memory. It is good until the handle is replaced, as
    // by a new size, format or picture, and writing through it sends no Changed. MemoryRow finds
    // the row's place in memory, since sections may be stored either way up.
    return dib->Bits() + std::size_t(layout.MemoryRow(row)) * layout.RowBytes;
}

TColor TBitmap::GetTransparentColor()
{
    if (FTransparentColor == clDefault || FTransparentMode == tmAuto) {
        if (Empty())
            return clDefault;
        // The pixel is read anew on each call, so in auto mode the key follows what is drawn
        // there. The mask drops the high byte.
        return GetCanvas()->GetPixels(0, FHeight - 1) & 0xFFFFFF;
    }
    return FTransparentColor;
}

void TBitmap::SetTransparentColor(TColor value)
{
    if (value == FTransparentColor)
        return;
    FTransparentColor = value;
    // Colour and mode change together: clDefault goes with tmAuto, another colour with tmFixed.
    // SetTransparentMode keeps to this by working through this method instead of setting
    // FTransparentMode.
    FTransparentMode = value == clDefault ? tmAuto : tmFixed;
    Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode value)
{
    if (value == FTransparentMode)
        return;
    // With pixels present, going to tmFixed takes the key in force now, so the bottom-left colour
    // of this moment stays the key even when that pixel is painted over later.
    if (value == tmAuto)
        SetTransparentColor(clDefault);
    else
        SetTransparentColor(GetTransparentColor());
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect)
{
    if (Empty() || canvas == nullptr)
        return;
    TCanvas* own = GetCanvas();
    own->Lock();
    // A canvas that was made dormant builds its DC again here, with the bitmap selected.
    HDC source = own->GetHandle();
    HDC dest = canvas->GetHandle();
    if (GetTransparent()) {
        // Unlike the two branches below, this one does not use the target canvas's copy mode.
        const COLORREF key = ColorToRGB(GetTransparentColor());
        TransparentBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), source, 0, 0, FWidth, FHeight,
                       key);
    } else if (GetMonochrome()) {
        // Black and white pictures draw black and white, whatever the canvas's colours are.
        const COLORREF text = SetTextColor(dest, 0x000000);
        // GDI expands a 1-bit source with the target's text colour for 0 bits and its background
        // colour for 1 bits, so both are set for the blit and put back after it.
        const COLORREF back = SetBkColor(dest, 0xFFFFFF);
        StretchBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), source, 0, 0, FWidth, FHeight,
                   static_cast<DWORD>(canvas->GetCopyMode()));
        SetTextColor(dest, text);
        SetBkColor(dest, back);
    } else {
        StretchBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), source, 0, 0, FWidth, FHeight,
                   static_cast<DWORD>(canvas->GetCopyMode()));
    }
    own->Unlock();
}

void TBitmap::Assign(TPersistent* source)
{
    // No source empties the bitmap and makes it a DDB again, as a new one is.
    if (source == nullptr) {
        Replace(nullptr, 0, 0, bmDDB);
        Changed(this);
        return;
    }
    if (source == this)
        return;
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        HBITMAP copy = nullptr;
        if (bitmap->FHandle != nullptr) {
            // A bitmap can be selected into only one DC at a time, so the source leaves its canvas
            // before it is read. A DIB then travels as a file image, which keeps its depth,
            // palette and masks; a DDB is blitted into a new one of the same colour kind.
            bitmap->Dormant();
            if (bitmap->FHandleType == bmDIB) {
                const BmpImage image = bitmap->Extract();
                LoadImage(image);
            } else {
                copy =
                    CreateBitmapOf(pfDevice, bitmap->GetMonochrome(), bmDDB, bitmap->FWidth, bitmap->FHeight);
                if (copy == nullptr)
                    throw EOutOfResources(SOutOfResources);
                // Both DCs last to the end of this block, so the copy is out of its DC again
                // before Changed gives a handler the chance to draw on it.
                MemoryDC from(bitmap->FHandle), to(copy);
                BitBlt(to.Handle(), 0, 0, bitmap->FWidth, bitmap->FHeight, from.Handle(), 0, 0, SRCCOPY);
                Replace(copy, bitmap->FWidth, bitmap->FHeight, bmDDB);
            }
        } else {
            Replace(nullptr, 0, 0, bitmap->FHandleType);
        }
        FTransparentColor = bitmap->FTransparentColor;
        FTransparentMode = bitmap->FTransparentMode;
        TGraphic::SetTransparent(bitmap->GetTransparent());
        Changed(this);
        return;
    }
    if (auto* graphic = dynamic_cast<TGraphic*>(source)) {
        // Any other picture is drawn onto white.
        BeginUpdate();
        // Emptying first makes SetSize build a fresh picture in the pending format. Otherwise an
        // equal size would return early and keep the old bitmap, and a different one would convert
        // pixels that are about to be painted over.
        Replace(nullptr, 0, 0, FHandleType);
        SetSize(graphic->GetWidth(), graphic->GetHeight());
        if (!Empty()) {
            TCanvas* canvas = GetCanvas();
            canvas->GetBrush()->SetColor(clWhite);
            canvas->FillRect(Rect(0, 0, FWidth, FHeight));
            canvas->Draw(0, 0, graphic);
        }
        // Needed for an empty source: SetSize then finds 0 by 0 already set and returns early, so
        // without this line no change would be noted.
        Changed(this);
        EndUpdate();
        return;
    }
    TGraphic::Assign(source);
}

// ---- streams

BmpImage TBitmap::Extract() const
{
    // Expects a handle. Callers run Dormant beforehand, which this const method cannot do itself.
    BmpImage image;
    BITMAPINFOHEADER& h = image.Header;
    h.biSize = kBitmapInfoHeaderSize;
    h.biWidth = FWidth;
    h.biHeight = FHeight; // files are written bottom-up
    h.biPlanes = 1;
    if (const DibSectionBitmap* dib = FindDib(FHandle)) {
        const DibLayout& layout = dib->Layout();
        h.biBitCount = WORD(layout.BitsPerPixel);
        h.biCompression = layout.Compression;
        if (layout.Compression == BI_BITFIELDS)
            image.Masks = {layout.RedMask, layout.GreenMask, layout.BlueMask};
        for (std::uint32_t color : layout.Palette)
            image.Colors.push_back(RgbQuadFromPixel(color));
        image.Bits.resize(layout.ImageBytes());
        // With a height of 3, file row 0 takes image row 2 and file row 2 takes image row 0.
        // MemoryRow hides whether the section itself is stored top-down.
        for (int y = 0; y < FHeight; ++y) {
            // Bottom-up: file row 0 is the bottom image row.
            const std::uint8_t* from =
                dib->Bits() + std::size_t(layout.MemoryRow(FHeight - 1 - y)) * layout.RowBytes;
            std::copy_n(from, layout.RowBytes, image.Bits.begin() + std::size_t(y) * layout.RowBytes);
        }
        return image;
    }
    const bool monochrome = GetMonochrome();
    h.biBitCount = monochrome ? 1 : 32;
    h.biCompression = BI_RGB;
    BitmapInfoBuffer info{};
    // The header is copied only now, with depth and compression set, because GetDIBits takes from
    // it the layout of the rows to return. For one bit it also fills the colour table, which is
    // picked up below.
    info.Header = h;
    image.Bits.resize(std::size_t(DibRowBytes(FWidth, h.biBitCount)) * FHeight);
    GetDIBits(nullptr, FHandle, 0, UINT(FHeight), image.Bits.data(), info.Info(), DIB_RGB_COLORS);
    if (monochrome)
        image.Colors = {info.Colors[0], info.Colors[1]};
    h.biSizeImage = DWORD(image.Bits.size());
    return image;
}

void TBitmap::LoadImage(const BmpImage& image)
{
    // The section gets the image's own depth, palette and row direction, so the bits can be copied
    // without conversion. A failure throws before Replace, and the old picture stays.
    BitmapInfoBuffer info = MakeBitmapInfo(image);
    void* bits = nullptr;
    HBITMAP handle = CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (handle == nullptr || bits == nullptr)
        throw EInvalidGraphic(SInvalidBitmap);
    // The smaller of the two sizes is copied, so neither buffer is overrun if they differ.
    std::memcpy(bits, image.Bits.data(),
                std::min<std::size_t>(image.Bits.size(), FindDib(handle)->Layout().ImageBytes()));
    Replace(handle, image.Width(), image.Height(), bmDIB);
}

void TBitmap::LoadFromStream(TStream* stream)
{
    const Int64 start = stream->Position();
    const std::vector<std::uint8_t> bytes = ReadRemainingBytes(stream, kMaxBmpStreamBytes, SInvalidBitmap);
    // Nothing left to read gives an empty picture, matching SaveToStream, which writes nothing for
    // one.
    if (bytes.empty()) {
        Replace(nullptr, 0, 0, FHandleType);
        Changed(this);
        return;
    }
    const BmpImage image = ReadBmp(bytes);
    LoadImage(image);
    // The read above may have taken data that follows the picture, so the stream goes back to just
    // behind it. A 2 by 2 picture of 24 bits at position 100 has 54 header bytes and two rows of
    // 8, so the next read starts at 170.
    stream->SetPosition(start + Int64(image.BytesRead));
    Changed(this);
}

void TBitmap::LoadFromDib(std::span<const std::uint8_t> bytes)
{
    LoadImage(ReadDib(bytes));
    Changed(this);
}

namespace {
// The two forms cannot be confused: a DIB starts with its header size, and the sizes ReadDib
// accepts, 12 or 40 to 124, have 0 as their second byte, not 'M'.
BmpImage ReadResourceImage(std::span<const std::uint8_t> bytes)
{
    // Resource tables keep bitmaps without the file header; our own build may embed whole files.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return ReadBmp(bytes);
    return ReadDib(bytes);
}
} // namespace

void TBitmap::LoadFromResourceName(HINSTANCE, const AnsiString& name)
{
    std::span<const std::uint8_t> bytes;
    if (!FindResourceBytes(name.c_str(), RT_BITMAP, bytes))
        throw EResNotFound(Format(SResNotFound, {name}));
    LoadImage(ReadResourceImage(bytes));
    Changed(this);
}

void TBitmap::LoadFromResourceID(HINSTANCE, Integer id)
{
    std::span<const std::uint8_t> bytes;
    // An id is reported with a number sign, so a missing 101 appears as #101 in the message.
    if (!FindResourceBytes(IntResource{Word(id)}, RT_BITMAP, bytes))
        throw EResNotFound(Format(SResNotFound, {"#" + IntToStr(id)}));
    LoadImage(ReadResourceImage(bytes));
    Changed(this);
}

void TBitmap::SaveToStream(TStream* stream)
{
    if (Empty())
        return;
    Dormant();
    const std::vector<std::uint8_t> bytes = WriteBmp(Extract());
    stream->WriteBuffer(bytes.data(), Longint(bytes.size()));
}

void TBitmap::ReadData(TStream* stream)
{
    const std::uint32_t size = stream->ReadU32LE();
    // The length comes from the data, so it is compared with what is left before that many bytes
    // are allocated.
    const Int64 remaining = stream->Size() - stream->Position();
    if (Int64(size) > remaining)
        throw EInvalidGraphic(SInvalidBitmap);
    std::vector<std::uint8_t> bytes(size);
    if (size > 0)
        stream->ReadBuffer(bytes.data(), Longint(size));
    // A length of 0 is how WriteData stores an empty picture.
    if (bytes.empty()) {
        Replace(nullptr, 0, 0, FHandleType);
    } else {
        // The length has already set how far the stream moves, so there is no stepping back as in
        // LoadFromStream.
        LoadImage(ReadBmp(bytes));
    }
    Changed(this);
}

void TBitmap::WriteData(TStream* stream)
{
    std::vector<std::uint8_t> bytes;
    if (!Empty()) {
        Dormant();
        bytes = WriteBmp(Extract());
    }
    // The length is written even for an empty picture, so ReadData can tell where the next item
    // begins.
    stream->WriteU32LE(std::uint32_t(bytes.size()));
    if (!bytes.empty())
        stream->WriteBuffer(bytes.data(), Longint(bytes.size()));
}

void TBitmap::LoadFromClipboardFormat(Word format, HANDLE data, HPALETTE palette)
{
    (void)palette;
    if (format == CF_BITMAP) {
        // The clipboard goes on owning its handle, while SetHandle takes over what it is given, so
        // a copy goes in. SetHandle also reports the change.
        HANDLE copy = CopyImage(data, IMAGE_BITMAP, 0, 0, 0);
        if (copy == nullptr)
            throw EInvalidGraphic(SInvalidBitmap);
        SetHandle(static_cast<HBITMAP>(copy));
        return;
    }
    if (format == CF_DIB) {
        HGLOBAL memory = static_cast<HGLOBAL>(data);
        const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(memory));
        if (bytes == nullptr)
            throw EInvalidGraphic(SInvalidBitmap);
        // The block may be larger than the picture; ReadDib stops after the rows its header calls
        // for.
        const std::size_t size = GlobalSize(memory);
        try {
            LoadFromDib({bytes, size});
        } catch (...) {
            // The memory is unlocked on the failing way out too, and the exception then goes on to
            // the caller.
            GlobalUnlock(memory);
            throw;
        }
        GlobalUnlock(memory);
        return;
    }
    TGraphic::LoadFromClipboardFormat(format, data, palette);
}

void TBitmap::SaveToClipboardFormat(Word& format, HANDLE& data, HPALETTE& palette)
{
    // The receiver gets a copy, so this bitmap can change or delete its own handle afterwards. An
    // empty bitmap gives nullptr as data.
    format = CF_BITMAP;
    palette = nullptr;
    data = FHandle != nullptr ? CopyImage(FHandle, IMAGE_BITMAP, 0, 0, 0) : nullptr;
}

template <> void ClassDescription<TBitmap>::Describe(TClassTables& t)
{
    t.Property("Transparent", &TBitmap::GetTransparent, &TBitmap::SetTransparent).Default(false);
    // Setting the colour fixes the mode too, so the key reads back whether or not the pixels
    // are there yet when the mode is read.
    t.Property("TransparentColor", &TBitmap::GetFixedTransparentColor, &TBitmap::SetTransparentColor)
        .Stored(&TBitmap::IsTransparentColorStored)
        .NamedValues(ColorIdentMap);
    // When a stored colour has been set first, setting tmFixed here finds the mode already in
    // place and changes nothing.
    t.Property("TransparentMode", &TBitmap::GetTransparentMode, &TBitmap::SetTransparentMode,
               TransparentModeInfo)
        .Default(tmAuto);
}

IMPLEMENT_CLASS(TBitmapCanvas)
IMPLEMENT_CLASS(TBitmap)
