// Sizing a drop-down popup with the mouse (an outline follows the pointer and the popup takes
// its rectangle on release) and the close button of its system panel.
#include "controls/editors/dropdown_edit.h"
#include "controls/editors/edit_popup_window.h"
#include "controls/foundation/control_routines.h"
#include "controls/foundation/geometry.h"
#include "platform/gdi/user_drawing.h"
#include "platform/forms/screen.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace
{

// Only one popup is sized at a time: the state belongs to the process.
struct PopupSizing
{
    // Null while nothing is being sized; IsSizing compares against it, so it must be reset
    // whenever sizing ends.
    TcxCustomEditPopupWindow* Window = nullptr;
    // -1, 0 or 1 on each axis, as GetSizingDirections returns it; 0 means that the edges on that
    // axis are not dragged.
    TPoint Directions;
    // Distance from the pointer to the moving edges at the press, which keeps those edges from
    // jumping to the pointer.
    TPoint GrabOffset;
    // The rectangle last drawn, in screen coordinates and with the shadow included. It has to
    // match what is on the screen, or erasing it leaves traces.
    TRect Outline;
    Integer OutlineWidth = 2;
};

PopupSizing gSizing;

// Nested focus rectangles on the screen; drawing the same rectangle again erases it.
void DrawOutline(const TRect& r, Integer width)
{
    // A null window gives the device context of the whole screen, as the outline may reach beyond
    // the popup.
    HDC dc = GetDC(nullptr);
    TRect frame = r;
    // Stops early when a small rectangle has shrunk to nothing before the full width is reached.
    for (Integer i = 0; i < width && frame.Width() > 0 && frame.Height() > 0; ++i) {
        DrawFocusRect(dc, &frame);
        InflateRect(frame, -1, -1);
    }
    ReleaseDC(nullptr, dc);
}

TRect WindowScreenRect(TcxCustomEditPopupWindow* window)
{
    return {window->GetLeft(), window->GetTop(), window->GetLeft() + window->GetWidth(),
            window->GetTop() + window->GetHeight()};
}

TRect WithoutShadow(TRect r, bool shadow)
{
    // Sizes and bounds count the shadow, but the outline should frame only the visible body.
    if (shadow) {
        r.Right -= kEditPopupShadowSize;
        r.Bottom -= kEditPopupShadowSize;
    }
    return r;
}

void MoveOutline(const TRect& r, bool shadow)
{
    // The old outline is erased before the new rectangle is stored, because afterwards its place
    // would be lost.
    DrawOutline(WithoutShadow(gSizing.Outline, shadow), gSizing.OutlineWidth);
    gSizing.Outline = r;
    DrawOutline(WithoutShadow(gSizing.Outline, shadow), gSizing.OutlineWidth);
}

}  // namespace

TcxCustomEditPopupWindow::~TcxCustomEditPopupWindow()
{
    // The state outlives the window, so it must not keep a pointer to a destroyed one.
    if (IsSizing())
        gSizing = {};
}

bool TcxCustomEditPopupWindow::IsSizing() const
{
    return gSizing.Window == this;
}

void TcxCustomEditPopupWindow::StartSizing(const TPoint& directions, Integer x, Integer y)
{
    gSizing.Window = this;
    gSizing.Directions = directions;
    // In a window 200 wide, a press at x = 195 on the right side stores 5. When the pointer later
    // stands at 505 on the screen, the right edge goes to 510.
    gSizing.GrabOffset = {directions.X < 0 ? x : GetWidth() - x, directions.Y < 0 ? y : GetHeight() - y};
    TcxCustomEditPopupWindowViewInfo* viewInfo = GetEditViewInfo();
    // A popup without a border, or with a border of 1, still gets an outline of 2.
    gSizing.OutlineWidth = std::max(viewInfo->GetBorderWidth(), 2);
    gSizing.Outline = WindowScreenRect(this);
    // With the capture, moves and the release arrive even when the pointer is outside the popup.
    if (HandleAllocated())
        SetCapture(GetHandle());
    Screen()->SetCursor(GetEditPopupSizingCursor(directions));
    DrawOutline(WithoutShadow(gSizing.Outline, FShadow), gSizing.OutlineWidth);
}

TRect TcxCustomEditPopupWindow::SizedBounds(const TPoint& cursor)
{
    const TRect current = WindowScreenRect(this);
    // Starts from the last outline, and only the edges being dragged take a new place from the
    // pointer.
    TRect r = gSizing.Outline;
    if (gSizing.Directions.X < 0)
        r.Left = cursor.X - gSizing.GrabOffset.X;
    else if (gSizing.Directions.X > 0)
        r.Right = cursor.X + gSizing.GrabOffset.X;
    if (gSizing.Directions.Y < 0)
        r.Top = cursor.Y - gSizing.GrabOffset.Y;
    else if (gSizing.Directions.Y > 0)
        r.Bottom = cursor.Y + gSizing.GrabOffset.Y;
    Integer width = r.Width();
    Integer height = r.Height();
    // Adjusts both values in place to the minimum sizes and, for a lookup list, to what the list
    // accepts. A refusal puts the current size back, so the result need not be looked at.
    CanResize(width, height);
    // The edges away from the grip stay where they are.
    r = gSizing.Directions.X < 0 ? TRect{current.Right - width, r.Top, current.Right, r.Bottom}
                                 : TRect{current.Left, r.Top, current.Left + width, r.Bottom};
    // The opposite edge comes from the window, not from the outline. With the bottom at 500 and an
    // accepted height of 180, an upward drag gives a top of 320.
    r = gSizing.Directions.Y < 0 ? TRect{r.Left, current.Bottom - height, r.Right, current.Bottom}
                                 : TRect{r.Left, current.Top, r.Right, current.Top + height};
    // Inside the work area under the pointer, and still beside the owner by a pixel at least.
    const TRect work = GetMonitorWorkArea(cursor);
    r.Left = std::max(r.Left, work.Left);
    r.Top = std::max(r.Top, work.Top);
    r.Right = std::min(r.Right, work.Right);
    r.Bottom = std::min(r.Bottom, work.Bottom);
    // Comes after the work area limits, so staying beside the owner takes precedence over them.
    const TRect owner = GetOwnerScreenBounds();
    if (gSizing.Directions.X < 0)
        r.Left = std::min(r.Left, owner.Right - 1);
    else if (gSizing.Directions.X > 0)
        r.Right = std::max(r.Right, owner.Left + 1);
    return r;
}

void TcxCustomEditPopupWindow::ContinueSizing()
{
    // Asks for the pointer's screen position, since the outline is kept in screen coordinates
    // while MouseMove gets client ones.
    const TRect r = SizedBounds(GetMouseCursorPoint());
    // Redrawing an unchanged outline would only make it flicker.
    if (r == gSizing.Outline)
        return;
    // A press that never changes the size does not mark the popup as sized by the user.
    if (r != WindowScreenRect(this)) {
        if (TcxCustomDropDownEdit* edit = GetOwnerEdit()) {
            edit->SetPopupUserSized(true);
            edit->SetPopupResizedNow(true);
        }
    }
    MoveOutline(r, FShadow);
}

void TcxCustomEditPopupWindow::FinishSizing()
{
    if (HandleAllocated() && GetCapture() == GetHandle())
        ReleaseCapture();
    // Erases the outline while the screen below it is unchanged; after SetBounds the second
    // drawing would no longer cancel the first.
    DrawOutline(WithoutShadow(gSizing.Outline, FShadow), gSizing.OutlineWidth);
    const TRect r = gSizing.Outline;
    // Cleared before the bounds change, so that code run by SetBounds no longer sees sizing in
    // progress. The rectangle was copied out first for that reason.
    gSizing = {};
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
    // The content is placed in ClientRect, which has to be worked out for the new size first.
    CalculateViewInfo();
    if (TcxCustomDropDownEdit* edit = GetOwnerEdit())
        edit->PositionPopupContent(GetEditViewInfo()->ClientRect);
    Invalidate();
    Update();
}

// --- Mouse ---------------------------------------------------------------------------------------

void TcxCustomEditPopupWindow::SetCloseButtonState(TcxEditPopupCloseButtonState state)
{
    TcxCustomEditPopupWindowViewInfo* viewInfo = GetEditViewInfo();
    // Mouse moves call this again and again; without this test each would repaint the button.
    if (viewInfo->CloseButtonState == state)
        return;
    viewInfo->CloseButtonState = state;
    if (HandleAllocated())
        InvalidateRect(GetHandle(), &viewInfo->CloseButtonRect, FALSE);
}

void TcxCustomEditPopupWindow::MouseDown(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxCustomPopupWindow::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    TcxCustomEditPopupWindowViewInfo* viewInfo = GetEditViewInfo();
    if (viewInfo->CloseButton && RectContainsPoint(viewInfo->CloseButtonRect, {x, y})) {
        if (!FCloseButtonPressed) {
            FCloseButtonPressed = true;
            SetCloseButtonState(epcbsPressed);
        }
        // A press on the close button never starts sizing.
        return;
    }
    const TPoint directions = viewInfo->GetSizingDirections(x, y);
    if (directions.X != 0 || directions.Y != 0)
        StartSizing(directions, x, y);
}

void TcxCustomEditPopupWindow::UpdateCloseButtonHot(const TPoint& p, TShiftState shift)
{
    TcxCustomEditPopupWindowViewInfo* viewInfo = GetEditViewInfo();
    if (!viewInfo->CloseButton)
        return;
    // After a press the button looks pressed only while the pointer is over it. It does not turn
    // hot while a mouse button is held, so a drag that began elsewhere leaves it alone.
    const bool over = RectContainsPoint(viewInfo->CloseButtonRect, p);
    if (!over)
        SetCloseButtonState(epcbsNormal);
    else if (FCloseButtonPressed)
        SetCloseButtonState(epcbsPressed);
    else if (!shift.Contains(ssLeft) && !shift.Contains(ssRight) && !shift.Contains(ssMiddle))
        SetCloseButtonState(epcbsHot);
}

void TcxCustomEditPopupWindow::UpdateSizingCursor(const TPoint& p)
{
    SetCursor(GetEditPopupSizingCursor(GetEditViewInfo()->GetSizingDirections(p.X, p.Y)));
}

void TcxCustomEditPopupWindow::MouseMove(TShiftState shift, Integer x, Integer y)
{
    TcxCustomPopupWindow::MouseMove(shift, x, y);
    // During sizing the pointer passes over the frame without lighting the close button or
    // changing the cursor.
    if (IsSizing()) {
        ContinueSizing();
        return;
    }
    UpdateCloseButtonHot({x, y}, shift);
    UpdateSizingCursor({x, y});
}

void TcxCustomEditPopupWindow::MouseUp(TMouseButton button, TShiftState shift, Integer x, Integer y)
{
    TcxCustomPopupWindow::MouseUp(button, shift, x, y);
    if (IsSizing()) {
        FinishSizing();
        // Takes back the screen-wide cursor that StartSizing set; the popup's own cursor is then
        // chosen for the pointer's place over the new bounds.
        Screen()->SetCursor(crDefault);
        UpdateSizingCursor({x, y});
        return;
    }
    if (!FCloseButtonPressed)
        return;
    FCloseButtonPressed = false;
    SetCloseButtonState(epcbsNormal);
    // Letting go outside the button calls the press off.
    if (!RectContainsPoint(GetEditViewInfo()->CloseButtonRect, {x, y}))
        return;
    TcxCustomDropDownEdit* edit = GetOwnerEdit();
    // The close query can refuse, and then the popup stays open.
    if (CloseQuery()) {
        if (edit != nullptr)
            edit->CloseUp(crUnknown);
        else
            ClosePopup();
    }
    // Still open with the pointer over the button, so it shows as hot rather than normal.
    if (GetVisible())
        SetCloseButtonState(epcbsHot);
}

void TcxCustomEditPopupWindow::MouseLeave(TControl* control)
{
    TcxCustomPopupWindow::MouseLeave(control);
    // A press in progress keeps its state until the release decides it.
    if (!FCloseButtonPressed)
        SetCloseButtonState(epcbsNormal);
}

void TcxCustomEditPopupWindow::DoClosing()
{
    if (IsSizing()) {
        // Closing in the middle of sizing drops the new rectangle: the outline is erased, but the
        // bounds are not applied as in FinishSizing.
        DrawOutline(WithoutShadow(gSizing.Outline, FShadow), gSizing.OutlineWidth);
        gSizing = {};
        if (HandleAllocated() && GetCapture() == GetHandle())
            ReleaseCapture();
        Screen()->SetCursor(crDefault);
    }
    TcxCustomPopupWindow::DoClosing();
}

void TcxCustomEditPopupWindow::DoClosed()
{
    if (IsSizing())
        gSizing = {};
    FCloseButtonPressed = false;
    // Set directly, without the repaint that SetCloseButtonState asks for, so the next opening
    // starts with a normal button.
    GetEditViewInfo()->CloseButtonState = epcbsNormal;
    TcxCustomPopupWindow::DoClosed();
}
