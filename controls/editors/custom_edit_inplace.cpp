// Hosting the inner edit and activating a hidden in-place editor by key or by mouse, with the
// double-click timer that turns the click after a mouse activation into a double click.
#include "controls/editors/custom_edit.h"

#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/edit_binding.h"
#include "controls/editors/edit_properties.h"
#include "controls/editors/edit_view_info.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/cx_timer.h"
#include "platform/forms/mouse.h"
#include "platform/user/window_api.h"

// --- The inner edit ---------------------------------------------------------------------------

void TcxCustomEdit::CreateInnerEdit(IcxCustomInnerEdit*& innerEdit)
{
    // A kind without an inner edit class leaves the reference null, which is why the other methods
    // test FInnerEdit before using it.
    innerEdit = nullptr;
    if (FKind.InnerEditClass == nullptr)
        return;
    auto* control = dynamic_cast<IInterface*>(CreateComponent(FKind.InnerEditClass, this));
    Verify(control != nullptr);
    // The adapter is asked for first, and the control itself has to implement the interface only
    // when there is none. A control that offers neither fails the Verify below.
    if (InterfacePtr<IcxInnerEditSource> source = Supports<IcxInnerEditSource>(control)) {
        innerEdit = source->GetInnerEdit();
        return;
    }
    InterfacePtr<IcxCustomInnerEdit> own = Supports<IcxCustomInnerEdit>(control);
    Verify(own.Get() != nullptr);
    innerEdit = own.Get();
}

// Uses both inner edit pointers without a null test, so it may run only once an inner edit exists.
void TcxCustomEdit::InitializeInnerEdit()
{
    FInnerEdit->SetParent(this);
    if (GetActiveProperties()->HasOwnChangeNotification())
        FInnerEdit->SetChangeHandler(TNotifyEvent(this, &TcxCustomEdit::DataChange));
    FInnerEditControl->SetParentShowHint(false);
}

void TcxCustomEdit::AdjustInnerEditPosition()
{
    if (FInnerEdit == nullptr)
        return;
    const TRect r = GetViewInfo()->ClientRect;
    // SetBounds takes a width and a height, not the right and bottom edges: a ClientRect from (2,
    // 2) to (98, 20) gives 2, 2, 96, 18.
    FInnerEditControl->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    TRect rect = GetClientRect();
    AlignControls(nullptr, rect);
}

void TcxCustomEdit::CreateHandle()
{
    TcxContainer::CreateHandle();
    // A window created while the editor counts as focused would keep the focus on the outer
    // window, so it is passed on to the inner edit.
    if (FInnerEdit != nullptr && IsFocused())
        FInnerEdit->SetFocus();
}

void TcxCustomEdit::LockInnerEditRepainting()
{
    // The lock is a flag, not a count. Saving the procedure a second time would store
    // LockedInnerEditWndProc as its own target and make it call itself without end. In nested use
    // the first unlock ends the lock.
    if (FInnerEditControl == nullptr || FIsInnerEditRepaintingLocked)
        return;
    FSavedInnerEditWndProc = FInnerEditControl->WindowProc;
    FInnerEditControl->WindowProc = TWndMethod(this, &TcxCustomEdit::LockedInnerEditWndProc);
    FIsInnerEditRepaintingLocked = true;
}

void TcxCustomEdit::UnlockInnerEditRepainting()
{
    if (!FIsInnerEditRepaintingLocked)
        return;
    FInnerEditControl->WindowProc = FSavedInnerEditWndProc;
    FSavedInnerEditWndProc = TWndMethod();
    FIsInnerEditRepaintingLocked = false;
}

void TcxCustomEdit::LockedInnerEditWndProc(TMessage& message)
{
    FSavedInnerEditWndProc(message);
}

void TcxCustomEdit::SetInplaceContentParams(const TcxEditContentParams& value)
{
    FInplaceContentParams = value;
    FInplaceParamsValid = true;
    // Before the window exists the parameters are only stored; a refresh needs the handle.
    if (HandleAllocated())
        RefreshContainer({-1, -1}, 0, {}, false);
}

void TcxCustomEdit::SetInplacePosition(TObject* item, Integer recordIndex)
{
    FInplaceItem = item;
    FInplaceRecordIndex = recordIndex;
}

// --- Activation -------------------------------------------------------------------------------

void TcxCustomEdit::Activate(TcxCustomEditData*& editData)
{
    // The reference is both input and output: the first activation creates the data object and
    // hands it back, and a caller that passes it in again gets it reused.
    if (editData == nullptr && FKind.EditDataClass != nullptr)
        editData = static_cast<TcxCustomEditData*>(CreateObject(FKind.EditDataClass, this));
    FEditData = editData;
    // Data marked as cleared is filled once; resetting the mark keeps its contents over later
    // activations.
    if (FEditData != nullptr && FEditData->IsCleared()) {
        InitializeEditData();
        FEditData->SetCleared(false);
    }
    // Showing comes before focusing, because a hidden window cannot take the focus.
    SetVisible(true);
    if (HandleAllocated() && CanFocus()) {
        SetFocus();
        if (GetActiveProperties()->GetAutoSelect())
            SelectAll();
    }
    SynchronizeDisplayValue();
    // Comes after the display value is synchronized, so the session starts unmodified whatever
    // that step did to the flag.
    SetModified(false);
    FActivated = true;
}

void TcxCustomEdit::ActivateByKey(char key, TcxCustomEditData*& editData)
{
    LockInnerEditRepainting();
    TcxEditScopeExit unlock([this] { UnlockInnerEditRepainting(); });
    Activate(editData);
    // SendMessage returns only when the character has been handled, so this still happens under
    // the repaint lock. The Byte cast stops sign extension: where char is signed, 0xE9 is -23 and
    // would otherwise arrive as a huge WPARAM.
    if (CanSendActivationKey(key))
        SendMessage(GetHandle(), WM_CHAR, WPARAM(Byte(key)), 0);
}

void TcxCustomEdit::ActivateByMouse(TShiftState shift, Integer x, Integer y, TcxCustomEditData*& editData)
{
    Activate(editData);
    TPoint p{x, y};
    // The point comes in the parent's client coordinates and goes through screen coordinates into
    // the editor's own.
    if (GetParent() != nullptr)
        p = ScreenToClient(GetParent()->ClientToScreen(p));
    // X goes in the low word and Y in the high word: (5, 3) becomes 0x00030005. The Word casts
    // keep a negative X from spilling into Y.
    const LPARAM point = LPARAM(Word(p.X)) | (LPARAM(Word(p.Y)) << 16);
    if (shift.Contains(ssLeft)) {
        SendMessage(GetHandle(), WM_LBUTTONDOWN, ShiftStateToMouseKeys(shift), point);
        // If the button is already up, no release may follow to end the capture that the press
        // took, so it is ended here. The high bit of GetKeyState means the button is down.
        if (HandleAllocated() && GetCapture() == GetHandle() && (GetKeyState(VK_LBUTTON) & 0x8000) == 0)
            ReleaseCapture();
    } else {
        SendMessage(GetHandle(), WM_LBUTTONUP, ShiftStateToMouseKeys(shift), point);
    }
    // Started only after the press has been sent; a running timer would make MouseDown take that
    // press for the second click.
    FDblClickTimer->SetEnabled(true);
}

// Returns false when the value does not validate; the display value and FValidated are then left
// as ValidateEdit left them.
bool TcxCustomEdit::Deactivate()
{
    FDblClickTimer->SetEnabled(false);
    FUserEdit = false;
    const bool result = ValidateEdit(true);
    if (result) {
        SynchronizeDisplayValue();
        FValidated = true;
    }
    return result;
}

void TcxCustomEdit::DblClickTimerTick(TObject*)
{
    // One shot: once the interval has passed, the next press is an ordinary one.
    FDblClickTimer->SetEnabled(false);
}

// --- Mouse ------------------------------------------------------------------------------------

Integer TcxCustomEdit::GetButtonIndexAt(const TPoint& clientPoint)
{
    TcxCustomEditViewInfo* viewInfo = GetEditViewInfo();
    // PtInRect leaves out the right and bottom edges, so of two adjoining buttons that meet at x =
    // 100, only the right one contains that point.
    for (Integer i = 0; i < Integer(viewInfo->ButtonsInfo.size()); ++i)
        if (PtInRect(viewInfo->ButtonsInfo[i]->Bounds, clientPoint))
            return i;
    return -1;
}

bool TcxCustomEdit::HandleDialogChar(TMessage& message)
{
    TcxCustomEditViewInfo* viewInfo = GetEditViewInfo();
    const char key = char(message.WParam);
    for (Integer i = 0; i < Integer(viewInfo->ButtonsInfo.size()); ++i) {
        const TcxEditButtonViewInfo& button = *viewInfo->ButtonsInfo[i];
        if (button.Data.State != ebsDisabled && IsAccel(key, button.Data.Caption)) {
            // Passes the button's own ButtonIndex, not its position in the view info list.
            DoButtonClick(button.ButtonIndex);
            message.Result = 1;
            return true;
        }
    }
    return false;
}

void TcxCustomEdit::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    if (button == mbLeft && FDblClickTimer->GetEnabled()) {
        // Stopped before DblClick, which can call MouseDown again and would find the timer still
        // running. Over a button the press goes on as a normal button press.
        FDblClickTimer->SetEnabled(false);
        if (GetButtonIndexAt({x, y}) == -1)
            DblClick();
    }
    TcxContainer::MouseDown(button, shift, x, y);
    // The base handler can run code that destroys the window or releases the capture, so both are
    // checked again before the pressed button is recorded.
    if (button == mbLeft && HandleAllocated() && GetCapture() == GetHandle()) {
        const Integer index = GetButtonIndexAt({x, y});
        if (index != -1 && GetEditViewInfo()->ButtonsInfo[index]->Data.State == ebsPressed)
            FPressedButton = index;
    }
}

void TcxCustomEdit::DblClick()
{
    const TPoint p = ScreenToClient(Mouse()->GetCursorPos());
    if (GetButtonIndexAt(p) == -1) {
        TcxContainer::DblClick();
        return;
    }
    // A double click on a button is a second press and click of it.
    MouseDown(mbLeft, KeyboardStateToShiftState() + ssLeft, p.X, p.Y);
    Click();
}

void TcxCustomEdit::Click()
{
    if (IsDestroying() || FClickLockCount != 0 || (IsLoading() && !CanClickWhileLoading()))
        return;
    TcxContainer::Click();
}

// Turns changes of button state into button events. If button 1 was pressed and is released with
// the mouse still on it, it gets an up and then a click; if the mouse has left it, HotButton
// differs and it gets only the up.
void TcxCustomEdit::ProcessViewInfoChanges(TcxContainerViewInfo* oldViewInfo, bool)
{
    auto* previous = static_cast<TcxCustomEditViewInfo*>(oldViewInfo);
    TcxCustomEditViewInfo* current = GetEditViewInfo();
    if (previous->PressedButton == current->PressedButton && previous->HotButton == current->HotButton)
        return;
    if (previous->PressedButton != -1) {
        DoButtonUp(previous->PressedButton);
        if (previous->PressedButton == current->HotButton)
            DoButtonClick(previous->PressedButton);
    } else if (current->PressedButton != -1) {
        DoButtonDown(current->PressedButton);
    }
}
