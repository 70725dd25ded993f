/*
 * Makes palette objects and answers the palette calls on them, finding each object again through
 * its handle. The entries are stored when a palette is made; reads, writes and the nearest-entry
 * search then work on that list, whose length stays fixed here. Calls that take a device context
 * check its handle, but only SelectPalette goes on to touch its state.
 */
#include "platform/gdi/palette.h"

#include "platform/gdi/device_context.h"

#include <cstring>
#include <memory>

namespace
{

PaletteObject* FindPalette(HGDIOBJ handle)
{
    return FindGdiObjectOf<PaletteObject>(handle);
}

}  // namespace

int PaletteObject::Describe(int size, void* buffer) const
{
    constexpr int kSize = static_cast<int>(sizeof(WORD));
    // A null buffer asks for the size needed; a given buffer that is too small gets nothing
    // written.
    if (!buffer)
        return kSize;
    if (size < kSize)
        return 0;
    const WORD count = static_cast<WORD>(Entries.size());
    std::memcpy(buffer, &count, sizeof(count));
    return kSize;
}

HPALETTE CreatePalette(const LOGPALETTE* log)
{
    // At least one entry is required, so a palette made here is never empty.
    if (!log || log->palVersion != 0x300 || log->palNumEntries == 0) {
        SetGdiLastError(kGdiErrorInvalidParameter);
        return nullptr;
    }
    auto palette = std::make_unique<PaletteObject>();
    // The array is declared with one element but read for palNumEntries, so the caller's block
    // must really hold that many.
    palette->Entries.assign(log->palPalEntry, log->palPalEntry + log->palNumEntries);
    return static_cast<HPALETTE>(AddGdiObject(std::move(palette)));
}

HGDIOBJ CreateDefaultPalette()
{
    // COLORREF keeps red in the low byte: 0xF0CAA6 becomes red 0xA6, green 0xCA, blue 0xF0.
    static constexpr COLORREF kColors[20] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6,
        0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    };
    auto palette = std::make_unique<PaletteObject>();
    for (COLORREF c : kColors)
        palette->Entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
    return AddGdiObject(std::move(palette));
}

HPALETTE SelectPalette(HDC handle, HPALETTE palette, BOOL /*forceBackground*/)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !FindPalette(palette)) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return nullptr;
    }
    return static_cast<HPALETTE>(dc->Select(dc->State.Palette, palette));
}

UINT RealizePalette(HDC handle)
{
    if (!FindDC(handle)) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return CLR_INVALID;
    }
    return 0;  // no entries change on a true-colour device
}

BOOL UpdateColors(HDC handle)
{
    return FindDC(handle) ? TRUE : FALSE;
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries)
{
    PaletteObject* palette = FindPalette(handle);
    if (!palette)
        return 0;
    const UINT size = static_cast<UINT>(palette->Entries.size());
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    // start is below size here, so the subtraction can't wrap, while start + count could. With 20
    // entries, start 18 and count 5 copy 2.
    const UINT n = count < size - start ? count : size - start;
    for (UINT i = 0; i < n; ++i)
        entries[i] = palette->Entries[start + i];
    return n;
}

UINT SetPaletteEntries(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY* entries)
{
    PaletteObject* palette = FindPalette(handle);
    if (!palette || !entries)
        return 0;
    const UINT size = static_cast<UINT>(palette->Entries.size());
    if (start >= size)
        return 0;
    // The same clamp as for reading: entries are replaced in place and the palette never grows.
    const UINT n = count < size - start ? count : size - start;
    for (UINT i = 0; i < n; ++i)
        palette->Entries[start + i] = entries[i];
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE handle, COLORREF color)
{
    PaletteObject* palette = FindPalette(handle);
    if (!palette || palette->Entries.empty())
        return CLR_INVALID;
    UINT best = 0;
    // -1 means nothing is chosen yet, as a squared distance is never negative. For 0x000070 on the
    // default colours, black is 112 * 112 = 12544 away and 0x000080 only 16 * 16 = 256, so index 1
    // wins.
    long bestDistance = -1;
    for (UINT i = 0; i < palette->Entries.size(); ++i) {
        const PALETTEENTRY& e = palette->Entries[i];
        const long dr = long(e.peRed) - GetRValue(color);
        const long dg = long(e.peGreen) - GetGValue(color);
        const long db = long(e.peBlue) - GetBValue(color);
        const long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

COLORREF GetNearestColor(HDC handle, COLORREF color)
{
    if (!FindDC(handle)) {
        SetGdiLastError(kGdiErrorInvalidHandle);
        return CLR_INVALID;
    }
    return color & 0x00FFFFFF;
}
