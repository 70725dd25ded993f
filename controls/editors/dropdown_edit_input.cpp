// What keys, characters, clicks, the wheel, paste, focus changes and in-place activation do to a
// drop-down editor's popup.
#include "controls/editors/custom_edit_guard.h"
#include "controls/editors/dropdown_edit.h"
#include "controls/editors/edit_list_box.h"
#include "controls/editors/edit_popup_window.h"
#include "controls/editors/edit_view_info.h"
#include "controls/editors/variant_routines.h"
#include "controls/editors/text_edit_routines.h"
#include "controls/foundation/container_routines.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/geometry.h"
#include "platform/classes/class_cast.h"
#include "platform/forms/control_messages.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

namespace
{

// Most input ends in DropDown or in CloseUp with a close reason, and HasPopupWindow is the state
// the handlers test before choosing. Two private messages defer work: CM_DROPDOWNCHAR hands a
// typed character to the popup window, and CM_DROPDOWNBYPASTE returns to the editor's own WndProc,
// which runs HandlePasteOpened. FHotWhileOpen and FActivatingByMouse carry state between the mouse
// handlers. Where the editor loses focus, its window or its activation, the popup is closed before
// the inherited work runs.
bool IsCharacterKey(char key)
{
    // The cast matters where char is signed: 0xE9 would compare as -23 and fail, but as a Byte it
    // is 233 and passes. Backspace (8), Enter (13) and Escape (27) fail.
    return Byte(key) >= 32;
}

}  // namespace

// --- Keys ----------------------------------------------------------------------------------------

bool TcxCustomDropDownEdit::ToggleByKey(Word key, TShiftState shift)
{
    const bool altArrow = (key == VK_UP || key == VK_DOWN) && shift.Contains(ssAlt);
    // Alt+F4 is left out, as Windows uses it to close the window.
    const bool plainF4 = key == VK_F4 && !shift.Contains(ssAlt);
    if (!altArrow && !plainF4)
        return false;
    if (HasPopupWindow())
        CloseUp(crClose);
    else
        DropDown();
    // The key counts as handled even when DropDown opened nothing.
    return true;
}

bool TcxCustomDropDownEdit::CloseByEnterOrEscape(Word key, TShiftState shift)
{
    if ((key != VK_RETURN && key != VK_ESCAPE) || shift.Contains(ssAlt) || !HasPopupWindow())
        return false;
    // Set before the close, because the HasPopupWindow test above may no longer hold when the
    // character message of the same key arrives.
    SetSwallowKeyPress(true);
    if (key == VK_RETURN) {
        // Enter accepts only what the user may edit; a refused edit cancels.
        const bool wasUserEdit = IsUserEdit();
        SetUserEdit(true);
        // The guard lives to the end of this branch, so DoEditing and CloseUp both run with the
        // user-edit flag set, and the old value returns even if one of them throws.
        TcxEditScopeExit restore([this, wasUserEdit] { SetUserEdit(wasUserEdit); });
        CloseUp(DoEditing() ? crEnter : crCancel);
    } else {
        CloseUp(crCancel);
    }
    // A close can be refused, for instance by PopupWindowCloseQuery. The popup is then still open
    // and the key goes on to the inherited handling.
    if (HasPopupWindow())
        return false;
    if (key == VK_ESCAPE && GetCapture() != nullptr)
        ReleaseCapture();
    return true;
}

void TcxCustomDropDownEdit::DoEditKeyDown(Word& key, TShiftState shift)
{
    if (ToggleByKey(key, shift) || CloseByEnterOrEscape(key, shift)) {
        // A zeroed key marks it as consumed. The inherited handler is skipped too, so the same
        // press does not also act on the text.
        key = 0;
        return;
    }
    TcxCustomMaskEdit::DoEditKeyDown(key, shift);
}

void TcxCustomDropDownEdit::PostCharToPopup(char key)
{
    // Posted rather than sent, so the popup gets the character after the current key handling has
    // returned. The Byte cast prevents sign extension in WPARAM. Callers must have checked that
    // FPopupWindow exists and has a handle.
    PostMessage(FPopupWindow->GetHandle(), CM_DROPDOWNCHAR, WPARAM(Byte(key)), 0);
}

void TcxCustomDropDownEdit::DoEditKeyPress(char& key)
{
    TcxCustomDropDownEditProperties* properties = GetActiveProperties();
    if (IsCharacterKey(key) && properties->GetImmediateDropDown() && !HasPopupWindow()) {
        DropDown();
        // DropDown may have opened nothing, so the window and its handle are tested again here. If
        // any condition fails, the character stays with the editor and goes through the inherited
        // handling below.
        if (properties->PopupWindowCapturesFocus() && key != '\r' && CanDropDown() &&
            GetPopupFocusedControl() != nullptr && FPopupWindow != nullptr && FPopupWindow->HandleAllocated()) {
            PostCharToPopup(key);
            // Cleared so that the character is not typed into the editor as well as the popup.
            key = 0;
            return;
        }
    }
    TcxCustomMaskEdit::DoEditKeyPress(key);
}

void TcxCustomDropDownEdit::DoEditProcessTab(TShiftState shift)
{
    // Must precede the inherited Tab handling: if focus left first, DoExit would close the popup
    // with crUnknown instead of crTab.
    if (HasPopupWindow() && GetActiveProperties()->GetPostPopupValueOnTab())
        CloseUp(crTab);
    TcxCustomMaskEdit::DoEditProcessTab(shift);
}

bool TcxCustomDropDownEdit::WantTabKey()
{
    // An open popup that posts its value on Tab claims the key even where the inherited rule would
    // let it go, so that DoEditProcessTab can close with crTab.
    return TcxCustomMaskEdit::WantTabKey() || (HasPopupWindow() && GetActiveProperties()->GetPostPopupValueOnTab());
}

// --- Mouse -------------------------------------------------------------------------------------

void TcxCustomDropDownEdit::DoButtonDown(Integer buttonIndex)
{
    TcxCustomMaskEdit::DoButtonDown(buttonIndex);
    if (buttonIndex != GetActiveProperties()->GetDropDownButtonVisibleIndex())
        return;
    // The press that closed the open popup does not open it again.
    if (FPopupWindow != nullptr && TakeCloseByMouseFlag(FPopupWindow.get()))
        return;
    DropDown();
}

bool TcxCustomDropDownEdit::RefreshContainer(const TPoint& p, Integer button, TShiftState shift, bool isMouseEvent)
{
    const bool result = TcxCustomMaskEdit::RefreshContainer(p, button, shift, isMouseEvent);
    TcxCustomEditViewInfo* viewInfo = GetEditViewInfo();
    if (HasPopupWindow() && viewInfo->IsButtonHeld && viewInfo->PressedButton == -1 && button == 1)
        CloseUp(crUnknown);
    // Refreshes without a mouse event keep the last value. After a close the flag therefore stays
    // true until the next mouse refresh, and MouseDown reads it to avoid opening the popup again.
    if (isMouseEvent)
        FHotWhileOpen = HasPopupWindow() && viewInfo->ContainerState.Contains(cxcsHot);
    if (FPopupLookAndFeel != nullptr)
        FPopupLookAndFeel->Refresh();
    return result;
}

void TcxCustomDropDownEdit::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxCustomMaskEdit::MouseDown(button, shift, x, y);
    // A click passed on by ActivateByMouse only activates the editor; it does not open the popup
    // from here.
    if (FActivatingByMouse || !GetActiveProperties()->OpensPopupOnClick() || button != mbLeft)
        return;
    if (RectContainsPoint(GetEditViewInfo()->ClientRect, TPoint{x, y}) && !HasPopupWindow() && !FHotWhileOpen &&
        IsFocused())
        DropDown();
}

bool TcxCustomDropDownEdit::IsLookupNavigationAllowed(bool byWheel)
{
    if (IsInnerEditUnavailable())
        return false;
    // In an activated in-place editor with a closed popup, keys may not step through the list;
    // only the wheel passes this test.
    return !(IsInplace() && IsActivated() && !HasPopupWindow() && !byWheel);
}

bool TcxCustomDropDownEdit::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos)
{
    if (TcxCustomMaskEdit::DoMouseWheel(shift, wheelDelta, mousePos))
        return true;
    if (!IsLookupNavigationAllowed(true) || !HasPopupWindow() || GetLookupData() == nullptr ||
        GetLookupData()->IsEmpty())
        return false;
    auto* list = dynamic_cast<TWinControl*>(GetLookupData()->GetListBox());
    // The high word carries the signed wheel step: a delta of -120 becomes 0xFF88. The wheel
    // counts as handled even if the list has no window to receive it.
    if (list != nullptr && list->HandleAllocated())
        SendMessage(list->GetHandle(), WM_MOUSEWHEEL,
                    MAKEWPARAM(Word(ShiftStateToMouseKeys(shift)), Word(short(wheelDelta))), PointToLParam(mousePos));
    return true;
}

// --- Paste ---------------------------------------------------------------------------------------

void TcxCustomDropDownEdit::PasteFromClipboard()
{
    if (!IsFocused()) {
        TcxCustomMaskEdit::PasteFromClipboard();
        return;
    }
    // Comparing the text before and after keeps the popup closed when the paste changed nothing.
    const AnsiString before = InnerText();
    TcxCustomMaskEdit::PasteFromClipboard();
    if (InnerText() == before || !GetActiveProperties()->GetImmediateDropDown() || HasPopupWindow())
        return;
    DropDown();
    // Posted, so the list is matched to the text only after the paste handling has returned.
    if (GetLookupData() != nullptr && HandleAllocated())
        PostMessage(GetHandle(), CM_DROPDOWNBYPASTE, 0, 0);
}

void TcxCustomDropDownEdit::HandlePasteOpened()
{
    // The popup may have closed between the posting of the message and its arrival.
    if (!HasPopupWindow() || GetLookupData() == nullptr)
        return;
    const Variant previousKey = GetLookupData()->GetCurrentKey();
    {
        // The lock covers only the synchronisation and is released before the key comparison,
        // which then reports a changed key once through UserModified.
        LockClick(true);
        TcxEditScopeExit unlock([this] { LockClick(false); });
        GetLookupData()->SyncListWithText();
    }
    if (!VarEquals(previousKey, GetLookupData()->GetCurrentKey()))
        UserModified();
    const TextEditingStyle style = GetEditingStyle();
    // Free text counts as completed only with the caret at its end and the whole text in the list:
    // for a three-character entry GetSelStart must be 3. A fixed list always counts as completed,
    // and other styles keep their state.
    if (style == TextEditingStyle::FreeText) {
        const AnsiString text = InnerText();
        SetCompletionState(GetSelStart() == Integer(text.size()) && GetLookupData()->IsLookupText(text));
    } else if (style == TextEditingStyle::FixedList) {
        SetCompletionState(true);
    }
}

void TcxCustomDropDownEdit::WndProc(TMessage& message)
{
    if (message.Msg == CM_DROPDOWNBYPASTE) {
        HandlePasteOpened();
        return;
    }
    if (message.Msg == CM_HINTSHOW && HasPopupWindow()) {
        message.Result = 1;  // no hint over an editor whose popup is open
        return;
    }
    // The inherited handling comes first, so the popup window receives the reading direction the
    // editor ended up with.
    TcxCustomMaskEdit::WndProc(message);
    if (message.Msg == CM_BIDIMODECHANGED && FPopupWindow != nullptr)
        FPopupWindow->SetBiDiMode(GetBiDiMode());
}

// --- Focus and window ----------------------------------------------------------------------------

void TcxCustomDropDownEdit::DoExit()
{
    CloseUp(crUnknown);
    TcxCustomMaskEdit::DoExit();
}

void TcxCustomDropDownEdit::DoStartDock(TDragObject*& dragObject)
{
    CloseUp(crUnknown);
    TcxCustomMaskEdit::DoStartDock(dragObject);
}

void TcxCustomDropDownEdit::FocusChanged()
{
    // A popup that takes the focus itself must survive the editor losing it. The base class's
    // IsContainerFocused is named explicitly to bypass this class's override.
    if (!GetActiveProperties()->PopupWindowCapturesFocus() && !TcxCustomMaskEdit::IsContainerFocused())
        CloseUp(crUnknown);
    TcxCustomMaskEdit::FocusChanged();
}

void TcxCustomDropDownEdit::CreateHandle()
{
    TcxCustomMaskEdit::CreateHandle();
    InitializeLookupData();
}

void TcxCustomDropDownEdit::DestroyWnd()
{
    // The popup is closed and deinitialized while both windows still exist; its handle goes next
    // and the editor's own last.
    CloseUp(crUnknown);
    DeinitializePopup();
    if (FPopupWindow != nullptr && FPopupWindow->HandleAllocated())
        FPopupWindow->DestroyHandle();
    TcxCustomMaskEdit::DestroyWnd();
}

// --- In place ------------------------------------------------------------------------------------

void TcxCustomDropDownEdit::Activate(TcxCustomEditData*& editData)
{
    TcxCustomMaskEdit::Activate(editData);
    TcxCustomDropDownEditData* data = DropDownEditData();
    // Restored before a possible DropDown below, so an immediately opened popup already sees it. A
    // size chosen earlier is ignored once the popup is no longer sizeable.
    FPopupUserSized = data != nullptr && data->PopupUserSized && GetActiveProperties()->GetPopupSizeable();
    if (GetActiveProperties()->GetImmediatePopup())
        DropDown();
}

void TcxCustomDropDownEdit::ActivateByKey(char key, TcxCustomEditData*& editData)
{
    TcxCustomMaskEdit::ActivateByKey(key, editData);
    TcxCustomDropDownEditProperties* properties = GetActiveProperties();
    // ImmediatePopup is excluded because Activate does the opening for that setting.
    if (IsCharacterKey(key) && properties->GetImmediateDropDown() && !properties->GetImmediatePopup() &&
        !HasPopupWindow())
        DropDown();
    // A key that CanSendActivationKey withholds from the editor goes to the popup instead. This
    // follows DropDown because the popup window is made on first use.
    if (!CanSendActivationKey(key) && CanDropDown() && GetPopupFocusedControl() != nullptr &&
        FPopupWindow != nullptr && FPopupWindow->HandleAllocated())
        PostCharToPopup(key);
}

bool TcxCustomDropDownEdit::CanSendActivationKey(char key)
{
    TcxCustomDropDownEditProperties* properties = GetActiveProperties();
    if (!properties->GetImmediateDropDown())
        return true;
    // With ImmediateDropDown and a popup that captures focus, 'a' gives false and belongs to the
    // popup, while Enter gives true.
    return !(properties->PopupWindowCapturesFocus() && key != '\r');
}

void TcxCustomDropDownEdit::ActivateByMouse(TShiftState shift, Integer x, Integer y, TcxCustomEditData*& editData)
{
    FActivatingByMouse = true;
    TcxEditScopeExit reset([this] { FActivatingByMouse = false; });
    TcxCustomMaskEdit::ActivateByMouse(shift, x, y, editData);
}

bool TcxCustomDropDownEdit::Deactivate()
{
    CloseUp(crUnknown);
    // Stored after the close, for Activate to read back at the next activation.
    if (TcxCustomDropDownEditData* data = DropDownEditData())
        data->PopupUserSized = FPopupUserSized;
    const bool result = TcxCustomMaskEdit::Deactivate();
    // Last, so that an open request queued during the close or the inherited deactivation is
    // dropped too.
    DiscardOpenRequest();
    return result;
}

void TcxCustomDropDownEdit::InitializeEditData()
{
    TcxCustomDropDownEditData* data = DropDownEditData();
    if (data == nullptr)
        return;
    data->PopupUserSized = false;
    data->PopupWidth = GetActiveProperties()->GetPopupWidth();
    data->PopupHeight = GetActiveProperties()->GetPopupHeight();
}

// --- Settings and style ----------------------------------------------------------------------------

void TcxCustomDropDownEdit::PropertiesChanged(TObject* sender)
{
    if (!IsEditDestroying()) {
        // The user's size is dropped before an open popup is set up again, so the new setup does
        // not use it.
        if (!GetActiveProperties()->GetPopupSizeable())
            FPopupUserSized = false;
        if (HasPopupWindow())
            InitializePopupWindow();
    }
    TcxCustomMaskEdit::PropertiesChanged(sender);
}

void TcxCustomDropDownEdit::StyleChanged(TObject* sender)
{
    if (HandleAllocated() && FPopupLookAndFeel != nullptr)
        FPopupLookAndFeel->Refresh();
    TcxCustomMaskEdit::StyleChanged(sender);
}

std::unique_ptr<TcxCustomEditViewData> TcxCustomDropDownEdit::CreateViewData()
{
    std::unique_ptr<TcxCustomEditViewData> viewData = TcxCustomMaskEdit::CreateViewData();
    // View data of another class is returned without these two flags.
    if (auto* dropDownData = ClassCast<TcxCustomDropDownEditViewData>(viewData.get())) {
        dropDownData->PopupOpen = HasPopupWindow();
        dropDownData->HotWhileOpen = FHotWhileOpen;
    }
    return viewData;
}
