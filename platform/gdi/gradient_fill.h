#pragma once

#include "platform/rtl/windows_types.h"

using COLOR16 = USHORT;

struct TRIVERTEX
{
    LONG x = 0;
    LONG y = 0;
    COLOR16 Red = 0; // 8.8 fixed point: the colour byte is the high byte
    COLOR16 Green = 0;
    COLOR16 Blue = 0;
    COLOR16 Alpha = 0;
};

struct GRADIENT_RECT
{
    ULONG UpperLeft = 0;
    ULONG LowerRight = 0;
};

struct GRADIENT_TRIANGLE
{
    ULONG Vertex1 = 0;
    ULONG Vertex2 = 0;
    ULONG Vertex3 = 0;
};

inline constexpr ULONG GRADIENT_FILL_RECT_H = 0;
inline constexpr ULONG GRADIENT_FILL_RECT_V = 1;
inline constexpr ULONG GRADIENT_FILL_TRIANGLE = 2;

// Fills rectangles with a colour running linearly from one vertex's colour to the other's, left
// to right (RECT_H) or top to bottom (RECT_V), or triangles with colours interpolated between the
// corners. The channel of pixel i of n is c0 + (c1 - c0) * i / n in 16 bits, then its high byte:
// the first pixel has exactly the first colour and the last is one step short of the second.
// Fills are opaque like every other fill; vertex alpha is not used. Coordinates are logical.
BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode);
