#include "platform/forms/win_control.h"

#include "platform/forms/control_strings.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/menus.h"
#include "platform/forms/drag_drop.h"
#include "platform/rtl/exceptions.h"
#include "platform/user/virtual_keys.h"

#include <algorithm>

// --- Focus ------------------------------------------------------------------------------------

TWinControl* TWinControl::RootControl()
{
    return GetRootControl(this);
}

bool TWinControl::CanFocus()
{
    TWinControl* root = RootControl();
    // Only a tree that can be on screen takes the focus: a form, or one inside a foreign window.
    if (root == nullptr || !(root->IsTopLevelForm() || root->FParentWindow != nullptr))
        return false;
    for (TWinControl* control = this; control != root; control = control->FParent)
        if (!(control->FVisible && control->GetEnabled()))
            return false;
    return root->FVisible && root->GetEnabled();
}

bool TWinControl::Focused()
{
    return FHandle != nullptr && GetFocus() == FHandle;
}

void TWinControl::SetFocus()
{
    TWinControl* root = RootControl();
    if (root != nullptr)
        root->FocusControl(this);
}

void TWinControl::FocusControl(TWinControl* control)
{
    if (!control->CanFocus())
        throw EInvalidOperation(SCannotFocus);
    ::SetFocus(control->GetHandle());
}

void TWinControl::DefocusControl(TWinControl* control, bool removing)
{
    if (FFocusedControl != nullptr && control->ContainsControl(FFocusedControl))
        FFocusedControl = removing && control->FParent != nullptr && control != this ? control->FParent : nullptr;
}

void TWinControl::RemoveFocus(bool removing)
{
    TWinControl* root = RootControl();
    if (root != nullptr && root != this)
        root->DefocusControl(this, removing);
}

bool TWinControl::SetFocusedControl(TWinControl* control)
{
    const int count = ++FFocusCount;
    if (control->FControlState.Contains(csFocusing))
        return true;
    control->FControlState.Include(csFocusing);
    struct FocusingGuard
    {
        TWinControl* Control;
        ~FocusingGuard() { Control->FControlState.Exclude(csFocusing); }
    } guard{control};
    // Leave the controls that do not contain the new one, innermost first; a handler that moves
    // the focus elsewhere ends this round.
    while (FFocusedControl != nullptr && !FFocusedControl->ContainsControl(control)) {
        FFocusedControl->Perform(CM_EXIT, 0, 0);
        if (count != FFocusCount)
            return false;
        FFocusedControl = FFocusedControl->FParent;
    }
    // Enter each control from the outermost one down to the new one.
    while (FFocusedControl != control) {
        TWinControl* step = control;
        while (step->FParent != FFocusedControl && step->FParent != nullptr)
            step = step->FParent;
        FFocusedControl = step;
        step->Perform(CM_ENTER, 0, 0);
        if (count != FFocusCount)
            return false;
    }
    return true;
}

void TWinControl::CMEnter(TCMEnter&)
{
    DoEnter();
}

void TWinControl::CMExit(TCMExit&)
{
    DoExit();
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::CMFocusChanged(TCMFocusChanged& message)
{
    Broadcast(reinterpret_cast<TMessage&>(message));
}

void TWinControl::WMSetFocus(TWMSetFocus& message)
{
    DefaultHandler(&message);
}

void TWinControl::WMKillFocus(TWMKillFocus& message)
{
    DefaultHandler(&message);
}

void TWinControl::SetTabStop(bool value)
{
    if (FTabStop == value)
        return;
    FTabStop = value;
    if (FHandle != nullptr) {
        const LONG style = GetWindowLong(FHandle, GWL_STYLE);
        SetWindowLong(FHandle, GWL_STYLE, value ? style | LONG(WS_TABSTOP) : style & ~LONG(WS_TABSTOP));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

TTabOrder TWinControl::GetTabOrder() const
{
    if (FParent == nullptr)
        return -1;
    const auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? TTabOrder(-1) : TTabOrder(it - list.begin());
}

void TWinControl::SetTabOrder(TTabOrder value)
{
    if (FControlState.Contains(csReadingState) || FComponentState.Contains(csReading))
        FTabOrder = value;
    else
        UpdateTabOrder(value);
}

void TWinControl::UpdateTabOrder(TTabOrder value)
{
    if (FParent == nullptr)
        return;
    auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    const int count = int(list.size());
    const int target = value < 0 ? count - 1 : std::min<int>(value, count - 1);
    list.erase(it);
    list.insert(list.begin() + target, this);
}

void TWinControl::GetTabOrderList(TWinControlList& list)
{
    for (TWinControl* control : FTabList) {
        list.push_back(control);
        control->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent)
{
    TWinControlList list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const int count = int(list.size());
    auto found = std::find(list.begin(), list.end(), current);
    int start = found != list.end() ? int(found - list.begin()) : (goForward ? count - 1 : 0);
    int i = start;
    do {
        i = goForward ? (i + 1) % count : (i == 0 ? count - 1 : i - 1);
        TWinControl* candidate = list[std::size_t(i)];
        if (candidate->CanFocus() && (!checkTabStop || candidate->FTabStop) &&
            (!checkParent || candidate->FParent == this))
            return candidate;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop))
        next->SetFocus();
}

void TWinControl::SelectFirst()
{
    TWinControl* first = FindNextControl(nullptr, true, true, false);
    if (first == nullptr)
        first = FindNextControl(nullptr, true, false, false);
    if (first != nullptr)
        first->SetFocus();
}

// --- Keys -------------------------------------------------------------------------------------

void TWinControl::KeyDown(Word& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(Word& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

// The root form sees the key first when it asks to preview keys; a handler that clears the key
// has consumed it.
bool TWinControl::DoKeyEvent(TWMKey& message, bool (TWinControl::*dispatch)(TWMKey&),
                             void (TWinControl::*handler)(Word&, TShiftState))
{
    TWinControl* root = RootControl();
    if (root != nullptr && root != this && root->WantsKeyPreview() && (root->*dispatch)(message))
        return true;
    if (!FControlStyle.Contains(csNoStdEvents)) {
        (this->*handler)(message.CharCode, KeyDataToShiftState(message.KeyData));
        if (message.CharCode == 0)
            return true;
    }
    return false;
}

bool TWinControl::DoKeyDown(TWMKey& message)
{
    return DoKeyEvent(message, &TWinControl::DoKeyDown, &TWinControl::KeyDown);
}

bool TWinControl::DoKeyUp(TWMKey& message)
{
    return DoKeyEvent(message, &TWinControl::DoKeyUp, &TWinControl::KeyUp);
}

bool TWinControl::DoKeyPress(TWMKey& message)
{
    TWinControl* root = RootControl();
    if (root != nullptr && root != this && root->WantsKeyPreview() && root->DoKeyPress(message))
        return true;
    if (!FControlStyle.Contains(csNoStdEvents)) {
        char ch = char(message.CharCode & 0xFF);
        KeyPress(ch);
        message.CharCode = Word(Byte(ch));
        if (ch == 0)
            return true;
    }
    return false;
}

void TWinControl::WMKeyDown(TWMKey& message)
{
    if (!DoKeyDown(message))
        DefaultHandler(&message);
}

void TWinControl::WMSysKeyDown(TWMKey& message)
{
    if (!DoKeyDown(message))
        DefaultHandler(&message);
}

void TWinControl::WMKeyUp(TWMKey& message)
{
    if (!DoKeyUp(message))
        DefaultHandler(&message);
}

void TWinControl::WMSysKeyUp(TWMKey& message)
{
    if (!DoKeyUp(message))
        DefaultHandler(&message);
}

void TWinControl::WMChar(TWMKey& message)
{
    if (!DoKeyPress(message))
        DefaultHandler(&message);
}

void TWinControl::WMSysChar(TWMKey& message)
{
    DefaultHandler(&message);
}

// The reflected key comes before WM_KEYDOWN: a dialog key the control does not want (its
// WM_GETDLGCODE says so) goes to the root as CM_DIALOGKEY; an answer of 0 lets the key through to
// WM_KEYDOWN.
void TWinControl::CNKeyDown(TWMKey& message)
{
    message.Result = 1;
    if (!FComponentState.Contains(csDesigning)) {
        if (Perform(CM_CHILDKEY, message.CharCode, reinterpret_cast<LPARAM>(this)) != 0)
            return;
        // The form's main menu sees its shortcuts before the focused control can take the key.
        if (IsFormMenuShortCut(GetParentForm(this), message))
            return;
        LRESULT mask = 0;
        switch (message.CharCode) {
        case VK_TAB:
            mask = DLGC_WANTTAB;
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            mask = DLGC_WANTARROWS;
            break;
        case VK_RETURN:
        case VK_EXECUTE:
        case VK_ESCAPE:
        case VK_CANCEL:
            mask = DLGC_WANTALLKEYS;
            break;
        default:
            break;
        }
        if (mask != 0 && Perform(CM_WANTSPECIALKEY, message.CharCode, LPARAM(message.KeyData)) == 0 &&
            (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
            TWinControl* root = RootControl();
            if (root != nullptr && root->Perform(CM_DIALOGKEY, message.CharCode, LPARAM(message.KeyData)) != 0)
                return;
        }
    }
    message.Result = 0;
}

void TWinControl::CNKeyUp(TWMKey& message)
{
    message.Result = 0;
}

void TWinControl::CNChar(TWMKey& message)
{
    message.Result = 1;
    if (!FComponentState.Contains(csDesigning) && (Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
        TWinControl* root = RootControl();
        if (root != nullptr && root->Perform(CM_DIALOGCHAR, message.CharCode, LPARAM(message.KeyData)) != 0)
            return;
    }
    message.Result = 0;
}

void TWinControl::CNSysKeyDown(TWMKey& message)
{
    message.Result = 1;
    if (!FComponentState.Contains(csDesigning)) {
        if (Perform(CM_CHILDKEY, message.CharCode, reinterpret_cast<LPARAM>(this)) != 0)
            return;
        if (IsFormMenuShortCut(GetParentForm(this), message))
            return;
        TWinControl* root = RootControl();
        if (root != nullptr && root->Perform(CM_DIALOGKEY, message.CharCode, LPARAM(message.KeyData)) != 0)
            return;
    }
    message.Result = 0;
}

void TWinControl::CNSysChar(TWMKey& message)
{
    message.Result = 0;
    if (message.CharCode != VK_SPACE) {
        TWinControl* root = RootControl();
        if (root != nullptr)
            message.Result = root->Perform(CM_DIALOGCHAR, message.CharCode, LPARAM(message.KeyData));
    }
}

void TWinControl::CMChildKey(TCMChildKey& message)
{
    if (FParent != nullptr)
        FParent->WindowProc(reinterpret_cast<TMessage&>(message));
}

// The root moves the focus with Tab and the arrows as a dialog does; everything else goes to the
// children, which may take it (an accelerated button, a default button).
void TWinControl::CMDialogKey(TCMDialogKey& message)
{
    if (FParent == nullptr && GetKeyState(VK_MENU) >= 0) {
        TWinControl* focused = FocusedControl();
        if (focused == this)
            focused = nullptr;
        switch (message.CharCode) {
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) >= 0) {
                SelectNext(focused, GetKeyState(VK_SHIFT) >= 0, true);
                message.Result = 1;
                return;
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (focused != nullptr && focused->FParent != nullptr) {
                focused->FParent->SelectNext(focused, message.CharCode == VK_RIGHT || message.CharCode == VK_DOWN,
                                             false);
                message.Result = 1;
            }
            return;
        default:
            break;
        }
    }
    Broadcast(reinterpret_cast<TMessage&>(message));
}

void TWinControl::CMDialogChar(TCMDialogChar& message)
{
    Broadcast(reinterpret_cast<TMessage&>(message));
}
