/*
 * Holds one picture from an icon file as a window-manager handle that the object owns, and draws,
 * copies, loads and saves it. Loading puts the chosen image into the handle, which knows just a
 * mask, and, if the image has an alpha channel, also into a premultiplied picture used for
 * drawing. The handle, its size, the kept file bytes and that picture belong together, so they are
 * replaced or dropped as a set. The methods that take a new icon prepare its handle before Clear,
 * which leaves the old icon in place when the new one is refused.
 */
#include "platform/forms/icon.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/forms_strings.h"
#include "platform/forms/ico_codec.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dib_transfer.h"
#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/device_context.h"
#include "platform/user/cursors.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <cstring>

namespace {
// Icon files are small; the largest legitimate one holds a few 256-square images.
constexpr std::size_t kMaxIconStreamBytes = std::size_t(16) << 20;

// The image's pixels as 0xAARRGGBB, rows top-down, and its mask (1: transparent).
void UnpackIconImage(const IcoImage& image, std::vector<std::uint32_t>& pixels,
                     std::vector<std::uint8_t>& mask)
{
    const BmpImage& dib = image.Dib;
    const std::vector<DWORD> masks(dib.Masks.begin(), dib.Masks.end());
    const std::optional<DibLayout> layout = DescribeDib(dib.Header, dib.Colors, masks);
    if (!layout)
        throw EInvalidGraphic(SInvalidIcon);
    const int width = dib.Width(), height = dib.Height();
    // Mask rows have their own padded length, apart from that of the colour rows: at one bit a
    // pixel, 48 pixels take 6 bytes, padded to 8.
    const int maskRowBytes = DibRowBytes(width, 1);
    pixels.assign(std::size_t(width) * height, 0);
    mask.assign(std::size_t(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        // Icon rows are stored bottom-up, the mask rows likewise.
        const int stored = height - 1 - y;
        UnpackDibRow(*layout, dib.Bits.data() + std::size_t(stored) * layout->RowBytes,
                     pixels.data() + std::size_t(y) * width);
        const std::uint8_t* maskRow = dib.MaskBits.data() + std::size_t(stored) * maskRowBytes;
        // The leftmost pixel is the high bit: x = 10 reads byte 1, shifted right by 5.
        for (int x = 0; x < width; ++x)
            mask[std::size_t(y) * width + x] = (maskRow[x / 8] >> (7 - x % 8)) & 1;
    }
}

// A 32-bit image whose top bytes are all zero is treated as having no alpha. Taken at face value
// they would make the whole picture invisible, so its mask decides instead.
bool HasAlphaChannel(const IcoImage& image, const std::vector<std::uint32_t>& pixels)
{
    return image.Dib.Header.biBitCount == 32 &&
           std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) != 0; });
}

// The picture premultiplied by its alpha, for blending.
std::unique_ptr<TBitmap> AlphaPicture(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<std::uint32_t*>(bitmap->ScanLine(y));
        for (int x = 0; x < width; ++x) {
            // For 0x80FF0000 the alpha is 128 and red becomes 255 * 128 / 255 = 128, giving
            // 0x80800000.
            const std::uint32_t p = pixels[std::size_t(y) * width + x], a = p >> 24;
            row[x] = a << 24 | Div255(((p >> 16) & 0xFF) * a) << 16 | Div255(((p >> 8) & 0xFF) * a) << 8 |
                     Div255((p & 0xFF) * a);
        }
    }
    return bitmap;
}

// Rows of a bitmap at the given depth, bottom-up, for writing.
std::vector<std::uint8_t> RowsOf(HBITMAP bitmap, int width, int height, int bits)
{
    BitmapInfoBuffer info{};
    info.Header.biSize = kBitmapInfoHeaderSize;
    info.Header.biWidth = width;
    // A positive height asks GetDIBits for bottom-up rows, the order the icon file stores.
    info.Header.biHeight = height;
    info.Header.biPlanes = 1;
    info.Header.biBitCount = WORD(bits);
    std::vector<std::uint8_t> rows(std::size_t(DibRowBytes(width, bits)) * height);
    GetDIBits(nullptr, bitmap, 0, UINT(height), rows.data(), info.Info(), DIB_RGB_COLORS);
    return rows;
}
} // namespace

HICON CreateIconFromImage(const IcoImage& image, bool isIcon)
{
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> mask;
    UnpackIconImage(image, pixels, mask);
    const bool alpha = HasAlphaChannel(image, pixels);
    IconImage icon;
    icon.Width = image.Dib.Width();
    icon.Height = image.Dib.Height();
    icon.IsIcon = isIcon;
    // An icon's hot spot is its centre, (16, 16) for 32 x 32; a cursor brings its own from the
    // file.
    icon.HotSpot = isIcon ? TPoint{icon.Width / 2, icon.Height / 2} : TPoint{image.HotX, image.HotY};
    icon.Mask.resize(mask.size());
    icon.Colors.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // An alpha icon drawn through a mask shows what is not fully transparent.
        const bool transparent = alpha ? (pixels[i] >> 24) == 0 : mask[i] != 0;
        icon.Mask[i] = transparent ? 1 : 0;
        // An alpha pixel such as 0x40FF0000 becomes solid 0xFF0000 here, for the handle has no
        // partial transparency. Fully transparent alpha pixels are set to 0, while a masked icon
        // keeps the colours stored under its mask.
        icon.Colors[i] = alpha && transparent ? 0 : pixels[i] & 0xFFFFFF;
    }
    HICON handle = AddIconImage(std::move(icon));
    if (handle == nullptr)
        throw EInvalidGraphic(SInvalidIcon);
    return handle;
}

TIcon::~TIcon()
{
    if (FHandle != nullptr)
        DestroyIcon(FHandle);
}

// Does not call Changed; callers that need the notice send it once the new state is complete. The
// requested size stays for the next load.
void TIcon::Clear()
{
    if (FHandle != nullptr)
        DestroyIcon(FHandle);
    FHandle = nullptr;
    FWidth = FHeight = 0;
    FData.clear();
    FAlphaPicture.reset();
}

void TIcon::SetWidth(Integer value)
{
    if (FHandle != nullptr) {
        if (value != FWidth)
            throw EInvalidGraphicOperation(SChangeIconSize);
        return;
    }
    FRequestedWidth = value;
}

void TIcon::SetHeight(Integer value)
{
    if (FHandle != nullptr) {
        if (value != FHeight)
            throw EInvalidGraphicOperation(SChangeIconSize);
        return;
    }
    FRequestedHeight = value;
}

void TIcon::SetHandle(HICON value)
{
    // Without this return, Clear would destroy the very handle about to be stored.
    if (value == FHandle)
        return;
    IconImage image;
    // Runs before Clear, so a handle that is refused leaves this icon as it was and stays the
    // caller's.
    if (value != nullptr && !GetIconImage(value, image))
        throw EInvalidGraphic(SInvalidIcon);
    Clear();
    FHandle = value;
    FWidth = image.Width;
    FHeight = image.Height;
    Changed(this);
}

// The caller becomes the owner and must destroy the handle; the fields are reset without
// DestroyIcon and without a Changed call.
HICON TIcon::ReleaseHandle()
{
    HICON handle = FHandle;
    FHandle = nullptr;
    FWidth = FHeight = 0;
    FData.clear();
    FAlphaPicture.reset();
    return handle;
}

void TIcon::Assign(TPersistent* source)
{
    if (source == nullptr) {
        Clear();
        Changed(this);
        return;
    }
    if (auto* icon = dynamic_cast<TIcon*>(source)) {
        if (icon == this)
            return;
        // Each object destroys its own handle in the end, so the two must not share one.
        HICON copy = icon->FHandle != nullptr ? CopyIcon(icon->FHandle) : nullptr;
        if (icon->FHandle != nullptr && copy == nullptr)
            throw EInvalidGraphic(SInvalidIcon);
        Clear();
        FHandle = copy;
        FWidth = icon->FWidth;
        FHeight = icon->FHeight;
        FData = icon->FData;
        if (icon->FAlphaPicture) {
            FAlphaPicture = std::make_unique<TBitmap>();
            FAlphaPicture->Assign(icon->FAlphaPicture.get());
        }
        Changed(this);
        return;
    }
    TGraphic::Assign(source);
}

void TIcon::Draw(TCanvas* canvas, const TRect& rect)
{
    if (FHandle == nullptr || canvas == nullptr)
        return;
    if (FAlphaPicture) {
        // The icon table keeps a mask, not an alpha channel: an alpha icon is blended from its
        // own premultiplied picture.
        HDC dest = canvas->GetHandle();
        const int oldMode = SetStretchBltMode(dest, HALFTONE);
        // The constant alpha of 255 leaves the blend to the per-pixel alpha alone; the whole
        // picture is stretched to the rectangle.
        AlphaBlend(dest, rect.Left, rect.Top, rect.Width(), rect.Height(),
                   FAlphaPicture->GetCanvas()->GetHandle(), 0, 0, FWidth, FHeight,
                   BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
        SetStretchBltMode(dest, oldMode);
        return;
    }
    DrawIconEx(canvas->GetHandle(), rect.Left, rect.Top, FHandle, rect.Width(), rect.Height(), 0, nullptr,
               DI_NORMAL);
}

void TIcon::LoadFromStream(TStream* stream)
{
    const Int64 start = stream->Position();
    std::vector<std::uint8_t> bytes = ReadRemainingBytes(stream, kMaxIconStreamBytes, SInvalidIcon);
    const IcoDirectory directory = ReadIcoDirectory(bytes);
    int index = -1;
    // Both sides must match exactly. Entry sizes are at least 1, as a stored 0 was read as 256, so
    // asking for one side alone (the other still 0) matches nothing and falls through to
    // PickIcoEntry.
    if (FRequestedWidth > 0 || FRequestedHeight > 0) {
        for (int i = 0; i < int(directory.Entries.size()) && index < 0; ++i)
            if (directory.Entries[i].Width == FRequestedWidth &&
                directory.Entries[i].Height == FRequestedHeight)
                index = i;
    }
    if (index < 0)
        index = PickIcoEntry(bytes, directory);
    if (index < 0)
        throw EInvalidGraphic(SInvalidIcon);
    const IcoImage image = ReadIcoImage(bytes, directory.Entries[index]);
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> mask;
    UnpackIconImage(image, pixels, mask);
    std::unique_ptr<TBitmap> alpha = HasAlphaChannel(image, pixels)
                                         ? AlphaPicture(image.Dib.Width(), image.Dib.Height(), pixels)
                                         : nullptr;
    HICON handle = CreateIconFromImage(image, directory.Type == kIcoTypeIcon);

    // The file ends with its last image; whatever follows belongs to the stream's next reader.
    std::size_t end = 0;
    // Images may stand in any order, so the end is that of the furthest one, not of the last
    // listed. Images at 38 to 1166 and 1166 to 5430 give 5430.
    for (const IcoEntry& entry : directory.Entries)
        end = std::max<std::size_t>(end, std::size_t(entry.Offset) + entry.Bytes);
    // The tail is cut off before the bytes become FData, so saving does not write what was read
    // past the last image.
    bytes.resize(end);
    Clear();
    FHandle = handle;
    FWidth = image.Dib.Width();
    FHeight = image.Dib.Height();
    FData = std::move(bytes);
    FAlphaPicture = std::move(alpha);
    stream->SetPosition(start + Int64(end));
    Changed(this);
}

void TIcon::SaveToStream(TStream* stream)
{
    if (!FData.empty()) {
        stream->WriteBuffer(FData.data(), Longint(FData.size()));
        return;
    }
    if (FHandle == nullptr)
        return;
    ICONINFO info;
    if (!GetIconInfo(FHandle, &info))
        throw EInvalidGraphic(SInvalidIcon);
    IcoImage image;
    image.HotX = int(info.xHotspot);
    image.HotY = int(info.yHotspot);
    BITMAPINFOHEADER& h = image.Dib.Header;
    h.biSize = kBitmapInfoHeaderSize;
    h.biWidth = FWidth;
    // The plain height; WriteIco doubles it for the mask rows.
    h.biHeight = FHeight;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    image.Dib.Bits = RowsOf(info.hbmColor, FWidth, FHeight, 32);
    image.Dib.MaskBits = RowsOf(info.hbmMask, FWidth, FHeight, 1);
    // GetIconInfo gives the caller two bitmaps to delete; their rows have been copied by now.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    const std::vector<std::uint8_t> bytes = WriteIco({image}, info.fIcon ? kIcoTypeIcon : kIcoTypeCursor);
    stream->WriteBuffer(bytes.data(), Longint(bytes.size()));
}

IMPLEMENT_CLASS(TIcon)
