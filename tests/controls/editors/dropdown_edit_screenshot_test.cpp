#include "controls/foundation/look_and_feel.h"
#include "tests/controls/editors/dropdown_test_support.h"

#include <string>

namespace
{

struct FrameShot
{
    const char* File;
    TcxEditPopupBorderStyle Border;
    bool ClientEdge;
    bool Shadow;
};

// A drop-down editor as a user sees it, closed and then open with a sizeable popup whose system
// panel holds the size grip and the close button, in two popup border styles.
TEST_F(DropDownFormTest, DropDownEditorClosedAndOpenInTwoBorderStyles)
{
    Form->SetCaption("Drop-down editors");
    PlaceForm(20, 20, 320, 260);
    TTestDropDownEdit* editor = AddDropDown(20, 20);
    editor->GetStyle()->GetLookAndFeel()->SetKind(lfOffice11);
    editor->SetText("Новосибирск"_cp);
    editor->PreferredSize = {200, 110};
    editor->GetProperties()->SetPopupSizeable(true);
    editor->GetProperties()->SetPopupSysPanelStyle(true);
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(test_driver::Screenshot("dropdown_closed.png"));

    const FrameShot shots[] = {
        {"dropdown_open_single.png", epbsSingle, false, false},
        {"dropdown_open_frame3d.png", epbsFrame3D, true, true},
    };
    for (const FrameShot& shot : shots) {
        auto* style = static_cast<TcxCustomEditStyle*>(editor->GetStyle());
        style->SetPopupBorderStyle(shot.Border);
        style->SetShadow(shot.Shadow);
        editor->GetProperties()->SetPopupClientEdge(shot.ClientEdge);
        editor->DropDown();
        test_driver::PumpUntilIdle();
        ASSERT_TRUE(editor->GetDroppedDown()) << shot.File;
        ASSERT_NE(editor->PopupEdit(), nullptr);
        editor->PopupEdit()->SetText("Томская область"_cp);
        test_driver::PumpUntilIdle();
        TcxCustomEditPopupWindowViewInfo* viewInfo = editor->GetPopupWindow()->GetEditViewInfo();
        EXPECT_FALSE(IsRectEmpty(viewInfo->SizeGripRect)) << shot.File;
        EXPECT_FALSE(IsRectEmpty(viewInfo->CloseButtonRect)) << shot.File;
        EXPECT_TRUE(test_driver::Screenshot(shot.File));
        editor->CloseUp(crCancel);
        test_driver::PumpUntilIdle();
    }

    // Without room below, the popup opens above with its panel, grip and close button at the top.
    PlaceForm(20, 480, 320, 100);
    editor->DropDown();
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(editor->GetDroppedDown());
    EXPECT_EQ(editor->GetPopupWindow()->GetEditViewInfo()->GripCorner, gcTopRight);
    EXPECT_TRUE(test_driver::Screenshot("dropdown_open_above.png"));
}

}  // namespace
