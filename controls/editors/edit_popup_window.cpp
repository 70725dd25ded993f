// The window a drop-down editor opens: its size and place from the editor's settings, the grip
// corner from where it ended up, the close button and the popup's modal result.
#include "controls/editors/edit_popup_window.h"

#include "controls/editors/dropdown_edit.h"
#include "controls/foundation/container_routines.h"
#include "controls/foundation/control_routines.h"
#include "platform/classes/class_cast.h"
#include "platform/user/messages.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"

#include <algorithm>

// Decides how big a drop-down popup is, where it goes and how it closes. The window holds the
// settings, the view info holds the geometry, and CopySettings carries the first into the second
// before the frame is measured. The size has to be known before the position, because
// CalculatePosition uses the final width and height to tell which way the popup grows and so which
// corner gets the grip. That corner stays in the view info and decides whether the system panel
// lies at the top or the bottom. Closing goes through the owning editor if there is one.
template <> void ClassDescription<TcxCustomEditPopupWindow>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomEditPopupWindow)

TCursor GetEditPopupSizingCursor(TPoint directions)
{
    if (directions.X == 0 && directions.Y == 0)
        return crDefault;
    if (directions.X == 0)
        return crSizeNS;
    if (directions.Y == 0)
        return crSizeWE;
    // Equal signs lie on the falling diagonal: (1, 1) and (-1, -1) give crSizeNWSE, while (-1, 1),
    // the bottom left corner, gives crSizeNESW.
    return directions.X == directions.Y ? crSizeNWSE : crSizeNESW;
}

TcxCustomEditPopupWindow::TcxCustomEditPopupWindow(TWinControl* ownerControl) : TcxCustomPopupWindow(ownerControl)
{
    GetEditViewInfo()->CloseButtonState = epcbsNormal;
}

TcxContainerViewInfoClass TcxCustomEditPopupWindow::GetViewInfoClass()
{
    // GetEditViewInfo casts to this class without a check, so an override has to supply a class
    // derived from it.
    return &CreateContainerViewInfoOf<TcxCustomEditPopupWindowViewInfo>;
}

TcxCustomDropDownEdit* TcxCustomEditPopupWindow::GetOwnerEdit() const
{
    // Callers have to allow for null here: the owner is only known to be a TWinControl, and the
    // popup also works without an editor.
    return ClassCast<TcxCustomDropDownEdit>(GetOwnerControl());
}

TcxCustomEditPopupWindowViewInfo* TcxCustomEditPopupWindow::GetEditViewInfo()
{
    return static_cast<TcxCustomEditPopupWindowViewInfo*>(GetViewInfo());
}

void TcxCustomEditPopupWindow::SetSysPanelStyle(bool value)
{
    FSysPanelStyle = value;
    // Handed on at once, whereas the setters written inline in the header only store the value and
    // rely on the next CopySettings.
    GetEditViewInfo()->SysPanelStyle = value;
}

Integer TcxCustomEditPopupWindow::GetMinSysPanelHeight()
{
    return GetEditViewInfo()->GetMinSysPanelHeight();
}

void TcxCustomEditPopupWindow::SetMinSysPanelHeight(Integer value)
{
    GetEditViewInfo()->SetMinSysPanelHeight(value);
}

// --- View info -----------------------------------------------------------------------------------

namespace
{

void CopySettings(const TcxCustomEditPopupWindow& window, TcxCustomEditPopupWindowViewInfo& viewInfo)
{
    // Must run before the extent is asked for, or the frame is measured with old settings.
    // GripCorner and CloseButtonState are state rather than settings and survive the copy.
    viewInfo.PopupBorderStyle = window.GetBorderStyle();
    viewInfo.ClientEdge = window.GetClientEdge();
    viewInfo.CloseButton = window.GetCloseButton();
    viewInfo.Sizeable = window.GetSizeable();
    viewInfo.SysPanelStyle = window.GetSysPanelStyle();
    viewInfo.Shadow = window.GetShadow();
    viewInfo.Native = window.GetNativeStyle();
    viewInfo.NativeStyle = window.GetNativeStyle();
}

}  // namespace

void TcxCustomEditPopupWindow::CalculateViewInfo()
{
    TcxCustomEditPopupWindowViewInfo* viewInfo = GetEditViewInfo();
    CopySettings(*this, *viewInfo);
    // The view info works in window coordinates, so its bounds start at zero wherever the window
    // stands on the screen.
    viewInfo->Bounds = {0, 0, GetWidth(), GetHeight()};
    // Without an owning editor the look and painters keep the values they had.
    if (TcxCustomDropDownEdit* edit = GetOwnerEdit()) {
        TcxLookAndFeel* lookAndFeel = edit->GetStyle()->GetLookAndFeel();
        viewInfo->LookAndFeelKind = lookAndFeel->GetKind();
        viewInfo->LookAndFeelPainter = lookAndFeel->GetActivePainter();
        viewInfo->Painter = GetStyle()->GetLookAndFeel()->GetSkinPainter();
    }
    // Comes last because the rectangles are worked out from everything assigned above, and from
    // the grip corner that CalculatePosition left behind.
    viewInfo->Calculate();
}

void TcxCustomEditPopupWindow::AdjustClientRect(TRect& rect)
{
    TcxCustomPopupWindow::AdjustClientRect(rect);
    TcxCustomEditPopupWindowViewInfo* viewInfo = GetEditViewInfo();
    // The client rectangle can be wanted before CalculateViewInfo has run with the present
    // settings, so they are copied here too.
    CopySettings(*this, *viewInfo);
    const TRect extent = viewInfo->ClientExtent();
    rect = {extent.Left, extent.Top, GetWidth() - extent.Right, GetHeight() - extent.Bottom};
}

void TcxCustomEditPopupWindow::GetMinClientExtent(TSize& size)
{
    TcxCustomEditPopupWindowViewInfo* viewInfo = GetEditViewInfo();
    CopySettings(*this, *viewInfo);
    const TRect extent = viewInfo->ClientExtent();
    size = {extent.Left + extent.Right, extent.Top + extent.Bottom};
    // The system panel must have room for its grip and close button side by side. With a panel
    // height of 22 this adds 18 for the button, 20 for the grip and 10 between them, 48 in all;
    // without a close button it adds 30.
    if (FSizeable && FSysPanelStyle) {
        const Integer panelHeight = viewInfo->GetSysPanelHeight();
        const Integer closeButtonWidth = FCloseButton ? panelHeight - 4 : 0;
        size.cx += closeButtonWidth + (panelHeight - 2) + 10;
    }
}

// --- Size and place ------------------------------------------------------------------------------

TRect TcxCustomEditPopupWindow::PlacementOwnerBounds()
{
    TcxCustomDropDownEdit* edit = GetOwnerEdit();
    if (edit == nullptr)
        return GetOwnerBounds();
    // The shadow is part of the window's width. An editor 120 wide counts as 123 here, so a popup
    // that takes its owner's width has a visible body of 120, flush with the editor.
    return {0, 0, edit->GetWidth() + (FShadow ? kEditPopupShadowSize : 0), edit->GetHeight()};
}

void TcxCustomEditPopupWindow::CalculateSize()
{
    TcxCustomEditPopupWindowViewInfo* viewInfo = GetEditViewInfo();
    // Drops the corner left from the last opening; CalculatePosition picks the new one once the
    // size is known.
    viewInfo->GripCorner = gcBottomRight;
    // Has to precede PreferredWindowSize, which falls back to the width of these bounds when no
    // popup width is set.
    SetOwnerBounds(PlacementOwnerBounds());
    CopySettings(*this, *viewInfo);
    const TSize size = PreferredWindowSize();
    SetBounds(GetLeft(), GetTop(), size.cx, size.cy);
}

TSize TcxCustomEditPopupWindow::PreferredWindowSize()
{
    // Relies on the caller having copied the settings into the view info.
    const TRect e = GetEditViewInfo()->ClientExtent();
    TSize m;
    GetMinClientExtent(m);
    TSize p{};
    TcxCustomDropDownEdit* edit = GetOwnerEdit();
    if (FPopupAutoSize && edit != nullptr)
        edit->GetPopupWindowClientPreferredSize(p);
    // Automatic sizing wins over a fixed width, and a fixed width over the owner's. With a border
    // of 1, a shadow of 3 and content 200 wide, the automatic width is 1 + 4 + 200 = 205.
    Integer width = FPopupAutoSize ? e.Left + e.Right + p.cx : FPopupWidth != 0 ? FPopupWidth : GetOwnerBounds().Width();
    if (FSizeable && FMinWidth > 0)
        width = std::max(width, FMinWidth);
    // There is no owner height to fall back on: without a popup height the window opens at its
    // minimum.
    Integer height = FPopupAutoSize ? e.Top + e.Bottom + p.cy
                     : FPopupHeight > 0 ? FPopupHeight
                                        : std::max(FMinHeight, Integer(m.cy));
    if (FSizeable && FMinHeight > 0)
        height = std::max(height, FMinHeight);
    // Applied to every case, so that even a fixed size leaves room for the frame and the panel's
    // buttons.
    return {std::max(width, Integer(m.cx)), std::max(height, Integer(m.cy))};
}

void TcxCustomEditPopupWindow::KeepCalculatedSize()
{
    TcxCustomDropDownEdit* edit = GetOwnerEdit();
    FSizeKept = edit != nullptr;
    if (!FSizeKept)
        return;
    // Font and owner size are the key that UseKeptSize compares; a change in either makes the kept
    // size stale.
    FKeptFont.Take(GetFont());
    FKeptOwnerSize = {edit->GetWidth(), edit->GetHeight()};
}

bool TcxCustomEditPopupWindow::UseKeptSize()
{
    if (!FSizeKept)
        return false;
    // Cleared before the comparison, so a mismatch uses up the kept size just as a match does.
    FSizeKept = false;
    TcxCustomDropDownEdit* edit = GetOwnerEdit();
    return edit != nullptr && FKeptFont.Matches(GetFont()) &&
           FKeptOwnerSize == TSize{edit->GetWidth(), edit->GetHeight()};
}

namespace
{

// Whether a popup spanning [start, start + size) grows towards lower coordinates: it ends on the
// owner's start, it is aligned by its end on the owner's end with room before it, or the work
// area's end pushed it back across the owner's end.
bool GrowsBackwards(Integer start, Integer size, Integer ownerStart, Integer ownerEnd, Integer workStart,
                    Integer workEnd, bool endAligned)
{
    const Integer end = start + size;
    // For example, a popup from 40 to 100 above an owner that starts at 100 meets the first test.
    // One that ends at the work area's end, 1000, and starts at 900 under an owner from 950 to
    // 1010 meets the last.
    return end == ownerStart || (endAligned && end == ownerEnd && start > workStart) ||
           (end == workEnd && start < ownerEnd && start != ownerStart);
}

}  // namespace

TcxGripCorner TcxCustomEditPopupWindow::CalculateGripCorner(const TRect& bounds)
{
    const TRect owner = GetOwnerScreenBounds();
    const TRect work = GetMonitorWorkArea(bounds.TopLeft());
    // Alignment matters only across the drop direction: a popup that drops vertically is aligned
    // horizontally, and the other way round.
    const bool vertical = GetDirection() == pdVertical;
    const bool leftwards = GrowsBackwards(bounds.Left, bounds.Width(), owner.Left, owner.Right, work.Left, work.Right,
                                          vertical && GetAlignHorz() == pwaAfter);
    const bool upwards = GrowsBackwards(bounds.Top, bounds.Height(), owner.Top, owner.Bottom, work.Top, work.Bottom,
                                        !vertical && GetAlignVert() == pwaAfter);
    if (upwards)
        return leftwards ? gcTopLeft : gcTopRight;
    return leftwards ? gcBottomLeft : gcBottomRight;
}

void TcxCustomEditPopupWindow::CalculatePosition(TPoint& pos)
{
    TcxCustomPopupWindow::CalculatePosition(pos);
    // Uses the proposed position, since the window itself has not been moved there yet.
    const TcxGripCorner corner = CalculateGripCorner({pos.X, pos.Y, pos.X + GetWidth(), pos.Y + GetHeight()});
    GetEditViewInfo()->GripCorner = corner;
    // A popup above its owner would touch it with the shadow strip at its bottom. Moving it down
    // by the shadow size brings the visible body to the owner's edge: a body ending at 97 then
    // ends at 100.
    if (FShadow && (corner == gcTopLeft || corner == gcTopRight))
        pos.Y += kEditPopupShadowSize;
}

bool TcxCustomEditPopupWindow::CanResize()
{
    TcxCustomDropDownEdit* edit = GetOwnerEdit();
    return edit != nullptr && edit->GetActiveProperties()->CanResizePopup();
}

bool TcxCustomEditPopupWindow::CanResize(Integer& newWidth, Integer& newHeight)
{
    // The size arguments are both input and output. The result is true on every path; a refused
    // size is reported by writing the current one back.
    if (!FSizeable || (newWidth == GetWidth() && newHeight == GetHeight()))
        return true;
    TSize m;
    GetMinClientExtent(m);
    const Integer minWidth = std::max(Integer(m.cx), FMinWidth);
    const Integer minHeight = std::max(Integer(m.cy), FMinHeight);
    newWidth = std::max(newWidth, minWidth);
    newHeight = std::max(newHeight, minHeight);
    TcxCustomDropDownEdit* edit = GetOwnerEdit();
    // Only a popup with a lookup list goes on from here, since the list may want to adjust the
    // size to its content.
    if ((newWidth == GetWidth() && newHeight == GetHeight()) || edit == nullptr || edit->GetLookupData() == nullptr ||
        !edit->GetActiveProperties()->PopupContainsLookupList())
        return true;
    const TRect e = GetEditViewInfo()->ClientExtent();
    TSize client{newWidth - e.Left - e.Right, newHeight - e.Top - e.Bottom};
    // The list never grows past the room between the editor and the screen edge on its side.
    const TRect editRect = edit->HandleAllocated() ? Rect(edit->ClientToScreen({0, 0}),
                                                          edit->ClientToScreen({edit->GetWidth(), edit->GetHeight()}))
                                                   : TRect{};
    const TRect work = GetMonitorWorkArea(editRect.TopLeft());
    // A panel at the top means the popup grows upwards, so the room is above the editor. Growing
    // down, an editor ending at 300 in a work area ending at 1000 with 27 of frame leaves 673 for
    // the list.
    const Integer room = (GetEditViewInfo()->HasSystemPanelAtTop() ? editRect.Top - work.Top
                                                                    : work.Bottom - editRect.Bottom) -
                         (e.Top + e.Bottom);
    client.cy = std::min(Integer(client.cy), std::max(room, 0));
    if (edit->GetLookupData()->AdjustPopupResize(client)) {
        // The list may have made the client area smaller, so the minimum is enforced again.
        newWidth = std::max(Integer(e.Left + e.Right + client.cx), minWidth);
        newHeight = std::max(Integer(e.Top + e.Bottom + client.cy), minHeight);
    } else {
        newWidth = GetWidth();
        newHeight = GetHeight();
    }
    return true;
}

void TcxCustomEditPopupWindow::RefreshWindowRegion()
{
    if (!HandleAllocated())
        return;
    // The visible body without the shadow strips at the right and bottom.
    const TRect body{0, 0, GetWidth() - (FShadow ? kEditPopupShadowSize : 0),
                     GetHeight() - (FShadow ? kEditPopupShadowSize : 0)};
    SetWindowRegionIfChanged(GetHandle(), body, !FShadow, TRect{}, FShadow);
}

void TcxCustomEditPopupWindow::Resize()
{
    TcxCustomPopupWindow::Resize();
    // The region depends on the window's size and would cut off or miss part of it if it were not
    // renewed here.
    RefreshWindowRegion();
}

// --- Opening and closing -------------------------------------------------------------------------

void TcxCustomEditPopupWindow::Popup(TWinControl* focusedControl)
{
    TcxCustomDropDownEdit* edit = GetOwnerEdit();
    if (edit != nullptr && (!edit->HandleAllocated() || !IsWindowVisible(edit->GetHandle())))
        edit->DeinitializePopup();
    TcxCustomPopupWindow::Popup(focusedControl);
}

void TcxCustomEditPopupWindow::CloseUpByModalResult()
{
    TcxCustomDropDownEdit* edit = GetOwnerEdit();
    if (edit == nullptr) {
        ClosePopup();
        return;
    }
    const TModalResult result = GetModalResult();
    // The editor does the closing and is told the reason: mrOk becomes crEnter, mrCancel, which
    // CancelOnEscape sets, becomes crCancel, and other results become crUnknown.
    edit->CloseUp(result == mrOk ? crEnter : result == mrCancel ? crCancel : crUnknown);
}

void TcxCustomEditPopupWindow::SendCharToFocused(char c)
{
    const HWND focus = GetFocus();
    // The cast to Byte stops sign extension: where char is signed, 0xE9 would otherwise arrive as
    // a huge WPARAM.
    if (focus != nullptr)
        SendMessage(focus, WM_CHAR, WPARAM(Byte(c)), 0);
}

bool TcxCustomEditPopupWindow::ClaimsClosingClick(UINT, TShiftState, Integer x, Integer y)
{
    TcxCustomDropDownEdit* edit = GetOwnerEdit();
    if (edit == nullptr || !edit->HandleAllocated())
        return false;
    const Integer index = edit->GetButtonIndexAt(edit->ScreenToClient({x, y}));
    // The test against -1 keeps a click beside the buttons from matching a drop-down button whose
    // visible index is -1 too.
    return index != -1 && index == edit->GetActiveProperties()->GetDropDownButtonVisibleIndex();
}

void TcxCustomEditPopupWindow::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_DROPDOWNCHAR:
        // A hidden popup swallows the character instead of passing it on.
        if (GetVisible())
            SendCharToFocused(char(Byte(message.WParam)));
        return;
    case CM_POPUPAGAINWINDOW:
        if (TcxCustomDropDownEdit* edit = GetOwnerEdit()) {
            Popup(edit->GetPopupFocusedControl());
            return;
        }
        break;
    case CM_DIALOGKEY:
        // The inherited handling goes first, so content that uses Escape itself keeps it; only a
        // zero result leads to cancelling.
        TcxCustomPopupWindow::WndProc(message);
        if (message.Result == 0 && CancelOnEscape(message))
            message.Result = 1;
        return;
    default:
        break;
    }
    TcxCustomPopupWindow::WndProc(message);
}

// A popup that holds the focus would otherwise leave a keyboard user no way out when its content
// has no cancel button: Escape that nothing inside took cancels it, as a click outside does.
bool TcxCustomEditPopupWindow::CancelOnEscape(const TMessage& message)
{
    // The high bit of the key state means that Alt is down. Alt+Escape belongs to Windows, which
    // switches windows with it.
    if (message.WParam != VK_ESCAPE || (GetKeyState(VK_MENU) & 0x8000) != 0)
        return false;
    if (!GetVisible() || !GetCaptureKeyboard() || !GetModalMode())
        return false;
    SetModalResult(mrCancel);
    return true;
}
