/*
 * Drives text editors on a real form with clicks and key presses and checks the text, selection,
 * caret and focus that result. TBareTextEdit joins the base editor to the inner text edit by
 * implementing the host interface, mostly by forwarding or with fixed answers. One shared scenario
 * runs on both the bare container and this editor, so the two are held to the same behaviour. The
 * tests of the base editor need the editors unit initialized before an editor is created and
 * finalized after the form is gone.
 */
#include "controls/editors/custom_edit.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/editors_unit.h"
#include "platform/forms/std_edit.h"
#include "platform/rtl/format_settings.h"
#include "platform/user/virtual_keys.h"
#include "tests/controls/editors/inner_text_edit_test_support.h"
#include "tests/controls/editors/editor_keys_test_support.h"

// The base editor with the inner text edit as its inner control and nothing of a kind's own: the
// smallest text editor.
class TBareTextEdit : public TcxCustomEdit, public IcxInnerTextEditHost
{
    DECLARE_CLASS(TBareTextEdit, TcxCustomEdit)

public:
    // The two classes tell the base editor what to create for its properties and its inner
    // control.
    explicit TBareTextEdit(TComponent* owner)
        : TcxCustomEdit(owner, {ClassOf<TcxCustomEditProperties>(), ClassOf<TcxCustomInnerTextEdit>()})
    {
    }
    // Gives null when there is no inner edit or when it lacks the interface, so check it once
    // before relying on it in a test.
    IcxInnerTextEdit* Inner() { return dynamic_cast<IcxInnerTextEdit*>(GetInnerEdit()); }

    // The calls of the host interface are passed on to the base editor or answered with constants;
    // this editor has no lookup list and swallows no key press.
    void DoAfterKeyDown(Word& key, TShiftState shift) override { TcxCustomEdit::DoAfterKeyDown(key, shift); }
    bool WantTabKey() override { return TcxCustomEdit::WantTabKey(); }
    bool GetSwallowKeyPress() override { return false; }
    void SetSwallowKeyPress(bool) override {}
    bool GetBeepOnEnter() const override { return true; }
    bool IsLookupListKey(Word, TShiftState) override { return false; }
    HWND GetLookupListWindow() override { return nullptr; }
    void EndLookupDataUpdate() override {}
    bool GetSelectionShown() override { return true; }
    void SetSelectionShown(bool) override {}
    bool DoEditing() override { return TcxCustomEdit::DoEditing(); }
    bool UseLeftAlignmentOnEditing() override { return false; }
    void SetUserEdit(bool value) override { TcxCustomEdit::SetUserEdit(value); }
    // The clipboard commands go to the default window procedure of the inner control, so the
    // standard edit control carries them out on its own selection.
    void CopyToClipboard() override { Inner()->CallDefaultWindowProc(WM_COPY, 0, 0); }
    void CutToClipboard() override { Inner()->CallDefaultWindowProc(WM_CUT, 0, 0); }
    void PasteFromClipboard() override { Inner()->CallDefaultWindowProc(WM_PASTE, 0, 0); }
    void ClearSelection() override { Inner()->CallDefaultWindowProc(WM_CLEAR, 0, 0); }

protected:
    // A text editor moves its caret with the navigation keys instead of handing them on.
    bool WantNavigationKeys() override { return true; }
    // The display value goes into the inner edit as it is, with no formatting in between.
    void SetInnerEditDisplayValue(const Variant& value) override { GetInnerEdit()->SetEditValue(value); }
};
IMPLEMENT_CLASS(TBareTextEdit)

namespace
{

using TextEditorFormTest = TextEditFormTest;

using test_driver::kCtrl;
using test_driver::kShift;
using form_test_driver::TypeText;

// Keys go through the application's pre-translation, so dialog keys such as Tab reach the form.
// Typing Russian and Latin text, selecting, copying, pasting, cutting, then Tab to the next control,
// all as the user does it.
template <typename Editor>
void TypeSelectCopyPasteAndTab(Editor* editor, TCustomForm* form)
{
    // Created after the editor on the same parent, this control follows it in the tab order, which
    // the Tab step below relies on. The form owns it and frees it.
    auto* next = new TEdit(form);
    next->SetParent(form);
    next->SetBounds(10, 50, 200, 21);
    test_driver::PumpUntilIdle();

    form_test_driver::Click(editor);
    EXPECT_EQ(GetFocus(), editor->Inner()->InnerControlObject()->GetHandle()) << "a click focuses the inner edit";
    TypeText("Город Tver"_cp);
    EXPECT_EQ(editor->Inner()->GetText(), "Город Tver"_cp);

    // Shift+Home selects everything typed; copy it, go to the end and paste it after a blank.
    Press(VK_HOME, kShift);
    EXPECT_EQ(editor->Inner()->GetSelText(), "Город Tver"_cp);
    Press('C', kCtrl);
    // End also drops the selection; otherwise the blank would replace the typed text.
    Press(VK_END);
    TypeText(" ");
    Press('V', kCtrl);
    EXPECT_EQ(editor->Inner()->GetText(), "Город Tver Город Tver"_cp);

    // Cut the last word back out.
    Press(VK_LEFT, kShift | kCtrl);
    // Shift+Ctrl+Left has selected back to the start of the last word, so "Tver" is cut and the
    // blank before it stays.
    Press('X', kCtrl);
    EXPECT_EQ(editor->Inner()->GetText(), "Город Tver Город "_cp);

    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), next->GetHandle());
    // The clipboard now holds the cut word and no longer the copied text, so "Tver" alone arrives
    // in the next control.
    Press('V', kCtrl);
    EXPECT_EQ(next->GetText(), "Tver");
}

TEST_F(TextEditorFormTest, UserTypesSelectsCopiesPastesAndTabsOnInABareContainer)
{
    TypeSelectCopyPasteAndTab(AddEditor({10, 10, 210, 31}), Form);
}

class BaseEditorFormTest : public TextEditorFormTest
{
protected:
    void SetUp() override
    {
        TextEditorFormTest::SetUp();
        InitializeEditorsUnit();
    }
    void TearDown() override
    {
        // The editors on the form must be destroyed while their unit is still initialized, so the
        // form goes first. The pointer is cleared so that the inherited TearDown does not meet a
        // deleted form.
        delete Form;
        Form = nullptr;
        FinalizeEditorsUnit();
        TextEditorFormTest::TearDown();
    }
};

TEST_F(BaseEditorFormTest, UserTypesSelectsCopiesPastesAndTabsOnInTheBaseEditor)
{
    auto* editor = new TBareTextEdit(Form);
    editor->SetParent(Form);
    editor->SetBounds(10, 10, 200, 21);
    test_driver::PumpUntilIdle();
    // The shared scenario uses Inner() without a check, so a missing inner edit has to end the
    // test here.
    ASSERT_NE(editor->Inner(), nullptr) << "the base editor made the inner text edit through its source";
    TypeSelectCopyPasteAndTab(editor, Form);
    EXPECT_EQ(editor->Inner()->GetText(), "Город Tver Город "_cp);
}

}  // namespace

namespace
{

TEST_F(BaseEditorFormTest, ATypedNumberIsRegroupedWithTheCaretAfterTheSameDigit)
{
    FormatSettingsScope scope(TFormatSettings::Russian());
    auto* editor = new TBareTextEdit(Form);
    editor->SetParent(Form);
    editor->SetBounds(10, 10, 200, 21);
    test_driver::PumpUntilIdle();
    form_test_driver::Click(editor);
    TypeText("1234567,5");
    // Typing leaves the caret at 9, and two steps left bring it to 7, just before the comma.
    // Regrouping puts two blanks in front of it, which makes 9 again.
    Press(VK_LEFT);
    Press(VK_LEFT);
    ReformatNumericText(editor);
    EXPECT_EQ(editor->Inner()->GetText(), "1 234 567,5");
    EXPECT_EQ(editor->Inner()->GetSelStart(), 9) << "still before the decimal separator";
    // The x lands at the caret, before the comma. The text is then no number even without its
    // separators, so the blanks already in it stay too.
    TypeText("x");
    ReformatNumericText(editor);
    EXPECT_EQ(editor->Inner()->GetText(), "1 234 567x,5") << "no number: left alone";
}

}  // namespace
