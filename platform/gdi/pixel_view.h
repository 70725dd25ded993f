#pragma once

#include <cstdint>

// A window onto 32-bit pixels: blue, green, red, alpha bytes in memory (one little-endian
// std::uint32_t 0xAARRGGBB), alpha premultiplied, as Cairo's ARGB32 image surfaces and 32-bit DIBs
// keep them. Stride is in pixels. The view never owns the pixels.
struct PixelView
{
    std::uint32_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    int Stride = 0;

    std::uint32_t* Row(int y) const { return Pixels + static_cast<std::intptr_t>(y) * Stride; }
    std::uint32_t& At(int x, int y) const { return Row(y)[x]; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
};

// COLORREF (0x00BBGGRR) and pixel (0xAARRGGBB) conversions. Opaque pixels carry alpha 0xFF.
inline constexpr std::uint32_t PixelFromColorRef(std::uint32_t colorRef)
{
    return 0xFF000000u | ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

inline constexpr std::uint32_t ColorRefFromPixel(std::uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}
