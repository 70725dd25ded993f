// The settings of the popup edit: the control it shows in its popup and the size defaults.
#include "controls/editors/popup_edit_properties.h"

#include "controls/editors/popup_edit.h"
#include "controls/editors/popup_edit_window.h"
#include "controls/foundation/free_notificator.h"
#include "platform/forms/control.h"

// Keeps the link to the control a popup edit shows, and declares the published settings with their
// defaults. The link is a plain pointer with no ownership: SetPopupControl subscribes the
// notificator to the control, and the notificator calls FreeNotification when that control is
// destroyed, which clears the link. Constructor and destructor frame this, one wiring the event
// before any control can be set, the other dropping the subscription.
template <> void ClassDescription<TcxCustomPopupEditProperties>::Describe(TClassTables&) {}
IMPLEMENT_CLASS(TcxCustomPopupEditProperties)

template <> void ClassDescription<TcxPopupEditProperties>::Describe(TClassTables& t)
{
    using P = TcxPopupEditProperties;
    t.Property("ImmediateDropDown", &P::GetImmediateDropDown, &P::SetImmediateDropDown).Default(true);
    t.Property("ImmediatePopup", &P::GetImmediatePopup, &P::SetImmediatePopup).Default(true);
    t.Property("PopupAlignment", &P::GetPopupAlignment, &P::SetPopupAlignment, AlignmentInfo)
        .Default(taLeftJustify);
    t.Property("PopupAutoSize", &P::GetPopupAutoSize, &P::SetPopupAutoSize).Default(true);
    t.Property("PopupClientEdge", &P::GetPopupClientEdge, &P::SetPopupClientEdge).Default(false);
    t.Property("PopupControl", &P::GetPopupControl, &P::SetPopupControl);
    t.Property("PopupHeight", &P::GetPopupHeight, &P::SetPopupHeight).Default(200);
    t.Property("PopupMinHeight", &P::GetPopupMinHeight, &P::SetPopupMinHeight).Default(100);
    t.Property("PopupMinWidth", &P::GetPopupMinWidth, &P::SetPopupMinWidth).Default(100);
    t.Property("PopupSizeable", &P::GetPopupSizeable, &P::SetPopupSizeable).Default(true);
    t.Property("PopupSysPanelStyle", &P::GetPopupSysPanelStyle, &P::SetPopupSysPanelStyle).Default(false);
    t.Property("PopupWidth", &P::GetPopupWidth, &P::SetPopupWidth).Default(250);
    t.Property("ValidateOnEnter", &P::GetValidateOnEnter, &P::SetValidateOnEnter).Default(true);
}
IMPLEMENT_CLASS(TcxPopupEditProperties)

TcxCustomPopupEditProperties::TcxCustomPopupEditProperties(TPersistent* owner)
    : TcxCustomDropDownEditProperties(owner), FPopupControlNotificator(std::make_unique<TcxFreeNotificator>(nullptr))
{
    FPopupControlNotificator->OnFreeNotification =
        TcxFreeNotificationEvent(this, &TcxCustomPopupEditProperties::FreeNotification);
    // These six values stand again as Default in the published class's Describe; change both
    // together.
    SetPopupAutoSize(true);
    SetPopupHeight(200);
    SetPopupMinHeight(100);
    SetPopupMinWidth(100);
    SetPopupSizeable(true);
    SetPopupWidth(250);
}

TcxCustomPopupEditProperties::~TcxCustomPopupEditProperties()
{
    // The notificator is a member and still alive in the destructor's body, so the subscription
    // can be ended here.
    SetPopupControl(nullptr);
}

void TcxCustomPopupEditProperties::Assign(TPersistent* source)
{
    // A source of another class has no popup control to give, so the base class alone handles it
    // and the present link stays.
    auto* popupSource = dynamic_cast<TcxCustomPopupEditProperties*>(source);
    if (popupSource == nullptr) {
        TcxCustomDropDownEditProperties::Assign(source);
        return;
    }
    BeginUpdate();
    TcxCustomDropDownEditProperties::Assign(source);
    SetPopupControl(popupSource->GetPopupControl());
    EndUpdate();
}

TClass TcxCustomPopupEditProperties::GetEditControlClass() const
{
    return ClassOf<TcxPopupEdit>();
}

void TcxCustomPopupEditProperties::FreeNotification(TComponent* component)
{
    TcxCustomDropDownEditProperties::FreeNotification(component);
    // The notice can concern other components too, so the link is cleared only when the pointers
    // match.
    if (component != nullptr && component == FPopupControl)
        FPopupControl = nullptr;
}

TClass TcxCustomPopupEditProperties::GetPopupWindowClass() const
{
    return ClassOf<TcxPopupEditPopupWindow>();
}

void TcxCustomPopupEditProperties::SetPopupControl(TControl* value)
{
    if (value == FPopupControl)
        return;
    // Unsubscribe needs the old pointer, so it must run before the field is overwritten. Null is a
    // normal value here: the destructor passes it to drop the link.
    FPopupControlNotificator->Unsubscribe(FPopupControl);
    FPopupControl = value;
    FPopupControlNotificator->Subscribe(FPopupControl);
}

TcxPopupEditProperties::TcxPopupEditProperties(TPersistent* owner) : TcxCustomPopupEditProperties(owner)
{
    SetImmediateDropDown(true);
    SetImmediatePopup(true);
}
