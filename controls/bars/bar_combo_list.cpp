/*
 * Runs the drop-down list of a bar combo as a popup window that never takes activation, so typing
 * stays in the combo's editor. Moving the mouse selects the row below it, a selection change is
 * previewed in the open combo control, and releasing the button commits the row. Committing closes
 * the menus first and sets the combo's index last. Because closing can destroy the objects
 * involved, the code checks that the bar and the combo are alive before using them again.
 */
#include "controls/bars/bar_combo_list.h"

#include "controls/bars/bar_control.h"
#include "controls/bars/bar_edit_controls.h"
#include "controls/bars/bar_item_kinds.h"
#include "controls/bars/bar_item_links.h"
#include "controls/bars/bar_painter.h"
#include "controls/foundation/canvas.h"
#include "controls/foundation/object_links.h"
#include "platform/forms/control_messages.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/user/list_box_control.h"
#include "platform/user/window_api.h"

#include <algorithm>

IMPLEMENT_CLASS(TdxBarDropDownListBox)

TdxBarDropDownListBox::TdxBarDropDownListBox(TdxBarCustomCombo* combo) : TCustomListBox(nullptr), FCombo(combo)
{
    SetBorderStyle(bsNone);
    SetIntegralHeight(false);
    SetVisible(false);
}

TdxBarDropDownListBox::~TdxBarDropDownListBox()
{
    if (HandleAllocated() && GetCapture() == Handle())
        ReleaseCapture();
}

TdxBarPainter* TdxBarDropDownListBox::GetPainter() const
{
    // The bar control may be gone while the list remains, so it is checked on each call; callers
    // must handle nullptr.
    return FBarControl != nullptr && IsLiveBarControl(FBarControl) ? FBarControl->GetPainter() : nullptr;
}

int TdxBarDropDownListBox::GetBorderSize() const
{
    TdxBarPainter* painter = GetPainter();
    return painter != nullptr ? painter->GetDropDownNCHeight() : 2;
}

TdxBarComboControl* TdxBarDropDownListBox::ComboControl() const
{
    // A combo can have a control for each of its links; the dropped-down one is the one this list
    // serves.
    for (Integer i = 0; i < FCombo->GetLinkCount(); ++i)
        if (auto* control = dynamic_cast<TdxBarComboControl*>(GetLinkControl(FCombo->GetLink(i)));
            control != nullptr && control->GetDroppedDown())
            return control;
    return nullptr;
}

void TdxBarDropDownListBox::CreateParams(TCreateParams& params)
{
    TCustomListBox::CreateParams(params);
    // A top-level tool window above everything, owned by the bar window it drops from, so that
    // its notifications come back to this list through that window.
    params.Style &= ~(WS_CHILD | WS_HSCROLL | WS_BORDER);
    params.Style |= WS_POPUP | WS_VSCROLL;
    params.ExStyle &= ~WS_EX_CLIENTEDGE;
    params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    params.WindowClass.style |= CS_SAVEBITS;
    params.WndParent = FBarControl != nullptr && IsLiveBarControl(FBarControl) && FBarControl->HandleAllocated()
                           ? FBarControl->Handle()
                           : nullptr;
}

void TdxBarDropDownListBox::CreateWnd()
{
    TCustomListBox::CreateWnd();
    // Drawn as focused while the keyboard stays in the combo's editor.
    CallWindowProc(DefWndProc(), Handle(), WM_SETFOCUS, 0, 0);
}

bool TdxBarDropDownListBox::IsShown()
{
    return HandleAllocated() && IsWindowVisible(Handle());
}

void TdxBarDropDownListBox::ShowAt(const TRect& r)
{
    HandleNeeded();
    // Shown without activation, which leaves the keyboard with the editor.
    SetWindowPos(Handle(), HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // With nothing selected the index is -1, so the list starts at row 0.
    SetTopIndex(std::max<Integer>(GetItemIndex(), 0));
}

void TdxBarDropDownListBox::Hide()
{
    if (HandleAllocated())
        ShowWindow(Handle(), SW_HIDE);
}

void TdxBarDropDownListBox::Commit()
{
    // The index and control are read before closing, since ComboControl finds the control only
    // while it is dropped down.
    const Integer index = GetItemIndex();
    TdxBarComboControl* control = ComboControl();
    TCustomdxBarControl* bar = control != nullptr ? control->GetBarControl() : FBarControl;
    TcxObjectLinkGuard comboAlive(FCombo);
    CloseComboDropDown(control, bar, FCombo, true);
    // The new index is set after the menus are hidden, and only if the combo survived that.
    if (comboAlive.Alive() && index >= 0)
        FCombo->SetItemIndex(index);
}

void CloseComboDropDown(TdxBarItemControl* control, TCustomdxBarControl* bar, TCustomdxBarCombo* combo, bool chosen)
{
    TcxObjectLinkGuard comboAlive(combo);
    // The recent list is updated while the control and its link are still there; hiding the bar
    // below may free them.
    if (chosen && control != nullptr && control->GetLink() != nullptr) {
        TdxBarItemLink* origin = control->GetLink()->GetOriginLink();
        if (origin->GetLinks() != nullptr)
            origin->GetLinks()->BringToTopInRecentList(origin, true);
    }
    if (bar != nullptr && IsLiveBarControl(bar))
        bar->HideWithParentMenus();
    // Hiding the bar may already have closed the combo or freed it, so both are tested before
    // closing it here.
    if (comboAlive.Alive() && combo->GetDroppedDown())
        combo->CloseUp();
}

// Rows of different heights need the variable owner-draw style, so set this before calling
// SetRowHeight.
void TdxBarDropDownListBox::SetVariableRows(bool value)
{
    SetStyle(value ? lbOwnerDrawVariable : lbStandard);
    HandleNeeded();
}

void TdxBarDropDownListBox::SetRowHeight(Integer index, int height)
{
    // Heights are held to 1 through 255: 0 becomes 1 and 300 becomes 255.
    SendMessage(Handle(), LB_SETITEMHEIGHT, WPARAM(index), MAKELPARAM(WORD(std::clamp(height, 1, 255)), 0));
}

int TdxBarDropDownListBox::GetRowHeight(Integer index)
{
    // A negative index asks for row 0, and a failed or zero answer becomes 1, so the result is
    // always positive.
    const LRESULT height = SendMessage(Handle(), LB_GETITEMHEIGHT, WPARAM(std::max<Integer>(index, 0)), 0);
    return height > 0 ? int(height) : 1;
}

void TdxBarDropDownListBox::PaintEntries()
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(Handle(), &ps);
    TCanvas* canvas = GetCanvas();
    // The list's canvas is borrowed for this paint; its old handle goes back before EndPaint ends
    // the DC's use.
    HDC previous = canvas->GetHandle();
    canvas->SetHandle(dc);
    canvas->GetFont()->Assign(GetFont());
    TcxCanvas cx(canvas);
    TdxBarPainter* painter = GetPainter();
    TdxBarComboControl* control = ComboControl();
    const TRect client = GetClientRect();
    const Integer selected = GetItemIndex();
    Integer bottom = client.Top;
    // Only rows from the top visible one down to the client's lower edge are drawn.
    for (Integer i = GetTopIndex(); i < GetItems()->Count(); ++i) {
        const TRect r = ItemRect(i);
        if (r.Top >= client.Bottom)
            break;
        const bool isSelected = i == selected;
        canvas->GetBrush()->SetColor(isSelected ? clHighlight : clWindow);
        canvas->GetFont()->SetColor(isSelected ? clHighlightText : clWindowText);
        // The painter needs the open control to draw a row; without either, plain text is drawn.
        if (painter != nullptr && control != nullptr) {
            painter->DrawComboText(control, &cx, r, i);
        } else {
            canvas->FillRect(r);
            canvas->TextOut(r.Left + 2, r.Top, GetItems()->Strings(i));
        }
        bottom = r.Bottom;
    }
    // The background is never erased, so the space below the last row is filled here. Three
    // 18-pixel rows in a 100-pixel client leave 54 to 100.
    if (bottom < client.Bottom) {
        canvas->GetBrush()->SetColor(clWindow);
        canvas->FillRect({client.Left, bottom, client.Right, client.Bottom});
    }
    canvas->SetHandle(previous);
    EndPaint(Handle(), &ps);
}

void TdxBarDropDownListBox::WndProc(TMessage& message)
{
    switch (message.Msg) {
    // Reports the background as erased, which avoids flicker; PaintEntries covers the whole client
    // area.
    case WM_ERASEBKGND: message.Result = 1; return;
    case WM_PAINT: PaintEntries(); return;
    case WM_MOUSEACTIVATE: message.Result = MA_NOACTIVATE; return;
    case WM_NCCALCSIZE: {
        TCustomListBox::WndProc(message);
        auto* r = reinterpret_cast<RECT*>(message.LParam);
        if (r != nullptr) {
            // Shrinks what the base left, on all sides: with a border of 2, 0 to 100 becomes 2 to
            // 98. WM_NCPAINT draws the frame in that margin.
            const int border = GetBorderSize();
            InflateRect(*r, -border, -border);
        }
        return;
    }
    case WM_NCPAINT: {
        TCustomListBox::WndProc(message);
        if (TdxBarPainter* painter = GetPainter()) {
            HDC dc = GetWindowDC(Handle());
            TRect grip, close;
            painter->DrawDropDownWindowFrame(dc, Handle(), false, 0, grip, close, false, false);
            ReleaseDC(Handle(), dc);
        }
        return;
    }
    case WM_CAPTURECHANGED:
        TCustomListBox::WndProc(message);
        // Once capture is lost, the press that began on the combo can no longer be carried into
        // the list.
        FTracking = false;
        return;
    case WM_MOUSEMOVE: {
        const TPoint p = LParamToPoint(message.LParam);
        if (FTracking && GetCapture() == Handle() && PtInRect(GetClientRect(), p)) {
            // The press made on the combo goes on here as if it had been made in the list.
            FTracking = false;
            CallWindowProc(DefWndProc(), Handle(), WM_LBUTTONDOWN, MK_LBUTTON, message.LParam);
        }
        TCustomListBox::WndProc(message);
        const Integer index = ItemAtPos(p, true);
        // Points outside the rows give -1 and keep the current selection; an unchanged row is not
        // set again.
        if (index >= 0 && index != GetItemIndex())
            SetItemIndex(index);
        return;
    }
    case WM_LBUTTONUP: {
        // The base handling of the release may destroy the list, so no member is touched until the
        // guard confirms it is alive.
        TcxObjectLinkGuard self(this);
        TCustomListBox::WndProc(message);
        if (!self.Alive())
            return;
        if (FTracking) {
            // Released before reaching the list: it stays open for a second click.
            FTracking = false;
            if (GetCapture() == Handle())
                ReleaseCapture();
            return;
        }
        Commit();
        return;
    }
    case CN_COMMAND:
        if (HIWORD(message.WParam) == LBN_SELCHANGE) {
            const Integer index = GetItemIndex();
            // Shows the row in the combo without committing it; the list stays open.
            if (TdxBarComboControl* control = ComboControl(); control != nullptr && index >= 0)
                control->Preview(index);
            return;
        }
        break;
    case WM_KEYDOWN:
        // With no selection, the key starts from the top visible row, and the base then handles
        // it.
        if (GetItemIndex() < 0 && GetItems()->Count() > 0)
            SetItemIndex(GetTopIndex());
        break;
    default: break;
    }
    TCustomListBox::WndProc(message);
}
