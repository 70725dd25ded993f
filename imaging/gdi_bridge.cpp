/*
 * Wraps a few GDI calls for the picture classes. PaintThroughPixels lets a callback edit a piece
 * of a device context as plain memory by copying it into a 32-bit section and back. The palette
 * functions build a logical palette from colour-table entries, search it and delete it.
 */
#include "imaging/gdi_bridge.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/top_down_dib.h"

#include <vector>

bool PaintThroughPixels(HDC dc, const TRect& rect, const PixelPainter& paint)
{
    const int width = rect.Right - rect.Left;
    const int height = rect.Bottom - rect.Top;
    if (width <= 0 || height <= 0)
        return true;
    // The product is formed in 64 bits, as two large int sides could overflow.
    if (std::int64_t(width) * height > kMaxDibPixels)
        return false;
    HDC memory = CreateCompatibleDC(dc);
    if (memory == nullptr)
        return false;
    // Top-down rows, as the painter expects.
    void* bits = nullptr;
    HBITMAP section = CreateTopDownDib32(width, height, &bits);
    if (section == nullptr || bits == nullptr) {
        if (section != nullptr)
            DeleteObject(section);
        DeleteDC(memory);
        return false;
    }
    HGDIOBJ old = SelectObject(memory, section);
    // The present content is copied in first, so paint can blend with it and pixels it leaves
    // alone come back unchanged.
    BitBlt(memory, 0, 0, width, height, dc, rect.Left, rect.Top, SRCCOPY);
    paint(static_cast<std::uint8_t*>(bits), width, height, width * 4);
    BitBlt(dc, rect.Left, rect.Top, width, height, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    return true;
}

HPALETTE CreatePaletteOfEntries(std::span<const std::uint32_t> entries)
{
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * (entries.size() + 1));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        PALETTEENTRY& e = palette->palPalEntry[i];
        // The entry 0x00FF8000 becomes red 255, green 128, blue 0.
        e.peRed = BYTE(entries[i] >> 16);
        e.peGreen = BYTE(entries[i] >> 8);
        e.peBlue = BYTE(entries[i]);
        e.peFlags = 0;
    }
    return CreatePalette(palette);
}

// A COLORREF has red in its low byte, the reverse of the entries CreatePaletteOfEntries takes.
unsigned NearestPaletteIndexOf(HPALETTE palette, COLORREF colour)
{
    return GetNearestPaletteIndex(palette, colour);
}

void DeletePaletteHandle(HPALETTE palette)
{
    if (palette != nullptr)
        DeleteObject(palette);
}
