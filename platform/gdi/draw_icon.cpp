#include "platform/gdi/draw_icon.h"

#include "platform/gdi/alpha_blend.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_transfer.h"
#include "platform/gdi/gdi_object.h"

#include <vector>

namespace {
class IconObject : public GdiObject
{
public:
    DWORD ObjectType() const override { return kIconObjectType; }
    int Describe(int, void*) const override { return 0; }

    bool IsIcon = true;
    DWORD HotX = 0;
    DWORD HotY = 0;
    int Width = 0;
    int Height = 0;
    // Bitmaps of the table, owned by the icon: DestroyIcon deletes them with it.
    HBITMAP Mask = nullptr;
    HBITMAP Color = nullptr;
    // The colour picture with its alpha premultiplied, when it has any alpha; else nullptr.
    HBITMAP Blend = nullptr;
};

IconObject* FindIcon(HICON icon)
{
    return FindGdiObjectOf<IconObject>(static_cast<HGDIOBJ>(icon));
}

BITMAPINFO Top32(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

// A copy of a bitmap at its own depth kind: monochrome stays monochrome, anything else becomes a
// 32-bit bitmap with the alpha bytes kept.
HBITMAP CopyBitmap(HBITMAP source, int width, int height, bool monochrome)
{
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    BITMAPINFO info = Top32(width, height);
    if (GetDIBits(nullptr, source, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS) == 0)
        return nullptr;
    if (monochrome) {
        HBITMAP copy = CreateBitmap(width, height, 1, 1, nullptr);
        if (copy)
            SetDIBits(nullptr, copy, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
        return copy;
    }
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (copy)
        std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
    return copy;
}

// The premultiplied copy for blending, or nullptr when every alpha byte is 0 (an icon without an
// alpha channel, drawn through its mask).
HBITMAP PremultipliedCopy(HBITMAP color, int width, int height)
{
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    BITMAPINFO info = Top32(width, height);
    if (GetDIBits(nullptr, color, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS) == 0)
        return nullptr;
    bool hasAlpha = false;
    for (std::uint32_t p : pixels)
        hasAlpha = hasAlpha || (p >> 24) != 0;
    if (!hasAlpha)
        return nullptr;
    void* bits = nullptr;
    HBITMAP blend = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!blend)
        return nullptr;
    auto* out = static_cast<std::uint32_t*>(bits);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i], a = p >> 24;
        const std::uint32_t r = Div255(((p >> 16) & 0xFF) * a), g = Div255(((p >> 8) & 0xFF) * a),
                            b = Div255((p & 0xFF) * a);
        out[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return blend;
}

// A memory DC with one bitmap selected, for the length of one drawing.
class SelectedBitmap
{
public:
    explicit SelectedBitmap(HBITMAP bitmap)
        : FDC(CreateCompatibleDC(nullptr)), FOld(SelectObject(FDC, bitmap))
    {
    }
    ~SelectedBitmap()
    {
        SelectObject(FDC, FOld);
        DeleteDC(FDC);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    HDC DC() const { return FDC; }

private:
    HDC FDC;
    HGDIOBJ FOld;
};
} // namespace

HICON CreateIconIndirect(const ICONINFO* info)
{
    if (!info) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    // Every icon here has a colour picture; the old monochrome form (the AND and XOR masks in one
    // bitmap of twice the height) is not made by anything we read or draw.
    BitmapObject* mask = FindBitmap(info->hbmMask);
    BitmapObject* color = FindBitmap(info->hbmColor);
    if (!mask || !color) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return nullptr;
    }
    if (color->Width() != mask->Width() || color->Height() != mask->Height()) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    auto icon = std::make_unique<IconObject>();
    icon->IsIcon = info->fIcon != FALSE;
    icon->HotX = info->xHotspot;
    icon->HotY = info->yHotspot;
    icon->Width = mask->Width();
    icon->Height = mask->Height();
    if (icon->Width <= 0 || icon->Height <= 0) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    icon->Mask = CopyBitmap(info->hbmMask, icon->Width, icon->Height, true);
    icon->Color = CopyBitmap(info->hbmColor, icon->Width, icon->Height, false);
    if (!icon->Mask || !icon->Color) {
        if (icon->Mask)
            DeleteObject(icon->Mask);
        if (icon->Color)
            DeleteObject(icon->Color);
        return nullptr;
    }
    // Only a 32-bit DIB carries an alpha channel; a device bitmap's alpha bytes are whatever drawing
    // left in them, so such an icon draws through its mask.
    auto* section = dynamic_cast<DibSectionBitmap*>(color);
    if (section && section->BitsPerPixel() == 32) {
        icon->Blend = PremultipliedCopy(icon->Color, icon->Width, icon->Height);
    } else if (auto* copy = dynamic_cast<DibSectionBitmap*>(FindBitmap(icon->Color))) {
        // Cleared, so the copy GetIconInfo hands out reads as an icon without alpha.
        std::uint8_t* bits = copy->Bits();
        for (std::size_t i = 3; i < copy->Layout().ImageBytes(); i += 4)
            bits[i] = 0;
    }
    return static_cast<HICON>(AddGdiObject(std::move(icon)));
}

BOOL GetIconInfo(HICON handle, ICONINFO* info)
{
    IconObject* icon = FindIcon(handle);
    if (!icon || !info) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    info->fIcon = icon->IsIcon ? TRUE : FALSE;
    info->xHotspot = icon->HotX;
    info->yHotspot = icon->HotY;
    info->hbmMask = CopyBitmap(icon->Mask, icon->Width, icon->Height, true);
    info->hbmColor = CopyBitmap(icon->Color, icon->Width, icon->Height, false);
    return info->hbmMask && info->hbmColor;
}

HICON CopyIcon(HICON handle)
{
    IconObject* icon = FindIcon(handle);
    if (!icon) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return nullptr;
    }
    ICONINFO info{icon->IsIcon, icon->HotX, icon->HotY, icon->Mask, icon->Color};
    return CreateIconIndirect(&info);
}

BOOL DestroyIcon(HICON handle)
{
    IconObject* icon = FindIcon(handle);
    if (!icon) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    for (HBITMAP bitmap : {icon->Mask, icon->Color, icon->Blend})
        if (bitmap)
            DeleteObject(bitmap);
    return DeleteObject(static_cast<HGDIOBJ>(handle));
}

BOOL DestroyCursor(HCURSOR cursor)
{
    return DestroyIcon(cursor);
}

BOOL GetIconSize(HICON handle, int* width, int* height)
{
    IconObject* icon = FindIcon(handle);
    if (!icon)
        return FALSE;
    if (width)
        *width = icon->Width;
    if (height)
        *height = icon->Height;
    return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON handle, int cx, int cy, UINT step, HBRUSH flickerFreeBrush,
                UINT flags)
{
    (void)step;
    (void)flickerFreeBrush;
    IconObject* icon = FindIcon(handle);
    if (!icon || !FindDC(dc)) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return FALSE;
    }
    if ((flags & DI_NORMAL) == 0)
        flags |= DI_NORMAL;
    if (cx == 0 || (flags & DI_DEFAULTSIZE))
        cx = icon->Width;
    if (cy == 0 || (flags & DI_DEFAULTSIZE))
        cy = icon->Height;
    // Monochrome to colour blits take the destination's text and background colours; the mask
    // must come through as black and white whatever they are.
    const COLORREF oldText = SetTextColor(dc, 0x000000);
    const COLORREF oldBk = SetBkColor(dc, 0xFFFFFF);
    BOOL ok = TRUE;
    if ((flags & DI_NORMAL) == DI_NORMAL && icon->Blend) {
        SelectedBitmap blend(icon->Blend);
        ok = AlphaBlend(dc, x, y, cx, cy, blend.DC(), 0, 0, icon->Width, icon->Height,
                        BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
    } else {
        if (flags & DI_MASK) {
            SelectedBitmap mask(icon->Mask);
            ok = StretchBlt(dc, x, y, cx, cy, mask.DC(), 0, 0, icon->Width, icon->Height, SRCAND) && ok;
        }
        if (flags & DI_IMAGE) {
            SelectedBitmap color(icon->Color);
            const DWORD rop = (flags & DI_MASK) ? SRCINVERT : SRCCOPY;
            ok = StretchBlt(dc, x, y, cx, cy, color.DC(), 0, 0, icon->Width, icon->Height, rop) && ok;
        }
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
    return ok;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
