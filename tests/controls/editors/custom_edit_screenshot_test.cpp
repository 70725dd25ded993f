#include "controls/editors/custom_edit.h"

#include "controls/editors/edit_buttons.h"
#include "controls/foundation/look_and_feel.h"
#include "platform/forms/std_edit.h"
#include "tests/controls/editors/custom_edit_test_support.h"

// A bare editor with an ellipsis button, not focused and focused, in the Office 2003 look the
// program uses, for a person to look at.
TEST_F(EditFormTest, BareEditorWithAButtonFocusedAndNot)
{
    Form->SetCaption("Editors");
    Form->SetBounds(20, 20, 320, 150);
    TTestEdit* edits[2];
    for (int i = 0; i < 2; ++i) {
        edits[i] = AddEdit(0, 0);
        // The bare kind measures no content, so it keeps the height it is given.
        edits[i]->SetAutoSize(false);
        edits[i]->SetBounds(20, 20 + 40 * i, 200, 22);
        edits[i]->GetStyle()->GetLookAndFeel()->SetKind(lfOffice11);
        edits[i]->GetProperties()->GetButtons()->Add()->SetKind(bkEllipsis);
        edits[i]->SetEditValue(Variant(i == 0 ? "Невский проспект"_cp : "Литейный проспект"_cp));
    }
    ShowForm();
    edits[1]->SetFocus();
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(edits[1]->IsFocused());
    EXPECT_NE(edits[0]->GetViewInfo()->BorderColor, edits[1]->GetViewInfo()->BorderColor)
        << "the focused frame is drawn apart";
    EXPECT_TRUE(test_driver::Screenshot("custom_edit_with_button.png"));
}
