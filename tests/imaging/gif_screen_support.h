#pragma once

#include "imaging/gif_composer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The whole logical screen as the composer shows it, top-down RGBA: its pieces, and transparent
// pixels round them.
inline std::vector<std::uint8_t> WholeScreenRgba(const GifComposer& composer)
{
    std::vector<std::uint8_t> screen(std::size_t(composer.Width()) * std::size_t(composer.Height()) * 4, 0);
    for (const GifComposer::Piece& piece : composer.Pieces())
        for (std::int32_t y = piece.Where.Top; y < piece.Where.Bottom; ++y)
            std::copy_n(piece.PixelAt(piece.Where.Left, y), std::size_t(piece.Where.Right - piece.Where.Left) * 4,
                        screen.begin() + (std::ptrdiff_t(y) * composer.Width() + piece.Where.Left) * 4);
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

// A width x height screen with one frame for each area, restoring to the background; the frames
// hold only a clear code and an end code, so what showing them costs is where they lie.
inline std::vector<std::uint8_t> FramesAtGif(int width, int height, const std::vector<GifComposer::Area>& frames)
{
    std::vector<std::uint8_t> bytes = {'G', 'I', 'F', '8', '9', 'a'};
    auto u16 = [&bytes](int v) {
        bytes.push_back(std::uint8_t(v & 0xFF));
        bytes.push_back(std::uint8_t(v >> 8));
    };
    u16(width);
    u16(height);
    bytes.insert(bytes.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});
    for (const GifComposer::Area& a : frames) {
        bytes.insert(bytes.end(), {0x21, 0xF9, 4, 0x08, 0, 0, 0, 0, 0x2C});
        u16(a.Left);
        u16(a.Top);
        u16(a.Right - a.Left);
        u16(a.Bottom - a.Top);
        bytes.insert(bytes.end(), {0, 2, 1, 0x2C, 0});  // code size 2; codes 4 (clear) and 5 (end) in one byte
    }
    bytes.push_back(0x3B);
    return bytes;
}

// A screen of width x height and frameCount frames that each declare the whole screen.
inline std::vector<std::uint8_t> EmptyFramesGif(int width, int height, int frameCount)
{
    return FramesAtGif(width, height, std::vector<GifComposer::Area>(std::size_t(frameCount), {0, 0, width, height}));
}
