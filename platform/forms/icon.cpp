#include "platform/forms/icon.h"

#include "platform/forms/canvas.h"
#include "platform/forms/forms_strings.h"
#include "platform/forms/ico_codec.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dib_transfer.h"
#include "platform/gdi/draw_icon.h"
#include "platform/rtl/streams.h"

#include <algorithm>
#include <cstring>

namespace {
// Icon files are small; the largest legitimate one holds a few 256-square images.
constexpr std::size_t kMaxIconStreamBytes = std::size_t(16) << 20;

HBITMAP SectionOf(const BmpImage& image)
{
    BitmapInfoBuffer info = MakeBitmapInfo(image);
    void* bits = nullptr;
    HBITMAP handle = CreateDIBSection(nullptr, info.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (handle == nullptr || bits == nullptr)
        throw EInvalidGraphic(SInvalidIcon);
    std::memcpy(bits, image.Bits.data(), image.Bits.size());
    return handle;
}

// Rows of a bitmap at the given depth, bottom-up, for writing.
std::vector<std::uint8_t> RowsOf(HBITMAP bitmap, int width, int height, int bits)
{
    BitmapInfoBuffer info{};
    info.Header.biSize = kBitmapInfoHeaderSize;
    info.Header.biWidth = width;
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
    HBITMAP color = SectionOf(image.Dib);
    BmpImage maskImage;
    maskImage.Header = image.Dib.Header;
    maskImage.Header.biBitCount = 1;
    maskImage.Header.biCompression = BI_RGB;
    maskImage.Header.biClrUsed = 2;
    maskImage.Colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    maskImage.Bits = image.Dib.MaskBits;
    HBITMAP mask = nullptr;
    try {
        mask = SectionOf(maskImage);
    } catch (...) {
        DeleteObject(color);
        throw;
    }
    ICONINFO info{isIcon ? TRUE : FALSE, DWORD(image.HotX), DWORD(image.HotY), mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(color);
    if (icon == nullptr)
        throw EInvalidGraphic(SInvalidIcon);
    return icon;
}

TIcon::~TIcon()
{
    if (FHandle != nullptr)
        DestroyIcon(FHandle);
}

void TIcon::Clear()
{
    if (FHandle != nullptr)
        DestroyIcon(FHandle);
    FHandle = nullptr;
    FWidth = FHeight = 0;
    FData.clear();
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
    if (value == FHandle)
        return;
    int width = 0, height = 0;
    if (value != nullptr && !GetIconSize(value, &width, &height))
        throw EInvalidGraphic(SInvalidIcon);
    Clear();
    FHandle = value;
    FWidth = width;
    FHeight = height;
    Changed(this);
}

HICON TIcon::ReleaseHandle()
{
    HICON handle = FHandle;
    FHandle = nullptr;
    FWidth = FHeight = 0;
    FData.clear();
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
        HICON copy = icon->FHandle != nullptr ? CopyIcon(icon->FHandle) : nullptr;
        if (icon->FHandle != nullptr && copy == nullptr)
            throw EInvalidGraphic(SInvalidIcon);
        Clear();
        FHandle = copy;
        FWidth = icon->FWidth;
        FHeight = icon->FHeight;
        FData = icon->FData;
        Changed(this);
        return;
    }
    TGraphic::Assign(source);
}

void TIcon::Draw(TCanvas* canvas, const TRect& rect)
{
    if (FHandle == nullptr || canvas == nullptr)
        return;
    DrawIconEx(canvas->GetHandle(), rect.Left, rect.Top, FHandle, rect.Width(), rect.Height(), 0, nullptr,
               DI_NORMAL);
}

void TIcon::LoadFromStream(TStream* stream)
{
    const Int64 start = stream->Position();
    std::vector<std::uint8_t> bytes = ReadRemainingBytes(stream, kMaxIconStreamBytes, SInvalidIcon);
    const IcoDirectory directory = ReadIcoDirectory(bytes);
    int index = -1;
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
    HICON handle = CreateIconFromImage(image, directory.Type == kIcoTypeIcon);

    // The file ends with its last image; whatever follows belongs to the stream's next reader.
    std::size_t end = 0;
    for (const IcoEntry& entry : directory.Entries)
        end = std::max<std::size_t>(end, std::size_t(entry.Offset) + entry.Bytes);
    bytes.resize(end);
    Clear();
    FHandle = handle;
    FWidth = image.Dib.Width();
    FHeight = image.Dib.Height();
    FData = std::move(bytes);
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
    h.biHeight = FHeight;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    image.Dib.Bits = RowsOf(info.hbmColor, FWidth, FHeight, 32);
    image.Dib.MaskBits = RowsOf(info.hbmMask, FWidth, FHeight, 1);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    const std::vector<std::uint8_t> bytes = WriteIco({image}, info.fIcon ? kIcoTypeIcon : kIcoTypeCursor);
    stream->WriteBuffer(bytes.data(), Longint(bytes.size()));
}

IMPLEMENT_CLASS(TIcon)
