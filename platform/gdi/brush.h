#pragma once

#include "platform/gdi/gdi_object.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>
#include <vector>

inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_HATCHED = 2;
inline constexpr UINT BS_PATTERN = 3;
inline constexpr UINT BS_DIBPATTERN = 5;
inline constexpr UINT BS_DIBPATTERNPT = 6;
inline constexpr UINT BS_PATTERN8X8 = 7;

inline constexpr int HS_HORIZONTAL = 0;
inline constexpr int HS_VERTICAL = 1;
inline constexpr int HS_FDIAGONAL = 2;
inline constexpr int HS_BDIAGONAL = 3;
inline constexpr int HS_CROSS = 4;
inline constexpr int HS_DIAGCROSS = 5;

struct LOGBRUSH
{
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    std::uintptr_t lbHatch = 0;  // hatch style, or the pattern bitmap's handle
};

// A brush. A pattern brush keeps its own copy of the bitmap's pixels, taken when it is made, so
// the bitmap may be changed or deleted afterwards.
class BrushObject : public GdiObject
{
public:
    DWORD ObjectType() const override { return OBJ_BRUSH; }
    int Describe(int size, void* buffer) const override;

    // The size of LOGBRUSH in 32-bit code, which GetObject also accepts.
    static constexpr int kSize32 = 12;

    LOGBRUSH Log;
    int PatternWidth = 0;
    int PatternHeight = 0;
    bool PatternIsMonochrome = false;
    // Colour patterns: COLORREFs, row by row. Monochrome patterns: 0 or 1 per pixel.
    std::vector<std::uint32_t> Pattern;
};

// Larger pattern bitmaps are cut to this size; patterns are meant to be 8x8.
inline constexpr int kMaxPatternSide = 64;

BrushObject* FindBrush(HGDIOBJ handle);

HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// Whether the 8x8 hatch pattern has its line at (x, y), both taken modulo 8 from the brush
// origin. Lines sit on row 0 and column 0; the diagonals cross the origin.
bool HatchBit(int hatch, int x, int y);
