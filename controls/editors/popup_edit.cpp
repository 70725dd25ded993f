// The popup edit: lending its popup control to the popup window and taking it back, the
// circularity check, and the kind's registration.
#include "controls/editors/popup_edit.h"

#include "controls/editors/edit_kinds.h"
#include "controls/editors/edit_popup_window.h"
#include "controls/editors/editors_strings.h"
#include "controls/foundation/container_popup.h"
#include "platform/forms/custom_form.h"

#include <utility>

namespace
{

constexpr std::string_view kPopupEditKindText = "PopupEdit|Represents an edit control with a dropdown list";

}  // namespace

template <> void ClassDescription<TcxCustomPopupEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomPopupEdit)

template <> void ClassDescription<TcxPopupEdit>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxPopupEdit)

TcxCustomPopupEdit::TcxCustomPopupEdit(TComponent* owner)
    : TcxCustomPopupEdit(owner, DropDownEditKind(ClassOf<TcxCustomPopupEditProperties>()))
{
}

TcxCustomPopupEdit::TcxCustomPopupEdit(TComponent* owner, const TcxCustomEditKind& kind)
    : TcxCustomDropDownEdit(owner, kind)
{
}

TcxCustomPopupEdit::~TcxCustomPopupEdit()
{
    // The control must not go down with the popup window that holds it, also when the popup was
    // set up and its opening is still waiting in the queue.
    RestorePopupControlParent();
}

TcxCustomPopupEditProperties* TcxCustomPopupEdit::GetProperties() const
{
    return static_cast<TcxCustomPopupEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxCustomPopupEditProperties* TcxCustomPopupEdit::GetActiveProperties()
{
    return static_cast<TcxCustomPopupEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

TControl* TcxCustomPopupEdit::PopupControl()
{
    return GetActiveProperties()->GetPopupControl();
}

void TcxCustomPopupEdit::ClosePopupWithReason(Integer reason)
{
    TcxCustomEditPopupWindow* popup = PopupWindowIfMade();
    if (popup == nullptr)
        return;
    // A request for a closed popup would otherwise name the reason of a later, unrelated close.
    FRequestedCloseReason = HasPopupWindow() ? reason : kNoRequestedReason;
    PostClosePopup(popup);
}

void TcxCustomPopupEdit::PopupWindowClosing(TObject* sender)
{
    TcxCustomDropDownEdit::PopupWindowClosing(sender);
    // The close request is being carried out: the drop-down close records the reason (and
    // accepts for the accepting ones); the window, already closing, is not closed twice.
    if (FRequestedCloseReason != kNoRequestedReason)
        CloseUp(std::exchange(FRequestedCloseReason, kNoRequestedReason));
}

bool TcxCustomPopupEdit::CanDropDown()
{
    return PopupControl() != nullptr;
}

void TcxCustomPopupEdit::DoInitPopup()
{
    if (TControl* control = PopupControl()) {
        bool circular = control == PopupWindowIfMade();
        for (TControl* link = this; link != nullptr && !circular; link = link->GetParent())
            circular = link == control;
        if (circular)
            throw EcxEditError(AnsiString(SEditPopupCircularReferencing));
    }
    TcxCustomDropDownEdit::DoInitPopup();
}

TWinControl* TcxCustomPopupEdit::GetPopupFocusedControl()
{
    return dynamic_cast<TWinControl*>(PopupControl());
}

void TcxCustomPopupEdit::GetPopupWindowClientPreferredSize(TSize& size)
{
    if (TControl* control = PopupControl())
        size = {control->GetWidth(), control->GetHeight()};
}

void TcxCustomPopupEdit::PositionPopupContent(const TRect& clientRect)
{
    if (TControl* control = PopupControl())
        control->SetBounds(clientRect.Left, clientRect.Top, clientRect.Width(), clientRect.Height());
}

void TcxCustomPopupEdit::SavePopupControlState()
{
    TControl* control = PopupControl();
    FSaved.Align = control->GetAlign();
    if (auto* form = dynamic_cast<TCustomForm*>(control)) {
        FSaved.BorderStyle = form->GetBorderStyle();
        form->SetBorderStyle(bsNone);
    }
    FSaved.Bounds = control->GetBoundsRect();
    FSaved.Parent = control->GetParent();
    FSaved.Visible = control->GetVisible();
}

void TcxCustomPopupEdit::InitializePopupWindow()
{
    TControl* control = PopupControl();
    // Set up again while open (a settings change): a control already lent stays as it is, and
    // one lent before another took its place goes home first.
    if (control != FShownControl) {
        RestorePopupControlParent();
        SavePopupControlState();
        SetShownControl(control);
        // Unaligned while it moves, so that the popup is sized from the control's own size and
        // not from what its alignment would make of the popup's old client area.
        control->SetAlign(alNone);
        control->SetBoundsRect(FSaved.Bounds);
        control->SetParent(GetPopupWindow());
        control->SetVisible(true);
    }
    TcxCustomDropDownEdit::InitializePopupWindow();
    control->SetAlign(alClient);
}

void TcxCustomPopupEdit::SetShownControl(TControl* control)
{
    if (FShownControl != nullptr)
        FShownControl->RemoveFreeNotification(this);
    FShownControl = control;
    if (FShownControl != nullptr)
        FShownControl->FreeNotification(this);
}

void TcxCustomPopupEdit::Notification(TComponent* component, TOperation operation)
{
    TcxCustomDropDownEdit::Notification(component, operation);
    if (operation == opRemove && component != nullptr && component == FShownControl)
        FShownControl = nullptr;
}

void TcxCustomPopupEdit::RestorePopupControlParent()
{
    TControl* control = FShownControl;
    if (control == nullptr)
        return;
    SetShownControl(nullptr);
    control->SetVisible(false);
    control->SetParent(FSaved.Parent);
    control->SetAlign(FSaved.Align);
    control->SetBoundsRect(FSaved.Bounds);
    control->SetVisible(FSaved.Visible);
    if (auto* form = dynamic_cast<TCustomForm*>(control))
        form->SetBorderStyle(FSaved.BorderStyle);
}

void TcxCustomPopupEdit::PopupWindowClosed(TObject* sender)
{
    FRequestedCloseReason = kNoRequestedReason;
    RestorePopupControlParent();
    TcxCustomDropDownEdit::PopupWindowClosed(sender);
}

TcxPopupEdit::TcxPopupEdit(TComponent* owner)
    : TcxCustomPopupEdit(owner, DropDownEditKind(ClassOf<TcxPopupEditProperties>()))
{
}

TcxPopupEditProperties* TcxPopupEdit::GetProperties() const
{
    return static_cast<TcxPopupEditProperties*>(TcxCustomEdit::GetProperties());
}

TcxPopupEditProperties* TcxPopupEdit::GetActiveProperties()
{
    return static_cast<TcxPopupEditProperties*>(TcxCustomEdit::GetActiveProperties());
}

void TcxPopupEdit::SetProperties(TcxPopupEditProperties* value)
{
    GetProperties()->Assign(value);
}

void InitializePopupEditUnit()
{
    GetEditorKindRegistry().Register(ClassOf<TcxPopupEditProperties>(), AnsiString(kPopupEditKindText));
}

void FinalizePopupEditUnit()
{
    GetEditorKindRegistry().Unregister(ClassOf<TcxPopupEditProperties>());
}
