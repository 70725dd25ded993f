/*
 * Edits the text of a grid cell and adds a button at the right edge that either notifies the grid
 * or drops down a list. UpdateContents asks the grid for the cell's alignment and style before
 * loading the text, and the style decides whether FActiveList is set, which the list code tests.
 * WndProc sees messages first, steering keys to an open list and painting the button over the
 * finished text. FPressed and FTracking follow the button, FListVisible the list; a cancel message
 * or loss of focus puts them back.
 */
#include "utilctl/rx_inplace_edit.h"

#include "utilctl/utility_routines.h"

#include "platform/classes/class_registry.h"
#include "platform/forms/control_types.h"
#include "platform/forms/shortcuts.h"
#include "platform/gdi/blits.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/rop3.h"
#include "platform/gdi/text_measure.h"
#include "platform/gdi/user_drawing.h"
#include "platform/user/cursors.h"
#include "platform/user/edit_control.h"
#include "platform/user/list_box_control.h"
#include "platform/user/messages.h"
#include "platform/user/system_metrics.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <algorithm>

namespace {
// Rows the pick list shows before it scrolls.
constexpr Integer kPickListRows = 8;
// Only a starting value: OpenPickList asks the list box for its real row height.
constexpr Integer kPickListItemHeight = 11;
} // namespace

TRxInplaceEdit::TRxInplaceEdit(TComponent* owner) : TInplaceEdit(owner)
{
    // As wide as a vertical scroll bar, since the drop-down button is drawn as a scroll bar's
    // combo box button.
    FButtonWidth = GetSystemMetrics(SM_CXVSCROLL);
}

// Gives nullptr when there is no grid or it is of another class, so callers test the result before
// using it.
TRxDrawGrid* TRxInplaceEdit::RxGrid() const
{
    return dynamic_cast<TRxDrawGrid*>(FGrid);
}

void TRxInplaceEdit::CreateParams(TCreateParams& params)
{
    TInplaceEdit::CreateParams(params);
    // The button ignores double clicks, and the text selects a word on one.
    params.WindowClass.style |= CS_DBLCLKS;
    // Left alignment needs no flag, being the edit control's default.
    if (FAlignment == taRightJustify)
        params.Style |= ES_RIGHT;
    else if (FAlignment == taCenter)
        params.Style |= ES_CENTER;
}

// The alignment is a window style applied in CreateParams, so an existing window is created again
// to take it on. Without a window the value simply waits for the first creation.
void TRxInplaceEdit::SetAlignment(TAlignment value)
{
    if (value == FAlignment)
        return;
    FAlignment = value;
    if (HandleAllocated())
        RecreateWnd();
}

void TRxInplaceEdit::UpdateContents()
{
    // Alignment and style come first, because a changed alignment recreates the window, which
    // should happen before the new text is loaded.
    if (TRxDrawGrid* grid = RxGrid()) {
        SetAlignment(grid->CellEditAlignment(grid->GetCol(), grid->GetRow()));
        ApplyEditStyle(grid->CellEditStyle(grid->GetCol(), grid->GetRow()));
    }
    // Loading the cell's text is not the user's change.
    const TNotifyEvent onChange = OnChange;
    // The handler is put back on both ways out; otherwise one failed load would silence every
    // later edit.
    OnChange = nullptr;
    try {
        TInplaceEdit::UpdateContents();
    } catch (...) {
        OnChange = onChange;
        throw;
    }
    OnChange = onChange;
}

// The list is created the first time a cell needs it and then reused, hidden in between.
// FActiveList points to it only in the pick list style, so a null value means there is nothing to
// drop down.
void TRxInplaceEdit::ApplyEditStyle(TInplaceEditStyle value)
{
    if (value == FEditStyle)
        return;
    FEditStyle = value;
    if (value == iePickList) {
        if (FPickList == nullptr) {
            FPickList = new TPopupListbox(this);
            FPickList->SetVisible(false);
            FPickList->SetParent(this);
            FPickList->OnMouseUp = TMouseEvent(this, &TRxInplaceEdit::PickListMouseUp);
            FPickList->SetIntegralHeight(true);
            FPickList->SetItemHeight(kPickListItemHeight);
        }
        FActiveList = FPickList;
    } else {
        FActiveList = nullptr;
    }
    Invalidate();
}

// With a client area of 100 by 18 and a button 17 wide, this is the strip from x = 83 to 100 over
// the full height. The simple style gives an empty rectangle.
TRect TRxInplaceEdit::ButtonRect()
{
    if (FEditStyle == ieSimple)
        return TRect{0, 0, 0, 0};
    const TRect client = GetClientRect();
    return TRect{client.Right - FButtonWidth, 0, client.Right, client.Bottom};
}

bool TRxInplaceEdit::OverButton(Integer x, Integer y)
{
    return FEditStyle != ieSimple && PtInRect(ButtonRect(), TPoint{x, y});
}

// Keeps the text clear of the button: at a width of 100 and a 17 pixel button it runs from 2 to
// 100 - 2 - 17 = 81. The caret is then scrolled back into view, as the narrower area may have
// hidden it.
void TRxInplaceEdit::BoundsChanged()
{
    if (!HandleAllocated())
        return;
    TRect text{2, 2, GetWidth() - 2, GetHeight()};
    if (FEditStyle != ieSimple)
        text.Right -= FButtonWidth;
    SendMessage(GetHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));
    SendMessage(GetHandle(), EM_SCROLLCARET, 0, 0);
}

// --- The button -------------------------------------------------------------------------------

void TRxInplaceEdit::PaintButton()
{
    // Runs after the edit control has finished its own painting, hence a fresh device context
    // instead of the one used for WM_PAINT.
    if (FEditStyle == ieSimple || !HandleAllocated())
        return;
    HDC dc = GetDC(GetHandle());
    if (dc == nullptr)
        return;
    TRect button = ButtonRect();
    if (FEditStyle == iePickList) {
        UINT state = DFCS_SCROLLCOMBOBOX;
        if (FActiveList == nullptr)
            state |= DFCS_INACTIVE;
        if (FPressed)
            state |= DFCS_FLAT | DFCS_PUSHED;
        DrawFrameControl(dc, &button, DFC_SCROLL, state);
    } else {
        DrawEdge(dc, &button, EDGE_RAISED, BF_RECT | BF_MIDDLE | (FPressed ? BF_FLAT : 0));
        // Three dots, spaced by what the button's width allows.
        const Integer gap = std::clamp<Integer>((FButtonWidth - 12) / 2, 1, 3);
        // The three dots and two gaps are centred as a block. A 17 pixel button gives a gap of 2
        // and a block of 10, so the dots start 3, 7 and 11 pixels in, each one further right while
        // pressed.
        const Integer x = button.Left + (FButtonWidth - 6 - 2 * gap) / 2 + (FPressed ? 1 : 0);
        const Integer y = button.Top + (GetClientHeight() - 2) / 2;
        PatBlt(dc, x, y, 2, 2, BLACKNESS);
        PatBlt(dc, x + gap + 2, y, 2, 2, BLACKNESS);
        PatBlt(dc, x + 2 * gap + 4, y, 2, 2, BLACKNESS);
    }
    ReleaseDC(GetHandle(), dc);
}

// Repaints only when the pointer crosses the button's edge, and then only the button. The
// resulting WM_PAINT brings PaintButton in.
void TRxInplaceEdit::UpdateButtonPress(Integer x, Integer y)
{
    const bool pressed = OverButton(x, y);
    if (pressed == FPressed)
        return;
    FPressed = pressed;
    if (HandleAllocated()) {
        const TRect button = ButtonRect();
        InvalidateRect(GetHandle(), &button, FALSE);
    }
}

void TRxInplaceEdit::StopTracking()
{
    // Called on every release and cancel, so it has to do nothing when no press is being followed.
    // The point (-1, -1) is above the button and turns the pressed look off.
    if (!FTracking)
        return;
    UpdateButtonPress(-1, -1);
    FTracking = false;
    SetMouseCapture(false);
}

void TRxInplaceEdit::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    if (button == mbLeft && OverButton(x, y)) {
        // A press on the button while the list is open closes it without taking the selected item.
        // Otherwise the list opens on the press, not on the release.
        if (FListVisible) {
            ClosePickList(false);
        } else {
            SetMouseCapture(true);
            FTracking = true;
            UpdateButtonPress(x, y);
            if (FActiveList != nullptr)
                OpenPickList();
        }
    }
    TInplaceEdit::MouseDown(button, shift, x, y);
}

void TRxInplaceEdit::MouseMove(TShiftState shift, Integer x, Integer y)
{
    // The editor holds the capture, so the list cannot see the pointer by itself.
    if (FTracking) {
        UpdateButtonPress(x, y);
        if (FListVisible && FActiveList != nullptr && FActiveList->HandleAllocated()) {
            // Dragging from the button into the open list hands the press over to the list.
            const TPoint listPoint = FActiveList->ScreenToClient(ClientToScreen(TPoint{x, y}));
            if (PtInRect(FActiveList->GetClientRect(), listPoint)) {
                // The capture has to be released before the list gets its simulated press, so that
                // the list can take the mouse over. The point is passed in the list's own
                // coordinates.
                StopTracking();
                SendMessage(FActiveList->GetHandle(), WM_LBUTTONDOWN, 0,
                            MAKELPARAM(Word(listPoint.X), Word(listPoint.Y)));
                return;
            }
        }
    }
    TInplaceEdit::MouseMove(shift, x, y);
}

void TRxInplaceEdit::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    // StopTracking clears FPressed, so its value is read first. It follows the pointer, which
    // means that dragging off the button before releasing fires nothing.
    const bool wasPressed = FPressed;
    StopTracking();
    if (button == mbLeft && FEditStyle == ieEllipsis && wasPressed) {
        if (TRxDrawGrid* grid = RxGrid())
            grid->NotifyEditButton();
    }
    TInplaceEdit::MouseUp(button, shift, x, y);
}

// --- The pick list ----------------------------------------------------------------------------

void TRxInplaceEdit::OpenPickList()
{
    if (FListVisible || FActiveList == nullptr)
        return;
    TCustomListBox* list = FActiveList;
    // The window must exist before its row height can be asked for.
    list->HandleNeeded();
    list->SetWidth(GetWidth());
    list->SetColor(GetColor());
    list->SetFont(GetFont());
    // Filled afresh on each opening, so the choices belong to the current cell.
    list->GetItems()->Clear();
    if (TRxDrawGrid* grid = RxGrid())
        grid->FillCellPickList(grid->GetCol(), grid->GetRow(), list->GetItems());
    const Integer count = list->GetItems()->Count();
    // A list of plain strings measures its rows by its font, whatever item height it was given.
    const Integer itemHeight = Integer(SendMessage(list->GetHandle(), LB_GETITEMHEIGHT, 0, 0));
    // Three items of 13 pixels give 3 * 13 + 4 = 43; twenty are cut to eight rows, giving 108.
    list->SetHeight(std::min(count, kPickListRows) * itemHeight + 4);
    // Text that is not among the items selects nothing, and closing the list then leaves the text
    // alone.
    list->SetItemIndex(list->GetItems()->IndexOf(GetText()));

    // Wide enough for the longest item, and for the scroll bar when the list scrolls.
    Integer width = list->GetClientWidth();
    HDC dc = GetDC(list->GetHandle());
    if (dc != nullptr) {
        // A fresh device context carries the system font, so the list's own is selected for
        // measuring, and the old one put back before the release.
        HGDIOBJ oldFont = SelectObject(dc, list->GetFont()->GetHandle());
        for (Integer i = 0; i < count; ++i) {
            const AnsiString item = list->GetItems()->Strings(i);
            TSize extent{};
            if (GetTextExtentPoint32(dc, item.c_str(), int(item.size()), &extent))
                width = std::max<Integer>(width, extent.cx);
        }
        SelectObject(dc, oldFont);
        ReleaseDC(list->GetHandle(), dc);
    }
    if (count > kPickListRows)
        width += GetSystemMetrics(SM_CXVSCROLL);
    // Set as client width, so the list's border comes on top and does not cut into the items.
    list->SetClientWidth(width);

    // Below the editor, or above it when the screen ends first.
    const TPoint corner = GetParent()->ClientToScreen(TPoint{GetLeft(), GetTop()});
    // For an editor at 740 with height 18, a list of 108 on a screen of 800 would end at 866, so
    // it goes above, at 740 - 108 = 632.
    Integer y = corner.Y + GetHeight();
    if (y + list->GetHeight() > GetSystemMetrics(SM_CYSCREEN))
        y = corner.Y - list->GetHeight();
    // Shown without activation, and the focus then goes to the editor, whose WndProc passes keys
    // on to the list.
    SetWindowPos(list->GetHandle(), HWND_TOP, corner.X, y, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    FListVisible = true;
    Invalidate();
    ::SetFocus(GetHandle());
}

void TRxInplaceEdit::ClosePickList(bool accept)
{
    // Many paths ask for closing, among them loss of focus and clicks elsewhere, so a list that is
    // not open is left alone.
    if (!FListVisible || FActiveList == nullptr)
        return;
    // Whichever window holds the mouse is told to let go; if it is this editor, WM_CANCELMODE ends
    // the button press.
    if (HWND capture = GetCapture())
        SendMessage(capture, WM_CANCELMODE, 0, 0);
    TCustomListBox* list = FActiveList;
    // The choice is read before focus and window change, since both send messages that can run
    // other code.
    const Integer index = list->GetItemIndex();
    const bool hasValue = index >= 0 && index < list->GetItems()->Count();
    const AnsiString value = hasValue ? list->GetItems()->Strings(index) : AnsiString();
    // Focus moves back before the list is hidden, so that it does not sit on a window no longer
    // shown.
    if (list->HandleAllocated() && ::GetFocus() == list->GetHandle() && HandleAllocated())
        ::SetFocus(GetHandle());
    SetWindowPos(list->GetHandle(), nullptr, 0, 0, 0, 0,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    FListVisible = false;
    Invalidate();
    // The grid has the last word: if it refuses modification, the chosen item is discarded and the
    // text stays.
    if (accept && hasValue && FGrid != nullptr && RxGrid() != nullptr && RxGrid()->CanEditModify())
        SetText(value);
}

void TRxInplaceEdit::PickListMouseUp(TObject*, TMouseButton button, TShiftState, Integer x, Integer y)
{
    if (button != mbLeft || FActiveList == nullptr)
        return;
    // Releasing inside the list takes the item; releasing outside closes it unchanged.
    ClosePickList(PtInRect(FActiveList->GetClientRect(), TPoint{x, y}));
}

// --- Keys and messages ------------------------------------------------------------------------

void TRxInplaceEdit::DropDownKeys(Word& key, TShiftState shift)
{
    // Setting the key to 0 tells WndProc that it is used up. Alt with Up or Down toggles the list,
    // and closing it this way takes the selected item; plain arrows are left for WndProc to
    // forward.
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        if (shift.Contains(ssAlt)) {
            if (FListVisible)
                ClosePickList(true);
            else
                OpenPickList();
            key = 0;
        }
        break;
    case VK_RETURN:
    case VK_ESCAPE:
        // Enter takes the item and Escape does not. With the list closed both keys pass through
        // and keep their meaning for the editor and grid.
        if (FListVisible && !shift.Contains(ssAlt)) {
            ClosePickList(key == VK_RETURN);
            key = 0;
        }
        break;
    default:
        break;
    }
}

void TRxInplaceEdit::KeyDown(Word& key, TShiftState shift)
{
    // Only Ctrl may be held; with Shift or Alt added, the key goes the normal way.
    if (FEditStyle == ieEllipsis && key == VK_RETURN && shift == TShiftState{ssCtrl}) {
        if (TRxDrawGrid* grid = RxGrid())
            grid->NotifyEditButton();
        // The Enter's character would otherwise reach the grid and close the editor.
        if (HandleAllocated())
            RemovePendingMessage(GetHandle(), WM_CHAR);
        return;
    }
    TInplaceEdit::KeyDown(key, shift);
}

void TRxInplaceEdit::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_KEYDOWN:
    // Alt with an arrow arrives as a system key, so without this case the list could not be
    // toggled from the keyboard.
    case WM_SYSKEYDOWN:
    case WM_CHAR:
        if (FEditStyle == iePickList) {
            Word key = Word(message.WParam);
            DropDownKeys(key, KeyDataToShiftState(Longint(message.LParam)));
            if (key == 0) {
                message.Result = 0;
                return;
            }
            // While the list is open, keys that DropDownKeys left over move its selection instead
            // of changing the text.
            if (FListVisible && FActiveList != nullptr) {
                message.Result =
                    SendMessage(FActiveList->GetHandle(), message.Msg, message.WParam, message.LParam);
                return;
            }
        }
        break;
    // The edit control would show its text cursor over the button as well.
    case WM_SETCURSOR: {
        POINT screen{};
        GetCursorPos(&screen);
        const TPoint client = ScreenToClient(screen);
        if (OverButton(client.X, client.Y)) {
            ::SetCursor(CursorHandleOf(crArrow));
            message.Result = 1;
            return;
        }
        break;
    }
    case WM_LBUTTONDBLCLK: {
        // The halves are read as signed, so a coordinate left of or above the window stays
        // negative: 0xFFFF becomes -1.
        const TPoint point{SmallInt(LOWORD(message.LParam)), SmallInt(HIWORD(message.LParam))};
        if (OverButton(point.X, point.Y))
            return;
        break;
    }
    case WM_CANCELMODE:
        StopTracking();
        break;
    case CM_CANCELMODE: {
        // The message names the control that was clicked. A click on the editor or its own list
        // must not close the list; a click on any other control does.
        const auto* sender = reinterpret_cast<const TControl*>(message.LParam);
        if (sender != this && sender != FActiveList)
            ClosePickList(false);
        break;
    }
    case WM_KILLFOCUS:
        // The list takes the focus while it is clicked, as a list box does; that is still picking,
        // and closing the list hands the focus back.
        if (FActiveList == nullptr || !FActiveList->HandleAllocated() ||
            reinterpret_cast<HWND>(message.WParam) != FActiveList->GetHandle())
            ClosePickList(false);
        break;
    default:
        break;
    }
    // The base class paints first, or its text area would cover the button.
    TInplaceEdit::WndProc(message);
    if (message.Msg == WM_PAINT)
        PaintButton();
}

IMPLEMENT_CLASS(TRxInplaceEdit)
