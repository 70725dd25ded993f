// The inner list box's input: what it forwards to its container, incremental search, automatic
// dragging of the container, and the messages after which its painted bars follow its own.

#include "controls/foundation/inner_list_box.h"

#include "controls/foundation/container.h"
#include "controls/foundation/object_links.h"
#include "controls/foundation/scroll_bar.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/mouse.h"
#include "platform/forms/shortcuts.h"
#include "platform/rtl/clock.h"
#include "platform/user/list_box_control.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

namespace
{

constexpr char kBackspaceChar = '\b';
constexpr char kEnterChar = '\r';
constexpr char kEscapeChar = '\x1B';
constexpr char kTabChar = '\t';

// Reaches the container's protected handlers that the shared forwarders do not cover.
class TContainerAccess : public TcxContainer
{
public:
    using TcxContainer::DoMouseWheel;
    using TcxContainer::FocusChanged;
    using TcxContainer::GetPopupMenuComponent;
};

// Messages after whose standard handling the painted bars follow the list box's own.
bool ChangesScrollBars(UINT message)
{
    // WM_NCCALCSIZE, WM_SETREDRAW and WM_PAINT are absent because WndProc updates the bars for
    // them in its own cases and returns before this test.
    switch (message) {
    case WM_WINDOWPOSCHANGED:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETCURSEL:
    case LB_SETHORIZONTALEXTENT:
    case LB_SETTOPINDEX:
    case LB_SETCARETINDEX:
    case CM_WININICHANGE:
        return true;
    default:
        return false;
    }
}

// The CP1251 code page has no double-byte characters; the check stays for the search rule.
bool IsLeadByte(char)
{
    return false;
}

}  // namespace

void TcxCustomInnerListBox::KeyDown(Word& key, TShiftState shift)
{
    // The container sees the key first and may set it to 0, which keeps it from the list box.
    if (FContainer != nullptr)
        CallControlKeyDown(FContainer, key, shift);
    if (key != 0)
        TListBox::KeyDown(key, shift);
}

void TcxCustomInnerListBox::KeyPress(char& key)
{
    // The order decides who sees what: Tab reaches nobody, Enter goes to the container but not to
    // the list box, and any other character goes to the container, the list box and at last the
    // search, as long as none of them sets it to 0.
    if (key == kTabChar)
        key = 0;
    if (FContainer != nullptr && key != 0)
        CallControlKeyPress(FContainer, key);
    if (key == kEnterChar)
        key = 0;
    if (key != 0)
        TListBox::KeyPress(key);
    if (key != 0)
        AutoCompleteKeyPress(key);
}

void TcxCustomInnerListBox::KeyUp(Word& key, TShiftState shift)
{
    // Tab is dropped here as in KeyPress, so its release does not reach the container either.
    if (key == VK_TAB)
        key = 0;
    if (FContainer != nullptr && key != 0)
        CallControlKeyUp(FContainer, key, shift);
    if (key != 0)
        TListBox::KeyUp(key, shift);
}

void TcxCustomInnerListBox::AutoCompleteKeyPress(char& key)
{
    if (!FAutoComplete)
        return;
    const DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100
    // is 0x200, or 512 milliseconds. With the delay at 500 that starts a new search, while a
    // quicker "a" and "b" look for "ab". Every key that gets here starts the delay afresh.
    if (now - FLastKeyTime >= FAutoCompleteDelay)
        FSearchText.clear();
    FLastKeyTime = now;
    if (key == kBackspaceChar) {
        if (!FSearchText.empty())
            FSearchText.resize(FSearchText.size() - 1);
    } else if (IsLeadByte(key)) {
        MSG trail;
        FSearchText += key;
        if (HandleAllocated() && PeekMessage(&trail, GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE))
            FSearchText += char(trail.wParam);
        key = 0;
    } else {
        FSearchText += key;
    }
    // Backspace has taken the last character away, or there was none: the selection returns to the
    // first item.
    if (FSearchText.empty()) {
        SetItemIndex(0);
        Click();
    } else {
        // A start of -1 searches the list from its first item for one that begins with the text,
        // without regard to case. When nothing matches, the selection stays and the text is kept,
        // so the next character is added to it.
        const LRESULT found = SendMessage(GetHandle(), LB_FINDSTRING, WPARAM(-1),
                                          reinterpret_cast<LPARAM>(FSearchText.c_str()));
        if (found != LB_ERR)
            SelectFoundItem(Integer(found));
    }
    // A character used for the search is eaten, so whoever passed it in finds 0 and does not act
    // on it again. Backspace, Enter and Escape are left for the caller.
    if (!FSearchText.empty() && key != kBackspaceChar && key != kEnterChar && key != kEscapeChar)
        key = 0;
}

void TcxCustomInnerListBox::SelectFoundItem(Integer index)
{
    if (GetMultiSelect()) {
        // An index of -1 addresses all items, so the old selection is cleared before the found
        // item is selected. SetItemIndex then moves the focus to that item, and Click tells the
        // container as a mouse click would.
        SendMessage(GetHandle(), LB_SETSEL, FALSE, LPARAM(-1));
        SetSelected(index, true);
    }
    SetItemIndex(index);
    Click();
}

void TcxCustomInnerListBox::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    // The handlers called here may free the list box or detach its container, so both are checked
    // again after each call before a field is touched.
    TcxObjectLinkGuard self(this);
    TListBox::MouseDown(button, shift, x, y);
    if (!self.Alive() || FContainer == nullptr)
        return;
    // The flag is set just for the time of the call, so the container can tell a press on its
    // inner list box from one on itself.
    FContainer->SetInnerControlClicked(true);
    // The list box's position turns its own coordinates into the container's: with the list box at
    // (2, 2), a press at (5, 7) is reported as (7, 9). The other mouse and drag forwarders do the
    // same.
    CallControlMouseDown(FContainer, button, shift, x + GetLeft(), y + GetTop());
    if (self.Alive() && FContainer != nullptr)
        FContainer->SetInnerControlClicked(false);
}

void TcxCustomInnerListBox::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TListBox::MouseMove(shift, x, y);
    if (FContainer != nullptr)
        CallControlMouseMove(FContainer, shift, x + GetLeft(), y + GetTop());
}

void TcxCustomInnerListBox::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxObjectLinkGuard self(this);
    TListBox::MouseUp(button, shift, x, y);
    if (self.Alive() && FContainer != nullptr)
        CallControlMouseUp(FContainer, button, shift, x + GetLeft(), y + GetTop());
}

bool TcxCustomInnerListBox::DoMouseWheel(TShiftState shift, Integer wheelDelta, TPoint mousePos)
{
    // The container may use up the wheel, and the list box scrolls only if it does not.
    // TContainerAccess merely makes the protected name reachable: the pointer is one to a member
    // of TcxContainer, so FContainer needs no cast.
    if (FContainer != nullptr && (FContainer->*&TContainerAccess::DoMouseWheel)(shift, wheelDelta, mousePos))
        return true;
    return TListBox::DoMouseWheel(shift, wheelDelta, mousePos);
}

void TcxCustomInnerListBox::DragOver(TObject* source, Integer x, Integer y, TDragState state, bool& accept)
{
    // With a container, it alone decides whether the drag is accepted; the list box's own handling
    // is left out here and in DragDrop.
    if (FContainer != nullptr)
        CallControlDragOver(FContainer, source, x + GetLeft(), y + GetTop(), state, accept);
    else
        TListBox::DragOver(source, x, y, state, accept);
}

void TcxCustomInnerListBox::DragDrop(TObject* source, Integer x, Integer y)
{
    if (FContainer != nullptr)
        FContainer->DragDrop(source, x + GetLeft(), y + GetTop());
    else
        TListBox::DragDrop(source, x, y);
}

TComponent* TcxCustomInnerListBox::GetPopupMenuComponent()
{
    if (FContainer != nullptr)
        return (FContainer->*&TContainerAccess::GetPopupMenuComponent)();
    return TListBox::GetPopupMenuComponent();
}

// A press with an automatically dragged container drags the container, not the list box; in a
// multi-select list a press on a selected item keeps the selection for the drag.
void TcxCustomInnerListBox::HandleAutoDragPress(TMessage& message)
{
    TcxObjectLinkGuard self(this);
    const TDragMode savedMode = GetDragMode();
    // In automatic mode the inherited handling of the press would start a drag of the list box
    // itself. The mode is manual until the press is dealt with, and is put back at the end if the
    // list box still exists.
    TControl::SetDragMode(dmManual);
    const TShiftState shift = KeyboardStateToShiftState();
    const bool shiftOnly = shift.Contains(ssShift) && !shift.Contains(ssCtrl);
    // The two halves are read as signed numbers, since a mouse position may be negative.
    const TPoint point{SHORT(LOWORD(message.LParam)), SHORT(HIWORD(message.LParam))};
    const Integer index = ItemAtPos(point, true);
    // The press is not passed on here, as the standard handling would reduce or toggle the
    // selection. Ctrl on a selected item thus drags the whole selection; Shift alone goes the
    // other way, because it extends a range.
    if (GetMultiSelect() && !shiftOnly && index >= 0 && GetSelected(index)) {
        CallControlBeginAutoDrag(FContainer);
    } else {
        TListBox::WndProc(message);
        const bool extending = shift.Contains(ssShift) || shift.Contains(ssCtrl);
        // In a multi-select list, Shift or Ctrl in this branch is about selecting, so no drag
        // follows: Ctrl on an unselected item just adds it.
        if (self.Alive() && FContainer != nullptr && !(GetMultiSelect() && extending))
            CallControlBeginAutoDrag(FContainer);
    }
    if (self.Alive())
        TControl::SetDragMode(savedMode);
}

void TcxCustomInnerListBox::HandleFocusMessage(TMessage& message)
{
    TcxObjectLinkGuard self(this);
    TListBox::WndProc(message);
    if (!self.Alive() || FContainer == nullptr || FContainer->IsDestroying())
        return;
    // The wParam of WM_SETFOCUS is the window that lost the focus. When that is the container, the
    // focus stays within the same control and no change is reported.
    const bool fromContainer = message.Msg == WM_SETFOCUS && FContainer->HandleAllocated() &&
                               reinterpret_cast<HWND>(message.WParam) == FContainer->GetHandle();
    if (!fromContainer)
        (FContainer->*&TContainerAccess::FocusChanged)();
}

void TcxCustomInnerListBox::PaintRows(TMessage& message)
{
    TcxObjectLinkGuard self(this);
    // The old value is kept because a paint may run inside another one; it is put back only if the
    // list box has survived the paint.
    const bool wasPainting = FPaintingRows;
    // Only the list's own paint of its window fills the client: not a paint into a given DC, nor
    // one the forms layer takes over (double buffered or custom painted).
    FPaintingRows =
        message.WParam == 0 && !GetDoubleBuffered() && !GetControlState().Contains(csCustomPaint);
    TListBox::WndProc(message);
    if (self.Alive())
        FPaintingRows = wasPainting;
}

void TcxCustomInnerListBox::WndProc(TMessage& message)
{
    // The container may claim a key message before anything else is done with it.
    if (FContainer != nullptr && FContainer->HandleReflectedKeyDown(message))
        return;
    switch (message.Msg) {
    case WM_GETDLGCODE:
        TListBox::WndProc(message);
        if (FContainer != nullptr) {
            // The list box asks for characters and Tab so that they arrive here and can be handed
            // to the container instead of moving the focus in a dialog. With Ctrl held, Tab is not
            // asked for and stays with the dialog.
            message.Result |= DLGC_WANTCHARS;
            if (!KeyboardStateToShiftState().Contains(ssCtrl))
                message.Result |= DLGC_WANTTAB;
        }
        return;
    case WM_SETREDRAW:
        // The flag is set before the message is passed on, so updates are skipped while many items
        // change; turning redrawing on makes up for them with a single one.
        FIsRedrawOff = message.WParam == 0;
        TListBox::WndProc(message);
        if (!FIsRedrawOff)
            UpdateScrollBars();
        return;
    case WM_NCCALCSIZE:
        TListBox::WndProc(message);
        // The frame is recalculated when an own bar comes or goes, so the painted bars follow
        // here, unless their own update caused it.
        if (!FIsUpdatingScrollBars)
            UpdateScrollBars();
        return;
    case WM_NCPAINT:
        // The own bars' pixels would be painted over at once by the painted bars above them.
        if (!PaintedBarsCoverFrame())
            TListBox::WndProc(message);
        // The grip comes after the standard frame painting, which would otherwise cover it.
        if (HasSizeGrip()) {
            HDC dc = GetWindowDC(GetHandle());
            PaintSizeGrip(dc);
            ReleaseDC(GetHandle(), dc);
        }
        return;
    case WM_PRINT:
        // The grip is printed first and the frame flag removed, so the standard handling prints
        // the client without the own bars.
        if ((message.LParam & PRF_NONCLIENT) != 0 && HasSizeGrip()) {
            PaintSizeGrip(reinterpret_cast<HDC>(message.WParam));
            message.LParam &= ~PRF_NONCLIENT;
        }
        TListBox::WndProc(message);
        return;
    case WM_KILLFOCUS:
    case WM_SETFOCUS:
        HandleFocusMessage(message);
        return;
    case WM_LBUTTONDOWN:
        // At design time, or without automatic dragging, the press takes the common path below.
        if (FContainer != nullptr && FContainer->GetDragMode() == dmAutomatic && !FContainer->IsDesigning()) {
            HandleAutoDragPress(message);
            return;
        }
        break;
    case WM_PAINT:
        // UpdateScrollBars left its work for later behind a hidden parent; a paint means the list
        // box is on show again, so the bars catch up before the rows are drawn.
        if (FScrollBarsOutdated)
            UpdateScrollBars();
        PaintRows(message);
        return;
    case WM_ERASEBKGND:
        // The list's own paint fills its whole client before it draws the rows, so the erase its
        // paint asks for first would only be painted over.
        if (FPaintingRows) {
            // A nonzero result tells Windows that the background has been erased.
            message.Result = 1;
            return;
        }
        break;
    case CN_DRAWITEM:
        DrawItemOnCanvas(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam));
        message.Result = 1;
        return;
    case CM_MOUSELEAVE:
        TListBox::WndProc(message);
        if (FContainer != nullptr)
            FContainer->RefreshForMousePosition(true);
        return;
    default:
        break;
    }
    // The handling of a message may free the list box, so nothing of it is used afterwards without
    // asking the guard.
    TcxObjectLinkGuard self(this);
    TListBox::WndProc(message);
    if (!self.Alive())
        return;
    if (ChangesScrollBars(message.Msg))
        UpdateScrollBars();
    // The grip follows the window's lower right corner, so a move or a change of size needs the
    // frame painted anew. RDW_FRAME works only together with RDW_INVALIDATE and leads to the
    // WM_NCPAINT case above.
    if (message.Msg == WM_WINDOWPOSCHANGED && HasSizeGrip())
        RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}
