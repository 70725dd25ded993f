// The base editor's keys and focus: the clear and click keys, Tab, Enter, Escape and the
// navigation keys; validating and posting when the focus leaves.
#include "controls/editors/custom_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_binding.h"
#include "controls/editors/edit_buttons.h"
#include "controls/editors/edit_properties.h"
#include "platform/forms/application.h"
#include "platform/forms/custom_form.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

bool TcxCustomEdit::HasDefaultButton()
{
    TcxEditButtons* buttons = GetActiveProperties()->GetButtons();
    for (Integer i = 0; i < buttons->Count(); ++i)
        if (buttons->GetItem(i)->GetDefault())
            return true;
    return false;
}

bool TcxCustomEdit::IsClickKey(Word key, TShiftState shift)
{
    // Without a default button there is nothing to click, so the shortcut is then treated like any
    // other key.
    return HasDefaultButton() && ShortCut(key, shift) == GetActiveProperties()->GetClickKey();
}

bool TcxCustomEdit::IsClearOrClickKey(Word key, TShiftState shift)
{
    return ShortCut(key, shift) == GetActiveProperties()->GetClearKey() || IsClickKey(key, shift);
}

// Only an in-place editor can refuse the wheel, and holding Ctrl overrides its setting.
bool TcxCustomEdit::IsMouseWheelAllowed(TShiftState shift)
{
    return !FIsInplace || GetActiveProperties()->GetUseMouseWheel() || shift.Contains(ssCtrl);
}

void TcxCustomEdit::ClickDefaultButton()
{
    TcxEditButtons* buttons = GetActiveProperties()->GetButtons();
    // If several buttons are marked as default, the first one wins.
    for (Integer i = 0; i < buttons->Count(); ++i)
        if (buttons->GetItem(i)->GetDefault()) {
            DoButtonClick(i);
            return;
        }
}

// The editor's own properties are notified first. With a repository item the active properties'
// handler is called as well, so one click can reach two handlers.
void TcxCustomEdit::DoButtonClick(Integer buttonIndex)
{
    if (FProperties->OnButtonClick)
        FProperties->OnButtonClick(this, buttonIndex);
    if (FRepositoryItem != nullptr && GetActiveProperties()->OnButtonClick)
        GetActiveProperties()->OnButtonClick(this, buttonIndex);
}

// The key is passed by reference, so a handler can set it to 0 to stop what follows; ProcessTabKey
// relies on this.
void TcxCustomEdit::DoAfterKeyDown(Word& key, TShiftState shift)
{
    if (FOnAfterKeyDown)
        FOnAfterKeyDown(this, key, shift);
}

bool TcxCustomEdit::AllowKeyDown(Word key, TShiftState shift)
{
    // The order matters: DoEditing is asked to start editing only when the editor is not editing
    // yet and the key would change the value. Keys that change nothing pass without it.
    return FDataBinding->InEditingState() || !CanKeyDownModifyEdit(key, shift) || DoEditing();
}

void TcxCustomEdit::KeyDown(Word& key, TShiftState shift)
{
    // The flag belongs to one key press, so one left from an earlier Escape must not swallow a
    // later character.
    FEscapeHandled = false;
    // A click key skips the base handling and goes straight to DoEditKeyDown. A key of 0 means
    // that it has been dealt with.
    if (!IsClickKey(key, shift))
        TcxContainer::KeyDown(key, shift);
    if (key != 0)
        DoEditKeyDown(key, shift);
}

void TcxCustomEdit::KeyPress(char& key)
{
    // Windows sends Escape as a key down and then as character 27. When DoEditKeyDown has used the
    // first, the second is dropped here before the base class sees it.
    if (key == 27 && FEscapeHandled) {
        FEscapeHandled = false;
        key = 0;
        return;
    }
    TcxContainer::KeyPress(key);
    if (key != 0)
        DoEditKeyPress(key);
}

void TcxCustomEdit::KeyUp(Word& key, TShiftState shift)
{
    TcxContainer::KeyUp(key, shift);
    if (key != 0)
        DoEditKeyUp(key, shift);
}

// Clears as if the user had typed the change, hence FUserEdit. The guard puts the flag back before
// it unlocks the change events, so whatever the unlock sets off sees the old flag, also after an
// exception.
void TcxCustomEdit::ClearByKey()
{
    LockChangeEvents(true);
    const bool userEdit = FUserEdit;
    FUserEdit = true;
    TcxEditScopeExit restore([this, userEdit] {
        FUserEdit = userEdit;
        LockChangeEvents(false, true);
    });
    Variant value;
    GetClearValue(value);
    InternalSetEditValueChecked(value);
    FValidated = true;
}

void TcxCustomEdit::ProcessTabKey(Word& key, TShiftState shift)
{
    DoEditProcessTab(shift);
    // The handler runs before the focus moves and can keep it here by setting the key to 0.
    DoAfterKeyDown(key, shift);
    if (key == 0)
        return;
    key = 0;
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr)
        return;
    // Shift reverses the direction; the last argument limits the search to controls that are tab
    // stops.
    form->SelectNext(form->GetActiveControl(), !shift.Contains(ssShift), true);
    // The focus can come back to the editor's own window, for example when there is no other tab
    // stop, and then belongs in the inner edit. Moving the focus can also destroy the window,
    // hence the handle test.
    if (HandleAllocated() && GetFocus() == GetHandle() && FInnerEdit != nullptr)
        FInnerEdit->SetFocus();
}

void TcxCustomEdit::ProcessEnterKey()
{
    LockChangeEvents(true);
    TcxEditScopeExit unlock([this] { LockChangeEvents(false, true); });
    // A value that fails validation is not posted.
    if (ValidateEdit(true) && CanPostEditValue())
        PostEditValue(false);
}

void TcxCustomEdit::ProcessEscapeKey()
{
    LockChangeEvents(true);
    TcxEditScopeExit unlock([this] { LockChangeEvents(false, true); });
    FDataBinding->ResetValue();
    SetModified(true);
}

void TcxCustomEdit::DoEditKeyDown(Word& key, TShiftState shift)
{
    if (key == 0)
        return;
    TcxCustomEditProperties* properties = GetActiveProperties();
    const TShortCut shortCut = ShortCut(key, shift);
    // Clear and click keys are dealt with before AllowKeyDown is asked. With scNone no clear key
    // is assigned.
    if (properties->GetClearKey() != scNone && shortCut == properties->GetClearKey()) {
        ClearByKey();
        key = 0;
        return;
    }
    if (IsClickKey(key, shift)) {
        // The Enter of Ctrl+Enter must not reach the inner edit as a character.
        MSG pending;
        // The handle is tested on each pass, since PeekMessage also delivers sent messages and
        // their handlers may destroy the window.
        while (HandleAllocated() && PeekMessage(&pending, GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE)) {
        }
        if (FInnerEditControl != nullptr && FInnerEditControl->HandleAllocated())
            while (PeekMessage(&pending, FInnerEditControl->GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE)) {
            }
        ClickDefaultButton();
        key = 0;
        return;
    }
    if (!AllowKeyDown(key, shift)) {
        // A refused key is still reported to the handler before it is swallowed.
        DoAfterKeyDown(key, shift);
        key = 0;
        return;
    }
    switch (key) {
    case VK_TAB:
        // In the other cases the key stays as it is for later handling.
        if (IsFocused() && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) && !properties->HandlesTabKey())
            ProcessTabKey(key, shift);
        break;
    case VK_RETURN:
        if (properties->GetValidateOnEnter()) {
            // Set to 0 first, so that Enter stays swallowed even if validating or posting raises.
            key = 0;
            ProcessEnterKey();
        }
        break;
    case VK_ESCAPE:
        // With nothing changed since entry, or no way to restore the value, Escape is left
        // unhandled for others to use.
        if (FModifiedAfterEnter && (IsDataAware() || properties->CanRestoreEditValue())) {
            ProcessEscapeKey();
            FEscapeHandled = true;
            key = 0;
        }
        break;
    default:
        // Page Up, Page Down, End, Home and the arrows move nothing in the base editor.
        if (key >= VK_PRIOR && key <= VK_DOWN && !WantNavigationKeys()) {
            DoAfterKeyDown(key, shift);
            key = 0;
        }
        break;
    }
}

// --- Focus ------------------------------------------------------------------------------------

void TcxCustomEdit::DoEnter()
{
    if (IsDestroying())
        return;
    // While FIsFocusingForError is set, entering, leaving and focus changes all skip their work,
    // so that refocusing does not begin a new editing session.
    if (!FIsFocusingForError)
        PrepareEditingOnEnter();
    RefreshForMousePosition();
}

void TcxCustomEdit::DoExit()
{
    const bool userEdit = FUserEdit;
    FUserEdit = false;
    TcxEditScopeExit restore([this, userEdit] { FUserEdit = userEdit; });
    ExitHandling(true);
}

// Validates, posts and then reports the exit. The saved modified state is restored exactly once:
// by the guard after a failed validation or an exception, otherwise explicitly before the base
// DoExit, so exit handlers see it. Only after them is the modified mark cleared.
void TcxCustomEdit::ExitHandling(bool fireExit)
{
    if (IsDestroying() || FIsFocusingForError)
        return;
    SaveModifiedState();
    bool stateRestored = false;
    TcxEditScopeExit restoreOnce([this, &stateRestored] {
        if (!stateRestored)
            RestoreModifiedState();
    });
    {
        // The inner block ends the lock before the redraw and the exit event below.
        LockChangeEvents(true);
        TcxEditScopeExit unlock([this] { LockChangeEvents(false, true); });
        // Asked before validating: a standalone editor that has lost the focus ends its editing
        // state when its value passes, and the value the user typed must still be posted.
        const bool canPost = !FIsInplace && CanPostEditValue();
        if (!ValidateEdit(true))
            return;
        if (canPost)
            PostEditValue(false);
    }
    if (NeedsDisplaySyncOnEnter())
        FDataBinding->RefreshDisplay();
    UpdateDrawValue();
    RefreshForMousePosition();
    RestoreModifiedState();
    stateRestored = true;
    TcxEditScopeExit clearModified([this] { SetModifiedAfterEnter(false); });
    if (fireExit)
        TcxContainer::DoExit();
}

void TcxCustomEdit::FocusChanged()
{
    if (IsDestroying() || FIsFocusingForError)
        return;
    // Switching to another application counts as losing the focus.
    const bool focused = IsFocused() && Application()->Active();
    if (focused == FFocusedState)
        return;
    // Stored before the notifications, so a nested call finds the new state and returns;
    // IsOnlyControlOfLosingForm reads it too.
    FFocusedState = focused;
    TcxContainer::FocusChanged();
    EditFocusChanged();
    if (OnFocusChanged)
        OnFocusChanged(this);
}

void TcxCustomEdit::EditFocusChanged()
{
    UpdateDrawValue();
    if (ModalFormIsClosing() || IsOnlyControlOfLosingForm())
        ValidateEdit(false);
}

// True for a hidden modal form closed with a result such as mrOk. With mrCancel the value is not
// validated on this account.
bool TcxCustomEdit::ModalFormIsClosing()
{
    TCustomForm* form = GetParentForm(this);
    return form != nullptr && !form->GetVisible() && form->FormState().Contains(fsModal) &&
           form->GetModalResult() != mrNone && form->GetModalResult() != mrCancel;
}

bool TcxCustomEdit::IsOnlyControlOfLosingForm()
{
    auto* form = dynamic_cast<TCustomForm*>(GetParent());
    if (FFocusedState || !HandleAllocated() || form == nullptr || form->ControlCount() != 1)
        return false;
    HWND top = GetHandle();
    // Both loops climb to the first window without WS_CHILD. Equal results mean that the focus
    // stayed within the same top-level window, as when the form is embedded in another one; a null
    // focus gives false.
    while (top != nullptr && (GetWindowLong(top, GWL_STYLE) & WS_CHILD) != 0)
        top = ::GetParent(top);
    HWND focused = ::GetFocus();
    while (focused != nullptr && (GetWindowLong(focused, GWL_STYLE) & WS_CHILD) != 0)
        focused = ::GetParent(focused);
    return top != nullptr && top == focused;
}

void TcxCustomEdit::FocusInnerControl()
{
    if (FInnerEdit != nullptr)
        FInnerEdit->SetFocus();
}

void TcxCustomEdit::GetTabOrderList(TWinControlList& list)
{
    TcxContainer::GetTabOrderList(list);
    // The base call has to fill the list first. Dropping the parent keeps Tab from stopping on the
    // host of a visible in-place editor.
    if (FIsInplace && GetVisible() && GetParent() != nullptr)
        std::erase(list, GetParent());
}
