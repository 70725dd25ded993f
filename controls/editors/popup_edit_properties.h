#pragma once

#include "controls/editors/dropdown_edit_properties.h"

#include <memory>

class TControl;
class TcxFreeNotificator;

// The settings of an editor whose popup shows a control of the form (PopupControl). The popup
// takes the keyboard focus and holds no lookup list; it is sizeable, sized from the control, and
// opens at 250 x 200 at least 100 x 100 when asked for a size of its own.
class TcxCustomPopupEditProperties : public TcxCustomDropDownEditProperties
{
    DECLARE_CLASS(TcxCustomPopupEditProperties, TcxCustomDropDownEditProperties)

public:
    explicit TcxCustomPopupEditProperties(TPersistent* owner);
    ~TcxCustomPopupEditProperties() override;

    void Assign(TPersistent* source) override;
    TClass GetEditControlClass() const override;
    // The popup control going away clears the link.
    void FreeNotification(TComponent* component) override;
    TClass GetPopupWindowClass() const override;
    bool PopupContainsLookupList() override { return false; }
    bool PopupWindowCapturesFocus() const override { return true; }

    TControl* GetPopupControl() const { return FPopupControl; }
    // Moves the free notification to the new control; no change notice.
    void SetPopupControl(TControl* value);

private:
    friend struct ClassDescription<TcxCustomPopupEditProperties>;

    TControl* FPopupControl = nullptr;  // link; cleared by FreeNotification
    std::unique_ptr<TcxFreeNotificator> FPopupControlNotificator;
};

// The published settings of the popup edit: typing and in-place activation open the popup.
class TcxPopupEditProperties : public TcxCustomPopupEditProperties
{
    DECLARE_CLASS(TcxPopupEditProperties, TcxCustomPopupEditProperties)

public:
    explicit TcxPopupEditProperties(TPersistent* owner);
};
