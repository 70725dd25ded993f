// How a container routes focus, keys, the mouse and its window's messages between itself and
// its inner control.
#include "controls/foundation/container.h"

#include "controls/foundation/object_links.h"
#include "platform/forms/custom_form.h"
#include "platform/user/cursors.h"
#include "platform/user/resource_names.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

namespace {

constexpr UINT CN_KEYUP = CN_BASE + WM_KEYUP;
constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;

bool IsKeyMessage(UINT msg)
{
    switch (msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case CN_KEYDOWN:
    case CN_KEYUP:
    case CN_CHAR:
        return true;
    default:
        return false;
    }
}

} // namespace

HRESULT TcxContainer::QueryInterface(const TGUID& iid, void** object)
{
    if (iid == IcxMouseTrackingCaller::IID) {
        *object = static_cast<IcxMouseTrackingCaller*>(this);
        return S_OK;
    }
    return TcxControl::QueryInterface(iid, object);
}

// --- Focus ------------------------------------------------------------------------------------

bool TcxContainer::IsContainerFocused()
{
    if (IsDesigning() || !HandleAllocated())
        return false;
    const HWND focus = GetFocus();
    if (focus == nullptr)
        return false;
    return focus == GetHandle() || (FInnerControl != nullptr && FInnerControl->HandleAllocated() &&
                                    focus == FInnerControl->GetHandle());
}

bool TcxContainer::IsFocusable()
{
    return FInnerControl == nullptr || !FInnerControl->Focused();
}

bool TcxContainer::CanFocusOnClick()
{
    return TcxControl::CanFocusOnClick() && IsFocusable() && !FIsInnerControlClicked;
}

void TcxContainer::FocusInnerControl()
{
    if (FInnerControl != nullptr && FInnerControl->CanFocus())
        FInnerControl->SetFocus();
}

void TcxContainer::SetFocus()
{
    if (IsDesigning() || IsContainerFocused())
        return;
    TcxControl::SetFocus();
    if (FInnerControl == nullptr || !FInnerControl->HandleAllocated() || GetFocus() != GetHandle())
        return;
    FocusInnerControl();
    if (TCustomForm* form = GetParentForm(this); form != nullptr && FInnerControl->Focused())
        form->SetActiveControl(FInnerControl);
}

void TcxContainer::GetTabOrderList(TWinControlList& list)
{
    if (UsesStandardChildHandling()) {
        TcxControl::GetTabOrderList(list);
        return;
    }
    TCustomForm* form = GetParentForm(this);
    if (FInnerControl == nullptr || form == nullptr || form->GetActiveControl() != FInnerControl || !CanFocus())
        return;
    // The walk starts from the active control, so it must find it in the list; from there the
    // next and previous entries are the container's neighbours.
    if (!list.empty() && list.back() == this)
        list.pop_back();
    list.push_back(FInnerControl);
}

void TcxContainer::HandleSetFocus(TMessage& message)
{
    const bool hasInnerWindow =
        FInnerControl != nullptr && FInnerControl->HandleAllocated() && !IsDestroying();
    if (hasInnerWindow && HWND(message.WParam) == FInnerControl->GetHandle())
        return; // the focus came back from the inner control: nothing changed for the container
    TcxControl::WndProc(message);
    if (hasInnerWindow && FInnerControl->CanFocus())
        FocusInnerControl();
}

// The container's own window holds the focus only on the way to the inner control; the form is
// to treat the inner control as the active one.
void TcxContainer::ActivateInnerControlIfFocused()
{
    if (FInnerControl == nullptr || !HandleAllocated() || GetFocus() != GetHandle() || !FInnerControl->CanFocus())
        return;
    if (TCustomForm* form = GetParentForm(this))
        form->SetActiveControl(FInnerControl);
}

void TcxContainer::FocusChanged()
{
    TcxControl::FocusChanged();
    RefreshForMousePosition();
}

void TcxContainer::KeyDown(Word& key, TShiftState shift)
{
    TcxControl::KeyDown(key, shift);
    if (key != VK_TAB || shift.Contains(ssCtrl) || shift.Contains(ssAlt) || !IsContainerFocused() ||
        !MovesFocusOnTab())
        return;
    key = 0;
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr)
        return;
    TcxObjectLinkGuard link(this);
    // The form's tab order lists the active inner control in the container's place: the walk
    // starts from whichever of the two it holds, else it would start over and come back here.
    TWinControl* from = form->GetActiveControl() == FInnerControl && FInnerControl != nullptr ? FInnerControl : this;
    form->SelectNext(from, !shift.Contains(ssShift), true);
    if (link.Alive() && HandleAllocated() && GetFocus() == GetHandle())
        FocusInnerControl();
}

bool TcxContainer::HandleReflectedKeyDown(TMessage& message)
{
    if (message.Msg != CN_KEYDOWN && message.Msg != CN_SYSKEYDOWN)
        return false;
    if (!IsMenuShortCut(reinterpret_cast<TWMKey&>(message)))
        return false;
    message.Result = 1;
    return true;
}

void TcxContainer::DoContextPopup(TPoint mousePos, bool& handled)
{
    if ((mousePos.X == -1 && mousePos.Y == -1) || CanShowContextPopupAt(mousePos))
        TcxControl::DoContextPopup(mousePos, handled);
    else
        handled = true;
}

// --- Mouse ------------------------------------------------------------------------------------

void TcxContainer::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard link(this);
    TcxControl::MouseDown(button, shift, x, y);
    if (link.Alive())
        RefreshContainer(TPoint{x, y}, MouseButtonCode(button), shift, true);
}

void TcxContainer::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard link(this);
    TcxControl::MouseUp(button, shift, x, y);
    if (link.Alive())
        RefreshContainer(TPoint{x, y}, MouseButtonCode(button), shift, true);
}

void TcxContainer::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard link(this);
    TcxControl::MouseMove(shift, x, y);
    if (!link.Alive())
        return;
    RefreshContainer(TPoint{x, y}, 0, shift, true);
    BeginMouseTracking(this, CalcActiveAreaRect(), this);
}

void TcxContainer::MouseEnter(TControl* control)
{
    TcxControl::MouseEnter(control);
    RefreshForMousePosition(true);
    BeginMouseTracking(this, CalcActiveAreaRect(), this);
}

void TcxContainer::MouseLeave(TControl* control)
{
    TcxControl::MouseLeave(control);
    RefreshForMousePosition(true);
    EndMouseTracking(this);
}

void TcxContainer::TrackedMouseLeave()
{
    MouseLeave(static_cast<TControl*>(nullptr));
    EndMouseTracking(this);
}

void TcxContainer::CursorChanged()
{
    TcxControl::CursorChanged();
    if (FInnerControl != nullptr)
        FInnerControl->SetCursor(GetCursor());
}

void TcxContainer::DragCanceled()
{
    TcxControl::DragCanceled();
    if (FInnerControl != nullptr)
        FInnerControl->Perform(CM_DRAG, WPARAM(dmDragCancel), 0);
}

void TcxContainer::SetDragMode(TDragMode value)
{
    TcxControl::SetDragMode(value);
    if (FInnerControl != nullptr)
        FInnerControl->SetDragMode(value);
}

TDragImageList* TcxContainer::GetDragImages()
{
    return FInnerControl != nullptr ? FInnerControl->GetDragImages() : TcxControl::GetDragImages();
}

// --- Input method -----------------------------------------------------------------------------

void TcxContainer::SetImeMode(TImeMode value)
{
    FImeMode = value;
    InnerImeChanged();
}

void TcxContainer::SetImeName(const AnsiString& value)
{
    FImeName = value;
    InnerImeChanged();
}

// --- Window -----------------------------------------------------------------------------------

void TcxContainer::CreateParams(TCreateParams& params)
{
    TcxControl::CreateParams(params);
    params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// The window starts without a caption; the text goes in afterwards, straight to the window
// class's own procedure, so that the control's text handling does not run on a half-made window.
void TcxContainer::CreateWindowHandle(const TCreateParams& params)
{
    TCreateParams captionless = params;
    captionless.Caption = AnsiString();
    TcxControl::CreateWindowHandle(captionless);
    if (!HandleAllocated() || params.Caption.empty())
        return;
    TMessage setText{WM_SETTEXT, 0, reinterpret_cast<LPARAM>(params.Caption.c_str())};
    TWinControl::DefaultHandler(&setText);
}

void TcxContainer::CreateHandle()
{
    TcxControl::CreateHandle();
    PostMessage(GetHandle(), CM_REFRESHCONTAINER, 0, 0);
}

void TcxContainer::Resize()
{
    TcxControl::Resize();
    if (FIsConstructing)
        return;
    FIsRefreshing = false;
    RefreshForMousePosition();
}

bool TcxContainer::RouteKeyToInnerControl(TMessage& message)
{
    if (FInnerControl == nullptr || !FInnerControl->HandleAllocated())
        return false;
    message.Result = SendMessage(FInnerControl->GetHandle(), message.Msg, message.WParam, message.LParam);
    return true;
}

// Messages the container answers itself or passes round the inherited handling; true when the
// message is done.
bool TcxContainer::HandleContainerMessage(TMessage& message)
{
    switch (message.Msg) {
    case WM_SETFOCUS:
        // An invisible container takes no focus.
        if (GetVisible())
            HandleSetFocus(message);
        return true;
    case WM_KILLFOCUS:
        return FInnerControl != nullptr && FInnerControl->HandleAllocated() &&
               HWND(message.WParam) == FInnerControl->GetHandle();
    case WM_NCPAINT:
        message.Result = 0;
        return true;
    case WM_SETCURSOR:
        if (FInnerControl != nullptr && HWND(message.WParam) == GetHandle() &&
            LOWORD(message.LParam) == HTCLIENT &&
            !PtInRect(FViewInfo->ClientRect, ScreenToClient(GetMouseCursorPoint()))) {
            ::SetCursor(LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW)));
            message.Result = 1;
            return true;
        }
        return false;
    case CM_REFRESHCONTAINER:
        RefreshForMousePosition();
        return true;
    case CM_UPDATESCROLLBARS:
        UpdateInnerScrollBars(false);
        return true;
    default:
        return IsKeyMessage(message.Msg) && RouteKeyToInnerControl(message);
    }
}

void TcxContainer::WndProc(TMessage& message)
{
    if (HandleContainerMessage(message))
        return;
    TcxObjectLinkGuard link(this);
    // What the style had assigned before the message matters to the parent's colour and font
    // changes only; the style is not read for the rest, paints above all, which come by the
    // hundred and would each fetch it from memory for nothing.
    const bool wasColorAssigned =
        message.Msg == CM_PARENTCOLORCHANGED && GetStyle()->FAssignedValues.Contains(csvColor);
    const bool wasFontAssigned = message.Msg == CM_PARENTFONTCHANGED && GetStyle()->FAssignedValues.Contains(csvFont);
    if (message.Msg == WM_WINDOWPOSCHANGING && IsDestroying())
        return;
    // A font the description gave the style is the control's own; the style reaches the control
    // only once loading ends, so the parent's font, sent as the control is read, must not
    // replace it meanwhile.
    if (message.Msg == CM_PARENTFONTCHANGED && wasFontAssigned && ComponentState().Contains(csLoading))
        SetParentFont(false);
    TcxControl::WndProc(message);
    if (!link.Alive() || IsDestroying())
        return;
    switch (message.Msg) {
    case CM_COLORCHANGED:
        HandleColorChanged();
        break;
    case CM_FONTCHANGED:
        HandleFontChanged();
        break;
    case CM_PARENTCOLORCHANGED:
        HandleParentColorChanged(wasColorAssigned);
        break;
    case CM_PARENTFONTCHANGED:
        HandleParentFontChanged(wasFontAssigned);
        break;
    case CM_ENABLEDCHANGED:
        for (Integer i = 0; i < ControlCount(); ++i)
            if (auto* bar = dynamic_cast<TcxScrollBar*>(Controls(i)))
                bar->SetEnabled(GetEnabled());
        RefreshForMousePosition();
        break;
    case CM_CTL3DCHANGED:
    case CM_SYSCOLORCHANGE:
        RefreshForMousePosition();
        break;
    case WM_WINDOWPOSCHANGING:
        ActivateInnerControlIfFocused();
        break;
    case WM_WINDOWPOSCHANGED:
        if (NeedsParentRepaint())
            RefreshForMousePosition();
        break;
    default:
        break;
    }
}
