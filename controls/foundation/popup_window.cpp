/*
 * Shows a borderless form next to an owner rectangle and hides it again when it loses activation.
 * Showing runs in a fixed order: take over the owner's font, fit the form round its child
 * controls, then compute the position, which needs the final width and height. Placement works in
 * screen coordinates: a trial position picks the monitor, then the popup may flip to the owner's
 * other side and is pushed back into the work area. Border style and border space together give
 * the frame width by which the children move and the form grows.
 */
#include "controls/foundation/popup_window.h"

#include "controls/foundation/canvas.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/geometry.h"
#include "platform/forms/control_messages.h"
#include "platform/forms/win_control.h"
#include "platform/user/window_api.h"

#include <algorithm>

IMPLEMENT_CLASS(TcxPopupWindow)

TcxPopupWindow::TcxPopupWindow() : TForm(nullptr)
{
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    FCxCanvas = std::make_unique<TcxCanvas>(GetCanvas());
}

// Defined here, where TcxCanvas is a complete type, as the unique_ptr member needs to delete it.
TcxPopupWindow::~TcxPopupWindow() = default;

void TcxPopupWindow::SetOwnerControl(TControl* value)
{
    if (FOwnerControl == value)
        return;
    // The free notification moves with the link: Notification clears FOwnerControl when the owner
    // goes away, so InitPopup and GetOwnerScreenBounds do not use a dead pointer.
    if (FOwnerControl != nullptr)
        FOwnerControl->RemoveFreeNotification(this);
    FOwnerControl = value;
    if (FOwnerControl != nullptr)
        FOwnerControl->FreeNotification(this);
}

void TcxPopupWindow::Notification(TComponent* component, TOperation operation)
{
    TForm::Notification(component, operation);
    if (operation == opRemove && component == FOwnerControl)
        FOwnerControl = nullptr;
}

void TcxPopupWindow::ShowPopup()
{
    InitPopup();
    CalculateSize();
    TPoint pos;
    CalculatePosition(pos);
    SetBounds(pos.X, pos.Y, GetWidth(), GetHeight());
    Show();
}

void TcxPopupWindow::ClosePopup()
{
    Hide();
}

void TcxPopupWindow::InitPopup()
{
    if (FOwnerControl != nullptr)
        GetFont()->Assign(FOwnerControl->GetFont());
}

// The side is ignored here, but overrides may use it. The result must match what DrawFrame paints:
// the two one-pixel edges of pbsDoubleEdge give 2.
Integer TcxPopupWindow::GetBorderWidth(TcxPopupSide)
{
    switch (FPopupBorderStyle) {
    case pbsFlat:
    case pbs3D:
        return 1;
    case pbsDoubleEdge:
        return 2;
    default:
        return 0;
    }
}

Integer TcxPopupWindow::GetFrameWidth(TcxPopupSide side)
{
    return GetBorderWidth(side) + FBorderSpace;
}

TRect TcxPopupWindow::GetClientBounds()
{
    TRect r = GetClientRect();
    r.Left += GetFrameWidth(psLeft);
    r.Top += GetFrameWidth(psTop);
    r.Right -= GetFrameWidth(psRight);
    r.Bottom -= GetFrameWidth(psBottom);
    return r;
}

// Without an owner control the owner bounds are taken as screen coordinates; with one they are
// relative to its client area.
TRect TcxPopupWindow::GetOwnerScreenBounds()
{
    if (FOwnerControl == nullptr)
        return FOwnerBounds;
    return Rect(FOwnerControl->ClientToScreen(FOwnerBounds.TopLeft()),
                FOwnerControl->ClientToScreen(FOwnerBounds.BottomRight()));
}

void TcxPopupWindow::SetPopupBorderStyle(TcxPopupBorderStyle value)
{
    RestoreControlsPosition();
    FPopupBorderStyle = value;
}

void TcxPopupWindow::ShiftControls(Integer dx, Integer dy)
{
    for (Integer i = 0; i < ControlCount(); ++i) {
        TControl* control = Controls(i);
        control->SetBounds(control->GetLeft() + dx, control->GetTop() + dy, control->GetWidth(), control->GetHeight());
    }
}

void TcxPopupWindow::RestoreControlsPosition()
{
    ShiftControls(-FControlsShift.X, -FControlsShift.Y);
    FControlsShift = {};
}

void TcxPopupWindow::CalculateSize()
{
    if (!FAdjustable)
        return;
    // Children keep positions relative to the area inside the frame: undo the previous shift
    // first, so showing the popup again does not push them (and the form) out by another frame.
    RestoreControlsPosition();
    Integer right = 0;
    Integer bottom = 0;
    // Hidden children count as well, since visibility is not checked. A child ending at (100, 40)
    // in a flat frame with border space 2 moves by 3, and the form becomes 106 by 46. A form
    // without children keeps its size.
    for (Integer i = 0; i < ControlCount(); ++i) {
        const TRect bounds = Controls(i)->GetBoundsRect();
        right = std::max(right, bounds.Right);
        bottom = std::max(bottom, bounds.Bottom);
    }
    FControlsShift = {GetFrameWidth(psLeft), GetFrameWidth(psTop)};
    ShiftControls(FControlsShift.X, FControlsShift.Y);
    if (ControlCount() > 0 || right != 0 || bottom != 0)
        SetBounds(GetLeft(), GetTop(), GetFrameWidth(psLeft) + right + GetFrameWidth(psRight),
                  GetFrameWidth(psTop) + bottom + GetFrameWidth(psBottom));
}

// Along the direction's axis the popup goes outside the owner; across it the edges line up. For an
// owner from 100 to 200 and a width of 150, pwaAfter gives X = 200 when horizontal and 200 - 150 =
// 50 when vertical. A centred axis matches neither branch, so the values CalculatePosition set
// before stay.
void TcxPopupWindow::PlaceByDirection(const TRect& owner, TcxPopupAlign alignHorz, TcxPopupAlign alignVert,
                                      TPoint& pos, TPoint& reference) const
{
    const Integer width = GetWidth();
    const Integer height = GetHeight();
    const bool vertical = FDirection == pdVertical;
    if (alignHorz == pwaBefore) {
        pos.X = vertical ? owner.Left : owner.Left - width;
        reference.X = owner.Left;
    } else if (alignHorz == pwaAfter) {
        pos.X = vertical ? owner.Right - width : owner.Right;
        reference.X = owner.Right;
    }
    if (alignVert == pwaBefore) {
        pos.Y = vertical ? owner.Top - height : owner.Top;
        reference.Y = owner.Top;
    } else if (alignVert == pwaAfter) {
        pos.Y = vertical ? owner.Bottom : owner.Bottom - height;
        reference.Y = owner.Bottom;
    }
}

void TcxPopupWindow::CalculatePosition(TPoint& pos)
{
    const TRect owner = GetOwnerScreenBounds();
    const Integer width = GetWidth();
    const Integer height = GetHeight();
    TcxPopupAlign alignHorz = FAlignHorz;
    TcxPopupAlign alignVert = FAlignVert;
    TPoint reference;
    if (alignHorz == pwaCenter)
        pos.X = reference.X = (owner.Left + owner.Right - width) / 2;
    if (alignVert == pwaCenter)
        pos.Y = reference.Y = (owner.Top + owner.Bottom - height) / 2;
    // Gives both the trial position for the overflow tests and the reference point that selects
    // the monitor.
    PlaceByDirection(owner, alignHorz, alignVert, pos, reference);
    const TRect workArea = GetMonitorWorkArea(reference);

    // Flip on the direction's axis to the side with more room.
    if (FDirection == pdVertical) {
        // With a work area from 0 to 1000, an owner from 900 to 920 and a height of 200, the popup
        // would end at 1120. The 80 below is less than the 900 above, so it flips and starts at
        // 700. A popup that fits stays on its side even if the other has more room.
        const bool moreRoomAbove = workArea.Bottom - owner.Bottom < owner.Top - workArea.Top;
        if (alignVert == pwaAfter && workArea.Bottom < pos.Y + height && moreRoomAbove)
            alignVert = pwaBefore;
        else if (alignVert == pwaBefore && pos.Y < workArea.Top && !moreRoomAbove)
            alignVert = pwaAfter;
    } else {
        const bool moreRoomLeft = workArea.Right - owner.Right < owner.Left - workArea.Left;
        if (alignHorz == pwaAfter && workArea.Right < pos.X + width && moreRoomLeft)
            alignHorz = pwaBefore;
        else if (alignHorz == pwaBefore && pos.X < workArea.Left && !moreRoomLeft)
            alignHorz = pwaAfter;
    }
    PlaceByDirection(owner, alignHorz, alignVert, pos, reference);

    // Keep inside the work area across the direction (and on a centred axis); on the
    // direction's own axis the popup may hang off when neither side has room.
    auto keepInside = [](Integer& start, Integer size, Integer areaStart, Integer areaEnd) {
        // The start is corrected last, so a popup larger than the work area keeps its left or top
        // part visible.
        if (start + size > areaEnd)
            start = areaEnd - size;
        if (start < areaStart)
            start = areaStart;
    };
    if (FDirection == pdVertical || alignHorz == pwaCenter)
        keepInside(pos.X, width, workArea.Left, workArea.Right);
    if (FDirection == pdHorizontal || alignVert == pwaCenter)
        keepInside(pos.Y, height, workArea.Top, workArea.Bottom);
}

void TcxPopupWindow::Paint()
{
    TForm::Paint();
    DrawFrame();
}

void TcxPopupWindow::DrawFrame()
{
    const TRect r = Rect(0, 0, GetWidth(), GetHeight());
    switch (FPopupBorderStyle) {
    case pbsFlat:
        FCxCanvas->FrameRect(r, FFrameColor);
        break;
    case pbs3D:
        FCxCanvas->DrawEdge(r, /*sunken=*/false, /*outer=*/false);
        break;
    case pbsDoubleEdge:
        FCxCanvas->DrawEdge(r, /*sunken=*/false, /*outer=*/true);
        FCxCanvas->DrawEdge(InflateRectBy(r, -1, -1), /*sunken=*/false, /*outer=*/false);
        break;
    default:
        break;
    }
}

void TcxPopupWindow::Deactivate()
{
    TForm::Deactivate();
    ClosePopup();
}

void TcxPopupWindow::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_ACTIVATE:
        TForm::WndProc(message);
        // Keep the caption of the window we came from active while the popup is up.
        if (LOWORD(message.WParam) != WA_INACTIVE) {
            // On activation LParam is the window losing it; on deactivation it is the one gaining
            // it, which must not replace the remembered window.
            FPrevActiveWindow = reinterpret_cast<HWND>(message.LParam);
            if (FPrevActiveWindow != nullptr)
                SendMessage(FPrevActiveWindow, WM_NCACTIVATE, TRUE, 0);
        }
        return;
    case WM_ACTIVATEAPP:
        message.Result = DefWindowProc(GetHandle(), message.Msg, message.WParam, message.LParam);
        // WParam is zero when another application takes over: the caption that was kept active by
        // hand must then be drawn inactive.
        if (message.WParam == 0) {
            if (FPrevActiveWindow != nullptr)
                SendMessage(FPrevActiveWindow, WM_NCACTIVATE, FALSE, 0);
            ClosePopup();
        }
        return;
    case CM_VISIBLECHANGED:
        TForm::WndProc(message);
        VisibleChanged();
        return;
    default:
        TForm::WndProc(message);
    }
}
