/*
 * Defines the pen style bits, the LOGPEN record and the PenObject that keeps one behind a GDI
 * handle. Drawing code looks a pen up with FindPen and takes style and width from the accessors,
 * which strip the other bits and bound the width, while Describe hands out the record as stored.
 */
#pragma once

#include "platform/gdi/brush.h"
#include "platform/gdi/gdi_object.h"
#include "platform/rtl/geometry.h"
#include "platform/rtl/windows_types.h"

inline constexpr UINT PS_SOLID = 0;
inline constexpr UINT PS_DASH = 1;
inline constexpr UINT PS_DOT = 2;
inline constexpr UINT PS_DASHDOT = 3;
inline constexpr UINT PS_DASHDOTDOT = 4;
inline constexpr UINT PS_NULL = 5;
inline constexpr UINT PS_INSIDEFRAME = 6;
inline constexpr UINT PS_USERSTYLE = 7;
inline constexpr UINT PS_ALTERNATE = 8;
// Style, end cap, join and type sit in separate bit ranges of one word, each read through its own
// mask: 0x00010201 is a geometric dash with a flat cap.
inline constexpr UINT PS_STYLE_MASK = 0x0000000F;
inline constexpr UINT PS_ENDCAP_ROUND = 0x00000000;
inline constexpr UINT PS_ENDCAP_SQUARE = 0x00000100;
inline constexpr UINT PS_ENDCAP_FLAT = 0x00000200;
inline constexpr UINT PS_ENDCAP_MASK = 0x00000F00;
inline constexpr UINT PS_JOIN_ROUND = 0x00000000;
inline constexpr UINT PS_JOIN_BEVEL = 0x00001000;
inline constexpr UINT PS_JOIN_MITER = 0x00002000;
inline constexpr UINT PS_JOIN_MASK = 0x0000F000;
inline constexpr UINT PS_COSMETIC = 0x00000000;
inline constexpr UINT PS_GEOMETRIC = 0x00010000;
inline constexpr UINT PS_TYPE_MASK = 0x000F0000;

struct LOGPEN
{
    UINT lopnStyle = PS_SOLID;
    TPoint lopnWidth{};  // only X counts
    COLORREF lopnColor = 0;
};

class PenObject : public GdiObject
{
public:
    DWORD ObjectType() const override { return IsExtended ? OBJ_EXTPEN : OBJ_PEN; }
    int Describe(int size, void* buffer) const override;

    UINT Style() const { return Log.lopnStyle & PS_STYLE_MASK; }
    // Width in pixels; 0 draws one pixel wide, as the original does. Absurd widths are held to
    // what any target could show.
    int Width() const { return Log.lopnWidth.X > 1 ? (Log.lopnWidth.X < kMaxWidth ? Log.lopnWidth.X : kMaxWidth) : 1; }
    // The cap applies on reading only: a stored width of 70000 draws as 65536, yet Describe still
    // reports 70000.
    static constexpr int kMaxWidth = 1 << 16;

    LOGPEN Log;
    bool IsExtended = false;  // made by ExtCreatePen
};

PenObject* FindPen(HGDIOBJ handle);

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
// Solid-colour brushes only; user styles draw solid.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
