#pragma once

#include "imaging/gif_composer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The whole logical screen as the composer shows it, top-down RGBA: its covered part, and
// transparent pixels round it.
inline std::vector<std::uint8_t> WholeScreenRgba(const GifComposer& composer)
{
    std::vector<std::uint8_t> screen(std::size_t(composer.Width()) * std::size_t(composer.Height()) * 4, 0);
    const GifComposer::Area& covered = composer.Covered();
    for (std::int32_t y = covered.Top; y < covered.Bottom; ++y)
        std::copy_n(composer.PixelAt(covered.Left, y), std::size_t(covered.Right - covered.Left) * 4,
                    screen.begin() + (std::ptrdiff_t(y) * composer.Width() + covered.Left) * 4);
    return screen;
}

// A GIF of a few dozen bytes whose logical screen is 4096 x 4096 while its two frames are single
// pixels near the middle: a blue one at (2000, 2010), then a red one at (2003, 2011), both kept.
// A player that keeps the whole screen spends 64 MB on it for nothing.
inline std::vector<std::uint8_t> LargeScreenSmallFramesGif()
{
    std::vector<std::uint8_t> bytes = {'G', 'I', 'F', '8', '9', 'a', 0x00, 0x10, 0x00, 0x10, 0x81, 0, 0,
                                       0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};  // black, red, green, blue
    auto u16 = [&bytes](int v) {
        bytes.push_back(std::uint8_t(v & 0xFF));
        bytes.push_back(std::uint8_t(v >> 8));
    };
    // One pixel of a colour index: the codes clear, index, end at three bits each.
    auto pixel = [&](int left, int top, int index) {
        bytes.insert(bytes.end(), {0x21, 0xF9, 4, 0x04, 10, 0, 0, 0, 0x2C});
        u16(left);
        u16(top);
        u16(1);
        u16(1);
        const int codes = 4 | index << 3 | 5 << 6;
        bytes.insert(bytes.end(), {0, 2, 2, std::uint8_t(codes & 0xFF), std::uint8_t(codes >> 8), 0});
    };
    pixel(2000, 2010, 3);
    pixel(2003, 2011, 1);
    bytes.push_back(0x3B);
    return bytes;
}
