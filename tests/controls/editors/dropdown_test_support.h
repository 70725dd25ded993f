#pragma once

#include "controls/editors/dropdown_edit.h"
#include "controls/editors/edit_popup_window.h"
#include "platform/forms/form_test_driver.h"
#include "tests/controls/editors/custom_edit_test_support.h"

#include <string>
#include <vector>

// Settings of the test drop-down: whether its popup takes the focus is the test's choice.
class TTestDropDownEditProperties : public TcxCustomDropDownEditProperties
{
    DECLARE_CLASS(TTestDropDownEditProperties, TcxCustomDropDownEditProperties)

public:
    using TcxCustomDropDownEditProperties::TcxCustomDropDownEditProperties;
    TClass GetEditControlClass() const override;
    bool PopupWindowCapturesFocus() const override { return CapturesFocus; }
    using TcxCustomDropDownEditProperties::SetKeepDropDownButtonPressed;
    bool CapturesFocus = false;
};

// The smallest real drop-down editor: its popup asks for a fixed client size and holds one plain
// edit (the control a focus-taking popup focuses).
class TTestDropDownEdit : public TcxCustomDropDownEdit
{
    DECLARE_CLASS(TTestDropDownEdit, TcxCustomDropDownEdit)

public:
    explicit TTestDropDownEdit(TComponent* owner);

    TTestDropDownEditProperties* TestProperties() const
    {
        return static_cast<TTestDropDownEditProperties*>(GetProperties());
    }
    bool CanDropDown() override { return true; }
    void GetPopupWindowClientPreferredSize(TSize& size) override { size = PreferredSize; }
    TWinControl* GetPopupFocusedControl() override;
    void PositionPopupContent(const TRect& clientRect) override;
    // The edit inside the popup, made with the popup.
    TEdit* PopupEdit() const { return FPopupEdit; }

    using TcxCustomDropDownEdit::DoEditKeyDown;
    using TcxCustomDropDownEdit::DoEditKeyPress;

    TSize PreferredSize{140, 90};

private:
    TEdit* FPopupEdit = nullptr;  // owned by the popup window
};

// A shown form with the text, mask and foundation units started, and a drop-down editor on it.
class DropDownFormTest : public EditFormTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A drop-down editor at (left, top), 150 x 21, on the shown form; focused by a click.
    TTestDropDownEdit* AddDropDown(int left = 10, int top = 10);
    // The form moved and sized on the screen (the headless screen is 800 x 600).
    void PlaceForm(int left, int top, int width, int height);
    void Press(WORD key, unsigned modifiers = test_driver::kNoModifier);
    // Opens the popup and lets its open request arrive.
    static void OpenPopup(TTestDropDownEdit* editor);
    // Drags the open popup's size grip by (dx, dy) with the mouse.
    static void DragPopupGrip(TTestDropDownEdit* editor, int dx, int dy);

    // The popup's bounds on the screen.
    static TRect PopupBounds(TTestDropDownEdit* editor);
    // The editor's bounds on the screen.
    static TRect ScreenBounds(TControl* control);

    TEdit* Next = nullptr;  // after the editor in the tab order
};
