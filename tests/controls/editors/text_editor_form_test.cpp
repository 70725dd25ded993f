#include "platform/forms/std_edit.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/inner_text_edit_test_support.h"

namespace
{

using TextEditorFormTest = TextEditFormTest;

using test_driver::kCtrl;
using test_driver::kShift;
using form_test_driver::TypeText;

// Keys go through the application's pre-translation, so dialog keys such as Tab reach the form.
void Press(WORD key, unsigned modifiers = test_driver::kNoModifier)
{
    form_test_driver::PressKey(key, modifiers);
}

TEST_F(TextEditorFormTest, UserTypesSelectsCopiesPastesAndTabsOn)
{
    TTestTextEditor* editor = AddEditor({10, 10, 210, 31});
    auto* next = new TEdit(Form);
    next->SetParent(Form);
    next->SetBounds(10, 50, 200, 21);
    test_driver::PumpUntilIdle();

    form_test_driver::Click(editor);
    EXPECT_EQ(GetFocus(), editor->Edit->GetHandle()) << "a click focuses the inner edit";
    TypeText("Город Tver"_cp);
    EXPECT_EQ(editor->Inner()->GetText(), "Город Tver"_cp);

    // Shift+Home selects everything typed; copy it, go to the end and paste it after a blank.
    Press(VK_HOME, kShift);
    EXPECT_EQ(editor->Inner()->GetSelText(), "Город Tver"_cp);
    Press('C', kCtrl);
    Press(VK_END);
    TypeText(" ");
    Press('V', kCtrl);
    EXPECT_EQ(editor->Inner()->GetText(), "Город Tver Город Tver"_cp);

    // Cut the last word back out.
    Press(VK_LEFT, kShift | kCtrl);
    Press('X', kCtrl);
    EXPECT_EQ(editor->Inner()->GetText(), "Город Tver Город "_cp);

    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), next->GetHandle());
    Press('V', kCtrl);
    EXPECT_EQ(next->GetText(), "Tver");
}

}  // namespace
