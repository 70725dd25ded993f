/*
 * Builds five text editors on one form, gives them different states through their properties,
 * shows the form and saves a picture of it. Apart from the saving, the code checks just the focus
 * of the first editor and the text kept by the password editor.
 */
#include "controls/editors/text_edit.h"

#include "controls/editors/edit_buttons.h"
#include "controls/foundation/look_and_feel.h"
#include "tests/controls/editors/custom_edit_test_support.h"

// Text editors as the program shows them (plain, with buttons, read-only, disabled, password), in
// the Office 2003 look, for a person to look at.
TEST_F(EditFormTest, TextEditorsInEveryState)
{
    Form->SetCaption("Text editors");
    Form->SetBounds(20, 20, 300, 250);
    const AnsiString texts[] = {"Невский проспект, 28"_cp, "Тверь, ул. Советская"_cp, "ИНН 7707083893"_cp,
                                "Отключено"_cp, "secret"};
    TcxTextEdit* edits[5];
    for (int i = 0; i < 5; ++i) {
        edits[i] = new TcxTextEdit(Form);
        edits[i]->SetParent(Form);
        // The step of 36 leaves 15 pixels between editors 21 high; the last one ends at 20 + 144 +
        // 21 = 185.
        edits[i]->SetBounds(20, 20 + 36 * i, 240, 21);
        edits[i]->GetStyle()->GetLookAndFeel()->SetKind(lfOffice11);
        edits[i]->SetEditValue(Variant(texts[i]));
    }
    edits[1]->GetProperties()->GetButtons()->Add()->SetKind(bkEllipsis);
    TcxEditButton* clear = edits[1]->GetProperties()->GetButtons()->Add();
    clear->SetKind(bkText);
    clear->SetCaption("X");
    edits[2]->GetProperties()->SetReadOnly(true);
    edits[3]->SetEnabled(false);
    edits[4]->GetProperties()->SetEchoMode(eemPassword);
    ShowForm();
    // Focus is set after the form is shown, because a window that is not visible cannot take it.
    edits[0]->SetFocus();
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(edits[0]->InternalFocused());
    EXPECT_EQ(edits[4]->GetText(), "secret") << "the echo hides the text only on screen";
    EXPECT_TRUE(test_driver::Screenshot("text_editors.png"));
}
