/*
 * Pairs each cursor number with a resource name and a drawing function, and fills or clears the
 * screen's cursor table from that list. Both public functions walk the same list, so a new cursor
 * needs one new row and its drawing function. The two drag cursors start from one shared picture.
 */
#include "controls/navbar/navbar_cursors.h"

#include "controls/foundation/cursor_picture.h"
#include "controls/navbar/navbar_types.h"
#include "platform/classes/resources.h"
#include "platform/forms/screen.h"

namespace
{

// A pointing hand, the tip of the index finger at (6, 0).
HCURSOR DrawLinks()
{
    static const char* const rows[] = {
        "     ##",
        "    #..#",
        "    #..#",
        "    #..#",
        "    #..#",
        "    #..###",
        "    #..#..###",
        "    #..#..#..##",
        "    #..#..#..#.#",
        " ## #..#..#..#..#",
        "#..##........#..#",
        "#...#...........#",
        " #..#...........#",
        "  #.............#",
        "  #.............#",
        "   #............#",
        "   #...........#",
        "    #..........#",
        "    #.........#",
        "     #........#",
        "     #........#",
        "     ##########",
    };
    CursorPicture p;
    // Rows may differ in length, since the inner loop stops at the terminating zero; blanks are
    // left unset. Everything shifts right by one column: the fingertip in columns 5 and 6 lands on
    // 6 and 7, which puts the hot spot (6, 0) on its left pixel.
    for (int y = 0; y < int(std::size(rows)); ++y)
        for (int x = 0; rows[y][x] != 0; ++x)
            if (rows[y][x] != ' ')
                p.Set(x + 1, y, rows[y][x]);
    return p.Make(6, 0);
}

// The pointer carrying a link: a small picture and two lines of caption.
CursorPicture LinkDragPicture()
{
    CursorPicture p;
    p.Box(8, 18, 19, 9);
    p.Fill(10, 20, 5, 5, '#');
    p.Fill(17, 21, 8, 1, '#');
    p.Fill(17, 23, 6, 1, '#');
    p.Pointer(0, 0);
    return p;
}

HCURSOR DrawDrag()
{
    return LinkDragPicture().Make(0, 0);
}

HCURSOR DrawDragCopy()
{
    CursorPicture p = LinkDragPicture();
    p.Box(20, 10, 11, 11);
    // The two bars cross around (25, 15), the middle of the box, and form a plus sign.
    p.Fill(24, 12, 3, 7, '#');
    p.Fill(22, 14, 7, 3, '#');
    return p.Make(0, 0);
}

struct NavBarCursor
{
    TCursor Number;
    const char* ResourceName;
    HCURSOR (*Draw)();
};

const NavBarCursor kCursors[] = {
    {dxcrDrag, "DXNAVBARDRAGCURSOR", &DrawDrag},
    {dxcrDragCopy, "DXNAVBARDRAGCOPYCURSOR", &DrawDragCopy},
    {dxcrLinks, "DXNAVBARLINKSCURSOR", &DrawLinks},
};

}  // namespace

void CreateNavBarCursors()
{
    TScreen* screen = Screen();
    if (screen == nullptr)
        return;
    for (const NavBarCursor& entry : kCursors) {
        HCURSOR cursor = LoadCursor(HInstance, entry.ResourceName);
        // The drawing function runs only when the program has no cursor resource of that name.
        screen->SetCursors(entry.Number, cursor != nullptr ? cursor : entry.Draw());
    }
}

void DestroyNavBarCursors()
{
    TScreen* screen = Screen();
    if (screen == nullptr)
        return;
    for (const NavBarCursor& entry : kCursors)
        screen->SetCursors(entry.Number, nullptr);
}
