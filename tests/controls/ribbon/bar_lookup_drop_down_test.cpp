#include "controls/bars/bar_painter.h"
#include "controls/ribbon/bar_lookup_combo.h"
#include "controls/ribbon/bar_lookup_grid.h"
#include "platform/forms/graphics_objects.h"
#include "platform/user/edit_control.h"
#include "platform/user/window_api.h"
#include "tests/controls/ribbon/lookup_combo_test_support.h"

#include <gtest/gtest.h>

namespace
{
// The drop-down grid looks like the editor it drops from, and its frame is the bar painter's:
// the close button and the size grip it draws are where the hit tests find them.
TEST_F(LookupCombos, TheDropDownTakesTheEditorsStyleAndThePaintersFrame)
{
    auto* combo = NewLookup("lcStyled", "Name");
    auto* control = Focus(combo);
    ASSERT_NE(control, nullptr);
    control->SetDroppedDown(true);
    TdxBarPopupLookupControl* grid = combo->GetGrid();
    ASSERT_TRUE(IsWindowVisible(grid->Handle()));
    TColor text = clNone, back = clNone;
    control->GetPainter()->GetEditColors(control, text, back);
    EXPECT_EQ(grid->Color, back);
    EXPECT_EQ(grid->GetFont()->GetColor(), text);
    TFont editFont;
    editFont.SetHandle(control->GetEditFont());
    EXPECT_EQ(grid->GetFont()->GetName(), editFont.GetName());
    EXPECT_EQ(grid->GetFont()->GetHeight(), editFont.GetHeight());

    SendMessage(grid->Handle(), WM_NCPAINT, 1, 0);
    const TRect close = grid->GetCloseButtonRect(), grip = grid->GetGripRect();
    ASSERT_FALSE(IsRectEmpty(close));
    ASSERT_FALSE(IsRectEmpty(grip));
    auto hitAt = [&](const TRect& r) {
        return SendMessage(grid->Handle(), WM_NCHITTEST, 0,
                           MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    };
    EXPECT_EQ(hitAt(close), LRESULT(HTBORDER));
    EXPECT_EQ(hitAt(grip), LRESULT(HTBOTTOMRIGHT)) << "hanging below the editor, the grip is at the bottom right";
    control->SetDroppedDown(false);

    // An own colour other than the window's wins over the editor's background.
    combo->FColor = clYellow;
    control->SetDroppedDown(true);
    EXPECT_EQ(grid->Color, clYellow);
    control->SetDroppedDown(false);
}
}  // namespace
