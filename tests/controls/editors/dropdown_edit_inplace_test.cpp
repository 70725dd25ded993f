/*
 * Exercises the drop-down editor as a host grid would use it: created hidden, activated with edit
 * data, opened, and deactivated again. AddInplace builds such an editor on the form, and the tests
 * follow what passes between the editor, its shared properties and the host's edit data. Openings
 * are queued, so the tests pump messages before they look at the popup. The last tests use a
 * normally placed editor for the button state, hints and the user-size flag.
 */
#include "controls/editors/edit_view_info.h"
#include "platform/forms/control_messages.h"
#include "platform/user/monitors.h"
#include "tests/controls/editors/dropdown_test_support.h"

#include <memory>

namespace
{

// Adds in-place creation to DropDownFormTest, whose OpenPopup and DragPopupGrip work on the editor
// returned here.
class DropDownInplaceTest : public DropDownFormTest
{
protected:
    // A hidden in-place drop-down on the form, as a host creates it, with a sizeable popup of a
    // fixed size.
    TTestDropDownEdit* AddInplace()
    {
        ShowForm();
        // CreateInplace returns the base type; the cast holds because the class passed in is
        // TTestDropDownEdit.
        auto* editor = static_cast<TTestDropDownEdit*>(
            TcxCustomEdit::CreateInplace(ClassOf<TTestDropDownEdit>(), Form, true));
        // Hidden before it gets a parent, so the editor does not show on the visible form until it
        // is activated.
        editor->SetVisible(false);
        editor->SetParent(Form);
        editor->SetBounds(20, 40, 150, 21);
        TcxCustomDropDownEditProperties* properties = editor->GetProperties();
        // Automatic sizing is off so that 180 by 120 is the known starting point for the size
        // checks.
        properties->SetPopupAutoSize(false);
        properties->SetPopupWidth(180);
        properties->SetPopupHeight(120);
        properties->SetPopupSizeable(true);
        properties->SetPopupSysPanelStyle(true);
        return editor;
    }
};

TEST_F(DropDownInplaceTest, AUserSizeIsKeptInTheHostsEditDataNotInTheSharedSettings)
{
    TTestDropDownEdit* editor = AddInplace();
    TcxCustomEditData* rawData = nullptr;
    editor->Activate(rawData);
    // Activate fills the pointer through its reference argument, so ownership can be taken only
    // after the call. The data has to outlive both activations and is freed when the test ends.
    std::unique_ptr<TcxCustomEditData> owned(rawData);  // the host owns its edit data
    auto* data = dynamic_cast<TcxCustomDropDownEditData*>(rawData);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->PopupUserSized);
    EXPECT_EQ(data->PopupWidth, 180);

    OpenPopup(editor);
    // The drag adds 30 and 20 pixels to 180 by 120, which gives the 210 by 140 expected below.
    DragPopupGrip(editor, 30, 20);
    editor->CloseUp(crUnknown);
    EXPECT_TRUE(data->PopupUserSized);
    EXPECT_EQ(data->PopupWidth, 210);
    EXPECT_EQ(data->PopupHeight, 140);
    EXPECT_EQ(editor->GetProperties()->GetPopupWidth(), 180) << "other rows keep the shared size";
    editor->Deactivate();

    // Passing the same edit data again is what brings the user size back; the shared properties
    // still hold 180.
    editor->Activate(rawData);
    EXPECT_TRUE(editor->GetPopupUserSized());
    OpenPopup(editor);
    EXPECT_EQ(editor->GetPopupWindow()->GetWidth(), 210) << "this row's popup reopens at its user size";
    EXPECT_EQ(editor->GetPopupWindow()->GetHeight(), 140);
    // The popup is still open here, so this also shows that Deactivate closes it.
    editor->Deactivate();
    EXPECT_FALSE(editor->GetDroppedDown());
}

TEST_F(DropDownInplaceTest, ImmediatePopupOpensOnActivationAndDeactivationClosesWithReasonZero)
{
    TTestDropDownEdit* editor = AddInplace();
    editor->GetProperties()->SetImmediatePopup(true);
    TcxCustomEditData* rawData = nullptr;
    editor->Activate(rawData);
    std::unique_ptr<TcxCustomEditData> owned(rawData);
    // Activation only requests the popup; it is open once the queue has been worked off.
    test_driver::PumpUntilIdle();
    EXPECT_TRUE(editor->GetDroppedDown());
    editor->Deactivate();
    EXPECT_FALSE(editor->GetDroppedDown());
    EXPECT_EQ(editor->GetCloseReason(), crUnknown);
}

TEST_F(DropDownInplaceTest, AnActivatingCharacterGoesToAFocusTakingPopupAndNotIntoTheText)
{
    TTestDropDownEdit* editor = AddInplace();
    editor->TestProperties()->CapturesFocus = true;
    editor->GetProperties()->SetPopupSizeable(false);
    // Queued before the key is sent because a focus-taking popup runs its own loop until it
    // closes. Without this action ActivateByKey would not return.
    test_driver::QueueIdleAction([&] {
        if (editor->GetDroppedDown())
            editor->CloseUp(crEnter);
    });
    TcxCustomEditData* rawData = nullptr;
    editor->ActivateByKey('k', rawData);
    std::unique_ptr<TcxCustomEditData> owned(rawData);
    test_driver::PumpUntilIdle();
    ASSERT_NE(editor->PopupEdit(), nullptr);
    EXPECT_EQ(editor->PopupEdit()->GetText(), "k");
    EXPECT_EQ(editor->GetText(), "");
    EXPECT_EQ(editor->GetCloseReason(), crEnter);
    editor->Deactivate();
}

TEST_F(DropDownFormTest, TheDropDownButtonStaysPressedWhileOpenOnlyWhenTheSettingsSaySo)
{
    TTestDropDownEdit* editor = AddDropDown();
    auto buttonState = [&] {
        // Recomputes the view info first, so that a change of the setting or of the popup shows in
        // the state that is read.
        editor->RefreshAtCursor();
        return editor->GetEditViewInfo()->Button(0).Data.State;
    };
    editor->DropDown();
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(editor->GetDroppedDown());
    EXPECT_NE(buttonState(), ebsPressed);
    // The setting is changed while the popup is open and has to take effect without reopening it.
    editor->TestProperties()->SetKeepDropDownButtonPressed(true);
    EXPECT_EQ(buttonState(), ebsPressed);
    editor->CloseUp(crUnknown);
    EXPECT_NE(buttonState(), ebsPressed);
}

TEST_F(DropDownFormTest, NoHintIsShownOverTheInnerEditWhileThePopupIsOpen)
{
    TTestDropDownEdit* editor = AddDropDown();
    TWinControl* inner = editor->GetInnerEdit()->InnerControlObject();
    EXPECT_EQ(inner->Perform(CM_HINTSHOW, 0, 0), 0);
    editor->DropDown();
    test_driver::PumpUntilIdle();
    // A nonzero result of CM_HINTSHOW refuses the hint, and zero lets it appear.
    EXPECT_NE(inner->Perform(CM_HINTSHOW, 0, 0), 0);
}

TEST_F(DropDownFormTest, TurningPopupSizeableOffForgetsTheUserSize)
{
    TTestDropDownEdit* editor = AddDropDown();
    editor->GetProperties()->SetPopupSizeable(true);
    // Sets the flag directly, so no popup has to be opened and dragged.
    editor->SetPopupUserSized(true);
    editor->GetProperties()->SetPopupSizeable(false);
    EXPECT_FALSE(editor->GetPopupUserSized());
}

}  // namespace
