// The definitions of the shared drop-down test support (dropdown_test_support.h); no tests here.
#include "tests/controls/editors/dropdown_test_support.h"

#include "controls/editors/mask_edit.h"
#include "controls/editors/text_edit.h"

// The empty body adds nothing to the class tables. The specialisation stands before the macro
// because C++ requires it to be declared before a use that would instantiate the general template.
template <> void ClassDescription<TTestDropDownEditProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TTestDropDownEditProperties)

template <> void ClassDescription<TTestDropDownEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TTestDropDownEdit)

TClass TTestDropDownEditProperties::GetEditControlClass() const
{
    // The properties name their editor class here, and the editor's constructor names the
    // properties class, so the two have to be changed together.
    return ClassOf<TTestDropDownEdit>();
}

TTestDropDownEdit::TTestDropDownEdit(TComponent* owner)
    : TcxCustomDropDownEdit(owner, DropDownEditKind(ClassOf<TTestDropDownEditProperties>()))
{
}

TWinControl* TTestDropDownEdit::GetPopupFocusedControl()
{
    // The edit is created on the first call that finds a popup window and is reused afterwards.
    // Before that PopupEdit stays null.
    if (FPopupEdit == nullptr && GetPopupWindow() != nullptr) {
        // The popup window is both owner and parent, so the edit is freed together with it.
        FPopupEdit = new TEdit(GetPopupWindow());
        FPopupEdit->SetParent(GetPopupWindow());
    }
    // The edit exists in either case, but it is offered as the focus target only when the settings
    // let the popup take the focus.
    if (GetActiveProperties()->PopupWindowCapturesFocus())
        return FPopupEdit;
    return TcxCustomDropDownEdit::GetPopupFocusedControl();
}

void TTestDropDownEdit::PositionPopupContent(const TRect& clientRect)
{
    // Called for its side effect of creating the edit; the returned control is not needed.
    GetPopupFocusedControl();
    // Keeps a margin of 4 pixels on both sides: a client width of 180 leaves 172 for the edit.
    if (FPopupEdit != nullptr)
        FPopupEdit->SetBounds(clientRect.Left + 4, clientRect.Top + 4, clientRect.Width() - 8, 21);
}

void DropDownFormTest::SetUp()
{
    // The base fixture comes first, and TearDown undoes the steps in reverse order.
    EditFormTest::SetUp();
    InitializeTextEditUnit();
    InitializeMaskEditUnit();
}

void DropDownFormTest::TearDown()
{
    FinalizeMaskEditUnit();
    FinalizeTextEditUnit();
    EditFormTest::TearDown();
}

TTestDropDownEdit* DropDownFormTest::AddDropDown(int left, int top)
{
    auto* editor = new TTestDropDownEdit(Form);
    editor->SetParent(Form);
    editor->SetBounds(left, top, 150, 21);
    // One shared neighbour is enough for several editors; it gives Tab and clicks a place to move
    // the focus to.
    if (Next == nullptr) {
        Next = new TEdit(Form);
        Next->SetParent(Form);
        Next->SetBounds(200, 10, 100, 21);
    }
    ShowForm();
    // The click gives the editor the focus, so tests can press keys right after this call.
    form_test_driver::Click(editor);
    return editor;
}

void DropDownFormTest::PlaceForm(int left, int top, int width, int height)
{
    Form->SetBounds(left, top, width, height);
    test_driver::PumpUntilIdle();
}

void DropDownFormTest::Press(WORD key, unsigned modifiers)
{
    form_test_driver::PressKey(key, modifiers);
}

void DropDownFormTest::OpenPopup(TTestDropDownEdit* editor)
{
    editor->DropDown();
    test_driver::PumpUntilIdle();
    // A failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(editor->GetDroppedDown());
}

void DropDownFormTest::DragPopupGrip(TTestDropDownEdit* editor, int dx, int dy)
{
    TcxCustomEditPopupWindow* popup = editor->GetPopupWindow();
    const TRect zone = popup->GetEditViewInfo()->SizeGripZone;
    const TPoint grip{(zone.Left + zone.Right) / 2, (zone.Top + zone.Bottom) / 2};
    // Both ends are converted to screen coordinates before the drag starts, so the popup's
    // changing size does not shift the target.
    test_driver::Drag(popup->ClientToScreen(grip), popup->ClientToScreen({grip.X + dx, grip.Y + dy}));
}

TRect DropDownFormTest::PopupBounds(TTestDropDownEdit* editor)
{
    TcxCustomEditPopupWindow* popup = editor->GetPopupWindow();
    return {popup->GetLeft(), popup->GetTop(), popup->GetLeft() + popup->GetWidth(),
            popup->GetTop() + popup->GetHeight()};
}

TRect DropDownFormTest::ScreenBounds(TControl* control)
{
    const TPoint topLeft = control->ClientToScreen({0, 0});
    return {topLeft.X, topLeft.Y, topLeft.X + control->GetWidth(), topLeft.Y + control->GetHeight()};
}
