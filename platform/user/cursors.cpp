/*
 * Keeps a process-wide table of cursor and icon images and hands out handles that are ids into it.
 * Images come from the drawn system set, a module loader, bit planes or bitmaps, and each ends as
 * a record holding a mask plane and a colour plane of equal length. Shared records stay until the
 * whole table is reset, while owned ones belong to the caller and go away when destroyed. The
 * table also holds the current cursor and the show count, and the display backend is told when
 * either changes what should be visible. Drawing turns the two planes back into temporary bitmaps
 * and blits them in turn.
 */
#include "platform/user/cursors.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_transfer.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/rop3.h"
#include "platform/gdi/top_down_dib.h"
#include "platform/rtl/sync.h"
#include "platform/user/cursor_artwork.h"
#include "platform/user/display_backend.h"
#include "platform/user/system_metrics.h"

#include <map>
#include <string>
#include <utility>

namespace {
struct IconRecord
{
    IconImage Image;
    bool IsShared = false; // a system cursor or icon: one handle for every caller, never destroyed
};

// Handles are ids from one counter, never reused while the process runs, so a destroyed handle
// stays stale.
struct IconTable
{
    std::map<std::uintptr_t, IconRecord> Records;
    std::uintptr_t NextId = 0x30001;
    std::map<int, HICON> SharedCursors;                         // by IDC_ id
    std::map<int, HICON> SharedIcons;                           // by IDI_ id
    std::map<std::pair<bool, std::string>, HICON> ModuleImages; // by kind and name, shared too
    // Null means no cursor. Otherwise SetCursor has checked that the handle has a record, and
    // DestroyIcon clears this when that record goes.
    HCURSOR Current = nullptr;
    // The cursor is visible while this is 0 or more.
    int ShowCount = 0;
    ModuleCursorLoader Loader;
};

IconTable gIcons;

// Takes over the image and returns its new handle. An empty image gives null without using up an
// id; that is how an unknown system id, drawn as an empty image, becomes a failed load.
HICON AddRecord(IconImage image, bool shared)
{
    if (image.Width <= 0 || image.Height <= 0)
        return nullptr;
    const std::uintptr_t id = gIcons.NextId++;
    gIcons.Records[id] = IconRecord{std::move(image), shared};
    return HandleFromId<HICON>(id);
}

// The pointer leads into the map: it survives the adding of other records but not the erasing of
// its own.
IconRecord* FindRecord(HICON icon)
{
    auto it = gIcons.Records.find(IdFromHandle(icon));
    return it == gIcons.Records.end() ? nullptr : &it->second;
}

// Draws the image on the first request and gives the same handle from then on. Failures aren't
// cached. Cursors and icons have separate caches, so equal id numbers can't mix them up.
HICON SharedSystemImage(std::map<int, HICON>& cache, int id, bool isCursor)
{
    if (auto it = cache.find(id); it != cache.end())
        return it->second;
    IconImage image = isCursor ? DrawSystemCursor(id) : DrawSystemIcon(id, GetSystemMetrics(SM_CXICON));
    HICON handle = AddRecord(std::move(image), /*shared=*/true);
    if (handle != nullptr)
        cache[id] = handle;
    return handle;
}

HICON LoadSystemOrModule(HINSTANCE instance, const char* name, bool isCursor)
{
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A number without an instance means the system set, and a miss there doesn't go on to the
    // module loader. A text name goes to the loader even when the instance is null.
    if (instance == nullptr && IS_INTRESOURCE(name)) {
        HICON found = SharedSystemImage(isCursor ? gIcons.SharedCursors : gIcons.SharedIcons,
                                        ResourceId(name), isCursor);
        if (found != nullptr)
            return found;
    } else if (gIcons.Loader) {
        // Loaded once and shared from then on, as system cursors are: callers load on demand
        // (WM_SETCURSOR) and never destroy what LoadCursor gave them.
        std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(ResourceId(name)) : std::string(name);
        // Upper-casing the ASCII letters makes names match whatever their case: "hand" and "HAND"
        // share one entry. A numeric id such as 101 becomes "#101".
        for (char& c : key)
            c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        const auto cacheKey = std::make_pair(isCursor, std::move(key));
        // A cached handle counts only while its record exists; otherwise the loader runs again and
        // the entry is replaced.
        if (auto it = gIcons.ModuleImages.find(cacheKey);
            it != gIcons.ModuleImages.end() && FindRecord(it->second))
            return it->second;
        if (HICON found = gIcons.Loader(instance, name, isCursor)) {
            // From here on DestroyIcon leaves the record alone, so the cached handle can't go
            // stale through one of its users.
            if (IconRecord* record = FindRecord(found))
                record->IsShared = true;
            gIcons.ModuleImages[cacheKey] = found;
            return found;
        }
    }
    constexpr DWORD kResourceNotFound = 1814; // ERROR_RESOURCE_NAME_NOT_FOUND
    // Reached by an unknown system id, a loader that found nothing, and a request that needs a
    // loader when none is set.
    SetLastError(kResourceNotFound);
    return nullptr;
}

bool ValidSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kMaxIconSide && height <= kMaxIconSide;
}

// One bit of a monochrome plane with rows padded to 2 bytes.
int PlaneBit(const BYTE* plane, int width, int x, int y)
{
    // The stride is in bytes: a width of 17 gives (32 / 16) * 2 = 4. The leftmost pixel is the
    // highest bit, so x = 10 is read from byte 1, shifted right by 5.
    const int stride = ((width + 15) / 16) * 2;
    return (plane[y * stride + x / 8] >> (7 - x % 8)) & 1;
}

// 32-bit top-down pixels of a bitmap, through a DIB read; empty when the handle is no bitmap.
std::vector<std::uint32_t> ReadBitmapPixels(HBITMAP bitmap, int& width, int& height)
{
    BITMAP described{};
    if (bitmap == nullptr || GetObject(bitmap, sizeof(described), &described) == 0)
        return {};
    width = described.bmWidth;
    height = described.bmHeight;
    // Twice the height is let through because a monochrome icon's mask stacks two planes in one
    // bitmap. CreateIconIndirect checks the final height itself.
    if (width <= 0 || height <= 0 || width > kMaxIconSide || height > 2 * kMaxIconSide)
        return {};
    BITMAPINFO info = TopDownDib32Info(width, height);
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    HDC screen = GetScreenDC();
    const int lines = GetDIBits(screen, bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteDC(screen);
    // A partial read counts as a failure, so callers never see rows that weren't filled.
    if (lines != height)
        return {};
    // The top byte is not part of the colour; clearing it leaves plain 0xRRGGBB values.
    for (std::uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

// The caller owns the bitmap and has to delete it. At 32 bits a pixel the rows need no padding, so
// the vector can be passed as it is.
HBITMAP BitmapFromPixels(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    return CreateBitmap(width, height, 1, 32, pixels.data());
}

// Sends the cursor that should be visible now, or null while the show count is below 0. Callers
// update the table first, since this reads it. Without a backend only the table keeps the state.
void TellBackend()
{
    if (DisplayBackend* backend = CurrentBackend())
        backend->SetCursorShape(gIcons.ShowCount >= 0 ? gIcons.Current : nullptr);
}
} // namespace

bool GetIconImage(HICON icon, IconImage& image)
{
    const IconRecord* record = FindRecord(icon);
    if (record == nullptr)
        return false;
    // A copy, so the caller's image stays whole when the icon is destroyed later.
    image = record->Image;
    return true;
}

HICON AddIconImage(IconImage image)
{
    // Both planes must have exactly one entry per pixel, because drawing and GetIconInfo hand them
    // to bitmaps of Width by Height without checking again.
    if (!ValidSize(image.Width, image.Height) ||
        image.Mask.size() != std::size_t(image.Width) * std::size_t(image.Height) ||
        image.Colors.size() != image.Mask.size())
        return nullptr;
    return AddRecord(std::move(image), /*shared=*/false);
}

// Each call makes a new record that the caller owns, unlike the shared handles of LoadCursor.
HCURSOR CreateBuiltInCursor(BuiltInCursor kind)
{
    return AddRecord(DrawBuiltInCursor(kind), /*shared=*/false);
}

HCURSOR LoadCursor(HINSTANCE instance, const char* name)
{
    return LoadSystemOrModule(instance, name, true);
}
HCURSOR LoadCursorA(HINSTANCE instance, const char* name)
{
    return LoadCursor(instance, name);
}
HICON LoadIcon(HINSTANCE instance, const char* name)
{
    return LoadSystemOrModule(instance, name, false);
}
HICON LoadIconA(HINSTANCE instance, const char* name)
{
    return LoadIcon(instance, name);
}

void SetModuleCursorLoader(ModuleCursorLoader loader)
{
    gIcons.Loader = std::move(loader);
    // Makes later loads go through the new loader. Only the lookup is emptied: the records stay,
    // so handles already given out keep working.
    gIcons.ModuleImages.clear();
}

HANDLE LoadImage(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags)
{
    if (type != IMAGE_ICON && type != IMAGE_CURSOR) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool isCursor = type == IMAGE_CURSOR;
    const bool standardSize = (cx == 0 && cy == 0) || (flags & LR_DEFAULTSIZE) ||
                              (cx == GetSystemMetrics(SM_CXICON) && cy == GetSystemMetrics(SM_CYICON));
    // Everything but an odd-sized system icon takes the shared path, where cx and cy have no
    // effect. For a system icon, 0 by 0 returns the shared handle, while 16 by 16 without
    // LR_SHARED goes on below, provided 16 isn't the standard size.
    if (isCursor || standardSize || (flags & LR_SHARED) || instance != nullptr || !IS_INTRESOURCE(name))
        return LoadSystemOrModule(instance, name, isCursor);
    // A system icon at another size (16x16 for captions and hints) is drawn anew for the caller.
    if (!ValidSize(cx, cy) || cx != cy) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // This handle is the caller's to destroy, and a second call makes another.
    return AddRecord(DrawSystemIcon(ResourceId(name), cx), /*shared=*/false);
}

HANDLE LoadImageA(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags)
{
    return LoadImage(instance, name, type, cx, cy, flags);
}

HCURSOR CreateCursor(HINSTANCE /*instance*/, int xHotSpot, int yHotSpot, int width, int height,
                     const void* andPlane, const void* xorPlane)
{
    if (!ValidSize(width, height) || andPlane == nullptr || xorPlane == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    IconImage image;
    image.Width = width;
    image.Height = height;
    image.HotSpot = {xHotSpot, yHotSpot};
    image.IsIcon = false;
    image.Mask.resize(std::size_t(width) * std::size_t(height));
    image.Colors.resize(image.Mask.size());
    const auto* andBits = static_cast<const BYTE*>(andPlane);
    const auto* xorBits = static_cast<const BYTE*>(xorPlane);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            // The two bits choose among four results: AND 0 with XOR 0 is black, 0 with 1 is
            // white, 1 with 0 is transparent, and 1 with 1 inverts the screen.
            image.Mask[i] = std::uint8_t(PlaneBit(andBits, width, x, y));
            image.Colors[i] = PlaneBit(xorBits, width, x, y) ? 0xFFFFFF : 0;
        }
    return AddRecord(std::move(image), /*shared=*/false);
}

HICON CreateIcon(HINSTANCE /*instance*/, int width, int height, BYTE planes, BYTE bitsPerPixel,
                 const BYTE* andBits, const BYTE* xorBits)
{
    // The AND plane has one bit per pixel in either format; bitsPerPixel describes only the XOR
    // data.
    if (!ValidSize(width, height) || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32) ||
        andBits == nullptr || xorBits == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    IconImage image;
    image.Width = width;
    image.Height = height;
    image.HotSpot = {width / 2, height / 2};
    image.Mask.resize(std::size_t(width) * std::size_t(height));
    image.Colors.resize(image.Mask.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            image.Mask[i] = std::uint8_t(PlaneBit(andBits, width, x, y));
            if (bitsPerPixel == 1) {
                image.Colors[i] = PlaneBit(xorBits, width, x, y) ? 0xFFFFFF : 0;
            } else {
                // Four bytes per pixel, blue first, with no row padding. Bytes 10 20 30 in hex
                // become 0x302010, and the fourth byte is ignored.
                const BYTE* p = xorBits + i * 4;
                image.Colors[i] =
                    std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
            }
        }
    return AddRecord(std::move(image), /*shared=*/false);
}

// Copies the pixels out of the bitmaps, so the caller still owns those and may delete them
// afterwards. The mask is required; the colour bitmap is optional and must match its size.
HICON CreateIconIndirect(const ICONINFO* info)
{
    if (info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int maskWidth = 0, maskHeight = 0;
    std::vector<std::uint32_t> mask = ReadBitmapPixels(info->hbmMask, maskWidth, maskHeight);
    if (mask.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    IconImage image;
    image.IsIcon = info->fIcon != FALSE;
    image.Width = maskWidth;
    std::vector<std::uint32_t> colors;
    if (info->hbmColor != nullptr) {
        int colorWidth = 0, colorHeight = 0;
        colors = ReadBitmapPixels(info->hbmColor, colorWidth, colorHeight);
        if (colors.empty() || colorWidth != maskWidth || colorHeight != maskHeight) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        image.Height = maskHeight;
    } else {
        // A monochrome icon: the mask bitmap holds the AND plane on top and the XOR plane below.
        if (maskHeight % 2 != 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        image.Height = maskHeight / 2;
        // The lower half is copied out before the mask is cut down to its upper half. For a 32x64
        // bitmap the XOR plane starts at entry 32 * 32 = 1024 and the icon is 32x32.
        colors.assign(mask.begin() + std::ptrdiff_t(maskWidth) * image.Height, mask.end());
        mask.resize(std::size_t(maskWidth) * std::size_t(image.Height));
    }
    // Needed for the colour case, where a bitmap up to twice the limit in height passes
    // ReadBitmapPixels.
    if (image.Height > kMaxIconSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // An icon gets its centre whatever the hot spot fields say; only a cursor uses them.
    image.HotSpot = image.IsIcon ? TPoint{image.Width / 2, image.Height / 2}
                                 : TPoint{int(info->xHotspot), int(info->yHotspot)};
    image.Mask.resize(mask.size());
    for (std::size_t i = 0; i < mask.size(); ++i)
        image.Mask[i] = (mask[i] & 0xFFFFFF) != 0 ? 1 : 0;
    image.Colors = std::move(colors);
    return AddRecord(std::move(image), /*shared=*/false);
}

BOOL GetIconInfo(HICON icon, ICONINFO* info)
{
    const IconRecord* record = FindRecord(icon);
    if (record == nullptr || info == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const IconImage& image = record->Image;
    std::vector<std::uint32_t> maskPixels(image.Mask.size());
    for (std::size_t i = 0; i < image.Mask.size(); ++i)
        maskPixels[i] = image.Mask[i] ? 0xFFFFFF : 0;
    info->fIcon = image.IsIcon ? TRUE : FALSE;
    info->xHotspot = DWORD(image.HotSpot.X);
    info->yHotspot = DWORD(image.HotSpot.Y);
    // Both bitmaps are new and become the caller's to delete. A colour bitmap is given even for a
    // black and white image, so the mask is never of double height.
    info->hbmMask = BitmapFromPixels(image.Width, image.Height, maskPixels);
    info->hbmColor = BitmapFromPixels(image.Width, image.Height, image.Colors);
    if (info->hbmMask == nullptr || info->hbmColor == nullptr) {
        // Both or neither: if one bitmap couldn't be made, the other is released and both fields
        // are cleared.
        DeleteObject(info->hbmMask);
        DeleteObject(info->hbmColor);
        info->hbmMask = info->hbmColor = nullptr;
        return FALSE;
    }
    return TRUE;
}

HICON CopyIcon(HICON icon)
{
    const IconRecord* record = FindRecord(icon);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The copy is owned even when the source is shared, so the caller has to destroy it.
    return AddRecord(record->Image, /*shared=*/false);
}

HCURSOR CopyCursor(HCURSOR cursor)
{
    return CopyIcon(cursor);
}

BOOL DestroyIcon(HICON icon)
{
    auto it = gIcons.Records.find(IdFromHandle(icon));
    if (it == gIcons.Records.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Reports success but keeps the record, because other callers hold the same handle.
    if (it->second.IsShared)
        return TRUE;
    gIcons.Records.erase(it);
    // The current cursor must not name a missing record. It is cleared before the backend is told,
    // as TellBackend reads it.
    if (gIcons.Current == icon) {
        gIcons.Current = nullptr;
        TellBackend();
    }
    return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    return DestroyIcon(cursor);
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT /*step*/, HBRUSH /*flickerFreeBrush*/,
                UINT flags)
{
    const IconRecord* record = FindRecord(icon);
    if (record == nullptr || dc == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const IconImage& image = record->Image;
    // A zero size means the system icon size with DI_DEFAULTSIZE, otherwise the image's own. Width
    // and height are settled separately.
    if (cx == 0)
        cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : image.Width;
    if (cy == 0)
        cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : image.Height;
    // With neither plane asked for there is nothing to draw, which counts as success.
    if ((flags & DI_NORMAL) == 0)
        return TRUE;
    std::vector<std::uint32_t> maskPixels(image.Mask.size());
    for (std::size_t i = 0; i < image.Mask.size(); ++i)
        maskPixels[i] = image.Mask[i] ? 0xFFFFFF : 0;
    HBITMAP mask = BitmapFromPixels(image.Width, image.Height, maskPixels);
    HBITMAP colors = BitmapFromPixels(image.Width, image.Height, image.Colors);
    HDC source = CreateCompatibleDC(dc);
    BOOL ok = mask != nullptr && colors != nullptr && source != nullptr;
    if (ok) {
        // With both planes the mask is ANDed first and the colours XORed after, so the order
        // matters. An opaque red pixel goes to 0 and then to 0xFF0000; a transparent one is ANDed
        // with white and XORed with 0, so it stays; an inverted one is XORed with white. A single
        // plane is copied as it is.
        const bool both = (flags & DI_NORMAL) == DI_NORMAL;
        HGDIOBJ old = SelectObject(source, mask);
        if (flags & DI_MASK)
            ok = StretchBlt(dc, x, y, cx, cy, source, 0, 0, image.Width, image.Height,
                            both ? SRCAND : SRCCOPY);
        SelectObject(source, colors);
        if (ok && (flags & DI_IMAGE))
            ok = StretchBlt(dc, x, y, cx, cy, source, 0, 0, image.Width, image.Height,
                            both ? SRCINVERT : SRCCOPY);
        // Takes the colour bitmap out of the DC again, since GDI doesn't delete a bitmap that is
        // still selected.
        SelectObject(source, old);
    }
    // Runs after a failure too, so each object is released only if it was made.
    if (source != nullptr)
        DeleteDC(source);
    if (mask != nullptr)
        DeleteObject(mask);
    if (colors != nullptr)
        DeleteObject(colors);
    return ok ? TRUE : FALSE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    const HCURSOR previous = gIcons.Current;
    // A stale handle changes nothing; null is valid and takes the cursor away.
    if (cursor != nullptr && FindRecord(cursor) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return previous;
    }
    gIcons.Current = cursor;
    // Setting the same cursor again, as WM_SETCURSOR handlers tend to do, costs no call to the
    // backend.
    if (previous != cursor)
        TellBackend();
    return previous;
}

HCURSOR GetCursor()
{
    return gIcons.Current;
}

int ShowCursor(BOOL show)
{
    const bool wasShown = gIcons.ShowCount >= 0;
    gIcons.ShowCount += show ? 1 : -1;
    // Only crossing between -1 and 0 matters. From 0, two hides give -1 and -2 and the backend
    // hears only of the first; two shows then give -1 and 0, and it hears only of the second.
    if (wasShown != (gIcons.ShowCount >= 0))
        TellBackend();
    return gIcons.ShowCount;
}

// Counts the records callers still have to destroy; shared ones are left out because they stay by
// design.
int OwnedIconCount()
{
    int count = 0;
    for (const auto& [id, record] : gIcons.Records)
        if (!record.IsShared)
            ++count;
    return count;
}

void ResetIconTable()
{
    // Drops shared and owned records alike, so every handle given out before becomes invalid.
    // NextId is kept, so new handles never equal old ones, and the module loader stays set.
    gIcons.Records.clear();
    gIcons.SharedCursors.clear();
    gIcons.SharedIcons.clear();
    gIcons.ModuleImages.clear();
    gIcons.Current = nullptr;
    gIcons.ShowCount = 0;
}
