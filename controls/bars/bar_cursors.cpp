/*
 * Draws the four bar cursors at run time and puts them in the screen's cursor table. One constant
 * table pairs each cursor number with its drawing function, and both loading and freeing walk it,
 * so an entry added there is registered and cleared without further code.
 */
#include "controls/bars/bar_cursors.h"

#include "controls/bars/bar_item_registry.h"
#include "controls/foundation/cursor_picture.h"
#include "platform/forms/screen.h"
#include "platform/user/cursors.h"

namespace
{
// The pointer carrying a command: a small button face with its glyph mark under the tip.
CursorPicture CommandPicture()
{
    CursorPicture p;
    p.Box(10, 18, 12, 9);
    p.Fill(13, 21, 6, 3, '#');
    p.Pointer(0, 0);
    return p;
}

HCURSOR DrawDrag()
{
    return CommandPicture().Make(0, 0);
}

HCURSOR DrawDragCopy()
{
    // Adds a second box with a plus to the drag picture. The two strokes, x 22 to 26 and y 14 to
    // 18, cross at (24, 16), the middle of the 9 by 9 box.
    CursorPicture p = CommandPicture();
    p.Box(20, 12, 9, 9);
    p.Fill(22, 16, 5, 1, '#');
    p.Fill(24, 14, 1, 5, '#');
    return p.Make(0, 0);
}

HCURSOR DrawDragNoDrop()
{
    CursorPicture p;
    p.Pointer(0, 0);
    p.NoEntry(20, 21, 7);
    return p.Make(0, 0);
}

// A double arrow across a bar: the width of an edit item being sized.
HCURSOR DrawEditSizing()
{
    CursorPicture p;
    p.Fill(15, 6, 2, 20, '.');
    p.Fill(15, 7, 1, 18, '#');
    p.Fill(5, 15, 22, 3, '.');
    p.Fill(6, 16, 20, 1, '#');
    p.Arrowhead(4, 16, -1, 0, 5);
    p.Arrowhead(27, 16, 1, 0, 5);
    return p.Make(16, 16);
}

struct CursorEntry
{
    int Number;
    HCURSOR (*Draw)();
};
constexpr CursorEntry kCursors[] = {{crdxBarDrag, &DrawDrag},
                                    {crdxBarDragCopy, &DrawDragCopy},
                                    {crdxBarDragNoDrop, &DrawDragNoDrop},
                                    {crdxBarEditSizing, &DrawEditSizing}};
} // namespace

void LoadBarCursors()
{
    for (const CursorEntry& entry : kCursors)
        Screen()->SetCursors(TCursor(entry.Number), entry.Draw());
}

void FreeBarCursors()
{
    // Without a screen there is no cursor table to clear.
    if (Screen() == nullptr)
        return;
    for (const CursorEntry& entry : kCursors)
        Screen()->SetCursors(TCursor(entry.Number), nullptr);
}
