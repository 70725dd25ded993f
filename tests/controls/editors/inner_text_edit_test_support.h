/*
 * Gives tests a small text editor and a form to put it on. A test sets the editor's public fields,
 * the inner edit reads them through the host interface, and the keys and clipboard requests that
 * come back are kept in vectors for the test to check. Clipboard requests are logged and then
 * carried out by the default window procedure. The form fixture starts the container unit before
 * the form is shown and finalizes it before the base class tears down.
 */
#pragma once

#include "controls/editors/inner_text_edit.h"
#include "controls/foundation/container.h"
#include "controls/foundation/container_popup.h"
#include "platform/user/messages.h"
#include "tests/controls/foundation/foundation_app_test_support.h"

#include <string>
#include <vector>

// A bare text editor: a container around an inner text edit, answering the edit's questions from
// plain fields and recording what the edit asked of it.
class TTestTextEditor : public TcxContainer, public IcxInnerTextEditHost
{
public:
    explicit TTestTextEditor(TComponent* owner) : TcxContainer(owner)
    {
        Edit = new TcxCustomInnerTextEdit(this);
        Edit->SetParent(this);
        SetInnerControl(Edit);
        GetStyle()->SetBorderStyle(cbsSingle);
    }

    IcxInnerTextEdit* Inner() const { return Edit->GetHelper(); }

    bool IsInplace() override { return Inplace; }
    bool HasPopupWindow() override { return PopupShown; }

    void DoAfterKeyDown(Word& key, TShiftState) override { AfterKeys.push_back(key); }
    bool WantTabKey() override { return WantTab; }
    bool GetSwallowKeyPress() override { return SwallowKeyPress; }
    void SetSwallowKeyPress(bool value) override { SwallowKeyPress = value; }
    bool GetBeepOnEnter() const override { return BeepOnEnter; }
    // Up and Down count as list keys whatever the shift state. Other keys, Page Down included, do
    // not.
    bool IsLookupListKey(Word key, TShiftState) override { return key == VK_DOWN || key == VK_UP; }
    HWND GetLookupListWindow() override { return LookupList; }
    void EndLookupDataUpdate() override { Calls.push_back("end lookup update"); }
    bool GetSelectionShown() override { return SelectionShown; }
    void SetSelectionShown(bool value) override { SelectionShown = value; }
    bool DoEditing() override { return Editing; }
    bool UseLeftAlignmentOnEditing() override { return LeftOnEditing; }
    void SetUserEdit(bool value) override { UserEdit = value; }
    void CopyToClipboard() override { RunAsUser("copy", WM_COPY); }
    void CutToClipboard() override { RunAsUser("cut", WM_CUT); }
    void PasteFromClipboard() override { RunAsUser("paste", WM_PASTE); }
    void ClearSelection() override { RunAsUser("clear", WM_CLEAR); }

    TcxCustomInnerTextEdit* Edit = nullptr;
    bool Inplace = false;
    bool PopupShown = false;
    bool WantTab = false;
    bool SwallowKeyPress = false;
    bool BeepOnEnter = true;
    HWND LookupList = nullptr;
    bool SelectionShown = true;
    bool Editing = true;
    bool LeftOnEditing = false;
    bool UserEdit = false;
    std::vector<Word> AfterKeys;
    std::vector<std::string> Calls;

private:
    // The EDIT control's own clipboard handling, past the edit's redirection.
    void RunAsUser(const char* name, UINT message)
    {
        // The entry records the state of UserEdit at the moment of the call: a paste logs "paste
        // as user" while it is set and plain "paste" otherwise. It is added before the message
        // runs, so the request comes ahead of whatever the message leads to.
        Calls.push_back(std::string(name) + (UserEdit ? " as user" : ""));
        Inner()->CallDefaultWindowProc(message, 0, 0);
    }
};

// A shown form with the container unit started, for text editors to sit on.
class TextEditFormTest : public FoundationFormTest
{
protected:
    void SetUp() override
    {
        FoundationFormTest::SetUp();
        InitializeContainerUnit();
        ShowForm();
    }
    void TearDown() override
    {
        FinalizeContainerUnit();
        FoundationFormTest::TearDown();
    }
    TTestTextEditor* AddEditor(const TRect& bounds, const AnsiString& text = {})
    {
        auto* editor = new TTestTextEditor(Form);
        editor->SetParent(Form);
        editor->SetBoundsRect(bounds);
        // The editor takes the form's font, so its text measures follow the form's settings.
        editor->GetStyle()->GetFont()->Assign(Form->GetFont());
        editor->Edit->SetText(text);
        // Pending messages are handled before the editor is returned, so a test starts from a
        // settled window and not in the middle of its creation.
        test_driver::PumpUntilIdle();
        return editor;
    }
};
