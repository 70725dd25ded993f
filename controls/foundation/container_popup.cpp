/*
 * Shows a drop-down window beside its owner control and takes it away again. Popup sizes and
 * places the window, enters it in the list of open popups that the thread hooks also read, shows
 * and focuses it and, when it is modal and captures the keyboard, runs a message loop until it
 * closes. ClosePopup takes it off that list before its handlers run, so the list decides what
 * counts as open. The capture setting shapes the window itself, so changing it rebuilds the
 * window. Event handlers may destroy the popup, which is why the closing and looping code checks a
 * link guard after calling out.
 */
#include "controls/foundation/container_popup.h"

#include "controls/foundation/container_routines.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/message_window.h"
#include "controls/foundation/object_links.h"
#include "platform/classes/class_cast.h"
#include "platform/forms/application.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/screen.h"
#include "platform/forms/win_control.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>

IMPLEMENT_CLASS(TcxCustomPopupWindow)

namespace
{

bool IsTopMostWindow(HWND wnd)
{
    return (GetWindowLong(wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// The owner's form is missing (or has no window yet) or stays on top itself.
bool OwnerFormAllowsTopMost(TControl* owner)
{
    // A missing owner gives a null form, which counts as permission: with no form below it there
    // is nothing the popup could wrongly stay above.
    TCustomForm* form = owner != nullptr ? GetParentForm(owner) : nullptr;
    return form == nullptr || !form->HandleAllocated() || IsTopMostWindow(form->GetHandle());
}

// Does nothing for a popup that is not listed, so the destructor can call it for open and closed
// popups alike.
void RemoveFromOpenList(TcxPopupWindow* popup)
{
    auto& popups = OpenContainerPopups();
    popups.erase(std::remove(popups.begin(), popups.end(), popup), popups.end());
}

bool CanTakeFocus(TWinControl* control)
{
    return control != nullptr && control->CanFocus() && control->GetTabStop();
}

}  // namespace

// Compares the address without following it. The destructor unlists a popup, so callers may ask
// this after a close that might have destroyed it.
bool IsPopupWindowOpen(const TcxPopupWindow* popup)
{
    const auto& popups = OpenContainerPopups();
    return popup != nullptr && std::find(popups.begin(), popups.end(), popup) != popups.end();
}

bool IsPopupWindowOpen(HWND wnd)
{
    const auto& popups = OpenContainerPopups();
    return wnd != nullptr && std::any_of(popups.begin(), popups.end(), [wnd](TcxPopupWindow* popup) {
               return popup->HandleAllocated() && popup->GetHandle() == wnd;
           });
}

void PostClosePopup(TcxCustomPopupWindow* popup)
{
    if (popup != nullptr && popup->HandleAllocated())
        PostMessage(popup->GetHandle(), CM_CLOSEPOPUPWINDOW, 0, 0);
}

// A count rather than a flag, so locks can nest; each call with up must be matched by one without.
// Above zero, Deactivate of this popup closes nothing, and Deactivate of another popup passes over
// this one.
void ChangeClosingLockCount(TcxCustomPopupWindow* popup, bool up)
{
    popup->FClosingLockCount += up ? 1 : -1;
}

// Reading clears the flag, so one closing click is reported once and cannot block a later opening.
bool TakeCloseByMouseFlag(TcxCustomPopupWindow* popup)
{
    const bool result = popup->FCloseByMouse;
    popup->FCloseByMouse = false;
    return result;
}

void MarkClosedByMouse(TcxCustomPopupWindow* popup)
{
    popup->FCloseByMouse = true;
}

// Key preview lets KeyDown see Escape even while a control inside the popup has the focus.
TcxCustomPopupWindow::TcxCustomPopupWindow(TWinControl* ownerControl)
{
    SetFormStyle(fsNormal);
    SetVisible(false);
    SetOwnerControl(ownerControl);
    SetKeyPreview(true);
}

TcxCustomPopupWindow::~TcxCustomPopupWindow()
{
    ClearObjectLinks(this);
    RemoveFromOpenList(this);
    // FStyle is destroyed only after this body has run. Its handler captured this, so it is
    // detached first to keep a late change from reaching a half-destroyed popup.
    if (FStyle != nullptr)
        FStyle->OnChanged = nullptr;
}

TcxContainerStyle* TcxCustomPopupWindow::GetStyle()
{
    if (FStyle == nullptr) {
        FStyle = GetStyleClass()(this, cxsiNormal, nullptr);
        // Attached after the style is made, so nothing that happens while it is being made reaches
        // StyleChanged.
        FStyle->OnChanged = [this](TObject*) { StyleChanged(); };
    }
    return FStyle.get();
}

TcxContainerViewInfo* TcxCustomPopupWindow::GetViewInfo()
{
    if (FViewInfo == nullptr)
        FViewInfo = GetViewInfoClass()();
    return FViewInfo.get();
}

void TcxCustomPopupWindow::AdjustClientRect(TRect& rect)
{
    TcxPopupWindow::AdjustClientRect(rect);
    // An empty rectangle means that the view info has not been laid out, and the base class's
    // rectangle stands.
    if (!IsRectEmpty(GetViewInfo()->ClientRect))
        rect = GetViewInfo()->ClientRect;
}

void TcxCustomPopupWindow::Paint()
{
    GetViewInfo()->PaintOn(GetCxCanvas());
}

// Does nothing when the popup is already open or its owner has no visible window. The size must be
// settled before the position, because CorrectBoundsToWorkArea works with the current width and
// height.
void TcxCustomPopupWindow::Popup(TWinControl* focusedControl)
{
    if (IsPopupWindowOpen(this))
        return;
    auto* owner = ClassCast<TWinControl>(GetOwnerControl());
    if (owner == nullptr || !owner->HandleAllocated() || !IsWindowVisible(owner->GetHandle()))
        return;
    InitPopup();
    CalculateSize();
    TPoint pos;
    CalculatePosition(pos);
    CorrectBoundsToWorkArea(pos);

    // Listed before OnShowing runs, so handlers and hooks already see the popup as open, and a
    // window created from here on finds itself listed in CreateWnd.
    OpenContainerPopups().push_back(this);
    DoShowing();
    // Width and height are read again here, so a size set in OnShowing is kept, while the position
    // stays as calculated above.
    SetBounds(pos.X, pos.Y, GetWidth(), GetHeight());
    if (FCaptureKeyboard)
        Show();
    else
        SetVisible(true);  // shown without taking the activation
    FocusAfterShowing(focusedControl);
    // A popup without the keyboard always goes on top of everything. A capturing one does so only
    // when OwnerFormAllowsTopMost agrees; otherwise it rises just above the ordinary windows.
    const bool topMost = !FCaptureKeyboard || OwnerFormAllowsTopMost(GetOwnerControl());
    SetWindowPos(GetHandle(), topMost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Clears the result of an earlier showing; left in place, it would make RunLocalLoop close the
    // popup on its first pass.
    SetModalResult(mrNone);
    DoShowed();
    if (FCaptureKeyboard && FModalMode)
        RunLocalLoop();
}

// A capturing popup falls back step by step: the given control, then the first tab stop inside,
// then the popup itself. Without capture the given control is remembered as it is, even when null.
void TcxCustomPopupWindow::FocusAfterShowing(TWinControl* control)
{
    if (FCaptureKeyboard) {
        if (control == nullptr)
            control = this;
        else if (!CanTakeFocus(control))
            control = FindNextControl(nullptr, true, true, false);
        if (control == nullptr)
            control = this;
    }
    KeepFocusedControl(control);
    TWinControl* target = control != nullptr ? control : this;
    if (target->CanFocus())
        target->SetFocus();
}

// The free notification lets Notification clear the pointer when the control dies before the
// popup. The old control is signed off before the new one is signed on, so passing the same
// control twice leaves it registered. The popup does not register with itself.
void TcxCustomPopupWindow::KeepFocusedControl(TWinControl* control)
{
    if (FControlToFocus != nullptr && FControlToFocus != this)
        FControlToFocus->RemoveFreeNotification(this);
    FControlToFocus = control;
    if (FControlToFocus != nullptr && FControlToFocus != this)
        FControlToFocus->FreeNotification(this);
}

void TcxCustomPopupWindow::Notification(TComponent* component, TOperation operation)
{
    // Compared before the base call, so the answer does not depend on what the base class does
    // with its owner pointer.
    const bool ownerGone = operation == opRemove && component != nullptr && component == GetOwnerControl();
    TcxPopupWindow::Notification(component, operation);
    // The pointer outlives a closing: CM_POPUPAGAINWINDOW and RecreateKeepingOpen hand it back to
    // Popup, so it must not name a freed control.
    if (operation == opRemove && component == FControlToFocus)
        FControlToFocus = nullptr;
    // Without an owner no click could close it any more: no form would count as the owner's.
    if (ownerGone)
        ClosePopup();
}

void TcxCustomPopupWindow::RunLocalLoop()
{
    TcxObjectLinkGuard self(this);
    // Alive comes first because GetVisible must not be called on a destroyed popup.
    while (self.Alive() && GetVisible() && !Application()->Terminated()) {
        MSG msg;
        // Takes Alt+Enter, Alt alone and Alt+Space out of the queue before they are dispatched.
        // The first call only looks, so another key such as Alt+Down stays queued for
        // HandleMessage.
        if (PeekMessage(&msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_NOREMOVE) &&
            (msg.wParam == VK_RETURN || msg.wParam == VK_MENU || msg.wParam == VK_SPACE))
            PeekMessage(&msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_REMOVE);
        // A button that sets a result during HandleMessage is dealt with here on the next pass. If
        // CloseQuery refuses, the result is reset so that the loop goes on and a later choice can
        // be noticed.
        if (GetModalResult() != mrNone) {
            if (CloseQuery())
                CloseUpByModalResult();
            else
                SetModalResult(mrNone);
            // Closed by its result: waiting for one more message here would hang an idle queue.
            if (!self.Alive() || !GetVisible())
                break;
        }
        Application()->HandleMessage();
    }
}

// Unlisting comes first, so a second call from a handler, or from the deactivation that hiding
// causes, returns at the first test and OnClosing and OnClosed run once for each closing.
void TcxCustomPopupWindow::ClosePopup()
{
    if (!IsPopupWindowOpen(this))
        return;
    TcxObjectLinkGuard self(this);
    RemoveFromOpenList(this);
    DoClosing();
    if (!self.Alive())
        return;
    if (HandleAllocated())
        ShowWindow(GetHandle(), SW_HIDE);
    Hide();
    DoClosed();
    if (!self.Alive())
        return;
    // Capture held by a window of this popup would keep drawing the mouse to a hidden window.
    // Capture held elsewhere is left alone.
    const HWND capture = GetCapture();
    if (capture != nullptr && HandleAllocated() && IsWindowOfControl(this, capture, true))
        ReleaseCapture();
}

// Claims no click here, so the mouse hook leaves CloseByMouse unset unless a descendant overrides
// this.
bool TcxCustomPopupWindow::ClaimsClosingClick(UINT, TShiftState, Integer, Integer)
{
    return false;
}

bool TcxCustomPopupWindow::IsNavigationKey(Word key)
{
    // The range covers Page Up, Page Down, End, Home and the four arrows. The get-message hook
    // lets these and F4 through with Alt, so Alt+Down and Alt+F4 still work while a popup is open.
    return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_F4;
}

void TcxCustomPopupWindow::CorrectBoundsToWorkArea(TPoint& pos)
{
    const TRect area = GetMonitorWorkArea(pos);
    if (!CanResize()) {
        // A popup of a fixed size (a calendar's month list centred on its title) is moved, not
        // cut, so that none of it lies off the screen.
        pos.X = std::max(area.Left, std::min(pos.X, area.Right - GetWidth()));
        // In a work area 1040 high, a popup 300 high asked for at 900 moves up to 740. Taking the
        // maximum last means that a popup larger than the area shows its top and left edges.
        pos.Y = std::max(area.Top, std::min(pos.Y, area.Bottom - GetHeight()));
        return;
    }
    const Integer requestedHeight = GetHeight();
    Integer width = GetWidth();
    Integer height = requestedHeight;
    if (pos.X < area.Left) {
        // The overhang comes off the width, so the right edge stays put: 200 wide at -30 with the
        // area starting at 0 becomes 170 wide at 0.
        width -= area.Left - pos.X;
        pos.X = area.Left;
    }
    if (pos.Y < area.Top) {
        height -= area.Top - pos.Y;
        pos.Y = area.Top;
    }
    width = std::min(width, area.Right - pos.X);
    height = std::min(height, area.Bottom - pos.Y);
    if (height != requestedHeight && pos.Y == area.Top)
        pos.Y += requestedHeight - height;
    // Only the size is applied here; the corrected position goes back through pos, and Popup
    // applies it after OnShowing.
    SetBounds(GetLeft(), GetTop(), width, height);
}

TRect TcxCustomPopupWindow::GetOwnerScreenBounds()
{
    TControl* owner = GetOwnerControl();
    auto* windowed = ClassCast<TWinControl>(owner);
    // Only an owner whose window has the child style goes to the base class; other owners get
    // GetOwnerBounds. The mouse hook tests clicks against this rectangle.
    if (windowed == nullptr || !windowed->HandleAllocated() || !IsChildStyleWindow(windowed->GetHandle()))
        return GetOwnerBounds();
    return TcxPopupWindow::GetOwnerScreenBounds();
}

void TcxCustomPopupWindow::SetCaptureKeyboard(bool value)
{
    if (FCaptureKeyboard == value)
        return;
    FCaptureKeyboard = value;
    RecreateKeepingOpen();
}

void TcxCustomPopupWindow::SetTopMost(bool value)
{
    if (FTopMost == value)
        return;
    FTopMost = value;
    RecreateKeepingOpen();
}

// CreateParams reads these settings only when a window is made, so an existing window must be
// rebuilt; without one, the new value waits for the next creation. An open popup goes through a
// full close and reopen, events included. If it is then modal and capturing, Popup loops, and the
// setter returns only after the popup closes.
void TcxCustomPopupWindow::RecreateKeepingOpen()
{
    if (!HandleAllocated())
        return;
    const bool wasOpen = IsPopupWindowOpen(this);
    TWinControl* focused = FControlToFocus;
    if (wasOpen)
        ClosePopup();
    RecreateWnd();
    HandleNeeded();
    if (wasOpen)
        Popup(focused);
}

bool TcxCustomPopupWindow::IsPopupFocused()
{
    if (!IsPopupWindowOpen(this) || !FCaptureKeyboard || !HandleAllocated())
        return false;
    const HWND focus = GetFocus();
    return focus == GetHandle() || IsChild(GetHandle(), focus);
}

bool TcxCustomPopupWindow::CanFocus()
{
    return GetVisible();
}

void TcxCustomPopupWindow::DoClosed()
{
    if (OnClosed)
        OnClosed(this);
}

void TcxCustomPopupWindow::DoClosing()
{
    if (OnClosing)
        OnClosing(this);
}

void TcxCustomPopupWindow::DoShowed()
{
    if (OnShowed)
        OnShowed(this);
}

void TcxCustomPopupWindow::DoShowing()
{
    if (OnShowing)
        OnShowing(this);
}

void TcxCustomPopupWindow::CreateParams(TCreateParams& params)
{
    TcxPopupWindow::CreateParams(params);
    if (FCaptureKeyboard) {
        TCustomForm* ownerForm = GetOwnerControl() != nullptr ? GetParentForm(GetOwnerControl()) : nullptr;
        // An owned window stays above its owner form. The test against this covers an owner
        // control that sits on the popup itself.
        if (ownerForm != nullptr && ownerForm != this)
            params.WndParent = ownerForm->GetHandle();
        params.Style = (params.Style & ~DWORD(WS_CHILD)) | WS_POPUP;
        if (FTopMost && OwnerFormAllowsTopMost(GetOwnerControl()))
            params.ExStyle |= WS_EX_TOPMOST;
    } else {
        // A child window on the desktop never takes the activation; the extended style says so
        // to a window manager that would otherwise activate any top-level window it shows.
        params.Style = WS_CHILD;
        params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
        // Windows refuses to create a child window without a parent, so the message window stands
        // in until CreateWnd moves the popup to the desktop.
        if (params.WndParent == nullptr)
            params.WndParent = GetMessageWindow()->GetHandle();
    }
    params.Style |= WS_CLIPCHILDREN;
}

void TcxCustomPopupWindow::CreateWnd()
{
    // The hooks see the messages of the window's creation as those of an open popup.
    const bool wasOpen = IsPopupWindowOpen(this);
    // Listed only for the duration of the creation. A popup that Popup has already listed is
    // neither entered twice nor removed afterwards.
    if (!wasOpen)
        OpenContainerPopups().push_back(this);
    TcxPopupWindow::CreateWnd();
    if (!wasOpen)
        RemoveFromOpenList(this);
    // A null parent means the desktop. SetParent leaves the WS_CHILD style in place, which is what
    // keeps the window from being activated.
    if (!FCaptureKeyboard)
        ::SetParent(GetHandle(), nullptr);
}

void TcxCustomPopupWindow::Deactivate()
{
    TForm::Deactivate();
    FDeactivatedFlag = false;
    if (FClosingLockCount > 0)
        return;
    TcxObjectLinkGuard self(this);
    auto& popups = OpenContainerPopups();
    // Goes from the newest popup to the oldest and stops at the one taking the activation. With A,
    // B and C open and B activated, C closes while A and B stay.
    for (Integer i = Integer(popups.size()) - 1; i >= 0; --i) {
        // Closing handlers may close further popups and shorten the list, so the index is checked
        // again on each pass.
        if (i >= Integer(popups.size()))
            continue;
        auto* popup = static_cast<TcxCustomPopupWindow*>(popups[i]);
        if (popup->HandleAllocated() && popup->GetHandle() == FNewActiveWindow)
            return;
        if (popup->FClosingLockCount == 0 && popup->GetEnabled())
            popup->ClosePopup();
        if (!self.Alive())
            return;
    }
    if (!popups.empty())
        ClosePopup();
}

void TcxCustomPopupWindow::KeyDown(Word& key, TShiftState shift)
{
    // While the popup's own window holds the mouse, Escape only ends that capture and is used up;
    // the popup stays open until a later key closes it.
    if (key == VK_ESCAPE && IsPopupWindowOpen(this) && HandleAllocated() && GetCapture() == GetHandle()) {
        ReleaseCapture();
        key = 0;
        return;
    }
    TcxPopupWindow::KeyDown(key, shift);
}

void TcxCustomPopupWindow::VisibleChanged()
{
    if (GetVisible() || !FCaptureKeyboard)
        return;
    auto* owner = ClassCast<TWinControl>(GetOwnerControl());
    TCustomForm* ownerForm = owner != nullptr ? GetParentForm(owner) : nullptr;
    // Steps in only when the focus has landed on the owner's form itself, and passes it on to the
    // owner control. Focus that went anywhere else stays there.
    if (ownerForm != nullptr && ownerForm->HandleAllocated() && GetFocus() == ownerForm->GetHandle() &&
        owner->CanFocus())
        owner->SetFocus();
}

void TcxCustomPopupWindow::CloseFromMessage()
{
    TcxObjectLinkGuard self(this);
    // The lock keeps a Deactivate caused by hiding the window from closing the other popups. It is
    // released only if the popup survived, since the count lives inside it.
    ++FClosingLockCount;
    ClosePopup();
    if (!self.Alive())
        return;
    --FClosingLockCount;
    auto* owner = ClassCast<TWinControl>(GetOwnerControl());
    if (owner != nullptr && owner->HandleAllocated())
        SendMessage(owner->GetHandle(), WM_SETFOCUS, 0, 0);
}

void TcxCustomPopupWindow::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_CLOSEPOPUPWINDOW:
        CloseFromMessage();
        return;
    case CM_POPUPAGAINWINDOW:
        Popup(FControlToFocus);
        return;
    case WM_ACTIVATE:
        // For a deactivation, LParam names the window being activated. The base call leads to
        // Deactivate, which compares its popups with it, so the value is set before that call and
        // cleared after it.
        if (LOWORD(message.WParam) == WA_INACTIVE)
            FNewActiveWindow = reinterpret_cast<HWND>(message.LParam);
        TcxPopupWindow::WndProc(message);
        FNewActiveWindow = nullptr;
        return;
    case WM_ACTIVATEAPP:
        // The call-window-procedure hook closes the popups when the application is left.
        TForm::WndProc(message);
        return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        TcxPopupWindow::WndProc(message);
        if (message.Msg == CM_MOUSEENTER)
            MouseEnter(ControlOfMouseMessage(message.LParam, this));
        else
            MouseLeave(ControlOfMouseMessage(message.LParam, this));
        return;
    case WM_ERASEBKGND:
        if (ErasesBackground())
            TcxPopupWindow::WndProc(message);
        else
            message.Result = 1;
        return;
    default:
        TcxPopupWindow::WndProc(message);
    }
}
