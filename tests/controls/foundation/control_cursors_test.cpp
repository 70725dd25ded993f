/*
 * Checks that the screen hands out a separate, non-default cursor for every number from
 * crcxDragCopy to crcxColorPicker, and draws them side by side into a bitmap that is saved
 * enlarged as a PNG for judging by eye.
 */
#include "controls/foundation/control_cursors.h"

#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/screen.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/png_dump.h"
#include "platform/user/cursors.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <set>

TEST_F(FoundationAppTest, ControlCursorsAreRegisteredAndDistinct)
{
    // Every cursor drawn on a light tile, for looking at: 15 tiles of 40 pixels.
    TBitmap sheet;
    sheet.SetPixelFormat(pf32bit);
    sheet.SetSize(15 * 40, 40);
    sheet.GetCanvas()->GetBrush()->SetColor(TColor(0xC0C0C0));
    sheet.GetCanvas()->FillRect(Rect(0, 0, 15 * 40, 40));
    // Equal handles collapse into one entry, so a size of 15 at the end shows that no two numbers
    // share a cursor.
    std::set<HCURSOR> handles;
    for (TCursor number = crcxDragCopy; number <= crcxColorPicker; ++number) {
        HCURSOR cursor = Screen()->GetCursors(number);
        ASSERT_NE(cursor, nullptr) << number;
        ASSERT_NE(cursor, Screen()->DefaultCursor()) << number;
        handles.insert(cursor);
        // The first cursor number gives tile 0; the third, with offset 2, is drawn at x = 84.
        DrawIcon(sheet.GetCanvas()->GetHandle(), (number - crcxDragCopy) * 40 + 4, 4, cursor);
    }
    EXPECT_EQ(handles.size(), 15u);
    EXPECT_EQ(Screen()->GetCursors(crcxHandPoint), LoadCursor(nullptr, MAKEINTRESOURCE(IDC_HAND)));
    // Three times the size, so each pixel of the artwork can be judged.
    TBitmap large;
    large.SetPixelFormat(pf32bit);
    large.SetSize(15 * 120, 120);
    StretchBlt(large.GetCanvas()->GetHandle(), 0, 0, 15 * 120, 120, sheet.GetCanvas()->GetHandle(), 0, 0, 15 * 40,
               40, SRCCOPY);
    EXPECT_TRUE(SaveSurfaceAsPng(large.GetCanvas()->GetHandle(), "foundation_cursors.png"));
}
