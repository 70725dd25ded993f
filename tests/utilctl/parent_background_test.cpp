/*
 * Checks that PaintParentBackground puts on a control's canvas what shows behind it: the parent's
 * colour and the graphic siblings below it in the order, but not those above. A bitmap of 4 x 4
 * pixels takes the place of the control's own canvas, and Picture turns it into letters for
 * comparison.
 */
#include "utilctl/parent_background.h"

#include "platform/forms/bitmap.h"
#include "tests/platform/forms/controls_test_support.h"
#include "tests/platform/forms/forms_test_support.h"

using ParentBackgroundTest = ControlsTest;

TEST_F(ParentBackgroundTest, ShowsTheParentAndTheGraphicSiblingsBelow)
{
    TPanel* root = CreateRoot();
    root->SetColor(clLime);
    auto* below = new TLoggingGraphic(root);
    below->SetParent(root);
    below->SetBounds(10, 10, 20, 20); // overlaps the control's top-left 10 x 10
    below->Fill = clRed;
    auto* control = new TLoggingGraphic(root);
    control->SetParent(root);
    control->SetBounds(20, 20, 4, 4);
    auto* above = new TLoggingGraphic(root);
    above->SetParent(root);
    above->SetBounds(20, 20, 4, 4); // above the control: not part of its background
    above->Fill = clBlue;

    TBitmap canvasOwner;
    Paint(canvasOwner, Rows(4, "...."));
    below->PaintCount = 0;
    above->PaintCount = 0;
    PaintParentBackground(control, canvasOwner.GetCanvas());
    EXPECT_EQ(Picture(canvasOwner), Rows(4, "rrrr"));
    EXPECT_EQ(below->PaintCount, 1);
    EXPECT_TRUE(below->SawPaintCopy);
    EXPECT_EQ(above->PaintCount, 0);
    EXPECT_FALSE(root->GetControlState().Contains(csPaintCopy));
    EXPECT_FALSE(below->GetControlState().Contains(csPaintCopy));

    // The control starts at 20 and the sibling now at 22, so columns and rows 2 and 3 turn red
    // while the parent's lime fills the rest.
    below->SetBounds(22, 22, 20, 20); // now only the bottom-right corner lies over it
    PaintParentBackground(control, canvasOwner.GetCanvas());
    EXPECT_EQ(Picture(canvasOwner), Rows({"gggg", "gggg", "ggrr", "ggrr"}));

    // Without a parent the call must leave the dots as they are.
    TLoggingGraphic orphan(nullptr);
    Paint(canvasOwner, Rows(4, "...."));
    PaintParentBackground(&orphan, canvasOwner.GetCanvas());
    EXPECT_EQ(Picture(canvasOwner), Rows(4, "...."));
    delete root;
}
