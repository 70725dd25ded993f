#include "controls/foundation/control_cursors.h"

#include "platform/classes/resources.h"
#include "platform/forms/screen.h"
#include "platform/user/cursors.h"
#include "platform/user/resource_names.h"

#include <array>
#include <cstdlib>
#include <cstdint>
#include <string>

namespace
{

constexpr int kSide = 32;
constexpr int kRowBytes = kSide / 8;

// A cursor picture: '#' black, '.' white, ' ' transparent. The pictures are composed from a few
// strokes so that the family looks alike.
class CursorPicture
{
public:
    CursorPicture() { FRows.fill(std::string(kSide, ' ')); }

    void Set(int x, int y, char c)
    {
        if (x >= 0 && x < kSide && y >= 0 && y < kSide)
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
        std::array<std::uint8_t, kRowBytes * kSide> andPlane{};
        std::array<std::uint8_t, kRowBytes * kSide> xorPlane{};
        andPlane.fill(0xFF);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const char c = FRows[std::size_t(y)][std::size_t(x)];
                if (c == ' ')
                    continue;
                const std::size_t index = std::size_t(y * kRowBytes + x / 8);
                const auto bit = std::uint8_t(0x80 >> (x % 8));
                andPlane[index] &= std::uint8_t(~bit);
                if (c == '.')
                    xorPlane[index] |= bit;
            }
        return CreateCursor(nullptr, hotX, hotY, kSide, kSide, andPlane.data(), xorPlane.data());
    }

private:
    std::array<std::string, kSide> FRows;
};

// The pointer with a page under it, as drag cursors show what is carried.
CursorPicture DragPicture()
{
    CursorPicture p;
    p.Box(9, 17, 13, 10);
    p.Pointer(0, 0);
    return p;
}

HCURSOR DrawDragCopy()
{
    CursorPicture p = DragPicture();
    p.Fill(14, 19, 3, 7, '#');
    p.Fill(12, 21, 7, 3, '#');
    return p.Make(0, 0);
}

HCURSOR DrawDrag()
{
    return DragPicture().Make(0, 0);
}

HCURSOR DrawMultiDrag()
{
    CursorPicture p;
    p.Box(13, 21, 13, 10);
    p.Box(11, 19, 13, 10);
    p.Box(9, 17, 13, 10);
    p.Pointer(0, 0);
    return p.Make(0, 0);
}

HCURSOR DrawRemove()
{
    CursorPicture p;
    p.Pointer(0, 0);
    for (int i = 0; i < 9; ++i) {
        p.Fill(12 + i, 17 + i, 2, 1, '#');
        p.Fill(20 - i, 17 + i, 2, 1, '#');
    }
    return p.Make(0, 0);
}

HCURSOR DrawNoDrop()
{
    CursorPicture p;
    p.NoEntry(15, 15, 10);
    return p.Make(15, 15);
}

// Pan cursors: a dot at the centre with arrowheads toward the directions one may scroll.
HCURSOR DrawPan(bool left, bool right, bool up, bool down)
{
    CursorPicture p;
    p.Dot(15, 15);
    if (up)
        p.Arrowhead(15, 3, 0, -1, 6);
    if (down)
        p.Arrowhead(15, 27, 0, 1, 6);
    if (left)
        p.Arrowhead(3, 15, -1, 0, 6);
    if (right)
        p.Arrowhead(27, 15, 1, 0, 6);
    return p.Make(15, 15);
}

// Sizing: two parallel bars with arrowheads leading away from them.
HCURSOR DrawSize(bool vertical)
{
    CursorPicture p;
    if (vertical) {
        p.Fill(6, 13, 20, 6, '.');
        p.Fill(7, 14, 18, 1, '#');
        p.Fill(7, 17, 18, 1, '#');
        p.Fill(15, 6, 2, 7, '#');
        p.Fill(15, 19, 2, 7, '#');
        p.Arrowhead(15, 3, 0, -1, 5);
        p.Arrowhead(15, 28, 0, 1, 5);
    } else {
        p.Fill(13, 6, 6, 20, '.');
        p.Fill(14, 7, 1, 18, '#');
        p.Fill(17, 7, 1, 18, '#');
        p.Fill(6, 15, 7, 2, '#');
        p.Fill(19, 15, 7, 2, '#');
        p.Arrowhead(3, 15, -1, 0, 5);
        p.Arrowhead(28, 15, 1, 0, 5);
    }
    return p.Make(15, 15);
}

// A pipette: a diagonal tube with a bulb, its tip at the bottom left.
HCURSOR DrawColorPicker()
{
    CursorPicture p;
    for (int i = 0; i < 14; ++i) {
        p.Set(1 + i, 29 - i, '#');
        p.Set(2 + i, 29 - i, '.');
        p.Set(3 + i, 29 - i, '.');
        p.Set(4 + i, 29 - i, '#');
    }
    p.Fill(15, 10, 6, 6, '#');
    p.Fill(19, 4, 8, 8, '#');
    p.Fill(21, 6, 4, 4, '.');
    p.Set(0, 31, '#');
    p.Set(1, 30, '#');
    return p.Make(0, 31);
}

struct CursorEntry
{
    TCursor Number;
    const char* ResourceName;
    HCURSOR (*Draw)();
};

const CursorEntry kCursors[] = {
    {crcxDragCopy, "CX_DRAGCOPYCURSOR", &DrawDragCopy},
    {crcxFullScroll, "CX_FULLSCROLLCURSOR", [] { return DrawPan(true, true, true, true); }},
    {crcxHorScroll, "CX_HORSCROLLCURSOR", [] { return DrawPan(true, true, false, false); }},
    {crcxVerScroll, "CX_VERSCROLLCURSOR", [] { return DrawPan(false, false, true, true); }},
    {crcxUpScroll, "CX_UPSCROLLCURSOR", [] { return DrawPan(false, false, true, false); }},
    {crcxRightScroll, "CX_RIGHTSCROLLCURSOR", [] { return DrawPan(false, true, false, false); }},
    {crcxDownScroll, "CX_DOWNSCROLLCURSOR", [] { return DrawPan(false, false, false, true); }},
    {crcxLeftScroll, "CX_LEFTSCROLLCURSOR", [] { return DrawPan(true, false, false, false); }},
    {crcxRemove, "CX_REMOVECURSOR", &DrawRemove},
    {crcxVertSize, "CX_VERTSIZECURSOR", [] { return DrawSize(true); }},
    {crcxHorzSize, "CX_HORZSIZECURSOR", [] { return DrawSize(false); }},
    {crcxMultiDrag, "CX_MULTIDRAGCURSOR", &DrawMultiDrag},
    {crcxNoDrop, "CX_NODROPCURSOR", &DrawNoDrop},
    {crcxDrag, "CX_DRAGCURSOR", &DrawDrag},
    {crcxColorPicker, "CX_COLORPICKERCURSOR", &DrawColorPicker},
};

}  // namespace

void CreateControlCursors()
{
    TScreen* screen = Screen();
    if (screen == nullptr)
        return;
    // The screen's table takes the handles over and destroys them when replaced or at its end.
    for (const CursorEntry& entry : kCursors) {
        HCURSOR cursor = LoadCursor(HInstance, entry.ResourceName);
        screen->SetCursors(entry.Number, cursor != nullptr ? cursor : entry.Draw());
    }
    screen->SetCursors(crcxHandPoint, LoadCursor(nullptr, MAKEINTRESOURCE(IDC_HAND)));
}

void DestroyControlCursors()
{
    TScreen* screen = Screen();
    if (screen == nullptr)
        return;
    for (const CursorEntry& entry : kCursors)
        screen->SetCursors(entry.Number, nullptr);
    screen->SetCursors(crcxHandPoint, nullptr);
}
