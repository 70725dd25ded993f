/*
 * Runs a pick list that floats over other windows while the cell editor keeps the focus. Typed
 * characters gather in FSearchText and move the selection; releasing the mouse button hands the
 * outcome to the owning editor.
 */
#include "utilctl/popup_list_box.h"

#include "utilctl/rx_inplace_edit.h"

#include "platform/classes/class_registry.h"
#include "platform/rtl/clock.h"
#include "platform/user/list_box_control.h"
#include "platform/user/messages.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

TPopupListbox::TPopupListbox(TComponent* owner) : TCustomListBox(owner)
{
}

void TPopupListbox::CreateParams(TCreateParams& params)
{
    TCustomListBox::CreateParams(params);
    params.Style |= WS_BORDER;
    // Assigned rather than ORed, so extended styles set by the base class are dropped.
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    // What the list covers is kept and put back when it goes, so nothing below repaints.
    params.WindowClass.style = CS_SAVEBITS;
}

void TPopupListbox::CreateWnd()
{
    TCustomListBox::CreateWnd();
    // Without a parent window the list is not clipped to the form; at design time it stays inside
    // its parent.
    if (!ComponentState().Contains(csDesigning))
        ::SetParent(FHandle, nullptr);
    // The list draws its selection as a focused list does, while the editor keeps the focus.
    CallWindowProc(FDefWndProc, FHandle, WM_SETFOCUS, 0, 0);
}

void TPopupListbox::KeyPress(char& key)
{
    // As unsigned, letters above 127 count as printable instead of negative.
    const auto code = static_cast<unsigned char>(key);
    if (code == 8 || code == 27) {
        FSearchText.clear();
    } else if (code >= 32) {
        const DWORD now = GetTickCount();
        // Unsigned subtraction survives the wrap of the tick counter: from 0xFFFFFF00 to 0x100 is
        // 512 ms.
        if (now - FSearchTickCount > kSearchPauseMs)
            FSearchText.clear();
        FSearchTickCount = now;
        if (FSearchText.size() < kMaxSearchLength)
            FSearchText += key;
        if (HandleAllocated())
            SendMessage(FHandle, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(FSearchText.c_str()));
        key = 0;
    }
    TCustomListBox::KeyPress(key);
}

void TPopupListbox::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TCustomListBox::MouseUp(button, shift, x, y);
    // In a list 100 wide, x = 99 is inside and x = 100 outside.
    if (auto* editor = dynamic_cast<TRxInplaceEdit*>(Owner()))
        editor->ClosePickList(x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight());
}

IMPLEMENT_CLASS(TPopupListbox)
