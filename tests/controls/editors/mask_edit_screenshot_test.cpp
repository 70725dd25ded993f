#include "controls/editors/mask_edit.h"

#include "controls/foundation/look_and_feel.h"
#include "platform/forms/form_test_driver.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/custom_edit_test_support.h"

// Masked editors as a user sees them: a typed date, a phone number known in part, and a regular
// expression being typed in the focused editor.
TEST_F(EditFormTest, MaskedEditorsWhileTyping)
{
    Form->SetCaption("Masked editors");
    Form->SetBounds(20, 20, 300, 170);
    struct Row
    {
        const char* Mask;
        TcxEditMaskKind Kind;
        const char* Typed;
    };
    const Row rows[] = {
        {"!99/99/0000;1;_", emkStandard, "09032026"},
        {"000-0000;0", emkStandard, nullptr},
        {R"(\d{3}-[A-Z]{2,3})", emkRegExprEx, "123ab"},
    };
    TcxMaskEdit* edits[3];
    for (int i = 0; i < 3; ++i) {
        edits[i] = new TcxMaskEdit(Form);
        edits[i]->SetParent(Form);
        edits[i]->SetBounds(20, 20 + 36 * i, 240, 21);
        edits[i]->GetStyle()->GetLookAndFeel()->SetKind(lfOffice11);
        edits[i]->GetProperties()->SetMaskKind(rows[i].Kind);
        edits[i]->GetProperties()->SetEditMask(rows[i].Mask);
    }
    // The phone number is stored bare, and only in part; the setting keeps its dash and blanks on
    // screen.
    edits[1]->GetProperties()->SetAlwaysShowBlanksAndLiterals(true);
    edits[1]->SetEditValue(Variant(AnsiString("555")));
    ShowForm();
    for (int i : {0, 2}) {
        form_test_driver::Click(edits[i]);
        test_driver::PumpUntilIdle();
        ASSERT_TRUE(edits[i]->InternalFocused());
        form_test_driver::PressKey(VK_HOME);
        form_test_driver::TypeText(rows[i].Typed);
    }
    test_driver::PumpUntilIdle();
    EXPECT_EQ(edits[0]->GetText(), "09.03.2026");
    EXPECT_EQ(edits[1]->GetText(), "555-____");
    EXPECT_EQ(edits[2]->GetText(), "123-AB");
    EXPECT_TRUE(test_driver::Screenshot("masked_editors.png"));
}
