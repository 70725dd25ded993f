/*
 * Implements the scroll bars a control owns and the plain square between them. The owner fills
 * Data and then calls ApplyData to pass it to the bar; a left click goes through WndProc, which
 * offers the parent the focus before the bar handles the press.
 */
#include "controls/foundation/control_scroll_bar.h"

#include "controls/foundation/cx_control.h"
#include "platform/forms/canvas.h"
#include "platform/forms/control_messages.h"

IMPLEMENT_CLASS(TcxControlScrollBar)
IMPLEMENT_CLASS(TcxSizeGrip)

TcxControlScrollBar::TcxControlScrollBar(TComponent* owner) : TcxScrollBar(owner)
{
    SetColor(clBtnFace);
    TControlStyle style = GetControlStyle();
    style.Exclude(csFramed);
    SetControlStyle(style);
    SetTabStop(false);
    SetVisible(false);
    if (auto* control = dynamic_cast<TcxControl*>(owner))
        GetLookAndFeel()->LinkToMaster(control->GetLookAndFeel());
}

void TcxControlScrollBar::ApplyData()
{
    // A hidden bar keeps its former range. The range is set before visibility, so a bar that
    // appears already has its new position.
    if (Data.Visible) {
        SetScrollParams(Data.Min, Data.Max, Data.Position, Data.PageSize, /*redraw=*/true);
        SetSmallChange(Data.SmallChange);
        SetLargeChange(Data.LargeChange);
    }
    SetEnabled(Data.Enabled);
    SetVisible(Data.Visible);
}

void TcxControlScrollBar::FocusParent()
{
    auto* control = dynamic_cast<TcxControl*>(GetParent());
    // The parent can decline the focus for this particular child, and one that cannot take focus
    // is left alone.
    if (control != nullptr && control->FocusWhenChildIsClicked(this) && control->CanFocus())
        control->SetFocus();
}

void TcxControlScrollBar::WndProc(TMessage& message)
{
    if (message.Msg == WM_LBUTTONDOWN)
        FocusParent();
    if (message.Msg == CM_DESIGNHITTEST) {
        // A nonzero answer lets the bar receive mouse input at design time.
        message.Result = 1;
        return;
    }
    TcxScrollBar::WndProc(message);
}

TcxSizeGrip::TcxSizeGrip(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clBtnFace);
}

void TcxSizeGrip::Paint()
{
    GetCanvas()->GetBrush()->SetColor(GetColor());
    GetCanvas()->FillRect(GetClientRect());
}
