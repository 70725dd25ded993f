/*
 * Supplies the two utility cursors, taking a program resource first and falling back to a picture
 * drawn from text rows. CreateUtilityCursors fills two file-level handles and, when a screen
 * exists, passes them to its cursor table along with the duty to destroy them. The ownership flags
 * record whether that duty still lies here, and DestroyUtilityCursors goes by them.
 * UtilityCursorHandle only reads the handles, so it depends on creation having run.
 */
#include "utilctl/utility_cursors.h"

#include "platform/classes/resources.h"
#include "platform/forms/screen.h"
#include "platform/user/cursors.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {
constexpr int kSide = 32;
// One bit per pixel: 32 / 8 = 4 bytes a row, 128 bytes a plane.
constexpr int kRowBytes = kSide / 8;

// The pictures, one row per string: '#' black, '.' white, ' ' transparent.
constexpr std::array<std::string_view, 22> kHandRows = {
    "     ##                         ", "    #..#                        ",
    "    #..#                        ", "    #..#                        ",
    "    #..#                        ", "    #..###                      ",
    "    #..#..###                   ", "    #..#..#..##                 ",
    "    #..#..#..#.#                ", "### #..#..#..#..#               ",
    "#..##........#..#               ", "#...#...........#               ",
    " #..#...........#               ", "  #.............#               ",
    "  #.............#               ", "   #............#               ",
    "   #...........#                ", "    #..........#                ",
    "    #.........#                 ", "     #........#                 ",
    "     #........#                 ", "     ##########                 ",
};
constexpr std::array<std::string_view, 18> kDragRows = {
    "                                ", "      ## ## ##                  ",
    "     #..#..#..##                ", "     #..#..#..#.#               ",
    "  ## #........#..#              ", " #..##...........#              ",
    " #...#...........#              ", "  #..#...........#              ",
    "   #.............#              ", "   #.............#              ",
    "    #............#              ", "    #...........#               ",
    "     #..........#               ", "     #.........#                ",
    "      #........#                ", "      #........#                ",
    "      ##########                ", "                                ",
};

// The classic planes: AND 1 with XOR 0 leaves the screen, AND 0 takes the XOR colour.
template <std::size_t N> HCURSOR DrawnCursor(const std::array<std::string_view, N>& rows, int hotX, int hotY)
{
    // Rows beyond the picture, such as 22 to 31 of the hand, keep these starting values and so
    // stay transparent. The AND plane must be filled with ones, because zeros in both planes would
    // paint black.
    std::array<std::uint8_t, kRowBytes * kSide> andPlane{};
    std::array<std::uint8_t, kRowBytes * kSide> xorPlane{};
    andPlane.fill(0xFF);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (int x = 0; x < kSide; ++x) {
            // The lookup is unchecked, so every picture row must be a full 32 characters.
            const char c = rows[y][std::size_t(x)];
            if (c == ' ')
                continue;
            // The leftmost pixel is the highest bit. For x = 5, y = 1 the index is 4 and the bit
            // 0x04; the hand has '.' there, so that bit is cleared in AND and set in XOR, giving
            // white.
            const std::size_t index = y * kRowBytes + std::size_t(x / 8);
            const auto bit = std::uint8_t(0x80 >> (x % 8));
            andPlane[index] &= std::uint8_t(~bit);
            if (c == '.')
                xorPlane[index] |= bit;
        }
    return CreateCursor(nullptr, hotX, hotY, kSide, kSide, andPlane.data(), xorPlane.data());
}

HCURSOR gHand = nullptr;
HCURSOR gDrag = nullptr;
bool gOwnHand = false; // drawn here, so destroyed here; loaded cursors are shared
bool gOwnDrag = false;

HCURSOR LoadOrDraw(const char* name, HCURSOR (*draw)(), bool& own)
{
    if (HCURSOR loaded = LoadCursor(HInstance, name)) {
        own = false;
        return loaded;
    }
    own = true;
    return draw();
}
} // namespace

void CreateUtilityCursors()
{
    // A handle already made is kept, so a repeated call creates nothing twice but can still enter
    // it in a screen that has appeared since.
    if (gHand == nullptr)
        gHand = LoadOrDraw(
            "RX_HANDCUR", [] { return DrawnCursor(kHandRows, 5, 0); }, gOwnHand);
    if (gDrag == nullptr)
        gDrag = LoadOrDraw(
            "RX_DRAGCUR", [] { return DrawnCursor(kDragRows, 8, 3); }, gOwnDrag);
    // The screen's table takes them over (it destroys its own entries), so controls show them by number.
    if (TScreen* screen = Screen()) {
        screen->SetCursors(crHand, gHand);
        screen->SetCursors(crDragHand, gDrag);
        // From here the table destroys the cursors; a flag left true would let
        // DestroyUtilityCursors free the same handle again.
        gOwnHand = false;
        gOwnDrag = false;
    }
}

void DestroyUtilityCursors()
{
    if (TScreen* screen = Screen()) {
        // The entry is emptied only while it still holds our handle, so a cursor put there by
        // other code stays.
        if (screen->GetCursors(crHand) == gHand)
            screen->SetCursors(crHand, nullptr);
        if (screen->GetCursors(crDragHand) == gDrag)
            screen->SetCursors(crDragHand, nullptr);
    }
    if (gHand != nullptr && gOwnHand)
        DestroyCursor(gHand);
    if (gDrag != nullptr && gOwnDrag)
        DestroyCursor(gDrag);
    // Cleared handles let a later CreateUtilityCursors start afresh.
    gHand = nullptr;
    gDrag = nullptr;
}

HCURSOR UtilityCursorHandle(TCursor cursor)
{
    if (cursor == crHand)
        return gHand;
    if (cursor == crDragHand)
        return gDrag;
    return nullptr;
}
