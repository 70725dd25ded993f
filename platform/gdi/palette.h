#pragma once

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/windows_types.h"

#include <vector>

struct PALETTEENTRY
{
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

// A palette description: version 0x300, the entry count, then that many entries. Callers allocate
// room for palNumEntries entries past the first.
struct LOGPALETTE
{
    WORD palVersion = 0x300;
    WORD palNumEntries = 0;
    PALETTEENTRY palPalEntry[1];
};

// Palettes keep their entries for GetNearestPaletteIndex and GetPaletteEntries; selecting and
// realising them changes nothing on our true-colour device.
class PaletteObject : public GdiObject
{
public:
    DWORD ObjectType() const override { return OBJ_PAL; }
    // GetObject on a palette answers its entry count as one WORD.
    int Describe(int size, void* buffer) const override;

    std::vector<PALETTEENTRY> Entries;
};

HPALETTE CreatePalette(const LOGPALETTE* palette);
// The 20 static colours of the default palette; used for the stock object.
HGDIOBJ CreateDefaultPalette();
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
BOOL UpdateColors(HDC dc);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
// The entry nearest to color by squared distance in RGB; the first wins a tie.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
// Our device shows every RGB colour: the answer is the colour itself, palette-relative forms
// (0x02rrggbb, 0x01000000 | index) taken as RGB.
COLORREF GetNearestColor(HDC dc, COLORREF color);
