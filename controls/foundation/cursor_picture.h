#pragma once

#include "platform/user/cursors.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

// A 32 x 32 cursor picture composed in code: '#' black, '.' white, ' ' transparent. The control
// set's cursors are drawn from a few strokes with it so that the family looks alike.
inline constexpr int kCursorSide = 32;
inline constexpr int kCursorRowBytes = kCursorSide / 8;

class CursorPicture
{
public:
    CursorPicture() { FRows.fill(std::string(kCursorSide, ' ')); }

    void Set(int x, int y, char c)
    {
        if (x >= 0 && x < kCursorSide && y >= 0 && y < kCursorSide)
            FRows[std::size_t(y)][std::size_t(x)] = c;
    }
    // A white box with a black outline.
    void Box(int left, int top, int width, int height)
    {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                Set(x, y, x == left || y == top || x == left + width - 1 || y == top + height - 1 ? '#' : '.');
    }
    void Fill(int left, int top, int width, int height, char c)
    {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                Set(x, y, c);
    }
    // The standard pointer, its tip at (x, y): black outline, white inside.
    void Pointer(int x, int y)
    {
        static const char* const rows[] = {
            "#",           "##",          "#.#",         "#..#",        "#...#",       "#....#",
            "#.....#",     "#......#",    "#.......#",   "#........#",  "#.....#####", "#..#..#",
            "#.# #..#",    "##  #..#",    "#    #..#",   "     #..#",   "      ##",
        };
        for (int row = 0; row < int(std::size(rows)); ++row)
            for (int col = 0; rows[row][col] != 0; ++col)
                if (rows[row][col] != ' ')
                    Set(x + col, y + row, rows[row][col]);
    }
    // A filled triangle pointing in a direction (dx, dy one of -1, 0, 1), tip at (x, y), outlined
    // in white so it shows on dark ground.
    void Arrowhead(int x, int y, int dx, int dy, int size)
    {
        for (int step = 0; step < size; ++step)
            for (int across = -step; across <= step; ++across) {
                const int px = x - dx * step + (dx == 0 ? across : 0);
                const int py = y - dy * step + (dy == 0 ? across : 0);
                Set(px, py, std::abs(across) == step || step == size - 1 ? '.' : '#');
            }
    }
    // A black dot with a white ring.
    void Dot(int cx, int cy)
    {
        Fill(cx - 2, cy - 2, 5, 5, '.');
        Fill(cx - 1, cy - 1, 3, 3, '#');
    }
    // A ring with a slash: the "no drop" sign.
    void NoEntry(int cx, int cy, int radius)
    {
        for (int y = -radius - 1; y <= radius + 1; ++y)
            for (int x = -radius - 1; x <= radius + 1; ++x) {
                const int d2 = x * x + y * y;
                if (d2 <= radius * radius && d2 >= (radius - 2) * (radius - 2))
                    Set(cx + x, cy + y, '#');
                else if (d2 <= (radius + 1) * (radius + 1) && d2 > radius * radius)
                    Set(cx + x, cy + y, '.');
            }
        for (int i = -radius + 2; i <= radius - 2; ++i) {
            Set(cx + i, cy - i, '#');
            Set(cx + i + 1, cy - i, '#');
        }
    }
    HCURSOR Make(int hotX, int hotY) const
    {
        std::array<std::uint8_t, kCursorRowBytes * kCursorSide> andPlane{};
        std::array<std::uint8_t, kCursorRowBytes * kCursorSide> xorPlane{};
        andPlane.fill(0xFF);
        for (int y = 0; y < kCursorSide; ++y)
            for (int x = 0; x < kCursorSide; ++x) {
                const char c = FRows[std::size_t(y)][std::size_t(x)];
                if (c == ' ')
                    continue;
                const std::size_t index = std::size_t(y * kCursorRowBytes + x / 8);
                const auto bit = std::uint8_t(0x80 >> (x % 8));
                andPlane[index] &= std::uint8_t(~bit);
                if (c == '.')
                    xorPlane[index] |= bit;
            }
        return CreateCursor(nullptr, hotX, hotY, kCursorSide, kCursorSide, andPlane.data(), xorPlane.data());
    }

private:
    std::array<std::string, kCursorSide> FRows;
};

