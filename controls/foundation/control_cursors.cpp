/*
 * Enters the control set's cursors in the screen's cursor table and clears them again.
 * CreateControlCursors walks kCursors, tries the named resource first and calls the entry's Draw
 * function only when loading gives null. Each Draw function composes a CursorPicture, where later
 * strokes overwrite earlier ones, and turns it into a handle with Make, whose arguments are the
 * hot spot. Both public functions do nothing while there is no screen.
 */
#include "controls/foundation/control_cursors.h"

#include "controls/foundation/cursor_picture.h"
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

// The pointer with a page under it, as drag cursors show what is carried.
CursorPicture DragPicture()
{
    CursorPicture p;
    // The page goes first, so that the pointer covers it where they meet; Pointer skips its blank
    // cells, which leaves the page visible there.
    p.Box(9, 17, 13, 10);
    p.Pointer(0, 0);
    return p;
}

HCURSOR DrawDragCopy()
{
    CursorPicture p = DragPicture();
    // Two bars crossing at (15, 22) make a plus sign within the page's outline.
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
    // Back to front: each page lies two pixels further up and left and covers part of the one
    // before.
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
    // Two strokes, each two pixels wide, form an X: they start at x 12 and 20 on row 17 and meet
    // at x 16 on row 21, when i is 4.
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
    // Each head is 6 deep and keeps clear of the dot: the upper one fills rows 3 to 8, while the
    // dot starts at row 13.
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
        // The white block must come before the bars: it covers rows 13 to 18, the bars take rows
        // 14 and 17, and the rest stays as a white outline.
        p.Fill(6, 13, 20, 6, '.');
        p.Fill(7, 14, 18, 1, '#');
        p.Fill(7, 17, 18, 1, '#');
        p.Fill(15, 6, 2, 7, '#');
        p.Fill(15, 19, 2, 7, '#');
        // The heads come after the shafts and overwrite their ends; here the head covers rows 3 to
        // 7 and the shaft begins at row 6.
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
    // Each step goes one row up and one column right, from columns 1 to 4 on row 29 to columns 14
    // to 17 on row 16, just below the bulb.
    for (int i = 0; i < 14; ++i) {
        p.Set(1 + i, 29 - i, '#');
        p.Set(2 + i, 29 - i, '.');
        p.Set(3 + i, 29 - i, '.');
        p.Set(4 + i, 29 - i, '#');
    }
    p.Fill(15, 10, 6, 6, '#');
    p.Fill(19, 4, 8, 8, '#');
    p.Fill(21, 6, 4, 4, '.');
    // These two pixels extend the tube to the bottom left corner, where the hot spot is.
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
    // The hand is a system cursor without a Draw fallback, so it stays outside kCursors and
    // DestroyControlCursors has to clear it separately.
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
