/*
 * Checks how a popup edit borrows a control for its popup and hands it back with its parent,
 * bounds, alignment, visibility and border as they were. Most tests set the popup control, show
 * the form, focus the editor and press F4 with an idle action already queued, because checks on
 * the open popup have to run inside its loop. OpenAndClose wraps that sequence, and tests that
 * open or close in another way queue their own action. The rest cover default settings, controls
 * that are freed or refused, and the drawing of the frame.
 */
#include "controls/editors/popup_edit.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/popup_edit_window.h"
#include "controls/foundation/canvas.h"
#include "platform/forms/bitmap.h"
#include "platform/forms/canvas.h"
#include "platform/forms/custom_panel.h"
#include "platform/forms/form_test_driver.h"
#include "platform/forms/std_edit.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "tests/controls/editors/custom_edit_test_support.h"

#include <functional>

namespace
{

// A shown form with a popup edit on it; the popup control is the test's.
class PopupEditTest : public EditFormTest
{
protected:
    void SetUp() override
    {
        EditFormTest::SetUp();
        InitializePopupEditUnit();
        Editor = new TcxPopupEdit(Form);
        Editor->SetParent(Form);
        Editor->SetBounds(10, 10, 160, 21);
    }
    void TearDown() override
    {
        // Queued actions refer to the test's locals and to Editor, so they are dropped before
        // anything else goes.
        test_driver::ClearIdleActions();
        FinalizePopupEditUnit();
        EditFormTest::TearDown();
    }
    // Form is the owner whatever the parent is, so a panel can move between parents without
    // changing who frees it.
    TPanel* AddPanel(TWinControl* parent, const TRect& bounds)
    {
        auto* panel = new TPanel(Form);
        panel->SetParent(parent);
        panel->SetBoundsRect(bounds);
        return panel;
    }
    void ShowAndFocus()
    {
        ShowForm();
        // The click gives the editor the focus, which the F4 and typed characters of the tests
        // need.
        form_test_driver::Click(Editor);
    }
    // Opens the popup with F4; while its loop runs, inspect runs once the popup is open and then
    // the popup is asked to close with reason.
    void OpenAndClose(const std::function<void()>& inspect, Integer reason = crEnter)
    {
        // Tells a popup that never opened from one whose checks all passed: without it, an inspect
        // that was not called would go unnoticed.
        bool ran = false;
        test_driver::QueueIdleAction([&] {
            // Idle time can come before the popup is open, and inspect must not run then.
            if (!Editor->GetDroppedDown())
                return;
            ran = true;
            inspect();
            Editor->ClosePopupWithReason(reason);
        });
        // Pressed only after the action is queued, since the popup's loop runs within this call
        // and needs the action to end it.
        form_test_driver::PressKey(VK_F4);
        test_driver::PumpUntilIdle();
        EXPECT_TRUE(ran) << "the popup did not open";
    }
    // To be called from inspect, while the popup is open and laid out.
    TRect PopupClientRect() { return Editor->GetPopupWindow()->GetEditViewInfo()->ClientRect; }

    TcxPopupEdit* Editor = nullptr;
};

TEST_F(PopupEditTest, SettingsStartSizeableWithTheirSizeDefaultsAndRegisterTheKind)
{
    TcxPopupEditProperties* properties = Editor->GetProperties();
    EXPECT_TRUE(properties->GetPopupAutoSize());
    EXPECT_TRUE(properties->GetPopupSizeable());
    EXPECT_EQ(properties->GetPopupWidth(), 250);
    EXPECT_EQ(properties->GetPopupHeight(), 200);
    EXPECT_EQ(properties->GetPopupMinWidth(), 100);
    EXPECT_EQ(properties->GetPopupMinHeight(), 100);
    EXPECT_TRUE(properties->GetImmediateDropDown());
    EXPECT_TRUE(properties->GetImmediatePopup());
    EXPECT_TRUE(properties->PopupWindowCapturesFocus());
    EXPECT_FALSE(properties->PopupContainsLookupList());
    EXPECT_EQ(GetEditorKindRegistry().FindByDescription("PopupEdit"), ClassOf<TcxPopupEditProperties>());

    // Assign carries the popup control along with the drop-down settings.
    TPanel* panel = AddPanel(Form, {0, 0, 50, 50});
    TcxPopupEditProperties source(nullptr);
    source.SetPopupControl(panel);
    // Differs from the default of 250, so the check below shows that the width was copied.
    source.SetPopupWidth(300);
    properties->Assign(&source);
    EXPECT_EQ(properties->GetPopupControl(), panel);
    EXPECT_EQ(properties->GetPopupWidth(), 300);
}

TEST_F(PopupEditTest, WithoutAPopupControlTheButtonAndF4DoNothing)
{
    ShowAndFocus();
    ASSERT_EQ(Editor->GetEditViewInfo()->ButtonCount(), 1);
    const TRect button = Editor->GetEditViewInfo()->Button(0).Bounds;
    // Aims at the middle of the button. Neither the click nor the key may open the popup, or even
    // set it up, while there is no control to put in it.
    test_driver::Click(form_test_driver::ScreenPointOf(Editor, TPoint{(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2}));
    EXPECT_FALSE(Editor->GetDroppedDown());
    form_test_driver::PressKey(VK_F4);
    EXPECT_FALSE(Editor->GetDroppedDown());
    EXPECT_FALSE(Editor->IsPopupInitialized());
}

TEST_F(PopupEditTest, APanelIsLentToThePopupAndGivenBackAsItWas)
{
    TPanel* panel = AddPanel(Form, Bounds(200, 120, 180, 130));
    panel->SetAlign(alBottom);
    // Read after the alignment is set, as that may move the panel. These are the bounds it must
    // come back to.
    const TRect before = panel->GetBoundsRect();
    // Hidden and aligned to the bottom, the panel differs from the visible, client-aligned state
    // it has in the popup, so a state that was not restored would show.
    panel->SetVisible(false);
    Editor->GetProperties()->SetPopupControl(panel);
    ShowAndFocus();

    OpenAndClose([&] {
        TcxCustomEditPopupWindow* popup = Editor->GetPopupWindow();
        EXPECT_EQ(panel->GetParent(), popup);
        EXPECT_TRUE(panel->GetVisible());
        EXPECT_EQ(panel->GetAlign(), alClient);
        EXPECT_EQ(panel->GetBoundsRect(), PopupClientRect());
        // Sized from the control: its client area is the panel's size.
        EXPECT_EQ(PopupClientRect().Width(), before.Width());
        EXPECT_EQ(PopupClientRect().Height(), before.Height());
    });

    EXPECT_FALSE(Editor->GetDroppedDown());
    EXPECT_EQ(Editor->GetCloseReason(), crEnter);
    EXPECT_EQ(panel->GetParent(), Form);
    EXPECT_EQ(panel->GetAlign(), alBottom);
    EXPECT_EQ(panel->GetBoundsRect(), before);
    EXPECT_FALSE(panel->GetVisible());
    EXPECT_TRUE(Editor->InternalFocused()) << "the close request gives the focus back to the editor";
}

TEST_F(PopupEditTest, SettingsChangedWhileOpenKeepWhatTheControlWasBeforeItCame)
{
    TPanel* panel = AddPanel(Form, Bounds(200, 120, 160, 130));
    TPanel* other = AddPanel(Form, Bounds(10, 200, 140, 110));
    Editor->GetProperties()->SetPopupControl(panel);
    ShowAndFocus();
    OpenAndClose([&] {
        // The popup is set up again: the panel is in it already and must not count that as home.
        Editor->GetProperties()->SetPopupClientEdge(true);
        EXPECT_EQ(panel->GetParent(), Editor->GetPopupWindow());
        // Another control while open: the first goes home, the second comes in.
        Editor->GetProperties()->SetPopupControl(other);
        // Changing the edge back sets up the open popup once more, now with the other control. The
        // checks on who is where come after both calls.
        Editor->GetProperties()->SetPopupClientEdge(false);
        EXPECT_EQ(panel->GetParent(), Form);
        EXPECT_EQ(other->GetParent(), Editor->GetPopupWindow());
    });
    EXPECT_EQ(panel->GetParent(), Form);
    EXPECT_EQ(panel->GetBoundsRect(), Bounds(200, 120, 160, 130));
    EXPECT_EQ(other->GetParent(), Form);
    EXPECT_EQ(other->GetBoundsRect(), Bounds(10, 200, 140, 110));
}

TEST_F(PopupEditTest, AControlFreedInsideTheOpenPopupIsForgotten)
{
    TPanel* panel = AddPanel(Form, Bounds(20, 60, 150, 120));
    Editor->GetProperties()->SetPopupControl(panel);
    ShowAndFocus();
    // The close request that follows inspect then meets a popup that has lost its control, and it
    // must still close.
    OpenAndClose([&] { delete panel; });
    EXPECT_EQ(Editor->GetProperties()->GetPopupControl(), nullptr);
    EXPECT_FALSE(Editor->GetDroppedDown());
}

TEST_F(PopupEditTest, ACloseRequestForAClosedPopupDoesNotNameALaterClose)
{
    TPanel* panel = AddPanel(Form, Bounds(20, 60, 150, 120));
    Editor->GetProperties()->SetPopupControl(panel);
    ShowAndFocus();
    OpenAndClose([] {});  // the popup window exists from now on
    // Made while the popup is closed, so there is nothing to close, and crEnter must not be kept
    // for later.
    Editor->ClosePopupWithReason(crEnter);
    test_driver::PumpUntilIdle();
    bool ran = false;
    test_driver::QueueIdleAction([&] {
        if (!Editor->GetDroppedDown())
            return;
        ran = true;
        // Closes directly with its own reason. OpenAndClose would not do here: its request would
        // replace a leftover crEnter and hide the mistake the test looks for.
        Editor->CloseUp(crCancel);
    });
    form_test_driver::PressKey(VK_F4);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(ran);
    EXPECT_EQ(Editor->GetCloseReason(), crCancel);
}

TEST_F(PopupEditTest, AFormIsShownBorderlessInThePopupAndGetsItsBorderBack)
{
    // Has neither owner nor parent, so the test deletes it, and going home means having no parent
    // again.
    auto* dialog = new TForm(nullptr);
    dialog->SetBorderStyle(bsDialog);
    dialog->SetBounds(0, 0, 200, 120);
    Editor->GetProperties()->SetPopupControl(dialog);
    ShowAndFocus();

    OpenAndClose([&] {
        EXPECT_EQ(dialog->GetParent(), Editor->GetPopupWindow());
        EXPECT_EQ(dialog->GetBorderStyle(), bsNone);
        EXPECT_TRUE(dialog->GetVisible());
    }, crCancel);

    EXPECT_EQ(Editor->GetCloseReason(), crCancel);
    EXPECT_EQ(dialog->GetParent(), nullptr);
    EXPECT_EQ(dialog->GetBorderStyle(), bsDialog);
    EXPECT_FALSE(dialog->GetVisible());
    // The setting still names the dialog after the popup has closed, so freeing the dialog must
    // clear it.
    delete dialog;
    EXPECT_EQ(Editor->GetProperties()->GetPopupControl(), nullptr);
}

TEST_F(PopupEditTest, AnEditorDestroyedWhileOpenGivesItsPopupControlBackFirst)
{
    TPanel* panel = AddPanel(Form, Bounds(20, 60, 150, 120));
    Editor->GetProperties()->SetPopupControl(panel);
    ShowAndFocus();
    bool ran = false;
    test_driver::QueueIdleAction([&] {
        // The action may run again after it has deleted the editor, so the pointer is tested
        // before it is used.
        if (Editor == nullptr || !Editor->GetDroppedDown())
            return;
        ran = true;
        // Deletes the editor from inside its own popup loop. The panel is a child of the popup
        // window at that moment and would be destroyed with it if it were not moved back first.
        delete Editor;
        Editor = nullptr;
    });
    form_test_driver::PressKey(VK_F4);
    test_driver::PumpUntilIdle();
    ASSERT_TRUE(ran);
    EXPECT_EQ(panel->GetParent(), Form) << "the panel outlives the popup window";
    EXPECT_EQ(panel->GetBoundsRect(), Bounds(20, 60, 150, 120));
    EXPECT_TRUE(panel->GetVisible());
}

TEST_F(PopupEditTest, DestroyingThePopupControlClearsTheSetting)
{
    TPanel* panel = AddPanel(Form, {0, 0, 60, 60});
    TPanel* other = AddPanel(Form, {0, 0, 60, 60});
    TcxPopupEditProperties* properties = Editor->GetProperties();
    properties->SetPopupControl(panel);
    properties->SetPopupControl(other);
    delete panel;  // no longer watched: nothing happens
    EXPECT_EQ(properties->GetPopupControl(), other);
    delete other;
    EXPECT_EQ(properties->GetPopupControl(), nullptr);
    // With the setting cleared there is nothing to drop down.
    EXPECT_FALSE(Editor->CanDropDown());
}

TEST_F(PopupEditTest, APopupControlHoldingTheEditorIsRefusedAndThePopupStaysClosed)
{
    TPanel* holder = AddPanel(Form, {0, 40, 300, 100});
    TPanel* inner = AddPanel(holder, {5, 5, 280, 60});
    // Nests the editor two panels deep, so that the table can offer its direct parent, a parent
    // further up and the form. Each of them holds the editor, and putting one into the editor's
    // popup would make a circle of parents.
    Editor->SetParent(inner);
    Editor->SetBounds(5, 5, 160, 21);
    ShowAndFocus();
    const std::pair<const char*, TControl*> cases[] = {
        {"its parent", inner}, {"a parent further up", holder}, {"the form", Form},
        {"the editor itself", Editor}, {"its popup window", Editor->GetPopupWindow()},
    };
    for (const auto& [name, control] : cases) {
        // Outside the try block, because setting the control is allowed. The refusal comes on
        // opening.
        Editor->GetProperties()->SetPopupControl(control);
        try {
            // Opens by a direct call, so that the exception comes straight to this test and not
            // through the handling of a key.
            Editor->SetDroppedDown(true);
            ADD_FAILURE() << name << ": no error";
        } catch (const EcxEditError& error) {
            EXPECT_EQ(std::string(error.Message()), "Circular referencing is not allowed") << name;
        }
        test_driver::PumpUntilIdle();
        // The error must leave nothing half open, and the next case starts from the same closed
        // state.
        EXPECT_FALSE(Editor->GetDroppedDown()) << name;
        EXPECT_FALSE(Editor->IsPopupInitialized()) << name;
    }
}

TEST_F(PopupEditTest, ATypedCharacterOpensThePopupAndReachesItsFocusedControl)
{
    TPanel* panel = AddPanel(Form, {0, 150, 200, 80});
    panel->SetVisible(false);
    auto* search = new TEdit(Form);
    search->SetParent(panel);
    search->SetBounds(10, 10, 150, 21);
    Editor->GetProperties()->SetPopupControl(panel);
    ShowAndFocus();

    AnsiString typed;
    test_driver::QueueIdleAction([&] {
        if (!Editor->GetDroppedDown())
            return;
        // Copied while the popup is open, which shows that the character had arrived by then.
        typed = search->GetText();
        Editor->ClosePopupWithReason(crEnter);
    });
    // No F4 here: typing itself opens the popup, and the character that did so must be passed on
    // to the edit on the panel.
    form_test_driver::TypeText("w");
    test_driver::PumpUntilIdle();
    EXPECT_EQ(typed, "w");
    EXPECT_EQ(Editor->GetText(), "") << "the character went to the popup, not into the text";
    EXPECT_EQ(panel->GetParent(), Form);
}

// The frame of the popup: a 3-D border is raised edge, inactive-border line and face line
// whether or not the client area has its sunken edge.
TEST_F(PopupEditTest, AThreeDBorderKeepsItsInnerLinesWithoutAClientEdge)
{
    for (const bool clientEdge : {false, true}) {
        // The view info is filled in by hand and drawn on a bitmap, so the frame is checked
        // without a popup window.
        TcxPopupEditPopupWindowViewInfo viewInfo;
        viewInfo.PopupBorderStyle = epbsFrame3D;
        viewInfo.ClientEdge = clientEdge;
        TBitmap bitmap;
        bitmap.SetSize(40, 40);
        TcxCanvas canvas(bitmap.GetCanvas());
        TRect r{0, 0, 40, 40};
        viewInfo.DrawPopupBorder(&canvas, r);
        // The call shrinks r to what the frame leaves. The raised edge takes two pixels and the
        // two lines one each, so every side moves in by four: 0 to 4 and 40 to 36.
        EXPECT_EQ(r, (TRect{4, 4, 36, 36})) << "client edge " << clientEdge;
        // Halfway down the left side, column 2 is the first pixel inside the raised edge and
        // column 3 the next.
        EXPECT_EQ(ColorToRGB(bitmap.GetCanvas()->GetPixels(2, 20)), ColorToRGB(clInactiveBorder)) << "client edge " << clientEdge;
        EXPECT_EQ(ColorToRGB(bitmap.GetCanvas()->GetPixels(3, 20)), ColorToRGB(clBtnFace)) << "client edge " << clientEdge;
    }
}

}  // namespace
