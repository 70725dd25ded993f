// The thread hooks that close container popups: a click elsewhere, the owner's window hidden,
// closed or destroyed, the application deactivated. They also keep the owner's form looking
// active and swallow Alt keys while a popup is open.

#include "controls/foundation/container_popup.h"

#include "controls/foundation/container_routines.h"
#include "controls/foundation/cx_control.h"
#include "platform/classes/class_cast.h"
#include "platform/forms/custom_form.h"
#include "platform/forms/screen.h"
#include "platform/forms/win_control.h"
#include "platform/rtl/system_info.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>

namespace
{

// A null handle means that the hook is not installed; FinalizeContainerUnit relies on this.
struct PopupHooks
{
    HHOOK CallWndProc = nullptr;
    HHOOK GetMessage = nullptr;
    HHOOK Mouse = nullptr;
};

PopupHooks gHooks;
// True while CloseForClick closes a popup. CallWndProcHook then keeps a caption active without
// asking whether the window is the owner form of a popup still listed, because ClosePopup unlists
// the popup before hiding it.
bool gClosingByMouse = false;
// The window procedure that KeepCaptionActive replaced. Not null means that a swap is pending, and
// only one may be pending at a time.
WNDPROC gSwappedProcedure = nullptr;

std::vector<TcxPopupWindow*>& Popups()
{
    return OpenContainerPopups();
}

// The cast is unchecked, so the list may hold only TcxCustomPopupWindow objects, and the index
// must be below the current size.
TcxCustomPopupWindow* PopupAt(std::size_t index)
{
    return static_cast<TcxCustomPopupWindow*>(Popups()[index]);
}

// Null answers false, so callers that go on to use the component test for null themselves.
bool IsBeingDestroyed(const TComponent* component)
{
    return component != nullptr && component->ComponentState().Contains(csDestroying);
}

bool HasWindow(TcxPopupWindow* popup, HWND wnd)
{
    return popup->HandleAllocated() && popup->GetHandle() == wnd;
}

TWinControl* WindowedOwner(TcxPopupWindow* popup)
{
    return ClassCast<TWinControl>(popup->GetOwnerControl());
}

// Reaches the focus handling of the base control.
class TcxControlAccess : public TcxControl
{
public:
    using TcxControl::FocusChanged;
};

// ---- Call-window-procedure hook ------------------------------------------------------------

void CloseOnDestroy(HWND wnd)
{
    // Skips a popup already in its destructor, which unlists itself. A window belongs to one popup
    // at most, so the search ends at the first match, and the list is not walked further after
    // Close may have changed it.
    for (std::size_t i = 0; i < Popups().size(); ++i) {
        TcxCustomPopupWindow* popup = PopupAt(i);
        if (!IsBeingDestroyed(popup) && HasWindow(popup, wnd)) {
            popup->Close();
            return;
        }
    }
}

// A tool popup closes with its owner's form; a popup whose own window is closed closes, and a
// keyboard popup then passes the close on to its owner's window.
void CloseOnClose(HWND wnd)
{
    TcxCustomPopupWindow* closedPopup = nullptr;
    TcxCustomPopupWindow* firstTool = nullptr;
    // The scan ends at the popup that owns wnd, so a tool popup is noticed only if it was opened
    // before that one.
    for (std::size_t i = 0; i < Popups().size() && closedPopup == nullptr; ++i) {
        TcxCustomPopupWindow* popup = PopupAt(i);
        if (HasWindow(popup, wnd))
            closedPopup = popup;
        else if (firstTool == nullptr && !popup->GetCaptureKeyboard() && !IsBeingDestroyed(popup->GetOwnerControl()))
            firstTool = popup;
    }
    if (firstTool != nullptr) {
        TWinControl* owner = WindowedOwner(firstTool);
        TCustomForm* form = owner != nullptr ? GetParentForm(owner) : nullptr;
        // A tool popup without a usable owner form closes on any WM_CLOSE; otherwise only its own
        // form's closing counts.
        if (form == nullptr || !form->HandleAllocated() || form->GetHandle() == wnd)
            firstTool->ClosePopup();
    }
    // Asked again because the handlers of the tool popup just closed may have closed this one too.
    // CloseQuery may still refuse.
    if (closedPopup == nullptr || !IsPopupWindowOpen(closedPopup) || !closedPopup->CloseQuery())
        return;
    closedPopup->ClosePopup();
    TWinControl* owner = WindowedOwner(closedPopup);
    // Sent only once the popup has really closed. Alt+F4 in an open drop-down thus closes the
    // drop-down and then asks the form under it to close.
    if (!IsPopupWindowOpen(closedPopup) && closedPopup->GetCaptureKeyboard() && owner != nullptr &&
        !IsBeingDestroyed(owner) && owner->HandleAllocated())
        SendMessage(GetFirstNonChildAncestor(owner->GetHandle()), WM_CLOSE, 0, 0);
}

// Closes the popups of the owner whose window is being hidden and every popup opened after them.
void CloseOnOwnerHidden(HWND wnd)
{
    // The test comes before the decrement, so the unsigned index runs from the last entry down to
    // 0 without wrapping.
    for (std::size_t i = Popups().size(); i-- > 0;) {
        TcxCustomPopupWindow* popup = PopupAt(i);
        TWinControl* owner = WindowedOwner(popup);
        if (IsBeingDestroyed(popup) || owner == nullptr || !owner->HandleAllocated() || owner->GetHandle() != wnd)
            continue;
        // Closes from the newest down to the match. With A, B and C open and wnd belonging to B's
        // owner, C closes first, then B, and A stays.
        while (Popups().size() > i) {
            TcxCustomPopupWindow* newest = PopupAt(Popups().size() - 1);
            newest->ClosePopup();
            if (IsPopupWindowOpen(newest))
                return;  // a closing handler kept it open: do not spin on it
        }
        return;
    }
}

// Repeatedly closes, through close, the first popup that pick names, until none is left or one
// stays open.
template <typename Pick, typename Close>
void CloseWhile(Pick pick, Close close)
{
    for (;;) {
        // The search starts afresh on each round, because closing changes the list and would leave
        // a kept iterator invalid.
        auto& popups = Popups();
        const auto it = std::find_if(popups.begin(), popups.end(),
                                     [&](TcxPopupWindow* p) { return pick(static_cast<TcxCustomPopupWindow*>(p)); });
        if (it == popups.end())
            return;
        auto* popup = static_cast<TcxCustomPopupWindow*>(*it);
        close(popup);
        // A popup that is still listed would be picked again at once, so the loop gives up instead
        // of spinning.
        if (IsPopupWindowOpen(popup))
            return;
    }
}

void ClosePlainly(TcxCustomPopupWindow* popup)
{
    popup->ClosePopup();
}

// The owner's form is painted inactive, the popup closes, and a base-control owner re-evaluates
// its focused look.
void CloseForLeftApplication(TcxCustomPopupWindow* popup)
{
    // Fetched before the close, so that afterwards the popup is only compared by address and not
    // followed.
    TWinControl* owner = WindowedOwner(popup);
    TCustomForm* form = owner != nullptr ? GetParentForm(owner) : nullptr;
    if (form != nullptr && form->HandleAllocated())
        SendMessage(form->GetHandle(), WM_NCACTIVATE, FALSE, 0);
    popup->ClosePopup();
    auto* control = ClassCast<TcxControl>(owner);
    // The access class only makes the protected member nameable. The pointer still has the type of
    // a TcxControl member, so it can be called on control without casting it to the access class.
    if (control != nullptr && !IsPopupWindowOpen(popup) && !IsBeingDestroyed(control))
        (control->*&TcxControlAccess::FocusChanged)();
}

void CloseOnAppDeactivated()
{
    CloseWhile(
        [](TcxCustomPopupWindow* popup) {
            // Leaves open a capturing popup that is itself the active form, and any popup whose
            // window is disabled, as it is while a modal dialog blocks it.
            const bool activeCapturing = popup->GetCaptureKeyboard() && Screen()->ActiveForm() == popup;
            return !activeCapturing && popup->HandleAllocated() && IsWindowEnabled(popup->GetHandle());
        },
        CloseForLeftApplication);
}

// Runs for every position change of every window on the thread, but picks a popup only if its
// owner's window is no longer visible. Plain moves and resizes leave popups open.
void CloseOnOwnerMoved(HWND wnd)
{
    CloseWhile(
        [wnd](TcxCustomPopupWindow* popup) {
            TWinControl* owner = WindowedOwner(popup);
            return !IsBeingDestroyed(popup) && popup->HandleAllocated() && owner != nullptr &&
                   !IsBeingDestroyed(owner) && owner->HandleAllocated() && owner->GetHandle() == wnd &&
                   !IsWindowVisible(wnd);
        },
        ClosePlainly);
}

bool IsOwnerFormOfOpenPopup(HWND wnd)
{
    return std::any_of(Popups().begin(), Popups().end(), [wnd](TcxPopupWindow* popup) {
        TControl* owner = popup->GetOwnerControl();
        TCustomForm* form = owner != nullptr ? GetParentForm(owner) : nullptr;
        return form != nullptr && form->HandleAllocated() && form->GetHandle() == wnd;
    });
}

// Answers one WM_NCACTIVATE with TRUE and puts the window's procedure back.
LRESULT KeepActiveCaptionProcedure(HWND wnd, UINT, WPARAM, LPARAM)
{
    // Puts the real procedure back before answering, so it handles one message only. TRUE lets the
    // activation change proceed, and since the original procedure is not called, the caption is
    // not redrawn as inactive.
    SetWindowLongPtr(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(gSwappedProcedure));
    gSwappedProcedure = nullptr;
    return TRUE;
}

void KeepCaptionActive(HWND wnd)
{
    // A second swap would overwrite the saved procedure, and the first window could never get its
    // own back.
    if (gSwappedProcedure != nullptr)
        return;
    gSwappedProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(wnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&KeepActiveCaptionProcedure)));
}

LRESULT CallWndProcHook(int code, WPARAM wParam, LPARAM lParam)
{
    // This kind of hook sees a sent message before the window does but cannot change or stop it.
    // That is why the closing is done here directly, while keeping a caption active needs the
    // window's procedure swapped.
    if (code == HC_ACTION && !Popups().empty()) {
        const auto& m = *reinterpret_cast<const CWPSTRUCT*>(lParam);
        switch (m.message) {
        case WM_DESTROY:
            CloseOnDestroy(m.hwnd);
            break;
        case WM_CLOSE:
            CloseOnClose(m.hwnd);
            break;
        case WM_SHOWWINDOW:
            // Zero means that the window is being hidden; showing one closes nothing.
            if (m.wParam == 0)
                CloseOnOwnerHidden(m.hwnd);
            break;
        case WM_ACTIVATEAPP:
            // Zero means that the application is losing the activation, not gaining it.
            if (m.wParam == 0)
                CloseOnAppDeactivated();
            break;
        case WM_WINDOWPOSCHANGED:
            CloseOnOwnerMoved(m.hwnd);
            break;
        case WM_NCACTIVATE:
            if (m.wParam == 0 && (gClosingByMouse || IsOwnerFormOfOpenPopup(m.hwnd)))
                KeepCaptionActive(m.hwnd);
            break;
        default:
            break;
        }
    }
    return CallNextHookEx(gHooks.CallWndProc, code, wParam, lParam);
}

// ---- Get-message hook ----------------------------------------------------------------------

LRESULT GetMessageHook(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // With PM_REMOVE the message is really being taken from the queue; a mere peek, like the first
    // one in RunLocalLoop, is ignored so that one key is not handled twice.
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_SYSKEYDOWN && !Popups().empty()) {
        TcxCustomPopupWindow* last = PopupAt(Popups().size() - 1);
        // The newest popup decides. A modal one filters its Alt keys in RunLocalLoop, so they are
        // left alone here.
        const bool modal = last->GetCaptureKeyboard() && last->GetModalMode();
        // A get-message hook can alter a message but not remove it, so the key becomes WM_NULL,
        // which does nothing. Alt+F is lost this way, while Alt+Down passes.
        if (!modal && !last->IsNavigationKey(Word(msg->wParam)))
            msg->message = WM_NULL;
    }
    return CallNextHookEx(gHooks.GetMessage, code, wParam, lParam);
}

// ---- Mouse hook ----------------------------------------------------------------------------

bool IsButtonPress(WPARAM message)
{
    // Double clicks are listed because the second press of a quick pair arrives as one instead of
    // a button-down. The non-client messages make a press on a title bar or border count as well.
    // Releases and moves do not.
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// Such a popup ignores clicks: another form, perhaps one opened from it, is active, and the click
// belongs there.
bool IsInactiveCapturingPopup(TcxCustomPopupWindow* popup)
{
    return popup->GetCaptureKeyboard() && Screen()->ActiveForm() != popup;
}

// A click on the owner's form (or on a closed popup the owner sits on) closes the popup. Answers
// whether the popup was closed and whether the click must not reach the owner.
bool CloseForClick(TcxCustomPopupWindow* popup, UINT message, HWND wnd, const TPoint& pt, bool& swallow)
{
    TControl* owner = popup->GetOwnerControl();
    auto* ownerForm = ClassCast<TcxPopupWindow>(owner != nullptr ? GetParentForm(owner) : nullptr);
    // When the owner sits on a popup that is itself no longer open, a click anywhere closes this
    // one, as that form cannot be clicked.
    const bool onOwnerForm = IsWindowInControlForm(owner, wnd) || (ownerForm != nullptr && !IsPopupWindowOpen(ownerForm));
    if (!onOwnerForm)
        return false;
    // Only a left press inside the owner's bounds can be claimed. A right press there still closes
    // the popup but leaves CloseByMouse alone.
    const bool onOwner = IsWindowOfControl(owner, wnd, true) &&
                         (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) &&
                         PtInRect(popup->GetOwnerScreenBounds(), pt);
    // Marked before the close, so the flag is already set when the closing handlers run and when
    // the click reaches the owner.
    if (onOwner && popup->ClaimsClosingClick(message, GetCurrentShiftState(), pt.X, pt.Y))
        MarkClosedByMouse(popup);
    gClosingByMouse = true;
    // Hiding the popup can deactivate it; the lock keeps its Deactivate from closing popups that
    // this scan has yet to judge. Each raise needs its matching release.
    ChangeClosingLockCount(popup, true);
    popup->ClosePopup();
    ChangeClosingLockCount(popup, false);
    gClosingByMouse = false;
    // The closing handlers may have hidden the owner or begun destroying it, and the click must
    // not land on it then. The flag is only ever raised, so a later popup in the same scan cannot
    // undo it.
    if (onOwner && owner != nullptr && (IsBeingDestroyed(owner) || !owner->GetVisible()))
        swallow = true;
    return true;
}

LRESULT MouseHook(int code, WPARAM wParam, LPARAM lParam)
{
    bool swallow = false;
    if (code == HC_ACTION && IsButtonPress(wParam)) {
        const auto& record = *reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        std::size_t i = 0;
        while (i < Popups().size()) {
            TcxCustomPopupWindow* popup = PopupAt(i);
            // Clicks inside a popup do not close that popup, but the scan goes on to the others.
            if (IsInactiveCapturingPopup(popup) || IsWindowOfControl(popup, record.hwnd, true)) {
                ++i;
                continue;
            }
            const bool closed = CloseForClick(popup, UINT(wParam), record.hwnd, record.pt, swallow);
            // The scan starts again after a close, unless the popup stayed open (then it moves on).
            i = closed && !IsPopupWindowOpen(popup) ? 0 : i + 1;
        }
    }
    // A nonzero answer makes Windows discard the mouse message; the next hook is not called for
    // it.
    if (swallow)
        return 1;
    return CallNextHookEx(gHooks.Mouse, code, wParam, lParam);
}

}  // namespace

// Must run on the thread that shows the popups, because the hooks see only the messages of the
// thread that calls this. No module handle is needed for procedures in the same process. A hook
// that fails to install leaves a null handle.
void InitializeContainerUnit()
{
    BindScrollBarInfo();
    Popups().clear();
    const DWORD thread = GetCurrentThreadId();
    gHooks.CallWndProc = SetWindowsHookEx(WH_CALLWNDPROC, CallWndProcHook, nullptr, thread);
    gHooks.GetMessage = SetWindowsHookEx(WH_GETMESSAGE, GetMessageHook, nullptr, thread);
    gHooks.Mouse = SetWindowsHookEx(WH_MOUSE, MouseHook, nullptr, thread);
}

void FinalizeContainerUnit()
{
    // Removed in the reverse order of installation. Clearing each handle makes a second call
    // harmless.
    for (HHOOK* hook : {&gHooks.Mouse, &gHooks.GetMessage, &gHooks.CallWndProc}) {
        if (*hook != nullptr)
            UnhookWindowsHookEx(*hook);
        *hook = nullptr;
    }
    // Only empties the list; the popups themselves are neither closed nor destroyed.
    Popups().clear();
}
