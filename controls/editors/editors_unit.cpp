/*
 * Sets up and takes down what the editors share across the whole process. A start counter gates
 * both entry points, so repeated starts do the work once and each start needs its own stop.
 * Start-up takes the wheel cursor from the program's resources or, failing that, draws it from a
 * text picture, then creates the style controller and the properties list.
 */
#include "controls/editors/editors_unit.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_style_controller.h"
#include "platform/classes/resources.h"
#include "platform/forms/screen.h"
#include "platform/rtl/unit_start_count.h"
#include "platform/user/cursors.h"

#include <array>
#include <cstdint>

namespace {

UnitStartCount gEditorsUnitStarts;

// The mouse-wheel cursor, 32 x 32: a mouse seen from above with its wheel, and arrowheads
// above and below for the two ways the wheel turns. '#' black, '.' white, ' ' transparent.
constexpr const char* kWheelCursorRows[32] = {
    "               .                ",
    "              .#.               ",
    "             .###.              ",
    "            .#####.             ",
    "           .#######.            ",
    "           .........            ",
    "                                ",
    "            ########            ",
    "          ##........##          ",
    "         #.....##.....#         ",
    "         #....#..#....#         ",
    "        #.....#..#.....#        ",
    "        #.....#..#.....#        ",
    "        #.....#..#.....#        ",
    "        #......##......#        ",
    "        ################        ",
    "        #..............#        ",
    "        #..............#        ",
    "        #..............#        ",
    "        #..............#        ",
    "        #..............#        ",
    "         #............#         ",
    "          ##........##          ",
    "            ########            ",
    "                                ",
    "           .........            ",
    "           .#######.            ",
    "            .#####.             ",
    "             .###.              ",
    "              .#.               ",
    "               .                ",
    "                                ",
};

HCURSOR DrawWheelCursor()
{
    constexpr int kSide = 32;
    constexpr int kRowBytes = kSide / 8;
    std::array<std::uint8_t, kRowBytes * kSide> andPlane{};
    std::array<std::uint8_t, kRowBytes * kSide> xorPlane{};
    // An AND bit of 1 with an XOR bit of 0 leaves the screen pixel as it is, so these fills start
    // from a fully transparent cursor. A drawn pixel clears its AND bit, and its XOR bit then
    // picks white (1) or black (0).
    andPlane.fill(0xFF);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const char c = kWheelCursorRows[y][x];
            if (c == ' ')
                continue;
            // The leftmost pixel of a byte is its highest bit. The tip in row 0 at x = 15 gives
            // 0x80 >> 7 = 0x01, in byte 0 * 4 + 15 / 8 = 1.
            const auto bit = std::uint8_t(0x80 >> (x % 8));
            andPlane[std::size_t(y * kRowBytes + x / 8)] &= std::uint8_t(~bit);
            if (c == '.')
                xorPlane[std::size_t(y * kRowBytes + x / 8)] |= bit;
        }
    return CreateCursor(nullptr, 15, 15, kSide, kSide, andPlane.data(), xorPlane.data());
}

} // namespace

void InitializeEditorsUnit()
{
    if (!gEditorsUnitStarts.FirstStart())
        return;
    if (TScreen* screen = Screen()) {
        HCURSOR cursor = LoadCursor(HInstance, "CXEDIT_MOUSEWHEEL");
        screen->SetCursors(crcxEditMouseWheel, cursor != nullptr ? cursor : DrawWheelCursor());
    }
    CreateDefaultEditStyleController();
    // The result is dropped: the call is made so that the list exists from start-up on.
    EditPropertiesList();
}

void FinalizeEditorsUnit()
{
    if (!gEditorsUnitStarts.LastStop())
        return;
    FreeEditorKindRegistry();
    FreeEditPropertiesList();
    FreeDefaultEditStyleController();
    // The screen object may already be gone at shut-down, so it is asked for again.
    if (TScreen* screen = Screen())
        screen->SetCursors(crcxEditMouseWheel, nullptr);
}
